/*
 * Runs one chosen timetable against a model clock in a window that stays on top. When the window
 * is shown, it lists the timetables from the editor. Clicking one loads its usable entries into a
 * run list, with one display line per record. A timer tick then finishes ended records, starts due
 * routes, programs and sounds, and advances the clock by one model minute. Each record moves from
 * state 1 (loaded) to 2 (running) to 3 (ended). The globals Modellzeit, ModellStunde,
 * ModellMinute, FahrplanEintragAktiv and WiederholenAn carry clock and run state between the
 * handlers. Start, pause and stop switch the timer and which controls are enabled. The layout
 * button swaps between a full and a compact window, and each layout keeps its own position.
 */
#include "ablauf/FahrplanAusfuhrenForm.h"

#include "ablauf/AblaufAusfuehrung.h"
#include "ablauf/AblaufSlot.h"
#include "ablauf/AblaufSteuerungDaten.h"
#include "ablauf/FahrplanEditorForm.h"
#include "ablauf/UhrElement.h"
#include "ablauf/UhrForm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "core/Hilfsfunktionen.h"
#include "core/Komponenten.h"
#include "core/ProjektDatei.h"
#include "core/Sound.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBildDienst.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/MagnetArtikelListe.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "plattform/Hilfe.h"
#include "plattform/Klartext.h"
#include "plattform/Pfade.h"
#include "plattform/Sicher.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Starts as null here.
TFahrplanAusfuhrenForm *FahrplanAusfuhrenForm = nullptr;
// The model clock as a QTime. Only hour and minute are used for scheduling. Every setter in this
// file goes through ModellZeitVon, so Zeit() always shows the same seconds part.
QTime Modellzeit(0, 0, 45, 7);
// These counters are the clock's source values. Each tick advances them, and ModellzeitSetzen
// rebuilds Modellzeit from them.
qint32 ModellStunde = 0, ModellMinute = 0;
// True while a route or program entry holds the timetable. The tick starts no new entries while it
// is set.
bool FahrplanEintragAktiv = false;
// When true, a run list that has emptied restarts from the start time without asking.
bool WiederholenAn = false;

namespace {
// The window's design position (both pairs start there).
constexpr int EntwurfLeft = 100, EntwurfTop = 100;
// Full-window size. MemoHoehe is the taller height FahrplanInfoClick uses to show the memo.
constexpr int VollBreite = 1030, VollHoehe = 330, MemoHoehe = 526;
// Size used by LayoutSetzen for the compact layout.
constexpr int KompaktBreite = 830, KompaktHoehe = 201;

// FahrplanInfoClick decides which way to toggle by comparing the menu text with InfoZeigen, so
// these texts double as state.
const QString InfoZeigen = QString::fromUtf8("Fa&hrplan Info zeigen");
const QString InfoAusblenden = QString::fromUtf8("Fa&hrplan Info ausblenden");
// The layout button's tooltip doubles as the layout state. PositionSpeichern and VerkleinernClick
// compare it with HinweisMinimieren.
const QString HinweisMinimieren = QStringLiteral("Minimieren");
const QString HinweisVergroessern = QString::fromUtf8("Vergrößern");
// WiederholenBitBtnClick toggles by comparing the button text with WiederholenAus.
const QString WiederholenAus = QStringLiteral("Fahrplan wiederholen");
const QString WiederholenEin = QStringLiteral("Fahrplan wird wiederholt");
// Prefix for the task lines that ProgrammStarten inserts below a program's line.
const QString Sterne = QStringLiteral("*************");

// Maps the timetable colour codes to display colours. Any code other than the three gives black.
QColor FarbeVon(qint32 Farbe) {
  switch (Farbe) {
  case FahrplanFarbeGruen: return QColor(0, 128, 0);
  case FahrplanFarbeBlau: return QColor(0, 0, 255);
  case FahrplanFarbeRot: return QColor(255, 0, 0);
  default: return QColor(0, 0, 0);
  }
}

// Minutes since midnight, used to compare entry times with the clock while ignoring seconds. For
// example, 14:05 gives 14 * 60 + 5 = 845.
qint32 TagesMinute(qint32 Stunde, qint32 Minute) { return Stunde * 60 + Minute; }
qint32 TagesMinute(const QTime &t) { return TagesMinute(t.hour(), t.minute()); }
qint32 TagesMinute(const TFahrplanData &D) { return TagesMinute(D.Stunde, D.Minute); }

// Builds a model time with fixed seconds and milliseconds, so only hour and minute vary.
QTime ModellZeitVon(qint32 Stunde, qint32 Minute) { return QTime(Stunde, Minute, 45, 7); }

// The two glyphs of the layout button: 10 make small, 11 make large.
QIcon LayoutBild(int Nr) {
  QPixmap p(18, 18);
  p.fill(Qt::transparent);
  QPainter m(&p);
  m.setRenderHint(QPainter::Antialiasing);
  m.setPen(QPen(Qt::black, 1));
  m.setBrush(QColor(0x30, 0x50, 0xA0));
  // Nr 10 draws a triangle pointing down. Any other Nr draws one pointing up.
  if (Nr == 10) m.drawPolygon(QPolygon({QPoint(3, 5), QPoint(15, 5), QPoint(9, 13)}));
  else m.drawPolygon(QPolygon({QPoint(3, 13), QPoint(15, 13), QPoint(9, 5)}));
  return QIcon(p);
}

// Draws an 18x18 toolbar glyph in the given fill colour. Forms 0 to 3 have their own shapes, and
// any other value draws the cross.
QIcon KnopfBild(QColor Farbe, int Form) {
  QPixmap p(18, 18);
  p.fill(Qt::transparent);
  QPainter m(&p);
  m.setRenderHint(QPainter::Antialiasing);
  m.setPen(QPen(Qt::black, 1));
  m.setBrush(Farbe);
  switch (Form) {
  case 0: m.drawPolygon(QPolygon({QPoint(4, 2), QPoint(15, 9), QPoint(4, 16)})); break; // start
  case 1: m.drawRect(4, 3, 3, 12), m.drawRect(11, 3, 3, 12); break;                 // pause
  case 2: m.drawRect(4, 4, 10, 10); break;                                           // stop
  case 3: m.drawEllipse(2, 2, 14, 14), m.drawText(QRect(2, 2, 14, 14), Qt::AlignCenter, "?"); break;
  default: m.drawLine(4, 4, 14, 14), m.drawLine(14, 4, 4, 14); break;               // exit
  }
  return QIcon(p);
}
} // namespace

// The window is created always on top, and FormCreate builds all of its widgets.
TFahrplanAusfuhrenForm::TFahrplanAusfuhrenForm()
    : TFenster("FahrplanAusfuhrenForm", QString::fromUtf8("Fahrplan")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  FormCreate();
}

TFahrplanAusfuhrenForm::~TFahrplanAusfuhrenForm() {
  // The tick timer is switched off before the run list is dropped.
  FahrplanAusfuhrenTimer.SetEnabled(false);
  FahrplanLaufListe.clear();
}

// Sets the starting window size, clock, rate and positions, then builds the menu, the button bar,
// the list, the run display, the clock panel, the repeat box and the memo, in that order.
void TFahrplanAusfuhrenForm::FormCreate() {
  resize(VollBreite, VollHoehe);
  move(EntwurfLeft, EntwurfTop);
  FahrplanLaufListe.clear();
  // The label names the factor 10/1, the rate the menu's "10 X" sets.
  FahrplanIntervall = 6000;
  FahrplanAusfuhrenTimer.SetInterval(FahrplanIntervall);
  // Every tick goes through Sicher, like the other handlers in this file.
  FahrplanAusfuhrenTimer.OnTimer = [this] { Sicher([this] { FahrplanAusfuhrenTimerTimer(); }); };
  FahrplanPause = false;
  // The model clock starts at 00:00.
  Modellzeit = ModellZeitVon(0, 0);
  ModellStunde = ModellMinute = 0;
  FahrplanEintragAktiv = false;
  WiederholenAn = false;
  // The full and the compact layout both start from the design position.
  FahrplanFensterLeft = FahrplanFensterKleinLeft = EntwurfLeft;
  FahrplanFensterTop = FahrplanFensterKleinTop = EntwurfTop;

  // MenuBauen returns the content area, which is the parent of everything built after it.
  QWidget *flaeche = MenuBauen();
  KnopfLeisteBauen(flaeche);
  FahrplanAusfuhrenListBox = FormElement<QListWidget>(flaeche, "FahrplanAusfuhrenListBox", {5, 36, 190, 233});
  connect(FahrplanAusfuhrenListBox, &QListWidget::itemClicked, this,
          [this] { Sicher([this] { FahrplanAusfuhrenListBoxClick(); }); });
  LaufListeBauen(flaeche);
  UhrPanelBauen(flaeche);
  WiederholenPanelBauen(flaeche);
  // The memo sits below the run area at y 300. FormResize shows it only when the window is tall.
  FahrplanAusfuhrenMemo = FormElement<QPlainTextEdit>(flaeche, "FahrplanAusfuhrenMemo", {5, 300, VollBreite - 12, 190});
  FahrplanAusfuhrenMemo->setReadOnly(true);

  // nothing runs before a timetable is chosen
  FahrplanMenu->setEnabled(false);
  // Start, pause and stop stay disabled until ListBoxClick finds a timetable with entries.
  for (QAction *a : {FahrplanStartenMenu, FahrplanPauseMenu, FahrplanAnhaltenMenu}) a->setEnabled(false);
  for (QToolButton *b : {FahrplanAusfuhrenStartSpeedB, FahrplanAusfuhrenPauseSpeedB, FahrplanAusfuhrenStopSpeedB})
    b->setEnabled(false);
  // Writes "AM 00:00" to the time label.
  ZeitLabelSchreiben();
}

