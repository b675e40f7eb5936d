#pragma once

#include "core/Nachrichten.h"

class TFahrzeugForm : public TFenster {
  Q_OBJECT
public:
  TFahrzeugForm();
};

extern TFahrzeugForm *FahrzeugForm;
