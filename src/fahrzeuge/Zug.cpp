#include "fahrzeuge/Zug.h"

#include "core/BildListen.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "core/HauptfensterDaten.h"
#include "core/Komponenten.h"
#include "core/LogBuch.h"
#include "core/StationsVerbindung.h"
#include "core/Nachrichten.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "plattform/BildDatei.h"
#include "plattform/Dialoge.h"
#include "plattform/Farben.h"
#include "plattform/HauptThread.h"
#include "plattform/Klartext.h"
#include "plattform/Pfade.h"
#include "plattform/Sicher.h"
#include "plattform/Zahlen.h"

#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <utility>

namespace {

// The folder of the loco pictures, without a trailing separator.
QString LokBilderOrdner() {
  QString o = VerzeichnisLokBilder;
  while (o.endsWith('/') || o.endsWith('\\')) o.chop(1);
  return o;
}

QToolButton *SpeedButton(QWidget *Eltern, const QString &Name, int x, int y, const QString &Hinweis) {
  auto *b = FormElement<QToolButton>(Eltern, Name, QRect(x, y, 20, 20));
  b->setIconSize(QSize(18, 17));
  b->setFocusPolicy(Qt::NoFocus);
  if (!Hinweis.isEmpty()) KlartextHinweis(b, Hinweis);
  return b;
}

// A panel's label: centred, in the small font.
QLabel *KleinMittig(QLabel *l) {
  l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  QFont f = l->font();
  f.setPointSize(8);
  l->setFont(f);
  return l;
}

// The name cut to its first 17 characters.
QString Kurzname(const QString &Name) { return Name.left(17); }

void Hintergrund(QWidget *w, TColor Farbe) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, TColorZuQColor(Farbe));
  w->setPalette(p);
}

// Loads a picture file (any format the file holds, whatever its extension says); a null image
// when it cannot be read.
QImage BildLaden(const QString &Datei, QString &Fehler) {
  return BildDateiLesen(Datei, &Fehler);
}

// The main window's pictures are read and written through these, whichever picture class it
// keeps them in.
[[maybe_unused]] QImage AlsBild(const QImage &b) { return b; }
[[maybe_unused]] QImage AlsBild(const QPixmap &b) { return b.toImage(); }
[[maybe_unused]] void BildSetzen(QImage &Ziel, const QImage &b) { Ziel = b; }
[[maybe_unused]] void BildSetzen(QPixmap &Ziel, const QImage &b) { Ziel = QPixmap::fromImage(b); }

// A thumbnail like the one before (every panel with the built-in picture has the same) is the same
// pixmap in the list, not another copy.
QPixmap VorschauPixmap(const QImage &Vorschau) {
  static QImage Letzte;
  static QPixmap LetztePixmap;
  if (LetztePixmap.isNull() || Vorschau != Letzte) {
    Letzte = Vorschau;
    LetztePixmap = QPixmap::fromImage(Vorschau);
  }
  return LetztePixmap;
}

} // namespace

QPixmap LokBildStandardPixmap() {
  static QPixmap Pixmap;
  static qint64 Schluessel = 0;
  const QImage Standard = AlsBild(LokBildStandard);
  if (Pixmap.isNull() || Schluessel != Standard.cacheKey()) {
    Pixmap = QPixmap::fromImage(Standard);
    Schluessel = Standard.cacheKey();
  }
  return Pixmap;
}

QPixmap ZugGlyph(int Index) {
  THauptfensterBilder *Bilder = HauptfensterBilder();
  return Bilder ? Bilder->ZugImageList.Bild(Index) : QPixmap();
}

QPixmap LokFunktionenBild(int Index) {
  QPixmap p = FahrzeugDienst().LokFunktionenBild(Index);
  if (p.isNull()) {
    p = QPixmap(20, 20);
    p.fill(Qt::transparent);
  }
  return p;
}

// ---- TLokBildAnzeige --------------------------------------------------------------------------

TLokBildAnzeige::TLokBildAnzeige(QWidget *Eltern, bool Gestreckt) : QWidget(Eltern), FGestreckt(Gestreckt) {}

