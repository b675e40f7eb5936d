/*
 * The turntable window and the turntable's miniature on the track plan share one state: the
 * file-scope Drehscheibe* globals and the connection table DrehscheibeAnschluesse. The window
 * draws disc, rails and bridge into a cached image and offers turning left, right or by 180°, a
 * click on a connection button, signals, light, the wait time and an Init mode in which
 * connections are added or removed and given contacts. A turn runs in two stages. A
 * TThreatDrehscheibe job waits the wait time, sends the direction and, 1000 ms later, selects the
 * target's accessory and enables DrehscheibenTimer. Each tick of that timer then steps
 * DrehscheibePosition by one connection, repainting the window and the miniature. The turn ends
 * once a station is connected or the bridge contact reports occupied.
 */
#include "gleisbild/DrehscheibeForm.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "core/HauptfensterDaten.h"
#include "core/Hilfsfunktionen.h"
#include "core/Komponenten.h"
#include "gleisbild/EditorPanels.h"
#include "gleisbild/GleisBildDienst.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisKontaktListe.h"
#include "plattform/Farben.h"
#include "plattform/Hilfe.h"
#include "plattform/Klartext.h"
#include "plattform/Sicher.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <optional>

// The open window, or null; the destructor clears it only while it still points at this window,
// and TAnschlussTaste checks it before forwarding a click.
TDrehscheibeForm *DrehscheibeForm = nullptr;

// The connection the bridge points at, counted from 1; the timer moves it one step per tick and
// BuhneZeichnen clamps it to 1..48 before drawing.
qint32 DrehscheibePosition = 1;
// 0 for operation, 1 for Init mode (toggled by InitMenuClick); in mode 1 a connection button adds
// or removes that connection instead of turning.
qint32 DrehscheibeInitModus = 0;
// Stop positions for turning left and right, filled by NachbarnSuchen, by the worker's
// DrehungStarten or by the 180° button; the timer steps until DrehscheibePosition equals the one
// that matches DrehscheibeDrehung.
qint32 DrehscheibeZielLinks = 0;
qint32 DrehscheibeZielRechts = 0;
// 1 turns left (the timer steps with AnschlussVorher), 2 turns right (AnschlussNachher); other
// values make the timer step nowhere.
qint32 DrehscheibeDrehung = 0;
// Milliseconds the worker waits before the turn starts; the list offers 1000 to 20000 in steps of
// 1000.
qint32 DrehscheibeWartezeit = 2000;
// 1 shows TextLinks, anything else TextRechts; the same value goes to accessory 212.
qint32 DrehscheibeRichtung = 1;
// Accessory numbers of the two signals; 0 means no message is sent. The Drehen flags invert the
// value sent for that signal.
qint32 DrehscheibeSignal1Nr = 0, DrehscheibeSignal2Nr = 0;
bool DrehscheibeSignal1Drehen = false, DrehscheibeSignal2Drehen = false;
// Accessory of the light; 0 sends nothing but the button icon still changes.
qint32 DrehscheibeLichtNr = 0;
bool DrehscheibeLichtAn = false;
// Contact that reports the bridge in position; without a station the timer ends a turn only once
// this contact is valid and occupied.
qint32 DrehscheibeBuhneKontakt = 0;
// Indexed by connection number from 1; each entry holds whether it exists, its number, contact,
// accessory address and output, and its Init mark.
TDrehscheibeAnschluesse DrehscheibeAnschluesse{};
// Where the plan's miniature sits, stored by DrehscheibeErzeugen without the client offset.
qint32 DrehscheibeLeft = 100, DrehscheibeTop = 100;

namespace {

const QString TextLinks = QString::fromUtf8(" <<Drehrichtung<<");
const QString TextRechts = QString::fromUtf8(" >>Drehrichtung>>");
// Side of the square paint box, its distance below the menu bar, and the x positions of the two
// control columns; the window is Spalte2 + 270 = 1135 wide.
constexpr int PaintBoxBreite = 561;
constexpr int PaintBoxOben = 16;
constexpr int Spalte1 = 570, Spalte2 = 865;

QColor Farbe(TColor c) { return TColorZuQColor(c); }

// Sets both WindowText and Text so one call colours a label or a line edit alike.
void TextFarbe(QWidget *w, TColor c) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, Farbe(c));
  p.setColor(QPalette::Text, Farbe(c));
  w->setPalette(p);
}

// The pictures of the image list and the turn buttons' glyphs.
QPixmap Bild16x12(const std::function<void(QPainter &)> &Malen) {
  // Transparent 16 x 12 canvas for the callback to draw on; LichtSpeedB uses this size as its icon
  // size.
  QPixmap b(16, 12);
  b.fill(Qt::transparent);
  QPainter p(&b);
  p.setRenderHint(QPainter::Antialiasing);
  Malen(p);
  return b;
}

// Order matters, as the indices are used elsewhere: 0 is the bridge-end marker (BuhneZeichnen), 1
// is an empty entry, 2 is the lamp off and 3 the lamp on (FormCreate, LichtSchalten).
QList<QPixmap> BilderZeichnen() {
  QList<QPixmap> l;
  l << Bild16x12([](QPainter &p) { // the bridge-end marker: a yellow bar with a black edge
    p.setPen(Qt::black);
    p.setBrush(QColor(0xFF, 0xFF, 0x00));
    p.drawRect(2, 3, 12, 6);
  });
  l << QPixmap();
  auto Lampe = [](QColor Glas) {
    return Bild16x12([Glas](QPainter &p) {
      p.setPen(Qt::black);
      p.setBrush(Glas);
      p.drawEllipse(QRectF(4, 0.5, 8, 8));
      p.setBrush(QColor(0x60, 0x60, 0x60));
      p.drawRect(6, 8, 4, 3);
    });
  };
  l << Lampe(QColor(0x80, 0x80, 0x80)) << Lampe(QColor(0xFF, 0xFF, 0x40));
  return l;
}

// Art 0 gives the left arrow, 1 the right arrow and any other value the 180° half circle, all in
// dark blue on 20 x 20.
QIcon Glyphe(int Art) {
  QPixmap b(20, 20);
  b.fill(Qt::transparent);
  QPainter p(&b);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x00, 0x00, 0x80), 2));
  p.setBrush(QColor(0x00, 0x00, 0x80));
  if (Art == 0) { // left: an arrow turning anticlockwise
    p.drawLine(16, 10, 6, 10);
    p.drawPolygon(QPolygonF({QPointF(2, 10), QPointF(8, 5), QPointF(8, 15)}));
  } else if (Art == 1) {
    p.drawLine(4, 10, 14, 10);
    p.drawPolygon(QPolygonF({QPointF(18, 10), QPointF(12, 5), QPointF(12, 15)}));
  } else { // 180 degrees: a half circle with an arrow head
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(3, 3, 14, 14), 0, 180 * 16);
    p.setBrush(QColor(0x00, 0x00, 0x80));
    p.drawPolygon(QPolygonF({QPointF(17, 13), QPointF(13, 8), QPointF(20, 8)}));
  }
  return QIcon(b);
}

QToolButton *Knopf(QWidget *Eltern, const QString &Name, const QString &Hint, QRect Ort) {
  auto *b = FormElement<QToolButton>(Eltern, Name, Ort, {}, Hint);
  b->setIconSize(QSize(20, 20));
  return b;
}

