// The main window's pictures: the tool-bar glyphs (SpeedBtnPanelImageList), the switch pictures
// (TastenImageList) and the glyphs of the loco panels and the loco bar (ZugImageList), registered
// at start-up and each drawn at its first use; the built-in loco picture and the element-icon strip.

#include "rahmen/KalvatronForm.h"

#include "gleisbild/GleisBildSymbole.h"

#include <QPainter>
#include <QPainterPath>
#include <iterator>

namespace {
const QColor Dunkel(0x30, 0x30, 0x38);
const QColor Blau(0x20, 0x50, 0xA0);
const QColor Rot(0xD0, 0x20, 0x20);
const QColor Gruen(0x20, 0xA0, 0x40);
const QColor Gelb(0xF0, 0xC0, 0x20);
const QColor Grau(0x90, 0x90, 0x98);

struct TMaler {
  QPixmap Bild;
  QPainter P;
  explicit TMaler(int w = 24, int h = 24) : Bild(w, h) {
    Bild.fill(Qt::transparent);
    P.begin(&Bild);
    P.setRenderHint(QPainter::Antialiasing);
  }
  QPixmap Fertig() {
    P.end();
    return Bild;
  }
  void Stift(const QColor &c, qreal b = 2) { P.setPen(QPen(c, b, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)); }
  void Pinsel(const QColor &c) { P.setBrush(c); }
  void OhnePinsel() { P.setBrush(Qt::NoBrush); }
  void Text(const QRect &r, const QString &t, const QColor &c, int Groesse, bool Fett = true) {
    QFont f("DejaVu Sans");
    f.setPixelSize(Groesse);
    f.setBold(Fett);
    P.setFont(f);
    P.setPen(c);
    P.drawText(r, Qt::AlignCenter, t);
  }
};

// A small loco seen from the side.
void Lok(QPainter &p, const QRectF &r, const QColor &Farbe) {
  const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
  p.setPen(QPen(Dunkel, 1));
  p.setBrush(Farbe);
  p.drawRect(QRectF(x + w * 0.05, y + h * 0.35, w * 0.9, h * 0.4));   // body
  p.drawRect(QRectF(x + w * 0.6, y + h * 0.1, w * 0.3, h * 0.3));     // cab
  p.drawRect(QRectF(x + w * 0.15, y + h * 0.15, w * 0.1, h * 0.2));   // chimney
  p.setBrush(Dunkel);
  for (qreal k : {0.22, 0.5, 0.78}) p.drawEllipse(QPointF(x + w * k, y + h * 0.82), h * 0.13, h * 0.13);
}

QPixmap KnopfBild(int Nr) {
  TMaler m;
  QPainter &p = m.P;
  switch (Nr) {
  case 0: case 1: case 2: case 3: {
    // Contact numbers (0 show, 1 hide) and accessory numbers (2 show, 3 hide) on a track cell.
    m.Stift(Grau, 3);
    p.drawLine(2, 16, 22, 16);
    m.Text(QRect(0, 0, 24, 14), Nr < 2 ? "12" : "M5", Nr < 2 ? Rot : Blau, 11);
    if (Nr == 1 || Nr == 3) {
      m.Stift(Dunkel, 2);
      p.drawLine(3, 21, 21, 3);
    }
    break;
  }
  case 4: // vehicle database: a stack of records
    m.Stift(Dunkel, 1);
    m.Pinsel(QColor(0xE8, 0xD8, 0xA0));
    for (int i = 0; i < 3; ++i) p.drawEllipse(QRectF(4, 14 - 5 * i, 16, 6));
    Lok(p, QRectF(6, 2, 12, 8), Blau);
    break;
  case 5: // loco bar
    m.Stift(Dunkel, 1);
    m.OhnePinsel();
    p.drawRect(1, 5, 22, 14);
    Lok(p, QRectF(3, 7, 9, 10), Rot);
    Lok(p, QRectF(12, 7, 9, 10), Gruen);
    break;
  case 6: // plan editor: pencil over a track
    m.Stift(Grau, 3);
    p.drawLine(2, 20, 22, 20);
    p.drawLine(8, 20, 16, 12);
    m.Stift(Dunkel, 1);
    m.Pinsel(Gelb);
    {
      QPolygonF s;
      s << QPointF(6, 16) << QPointF(17, 3) << QPointF(21, 7) << QPointF(10, 19) << QPointF(5, 20);
      p.drawPolygon(s);
    }
    break;
  case 7: // stops and routes: a platform sign
    m.Stift(Dunkel, 2);
    p.drawLine(12, 10, 12, 22);
    m.Pinsel(Blau);
    m.Stift(Dunkel, 1);
    p.drawRoundedRect(3, 2, 18, 10, 2, 2);
    m.Text(QRect(3, 2, 18, 10), "H", Qt::white, 9);
    break;
  case 8: // sequence control: a small flow chart
    m.Stift(Dunkel, 1);
    m.Pinsel(Gruen);
    p.drawRect(3, 2, 8, 6);
    m.Pinsel(Gelb);
    p.drawRect(13, 9, 8, 6);
    m.Pinsel(Rot);
    p.drawRect(3, 16, 8, 6);
    m.Stift(Dunkel, 1.5);
    p.drawLine(7, 8, 7, 16);
    p.drawLine(11, 5, 17, 9);
    break;
  case 9: // timetable: a clock
    m.Stift(Dunkel, 1.5);
    m.Pinsel(Qt::white);
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    p.drawLine(12, 12, 12, 6);
    p.drawLine(12, 12, 16, 14);
    break;
  case 10: { // car system: a small car
    m.Stift(Dunkel, 1);
    m.Pinsel(Rot);
    QPainterPath k;
    k.moveTo(2, 17);
    k.lineTo(2, 12);
    k.lineTo(7, 12);
    k.lineTo(10, 7);
    k.lineTo(17, 7);
    k.lineTo(20, 12);
    k.lineTo(22, 12);
    k.lineTo(22, 17);
    k.closeSubpath();
    p.drawPath(k);
    m.Pinsel(Dunkel);
    p.drawEllipse(QPointF(7, 18), 2.5, 2.5);
    p.drawEllipse(QPointF(17, 18), 2.5, 2.5);
    break;
  }
  case 11: // icons of the function keys: a light bulb
    m.Stift(Dunkel, 1);
    m.Pinsel(Gelb);
    p.drawEllipse(QRectF(6, 2, 12, 12));
    m.Pinsel(Grau);
    p.drawRect(9, 14, 6, 5);
    p.drawLine(10, 21, 14, 21);
    break;
  case 12: // feedback contacts: a row of occupied and free lamps
    m.Stift(Dunkel, 1);
    for (int i = 0; i < 4; ++i) {
      m.Pinsel(i % 2 ? Gruen : Rot);
      p.drawEllipse(QRectF(1 + 5.5 * i, 9, 5, 5));
    }
    m.Stift(Grau, 2);
    p.drawLine(1, 19, 23, 19);
    break;
  case 113: // delete: a waste bin
    m.Stift(Dunkel, 1);
    m.Pinsel(Grau);
    p.drawRect(6, 6, 12, 16);
    p.drawRect(4, 3, 16, 3);
    p.drawRect(10, 1, 4, 2);
    m.Stift(Dunkel, 1);
    for (int x : {9, 12, 15}) p.drawLine(x, 9, x, 19);
    break;
  case 13: // clear all routes: a marked track crossed out
    m.Stift(Gelb, 4);
    p.drawLine(2, 12, 22, 12);
    m.Stift(Rot, 2.5);
    p.drawLine(5, 5, 19, 19);
    p.drawLine(19, 5, 5, 19);
    break;
  case 14: case 23: // save everything / save the plan: a disk
    m.Stift(Dunkel, 1);
    m.Pinsel(Nr == 14 ? Blau : Gruen);
    p.drawRect(3, 3, 18, 18);
    m.Pinsel(Qt::white);
    p.drawRect(7, 3, 10, 7);
    m.Pinsel(Dunkel);
    p.drawRect(6, 14, 12, 7);
    break;
  case 15: // help
    m.Stift(Blau, 1);
    m.Pinsel(Blau);
    p.drawEllipse(QRectF(2, 2, 20, 20));
    m.Text(QRect(2, 2, 20, 20), "?", Qt::white, 15);
    break;
  case 16: { // settings: a gear
    m.Stift(Dunkel, 1);
    m.Pinsel(Grau);
    QPainterPath z;
    for (int i = 0; i < 8; ++i) {
      p.save();
      p.translate(12, 12);
      p.rotate(45 * i);
      p.drawRect(QRectF(-2, -11, 4, 5));
      p.restore();
    }
    p.drawEllipse(QPointF(12, 12), 7, 7);
    m.Pinsel(Qt::white);
    p.drawEllipse(QPointF(12, 12), 3, 3);
    break;
  }
  case 17: // interface: a plug
    m.Stift(Dunkel, 1);
    m.Pinsel(Grau);
    p.drawRoundedRect(6, 8, 12, 9, 2, 2);
    m.Stift(Dunkel, 2);
    p.drawLine(9, 3, 9, 8);
    p.drawLine(15, 3, 15, 8);
    p.drawLine(12, 17, 12, 22);
    break;
  case 18: // log book
    m.Stift(Dunkel, 1);
    m.Pinsel(QColor(0x80, 0x30, 0x20));
    p.drawRect(5, 2, 14, 20);
    m.Stift(Qt::white, 1);
    for (int y = 7; y <= 16; y += 3) p.drawLine(8, y, 16, y);
    break;
  case 19: // debug: a bug
    m.Stift(Dunkel, 1.5);
    for (int y : {8, 12, 16}) {
      p.drawLine(5, y, 19, y);
    }
    m.Pinsel(Rot);
    p.drawEllipse(QRectF(8, 5, 8, 14));
    m.Pinsel(Dunkel);
    p.drawEllipse(QRectF(9.5, 2, 5, 4));
    break;
  case 20: // train tracking: a loco and an arrow
    Lok(p, QRectF(2, 3, 14, 11), Blau);
    m.Stift(Gruen, 2.5);
    p.drawLine(4, 19, 20, 19);
    p.drawLine(16, 15, 20, 19);
    p.drawLine(16, 23, 20, 19);
    break;
  case 21: // diagnosis: a magnifier
    m.Stift(Dunkel, 2);
    m.Pinsel(QColor(0xC8, 0xE8, 0xFF));
    p.drawEllipse(QRectF(3, 3, 12, 12));
    m.Stift(Dunkel, 3);
    p.drawLine(14, 14, 21, 21);
    break;
  case 22: // end: the power symbol
    m.Stift(Rot, 2.5);
    p.drawArc(QRectF(4, 5, 16, 16), 120 * 16, 300 * 16);
    p.drawLine(12, 2, 12, 12);
    break;
  case 24: case 25: // automatic on (24, shown while running) and off (25)
    m.Stift(Dunkel, 1);
    m.Pinsel(Nr == 24 ? Gruen : Rot);
    p.drawEllipse(QRectF(2, 2, 20, 20));
    m.Text(QRect(2, 2, 20, 20), "A", Qt::white, 13);
    break;
  case 26: // element palette
    m.Stift(Dunkel, 1);
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        m.Pinsel(QColor(0xF0, 0xF0, 0xF0));
        p.drawRect(2 + 11 * i, 2 + 11 * j, 9, 9);
      }
    m.Stift(Dunkel, 2);
    p.drawLine(3, 6, 10, 6);
    p.drawLine(14, 10, 21, 3);
    p.drawLine(3, 17, 10, 17);
    p.drawLine(17, 14, 17, 21);
    break;
  case 27: // move
    m.Stift(Blau, 2);
    p.drawLine(12, 2, 12, 22);
    p.drawLine(2, 12, 22, 12);
    for (auto [x, y, dx, dy] : {std::tuple{12, 2, 1, 1}, {12, 22, 1, -1}, {2, 12, 1, 1}, {22, 12, -1, 1}}) {
      if (x == 12) {
        p.drawLine(x, y, x - 3, y + 3 * dy);
        p.drawLine(x, y, x + 3, y + 3 * dy);
      } else {
        p.drawLine(x, y, x + 3 * dx, y - 3);
        p.drawLine(x, y, x + 3 * dx, y + 3);
      }
    }
    break;
  case 28: case 29: { // up and down
    m.Stift(Dunkel, 1);
    m.Pinsel(Dunkel);
    QPolygonF d;
    if (Nr == 28) d << QPointF(3, 18) << QPointF(21, 18) << QPointF(12, 5);
    else d << QPointF(3, 6) << QPointF(21, 6) << QPointF(12, 19);
    p.drawPolygon(d);
    break;
  }
  case 30: // information
    m.Stift(Blau, 1);
    m.Pinsel(QColor(0xE8, 0xF0, 0xFF));
    p.drawEllipse(QRectF(2, 2, 20, 20));
    m.Text(QRect(2, 2, 20, 20), "i", Blau, 15);
    break;
  default:
    break;
  }
  return m.Fertig();
}

