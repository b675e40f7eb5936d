#include "gleisbild/CarSystemForm.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "core/Hilfsfunktionen.h"
#include "core/LogBuch.h"
#include "gleisbild/CarSystemBild.h"
#include "gleisbild/CarSystemElement.h"
#include "plattform/Dialoge.h"
#include "plattform/Hilfe.h"
#include "plattform/Klartext.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "plattform/Farben.h"
#include "plattform/Zahlen.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QToolButton>

TCarSystemForm *CarSystemForm = nullptr;

int CarSystemModus = 1;
bool CarSystemGeaendert = false;
bool CarSystemRasterAnzeigen = false;
int CarAuswahlTyp = 0;
int CarAuswahlDrehung = 0;
TCarSystemElement *CarAusgewaehltesElement = nullptr;
QPoint CarRasterPunkte[12][22];
QString CarSystemLadeFehlerDatei;

namespace {
QImage CarBild;
bool CarBildFaellig = false; // the window has been created, the sheet is drawn when first asked for
} // namespace

const QImage &CarBildBitmap() {
  if (CarBild.isNull() && CarBildFaellig) {
    const QPixmap Bild = QPixmap::fromImage(CarBildZeichnen());
    if (CarSystemForm) CarSystemForm->Image1->setPixmap(Bild);
    CarBild = Bild.toImage();
  }
  return CarBild;
}

namespace {
const QString TextEditorOeffnen = QString::fromUtf8("Editor öffnen");
const QString TextEditorBeenden = QString::fromUtf8("Editor beenden");
const QString TextElementeEinfuegen = QString::fromUtf8("Elemente einfügen");
const QString TextEinfuegenBeenden = QString::fromUtf8("einfügen beenden");
const QString TextCarsystemBeenden = QString::fromUtf8("Carsystem beenden");
// The settings boxes' width; a longer caption widens them.
constexpr int BoxBreite = 170;

// A flat tool button with a 16 pixel icon (both settings of its own) and its hint; Ort empty:
// placed later.
QToolButton *Knopf(QWidget *Eltern, const QString &Name, const QRect &Ort, const QString &Hint) {
  auto *b = Ort.isNull() ? FormElement<QToolButton>(Eltern, Name) : FormElement<QToolButton>(Eltern, Name, Ort);
  KlartextHinweis(b, Hint);
  b->setAutoRaise(true);
  b->setIconSize(QSize(16, 16));
  return b;
}

bool GleicheDatei(const QString &a, const QString &b) {
  const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
  if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
  return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}
} // namespace

// ---- TCarSystemPaintBox

TCarSystemPaintBox::TCarSystemPaintBox(TCarSystemForm *Fenster) : QWidget(Fenster), FFenster(Fenster) {
  setObjectName("CarSystemHintergrundPaintBox");
}

void TCarSystemPaintBox::paintEvent(QPaintEvent *) {
  QPainter p(this);
  FFenster->CarSystemHintergrundPaintBoxPaint(p);
}

void TCarSystemPaintBox::mousePressEvent(QMouseEvent *e) {
  e->accept();
  const QPoint q = e->position().toPoint();
  FFenster->CarSystemHintergrundPaintBoxMouseDown(e->button(), q.x(), q.y());
}

// ---- TCarSystemForm

TCarSystemForm::TCarSystemForm()
    : TFenster("CarSystemForm", QString::fromUtf8("Car System - Fahrzeug Strassensteuerung")) {
  resize(440, 560);
  CarSystemImageList = CarSystemGlyphenZeichnen();
  WerkzeugleistenBauen();
  CarSystemHintergrundPaintBox = new TCarSystemPaintBox(this);
  Image1 = FormElement<QLabel>(this, "Image1");
  Image1->hide();
  EinstellungsBoxenBauen();
  CarSystemElementpanel = new TCarSystemElementpanel(this);
  Verbinden();

  // The names of the window's own components (tile names must differ from them).
  FKomponentenNamen << objectName();
  for (QObject *o : findChildren<QObject *>())
    if (!o->objectName().isEmpty()) FKomponentenNamen << o->objectName();

  FormCreate();
}

