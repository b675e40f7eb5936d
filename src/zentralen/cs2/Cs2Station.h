#pragma once
// The Central Station 2 station kernel: the part of the interface window that is not view. It owns
// the link (TLeitung: the TCP socket, or a replay in tests; frames of 13 bytes, TCs2Sammler
// for the stream), the station's locomotive table
// (CS2LokTabelle, by address 1..255) and its locomotive list, the connect attempts (3 s and 6 s,
// given up at 9 s), the window's side of the log-on exchange with the main window, every frame the
// program sends, and the decoding of received frames into reports.
//
// The kernel broadcasts its reports on the bus itself (core/Bus.h) at the moments the window did,
// and tells its window through TCs2StationsZiel what to show. The window's bus handlers call the
// kernel's operations. Driving and power frames leave only while
// connected; accessory frames are handed to the socket always (which drops them while closed).
// A station that sends nothing for PingNachMs is pinged (every device answers a ping); one that
// stays silent for StilleGrenzeMs is taken as a lost link: the connection is ended and reported as
// a disconnect, with a log-book line. A framing out of step is found again at the next frame
// boundary (also when the line has been quiet for LueckeMs after a possible frame), with one
// log-book line for each time it was out of step.
// Links Qt6::Core and Qt6::Network only.
//
// Threading: main thread only (socket events, timers and bus handlers run there).

#include "plattform/Zeitbasis.h"
#include "zentralen/cs2/Cs2Frame.h"
#include "zentralen/TcpLeitung.h"

#include <QAbstractSocket>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

struct CS2LOKRecord {
  QString ID; // nothing fills it
  qint32 Adresse = 0;
  QString Name;
  qint32 Protocol = 0; // 0 DCC, 1 Motorola, 2 mfx, 3 SX1
  quint8 Fahrstufen = 14;
  quint8 Schrittweite = 77; // station speed units per step
};

// One answer to a ping: a row of the device list.
struct TCs2Geraet {
  QString ID;
  int Version = 0;
  QString Geraet;
};

class TCs2StationsZiel {
public:
  virtual ~TCs2StationsZiel() = default;

  // ---- what to show
  virtual void Meldung(const QString &Text) = 0; // the link's messages (CS2MeldungenMemo)
  virtual void MeldungenLeeren() = 0;
  virtual void Info(const QString &Text) = 0; // the course of events (InfoMemo)
  virtual void InfoLeeren() = 0;
  // A connect attempt without connection: station name, protocol and versions are not known.
  virtual void CentraleUnbekannt() = 0;
  // The contact page: a column of 16 buttons for each of Module full modules (built once).
  virtual void KontaktSeiteBauen(int Module) = 0;
  virtual void GeraetGemeldet(const TCs2Geraet &) {} // a row of the device list (optional)
  // Every frame the program builds, before it is handed to the socket (the Debug page; optional).
  virtual void FrameGebaut(const CS2Frame &) {}

  // The socket connected (shown, then WM_VERBUNDEN 4) / disconnected (shown, then WM_GETRENNT 4).
  virtual void VerbundenZeigen(const QString &Adresse) = 0;
  virtual void GetrenntZeigen() = 0;
};

class TCs2Station : public QObject {
  Q_OBJECT
public:
  static constexpr int LokTabellenGroesse = 256; // addresses 1 to 255
  static constexpr int TrennenNachMs = 500;
  static constexpr int AbfrageKontakte = 16; // at least these are asked at log-on
  static constexpr int MaxAbfrageKontakte = 4096;
  static constexpr int PingNachMs = 2000;
  static constexpr int StilleGrenzeMs = 5000;
  static constexpr int MaxTaktMeldungen = 20; // log-book lines of framing per connection
  static constexpr int LueckeMs = 10;         // a quiet line that marks the end of the station's write

  // Without a link of its own the kernel talks TCP.
  explicit TCs2Station(TCs2StationsZiel &Ziel, std::unique_ptr<TLeitung> Leitung = nullptr);
  ~TCs2Station() override;

