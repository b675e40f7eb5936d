// The locomotive list of an ECoS-family window as a view of the station kernel: its page "Loks"
// with the list, the linking with the program's trains, the addresses of the driving reports, and
// the test panel that drives one locomotive of the list by hand. The list, its file, the imports,
// the commands and the station's reports are the kernel's (EcosStation*.cpp).
//
// Direction and speed follow the station's conventions at this boundary (EcosLokListe.h): the bus
// carries the program's Richtung (1 forward), the station dir[0] for forward.
//
// Threading: main thread only.

#include "zentralen/ecos/EcosFenster.h"

#include "core/Einstellungen.h"
#include "core/Daten.h"
#include "core/LogBuch.h"
#include "core/StartFensterDienst.h"
#include "core/StationsVerbindung.h"
#include "core/Formular.h"
#include "core/Hilfsfunktionen.h"
#include "fahrzeuge/Zug.h"
#include "plattform/Dialoge.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "zentralen/ecos/EcosFarbModell.h"
#include "zentralen/ecos/EcosFelder.h"
#include "zentralen/ecos/EcosListenAnsicht.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// ------------------------------------------------------------------ the page

// Page "Loks": the function-import buttons (shown while connected) and the waiting note above the
// import row, the list and the test panel.
void TEcosFenster::LokSeiteAufbauen() {
  auto *LokL = new QVBoxLayout(TabSheetLoks);
  BitteWartenpanel = FormElement<QLabel>(TabSheetLoks, QStringLiteral("BitteWartenpanel"));
  BitteWartenpanel->setVisible(false);
  LokFunktionen1_4Button = FormElement<QPushButton>(TabSheetLoks, QStringLiteral("LokFunktionen1_4Button"),
                                                    QStringLiteral("Lok Funktionen 1-4 einlesen"));
  LokFunktionen5_10Button = FormElement<QPushButton>(TabSheetLoks, QStringLiteral("LokFunktionen5_10Button"),
                                                     QStringLiteral("Lok Funktionen 5-10 einlesen"));
  LokFunktionen11_16Button = FormElement<QPushButton>(TabSheetLoks, QStringLiteral("LokFunktionen11_16Button"),
                                                      QStringLiteral("Lok Funktionen 11-16 einlesen"));
  auto *FunkL = new QHBoxLayout;
  for (QPushButton *B : {LokFunktionen1_4Button, LokFunktionen5_10Button, LokFunktionen11_16Button}) {
    B->setVisible(false);
    FunkL->addWidget(B);
  }
  FunkL->addStretch(1);
  LokL->addLayout(FunkL);
  LokL->addWidget(BitteWartenpanel);

  // The function symbol table is read once, with the window; without it the functions have no
  // names. One that is there but cannot be read says why.
  const TDateiPfad Tabelle(QString::fromLatin1(FV.FunktionsDatei));
  if (QFileInfo::exists(Tabelle.Aufgeloest())) {
    TLokFunktionTabelle T;
    QString Fehler;
    if (LokFunktionTabelleLesen(Tabelle, T, &Fehler)) Station.LokFunktionTabelleSetzen(T);
    else
      LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : Funktionstabelle ") + Tabelle.Aufgeloest() +
                         QStringLiteral(" nicht lesbar : ") + Fehler,
                     1);
  }

  LokL->addLayout(LokImportZeileAufbauen());
  LokL->addWidget(LokListeAufbauen(), 1);
  LokL->addWidget(ZugPanelAufbauen());

  // Menu and buttons of the imports
  connect(AlleLokEinlesenItem, &QAction::triggered, this, [this] { LoksEinlesenButtonClick(); });
  connect(LoksEinlesenButton, &QPushButton::clicked, this, [this] { LoksEinlesenButtonClick(); });
  connect(EineLokEinlesenItem, &QAction::triggered, this, [this] { EineLoksEinlesenButtonClick(); });
  connect(EineLoksEinlesenButton, &QPushButton::clicked, this, [this] { EineLoksEinlesenButtonClick(); });
  connect(LokFunktionen1_4Item, &QAction::triggered, this, [this] { LokFunktionen1_4ButtonClick(); });
  connect(LokFunktionen5_10Item, &QAction::triggered, this, [this] { LokFunktionen5_10ButtonClick(); });
  connect(LokFunktionen11_16Item, &QAction::triggered, this, [this] { LokFunktionen11_16ButtonClick(); });
  connect(LokFunktionen17_28Item, &QAction::triggered, this, [this] { LokFunktionen17_28ButtonClick(); });
  connect(LokFunktionen1_4Button, &QPushButton::clicked, this, [this] { LokFunktionen1_4ButtonClick(); });
  connect(LokFunktionen5_10Button, &QPushButton::clicked, this, [this] { LokFunktionen5_10ButtonClick(); });
  connect(LokFunktionen11_16Button, &QPushButton::clicked, this, [this] { LokFunktionen11_16ButtonClick(); });
  connect(LokFunktionen17_28Button, &QPushButton::clicked, this, [this] { LokFunktionen17_28ButtonClick(); });
}

