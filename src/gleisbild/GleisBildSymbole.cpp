/*
 * Paints the track-diagram icon strip. GleisBildSymboleZeichnen walks every symbol column and its
 * eight state rows, translates and clips the painter to one 20 x 20 cell, and hands it to Zelle.
 * Zelle decodes the row into a TZustand and dispatches on the symbol number to one drawing
 * routine. The routines share Seite and Einheit for cell sides and unit vectors, Weg for the path
 * between two sides, and Strich for the pen chosen from the state. Track lines come from
 * GleisBildAusfahrt through Verbindungen, and beside the strip sit a colour-coded test strip, a
 * check that replaces a blank strip, and the signal-button pictures.
 */
#include "gleisbild/GleisBildSymbole.h"

#include "core/Daten.h"
#include "gleisbild/GleisBildArten.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

const QColor FarbeHintergrund(230, 230, 220);
// White between the cells, left visible in the 1-pixel gaps of the 21-pixel grid.
const QColor FarbeFugen(255, 255, 255);
const QColor FarbeGleis(40, 40, 40);
const QColor FarbePassiv(150, 150, 150);
const QColor FarbeFahrstrasse(235, 185, 0);
const QColor FarbeBesetzt(210, 0, 0);
const QColor FarbeStrasse(175, 175, 175);
const QColor FarbeRot(220, 0, 0);
const QColor FarbeGruen(0, 170, 0);

// State of one sprite row: bit 0 position, bit 1 in a set route, bit 2 occupied.
struct TZustand {
  int Stellung = 0;
  bool Fahrstrasse = false;
  bool Besetzt = false;
  // Example: row 5 (binary 101) gives Stellung 1, Fahrstrasse false, Besetzt true.
  explicit TZustand(int Zeile)
      : Stellung(Zeile & 1), Fahrstrasse((Zeile & 2) != 0), Besetzt((Zeile & 4) != 0) {}
};

// Where a direction leaves a 20 x 20 cell.
QPointF Seite(int d) {
  // Directions 1..8 run clockwise from north (1) via east (3), south (5) and west (7), with the
  // even ones at the corners; any other value, including 0, yields the centre.
  switch (d) {
  case 1: return {10, 0};
  case 2: return {20, 0};
  case 3: return {20, 10};
  case 4: return {20, 20};
  case 5: return {10, 20};
  case 6: return {0, 20};
  case 7: return {0, 10};
  case 8: return {0, 0};
  default: return {10, 10};
  }
}

QPointF Einheit(int d) {
  // Vector from the centre to side d, normalised; for d = 2 it is (10, -10) / 14.14, about (0.71,
  // -0.71). An unknown direction has length 0 and gets the zero vector instead of a division by
  // zero.
  const QPointF p = Seite(d) - QPointF(10, 10);
  const qreal l = std::hypot(p.x(), p.y());
  return l > 0 ? p / l : QPointF(0, 0);
}

QPainterPath Weg(int a, int b) {
  QPainterPath w(Seite(a));
  // Only the pair where b is RichtungUmkehren(a) becomes a straight line; every other pair curves
  // with the centre as the quadratic's control point, so a branch bends smoothly.
  if (b == RichtungUmkehren(a)) w.lineTo(Seite(b));
  else w.quadTo(QPointF(10, 10), Seite(b));
  return w;
}

