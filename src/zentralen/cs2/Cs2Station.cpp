#include "zentralen/cs2/Cs2Station.h"

#include "core/Bus.h"
#include "core/LogBuch.h"
#include "core/StationsVerbindung.h"
#include "zentralen/StationsEinstellungen.h"

#include <algorithm>

TCs2Station::TCs2Station(TCs2StationsZiel &Ziel, std::unique_ptr<TLeitung> Leitung)
    : CS2AnmeldenTimer(3000), FZiel(Ziel),
      FLeitung(Leitung ? std::move(Leitung) : std::make_unique<TTcpLeitung>(TTcpLeitung::Abbruch::Still)) {
  for (int n = 1; n < LokTabellenGroesse; ++n) CS2LokTabelle[n].Adresse = n;
  CS2LOKRecord Test;
  Test.Name = QStringLiteral("TestLok");
  Test.Adresse = 3;
  CS2LoksVST << Test;
  CS2AnmeldenTimer.OnTimer = [this] { CS2AnmeldenTimerTimer(); };
  FLeitung->BeiVerbunden = [this] { SocketConnect(); };
  FLeitung->BeiGetrennt = [this] { SocketDisconnect(); };
  FLeitung->BeiFehler = [this](QAbstractSocket::SocketError F) { SocketError(F); };
  FLeitung->BeiEmpfang = [this](const QByteArray &B) { Empfangen(B); };
  // A blocking wait of the main thread first lets the frames written so far leave.
  FFlushNr = TZeitBasis::Instanz().FlushRegistrieren([this] { Leeren(); });
}

TCs2Station::~TCs2Station() {
  TZeitBasis::Instanz().FlushEntfernen(FFlushNr);
  if (FTrennJob) TZeitBasis::Instanz().Abbrechen(FTrennJob);
  WacheBeenden();
  LueckeBeenden();
  CS2AnmeldenTimer.SetEnabled(false);
  FLeitung->BeiVerbunden = nullptr;
  FLeitung->BeiGetrennt = nullptr;
  FLeitung->BeiFehler = nullptr;
  FLeitung->BeiEmpfang = nullptr;
  FLeitung->Abbrechen();
}

void TCs2Station::Leeren() { FLeitung->Leeren(); }

bool TCs2Station::SocketVerbunden() const { return FLeitung->IstVerbunden(); }

// ------------------------------------------------------------------ settings file

const char *const TCs2Station::VerbindungsDatei = "Data\\Verbindung.cs2";
const char *const TCs2Station::Titelzeile = "Verbindung mit Central Station 2  erstellt ";

bool TCs2Station::Verbindung_Einlesen(QString &PortFehler) {
  TStationsVerbindungsDaten D{LoksImmerEinlesen, MagnetArtImmerEinlesen, CS2Ip, CS2Port};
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
  const TStationsVerbindungsDaten D{LoksImmerEinlesen, MagnetArtImmerEinlesen, CS2Ip, CS2Port};
  QString Fehler;
  if (VerbindungsDateiSchreiben(QString::fromLatin1(VerbindungsDatei), QString::fromUtf8(Titelzeile), D, &Fehler))
    return true;
  LogBuchEintrag(QString::fromLatin1(VerbindungsDatei) + QStringLiteral(" : ") + Fehler, 1);
  return false;
}

// ------------------------------------------------------------------ connecting

void TCs2Station::Verbinden() {
  // A request while connected changes nothing at the station, and so nothing of the link.
  if (!CS2Verbunden) StationsVerbindungMelden(false);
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
    FLeitung->Verbinden(CS2Ip, quint16(CS2Port)); // a given-up attempt reports nothing
  } else {
    CS2AnmeldenTimer.SetEnabled(false);
    NachrichtAnAlle(WM_VERBINDENERROR, 0, 0);
  }
}

void TCs2Station::SocketConnect() {
  FSammler.Leeren(); // nothing of an earlier connection is taken for a frame of this one
  LueckeBeenden();
  FTaktMeldungen = 0;
  LokSpeedAntwortIgnorieren = false;
  CS2Verbunden = true;
  FAnmeldungLaeuft = true;
  CS2AnmeldenTimer.SetEnabled(false);
  FZuletztGehoert = TZeitBasis::Instanz().Jetzt();
  FGepingt = false;
  WacheBeenden();
  FWache = TZeitBasis::Instanz().Periodisch(500, [this] { StilleWache(); });
  const QString Adresse = FLeitung->PeerAdresse();
  FZiel.Meldung(QStringLiteral("IP ") + Adresse + QStringLiteral(" verbunden"));
  FZiel.VerbundenZeigen(Adresse);
  NachrichtAnAlle(WM_VERBUNDEN, WM_CS2_PROTOKOL, 0);
}

