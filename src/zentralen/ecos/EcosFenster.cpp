/*
 * Builds and runs the window of an ECoS command station: the menus, pages, status bar and
 * diagnostic lists, with a station kernel (Station) that owns the connection, the parser and the
 * lists. Messages from the program's bus arrive in NachrichtEmpfangen and are passed on, mostly to
 * the kernel, when their number matches this window's. The kernel reports back through the target
 * methods near the end (ZeileGenommen, CentraleInfo, the Warteschlange… and Liste… methods), and
 * these fill the views. Connection settings go through the variant's connection file: it is read
 * at construction and on each showing, and written on each change. TEcosMemo is the read-only list
 * view used throughout; it buffers added lines and shows them in batches from the event loop, so a
 * burst of lines does not stall the window.
 */
#include "zentralen/ecos/EcosFenster.h"
#include "zentralen/StationsFormular.h"

#include "core/Daten.h"
#include "core/Formular.h"
#include "core/LogBuch.h"
#include "core/StartFensterDienst.h"
#include "plattform/Dialoge.h"
#include "plattform/Hilfe.h"
#include "plattform/Klartext.h"
#include "plattform/Pfade.h"
#include "plattform/Zahlen.h"
#include "zentralen/StationsEinstellungen.h"
#include "zentralen/ecos/EcosFelder.h"
#include "zentralen/ecos/EcosMagnetModell.h"
#include "zentralen/ecos/EcosVerbindung.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// ------------------------------------------------------------------ small widgets

TEcosMemo::TEcosMemo(QWidget *Eltern) : QPlainTextEdit(Eltern) {
  // Lines come only from Add and clear, never from typing.
  setReadOnly(true);
  // The cap also bounds the pending buffer FNeu (see Add); a cap of 0 means unlimited in
  // QPlainTextEdit and turns off the buffer trimming too.
  setMaximumBlockCount(MaxZeilen);
  setLineWrapMode(QPlainTextEdit::NoWrap);
}

// Delegates so that both constructors set the same read-only, capped, unwrapped state.
TEcosMemo::TEcosMemo(const QString &Name, QWidget *Eltern) : TEcosMemo(Eltern) { setObjectName(Name); }

void TEcosMemo::Add(const QString &Zeile) {
  // The line is only queued here; it reaches the document on a later Zeigen run.
  FNeu.append(Zeile);
  // If more lines are pending than the view can hold, the oldest pending line is dropped and the
  // whole view is marked for replacement, since every shown line would be pushed out anyway. For
  // example, with a cap of 3 and 3 lines pending, a fourth leaves 3 pending and FErsetzen set.
  if (maximumBlockCount() > 0 && FNeu.size() > maximumBlockCount()) {
    FNeu.removeFirst();
    FErsetzen = true;
  }
  // Schedules a display pass; several Adds before the event loop runs share one pass.
  Planen();
}

// Removes the oldest line, whether it is shown or still pending.
void TEcosMemo::RemoveFirst() {
  // A shown line that is not yet marked is counted in FEntfernen and cut on the next pass. If the
  // view is to be replaced anyway, or every shown line is already marked, the oldest pending line
  // is dropped instead.
  if (!FErsetzen && FGezeigt - FEntfernen > 0) ++FEntfernen;
  else if (!FNeu.isEmpty()) FNeu.removeFirst();
  Planen();
}

// Resets all buffer state as well as the document, so a pass scheduled earlier finds nothing left
// to do.
void TEcosMemo::clear() {
  FNeu.clear();
  FEntfernen = 0;
  FErsetzen = false;
  FGezeigt = 0;
  QPlainTextEdit::clear();
}

// Runs at most one zero-delay pass at a time. A hidden view schedules nothing, and showEvent picks
// up the backlog.
void TEcosMemo::Planen() {
  if (FGeplant || !isVisible()) return;
  FGeplant = true;
  // The pass runs in the event loop after the current call returns. It is bound to this widget, so
  // it does not run once the view is destroyed.
  QTimer::singleShot(0, this, [this] {
    FGeplant = false;
    // The view may have been hidden after the pass was scheduled; the backlog then waits for the
    // next showing.
    if (!isVisible()) return;
    // Shows at most ZeilenJeSchritt lines per pass, then schedules another pass while lines
    // remain, so the event loop can run between batches.
    Zeigen(ZeilenJeSchritt);
    if (!FNeu.isEmpty()) Planen();
  });
}

void TEcosMemo::showEvent(QShowEvent *E) {
  QPlainTextEdit::showEvent(E);
  // Catches up on lines added, removed or replaced while hidden.
  if (!FNeu.isEmpty() || FEntfernen > 0 || FErsetzen) Planen();
}

// Applies the pending removals first, then appends up to Hoechstens pending lines; a value of zero
// or less shows all of them.
void TEcosMemo::Zeigen(int Hoechstens) {
  // Replacement, or removals that reach every shown line, empties the document outright instead of
  // cutting it block by block.
  if (FErsetzen || (FEntfernen > 0 && FEntfernen >= FGezeigt)) {
    QPlainTextEdit::clear();
    FGezeigt = 0;
    FEntfernen = 0;
    FErsetzen = false;
  } else if (FEntfernen > 0) {
    // the first lines in one edit
    QTextDocument *D = document();
    // Selects from the start to the first block that stays and deletes the selection in one edit.
    // With FGezeigt 5 and FEntfernen 2, blocks 0 and 1 go and FGezeigt becomes 3.
    QTextCursor C(D);
    C.movePosition(QTextCursor::Start);
    C.setPosition(D->findBlockByNumber(FEntfernen).position(), QTextCursor::KeepAnchor);
    C.removeSelectedText();
    FGezeigt -= FEntfernen;
    FEntfernen = 0;
  }
  // Lines are taken from FNeu only after the removals, so the counts stay in step with the
  // document.
  if (FNeu.isEmpty()) return;
  const qsizetype n = Hoechstens > 0 ? qMin<qsizetype>(Hoechstens, FNeu.size()) : FNeu.size();
  // Joined with newlines, the batch becomes one append call, and each line still becomes its own
  // block.
  appendPlainText(n == FNeu.size() ? FNeu.join(QLatin1Char('\n')) : FNeu.mid(0, n).join(QLatin1Char('\n')));
  FGezeigt += int(n);
  // QPlainTextEdit drops its oldest blocks past the cap by itself, so the count of shown lines can
  // never exceed it.
  if (maximumBlockCount() > 0) FGezeigt = qMin(FGezeigt, maximumBlockCount());
  if (n == FNeu.size()) FNeu.clear();
  else FNeu.remove(0, n);
}

