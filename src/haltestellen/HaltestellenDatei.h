#pragma once
// The stops file (Projekte\<p>\<p>.hs2) and the routes file (Projekte\<p>\<p>.Fs4), and the
// operations on the whole set of stops and routes.
//
// Both files are Windows-1252 text with CR LF line ends (LF is accepted when reading), fixed
// columns and zero-filled numbers (NNN, NNNNN). They are written to a temporary file and renamed
// into place, so a failed write leaves the old file as it was.
//
// Stops file: 7 header lines ("Reserve", "Reserve 1".."Reserve 4", a stars line,
// "Anzahl Haltestellen : NNN"), then 15 lines per stop: direction + "******Haltestelle- " + Name,
// Name, NNN sound output + "HaltestelleSoundOrt", kind, NNNNN waiting time, sound file, its
// length, "1"/"0" + " HaltestelleHierNichtFahren", the train standing there ZZZ-RRR-DDD, six
// "Reserve".
//
// Routes file: section 1 (version in characters 1-3 of line 1, "***" or no number = 21) holds per
// stop "##" + Name and its routes with their pieces, stops, sides, switch pieces, contacts,
// StartMagnetArtikel (version 24 on) and the accessory lines for all trains (version 27);
// section 2 holds per stop and route the active flag (character 14 of " ZugDaten 0|1") and the
// per-train data. Always written as version 027. Only active routes are written.
//
// Values too wide for their column are clamped where they are written (delays to 0..99999,
// speeds, contacts, accessory numbers and sound outputs to 0..999), with a log-book line, so the
// next load reads the fields that follow them. A train number above 999 is never clamped: the
// stop records "000-000-000" instead, with a log-book line.
//
// Reading goes in two steps: the record readers of haltestellen/HaltestellenFormat.h (QtCore only)
// turn the lines into records, and the loaders below apply them.
//
// Threading: main thread only.

#include "plattform/HintergrundSchreiber.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class THaltestelle;
class TFahrstrasse;
class QWidget;

// Error state of the last reading of either file (save-all does not write a file whose reading
// failed; the project load stops after a failed stops file).
extern bool HaltestellenLadeFehler;
extern bool FahrstrassenLadeFehler;
extern QString HaltestellenFehlerText;
extern QString FahrstrassenFehlerText;
// Format version of the routes file read last (21..27).
extern qint32 FahrstrassenDateiVersion;

// The windows above are told through THaltestellenDienst (haltestellen/HaltestellenDienst.h).

// The widget the stops live on: the stops editor's Flaeche (core/Nachrichten.h); nullptr while the
// editor does not exist.
QWidget *HaltestellenBesitzer();

// Reads the stops file into HaltestelleListe (after HaltestellenLoeschen); writes the empty
// default file first when it is missing. False when the reading had to stop (the stop count is
// unreadable, or the file ends before its stops): the message has been shown, then
// HaltestellenLadeFehler is set and the project load stops. Field errors of a stop keep the stop
// with defaults, show their message and set HaltestellenLadeFehler, but give true.
bool HaltestellenLaden(const QString &Pfad);
// Writes the stops file (setting each stop's ZugInHaltestelle first) and clears
// HaltestellenGeaendert. False when it could not be written (then the old file is untouched,
// Fehler tells why and the log book has a line).
bool HaltestellenSpeichern(const QString &Pfad, QString *Fehler = nullptr);
// The same write as an order for a writer (plattform/HintergrundSchreiber.h): the bytes taken
// now, HaltestellenGeaendert cleared now and set again when the write fails; its Fertig gives
// the log-book line.
TSchreibAuftrag HaltestellenSchreibAuftrag(const QString &Pfad);

// Reads the routes file into the stops' route lists (the default file is written first when it
// is missing), gives every route one TZugDaten per train of ZugListe, applies the stored per-train
// data and rebuilds MagnetArtikelListe. Errors are shown in one information box and set
// FahrstrassenLadeFehler; the routes read so far stay. False when FahrstrassenLadeFehler is set.
// A route whose start or destination stop does not exist is reported, stays inactive and does not
// set the flag.
bool FahrstrassenLaden(const QString &Pfad);
// Writes the routes file (version 027). False when it could not be written (old file untouched,
// Fehler and a log-book line tell why).
bool FahrstrassenSpeichern(const QString &Pfad, QString *Fehler = nullptr);
// The same write as an order for a writer, the bytes taken now; its Fertig gives the log-book line.
TSchreibAuftrag FahrstrassenSchreibAuftrag(const QString &Pfad);

// The file texts alone (what the writers write, without CR LF and codec), for the writers and
// for tests; the routes file's lines are those of its bytes, read back.
QStringList HaltestellenDateiZeilen();
QStringList FahrstrassenDateiZeilen();
// The routes file's bytes as FahrstrassenSpeichern writes them (Windows-1252, CR LF), built
// without a string per line.
QByteArray FahrstrassenDateiBytes();

// Empties HaltestelleListe, destroys every stop owned by the stops editor (with its routes and
// their data) and every stop that was listed, and clears GleisplanWirdGeloescht.
void HaltestellenLoeschen();
// Puts the trains recorded in the stops back on the stops' block displays: for each stop whose
// ZugInHaltestelle is not "000-000-000" and that has a block display, every train of ZugListe
// whose ZugNr equals ZZZ gets Richtung RRR and is placed on the display; the stop's
// Fahrtrichtung := DDD.
void ZugeInHaltestellenEintragen();
// Re-numbers every route's contacts from the track plan and gives the train data their start,
// target and release contacts again; clears GleisKontaktNrGeaendert.
void GleisKontaktNrAnpassen();
// Unmarks every route of every stop on the track diagram.
void FahrstrassenMarkierungLoeschen();

// The stop whose component Name equals Name (the last one), nullptr when none.
THaltestelle *HaltestelleSuchen(const QString &Name);
// The route named RoutenName among the routes of the stops named HaltestellenName (the last
// match), nullptr when none.
TFahrstrasse *FahrstrasseSuchen(const QString &HaltestellenName, const QString &RoutenName);

// The standard file paths of the open project.
QString HaltestellenDateiPfad(); // ProgrammPfad + "Projekte\<p>\<p>.hs2"
QString FahrstrassenDateiPfad(); // ProgrammPfad + "Projekte\<p>\<p>.Fs4"
