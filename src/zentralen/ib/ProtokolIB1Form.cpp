#include "zentralen/ib/ProtokolIB1Form.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Formular.h"
#include "core/LogBuch.h"
#include "core/StationsVerbindung.h"
#include "fahrzeuge/Zug.h"
#include "fahrzeuge/ZugDatei.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/HaltestellenDienst.h"
#include "plattform/Klartext.h"
#include "plattform/Dialoge.h"
#include "plattform/Hilfe.h"
#include "plattform/SeriellePorts.h"
#include "plattform/Zahlen.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

TProtokolIB1Form *ProtokolIB1Form = nullptr;

TRMPanel::TRMPanel(QWidget *Eltern) : QLabel(Eltern) {
  setFixedSize(20, 20);
  setAlignment(Qt::AlignCenter);
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setAutoFillBackground(true);
}

namespace {
const QString Verbinden = QStringLiteral("&Mit Zentrale verbinden");
const QString Trennen = QStringLiteral("&Zentrale trennen");
const char *const Baudraten[] = {"110",   "300",   "600",   "1200",   "2400",   "4800",   "9600",  "14400",
                                 "19200", "38400", "56000", "57600", "115200", "128000", "256000"};

// The program's own button pictures: help and close, drawn as the other windows' pictures.
QIcon Bild(bool Hilfe) {
  QPixmap P(20, 20);
  P.fill(Qt::transparent);
  QPainter M(&P);
  M.setRenderHint(QPainter::Antialiasing);
  if (Hilfe) {
    M.setBrush(QColor(0, 90, 200));
    M.setPen(Qt::NoPen);
    M.drawEllipse(1, 1, 18, 18);
    M.setPen(Qt::white);
    QFont F = M.font();
    F.setBold(true);
    F.setPixelSize(14);
    M.setFont(F);
    M.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
  } else {
    M.setPen(QPen(QColor(180, 0, 0), 3));
    M.drawLine(4, 4, 16, 16);
    M.drawLine(16, 4, 4, 16);
  }
  return QIcon(P);
}

// The window's header picture: a serial plug with its cable.
QPixmap KopfBild() {
  QPixmap P(64, 32);
  P.fill(Qt::transparent);
  QPainter M(&P);
  M.setRenderHint(QPainter::Antialiasing);
  M.setPen(QPen(Qt::darkGray, 3));
  M.drawLine(0, 16, 20, 16);
  M.setPen(QPen(Qt::black, 1));
  M.setBrush(QColor(70, 110, 170));
  M.drawPolygon(QPolygon({QPoint(20, 6), QPoint(56, 6), QPoint(52, 26), QPoint(24, 26)}));
  M.setBrush(Qt::yellow);
  for (int i = 0; i < 5; ++i) M.drawEllipse(QPoint(26 + 6 * i, 12), 2, 2);
  for (int i = 0; i < 4; ++i) M.drawEllipse(QPoint(29 + 6 * i, 20), 2, 2);
  return P;
}
} // namespace

TProtokolIB1Form::TProtokolIB1Form() : TFenster("ProtokolIB1Form", QString::fromUtf8("Interface mit Centrale - IntellyBox / Twin-Center")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  resize(900, 560);
  auto *Haupt = new QVBoxLayout(this);
  Haupt->addLayout(KopfleisteMachen());
  PageControl1 = FormElement<QTabWidget>(this, QString());
  PageControl1->addTab(InterfaceSeiteMachen(), QStringLiteral("Interface"));
  PageControl1->addTab(LokSeiteMachen(), QStringLiteral("Loks"));
  PageControl1->addTab(MagnetSeiteMachen(), QStringLiteral("Magneartikel"));
  PageControl1->addTab(RMSeiteMachen(), QString::fromUtf8("Rückmelde Kontakte"));
  PageControl1->addTab(TestSeiteMachen(), QStringLiteral("Test Message"));
  Haupt->addWidget(PageControl1, 1);
  Haupt->addWidget(StatuszeileMachen());
  LeistenSetzen(nullptr, IB1StatusLeiste);

  // The ports of this machine, the fixed settings of the box.
  ListBoxPort->addItems(SeriellePortsDienst().Ports());
  LabelPort->setText(PortName);
  LabelBaudrate->setText(BaudRate);
  LabelDatabits->setText(Station.Einstellungen.DataBits);
  LabelStopbits->setText(Station.Einstellungen.StopBits);
  LabelParity->setText(Station.Einstellungen.Parity);
  LabelFlowControl->setText(Station.Einstellungen.FlowControl);
  if (ListBoxPort->count() == 0) {
    VerbindenButton->setEnabled(false);
    ListBoxPort->setEnabled(false);
    ListBoxBaudrate->setEnabled(false);
    KeinComPortLabel->show();
  }
  Verbindung_Einlesen();
  IB1_RM_Timer.OnTimer = [this] { IB1_RM_TimerTimer(); };
}

TProtokolIB1Form::~TProtokolIB1Form() { IB1_RM_Timer.SetEnabled(false); }

