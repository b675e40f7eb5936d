// The car-system file, tile names and the tile sheet's addressing, without a window.

#include "gleisbild/CarSystemBild.h"
#include "gleisbild/CarSystemDatei.h"
#include "gleisbild/CarSystemTestHilfe.h"

#include "plattform/TextDatei.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Six tiles for the round trip and the fault tests: two with a stop or halt flag, one straight
// tile with neither, one far cell (10, 20), and two whose number argument is left out.
QList<TCarSystemEintrag> Beispiel() {
  return {Kachel("CarSystemElement_002_0001_0001", 1, 1, 2, 1, 12, true),
          Kachel("CarSystemElement_007_0002_0001", 2, 1, 7, 4, 13, false, true),
          Kachel("CarSystemElement_007_0003_0001", 3, 1, 7, 7, 14),
          Kachel("CarSystemElement_009_0010_0020", 10, 20, 9, 10, 250),
          Kachel("CarSystemElement_001_0004_0005", 4, 5, 1, 1),
          Kachel("CarSystemElement_040_0005_0005", 5, 5, 40, 7)};
}
} // namespace

TEST(CarSystemDatei, SchreibtDasFormatByteGenau) {
  const QList<TCarSystemEintrag> l{Kachel("CarSystemElement_002_0001_0001", 1, 1, 2, 1, 12, true),
                                   Kachel("CarSystemElement_007_0003_0002", 3, 2, 7, 4, 5)};
  // The expected bytes give the scale: column 1 writes Left 0021 and column 3 writes 0063; row 1
  // writes Top 0031 and row 2 writes 0052. Every line ends in CR LF, including the last.
  const QByteArray Erwartet =
      "****************** Carsystem  ********************\r\n"
      "Anzahl elemente : 002\r\n"
      "Reserve\r\n"
      "CarSystemElement_002_0001_0001\r\nLeft 0021\r\nTop  0031\r\n2\r\n1\r\n12\r\nStopStelle\r\n"
      "CarSystemElement_007_0003_0002\r\nLeft 0063\r\nTop  0052\r\n7\r\n4\r\n5\r\n5\r\n";
  QTemporaryDir d;
  const QString p = d.path() + "/T.Car";
  ASSERT_TRUE(TCarSystemDatei::Schreiben(p, l));
  QByteArray b;
  ASSERT_TRUE(DateiLesen(p, b));
  EXPECT_EQ(b, Erwartet);
}

TEST(CarSystemDatei, RundreiseGibtDieselbenKacheln) {
  QTemporaryDir d;
  const QString p = d.path() + "/T.Car";
  ASSERT_TRUE(TCarSystemDatei::Schreiben(p, Beispiel()));
  TCarSystemDatei r;
  ASSERT_TRUE(r.Lesen(p)) << r.Fehler.toStdString();
  EXPECT_EQ(r.Elemente, Beispiel());
  EXPECT_TRUE(r.Fehler.isEmpty());
  // A straight tile without a flag wrote its number twice; reading that sets no flag.
  EXPECT_FALSE(r.Elemente[2].Stopstelle);
  EXPECT_FALSE(r.Elemente[2].Haltestelle);
}

TEST(CarSystemDatei, LeereDateiUndLfZeilen) {
  TCarSystemDatei r;
  // Lines ending in LF alone are accepted as well as CR LF. The count 000 gives an empty list and
  // still succeeds.
  EXPECT_TRUE(r.LesenAusBytes("****************** Carsystem  ********************\n"
                              "Anzahl elemente : 000\nReserve\n"));
  EXPECT_TRUE(r.Elemente.isEmpty());
  // The first header line is not checked here ("x" passes). A last line of 0 that matches the
  // number 0 sets no flag.
  EXPECT_TRUE(r.LesenAusBytes("x\nAnzahl elemente : 001\nReserve\nA_1\nLeft 0021\nTop  0031\n2\n1\n0\n0\n"));
  ASSERT_EQ(r.Elemente.size(), 1);
  EXPECT_EQ(r.Elemente[0].Name, "A_1");
  EXPECT_EQ(r.Elemente[0].Top, 31);
}

