#include "gleisbild/FormRuckmeldekontakte.h"

TFormRuckmeldekontakte *FormRuckmeldekontakte = nullptr;

TFormRuckmeldekontakte::TFormRuckmeldekontakte() : TFenster("FormRuckmeldekontakte", QString::fromUtf8("Rückmeldekontakte")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