// The import row: the count read, the sort buttons (where the station has them) and, at the
// right, the import buttons (shown when they apply).
QHBoxLayout *TEcosFenster::LokImportZeileAufbauen() {
  LoksEinlesenButton = FormElement<QPushButton>(TabSheetLoks, QStringLiteral("LoksEinlesenButton"),
                                                QString::fromUtf8("Loks von Zentrale übertragen"));
  LoksEinlesenButton->setVisible(false);
  EineLoksEinlesenButton = FormElement<QPushButton>(TabSheetLoks, QStringLiteral("EineLoksEinlesenButton"));
  EineLoksEinlesenButton->setVisible(false);
  LokFunktionen17_28Button = FormElement<QPushButton>(TabSheetLoks, QStringLiteral("LokFunktionen17_28Button"),
                                                      QStringLiteral("Lok Funktionen 17-28 einlesen"));
  LokFunktionen17_28Button->setVisible(false);
  EinlesenLokAnzahlLabel = FormElement<QLabel>(TabSheetLoks, QStringLiteral("EinlesenLokAnzahlLabel"));
  auto *Knoepfe = new QHBoxLayout;
  Knoepfe->addWidget(EinlesenLokAnzahlLabel);
  if (FV.LokSortierKnoepfe) {
    EC2SortierenIDBtn = FormElement<QPushButton>(TabSheetLoks, QStringLiteral("EC2SortierenIDBtn"), QStringLiteral("ID"));
    EC2SortierenNameBitBtn =
        FormElement<QPushButton>(TabSheetLoks, QStringLiteral("EC2SortierenNameBitBtn"), QStringLiteral("Name"));
    EC2SortierenAddrBtn =
        FormElement<QPushButton>(TabSheetLoks, QStringLiteral("EC2SortierenAddrBtn"), QStringLiteral("Adresse"));
    connect(EC2SortierenIDBtn, &QPushButton::clicked, this, [this] { EC2SortierenIDBtnClick(); });
    connect(EC2SortierenNameBitBtn, &QPushButton::clicked, this, [this] { EC2SortierenNameBitBtnClick(); });
    connect(EC2SortierenAddrBtn, &QPushButton::clicked, this, [this] { EC2SortierenAddrBtnClick(); });
    for (QPushButton *B : {EC2SortierenIDBtn, EC2SortierenNameBitBtn, EC2SortierenAddrBtn}) Knoepfe->addWidget(B);
  }
  Knoepfe->addStretch(1);
  for (QPushButton *B : {LoksEinlesenButton, EineLoksEinlesenButton, LokFunktionen17_28Button}) Knoepfe->addWidget(B);
  return Knoepfe;
}

// The list of the station's locomotives, in the kernel's model; its view draws a screen of
// thousands of rows in pieces.
QTreeView *TEcosFenster::LokListeAufbauen() {
  LoksVST = FormElement<TEcosListenAnsicht>(TabSheetLoks, QStringLiteral("LoksVST"));
  LoksVST->setRootIsDecorated(false);
  LoksVST->setUniformRowHeights(true);
  LoksVST->setSelectionBehavior(QAbstractItemView::SelectRows);
  LoksVST->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LoksModell = &Station.LokModell();
  // Linked with a train: green, else red.
  LoksVST->setModel(new TEcosFarbModell(LoksModell, TEcosLokModell::InDatenbankRolle, QColor(0, 128, 0),
                                        QColor(255, 0, 0), this));
  const int Breiten[8] = {80, 160, 80, 100, 80, 120, 100, 120};
  for (int i = 0; i < TEcosLokModell::Spalten; ++i)
    LoksVST->setColumnWidth(i, i < 8 ? Breiten[i] : FV.FunktionsSpaltenBreite);
  // "Lok in Datenbank" needs more than its column's 100 pixels in wider fonts: the column then
  // takes the width of that text with the cell's margins on both sides.
  const int Rand = 2 * (LoksVST->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, LoksVST) + 1);
  const int Text = LoksVST->fontMetrics().horizontalAdvance(QStringLiteral("Lok in Datenbank"));
  LoksVST->setColumnWidth(6, qMax(Breiten[6], Text + Rand + 2));
  connect(LoksVST, &QTreeView::clicked, this, [this] { LoksVSTClick(); });
  return LoksVST;
}