// A small signal: green or red lamp, grey without an accessory.
QPixmap SignalBild(const QColor &Lampe) {
  TMaler m;
  QPainter &p = m.P;
  m.Stift(Dunkel, 1);
  m.Pinsel(Dunkel);
  p.drawRect(11, 14, 2, 9);
  p.drawRoundedRect(7, 1, 10, 15, 3, 3);
  m.Pinsel(Lampe);
  p.drawEllipse(QPointF(12, 8.5), 3.5, 3.5);
  return m.Fertig();
}

// A loco with an arrow (Richtung -1 left, 1 right, 0 none) or a mark.
QPixmap ZugMitZeichen(int Richtung, const QColor &Farbe, const QString &Zeichen = QString(),
                      const QColor &ZeichenFarbe = Rot) {
  TMaler m;
  QPainter &p = m.P;
  Lok(p, QRectF(2, 2, 20, 13), Farbe);
  if (Richtung != 0) {
    m.Stift(Gruen, 2.5);
    p.drawLine(4, 20, 20, 20);
    const int x = Richtung > 0 ? 20 : 4;
    p.drawLine(x, 20, x - 4 * Richtung, 16);
    p.drawLine(x, 20, x - 4 * Richtung, 24);
  }
  if (!Zeichen.isEmpty()) m.Text(QRect(10, 10, 14, 14), Zeichen, ZeichenFarbe, 12);
  return m.Fertig();
}

