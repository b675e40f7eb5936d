#pragma once

#include "core/Nachrichten.h"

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
