#pragma once

#include "core/Nachrichten.h"

class TDrehscheibeForm : public TFenster {
  Q_OBJECT
public:
  TDrehscheibeForm();
};

extern TDrehscheibeForm *DrehscheibeForm;