// Starts with "000"; the validator accepts any run of digits, the empty text included, so Zahl can
// still be handed an empty edit and report it.
QLineEdit *ZahlEdit(QWidget *Eltern, const QString &Name, QRect Ort) {
  // digits only, typed or pasted
  return FormElement<QLineEdit>(Eltern, Name, Ort, QStringLiteral("000"),
                                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*"))));
}

// The bridge at connection a (1..48): its grey outline, its red track and its green house, as the
// window and the plan's miniature both draw it.
void BuhneMalen(QPainter &P, const TDrehscheibeGeometrie &g, int a) {
  // Drawn in the order outline, red track line between the two points of BuhneGleis, green house,
  // so the house lies over the track.
  P.setPen(Qt::black);
  P.setBrush(Farbe(clGray));
  P.drawPolygon(QPolygon(BuhneUmriss(g, a)));
  P.setPen(Qt::red);
  const QList<QPoint> gleis = BuhneGleis(g, a);
  P.drawLine(gleis[0], gleis[1]);
  P.setPen(Qt::black);
  P.setBrush(Farbe(clGreen));
  P.drawPolygon(QPolygon(BuhneHaus(g, a)));
}

// A raised panel at Ort that takes clicks (TDrehscheibePanel), with its colour where given.
TDrehscheibePanel *Tafel(QWidget *Eltern, const QString &Name, QRect Ort, const QString &Text,
                         std::optional<TColor> Farbe = std::nullopt, int Tag = 0) {
  auto *p = FormElementMit<TDrehscheibePanel>(Eltern, Name, Ort, Text, Tag);
  if (Farbe) p->FarbeSetzen(*Farbe);
  return p;
}

// Finds the component named "Drehscheibe1", the name DrehscheibeErzeugen gives the miniature; null
// when there is no component list or no such component, and MiniaturZeichnen then does nothing.
QWidget *Miniatur() {
  TKomponentenListe *k = HauptKomponenten();
  return k ? qobject_cast<QWidget *>(k->FindComponent(QStringLiteral("Drehscheibe1"))) : nullptr;
}

} // namespace

// ---- TDrehscheibePanel

TDrehscheibePanel::TDrehscheibePanel(QWidget *Eltern, const QString &Text, int Tag) : QLabel(Text, Eltern), Tag(Tag) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(true);
}

void TDrehscheibePanel::FarbeSetzen(TColor c) {
  FFarbe = c;
  QPalette p = palette();
  p.setColor(QPalette::Window, TColorZuQColor(c));
  setPalette(p);
}

// Only the left button emits Klick; the base handler runs first.
void TDrehscheibePanel::mousePressEvent(QMouseEvent *e) {
  QLabel::mousePressEvent(e);
  if (e->button() == Qt::LeftButton) emit Klick();
}

// ---- TAnschlussTaste

TAnschlussTaste::TAnschlussTaste(QWidget *Eltern, int Nr) : TDrehscheibePanel(Eltern, QString::number(Nr), Nr) {
  // Starts with the look of a missing connection: silver with the bare "Ausfahrt " hint.
  HintSetzen(true, QStringLiteral("Ausfahrt "));
  FarbeSetzen(clSilver);
}

// The hint text is stored even when it is not shown, so a later call can show it again from
// Hint().
void TAnschlussTaste::HintSetzen(bool ShowHint, const QString &Hint) {
  FShowHint = ShowHint;
  FHint = Hint;
  KlartextHinweis(this, ShowHint ? Hint : QString());
}

// Tag holds the connection number given to the constructor; without an open window the click is
// dropped.
void TAnschlussTaste::MouseDown(Qt::MouseButton Button) {
  if (DrehscheibeForm) DrehscheibeForm->AnschlussTasteMouseDown(Tag, Button);
}

void TAnschlussTaste::mousePressEvent(QMouseEvent *e) {
  QLabel::mousePressEvent(e);
  // Accepted, so the press is not passed on to the parent widget, such as the miniature whose own
  // press handler would open the window.
  e->accept();
  const Qt::MouseButton b = e->button();
  Sicher([&] { MouseDown(b); });
}

// ---- TDrehscheibePaintBox

TDrehscheibePaintBox::TDrehscheibePaintBox(TDrehscheibeForm *Fenster) : QWidget(Fenster), FFenster(Fenster) {
  setObjectName(QStringLiteral("DrehscheibePaintBox"));
}

// Only copies the cached image; Bild() draws it first when DrehscheibePaintBoxPaint deferred the
// drawing.
void TDrehscheibePaintBox::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.drawImage(0, 0, FFenster->Bild());
}

// ---- TThreatDrehscheibe

TThreatDrehscheibe::TThreatDrehscheibe(TDrehscheibeForm *Fenster) : QObject(Fenster), FFenster(Fenster) {}

// Cancels the pending one-shot job so no callback runs after the worker is freed; the worker is a
// child of the form and goes with it.
TThreatDrehscheibe::~TThreatDrehscheibe() { TZeitBasis::Instanz().Abbrechen(FJob); }

// Two chained one-shot jobs: after WarteZeit ms the turn starts, 1000 ms later the target is
// selected and the worker frees itself with deleteLater. FJob always names the job still pending,
// and is 0 once the last one has run.
void TThreatDrehscheibe::Execute() {
  FJob = TZeitBasis::Instanz().Einmal(WarteZeit, [this] {
    Sicher([this] { DrehungStarten(); });
    FJob = TZeitBasis::Instanz().Einmal(1000, [this] {
      FJob = 0;
      Sicher([this] { GleisAnwaehlen(); });
      deleteLater();
    });
  });
}

// Disables the turn buttons until the timer ends the turn. DrehungBestimmen picks the direction
// from target and position, overriding the DrehscheibeDrehung set by SeitenDrehen; the target goes
// into the matching Ziel variable so the timer stops there. Both signals are set to stop before
// the bridge moves.
void TThreatDrehscheibe::DrehungStarten() {
  TDrehscheibeForm *f = FFenster;
  f->DrehTastenFreigeben(false);
  const int t = ZielAnschluss;
  if (DrehungBestimmen(t, DrehscheibePosition) == 1) {
    DrehscheibeDrehung = 1;
    DrehscheibeZielLinks = t;
    if (Verbunden) {
      NachrichtAnAlle(WM_MAG, 212, 1);
      f->RichtungAnzeigen(1);
    }
  } else {
    DrehscheibeDrehung = 2;
    DrehscheibeZielRechts = t;
    if (Verbunden) {
      NachrichtAnAlle(WM_MAG, 212, 0);
      f->RichtungAnzeigen(0);
    }
  }
  f->Signal1Stellen(0);
  f->Signal2Stellen(0);
  f->DrehscheibePaintBoxPaint();
  f->Dreht(true);
}

void TThreatDrehscheibe::GleisAnwaehlen() {
  // The target is clamped to 1..48 before indexing the table.
  const TDrehscheibeAnschluss &a = DrehscheibeAnschluesse[qBound(1, ZielAnschluss, 48)];
  // a target removed in Init mode meanwhile has no address to select
  if (a.Vorhanden) NachrichtAnAlle(WM_MAG, a.AnschlussAdresse, a.AnschlussAusgang);
  // Enabling the timer is what moves the bridge; DrehungStarten only set direction and target.
  FFenster->DrehscheibenTimer.SetEnabled(true);
}

// ---- TDrehscheibeForm

