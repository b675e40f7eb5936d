/*
 * Runs the stops editor window: a tree of stops (level 0) and their routes (level 1) next to
 * panels that show and edit the selected stop or route. The tree is filled once per run from
 * HaltestelleListe. Its nodes keep indices into that list and into each stop's FahrstrasseListe,
 * so deleting a route renumbers both the routes and their tree nodes. Each command's menu item,
 * tool button and popup entry are enabled together, from one table row per event. Saving goes
 * through HaltestellenDienst and writes only a file that was read without error.
 * HaltestellenGeaendert and ZugDatenGeaendert decide when the user is asked to save and when a
 * file is written, and BaumKlick clears both after each selection.
 */
#include "haltestellen/HaltestellenForm.h"

#include "core/BildListen.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "core/HauptfensterDaten.h"
#include "core/LogBuch.h"
#include "core/Sound.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "fahrzeuge/Zug.h"
#include "fahrzeuge/ZugDatei.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "haltestellen/FahrstrasseNeuPanel.h"
#include "haltestellen/FurAlleZugeGroupBox.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestelleEditorElement.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/HaltestellenDienst.h"
#include "haltestellen/ZugsteuerungForm.h"
#include "plattform/DienstPlatz.h"
#include "plattform/Dialoge.h"
#include "plattform/Hilfe.h"
#include "plattform/Klartext.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// The one editor window, nullptr while it does not exist; the service defaults in
// HaltestellenDienst.cpp test it before forwarding to it.
THaltestellenForm *HaltestellenForm = nullptr;
// The constructor sets this false, and HaltestellenBaumFullen sets it true once the tree holds the
// stops; while it is true, further fill requests are skipped.
bool HaltestellenEditorGefuellt = false;

namespace {

// The link to the train-data editor; ZugDatenEditor() gives the installed link or the slot's
// default one.
TDienstPlatz<TZugDatenEditorAnbindung> GZugDatenEditor;

const QColor BaumHintergrund(0xFF, 0xF8, 0xD0); // $00D0F8FF
// The preset text of the new-stop edit. While the edit still holds it, Einfuegen stays disabled,
// and its width sets the least width of the edit.
const QString NameVorgabe = QStringLiteral("Bitte Haltestelle Name eingeben");
const QString NameTitel = QStringLiteral("Haltestellen Name!");

// The tree's pictures: a stop, an active route, an inactive route.
QIcon BaumBild(int Nr) {
  // Paints a fresh 16x16 pixmap on every call. data() calls this for each decoration request, so
  // the picture follows the check state without stored icons.
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter m(&p);
  m.setRenderHint(QPainter::Antialiasing);
  // The stop is a red box with a white inset; routes are an arrow, green for Nr 1 and blue for any
  // other value.
  if (Nr == 0) {
    m.setBrush(QColor(0xC0, 0x20, 0x20));
    m.setPen(Qt::black);
    m.drawRect(2, 4, 12, 8);
    m.fillRect(4, 6, 8, 4, Qt::white);
  } else {
    m.setPen(QPen(Nr == 1 ? QColor(0x00, 0x80, 0x00) : QColor(0x00, 0x00, 0xC0), 2));
    m.drawLine(2, 8, 13, 8);
    m.drawLine(9, 4, 13, 8);
    m.drawLine(9, 12, 13, 8);
  }
  return QIcon(p);
}

// The tool-bar glyphs: 0 save, 1 new, 2 delete, 3 help, 4 leave.
QIcon KnopfBild(int Nr) {
  // Each glyph is painted on demand on a 20x20 transparent pixmap; any Nr above 3 gives the leave
  // glyph.
  QPixmap p(20, 20);
  p.fill(Qt::transparent);
  QPainter m(&p);
  m.setRenderHint(QPainter::Antialiasing);
  switch (Nr) {
  case 0:
    m.setBrush(QColor(0x30, 0x50, 0xA0));
    m.drawRect(3, 3, 14, 14);
    m.fillRect(6, 3, 8, 5, Qt::white);
    break;
  case 1:
    m.setPen(QPen(QColor(0x00, 0x90, 0x00), 3));
    m.drawLine(10, 4, 10, 16);
    m.drawLine(4, 10, 16, 10);
    break;
  case 2:
    m.setPen(QPen(QColor(0xC0, 0x00, 0x00), 3));
    m.drawLine(5, 5, 15, 15);
    m.drawLine(15, 5, 5, 15);
    break;
  case 3:
    m.setPen(QPen(QColor(0x00, 0x40, 0xC0), 2));
    m.drawEllipse(3, 3, 14, 14);
    m.drawText(QRect(3, 3, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
    break;
  default:
    m.setPen(QPen(Qt::black, 2));
    m.drawRect(4, 3, 9, 14);
    m.drawLine(10, 10, 18, 10);
    m.drawLine(15, 7, 18, 10);
    m.drawLine(15, 13, 18, 10);
    break;
  }
  return QIcon(p);
}

// The selector names the frame's object name, so the colour applies to that frame only and not to
// the child frames inside it.
QString PanelStil() { return QStringLiteral("QFrame#%1 { background-color: %2; }"); }

// The colour is read when this is called, so showEvent calls it again and the panels follow a
// colour changed while the window was hidden.
void FarbeSetzen(QFrame *Panel) {
  Panel->setStyleSheet(PanelStil().arg(Panel->objectName(), PanelFarbeAlsQColor().name()));
}

// The save of a file that was read successfully; otherwise a red log-book line.
void DateiSpeichern(bool Sicher, bool (THaltestellenDienst::*Schreiben)(const QString &), const QString &Pfad,
                    const QString &Datei) {
  // The member pointer picks which write of the installed service is called, so a test service
  // sees the call. The success answer is dropped; the write functions log their own failures.
  if (Sicher) {
    (HaltestellenDienst().*Schreiben)(Pfad);
    return;
  }
  // Tells the two refusals apart: no project open, or the last read of this file failed.
  LogBuchEintrag(ProjektAktiv ? Datei + QString::fromUtf8(" nicht gespeichert: die Datei wurde nicht fehlerfrei "
                                                          "gelesen und bleibt wie sie ist")
                              : Datei + QString::fromUtf8(" nicht gespeichert: kein Projekt geöffnet"),
                 1);
}

void HaltestellenDateiSchreiben() {
  DateiSpeichern(HaltestellenDienst().HaltestellenSicherGeladen(), &THaltestellenDienst::HaltestellenSpeichern,
                 HaltestellenDateiPfad(), QStringLiteral("Haltestellendatei"));
}

void FahrstrassenDateiSchreiben() {
  DateiSpeichern(HaltestellenDienst().FahrstrassenSicherGeladen(), &THaltestellenDienst::FahrstrassenSpeichern,
                 FahrstrassenDateiPfad(), QStringLiteral("Fahrstrassendatei"));
}

// The train file holds, among other things, which trains each stop allows, so LokCheckBoxClick
// writes it at once.
void ZugDateiSchreiben() { FahrzeugDienst().ZugdateiGeschuetztSpeichern(ZugDateiPfad()); }

// Gives nullptr for any index outside the list, such as a negative one.
THaltestelle *HaltestelleAn(qint32 i) { return i >= 0 && i < HaltestelleListe.size() ? HaltestelleListe[i] : nullptr; }

// True when any command of the list names this stop number; null entries are skipped.
bool BefehlDerHaltestelle(const TBefehlListe &Liste, qint32 HaltestelleNr) {
  for (const TBefehlZeiger &b : Liste)
    if (b && b->HaltestelleNr == HaltestelleNr) return true;
  return false;
}

} // namespace

// The installed train-data editor link, or the default one when none is installed.
TZugDatenEditorAnbindung &ZugDatenEditor() { return GZugDatenEditor.Aktiv(); }
TZugDatenEditorAnbindung *ZugDatenEditorSetzen(TZugDatenEditorAnbindung *Anbindung) {
  return GZugDatenEditor.Setzen(Anbindung);
}

// ---- tree nodes

THaltestellenEintrag::THaltestellenEintrag(const HaltestellenKnoten &Knoten) : Knoten(Knoten) {
  // Stops can only be selected; routes also get a check box (active or inactive) and can be
  // renamed in place.
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (Knoten.Ebene == 1) f |= Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
  setFlags(f);
  // Sets the check state through the base item, so the route shows a check box from the start;
  // Angehakt and data() read it back.
  if (Knoten.Ebene == 1) QTreeWidgetItem::setData(0, Qt::CheckStateRole, Qt::Unchecked);
}

// Text, picture and colour are computed from Knoten on each request rather than stored. Changing
// Knoten and emitting dataChanged is therefore enough to repaint the node.
QVariant THaltestellenEintrag::data(int Spalte, int Rolle) const {
  const bool route = Knoten.Ebene == 1;
  switch (Rolle) {
  case Qt::DisplayRole:
  case Qt::EditRole:
    return route ? Knoten.FahrstrasseText : Knoten.HaltestelleText;
  case Qt::DecorationRole:
    return BaumBild(route ? (Angehakt() ? 1 : 2) : 0);
  case Qt::ForegroundRole:
    // Active routes are black and inactive ones blue. Stops are red when Markiert, which the tree
    // fill sets for a stop without a HaltestelleElement and EinfuegenClick sets for each new stop.
    if (route) return QColor(Angehakt() ? Qt::black : Qt::blue);
    return QColor(Knoten.Markiert ? Qt::red : Qt::black);
  default:
    return QTreeWidgetItem::data(Spalte, Rolle);
  }
}

// An edited text goes into Knoten.FahrstrasseText rather than into the item's own data.
// emitDataChanged then fires itemChanged, which BaumGeaendert turns into a rename. Texts of stops
// are ignored.
void THaltestellenEintrag::setData(int Spalte, int Rolle, const QVariant &Wert) {
  if (Rolle == Qt::EditRole || Rolle == Qt::DisplayRole) {
    if (Knoten.Ebene != 1) return;
    Knoten.FahrstrasseText = Wert.toString();
    emitDataChanged();
    return;
  }
  // The check state and every other role go to the base item, where data() finds them.
  QTreeWidgetItem::setData(Spalte, Rolle, Wert);
}

// ---- name check

bool HaltestelleNamePruefen(const QString &Name) {
  // An empty name fails without a message; a name with a space shows a warning before it fails.
  bool gut = !Name.isEmpty();
  for (QChar c : Name)
    if (c == QLatin1Char(' ')) {
      Application_MessageBox(QStringLiteral("Haltestelle darf keine Leerzeichen enthalten"), NameTitel, MB_ICONWARNING);
      gut = false;
    }
  if (!gut) return false;
  // Control and format characters are checked only once the name has passed the space check.
  for (QChar c : Name)
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) {
      Application_MessageBox(QStringLiteral("Haltestelle darf keine Steuerzeichen enthalten"), NameTitel, MB_ICONWARNING);
      return false;
    }
  // A round trip through Windows-1252 finds characters the stops file cannot hold: any name that
  // does not come back unchanged is refused.
  if (Win1252Dekodieren(Win1252Kodieren(Name)) != Name) {
    Application_MessageBox(QString::fromUtf8("Haltestelle enthält Zeichen, die die Haltestellendatei nicht "
                                             "speichern kann"),
                           NameTitel, MB_ICONWARNING);
    return false;
  }
  return true;
}

// ---- the window

THaltestellenForm::THaltestellenForm() : TFenster("HaltestellenForm", QString::fromUtf8("Haltestellen")) {
  // CustomizeWindowHint without a close-button hint leaves the title bar without a close button.
  // Leaving therefore goes through Schliessen (the menu item or the leave button), which saves
  // first.
  setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint);
  // The window's first size; Anordnen later derives the parts' geometry from the client area.
  resize(1236, 627);
  setMinimumSize(800, 630);
  // The window lives for the run, and the tree is filled once per run.
  ::HaltestellenEditorGefuellt = false;