// Connects a button's click to a member function, wrapped in Sicher.
void TFahrplanAusfuhrenForm::Klick(QAbstractButton *b, void (TFahrplanAusfuhrenForm::*f)()) {
  connect(b, &QAbstractButton::clicked, this, [this, f] { Sicher([this, f] { (this->*f)(); }); });
}

// Builds the menu bar and connects its actions. "Startzeit ändern" opens the clock panel directly.
// Each factor item passes its number to ZeitFaktorClick.
QWidget *TFahrplanAusfuhrenForm::MenuBauen() {
  FahrplanAusfuhrenMainMenu = FormElement<QMenuBar>(this, "FahrplanAusfuhrenMainMenu");
  FahrplaeneBeendenMenu = FahrplanAusfuhrenMainMenu->addAction(QString::fromUtf8("Fahrpläne beenden"));
  FahrplanMenu = FahrplanAusfuhrenMainMenu->addMenu(QStringLiteral("Fahrplan"));
  FahrplanStartenMenu = FahrplanMenu->addAction(QStringLiteral("Fahrplan Starten"));
  FahrplanPauseMenu = FahrplanMenu->addAction(QStringLiteral("Fahrplan Pause"));
  FahrplanAnhaltenMenu = FahrplanMenu->addAction(QStringLiteral("Fahrplan anhalten"));
  StartzeitAendernMenu = FahrplanMenu->addAction(QString::fromUtf8("Startzeit ändern "));
  ModellzeitMenu = FahrplanAusfuhrenMainMenu->addMenu(QStringLiteral("Modellzeit"));
  ResetUhrMenu = ModellzeitMenu->addAction(QStringLiteral("Reset Uhr"));
  Faktor1Menu = ModellzeitMenu->addAction(QStringLiteral("1 X"));
  Faktor3Menu = ModellzeitMenu->addAction(QStringLiteral("3 X"));
  Faktor5Menu = ModellzeitMenu->addAction(QStringLiteral("5 X"));
  Faktor10Menu = ModellzeitMenu->addAction(QStringLiteral("10 X"));
  FahrplanInfoMenu = FahrplanAusfuhrenMainMenu->addAction(InfoZeigen);
  // A generic lambda, so each action can take any handler of this class with no arguments.
  auto verbinden = [this](QAction *a, auto f) {
    connect(a, &QAction::triggered, this, [this, f] { Sicher([this, f] { (this->*f)(); }); });
  };
  verbinden(FahrplaeneBeendenMenu, &TFahrplanAusfuhrenForm::BeendenClick);
  verbinden(FahrplanStartenMenu, &TFahrplanAusfuhrenForm::StartClick);
  verbinden(FahrplanPauseMenu, &TFahrplanAusfuhrenForm::PauseClick);
  verbinden(FahrplanAnhaltenMenu, &TFahrplanAusfuhrenForm::StopClick);
  connect(StartzeitAendernMenu, &QAction::triggered, this, [this] { UhrPanelZeigen(true); });
  verbinden(ResetUhrMenu, &TFahrplanAusfuhrenForm::ResetUhrClick);
  connect(Faktor1Menu, &QAction::triggered, this, [this] { Sicher([this] { ZeitFaktorClick(1); }); });
  connect(Faktor3Menu, &QAction::triggered, this, [this] { Sicher([this] { ZeitFaktorClick(3); }); });
  connect(Faktor5Menu, &QAction::triggered, this, [this] { Sicher([this] { ZeitFaktorClick(5); }); });
  connect(Faktor10Menu, &QAction::triggered, this, [this] { Sicher([this] { ZeitFaktorClick(10); }); });
  verbinden(FahrplanInfoMenu, &TFahrplanAusfuhrenForm::FahrplanInfoClick);

  // The content area sits in a vertical layout with the menu bar as the layout's menu bar.
  // FormResize lays its parts out by the content area's size.
  auto *flaeche = FormElement<QWidget>(this, "Flaeche");
  auto *lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setMenuBar(FahrplanAusfuhrenMainMenu);
  lay->addWidget(flaeche);
  LeistenSetzen(FahrplanAusfuhrenMainMenu, nullptr);
  return flaeche;
}

// Builds the toolbar strip. It starts at the window width minus 10, and FormResize keeps it that
// way.
void TFahrplanAusfuhrenForm::KnopfLeisteBauen(QWidget *Flaeche) {
  FahrplanAusfuhrenButtonPanel = FormElement<QFrame>(Flaeche, "FahrplanAusfuhrenButtonPanel", {2, 2, width() - 10, 30});
  FahrplanAusfuhrenButtonPanel->setFrameShape(QFrame::StyledPanel);
  QWidget *p = FahrplanAusfuhrenButtonPanel;
  auto knopf = [p](const char *Name, const QString &Hinweis, const QIcon &Bild, int Left) {
    return Werkzeugknopf(p, Name, {Left, 3, 24, 24}, Bild, Hinweis);
  };
  FahrplanAusfuhrenStartSpeedB =
      knopf("FahrplanAusfuhrenStartSpeedB", QStringLiteral("Fahrplan starten"), KnopfBild(QColor(0, 160, 0), 0), 5);
  // The time label is clickable. eventFilter opens the clock panel when the mouse is released on
  // it.
  FahrplanAusfuhrenZeitLabel = FormElement<QLabel>(p, "FahrplanAusfuhrenZeitLabel", {35, 5, 190, 20});
  FahrplanAusfuhrenZeitLabel->setCursor(Qt::PointingHandCursor);
  FahrplanAusfuhrenZeitLabel->installEventFilter(this);
  FahrplanAusfuhrenPauseSpeedB =
      knopf("FahrplanAusfuhrenPauseSpeedB", QStringLiteral("Fahrplan Pause"), KnopfBild(QColor(230, 180, 0), 1), 230);
  FahrplanAusfuhrenStopSpeedB =
      knopf("FahrplanAusfuhrenStopSpeedB", QStringLiteral("Fahrplan anhalten"), KnopfBild(QColor(200, 0, 0), 2), 256);
  FahrplanAusfuhrenVerkleinernSpeedB =
      knopf("FahrplanAusfuhrenVerkleinernSpeedB", HinweisMinimieren, LayoutBild(10), 290);
  WiederholenBitBtn = FormElement<QPushButton>(p, "WiederholenBitBtn", {325, 3, 170, 24}, WiederholenAus);
  // Hilfe and Beenden are created at left 0. FormResize moves them to the right end of the strip.
  HilfeSpeedB = knopf("HilfeSpeedB", QStringLiteral("Hilfe"), KnopfBild(QColor(255, 255, 200), 3), 0);
  BeendenSpeedB = knopf("BeendenSpeedB", QString::fromUtf8("Fahrpläne beenden"), KnopfBild(Qt::white, 4), 0);
  Klick(FahrplanAusfuhrenStartSpeedB, &TFahrplanAusfuhrenForm::StartClick);
  Klick(FahrplanAusfuhrenPauseSpeedB, &TFahrplanAusfuhrenForm::PauseClick);
  Klick(FahrplanAusfuhrenStopSpeedB, &TFahrplanAusfuhrenForm::StopClick);
  Klick(FahrplanAusfuhrenVerkleinernSpeedB, &TFahrplanAusfuhrenForm::VerkleinernClick);
  Klick(WiederholenBitBtn, &TFahrplanAusfuhrenForm::WiederholenBitBtnClick);
  Klick(HilfeSpeedB, &TFahrplanAusfuhrenForm::HilfeClick);
  Klick(BeendenSpeedB, &TFahrplanAusfuhrenForm::BeendenClick);
}

// Builds the run panel: a bold timetable name label, a program label and the run display. Both
// labels stay hidden until a timetable with entries is chosen or a program starts.
void TFahrplanAusfuhrenForm::LaufListeBauen(QWidget *Flaeche) {
  FahrplanAusfuhrenPanel = FormElement<QFrame>(Flaeche, "FahrplanAusfuhrenPanel", {200, 36, 675, 233});
  FahrplanAusfuhrenPanel->setFrameShape(QFrame::StyledPanel);
  FahrplanAusfuhrenLabel = FormElement<QLabel>(FahrplanAusfuhrenPanel, "FahrplanAusfuhrenLabel", {8, 4, 300, 16});
  QFont f = FahrplanAusfuhrenLabel->font();
  f.setBold(true);
  FahrplanAusfuhrenLabel->setFont(f);
  FahrplanAusfuhrenLabel->hide();
  FahrplanAusfuhrenAblaufsteuerungLabel =
      FormElement<QLabel>(FahrplanAusfuhrenPanel, "FahrplanAusfuhrenAblaufsteuerungLabel", {320, 4, 340, 16});
  FahrplanAusfuhrenAblaufsteuerungLabel->hide();
  // The pane gets its place after its settings, which lay out its view while it has its first size.
  FahrplanAusfuhrenEintragRichEdit = FormElement<QTextEdit>(FahrplanAusfuhrenPanel, "FahrplanAusfuhrenEintragRichEdit");
  FahrplanAusfuhrenEintragRichEdit->setReadOnly(true);
  // With no wrapping, each block is one visual line, so the line-spacing scroll in
  // FahrplanZeileFaerben moves by whole records.
  FahrplanAusfuhrenEintragRichEdit->setLineWrapMode(QTextEdit::NoWrap);
  FahrplanAusfuhrenEintragRichEdit->setGeometry(5, 24, 665, 193);
}

