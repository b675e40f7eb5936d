#include "fahrzeuge/BildForm.h"

TBildForm *BildForm = nullptr;

TBildForm::TBildForm() : TFenster("BildForm", QString::fromUtf8("BildForm")) {

}
