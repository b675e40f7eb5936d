#pragma once

#include "core/Nachrichten.h"

#include <mutex>

// Guards the Intellibox poll's writes of contacts and locomotive reports; taken before
// GleisKontaktLock where both are held. Created with the module.
extern std::recursive_mutex ProtokolIBLock;

class TProtokolIB1Form : public TFenster {
  Q_OBJECT
public:
  TProtokolIB1Form();
};

extern TProtokolIB1Form *ProtokolIB1Form;
