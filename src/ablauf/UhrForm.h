#pragma once
// The clock window UhrForm: a small window above the others with the dial UhrFormUhr and the two
// timetable labels. Once a second (UhrTimer, running from creation to the end, also while the
// window is hidden) it shows the timetable executor's Modellzeit while that window is visible,
// else the system time, on the dial and as "hh:mm:ss" in its caption, and writes the system time
// into status panel 3 of the main window (through the track diagram's service). Every mouse move
// over the window writes the project settings file, which records the window's place; a move with
// the left button held drags the window.
//
// The dial and the labels let mouse events through, so the whole client area is the window's.
//
// Threading: main thread only.

#include "core/Nachrichten.h"
#include "plattform/Zeitbasis.h"

#include <QTime>

class QLabel;
class TClockElement;

// The time the clock window shows; set at every tick.
extern QTime UhrZeit;

class TUhrForm : public TFenster {
  Q_OBJECT
public:
  TUhrForm();

  TClockElement *UhrFormUhr = nullptr;
  // "Fahrplan : " and the running timetable's name; written by the timetable executor.
  QLabel *FahrplanLabel = nullptr;
  QLabel *FahrplanLabel2 = nullptr;
  TTimer UhrTimer;

  void UhrTimerTimer();

protected:
  // FormMouseMove.
  void mouseMoveEvent(QMouseEvent *e) override;

private:
  void FormCreate();
};

extern TUhrForm *UhrForm;
