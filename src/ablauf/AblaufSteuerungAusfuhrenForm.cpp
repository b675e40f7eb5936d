#include "ablauf/AblaufSteuerungAusfuhrenForm.h"

TAblaufSteuerungAusfuhrenForm *AblaufSteuerungAusfuhrenForm = nullptr;

TAblaufSteuerungAusfuhrenForm::TAblaufSteuerungAusfuhrenForm() : TFenster("AblaufSteuerungAusfuhrenForm", QString::fromUtf8("AblaufSteuerung")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
