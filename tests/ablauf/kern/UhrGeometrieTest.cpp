// The dials' geometry without painting: the measures of a dial by its size, the places of the
// twelve marks, the end points and widths of the hands, and the split of a time.

#include "QtDrucken.h"
#include "ablauf/UhrGeometrie.h"

#include <gtest/gtest.h>
#include <ostream>

namespace KALVATRON_DATEI {

namespace {

TEST(UhrGeometrie, MasseNachGroesse) {
  struct Fall {
    QSize Groesse;
    QPoint Mitte;
    qint32 Marken, Radius;
  };
  const Fall Faelle[] = {
      {{60, 60}, {30, 30}, 6, 22},     // the clock window's dial
      {{80, 80}, {40, 40}, 6, 32},     // the timetable windows' dial
      {{300, 300}, {150, 150}, 18, 130},
      // Below 96 pixels either way the marks stay at 6 (r div 8 would be smaller).
      {{95, 300}, {47, 150}, 6, 39},
      {{300, 95}, {150, 47}, 6, 39},
      {{96, 96}, {48, 48}, 6, 40},
      {{111, 111}, {55, 55}, 6, 47},
      {{112, 112}, {56, 56}, 7, 47},   // the first size whose marks grow
      {{200, 121}, {100, 60}, 7, 51},  // the smaller half decides
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(testing::Message() << f.Groesse.width() << " x " << f.Groesse.height());
    const TUhrMasse m = MasseBerechnen(f.Groesse);
    EXPECT_EQ(m.Mitte, f.Mitte);
    EXPECT_EQ(m.MarkenGroesse, f.Marken);
    EXPECT_EQ(m.Radius, f.Radius);
  }
}

// End points for hour:minute:second on a dial of a size, with the seconds hand. The lengths are
// Radius * 0.6 / 0.95 / 1.0 as real numbers and the coordinates cut towards zero: rounding the
// length first (minute hand at 06:30: y 51) or rounding down (hour hand at 06:30: x 26) would
// each miss a row.
TEST(UhrGeometrie, ZeigerEndenUndBreiten) {
  struct Fall {
    QSize Groesse;
    int H, M, S;
    QPoint Sekunde, Minute, Stunde;
  };
  const Fall Faelle[] = {
      {{60, 60}, 13, 5, 45, {8, 30}, {40, 12}, {37, 19}}, // the hour hand just past 1
      {{60, 60}, 1, 5, 45, {8, 30}, {40, 12}, {37, 19}},  // the same on 12 hours
      {{60, 60}, 6, 30, 0, {30, 8}, {30, 50}, {27, 42}},
      {{60, 60}, 0, 0, 0, {30, 8}, {30, 10}, {30, 17}},
      {{80, 80}, 13, 5, 45, {8, 40}, {55, 14}, {50, 24}},
      {{80, 80}, 6, 30, 0, {40, 8}, {40, 70}, {36, 58}},
      {{80, 80}, 0, 0, 0, {40, 8}, {40, 10}, {40, 21}},
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(testing::Message() << f.Groesse.width() << " " << f.H << ":" << f.M << ":" << f.S);
    const TUhrMasse m = MasseBerechnen(f.Groesse);
    const QList<TZeiger> mit = ZeigerBerechnen(m, f.H, f.M, f.S, true);
    ASSERT_EQ(mit.size(), 3);
    EXPECT_EQ(mit[0].Breite, 1);
    EXPECT_EQ(mit[0].Ende, f.Sekunde);
    EXPECT_EQ(mit[1].Breite, 3);
    EXPECT_EQ(mit[1].Ende, f.Minute);
    EXPECT_EQ(mit[2].Breite, 6);
    EXPECT_EQ(mit[2].Ende, f.Stunde);
    // Without the seconds hand: minutes and hours, the same.
    const QList<TZeiger> ohne = ZeigerBerechnen(m, f.H, f.M, f.S, false);
    ASSERT_EQ(ohne.size(), 2);
    EXPECT_EQ(ohne[0].Ende, f.Minute);
    EXPECT_EQ(ohne[0].Breite, 3);
    EXPECT_EQ(ohne[1].Ende, f.Stunde);
    EXPECT_EQ(ohne[1].Breite, 6);
  }
}

TEST(UhrGeometrie, ZwoelfMarkenRundUmDasZifferblatt) {
  // 60 x 60: centre distance 22 + 3; quarter marks reach 3, the others 2.
  const QList<QRect> m = MarkenRechtecke(MasseBerechnen({60, 60}));
  ASSERT_EQ(m.size(), 12);
  const QPoint mitten[12] = {{30, 5},  {42, 9},  {51, 18}, {55, 30}, {51, 42}, {42, 51},
                             {30, 55}, {18, 51}, {9, 42},  {5, 30},  {9, 18},  {18, 9}};
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i * 5);
    const int h = (i % 3 == 0) ? 3 : 2;
    EXPECT_EQ(m[i], QRect(mitten[i].x() - h, mitten[i].y() - h, 2 * h, 2 * h));
  }
  // 300 x 300: marks of 18 at distance 139; the one at twelve touches row 2.
  const QList<QRect> g = MarkenRechtecke(MasseBerechnen({300, 300}));
  ASSERT_EQ(g.size(), 12);
  EXPECT_EQ(g[0], QRect(141, 2, 18, 18));
  EXPECT_EQ(g[1], QRect(217, 28, 4, 4)); // (150 + 69, 150 - 120) +- 2
}

TEST(UhrGeometrie, ZeitZerlegen) {
  struct Fall {
    QTime Zeit;
    qint32 StundenOffset, MinutenOffset;
    quint16 H, M, S;
  };
  const Fall Faelle[] = {
      {QTime(13, 5, 45, 7), 0, 0, 13, 5, 45},
      {QTime(0, 0, 0), 0, 0, 0, 0, 0},
      {QTime(23, 59, 59, 999), 0, 0, 23, 59, 59},
      {QTime(1, 1, 45, 7), 0, 0, 1, 1, 45},
      // The offsets move hours and minutes; a total below zero wraps to the day before.
      {QTime(10, 15, 30), 2, -30, 11, 45, 30},
      {QTime(0, 30, 10), -1, 0, 23, 30, 10},
      {QTime(0, 10, 0), 0, -20, 23, 50, 0},
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Zeit.toString("hh:mm:ss.zzz").toStdString());
    const TZeitTeile t = ZeitZerlegen(f.Zeit, f.StundenOffset, f.MinutenOffset);
    EXPECT_EQ(t.Stunde, f.H);
    EXPECT_EQ(t.Minute, f.M);
    EXPECT_EQ(t.Sekunde, f.S);
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
