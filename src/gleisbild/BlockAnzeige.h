#pragma once
// The block display: the wide track element (Art 10, GleisBildNr 99, layouts 0..3) that stands for
// a stop. Its fields, size, cells and signal buttons belong to TGleisBildElement; this file draws
// it, starts offered and reserved routes from its signal buttons and puts trains on it and takes
// them off (TGleisBildElement::ZugZuweisen / ZugEntfernen are defined here).
//
// Threading: main thread only.

#include <QString>
#include <QStringList>
#include <functional>

class QPainter;
class TFahrstrasse;
class TGleisBildElement;
class TZug;

// The operations of the route run time a block display calls. Each is installed by its owner
// when it is built; an unset one is described at its line. (The train tracking goes through
// FahrzeugDienst(), fahrzeuge/FahrzeugDienst.h.)
struct TBlockAnzeigeDienste {
  // Fills Gruende with the reasons against setting the route now (empty: it can be set). Unset:
  // an offered route cannot be checked, so a signal click leaves the offer as it is.
  std::function<void(TFahrstrasse *Fahrstrasse, QStringList &Gruende)> FahrstrasseMoeglich;
  // Sets the route for its AktuelleZugDaten. Unset: nothing.
  std::function<void(TFahrstrasse *Fahrstrasse)> FahrstrasseSetzen;
  // Starts the train on the start stop's display along the set route (0: with departure sound).
  // Unset: nothing.
  std::function<void(TFahrstrasse *Fahrstrasse, int Flag)> FahrstrasseStarten;
};
extern TBlockAnzeigeDienste BlockAnzeigeDienste;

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

// The stop part of a signal click in operation with SignalSchalten, after the clicked signal was
// toggled (Tag 0 left, 1 right): sets and starts the offered route of that signal, withdraws an
// offer that cannot be set ("<name> ist nicht mehr frei !!"), or starts the stop's reserved
// route. Needs a train on the display; without one the toggle is all.
void BlockAnzeigeSignalTasteMitHaltestelle(TGleisBildElement *Element, int Tag);

// Installs BlockAnzeigeSignalTasteMitHaltestelle as the track elements' service (once; a service
// installed by someone else is kept).
void BlockAnzeigeDiensteInstallieren();
