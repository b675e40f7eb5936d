#include "fahrzeuge/FahrzeugForm.h"

#include "plattform/TextDatei.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "core/Komponenten.h"
#include "core/LogBuch.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "fahrzeuge/Zug.h"
#include "fahrzeuge/ZugDatei.h"
#include "plattform/Dialoge.h"
#include "plattform/Hilfe.h"
#include "plattform/Klartext.h"
#include "plattform/Pfade.h"
#include "plattform/Sicher.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>

TFahrzeugForm *FahrzeugForm = nullptr;
TFahrzeugDaten *AktuellerFahrzeugDatensatz = nullptr;
bool FahrzeugDatenGeaendert = false;
qint32 FahrzeugHilfeKontext = 2001;

namespace {
// A tool bar button of the fixed size 25 x 25 (a setting of its own); the caller places it.
QToolButton *Knopf(QWidget *Eltern, const QString &Name, const QString &Hinweis, const QString &Text) {
  auto *b = FormElement<QToolButton>(Eltern, Name, Text, Hinweis);
  b->setFixedSize(25, 25);
  return b;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The tree control

TFahrzeugBaumAnsicht::TFahrzeugBaumAnsicht(QWidget *Eltern) : QTreeView(Eltern) {
  setObjectName("VST");
  setHeaderHidden(true);
  setIconSize(QSize(80, 20));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::SelectedClicked);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  setContextMenuPolicy(Qt::CustomContextMenu);
  QPalette p = palette();
  p.setColor(QPalette::Base, QColor(0xFF, 0xF8, 0xD0)); // $00D0F8FF
  setPalette(p);
}

TFahrzeugBaum *TFahrzeugBaumAnsicht::Baum() const { return qobject_cast<TFahrzeugBaum *>(model()); }

TAblage TFahrzeugBaumAnsicht::AblageFuer(const QRect &Zeile, const QPoint &Punkt) {
  const int rand = qBound(2, int(Zeile.height() / 5.5), 12);
  if (Punkt.y() - Zeile.top() < rand) return TAblage::Davor;
  if (Zeile.bottom() - Punkt.y() < rand) return TAblage::Dahinter;
  return TAblage::Hinein;
}

void TFahrzeugBaumAnsicht::dragEnterEvent(QDragEnterEvent *e) {
  // Dragging over the tree is always accepted.
  QTreeView::dragEnterEvent(e);
  e->acceptProposedAction();
}

void TFahrzeugBaumAnsicht::dragMoveEvent(QDragMoveEvent *e) {
  QTreeView::dragMoveEvent(e);
  e->acceptProposedAction();
}

void TFahrzeugBaumAnsicht::dropEvent(QDropEvent *e) { VSTDragDrop(e); }

void TFahrzeugBaumAnsicht::VSTDragDrop(QDropEvent *e) {
  TFahrzeugBaum *baum = Baum();
  const bool eigen = e->source() == this && baum && e->mimeData() &&
                     e->mimeData()->hasFormat(TFahrzeugBaum::MimeTyp);
  // The move is done here; the view must not remove anything afterwards.
  e->setDropAction(Qt::IgnoreAction);
  e->accept();
  if (!eigen) {
    ShowMessage("Diese Funktionalität ist nicht implementiert!");
    return;
  }
  const QPoint p = e->position().toPoint();
  const QModelIndex ziel = indexAt(p);
  TFahrzeugKnoten *zielKnoten = baum->Knoten(ziel);
  if (!zielKnoten) return;
  QList<TFahrzeugKnoten *> quellen;
  for (const QModelIndex &i : selectionModel()->selectedIndexes())
    if (TFahrzeugKnoten *k = baum->Knoten(i)) quellen << k;
  if (baum->Verschieben(quellen, zielKnoten, AblageFuer(visualRect(ziel), p)))
    expandRecursively(baum->IndexVon(zielKnoten));
}

// ---------------------------------------------------------------------------------------------
// The window

TFahrzeugForm::TFahrzeugForm() : TFenster("FahrzeugForm", QString::fromUtf8("FahrzeugForm")) {
  // Stays on top; the title bar has the maximise box only (the window is left through its close
  // button or menu).
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowStaysOnTopHint);
  resize(1300, 965);

  WerkzeugleisteErstellen();

  // The menu bar: "Quendrix Beenden" leaves as the close button does; the property and list menus
  // get their items with the tools they open.
  MainMenu1 = FormElement<QMenuBar>(this, "MainMenu1");
  QuendrixBeendenMenu = MainMenu1->addAction("Quendrix Beenden");
  EigenschaftenMenu = MainMenu1->addMenu("Eigenschaften");
  ListenMenu = MainMenu1->addMenu("Listen");
  connect(QuendrixBeendenMenu, &QAction::triggered, this, [this] { Sicher([this] { CloseSpeedBtnClick(); }); });
  LeistenSetzen(MainMenu1, nullptr);

  VSTModell = new TFahrzeugBaum(this);
  VSTModell->BilderSetzen(&imagelist20x80);
  VST = new TFahrzeugBaumAnsicht(this);
  VST->setModel(VSTModell);
  connect(VST->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { Sicher([this] { VSTClick(); }); });
  connect(VSTModell, &TFahrzeugBaum::OrdnerUmbenannt, this, [this] { Sicher([this] { SpeedBSaveClick(); }); });
  connect(VSTModell, &TFahrzeugBaum::KnotenEntfernt, this, [this](TFahrzeugKnoten *k) { KnotenEntfernt(k); });

