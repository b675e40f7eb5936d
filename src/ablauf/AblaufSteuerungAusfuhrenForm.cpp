/*
 * Runs up to two sequence programs side by side, as slots 1 and 2. Each slot has a task pane, a
 * log pane, a repeat box and a hidden error box, and a program list sits on the left. All state
 * lives in the shared executor returned by Ausfuehrung(): its slots, line lists, flags and program
 * list. The form only mirrors that state and forwards every menu, tool-button and pop-up command
 * to it. AusfuehrenStatusAnzeigen decides from each selected slot's flags which commands are
 * enabled, then calls Anzeigen, which copies the executor's data into the widgets. Ausfuehrung()
 * installs both methods as the executor's callbacks, and the destructor removes them. A view
 * button switches to a compact layout that shows only the logs, and every width change must be
 * followed by FormResize and LogsPlatzieren so the logs, error boxes and buttons land in place.
 */
#include "ablauf/AblaufSteuerungAusfuhrenForm.h"

#include "ablauf/AblaufAusfuehrung.h"
#include "ablauf/AblaufSteuerungDaten.h"
#include "ablauf/AblaufSteuerungForm.h"
#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "core/HauptfensterDaten.h"
#include "gleisbild/GleisBildDienst.h"
#include "plattform/Dialoge.h"
#include "plattform/Hilfe.h"
#include "plattform/Klartext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

// Global handle to the form; it starts null and this file never assigns it.
TAblaufSteuerungAusfuhrenForm *AblaufSteuerungAusfuhrenForm = nullptr;

namespace {

// Pixel layout. At full width the list covers x 10..150, the tasks 160..460 and the logs 470..956.
// At compact width one log column fits at x 2, ending at 2 + 486 = 488 of the 490.
constexpr int BreiteVoll = 980;
constexpr int BreiteKompakt = 490;
constexpr int Hoehe = 360;
constexpr int MenuHoehe = 22;
constexpr int PanelTop = 24;
constexpr int PanelHoehe = 30;
constexpr int KopfTop = PanelTop + PanelHoehe + 4; // labels above the panes
constexpr int PaneHoehe = 120;
// Derived tops: KopfTop = 24 + 30 + 4 = 58, Pane1Top = 78, Kopf2Top = 78 + 120 + 6 = 204 and
// Pane2Top = 224, so the lower panes end at 344, inside the window height of 360.
constexpr int Pane1Top = KopfTop + 20;
constexpr int Kopf2Top = Pane1Top + PaneHoehe + 6;
constexpr int Pane2Top = Kopf2Top + 20;
constexpr int ListeLinks = 10, ListeBreite = 140;
constexpr int AufgabeLinks = 160, AufgabeBreite = 300;
constexpr int LogLinksVoll = 470, LogLinksKompakt = 2, LogBreite = 486;
constexpr int KnopfGroesse = 24;

// The tool buttons' glyphs.
enum class TGlyphe { Loeschen, Starten, Pause, Abbrechen, Editor, Hilfe, Beenden, Voll, Kompakt };

// Draws one glyph on a transparent 20x20 pixmap with antialiasing; Stift is the 2 px black pen
// used by the exit door and the two view arrows.
QPixmap GlypheMalen(TGlyphe g) {
  QPixmap p(20, 20);
  p.fill(Qt::transparent);
  QPainter m(&p);
  m.setRenderHint(QPainter::Antialiasing);
  QPen Stift(Qt::black, 2);
  switch (g) {
  case TGlyphe::Loeschen: // a crossed-out sheet
    m.setPen(QPen(Qt::darkGray, 1.5));
    m.setBrush(Qt::white);
    m.drawRect(4, 2, 12, 16);
    m.setPen(QPen(Qt::red, 2.5));
    m.drawLine(3, 3, 17, 17);
    m.drawLine(17, 3, 3, 17);
    break;
  case TGlyphe::Starten: {
    QPainterPath d;
    d.moveTo(5, 3);
    d.lineTo(17, 10);
    d.lineTo(5, 17);
    d.closeSubpath();
    m.fillPath(d, QColor(0, 140, 0));
    break;
  }
  case TGlyphe::Pause:
    m.fillRect(QRectF(4, 3, 4.5, 14), QColor(0, 0, 200));
    m.fillRect(QRectF(11.5, 3, 4.5, 14), QColor(0, 0, 200));
    break;
  case TGlyphe::Abbrechen:
    m.fillRect(QRectF(4, 4, 12, 12), QColor(200, 0, 0));
    break;
  case TGlyphe::Editor: // a pencil over a line
    m.setPen(QPen(QColor(150, 90, 0), 3, Qt::SolidLine, Qt::RoundCap));
    m.drawLine(5, 15, 15, 5);
    m.setPen(QPen(Qt::black, 1));
    m.drawLine(2, 18, 18, 18);
    break;
  case TGlyphe::Hilfe: {
    QFont f = m.font();
    f.setBold(true);
    f.setPixelSize(16);
    m.setFont(f);
    m.setPen(QColor(0, 0, 160));
    m.drawText(p.rect(), Qt::AlignCenter, QStringLiteral("?"));
    break;
  }
  case TGlyphe::Beenden: // a door with an arrow out
    m.setPen(Stift);
    m.drawRect(3, 2, 9, 16);
    m.setPen(QPen(QColor(200, 0, 0), 2));
    m.drawLine(9, 10, 18, 10);
    m.drawLine(15, 7, 18, 10);
    m.drawLine(15, 13, 18, 10);
    break;
  case TGlyphe::Voll:      // image 0: arrows pointing in, to the narrow view
  case TGlyphe::Kompakt: { // image 1: arrows pointing out, back to the full view
    m.setPen(Stift);
    m.drawLine(1, 10, 8, 10);
    m.drawLine(12, 10, 19, 10);
    const bool Aussen = g == TGlyphe::Kompakt;
    // Both view glyphs share the shafts 1..8 and 12..19, and only the arrow heads differ. For
    // Kompakt, l=1 and d=3 put the heads at the outer tips (1 to 4, 19 to 16), pointing out. For
    // Voll, l=8 and d=-3 put them at the inner ends (8 to 5, 12 to 15), pointing toward the
    // divider at x 10.
    const int l = Aussen ? 1 : 8, r = Aussen ? 19 : 12, d = Aussen ? 3 : -3;
    m.drawLine(l, 10, l + d, 7);
    m.drawLine(l, 10, l + d, 13);
    m.drawLine(r, 10, r - d, 7);
    m.drawLine(r, 10, r - d, 13);
    m.setPen(QPen(Qt::darkGray, 1));
    m.drawLine(10, 3, 10, 17);
    break;
  }
  }
  return p;
}

// A tool-bar button with its glyph at its size.
QToolButton *Knopf(QWidget *Eltern, const char *Name, TGlyphe g, const QString &Hinweis, int X) {
  // Buttons sit 3 px down in the 30 px high panel, so the 24 px button leaves 3 px below it as
  // well.
  auto *k = Werkzeugknopf(Eltern, Name, QRect(X, 3, KnopfGroesse, KnopfGroesse), QIcon(GlypheMalen(g)), Hinweis);
  k->setIconSize(QSize(20, 20));
  return k;
}

// A log pane: read only, not wrapped, without undo; its place set after those settings, which
// lay out its view while it has its first size.
QTextEdit *Pane(QWidget *Eltern, const char *Name, QRect Ort) {
  auto *e = FormElement<QTextEdit>(Eltern, Name);
  e->setReadOnly(true);
  e->setLineWrapMode(QTextEdit::NoWrap);
  e->setUndoRedoEnabled(false);
  e->setGeometry(Ort);
  return e;
}

// Maps the executor's colour codes to text colours; any other code, including unknown ones, is
// drawn black.
QColor ZeilenFarbe(qint32 Farbe) {
  switch (Farbe) {
  case AblaufFarbeGruen: return QColor(0, 128, 0);
  case AblaufFarbeBlau: return QColor(0, 0, 255);
  case AblaufFarbeRot: return QColor(255, 0, 0);
  default: return QColor(0, 0, 0);
  }
}

// Only Stil 1 is drawn struck out; every other style value is plain.
QTextCharFormat ZeilenFormat(const TAblaufZeile &z) {
  QTextCharFormat f;
  f.setForeground(ZeilenFarbe(z.Farbe));
  f.setFontStrikeOut(z.Stil == 1);
  return f;
}

// A line written into block Nr (which exists): its text replaced, its colour on the whole block.
void BlockSetzen(QTextDocument *d, int Nr, const TAblaufZeile &z) {
  QTextCursor c(d->findBlockByNumber(Nr));
  // Selecting the whole block makes insertText replace the old text. Setting the block's char
  // format as well keeps the colour on the block even when the new text is empty.
  c.movePosition(QTextCursor::StartOfBlock);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  const QTextCharFormat f = ZeilenFormat(z);
  c.setBlockCharFormat(f);
  c.insertText(z.Text, f);
}

} // namespace