void TCarSystemForm::WerkzeugleistenBauen() {
  // The tool bars are placed by Anordnen.
  SpeedBtnCarSystemBetriebPanel = FormElement<QFrame>(this, "SpeedBtnCarSystemBetriebPanel");
  SpeedBtnCarSystemBetriebPanel->setFrameShape(QFrame::StyledPanel);
  SpeedBCarSystemEditor =
      Knopf(SpeedBtnCarSystemBetriebPanel, "SpeedBCarSystemEditor", QRect(4, 2, 24, 24), "Car System Editor");
  SpeedBCarSystemPanel =
      Knopf(SpeedBtnCarSystemBetriebPanel, "SpeedBCarSystemPanel", QRect(32, 2, 24, 24), "Car System Elemente");
  SpeedBCarSystemPanel->setEnabled(false);

  SpeedBtnCarsystemPanel2 = FormElement<QFrame>(this, "SpeedBtnCarsystemPanel2");
  SpeedBtnCarsystemPanel2->setFrameShape(QFrame::StyledPanel);
  SpeedBHaltestellenHilfe = Knopf(SpeedBtnCarsystemPanel2, "SpeedBHaltestellenHilfe", QRect(4, 2, 24, 24), "Hilfe");
  SpeedBHaltestellenHilfe->setIcon(CarSystemImageList.value(4));
  SpeedBCarSystemExit = Knopf(SpeedBtnCarsystemPanel2, "SpeedBCarSystemExit", QRect(), TextCarsystemBeenden);
  SpeedBCarSystemExit->setIcon(CarSystemImageList.value(5));
}

void TCarSystemForm::EinstellungsBoxenBauen() {
  // Settings box 1: stop points, bus stops and branches.
  CarsystemSettingsStopGroupBox = EinstellungsBox("CarsystemSettingsStopGroupBox", 170);
  CarSystemSettingsStopstelleCheckBox = FormElement<QCheckBox>(
      CarsystemSettingsStopGroupBox, "CarSystemSettingsStopstelleCheckBox", QRect(10, 24, 150, 20), "Stopstelle");
  CarSystemSettingsHaltestelleCheckBox = FormElement<QCheckBox>(
      CarsystemSettingsStopGroupBox, "CarSystemSettingsHaltestelleCheckBox", QRect(10, 46, 150, 20), "Haltestelle");
  CarSystemSettingsAbzweigLabel = FormElement<QLabel>(CarsystemSettingsStopGroupBox, "CarSystemSettingsAbzweigLabel",
                                                      QRect(10, 24, 150, 20), "Abzweig");
  CarSystemSettingsStopMagnetArtLabel = FormElement<QLabel>(
      CarsystemSettingsStopGroupBox, "CarSystemSettingsStopMagnetArtLabel", QRect(10, 74, 150, 18), "Magnetart Nr.");
  CarSystemSettingsStopMagnetArtEdit =
      FormElement<QLineEdit>(CarsystemSettingsStopGroupBox, "CarSystemSettingsStopMagnetArtEdit", QRect(10, 94, 70, 22),
                             QString(), new QRegularExpressionValidator(QRegularExpression("[0-9]*")));
  EinstellungsKnoepfe(CarsystemSettingsStopGroupBox, 132, QString(), CarSystemSettingsExitSpeedBtn,
                      CarSystemSettingsLoesschenSpeedBtn);
  CarsystemSettingsStopGroupBox->hide();

  // Settings box 2: the other tiles (delete only).
  CarsystemSettingsStopGroupBox2 = EinstellungsBox("CarsystemSettingsStopGroupBox2", 70);
  EinstellungsKnoepfe(CarsystemSettingsStopGroupBox2, 32, QStringLiteral("2"), CarSystemSettingsExitSpeedBtn2,
                      CarSystemSettingsLoesschenSpeedBtn2);
  CarsystemSettingsStopGroupBox2->hide();
}

