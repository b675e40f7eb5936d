#include "gleisbild/GleisBildElement.h"

TGleisBildElement::TGleisBildElement(QWidget *Eltern) : QWidget(Eltern) {}

void TGleisBildElement::SetBesetzt(bool Wert) {
  Besetzt = Wert;
  update();
}
