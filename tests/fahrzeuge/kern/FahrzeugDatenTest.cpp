// The vehicle record: defaults, node writer and reader, formats 22 and 23.

#include "fahrzeuge/FahrzeugDaten.h"
#include "fahrzeuge/kern/FahrzeugDatenVonHand.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {


namespace {

// Every field is set away from its default, so any field the writer drops, swaps or truncates
// shows up in a golden or round-trip comparison.
TFahrzeugDaten VollerSatz() {
  TFahrzeugDaten d;
  d.LokInfo = "Eine Lok mit Überlänge";
  d.Adresse = 78;
  d.Lokdatenformat = 1;
  d.Folgeadresse1 = 201;
  d.Folgeadresse2 = 202;
  d.Folgeadresse3 = 203;
  d.Art = "Lok";
  // This LokName needs the UTF-16 field: it has letters beyond Latin-1 and one character beyond
  // plane 0, stored as two code units.
  d.LokName = QString::fromUtf8("Дампф 🚂 BR 01");
  d.FahrzeugID = 4711;
  d.BildIndex = 7;
  d.Bild = "br01.jpg";
  d.BildGross = "C:\\Bilder\\br01_gross.jpg";
  d.Richtung = 0;
  // MaxSpeed is non-zero so that it survives a read unchanged, which the "Voll" round trip needs.
  d.MaxSpeed = 126;
  d.ImSchrank = true;
  d.Verkauft = true;
  d.DekoderName = "LokPilot";
  d.DekoderInfo = "V4";
  d.DekoderInfoDatei1 = "a.pdf";
  d.DekoderInfoDatei2 = "b.pdf";
  d.LokSoundStart = "start.wav";
  d.LokSoundZiel = "ziel.wav";
  d.ReserveText2 = "r2";
  // The icon string is 24 characters, the length the default gives it too.
  d.FunktionAktiv1_8 = "10100001";
  d.FunktionName1_8 = "Licht/Horn/Glocke/F4/F5/F6/F7/Kupplung";
  d.FunktionIcon1_8 = "001003005007009011013005";
  // A negative value checks that the signed 32-bit write and read keep the sign.
  d.ReserveZahl1 = -1;
  d.ReserveZahl2 = 2;
  d.ReserveZahl3 = 3;
  // The values are -5, 5, 15, ..., 45: each command differs and the first is negative, so a
  // shifted or reordered entry is caught.
  for (int i = 0; i < 6; ++i)
    d.FunktionsBefehl[size_t(i)] = {QString("Befehl %1").arg(i), i * 10 - 5, "..ON.."};
  d.HtmlDatei = "dampf.html";
  d.DatenbankLink1 = "l1";
  d.DatenbankLink2 = "l2";
  d.DatenbankLink3 = "l3";
  // HtmlPrioritat is written as one byte, so 250 lies near the top of what it can carry.
  d.HtmlPrioritat = 250;
  d.HtmlHersteller = "Märklin";
  d.HtmlBildBreite = 300;
  d.HtmlBildHoehe = 90;
  d.HtmlInfo = "info";
  d.Preis = 19999;
  d.ZugArt = "GuterZug";
  d.Epoche = 3;
  d.OVP = true;
  d.FahrzeugInfoDatei = "info.pdf";
  d.ReserveText1 = "x";
  d.ReserveText3 = "y";
  d.FunktionAktiv9_16 = "11110000";
  d.FunktionName9_16 = "a/b/c/d/e/f/g/h";
  d.FunktionIcon9_16 = "005000000000000000000000";
  d.Funktionen9_16 = true;
  d.ZuVerkaufen = true;
  // ReserveFlag is one byte too. 7 rather than 1 shows the byte comes back as it was and is not
  // turned into true.
  d.ReserveFlag = 7;
  d.Verkaufpreis = 12000;
  d.ReserveZahl4 = 4;
  d.ReserveZahl5 = 5;
  d.Fahrstufen = 128;
  d.ReserveZahl6 = 6;
  d.ReserveZahl7 = 7;
  d.ReserveZahl8 = 8;
  d.ReserveZahl9 = 9;
  d.ReserveZahl10 = 10;
  // Name, EcosID, BilderName and ReserveText4..6 are the six format 23 texts, so Format22 can show
  // them keeping defaults.
  d.Name = "BR 01 (Name)";
  d.EcosID = "1005";
  d.BilderName = "br01";
  d.ReserveText4 = "4";
  d.ReserveText5 = "5";
  d.ReserveText6 = "6";
  return d;
}

} // namespace

