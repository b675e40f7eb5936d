#include "zentralen/ecos/EcosStation.h"

#include "zentralen/ecos/EcosBefehl.h"

#include "core/Ablehnungen.h"
#include "core/Bus.h"
#include "core/LogBuch.h"
#include "core/StationsVerbindung.h"
#include "core/StartFensterDienst.h"
#include "zentralen/ecos/EcosFelder.h"
#include "zentralen/ecos/EcosLokListe.h"
#include "zentralen/ecos/EcosMagnetListe.h"

#include <QElapsedTimer>

#include <algorithm>

TEcosStation::TEcosStation(const TEcosVariante &Variante, TEcosStationsZiel &Ziel, std::unique_ptr<TLeitung> Leitung)
    : FVerbindung(std::move(Leitung)), FParser(Variante, *this), FClientThread([this] { ParserSchritt(); }), FRegistrierenTimer(1000),
      FAnmeldenTimer(3000), FLokModell(FLokListe, Variante),
      FMagnetModell(FMagnetArtListe, Variante.MagnetGleisplanFarben), FV(Variante), FZiel(Ziel) {
  FLokLeser = TEcosLokZeilenLeser(FV.LokZeilenZusammenfuegen);
  for (int n = 0; n < MagnetArtTabellenGroesse; ++n) {
    FMagnetArtTabelle[n] = TEcosMagRecord();
    FMagnetArtTabelle[n].Adresse = n;
  }
  FRegistrierenTimer.OnTimer = [this] { EC2RegistrierenTimerTimer(); };
  FAnmeldenTimer.OnTimer = [this] { EC2AnmeldenTimerTimer(); };
  QObject::connect(&FVerbindung, &TEcosVerbindung::Verbunden, &FVerbindung, [this] { ClientSocketConnect(); });
  QObject::connect(&FVerbindung, &TEcosVerbindung::Getrennt, &FVerbindung, [this] { ClientSocketDisconnect(); });
  QObject::connect(&FVerbindung, &TEcosVerbindung::KeineAntwort, &FVerbindung, [this](int Offen) {
    const QString Text = QStringLiteral("Zentrale antwortet seit %1 s nicht auf %2 Befehle, die nächsten werden gesendet")
                             .arg(TEcosVerbindung::AntwortFristMs / 1000)
                             .arg(Offen);
    FZiel.Info(Text);
    LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : ") + Text, 1);
  });
  // A link error while not logged on: the ECoS 2 reports that the station cannot be reached (the
  // window shows its box after this report); one on a working connection, or the far side's close,
  // is the window's to log, and a lost connection ends in the disconnect event.
  QObject::connect(&FVerbindung, &TEcosVerbindung::Fehler, &FVerbindung, [this](QAbstractSocket::SocketError E, const QString &) {
    if (E == QAbstractSocket::RemoteHostClosedError || FVerbunden) return;
    if (FV.Ec2Ablauf) NachrichtAnAlle(WM_VERBINDENERROR, FV.Nummer, 0);
  });
  // The station's lines go to the parser's queue; the worker takes them from there.
  QObject::connect(&FVerbindung, &TEcosVerbindung::ZeilenEmpfangen, &FVerbindung,
                   [this](const QStringList &Zeilen) { ZeilenAnnehmen(Zeilen); });
}

void TEcosStation::ZeilenAnnehmen(const QStringList &Zeilen) {
  if (FClientThread.Laeuft()) {
    FParser.StationsZeilen(Zeilen);
  } else {
    // No parser step takes them (the disconnect has begun, or no log-on runs): they are kept for
    // the view of the queue up to the bound, the rest is dropped; receiving goes on, so that the
    // replies to the disconnect's commands are counted.
    for (const QString &Z : Zeilen) {
      if (WarteschlangeVoll()) break;
      FParser.StationsZeilen(QStringList{Z});
    }
  }
  EmpfangRegeln();
}

bool TEcosStation::WarteschlangeVoll() const {
  return FParser.AnzahlZeilen() >= EmpfangMaxZeilen || FParser.ZeichenInWarteschlange() >= EmpfangMaxZeichen;
}

void TEcosStation::EmpfangRegeln() {
  if (!FClientThread.Laeuft()) {
    FVerbindung.EmpfangAnhalten(false);
  } else if (WarteschlangeVoll()) {
    FVerbindung.EmpfangAnhalten(true);
  } else if (FParser.AnzahlZeilen() <= EmpfangMaxZeilen / 2 && FParser.ZeichenInWarteschlange() <= EmpfangMaxZeichen / 2) {
    // Resumed once the parser has taken half: not after every line it takes.
    FVerbindung.EmpfangAnhalten(false);
  }
}

TEcosStation::~TEcosStation() {
  FClientThread.Beenden();
  NachschrittAbbrechen();
  LokBauAbbrechen();
  FRegistrierenTimer.SetEnabled(false);
  FAnmeldenTimer.SetEnabled(false);
  FVerbindung.disconnect(&FVerbindung);
}

// ------------------------------------------------------------------ connecting

void TEcosStation::Verbinden() {
  // A request while connected changes nothing at the station, and so nothing of the link.
  if (!FVerbunden) StationsVerbindungMelden(false);
  FParser.WarteschlangeLeeren();
  EmpfangRegeln();
  FParser.EigeneZeile(QStringLiteral("MessageVERBINDEN ") + QString::fromLatin1(FV.ProtokolName));
  FAnmeldeVersuche = 0;
  FAnmeldenTimer.SetEnabled(false);
  FAnmeldenTimer.SetEnabled(true);
}

void TEcosStation::EC2AnmeldenTimerTimer() {
  ++FAnmeldeVersuche;
  if (FVerbunden || FVerbindung.IstVerbunden()) {
    FAnmeldenTimer.SetEnabled(false);
    return;
  }
  FZiel.CentraleUnbekannt();
  if (FAnmeldeVersuche != 3) {
    FVerbindung.Verbinden(FIp, quint16(FPort));
  } else {
    // A connection that comes about after this report is still taken up.
    FAnmeldenTimer.SetEnabled(false);
    NachrichtAnAlle(WM_VERBINDENERROR, 0, 0);
  }
}

