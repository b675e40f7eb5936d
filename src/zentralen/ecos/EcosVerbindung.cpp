#include "zentralen/ecos/EcosVerbindung.h"

#include "plattform/Zeitbasis.h"

#include <QTcpSocket>

TEcosVerbindung::TEcosVerbindung(QObject *Eltern) : QObject(Eltern), FSocket(new QTcpSocket(this)) {
  connect(FSocket, &QTcpSocket::connected, this, [this] {
    FSammler.Leeren();
    emit Verbunden();
  });
  connect(FSocket, &QTcpSocket::disconnected, this, [this] {
    FAusgang.clear();
    FSchliessen = false;
    FSammler.Leeren();
    emit Getrennt();
  });
  connect(FSocket, &QTcpSocket::readyRead, this, &TEcosVerbindung::Gelesen);
  connect(FSocket, &QTcpSocket::bytesWritten, this, [this](qint64) { Pumpen(); });
  connect(FSocket, &QTcpSocket::errorOccurred, this,
          [this](QAbstractSocket::SocketError E) { emit Fehler(E, FSocket->errorString()); });
  FFlushNr = TZeitBasis::Instanz().FlushRegistrieren([this] { Leeren(); });
}

TEcosVerbindung::~TEcosVerbindung() {
  TZeitBasis::Instanz().FlushEntfernen(FFlushNr);
  FSocket->disconnect(this);
  FSocket->abort();
}

void TEcosVerbindung::Verbinden(const QString &Adresse, quint16 Port) {
  FAusgang.clear();
  FSchliessen = false;
  FSammler.Leeren();
  if (FSocket->state() != QAbstractSocket::UnconnectedState) {
    const QSignalBlocker Block(FSocket); // the given-up attempt reports nothing
    FSocket->abort();
  }
  FSocket->connectToHost(Adresse, Port);
}

void TEcosVerbindung::Abbrechen() {
  FAusgang.clear();
  FSchliessen = false;
  FSocket->abort();
}

bool TEcosVerbindung::IstVerbunden() const {
  return FSocket->state() == QAbstractSocket::ConnectedState;
}

bool TEcosVerbindung::Verbindet() const {
  const auto S = FSocket->state();
  return S == QAbstractSocket::HostLookupState || S == QAbstractSocket::ConnectingState;
}

QString TEcosVerbindung::PeerAdresse() const {
  QString A = FSocket->peerAddress().toString();
  if (A.isEmpty()) A = FSocket->peerName();
  return A;
}

bool TEcosVerbindung::Senden(const QString &Befehl) {
  if (!IstVerbunden() || FSchliessen) return false;
  FAusgang.push_back(Befehl.toUtf8() + '\n');
  Pumpen();
  return true;
}

void TEcosVerbindung::Pumpen() {
  if (!IstVerbunden()) return;
  if (FSocket->bytesToWrite() > 0) return; // the previous chunk has not left yet
  if (FAusgang.empty()) {
    SchliessenWennLeer();
    return;
  }
  QByteArray Block = std::move(FAusgang.front());
  FAusgang.pop_front();
  while (!FAusgang.empty() && Block.size() + FAusgang.front().size() <= MaxBlock) {
    Block += FAusgang.front();
    FAusgang.pop_front();
  }
  FSocket->write(Block);
}

void TEcosVerbindung::Leeren() {
  while (IstVerbunden() && (FSocket->bytesToWrite() > 0 || !FAusgang.empty())) {
    if (FSocket->bytesToWrite() > 0) {
      if (!FSocket->waitForBytesWritten(1000)) break;
    } else {
      Pumpen();
    }
  }
}

void TEcosVerbindung::Schliessen() {
  FSchliessen = true;
  if (!IstVerbunden()) {
    FSchliessen = false;
    FAusgang.clear();
    FSocket->abort();
    return;
  }
  Pumpen();
}

void TEcosVerbindung::SchliessenWennLeer() {
  if (!FSchliessen || !FAusgang.empty() || FSocket->bytesToWrite() > 0) return;
  FSchliessen = false;
  FSocket->disconnectFromHost();
}

void TEcosVerbindung::Gelesen() {
  const QStringList Zeilen = FSammler.Hinzufuegen(FSocket->readAll());
  if (!Zeilen.isEmpty()) emit ZeilenEmpfangen(Zeilen);
}
