// The start window's project management and backup: the list of the projects under "Projekte",
// switching to another project, deleting one, creating a new project with a command station and
// a vehicle database of its choice, and the backup of the current project under a new name.
//
// A project is a folder under "Projekte" holding <folder>/<folder>.pro; every action works on the
// folder of its row, never on the name shown from line 2. Names the user types become one folder
// each: they must be one plain path part. Every step that makes the action buttons usable again
// goes through AktionsKnoepfeFreigeben, so nothing is switched, created or backed up while a
// project is open or being opened.

#include "rahmen/InfoForm.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/EinstellungenDienst.h"
#include "core/Formular.h"
#include "core/LogBuch.h"
#include "core/ProjektDatei.h"
#include "core/SystemDatei.h"
#include "plattform/HintergrundSchreiber.h"
#include "plattform/Dialoge.h"
#include "plattform/Klartext.h"
#include "plattform/Pfade.h"
#include "plattform/Sicher.h"
#include "plattform/TextDatei.h"
#include "rahmen/KalvatronForm.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextEdit>
#include <QThread>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

#include <sys/stat.h>

namespace {

const QString Loeschbar = QString::fromUtf8("Lösschen");
const QString Gesperrt = QStringLiteral("********");
const QString Aktiv = QStringLiteral("Aktiv");
const QString Projekte = QStringLiteral("Projekte");
// The caption line of the database choice, above its items.
constexpr int KopierenTitelHoehe = 24;

QString Uhrzeit() { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss")); }

QString ProjekteOrdner() { return ProgrammPfad() + Projekte; }

// A folder or file inside the program folder exists, its name matched without regard to case.
bool Existiert(const QString &Pfad) { return QFileInfo::exists(PfadAufloesen(Pfad)); }

bool GleicherOrdner(const QString &A, const QString &B) { return A.compare(B, Qt::CaseInsensitive) == 0; }

QString Sterne() { return QString(55, QLatin1Char('*')); }

// The cells of a row whose column 3 reads "Aktiv" in the panel colour, the text 2 pixels right of
// and below the cell's corner; every other cell as the grid draws it.
class TProjektZellen : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter *Maler, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override {
    if (Index.sibling(Index.row(), 3).data().toString() != Aktiv) {
      QStyledItemDelegate::paint(Maler, Option, Index);
      return;
    }
    Maler->save();
    Maler->fillRect(Option.rect, PanelFarbeAlsQColor());
    Maler->setPen(Option.palette.color(QPalette::Text));
    Maler->drawText(Option.rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, Index.data().toString());
    Maler->restore();
  }
};

// A dialog in the panel colour.
void Einfaerben(QWidget *W) { HintergrundFaerben(W, PanelFarbeAlsQColor()); }

// A panel of the project management at Ort: a frame of its Form that fills its background.
QFrame *Rahmen(QWidget *Eltern, const QString &Name, const QRect &Ort, QFrame::Shape Form) {
  auto *p = FormElement<QFrame>(Eltern, Name, Ort);
  p->setFrameShape(Form);
  p->setAutoFillBackground(true);
  return p;
}

// A heading's font: bold and two points larger.
QFont Hervorgehoben(QFont f) {
  f.setBold(true);
  f.setPointSize(f.pointSize() + 2);
  return f;
}

// A label at Ort that acts as a button: centred, in the heading's font, wrapped, clickable while
// enabled.
TKalvatronKlickLabel *KlickLabel(QWidget *Eltern, const QString &Name, const QRect &Ort, const QString &Text) {
  auto *l = FormElement<TKalvatronKlickLabel>(Eltern, Name, Ort, Text);
  l->setAlignment(Qt::AlignCenter);
  l->setWordWrap(true);
  l->setCursor(Qt::PointingHandCursor);
  l->setFont(Hervorgehoben(l->font()));
  return l;
}

// A click handler that runs Handler of the window, its exceptions shown as boxes.
auto Klick(TInfoForm *F, void (TInfoForm::*Handler)()) {
  return [F, Handler] { Sicher([F, Handler] { (F->*Handler)(); }); };
}

} // namespace

// ---- Controls ----
// The list and its actions fill the left area; the dialogs lie over the list.
void TInfoForm::ProjektVerwaltungErstellen() {
  ProjektListeErstellen();
  ProjektAktionenErstellen();
  NeuDialogErstellen();
  NeuBestaetigungErstellen();
  SichernDialogErstellen();
  ProjektPanelsVerbergen();
}

