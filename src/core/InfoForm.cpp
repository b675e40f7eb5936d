#include "core/InfoForm.h"

TInfoForm *InfoForm = nullptr;

TInfoForm::TInfoForm() : TFenster("InfoForm", QString::fromUtf8("Kalvatron")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
