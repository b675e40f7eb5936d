#include "gleisbild/GleisBildDienst.h"

#include "core/Einstellungen.h"
#include "core/LogBuch.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisplanDatei.h"

namespace {
TGleisBildDienst GVorgabe;
TGleisBildDienst *GDienst = nullptr;
} // namespace

TGleisBildDienst &GleisBildDienst() { return GDienst ? *GDienst : GVorgabe; }

TGleisBildDienst *GleisBildDienstSetzen(TGleisBildDienst *Dienst) {
  TGleisBildDienst *Alt = GDienst;
  GDienst = Dienst;
  return Alt;
}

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