// Above the pages: help and close, the window's picture, power.
QHBoxLayout *TProtokolIB1Form::KopfleisteMachen() {
  SpeedBHilfe = FormElement<QToolButton>(this, QStringLiteral("SpeedBHilfe"));
  SpeedBHilfe->setIcon(Bild(true));
  SpeedBHilfe->setIconSize(QSize(20, 20));
  SpeedBHilfe->setAutoRaise(true);
  connect(SpeedBHilfe, &QToolButton::clicked, this, [this] { SpeedBHilfeClick(); });
  SchliessenBtn = FormElement<QToolButton>(this, QStringLiteral("SchliessenBtn"));
  SchliessenBtn->setIcon(Bild(false));
  SchliessenBtn->setIconSize(QSize(20, 20));
  SchliessenBtn->setAutoRaise(true);
  connect(SchliessenBtn, &QToolButton::clicked, this, [this] { SchliessenBtnClick(); });
  auto *Kopf = FormElement<QLabel>(this, QString());
  Kopf->setPixmap(KopfBild());
  GroupBoxPower = FormElement<QGroupBox>(this, QStringLiteral("GroupBoxPower"), QStringLiteral("Power"));
  GroupBoxPower->setAutoFillBackground(true);
  PowerOn = FormElement<QLabel>(GroupBoxPower, QStringLiteral("PowerOn"), QStringLiteral("Go"));
  PowerOff = FormElement<QLabel>(GroupBoxPower, QStringLiteral("PowerOff"), QStringLiteral("Stop"));
  auto *PowerZeile = new QHBoxLayout(GroupBoxPower);
  for (QLabel *L : {PowerOn, PowerOff}) {
    L->setAlignment(Qt::AlignCenter);
    L->setMinimumSize(60, 28);
    L->setFrameShape(QFrame::Panel);
    L->setFrameShadow(QFrame::Raised);
    L->setAutoFillBackground(true);
    L->installEventFilter(this);
    PowerZeile->addWidget(L);
  }
  Faerben(PowerOff, Qt::red);
  auto *MenuPanel = new QHBoxLayout;
  MenuPanel->addWidget(SpeedBHilfe);
  MenuPanel->addWidget(SchliessenBtn);
  MenuPanel->addWidget(Kopf);
  MenuPanel->addStretch(1);
  MenuPanel->addWidget(GroupBoxPower);
  return MenuPanel;
}

// Page "Interface": connect, the port's settings, save and reset at the left; the box's log in
// the middle; its versions at the right.
QWidget *TProtokolIB1Form::InterfaceSeiteMachen() {
  auto *Seite = FormElement<QWidget>(PageControl1, QString());
  VerbindenButton = FormElement<QPushButton>(Seite, QStringLiteral("VerbindenButton"), Verbinden);
  connect(VerbindenButton, &QPushButton::clicked, this, [this] { VerbindenButtonClick(); });
  QGroupBox *GroupBoxSettings = EinstellungenGruppeMachen(Seite);
  SpeichernButton = FormElement<QPushButton>(Seite, QStringLiteral("SpeichernButton"), QStringLiteral("Speichern"));
  SpeichernButton->setEnabled(false);
  connect(SpeichernButton, &QPushButton::clicked, this, [this] { SpeichernButtonClick(); });
  ZuruckSetzenButton = FormElement<QPushButton>(Seite, QStringLiteral("ZuruckSetzenButton"),
                                                QString::fromUtf8("Zurücksetzen auf Standart"));
  connect(ZuruckSetzenButton, &QPushButton::clicked, this, [this] { ZuruckSetzenButtonClick(); });
  KeinComPortLabel = FormElement<QLabel>(Seite, QStringLiteral("KeinComPortLabel"),
                                         QStringLiteral("Kein COM Port gefunden in diesen PC"));
  KeinComPortLabel->setStyleSheet(QStringLiteral("color: red"));
  KeinComPortLabel->hide();
  ProtokolIBMemo = FormElement<QPlainTextEdit>(Seite, QStringLiteral("ProtokolIBMemo"));
  ProtokolIBMemo->setReadOnly(true);
  ProtokolIBMemo->setMinimumWidth(240);
  InterfaceMemoLoesschenButton = FormElement<QPushButton>(Seite, QStringLiteral("InterfaceMemoLoesschenButton"),
                                                          QString::fromUtf8("Interface Memo Lösschen"));
  connect(InterfaceMemoLoesschenButton, &QPushButton::clicked, this, [this] { InterfaceMemoLoesschenButtonClick(); });
  auto *IBInfoPanel = FormElement<QGroupBox>(Seite, QStringLiteral("IBInfoPanel"));
  auto *Versionen = new QVBoxLayout(IBInfoPanel);
  QLabel **Labels[6] = {&SPU, &KPU, &PPU, &LIPU, &DNC, &Serial};
  for (int i = 0; i < 6; ++i) {
    *Labels[i] = FormElement<QLabel>(IBInfoPanel, Station.VersionTexte[size_t(i)], Station.VersionTexte[size_t(i)]);
    (*Labels[i])->setMinimumWidth(120);
    Versionen->addWidget(*Labels[i]);
  }
  Versionen->addStretch(1);

  auto *Links = new QVBoxLayout;
  Links->addWidget(VerbindenButton);
  Links->addWidget(GroupBoxSettings);
  auto *Knoepfe = new QHBoxLayout;
  Knoepfe->addWidget(SpeichernButton);
  Knoepfe->addWidget(ZuruckSetzenButton);
  Links->addLayout(Knoepfe);
  Links->addWidget(KeinComPortLabel);
  Links->addStretch(1);
  auto *Mitte = new QVBoxLayout;
  Mitte->addWidget(ProtokolIBMemo, 1);
  Mitte->addWidget(InterfaceMemoLoesschenButton);
  auto *Interface = new QHBoxLayout(Seite);
  Interface->addLayout(Links);
  Interface->addLayout(Mitte, 1);
  Interface->addWidget(IBInfoPanel);
  return Seite;
}