// The project list.
void TInfoForm::ProjektListeErstellen() {
  ProjektVerwaltenPanel2 = Rahmen(this, "ProjektVerwaltenPanel2", QRect(5, 5, 570, 330), QFrame::StyledPanel);
  ProjektVerwaltenLabel2 =
      FormElement<QLabel>(ProjektVerwaltenPanel2, "ProjektVerwaltenLabel2", QRect(8, 4, 300, 22), "Alle Projekte");
  ProjektVerwaltenLabel2->setFont(Hervorgehoben(ProjektVerwaltenLabel2->font()));
  ProjektVerwaltenExitSpeedBn =
      Werkzeugknopf(ProjektVerwaltenPanel2, "ProjektVerwaltenExitSpeedBn", QRect(538, 3, 26, 24),
                    style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Kalvatron Beenden"));
  ProjektVerwaltenStringGrid =
      FormElement<QTableWidget>(ProjektVerwaltenPanel2, "ProjektVerwaltenStringGrid", QRect(5, 30, 560, 295));
  ProjektVerwaltenStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ProjektVerwaltenStringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  ProjektVerwaltenStringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  ProjektVerwaltenStringGrid->verticalHeader()->hide();
  ProjektVerwaltenStringGrid->verticalHeader()->setDefaultSectionSize(20);
  ProjektVerwaltenStringGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ProjektVerwaltenStringGrid->setItemDelegate(new TProjektZellen(ProjektVerwaltenStringGrid));
  // A small font, so that the headings and "Lösschen" fit the columns' fixed widths.
  QFont klein = ProjektVerwaltenStringGrid->font();
  klein.setPixelSize(10);
  ProjektVerwaltenStringGrid->setFont(klein);
  ProjektVerwaltenStringGrid->horizontalHeader()->setFont(klein);
  ProjektVerwaltenStringGrid->setTextElideMode(Qt::ElideNone);

  connect(ProjektVerwaltenExitSpeedBn, &QToolButton::clicked, this,
          Klick(this, &TInfoForm::ProjektVerwaltenExitSpeedBnClick));
  connect(ProjektVerwaltenStringGrid, &QTableWidget::cellClicked, this,
          [this](int Zeile, int) { Sicher([this, Zeile] { ProjektVerwaltenStringGridSelectCell(Zeile + 1); }); });
  connect(ProjektVerwaltenStringGrid, &QTableWidget::currentCellChanged, this, [this](int Zeile, int, int Vorher, int) {
    if (!FListeFuellen && Zeile >= 0 && Zeile != Vorher)
      Sicher([this, Zeile] { ProjektVerwaltenStringGridSelectCell(Zeile + 1); });
  });
}

// The actions on the list: new project or delete (one at a time, in one place), switch.
void TInfoForm::ProjektAktionenErstellen() {
  ProjektVerwaltenPanel3 = Rahmen(this, "ProjektVerwaltenPanel3", QRect(5, 340, 570, 85), QFrame::StyledPanel);
  ProjectNeuPanel = Rahmen(ProjektVerwaltenPanel3, "ProjectNeuPanel", QRect(5, 5, 276, 75), QFrame::Box);
  auto *neu = KlickLabel(ProjectNeuPanel, "ProjektNeuLabel", QRect(2, 2, 272, 71), "Neues Projekt anlegen");
  auto *loeschen = KlickLabel(ProjectNeuPanel, "ProjektLosschenLabel", QRect(2, 2, 272, 71), Loeschbar);
  loeschen->hide();
  ProjectWechselPanel = Rahmen(ProjektVerwaltenPanel3, "ProjectWechselPanel", QRect(289, 5, 276, 75), QFrame::Box);
  auto *wechsel = KlickLabel(ProjectWechselPanel, "ProjektWechseLabel", QRect(2, 2, 272, 71), "Projekt wechseln");
  ProjektNeuLabel = neu;
  ProjektLosschenLabel = loeschen;
  ProjektWechseLabel = wechsel;

  connect(neu, &TKalvatronKlickLabel::Geklickt, this, Klick(this, &TInfoForm::ProjektNeuLabelClick));
  connect(loeschen, &TKalvatronKlickLabel::Geklickt, this, Klick(this, &TInfoForm::ProjektLosschenLabelClick));
  connect(wechsel, &TKalvatronKlickLabel::Geklickt, this, Klick(this, &TInfoForm::ProjektWechseLabelClick));
}

// The new-project dialog: the name and the station.
void TInfoForm::NeuDialogErstellen() {
  NeuDialogPanel = Rahmen(this, "NeuDialogPanel", QRect(15, 32, 270, 262), QFrame::Box);
  NeuDialogLabel = FormElement<QLabel>(NeuDialogPanel, "NeuDialogLabel", QRect(10, 6, 250, 36),
                                       QString::fromUtf8("Bitte geben Sie einen namen für das neue Projekt ein"));
  NeuDialogLabel->setWordWrap(true);
  NeuDialogEdit = FormElement<QLineEdit>(NeuDialogPanel, "NeuDialogEdit", QRect(10, 46, 250, 24));
  AuswahlLabel =
      FormElement<QLabel>(NeuDialogPanel, "AuswahlLabel", QRect(10, 78, 250, 18), QStringLiteral("Auswahl Centrale"));
  CentralelAuswahlListBox =
      FormElement<QListWidget>(NeuDialogPanel, "CentralelAuswahlListBox", QRect(10, 98, 250, 112));
  CentralelAuswahlListBox->addItems({QStringLiteral("IB/Twin-Center"), QString::fromUtf8("Märklin Central station 1"),
                                     QStringLiteral("Ecos 1"), QStringLiteral("Ecos 2"),
                                     QString::fromUtf8("Märklin Central station 2")});
  NeuDialogErstellenButton = FormElement<QPushButton>(NeuDialogPanel, "NeuDialogErstellenButton",
                                                      QRect(10, 222, 120, 28), QStringLiteral("Erstellen"));
  NeuDialogAbbrechenButton = FormElement<QPushButton>(NeuDialogPanel, "NeuDialogAbbrechenButton",
                                                      QRect(140, 222, 120, 28), QStringLiteral("Abbrechen"));

  connect(NeuDialogErstellenButton, &QPushButton::clicked, this, Klick(this, &TInfoForm::NeuDialogErstellenButtonClick));
  connect(NeuDialogAbbrechenButton, &QPushButton::clicked, this, Klick(this, &TInfoForm::NeuDialogAbbrechenButtonClick));
}

// The choice of the vehicle database (its items are made, and it is placed, when it is shown),
// then the confirmation.
void TInfoForm::NeuBestaetigungErstellen() {
  KopierenRadioGroup =
      FormElement<QGroupBox>(this, "KopierenRadioGroup", QString::fromUtf8("Fahrzeugdatenbank auswählen"));
  auto *spalte = new QVBoxLayout(KopierenRadioGroup);
  spalte->setContentsMargins(8, 0, 8, 0); // the group box keeps its caption out of the layout
  spalte->setSpacing(0);
  FKopierenKnoepfe = new QButtonGroup(KopierenRadioGroup);

  ErstellenPanel = Rahmen(this, "ErstellenPanel", QRect(295, 32, 270, 216), QFrame::Box);
  // The station's line takes two lines ("Protokol Centrale : Marklin Central Station 2").
  ErstellenNameLabel = FormElement<QLabel>(ErstellenPanel, "ErstellenNameLabel", QRect(10, 8, 250, 36));
  ErstellenProtokolLabel = FormElement<QLabel>(ErstellenPanel, "ErstellenProtokolLabel", QRect(10, 48, 250, 36));
  ErstellenDatabankLabel = FormElement<QLabel>(ErstellenPanel, "ErstellenDatabankLabel", QRect(10, 88, 250, 44));
  for (QLabel *l : {ErstellenNameLabel, ErstellenProtokolLabel, ErstellenDatabankLabel}) l->setWordWrap(true);
  ErstellenOkButton = FormElement<QPushButton>(ErstellenPanel, "ErstellenOkButton", QRect(10, 140, 250, 28),
                                               QString::fromUtf8("Erstellen und übernehmen"));
  ErstellenAbbrechenButton = FormElement<QPushButton>(ErstellenPanel, "ErstellenAbbrechenButton",
                                                      QRect(10, 176, 250, 28), QStringLiteral("Abbrechen"));

  connect(FKopierenKnoepfe, &QButtonGroup::idClicked, this,
          [this](int Id) { Sicher([this, Id] { KopierenRadioGroupClick(Id); }); });
  connect(ErstellenOkButton, &QPushButton::clicked, this, Klick(this, &TInfoForm::ErstellenOkButtonClick));
  connect(ErstellenAbbrechenButton, &QPushButton::clicked, this, Klick(this, &TInfoForm::ErstellenAbbrechenButtonClick));
}

// The backup dialog.
void TInfoForm::SichernDialogErstellen() {
  SichernDialogPanel = Rahmen(this, "SichernDialogPanel", QRect(60, 120, 450, 150), QFrame::Box);
  SichernDialogLabel2 = FormElement<QLabel>(SichernDialogPanel, "SichernDialogLabel2", QRect(10, 10, 430, 24));
  SichernDialogLabel2->setFont(Hervorgehoben(SichernDialogLabel2->font()));
  SichernDialogLabel = FormElement<QLabel>(SichernDialogPanel, "SichernDialogLabel", QRect(10, 40, 430, 20),
                                           QString::fromUtf8("Bitte geben Sie einen namen für die Sicherung ein"));
  SichernDialogEdit = FormElement<QLineEdit>(SichernDialogPanel, "SichernDialogEdit", QRect(10, 64, 430, 26));
  SichernDialogEdit->installEventFilter(this);
  SichernDialogSpeichernButton =
      FormElement<QPushButton>(SichernDialogPanel, "SichernDialogSpeichernButton", QRect(10, 106, 210, 30), "Speichern");
  SichernDialogSpeichernButton->setEnabled(false);
  SichernDialogAbbrechenButton =
      FormElement<QPushButton>(SichernDialogPanel, "SichernDialogAbbrechenButton", QRect(230, 106, 210, 30), "Abbrechen");

  connect(SichernDialogSpeichernButton, &QPushButton::clicked, this,
          Klick(this, &TInfoForm::SichernDialogSpeichernButtonClick));
  connect(SichernDialogAbbrechenButton, &QPushButton::clicked, this,
          Klick(this, &TInfoForm::SichernDialogAbbrechenButtonClick));
  connect(SichernDialogEdit, &QLineEdit::textChanged, this, Klick(this, &TInfoForm::SichernDialogEditChange));
}

// ---- The list ----
QString TInfoForm::ProjektOrdner(int Zeile) const {
  return Zeile >= 1 && Zeile <= FProjektOrdner.size() ? FProjektOrdner[Zeile - 1] : QString();
}

QString TInfoForm::ZellenText(int Zeile, int Spalte) const {
  if (Zeile == 0) {
    const QTableWidgetItem *k = ProjektVerwaltenStringGrid->horizontalHeaderItem(Spalte);
    return k ? k->text() : QString();
  }
  const QTableWidgetItem *z = ProjektVerwaltenStringGrid->item(Zeile - 1, Spalte);
  return z ? z->text() : QString();
}

void TInfoForm::ProjektListeAufbauen() {
  FListeFuellen = true;
  QTableWidget *g = ProjektVerwaltenStringGrid;
  g->setRowCount(0);
  FProjektNamen.clear();
  FProjektOrdner.clear();
  FAuswahl = 0;
  FAktiveZeile = 0;
  // The heading row in the panel colour, as the rows of the current project.
  g->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; padding: 1px; "
                                                      "border: 1px solid #a0a0a0; }")
                                           .arg(PanelFarbeAlsQColor().name()));
  const QString projekte = PfadAufloesen(ProjekteOrdner());
  // The file system gives no order: the folders by name without regard to case.
  const QStringList ordner = QDir(projekte).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                      QDir::Name | QDir::IgnoreCase);
  for (const QString &o : ordner) {
    const TDateiPfad datei(projekte + QLatin1Char('/') + o + QLatin1Char('/') + o + QStringLiteral(".pro"));
    if (!QFileInfo(datei.Aufgeloest()).isFile()) continue;
    TTextLeser leser;
    if (!leser.Oeffnen(datei)) continue;
    const QString z1 = leser.ReadLn(), z2 = leser.ReadLn(), z3 = leser.ReadLn();
    const int r = g->rowCount();
    g->setRowCount(r + 1);
    const QString zellen[5] = {z2, z3.mid(13), z1.right(10), QString(), QString()};
    for (int s = 0; s < 5; ++s) g->setItem(r, s, new QTableWidgetItem(zellen[s]));
    FProjektNamen << z2;
    FProjektOrdner << o;
  }
  FListeFuellen = false;
}