  // ---- link state
  QString CS2Ip;
  int CS2Port = CS2StandardPort;
  QString CS2ProjektName;
  bool CS2Verbunden = false;
  bool CS2PowerAn = false;
  int CS2Versuche = 0;
  bool LokSpeedAntwortIgnorieren = false;
  bool S88PanelAufgebaut = false;
  bool PowerOnByStart = false; // WM_POWERONSTART: "go" at the end of the log-on exchange
  // The settings file's two flags: kept and shown, no connect step reads them.
  bool LoksImmerEinlesen = false;
  bool MagnetArtImmerEinlesen = false;

  CS2LOKRecord CS2LokTabelle[LokTabellenGroesse];
  QList<CS2LOKRecord> CS2LoksVST; // the station locomotive list

  // ---- the connection settings file (the ECoS windows' three-line form, default port 15731)
  static const char *const VerbindungsDatei;
  static const char *const Titelzeile;
  // Reads the two flags, CS2Ip and CS2Port (a missing file is written with the defaults first); a port line that is
  // no port leaves CS2Port and gives its text in PortFehler. False, with a log-book line, when the
  // file cannot be read.
  bool Verbindung_Einlesen(QString &PortFehler);
  bool Verbindung_Speichern();

  // ---- connecting and disconnecting
  void Verbinden(); // WM_VERBINDEN
  void CS2AnmeldenTimerTimer();
  void Trennen(); // WM_TRENNEN: power off, the socket closed 500 ms later
  bool SocketVerbunden() const;
  TLeitung &Leitung() const { return *FLeitung; }
  TTimer CS2AnmeldenTimer;

  // ---- the log-on exchange (the main window's broadcasts)
  void LokDaten1(int Adresse, qint32 Protokoll);   // WM_LOK_DATEN_1
  void LokDaten2(int Adresse, qint32 Fahrstufen);  // WM_LOK_DATEN_2
  void S88Max(int CentraleTyp, int Gleiskontakte); // WM_S88_MAX
  // WM_S88_ABFRAGE: a feedback query for every contact of the project (WM_S88_MAX), at least 16.
  void S88Abfragen();
  int AbfrageAnzahl() const;
  // The station step width of a speed step count (0 for counts the station table has none for).
  static int Schrittweite(int Fahrstufen);

  // ---- requests
  void PowerSetzen(bool An); // only while connected
  void LokSpeed(int Adresse, int Speed);
  void LokDir(int Adresse, int Richtung);
  void LokFunk(int Adresse, qint32 LParam);
  // Numbers outside 1..256 send nothing (while connected with an information and log-book line).
  // An accessory the station's list gives as Motorola (mm2) goes out in the Motorola range.
  void Magnet(int Nummer, int Stellung);
  // The decoder types of the station's accessory list by accessory number (Cs2Dekodertypen).
  void ZubehoerTypenSetzen(const QHash<int, QString> &Typen) { FZubehoerTypen = Typen; }
  bool ZubehoerMotorola(int Nummer) const;
  void Ping();
  // Shows the frame to the window, then hands it to the socket (dropped while it is not connected).
  void Senden(const CS2Frame &F);

  // ---- receiving: every whole frame of the stream is decoded in turn
  void Empfangen(const QByteArray &Bytes);
  void FrameAuswerten(const CS2Frame &F);
  int Rest() const { return FSammler.Rest(); }

private:
  void SocketConnect();
  void SocketDisconnect();
  void SocketError(QAbstractSocket::SocketError Fehler);
  void Leeren();
  int Protokoll(int Adresse) const;
  void NichtGesendet(const QString &Fehler);
  void StilleWache();
  void WacheBeenden();
  void TaktMelden();
  void LueckeAbwarten();
  void LueckeBeenden();

  TCs2StationsZiel &FZiel;
  std::unique_ptr<TLeitung> FLeitung;
  TCs2Sammler FSammler;
  int FFlushNr = 0;
  TZeitBasis::JobId FTrennJob = 0;
  TZeitBasis::JobId FWache = 0;
  TZeitBasis::JobId FLueckeJob = 0;
  qint64 FZuletztGehoert = 0;
  bool FGepingt = false;
  int FTaktMeldungen = 0;
  int FGleiskontakte = 0;
  QHash<int, QString> FZubehoerTypen;
  bool FAnmeldungLaeuft = false; // from connect to the first feedback queries
};
