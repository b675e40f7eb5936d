#include "gleisbild/CarSystemElement.h"

#include "core/Nachrichten.h"
#include "gleisbild/CarSystemBild.h"
#include "gleisbild/CarSystemForm.h"
#include "plattform/Farben.h"
#include "plattform/Klartext.h"
#include "plattform/Zahlen.h"

#include <QMouseEvent>
#include <QPainter>

int CarElementZaehler = 0;

QString CarElementHint(int Typ) {
  switch (Typ) {
  case 1: return "Bogen 2 Spurig";
  case 2: return "Gerade 2 Spurig";
  case 7: return "Gerade 1 Spurig";
  case 12: return "Abzweigung 2 spurig";
  case 13: case 14: return "Bogen 1 spurig";
  case 15: return "Kreuzung 2 Spurig";
  default:
    if ((Typ >= 3 && Typ <= 6) || (Typ >= 8 && Typ <= 11) || (Typ >= 35 && Typ <= 42))
      return "Abzweigung 1 spurig";
    return QString();
  }
}

bool CarElementSchaltbar(int Typ) {
  return Typ == 2 || Typ == 7 || Typ == 4 || Typ == 9 || Typ == 12 || Typ == 15;
}

// ---- TCarSystemElement

TCarSystemElement::TCarSystemElement(QWidget *Eltern) : QWidget(Eltern) {
  setObjectName("CarSystemElement" + QString::number(CarElementZaehler));
  ++CarElementZaehler;
  resize(20, 20);
  setAttribute(Qt::WA_OpaquePaintEvent, true);
}

TCarSystemElement::~TCarSystemElement() {
  --CarElementZaehler;
  if (CarAusgewaehltesElement == this) CarAusgewaehltesElement = nullptr;
  if (!IstPaletteElement())
    if (TCarSystemForm *f = Fenster()) f->ElementEntfernt(this);
}

TCarSystemForm *TCarSystemElement::Fenster() const {
  for (QObject *o = parent(); o; o = o->parent())
    if (auto *f = qobject_cast<TCarSystemForm *>(o)) return f;
  return nullptr;
}

void TCarSystemElement::SetCarElementTyp(qint32 Wert) { FCarElementTyp = Wert; }

void TCarSystemElement::SetCarDrehung(qint32 Wert) {
  FCarDrehung = Wert;
  update();
}

void TCarSystemElement::SetCarMagnetArtNr(qint32 Wert) {
  FCarMagnetArtNr = Wert;
  update();
}

void TCarSystemElement::SetCarStopstelle(bool Wert) {
  FCarStopstelle = Wert;
  update();
}

void TCarSystemElement::SetCarHaltestelle(bool Wert) {
  FCarHaltestelle = Wert;
  update();
}

void TCarSystemElement::SetCarStellung(qint32 Wert) {
  FCarStellung = Wert;
  if (FCarMagnetArtNr != 0) NachrichtAnAlle(WM_MAG, FCarMagnetArtNr, Wert);
  update();
}

void TCarSystemElement::SetShowHint(bool Wert) {
  FShowHint = Wert;
  KlartextHinweis(this, Wert ? Hint : QString());
}

void TCarSystemElement::SetAuswahlRahmen(bool Wert) {
  if (FAuswahlRahmen == Wert) return;
  FAuswahlRahmen = Wert;
  update();
}

int TCarSystemElement::BildZeile() const {
  return CarBildZustandZeile(FCarElementTyp, FCarMagnetArtNr, FCarStopstelle, FCarHaltestelle,
                             FCarStellung, IstPaletteElement());
}

void TCarSystemElement::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (const QImage &Sheet = CarBildBitmap(); !Sheet.isNull()) {
    const QRect z = CarBildZelle(FCarElementTyp, FCarDrehung, BildZeile());
    p.drawImage(QRect(0, 0, 20, 20), Sheet, z);
  }
  if (FAuswahlRahmen) {
    p.setPen(TColorZuQColor(clRed));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, 19, 19);
  }
}

void TCarSystemElement::MouseDown(Qt::MouseButton Button) {
  if (TCarSystemForm *f = Fenster()) f->ElementMouseDown(this, Button);
}

void TCarSystemElement::mousePressEvent(QMouseEvent *e) {
  e->accept();
  MouseDown(e->button());
}

void TCarSystemElement::mouseMoveEvent(QMouseEvent *e) { e->accept(); }
void TCarSystemElement::mouseReleaseEvent(QMouseEvent *e) { e->accept(); }

// ---- TCarSystemElementpanel

