#pragma once

#include "core/Nachrichten.h"

class TProtokolCS2Form : public TFenster {
  Q_OBJECT
public:
  TProtokolCS2Form();
};

extern TProtokolCS2Form *ProtokolCS2Form;
