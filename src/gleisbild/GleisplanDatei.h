#pragma once
// The plan file Projekte\<p>\<p>.da2: every track element with its numbers and flags, the
// turntable lines, the free text labels and the push-buttons and switches. Windows-1252 text, one
// field per line, CR LF; 3- and 5-digit fields zero-filled. Written as version 023; versions below
// 23 read only the first inversion flag.
//
// Loading never counts a damaged plan as good: every failure (the file cannot be read, it ends
// early, a record, label or switch is damaged, a count line is no number) is shown in a box and
// sets GleisplanLadeFehler; the records that are sound are kept. Saving writes a temporary file
// and renames it, so a failed write leaves the old plan.
//
// The lines are read into records first (gleisbild/GleisplanFormat.h, QtCore only); one apply
// step here makes the elements, labels and switches in file order, shows the boxes in that order
// and sets GleisplanLadeFehler, LadeFehlerText and LadeFehlerElement once, at the end. Saving
// gathers the same records from the plan and has the format write their lines.
//
// Threading: main thread only.

#include "plattform/HintergrundSchreiber.h"

#include <QString>

// The plan had errors at its last load (read by the project loading).
extern bool GleisplanLadeFehler;
// The field errors of the record read last, and that record's name (as the boxes gave them).
extern QString LadeFehlerText;
extern QString LadeFehlerElement;

// Reads the plan (writing the default file first when it is missing). Gives true when it loaded
// without an error (GleisplanLadeFehler is false).
bool Open_Gleisplan(const QString &Datei);
// Writes the whole plan. False when it was not written (Fehler tells why; the old file is kept).
bool Save_Gleisplan(const QString &Datei, QString *Fehler = nullptr);
// The same write as an order for a writer (plattform/HintergrundSchreiber.h): the plan's bytes as
// it is now. A plan that cannot be written gives an order without a path (its message shown,
// Fehler telling why).
TSchreibAuftrag GleisplanSchreibAuftrag(const QString &Datei, QString *Fehler = nullptr);
// Frees every track element, switch and text label of the main window and empties the grid.
void GleisplanLoeschen();

// True when a plan was read in this run and loaded without an error: only then may a save that
// the user did not ask for (save-all, a start button's program) write the plan file.
bool GleisplanSicherGeladen();

// The 7 lines of the default file.
QStringList GleisplanStandardZeilen();