void TCs2Station::WacheBeenden() {
  if (FWache) TZeitBasis::Instanz().Abbrechen(FWache);
  FWache = 0;
}

void TCs2Station::StilleWache() {
  if (!CS2Verbunden) return WacheBeenden();
  const qint64 Still = TZeitBasis::Instanz().Jetzt() - FZuletztGehoert;
  if (Still >= StilleGrenzeMs) {
    LogBuchEintrag(QStringLiteral("Central Station 2 antwortet nicht mehr: Verbindung verloren"), 1);
    FZiel.Meldung(QStringLiteral("Central Station 2 antwortet nicht mehr"));
    FLeitung->Abbrechen();
    SocketDisconnect(); // as a lost connection
    return;
  }
  if (Still >= PingNachMs && !FGepingt) {
    FGepingt = true;
    Ping();
  }
}

void TCs2Station::SocketDisconnect() {
  if (FTrennJob) TZeitBasis::Instanz().Abbrechen(FTrennJob);
  FTrennJob = 0;
  WacheBeenden();
  LueckeBeenden();
  FSammler.Leeren();
  FAnmeldungLaeuft = false;
  FZiel.Meldung(QStringLiteral("Nicht verbunden"));
  CS2Verbunden = false;
  StationsVerbindungMelden(false);
  FZiel.GetrenntZeigen();
  NachrichtAnAlle(WM_GETRENNT, WM_CS2_PROTOKOL, 0);
}

void TCs2Station::SocketError(QAbstractSocket::SocketError Fehler) {
  // Closing the connection from the far side is reported by the disconnect event alone.
  if (Fehler == QAbstractSocket::RemoteHostClosedError && CS2Verbunden) return;
  NachrichtAnAlle(WM_VERBINDENERROR, WM_CS2_PROTOKOL, 0);
  FZiel.Info(QStringLiteral("CS2ClientSocketError!! ") + QString::number(CS2Versuche));
  if (Fehler != QAbstractSocket::SocketTimeoutError) FZiel.Info(FLeitung->FehlerText());
}