// Returns the lines as shown, with every pending line flushed in first.
QStringList TEcosMemo::Lines() const {
  // Lines is const, but pending lines are not yet in the document, so a display pass is forced
  // before reading.
  const_cast<TEcosMemo *>(this)->Zeigen();
  // An empty document would split into one empty string; an empty list is returned instead.
  if (document()->isEmpty()) return {};
  return toPlainText().split(QLatin1Char('\n'));
}

namespace {

// Colours both Window and Base, so the background changes for labels and edit fields alike.
void Hintergrund(QWidget *W, const QColor &Farbe) {
  QPalette P = W->palette();
  P.setColor(QPalette::Window, Farbe);
  P.setColor(QPalette::Base, Farbe);
  W->setPalette(P);
}

// Only the text colour changes; the edits use red for unsaved input and black once it is saved
// (see EditsSchwarz).
void Textfarbe(QLineEdit *E, const QColor &Farbe) {
  QPalette P = E->palette();
  P.setColor(QPalette::Text, Farbe);
  E->setPalette(P);
}

} // namespace

// ------------------------------------------------------------------ creation

TEcosFenster::TEcosFenster(const TEcosVariante &Variante, const QString &Name)
    : TFenster(Name, QString::fromUtf8(Variante.Fenstertitel)),
      Station(Variante, *this),
      EC2_RM_Timer(500),
      FV(Variante) {
  // The window stays above the program's other windows.
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  resize(1315, 780);
  // The page and widget builders run before anything below uses the widgets they create.
  Aufbauen();
  MagnetSeiteAufbauen();
  // Registers this window as the locomotive service for the variant's station number; the
  // destructor takes the registration back.
  StationsLokDienstSetzen(FV.Nummer, this);

  // Socket errors from the kernel's connection are shown by ClientSocketError.
  connect(&Station.Verbindung(), &TEcosVerbindung::Fehler, this,
          [this](QAbstractSocket::SocketError E, const QString &T) { ClientSocketError(E, T); });
  // The feedback timer is started by RueckmeldeLampenStarten, and stopped on close, on hide and in
  // the destructor.
  EC2_RM_Timer.OnTimer = [this] { EC2_RM_TimerTimer(); };

  // Window creation, in the order of the design.
  // The kernel starts not connected, without a log-on or imports, its worker at 30 ms.
  PowerZustand = -1;
  StatusPanel[0]->setText(QStringLiteral("Nicht verbunden"));
  // The defaults are set first; Verbindung_Einlesen replaces them with the file's values when the
  // file can be read.
  Station.IpSetzen(EcosStandardAdresse);
  IPEdit->setText(Station.Ip());
  Station.PortSetzen(EcosStandardPort);
  TCPPortEdit->setText(QString::number(Station.Port()));
  EditsSchwarz();
  Verbindung_Einlesen();
  CentraleLabel->setText(QStringLiteral("Nicht verbunden"));
  ProtocolLabel->clear();
  ApplicationLabel->clear();
  HardwareVersionLabel->clear();
  BitteWartenpanel->setText(QStringLiteral("Bitte warten\rLoks werden geladen"));
  // ECoS 1 and ECoS 2 start without loading accessories, whatever the file says; from the first
  // showing of the window on (which reads the file again) the saved choice holds.
  if (FV.MagnetImmerEinlesenAus) Station.MagnetArtImmerEinlesenSetzen(false);
}

TEcosFenster::~TEcosFenster() {
  // Clears the registration only if no other window has taken the number since.
  if (StationsLokDienst(FV.Nummer) == this) StationsLokDienstSetzen(FV.Nummer, nullptr);
  // The kernel ends its worker and timers itself.
  EC2_RM_Timer.SetEnabled(false);
  // Drops this window's connections to the connection object, so a late socket error cannot reach
  // a destroyed window.
  Station.Verbindung().disconnect(this);
}

// Prefixes object names with the variant's code, so each variant's widgets carry their own names.
QString TEcosFenster::Kennung(const char *Name) const {
  return QString::fromLatin1(FV.Kennung) + QString::fromLatin1(Name);
}

// The window from top to bottom: menu bar, the bar above the pages, the pages, the status bar.
void TEcosFenster::Aufbauen() {
  auto *Haupt = new QVBoxLayout(this);
  Haupt->setContentsMargins(0, 0, 0, 0);
  Haupt->setSpacing(2);
  Haupt->setMenuBar(MenueAufbauen());
  Haupt->addLayout(KopfleisteAufbauen());
  Haupt->addWidget(SeitenAufbauen(), 1);
  Haupt->addWidget(StatusleisteAufbauen());
  // Hands the menu bar and status bar to the base window.
  LeistenSetzen(MainMenu, EC2StatusBar);

  if (FV.StrgJ) {
    // Ctrl+J toggles the diagnostic row; the visibility of Memo2 stands for the whole row.
    FStrgJ = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), this);
    FStrgJ->setContext(Qt::WindowShortcut);
    connect(FStrgJ, &QShortcut::activated, this, [this] { DiagnoseZeigen(!Memo2->isVisible()); });
  }
  // The diagnostic row starts hidden; it is called last because it needs every widget that
  // SeitenAufbauen created.
  DiagnoseZeigen(false);
}