void TCarSystemForm::Verbinden() {
  connect(SpeedBCarSystemEditor, &QToolButton::clicked, this, [this] { SpeedBCarSystemEditorClick(); });
  connect(SpeedBCarSystemPanel, &QToolButton::clicked, this, [this] { SpeedBCarSystemPanelClick(); });
  connect(SpeedBHaltestellenHilfe, &QToolButton::clicked, this, [this] { SpeedBHaltestellenHilfeClick(); });
  connect(SpeedBCarSystemExit, &QToolButton::clicked, this, [this] { SpeedBCarSystemExitClick(); });
  connect(CarSystemSettingsStopstelleCheckBox, &QCheckBox::clicked, this,
          [this] { CarSystemSettingsStopstelleCheckBoxClick(); });
  connect(CarSystemSettingsHaltestelleCheckBox, &QCheckBox::clicked, this,
          [this] { CarSystemSettingsHaltestelleCheckBoxClick(); });
  connect(CarSystemSettingsStopMagnetArtEdit, &QLineEdit::textEdited, this,
          [this] { CarSystemSettingsStopMagnetArtEditChange(); });
  connect(CarSystemSettingsStopMagnetArtEdit, &QLineEdit::editingFinished, this,
          [this] { CarSystemSettingsStopMagnetArtEditExit(); });
  connect(CarSystemSettingsExitSpeedBtn, &QToolButton::clicked, this, [this] { CarSystemSettingsExitSpeedBtnClick(); });
  connect(CarSystemSettingsExitSpeedBtn2, &QToolButton::clicked, this, [this] { CarSystemSettingsExitSpeedBtn2Click(); });
  connect(CarSystemSettingsLoesschenSpeedBtn, &QToolButton::clicked, this,
          [this] { CarSystemSettingsLoesschenSpeedBtnClick(); });
  connect(CarSystemSettingsLoesschenSpeedBtn2, &QToolButton::clicked, this,
          [this] { CarSystemSettingsLoesschenSpeedBtn2Click(); });
  CarsystemSettingsStopGroupBox->installEventFilter(this);
  CarsystemSettingsStopGroupBox2->installEventFilter(this);
  CarSystemSettingsStopMagnetArtEdit->installEventFilter(this);
}

TCarSystemForm::~TCarSystemForm() {
  CarSystemElementeLoeschen();
  if (CarSystemForm == this) CarSystemForm = nullptr;
}

QGroupBox *TCarSystemForm::EinstellungsBox(const QString &Name, int Hoehe) {
  auto *Box = FormElement<QGroupBox>(this, Name, QRect(262, 40, BoxBreite, Hoehe));
  Box->setAutoFillBackground(true);
  return Box;
}

void TCarSystemForm::EinstellungsKnoepfe(QGroupBox *Box, int y, const QString &Endung, QToolButton *&Schliessen,
                                         QToolButton *&Loeschen) {
  Schliessen = Knopf(Box, "CarSystemSettingsExitSpeedBtn" + Endung, QRect(10, y, 24, 24), "Settings Schliessen");
  Schliessen->setIcon(CarSystemImageList.value(5));
  Loeschen = Knopf(Box, "CarSystemSettingsLoesschenSpeedBtn" + Endung, QRect(44, y, 70, 24), "");
  Loeschen->setText(QString::fromUtf8("Löschen"));
}

void TCarSystemForm::FormCreate() {
  BedienungsKnoepfeSetzen();
  CarSystemElementpanel->move(248, CarSystemElementpanel->y());
  // The tile sheet is drawn when a tile is first painted.
  CarBildFaellig = true;
  RasterPunkteBerechnen();
  CarSystemHintergrundPaintBox->setGeometry(20, 30, 232, 442);
  CarSystemHintergrundPaintBox->lower();
  CarSystemRasterAnzeigen = false;
  CarSystemModus = 1;
  CarSystemGeaendert = false;
  CarAuswahlTyp = 0;
  CarAuswahlDrehung = 0;
  CarAusgewaehltesElement = nullptr;
  CarSystemLadeFehlerDatei.clear();
  Anordnen();
}

void TCarSystemForm::RasterPunkteBerechnen() {
  for (int i = 1; i <= 11; ++i)
    for (int j = 1; j <= 21; ++j) CarRasterPunkte[i][j] = QPoint(21 * i, 21 * j + 10);
}

void TCarSystemForm::showEvent(QShowEvent *e) {
  TFenster::showEvent(e);
  if (!e->spontaneous()) FormShow();
}

void TCarSystemForm::FormShow() {
  CarSystemModus = 1;
  CarSystemGeaendert = false;
  // A window closed by its title bar in the editor comes back in operation view.
  BedienungZuruecksetzen();
}

void TCarSystemForm::resizeEvent(QResizeEvent *e) {
  TFenster::resizeEvent(e);
  FormResize();
}

void TCarSystemForm::FormResize() {
  Anordnen();
  HelpKontext = 6000;
}