void Strich(QPainter &p, const QPainterPath &w, const TZustand &z, bool Aktiv) {
  p.setBrush(Qt::NoBrush);
  // A passive branch is a thin grey line whatever the route and occupied bits say.
  if (!Aktiv) {
    p.setPen(QPen(FarbePassiv, 1.5, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(w);
    return;
  }
  // Occupied inside a set route: a 7-wide yellow stroke first, then a 3-wide red one over it, so a
  // yellow border stays on each side; the other order would hide the red.
  if (z.Fahrstrasse && z.Besetzt) {
    p.setPen(QPen(FarbeFahrstrasse, 7, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(w);
    p.setPen(QPen(FarbeBesetzt, 3, Qt::SolidLine, Qt::FlatCap));
  } else if (z.Besetzt) {
    p.setPen(QPen(FarbeBesetzt, 3.5, Qt::SolidLine, Qt::FlatCap));
  } else if (z.Fahrstrasse) {
    p.setPen(QPen(FarbeFahrstrasse, 4.5, Qt::SolidLine, Qt::FlatCap));
  } else {
    p.setPen(QPen(FarbeGleis, 3, Qt::SolidLine, Qt::FlatCap));
  }
  p.drawPath(w);
}

void Verbindung(QPainter &p, int a, int b, const TZustand &z, bool Aktiv) {
  Strich(p, Weg(a, b), z, Aktiv);
}

// Every way the geometry gives at a position, as pairs of sides (each drawn once).
QList<QPair<int, int>> Verbindungen(int n, int Stellung) {
  // Example: if direction 7 leads out at 3 and direction 3 leads out at 7, both give the pair (3,
  // 7), which contains() keeps once, so that track is not painted twice.
  QList<QPair<int, int>> l;
  for (int d = 1; d <= 8; ++d) {
    const int L = GleisBildAusfahrt(n, d, Stellung);
    if (!L) continue;
    // The entry side is the reverse of travel direction d, and the pair is sorted so both travel
    // directions through the same track compare equal.
    const int von = RichtungUmkehren(d);
    const QPair<int, int> a(qMin(von, L), qMax(von, L));
    if (!l.contains(a)) l << a;
  }
  return l;
}

void GleisNachGeometrie(QPainter &p, int n, const TZustand &z) {
  // Uses position 0 only, so symbols drawn this way show the same lines in every row;
  // StellungsMarke carries the position where needed.
  for (const auto &v : Verbindungen(n, 0)) Verbindung(p, v.first, v.second, z, true);
}

// A small mark for position 1 on symbols whose picture has no position of its own.
void StellungsMarke(QPainter &p, const TZustand &z) {
  if (z.Stellung) p.fillRect(QRectF(1, 1, 3, 3), FarbeGleis);
}

void Signal(QPainter &p, int n, const TZustand &z) {
  GleisNachGeometrie(p, n, z);
  // Blick maps the signal number to the direction it faces; index 0 is a filler so n indexes
  // directly, which holds for the 1..12 that Zelle passes.
  static const int Blick[13] = {0, 3, 1, 7, 5, 3, 1, 7, 5, 2, 4, 6, 8};
  const QPointF t = Einheit(Blick[n]);
  // With y pointing down, (-t.y, t.x) is the right-hand side of travel. Example n = 1: Blick 3, t
  // = (1, 0), rechts = (0, 1), kopf = (11.5, 15), below the track.
  const QPointF rechts(-t.y(), t.x());
  const QPointF mitte(10, 10);
  const QPointF kopf = mitte + t * 1.5 + rechts * 5.0;
  p.setPen(QPen(FarbeGleis, 1.2));
  p.drawLine(mitte + rechts * 2.0 - t * 3.0, mitte + rechts * 5.0 - t * 3.0);
  p.drawLine(mitte + rechts * 5.0 - t * 3.0, kopf);
  p.setBrush(z.Stellung ? FarbeGruen : FarbeRot);
  p.setPen(QPen(Qt::black, 1));
  // Signals 5..8 get a square head, all others a round one; green for position 1, red otherwise.
  if (n >= 5 && n <= 8) p.drawRect(QRectF(kopf - QPointF(2.6, 2.6), QSizeF(5.2, 5.2)));
  else p.drawEllipse(kopf, 2.6, 2.6);
}

// Maps (u, v) of a piece drawn with a horizontal track onto the cell; Senkrecht swaps the axes.
QPointF UV(bool Senkrecht, qreal u, qreal v) { return Senkrecht ? QPointF(v, u) : QPointF(u, v); }

void Schranke(QPainter &p, bool Senkrecht, qreal v, bool Zu) {
  // Closed: a red bar from u 4 to 16, overlaid from 5.5 by white dashes, so a solid red stub marks
  // the pivot.
  if (Zu) {
    QPen pen(FarbeRot, 2.5, Qt::SolidLine, Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(UV(Senkrecht, 4, v), UV(Senkrecht, 16, v));
    QPen weiss(Qt::white, 2.5, Qt::SolidLine, Qt::FlatCap);
    weiss.setDashPattern({1.2, 1.2});
    p.setPen(weiss);
    p.drawLine(UV(Senkrecht, 5.5, v), UV(Senkrecht, 16, v));
  } else {
    p.setPen(QPen(FarbeRot, 2, Qt::SolidLine, Qt::FlatCap));
    // An open barrier is a short stub 3 units further from the track, clamped to the cell: v = 3
    // gives v2 = 0, v = 17 gives 20.
    const qreal v2 = v < 10 ? v - 3 : v + 3;
    p.drawLine(UV(Senkrecht, 4, v), UV(Senkrecht, 4, v2 < 0 ? 0 : (v2 > 20 ? 20 : v2)));
  }
}

// Level crossing: the road crosses the track; vonV..bisV is the road's extent across the cell,
// barriers at the given places.
void Bahnuebergang(QPainter &p, int n, const TZustand &z, bool Senkrecht, qreal vonV, qreal bisV,
                   QList<qreal> Schranken) {
  // The road is drawn before the track so the rails lie on top of it.
  p.setPen(Qt::NoPen);
  p.setBrush(FarbeStrasse);
  p.drawPolygon(QPolygonF({UV(Senkrecht, 6, vonV), UV(Senkrecht, 14, vonV), UV(Senkrecht, 14, bisV),
                           UV(Senkrecht, 6, bisV)}));
  GleisNachGeometrie(p, n, z);
  // Position 1 closes every barrier of the crossing.
  for (qreal v : Schranken) Schranke(p, Senkrecht, v, z.Stellung == 1);
}

void Starttaste(QPainter &p, int n, int Zeile) {
  // The start button's track ignores the row's route and occupied bits (TZustand(0)); the row
  // picks the button colour instead.
  GleisNachGeometrie(p, n, TZustand(0));
  static const QColor Farben[4] = {QColor(200, 200, 200), QColor(30, 90, 225), QColor(0, 175, 0),
                                   QColor(225, 0, 0)};
  p.setPen(QPen(Qt::black, 1));
  // Rows 0/1 grey, 2/3 blue, 4/5 green, 6/7 red. Example row 5: index 2, green, plus the corner
  // mark because bit 0 is set.
  p.setBrush(Farben[(Zeile >> 1) & 3]);
  p.drawEllipse(QPointF(10, 10), 6, 6);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({QPointF(8, 7), QPointF(8, 13), QPointF(13, 10)}));
  if (Zeile & 1) p.fillRect(QRectF(1, 1, 3, 3), FarbeGleis); // unused rows stay distinct
}

void Prellbock(QPainter &p, int n, const TZustand &z) {
  // 23 track from the west, 24 from the east, 25 from the north, 26 from the south.
  static const int Von[4] = {7, 3, 1, 5};
  // Von[n - 23] is the side the track comes from, so n must lie in 23..26. Example n = 23: d = 7,
  // t = (1, 0), ende = (15, 10), and the bar runs from (15, 15) to (15, 5).
  const int d = Von[n - 23];
  const QPointF a = Seite(d);
  const QPointF t = -Einheit(d);
  const QPointF ende = QPointF(10, 10) + t * 5;
  QPainterPath w(a);
  w.lineTo(ende);
  Strich(p, w, z, true);
  const QPointF q(-t.y(), t.x());
  // The bar shows occupied in red but ignores the route bit, unlike the track line Strich drew.
  p.setPen(QPen(z.Besetzt ? FarbeBesetzt : FarbeGleis, 3, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(ende + q * 5, ende - q * 5);
  StellungsMarke(p, z);
}

void Tunnel(QPainter &p, int n, const TZustand &z) {
  // 27..30 are horizontal and 31..34 vertical; k repeats the four variants in each group. Example
  // n = 29: k = 2, portal at u = 16, tunnel on the +u side.
  const bool senkrecht = n >= 31;
  const int k = (n - 27) % 4; // 0 tunnel towards +u, 1 towards -u, 2 portal near +u, 3 near -u
  const qreal portal = k == 0 || k == 1 ? 10 : (k == 2 ? 16 : 4);
  const bool innenPlus = k == 0 || k == 2;
  // Vertical tracks count u upward from the bottom edge (y = 20 - u).
  auto Punkt = [&](qreal u) { return senkrecht ? QPointF(10, 20 - u) : QPointF(u, 10); };
  // outside part solid, inside part dashed
  QPainterPath aussen(Punkt(innenPlus ? 0 : 20));
  aussen.lineTo(Punkt(portal));
  Strich(p, aussen, z, true);
  QPainterPath innen(Punkt(portal));
  innen.lineTo(Punkt(innenPlus ? 20 : 0));
  // The inside colour ranks occupied over route over plain; unlike Strich it draws no yellow
  // border when both bits are set.
  QPen pen(z.Besetzt ? FarbeBesetzt : (z.Fahrstrasse ? FarbeFahrstrasse : FarbeGleis), 3,
           Qt::SolidLine, Qt::FlatCap);
  pen.setDashPattern({1.0, 0.8});
  p.setPen(pen);
  p.drawPath(innen);
  p.setPen(QPen(pen.color(), 2, Qt::SolidLine, Qt::FlatCap)); // the track runs on inside
  p.drawPath(innen);
  // the portal: a bracket opening into the tunnel
  const qreal r = innenPlus ? 3 : -3;
  p.setPen(QPen(QColor(90, 60, 30), 2, Qt::SolidLine, Qt::FlatCap));
  const QPointF q = senkrecht ? QPointF(1, 0) : QPointF(0, 1);
  const QPointF m = Punkt(portal);
  // t is the 3-unit step from the portal toward the inside, so the bracket's arms point into the
  // tunnel; q runs across the track, making the bracket 12 wide.
  const QPointF t = (Punkt(portal + r) - m);
  QPolygonF klammer({m + t + q * 6, m + q * 6, m - q * 6, m + t - q * 6});
  p.drawPolyline(klammer);
  StellungsMarke(p, z);
}

void Ueberfuehrung(QPainter &p, int n, const TZustand &z) {
  // 53 carries the horizontal track over a vertical one cut under the bridge; 54 the other way
  // round.
  const bool waagrechtOben = n == 53;
  // the lower track with a gap under the bridge
  const int a = waagrechtOben ? 1 : 7, b = waagrechtOben ? 5 : 3;
  auto Teil = [&](int d) {
    QPainterPath w(Seite(d));
    // Each lower stub ends 5.5 units from the centre, leaving an 11-unit gap under the bridge.
    w.lineTo(QPointF(10, 10) + Einheit(d) * 5.5);
    Strich(p, w, z, true);
  };
  Teil(a);
  Teil(b);
  Verbindung(p, waagrechtOben ? 7 : 1, waagrechtOben ? 3 : 5, z, true);
  p.setPen(QPen(FarbeGleis, 1.2));
  if (waagrechtOben) {
    // The bridge's two sides run alongside the upper track, 4 units either side of it.
    p.drawLine(QPointF(4, 6), QPointF(16, 6));
    p.drawLine(QPointF(4, 14), QPointF(16, 14));
  } else {
    p.drawLine(QPointF(6, 4), QPointF(6, 16));
    p.drawLine(QPointF(14, 4), QPointF(14, 16));
  }
  StellungsMarke(p, z);
}

void Doppelkreuzweiche(QPainter &p, int n, const TZustand &z) {
  const int andere = z.Stellung ? 0 : 1;
  // The other position's routes go down first in grey, then the current ones over them, so shared
  // pieces show as active.
  for (const auto &v : Verbindungen(n, andere)) Verbindung(p, v.first, v.second, z, false);
  for (const auto &v : Verbindungen(n, z.Stellung)) Verbindung(p, v.first, v.second, z, true);
}

void Kreuzung(QPainter &p, int n, const TZustand &z) {
  GleisNachGeometrie(p, n, z);
  if (n == 60 || n == 61) {
    p.setPen(QPen(FarbeGleis, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({QPointF(10, 4), QPointF(16, 10), QPointF(10, 16), QPointF(4, 10)}));
  }
  StellungsMarke(p, z);
}

void Weiche(QPainter &p, int n, const TZustand &z) {
  int P = 0, B = 0;
  // WeichenRichtungen fills P and B; the points side is RichtungUmkehren(P), and position 1 moves
  // the active branch from P to B.
  WeichenRichtungen(n, P, B);
  const int spitze = RichtungUmkehren(P);
  const int aktiv = z.Stellung ? B : P;
  const int passiv = z.Stellung ? P : B;
  // Passive before active, so where both paths share the entry the active stroke lies on top.
  Verbindung(p, spitze, passiv, z, false);
  Verbindung(p, spitze, aktiv, z, true);
  // the points
  p.setPen(Qt::NoPen);
  p.setBrush(FarbeGleis);
  p.drawEllipse(QPointF(10, 10) + Einheit(spitze) * 4, 1.6, 1.6);
}

void Mehrwegweiche(QPainter &p, int n, const TZustand &z) {
  // 78 three-way turnout, 79 symmetrical turnout; points in the west.
  if (n == 78) {
    // Three-way: position 1 takes the branch to side 2, position 0 the one to side 3; the branch
    // to side 4 is always drawn passive.
    Verbindung(p, 7, 2, z, z.Stellung == 1);
    Verbindung(p, 7, 4, z, false);
    Verbindung(p, 7, 3, z, z.Stellung == 0);
  } else {
    Verbindung(p, 7, 2, z, z.Stellung == 0);
    Verbindung(p, 7, 4, z, z.Stellung == 1);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(FarbeGleis);
  p.drawEllipse(QPointF(4, 10), 1.6, 1.6);
}

void DoppelBahnuebergang(QPainter &p, int n, const TZustand &z) {
  // 80 two horizontal tracks under a vertical road, 81 two vertical tracks under a horizontal road.
  const bool senkrecht = n == 81;
  p.setPen(Qt::NoPen);
  p.setBrush(FarbeStrasse);
  p.drawPolygon(QPolygonF({UV(senkrecht, 6, 0), UV(senkrecht, 14, 0), UV(senkrecht, 14, 20),
                           UV(senkrecht, 6, 20)}));
  for (qreal v : {5.0, 15.0}) {
    QPainterPath w(UV(senkrecht, 0, v));
    w.lineTo(UV(senkrecht, 20, v));
    Strich(p, w, z, true);
  }
  p.setPen(QPen(FarbeRot, 2, Qt::SolidLine, Qt::FlatCap));
  // Position 1 closes both barriers across the road near the cell edges; otherwise each is a short
  // open stub.
  if (z.Stellung) {
    p.drawLine(UV(senkrecht, 5, 1), UV(senkrecht, 15, 1));
    p.drawLine(UV(senkrecht, 5, 19), UV(senkrecht, 15, 19));
  } else {
    p.drawLine(UV(senkrecht, 5, 0), UV(senkrecht, 5, 2));
    p.drawLine(UV(senkrecht, 15, 18), UV(senkrecht, 15, 20));
  }
}

void LokAnzeigeMuster(QPainter &p, int n, const TZustand &z) {
  p.setPen(QPen(z.Besetzt ? FarbeBesetzt : Qt::black, 1));
  p.setBrush(z.Fahrstrasse ? QColor(255, 240, 120) : Qt::white);
  p.drawRect(QRectF(1.5, 5.5, 17, 9));
  p.setPen(Qt::NoPen);
  // 99 has no red end, 100 both, 101 only the right one, 102 only the left one.
  if (n == 100 || n == 102) { p.setBrush(FarbeRot); p.drawRect(QRectF(2, 6, 3, 8)); }
  if (n == 100 || n == 101) { p.setBrush(FarbeRot); p.drawRect(QRectF(15, 6, 3, 8)); }
  p.setBrush(Qt::black);
  p.drawRect(QRectF(7, 9, 6, 2));
  StellungsMarke(p, z);
}

void Zelle(QPainter &p, int n, int Zeile) {
  // Numbers matched by no branch below, such as 15, 57 or 84..98, keep just this background.
  p.fillRect(QRectF(0, 0, 20, 20), FarbeHintergrund);
  const TZustand z(Zeile);
  if (n >= 1 && n <= 12) Signal(p, n, z);
  else if (n == 13 || n == 14) Bahnuebergang(p, n, z, n == 14, 0, 20, {3, 17});
  else if (n == 16 || n == 17) Starttaste(p, n, Zeile);
  else if (n == 21 || n == 22 || n == 47 || n == 48 || (n >= 35 && n <= 46)) {
    GleisNachGeometrie(p, n, z);
    StellungsMarke(p, z);
  } else if (n >= 23 && n <= 26) Prellbock(p, n, z);
  else if (n >= 27 && n <= 34) Tunnel(p, n, z);
  else if (n == 49) Bahnuebergang(p, n, z, false, 4, 20, {3});
  else if (n == 50) Bahnuebergang(p, n, z, false, 0, 16, {17});
  else if (n == 51) Bahnuebergang(p, n, z, true, 4, 20, {3});
  else if (n == 52) Bahnuebergang(p, n, z, true, 0, 16, {17});
  else if (n == 53 || n == 54) Ueberfuehrung(p, n, z);
  else if (n == 55 || n == 56 || n == 82 || n == 83) Doppelkreuzweiche(p, n, z);
  else if (n >= 58 && n <= 61) Kreuzung(p, n, z);
  else if (n >= 62 && n <= 77) Weiche(p, n, z);
  else if (n == 78 || n == 79) Mehrwegweiche(p, n, z);
  else if (n == 80 || n == 81) DoppelBahnuebergang(p, n, z);
  else if (n >= 99 && n <= 102) LokAnzeigeMuster(p, n, z);
}

// The icons of the diagnosis tree (see DiagnoseSymbolX).
void DiagnoseSymbol(QPainter &p, int Nr) {
  // Numbers other than 0..4 leave just the background.
  p.fillRect(QRectF(0, 0, 20, 20), FarbeHintergrund);
  p.setPen(QPen(Qt::black, 1));
  switch (Nr) {
  case 0: // a group: a folder
    p.setBrush(QColor(240, 200, 60));
    p.drawPolygon(QPolygonF({QPointF(2, 5), QPointF(8, 5), QPointF(10, 7), QPointF(18, 7), QPointF(18, 16),
                             QPointF(2, 16)}));
    break;
  case 1: // a block display
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 5.5, 17, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(FarbeRot);
    p.drawRect(QRectF(2, 6, 3, 8));
    p.drawRect(QRectF(15, 6, 3, 8));
    p.setBrush(Qt::black);
    p.drawRect(QRectF(7, 9, 6, 2));
    break;
  case 2: { // a stop: the green H on a yellow disc
    p.setBrush(QColor(250, 215, 0));
    p.setPen(QPen(FarbeGruen, 1.5));
    p.drawEllipse(QRectF(2, 2, 16, 16));
    p.setPen(QPen(FarbeGruen, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(7, 6), QPointF(7, 14));
    p.drawLine(QPointF(13, 6), QPointF(13, 14));
    p.drawLine(QPointF(7, 10), QPointF(13, 10));
    break;
  }
  case 3: // a program: a sheet with lines
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 2.5, 11, 15));
    p.setPen(QPen(QColor(0, 0, 160), 1));
    for (int y = 6; y <= 14; y += 3) p.drawLine(QPointF(6.5, y + 0.5), QPointF(13.5, y + 0.5));
    break;
  case 4: // a task: an arrow
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 160));
    p.drawPolygon(QPolygonF({QPointF(4, 8), QPointF(10, 8), QPointF(10, 4), QPointF(17, 10), QPointF(10, 16),
                             QPointF(10, 12), QPointF(4, 12)}));
    break;
  default:
    break;
  }
}

} // namespace

QImage GleisBildSymboleZeichnen() {
  // RGB32 has no alpha, so the fill with FarbeFugen sets every gap pixel.
  QImage bild(IconsBitmapBreite, IconsBitmapHoehe, QImage::Format_RGB32);
  bild.fill(FarbeFugen);
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing, true);
  for (int n = 1; n <= 105; ++n) {
    const int x = SymbolSpalteX(n);
    // Stops at the first column whose 20-pixel cell would pass the right edge; columns are 21
    // apart, starting at x = 1.
    if (x + 20 > IconsBitmapBreite) break;
    for (int zeile = 0; zeile < 8; ++zeile) {
      p.save();
      // Row r's cell starts at y = 1 + 21 r, so row 7 ends at y = 168, inside the 193-pixel
      // height; save and restore drop the translation and clip before the next cell.
      p.translate(x, 1 + 21 * zeile);
      p.setClipRect(QRect(0, 0, 20, 20));
      Zelle(p, n, zeile);
      p.restore();
    }
  }
  for (int i = 0; i < 5; ++i) {
    p.save();
    // The extra 1 places the 20 x 20 icon inside its 21 x 21 cell, matching the gap of the symbol
    // grid.
    p.translate(DiagnoseSymbolX(i) + 1, DiagnoseSymbolY + 1);
    p.setClipRect(QRect(0, 0, 20, 20));
    DiagnoseSymbol(p, i);
    p.restore();
  }
  p.end();
  return bild;
}

QRgb KodierteFarbe(int GleisBildNr, int Zeile) {
  // Red holds the symbol number's low byte and green the row, 40 + 25 r from 40 to 215, so a test
  // can read both back from any pixel. Example: symbol 21, row 3 gives (21, 115, 200).
  return qRgb(GleisBildNr & 0xFF, 40 + 25 * (Zeile & 7), 200);
}

QImage GleisBildSymboleKodiert() {
  QImage bild(IconsBitmapBreite, IconsBitmapHoehe, QImage::Format_RGB32);
  // Without antialiasing every cell pixel is exactly its code colour; the gaps stay black.
  bild.fill(Qt::black);
  QPainter p(&bild);
  for (int n = 1; n <= 105; ++n) {
    const int x = SymbolSpalteX(n);
    if (x + 20 > IconsBitmapBreite) break;
    for (int zeile = 0; zeile < 8; ++zeile)
      p.fillRect(QRect(x, 1 + 21 * zeile, 20, 20), QColor::fromRgb(KodierteFarbe(n, zeile)));
  }
  p.end();
  return bild;
}

void IconsBitmapSicherstellen() {
  // An empty or blank strip (a placeholder) is drawn; a drawn or coded strip is kept. Every
  // drawn cell is filled, so the middle of the plain track's cell is never pure white.
  const bool leer = IconsBitmap.isNull() || IconsBitmap.width() < IconsBitmapBreite ||
                    IconsBitmap.height() < IconsBitmapHoehe ||
                    IconsBitmap.pixel(SymbolSpalteX(21) + 3, 1 + 3) == qRgb(255, 255, 255);
  if (leer) IconsBitmap = GleisBildSymboleZeichnen();
}

QPixmap SignalTastenBild(int Nr) {
  // Filled transparent, so any number not handled below yields a fully transparent picture.
  QImage bild(20, 20, QImage::Format_ARGB32);
  bild.fill(Qt::transparent);
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing, true);
  auto Rahmen = [&]() {
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(215, 215, 215));
    p.drawRect(QRectF(0.5, 0.5, 19, 19));
  };
  if (Nr == 14 || Nr == 15) {
    Rahmen();
    p.setPen(QPen(FarbeGleis, 3, Qt::SolidLine, Qt::FlatCap));
    if (Nr == 14) p.drawLine(QPointF(0, 10), QPointF(14, 10)); // left end of layout 2
    else p.drawLine(QPointF(6, 10), QPointF(20, 10));          // right end of layout 3
    p.drawLine(QPointF(Nr == 14 ? 14 : 6, 5), QPointF(Nr == 14 ? 14 : 6, 15));
  } else if (Nr >= 16 && Nr <= 21) {
    // 16, 17 and 20 point left; 16 and 18 are green; 20 and 21 are red and add the yellow frame of
    // an offered route.
    const bool links = Nr == 16 || Nr == 17 || Nr == 20;
    const bool gruen = Nr == 16 || Nr == 18;
    const bool angeboten = Nr == 20 || Nr == 21;
    Rahmen();
    if (angeboten) {
      p.setPen(QPen(FarbeFahrstrasse, 2.5));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(2, 2, 16, 16));
    }
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(gruen ? FarbeGruen : FarbeRot);
    // a signal head pointing the way the train leaves
    QPolygonF kopf = links ? QPolygonF({QPointF(4, 10), QPointF(14, 4), QPointF(14, 16)})
                           : QPolygonF({QPointF(16, 10), QPointF(6, 4), QPointF(6, 16)});
    p.drawPolygon(kopf);
  }
  p.end();
  return QPixmap::fromImage(bild);
}