QMenuBar *TEcosFenster::MenueAufbauen() {
  // The menu entries keep their object names as given.
  MainMenu = FormElement<QMenuBar>(this, QStringLiteral("MainMenu1"));
  SchliessenItem = MainMenu->addAction(QStringLiteral("&Schliessen"));
  SchliessenItem->setObjectName(QStringLiteral("Schliessen1"));
  EinlesenMenu = MainMenu->addMenu(QStringLiteral("&Einlesen von ECOS 2"));
  EinlesenMenu->setObjectName(QStringLiteral("EinlesenvonECOS21"));
  AlleLokEinlesenItem = EinlesenMenu->addAction(QStringLiteral("&Alle Loks von ECOS einlesen"));
  EineLokEinlesenItem = EinlesenMenu->addAction(QStringLiteral("Lok einelesen von ECOS"));
  // This entry is created disabled and is not enabled anywhere in this file.
  EineLokEinlesenItem->setEnabled(false);
  LokFunktionen1_4Item = EinlesenMenu->addAction(QStringLiteral("Lok-Funktionen 1-4 von ECOS einlesen"));
  LokFunktionen5_10Item = EinlesenMenu->addAction(QStringLiteral("Lok-Funktionen 5-10 von ECOS einlesen"));
  LokFunktionen11_16Item = EinlesenMenu->addAction(QStringLiteral("Lok-Funktionen 11-16 von ECOS einlesen"));
  LokFunktionen17_28Item = EinlesenMenu->addAction(QStringLiteral("Lok-Funktionen 17-28 von ECOS einlesen"));
  // The hint text is kept verbatim.
  KlartextHinweis(LokFunktionen17_28Item, QString::fromUtf8("In Kalvatron bisher nür 16 Funktionen"));
  // The close entry is wired only for the variant with Ec2Ablauf; for the others it does nothing.
  if (FV.Ec2Ablauf) connect(SchliessenItem, &QAction::triggered, this, [this] { SpeedBCloseClick(); });
  return MainMenu;
}

// Above the pages: close, the station's name, help, power.
QHBoxLayout *TEcosFenster::KopfleisteAufbauen() {
  SpeedBClose = FormElement<QToolButton>(this, QStringLiteral("SpeedBClose"), QStringLiteral("X"),
                                         QString::fromUtf8("Schließen"));
  connect(SpeedBClose, &QToolButton::clicked, this, [this] { SpeedBCloseClick(); });
  // The station's display name is shown as label text.
  Bild = FormElement<QLabel>(this, QStringLiteral("Image1"), QString::fromUtf8(FV.Anzeigename));
  Bild->setMinimumWidth(120);
  HilfeButton = FormElement<QToolButton>(this, QStringLiteral("HilfeButton"), QStringLiteral("?"),
                                         QStringLiteral("Help overview"));
  connect(HilfeButton, &QToolButton::clicked, this, [this] { HilfeButtonClick(); });
  // PowerGruppe builds the power box; a click on Go or Stop sends the power message to the whole
  // bus (GoLabelClick, StopLabelClick).
  const TPowerGruppe Power = PowerGruppe(this, QStringLiteral("PowerGroupBox"), QStringLiteral("GoLabel"),
                                         QStringLiteral("StopLabel"), [this] { GoLabelClick(); },
                                         [this] { StopLabelClick(); });
  PowerGroupBox = Power.Gruppe;
  GoLabel = Power.Go;
  StopLabel = Power.Stop;
  auto *Oben = new QHBoxLayout;
  for (QWidget *W : std::initializer_list<QWidget *>{SpeedBClose, Bild, HilfeButton}) Oben->addWidget(W);
  // The stretch pushes the power box to the right edge.
  Oben->addStretch(1);
  Oben->addWidget(PowerGroupBox);
  return Oben;
}

// The pages, then what each holds; the accessory page's and the contact page's controls follow
// the whole window (MagnetSeiteAufbauen).
QTabWidget *TEcosFenster::SeitenAufbauen() {
  PageControl1 = FormElement<QTabWidget>(this, QStringLiteral("PageControl1"));
  // The pages are created without a parent; addTab below reparents them into the tab widget.
  TabSheetInterface = FormElement<QWidget>(nullptr, QStringLiteral("TabSheetInterface"));
  TabSheetLoks = FormElement<QWidget>(nullptr, QStringLiteral("TabSheetLoks"));
  TabSheetMagnetArt = FormElement<QWidget>(nullptr, QStringLiteral("TabSheetMagnetArt"));
  TabSheetRMKontakte = FormElement<QWidget>(nullptr, QStringLiteral("TabSheetRMKontakte"));
  TabSheet1 = FormElement<QWidget>(nullptr, QStringLiteral("TabSheet1"));
  PageControl1->addTab(TabSheetInterface, QStringLiteral("Interface"));
  PageControl1->addTab(TabSheetLoks, QStringLiteral("Loks"));
  PageControl1->addTab(TabSheetMagnetArt, QStringLiteral("MagnetArt"));
  PageControl1->addTab(TabSheetRMKontakte, QString::fromUtf8("Rückmelde-kontakte"));
  PageControl1->addTab(TabSheet1, QStringLiteral("TabSheet1"));
  // The builders need the page widgets created above.
  InterfaceSeiteAufbauen();
  LokSeiteAufbauen();
  ZeilenSeiteAufbauen();
  return PageControl1;
}

// Page "Interface": the station's lines and the run's notes side by side, the connection and the
// station's versions at the right, the diagnostic row below.
void TEcosFenster::InterfaceSeiteAufbauen() {
  auto *If = new QGridLayout(TabSheetInterface);
  auto *MeldBox = FormElement<QGroupBox>(TabSheetInterface, QString(),
                                         QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" Meldungen"));
  auto *MeldL = new QVBoxLayout(MeldBox);
  EC2MeldungenMemo = FormElement<TEcosMemo>(MeldBox, Kennung("MeldungenMemo"));
  // A cap of 0 means no cap and no trimming in Add; the window limits this view itself to
  // MaxZeilen lines (WarteschlangeAngehaengt).
  EC2MeldungenMemo->setMaximumBlockCount(0); // the queue view trims itself
  MeldL->addWidget(EC2MeldungenMemo);
  auto *InfoBox = FormElement<QGroupBox>(TabSheetInterface, QString(), QStringLiteral("Info Ablauf"));
  auto *InfoL = new QVBoxLayout(InfoBox);
  InfoMemo = FormElement<TEcosMemo>(InfoBox, QStringLiteral("InfoMemo"));
  InfoL->addWidget(InfoMemo);
  // Both memos span rows 0 to 2, and the two groups sit in column 2.
  If->addWidget(MeldBox, 0, 0, 3, 1);
  If->addWidget(InfoBox, 0, 1, 3, 1);
  If->addWidget(VerbindungGruppeAufbauen(), 0, 2);
  If->addWidget(CentraleGruppeAufbauen(), 1, 2);
  If->addWidget(DiagnoseZeileAufbauen(), 3, 0, 1, 3);
  // Row 2 takes the spare height, so the groups stay at the top and the diagnostic row at the
  // bottom.
  If->setRowStretch(2, 1);
}