// The build order matters: PopupsBauen needs the task panes made by ListenUndPanesBauen, and
// LogsPlatzieren reads the error boxes' heights, so FehlerBoxenBauen must run first.
TAblaufSteuerungAusfuhrenForm::TAblaufSteuerungAusfuhrenForm()
    : TFenster("AblaufSteuerungAusfuhrenForm", QString::fromUtf8("AblaufSteuerung")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  resize(BreiteVoll, Hoehe);

  MenusBauen();
  WerkzeugPanelBauen();
  ListenUndPanesBauen();
  PopupsBauen();
  FehlerBoxenBauen();

  // ---- FormCreate: the executor's slots and settings start as the executor makes them; the
  // exit button at 580, help 25 to its left, image 0 on the view button, both logs cleared.
  MainMenu1->setGeometry(0, 0, width(), MenuHoehe);
  AblaufSteuerungAusfuhrenMenuPanel->setGeometry(10, PanelTop, width() - 20, PanelHoehe);
  AblaufSteuerungAusfuhrenExitSpeedB->move(580, 3);
  AblaufSteuerungAusfuhrenHilfeSpeedB->move(580 - 25, 3);
  AblaufSteuerungAusfuhrenResizeSpeedB->setIcon(QIcon(AblaufSteuerungImageList[0]));
  LogsPlatzieren();
  // Called for its side effect only: it registers this form's callbacks with the executor.
  Ausfuehrung();
  AusfuehrenStatusAnzeigen();
}

// The Eintrag helper adds an action, gives it its object name and connects it to a member handler.
// Each action's pointer is kept so AusfuehrenStatusAnzeigen and the view toggle can enable and
// rename it.
void TAblaufSteuerungAusfuhrenForm::MenusBauen() {
  MainMenu1 = FormElement<QMenuBar>(this, "MainMenu1");
  // Keeps the menu bar inside the window, as a plain widget whose geometry this form sets, instead
  // of a platform-wide menu bar.
  MainMenu1->setNativeMenuBar(false);
  AblaufsteuerungProgrammeMenu = MainMenu1->addMenu(QStringLiteral("Programme"));
  AblaufsteuerungProgrammeMenu->setObjectName(QStringLiteral("AblaufsteuerungProgrammeMenu"));
  auto Eintrag = [this](QMenu *Menu, const char *Name, const QString &Text, void (TAblaufSteuerungAusfuhrenForm::*Handler)()) {
    QAction *a = Menu->addAction(Text);
    a->setObjectName(QString::fromLatin1(Name));
    connect(a, &QAction::triggered, this, Handler);
    return a;
  };
  using F = TAblaufSteuerungAusfuhrenForm;
  AblaufsteuerungProgrammeLoeschenMenu = Eintrag(AblaufsteuerungProgrammeMenu, "AblaufsteuerungProgrammeLoeschenMenu",
                                                 QString::fromUtf8("Programm Löschen"), &F::AblaufsteuerungProgrammeLoeschenMenuClick);
  AblaufsteuerungProgrammeStartenMenu = Eintrag(AblaufsteuerungProgrammeMenu, "AblaufsteuerungProgrammeStartenMenu",
                                                QStringLiteral("Programm Starten"), &F::AblaufsteuerungProgrammeStartenMenuClick);
  AblaufsteuerungProgrammePauseMenu = Eintrag(AblaufsteuerungProgrammeMenu, "AblaufsteuerungProgrammePauseMenu",
                                              QStringLiteral("Programm Pause"), &F::AblaufsteuerungProgrammePauseMenuClick);
  AblaufsteuerungProgrammeAbbrechenMenu = Eintrag(AblaufsteuerungProgrammeMenu, "AblaufsteuerungProgrammeAbbrechenMenu",
                                                  QStringLiteral("Programm Abbrechen"), &F::AblaufsteuerungProgrammeAbbrechenMenuClick);
  AblaufsteuerungProgrammeMenu->addSeparator();
  AblaufsteuerungProgrammeBearbeitenMenu = Eintrag(AblaufsteuerungProgrammeMenu, "AblaufsteuerungProgrammeBearbeitenMenu",
                                                   QStringLiteral("&Programme bearbeiten"), &F::AblaufsteuerungProgrammeBearbeitenMenuClick);
  EinstelungenMenu = MainMenu1->addMenu(QStringLiteral("Einstelungen"));
  EinstelungenMenu->setObjectName(QStringLiteral("EinstelungenMenu"));
  EinstelungenMenu->setToolTipsVisible(true);
  // These are the starting texts only; each click handler replaces the text and tooltip with ones
  // chosen from the toggled setting.
  EinstelungenMenuWartezeit = Eintrag(EinstelungenMenu, "EinstelungenMenuWartezeit", QStringLiteral("Wartezeit - AN"),
                                      &F::EinstelungenMenuWartezeitClick);
  KlartextHinweis(EinstelungenMenuWartezeit, QString::fromUtf8("Wartezeit in Bahnhof abwarten für nächste Aufgabe"));
  EinstelungenMenuWartenBeiFehler = Eintrag(EinstelungenMenu, "EinstelungenMenuWartenBeiFehler",
                                            QStringLiteral("Warten bei Fehler - AN"), &F::EinstelungenMenuWartenBeiFehlerClick);
  EinstelungenMenuWartenBisZuKontakt = Eintrag(EinstelungenMenu, "EinstelungenMenuWartenBisZuKontakt",
                                               QStringLiteral("Warten bis Zug an Kontakt"),
                                               &F::EinstelungenMenuWartenBisZuKontaktClick);
  AblaufsteuerungBeendenMenu = MainMenu1->addAction(QStringLiteral("Ablaufsteuerung &Beenden"));
  AblaufsteuerungBeendenMenu->setObjectName(QStringLiteral("AblaufsteuerungBeendenMenu"));
  connect(AblaufsteuerungBeendenMenu, &QAction::triggered, this, &F::AblaufsteuerungBeendenMenuClick);
  LeistenSetzen(MainMenu1, nullptr);
}

