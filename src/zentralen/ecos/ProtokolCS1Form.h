#pragma once
// The interface window of the Märklin Central Station 1 (interface number 1). It is one of the three
// ECoS-family windows, which share their implementation (TEcosFenster).

#include "zentralen/ecos/EcosFenster.h"

class TProtokolCS1Form : public TEcosFenster {
  Q_OBJECT
public:
  TProtokolCS1Form();
};

extern TProtokolCS1Form *ProtokolCS1Form;
