#include "zentralen/ProtokolCS2Form.h"

#include "plattform/Dialoge.h"
#include "zentralen/ecos/EcosEinstellungen.h"

#include <QGridLayout>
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

constexpr int Nummer = WM_CS2_PROTOKOL;

class TKlickLabel : public QLabel {
public:
  TKlickLabel(const QString &Name, const QString &Text, QWidget *Eltern, std::function<void()> Klick)
      : QLabel(Text, Eltern), FKlick(std::move(Klick)) {
    setObjectName(Name);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Panel);
    setMinimumSize(50, 22);
    setCursor(Qt::PointingHandCursor);
  }

protected:
  void mousePressEvent(QMouseEvent *) override {
    if (FKlick) FKlick();
  }

private:
  std::function<void()> FKlick;
};

void Hintergrund(QWidget *W, const QColor &Farbe) {
  QPalette P = W->palette();
  P.setColor(QPalette::Window, Farbe);
  W->setPalette(P);
}

QPlainTextEdit *Memo(const QString &Name, QWidget *Eltern) {
  auto *M = new QPlainTextEdit(Eltern);
  M->setObjectName(Name);
  M->setReadOnly(true);
  M->setMaximumBlockCount(5000);
  M->setLineWrapMode(QPlainTextEdit::NoWrap);
  return M;
}

} // namespace

TProtokolCS2Form::TProtokolCS2Form()
    : TFenster("ProtokolCS2Form", QString::fromUtf8("Protokol Märklin Central Station 2")), Station(*this) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  resize(900, 620);
  Aufbauen();
  StatusPanel[0]->setText(QStringLiteral("Nicht verbunden"));
  Station.CS2Ip = EcosStandardAdresse;
  VerbindungEinlesen();
  CentraleUnbekannt();
}

void TProtokolCS2Form::VerbindungEinlesen() {
  QString PortFehler;
  if (Station.Verbindung_Einlesen(PortFehler) && !PortFehler.isEmpty()) ShowMessage(PortFehler);
}

void TProtokolCS2Form::showEvent(QShowEvent *E) {
  TFenster::showEvent(E);
  if (!E->spontaneous()) VerbindungEinlesen();
}

TProtokolCS2Form::~TProtokolCS2Form() = default;

