/*
 * Builds and runs the window for the Central Station 2 protocol. All six pages are made in code.
 * The connection settings are read and saved through Station, and bus messages become calls on
 * Station or updates of the widgets. Most clicks do not call Station directly: they broadcast a
 * request with NachrichtAnAlle, using Nummer as WParam, and NachrichtEmpfangen acts only on
 * requests that carry that number. File downloads go through Konfiguration. Its Fertig signal ends
 * in GeladenAuswerten, which uses FLaufendeNamen to find which station file finished and then
 * re-shows the local locomotive file. The methods grouped under the kernel's reports only change
 * widgets.
 */
#include "zentralen/cs2/ProtokolCS2Form.h"
#include "zentralen/StationsFormular.h"

#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "core/LogBuch.h"
#include "core/StationsVerbindung.h"
#include "plattform/Klartext.h"
#include "plattform/Dialoge.h"
#include "plattform/Hilfe.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "plattform/Zahlen.h"
#include "zentralen/StationsEinstellungen.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

TProtokolCS2Form *ProtokolCS2Form = nullptr;

namespace {

// This station's number on the bus. Requests carry it in WParam (in LParam for WM_PROJEKTNAME),
// and every request this window sends uses it.
constexpr int Nummer = WM_CS2_PROTOKOL;

// The Window colour set here is also read back by Farbe, so for the function and accessory panels
// the background doubles as their on/off state.
void Hintergrund(QWidget *W, const QColor &Farbe) {
  QPalette P = W->palette();
  P.setColor(QPalette::Window, Farbe);
  W->setPalette(P);
}

void Textfarbe(QLineEdit *E, const QColor &Farbe) {
  QPalette P = E->palette();
  P.setColor(QPalette::Text, Farbe);
  E->setPalette(P);
}

void Grundfarbe(QLineEdit *E, const QColor &Farbe) {
  QPalette P = E->palette();
  P.setColor(QPalette::Base, Farbe);
  E->setPalette(P);
}

QColor Farbe(const QWidget *W) { return W->palette().color(QPalette::Window); }

// A list of rows for a layout, with its column heads; the columns take the width of their contents.
QTreeWidget *Liste(const QString &Name, const QStringList &Spalten, QWidget *Eltern) {
  auto *T = FormElement<QTreeWidget>(Eltern, Name);
  T->setRootIsDecorated(false);
  T->setHeaderLabels(Spalten);
  T->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return T;
}

// Two bytes as two-digit upper-case hex separated by a space. For example, 0x0a and 0x3f give "0A
// 3F".
QString Hex2(quint8 a, quint8 b) { return QStringLiteral("%1 %2").arg(a, 2, 16, QLatin1Char('0')).arg(b, 2, 16, QLatin1Char('0')).toUpper(); }

// A log for a layout: read only, its last 5000 lines, unwrapped.
QPlainTextEdit *Memo(const QString &Name, QWidget *Eltern) {
  auto *M = FormElement<QPlainTextEdit>(Eltern, Name);
  M->setReadOnly(true);
  M->setMaximumBlockCount(5000);
  M->setLineWrapMode(QPlainTextEdit::NoWrap);
  return M;
}

// A row of a form layout: the field and its label, made by the form function and pointing at it.
// The label is made without a parent, as a form layout's own row labels are; the row gives it one.
void FormZeile(QFormLayout *Zeilen, const QString &Text, QWidget *Feld) {
  QLabel *L = FormElement<QLabel>(nullptr, QString(), Text);
  L->setBuddy(Feld);
  Zeilen->addRow(L, Feld);
}

} // namespace

// Aufbauen must run before SeitenAufbauen, because the latter inserts tabs into PageControl1 and
// puts a button on TabSheetRMKontakte. StatusPanel exists only after Aufbauen.
TProtokolCS2Form::TProtokolCS2Form()
    : TFenster("ProtokolCS2Form", QString::fromUtf8("Protokol Märklin Central Station 2")), Station(*this) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  resize(900, 620);
  Aufbauen();
  SeitenAufbauen();
  connect(&Konfiguration, &TCs2Konfiguration::Fertig, this, &TProtokolCS2Form::GeladenAuswerten);
  StatusPanel[0]->setText(QStringLiteral("Nicht verbunden"));
  // The default address goes into Station before VerbindungEinlesen. If reading the stored
  // connection fails, these defaults stay in Station and in the edits.
  Station.CS2Ip = EcosStandardAdresse;
  IPEdit->setText(Station.CS2Ip);
  TCPPortEdit->setText(QString::number(Station.CS2Port));
  VerbindungEinlesen();
  CentraleUnbekannt();
  LoksListeZeigen();
}

// When reading fails, the edits keep what they show. On success, the stored values are shown and
// both edits get the button colour as their base. A port problem that still let the read succeed
// is shown only after the values are on screen.
void TProtokolCS2Form::VerbindungEinlesen() {
  QString PortFehler;
  if (!Station.Verbindung_Einlesen(PortFehler)) return;
  EditsZeigen();
  const QColor Knopf = palette().color(QPalette::Button);
  Grundfarbe(IPEdit, Knopf);
  Grundfarbe(TCPPortEdit, Knopf);
  if (!PortFehler.isEmpty()) ShowMessage(PortFehler);
}

// Text the program sets is no edit of the user's (textEdited is not raised for it).
void TProtokolCS2Form::EditsZeigen() {
  IPEdit->setText(Station.CS2Ip);
  TCPPortEdit->setText(QString::number(Station.CS2Port));
  PortInfoZeigen();
}

void TProtokolCS2Form::PortInfoZeigen() {
  CS2PortInfoLabel->setText(QStringLiteral("Verbindung eingelesen Central Station 2 - CS2Port(%1)- CS2Ip(%2)")
                                .arg(Station.CS2Port)
                                .arg(Station.CS2Ip));
}

// Shows from the window system (spontaneous) re-read nothing. Only a show the program asks for
// reloads the connection, the two import choices and the locomotive list, so changes made
// elsewhere appear each time the window is opened.
void TProtokolCS2Form::showEvent(QShowEvent *E) {
  TFenster::showEvent(E);
  if (E->spontaneous()) return;
  VerbindungEinlesen();
  LoksImmerEinlesenCheckBox->setChecked(Station.LoksImmerEinlesen);
  MagnetArtImmerEinlesenCheckBox->setChecked(Station.MagnetArtImmerEinlesen);
  PortInfoZeigen();
  LoksListeZeigen();
}

TProtokolCS2Form::~TProtokolCS2Form() = default;