void TEcosStation::ClientSocketConnect() {
  FAnmeldenTimer.SetEnabled(false);
  FahrBefehleVergessen();
  FParser.ZustandZuruecksetzen();
  if (FV.Ec2Ablauf) {
    FVerbunden = true;
    FParser.EigeneZeile(VerbundenZeile());
  } else {
    FParser.EigeneZeile(QStringLiteral("ClientSocketConnect"));
  }
  // The log-on starts on this report (the window's handler calls VerbundenGemeldet).
  FZiel.VerbindungZeigen(true);
  NachrichtAnAlle(WM_VERBUNDEN, FV.Nummer, 0);
  FZiel.VerbindungGemeldetZeigen(true);
}

QString TEcosStation::VerbundenZeile() const {
  return QStringLiteral("IP ") + FVerbindung.PeerAdresse() + QStringLiteral(" verbunden");
}

void TEcosStation::VerbundenGemeldet() {
  FParser.ZustandZuruecksetzen();
  FParser.EigeneZeile(VerbundenZeile());
  AnmeldungStarten();
}

void TEcosStation::ClientSocketDisconnect() {
  // A lost or closed connection: the worker, the log-on and the capture state stop here. The
  // disconnect clears FVerbunden before the socket closes: still set, the connection was lost.
  const bool Verloren = FVerbunden;
  LokBauAbbrechen(); // the list stays the one before the import
  ProtokolleAbschliessen(false);
  if (FLokEinlesenLaeuft)
    LokEinlesenVerwerfen(QStringLiteral("Verbindung beim Einlesen der Loks getrennt"));
  FClientThread.Beenden();
  NachschrittAbbrechen();
  FRegistrierenTimer.SetEnabled(false);
  FParser.ZustandZuruecksetzen();
  AnmeldungZuruecksetzen();
  FahrBefehleVergessen();
  FParser.EigeneZeile(QStringLiteral("Nicht verbunden"));
  EmpfangRegeln();
  FVerbunden = false;
  StationsVerbindungMelden(false);
  if (Verloren) FZiel.VerbindungVerloren();
  FZiel.VerbindungZeigen(false);
  NachrichtAnAlle(WM_GETRENNT, FV.Ec2Ablauf ? 3 : 0, 0);
  FZiel.VerbindungGemeldetZeigen(false);
}

void TEcosStation::Senden(const QString &Befehl) {
  if (!FVerbunden) return;
  if (!FVerbindung.Senden(Befehl)) return;
  FahrBefehlMerken(Befehl);
  // A bulk query: its reply is the one the parser captures.
  if (Befehl.startsWith(QLatin1String("queryObjects(")))
    for (TEcosErfassung Art : {TEcosErfassung::LokNamen, TEcosErfassung::LokProtokolle, TEcosErfassung::MagAdressen,
                               TEcosErfassung::MagNamen, TEcosErfassung::S88})
      if (Befehl == EcosSammelBefehl(Art)) FParser.SammelAbfrageGesendet(Art);
}

void TEcosStation::ParserSchritt() {
  // A step that spent its budget with lines left: the next one follows at once, after the events
  // that waited meanwhile (the 30 ms tick goes on as well).
  const bool Weiter = FParser.MeldungenAuswerten();
  ProtokollZeilenMelden(); // the rows the step's protocol lines set, told once
  EmpfangRegeln();         // what the step took may let receiving go on
  if (Weiter && !FNachschritt)
    FNachschritt = TZeitBasis::Instanz().Einmal(0, [this] {
      FNachschritt = 0;
      ParserSchritt();
    });
}

void TEcosStation::NachschrittAbbrechen() {
  if (FNachschritt) TZeitBasis::Instanz().Abbrechen(FNachschritt);
  FNachschritt = 0;
}

namespace {
// A command "<kind>(<id>, <option>, <option>[<value>])" taken apart: its kind, its object id and
// the names of its options ("speed[12]" gives "speed").
bool BefehlZerlegen(const QString &Befehl, QString &Art, QString &Id, QStringList &Optionen) {
  const int Auf = int(Befehl.indexOf(QLatin1Char('(')));
  if (Auf <= 0 || !Befehl.endsWith(QLatin1Char(')'))) return false;
  Art = Befehl.left(Auf).trimmed();
  QStringList Teile = Befehl.mid(Auf + 1, Befehl.size() - Auf - 2).split(QLatin1Char(','));
  Id = Teile.takeFirst().trimmed();
  Optionen.clear();
  for (const QString &T : Teile) {
    const int Klammer = int(T.indexOf(QLatin1Char('[')));
    Optionen << (Klammer >= 0 ? T.left(Klammer) : T).trimmed();
  }
  return !Id.isEmpty();
}

const QString SpeedWort = QStringLiteral("speed");
const QString DirWort = QStringLiteral("dir");
const QString StateWort = QStringLiteral("state");

QString OhneLeerzeichen(QString Text) {
  Text.remove(QLatin1Char(' '));
  return Text;
}
} // namespace

void TEcosStation::FahrBefehlMerken(const QString &Befehl) {
  ++FBefehlNr;
  // Only a set or a question is kept; any other command (the disconnect's releases, thousands of
  // them) is not taken apart.
  const qsizetype Auf = Befehl.indexOf(QLatin1Char('('));
  const QStringView Kopf = QStringView(Befehl).left(Auf < 0 ? 0 : Auf).trimmed();
  if (Kopf != QLatin1String("set") && Kopf != QLatin1String("get")) return;
  QString Art, Id;
  QStringList Optionen;
  if (!BefehlZerlegen(Befehl, Art, Id, Optionen)) return;
  if (Art == QLatin1String("set") && Optionen.size() == 1 &&
      (Optionen[0] == SpeedWort || Optionen[0] == DirWort || Optionen[0] == StateWort)) {
    int Wert = 0;
    if (EcosZahl(AttributWert(Befehl, Optionen[0]).trimmed(), Wert)) {
      std::deque<TOffenerSet> &Offen = FOffeneSets[Id + QLatin1Char('/') + Optionen[0]];
      Offen.push_back({OhneLeerzeichen(Befehl), FBefehlNr, Wert});
      if (Offen.size() > size_t(LokAbfragenMax)) Offen.pop_front();
    }
  }
  const bool Speed = Optionen.contains(SpeedWort), Dir = Optionen.contains(DirWort);
  if (!Speed && !Dir) return;
  if (Art == QLatin1String("set")) {
    if (Speed) FLetzterSet.insert(Id + QLatin1Char('/') + SpeedWort, FBefehlNr);
    if (Dir) FLetzterSet.insert(Id + QLatin1Char('/') + DirWort, FBefehlNr);
  } else if (Art == QLatin1String("get")) {
    FLokAbfragen.emplace_back(OhneLeerzeichen(Befehl), FBefehlNr);
    if (FLokAbfragen.size() > size_t(LokAbfragenMax)) FLokAbfragen.pop_front();
  }
}

