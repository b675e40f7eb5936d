#pragma once

#include "core/Nachrichten.h"

class TZugVerfolgungForm : public TFenster {
  Q_OBJECT
public:
  TZugVerfolgungForm();
};

extern TZugVerfolgungForm *ZugVerfolgungForm;