// The window from top to bottom: the bar above the pages, the pages "Interface" and
// "Rückmelde-kontakte" (the others follow in SeitenAufbauen), the status bar.
void TProtokolCS2Form::Aufbauen() {
  auto *Haupt = new QVBoxLayout(this);
  Haupt->setContentsMargins(0, 0, 0, 0);
  Haupt->setSpacing(2);
  Haupt->addLayout(KopfleisteAufbauen());

  // The pages are made without a parent; addTab gives them PageControl1 as their parent.
  PageControl1 = FormElement<QTabWidget>(this, QStringLiteral("PageControl1"));
  TabSheetInterface = FormElement<QWidget>(nullptr, QStringLiteral("TabSheetInterface"));
  TabSheetRMKontakte = FormElement<QWidget>(nullptr, QStringLiteral("TabSheetRMKontakte"));
  PageControl1->addTab(TabSheetInterface, QStringLiteral("Interface"));
  PageControl1->addTab(TabSheetRMKontakte, QString::fromUtf8("Rückmelde-kontakte"));
  Haupt->addWidget(PageControl1, 1);
  InterfaceSeiteAufbauen();
  Haupt->addWidget(StatusleisteAufbauen());
  LeistenSetzen(nullptr, CS2StatusBar);
}

// Above the pages: close and help, power.
QHBoxLayout *TProtokolCS2Form::KopfleisteAufbauen() {
  // The help button and the power pair sit above the pages. PowerOff starts red, the same look
  // that ZeigePower(0) gives, and PowerOn keeps its default colour until a power report arrives.
  auto *MenuPanel = FormElement<QWidget>(this, QStringLiteral("MenuPanel"));
  SchliessenSpeedButton = FormElement<QToolButton>(MenuPanel, QStringLiteral("SchliessenSpeedButton"),
                                                   QString::fromUtf8("Schließen"));
  connect(SchliessenSpeedButton, &QToolButton::clicked, this, [this] { SchliessenSpeedButtonClick(); });
  SpeedBHelp = FormElement<QToolButton>(MenuPanel, QStringLiteral("SpeedBHelp"), QStringLiteral("?"),
                                        QStringLiteral("Help overview"));
  connect(SpeedBHelp, &QToolButton::clicked, this, [this] { SpeedBHelpClick(); });
  auto *MenuL = new QHBoxLayout(MenuPanel);
  MenuL->addWidget(SchliessenSpeedButton);
  MenuL->addWidget(SpeedBHelp);
  const TPowerGruppe Power = PowerGruppe(this, QStringLiteral("GroupBoxPower"), QStringLiteral("PowerOn"),
                                         QStringLiteral("PowerOff"), [this] { PowerOnClick(); },
                                         [this] { PowerOffClick(); });
  PowerOn = Power.Go;
  PowerOff = Power.Stop;
  Hintergrund(PowerOff, Qt::red);
  auto *Oben = new QHBoxLayout;
  Oben->addWidget(MenuPanel);
  Oben->addStretch(1);
  Oben->addWidget(Power.Gruppe);
  return Oben;
}

// Page "Interface": the station and the connection at the left, its messages and the run's notes
// beside them.
void TProtokolCS2Form::InterfaceSeiteAufbauen() {
  // Column 0 holds the two groups one above the other. The message and info logs each span both
  // rows and share the spare width equally through the stretch factors.
  auto *If = new QGridLayout(TabSheetInterface);
  If->addWidget(CentraleGruppeAufbauen(), 0, 0);
  If->addWidget(VerbindungGruppeAufbauen(), 1, 0);
  auto *MeldBox = FormElement<QGroupBox>(TabSheetInterface, QString(), QStringLiteral("ECOS 2 Meldungen"));
  CS2MeldungenMemo = Memo(QStringLiteral("CS2MeldungenMemo"), MeldBox);
  MeldungClearButton = FormElement<QPushButton>(MeldBox, QStringLiteral("MeldungClearButton"), QStringLiteral("Clear"));
  connect(MeldungClearButton, &QPushButton::clicked, this, [this] { MeldungClearButtonClick(); });
  auto *MeldL = new QVBoxLayout(MeldBox);
  MeldL->addWidget(CS2MeldungenMemo);
  MeldL->addWidget(MeldungClearButton);
  auto *InfoBox = FormElement<QGroupBox>(TabSheetInterface, QString(), QStringLiteral("Info Ablauf"));
  InfoMemo = Memo(QStringLiteral("InfoMemo"), InfoBox);
  auto *InfoL = new QVBoxLayout(InfoBox);
  InfoL->addWidget(InfoMemo);
  If->addWidget(MeldBox, 0, 1, 2, 1);
  If->addWidget(InfoBox, 0, 2, 2, 1);
  If->setColumnStretch(1, 1);
  If->setColumnStretch(2, 1);
}

// The group "Centrale :": the station's name and versions, and connect.
QGroupBox *TProtokolCS2Form::CentraleGruppeAufbauen() {
  auto *Centrale = FormElement<QGroupBox>(TabSheetInterface, QString(), QStringLiteral("Centrale :"));
  CentraleLabel = FormElement<QLabel>(Centrale, QStringLiteral("CentraleLabel"));
  ProtocolLabel = FormElement<QLabel>(Centrale, QStringLiteral("ProtocolLabel"));
  ApplicationLabel = FormElement<QLabel>(Centrale, QStringLiteral("ApplicationLabel"));
  HardwareVersionLabel = FormElement<QLabel>(Centrale, QStringLiteral("HardwareVersionLabel"));
  VerbindenButton = FormElement<QPushButton>(Centrale, QStringLiteral("VerbindenButton"),
                                             QStringLiteral("&Mit Zentrale verbinden"));
  connect(VerbindenButton, &QPushButton::clicked, this, [this] { VerbindenButtonClick(); });
  auto *CentraleL = new QVBoxLayout(Centrale);
  for (QWidget *W : std::initializer_list<QWidget *>{CentraleLabel, ProtocolLabel, ApplicationLabel,
                                                     HardwareVersionLabel, VerbindenButton})
    CentraleL->addWidget(W);
  CentraleL->addStretch(1);
  return Centrale;
}

