#pragma once

#include "core/Nachrichten.h"

class TFahrstrasseCheckForm : public TFenster {
  Q_OBJECT
public:
  TFahrstrasseCheckForm();
};

extern TFahrstrasseCheckForm *FahrstrasseCheckForm;
