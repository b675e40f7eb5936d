// The two dials painted: a 60 x 60 dial rendered to an image shows black hand ends where the
// geometry puts them, the twelve marks with light top-left and dark bottom-right edges, and the
// face colour everywhere else; the seconds hand only on the clock window's dial with
// UhrSekundenzeiger set.

#include "QtDrucken.h"
#include "ablauf/UhrElement.h"
#include "ablauf/UhrForm.h"
#include "core/Einstellungen.h"

#include <QImage>
#include <QPalette>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

// Readable failures: colours by name (points come from QtDrucken.h). Beside QColor, where gtest
// looks for it.
static void PrintTo(const QColor &c, std::ostream *os) { *os << c.name().toStdString(); }

namespace KALVATRON_DATEI {

namespace {

const QColor Flaeche(0xc0, 0xc0, 0xc0);
const QColor Hell(0xff, 0xff, 0xf0);
const QColor Dunkel(0x60, 0x60, 0x80);

// The dial's colours, set so that face, highlight, shadow and the black hands all differ.
void FarbenSetzen(QWidget &W) {
  QPalette p = W.palette();
  p.setColor(QPalette::Button, Flaeche);
  p.setColor(QPalette::Light, Hell);
  p.setColor(QPalette::Dark, Dunkel);
  W.setPalette(p);
}

QImage Bild(QWidget &W) { return W.grab().toImage().convertToFormat(QImage::Format_RGB32); }

QColor Farbe(const QImage &B, QPoint P) { return QColor(B.pixel(P)); }

// Distance of P from the segment A-B.
double Abstand(QPointF P, QPointF A, QPointF B) {
  const QPointF d = B - A;
  const double l2 = QPointF::dotProduct(d, d);
  const double t = l2 > 0 ? qBound(0.0, QPointF::dotProduct(P - A, d) / l2, 1.0) : 0.0;
  const QPointF n = A + t * d - P;
  return std::sqrt(QPointF::dotProduct(n, n));
}

struct DialTest : ::testing::Test {
  QWidget Eltern;
  void SetUp() override {
    UhrSekundenzeiger = false;
    Eltern.resize(200, 200);
  }
  void TearDown() override { UhrSekundenzeiger = false; }
};

TEST_F(DialTest, HaendeMarkenUndFlaecheImBild) {
  TClockElement uhr(&Eltern);
  uhr.setGeometry(20, 5, 60, 60);
  FarbenSetzen(uhr);
  UhrZeit = QTime(13, 5, 45, 7);
  const QImage b = Bild(uhr);
  ASSERT_EQ(b.size(), QSize(60, 60));
  EXPECT_EQ(uhr.Mitte, QPoint(30, 30));
  EXPECT_EQ(uhr.Radius, 22);
  EXPECT_EQ(uhr.MarkenGroesse, 6);

  // The hands: centre, minute end at 5 minutes, hour end just past 1.
  const QPoint mitte(30, 30), minute(40, 12), stunde(37, 19);
  for (QPoint p : {mitte, minute, stunde}) EXPECT_EQ(Farbe(b, p), QColor(Qt::black)) << p.x() << "," << p.y();
  // No seconds hand: where it would end (45 s: nine o'clock) is face.
  EXPECT_EQ(Farbe(b, QPoint(8, 30)), Flaeche);

  // The marks: highlight on the top and left edges, shadow on the bottom and right edges (they
  // own the top-right and bottom-left corners), face inside.
  const QList<QRect> marken = MarkenRechtecke(MasseBerechnen({60, 60}));
  ASSERT_EQ(marken.size(), 12);
  for (const QRect &r : marken) {
    SCOPED_TRACE(testing::Message() << r.x() << "," << r.y() << " " << r.width());
    for (int x = r.left(); x <= r.right(); ++x)
      for (int y = r.top(); y <= r.bottom(); ++y) {
        QColor soll = Flaeche;
        if (x == r.right() || y == r.bottom()) soll = Dunkel;
        else if (x == r.left() || y == r.top()) soll = Hell;
        EXPECT_EQ(Farbe(b, QPoint(x, y)), soll) << x << "," << y;
      }
  }

  // Everywhere else, away from the hands, the face.
  int flaeche = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      const QPoint p(x, y);
      bool markiert = false;
      for (const QRect &r : marken) markiert = markiert || r.contains(p);
      if (markiert || Abstand(p, mitte, minute) < 3.0 || Abstand(p, mitte, stunde) < 5.0) continue;
      EXPECT_EQ(Farbe(b, p), Flaeche) << x << "," << y;
      ++flaeche;
    }
  EXPECT_GT(flaeche, 3000);
}

// The seconds hand is drawn by the clock window's dial alone, and only while UhrSekundenzeiger is
// set; the hands of both dials follow their own time source.
TEST_F(DialTest, SekundenzeigerNurAufDerUhrDesUhrfenstersUndNurMitDemSchalter) {
  TClockElement uhr(&Eltern);
  uhr.setGeometry(20, 5, 60, 60);
  TUhrElement fahrplan(&Eltern);
  fahrplan.setGeometry(100, 5, 60, 60);
  FarbenSetzen(uhr);
  FarbenSetzen(fahrplan);
  UhrZeit = QTime(13, 5, 45, 7);
  fahrplan.Zeit = QTime(13, 5, 45, 7);
  const QPoint sekunde(8, 30), halbwegs(19, 30);

  struct Fall {
    bool Schalter;
    QWidget *Dial;
    bool Sekunden;
  };
  const Fall Faelle[] = {{false, &uhr, false}, {true, &uhr, true}, {false, &fahrplan, false}, {true, &fahrplan, false}};
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(testing::Message() << f.Dial->metaObject()->className() << " " << f.Schalter);
    UhrSekundenzeiger = f.Schalter;
    const QImage b = Bild(*f.Dial);
    const QColor soll = f.Sekunden ? QColor(Qt::black) : Flaeche;
    EXPECT_EQ(Farbe(b, sekunde), soll);
    EXPECT_EQ(Farbe(b, halbwegs), soll);
    EXPECT_EQ(Farbe(b, QPoint(40, 12)), QColor(Qt::black));
  }

  // A new timetable dial shows 01:01:45.007; the clock window's dial its UhrZeit.
  TUhrElement neu(&Eltern);
  neu.setGeometry(0, 100, 80, 80);
  EXPECT_EQ(neu.Zeit, QTime(1, 1, 45, 7));
  FarbenSetzen(neu);
  UhrSekundenzeiger = false;
  const QImage n = Bild(neu);
  // 80 x 80 at 1:01: minute end (43, 10), hour end (49, 24).
  EXPECT_EQ(Farbe(n, QPoint(43, 10)), QColor(Qt::black));
  EXPECT_EQ(Farbe(n, QPoint(49, 24)), QColor(Qt::black));
  EXPECT_EQ(Farbe(n, QPoint(55, 14)), Flaeche); // where 13:05 would put the minute hand
  UhrZeit = QTime(6, 30, 0);
  const QImage u = Bild(uhr);
  EXPECT_EQ(Farbe(u, QPoint(30, 50)), QColor(Qt::black));
  EXPECT_EQ(Farbe(u, QPoint(27, 42)), QColor(Qt::black));
  EXPECT_EQ(Farbe(u, QPoint(40, 12)), Flaeche);
}

} // namespace

}  // namespace KALVATRON_DATEI