TDrehscheibeForm::TDrehscheibeForm() : TFenster("DrehscheibeForm", QString::fromUtf8("DrehscheibeForm")) {
  // The menu must come first: FOben, its height, places every group and the paint box, and
  // FormCreate needs all groups built. The final height is FOben + 16 + 561 + 4.
  DrehscheibeImageList = BilderZeichnen();
  Menue();
  DrehscheibePaintBox = new TDrehscheibePaintBox(this);
  PositionBuhneGruppe();
  BuhneGruppe();
  ProgramierGruppe();
  InitGruppe();
  Verbinden();
  FormCreate();
  resize(Spalte2 + 270, FOben + PaintBoxOben + PaintBoxBreite + 4);
}

void TDrehscheibeForm::Menue() {
  MainMenu = FormElement<QMenuBar>(this, QStringLiteral("MainMenu"));
  MainMenu->setNativeMenuBar(false);
  SchliessenMenu = MainMenu->addAction(QStringLiteral("&Schliessen"));
  SchliessenMenu->setObjectName(QStringLiteral("SchliessenMenu"));
  InitMenu = MainMenu->addAction(QStringLiteral("&Init"));
  InitMenu->setObjectName(QStringLiteral("InitMenu"));
  HilfeMnue = MainMenu->addAction(QStringLiteral("Hilfe"));
  HilfeMnue->setObjectName(QStringLiteral("HilfeMnue"));
  // as high as its entries need: the rest of the window lies below it
  FOben = MainMenu->sizeHint().height();
  // Spans the full window width of Spalte2 + 270.
  MainMenu->setGeometry(0, 0, Spalte2 + 270, FOben);
  LeistenSetzen(MainMenu, nullptr);
}

void TDrehscheibeForm::PositionBuhneGruppe() {
  DrehscheibePositionBuhneGroupBox =
      FormElement<QGroupBox>(this, QStringLiteral("DrehscheibePositionBuhneGroupBox"),
                             QRect(Spalte1, FOben + 16, 285, 100), QString::fromUtf8("Position Bühne"));
  QGroupBox *g = DrehscheibePositionBuhneGroupBox;
  // The panel shows the current connection's number, or an arrow while the bridge moves.
  DrehscheibeAktivBuhnePanel = Tafel(g, QStringLiteral("DrehscheibeAktivBuhnePanel"), {10, 24, 56, 30}, "1", clWhite);
  BuhneLinksSpeedButton =
      Knopf(g, QStringLiteral("BuhneLinksSpeedButton"), QStringLiteral("Links drehen"), {72, 24, 30, 30});
  BuhneLinksSpeedButton->setIcon(Glyphe(0));
  BuhneRechtsSpeedButton =
      Knopf(g, QStringLiteral("BuhneRechtsSpeedButton"), QStringLiteral("Rechts drehen"), {106, 24, 30, 30});
  BuhneRechtsSpeedButton->setIcon(Glyphe(1));
  Buhne180GradSpeedButton =
      Knopf(g, QStringLiteral("Buhne180GradSpeedButton"), QString::fromUtf8("180° drehen"), {140, 24, 30, 30});
  Buhne180GradSpeedButton->setIcon(Glyphe(2));
  PanelSignalHaus = Tafel(g, QStringLiteral("PanelSignalHaus"), {178, 24, 70, 30}, QStringLiteral("SignalHaus"), clRed);
  PanelSignal2 = Tafel(g, QStringLiteral("PanelSignal2"), {178, 60, 70, 30}, QStringLiteral("Signal2"), clRed);
  LichtSpeedB = Knopf(g, QStringLiteral("LichtSpeedB"), QStringLiteral("Licht"), {252, 24, 28, 30});
  // Matches the 16 x 12 lamp pictures from BilderZeichnen.
  LichtSpeedB->setIconSize(QSize(16, 12));
}

