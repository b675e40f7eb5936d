#pragma once
// The record reader and writer of the plan file Projekte\<p>\<p>.da2 (its layout:
// gleisbild/GleisplanDatei.h): lines in, records and errors out, and records in, lines out. Plain
// data and pure functions (QtCore only); the track elements, labels and switches are made, and
// the boxes shown, in gleisbild/GleisplanDatei, which also gathers the records for writing.
//
// The reader takes the records in file order. A record with a field that does not read keeps its
// errors (in the order the fields stand) and is not to be made; a count line that does not read
// ends its section (the elements: the whole plan); the file ending inside a section ends the
// reading there, and the records read completely before it stay.
//
// Threading: none of its own; the program calls it on the main thread.

#include "plattform/TextDatei.h"
#include "plattform/Zahlen.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One field that did not read: its line in the file (1-based), its label ("*6* GleisBildNr") and
// the text it was read from (for a label's or a switch's count line and a label's fields: the
// whole line).
struct TGleisplanFehler {
  int Zeile = 0;
  QString Feld;
  QString Text;
  bool operator==(const TGleisplanFehler &) const = default;
};

// A track element record (15 lines). "Reserve" in lines 2 and 3 reads as empty.
struct TGleisplanElement {
  int Zeile = 0; // its first line
  QString Name;
  QString Reserve;
  QString Programm;
  qint32 GleisBildNr = 0;
  qint32 GleisKontaktNr = 0;
  qint32 MagnetArtNr = 0;
  qint32 Stellung = 0;
  bool StellungDrehen = false;
  bool NichtRelevant1 = false; // read from version 23 on
  bool NichtRelevant2 = false;
  qint32 HaltestelleNr = 999;
  bool StellungDrehen0 = false;
  qint32 MagnetArtNr0 = 0;
  bool StellungDrehen1 = false;
  qint32 MagnetArtNr1 = 0;
  qint32 PosX = 0; // within 1..Spalten and 1..Zeilen of the grid, else an error
  qint32 PosY = 0;
  QList<TGleisplanFehler> Fehler;
};

// A free text label (7 lines). Positions are relative to the top of the plan.
struct TGleisplanText {
  int Zeile = 0;
  qint32 Links = 0, Oben = 0, Breite = 0, Hoehe = 0;
  QString Text;
  QString SchriftName;
  qint32 SchriftGroesse = 0;
  TColor SchriftFarbe = clBtnFace; // a colour that does not read is clBtnFace
  quint8 SchriftStil = 0;
  TColor Farbe = clBtnFace;
  QList<TGleisplanFehler> Fehler;
};

// A push-button (TasterSchalter 201) or switch (8 lines).
struct TGleisplanSchalter {
  int Zeile = 0;
  qint32 Links = 0, Oben = 0;
  qint32 TasterSchalter = 201;
  qint32 BildNr = 0;
  qint32 MagnetArtNummer = 0;
  TColor Farbe = clBtnFace;
  qint32 SchriftGroesse = 0;
  TColor SchriftFarbe = clBtnFace;
  quint8 SchriftStil = 0;
  QString SchriftName;
  QString Beschriftung;
  QList<TGleisplanFehler> Fehler;
};

// Where the reading stopped.
enum class TGleisplanEnde {
  Vollstaendig,      // every section read
  AnzahlElemente,    // the element count (line 2) does not read: Abbruch tells
  VorzeitigKopf,     // the file ends before line 2
  VorzeitigElemente, // the file ends inside the element records
  VorzeitigDrehscheibe,
  VorzeitigTexte,    // inside the labels (or at their count line)
  VorzeitigSchalter, // inside the switches (or at their count line)
};

struct TGleisplanInhalt {
  qint32 Version = 0; // columns 1-3 of line 1; 0 when they do not read
  QList<TGleisplanElement> Elemente;
  // The record the file ended in: an element's name, and the errors of its fields so far.
  QString AbgeschnittenName;
  QList<TGleisplanFehler> AbgeschnittenFehler;
  bool DrehscheibeGelesen = false;  // the three turntable lines were there
  // The turntable lines: "Drehscheibe" or "Keine Drehscheibe", then its place relative to the
  // top of the plan (the reader keeps what reads; the turntable itself is the project's).
  bool DrehscheibeVorhanden = false;
  qint32 DrehscheibeLinks = 100, DrehscheibeOben = 100;
  bool TexteAnzahlGelesen = false;
  QList<TGleisplanText> Texte;
  bool SchalterAnzahlGelesen = false;
  QList<TGleisplanSchalter> Schalter;
  // The count line of the elements, labels or switches that did not read (Zeile 0: none).
  TGleisplanFehler Abbruch;
  TGleisplanFehler TexteAnzahlFehler;
  TGleisplanFehler SchalterAnzahlFehler;
  TGleisplanEnde Ende = TGleisplanEnde::Vollstaendig;
  // True when the plan had no error of any kind.
  bool Fehlerfrei() const;
};

// Reads the plan's lines for a grid of Spalten x Zeilen cells.
TGleisplanInhalt GleisplanLesen(const QStringList &Zeilen, qint32 Spalten, qint32 RasterZeilen);
// The same from a line reader, which reads only the lines the plan takes (the rest of a long file
// is never decoded).
TGleisplanInhalt GleisplanLesen(TTextLeser &Zeilen, qint32 Spalten, qint32 RasterZeilen);

// The first line this program writes: version 023.
QString GleisplanKopfZeile();
// The lines of a plan, written as GleisplanLesen reads them back (version 023): every record in
// its order, an element's GleisBildNr as it stands in the file (a block display's with its kind
// added), labels' and switches' places and sizes kept at 0 or more ("0000-12" could not be read
// back). The counts are written with three digits: the caller keeps each section at 999 or fewer.
QStringList GleisplanZeilen(const TGleisplanInhalt &Inhalt);
// The same lines as the file's bytes (Windows-1252, each line ended by CR LF), built without a
// string per line: what the plan file holds.
QByteArray GleisplanBytes(const TGleisplanInhalt &Inhalt);

// The texts the plan's boxes give for a record's errors: an element names every field, the last
// first, followed by their texts in file order ("*8* MagnetArtNr *6* GleisBildNr a4b6"); a label
// or a switch names its last bad field and its text; a count line its label and its line.
QString GleisplanElementFehlerText(const QList<TGleisplanFehler> &Fehler);
QString GleisplanLetzterFehlerText(const QList<TGleisplanFehler> &Fehler);
QString GleisplanFehlerText(const TGleisplanFehler &Fehler);
