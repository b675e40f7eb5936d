#include "gleisbild/GleisBildDienst.h"

#include "core/Einstellungen.h"
#include "core/LogBuch.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisplanDatei.h"
#include "plattform/DienstPlatz.h"

namespace {
TDienstPlatz<TGleisBildDienst> GPlatz;
} // namespace

TGleisBildDienst &GleisBildDienst() { return GPlatz.Aktiv(); }

TGleisBildDienst *GleisBildDienstSetzen(TGleisBildDienst *Dienst) { return GPlatz.Setzen(Dienst); }

bool TGleisBildDienst::GleisplanSicherGeladen() { return ProjektAktiv && ::GleisplanSicherGeladen(); }

bool TGleisBildDienst::GleisplanSpeichern(const QString &Datei) {
  QString fehler;
  const bool ok = Save_Gleisplan(Datei, &fehler);
  if (!ok) LogBuchEintrag("Gleisplan " + Datei + " kann nicht gespeichert werden: " + fehler, 1);
  return ok;
}

void TGleisBildDienst::ElementStellungMelden(TGleisBildElement *Element, qint32 Nr, qint32 Stellung) {
  TGleisBildElement::MessageStellung(Element, Nr, Stellung);
}