void TEcosStation::FahrBefehleVergessen() {
  FLetzterSet.clear();
  FLokAbfragen.clear();
  FAntwortNr = 0;
  FOffeneSets.clear();
  FStationsWerte.clear();
  FAnfrageFehler.clear();
}

void TEcosStation::StationsWertMerken(const QString &Schluessel, int Wert, quint64 Nr) {
  const auto W = FStationsWerte.constFind(Schluessel);
  if (W != FStationsWerte.constEnd() && W->Nr > Nr) return;
  FStationsWerte.insert(Schluessel, {Wert, Nr});
}

QList<int> TEcosStation::MagnetNummern(const QString &Id) const {
  QList<int> Nummern;
  for (int n = 0; n < MagnetArtTabellenGroesse; ++n)
    if (FMagnetArtTabelle[n].ID == Id) Nummern << n;
  return Nummern;
}

bool TEcosStation::SetBeantwortet(const QString &Befehl, const TEcosEnde &Ende) {
  QString Art, Id;
  QStringList Optionen;
  if (!BefehlZerlegen(Befehl, Art, Id, Optionen) || Optionen.size() != 1) return false;
  const QString Schluessel = Id + QLatin1Char('/') + Optionen[0];
  const auto Offen = FOffeneSets.find(Schluessel);
  if (Offen == FOffeneSets.end()) return false;
  // The replies come in the order of the commands: this set, and older ones whose reply did not
  // come, are done.
  const QString Gesucht = OhneLeerzeichen(Befehl);
  std::deque<TOffenerSet> &Liste = Offen.value();
  size_t i = 0;
  while (i < Liste.size() && Liste[i].Befehl != Gesucht) ++i;
  if (i == Liste.size()) return false;
  const TOffenerSet Set = Liste[i];
  Liste.erase(Liste.begin(), Liste.begin() + std::ptrdiff_t(i) + 1);
  const bool Neuester = Liste.empty(); // no newer set of this value is on its way
  if (Neuester) FOffeneSets.erase(Offen);
  const bool Magnet = Optionen[0] == StateWort;
  const QString AnfrageFehler = FAnfrageFehler.take(Id);

  if (!Ende.Fehler()) {
    // carried out although its control request was refused: that error is the log book's
    if (!AnfrageFehler.isEmpty()) LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : ") + AnfrageFehler, 1);
    StationsWertMerken(Schluessel, Set.Wert, Set.Nr);
    if (Magnet) {
      for (int n : MagnetNummern(Id)) MagnetArtikelAngenommen(n, Set.Wert);
    } else {
      for (int i : LokZeilen(Id)) LokBefehlAngenommen(FZiel.LokMeldeAdresse(FLokListe[i]));
    }
    return false;
  }

  const auto Wert = FStationsWerte.constFind(Schluessel);
  const bool Bekannt = Wert != FStationsWerte.constEnd();
  const QString Grund = QStringLiteral("%1 (%2)").arg(Ende.Code).arg(Ende.Text);
  if (!Magnet) {
    if (!Neuester) {
      // An older set refused (another participant drives the locomotive, or any other reason): the
      // window's log keeps its reply, the log book has the refusal once per episode (the newest
      // set's reply).
      FZiel.StationsFehler(QStringLiteral("Lok ") + Id + QStringLiteral(" nicht gefahren, die Zentrale lehnt ab : ") + Grund);
      return true;
    }
    // The refused set is no longer the newest command of this value: every reply still to come
    // answers a question sent after it. The panel goes back to what the station has.
    const auto Letzter = FLetzterSet.find(Schluessel);
    if (Letzter != FLetzterSet.end() && Letzter.value() == Set.Nr) FLetzterSet.erase(Letzter);
    if (Bekannt) {
      const int W = Wert->Wert;
      if (Optionen[0] == SpeedWort) LokSpeed_Setzen(Id, W);
      else LokDir_Setzen(Id, W);
    }
    // Whatever the station's reason: told once per episode, then reported.
    QList<qint32> Adressen;
    bool Neu = false;
    for (int i : LokZeilen(Id)) {
      const qint32 A = FZiel.LokMeldeAdresse(FLokListe[i]);
      Adressen << A;
      if (!LokIstAbgelehnt(A)) Neu = true;
    }
    const QString Text = QStringLiteral("Lok ") + Id + QStringLiteral(" nicht gefahren, die Zentrale lehnt ab : ") + Grund;
    FZiel.StationsFehler(Text);
    if (Neu || Adressen.isEmpty()) LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : ") + Text, 1);
    for (qint32 A : Adressen) LokBefehlAbgelehnt(A, Grund);
    return true;
  }

  const QList<int> Nummern = MagnetNummern(Id);
  const QString Artikel = Nummern.isEmpty() ? Id : QStringLiteral("%1 (%2)").arg(Nummern.first()).arg(Id);
  const QString Text = QStringLiteral("Magnetartikel ") + Artikel +
                       QStringLiteral(" nicht geschaltet, die Zentrale lehnt ab : ") + Grund;
  FZiel.StationsFehler(Text);
  // Only the newest set's refusal counts (a newer one may be carried out); the log book has it once
  // per refusal episode.
  if (!Neuester) return true;
  bool Neu = Nummern.isEmpty();
  for (int n : Nummern)
    if (!MagnetArtikelIstAbgelehnt(n)) Neu = true;
  if (Neu) LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : ") + Text, 1);
  // Our set may wait behind a chunk of commands that has its own answer deadline.
  for (int n : Nummern) MagnetArtikelAbgelehnt(n, Bekannt ? Wert->Wert : -1, Grund, 2 * TEcosVerbindung::AntwortFristMs);
  return true;
}

