#pragma once
// The station kernel of the Intellibox / Twin-Center: the part of its interface window that is
// not view. It owns the serial link's use (through TIBPort), the log-on (steps 0 to 5 on
// IB1AnmeldenTimer), the 50 ms poll (TIBClientThread, a periodic job of the time base), the send
// queue of driving commands (BefehlsQueue) and every P50X exchange.
//
// Every exchange is synchronous in the main thread: the command is written, then its answer is
// read byte by byte with bounded waits (1000 ms for the first byte before the link is up, 300 ms
// after; 150 ms after each further byte) into the command's decoder. A missing, short or broken
// answer fails that exchange: the port is purged, the poll cycle ends there, nothing of that
// answer is used. Ten failed cycles in a row while connected count as a lost link.
//
// The kernel reports to its window through TIBStationsZiel (what to show, what to broadcast, the
// contacts and the tracking table); the start window's log goes through core/StartFensterDienst.
// Links Qt6::Core and Qt6::SerialPort only.
//
// Threading: main thread only; ProtokolIBLock is held around one module's contacts and one
// locomotive report (then GleisKontaktLock inside, taken by SetKontakt).

#include "core/LokDaten.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/StationsLeser.h"
#include "zentralen/ib/IbPort.h"
#include "zentralen/ib/P50x.h"

#include <array>
#include <deque>
#include <mutex>

extern std::recursive_mutex ProtokolIBLock;

// The poll worker: it only waits and hands one cycle to the main thread (a periodic job).
using TIBClientThread = TStationsLeser;

// One queued locomotive command.
struct TSendenBefehl {
  qint32 Befehl = 1; // 1 drive (XLok, then XFunc, XFunc2); 2 functions only (XFunc, XFunc2)
  qint32 Adresse = 0;
  qint32 Speed = 0;
  qint32 Richtung = 0; // 1 forward
  std::array<bool, 17> Funktion{}; // [0] light, [1]..[16] F1..F16
  int Wiederholungen = 0; // times sent again after the box's queue was full
};

// What the kernel needs of a train to queue its state.
struct TIBZug {
  int ZugIndex = 0;
  int Adresse = 0;
  int Speed = 0;
  int Richtung = 0;
  std::array<bool, 17> Funktion{};
  int Lokdatenformat = 0; // 1 Motorola: follow-up addresses carry F5..F16
  int Folgeadresse1 = 0, Folgeadresse2 = 0, Folgeadresse3 = 0;
  bool Funktionen9_16 = false;
};

class TIBStationsZiel {
public:
  virtual ~TIBStationsZiel() = default;
  // ---- what to show
  virtual void Protokoll(const QString &Zeile) = 0; // the interface log
  virtual void StatusPanel(int Panel, const QString &Text) = 0;
  virtual void PowerAnzeigen(bool An) = 0;  // the Go / Stop labels
  virtual void HeissAnzeigen(bool Heiss) = 0; // the power group's colour
  virtual void VersionAnzeigen() = 0;        // the version labels (VersionTexte) are new
  virtual void FensterZeigen() = 0;
  // A message box with OK (through the dialog service); returns when it is closed.
  virtual void Meldung(const QString &Text) = 0;
  // ---- what to broadcast on the bus (wParam 0 where none is named)
  virtual void StationVerbunden() = 0;        // WM_VERBUNDEN
  virtual void VerbindenFertig() = 0;         // WM_VERBINDENFERTIG
  virtual void VerbindenFehlgeschlagen() = 0; // WM_VERBINDENERROR
  virtual void PowerGemeldet(bool An) = 0;    // WM_RECIEVE_POWERON / WM_RECIEVE_POWEROFF
  virtual void PowerAusSenden() = 0;          // WM_POWEROFF of the disconnect
  virtual void StationGetrennt() = 0;         // WM_GETRENNT
  virtual void MagnetGemeldet(int Nummer, int Position) = 0; // WM_MAG_CHANGE
  // ---- the program's state the poll writes and reads
  virtual int AnzahlGleiskontakte() = 0;
  virtual void SetKontakt(int Nr, int State) = 0;
  virtual bool ZugdatenGeladen() = 0;
  virtual void LokDatenGeaendert(const TLokDaten &Daten) = 0;
  // The trains with this address and functions 9 to 16 (their ZugIndex), and setting their F9..F16.
  virtual QList<int> ZuegeMitFunktionen9_16(int Adresse) = 0;
  virtual void Funktionen9_16Setzen(int ZugIndex, quint8 Bits) = 0;
};

