#pragma once

#include "core/Nachrichten.h"

class TZugsteuerungForm : public TFenster {
  Q_OBJECT
public:
  TZugsteuerungForm();
};

extern TZugsteuerungForm *ZugsteuerungForm;
