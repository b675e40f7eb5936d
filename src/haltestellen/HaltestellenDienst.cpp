#include "haltestellen/HaltestellenDienst.h"

#include "core/Einstellungen.h"
#include "haltestellen/HaltestellenDatei.h"

namespace {
THaltestellenDienst GVorgabe;
THaltestellenDienst *GDienst = nullptr;
} // namespace

THaltestellenDienst &HaltestellenDienst() { return GDienst ? *GDienst : GVorgabe; }

THaltestellenDienst *HaltestellenDienstSetzen(THaltestellenDienst *Dienst) {
  THaltestellenDienst *Alt = GDienst;
  GDienst = Dienst;
  return Alt;
}

bool THaltestellenDienst::HaltestellenSicherGeladen() { return ProjektAktiv && !HaltestellenLadeFehler; }
bool THaltestellenDienst::FahrstrassenSicherGeladen() { return ProjektAktiv && !FahrstrassenLadeFehler; }
bool THaltestellenDienst::HaltestellenSpeichern(const QString &Datei) { return ::HaltestellenSpeichern(Datei); }
bool THaltestellenDienst::FahrstrassenSpeichern(const QString &Datei) { return ::FahrstrassenSpeichern(Datei); }
