#pragma once
// The accessory table: accessory number 1..AnzahlMagnetArtikel to the element that switches it.
// Reset by GleisBildDatenInitialisieren (gleisbild/GleisKontaktListe.h).
//
// Threading: main thread only.

#include <QList>
#include <QObject>

class TGleisBildElement;

class TMagnetArtikelListe {
public:
  // The element of accessory n, nullptr when 0, negative, above the count or empty.
  TGleisBildElement *Element(int n) const;
  int Anzahl() const { return int(FEintraege.size()) - 1; }
  // Rebuilds the table for the numbers 1..AnzahlArtikel from the components in order.
  void Fuellen(const QList<QObject *> &Komponenten, int AnzahlArtikel);
  void Leeren();

private:
  QList<TGleisBildElement *> FEintraege{nullptr}; // slot 0 always empty
};

extern TMagnetArtikelListe MagnetArtikelListe;
extern bool MagnetArtikelListeGefuellt;

// Rebuilds MagnetArtikelListe from the main window's track elements for the numbers
// 1..AnzahlMagnetArtikel and marks it filled.
void MagnetArtikelListeFullen();
