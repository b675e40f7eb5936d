#pragma once
// The settings store: the program-wide variables that every subsystem reads and writes directly.
// The project settings file (core/ProjektDatei.h) carries most of them between runs; the line of
// the file is given with each variable. The system file (core/SystemDatei.h) names the project.
//
// Initial values are those before any project settings file has been read; every
// ProjektDateiLesen overwrites each variable that the file carries.
//
// Threading: main thread only.

#include "plattform/Zahlen.h"

#include <QColor>
#include <QString>

// ---- Carried by the project settings file ----
extern QString ProjektName;                    // 2: the project's folder under "Projekte" and the base name of its files
extern qint32 CentraleTyp;                     // 3: 0 Intellibox, 1 Central Station 1, 2 ECoS 1, 3 ECoS 2, 4 Central Station 2
extern qint32 AnzahlGleiskontakte;             // 4: 0..96
extern qint32 AnzahlMagnetArtikel;             // 5: 0..250
extern bool SignaleOhneMagnetArtNrAnzeigen;    // 6: show signals without an accessory number
extern QString LokAnzeigeEinstellung;          // 6: "LokbilderAnzeigen" or "LoknameAnzeigen"
extern bool RasterAnzeigen;                    // 7: draw the grid of the track diagram
extern qint32 AnzahlLokAdressen;               // 8: locomotive addresses offered by the vehicle database (200)
extern QString PanelFarbe;                     // 9: colour text of the tool panels ("$00DBF8AB" or a colour name)
extern bool SignalSchalten;                    // 10: signals are switched only by routes
extern qint32 MaxZugeInAutomatic;              // 11: trains under way in automatic mode at most
extern qint32 UhrFensterLeft, UhrFensterTop;   // 12: the clock window's position (see below)
extern qint32 AnzZeilenImProgramm;             // 13: source lines shown at the end of the version history
extern qint32 ZugdatenFormLeft, ZugdatenFormTop; // 14: the train-data editor's position
extern bool AlleLokfunktionenAusschalten;      // 15: all functions off on arrival in a hidden station
extern qint32 FunktionenOnOffDelay;            // 16: ms between on and off of a function pulse
extern qint32 AutomaticDelay;                  // 17: ms between route starts in automatic mode
extern qint32 AblaufSteuerungAusfuhrenFensterLeft, AblaufSteuerungAusfuhrenFensterTop; // 18 (see below)
extern qint32 FunktionsIconSatz;               // 20: icon set 0..2 of the function buttons
extern qint32 FahrplanFensterLeft, FahrplanFensterTop;           // 21: timetable executor, full form
extern qint32 FahrplanFensterKleinLeft, FahrplanFensterKleinTop; // 22: timetable executor, compact form
constexpr int AnzahlSoundAusgaben = 6;
extern qint32 SpeakersVolume[AnzahlSoundAusgaben + 1];   // 23..28: volume 0..100 of output 1..6 (index 0 unused)
extern QString SoundAusgabeName[AnzahlSoundAusgaben + 1]; // 23..28: the user's names of the outputs
extern QString VerzeichnisLokBilder;           // 29: folder of the locomotive pictures
extern QString VerzeichnisWagenBilder;         // 30: folder of the wagon pictures
extern bool Zeile31Merker;                     // 31, column 1: kept and written back only
extern bool HaltestellenEditorBeimLadenFullen; // 31, column 3: fill the stops editor while opening
extern bool PowerOnByStart;                    // 32: track power on after the log-on
extern QString InfoFensterPos;                 // 34: start window geometry, 4 x 4 digits + "_InfoFenster"
// 35: LogBuchFensterPos, declared with the log-book sink (core/LogBuch.h).
extern QString AlternativeLokDatenbank;        // 36: vehicle database used instead of the project's own; empty when off
extern bool AlternativeLokDatenbankAn;         // 36: the settings window's AlternativeCheckBox is ticked
extern bool FahrstrasseCheckAutomatisch;       // 37: show the route check after plan edits

// Window positions of lines 12 and 18: the reader places the clock window and the sequence
// executor when they exist and keeps the values here; the writer takes the window's position
// when the window exists, else these values.

// ---- Run-time values (not stored) ----
extern bool Verbunden;                  // the command station is connected
extern bool ProjektAktiv;               // a project has been opened
extern QString FahrzeugDatenbankDatei;  // path of the vehicle database in use
extern bool FahrzeugDatenbankGeladen;   // the vehicle database has been loaded
extern bool NurFahrzeugDatenbank;       // the vehicle database window was opened from the start window only
extern bool SystemGeaendert;            // settings changed in the settings window and not yet saved
extern bool GleisplanGeaendert;
extern bool HaltestellenGeaendert;
// Line 2 of the project settings file as read. The folder that was opened names the project
// (ProjektName); this text is only shown.
extern QString ProjektNameInDatei;
// Read by the track elements; set by the main window, the plan editor and the stop and train-data
// editors.
extern bool GleisKontaktSimulation;      // a click on a contact in operation reports it (true)
extern bool GleisKontaktNrAnzeigen;      // the elements show their contact numbers
extern bool MagnetArtikelNrAnzeigen;     // the elements show their accessory numbers
// A pick request of the stop and train-data editors: the next click on an element gives them its
// number.
extern bool AuswahlHaltestelleMagnetArt;
extern bool AuswahlHaltestelleKontakt;
extern bool AuswahlFolgeschaltung;
extern bool AuswahlZugFolgeMagnetArt;
extern bool AuswahlZugdatenKontakt;
extern bool AuswahlZugdatenMagnetArt;
// The clock window's dial draws a seconds hand; false, and no window sets it.
extern bool UhrSekundenzeiger;

// ---- Defaults and helpers ----
extern const QString PanelFarbeStandard;   // "$00DBF8AB"
extern const QString InfoFensterPosStandard;
// The panel colour as a colour: an unknown colour text is painted in the default colour; the
// text itself is kept, so it is written back unchanged.
TColor PanelFarbeAlsTColor();
QColor PanelFarbeAlsQColor();
// "IB-Twin-Center", "Marklin Central Station 1", "Ecos 1", "Ecos 2", "Marklin Central Station 2"
// for CentraleTyp 0..4; empty for any other number.
QString CentraleBezeichnung(qint32 Typ);

// Restores every variable of the store to its initial value (start-up; tests).
void EinstellungenInitialisieren();