  // The menu bar comes first, because it creates the client area that every later part is placed
  // on.
  QWidget *flaeche = MenuBauen();
  KnopfLeisteBauen(flaeche);
  BaumBauen(flaeche);
  HaltestellePanelBauen(flaeche);

  // The route panel is filled when a route is shown; the two panels over it build themselves.
  FahrstrassePanel = FormElement<QFrame>(flaeche, "FahrstrassePanel");
  // Opened by FurAlleZugeOeffnen, which disables the tree; the Geschlossen handler below enables
  // it again.
  FurAlleZugeGroupBox = new TFurAlleZugeGroupBox(flaeche);
  connect(FurAlleZugeGroupBox, &TFurAlleZugeGroupBox::Geschlossen, this, [this] {
    // Re-enables the tree that FurAlleZugeOeffnen disabled while the group box is open.
    HaltestellenVST->setEnabled(true);
    // A later tree click clears ZugDatenGeaendert, so the changed lines are written now (under
    // the routes file's safe-load rule) rather than left to the close of the editor.
    if (ZugDatenGeaendert) FahrstrassenDateiSchreiben();
    // the route view shows the lines as they are now
    if (GewaehlteFahrstrasse && FahrstrassePanel->isVisible()) FahrstrasseAnzeigen();
  });
  // Opened by NeueFahrstrasseClick, which disables the tree, the close item and the leave button.
  // Uebernommen adds the new route to the tree, and Geschlossen restores those controls.
  FahrstrasseNeuPanel = new TFahrstrasseNeuPanel(flaeche);
  connect(FahrstrasseNeuPanel, &TFahrstrasseNeuPanel::Uebernommen, this, &THaltestellenForm::FahrstrasseUebernommen);
  connect(FahrstrasseNeuPanel, &TFahrstrasseNeuPanel::Geschlossen, this, [this] {
    // Sets the same enable row as a taken-over route, since closing ends the new-route panel
    // either way.
    BefehleSetzen(NeueFahrstrasseFertig);
    HaltestellenVST->setEnabled(true);
    SchliessenMenuItem->setEnabled(true);
    VerlassenButton->setEnabled(true);
  });

  // These two panels are created after the route panels. As later siblings they lie above them,
  // and they are also raised when shown.
  HaltestelleNeuPanelBauen(flaeche);
  NameAendernPanelBauen(flaeche);

  // Lays the parts out once for the first size; resize and show events repeat this.
  Anordnen();
  HaltestellePanel->hide();
  FahrstrassePanel->hide();
}

// Gives the client area that holds everything below the menu bar.
QWidget *THaltestellenForm::MenuBauen() {
  auto *menu = FormElement<QMenuBar>(this, "MainMenu");
  SchliessenMenuItem = menu->addAction(QString::fromUtf8("Haltestelleneditor schließen"));
  connect(SchliessenMenuItem, &QAction::triggered, this, &THaltestellenForm::Schliessen);
  FHaltestellenMenu = menu->addMenu(QStringLiteral("Haltestellen"));
  // Each command stores its menu item in FBefehle, next to its tool button and popup entry, so
  // BefehleSetzen can switch all three together.
  FBefehle[NeueHaltestelle].Menu = FHaltestellenMenu->addAction(QStringLiteral("Neue Haltestelle erstellen"));
  FBefehle[HaltestelleLoeschen].Menu = FHaltestellenMenu->addAction(QString::fromUtf8("Haltestelle Löschen"));
  FFahrstrassenMenu = menu->addMenu(QString::fromUtf8("Fahrstraßen"));
  FBefehle[NeueFahrstrasse].Menu = FFahrstrassenMenu->addAction(QString::fromUtf8("&Neue Fahrstraßen Erstellen"));
  FBefehle[FahrstrasseUmbenennen].Menu = FFahrstrassenMenu->addAction(QString::fromUtf8("&Fahrstraßen Namen ändern"));
  FBefehle[FahrstrasseLoeschen].Menu = FFahrstrassenMenu->addAction(QString::fromUtf8("Fahrstraße &Lösschen"));
  FFahrstrassenMenu->addSeparator();
  NichtAktiveMenuItem = FFahrstrassenMenu->addAction(QString::fromUtf8("Nicht &aktive Fahrstraßen anzeigen"));
  connect(NichtAktiveMenuItem, &QAction::triggered, this, &THaltestellenForm::NichtAktiveAnzeigenClick);
  // The two menus' own actions are stored as commands too, so the table can disable a whole menu
  // (its first and fourth columns).
  FBefehle[HaltestellenMenu].Menu = FHaltestellenMenu->menuAction();
  FBefehle[FahrstrassenMenu].Menu = FFahrstrassenMenu->menuAction();
  // The menu bar's height offsets the client area's starting rectangle, so positions inside it
  // count from below the bar.
  const int menuHoehe = menu->sizeHint().height();

  // Everything below the menu bar sits in one client area, so the positions are the form's.
  auto *flaeche = FormElement<QWidget>(this, "Flaeche", {0, menuHoehe, width(), height() - menuHoehe});
  // The layout gives the menu bar its row and the client area the rest, and resizes the client
  // area with the window.
  auto *lay = new QVBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setMenuBar(menu);
  lay->addWidget(flaeche);
  LeistenSetzen(menu, nullptr);
  return flaeche;
}

// The tool bar; Anordnen places it and its last two buttons.
void THaltestellenForm::KnopfLeisteBauen(QWidget *Flaeche) {
  SpeedBtnPanel = FormElement<QFrame>(Flaeche, "SpeedBtnPanel");
  // Each button is 24x24 at x = Left in the tool bar. Help and leave are made at 0, because
  // Anordnen moves them to the bar's right end.
  auto knopf = [this](const QString &Hinweis, int Bild, int Left) {
    return Werkzeugknopf(SpeedBtnPanel, {}, {Left, 2, 24, 24}, KnopfBild(Bild), Hinweis);
  };
  AllesSpeichernButton = knopf(QStringLiteral("Alles speichern"), 0, 72);
  FBefehle[NeueHaltestelle].Knopf = knopf(QStringLiteral("Neue Haltestellen erstellen"), 1, 160);
  FBefehle[HaltestelleLoeschen].Knopf = knopf(QString::fromUtf8("Haltestellen Lösschen"), 2, 184);
  FBefehle[NeueFahrstrasse].Knopf = knopf(QString::fromUtf8("Neue Fahrstraße erstellen"), 1, 240);
  FBefehle[FahrstrasseLoeschen].Knopf = knopf(QString::fromUtf8("Fahrstraße lösschen"), 2, 264);
  HilfeButton = knopf(QStringLiteral("Help overview"), 3, 0);
  VerlassenButton = knopf(QString::fromUtf8("Fahrstraßen-Editor verlassen"), 4, 0);
  connect(AllesSpeichernButton, &QToolButton::clicked, this, &THaltestellenForm::AllesSpeichern);
  connect(HilfeButton, &QToolButton::clicked, this, &THaltestellenForm::HilfeClick);
  connect(VerlassenButton, &QToolButton::clicked, this, &THaltestellenForm::Schliessen);
}