void TLokBildAnzeige::SetBild(const QPixmap &Bild) {
  FBild = Bild;
  update();
}

void TLokBildAnzeige::Leeren() {
  FBild = QPixmap();
  update();
}

void TLokBildAnzeige::paintEvent(QPaintEvent *) {
  if (FBild.isNull() || width() <= 0 || height() <= 0) return;
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  QSize Ziel = FBild.size();
  if (FGestreckt || Ziel.width() > width() || Ziel.height() > height())
    Ziel = Ziel.scaled(size(), Qt::KeepAspectRatio);
  p.drawPixmap(QRect(QPoint(0, 0), Ziel), FBild);
}

void TLokBildAnzeige::mouseReleaseEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Klick();
  QWidget::mouseReleaseEvent(e);
}

// ---- TZug -------------------------------------------------------------------------------------

TZug::TZug(QWidget *Eltern) : QFrame(Eltern) {
  HauptThreadPruefen();
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  setAutoFillBackground(true);
  Hintergrund(this, clBtnFace);
  setGeometry(100, 100, 160, 175);
  hide();

  ZugCloseButton = SpeedButton(this, "ZugCloseButton", 138, 3, "Close");
  ZugCloseButton->setIcon(ZugGlyph(0));
  connect(ZugCloseButton, &QToolButton::clicked, this, [this] { Sicher([this] { MyCloseButtonClickEvent(); }); });

  ZugStopButton = SpeedButton(this, "ZugStopButton", 116, 3, "Stop");
  ZugStopButton->setIcon(ZugGlyph(1));
  connect(ZugStopButton, &QToolButton::clicked, this, [this] { Sicher([this] { StopButtonClickEvent(); }); });

  ZugDirectionButton = SpeedButton(this, "ZugDirectionButton", 3, 125, QString());
  connect(ZugDirectionButton, &QToolButton::clicked, this,
          [this] { Sicher([this] { MyDirectionButtonClickEvent(); }); });

  ZugNameLabel = KleinMittig(FormElement<QLabel>(this, "ZugNameLabel", QRect(3, 3, 110, 20), QString()));
  ECOSIDLabel = KleinMittig(FormElement<QLabel>(this, "ECOSIDLabel", QRect(3, 25, 154, 15), QString()));
  ECOSIDLabel->setVisible(CentraleTyp >= 1 && CentraleTyp <= 3);

  ZugImage = FormElementMit<TLokBildAnzeige>(this, "ZugImage", QRect(10, 42, 140, 35), false);

  SpeedButtonLicht = SpeedButton(this, "SpeedButtonLicht", 3, 82, "Licht An - Aus");
  connect(SpeedButtonLicht, &QToolButton::clicked, this, [this] { Sicher([this] { MyLichtButtonClickEvent(); }); });

  ZugSpeedLabel = KleinMittig(FormElement<QLabel>(this, "ZugSpeedLabel", QRect(26, 125, 100, 20), "Leer"));

  ZugInfoButton = SpeedButton(this, "ZugInfoButton", 138, 125, "Zug Info");
  connect(ZugInfoButton, &QToolButton::clicked, this, [this] { Sicher([this] { MyInfoButtonClickEvent(); }); });

  ZugAutomaticButton = SpeedButton(this, "ZugAutomaticButton", 115, 125, "Automatic");
  connect(ZugAutomaticButton, &QToolButton::clicked, this,
          [this] { Sicher([this] { MyAutomaticButtonClickEvent(); }); });

  ZugScrollbar = FormElement<QScrollBar>(this, "ZugScrollbar", QRect(3, 147, 154, 20));
  ZugScrollbar->setOrientation(Qt::Horizontal);
  ZugScrollbar->setRange(0, 0);
  ZugScrollbar->setSingleStep(10);
  ZugScrollbar->setFocusPolicy(Qt::NoFocus);
  // Only user actions reach the handler: setValue from Neuzeichnen triggers no action, so a
  // redraw from a station report never sends a command back.
  connect(ZugScrollbar, &QScrollBar::actionTriggered, this, [this](int) { MyScrollbarScrollEvent(); });
  connect(ZugScrollbar, &QScrollBar::sliderPressed, this, [this] { FSchiebenGesendet = false; });
  connect(ZugScrollbar, &QScrollBar::sliderReleased, this, [this] { Sicher([this] { MyScrollbarReleasedEvent(); }); });

  if (TKomponentenListe *k = HauptKomponenten(); k && Eltern == k->Besitzer()) k->Hinzufuegen(this);
}

