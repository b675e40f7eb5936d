#pragma once

#include "core/Nachrichten.h"

class TFormRuckmeldekontakte : public TFenster {
  Q_OBJECT
public:
  TFormRuckmeldekontakte();
};

extern TFormRuckmeldekontakte *FormRuckmeldekontakte;