// The group "Verbindung": the station's address and port, the import choices, what was read.
QGroupBox *TProtokolCS2Form::VerbindungGruppeAufbauen() {
  auto *Einst = FormElement<QGroupBox>(TabSheetInterface, QString(), QStringLiteral("Verbindung"));
  IPEdit = FormElement<QLineEdit>(Einst, QStringLiteral("IPEdit"));
  TCPPortEdit = FormElement<QLineEdit>(Einst, QStringLiteral("TCPPortEdit"));
  // textEdited fires only for typing, so only the user's changes mark a field red and enable
  // saving. Text set by EditsZeigen does neither.
  connect(IPEdit, &QLineEdit::textEdited, this, [this] { EinstellungGeaendert(IPEdit); });
  connect(TCPPortEdit, &QLineEdit::textEdited, this, [this] { EinstellungGeaendert(TCPPortEdit); });
  SpeichernButton = FormElement<QPushButton>(Einst, QStringLiteral("SpeichernButton"), QStringLiteral("Speichern"));
  // Saving stays disabled until EinstellungGeaendert enables it, and it is disabled again after a
  // save or a reset.
  SpeichernButton->setEnabled(false);
  connect(SpeichernButton, &QPushButton::clicked, this, [this] { SpeichernButtonClick(); });
  ZuruckSetzenButton = FormElement<QPushButton>(Einst, QStringLiteral("ZuruckSetzenButton"),
                                                QString::fromUtf8("Zurücksetzen"));
  connect(ZuruckSetzenButton, &QPushButton::clicked, this, [this] { ZuruckSetzenButtonClick(); });
  const TImmerEinlesenHaken Haken = ImmerEinlesenHaken(Einst, [this] { LoksImmerEinlesenCheckBoxClick(); },
                                                       [this] { MagnetArtImmerEinlesenCheckBoxClick(); });
  LoksImmerEinlesenCheckBox = Haken.Loks;
  MagnetArtImmerEinlesenCheckBox = Haken.MagnetArt;
  CS2PortInfoLabel = FormElement<QLabel>(Einst, QStringLiteral("CS2PortInfoLabel"));
  CS2PortInfoLabel->setWordWrap(true);
  auto *EinstL = new QGridLayout(Einst);
  EinstL->addWidget(FormElement<QLabel>(Einst, QString(), QStringLiteral("IP Adresse")), 0, 0);
  EinstL->addWidget(IPEdit, 0, 1);
  EinstL->addWidget(FormElement<QLabel>(Einst, QString(), QStringLiteral("TCP-Port")), 1, 0);
  EinstL->addWidget(TCPPortEdit, 1, 1);
  EinstL->addWidget(SpeichernButton, 2, 0);
  EinstL->addWidget(ZuruckSetzenButton, 2, 1);
  EinstL->addWidget(LoksImmerEinlesenCheckBox, 3, 0, 1, 2);
  EinstL->addWidget(MagnetArtImmerEinlesenCheckBox, 4, 0, 1, 2);
  EinstL->addWidget(CS2PortInfoLabel, 5, 0, 1, 2);
  EinstL->setRowStretch(6, 1);
  return Einst;
}

// Below the pages: the status bar with four panels.
QStatusBar *TProtokolCS2Form::StatusleisteAufbauen() {
  // Panel 0 shows the connection state, panel 1 the station's address and panel 3 the power state.
  // Only panel 3 stretches, taking the width left over.
  CS2StatusBar = FormElement<QStatusBar>(this, QStringLiteral("CS2StatusBar"));
  CS2StatusBar->setSizeGripEnabled(false);
  const char *Texte[4] = {"Kalvatron System", "Nicht verbunden", "", ""};
  for (int i = 0; i < 4; ++i) {
    StatusPanel[i] = FormElement<QLabel>(CS2StatusBar, QStringLiteral("CS2StatusPanel%1").arg(i),
                                         QString::fromLatin1(Texte[i]));
    StatusPanel[i]->setMinimumWidth(160);
    CS2StatusBar->addWidget(StatusPanel[i], i == 3 ? 1 : 0);
  }
  return CS2StatusBar;
}

// ------------------------------------------------------------------ bus

void TProtokolCS2Form::NachrichtEmpfangen(const TNachricht &N) {
  // Requests are filtered by WParam == Nummer so that requests meant for other stations are
  // ignored; WM_PROJEKTNAME is filtered by LParam instead. The received reports (power, locomotive
  // data, S88, changes) are handled without any number check.
  switch (N.Msg) {
  case WM_SHOWPROTOKOL:
    if (N.WParam == Nummer) {
      show();
      raise();
    }
    break;
  case WM_VERBINDEN:
    if (N.WParam == Nummer) Station.Verbinden();
    break;
  case WM_TRENNEN:
    if (N.WParam == Nummer) Station.Trennen();
    break;
  case WM_POWERON:
    if (N.WParam == Nummer) Station.PowerSetzen(true);
    break;
  case WM_POWEROFF:
    if (N.WParam == Nummer) Station.PowerSetzen(false);
    break;
  case WM_POWERONSTART:
    // Only LParam 1 turns power-on-at-start on; any other value turns it off.
    if (N.WParam == Nummer) Station.PowerOnByStart = N.LParam == 1;
    break;
  case WM_PROJEKTNAME:
    if (N.LParam == Nummer) {
      Station.CS2ProjektName = N.Text;
      // A new project name means a different project folder, so the accessory list is read again
      // from there before the title changes.
      MagnetartikelEinlesen();
      setWindowTitle(QStringLiteral("Projekt : ") + N.Text +
                     QString::fromUtf8(" --  Protokol : Märklin Central Station 2"));
    }
    break;
  case WM_VERBINDENERROR: Meldung(QString::fromUtf8("Verbindung nicht möglich")); break;
  case WM_RECIEVE_POWERON: ZeigePower(1); break;
  case WM_RECIEVE_POWEROFF: ZeigePower(0); break;
  case WM_LOK_DATEN_1:
    Station.LokDaten1(N.WParam, N.LParam);
    // The locomotive list is redrawn only when WParam is 999, not on every record.
    if (N.WParam == 999) LoksListeZeigen();
    break;
  case WM_LOK_DATEN_2:
    Station.LokDaten2(N.WParam, N.LParam);
    if (N.WParam == 999) LoksListeZeigen();
    break;
  case WM_S88_MAX: Station.S88Max(N.WParam, N.LParam); break;
  case WM_S88_ABFRAGE: Station.S88Abfragen(); break;
  case WM_LOKSPEED:
  case WM_LOKDIR:
  case WM_LOKFUNK:
    // dropped while the station is not connected in an outage: the giver's panel goes back to the
    // station's state (core/StationsVerbindung.h)
    if (CentraleTyp == WM_CS2_PROTOKOL && !Station.CS2Verbunden && StationsVerbindungUnten())
      GegebenenLokBefehlVerwerfen();
    // The command reaches Station whether or not the branch above ran.
    if (N.Msg == WM_LOKSPEED) Station.LokSpeed(N.WParam, N.LParam);
    else if (N.Msg == WM_LOKDIR) Station.LokDir(N.WParam, N.LParam);
    else Station.LokFunk(N.WParam, N.LParam);
    break;
  case WM_MAG: Station.Magnet(N.WParam, N.LParam); break;
  case WM_S88_CHANGE: S88Zeigen(N.WParam, N.LParam); break;
  case WM_LOKSPEED_CHANGE:
  case WM_LOKDIR_CHANGE:
  case WM_LOKFUNK_CHANGE:
  case WM_MAG_CHANGE: ReportZeigen(N); break;
  default: break;
  }
}

// The button's text is the state. The text that GetrenntZeigen sets asks for a connection; any
// other text, as set by VerbundenZeigen, asks for a disconnect. Both strings must stay identical
// to the ones here.
void TProtokolCS2Form::VerbindenButtonClick() {
  if (VerbindenButton->text() == QLatin1String("&Mit Zentrale verbinden")) NachrichtAnAlle(WM_VERBINDEN, Nummer, 0);
  else NachrichtAnAlle(WM_TRENNEN, Nummer, 0);
}

// Power requests are not sent at all while Station reports no connection.
void TProtokolCS2Form::PowerOnClick() {
  if (Station.CS2Verbunden) NachrichtAnAlle(WM_POWERON, Nummer, 0);
}

