#pragma once
// The program file's version block. On this platform the block is compiled into the program: the
// file version ("27.x.y.z") and the file description come from the build.

#include <QString>

// The running program file.
QString ProgrammDatei();
// Reads the version block of a program file: the running program file has one; any other file
// (and an empty name) has none, so both texts stay empty.
void VersionsInfoLesen(const QString &Datei, QString &Beschreibung, QString &Version);
// The compiled-in values.
QString EingebauteDateiVersion();
QString EingebauteBeschreibung();