bool TEcosStation::AnfrageAbgelehnt(const QString &Befehl, const QString &Text) {
  // request(<id>, control...) whose object has a set on its way: the set's reply decides
  const qsizetype Auf = Befehl.indexOf(QLatin1Char('(')), Komma = Befehl.indexOf(QLatin1Char(','));
  if (Auf < 0 || Komma < Auf) return false;
  const QString Id = Befehl.mid(Auf + 1, Komma - Auf - 1).trimmed();
  const QString Rest = Befehl.mid(Komma);
  if (!Rest.contains(QLatin1String("control"))) return false;
  bool SetUnterwegs = false;
  for (const QString &Option : {SpeedWort, DirWort, StateWort})
    if (FOffeneSets.contains(Id + QLatin1Char('/') + Option)) SetUnterwegs = true;
  if (!SetUnterwegs) return false;
  FZiel.StationsFehler(Text);
  FAnfrageFehler.insert(Id, Text);
  return true;
}

void TEcosStation::LokAbfrageBeantwortet(const QString &Befehl) {
  // The replies come in the order of the questions: this one's question, and the older ones whose
  // reply did not come, are done.
  const QString Gesucht = OhneLeerzeichen(Befehl);
  FAntwortNr = 0;
  for (size_t i = 0; i < FLokAbfragen.size(); ++i) {
    if (FLokAbfragen[i].first != Gesucht) continue;
    FAntwortNr = FLokAbfragen[i].second;
    FLokAbfragen.erase(FLokAbfragen.begin(), FLokAbfragen.begin() + std::ptrdiff_t(i) + 1);
    return;
  }
}

bool TEcosStation::LokAntwortAktuell(const QString &Id, TEcosLokWert Wert) const {
  const auto Set = FLetzterSet.constFind(Id + QLatin1Char('/') + (Wert == TEcosLokWert::Speed ? SpeedWort : DirWort));
  return Set == FLetzterSet.constEnd() || Set.value() < FAntwortNr;
}

// ------------------------------------------------------------------ log-on

void TEcosStation::AnmeldungZuruecksetzen() {
  FLokAdressenEingelesen = false;
  FLokAdressenGescheitert = false;
  FLokProtokolleEingelesen = false;
  FMagAdressenEingelesen = false;
  FMagNamenEingelesen = false;
  FS88ModuleEingelesen = false;
}

void TEcosStation::AnmeldungStarten() {
  FVerbunden = true;
  AnmeldungZuruecksetzen();
  FAnmeldeschritt = 1;
  FSchrittSeit = TZeitBasis::Instanz().Jetzt();
  FSchrittGewarnt = false;
  FRegistrierenTimer.SetEnabled(false);
  FRegistrierenTimer.SetEnabled(true);
  FClientThread.Starten(); // one worker per connection; a running one is restarted, never doubled
  EmpfangRegeln();
}

void TEcosStation::AlleLoksAnmelden() {
  for (TZentraleLokEintrag &E : FLokListe) {
    if (!E.InDatenbank) continue;
    E.Angemeldet = true;
    Senden(EcosBefehl::View(E.ID));
    // Direction first: a reported change of direction stops the train in the program.
    Senden(EcosBefehl::Get(E.ID, QStringLiteral("dir, speed")));
  }
  if (FLokListe.isEmpty()) return;
  FLetzteLokID = FLokListe.last().ID;
  // In the taken-lines log, where the window has always shown it.
  FZiel.ZeileGenommen(QStringLiteral("AlleLoksAnmelden ") + QString::fromLatin1(FV.Kennung) +
                      QStringLiteral("LOKSLetztelocodesc ") + FLetzteLokID);
}

void TEcosStation::SchrittWeiter(int Schritt) {
  FAnmeldeschritt = Schritt;
  FSchrittSeit = TZeitBasis::Instanz().Jetzt();
  FSchrittGewarnt = false;
}

void TEcosStation::Warten(const QString &Worauf) {
  if (FSchrittGewarnt) return;
  if (TZeitBasis::Instanz().Jetzt() - FSchrittSeit < AnmeldeWarnungMs) return;
  FSchrittGewarnt = true;
  const QString Zeile = QStringLiteral("Anmeldung wartet seit 30 s bei Schritt %1 auf : %2")
                            .arg(FAnmeldeschritt)
                            .arg(Worauf);
  FZiel.Info(Zeile);
  LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : ") + Zeile, 1);
  // The start window, which stays on top while the log-on runs, shows it too (its lines name the
  // station already).
  StartFensterMeldung(QStringLiteral("** ") + Zeile);
}

