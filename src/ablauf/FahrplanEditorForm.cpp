/*
 * Builds and runs the timetable editor window: a tree whose top-level nodes are timetables and
 * whose children are entries, plus a set of boxes that edit one entry at a time. Clicking an entry
 * copies its record into the working copy FahrplanPanelDaten, and AktuellerEintrag remembers that
 * node. Each choice handler (kind, train, stop, route, program, sound, time) changes only the
 * working copy and then calls PanelAnzeigen, which re-checks it and shows or hides the take-over
 * button. UbernemenButtonClick writes the working copy back into AktuellerEintrag, stores the
 * check result and re-sorts the entries by departure. The FAnzeigeLaeuft flag is raised around
 * every programmatic tree change so that FahrplanVSTNewText handles only edits made by the user.
 */
#include "ablauf/FahrplanEditorForm.h"

#include "ablauf/AblaufAusfuehrung.h"
#include "ablauf/AblaufPruefung.h"
#include "ablauf/AblaufSlot.h"
#include "ablauf/AblaufSteuerungDaten.h"
#include "ablauf/Lautsprecher.h"
#include "ablauf/FahrplanPruefung.h"
#include "ablauf/UhrElement.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "core/Komponenten.h"
#include "core/Sound.h"
#include "fahrzeuge/Zug.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "plattform/Dialoge.h"
#include "plattform/Hilfe.h"
#include "plattform/Klartext.h"
#include "plattform/Pfade.h"
#include "plattform/Sicher.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

// The one editor instance; it starts null and is set by whoever creates the form.
TFahrplanEditorForm *FahrplanEditorForm = nullptr;
// A QPointer becomes null if the dial widget is destroyed, which is why FormShow and ZeitAnzeigen
// test it before every use.
QPointer<TUhrElement> FahrplanUhr;