// The group " Settings ": the port's settings as they are, beside the lists of ports and baud
// rates to pick from.
QGroupBox *TProtokolIB1Form::EinstellungenGruppeMachen(QWidget *Seite) {
  auto *GroupBoxSettings = FormElement<QGroupBox>(Seite, QStringLiteral("GroupBoxSettings"), QStringLiteral(" Settings "));
  auto *Raster = new QGridLayout(GroupBoxSettings);
  const QString Namen[6] = {QStringLiteral("Port"), QStringLiteral("Baud rate"), QStringLiteral("Data bits"),
                            QStringLiteral("Stop bits"), QStringLiteral("Parity"), QStringLiteral("Flow control")};
  QLabel **Werte[6] = {&LabelPort, &LabelBaudrate, &LabelDatabits, &LabelStopbits, &LabelParity, &LabelFlowControl};
  const char *WertNamen[6] = {"LabelPort", "LabelBaudrate", "LabelDatabits", "LabelStopbits", "LabelParity", "LabelFlowControl"};
  const QString Fest = QString::fromUtf8("Kann hier nicht geändert werden da IB nur mit dieser Einstellung funktioniert");
  for (int i = 0; i < 6; ++i) {
    Raster->addWidget(FormElement<QLabel>(GroupBoxSettings, QString(), Namen[i]), i, 0);
    *Werte[i] = FormElement<QLabel>(GroupBoxSettings, QString::fromLatin1(WertNamen[i]), QString(), i >= 1 ? Fest : QString());
    Raster->addWidget(*Werte[i], i, 1);
  }
  ListBoxPort = FormElement<QListWidget>(GroupBoxSettings, QStringLiteral("ListBoxPort"));
  ListBoxBaudrate = FormElement<QListWidget>(GroupBoxSettings, QStringLiteral("ListBoxBaudrate"));
  for (const char *B : Baudraten) ListBoxBaudrate->addItem(QLatin1String(B));
  for (QListWidget *L : {ListBoxPort, ListBoxBaudrate}) L->setMaximumHeight(110);
  connect(ListBoxPort, &QListWidget::itemClicked, this, [this] { ListBoxPortClick(); });
  connect(ListBoxBaudrate, &QListWidget::itemClicked, this, [this] { ListBoxBaudrateClick(); });
  Raster->addWidget(ListBoxPort, 0, 2, 3, 1);
  Raster->addWidget(ListBoxBaudrate, 3, 2, 3, 1);
  return GroupBoxSettings;
}

// Below the pages: the four panels of the status line, on a line of their own (it stays in view
// when the window's content scrolls).
QWidget *TProtokolIB1Form::StatuszeileMachen() {
  IB1StatusLeiste = FormElement<QWidget>(this, QStringLiteral("IB1StatusLeiste"));
  auto *Status = new QHBoxLayout(IB1StatusLeiste);
  Status->setContentsMargins(0, 0, 0, 0);
  const QString Anfang[4] = {QStringLiteral("Kalvatron System"), QStringLiteral("Connecting..."),
                             QStringLiteral("IB Serial - ??????????"), QStringLiteral("Power - Off")};
  for (int i = 0; i < 4; ++i) {
    IB1StatusBar[size_t(i)] = FormElement<QLabel>(IB1StatusLeiste, QString(), Anfang[i]);
    IB1StatusBar[size_t(i)]->setFrameShape(QFrame::StyledPanel);
    IB1StatusBar[size_t(i)]->setFrameShadow(QFrame::Sunken);
    Status->addWidget(IB1StatusBar[size_t(i)], i == 3 ? 0 : 1);
  }
  return IB1StatusLeiste;
}

// Page "Loks": a locomotive of the program driven by hand, by its address, with its functions.
QWidget *TProtokolIB1Form::LokSeiteMachen() {
  auto *Seite = FormElement<QWidget>(PageControl1, QStringLiteral("TabSheetLoks"));
  auto *Raster = new QGridLayout(Seite);
  Raster->addWidget(FormElement<QLabel>(Seite, QString(), QStringLiteral("Adresse")), 0, 0);
  AdresseEdit = ZiffernEdit(QStringLiteral("AdresseEdit"), QStringLiteral("3"), Seite);
  Raster->addWidget(AdresseEdit, 0, 1);
  Raster->addWidget(FormElement<QLabel>(Seite, QString(), QStringLiteral("Speed")), 1, 0);
  SpeedEdit = ZiffernEdit(QStringLiteral("SpeedEdit"), QStringLiteral("120"), Seite);
  Raster->addWidget(SpeedEdit, 1, 1);
  SpeedButton = FormElement<QPushButton>(Seite, QStringLiteral("SpeedButton"), QStringLiteral("Speed"));
  StopSpeedButton = FormElement<QPushButton>(Seite, QStringLiteral("StopSpeedButton"), QStringLiteral("Stop"));
  LinksSpeedButton = FormElement<QPushButton>(Seite, QStringLiteral("LinksSpeedButton"), QStringLiteral("<--"));
  UmkehrSpeedButton = FormElement<QPushButton>(Seite, QStringLiteral("UmkehrSpeedButton"), QStringLiteral("<-->"));
  RechtsSpeedButton = FormElement<QPushButton>(Seite, QStringLiteral("RechtsSpeedButton"), QStringLiteral("-->"));
  connect(SpeedButton, &QPushButton::clicked, this, [this] { SpeedButtonClick(); });
  connect(StopSpeedButton, &QPushButton::clicked, this, [this] { StopSpeedButtonClick(); });
  connect(LinksSpeedButton, &QPushButton::clicked, this, [this] { RichtungSpeedButtonClick(1); });
  connect(RechtsSpeedButton, &QPushButton::clicked, this, [this] { RichtungSpeedButtonClick(2); });
  connect(UmkehrSpeedButton, &QPushButton::clicked, this, [this] { RichtungSpeedButtonClick(3); });
  Raster->addWidget(SpeedButton, 1, 2);
  Raster->addWidget(StopSpeedButton, 1, 3);
  auto *Richtung = new QHBoxLayout;
  Richtung->addWidget(LinksSpeedButton);
  Richtung->addWidget(UmkehrSpeedButton);
  Richtung->addWidget(RechtsSpeedButton);
  RichtungLabel = FormElement<QLabel>(Seite, QStringLiteral("RichtungLabel"), QStringLiteral("<--"));
  Richtung->addWidget(RichtungLabel);
  Raster->addLayout(Richtung, 2, 0, 1, 4);
  LichtPanel = KlickPanel(QStringLiteral("LichtPanel"), QString(), Seite);
  Raster->addWidget(LichtPanel, 3, 0);
  Raster->addWidget(FormElement<QLabel>(Seite, QString(), QStringLiteral("F0 Licht")), 3, 1);
  auto *Funktionen = new QGridLayout;
  for (int i = 0; i < 16; ++i) {
    FunktionPanels[size_t(i)] = KlickPanel(QStringLiteral("Panel%1").arg(i + 1), QStringLiteral("F%1").arg(i + 1), Seite);
    Funktionen->addWidget(FunktionPanels[size_t(i)], i / 8, i % 8);
  }
  Raster->addLayout(Funktionen, 4, 0, 1, 4);
  Raster->setRowStretch(5, 1);
  Raster->setColumnStretch(4, 1);
  return Seite;
}