bool TInfoForm::SeekRecord(const QString &Ordner) {
  QTableWidget *g = ProjektVerwaltenStringGrid;
  for (int z = 1; z <= ProjektAnzahl(); ++z) {
    g->item(z - 1, 3)->setText(Gesperrt);
    g->item(z - 1, 4)->setText(GleicherOrdner(FProjektOrdner[z - 1], QStringLiteral("Default")) ? Gesperrt : Loeschbar);
  }
  for (int z = 1; z <= ProjektAnzahl(); ++z) {
    if (!GleicherOrdner(FProjektOrdner[z - 1], Ordner)) continue;
    FListeFuellen = true;
    g->setCurrentCell(z - 1, 0);
    FListeFuellen = false;
    ProjektVerwaltenStringGridSelectCell(z);
    g->item(z - 1, 3)->setText(Aktiv);
    g->item(z - 1, 4)->setText(Gesperrt);
    FAktiveZeile = z;
    ProjektNeuLabel->show();
    ProjektNeuLabel->setEnabled(false);
    ProjektLosschenLabel->hide();
    return true;
  }
  return false;
}

void TInfoForm::ProjektVerwaltenSpeedBtnClick() {
  // A switch while a project is open would save the open project into another one's folder.
  if (ProjektAktiv || FOeffnenLaeuft) return;
  // 1. The panels: the list and its actions shown, the other actions disabled.
  ProjektPanelsVerbergen();
  for (QToolButton *b : {ProjektNichtVerbindenSpeedBtn, FahrzeugSpeedBtn, ProjektVerwaltenSpeedBtn, SicherungSpeedBtn})
    b->setEnabled(false);
  AktionsPanelRahmenEntfernen();
  PanelRahmen(ProjektVerwaltenPanel, true);
  ProjektVerwaltenPanel2->show();
  ProjektVerwaltenPanel2->raise();
  ProjektVerwaltenPanel3->show();
  ProjektVerwaltenPanel3->raise();
  ProjektNeuLabel->show();
  ProjektNeuLabel->setEnabled(false);
  // 2. Every project folder with a readable settings file.
  ProjektListeAufbauen();
  // 3. The rows marked, the current project's row selected.
  SeekRecord(ProjektName);
  // 4. A new project can be made; switching waits for a selected row.
  ProjektNeuLabel->setEnabled(true);
  ProjektWechseLabel->setEnabled(false);
  ProjektWechseLabel->setText(ProjektName + QString::fromUtf8(" öffnen"));
}

