/*
 * Wraps one QTcpSocket that the object owns and turns its connected, disconnected, error and
 * readyRead signals into calls on the four callback members; a callback that is unset is skipped.
 * A new attempt first aborts any socket that is not unconnected, and does so silently. Writes and
 * flushes only happen while connected. A deliberate close can wait for queued bytes, bounded by
 * one overall deadline.
 */
#include "zentralen/cs2/Cs2Verbindung.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QSignalBlocker>
#include <QTcpSocket>

// The socket itself is the context object of every lambda, so the connections end when the socket
// is deleted. LowDelayOption turns off send coalescing, so short frames leave at once.
TCs2TcpVerbindung::TCs2TcpVerbindung() : FSocket(new QTcpSocket) {
  QObject::connect(FSocket, &QTcpSocket::connected, FSocket, [this] {
    FSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (BeiVerbunden) BeiVerbunden();
  });
  QObject::connect(FSocket, &QTcpSocket::disconnected, FSocket, [this] {
    if (BeiGetrennt) BeiGetrennt();
  });
  QObject::connect(FSocket, &QTcpSocket::errorOccurred, FSocket, [this](QAbstractSocket::SocketError F) {
    if (BeiFehler) BeiFehler(F);
  });
  QObject::connect(FSocket, &QTcpSocket::readyRead, FSocket, [this] {
    const QByteArray B = FSocket->readAll();
    if (BeiEmpfang && !B.isEmpty()) BeiEmpfang(B);
  });
}

// disconnect() comes first so that the signals abort() may raise no longer reach callbacks whose
// owner is being destroyed.
TCs2TcpVerbindung::~TCs2TcpVerbindung() {
  FSocket->disconnect();
  FSocket->abort();
  delete FSocket;
}

void TCs2TcpVerbindung::Verbinden(const QString &Adresse, quint16 Port) {
  // Abbrechen blocks the socket's signals, so giving up the old attempt raises neither BeiGetrennt
  // nor BeiFehler.
  if (FSocket->state() != QAbstractSocket::UnconnectedState) Abbrechen();
  FSocket->connectToHost(Adresse, Port);
}

void TCs2TcpVerbindung::Abbrechen() {
  const QSignalBlocker Block(FSocket);
  FSocket->abort();
}

void TCs2TcpVerbindung::Schliessen() { FSocket->disconnectFromHost(); }

bool TCs2TcpVerbindung::IstVerbunden() const { return FSocket->state() == QAbstractSocket::ConnectedState; }

bool TCs2TcpVerbindung::IstGetrennt() const { return FSocket->state() == QAbstractSocket::UnconnectedState; }

QString TCs2TcpVerbindung::PeerAdresse() const { return FSocket->peerAddress().toString(); }

QString TCs2TcpVerbindung::FehlerText() const { return FSocket->errorString(); }

void TCs2TcpVerbindung::Schreiben(const QByteArray &Bytes) {
  if (FSocket->state() != QAbstractSocket::ConnectedState) return;
  FSocket->write(Bytes);
}

void TCs2TcpVerbindung::Leeren() {
  if (FSocket->state() == QAbstractSocket::ConnectedState) FSocket->flush();
}

void TCs2TcpVerbindung::VorDemSchliessenLeeren() {
  if (FSocket->state() != QAbstractSocket::ConnectedState) return;
  FSocket->flush();
  // One deadline for the whole wait: a station that takes its bytes slowly but steadily must not
  // hold the window longer than a station that takes none.
  const QDeadlineTimer Frist(SchliessenFristMs);
  // Each wait gets only the time left, so the whole loop stays within SchliessenFristMs. For
  // example, if 400 ms are spent, the next wait is at most 600 ms. A failed wait ends the loop
  // early.
  while (FSocket->state() == QAbstractSocket::ConnectedState && FSocket->bytesToWrite() > 0 &&
         !Frist.hasExpired())
    if (!FSocket->waitForBytesWritten(int(Frist.remainingTime()))) break;
}