void TDrehscheibeForm::BuhneGruppe() {
  DrehscheibeBuhneGroupBox = FormElement<QGroupBox>(this, QStringLiteral("DrehscheibeBuhneGroupBox"),
                                                    QRect(Spalte1, FOben + 122, 285, 64), QString::fromUtf8("Bühne"));
  DrehscheibeBuhneAktivPanel =
      Tafel(DrehscheibeBuhneGroupBox, QStringLiteral("DrehscheibeBuhneAktivPanel"), {10, 24, 70, 30}, "Aktiv");
  // a plain text that takes clicks: no frame, no colour of its own
  DrehrichtungLabel = Tafel(DrehscheibeBuhneGroupBox, QStringLiteral("DrehrichtungLabel"), {90, 24, 185, 30}, TextLinks);
  DrehrichtungLabel->setFrameShape(QFrame::NoFrame);
  DrehrichtungLabel->setAutoFillBackground(false);
  DrehrichtungLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TDrehscheibeForm::ProgramierGruppe() {
  ProgramierGroupBox = FormElement<QGroupBox>(this, QStringLiteral("ProgramierGroupBox"),
                                              QRect(Spalte2, FOben + 16, 260, 430), QStringLiteral("Programiermodus"));
  QGroupBox *g = ProgramierGroupBox;
  // Tag is the accessory address sent and Wert its value. Panels for 209 and 210 are red for value
  // 0 and green for 1; all others are green.
  struct TDecoder { TDrehscheibePanel **Panel; const char *Name, *Text; int Tag, Wert; };
  const TDecoder decoder[] = {
      {&EndePanel, "EndePanel", "Ende", 209, 0},
      {&InputPanel, "InputPanel", "Input", 209, 1},
      {&ClearPanel, "ClearPanel", "Clear", 210, 0},
      {&TurnPanel, "TurnPanel", "Turn", 210, 1},
      {&StepRightPanel, "StepRightPanel", "Step >", 211, 0},
      {&StepLeftPanel, "StepLeftPanel", "Step <", 211, 1},
      {&DrehrichtungRightPanel, "DrehrichtungRightPanel", "Drehrichtung >", 212, 0},
      {&DrehrichtungLeftPanel, "DrehrichtungLeftPanel", "Drehrichtung <", 212, 1},
  };
  for (int i = 0; i < 8; ++i) {
    const TDecoder &d = decoder[i];
    // Two columns of four: i % 2 picks x 10 or 128 and i / 2 the row at y 24 + 34 * row, so
    // StepLeftPanel (i = 5) sits at x 128, y 92.
    auto *p = Tafel(g, QString::fromLatin1(d.Name), {10 + (i % 2) * 118, 24 + (i / 2) * 34, 110, 28},
                    QString::fromLatin1(d.Text), d.Tag == 209 || d.Tag == 210 ? (d.Wert == 0 ? clRed : clGreen) : clGreen,
                    d.Tag);
    // Read back by DecoderPanelClick as the value to send.
    p->setProperty("Wert", d.Wert);
    connect(p, &TDrehscheibePanel::Klick, this, [this, p] { Sicher([&] { DecoderPanelClick(p); }); });
    *d.Panel = p;
  }
  // Rows step by 30, so the wait-time row is at y 228 and its list opens at listeOben = 252, under
  // the edit.
  int y = 168;
  FormElement<QLabel>(g, {}, {10, y, 168, 22}, QStringLiteral("MagnetArt Nr Signal 1"));
  Signal1Edit = ZahlEdit(g, QStringLiteral("Signal1Edit"), {180, y, 40, 22});
  Signal1CheckBox = FormElement<QCheckBox>(g, QStringLiteral("Signal1CheckBox"), {228, y, 24, 22});
  y += 30;
  FormElement<QLabel>(g, {}, {10, y, 168, 22}, QStringLiteral("Signal 2"));
  Signal2Edit = ZahlEdit(g, QStringLiteral("Signal2Edit"), {180, y, 40, 22});
  Signal2CheckBox = FormElement<QCheckBox>(g, QStringLiteral("Signal2CheckBox"), {228, y, 24, 22});
  y += 30;
  FormElement<QLabel>(g, {}, {10, y, 168, 22}, QStringLiteral("Drehscheibe Wartezeit"));
  DrehscheibeWartezeitEdit =
      FormElement<QLineEdit>(g, QStringLiteral("DrehscheibeWartezeitEdit"), {160, y, 60, 22}, QStringLiteral("02000"));
  // Not typed into: a press on it (see eventFilter) opens DrehscheibeWartezeitListBox instead.
  DrehscheibeWartezeitEdit->setReadOnly(true);
  const int listeOben = y + 24;
  y += 30;
  FormElement<QLabel>(g, {}, {10, y, 168, 22}, QStringLiteral("Licht MagnetatrikelNr"));
  LichtEdit = ZahlEdit(g, QStringLiteral("LichtEdit"), {180, y, 40, 22});
  y += 30;
  FormElement<QLabel>(g, {}, {10, y, 168, 22}, QString::fromUtf8("Bühne auf Pos Rückmeldung"));
  BuhneAufPosEdit = ZahlEdit(g, QStringLiteral("BuhneAufPosEdit"), {180, y, 40, 22});
  DrehscheibeWartezeitListBox =
      FormElement<QListWidget>(g, QStringLiteral("DrehscheibeWartezeitListBox"), {180, listeOben, 70, 160});
  // Stays hidden until the wait-time edit is pressed, and hides again once an item is chosen.
  DrehscheibeWartezeitListBox->hide();
}

void TDrehscheibeForm::InitGruppe() {
  // the rows of the Init mode (EinstellungenErzeugen)
  DrehscheibeInitGroupBox = FormElement<QGroupBox>(this, QStringLiteral("DrehscheibeInitGroupBox"),
                                                   QRect(Spalte1, FOben + 16, 285, 18 * 25 + 8),
                                                   QStringLiteral("Einstellungen"));
  // the rows' fixed places need a small font
  QFont klein = DrehscheibeInitGroupBox->font();
  // Init rows are 18 pixels high at y = 18 * r, so the box is 18 * 25 + 8 = 458 high and holds
  // rows 1..24.
  klein.setPixelSize(10);
  DrehscheibeInitGroupBox->setFont(klein);
  DrehscheibeInitGroupBox->hide();
}

void TDrehscheibeForm::Verbinden() {
  // The timer's tick handler is set here; the timer itself is first enabled by the worker or by
  // the 180° button.
  DrehscheibenTimer.OnTimer = [this] { Sicher([this] { DrehscheibenTimerTimer(); }); };

  connect(SchliessenMenu, &QAction::triggered, this, [this] { close(); });
  connect(InitMenu, &QAction::triggered, this, [this] { Sicher([this] { InitMenuClick(); }); });
  connect(HilfeMnue, &QAction::triggered, this, [this] { Sicher([this] { HilfeMnueClick(); }); });
  connect(BuhneLinksSpeedButton, &QToolButton::clicked, this, [this] { Sicher([this] { BuhneLinksSpeedButtonClick(); }); });
  connect(BuhneRechtsSpeedButton, &QToolButton::clicked, this, [this] { Sicher([this] { BuhneRechtsSpeedButtonClick(); }); });
  connect(Buhne180GradSpeedButton, &QToolButton::clicked, this,
          [this] { Sicher([this] { Buhne180GradSpeedButtonClick(); }); });
  connect(LichtSpeedB, &QToolButton::clicked, this, [this] { Sicher([this] { LichtSpeedBClick(); }); });
  connect(PanelSignalHaus, &TDrehscheibePanel::Klick, this, [this] { Sicher([this] { PanelSignalHausClick(); }); });
  connect(PanelSignal2, &TDrehscheibePanel::Klick, this, [this] { Sicher([this] { PanelSignal2Click(); }); });
  connect(DrehrichtungLabel, &TDrehscheibePanel::Klick, this, [this] { Sicher([this] { DrehrichtungLabelClick(); }); });
  connect(Signal1Edit, &QLineEdit::textEdited, this, [this] { Sicher([this] { Signal1EditChange(); }); });
  connect(Signal2Edit, &QLineEdit::textEdited, this, [this] { Sicher([this] { Signal2EditChange(); }); });
  connect(LichtEdit, &QLineEdit::textEdited, this, [this] { Sicher([this] { LichtEditChange(); }); });
  connect(Signal1CheckBox, &QCheckBox::clicked, this, [this] { Signal1CheckBoxClick(); });
  connect(Signal2CheckBox, &QCheckBox::clicked, this, [this] { Signal2CheckBoxClick(); });
  connect(DrehscheibeWartezeitListBox, &QListWidget::itemClicked, this,
          [this] { Sicher([this] { DrehscheibeWartezeitListBoxClick(); }); });
  // Line edits have no click signal, so presses on these two are caught in eventFilter.
  DrehscheibeWartezeitEdit->installEventFilter(this);
  BuhneAufPosEdit->installEventFilter(this);
}

TDrehscheibeForm::~TDrehscheibeForm() {
  DrehscheibenTimer.SetEnabled(false);
  if (DrehscheibeForm == this) DrehscheibeForm = nullptr;
}

// Catches presses on the wait-time and bridge-contact edits and focus loss on the Init contact
// edits, then lets the base filter run so the edits still get every event.
bool TDrehscheibeForm::eventFilter(QObject *o, QEvent *e) {
  if (e->type() == QEvent::MouseButtonPress) {
    if (o == DrehscheibeWartezeitEdit) Sicher([this] { DrehscheibeWartezeitEditClick(); });
    else if (o == BuhneAufPosEdit) Sicher([this] { BuhneAufPosEditClick(); });
  } else if (e->type() == QEvent::FocusOut) {
    const Qt::FocusReason grund = static_cast<QFocusEvent *>(e)->reason();
    // a box or menu taking the focus for a moment is no leaving of the edit
    if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason)
      for (int n = 1; n <= FEinstellungKontakte.size(); ++n)
        if (o == FEinstellungKontakte[n - 1]) Sicher([this, n] { KontaktEditExit(n); });
  }
  return TFenster::eventFilter(o, e);
}

// Lookups by connection number from 1; out of range they return null.
TAnschlussTaste *TDrehscheibeForm::AnschlussTaste(int n) const {
  return n >= 1 && n <= FTasten.size() ? FTasten[n - 1] : nullptr;
}
QLabel *TDrehscheibeForm::EinstellungLabel(int n) const { return FEinstellungLabels.value(n - 1); }
QLineEdit *TDrehscheibeForm::EinstellungAdresse(int n) const { return FEinstellungAdressen.value(n - 1); }
QLineEdit *TDrehscheibeForm::EinstellungKontakt(int n) const { return FEinstellungKontakte.value(n - 1); }

