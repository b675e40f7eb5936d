#pragma once
// The Intellibox / Twin-Center interface window: the station kernel's view and bus adapter. It
// holds the serial port and the kernel (TIBStation: log-on, poll, send queue, every P50X
// exchange, and the broadcasts of its reports), shows what the kernel reports (the interface log,
// the status bar, the power labels, the version panel), and hands the bus requests of interface 0
// to it.
//
// Threading: main thread only.

#include "core/Nachrichten.h"
#include "zentralen/ib/IbStation.h"

class TZug;

#include <QLabel>
#include <array>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

// A feedback lamp: a panel of 20 by 20 pixels with one number field (0 when made).
class TRMPanel : public QLabel {
  Q_OBJECT
public:
  explicit TRMPanel(QWidget *Eltern = nullptr);
  qint32 Wert = 0;
};

class TProtokolIB1Form : public TFenster, public TIBStationsZiel {
  Q_OBJECT
public:
  TProtokolIB1Form();
  ~TProtokolIB1Form() override;
  void NachrichtEmpfangen(const TNachricht &N) override;

  // The port first, then the kernel that uses it (destroyed in the reverse order).
  TIBSerielleLeitung InterfacePort;
  TIBStation Station{InterfacePort, *this};

  // ---- controls the link writes
  QTabWidget *PageControl1 = nullptr;
  QPlainTextEdit *ProtokolIBMemo = nullptr;
  std::array<QLabel *, 4> IB1StatusBar{};
  QWidget *IB1StatusLeiste = nullptr; // the line that holds the four panels
  QGroupBox *GroupBoxPower = nullptr;
  QLabel *PowerOn = nullptr;  // "Go"
  QLabel *PowerOff = nullptr; // "Stop"
  QLabel *SPU = nullptr, *KPU = nullptr, *PPU = nullptr, *LIPU = nullptr, *DNC = nullptr, *Serial = nullptr;

  // ---- TIBStationsZiel
  void Protokoll(const QString &Zeile) override;
  void StatusPanel(int Panel, const QString &Text) override;
  void PowerAnzeigen(bool An) override;
  void PowerUnbekannt() override;
  void HeissAnzeigen(bool Heiss) override;
  void VersionAnzeigen() override;
  void VerbundenAnzeigen(bool Verbunden) override;
  void FensterZeigen() override;
  void Meldung(const QString &Text) override;
  int AnzahlGleiskontakte() override;
  void SetKontakt(int Nr, int State) override;
  bool ZugdatenGeladen() override;
  void LokDatenGeaendert(const TLokDaten &Daten) override;
  QList<int> ZuegeMitFunktionen9_16(int Adresse) override;
  void Funktionen9_16Setzen(int ZugIndex, quint8 Bits) override;

  // The Go / Stop labels' clicks: WM_POWERON / WM_POWEROFF while connected.
  void PowerOnClick();
  void PowerOffClick();

  // ---- the menu panel
  QToolButton *SpeedBHilfe = nullptr;
  QToolButton *SchliessenBtn = nullptr;
  void SpeedBHilfeClick();
  void SchliessenBtnClick();

  // ---- the settings page. PortName and BaudRate are the port's settings as this window shows
  // and saves them (the connect reads the file itself).
  QString PortName = QStringLiteral("COM1");
  QString BaudRate = QStringLiteral("19200");
  QPushButton *VerbindenButton = nullptr;
  QListWidget *ListBoxPort = nullptr;
  QListWidget *ListBoxBaudrate = nullptr;
  QPushButton *SpeichernButton = nullptr;
  QPushButton *ZuruckSetzenButton = nullptr;
  QPushButton *InterfaceMemoLoesschenButton = nullptr;
  QLabel *LabelPort = nullptr, *LabelBaudrate = nullptr, *LabelDatabits = nullptr, *LabelStopbits = nullptr,
         *LabelParity = nullptr, *LabelFlowControl = nullptr;
  QLabel *KeinComPortLabel = nullptr;
  bool IBEinstellungGeaendert = false;
  void Verbindung_Einlesen();
  void Verbindung_Speichern();
  void ListBoxPortClick();
  void ListBoxBaudrateClick();
  void SpeichernButtonClick();
  void ZuruckSetzenButtonClick();
  void InterfaceMemoLoesschenButtonClick();
  void VerbindenButtonClick();

