#pragma once
// The program-wide data, created before any window exists and kept for the whole run:
// the lists of trains, stops, tracked trains and sequence programs and the track-diagram grid.
// The feedback-contact list and the accessory table call element methods and live beside the
// elements (gleisbild/GleisKontaktListe.h, gleisbild/MagnetArtikelListe.h).
//
// Threading: everything here is changed in the main thread only.

#include <QList>
#include <QObject>
#include <QImage>
#include <QPoint>
#include <QString>

class TZug;
class THaltestelle;
class TAblaufSteuerungProgramm;
class TGleisBildElement;

constexpr int GleisBildSpalten = 60;
constexpr int GleisBildZeilen = 33;
constexpr int AnzahlKontakteMax = 96;

extern QList<TZug *> ZugListe;
extern QList<THaltestelle *> HaltestelleListe;
extern QList<TZug *> ZugVerfolgungListe;
extern QList<TAblaufSteuerungProgramm *> AblaufProgrammListe;

// Cells (i, j), i = 1..60, j = 1..33; index 0 is unused. Empty cells hold nullptr.
extern TGleisBildElement *GleisBild[GleisBildSpalten + 1][GleisBildZeilen + 1];
extern QPoint RasterPos[GleisBildSpalten + 1][GleisBildZeilen + 1];

struct TRasterPunkt { qint32 Spalte = 0; qint32 Zeile = 0; };
extern TRasterPunkt FahrstrassenPuffer1[20], FahrstrassenPuffer2[20], FahrstrassenPuffer3[20];
extern bool FahrstrassenPuffer1Aktiv, FahrstrassenPuffer2Aktiv, FahrstrassenPuffer3Aktiv;
extern bool GleisplanWirdGeloescht;
extern QImage IconsBitmap; // the element-icon strip, copied in by the main window

extern QString DateiVersion;
extern QString VersionText;
extern QString ProgrammVersion;
extern qint32 ProgrammVersionNr;
extern qint32 HelpKontext;
extern bool StartMitParameter;
extern QString StartDatenbankDatei;

// Creates the program-wide data (start-up); also resets it for tests. The track diagram's lists
// are reset by GleisBildDatenInitialisieren, called right after it.
void DatenInitialisieren();
// Fills RasterPos from the raster origin (the main window's creation).
void RasterBerechnen(int RasterLinks, int RasterOben);
