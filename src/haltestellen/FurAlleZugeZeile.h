#pragma once
// One accessory command a route gives every train (and a train's own route commands): the line
// KKK-DDDDD-MMM--S of 16 characters — trigger contact (3 digits, "000" none), delay in ms
// (5 digits), accessory number (3 digits), position ("0" off, "1" on) — and its description in
// words, built from the fields of an editor. The fields keep their widths: the contact and the
// accessory are held to 0..999, the delay to 0..99999, so a reader taking characters 1-3, 5-9,
// 11-13 and 16 always finds its field.
//
// Threading: none of its own; plain functions.

#include <QString>

constexpr qint32 FurAlleZugeDelayMax = 99999;
constexpr qint32 FurAlleZugeDelaySchritt = 500;

struct TFurAlleZugeZeile {
  QString Zeile;        // KKK-DDDDD-MMM--S
  QString Beschreibung; // the line in words
  bool MagnetArtGegeben = false; // an accessory other than 000: the line may be added
};

// The line of (contact ticked, contact, delay, accessory, position on); values outside their
// widths are held to them.
TFurAlleZugeZeile FurAlleZugeZeileBauen(bool AnKontakt, qint32 Kontakt, qint32 Delay, qint32 MagnetArt,
                                        bool Ein);

// The fields of a line read back; false (fields untouched) for a line that is not of the form.
struct TFurAlleZugeFelder {
  bool AnKontakt = false;
  qint32 Kontakt = 0;
  qint32 Delay = 0;
  qint32 MagnetArt = 0;
  bool Ein = false;
};
bool FurAlleZugeZeileLesen(const QString &Zeile, TFurAlleZugeFelder &Felder);

// "+ 500 MSec" (Richtung > 0) and "- 500 MSec" (Richtung < 0): the delay moved by 500 and held to
// 0..99999.
qint32 FurAlleZugeDelayStellen(qint32 Delay, int Richtung);

// What a typed edit keeps: the digits 0 to 9 only, at most Stellen of them.
QString NurZiffern(const QString &Text, int Stellen);