namespace {
struct TPalettenPlatz { int Typ, Drehung; };
// Four columns, rows 1..21 (the last row holds two tiles).
const TPalettenPlatz PalettenTabelle[21][4] = {
    {{1, 1}, {1, 4}, {1, 7}, {1, 10}},     {{2, 1}, {2, 4}, {2, 7}, {2, 10}},
    {{3, 1}, {4, 1}, {5, 1}, {6, 1}},      {{7, 10}, {2, 4}, {2, 4}, {7, 4}},
    {{6, 7}, {5, 7}, {4, 7}, {3, 7}},      {{8, 1}, {9, 1}, {10, 1}, {11, 1}},
    {{7, 4}, {2, 4}, {2, 4}, {7, 10}},     {{11, 7}, {10, 7}, {9, 7}, {11, 4}},
    {{4, 10}, {2, 7}, {2, 7}, {5, 4}},     {{3, 10}, {7, 7}, {7, 7}, {6, 4}},
    {{6, 10}, {7, 1}, {7, 1}, {3, 4}},     {{5, 10}, {2, 1}, {2, 1}, {4, 4}},
    {{9, 10}, {2, 1}, {2, 1}, {10, 4}},    {{8, 10}, {7, 1}, {7, 1}, {11, 4}},
    {{11, 10}, {7, 7}, {7, 7}, {8, 4}},    {{10, 10}, {2, 1}, {2, 1}, {9, 4}},
    {{12, 1}, {12, 4}, {12, 7}, {12, 10}}, {{13, 1}, {13, 4}, {14, 1}, {14, 4}},
    {{13, 10}, {13, 7}, {14, 10}, {14, 7}}, {{15, 1}, {15, 4}, {15, 7}, {15, 10}},
    {{16, 1}, {17, 1}, {0, 0}, {0, 0}},
};
const int PalettenLinks[4] = {6, 27, 48, 69};
} // namespace

TCarSystemElementpanel::TCarSystemElementpanel(QWidget *Eltern) : QFrame(Eltern) {
  setObjectName("CarSystemElementpanel");
  setGeometry(248, 88, 100, 452);
  setFrameShape(QFrame::Box);
  setLineWidth(1);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, TColorZuQColor(clInactiveCaption));
  setPalette(pal);
  hide();
}

void TCarSystemElementpanel::paintEvent(QPaintEvent *e) {
  QFrame::paintEvent(e);
  if (!FGefuellt) PaletteFuellen();
  QPainter p(this);
  p.setPen(Qt::black);
  p.drawRect(5, 5, 84, 84);
  for (int v : {26, 47, 68, 89}) {
    p.drawLine(v, 5, v, 89);
    p.drawLine(5, v, 89, v);
  }
}

void TCarSystemElementpanel::showEvent(QShowEvent *e) {
  QFrame::showEvent(e);
  if (!FGefuellt) PaletteFuellen();
}

void TCarSystemElementpanel::PaletteFuellen() {
  if (FGefuellt) return;
  FGefuellt = true;
  for (int k = 0; k < 21; ++k)
    for (int s = 0; s < 4; ++s) {
      const TPalettenPlatz &pl = PalettenTabelle[k][s];
      if (pl.Typ == 0) continue;
      PaletteElementErzeugen(pl.Typ, pl.Drehung, PalettenLinks[s], 6 + 21 * k);
    }
}

TCarSystemElement *TCarSystemElementpanel::PaletteElementErzeugen(int Typ, int Drehung, int Links,
                                                                   int Oben) {
  auto *e = new TCarSystemElement(this);
  e->Tag = CarPaletteTag;
  e->SetCarElementTyp(Typ);
  e->SetCarDrehung(Drehung);
  e->Hint = CarElementHint(Typ);
  e->SetShowHint(true);
  e->move(Links, Oben);
  e->show();
  FElemente.append(e);
  return e;
}

void TCarSystemElementpanel::PaletteAktualisieren() {
  for (TCarSystemElement *e : FElemente) e->SetAuswahlRahmen(false);
  update();
}

void TCarSystemElementpanel::MouseDown() {
  PaletteAktualisieren();
  CarAuswahlTyp = 0;
  CarAuswahlDrehung = 0;
}

void TCarSystemElementpanel::mousePressEvent(QMouseEvent *e) {
  e->accept();
  if (e->button() == Qt::LeftButton) FZiehStart = e->position().toPoint();
  MouseDown();
}

void TCarSystemElementpanel::mouseMoveEvent(QMouseEvent *e) {
  e->accept();
  if (!(e->buttons() & Qt::LeftButton)) return;
  move(pos() + e->position().toPoint() - FZiehStart);
}
