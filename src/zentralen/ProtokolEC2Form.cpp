#include "zentralen/ProtokolEC2Form.h"

TProtokolEC2Form *ProtokolEC2Form = nullptr;

TProtokolEC2Form::TProtokolEC2Form() : TFenster("ProtokolEC2Form", QString::fromUtf8("Protokol ECOS 2")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
