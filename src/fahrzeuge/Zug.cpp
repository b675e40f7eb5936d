#include "fahrzeuge/Zug.h"

TZug::TZug(QWidget *Eltern) : QWidget(Eltern) {}
