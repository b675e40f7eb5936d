#pragma once
// Start-up of the program as the main block runs it: the program-wide data, the 29 windows in
// their fixed order, the command line, the first windows shown.

#include <QString>
#include <QStringList>

// The application title.
extern const QString AnwendungsTitel;

// Evaluates the program's arguments (argument 0 is the program file; Qt's own options are
// already removed): any further argument selects the vehicle-database-only mode; the last
// argument beginning with "-d" (case-sensitive) names the database "<rest>.lda".
void KommandozeileAuswerten(const QStringList &Argumente);

// Module initialisation: the settings store's initial values and the program-wide data.
void ModuleInitialisieren();
// Creates the 29 windows in their fixed order (the main window first).
void FensterErstellen();
// Frees the windows in reverse order (end of the run; tests).
void FensterFreigeben();
// Shows the first windows: the start window above the maximised main window, or in the
// vehicle-database-only mode the vehicle database window alone.
void ErsteFensterZeigen();

// All of the above in order, as the main block does before it enters the message loop.
void ProgrammStarten(const QStringList &Argumente);