// The test panel: the locomotive picked in the list, stop, direction, light and speed.
QWidget *TEcosFenster::ZugPanelAufbauen() {
  ZugPanel = FormElement<QWidget>(TabSheetLoks, QStringLiteral("ZugPanel"));
  ZugLabel = FormElement<QLabel>(ZugPanel, QStringLiteral("ZugLabel"));
  ZugStopSpeedButton = FormElement<QToolButton>(ZugPanel, QStringLiteral("ZugStopSpeedButton"), QStringLiteral("Stop"));
  ZugDirSpeedButton = FormElement<QToolButton>(ZugPanel, QStringLiteral("ZugDirSpeedButton"));
  ZugLichtSpeedButton = FormElement<QToolButton>(ZugPanel, QStringLiteral("ZugLichtSpeedButton"));
  ZugSpeedLabel = FormElement<QLabel>(ZugPanel, QStringLiteral("ZugSpeedLabel"));
  ZugScrollBar = FormElement<QScrollBar>(ZugPanel, QStringLiteral("ZugScrollBar"));
  ZugScrollBar->setOrientation(Qt::Horizontal);
  ZugScrollBar->setRange(0, ZugPanelMaxSpeed);
  ZugScrollBar->setMinimumWidth(200);
  auto *ZL = new QHBoxLayout(ZugPanel);
  ZL->addWidget(ZugLabel);
  ZL->addWidget(ZugStopSpeedButton);
  ZL->addWidget(ZugDirSpeedButton);
  ZL->addWidget(ZugLichtSpeedButton);
  ZL->addWidget(ZugScrollBar, 1);
  ZL->addWidget(ZugSpeedLabel);
  ZugPanel->setVisible(false);
  connect(ZugStopSpeedButton, &QToolButton::clicked, this, [this] { ZugStopSpeedButtonClick(); });
  connect(ZugDirSpeedButton, &QToolButton::clicked, this, [this] { ZugDirSpeedButtonClick(); });
  connect(ZugLichtSpeedButton, &QToolButton::clicked, this, [this] { ZugLichtSpeedButtonClick(); });
  // Only the user's moves drive: a position set by the program sends nothing.
  connect(ZugScrollBar, &QScrollBar::actionTriggered, this, [this](int) {
    ZugScrollBarScroll(ZugScrollBar->sliderPosition());
  });
  connect(ZugScrollBar, &QScrollBar::sliderReleased, this, [this] { ZugScrollBarScroll(ZugScrollBar->value()); });
  return ZugPanel;
}

void TEcosFenster::LokEinlesenFertig(bool HinweisAus) {
  if (HinweisAus) BitteWartenpanel->setVisible(false);
  EinlesenMenu->setEnabled(true);
}

void TEcosFenster::LoksVSTAktualisieren() {
  if (LoksModell) LoksModell->Geaendert();
}

const TZentraleLokEintrag *TEcosFenster::FokusLok() const {
  if (!LoksVST) return nullptr;
  const QModelIndex I = LoksVST->currentIndex();
  if (!I.isValid() || I.row() < 0 || I.row() >= Station.LokListe().size()) return nullptr;
  return &Station.LokListe()[I.row()];
}

// ------------------------------------------------------------------ linking

