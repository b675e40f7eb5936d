#include "ablauf/UhrElement.h"

#include "ablauf/UhrForm.h"
#include "core/Einstellungen.h"

#include <QPainter>
#include <QPalette>

TUhrZifferblatt::TUhrZifferblatt(QWidget *Eltern) : QWidget(Eltern) {
  FBitMap = QImage(size(), QImage::Format_RGB32);
  FPen = QPen(Qt::black);
}

void TUhrZifferblatt::MasseBerechnen() {
  FBitMap = QImage(size(), QImage::Format_RGB32);
  const TUhrMasse m = ::MasseBerechnen(size());
  Mitte = m.Mitte;
  Radius = m.Radius;
  MarkenGroesse = m.MarkenGroesse;
}

void TUhrZifferblatt::ZifferblattZeichnen() {
  if (FBitMap.isNull()) return;
  FBitMap.fill(palette().color(QPalette::Button));
  QPainter p(&FBitMap);
  MarkenZeichnen(p);
}

void TUhrZifferblatt::MarkenZeichnen(QPainter &P) {
  for (const QRect &r : MarkenRechtecke(TUhrMasse{Mitte, Radius, MarkenGroesse})) MarkeRahmen(P, r);
}

void TUhrZifferblatt::MarkeRahmen(QPainter &P, const QRect &R) {
  if (R.width() < 1 || R.height() < 1) return;
  const int l = R.left(), t = R.top(), r = R.right(), b = R.bottom();
  // Highlight on the top and left edges, shadow on the bottom and right edges (which own the
  // top-right and bottom-left corners).
  P.setPen(palette().color(QPalette::Light));
  P.drawLine(l, t, r - 1, t);
  P.drawLine(l, t, l, b - 1);
  P.setPen(palette().color(QPalette::Dark));
  P.drawLine(r, t, r, b);
  P.drawLine(l, b, r, b);
}

void TUhrZifferblatt::ZeigerZeichnen() {
  FArbeitsBild = QImage(size(), QImage::Format_RGB32);
  if (FArbeitsBild.isNull()) return;
  FPen.setColor(Qt::black);
  FArbeitsBild.fill(palette().color(QPalette::Button));
  QPainter p(&FArbeitsBild);
  p.setBrush(palette().color(QPalette::Button));
  if (FBitMap.size() == FArbeitsBild.size()) p.drawImage(0, 0, FBitMap);
  const TZeitTeile t = ZeitZerlegen(AnzeigeZeit(), StundenOffset, MinutenOffset);
  for (const TZeiger &z :
       ZeigerBerechnen(TUhrMasse{Mitte, Radius, MarkenGroesse}, t.Stunde, t.Minute, t.Sekunde, MitSekundenzeiger()))
    ZeigerLinie(p, z);
}

void TUhrZifferblatt::ZeigerLinie(QPainter &P, const TZeiger &Z) {
  FPen.setWidth(Z.Breite);
  FPen.setCapStyle(Qt::RoundCap);
  P.setPen(FPen);
  P.drawLine(Mitte, Z.Ende);
}

void TUhrZifferblatt::paintEvent(QPaintEvent *) {
  MasseBerechnen();
  ZifferblattZeichnen();
  ZeigerZeichnen();
  if (FArbeitsBild.isNull()) return;
  QPainter p(this);
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, FArbeitsBild);
}

TUhrElement::TUhrElement(QWidget *Eltern) : TUhrZifferblatt(Eltern), Zeit(1, 1, 45, 7) {}

TClockElement::TClockElement(QWidget *Eltern) : TUhrZifferblatt(Eltern) {}

QTime TClockElement::AnzeigeZeit() const { return UhrZeit; }

bool TClockElement::MitSekundenzeiger() const { return UhrSekundenzeiger; }
