#pragma once

#include "core/Nachrichten.h"

class TInfoForm : public TFenster {
  Q_OBJECT
public:
  TInfoForm();
};

extern TInfoForm *InfoForm;
