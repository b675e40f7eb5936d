#include "zentralen/ProtokolCS1Form.h"

TProtokolCS1Form *ProtokolCS1Form = nullptr;

TProtokolCS1Form::TProtokolCS1Form() : TFenster("ProtokolCS1Form", QString::fromUtf8("Protokol Central Station 1")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