// The tree of stops and routes (Anordnen places it), its popup, and the commands bound.
void THaltestellenForm::BaumBauen(QWidget *Flaeche) {
  HaltestellenVST = FormElement<QTreeWidget>(Flaeche, "HaltestellenVST");
  HaltestellenVST->setHeaderHidden(true);
  HaltestellenVST->setColumnCount(1);
  // F2, or a click on an already selected item, starts an in-place edit; only route nodes accept
  // it, through their flags.
  HaltestellenVST->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  HaltestellenVST->setContextMenuPolicy(Qt::CustomContextMenu);
  HaltestellenVST->setStyleSheet(QStringLiteral("QTreeWidget { background-color: %1; }"
                                                "QTreeWidget::item:selected:active { background: lime; color: black; }"
                                                "QTreeWidget::item:selected:!active { background: #FFC000; "
                                                "border: 1px solid blue; }")
                                     .arg(BaumHintergrund.name()));
  // BaumKlick works from currentItem, which the click has already set.
  connect(HaltestellenVST, &QTreeWidget::itemClicked, this, [this] { BaumKlick(); });
  // itemChanged fires both for a check-box change and for a text edit, and BaumGeaendert tells the
  // two apart.
  connect(HaltestellenVST, &QTreeWidget::itemChanged, this,
          [this](QTreeWidgetItem *Knoten, int) { BaumGeaendert(Knoten); });

  HaltestellenPopup = new QMenu(this);
  FBefehle[NeueHaltestelle].Popup = HaltestellenPopup->addAction(QStringLiteral("Neue Haltestelle &erstellen"));
  FBefehle[NeueFahrstrasse].Popup = HaltestellenPopup->addAction(QString::fromUtf8("&Neue Fahrstraße erstellen"));
  FBefehle[HaltestelleLoeschen].Popup = HaltestellenPopup->addAction(QString::fromUtf8("&Haltestelle lösschen"));
  HaltestellenPopup->addSeparator();
  FBefehle[FahrstrasseLoeschen].Popup = HaltestellenPopup->addAction(QString::fromUtf8("Fahrstraße &lösschen"));
  FBefehle[FahrstrasseUmbenennen].Popup = HaltestellenPopup->addAction(QString::fromUtf8("&Fahrstraße Name ändern"));
  // A right click first makes the item under the cursor current and runs BaumKlick, so the popup's
  // entries are enabled for that item. A click on empty space keeps the previous current item.
  connect(HaltestellenVST, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
    if (QTreeWidgetItem *k = HaltestellenVST->itemAt(p)) HaltestellenVST->setCurrentItem(k);
    BaumKlick();
    HaltestellenPopup->popup(HaltestellenVST->viewport()->mapToGlobal(p));
  });

  // Commands: menu item and button act the same; of the popup only rename is bound (the
  // delete-stop command carries no action: stops are not deleted here).
  auto binden = [this](TBefehl b, void (THaltestellenForm::*Aktion)()) {
    // Parts a command lacks stay nullptr and are skipped, e.g. the rename command has no tool
    // button.
    if (FBefehle[b].Menu) connect(FBefehle[b].Menu, &QAction::triggered, this, Aktion);
    if (FBefehle[b].Knopf) connect(FBefehle[b].Knopf, &QToolButton::clicked, this, Aktion);
  };
  binden(NeueHaltestelle, &THaltestellenForm::NeueHaltestelleClick);
  binden(FahrstrasseUmbenennen, &THaltestellenForm::UmbenennenClick);
  binden(NeueFahrstrasse, &THaltestellenForm::NeueFahrstrasseClick);
  binden(FahrstrasseLoeschen, &THaltestellenForm::FahrstrasseLoeschenClick);
  connect(FBefehle[FahrstrasseUmbenennen].Popup, &QAction::triggered, this, &THaltestellenForm::UmbenennenClick);
}

// The stop panel (Anordnen places it).
void THaltestellenForm::HaltestellePanelBauen(QWidget *Flaeche) {
  HaltestellePanel = FormElement<QFrame>(Flaeche, "HaltestellePanel");
  QWidget *p = HaltestellePanel;
  HaltestelleLabel = FettLabel(p, QString(), 20, 10, "HaltestelleLabel");
  HaltestelleLabel->setFixedWidth(400);
  FormElement<QLabel>(p, {}, {20, 40, 150, 15}, QStringLiteral("Art Haltestelle"));
  HaltestelleArtListBox = FormElement<QListWidget>(p, "HaltestelleArtListBox", {20, 58, 150, 76});
  FormElement<QLabel>(p, {}, {190, 28, 100, 30}, QStringLiteral("Wartezeit \nbei Halt"));
  WarteZeitListBox = FormElement<QListWidget>(p, "WarteZeitListBox", {190, 58, 80, 160});
  FormElement<QLabel>(p, {}, {290, 40, 150, 15}, QStringLiteral("Sound"));
  SoundOrtListBox = FormElement<QListWidget>(p, "SoundOrtListBox", {290, 58, 150, 18 * 4 + 4});
  // Selecting any entry marks the stop data as changed. The values reach the stop only in
  // HaltestelleDatenSpeichern.
  for (QListWidget *l : {HaltestelleArtListBox, WarteZeitListBox, SoundOrtListBox})
    connect(l, &QListWidget::itemClicked, this, [] { HaltestellenGeaendert = true; });

  auto *gruppe = FormElement<QFrame>(p, "SoundBeiAbfahrt", {460, 40, 330, 80});
  gruppe->setFrameShape(QFrame::Box);
  FormElement<QLabel>(gruppe, {}, {8, 2, 200, 15}, QStringLiteral("Sound bei Abfahrt"));
  HaltestelleSoundEdit = FormElement<QLineEdit>(gruppe, "HaltestelleSoundEdit", {8, 22, 250, 21}, QString(),
                                                QString::fromUtf8("Mit Mause Rechts löschen"));
  HaltestelleSoundEdit->setContextMenuPolicy(Qt::NoContextMenu);
  // eventFilter catches the right click, which clears the sound file, since the edit has no
  // context menu.
  HaltestelleSoundEdit->installEventFilter(this);
  SoundOeffnenButton = FormElement<QToolButton>(gruppe, {}, {262, 22, 24, 21}, QStringLiteral("..."),
                                                QString::fromUtf8("Sound Datei Öffnen"));
  SoundAbspielenButton = FormElement<QToolButton>(gruppe, {}, {290, 22, 24, 21}, QString::fromUtf8("▶"),
                                                  QStringLiteral("Sound Abspielen"));
  HaltestelleSoundLangeLabel = FormElement<QLabel>(gruppe, "HaltestelleSoundLangeLabel", {8, 50, 200, 15});
  connect(SoundOeffnenButton, &QToolButton::clicked, this, &THaltestellenForm::SoundOeffnenClick);
  connect(SoundAbspielenButton, &QToolButton::clicked, this, &THaltestellenForm::SoundAbspielenClick);
  FormElement<QLabel>(p, {}, {20, 225, 250, 15}, QStringLiteral("Loks die hierhin fahren durfen"));
}

void THaltestellenForm::HaltestelleNeuPanelBauen(QWidget *Flaeche) {
  HaltestelleNeuPanel = FormElement<QFrame>(Flaeche, "HaltestelleNeuPanel");
  HaltestelleNeuPanel->setFrameShape(QFrame::Panel);
  HaltestelleNeuPanel->setAutoFillBackground(true); // stands over the tree
  QWidget *p = HaltestelleNeuPanel;
  FormElement<QLabel>(p, {}, {8, 4, 130, 15}, QStringLiteral("Neue Haltestelle"));
  HaltestelleNameEdit = FormElement<QLineEdit>(p, "HaltestelleNameEdit", NameVorgabe);
  EinfuegenButton = FormElement<QPushButton>(p, {}, QString::fromUtf8("Einfügen"));
  NeuAbbrechenButton = FormElement<QPushButton>(p, {}, QStringLiteral("Abbrechen"));
  // 145 x 97 with a 129 wide edit and two 62 wide buttons, wider where the font in use needs
  // room for the preset name and the captions
  const QFontMetrics m(HaltestelleNameEdit->font());
  const int knopf = std::max(
      {62, m.horizontalAdvance(EinfuegenButton->text()) + 16, m.horizontalAdvance(NeuAbbrechenButton->text()) + 16});
  const int edit = std::max({129, m.horizontalAdvance(NameVorgabe) + 12, 2 * knopf + 5});
  HaltestelleNameEdit->setGeometry(8, 24, edit, 21);
  EinfuegenButton->setGeometry(8, 56, knopf, 25);
  // Aligns the cancel button's right edge with the edit's right edge.
  NeuAbbrechenButton->setGeometry(8 + edit - knopf, 56, knopf, 25);
  HaltestelleNeuPanel->setGeometry(24, 40, edit + 16, 97);
  // Only edits by the user emit textEdited. NeueHaltestelleClick therefore disables the button
  // itself when it puts the preset text back.
  connect(HaltestelleNameEdit, &QLineEdit::textEdited, this,
          [this](const QString &t) { EinfuegenButton->setEnabled(t != NameVorgabe); });
  connect(EinfuegenButton, &QPushButton::clicked, this, &THaltestellenForm::EinfuegenClick);
  connect(NeuAbbrechenButton, &QPushButton::clicked, this, &THaltestellenForm::AbbrechenClick);
  HaltestelleNeuPanel->hide();
}

void THaltestellenForm::NameAendernPanelBauen(QWidget *Flaeche) {
  FahrstrasseNameAendernPanel = FormElement<QFrame>(Flaeche, "FahrstrasseNameAendernPanel", {240, 40, 457, 81});
  FahrstrasseNameAendernPanel->setFrameShape(QFrame::Panel);
  QWidget *p = FahrstrasseNameAendernPanel;
  FahrstrasseNameAendernEdit = FormElement<QLineEdit>(p, "FahrstrasseNameAendernEdit", {10, 12, 437, 21});
  AendernButton = FormElement<QPushButton>(p, {}, {10, 44, 90, 25}, QString::fromUtf8("&Ändern"));
  UmbenennenAbbrechenButton = FormElement<QPushButton>(p, {}, {110, 44, 90, 25}, QStringLiteral("&Abbrechen"));
  // Any edit enables Ändern; AendernClick still ignores an empty text and any node that is not a
  // route.
  connect(FahrstrasseNameAendernEdit, &QLineEdit::textEdited, this, [this] { AendernButton->setEnabled(true); });
  connect(AendernButton, &QPushButton::clicked, this, &THaltestellenForm::AendernClick);
  connect(UmbenennenAbbrechenButton, &QPushButton::clicked, this, &THaltestellenForm::UmbenennenAbbrechenClick);
  FahrstrasseNameAendernPanel->hide();
}

