#include "haltestellen/HaltestellenDienst.h"

#include "core/Einstellungen.h"
#include "haltestellen/HaltestellenDatei.h"
#include "plattform/DienstPlatz.h"

namespace {
TDienstPlatz<THaltestellenDienst> GPlatz;
} // namespace

THaltestellenDienst &HaltestellenDienst() { return GPlatz.Aktiv(); }

THaltestellenDienst *HaltestellenDienstSetzen(THaltestellenDienst *Dienst) { return GPlatz.Setzen(Dienst); }

bool THaltestellenDienst::HaltestellenSicherGeladen() { return ProjektAktiv && !HaltestellenLadeFehler; }
bool THaltestellenDienst::FahrstrassenSicherGeladen() { return ProjektAktiv && !FahrstrassenLadeFehler; }
bool THaltestellenDienst::HaltestellenSpeichern(const QString &Datei) { return ::HaltestellenSpeichern(Datei); }
bool THaltestellenDienst::FahrstrassenSpeichern(const QString &Datei) { return ::FahrstrassenSpeichern(Datei); }
