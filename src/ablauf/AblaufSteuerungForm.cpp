#include "ablauf/AblaufSteuerungForm.h"

TAblaufSteuerungForm *AblaufSteuerungForm = nullptr;

TAblaufSteuerungForm::TAblaufSteuerungForm() : TFenster("AblaufSteuerungForm", QString::fromUtf8("Ablauf Steuerung ")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
