#pragma once
// The road-tile sheet of the car system, drawn by the program itself. Addressing: the 20 x 20
// cell of tile type t (1..17, 35..42) with rotation code d (1, 4, 7, 10) and state row r lies at
// x = 21 t - 20, y = 21 d - 20 + r; r is 0 for the plain picture, 21 with a green mark and 42
// with a red mark (a dot on straights, an arrow on branches). Each rotation code owns three rows,
// so the twelve rows end at y = 251; a strip below them numbers the columns. The sheet is wide
// enough for type 42 (x up to 881).

#include <QIcon>
#include <QImage>
#include <QList>
#include <QRect>

constexpr int CarBildBreite = 890;
constexpr int CarBildHoehe = 280;

// The cell of a tile picture.
inline QRect CarBildZelle(int Typ, int Drehung, int r) {
  return QRect(Typ * 21 - 20, Drehung * 21 - 20 + r, 20, 20);
}

// The state row r of a tile: 0, 21 or 42 (see the table of the tile pictures). Palette tiles and
// tiles without an accessory number always show the plain picture.
int CarBildZustandZeile(int Typ, int MagnetArtNr, bool Stopstelle, bool Haltestelle, int Stellung,
                        bool PaletteElement);

// True for the types that have a sheet column with a picture.
bool CarBildTypGezeichnet(int Typ);

// The tile sheet with every type, rotation and state row.
QImage CarBildZeichnen();

// The button glyphs of the window (CarSystemImageList): 0 editor, 1 unused, 2 and 3 the tile
// palette; index 4 help and 5 exit for the other two tool buttons.
QList<QIcon> CarSystemGlyphenZeichnen();