void TEcosStation::EC2RegistrierenTimerTimer() {
  switch (FAnmeldeschritt) {
  case 0: return; // no log-on running
  case 1: // view the station
    Senden(EcosBefehl::View(EcosObjekt::Zentrale));
    SchrittWeiter(2);
    break;
  case 2: // its info, and power off
    Senden(EcosBefehl::Info());
    Senden(EcosBefehl::Power(false));
    SchrittWeiter(3);
    break;
  case 3: // view the loco manager; ask the locos' addresses and names, or skip both loco imports
    Senden(EcosBefehl::View(EcosObjekt::Loks));
    if (FLoksImmerEinlesen) {
      Senden(EcosSammelBefehl(TEcosErfassung::LokNamen));
      SchrittWeiter(4);
    } else {
      FLokAdressenEingelesen = true;
      FLokProtokolleEingelesen = true;
      SchrittWeiter(5);
    }
    break;
  case 4: // once the addresses and names are in: ask the protocols (not after a failed address
          // import: the station's protocols are not those of the list that stayed)
    if (!FLokAdressenEingelesen) {
      Warten(QStringLiteral("Lok Adressen und Namen"));
      return;
    }
    if (FLokAdressenGescheitert) FLokProtokolleEingelesen = true;
    else Senden(EcosSammelBefehl(TEcosErfassung::LokProtokolle));
    SchrittWeiter(5);
    break;
  case 5: // save the loco list (as the variant says), view the accessory manager; once the
          // protocols are in: ask the accessories' addresses, or skip both accessory imports
    if (FV.ListenImAnmelden) Save_LokListe();
    Senden(EcosBefehl::View(EcosObjekt::Magnetartikel));
    if (!FLokProtokolleEingelesen) {
      Warten(QStringLiteral("Lok Protokolle"));
      return;
    }
    if (FMagnetArtImmerEinlesen) {
      Senden(EcosSammelBefehl(TEcosErfassung::MagAdressen));
      SchrittWeiter(6);
    } else {
      FMagAdressenEingelesen = true;
      FMagNamenEingelesen = true;
      SchrittWeiter(7);
    }
    break;
  case 6: // once the addresses are in: ask the accessory names
    if (!FMagAdressenEingelesen) {
      Warten(QStringLiteral("Magnetartikel Adressen"));
      return;
    }
    if (FV.MagListeBeiSchritt6) Save_MagnetArtListe();
    Senden(EcosSammelBefehl(TEcosErfassung::MagNamen));
    SchrittWeiter(7);
    break;
  case 7: // once the names are in: save the accessory list (as the variant says), ask the feedback modules
    if (!FMagNamenEingelesen) {
      Warten(QStringLiteral("Magnetartikel Namen"));
      return;
    }
    if (FV.ListenImAnmelden && !FV.MagListeBeiSchritt6) Save_MagnetArtListe();
    Senden(EcosBefehl::View(EcosObjekt::Rueckmelder));
    Senden(EcosSammelBefehl(TEcosErfassung::S88));
    SchrittWeiter(8);
    break;
  case 8: // once the modules are in: power on when the start asked for it
    if (!FS88ModuleEingelesen) {
      Warten(QStringLiteral("S88 Module"));
      return;
    }
    if (FPowerOnByStart) Senden(EcosBefehl::Power(true));
    SchrittWeiter(9);
    break;
  case 9: // start the contact lamps' refresh
    FZiel.RueckmeldeLampenStarten();
    SchrittWeiter(10);
    break;
  case 10: // view every locomotive that a train of the program is linked with
    AlleLoksAnmelden();
    SchrittWeiter(11);
    break;
  default: // log-on done
    FRegistrierenTimer.SetEnabled(false);
    FAnmeldeschritt = 11;
    StationsVerbindungMelden(true);
    break;
  }
}

// ------------------------------------------------------------------ the parser's reports

void TEcosStation::StationsFehler(const QString &Text) {
  FZiel.StationsFehler(Text);
  LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : ") + Text, 1);
}

void TEcosStation::PowerGemeldet(bool An, int WParam) {
  NachrichtAnAlle(An ? WM_RECIEVE_POWERON : WM_RECIEVE_POWEROFF, WParam, 0);
}

void TEcosStation::S88Gemeldet(int Modul, quint32 Zustand) { NachrichtAnAlle(WM_S88_CHANGE2, Modul, qint32(Zustand)); }

void TEcosStation::LokZeile(TEcosLokMeldung Art, const QString &Zeile) {
  static const int Msg[] = {WM_LOCOADDR, WM_LOCONAME, WM_LOCOPROTOCOL, WM_LOCODESC, WM_LOCOFUNCDESC,
                            WM_LOCOFUNCEXIST};
  NachrichtAnAlle(Msg[int(Art)], FV.Nummer, 0, Zeile);
}

void TEcosStation::FunktionenBatchFertig() { NachrichtAnAlle(WM_LOCOFUNCEXIST, FV.Nummer, 0); }

// A receiver of the report may change the list: each goes over a copy.
void TEcosStation::LokSpeed_Setzen(const QString &Id, int Speed) {
  StationsWertMerken(Id + QLatin1Char('/') + SpeedWort, Speed, FBefehlNr);
  const QList<TZentraleLokEintrag> Liste = FLokListe;
  for (const TZentraleLokEintrag &E : Liste)
    if (E.ID == Id) NachrichtAnAlle(WM_LOKSPEED_CHANGE, FZiel.LokMeldeAdresse(E), Speed);
}

void TEcosStation::LokDir_Setzen(const QString &Id, int Richtung) {
  StationsWertMerken(Id + QLatin1Char('/') + DirWort, Richtung, FBefehlNr);
  const int R = EcosRichtungGemeldet(Richtung);
  const QList<TZentraleLokEintrag> Liste = FLokListe;
  for (const TZentraleLokEintrag &E : Liste)
    if (E.ID == Id) NachrichtAnAlle(WM_LOKDIR_CHANGE, FZiel.LokMeldeAdresse(E), R);
}

void TEcosStation::LokFunc_Setzen(const QString &Id, int Funktion, int Wert) {
  const QList<TZentraleLokEintrag> Liste = FLokListe;
  for (const TZentraleLokEintrag &E : Liste)
    if (E.ID == Id) NachrichtAnAlle(WM_LOKFUNK_CHANGE, FZiel.LokMeldeAdresse(E), Funktion * 65536 + Wert);
}

void TEcosStation::SetzeLokAlsView(const QString &Id, bool An) { LokMarkeSetzen(Id, &TZentraleLokEintrag::View, An); }

void TEcosStation::SetzeLokAlsControl(const QString &Id, bool An) {
  LokMarkeSetzen(Id, &TZentraleLokEintrag::Control, An);
}

void TEcosStation::LokMarkeSetzen(const QString &Id, bool TZentraleLokEintrag::*Marke, bool An) {
  // Found through the id index: a log-on's view replies come one per locomotive.
  for (int i : LokZeilen(Id)) {
    TZentraleLokEintrag &E = FLokListe[i];
    const bool View = E.View, Control = E.Control;
    E.*Marke = An;
    // Viewed or controlled, not both.
    if (An) (Marke == &TZentraleLokEintrag::View ? E.Control : E.View) = false;
    // The marks are a column of the list: the views hear of this row.
    if (E.View != View || E.Control != Control) FLokModell.ZeileGeaendert(i);
  }
}

// ------------------------------------------------------------------ imports