void TInfoForm::ProjektVerwaltenStringGridSelectCell(int Zeile) {
  if (Zeile < 1 || Zeile > ProjektAnzahl()) return;
  FAuswahl = Zeile;
  const QString name = ZellenText(Zeile, 0);
  if (ZellenText(Zeile, 4) == Loeschbar) {
    ProjektNeuLabel->hide();
    ProjektLosschenLabel->setText(name + QString::fromUtf8(" lösschen"));
    ProjektLosschenLabel->show();
  } else {
    ProjektNeuLabel->show();
    ProjektNeuLabel->setEnabled(false);
    ProjektLosschenLabel->hide();
  }
  ProjektWechseLabel->setText(name + QString::fromUtf8(" öffnen"));
  // The row's folder decides: a copy whose line 2 names the current project is another project.
  ProjektWechseLabel->setEnabled(!GleicherOrdner(ProjektOrdner(Zeile), ProjektName));
}

void TInfoForm::ProjektVerwaltenExitSpeedBnClick() { ProjektVerwaltungSchliessen(); }

void TInfoForm::ProjektWechseLabelClick() {
  const QString ordner = ProjektOrdner(FAuswahl);
  if (ordner.isEmpty() || ProjektAktiv || FOeffnenLaeuft) return;
  // 1. and 2. The chosen folder's settings file, and what the window shows of it.
  ProjektName = ordner;
  if (ProjektDateiLesen(ProjektEinstellungenPfad(ProjektName))) UpdateInfoForm();
  // 3. The log lines.
  KlartextAnhaengen(LogMemo, Sterne());
  KlartextAnhaengen(LogMemo, QStringLiteral("*** Projekt ") + ProjektName + QStringLiteral(" geladen ") + Uhrzeit() +
                  QStringLiteral(" ************"));
  KlartextAnhaengen(LogMemo, Sterne());
  // 4. The list again, then out of the way.
  ProjektVerwaltenSpeedBtnClick();
  ProjektVerwaltenPanel2->hide();
  ProjektVerwaltenPanel3->hide();
  // 5. The next start begins with this project.
  SystemDateiSchreiben(ProjektName);
  // 6. The actions usable again. A project made in this run is no longer the current one.
  NeuesProjekt = false;
  ProjektVerwaltungSchliessen();
  ProjektLosschenLabel->hide();
}