// The group "Verbindung": connect, the station's address and port, and the import choices.
QGroupBox *TEcosFenster::VerbindungGruppeAufbauen() {
  auto *Einst = FormElement<QGroupBox>(TabSheetInterface, QString(), QStringLiteral("Verbindung"));
  VerbindenButton = FormElement<QPushButton>(Einst, QStringLiteral("VerbindenButton"),
                                             QStringLiteral("&Mit Zentrale verbinden"));
  connect(VerbindenButton, &QPushButton::clicked, this, [this] { VerbindenButtonClick(); });
  IPEdit = FormElement<QLineEdit>(Einst, QStringLiteral("IPEdit"));
  TCPPortEdit = FormElement<QLineEdit>(Einst, QStringLiteral("TCPPortEdit"));
  // Turns a user-edited field red and enables Save. textEdited fires only on user input, never on
  // setText, so the values filled in by code do not mark the fields.
  auto Geaendert = [this](QLineEdit *E) {
    Textfarbe(E, Qt::red);
    // SpeichernButton is created below; the lambda reads it only when an edit happens, after the
    // button exists.
    SpeichernButton->setEnabled(true);
  };
  connect(IPEdit, &QLineEdit::textEdited, this, [=, this] { Geaendert(IPEdit); });
  connect(TCPPortEdit, &QLineEdit::textEdited, this, [=, this] { Geaendert(TCPPortEdit); });
  ZuruecksetzenButton = FormElement<QPushButton>(Einst, QStringLiteral("ZuruecksetzenButton"),
                                                 QString::fromUtf8("Zurücksetzen"));
  connect(ZuruecksetzenButton, &QPushButton::clicked, this, [this] { ZuruecksetzenButtonClick(); });
  SpeichernButton = FormElement<QPushButton>(Einst, QStringLiteral("SpeichernButton"), QStringLiteral("Speichern"));
  // Save is enabled only while there are unsaved edits.
  SpeichernButton->setEnabled(false);
  connect(SpeichernButton, &QPushButton::clicked, this, [this] { SpeichernButtonClick(); });
  // ImmerEinlesenHaken builds the two import check boxes; each click stores its choice in the
  // kernel and writes the file.
  const TImmerEinlesenHaken Haken = ImmerEinlesenHaken(Einst, [this] { LoksImmerEinlesenCheckBoxClick(); },
                                                       [this] { MagnetArtImmerEinlesenCheckBoxClick(); });
  LoksImmerEinlesenCheckBox = Haken.Loks;
  MagnetArtImmerEinlesenCheckBox = Haken.MagnetArt;
  auto *EinstL = new QGridLayout(Einst);
  EinstL->addWidget(VerbindenButton, 0, 0, 1, 2);
  EinstL->addWidget(FormElement<QLabel>(Einst, QString(), QStringLiteral("IP Adresse")), 1, 0);
  EinstL->addWidget(IPEdit, 1, 1);
  EinstL->addWidget(FormElement<QLabel>(Einst, QString(), QStringLiteral("TCP-Port")), 2, 0);
  EinstL->addWidget(TCPPortEdit, 2, 1);
  EinstL->addWidget(ZuruecksetzenButton, 3, 0);
  EinstL->addWidget(SpeichernButton, 3, 1);
  EinstL->addWidget(LoksImmerEinlesenCheckBox, 4, 0, 1, 2);
  EinstL->addWidget(MagnetArtImmerEinlesenCheckBox, 5, 0, 1, 2);
  return Einst;
}

// The group "Centrale": the station's name and versions (and, for the ECoS 2, its address and port).
QGroupBox *TEcosFenster::CentraleGruppeAufbauen() {
  auto *InfoC = FormElement<QGroupBox>(TabSheetInterface, QString(), QStringLiteral("Centrale"));
  // The layout first: a label shown on a group without one takes the size of its text at once.
  auto *InfoCL = new QVBoxLayout(InfoC);
  CentraleLabel = FormElement<QLabel>(InfoC, QStringLiteral("CentraleLabel"), QStringLiteral("Centrale :"));
  ProtocolLabel = FormElement<QLabel>(InfoC, QStringLiteral("ProtocolLabel"));
  ApplicationLabel = FormElement<QLabel>(InfoC, QStringLiteral("ApplicationLabel"));
  HardwareVersionLabel = FormElement<QLabel>(InfoC, QStringLiteral("HardwareVersionLabel"));
  EC2PortInfoLabel = FormElement<QLabel>(InfoC, Kennung("PortInfoLabel"));
  // The port line is shown only for the variant with Ec2Ablauf; PortInfoZeigen fills it for that
  // variant only.
  EC2PortInfoLabel->setVisible(FV.Ec2Ablauf);
  for (QLabel *L : {CentraleLabel, ProtocolLabel, ApplicationLabel, HardwareVersionLabel, EC2PortInfoLabel})
    InfoCL->addWidget(L);
  InfoCL->addStretch(1);
  return InfoC;
}

// The diagnostic row: the kernel's lists and a button that reads the locomotive list file again
// (shown by Ctrl+J or the debug message).
QWidget *TEcosFenster::DiagnoseZeileAufbauen() {
  auto *Diag = FormElement<QWidget>(TabSheetInterface, QString());
  Memo2 = FormElement<TEcosMemo>(Diag, QStringLiteral("Memo2"));
  LokMemo = FormElement<TEcosMemo>(Diag, QStringLiteral("LokMemo"));
  ProtocolMemo = FormElement<TEcosMemo>(Diag, QStringLiteral("ProtocolMemo"));
  FunktionenMemo = FormElement<TEcosMemo>(Diag, QStringLiteral("FunktionenMemo"));
  FunktionenExistMemo = FormElement<TEcosMemo>(Diag, QStringLiteral("FunktionenExistMemo"));
  MagnetArtAdresseMemo = FormElement<TEcosMemo>(Diag, QStringLiteral("MagnetArtAdresseMemo"));
  MagnetArtNameMemo = FormElement<TEcosMemo>(Diag, QStringLiteral("MagnetArtNameMemo"));
  S88ModuleMemo = FormElement<TEcosMemo>(Diag, QStringLiteral("S88ModuleMemo"));
  S88Memo = FormElement<TEcosMemo>(Diag, QStringLiteral("S88Memo"));
  Button1 = FormElement<QPushButton>(Diag, QStringLiteral("Button1"), QStringLiteral("Button1"));
  // For the other variants the button does nothing.
  if (FV.Ec2Ablauf) connect(Button1, &QPushButton::clicked, this, [this] { this->Station.Open_LokListe(); });
  auto *DiagL = new QHBoxLayout(Diag);
  DiagL->setContentsMargins(0, 0, 0, 0);
  for (QWidget *W : std::initializer_list<QWidget *>{Memo2, LokMemo, ProtocolMemo, FunktionenMemo,
                                                     FunktionenExistMemo, MagnetArtAdresseMemo,
                                                     MagnetArtNameMemo, S88ModuleMemo, S88Memo, Button1})
    DiagL->addWidget(W);
  return Diag;
}

