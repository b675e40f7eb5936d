#include "zentralen/cs2/Cs2Station.h"

#include "core/LogBuch.h"
#include "zentralen/StationsEinstellungen.h"

#include <QTcpSocket>

TCs2Station::TCs2Station(TCs2StationsZiel &Ziel)
    : CS2AnmeldenTimer(3000), FZiel(Ziel), FSocket(new QTcpSocket(this)) {
  for (int n = 1; n < LokTabellenGroesse; ++n) CS2LokTabelle[n].Adresse = n;
  CS2LOKRecord Test;
  Test.Name = QStringLiteral("TestLok");
  Test.Adresse = 3;
  CS2LoksVST << Test;
  CS2AnmeldenTimer.OnTimer = [this] { CS2AnmeldenTimerTimer(); };
  connect(FSocket, &QTcpSocket::connected, this, &TCs2Station::SocketConnect);
  connect(FSocket, &QTcpSocket::disconnected, this, &TCs2Station::SocketDisconnect);
  connect(FSocket, &QTcpSocket::errorOccurred, this, &TCs2Station::SocketError);
  connect(FSocket, &QTcpSocket::readyRead, this, [this] { Empfangen(FSocket->readAll()); });
  // A blocking wait of the main thread first lets the frames written so far leave.
  FFlushNr = TZeitBasis::Instanz().FlushRegistrieren([this] { Leeren(); });
}

TCs2Station::~TCs2Station() {
  TZeitBasis::Instanz().FlushEntfernen(FFlushNr);
  if (FTrennJob) TZeitBasis::Instanz().Abbrechen(FTrennJob);
  CS2AnmeldenTimer.SetEnabled(false);
  FSocket->disconnect(this);
  FSocket->abort();
}

void TCs2Station::Leeren() {
  while (FSocket->state() == QAbstractSocket::ConnectedState && FSocket->bytesToWrite() > 0)
    if (!FSocket->waitForBytesWritten(1000)) break;
}

bool TCs2Station::SocketVerbunden() const { return FSocket->state() == QAbstractSocket::ConnectedState; }

// ------------------------------------------------------------------ settings file

const char *const TCs2Station::VerbindungsDatei = "Data\\Verbindung.cs2";
const char *const TCs2Station::Titelzeile = "Verbindung mit Central Station 2  erstellt ";

bool TCs2Station::Verbindung_Einlesen(QString &PortFehler) {
  TEcosVerbindungsDaten D{LoksImmerEinlesen, MagnetArtImmerEinlesen, CS2Ip, CS2Port};
  QString Fehler;
  if (!VerbindungsDateiLesen(QString::fromLatin1(VerbindungsDatei), QString::fromUtf8(Titelzeile), D, PortFehler,
                           &Fehler, CS2StandardPort)) {
    LogBuchEintrag(QString::fromLatin1(VerbindungsDatei) + QStringLiteral(" : ") + Fehler, 1);
    return false;
  }
  LoksImmerEinlesen = D.LoksImmerEinlesen;
  MagnetArtImmerEinlesen = D.MagnetArtImmerEinlesen;
  CS2Ip = D.Ip;
  CS2Port = D.Port;
  return true;
}

bool TCs2Station::Verbindung_Speichern() {
  const TEcosVerbindungsDaten D{LoksImmerEinlesen, MagnetArtImmerEinlesen, CS2Ip, CS2Port};
  QString Fehler;
  if (VerbindungsDateiSchreiben(QString::fromLatin1(VerbindungsDatei), QString::fromUtf8(Titelzeile), D, &Fehler))
    return true;
  LogBuchEintrag(QString::fromLatin1(VerbindungsDatei) + QStringLiteral(" : ") + Fehler, 1);
  return false;
}

// ------------------------------------------------------------------ connecting

void TCs2Station::Verbinden() {
  FZiel.MeldungenLeeren();
  FZiel.Meldung(QStringLiteral("MessageVERBINDEN WM_CS2_PROTOKOL"));
  FZiel.InfoLeeren();
  CS2Versuche = 0;
  CS2AnmeldenTimer.SetEnabled(false);
  CS2AnmeldenTimer.SetEnabled(true);
}

void TCs2Station::CS2AnmeldenTimerTimer() {
  ++CS2Versuche;
  if (CS2Verbunden) {
    // A WM_VERBINDEN while connected: nothing to attempt, and the timer does not tick on.
    CS2AnmeldenTimer.SetEnabled(false);
    return;
  }
  FZiel.CentraleUnbekannt();
  if (CS2Versuche != 3) {
    if (FSocket->state() != QAbstractSocket::UnconnectedState) {
      const QSignalBlocker Block(FSocket); // the given-up attempt reports nothing
      FSocket->abort();
    }
    FSocket->connectToHost(CS2Ip, quint16(CS2Port));
  } else {
    CS2AnmeldenTimer.SetEnabled(false);
    FZiel.VerbindenFehlgeschlagen();
  }
}