// The tool panel (placed at the end of the build).
void TAblaufSteuerungAusfuhrenForm::WerkzeugPanelBauen() {
  using F = TAblaufSteuerungAusfuhrenForm;
  AblaufSteuerungAusfuhrenMenuPanel = FormElement<QFrame>(this, "AblaufSteuerungAusfuhrenMenuPanel");
  AblaufSteuerungAusfuhrenMenuPanel->setFrameShape(QFrame::StyledPanel);
  AblaufSteuerungAusfuhrenMenuPanel->setAutoFillBackground(true);
  QFrame *m = AblaufSteuerungAusfuhrenMenuPanel;
  // The four program buttons sit every 28 px (a 24 px button plus a 4 px gap). Editor and view
  // follow after a wider gap, at 127 and 155. Help and exit start at x 0 and are moved to the
  // right edge by the constructor and FormResize.
  AblaufSteuerungAusfuhrenLoeschenBitBtn = Knopf(m, "AblaufSteuerungAusfuhrenLoeschenBitBtn", TGlyphe::Loeschen,
                                                 QString::fromUtf8("Programm Lösschen"), 5);
  AblaufSteuerungAusfuhrenStartenBitBtn = Knopf(m, "AblaufSteuerungAusfuhrenStartenBitBtn", TGlyphe::Starten,
                                                QStringLiteral("Programm Starten"), 33);
  AblaufSteuerungAusfuhrenPauseBitBtn = Knopf(m, "AblaufSteuerungAusfuhrenPauseBitBtn", TGlyphe::Pause,
                                              QStringLiteral("Programm Pause"), 61);
  AblaufSteuerungAusfuhrenAbbrechenBitBtn = Knopf(m, "AblaufSteuerungAusfuhrenAbbrechenBitBtn", TGlyphe::Abbrechen,
                                                  QStringLiteral("Programm beenden"), 89);
  AblaufSteuerungAusfuhrenEditSpeedB = Knopf(m, "AblaufSteuerungAusfuhrenEditSpeedB", TGlyphe::Editor,
                                             QStringLiteral("Ablaufsteuerung Editor"), 127);
  // The view button has no tooltip; its icon is swapped between the two AblaufSteuerungImageList
  // entries as the layout changes.
  AblaufSteuerungAusfuhrenResizeSpeedB = Knopf(m, "AblaufSteuerungAusfuhrenResizeSpeedB", TGlyphe::Voll, QString(), 155);
  AblaufSteuerungAusfuhrenHilfeSpeedB = Knopf(m, "AblaufSteuerungAusfuhrenHilfeSpeedB", TGlyphe::Hilfe, QStringLiteral("Hilfe"), 0);
  AblaufSteuerungAusfuhrenExitSpeedB = Knopf(m, "AblaufSteuerungAusfuhrenExitSpeedB", TGlyphe::Beenden,
                                             QStringLiteral("AblaufSteuerung Beenden"), 0);
  // Both view images are kept so the toggle and FormShow can swap the icon without repainting.
  AblaufSteuerungImageList[0] = GlypheMalen(TGlyphe::Voll);
  AblaufSteuerungImageList[1] = GlypheMalen(TGlyphe::Kompakt);
  // The tool buttons use the same handlers as the menu entries, so both paths run the same command
  // and the same status refresh.
  connect(AblaufSteuerungAusfuhrenLoeschenBitBtn, &QToolButton::clicked, this, &F::AblaufsteuerungProgrammeLoeschenMenuClick);
  connect(AblaufSteuerungAusfuhrenStartenBitBtn, &QToolButton::clicked, this, &F::AblaufsteuerungProgrammeStartenMenuClick);
  connect(AblaufSteuerungAusfuhrenPauseBitBtn, &QToolButton::clicked, this, &F::AblaufsteuerungProgrammePauseMenuClick);
  connect(AblaufSteuerungAusfuhrenAbbrechenBitBtn, &QToolButton::clicked, this, &F::AblaufsteuerungProgrammeAbbrechenMenuClick);
  connect(AblaufSteuerungAusfuhrenEditSpeedB, &QToolButton::clicked, this, &F::AblaufsteuerungProgrammeBearbeitenMenuClick);
  connect(AblaufSteuerungAusfuhrenExitSpeedB, &QToolButton::clicked, this, &F::AblaufsteuerungBeendenMenuClick);
  connect(AblaufSteuerungAusfuhrenResizeSpeedB, &QToolButton::clicked, this, &F::AblaufSteuerungAusfuhrenResizeSpeedBClick);
  connect(AblaufSteuerungAusfuhrenHilfeSpeedB, &QToolButton::clicked, this, &F::AblaufSteuerungAusfuhrenHilfeSpeedBClick);
}

