#pragma once
// The byte link of the Central Station 2 kernel: connect, write, close, and the events of the
// connection (connected, disconnected, error, bytes received) as callbacks. TCs2TcpVerbindung is
// the one over a TCP socket that never blocks; tests put a link in its place that replays a
// recorded exchange.
//
// The events arrive in the main thread, after the call that caused them has returned (as the
// socket's do); Abbrechen reports nothing.
//
// Threading: main thread only.

#include <QAbstractSocket>
#include <QByteArray>
#include <QString>
#include <functional>

class QTcpSocket;

class TCs2Verbindung {
public:
  virtual ~TCs2Verbindung() = default;

  // A new connect attempt; an attempt still pending is given up first (without a report).
  virtual void Verbinden(const QString &Adresse, quint16 Port) = 0;
  // Closes at once and reports nothing (no disconnect event).
  virtual void Abbrechen() = 0;
  // Closes after the bytes written have left; the disconnect event follows.
  virtual void Schliessen() = 0;
  virtual bool IstVerbunden() const = 0;
  // No connection and no attempt under way.
  virtual bool IstGetrennt() const = 0;
  virtual QString PeerAdresse() const = 0;
  virtual QString FehlerText() const = 0;
  // Hands the bytes on (dropped while not connected).
  virtual void Schreiben(const QByteArray &Bytes) = 0;
  // Hands the bytes written so far to the system without waiting (before a blocking wait of the
  // main thread, which must not hang on a silent station).
  virtual void Leeren() = 0;
  // The link is being closed on purpose: lets the bytes written so far leave, waiting at most a
  // second in all for them (the only wait on the socket, and only at a close asked for).
  virtual void VorDemSchliessenLeeren() { Leeren(); }

  std::function<void()> BeiVerbunden;
  std::function<void()> BeiGetrennt;
  std::function<void(QAbstractSocket::SocketError)> BeiFehler;
  std::function<void(const QByteArray &)> BeiEmpfang;
};

class TCs2TcpVerbindung : public TCs2Verbindung {
public:
  // How long the deliberate close waits at most, in all, for the bytes written to leave.
  static constexpr int SchliessenFristMs = 1000;

  TCs2TcpVerbindung();
  ~TCs2TcpVerbindung() override;
  void Verbinden(const QString &Adresse, quint16 Port) override;
  void Abbrechen() override;
  void Schliessen() override;
  bool IstVerbunden() const override;
  bool IstGetrennt() const override;
  QString PeerAdresse() const override;
  QString FehlerText() const override;
  void Schreiben(const QByteArray &Bytes) override;
  void Leeren() override;
  void VorDemSchliessenLeeren() override;

private:
  QTcpSocket *FSocket;
};
