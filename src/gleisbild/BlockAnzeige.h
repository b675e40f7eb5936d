#pragma once
// The block display: the wide track element (Art 10, GleisBildNr 99, layouts 0..3) that stands for
// a stop. Its fields, size, cells and signal buttons belong to TGleisBildElement; this file draws
// it and puts trains on it and takes them off (TGleisBildElement::ZugZuweisen / ZugEntfernen are
// defined here). The stop it shows is asked through TGleisBildDienst, the train tracking goes
// through FahrzeugDienst() (fahrzeuge/FahrzeugDienst.h); the routes its signal buttons start are
// the stops' part (haltestellen/BlockAnzeigeFahrstrasse).
//
// Threading: main thread only.

#include <QFont>
#include <QString>

class QPainter;
class TGleisBildElement;

// The texts of a display (train or stop name) stand in the 80 pixels between its signal buttons,
// at most BlockAnzeigeTextBreite wide: Arial 11 px (or GroessePx), a smaller size down to
// BlockAnzeigeKleinsteSchrift where the name needs it, and cut with an ellipsis past that.
constexpr int BlockAnzeigeTextBreite = 78;
constexpr int BlockAnzeigeKleinsteSchrift = 7;
struct TBlockAnzeigeText {
  QFont Schrift;
  QString Text;
};
TBlockAnzeigeText BlockAnzeigeTextEinpassen(const QString &Text, int GroessePx = 11);

// x of a centred text of width TextBreite on a display whose text base is x0 and whose width is
// ElementBreite: x0 + (80 - w) div 2 when w < ElementBreite, else x0 + 2.
int BlockAnzeigeMittigX(int x0, int TextBreite, int ElementBreite);
// Text base: 1 for layout 0, 20 for layouts 1..3.
int BlockAnzeigeTextBasis(int LokAnzeigeArt);
// x of the direction bar for the stop's Fahrtrichtung (0 left: x0 + 1; 1 right: x0 + 82, kept
// inside the element at W - 2 at most).
int BlockAnzeigeRichtungX(int LokAnzeigeArt, int ElementBreite, int Fahrtrichtung);

// Draws the display (background, frame, train or stop, number overlays); sets its hint.
void BlockAnzeigeZeichnen(QPainter &p, TGleisBildElement &Element);
