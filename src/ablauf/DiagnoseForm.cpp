#include "ablauf/DiagnoseForm.h"

TDiagnoseForm *DiagnoseForm = nullptr;

TDiagnoseForm::TDiagnoseForm() : TFenster("DiagnoseForm", QString::fromUtf8("Gleisplan-Fahrstrassen Diagnose")) {

}