TEST(CarSystemDatei, MehrAls999KachelnGehenNichtVerloren) {
  QList<TCarSystemEintrag> l;
  // The names "K0".."K999" are not car-system names; the cells repeat every 200 tiles. Only the
  // count matters here.
  for (int i = 0; i < 1000; ++i) l << Kachel("K" + QString::number(i), 1 + i % 10, 1 + (i / 10) % 20, 2, 1);
  const QStringList z = TCarSystemDatei::Zeilen(l);
  // Three digits is a minimum width, so 1000 is written in full and not cut to 000.
  EXPECT_EQ(z[1], "Anzahl elemente : 1000");
  TCarSystemDatei r;
  // The lines are encoded as Windows-1252 bytes, as on disk.
  ASSERT_TRUE(r.LesenAusBytes(Win1252Kodieren(z.join("\r\n") + "\r\n")));
  EXPECT_EQ(r.Elemente.size(), 1000);
}

// Each fault ends the reading; the tiles before it stay and the message names the field.
TEST(CarSystemDatei, FehlerhafteZeileBeendetDasLesen) {
  struct TFall {
    const char *Zeile; // replaces line Nr of tile 3 (1..7)
    int Nr;
    const char *Feld;
  };
  const TFall Faelle[] = {
      {"Left 00x1", 2, "Left"},        {"Top  ", 3, "Top"},          {"zwei", 4, "CarElementTyp"},
      {"", 5, "CarDrehung"},           {"12a", 6, "CarMagnetArtNr"}, {"3Name", 1, "Name"},
      {"Name mit Blank", 1, "Name"},   {"", 1, "Name"},              {"Ümlaut", 1, "Name"},
  };
  for (const TFall &f : Faelle) {
    QStringList z = TCarSystemDatei::Zeilen(Beispiel().mid(0, 5));
    // Index 3 + 2 * 7 + Nr - 1 skips the three header lines and the two whole tiles of seven lines
    // each. For example, Nr 2 gives index 18, the Left line of tile 3.
    z[3 + 2 * 7 + f.Nr - 1] = QString::fromUtf8(f.Zeile);
    TCarSystemDatei r;
    // Join adds no final CR LF. The fault in tile 3 stops the reading before the missing line
    // ending would matter.
    EXPECT_FALSE(r.LesenAusBytes(Win1252Kodieren(z.join("\r\n")))) << f.Zeile;
    EXPECT_EQ(r.Elemente, Beispiel().mid(0, 2)) << f.Zeile;
    EXPECT_TRUE(r.Fehler.contains(f.Feld)) << r.Fehler.toStdString();
    // The message gives the tile's position padded to three digits.
    EXPECT_TRUE(r.Fehler.contains("003")) << r.Fehler.toStdString();
  }
}

TEST(CarSystemDatei, AbgeschnitteneDateiUndKaputterKopf) {
  QStringList z = TCarSystemDatei::Zeilen(Beispiel());
  TCarSystemDatei r;
  // This keeps the header, four whole tiles and two lines of the fifth, so the four complete tiles
  // survive the failed read.
  EXPECT_FALSE(r.LesenAusBytes(Win1252Kodieren(z.mid(0, 3 + 7 * 4 + 2).join("\r\n"))));
  EXPECT_EQ(r.Elemente.size(), 4);
  // A count that is not a number fails before any tile is read.
  EXPECT_FALSE(r.LesenAusBytes("kopf\r\nAnzahl elemente : x1\r\nReserve\r\n"));
  EXPECT_TRUE(r.Elemente.isEmpty());
  EXPECT_TRUE(r.Fehler.contains("Anzahl elemente"));
  // Empty input fails.
  EXPECT_FALSE(r.LesenAusBytes(QByteArray()));
  QTemporaryDir d;
  // A file that does not exist fails.
  EXPECT_FALSE(r.Lesen(d.path() + "/fehlt.Car"));
}

