#pragma once
// The interface window of the ECoS text-protocol family: one implementation for the Central
// Station 1 (TProtokolCS1Form, interface number 1), the ECoS 1 (TProtokolEC1Form, 2) and the
// ECoS 2 (TProtokolEC2Form, 3); what differs stands in TEcosVariante.
//
// The window keeps the connection settings file, connects when asked on the bus (attempts at 3 s
// and 6 s, failure at 9 s), logs on with a fixed sequence of steps on a 1 s timer, switches the
// track power, answers the bus requests of its station type, and disconnects in a fixed order.
// The link (TEcosVerbindung) and the parser (TEcosParser) are plain classes; the window is their
// TEcosParserZiel. Member names follow the ECoS 2 window ("EC2Verbunden"); the twins' widgets
// carry their own prefix in their object names ("CS1MeldungenMemo").
//
// Connection state is the program's own: it is set by the socket's connect event and the log-on
// start, cleared by the disconnect and the socket's disconnect event. At every connect and on a
// lost connection the capture state, the line tail and the import-done flags start afresh, and a
// lost connection stops the reader worker and the log-on timer.
//
// Threading: main thread only.

#include "core/Nachrichten.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ecos/EcosClientThread.h"
#include "zentralen/ecos/EcosListen.h"
#include "zentralen/ecos/EcosParser.h"
#include "zentralen/ecos/EcosVariante.h"

#include <QAbstractSocket>
#include <QList>
#include <QPlainTextEdit>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QShortcut;
class QStatusBar;
class QTabWidget;
class QToolButton;
class TEcosVerbindung;

// A list view of the window that keeps only its last lines.
class TEcosMemo : public QPlainTextEdit {
  Q_OBJECT
public:
  static constexpr int MaxZeilen = 5000;
  explicit TEcosMemo(const QString &Name, QWidget *Eltern = nullptr);
  void Add(const QString &Zeile) { appendPlainText(Zeile); }
  QStringList Lines() const;
  void RemoveFirst();
};

// A label that acts on a click ("Go", "Stop").
class TEcosKlickLabel;

class TEcosFenster : public TFenster, public TEcosParserZiel {
  Q_OBJECT
public:
  TEcosFenster(const TEcosVariante &Variante, const QString &Name);
  ~TEcosFenster() override;

  const TEcosVariante &Variante() const { return FV; }
  int Nummer() const { return FV.Nummer; }
  void NachrichtEmpfangen(const TNachricht &N) override;

  // ---- variables of the window
  QString EC2Ip;
  int EC2Port = 15471;
  bool LoksImmerEinlesen = false;
  bool MagnetArtImmerEinlesen = false;
  bool EC2Verbunden = false;
  bool EC2PowerOnByStart = false;
  int AnmeldeVersuche = 0;
  int RegistrierSchritt = 0;
  QString EC2ProjektName;
  int PowerZustand = -1; // last ZeigePower state, -1 none

  // Import-done flags, read by the log-on, set by the imports; cleared at every log-on start.
  bool LokAdressenEingelesen = false;
  bool LokProtokolleEingelesen = false;
  bool MagAdressenEingelesen = false;
  bool MagNamenEingelesen = false;
  bool S88ModuleEingelesen = false;

  // ---- station lists (filled by the imports and the list files)
  QList<TZentraleLokEintrag> LokListe;
  QList<TEcosMagRecord> MagnetArtListe;
  TEcosMagRecord MagnetArtTabelle[251];
  TEcosS88Record S88ModulTabelle[32];
  int S88ModulAnzahl = 0;
  QString LetzteLokID = QStringLiteral("0000");
  QString FunktionLokID = QStringLiteral("0000"); // LetzteFunktionLokID (ECoS 1, CS1)
  QString FunktionNr;                             // LetzteFunktionNr

  // ---- link, parser, worker, timers
  TEcosParser Parser;
  TEC2ClientThread ClientThread;
  TTimer EC2AnmeldenTimer;
  TTimer EC2RegistrierenTimer;
  TTimer EC2_RM_Timer;
  TEcosVerbindung *Verbindung() const { return FVerbindung; }

