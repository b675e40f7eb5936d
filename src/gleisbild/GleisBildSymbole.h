#pragma once
// The track symbols, drawn by the program itself at start-up into the element-icon strip
// IconsBitmap (2217 x 193 pixels). Addressing: the 20 x 20 cell of symbol n, row offset r lies at
// x = 21 n - 20, y = 1 + r, r in {0, 21, ..., 147}. Row bits: +21 position 1 (or the route
// position), +42 in a set route, +84 occupied; start buttons use rows 0/42/84/126 for no program,
// assigned, started, refused. Track lines leave each cell where the track geometry
// (GleisBildAusfahrt) says, so that what the user sees is what a route follows.

#include <QImage>
#include <QPixmap>

constexpr int IconsBitmapBreite = 2217;
constexpr int IconsBitmapHoehe = 193;

// x of a symbol's column in the strip.
inline int SymbolSpalteX(int GleisBildNr) { return GleisBildNr * 21 - 20; }

// The icons of the diagnosis tree lie in the strip's 21 x 21 cells at y = 105, x = 1869 + 21 i
// (i 0 group, 1 block display, 2 stop, 3 program, 4 task): in the fifth state row of the symbol
// columns 90..94, which no symbol uses.
constexpr int DiagnoseSymbolY = 105;
inline int DiagnoseSymbolX(int i) { return 1869 + 21 * i; }

// The strip with every symbol in every state row.
QImage GleisBildSymboleZeichnen();
// A coded strip for tests: each cell one solid colour, KodierteFarbe(n, r).
QImage GleisBildSymboleKodiert();
QRgb KodierteFarbe(int GleisBildNr, int Zeile);
// Fills IconsBitmap with the drawn strip unless it already holds a drawn or coded one.
void IconsBitmapSicherstellen();

// Pictures of the block-display signal buttons as the tool-bar image list numbers them: 14/15
// plain ends of layouts 2/3, 16/17 left green/red, 18/19 right green/red, 20/21 left/right red
// with a route offered. Any other number gives an empty 20 x 20 picture.
QPixmap SignalTastenBild(int Nr);