bool TEcosStation::ErfassungBeendet(TEcosErfassung Art, const TEcosEnde &Ende) {
  // The locomotive and accessory imports tell a failure in their own line, with Ende's line; the
  // feedback modules leave it to the parser.
  switch (Art) {
  case TEcosErfassung::LokNamen: LoksEinlesenID_Adresse_Name(Ende); return true;
  case TEcosErfassung::LokProtokolle: LoksEinlesenID_Protocol(Ende); return true;
  case TEcosErfassung::MagAdressen: MagEinlesenID_Adresse(Ende); return true;
  case TEcosErfassung::MagNamen: MagEinlesenID_Name(Ende); return true;
  case TEcosErfassung::S88: S88ModuleEinlesen(Ende); return false;
  case TEcosErfassung::Keine: break;
  }
  return false;
}

void TEcosStation::LoksEinlesenID_Adresse_Name(const TEcosEnde &Ende) {
  const QStringList &Zeilen = FParser.LokMemo();
  LokBauAbbrechen();
  if (Ende.Fehler()) {
    LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : Loks nicht eingelesen (") + Ende.Zeile +
                       QStringLiteral("), Lokliste bleibt"),
                   1);
    FLokAdressenGescheitert = true;
    FLokAdressenEingelesen = true;
    return;
  }
  // The lines were read as they came (ListeAngehaengt); a line the reader has not had yet is read
  // now. Their nodes are built in pieces of a budget (a list of thousands takes tens of ms), the
  // import is done once the last is.
  if (FLokLeser.Zeilen() > Zeilen.size()) FLokLeser = TEcosLokZeilenLeser(FV.LokZeilenZusammenfuegen);
  for (qsizetype i = FLokLeser.Zeilen(); i < Zeilen.size(); ++i) FLokLeser.Zeile(Zeilen.at(i));
  FLokBau = FLokLeser.Abschliessen();
  FLokBauZeilen = Zeilen.size();
  FLokBauLaeuft = true;
  LokBauSchritt();
}

void TEcosStation::LokBauSchritt() {
  FLokBauJob = 0;
  if (!FLokBauLaeuft) return;
  QElapsedTimer Uhr;
  Uhr.start();
  const int Budget = FParser.SchrittBudget(); // 0: one node per piece
  if (!FLokBau.Bauen([&] { return Uhr.elapsed() < Budget; })) {
    FLokBauJob = TZeitBasis::Instanz().Einmal(0, [this] { LokBauSchritt(); });
    return;
  }
  FLokBauLaeuft = false;
  QList<TZentraleLokEintrag> Neu = std::move(FLokBau.Liste());
  QHash<QString, QList<int>> Index = std::move(FLokBau.Index());
  FLokBau = TEcosLokBau();
  if (Neu.isEmpty() && FLokBauZeilen > 0) {
    LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : keine Lok der Antwort lesbar, Lokliste bleibt"), 1);
    FLokAdressenGescheitert = true;
  } else {
    // The file is written once the protocols are in as well.
    LokEinlesenBeginnen();
    FLokListe = std::move(Neu);
    ++FLokListeStand;
    // The index was built with the nodes: the protocols that follow find their rows at once.
    FLokIndex = std::move(Index);
    FLokIndexStand = FLokListeStand;
    FLokIndexGroesse = FLokListe.size();
    FLokListeUnsicher = false;
    FLokModell.Geaendert();
    FZiel.LokAnzahlZeigen(QStringLiteral("Loks eingelesen : %1").arg(FLokListe.size()));
  }
  FLokAdressenEingelesen = true;
}

void TEcosStation::LokBauAbbrechen() {
  if (FLokBauJob) TZeitBasis::Instanz().Abbrechen(FLokBauJob);
  FLokBauJob = 0;
  FLokBauLaeuft = false;
  FLokBau = TEcosLokBau();
}

void TEcosStation::LoksEinlesenID_Protocol(const TEcosEnde &Ende) {
  if (Ende.Fehler()) {
    LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : Lok-Protokolle nicht eingelesen (") +
                       Ende.Zeile + QLatin1Char(')'),
                   1);
    ProtokolleAbschliessen(false);
    if (FLokEinlesenLaeuft) LokEinlesenVerwerfen(QStringLiteral("Lok-Protokolle nicht eingelesen"));
  } else {
    // Each line names its locomotive: the station's lists are not sorted. The lines were set as
    // they came (ListeAngehaengt); a line not read yet is read now.
    const QStringList &Memo = FParser.ProtocolMemo();
    if (FProtokolleGelesen > Memo.size()) {
      ProtokolleAbschliessen(false);
      FProtokolleGelesen = 0;
    }
    while (FProtokolleGelesen < Memo.size()) ProtokollZeileLesen(Memo.at(FProtokolleGelesen));
    ProtokolleAbschliessen(true);
  }
  FLokProtokolleEingelesen = true;
  if (!Ende.Fehler()) LokEinlesenBeenden();
  NachrichtAnAlle(WM_LOK_DATEN_CHANGE_2, 0, 0);
  if (!Ende.Fehler()) Save_LokListe();
}

void TEcosStation::ListeAngehaengt(TEcosListe Liste, const QString &Zeile) {
  if (Liste == TEcosListe::ProtocolMemo && FProtokolleGelesen + 1 == FParser.ProtocolMemo().size())
    ProtokollZeileLesen(Zeile);
  if (Liste == TEcosListe::LokMemo && FLokLeser.Zeilen() + 1 == FParser.LokMemo().size()) FLokLeser.Zeile(Zeile);
  FZiel.ListeAngehaengt(Liste, Zeile);
}

void TEcosStation::ListeGeleert(TEcosListe Liste) {
  if (Liste == TEcosListe::ProtocolMemo) {
    // The lines set so far are no longer those of the import: put back what they changed.
    ProtokolleAbschliessen(false);
    FProtokolleGelesen = 0;
  }
  if (Liste == TEcosListe::LokMemo) {
    FLokLeser = TEcosLokZeilenLeser(FV.LokZeilenZusammenfuegen);
    LokBauAbbrechen(); // a new reply replaces the one whose nodes were being built
  }
  FZiel.ListeGeleert(Liste);
}

