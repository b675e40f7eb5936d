// The picture lists: a picture registered to be drawn on demand is drawn once, at its first use,
// and it and its symbols show what the same picture added ready-drawn shows; a replaced picture
// leaves the symbols made before it as they were.

#include "core/BildListen.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// A 24 x 24 picture (the list scales it to its size) with a diagonal and a frame, so a scaled
// or shifted copy differs in pixels.
QPixmap Muster(const QColor &Farbe) {
  QPixmap b(24, 24);
  b.fill(Qt::transparent);
  QPainter p(&b);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Farbe, 2));
  p.drawLine(2, 20, 20, 3);
  p.drawRect(1, 1, 21, 21);
  return b;
}

QImage AlsBild(const QPixmap &p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); }

TEST(BildListen, BeiBedarfGezeichnetWieFertigHinzugefuegt) {
  TKalvatronBildListe Fertig(20, 20), Spaeter(20, 20);
  Fertig.Hinzufuegen(Muster(Qt::red));
  int Gezeichnet = 0;
  Spaeter.HinzufuegenBeiBedarf([&Gezeichnet] {
    ++Gezeichnet;
    return Muster(Qt::red);
  });
  ASSERT_EQ(Spaeter.Anzahl(), 1);

  // Making the symbol draws nothing; asking it for a pixmap or painting it does, once.
  const QIcon Symbol = Spaeter.Symbol(0);
  const QIcon Kopie = Symbol;
  EXPECT_FALSE(Symbol.isNull());
  EXPECT_EQ(Gezeichnet, 0);

  const QIcon Vorbild = Fertig.Symbol(0);
  struct TFall {
    QSize Groesse;
    QIcon::Mode Modus;
  };
  for (const TFall &f : {TFall{{20, 20}, QIcon::Normal}, TFall{{16, 16}, QIcon::Normal}, TFall{{40, 40}, QIcon::Normal},
                         TFall{{20, 20}, QIcon::Disabled}, TFall{{20, 20}, QIcon::Active}}) {
    EXPECT_EQ(Symbol.actualSize(f.Groesse, f.Modus), Vorbild.actualSize(f.Groesse, f.Modus)) << f.Groesse.width();
    EXPECT_EQ(AlsBild(Symbol.pixmap(f.Groesse, f.Modus)), AlsBild(Vorbild.pixmap(f.Groesse, f.Modus)))
        << f.Groesse.width() << " mode " << f.Modus;
  }
  EXPECT_EQ(Symbol.availableSizes(), Vorbild.availableSizes());

  QImage Gemalt(30, 30, QImage::Format_ARGB32), Soll(30, 30, QImage::Format_ARGB32);
  Gemalt.fill(Qt::white);
  Soll.fill(Qt::white);
  {
    QPainter p(&Gemalt);
    Kopie.paint(&p, QRect(5, 5, 20, 20));
    QPainter q(&Soll);
    Vorbild.paint(&q, QRect(5, 5, 20, 20));
  }
  EXPECT_EQ(Gemalt, Soll);

  EXPECT_EQ(AlsBild(Spaeter.Bild(0)), AlsBild(Fertig.Bild(0)));
  EXPECT_EQ(Spaeter.Bild(0).size(), QSize(20, 20));
  EXPECT_EQ(Gezeichnet, 1) << "the list and all its symbols share one drawing";

  // Once drawn, a new symbol is the plain one of the picture.
  EXPECT_EQ(AlsBild(Spaeter.Symbol(0).pixmap(20, 20)), AlsBild(Fertig.Bild(0)));
  EXPECT_EQ(Gezeichnet, 1);
  EXPECT_TRUE(Spaeter.Symbol(1).isNull());
  EXPECT_TRUE(Spaeter.Bild(-1).isNull());
}

TEST(BildListen, ErsetzenLaesstAlteSymbole) {
  TKalvatronBildListe Liste(20, 20);
  Liste.HinzufuegenBeiBedarf([] { return Muster(Qt::blue); });
  const QIcon Alt = Liste.Symbol(0);
  Liste.Ersetzen(0, Muster(Qt::green));

  TKalvatronBildListe Vergleich(20, 20);
  Vergleich.Hinzufuegen(Muster(Qt::blue));
  Vergleich.Hinzufuegen(Muster(Qt::green));
  EXPECT_EQ(AlsBild(Alt.pixmap(20, 20)), AlsBild(Vergleich.Bild(0))) << "the symbol made before keeps its picture";
  EXPECT_EQ(AlsBild(Liste.Bild(0)), AlsBild(Vergleich.Bild(1)));
  EXPECT_EQ(AlsBild(Liste.Symbol(0).pixmap(20, 20)), AlsBild(Vergleich.Bild(1)));

  // Emptying the list or setting its size drops the pictures not drawn yet as well.
  Liste.HinzufuegenBeiBedarf([] { return Muster(Qt::red); });
  Liste.GroesseSetzen(16, 16);
  EXPECT_EQ(Liste.Anzahl(), 0);
  EXPECT_TRUE(Liste.Bild(1).isNull());
}

} // namespace

}  // namespace KALVATRON_DATEI
