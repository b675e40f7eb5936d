#include "fahrzeuge/ZugEditForm.h"

TZugEditForm *ZugEditForm = nullptr;

TZugEditForm::TZugEditForm() : TFenster("ZugEditForm", QString::fromUtf8("Info zu ")) {

}
