#pragma once
// The system file ProgrammPfad + "data\Kalvatron20Parameter.dat": two lines, the program's major
// version and the name of the current project.
//
// Threading: main thread only.

#include <QString>

// The path of the system file (case-insensitively resolved).
QString SystemDateiPfad();

// Reads the system file, creating it first ("Version " + ProgrammVersion, "Default") when it is
// missing; ProjektName := line 2; creates the folders "Projekte" and "Projekte\<ProjektName>";
// SystemGeaendert := false. A line 2 that is not one plain folder name is not used for any path:
// the user is told and the project "Default" is taken. When the file cannot be created or read,
// an error box tells why, ProjektName is left as it was and the result is false.
bool SystemDateiLesen();

// Rewrites the system file with ProgrammVersion and the given project name; SystemGeaendert :=
// false; the train control's automatic timer takes AutomaticDelay as its interval. A failed write
// leaves the old file, gives a red log-book line and false.
bool SystemDateiSchreiben(const QString &Projektname);
