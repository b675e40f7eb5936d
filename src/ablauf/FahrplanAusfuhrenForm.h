#pragma once

#include "core/Nachrichten.h"

#include <QTime>

// The model time of the timetables: always a whole model minute plus 45.007 s; 00:00:45.007 at
// start. The clock window shows it while this window is visible.
extern QTime Modellzeit;

class TFahrplanAusfuhrenForm : public TFenster {
  Q_OBJECT
public:
  TFahrplanAusfuhrenForm();

protected:
  // The main window's timetable button disables the main window before it shows this window:
  // however this window is closed (also by the window system's close box), the main window is
  // enabled again.
  void closeEvent(QCloseEvent *e) override;
};

extern TFahrplanAusfuhrenForm *FahrplanAusfuhrenForm;