void TProtokolCS2Form::PowerOffClick() {
  if (Station.CS2Verbunden) NachrichtAnAlle(WM_POWEROFF, Nummer, 0);
}

// Station.CS2PowerAn and the button colours follow the report. Values other than 0 and 1 change
// nothing.
void TProtokolCS2Form::ZeigePower(int Zustand) {
  const QColor Knopf = palette().color(QPalette::Button);
  if (Zustand == 1) {
    Station.CS2PowerAn = true;
    StatusPanel[3]->setText(QStringLiteral("Power - ON"));
    Hintergrund(PowerOff, Knopf);
    Hintergrund(PowerOn, Qt::green);
  } else if (Zustand == 0) {
    Station.CS2PowerAn = false;
    StatusPanel[3]->setText(QStringLiteral("Power - OFF"));
    Hintergrund(PowerOff, Qt::red);
    Hintergrund(PowerOn, Knopf);
  }
}

// The button is found by the object name that KontaktSeiteBauen gave it. A contact that has no
// button, for example beyond the modules built, is ignored.
void TProtokolCS2Form::S88Zeigen(int Kontakt, int Zustand) {
  QRadioButton *B = TabSheetRMKontakte->findChild<QRadioButton *>(QStringLiteral("S88RadioButton%1").arg(Kontakt));
  if (!B) return;
  const int Tag = B->property("Tag").toInt();
  if (Zustand != 0) {
    B->setChecked(true);
    B->setText(QString::number(Tag) + QStringLiteral("Besetzt"));
  } else {
    B->setChecked(false);
    B->setText(QString::number(Tag) + QStringLiteral(" Frei"));
  }
}

// ------------------------------------------------------------------ what the kernel reports

void TProtokolCS2Form::Meldung(const QString &Text) { CS2MeldungenMemo->appendPlainText(Text); }
void TProtokolCS2Form::MeldungenLeeren() { CS2MeldungenMemo->clear(); }
void TProtokolCS2Form::Info(const QString &Text) { InfoMemo->appendPlainText(Text); }
void TProtokolCS2Form::InfoLeeren() { InfoMemo->clear(); }

// Clears the protocol, application and hardware labels, so no versions from an earlier station
// stay visible.
void TProtokolCS2Form::CentraleUnbekannt() {
  CentraleLabel->setText(QStringLiteral("Nicht verbunden"));
  ProtocolLabel->clear();
  ApplicationLabel->clear();
  HardwareVersionLabel->clear();
}

// Each module adds 16 contacts in its own column, 80 px wide, with rows 20 px apart below the
// S88AlleButton. The contact number is n = 16*(m-1)+1+i; for example, module 2 with i = 3 gives
// 20, at x 100 and y 110. A button added to a page that is already visible needs show() to appear.
void TProtokolCS2Form::KontaktSeiteBauen(int Module) {
  for (int m = 1; m <= Module; ++m)
    for (int i = 0; i < 16; ++i) {
      const int n = 16 * (m - 1) + 1 + i;
      auto *B = FormElement<QRadioButton>(TabSheetRMKontakte, QStringLiteral("S88RadioButton%1").arg(n),
                                          QRect(20 + 80 * (m - 1), 50 + 20 * i, 80, 18),
                                          QString::number(n) + QStringLiteral(" Frei"));
      B->setProperty("Tag", n);
      B->setAutoExclusive(false); // every contact shows its own state
      B->show();
      S88RadioButtons << B;
    }
}

void TProtokolCS2Form::VerbundenZeigen(const QString &Adresse) {
  // This text is the one that makes VerbindenButtonClick send WM_TRENNEN.
  VerbindenButton->setText(QStringLiteral("&Zentrale trennen"));
  CentraleLabel->setText(QStringLiteral("Central Station 2 verbunden (IP ") + Adresse + QLatin1Char(')'));
  StatusPanel[0]->setText(QStringLiteral("Verbunden"));
  StatusPanel[1]->setText(QStringLiteral("IP ") + Adresse);
}

void TProtokolCS2Form::GetrenntZeigen() {
  CentraleLabel->setText(QStringLiteral("Nicht verbunden"));
  StatusPanel[0]->setText(QStringLiteral("Nicht verbunden"));
  StatusPanel[1]->setText(QStringLiteral(" "));
  VerbindenButton->setText(QStringLiteral("&Mit Zentrale verbinden"));
}

void TProtokolCS2Form::GeraetGemeldet(const TCs2Geraet &G) {
  // One row per device: the station pings on its own too, and its devices answer every ping.
  QTreeWidgetItem *Zeile = nullptr;
  // Linear search by the ID in column 0; it stops at the first match.
  for (int i = 0; i < StatusVST->topLevelItemCount() && !Zeile; ++i)
    if (StatusVST->topLevelItem(i)->text(0) == G.ID) Zeile = StatusVST->topLevelItem(i);
  if (!Zeile) Zeile = new QTreeWidgetItem(StatusVST);
  Zeile->setText(0, G.ID);
  Zeile->setText(1, QString::number(G.Version));
  Zeile->setText(2, G.Geraet);
}

// Bytes 0-1 and 2-3 are shown as hex pairs and byte 4 in decimal. Bytes 5 up to CS2FrameLaenge-1
// are shown as upper-case hex, each followed by a space.
void TProtokolCS2Form::FrameGebaut(const CS2Frame &F) {
  StartWordEdit->setText(Hex2(F[0], F[1]));
  HashEdit->setText(Hex2(F[2], F[3]));
  DLCEdit->setText(QString::number(F[4]));
  QString Daten;
  for (int i = 5; i < CS2FrameLaenge; ++i) Daten += QStringLiteral("%1 ").arg(F[i], 2, 16, QLatin1Char('0')).toUpper();
  StartDataByteEdit->setText(Daten);
}

// ------------------------------------------------------------------ the other pages

// The pages "Loks", "Magnetartikel", "Status" and "Debug", and the button of the contact page.
void TProtokolCS2Form::SeitenAufbauen() {
  // Inserting at 1 and 2 places the locomotive and accessory pages between "Interface" and the
  // contact page. The tab order becomes Interface, Loks, Magnetartikel, Rückmelde-kontakte,
  // Status, Debug.
  LokSeiteAufbauen();
  PageControl1->insertTab(1, TabSheetLoks, QStringLiteral("Loks"));
  MagnetSeiteAufbauen();
  PageControl1->insertTab(2, TabSheetMagnetArt, QStringLiteral("Magnetartikel"));

  // Page "Rückmelde-kontakte": the button above the contacts
  S88AlleButton = FormElement<QPushButton>(TabSheetRMKontakte, QStringLiteral("S88AlleButton"), QRect(20, 12, 160, 28),
                                           QStringLiteral("Alle S88 abfragen"));

  // Page "Status"
  TabSheetSatus = FormElement<QWidget>(nullptr, QStringLiteral("TabSheetSatus"));
  StatusButton = FormElement<QPushButton>(TabSheetSatus, QStringLiteral("StatusButton"), QStringLiteral("Status Abfrage"));
  connect(StatusButton, &QPushButton::clicked, this, [this] { StatusButtonClick(); });
  StatusVST = Liste(QStringLiteral("StatusVST"), {QStringLiteral("ID"), QStringLiteral("Version"), QString::fromUtf8("Gerät")},
                    TabSheetSatus);
  auto *StL = new QVBoxLayout(TabSheetSatus);
  StL->addWidget(StatusButton, 0, Qt::AlignLeft);
  StL->addWidget(StatusVST, 1);
  PageControl1->addTab(TabSheetSatus, QStringLiteral("Status"));

  DebugSeiteAufbauen();
  PageControl1->addTab(TabSheetDebug, QStringLiteral("Debug"));
}

