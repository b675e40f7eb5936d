#include "zentralen/ProtokolCS2Form.h"

TProtokolCS2Form *ProtokolCS2Form = nullptr;

TProtokolCS2Form::TProtokolCS2Form() : TFenster("ProtokolCS2Form", QString::fromUtf8("Protokol Märklin Central Station 2")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