THaltestellenForm::~THaltestellenForm() {
  // The stops it owns go with it (their routes with them); the list must not keep them.
  // (each stop takes itself out of HaltestelleListe).
  HaltestellenVST->clear();
  qDeleteAll(Flaeche()->findChildren<THaltestelle *>(QString(), Qt::FindDirectChildrenOnly));
}

// The tree has a fixed width of 353. The stop panel, the route panel and the new-route panel share
// the rectangle to its right, which is why only one of them is shown at a time.
void THaltestellenForm::Anordnen() {
  // Laid out for the content's size (the window's, until its content scrolls).
  const int w = Flaeche()->width(), h = Flaeche()->height();
  SpeedBtnPanel->setGeometry(8, 0, w - 20, 28);
  // Help and leave sit 60 and 30 px from the tool bar's right end, so they follow a resize.
  HilfeButton->move(SpeedBtnPanel->width() - 60, 2);
  VerlassenButton->move(SpeedBtnPanel->width() - 30, 2);
  HaltestellenVST->setGeometry(8, 32, 353, h - 100);
  HaltestellePanel->setGeometry(368, 30, w - 388, h - 100);
  FahrstrassePanel->setGeometry(368, 30, w - 388, h - 100);
  // The new-route panel takes the stop panel's rectangle.
  if (FahrstrasseNeuPanel) FahrstrasseNeuPanel->setGeometry(HaltestellePanel->geometry());
}

void THaltestellenForm::resizeEvent(QResizeEvent *e) {
  TFenster::resizeEvent(e);
  Anordnen();
}

// Each show starts clean: enables the "window shown" command row, recolours the panels, hides both
// data panels and refills the kind and waiting-time lists.
void THaltestellenForm::showEvent(QShowEvent *e) {
  TFenster::showEvent(e);
  BefehleSetzen(FensterGezeigt);
  for (QFrame *p : {SpeedBtnPanel, HaltestellePanel, FahrstrassePanel}) FarbeSetzen(p);
  Anordnen();
  HaltestellePanel->hide();
  FahrstrassePanel->hide();
  HaltestelleArtListBox->clear();
  HaltestelleArtListBox->addItems({QStringLiteral("Bahnhof"), QStringLiteral("Schattenbahnhof"),
                                   QStringLiteral("Abstellgleis"), QStringLiteral("Durchfahrtsgleis")});
  WarteZeitListBox->clear();
  // Fifty waiting times, 1000 to 50000 ms. A stop whose time is not one of them selects nothing,
  // so saving keeps its own value.
  for (int i = 1; i <= 50; ++i) WarteZeitListBox->addItem(QString::number(i * 1000));
  // Places the train-data editor at x 170, level with the window's top edge, and keeps it hidden
  // until a train is chosen.
  ZugDatenEditor().PlatzierenUndVerbergen(170, y());
  HelpKontext = 4020;
}

// A right click on the sound edit clears it and marks the stop as changed. The event is consumed,
// so the edit does not handle it. The stop's file changes only in HaltestelleDatenSpeichern.
bool THaltestellenForm::eventFilter(QObject *Objekt, QEvent *e) {
  if (Objekt == HaltestelleSoundEdit && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent *>(e)->button() == Qt::RightButton) {
    HaltestelleSoundEdit->clear();
    HaltestellenGeaendert = true;
    return true;
  }
  return TFenster::eventFilter(Objekt, e);
}

// ---- commands

void THaltestellenForm::BefehleSetzen(TEreignis Ereignis) {
  // Columns: "Haltestellen" menu, new stop, delete stop, "Fahrstraßen" menu, new route, rename,
  // delete route; -1 leaves the command as it is.
  static const int Tabelle[][AnzahlBefehle] = {
      {1, 1, 0, 0, 0, 0, 0},        // window shown
      {1, 1, 1, 1, 1, 0, 0},        // stop selected
      {-1, 0, 0, 1, 0, 1, 1},       // route selected
      {0, 0, 0, 0, 0, 0, 0},        // new-stop panel opened
      {1, 1, -1, -1, -1, -1, -1},   // new stop inserted
      {1, 1, 1, 1, 1, 0, 0},        // new stop cancelled
      {1, 1, 1, 1, 0, 0, 0},        // rename panel opened
      {1, 0, 1, 1, 0, 1, 1},        // rename done or cancelled
      {1, 1, 1, 1, 0, 0, 0},        // route deleted
      {0, 0, 0, 0, 0, 0, 0},        // new-route panel opened
      {1, 1, 1, 1, 0, 0, 0},        // route taken over or new route cancelled
  };
  // Rows are indexed by the TEreignis value and columns by the TBefehl value, so the table must
  // follow the order of both enums. Example, route selected: the "Haltestellen" menu stays as the
  // last event left it, new stop and delete stop go off, the "Fahrstraßen" menu, rename and delete
  // route go on, and new route goes off.
  for (int b = 0; b < AnzahlBefehle; ++b) {
    int an = Tabelle[Ereignis][b];
    if (an < 0) continue;
    const TBefehlTeile &t = FBefehle[b];
    // The int from the table converts to bool, so 1 enables and 0 disables.
    if (t.Menu) t.Menu->setEnabled(an);
    if (t.Knopf) t.Knopf->setEnabled(an);
    if (t.Popup) t.Popup->setEnabled(an);
  }
}

// Reads the menu item only; the button and popup entry hold the same state because BefehleSetzen
// switches them together.
bool THaltestellenForm::BefehlAktiv(TBefehl Befehl) const {
  const TBefehlTeile &t = FBefehle[Befehl];
  return t.Menu && t.Menu->isEnabled();
}

void THaltestellenForm::HilfeClick() {
  HtmlHilfeKontext(4020);
}

// ---- the tree

THaltestellenEintrag *THaltestellenForm::HaltestellenKnotenVon(qint32 HaltestelleIndex) const {
  // Finds the stop node by its stored list index rather than by its tree position. Every top-level
  // item is made here as a THaltestellenEintrag, which the cast relies on.
  for (int i = 0; i < HaltestellenVST->topLevelItemCount(); ++i) {
    auto *k = static_cast<THaltestellenEintrag *>(HaltestellenVST->topLevelItem(i));
    if (k->Knoten.HaltestelleIndex == HaltestelleIndex) return k;
  }
  return nullptr;
}

// nullptr when the stop node is missing, or when no child holds that route index.
THaltestellenEintrag *THaltestellenForm::FahrstrassenKnotenVon(qint32 HaltestelleIndex, qint32 FahrstrasseIndex) const {
  THaltestellenEintrag *h = HaltestellenKnotenVon(HaltestelleIndex);
  if (!h) return nullptr;
  for (int i = 0; i < h->childCount(); ++i) {
    auto *k = static_cast<THaltestellenEintrag *>(h->child(i));
    if (k->Knoten.FahrstrasseIndex == FahrstrasseIndex) return k;
  }
  return nullptr;
}

void THaltestellenForm::HaltestellenBaumLeeren() {
  // With the flag set, BaumGeaendert ignores itemChanged while the tree is cleared.
  FBaumWirdGefuellt = true;
  HaltestellenVST->clear();
  FBaumWirdGefuellt = false;
}

// Example: three stops with 2, 0 and 4 routes give n = 3 + 6 = 9. The progress starts at 1 and
// advances once per route, so it ends at 7 of 9.
void THaltestellenForm::HaltestellenBaumFullen() {
  if (::HaltestellenEditorGefuellt) return;
  // Keeps BaumGeaendert from writing the routes file because of the check states set below. With
  // an empty list both flags stay false, so the next request tries again.
  HaltestellenBaumBereit = false;
  if (HaltestelleListe.isEmpty()) return;
  int n = 0;
  for (THaltestelle *h : HaltestelleListe) n += 1 + (h ? h->FahrstrasseListe.size() : 0);
  THaltestellenDienst &d = HaltestellenDienst();
  int pos = 1;
  d.BaumFortschritt(pos, n);
  FBaumWirdGefuellt = true;
  HaltestellenVST->setUpdatesEnabled(false);
  HaltestellenVST->clear();
  for (int i = 0; i < HaltestelleListe.size(); ++i) {
    THaltestelle *h = HaltestelleListe[i];
    if (!h) continue;
    HaltestellenKnoten s;
    s.Ebene = 0;
    s.HaltestelleIndex = i;
    s.HaltestelleText = h->HaltestelleName;
    // A stop without a track element is drawn red.
    s.Markiert = !h->HaltestelleElement;
    auto *sk = new THaltestellenEintrag(s);
    HaltestellenVST->addTopLevelItem(sk);
    for (int k = 0; k < h->FahrstrasseListe.size(); ++k) {
      TFahrstrasse *f = h->FahrstrasseListe[k];
      if (!f) continue;
      HaltestellenKnoten r;
      r.Ebene = 1;
      r.HaltestelleIndex = i;
      r.FahrstrasseIndex = k;
      r.FahrstrasseKomponente = f->Name();
      r.FahrstrasseText = f->FahrstrasseName;
      // Markiert means inactive. Such routes start unchecked and hidden, matching the "only
      // active" view set after the loop.
      r.Markiert = f->FahrstrasseAusgeblendet;
      r.ZielIndex = f->ZielHaltestelleNr;
      auto *rk = new THaltestellenEintrag(r);
      sk->addChild(rk);
      // Setting the check state fires itemChanged, which FBaumWirdGefuellt makes BaumGeaendert
      // ignore.
      rk->setCheckState(0, r.Markiert ? Qt::Unchecked : Qt::Checked);
      rk->setHidden(r.Markiert);
      d.BaumFortschritt(++pos, n);
    }
  }
  HaltestellenVST->expandAll();
  HaltestellenVST->setUpdatesEnabled(true);
  FBaumWirdGefuellt = false;
  NurAktiveAngezeigt = true;
  NichtAktiveMenuItem->setText(QString::fromUtf8("Nicht &aktive Fahrstraßen anzeigen"));
  ::HaltestellenEditorGefuellt = true;
  d.BaumFortschrittEnde();
  HaltestellenBaumBereit = true;
}

