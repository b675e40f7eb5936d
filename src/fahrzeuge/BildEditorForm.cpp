#include "fahrzeuge/BildEditorForm.h"

TBildEditorForm *BildEditorForm = nullptr;

TBildEditorForm::TBildEditorForm() : TFenster("BildEditorForm", QString::fromUtf8("Bild Editor")) {

}
