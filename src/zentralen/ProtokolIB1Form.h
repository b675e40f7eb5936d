#pragma once
// The Intellibox / Twin-Center interface window: the station kernel's view and bus adapter. It
// holds the serial port and the kernel (TIBStation: log-on, poll, send queue, every P50X
// exchange), shows what the kernel reports (the interface log, the status bar, the power labels,
// the version panel), broadcasts what it asks, and hands the bus requests of interface 0 to it.
//
// Threading: main thread only.

#include "core/Nachrichten.h"
#include "zentralen/ib/IbStation.h"

#include <array>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTabWidget;

class TProtokolIB1Form : public TFenster, public TIBStationsZiel {
  Q_OBJECT
public:
  TProtokolIB1Form();
  ~TProtokolIB1Form() override;
  void NachrichtEmpfangen(const TNachricht &N) override;

  // The port first, then the kernel that uses it (destroyed in the reverse order).
  TIBSerialPort InterfacePort;
  TIBStation Station{InterfacePort, *this};

  // ---- controls the link writes
  QTabWidget *PageControl1 = nullptr;
  QPlainTextEdit *ProtokolIBMemo = nullptr;
  std::array<QLabel *, 4> IB1StatusBar{};
  QGroupBox *GroupBoxPower = nullptr;
  QLabel *PowerOn = nullptr;  // "Go"
  QLabel *PowerOff = nullptr; // "Stop"
  QLabel *SPU = nullptr, *KPU = nullptr, *PPU = nullptr, *LIPU = nullptr, *DNC = nullptr, *Serial = nullptr;

  // ---- TIBStationsZiel
  void Protokoll(const QString &Zeile) override;
  void StatusPanel(int Panel, const QString &Text) override;
  void PowerAnzeigen(bool An) override;
  void HeissAnzeigen(bool Heiss) override;
  void VersionAnzeigen() override;
  void FensterZeigen() override;
  void Meldung(const QString &Text) override;
  void StationVerbunden() override;
  void VerbindenFertig() override;
  void VerbindenFehlgeschlagen() override;
  void PowerGemeldet(bool An) override;
  void PowerAusSenden() override;
  void StationGetrennt() override;
  void MagnetGemeldet(int Nummer, int Position) override;
  int AnzahlGleiskontakte() override;
  void SetKontakt(int Nr, int State) override;
  bool ZugdatenGeladen() override;
  void LokDatenGeaendert(const TLokDaten &Daten) override;
  QList<int> ZuegeMitFunktionen9_16(int Adresse) override;
  void Funktionen9_16Setzen(int ZugIndex, quint8 Bits) override;

  // The Go / Stop labels' clicks: WM_POWERON / WM_POWEROFF while connected.
  void PowerOnClick();
  void PowerOffClick();

protected:
  bool eventFilter(QObject *Objekt, QEvent *Ereignis) override;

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
};

extern TProtokolIB1Form *ProtokolIB1Form;
