#pragma once
// The interface window of the ESU ECoS 1 (interface number 2). It is one of the three
// ECoS-family windows, which share their implementation (TEcosFenster).

#include "zentralen/ecos/EcosFenster.h"

class TProtokolEC1Form : public TEcosFenster {
  Q_OBJECT
public:
  TProtokolEC1Form();
};

extern TProtokolEC1Form *ProtokolEC1Form;