// Page "Magneartikel": an accessory switched by hand, by its address.
QWidget *TProtokolIB1Form::MagnetSeiteMachen() {
  auto *Seite = FormElement<QWidget>(PageControl1, QStringLiteral("TabSheetMagnetArt"));
  auto *Raster = new QGridLayout(Seite);
  Raster->addWidget(FormElement<QLabel>(Seite, QString(), QStringLiteral("Adresse")), 0, 0);
  MagnetArtAdresseEdit = ZiffernEdit(QStringLiteral("MagnetArtAdresseEdit"), QStringLiteral("10"), Seite);
  Raster->addWidget(MagnetArtAdresseEdit, 0, 1);
  MagnetArtPanel = KlickPanel(QStringLiteral("MagnetArtPanel"), QString(), Seite);
  MagnetArtPanel->setFixedSize(40, 40);
  Faerben(MagnetArtPanel, Qt::red);
  Raster->addWidget(MagnetArtPanel, 1, 0);
  Raster->setRowStretch(2, 1);
  Raster->setColumnStretch(2, 1);
  return Seite;
}

// Page "Rückmelde Kontakte": six modules of 16 contact lamps, each below its title.
QWidget *TProtokolIB1Form::RMSeiteMachen() {
  auto *Seite = FormElement<QWidget>(PageControl1, QStringLiteral("TabSheetRMKontakte"));
  Seite->setMinimumSize(25 * 16 + 40, 50 * 6 + 10);
  for (int n = 1; n <= 6; ++n) {
    auto *L = FormElement<QLabel>(Seite, QStringLiteral("NeuLabel%1").arg(n), QRect(35, 50 * n - 49, 400, 10),
                                  QStringLiteral("Modul %1 / Kontakt %2   -    %3").arg(n).arg(16 * n - 15).arg(16 * n));
    QFont F = L->font();
    F.setPixelSize(10);
    L->setFont(F);
    ModulLabels[size_t(n - 1)] = L;
  }
  for (int k = 1; k <= 96; ++k) {
    const int c = (k - 1) % 16 + 1, r = (k - 1) / 16;
    // A lamp keeps its fixed size (TRMPanel).
    auto *P = FormElement<TRMPanel>(Seite, QStringLiteral("IB_RM%1").arg(k), QRect(25 * c + 10, 50 * r + 25, 20, 20),
                                    QString::number(k));
    Faerben(P, QColor());
    RMLampen[size_t(k - 1)] = P;
  }
  return Seite;
}

// Page "Test Message": a contact reported and an accessory switched as the program's messages would.
QWidget *TProtokolIB1Form::TestSeiteMachen() {
  auto *Seite = FormElement<QWidget>(PageControl1, QStringLiteral("TabSheetTestMessage"));
  auto *Raster = new QGridLayout(Seite);
  KontaktNrEdit = ZiffernEdit(QStringLiteral("KontaktNrEdit"), QStringLiteral("0"), Seite);
  KontaktNrBesetztCheckbox =
      FormElement<QCheckBox>(Seite, QStringLiteral("KontaktNrBesetztCheckbox"), QStringLiteral("Besetzt"));
  KontaktNrBtn = FormElement<QPushButton>(Seite, QStringLiteral("KontaktNrBtn"), QStringLiteral("Send"));
  connect(KontaktNrBtn, &QPushButton::clicked, this, [this] { KontaktNrBtnClick(); });
  Raster->addWidget(FormElement<QLabel>(Seite, QString(),
                                        QStringLiteral("SendMessage(KalvatronForm.Handle, WM_BESETZT, 1,KontaktNr )")),
                    0, 0, 1, 3);
  Raster->addWidget(KontaktNrEdit, 1, 0);
  Raster->addWidget(KontaktNrBesetztCheckbox, 1, 1);
  Raster->addWidget(KontaktNrBtn, 1, 2);
  MagnetArtEdit = ZiffernEdit(QStringLiteral("MagnetArtEdit"), QStringLiteral("0"), Seite);
  MagnetArtBesetztCheckbox = FormElement<QCheckBox>(Seite, QStringLiteral("MagnetArtBesetztCheckbox"), QStringLiteral("Rot"));
  connect(MagnetArtBesetztCheckbox, &QCheckBox::clicked, this, [this] { MagnetArtBesetztCheckboxClick(); });
  MagnetArtBtn = FormElement<QPushButton>(Seite, QStringLiteral("MagnetArtBtn"), QStringLiteral("Send"));
  connect(MagnetArtBtn, &QPushButton::clicked, this, [this] { MagnetArtBtnClick(); });
  Raster->addWidget(FormElement<QLabel>(Seite, QString(), QStringLiteral("If XTrnt(MagnetArtNr,GRUN) then Begin End")),
                    2, 0, 1, 3);
  Raster->addWidget(MagnetArtEdit, 3, 0);
  Raster->addWidget(MagnetArtBesetztCheckbox, 3, 1);
  Raster->addWidget(MagnetArtBtn, 3, 2);
  Raster->setRowStretch(4, 1);
  Raster->setColumnStretch(3, 1);
  return Seite;
}

