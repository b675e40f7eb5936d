#pragma once
// The feedback-contact list: contact 1..96 to its occupied flag and to the track elements that
// show it; and the reset of the track diagram's program-wide lists (contacts and accessories).
//
// Threading: changed in the main thread only. GleisKontaktLock guards the setting of a contact
// (taken after ProtokolIBLock where both are held).

#include "core/Daten.h"

#include <QList>
#include <QObject>
#include <atomic>
#include <mutex>

class TGleisBildElement;

// The feedback contacts 1..96.
class TGleisKontaktListe {
public:
  struct TEintrag {
    std::atomic<bool> Belegt{false};
    QList<TGleisBildElement *> Elemente; // not owned, in the main window's component order
  };

  TGleisKontaktListe() = default;

  // Entry of contact Nr (1..96); nullptr for any other number.
  TEintrag *Kontakt(int Nr);
  bool Belegt(int Nr) const;
  // Sets the flag without telling the elements (project loading, Intellibox poll).
  void SetBelegt(int Nr, bool Wert);
  const QList<TGleisBildElement *> &Elemente(int Nr) const;

  // Rebuilds the element lists from the given components (the main window's, in order);
  // Belegt keeps its value.
  void ListeAufbauen(const QList<QObject *> &Komponenten);
  // The same over the main window's components.
  void ListeAufbauen();
  // Occupied when State is 1, free otherwise; every element of the contact is told. A number
  // outside 1..96 changes nothing.
  void SetKontakt(int Nr, int State);
  // Forgets every element (the plan is being freed).
  void ElementeVergessen();

private:
  TEintrag FEintraege[AnzahlKontakteMax + 1];
};

extern TGleisKontaktListe GleisKontaktListe;
// Created by the settings window; SetKontakt holds it while it changes one contact.
extern std::recursive_mutex *GleisKontaktLock;

// Resets the contact list (every contact free, no elements) and the accessory table (empty, not
// filled). Called right after DatenInitialisieren (start-up; tests).
void GleisBildDatenInitialisieren();
