#include "haltestellen/HaltestelleEditorElement.h"

#include "core/BildListen.h"
#include "gleisbild/GleisBildElement.h"
#include "core/Einstellungen.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace {

void Bildknopf(QWidget *Eltern, const QString &Name, int Left, int Bild) {
  auto *b = new QToolButton(Eltern);
  b->setObjectName(Name);
  b->setGeometry(Left, 0, 20, 20);
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  if (THauptfensterBilder *l = HauptfensterBilder()) b->setIcon(l->SpeedBtnPanelImageList.Symbol(Bild));
}

QString Stellen(qint32 Wert, int n) { return QStringLiteral("%1").arg(Wert, n, 10, QLatin1Char('0')); }

} // namespace

THaltestelleEditorElement::THaltestelleEditorElement(QWidget *Eltern, qint32 Art, const QString &HaltestelleName)
    : QFrame(Eltern), Art(Art), HaltestelleName(HaltestelleName) {
  resize(Breite(Art), 20);
  switch (Art) {
  case 1: Bildknopf(this, "ImageLinks", 0, 10); Bildknopf(this, "ImageRechts", 105, 12); break;
  case 2: Bildknopf(this, "ImageLinks", 0, 14); Bildknopf(this, "ImageRechts", 105, 12); break;
  case 3: Bildknopf(this, "ImageLinks", 0, 10); Bildknopf(this, "ImageRechts", 105, 15); break;
  case 21: Bildknopf(this, "ImageLinks", 0, 32); break;
  default: break;
  }
}

int THaltestelleEditorElement::Breite(qint32 Art) {
  if (Art >= 1 && Art <= 3) return 125;
  if (Art == 21) return 20;
  return 83;
}

int THaltestelleEditorElement::TextLinks(qint32 Art, int TextBreite) {
  const int versatz = (Art == 10 || Art == 21) ? 0 : 20;
  return TextBreite < Breite(Art) ? versatz + (80 - TextBreite) / 2 : versatz + 2;
}

void THaltestelleEditorElement::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  p.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
  if (Art == 21) return;
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(12);
  p.setFont(f);
  p.setPen(Qt::black);
  const QFontMetrics m(f);
  p.drawText(TextLinks(Art, m.horizontalAdvance(HaltestelleName)), 2 + m.ascent(), HaltestelleName);
}

QWidget *FahrstrassenElementAnzeigen(QWidget *Panel, qint32 Art, qint32 Symbol, const QString &Text, int Top,
                                     int Left, qint32 Nummer) {
  if (Symbol == 0) {
    auto *s = new THaltestelleEditorElement(Panel, Art, Text);
    s->move(Left, Top);
    s->show();
    return s;
  }
  auto *e = new TGleisBildElement(Panel);
  e->setParent(Panel);
  const bool geaendert = GleisplanGeaendert; // an icon is no change of the plan
  e->SetGleisBildNr(Symbol);
  GleisplanGeaendert = geaendert;
  e->move(Left, Top);
  e->setAttribute(Qt::WA_TransparentForMouseEvents);
  const QString ort = Stellen(Left, 4) + "_" + Stellen(Top, 4);
  if (Symbol == 55 || Symbol == 56 || Symbol == 82 || Symbol == 83) {
    e->Art = 3;
    e->setObjectName("Doppelkreuzweiche" + Stellen(Symbol, 3) + "_" + ort);
  } else if (Symbol >= 62 && Symbol <= 80) {
    e->Art = 2;
    e->setObjectName("Weiche_" + Stellen(Symbol, 3) + "_" + ort);
    e->Stellung = Text.toInt();
    e->setToolTip("Weiche " + QString::number(Nummer));
  } else if (Symbol >= 1 && Symbol <= 12) {
    e->Art = 3;
    e->setObjectName("Signal" + Stellen(Symbol, 3) + "_" + ort);
    e->setToolTip("Signal " + QString::number(Nummer) +
                  QString::fromUtf8(" Bei Fahrstrasse Start auf Grün. Bei vorbeifahrt wieder auf Rot"));
  } else if (Symbol >= 49 && Symbol <= 52) {
    e->Art = 3;
    e->setObjectName("Bahnubergang" + Stellen(Symbol, 3) + "_" + ort);
  } else if (Symbol == 53 || Symbol == 54) {
    e->Art = 3;
    e->setObjectName("Uberfuhrung" + Stellen(Symbol, 3) + "_" + ort);
  }
  e->MagnetArtNr = Nummer;
  e->show();
  auto *nr = new QLabel(QString::number(Nummer), e);
  nr->setObjectName("Nummer");
  QFont f(QStringLiteral("Arial"));
  f.setPixelSize(12);
  f.setBold(true);
  nr->setFont(f);
  nr->setStyleSheet(QStringLiteral("color: red; background: white;"));
  nr->move(5, 4);
  nr->adjustSize();
  nr->show();
  return e;
}