// Page "TabSheet1": the taken-lines log.
void TEcosFenster::ZeilenSeiteAufbauen() {
  Memo1 = FormElement<TEcosMemo>(TabSheet1, QStringLiteral("Memo1"));
  Memo1ClearButton = FormElement<QPushButton>(TabSheet1, QStringLiteral("Memo1ClearButton"),
                                              QString::fromUtf8(FV.ClearKnopf));
  connect(Memo1ClearButton, &QPushButton::clicked, this, [this] { Memo1ClearButtonClick(); });
  auto *T1 = new QVBoxLayout(TabSheet1);
  T1->addWidget(Memo1, 1);
  T1->addWidget(Memo1ClearButton, 0, Qt::AlignLeft);
}

// The status bar of three panels.
QStatusBar *TEcosFenster::StatusleisteAufbauen() {
  EC2StatusBar = FormElement<QStatusBar>(this, Kennung("StatusBar"));
  EC2StatusBar->setSizeGripEnabled(false);
  // Panel 0 shows the connection state, panel 1 the power, address or S88 status, and panel 2 the
  // station's versions.
  const int Breiten[3] = {200, 350, 200};
  for (int i = 0; i < 3; ++i) {
    StatusPanel[i] = FormElement<QLabel>(EC2StatusBar, QStringLiteral("StatusPanel%1").arg(i));
    StatusPanel[i]->setFixedWidth(Breiten[i]);
    EC2StatusBar->addWidget(StatusPanel[i]);
  }
  return EC2StatusBar;
}

// ------------------------------------------------------------------ bus

void TEcosFenster::NachrichtEmpfangen(const TNachricht &N) {
  // Dispatches bus messages to their handlers; any message not listed is ignored.
  switch (N.Msg) {
  case WM_SHOWPROTOKOL: MessageSHOWPROTOKOL(N); break;
  case WM_VERBINDEN: MessageVERBINDEN(N); break;
  case WM_TRENNEN: MessageTRENNEN(N); break;
  case WM_POWERON: MessagePOWERON(N); break;
  case WM_POWEROFF: MessagePOWEROFF(N); break;
  case WM_POWERONSTART: MessagePOWERONSTART(N); break;
  case WM_PROJEKTNAME: MessagePROJEKTNAME(N); break;
  case WM_VERBUNDEN: MessageRecieveVERBUNDEN(N); break;
  case WM_VERBINDENERROR: MessageRecieveVERBINDENERROR(N); break;
  case WM_GETRENNT: MessageRecieveGETRENNT(N); break;
  case WM_RECIEVE_POWERON: MessageRecievePOWERON(N); break;
  case WM_RECIEVE_POWEROFF: MessageRecievePOWEROFF(N); break;
  case WM_LOK_DATEN_1: MessageLOK_DATEN_1(N); break;
  case WM_LOKVERGLEICHEN: MessageLOKVERGLEICHEN(N); break;
  case WM_LOKECOSID_OK: MessageRecieveLOKECOSID_OK(N); break;
  case WM_DEBUG: MessageDEBUG(N); break;
  case WM_LOCOADDR: MessageRecieve_LOCOADDR(N); break;
  case WM_LOCONAME: MessageRecieve_LOCONAME(N); break;
  case WM_LOCOPROTOCOL: MessageRecieve_LOCOPROTOCOL(N); break;
  case WM_LOCODESC: MessageRecieve_LOCODESC(N); break;
  case WM_LOCOFUNCDESC: MessageRecieve_LOCOFUNCDESC(N); break;
  case WM_LOCOFUNCEXIST: MessageRecieve_LOCOFUNCEXIST(N); break;
  case WM_LOKSPEED: MessageLOKSPEED(N); break;
  case WM_LOKDIR: MessageLOKDIR(N); break;
  case WM_LOKFUNK: MessageLOKFUNK(N); break;
  case WM_MAG: MessageMAG(N); break;
  case WM_MAGVERGLEICHEN: MessageRecieve_MAGVERGLEICHEN(N); break;
  case WM_MAGIDEMPFANG: MessageRecieve_MAGIDEMPFANG(N); break;
  default: break;
  }
}

void TEcosFenster::MessageSHOWPROTOKOL(const TNachricht &N) {
  // The bus reaches every window, so a handler acts only when the message's number is this
  // station's.
  if (N.WParam != Nummer()) return;
  show();
  raise();
}

void TEcosFenster::MessageVERBINDEN(const TNachricht &N) {
  if (N.WParam != Nummer()) return;
  // Clears the notes of the previous attempt before a new connection starts.
  InfoMemo->clear();
  Station.Verbinden();
}

void TEcosFenster::MessageTRENNEN(const TNachricht &N) {
  // Asks the kernel to disconnect only if it reports a connection.
  if (N.WParam != Nummer() || !Station.Verbunden()) return;
  Station.Trennen();
}

void TEcosFenster::MessagePOWERON(const TNachricht &N) {
  if (N.WParam == Nummer()) Station.PowerSetzen(true);
}

void TEcosFenster::MessagePOWEROFF(const TNachricht &N) {
  if (N.WParam == Nummer()) Station.PowerSetzen(false);
}

void TEcosFenster::MessagePOWERONSTART(const TNachricht &N) {
  // LParam 1 means power on at start; any other value means off.
  if (N.WParam == Nummer()) Station.PowerOnByStartSetzen(N.LParam == 1);
}

void TEcosFenster::MessagePROJEKTNAME(const TNachricht &N) {
  // The station number is in LParam for this message, not in WParam.
  if (N.LParam != Nummer()) return;
  Station.ProjektNameSetzen(N.Text);
  setWindowTitle(QStringLiteral("Projekt : ") + Station.ProjektName() + QStringLiteral(" --  Protokol : ") +
                 QString::fromUtf8(FV.Anzeigename));
  // Reads the lists again for the new project name.
  Station.Open_LokListe();
  Station.Open_MagnetArtListe();
}

