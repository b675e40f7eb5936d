#pragma once

#include "core/Nachrichten.h"

class TBildForm : public TFenster {
  Q_OBJECT
public:
  TBildForm();
};

extern TBildForm *BildForm;
