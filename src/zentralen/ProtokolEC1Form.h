#pragma once

#include "core/Nachrichten.h"

class TProtokolEC1Form : public TFenster {
  Q_OBJECT
public:
  TProtokolEC1Form();
};

extern TProtokolEC1Form *ProtokolEC1Form;
