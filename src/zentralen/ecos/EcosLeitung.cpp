#include "zentralen/ecos/EcosLeitung.h"

#include <QHostAddress>
#include <QSignalBlocker>
#include <QTcpSocket>

TEcosTcpLeitung::TEcosTcpLeitung() : FSocket(new QTcpSocket) {
  QObject::connect(FSocket, &QTcpSocket::connected, FSocket, [this] {
    // A chunk is not held back waiting for more.
    FSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (BeiVerbunden) BeiVerbunden();
  });
  QObject::connect(FSocket, &QTcpSocket::disconnected, FSocket, [this] {
    if (BeiGetrennt) BeiGetrennt();
  });
  QObject::connect(FSocket, &QTcpSocket::readyRead, FSocket, [this] {
    const QByteArray B = FSocket->readAll();
    if (BeiEmpfang && !B.isEmpty()) BeiEmpfang(B);
  });
  QObject::connect(FSocket, &QTcpSocket::bytesWritten, FSocket, [this](qint64 N) {
    if (BeiGeschrieben) BeiGeschrieben(N);
  });
  QObject::connect(FSocket, &QTcpSocket::errorOccurred, FSocket, [this](QAbstractSocket::SocketError F) {
    if (BeiFehler) BeiFehler(F);
  });
}

TEcosTcpLeitung::~TEcosTcpLeitung() {
  FSocket->disconnect();
  FSocket->abort();
  delete FSocket;
}

void TEcosTcpLeitung::Verbinden(const QString &Adresse, quint16 Port) {
  if (FSocket->state() != QAbstractSocket::UnconnectedState) {
    const QSignalBlocker Block(FSocket); // the given-up attempt reports nothing
    FSocket->abort();
  }
  FSocket->connectToHost(Adresse, Port);
}

void TEcosTcpLeitung::Abbrechen() { FSocket->abort(); }

void TEcosTcpLeitung::Schliessen() { FSocket->disconnectFromHost(); }

bool TEcosTcpLeitung::IstVerbunden() const { return FSocket->state() == QAbstractSocket::ConnectedState; }

bool TEcosTcpLeitung::Verbindet() const {
  const auto S = FSocket->state();
  return S == QAbstractSocket::HostLookupState || S == QAbstractSocket::ConnectingState;
}

QString TEcosTcpLeitung::PeerAdresse() const {
  QString A = FSocket->peerAddress().toString();
  if (A.isEmpty()) A = FSocket->peerName();
  return A;
}

QString TEcosTcpLeitung::FehlerText() const { return FSocket->errorString(); }

void TEcosTcpLeitung::Schreiben(const QByteArray &Bytes) {
  if (FSocket->state() == QAbstractSocket::ConnectedState) FSocket->write(Bytes);
}

qint64 TEcosTcpLeitung::ZuSchreiben() const { return FSocket->bytesToWrite(); }

void TEcosTcpLeitung::Leeren() {
  if (FSocket->state() == QAbstractSocket::ConnectedState) FSocket->flush();
}
