#pragma once
// The byte link under the ECoS family's connection (TEcosVerbindung): connect, write, close, the
// bytes still in the write buffer, and the events of the connection (connected, disconnected,
// error, bytes received, bytes written) as callbacks. TEcosTcpLeitung is the one over a TCP socket
// that never blocks; tests put a link in its place that replays a recorded exchange. The
// connection's flow control (chunks, one unanswered at a time, the answer deadline) sits above it
// and is the same for both.
//
// The events come as the socket's do: in the main thread, connected, received and written after
// the call that caused them has returned; a close whose buffer is empty, and an Abbrechen of a
// link that was connected, report the disconnect at once.
//
// Threading: main thread only.

#include <QAbstractSocket>
#include <QByteArray>
#include <QString>
#include <functional>

class QTcpSocket;

class TEcosLeitung {
public:
  virtual ~TEcosLeitung() = default;

  // A new connect attempt; an attempt or a connection still pending is given up first, without a
  // report.
  virtual void Verbinden(const QString &Adresse, quint16 Port) = 0;
  // Gives up at once: what is still in the write buffer is dropped.
  virtual void Abbrechen() = 0;
  // Closes once the write buffer has left; then the disconnect event.
  virtual void Schliessen() = 0;
  virtual bool IstVerbunden() const = 0;
  // A connect attempt is under way (name lookup or connecting).
  virtual bool Verbindet() const = 0;
  // The station's address (or the name it was reached by).
  virtual QString PeerAdresse() const = 0;
  virtual QString FehlerText() const = 0;
  // Appends the bytes to the write buffer (only while connected).
  virtual void Schreiben(const QByteArray &Bytes) = 0;
  // Bytes written that have not left the write buffer yet.
  virtual qint64 ZuSchreiben() const = 0;
  // Hands the write buffer to the system without waiting (before a blocking wait of the main
  // thread, which must not hang on a silent station).
  virtual void Leeren() = 0;

  std::function<void()> BeiVerbunden;
  std::function<void()> BeiGetrennt;
  std::function<void(QAbstractSocket::SocketError)> BeiFehler;
  std::function<void(const QByteArray &)> BeiEmpfang;
  // Bytes left the write buffer (the count of this portion).
  std::function<void(qint64)> BeiGeschrieben;
};

class TEcosTcpLeitung : public TEcosLeitung {
public:
  TEcosTcpLeitung();
  ~TEcosTcpLeitung() override;
  TEcosTcpLeitung(const TEcosTcpLeitung &) = delete;
  TEcosTcpLeitung &operator=(const TEcosTcpLeitung &) = delete;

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

private:
  QTcpSocket *FSocket;
};