void TProtokolCS2Form::Aufbauen() {
  auto *Haupt = new QVBoxLayout(this);
  Haupt->setContentsMargins(0, 0, 0, 0);
  Haupt->setSpacing(2);

  // Above the pages: power
  auto *Oben = new QHBoxLayout;
  auto *GroupBoxPower = new QGroupBox(QStringLiteral("Power"), this);
  GroupBoxPower->setObjectName(QStringLiteral("GroupBoxPower"));
  auto *PowerL = new QHBoxLayout(GroupBoxPower);
  PowerOn = new TKlickLabel(QStringLiteral("PowerOn"), QStringLiteral("Go"), GroupBoxPower, [this] { PowerOnClick(); });
  PowerOff = new TKlickLabel(QStringLiteral("PowerOff"), QStringLiteral("Stop"), GroupBoxPower, [this] { PowerOffClick(); });
  Hintergrund(PowerOff, Qt::red);
  PowerL->addWidget(PowerOn);
  PowerL->addWidget(PowerOff);
  Oben->addStretch(1);
  Oben->addWidget(GroupBoxPower);
  Haupt->addLayout(Oben);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  TabSheetInterface = new QWidget;
  TabSheetInterface->setObjectName(QStringLiteral("TabSheetInterface"));
  TabSheetRMKontakte = new QWidget;
  TabSheetRMKontakte->setObjectName(QStringLiteral("TabSheetRMKontakte"));
  PageControl1->addTab(TabSheetInterface, QStringLiteral("Interface"));
  PageControl1->addTab(TabSheetRMKontakte, QString::fromUtf8("Rückmelde-kontakte"));
  Haupt->addWidget(PageControl1, 1);

  // Page "Interface"
  auto *If = new QGridLayout(TabSheetInterface);
  auto *Centrale = new QGroupBox(QStringLiteral("Centrale :"), TabSheetInterface);
  auto *CentraleL = new QVBoxLayout(Centrale);
  CentraleLabel = new QLabel(Centrale);
  CentraleLabel->setObjectName(QStringLiteral("CentraleLabel"));
  ProtocolLabel = new QLabel(Centrale);
  ProtocolLabel->setObjectName(QStringLiteral("ProtocolLabel"));
  ApplicationLabel = new QLabel(Centrale);
  ApplicationLabel->setObjectName(QStringLiteral("ApplicationLabel"));
  HardwareVersionLabel = new QLabel(Centrale);
  HardwareVersionLabel->setObjectName(QStringLiteral("HardwareVersionLabel"));
  for (QLabel *L : {CentraleLabel, ProtocolLabel, ApplicationLabel, HardwareVersionLabel}) CentraleL->addWidget(L);
  VerbindenButton = new QPushButton(QStringLiteral("&Mit Zentrale verbinden"), TabSheetInterface);
  VerbindenButton->setObjectName(QStringLiteral("VerbindenButton"));
  connect(VerbindenButton, &QPushButton::clicked, this, [this] { VerbindenButtonClick(); });
  CentraleL->addWidget(VerbindenButton);
  CentraleL->addStretch(1);

  auto *MeldBox = new QGroupBox(QStringLiteral("ECOS 2 Meldungen"), TabSheetInterface);
  auto *MeldL = new QVBoxLayout(MeldBox);
  CS2MeldungenMemo = Memo(QStringLiteral("CS2MeldungenMemo"), MeldBox);
  MeldL->addWidget(CS2MeldungenMemo);
  auto *InfoBox = new QGroupBox(QStringLiteral("Info Ablauf"), TabSheetInterface);
  auto *InfoL = new QVBoxLayout(InfoBox);
  InfoMemo = Memo(QStringLiteral("InfoMemo"), InfoBox);
  InfoL->addWidget(InfoMemo);
  If->addWidget(Centrale, 0, 0);
  If->addWidget(MeldBox, 0, 1);
  If->addWidget(InfoBox, 0, 2);
  If->setColumnStretch(1, 1);
  If->setColumnStretch(2, 1);

  // Below: the status bar with four panels
  CS2StatusBar = new QStatusBar(this);
  CS2StatusBar->setObjectName(QStringLiteral("CS2StatusBar"));
  CS2StatusBar->setSizeGripEnabled(false);
  const char *Texte[4] = {"Kalvatron System", "Nicht verbunden", "", ""};
  for (int i = 0; i < 4; ++i) {
    StatusPanel[i] = new QLabel(QString::fromLatin1(Texte[i]), CS2StatusBar);
    StatusPanel[i]->setObjectName(QStringLiteral("CS2StatusPanel%1").arg(i));
    StatusPanel[i]->setMinimumWidth(160);
    CS2StatusBar->addWidget(StatusPanel[i], i == 3 ? 1 : 0);
  }
  Haupt->addWidget(CS2StatusBar);
}

// ------------------------------------------------------------------ bus

void TProtokolCS2Form::NachrichtEmpfangen(const TNachricht &N) {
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
    if (N.WParam == Nummer) Station.PowerOnByStart = N.LParam == 1;
    break;
  case WM_PROJEKTNAME:
    if (N.LParam == Nummer) {
      Station.CS2ProjektName = N.Text;
      setWindowTitle(QStringLiteral("Projekt : ") + N.Text +
                     QString::fromUtf8(" --  Protokol : Märklin Central Station 2"));
    }
    break;
  case WM_VERBINDENERROR: Meldung(QString::fromUtf8("Verbindung nicht möglich")); break;
  case WM_RECIEVE_POWERON: ZeigePower(1); break;
  case WM_RECIEVE_POWEROFF: ZeigePower(0); break;
  case WM_LOK_DATEN_1: Station.LokDaten1(N.WParam, N.LParam); break;
  case WM_LOK_DATEN_2: Station.LokDaten2(N.WParam, N.LParam); break;
  case WM_S88_MAX: Station.S88Max(N.WParam, N.LParam); break;
  case WM_S88_ABFRAGE: Station.S88Abfragen(); break;
  case WM_LOKSPEED: Station.LokSpeed(N.WParam, N.LParam); break;
  case WM_LOKDIR: Station.LokDir(N.WParam, N.LParam); break;
  case WM_LOKFUNK: Station.LokFunk(N.WParam, N.LParam); break;
  case WM_MAG: Station.Magnet(N.WParam, N.LParam); break;
  case WM_S88_CHANGE: S88Zeigen(N.WParam, N.LParam); break;
  default: break;
  }
}

