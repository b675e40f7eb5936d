#pragma once
// The kinds of track elements by symbol number (GleisBildNr): element class (Art), component-name
// prefix, which sprite rows the element draws, the status text of a switching, and the track
// geometry (which way a train leaves a piece), which the drawn symbols and route tracing share.
// Plain functions, no widgets.

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

// Directions of travel: 1 north, 2 north-east, 3 east, 4 south-east, 5 south, 6 south-west,
// 7 west, 8 north-west. The reverse of d is d + 4 (1..8).
int RichtungUmkehren(int Richtung);

// Element classes (TGleisBildElement::Art, the plan file's Art).
enum TGleisBildArt : qint32 {
  ArtKeine = 0,                // a number without an element class
  ArtGleis = 1,                // track
  ArtWeiche = 2,               // turnout or level crossing
  ArtSignal = 3,               // signal
  ArtKreuzungsweiche = 4,      // double slip
  ArtKreuzung = 5,             // overpass or crossing
  ArtStarttaste = 6,           // sequence start button
  ArtBahnuebergangErste = 7,   // first half of a two-track level crossing
  ArtBahnuebergangZweite = 8,  // second half of a two-track level crossing
  ArtLokAnzeige = 10           // block display (99..102)
};

// Element class of a symbol number: ArtKeine for every number without one.
int GleisBildArt(int GleisBildNr);
// Component-name prefix ("Element_Weiche_"), empty for class 0.
QString GleisBildNamensPrefix(int GleisBildNr);

// How the sprite row is chosen.
enum class TZeilenRegel {
  Stellung,            // 21 * Stellung + 42 * in route + 84 * occupied
  FahrstrasseStellung, // in route: 42 + 21 * FahrstrasseStellung, else 21 * Stellung; + 84 * occupied
  Starttaste,          // program state: 0, 42, 84, 126
  NurNull              // row 0 only
};
TZeilenRegel GleisBildZeilenRegel(int GleisBildNr);

// Status text of Stellen for the kinds that have one ("Weiche 12 Gerade"), else empty.
QString GleisBildStellenText(int GleisBildNr, int MagnetArtNr, int Stellung);

// One way through a piece: what a train entering it in direction D meets, with the piece's
// position (turnouts, double slips). This is the one geometry table; the drawn symbols and the
// route tracer both read it.
struct TGleisBildWeg {
  int L = 0;                   // leaving direction 1..8; 0: no way on
  int FahrstrasseStellung = 0; // the position the piece takes for that way (branch or other line: 1)
  bool Sackgasse = false;      // a buffer stop (23..26): the way ends in a dead end
  bool Aktiv = true;           // the piece is marked with the route (the overpass's lower line is not)
  bool Merken = false;         // a route search remembers the cell and later tries its other way:
                               // a turnout met at its points at 0, a double slip at 0, a crossing
  bool StellungBehalten = false; // the route piece keeps the element's position (73..77 at the points)
};
TGleisBildWeg GleisBildWeg(int GleisBildNr, int D, int Stellung);

// The direction in which a train leaves the piece when it enters it in direction D, with the
// piece's position (turnouts, double slips); 0 when the piece gives no way on (dead end, no
// track in that direction, or a symbol without geometry). FahrstrasseStellung receives the
// position the piece takes for that way (0 unless the way uses the branch or crossing line).
// The L and FahrstrasseStellung of GleisBildWeg.
int GleisBildAusfahrt(int GleisBildNr, int D, int Stellung, int *FahrstrasseStellung = nullptr);

// Turnouts 62..77: facing direction P and branch direction B; false for other numbers.
bool WeichenRichtungen(int GleisBildNr, int &P, int &B);

// The two-track level crossing: partner symbol of a half (49<->50, 51<->52), 0 otherwise, and
// the direction in which the partner lies (49: 5 south, 50: 1 north, 51: 3 east, 52: 7 west).
int BahnuebergangPartnerNr(int GleisBildNr);
int BahnuebergangPartnerRichtung(int GleisBildNr);

// The symbol numbers the kinds table names (the sheet has a drawn picture for each).
QList<int> GleisBildSymbolNummern();
