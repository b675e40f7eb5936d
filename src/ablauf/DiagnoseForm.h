#pragma once

#include "core/Nachrichten.h"

class TDiagnoseForm : public TFenster {
  Q_OBJECT
public:
  TDiagnoseForm();
};

extern TDiagnoseForm *DiagnoseForm;