// Tells a check-box change from a rename by comparing the check box with Knoten.Markiert. A
// changed activity is stored on the route and written to the routes file once the tree is ready;
// otherwise a changed text renames the route.
void THaltestellenForm::BaumGeaendert(QTreeWidgetItem *Eintrag) {
  if (FBaumWirdGefuellt) return;
  auto *k = static_cast<THaltestellenEintrag *>(Eintrag);
  if (k->Knoten.Ebene != 1) return;
  TFahrstrasse *f = FahrstrasseNachNr(k->Knoten.HaltestelleIndex, k->Knoten.FahrstrasseIndex);
  const bool markiert = !k->Angehakt();
  if (markiert != k->Knoten.Markiert) {
    // The check box: the route becomes active or inactive.
    k->Knoten.Markiert = markiert;
    if (f) f->FahrstrasseAusgeblendet = markiert;
    if (HaltestellenBaumBereit) FahrstrassenDateiSchreiben();
    return;
  }
  // Renames only when the node's text differs from the route's name, so an edit that keeps the
  // name does nothing.
  if (f && k->Knoten.FahrstrasseText != f->FahrstrasseName) FahrstrasseUmbenennenAuf(k, k->Knoten.FahrstrasseText);
}

// Toggles the view. Stops are always shown; a route is hidden only when the view shows active
// routes only and its box is unchecked.
void THaltestellenForm::NichtAktiveAnzeigenClick() {
  HaltestellenVST->setUpdatesEnabled(false);
  NurAktiveAngezeigt = !NurAktiveAngezeigt;
  for (int i = 0; i < HaltestellenVST->topLevelItemCount(); ++i) {
    QTreeWidgetItem *h = HaltestellenVST->topLevelItem(i);
    h->setHidden(false);
    for (int j = 0; j < h->childCount(); ++j) {
      auto *k = static_cast<THaltestellenEintrag *>(h->child(j));
      k->setHidden(NurAktiveAngezeigt && !k->Angehakt());
    }
  }
  NichtAktiveMenuItem->setText(NurAktiveAngezeigt ? QString::fromUtf8("&Nicht aktive Fahrstraßen anzeigen")
                                                  : QString::fromUtf8("&Nur aktive Fahrstraßen anzeigen"));
  HaltestellenVST->setUpdatesEnabled(true);
}

// Before showing the new selection: both panels and the train-data editor are hidden, and the user
// may save changed stop data. The shown route is unmarked, its current train data stored, and the
// user may save. The flags are cleared at the end whatever the answer, so after a "No" the panel's
// stop values are not taken over.
void THaltestellenForm::BaumKlick() {
  auto *n = static_cast<THaltestellenEintrag *>(HaltestellenVST->currentItem());
  HaltestellePanel->hide();
  FahrstrassePanel->hide();
  int l = ZugdatenFormLeft, t = ZugdatenFormTop;
  ZugDatenEditor().Verbergen(l, t);
  if (n) {
    if (AngezeigteHaltestelle && HaltestellenGeaendert &&
        MessageDlg(QString::fromUtf8("Haltestellen-Daten wurden geändert. Speichern ?"), mtConfirmation, mbYesNo,
                   this) == mrYes) {
      HaltestelleDatenSpeichern();
      AllesSpeichern();
    }
    if (AngezeigteFahrstrasse) {
      // Skipped right after a route deletion, which has already unmarked that route.
      if (!FahrstrasseGeloescht) FahrstrasseMarkieren(AngezeigteFahrstrasse, false);
      if (GewaehlteFahrstrasse && GewaehlteFahrstrasse->AktuelleZugDaten) ZugDatenEditor().ZugDatenSpeichern();
      if (HaltestellenGeaendert &&
          MessageDlg(QString::fromUtf8("Fahrstraßen-Daten wurden geändert. Speichern ?"), mtConfirmation, mbYesNo,
                     this) == mrYes)
        AllesSpeichern();
    }
    // A stop node shows the stop panel. A checked route shows the route view. An unchecked route
    // shows nothing and leaves the chosen stop and route as they were.
    if (n->Knoten.Ebene == 0) {
      GewaehlteHaltestelle = AngezeigteHaltestelle = HaltestelleAn(n->Knoten.HaltestelleIndex);
      GewaehlteFahrstrasse = AngezeigteFahrstrasse = nullptr;
      BefehleSetzen(HaltestelleGewaehlt);
      HaltestelleDatenAnzeigen();
    } else if (n->Angehakt()) {
      GewaehlteFahrstrasse = AngezeigteFahrstrasse =
          FahrstrasseNachNr(n->Knoten.HaltestelleIndex, n->Knoten.FahrstrasseIndex);
      AngezeigteHaltestelle = nullptr;
      BefehleSetzen(FahrstrasseGewaehlt);
      FahrstrasseAnzeigen();
    }
  }
  ZugDatenGeaendert = false;
  HaltestellenGeaendert = false;
  FahrstrasseGeloescht = false;
}

// ---- the stop panel

void THaltestellenForm::HaltestelleDatenAnzeigen() {
  HaltestellePanel->show();
  HaltestellePanel->raise();
  THaltestelle *h = GewaehlteHaltestelle;
  if (!h) return;
  HaltestelleLabel->setText(h->HaltestelleName);
  // Nothing matching selects nothing, so storing keeps the stop's own value.
  auto waehlen = [](QListWidget *l, const QString &Text) {
    const QList<QListWidgetItem *> t = l->findItems(Text, Qt::MatchExactly);
    l->setCurrentItem(nullptr);
    l->clearSelection();
    if (!t.isEmpty()) l->setCurrentItem(t.first());
  };
  waehlen(HaltestelleArtListBox, h->HaltestelleArt);
  waehlen(WarteZeitListBox, QString::number(h->HaltestelleWarteZeit));
  // In stereo only outputs 5 and 6 are offered, otherwise outputs 1 to 4 whose channel exists.
  // SoundOrtNummern maps each list row to its output number. Without sound the list keeps its last
  // contents.
  if (SoundAktiv) {
    SoundOrtListBox->clear();
    SoundOrtNummern.clear();
    for (int a = 1; a <= AnzahlSoundAusgaben; ++a) {
      const bool nimm = SoundStereo ? (a == 5 || a == 6) : (a <= 4 && SoundKanalVorhanden[a]);
      if (!nimm) continue;
      SoundOrtListBox->addItem(SoundAusgabeName[a]);
      SoundOrtNummern << a;
    }
    // 18 px per entry plus 4, and at least one row: two stereo outputs give 40 px.
    SoundOrtListBox->setFixedHeight(18 * qMax<qsizetype>(1, SoundOrtNummern.size()) + 4);
  }
  SoundOrtListBox->setCurrentItem(nullptr);
  SoundOrtListBox->clearSelection();
  // A stop whose output is not offered selects no row, so saving keeps its output.
  const int ort = SoundOrtNummern.indexOf(h->HaltestelleSoundOrt);
  if (ort >= 0) SoundOrtListBox->setCurrentRow(ort);
  HaltestelleSoundEdit->setText(h->HaltestelleSoundDatei);
  HaltestelleSoundLangeLabel->setText(QString::number(h->HaltestelleSoundDateiLange) + QStringLiteral(" Msec"));
  LokListeAnzeigen();
}

// A list value is taken only when an entry is current and selected, so a list left without a match
// keeps the stop's value. The sound file is always copied, even when empty.
void THaltestellenForm::HaltestelleDatenSpeichern() {
  THaltestelle *h = AngezeigteHaltestelle;
  if (!h) return;
  if (QListWidgetItem *i = HaltestelleArtListBox->currentItem(); i && i->isSelected()) h->HaltestelleArt = i->text();
  if (QListWidgetItem *i = WarteZeitListBox->currentItem(); i && i->isSelected())
    h->HaltestelleWarteZeit = i->text().toInt();
  // A current row of 0 or more means currentItem is not null.
  const int ort = SoundOrtListBox->currentRow();
  if (ort >= 0 && ort < SoundOrtNummern.size() && SoundOrtListBox->currentItem()->isSelected())
    h->HaltestelleSoundOrt = SoundOrtNummern[ort];
  h->HaltestelleSoundDatei = HaltestelleSoundEdit->text();
  HaltestellenGeaendert = false;
}

// For a .wav file the length is measured, and an unreadable one shows WaveDauer's message. Any
// other file keeps the previous length. The changed flag is set even when the dialog is cancelled
// or no stop is chosen.
void THaltestellenForm::SoundOeffnenClick() {
  if (GewaehlteHaltestelle) {
    QString datei;
    if (DateiOeffnenDialog(QString(), ProgrammPfad() + QStringLiteral("Sound"),
                           QStringLiteral("Sound Dateien (*.Wav)|*.Wav|MP3 Dateien (*.mp3)|*.mp3"), datei, this)) {
      HaltestelleSoundEdit->setText(datei);
      // The file reaches the stop at once, without waiting for HaltestelleDatenSpeichern.
      GewaehlteHaltestelle->HaltestelleSoundDatei = datei;
      if (QFileInfo(datei).suffix().compare(QStringLiteral("wav"), Qt::CaseInsensitive) == 0) {
        qint32 ms = 0;
        QString fehler;
        if (WaveDauer(datei, ms, fehler)) {
          GewaehlteHaltestelle->HaltestelleSoundDateiLange = ms;
          HaltestelleSoundLangeLabel->setText(QString::number(ms) + QStringLiteral(" Msec"));
        } else {
          ShowMessage(fehler);
        }
      }
    }
  }
  HaltestellenGeaendert = true;
}