void TEcosFenster::MessageRecieveVERBUNDEN(const TNachricht &N) {
  if (N.WParam != Nummer()) return;
  // Log-on start. A new connection starts everything afresh: capture state, import-done flags.
  const QString Zeile = Station.VerbundenZeile();
  Memo1->Add(Zeile);
  StatusPanel[0]->setText(Zeile);
  // The connect button now reads "disconnect", which VerbindenButtonClick uses to choose the
  // message it sends.
  VerbindungsZustandZeigen(true);
  // Told last, so the kernel starts its log-on after the window shows the connection.
  Station.VerbundenGemeldet();
}

void TEcosFenster::MessageRecieveVERBINDENERROR(const TNachricht &) {
  Station.EigeneZeile(QString::fromUtf8("Verbindung nicht möglich"));
}

void TEcosFenster::MessageRecieveGETRENNT(const TNachricht &) {
  // Restoring the text makes the next click send WM_VERBINDEN again.
  VerbindenButton->setText(QStringLiteral("&Mit Zentrale verbinden"));
}

void TEcosFenster::MessageRecievePOWERON(const TNachricht &) { ZeigePower(1); }
void TEcosFenster::MessageRecievePOWEROFF(const TNachricht &) { ZeigePower(0); }

void TEcosFenster::MessageLOK_DATEN_1(const TNachricht &N) { Station.LokInDatenbankAdresse(N.WParam); }

void TEcosFenster::MessageLOKVERGLEICHEN(const TNachricht &N) {
  if (N.WParam != Nummer()) return;
  Memo1->Add(QStringLiteral("LoksVergleichenMitFahrzeugForm"));
  LoksVergleichenMitFahrzeugForm();
}

void TEcosFenster::MessageRecieveLOKECOSID_OK(const TNachricht &N) { Station.LokInDatenbankId(N.WParam); }

void TEcosFenster::MessageDEBUG(const TNachricht &N) {
  // 0 hides the diagnostic row and 1 shows it; other values are ignored.
  if (N.WParam == 0) DiagnoseZeigen(false);
  else if (N.WParam == 1) DiagnoseZeigen(true);
}

// ------------------------------------------------------------------ settings

void TEcosFenster::EditsSchwarz() {
  Textfarbe(IPEdit, Qt::black);
  Textfarbe(TCPPortEdit, Qt::black);
}

void TEcosFenster::PortInfoZeigen() {
  if (!FV.Ec2Ablauf) return;
  // Shows the port and address that the kernel now holds, not the edit fields.
  EC2PortInfoLabel->setText(QStringLiteral("Verbindung einlesen ECOS - EC2Port(%1)- EC2Ip(%2)")
                                .arg(Station.Port())
                                .arg(Station.Ip()));
}

void TEcosFenster::FehlerBox(const QString &Text) { ShowMessage(Text); }

void TEcosFenster::Verbindung_Einlesen() {
  // D is preset with the kernel's current values and passed to the reader, which fills it from the
  // file.
  TStationsVerbindungsDaten D{Station.LoksImmerEinlesen(), Station.MagnetArtImmerEinlesen(), Station.Ip(), Station.Port()};
  QString PortFehler, Fehler;
  if (!VerbindungsDateiLesen(QString::fromLatin1(FV.VerbindungsDatei), QString::fromUtf8(FV.Titelzeile), D,
                           PortFehler, &Fehler)) {
    // If the file cannot be read, the error is logged and the kernel, the edit fields and the
    // colours all stay as they were.
    LogBuchEintrag(QString::fromLatin1(FV.VerbindungsDatei) + QStringLiteral(" : ") + Fehler, 1);
    return;
  }
  Station.LoksImmerEinlesenSetzen(D.LoksImmerEinlesen);
  Station.MagnetArtImmerEinlesenSetzen(D.MagnetArtImmerEinlesen);
  Station.IpSetzen(D.Ip);
  IPEdit->setText(Station.Ip());
  Station.PortSetzen(D.Port);
  TCPPortEdit->setText(QString::number(Station.Port()));
  // Gives both fields the button colour once the values come from the file.
  const QColor Knopf = palette().color(QPalette::Button);
  Hintergrund(IPEdit, Knopf);
  Hintergrund(TCPPortEdit, Knopf);
  PortInfoZeigen();
  // A port error is reported after the other values are taken.
  if (!PortFehler.isEmpty()) FehlerBox(PortFehler);
}

void TEcosFenster::Verbindung_Speichern() {
  // Writes the kernel's values, not the edit fields; callers store the fields in the kernel first.
  const TStationsVerbindungsDaten D{Station.LoksImmerEinlesen(), Station.MagnetArtImmerEinlesen(), Station.Ip(), Station.Port()};
  QString Fehler;
  // A failed write is only logged; the values stay in the kernel for this run.
  if (!VerbindungsDateiSchreiben(QString::fromLatin1(FV.VerbindungsDatei), QString::fromUtf8(FV.Titelzeile), D,
                               &Fehler))
    LogBuchEintrag(QString::fromLatin1(FV.VerbindungsDatei) + QStringLiteral(" : ") + Fehler, 1);
}

void TEcosFenster::SpeichernButtonClick() {
  Station.IpSetzen(IPEdit->text());
  int Port = Station.Port();
  QString Fehler;
  if (!StationsPortLesen(TCPPortEdit->text(), Port, Fehler)) {
    // The fields stay red and Save stays enabled, so the port can be corrected and saved again.
    FehlerBox(Fehler); // the address is taken already; the port keeps its value
    return;
  }
  Station.PortSetzen(Port);
  // Black text marks the fields as saved.
  EditsSchwarz();
  Verbindung_Speichern();
  SpeichernButton->setEnabled(false);
  PortInfoZeigen();
}

void TEcosFenster::ZuruecksetzenButtonClick() {
  // Restores the default address and port and writes them to the file at once, so no Save is
  // needed.
  Station.IpSetzen(EcosStandardAdresse);
  Station.PortSetzen(EcosStandardPort);
  IPEdit->setText(Station.Ip());
  TCPPortEdit->setText(QString::number(Station.Port()));
  EditsSchwarz();
  Verbindung_Speichern();
  SpeichernButton->setEnabled(false);
  PortInfoZeigen();
}

