#pragma once

#include "core/Nachrichten.h"

class TProtokolEC2Form : public TFenster {
  Q_OBJECT
public:
  TProtokolEC2Form();
};

extern TProtokolEC2Form *ProtokolEC2Form;