// The program list, the labels, the panes and the repeat boxes (LogsPlatzieren places the logs).
void TAblaufSteuerungAusfuhrenForm::ListenUndPanesBauen() {
  AblaufSteuerungAusfuhrenProgrammeListBoxLabel =
      FormElement<QLabel>(this, "AblaufSteuerungAusfuhrenProgrammeListBoxLabel",
                          QRect(ListeLinks, KopfTop, ListeBreite, 18), QStringLiteral("Programme"));
  // The list spans both pane rows: its height is 224 + 120 - 78 = 266.
  AblaufSteuerungAusfuhrenProgrammeListBox =
      FormElement<QListWidget>(this, "AblaufSteuerungAusfuhrenProgrammeListBox",
                               QRect(ListeLinks, Pane1Top, ListeBreite, Pane2Top + PaneHoehe - Pane1Top));
  // Only a mouse click on an item loads a program. The handler reads currentItem rather than the
  // item passed in.
  connect(AblaufSteuerungAusfuhrenProgrammeListBox, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *) { AblaufSteuerungAusfuhrenProgrammeListBoxClick(); });

  // Name labels above each task pane. They are hidden until Anzeigen finds a program in the slot.
  // Auto-fill lets the palette's Window colour paint their background, which Anzeigen uses to mark
  // a running program.
  auto Programmlabel = [this](const char *Name, int Top) {
    auto *l = FormElement<QLabel>(this, Name, QRect(AufgabeLinks, Top, AufgabeBreite, 18));
    l->setAutoFillBackground(true);
    l->hide();
    return l;
  };
  AblaufSteuerungAusfuhrenProgrammeLabel1 = Programmlabel("AblaufSteuerungAusfuhrenProgrammeLabel1", KopfTop);
  AblaufSteuerungAusfuhrenProgrammeLabel2 = Programmlabel("AblaufSteuerungAusfuhrenProgrammeLabel2", Kopf2Top);
  // Given no geometry here; LogsPlatzieren places it with the logs.
  AblaufSteuerungAusfuhrenLogbuchLabel =
      FormElement<QLabel>(this, "AblaufSteuerungAusfuhrenLogbuchLabel", QStringLiteral("Logbuch"));

  AufgabeRichEdit1 = Pane(this, "AufgabeRichEdit1", QRect(AufgabeLinks, Pane1Top, AufgabeBreite, PaneHoehe));
  AufgabeRichEdit2 = Pane(this, "AufgabeRichEdit2", QRect(AufgabeLinks, Pane2Top, AufgabeBreite, PaneHoehe));
  AblaufSteuerungAusfuhrenProgrammeRichEdit1 =
      Pane(this, "AblaufSteuerungAusfuhrenProgrammeRichEdit1", QRect(LogLinksVoll, Pane1Top, LogBreite, PaneHoehe));
  AblaufSteuerungAusfuhrenProgrammeRichEdit2 =
      Pane(this, "AblaufSteuerungAusfuhrenProgrammeRichEdit2", QRect(LogLinksVoll, Pane2Top, LogBreite, PaneHoehe));
  // Captures the panes' default base colour before any tinting, so AusfuehrenStatusAnzeigen can
  // return panes to it.
  FFensterFarbe = AufgabeRichEdit1->palette().color(QPalette::Base);

  WiederholenCheckBox1 = FormElement<QCheckBox>(this, "WiederholenCheckBox1", QStringLiteral("Wiederholen "));
  WiederholenCheckBox2 = FormElement<QCheckBox>(this, "WiederholenCheckBox2", QStringLiteral("Wiederholen"));
  // The boxes write straight into their slot's Wiederholen. Anzeigen sets a box from the slot only
  // when they differ, so the toggled signal that follows writes back the value the slot already
  // holds.
  connect(WiederholenCheckBox1, &QCheckBox::toggled, this, [this](bool An) { Ausfuehrung().Slot(1).Wiederholen = An; });
  connect(WiederholenCheckBox2, &QCheckBox::toggled, this, [this](bool An) { Ausfuehrung().Slot(2).Wiederholen = An; });
}

// The pop-up menus of the task panes.
void TAblaufSteuerungAusfuhrenForm::PopupsBauen() {
  using F = TAblaufSteuerungAusfuhrenForm;
  // Each task pane gets its own menu with the four program commands, wired to the same handlers as
  // the main menu. The actions are stored by pane index (0 or 1) so AusfuehrenStatusAnzeigen can
  // enable them per slot.
  for (int i = 0; i < 2; ++i) {
    QTextEdit *e = i == 0 ? AufgabeRichEdit1 : AufgabeRichEdit2;
    auto *p = new QMenu(this);
    p->setObjectName(i == 0 ? QStringLiteral("RicheEdit1PopupMenu") : QStringLiteral("RicheEdit2PopupMenu"));
    PopupLoeschen[i] = p->addAction(QString::fromUtf8("&Löschen"), this, &F::AblaufsteuerungProgrammeLoeschenMenuClick);
    PopupStarten[i] = p->addAction(QStringLiteral("&Starten"), this, &F::AblaufsteuerungProgrammeStartenMenuClick);
    PopupPause[i] = p->addAction(QStringLiteral("&Pause"), this, &F::AblaufsteuerungProgrammePauseMenuClick);
    PopupAbbrechen[i] = p->addAction(QStringLiteral("&Abbrechen"), this, &F::AblaufsteuerungProgrammeAbbrechenMenuClick);
    (i == 0 ? RicheEdit1PopupMenu : RicheEdit2PopupMenu) = p;
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    // Opens the pane's menu at the click point, converted from pane-local to screen coordinates.
    connect(e, &QWidget::customContextMenuRequested, this, [e, p](QPoint Ort) { p->popup(e->mapToGlobal(Ort)); });
    // Mouse presses arrive at the viewport, not at the QTextEdit itself, so the filter sits there.
    // Any button press, the right one included, makes eventFilter select that pane's slot.
    e->viewport()->installEventFilter(this);
  }
}

// An error box of a slot, hidden, with its three buttons.
QGroupBox *TAblaufSteuerungAusfuhrenForm::FehlerBox(const char *Name, QPushButton *&Warten, QPushButton *&Abbrechen,
                                                    QPushButton *&Loeschen, const char *NWarten, const char *NAbbrechen,
                                                    const char *NLoeschen) {
  // Builds a hidden box with a pink background and red title, LogBreite wide and 58 high, holding
  // three 100 px buttons at x 10, 120 and 230. The button pointers are returned through the
  // reference parameters.
  auto *g = FormElement<QGroupBox>(this, Name, QStringLiteral("Fehler in Ablausteuerung"));
  g->setAutoFillBackground(true);
  QPalette pal = g->palette();
  pal.setColor(QPalette::Window, QColor(255, 230, 230));
  pal.setColor(QPalette::WindowText, QColor(200, 0, 0));
  g->setPalette(pal);
  // This height decides how much log stays visible when the box is shown: 120 - 58 - 2 = 60 px.
  g->resize(LogBreite, 58);
  Warten = FormElement<QPushButton>(g, NWarten, QRect(10, 24, 100, 26), QStringLiteral("Warten"));
  Abbrechen = FormElement<QPushButton>(g, NAbbrechen, QRect(120, 24, 100, 26), QStringLiteral("Abbrechen"));
  Loeschen = FormElement<QPushButton>(g, NLoeschen, QRect(230, 24, 100, 26), QStringLiteral("Lok Loeschen"));
  g->hide();
  return g;
}

