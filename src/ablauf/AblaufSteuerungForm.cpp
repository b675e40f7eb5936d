/*
 * Builds and drives the sequence editor window over the global tree AblaufSteuerungEditor.Baum. A
 * TAblaufSteuerungVST tree view shows the tree through a TAblaufBaumModell, with a menu bar, a
 * command bar, two name panels and a task panel. A click on a level-0 node shows a program; a
 * click on any other node makes it AktuelleAufgabe and fills the task panel from its record. Panel
 * edits reach the node only through PanelUebernehmen or a confirmed question. Two marks feed
 * AblaufSteuerungEditor.DatenGeaendert, which enables saving: FBaumGeaendert for changes to the
 * tree itself and PanelGeaendert for panel edits not yet copied. The constructor installs the form
 * as the current AblaufDienst, and the destructor gives the former one back.
 */
#include "ablauf/AblaufSteuerungForm.h"

#include "ablauf/AblaufBaumModell.h"
#include "ablauf/AblaufPruefung.h"
#include "ablauf/AblaufSteuerungAusfuhrenForm.h"
#include "ablauf/AblaufSteuerungDatei.h"
#include "core/Formular.h"
#include "plattform/Dialoge.h"
#include "plattform/HauptThread.h"
#include "plattform/Hilfe.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

// Global handle to the editor window; it starts as nullptr.
TAblaufSteuerungForm *AblaufSteuerungForm = nullptr;

// ---------------------------------------------------------------------------------------------
// The tree control

TAblaufSteuerungVST::TAblaufSteuerungVST(QWidget *Eltern) : QTreeView(Eltern) {
  setObjectName(QStringLiteral("AblaufSteuerungVST"));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems); // any column of a row can be focused
  // A single click first selects and reaches AblaufSteuerungVSTClick; inline editing starts only
  // on a click into an already selected item or on the edit key.
  setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  // Drags stay inside this view: dropEvent below carries them out itself and refuses anything
  // else, and a plain drag is a move.
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  // Without tracking, mouseMoveEvent would only arrive with a button held, and the cursor over the
  // "Weiter" column would not follow the pointer.
  setMouseTracking(true);
  setUniformRowHeights(true);
  QPalette p = palette();
  p.setColor(QPalette::Active, QPalette::Highlight, QColor(0, 255, 0));     // focused selection lime
  p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(255, 192, 0)); // unfocused orange
  p.setColor(QPalette::Active, QPalette::HighlightedText, Qt::black);
  p.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
  setPalette(p);
  // Grid lines between rows and columns, tree lines red.
  setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid #c0c0c0; border-bottom: 1px solid #c0c0c0; }"
                               "QTreeView::branch { border-bottom: 1px solid #c0c0c0; }"
                               "QTreeView::item:hover { color: fuchsia; }"
                               "QTreeView::item:selected:active { background: #00ff00; color: black; }"
                               "QTreeView::item:selected:!active { background: #ffc000; color: black; border: 1px solid red; }"));
}

// qobject_cast yields nullptr when no model, or another model class, is set; the drop handler
// checks for that.
TAblaufBaumModell *TAblaufSteuerungVST::Modell() const { return qobject_cast<TAblaufBaumModell *>(model()); }

void TAblaufSteuerungVST::dragEnterEvent(QDragEnterEvent *e) {
  // Dragging over the tree is always accepted.
  QTreeView::dragEnterEvent(e);
  // Accepting after the base call lets the drag go on even where QTreeView alone would refuse it,
  // such as over empty space.
  e->acceptProposedAction();
}

void TAblaufSteuerungVST::dragMoveEvent(QDragMoveEvent *e) {
  // The base call keeps the drop indicator and auto-scrolling working before the action is
  // accepted again.
  QTreeView::dragMoveEvent(e);
  e->acceptProposedAction();
  // BeimZiehen is set by the form to DatenGeaendertSetzen, so each move over the tree sets the
  // changed mark, whether or not a drop follows.
  if (BeimZiehen) BeimZiehen();
}

// QTreeView::dropEvent is never called, so Qt's own row moving does not run beside Ablegen.
void TAblaufSteuerungVST::dropEvent(QDropEvent *e) { AblaufSteuerungVSTDragDrop(e); }

void TAblaufSteuerungVST::AblaufSteuerungVSTDragDrop(QDropEvent *e) {
  TAblaufBaumModell *m = Modell();
  // A drop is handled only when it comes from this view, a TAblaufBaumModell is set and the data
  // has the model's own MIME format.
  const bool eigen = e->source() == this && m && e->mimeData() &&
                     e->mimeData()->hasFormat(QString::fromLatin1(TAblaufBaumModell::MimeTyp));
  // The drop is carried out here; the view must remove nothing afterwards.
  const Qt::DropAction aktion = e->dropAction();
  // The action is read into aktion before it is overwritten. A drag source that sees IgnoreAction
  // removes no rows after exec, while aktion still decides between copy and move.
  e->setDropAction(Qt::IgnoreAction);
  e->accept();
  // Foreign drops only show the message; the tree stays unchanged.
  if (!eigen) {
    ShowMessage(QString::fromUtf8("Diese Funktionalität ist nicht implementiert!"));
    return;
  }
  // The drop point decides the place. In the top or bottom band of the row it goes before or after
  // the node; elsewhere it goes into the node.
  const QPoint p = e->position().toPoint();
  const QModelIndex ziel = indexAt(p);
  TAblaufKnoten *zielKnoten = m->Knoten(ziel);
  TAblaufAblage ablage = TAblaufAblage::Hinein;
  if (zielKnoten) {
    const QRect r = visualRect(ziel);
    // The band is a quarter of the row height, clamped to 2..8 px. A 20 px row gives 5 px bands,
    // so 5 px from the top is Davor; a 40 px row gives 10, clamped to 8.
    const int rand = qBound(2, r.height() / 4, 8);
    if (p.y() - r.top() < rand) ablage = TAblaufAblage::Davor;
    else if (r.bottom() - p.y() < rand) ablage = TAblaufAblage::Dahinter;
  }
  // Ablegen copies when the drop action is a copy. Without a node under the point, the target
  // stays nullptr with Hinein. After success the branch that received the node is expanded: the
  // target itself, or its parent for before and after. Only a valid index is expanded.
  if (m->Ablegen(m->KnotenAusMime(e->mimeData()), zielKnoten, ablage, aktion == Qt::CopyAction) && zielKnoten) {
    const QModelIndex z = m->IndexVon(ablage == TAblaufAblage::Hinein ? zielKnoten : zielKnoten->Eltern());
    if (z.isValid()) expandRecursively(z);
  }
}

