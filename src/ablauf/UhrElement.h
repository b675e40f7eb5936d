#pragma once
// The two analog dials of one design: TUhrElement, the timetable windows' dial FahrplanUhr, shows
// its own Zeit; TClockElement, the clock window's dial UhrFormUhr, shows the clock window's
// UhrZeit and alone can draw a seconds hand (while UhrSekundenzeiger is set).
//
// A dial paints in paintEvent: MasseBerechnen, ZifferblattZeichnen (the background image: face
// colour and the twelve marks, made anew at the current size), ZeigerZeichnen (the work image:
// the background and the hands), and the work image copied onto the control in one piece. The
// colours are the palette's: face Button, mark highlight Light, mark shadow Dark; the hands are
// black. The geometry is in ablauf/UhrGeometrie.h.
//
// Threading: main thread only.

#include "ablauf/UhrGeometrie.h"

#include <QImage>
#include <QPen>
#include <QTime>
#include <QWidget>

class TUhrZifferblatt : public QWidget {
  Q_OBJECT
public:
  explicit TUhrZifferblatt(QWidget *Eltern);

  // Draws the hands for the current time onto the work image; the callers then repaint the
  // control (update()).
  void ZeigerZeichnen();

  // The measures of the last paint.
  QPoint Mitte;
  qint32 Radius = 0;
  qint32 MarkenGroesse = 0;
  // Added to the time before it is shown; 0 in this program.
  qint32 StundenOffset = 0;
  qint32 MinutenOffset = 0;

protected:
  // The time the hands show.
  virtual QTime AnzeigeZeit() const = 0;
  // Whether a seconds hand is drawn.
  virtual bool MitSekundenzeiger() const { return false; }

  void paintEvent(QPaintEvent *e) override;

private:
  void MasseBerechnen();
  void ZifferblattZeichnen();
  void MarkenZeichnen(QPainter &P);
  void MarkeRahmen(QPainter &P, const QRect &R);
  void ZeigerLinie(QPainter &P, const TZeiger &Z);

  QImage FBitMap;     // the background: face colour and the twelve marks
  QPen FPen;          // the pen of the hands
  QImage FArbeitsBild; // background and hands, copied onto the control
};

class TUhrElement : public TUhrZifferblatt {
  Q_OBJECT
public:
  explicit TUhrElement(QWidget *Eltern);
  // The time shown; 01:01:45.007 when the dial is created.
  QTime Zeit;

protected:
  QTime AnzeigeZeit() const override { return Zeit; }
};

class TClockElement : public TUhrZifferblatt {
  Q_OBJECT
public:
  explicit TClockElement(QWidget *Eltern);

protected:
  QTime AnzeigeZeit() const override;
  bool MitSekundenzeiger() const override;
};