TZug::~TZug() {
  // Cells of other lists that refer to this panel become empty; ZugListe keeps its positions.
  for (TZug *&Zelle : ZugListe)
    if (Zelle == this) Zelle = nullptr;
  LokLeisteListe.removeAll(this);
  ZugVerfolgungListe.removeAll(this);
}

QToolButton *TZug::FunktionsTaste(int n) const {
  return (n >= 1 && n <= 16) ? FFunktionsTasten[n] : nullptr;
}

void TZug::FunktionsTastenErstellen() {
  for (int n = 1; n <= 16; ++n) {
    delete FFunktionsTasten[n];
    FFunktionsTasten[n] = nullptr;
  }
  // The layout for up to 12 buttons; more move the lower rows down.
  setFixedHeight(175);
  ZugDirectionButton->move(3, 125);
  ZugSpeedLabel->move(26, 125);
  ZugAutomaticButton->move(115, 125);
  ZugScrollbar->move(3, 147);

  int k = 0;
  for (int n = 1; n <= 16; ++n) {
    if (!FunktionVorhanden[n]) continue;
    ++k;
    int x, y;
    if (k <= 6) {
      x = 4 + 21 * k;
      y = 82;
    } else if (k <= 12) {
      x = 4 + 21 * (k - 6);
      y = 106;
    } else {
      x = 4 + 21 * (k - 12);
      y = 126;
    }
    auto *b = SpeedButton(this, QStringLiteral("SpeedButtonFunc") + QString::number(n).rightJustified(2, '0'), x, y,
                          QStringLiteral("F") + QString::number(n) + " " + FunktionenNamen[n]);
    b->setProperty("Tag", n);
    b->setCheckable(true);
    connect(b, &QToolButton::clicked, this, [this, n] { Sicher([this, n] { MyFunctionButtonClickEvent(n); }); });
    b->show();
    FFunktionsTasten[n] = b;
    if (k > 12) {
      setFixedHeight(194);
      ZugDirectionButton->move(3, 147);
      ZugSpeedLabel->move(26, 147);
      ZugAutomaticButton->move(115, 147);
      ZugScrollbar->move(3, 169);
    }
  }
}

