#include "haltestellen/ZugdatenForm.h"

TZugdatenForm *ZugdatenForm = nullptr;

TZugdatenForm::TZugdatenForm() : TFenster("ZugdatenForm", QString::fromUtf8("ZugDaten für ")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
}
