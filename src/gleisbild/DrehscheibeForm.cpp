#include "gleisbild/DrehscheibeForm.h"

TDrehscheibeForm *DrehscheibeForm = nullptr;

TDrehscheibeForm::TDrehscheibeForm() : TFenster("DrehscheibeForm", QString::fromUtf8("DrehscheibeForm")) {

}
