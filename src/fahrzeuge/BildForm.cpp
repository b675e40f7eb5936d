#include "fahrzeuge/BildForm.h"

#include "core/Formular.h"
#include "core/LogBuch.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "fahrzeuge/Zug.h"
#include "plattform/BildDatei.h"
#include "plattform/Pfade.h"

#include <QCloseEvent>

TBildForm *BildForm = nullptr;

TBildForm::TBildForm() : TFenster("BildForm", QString::fromUtf8("BildForm")) {
  setWindowFlags(windowFlags() | Qt::Window | Qt::WindowStaysOnTopHint);
  resize(800, 600);
  Image1 = FormElementMit<TLokBildAnzeige>(this, "Image1", rect(), true);
}

bool TBildForm::BildDateiZeigen(const QString &Datei) {
  QString fehler;
  const QImage bild = BildDateiLesen(Datei, &fehler);
  if (bild.isNull()) {
    LogBuchEintrag("Bild kann nicht angezeigt werden: " + Datei + " (" + fehler + ")", 1);
    return false;
  }
  Image1->Leeren();
  Image1->SetBild(QPixmap::fromImage(bild));
  setWindowTitle(Datei);
  show();
  raise();
  return true;
}

void TBildForm::FormClose() {
  if (FahrzeugForm) FahrzeugForm->setEnabled(true);
}

void TBildForm::resizeEvent(QResizeEvent *e) {
  TFenster::resizeEvent(e);
  Image1->setGeometry(Flaeche()->rect());
}

void TBildForm::closeEvent(QCloseEvent *e) {
  TFenster::closeEvent(e);
  FormClose();
}
