#include "ablauf/FahrplanAusfuhrenForm.h"

TFahrplanAusfuhrenForm *FahrplanAusfuhrenForm = nullptr;

TFahrplanAusfuhrenForm::TFahrplanAusfuhrenForm() : TFenster("FahrplanAusfuhrenForm", QString::fromUtf8("Fahrplan")) {

}