void TZug::Init(qint32 ZugNr_, qint32 Adresse_, qint32 Richtung_, qint32 MaxSpeed_, const QString &Name,
                const QString &Bild) {
  HauptThreadPruefen();
  // 1. Number, name, address; not under outside control.
  ZugDirectionButton->setIcon(ZugGlyph(3));
  ZugNr = ZugNr_;
  ZugName = Name;
  Adresse = Adresse_;
  VirtuelleAdresse = 0;
  ExterneKontrolle = false;
  // 2. The name label.
  ZugNameLabel->setText(Kurzname(Name) + " (" + QString::number(Adresse) + ")");
  // 3. Direction, speed 0 and the speed bar's range.
  Richtung = Richtung_;
  Speed = 0;
  MaxSpeed = quint8(MaxSpeed_ & 0xFF);
  ZugAbfahrtDatenstart = MaxSpeed;
  LokTasteNr = 0;
  ZugScrollbar->setRange(0, MaxSpeed);
  ZugScrollbar->setValue(0);
  ZugScrollbar->setSingleStep(10);
  // 4. The picture's file.
  BildDatei = LokBilderOrdner() + "/" + Bild;
  ZugImage->Leeren();
  // 5. The picture; a missing or unreadable one gives the default picture.
  QImage Quelle;
  const QString Pfad = PfadAufloesen(BildDatei);
  if (!Bild.isEmpty() && QFileInfo(Pfad).isFile()) {
    QString Fehler;
    QImage Geladen = BildLaden(Pfad, Fehler);
    if (Geladen.isNull()) {
      LogBuchEintrag("Lokbild " + BildDatei + " von " + Name + " kann nicht geladen werden (" + Fehler +
                         "), Standardbild wird angezeigt",
                     1);
    } else {
      BildSetzen(LokBildGrafik, Geladen);
      Quelle = Geladen;
      ZugImage->SetBild(QPixmap::fromImage(Geladen));
    }
  }
  if (Quelle.isNull()) {
    Quelle = AlsBild(LokBildStandard);
    ZugImage->SetBild(LokBildStandardPixmap());
  }
  // 6. The thumbnail: the source at half size into the top-left corner of LokBildKlein.
  if (LokBildKlein.isNull()) {
    QImage Leer(80, 20, QImage::Format_RGB32);
    Leer.fill(Qt::white);
    BildSetzen(LokBildKlein, Leer);
  }
  if (!Quelle.isNull()) {
    QPainter p(&LokBildKlein);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(0, 0, Quelle.width() / 2, Quelle.height() / 2), Quelle);
  }
  if (THauptfensterBilder *Bilder = HauptfensterBilder()) {
    TKalvatronBildListe &Liste = Bilder->LokbildImageList;
    Liste.Hinzufuegen(VorschauPixmap(AlsBild(LokBildKlein).copy(0, 0, Liste.Breite(), Liste.Hoehe())));
  }
  // 7. Every function off.
  Funktion.fill(false);
  // 8. The function keys.
  FunktionsTastenErstellen();
  // 9. Not in automatic operation, at no stop, no contact, hidden.
  ZugAutomatic = false;
  AutomaticAktiv = false;
  HaltestelleNr = 999;
  SetZugStatus(0);
  LetzteHaltestelle = 999;
  LetzteFahrstrasse = 999;
  AktuellerKontakt = 0;
  NaechsteHaltestelleNr = 999;
  ZuKontaktNr = 0;
  Sichtbar = false;
  hide();
  // 10. Into the program's train list.
  ZugListe.append(this);
  ZugIndex = int(ZugListe.size()) - 1;
  // 11. The panel's name, and its look.
  setObjectName(QStringLiteral("Zug") + QString::number(ZugNr));
  Neuzeichnen();
}

void TZug::InitFormZugZeiger() {
  ECOSIDLabel->setVisible(CentraleTyp >= 1 && CentraleTyp <= 3);
  FunktionsTastenErstellen();
}

void TZug::Neuzeichnen() {
  HauptThreadPruefen();
  // 1. The name label, in fuchsia with "(Auto)" in automatic operation.
  QPalette p = ZugNameLabel->palette();
  if (AutomaticAktiv) {
    p.setColor(QPalette::WindowText, TColorZuQColor(clFuchsia));
    ZugNameLabel->setText(Kurzname(ZugName) + " (Auto)");
  } else {
    p.setColor(QPalette::WindowText, TColorZuQColor(clBlack));
    ZugNameLabel->setText(Kurzname(ZugName) + " (" + QString::number(Adresse) + ")");
  }
  ZugNameLabel->setPalette(p);
  // 2. The station id label.
  switch (CentraleTyp) {
  case 1: ECOSIDLabel->setText("CS1 ID(" + EcosID + ")"); break;
  case 2: ECOSIDLabel->setText("Ecos 1 ID(" + EcosID + ")"); break;
  case 3: ECOSIDLabel->setText("Ecos 2 ID(" + EcosID + ")"); break;
  default: break;
  }
  // 3. The direction button.
  ZugDirectionButton->setIcon(ZugGlyph(Richtung != 0 ? 3 : 2));
  // 4. Speed bar and speed label (no signal reaches the driving handler from here); a slider the
  // user holds stays under the mouse
  {
    const QSignalBlocker Sperre(ZugScrollbar);
    if (ZugScrollbar->maximum() != MaxSpeed) ZugScrollbar->setMaximum(MaxSpeed);
    if (!ZugScrollbar->isSliderDown()) ZugScrollbar->setValue(Speed);
  }
  ZugSpeedLabel->setText(QString::number(Speed) + " ---- " + QString::number(MaxSpeed));
  // 5. The info button.
  ZugInfoButton->setIcon(ZugGlyph(9));
  // 6. Background and button of automatic operation.
  if (ZugAutomatic) {
    Hintergrund(this, PanelFarbeAlsTColor());
    ZugAutomaticButton->setIcon(ZugGlyph(7));
  } else {
    Hintergrund(this, clBtnFace);
    ZugAutomaticButton->setIcon(ZugGlyph(8));
  }
  // 7. The light button.
  SpeedButtonLicht->setIcon(ZugGlyph(Funktion[0] ? 4 : 5));
  // 8. The function keys. Icon 0 is "no icon" in both states; the pressed look shows a function that is on.
  for (int n = 1; n <= 16; ++n) {
    QToolButton *b = FFunktionsTasten[n];
    if (!FunktionVorhanden[n] || !b) continue;
    const int Icon = FunktionIcon[n];
    b->setIcon(LokFunktionenBild(Icon == 0 ? 0 : (Funktion[n] ? Icon + 1 : Icon)));
    const QSignalBlocker Sperre(b);
    b->setChecked(Funktion[n]);
  }
}