class TIBStation {
public:
  static constexpr int PollMs = 50;
  static constexpr int ErstesByteAnmeldungMs = 1000;
  static constexpr int ErstesByteVerbundenMs = 300;
  static constexpr int NaechstesByteMs = 150;
  static constexpr int MaxFehlZyklen = 10;
  static constexpr int MaxWiederholungen = 3;
  static constexpr int TrennenWarteMs = 1000;

  TIBStation(TIBPort &Port, TIBStationsZiel &Ziel);
  ~TIBStation();
  TIBStation(const TIBStation &) = delete;
  TIBStation &operator=(const TIBStation &) = delete;

  // ---- link state
  bool IBVerbunden = false;
  bool IBPowerAn = false;
  bool IBHeiss = false;
  bool IBPowerOnByStart = false;
  int IBAnmeldeSchritt = 0;
  int IBAnmeldeVersuche = 0;
  TIBPortEinstellungen Einstellungen; // of the current connect
  // The version labels SPU, KPU, PPU, LIPU, DNC, Serial (as the window shows them).
  std::array<QString, 6> VersionTexte{QStringLiteral("SPU"), QStringLiteral("KPU"), QStringLiteral("PPU"),
                                      QStringLiteral("LIPU"), QStringLiteral("DNC"), QStringLiteral("Serial")};
  std::deque<TSendenBefehl> BefehlsQueue;
  int FehlZyklen = 0; // failed poll cycles in a row

  QString VerbindungDatei() const; // Data/Verbindung.ib1 of the program folder

  // ---- bus requests
  void Verbinden();  // WM_VERBINDEN: a running poll ends and the queue empties first
  void Trennen();    // WM_TRENNEN (while connected)
  void PowerEin();   // WM_POWERON: XPwrOn
  void PowerAus();   // WM_POWEROFF: XHalt, then XPwrOff
  void LokSpeed(const TIBZug &Zug); // WM_LOKSPEED
  void LokFunk(const TIBZug &Zug);  // WM_LOKFUNK
  void ZeigePower(int State);

  // ---- the steps
  void IB1AnmeldenTimerTimer();
  void AbfrageZyklus();
  bool XVer();
  void XPwrOn();
  void XPwrOff();
  void XHalt();
  void XStatus();
  void XEvent();
  void XEvtSen();
  void XSensOff();
  void XEvtTrn();
  void XEvtLok();
  void XFunc2Sts(int ZugIndex, int Adresse);
  void XTrnt(int Nummer, int Position);
  bool XLok(TSendenBefehl &Item);
  bool XFunc(TSendenBefehl &Item);
  void XFunc2(const TSendenBefehl &Item);
  void RMModulSetzen(int Modul, quint8 Byte1, quint8 Byte2);

  TTimer IB1AnmeldenTimer;
  TIBClientThread ClientThread;
  bool TrennenLaeuft() const { return FTrennenJob != 0; }

private:
  // Writes one command and reads its answer; false (port purged, the cycle marked failed) when the
  // answer is missing, short or broken.
  bool Austausch(const QByteArray &Befehl, P50x::TDecoder &Antwort, const QString &Name);
  // Reads the answer byte by byte into its decoder with the bounded waits; true when complete.
  bool AntwortLesen(P50x::TDecoder &Antwort);
  bool Ergebnis(const QByteArray &Befehl, quint8 &Code, const QString &Name);
  void Anstellen(const TIBZug &Zug, bool Funk);
  void PollBeenden();
  void TrennenAbschliessen();
  void Abgelehnt(const TSendenBefehl &Item, const QString &Befehl, quint8 Code);

  TIBPort &FPort;
  TIBStationsZiel &FZiel;
  bool FImAustausch = false;
  bool FZyklusFehler = false;
  TZeitBasis::JobId FTrennenJob = 0;
  int FFlush = 0;
};