// Builds the hidden clock panel: the rate label, the start-time edits with their plus and minus
// buttons, and the OK button. FormShow moves the clock widget into this panel.
void TFahrplanAusfuhrenForm::UhrPanelBauen(QWidget *Flaeche) {
  FahrplanAusfuhrenUhrPanel = FormElement<QFrame>(Flaeche, "FahrplanAusfuhrenUhrPanel", {880, 36, 137, 257});
  FahrplanAusfuhrenUhrPanel->setFrameShape(QFrame::StyledPanel);
  FahrplanAusfuhrenModellbahnzeitLabel =
      FormElement<QLabel>(FahrplanAusfuhrenUhrPanel, "FahrplanAusfuhrenModellbahnzeitLabel", {8, 106, 125, 16},
                          QStringLiteral("Modellbahnzeit 10/1"));
  FahrplanStartzeitPanel = FormElement<QFrame>(FahrplanAusfuhrenUhrPanel, "FahrplanStartzeitPanel", {8, 128, 125, 90});
  QWidget *p = FahrplanStartzeitPanel;
  // An hour or minute edit also takes two digits at most.
  auto zeitEdit = [p](const char *Name, int Left) {
    // The validator accepts 0 to 99. Hours above 23 and minutes above 59 are bounded later in the
    // click handlers.
    auto *e = FormElement<QLineEdit>(p, Name, {Left, 24, 30, 22}, QStringLiteral("00"), new QIntValidator(0, 99));
    e->setMaxLength(2);
    return e;
  };
  FahrplanAusfuhrenStundenEdit = zeitEdit("FahrplanAusfuhrenStundenEdit", 0);
  FahrplanAusfuhrenMinutenEdit = zeitEdit("FahrplanAusfuhrenMinutenEdit", 56);
  // Tags 1 to 4 are hour plus, hour minus, minute plus and minute minus. FahrplanUhrSpeedBtnClick
  // switches on them.
  const struct {
    int Tag, Left, Top;
    const char *Text;
  } knoepfe[4] = {{1, 32, 14, "+"}, {2, 32, 36, "-"}, {3, 88, 14, "+"}, {4, 88, 36, "-"}};
  for (const auto &k : knoepfe) {
    auto *b = FormElement<QToolButton>(p, QStringLiteral("FahrplanUhrSpeedBtn%1").arg(k.Tag), {k.Left, k.Top, 20, 20},
                                       QLatin1String(k.Text));
    // Copies the tag so each lambda captures its own value.
    const int Tag = k.Tag;
    connect(b, &QToolButton::clicked, this, [this, Tag] { Sicher([this, Tag] { FahrplanUhrSpeedBtnClick(Tag); }); });
    // Each button is stored at the index equal to its tag.
    FahrplanUhrSpeedBtn[k.Tag] = b;
  }
  FormElement<QLabel>(p, QString(), {0, 4, 30, 16}, QStringLiteral("Std"));
  FormElement<QLabel>(p, QString(), {56, 4, 30, 16}, QStringLiteral("Min"));
  FahrplanAusfuhrenZeitResetLabel =
      FormElement<QLabel>(p, "FahrplanAusfuhrenZeitResetLabel", {0, 60, 40, 16}, QStringLiteral("AM"));
  FahrplanStartzeitAendernOKButton = FormElement<QPushButton>(
      FahrplanAusfuhrenUhrPanel, "FahrplanStartzeitAendernOKButton", {8, 224, 120, 25}, QStringLiteral("Startzeit OK"));
  connect(FahrplanStartzeitAendernOKButton, &QPushButton::clicked, this,
          [this] { Sicher([this] { FahrplanStartzeitAendernOKButtonClick(); }); });
  FahrplanAusfuhrenUhrPanel->hide();
}

// Builds the box shown when the run list empties with repeat off. FormResize centres it over the
// run panel.
void TFahrplanAusfuhrenForm::WiederholenPanelBauen(QWidget *Flaeche) {
  FahrplanWiederholenPanel = FormElement<QFrame>(Flaeche, "FahrplanWiederholenPanel", {400, 90, 300, 90});
  FahrplanWiederholenPanel->setFrameShape(QFrame::Box);
  FahrplanWiederholenPanel->setAutoFillBackground(true);
  QWidget *p = FahrplanWiederholenPanel;
  FahrplanWiederholenLabel = FormElement<QLabel>(p, "FahrplanWiederholenLabel", {10, 10, 280, 20});
  FahrplanWiederholenLabel->setAlignment(Qt::AlignCenter);
  FahrplanWiederholenOKButton =
      FormElement<QPushButton>(p, "FahrplanWiederholenOKButton", {30, 50, 110, 26}, QStringLiteral("Wiederholen"));
  FahrplanWiederholenAbbrechenButton = FormElement<QPushButton>(p, "FahrplanWiederholenAbbrechenButton",
                                                                {160, 50, 110, 26}, QStringLiteral("Abbrechen"));
  Klick(FahrplanWiederholenOKButton, &TFahrplanAusfuhrenForm::FahrplanWiederholenOKButtonClick);
  Klick(FahrplanWiederholenAbbrechenButton, &TFahrplanAusfuhrenForm::FahrplanWiederholenAbbrechenButtonClick);
  FahrplanWiederholenPanel->hide();
}

// Releasing the mouse on the time label opens the clock panel. Returning true consumes the event.
bool TFahrplanAusfuhrenForm::eventFilter(QObject *o, QEvent *e) {
  if (o == FahrplanAusfuhrenZeitLabel && e->type() == QEvent::MouseButtonRelease) {
    Sicher([this] { UhrPanelZeigen(true); });
    return true;
  }
  return TFenster::eventFilter(o, e);
}

void TFahrplanAusfuhrenForm::showEvent(QShowEvent *e) {
  TFenster::showEvent(e);
  // Only shows triggered by the application reset the window. Spontaneous shows from the window
  // system keep the current state.
  if (!e->spontaneous()) Sicher([this] { FormShow(); });
}

// Resets to the full layout at the saved full position and clears the run display and repeat
// state. It then refills the list from the editor's timetables. If there are none, it returns
// before placing the clock and filling the time edits.
void TFahrplanAusfuhrenForm::FormShow() {
  FKompakt = false;
  resize(VollBreite, VollHoehe);
  move(FahrplanFensterLeft, FahrplanFensterTop);
  FahrplanAusfuhrenPanel->setGeometry(200, FahrplanAusfuhrenPanel->y(), FahrplanAusfuhrenPanel->width(), 233);
  FahrplanAusfuhrenEintragRichEdit->resize(FahrplanAusfuhrenEintragRichEdit->width(), 193);
  FormResize();
  // The layout button stays disabled until a timetable with entries is chosen.
  FahrplanAusfuhrenVerkleinernSpeedB->setEnabled(false);
  KlartextHinweis(FahrplanAusfuhrenVerkleinernSpeedB, HinweisMinimieren);
  FahrplanAusfuhrenVerkleinernSpeedB->setIcon(LayoutBild(10));
  WiederholenAn = false;
  WiederholenBitBtn->setText(WiederholenAus);
  FahrplanAusfuhrenEintragRichEdit->clear();
  FahrplanAusfuhrenListBox->clear();
  FahrplanAusfuhrenListBox->show();
  // With no editor form or no FahrplanVST, the list stays empty and the early return below is
  // taken.
  if (FahrplanEditorForm && FahrplanEditorForm->FahrplanVST)
    for (TFahrplanKnoten *k : FahrplanEditorForm->Fahrplaene()) FahrplanAusfuhrenListBox->addItem(k->Daten.FahrplanName);
  if (FahrplanAusfuhrenListBox->count() == 0) return;
  if (FahrplanUhr) {
    // Moves the clock widget into this form's clock panel.
    FahrplanUhr->setParent(FahrplanAusfuhrenUhrPanel);
    FahrplanUhr->setGeometry(18, 4, 100, 100);
    FahrplanUhr->show();
  }
  // Puts the clock edits and the label in line with the current model time.
  ModellzeitSetzen();
  FahrplanAusfuhrenStundenEdit->setText(IntToStr2Stellig(ModellStunde));
  FahrplanAusfuhrenMinutenEdit->setText(IntToStr2Stellig(ModellMinute));
  ZeitLabelSchreiben();
}

void TFahrplanAusfuhrenForm::resizeEvent(QResizeEvent *e) {
  TFenster::resizeEvent(e);
  FormResize();
}