// A platform picture for the kinds of stops: station, through track, hidden station.
QPixmap HaltestellenArtBild(int Art) {
  TMaler m;
  QPainter &p = m.P;
  m.Stift(Dunkel, 1);
  m.Pinsel(Art == 2 ? Grau : (Art == 1 ? Gruen : Blau));
  p.drawRoundedRect(2, 3, 20, 12, 2, 2);
  m.Text(QRect(2, 3, 20, 12), Art == 2 ? "S" : (Art == 1 ? "D" : "B"), Qt::white, 10);
  m.Stift(Grau, 3);
  p.drawLine(2, 20, 22, 20);
  return m.Fertig();
}

// Picture i of the tool-bar image list.
QPixmap ListenBild(int i) {
  if (i >= 14 && i <= 21) return SignalTastenBild(i); // the block display's signal buttons
  switch (i) {
  case 0: case 1: case 2: case 3: return KnopfBild(i);
  case 4: return KnopfBild(13 + 100);               // delete
  case 5: return KnopfBild(29);                     // down
  case 6: return KnopfBild(28);                     // up
  case 10: return SignalBild(Gruen);                // signal pictures of the stop strips
  case 12: return SignalBild(Rot);
  case 22: return ZugMitZeichen(-1, Gruen);         // a train arrived on the left / right side
  case 23: return ZugMitZeichen(1, Gruen);
  case 24: case 25: return KnopfBild(i);
  case 32: return KnopfBild(12);                    // the contact picture
  case 33: return ZugMitZeichen(0, Blau);           // train
  case 34: return ZugMitZeichen(0, Blau, "\u21C4", Blau); // turn / replace the train
  case 35: return ZugMitZeichen(0, Blau, "X");      // delete the train
  case 36: return ZugMitZeichen(1, Blau);           // drive
  case 37: return ZugMitZeichen(-1, Blau);          // change the direction
  case 38: return KnopfBild(6);                     // edit a route
  case 39: return ZugMitZeichen(1, Gelb);           // drive the reserved route
  case 40: return KnopfBild(13);                    // release or delete a route
  case 43: return ZugMitZeichen(0, Blau, "\u270E", Dunkel); // edit the train
  case 46: return SignalBild(Grau);                 // a signal without an accessory number
  case 47: return HaltestellenArtBild(0);           // Bahnhof
  case 48: return HaltestellenArtBild(1);           // Durchfahrtsgleis
  case 49: return HaltestellenArtBild(2);           // Schattenbahnhof
  default: break;
  }
  // The frame's own buttons.
  static const int Motive[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 26, 27, 30};
  if (i >= 50 && i < 50 + int(std::size(Motive))) return KnopfBild(Motive[i - 50]);
  return TMaler().Fertig(); // unused numbers: an empty picture
}