  // the tree, the address panel and the pages are placed by Anordnen
  AdressePanel = FormElement<QFrame>(this, "AdressePanel");
  AdressePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  AdressePanel->hide();
  PageControl1 = FormElement<QTabWidget>(this, "PageControl1");
  PageControl1->hide();
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { PageControl1Change(i); });
  FormZug = new TZug(AdressePanel);
  FormZug->move(480, 35);
  ArtikelSeitenErstellen();
  BildKnoepfeErstellen();
  DekoderSeitenErstellen();
  VerkaufErstellen();
  LokVerbindenErstellen();
  FormZug->raise();

  NeuPanelErstellen();
  NeuDirPanelErstellen();

  PopupMenu1 = new QMenu(this);
  VSTPopupMenuKopieren = PopupMenu1->addAction("Kopieren");
  VSTPopupMenuLoesschen = PopupMenu1->addAction(QString::fromUtf8("Lösschen"));
  alleslosschenMenu = PopupMenu1->addAction("alles losschen");
  alleslosschenMenu->setVisible(false);
  connect(VSTPopupMenuKopieren, &QAction::triggered, this, [this] { Sicher([this] { VSTPopupMenuKopierenClick(); }); });
  connect(VSTPopupMenuLoesschen, &QAction::triggered, this, [this] { Sicher([this] { VSTPopupMenuLoesschenClick(); }); });
  connect(alleslosschenMenu, &QAction::triggered, this, [this] { Sicher([this] { alleslosschenMenuClick(); }); });
  connect(VST, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &p) { PopupMenu1->popup(VST->viewport()->mapToGlobal(p)); });

  for (QToolButton *b : {NewSpeedBtn, DeleteSpeedBtn, NeuDirSpeedBtn, DeleteDirSpeedB}) b->setEnabled(false);
  PlatzhalterZeichnen();
  imagelist20x80 << ImageKeinlok.scaled(80, 20);
  FahrzeugHilfeKontext = 2001;
  // Key preview: the window sees the keys of all its controls first (Ctrl+F); entering a tab
  // page sets its help topic.
  qApp->installEventFilter(this);
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *Neu) {
    for (QWidget *w = Neu; w && w != this; w = w->parentWidget()) {
      if (w == TabSheetLokInfo) FahrzeugHilfeKontext = 2040;
      else if (w == TabSheetDekoder) FahrzeugHilfeKontext = 2060;
      else if (w == TabSheetFunktionen) FahrzeugHilfeKontext = 2080;
      else continue;
      return;
    }
  });
  Anordnen();
}

void TFahrzeugForm::WerkzeugleisteErstellen() {
  // placed by Anordnen
  PanelSpeedButton = FormElement<QFrame>(this, "PanelSpeedButton");
  PanelSpeedButton->setFrameStyle(QFrame::Panel | QFrame::Raised);
  PanelSpeedButton->setAutoFillBackground(true);
  SpeedBSave = Knopf(PanelSpeedButton, "SpeedBSave", "Lokdatenbank Speichern", "S");
  NewSpeedBtn = Knopf(PanelSpeedButton, "NewSpeedBtn", QString::fromUtf8("Neue Lok oder Wagen hinzufügen"), "+");
  DeleteSpeedBtn = Knopf(PanelSpeedButton, "DeleteSpeedBtn", QString::fromUtf8("Fahrzeug Lösschen"), "-");
  NeuDirSpeedBtn = Knopf(PanelSpeedButton, "NeuDirSpeedBtn", "Neues Verzeichnis anlegen", "V+");
  DeleteDirSpeedB = Knopf(PanelSpeedButton, "DeleteDirSpeedB", QString::fromUtf8("Verzeichnis Lösschen"), "V-");
  int x = 5;
  for (QToolButton *b : {SpeedBSave, NewSpeedBtn, DeleteSpeedBtn, NeuDirSpeedBtn, DeleteDirSpeedB}) {
    b->move(x, 5);
    x += 30;
  }
  connect(SpeedBSave, &QToolButton::clicked, this, [this] { Sicher([this] { SpeedBSaveKnopfClick(); }); });
  connect(NewSpeedBtn, &QToolButton::clicked, this, [this] { Sicher([this] { NewSpeedBtnClick(); }); });
  connect(DeleteSpeedBtn, &QToolButton::clicked, this, [this] { Sicher([this] { DeleteSpeedBtnClick(); }); });
  connect(NeuDirSpeedBtn, &QToolButton::clicked, this, [this] { Sicher([this] { NeuDirSpeedBtnClick(); }); });
  connect(DeleteDirSpeedB, &QToolButton::clicked, this, [this] { Sicher([this] { DeleteDirSpeedBClick(); }); });
  DebugSpeedButton = Knopf(PanelSpeedButton, "DebugSpeedButton", QString(), "D");
  DebugSpeedButton->move(x + 20, 5);
  SpeedBHilfe = Knopf(PanelSpeedButton, "SpeedBHilfe", "Help overview", "?");
  CloseSpeedBtn = Knopf(PanelSpeedButton, "CloseSpeedBtn", QString(), "X");
  connect(DebugSpeedButton, &QToolButton::clicked, this, [this] { Sicher([this] { DebugSpeedButtonClick(); }); });
  connect(SpeedBHilfe, &QToolButton::clicked, this, [this] { Sicher([this] { SpeedBHelpClick(); }); });
  connect(CloseSpeedBtn, &QToolButton::clicked, this, [this] { Sicher([this] { CloseSpeedBtnClick(); }); });
}

