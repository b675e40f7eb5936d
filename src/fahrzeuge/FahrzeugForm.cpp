#include "fahrzeuge/FahrzeugForm.h"

TFahrzeugForm *FahrzeugForm = nullptr;

TFahrzeugForm::TFahrzeugForm() : TFenster("FahrzeugForm", QString::fromUtf8("FahrzeugForm")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