void TInfoForm::ProjektLosschenLabelClick() {
  const QString ordner = ProjektOrdner(FAuswahl);
  if (ordner.isEmpty() || ZellenText(FAuswahl, 4) != Loeschbar) return;
  // The current project and "Default" are never deleted, whatever their rows show.
  if (GleicherOrdner(ordner, ProjektName) || GleicherOrdner(ordner, QStringLiteral("Default"))) return;
  const QString name = ZellenText(FAuswahl, 0);
  // 1. and 2. Two questions; No to either leaves everything.
  if (MessageDlg(QStringLiteral("Projekt : ") + name + QString::fromUtf8(" wirklich lösschen !!"), mtConfirmation,
                 mbYesNo) != mrYes)
    return;
  if (MessageDlg(QStringLiteral("Projekt : ") + name + QString::fromUtf8(" wird gelösscht. Bestätigen !!"),
                 mtConfirmation, mbYesNo) != mrYes)
    return;
  // 3. The red line in the log.
  LogMemo->setTextColor(Qt::red);
  KlartextAnhaengen(LogMemo, QStringLiteral("!!") + Uhrzeit() + QStringLiteral(" Projekt : ") + name +
                  QString::fromUtf8(" wurde Gelösscht !!"));
  LogMemo->setTextColor(Qt::black);
  // 4. Exactly the row's folder under "Projekte"; links inside it are removed as links.
  QString fehler;
  if (UnterordnerLoeschen(ProjekteOrdner(), ordner, &fehler))
    DebugAusgabe(QString::fromUtf8("Gelösscht"));
  else
    LogBuchEintrag(QStringLiteral("Projekt ") + ordner + QString::fromUtf8(" konnte nicht gelöscht werden: ") + fehler,
                   1);
  // 5. The list closed; the row stays until the list is built again.
  ProjektVerwaltenExitSpeedBnClick();
}

// ---- New project ----
bool TInfoForm::NameFrei(const QString &Name) {
  // The heading row counts: "Projektname" is refused like a listed name.
  bool belegt = GleicherOrdner(Name, ZellenText(0, 0));
  for (const QString &n : FProjektNamen) belegt = belegt || GleicherOrdner(Name, n);
  if (belegt)
    MessageDlg(QString::fromUtf8("Das Projekt existiert bereits !!, Bitte anderen Namen wählen"), mtInformation, mbOK);
  return !belegt;
}

void TInfoForm::ProjektNeuLabelClick() {
  Einfaerben(NeuDialogPanel);
  NeuDialogPanel->show();
  NeuDialogPanel->raise();
  PanelRahmen(ProjektVerwaltenPanel, true);
  ProjektVerwaltenSpeedBtn->setEnabled(false);
}

