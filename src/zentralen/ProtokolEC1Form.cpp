#include "zentralen/ProtokolEC1Form.h"

TProtokolEC1Form *ProtokolEC1Form = nullptr;

TProtokolEC1Form::TProtokolEC1Form() : TFenster("ProtokolEC1Form", QString::fromUtf8("Protokol ECOS 1")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