void TEcosFenster::LoksImmerEinlesenCheckBoxClick() {
  Station.LoksImmerEinlesenSetzen(LoksImmerEinlesenCheckBox->isChecked());
  // Each click is written to the file at once.
  Verbindung_Speichern();
}

void TEcosFenster::MagnetArtImmerEinlesenCheckBoxClick() {
  Station.MagnetArtImmerEinlesenSetzen(MagnetArtImmerEinlesenCheckBox->isChecked());
  Verbindung_Speichern();
}

void TEcosFenster::showEvent(QShowEvent *E) {
  TFenster::showEvent(E);
  // The file is read on every showing, so changes to it since the last showing take effect. From
  // then on the saved accessory choice replaces the one forced in the constructor.
  Verbindung_Einlesen();
  // The check boxes are set from the kernel after the file is read, so they show the file's
  // choice.
  LoksImmerEinlesenCheckBox->setChecked(Station.LoksImmerEinlesen());
  MagnetArtImmerEinlesenCheckBox->setChecked(Station.MagnetArtImmerEinlesen());
  PortInfoZeigen();
}

void TEcosFenster::closeEvent(QCloseEvent *E) {
  // The feedback timer is stopped before the base class handles the close.
  EC2_RM_Timer.SetEnabled(false);
  TFenster::closeEvent(E);
}

// ------------------------------------------------------------------ user actions

void TEcosFenster::VerbindenButtonClick() {
  // The button's text stands for the connection state: the connect text sends WM_VERBINDEN and any
  // other text sends WM_TRENNEN. This window handles its own message in MessageVERBINDEN or
  // MessageTRENNEN.
  if (VerbindenButton->text() == QLatin1String("&Mit Zentrale verbinden"))
    NachrichtAnAlle(WM_VERBINDEN, Nummer(), 0);
  else
    NachrichtAnAlle(WM_TRENNEN, Nummer(), 0);
}

void TEcosFenster::GoLabelClick() { NachrichtAnAlle(WM_POWERON, Nummer(), 0); }
void TEcosFenster::StopLabelClick() { NachrichtAnAlle(WM_POWEROFF, Nummer(), 0); }

void TEcosFenster::SpeedBCloseClick() {
  // The timer is stopped and the window only hidden, so the kernel and its connection keep
  // running.
  EC2_RM_Timer.SetEnabled(false);
  // Only some variants save the locomotive and accessory lists when the window closes.
  if (FV.ListenBeimSchliessen) {
    Station.Save_LokListe();
    Station.Save_MagnetArtListe();
  }
  hide();
}

void TEcosFenster::HilfeButtonClick() { HtmlHilfeKontext(5020); }

void TEcosFenster::Memo1ClearButtonClick() { Memo1->clear(); }

void TEcosFenster::DiagnoseZeigen(bool An) {
  // The same ten widgets that DiagnoseZeileAufbauen places, shown or hidden together.
  for (QWidget *W : std::initializer_list<QWidget *>{Memo2, LokMemo, ProtocolMemo, FunktionenMemo,
                                                     FunktionenExistMemo, Button1, MagnetArtAdresseMemo,
                                                     MagnetArtNameMemo, S88ModuleMemo, S88Memo})
    W->setVisible(An);
  // For the variant with DebugMitTabSheet1, the taken-lines page is shown and hidden with the row.
  if (FV.DebugMitTabSheet1) PageControl1->setTabVisible(PageControl1->indexOf(TabSheet1), An);
}

// isHidden reflects only the explicit hide, so the answer holds even while the window itself is
// hidden, whereas isVisible would then say false.
bool TEcosFenster::DiagnoseSichtbar() const { return !Memo2->isHidden(); }

void TEcosFenster::ZeigePower(int Zustand) {
  const QColor Fenster = palette().color(QPalette::Window);
  // 1 lights Go green and 0 lights Stop red; the other label takes the window colour.
  if (Zustand == 1) {
    StatusPanel[1]->setText(QStringLiteral("Power - ON"));
    Hintergrund(GoLabel, QColor(0, 255, 0));
    Hintergrund(StopLabel, Fenster);
  } else if (Zustand == 0) {
    StatusPanel[1]->setText(QStringLiteral("Power - OFF"));
    Hintergrund(StopLabel, QColor(255, 0, 0));
    Hintergrund(GoLabel, Fenster);
  } else {
    // Any other value leaves the panels and PowerZustand unchanged.
    return;
  }
  PowerZustand = Zustand;
}

// ------------------------------------------------------------------ connecting

void TEcosFenster::VerbindungsZustandZeigen(bool An) {
  // The button's text is also read back by VerbindenButtonClick as the connection state.
  VerbindenButton->setText(An ? QStringLiteral("&Zentrale trennen") : QStringLiteral("&Mit Zentrale verbinden"));
}

void TEcosFenster::CentraleUnbekannt() {
  // Shown when the station's name and versions are not known.
  CentraleLabel->setText(QStringLiteral("Nicht verbunden"));
  ProtocolLabel->clear();
  ApplicationLabel->clear();
  HardwareVersionLabel->clear();
}

void TEcosFenster::VerbindungZeigen(bool Verbunden) {
  // A new connection changes the button only for the variant with Ec2Ablauf; the status lines wait
  // for VerbindungGemeldetZeigen.
  if (Verbunden) {
    if (FV.Ec2Ablauf) VerbindungsZustandZeigen(true);
    return;
  }
  // On disconnect the status is reset and the button offers a new connection.
  StatusPanel[0]->setText(QStringLiteral("Nicht verbunden"));
  if (FV.Ec2Ablauf) StatusPanel[1]->setText(QStringLiteral(" "));
  VerbindungsZustandZeigen(false);
}

void TEcosFenster::VerbindungGemeldetZeigen(bool Verbunden) {
  if (!FV.Ec2Ablauf) return;
  // The log-on has started on WM_VERBUNDEN (MessageRecieveVERBUNDEN); the status line follows it.
  if (Verbunden) {
    StatusPanel[0]->setText(QStringLiteral("Verbunden"));
    // Shows the peer address that the socket reports, not the configured one.
    StatusPanel[1]->setText(QStringLiteral("IP ") + Station.Verbindung().PeerAdresse());
  }
  // The function-import buttons are shown only while connected.
  for (QPushButton *B : {LokFunktionen1_4Button, LokFunktionen5_10Button, LokFunktionen11_16Button})
    B->setVisible(Verbunden);
}