void THaltestellenForm::SoundAbspielenClick() {
  THaltestelle *h = GewaehlteHaltestelle;
  // Returns silently without a stop, without a sound file, or when the resolved path does not
  // exist.
  if (!h || h->HaltestelleSoundDatei.isEmpty() || !QFileInfo::exists(PfadAufloesen(h->HaltestelleSoundDatei))) return;
  SoundAbspielen(h->HaltestelleSoundDatei, h->HaltestelleSoundOrt, false);
}

// Rebuilds the scroll area on every call; deleting the old one deletes its check boxes too. Each
// train of ZugListe gets a box at y = 15*i, where i also counts null entries. A box is checked
// when the stop's HaltestelleZuge holds a train with the same Adresse.
void THaltestellenForm::LokListeAnzeigen() {
  delete LoksScrollbox;
  LoksScrollbox = FormElement<QScrollArea>(HaltestellePanel, "LoksScrollbox", {20, 245, 190, 160});
  auto *innen = new QWidget;
  innen->setStyleSheet(QStringLiteral("background-color: #C0DCC0;"));
  THaltestelle *h = GewaehlteHaltestelle;
  int hoehe = 0;
  for (int i = 0; i < ZugListe.size(); ++i) {
    TZug *z = ZugListe[i];
    if (!z) continue;
    bool drin = false;
    if (h)
      for (const QPointer<TZug> &e : h->HaltestelleZuge)
        if (e && e->Adresse == z->Adresse) drin = true;
    auto *c = FormElement<QCheckBox>(innen, QStringLiteral("Lok%1").arg(i), {5, 15 * i, 180, 15}, z->ZugName,
                                     drin ? Qt::Checked : Qt::Unchecked);
    // Guarded by QPointer: if the train is gone when the box is clicked, the click does nothing.
    QPointer<TZug> zug(z);
    connect(c, &QCheckBox::clicked, this, [this, zug](bool an) {
      if (zug) LokCheckBoxClick(zug, an);
    });
    hoehe = 15 * i + 15;
  }
  // The inner widget is at least 150 px high, a little less than the 160 px area.
  innen->resize(180, qMax(hoehe, 150));
  LoksScrollbox->setWidget(innen);
  LoksScrollbox->show();
}

// Trains are matched by Adresse, and unchecking removes the last match only. The train file is
// written on every click, since it stores the allowed trains.
void THaltestellenForm::LokCheckBoxClick(TZug *Zug, bool Angehakt) {
  THaltestelle *h = GewaehlteHaltestelle;
  if (!h) return;
  int letzte = -1;
  for (int i = 0; i < h->HaltestelleZuge.size(); ++i)
    if (h->HaltestelleZuge[i] && h->HaltestelleZuge[i]->Adresse == Zug->Adresse) letzte = i;
  if (Angehakt && letzte < 0) h->HaltestelleZuge.append(Zug);
  if (!Angehakt && letzte >= 0) h->HaltestelleZuge.removeAt(letzte);
  ZugDateiSchreiben();
}

// ---- saving and closing

void THaltestellenForm::AllesSpeichern() {
  // Stops first, then routes; each write is refused on its own when its file was not read
  // successfully.
  HaltestellenDateiSchreiben();
  FahrstrassenDateiSchreiben();
}

// Pending train data are stored and the routes file written without asking. Changed stop data are
// saved only after a "Yes". In every case the chosen route is unmarked and the train-data editor
// hidden before the window closes.
void THaltestellenForm::Schliessen() {
  if (ZugDatenGeaendert) {
    ZugDatenEditor().ZugDatenSpeichern();
    FahrstrassenDateiSchreiben();
  }
  if (HaltestellenGeaendert &&
      MessageDlg(QString::fromUtf8("Haltestellen wurden geändert, Speichern?"), mtConfirmation, mbYesNo, this) == mrYes) {
    HaltestelleDatenSpeichern();
    if (GewaehlteFahrstrasse) FahrstrasseMarkieren(GewaehlteFahrstrasse, false);
    AllesSpeichern();
  }
  if (GewaehlteFahrstrasse) FahrstrasseMarkieren(GewaehlteFahrstrasse, false);
  ZugDatenEditor().Verbergen(ZugdatenFormLeft, ZugdatenFormTop);
  close();
}

// ---- new stop

void THaltestellenForm::NeueHaltestelleClick() {
  // Refuses while automatic mode runs; nothing changes.
  if (AutomaticAn) {
    MessageDlg(QString::fromUtf8("Kalvatron Automatic Aktiv\n\rHaltestelle erstellen nicht möglich"), mtInformation,
               mbOK, this);
    return;
  }
  // setText does not emit textEdited, so the insert button is disabled here explicitly.
  HaltestelleNameEdit->setText(NameVorgabe);
  EinfuegenButton->setEnabled(false);
  BefehleSetzen(NeuPanelGeoeffnet);
  HaltestelleNeuPanel->show();
  HaltestelleNeuPanel->raise();
}

void THaltestellenForm::AbbrechenClick() {
  HaltestelleNeuPanel->hide();
  BefehleSetzen(NeueAbgebrochen);
}

// A valid new name creates the stop. A name already used shows a message and keeps the panel open,
// as does a name refused for a character other than a space. An empty name, or one with a space,
// closes the panel.
void THaltestellenForm::EinfuegenClick() {
  const QString name = HaltestelleNameEdit->text();
  if (HaltestelleNamePruefen(name)) {
    if (HaltestelleSuchen(name)) {
      Application_MessageBox(QStringLiteral("Haltestelle ") + name + QStringLiteral(" gibt es schon"), NameTitel,
                             MB_ICONWARNING, this);
      return;
    }
    // Owned by the editor's client area through HaltestellenBesitzer, so the window's destructor
    // deletes it.
    auto *h = new THaltestelle(HaltestellenBesitzer());
    h->NameSetzen(name);
    h->HaltestelleName = name;
    // The number equals the stop's position in the list, which tree nodes and HaltestelleAn use as
    // the index.
    h->HaltestelleNr = qint32(HaltestelleListe.size());
    HaltestelleListe.append(h);
    HaltestellenKnoten s;
    s.Ebene = 0;
    s.HaltestelleIndex = h->HaltestelleNr;
    s.HaltestelleText = name;
    // A new stop has no track element yet, so its node is red, as in the tree fill.
    s.Markiert = true;
    auto *k = new THaltestellenEintrag(s);
    HaltestellenVST->addTopLevelItem(k);
    HaltestellenVST->setCurrentItem(k);
    HaltestellenVST->setFocus();
  } else if (!name.isEmpty() && !name.contains(QLatin1Char(' '))) {
    return; // a name the file cannot hold: the panel stays open for a better one
  }
  if (!name.isEmpty()) HaltestellenGeaendert = true;
  HaltestelleNeuPanel->hide();
  BefehleSetzen(NeueEingefuegt);
  // Mode 2 is the plan editor's design mode, where the stop picker's list must include the new
  // stop.
  if (GleisbildModus == 2) HaltestellenDienst().HaltestelleAuswahlFuellen();
}

// ---- rename

void THaltestellenForm::FahrstrasseUmbenennenAuf(THaltestellenEintrag *Knoten, const QString &Text) {
  // Called from BaumGeaendert, the node already holds Text, so it is not refreshed again. Called
  // from AendernClick, the node is updated and repainted.
  TFahrstrasse *f = FahrstrasseNachNr(Knoten->Knoten.HaltestelleIndex, Knoten->Knoten.FahrstrasseIndex);
  if (Knoten->Knoten.FahrstrasseText != Text) {
    Knoten->Knoten.FahrstrasseText = Text;
    Knoten->Auffrischen();
  }
  if (f) f->FahrstrasseName = Text;
  if (FahrstrasseLabel && f) FahrstrasseLabel->setText(QStringLiteral("--------> ") + Text + QStringLiteral(" -------->"));
  HaltestellenGeaendert = true;
}

void THaltestellenForm::UmbenennenClick() {
  auto *n = static_cast<THaltestellenEintrag *>(HaltestellenVST->currentItem());
  // On a stop node this shows the stop's empty route text; AendernClick then renames nothing.
  FahrstrasseNameAendernEdit->setText(n ? n->Knoten.FahrstrasseText : QString());
  AendernButton->setEnabled(false);
  BefehleSetzen(UmbenennenGeoeffnet);
  FahrstrasseNameAendernPanel->show();
  FahrstrasseNameAendernPanel->raise();
}

void THaltestellenForm::AendernClick() {
  auto *n = static_cast<THaltestellenEintrag *>(HaltestellenVST->currentItem());
  const QString text = FahrstrasseNameAendernEdit->text();
  if (n && n->Knoten.Ebene == 1 && !text.isEmpty()) {
    FahrstrasseUmbenennenAuf(n, text);
    HaltestellenVST->viewport()->update();
  }
  FahrstrasseNameAendernPanel->hide();
  BefehleSetzen(UmbenennenFertig);
}

void THaltestellenForm::UmbenennenAbbrechenClick() {
  FahrstrasseNameAendernPanel->hide();
  BefehleSetzen(UmbenennenFertig);
}

// ---- new route

