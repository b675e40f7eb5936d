#include "zentralen/ecos/ProtokolCS1Form.h"

TProtokolCS1Form *ProtokolCS1Form = nullptr;

TProtokolCS1Form::TProtokolCS1Form() : TEcosFenster(EcosVarianteCS1(), QStringLiteral("ProtokolCS1Form")) {}