void TCs2Station::SocketConnect() {
  FSocket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
  FSammler.Leeren(); // nothing of an earlier connection is taken for a frame of this one
  LokSpeedAntwortIgnorieren = false;
  CS2Verbunden = true;
  FAnmeldungLaeuft = true;
  CS2AnmeldenTimer.SetEnabled(false);
  const QString Adresse = FSocket->peerAddress().toString();
  FZiel.Meldung(QStringLiteral("IP ") + Adresse + QStringLiteral(" verbunden"));
  FZiel.StationVerbunden(Adresse);
}

void TCs2Station::SocketDisconnect() {
  if (FTrennJob) TZeitBasis::Instanz().Abbrechen(FTrennJob);
  FTrennJob = 0;
  FSammler.Leeren();
  FAnmeldungLaeuft = false;
  FZiel.Meldung(QStringLiteral("Nicht verbunden"));
  CS2Verbunden = false;
  FZiel.StationGetrennt();
}

void TCs2Station::SocketError(QAbstractSocket::SocketError Fehler) {
  // Closing the connection from the far side is reported by the disconnect event alone.
  if (Fehler == QAbstractSocket::RemoteHostClosedError && CS2Verbunden) return;
  FZiel.SocketFehlerGemeldet();
  FZiel.Info(QStringLiteral("CS2ClientSocketError!! ") + QString::number(CS2Versuche));
  if (Fehler != QAbstractSocket::SocketTimeoutError) FZiel.Info(FSocket->errorString());
}

void TCs2Station::Trennen() {
  FZiel.PowerAusVorTrennen();
  Leeren(); // the power-off frame leaves before the socket closes
  if (FTrennJob) TZeitBasis::Instanz().Abbrechen(FTrennJob);
  FTrennJob = TZeitBasis::Instanz().Einmal(TrennenNachMs, [this] {
    FTrennJob = 0;
    FSocket->disconnectFromHost();
  });
}

// ------------------------------------------------------------------ log-on exchange

int TCs2Station::Schrittweite(int Fahrstufen) {
  switch (Fahrstufen) {
  case 14: return 77;
  case 27: return 38;
  case 28: return 37;
  case 128: return 8;
  default: return 0;
  }
}

void TCs2Station::LokDaten1(int Adresse, qint32 Protokoll) {
  if (Adresse == 999) {
    FZiel.LokDatenEnde1();
    return;
  }
  FZiel.Meldung(QStringLiteral("MessageRecieveLOK_DATEN_1"));
  if (Adresse >= 1 && Adresse < LokTabellenGroesse) CS2LokTabelle[Adresse].Protocol = Protokoll;
  if (CS2LoksVST.isEmpty()) return;
  bool Gefunden = false;
  for (CS2LOKRecord &R : CS2LoksVST)
    if (R.Adresse == Adresse) {
      R.Protocol = Protokoll;
      Gefunden = true;
    }
  if (!Gefunden) {
    CS2LOKRecord R;
    R.Adresse = Adresse;
    R.Protocol = Protokoll;
    CS2LoksVST << R;
  }
}

void TCs2Station::LokDaten2(int Adresse, qint32 Fahrstufen) {
  if (Adresse == 999) {
    FZiel.LokDatenEnde2();
    return;
  }
  FZiel.Meldung(QStringLiteral("MessageRecieveLOK_DATEN_2"));
  const quint8 Stufen = quint8(Fahrstufen & 0xFF);
  const int Weite = Schrittweite(Stufen);
  auto Setzen = [&](CS2LOKRecord &R) {
    R.Fahrstufen = Stufen;
    if (Weite) R.Schrittweite = quint8(Weite);
  };
  if (Adresse >= 1 && Adresse < LokTabellenGroesse) Setzen(CS2LokTabelle[Adresse]);
  if (CS2LoksVST.isEmpty()) return;
  bool Gefunden = false;
  for (CS2LOKRecord &R : CS2LoksVST)
    if (R.Adresse == Adresse) {
      Setzen(R);
      Gefunden = true;
    }
  if (!Gefunden) {
    CS2LOKRecord R;
    R.Adresse = Adresse;
    Setzen(R);
    CS2LoksVST << R;
  }
}

