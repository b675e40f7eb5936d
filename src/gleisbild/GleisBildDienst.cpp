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
  return SchreibAuftragAusfuehren(GleisplanAuftrag(Datei));
}

TSchreibAuftrag TGleisBildDienst::GleisplanAuftrag(const QString &Datei) {
  const auto Melden = [Datei](const QString &Fehler) {
    LogBuchEintrag("Gleisplan " + Datei + " kann nicht gespeichert werden: " + Fehler, 1);
  };
  QString fehler;
  TSchreibAuftrag a = GleisplanSchreibAuftrag(Datei, &fehler);
  if (a.Aufgeloest.isEmpty()) Melden(fehler);
  else
    a.Fertig = [Melden](bool Ok, const QString &Fehler, bool) {
      if (!Ok) Melden(Fehler);
    };
  return a;
}

void TGleisBildDienst::ElementStellungMelden(TGleisBildElement *Element, qint32 Nr, qint32 Stellung) {
  TGleisBildElement::MessageStellung(Element, Nr, Stellung);
}
