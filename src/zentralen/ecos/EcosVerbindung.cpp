#include "zentralen/ecos/EcosVerbindung.h"

#include "plattform/Zeitbasis.h"

#include <QElapsedTimer>
#include <QTcpSocket>

namespace {
// A reply stream that nests blocks deeper than this is garbage; the count starts afresh.
constexpr size_t MaxBlockTiefe = 8;
} // namespace

TEcosVerbindung::TEcosVerbindung(QObject *Eltern) : QObject(Eltern), FSocket(new QTcpSocket(this)) {
  connect(FSocket, &QTcpSocket::connected, this, [this] {
    FSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    FSammler.Leeren();
    AntwortZaehlerLeeren();
    emit Verbunden();
  });
  connect(FSocket, &QTcpSocket::disconnected, this, [this] {
    FAusgang.clear();
    FSchliessen = false;
    FSammler.Leeren();
    AntwortZaehlerLeeren();
    emit Getrennt();
  });
  connect(FSocket, &QTcpSocket::readyRead, this, &TEcosVerbindung::Gelesen);
  connect(FSocket, &QTcpSocket::bytesWritten, this, [this](qint64) {
    FOffenerBlock = 0;
    Pumpen();
  });
  connect(FSocket, &QTcpSocket::errorOccurred, this,
          [this](QAbstractSocket::SocketError E) { emit Fehler(E, FSocket->errorString()); });
  FFlushNr = TZeitBasis::Instanz().FlushRegistrieren([this] { Leeren(); });
}

TEcosVerbindung::~TEcosVerbindung() {
  TZeitBasis::Instanz().FlushEntfernen(FFlushNr);
  if (FFrist) TZeitBasis::Instanz().Abbrechen(FFrist);
  FSocket->disconnect(this);
  FSocket->abort();
}

void TEcosVerbindung::Verbinden(const QString &Adresse, quint16 Port) {
  FAusgang.clear();
  FSchliessen = false;
  FSammler.Leeren();
  AntwortZaehlerLeeren();
  if (FSocket->state() != QAbstractSocket::UnconnectedState) {
    const QSignalBlocker Block(FSocket); // the given-up attempt reports nothing
    FSocket->abort();
  }
  FSocket->connectToHost(Adresse, Port);
}

void TEcosVerbindung::Abbrechen() {
  FAusgang.clear();
  FSchliessen = false;
  AntwortZaehlerLeeren();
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
  const QByteArray Zeile = Befehl.toUtf8() + '\n';
  // The chunk written last has not left the socket's buffer yet (the commands of one action, the
  // control request and its set): the command joins it while the chunk stays whole and within
  // MaxBlock, so the action's commands leave together instead of waiting for each other's reply.
  if (FAusgang.empty() && FOffenerBlock > 0 && FSocket->bytesToWrite() == FOffenerBlock &&
      FOffenerBlock + Zeile.size() <= MaxBlock) {
    FSocket->write(Zeile);
    FOffenerBlock += Zeile.size();
    ++FUnbeantwortet;
    return true;
  }
  FAusgang.push_back(Zeile);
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
  // The station has not answered the previous chunk yet. A disconnect after the station left a
  // chunk unanswered sends the rest without waiting.
  if (FUnbeantwortet > 0 && !(FSchliessen && FStill)) return;
  BlockSchreiben();
}

void TEcosVerbindung::BlockSchreiben() {
  QByteArray Block = std::move(FAusgang.front());
  FAusgang.pop_front();
  int Befehle = 1;
  while (!FAusgang.empty() && Block.size() + FAusgang.front().size() <= MaxBlock) {
    Block += FAusgang.front();
    FAusgang.pop_front();
    ++Befehle;
  }
  FUnbeantwortet = Befehle;
  FristSetzen();
  FOffenerBlock = Block.size();
  FSocket->write(Block);
}

void TEcosVerbindung::Leeren() {
  // Before a blocking wait of the main thread: what may leave now is handed to the system, without
  // waiting on the socket; the rest leaves by the read events after the wait, in its order.
  if (!IstVerbunden()) return;
  FSocket->flush();
  Pumpen();
  FSocket->flush();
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
  if (Zeilen.isEmpty()) return;
  AntwortenZaehlen(Zeilen);
  emit ZeilenEmpfangen(Zeilen);
  Pumpen();
}

// ------------------------------------------------------------------ flow control

void TEcosVerbindung::AntwortenZaehlen(const QStringList &Zeilen) {
  const auto Beantwortet = [this] {
    if (FUnbeantwortet > 0) --FUnbeantwortet;
  };
  // Whether a line of a reply came: its header, a line of its body or its end line. Events and
  // lines outside every block say nothing about the commands.
  bool Antwortet = false;
  for (const QString &Z : Zeilen) {
    if (Z.startsWith(QLatin1String("<REPLY"))) {
      // A reply never holds another reply: one whose end line got lost is over.
      if (!FBloecke.empty() && FBloecke.back()) {
        FBloecke.pop_back();
        Beantwortet();
      }
      if (FBloecke.size() >= MaxBlockTiefe) FBloecke.clear();
      FBloecke.push_back(true);
      Antwortet = true;
    } else if (Z.startsWith(QLatin1String("<EVENT"))) {
      if (FBloecke.size() >= MaxBlockTiefe) FBloecke.clear();
      FBloecke.push_back(false);
    } else if (Z.startsWith(QLatin1String("<END"))) {
      if (FBloecke.empty()) continue; // an end line without its header answers nothing
      const bool Antwort = FBloecke.back();
      FBloecke.pop_back();
      if (Antwort) {
        Beantwortet();
        Antwortet = true;
      }
    } else if (!FBloecke.empty() && FBloecke.back()) {
      Antwortet = true;
    }
  }
  if (Antwortet) FStill = false;
  if (FUnbeantwortet == 0) {
    FristAufheben();
    return;
  }
  // The station is answering: the time limit counts from the last line of a reply, so a long reply
  // still on its way does not run out, and a station that only sends events does.
  if (Antwortet) FristSetzen();
}

void TEcosVerbindung::FristSetzen() {
  FristAufheben();
  FAntwortUhr.start();
  FFrist = TZeitBasis::Instanz().Einmal(AntwortFristMs, [this] {
    FFrist = 0;
    FristAbgelaufen();
    Pumpen();
  });
}

void TEcosVerbindung::FristAufheben() {
  if (FFrist) TZeitBasis::Instanz().Abbrechen(FFrist);
  FFrist = 0;
}

void TEcosVerbindung::FristAbgelaufen() {
  FristAufheben();
  if (FUnbeantwortet == 0) return;
  const int Offen = FUnbeantwortet;
  FUnbeantwortet = 0;
  FStill = true;
  emit KeineAntwort(Offen);
}

void TEcosVerbindung::AntwortZaehlerLeeren() {
  FristAufheben();
  FOffenerBlock = 0;
  FUnbeantwortet = 0;
  FStill = false;
  FBloecke.clear();
}