void TDrehscheibeForm::FormCreate() {
  // 1. The square paint box and its points.
  DrehscheibePaintBox->setGeometry(0, FOben + PaintBoxOben, PaintBoxBreite, PaintBoxBreite);
  GeometrieBerechnen();
  // 2.-4.
  AnschluesseVorbelegen();
  AnschlussTastenErzeugen();
  EinstellungenErzeugen();
  // 5. The start values.
  DrehscheibePosition = 1;
  DrehscheibeInitModus = 0;
  DrehscheibeZielLinks = DrehscheibeZielRechts = 0;
  DrehscheibeDrehung = 0;
  DrehscheibeWartezeit = 2000;
  DrehscheibeRichtung = 1;
  DrehscheibeSignal1Nr = DrehscheibeSignal2Nr = 0;
  DrehscheibeSignal1Drehen = DrehscheibeSignal2Drehen = false;
  DrehscheibeLichtNr = 0;
  DrehscheibeLichtAn = false;
  DrehscheibeBuhneKontakt = 0;
  // Refreshes the buttons and the Init rows, so it has to follow their creation.
  AnschluesseNummerieren();
  DrehscheibeAktivBuhnePanel->setText(QStringLiteral("1"));
  Dreht(false);
  DrehscheibeWartezeitListBox->clear();
  // Twenty choices, 1000 to 20000 ms.
  for (int i = 1; i <= 20; ++i) DrehscheibeWartezeitListBox->addItem(IntToStr5Stellig(1000 * i));
  DrehscheibeWartezeitEdit->setText(IntToStr5Stellig(DrehscheibeWartezeit));
  DrehrichtungLabel->setText(TextLinks);
  // Lamp-off picture, matching DrehscheibeLichtAn = false.
  LichtSpeedB->setIcon(DrehscheibeImageList.value(2));
  DrehscheibePaintBoxPaint();
}

void TDrehscheibeForm::GeometrieBerechnen() {
  // The geometry scales with the paint box width (561).
  Masse = DrehscheibeFensterMasse(DrehscheibePaintBox->width());
  DrehscheibeGeometrie = DrehscheibeGeometrieBerechnen(Masse);
}

void TDrehscheibeForm::AnschluesseVorbelegen() { ::AnschluesseVorbelegen(DrehscheibeAnschluesse); }

void TDrehscheibeForm::AnschlussTastenErzeugen() {
  // Built once; a second FormCreate keeps the existing buttons.
  if (!FTasten.isEmpty()) return;
  for (int n = 1; n <= DrehscheibeAnschlussAnzahl; ++n) {
    const QPoint p0 = DrehscheibeGeometrie[n][0];
    // Each 20 x 20 button is centred horizontally on point 0 of its connection, in window
    // coordinates moved down by FOben.
    auto *t = FormElementMit<TAnschlussTaste>(this, QStringLiteral("Anschluss%1").arg(n),
                                              QRect(p0.x() - 10, FOben + p0.y(), 20, 20), n);
    t->setText(QString::number(DrehscheibeAnschluesse[n].AnschlussNr));
    FTasten << t;
  }
}

void TDrehscheibeForm::EinstellungenErzeugen() {
  // Built once, like the buttons.
  if (!FEinstellungLabels.isEmpty()) return;
  QList<QLabel *> labels(48);
  QList<QLineEdit *> adressen(48), kontakte(48);
  for (int r = 1; r <= 24; ++r) {
    for (int seite = 0; seite < 2; ++seite) {
      // Connection r goes in the left column (x 5) and r + 24 in the right (x 145) of the same
      // row, so r = 3 gives connections 3 and 27 at y 54.
      const int n = r + 24 * seite, links = seite ? 145 : 5;
      auto *l = FormElement<QLabel>(DrehscheibeInitGroupBox, QStringLiteral("LabelAnschluss%1").arg(n),
                                    {links, 18 * r, 75, 18},
                                    QStringLiteral("(") + QString::number(n) + QStringLiteral(") Anschluss "));
      auto *a = FormElement<QLineEdit>(DrehscheibeInitGroupBox, QStringLiteral("EditAnschluss%1").arg(n),
                                       {links + 75, 18 * r, 30, 18});
      // The address shows in the row but is not edited here; only the contact edit beside it takes
      // input.
      a->setReadOnly(true);
      auto *k = ZahlEdit(DrehscheibeInitGroupBox, QStringLiteral("S88%1").arg(n), {links + 105, 18 * r, 30, 18});
      k->setProperty("Tag", n);
      k->installEventFilter(this);
      labels[n - 1] = l;
      adressen[n - 1] = a;
      kontakte[n - 1] = k;
    }
  }
  // Filled by index n - 1, so the accessors can look a row up by its connection number.
  FEinstellungLabels = labels;
  FEinstellungAdressen = adressen;
  FEinstellungKontakte = kontakte;
}

void TDrehscheibeForm::AnschluesseNummerieren() {
  ::AnschluesseNummerieren(DrehscheibeAnschluesse);
  AnschlussTastenAktualisieren();
  EinstellungenAnzeigen();
}

// An existing connection shows its number and a hint with contact and address. It is maroon when
// its contact is not valid, otherwise red when the contact is occupied and green when free. A
// missing one shows "..." in silver with the hint hidden.
void TDrehscheibeForm::AnschlussTastenAktualisieren() {
  for (int n = 1; n <= DrehscheibeAnschlussAnzahl; ++n) {
    TAnschlussTaste *t = AnschlussTaste(n);
    if (!t) continue;
    const TDrehscheibeAnschluss &a = DrehscheibeAnschluesse[n];
    if (a.Vorhanden) {
      t->HintSetzen(true, QStringLiteral("Ausfahrt ") + QString::number(a.AnschlussKontakt) + QStringLiteral(" --> ") +
                              QString::number(a.AnschlussAdresse));
      t->setText(QString::number(a.AnschlussNr));
      // a contact above 96 counts as none and is not looked up
      if (!DrehscheibeKontaktGueltig(a.AnschlussKontakt)) t->FarbeSetzen(clMaroon);
      else t->FarbeSetzen(GleisKontaktListe.Belegt(a.AnschlussKontakt) ? clRed : clGreen);
    } else {
      // Passes its own hint back so it is kept for when the connection returns.
      t->HintSetzen(false, t->Hint());
      t->setText(QStringLiteral("..."));
      t->FarbeSetzen(clSilver);
    }
  }
}

// Row colours: existing and marked is green for output 1 and red otherwise, existing and unmarked
// is olive or fuchsia, missing is grey. The signal, light and bridge-contact edits are then
// reloaded from the globals.
void TDrehscheibeForm::EinstellungenAnzeigen() {
  for (int n = 1; n <= DrehscheibeAnschlussAnzahl && n <= FEinstellungLabels.size(); ++n) {
    const TDrehscheibeAnschluss &a = DrehscheibeAnschluesse[n];
    QLabel *l = FEinstellungLabels[n - 1];
    QLineEdit *adr = FEinstellungAdressen[n - 1], *k = FEinstellungKontakte[n - 1];
    TColor farbe = clGray;
    if (a.Vorhanden) {
      l->setText(QStringLiteral("(") + IntToStr2Stellig(n) + QStringLiteral(") Anschluss "));
      adr->setText(IntToStr3Stellig(a.AnschlussAdresse));
      k->setText(IntToStr3Stellig(a.AnschlussKontakt));
      if (a.Markiert) farbe = a.AnschlussAusgang == 1 ? clGreen : clRed;
      else farbe = a.AnschlussAusgang == 1 ? clOlive : clFuchsia;
    } else {
      l->setText(QStringLiteral("...... "));
      adr->setText(QString::number(a.AnschlussAdresse));
      k->setText(QStringLiteral("...... "));
    }
    TextFarbe(l, farbe);
    TextFarbe(adr, farbe);
    TextFarbe(k, farbe);
  }
  Signal1Edit->setText(IntToStr3Stellig(DrehscheibeSignal1Nr));
  Signal2Edit->setText(IntToStr3Stellig(DrehscheibeSignal2Nr));
  LichtEdit->setText(IntToStr3Stellig(DrehscheibeLichtNr));
  BuhneAufPosEdit->setText(IntToStr3Stellig(DrehscheibeBuhneKontakt));
  Signal1CheckBox->setChecked(DrehscheibeSignal1Drehen);
  Signal2CheckBox->setChecked(DrehscheibeSignal2Drehen);
}