  // ---- controls
  QMenuBar *MainMenu;
  QAction *SchliessenItem;
  QMenu *EinlesenMenu;
  QAction *AlleLokEinlesenItem, *EineLokEinlesenItem, *LokFunktionen1_4Item, *LokFunktionen5_10Item,
      *LokFunktionen11_16Item, *LokFunktionen17_28Item;
  QStatusBar *EC2StatusBar;
  QLabel *StatusPanel[3];
  QToolButton *SpeedBClose;
  QLabel *Bild;
  QToolButton *HilfeButton;
  QGroupBox *PowerGroupBox;
  TEcosKlickLabel *GoLabel;
  TEcosKlickLabel *StopLabel;
  QTabWidget *PageControl1;
  QWidget *TabSheetInterface, *TabSheetLoks, *TabSheetMagnetArt, *TabSheetRMKontakte, *TabSheet1;
  TEcosMemo *EC2MeldungenMemo;
  TEcosMemo *InfoMemo;
  TEcosMemo *Memo1;
  TEcosMemo *Memo2;
  QPushButton *Memo1ClearButton;
  QPushButton *VerbindenButton;
  QLineEdit *IPEdit;
  QLineEdit *TCPPortEdit;
  QPushButton *ZuruecksetzenButton;
  QPushButton *SpeichernButton;
  QCheckBox *LoksImmerEinlesenCheckBox;
  QCheckBox *MagnetArtImmerEinlesenCheckBox;
  QLabel *CentraleLabel, *ProtocolLabel, *ApplicationLabel, *HardwareVersionLabel, *EC2PortInfoLabel;
  QLabel *BitteWartenpanel;
  QPushButton *LokFunktionen1_4Button, *LokFunktionen5_10Button, *LokFunktionen11_16Button;
  // Diagnostic views of the parser's lists, and the debug button.
  TEcosMemo *LokMemo, *ProtocolMemo, *FunktionenMemo, *FunktionenExistMemo, *MagnetArtAdresseMemo,
      *MagnetArtNameMemo, *S88ModuleMemo, *S88Memo;
  QPushButton *Button1;

  // ---- published operations
  void Verbindung_Einlesen();
  void Verbindung_Speichern();
  void ZeigePower(int Zustand);
  void EC2MeldungenMemoDelete(int Index) { Parser.MeldungenMemoDelete(Index); }
  void MeldungenAuswerten() { Parser.MeldungenAuswerten(); }
  void Senden(const QString &Befehl) override;

  // ---- bus handlers
  void MessageSHOWPROTOKOL(const TNachricht &N);
  void MessageVERBINDEN(const TNachricht &N);
  void MessageTRENNEN(const TNachricht &N);
  void MessagePOWERON(const TNachricht &N);
  void MessagePOWEROFF(const TNachricht &N);
  void MessagePOWERONSTART(const TNachricht &N);
  void MessagePROJEKTNAME(const TNachricht &N);
  void MessageRecieveVERBUNDEN(const TNachricht &N);
  void MessageRecieveVERBINDENERROR(const TNachricht &N);
  void MessageRecieveGETRENNT(const TNachricht &N);
  void MessageRecievePOWERON(const TNachricht &N);
  void MessageRecievePOWEROFF(const TNachricht &N);
  void MessageLOK_DATEN_1(const TNachricht &N);
  void MessageLOKVERGLEICHEN(const TNachricht &N);
  void MessageRecieveLOKECOSID_OK(const TNachricht &N);
  void MessageDEBUG(const TNachricht &N);

  // ---- user actions
  void VerbindenButtonClick();
  void SpeichernButtonClick();
  void ZuruecksetzenButtonClick();
  void LoksImmerEinlesenCheckBoxClick();
  void MagnetArtImmerEinlesenCheckBoxClick();
  void GoLabelClick();
  void StopLabelClick();
  void SpeedBCloseClick(); // also "&Schliessen"
  void HilfeButtonClick();
  void Memo1ClearButtonClick();
  void DiagnoseZeigen(bool An);
  bool DiagnoseSichtbar() const;