// Page "Loks": the test group and the station's list side by side, the download row and the
// downloaded file below.
void TProtokolCS2Form::LokSeiteAufbauen() {
  TabSheetLoks = FormElement<QWidget>(nullptr, QStringLiteral("TabSheetLoks"));
  auto *Test = LokTestGruppeAufbauen();
  CS2LoksVSTAnsicht = Liste(QStringLiteral("CS2LoksVST"),
                            {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Adresse"),
                             QStringLiteral("Protocol"), QStringLiteral("Fahrstufen"), QStringLiteral("Schrittweite")},
                            TabSheetLoks);
  LoksLadenSpeedBn = FormElement<QToolButton>(TabSheetLoks, QStringLiteral("LoksLadenSpeedBn"), QStringLiteral("Loks"),
                                              QStringLiteral("Loks aus CS2 laden"));
  // Both download buttons pass the station's file name. DatenVonCS2Laden derives both the URL and
  // the local path from it.
  connect(LoksLadenSpeedBn, &QToolButton::clicked, this, [this] { DatenVonCS2Laden(QStringLiteral("lokomotive.cs2")); });
  MagnetArtLadenSpeedBn = FormElement<QToolButton>(TabSheetLoks, QStringLiteral("MagnetArtLadenSpeedBn"),
                                                   QStringLiteral("Magnetartikel"),
                                                   QStringLiteral("Magnetartikel aus CS2 laden"));
  connect(MagnetArtLadenSpeedBn, &QToolButton::clicked, this,
          [this] { DatenVonCS2Laden(QStringLiteral("magnetartikel.cs2")); });
  Button1 = FormElement<QPushButton>(TabSheetLoks, QStringLiteral("Button1"), QStringLiteral("Button1"));
  // Button1 only re-reads the local locomotive file; it starts no download.
  connect(Button1, &QPushButton::clicked, this, [this] { LokdatenAuslocomotive(); });
  URLLabel = FormElement<QLabel>(TabSheetLoks, QStringLiteral("URLLabel"));
  URLLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  LokLadenMemo = FormElement<TZeilenMemo>(TabSheetLoks, QStringLiteral("LokLadenMemo"));
  // A file that cannot be read resets the label only if the label still shows that file, so a
  // newer path or URL is not overwritten.
  connect(LokLadenMemo, &TZeilenMemo::DateiGelesen, this, [this](const QString &Datei, TZeilenMemo::TErgebnis E) {
    if (E == TZeilenMemo::NichtLesbar && URLLabel->text() == Datei) URLLabel->setText(QStringLiteral("Existiert nicht"));
    if (E == TZeilenMemo::ZuGross) GezeigtZuGross(Datei);
  });
  auto *Laden = new QHBoxLayout;
  Laden->addWidget(LoksLadenSpeedBn);
  Laden->addWidget(MagnetArtLadenSpeedBn);
  Laden->addWidget(Button1);
  Laden->addWidget(URLLabel, 1);
  auto *LoksL = new QGridLayout(TabSheetLoks);
  LoksL->addWidget(Test, 0, 0);
  LoksL->addWidget(CS2LoksVSTAnsicht, 0, 1);
  LoksL->addLayout(Laden, 1, 0, 1, 2);
  LoksL->addWidget(LokLadenMemo, 2, 0, 1, 2);
  LoksL->setRowStretch(2, 1);
  LoksL->setColumnStretch(1, 1);
}

// The group "Test": a locomotive driven by hand, by protocol and address, with its functions.
QGroupBox *TProtokolCS2Form::LokTestGruppeAufbauen() {
  // The button colour is the "off" look for every function panel. FunktionPanelClick compares
  // against it.
  const QColor Knopf = palette().color(QPalette::Button);
  auto *Test = FormElement<QGroupBox>(TabSheetLoks, QString(), QStringLiteral("Test"));
  ProtocolListBox = FormElement<QListWidget>(Test, QStringLiteral("ProtocolListBox"));
  ProtocolListBox->addItems({QStringLiteral("DCC"), QStringLiteral("MM1/2"), QStringLiteral("MFX"), QStringLiteral("SX1")});
  ProtocolListBox->setMaximumHeight(80);
  AdressEdit = FormElement<QLineEdit>(Test, QStringLiteral("AdressEdit"), QStringLiteral("30"));
  SpeedEdit = FormElement<QLineEdit>(Test, QStringLiteral("SpeedEdit"), QStringLiteral("120"));
  SpeedButton = FormElement<QPushButton>(Test, QStringLiteral("SpeedButton"), QStringLiteral("Speed"));
  connect(SpeedButton, &QPushButton::clicked, this, [this] { SpeedButtonClick(); });
  StopSpeedButton = FormElement<QPushButton>(Test, QStringLiteral("StopSpeedButton"), QStringLiteral("Stop"));
  connect(StopSpeedButton, &QPushButton::clicked, this, [this] { StopSpeedButtonClick(); });
  LinksSpeedButton = FormElement<QPushButton>(Test, QStringLiteral("LinksSpeedButton"), QStringLiteral("<--"));
  // The Tag values match what RichtungClick receives: 1 for left, 0 for right.
  LinksSpeedButton->setProperty("Tag", 1);
  connect(LinksSpeedButton, &QPushButton::clicked, this, [this] { RichtungClick(1); });
  RechtsSpeedButton = FormElement<QPushButton>(Test, QStringLiteral("RechtsSpeedButton"), QStringLiteral("-->"));
  RechtsSpeedButton->setProperty("Tag", 0);
  connect(RechtsSpeedButton, &QPushButton::clicked, this, [this] { RichtungClick(0); });
  RichtungLabel = FormElement<QLabel>(Test, QStringLiteral("RichtungLabel"), QStringLiteral("-->"));
  auto *TestL = new QGridLayout(Test);
  TestL->addWidget(ProtocolListBox, 0, 0, 3, 1);
  TestL->addWidget(FormElement<QLabel>(Test, QString(), QStringLiteral("Adresse")), 0, 1);
  TestL->addWidget(AdressEdit, 0, 2);
  TestL->addWidget(FormElement<QLabel>(Test, QString(), QStringLiteral("Speed")), 1, 1);
  TestL->addWidget(SpeedEdit, 1, 2);
  TestL->addWidget(SpeedButton, 1, 3);
  TestL->addWidget(StopSpeedButton, 1, 4);
  TestL->addWidget(LinksSpeedButton, 2, 1);
  TestL->addWidget(RichtungLabel, 2, 2, Qt::AlignCenter);
  TestL->addWidget(RechtsSpeedButton, 2, 3);
  auto *FunkL = new QGridLayout;
  LichtPanel = KlickLabel(Test, QStringLiteral("LichtPanel"), QString(), [this] { FunktionPanelClick(0); });
  Hintergrund(LichtPanel, Knopf);
  FunkL->addWidget(LichtPanel, 0, 0);
  FunkL->addWidget(FormElement<QLabel>(Test, QString(), QStringLiteral("F0 Licht")), 0, 1, 1, 3);
  for (int n = 1; n <= 16; ++n) {
    Panel[n] = KlickLabel(Test, QStringLiteral("Panel%1").arg(n), QStringLiteral("F%1").arg(n),
                          [this, n] { FunktionPanelClick(n); });
    Panel[n]->setProperty("Tag", n);
    Hintergrund(Panel[n], Knopf);
    // Eight panels per row: F1 to F8 go in row 1 and F9 to F16 in row 2. For example, n = 9 lands
    // at row 2, column 0.
    FunkL->addWidget(Panel[n], 1 + (n - 1) / 8, (n - 1) % 8);
  }
  TestL->addLayout(FunkL, 3, 0, 1, 5);
  return Test;
}

