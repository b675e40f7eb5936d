#pragma once

#include "core/Nachrichten.h"

class TUhrForm : public TFenster {
  Q_OBJECT
public:
  TUhrForm();
};

extern TUhrForm *UhrForm;
