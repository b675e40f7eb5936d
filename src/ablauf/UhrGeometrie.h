#pragma once
// The geometry of the analog dials (ablauf/UhrElement.h), as plain functions: the measures of a
// dial of a given size, the places of the twelve marks, the angles and end points of the hands,
// and the split of a time into what the hands show. The dials paint what these give; tests call
// them without painting.
//
// Angles are in radians, clockwise from twelve o'clock. The point at angle a and distance L from
// the centre M is (M.x + trunc(L sin a), M.y + trunc(-L cos a)), trunc cutting towards zero.
//
// Threading: main thread only.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTime>

// Centre, hand length at factor 1 and the size of the quarter marks of a dial.
struct TUhrMasse {
  QPoint Mitte;
  qint32 Radius = 0;
  qint32 MarkenGroesse = 0;
};

// Mitte := (width div 2, height div 2); r := the smaller of the two; MarkenGroesse := r div 8,
// never below 6; Radius := r - (MarkenGroesse + 2).
TUhrMasse MasseBerechnen(QSize Groesse);

// p * 2 pi / 60 for a minute or second value p.
double MinutenWinkel(double Wert);
// MinutenWinkel(Minute) / 12 + (Stunde mod 12) * 2 pi / 12: a 24-hour time on 12 hours.
double StundenWinkel(qint32 Stunde, qint32 Minute);
// The point at angle Winkel and distance Laenge (a real number, not rounded) from Mitte.
QPoint WinkelPunkt(QPoint Mitte, double Laenge, double Winkel);

// The twelve marks, for p = 0, 5, ..., 55 in that order: centred at angle MinutenWinkel(p) and
// distance Radius + MarkenGroesse div 2; the four quarter marks reach MarkenGroesse div 2 from
// that centre, the others 2. A mark covers the pixels from centre - h to centre + h - 1 in both
// directions (h its reach): its frame is drawn on the rectangle's outermost pixels.
QList<QRect> MarkenRechtecke(const TUhrMasse &Masse);

// One hand: a straight line from the centre to Ende, drawn with a pen of width Breite.
struct TZeiger {
  qint32 Breite = 0;
  QPoint Ende;
};
// The hands for hour, minute and second in drawing order: the seconds hand (width 1, length
// Radius, only with MitSekunden), the minute hand (width 3, 0.95 Radius), the hour hand (width 6,
// 0.6 Radius, at StundenWinkel).
QList<TZeiger> ZeigerBerechnen(const TUhrMasse &Masse, qint32 Stunde, qint32 Minute, qint32 Sekunde,
                               bool MitSekunden);

// What the hands show of a time: total := StundenOffset * 60 + MinutenOffset + H * 60 + M (a
// negative total gets 1440 added); Stunde := total div 60, Minute := total mod 60, Sekunde := S.
struct TZeitTeile {
  quint16 Stunde = 0;
  quint16 Minute = 0;
  quint16 Sekunde = 0;
};
TZeitTeile ZeitZerlegen(QTime Zeit, qint32 StundenOffset = 0, qint32 MinutenOffset = 0);
