#include "haltestellen/FahrstrasseCheckForm.h"

TFahrstrasseCheckForm *FahrstrasseCheckForm = nullptr;

TFahrstrasseCheckForm::TFahrstrasseCheckForm() : TFenster("FahrstrasseCheckForm", QString::fromUtf8("Fahrstrasse CheckForm")) {

}