// Page "Magnetartikel": an accessory switched by hand, by protocol and address.
void TProtokolCS2Form::MagnetSeiteAufbauen() {
  TabSheetMagnetArt = FormElement<QWidget>(nullptr, QStringLiteral("TabSheetMagnetArt"));
  MagnetArtProtocolListBox = FormElement<QListWidget>(TabSheetMagnetArt, QStringLiteral("MagnetArtProtocolListBox"));
  MagnetArtProtocolListBox->addItems({QStringLiteral("DCC"), QStringLiteral("MM1/2"), QStringLiteral("SX1")});
  MagnetArtProtocolListBox->setMaximumSize(120, 70);
  MagnetArtAdresseEdit =
      FormElement<QLineEdit>(TabSheetMagnetArt, QStringLiteral("MagnetArtAdresseEdit"), QStringLiteral("1"));
  MagnetArtAdresseEdit->setMaximumWidth(80);
  // The panel starts red with "Off". MagnetArtOnOffPanelClick treats every colour other than green
  // as off.
  MagnetArtOnOffPanel = KlickLabel(TabSheetMagnetArt, QStringLiteral("MagnetArtOnOffPanel"), QStringLiteral("Off"),
                                   [this] { MagnetArtOnOffPanelClick(); });
  MagnetArtOnOffPanel->setMinimumSize(80, 30);
  Hintergrund(MagnetArtOnOffPanel, Qt::red);
  auto *MagL = new QGridLayout(TabSheetMagnetArt);
  MagL->addWidget(MagnetArtProtocolListBox, 0, 0, 2, 1);
  MagL->addWidget(FormElement<QLabel>(TabSheetMagnetArt, QString(), QStringLiteral("Adresse")), 0, 1);
  MagL->addWidget(MagnetArtAdresseEdit, 0, 2);
  MagL->addWidget(MagnetArtOnOffPanel, 1, 2);
  MagL->setRowStretch(2, 1);
  MagL->setColumnStretch(3, 1);
}

// Page "Debug": the fields of the last frame sent and of the answer, the number tools and the
// log. Only the four fields of the last frame built are written.
void TProtokolCS2Form::DebugSeiteAufbauen() {
  TabSheetDebug = FormElement<QWidget>(nullptr, QStringLiteral("TabSheetDebug"));
  auto *Senden = FormElement<QGroupBox>(TabSheetDebug, QString(), QStringLiteral("Senden - > CS2"));
  StartWordEdit = FormElement<QLineEdit>(Senden, QStringLiteral("StartWordEdit"));
  HashEdit = FormElement<QLineEdit>(Senden, QStringLiteral("HashEdit"));
  DLCEdit = FormElement<QLineEdit>(Senden, QStringLiteral("DLCEdit"));
  StartDataByteEdit = FormElement<QLineEdit>(Senden, QStringLiteral("StartDataByteEdit"));
  KompletEdit = FormElement<QLineEdit>(Senden, QStringLiteral("KompletEdit"));
  auto *SendenL = new QFormLayout(Senden);
  FormZeile(SendenL, QStringLiteral("Start"), StartWordEdit);
  FormZeile(SendenL, QStringLiteral("Hash"), HashEdit);
  FormZeile(SendenL, QStringLiteral("DLC"), DLCEdit);
  FormZeile(SendenL, QStringLiteral("Daten"), StartDataByteEdit);
  FormZeile(SendenL, QStringLiteral("Komplett"), KompletEdit);
  auto *Antwort = FormElement<QGroupBox>(TabSheetDebug, QString(), QStringLiteral("Antwort CS2- > PC"));
  auto *AntwortL = new QFormLayout(Antwort);
  for (const char *Name : {"AntwortEdit", "AntwortDataByteEdit", "AntwortBefehlEdit", "AntwortProtocolEdit",
                           "AntwortAdressEdit", "AntwortSpeedEdit"}) {
    const QString N = QString::fromLatin1(Name);
    auto *Feld = FormElement<QLineEdit>(Antwort, N);
    // The label is the object name without "Antwort" (7 characters) and "Edit" (4 characters). For
    // example, "AntwortBefehlEdit" gives "Befehl", and "AntwortEdit" leaves nothing, so it is
    // labelled "Antwort".
    FormZeile(AntwortL, N.mid(7, N.size() - 11).isEmpty() ? QStringLiteral("Antwort") : N.mid(7, N.size() - 11),
              Feld);
  }
  auto *Werkzeug = new QHBoxLayout;
  for (const char *Name : {"HEXEdit", "DecEdit", "IntToHexEdit"})
    Werkzeug->addWidget(FormElement<QLineEdit>(TabSheetDebug, QString::fromLatin1(Name)));
  Werkzeug->addWidget(FormElement<QPushButton>(TabSheetDebug, QStringLiteral("IntToHexButton"), QStringLiteral("IntToHex")));
  DebugMemo = Memo(QStringLiteral("DebugMemo"), TabSheetDebug);
  auto *DbL = new QGridLayout(TabSheetDebug);
  DbL->addWidget(Senden, 0, 0);
  DbL->addWidget(Antwort, 0, 1);
  DbL->addLayout(Werkzeug, 1, 0, 1, 2);
  DbL->addWidget(DebugMemo, 2, 0, 1, 2);
  DbL->addWidget(FormElement<QPushButton>(TabSheetDebug, QStringLiteral("DebugClearButton"), QStringLiteral("Clear")), 3,
                 0, Qt::AlignLeft);
  DbL->setRowStretch(2, 1);
}

// ------------------------------------------------------------------ settings

void TProtokolCS2Form::EinstellungGeaendert(QLineEdit *E) {
  // Red text marks the field as unsaved until a save or a reset paints it back.
  Textfarbe(E, Qt::red);
  SpeichernButton->setEnabled(true);
  CS2EinstellungGeaendert = true;
}