// A test field for a layout that takes digits only (the window's key filter drops the rest), 80
// pixels wide at most.
QLineEdit *TProtokolIB1Form::ZiffernEdit(const QString &Name, const QString &Text, QWidget *Eltern) {
  auto *E = FormElement<QLineEdit>(Eltern, Name, Text);
  E->setMaximumWidth(80);
  E->installEventFilter(this);
  return E;
}

// A raised, centred panel for a layout that the window's click filter turns into a button, in the
// buttons' colour until it is pressed.
QLabel *TProtokolIB1Form::KlickPanel(const QString &Name, const QString &Text, QWidget *Eltern) {
  auto *P = FormElement<QLabel>(Eltern, Name, Text);
  P->setAlignment(Qt::AlignCenter);
  P->setMinimumSize(36, 24);
  P->setFrameShape(QFrame::Panel);
  P->setFrameShadow(QFrame::Raised);
  P->setAutoFillBackground(true);
  P->installEventFilter(this);
  Faerben(P, QColor());
  return P;
}

void TProtokolIB1Form::Faerben(QWidget *W, const QColor &Farbe) {
  QPalette P = W->palette();
  P.setColor(QPalette::Window, Farbe.isValid() ? Farbe : palette().color(QPalette::Button));
  W->setPalette(P);
}

QColor TProtokolIB1Form::Farbe(const QWidget *W) const { return W->palette().color(QPalette::Window); }

bool TProtokolIB1Form::eventFilter(QObject *Objekt, QEvent *Ereignis) {
  if (Ereignis->type() == QEvent::MouseButtonRelease) {
    if (Objekt == PowerOn) PowerOnClick();
    else if (Objekt == PowerOff) PowerOffClick();
    else if (Objekt == LichtPanel) LichtPanelClick();
    else if (Objekt == MagnetArtPanel) MagnetArtPanelClick();
    else
      for (int i = 0; i < 16; ++i)
        if (Objekt == FunktionPanels[size_t(i)]) FunktionPanelClick(i + 1);
  } else if (Ereignis->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(Objekt)) {
    // The digit-only fields: every key but 0 to 9 is dropped.
    const auto *T = static_cast<QKeyEvent *>(Ereignis);
    const QString Text = T->text();
    if (Text.size() != 1 || Text[0] < QLatin1Char('0') || Text[0] > QLatin1Char('9')) return true;
  }
  return TFenster::eventFilter(Objekt, Ereignis);
}

void TProtokolIB1Form::PowerOnClick() {
  if (Station.IBVerbunden) NachrichtAnAlle(WM_POWERON, 0, 0);
}

void TProtokolIB1Form::PowerOffClick() {
  if (Station.IBVerbunden) NachrichtAnAlle(WM_POWEROFF, 0, 0);
}

// ---- the frame

void TProtokolIB1Form::SpeedBHilfeClick() { HtmlHilfeKontext(5010); }

void TProtokolIB1Form::SchliessenBtnClick() {
  IB1_RM_Timer.SetEnabled(false);
  if (IBEinstellungGeaendert) SpeichernButtonClick();
  SpeichernButton->setEnabled(false);
  close();
}

void TProtokolIB1Form::showEvent(QShowEvent *E) {
  TFenster::showEvent(E);
  // FormShow: the lists follow the port's settings (not the user's pick: no red, no flag).
  for (int i = 0; i < ListBoxPort->count(); ++i)
    ListBoxPort->item(i)->setSelected(ListBoxPort->item(i)->text() == PortName);
  LabelPort->setText(PortName);
  for (int i = 0; i < ListBoxBaudrate->count(); ++i)
    ListBoxBaudrate->item(i)->setSelected(ListBoxBaudrate->item(i)->text() == BaudRate);
  LabelBaudrate->setText(BaudRate);
  for (QListWidget *L : {ListBoxPort, ListBoxBaudrate})
    if (!L->selectedItems().isEmpty()) L->scrollToItem(L->selectedItems().first());
  IB1_RM_Timer.SetEnabled(true);
  HelpKontext = 5001;
}

void TProtokolIB1Form::hideEvent(QHideEvent *E) {
  IB1_RM_Timer.SetEnabled(false);
  TFenster::hideEvent(E);
}

// ---- the settings page