void THaltestellenForm::NeueFahrstrasseClick() {
  // Needs a chosen stop. The tree, the close item and the leave button stay disabled until the
  // panel's Geschlossen.
  if (!GewaehlteHaltestelle) return;
  BefehleSetzen(NeueFahrstrasseGeoeffnet);
  HaltestellenVST->setEnabled(false);
  SchliessenMenuItem->setEnabled(false);
  VerlassenButton->setEnabled(false);
  FahrstrasseNeuPanel->setGeometry(HaltestellePanel->geometry());
  FarbeSetzen(FahrstrasseNeuPanel);
  auto *n = static_cast<THaltestellenEintrag *>(HaltestellenVST->currentItem());
  // Passes the tree text of a current stop node, or otherwise the chosen stop's name.
  FahrstrasseNeuPanel->Oeffnen(GewaehlteHaltestelle, n && n->Knoten.Ebene == 0 ? n->Knoten.HaltestelleText
                                                                              : GewaehlteHaltestelle->HaltestelleName);
}

// Without a tree node for the stop, the route is simply made active. Otherwise a node starts
// unchecked and inactive, and checking it fires BaumGeaendert, which activates the route and
// writes the routes file. The node's index is the route's FahrstrasseNr, which must equal its list
// position.
void THaltestellenForm::FahrstrasseUebernommen(THaltestelle *Haltestelle, TFahrstrasse *Fahrstrasse) {
  THaltestellenEintrag *s = HaltestellenKnotenVon(Haltestelle->HaltestelleNr);
  if (!s) {
    Fahrstrasse->FahrstrasseAusgeblendet = false;
    return;
  }
  HaltestellenKnoten r;
  r.Ebene = 1;
  r.HaltestelleIndex = s->Knoten.HaltestelleIndex;
  r.FahrstrasseIndex = Fahrstrasse->FahrstrasseNr;
  r.FahrstrasseKomponente = Fahrstrasse->Name();
  r.FahrstrasseText = Fahrstrasse->FahrstrasseName;
  r.Markiert = true; // inactive until the tick below makes it active (and writes the routes file)
  r.ZielIndex = Fahrstrasse->ZielHaltestelleNr;
  auto *k = new THaltestellenEintrag(r);
  s->addChild(k);
  s->setExpanded(true);
  k->setHidden(false);
  k->setCheckState(0, Qt::Checked);
}

// ---- delete a route

bool THaltestellenForm::HaltestelleInRuhe(const THaltestelle *Haltestelle) const {
  // At rest: nothing reserved, the stop's state is 0, every route's state is 0, and neither
  // priority list of the train control holds a command for this stop.
  if (Haltestelle->ReservierteFahrstrasse || Haltestelle->HaltestelleZustand != 0) return false;
  for (TFahrstrasse *f : Haltestelle->Fahrstrassen())
    if (f->FahrstrasseZustand != 0) return false;
  if (ZugsteuerungForm && (BefehlDerHaltestelle(ZugsteuerungForm->ZugsteuerungHiPriorityListe, Haltestelle->HaltestelleNr) ||
                           BefehlDerHaltestelle(ZugsteuerungForm->ZugsteuerungLoPriorityListe, Haltestelle->HaltestelleNr)))
    return false;
  return true;
}

// Runs over the plan's cells 1..Spalten by 1..Zeilen and both route references of each element. It
// also clears the last stop and route of every train that names this stop. After renumbering, a
// stored pair for this stop could name a different route, so every reference to the stop is
// dropped.
void THaltestellenForm::VerweiseAufHaltestelleLoeschen(qint32 HaltestelleNr) {
  for (int i = 1; i <= GleisBildSpalten; ++i)
    for (int j = 1; j <= GleisBildZeilen; ++j)
      if (TGleisBildElement *e = GleisBild[i][j]) {
        if (e->FahrstrasseHaltestelleNr0 == HaltestelleNr) e->FahrstrasseHaltestelleNr0 = e->FahrstrasseNr0 = KeinIndex;
        if (e->FahrstrasseHaltestelleNr1 == HaltestelleNr) e->FahrstrasseHaltestelleNr1 = e->FahrstrasseNr1 = KeinIndex;
      }
  for (TZug *z : ZugListe)
    if (z && z->LetzteHaltestelle == HaltestelleNr) z->LetzteHaltestelle = z->LetzteFahrstrasse = KeinIndex;
}

// Refused while the start stop is not at rest, and otherwise asks first. The route is unmarked and
// forgotten by the train-data editor before it is deleted. Example: with routes 0 to 3, deleting 1
// renumbers the old routes 2 and 3 to 1 and 2, along with the commands that carried those numbers.
void THaltestellenForm::FahrstrasseLoeschenClick() {
  if (!GewaehlteFahrstrasse) return;
  auto *n = static_cast<THaltestellenEintrag *>(HaltestellenVST->currentItem());
  THaltestelle *start = n ? HaltestelleAn(n->Knoten.HaltestelleIndex) : nullptr;
  // Without a start stop the check is skipped.
  if (start && !HaltestelleInRuhe(start)) {
    MessageDlg(QString::fromUtf8("Fahrstrasse ") + GewaehlteFahrstrasse->FahrstrasseName +
                   QString::fromUtf8(" kann jetzt nicht gelöscht werden: an Haltestelle ") + start->HaltestelleName +
                   QString::fromUtf8(" ist eine Fahrstrasse reserviert, gestellt oder unterwegs, oder es warten "
                                     "Befehle ihrer Fahrstrassen"),
               mtInformation, mbOK, this);
    return;
  }
  if (MessageDlg(QStringLiteral("Fahrstrasse ") + GewaehlteFahrstrasse->FahrstrasseName + QString::fromUtf8(" lösschen "),
                 mtInformation, mbYesNo, this) != mrYes)
    return;
  // The route is deleted only when the current node is a route and its stop exists; the flags and
  // panel below change in any case.
  if (n && n->Knoten.Ebene == 1 && start) {
    const int k = n->Knoten.FahrstrasseIndex;
    TFahrstrasse *f = start->Fahrstrasse(k);
    if (f) {
      FahrstrasseMarkieren(f, false);
      ZugDatenEditor().FahrstrasseVergessen(f);
    }
    // Removed from the list before it is deleted; f may be null.
    if (k >= 0 && k < start->FahrstrasseListe.size()) start->FahrstrasseListe.removeAt(k);
    delete f;
    // The remaining routes and the commands they carry take their new positions.
    for (int i = 0; i < start->FahrstrasseListe.size(); ++i) {
      TFahrstrasse *r = start->FahrstrasseListe[i];
      if (!r) continue;
      const qint32 alt = r->FahrstrasseNr;
      r->FahrstrasseNr = i;
      for (TBefehlListe *l : {&r->AbfahrtBefehlListe, &r->FahrenBefehlListe, &r->AnkunftBefehlListe})
        for (const TBefehlZeiger &b : *l)
          if (b && b->FahrstrasseNr == alt) b->FahrstrasseNr = i;
    }
    VerweiseAufHaltestelleLoeschen(start->HaltestelleNr);
    QTreeWidgetItem *eltern = n->parent();
    // Deleting the node takes it out of the tree. Its siblings then get their positions as
    // indices, matching the renumbered list.
    delete n;
    if (eltern)
      for (int i = 0; i < eltern->childCount(); ++i)
        static_cast<THaltestellenEintrag *>(eltern->child(i))->Knoten.FahrstrasseIndex = i;
  }
  HaltestellenGeaendert = true;
  FahrstrasseGeloescht = true;
  GewaehlteFahrstrasse = AngezeigteFahrstrasse = nullptr;
  FahrstrassePanel->hide();
  BefehleSetzen(FahrstrasseGeloeschtEreignis);
  // Enables again what the new-route panel may have disabled.
  HaltestellenVST->setEnabled(true);
  SchliessenMenuItem->setEnabled(true);
  VerlassenButton->setEnabled(true);
}

// ---- the route view


void THaltestellenForm::FurAlleZugeOeffnen() {
  if (!GewaehlteFahrstrasse) return;
  // Placed 125 px down in the route panel, over the accessory row.
  FurAlleZugeGroupBox->move(FahrstrassePanel->x() + 10, FahrstrassePanel->y() + 125);
  HaltestellenVST->setEnabled(false);
  FurAlleZugeGroupBox->FurAlleZugeOeffnen(GewaehlteFahrstrasse);
}

