#include "zentralen/ProtokolIB1Form.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/LogBuch.h"
#include "fahrzeuge/Zug.h"
#include "fahrzeuge/ZugDatei.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/HaltestellenDienst.h"
#include "plattform/Dialoge.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

TProtokolIB1Form *ProtokolIB1Form = nullptr;

TProtokolIB1Form::TProtokolIB1Form() : TFenster("ProtokolIB1Form", QString::fromUtf8("Interface mit Centrale - IntellyBox / Twin-Center")) {
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  resize(720, 520);
  auto *Haupt = new QVBoxLayout(this);

  auto *MenuPanel = new QHBoxLayout;
  GroupBoxPower = new QGroupBox(QStringLiteral("Power"), this);
  GroupBoxPower->setObjectName(QStringLiteral("GroupBoxPower"));
  GroupBoxPower->setAutoFillBackground(true);
  auto *PowerZeile = new QHBoxLayout(GroupBoxPower);
  PowerOn = new QLabel(QStringLiteral("Go"), GroupBoxPower);
  PowerOff = new QLabel(QStringLiteral("Stop"), GroupBoxPower);
  for (QLabel *L : {PowerOn, PowerOff}) {
    L->setObjectName(L == PowerOn ? QStringLiteral("PowerOn") : QStringLiteral("PowerOff"));
    L->setAlignment(Qt::AlignCenter);
    L->setMinimumSize(60, 28);
    L->setFrameShape(QFrame::Panel);
    L->setFrameShadow(QFrame::Raised);
    L->setAutoFillBackground(true);
    L->installEventFilter(this);
    PowerZeile->addWidget(L);
  }
  Faerben(PowerOff, Qt::red);
  MenuPanel->addWidget(GroupBoxPower);
  MenuPanel->addStretch(1);
  Haupt->addLayout(MenuPanel);

  PageControl1 = new QTabWidget(this);
  auto *TabSheetInterface = new QWidget(PageControl1);
  auto *Interface = new QHBoxLayout(TabSheetInterface);
  ProtokolIBMemo = new QPlainTextEdit(TabSheetInterface);
  ProtokolIBMemo->setObjectName(QStringLiteral("ProtokolIBMemo"));
  ProtokolIBMemo->setReadOnly(true);
  Interface->addWidget(ProtokolIBMemo, 1);
  auto *IBInfoPanel = new QGroupBox(TabSheetInterface);
  IBInfoPanel->setObjectName(QStringLiteral("IBInfoPanel"));
  auto *Versionen = new QVBoxLayout(IBInfoPanel);
  QLabel **Labels[6] = {&SPU, &KPU, &PPU, &LIPU, &DNC, &Serial};
  for (int i = 0; i < 6; ++i) {
    *Labels[i] = new QLabel(Station.VersionTexte[size_t(i)], IBInfoPanel);
    (*Labels[i])->setObjectName(Station.VersionTexte[size_t(i)]);
    (*Labels[i])->setMinimumWidth(120);
    Versionen->addWidget(*Labels[i]);
  }
  Versionen->addStretch(1);
  Interface->addWidget(IBInfoPanel);
  PageControl1->addTab(TabSheetInterface, QStringLiteral("Interface"));
  Haupt->addWidget(PageControl1, 1);

  auto *Status = new QHBoxLayout;
  const QString Anfang[4] = {QStringLiteral("Kalvatron System"), QStringLiteral("Connecting..."),
                             QStringLiteral("IB Serial - ??????????"), QStringLiteral("Power - Off")};
  for (int i = 0; i < 4; ++i) {
    IB1StatusBar[size_t(i)] = new QLabel(Anfang[i], this);
    IB1StatusBar[size_t(i)]->setFrameShape(QFrame::StyledPanel);
    IB1StatusBar[size_t(i)]->setFrameShadow(QFrame::Sunken);
    Status->addWidget(IB1StatusBar[size_t(i)], i == 3 ? 0 : 1);
  }
  Haupt->addLayout(Status);

  // The connection settings file: made with its defaults when it is missing.
  QString Port, Baud, Fehler;
  if (!Verbindung_Einlesen(Station.VerbindungDatei(), Port, Baud, &Fehler))
    LogBuchEintrag(QStringLiteral("Verbindung.ib1 : ") + Fehler, 1);
}

TProtokolIB1Form::~TProtokolIB1Form() = default;

void TProtokolIB1Form::Faerben(QWidget *W, const QColor &Farbe) {
  QPalette P = W->palette();
  P.setColor(QPalette::Window, Farbe.isValid() ? Farbe : palette().color(QPalette::Button));
  W->setPalette(P);
}

bool TProtokolIB1Form::eventFilter(QObject *Objekt, QEvent *Ereignis) {
  if (Ereignis->type() == QEvent::MouseButtonRelease) {
    if (Objekt == PowerOn) PowerOnClick();
    else if (Objekt == PowerOff) PowerOffClick();
  }
  return TFenster::eventFilter(Objekt, Ereignis);
}

void TProtokolIB1Form::PowerOnClick() {
  if (Station.IBVerbunden) NachrichtAnAlle(WM_POWERON, 0, 0);
}

void TProtokolIB1Form::PowerOffClick() {
  if (Station.IBVerbunden) NachrichtAnAlle(WM_POWEROFF, 0, 0);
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
  if (CentraleTyp == WM_IB1_PROTOKOL) Station.Verbinden();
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

// ---- what the kernel broadcasts

void TProtokolIB1Form::StationVerbunden() { NachrichtAnAlle(WM_VERBUNDEN, 0, 0); }
void TProtokolIB1Form::VerbindenFertig() { NachrichtAnAlle(WM_VERBINDENFERTIG, 0, 0); }
void TProtokolIB1Form::VerbindenFehlgeschlagen() { NachrichtAnAlle(WM_VERBINDENERROR, 0, 0); }
void TProtokolIB1Form::PowerGemeldet(bool An) { NachrichtAnAlle(An ? WM_RECIEVE_POWERON : WM_RECIEVE_POWEROFF, 0, 0); }
void TProtokolIB1Form::PowerAusSenden() { NachrichtAnAlle(WM_POWEROFF, 0, 0); }
void TProtokolIB1Form::StationGetrennt() { NachrichtAnAlle(WM_GETRENNT, 0, 0); }
void TProtokolIB1Form::MagnetGemeldet(int Nummer, int Position) { NachrichtAnAlle(WM_MAG_CHANGE, Nummer, Position); }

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