void TAblaufSteuerungAusfuhrenForm::FehlerBoxenBauen() {
  using F = TAblaufSteuerungAusfuhrenForm;
  // The boxes are built first and their buttons connected afterwards, because FehlerBox only fills
  // in the pointers.
  FehlerGroupBox1 = FehlerBox("FehlerGroupBox1", FehlerWartenBtn1, FehlerAbrechenBtn1, FehlerLokLoeschenBtn1,
                              "FehlerWartenBtn1", "FehlerAbrechenBtn1", "FehlerLokLoeschenBtn1");
  FehlerGroupBox2 = FehlerBox("FehlerGroupBox2", FehlerWartenBtn2, FehlerAbrechenBtn2, FehlerLokLoeschenBtn2,
                              "FehlerWartenBtn2", "FehlerAbrechenBtn2", "FehlerLokLoeschenBtn2");
  connect(FehlerWartenBtn1, &QPushButton::clicked, this, &F::FehlerWartenBtn1Click);
  connect(FehlerAbrechenBtn1, &QPushButton::clicked, this, &F::FehlerAbrechenBtn1Click);
  connect(FehlerLokLoeschenBtn1, &QPushButton::clicked, this, &F::FehlerLokLoeschenBtn1Click);
  connect(FehlerWartenBtn2, &QPushButton::clicked, this, &F::FehlerWartenBtn2Click);
  connect(FehlerAbrechenBtn2, &QPushButton::clicked, this, &F::FehlerAbrechenBtn2Click);
  connect(FehlerLokLoeschenBtn2, &QPushButton::clicked, this, &F::FehlerLokLoeschenBtn2Click);
}

TAblaufSteuerungAusfuhrenForm::~TAblaufSteuerungAusfuhrenForm() {
  // FormDestroy: the executor keeps its queues (it is freed by the frame); it only forgets us.
  if (TAblaufAusfuehrung *a = AblaufAusfuehrungVorhanden()) {
    // With the callbacks cleared, the executor no longer calls into this destroyed form. A later
    // Ausfuehrung() call finds them null and installs fresh ones.
    a->AnzeigeGeaendert = nullptr;
    a->StatusAnzeigen = nullptr;
  }
}

// Every use of the executor goes through here. A callback is installed only when its slot is
// empty, so one that is already set stays. Both lambdas capture this, which the destructor's
// clearing relies on.
TAblaufAusfuehrung &TAblaufSteuerungAusfuhrenForm::Ausfuehrung() {
  TAblaufAusfuehrung &a = AblaufAusfuehrung();
  if (!a.AnzeigeGeaendert) a.AnzeigeGeaendert = [this] { Anzeigen(); };
  if (!a.StatusAnzeigen) a.StatusAnzeigen = [this] { AusfuehrenStatusAnzeigen(); };
  return a;
}

// ---- Commands

void TAblaufSteuerungAusfuhrenForm::AblaufsteuerungProgrammeLoeschenMenuClick() {
  // Each command runs on the executor and then recomputes the enabled commands, which ends with a
  // full Anzeigen.
  Ausfuehrung().LoeschenBefehl();
  AusfuehrenStatusAnzeigen();
}

void TAblaufSteuerungAusfuhrenForm::AblaufsteuerungProgrammeStartenMenuClick() {
  Ausfuehrung().StartenBefehl();
  AusfuehrenStatusAnzeigen();
}

void TAblaufSteuerungAusfuhrenForm::AblaufsteuerungProgrammePauseMenuClick() {
  Ausfuehrung().PauseBefehl();
  AusfuehrenStatusAnzeigen();
}

void TAblaufSteuerungAusfuhrenForm::AblaufsteuerungProgrammeAbbrechenMenuClick() {
  Ausfuehrung().AbbrechenBefehl();
  AusfuehrenStatusAnzeigen();
}

void TAblaufSteuerungAusfuhrenForm::AblaufsteuerungProgrammeBearbeitenMenuClick() {
  // The flag is set even when no editor window exists; in that case nothing is shown. FormShow
  // resets the flag to false.
  AblaufSteuerungEditor.EditorAusAusfuehren = true;
  if (AblaufSteuerungForm) {
    AblaufSteuerungForm->show();
    AblaufSteuerungForm->raise();
  }
}

void TAblaufSteuerungAusfuhrenForm::AblaufsteuerungBeendenMenuClick() {
  TAblaufAusfuehrung &a = Ausfuehrung();
  // A slot counts as running whenever it holds a program, whatever its flags say.
  const bool Hat1 = bool(a.Slot(1).AblaufProgramm), Hat2 = bool(a.Slot(2).AblaufProgramm);
  QString Frage;
  if (Hat1 && Hat2) Frage = QStringLiteral("Programm 1 + 2 Laufen ");
  else if (Hat1) Frage = QStringLiteral("Programm 1 Lauft ");
  else if (Hat2) Frage = QStringLiteral("Programm 2 Lauft ");
  // The question is asked only when a slot holds a program. On Yes, each such slot is aborted; on
  // No, nothing is aborted, and the window closes in either case. For example, if only slot 2
  // holds a program, the question names program 2 and only Slot(2).Abbrechen() runs.
  if (!Frage.isEmpty() && MessageDlg(Frage + "\nBeenden ?", mtInformation, mbYesNo, this) == mrYes) {
    if (Hat1) a.Slot(1).Abbrechen();
    if (Hat2) a.Slot(2).Abbrechen();
  }
  close();
}

// Toggles the view. The window is resized first, then FormResize re-lays the bar and buttons for
// the new width. The list, task panes and Logbuch label are hidden or shown, and LogsPlatzieren
// moves the logs to x 2 or x 470. The Programme and Einstellungen menus are disabled in the
// compact view.
void TAblaufSteuerungAusfuhrenForm::AblaufSteuerungAusfuhrenResizeSpeedBClick() {
  KompaktAnsicht = !KompaktAnsicht;
  const bool Voll = !KompaktAnsicht;
  resize(Voll ? BreiteVoll : BreiteKompakt, height());
  FormResize();
  AblaufSteuerungAusfuhrenProgrammeListBoxLabel->setVisible(Voll);
  // the list would lie half under the logs: it goes with its label
  AblaufSteuerungAusfuhrenProgrammeListBox->setVisible(Voll);
  AufgabeRichEdit1->setVisible(Voll);
  AufgabeRichEdit2->setVisible(Voll);
  AblaufSteuerungAusfuhrenLogbuchLabel->setVisible(Voll);
  if (!Voll) {
    // Only hidden here. Showing them again is left to Anzeigen, which shows a label only when its
    // slot has a program and the view is full.
    AblaufSteuerungAusfuhrenProgrammeLabel1->hide();
    AblaufSteuerungAusfuhrenProgrammeLabel2->hide();
  }
  LogsPlatzieren();
  AblaufSteuerungAusfuhrenResizeSpeedB->setIcon(QIcon(AblaufSteuerungImageList[Voll ? 0 : 1]));
  AblaufsteuerungProgrammeMenu->menuAction()->setEnabled(Voll);
  EinstelungenMenu->menuAction()->setEnabled(Voll);
  AblaufsteuerungProgrammeBearbeitenMenu->setEnabled(Voll);
  // Puts help 25 px left of the exit button that FormResize has just placed, instead of
  // FormResize's 35 px.
  AblaufSteuerungAusfuhrenHilfeSpeedB->move(AblaufSteuerungAusfuhrenExitSpeedB->x() - 25, 3);
  // Redraws so the label visibility and error boxes follow the new layout.
  Anzeigen();
}