void TZug::NachrichtSenden(int Msg, qint32 LParam) {
  switch (CentraleTyp) {
  case 0: NachrichtAnAlle(Msg, ZugIndex, LParam); break;
  case 1:
  case 2:
  case 3: NachrichtAnAlle(Msg, 0, LParam, EcosID); break;
  case 4: NachrichtAnAlle(Msg, Adresse, LParam); break;
  default: break;
  }
}

// Gives one command of the panel: Senden changes the panel's fields and broadcasts it, with the
// command's kind and value for the station's kernel (TLokBefehlGeben). A command the kernel
// dropped (given while the station was not connected) leaves the panel as it was, showing the
// station's state: nothing of it is later sent, shown or saved. One the user or a sequence gave
// (BenutzerBefehl) and the kernel took is the train's newest of theirs.
void TZug::Geben(const TLokBefehl &Befehl, const std::function<void()> &Senden) {
  const QPointer<TZug> P(this);
  const TLokZustand Vorher = PanelZustand();
  const TLokBefehlGeben Gegeben(Befehl, Vorher);
  if (Gegeben.Aussen()) FBenutzerGibt = std::exchange(FBenutzerBefehl, false);
  Senden();
  if (!P || !Gegeben.Aussen()) return;
  const bool Benutzer = std::exchange(FBenutzerGibt, false);
  if (!Gegeben.Verworfen()) {
    if (Benutzer && Befehl.Fahrbefehl()) BenutzerBefehlReihe = StationsBefehlReihe();
    return;
  }
  Speed = quint8(Vorher.Speed);
  Richtung = Vorher.Richtung;
  Funktion = Vorher.Funktion;
  Neuzeichnen();
}

void TZug::SetLokSpeed(quint8 Wert) {
  HauptThreadPruefen();
  Geben(TLokBefehl::Fahren(Wert), [&] {
    Speed = Wert;
    NachrichtSenden(WM_LOKSPEED, Speed);
    Neuzeichnen();
  });
}

void TZug::SetLokDir(qint32 Wert) {
  HauptThreadPruefen();
  Geben(TLokBefehl::RichtungSetzen(Wert), [&] { RichtungSenden(Wert); });
}

// The direction is set first: the Intellibox speed command carries it.
void TZug::RichtungSenden(qint32 Wert) {
  Richtung = Wert;
  SetLokSpeed(0);
  if (CentraleTyp >= 1 && CentraleTyp <= 4) NachrichtSenden(WM_LOKDIR, Richtung);
  Neuzeichnen();
}

void TZug::ToggleLokDir() {
  HauptThreadPruefen();
  Geben(TLokBefehl::Wenden(), [&] { RichtungSenden(Richtung == 1 ? 0 : 1); });
}

void TZug::SetLicht(bool An) { LichtSenden(TLokBefehl::Funktion(0, An), An); }