TEST(CarSystemName, EindeutigeNamenLaufenNameName1Name12) {
  QSet<QString> Vergeben;
  auto Belegt = [&](const QString &n) { return Vergeben.contains(n); };
  QStringList Folge;
  for (int i = 0; i < 4; ++i) {
    // Vergeben grows after each call. The four results show that each clash appends the next
    // counter digit to the name tried before: 1, then 12, then 123.
    const QString n = EindeutigerCarName("CarSystemElement_002_0001_0001", Belegt);
    Vergeben.insert(n);
    Folge << n;
  }
  EXPECT_EQ(Folge, (QStringList{"CarSystemElement_002_0001_0001", "CarSystemElement_002_0001_00011",
                                "CarSystemElement_002_0001_000112", "CarSystemElement_002_0001_0001123"}));
}

TEST(CarSystemName, GueltigeKomponentenNamen) {
  // The cases show what is accepted: a first character that is a letter or underscore, then ASCII
  // letters, digits and underscores.
  for (const char *n : {"A", "_", "CarSystemElement_002_0001_0001", "a1_b2"})
    EXPECT_TRUE(IstGueltigerCarName(QString::fromUtf8(n))) << n;
  // A digit first, a blank, a hyphen, a dot, a non-ASCII letter and the empty name are all
  // rejected.
  for (const char *n : {"", "1A", "A B", "A-B", "Ä", "A.B", " A"})
    EXPECT_FALSE(IstGueltigerCarName(QString::fromUtf8(n))) << n;
}

TEST(CarSystemBild, ZustandszeileNachTypFlagsUndStellung) {
  struct TFall { int Typ, Nr; bool Stop, Halt; int Stellung; bool Palette; int r; };
  // Row offset 0, 21 or 42. A stop flag gives 21 in position 0 and 42 in position 1; a halt flag
  // swaps these. Types 4, 9, 12 and 15 follow the position without a flag. Number 0, type 1, a
  // flagless type 2, or Palette set gives 0.
  const TFall Faelle[] = {
      {2, 5, true, false, 0, false, 21},  {2, 5, true, false, 1, false, 42},
      {7, 5, false, true, 0, false, 42},  {7, 5, false, true, 1, false, 21},
      {2, 5, false, false, 1, false, 0},  {4, 5, false, false, 0, false, 21},
      {9, 5, false, false, 1, false, 42}, {12, 5, false, false, 1, false, 42},
      {15, 5, false, false, 0, false, 21}, {15, 0, false, false, 1, false, 0},
      {1, 5, false, false, 1, false, 0},  {4, 5, false, false, 1, true, 0},
  };
  for (const TFall &f : Faelle)
    EXPECT_EQ(CarBildZustandZeile(f.Typ, f.Nr, f.Stop, f.Halt, f.Stellung, f.Palette), f.r)
        << f.Typ << "/" << f.Stellung;
}

TEST(CarSystemBild, JederTypHatInJederDrehungEinBild) {
  const QImage b = CarBildZeichnen();
  ASSERT_GE(b.width(), 882);
  ASSERT_EQ(b.height(), 280);
  // This cell is 20 × 20 at x 862, so it ends at x 882, the width the sheet must at least have.
  EXPECT_EQ(CarBildZelle(42, 10, 42), QRect(862, 232, 20, 20));
  QList<int> Typen;
  // The checked types are 1..17 and 35..42, each in the four rotations 1, 4, 7 and 10.
  for (int t = 1; t <= 17; ++t) Typen << t;
  for (int t = 35; t <= 42; ++t) Typen << t;
  for (int t : Typen)
    for (int d : {1, 4, 7, 10}) {
      const QImage z = b.copy(CarBildZelle(t, d, 0));
      int Dunkel = 0;
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) Dunkel += qGray(z.pixel(x, y)) < 160;
      EXPECT_GT(Dunkel, 20) << "Typ " << t << " Drehung " << d;
      // A quarter turn changes the picture, except for the symmetric crossing.
      if (d == 4 && t != 15) {
        EXPECT_NE(z, b.copy(CarBildZelle(t, 1, 0))) << t << "/" << d;
      }
      // The mark rows differ from the plain row.
      EXPECT_NE(b.copy(CarBildZelle(t, d, 21)), z);
      EXPECT_NE(b.copy(CarBildZelle(t, d, 42)), b.copy(CarBildZelle(t, d, 21)));
    }
}

}  // namespace KALVATRON_DATEI