void TAblaufSteuerungAusfuhrenForm::AblaufSteuerungAusfuhrenHilfeSpeedBClick() { HtmlHilfeKontext(8002); }

void TAblaufSteuerungAusfuhrenForm::EinstelungenMenuWartezeitClick() {
  // Toggles the shared setting in place. When the setting is on, the text offers to switch it off;
  // the tooltip describes what now happens.
  bool &An = AblaufEinstellungen.WarteZeitAbwarten;
  An = !An;
  EinstelungenMenuWartezeit->setText(An ? QStringLiteral("WarteZeit - Ausschalten") : QStringLiteral("WarteZeit - Einschalten"));
  KlartextHinweis(EinstelungenMenuWartezeit, An ? QString::fromUtf8("Wartezeit in Bahnhof abwarten für nächste Aufgabe")
                                           : QString::fromUtf8("Wartezeit in Bahnhof ignorieren, nächste Aufgabe gleich ausführen"));
}

void TAblaufSteuerungAusfuhrenForm::EinstelungenMenuWartenBeiFehlerClick() {
  bool &An = AblaufEinstellungen.WartenBeiFehler;
  An = !An;
  EinstelungenMenuWartenBeiFehler->setText(An ? QStringLiteral("Warten bei Fehler - Ausschalten")
                                              : QStringLiteral("Warten bei Fehler - Einschalten"));
  KlartextHinweis(EinstelungenMenuWartenBeiFehler, An ? QStringLiteral("Bei Fehler in der Aufgabe - Fehlermeldung anzeigen")
                                                 : QString::fromUtf8("Bei Fehler in der Aufgabe - Aufgabe weiter ausführen"));
}

void TAblaufSteuerungAusfuhrenForm::EinstelungenMenuWartenBisZuKontaktClick() {
  // Unlike the other two settings, this text names the current mode rather than the action the
  // next click would take.
  bool &An = AblaufEinstellungen.WartenBisZuKontakt;
  An = !An;
  EinstelungenMenuWartenBisZuKontakt->setText(An ? QStringLiteral("Warten bis Zug an Kontakt")
                                                 : QStringLiteral("Nicht Warten bis Zug an Kontakt"));
  KlartextHinweis(EinstelungenMenuWartenBisZuKontakt, An ? QString::fromUtf8("Warten bis Zug an Kontakt - Dann nächste Aufgabe")
                                                    : QString::fromUtf8("Warten bis Zug an Kontakt - Gleich nächste Aufgabe"));
}

void TAblaufSteuerungAusfuhrenForm::AblaufSteuerungAusfuhrenProgrammeListBoxClick() {
  QListWidgetItem *i = AblaufSteuerungAusfuhrenProgrammeListBox->currentItem();
  // Nothing happens when no item is current.
  if (!i) return;
  Ausfuehrung().ProgrammLaden(i->text()); // refills the list
  ProgrammListeFuellen();
  AusfuehrenStatusAnzeigen();
}

void TAblaufSteuerungAusfuhrenForm::AufgabeRichEdit1MouseDown() {
  // A press on a task pane selects its slot and recomputes which commands apply to it.
  Ausfuehrung().SlotWaehlen(1);
  AusfuehrenStatusAnzeigen();
}

void TAblaufSteuerungAusfuhrenForm::AufgabeRichEdit2MouseDown() {
  Ausfuehrung().SlotWaehlen(2);
  AusfuehrenStatusAnzeigen();
}

// The error buttons forward to their slot and call only Anzeigen, so the enabled commands are not
// recomputed here.
void TAblaufSteuerungAusfuhrenForm::FehlerWartenBtn1Click() {
  Ausfuehrung().Slot(1).FehlerWarten();
  Anzeigen();
}
void TAblaufSteuerungAusfuhrenForm::FehlerAbrechenBtn1Click() {
  Ausfuehrung().Slot(1).FehlerAbbrechen();
  Anzeigen();
}
void TAblaufSteuerungAusfuhrenForm::FehlerLokLoeschenBtn1Click() {
  Ausfuehrung().Slot(1).FehlerLokLoeschen();
  Anzeigen();
}
void TAblaufSteuerungAusfuhrenForm::FehlerWartenBtn2Click() {
  Ausfuehrung().Slot(2).FehlerWarten();
  Anzeigen();
}
void TAblaufSteuerungAusfuhrenForm::FehlerAbrechenBtn2Click() {
  Ausfuehrung().Slot(2).FehlerAbbrechen();
  Anzeigen();
}
void TAblaufSteuerungAusfuhrenForm::FehlerLokLoeschenBtn2Click() {
  Ausfuehrung().Slot(2).FehlerLokLoeschen();
  Anzeigen();
}

// ---- Command states and what is shown