void TInfoForm::NeuDialogErstellenButtonClick() {
  ErstellenPanel->hide();
  const QString name = NeuDialogEdit->text();
  // An empty name, the edit's hint and a name that is not one plain folder name are ignored.
  if (name.isEmpty() || name == QStringLiteral("Neues Projekt") || !IstEinfacherPfadteil(name)) return;
  // 1. The name check.
  const bool frei = NameFrei(name);
  // 2. The station.
  const int typ = CentralelAuswahlListBox->selectedItems().isEmpty() ? -1 : CentralelAuswahlListBox->currentRow();
  if (typ < 0) MessageDlg(QString::fromUtf8("Bitte ein Protokol auswählen.!"), mtInformation, mbOK);
  // 3. Both given: the confirmation's labels and the choice of the vehicle database.
  if (frei && typ >= 0) {
    FNeuName = name;
    FNeuTyp = typ;
    static const char *const Protokolle[5] = {
        "Protokol Centrale : IB-Twin-Center", "Protokol Centrale : Marklin Central Station 1",
        "Protokol Centrale : Ecos 1", "Protokol Centrale : Ecos 2", "Protokol Centrale : Marklin Central Station 2"};
    ErstellenNameLabel->setText(QString::fromUtf8("Neuer Name für das Projekt ") + name);
    ErstellenProtokolLabel->setText(QString::fromLatin1(Protokolle[typ]));
    for (QAbstractButton *b : FKopierenKnoepfe->buttons()) {
      FKopierenKnoepfe->removeButton(b);
      delete b;
    }
    const QStringList punkte = QStringList{QStringLiteral("Leere Fahrzeugdatenbank")} + FProjektNamen;
    for (int i = 0; i < punkte.size(); ++i) {
      auto *k =
          FormElement<QRadioButton>(KopierenRadioGroup, QStringLiteral("KopierenRadioGroup_%1").arg(i), punkte[i]);
      k->setFixedHeight(20);
      KopierenRadioGroup->layout()->addWidget(k);
      FKopierenKnoepfe->addButton(k, i);
    }
    Einfaerben(KopierenRadioGroup);
    // 20 pixels for each item, and room for the group's caption above them.
    KopierenRadioGroup->setGeometry(295, 32, 270, ProjektAnzahl() * 20 + 20 + KopierenTitelHoehe);
    KopierenRadioGroup->show();
    KopierenRadioGroup->raise();
  }
  // 4. The action's frame off.
  PanelRahmen(ProjektVerwaltenPanel, false);
}

void TInfoForm::NeuDialogAbbrechenButtonClick() { ProjektVerwaltungSchliessen(); }

void TInfoForm::KopierenRadioGroupClick(int Index) {
  if (Index < 0 || Index > ProjektAnzahl()) return;
  FNeuDatenbank = Index;
  ErstellenDatabankLabel->setText(Index == 0 ? QStringLiteral("Leere Fahrzeugdatenbank")
                                             : QStringLiteral("Loksdatabank aus Projekt ") + ZellenText(Index, 0));
  ErstellenPanel->show();
  ErstellenPanel->raise();
  KopierenRadioGroup->hide();
}

void TInfoForm::ErstellenOkButtonClick() {
  // The name as checked and shown in the confirmation.
  const QString name = FNeuName;
  if (!IstEinfacherPfadteil(name) || FNeuTyp < 0 || ProjektAktiv || FOeffnenLaeuft) return;
  const QString alt = ProjektName;
  const QString ordner = ProjekteOrdner() + QLatin1Char('/') + name;
  // 1. and 2. The folder, unless one of that name is there in any case.
  ProjektName = name;
  QString fehler;
  bool angelegt = false;
  if (Existiert(ordner)) {
    MessageDlg(QStringLiteral("Verzeichnis Projekte\\") + name + QStringLiteral(" existiert bereits!"), mtInformation,
               mbOK);
  } else if (!OrdnerErstellen(ordner, &fehler)) {
    MessageDlg(QStringLiteral("Verzeichnis Projekte\\") + name +
                   QString::fromUtf8(" konnte nicht erstellt werden: ") + fehler,
               mtError, mbOK);
  } else {
    angelegt = true;
  }
  if (!angelegt) {
    ProjektName = alt;
  } else {
    // 3. The vehicle database: the template, or listed project k's.
    const QString quelle = FNeuDatenbank == 0 ? ProgrammPfad() + QStringLiteral("Data/Default.lda")
                                              : ProjekteOrdner() + QLatin1Char('/') + ProjektOrdner(FNeuDatenbank) +
                                                    QStringLiteral("/Fahrzeuge20.lda");
    if (!DateiKopierenWennFehlt(quelle, ordner + QStringLiteral("/Fahrzeuge20.lda"), &fehler) &&
        !SchreibVerweigerungGemeldet(TDateiPfad(ordner + QStringLiteral("/Fahrzeuge20.lda")).Aufgeloest()))
      LogBuchEintrag(QStringLiteral("Fahrzeugdatenbank ") + quelle +
                         QString::fromUtf8(" konnte nicht kopiert werden: ") + fehler,
                     1);
    // 4. The settings file with the chosen station. The new project uses its own database: an
    // alternative one of the running project does not carry over.
    CentraleTyp = FNeuTyp;
    AlternativeLokDatenbank.clear();
    AlternativeLokDatenbankAn = false;
    EinstellungenDienst().AlternativeCheckBoxSetzen(false);
    ProjektDateiSchreiben(ProjektEinstellungenPfad(name));
    SystemDateiSchreiben(name);
    UpdateInfoForm();
    NeuesProjekt = true;
    // 5. The log lines, then a pause.
    KlartextAnhaengen(LogMemo, Sterne());
    KlartextAnhaengen(LogMemo, QStringLiteral("*** Projekt ") + name + QStringLiteral(" erstellt ") + Uhrzeit() +
                    QStringLiteral(" ************"));
    KlartextAnhaengen(LogMemo, Sterne());
    Warten(2000);
  }
  // 6. The dialogs closed, the list too.
  for (QWidget *w : std::initializer_list<QWidget *>{NeuDialogPanel, KopierenRadioGroup, ErstellenPanel,
                                                     ProjektVerwaltenPanel3})
    w->hide();
  SchliessenSpeedButton->setEnabled(true);
  ProjektVerwaltenExitSpeedBnClick();
}