void TProtokolCS2Form::SpeichernButtonClick() {
  int Port = Station.CS2Port;
  QString Fehler;
  // The port is checked before anything is taken. On failure, Station, the red marks and the
  // enabled button all stay as they were.
  if (!StationsPortLesen(TCPPortEdit->text(), Port, Fehler)) {
    ShowMessage(Fehler); // nothing is taken
    return;
  }
  // The address text is taken as it stands. Both values are in Station before
  // Verbindung_Speichern, so the new ones are what gets stored.
  Station.CS2Ip = IPEdit->text();
  Station.CS2Port = Port;
  Textfarbe(IPEdit, palette().color(QPalette::WindowText));
  Textfarbe(TCPPortEdit, palette().color(QPalette::WindowText));
  Station.Verbindung_Speichern();
  CS2EinstellungGeaendert = false;
  SpeichernButton->setEnabled(false);
  PortInfoZeigen();
}

// Resets to EcosStandardAdresse and CS2StandardPort and stores them at once. It needs no save
// click, and any unsaved typing is discarded.
void TProtokolCS2Form::ZuruckSetzenButtonClick() {
  Station.CS2Ip = EcosStandardAdresse;
  Station.CS2Port = CS2StandardPort;
  EditsZeigen();
  Textfarbe(IPEdit, palette().color(QPalette::WindowText));
  Textfarbe(TCPPortEdit, palette().color(QPalette::WindowText));
  Station.Verbindung_Speichern();
  CS2EinstellungGeaendert = false;
  SpeichernButton->setEnabled(false);
}

// Each import choice is stored as soon as it is clicked.
void TProtokolCS2Form::LoksImmerEinlesenCheckBoxClick() {
  Station.LoksImmerEinlesen = LoksImmerEinlesenCheckBox->isChecked();
  Station.Verbindung_Speichern();
}

void TProtokolCS2Form::MagnetArtImmerEinlesenCheckBoxClick() {
  Station.MagnetArtImmerEinlesen = MagnetArtImmerEinlesenCheckBox->isChecked();
  Station.Verbindung_Speichern();
}

void TProtokolCS2Form::MeldungClearButtonClick() { CS2MeldungenMemo->clear(); }

void TProtokolCS2Form::SpeedBHelpClick() { HtmlHilfeKontext(5030); }

void TProtokolCS2Form::SchliessenSpeedButtonClick() { hide(); }

// ------------------------------------------------------------------ test pages

bool TProtokolCS2Form::Zahl(QLineEdit *E, int &Wert) {
  // StrToInt signals bad text with EConvertError. Its message is shown and false is returned, so
  // callers send nothing for a field that is not a number.
  try {
    Wert = StrToInt(E->text());
    return true;
  } catch (const EConvertError &F) {
    ShowMessage(F.Meldung());
    return false;
  }
}

void TProtokolCS2Form::SpeedButtonClick() {
  int Adresse = 0, Speed = 0;
  // && stops at the first bad field, so a bad address shows one message and the speed is never
  // read.
  if (Zahl(AdressEdit, Adresse) && Zahl(SpeedEdit, Speed)) NachrichtAnAlle(WM_LOKSPEED, Adresse, Speed);
}

void TProtokolCS2Form::StopSpeedButtonClick() {
  // The speed field shows 0 even when the address turns out bad and nothing is sent.
  SpeedEdit->setText(QStringLiteral("0"));
  int Adresse = 0;
  if (Zahl(AdressEdit, Adresse)) NachrichtAnAlle(WM_LOKSPEED, Adresse, 0);
}

void TProtokolCS2Form::RichtungClick(int Tag) {
  int Adresse = 0;
  if (!Zahl(AdressEdit, Adresse)) return;
  CS2TestRichtung = Tag;
  RichtungLabel->setText(Tag == 1 ? QStringLiteral("<--") : QStringLiteral("-->"));
  // On the bus 1 is forward: the left arrow drives backward.
  NachrichtAnAlle(WM_LOKDIR, Adresse, Tag == 1 ? 0 : 1);
}

// Only the panel's current colour decides the command, and the click does not repaint it. The
// colour changes when ReportZeigen handles WM_LOKFUNK_CHANGE. The function number is in the high
// part: for example, F3 switched on sends 3*65536+1 = 196609, which ReportZeigen splits back into
// 3 and 1.
void TProtokolCS2Form::FunktionPanelClick(int Tag) {
  int Adresse = 0;
  if (!Zahl(AdressEdit, Adresse)) return;
  QLabel *P = Tag == 0 ? LichtPanel : Panel[Tag];
  const bool Aus = Farbe(P) == palette().color(QPalette::Button); // button-face: switch on
  NachrichtAnAlle(WM_LOKFUNK, Adresse, Tag * 65536 + (Aus ? 1 : 0));
}

// The trailing underscore keeps the local variable apart from the namespace constant Nummer. This
// panel is repainted at once, and a later WM_MAG_CHANGE paints it again.
void TProtokolCS2Form::MagnetArtOnOffPanelClick() {
  int Nummer_ = 0;
  if (!Zahl(MagnetArtAdresseEdit, Nummer_)) return;
  const bool Gruen = Farbe(MagnetArtOnOffPanel) == QColor(Qt::green);
  Hintergrund(MagnetArtOnOffPanel, Gruen ? Qt::red : Qt::green);
  MagnetArtOnOffPanel->setText(Gruen ? QStringLiteral("AUS") : QStringLiteral("AN"));
  NachrichtAnAlle(WM_MAG, Nummer_, Gruen ? 0 : 1);
}

// Fills the test fields from reports, so the test group follows what the station reports.
void TProtokolCS2Form::ReportZeigen(const TNachricht &N) {
  const QColor Knopf = palette().color(QPalette::Button);
  switch (N.Msg) {
  case WM_LOKSPEED_CHANGE:
    AdressEdit->setText(QString::number(N.WParam));
    SpeedEdit->setText(QString::number(N.LParam));
    break;
  case WM_LOKDIR_CHANGE:
    AdressEdit->setText(QString::number(N.WParam));
    SpeedEdit->setText(QStringLiteral("0"));
    // The inverse of RichtungClick: LParam 1 gives CS2TestRichtung 0 and the right arrow.
    CS2TestRichtung = N.LParam == 1 ? 0 : 1;
    RichtungLabel->setText(N.LParam == 1 ? QStringLiteral("-->") : QStringLiteral("<--"));
    break;
  case WM_LOKFUNK_CHANGE: {
    AdressEdit->setText(QString::number(N.WParam));
    // Bits 16-23 hold the function number and the low byte the state, as FunktionPanelClick packs
    // them. Numbers above 16 change no panel.
    const int Funktion = (N.LParam >> 16) & 0xFF;
    const bool An = (N.LParam & 0xFF) == 1;
    if (Funktion == 0) Hintergrund(LichtPanel, An ? QColor(Qt::yellow) : Knopf);
    else if (Funktion <= 16) Hintergrund(Panel[Funktion], An ? QColor(Qt::red) : Knopf);
    break;
  }
  case WM_MAG_CHANGE:
    MagnetArtAdresseEdit->setText(QString::number(N.WParam));
    // For other LParam values only the address is shown.
    if (N.LParam == 0) {
      Hintergrund(MagnetArtOnOffPanel, Qt::green);
      MagnetArtOnOffPanel->setText(QStringLiteral("AUS"));
    } else if (N.LParam == 1) {
      Hintergrund(MagnetArtOnOffPanel, Qt::red);
      MagnetArtOnOffPanel->setText(QStringLiteral("AN"));
    }
    break;
  default: break;
  }
}