void TAblaufSteuerungAusfuhrenForm::AusfuehrenStatusAnzeigen() {
  TAblaufAusfuehrung &a = Ausfuehrung();
  for (int n = 1; n <= 2; ++n) {
    PaneFaerben(Aufgaben(n), FFensterFarbe);
    PaneFaerben(Log(n), FFensterFarbe);
  }
  AblaufSteuerungAusfuhrenExitSpeedB->setEnabled(true);
  AblaufsteuerungBeendenMenu->setEnabled(true);
  for (QAction *x : {AblaufsteuerungProgrammeLoeschenMenu, AblaufsteuerungProgrammeStartenMenu,
                     AblaufsteuerungProgrammePauseMenu, AblaufsteuerungProgrammeAbbrechenMenu, PopupLoeschen[0],
                     PopupStarten[0], PopupPause[0], PopupAbbrechen[0], PopupLoeschen[1], PopupStarten[1],
                     PopupPause[1], PopupAbbrechen[1]})
    x->setEnabled(false);
  for (QToolButton *k : {AblaufSteuerungAusfuhrenLoeschenBitBtn, AblaufSteuerungAusfuhrenStartenBitBtn,
                         AblaufSteuerungAusfuhrenPauseBitBtn, AblaufSteuerungAusfuhrenAbbrechenBitBtn})
    k->setEnabled(false);

  for (int n = 1; n <= 2; ++n) {
    TAblaufSlot &s = a.Slot(n);
    if (!s.SlotAusgewaehlt) continue;
    // A selected slot with no program has its lines and log emptied in the executor's data, so the
    // Anzeigen call at the end empties its panes.
    if (!s.ProgrammGeladen) {
      s.AufgabenZeilen.clear();
      s.Logbuch.clear();
      continue;
    }
    // Zero-based index into the per-pane pop-up actions.
    const int i = n - 1;
    PaneFaerben(Aufgaben(n), PanelFarbeAlsQColor());
    PaneFaerben(Log(n), PanelFarbeAlsQColor());
    auto Abbruch = [&] {
      AblaufsteuerungProgrammeAbbrechenMenu->setEnabled(true);
      PopupAbbrechen[i]->setEnabled(true);
      AblaufSteuerungAusfuhrenAbbrechenBitBtn->setEnabled(true);
    };
    // The main menu and tool buttons are shared by both slots, so their enables add up and the
    // later slot sets the texts. For example, with slot 1 paused and slot 2 idle, the main Start
    // entry ends up reading "&Starten" from slot 2, Abbrechen is enabled by slot 1 and Löschen by
    // slot 2.
    auto Start = [&](const QString &Text, const QString &Hinweis) {
      AblaufsteuerungProgrammeStartenMenu->setEnabled(true);
      AblaufsteuerungProgrammeStartenMenu->setText(Text);
      PopupStarten[i]->setEnabled(true);
      PopupStarten[i]->setText(Text);
      AblaufSteuerungAusfuhrenStartenBitBtn->setEnabled(true);
      KlartextHinweis(AblaufSteuerungAusfuhrenStartenBitBtn, Hinweis);
    };
    if (s.ProgrammLaeuft && s.ProgrammPause) {
      Start(QStringLiteral("&Weiter"), QStringLiteral("Weiter"));
      Abbruch();
    } else if (s.ProgrammLaeuft) {
      AblaufsteuerungProgrammePauseMenu->setEnabled(true);
      PopupPause[i]->setEnabled(true);
      AblaufSteuerungAusfuhrenPauseBitBtn->setEnabled(true);
      Abbruch();
    } else if (s.WaechterAnzahl != 0) {
      Abbruch();
    } else {
      AblaufsteuerungProgrammeLoeschenMenu->setEnabled(true);
      PopupLoeschen[i]->setEnabled(true);
      AblaufSteuerungAusfuhrenLoeschenBitBtn->setEnabled(true);
      Start(QStringLiteral("&Starten"), QStringLiteral("Programm Starten"));
    }
  }
  Anzeigen();
}

void TAblaufSteuerungAusfuhrenForm::ProgrammListeFuellen() {
  // The executor rebuilds its program list, and Anzeigen copies it into the widget.
  Ausfuehrung().ProgrammListeFuellen();
  Anzeigen();
}

void TAblaufSteuerungAusfuhrenForm::Anzeigen() {
  TAblaufAusfuehrung &a = Ausfuehrung();
  QListWidget *l = AblaufSteuerungAusfuhrenProgrammeListBox;
  QStringList Gezeigt;
  for (int i = 0; i < l->count(); ++i) Gezeigt << l->item(i)->text();
  // The widget is rebuilt only when its texts differ from the executor's list, so routine redraws
  // keep the current item and scroll position.
  if (Gezeigt != a.ProgrammListe) {
    l->clear();
    l->addItems(a.ProgrammListe);
  }
  for (int n = 1; n <= 2; ++n) {
    TAblaufSlot &s = a.Slot(n);
    // FGezeigt keeps what each pane currently shows: index 0 is slot 1's tasks, 1 its log, 2 slot
    // 2's tasks and 3 its log.
    ZeilenZeigen(Aufgaben(n), s.AufgabenZeilen, FGezeigt[(n - 1) * 2]);
    ZeilenZeigen(Log(n), s.Logbuch, FGezeigt[(n - 1) * 2 + 1]);
    QLabel *Label = n == 1 ? AblaufSteuerungAusfuhrenProgrammeLabel1 : AblaufSteuerungAusfuhrenProgrammeLabel2;
    if (s.AblaufProgramm) {
      Label->setText(s.AblaufProgramm->Name);
      QPalette pal = Label->palette();
      // A running program's label gets the panel colour; otherwise it gets the window's own
      // background colour.
      pal.setColor(QPalette::Window, s.ProgrammLaeuft ? PanelFarbeAlsQColor() : palette().color(QPalette::Window));
      Label->setPalette(pal);
    }
    // Hidden whenever the slot has no program or the view is compact.
    Label->setVisible(s.AblaufProgramm && !KompaktAnsicht);
    QCheckBox *w = n == 1 ? WiederholenCheckBox1 : WiederholenCheckBox2;
    if (w->isChecked() != s.Wiederholen) w->setChecked(s.Wiederholen);
    FehlerBoxZeigen(n);
  }
}

// Updates the title, falling back to a default when the text is empty, and the Lok button on every
// call. The log is resized only when the box's visibility actually changes. isVisibleTo(this)
// compares the box's own state, so it also works while the window is hidden.
void TAblaufSteuerungAusfuhrenForm::FehlerBoxZeigen(int Nummer) {
  const TAblaufSlot::TFehlerBox &b = Ausfuehrung().Slot(Nummer).FehlerBox;
  QGroupBox *g = Nummer == 2 ? FehlerGroupBox2 : FehlerGroupBox1;
  g->setTitle(b.Text.isEmpty() ? QStringLiteral("Fehler in Ablausteuerung") : b.Text);
  (Nummer == 2 ? FehlerLokLoeschenBtn2 : FehlerLokLoeschenBtn1)->setVisible(b.LokLoeschen);
  if (g->isVisibleTo(this) == b.Sichtbar) return;
  // shown, the box takes the lower part of its slot's log, which keeps its last line in view
  QTextEdit *l = Log(Nummer);
  // When shown, the log shrinks to 120 - 58 - 2 = 60 px so the box fits below it; when hidden, it
  // gets its full 120 px back. Scrolling to the end keeps the latest line in view.
  l->resize(LogBreite, b.Sichtbar ? PaneHoehe - g->height() - 2 : PaneHoehe);
  l->verticalScrollBar()->setValue(l->verticalScrollBar()->maximum());
  g->setVisible(b.Sichtbar);
}

void TAblaufSteuerungAusfuhrenForm::ZeilenZeigen(QTextEdit *Pane, const QList<TAblaufZeile> &Zeilen,
                                                 QList<TAblaufZeile> &Gezeigt) {
  if (Zeilen == Gezeigt) return;
  QTextDocument *d = Pane->document();
  if (Zeilen.size() < Gezeigt.size()) {
    d->clear();
    Gezeigt.clear();
  }
  for (int i = 0; i < Gezeigt.size(); ++i)
    if (Zeilen[i] != Gezeigt[i]) BlockSetzen(d, i, Zeilen[i]);
  const bool Angefuegt = Zeilen.size() > Gezeigt.size();
  for (int i = int(Gezeigt.size()); i < Zeilen.size(); ++i) {
    QTextCursor c(d);
    c.movePosition(QTextCursor::End);
    const QTextCharFormat f = ZeilenFormat(Zeilen[i]);
    if (i > 0) c.insertBlock(QTextBlockFormat(), f);
    c.setBlockCharFormat(f);
    c.insertText(Zeilen[i].Text, f);
  }
  Gezeigt = Zeilen;
  // Scrolls only when lines were appended; in-place rewrites leave the reader's position alone.
  if (Angefuegt) Pane->verticalScrollBar()->setValue(Pane->verticalScrollBar()->maximum());
}