void TProtokolIB1Form::Verbindung_Einlesen() {
  QString Port, Baud, Fehler;
  if (!::Verbindung_Einlesen(Station.VerbindungDatei(), Port, Baud, &Fehler)) {
    LogBuchEintrag(QStringLiteral("Verbindung.ib1 : ") + Fehler, 1);
    return;
  }
  PortName = Port;
  if (ListBoxPort->count() > 0) {
    for (int i = 0; i < ListBoxPort->count(); ++i)
      ListBoxPort->item(i)->setSelected(ListBoxPort->item(i)->text() == Port);
    LabelPort->setText(Port);
  }
  BaudRate = Baud;
  for (int i = 0; i < ListBoxBaudrate->count(); ++i)
    ListBoxBaudrate->item(i)->setSelected(ListBoxBaudrate->item(i)->text() == Baud);
  LabelBaudrate->setText(Baud);
  for (QListWidget *L : {ListBoxPort, ListBoxBaudrate}) {
    QPalette P = L->palette();
    P.setColor(QPalette::Base, palette().color(QPalette::Button));
    L->setPalette(P);
  }
}

void TProtokolIB1Form::Verbindung_Speichern() {
  QString Fehler;
  if (!::Verbindung_Speichern(Station.VerbindungDatei(), PortName, BaudRate, &Fehler))
    LogBuchEintrag(QStringLiteral("Verbindung.ib1 : ") + Fehler, 1);
}

namespace {
void SchriftFaerben(QListWidget *L, const QColor &Farbe) {
  QPalette P = L->palette();
  P.setColor(QPalette::Text, Farbe);
  L->setPalette(P);
}
} // namespace

void TProtokolIB1Form::ListBoxPortClick() {
  SchriftFaerben(ListBoxPort, Qt::red);
  SpeichernButton->setEnabled(true);
  IBEinstellungGeaendert = true;
}

void TProtokolIB1Form::ListBoxBaudrateClick() {
  SchriftFaerben(ListBoxBaudrate, Qt::red);
  SpeichernButton->setEnabled(true);
  IBEinstellungGeaendert = true;
}

void TProtokolIB1Form::SpeichernButtonClick() {
  if (QListWidgetItem *I = ListBoxPort->currentItem(); I && I->isSelected()) PortName = I->text();
  if (QListWidgetItem *I = ListBoxBaudrate->currentItem(); I && I->isSelected()) BaudRate = I->text();
  LabelPort->setText(PortName);
  LabelBaudrate->setText(BaudRate);
  SchriftFaerben(ListBoxPort, palette().color(QPalette::WindowText));
  SchriftFaerben(ListBoxBaudrate, palette().color(QPalette::WindowText));
  SpeichernButton->setEnabled(false);
  Verbindung_Speichern();
  IBEinstellungGeaendert = false;
}

void TProtokolIB1Form::ZuruckSetzenButtonClick() { Verbindung_Einlesen(); }

void TProtokolIB1Form::InterfaceMemoLoesschenButtonClick() { ProtokolIBMemo->clear(); }

void TProtokolIB1Form::VerbindenButtonClick() {
  NachrichtAnAlle(VerbindenButton->text() == Verbinden ? WM_VERBINDEN : WM_TRENNEN, 0, 0);
}

void TProtokolIB1Form::VerbindenButtonBeschriften(bool Verbunden) { VerbindenButton->setText(Verbunden ? Trennen : Verbinden); }

// ---- the feedback lamps

void TProtokolIB1Form::IB1_RM_TimerTimer() {
  const int Anzahl = std::min(::AnzahlGleiskontakte, int(RMLampen.size()));
  for (int k = 1; k <= Anzahl; ++k) Faerben(RMLampen[size_t(k - 1)], GleisKontaktListe.Belegt(k) ? Qt::red : Qt::gray);
}

// ---- the test pages

bool TProtokolIB1Form::Zahl(const QLineEdit *Edit, qint32 &Wert) {
  try {
    Wert = StrToInt(Edit->text());
    return true;
  } catch (const EConvertError &E) {
    MessageDlg(E.Meldung(), mtError, mbOK, this);
    return false;
  }
}

QList<TZug *> TProtokolIB1Form::TestZuege(bool &Ok) {
  QList<TZug *> L;
  qint32 Adresse = 0;
  Ok = Zahl(AdresseEdit, Adresse);
  if (!Ok) return L;
  for (TZug *Z : std::as_const(ZugListe))
    if (Z && Z->Adresse == Adresse) L << Z;
  return L;
}

namespace {
// Broadcasts the page's command for the train (its kind and value with it, for the kernel that
// holds it): Aendern changes the panel's fields first.
void TestBefehlSenden(TZug *Z, std::vector<TLokBefehl> Befehl, qint32 LParam, const std::function<void(TZug &)> &Aendern) {
  const TLokBefehlGeben Gegeben(std::move(Befehl), Z->PanelZustand());
  Aendern(*Z);
  NachrichtAnAlle(WM_LOKSPEED, Z->ZugIndex, LParam);
}
} // namespace

void TProtokolIB1Form::SpeedSenden(const QList<TZug *> &Zuege) {
  qint32 Speed = 0;
  if (Zuege.isEmpty() || !Zahl(SpeedEdit, Speed)) return;
  const qint32 S = Speed & 0xFF;
  for (TZug *Z : Zuege) TestBefehlSenden(Z, {TLokBefehl::Fahren(S)}, S, [S](TZug &T) { T.Speed = quint8(S); });
}