void TZug::LichtSenden(const TLokBefehl &Befehl, bool An) {
  HauptThreadPruefen();
  Geben(Befehl, [&] {
    Funktion[0] = An;
    NachrichtSenden(WM_LOKFUNK, CentraleTyp == 0 ? 999 : (An ? 1 : 0));
  });
  SpeedButtonLicht->setIcon(ZugGlyph(Funktion[0] ? 4 : 5));
}

void TZug::SetFunktion(qint32 Nummer, bool An) { FunktionSenden(TLokBefehl::Funktion(Nummer, An), Nummer, An); }

void TZug::FunktionSenden(const TLokBefehl &Befehl, qint32 Nummer, bool An) {
  HauptThreadPruefen();
  if (Nummer < 0 || Nummer > 16) {
    LogBuchEintrag("Zug " + ZugName + " : Funktion " + QString::number(Nummer) + " gibt es nicht", 1);
    return;
  }
  Geben(Befehl, [&] {
    Funktion[Nummer] = An;
    NachrichtSenden(WM_LOKFUNK, CentraleTyp == 0 ? 999 : ((Nummer << 16) | (An ? 1 : 0)));
    Neuzeichnen();
  });
}

void TZug::BenutzerBefehl() { FBenutzerBefehl = true; }

void TZug::SetAuto(bool An) {
  AutomaticAktiv = An;
  Neuzeichnen();
}

void TZug::MyCloseButtonClickEvent() {
  hide();
  ZugAutomatic = false;
}

void TZug::StopButtonClickEvent() {
  BenutzerBefehl();
  SetLokSpeed(0);
}

void TZug::MyScrollbarScrollEvent() {
  const int Position = ZugScrollbar->sliderPosition();
  ZugSpeedLabel->setText(QString::number(Position) + " ---- " + QString::number(MaxSpeed));
  if (ZugScrollbar->isSliderDown()) FSchiebenGesendet = true;
  BenutzerBefehl();
  try {
    SetLokSpeed(quint8(Position & 0xFF));
  } catch (...) {
    // errors while the bar drives are swallowed; the bar and the label keep their values
  }
}

// Released where it was taken (nothing sent while held): that speed goes out, so the value the
// panel shows takes the place of a held command. Then the slider shows the panel's speed.
void TZug::MyScrollbarReleasedEvent() {
  if (!FSchiebenGesendet) {
    BenutzerBefehl();
    SetLokSpeed(quint8(ZugScrollbar->sliderPosition() & 0xFF));
  }
  FSchiebenGesendet = false;
  Neuzeichnen();
}

void TZug::MyDirectionButtonClickEvent() {
  BenutzerBefehl();
  ToggleLokDir();
}

// The light and a function key switch their function the other way (the same key twice: as
// before, whatever the panel shows meanwhile).
void TZug::MyLichtButtonClickEvent() { LichtSenden(TLokBefehl::FunktionWechseln(0), !Funktion[0]); }

void TZug::MyFunctionButtonClickEvent(int Tag) {
  if (Tag < 1 || Tag > 16) return;
  FunktionSenden(TLokBefehl::FunktionWechseln(Tag), Tag, !Funktion[Tag]);
}

void TZug::MyInfoButtonClickEvent() {
  // The dialog shows this panel's own train (two trains may share an address).
  FahrzeugDienst().ZugInfoAnzeigen(this);
}

void TZug::MyAutomaticButtonClickEvent() {
  ZugAutomatic = AutomaticAn && !ZugAutomatic;
  Neuzeichnen();
}

void TZug::mousePressEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton) {
    FZiehen = true;
    FZiehStart = e->globalPosition().toPoint() - pos();
  }
  QFrame::mousePressEvent(e);
}

void TZug::mouseMoveEvent(QMouseEvent *e) {
  if (FZiehen && (e->buttons() & Qt::LeftButton)) move(e->globalPosition().toPoint() - FZiehStart);
  QFrame::mouseMoveEvent(e);
}

void TZug::mouseReleaseEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton) FZiehen = false;
  QFrame::mouseReleaseEvent(e);
}

// ---- queries and list operations --------------------------------------------------------------