  // ---- the feedback lamps, "IB_RM1" .. "IB_RM96"
  std::array<TRMPanel *, 96> RMLampen{};
  std::array<QLabel *, 6> ModulLabels{};
  TTimer IB1_RM_Timer{500};
  void IB1_RM_TimerTimer();

  // ---- the test page "Loks"
  bool IBTestRichtung = false;
  QLineEdit *AdresseEdit = nullptr, *SpeedEdit = nullptr;
  QPushButton *StopSpeedButton = nullptr, *SpeedButton = nullptr;
  QPushButton *LinksSpeedButton = nullptr, *UmkehrSpeedButton = nullptr, *RechtsSpeedButton = nullptr;
  QLabel *RichtungLabel = nullptr;
  QLabel *LichtPanel = nullptr;
  std::array<QLabel *, 16> FunktionPanels{}; // Panel1 .. Panel16
  void SpeedButtonClick();
  void StopSpeedButtonClick();
  void RichtungSpeedButtonClick(int Tag); // 1 left, 2 right, 3 reverse
  void LichtPanelClick();
  void FunktionPanelClick(int Nummer);

  // ---- the test page "Magneartikel"
  QLineEdit *MagnetArtAdresseEdit = nullptr;
  QLabel *MagnetArtPanel = nullptr;
  void MagnetArtPanelClick();

  // ---- the test page "Test Message"
  QLineEdit *KontaktNrEdit = nullptr, *MagnetArtEdit = nullptr;
  QCheckBox *KontaktNrBesetztCheckbox = nullptr, *MagnetArtBesetztCheckbox = nullptr;
  QPushButton *KontaktNrBtn = nullptr, *MagnetArtBtn = nullptr;
  void KontaktNrBtnClick();
  void MagnetArtBesetztCheckboxClick();
  void MagnetArtBtnClick();

protected:
  bool eventFilter(QObject *Objekt, QEvent *Ereignis) override;
  void showEvent(QShowEvent *E) override;
  void hideEvent(QHideEvent *E) override;

private:
  void MessageSHOWPROTOKOL(const TNachricht &N);
  void MessageVERBINDEN(const TNachricht &N);
  void MessageTRENNEN(const TNachricht &N);
  void MessagePOWERON(const TNachricht &N);
  void MessagePOWEROFF(const TNachricht &N);
  void MessagePOWERONSTART(const TNachricht &N);
  void MessageLOKSPEED(const TNachricht &N);
  void MessageLOKFUNK(const TNachricht &N);
  void MessageMAG(const TNachricht &N);
  void MessageRecievePOWERON(const TNachricht &N);
  void MessageRecievePOWEROFF(const TNachricht &N);
  bool ZugZustand(int ZugIndex, TIBZug &Zug) const;
  void Faerben(QWidget *W, const QColor &Farbe);
  QColor Farbe(const QWidget *W) const;
  void VerbindenButtonBeschriften(bool Verbunden);
  // The number in a test field; false (after the conversion error's box) when it holds none.
  bool Zahl(const QLineEdit *Edit, qint32 &Wert);
  // The trains of ZugListe with the address in AdresseEdit.
  QList<TZug *> TestZuege(bool &Ok);
  void SpeedSenden(const QList<TZug *> &Zuege);
  // The builders, one per part of the window, in the order they run.
  QHBoxLayout *KopfleisteMachen();
  QWidget *InterfaceSeiteMachen();
  QGroupBox *EinstellungenGruppeMachen(QWidget *Seite);
  QWidget *LokSeiteMachen();
  QWidget *MagnetSeiteMachen();
  QWidget *RMSeiteMachen();
  QWidget *TestSeiteMachen();
  QWidget *StatuszeileMachen();
  QLineEdit *ZiffernEdit(const QString &Name, const QString &Text, QWidget *Eltern);
  QLabel *KlickPanel(const QString &Name, const QString &Text, QWidget *Eltern);
};

extern TProtokolIB1Form *ProtokolIB1Form;
