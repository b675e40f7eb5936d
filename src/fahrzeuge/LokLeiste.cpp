#include "fahrzeuge/LokLeiste.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "core/HauptfensterDaten.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "plattform/BildDatei.h"
#include "plattform/Dialoge.h"
#include "plattform/Farben.h"
#include "plattform/HauptThread.h"
#include "plattform/Klartext.h"
#include "plattform/Pfade.h"
#include "plattform/Sicher.h"
#include "plattform/Zahlen.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace {

TLokLeiste *AktuelleLeiste = nullptr;

void Farbe(QWidget *w, TColor c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, TColorZuQColor(c));
  w->setPalette(p);
}

// A panel's label: centred, in the small font.
QLabel *KleinMittig(QLabel *l) {
  l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  QFont f = l->font();
  f.setPointSize(8);
  l->setFont(f);
  return l;
}

QString ZentraleName(int Typ) {
  switch (Typ) {
  case 1: return QStringLiteral("Central Station 1");
  case 2: return QStringLiteral("ECOS 1");
  case 3: return QStringLiteral("ECOS 2");
  default: return QString();
  }
}

// Width of one button on a bar of that width.
int TastenBreite(const QWidget *Leiste) { return Leiste ? qMax(0, (Leiste->width() - 35) / 12) : 0; }

// The main window's default picture, whichever picture class it keeps it in.
[[maybe_unused]] QPixmap AlsPixmap(const QPixmap &b) { return b; }
[[maybe_unused]] QPixmap AlsPixmap(const QImage &b) { return QPixmap::fromImage(b); }

} // namespace

// ---- TLokTaste --------------------------------------------------------------------------------

TLokTaste::TLokTaste(QWidget *Eltern, int Tag_) : QFrame(Eltern), Tag(Tag_) {
  setObjectName(QStringLiteral("LokTaste") + QString::number(Tag));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setAutoFillBackground(true);
  Farbe(this, clBtnFace);
  const int w = TastenBreite(Eltern);
  const int h = Eltern ? qMax(0, Eltern->height() - 10) : 68;
  setGeometry((Tag - 1) * w, 2, w, h);

  LokBild = FormElementMit<TLokBildAnzeige>(this, "LokBild", QRect(2, 22, qMax(0, w - 4), 25), true);
  connect(LokBild, &TLokBildAnzeige::Klick, this, [this] { Sicher([this] { LokBildClick(); }); });

  LokStopBtn = FormElement<QToolButton>(this, "LokStopBtn", QRect(5, 48, 20, 17), {}, "Stop Lok");
  LokStopBtn->setIconSize(QSize(16, 14));
  LokStopBtn->setFocusPolicy(Qt::NoFocus);
  connect(LokStopBtn, &QToolButton::clicked, this, [this] { Sicher([this] { LokStopBtnClick(); }); });

  SpeedButtonLicht = FormElement<QToolButton>(this, "SpeedButtonLicht", QRect(30, 48, 22, 17), {}, "Licht An - Aus");
  SpeedButtonLicht->setIconSize(QSize(16, 14));
  SpeedButtonLicht->setFocusPolicy(Qt::NoFocus);
  connect(SpeedButtonLicht, &QToolButton::clicked, this, [this] { Sicher([this] { LichtBtnClick(); }); });

  LokLabel = KleinMittig(FormElement<QLabel>(this, "LokLabel", QRect(5, 5, qMax(0, w - 30), 15), "Keine Lok"));
  // Right of the light button up to the button's inner edge: as wide as the name label, it would
  // reach past the button and its centred text would be cut by the button's edge.
  ZugverfolgungLabel = KleinMittig(
      FormElement<QLabel>(this, "ZugverfolgungLabel", QRect(55, 48, qMax(0, w - 55 - 2 * frameWidth()), 17), "<--->"));
  ZugVerbundenLabel = KleinMittig(FormElement<QLabel>(this, "ZugVerbundenLabel", QRect(5, 40, qMax(0, w - 10), 28),
                                                      "Lok ist nicht mit \rZentrale verbunden"));
  ZugVerbundenLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  {
    QPalette p = ZugVerbundenLabel->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    ZugVerbundenLabel->setPalette(p);
  }
  KlartextHinweis(ZugVerbundenLabel, ZugVerbundenLabel->text());
  ZugVerbundenLabel->hide();
  hide();
}

