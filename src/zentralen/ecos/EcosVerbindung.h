#pragma once
// The connection to an ECoS-family station (TCP port 15471 by default) over a byte link
// (TLeitung: the TCP socket, or a replay in tests).
//
// Sending: every command is written whole and ends with a line feed. The station reads its input
// into a 1024-byte buffer and throws away a command that is cut across two reads, so the link
// writes chunks of whole commands of at most 1024 bytes and keeps at most one chunk unanswered:
// the next chunk goes out when every command of the previous one has its reply (the "<END" line
// closing its "<REPLY" block, counted here as the lines arrive), or when no line of a reply has
// come for AntwortFristMs (reported by KeineAntwort, so a silent station cannot stall the queue;
// events and noise do not count, a long reply still arriving does). A disconnect after such a
// silence sends the rest of its commands without waiting; while closing, the time limit counts from
// the chunk's writing only (a reply that never ends does not hold the disconnect up).
// The order of the commands is kept. Commands are sent only while the link is connected; the TCP
// link has the low-delay option, so a chunk is not held back waiting for more. A command queued
// while the chunk written last is still in the link's write buffer joins that chunk (within
// MaxBlock): the commands of one action (a control request and its set) leave in one piece at once.
// Receiving: bytes become whole lines (TEcosZeilenSammler); the pending tail is dropped at connect.
// The link hands them on in portions; the one who takes the lines pauses receiving while it holds
// too many (EmpfangAnhalten), so the station is slowed by TCP instead of the lines piling up.
// Closing flushes: the link closes only after the last queued command has left.
// Before a blocking wait of the main thread, Leeren hands on what may leave without waiting.
//
// Threading: main thread only (the link's events arrive there).

#include "zentralen/TcpLeitung.h"
#include "zentralen/ecos/EcosZeilen.h"

#include <QAbstractSocket>
#include <QObject>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

class TEcosVerbindung : public QObject {
  Q_OBJECT
public:
  static constexpr int MaxBlock = 1024;
  static constexpr int AntwortFristMs = 2000;

  // Over the given link; without one, over a TCP socket.
  explicit TEcosVerbindung(std::unique_ptr<TLeitung> Leitung = nullptr, QObject *Eltern = nullptr);
  ~TEcosVerbindung() override;

  // A new non-blocking connect attempt; an attempt still pending is given up.
  void Verbinden(const QString &Adresse, quint16 Port);
  // Gives up at once (no flush).
  void Abbrechen();
  // Closes after the queued commands have left.
  void Schliessen();
  bool IstVerbunden() const;
  bool Verbindet() const;
  QString PeerAdresse() const;

  // Queues one command; false (and nothing sent) while not connected.
  bool Senden(const QString &Befehl);
  // Hands on what may leave now (the next chunk when nothing is unanswered), without waiting on
  // the link; the rest leaves by the read events, in its order.
  void Leeren();
  int Ausstehend() const { return int(FAusgang.size()); }
  // Commands of the chunk on its way whose reply has not arrived yet.
  int Unbeantwortet() const { return FUnbeantwortet; }

  TLeitung &Leitung() const { return *FLeitung; }
  // Pauses (true) or resumes (false) receiving; the replies of the chunk on its way are counted as
  // their lines arrive, so while receiving is paused the next chunk waits.
  void EmpfangAnhalten(bool Anhalten);
  bool EmpfangAngehalten() const { return FEmpfangAngehalten; }

signals:
  void Verbunden();
  void Getrennt();
  void Fehler(QAbstractSocket::SocketError Fehler, const QString &Text);
  void ZeilenEmpfangen(const QStringList &Zeilen);
  // The station left Offen commands of a chunk unanswered for AntwortFristMs; the next chunk goes.
  void KeineAntwort(int Offen);

private:
  void Pumpen();
  void Gelesen(const QByteArray &Bytes);
  void SchliessenWennLeer();
  void BlockSchreiben();
  void AntwortenZaehlen(const QStringList &Zeilen);
  void FristSetzen();
  void FristAbgelaufen();
  void FristAufheben();
  void AntwortZaehlerLeeren();

  std::unique_ptr<TLeitung> FLeitung;
  TEcosZeilenSammler FSammler;
  std::deque<QByteArray> FAusgang;
  bool FSchliessen = false;
  int FFlushNr = 0;
  int FUnbeantwortet = 0;
  // Open blocks of the reply stream: true for "<REPLY", false for "<EVENT" (an event may arrive
  // inside a reply).
  std::vector<bool> FBloecke;
  quint64 FFrist = 0;
  // The station left a chunk unanswered and has sent no line of a reply since.
  bool FStill = false;
  // Bytes of the chunk written last while it is still in the link's write buffer (0 once it left).
  qint64 FOffenerBlock = 0;
  bool FEmpfangAngehalten = false;
};
