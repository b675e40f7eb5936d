// The trains file as lines: writer, reader, default file, clamping and the error line.

#include "fahrzeuge/ZugDateiFormat.h"

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Builds a command from the fields the command line carries; stop and route numbers are left at
// the struct's defaults.
TFahrstrassenBefehl Befehl(qint32 Art, qint32 Auswahl, qint32 Speed, qint32 Warte, qint32 Kontakt,
                           qint32 Adresse, const QString &Text) {
  TFahrstrassenBefehl b;
  b.ZugOderMag = Art;
  b.BefehlAuswahl = Auswahl;
  b.Speed = Speed;
  b.WarteZeit = Warte;
  b.KontaktNr = Kontakt;
  b.Addresse = Adresse;
  b.BefehlText = Text;
  return b;
}

// Two trains cover both visibility states, a negative Top, a label with a non-ASCII letter and
// empty command lists. The second stop has no trains, so counts of 0, 1 and 2 all appear in the
// file.
TZugDateiInhalt Beispiel() {
  TZugDateiInhalt i;
  TZugDateiZug a;
  a.ZugName = "BR 01";
  a.ZugNr = 3;
  a.Left = 250;
  a.Top = -20;
  a.Richtung = 1;
  a.Sichtbar = true;
  a.ZugAbfahrtDatenstart = 80;
  a.Abfahrt << Befehl(1, 4, 3, 0, 999, 2, "Licht");
  a.Abfahrt << Befehl(1, 1, 40, 1500, 12, 2, QString::fromUtf8("Fahrt Über"));
  a.Ankunft << Befehl(1, 1, 0, 0, 999, 2, "Ziel");
  TZugDateiZug b;
  b.ZugName = "Köf";
  b.ZugNr = 12;
  b.Left = 1200;
  b.Top = 40;
  b.Richtung = 0;
  b.Sichtbar = false;
  b.ZugAbfahrtDatenstart = 14;
  i.Zuge << a << b;
  i.LeisteLeft = 8;
  i.LeisteTop = 880;
  i.LeisteSichtbar = false;
  i.Haltestellen << TZugDateiHaltestelle{"Haltestelle1", {{3, "BR 01"}, {78, "Köf"}}};
  i.Haltestellen << TZugDateiHaltestelle{"Haltestelle2", {}};
  return i;
}

// The expected file for Beispiel, line by line. Each command line starts with 23 digits: stop 3,
// route 3, kind 2, choice 1, speed 3, wait 5, contact 3 and address 3, then the label. For
// example, Befehl(1, 1, 40, 1500, 12, 2) gives 000 000 01 1 040 01500 012 002.
const QStringList BeispielZeilen{
    "****************** Zugdaten  ********************",
    "Anzahl Zuge : 002",
    "++++++++++++++ BR 01++++++++++++++ ",
    "003",
    "250",
    "100",
    "1Sichtbar",
    "080 ZugAbfahrtDatenstart",
    "002 ZugAbfahrtDatenBefehlListe.Count",
    "00000001400300000999002Licht",
    "00000001104001500012002Fahrt Über",
    "001 ZugAnkunftDatenBefehlListe.Count",
    "00000001100000000999002Ziel",
    "++++++++++++++ Köf++++++++++++++ ",
    "012",
    "1200",
    "040",
    "0Nicht Sichtbar",
    "014 ZugAbfahrtDatenstart",
    "000 ZugAbfahrtDatenBefehlListe.Count",
    "000 ZugAnkunftDatenBefehlListe.Count",
    "***************** ZugBtnPanel *********************",
    "ZugBtnPanel Left : 008",
    "ZugBtnPanel Top  : 880",
    "LokLeisteNichtSichtbar",
    "***************** Haltestellen *********************",
    "002 Haltestellen",
    "Haltestelle1",
    "002 Zuge",
    "003 BR 01",
    "078 Köf",
    "Haltestelle2",
    "000 Zuge",
};

// Compares two commands field by field, including stop and route. Used to check what the reader
// returns against Beispiel.
bool Gleich(const TFahrstrassenBefehl &a, const TFahrstrassenBefehl &b) {
  return a.HaltestelleNr == b.HaltestelleNr && a.FahrstrasseNr == b.FahrstrasseNr &&
         a.ZugOderMag == b.ZugOderMag && a.BefehlAuswahl == b.BefehlAuswahl && a.Speed == b.Speed &&
         a.WarteZeit == b.WarteZeit && a.KontaktNr == b.KontaktNr && a.Addresse == b.Addresse &&
         a.BefehlText == b.BefehlText;
}

} // namespace

