// The drawn symbol sheet: addressing, every symbol distinct in every state row, and track lines
// that leave each cell exactly where the track geometry says.

#include "TestBilder.h"
#include "gleisbild/GleisBildArten.h"
#include "gleisbild/GleisBildSymbole.h"

#include <QDir>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

QImage Zelle(const QImage &Blatt, int n, int Zeile) {
  return Blatt.copy(SymbolSpalteX(n), 1 + 21 * Zeile, 20, 20);
}

bool Dunkel(QRgb c) { return qMax(qRed(c), qMax(qGreen(c), qBlue(c))) < 80; }

// A pixel just inside the cell where direction d leaves it.
QPoint Rand(int d) {
  switch (d) {
  case 1: return {10, 0};
  case 2: return {19, 0};
  case 3: return {19, 10};
  case 4: return {19, 19};
  case 5: return {10, 19};
  case 6: return {0, 19};
  case 7: return {0, 10};
  default: return {0, 0};
  }
}

bool DunkelAmRand(const QImage &z, int d) {
  // the pixel and its neighbour along the edge (lines are 3 pixels wide)
  const QPoint p = Rand(d);
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      const QPoint q = p + QPoint(dx, dy);
      if (q.x() < 0 || q.y() < 0 || q.x() > 19 || q.y() > 19) continue;
      if (dx != 0 && dy != 0) continue;
      if (Dunkel(z.pixel(q))) return true;
    }
  return false;
}

} // namespace

TEST(GleisBildSymbole, BlattHatDieGroesseUndAdressierung) {
  const QImage blatt = GleisBildSymboleZeichnen();
  EXPECT_EQ(blatt.width(), 2217);
  EXPECT_EQ(blatt.height(), 193);
  EXPECT_EQ(SymbolSpalteX(1), 1);
  EXPECT_EQ(SymbolSpalteX(62), 1282);
  // the gaps between cells stay white, the cells are filled
  EXPECT_EQ(blatt.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(blatt.pixel(SymbolSpalteX(21) + 20, 5), qRgb(255, 255, 255));
  EXPECT_NE(blatt.pixel(SymbolSpalteX(21) + 3, 1 + 147 + 3), qRgb(255, 255, 255));

  // a picture of the whole sheet in the build folder, and one enlarged three times
  blatt.save(TestBildPfad("GleisBildSymbole.png"));
  blatt.scaled(blatt.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
      .save(TestBildPfad("GleisBildSymbole_x3.png"));
}

TEST(GleisBildSymbole, JedesSymbolInJederZeileUnterscheidbar) {
  const QImage blatt = GleisBildSymboleZeichnen();
  const QList<int> symbole = GleisBildSymbolNummern();
  ASSERT_EQ(symbole.size(), 14 + 2 + 36 + 26);
  QSet<QByteArray> zeile0;
  for (int n : symbole) {
    QSet<QByteArray> zeilen;
    for (int z = 0; z < 8; ++z) {
      const QImage c = Zelle(blatt, n, z);
      const QByteArray daten(reinterpret_cast<const char *>(c.constBits()), c.sizeInBytes());
      EXPECT_FALSE(zeilen.contains(daten)) << "symbol " << n << " row " << 21 * z;
      zeilen.insert(daten);
      if (z == 0) {
        EXPECT_FALSE(zeile0.contains(daten)) << "symbol " << n << " looks like another one";
        zeile0.insert(daten);
      }
    }
  }
}

TEST(GleisBildSymbole, GleiseVerlassenDieZelleWieDieGeometrie) {
  const QImage blatt = GleisBildSymboleZeichnen();
  for (int n : GleisBildSymbolNummern()) {
    // the sides any way of the piece uses, over both positions
    QSet<int> seiten;
    bool geometrie = false;
    for (int s = 0; s <= 1; ++s)
      for (int d = 1; d <= 8; ++d)
        if (const int L = GleisBildAusfahrt(n, d, s)) {
          seiten << L << RichtungUmkehren(d);
          geometrie = true;
        }
    if (!geometrie) continue; // buffer stops and symbols without a way on
    // row 0 shows position 0 dark, row 21 position 1 (turnouts, double slips)
    const QImage z0 = Zelle(blatt, n, 0), z1 = Zelle(blatt, n, 1);
    for (int d = 1; d <= 8; ++d) {
      const bool dunkel = DunkelAmRand(z0, d) || DunkelAmRand(z1, d);
      EXPECT_EQ(dunkel, seiten.contains(d)) << "symbol " << n << " direction " << d;
    }
  }
}

TEST(GleisBildSymbole, WeicheZeigtIhreStellungUndZustaende) {
  const QImage blatt = GleisBildSymboleZeichnen();
  // turnout 62: points east, straight west, branch north-west
  const QImage gerade = Zelle(blatt, 62, 0), abzweig = Zelle(blatt, 62, 1);
  EXPECT_TRUE(DunkelAmRand(gerade, 7));
  EXPECT_FALSE(DunkelAmRand(gerade, 8));
  EXPECT_TRUE(DunkelAmRand(abzweig, 8));
  EXPECT_FALSE(DunkelAmRand(abzweig, 7));
  // occupied rows are red, route rows yellow on the track
  auto Farbe = [&](int n, int z, QPoint p) { return QColor(Zelle(blatt, n, z).pixel(p)); };
  const QColor besetzt = Farbe(21, 4, {10, 10});
  EXPECT_GT(besetzt.red(), 150);
  EXPECT_LT(besetzt.green(), 60);
  const QColor route = Farbe(21, 2, {10, 10});
  EXPECT_GT(route.red(), 150);
  EXPECT_GT(route.green(), 120);
  EXPECT_LT(route.blue(), 80);
  // signal aspects: red lamp at 0, green at 1
  const QColor rot = Farbe(1, 0, {11, 15}), gruen = Farbe(1, 1, {11, 15});
  EXPECT_GT(rot.red(), 150);
  EXPECT_LT(rot.green(), 60);
  EXPECT_GT(gruen.green(), 120);
  EXPECT_LT(gruen.red(), 60);
}

TEST(GleisBildSymbole, KodiertesBlattUndSignalTasten) {
  const QImage k = GleisBildSymboleKodiert();
  ASSERT_EQ(k.size(), QSize(2217, 193));
  EXPECT_EQ(k.pixel(SymbolSpalteX(62) + 10, 1 + 63 + 10), KodierteFarbe(62, 3));
  EXPECT_EQ(k.pixel(SymbolSpalteX(1) + 19, 1 + 147 + 19), KodierteFarbe(1, 7));
  QSet<QByteArray> bilder;
  for (int nr = 14; nr <= 21; ++nr) {
    const QImage b = SignalTastenBild(nr).toImage();
    ASSERT_EQ(b.size(), QSize(20, 20));
    bilder.insert(QByteArray(reinterpret_cast<const char *>(b.constBits()), b.sizeInBytes()));
  }
  EXPECT_EQ(bilder.size(), 8);
}

}  // namespace KALVATRON_DATEI