// The first argument shows in LokInfo as "Text<n>". The second sets BildIndex: -1 for 0 and 1, 0
// for 2.
TEST(FahrzeugDaten, VorgabenEinesNeuenKnotens) {
  const TFahrzeugDaten a = FahrzeugDatenVorgabe(0, 0);
  EXPECT_EQ(a.LokInfo, "Text0");
  EXPECT_EQ(a.BildIndex, -1);
  EXPECT_EQ(FahrzeugDatenVorgabe(3, 1).BildIndex, -1);
  // With second argument 2 LokName is "Knoten0" whatever the first argument is. The fixed texts
  // get their set lengths: 24 zeros for an icon string and 18 for ReserveText1.
  const TFahrzeugDaten d = FahrzeugDatenVorgabe(12, 2);
  EXPECT_EQ(d.LokInfo, "Text12");
  EXPECT_EQ(d.BildIndex, 0);
  EXPECT_EQ(d.LokName, "Knoten0");
  EXPECT_EQ(d.Folgeadresse1, 255);
  EXPECT_EQ(d.Folgeadresse3, 253);
  EXPECT_EQ(d.Bild, "KeinLokBild");
  EXPECT_EQ(d.Richtung, 1);
  EXPECT_EQ(d.MaxSpeed, 0);
  EXPECT_EQ(d.FunktionIcon1_8, QString(24, '0'));
  EXPECT_EQ(d.ReserveText1, QString(18, '0'));
  EXPECT_EQ(d.FunktionName9_16, "Func9/Func10/Func11/Func12/Func13/Func14/Func15/Func16");
  EXPECT_EQ(d.FunktionsBefehl[3].BefehlName, "Ziel FunctionName 1");
  EXPECT_EQ(d.FunktionsBefehl[5].BefehlSchalten, ".OFF..");
  EXPECT_EQ(d.HtmlBildBreite, 150);
  EXPECT_EQ(d.HtmlBildHoehe, 45);
  EXPECT_EQ(d.ZugArt, "Nicht festgelegt");
  EXPECT_EQ(d.Fahrstufen, 14);
  EXPECT_EQ(d.EcosID, "0000");
  EXPECT_EQ(d.ReserveZahl3, 2000);
}

// The payload is byte for byte the table's order and encodings.
TEST(FahrzeugDaten, GoldeneBytes) {
  // The writer takes no format argument; its bytes match the hand-built format 23 payload for the
  // default record and for the full one.
  const TFahrzeugDaten vorgabe = FahrzeugDatenVorgabe(4, 2);
  EXPECT_EQ(FahrzeugDatenSchreiben(vorgabe), SatzVonHand(vorgabe, 23));
  const TFahrzeugDaten voll = VollerSatz();
  EXPECT_EQ(FahrzeugDatenSchreiben(voll), SatzVonHand(voll, 23));

  // An empty ZugArt is the one-character string "#"; it ends the fixed part of the record at
  // a known place: the last 6 texts of format 23 and the 9 numbers, 3 flags, ... follow it.
  TFahrzeugDaten leer = vorgabe;
  // Field 58 then becomes count 1 followed by '#'.
  leer.ZugArt.clear();
  const QByteArray b = FahrzeugDatenSchreiben(leer);
  // This is count 1 as a little-endian int followed by '#'. indexOf takes the first match, so no
  // earlier field of this default may hold these five bytes.
  const QByteArray marke("\x01\x00\x00\x00#", 5);
  const qsizetype pos = b.indexOf(marke);
  ASSERT_GE(pos, 0);
  // Epoche (0) follows directly.
  EXPECT_EQ(b.mid(pos + 5, 4), QByteArray(4, '\0'));

  // LokName is UTF-16 LE with its count of code units.
  TFahrzeugDaten w = vorgabe;
  // U+00C4 and U+20AC give the units C4 00 and AC 20 after the count 2. In an 8-bit field '€'
  // would have become '?'.
  w.LokName = QString::fromUtf8("Ä€");
  const QByteArray wb = FahrzeugDatenSchreiben(w);
  EXPECT_TRUE(wb.contains(QByteArray("\x02\x00\x00\x00\xC4\x00\xAC\x20", 8)));
}

