#include "ablauf/FahrplanAusfuhrenForm.h"

#include "core/Komponenten.h"

#include <QCloseEvent>

TFahrplanAusfuhrenForm *FahrplanAusfuhrenForm = nullptr;
QTime Modellzeit(0, 0, 45, 7);

TFahrplanAusfuhrenForm::TFahrplanAusfuhrenForm() : TFenster("FahrplanAusfuhrenForm", QString::fromUtf8("Fahrplan")) {
  Modellzeit = QTime(0, 0, 45, 7);

}

void TFahrplanAusfuhrenForm::closeEvent(QCloseEvent *e) {
  TFenster::closeEvent(e);
  if (QWidget *h = Hauptfenster()) h->setEnabled(true);
}