void TInfoForm::ErstellenAbbrechenButtonClick() {
  for (QWidget *w : std::initializer_list<QWidget *>{NeuDialogPanel, KopierenRadioGroup, ErstellenPanel,
                                                     ProjektVerwaltenPanel3})
    w->hide();
  // The list stays; the backup stays disabled while it is shown.
  AktionsKnoepfeFreigeben();
  SicherungSpeedBtn->setEnabled(false);
  SchliessenSpeedButton->setEnabled(true);
}

// ---- Backup ----
bool TInfoForm::SicherungsNameFrei() const {
  const QString b = SichernDialogEdit->text();
  return IstEinfacherPfadteil(b) && !Existiert(ProjekteOrdner() + QLatin1Char('/') + b);
}

void TInfoForm::SicherungSpeedBtnClick() {
  if (FOeffnenLaeuft || FSicherung) return;
  // 1. The other actions disabled, the dialog with the project's name and today's date.
  for (QToolButton *b : {ProjektNichtVerbindenSpeedBtn, FahrzeugSpeedBtn, ProjektVerwaltenSpeedBtn, SicherungSpeedBtn})
    b->setEnabled(false);
  AktionsPanelRahmenEntfernen();
  PanelRahmen(SicherungPanel, true);
  SichernDialogPanel->show();
  SichernDialogPanel->raise();
  SichernDialogEdit->setText(ProjektName + QLatin1Char(' ') + ProjektDateiDatum());
  SichernDialogEditChange();
  SichernDialogLabel2->setText(QStringLiteral("Sicherung erstellen von (") + ProjektName + QLatin1Char(')'));
}

void TInfoForm::SichernDialogEditChange() { SichernDialogSpeichernButton->setEnabled(SicherungsNameFrei()); }

void TInfoForm::SichernDialogEditClick() {
  const QString b = SichernDialogEdit->text();
  if (IstEinfacherPfadteil(b) && Existiert(ProjekteOrdner() + QLatin1Char('/') + b))
    MessageDlg(QString::fromUtf8("Das Projekt existiert bereits !!, Bitte anderen Namen wählen"), mtInformation, mbOK);
  SichernDialogEditChange();
}

void TInfoForm::SichernDialogSpeichernButtonClick() {
  if (FSicherung) return; // the backup under way ends first
  const QString b = SichernDialogEdit->text();
  const QString p = ProjektName;
  // 1. Nothing without a name.
  if (b.isEmpty()) return;
  // 7. Where the backup stops before its copy, the action's frame goes now.
  const auto Stopp = [this] { PanelRahmen(SicherungPanel, false); };
  if (!IstEinfacherPfadteil(b)) return Stopp();
  // 2. The name check.
  if (!NameFrei(b)) return Stopp();
  // 3. The folder, unless one of that name is there in any case; it is made by the copy.
  const QString ordner = ProjekteOrdner() + QLatin1Char('/') + b;
  if (Existiert(ordner)) {
    Stopp();
    MessageDlg(QStringLiteral("Verzeichnis Projekte\\") + b + QStringLiteral(" existiert bereits!"), mtInformation, mbOK);
    return;
  }
  // 4. and 5. The files, found here and copied by the worker: a save-all's write still under way
  // ends first, so the backup has the files whole and as saved.
  DateienSchreiber().Abwarten();
  TSicherungsAuftrag A;
  const QString von = ProjekteOrdner() + QLatin1Char('/') + p + QLatin1Char('/');
  A.Ordner = PfadAufloesen(ProjekteOrdner()) + QLatin1Char('/') + b;
  A.Sicherung = b;
  A.Kopf = QStringLiteral("Projekt ") + b + QStringLiteral(" erstellt ") + ProjektDateiDatum();
  A.Quelle = PfadAufloesen(von + p + QStringLiteral(".pro"));
  A.QuelleText = von + p + QStringLiteral(".pro");
  A.Ziel = A.Ordner + QLatin1Char('/') + b + QStringLiteral(".pro");
  // The project's own files, each when it is there; the station's list files stay behind.
  QList<QPair<QString, QString>> dateien = {{QStringLiteral("Fahrzeuge20.lda"), QStringLiteral("Fahrzeuge20.lda")}};
  for (const char *e : {"hs2", "da2", "Zug", "Fs3", "Fs4", "Car", "Dre", "Ab3"})
    dateien.append({p + QLatin1Char('.') + QLatin1String(e), b + QLatin1Char('.') + QLatin1String(e)});
  for (const auto &[quelle, ziel] : dateien) {
    const QString q = PfadAufloesen(von + quelle);
    if (QFileInfo(q).isFile()) A.Dateien.append({q, A.Ordner + QLatin1Char('/') + ziel});
  }
  // While it copies, the dialog takes no second click.
  for (QWidget *w : std::initializer_list<QWidget *>{SichernDialogEdit, SichernDialogSpeichernButton,
                                                     SichernDialogAbbrechenButton})
    w->setEnabled(false);
  FSicherung = QThread::create([this, A] {
    const TSicherungsErgebnis E = SicherungKopieren(A);
    QMetaObject::invokeMethod(this, [this, E] { SicherungBeendet(E); }, Qt::QueuedConnection);
  });
  FSicherung->start();
}