// Anchors Beenden, Hilfe and the clock panel to the right edge and stretches the run panel into
// the space left of the clock. For example, with a content width of 1030 the strip is 1020 wide
// and Beenden sits at 990. The clock panel lands at 1030 - 137 - 8 = 885, the run panel gets 885 -
// 5 - 200 = 680, and the display 670.
void TFahrplanAusfuhrenForm::FormResize() {
  // Resize events can come before the widgets exist, so this returns until the button strip has
  // been built.
  if (!FahrplanAusfuhrenButtonPanel) return;
  // Laid out for the content's size (the window's, until its content scrolls).
  const int breite = Flaeche()->width(), hoehe = Flaeche()->height();
  FahrplanAusfuhrenButtonPanel->setGeometry(2, FahrplanAusfuhrenButtonPanel->y(), breite - 10, 30);
  const int bar = FahrplanAusfuhrenButtonPanel->width();
  BeendenSpeedB->move(bar - 30, BeendenSpeedB->y());
  HilfeSpeedB->move(BeendenSpeedB->x() - 30, HilfeSpeedB->y());
  const int uhrBreite = FahrplanAusfuhrenUhrPanel->width();
  FahrplanAusfuhrenUhrPanel->move(breite - uhrBreite - 8, FahrplanAusfuhrenUhrPanel->y());
  // The run panel never gets narrower than 100.
  FahrplanAusfuhrenPanel->resize(qMax(100, FahrplanAusfuhrenUhrPanel->x() - 5 - FahrplanAusfuhrenPanel->x()),
                                 FahrplanAusfuhrenPanel->height());
  FahrplanAusfuhrenEintragRichEdit->resize(FahrplanAusfuhrenPanel->width() - 10,
                                           FahrplanAusfuhrenEintragRichEdit->height());
  // the memo area lies below the run list and shows only in the tall window
  FahrplanAusfuhrenMemo->setGeometry(5, 300, breite - 12, qMax(40, hoehe - 300 - 30));
  // After FahrplanInfoClick's taller window the content passes VollHoehe + 40. In the normal 330
  // window it does not.
  FahrplanAusfuhrenMemo->setVisible(!FKompakt && hoehe > VollHoehe + 40);
  // Centres the 300-wide repeat box horizontally over the run panel, 20 below its top.
  FahrplanWiederholenPanel->move(FahrplanAusfuhrenPanel->x() + (FahrplanAusfuhrenPanel->width() - 300) / 2,
                                 FahrplanAusfuhrenPanel->y() + 20);
}

// The "Minimieren" tooltip means the full layout is showing, so the position goes into the full
// pair. Any other tooltip means compact.
void TFahrplanAusfuhrenForm::PositionSpeichern() {
  if (FahrplanAusfuhrenVerkleinernSpeedB->toolTip() == HinweisMinimieren) {
    FahrplanFensterLeft = EigenerOrt().x();
    FahrplanFensterTop = EigenerOrt().y();
  } else {
    FahrplanFensterKleinLeft = EigenerOrt().x();
    FahrplanFensterKleinTop = EigenerOrt().y();
  }
}

void TFahrplanAusfuhrenForm::closeEvent(QCloseEvent *e) {
  // However the window is closed (also by the window system's close box): the main window enabled,
  // the position kept for the layout in use, the project settings written, status panel 2 empty.
  TFenster::closeEvent(e);
  Sicher([this] {
    if (QWidget *h = Hauptfenster()) h->window()->setEnabled(true);
    PositionSpeichern();
    // The project settings are written after the position has been stored, so the file includes
    // it.
    ProjektDateiSchreiben(ProjektEinstellungenPfad(ProjektName));
    Status(QString());
  });
}

// Re-enables the main window and saves the position and the settings before close(). close() then
// runs closeEvent.
void TFahrplanAusfuhrenForm::BeendenClick() {
  if (QWidget *h = Hauptfenster()) h->window()->setEnabled(true);
  PositionSpeichern();
  ProjektDateiSchreiben(ProjektEinstellungenPfad(ProjektName));
  close();
}

// Opens the help topic for starting a timetable.
void TFahrplanAusfuhrenForm::HilfeClick() {
  WinHilfeThema(QStringLiteral("KALVATRON.hlp"), QStringLiteral("IDH_fahrplanstart"));
}

// ---- texts and clock ---------------------------------------------------------------------

QString TFahrplanAusfuhrenForm::Zeit() const {
  return IntToStr2Stellig(Modellzeit.hour()) + QLatin1Char(':') + IntToStr2Stellig(Modellzeit.minute()) +
         QLatin1Char(':') + IntToStr2Stellig(Modellzeit.second());
}

// Hour and minute from the counters, not from Modellzeit. Memo lines append the entry name
// directly, as in "14:05Name : Gestartet".
QString TFahrplanAusfuhrenForm::HhMm() const {
  return IntToStr2Stellig(ModellStunde) + QLatin1Char(':') + IntToStr2Stellig(ModellMinute);
}

// Empty when no item is selected. ListBoxClick treats an empty name as nothing chosen.
QString TFahrplanAusfuhrenForm::FahrplanName() const {
  QListWidgetItem *i = FahrplanAusfuhrenListBox->currentItem();
  return i ? i->text() : QString();
}

// Hours up to 12 show AM, so 12:30 reads "AM 12:30" and 13:00 reads "PM 13:00". This matches the
// >= 13 test for the clock panel's label.
void TFahrplanAusfuhrenForm::ZeitLabelSchreiben() {
  FahrplanAusfuhrenZeitLabel->setText(QStringLiteral("Modellbahn-Zeit ") +
                                      (ModellStunde <= 12 ? QStringLiteral("AM ") : QStringLiteral("PM ")) + HhMm());
}

// Moves the hands of the clock widget, if one exists, without touching the model clock. The
// start-time buttons use it as a preview.
void TFahrplanAusfuhrenForm::UhrZeigen(qint32 Stunde, qint32 Minute) {
  if (!FahrplanUhr) return;
  FahrplanUhr->Zeit = ModellZeitVon(Stunde, Minute);
  FahrplanUhr->ZeigerZeichnen();
  FahrplanUhr->update();
}

// Call this after changing ModellStunde or ModellMinute, so Modellzeit and the dial follow.
void TFahrplanAusfuhrenForm::ModellzeitSetzen() {
  Modellzeit = ModellZeitVon(ModellStunde, ModellMinute);
  UhrZeigen(ModellStunde, ModellMinute);
}

void TFahrplanAusfuhrenForm::MemoZeile(const QString &Text) { FahrplanAusfuhrenMemo->appendPlainText(Text); }

// Sends the text to the track diagram service's status line.
void TFahrplanAusfuhrenForm::Status(const QString &Text) { GleisBildDienst().Statuszeile(Text); }

// Writes the two texts into UhrForm's timetable labels, skipping any label or form that does not
// exist.
void TFahrplanAusfuhrenForm::UhrzeitLabelsSetzen(const QString &Text1, const QString &Text2) {
  if (!UhrForm) return;
  if (UhrForm->FahrplanLabel) UhrForm->FahrplanLabel->setText(Text1);
  if (UhrForm->FahrplanLabel2) UhrForm->FahrplanLabel2->setText(Text2);
}

// ---- the display ------------------------------------------------------------------------------

int TFahrplanAusfuhrenForm::ZeilenAnzahl() const {
  const QTextDocument *d = FahrplanAusfuhrenEintragRichEdit->document();
  if (d->isEmpty()) return 0;
  return d->blockCount();
}

// Out-of-range lines give an empty string.
QString TFahrplanAusfuhrenForm::ZeilenText(int Zeile) const {
  if (Zeile < 0 || Zeile >= ZeilenAnzahl()) return QString();
  return FahrplanAusfuhrenEintragRichEdit->document()->findBlockByNumber(Zeile).text();
}

// Returns the colour of the line's first character. A character with no foreground set counts as
// black.
QColor TFahrplanAusfuhrenForm::ZeilenFarbe(int Zeile) const {
  if (Zeile < 0 || Zeile >= ZeilenAnzahl()) return QColor();
  const QTextBlock b = FahrplanAusfuhrenEintragRichEdit->document()->findBlockByNumber(Zeile);
  QTextCursor c(b);
  c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
  const QBrush f = c.charFormat().foreground();
  return f.style() == Qt::NoBrush ? QColor(0, 0, 0) : f.color();
}

// The first line fills the document's single empty block, and each later one opens a new block.
// The black format is also set as the block format, so even an empty line types in black.
void TFahrplanAusfuhrenForm::ZeileAnfuegen(const QString &Text) {
  QTextDocument *d = FahrplanAusfuhrenEintragRichEdit->document();
  QTextCursor c(d);
  c.movePosition(QTextCursor::End);
  QTextCharFormat schwarz;
  schwarz.setForeground(FarbeVon(0));
  if (!d->isEmpty()) c.insertBlock();
  c.setBlockCharFormat(schwarz);
  c.insertText(Text, schwarz);
}

void TFahrplanAusfuhrenForm::ZeileSetzen(int Zeile, const QString &Text) {
  if (Zeile < 0) return;
  while (ZeilenAnzahl() <= Zeile) ZeileAnfuegen(QString());
  QTextBlock b = FahrplanAusfuhrenEintragRichEdit->document()->findBlockByNumber(Zeile);
  QTextCursor c(b);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  QTextCharFormat schwarz;
  schwarz.setForeground(FarbeVon(0));
  c.insertText(Text, schwarz);
}

void TFahrplanAusfuhrenForm::ZeilenEinfuegen(int NachZeile, const QStringList &Texte) {
  if (Texte.isEmpty()) return;
  if (NachZeile < 0 || NachZeile >= ZeilenAnzahl() - 1) {
    while (ZeilenAnzahl() <= NachZeile) ZeileAnfuegen(QString());
    for (const QString &t : Texte) ZeileAnfuegen(t);
    return;
  }
  QTextBlock b = FahrplanAusfuhrenEintragRichEdit->document()->findBlockByNumber(NachZeile + 1);
  QTextCursor c(b);
  QTextCharFormat schwarz;
  schwarz.setForeground(FarbeVon(0));
  for (const QString &t : Texte) {
    c.insertText(t, schwarz);
    c.insertBlock();
  }
}

