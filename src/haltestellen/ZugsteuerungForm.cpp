#include "haltestellen/ZugsteuerungForm.h"

TZugsteuerungForm *ZugsteuerungForm = nullptr;

TZugsteuerungForm::TZugsteuerungForm() : TFenster("ZugsteuerungForm", QString::fromUtf8("ZugsteuerungForm")) {

}
