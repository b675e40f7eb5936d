#pragma once
// The project settings file ProgrammPfad + "Projekte\<p>\<p>.pro": 33 fixed-column lines, then
// lines 34..36 when ProgrammVersionNr is above 20 and line 37 when it is above 21 (the current
// version writes 37 lines; a newly created file has 36). Windows-1252 text with CR LF.
//
// The folder decides: the project is the folder that holds the file. ProjektName becomes that
// folder's name and every path is built from it; line 2 (the name written in the file) is only
// shown, so a folder renamed or copied by hand never redirects a write into another project.
//
// Threading: main thread only.

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

// ---- What the reader and the writer do to windows built elsewhere ----
// Each window installs the entries it serves when it is created (or a test installs recorders).
// An empty entry falls back to what the core can do itself (named with each entry), otherwise
// does nothing.
struct TEinstellungenAnbindung {
  // Start window: ProtokolLabel := Text ("Centrale : Ecos 2"), right after line 3, before the
  // broadcast of WM_PROJEKTNAME.
  std::function<void(const QString &Text)> ProtokolLabelSetzen;
  // Start window: ProjektVerbindenIB1SpeedBtn takes picture Typ of ImageListProtocol, right after
  // the broadcast of WM_PROJEKTNAME.
  std::function<void(qint32 Typ)> ProtokolBildSetzen;
  // Start window: ProjektLabel shows line 2 of the file.
  std::function<void(const QString &Text)> ProjektLabelSetzen;
  // Start window: FahrzeugDatenbankLabel shows AlternativeLokDatenbank.
  std::function<void(const QString &Text)> FahrzeugDatenbankLabelSetzen;
  // Start window: places itself by line 34 (the height is always 630). Fallback: InfoForm is
  // moved to Left, Top and given Width and the height 630.
  std::function<void(int Left, int Top, int Hoehe, int Breite)> InfoFensterPlatzieren;
  // Start window: the number of source lines that it counts (line 13); 0 when it counts none.
  std::function<qint32()> ProgrammZeilenZaehlen;

  // Vehicle database window: empties its tree and loads the database file; false when the file
  // could not be read (the loader reports that itself).
  std::function<bool(const QString &Datei)> FahrzeugDatenbankLaden;
  // Vehicle database window: caption "Fahrzeugdatenbank " + file. Fallback: FahrzeugForm's title.
  std::function<void(const QString &Titel)> FahrzeugDatenbankTitelSetzen;
  // Vehicle pictures: the thumbnail list is rebuilt (ImageListErstellen).
  std::function<void()> ImageListErstellen;

  // Settings window: AlternativeCheckBox follows AlternativeLokDatenbankAn.
  std::function<void(bool An)> AlternativeCheckBoxSetzen;
  // Settings window: paints the tool panels of the windows in PanelFarbe (PanelFarbeSetzen without
  // its writing of the file, which the reader does itself).
  std::function<void()> PanelFarbeMalen;

  // Train control: AutomaticTimer's interval := Intervall (ms); called by SystemDateiSchreiben.
  std::function<void(qint32 Intervall)> AutomaticTimerIntervallSetzen;

  // Main window: its size, for the clock position of line 12. Fallback: KalvatronForm's size,
  // else the screen's.
  std::function<QSize()> HauptfensterGroesse;
  // Screen height for the positions of lines 14, 18, 21, 22. Fallback: the primary screen.
  std::function<int()> BildschirmHoehe;
  // Main window: MaxZugeInAutomaticLabel shows the number. Fallback: KalvatronForm's label.
  std::function<void(qint32 Anzahl)> MaxZugeInAutomaticAnzeigen;
  // Main window: power shown as off and status panel 0 "Nicht verbunden mit ...". Fallback:
  // KalvatronForm->ZeigePower(0) and KalvatronForm->UpdateStatusbar(0, 0, Text).
  std::function<void(const QString &StatusText)> NichtVerbundenAnzeigen;
};

TEinstellungenAnbindung &EinstellungenAnbindung();
// Empties every entry (tests).
void EinstellungenAnbindungZuruecksetzen();

// ---- The project settings file ----
// ProgrammPfad + "Projekte/" + p + "/" + p + ".pro".
QString ProjektEinstellungenPfad(const QString &Projekt);

// The lines of a newly created file for project p (dated Datum), 36 lines with the current
// version (33 when ProgrammVersionNr is 20 or less).
QStringList ProjektDateiNeueZeilen(const QString &Projekt, const QString &Datum);
// The lines the writer writes for project p from the settings store.
QStringList ProjektDateiZeilen(const QString &Projekt, const QString &Datum);

// Reads (and first creates) the project settings file: every variable of the store that it
// carries, WM_PROJEKTNAME after line 3, one information box with the last unreadable field,
// the vehicle database (alternative, the project's own, or a copy of the template), the panel
// colour, the file written back, the program shown as not connected. True when the file was read.
// A position line that holds no number (12, 20, 34, 35) stops the reading with an error box;
// nothing after it is done and the result is false, so the caller's closing steps run.
bool ProjektDateiLesen(const QString &Dateiname);

// Rewrites the project settings file from the store. The project written into lines 1 and 2 is
// the folder that holds the file. False (with a red log-book line) when it could not be written;
// the old file is then untouched.
bool ProjektDateiSchreiben(const QString &Dateiname);

// Today's date in the system's short form (lines 1); tests fix it.
QString ProjektDateiDatum();
void ProjektDateiDatumFestlegen(const QString &Datum); // empty: today again