// Recolours a whole line without changing its text and shows that text in the status line. Green
// also scrolls the display by Zeile - 1 line heights from where it stands.
void TFahrplanAusfuhrenForm::FahrplanZeileFaerben(int Zeile, qint32 Farbe) {
  if (Zeile < 0 || Zeile >= ZeilenAnzahl()) return;
  QTextEdit *r = FahrplanAusfuhrenEintragRichEdit;
  if (Farbe == FahrplanFarbeGruen) {
    // relative scroll by n - 1 lines from where the display stands
    QScrollBar *s = r->verticalScrollBar();
    s->setValue(s->value() + (Zeile - 1) * r->fontMetrics().lineSpacing());
  }
  QTextCursor c(r->document()->findBlockByNumber(Zeile));
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  QTextCharFormat fmt;
  fmt.setForeground(FarbeVon(Farbe));
  c.mergeCharFormat(fmt);
  Status(ZeilenText(Zeile));
}

// ---- loading ----------------------------------------------------------------------------------

void TFahrplanAusfuhrenForm::FahrplanLaden(const QString &Name) {
  FahrplanLaufListe.clear();
  FahrplanAusfuhrenTimer.SetEnabled(false);
  FahrplanAusfuhrenTimer.SetInterval(FahrplanIntervall);
  FahrplanAusfuhrenEintragRichEdit->clear();
  FahrplanHatEintraege = false;
  int n = 0;
  // Without the editor or its tree, this returns with the display empty and FahrplanHatEintraege
  // false. The name label keeps its old text.
  if (!FahrplanEditorForm || !FahrplanEditorForm->FahrplanVST) return;
  const qint32 Jetzt = TagesMinute(Modellzeit);
  for (TFahrplanKnoten *fp : FahrplanEditorForm->Fahrplaene()) {
    if (fp->Daten.FahrplanName != Name || fp->childCount() == 0) continue;
    FahrplanAusfuhrenLabel->setText(fp->Daten.FahrplanName);
    for (int i = 0; i < fp->childCount(); ++i) {
      auto *k = static_cast<TFahrplanKnoten *>(fp->child(i));
      const TFahrplanData &E = k->Daten;
      // An entry at exactly the current minute is skipped.
      if (!E.Gueltig || !k->Aktiv() || TagesMinute(E) <= Jetzt) continue;
      TFahrplanData R;
      R.FahrplanName = fp->Daten.FahrplanName;
      R.EintragNr = E.EintragNr;
      R.EintragName = E.EintragName;
      R.EintragTyp = E.EintragTyp;
      R.Stunde = E.Stunde;
      R.Minute = E.Minute;
      R.ZugAdresse = E.ZugAdresse;
      R.ZugName = E.ZugName;
      R.HaltestelleName = E.HaltestelleName;
      R.FahrstrasseName = E.FahrstrasseName;
      R.ProgrammIdx = E.ProgrammIdx;
      R.ProgrammName = E.ProgrammName;
      R.SoundDatei = E.SoundDatei;
      R.SoundOrt = E.SoundOrt;
      R.Gueltig = E.Gueltig;
      // Each loaded record appends exactly one line, so its line index equals its position in the
      // list.
      R.LogZeile = n;
      // State 1 means loaded and waiting for its time.
      R.LaufZustand = 1;
      FahrplanLaufListe << R;
      // The line reads as a three-digit number, then the time text, then the entry name.
      ZeileAnfuegen(IntToStr3Stellig(E.EintragNr) + QLatin1Char(' ') + FahrplanZeitText(E.Stunde, E.Minute) +
                    QLatin1Char(' ') + E.EintragName);
      FahrplanHatEintraege = true;
      ++n;
    }
    // Only the first timetable that matches and has children is used.
    break;
  }
}

// Loads the clicked timetable and resets the memo. Start and the layout button are enabled only if
// usable entries were found. Pause and stop stay off in both cases.
void TFahrplanAusfuhrenForm::FahrplanAusfuhrenListBoxClick() {
  const QString Name = FahrplanName();
  if (Name.isEmpty()) return;
  FahrplanLaden(Name);
  FahrplanAusfuhrenMemo->clear();
  MemoZeile(QStringLiteral("Fahrplan : ") + Name);
  if (FahrplanHatEintraege) {
    FahrplanAusfuhrenLabel->show();
    FahrplanMenu->setEnabled(true);
    FahrplanStartenMenu->setEnabled(true);
    FahrplanAusfuhrenStartSpeedB->setEnabled(true);
    FahrplanPauseMenu->setEnabled(false);
    FahrplanAnhaltenMenu->setEnabled(false);
    FahrplanAusfuhrenPauseSpeedB->setEnabled(false);
    FahrplanAusfuhrenStopSpeedB->setEnabled(false);
    Status(QStringLiteral("Fahrplan : ") + Name);
    FahrplanAusfuhrenVerkleinernSpeedB->setEnabled(true);
  } else {
    FahrplanAusfuhrenLabel->hide();
    MemoZeile(QString::fromUtf8("Keine brauchbaren Einträge"));
    FahrplanMenu->setEnabled(false);
    FahrplanStartenMenu->setEnabled(false);
    FahrplanAusfuhrenStartSpeedB->setEnabled(false);
    FahrplanPauseMenu->setEnabled(false);
    FahrplanAnhaltenMenu->setEnabled(false);
    FahrplanAusfuhrenPauseSpeedB->setEnabled(false);
    FahrplanAusfuhrenStopSpeedB->setEnabled(false);
    Status(QString::fromUtf8("Fahrplan : Keine brauchbaren Einträge"));
    FahrplanAusfuhrenVerkleinernSpeedB->setEnabled(false);
  }
  FahrplanAusfuhrenAblaufsteuerungLabel->hide();
}

// Reloads the timetable currently selected. The clock and start-time handlers call it so the run
// list fits a changed model time.
void TFahrplanAusfuhrenForm::NeuLaden() { FahrplanLaden(FahrplanName()); }

// ---- the tick ---------------------------------------------------------------------------------

void TFahrplanAusfuhrenForm::FahrplanAusfuhrenTimerTimer() {
  // Phase 1: finishing, from the last record to the first.
  for (int i = int(FahrplanLaufListe.size()) - 1; i >= 0; --i) {
    TFahrplanData &R = FahrplanLaufListe[i];
    // Only records in state 3 are finished here.
    if (R.LaufZustand != 3) continue;
    switch (R.EintragTyp) {
    case FahrplanFahrstrasse:
      if (TZug *z = ZugSuchen(R.ZugAdresse)) {
        QString Text = Zeit() + QLatin1Char(' ');
        TFahrstrasse *f = FahrstrasseSuchen(R.HaltestelleName, R.FahrstrasseName);
        THaltestelle *Ziel = f ? HaltestelleNachNr(f->ZielHaltestelleNr) : nullptr;
        // If the route or its target stop is missing, the line says "angekommen" without a place.
        Text += Ziel ? z->ZugName + " angekommen in " + Ziel->HaltestelleName : z->ZugName + " angekommen ";
        ZeileSetzen(R.LogZeile, Text);
        FahrplanZeileFaerben(R.LogZeile, FahrplanFarbeGruen);
      }
      // The route entry is over even when its train is gone: the timetable goes on.
      FahrplanEintragAktiv = false;
      break;
    case FahrplanAblauf:
      ZeileSetzen(R.LogZeile, Zeit() + " Ablaufsteuerung : " + R.ProgrammName + " Beendet");
      FahrplanZeileFaerben(R.LogZeile, FahrplanFarbeGruen);
      FahrplanEintragAktiv = false;
      break;
    case FahrplanSound:
      // A sound never held the timetable, so its end frees nothing.
      ZeileSetzen(R.LogZeile, Zeit() + " Sound datei : " + R.SoundDatei + " Beendet");
      FahrplanZeileFaerben(R.LogZeile, FahrplanFarbeGruen);
      break;
    default: break;
    }
    // Every state-3 record is removed, whatever its type. Its display line stays, so later
    // records' line numbers remain valid.
    FahrplanLaufListe.removeAt(i);
  }
  // When this phase empties the list, the timer stops and the tick returns before the clock
  // advances.
  if (FahrplanLaufListe.isEmpty()) {
    FahrplanAusfuhrenTimer.SetEnabled(false);
    MemoZeile(QString::fromUtf8("Alle Einträge erledigt"));
    if (WiederholenAn) {
      VonDerStartzeitNeuStarten();
    } else {
      // The repeat box asks about the timetable by its name.
      FahrplanWiederholenLabel->setText(FahrplanName());
      FahrplanWiederholenPanel->show();
      FahrplanWiederholenPanel->raise();
    }
    return;
  }
  // A running route counts as ended once its FahrplanZustand is back to 0, which
  // FahrstrasseStarten had set to 3. A program counts as ended once FahrplanAblaufLauft is
  // cleared. Such records are finished on the next tick, one model minute later.
  for (TFahrplanData &R : FahrplanLaufListe) {
    if (R.LaufZustand != 2) continue;
    if (R.EintragTyp == FahrplanFahrstrasse) {
      TFahrstrasse *f = FahrstrasseSuchen(R.HaltestelleName, R.FahrstrasseName);
      if (f && f->FahrplanZustand == 0) R.LaufZustand = 3;
    } else if (R.EintragTyp == FahrplanAblauf) {
      if (!FahrplanAblaufLauft) R.LaufZustand = 3;
    }
  }

  // Phase 2: starting. A route or program entry still running holds the whole tick, so nothing
  // (a sound neither) starts beside it, also after a stop and start has cleared the flag.
  for (const TFahrplanData &R : std::as_const(FahrplanLaufListe))
    if (R.LaufZustand == 2 && (R.EintragTyp == FahrplanFahrstrasse || R.EintragTyp == FahrplanAblauf))
      FahrplanEintragAktiv = true;
  // FahrplanEintragAktiv is checked only here, before the loop. Every entry due in the same tick
  // gets its turn in the loop below.
  if (!FahrplanEintragAktiv && !FahrplanAblaufLauft) {
    const qint32 Jetzt = TagesMinute(Modellzeit);
    for (int i = 0; i < FahrplanLaufListe.size(); ++i) {
      TFahrplanData &R = FahrplanLaufListe[i];
      // An entry starts only once its minute is strictly before the clock. An 08:05 entry is
      // skipped in the tick at 08:05, which advances the clock, and starts in the tick at 08:06.
      if (TagesMinute(R) >= Jetzt) continue;
      switch (R.EintragTyp) {
      case FahrplanFahrstrasse:
        // The flag is set before the start is tried. A start that fails leaves the record in state
        // 1.
        FahrplanEintragAktiv = true;
        if (R.LaufZustand == 1) FahrstrasseStarten(R);
        break;
      case FahrplanAblauf:
        if (R.LaufZustand == 1) ProgrammStarten(i);
        break;
      // A sound starts whenever it is due. SoundStarten puts it in state 3, so the next tick's
      // first phase removes it.
      case FahrplanSound: SoundStarten(R); break;
      default: break;
      }
    }
  }

  // Phase 3: the clock advances.
  if (++ModellMinute > 59) {
    ModellMinute = 0;
    if (++ModellStunde > 23) ModellStunde = 0;
  }
  ZeitLabelSchreiben();
  ModellzeitSetzen();
}

