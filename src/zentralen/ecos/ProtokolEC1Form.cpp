#include "zentralen/ecos/ProtokolEC1Form.h"

TProtokolEC1Form *ProtokolEC1Form = nullptr;

TProtokolEC1Form::TProtokolEC1Form() : TEcosFenster(EcosVarianteEC1(), QStringLiteral("ProtokolEC1Form")) {}
