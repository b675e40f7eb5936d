#pragma once

#include "core/Nachrichten.h"

class TWebForm : public TFenster {
  Q_OBJECT
public:
  TWebForm();
};

extern TWebForm *WebForm;
