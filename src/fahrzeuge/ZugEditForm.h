#pragma once

#include "core/Nachrichten.h"

class TZugEditForm : public TFenster {
  Q_OBJECT
public:
  TZugEditForm();
};

extern TZugEditForm *ZugEditForm;
