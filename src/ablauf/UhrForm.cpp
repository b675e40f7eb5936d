#include "ablauf/UhrForm.h"

TUhrForm *UhrForm = nullptr;

TUhrForm::TUhrForm() : TFenster("UhrForm", QString::fromUtf8("Uhr")) {

}