void TProtokolCS2Form::StatusButtonClick() {
  // The list is emptied right after Ping, so the rows GeraetGemeldet adds afterwards start from an
  // empty list.
  Station.Ping();
  StatusVST->clear();
}

void TProtokolCS2Form::LoksListeZeigen() {
  // Rebuilt in full from Station.CS2LoksVST each time.
  CS2LoksVSTAnsicht->clear();
  for (const CS2LOKRecord &R : Station.CS2LoksVST)
    new QTreeWidgetItem(CS2LoksVSTAnsicht, {R.ID, R.Name, QString::number(R.Adresse), QString::number(R.Protocol),
                                            QString::number(R.Fahrstufen), QString::number(R.Schrittweite)});
}

// ------------------------------------------------------------------ configuration download

QString TProtokolCS2Form::LokalerPfad(const QString &Name) const {
  return PfadAufloesen(QStringLiteral("Projekte/") + Station.CS2ProjektName + QLatin1Char('/') + Name);
}

// The URL is shown even when nothing is loaded. A project name that is not simple, or a missing
// project folder, is logged and refused; no folder is created. True means the download was
// started, not that it finished.
bool TProtokolCS2Form::DatenVonCS2Laden(const QString &Name) {
  const QString Url = TCs2Konfiguration::Url(Station.CS2Ip, Name, CS2HttpPort);
  URLLabel->setText(Url);
  if (!IstEinfacherPfadteil(Station.CS2ProjektName)) {
    LogBuchEintrag(QStringLiteral("Central Station 2 : ") + Url + QString::fromUtf8(" nicht geladen, der Projektname „") +
                       Station.CS2ProjektName + QString::fromUtf8("“ ist kein einfacher Name"),
                   1);
    return false;
  }
  const QString Datei = LokalerPfad(Name);
  if (!QFileInfo(QFileInfo(Datei).path()).isDir()) {
    LogBuchEintrag(QStringLiteral("Central Station 2 : ") + Url + QStringLiteral(" nicht geladen, der Projektordner ") +
                       QFileInfo(Datei).path() + QStringLiteral(" fehlt"),
                   1);
    return false;
  }
  // Target file → station file name, so GeladenAuswerten can tell which download finished. A
  // second start for the same file replaces the entry.
  FLaufendeNamen.insert(Datei, Name);
  Konfiguration.Laden(Station.CS2Ip, Name, Datei, CS2HttpPort, CS2HttpZeitLimitMs);
  return true;
}

// Ergebnis 0 is a failure and is logged with the URL and the error text.
void TProtokolCS2Form::GeladenAuswerten(int Ergebnis, const QString &Url, const QString &Datei, const QString &Fehler,
                                        const QHash<int, QString> &Dekodertypen) {
  if (!Ergebnis) LogBuchEintrag(QStringLiteral("Central Station 2 : ") + Url + QStringLiteral(" nicht geladen : ") + Fehler, 1);
  // take removes the entry. A file with no entry yields an empty name.
  const QString Name = FLaufendeNamen.take(Datei);
  // The accessory list just stored, decoded by the download's worker from the bytes it stored.
  if (Ergebnis && Name == QLatin1String("magnetartikel.cs2"))
    Station.ZubehoerTypenSetzen(MagnetartikelInGrenze(Datei) ? Dekodertypen : QHash<int, QString>());
  // The locomotive file is shown again after every download, whether it failed or fetched the
  // accessories.
  emit DatenVonCS2Geladen(Name, Ergebnis);
  LokdatenAuslocomotive();
}

// The label first shows the path, then "Existiert nicht" when the project name is not simple or
// the file is missing.
void TProtokolCS2Form::LokdatenAuslocomotive() {
  const QString Datei = LokalerPfad(QStringLiteral("lokomotive.cs2"));
  URLLabel->setText(Datei);
  if (!IstEinfacherPfadteil(Station.CS2ProjektName) || !QFileInfo(Datei).isFile()) {
    URLLabel->setText(QStringLiteral("Existiert nicht"));
    return;
  }
  // A file over MaxBytes is logged and not appended, the same outcome as the memo's ZuGross
  // result.
  if (QFileInfo(Datei).size() > TCs2Konfiguration::MaxBytes) return GezeigtZuGross(Datei);
  // Read and indexed by the memo's worker: the thread the link is served by only draws a screenful.
  LokLadenMemo->DateiAnhaengen(Datei, TCs2Konfiguration::MaxBytes);
}

// Reached from the size check in LokdatenAuslocomotive and from the memo's ZuGross result. It only
// logs; the memo is left as it is.
void TProtokolCS2Form::GezeigtZuGross(const QString &Datei) {
  // Not a station's file.
  LogBuchEintrag(QStringLiteral("Central Station 2 : ") + Datei +
                     QStringLiteral(" nicht gezeigt, größer als %1 Bytes").arg(TCs2Konfiguration::MaxBytes),
                 1);
}

// Station's accessory types are replaced on every call. When the project name is not simple, or
// the file is missing, too large or unreadable, Cs2Dekodertypen is given empty bytes instead, so
// nothing read from the previous project stays.
void TProtokolCS2Form::MagnetartikelEinlesen() {
  QByteArray Bytes;
  const QString Datei = LokalerPfad(QStringLiteral("magnetartikel.cs2"));
  const bool Da = IstEinfacherPfadteil(Station.CS2ProjektName) && QFileInfo(Datei).isFile();
  if (!Da || !MagnetartikelInGrenze(Datei) || !DateiLesen(Datei, Bytes)) Bytes.clear();
  Station.ZubehoerTypenSetzen(Cs2Dekodertypen(Bytes));
}

bool TProtokolCS2Form::MagnetartikelInGrenze(const QString &Datei) {
  // Only the size is checked. QFileInfo reports size 0 for a missing file, so a missing file
  // passes, and MagnetartikelEinlesen checks existence itself.
  if (QFileInfo(Datei).size() <= TCs2Konfiguration::MagnetartikelMaxBytes) return true;
  // No station's file: not decoded, every accessory as without a list.
  LogBuchEintrag(QStringLiteral("Central Station 2 : ") + Datei +
                     QStringLiteral(" nicht eingelesen, größer als %1 Bytes").arg(TCs2Konfiguration::MagnetartikelMaxBytes),
                 1);
  return false;
}
