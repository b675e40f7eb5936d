#include "gleisbild/CarSystemBild.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

int CarBildZustandZeile(int Typ, int MagnetArtNr, bool Stopstelle, bool Haltestelle, int Stellung,
                        bool PaletteElement) {
  if (PaletteElement || MagnetArtNr == 0) return 0;
  if (Typ == 2 || Typ == 7) {
    if (Stopstelle) return Stellung == 1 ? 42 : 21;
    if (Haltestelle) return Stellung == 1 ? 21 : 42;
    return 0;
  }
  if (Typ == 4 || Typ == 9 || Typ == 12 || Typ == 15) return Stellung == 1 ? 42 : 21;
  return 0;
}

bool CarBildTypGezeichnet(int Typ) { return (Typ >= 1 && Typ <= 17) || (Typ >= 35 && Typ <= 42); }

namespace {
const QColor Asphalt(88, 88, 92);
const QColor Markierung(250, 250, 250);
const QColor Hintergrund(255, 255, 255);
const QColor Gruen(0, 170, 0);
const QColor Rot(220, 0, 0);

constexpr double Breit = 14; // two-lane road
constexpr double Schmal = 8; // one-lane road

// Lines in cell coordinates (0..20) of the unturned picture (rotation code 1).
QPainterPath Gerade() {
  QPainterPath p;
  p.moveTo(0, 10);
  p.lineTo(20, 10);
  return p;
}
QPainterPath Senkrecht() {
  QPainterPath p;
  p.moveTo(10, 0);
  p.lineTo(10, 20);
  return p;
}
// A quarter circle of radius Radius around a corner of the cell.
QPainterPath Bogen(QPointF Ecke, double Radius) {
  QPainterPath p;
  const QRectF r(Ecke.x() - Radius, Ecke.y() - Radius, 2 * Radius, 2 * Radius);
  // The quarter that lies inside the cell.
  double Start = 0;
  if (Ecke == QPointF(20, 20)) Start = 90;       // top to left of the corner
  else if (Ecke == QPointF(0, 20)) Start = 0;    // right to top
  else if (Ecke == QPointF(0, 0)) Start = 270;   // bottom to right
  else Start = 180;                              // (20, 0): left to bottom
  p.arcMoveTo(r, Start);
  p.arcTo(r, Start, 90);
  return p;
}

void Strasse(QPainter &p, const QPainterPath &Weg, double Breite, bool Mittellinie) {
  QPen s(Asphalt, Breite, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  p.strokePath(Weg, s);
  if (Mittellinie) {
    QPen m(Markierung, 1, Qt::CustomDashLine, Qt::FlatCap);
    m.setDashPattern({3, 3});
    p.strokePath(Weg, m);
  }
}

void Ende(QPainter &p, bool Zweispurig) {
  QPainterPath w;
  w.moveTo(0, 10);
  w.lineTo(12, 10);
  Strasse(p, w, Zweispurig ? Breit : Schmal, Zweispurig);
  p.setPen(QPen(Markierung, 2));
  const double h = Zweispurig ? 6 : 3.5;
  p.drawLine(QPointF(11, 10 - h), QPointF(11, 10 + h));
  p.setPen(QPen(Rot, 2));
  p.drawLine(QPointF(14, 10 - h - 1), QPointF(14, 10 + h + 1));
}

void Parkplatz(QPainter &p) {
  QPainterPath w;
  w.moveTo(0, 10);
  w.lineTo(8, 10);
  Strasse(p, w, Schmal, false);
  p.fillRect(QRectF(7, 3, 12, 14), Asphalt);
  p.setPen(QPen(Markierung, 1));
  p.drawRect(QRectF(7.5, 3.5, 11, 13));
  QFont f;
  f.setPixelSize(10);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRectF(7, 3, 12, 14), Qt::AlignCenter, "P");
}

// The unturned picture of a type.
void Zeichnen(QPainter &p, int Typ) {
  const QPointF Ecken[4] = {{20, 20}, {0, 20}, {20, 0}, {0, 0}};
  switch (Typ) {
  case 1: Strasse(p, Bogen({20, 20}, 10), Breit, true); break;
  case 2: Strasse(p, Gerade(), Breit, true); break;
  case 3: case 4: case 5: case 6:
    Strasse(p, Gerade(), Schmal, false);
    Strasse(p, Bogen(Ecken[Typ - 3], 10), Schmal, false);
    break;
  case 7: Strasse(p, Gerade(), Schmal, false); break;
  case 8: case 9: case 10: case 11:
    Strasse(p, Gerade(), Breit, true);
    Strasse(p, Bogen(Ecken[Typ - 8], 10), Schmal, false);
    break;
  case 12: {
    Strasse(p, Gerade(), Breit, true);
    QPainterPath s;
    s.moveTo(10, 10);
    s.lineTo(10, 20);
    Strasse(p, s, Breit, false);
    break;
  }
  case 13: Strasse(p, Bogen({20, 20}, 10), Schmal, false); break;
  case 14: Strasse(p, Bogen({20, 20}, 14), 6, false); break;
  case 15:
    Strasse(p, Gerade(), Breit, false);
    Strasse(p, Senkrecht(), Breit, false);
    p.setPen(QPen(Markierung, 1));
    p.drawRect(QRectF(3.5, 3.5, 13, 13));
    break;
  case 16: Ende(p, true); break;
  case 17: Parkplatz(p); break;
  default:
    if (Typ >= 35 && Typ <= 42) {
      // One-lane branches leaving the middle of the tile towards a corner.
      Strasse(p, Gerade(), Typ <= 38 ? Schmal : Breit, Typ > 38);
      const QPointF Ziel = Ecken[(Typ - 35) % 4];
      QPainterPath d;
      d.moveTo(10, 10);
      d.lineTo(Ziel);
      Strasse(p, d, 6, false);
    }
    break;
  }
}

void Marke(QPainter &p, int Typ, const QColor &Farbe) {
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Farbe);
  if (Typ == 4 || Typ == 9 || Typ == 12 || Typ == 15) {
    QPolygonF Pfeil;
    Pfeil << QPointF(5, 6) << QPointF(15, 10) << QPointF(5, 14);
    p.drawPolygon(Pfeil);
  } else {
    p.drawEllipse(QPointF(10, 10), 3.5, 3.5);
  }
}
} // namespace

