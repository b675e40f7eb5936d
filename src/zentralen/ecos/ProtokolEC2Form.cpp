#include "zentralen/ecos/ProtokolEC2Form.h"

TProtokolEC2Form *ProtokolEC2Form = nullptr;

TProtokolEC2Form::TProtokolEC2Form() : TEcosFenster(EcosVarianteEC2(), QStringLiteral("ProtokolEC2Form")) {}
