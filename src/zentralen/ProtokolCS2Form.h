#pragma once
// The interface window of the Märklin Central Station 2 (interface number 4): the view and bus
// adapter of the station kernel (TCs2Station). Its bus handlers call the kernel; the kernel reports
// through TCs2StationsZiel what the window shows and broadcasts. Pages: "Interface" (the link's
// messages, the course of events, the station's name and versions, connect) and
// "Rückmelde-kontakte" (a radio button per feedback contact, built by the log-on exchange).

#include "core/Nachrichten.h"
#include "zentralen/cs2/Cs2Station.h"

#include <QList>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;

class TProtokolCS2Form : public TFenster, public TCs2StationsZiel {
  Q_OBJECT
public:
  TProtokolCS2Form();
  ~TProtokolCS2Form() override;

  // The kernel: the first member, so that it outlives nothing of the view it reports to.
  TCs2Station Station;

  void NachrichtEmpfangen(const TNachricht &N) override;
  void ZeigePower(int Zustand);
  void VerbindenButtonClick();
  void PowerOnClick();
  void PowerOffClick();

  // ---- controls the link writes
  QTabWidget *PageControl1 = nullptr;
  QWidget *TabSheetInterface = nullptr;
  QWidget *TabSheetRMKontakte = nullptr;
  QLabel *CentraleLabel = nullptr;
  QLabel *ProtocolLabel = nullptr;
  QLabel *ApplicationLabel = nullptr;
  QLabel *HardwareVersionLabel = nullptr;
  QPlainTextEdit *CS2MeldungenMemo = nullptr;
  QPlainTextEdit *InfoMemo = nullptr;
  QPushButton *VerbindenButton = nullptr;
  QLabel *PowerOn = nullptr;
  QLabel *PowerOff = nullptr;
  QStatusBar *CS2StatusBar = nullptr;
  QLabel *StatusPanel[4] = {};
  QList<QRadioButton *> S88RadioButtons; // "S88RadioButton" + n, tag n

  // ---- TCs2StationsZiel
  void Meldung(const QString &Text) override;
  void MeldungenLeeren() override;
  void Info(const QString &Text) override;
  void InfoLeeren() override;
  void CentraleUnbekannt() override;
  void KontaktSeiteBauen(int Module) override;
  void StationVerbunden(const QString &Adresse) override;
  void StationGetrennt() override;
  void VerbindenFehlgeschlagen() override;
  void SocketFehlerGemeldet() override;
  void PowerAusVorTrennen() override;
  void LokDatenEnde1() override;
  void LokDatenEnde2() override;
  void S88AbfrageRundruf() override;
  void PowerGemeldet(bool An) override;
  void LokSpeedGemeldet(int Adresse, int Speed) override;
  void LokDirGemeldet(int Adresse, int Richtung) override;
  void LokFunkGemeldet(int Adresse, qint32 LParam) override;
  void MagnetGemeldet(int Nummer, int Stellung) override;
  void S88Gemeldet(int Kontakt, int Zustand) override;

protected:
  void showEvent(QShowEvent *E) override;

private:
  void Aufbauen();
  void VerbindungEinlesen();
  void S88Zeigen(int Kontakt, int Zustand);
};

extern TProtokolCS2Form *ProtokolCS2Form;