QImage CarBildZeichnen() {
  QImage Bild(CarBildBreite, CarBildHoehe, QImage::Format_ARGB32_Premultiplied);
  Bild.fill(Qt::white);
  QPainter p(&Bild);
  p.setRenderHint(QPainter::Antialiasing, true);
  for (int Typ = 1; Typ <= 42; ++Typ) {
    if (!CarBildTypGezeichnet(Typ)) continue;
    for (int Viertel = 0; Viertel < 4; ++Viertel) {
      const int Drehung = 1 + 3 * Viertel;
      for (int r = 0; r <= 42; r += 21) {
        const QRect z = CarBildZelle(Typ, Drehung, r);
        p.save();
        p.setClipRect(z);
        p.fillRect(z, Hintergrund);
        p.translate(z.left() + 10, z.top() + 10);
        p.rotate(90.0 * Viertel);
        p.translate(-10, -10);
        Zeichnen(p, Typ);
        if (r == 21) Marke(p, Typ, Gruen);
        if (r == 42) Marke(p, Typ, Rot);
        p.restore();
      }
    }
  }
  // The strip below the twelve rows numbers the columns.
  p.setRenderHint(QPainter::Antialiasing, false);
  QFont f;
  f.setPixelSize(9);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawLine(0, 253, CarBildBreite - 1, 253);
  for (int Typ = 1; Typ <= 42; ++Typ) {
    if (!CarBildTypGezeichnet(Typ)) continue;
    p.drawText(QRect(Typ * 21 - 21, 256, 22, 20), Qt::AlignHCenter | Qt::AlignTop, QString::number(Typ));
  }
  p.end();
  return Bild;
}

namespace {
QIcon Glyphe(int Nr) {
  QPixmap b(16, 16);
  b.fill(Qt::transparent);
  QPainter p(&b);
  p.setRenderHint(QPainter::Antialiasing, true);
  switch (Nr) {
  case 0: { // editor: a pencil over a road
    p.fillRect(QRectF(0, 11, 16, 4), Asphalt);
    QPolygonF s;
    s << QPointF(3, 10) << QPointF(12, 1) << QPointF(15, 4) << QPointF(6, 13) << QPointF(2, 14);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(240, 200, 40));
    p.drawPolygon(s);
    break;
  }
  case 2:
  case 3: { // palette: four tiles, with a plus (2) or without (3)
    p.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1 + 7 * i, 1 + 7 * j, 6, 6));
        p.fillRect(QRectF(1.5 + 7 * i, 3 + 7 * j, 5, 3), Asphalt);
      }
    if (Nr == 2) {
      p.setPen(QPen(Gruen, 2));
      p.drawLine(QPointF(12, 8), QPointF(12, 15));
      p.drawLine(QPointF(8.5, 11.5), QPointF(15.5, 11.5));
    }
    break;
  }
  case 4: { // help
    p.setPen(QPen(QColor(0, 0, 160), 1));
    p.setBrush(QColor(230, 235, 255));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont f;
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, "?");
    break;
  }
  case 5: { // exit: a door with an arrow
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(160, 110, 60));
    p.drawRect(QRectF(2.5, 1.5, 7, 13));
    p.setPen(QPen(Rot, 2));
    p.drawLine(QPointF(8, 8), QPointF(15, 8));
    p.drawLine(QPointF(12, 5), QPointF(15, 8));
    p.drawLine(QPointF(12, 11), QPointF(15, 8));
    break;
  }
  default: break;
  }
  p.end();
  return QIcon(b);
}
} // namespace

QList<QIcon> CarSystemGlyphenZeichnen() {
  QList<QIcon> l;
  for (int i = 0; i < 6; ++i) l << Glyphe(i);
  return l;
}