void TLokTaste::LokBildClick() {
  TZug *Zug = ZugZeiger;
  if (!Zug) return;
  Zug->Neuzeichnen();
  if (CentraleTyp >= 1 && CentraleTyp <= 3) {
    if (Zug->ZugVerbunden) {
      Zug->setHidden(!Zug->isHidden());
    } else if (MessageDlg("Zug : " + Zug->ZugName + " ist nicht an Zentrale (" + ZentraleName(CentraleTyp) +
                              ") gebunden " + "\r" + " Lokdatenbank öffnen ?",
                          mtConfirmation, mbYesNo) == mrYes) {
      FahrzeugDienst().FahrzeugDatenbankOeffnen();
    }
  } else {
    Zug->setHidden(!Zug->isHidden());
  }
}

void TLokTaste::LokStopBtnClick() {
  if (TZug *Zug = ZugZeiger) {
    Zug->BenutzerBefehl();
    Zug->SetLokSpeed(0);
  }
}

void TLokTaste::LichtBtnClick() {
  // The panel's own light handler; this button's glyph follows at the next rebuild.
  if (TZug *Zug = ZugZeiger) Zug->MyLichtButtonClickEvent();
}

// ---- TLokLeiste -------------------------------------------------------------------------------

TLokLeiste::TLokLeiste(QFrame *Panel, QToolButton *Plus, QToolButton *Minus)
    : QObject(Panel), FPanel(Panel), FPlus(Plus), FMinus(Minus) {
  HauptThreadPruefen();
  setObjectName("LokLeiste");
  for (int n = 1; n <= 12; ++n) FTasten[n] = new TLokTaste(Panel, n);
  if (Plus) connect(Plus, &QToolButton::clicked, this, [this] { Sicher([this] { SpeedBLokPanelPlusClick(); }); });
  if (Minus) connect(Minus, &QToolButton::clicked, this, [this] { Sicher([this] { SpeedBLokPanelMinusClick(); }); });
  if (Panel) Panel->installEventFilter(this);
  AktuelleLeiste = this;
}

TLokLeiste::~TLokLeiste() {
  if (AktuelleLeiste == this) AktuelleLeiste = nullptr;
}

TLokLeiste *TLokLeiste::Aktuell() { return AktuelleLeiste; }

void TLokLeiste::LokTasteFuellen(TLokTaste *Taste) {
  if (!Taste) return;
  // 1. Width and place of the key in the bar.
  const int w = TastenBreite(FPanel);
  Taste->setGeometry(w * (Taste->Tag - 1) + 2, Taste->y(), w, Taste->height());
  // 2. A key without a train is emptied and hidden.
  TZug *Zug = Taste->ZugZeiger;
  if (!Zug) {
    Taste->LokBild->Leeren();
    Taste->hide();
    return;
  }
  // 3. Picture, name, stop and light glyphs of the train.
  Taste->LokBild->setGeometry(2, Taste->LokBild->y(), qMax(0, w - 4), Taste->LokBild->height());
  QPixmap Bild;
  const QString Pfad = PfadAufloesen(Zug->BildDatei);
  if (QFileInfo(Pfad).isFile()) {
    const QImage b = BildDateiLesen(Pfad);
    if (!b.isNull()) Bild = QPixmap::fromImage(b);
  }
  if (Bild.isNull()) Bild = LokBildStandardPixmap();
  Taste->LokBild->SetBild(Bild);
  Taste->LokLabel->setText(Zug->ZugName);
  Taste->LokStopBtn->setIcon(ZugGlyph(1));
  Taste->SpeedButtonLicht->setIcon(ZugGlyph(Zug->Funktion[0] ? 4 : 5));
  // 4. Without a station every control of the key is usable.
  if (CentraleTyp == 0) {
    Taste->LokStopBtn->setEnabled(true);
    Taste->SpeedButtonLicht->setEnabled(true);
    Taste->LokBild->setEnabled(true);
    Taste->ZugVerbundenLabel->hide();
  }
}