void TEcosStation::ProtokollZeileLesen(const QString &Zeile) {
  // The import's first line: an index of the list as it is now (the log-on's address import left
  // one). What each row had before is kept in pieces that never move (a list that grows would copy
  // every row kept so far, tens of ms at some line of a long reply).
  if (FProtokolleGelesen++ == 0) {
    if (FLokIndexStand != FLokListeStand || FLokIndexGroesse != FLokListe.size()) LokIndexErneuern();
    FProtokollZeilen.reserve(FLokListe.size());
  }
  const QString Id = EcosLokId(Zeile);
  if (Id.isEmpty()) return;
  bool Da = false;
  const QString Wert = AttributWert(Zeile, QStringLiteral("protocol"), &Da);
  QString Protokoll;
  qint32 Fahrstufen = 0;
  if (!Da || !EcosProtokollUebersetzen(Wert.trimmed(), Protokoll, Fahrstufen)) return;
  if (FProtokolleVorher.empty()) FProtokolleVorherStand = FLokListeStand;
  for (int i : LokZeilen(Id)) {
    TZentraleLokEintrag &E = FLokListe[i];
    FProtokolleVorher.push_back({i, Id, E.Protokoll, E.Fahrstufen});
    E.Protokoll = Protokoll;
    E.Fahrstufen = Fahrstufen;
    FProtokollZeilen.append(i);
  }
}

void TEcosStation::ProtokolleAbschliessen(bool Behalten) {
  if (!Behalten) {
    // Newest first, so a row set twice gets its first value back. A list sorted meanwhile finds
    // its rows by their id.
    const bool GleicheReihenfolge = FProtokolleVorherStand == FLokListeStand;
    for (auto V = FProtokolleVorher.crbegin(); V != FProtokolleVorher.crend(); ++V)
      for (int i : GleicheReihenfolge ? QList<int>{V->Zeile} : LokZeilen(V->Id)) {
        if (i >= FLokListe.size() || FLokListe.at(i).ID != V->Id) continue;
        TZentraleLokEintrag &E = FLokListe[i];
        E.Protokoll = V->Protokoll;
        E.Fahrstufen = V->Fahrstufen;
        FProtokollZeilen.append(i);
      }
  }
  FProtokolleVorher.clear();
  ProtokollZeilenMelden();
}

void TEcosStation::ProtokollZeilenMelden() {
  if (FProtokollZeilen.isEmpty()) return;
  // One range per run of neighbouring rows: a tree view visits each row of a range it hears of,
  // so a range never spans rows that did not change.
  std::sort(FProtokollZeilen.begin(), FProtokollZeilen.end());
  const qsizetype n = FProtokollZeilen.size();
  for (qsizetype a = 0; a < n;) {
    qsizetype b = a;
    while (b + 1 < n && FProtokollZeilen.at(b + 1) <= FProtokollZeilen.at(b) + 1) ++b;
    FLokModell.BereichGeaendert(FProtokollZeilen.at(a), FProtokollZeilen.at(b), 3, 4); // "Protocol", "Fahrstufen"
    a = b + 1;
  }
  FProtokollZeilen.clear();
}

void TEcosStation::LokEinlesenBeginnen() {
  if (FLokEinlesenLaeuft) return; // the list from before the first part stays the one to put back
  FLokEinlesenLaeuft = true;
  FLokListeVorher = FLokListe;
  FLokListeUnsicherVorher = FLokListeUnsicher;
}

void TEcosStation::LokEinlesenBeenden() {
  FLokEinlesenLaeuft = false;
  FLokListeVorher.clear();
}

void TEcosStation::LokEinlesenVerwerfen(const QString &Grund) {
  FLokEinlesenLaeuft = false;
  FLokListe = FLokListeVorher;
  ++FLokListeStand;
  FLokListeUnsicher = FLokListeUnsicherVorher;
  FLokListeVorher.clear();
  FLokModell.Geaendert();
  LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : ") + Grund +
                     QStringLiteral(", Lokliste und Datei bleiben wie vorher"),
                 1);
  FZiel.LokEinlesenFertig(true); // the menu is usable again, the waiting note goes
}

QHash<QString, QList<int>> TEcosStation::LokIndex() const {
  QHash<QString, QList<int>> Index;
  Index.reserve(FLokListe.size());
  for (int i = 0; i < FLokListe.size(); ++i) Index[FLokListe.at(i).ID].append(i);
  return Index;
}

QList<int> TEcosStation::LokZeilen(const QString &Id) {
  if (FLokIndexStand != FLokListeStand || FLokIndexGroesse != FLokListe.size()) LokIndexErneuern();
  const QList<int> Zeilen = FLokIndex.value(Id);
  for (int i : Zeilen)
    if (i >= FLokListe.size() || FLokListe.at(i).ID != Id) {
      LokIndexErneuern();
      return FLokIndex.value(Id);
    }
  return Zeilen;
}

void TEcosStation::LokProtokol_Einfugen(const QString &Id, const QString &Protokoll) {
  // One reply block of the whole-list import per locomotive: the views are told of the rows that
  // changed only.
  QString P;
  qint32 Fahrstufen = 0;
  if (!EcosProtokollUebersetzen(Protokoll, P, Fahrstufen)) return;
  for (int i : LokZeilen(Id)) {
    TZentraleLokEintrag &E = FLokListe[i];
    E.Protokoll = P;
    E.Fahrstufen = Fahrstufen;
    FLokModell.ZeileGeaendert(i);
  }
}

void TEcosStation::LokIndexErneuern() {
  FLokIndex = LokIndex();
  FLokIndexStand = FLokListeStand;
  FLokIndexGroesse = FLokListe.size();
}

