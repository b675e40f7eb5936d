#pragma once
// The trains file ProgrammPfad + "Projekte\<p>\<p>.Zug" and the creation of the locomotive
// panels from the vehicle database.
//
// The file (Windows-1252, CR LF), line by line:
//   "****************** Zugdaten  ********************"
//   "Anzahl Zuge : " + count (3)                          read: columns 15-17
//   per train:  "++++++++++++++ " + ZugName + "++++++++++++++ "
//               ZugNr (3) / Left (3) / Top (3)            (negative Left/Top written as "100")
//               Richtung + "Sichtbar" | "Nicht Sichtbar"  read: column 1, and the rest
//               ZugAbfahrtDatenstart (3) + " ZugAbfahrtDatenstart"
//               count (3) + " ZugAbfahrtDatenBefehlListe.Count", then one command line each
//               count (3) + " ZugAnkunftDatenBefehlListe.Count", then one command line each
//   "***************** ZugBtnPanel *********************"
//   "ZugBtnPanel Left : " + Left (3) / "ZugBtnPanel Top  : " + Top (3)   (read and ignored)
//   "LokLeisteSichtbar" | "LokLeisteNichtSichtbar"
//   "***************** Haltestellen *********************"
//   count (3) + " Haltestellen"; per stop: its component name, count (3) + " Zuge", and per
//   allowed train Adresse (3) + " " + ZugName.
// A command line: HaltestelleNr (3), FahrstrasseNr (3), ZugOderMag (2), BefehlAuswahl (1),
// Speed (3), WarteZeit (5), KontaktNr (3), Addresse (3), then BefehlText; the reader takes
// columns 7-8, 9, 10-12, 13-17, 18-20, 21-23 and 24.. and sets the first two to 0.
//
// Soundness beyond the bare format: a value too wide for its column is clamped when written,
// with a log-book line (an allowed-train address above 999 cannot be kept: the line says that
// train loses its link to the stop); the stop's count line counts only the train lines written;
// each command read gets Addresse := the ZugIndex of the panel it belongs to; a number that does
// not read stops the reader with an error naming the line, and that file is then not written
// over in this run.
//
// Threading: main thread only.

#include "core/FahrstrassenBefehl.h"

#include <QList>
#include <QString>
#include <QStringList>

class TFahrzeugBaum;

// True once Open_Zugdaten has run (the Intellibox handles locomotive reports only then).
extern bool ZugdatenGeladen;

struct TZugDateiZug {
  QString ZugName;
  qint32 ZugNr = 0;
  qint32 Left = 100;
  qint32 Top = 100;
  qint32 Richtung = 1;
  bool Sichtbar = false;
  qint32 ZugAbfahrtDatenstart = 0;
  QList<TFahrstrassenBefehl> Abfahrt;
  QList<TFahrstrassenBefehl> Ankunft;
};

struct TZugDateiZugEintrag {
  qint32 Adresse = 0;
  QString ZugName;
};

struct TZugDateiHaltestelle {
  QString Name; // component name of the stop
  QList<TZugDateiZugEintrag> Zuge;
};

struct TZugDateiInhalt {
  QList<TZugDateiZug> Zuge;
  qint32 LeisteLeft = 8;
  qint32 LeisteTop = 880;
  bool LeisteSichtbar = true;
  bool LeisteGelesen = false;      // the reader reached the loco-bar line
  QList<TZugDateiHaltestelle> Haltestellen;
};

// The eight lines of a new trains file.
QStringList ZugDateiVorgabe();
// One command line; clamped values add a line to Hinweise.
QString ZugBefehlZeile(const TFahrstrassenBefehl &Befehl, QStringList *Hinweise = nullptr);
// The lines of the file; clamped values add a line each to Hinweise.
QStringList ZugDateiZeilen(const TZugDateiInhalt &Inhalt, QStringList *Hinweise = nullptr);
// Reads the lines. On a number that does not read: false, Fehler names the line (1-based) and
// its text, and Inhalt holds the train sections and stops read completely before it.
bool ZugDateiLesen(const QStringList &Zeilen, TZugDateiInhalt &Inhalt, QString *Fehler = nullptr);

// ---- The program's operations ----
// Rebuilds all locomotive panels from the vehicle database tree (the vehicle database window's
// when no tree is given): every "Lok" that is not sold and has an address (CentraleTyp 0, 4) or a
// station id (1, 2, 3) gets a panel on the main window; panels not in the cabinet go to the loco
// bar, which is rebuilt at the end.
void ZugeErstellen();
void ZugeErstellen(const TFahrzeugBaum &Baum);
// True when the vehicle record gets a panel under CentraleTyp Typ.
struct TFahrzeugDaten;
bool ErgibtZug(const TFahrzeugDaten &Daten, qint32 Typ);

// Reads the trains file into the panels, the loco bar and the stops (the stops through
// FahrzeugDienst().HaltestellenZugeUebernehmen); a missing file is first written as the default
// file. False (after a message box naming the line) when the file could not be read; the panels
// keep what was read before the error.
bool Open_Zugdaten(const QString &Datei);
// Writes the trains file from the panels, the loco bar and the stops (FahrzeugDienst()
// .HaltestellenZuge). Refused (false, log-book line) for a file whose reading failed in this run.
bool Save_Zugdaten(const QString &Datei);
// False after a failed Open_Zugdaten of that file in this run (save-all then leaves it alone).
bool ZugdateiSicherGeladen(const QString &Datei);
// The trains file of the current project.
QString ZugDateiPfad();
// Forgets the failed reads (tests).
void ZugDateiZustandZuruecksetzen();
