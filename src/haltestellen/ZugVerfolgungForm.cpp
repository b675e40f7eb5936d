#include "haltestellen/ZugVerfolgungForm.h"

TZugVerfolgungForm *ZugVerfolgungForm = nullptr;

TZugVerfolgungForm::TZugVerfolgungForm() : TFenster("ZugVerfolgungForm", QString::fromUtf8("Zug Verfolgung")) {

}