void TProtokolIB1Form::SpeedButtonClick() {
  bool Ok = false;
  const QList<TZug *> Zuege = TestZuege(Ok);
  if (Ok) SpeedSenden(Zuege);
}

void TProtokolIB1Form::StopSpeedButtonClick() {
  SpeedEdit->setText(QStringLiteral("0"));
  SpeedButtonClick();
}

void TProtokolIB1Form::RichtungSpeedButtonClick(int Tag) {
  bool Ok = false;
  const QList<TZug *> Zuege = TestZuege(Ok);
  if (!Ok) return;
  IBTestRichtung = Tag == 1 ? false : Tag == 2 ? true : !IBTestRichtung;
  RichtungLabel->setText(IBTestRichtung ? QStringLiteral("-->") : QStringLiteral("<--"));
  SpeedEdit->setText(QStringLiteral("0"));
  // each button sets the page's direction (and speed 0), whatever the train drove before
  const qint32 R = IBTestRichtung ? 1 : 0;
  for (TZug *Z : Zuege)
    TestBefehlSenden(Z, {TLokBefehl::RichtungSetzen(R)}, 0, [R](TZug &T) {
      T.Richtung = R;
      T.Speed = 0;
    });
}

void TProtokolIB1Form::LichtPanelClick() {
  bool Ok = false;
  const QList<TZug *> Zuege = TestZuege(Ok);
  if (!Ok) return;
  const bool An = Farbe(LichtPanel) == palette().color(QPalette::Button);
  Faerben(LichtPanel, An ? QColor(Qt::yellow) : QColor());
  qint32 Speed = 0;
  if (Zuege.isEmpty() || !Zahl(SpeedEdit, Speed)) return;
  // the light as the page shows it, with the page's speed
  const qint32 S = Speed & 0xFF;
  for (TZug *Z : Zuege) {
    TestBefehlSenden(Z, {TLokBefehl::Funktion(0, An), TLokBefehl::Fahren(S)}, S, [An, S](TZug &T) {
      T.Funktion[0] = An;
      T.Speed = quint8(S);
    });
  }
}

void TProtokolIB1Form::FunktionPanelClick(int Nummer) {
  bool Ok = false;
  const QList<TZug *> Zuege = TestZuege(Ok);
  if (!Ok) return;
  QLabel *P = FunktionPanels[size_t(Nummer - 1)];
  Faerben(P, Farbe(P) == palette().color(QPalette::Button) ? QColor(Qt::red) : QColor());
  for (TZug *Z : Zuege)
    TestBefehlSenden(Z, {TLokBefehl::FunktionWechseln(Nummer)}, Nummer,
                     [Nummer](TZug &T) { T.Funktion[size_t(Nummer)] = !T.Funktion[size_t(Nummer)]; });
}

void TProtokolIB1Form::MagnetArtPanelClick() {
  qint32 Nummer = 0;
  if (!Zahl(MagnetArtAdresseEdit, Nummer)) return;
  const bool Rot = Farbe(MagnetArtPanel) != QColor(Qt::red);
  Faerben(MagnetArtPanel, Rot ? QColor(Qt::red) : QColor(Qt::green));
  NachrichtAnAlle(WM_MAG, Nummer, Rot ? 1 : 0);
}

void TProtokolIB1Form::KontaktNrBtnClick() {
  qint32 k = 0;
  if (!Zahl(KontaktNrEdit, k) || k < 1 || k > 96) return;
  GleisKontaktListe.SetBelegt(k, KontaktNrBesetztCheckbox->isChecked());
  ProtokolIBMemo->appendPlainText(QStringLiteral("Kontakt Besetzt %1").arg(k));
}

void TProtokolIB1Form::MagnetArtBesetztCheckboxClick() {
  MagnetArtBesetztCheckbox->setText(MagnetArtBesetztCheckbox->isChecked() ? QStringLiteral("Grun") : QStringLiteral("Rot"));
}

void TProtokolIB1Form::MagnetArtBtnClick() {
  qint32 Nummer = 0;
  if (Zahl(MagnetArtEdit, Nummer)) Station.XTrnt(Nummer, MagnetArtBesetztCheckbox->isChecked() ? 1 : 0);
}

// ---- the bus

void TProtokolIB1Form::NachrichtEmpfangen(const TNachricht &N) {
  switch (N.Msg) {
  case WM_SHOWPROTOKOL: MessageSHOWPROTOKOL(N); break;
  case WM_VERBINDEN: MessageVERBINDEN(N); break;
  case WM_TRENNEN: MessageTRENNEN(N); break;
  case WM_POWERON: MessagePOWERON(N); break;
  case WM_POWEROFF: MessagePOWEROFF(N); break;
  case WM_POWERONSTART: MessagePOWERONSTART(N); break;
  case WM_LOKSPEED: MessageLOKSPEED(N); break;
  case WM_LOKFUNK: MessageLOKFUNK(N); break;
  case WM_MAG: MessageMAG(N); break;
  case WM_RECIEVE_POWERON: MessageRecievePOWERON(N); break;
  case WM_RECIEVE_POWEROFF: MessageRecievePOWEROFF(N); break;
  default: break;
  }
}

void TProtokolIB1Form::MessageSHOWPROTOKOL(const TNachricht &) {
  if (CentraleTyp != WM_IB1_PROTOKOL) return;
  show();
  raise();
}

void TProtokolIB1Form::MessageVERBINDEN(const TNachricht &) {
  if (CentraleTyp != WM_IB1_PROTOKOL) return;
  IBEinstellungGeaendert = false;
  Station.Verbinden();
  VerbindenButtonBeschriften(Station.IBVerbunden);
}

