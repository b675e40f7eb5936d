#pragma once
// The trains file ProgrammPfad + "Projekte\<p>\<p>.Zug" in the program: reading it into the
// panels, the loco bar and the stops, writing it from them, and the creation of the locomotive
// panels from the vehicle database. The records, the lines and the file layout are in
// fahrzeuge/ZugDateiFormat.h.
//
// Soundness beyond the reader and writer: the lines they give for clamped values go to the log
// book; each command read gets Addresse := the ZugIndex of the panel it belongs to; when the
// reader stops with an error naming the line, that file is then not written over in this run.
//
// Threading: main thread only.

#include "fahrzeuge/ZugDateiFormat.h"
#include "plattform/HintergrundSchreiber.h"

#include <QString>

class TFahrzeugBaum;

// True once Open_Zugdaten has run (the Intellibox handles locomotive reports only then).
extern bool ZugdatenGeladen;

// Rebuilds all locomotive panels from the vehicle database tree (the vehicle database window's
// when no tree is given): every "Lok" that is not sold and has an address (CentraleTyp 0, 4) or a
// station id (1, 2, 3) gets a panel on the main window; panels not in the cabinet go to the loco
// bar, which is rebuilt at the end.
void ZugeErstellen();
void ZugeErstellen(const TFahrzeugBaum &Baum);

// Reads the trains file into the panels, the loco bar and the stops (the stops through
// FahrzeugDienst().HaltestellenZugeUebernehmen); a missing file is first written as the default
// file. False (after a message box naming the line) when the file could not be read; the panels
// keep what was read before the error.
bool Open_Zugdaten(const QString &Datei);
// Writes the trains file from the panels, the loco bar and the stops (FahrzeugDienst()
// .HaltestellenZuge). Refused (false, log-book line) for a file whose reading failed in this run.
bool Save_Zugdaten(const QString &Datei);
// The same write as an order for a writer (plattform/HintergrundSchreiber.h), the bytes taken
// now; a refused file gives an order without a path (its line logged), a failed write the
// log-book line in Fertig.
TSchreibAuftrag ZugdatenSchreibAuftrag(const QString &Datei);
// False after a failed Open_Zugdaten of that file in this run (save-all then leaves it alone).
bool ZugdateiSicherGeladen(const QString &Datei);
// The trains file of the current project.
QString ZugDateiPfad();
// Forgets the failed reads (tests).
void ZugDateiZustandZuruecksetzen();
