#pragma once

#include "core/Nachrichten.h"

class TAblaufSteuerungAusfuhrenForm : public TFenster {
  Q_OBJECT
public:
  TAblaufSteuerungAusfuhrenForm();
};

extern TAblaufSteuerungAusfuhrenForm *AblaufSteuerungAusfuhrenForm;