// Runs a chain of checks: train found, route found, route possible, start stop found and not taken
// by a different train, then the start itself. Each failure except a missing start stop logs a
// reason and turns the line red, leaving the record in state 1. On success the record goes to
// state 2 and the route's FahrplanZustand is set to 3, which the tick watches for returning to 0.
void TFahrplanAusfuhrenForm::FahrstrasseStarten(TFahrplanData &R) {
  FahrplanZeileFaerben(R.LogZeile, FahrplanFarbeBlau);
  MemoZeile(HhMm() + R.EintragName + " : Gestartet");
  TZug *Zug = ZugSuchen(R.ZugAdresse);
  if (!Zug) {
    MemoZeile("Zug mit Adresse " + QString::number(R.ZugAdresse) + " nicht gefunden !!");
    FahrplanZeileFaerben(R.LogZeile, FahrplanFarbeRot);
    return;
  }
  TFahrstrasse *f = FahrstrasseSuchen(R.HaltestelleName, R.FahrstrasseName);
  if (!f) {
    MemoZeile(R.FahrstrasseName + " nicht gefunden !!");
    FahrplanZeileFaerben(R.LogZeile, FahrplanFarbeRot);
    return;
  }
  QStringList Gruende;
  // FahrstrasseMoeglich fills Gruende, and any reason at all blocks the start.
  FahrstrasseMoeglich(f, Gruende);
  if (!Gruende.isEmpty()) {
    FahrplanZeileFaerben(R.LogZeile, FahrplanFarbeRot);
    for (const QString &g : std::as_const(Gruende)) MemoZeile(f->FahrstrasseName + QLatin1Char(' ') + g);
    return;
  }
  THaltestelle *Start = HaltestelleSuchen(R.HaltestelleName);
  if (!Start) return;
  // The stop is reserved only by the start below, once the route is really set.
  TGleisBildElement *Anzeige = Start->HaltestelleElement.data();
  TZug *Dort = Anzeige ? Anzeige->ZugZeiger.data() : nullptr;
  // A different train on the stop's element blocks the start. An empty element does not.
  if (Dort && Dort->Adresse != R.ZugAdresse) {
    MemoZeile("Falscher Zug (" + Dort->ZugName + " NICHT in " + Start->HaltestelleName);
    FahrplanZeileFaerben(R.LogZeile, FahrplanFarbeRot);
    return;
  }
  if (!FahrstrasseMitZugStarten(f, Zug)) {
    MemoZeile(f->FahrstrasseName + " : keine aktiven Zugdaten für " + Zug->ZugName);
    FahrplanZeileFaerben(R.LogZeile, FahrplanFarbeRot);
    return;
  }
  if (Anzeige) Anzeige->FahrstrasseHaltestelleNr0 = Anzeige->FahrstrasseNr0 = 999;
  MemoZeile(R.EintragName + " Fahrstrasse gesetzt");
  R.LaufZustand = 2;
  THaltestelle *Ziel = HaltestelleNachNr(f->ZielHaltestelleNr);
  // The line shows the train waiting for its target. It uses the target's Name(), or "Ziel " if
  // the target is not found.
  ZeileSetzen(R.LogZeile, Zug->ZugName + " ..... Warte auf Ankunft in " + (Ziel ? Ziel->Name() : QStringLiteral("Ziel ")));
  FahrplanZeileFaerben(R.LogZeile, FahrplanFarbeBlau);
  f->FahrplanZustand = 3;
}

// Builds one display line per program task. It returns an empty text when the object the task
// refers to cannot be found.
QString TFahrplanAusfuhrenForm::AufgabeText(const TAblaufSteuerungAufgabe &A) const {
  const QString t = Zeit();
  TZug *Zug = ZugSuchen(A.LokAdresse);
  switch (A.AufgabeTyp) {
  case AufgabeMagnetArtikel:
    // Magnet article numbers count from 1 up to AnzahlMagnetArtikel and are only looked up once
    // the list has been filled.
    if (MagnetArtikelListeGefuellt && A.MagnetArtNr >= 1 && A.MagnetArtNr <= AnzahlMagnetArtikel)
      if (TGleisBildElement *e = MagnetArtikelListe.Element(A.MagnetArtNr))
        return t + " Weiche : " + e->Name() + " stellen";
    return QString();
  case AufgabeFahrstrasse:
    if (TFahrstrasse *f = AblaufFahrstrasse(A)) return t + " Fahrstrasse : " + f->FahrstrasseName + " setzen";
    return QString();
  case AufgabeLokFunktion: {
    if (!Zug) return QString();
    const QString Name = A.FunktionNr >= 0 && A.FunktionNr < int(Zug->FunktionenNamen.size())
                             ? Zug->FunktionenNamen[size_t(A.FunktionNr)]
                             : QString();
    // FunktionZustand 0, 1 and 2 append OFF, ON and ON/OFF. Any other value appends nothing.
    static const char *Zustand[3] = {" OFF", " ON", " ON/OFF"};
    return t + QLatin1Char(' ') + Zug->ZugName + " Funktion F" + QString::number(A.FunktionNr) + " (" + Name + ")" +
           (A.FunktionZustand >= 0 && A.FunktionZustand <= 2 ? QLatin1String(Zustand[A.FunktionZustand]) : QLatin1String(""));
  }
  case AufgabeZugZuKontakt:
    return Zug ? t + QLatin1Char(' ') + Zug->ZugName + " nach Kontakt " + IntToStr3Stellig(A.ZuKontaktNr) + " fahren"
               : QString();
  case AufgabeZugWenden: return Zug ? t + QLatin1Char(' ') + Zug->ZugName + " wenden" : QString();
  case AufgabeZugInHaltestelle:
    if (THaltestelle *h = AblaufHaltestelle(A); Zug && h)
      return t + QLatin1Char(' ') + Zug->ZugName + " in Haltestelle  (" + h->HaltestelleName + ") setzen";
    return QString();
  case AufgabeSound: return t + "  Sound ausgabe " + A.SoundDatei;
  case AufgabeZugVorfahren: return Zug ? t + QLatin1Char(' ') + Zug->ZugName + " vorfahren" : QString();
  default: return QString();
  }
}