void TFahrzeugForm::NeuPanelErstellen() {
  PanelLokOderWagen = FormElement<QFrame>(this, "PanelLokOderWagen", QRect(450, 70, 260, 130));
  PanelLokOderWagen->setFrameStyle(QFrame::Panel | QFrame::Raised);
  PanelLokOderWagen->setAutoFillBackground(true);
  NeueLokRadioButton =
      FormElement<QRadioButton>(PanelLokOderWagen, {}, QRect(15, 10, 230, 22), QString::fromUtf8("Neue Lok einfügen"));
  NeuerWagenRadioButton = FormElement<QRadioButton>(PanelLokOderWagen, {}, QRect(15, 38, 230, 22),
                                                    QString::fromUtf8("Neuer Wagen einfügen"));
  ErstellenBtn = FormElement<QPushButton>(PanelLokOderWagen, {}, QRect(15, 85, 100, 28), "Erstellen");
  AbbrechenBtn = FormElement<QPushButton>(PanelLokOderWagen, {}, QRect(140, 85, 100, 28), "Abbrechen");
  PanelLokOderWagen->hide();
  connect(ErstellenBtn, &QPushButton::clicked, this, [this] { Sicher([this] { ErstellenBtnClick(); }); });
  connect(AbbrechenBtn, &QPushButton::clicked, this, [this] { AbbrechenBtnClick(); });
}

void TFahrzeugForm::NeuDirPanelErstellen() {
  NeuDirPanel = FormElement<QFrame>(this, "NeuDirPanel", QRect(450, 70, 260, 110));
  NeuDirPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  NeuDirPanel->setAutoFillBackground(true);
  FormElement<QLabel>(NeuDirPanel, {}, QRect(15, 8, 230, 20), "Name des neuen Verzeichnisses");
  NeuDirNameEdit = FormElement<QLineEdit>(NeuDirPanel, "NeuDirNameEdit", QRect(15, 32, 230, 24));
  NeuDirErstellenBtn = FormElement<QPushButton>(NeuDirPanel, {}, QRect(15, 68, 100, 28), "Erstellen");
  NeuDirAbbrechenBtn = FormElement<QPushButton>(NeuDirPanel, {}, QRect(140, 68, 100, 28), "Abbrechen");
  NeuDirPanel->hide();
  connect(NeuDirErstellenBtn, &QPushButton::clicked, this, [this] { Sicher([this] { NeuDirErstellenBtnClick(); }); });
  connect(NeuDirAbbrechenBtn, &QPushButton::clicked, this, [this] { NeuDirAbbrechenBtnClick(); });
}

TFahrzeugForm::~TFahrzeugForm() {
  qApp->removeEventFilter(this);
  AktuellerFahrzeugDatensatz = nullptr;
}

bool TFahrzeugForm::eventFilter(QObject *Ziel, QEvent *e) {
  if (e->type() == QEvent::KeyPress) {
    auto *w = qobject_cast<QWidget *>(Ziel);
    auto *k = static_cast<QKeyEvent *>(e);
    if (w && w->window() == this && k->key() == Qt::Key_F && (k->modifiers() & Qt::ControlModifier)) {
      // Taken here, so it does not travel on to the parents.
      if (!k->isAutoRepeat()) FormKeyDown(k->key(), k->modifiers());
      return true;
    }
    // Keys do not choose an address or a kind (only the mouse, after the question); Tab moves on.
    if ((Ziel == AdresseListBox || Ziel == LokWagenListBox) && k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab)
      return true;
  } else if (e->type() == QEvent::MouseButtonPress && Ziel == FahrzeugInfoDateiEdit) {
    FahrzeugInfoDateiEditMouseDown(static_cast<QMouseEvent *>(e)->button());
  } else {
    DekoderEreignis(Ziel, e);
  }
  return TFenster::eventFilter(Ziel, e);
}

void TFahrzeugForm::FormKeyDown(int Taste, Qt::KeyboardModifiers Umschalter) {
  if (Taste != Qt::Key_F || !(Umschalter & Qt::ControlModifier)) return;
  const bool sichtbar = !PageControl1->isTabVisible(3);
  PageControl1->setTabVisible(3, sichtbar);
  PanelHomePage->setVisible(sichtbar);
  HomepageBilderAnordnen();
}

void TFahrzeugForm::SeiteZeigen(int Seite) {
  // The window's own choice of a tab is no change by the user: the help topic stays.
  FSeiteSetzen = true;
  PageControl1->setCurrentIndex(Seite);
  FSeiteSetzen = false;
}

void TFahrzeugForm::PageControl1Change(int Seite) {
  if (FSeiteSetzen) return;
  // "Fur Homepage" and "Verkaufen" keep the topic.
  if (Seite == 0) FahrzeugHilfeKontext = 2040;
  else if (Seite == 1) FahrzeugHilfeKontext = 2060;
  else if (Seite == 2) FahrzeugHilfeKontext = 2080;
}