  // ---- timers and socket events
  void EC2AnmeldenTimerTimer();
  void EC2RegistrierenTimerTimer();
  void EC2_RM_TimerTimer();
  void ClientSocketConnect();
  void ClientSocketDisconnect();
  void ClientSocketError(QAbstractSocket::SocketError Fehler, const QString &Text);
  void ClientSocketRead(const QStringList &Zeilen);
  // The disconnect sequence.
  void Trennen();

  // ---- operations of the locomotive list, the accessories and the feedback modules that the
  // parser and the log-on call
  void Open_LokListe();
  void Save_LokListe();
  void Open_MagnetArtListe();
  void Save_MagnetArtListe();
  void AlleLoksAnmelden();
  void LoksVergleichenMitFahrzeugForm();
  void LoksEinlesenID_Adresse_Name(const TEcosEnde &Ende);
  void LoksEinlesenID_Protocol(const TEcosEnde &Ende);
  void MagEinlesenID_Adresse(const TEcosEnde &Ende);
  void MagEinlesenID_Name(const TEcosEnde &Ende);
  void S88ModuleEinlesen(const TEcosEnde &Ende);
  void S88PanelsZeichnen();

  // ---- TEcosParserZiel
  void ZeileGenommen(const QString &Zeile) override;
  void Info(const QString &Text) override;
  void StationsFehler(const QString &Text) override;
  void PowerGemeldet(bool An, int WParam) override;
  void S88Gemeldet(int Modul, quint32 Zustand) override;
  void LokZeile(TEcosLokMeldung Art, const QString &Zeile) override;
  void FunktionenBatchFertig() override;
  void CentraleInfo(const QString &Name, const QString &ProtocolVersion,
                    const QString &ApplicationVersion, const QString &HardwareVersion) override;
  void LokSpeed_Setzen(const QString &Id, int Speed) override;
  void LokDir_Setzen(const QString &Id, int Richtung) override;
  void LokFunc_Setzen(const QString &Id, int Funktion, int Wert) override;
  void SetzeLokAlsView(const QString &Id, bool An) override;
  void SetzeLokAlsControl(const QString &Id, bool An) override;
  void LokProtokol_Einfugen(const QString &Id, const QString &Protokoll) override;
  void ErfassungBeendet(TEcosErfassung Art, const TEcosEnde &Ende) override;
  QString LetzteFunktionLokID() const override { return FunktionLokID; }
  QString LetzteFunktionNr() const override { return FunktionNr; }
  void WarteschlangeAngehaengt(const QString &Zeile) override;
  void WarteschlangeVorneEntfernt() override;
  void WarteschlangeGeleert() override;
  void ListeAngehaengt(TEcosListe Liste, const QString &Zeile) override;
  void ListeGeleert(TEcosListe Liste) override;

  // A waiting log-on step reports itself once after this time.
  static constexpr qint64 AnmeldeWarnungMs = 30000;

protected:
  void showEvent(QShowEvent *E) override;
  void closeEvent(QCloseEvent *E) override;

private:
  void Aufbauen();
  QString Kennung(const char *Name) const;
  void PortInfoZeigen();
  void EditsSchwarz();
  void FehlerBox(const QString &Text);
  TEcosMemo *ListenAnsicht(TEcosListe Liste) const;
  void AnmeldungZuruecksetzen();
  void SchrittWeiter(int Schritt);
  void Warten(const QString &Worauf);
  void VerbindungsZustandZeigen(bool An);

  const TEcosVariante &FV;
  TEcosVerbindung *FVerbindung;
  QShortcut *FStrgJ = nullptr;
  int FMeldungenAngezeigt = 0; // queue lines shown in EC2MeldungenMemo
  qint64 FSchrittSeit = 0;
  bool FSchrittGewarnt = false;
  bool FS88PanelsGezeichnet = false;
};