void TEcosFenster::ClientSocketError(QAbstractSocket::SocketError Fehler, const QString &Text) {
  // A remote close is left to the disconnect handling.
  if (Fehler == QAbstractSocket::RemoteHostClosedError) return; // the disconnect event follows
  if (Station.Verbunden()) {
    // An error on a working connection: logged; a lost connection ends in the disconnect event.
    const QString Zeile = QString::fromLatin1(FV.Kennung) + QStringLiteral("ClientSocketError!! ") + Text;
    InfoMemo->Add(Zeile);
    LogBuchEintrag(Zeile, 1);
    return;
  }
  // The kernel has reported WM_VERBINDENERROR for the ECoS 2 by now (its handler runs first).
  InfoMemo->Add(QString::fromLatin1(FV.Kennung) + QStringLiteral("ClientSocketError!! ") +
                QString::number(Station.AnmeldeVersuche()));
  DebugAusgabe(QString::fromLatin1(FV.Kennung) + QStringLiteral("ClientSocketError : ") + Text);
  FehlerBox(QStringLiteral("Die Centrale (IP : ") + Station.Ip() + QStringLiteral(") wurde nicht gefunden \r") +
            QString::fromUtf8("Bitte Netzwerkverbinden Prüfen"));
}

// ------------------------------------------------------------------ log-on

// The log-on steps and the disconnect order live in the station kernel (EcosStation.cpp).

void TEcosFenster::LoksMitZuegenVergleichen() { LoksVergleichenMitFahrzeugForm(); }

// The count label is made visible when the first count arrives.
void TEcosFenster::MagnetAnzahlZeigen(const QString &Text) {
  EinlesenMagnetartikelAnzahlLabel->setText(Text);
  EinlesenMagnetartikelAnzahlLabel->setVisible(true);
}

// Starts the feedback timer, with the handler set in the constructor.
void TEcosFenster::RueckmeldeLampenStarten() { EC2_RM_Timer.SetEnabled(true); }

// Like MagnetAnzahlZeigen, for the locomotive count.
void TEcosFenster::LokAnzahlZeigen(const QString &Text) {
  EinlesenLokAnzahlLabel->setText(Text);
  EinlesenLokAnzahlLabel->setVisible(true);
}

void TEcosFenster::S88ModuleGelesen(const QString &Status) {
  StatusPanel[1]->setText(Status);
  // The S88 panels are drawn unless FS88PanelsGezeichnet already says they were.
  if (!FS88PanelsGezeichnet) S88PanelsZeichnen();
}

// ------------------------------------------------------------------ parser target

void TEcosFenster::ZeileGenommen(const QString &Zeile) { Memo1->Add(Zeile); }

void TEcosFenster::Info(const QString &Text) { InfoMemo->Add(Text); }

// Kernel errors go to the same notes as Info.
void TEcosFenster::StationsFehler(const QString &Text) { InfoMemo->Add(Text); }

void TEcosFenster::CentraleInfo(const QString &Name, const QString &Pv, const QString &Av, const QString &Hv) {
  CentraleLabel->setText(Name);
  ProtocolLabel->setText(QStringLiteral("ProtocolVersion : ") + Pv);
  ApplicationLabel->setText(QStringLiteral("ApplicationVersion : ") + Av);
  HardwareVersionLabel->setText(QStringLiteral("HardwareVersion : ") + Hv);
  // Panel 2 repeats all four values in one line, for example "Name ProtocolVersion : 1 / App : 2 /
  // HardwareVersion : 3".
  StatusPanel[2]->setText(Name + QStringLiteral(" ProtocolVersion : ") + Pv + QStringLiteral(" / App : ") + Av +
                          QStringLiteral(" / HardwareVersion : ") + Hv);
}

// ------------------------------------------------------------------ views of the queue and lists

void TEcosFenster::WarteschlangeAngehaengt(const QString &Zeile) {
  // The view holds at most MaxZeilen lines of the queue, counted in FMeldungenAngezeigt; a line
  // past that is not added here.
  if (FMeldungenAngezeigt >= TEcosMemo::MaxZeilen) return; // shown later, when the front moves on
  EC2MeldungenMemo->Add(Zeile);
  ++FMeldungenAngezeigt;
}

void TEcosFenster::WarteschlangeVorneEntfernt() {
  // Removes the view's oldest line, which matches the queue's front.
  if (FMeldungenAngezeigt > 0) {
    EC2MeldungenMemo->RemoveFirst();
    --FMeldungenAngezeigt;
  }
  // A line queued while the view was full moves up into it.
  if (FMeldungenAngezeigt < Station.Parser().AnzahlZeilen() && FMeldungenAngezeigt < TEcosMemo::MaxZeilen) {
    EC2MeldungenMemo->Add(Station.Parser().ZeileAn(FMeldungenAngezeigt));
    ++FMeldungenAngezeigt;
  }
}

void TEcosFenster::WarteschlangeGeleert() {
  // The view and its counter are reset together, so the next append starts at the queue's front
  // again.
  EC2MeldungenMemo->clear();
  FMeldungenAngezeigt = 0;
}

TEcosMemo *TEcosFenster::ListenAnsicht(TEcosListe Liste) const {
  // Maps each kernel list to its diagnostic view.
  switch (Liste) {
  case TEcosListe::LokMemo: return LokMemo;
  case TEcosListe::ProtocolMemo: return ProtocolMemo;
  case TEcosListe::MagnetArtAdresseMemo: return MagnetArtAdresseMemo;
  case TEcosListe::MagnetArtNameMemo: return MagnetArtNameMemo;
  case TEcosListe::S88ModuleMemo: return S88ModuleMemo;
  case TEcosListe::S88Memo: return S88Memo;
  case TEcosListe::FunktionenMemo: return FunktionenMemo;
  case TEcosListe::FunktionenExistMemo: return FunktionenExistMemo;
  }
  // Values not handled in the switch give nullptr, and the two callers below then do nothing.
  return nullptr;
}

void TEcosFenster::ListeAngehaengt(TEcosListe Liste, const QString &Zeile) {
  // The line is buffered in the view and shown on its next display pass.
  if (TEcosMemo *M = ListenAnsicht(Liste)) M->Add(Zeile);
}

void TEcosFenster::ListeGeleert(TEcosListe Liste) {
  if (TEcosMemo *M = ListenAnsicht(Liste)) M->clear();
}
