/*
 * Keeps, for each feedback contact number, an occupied flag and the track elements that show it,
 * in an array indexed directly by number (slot 0 is never handed out). ListeAufbauen fills the
 * element lists from the component list, and SetKontakt stores a flag and passes it on to those
 * elements.
 */
#include "gleisbild/GleisKontaktListe.h"

#include "core/Komponenten.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/MagnetArtikelListe.h"

TGleisKontaktListe GleisKontaktListe;
std::recursive_mutex *GleisKontaktLock = nullptr;

void GleisBildDatenInitialisieren() {
  for (int i = 1; i <= AnzahlKontakteMax; ++i) {
    GleisKontaktListe.SetBelegt(i, false);
  }
  GleisKontaktListe.ElementeVergessen();
  MagnetArtikelListe.Leeren();
  MagnetArtikelListeGefuellt = false;
}

TGleisKontaktListe::TEintrag *TGleisKontaktListe::Kontakt(int Nr) {
  // Contact 0, which elements without a contact carry, gives nullptr like any other number outside
  // 1..AnzahlKontakteMax.
  return (Nr >= 1 && Nr <= AnzahlKontakteMax) ? &FEintraege[Nr] : nullptr;
}

bool TGleisKontaktListe::Belegt(int Nr) const {
  return (Nr >= 1 && Nr <= AnzahlKontakteMax) && FEintraege[Nr].Belegt.load();
}

void TGleisKontaktListe::SetBelegt(int Nr, bool Wert) {
  if (TEintrag *e = Kontakt(Nr)) e->Belegt = Wert;
}

const QList<TGleisBildElement *> &TGleisKontaktListe::Elemente(int Nr) const {
  // The static empty list keeps the returned reference valid for a number out of range.
  static const QList<TGleisBildElement *> Leer;
  return (Nr >= 1 && Nr <= AnzahlKontakteMax) ? FEintraege[Nr].Elemente : Leer;
}

void TGleisKontaktListe::ElementeVergessen() {
  for (TEintrag &e : FEintraege) e.Elemente.clear();
}

void TGleisKontaktListe::ListeAufbauen(const QList<QObject *> &Komponenten) {
  ElementeVergessen();
  for (QObject *o : Komponenten) {
    auto *el = qobject_cast<TGleisBildElement *>(o);
    if (!el) continue;
    if (TEintrag *e = Kontakt(el->GleisKontaktNr)) e->Elemente.append(el);
  }
}

void TGleisKontaktListe::ListeAufbauen() {
  ListeAufbauen(HauptKomponenten() ? HauptKomponenten()->Komponenten() : QList<QObject *>());
}

void TGleisKontaktListe::SetKontakt(int Nr, int State) {
  TEintrag *e = Kontakt(Nr);
  if (!e) return;
  // The lock is taken only once GleisKontaktLock exists; before that the contact changes without
  // one.
  std::unique_lock<std::recursive_mutex> sperre;
  if (GleisKontaktLock) sperre = std::unique_lock<std::recursive_mutex>(*GleisKontaktLock);
  const bool besetzt = State == 1;
  e->Belegt = besetzt;
  // The loop runs over a copy, so a change to the entry's list during SetBesetzt does not touch
  // it.
  const QList<TGleisBildElement *> elemente = e->Elemente;
  for (TGleisBildElement *el : elemente) el->SetBesetzt(besetzt);
}