void TEcosFenster::LoksVergleichenMitFahrzeugForm() {
  const QList<TZentraleLokEintrag> &Liste = Station.LokListe();
  if (Liste.isEmpty()) return;
  // The rows of each locomotive id: a train finds its locomotives without a pass over the list.
  QHash<QString, QList<int>> Zeilen;
  Zeilen.reserve(Liste.size());
  for (int i = 0; i < Liste.size(); ++i) Zeilen[Liste.at(i).ID].append(i);
  QList<int> Markiert;
  for (TZug *Zug : ZugListe) {
    if (!Zug || Zug->EcosID == QLatin1String("0000")) continue;
    for (int i : Zeilen.value(Zug->EcosID)) {
      if (FV.LokVergleichMitAdresse && Zug->Adresse != Liste.at(i).Adresse) continue;
      Zug->ZugVerbunden = true;
      if (Liste.at(i).InDatenbank) continue;
      Station.LokInDatenbankMarkieren(i);
      Markiert << i;
    }
  }
  if (!LoksModell) return;
  // The views hear of the rows that changed only: a change of every row costs a tree view a pass
  // over all of them (thousands of locomotives) in one piece.
  if (LoksModell->rowCount() != Liste.size()) LoksVSTAktualisieren();
  else
    for (int i : Markiert) LoksModell->ZeileGeaendert(i);
}

// ------------------------------------------------------------------ user imports

void TEcosFenster::LoksEinlesenButtonClick() {
  const QString Name = QString::fromUtf8(FV.Anzeigename);
  const int A = MessageDlg(QStringLiteral("Alle Loks aus Zentrale ") + Name + QStringLiteral(" laden \r\nDies kann etwas dauern"),
                           mtConfirmation, mbYesNo, this);
  if (A == mrYes && !Station.LokListe().isEmpty()) {
    BitteWartenpanel->setText(QStringLiteral("Bitte warten bis alle Funktionen eingelesen sind\r\nDies kann etwas dauern"));
    BitteWartenpanel->setVisible(true);
    EinlesenMenu->setEnabled(false);
    Station.AlleLokDatenAbfragen();
  }
  Station.LetzteLokMerken();
}

void TEcosFenster::EineLoksEinlesenButtonClick() { Station.EineLokAbfragen(ZugPanelID); }

void TEcosFenster::LokFunktionenBatch(int Von, int Bis, const QString &Frage, const QString &WarteText) {
  if (MessageDlg(Frage, mtConfirmation, mbYesNo, this) != mrYes) return;
  EinlesenMenu->setEnabled(false);
  if (FV.FunktionsExistenz == TEcosFunktionsExistenz::Sammeln) {
    BitteWartenpanel->setText(WarteText);
    BitteWartenpanel->setVisible(true);
  }
  if (!Station.LokFunktionenAbfragen(Von, Bis)) {
    // Nothing was asked: no reply would enable the menu again.
    EinlesenMenu->setEnabled(true);
    BitteWartenpanel->setVisible(false);
  }
}

void TEcosFenster::LokFunktionen1_4ButtonClick() {
  const QString S = QString::fromUtf8(FV.Anzeigename);
  LokFunktionenBatch(1, 4, QStringLiteral("Funktionen 1-4 aus Zentrale ") + S + QString::fromUtf8(" laden \r\nDies kann etwas dauern\r\nFür jede Lok 4 Funktionen"),
                     QString::fromUtf8("Bitte warten bis alle Funktionen eingelesen sind\r\nDies kann etwas dauern\r\nFür jede Lok die angemeldet ist : 4 Funktionen"));
}

void TEcosFenster::LokFunktionen5_10ButtonClick() {
  const QString S = QString::fromUtf8(FV.Anzeigename);
  LokFunktionenBatch(5, 10, QStringLiteral("Funktionen 5-10 aus Zentrale ") + S + QString::fromUtf8(" laden \r\nDies kann etwas dauern\r\nFür jede Lok die angemeldet ist : 6 Funktionen"),
                     QString::fromUtf8("Bitte warten bis alle Funktionen eingelesen sind\r\nDies kann etwas dauern\r\nFür jede Lok 6 Funktionen"));
}

void TEcosFenster::LokFunktionen11_16ButtonClick() {
  const QString S = QString::fromUtf8(FV.Anzeigename);
  LokFunktionenBatch(11, 16, QStringLiteral("Funktionen 11-16 aus Zentrale ") + S + QString::fromUtf8(" laden \r\nDies kann etwas dauern\r\nFür jede Lok die angemeldet ist : 6 Funktionen"),
                     QString::fromUtf8("Bitte warten bis alle Funktionen eingelesen sind\r\nDies kann etwas dauern\r\nFür jede Lok 6 Funktionen"));
}

