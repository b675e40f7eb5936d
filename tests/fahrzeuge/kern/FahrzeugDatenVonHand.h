#pragma once
// A vehicle record's payload built by hand from the field table, independent of the writer (format
// 22 or 23): the record tests and the database tests compare the writer with it.

#include "fahrzeuge/FahrzeugDaten.h"

#include <QByteArray>
#include <QtEndian>

// Format matters in two places only, each by the test Format >= 23. So 24 builds the same bytes as
// 23, and anything below 23 builds format 22.
inline QByteArray SatzVonHand(const TFahrzeugDaten &d, int Format) {
  QByteArray b;
  // Least significant byte first: 78 becomes 4E 00 00 00 and -1 becomes FF FF FF FF.
  auto I = [&](qint32 v) {
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
  };
  // Each character below 256 is stored as its own byte value and any other as '?'. So "Köf Ю"
  // gives count 5 and the bytes K, F6, f, space, '?'.
  auto S = [&](const QString &t) {
    QByteArray e;
    for (QChar c : t) e.append(c.unicode() < 256 ? char(c.unicode()) : '?'); // Latin-1 part of 1252
    I(qint32(e.size()));
    b.append(e);
  };
  // The count is in UTF-16 code units, not characters, so a character beyond plane 0 counts 2.
  // "Ä€" gives 02 00 00 00 C4 00 AC 20.
  auto W = [&](const QString &t) {
    I(qint32(t.size()));
    for (QChar c : t) {
      b.append(char(c.unicode() & 0xFF));
      b.append(char(c.unicode() >> 8));
    }
  };
  // Only the low 8 bits are kept, so a bool becomes 00 or 01 and HtmlPrioritat 250 becomes FA.
  auto B = [&](int v) { b.append(char(v)); };
  S(d.LokInfo);                                         // 1
  I(d.Adresse); I(d.Lokdatenformat);                    // 2, 3
  I(d.Folgeadresse1); I(d.Folgeadresse2); I(d.Folgeadresse3); // 4..6
  S(d.Art);                                             // 7
  W(d.LokName);                                         // 8
  I(d.FahrzeugID); I(d.BildIndex);                      // 9, 10
  S(d.Bild); S(d.BildGross);                            // 11, 12
  I(d.Richtung); I(d.MaxSpeed);                         // 13, 14
  B(d.ImSchrank); B(d.Verkauft);                        // 15, 16
  S(d.DekoderName); S(d.DekoderInfo); S(d.DekoderInfoDatei1); S(d.DekoderInfoDatei2); // 17..20
  S(d.LokSoundStart); S(d.LokSoundZiel); S(d.ReserveText2);                           // 21..23
  S(d.FunktionAktiv1_8); S(d.FunktionName1_8); S(d.FunktionIcon1_8);                  // 24..26
  I(d.ReserveZahl1); I(d.ReserveZahl2); I(d.ReserveZahl3);                            // 27..29
  // Each of the six commands adds three fields, so 6 × 3 = 18 fields fill 30..47.
  for (const TFunktionsBefehl &f : d.FunktionsBefehl) {                               // 30..47
    S(f.BefehlName); I(f.BefehlWert); S(f.BefehlSchalten);
  }
  S(d.HtmlDatei); S(d.DatenbankLink1); S(d.DatenbankLink2); S(d.DatenbankLink3);      // 48..51
  B(d.HtmlPrioritat); S(d.HtmlHersteller);                                            // 52, 53
  I(d.HtmlBildBreite); I(d.HtmlBildHoehe); S(d.HtmlInfo); I(d.Preis);                 // 54..57
  // In format 23 an empty ZugArt is still written as "#", count 1, so the field is never empty
  // there.
  S(Format >= 23 ? "#" + d.ZugArt : d.ZugArt);                                        // 58
  I(d.Epoche); B(d.OVP); S(d.FahrzeugInfoDatei); S(d.ReserveText1);                   // 59..62
  S(d.ReserveText3); S(d.FunktionAktiv9_16); S(d.FunktionName9_16); S(d.FunktionIcon9_16); // 63..66
  B(d.Funktionen9_16); B(d.ZuVerkaufen); B(d.ReserveFlag);                            // 67..69
  for (qint32 v : {d.Verkaufpreis, d.ReserveZahl4, d.ReserveZahl5, d.Fahrstufen, d.ReserveZahl6,
                   d.ReserveZahl7, d.ReserveZahl8, d.ReserveZahl9, d.ReserveZahl10})
    I(v);                                                                             // 70..78
  // Fields 79..84, the texts that a format 22 record does not have.
  if (Format >= 23) {
    S(d.Name); S(d.EcosID); S(d.BilderName); S(d.ReserveText4); S(d.ReserveText5); S(d.ReserveText6);
  }
  return b;
}
