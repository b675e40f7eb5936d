#include "ablauf/FahrplanEditorForm.h"

TFahrplanEditorForm *FahrplanEditorForm = nullptr;

TFahrplanEditorForm::TFahrplanEditorForm() : TFenster("FahrplanEditorForm", QString::fromUtf8("Fahrplan Editor")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