// Pictures of the push-buttons and switches: pairs (off, on) of four kinds.
QPixmap TastenBild(int Nr) {
  TMaler m(20, 20);
  QPainter &p = m.P;
  const bool an = Nr % 2 == 1;
  m.Stift(Dunkel, 1);
  switch (Nr / 2) {
  case 0: // lamp
    m.Pinsel(an ? Gelb : Grau);
    p.drawEllipse(QRectF(4, 2, 12, 12));
    m.Pinsel(Dunkel);
    p.drawRect(7, 14, 6, 4);
    break;
  case 1: // point lever
    m.Pinsel(Grau);
    p.drawRect(3, 14, 14, 4);
    m.Stift(an ? Gruen : Rot, 2.5);
    p.drawLine(10, 15, an ? 16 : 4, 3);
    break;
  case 2: // key
    m.Pinsel(an ? Gruen : QColor(0xD8, 0xD8, 0xD8));
    p.drawRoundedRect(2, 4, 16, 12, 3, 3);
    m.Text(QRect(2, 4, 16, 12), an ? "I" : "0", Dunkel, 9);
    break;
  case 3: // signal lamp
    m.Pinsel(Dunkel);
    p.drawRoundedRect(5, 1, 10, 18, 3, 3);
    m.Pinsel(an ? Gruen : QColor(0x40, 0x60, 0x40));
    p.drawEllipse(QPointF(10, 13), 3, 3);
    m.Pinsel(an ? QColor(0x60, 0x30, 0x30) : Rot);
    p.drawEllipse(QPointF(10, 6), 3, 3);
    break;
  default:
    break;
  }
  return m.Fertig();
}

