#pragma once

#include "core/Nachrichten.h"

class TZugdatenForm : public TFenster {
  Q_OBJECT
public:
  TZugdatenForm();
};

extern TZugdatenForm *ZugdatenForm;