void TEcosFenster::LokFunktionen17_28ButtonClick() {
  MessageDlg(QStringLiteral("Funktionen 17-28 aus Zentrale ") + QString::fromUtf8(FV.Anzeigename) +
                 QString::fromUtf8(" laden \r\nIn Kalvatron derzeit nur 16 Funktionen möglich"),
             mtInformation, mbOK, this);
}

// ------------------------------------------------------------------ sorting

void TEcosFenster::Sortieren(int Spalte) {
  SortSpalte = Spalte;
  const bool Absteigend = SortAbsteigend[Spalte];
  SortAbsteigend[Spalte] = !SortAbsteigend[Spalte];
  Station.LokListeSortieren(Spalte, Absteigend);
  if (Spalte == 1) NameSortGlyph = Absteigend ? 4 : 5;
}

void TEcosFenster::EC2SortierenIDBtnClick() { Sortieren(0); }
void TEcosFenster::EC2SortierenNameBitBtnClick() { Sortieren(1); }
void TEcosFenster::EC2SortierenAddrBtnClick() { Sortieren(2); }

// ------------------------------------------------------------------ reply handlers

void TEcosFenster::MessageRecieve_LOCOADDR(const TNachricht &N) {
  if (N.WParam == Nummer()) Station.LokAdresseGemeldet(N.Text);
}

void TEcosFenster::MessageRecieve_LOCONAME(const TNachricht &N) {
  if (N.WParam == Nummer()) Station.LokNameGemeldet(N.Text);
}

void TEcosFenster::MessageRecieve_LOCOPROTOCOL(const TNachricht &N) {
  if (N.WParam == Nummer()) Station.LokProtokollGemeldet(N.Text);
}

void TEcosFenster::MessageRecieve_LOCODESC(const TNachricht &N) {
  if (N.WParam == Nummer()) Station.LokBeschreibungGemeldet(N.Text);
}

void TEcosFenster::MessageRecieve_LOCOFUNCDESC(const TNachricht &N) {
  if (N.WParam == Nummer()) Station.LokFunktionsBeschreibungGemeldet(N.Text);
}

void TEcosFenster::MessageRecieve_LOCOFUNCEXIST(const TNachricht &N) {
  if (N.WParam == Nummer()) Station.LokFunktionExistenzGemeldet(N.Text);
}

// ------------------------------------------------------------------ driving requests

namespace {
// A driving request while the project's station is not connected in an outage is dropped: its
// giver is told (core/StationsVerbindung.h), so that its panel goes back to the station's state
// and nothing of the request is sent, shown or saved later.
void OhneVerbindungVerwerfen(int Nummer, bool Verbunden) {
  if (CentraleTyp == Nummer && !Verbunden && StationsVerbindungUnten()) GegebenenLokBefehlVerwerfen();
}
} // namespace

void TEcosFenster::MessageLOKSPEED(const TNachricht &N) {
  OhneVerbindungVerwerfen(Nummer(), Station.Verbunden());
  Station.LokSpeedSenden(N.Text, N.LParam);
}

void TEcosFenster::MessageLOKDIR(const TNachricht &N) {
  OhneVerbindungVerwerfen(Nummer(), Station.Verbunden());
  Station.LokDirSenden(N.Text, N.LParam);
}

void TEcosFenster::MessageLOKFUNK(const TNachricht &N) {
  OhneVerbindungVerwerfen(Nummer(), Station.Verbunden());
  Station.LokFunkSenden(N.Text, N.LParam);
}

// ------------------------------------------------------------------ station reports

qint32 TEcosFenster::LokMeldeAdresse(const TZentraleLokEintrag &E) {
  if (E.Adresse != 0) return E.Adresse;
  // mfx locomotives report addr[0]: the linked train gives the address.
  for (const TZug *Zug : ZugListe)
    if (Zug && Zug->EcosID == E.ID && Zug->EcosID != QLatin1String("0000")) return Zug->Adresse;
  return 0;
}