void TCs2Station::Trennen() {
  NachrichtAnAlle(WM_POWEROFF, WM_CS2_PROTOKOL, 0);
  FLeitung->Leeren(); // the power-off frame on its way; the close 500 ms later lets the rest leave
  if (FTrennJob) TZeitBasis::Instanz().Abbrechen(FTrennJob);
  FTrennJob = TZeitBasis::Instanz().Einmal(TrennenNachMs, [this] {
    FTrennJob = 0;
    FLeitung->Schliessen();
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
    NachrichtAnAlle(WM_LOK_DATEN_CHANGE_1, 0, 0);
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
    NachrichtAnAlle(WM_LOK_DATEN_CHANGE_2, 0, 0);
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
  FGleiskontakte = Gleiskontakte;
  if (CentraleTyp == 4 && !S88PanelAufgebaut) {
    FZiel.KontaktSeiteBauen(qMax(0, Gleiskontakte) / 16);
    S88PanelAufgebaut = true;
  }
  NachrichtAnAlle(WM_S88_ABFRAGE, WM_CS2_PROTOKOL, 0);
}

int TCs2Station::AbfrageAnzahl() const { return std::clamp(FGleiskontakte, AbfrageKontakte, MaxAbfrageKontakte); }

void TCs2Station::S88Abfragen() {
  // Every contact the project has: a train standing on one before the connect is seen.
  const int Anzahl = AbfrageAnzahl();
  for (int Kontakt = 1; Kontakt <= Anzahl; ++Kontakt) Senden(Cs2RueckmeldungAbfrage(Kontakt));
  // The queries end the log-on exchange; power on at start follows them.
  if (FAnmeldungLaeuft) {
    FAnmeldungLaeuft = false;
    if (PowerOnByStart) PowerSetzen(true);
    StationsVerbindungMelden(true);
  }
}

// ------------------------------------------------------------------ requests

void TCs2Station::Senden(const CS2Frame &F) {
  FZiel.FrameGebaut(F);
  if (!FLeitung->IstVerbunden()) return;
  FLeitung->Schreiben(Cs2Bytes(F));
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

bool TCs2Station::ZubehoerMotorola(int Nummer) const {
  return FZubehoerTypen.value(Nummer).compare(QLatin1String("mm2"), Qt::CaseInsensitive) == 0;
}

void TCs2Station::Magnet(int Nummer, int Stellung) {
  QString Fehler;
  const auto F = Cs2ZubehoerFrame(Nummer, Stellung, &Fehler, ZubehoerMotorola(Nummer));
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
  if (!Bytes.isEmpty()) {
    FZuletztGehoert = TZeitBasis::Instanz().Jetzt();
    FGepingt = false;
  }
  const std::vector<CS2Frame> Frames = FSammler.Anhaengen(Bytes);
  TaktMelden();
  for (const CS2Frame &F : Frames) FrameAuswerten(F);
  LueckeAbwarten();
}

void TCs2Station::LueckeBeenden() {
  if (FLueckeJob) TZeitBasis::Instanz().Abbrechen(FLueckeJob);
  FLueckeJob = 0;
}

void TCs2Station::LueckeAbwarten() {
  // Every read starts the quiet time anew; a possible frame at the end of what was received is
  // taken once the line has been quiet for LueckeMs.
  LueckeBeenden();
  if (!FSammler.LueckeMoeglich()) return;
  FLueckeJob = TZeitBasis::Instanz().Einmal(LueckeMs, [this] {
    FLueckeJob = 0;
    const std::vector<CS2Frame> Frames = FSammler.Luecke();
    TaktMelden();
    for (const CS2Frame &F : Frames) FrameAuswerten(F);
  });
}

void TCs2Station::TaktMelden() {
  // One line for each time the stream was out of step, once the next frame boundary is found.
  for (const qint64 Bytes : FSammler.EpisodenNehmen()) {
    const QString Text =
        QStringLiteral("Datenstrom außer Takt: %1 Bytes verworfen, weiter ab der nächsten Rahmengrenze").arg(Bytes);
    FZiel.Info(Text);
    if (++FTaktMeldungen < MaxTaktMeldungen) LogBuchEintrag(QStringLiteral("Central Station 2 : ") + Text, 1);
    else if (FTaktMeldungen == MaxTaktMeldungen)
      LogBuchEintrag(QStringLiteral("Central Station 2 : Datenstrom wiederholt außer Takt, weitere Fälle nur im Info-Ablauf"), 1);
  }
}

void TCs2Station::FrameAuswerten(const CS2Frame &F) {
  const TCs2Meldung M = Cs2Dekodieren(F);
  switch (M.Art) {
  case TCs2Meldung::Nichts: break;
  case TCs2Meldung::PowerAn: NachrichtAnAlle(WM_RECIEVE_POWERON, WM_CS2_PROTOKOL, 0); break;
  case TCs2Meldung::PowerAus: NachrichtAnAlle(WM_RECIEVE_POWEROFF, WM_CS2_PROTOKOL, 0); break;
  case TCs2Meldung::SpeedAntwort:
    if (LokSpeedAntwortIgnorieren) {
      LokSpeedAntwortIgnorieren = false;
      break;
    }
    NachrichtAnAlle(WM_LOKSPEED_CHANGE, M.Adresse, M.Wert);
    break;
  case TCs2Meldung::Richtung: NachrichtAnAlle(WM_LOKDIR_CHANGE, M.Adresse, M.Wert); break;
  case TCs2Meldung::FunktionAntwort: NachrichtAnAlle(WM_LOKFUNK_CHANGE, M.Adresse, M.Wert); break;
  case TCs2Meldung::Zubehoer: NachrichtAnAlle(WM_MAG_CHANGE, M.Adresse, M.Wert); break;
  case TCs2Meldung::Rueckmeldung:
    FZiel.Info(QStringLiteral("Rückmeldung Gerät %1 Kontakt %2 : %3").arg(M.Geraet).arg(M.Adresse).arg(M.Wert));
    NachrichtAnAlle(WM_S88_CHANGE, M.Adresse, M.Wert);
    break;
  case TCs2Meldung::PingAntwort: FZiel.GeraetGemeldet({M.Id, M.Version, M.GeraetText}); break;
  }
}