QStringList AktiveFunktionenListe(const TZug *Zug) {
  QStringList l;
  if (!Zug) return l;
  for (int n = 1; n <= 16; ++n) {
    if (!Zug->FunktionVorhanden[n]) continue;
    l << (n <= 9 ? QStringLiteral("F ") : QStringLiteral("F")) + QString::number(n) + "-" + Zug->FunktionenNamen[n];
  }
  return l;
}

bool ZugFrei(const TZug *Zug) { return Zug && !Zug->ZugAutomatic && Zug->ZugStatus == 0; }

void ZugeFreigeben() {
  HauptThreadPruefen();
  if (TKomponentenListe *k = HauptKomponenten()) {
    // In component order, the list walked once; a panel that went with an earlier one is skipped.
    QList<QPointer<TZug>> zuege;
    for (QObject *o : k->Komponenten())
      if (auto *z = qobject_cast<TZug *>(o)) zuege.append(z);
    for (const QPointer<TZug> &z : zuege) delete z.data();
  }
  // The thumbnails belong to the panels, in ZugListe order.
  if (THauptfensterBilder *Bilder = HauptfensterBilder()) Bilder->LokbildImageList.Leeren();
  ZugListe.clear();
  LokLeisteListe.clear();
}

qint32 TZug::LokSchluessel() const {
  qint32 Nr = 0;
  if (CentraleTyp >= 1 && CentraleTyp <= 3) {
    bool Ok = false;
    Nr = EcosID.toInt(&Ok);
    if (!Ok) Nr = 0;
  } else {
    Nr = Adresse;
  }
  return Nr > 0 ? Nr : -(ZugIndex + 2);
}

TLokZustand TZug::PanelZustand() const {
  TLokZustand L;
  L.Speed = Speed;
  L.Richtung = Richtung;
  L.Funktion = Funktion;
  return L;
}

void TZug::ZustandSenden(const TLokZustand &Zustand) {
  HauptThreadPruefen();
  for (int n = 0; n <= 16; ++n) {
    if (Zustand.Funktion[size_t(n)] == Funktion[size_t(n)] && !(Zustand.FunktionenGeschaltet & (1u << n))) continue;
    if (CentraleTyp == 0) Funktion[size_t(n)] = Zustand.Funktion[size_t(n)];
    else if (n == 0) SetLicht(Zustand.Funktion[0]);
    else SetFunktion(n, Zustand.Funktion[size_t(n)]);
  }
  const bool Wenden = Zustand.Richtung != Richtung;
  if (Wenden) SetLokDir(Zustand.Richtung);
  if (!Wenden || Zustand.Speed != 0) SetLokSpeed(quint8(Zustand.Speed & 0xFF));
  Neuzeichnen();
}

void ZugBefehlHalten(TZug *Zug, const std::function<void(TLokZustand &)> &Aendern, bool Vorrang) {
  if (!Zug) return;
  const qint32 Lok = Zug->LokSchluessel();
  TLokZustand Z;
  if (const TLokZustand *G = GehaltenerLokZustand(Lok)) {
    Z = *G;
  } else {
    Z = Zug->PanelZustand();
    Z.RichtungVorher = Zug->Richtung;
  }
  Z.NurFunktionen = false;
  if (Aendern) Aendern(Z);
  const QPointer<TZug> P(Zug);
  LokBefehlHalten(Lok, Z, [P](const TLokZustand &S) {
    if (P) P->ZustandSenden(S);
  }, {}, Vorrang);
}

void ZugBefehlHalten(TZug *Zug, const TLokBefehl &Befehl, bool Vorrang) {
  ZugBefehlHalten(Zug, [Befehl](TLokZustand &L) { LokBefehlAnwenden(L, Befehl); }, Vorrang);
}

TZug *ZugSuchen(qint32 Adresse) {
  TKomponentenListe *k = HauptKomponenten();
  if (!k) return nullptr;
  TZug *Gefunden = nullptr;
  for (QObject *o : k->Komponenten())
    if (auto *z = qobject_cast<TZug *>(o); z && z->Adresse == Adresse) Gefunden = z;
  return Gefunden;
}

// ---- TThreatZug -------------------------------------------------------------------------------