void TEcosStation::MagEinlesenID_Adresse(const TEcosEnde &Ende) {
  if (Ende.Fehler()) {
    // A refused query keeps list, table and file; the log-on goes on.
    LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : Magnetartikel Adressen nicht eingelesen : ") +
                       Ende.Zeile,
                   1);
    FMagAdressenEingelesen = true;
    return;
  }
  FMagnetArtListe.clear();
  MagnetArtTabelleLeeren(FMagnetArtTabelle);
  const QStringList Zeilen = FParser.MagnetArtAdresseMemo();
  for (const QString &Zeile : Zeilen) {
    QString ID;
    int Nr = 0;
    if (!MagAdressZeileLesen(Zeile, ID, Nr)) continue;
    TEcosMagRecord M;
    M.ID = ID;
    M.Adresse = Nr;
    M.Name.clear();
    M.Protokoll.clear();
    FMagnetArtListe.append(M);
    MagnetArtTabelleEintragen(FMagnetArtTabelle, Nr, ID);
    // The ECoS 2 asks for control of each accessory as soon as its line is read, and again with
    // the whole list below: it gets two requests per accessory, the other stations one.
    if (FV.MagnetSteuernBeimLesen) Senden(EcosBefehl::SteuernErzwingen(ID));
  }
  FMagDateiDefekt = false;
  FMagnetModell.Neu();
  FMagAdressenEingelesen = true;
  Save_MagnetArtListe();
  // Control of every accessory of the list, in list order, on every station.
  for (const TEcosMagRecord &M : FMagnetArtListe)
    Senden(EcosBefehl::SteuernErzwingen(M.ID));
}

void TEcosStation::MagEinlesenID_Name(const TEcosEnde &Ende) {
  if (Ende.Fehler()) {
    LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) + QStringLiteral(" : Magnetartikel Namen nicht eingelesen : ") +
                       Ende.Zeile,
                   1);
    FMagNamenEingelesen = true;
    return;
  }
  if (!FMagnetArtListe.isEmpty()) {
    const QStringList Zeilen = FParser.MagnetArtNameMemo();
    for (const QString &Zeile : Zeilen) {
      QString ID, Name;
      if (!MagNamenZeileLesen(Zeile, ID, Name)) continue;
      for (TEcosMagRecord &M : FMagnetArtListe)
        if (M.ID == ID) M.Name = Name;
    }
    FMagnetModell.Geaendert();
  }
  // Also for a station without accessories, so that the log-on goes on.
  FMagNamenEingelesen = true;
  NachrichtAnAlle(WM_MAG_DATEN_OK, 0, 0);
  Save_MagnetArtListe();
}

void TEcosStation::S88ModuleEinlesen(const TEcosEnde &Ende) {
  // An error reply keeps the modules read before; the import still counts as finished.
  if (!Ende.Fehler()) {
    for (TEcosS88Record &M : FS88ModulTabelle) M = TEcosS88Record();
    FS88ModulAnzahl = 0;
    const QStringList Zeilen = FParser.S88ModuleMemo();
    for (const QString &Zeile : Zeilen) {
      if (FS88ModulAnzahl >= S88ModulTabellenGroesse) {
        LogBuchEintrag(QString::fromUtf8(FV.Anzeigename) +
                           QStringLiteral(" : mehr als 32 S88 Module, übrige nicht eingelesen"),
                       1);
        break;
      }
      TEcosS88Record &M = FS88ModulTabelle[FS88ModulAnzahl];
      M.ID = Zeile.left(3);
      // Numbered by the module's id, as its state reports are: 100 has contacts 1 to 16, 101 17 to
      // 32 (the station's list is not sorted, and its ids need not follow each other).
      int Id = 0;
      if (EcosZahl(M.ID, Id) && Id >= S88ErsteModulId)
        for (int j = 1; j <= 16; ++j) M.KontaktNr[size_t(j)] = 16 * (Id - S88ErsteModulId) + j;
      ++FS88ModulAnzahl;
    }
    FZiel.S88ModuleGelesen(QStringLiteral("S88 eingelesen : S88 Module : %1 Gleiskontakte : %2")
                               .arg(FS88ModulAnzahl)
                               .arg(FS88ModulAnzahl * 16));
    FParser.ListeLeeren(TEcosListe::S88Memo);
    // The ids as the station named them (its lists are not sorted).
    for (int k = 0; k < FS88ModulAnzahl; ++k) {
      const QString &Id = FS88ModulTabelle[k].ID;
      Senden(EcosBefehl::View(Id));
      Senden(EcosBefehl::Set(Id, QStringLiteral("ports[16]")));
    }
    // The station reports a change only: the power state it is in and the contacts occupied now
    // are asked (the replies take the paths of the status and state events).
    Senden(EcosBefehl::Status());
    for (int k = 0; k < FS88ModulAnzahl; ++k)
      Senden(EcosBefehl::ModulZustand(FS88ModulTabelle[k].ID));
  }
  FS88ModuleEingelesen = true;
  NachrichtAnAlle(WM_S88_DATEN_OK, 0, 0);
  NachrichtAnAlle(WM_VERBINDENFERTIG, 0, 0);
}

// ------------------------------------------------------------------ disconnect

void TEcosStation::Trennen() {
  for (int i = 0; i < FLokListe.size(); ++i) {
    const TZentraleLokEintrag &E = FLokListe.at(i);
    if (E.View || E.Control) {
      TZentraleLokEintrag &M = FLokListe[i];
      M.View = false;
      M.Control = false;
      FLokModell.ZeileGeaendert(i);
    }
    Senden(EcosBefehl::SteuerungFreigeben(FLokListe.at(i).ID));
  }
  Senden(EcosBefehl::ViewFreigeben(EcosObjekt::Loks));
  for (const TEcosMagRecord &M : FMagnetArtListe)
    Senden(EcosBefehl::SteuerungFreigeben(M.ID));
  Senden(EcosBefehl::ViewFreigeben(EcosObjekt::Magnetartikel));
  Senden(EcosBefehl::ViewFreigeben(EcosObjekt::Objekt20));
  for (int i = 0; i < FS88ModulAnzahl; ++i)
    Senden(EcosBefehl::ViewFreigeben(FS88ModulTabelle[i].ID));
  Senden(EcosBefehl::ViewFreigeben(EcosObjekt::Rueckmelder));
  Senden(EcosBefehl::Power(false));
  PowerGemeldet(false, FV.Nummer);
  Senden(EcosBefehl::ViewFreigeben(EcosObjekt::Zentrale));
  FClientThread.Beenden();
  NachschrittAbbrechen();
  EmpfangRegeln(); // no parser step takes lines now: receiving goes on, what is too many is dropped
  FRegistrierenTimer.SetEnabled(false);
  FVerbindung.Schliessen(); // closes once the commands above have left
  FVerbunden = false;
}