// Rebuilds the whole view on every call: all direct children are deleted, including the old title.
// Every show therefore reflects the route's current data.
void THaltestellenForm::FahrstrasseAnzeigen() {
  qDeleteAll(FahrstrassePanel->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
  FahrstrasseLabel = FettLabel(FahrstrassePanel, QString(), 120, 10, "FahrstrasseLabel");
  FahrstrassePanel->show();
  FahrstrassePanel->raise();
  TFahrstrasse *f = GewaehlteFahrstrasse;
  if (!f) return;
  // Marks the route on the track diagram; BaumKlick and Schliessen unmark it.
  FahrstrasseMarkieren(f, true);
  FahrstrasseLabel->setText(QStringLiteral("--------> ") + f->FahrstrasseName + QStringLiteral(" -------->"));
  FahrstrasseLabel->adjustSize();
  FahrstrasseLabel->show();
  QWidget *p = FahrstrassePanel;
  const QList<FahrstrasseElement> &st = f->FahrstrasseElementListe;

  // The piece row with the contact boxes above it; the row keeps each inner box (left, width,
  // contact piece) for the speed boxes of the trains.
  THaltestelle *start = HaltestelleAn(f->StartHaltestelleNr);
  THaltestelle *ziel = HaltestelleAn(f->ZielHaltestelleNr);
  const TFahrstrassenReihe reihe = FahrstrassenReiheZeichnen(p, f, TFahrstrassenReiheArt{});
  // The speed boxes of a train lie under the contact boxes, shifted so the start box begins at 205.
  const int reiheAnfang = start && !st.isEmpty() ? 250 : 120;

  // Switches and signals.
  QLabel *weichen = FettLabel(p, QStringLiteral("Weichen und Signale"), 10, 85);
  weichen->show();
  // from 150, or right of the title where the font in use makes it longer
  FahrstrassenSchaltReiheZeichnen(p, f, 85, 105, qMax(150, weichen->geometry().right() + 8));

  // zt is the top of the last accessory row. Train row k is drawn at 30*k + 80 + zt, e.g. zt 150
  // and k 2 give 290. A skipped train leaves its row empty.
  const int zt = FurAlleZugeAnzeigen(f);

  // The trains that drive this route: allowed at both stops and with data on the route.
  FettLabel(p, QStringLiteral("Zuge die diese Fahrstrasse fahren"), 10, zt + 50)->show();
  FormElement<QLabel>(p, {}, {10, zt + 65, 40, 15}, QStringLiteral("Aktiv "))->show();
  // Without both stops, only the headings are shown.
  if (!start || !ziel) return;
  for (int k = 0; k < start->HaltestelleZuge.size(); ++k) {
    TZug *z = start->HaltestelleZuge[k];
    if (!z) continue;
    bool amZiel = false;
    // Presence at the target stop is checked by ZugIndex; the train data are found by Adresse, the
    // last match winning.
    for (const QPointer<TZug> &y : ziel->HaltestelleZuge)
      if (y && y->ZugIndex == z->ZugIndex) amZiel = true;
    TZugDaten *d = nullptr;
    for (const QPointer<TZugDaten> &e : f->ZugDatenListe)
      if (e && e->Zug && e->Zug->Adresse == z->Adresse) d = e;
    if (!amZiel || !d) continue;
    ZugZeileAnzeigen(f, z, d, k, 30 * k + 80 + zt, reihe, reiheAnfang);
  }
  ZugDatenEditor().PlatzierenUndVerbergen(ZugdatenFormLeft, ZugdatenFormTop);
}

// The accessory commands for all trains (edited in the group box), in rows that wrap at the
// panel's width; gives the top of their last row.
int THaltestellenForm::FurAlleZugeAnzeigen(TFahrstrasse *f) {
  // Each entry holds fixed columns: characters 0-2 contact, 4-8 delay, 10-12 accessory, 15
  // position. A box shows the contact ("-----" for 000), accessory->position, and the delay (blank
  // for 00000). Boxes step 55 px from x 90, and a new row starts 50 px lower once x passes the
  // width less 150. Example: on an 800 px panel, x runs 90, 145 … 640, i.e. 11 boxes per row.
  QWidget *p = FahrstrassePanel;
  QLabel *furAlle = FettLabel(p, QString::fromUtf8("Magnetartikel stellen für alle Zuge"), 10, 130, "FurAlleZugeLabel");
  furAlle->show();
  // at 230, or right of the title where the font in use makes it longer
  auto *aendern =
      FormElement<QPushButton>(p, "FurAlleZugeAendernButton",
                               {qMax(230, furAlle->geometry().right() + 10), 125, 80, 20}, QString::fromUtf8("Ändern"));
  connect(aendern, &QPushButton::clicked, this, &THaltestellenForm::FurAlleZugeOeffnen);
  aendern->show();
  auto *legende =
      FormElement<QLabel>(p, {}, {10, 150, 70, 45}, QStringLiteral("An Kontakt :\nMagnetArt :\nNach MSec :"));
  legende->setWordWrap(true);
  QFont legendeSchrift = legende->font();
  // A 7-point font fits the legend's three lines into 45 px.
  legendeSchrift.setPointSize(7);
  legende->setFont(legendeSchrift);
  legende->show();
  int zl = 90, zt = 150;
  for (const QString &z : f->FahrstrassenFurAlleZugeStringlist) {
    const QString k = z.mid(0, 3), d = z.mid(4, 5), m = z.mid(10, 3), stl = z.mid(15, 1);
    FahrstrassenKasten(
        p, (k == "000" ? QStringLiteral("-----") : k) + "\n" + m + "->" + stl + "\n" + (d == "00000" ? QString() : d),
        zl, zt, 50, 45, false);
    zl += 55;
    if (zl > p->width() - 150) {
      zl = 90;
      zt += 50;
    }
  }
  return zt;
}

// The row of train z (position k in the start stop's list) at Top: its "Aktiv" box, name, loco
// button and its speeds under the contact boxes of the piece row.
void THaltestellenForm::ZugZeileAnzeigen(TFahrstrasse *f, TZug *z, TZugDaten *d, int k, int Top,
                                         const TFahrstrassenReihe &Reihe, int ReiheAnfang) {
  QWidget *p = FahrstrassePanel;
  const int top = Top;
  const QList<FahrstrasseElement> &st = f->FahrstrasseElementListe;
  const QList<TFahrstrassenReihe::TSpalte> &spalten = Reihe.Spalten;
  const int startBreite = Reihe.StartBreite, zielBreite = Reihe.ZielBreite, zielStueckLinks = Reihe.ZielLeft;
  const int reiheAnfang = ReiheAnfang;
  // The position k, zero-filled to three digits, names the row's boxes and buttons, e.g.
  // "Aktiv002".
  const QString k3 = QStringLiteral("%1").arg(k, 3, 10, QLatin1Char('0'));
  auto *aktiv = FormElement<QCheckBox>(p, "Aktiv" + k3, {10, top, 20, 20}, QString(),
                                       d->ZugDatenAktiv ? Qt::Checked : Qt::Unchecked);
  aktiv->show();
  QPointer<TZugDaten> daten(d);
  // Sets the data's active flag and both change flags. The loco button keeps its look until the
  // view is built again.
  connect(aktiv, &QCheckBox::clicked, this, [this, daten](bool an) {
    if (!GewaehlteFahrstrasse || !daten) return;
    daten->ZugDatenAktiv = an;
    ZugDatenGeaendert = true;
    HaltestellenGeaendert = true;
  });
  QLabel *name = FettLabel(p, z->ZugName, 35, top);
  name->setFixedSize(80, 15);
  name->show();
  auto *lok = FormElement<QPushButton>(p, "Lok" + k3, {120, top, 80, 20}, QString(), z->ZugName);
  // Inactive data disable the loco button and show "NICHT AKTIV" instead of the loco picture.
  lok->setEnabled(d->ZugDatenAktiv);
  if (d->ZugDatenAktiv) {
    if (THauptfensterBilder *b = HauptfensterBilder()) lok->setIcon(b->LokbildImageList.Symbol(z->ZugIndex));
    lok->setIconSize(QSize(76, 18));
  } else {
    lok->setText(QStringLiteral("NICHT AKTIV"));
  }
  lok->show();
  QPointer<TZug> zug(z);
  // Stores pending train-data edits first. It then makes this train's data (the last match by
  // Adresse) the route's AktuelleZugDaten and opens them in the editor.
  connect(lok, &QPushButton::clicked, this, [this, zug] {
    if (ZugDatenGeaendert) ZugDatenEditor().ZugDatenSpeichern();
    TFahrstrasse *r = GewaehlteFahrstrasse;
    if (!r || !zug) return;
    for (const QPointer<TZugDaten> &e : r->ZugDatenListe)
      if (e && e->Zug && e->Zug->Adresse == zug->Adresse) r->AktuelleZugDaten = e;
    ZugDatenEditor().ZugDatenAnzeigen(r, zug);
  });
  QFont klein = font();
  klein.setPointSize(8);
  auto tempo = [&](const QString &t, int l, int b) { FahrstrassenKasten(p, t, l, top, b, 20, false)->setFont(klein); };
  // The start box at 205 shows the start delay and the starting speed.
  tempo(" " + QString::number(d->ZugDatenStartdelay) + " Msec ->" + QString::number(d->ZugDatenStarttempo), 205,
        startBreite);
  // Each column shows the speed in force at its contact. This is the start speed until a piece
  // whose contact equals a non-zero brake contact, then that brake speed. Example: start speed 80,
  // brake contact 12 with brake speed 40: columns before contact 12 show 80, from it on 40. When
  // one contact matches several brake contacts, the third wins over the second and the second over
  // the first.
  qint32 v = d->ZugDatenStarttempo;
  for (const TFahrstrassenReihe::TSpalte &sp : spalten) {
    const qint32 kontakt = st[sp.Stueck].GleisKontaktNr;
    if (d->ZugDatenBremskontakt1 != 0 && kontakt == d->ZugDatenBremskontakt1) v = d->ZugDatenBremstempo1;
    if (d->ZugDatenBremskontakt2 != 0 && kontakt == d->ZugDatenBremskontakt2) v = d->ZugDatenBremstempo2;
    if (d->ZugDatenBremskontakt3 != 0 && kontakt == d->ZugDatenBremskontakt3) v = d->ZugDatenBremstempo3;
    // Shifted from the piece row to the speed row: Left - reiheAnfang + startBreite + 210.
    // Example: Left 310, reiheAnfang 250 and startBreite 60 give x 330.
    tempo(QString::number(v), sp.Left - reiheAnfang + startBreite + 210, sp.Breite);
  }
  // The target box uses the same shift with ZielLeft and shows the target delay, then speed 0.
  tempo(" " + QString::number(d->ZugDatenZieldelay) + " MSec -> 0", zielStueckLinks - reiheAnfang + startBreite + 210,
        zielBreite);
  // The start sound gets a line of its own, 15 px below the row's top.
  if (!d->ZugDatenSoundDatei.isEmpty())
    FahrstrassenKasten(p, "Startsound " + d->ZugDatenSoundDatei, 205, top + 15, 300, 15, false)->setFont(klein);
}
