#include "ablauf/FahrplanAusfuhrenForm.h"

#include "rahmen/KalvatronForm.h"

#include <QCloseEvent>

TFahrplanAusfuhrenForm *FahrplanAusfuhrenForm = nullptr;

TFahrplanAusfuhrenForm::TFahrplanAusfuhrenForm() : TFenster("FahrplanAusfuhrenForm", QString::fromUtf8("Fahrplan")) {

}

void TFahrplanAusfuhrenForm::closeEvent(QCloseEvent *e) {
  TFenster::closeEvent(e);
  if (KalvatronForm) KalvatronForm->setEnabled(true);
}