// Glyphs of the loco panels and the loco bar: 0 close, 1 stop, 2 direction for Richtung 0,
// 3 for the other direction, 4 light on, 5 light off, 6 spare, 7 automatic on, 8 automatic off,
// 9 info.
QPixmap ZugBild(int Nr) {
  TMaler m(16, 16);
  QPainter &p = m.P;
  switch (Nr) {
  case 0:
    m.Stift(Dunkel, 2);
    p.drawLine(4, 4, 12, 12);
    p.drawLine(12, 4, 4, 12);
    break;
  case 1:
    m.Stift(Dunkel, 1);
    m.Pinsel(Rot);
    p.drawRect(3, 3, 10, 10);
    break;
  case 2: case 3: {
    m.Stift(Dunkel, 1);
    m.Pinsel(Blau);
    QPolygonF d;
    if (Nr == 2) d << QPointF(3, 3) << QPointF(13, 8) << QPointF(3, 13);
    else d << QPointF(13, 3) << QPointF(3, 8) << QPointF(13, 13);
    p.drawPolygon(d);
    break;
  }
  case 4: case 5:
    m.Stift(Dunkel, 1);
    m.Pinsel(Nr == 4 ? Gelb : QColor(0xC8, 0xC8, 0xC8));
    p.drawEllipse(QRectF(3, 1, 10, 10));
    m.Pinsel(Grau);
    p.drawRect(5, 11, 6, 3);
    break;
  case 7: case 8:
    m.Stift(Dunkel, 1);
    m.Pinsel(Nr == 7 ? Gruen : Grau);
    p.drawEllipse(QRectF(1, 1, 14, 14));
    m.Text(QRect(1, 1, 14, 14), "A", Qt::white, 10);
    break;
  case 9:
    m.Stift(Blau, 1);
    m.Pinsel(QColor(0xE8, 0xF0, 0xFF));
    p.drawEllipse(QRectF(1, 1, 14, 14));
    m.Text(QRect(1, 1, 14, 14), "i", Blau, 11);
    break;
  default:
    break;
  }
  return m.Fertig();
}
} // namespace

void TKalvatronForm::BilderZeichnen() {
  // Each picture is drawn when it is first asked for or its symbol first painted: most of them
  // are seen only when the main window or a panel is shown.
  SpeedBtnPanelImageList.GroesseSetzen(20, 20);
  for (int i = 0; i <= 74; ++i) SpeedBtnPanelImageList.HinzufuegenBeiBedarf([i] { return ListenBild(i); });
  TastenImageList.GroesseSetzen(20, 20);
  for (int i = 0; i < 8; ++i) TastenImageList.HinzufuegenBeiBedarf([i] { return TastenBild(i); });
  // Switch elements draw picture BildNr + 1; the last "on" picture has a follower.
  TastenImageList.HinzufuegenBeiBedarf([] { return TastenBild(7); });
  ZugImageList.GroesseSetzen(16, 16);
  for (int i = 0; i <= 9; ++i) ZugImageList.HinzufuegenBeiBedarf([i] { return ZugBild(i); });

  // The built-in loco picture.
  {
    TMaler m(160, 40);
    m.Bild.fill(Qt::white);
    Lok(m.P, QRectF(20, 2, 120, 36), QColor(0x30, 0x60, 0x30));
    LokBildImage = m.Fertig();
  }
  // The element-icon strip (the track diagram draws the symbols into it when it sets up).
  Icons20Image = QImage(2217, 193, QImage::Format_ARGB32);
  Icons20Image.fill(Qt::white);
}
