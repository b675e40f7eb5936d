#pragma once

#include "core/Nachrichten.h"

class TCarSystemForm : public TFenster {
  Q_OBJECT
public:
  TCarSystemForm();
};

extern TCarSystemForm *CarSystemForm;