// Writes Beispiel and compares it with the golden lines, then reads them back and writes the
// result again. Here the writer logs no note, even though it writes the Top of -20 as 100.
TEST(ZugDatei, GoldeneZeilenHinUndZurueck) {
  QStringList hinweise;
  EXPECT_EQ(ZugDateiZeilen(Beispiel(), &hinweise), BeispielZeilen);
  EXPECT_TRUE(hinweise.isEmpty());

  TZugDateiInhalt g;
  QString fehler;
  // If reading fails, the reader's message is printed with the assertion.
  ASSERT_TRUE(ZugDateiLesen(BeispielZeilen, g, &fehler)) << fehler.toStdString();
  const TZugDateiInhalt e = Beispiel();
  ASSERT_EQ(g.Zuge.size(), 2);
  EXPECT_EQ(g.Zuge[0].ZugNr, 3);
  EXPECT_EQ(g.Zuge[0].Left, 250);
  EXPECT_EQ(g.Zuge[0].Top, 100); // negative Top comes back as 100
  EXPECT_TRUE(g.Zuge[0].Sichtbar);
  EXPECT_EQ(g.Zuge[0].ZugAbfahrtDatenstart, 80);
  ASSERT_EQ(g.Zuge[0].Abfahrt.size(), 2);
  for (int k = 0; k < 2; ++k) EXPECT_TRUE(Gleich(g.Zuge[0].Abfahrt[k], e.Zuge[0].Abfahrt[k])) << k;
  ASSERT_EQ(g.Zuge[0].Ankunft.size(), 1);
  EXPECT_TRUE(Gleich(g.Zuge[0].Ankunft[0], e.Zuge[0].Ankunft[0]));
  EXPECT_EQ(g.Zuge[1].Left, 1200);
  EXPECT_EQ(g.Zuge[1].Richtung, 0);
  EXPECT_FALSE(g.Zuge[1].Sichtbar);
  // LeisteGelesen tells that the reader got through the panel section; the error cases check it
  // too.
  EXPECT_TRUE(g.LeisteGelesen);
  EXPECT_FALSE(g.LeisteSichtbar);
  ASSERT_EQ(g.Haltestellen.size(), 2);
  EXPECT_EQ(g.Haltestellen[0].Name, "Haltestelle1");
  ASSERT_EQ(g.Haltestellen[0].Zuge.size(), 2);
  EXPECT_EQ(g.Haltestellen[0].Zuge[1].Adresse, 78);
  EXPECT_EQ(g.Haltestellen[0].Zuge[1].ZugName, "Köf");
  // Written again, the file is the same.
  EXPECT_EQ(ZugDateiZeilen(g), BeispielZeilen);
}

// The default file has no trains, the panel at 8/880 and shown, and no stops. A
// default-constructed content writes exactly these lines, so its panel fields start at 8, 880 and
// visible.
TEST(ZugDatei, Vorgabedatei) {
  const QStringList v = ZugDateiVorgabe();
  EXPECT_EQ(v, (QStringList{"****************** Zugdaten  ********************", "Anzahl Zuge : 000",
                            "***************** ZugBtnPanel *********************",
                            "ZugBtnPanel Left : 008", "ZugBtnPanel Top  : 880", "LokLeisteSichtbar",
                            "***************** Haltestellen *********************", "000 Haltestellen"}));
  TZugDateiInhalt i;
  ASSERT_TRUE(ZugDateiLesen(v, i));
  EXPECT_TRUE(i.Zuge.isEmpty());
  EXPECT_TRUE(i.LeisteSichtbar);
  EXPECT_TRUE(i.Haltestellen.isEmpty());
  EXPECT_EQ(ZugDateiZeilen(TZugDateiInhalt()), v);
}

TEST(ZugDatei, BefehlsZeile) {
  // The 23 fixed characters, then the label; the reader sets stop and route to 0.
  TFahrstrassenBefehl b = Befehl(1, 4, 3, 0, 999, 2, "Abfahrt");
  b.HaltestelleNr = 0;
  b.FahrstrasseNr = 0;
  EXPECT_EQ(ZugBefehlZeile(b), "00000001400300000999002Abfahrt");
  // Stop and route take the first six characters, three each: 17 and 4 give 017004.
  b.HaltestelleNr = 17;
  b.FahrstrasseNr = 4;
  EXPECT_EQ(ZugBefehlZeile(b).left(6), "017004");

  struct Fall {
    const char *Name;
    TFahrstrassenBefehl Befehl;
    QString Zeile;
    QString Hinweis; // part of the log line, empty: none
  };
  // Each value out of range is clamped to its width and logged once. A wait of 123456 becomes
  // 99999, a speed or contact of 1000 becomes 999, a wait of -5 becomes 00000, a choice of 12
  // becomes the single digit 9 and an address of 1500 becomes 999. The last case also has an empty
  // label.
  const Fall faelle[] = {
      {"WarteZeit zu lang", Befehl(1, 1, 40, 123456, 5, 1, "x"), "00000001104099999005001x", "WarteZeit 123456"},
      {"Speed zu groß", Befehl(1, 1, 1000, 0, 5, 1, "x"), "00000001199900000005001x", "Speed 1000"},
      {"Kontakt zu groß", Befehl(1, 1, 1, 0, 1000, 1, "x"), "00000001100100000999001x", "KontaktNr 1000"},
      {"negative Wartezeit", Befehl(1, 1, 1, -5, 5, 1, "x"), "00000001100100000005001x", "WarteZeit -5"},
      {"Auswahl zweistellig", Befehl(1, 12, 1, 0, 5, 1, "x"), "00000001900100000005001x", "BefehlAuswahl 12"},
      {"Addresse zu groß", Befehl(1, 1, 1, 0, 5, 1500, ""), "00000001100100000005999", "Addresse 1500"},
  };
  for (const Fall &f : faelle) {
    QStringList h;
    const QString z = ZugBefehlZeile(f.Befehl, &h);
    EXPECT_EQ(z, f.Zeile) << f.Name;
    // The fixed part stays 23 characters long, even when the label is empty.
    EXPECT_EQ(z.left(23).size(), 23) << f.Name;
    ASSERT_EQ(h.size(), 1) << f.Name;
    EXPECT_TRUE(h[0].contains(f.Hinweis)) << f.Name << " " << h[0].toStdString();
  }
}

