#pragma once

#include "core/Nachrichten.h"

class TProtokolCS1Form : public TFenster {
  Q_OBJECT
public:
  TProtokolCS1Form();
};

extern TProtokolCS1Form *ProtokolCS1Form;