void TProtokolIB1Form::MessageTRENNEN(const TNachricht &) {
  if (CentraleTyp == WM_IB1_PROTOKOL && Station.IBVerbunden) Station.Trennen();
}

void TProtokolIB1Form::MessagePOWERON(const TNachricht &) {
  if (CentraleTyp == WM_IB1_PROTOKOL && Station.IBVerbunden) Station.PowerEin();
}

void TProtokolIB1Form::MessagePOWEROFF(const TNachricht &) {
  if (CentraleTyp == WM_IB1_PROTOKOL && Station.IBVerbunden) Station.PowerAus();
}

void TProtokolIB1Form::MessagePOWERONSTART(const TNachricht &N) {
  if (N.WParam == 0) Station.IBPowerOnByStart = N.LParam == 1;
}

bool TProtokolIB1Form::ZugZustand(int ZugIndex, TIBZug &Z) const {
  if (ZugIndex < 0 || ZugIndex >= ZugListe.size() || !ZugListe[ZugIndex]) return false;
  const TZug &Zug = *ZugListe[ZugIndex];
  if (Zug.Adresse == 0) return false;
  Z.ZugIndex = ZugIndex;
  Z.Adresse = Zug.Adresse;
  Z.Speed = Zug.Speed;
  Z.Richtung = Zug.Richtung;
  Z.Funktion = Zug.Funktion;
  Z.Lokdatenformat = Zug.Lokdatenformat;
  Z.Folgeadresse1 = Zug.Folgeadresse1;
  Z.Folgeadresse2 = Zug.Folgeadresse2;
  Z.Folgeadresse3 = Zug.Folgeadresse3;
  Z.Funktionen9_16 = Zug.Funktionen9_16;
  return true;
}

void TProtokolIB1Form::MessageLOKSPEED(const TNachricht &N) {
  TIBZug Z;
  if (CentraleTyp == WM_IB1_PROTOKOL && ZugZustand(N.WParam, Z)) Station.LokSpeed(Z);
}

void TProtokolIB1Form::MessageLOKFUNK(const TNachricht &N) {
  TIBZug Z;
  if (CentraleTyp == WM_IB1_PROTOKOL && ZugZustand(N.WParam, Z)) Station.LokFunk(Z);
}

void TProtokolIB1Form::MessageMAG(const TNachricht &N) {
  if (CentraleTyp == WM_IB1_PROTOKOL) Station.XTrnt(N.WParam, N.LParam);
}

void TProtokolIB1Form::MessageRecievePOWERON(const TNachricht &) { Station.ZeigePower(1); }

void TProtokolIB1Form::MessageRecievePOWEROFF(const TNachricht &) { Station.ZeigePower(0); }

// ---- what the kernel shows

void TProtokolIB1Form::Protokoll(const QString &Zeile) { ProtokolIBMemo->appendPlainText(Zeile); }

void TProtokolIB1Form::StatusPanel(int Panel, const QString &Text) {
  if (Panel >= 0 && Panel < 4) IB1StatusBar[size_t(Panel)]->setText(Text);
}

void TProtokolIB1Form::PowerAnzeigen(bool An) {
  Faerben(PowerOff, An ? QColor() : QColor(Qt::red));
  Faerben(PowerOn, An ? QColor(Qt::green) : QColor());
}

void TProtokolIB1Form::PowerUnbekannt() {
  Faerben(PowerOff, QColor());
  Faerben(PowerOn, QColor());
}

void TProtokolIB1Form::VerbundenAnzeigen(bool Verbunden) { VerbindenButtonBeschriften(Verbunden); }

void TProtokolIB1Form::HeissAnzeigen(bool Heiss) { Faerben(GroupBoxPower, Heiss ? QColor(Qt::red) : QColor()); }

void TProtokolIB1Form::VersionAnzeigen() {
  QLabel *Labels[6] = {SPU, KPU, PPU, LIPU, DNC, Serial};
  for (int i = 0; i < 6; ++i) Labels[i]->setText(Station.VersionTexte[size_t(i)]);
}

void TProtokolIB1Form::FensterZeigen() {
  show();
  raise();
}

void TProtokolIB1Form::Meldung(const QString &Text) { MessageDlg(Text, mtConfirmation, mbOK, this); }

// ---- the program's state

int TProtokolIB1Form::AnzahlGleiskontakte() { return ::AnzahlGleiskontakte; }

void TProtokolIB1Form::SetKontakt(int Nr, int State) { GleisKontaktListe.SetKontakt(Nr, State); }

bool TProtokolIB1Form::ZugdatenGeladen() { return ::ZugdatenGeladen; }

void TProtokolIB1Form::LokDatenGeaendert(const TLokDaten &Daten) { HaltestellenDienst().LokDatenGeaendert(Daten); }

QList<int> TProtokolIB1Form::ZuegeMitFunktionen9_16(int Adresse) {
  QList<int> L;
  for (int i = 0; i < ZugListe.size(); ++i)
    if (ZugListe[i] && ZugListe[i]->Adresse == Adresse && ZugListe[i]->Funktionen9_16) L << i;
  return L;
}

void TProtokolIB1Form::Funktionen9_16Setzen(int ZugIndex, quint8 Bits) {
  if (ZugIndex < 0 || ZugIndex >= ZugListe.size() || !ZugListe[ZugIndex]) return;
  for (int i = 0; i < 8; ++i) ZugListe[ZugIndex]->Funktion[size_t(9 + i)] = (Bits >> i) & 1;
}
