// The function-icon list cut from the sheet: every picture from its set's rows and cell, icon 50
// included, with the grey outline; and the program's own sheet has a picture in every cell.

#include "core/Einstellungen.h"
#include "core/FunktionsIcons.h"

#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// The colour that codes cell n (0 blank, 1..50) of row Zeile (0 off, 1 on) of set Satz.
QRgb Kodiert(int Satz, int Zeile, int n) { return qRgb(n * 5, 40 + Satz * 80 + Zeile * 40, 200); }

// A sheet whose cells carry their code and whose gaps between cells and rows are black, so a cut
// one pixel off shows.
QImage KodiertesSheet() {
  QImage s(FunktionsIconZelle * FunktionsIconAnzahl + 20, 2 * FunktionsIconSatzHoehe + 41, QImage::Format_RGB32);
  s.fill(Qt::black);
  QPainter p(&s);
  for (int satz = 0; satz < 3; ++satz)
    for (int zeile = 0; zeile < 2; ++zeile)
      for (int n = 0; n <= FunktionsIconAnzahl; ++n)
        p.fillRect(FunktionsIconZelle * n, FunktionsIconSatzHoehe * satz + 21 * zeile, 20, 20, QColor(Kodiert(satz, zeile, n)));
  return s;
}

const QRgb Grau = qRgb(128, 128, 128);

TEST(FunktionsIcons, JedesBildAusSeinerZeileUndZelleMitGrauemUmriss) {
  FunktionsIconBitmap = KodiertesSheet();
  for (int satz = 0; satz < 3; ++satz) {
    FunktionsIconSatz = satz;
    UpDateLokFunktionenIamegeList();
    ASSERT_EQ(LokFunktionenIamegeList.Anzahl(), 101) << "set " << satz;
    const QImage leer = LokFunktionenIamegeList.Bild(0).toImage();
    ASSERT_EQ(leer.size(), QSize(20, 20));
    // The blank picture: the whole cell, no outline.
    for (const QPoint &p : {QPoint(0, 0), QPoint(2, 10), QPoint(19, 19)})
      EXPECT_EQ(leer.pixel(p), Kodiert(satz, 0, 0)) << "set " << satz;
    for (int n = 1; n <= FunktionsIconAnzahl; ++n)
      for (int zeile = 0; zeile < 2; ++zeile) {
        const int index = 2 * n - 1 + zeile;
        const QImage b = LokFunktionenIamegeList.Bild(index).toImage();
        ASSERT_EQ(b.size(), QSize(20, 20)) << index;
        const QRgb soll = Kodiert(satz, zeile, n);
        // The corners and the centre come from the cell (the black gaps would show a shifted cut).
        for (const QPoint &p : {QPoint(0, 0), QPoint(19, 0), QPoint(0, 19), QPoint(19, 19), QPoint(10, 10)})
          EXPECT_EQ(b.pixel(p), soll) << "set " << satz << " picture " << index << " at " << p.x() << "," << p.y();
        // The outline through (2,2), (2,18), (18,18), (18,2).
        for (const QPoint &p : {QPoint(2, 2), QPoint(2, 10), QPoint(2, 18), QPoint(10, 18), QPoint(18, 18),
                                QPoint(18, 10), QPoint(18, 2), QPoint(10, 2)})
          EXPECT_EQ(b.pixel(p), Grau) << "set " << satz << " picture " << index << " at " << p.x() << "," << p.y();
        EXPECT_EQ(b.pixel(1, 10), soll) << index;
        EXPECT_EQ(b.pixel(3, 10), soll) << index;
      }
    EXPECT_TRUE(LokFunktionenIamegeList.Bild(101).isNull());
  }
}

TEST(FunktionsIcons, SatzAusserhalbNimmtSatzNull) {
  FunktionsIconBitmap = KodiertesSheet();
  FunktionsIconSatz = 7;
  UpDateLokFunktionenIamegeList();
  ASSERT_EQ(LokFunktionenIamegeList.Anzahl(), 101);
  EXPECT_EQ(LokFunktionenIamegeList.Bild(100).toImage().pixel(10, 10), Kodiert(0, 1, 50));
}

TEST(FunktionsIcons, DasEigeneSheetHatInJederZelleEinBild) {
  const QImage s = FunktionsIconSheetZeichnen();
  ASSERT_EQ(s.size(), QSize(1070, 167));
  for (int satz = 0; satz < 3; ++satz)
    for (int zeile = 0; zeile < 2; ++zeile) {
      const int y = FunktionsIconSatzHoehe * satz + 21 * zeile;
      for (int n = 1; n <= FunktionsIconAnzahl; ++n) {
        // An icon's picture: more than its background (frame and letters).
        const QImage z = s.copy(FunktionsIconZelle * n, y, 20, 20);
        QSet<QRgb> farben;
        for (int py = 0; py < 20; ++py)
          for (int px = 0; px < 20; ++px) farben.insert(z.pixel(px, py));
        EXPECT_GE(farben.size(), 3) << "set " << satz << " row " << zeile << " icon " << n;
      }
    }
  // The three sets and their two rows look different.
  QSet<QRgb> gruende;
  for (int satz = 0; satz < 3; ++satz)
    for (int zeile = 0; zeile < 2; ++zeile) gruende.insert(s.pixel(FunktionsIconZelle + 3, FunktionsIconSatzHoehe * satz + 21 * zeile + 3));
  EXPECT_EQ(gruende.size(), 6);
  EXPECT_EQ(FunktionsIconName(1), "Dampf");
  EXPECT_EQ(FunktionsIconName(50), "Glocke");
  EXPECT_TRUE(FunktionsIconName(51).isEmpty());
}

} // namespace

}  // namespace KALVATRON_DATEI