// Each case is written, then read into a different default. Erwartet differs from Satz only where
// the reader changes a value on the way in.
TEST(FahrzeugDaten, HinUndZurueck) {
  struct Fall {
    const char *Name;
    TFahrzeugDaten Satz;
    TFahrzeugDaten Erwartet;
  };
  TFahrzeugDaten vorgabe = FahrzeugDatenVorgabe(2, 2);
  TFahrzeugDaten vorgabeGelesen = vorgabe;
  vorgabeGelesen.MaxSpeed = 100; // the reader turns 0 into 100
  // The reader keeps only the name after the last backslash, as NurDateiname does. MaxSpeed 28 is
  // non-zero, so Bild is the only change.
  TFahrzeugDaten pfad = vorgabe;
  pfad.Bild = "C:\\Loks\\Bilder\\br 50.jpg";
  pfad.MaxSpeed = 28;
  TFahrzeugDaten pfadGelesen = pfad;
  pfadGelesen.Bild = "br 50.jpg";
  // MaxSpeed is non-zero here as well, so this case tests only that "#" alone reads back as an
  // empty ZugArt.
  TFahrzeugDaten leereZugArt = vorgabe;
  leereZugArt.MaxSpeed = 14;
  leereZugArt.ZugArt = "";
  const Fall faelle[] = {
      {"Vorgabe", vorgabe, vorgabeGelesen},
      {"Voll", VollerSatz(), VollerSatz()},
      {"BildMitPfad", pfad, pfadGelesen},
      {"LeereZugArt", leereZugArt, leereZugArt},
  };
  for (const Fall &f : faelle) {
    TFahrzeugLadeZustand z; // format 22 until a node says 23
    // The target starts from a different default, so a field the reader fails to set shows in the
    // comparison.
    TFahrzeugDaten gelesen = FahrzeugDatenVorgabe(0, 2);
    QString fehler;
    ASSERT_TRUE(FahrzeugDatenLesen(FahrzeugDatenSchreiben(f.Satz), gelesen, z, &fehler))
        << f.Name << " " << fehler.toStdString();
    EXPECT_TRUE(gelesen == f.Erwartet) << f.Name;
    // Every record from the writer carries the format 23 marks, so one read moves the state to 23.
    EXPECT_EQ(z.Format, 23) << f.Name;
  }
}

// A read marks AdresseBelegt[Adresse - 1] only when Art is exactly "Lok" and Adresse is in range.
// So 1 marks index 0 and 200 marks 199. Addresses 0, 201 and -3, Art "Wagen" and lower-case "lok"
// mark nothing.
TEST(FahrzeugDaten, FolgenDesLesensFuerDenLadezustand) {
  struct Fall {
    QString Art;
    qint32 Adresse;
    int Markiert; // index in AdresseBelegt, -1 none
  };
  const Fall faelle[] = {{"Lok", 1, 0},     {"Lok", 200, 199}, {"Lok", 0, -1},
                         {"Lok", 201, -1},  {"Lok", -3, -1},   {"Wagen", 5, -1},
                         {"lok", 5, -1}};
  for (const Fall &f : faelle) {
    TFahrzeugDaten d = FahrzeugDatenVorgabe(0, 2);
    d.Art = f.Art;
    d.Adresse = f.Adresse;
    TFahrzeugLadeZustand z;
    TFahrzeugDaten gelesen;
    ASSERT_TRUE(FahrzeugDatenLesen(FahrzeugDatenSchreiben(d), gelesen, z));
    // Every index is checked, so a stray mark anywhere fails, not only a missing one.
    for (int i = 0; i < AnzahlBelegbareAdressen; ++i)
      EXPECT_EQ(z.AdresseBelegt[size_t(i)], i == f.Markiert) << f.Art.toStdString() << f.Adresse;
  }
  // The highest FahrzeugID over several nodes.
  TFahrzeugLadeZustand z;
  // One state is shared across the three reads. HoechsteFahrzeugID keeps the maximum, 90, not the
  // last value, 12.
  for (qint32 id : {5, 90, 12}) {
    TFahrzeugDaten d;
    d.FahrzeugID = id;
    TFahrzeugDaten gelesen;
    ASSERT_TRUE(FahrzeugDatenLesen(FahrzeugDatenSchreiben(d), gelesen, z));
  }
  EXPECT_EQ(z.HoechsteFahrzeugID, 90);
}

