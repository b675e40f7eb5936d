#pragma once

#include "core/Nachrichten.h"

class TAblaufSteuerungForm : public TFenster {
  Q_OBJECT
public:
  TAblaufSteuerungForm();
};

extern TAblaufSteuerungForm *AblaufSteuerungForm;