namespace {
// The permission bits of a file (-1 when it cannot be looked at): a backup's files keep those of
// their originals.
int QuellRechte(const QString &Datei) {
  struct stat st {};
  return ::stat(QFile::encodeName(Datei).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}
} // namespace

TInfoForm::TSicherungsErgebnis TInfoForm::SicherungKopieren(const TSicherungsAuftrag &A) {
  TSicherungsErgebnis E;
  // The settings file first, before anything is made: read within the readers' bound, lines 1
  // and 2 naming the backup (ended by CR LF), every further line as it is with its own end, so
  // that the copy is no larger than the file but for the two lines. A copy that would pass the
  // readers' bound could not be opened again: the backup stops then.
  QByteArray bytes;
  QString fehler;
  const bool gelesen = DateiLesen(A.Quelle, bytes, &fehler);
  QByteArray neu;
  if (gelesen) {
    qsizetype rest = 0;
    for (int i = 0; i < 2 && rest < bytes.size(); ++i) {
      const qsizetype lf = bytes.indexOf('\n', rest);
      rest = lf < 0 ? bytes.size() : lf + 1;
    }
    Win1252Anhaengen(neu, A.Kopf);
    neu += "\r\n";
    Win1252Anhaengen(neu, A.Sicherung);
    neu += "\r\n";
    const qint64 groesse = qint64(neu.size()) + bytes.size() - rest;
    if (groesse > DateiLesenMaxBytes) {
      E.Abbruch = QString::fromUtf8("ProjektDatei ") + A.QuelleText +
                  QString::fromUtf8(" kann nicht gesichert werden: die Kopie wäre mit %1 Bytes größer als %2 MiB")
                      .arg(groesse)
                      .arg(DateiLesenMaxBytes / (1024 * 1024));
      return E;
    }
    neu.append(bytes.constData() + rest, bytes.size() - rest);
    bytes = QByteArray();
  } else if (const QFileInfo info(A.Quelle); info.isFile() && info.size() > DateiLesenMaxBytes) {
    E.Abbruch = QString::fromUtf8("ProjektDatei ") + A.QuelleText + QString::fromUtf8(" kann nicht gesichert werden: ") + fehler;
    return E;
  }
  if (!OrdnerErstellen(A.Ordner, &fehler)) {
    E.Abbruch = QStringLiteral("Verzeichnis Projekte\\") + A.Sicherung + QString::fromUtf8(" konnte nicht erstellt werden: ") + fehler;
    return E;
  }
  bool verweigert = false;
  if (!gelesen) {
    E.Boxen << QString::fromUtf8("ProjektDatei ") + A.QuelleText + QString::fromUtf8(" konnte nicht gelesen werden: ") + fehler;
  } else if (!DateiAtomarSchreibenOhneMeldung(A.Ziel, neu, fehler, verweigert, QuellRechte(A.Quelle))) {
    E.Boxen << QString::fromUtf8("ProjektDatei ") + A.Ziel + QString::fromUtf8(" konnte nicht geschrieben werden: ") + fehler;
    if (verweigert) E.Verweigert.append({A.Ziel, fehler});
  }
  // Every other file byte for byte, whatever its size.
  for (const auto &[quelle, ziel] : A.Dateien) {
    if (DateiKopierenOhneMeldung(quelle, ziel, fehler, verweigert)) continue;
    if (verweigert) E.Verweigert.append({ziel, fehler});
    else E.LogZeilen << quelle + QString::fromUtf8(" konnte nicht gesichert werden: ") + fehler;
  }
  return E;
}

void TInfoForm::SicherungBeendet(const TSicherungsErgebnis &E) {
  if (FSicherung) {
    FSicherung->wait();
    delete FSicherung;
    FSicherung = nullptr;
  }
  SichernDialogEdit->setEnabled(true);
  SichernDialogAbbrechenButton->setEnabled(true);
  for (const auto &[datei, grund] : E.Verweigert) SchreibVerweigerungMelden(datei, grund);
  for (const QString &z : E.LogZeilen) LogBuchEintrag(z, 1);
  // 7. The action's frame goes in every case.
  PanelRahmen(SicherungPanel, false);
  if (!E.Abbruch.isEmpty()) {
    // Nothing was copied; the dialog stays.
    SichernDialogEditChange();
    MessageDlg(E.Abbruch, mtError, mbOK);
    return;
  }
  for (const QString &b : E.Boxen) MessageDlg(b, mtError, mbOK);
  // 6. The dialog closed; the actions usable again (still not while a project is open).
  SichernDialogPanel->hide();
  AktionsKnoepfeFreigeben();
}

void TInfoForm::SicherungAbwarten() {
  while (FSicherung) {
    FSicherung->wait();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  }
}

void TInfoForm::SichernDialogAbbrechenButtonClick() {
  if (FSicherung) return; // the copy under way ends first
  AktionsKnoepfeFreigeben();
  AktionsPanelRahmenEntfernen();
  SichernDialogPanel->hide();
  SichernDialogSpeichernButton->setEnabled(false);
}
