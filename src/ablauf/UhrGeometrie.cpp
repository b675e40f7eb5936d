#include "ablauf/UhrGeometrie.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double ZweiPi = 2.0 * std::numbers::pi;
// The quarter marks at p = 0, 15, 30, 45 are as large as MarkenGroesse; the others reach 2.
constexpr qint32 KleineMarkeReichweite = 2;
} // namespace

TUhrMasse MasseBerechnen(QSize Groesse) {
  TUhrMasse m;
  m.Mitte = QPoint(Groesse.width() / 2, Groesse.height() / 2);
  const qint32 r = qMin(m.Mitte.x(), m.Mitte.y());
  m.MarkenGroesse = qMax(r / 8, 6);
  m.Radius = r - (m.MarkenGroesse + 2);
  return m;
}

double MinutenWinkel(double Wert) { return Wert * ZweiPi / 60.0; }

double StundenWinkel(qint32 Stunde, qint32 Minute) {
  return MinutenWinkel(Minute) / 12.0 + (Stunde % 12) * ZweiPi / 12.0;
}

QPoint WinkelPunkt(QPoint Mitte, double Laenge, double Winkel) {
  // The int conversion cuts towards zero.
  return QPoint(Mitte.x() + int(Laenge * std::sin(Winkel)), Mitte.y() + int(-Laenge * std::cos(Winkel)));
}

QList<QRect> MarkenRechtecke(const TUhrMasse &Masse) {
  QList<QRect> r;
  const double abstand = Masse.Radius + Masse.MarkenGroesse / 2;
  for (int p = 0; p < 60; p += 5) {
    const QPoint c = WinkelPunkt(Masse.Mitte, abstand, MinutenWinkel(p));
    const qint32 h = (p % 15 == 0) ? Masse.MarkenGroesse / 2 : KleineMarkeReichweite;
    r << QRect(c.x() - h, c.y() - h, 2 * h, 2 * h);
  }
  return r;
}

QList<TZeiger> ZeigerBerechnen(const TUhrMasse &Masse, qint32 Stunde, qint32 Minute, qint32 Sekunde,
                               bool MitSekunden) {
  QList<TZeiger> z;
  if (MitSekunden) z << TZeiger{1, WinkelPunkt(Masse.Mitte, Masse.Radius * 1.0, MinutenWinkel(Sekunde))};
  z << TZeiger{3, WinkelPunkt(Masse.Mitte, Masse.Radius * 0.95, MinutenWinkel(Minute))};
  z << TZeiger{6, WinkelPunkt(Masse.Mitte, Masse.Radius * 0.6, StundenWinkel(Stunde, Minute))};
  return z;
}

TZeitTeile ZeitZerlegen(QTime Zeit, qint32 StundenOffset, qint32 MinutenOffset) {
  qint32 gesamt = StundenOffset * 60 + MinutenOffset + Zeit.hour() * 60 + Zeit.minute();
  if (gesamt < 0) gesamt += 1440;
  TZeitTeile t;
  t.Stunde = quint16(gesamt / 60);
  t.Minute = quint16(gesamt % 60);
  t.Sekunde = quint16(Zeit.second());
  return t;
}
