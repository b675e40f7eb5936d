#pragma once
// The byte link under a station kernel that speaks over TCP (the ECoS family's connection and the
// Central Station 2): connect, write, close, the bytes still in the write buffer, and the events
// of the connection (connected, disconnected, error, bytes received, bytes written) as callbacks.
// TTcpLeitung is the one over a TCP socket that never blocks; tests put a link in its place that
// replays a recorded exchange. What sits above it (the ECoS flow control, the CAN frame collector)
// is the same for both.
//
// The events come as the socket's do: in the main thread, connected, received and written after
// the call that caused them has returned; a close whose buffer is empty reports the disconnect at
// once. Whether giving up a connected link (Abbrechen) reports the disconnect is the link's option
// (TTcpLeitung::Abbruch): the ECoS connection counts on the report, the Central Station 2 ends its
// connection itself and wants none.
//
// Receiving: the bytes are handed on in portions of at most EmpfangsPortion bytes, one per turn of
// the event loop, so that a large read is worked through in steps. A receiver that cannot keep up
// pauses receiving (EmpfangAnhalten): the link then hands on nothing and takes at most
// EmpfangsPuffer bytes from the system, so that TCP makes a faster sender wait; resumed, it goes
// on with what it holds. A disconnect hands on what is held first, unless receiving is paused.
//
// Threading: main thread only.

#include <QAbstractSocket>
#include <QByteArray>
#include <QString>
#include <functional>

class QTcpSocket;

class TLeitung {
public:
  virtual ~TLeitung() = default;

  // A new connect attempt; an attempt or a connection still pending is given up first, without a
  // report.
  virtual void Verbinden(const QString &Adresse, quint16 Port) = 0;
  // Gives up at once: what is still in the write buffer is dropped.
  virtual void Abbrechen() = 0;
  // Closes once the write buffer has left, without waiting for it; then the disconnect event.
  virtual void Schliessen() = 0;
  virtual bool IstVerbunden() const = 0;
  // A connect attempt is under way (name lookup or connecting).
  virtual bool Verbindet() const = 0;
  // The station's address (or the name it was reached by).
  virtual QString PeerAdresse() const = 0;
  virtual QString FehlerText() const = 0;
  // Appends the bytes to the write buffer (dropped while not connected).
  virtual void Schreiben(const QByteArray &Bytes) = 0;
  // Bytes written that have not left the write buffer yet.
  virtual qint64 ZuSchreiben() const = 0;
  // Hands the write buffer to the system without waiting (before a blocking wait of the main
  // thread, which must not hang on a silent station).
  virtual void Leeren() = 0;
  // Pauses receiving (true) or resumes it (false); a link that cannot hold bytes back ignores it.
  virtual void EmpfangAnhalten(bool Anhalten) { (void)Anhalten; }

  std::function<void()> BeiVerbunden;
  std::function<void()> BeiGetrennt;
  std::function<void(QAbstractSocket::SocketError)> BeiFehler;
  std::function<void(const QByteArray &)> BeiEmpfang;
  // Bytes left the write buffer (the count of this portion).
  std::function<void(qint64)> BeiGeschrieben;
};

class TTcpLeitung : public TLeitung {
public:
  // Whether Abbrechen of a connected link reports the disconnect (BeiGetrennt).
  enum class Abbruch { MeldetTrennung, Still };
  // How long a close waits at most for the bytes written to leave (a station that takes none
  // would keep the link closing): then the link is given up and reports the disconnect.
  static constexpr int SchliessenFristMs = 1000;
  // At most this many received bytes are held; at most this many are handed on at a time.
  static constexpr qint64 EmpfangsPuffer = 64 * 1024;
  static constexpr qint64 EmpfangsPortion = 16 * 1024;

  explicit TTcpLeitung(Abbruch BeimAbbruch);
  ~TTcpLeitung() override;
  TTcpLeitung(const TTcpLeitung &) = delete;
  TTcpLeitung &operator=(const TTcpLeitung &) = delete;

  void Verbinden(const QString &Adresse, quint16 Port) override;
  void Abbrechen() override;
  void Schliessen() override;
  bool IstVerbunden() const override;
  bool Verbindet() const override;
  QString PeerAdresse() const override;
  QString FehlerText() const override;
  void Schreiben(const QByteArray &Bytes) override;
  qint64 ZuSchreiben() const override;
  void Leeren() override;
  void EmpfangAnhalten(bool Anhalten) override;

private:
  // Hands on one portion of what is held, and plans the next while more is held.
  void Abgeben();
  void AbgabePlanen();

  QTcpSocket *FSocket;
  Abbruch FAbbruch;
  int FSchliessenNr = 0; // the close whose deadline counts
  bool FAngehalten = false;
  bool FAbgabeGeplant = false;
};