TThreatZug::~TThreatZug() {
  if (FJob) TZeitBasis::Instanz().Abbrechen(FJob);
  StationsBefehlVerwerfen(FGehalten);
}

void TThreatZug::Start() {
  if (FJob || FFertig || FGehalten) return;
  FJob = TZeitBasis::Instanz().Einmal(qMax<qint64>(0, WarteZeit), [this] {
    FJob = 0;
    if (!StationsVerbindungUnten()) return Abschluss(true);
    // Due while the station's link is down: the driving command is held as the train's newest
    // state, the rest of the action waits for the next log-on, after it.
    const bool Gehalten = FahrbefehlHalten();
    FGehalten = StationsBefehl([this, Gehalten] {
      FGehalten = 0;
      Abschluss(!Gehalten);
    });
  });
}

void TThreatZug::Abschluss(bool MitFahrbefehl) {
  ZugAktion(MitFahrbefehl);
  FFertig = true;
  if (FreeOnTerminate) delete this;
}

// The speed (0 a stop), the reversal or the function of the action, held for its train; false
// when nothing is held (no train, a function that does not exist, an on-pause-off function).
bool TThreatZug::FahrbefehlHalten() {
  TZug *Z = (ZugIndex >= 0 && ZugIndex < ZugListe.size()) ? ZugListe[ZugIndex] : nullptr;
  if (!Z) return false;
  switch (BefehlAuswahl) {
  case 1: {
    const qint32 S = Speed & 0xFF;
    ZugBefehlHalten(Z, TLokBefehl::Fahren(S), S == 0);
    return true;
  }
  case 2: ZugBefehlHalten(Z, TLokBefehl::Wenden()); return true;
  case 3:
  case 4:
    if (Speed < 0 || Speed > 16) return false;
    ZugBefehlHalten(Z, TLokBefehl::Funktion(Speed, BefehlAuswahl == 4));
    return true;
  default: return false;
  }
}

void TThreatZug::ZugAktion(bool MitFahrbefehl) {
  HauptThreadPruefen();
  TZug *Z = (ZugIndex >= 0 && ZugIndex < ZugListe.size()) ? ZugListe[ZugIndex] : nullptr;
  if (!Z) {
    LogBuchEintrag("Zugbefehl " + BefehlText + " : Zug " + QString::number(ZugIndex) + " nicht vorhanden", 1);
    return;
  }
  QPointer<TZug> Zug(Z);
  auto FunktionGueltig = [&] {
    if (Speed >= 0 && Speed <= 16) return true;
    LogBuchEintrag("Zug " + Zug->ZugName + " : Funktion " + QString::number(Speed) + " gibt es nicht", 1);
    return false;
  };
  switch (BefehlAuswahl) {
  case 1:
    if (MitFahrbefehl) Zug->SetLokSpeed(quint8(Speed & 0xFF));
    if (Zug && BefehlText == QLatin1String("Ziel")) {
      FahrzeugDienst().ZugIstAngekommen(HaltestelleNr, FahrstrasseNr);
      if (Zug) Zug->AutomaticAktiv = false;
    }
    if (Zug && BefehlText == QLatin1String("Zu Kontakt")) {
      Zug->SetZugStatus(0);
      Zug->AktuellerKontakt = KontaktNr;
      Zug->ZuKontaktNr = 0;
    }
    if (Zug && BefehlText == QLatin1String("Zug vorfahren")) Zug->SetZugStatus(0);
    break;
  case 2:
    if (MitFahrbefehl) Zug->ToggleLokDir();
    break;
  case 3:
    if (MitFahrbefehl && FunktionGueltig()) Zug->SetFunktion(Speed, false);
    break;
  case 4:
    if (MitFahrbefehl && FunktionGueltig()) Zug->SetFunktion(Speed, true);
    break;
  case 5:
    if (FunktionGueltig()) {
      Zug->SetFunktion(Speed, true);
      TZeitBasis::Instanz().BlockierendWarten(FunktionenOnOffDelay);
      if (Zug) Zug->SetFunktion(Speed, false);
    }
    break;
  default: break;
  }
  if (Zug) FahrzeugDienst().ZugZeileAktualisieren(Zug);
}