void TAblaufSteuerungVST::mouseMoveEvent(QMouseEvent *e) {
  // AblaufSteuerungVSTGetCursor: the pointing hand over a node's "Weiter ohne warten" cell.
  const QModelIndex i = indexAt(e->position().toPoint());
  // The flag holds where the pointer was last seen, and AblaufSteuerungVSTClick reads it together
  // with the clicked column.
  MausInWeiterSpalte = i.isValid() && i.column() == TAblaufBaumModell::SpalteWeiter;
  viewport()->setCursor(MausInWeiterSpalte ? Qt::PointingHandCursor : Qt::ArrowCursor);
  QTreeView::mouseMoveEvent(e);
}

void TAblaufSteuerungVST::mousePressEvent(QMouseEvent *e) {
  // A click without a move before it (touch, tests) finds the column too.
  const QModelIndex i = indexAt(e->position().toPoint());
  MausInWeiterSpalte = i.isValid() && i.column() == TAblaufBaumModell::SpalteWeiter;
  QTreeView::mousePressEvent(e);
}

// ---------------------------------------------------------------------------------------------
// The window

namespace {
// Heights of the menu bar and the command bar; the tree starts below both at 24 + 58 + 2 = 84 px.
constexpr int MenuPanelTop = 24;
constexpr int MenuPanelHoehe = 58;
} // namespace