// Records size, background and position. While the window is hidden, drawing is deferred by
// leaving FBildOffen set, and Bild() draws on the next paint.
void TDrehscheibeForm::DrehscheibePaintBoxPaint() {
  FBildGroesse = DrehscheibePaintBox->size();
  FBildFarbe = palette().color(QPalette::Window);
  FBildPosition = DrehscheibePosition;
  FBildOffen = !isVisible();
  FBild = FBildOffen ? QImage() : BildZeichnen(FBildGroesse, FBildFarbe, FBildPosition);
  DrehscheibePaintBox->update();
}

// Draws here from the recorded values when the image was deferred, so a hidden window costs no
// drawing.
const QImage &TDrehscheibeForm::Bild() const {
  if (FBildOffen) {
    FBild = BildZeichnen(FBildGroesse, FBildFarbe, FBildPosition);
    FBildOffen = false;
  }
  return FBild;
}

// Layers from the bottom: grey disc at Radius[3], white pit at Radius[6], black rails (points 2-3
// and 4-5), red centre lines (6-7), then the bridge.
QImage TDrehscheibeForm::BildZeichnen(QSize Groesse, const QColor &Grund, int Position) const {
  QImage b(Groesse, QImage::Format_RGB32);
  b.fill(Grund);
  QPainter p(&b);
  const QPoint c(Masse.C, Masse.C);
  // 1. The disc and the pit.
  p.setPen(Qt::black);
  p.setBrush(Farbe(clGray));
  p.drawEllipse(c, Masse.Radius[3], Masse.Radius[3]);
  p.setBrush(Qt::white);
  p.drawEllipse(c, Masse.Radius[6], Masse.Radius[6]);
  // 2. The rails, then the track centre lines.
  for (int n = 1; n <= DrehscheibeAnschlussAnzahl; ++n) {
    p.drawLine(DrehscheibeGeometrie[n][2], DrehscheibeGeometrie[n][3]);
    p.drawLine(DrehscheibeGeometrie[n][4], DrehscheibeGeometrie[n][5]);
  }
  p.setPen(Qt::red);
  for (int n = 1; n <= DrehscheibeAnschlussAnzahl; ++n) p.drawLine(DrehscheibeGeometrie[n][6], DrehscheibeGeometrie[n][7]);
  // 3.
  BuhneZeichnen(p, Position);
  p.end();
  return b;
}

void TDrehscheibeForm::BuhneZeichnen(QPainter &P, int a) const {
  a = qBound(1, a, 48);
  const TDrehscheibeGeometrie &g = DrehscheibeGeometrie;
  BuhneMalen(P, g, a);
  // The end markers sit at point 8 of the connection after a and of the one after a's opposite;
  // the 16 x 12 picture is moved left 10 and up 5.
  const QPoint p8a = g[AnschlussNachher(a)][8], p8c = g[AnschlussNachher(AnschlussGegenueber(a))][8];
  P.drawPixmap(p8a.x() - 10, p8a.y() - 5, DrehscheibeImageList.value(0));
  P.drawPixmap(p8c.x() - 10, p8c.y() - 5, DrehscheibeImageList.value(0));
}

void TDrehscheibeForm::MiniaturZeichnen() {
  if (QWidget *m = Miniatur()) m->update();
}

// Stores both stop positions, so the left and right buttons share this search.
void TDrehscheibeForm::NachbarnSuchen() {
  const TDrehscheibeNachbarn r = ::NachbarnSuchen(DrehscheibeAnschluesse, DrehscheibePosition);
  DrehscheibeZielLinks = r.Links;
  DrehscheibeZielRechts = r.Rechts;
}

void TDrehscheibeForm::DrehTastenFreigeben(bool Frei) {
  BuhneLinksSpeedButton->setEnabled(Frei);
  BuhneRechtsSpeedButton->setEnabled(Frei);
  Buhne180GradSpeedButton->setEnabled(Frei);
}

void TDrehscheibeForm::Dreht(bool Ja) {
  // Red "Dreht" while turning, green "Aktiv" when idle.
  DrehscheibeBuhneAktivPanel->FarbeSetzen(Ja ? clRed : clGreen);
  DrehscheibeBuhneAktivPanel->setText(Ja ? QStringLiteral("Dreht") : QStringLiteral("Aktiv"));
}

void TDrehscheibeForm::RichtungAnzeigen(int Richtung) {
  DrehscheibeRichtung = Richtung;
  DrehrichtungLabel->setText(Richtung == 1 ? TextLinks : TextRechts);
}

// The worker frees itself after its last step; the form only starts it.
void TDrehscheibeForm::ArbeiterStarten(int Ziel) {
  auto *w = new TThreatDrehscheibe(this);
  w->WarteZeit = DrehscheibeWartezeit;
  w->ZielAnschluss = Ziel;
  w->Execute();
}

// Disables the turn buttons and marks the target yellow; AnschlussTastenAktualisieren recolours it
// when the timer finishes.
void TDrehscheibeForm::SeitenDrehen(int Drehung, int Ziel) {
  DrehTastenFreigeben(false);
  DrehscheibeDrehung = Drehung;
  Dreht(true);
  if (TAnschlussTaste *t = AnschlussTaste(Ziel)) t->FarbeSetzen(clYellow);
  ArbeiterStarten(Ziel);
}

void TDrehscheibeForm::BuhneLinksSpeedButtonClick() {
  // With no connection at all nothing starts and the buttons stay as they are.
  if (!IrgendeinAnschluss(DrehscheibeAnschluesse)) return;
  NachbarnSuchen();
  SeitenDrehen(1, DrehscheibeZielLinks);
}

void TDrehscheibeForm::BuhneRechtsSpeedButtonClick() {
  if (!IrgendeinAnschluss(DrehscheibeAnschluesse)) return;
  NachbarnSuchen();
  SeitenDrehen(2, DrehscheibeZielRechts);
}

// Skips the worker and the wait. The opposite connection becomes the right target, the timer
// starts stepping right at once, and accessory 210 gets 1, the pair the Turn panel sends. Unlike
// the left and right buttons it does not check that any connection exists.
void TDrehscheibeForm::Buhne180GradSpeedButtonClick() {
  DrehTastenFreigeben(false);
  DrehscheibeDrehung = 2;
  Dreht(true);
  DrehscheibeZielRechts = AnschlussGegenueber(DrehscheibePosition);
  if (TAnschlussTaste *t = AnschlussTaste(DrehscheibeZielRechts)) t->FarbeSetzen(clYellow);
  DrehscheibenTimer.SetEnabled(true);
  NachrichtAnAlle(WM_MAG, 210, 1);
}