// The hand-built format 22 record has no '#' before ZugArt and no closing six texts. The reader
// detects that and takes ZugArt as written.
TEST(FahrzeugDaten, Format22) {
  TFahrzeugDaten alt = VollerSatz();
  // 'ö' fits in 8 bits and 'Ю' does not. LokName is UTF-16, so it keeps both.
  alt.LokName = QString::fromUtf8("Köf Ю");
  TFahrzeugLadeZustand z;
  // The target is a default, so fields 79..84, absent from a format 22 record, keep their default
  // values. Fahrstufen 128 is field 73 and comes from the record.
  TFahrzeugDaten gelesen = FahrzeugDatenVorgabe(9, 2);
  QString fehler;
  ASSERT_TRUE(FahrzeugDatenLesen(SatzVonHand(alt, 22), gelesen, z, &fehler)) << fehler.toStdString();
  EXPECT_EQ(z.Format, 22);
  EXPECT_EQ(gelesen.ZugArt, "GuterZug");
  EXPECT_EQ(gelesen.LokName, QString::fromUtf8("Köf Ю"));
  // Name is the 8-bit form of LokName; the fields 79..84 keep their defaults.
  EXPECT_EQ(gelesen.Name, QString::fromUtf8("Köf ?"));
  EXPECT_EQ(gelesen.EcosID, "0000");
  EXPECT_EQ(gelesen.BilderName, "");
  EXPECT_EQ(gelesen.Fahrstufen, 128);
  // Written back it is format 23.
  TFahrzeugLadeZustand z2;
  TFahrzeugDaten wieder;
  // Once written, Name is a stored field of its own and keeps the '?' that came from LokName.
  ASSERT_TRUE(FahrzeugDatenLesen(FahrzeugDatenSchreiben(gelesen), wieder, z2));
  EXPECT_EQ(z2.Format, 23);
  EXPECT_EQ(wieder.Name, QString::fromUtf8("Köf ?"));
}

// Every proper prefix, from 0 bytes up to one byte short, must fail with a message and leave the
// state as it was. Format stays 22, HoechsteFahrzeugID 0, and index 77 stays unmarked, though
// VollerSatz's Lok has address 78.
TEST(FahrzeugDaten, BeschaedigteSaetzeAendernNichts) {
  const QByteArray satz = FahrzeugDatenSchreiben(VollerSatz());
  for (int n = 0; n < satz.size(); ++n) {
    TFahrzeugLadeZustand z;
    TFahrzeugDaten d;
    QString fehler;
    EXPECT_FALSE(FahrzeugDatenLesen(satz.left(n), d, z, &fehler)) << n;
    EXPECT_FALSE(fehler.isEmpty()) << n;
    EXPECT_EQ(z.Format, 22) << n;
    EXPECT_EQ(z.HoechsteFahrzeugID, 0) << n;
    EXPECT_FALSE(z.AdresseBelegt[77]) << n;
  }
  TFahrzeugLadeZustand z;
  TFahrzeugDaten d;
  QString fehler;
  // One byte past the complete record is an error as well, named with "Bytes hinter".
  EXPECT_FALSE(FahrzeugDatenLesen(satz + QByteArray(1, 'x'), d, z, &fehler));
  EXPECT_TRUE(fehler.contains("Bytes hinter")) << fehler.toStdString();
  // The first field's count says 0x7FFFFFFF characters, or -1.
  for (quint32 zahl : {0x7FFFFFFFu, 0xFFFFFFFFu}) {
    // The first four bytes, LokInfo's count, become 0x7FFFFFFF or -1. Either is rejected, and the
    // message names field 1.
    QByteArray b = satz;
    b[0] = char(zahl & 0xFF);
    b[1] = char((zahl >> 8) & 0xFF);
    b[2] = char((zahl >> 16) & 0xFF);
    b[3] = char((zahl >> 24) & 0xFF);
    EXPECT_FALSE(FahrzeugDatenLesen(b, d, z, &fehler));
    EXPECT_TRUE(fehler.contains("Feld 1")) << fehler.toStdString();
  }
}

// Only what follows the last '\\', '/' or drive colon is kept, so a trailing separator gives an
// empty name.
TEST(FahrzeugDaten, Dateiname) {
  EXPECT_EQ(NurDateiname("C:\\a\\b.jpg"), "b.jpg");
  EXPECT_EQ(NurDateiname("/home/x/c.jpg"), "c.jpg");
  EXPECT_EQ(NurDateiname("d.jpg"), "d.jpg");
  EXPECT_EQ(NurDateiname("C:e.jpg"), "e.jpg");
  EXPECT_EQ(NurDateiname("ordner\\"), "");
}

}  // namespace KALVATRON_DATEI
