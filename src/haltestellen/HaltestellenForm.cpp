#include "haltestellen/HaltestellenForm.h"

THaltestellenForm *HaltestellenForm = nullptr;

THaltestellenForm::THaltestellenForm() : TFenster("HaltestellenForm", QString::fromUtf8("Haltestellen")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