void TAblaufSteuerungAusfuhrenForm::PaneFaerben(QTextEdit *Pane, const QColor &Farbe) {
  QPalette pal = Pane->palette();
  // Skips setPalette when the colour is already right, avoiding a palette change and repaint on
  // every status refresh.
  if (pal.color(QPalette::Base) == Farbe) return;
  pal.setColor(QPalette::Base, Farbe);
  Pane->setPalette(pal);
}

void TAblaufSteuerungAusfuhrenForm::LogsPlatzieren() {
  // The log column starts at x 470 in the full view and at x 2 in the compact one. The repeat
  // boxes end at the log's right edge, at 470 + 486 - 100 = 856 in the full view.
  const int x = KompaktAnsicht ? LogLinksKompakt : LogLinksVoll;
  AblaufSteuerungAusfuhrenProgrammeRichEdit1->move(x, Pane1Top);
  AblaufSteuerungAusfuhrenProgrammeRichEdit2->move(x, Pane2Top);
  AblaufSteuerungAusfuhrenLogbuchLabel->setGeometry(x, KopfTop, 100, 18);
  WiederholenCheckBox1->setGeometry(x + LogBreite - 100, KopfTop, 100, 18);
  WiederholenCheckBox2->setGeometry(x + LogBreite - 100, Kopf2Top, 100, 18);
  // the error box below its slot's log (FehlerBoxZeigen makes room)
  FehlerGroupBox1->setGeometry(x, Pane1Top + PaneHoehe - FehlerGroupBox1->height(), LogBreite, FehlerGroupBox1->height());
  FehlerGroupBox2->setGeometry(x, Pane2Top + PaneHoehe - FehlerGroupBox2->height(), LogBreite, FehlerGroupBox2->height());
}

// ---- Window events

void TAblaufSteuerungAusfuhrenForm::FormShow() {
  TAblaufAusfuehrung &a = Ausfuehrung();
  // While any program runs, reopening keeps the current layout and content as they are.
  if (a.LaufendeProgramme() > 0) return;
  KompaktAnsicht = false;
  resize(BreiteVoll, Hoehe);
  AblaufSteuerungAusfuhrenProgrammeListBoxLabel->show();
  AblaufSteuerungAusfuhrenProgrammeListBox->show();
  AufgabeRichEdit1->show();
  AufgabeRichEdit2->show();
  AblaufSteuerungAusfuhrenLogbuchLabel->show();
  LogsPlatzieren();
  AblaufSteuerungAusfuhrenResizeSpeedB->setIcon(QIcon(AblaufSteuerungImageList[0]));
  AblaufsteuerungProgrammeMenu->menuAction()->setEnabled(true);
  EinstelungenMenu->menuAction()->setEnabled(true);
  AblaufsteuerungProgrammeBearbeitenMenu->setEnabled(true);
  FormResize();
  AblaufSteuerungEditor.EditorAusAusfuehren = false;
  // The list and both task line lists are cleared before the programs are reloaded; the logs are
  // kept.
  AblaufSteuerungAusfuhrenProgrammeListBox->clear();
  a.Slot(1).AufgabenZeilen.clear();
  a.Slot(2).AufgabenZeilen.clear();
  PaneFaerben(AufgabeRichEdit1, FFensterFarbe);
  PaneFaerben(AufgabeRichEdit2, FFensterFarbe);
  // The programs are loaded first, then the list is refilled and the command states are recomputed
  // from the fresh data.
  ProgrammeAusEditorLaden();
  ProgrammListeFuellen();
  AusfuehrenStatusAnzeigen();
}

void TAblaufSteuerungAusfuhrenForm::FormResize() {
  // Exit goes 50 px from the right and help 35 px left of it; for a 980 px wide area that is x 930
  // and x 895.
  const int w = Flaeche()->width(); // the window's, until its content scrolls
  LeisteAnordnen(MainMenu1, QRect(0, 0, w, MenuHoehe));
  AblaufSteuerungAusfuhrenMenuPanel->setGeometry(10, PanelTop, w - 20, PanelHoehe);
  AblaufSteuerungAusfuhrenExitSpeedB->move(w - 50, 3);
  AblaufSteuerungAusfuhrenHilfeSpeedB->move(AblaufSteuerungAusfuhrenExitSpeedB->x() - 35, 3);
}

void TAblaufSteuerungAusfuhrenForm::FormClose() {
  if (TAblaufAusfuehrung *a = AblaufAusfuehrungVorhanden()) {
    // Deselecting both slots means no pane is tinted and no program command is enabled until a
    // pane is clicked again. This is done only when an executor exists.
    a->Slot(1).SlotAusgewaehlt = false;
    a->Slot(2).SlotAusgewaehlt = false;
  }
  GleisBildDienst().StatuszeileModus(1, ModusTextBetrieb);
}

void TAblaufSteuerungAusfuhrenForm::showEvent(QShowEvent *e) {
  TFenster::showEvent(e);
  // Spontaneous shows, which come from the window system, do not rerun FormShow's reset; only the
  // program's own show() does.
  if (!e->spontaneous()) FormShow();
}

// Every size change re-lays the menu bar, the panel and the right-edge buttons.
void TAblaufSteuerungAusfuhrenForm::resizeEvent(QResizeEvent *e) {
  TFenster::resizeEvent(e);
  FormResize();
}

QSize TAblaufSteuerungAusfuhrenForm::InhaltMindestGroesse() const {
  // The minimum content size follows the current view, so the compact width is allowed only in the
  // compact view.
  return QSize(KompaktAnsicht ? BreiteKompakt : BreiteVoll, Hoehe);
}

// Every close runs FormClose and is accepted.
void TAblaufSteuerungAusfuhrenForm::closeEvent(QCloseEvent *e) {
  FormClose();
  e->accept();
}

bool TAblaufSteuerungAusfuhrenForm::eventFilter(QObject *Objekt, QEvent *e) {
  // A press on either task pane's viewport selects its slot. The event is then passed on, so the
  // pane still handles the click itself.
  if (e->type() == QEvent::MouseButtonPress) {
    if (Objekt == AufgabeRichEdit1->viewport()) AufgabeRichEdit1MouseDown();
    else if (Objekt == AufgabeRichEdit2->viewport()) AufgabeRichEdit2MouseDown();
  }
  return TFenster::eventFilter(Objekt, e);
}
