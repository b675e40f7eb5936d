#include "zentralen/TcpLeitung.h"

#include <QHostAddress>
#include <QSignalBlocker>
#include <QTcpSocket>
#include <QTimer>

TTcpLeitung::TTcpLeitung(Abbruch BeimAbbruch) : FSocket(new QTcpSocket), FAbbruch(BeimAbbruch) {
  // What the socket holds is bounded: once its buffer is full it reads no more from the system.
  FSocket->setReadBufferSize(EmpfangsPuffer);
  QObject::connect(FSocket, &QTcpSocket::connected, FSocket, [this] {
    // A command is not held back waiting for more.
    FSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (BeiVerbunden) BeiVerbunden();
  });
  QObject::connect(FSocket, &QTcpSocket::disconnected, FSocket, [this] {
    // What the station sent before it closed comes before the close.
    while (!FAngehalten && BeiEmpfang && FSocket->bytesAvailable() > 0) {
      const QByteArray B = FSocket->read(EmpfangsPortion);
      if (B.isEmpty()) break;
      BeiEmpfang(B);
    }
    if (BeiGetrennt) BeiGetrennt();
  });
  QObject::connect(FSocket, &QTcpSocket::readyRead, FSocket, [this] { Abgeben(); });
  QObject::connect(FSocket, &QTcpSocket::bytesWritten, FSocket, [this](qint64 N) {
    if (BeiGeschrieben) BeiGeschrieben(N);
  });
  QObject::connect(FSocket, &QTcpSocket::errorOccurred, FSocket, [this](QAbstractSocket::SocketError F) {
    if (BeiFehler) BeiFehler(F);
  });
}

TTcpLeitung::~TTcpLeitung() {
  FSocket->disconnect();
  FSocket->abort();
  delete FSocket;
}

void TTcpLeitung::Verbinden(const QString &Adresse, quint16 Port) {
  if (FSocket->state() != QAbstractSocket::UnconnectedState) {
    const QSignalBlocker Block(FSocket); // the given-up attempt reports nothing
    FSocket->abort();
  }
  FSocket->connectToHost(Adresse, Port);
}

void TTcpLeitung::Abbrechen() {
  if (FAbbruch == Abbruch::MeldetTrennung) return FSocket->abort();
  const QSignalBlocker Block(FSocket);
  FSocket->abort();
}

void TTcpLeitung::Schliessen() {
  // The socket sends what is still buffered in the background, then closes.
  FSocket->disconnectFromHost();
  if (FSocket->state() != QAbstractSocket::ClosingState) return;
  const int Nr = ++FSchliessenNr;
  QTimer::singleShot(SchliessenFristMs, FSocket, [this, Nr] {
    if (Nr == FSchliessenNr && FSocket->state() == QAbstractSocket::ClosingState) FSocket->abort();
  });
}

bool TTcpLeitung::IstVerbunden() const { return FSocket->state() == QAbstractSocket::ConnectedState; }

bool TTcpLeitung::Verbindet() const {
  const auto S = FSocket->state();
  return S == QAbstractSocket::HostLookupState || S == QAbstractSocket::ConnectingState;
}

QString TTcpLeitung::PeerAdresse() const {
  QString A = FSocket->peerAddress().toString();
  if (A.isEmpty()) A = FSocket->peerName();
  return A;
}

QString TTcpLeitung::FehlerText() const { return FSocket->errorString(); }

void TTcpLeitung::Schreiben(const QByteArray &Bytes) {
  if (FSocket->state() == QAbstractSocket::ConnectedState) FSocket->write(Bytes);
}

qint64 TTcpLeitung::ZuSchreiben() const { return FSocket->bytesToWrite(); }

void TTcpLeitung::Leeren() {
  if (FSocket->state() == QAbstractSocket::ConnectedState) FSocket->flush();
}

void TTcpLeitung::EmpfangAnhalten(bool Anhalten) {
  if (FAngehalten == Anhalten) return;
  FAngehalten = Anhalten;
  if (!Anhalten) AbgabePlanen();
}

void TTcpLeitung::AbgabePlanen() {
  if (FAbgabeGeplant || FAngehalten || FSocket->bytesAvailable() <= 0) return;
  FAbgabeGeplant = true;
  QTimer::singleShot(0, FSocket, [this] {
    FAbgabeGeplant = false;
    Abgeben();
  });
}

void TTcpLeitung::Abgeben() {
  if (FAngehalten || !BeiEmpfang) return;
  const QByteArray B = FSocket->read(EmpfangsPortion);
  if (!B.isEmpty()) BeiEmpfang(B);
  // The rest in the next turn, after what waited meanwhile (a receiver may have paused).
  AbgabePlanen();
}