void TFahrzeugForm::SpeedBHelpClick() {
  if (HtmlHelpGeladen) HtmlHilfeKontext(FahrzeugHilfeKontext);
}

void TFahrzeugForm::DebugSpeedButtonClick() {
  FahrzeugDienst().DebugFensterZeigen();
  QPalette p = FormZug->palette();
  p.setColor(QPalette::Window, QColor(0xC0, 0xDC, 0xC0));
  FormZug->setPalette(p);
  FormZug->setAutoFillBackground(true);
}

void TFahrzeugForm::resizeEvent(QResizeEvent *e) {
  TFenster::resizeEvent(e);
  FormResize();
}

int TFahrzeugForm::Oben() const { return MainMenu1->sizeHint().height(); }

void TFahrzeugForm::FormResize() {
  Anordnen();
  HomepageBilderAnordnen();
  const QSize f = Flaeche()->size(); // the window's, until its content scrolls
  PanelSpeedButton->setGeometry(5, Oben() + 5, std::max(200, f.width() - 40), 40);
  CloseSpeedBtn->move(PanelSpeedButton->width() - 25, 5);
  VST->setGeometry(5, Oben() + 60, VST->width(), std::max(100, f.height() - Oben() - 160));
}

void TFahrzeugForm::showEvent(QShowEvent *e) {
  TFenster::showEvent(e);
  if (e->spontaneous()) return; // restored from the task bar: not a new show
  // Centred on the main window (when there is one: the vehicle-database-only mode has none), at
  // the window's own size: a window made smaller to fit the screen at an earlier show comes back
  // where it was.
  if (const QWidget *h = Hauptfenster() ? Hauptfenster()->window() : nullptr; h && h != this && h->isVisible()) {
    const QRect Eigen(frameGeometry().topLeft(), EigenerPlatz().size() + frameGeometry().size() - size());
    move(pos() + h->frameGeometry().center() - Eigen.center());
  }
  Sicher([this] { FormShow(); });
}

void TFahrzeugForm::closeEvent(QCloseEvent *e) {
  // A close from the window system (its close box, Alt+F4) takes the close button's path, which
  // hides the window itself when the user says so. Closing the window without that path would
  // leave the start window hidden and the main window locked.
  e->ignore();
  Sicher([this] { CloseSpeedBtnClick(); });
}

void TFahrzeugForm::FormShow() {
  // 1. The vehicle-database-only mode opens its database (first: the layout and the decoder name
  // list of the article pages, which come with them, follow from what was loaded).
  if (StartMitParameter) StartDatenbankOeffnen();
  // 2. Both modes: the tool bar in the panel colour, no article shown, the article buttons off.
  QPalette p = PanelSpeedButton->palette();
  p.setColor(QPalette::Window, PanelFarbeAlsQColor());
  PanelSpeedButton->setPalette(p);
  PanelSpeedButton->setGeometry(5, Oben() + 5, std::max(200, Flaeche()->width() - 40), 40);
  SpeedBHilfe->move(PanelSpeedButton->width() - 50, 5);
  CloseSpeedBtn->move(PanelSpeedButton->width() - 25, 5);
  // Nothing is selected at a show, so the first click on any node shows it.
  if (VST->selectionModel()->currentIndex().isValid()) {
    FAuswahlZurueck = true;
    VST->selectionModel()->clear();
    FAuswahlZurueck = false;
  }
  AktuellerFahrzeugDatensatz = nullptr;
  AdressePanel->hide();
  PageControl1->hide();
  SeiteZeigen(0);
  VST->setGeometry(5, Oben() + 60, VST->width(), std::max(100, height() - Oben() - 120));
  VST->viewport()->update();
  for (QToolButton *b : {NewSpeedBtn, DeleteSpeedBtn, NeuDirSpeedBtn, DeleteDirSpeedB}) b->setEnabled(false);
  // 3. The decoder name list; with a filled tree: the homepage tab's pictures, the window's help
  // topic and the first tab.
  DekoderListeErstellen();
  if (!VSTModell->Leer()) {
    HomepageBilderAnordnen();
    FahrzeugHilfeKontext = 2020;
    SeiteZeigen(0);
  }
}

QString TFahrzeugForm::StartDatenbankPfad() {
  // The name comes from the command line: it must stay one plain file name in Data.
  if (!IstEinfacherPfadteil(StartDatenbankDatei)) return {};
  return PfadAufloesen(ProgrammPfad() + "Data/" + StartDatenbankDatei);
}

