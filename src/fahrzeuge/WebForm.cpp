#include "fahrzeuge/WebForm.h"

TWebForm *WebForm = nullptr;

TWebForm::TWebForm() : TFenster("WebForm", QString::fromUtf8("WebForm")) {

}