// Each tick moves the bridge one connection toward its target and returns; with position 5,
// turning right to 8, the ticks give 6, 7, 8 and the next tick finishes. Without a station the
// timer keeps running until the bridge contact is valid and occupied, repeating the arrival
// updates on each tick.
void TDrehscheibeForm::DrehscheibenTimerTimer() {
  const bool links = DrehscheibeDrehung == 1, rechts = DrehscheibeDrehung == 2;
  if (links && DrehscheibePosition != DrehscheibeZielLinks) {
    DrehscheibePosition = AnschlussVorher(DrehscheibePosition);
    DrehscheibePaintBoxPaint();
    MiniaturZeichnen();
    DrehscheibeAktivBuhnePanel->setText(QStringLiteral("<----"));
    return;
  }
  if (rechts && DrehscheibePosition != DrehscheibeZielRechts) {
    DrehscheibePosition = AnschlussNachher(DrehscheibePosition);
    DrehscheibePaintBoxPaint();
    MiniaturZeichnen();
    DrehscheibeAktivBuhnePanel->setText(QStringLiteral("---->"));
    return;
  }
  const bool fertig = Verbunden || (DrehscheibeKontaktGueltig(DrehscheibeBuhneKontakt) &&
                                    GleisKontaktListe.Belegt(DrehscheibeBuhneKontakt));
  if (fertig) {
    Dreht(false);
    DrehscheibenTimer.SetEnabled(false);
    DrehTastenFreigeben(true);
  }
  AnschlussTastenAktualisieren();
  // Signal 1 opens when the connection under the bridge exists and signal 2 when the opposite one
  // does.
  const int p = DrehscheibePosition, c = AnschlussGegenueber(p);
  DrehscheibeAktivBuhnePanel->setText(QString::number(DrehscheibeAnschluesse[p].AnschlussNr));
  Signal1Stellen(DrehscheibeAnschluesse[p].Vorhanden ? 1 : 0);
  Signal2Stellen(DrehscheibeAnschluesse[c].Vorhanden ? 1 : 0);
  DrehscheibePaintBoxPaint();
}

void TDrehscheibeForm::AnschlussTasteMouseDown(int n, Qt::MouseButton Button) {
  if (n < 1 || n > DrehscheibeAnschlussAnzahl) return;
  TDrehscheibeAnschluss &a = DrehscheibeAnschluesse[n];
  // Init mode: clears every mark and toggles this connection; only a newly added one is marked,
  // which EinstellungenAnzeigen shows in green or red.
  if (DrehscheibeInitModus == 1) {
    for (int i = 1; i <= DrehscheibeAnschlussAnzahl; ++i) DrehscheibeAnschluesse[i].Markiert = false;
    if (a.Vorhanden) {
      a.Vorhanden = false;
    } else {
      a.Vorhanden = true;
      a.Markiert = true;
    }
    AnschluesseNummerieren();
    return;
  }
  // A left click, or any button when contact simulation is off: the current connection opens
  // signal 1, and another existing connection starts a turn to it. Missing connections do nothing.
  if (Button == Qt::LeftButton || !GleisKontaktSimulation) {
    if (n == DrehscheibePosition) {
      Signal1Stellen(1);
      DrehscheibePaintBoxPaint();
    } else if (a.Vorhanden) {
      ArbeiterStarten(n);
      if (TAnschlussTaste *t = AnschlussTaste(n)) t->FarbeSetzen(clYellow);
    }
    return;
  }
  // Contact simulation: a right click toggles the connection's contact, without a station only.
  if (Button == Qt::RightButton && !Verbunden && DrehscheibeKontaktGueltig(a.AnschlussKontakt)) {
    GleisKontaktListe.SetKontakt(a.AnschlussKontakt, GleisKontaktListe.Belegt(a.AnschlussKontakt) ? 0 : 1);
    AnschlussTastenAktualisieren();
  }
}

// Without a station nothing changes, not even the panel colour. With the Drehen flag the value
// sent is inverted, so "go" with the flag set sends 0. The panel is white for go and red for stop.
void TDrehscheibeForm::Signal1Stellen(int Wert) {
  if (!Verbunden) return;
  const bool los = Wert == 1;
  if (DrehscheibeSignal1Nr != 0) NachrichtAnAlle(WM_MAG, DrehscheibeSignal1Nr, (los != DrehscheibeSignal1Drehen) ? 1 : 0);
  PanelSignalHaus->FarbeSetzen(los ? clWhite : clRed);
}

void TDrehscheibeForm::Signal2Stellen(int Wert) {
  if (!Verbunden) return;
  const bool los = Wert == 1;
  if (DrehscheibeSignal2Nr != 0) NachrichtAnAlle(WM_MAG, DrehscheibeSignal2Nr, (los != DrehscheibeSignal2Drehen) ? 1 : 0);
  PanelSignal2->FarbeSetzen(los ? clWhite : clRed);
}

// The panel colour stands for the current state: a red panel is set to go, any other to stop.
void TDrehscheibeForm::PanelSignalHausClick() { Signal1Stellen(PanelSignalHaus->Farbe() == clRed ? 1 : 0); }
void TDrehscheibeForm::PanelSignal2Click() { Signal2Stellen(PanelSignal2->Farbe() == clRed ? 1 : 0); }

void TDrehscheibeForm::LichtSchalten(bool An) {
  // Sent whether or not a station is connected, unlike the signals.
  if (DrehscheibeLichtNr != 0) NachrichtAnAlle(WM_MAG, DrehscheibeLichtNr, An ? 1 : 0);
  LichtSpeedB->setIcon(DrehscheibeImageList.value(An ? 3 : 2));
  DrehscheibeLichtAn = An;
}

void TDrehscheibeForm::LichtSpeedBClick() { LichtSchalten(!DrehscheibeLichtAn); }

// Each show sets the direction to right (0) when connected, both signals to stop and the light
// off.
void TDrehscheibeForm::FormShow() {
  if (Verbunden) {
    NachrichtAnAlle(WM_MAG, 212, 0);
    RichtungAnzeigen(0);
  }
  Signal1Stellen(0);
  Signal2Stellen(0);
  LichtSchalten(false);
  HelpKontext = 7000;
}

void TDrehscheibeForm::showEvent(QShowEvent *e) {
  TFenster::showEvent(e);
  // Spontaneous show events, such as restoring a minimised window, come from the window system and
  // skip FormShow.
  if (!e->spontaneous()) Sicher([this] { FormShow(); });
}

void TDrehscheibeForm::DrehrichtungLabelClick() {
  if (!Verbunden) return;
  const int neu = DrehscheibeRichtung == 1 ? 0 : 1;
  NachrichtAnAlle(WM_MAG, 212, neu);
  RichtungAnzeigen(neu);
}

// Sends the panel's address and value; for 212 the label follows, so "Drehrichtung <" sends 212
// with 1 and shows TextLinks.
void TDrehscheibeForm::DecoderPanelClick(TDrehscheibePanel *Panel) {
  const int wert = Panel->property("Wert").toInt();
  NachrichtAnAlle(WM_MAG, Panel->Tag, wert);
  if (Panel->Tag == 212) RichtungAnzeigen(wert);
}

// On failure the text is reported and Wert is left to the caller, whose global keeps its old
// value.
bool TDrehscheibeForm::Zahl(QLineEdit *Edit, qint32 &Wert) {
  if (TryStrToInt(Edit->text(), Wert)) return true;
  MessageDlg(QStringLiteral("'") + Edit->text() + QString::fromUtf8("' ist kein gültiger Integerwert"), mtError, mbOK);
  return false;
}

