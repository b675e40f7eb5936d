#include "zentralen/ecos/EcosVerbindung.h"

#include "plattform/Zeitbasis.h"

namespace {
// A reply stream that nests blocks deeper than this is garbage; the count starts afresh.
constexpr size_t MaxBlockTiefe = 8;
} // namespace

TEcosVerbindung::TEcosVerbindung(std::unique_ptr<TLeitung> Leitung, QObject *Eltern)
    : QObject(Eltern), FLeitung(Leitung ? std::move(Leitung) : std::make_unique<TTcpLeitung>(TTcpLeitung::Abbruch::MeldetTrennung)) {
  FLeitung->BeiVerbunden = [this] {
    FSammler.Leeren();
    AntwortZaehlerLeeren();
    emit Verbunden();
  };
  FLeitung->BeiGetrennt = [this] {
    FAusgang.clear();
    FSchliessen = false;
    FSammler.Leeren();
    AntwortZaehlerLeeren();
    emit Getrennt();
  };
  FLeitung->BeiEmpfang = [this](const QByteArray &Bytes) { Gelesen(Bytes); };
  FLeitung->BeiGeschrieben = [this](qint64) {
    FOffenerBlock = 0;
    Pumpen();
  };
  FLeitung->BeiFehler = [this](QAbstractSocket::SocketError E) { emit Fehler(E, FLeitung->FehlerText()); };
  FFlushNr = TZeitBasis::Instanz().FlushRegistrieren([this] { Leeren(); });
}

TEcosVerbindung::~TEcosVerbindung() {
  TZeitBasis::Instanz().FlushEntfernen(FFlushNr);
  if (FFrist) TZeitBasis::Instanz().Abbrechen(FFrist);
  FLeitung->BeiVerbunden = nullptr;
  FLeitung->BeiGetrennt = nullptr;
  FLeitung->BeiEmpfang = nullptr;
  FLeitung->BeiGeschrieben = nullptr;
  FLeitung->BeiFehler = nullptr;
  FLeitung->Abbrechen();
}

void TEcosVerbindung::Verbinden(const QString &Adresse, quint16 Port) {
  FAusgang.clear();
  FSchliessen = false;
  FSammler.Leeren();
  AntwortZaehlerLeeren();
  FLeitung->Verbinden(Adresse, Port); // a given-up attempt reports nothing
}

void TEcosVerbindung::Abbrechen() {
  FAusgang.clear();
  FSchliessen = false;
  AntwortZaehlerLeeren();
  FLeitung->Abbrechen();
}

void TEcosVerbindung::EmpfangAnhalten(bool Anhalten) {
  if (FEmpfangAngehalten == Anhalten) return;
  FEmpfangAngehalten = Anhalten;
  FLeitung->EmpfangAnhalten(Anhalten);
}

bool TEcosVerbindung::IstVerbunden() const { return FLeitung->IstVerbunden(); }

bool TEcosVerbindung::Verbindet() const { return FLeitung->Verbindet(); }

QString TEcosVerbindung::PeerAdresse() const { return FLeitung->PeerAdresse(); }

bool TEcosVerbindung::Senden(const QString &Befehl) {
  if (!IstVerbunden() || FSchliessen) return false;
  const QByteArray Zeile = Befehl.toUtf8() + '\n';
  // The chunk written last has not left the link's write buffer yet (the commands of one action, the
  // control request and its set): the command joins it while the chunk stays whole and within
  // MaxBlock, so the action's commands leave together instead of waiting for each other's reply.
  if (FAusgang.empty() && FOffenerBlock > 0 && FLeitung->ZuSchreiben() == FOffenerBlock &&
      FOffenerBlock + Zeile.size() <= MaxBlock) {
    FLeitung->Schreiben(Zeile);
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
  if (FLeitung->ZuSchreiben() > 0) return; // the previous chunk has not left yet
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
  FLeitung->Schreiben(Block);
}

void TEcosVerbindung::Leeren() {
  // Before a blocking wait of the main thread: what may leave now is handed to the system, without
  // waiting on the link; the rest leaves by the read events after the wait, in its order.
  if (!IstVerbunden()) return;
  FLeitung->Leeren();
  Pumpen();
  FLeitung->Leeren();
}

void TEcosVerbindung::Schliessen() {
  FSchliessen = true;
  if (!IstVerbunden()) {
    FSchliessen = false;
    FAusgang.clear();
    FLeitung->Abbrechen();
    return;
  }
  Pumpen();
}

void TEcosVerbindung::SchliessenWennLeer() {
  if (!FSchliessen || !FAusgang.empty() || FLeitung->ZuSchreiben() > 0) return;
  FSchliessen = false;
  FLeitung->Schliessen();
}

void TEcosVerbindung::Gelesen(const QByteArray &Bytes) {
  const QStringList Zeilen = FSammler.Hinzufuegen(Bytes);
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
  // While closing, a silence once met lets the rest leave without waiting, whatever comes after it.
  if (Antwortet && !FSchliessen) FStill = false;
  if (FUnbeantwortet == 0) {
    FristAufheben();
    return;
  }
  // The station is answering: the time limit counts from the last line of a reply, so a long reply
  // still on its way does not run out, and a station that only sends events does. While closing it
  // counts from the chunk's writing: a reply that never ends does not keep the disconnect's
  // commands from leaving.
  if (Antwortet && !FSchliessen) FristSetzen();
}

void TEcosVerbindung::FristSetzen() {
  FristAufheben();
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