void TLokLeiste::LokLeisteAufbauen() {
  HauptThreadPruefen();
  // 1. Every key loses its train.
  for (int n = 1; n <= 12; ++n) {
    TLokTaste *t = FTasten[n];
    if (TZug *z = t->ZugZeiger) z->LokTasteNr = 0;
    t->ZugZeiger = nullptr;
    t->hide();
    LokTasteFuellen(t);
  }
  // 2. The shown range fits the list.
  const int Anzahl = int(LokLeisteListe.size());
  if (Anzahl < LokLeisteLetzte) LokLeisteLetzte = Anzahl;
  if (Anzahl < 12) LokLeisteErste = 1;
  // 3. The trains of the range onto the keys, in list order.
  int n = 0;
  for (int k = qMax(1, LokLeisteErste); k <= LokLeisteLetzte && k <= Anzahl && n < 12; ++k) {
    ++n;
    TLokTaste *t = FTasten[n];
    TZug *z = LokLeisteListe[k - 1];
    t->ZugZeiger = z;
    if (!z) continue;
    if (CentraleTyp >= 1 && CentraleTyp <= 3)
      z->hide();
    else
      z->ZugVerbunden = true;
    Farbe(t, z->ZugVerbunden ? clBtnFace : clGradientActiveCaption);
    z->LokTasteNr = n;
    LokTasteFuellen(t);
    t->show();
  }
  // 4. The paging buttons.
  if (FMinus) FMinus->setEnabled(LokLeisteErste != 1);
  if (FPlus) FPlus->setEnabled(LokLeisteLetzte < Anzahl);
}

void TLokLeiste::SpeedBLokPanelPlusClick() {
  const int Anzahl = int(LokLeisteListe.size());
  if (LokLeisteLetzte < Anzahl) {
    LokLeisteLetzte += 12;
    LokLeisteErste += 12;
  }
  if (LokLeisteLetzte > Anzahl) LokLeisteLetzte = Anzahl;
  LokLeisteAufbauen();
}

void TLokLeiste::SpeedBLokPanelMinusClick() {
  if (LokLeisteErste > 12) {
    LokLeisteErste -= 12;
    LokLeisteLetzte -= 12;
  }
  if (LokLeisteLetzte < 12) LokLeisteLetzte = 12;
  LokLeisteAufbauen();
}

bool TLokLeiste::eventFilter(QObject *Objekt, QEvent *Ereignis) {
  if (Objekt == FPanel && FPanel) {
    switch (Ereignis->type()) {
    case QEvent::MouseButtonPress: {
      auto *m = static_cast<QMouseEvent *>(Ereignis);
      if (m->button() == Qt::LeftButton) {
        FZiehen = true;
        FZiehStart = m->globalPosition().toPoint() - FPanel->pos();
      }
      break;
    }
    case QEvent::MouseMove: {
      auto *m = static_cast<QMouseEvent *>(Ereignis);
      if (FZiehen && (m->buttons() & Qt::LeftButton)) FPanel->move(m->globalPosition().toPoint() - FZiehStart);
      break;
    }
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent *>(Ereignis)->button() == Qt::LeftButton) FZiehen = false;
      break;
    default: break;
    }
  }
  return QObject::eventFilter(Objekt, Ereignis);
}

// ---- free functions ---------------------------------------------------------------------------

void LokLeisteAufbauen() {
  if (TLokLeiste *l = TLokLeiste::Aktuell()) l->LokLeisteAufbauen();
}

void SpeedBLokPanelPlusClick() {
  if (TLokLeiste *l = TLokLeiste::Aktuell()) l->SpeedBLokPanelPlusClick();
}

void SpeedBLokPanelMinusClick() {
  if (TLokLeiste *l = TLokLeiste::Aktuell()) l->SpeedBLokPanelMinusClick();
}

void ZugeVerstecken() {
  for (TZug *z : ZugListe) {
    if (!z) continue;
    z->Sichtbar = !z->isHidden();
    z->hide();
  }
}

void ZugeAnzeigen() {
  for (TZug *z : ZugListe) {
    if (!z) continue;
    z->setVisible(z->Sichtbar);
  }
}