TAblaufSteuerungForm::TAblaufSteuerungForm()
    : TFenster(QStringLiteral("AblaufSteuerungForm"), QString::fromUtf8("Ablauf Steuerung ")) {
  // The editor window stays above other windows.
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  resize(1182, 698);
  // The window is centred on the primary screen's free area; without a screen it stays where Qt
  // puts it.
  if (QScreen *s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

  MenuBauen();
  MenuPanelBauen();
  // The rect is provisional: FormResize places the label under the tree.
  AblaufSteuerungAufgabeInfoInfo = FormElement<QLabel>(this, "AblaufSteuerungAufgabeInfoInfo", QRect(10, 0, 900, 18));
  BaumBauen();
  // The name panels are created after the tree, so as later siblings they lie above it; opening
  // also calls raise().
  NamePanelBauen("AblaufSteuerungNameNeu", QStringLiteral("Neuer Name eingeben"), AblaufSteuerungNameNeuPanel,
                 AblaufSteuerungNameNeuEdit, AblaufSteuerungNameNeuOKButton, AblaufSteuerungNameNeuExitSpeedB);
  connect(AblaufSteuerungNameNeuEdit, &QLineEdit::textChanged, this, [this](const QString &t) {
    // OK stays off while the edit still holds the preset text, which the OK handler would ignore
    // anyway.
    AblaufSteuerungNameNeuOKButton->setEnabled(t != QStringLiteral("Default Programm"));
  });
  NamePanelBauen("AblaufSteuerungNameAndern", QStringLiteral("Anderen Namen eingeben"), AblaufSteuerungNameAndernPanel,
                 AblaufSteuerungNameAndernEdit, AblaufSteuerungNameAndernOKButton, AblaufSteuerungNameAndernExitSpeedB);
  AufgabePanelBauen();
  BefehleVerbinden();

  // FormCreate.
  AufgabeFehlerListe.clear();
  // Program numbers are handed out by pre-increment, so after this reset the next new program gets
  // number 1.
  AblaufSteuerungEditor.HoechsteProgrammNr = 0;
  AblaufSteuerungEditor.EditorAusAusfuehren = false;
  // The previous service is kept so the destructor can put it back.
  FAlterDienst = AblaufDienstSetzen(this);
  // This is the state with nothing selected, followed by a first layout now that all widgets
  // exist.
  BefehleErstellt();
  FormResize();
}

void TAblaufSteuerungForm::MenuBauen() {
  MainMenu1 = FormElement<QMenuBar>(this, "MainMenu1");
  MenuProgramme = MainMenu1->addMenu(QStringLiteral("Programme"));
  NeuesProgrammAction = MenuProgramme->addAction(QStringLiteral("Neues Programm erstellen"));
  ProgrammLoeschenAction = MenuProgramme->addAction(QString::fromUtf8("Programm lösschen"));
  ProgrammNameAendernAction = MenuProgramme->addAction(QString::fromUtf8("Programm-Name ändern"));
  MenuAufgaben = MainMenu1->addMenu(QStringLiteral("Aufgaben"));
  NeueAufgabeAction = MenuAufgaben->addAction(QStringLiteral("Neue Aufgabe"));
  AufgabeLoeschenAction = MenuAufgaben->addAction(QString::fromUtf8("Aufgabe Löschen"));
  AufgabeNameAendernAction = MenuAufgaben->addAction(QString::fromUtf8("Aufgabe-Name ändern"));
  AufgabeTestenAction = MenuAufgaben->addAction(QStringLiteral("Aufgabe-Testen"));
  // Beenden sits directly on the menu bar as an action, not inside a menu.
  BeendenAction = MainMenu1->addAction(QStringLiteral("Beenden"));
  LeistenSetzen(MainMenu1, nullptr);
}

// The bar with the commands and the labels of the node shown.
void TAblaufSteuerungForm::MenuPanelBauen() {
  AblaufSteuerungMenuPanel = FormElement<QFrame>(this, "AblaufSteuerungMenuPanel");
  AblaufSteuerungMenuPanel->setFrameShape(QFrame::StyledPanel);
  AblaufSteuerungMenuPanel->setAutoFillBackground(true);
  QWidget *m = AblaufSteuerungMenuPanel;
  AblaufSteuerungNewSpeedB =
      FormElement<QToolButton>(m, "AblaufSteuerungNewSpeedB", QRect(5, 3, 32, 30), QStringLiteral("+P"),
                               QString::fromUtf8("Neues Programm hinzufügen"));
  AblaufSteuerungDeleteSpeedB = FormElement<QToolButton>(m, "AblaufSteuerungDeleteSpeedB", QRect(40, 3, 32, 30),
                                                         QStringLiteral("-P"), QString::fromUtf8("Programm Lösschen"));
  AblaufSteuerungNeuAufgabeSpeedB =
      FormElement<QToolButton>(m, "AblaufSteuerungNeuAufgabeSpeedB", QRect(85, 3, 32, 30), QStringLiteral("+A"),
                               QString::fromUtf8("Aufgabe hinzufügen"));
  AblaufSteuerungDeleteAufgabeSpeedB =
      FormElement<QToolButton>(m, "AblaufSteuerungDeleteAufgabeSpeedB", QRect(120, 3, 32, 30), QStringLiteral("-A"),
                               QString::fromUtf8("Programm Lösschen"));
  AblaufSteuerungSaveSpeedB = FormElement<QToolButton>(m, "AblaufSteuerungSaveSpeedB", QRect(165, 3, 32, 30),
                                                       QStringLiteral("Sp"), QStringLiteral("Speichern"));
  // Help and exit start at x 0; FormResize moves them to 65 and 35 px from the bar's right edge.
  SpeedBHaltestellenHilfe = FormElement<QToolButton>(m, "SpeedBHaltestellenHilfe", QRect(0, 3, 32, 30),
                                                     QStringLiteral("?"), QStringLiteral("Hilfe"));
  AblaufSteuerungExitSpeedB = FormElement<QToolButton>(m, "AblaufSteuerungExitSpeedB", QRect(0, 3, 32, 30),
                                                       QStringLiteral("X"), QStringLiteral("Beenden"));
  // The hidden box carries the "pictures on" state: its toggled signal sets the model's BilderAn,
  // and FormShow ticks it.
  IconImageAn = FormElement<QCheckBox>(m, "IconImageAn");
  IconImageAn->hide();
  AblaufSteuerungProgrammNameInfo = FormElement<QLabel>(m, "AblaufSteuerungProgrammNameInfo", QRect(5, 36, 230, 18));
  AblaufSteuerungAufgabeNameInfo = FormElement<QLabel>(m, "AblaufSteuerungAufgabeNameInfo", QRect(300, 36, 620, 18));
  for (QLabel *l : {AblaufSteuerungProgrammNameInfo, AblaufSteuerungAufgabeNameInfo}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  // The tick sits at x 240, between the program label (5..235) and the task label (from 300).
  // TickZeigen moves it and shows or hides it.
  AblaufSteuerungAufgabeOKImage = FormElement<QLabel>(m, "AblaufSteuerungAufgabeOKImage", QRect(240, 36, 16, 16));
  AblaufSteuerungAufgabeOKImage->setPixmap(TAblaufBaumModell::HakenBild());
  AblaufSteuerungAufgabeOKImage->hide();
}

// The tree (FormResize places it) and its model.
void TAblaufSteuerungForm::BaumBauen() {
  AblaufSteuerungVST = FormElement<TAblaufSteuerungVST>(this, {});
  // The model works on the global tree itself, so its edits change AblaufSteuerungEditor.Baum
  // directly.
  Modell = new TAblaufBaumModell(AblaufSteuerungEditor.Baum, this);
  AblaufSteuerungVST->setModel(Modell);
  QHeaderView *h = AblaufSteuerungVST->header();
  h->setStretchLastSection(false);
  // The four widths add up to 1150 px. With stretching off they stay fixed, and only the time
  // column can be resized by the user.
  const int breiten[4] = {300, 100, 600, 150};
  for (int i = 0; i < 4; ++i) {
    h->resizeSection(i, breiten[i]);
    h->setSectionResizeMode(i, i == TAblaufBaumModell::SpalteZeit ? QHeaderView::Interactive : QHeaderView::Fixed);
  }
  // Changes made in the model, such as check boxes and inline names, set the tree's changed mark.
  Modell->Geaendert = [this] { DatenGeaendertSetzen(); };
  // While the rename panel is visible, the model allows no inline editing.
  Modell->BearbeitenErlaubt = [this] { return !AblaufSteuerungNameAndernPanel->isVisible(); };
  // After an inline rename, the label of the node's level shows the new name.
  Modell->NameBearbeitet = [this](TAblaufKnoten *k) {
    (k->Ebene() == 0 ? AblaufSteuerungProgrammNameInfo : AblaufSteuerungAufgabeNameInfo)->setText(k->Daten.Name);
  };
  AblaufSteuerungVST->BeimZiehen = [this] { DatenGeaendertSetzen(); };
  // Selection work happens on the clicked signal, which arrives after mousePressEvent has set
  // MausInWeiterSpalte.
  connect(AblaufSteuerungVST, &QTreeView::clicked, this, &TAblaufSteuerungForm::AblaufSteuerungVSTClick);
  connect(IconImageAn, &QCheckBox::toggled, this, [this](bool an) {
    // The model reads BilderAn while painting, so the viewport is repainted at once.
    Modell->BilderAn = an;
    AblaufSteuerungVST->viewport()->update();
  });
}

// A hidden name panel over the tree: its label with Text, the edit, "OK" and the leave button,
// named Basis + "Panel", "Label", "Edit", "OKButton", "ExitSpeedB".
void TAblaufSteuerungForm::NamePanelBauen(const QString &Basis, const QString &Text, QFrame *&Panel, QLineEdit *&Edit,
                                          QPushButton *&Ok, QToolButton *&Exit) {
  // The panel is a child of the window, not of the tree, at a fixed place over the tree.
  Panel = FormElement<QFrame>(this, Basis + "Panel", {330, 150, 360, 90});
  Panel->setFrameShape(QFrame::Panel);
  Panel->setAutoFillBackground(true);
  FormElement<QLabel>(Panel, Basis + "Label", QRect(10, 8, 300, 18), Text);
  Edit = FormElement<QLineEdit>(Panel, Basis + "Edit", {10, 30, 250, 24});
  Ok = FormElement<QPushButton>(Panel, Basis + "OKButton", {270, 30, 50, 24}, QStringLiteral("OK"));
  Exit = FormElement<QToolButton>(Panel, Basis + "ExitSpeedB", QRect(325, 30, 26, 24), QStringLiteral("X"),
                                  QStringLiteral("Beenden ohne speichern"));
  // The panel stays hidden until a command opens it.
  Panel->hide();
}

void TAblaufSteuerungForm::BefehleVerbinden() {
  // Tool buttons and their menu actions share one slot, so the command-state methods set their
  // enabled states in pairs.
  connect(AblaufSteuerungNewSpeedB, &QToolButton::clicked, this, &TAblaufSteuerungForm::AblaufSteuerungNewSpeedBClick);
  connect(NeuesProgrammAction, &QAction::triggered, this, &TAblaufSteuerungForm::AblaufSteuerungNewSpeedBClick);
  connect(AblaufSteuerungDeleteSpeedB, &QToolButton::clicked, this,
          &TAblaufSteuerungForm::AblaufSteuerungDeleteSpeedBClick);
  connect(ProgrammLoeschenAction, &QAction::triggered, this, &TAblaufSteuerungForm::AblaufSteuerungDeleteSpeedBClick);
  connect(ProgrammNameAendernAction, &QAction::triggered, this, &TAblaufSteuerungForm::ProgrammNameAendernClick);
  connect(AblaufSteuerungNeuAufgabeSpeedB, &QToolButton::clicked, this,
          &TAblaufSteuerungForm::AblaufSteuerungNeuAufgabeSpeedBClick);
  connect(NeueAufgabeAction, &QAction::triggered, this, &TAblaufSteuerungForm::AblaufSteuerungNeuAufgabeSpeedBClick);
  connect(AblaufSteuerungDeleteAufgabeSpeedB, &QToolButton::clicked, this,
          &TAblaufSteuerungForm::AblaufSteuerungDeleteAufgabeSpeedBClick);
  connect(AufgabeLoeschenAction, &QAction::triggered, this, &TAblaufSteuerungForm::AblaufSteuerungDeleteAufgabeSpeedBClick);
  connect(AufgabeNameAendernAction, &QAction::triggered, this, &TAblaufSteuerungForm::AufgabeNameAendernClick);
  connect(AblaufSteuerungSaveSpeedB, &QToolButton::clicked, this, &TAblaufSteuerungForm::AblaufSteuerungSaveSpeedBClick);
  connect(AufgabeTestenAction, &QAction::triggered, this, &TAblaufSteuerungForm::AblaufSteuerungSaveSpeedBClick);
  connect(AblaufSteuerungExitSpeedB, &QToolButton::clicked, this, &TAblaufSteuerungForm::AblaufSteuerungExitSpeedBClick);
  connect(BeendenAction, &QAction::triggered, this, &TAblaufSteuerungForm::AblaufSteuerungExitSpeedBClick);
  connect(SpeedBHaltestellenHilfe, &QToolButton::clicked, this, &TAblaufSteuerungForm::SpeedBHaltestellenHilfeClick);
  connect(AblaufSteuerungNameNeuOKButton, &QPushButton::clicked, this,
          &TAblaufSteuerungForm::AblaufSteuerungNameNeuOKButtonClick);
  connect(AblaufSteuerungNameNeuExitSpeedB, &QToolButton::clicked, this,
          &TAblaufSteuerungForm::AblaufSteuerungNameNeuExitSpeedBClick);
  connect(AblaufSteuerungNameAndernOKButton, &QPushButton::clicked, this,
          &TAblaufSteuerungForm::AblaufSteuerungNameAndernOKButtonClick);
  connect(AblaufSteuerungNameAndernExitSpeedB, &QToolButton::clicked, this,
          &TAblaufSteuerungForm::AblaufSteuerungNameAndernExitSpeedBClick);
}

TAblaufSteuerungForm::~TAblaufSteuerungForm() {
  // The former service is restored only while this form is still the current one; a service
  // installed later is left alone.
  if (&AblaufDienst() == static_cast<TAblaufDienst *>(this)) AblaufDienstSetzen(FAlterDienst);
}

TAblaufSteuerungData *TAblaufSteuerungForm::AktuelleAufgabeDaten() const {
  // Returns nullptr while no task is shown in the panel.
  return AktuelleAufgabe ? &AktuelleAufgabe->Daten : nullptr;
}

// ---- Changed marks

void TAblaufSteuerungForm::DatenGeaendertSetzen() {
  // FBaumGeaendert stays set through panel changes, so dropping the panel edits does not lose the
  // tree's mark.
  FBaumGeaendert = true;
  AblaufSteuerungEditor.DatenGeaendert = true;
  SpeichernFreigeben();
}

void TAblaufSteuerungForm::PanelGeaendertSetzen() {
  // While FFuellen is set, panel signals set no mark.
  if (FFuellen) return;
  // A mark set before by anyone else belongs to the tree.
  if (!PanelGeaendert && AblaufSteuerungEditor.DatenGeaendert) FBaumGeaendert = true;
  // The editor-wide mark is set as well, so saving becomes possible.
  PanelGeaendert = true;
  AblaufSteuerungEditor.DatenGeaendert = true;
  SpeichernFreigeben();
}

void TAblaufSteuerungForm::PanelTeilLoeschen() {
  // When panel edits are dropped, the editor-wide mark falls back to the tree's own mark. With an
  // unchanged tree and an edited panel it goes from true back to false.
  if (PanelGeaendert) {
    PanelGeaendert = false;
    AblaufSteuerungEditor.DatenGeaendert = FBaumGeaendert;
  }
  SpeichernFreigeben();
}

void TAblaufSteuerungForm::SpeichernFreigeben() {
  // Saving is possible only when something changed and the new-program panel is closed.
  const bool an = AblaufSteuerungEditor.DatenGeaendert && !FNeuPanelOffen;
  AblaufSteuerungSaveSpeedB->setEnabled(an);
  AufgabeTestenAction->setEnabled(an);
}

// ---- Command states

void TAblaufSteuerungForm::BefehleErstellt() {
  // With nothing selected, only new program, exit and help stay usable; both menus are off.
  AblaufSteuerungNewSpeedB->setEnabled(true);
  AblaufSteuerungExitSpeedB->setEnabled(true);
  SpeedBHaltestellenHilfe->setEnabled(true);
  BeendenAction->setEnabled(true);
  AblaufSteuerungDeleteSpeedB->setEnabled(false);
  AblaufSteuerungNeuAufgabeSpeedB->setEnabled(false);
  AblaufSteuerungDeleteAufgabeSpeedB->setEnabled(false);
  MenuProgramme->setEnabled(false);
  MenuProgramme->menuAction()->setEnabled(false);
  MenuAufgaben->setEnabled(false);
  MenuAufgaben->menuAction()->setEnabled(false);
  SpeichernFreigeben();
}

void TAblaufSteuerungForm::BefehleProgramm(const TAblaufKnoten *Programm) {
  // A program can be deleted only while it has no tasks; a nullptr program also leaves deletion
  // off.
  const bool ohneAufgaben = Programm && Programm->AnzahlKinder() == 0;
  MenuProgramme->menuAction()->setEnabled(true);
  MenuProgramme->setEnabled(true);
  NeuesProgrammAction->setEnabled(true);
  ProgrammNameAendernAction->setEnabled(true);
  AblaufSteuerungNewSpeedB->setEnabled(true);
  AblaufSteuerungDeleteSpeedB->setEnabled(ohneAufgaben);
  ProgrammLoeschenAction->setEnabled(ohneAufgaben);
  MenuAufgaben->menuAction()->setEnabled(true);
  MenuAufgaben->setEnabled(true);
  NeueAufgabeAction->setEnabled(true);
  AblaufSteuerungNeuAufgabeSpeedB->setEnabled(true);
  // A program is selected, so the task commands that need a task are off.
  AufgabeLoeschenAction->setEnabled(false);
  AblaufSteuerungDeleteAufgabeSpeedB->setEnabled(false);
  AufgabeNameAendernAction->setEnabled(false);
  SpeichernFreigeben();
}

void TAblaufSteuerungForm::BefehleAufgabe() {
  MenuAufgaben->menuAction()->setEnabled(true);
  MenuAufgaben->setEnabled(true);
  // With a task selected, the program commands and "new task" are off; deleting and renaming the
  // task are on.
  AufgabeLoeschenAction->setEnabled(true);
  AufgabeNameAendernAction->setEnabled(true);
  AblaufSteuerungDeleteAufgabeSpeedB->setEnabled(true);
  MenuProgramme->menuAction()->setEnabled(false);
  MenuProgramme->setEnabled(false);
  NeuesProgrammAction->setEnabled(false);
  ProgrammLoeschenAction->setEnabled(false);
  ProgrammNameAendernAction->setEnabled(false);
  AblaufSteuerungNewSpeedB->setEnabled(false);
  AblaufSteuerungDeleteSpeedB->setEnabled(false);
  NeueAufgabeAction->setEnabled(false);
  AblaufSteuerungNeuAufgabeSpeedB->setEnabled(false);
  SpeichernFreigeben();
}

void TAblaufSteuerungForm::EditorNachOeffnen() {
  // The tree was filled anew: nothing of the former tree is shown any more.
  AktuelleAufgabe = nullptr;
  PanelGeaendert = false;
  FBaumGeaendert = false;
  // Neuaufbau makes the view show the newly filled tree.
  Modell->Neuaufbau();
  AufgabeVerbergen();
  AblaufSteuerungProgrammNameInfo->clear();
  TickZeigen(false, 0);
  AblaufSteuerungDeleteAufgabeSpeedB->setEnabled(false);
  AufgabeLoeschenAction->setEnabled(false);
  SpeichernFreigeben();
}

void TAblaufSteuerungForm::EditorNachSpeichern() {
  // The file now holds the tree, so only the tree's mark is cleared.
  FBaumGeaendert = false;
  // Edits still in the panel (a save from elsewhere) are not in the file.
  if (PanelGeaendert) AblaufSteuerungEditor.DatenGeaendert = true;
  SpeichernFreigeben();
}

// ---- Helpers

TAblaufKnoten *TAblaufSteuerungForm::FokusKnoten() const { return Modell->Knoten(AblaufSteuerungVST->currentIndex()); }

void TAblaufSteuerungForm::KnotenWaehlen(TAblaufKnoten *Knoten) {
  // The node is selected and scrolled into view.
  const QModelIndex i = Modell->IndexVon(Knoten);
  AblaufSteuerungVST->setCurrentIndex(i);
  AblaufSteuerungVST->scrollTo(i);
}

void TAblaufSteuerungForm::AufgabeVerbergen() {
  AblaufSteuerungAufgabePanel->hide();
  AblaufSteuerungAufgabeNameInfo->hide();
  AblaufSteuerungAufgabeInfoInfo->hide();
}

void TAblaufSteuerungForm::TickZeigen(bool Zeigen, int X) {
  // Only x changes; the tick keeps the height of the label row.
  AblaufSteuerungAufgabeOKImage->move(X, AblaufSteuerungAufgabeOKImage->y());
  AblaufSteuerungAufgabeOKImage->setVisible(Zeigen);
}

void TAblaufSteuerungForm::PanelUebernehmen() {
  TAblaufKnoten *k = AktuelleAufgabe;
  // There is nothing to copy without a shown task or without panel edits.
  if (!k || !PanelGeaendert) return;
  DatenNachAblaufSteuerungVST(&k->Daten);
  // The panel goes on showing the task, so its next edits are stored too.
  AktuelleAufgabe = k;
  // PanelGeaendert is cleared before DatenGeaendertSetzen, so the copied edits now count as tree
  // changes and keep saving enabled.
  PanelGeaendert = false;
  DatenGeaendertSetzen();
  // The model is told so the row shows the new name and values.
  Modell->KnotenGeaendert(k);
  AblaufSteuerungAufgabeNameInfo->setText(k->Daten.Name);
  // The marks follow what is now stored in the task.
  PruefMarkenSetzen(k->Daten);
}

void TAblaufSteuerungForm::Speichern() {
  // The panel is copied first, so the file gets the edits still in the panel.
  PanelUebernehmen();
  Save_AblaufSteuerung();
}

// ---- The tree

void TAblaufSteuerungForm::AblaufSteuerungVSTClick(const QModelIndex &Index) {
  // Tree clicks must arrive on the main thread, as the header requires.
  HauptThreadPruefen();
  TAblaufKnoten *k = Modell->Knoten(Index);
  if (!k) return;
  // Weiter is toggled only when the pointer was in that column at the press and the clicked cell
  // is in it.
  const bool weiterSpalte = AblaufSteuerungVST->MausInWeiterSpalte && Index.column() == TAblaufBaumModell::SpalteWeiter;
  // 1. Edits of the shown task: copy them and save, or leave them.
  if (AktuelleAufgabe && PanelGeaendert) {
    // On "Yes" the edits go into the task shown so far and the file is written before the new node
    // is shown. On "No" they are not copied.
    if (MessageDlg(QString::fromUtf8("Daten wurden geändert. Speichern ?"), mtConfirmation, mbYesNo, this) == mrYes) {
      TAblaufKnoten *alt = AktuelleAufgabe;
      DatenNachAblaufSteuerungVST(&alt->Daten);
      PanelGeaendert = false;
      DatenGeaendertSetzen();
      Modell->KnotenGeaendert(alt);
      Save_AblaufSteuerung();
    }
  }
  if (k->Ebene() == 0) {
    // 2. A program.
    BefehleProgramm(k);
    AufgabeVerbergen();
    AblaufSteuerungProgrammNameInfo->setText(k->Daten.Name);
    AktuelleAufgabe = nullptr;
    // A program shows no task, so panel edits not yet copied are dropped here.
    PanelTeilLoeschen();
    // A program for which IstProgramiert holds is marked Fehler. The tick at x 240 shows only for
    // a program without that mark.
    if (IstProgramiert(k->Daten)) k->Daten.Fehler = true;
    TickZeigen(!k->Daten.Fehler, 240);
    return;
  }
  // 3. A task.
  BefehleAufgabe();
  // Any node below the top level is treated as a task. It becomes the target of the panel's edits
  // before the panel is filled.
  AktuelleAufgabe = k;
  // Programm() climbs to the top-level node, so a deeper node also shows its program's name.
  AblaufSteuerungProgrammNameInfo->setText(k->Programm()->Daten.Name);
  AblaufSteuerungAufgabeNameInfo->setText(k->Daten.Name);
  AblaufSteuerungAufgabeNameInfo->show();
  AblaufSteuerungAufgabeInfoInfo->setText(k->Daten.Info);
  AblaufSteuerungAufgabeInfoInfo->show();
  AblaufSteuerungAufgabePanel->show();
  if (weiterSpalte) {
    // The toggle is stored in the record at once and marked as a tree change, so the panel is
    // filled with the new value just after.
    k->Daten.Weiter = !k->Daten.Weiter;
    DatenGeaendertSetzen();
    Modell->KnotenGeaendert(k);
  }
  DatenNachAufgabePanel(&k->Daten);
}

void TAblaufSteuerungForm::NameLabelSetzen(const TAblaufKnoten *Knoten) {
  (Knoten->Ebene() == 0 ? AblaufSteuerungProgrammNameInfo : AblaufSteuerungAufgabeNameInfo)->setText(Knoten->Daten.Name);
}

// ---- Commands

void TAblaufSteuerungForm::AblaufSteuerungNewSpeedBClick() {
  // The panel opens with the preset text, so OK stays off until a name is typed.
  AblaufSteuerungNameNeuEdit->setText(QStringLiteral("Default Programm"));
  AblaufSteuerungNameNeuOKButton->setEnabled(false);
  AblaufSteuerungNameNeuPanel->show();
  AblaufSteuerungNameNeuPanel->raise();
  AblaufSteuerungNameNeuEdit->setFocus();
  // While the panel is open, FNeuPanelOffen keeps saving off and the creating commands are
  // disabled.
  FNeuPanelOffen = true;
  AblaufSteuerungNewSpeedB->setEnabled(false);
  NeuesProgrammAction->setEnabled(false);
  AblaufSteuerungDeleteSpeedB->setEnabled(false);
  ProgrammLoeschenAction->setEnabled(false);
  AblaufSteuerungNeuAufgabeSpeedB->setEnabled(false);
  NeueAufgabeAction->setEnabled(false);
  SpeichernFreigeben();
}

void TAblaufSteuerungForm::AblaufSteuerungNameNeuOKButtonClick() {
  const QString name = AblaufSteuerungNameNeuEdit->text();
  // 1. Programs are found by name: no node may carry it already.
  if (Modell->NameVergeben(name)) {
    Application_MessageBox(QStringLiteral("Name ist bereits vergeben"), QStringLiteral("Programmname neu eingeben!"),
                           MB_OK | MB_ICONWARNING, this);
    return;
  }
  // 2. The preset text creates nothing.
  if (name == QStringLiteral("Default Programm")) return;
  // 3. The new program at the end of the top level.
  TAblaufKnoten *k = Modell->Anhaengen(nullptr);
  k->Daten.Name = name;
  k->Daten.ProgrammNr = ++AblaufSteuerungEditor.HoechsteProgrammNr;
  Modell->KnotenGeaendert(k);
  // The new program is expanded and selected, so tasks added next show up under it.
  AblaufSteuerungVST->expand(Modell->IndexVon(k));
  KnotenWaehlen(k);
  AblaufSteuerungNameNeuPanel->hide();
  FNeuPanelOffen = false;
  DatenGeaendertSetzen();
  AblaufSteuerungNewSpeedB->setEnabled(true);
  NeuesProgrammAction->setEnabled(true);
  AblaufSteuerungNeuAufgabeSpeedB->setEnabled(true);
  NeueAufgabeAction->setEnabled(true);
  AblaufSteuerungDeleteSpeedB->setEnabled(false);
  ProgrammLoeschenAction->setEnabled(false);
  SpeichernFreigeben();
  AufgabeVerbergen();
  AblaufSteuerungProgrammNameInfo->setText(name);
}

// Leaving creates nothing; without a selected program the task commands stay off.
void TAblaufSteuerungForm::AblaufSteuerungNameNeuExitSpeedBClick() {
  AblaufSteuerungNameNeuPanel->hide();
  FNeuPanelOffen = false;
  AblaufSteuerungNewSpeedB->setEnabled(true);
  NeuesProgrammAction->setEnabled(true);
  AblaufSteuerungDeleteSpeedB->setEnabled(false);
  ProgrammLoeschenAction->setEnabled(false);
  AblaufSteuerungNeuAufgabeSpeedB->setEnabled(false);
  NeueAufgabeAction->setEnabled(false);
  SpeichernFreigeben();
}

void TAblaufSteuerungForm::ProgrammNameAendernClick() {
  // Renaming works on the focused node of any level; AufgabeNameAendernClick opens the same panel.
  TAblaufKnoten *k = FokusKnoten();
  if (!k) return;
  AblaufSteuerungNameAndernEdit->setText(k->Daten.Name);
  AblaufSteuerungNameAndernPanel->show();
  AblaufSteuerungNameAndernPanel->raise();
  AblaufSteuerungNameAndernEdit->setFocus();
}

void TAblaufSteuerungForm::AufgabeNameAendernClick() { ProgrammNameAendernClick(); }

void TAblaufSteuerungForm::AblaufSteuerungNameAndernOKButtonClick() {
  TAblaufKnoten *k = FokusKnoten();
  // When the focus was lost meanwhile, the panel just closes.
  if (!k) {
    AblaufSteuerungNameAndernPanel->hide();
    return;
  }
  const QString name = AblaufSteuerungNameAndernEdit->text();
  // Names stay unique as on creation; a node may keep its own.
  if (Modell->NameVergeben(name, k)) {
    Application_MessageBox(QStringLiteral("Name ist bereits vergeben"), QStringLiteral("Programmname neu eingeben!"),
                           MB_OK | MB_ICONWARNING, this);
    return;
  }
  // Only a real change sets the changed mark.
  if (k->Daten.Name != name) {
    k->Daten.Name = name;
    DatenGeaendertSetzen();
    Modell->KnotenGeaendert(k);
  }
  NameLabelSetzen(k);
  AblaufSteuerungNameAndernPanel->hide();
}

void TAblaufSteuerungForm::AblaufSteuerungNameAndernExitSpeedBClick() { AblaufSteuerungNameAndernPanel->hide(); }

void TAblaufSteuerungForm::AblaufSteuerungNeuAufgabeSpeedBClick() {
  TAblaufKnoten *p = FokusKnoten();
  // Tasks are added only under a focused program.
  if (!p || p->Ebene() != 0) return;
  // Anhaengen numbers the task by its position. The program number is copied from the program,
  // since NeuerKnoten gives a number taken from AblaufProgrammListe.
  TAblaufKnoten *k = Modell->Anhaengen(p);
  k->Daten.ProgrammNr = p->Daten.ProgrammNr;
  DatenGeaendertSetzen();
  // The program is expanded so the new row can be selected and seen.
  AblaufSteuerungVST->expand(Modell->IndexVon(p));
  KnotenWaehlen(k);
  AblaufSteuerungVST->viewport()->update();
  AblaufSteuerungProgrammNameInfo->setText(p->Daten.Name);
  AblaufSteuerungAufgabeNameInfo->setText(k->Daten.Name);
  AblaufSteuerungAufgabeNameInfo->show();
  AblaufSteuerungAufgabeInfoInfo->setText(k->Daten.Info);
  AblaufSteuerungAufgabeInfoInfo->show();
  AblaufSteuerungAufgabePanel->show();
  // The new task is the shown one: the panel's edits go into it.
  BefehleAufgabe();
  AktuelleAufgabe = k;
  DatenNachAufgabePanel(&k->Daten);
}

void TAblaufSteuerungForm::AblaufSteuerungDeleteSpeedBClick() {
  TAblaufKnoten *k = FokusKnoten();
  if (!k) return;
  // Panel edits can be kept before the tree changes; on "No" they stay in the panel.
  if (AktuelleAufgabe && PanelGeaendert &&
      MessageDlg(QString::fromUtf8("Daten wurden geändert. Speichern ?"), mtConfirmation, mbYesNo, this) == mrYes)
    PanelUebernehmen();
  // This handler deletes only programs; for other nodes it ends after the question.
  if (k->Ebene() != 0) return;
  // A program with tasks is refused, matching the disabled button of BefehleProgramm.
  if (k->AnzahlKinder() > 0) {
    ShowMessage(QString::fromUtf8("dieses Programm hat noch Aufgaben. \n\rBitte diese Aufgaben zuerst lösschen."));
    return;
  }
  Modell->Loeschen(k);
  DatenGeaendertSetzen();
  AblaufSteuerungProgrammNameInfo->clear();
  TickZeigen(false, 0);
  // The deleted program can no longer be selected, so the commands fall back to the state with
  // nothing selected.
  BefehleErstellt();
}

void TAblaufSteuerungForm::AblaufSteuerungDeleteAufgabeSpeedBClick() {
  TAblaufKnoten *k = FokusKnoten();
  if (!k) return;
  if (AktuelleAufgabe && PanelGeaendert &&
      MessageDlg(QString::fromUtf8("Aufgabe wurde geändert. Speichern ?"), mtConfirmation, mbYesNo, this) == mrYes)
    PanelUebernehmen();
  // Programs are not deleted here; only nodes below the top level are.
  if (k->Ebene() == 0) return;
  if (MessageDlg(QString::fromUtf8("diese Aufgabe lösschen. ?"), mtConfirmation, mbYesNo, this) != mrYes) return;
  bool gezeigt = false;
  // The loop walks from the shown task up through its parents. Deleting k removes the shown task
  // when it is k or lies below k.
  for (TAblaufKnoten *a = AktuelleAufgabe; a && !gezeigt; a = a->Eltern()) gezeigt = a == k;
  if (gezeigt) {
    // The shown task is gone: nothing is written into it any more.
    AktuelleAufgabe = nullptr;
    PanelTeilLoeschen();
    AufgabeVerbergen();
    TickZeigen(false, 0);
  }
  // Deletion comes after clearing the pointer, so AktuelleAufgabe never points into freed nodes.
  Modell->Loeschen(k);
  DatenGeaendertSetzen();
  BefehleErstellt();
}

void TAblaufSteuerungForm::AblaufSteuerungSaveSpeedBClick() {
  // Without a change mark the click does nothing.
  if (AblaufSteuerungEditor.DatenGeaendert) Speichern();
}

void TAblaufSteuerungForm::AblaufSteuerungExitSpeedBClick() {
  // close() runs closeEvent first with its own question; afterwards anything still marked changed
  // is written here.
  close();
  if (AblaufSteuerungEditor.DatenGeaendert) Speichern();
  // Only when the editor was opened from the executor window is that window shown again.
  if (AblaufSteuerungEditor.EditorAusAusfuehren && AblaufSteuerungAusfuhrenForm) {
    AblaufSteuerungAusfuhrenForm->show();
    AblaufSteuerungAusfuhrenForm->raise();
  }
}

void TAblaufSteuerungForm::SpeedBHaltestellenHilfeClick() {
  // Help opens only when the HTML help was loaded.
  if (HtmlHelpGeladen) HtmlHilfeKontext(8001);
}

// ---- Form events

void TAblaufSteuerungForm::showEvent(QShowEvent *e) {
  TFenster::showEvent(e);
  // Shows sent by the window system, such as restoring from minimized, skip FormShow; only shows
  // the program asks for reset the window.
  if (!e->spontaneous()) FormShow();
}

void TAblaufSteuerungForm::resizeEvent(QResizeEvent *e) {
  TFenster::resizeEvent(e);
  // Each size change lays out all parts again.
  FormResize();
}

void TAblaufSteuerungForm::closeEvent(QCloseEvent *e) {
  // A hidden window asks nothing; a visible one with changes offers to save.
  if (isVisible() && AblaufSteuerungEditor.DatenGeaendert &&
      MessageDlg(QString::fromUtf8("AblaufSteuerung wurde geändert, Speichern?"), mtConfirmation, mbYesNo, this) == mrYes)
    Speichern();
  // The close is never refused. On "No" the edits stay in the tree and the changed mark stays set.
  e->accept();
}

void TAblaufSteuerungForm::FormShow() {
  // The executor window is hidden while the editor is shown.
  if (AblaufSteuerungAusfuhrenForm) AblaufSteuerungAusfuhrenForm->hide();
  FormResize();
  // After the layout, the tree is narrowed to 30 px less than the content width, matching the bars
  // above it.
  AblaufSteuerungVST->resize(Flaeche()->width() - 30, AblaufSteuerungVST->height());
  // A freshly shown editor has no task in the panel, and edits not yet copied are dropped.
  AktuelleAufgabe = nullptr;
  PanelTeilLoeschen();
  AblaufSteuerungNameNeuEdit->setText(QStringLiteral("Default Programm"));
  AblaufSteuerungNameNeuOKButton->setEnabled(false);
  // setChecked emits toggled only when the state changes, so BilderAn is also set directly.
  IconImageAn->setChecked(true);
  Modell->BilderAn = true;
  AufgabePanelFuellen();
  AufgabeVerbergen();
  // The tick is hidden at its current x.
  TickZeigen(false, AblaufSteuerungAufgabeOKImage->x());
}

void TAblaufSteuerungForm::FormResize() {
  // Laid out for the content's size (the window's, until its content scrolls).
  const int w = Flaeche()->width(), h = Flaeche()->height();
  LeisteAnordnen(MainMenu1, QRect(0, 0, w, MenuPanelTop));
  AblaufSteuerungMenuPanel->setGeometry(10, MenuPanelTop, w - 30, MenuPanelHoehe);
  // Help and exit keep 65 and 35 px from the bar's right edge at any width.
  SpeedBHaltestellenHilfe->move(AblaufSteuerungMenuPanel->width() - 65, 3);
  AblaufSteuerungExitSpeedB->move(AblaufSteuerungMenuPanel->width() - 35, 3);
  const int baumTop = MenuPanelTop + MenuPanelHoehe + 2;
  AblaufSteuerungVST->setGeometry(10, baumTop, w - 20, qMax(60, h - 345));
  // geometry().bottom() is top + height - 1, so the label starts 4 px under the tree's last pixel
  // row.
  const int infoTop = AblaufSteuerungVST->geometry().bottom() + 4;
  AblaufSteuerungAufgabeInfoInfo->setGeometry(10, infoTop, w - 30, 18);
  const int panelTop = infoTop + 20;
  AblaufSteuerungAufgabePanel->setGeometry(10, panelTop, w - 30, qMax(120, h - panelTop - 6));
  // The task panel's own controls are placed after the panel has its size.
  AufgabePanelAnordnen();
}