void TFahrzeugForm::StartDatenbankOeffnen() {
  const QString p = StartDatenbankPfad();
  if (p.isEmpty()) {
    // Nothing is opened, and nothing can be saved (no file to save to).
    LogBuchEintrag("Fahrzeugdatenbank: \"" + StartDatenbankDatei + "\" ist kein Dateiname in Data", 1);
  } else if (QFileInfo::exists(p)) {
    // a. The database is there. A file that cannot be read is reported and is not saved over.
    DatenbankLaden(p);
    FStartDatenbankGeoeffnet = true;
    setWindowTitle("Artikeldatenbank " + StartDatenbankDatei);
  } else {
    const QString vorlage = PfadAufloesen(ProgrammPfad() + "Data/Default.lda");
    if (QFileInfo::exists(vorlage)) {
      // b. Made from the template. A template that cannot be read is reported; then nothing is
      // made from it.
      const bool geladen = DatenbankLaden(vorlage);
      FStartDatenbankGeoeffnet = true;
      setWindowTitle("Artikeldatenbank " + p);
      if (geladen && DatenbankSpeichern(true))
        MessageDlg("Artikeldatenbank " + p + "\n\r" + "nicht gefunden !!" + "\n\r" +
                       QString::fromUtf8("Artikeldatenbank würde aus Default.lda erstellt"),
                   mtConfirmation, mbOK, this);
    } else {
      // c. Neither: the tree stays empty; the first save makes the database.
      FStartDatenbankGeoeffnet = true;
    }
  }
  // d. In every case: the thumbnails, and the database counts as loaded.
  ImageListErstellen();
  FahrzeugDatenbankGeladen = true;
}

void TFahrzeugForm::Anordnen() {
  // The positions are those of the client area below the menu bar.
  const int o = Oben();
  const int breite = Flaeche()->width(), hoehe = Flaeche()->height();
  LeisteAnordnen(MainMenu1, QRect(0, 0, breite, o));
  PanelSpeedButton->setGeometry(5, o + 5, std::max(200, breite - 40), 40);
  SpeedBHilfe->move(PanelSpeedButton->width() - 50, 5);
  CloseSpeedBtn->move(PanelSpeedButton->width() - 25, 5);
  VST->setGeometry(5, o + 60, 420, std::max(100, hoehe - o - 120));
  AdressePanel->setGeometry(435, o + 60, std::max(100, breite - 445), 240);
  PageControl1->setGeometry(435, o + 305, std::max(100, breite - 445), std::max(100, hoehe - o - 365));
  PanelLokOderWagen->move(450, o + 70);
  NeuDirPanel->move(450, o + 70);
}

QPixmap TFahrzeugForm::Platzhalter(const QString &Art, bool NurLokOderWagen) const {
  if (Art == "Lok") return ImageKeinlok;
  if (NurLokOderWagen || Art == "Wagen") return ImagekeinWagen;
  if (Art == "Elektronik") return ImageKeinElektronik;
  if (Art == "Digital") return ImageKeinDigital;
  if (Art == QString::fromUtf8("Zubehör")) return ImageKeinZubehor;
  if (Art == "Gleismaterial") return ImageKeinGleismaterial;
  if (Art == "Signale") return ImageKeinSignal;
  // A kind outside the table (a damaged or foreign file) is shown as a wagon, never with the
  // picture of the article before.
  return ImagekeinWagen;
}

void TFahrzeugForm::PlatzhalterZeichnen() {
  auto bild = [](const QString &Text, QColor Farbe) {
    QPixmap p(160, 40);
    p.fill(Farbe);
    QPainter m(&p);
    m.setPen(Qt::darkGray);
    m.drawRect(0, 0, 159, 39);
    m.setPen(Qt::black);
    m.drawText(QRect(0, 0, 160, 40), Qt::AlignCenter, Text);
    return p;
  };
  ImageKeinlok = bild("Kein Lokbild", QColor(0xE0, 0xE8, 0xF0));
  ImagekeinWagen = bild("Kein Wagenbild", QColor(0xE8, 0xF0, 0xE0));
  ImageKeinElektronik = bild("Keine Elektronik", QColor(0xF0, 0xE8, 0xE0));
  ImageKeinDigital = bild("Kein Digital", QColor(0xF0, 0xE0, 0xE8));
  ImageKeinZubehor = bild(QString::fromUtf8("Kein Zubehör"), QColor(0xE8, 0xE0, 0xF0));
  ImageKeinGleismaterial = bild("Kein Gleismaterial", QColor(0xE0, 0xF0, 0xE8));
  ImageKeinSignal = bild("Kein Signal", QColor(0xF0, 0xF0, 0xE0));
}

TFahrzeugKnoten *TFahrzeugForm::FokusKnoten() const {
  return VSTModell->Knoten(VST->selectionModel()->currentIndex());
}

void TFahrzeugForm::FokusSetzen(TFahrzeugKnoten *Knoten) {
  const QModelIndex i = VSTModell->IndexVon(Knoten);
  VST->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
  VST->scrollTo(i);
}

void TFahrzeugForm::KnotenEntfernt(TFahrzeugKnoten *Knoten) {
  // The shown record must not outlive its node.
  if (!AktuellerFahrzeugDatensatz) return;
  bool betroffen = !Knoten;
  if (Knoten) {
    std::function<void(const TFahrzeugKnoten &)> suche = [&](const TFahrzeugKnoten &k) {
      if (&k.Daten == AktuellerFahrzeugDatensatz) betroffen = true;
      for (const auto &c : k.Kinder) suche(*c);
    };
    suche(*Knoten);
  }
  if (betroffen) {
    AktuellerFahrzeugDatensatz = nullptr;
    AdressePanel->hide();
    PageControl1->hide();
  }
}


// ---------------------------------------------------------------------------------------------
// Loading and saving

