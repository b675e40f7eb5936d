#include "gleisbild/TextElement.h"

#include "core/Einstellungen.h"
#include "core/Komponenten.h"
#include "gleisbild/ElementDialoge.h"
#include "gleisbild/GleisBildDienst.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/SchalterElement.h"
#include "plattform/Farben.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
QList<TTextElement *> &Lebende() {
  static QList<TTextElement *> l;
  return l;
}
} // namespace

const QList<TTextElement *> &TTextElement::AlleTexte() { return Lebende(); }

TTextElement::TTextElement(QWidget *Owner) : QFrame(Owner) {
  Lebende().append(this);
  resize(width(), 20);
  AussehenAnwenden();
  if (TKomponentenListe *k = HauptKomponenten(); k && Owner == k->Besitzer()) k->Hinzufuegen(this);
}

TTextElement::~TTextElement() { Lebende().removeAll(this); }

bool TTextElement::AufDemHauptfenster() const { return Hauptfenster() && parentWidget() == Hauptfenster(); }

void TTextElement::AussehenAnwenden() {
  setFont(PlanSchrift(SchriftName, SchriftGroesse, SchriftStil));
  update();
}

void TTextElement::AuswahlAufhebenAlle() {
  for (TTextElement *t : Lebende())
    if (t->AuswahlMarkiert) {
      t->AuswahlMarkiert = false;
      t->update();
    }
}

void TTextElement::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), TColorZuQColor(Farbe));
  p.setFont(font());
  p.setPen(TColorZuQColor(SchriftFarbe));
  p.drawText(rect(), Qt::AlignCenter, Caption);
  p.setPen(AuswahlMarkiert && !AufDemHauptfenster() ? QColor(Qt::red) : QColor(128, 128, 128));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TTextElement::DialogOeffnen() {
  GleisBildDienst().EditorPanelsVerbergen();
  GleisBildDienst().HaltestelleAuswahlVerbergen();
  if (TSchalterDialog *d = TSchalterDialog::Aktuell()) d->hide();
  InBearbeitung = true;
  if (TTextAendernDialog *t = TTextAendernDialog::Aktuell()) t->Oeffnen(*this);
}

void TTextElement::mousePressEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton) return;
  switch (GleisbildModus) {
  case 2:
    if (AufDemHauptfenster()) DialogOeffnen();
    break;
  case 3:
    if (AufDemHauptfenster()) {
      FZiehen = true;
      FZiehenStart = e->globalPosition().toPoint();
      FZiehenOrt = pos();
    }
    break;
  case 4:
    GleisBildDienst().ElementpanelAuswahlAufheben();
    TGleisBildElement::AuswahlAufhebenAlle();
    TSchalterElement::AuswahlAufhebenAlle();
    AuswahlAufhebenAlle();
    if (!AufDemHauptfenster()) {
      AuswahlMarkiert = true;
      update();
    }
    NeuesElementTyp = 200;
    break;
  default:
    break;
  }
}

void TTextElement::mouseMoveEvent(QMouseEvent *e) {
  if (FZiehen && GleisbildModus == 3 && (e->buttons() & Qt::LeftButton)) {
    raise();
    move(FZiehenOrt + (e->globalPosition().toPoint() - FZiehenStart));
  }
}

void TTextElement::mouseReleaseEvent(QMouseEvent *) {
  if (!FZiehen) return;
  FZiehen = false;
  if (pos() != FZiehenOrt) {
    move(PlanOrtBegrenzt(pos()));
    GleisplanGeaendert = true;
  }
}
