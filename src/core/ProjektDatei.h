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

#include "plattform/HintergrundSchreiber.h"

#include <QString>
#include <QStringList>

// What the reader and the writer tell the windows: core/EinstellungenDienst.h.

// ---- The project settings file ----
// ProgrammPfad + "Projekte/" + p + "/" + p + ".pro".
QString ProjektEinstellungenPfad(const QString &Projekt);

// The lines of a newly created file for project p (dated Datum), 36 lines with the current
// version (33 when ProgrammVersionNr is 20 or less).
QStringList ProjektDateiNeueZeilen(const QString &Projekt, const QString &Datum);
// The lines the writer writes for project p from the settings store.
QStringList ProjektDateiZeilen(const QString &Projekt, const QString &Datum);

// Reads (and first creates) the project settings file into its record (core/ProjektDateiFormat.h)
// and applies it: every variable of the store that it carries, WM_PROJEKTNAME after line 3 (the
// later settings still old then), one information box with the last unreadable field, the
// vehicle database (alternative, the project's own, or a copy of the template), the panel colour,
// the file written back, the program shown as not connected. True when the file was read.
// A position line that holds no number (12, 20, 34, 35) stops the reading with an error box; the
// lines before it are applied, nothing after it is done and the result is false, so the caller's
// closing steps run.
bool ProjektDateiLesen(const QString &Dateiname);

// Rewrites the project settings file from the store. The project written into lines 1 and 2 is
// the folder that holds the file. False (with a red log-book line) when it could not be written;
// the old file is then untouched. A file whose last reading in this run failed (ProjektDateiLesen
// false, the file there) is refused the same way until a later reading of it succeeds.
bool ProjektDateiSchreiben(const QString &Dateiname);
// The same write as an order for a writer (plattform/HintergrundSchreiber.h), the lines taken
// now; a refused file gives an order without a path (its line logged), a failed write the
// log-book line in Fertig.
TSchreibAuftrag ProjektDateiSchreibAuftrag(const QString &Dateiname);

// Today's date as dd.MM.yyyy whatever the locale (line 1); tests fix it.
QString ProjektDateiDatum();
void ProjektDateiDatumFestlegen(const QString &Datum); // empty: today again