// An allowed train's address wider than three digits is written as 999. The one note names the
// train and contains "Verbindung".
TEST(ZugDatei, ZuBreiteAdresseEinesErlaubtenZuges) {
  TZugDateiInhalt i;
  i.Haltestellen << TZugDateiHaltestelle{"H", {{1234, "Gross"}, {7, "Klein"}}};
  QStringList h;
  const QStringList z = ZugDateiZeilen(i, &h);
  // The last three lines are the stop's train count and its two trains, in the order they were
  // added.
  EXPECT_EQ(z.mid(z.size() - 3), (QStringList{"002 Zuge", "999 Gross", "007 Klein"}));
  ASSERT_EQ(h.size(), 1);
  EXPECT_TRUE(h[0].contains("Gross"));
  EXPECT_TRUE(h[0].contains("Verbindung"));
}

TEST(ZugDatei, ZahlFehlerNenntDieZeile) {
  struct Fall {
    const char *Name;
    int Zeile;        // 1-based line made bad
    QString Text;
    int ZugeGelesen;
    bool LeisteGelesen;
  };
  const Fall faelle[] = {
      {"Anzahl", 2, "Anzahl Zuge : x02", 0, false},
      {"Left des zweiten Zuges", 16, "12O0", 1, false},
      {"Befehl", 11, "0000000110400150001200xFahrt", 0, false},
      {"Richtung", 7, "xSichtbar", 0, false},
      {"Haltestellen-Anzahl", 27, "0y2 Haltestellen", 2, true},
      {"erlaubter Zug", 31, "07x Köf", 2, true},
  };
  for (const Fall &f : faelle) {
    QStringList z = BeispielZeilen;
    // The cases count lines from 1, the list index from 0.
    z[f.Zeile - 1] = f.Text;
    TZugDateiInhalt i;
    QString fehler;
    EXPECT_FALSE(ZugDateiLesen(z, i, &fehler)) << f.Name;
    // The message names the bad line, counted from 1, as "Zeile N:".
    EXPECT_TRUE(fehler.contains(QString("Zeile %1:").arg(f.Zeile))) << f.Name << " " << fehler.toStdString();
    EXPECT_EQ(i.Zuge.size(), f.ZugeGelesen) << f.Name;
    EXPECT_EQ(i.LeisteGelesen, f.LeisteGelesen) << f.Name;
  }
  // A file cut short: the missing lines read as empty and the first number needed fails.
  TZugDateiInhalt i;
  QString fehler;
  EXPECT_FALSE(ZugDateiLesen(BeispielZeilen.mid(0, 10), i, &fehler));
  EXPECT_TRUE(fehler.contains("Zeile 11:")) << fehler.toStdString();
}

// A hundred trains need all three digits of the count field.
TEST(ZugDatei, HundertZuege) {
  TZugDateiInhalt i;
  for (int n = 1; n <= 100; ++n) {
    TZugDateiZug t;
    t.ZugName = QString("Zug %1").arg(n);
    t.ZugNr = n;
    i.Zuge << t;
  }
  const QStringList z = ZugDateiZeilen(i);
  EXPECT_EQ(z[1], "Anzahl Zuge : 100");
  TZugDateiInhalt g;
  ASSERT_TRUE(ZugDateiLesen(z, g));
  ASSERT_EQ(g.Zuge.size(), 100);
  // The last train read carries number 100, so the three-digit count was read in full.
  EXPECT_EQ(g.Zuge[99].ZugNr, 100);
}

}  // namespace KALVATRON_DATEI