void TEcosFenster::VerbindungVerloren() {
  // The trains of the station's locomotives that were driving: after the next log-on they drive
  // as the station has them, which may be standing.
  QStringList Unterwegs;
  for (const TZug *Zug : ZugListe) {
    if (!Zug || Zug->Speed == 0 || Zug->EcosID == QLatin1String("0000")) continue;
    for (const TZentraleLokEintrag &E : Station.LokListe())
      if (E.ID == Zug->EcosID) {
        Unterwegs << Zug->ZugName + QStringLiteral(" (Speed %1)").arg(Zug->Speed);
        break;
      }
  }
  if (Unterwegs.isEmpty()) return;
  const QString Zeile = QStringLiteral("Verbindung verloren, unterwegs waren : ") + Unterwegs.join(QStringLiteral(", "));
  InfoMemo->Add(Zeile);
  LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : ") + Zeile, 1);
  StartFensterMeldung(QStringLiteral("** ") + QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : ") + Zeile);
}

// ------------------------------------------------------------------ row click and test panel

void TEcosFenster::LoksVSTClick() { ZugAnzeigen(); }

void TEcosFenster::ZugSpeedLabelZeigen() {
  ZugSpeedLabel->setText(QStringLiteral("%1 ---- %2").arg(ZugPanelSpeed).arg(ZugPanelMaxSpeed));
}

void TEcosFenster::ZugAnzeigen() {
  ZugPanel->setVisible(true);
  const TZentraleLokEintrag *E = FokusLok();
  if (!E) return;
  ZugPanelID = E->ID;
  ZugPanelAdresse = E->Adresse;
  const QString Name = E->Name.size() >= 18 ? E->Name.left(17) : E->Name;
  ZugLabel->setText(Name + QStringLiteral(" (") + QString::number(E->Adresse) + QLatin1Char(')'));
  ZugPanelRichtung = 1;
  ZugDirGlyph = 0;
  ZugDirSpeedButton->setText(QStringLiteral(">>"));
  ZugPanelLicht = false;
  ZugLichtGlyph = 3;
  ZugLichtSpeedButton->setText(QStringLiteral("Licht aus"));
  ZugPanelSpeed = 0;
  ZugScrollBar->setMaximum(ZugPanelMaxSpeed);
  ZugScrollBar->setValue(0);
  ZugSpeedLabelZeigen();
  const QString Laden = E->Name + QStringLiteral(" von Zentrale laden");
  EineLoksEinlesenButton->setText(Laden);
  EineLoksEinlesenButton->setVisible(true);
  EineLokEinlesenItem->setText(Laden);
  EineLokEinlesenItem->setEnabled(true);
}

void TEcosFenster::ZugScrollBarScroll(int Position) {
  ZugPanelSpeed = qBound(0, Position, ZugPanelMaxSpeed);
  ZugSpeedLabelZeigen();
  NachrichtAnAlle(WM_LOKSPEED, 0, ZugPanelSpeed, ZugPanelID);
}

void TEcosFenster::ZugStopSpeedButtonClick() {
  ZugPanelSpeed = 0;
  ZugScrollBar->setValue(0);
  ZugSpeedLabelZeigen();
  NachrichtAnAlle(WM_LOKSPEED, 0, 0, ZugPanelID);
}

void TEcosFenster::ZugDirSpeedButtonClick() {
  ZugPanelRichtung = ZugPanelRichtung == 1 ? 0 : 1;
  ZugDirGlyph = ZugPanelRichtung == 1 ? 0 : 1;
  ZugDirSpeedButton->setText(ZugPanelRichtung == 1 ? QStringLiteral(">>") : QStringLiteral("<<"));
  ZugPanelSpeed = 0;
  ZugScrollBar->setValue(0);
  ZugSpeedLabelZeigen();
  NachrichtAnAlle(WM_LOKDIR, 0, ZugPanelRichtung, ZugPanelID);
}

void TEcosFenster::ZugLichtSpeedButtonClick() {
  ZugPanelLicht = !ZugPanelLicht;
  ZugLichtGlyph = ZugPanelLicht ? 2 : 3;
  ZugLichtSpeedButton->setText(ZugPanelLicht ? QStringLiteral("Licht an") : QStringLiteral("Licht aus"));
  NachrichtAnAlle(WM_LOKFUNK, 0, ZugPanelLicht ? 1 : 0, ZugPanelID);
}