namespace {

// Green marks a valid entry or working copy, red an invalid one, and blue an entry whose Aktiv()
// is false (see KnotenZeichnen and PanelAnzeigen).
const QColor FarbeGruen(0, 128, 0);
const QColor FarbeRot(255, 0, 0);
const QColor FarbeBlau(0, 0, 255);

// Columns of FahrplanVST.
enum { SpalteFahrplan = 0, SpalteAbfahrt = 1, SpalteZug = 2, SpalteAufgabe = 3, SpalteInfo = 4 };

// The window's image list: 0 timetable, 1 route entry, 2 program entry, 3 sound entry,
// 4 tool-bar "new", 5 the departure column of a timetable; the tool bar's glyphs follow.
QIcon FahrplanBild(int Nr) {
  // The pixmap starts fully transparent, so any number without a case below yields a blank 18x18
  // icon rather than a null one.
  QPixmap p(18, 18);
  p.fill(Qt::transparent);
  QPainter m(&p);
  m.setRenderHint(QPainter::Antialiasing);
  m.setPen(QPen(Qt::black, 1));
  switch (Nr) {
  case 0: // a timetable: a sheet with lines
    m.setBrush(QColor(0xF4, 0xF0, 0xD0));
    m.drawRect(3, 1, 12, 16);
    for (int y = 5; y <= 13; y += 4) m.drawLine(5, y, 13, y);
    break;
  case 1: // a route: a track with an arrow
    m.setPen(QPen(QColor(0x20, 0x60, 0x20), 2));
    m.drawLine(2, 12, 16, 12);
    m.drawLine(11, 7, 16, 12);
    m.drawLine(11, 17, 16, 12);
    break;
  case 2: // a sequence program: a list of steps
    m.setBrush(QColor(0xF0, 0xA0, 0x30));
    for (int y = 2; y <= 12; y += 5) m.drawRect(3, y, 12, 3);
    break;
  case 3: // a sound: a speaker
    m.setBrush(QColor(0x30, 0x50, 0xA0));
    // The same brush that fills the speaker body is set just before the call.
    LautsprecherZeichnen(m, QRectF(2, 7, 4, 4), 11, 2, 16, QRectF(10, 5, 6, 8));
    break;
  case 5: // the departure column: a small clock
    m.setBrush(Qt::white);
    m.drawEllipse(2, 2, 14, 14);
    m.drawLine(9, 9, 9, 4);
    m.drawLine(9, 9, 13, 9);
    break;
  case 10: // new
    m.setPen(QPen(QColor(0x10, 0x80, 0x10), 3));
    m.drawLine(9, 3, 9, 15);
    m.drawLine(3, 9, 15, 9);
    break;
  case 11: // delete
    m.setPen(QPen(QColor(0xC0, 0x10, 0x10), 3));
    m.drawLine(4, 4, 14, 14);
    m.drawLine(14, 4, 4, 14);
    break;
  case 12: // save
    m.setBrush(QColor(0x30, 0x50, 0xA0));
    m.drawRect(2, 2, 14, 14);
    m.fillRect(5, 2, 8, 5, Qt::white);
    break;
  case 13: // help
    m.setBrush(QColor(0xFF, 0xE0, 0x40));
    m.drawEllipse(1, 1, 16, 16);
    // The question mark is centred in the same 16x16 square as the circle, so it sits in the
    // middle of the yellow disc.
    m.drawText(QRect(1, 1, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    break;
  case 14: // leave
    m.setBrush(QColor(0xA0, 0x60, 0x20));
    m.drawRect(4, 1, 10, 16);
    m.setBrush(Qt::black);
    m.drawEllipse(11, 8, 2, 2);
    break;
  case 15: // up
  case 16: { // down
    m.setBrush(Qt::black);
    QPainterPath s;
    // Both arrows share one filled triangle; only the order of the points decides whether the tip
    // points up (15) or down (16).
    if (Nr == 15) {
      s.moveTo(3, 13);
      s.lineTo(15, 13);
      s.lineTo(9, 5);
    } else {
      s.moveTo(3, 5);
      s.lineTo(15, 5);
      s.lineTo(9, 13);
    }
    // Closing the subpath gives a closed outline, so the black brush fills the whole triangle.
    s.closeSubpath();
    m.drawPath(s);
    break;
  }
  default:
    break;
  }
  return QIcon(p);
}

// Only the info column takes an in-place edit.
class TNurInfoSpalte : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The tree items are made editable in FahrplanNeu and EintragNeu, so the columns are gated here
  // instead.
  QWidget *createEditor(QWidget *Eltern, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override {
    // Returning no editor means a double-click or edit key on any other column starts no edit at
    // all.
    if (Index.column() != SpalteInfo) return nullptr;
    return QStyledItemDelegate::createEditor(Eltern, Option, Index);
  }
  // The cells with horizontal and vertical grid lines.
  void paint(QPainter *P, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override {
    // The default cell is drawn first and the grid lines go over it; save/restore keeps the grey
    // pen from reaching later painting.
    QStyledItemDelegate::paint(P, Option, Index);
    P->save();
    P->setPen(QColor(0xD0, 0xD0, 0xD0));
    P->drawLine(Option.rect.topRight(), Option.rect.bottomRight());
    P->drawLine(Option.rect.bottomLeft(), Option.rect.bottomRight());
    P->restore();
  }
};

// Pads to at least two digits: 7 gives "07" and 0 gives "00"; since nothing is truncated, 123
// stays "123".
QString ZweiStellen(qint32 n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// A programs whose tasks can all run now: the ones the editor offers.
bool ProgrammAusfuehrbar(const TAblaufSteuerungProgramm *P) {
  // A null program or one with no tasks is never offered; a single task that fails
  // AufgabeAusfuehrbar excludes the whole program.
  if (!P || P->AnzahlAufgaben() == 0) return false;
  for (const auto &a : P->ProgrammAufgaben)
    if (!AufgabeAusfuehrbar(a.get())) return false;
  return true;
}

} // namespace

TFahrplanEditorForm::TFahrplanEditorForm() : TFenster("FahrplanEditorForm", QString::fromUtf8("Fahrplan Editor")) {
  // The editor is kept above the other windows, the main one included.
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  // All widgets are built in the constructor, so every member pointer is set before the first show
  // or resize reaches the form.
  FormCreate();
}

TFahrplanEditorForm::~TFahrplanEditorForm() {
  // The entry pointer is cleared; the tree items it refers to belong to the tree widget, not to
  // this pointer.
  AktuellerEintrag = nullptr;
}

void TFahrplanEditorForm::FormCreate() {
  // The size has to be set first: the builders below read width() (1100 here) to lay out the tool
  // bar, tree and entry panel.
  resize(1100, 720);
  FahrplanZaehler = 0;
  FahrplanGeaendert = false;

  // MenuBauen must come first, because it returns the client area that every later builder places
  // its widgets in.
  QWidget *flaeche = MenuBauen();
  WerkzeugleisteBauen(flaeche);
  BaumBauen(flaeche);
  EintragPanelBauen(flaeche);
  AbfahrtBauen(flaeche);
  AuswahlBauen(flaeche);
  ZugAuswahlBauen(flaeche);
  FahrstrassenBauen(flaeche);
  AblaufsteuerungBauen(flaeche);
  SoundBauen(flaeche);
  // The rename and info panels are built last; they sit over the tree and are brought to the front
  // with raise() when shown.
  AendernPanelsBauen(flaeche);

  // The train picture emptied, its label "Zug"; no entry chosen; the menus as at the start.
  FahrplanLokImage->Leeren();
  AktuellerEintrag = nullptr;
  MenuStandSetzen(TMenuStand::Anfang);
  // The working copy starts as the default record, so the choice handlers always have a record to
  // write into.
  FahrplanPanelDaten = FahrplanPanelVorgabe();
  FahrplanEditorEintragPanel->hide();
  FahrplanEditorEintragFarbePanel->hide();
  BoxenVerbergen();
  AbfahrtGroupBox->hide();
}

QWidget *TFahrplanEditorForm::MenuBauen() {
  auto *menu = FormElement<QMenuBar>(this, "FahrplanEditorMainMenu");
  BeendenMenu = menu->addAction(QStringLiteral("Fahrplan Editor beenden"));
  // Leaving through the menu goes the same way as the tool-bar button, through Beenden.
  connect(BeendenMenu, &QAction::triggered, this, &TFahrplanEditorForm::Beenden);
  FahrplaeneMenu = menu->addMenu(QString::fromUtf8("Fahrpläne"));
  NeuerFahrplanMenu = FahrplaeneMenu->addAction(QStringLiteral("Neuer Fahrplan erstellen"));
  FahrplanLoeschenMenu = FahrplaeneMenu->addAction(QString::fromUtf8("Fahrplan löschen"));
  FahrplanNameMenu = FahrplaeneMenu->addAction(QString::fromUtf8("Fahrplan Name ändern"));
  EintragMenu = menu->addMenu(QStringLiteral("Eintrag"));
  EintragNeuMenu = EintragMenu->addAction(QStringLiteral("Neuer Eintrag anlegen"));
  EintragLoeschenMenu = EintragMenu->addAction(QString::fromUtf8("Eintrag Löschen"));
  EintragNameMenu = EintragMenu->addAction(QString::fromUtf8("Eintrag Name ändern"));
  connect(NeuerFahrplanMenu, &QAction::triggered, this, [this] { FahrplanNeu(); });
  connect(FahrplanLoeschenMenu, &QAction::triggered, this, &TFahrplanEditorForm::FahrplanLoeschen);
  // One panel serves both renames; the flag says whether the focused node must be a timetable
  // (false) or an entry (true).
  connect(FahrplanNameMenu, &QAction::triggered, this, [this] { NameAendernZeigen(false); });
  connect(EintragNeuMenu, &QAction::triggered, this, [this] { EintragNeu(); });
  connect(EintragLoeschenMenu, &QAction::triggered, this, &TFahrplanEditorForm::EintragLoeschen);
  connect(EintragNameMenu, &QAction::triggered, this, [this] { NameAendernZeigen(true); });

  // Everything below the menu bar sits in one client area, so the positions are the form's.
  auto *flaeche = FormElement<QWidget>(this, "Flaeche");
  // The menu bar is given to the layout as its menu bar, so it stays on top and the client area
  // fills the rest of the window.
  auto *lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setMenuBar(menu);
  lay->addWidget(flaeche);
  LeistenSetzen(menu, nullptr);
  return flaeche;
}

void TFahrplanEditorForm::WerkzeugleisteBauen(QWidget *Flaeche) {
  FahrplanEditorPanel = FormElement<QFrame>(Flaeche, "FahrplanEditorPanel", {5, 2, width() - 10, 30});
  FahrplanEditorPanel->setFrameShape(QFrame::StyledPanel);
  // All tool-bar buttons are 24x24 at y 3; help and leave start at x 0 because resizeEvent moves
  // them to the right end of the bar.
  auto knopf = [this](const char *Name, const QString &Hinweis, int Bild, int Left) {
    // The button's image is the one FahrplanBild draws for the number passed in.
    return Werkzeugknopf(FahrplanEditorPanel, Name, {Left, 3, 24, 24}, FahrplanBild(Bild), Hinweis);
  };
  FahrplanNeuSpeedBtn = knopf("FahrplanNeuSpeedBtn", QStringLiteral("Neuer Fahrplan erstellen"), 10, 5);
  FahrplanLoesschenSpeedBtn = knopf("FahrplanLoesschenSpeedBtn", QString::fromUtf8("Fahrplan lösschen"), 11, 29);
  FahrplanEintragNeuSpeedBtn = knopf("FahrplanEintragNeuSpeedBtn", QStringLiteral("Fahrplan Neuer Eintrag "), 10, 70);
  FahrplanEintragLoesschenSpeedBtn =
      knopf("FahrplanEintragLoesschenSpeedBtn", QString::fromUtf8("Fahrplan Eintrag lösschen"), 11, 94);
  FahrplanSaveSpeedBtn = knopf("FahrplanSaveSpeedBtn", QStringLiteral("Alles speichern"), 12, 135);
  HilfeSpeedBtn = knopf("HilfeSpeedBtn", QStringLiteral("Hilfe"), 13, 0);
  BeendenSpeedBtn = knopf("BeendenSpeedBtn", QStringLiteral("Fahrplan Editor beenden"), 14, 0);
  connect(FahrplanNeuSpeedBtn, &QToolButton::clicked, this, [this] { FahrplanNeu(); });
  connect(FahrplanLoesschenSpeedBtn, &QToolButton::clicked, this, &TFahrplanEditorForm::FahrplanLoeschen);
  connect(FahrplanEintragNeuSpeedBtn, &QToolButton::clicked, this, [this] { EintragNeu(); });
  connect(FahrplanEintragLoesschenSpeedBtn, &QToolButton::clicked, this, &TFahrplanEditorForm::EintragLoeschen);
  connect(HilfeSpeedBtn, &QToolButton::clicked, this,
          [] { WinHilfeThema(QStringLiteral("KALVATRON.hlp"), QStringLiteral("IDH_fahrplaneditor")); });
  connect(BeendenSpeedBtn, &QToolButton::clicked, this, &TFahrplanEditorForm::Beenden);
  // "Alles speichern" stays disabled and does nothing: timetables are not stored.
}

void TFahrplanEditorForm::BaumBauen(QWidget *Flaeche) {
  // The tree spans the client width minus 5 on each side; resizeEvent keeps its width in step
  // afterwards.
  FahrplanVST = FormElement<QTreeWidget>(Flaeche, "FahrplanVST", {5, 36, width() - 10, 300});
  FahrplanVST->setColumnCount(5);
  FahrplanVST->setHeaderLabels({QStringLiteral("Fahrplan"), QStringLiteral("Abfahrt"), QStringLiteral("Zug"),
                                QStringLiteral("Aufgabe"), QStringLiteral("Info")});
  // The departure column is a little wider than 40 so that "00:00" fits this font.
  const int breiten[5] = {250, 50, 150, 500, 150};
  // The widths add up to 1100, more than the tree's 1090, so a horizontal scroll is possible until
  // the last section stretches.
  for (int i = 0; i < 5; ++i) FahrplanVST->setColumnWidth(i, breiten[i]);
  // No column can be dragged narrower than 40 pixels.
  FahrplanVST->header()->setMinimumSectionSize(40);
  FahrplanVST->header()->setStretchLastSection(true);
  FahrplanVST->setAllColumnsShowFocus(true);
  FahrplanVST->setRootIsDecorated(true);
  FahrplanVST->setUniformRowHeights(true);
  // The delegate is parented to the tree and is destroyed with it; it also draws the grey cell
  // grid.
  FahrplanVST->setItemDelegate(new TNurInfoSpalte(FahrplanVST));
  // Double-click and the edit key both try to start an edit, but the delegate only allows one in
  // the info column.
  FahrplanVST->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  // itemClicked drives selection, so moving the current item with the keyboard alone does not load
  // an entry into the panel.
  connect(FahrplanVST, &QTreeWidget::itemClicked, this, &TFahrplanEditorForm::FahrplanVSTClick);
  // itemChanged also fires for setText, setIcon and check changes made in code, which is why every
  // such change runs with FAnzeigeLaeuft raised.
  connect(FahrplanVST, &QTreeWidget::itemChanged, this, &TFahrplanEditorForm::FahrplanVSTNewText);
}

// The entry panel in its coloured frame.
void TFahrplanEditorForm::EintragPanelBauen(QWidget *Flaeche) {
  // The colour frame is 2 pixels larger than the entry panel on each side (x 3 vs 5, y 340 vs 342,
  // height 34 vs 30), so its red or green background shows as a border.
  FahrplanEditorEintragFarbePanel =
      FormElement<QFrame>(Flaeche, "FahrplanEditorEintragFarbePanel", {3, 340, width() - 6, 34});
  HintergrundFaerben(FahrplanEditorEintragFarbePanel, FarbeRot);
  FahrplanEditorEintragPanel = FormElement<QFrame>(Flaeche, "FahrplanEditorEintragPanel", {5, 342, width() - 10, 30});
  FahrplanEditorEintragPanel->setFrameShape(QFrame::StyledPanel);
  // Filling its own background keeps the entry panel from showing the colour frame behind it.
  FahrplanEditorEintragPanel->setAutoFillBackground(true);
  QWidget *p = FahrplanEditorEintragPanel;
  FahrplanEditorEintragPanelFahrplanLabel =
      FormElement<QLabel>(p, "FahrplanEditorEintragPanelFahrplanLabel", {8, 6, 240, 18});
  FahrplanEditorEintragPanelAbfahrtLabel =
      FormElement<QLabel>(p, "FahrplanEditorEintragPanelAbfahrtLabel", {255, 6, 45, 18});
  FahrplanEditorEintragPanelZugLabel = FormElement<QLabel>(p, "FahrplanEditorEintragPanelZugLabel", {305, 6, 150, 18});
  FahrplanEditorEintragPanelAufgabeLabel =
      FormElement<QLabel>(p, "FahrplanEditorEintragPanelAufgabeLabel", {460, 6, 480, 18});
  // The button starts 110 pixels from the right edge; resizeEvent moves it to 100 pixels from the
  // panel's right edge.
  UbernemenButton =
      FormElement<QPushButton>(p, "UbernemenButton", {width() - 110, 3, 90, 24}, QString::fromUtf8("Übernemen"));
  connect(UbernemenButton, &QPushButton::clicked, this, &TFahrplanEditorForm::UbernemenButtonClick);
}

void TFahrplanEditorForm::AbfahrtBauen(QWidget *Flaeche) {
  AbfahrtGroupBox =
      FormElement<QGroupBox>(Flaeche, "AbfahrtGroupBox", {5, 382, 200, 150}, QStringLiteral("Abfahrtzeit"));
  // The global dial pointer is set here; FormShow moves the dial back into this box if it has been
  // reparented since.
  FahrplanUhr = FormElement<TUhrElement>(AbfahrtGroupBox, "FahrplanUhr", {20, 30, 80, 80});
  // An hour or minute edit also takes two digits at most.
  auto zahlEdit = [this](const char *Name, int Top) {
    // The pattern also matches an empty string, and the maximum length of 2 still allows "75" or
    // "99"; FahrplanZeitSpeedBClick rejects such values.
    auto *e = FormElement<QLineEdit>(AbfahrtGroupBox, Name, {112, Top, 32, 22}, QStringLiteral("00"),
                                     new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*"))));
    e->setMaxLength(2);
    return e;
  };
  FahrplanStundeEdit = zahlEdit("FahrplanStundeEdit", 36);
  FahrplanMinuteEdit = zahlEdit("FahrplanMinuteEdit", 80);
  const struct {
    // Tag picks the step in FahrplanZeitSpeedBClick (1 hour up, 2 hour down, 3 minute up, 4 minute
    // down); Bild 15 or 16 draws the up or down triangle.
    int Tag, Top, Bild;
    const char *Hinweis;
  } zeitKnoepfe[4] = {
      {1, 28, 15, "Stunde +"}, {2, 48, 16, "Stunde -"}, {3, 72, 15, "Minute +"}, {4, 92, 16, "Minute -"}};
  for (const auto &k : zeitKnoepfe) {
    auto *b = Werkzeugknopf(AbfahrtGroupBox, QStringLiteral("FahrplanZeitSpeedB%1").arg(k.Tag), {150, k.Top, 22, 20},
                            FahrplanBild(k.Bild), QString::fromLatin1(k.Hinweis));
    // The tag is copied into a local so the lambda captures the number by value, not the loop
    // element.
    const int tag = k.Tag;
    connect(b, &QToolButton::clicked, this, [this, tag] { FahrplanZeitSpeedBClick(tag); });
    // The buttons are stored under their tag, so indexes 1 to 4 are the ones filled here.
    FahrplanZeitSpeedB[k.Tag] = b;
  }
  ZeitLabel = FormElement<QLabel>(AbfahrtGroupBox, "ZeitLabel", {116, 116, 40, 18}, QStringLiteral("AM"));
  // The filter lets eventFilter see clicks on the box itself.
  AbfahrtGroupBox->installEventFilter(this);
}

// The kind of the entry.
void TFahrplanEditorForm::AuswahlBauen(QWidget *Flaeche) {
  FahrplanRadioGroupBox =
      FormElement<QGroupBox>(Flaeche, "FahrplanRadioGroupBox", {210, 382, 200, 110}, QStringLiteral("Auswahl"));
  FahrplanRadioGroup = new QButtonGroup(this);
  FahrplanRadioGroup->setObjectName("FahrplanRadioGroup");
  const QString arten[3] = {QStringLiteral("Fahrstrasse setzen"), QStringLiteral("Ablaufsteuerung Programm"),
                            QStringLiteral("Sound ausgabe")};
  for (int i = 0; i < 3; ++i) {
    FahrplanRadio[i] = FormElement<QRadioButton>(FahrplanRadioGroupBox, QStringLiteral("FahrplanRadio%1").arg(i),
                                                 {10, 24 + 26 * i, 185, 22}, arten[i]);
    // Each button's id equals its position, 0 to 2, and FahrplanRadioGroupClick stores that id
    // directly as EintragTyp; EintragInsPanel also indexes FahrplanRadio with EintragTyp, so the
    // order here must match the entry-type values.
    FahrplanRadioGroup->addButton(FahrplanRadio[i], i);
  }
  connect(FahrplanRadioGroup, &QButtonGroup::idClicked, this, &TFahrplanEditorForm::FahrplanRadioGroupClick);
}

void TFahrplanEditorForm::ZugAuswahlBauen(QWidget *Flaeche) {
  ZugAuswahlGroupBox =
      FormElement<QGroupBox>(Flaeche, "ZugAuswahlGroupBox", {415, 382, 220, 300}, QStringLiteral("Zug Auswahl"));
  // The picture and name label show the train chosen in the working copy; EintragInsPanel and
  // FahrplanLokListboxClick set them.
  FahrplanLokImage = FormElement<TLokBildAnzeige>(ZugAuswahlGroupBox, "FahrplanLokImage", {10, 22, 200, 45});
  FahrplanLokNameLabel =
      FormElement<QLabel>(ZugAuswahlGroupBox, "FahrplanLokNameLabel", {10, 70, 200, 18}, QStringLiteral("Zug"));
  FahrplanLokListbox = FormElement<QListWidget>(ZugAuswahlGroupBox, "FahrplanLokListbox", {10, 92, 200, 198});
  // The clicked row is used as an index into ZugListe; FormShow adds one row per list element,
  // null ones too, to keep rows and indexes aligned.
  connect(FahrplanLokListbox, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *i) { FahrplanLokListboxClick(FahrplanLokListbox->row(i)); });
}

// The start stop and the route.
void TFahrplanEditorForm::FahrstrassenBauen(QWidget *Flaeche) {
  // The route box sits at x 640, beside the train box; the program and sound boxes reuse x 415, so
  // the type decides which one of them is shown.
  FahrstrassenGroupBox = FormElement<QGroupBox>(Flaeche, "FahrstrassenGroupBox", {640, 382, 450, 300},
                                                QStringLiteral("Fahrstrassen Auswahl"));
  FormElement<QLabel>(FahrstrassenGroupBox, QString(), {10, 22, 200, 18}, QStringLiteral("Start Haltestelle"));
  FormElement<QLabel>(FahrstrassenGroupBox, QString(), {230, 22, 200, 18}, QStringLiteral("Fahrstrasse"));
  // Stop rows show the stop's display name and keep its key in Qt::UserRole; the route list does
  // the same for routes.
  FahrplanHaltestelleListbox =
      FormElement<QListWidget>(FahrstrassenGroupBox, "FahrplanHaltestelleListbox", {10, 42, 210, 248});
  FahrplanFahrstrasseListbox =
      FormElement<QListWidget>(FahrstrassenGroupBox, "FahrplanFahrstrasseListbox", {230, 42, 210, 248});
  connect(FahrplanHaltestelleListbox, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *i) { FahrplanHaltestelleListboxClick(FahrplanHaltestelleListbox->row(i)); });
  connect(FahrplanFahrstrasseListbox, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *i) { FahrplanFahrstrasseListboxClick(FahrplanFahrstrasseListbox->row(i)); });
}

void TFahrplanEditorForm::AblaufsteuerungBauen(QWidget *Flaeche) {
  // This box has the same place as the train box, which is hidden whenever the program box is
  // shown.
  AblaufsteuerungGroupBox = FormElement<QGroupBox>(Flaeche, "AblaufsteuerungGroupBox", {415, 382, 300, 300},
                                                   QStringLiteral("Ablaufsteuerung Auswahl"));
  FahrplanAblausteuerungListBox =
      FormElement<QListWidget>(AblaufsteuerungGroupBox, "FahrplanAblausteuerungListBox", {10, 24, 280, 266});
  connect(FahrplanAblausteuerungListBox, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *i) { FahrplanAblausteuerungListBoxClick(FahrplanAblausteuerungListBox->row(i)); });
}

void TFahrplanEditorForm::SoundBauen(QWidget *Flaeche) {
  SoundGroupBox =
      FormElement<QGroupBox>(Flaeche, "SoundGroupBox", {415, 382, 470, 210}, QStringLiteral("Sound Auswahl"));
  // The file name can only change through the file dialog, so the edit is read-only.
  FahrplanSoundEdit = FormElement<QLineEdit>(SoundGroupBox, "FahrplanSoundEdit", {10, 26, 300, 22});
  FahrplanSoundEdit->setReadOnly(true);
  FahrplanSoundAuswahlBtn = FormElement<QPushButton>(SoundGroupBox, "FahrplanSoundAuswahlBtn", {320, 25, 140, 24},
                                                     QString::fromUtf8("Sound Datei Öffnen"));
  FahrplanSoundTestBtn = FormElement<QPushButton>(SoundGroupBox, "FahrplanSoundTestBtn", {320, 56, 140, 24},
                                                  QStringLiteral("Sound Abspielen"));
  FormElement<QLabel>(SoundGroupBox, QString(), {10, 56, 200, 18}, QStringLiteral("Ausgabe nach"));
  // Five rows of 18 pixels plus 4 give 94 pixels; FormShow later sets the height from the real row
  // count.
  FahrplanSoundListBox = FormElement<QListWidget>(SoundGroupBox, "FahrplanSoundListBox", {10, 76, 200, 18 * 5 + 4});
  // A hidden parallel list: its row i holds the output number for visible row i, which the sound
  // handlers read back by row.
  FahrplanSoundNrListBox = FormElement<QListWidget>(SoundGroupBox, "FahrplanSoundNrListBox");
  FahrplanSoundNrListBox->hide();
  connect(FahrplanSoundAuswahlBtn, &QPushButton::clicked, this, &TFahrplanEditorForm::FahrplanSoundAuswahlBtnClick);
  connect(FahrplanSoundTestBtn, &QPushButton::clicked, this, &TFahrplanEditorForm::FahrplanSoundTestBtnClick);
  connect(FahrplanSoundListBox, &QListWidget::itemClicked, this,
          [this](QListWidgetItem *i) { FahrplanSoundListBoxClick(FahrplanSoundListBox->row(i)); });
}

// A small raised panel above the tree, hidden: a label with Text, an edit, "Ok" and "Abbrechen",
// named Basis + "Panel", "Label", "Edit", "OkButton", "AbbrechenButton".
QFrame *TFahrplanEditorForm::KleinesPanel(QWidget *Flaeche, const QString &Basis, QLabel *&Label, QLineEdit *&Edit,
                                          QPushButton *&Ok, QPushButton *&Abbrechen, const QString &Text) {
  // Both small panels are built at the same place over the tree, so only one of them should be
  // visible at a time.
  auto *p = FormElement<QFrame>(Flaeche, Basis + "Panel", {300, 120, 420, 96});
  p->setFrameShape(QFrame::Panel);
  p->setFrameShadow(QFrame::Raised);
  p->setAutoFillBackground(true);
  Label = FormElement<QLabel>(p, Basis + "Label", {10, 8, 400, 18}, Text);
  Edit = FormElement<QLineEdit>(p, Basis + "Edit", {10, 30, 400, 22});
  // Only the buttons are wired here; AendernPanelsBauen connects them for each panel.
  Ok = FormElement<QPushButton>(p, Basis + "OkButton", {230, 62, 80, 24}, QStringLiteral("Ok"));
  Abbrechen = FormElement<QPushButton>(p, Basis + "AbbrechenButton", {320, 62, 90, 24}, QStringLiteral("Abbrechen"));
  // Each panel starts hidden and is shown on demand by NameAendernZeigen or FahrplanVSTClick.
  p->hide();
  return p;
}

// The rename and info panels.
void TFahrplanEditorForm::AendernPanelsBauen(QWidget *Flaeche) {
  NameAendernPanel = KleinesPanel(Flaeche, "NameAendern", NameAendernLabel, NameAendernEdit, NameAendernOkButton,
                                  NameAendernAbbrechenButton, QString());
  InfoAendernPanel = KleinesPanel(Flaeche, "InfoAendern", InfoAendernLabel, InfoAendernEdit, InfoAendernOkButton,
                                  InfoAendernAbbrechenButton, QString::fromUtf8("Info ändern "));
  connect(NameAendernOkButton, &QPushButton::clicked, this, &TFahrplanEditorForm::NameAendernOkButtonClick);
  // Cancel only hides the panel: the edit's text is not used, and the node stays as it was.
  connect(NameAendernAbbrechenButton, &QPushButton::clicked, NameAendernPanel, &QWidget::hide);
  connect(InfoAendernOkButton, &QPushButton::clicked, this, &TFahrplanEditorForm::InfoAendernOkButtonClick);
  connect(InfoAendernAbbrechenButton, &QPushButton::clicked, InfoAendernPanel, &QWidget::hide);
}

bool TFahrplanEditorForm::eventFilter(QObject *o, QEvent *e) {
  // A click on the departure box itself (not on one of its controls) hides it.
  if (o == AbfahrtGroupBox && e->type() == QEvent::MouseButtonRelease) AbfahrtGroupBox->hide();
  return TFenster::eventFilter(o, e);
}

// ---- opening, closing, size ----------------------------------------------------------------

void TFahrplanEditorForm::showEvent(QShowEvent *e) {
  TFenster::showEvent(e);
  // Spontaneous show events, such as restoring a minimized window, come from the window system;
  // only a show made by code reloads the lists.
  if (!e->spontaneous()) Sicher([this] { FormShow(); });
}

void TFahrplanEditorForm::FormShow() {
  // 1. the program, departure, sound and route boxes hidden
  AblaufsteuerungGroupBox->hide();
  AbfahrtGroupBox->hide();
  SoundGroupBox->hide();
  FahrstrassenGroupBox->hide();
  // 2. both sequence-executor slots stopped, their queues emptied
  // (the slots keep their other state: a running program's flags stay until its abort)
  for (int n = 1; n <= 2; ++n) {
    TAblaufSlot &slot = AblaufAusfuehrung().Slot(n);
    slot.Timer.SetEnabled(false);
    slot.AufgabenListe.clear();
  }
  // 3. the train list
  FahrplanLokListbox->clear();
  // A null train still adds an empty row, so row n always stands for ZugListe[n].
  for (const TZug *z : ZugListe) FahrplanLokListbox->addItem(z ? z->ZugName : QString());
  // 4. the programs whose tasks can all run
  ProgrammListeFuellen();
  // 5. the outputs: "Algemein", then the present outputs 1..4
  FahrplanSoundListBox->clear();
  FahrplanSoundNrListBox->clear();
  FahrplanSoundListBox->addItem(QStringLiteral("Algemein"));
  // The hidden list gets the general output's number in row 0, parallel to the "Algemein" row.
  FahrplanSoundNrListBox->addItem(QString::number(FahrplanSoundAlgemein));
  // Only outputs with SoundKanalVorhanden set get a row, so the rows can skip numbers; the hidden
  // list keeps the true number for each row.
  for (int i = 1; i <= 4; ++i)
    if (SoundKanalVorhanden[i]) {
      FahrplanSoundListBox->addItem(SoundAusgabeName[i]);
      FahrplanSoundNrListBox->addItem(QString::number(i));
    }
  // Example: with two outputs present there are 3 rows, giving 18*3+4 = 58 pixels.
  FahrplanSoundListBox->setFixedHeight(18 * FahrplanSoundListBox->count() + 4);
  // 6. the dial back into the departure box, the box hidden
  if (FahrplanUhr && FahrplanUhr->parentWidget() != AbfahrtGroupBox) {
    FahrplanUhr->setParent(AbfahrtGroupBox);
    FahrplanUhr->setGeometry(20, 30, 80, 80);
    FahrplanUhr->show();
  } else if (FahrplanUhr) {
    FahrplanUhr->setGeometry(20, 30, 80, 80);
  }
  AbfahrtGroupBox->hide();
  // 7. the tree enabled, menus as at creation, the entry panel hidden
  FahrplanVST->setEnabled(true);
  MenuStandSetzen(TMenuStand::Anfang);
  // The entry panel takes the current client width; the colour frame is fitted 2 pixels around it
  // on every side.
  FahrplanEditorEintragPanel->setGeometry(5, FahrplanEditorEintragPanel->y(), Flaeche()->width() - 10,
                                          FahrplanEditorEintragPanel->height());
  FahrplanEditorEintragFarbePanel->setGeometry(3, FahrplanEditorEintragPanel->y() - 2, Flaeche()->width() - 6,
                                               FahrplanEditorEintragPanel->height() + 4);
  HintergrundFaerben(FahrplanEditorEintragFarbePanel, FarbeRot);
  FahrplanEditorEintragPanel->hide();
  FahrplanEditorEintragFarbePanel->hide();
  // The tree is redrawn so that program indexes refreshed by ProgrammListeFuellen and train names
  // reach the rows.
  FahrplanVSTNeuZeichnen();
}

void TFahrplanEditorForm::ProgrammListeFuellen() {
  FahrplanAblausteuerungListBox->clear();
  // The program choice is off unless at least one program passes ProgrammAusfuehrbar.
  FahrplanRadio[FahrplanAblauf]->setEnabled(false);
  for (const TAblaufSteuerungProgramm *p : AblaufProgrammListe)
    if (ProgrammAusfuehrbar(p)) FahrplanAblausteuerungListBox->addItem(p->Name);
  if (FahrplanAblausteuerungListBox->count() > 0) FahrplanRadio[FahrplanAblauf]->setEnabled(true);
  // Each entry keeps its program by name: its position is found again in the new list.
  for (TFahrplanKnoten *f : Fahrplaene())
    for (int i = 0; i < f->childCount(); ++i) ProgrammIdxFinden(static_cast<TFahrplanKnoten *>(f->child(i))->Daten);
  // The working copy is refreshed too, so a later take-over does not write back an index from the
  // old list.
  ProgrammIdxFinden(FahrplanPanelDaten);
}

void TFahrplanEditorForm::ProgrammIdxFinden(TFahrplanData &D) const {
  // A name that is no longer in the list leaves FahrplanKeinProgramm; with duplicate names the
  // first row wins.
  D.ProgrammIdx = FahrplanKeinProgramm;
  for (int i = 0; i < FahrplanAblausteuerungListBox->count(); ++i)
    if (FahrplanAblausteuerungListBox->item(i)->text() == D.ProgrammName) {
      D.ProgrammIdx = i;
      break;
    }
}

void TFahrplanEditorForm::closeEvent(QCloseEvent *e) {
  // Nothing is stored, so closing asks nothing; the main window is enabled again.
  TFenster::closeEvent(e);
  // The main window's top-level window is enabled again however the editor is closed.
  if (QWidget *h = Hauptfenster()) h->window()->setEnabled(true);
}

void TFahrplanEditorForm::Beenden() {
  // Enabling is also done in closeEvent; it is repeated here before close().
  if (QWidget *h = Hauptfenster()) h->window()->setEnabled(true);
  close();
}

void TFahrplanEditorForm::resizeEvent(QResizeEvent *e) {
  TFenster::resizeEvent(e);
  // No layout is done before the tool bar exists.
  if (!FahrplanEditorPanel) return;
  // Every width below is derived from the client area. Example: 1100 wide gives a bar of 1090,
  // leave at x 1061 and help at x 1031.
  const int breite = Flaeche()->width(); // the window's, until its content scrolls
  FahrplanEditorPanel->setFixedWidth(breite - 10);
  const int bar = FahrplanEditorPanel->width();
  BeendenSpeedBtn->move(bar - 25 - 4, BeendenSpeedBtn->y());
  HilfeSpeedBtn->move(BeendenSpeedBtn->x() - 30, HilfeSpeedBtn->y());
  FahrplanVST->resize(breite - 10, FahrplanVST->height());
  // The entry panel is 15 narrower than the client area here, and its colour frame is 4 wider than
  // the panel.
  FahrplanEditorEintragPanel->resize(breite - 15, FahrplanEditorEintragPanel->height());
  FahrplanEditorEintragFarbePanel->resize(FahrplanEditorEintragPanel->width() + 4,
                                          FahrplanEditorEintragFarbePanel->height());
  UbernemenButton->move(FahrplanEditorEintragPanel->width() - 100, UbernemenButton->y());
}

// ---- menus and boxes -----------------------------------------------------------------------

void TFahrplanEditorForm::MenuStandSetzen(TMenuStand Stand) {
  // Anfang allows only a new timetable; Fahrplan adds delete, rename and new entry; Eintrag
  // enables entry delete and rename; the Eintrag menu itself is on in both of the last two states.
  const bool fahrplan = Stand == TMenuStand::Fahrplan;
  const bool eintrag = Stand == TMenuStand::Eintrag;
  FahrplaeneMenu->menuAction()->setEnabled(true);
  NeuerFahrplanMenu->setEnabled(true);
  FahrplanNeuSpeedBtn->setEnabled(true);
  FahrplanLoeschenMenu->setEnabled(fahrplan);
  FahrplanLoesschenSpeedBtn->setEnabled(fahrplan);
  FahrplanNameMenu->setEnabled(fahrplan);
  EintragMenu->menuAction()->setEnabled(fahrplan || eintrag);
  EintragNeuMenu->setEnabled(fahrplan);
  FahrplanEintragNeuSpeedBtn->setEnabled(fahrplan);
  EintragLoeschenMenu->setEnabled(eintrag);
  FahrplanEintragLoesschenSpeedBtn->setEnabled(eintrag);
  EintragNameMenu->setEnabled(eintrag);
  // Saving is disabled in every state.
  FahrplanSaveSpeedBtn->setEnabled(false);
}

void TFahrplanEditorForm::BoxenVerbergen() {
  FahrplanRadioGroupBox->hide();
  AbfahrtGroupBox->hide();
  ZugAuswahlGroupBox->hide();
  FahrstrassenGroupBox->hide();
  AblaufsteuerungGroupBox->hide();
  SoundGroupBox->hide();
}

TFahrplanKnoten *TFahrplanEditorForm::Fokus() const {
  // Every item put in the tree by this file is a TFahrplanKnoten, which makes the cast hold; it
  // returns null when no item is current.
  return static_cast<TFahrplanKnoten *>(FahrplanVST->currentItem());
}

QList<TFahrplanKnoten *> TFahrplanEditorForm::Fahrplaene() const {
  QList<TFahrplanKnoten *> l;
  // Only top-level items are returned, so the list holds timetables and never entries.
  for (int i = 0; i < FahrplanVST->topLevelItemCount(); ++i)
    l.append(static_cast<TFahrplanKnoten *>(FahrplanVST->topLevelItem(i)));
  return l;
}

// ---- tree display --------------------------------------------------------------------------

void TFahrplanEditorForm::KnotenZeichnen(TFahrplanKnoten *K) {
  const TFahrplanData &d = K->Daten;
  // A timetable row shows only its name and info, with the sheet icon and the clock icon over the
  // departure column.
  if (!K->IstEintrag()) {
    K->setText(SpalteFahrplan, d.FahrplanName);
    K->setText(SpalteAbfahrt, QString());
    K->setText(SpalteZug, QString());
    K->setText(SpalteAufgabe, QString());
    K->setText(SpalteInfo, d.FahrplanInfo);
    K->setIcon(SpalteFahrplan, FahrplanBild(0));
    K->setIcon(SpalteAbfahrt, FahrplanBild(5));
    return;
  }
  K->setText(SpalteFahrplan, d.EintragName);
  // The departure is formatted by FahrplanZeitText from the stored hour and minute.
  K->setText(SpalteAbfahrt, FahrplanZeitText(d.Stunde, d.Minute));
  K->setText(SpalteZug, d.ZugName);
  K->setText(SpalteAufgabe, d.AufgabeText);
  K->setText(SpalteInfo, d.EintragInfo);
  // The kind picks the icon: 0 gives 1 (route), 1 gives 2 (program), 2 gives 3 (sound); any other
  // kind gets no icon.
  K->setIcon(SpalteFahrplan, d.EintragTyp >= 0 && d.EintragTyp <= 2 ? FahrplanBild(d.EintragTyp + 1) : QIcon());
  // An entry whose Aktiv() is false is blue whatever its check says; otherwise green for Gueltig
  // and red for not.
  const QColor farbe = !K->Aktiv() ? FarbeBlau : (d.Gueltig ? FarbeGruen : FarbeRot);
  for (int s = 0; s < 5; ++s) K->setForeground(s, farbe);
}

void TFahrplanEditorForm::FahrplanVSTNeuZeichnen() {
  // With the flag raised, the itemChanged signals caused by setText and setForeground return at
  // once in FahrplanVSTNewText.
  FAnzeigeLaeuft = true;
  for (TFahrplanKnoten *f : Fahrplaene()) {
    KnotenZeichnen(f);
    for (int i = 0; i < f->childCount(); ++i) KnotenZeichnen(static_cast<TFahrplanKnoten *>(f->child(i)));
  }
  FAnzeigeLaeuft = false;
}

void TFahrplanEditorForm::FahrplanVSTNewText(QTreeWidgetItem *Knoten, int Spalte) {
  // Changes made by the code itself and null items are ignored.
  if (FAnzeigeLaeuft || !Knoten) return;
  auto *k = static_cast<TFahrplanKnoten *>(Knoten);
  // The typed text goes into the record's entry or timetable info, depending on the node's kind.
  if (Spalte == SpalteInfo) {
    // the in-place edit of the info column
    if (k->IstEintrag()) k->Daten.EintragInfo = k->text(SpalteInfo);
    else k->Daten.FahrplanInfo = k->text(SpalteInfo);
    // The change is noted; the form does not store it anywhere.
    FahrplanGeaendert = true;
  } else if (Spalte == SpalteFahrplan && k->IstEintrag()) {
    // a tick or untick: the colour follows
    FahrplanGeaendert = true;
  }
  // Any other column keeps the record's text.
  FAnzeigeLaeuft = true;
  // Redrawing from the record restores any other column's text and applies the colour for the new
  // check state; the flag stops this from recursing.
  KnotenZeichnen(k);
  FAnzeigeLaeuft = false;
}

// ---- new and deleted nodes -----------------------------------------------------------------

TFahrplanKnoten *TFahrplanEditorForm::FahrplanNeu() {
  // The record comes from FahrplanNeuerKnoten with entry number 0; entries created by EintragNeu
  // get numbers from 1.
  auto *f = new TFahrplanKnoten(FahrplanNeuerKnoten(FahrplanZaehler, 0));
  // The editable flag is what lets the delegate open the info editor on this row.
  f->setFlags(f->flags() | Qt::ItemIsEditable);
  ++FahrplanZaehler;
  FAnzeigeLaeuft = true;
  // Adding the item emits itemChanged, so it is done with the flag raised.
  FahrplanVST->addTopLevelItem(f);
  FAnzeigeLaeuft = false;
  // The new timetable becomes current so that EintragNeu, which works on the focused node, adds to
  // it: each new timetable starts with one entry.
  FahrplanVST->setCurrentItem(f);
  f->setExpanded(true);
  FahrplanGeaendert = true;
  FahrplanVSTNeuZeichnen();
  EintragNeu();
  return f;
}

TFahrplanKnoten *TFahrplanEditorForm::EintragNeu() {
  TFahrplanKnoten *f = Fokus();
  // An entry can only be added while a timetable, not an entry, has the focus.
  if (!f || f->IstEintrag()) return nullptr;
  // The new entry's number is the count of existing entries plus one, e.g. 4 for a timetable with
  // 3 entries.
  auto *e = new TFahrplanKnoten(FahrplanNeuerKnoten(FahrplanZaehler, f->childCount() + 1));
  e->setFlags(e->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
  FAnzeigeLaeuft = true;
  // The check state is set under the flag, because it emits itemChanged on column 0.
  e->setCheckState(SpalteFahrplan, Qt::Checked);
  f->addChild(e);
  f->setExpanded(true);
  FAnzeigeLaeuft = false;
  FahrplanVST->setCurrentItem(e);
  FahrplanGeaendert = true;
  // The panel shows no entry now: what it holds belongs to no node that is focused.
  AktuellerEintrag = nullptr;
  FahrplanEditorEintragPanel->hide();
  FahrplanEditorEintragFarbePanel->hide();
  BoxenVerbergen();
  MenuStandSetzen(TMenuStand::Eintrag);
  FahrplanVSTNeuZeichnen();
  return e;
}

void TFahrplanEditorForm::FahrplanLoeschen() {
  TFahrplanKnoten *f = Fokus();
  // The call returns early without a focus, on an entry, and for a timetable with no entries.
  if (!f || f->IstEintrag() || f->childCount() == 0) return;
  // Only an Ok answer goes on; closing the dialog in any other way keeps the timetable.
  if (MessageDlg(QString::fromUtf8("dieses Fahrplan hat noch Aufgaben. \n\rWirklich lösschen."), mtInformation, mbOK,
                 this) != mrOk)
    return;
  // Deleting the timetable also deletes its entries, so the entry pointer is cleared first if it
  // refers to one of them.
  if (AktuellerEintrag && AktuellerEintrag->parent() == f) AktuellerEintrag = nullptr;
  // Deleting a QTreeWidgetItem removes it and its children from the tree.
  delete f;
  NachDemLoeschen();
}

void TFahrplanEditorForm::EintragLoeschen() {
  TFahrplanKnoten *e = Fokus();
  if (!e || !e->IstEintrag()) return;
  if (MessageDlg(QString::fromUtf8("diesen Eintrag lösschen. ?"), mtConfirmation, mbYesNo, this) != mrYes) return;
  QTreeWidgetItem *f = e->parent();
  // The pointer is cleared before the delete so that it never refers to a freed item.
  if (AktuellerEintrag == e) AktuellerEintrag = nullptr;
  delete e;
  // Renumbering closes the gap: deleting the second of three entries leaves numbers 1 and 2.
  EintraegeNummerieren(f);
  NachDemLoeschen();
}

// A timetable or an entry deleted: the tree changed, the entry panels and boxes hidden, the menus
// by what has the focus now.
void TFahrplanEditorForm::NachDemLoeschen() {
  FahrplanGeaendert = true;
  FahrplanEditorEintragPanel->hide();
  FahrplanEditorEintragFarbePanel->hide();
  BoxenVerbergen();
  TFahrplanKnoten *k = Fokus();
  // The focus after the delete decides the menus: none gives Anfang, an entry Eintrag and a
  // timetable Fahrplan.
  MenuStandSetzen(!k ? TMenuStand::Anfang : k->IstEintrag() ? TMenuStand::Eintrag : TMenuStand::Fahrplan);
  FahrplanVSTNeuZeichnen();
}

void TFahrplanEditorForm::EintraegeNummerieren(QTreeWidgetItem *Fahrplan) {
  // A null parent is passed over.
  if (!Fahrplan) return;
  for (int i = 0; i < Fahrplan->childCount(); ++i) static_cast<TFahrplanKnoten *>(Fahrplan->child(i))->Daten.EintragNr = i + 1;
}

// ---- rename and info -----------------------------------------------------------------------

void TFahrplanEditorForm::NameAendernZeigen(bool Eintrag) {
  TFahrplanKnoten *k = Fokus();
  // The panel opens only when the focused node is the kind asked for.
  if (!k || k->IstEintrag() != Eintrag) return;
  // The remembered kind tells the Ok handler which name to change and which names to compare with.
  FNameEintrag = Eintrag;
  NameAendernLabel->setText(Eintrag ? QString::fromUtf8(" Eintrag name ändern") : QString::fromUtf8(" Programm name ändern"));
  NameAendernEdit->setText(Eintrag ? k->Daten.EintragName : k->Daten.FahrplanName);
  NameAendernPanel->show();
  NameAendernPanel->raise();
}

void TFahrplanEditorForm::NameAendernOkButtonClick() {
  TFahrplanKnoten *k = Fokus();
  // If the focus has changed to another kind in the meantime, nothing happens and the panel stays
  // open, since this return comes before the hide.
  if (FahrplanVST->topLevelItemCount() == 0 || !k || k->IstEintrag() != FNameEintrag) return;
  const QString name = NameAendernEdit->text();
  bool vergeben = false;
  // Timetable names are compared with every timetable and entry names with every entry in all
  // timetables; the focused node's own name counts as well, so pressing Ok with the name unchanged
  // shows the taken message.
  for (TFahrplanKnoten *f : Fahrplaene()) {
    if (!FNameEintrag && f->Daten.FahrplanName == name) vergeben = true;
    if (FNameEintrag)
      for (int i = 0; i < f->childCount(); ++i)
        if (static_cast<TFahrplanKnoten *>(f->child(i))->Daten.EintragName == name) vergeben = true;
  }
  if (vergeben) {
    MessageDlg((FNameEintrag ? QStringLiteral("Eintrag Name : ") : QStringLiteral("Fahrplan Name : ")) + name +
                   QStringLiteral(" ist bereits vergeben !"),
               mtInformation, mbOK, this);
  } else if (FNameEintrag) {
    k->Daten.EintragName = name;
    // The working copy and the panel label get the new name too; otherwise a later take-over would
    // copy the old name back from the working copy.
    FahrplanPanelDaten.EintragName = name;
    FahrplanEditorEintragPanelFahrplanLabel->setText(name);
    FahrplanGeaendert = true;
  } else {
    k->Daten.FahrplanName = name;
    FahrplanGeaendert = true;
  }
  NameAendernPanel->hide();
  FahrplanVSTNeuZeichnen();
}

void TFahrplanEditorForm::InfoAendernOkButtonClick() {
  // With no focus, the panel is simply hidden.
  TFahrplanKnoten *k = Fokus();
  if (k) {
    if (k->IstEintrag()) k->Daten.EintragInfo = InfoAendernEdit->text();
    else k->Daten.FahrplanInfo = InfoAendernEdit->text();
    FahrplanGeaendert = true;
    FahrplanVSTNeuZeichnen();
  }
  InfoAendernPanel->hide();
}

// ---- a node clicked ------------------------------------------------------------------------

void TFahrplanEditorForm::FahrplanVSTClick(QTreeWidgetItem *Knoten, int Spalte) {
  auto *k = static_cast<TFahrplanKnoten *>(Knoten);
  if (!k) return;
  // The clicked item is made current if the click did not already do so, which Fokus relies on.
  if (FahrplanVST->currentItem() != k) FahrplanVST->setCurrentItem(k);
  if (!k->IstEintrag()) {
    AktuellerEintrag = nullptr;
    FahrplanEditorEintragPanel->hide();
    FahrplanEditorEintragFarbePanel->hide();
    MenuStandSetzen(TMenuStand::Fahrplan);
    BoxenVerbergen();
  } else {
    // This node is where a later take-over writes the working copy.
    AktuellerEintrag = k;
    FahrplanEditorEintragFarbePanel->show();
    FahrplanEditorEintragPanel->show();
    FahrplanEditorEintragPanel->raise();
    // The record is copied into the working copy and the controls before the boxes for its kind
    // are shown.
    EintragInsPanel(k->Daten);
    MenuStandSetzen(TMenuStand::Eintrag);
    FahrplanRadioGroupBox->show();
    AbfahrtGroupBox->show();
    switch (k->Daten.EintragTyp) {
    case FahrplanFahrstrasse:
      ZugAuswahlGroupBox->show();
      FahrstrassenGroupBox->show();
      AblaufsteuerungGroupBox->hide();
      SoundGroupBox->hide();
      break;
    case FahrplanAblauf:
      AblaufsteuerungGroupBox->show();
      ZugAuswahlGroupBox->hide();
      FahrstrassenGroupBox->hide();
      SoundGroupBox->hide();
      break;
    case FahrplanSound:
      SoundGroupBox->show();
      ZugAuswahlGroupBox->hide();
      FahrstrassenGroupBox->hide();
      AblaufsteuerungGroupBox->hide();
      break;
    default:
      break; // no choice: the boxes stay as they were
    }
  }
  // A click in the info column also opens the info panel, on top of the in-place edit that a
  // double-click starts there.
  if (Spalte == SpalteInfo) {
    InfoAendernEdit->setText(k->IstEintrag() ? k->Daten.EintragInfo : k->Daten.FahrplanInfo);
    InfoAendernPanel->show();
    InfoAendernPanel->raise();
  }
}

// ---- the working copy ----------------------------------------------------------------------

void TFahrplanEditorForm::EintragInsPanel(const TFahrplanData &E) {
  // Only the fields listed are copied; Gueltig, StatusText, the entry number and the info texts of
  // the working copy stay as they were.
  TFahrplanData &p = FahrplanPanelDaten;
  p.FahrplanName = E.FahrplanName;
  p.EintragName = E.EintragName;
  p.AufgabeText = E.AufgabeText;
  p.EintragTyp = E.EintragTyp;
  p.Stunde = E.Stunde;
  p.Minute = E.Minute;
  p.ZugAdresse = E.ZugAdresse;
  p.HaltestelleName = E.HaltestelleName;
  p.FahrstrasseName = E.FahrstrasseName;
  p.ProgrammIdx = E.ProgrammIdx;
  p.SoundDatei = E.SoundDatei;
  p.SoundOrt = E.SoundOrt;
  p.ZugName = E.ZugName;
  p.ProgrammName = E.ProgrammName;
  // The edits get zero-padded values, e.g. hour 7 and minute 5 show as "07" and "05".
  FahrplanStundeEdit->setText(ZweiStellen(p.Stunde));
  FahrplanMinuteEdit->setText(ZweiStellen(p.Minute));
  ZeitAnzeigen();
  // the kind, none for 999
  if (p.EintragTyp >= 0 && p.EintragTyp <= 2) {
    FahrplanRadio[p.EintragTyp]->setChecked(true);
  } else {
    // An exclusive group does not allow all buttons to be unchecked, so exclusivity is turned off
    // for the clearing and then turned back on.
    FahrplanRadioGroup->setExclusive(false);
    for (QRadioButton *r : FahrplanRadio) r->setChecked(false);
    FahrplanRadioGroup->setExclusive(true);
  }
  // the train and its stops
  FahrplanHaltestelleListbox->clear();
  FahrplanFahrstrasseListbox->clear();
  FahrplanLokListbox->clearSelection();
  FahrplanLokImage->Leeren();
  FahrplanLokNameLabel->setText(QStringLiteral("Zug"));
  // A train address of 0 skips the lookup, so the picture and lists stay empty.
  if (p.ZugAdresse != 0) {
    bool gefunden = false;
    // The loop does not stop at a match, so when two trains share the address the last one sets
    // the name and picture.
    for (TZug *z : ZugListe)
      if (z && z->Adresse == p.ZugAdresse) {
        FahrplanLokNameLabel->setText(z->ZugName);
        FahrplanLokImage->SetBild(z->ZugImage ? z->ZugImage->Bild() : QPixmap());
        gefunden = true;
      }
    if (gefunden) {
      // The list row is found by the label's name; the first row with that name is selected.
      for (int i = 0; i < FahrplanLokListbox->count(); ++i)
        if (FahrplanLokListbox->item(i)->text() == FahrplanLokNameLabel->text()) {
          FahrplanLokListbox->setCurrentRow(i);
          break;
        }
      // The stop and route lists are filled only when the address matched a train.
      HaltestellenAuswahlFuellen();
    }
  }
  // the program, by its name
  ProgrammIdxFinden(p);
  // The selection is cleared first, so an entry with no program shows no selected row.
  FahrplanAblausteuerungListBox->clearSelection();
  if (p.ProgrammIdx != FahrplanKeinProgramm) FahrplanAblausteuerungListBox->setCurrentRow(p.ProgrammIdx);
  // the sound
  FahrplanSoundEdit->setText(p.SoundDatei);
  FahrplanSoundListBox->clearSelection();
  // The stored output number is looked up in the hidden list and the same row is selected in both
  // lists; with no match no row is selected.
  for (int i = 0; i < FahrplanSoundNrListBox->count(); ++i)
    if (FahrplanSoundNrListBox->item(i)->text() == QString::number(p.SoundOrt)) {
      FahrplanSoundListBox->setCurrentRow(i);
      FahrplanSoundNrListBox->setCurrentRow(i);
    }
  // The labels and the check are refreshed from the working copy that was just loaded.
  PanelAnzeigen();
}

void TFahrplanEditorForm::PanelInEintrag(TFahrplanData &E) {
  // The mirror of EintragInsPanel over the same fields; Gueltig and StatusText are set by
  // UbernemenButtonClick itself.
  const TFahrplanData &p = FahrplanPanelDaten;
  E.FahrplanName = p.FahrplanName;
  E.EintragName = p.EintragName;
  E.AufgabeText = p.AufgabeText;
  E.EintragTyp = p.EintragTyp;
  E.Stunde = p.Stunde;
  E.Minute = p.Minute;
  E.ZugAdresse = p.ZugAdresse;
  E.HaltestelleName = p.HaltestelleName;
  E.FahrstrasseName = p.FahrstrasseName;
  E.ProgrammIdx = p.ProgrammIdx;
  E.SoundDatei = p.SoundDatei;
  E.SoundOrt = p.SoundOrt;
  E.ZugName = p.ZugName;
  E.ProgrammName = p.ProgrammName;
}

void TFahrplanEditorForm::PanelAnzeigen() {
  TFahrplanData &p = FahrplanPanelDaten;
  FahrplanEditorEintragPanelFahrplanLabel->setText(p.EintragName);
  FahrplanEditorEintragPanelAbfahrtLabel->setText(FahrplanZeitText(p.Stunde, p.Minute));
  // An empty train name or task text shows a dashed line instead of nothing.
  FahrplanEditorEintragPanelZugLabel->setText(p.ZugName.isEmpty() ? QStringLiteral("-------------------") : p.ZugName);
  // The task text of the working copy is passed through FahrplanAufgabeText before the label shows
  // its AufgabeText.
  FahrplanAufgabeText(p, false);
  FahrplanEditorEintragPanelAufgabeLabel->setText(
      p.AufgabeText.isEmpty() ? QStringLiteral("---------------------------------------") : p.AufgabeText);
  // Take-over is possible only while the working copy passes the check; the frame shows the same
  // result in green or red.
  const bool ok = FahrplanPanelPruefen();
  UbernemenButton->setVisible(ok);
  HintergrundFaerben(FahrplanEditorEintragFarbePanel, ok ? FarbeGruen : FarbeRot);
}

bool TFahrplanEditorForm::FahrplanPanelPruefen() { return FahrplanPruefen(FahrplanPanelDaten); }

bool TFahrplanEditorForm::FahrplanEintragPruefen(TFahrplanData &Eintrag) { return FahrplanPruefen(Eintrag); }

void TFahrplanEditorForm::HaltestellenAuswahlFuellen() {
  const TFahrplanData &p = FahrplanPanelDaten;
  // 1. the stops that allow the train, once per allowed train of that name
  FahrplanHaltestelleListbox->clear();
  // Without a train name the stop list stays empty.
  if (!p.ZugName.isEmpty()) {
    for (THaltestelle *h : HaltestelleListe) {
      if (!h) continue;
      // The inner loop does not stop at a match, so a stop lists the train once for each matching
      // entry in HaltestelleZuge.
      for (const QPointer<TZug> &z : h->HaltestelleZuge)
        if (z && z->ZugName == p.ZugName) {
          auto *i = new QListWidgetItem(h->HaltestelleName);
          // The stop's key is stored in Qt::UserRole; it is what HaltestelleName holds and what
          // the clicks read back.
          i->setData(Qt::UserRole, h->Name());
          FahrplanHaltestelleListbox->addItem(i);
        }
    }
  }
  FahrplanFahrstrasseListbox->clear();
  // 2. the chosen stop selected
  for (int i = 0; i < FahrplanHaltestelleListbox->count(); ++i)
    if (FahrplanHaltestelleListbox->item(i)->data(Qt::UserRole).toString() == p.HaltestelleName) {
      FahrplanHaltestelleListbox->setCurrentRow(i);
      break;
    }
  // 3. its active routes to a stop where the train may drive
  if (THaltestelle *h = FahrplanHaltestelleZu(p.HaltestelleName)) {
    for (TFahrstrasse *f : h->Fahrstrassen()) {
      // Hidden routes are skipped, and so are routes whose target number gives no stop.
      if (f->FahrstrasseAusgeblendet) continue;
      THaltestelle *ziel = HaltestelleNachNr(f->ZielHaltestelleNr);
      if (!ziel) continue;
      bool zugDa = false;
      for (const QPointer<TZug> &z : ziel->HaltestelleZuge)
        if (z && z->ZugName == p.ZugName) zugDa = true;
      // A route is offered only if the same train name is also allowed at its target stop.
      if (!zugDa) continue;
      auto *i = new QListWidgetItem(f->FahrstrasseName);
      i->setData(Qt::UserRole, f->Name());
      FahrplanFahrstrasseListbox->addItem(i);
    }
  }
  // 4. the chosen route selected
  for (int i = 0; i < FahrplanFahrstrasseListbox->count(); ++i)
    if (FahrplanFahrstrasseListbox->item(i)->data(Qt::UserRole).toString() == p.FahrstrasseName) {
      FahrplanFahrstrasseListbox->setCurrentRow(i);
      break;
    }
}

// ---- the choices ---------------------------------------------------------------------------

void TFahrplanEditorForm::FahrplanRadioGroupClick(int Index) {
  // The button id (0 to 2) becomes the entry type, the same value FahrplanVSTClick switches on.
  FahrplanPanelDaten.EintragTyp = Index;
  // The kind shows its boxes and hides the train and route boxes where they do not apply.
  switch (Index) {
  case FahrplanFahrstrasse:
    ZugAuswahlGroupBox->show();
    FahrstrassenGroupBox->show();
    AblaufsteuerungGroupBox->hide();
    SoundGroupBox->hide();
    break;
  case FahrplanAblauf:
    ZugAuswahlGroupBox->hide();
    FahrstrassenGroupBox->hide();
    AblaufsteuerungGroupBox->show();
    break;
  case FahrplanSound:
    ZugAuswahlGroupBox->hide();
    FahrstrassenGroupBox->hide();
    SoundGroupBox->show();
    break;
  default:
    break;
  }
  FahrplanGeaendert = true;
  PanelAnzeigen();
}

void TFahrplanEditorForm::FahrplanLokListboxClick(int Zeile) {
  // The row is an index into ZugListe; a row out of range or a null train does nothing.
  if (Zeile < 0 || Zeile >= ZugListe.size() || !ZugListe[Zeile]) return;
  TZug *z = ZugListe[Zeile];
  FahrplanLokNameLabel->setText(z->ZugName);
  FahrplanLokNameLabel->show();
  FahrplanLokImage->SetBild(z->ZugImage ? z->ZugImage->Bild() : QPixmap());
  FahrplanLokImage->show();
  // Both the address and the name are kept: the address is what FahrplanVSTLoadNode later uses to
  // find the train's current name.
  FahrplanPanelDaten.ZugAdresse = z->Adresse;
  FahrplanPanelDaten.ZugName = z->ZugName;
  // The stop and route lists are rebuilt for the new train from the working copy's stop and route
  // keys.
  HaltestellenAuswahlFuellen();
  FahrplanGeaendert = true;
  PanelAnzeigen();
}

void TFahrplanEditorForm::FahrplanHaltestelleListboxClick(int Zeile) {
  // An invalid row gives a null item and the click is ignored.
  QListWidgetItem *i = FahrplanHaltestelleListbox->item(Zeile);
  if (!i) return;
  FahrplanFahrstrasseListbox->clear();
  const QString schluessel = i->data(Qt::UserRole).toString();
  // A route of the stop chosen before is no route of this one.
  if (schluessel != FahrplanPanelDaten.HaltestelleName) FahrplanPanelDaten.FahrstrasseName.clear();
  FahrplanPanelDaten.HaltestelleName = schluessel;
  if (THaltestelle *h = FahrplanHaltestelleZu(schluessel))
    for (TFahrstrasse *f : h->Fahrstrassen()) {
      if (f->FahrstrasseAusgeblendet) continue;
      auto *r = new QListWidgetItem(f->FahrstrasseName);
      r->setData(Qt::UserRole, f->Name());
      FahrplanFahrstrasseListbox->addItem(r);
    }
  FahrplanGeaendert = true;
  PanelAnzeigen();
}

void TFahrplanEditorForm::FahrplanFahrstrasseListboxClick(int Zeile) {
  QListWidgetItem *i = FahrplanFahrstrasseListbox->item(Zeile);
  if (!i) return;
  // Called before the newly chosen route is marked through FahrstrasseMarkieren.
  FahrstrassenMarkierungLoeschen();
  FahrplanPanelDaten.FahrstrasseName = i->data(Qt::UserRole).toString();
  // If the stop and route keys do not resolve to a route, nothing is marked, but the key is still
  // kept in the working copy.
  if (TFahrstrasse *f = FahrplanFahrstrasseZu(FahrplanPanelDaten.HaltestelleName, FahrplanPanelDaten.FahrstrasseName))
    FahrstrasseMarkieren(f, true);
  FahrplanGeaendert = true;
  PanelAnzeigen();
}

void TFahrplanEditorForm::FahrplanAblausteuerungListBoxClick(int Zeile) {
  QListWidgetItem *i = FahrplanAblausteuerungListBox->item(Zeile);
  if (!i) return;
  // Both the row and the name are kept; the name is what ProgrammIdxFinden uses to find the row
  // again after the list changes.
  FahrplanPanelDaten.ProgrammIdx = Zeile;
  FahrplanPanelDaten.ProgrammName = i->text();
  FahrplanGeaendert = true;
  PanelAnzeigen();
}

void TFahrplanEditorForm::FahrplanSoundAuswahlBtnClick() {
  QString datei;
  // The dialog starts in the Sound folder under the program path; the file name is taken only when
  // the dialog returns true.
  if (DateiOeffnenDialog(QString(), PfadAufloesen(ProgrammPfad() + QStringLiteral("Sound/")),
                         QStringLiteral("Gleisplan Dateien (*.Wav)|*.Wav"), datei, this)) {
    FahrplanSoundEdit->setText(datei);
    FahrplanPanelDaten.SoundDatei = datei;
  }
  FahrplanGeaendert = true;
  PanelAnzeigen();
}

void TFahrplanEditorForm::FahrplanSoundListBoxClick(int Zeile) {
  // The hidden list gives the output number for the clicked row; a row beyond it is ignored.
  QListWidgetItem *nr = FahrplanSoundNrListBox->item(Zeile);
  if (!nr) return;
  // Both lists are kept on the same row, since the test button and EintragInsPanel read the row
  // back.
  FahrplanSoundListBox->setCurrentRow(Zeile);
  FahrplanSoundNrListBox->setCurrentRow(Zeile);
  bool ok = false;
  const qint32 ort = nr->text().toInt(&ok);
  // Text that is not a number leaves the stored output unchanged.
  if (ok) FahrplanPanelDaten.SoundOrt = ort;
  FahrplanGeaendert = true;
  PanelAnzeigen();
}

void TFahrplanEditorForm::FahrplanSoundTestBtnClick() {
  // With no current row the index is -1, the item is null and nothing is played.
  QListWidgetItem *nr = FahrplanSoundNrListBox->item(FahrplanSoundListBox->currentRow());
  if (!nr) return;
  // The file comes from the read-only edit and the output from the hidden list's row.
  SoundAbspielen(FahrplanSoundEdit->text(), nr->text().toInt(), false);
}

// ---- departure time ------------------------------------------------------------------------

void TFahrplanEditorForm::ZeitAnzeigen() {
  // Hours 13 to 23 show "PM"; every hour from 0 to 12 shows "AM".
  ZeitLabel->setText(FahrplanPanelDaten.Stunde >= 13 ? QStringLiteral("PM") : QStringLiteral("AM"));
  if (FahrplanUhr) {
    // The dial is given the working copy's time and redrawn, so it always follows the stored
    // values rather than the edits.
    FahrplanUhr->Zeit = QTime(FahrplanPanelDaten.Stunde, FahrplanPanelDaten.Minute);
    FahrplanUhr->ZeigerZeichnen();
    FahrplanUhr->update();
  }
}

void TFahrplanEditorForm::FahrplanZeitSpeedBClick(int Tag) {
  // An edit that holds no valid number keeps the value it had.
  auto lesen = [](const QLineEdit *e, qint32 Vorher, qint32 Max) {
    bool ok = false;
    const qint32 v = e->text().toInt(&ok);
    return ok && v >= 0 && v <= Max ? v : Vorher;
  };
  qint32 h = lesen(FahrplanStundeEdit, FahrplanPanelDaten.Stunde, 23);
  qint32 m = lesen(FahrplanMinuteEdit, FahrplanPanelDaten.Minute, 59);
  // The hour wraps: 23 up gives 0 and 0 down gives 23.
  auto stundeAuf = [&h] { h = h == 23 ? 0 : h + 1; };
  auto stundeAb = [&h] { h = h == 0 ? 23 : h - 1; };
  switch (Tag) {
  case 1:
    stundeAuf();
    break;
  case 2:
    stundeAb();
    break;
  case 3:
    // Minute up past 59 carries into the hour: 23:59 becomes 00:00.
    if (m == 59) {
      m = 0;
      stundeAuf();
    } else {
      ++m;
    }
    break;
  case 4:
    // Minute down below 0 borrows from the hour: 00:00 becomes 23:59.
    if (m == 0) {
      m = 59;
      stundeAb();
    } else {
      --m;
    }
    break;
  default:
    // An unknown tag returns before anything is written.
    return;
  }
  // The edits are rewritten from the clean values, so a rejected text like "75" is replaced by the
  // number actually used.
  FahrplanStundeEdit->setText(ZweiStellen(h));
  FahrplanMinuteEdit->setText(ZweiStellen(m));
  FahrplanPanelDaten.Stunde = h;
  FahrplanPanelDaten.Minute = m;
  ZeitAnzeigen();
  FahrplanGeaendert = true;
  PanelAnzeigen();
}

// ---- take-over -----------------------------------------------------------------------------

void TFahrplanEditorForm::UbernemenButtonClick() {
  // The boxes are hidden first, even when nothing can be taken over.
  BoxenVerbergen();
  TFahrplanKnoten *k = Fokus();
  // A take-over needs both a focused node and an entry loaded through a click.
  if (!k || !AktuellerEintrag) return;
  PanelInEintrag(AktuellerEintrag->Daten);
  // The validity comes from checking the working copy, and StatusText is read from it after that
  // check has run.
  AktuellerEintrag->Daten.Gueltig = FahrplanPanelPruefen();
  AktuellerEintrag->Daten.StatusText = FahrplanPanelDaten.StatusText;
  FahrplanGeaendert = true;
  // The departure may have changed, so the entries are re-sorted by time before the tree is
  // redrawn.
  Sortieren();
  FahrplanVSTNeuZeichnen();
}

void TFahrplanEditorForm::Sortieren() {
  // By departure, 00:00 last; a stable sort, so equal times keep their order. Timetables compare
  // equal and stay where they are.
  FAnzeigeLaeuft = true;
  // Taking the children out can change the current item, so it is saved here and set again after
  // the sort.
  QTreeWidgetItem *fokus = FahrplanVST->currentItem();
  for (TFahrplanKnoten *f : Fahrplaene()) {
    // Each timetable's entries are sorted on their own; entries never move between timetables.
    QList<QTreeWidgetItem *> kinder = f->takeChildren();
    std::stable_sort(kinder.begin(), kinder.end(), [](QTreeWidgetItem *a, QTreeWidgetItem *b) {
      // FahrplanSortierZeit gives the key; equal keys keep their order because the sort is stable.
      return FahrplanSortierZeit(static_cast<TFahrplanKnoten *>(a)->Daten) <
             FahrplanSortierZeit(static_cast<TFahrplanKnoten *>(b)->Daten);
    });
    f->addChildren(kinder);
  }
  // The flag stays up until the focus is restored, so none of this reshuffling counts as a user
  // edit.
  if (fokus) FahrplanVST->setCurrentItem(fokus);
  FAnzeigeLaeuft = false;
}

// ---- node payload --------------------------------------------------------------------------

QByteArray TFahrplanEditorForm::FahrplanVSTSaveNode(const TFahrplanKnoten *Knoten) const {
  // A null node gives an empty byte array.
  return Knoten ? FahrplanDatenSchreiben(Knoten->Daten) : QByteArray();
}

bool TFahrplanEditorForm::FahrplanVSTLoadNode(TFahrplanKnoten *Knoten, const QByteArray &Bytes) {
  if (!Knoten) return false;
  // The read works on a copy, so a failed read leaves the node's record untouched and returns
  // false.
  TFahrplanData d = Knoten->Daten;
  if (!FahrplanDatenLesen(Bytes, d)) return false;
  // After the read: the train's name by its address, the program's place by its name, the task
  // text and the check made again.
  if (TZug *z = AblaufZug(d.ZugAdresse)) d.ZugName = z->ZugName;
  ProgrammIdxFinden(d);
  FahrplanAufgabeText(d, true);
  // The check is run on the rebuilt record and its result is stored in Gueltig before the copy
  // goes back into the node.
  d.Gueltig = FahrplanEintragPruefen(d);
  Knoten->Daten = d;
  return true;
}
