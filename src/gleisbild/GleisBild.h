#pragma once
// The grid of the track diagram (GleisBild, 60 columns x 33 rows, in core/Daten.h), the element
// factory, the unique component names and the neighbour links.
//
// Cell (i, j) lies at RasterPos[i][j] = (8 + 21 i - 20, 30 + 21 j - 20). A block display takes its
// own cell and the 3 (layout 0) or 5 (layouts 1..3) cells to its right; its east neighbour is the
// cell after its last one.
//
// Threading: main thread only.

#include <QPointer>
#include <QString>

class TGleisBildElement;

// True for column 1..60 and row 1..33.
bool ImRaster(int Spalte, int Zeile);
// The neighbour cell of a cell in a direction 1..8; false when it leaves the grid.
bool NachbarZelle(int Spalte, int Zeile, int Richtung, int &NachbarSpalte, int &NachbarZeile);

// The element last made by the factory; nullptr when the last call created nothing.
extern QPointer<TGleisBildElement> NeuesGleisBildElement;

// Creates an element of a symbol at a cell on the main window (block displays: 99 + layout).
// Refused, returning nullptr, when the cell lies outside the grid, when an ordinary element's
// cell is occupied (silently), when a block display does not fit ("Einfugen nicht möglich!!")
// and for symbol numbers above 102. The new element is not yet in GleisBild: call
// GleisBildVerknuepfen afterwards. The position argument is not used (elements start at 0).
TGleisBildElement *GleisBildElementErzeugen(qint32 GleisBildNr, qint32 PosX, qint32 PosY,
                                            qint32 GleisKontaktNr, qint32 MagnetArtNr,
                                            qint32 MagnetArtNr0, qint32 MagnetArtNr1,
                                            qint32 Stellung, qint32 HaltestelleNr,
                                            bool StellungDrehen, bool StellungDrehen0,
                                            bool StellungDrehen1, const QString &AblaufProgrammName,
                                            const QString &ReserveText, bool NichtRelevant1,
                                            bool NichtRelevant2);

// Name, or when a component of the main window already has it, Name + "1", then + "2" ... each
// appended to the previous try (X, X1, X12, X123 ...). Exact comparison.
QString EindeutigerName(const QString &Name);
// The component name of a symbol at a cell: prefix + 3-digit symbol + "_" + 4-digit column + "_" +
// 4-digit row; empty for symbols without a kind.
QString GleisBildKomponentenName(int GleisBildNr, int Spalte, int Zeile);

// Rebuilds the grid from the main window's elements in component order, every link from scratch,
// and each stop's link to its block display.
void GleisBildVerknuepfen();

// Sets an element's own links from the occupied neighbour cells (a block display only west and
// east); the neighbours' links to it are left to the next rebuild.
void EigeneNachbarnSetzen(TGleisBildElement *Element);
// Clears every link that points to the element, in every element alive.
void VerweiseAufElementLoeschen(TGleisBildElement *Element);
// Registers an element in its cells (1, 4 or 6) / empties the cells that hold it.
void ElementEintragen(TGleisBildElement *Element);
void ElementAustragen(TGleisBildElement *Element);
// True when the cells an element of that kind would take at (Spalte, Zeile) are inside the grid
// and empty.
bool ZellenFrei(int Spalte, int Zeile, int AnzahlZellen);

// Sets a signal button's picture n of the tool-bar image list.
class QToolButton;
void SignalTasteBildSetzen(QToolButton *Taste, int Nr);

// The plan's elements of the main window in component order.
QList<TGleisBildElement *> GleisBildElemente();
// Every element of the plan is refreshed, in component order.
void Neuzeichnen();
