#include "zentralen/ProtokolIB1Form.h"

std::recursive_mutex ProtokolIBLock;
TProtokolIB1Form *ProtokolIB1Form = nullptr;

TProtokolIB1Form::TProtokolIB1Form() : TFenster("ProtokolIB1Form", QString::fromUtf8("Interface mit Centrale - IntellyBox / Twin-Center")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
