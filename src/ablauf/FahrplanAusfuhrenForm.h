#pragma once

#include "core/Nachrichten.h"

class TFahrplanAusfuhrenForm : public TFenster {
  Q_OBJECT
public:
  TFahrplanAusfuhrenForm();
};

extern TFahrplanAusfuhrenForm *FahrplanAusfuhrenForm;
