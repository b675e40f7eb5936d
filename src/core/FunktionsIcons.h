#pragma once
// The function-icon sheet and the loco panels' function-icon list.
//
// Sheet layout (FunktionsIconBitmap, 1070 x 167): three icon sets one under the other; set s has
// its off row at y = 63 s and its on row at y = 63 s + 21. Icon n (1..50) is the 20 x 20 cell at
// x = 21 n of a row, the blank picture 0 the cell at x = 0 of the off row.
//
// The list (LokFunktionenIamegeList, 20 x 20): picture 0 blank, 2n - 1 icon n off, 2n icon n on
// (n = 1..50, 101 pictures), each cut from the set FunktionsIconSatz with a grey outline.
//
// Threading: main thread only.

#include "core/BildListen.h"

#include <QImage>
#include <QPixmap>
#include <QString>

constexpr int FunktionsIconAnzahl = 50;
constexpr int FunktionsIconZelle = 21;     // distance of the cells in a row
constexpr int FunktionsIconSatzHoehe = 63; // distance of the sets

// The sheet the list is cut from: a copy of the settings window's FunktionsImage (an image, so the
// program-wide value needs no screen before the application exists).
extern QImage FunktionsIconBitmap;
extern TKalvatronBildListe LokFunktionenIamegeList;

// Name of icon n (1..50), empty outside.
QString FunktionsIconName(int n);
// Draws the program's own icon sheet (the three sets of icons with the pictures of their names).
QImage FunktionsIconSheetZeichnen();
// Cuts the 101 pictures of icon set Satz (outside 0..2: set 0) from Sheet into Liste, which is
// emptied first: picture 0 the blank cell, 2n - 1 and 2n icon n off and on with the grey outline.
void FunktionsBilderSchneiden(const QImage &Sheet, int Satz, TKalvatronBildListe &Liste);
// Rebuilds LokFunktionenIamegeList from FunktionsIconBitmap for the set FunktionsIconSatz (a set
// outside 0..2 is taken as 0).
void UpDateLokFunktionenIamegeList();