void TCs2Station::S88Max(int CentraleTyp, int Gleiskontakte) {
  if (CentraleTyp == 4 && !S88PanelAufgebaut) {
    FZiel.KontaktSeiteBauen(qMax(0, Gleiskontakte) / 16);
    S88PanelAufgebaut = true;
  }
  FZiel.S88AbfrageRundruf();
}

void TCs2Station::S88Abfragen() {
  for (int Kontakt = 1; Kontakt <= AbfrageKontakte; ++Kontakt) Senden(Cs2RueckmeldungAbfrage(Kontakt));
  // The queries end the log-on exchange; power on at start follows them.
  if (FAnmeldungLaeuft) {
    FAnmeldungLaeuft = false;
    if (PowerOnByStart) PowerSetzen(true);
  }
}

// ------------------------------------------------------------------ requests

void TCs2Station::Senden(const CS2Frame &F) {
  FZiel.FrameGebaut(F);
  if (FSocket->state() != QAbstractSocket::ConnectedState) return;
  FSocket->write(Cs2Bytes(F));
}

void TCs2Station::NichtGesendet(const QString &Fehler) {
  FZiel.Info(Fehler);
  LogBuchEintrag(QStringLiteral("Central Station 2 : ") + Fehler, 1);
}

int TCs2Station::Protokoll(int Adresse) const {
  return Adresse >= 1 && Adresse < LokTabellenGroesse ? CS2LokTabelle[Adresse].Protocol : 0;
}

void TCs2Station::PowerSetzen(bool An) {
  if (!CS2Verbunden) return;
  Senden(Cs2PowerFrame(An));
}

void TCs2Station::LokSpeed(int Adresse, int Speed) {
  if (!CS2Verbunden) return;
  QString Fehler;
  const auto F = Cs2SpeedFrame(Adresse, Protokoll(Adresse), Speed, &Fehler);
  if (!F) return NichtGesendet(Fehler);
  Senden(*F);
  LokSpeedAntwortIgnorieren = true;
}

void TCs2Station::LokDir(int Adresse, int Richtung) {
  if (!CS2Verbunden) return;
  QString Fehler;
  const auto F = Cs2RichtungFrame(Adresse, Protokoll(Adresse), Richtung, &Fehler);
  if (!F) return NichtGesendet(Fehler);
  Senden(*F);
}

void TCs2Station::LokFunk(int Adresse, qint32 LParam) {
  if (!CS2Verbunden) return;
  QString Fehler;
  const auto F = Cs2FunktionFrame(Adresse, Protokoll(Adresse), LParam, &Fehler);
  if (!F) return NichtGesendet(Fehler);
  Senden(*F);
}

void TCs2Station::Magnet(int Nummer, int Stellung) {
  QString Fehler;
  const auto F = Cs2ZubehoerFrame(Nummer, Stellung, &Fehler);
  if (!F) {
    // Another station's accessory numbers are none of this link's business.
    if (CS2Verbunden) NichtGesendet(Fehler);
    return;
  }
  Senden(*F);
}

void TCs2Station::Ping() { Senden(Cs2PingFrame()); }

// ------------------------------------------------------------------ receiving

void TCs2Station::Empfangen(const QByteArray &Bytes) {
  for (const CS2Frame &F : FSammler.Anhaengen(Bytes)) FrameAuswerten(F);
}

void TCs2Station::FrameAuswerten(const CS2Frame &F) {
  const TCs2Meldung M = Cs2Dekodieren(F);
  switch (M.Art) {
  case TCs2Meldung::Nichts: break;
  case TCs2Meldung::PowerAn: FZiel.PowerGemeldet(true); break;
  case TCs2Meldung::PowerAus: FZiel.PowerGemeldet(false); break;
  case TCs2Meldung::SpeedAntwort:
    if (LokSpeedAntwortIgnorieren) {
      LokSpeedAntwortIgnorieren = false;
      break;
    }
    FZiel.LokSpeedGemeldet(M.Adresse, M.Wert);
    break;
  case TCs2Meldung::Richtung: FZiel.LokDirGemeldet(M.Adresse, M.Wert); break;
  case TCs2Meldung::FunktionAntwort: FZiel.LokFunkGemeldet(M.Adresse, M.Wert); break;
  case TCs2Meldung::Zubehoer: FZiel.MagnetGemeldet(M.Adresse, M.Wert); break;
  case TCs2Meldung::Rueckmeldung:
    FZiel.Info(QStringLiteral("Rückmeldung Gerät %1 Kontakt %2 : %3").arg(M.Geraet).arg(M.Adresse).arg(M.Wert));
    FZiel.S88Gemeldet(M.Adresse, M.Wert);
    break;
  case TCs2Meldung::PingAntwort: FZiel.GeraetGemeldet({M.Id, M.Version, M.GeraetText}); break;
  }
}