// Takes an index because the records after this one must be renumbered. It collects every program
// with the entry's name, empties slot 1 and queues all of their tasks there in list order.
void TFahrplanAusfuhrenForm::ProgrammStarten(int Index) {
  TFahrplanData &R = FahrplanLaufListe[Index];
  // The flag is set before the lookup, so even a program that is not found holds the timetable.
  FahrplanEintragAktiv = true;
  FahrplanZeileFaerben(R.LogZeile, FahrplanFarbeBlau);
  MemoZeile(HhMm() + R.EintragName + " : Gestartet");
  QList<TAblaufSteuerungProgramm *> Programme;
  for (TAblaufSteuerungProgramm *p : std::as_const(AblaufProgrammListe))
    if (p && p->Name == R.ProgrammName) Programme << p;
  if (Programme.isEmpty()) {
    // Slot 1 keeps what it runs; the entry waits, red, until the timetable is stopped and started.
    MemoZeile(R.ProgrammName + " nicht gefunden !!");
    FahrplanZeileFaerben(R.LogZeile, FahrplanFarbeRot);
    return;
  }
  TAblaufSlot &Slot = AblaufAusfuehrung().Slot(1);
  // The slot's timer stays off while its task list is replaced and refilled.
  Slot.Timer.SetEnabled(false);
  Slot.AufgabenListe.clear();
  QStringList Zeilen;
  for (TAblaufSteuerungProgramm *p : std::as_const(Programme)) {
    // Set inside the loop, so it is only set when at least one program was found.
    FahrplanAblaufLauft = true;
    FahrplanAusfuhrenAblaufsteuerungLabel->setText(R.FahrplanName + " Befehle");
    FahrplanAusfuhrenAblaufsteuerungLabel->show();
    const QString Text = Zeit() + " Ablaufsteuerung : " + p->Name + " gestartet";
    MemoZeile(Text);
    Slot.LogbuchZeileAnfuegen(Text);
    // Verschiebung starts at 0 for each program. It is replaced, not added to, by each task of
    // type AufgabeZugVorfahren.
    qint32 Verschiebung = 0;
    const int Anzahl = int(p->ProgrammAufgaben.size());
    for (int k = 0; k < Anzahl; ++k) {
      const TAblaufSteuerungAufgabe &A = *p->ProgrammAufgaben[size_t(k)];
      auto Kopie = std::make_shared<TAblaufSteuerungAufgabe>(A);
      Kopie->ZeileAngezeigt = false;
      // Marks the last task of each program. With two programs of the same name, two tasks carry
      // this mark.
      Kopie->LetzteAufgabe = k == Anzahl - 1;
      // A ZugVorfahren task's ZielDelay shifts the tasks after it. For example, with ZielDelay
      // 5000, later tasks get 5000 / 1000 + 2 = 7 added to their Delay.
      Kopie->Delay = A.Delay + AblaufZusatzDelay1 + Verschiebung;
      if (A.AufgabeTyp == AufgabeZugVorfahren) Verschiebung = A.ZielDelay / 1000 + 2;
      Zeilen << Sterne + AufgabeText(*Kopie);
      Slot.AufgabenListe << Kopie;
    }
  }
  // the task lines below the program's line; the records after it move down
  ZeilenEinfuegen(R.LogZeile, Zeilen);
  int Zeile = R.LogZeile + int(Zeilen.size());
  for (int j = Index + 1; j < FahrplanLaufListe.size(); ++j) {
    TFahrplanData &N = FahrplanLaufListe[j];
    N.LogZeile = ++Zeile;
    ZeileSetzen(N.LogZeile, IntToStr3Stellig(N.EintragNr) + QLatin1Char(' ') + FahrplanZeitText(N.Stunde, N.Minute) +
                                QLatin1Char(' ') + N.EintragName);
  }
  R.LaufZustand = 2;
  ZeileSetzen(R.LogZeile, Zeit() + " Ablaufsteuerung : " + R.ProgrammName + " Lauft");
  FahrplanZeileFaerben(R.LogZeile, FahrplanFarbeBlau);
  // Slot 1's timer starts only after all tasks are queued.
  Slot.Timer.SetEnabled(true);
}

// Plays the file if the resolved path is a file, and marks the line green if so or red if not. The
// record always ends in state 3, so a sound never holds the timetable.
void TFahrplanAusfuhrenForm::SoundStarten(TFahrplanData &R) {
  FahrplanZeileFaerben(R.LogZeile, FahrplanFarbeBlau);
  MemoZeile(HhMm() + R.EintragName + " : Gestartet");
  if (!R.SoundDatei.isEmpty() && QFileInfo(PfadAufloesen(R.SoundDatei)).isFile()) {
    SoundAbspielen(R.SoundDatei, R.SoundOrt, false);
    MemoZeile("*********** Sound datei (" + R.SoundDatei + " ) ausgeben ********");
    FahrplanZeileFaerben(R.LogZeile, FahrplanFarbeGruen);
  } else {
    MemoZeile(R.SoundDatei + " nicht gefunden !!");
    FahrplanZeileFaerben(R.LogZeile, FahrplanFarbeRot);
  }
  R.LaufZustand = 3;
}

// ---- start, pause, stop, repeat ---------------------------------------------------------------

void TFahrplanAusfuhrenForm::StartClick() { Starten(); }

// Locks the clock menu, the end controls and the timetable list, and starts the tick. It does not
// reload, so it runs whatever ListBoxClick or NeuLaden left in the run list. The clock at this
// moment becomes the start time used by a repeat.
void TFahrplanAusfuhrenForm::Starten() {
  const QString Name = FahrplanName();
  ModellzeitMenu->setEnabled(false);
  FahrplaeneBeendenMenu->setEnabled(false);
  BeendenSpeedB->setEnabled(false);
  FahrplanStartenMenu->setEnabled(false);
  FahrplanAusfuhrenStartSpeedB->setEnabled(false);
  FahrplanPauseMenu->setEnabled(true);
  FahrplanAnhaltenMenu->setEnabled(true);
  FahrplanAusfuhrenPauseSpeedB->setEnabled(true);
  FahrplanAusfuhrenStopSpeedB->setEnabled(true);
  MemoZeile(HhMm() + " START");
  FahrplanPause = false;
  FahrplanAusfuhrenTimer.SetEnabled(true);
  FahrplanEintragAktiv = false;
  FahrplanAusfuhrenListBox->setEnabled(false);
  StartStunde = ModellStunde;
  StartMinute = ModellMinute;
  UhrzeitLabelsSetzen(QStringLiteral("Fahrplan : "), Name);
  Status(QStringLiteral("Fahrplan : ") + Name + " gestartet");
}

// Toggles the pause. The first branch sets the same controls Starten set. In both branches only
// the timer and FahrplanPause change the run.
void TFahrplanAusfuhrenForm::PauseClick() {
  const QString Name = FahrplanName();
  if (!FahrplanPause) {
    ModellzeitMenu->setEnabled(false);
    FahrplanStartenMenu->setEnabled(false);
    FahrplanAusfuhrenStartSpeedB->setEnabled(false);
    FahrplanPauseMenu->setEnabled(true);
    FahrplanAnhaltenMenu->setEnabled(true);
    FahrplanAusfuhrenPauseSpeedB->setEnabled(true);
    FahrplanAusfuhrenStopSpeedB->setEnabled(true);
    MemoZeile(HhMm() + " PAUSE");
    Status(QStringLiteral("Fahrplan : ") + Name + " Pause");
    FahrplanPause = true;
    FahrplanAusfuhrenTimer.SetEnabled(false);
  } else {
    FahrplanPause = false;
    FahrplanAusfuhrenTimer.SetEnabled(true);
    MemoZeile(HhMm() + " WEITER");
    Status(QStringLiteral("Fahrplan : ") + Name + " lauft weiter");
  }
}

// Stops the tick and unlocks the controls, but keeps the run list and display. A later start
// continues with the same records, and records still in state 2 hold the timetable through the
// tick's second phase.
void TFahrplanAusfuhrenForm::StopClick() {
  const QString Name = FahrplanName();
  ModellzeitMenu->setEnabled(true);
  FahrplaeneBeendenMenu->setEnabled(true);
  BeendenSpeedB->setEnabled(true);
  FahrplanStartenMenu->setEnabled(true);
  FahrplanAusfuhrenStartSpeedB->setEnabled(true);
  FahrplanPauseMenu->setEnabled(false);
  FahrplanAnhaltenMenu->setEnabled(false);
  FahrplanAusfuhrenPauseSpeedB->setEnabled(false);
  FahrplanAusfuhrenStopSpeedB->setEnabled(false);
  FahrplanAusfuhrenMemo->clear();
  MemoZeile(HhMm() + " STOP");
  MemoZeile(QStringLiteral("Fahrplan durch Benutzer abgebrochen"));
  FahrplanPause = false;
  FahrplanAusfuhrenTimer.SetEnabled(false);
  FahrplanAusfuhrenListBox->setEnabled(true);
  UhrzeitLabelsSetzen(QString(), QString());
  Status(QStringLiteral("Fahrplan : ") + Name + " beendet");
}

// Toggles repeat by comparing the button text.
void TFahrplanAusfuhrenForm::WiederholenBitBtnClick() {
  if (WiederholenBitBtn->text() == WiederholenAus) {
    WiederholenBitBtn->setText(WiederholenEin);
    WiederholenAn = true;
  } else {
    WiederholenBitBtn->setText(WiederholenAus);
    WiederholenAn = false;
  }
}

// The list box is re-enabled here, but Starten disables it again during the restart.
void TFahrplanAusfuhrenForm::FahrplanWiederholenOKButtonClick() {
  FahrplanAusfuhrenListBox->setEnabled(true);
  VonDerStartzeitNeuStarten();
  FahrplanWiederholenPanel->hide();
}

// The repeat: the model clock back to the start time, the timetable loaded afresh and started.
void TFahrplanAusfuhrenForm::VonDerStartzeitNeuStarten() {
  ModellStunde = StartStunde;
  ModellMinute = StartMinute;
  ModellzeitSetzen();
  ZeitLabelSchreiben();
  // The clock panel is hidden. NeuLaden runs before Starten, so only entries strictly after the
  // start minute are loaded again.
  UhrPanelZeigen(false);
  NeuLaden();
  Starten();
}

// Hides the repeat box and unlocks the list and the end controls. The timer was already stopped by
// the tick.
void TFahrplanAusfuhrenForm::FahrplanWiederholenAbbrechenButtonClick() {
  FahrplanWiederholenPanel->hide();
  FahrplanAusfuhrenListBox->setEnabled(true);
  FahrplaeneBeendenMenu->setEnabled(true);
  BeendenSpeedB->setEnabled(true);
  UhrzeitLabelsSetzen(QString(), QString());
  Status(QStringLiteral("Fahrplan : ") + FahrplanName() + " beendet");
}

// ---- the clock ------------------------------------------------------------------------------

