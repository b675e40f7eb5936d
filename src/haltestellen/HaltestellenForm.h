#pragma once

#include "core/Nachrichten.h"

class THaltestellenForm : public TFenster {
  Q_OBJECT
public:
  THaltestellenForm();
};

extern THaltestellenForm *HaltestellenForm;