// textEdited fires on each user keystroke but not on setText, so reloading the edits does not
// write back.
void TDrehscheibeForm::Signal1EditChange() {
  qint32 v = 0;
  if (Zahl(Signal1Edit, v)) DrehscheibeSignal1Nr = v;
}

void TDrehscheibeForm::Signal2EditChange() {
  qint32 v = 0;
  if (Zahl(Signal2Edit, v)) DrehscheibeSignal2Nr = v;
}

void TDrehscheibeForm::LichtEditChange() {
  qint32 v = 0;
  if (Zahl(LichtEdit, v)) DrehscheibeLichtNr = v;
}

void TDrehscheibeForm::Signal1CheckBoxClick() { DrehscheibeSignal1Drehen = Signal1CheckBox->isChecked(); }
void TDrehscheibeForm::Signal2CheckBoxClick() { DrehscheibeSignal2Drehen = Signal2CheckBox->isChecked(); }

// Taken when the edit is pressed, so the value stored is the text the edit holds at that press.
void TDrehscheibeForm::BuhneAufPosEditClick() {
  qint32 v = 0;
  if (Zahl(BuhneAufPosEdit, v)) DrehscheibeBuhneKontakt = v;
}

void TDrehscheibeForm::KontaktEditExit(int n) {
  QLineEdit *k = EinstellungKontakt(n);
  // a missing connection's edit shows "......" and has no contact to store
  if (!k || !DrehscheibeAnschluesse[n].Vorhanden) return;
  qint32 v = 0;
  // Text that is not a number keeps the old contact.
  if (!Zahl(k, v)) return;
  DrehscheibeAnschluesse[n].AnschlussKontakt = v;
  AnschlussTastenAktualisieren();
}

// Highlights the entry equal to the current wait time and raises the list over the controls below
// it.
void TDrehscheibeForm::DrehscheibeWartezeitEditClick() {
  const QString jetzt = IntToStr5Stellig(DrehscheibeWartezeit);
  for (int i = 0; i < DrehscheibeWartezeitListBox->count(); ++i)
    if (DrehscheibeWartezeitListBox->item(i)->text() == jetzt) DrehscheibeWartezeitListBox->setCurrentRow(i);
  DrehscheibeWartezeitListBox->show();
  DrehscheibeWartezeitListBox->raise();
}

void TDrehscheibeForm::DrehscheibeWartezeitListBoxClick() {
  QListWidgetItem *i = DrehscheibeWartezeitListBox->currentItem();
  if (!i) return;
  // The item text converted to a number becomes the wait time; the edit is rewritten from it.
  DrehscheibeWartezeit = i->text().toInt();
  DrehscheibeWartezeitEdit->setText(IntToStr5Stellig(DrehscheibeWartezeit));
  DrehscheibeWartezeitListBox->hide();
}

// Entering Init disables left and right (the 180° button stays enabled) and swaps the operation
// groups for the Init box. The rows are refreshed only on entering.
void TDrehscheibeForm::InitMenuClick() {
  const bool an = DrehscheibeInitModus == 0;
  DrehscheibeInitModus = an ? 1 : 0;
  InitMenu->setText(an ? QStringLiteral("Init Beenden") : QStringLiteral("Init"));
  BuhneLinksSpeedButton->setEnabled(!an);
  BuhneRechtsSpeedButton->setEnabled(!an);
  DrehscheibePositionBuhneGroupBox->setVisible(!an);
  DrehscheibeBuhneGroupBox->setVisible(!an);
  DrehscheibeInitGroupBox->setVisible(an);
  AnschlussTastenAktualisieren();
  if (an) EinstellungenAnzeigen();
}

void TDrehscheibeForm::HilfeMnueClick() { WinHilfeThema(QStringLiteral("KALVATRON.hlp"), QStringLiteral("IDH_drehscheibe")); }

// ---- TDrehscheibeElement

TDrehscheibeElement::TDrehscheibeElement(QWidget *Eltern) : QFrame(Eltern) {
  setGeometry(100, 100, 125, 125);
  setFrameShape(QFrame::NoFrame);
  GeometrieBerechnen();
  AnschlussTastenErzeugen();
  LoschenTaste = FormElement<QToolButton>(this, QStringLiteral("LoschenTaste"), QRect(108, 108, 15, 15),
                                          QStringLiteral("X"), QString::fromUtf8("Drehscheibe löschen"));
  LoschenTaste->hide();
  connect(LoschenTaste, &QToolButton::clicked, this, [this] { DrehscheibeLoschen(); });
  // dragged in the editor's move mode only
  PanelZiehbar(this, {}, [] { return GleisbildModus == 3; });
}

void TDrehscheibeElement::GeometrieBerechnen() {
  Masse = DrehscheibeElementMasse(width());
  Geometrie = DrehscheibeGeometrieBerechnen(Masse);
}

void TDrehscheibeElement::AnschlussTastenErzeugen() {
  // Called once from the constructor; the buttons keep TAnschlussTaste's default silver look and
  // forward clicks to the window when it is open.
  for (int n = 1; n <= DrehscheibeAnschlussAnzahl; ++n) {
    const QPoint p0 = Geometrie[n][0];
    auto *t = FormElementMit<TAnschlussTaste>(this, QStringLiteral("AnschlussTaste%1").arg(n),
                                              QRect(p0.x() - 3, p0.y() - 3, 8, 8), n);
    t->setFrameShape(QFrame::NoFrame);
    QFont f = t->font();
    f.setPixelSize(5);
    t->setFont(f);
    FTasten << t;
  }
}

void TDrehscheibeElement::BuhneZeichnen(QPainter &P, int a) {
  BuhneMalen(P, Geometrie, qBound(1, a, 48));
}

// Draws only the bridge at the shared DrehscheibePosition on the background, no disc or rails;
// MiniaturZeichnen triggers it on each step of a turn.
void TDrehscheibeElement::paintEvent(QPaintEvent *e) {
  QFrame::paintEvent(e);
  QImage b(size(), QImage::Format_RGB32);
  b.fill(palette().color(QPalette::Window));
  QPainter bp(&b);
  BuhneZeichnen(bp, DrehscheibePosition);
  bp.end();
  QPainter p(this);
  p.drawImage(0, 0, b);
}

void TDrehscheibeElement::mousePressEvent(QMouseEvent *e) {
  QFrame::mousePressEvent(e);
  Sicher([this] { MouseDown(); });
}

void TDrehscheibeElement::MouseDown() {
  // Only in plan mode 1 does a click open the turntable window.
  if (GleisbildModus != 1) return;
  // the main window's menu item, whatever it shows
  GleisBildDienst().DrehscheibeFensterOeffnen();
}

void TDrehscheibeElement::DrehscheibeLoschen() {
  // The question is placed 80 pixels right of and below the miniature's corner.
  GleisBildDienst().DrehscheibeLoeschenFragen(pos() + QPoint(80, 80));
}

// Named "Drehscheibe1" so Miniatur finds it. Top is moved down by ClientOben on screen while the
// globals keep the given values. The element starts hidden with DrehscheibeVorhanden false.
TDrehscheibeElement *DrehscheibeErzeugen(QWidget *Besitzer, int ClientOben, int Left, int Top) {
  auto *d = new TDrehscheibeElement(Besitzer);
  d->setObjectName(QStringLiteral("Drehscheibe1"));
  d->move(Left, Top + ClientOben);
  d->hide();
  DrehscheibeLeft = Left;
  DrehscheibeTop = Top;
  DrehscheibeVorhanden = false;
  return d;
}
