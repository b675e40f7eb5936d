#include "ablauf/FahrplanAusfuhrenForm.h"

#include "core/Komponenten.h"

#include <QCloseEvent>

TFahrplanAusfuhrenForm *FahrplanAusfuhrenForm = nullptr;

TFahrplanAusfuhrenForm::TFahrplanAusfuhrenForm() : TFenster("FahrplanAusfuhrenForm", QString::fromUtf8("Fahrplan")) {

}

void TFahrplanAusfuhrenForm::closeEvent(QCloseEvent *e) {
  TFenster::closeEvent(e);
  if (QWidget *h = Hauptfenster()) h->setEnabled(true);
}