void TFahrplanAusfuhrenForm::ResetUhrClick() {
  ModellStunde = ModellMinute = 0;
  ModellzeitSetzen();
  FahrplanAusfuhrenStundenEdit->setText(QStringLiteral("00"));
  FahrplanAusfuhrenMinutenEdit->setText(QStringLiteral("00"));
  ZeitLabelSchreiben();
  NeuLaden();
}

// The interval is the real milliseconds per model minute, which is 60000 divided by the factor. 1
// gives 60000, 3 gives 20000, 5 gives 12000, and any other factor falls back to 6000 with the
// label showing 10. The timer stays off until the next start.
void TFahrplanAusfuhrenForm::ZeitFaktorClick(int Faktor) {
  quint16 Intervall = 6000;
  switch (Faktor) {
  case 1: Intervall = 60000; break;
  case 3: Intervall = 20000; break;
  case 5: Intervall = 12000; break;
  default: Faktor = 10; break;
  }
  FahrplanIntervall = Intervall;
  FahrplanAusfuhrenTimer.SetEnabled(false);
  // The interval is stored in FahrplanIntervall, so FahrplanLaden, called through ResetUhrClick
  // below, sets the same rate again.
  FahrplanAusfuhrenTimer.SetInterval(Intervall);
  FahrplanAusfuhrenModellbahnzeitLabel->setText(QStringLiteral("Modellbahnzeit %1/1").arg(Faktor));
  ResetUhrClick();
  FahrplanAusfuhrenMemo->clear();
  MemoZeile(Faktor == 1 ? QStringLiteral("Fahrplan durch Benutzer abgebrochen  - Modellzeit Interval jetzt 1/1")
                        : QStringLiteral("Fahrplan durch Benutzer abgebrochen - Modellzeit Interval jetzt %1/1").arg(Faktor));
}

// Hides the panel, or lays it out for the current layout and shows it on top. Full is a tall
// 137x257 panel with the start-time edits under the dial. Compact is a 273x120 panel with them
// beside the dial. The dial is resized only if it sits in this panel. FormResize then re-anchors
// the changed panel to the right edge.
void TFahrplanAusfuhrenForm::UhrPanelZeigen(bool Zeigen) {
  if (!Zeigen) {
    FahrplanAusfuhrenUhrPanel->hide();
    return;
  }
  if (!FKompakt) {
    FahrplanAusfuhrenUhrPanel->resize(137, 257);
    FahrplanStartzeitPanel->move(8, 128);
    FahrplanStartzeitAendernOKButton->move(8, 224);
    FahrplanAusfuhrenModellbahnzeitLabel->move(8, 106);
  } else {
    FahrplanAusfuhrenUhrPanel->resize(273, 120);
    FahrplanStartzeitPanel->move(144, 8);
    FahrplanStartzeitAendernOKButton->move(144, 88);
    FahrplanAusfuhrenModellbahnzeitLabel->move(8, 100);
  }
  if (FahrplanUhr && FahrplanUhr->parentWidget() == FahrplanAusfuhrenUhrPanel)
    FahrplanUhr->setGeometry(FKompakt ? 30 : 18, 4, FKompakt ? 92 : 100, FKompakt ? 92 : 100);
  FormResize();
  FahrplanAusfuhrenUhrPanel->show();
  FahrplanAusfuhrenUhrPanel->raise();
}

// Steps the start time shown in the edits without changing the model clock. A text that is not a
// number keeps the previous value.
void TFahrplanAusfuhrenForm::FahrplanUhrSpeedBtnClick(int Tag) {
  bool ok = false;
  const int s = FahrplanAusfuhrenStundenEdit->text().toInt(&ok);
  if (ok) NeueStartStunde = s;
  const int m = FahrplanAusfuhrenMinutenEdit->text().toInt(&ok);
  if (ok) NeueStartMinute = m;
  // Typed values are bounded to 0–23 and 0–59, so "30" hours becomes 23.
  NeueStartStunde = qBound(0, NeueStartStunde, 23);
  NeueStartMinute = qBound(0, NeueStartMinute, 59);
  auto stundeAuf = [this] { NeueStartStunde = NeueStartStunde >= 23 ? 0 : NeueStartStunde + 1; };
  auto stundeAb = [this] { NeueStartStunde = NeueStartStunde <= 0 ? 23 : NeueStartStunde - 1; };
  switch (Tag) {
  case 1: stundeAuf(); break;
  case 2: stundeAb(); break;
  case 3:
    // A minute step wraps across the hour, so 23:59 plus one minute gives 00:00, and 00:00 minus
    // one minute gives 23:59.
    if (NeueStartMinute >= 59) {
      NeueStartMinute = 0;
      stundeAuf();
    } else {
      ++NeueStartMinute;
    }
    break;
  case 4:
    if (NeueStartMinute <= 0) {
      NeueStartMinute = 59;
      stundeAb();
    } else {
      --NeueStartMinute;
    }
    break;
  default: return;
  }
  FahrplanAusfuhrenStundenEdit->setText(IntToStr2Stellig(NeueStartStunde));
  FahrplanAusfuhrenMinutenEdit->setText(IntToStr2Stellig(NeueStartMinute));
  // Hours from 13 show PM, matching the time label's split.
  FahrplanAusfuhrenZeitResetLabel->setText(NeueStartStunde >= 13 ? QStringLiteral("PM") : QStringLiteral("AM"));
  // Only the dial previews the new time.
  UhrZeigen(NeueStartStunde, NeueStartMinute);
}

// Typed values outside 0–23 or 0–59 are ignored, and the last values from the step buttons are
// used instead. The clock moves to the new start time, the panel closes and the run list is
// reloaded.
void TFahrplanAusfuhrenForm::FahrplanStartzeitAendernOKButtonClick() {
  bool ok = false;
  const int s = FahrplanAusfuhrenStundenEdit->text().toInt(&ok);
  if (ok && s >= 0 && s <= 23) NeueStartStunde = s;
  const int m = FahrplanAusfuhrenMinutenEdit->text().toInt(&ok);
  if (ok && m >= 0 && m <= 59) NeueStartMinute = m;
  ModellStunde = NeueStartStunde;
  ModellMinute = NeueStartMinute;
  ModellzeitSetzen();
  ZeitLabelSchreiben();
  UhrPanelZeigen(false);
  NeuLaden();
}

// ---- layout ---------------------------------------------------------------------------------

void TFahrplanAusfuhrenForm::LayoutSetzen(bool Kompakt) {
  FKompakt = Kompakt;
  if (Kompakt) {
    KlartextHinweis(FahrplanAusfuhrenVerkleinernSpeedB, HinweisVergroessern);
    FahrplanAusfuhrenVerkleinernSpeedB->setIcon(LayoutBild(11));
    FahrplanFensterLeft = EigenerOrt().x();
    FahrplanFensterTop = EigenerOrt().y();
    move(FahrplanFensterKleinLeft, FahrplanFensterKleinTop);
    resize(KompaktBreite, KompaktHoehe);
    FahrplanAusfuhrenListBox->hide();
    FahrplanAusfuhrenPanel->setGeometry(5, FahrplanAusfuhrenPanel->y(), FahrplanAusfuhrenPanel->width(), 113);
    FahrplanAusfuhrenEintragRichEdit->resize(FahrplanAusfuhrenEintragRichEdit->width(), 73);
    FahrplanInfoMenu->setEnabled(false);
  } else {
    KlartextHinweis(FahrplanAusfuhrenVerkleinernSpeedB, HinweisMinimieren);
    FahrplanAusfuhrenVerkleinernSpeedB->setIcon(LayoutBild(10));
    FahrplanFensterKleinLeft = EigenerOrt().x();
    FahrplanFensterKleinTop = EigenerOrt().y();
    move(FahrplanFensterLeft, FahrplanFensterTop);
    resize(VollBreite, VollHoehe);
    FahrplanAusfuhrenListBox->show();
    FahrplanAusfuhrenListBox->resize(FahrplanAusfuhrenListBox->width(), 233);
    FahrplanAusfuhrenPanel->setGeometry(200, FahrplanAusfuhrenPanel->y(), FahrplanAusfuhrenPanel->width(), 233);
    FahrplanAusfuhrenEintragRichEdit->resize(FahrplanAusfuhrenEintragRichEdit->width(), 193);
    FahrplanInfoMenu->setEnabled(true);
    FahrplanInfoMenu->setText(InfoZeigen);
  }
  if (FahrplanAusfuhrenUhrPanel->isVisible()) UhrPanelZeigen(true);
  FormResize();
}

void TFahrplanAusfuhrenForm::VerkleinernClick() {
  // The "Minimieren" tooltip means the full layout is showing, so a click switches to compact.
  LayoutSetzen(FahrplanAusfuhrenVerkleinernSpeedB->toolTip() == HinweisMinimieren);
}

// Toggles the window between 330 and the memo height, using the menu text as state. FormResize
// then shows or hides the memo to match.
void TFahrplanAusfuhrenForm::FahrplanInfoClick() {
  if (FahrplanInfoMenu->text() == InfoZeigen) {
    resize(width(), MemoHoehe);
    FahrplanInfoMenu->setText(InfoAusblenden);
  } else {
    resize(width(), VollHoehe);
    FahrplanInfoMenu->setText(InfoZeigen);
  }
  FahrplanAusfuhrenPanel->setGeometry(200, FahrplanAusfuhrenPanel->y(), FahrplanAusfuhrenPanel->width(), 200);
  FahrplanAusfuhrenEintragRichEdit->resize(FahrplanAusfuhrenEintragRichEdit->width(), 193);
  FormResize();
}
