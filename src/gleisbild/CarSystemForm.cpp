#include "gleisbild/CarSystemForm.h"

TCarSystemForm *CarSystemForm = nullptr;

TCarSystemForm::TCarSystemForm() : TFenster("CarSystemForm", QString::fromUtf8("Car System - Fahrzeug Strassensteuerung")) {

}