void TCarSystemForm::Anordnen() {
  SpeedBtnCarSystemBetriebPanel->setGeometry(0, 0, 140, 28);
  SpeedBtnCarsystemPanel2->setGeometry(145, 0, qMax(Flaeche()->width() - 145, 40), 28);
  SpeedBCarSystemExit->setGeometry(SpeedBtnCarsystemPanel2->width() - 35, 2, 24, 24);
}

// ---- Grid and background

void TCarSystemForm::CarSystemHintergrundPaintBoxPaint(QPainter &p) {
  if (!CarSystemRasterAnzeigen) return;
  p.fillRect(CarSystemHintergrundPaintBox->rect(), Qt::white);
  p.setPen(TColorZuQColor(clGrayText));
  p.drawRect(0, 0, 231, 441);
  for (int k = 0; k <= 20; ++k) p.drawLine(0, 21 * k, 230, 21 * k);
  for (int k = 0; k <= 10; ++k) p.drawLine(21 * k, 0, 21 * k, 439);
}

void TCarSystemForm::CarSystemHintergrundPaintBoxMouseDown(Qt::MouseButton, int x, int y) {
  EinstellungenVerbergen();
  // Only an inserted tile changes the layout; a click on the background alone does not.
  if (CarSystemModus == 2 || CarSystemModus == 4) MyMouseDown(x + 20, y + 30);
}

void TCarSystemForm::MyMouseDown(int x, int y) {
  int c = 0, d = 0;
  for (int i = 1; i <= 10; ++i)
    if (x < 21 * i + 21) { c = i; break; }
  for (int j = 1; j <= 20; ++j)
    if (y < 21 * j + 31) { d = j; break; }
  if (CarAuswahlTyp != 0 && c != 0 && d != 0) {
    CarElementEinfuegen(CarAuswahlTyp, CarAuswahlDrehung, c, d);
    CarSystemGeaendert = true;
  }
}

// ---- Tiles