bool TFahrzeugForm::DatenbankLaden(const QString &Datei) {
  QString fehler;
  const TDateiPfad pfad(Datei);
  const bool vorhanden = QFileInfo::exists(pfad.Aufgeloest());
  if (VSTModell->Laden(pfad, &fehler)) return true;
  if (vorhanden) {
    LogBuchEintrag("Fahrzeugdatenbank " + Datei + " kann nicht geladen werden: " + fehler, 1);
    MessageDlg("Fahrzeugdatenbank " + Datei + " kann nicht geladen werden. ! \r" + fehler +
                   QString::fromUtf8("\r Die Datei wird in diesem Lauf nicht überschrieben."),
               mtError, mbOK, this);
  }
  return false;
}

QStringList TFahrzeugForm::SpeicherZiele() const {
  if (StartMitParameter) {
    // Until the show has opened the database the tree is not that file's content.
    if (!FStartDatenbankGeoeffnet) return {};
    const QString p = StartDatenbankPfad();
    if (p.isEmpty()) return {};
    return {p};
  }
  QStringList z;
  if (!FahrzeugDatenbankDatei.isEmpty()) z << FahrzeugDatenbankDatei;
  if (!z.isEmpty() && IstEinfacherPfadteil(ProjektName)) {
    const QString eigen = ProgrammPfad() + "Projekte/" + ProjektName + "/Fahrzeuge20.lda";
    if (TFahrzeugBaum::DateiSchluessel(eigen) != TFahrzeugBaum::DateiSchluessel(z[0])) z << eigen;
  }
  return z;
}

void TFahrzeugForm::SpeedBSaveClick() { DatenbankSpeichern(true); }

void TFahrzeugForm::SpeedBSaveKnopfClick() {
  // The edit on screen is saved too; a bad number stops the save.
  if (AktuellerFahrzeugDatensatz && !FahrzeugUbernehmen(AktuellerFahrzeugDatensatz)) return;
  SpeedBSaveClick();
}