void TProtokolCS2Form::VerbindenButtonClick() {
  if (VerbindenButton->text() == QLatin1String("&Mit Zentrale verbinden")) NachrichtAnAlle(WM_VERBINDEN, Nummer, 0);
  else NachrichtAnAlle(WM_TRENNEN, Nummer, 0);
}

void TProtokolCS2Form::PowerOnClick() {
  if (Station.CS2Verbunden) NachrichtAnAlle(WM_POWERON, Nummer, 0);
}

void TProtokolCS2Form::PowerOffClick() {
  if (Station.CS2Verbunden) NachrichtAnAlle(WM_POWEROFF, Nummer, 0);
}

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

void TProtokolCS2Form::CentraleUnbekannt() {
  CentraleLabel->setText(QStringLiteral("Nicht verbunden"));
  ProtocolLabel->clear();
  ApplicationLabel->clear();
  HardwareVersionLabel->clear();
}

void TProtokolCS2Form::KontaktSeiteBauen(int Module) {
  for (int m = 1; m <= Module; ++m)
    for (int i = 0; i < 16; ++i) {
      const int n = 16 * (m - 1) + 1 + i;
      auto *B = new QRadioButton(QString::number(n) + QStringLiteral(" Frei"), TabSheetRMKontakte);
      B->setObjectName(QStringLiteral("S88RadioButton%1").arg(n));
      B->setProperty("Tag", n);
      B->setAutoExclusive(false); // every contact shows its own state
      B->setGeometry(20 + 80 * (m - 1), 50 + 20 * i, 80, 18);
      B->show();
      S88RadioButtons << B;
    }
}

void TProtokolCS2Form::StationVerbunden(const QString &Adresse) {
  VerbindenButton->setText(QStringLiteral("&Zentrale trennen"));
  NachrichtAnAlle(WM_VERBUNDEN, Nummer, 0);
  StatusPanel[0]->setText(QStringLiteral("Verbunden"));
  StatusPanel[1]->setText(QStringLiteral("IP ") + Adresse);
}

void TProtokolCS2Form::StationGetrennt() {
  StatusPanel[0]->setText(QStringLiteral("Nicht verbunden"));
  StatusPanel[1]->setText(QStringLiteral(" "));
  VerbindenButton->setText(QStringLiteral("&Mit Zentrale verbinden"));
  NachrichtAnAlle(WM_GETRENNT, Nummer, 0);
}

void TProtokolCS2Form::VerbindenFehlgeschlagen() { NachrichtAnAlle(WM_VERBINDENERROR, 0, 0); }
void TProtokolCS2Form::SocketFehlerGemeldet() { NachrichtAnAlle(WM_VERBINDENERROR, Nummer, 0); }
void TProtokolCS2Form::PowerAusVorTrennen() { NachrichtAnAlle(WM_POWEROFF, Nummer, 0); }
void TProtokolCS2Form::LokDatenEnde1() { NachrichtAnAlle(WM_LOK_DATEN_CHANGE_1, 0, 0); }
void TProtokolCS2Form::LokDatenEnde2() { NachrichtAnAlle(WM_LOK_DATEN_CHANGE_2, 0, 0); }
void TProtokolCS2Form::S88AbfrageRundruf() { NachrichtAnAlle(WM_S88_ABFRAGE, Nummer, 0); }
void TProtokolCS2Form::PowerGemeldet(bool An) {
  NachrichtAnAlle(An ? WM_RECIEVE_POWERON : WM_RECIEVE_POWEROFF, Nummer, 0);
}
void TProtokolCS2Form::LokSpeedGemeldet(int Adresse, int Speed) { NachrichtAnAlle(WM_LOKSPEED_CHANGE, Adresse, Speed); }
void TProtokolCS2Form::LokDirGemeldet(int Adresse, int Richtung) { NachrichtAnAlle(WM_LOKDIR_CHANGE, Adresse, Richtung); }
void TProtokolCS2Form::LokFunkGemeldet(int Adresse, qint32 LParam) { NachrichtAnAlle(WM_LOKFUNK_CHANGE, Adresse, LParam); }
void TProtokolCS2Form::MagnetGemeldet(int Nummer_, int Stellung) { NachrichtAnAlle(WM_MAG_CHANGE, Nummer_, Stellung); }
void TProtokolCS2Form::S88Gemeldet(int Kontakt, int Zustand) { NachrichtAnAlle(WM_S88_CHANGE, Kontakt, Zustand); }