bool TCarSystemForm::KomponenteVorhanden(const QString &Name) const {
  for (const QString &n : FKomponentenNamen)
    if (n.compare(Name, Qt::CaseInsensitive) == 0) return true;
  for (const TCarSystemElement *e : FElemente)
    if (e->Name().compare(Name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString TCarSystemForm::EindeutigerCarName(const QString &Name) const {
  return ::EindeutigerCarName(Name, [this](const QString &n) { return KomponenteVorhanden(n); });
}

TCarSystemElement *TCarSystemForm::ElementErzeugen(const QString &Name, int Typ) {
  auto *e = new TCarSystemElement(this);
  e->Hint = CarElementHint(Typ);
  e->SetShowHint(false);
  e->SetName(EindeutigerCarName(Name));
  e->SetCarElementTyp(Typ);
  FElemente.append(e);
  return e;
}

TCarSystemElement *TCarSystemForm::CarElementEinfuegen(int Typ, int Drehung, int c, int d) {
  TCarSystemElement *e = ElementErzeugen("CarSystemElement_" + IntToStr3Stellig(Typ) + "_" +
                                             IntToStr4Stellig(c) + "_" + IntToStr4Stellig(d),
                                         Typ);
  e->move(21 * c, 21 * d + 10);
  e->SetCarDrehung(Drehung);
  e->SetCarMagnetArtNr(0);
  e->SetCarStopstelle(false);
  e->SetCarHaltestelle(false);
  e->SetCarStellung(0);
  e->show();
  e->raise();
  return e;
}

void TCarSystemForm::ElementEntfernt(TCarSystemElement *Element) { FElemente.removeAll(Element); }

void TCarSystemForm::CarSystemElementeLoeschen() {
  while (!FElemente.isEmpty()) delete FElemente.takeLast();
  CarAusgewaehltesElement = nullptr;
}

QList<TCarSystemEintrag> TCarSystemForm::Eintraege() const {
  QList<TCarSystemEintrag> l;
  for (const TCarSystemElement *e : FElemente) {
    TCarSystemEintrag x;
    x.Name = e->Name();
    x.Left = e->x();
    x.Top = e->y();
    x.Typ = e->CarElementTyp();
    x.Drehung = e->CarDrehung();
    x.MagnetArtNr = e->CarMagnetArtNr();
    x.Stopstelle = e->CarStopstelle();
    x.Haltestelle = e->CarHaltestelle();
    l << x;
  }
  return l;
}

void TCarSystemForm::ElementMouseDown(TCarSystemElement *E, Qt::MouseButton Button) {
  if (!E) return;
  try {
    switch (CarSystemModus) {
    case 2:
      if (E->IstPaletteElement()) return;
      if (Button == Qt::RightButton) {
        EinstellungenVerbergen();
        const int d = E->CarDrehung();
        E->SetCarDrehung(d == 1 ? 4 : d == 4 ? 7 : d == 7 ? 10 : d == 10 ? 1 : d);
        E->update();
        CarSystemGeaendert = true;
      } else if (Button == Qt::LeftButton) {
        CarAusgewaehltesElement = E;
        AuswahlLoeschen();
        const int t = E->CarElementTyp();
        if (t == 2 || t == 7 || t == 4 || t == 9 || t == 12 || t == 15)
          EinstellungBox1Zeigen(E);
        else
          EinstellungBox2Zeigen(E);
      }
      break;
    case 4:
      CarSystemElementpanel->PaletteAktualisieren();
      if (E->IstPaletteElement()) {
        E->SetAuswahlRahmen(true);
        CarAuswahlTyp = E->CarElementTyp();
        CarAuswahlDrehung = E->CarDrehung();
      }
      break;
    case 1:
      if (!E->IstPaletteElement() && CarElementSchaltbar(E->CarElementTyp()))
        E->SetCarStellung(1 - E->CarStellung());
      break;
    default: break;
    }
  } catch (const std::exception &x) {
    MessageDlg(QString::fromUtf8(x.what()), mtError, mbOK, this);
  }
}

// ---- Settings boxes

void TCarSystemForm::EinstellungenVerbergen() {
  CarsystemSettingsStopGroupBox->hide();
  CarsystemSettingsStopGroupBox2->hide();
}

void TCarSystemForm::AuswahlLoeschen() {
  CarAuswahlTyp = 0;
  CarAuswahlDrehung = 0;
}

void TCarSystemForm::StopMagnetArtAnzeigen(bool Sichtbar) {
  CarSystemSettingsStopMagnetArtLabel->setVisible(Sichtbar);
  CarSystemSettingsStopMagnetArtEdit->setVisible(Sichtbar);
}

void TCarSystemForm::BoxTitelSetzen(QGroupBox *Box, const QString &Titel) {
  // A tile's name alone has 30 characters: the boxes' 170 pixels do not hold it in every font.
  Box->setTitle(Titel);
  const int Breite = qMax(BoxBreite, Box->minimumSizeHint().width());
  const int Links = qMax(0, qMin(Box->x(), Flaeche()->width() - Breite - 4));
  Box->setGeometry(Links, Box->y(), Breite, Box->height());
}

void TCarSystemForm::EinstellungBox1Zeigen(TCarSystemElement *E) {
  CarsystemSettingsStopGroupBox2->hide();
  const int t = E->CarElementTyp();
  FGemeldet = false;
  if (t == 2 || t == 7) {
    QString c = E->Name();
    if (E->CarStopstelle()) c = "Stopstelle " + c;
    else if (E->CarHaltestelle()) c = "Haltestelle " + c;
    BoxTitelSetzen(CarsystemSettingsStopGroupBox, c);
    CarSystemSettingsStopstelleCheckBox->setVisible(true);
    CarSystemSettingsHaltestelleCheckBox->setVisible(true);
    CarSystemSettingsStopstelleCheckBox->setChecked(E->CarStopstelle());
    CarSystemSettingsHaltestelleCheckBox->setChecked(E->CarHaltestelle());
    CarSystemSettingsAbzweigLabel->hide();
    StopMagnetArtAnzeigen(E->CarStopstelle() || E->CarHaltestelle());
  } else {
    BoxTitelSetzen(CarsystemSettingsStopGroupBox, "Abzweig " + E->Name());
    CarSystemSettingsStopstelleCheckBox->hide();
    CarSystemSettingsHaltestelleCheckBox->hide();
    CarSystemSettingsAbzweigLabel->show();
    StopMagnetArtAnzeigen(true);
  }
  CarSystemSettingsStopMagnetArtEdit->setText(QString::number(E->CarMagnetArtNr()));
  CarsystemSettingsStopGroupBox->show();
  CarsystemSettingsStopGroupBox->raise();
}

void TCarSystemForm::EinstellungBox2Zeigen(TCarSystemElement *E) {
  CarsystemSettingsStopGroupBox->hide();
  BoxTitelSetzen(CarsystemSettingsStopGroupBox2, E->Name());
  CarsystemSettingsStopGroupBox2->show();
  CarsystemSettingsStopGroupBox2->raise();
}

void TCarSystemForm::FlagGeklickt(bool Stop) {
  TCarSystemElement *E = CarAusgewaehltesElement;
  if (!E) return;
  QCheckBox *Diese = Stop ? CarSystemSettingsStopstelleCheckBox : CarSystemSettingsHaltestelleCheckBox;
  QCheckBox *Andere = Stop ? CarSystemSettingsHaltestelleCheckBox : CarSystemSettingsStopstelleCheckBox;
  Andere->setChecked(false);
  if (Diese->isChecked()) {
    BoxTitelSetzen(CarsystemSettingsStopGroupBox, (Stop ? "Stopstelle " : "Haltestelle ") + E->Name());
    E->SetCarStopstelle(Stop);
    E->SetCarHaltestelle(!Stop);
    StopMagnetArtAnzeigen(true);
  } else {
    BoxTitelSetzen(CarsystemSettingsStopGroupBox, E->Name());
    E->SetCarStopstelle(false);
    E->SetCarHaltestelle(false);
    StopMagnetArtAnzeigen(false);
  }
  E->update();
  CarSystemGeaendert = true;
}

void TCarSystemForm::CarSystemSettingsStopstelleCheckBoxClick() { FlagGeklickt(true); }
void TCarSystemForm::CarSystemSettingsHaltestelleCheckBoxClick() { FlagGeklickt(false); }

bool TCarSystemForm::MagnetArtUebernehmen() {
  TCarSystemElement *E = CarAusgewaehltesElement;
  if (!E) return false;
  const QString t = CarSystemSettingsStopMagnetArtEdit->text();
  qint32 n = 0;
  if (!TryStrToInt(t, n)) {
    // Reported once per text: the change and the leaving of the edit report the same fault.
    if (!FMeldungAktiv && !(FGemeldet && t == FGemeldeterText)) {
      FGemeldet = true;
      FGemeldeterText = t;
      FMeldungAktiv = true;
      MessageDlg(QString::fromUtf8("'%1' ist kein gültiger Integerwert").arg(t), mtError, mbOK, this);
      FMeldungAktiv = false;
    }
    return false;
  }
  FGemeldet = false;
  if (n != E->CarMagnetArtNr()) {
    E->SetCarMagnetArtNr(n);
    CarSystemGeaendert = true;
  }
  E->update();
  return true;
}

void TCarSystemForm::CarSystemSettingsStopMagnetArtEditChange() { MagnetArtUebernehmen(); }
void TCarSystemForm::CarSystemSettingsStopMagnetArtEditExit() { MagnetArtUebernehmen(); }

bool TCarSystemForm::CarSystemSettingsStopMagnetArtEditKeyPress(const QString &Text) {
  if (Text.isEmpty()) return true;
  const QChar c = Text[0];
  if (c.category() == QChar::Other_Control) return true; // backspace and other editing keys
  return c >= '0' && c <= '9';
}

void TCarSystemForm::CarsystemSettingsStopGroupBoxClick() {
  EinstellungenVerbergen();
  AuswahlLoeschen();
  if (CarAusgewaehltesElement) CarAusgewaehltesElement->update();
}
void TCarSystemForm::CarsystemSettingsStopGroupBox2Click() { CarsystemSettingsStopGroupBoxClick(); }
void TCarSystemForm::CarSystemSettingsExitSpeedBtnClick() { CarsystemSettingsStopGroupBoxClick(); }
void TCarSystemForm::CarSystemSettingsExitSpeedBtn2Click() { CarsystemSettingsStopGroupBoxClick(); }

void TCarSystemForm::Loeschen() {
  AuswahlLoeschen();
  EinstellungenVerbergen();
  if (TCarSystemElement *E = CarAusgewaehltesElement) {
    CarAusgewaehltesElement = nullptr;
    delete E;
    CarSystemGeaendert = true;
  }
}
void TCarSystemForm::CarSystemSettingsLoesschenSpeedBtnClick() { Loeschen(); }
void TCarSystemForm::CarSystemSettingsLoesschenSpeedBtn2Click() { Loeschen(); }

bool TCarSystemForm::eventFilter(QObject *o, QEvent *e) {
  if (o == CarSystemSettingsStopMagnetArtEdit && e->type() == QEvent::KeyPress) {
    auto *k = static_cast<QKeyEvent *>(e);
    if (!CarSystemSettingsStopMagnetArtEditKeyPress(k->text())) return true;
    return false;
  }
  if (o == CarsystemSettingsStopGroupBox || o == CarsystemSettingsStopGroupBox2) {
    auto *Box = static_cast<QWidget *>(o);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto *m = static_cast<QMouseEvent *>(e);
      if (m->button() != Qt::LeftButton) return false;
      FZiehStart = m->position().toPoint();
      FGezogen = false;
      return true;
    }
    case QEvent::MouseMove: {
      auto *m = static_cast<QMouseEvent *>(e);
      if (!(m->buttons() & Qt::LeftButton)) return false;
      const QPoint d = m->position().toPoint() - FZiehStart;
      if (FGezogen || d.manhattanLength() > 2) {
        FGezogen = true;
        Box->move(Box->pos() + d);
      }
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto *m = static_cast<QMouseEvent *>(e);
      if (m->button() != Qt::LeftButton) return false;
      if (!FGezogen) {
        if (o == CarsystemSettingsStopGroupBox) CarsystemSettingsStopGroupBoxClick();
        else CarsystemSettingsStopGroupBox2Click();
      }
      FGezogen = false;
      return true;
    }
    default: break;
    }
  }
  return TFenster::eventFilter(o, e);
}

// ---- Buttons

// The tool-bar buttons as in operation: the editor button opens the editor, the element panel's
// button is off.
void TCarSystemForm::BedienungsKnoepfeSetzen() {
  KlartextHinweis(SpeedBCarSystemExit, TextCarsystemBeenden);
  SpeedBCarSystemEditor->setIcon(CarSystemImageList.value(0));
  KlartextHinweis(SpeedBCarSystemEditor, TextEditorOeffnen);
  SpeedBCarSystemPanel->setIcon(CarSystemImageList.value(2));
  KlartextHinweis(SpeedBCarSystemPanel, TextElementeEinfuegen);
  SpeedBCarSystemPanel->setEnabled(false);
}

void TCarSystemForm::BedienungZuruecksetzen() {
  BedienungsKnoepfeSetzen();
  CarSystemElementpanel->PaletteAktualisieren();
  CarSystemElementpanel->hide();
  EinstellungenVerbergen();
  AuswahlLoeschen();
  CarSystemRasterAnzeigen = false;
  CarSystemHintergrundPaintBox->update();
}

void TCarSystemForm::EditorVerlassen() {
  if (CarSystemGeaendert && Speichern()) CarSystemGeaendert = false;
  CarSystemModus = 1;
  BedienungZuruecksetzen();
}

void TCarSystemForm::SpeedBCarSystemEditorClick() {
  if (CarSystemModus == 1) {
    CarSystemModus = 2;
    KlartextHinweis(SpeedBCarSystemExit, TextEditorBeenden);
    SpeedBCarSystemEditor->setIcon(CarSystemImageList.value(0));
    KlartextHinweis(SpeedBCarSystemEditor, TextEditorBeenden);
    SpeedBCarSystemPanel->setIcon(CarSystemImageList.value(2));
    KlartextHinweis(SpeedBCarSystemPanel, TextElementeEinfuegen);
    SpeedBCarSystemPanel->setEnabled(true);
    CarSystemRasterAnzeigen = true;
    CarSystemHintergrundPaintBox->update();
  } else {
    EditorVerlassen();
  }
}

void TCarSystemForm::SpeedBCarSystemExitClick() {
  if (CarSystemModus == 2 || CarSystemModus == 4) {
    EditorVerlassen();
    return;
  }
  if (CarSystemGeaendert) {
    // A layout that cannot be written stays in the window, so nothing is lost.
    if (!Speichern()) return;
    CarSystemGeaendert = false;
  }
  close();
}

void TCarSystemForm::SpeedBCarSystemPanelClick() {
  if (CarSystemModus == 2) {
    CarSystemModus = 4;
    SpeedBCarSystemPanel->setIcon(CarSystemImageList.value(2));
    KlartextHinweis(SpeedBCarSystemPanel, TextEinfuegenBeenden);
    EinstellungenVerbergen();
    CarSystemElementpanel->show();
    CarSystemElementpanel->raise();
  } else if (CarSystemModus == 4) {
    CarSystemModus = 2;
    SpeedBCarSystemPanel->setIcon(CarSystemImageList.value(3));
    KlartextHinweis(SpeedBCarSystemPanel, TextElementeEinfuegen);
    CarSystemElementpanel->PaletteAktualisieren();
    CarSystemElementpanel->hide();
    AuswahlLoeschen();
  }
}

void TCarSystemForm::SpeedBHaltestellenHilfeClick() { WinHilfeThema("KALVATRON.hlp", "IDH_carsystem"); }

// ---- File

QString TCarSystemForm::CarSystemDateiPfad() {
  return ProgrammPfad() + "Projekte/" + ProjektName + "/" + ProjektName + ".Car";
}

bool TCarSystemForm::Speichern() {
  if (!IstEinfacherPfadteil(ProjektName)) {
    LogBuchEintrag(QString::fromUtf8("Carsystem: ungültiger Projektname '%1', nicht gespeichert").arg(ProjektName), 1);
    return false;
  }
  return Save_CarSystem(CarSystemDateiPfad());
}

bool TCarSystemForm::Open_CarSystem(const QString &Pfad) {
  CarSystemElementeLoeschen();
  EinstellungenVerbergen();
  const TDateiPfad pfad(Pfad);
  const QString &p = pfad.Aufgeloest();
  CarSystemLadeFehlerDatei.clear();
  if (!QFileInfo::exists(p)) {
    QString f;
    if (!TCarSystemDatei::Schreiben(pfad, {}, &f))
      LogBuchEintrag(QString::fromUtf8("Carsystem Datei kann nicht angelegt werden: %1 (%2)").arg(p, f), 1);
    return true;
  }
  TCarSystemDatei Datei;
  const bool ok = Datei.Lesen(pfad);
  for (const TCarSystemEintrag &x : Datei.Elemente) {
    TCarSystemElement *e = ElementErzeugen(x.Name, x.Typ);
    e->move(x.Left, x.Top);
    e->SetCarDrehung(x.Drehung);
    e->SetCarMagnetArtNr(x.MagnetArtNr);
    e->SetCarStopstelle(x.Stopstelle);
    e->SetCarHaltestelle(x.Haltestelle);
    e->show();
    e->raise();
  }
  if (!ok) {
    CarSystemLadeFehlerDatei = p;
    LogBuchEintrag(QString::fromUtf8("Carsystem: %1 Elemente geladen, Fehler: %2")
                       .arg(Datei.Elemente.size())
                       .arg(Datei.Fehler),
                   1);
    MessageDlg(Datei.Fehler, mtError, mbOK, this);
  }
  return ok;
}

bool TCarSystemForm::Save_CarSystem(const QString &Pfad) {
  const TDateiPfad pfad(Pfad);
  const QString &p = pfad.Aufgeloest();
  if (!CarSystemLadeFehlerDatei.isEmpty() && QFileInfo::exists(p) && GleicheDatei(p, CarSystemLadeFehlerDatei)) {
    // The file could not be read completely: keep it before it is written over.
    // Read and written as every file is: the copy is refused where a write would follow a link.
    const QString Sicherung = p + ".bak";
    QByteArray alt;
    QString f;
    if (!DateiLesen(pfad, alt, &f) || !DateiAtomarSchreiben(Sicherung, alt, &f)) {
      MessageDlg(QString::fromUtf8("Carsystem Datei kann nicht gesichert werden: %1\n%2").arg(Sicherung, f), mtError,
                 mbOK, this);
      return false;
    }
    LogBuchEintrag(QString::fromUtf8("Carsystem: die fehlerhafte Datei wurde als %1 gesichert")
                       .arg(QFileInfo(Sicherung).fileName()),
                   3);
  }
  QString f;
  if (!TCarSystemDatei::Schreiben(pfad, Eintraege(), &f)) {
    MessageDlg(QString::fromUtf8("Carsystem Datei kann nicht gespeichert werden: %1\n%2").arg(p, f), mtError,
               mbOK, this);
    return false;
  }
  CarSystemLadeFehlerDatei.clear();
  return true;
}