bool TFahrzeugForm::DatenbankSpeichern(bool Melden) {
  const QStringList ziele = SpeicherZiele();
  if (ziele.isEmpty()) {
    LogBuchEintrag("Fahrzeugdatenbank: keine Datei zum Speichern", 1);
    return false;
  }
  QByteArray bytes; // the tree's bytes, made once for both files
  for (const QString &d : ziele) {
    QString fehler;
    const bool gesperrt = VSTModell->SpeichernGesperrt(d);
    if (!VSTModell->Speichern(d, bytes, &fehler)) {
      // The second file is written only after the first.
      if (!SchreibVerweigerungGemeldet(TDateiPfad(d).Aufgeloest()))
        LogBuchEintrag("Fahrzeugdatenbank " + d + " wird nicht gespeichert: " + fehler, 1);
      // A save that follows a failed load (the thumbnails after loading) is only logged; the
      // user was told when the load failed.
      if (Melden || !gesperrt)
        MessageDlg("Fahrzeugdatenbank " + d + " kann nicht gespeichert werden. ! \r" + fehler,
                   mtError, mbOK, this);
      return false;
    }
  }
  FahrzeugDatenGeaendert = false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Tree events and tool buttons

void TFahrzeugForm::VSTClick() {
  if (FAuswahlZurueck) return;
  TFahrzeugKnoten *k = FokusKnoten();
  if (AktuellerFahrzeugDatensatz && FahrzeugDatenGeaendert &&
      MessageDlg(QString::fromUtf8("Daten wurden geändert. Speichern ?"), mtConfirmation, mbYesNo, this) == mrYes) {
    if (!FahrzeugUbernehmen(AktuellerFahrzeugDatensatz)) {
      // A bad number (the box told the user) or the restart: the switch does not happen, the
      // shown article and its edits stay.
      for (TFahrzeugKnoten *alt : VSTModell->AlleKnoten())
        if (&alt->Daten == AktuellerFahrzeugDatensatz) {
          FAuswahlZurueck = true;
          FokusSetzen(alt);
          FAuswahlZurueck = false;
        }
      return;
    }
    SpeedBSaveClick();
  }
  NeuDirSpeedBtn->setEnabled(false);
  DeleteDirSpeedB->setEnabled(false);
  if (!k) {
    NewSpeedBtn->setEnabled(false);
    DeleteSpeedBtn->setEnabled(false);
    AdressePanel->hide();
    PageControl1->hide();
    AktuellerFahrzeugDatensatz = nullptr;
    return;
  }
  const int ebene = k->Ebene();
  if (ebene <= 1) {
    if (FormZug) FormZug->hide();
    NewSpeedBtn->setEnabled(ebene == 1);
    DeleteSpeedBtn->setEnabled(false);
    NeuDirSpeedBtn->setEnabled(true);
    DeleteDirSpeedB->setEnabled(k->Kinder.empty());
    AdressePanel->hide();
    PageControl1->hide();
    AktuellerFahrzeugDatensatz = nullptr;
    if (ebene == 0) return;
  } else {
    ArtikelAnzeigen(k);
  }
  FahrzeugDatenGeaendert = false;
  VerkaufBilderVerstecken();
}

void TFahrzeugForm::ArtikelAnzeigen(TFahrzeugKnoten *k) {
  NewSpeedBtn->setEnabled(false);
  NeuDirSpeedBtn->setEnabled(false);
  DeleteDirSpeedB->setEnabled(false);
  DeleteSpeedBtn->setEnabled(true);
  AdressePanel->show();
  PageControl1->show();
  AktuellerFahrzeugDatensatz = &k->Daten;
  FAktiveSeite = PageControl1->currentIndex();
  const bool lok = k->Daten.Art == "Lok";
  LabelMaxSpeed->setVisible(lok);
  MaxSpeedListBox->setVisible(lok);
  FahrzeugAnzeigen(AktuellerFahrzeugDatensatz);
  if (FAktiveSeite >= 0 && FAktiveSeite < PageControl1->count()) SeiteZeigen(FAktiveSeite);
}

void TFahrzeugForm::NewSpeedBtnClick() {
  if (AktuellerFahrzeugDatensatz && FahrzeugDatenGeaendert &&
      MessageDlg("LokDaten wurden geaenderet. Speichern ?", mtConfirmation, mbYesNo, this) == mrYes) {
    if (!FahrzeugUbernehmen(AktuellerFahrzeugDatensatz)) return;
    SpeedBSaveClick();
  }
  PanelLokOderWagen->show();
  PanelLokOderWagen->raise();
}

void TFahrzeugForm::AbbrechenBtnClick() { PanelLokOderWagen->hide(); }

void TFahrzeugForm::ErstellenBtnClick() {
  const bool lok = NeueLokRadioButton->isChecked();
  if (!lok && !NeuerWagenRadioButton->isChecked()) {
    MessageDlg("Bitte Lok oder Wagen auswählen !!!", mtInformation, mbOK, this);
    return;
  }
  TFahrzeugKnoten *ordner = FokusKnoten();
  if (ordner && ordner->Ebene() == 1) {
    TFahrzeugKnoten *k = VSTModell->NeuerKnoten(ordner);
    k->Daten.Name = "Neu";
    k->Daten.LokName = "Neu";
    LetzterBildIndex += 1;
    k->Daten.BildIndex = LetzterBildIndex;
    k->Daten.Art = lok ? "Lok" : "Wagen";
    imagelist20x80 << (lok ? ImageKeinlok : ImagekeinWagen).copy(0, 0, 160, 40).scaled(80, 20);
    HoechsteFahrzeugID += 1;
    k->Daten.FahrzeugID = HoechsteFahrzeugID;
    VST->expand(VSTModell->IndexVon(ordner));
    // Selecting the new node shows it (VSTClick); no record is shown before, so nothing is asked.
    AktuellerFahrzeugDatensatz = nullptr;
    FahrzeugDatenGeaendert = false;
    FokusSetzen(k);
    SpeedBSaveClick();
    ArtikelAnzeigen(k);
  }
  PanelLokOderWagen->hide();
}

void TFahrzeugForm::DeleteSpeedBtnClick() {
  TFahrzeugKnoten *k = FokusKnoten();
  if (!k) return;
  if (!k->Kinder.empty()) {
    MessageDlg(QString::fromUtf8("Dieser Eintrag kann nicht gelösscht werden. ! \r es sind noch Untereinträge da.  "),
               mtInformation, mbOK, this);
    return;
  }
  const TFahrzeugDaten &d = k->Daten;
  // A restart is needed exactly when the loco has a panel (the rule of ZugeErstellen).
  const bool neustart = ErgibtZug(d, CentraleTyp);
  int antwort;
  if (d.Art != "Lok")
    antwort = MessageDlg(d.LokName + " loesschen ? ", mtConfirmation, mbYesNo, this);
  else if (neustart)
    antwort = MessageDlg("Lok : " + d.LokName + " loesschen ? " + "\n\r" +
                             QString::fromUtf8("Kalvatron wird nach dem lösschen neu gestartet"),
                         mtConfirmation, mbYesNo, this);
  else
    antwort = MessageDlg("Lok : " + d.LokName + " loesschen ? ", mtConfirmation, mbYesNo, this);
  if (antwort != mrYes) return;
  AdressePanel->hide();
  PageControl1->hide();
  LokDatenbankLokImage->Leeren();
  NewSpeedBtn->setEnabled(true);
  DeleteSpeedBtn->setEnabled(false);
  NeuDirSpeedBtn->setEnabled(false);
  DeleteDirSpeedB->setEnabled(false);
  VSTModell->KnotenLoeschen(k);
  FahrzeugDatenGeaendert = true;
  AktuellerFahrzeugDatensatz = nullptr;
  ImageListErstellen();
  if (StartMitParameter) SpeedBSaveClick(); // the normal mode saved in ImageListErstellen
  if (neustart && !StartMitParameter) FahrzeugDienst().ProgrammNeuStarten();
}

void TFahrzeugForm::NeuDirSpeedBtnClick() {
  NeuDirPanel->show();
  NeuDirPanel->raise();
}

void TFahrzeugForm::NeuDirAbbrechenBtnClick() { NeuDirPanel->hide(); }

void TFahrzeugForm::NeuDirErstellenBtnClick() {
  const QString name = NeuDirNameEdit->text();
  if (name.isEmpty()) {
    MessageDlg(QString::fromUtf8("Bitte einen Namen für das Neue Verzeichnis angeben !!!"), mtInformation, mbOK, this);
    return;
  }
  TFahrzeugKnoten *eltern = FokusKnoten();
  // Folders live on levels 0 and 1: beside a level-1 folder the new one is its sibling; below
  // an article no folder is made.
  if (eltern && eltern->Ebene() == 1) eltern = eltern->Eltern;
  if (eltern && eltern->Ebene() >= 2) return;
  TFahrzeugKnoten *k = VSTModell->NeuerKnoten(eltern);
  k->Daten.Art = "NodeLevel1";
  k->Daten.Name = name;
  k->Daten.LokName = name;
  if (eltern) VST->expand(VSTModell->IndexVon(eltern));
  NeuDirPanel->hide();
}

void TFahrzeugForm::DeleteDirSpeedBClick() {
  TFahrzeugKnoten *k = FokusKnoten();
  if (!k || k->Ebene() > 1) return;
  if (!k->Kinder.empty()) {
    MessageDlg("Verzeichnis nicht leer !!!", mtInformation, mbOK, this);
    return;
  }
  if (MessageDlg("Verzeichnis " + k->Daten.LokName + QString::fromUtf8(" lösschen ?"), mtConfirmation, mbYesNo, this) ==
      mrYes)
    VSTModell->KnotenLoeschen(k);
}

void TFahrzeugForm::alleslosschenMenuClick() {
  VSTModell->AlleArtikelLoeschen();
  AktuellerFahrzeugDatensatz = nullptr;
  AdressePanel->hide();
  PageControl1->hide();
  ImageListErstellen();
}

void TFahrzeugForm::VSTPopupMenuKopierenClick() {
  TFahrzeugKnoten *q = FokusKnoten();
  if (q && q->Ebene() >= 2) {
    TFahrzeugKnoten *k = VSTModell->NeuerKnoten(q->Eltern);
    VST->expand(VSTModell->IndexVon(q->Eltern));
    LetzterBildIndex += 1;
    HoechsteFahrzeugID += 1;
    k->Daten.BildIndex = LetzterBildIndex;
    k->Daten.FahrzeugID = HoechsteFahrzeugID;
    const TFahrzeugDaten &a = q->Daten;
    TFahrzeugDaten &n = k->Daten;
    n.Art = a.Art;
    n.Bild = a.Bild;
    n.Lokdatenformat = a.Lokdatenformat;
    n.LokName = a.LokName;
    n.BildGross = a.BildGross;
    n.MaxSpeed = a.MaxSpeed;
    n.ImSchrank = a.ImSchrank;
    n.Verkauft = a.Verkauft;
    n.Preis = a.Preis;
    n.ZugArt = a.ZugArt;
    n.Epoche = a.Epoche;
    n.OVP = a.OVP;
    n.HtmlDatei = a.HtmlDatei;
    n.DatenbankLink1 = a.DatenbankLink1;
    n.DatenbankLink2 = a.DatenbankLink2;
    n.DatenbankLink3 = a.DatenbankLink3;
    n.HtmlPrioritat = a.HtmlPrioritat;
    n.HtmlHersteller = a.HtmlHersteller;
    n.HtmlBildBreite = a.HtmlBildBreite;
    n.HtmlBildHoehe = a.HtmlBildHoehe;
    n.HtmlInfo = a.HtmlInfo;
    n.LokInfo = a.LokInfo;
    FokusSetzen(k);
    SpeedBSaveClick();
  }
  ImageListErstellen();
}

// The popup's delete is the tool bar's (which refuses a node with children itself).
void TFahrzeugForm::VSTPopupMenuLoesschenClick() { DeleteSpeedBtnClick(); }

// ---------------------------------------------------------------------------------------------
// Leaving the window

void TFahrzeugForm::CloseSpeedBtnClick() {
  // A second close while the question is open is the same close.
  if (FSchliessenLaeuft) return;
  FSchliessenLaeuft = true;
  struct TZuruecksetzen {
    bool &Flag;
    ~TZuruecksetzen() { Flag = false; }
  } zuruecksetzen{FSchliessenLaeuft};

  // The shown article is taken over on request, changed or not, and what was changed is saved;
  // false when the close must not go on (a bad number, or the restart after a change of kind).
  auto sichern = [this] {
    // Our tree framing stores no node captions: nothing to switch off before the save.
    if (AktuellerFahrzeugDatensatz &&
        MessageDlg("LokDaten wurden geaenderet. Speichern ?", mtConfirmation, mbYesNo, this) == mrYes) {
      if (!FahrzeugUbernehmen(AktuellerFahrzeugDatensatz)) return false;
      FahrzeugDatenGeaendert = true;
    }
    if (FahrzeugDatenGeaendert) SpeedBSaveClick();
    return true;
  };
  if (StartMitParameter) {
    // 1. The window is the program: after the same questions as below (so no edit is lost
    // without a word) it ends.
    if (MessageDlg("Quendrix beenden ?", mtConfirmation, mbYesNo, this) == mrYes && sichern()) {
      hide();
      FahrzeugDienst().DirektSchliessen();
    }
  } else if (MessageDlg(QStringLiteral("Quendrix beenden ? \rZurück nach Kalvatron "), mtConfirmation, mbYesNo,
                        this) == mrYes) {
    // 2a.-c. The article and the save; d., e. the window goes; the clock, the start window (when
    // the database was opened from it) and the main window come back.
    if (sichern()) {
      hide();
      FahrzeugDienst().FahrzeugDatenbankVerlassen();
    }
  }
  // 3. Whatever the answers: the link panel's view lets go of the station's loco list.
  FahrzeugDienst().FahrzeugPanelRahmenEntfernen();
  LokVerbindenLoesen();
}
