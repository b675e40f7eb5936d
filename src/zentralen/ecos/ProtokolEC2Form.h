#pragma once
// The interface window of the ESU ECoS 2 (interface number 3). It is one of the three
// ECoS-family windows, which share their implementation (TEcosFenster).

#include "zentralen/ecos/EcosFenster.h"

class TProtokolEC2Form : public TEcosFenster {
  Q_OBJECT
public:
  TProtokolEC2Form();
};

extern TProtokolEC2Form *ProtokolEC2Form;
