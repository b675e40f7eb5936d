#include "zentralen/ib/IbStation.h"

#include "core/Ablehnungen.h"
#include "core/Bus.h"
#include "core/LogBuch.h"
#include "core/StationsVerbindung.h"
#include "core/StartFensterDienst.h"
#include "plattform/Pfade.h"

#include <QTime>
#include <algorithm>
#include <utility>
#include <vector>

std::recursive_mutex ProtokolIBLock;

namespace {

QString FehlerText(const QString &Text, quint8 Code) { return Text + QString::number(Code); }

const QString LokBereich = QStringLiteral("Halt Error Lokadresse außerhalb des Bereichs (1 .. 10239)");
const QString QueueVoll = QStringLiteral("Halt Error Queues sind voll, Kommando wurde verworfen");

bool Angenommen(quint8 Code) { return Code == 0 || Code == 0x40 || Code == 0x41 || Code == 0x42; }

quint8 Bits(const std::array<bool, 17> &F, int Von) {
  quint8 B = 0;
  for (int i = 0; i < 8; ++i)
    if (F[size_t(Von + i)]) B |= quint8(1 << i);
  return B;
}

// Steps run one after the other: each gets the continuation to call when it is over. The chain
// stops early (and runs Dann) once Abbruch says so.
using TSchritt = std::function<void(std::function<void()>)>;
void Nacheinander(std::shared_ptr<std::vector<TSchritt>> S, size_t i, std::function<bool()> Abbruch,
                  std::function<void()> Dann) {
  if (i >= S->size() || (i > 0 && Abbruch())) {
    if (Dann) Dann();
    return;
  }
  (*S)[i]([S, i, Abbruch, Dann] { Nacheinander(S, i + 1, Abbruch, Dann); });
}

void Weiter(const std::function<void()> &Dann) {
  if (Dann) Dann();
}

// While it lives, commands asked for are the user's, not the poll cycle's (a turnout or power
// command may be asked for from within a report the cycle broadcasts).
class TNichtImZyklus {
public:
  explicit TNichtImZyklus(bool &Kontext) : FKontext(Kontext), FVorher(std::exchange(Kontext, false)) {}
  ~TNichtImZyklus() { FKontext = FVorher; }
  TNichtImZyklus(const TNichtImZyklus &) = delete;
  TNichtImZyklus &operator=(const TNichtImZyklus &) = delete;

private:
  bool &FKontext;
  bool FVorher;
};

// A Motorola train's follow-up addresses, each with the first of the train's functions it carries
// as its F1..F4 (F5..F8, with F9..F16 also F9..F12 and F13..F16).
std::vector<std::pair<int, int>> Folgeadressen(const TIBZug &Zug) {
  std::vector<std::pair<int, int>> A;
  if (Zug.Lokdatenformat != 1) return A;
  A.push_back({Zug.Folgeadresse1, 5});
  if (Zug.Funktionen9_16) {
    A.push_back({Zug.Folgeadresse2, 9});
    A.push_back({Zug.Folgeadresse3, 13});
  }
  return A;
}

} // namespace

TIBStation::TIBStation(TIBLeitung &Leitung, TIBStationsZiel &Ziel)
    : IB1AnmeldenTimer(3000), ClientThread([this] { AbfrageZyklus(); }), FLeitung(Leitung), FZiel(Ziel) {
  IB1AnmeldenTimer.OnTimer = [this] { IB1AnmeldenTimerTimer(); };
  ClientThread.SetInterval(PollMs);
  FLeitung.BeiDaten = [this] { DatenDa(); };
  FFlush = TZeitBasis::Instanz().FlushRegistrieren([this] { FLeitung.Leeren(); });
}

TIBStation::~TIBStation() {
  FLeitung.BeiDaten = nullptr;
  GehalteneDesBesitzersVerwerfen(this);
  TZeitBasis::Instanz().FlushEntfernen(FFlush);
  if (FTrennenJob) TZeitBasis::Instanz().Abbrechen(FTrennenJob);
  AlleAbbrechen();
  ClientThread.Beenden();
  IB1AnmeldenTimer.SetEnabled(false);
}

QString TIBStation::VerbindungDatei() const {
  const QString Pfad = ProgrammPfad() + QStringLiteral("Data/Verbindung.ib1");
  const QString Echt = PfadAufloesen(Pfad);
  return Echt.isEmpty() ? Pfad : Echt;
}

// ---- exchanges

QString TIBStation::Hex(const QByteArray &Bytes) {
  constexpr int Zeigen = 16;
  QString T = QString::fromLatin1(Bytes.left(Zeigen).toHex(' '));
  if (Bytes.size() > Zeigen) T += QStringLiteral(" …");
  return T;
}

void TIBStation::Austausch(const QByteArray &Befehl, std::shared_ptr<P50x::TDecoder> Antwort, const QString &Name,
                           std::function<void(bool)> Fertig) {
  TAustausch A;
  A.Befehl = Befehl;
  A.Antwort = std::move(Antwort);
  A.Name = Name;
  A.Fertig = std::move(Fertig);
  A.Zyklus = FKontextZyklus;
  FWarten.push_back(std::move(A));
  NaechsterAustausch();
}

void TIBStation::Ergebnis(const QByteArray &Befehl, const QString &Name, std::function<void(bool, quint8)> Fertig) {
  auto E = std::make_shared<P50x::TErgebnis>();
  Austausch(Befehl, E, Name, [E, Fertig](bool Ok) {
    if (Fertig) Fertig(Ok, E->Code);
  });
}

void TIBStation::NaechsterAustausch() {
  if (FLaufend || FRuhe || FImTakt || FWarten.empty()) return;
  FLaufend = std::move(FWarten.front());
  FWarten.pop_front();
  FLaufend->Gesendet = TZeitBasis::Instanz().Jetzt();
  FEmpfangen.clear();
  FLeitung.Verwerfen(); // bytes left from an earlier answer are never read as this one
  if (!FLeitung.IstOffen() || !FLeitung.Schreiben(FLaufend->Befehl)) {
    if (!FZyklusFehler && FehlZyklen == 0 && !FLeitung.Ausgefallen())
      LogBuchEintrag(QStringLiteral("Intellibox: %1 nicht gesendet, der Port schreibt nicht").arg(FLaufend->Name), 1);
    AustauschEnde(false);
    return;
  }
  FFrist = TZeitBasis::Instanz().Einmal(IBVerbunden ? ErstesByteVerbundenMs : ErstesByteAnmeldungMs,
                                        [this] { FristAbgelaufen(); });
}

void TIBStation::DatenDa() {
  const QByteArray Bytes = FLeitung.Lesen();
  if (Bytes.isEmpty()) return;
  if (FImTakt) {
    TaktBytes(Bytes);
    return;
  }
  if (FRuhe) { // thrown away: the line is not yet quiet
    RuheNeuStarten();
    return;
  }
  if (!FLaufend) {
    SeltenMelden(QStringLiteral("Rauschen"),
                 QStringLiteral("Intellibox: %1 Bytes ohne Befehl verworfen (%2)").arg(Bytes.size()).arg(Hex(Bytes)));
    RuheAbwarten();
    return;
  }
  const bool Roh = FLaufend->Name == QLatin1String("XVer");
  for (int i = 0; i < Bytes.size(); ++i) {
    if (FEmpfangen.size() < 64) FEmpfangen.append(Bytes[i]);
    if (Roh) FLaufend->Roh.append(Bytes[i]);
    const P50x::TStand Stand = FLaufend->Antwort->Byte(quint8(Bytes[i]));
    if (Stand == P50x::TStand::Kaputt) {
      Misslungen(QStringLiteral("passt nicht zum Befehl"));
      return;
    }
    if (Stand == P50x::TStand::Fertig) {
      if (i + 1 < Bytes.size()) {
        FEmpfangen += Bytes.mid(i + 1, 64 - FEmpfangen.size());
        Misslungen(QStringLiteral("mit Bytes nach ihrem Ende"));
        return;
      }
      AustauschEnde(true);
      return;
    }
  }
  TZeitBasis::Instanz().Abbrechen(FFrist);
  FFrist = TZeitBasis::Instanz().Einmal(NaechstesByteMs, [this] { FristAbgelaufen(); });
}

void TIBStation::FristAbgelaufen() {
  FFrist = 0;
  if (!FLaufend) return;
  if (!FEmpfangen.isEmpty()) {
    // It began and stopped short: what may follow cannot be told from noise.
    Misslungen(QStringLiteral("unvollständig"));
    return;
  }
  if ((!FLaufend->Zyklus || !FZyklusFehler) && !FLeitung.Ausgefallen()) KeineAntwortMelden(FLaufend->Name);
  AustauschEnde(false);
}

// One kind of fault for the box, whatever the command: at most one line per KeineAntwortMeldungMs,
// with the count of the failures it stands for since the last one.
void TIBStation::KeineAntwortMelden(const QString &Name) {
  SeltenMelden(QStringLiteral("Antwort"), QStringLiteral("Intellibox: keine gültige Antwort auf ") + Name);
}

void TIBStation::SeltenMelden(const QString &Schluessel, const QString &Zeile) {
  TKeineAntwort &K = FKeineAntwort[Schluessel];
  const qint64 Jetzt = TZeitBasis::Instanz().Jetzt();
  if (K.Gemeldet && Jetzt - K.Zuletzt < KeineAntwortMeldungMs) {
    ++K.Seither;
    return;
  }
  QString Text = Zeile;
  if (K.Seither > 0) Text += QStringLiteral(" (%1 Mal seit der letzten Meldung)").arg(K.Seither + 1);
  LogBuchEintrag(Text, 1);
  K.Gemeldet = true;
  K.Zuletzt = Jetzt;
  K.Seither = 0;
}

// Line noise, as bytes without a command are: limited as the missing answers are, on its own count.
void TIBStation::Misslungen(const QString &Grund) {
  if (!FLaufend->Zyklus || !FZyklusFehler)
    SeltenMelden(QStringLiteral("Rauschen"),
                 QStringLiteral("Intellibox: Antwort auf %1 %2, verworfen (%3)")
                     .arg(FLaufend->Name, Grund, FEmpfangen.isEmpty() ? QStringLiteral("-") : Hex(FEmpfangen)));
  AustauschEnde(false);
}

void TIBStation::AustauschEnde(bool Ok) {
  TZeitBasis::Instanz().Abbrechen(FFrist);
  FFrist = 0;
  if (!FLaufend) return;
  TAustausch A = std::move(*FLaufend);
  FLaufend.reset();
  if (Ok && A.Name == QLatin1String("XVer")) FVersionAntwort = A.Roh;
  if (!Ok) {
    // Connected, the box may still answer: back in step first. Before that, only the line's quiet.
    if (IBVerbunden && !FVersionAntwort.isEmpty()) TaktSuchen();
    else RuheAbwarten();
  }
  if (A.Zyklus) {
    if (!Ok) FZyklusFehler = true;
  } else if (IBVerbunden && !FTrennenJob) {
    if (Ok) FehlZyklen = 0;
    else FehlschlagZaehlen(); // may give the box up: then nothing is waiting any more
  }
  const bool Vorher = std::exchange(FKontextZyklus, A.Zyklus);
  if (A.Fertig) A.Fertig(Ok);
  FKontextZyklus = Vorher;
  NaechsterAustausch();
}

void TIBStation::FehlschlagZaehlen() {
  // The device is gone (the adapter pulled): no answer can come, and the user must plug it back.
  if (IBVerbunden && !FTrennenJob && FLeitung.Ausgefallen()) return PortWeg();
  if (++FehlZyklen >= MaxFehlZyklen && IBVerbunden && !FTrennenJob) {
    LogBuchEintrag(QStringLiteral("Intellibox antwortet nicht mehr: Verbindung verloren"), 1);
    FZiel.Protokoll(QStringLiteral("Intellibox antwortet nicht mehr"));
    TrennenAbschliessen(true);
    return;
  }
  // Silent once the log-on is done (its last step reported the link up).
  if (FehlZyklen >= StummAbFehlZyklen && !FStumm && IBVerbunden && !FTrennenJob && IBAnmeldeSchritt >= 5)
    StummMelden();
}

void TIBStation::PortWeg() {
  LogBuchEintrag(QStringLiteral("Intellibox: der Port %1 ist weg (Adapter ausgesteckt?): Verbindung verloren, "
                                "Adapter einstecken und neu verbinden")
                     .arg(Einstellungen.Port),
                 1);
  FZiel.Protokoll(QStringLiteral("Port %1 ist weg").arg(Einstellungen.Port));
  TrennenAbschliessen(true, QStringLiteral("Port weg: ") + Einstellungen.Port);
}

// ---- a silent box

void TIBStation::StummMelden() {
  FStumm = true;
  // Silent with the link up: the box keeps what it carried out (a silence while what was held
  // after a log-on goes out leaves the log-on's outage as it was).
  if (StationsVerbindung() == TStationsVerbindung::Oben) FNurStille = true;
  // Routes cut now go on at the power's next report: it comes with the first answered status.
  FPowerGemeldet.reset();
  LogBuchEintrag(QStringLiteral("Intellibox antwortet nicht: Befehle werden gehalten"), 1);
  LinkUntenMelden();
  OffeneHalten();
}

void TIBStation::WiederDa() {
  if (!FStumm) return;
  FStumm = false;
  LogBuchEintrag(QStringLiteral("Intellibox antwortet wieder: gehaltene Befehle werden gesendet"), 1);
  NachholenBeginnen();
}

// From now on what is given is held, until the held entries have gone out after a log-on.
void TIBStation::LinkUntenMelden() {
  FHaelt = true;
  FNachholen = false;
  StationsVerbindungMelden(false);
}

void TIBStation::NachholenBeginnen() {
  // the run time holds what it sends again (still held: the box's power is not needed yet)
  StationsVerbindungNachholenMelden(true, FNurStille);
  FNachholen = true;
  if (GehalteneStationsBefehle() == 0) NachholenFertig();
}

// What is held goes out only in a cycle with the track power on: until the Go the link stays
// down, and the run time says what it waits for (each cycle's status tells the power).
void TIBStation::GoWartenMelden() { StationsVerbindungWartetAufGoMelden(WartetAufPower()); }

// One poll cycle's share: the next held entry goes out (a step of the run time that sends nothing
// is run and the next one taken): its drive commands at the head of the send queue, before what
// was given while the power was off. Nothing left: the link is up.
void TIBStation::GehaltenenSenden() {
  while (FNachholen && !FStumm && FNachgeholt == 0) {
    const size_t Wartend = FWarten.size();
    FSendetGehaltenen = true;
    const bool Gesendet = NaechstenGehaltenenSenden();
    FSendetGehaltenen = false;
    if (!Gesendet) return NachholenFertig();
    if (FLaufend || FWarten.size() != Wartend) return; // a turnout command on the line
  }
}

void TIBStation::NachgeholtAnstellen(const TSendenBefehl &Item) {
  BefehlsQueue.insert(BefehlsQueue.begin() + FNachgeholt, Item);
  ++FNachgeholt;
}

void TIBStation::NachholenFertig() {
  FNachholen = false;
  FHaelt = false;
  FNurStille = false;
  StationsVerbindungMelden(true);
}

// Everything not yet done joins the held entries. Taken in the order it was given, so that of two
// commands for one address the newer one is held. Its exchanges not yet written are dropped (the
// poll cycle's with them: the next cycle starts afresh).
void TIBStation::OffeneHalten() {
  struct TOffen {
    quint64 Reihe;
    std::function<void()> Halten;
  };
  std::vector<TOffen> Offen;
  for (const TSendenBefehl &Q : BefehlsQueue) Offen.push_back({Q.Reihe, [this, Q] { LokHalten(Q); }});
  for (const auto &N : FLokNochmal) {
    const TSendenBefehl Q = N.second.Item;
    Offen.push_back({Q.Reihe, [this, Q] { LokHalten(Q); }});
  }
  for (const auto &W : FWeichenOffen) {
    const int Nummer = W.first;
    const TWeicheOffen O = W.second;
    Offen.push_back({O.Reihe, [this, Nummer, O] { WeicheHalten(Nummer, O.Position, O.Reihe); }});
  }
  BefehlsQueue.clear();
  FNachgeholt = 0;
  NochmalAbbrechen();
  FWeichenOffen.clear();
  const auto Vorher = FWarten.size();
  std::erase_if(FWarten, [](const TAustausch &A) {
    return A.Zyklus || A.Name == QLatin1String("XTrnt") || A.Name == QLatin1String("XLok") ||
           A.Name == QLatin1String("XFunc") || A.Name == QLatin1String("XFunc2");
  });
  if (FWarten.size() != Vorher && !FLaufend) FZyklusLaeuft = false;
  std::stable_sort(Offen.begin(), Offen.end(), [](const TOffen &a, const TOffen &b) { return a.Reihe < b.Reihe; });
  for (const TOffen &O : Offen) O.Halten();
}

// A command not done when the box fell silent or was given up: the address's whole state then, as
// the command carries it, in the held list (a function command of a follow-up address does not
// take the place of its held drive command).
void TIBStation::LokHalten(const TSendenBefehl &Item) {
  const TLokZustand *Vorher = GehaltenerLokZustand(Item.Adresse);
  TLokZustand Z;
  Z.Speed = Item.Speed;
  Z.Richtung = Item.Richtung;
  Z.Funktion = Item.Funktion;
  Z.NurFunktionen = Item.Befehl == 2 && (!Vorher || Vorher->NurFunktionen);
  Z.RichtungVorher = RichtungVorHalten(Item.Adresse);
  LokZustandHalten(Item.Adresse, Z, Item.Reihe);
}

// The direction the box drove the address in before what is held for it, -1 when not known.
int TIBStation::RichtungVorHalten(int Adresse) const {
  if (const TLokZustand *H = GehaltenerLokZustand(Adresse)) return H->RichtungVorher;
  const auto B = FLokBestaetigt.find(Adresse);
  return B != FLokBestaetigt.end() ? B->second.Richtung : -1;
}

// A command given while held: its kind and value, as it is given (GegebenerLokBefehl: a panel's
// operation, a test page's handler), go over the address's held state, which starts as the box's
// last confirmed state (the giver's state before the command when the box confirmed none since
// the connect): the state the box would have reached had it carried out each command when it was
// given. A message that brings no command (none is being given) holds what it carries: the speed
// and direction, or the functions. The follow-up addresses take the merged speed and direction,
// their F1..F4 the merged F5..F16.
void TIBStation::ZugHalten(const TIBZug &Zug, bool Funk) {
  const std::vector<TLokBefehl> *Befehl = GegebenerLokBefehl();
  const TLokZustand *Vorher = GegebenerLokBefehlVorher();
  const TLokZustand *H = GehaltenerLokZustand(Zug.Adresse);
  const auto B = FLokBestaetigt.find(Zug.Adresse);
  TLokZustand M;
  if (H) {
    M = *H;
  } else {
    M.Speed = Vorher ? Vorher->Speed : Zug.Speed;
    M.Richtung = Vorher ? Vorher->Richtung : Zug.Richtung;
    M.Funktion = Vorher ? Vorher->Funktion : Zug.Funktion;
    if (B != FLokBestaetigt.end()) {
      // the box confirms F0..F8; the panel keeps F9..F16
      M.Speed = B->second.Speed;
      M.Richtung = B->second.Richtung;
      for (int n = 0; n <= 8; ++n) M.Funktion[size_t(n)] = B->second.Funktion[size_t(n)];
    }
  }
  M.RichtungVorher = RichtungVorHalten(Zug.Adresse);
  M.NurFunktionen = false;
  if (Befehl) {
    for (const TLokBefehl &E : *Befehl) LokBefehlAnwenden(M, E);
  } else if (!Funk) {
    M.Speed = Zug.Speed;
    M.Richtung = Zug.Richtung;
  } else {
    M.Funktion = Zug.Funktion;
  }
  LokZustandHalten(Zug.Adresse, M, StationsBefehlReihe());
  for (const auto &[Adresse, Erste] : Folgeadressen(Zug)) {
    if (Adresse == 0) continue;
    const TLokZustand *HF = GehaltenerLokZustand(Adresse);
    TLokZustand F;
    F.Speed = M.Speed;
    F.Richtung = M.Richtung;
    for (int i = 0; i < 4; ++i) F.Funktion[size_t(i + 1)] = M.Funktion[size_t(Erste + i)];
    F.NurFunktionen = Funk && (!HF || HF->NurFunktionen);
    F.RichtungVorher = RichtungVorHalten(Adresse);
    LokZustandHalten(Adresse, F, StationsBefehlReihe());
  }
}

// The address's newest state in the held list; the kernel's own drive command sends it.
void TIBStation::LokZustandHalten(int Adresse, const TLokZustand &Z, quint64 Reihe) {
  LokBefehlHalten(
      Adresse, Z,
      [this, Adresse](const TLokZustand &S) {
        TSendenBefehl I;
        I.Befehl = S.NurFunktionen ? 2 : 1;
        I.Adresse = Adresse;
        I.Speed = S.Speed;
        I.Richtung = S.Richtung;
        I.Funktion = S.Funktion;
        I.Reihe = StationsBefehlReihe();
        LokNochmalVerwerfen(Adresse);
        if (I.Befehl == 1 && S.Gewendet() && S.Speed != 0) {
          TSendenBefehl Halt = I; // a direction change goes with speed 0 first
          Halt.Speed = 0;
          NachgeholtAnstellen(Halt);
        }
        NachgeholtAnstellen(I);
      },
      {}, false, Reihe, this);
  LokBestaetigtZeigen(Adresse);
}

void TIBStation::WeicheHalten(int Nummer, int Position, quint64 Reihe) {
  MagnetartikelBefehlHalten(
      Nummer, Position, [this, Nummer](qint32 P) { WeicheAnfordern(Nummer, P, StationsBefehlReihe(), {}); }, {}, Reihe,
      this);
  if (const auto B = FWeichenBestaetigt.find(Nummer); B != FWeichenBestaetigt.end()) {
    FWeicheZeigen.insert(Nummer);
    NachrichtAnAlle(WM_MAG_CHANGE, Nummer, B->second);
  }
}

// The panel is given the box's last confirmed state of the address, when it has one.
void TIBStation::LokBestaetigtZeigen(int Adresse) {
  const auto B = FLokBestaetigt.find(Adresse);
  if (B == FLokBestaetigt.end() || !FZiel.ZugdatenGeladen()) return;
  FLokZeigen.insert(Adresse);
  std::lock_guard<std::recursive_mutex> Sperre(ProtokolIBLock);
  FZiel.LokDatenGeaendert(B->second);
}

// ---- back in step

void TIBStation::TaktSuchen() {
  if (FImTakt) return;
  FImTakt = true;
  FTaktSeit = TZeitBasis::Instanz().Jetzt();
  FTaktGefragt = 0;
  FTaktBeantwortet = 0;
  FTaktLetzteAntwort = 0;
  FTaktAbstand = 0;
  FTaktPuffer.clear();
  FLeitung.Verwerfen();
  TaktFrage();
}

// A question the port would not take cannot be answered: the next try (and count) comes after
// RuheMs, not after a whole SpaeteAntwortMs.
void TIBStation::TaktFrage() {
  const bool Geschrieben = FLeitung.IstOffen() && FLeitung.Schreiben(P50x::XVer());
  if (Geschrieben) ++FTaktGefragt;
  TZeitBasis &Z = TZeitBasis::Instanz();
  if (FTaktJob) Z.Abbrechen(FTaktJob);
  FTaktJob = Z.Einmal(Geschrieben ? SpaeteAntwortMs : RuheMs, [this] { TaktTick(); });
}

void TIBStation::TaktTick() {
  FTaktJob = 0;
  if (!FImTakt) return;
  FehlschlagZaehlen();
  if (!FImTakt) return; // given up
  if (FTaktBeantwortet == 0) TaktFrage();
  else FTaktJob = TZeitBasis::Instanz().Einmal(SpaeteAntwortMs, [this] { TaktTick(); });
}

void TIBStation::TaktBytes(const QByteArray &Bytes) {
  const qint64 Jetzt = TZeitBasis::Instanz().Jetzt();
  const int n = int(FVersionAntwort.size());
  for (char B : Bytes) {
    FTaktPuffer.append(B);
    if (FTaktPuffer.size() > n) FTaktPuffer.remove(0, FTaktPuffer.size() - n);
    if (FTaktPuffer == FVersionAntwort) {
      if (FTaktBeantwortet > 0) FTaktAbstand = Jetzt - FTaktLetzteAntwort;
      ++FTaktBeantwortet;
      FTaktLetzteAntwort = Jetzt;
      FTaktPuffer.clear();
    }
  }
  if (FTaktBeantwortet == 0) return;
  // Every question answered: nothing more is due. Else the box lost some, or the answers of the
  // later ones are still to come: in order, each about as long after the one before as the
  // questions were apart (SpaeteAntwortMs), or as the last two answers were apart.
  qint64 Ruhe = RuheMs;
  if (FTaktBeantwortet < FTaktGefragt)
    Ruhe = qMax<qint64>(SpaeteAntwortMs, FTaktAbstand) + RuheMs;
  TZeitBasis &Z = TZeitBasis::Instanz();
  if (FTaktRuhe) Z.Abbrechen(FTaktRuhe);
  FTaktRuhe = Z.Einmal(Ruhe, [this] {
    FTaktRuhe = 0;
    TaktEnde();
  });
}

void TIBStation::TaktEnde() {
  TZeitBasis &Z = TZeitBasis::Instanz();
  if (FTaktJob) Z.Abbrechen(FTaktJob);
  if (FTaktRuhe) Z.Abbrechen(FTaktRuhe);
  FTaktJob = FTaktRuhe = 0;
  FImTakt = false;
  FLeitung.Verwerfen();
  NaechsterAustausch();
}

// The input is thrown away until no byte has come for RuheMs, at most ErstesByteAnmeldungMs long
// (a line that never falls quiet must not stop the poll from counting its failures).
void TIBStation::RuheAbwarten() {
  FLeitung.Verwerfen();
  FRuheBis = TZeitBasis::Instanz().Jetzt() + ErstesByteAnmeldungMs;
  RuheNeuStarten();
}

void TIBStation::RuheNeuStarten() {
  TZeitBasis &Z = TZeitBasis::Instanz();
  if (FRuhe) Z.Abbrechen(FRuhe);
  const qint64 Rest = qBound(qint64(0), FRuheBis - Z.Jetzt(), qint64(RuheMs));
  FRuhe = Z.Einmal(Rest, [this] {
    FRuhe = 0;
    FLeitung.Verwerfen();
    NaechsterAustausch();
  });
}

void TIBStation::AlleAbbrechen() {
  TZeitBasis &Z = TZeitBasis::Instanz();
  if (FFrist) Z.Abbrechen(FFrist);
  if (FRuhe) Z.Abbrechen(FRuhe);
  if (FTaktJob) Z.Abbrechen(FTaktJob);
  if (FTaktRuhe) Z.Abbrechen(FTaktRuhe);
  FFrist = FRuhe = FTaktJob = FTaktRuhe = 0;
  FImTakt = false;
  FWarten.clear();
  FLaufend.reset();
  FZyklusLaeuft = false;
  NochmalAbbrechen();
  FAbgelehntZuZeigen.clear(); // their turnout commands are gone with the rest
}

// ---- log-on

void TIBStation::Verbinden() {
  FNurStille = false;
  LinkUntenMelden();
  if (ClientThread.Laeuft() || IBVerbunden || FTrennenJob) {
    if (FTrennenJob) TZeitBasis::Instanz().Abbrechen(FTrennenJob);
    FTrennenJob = 0;
    PollBeenden();
  }
  AlleAbbrechen();
  IBVerbunden = false;
  if (FLeitung.IstOffen()) FLeitung.Schliessen();
  QStringList Hinweise;
  Einstellungen = IBPortLaden(VerbindungDatei(), &Hinweise);
  for (const QString &H : Hinweise) LogBuchEintrag(H, 1);
  IBAnmeldeSchritt = 0;
  IBAnmeldeVersuche = 0;
  FehlZyklen = 0;
  FStumm = false;
  FWeichenOffen.clear();
  // What the box confirmed on an earlier connect may have changed meanwhile.
  FWeichenBestaetigt.clear();
  FLokBestaetigt.clear();
  FKeineAntwort.clear();
  FPowerGemeldet.reset();
  FZiel.StatusPanel(1, QStringLiteral("Connecting..."));
  IB1AnmeldenTimer.SetEnabled(true);
}

void TIBStation::IB1AnmeldenTimerTimer() {
  switch (IBAnmeldeSchritt) {
  case 0: {
    if (FLeitung.ComPortVorhanden(Einstellungen.Port)) {
      QString Fehler;
      QStringList Hinweise;
      if (FLeitung.Oeffnen(Einstellungen, Fehler, Hinweise)) {
        for (const QString &H : Hinweise) LogBuchEintrag(H, 1);
        IBAnmeldeSchritt = 1;
      } else {
        // Step 0 runs again at the next tick.
        LogBuchEintrag(Einstellungen.Port + QStringLiteral(" : ") + Fehler, 1);
      }
      return;
    }
    IB1AnmeldenTimer.SetEnabled(false);
    const QString Text = Einstellungen.Port + QStringLiteral(" Existiert nicht !!") + QLatin1Char('\r') +
                         QStringLiteral(" Bitte Comport Auswählen");
    StartFensterLogZeile(Text);
    FZiel.StatusPanel(1, QStringLiteral("Port fehlt: ") + Einstellungen.Port);
    FZiel.Meldung(Text);
    StartFensterVerbergen();
    FZiel.FensterZeigen();
    FZiel.VerbundenAnzeigen(false);
    NachrichtAnAlle(WM_VERBINDENERROR, 0, 0);
    return;
  }
  case 1:
    ++IBAnmeldeVersuche;
    StartFensterLogStern();
    if (IBAnmeldeVersuche >= 3) {
      IB1AnmeldenTimer.SetEnabled(false);
      AlleAbbrechen();
      if (FLeitung.IstOffen()) FLeitung.Schliessen();
      FZiel.StatusPanel(1, QStringLiteral("Keine Antwort von ") + Einstellungen.Port);
      FZiel.VerbundenAnzeigen(false);
      NachrichtAnAlle(WM_VERBINDENERROR, 0, 0);
      return;
    }
    // A version question of the tick before that is still open is given up: one question per tick.
    AlleAbbrechen();
    if (FLeitung.IstOffen())
      XVer([this](bool Ok) {
        if (!Ok || IBAnmeldeSchritt != 1 || IBVerbunden) return;
        ClientThread.Starten();
        IBVerbunden = true;
        FZiel.Protokoll(QStringLiteral("ItellyBox / Twin-Center ist verbunden"));
        FZiel.StatusPanel(1, QStringLiteral("Connected to ") + Einstellungen.Port);
        FZiel.StatusPanel(2, QStringLiteral("IB Serial - ") + VersionTexte[5]);
        FZiel.VerbundenAnzeigen(true);
        NachrichtAnAlle(WM_VERBUNDEN, 0, 0);
        IBAnmeldeSchritt = 2;
        IB1AnmeldenTimer.SetInterval(1000);
      });
    return;
  case 2:
    if (IBPowerOnByStart) {
      XPwrOn();
      FZiel.Protokoll(QStringLiteral("XPwrOn"));
      StartFensterLogZeile(QStringLiteral("*") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) +
                           QStringLiteral("***** PowerOn *****"));
    }
    IBAnmeldeSchritt = 3;
    return;
  case 3:
    XSensOff();
    IBAnmeldeSchritt = 4;
    return;
  case 4:
    NachrichtAnAlle(WM_VERBINDENFERTIG, 0, 0);
    IBAnmeldeSchritt = 5;
    NachholenBeginnen(); // the link is up once what is held has gone out
    return;
  default:
    IB1AnmeldenTimer.SetEnabled(false);
    StartFensterVerbergen();
    return;
  }
}

void TIBStation::XVer(std::function<void(bool)> Dann) {
  auto V = std::make_shared<P50x::TVersion>();
  Austausch(P50x::XVer(), V, QStringLiteral("XVer"), [this, V, Dann](bool Ok) {
    if (!Ok) {
      if (Dann) Dann(false);
      return;
    }
    const QString Texte[6] = {V->Spu(), V->Kpu(), V->Ppu(), V->Lipu(), V->Dnc(), V->Seriennummer()};
    for (int i = 0; i < 6; ++i)
      if (!Texte[i].isEmpty()) VersionTexte[size_t(i)] = Texte[i];
    FZiel.VersionAnzeigen();
    // This answer decides: it carried a serial number or the log-on goes on trying.
    if (Dann) Dann(!Texte[5].isEmpty());
  });
}

// ---- disconnect

void TIBStation::PollBeenden() {
  ClientThread.Beenden();
  BefehlsQueue.clear();
  FNachgeholt = 0;
}

void TIBStation::Trennen() {
  if (!IBVerbunden || FTrennenJob) return;
  FZiel.Protokoll(QStringLiteral("Zentrale Getrennt"));
  NachrichtAnAlle(WM_POWEROFF, 0, 0);
  FTrennenJob = TZeitBasis::Instanz().Einmal(TrennenWarteMs, [this] {
    FTrennenJob = 0;
    TrennenAbschliessen(false);
  });
}

void TIBStation::TrennenAbschliessen(bool Verloren, const QString &Grund) {
  FNurStille = false;
  LinkUntenMelden();
  // Given up: what the box has not done waits for the next log-on.
  if (Verloren) OffeneHalten();
  FStumm = false;
  FWeichenOffen.clear();
  PollBeenden();
  IB1AnmeldenTimer.SetEnabled(false);
  AlleAbbrechen();
  FLeitung.Leeren();
  if (!FLeitung.Schliessen()) return;
  FZiel.Protokoll(QStringLiteral("Nicht verbunden"));
  StartFensterInfoZeile(QStringLiteral("Nicht verbunden"));
  FZiel.StatusPanel(0, QStringLiteral("Nicht verbunden"));
  FZiel.StatusPanel(1, !Grund.isEmpty() ? Grund
                       : (Verloren ? QStringLiteral("Verbindung verloren: ") : QStringLiteral("Getrennt: ")) +
                             Einstellungen.Port);
  FPowerGemeldet.reset();
  if (Verloren) {
    // Nothing is known of the track power any more.
    IBPowerAn = false;
    FZiel.StatusPanel(3, QStringLiteral("Power - ?"));
    FZiel.PowerUnbekannt();
  }
  FZiel.VerbundenAnzeigen(false);
  NachrichtAnAlle(WM_GETRENNT, 0, 0);
  IBVerbunden = false;
}

// ---- power

void TIBStation::ZeigePower(int State) {
  if (State != 0 && State != 1) return;
  IBPowerAn = State == 1;
  FZiel.StatusPanel(3, IBPowerAn ? QStringLiteral("Power - ON") : QStringLiteral("Power - OFF"));
  FZiel.PowerAnzeigen(IBPowerAn);
}

void TIBStation::PowerEin() {
  if (IBVerbunden) XPwrOn();
}

void TIBStation::PowerAus() {
  if (!IBVerbunden) return;
  XHalt();
  XPwrOff();
}

void TIBStation::XPwrOn(TDann Dann) {
  TNichtImZyklus K(FKontextZyklus);
  Ergebnis(P50x::XPwrOn(), QStringLiteral("XPwrOn"), [this, Dann](bool Ok, quint8 Code) {
    if (Ok && Code == 0) ZeigePower(1);
    else if (Ok) {
      FZiel.Meldung(Code == 6 ? QStringLiteral("IB Overheating Power Off")
                              : FehlerText(QStringLiteral("Halt Error XPwrOn "), Code));
      ZeigePower(0);
    }
    Weiter(Dann);
  });
}

void TIBStation::XPwrOff(TDann Dann) {
  TNichtImZyklus K(FKontextZyklus);
  Ergebnis(P50x::XPwrOff(), QStringLiteral("XPwrOff"), [this, Dann](bool Ok, quint8 Code) {
    if (Ok && Code == 0) ZeigePower(0);
    Weiter(Dann);
  });
}

void TIBStation::XHalt(TDann Dann) {
  TNichtImZyklus K(FKontextZyklus);
  Ergebnis(P50x::XHalt(), QStringLiteral("XHalt"), [this, Dann](bool Ok, quint8 Code) {
    if (Ok && Code == 0) ZeigePower(0);
    Weiter(Dann);
  });
}

void TIBStation::XSensOff(TDann Dann) {
  TNichtImZyklus K(FKontextZyklus);
  Ergebnis(P50x::XSensOff(), QStringLiteral("XSensOff"), [Dann](bool, quint8) { Weiter(Dann); });
}

// ---- the poll

void TIBStation::AbfrageZyklus() {
  if (FZyklusLaeuft || Beschaeftigt() || !FLeitung.IstOffen()) return;
  FZyklusLaeuft = true;
  FZyklusFehler = false;
  const bool Vorher = std::exchange(FKontextZyklus, true);
  XStatus([this] {
    if (FZyklusFehler || !IBPowerAn) return ZyklusEnde();
    XEvent([this] {
      if (FZyklusFehler) return ZyklusEnde();
      if (FNachholen) {
        GehaltenenSenden(); // a turnout goes on the line, a drive command below
        // the queue's own commands wait behind what is still held
        if (FNachholen && FNachgeholt == 0) return ZyklusEnde();
      }
      if (BefehlsQueue.empty()) return ZyklusEnde();
      TSendenBefehl &Item = BefehlsQueue.front();
      auto Danach = [this](bool Fertig) {
        if (Fertig && !BefehlsQueue.empty()) {
          BefehlsQueue.pop_front();
          if (FNachgeholt > 0) --FNachgeholt;
        }
        ZyklusEnde();
      };
      if (Item.Befehl == 1) XLok(Item, Danach);
      else XFunc(Item, Danach);
    });
  });
  FKontextZyklus = Vorher;
}

void TIBStation::ZyklusEnde() {
  if (!FZyklusLaeuft) return;
  FZyklusLaeuft = false;
  if (!FZyklusFehler) {
    FehlZyklen = 0;
    WiederDa();
    return;
  }
  FehlschlagZaehlen();
}

void TIBStation::XStatus(TDann Dann) {
  auto S = std::make_shared<P50x::TStatus>();
  Austausch(P50x::XStatus(), S, QStringLiteral("XStatus"), [this, S, Dann](bool Ok) {
    if (!Ok) return Weiter(Dann);
    if (S->StopTaste()) FZiel.Protokoll(QStringLiteral("IB/Twin-Center rote Taste wurde gedrückt!"));
    if (S->GoTaste()) FZiel.Protokoll(QStringLiteral("IB/Twin-Center grüne Taste wurde gedrückt!"));
    if (S->Heiss()) {
      if (!IBHeiss) FZiel.Protokoll(QStringLiteral("IB/Twin-Center zu HEIS !!!"));
      FZiel.HeissAnzeigen(true);
      IBHeiss = true;
    } else if (IBHeiss) {
      FZiel.HeissAnzeigen(false);
      FZiel.Protokoll(QStringLiteral("Twin-Center wieder OK"));
      IBHeiss = false;
    }
    IBPowerAn = S->PowerAn();
    GoWartenMelden();
    // Reported when it differs from the last report, not at every question.
    if (FPowerGemeldet != IBPowerAn) {
      FPowerGemeldet = IBPowerAn;
      NachrichtAnAlle(IBPowerAn ? WM_RECIEVE_POWERON : WM_RECIEVE_POWEROFF, 0, 0);
    }
    Weiter(Dann);
  });
}

void TIBStation::XEvent(TDann Dann) {
  auto E = std::make_shared<P50x::TEvent>();
  Austausch(P50x::XEvent(), E, QStringLiteral("XEvent"), [this, E, Dann](bool Ok) {
    if (!Ok) return Weiter(Dann);
    const quint8 B1 = E->Bytes[0], B2 = E->Bytes[1], B3 = E->Bytes[2];
    auto Schritte = std::make_shared<std::vector<TSchritt>>();
    auto Text = [this, Schritte](const char *T) {
      const QString Zeile = QString::fromUtf8(T);
      Schritte->push_back([this, Zeile](std::function<void()> W) {
        FZiel.Protokoll(Zeile);
        W();
      });
    };
    auto Frage = [Schritte](TSchritt S) { Schritte->push_back(std::move(S)); };
    auto Status = [this](std::function<void()> W) { XStatus(W); };
    if (B1 & 0x01) Frage([this](std::function<void()> W) { XEvtLok(W); });
    if (B1 & 0x02) {
      const QString Zeile = QStringLiteral("Lok Daten ") + QString::number(B1);
      Frage([this, Zeile](std::function<void()> W) {
        FZiel.Protokoll(Zeile);
        W();
      });
    }
    if (B1 & 0x04) Frage([this](std::function<void()> W) { XEvtSen(W); });
    if (B1 & 0x08) {
      Text("IB/Twin-Center grüne Taste wurde gedrückt!");
      Frage(Status);
    }
    if (B1 & 0x10) Text("there has been at least one non-PC attempt at changing the status of a reserved Turnout");
    if (B1 & 0x20) Frage([this](std::function<void()> W) { XEvtTrn(W); });
    if (B1 & 0x40) {
      Text("LSY   1: da war ein Lissy Event");
      Frage(Status);
    }
    static const char *const Texte2[6] = {"Short on an external Booster!", "Short on Lokmaus bus!",
                                          "Short from IB (internal) booster!",
                                          "Overload or short on PT, C/D or Rail Sync +/- lines!",
                                          "Illegal electrical contact btw PT, C/D or Rail Sync +/- and Poweron tracks!",
                                          "IB overheated!"};
    for (int i = 0; i < 6; ++i)
      if (B2 & (1 << i)) Text(Texte2[i]);
    if (B2 & 0x40) Frage(Status);
    static const char *const Texte3[7] = {"Programming Track Event!",
                                          "RS232 Overflow!",
                                          "Memory Event!",
                                          "Uebernahme einer Lok durch andere Controller!",
                                          "Fremdspannung vorhanden!",
                                          "CV-Meldung eingetroffen, Abfrage mit XEvtPT!",
                                          "Orts- oder Geschwindigkeitsrückmeldung eingetroffen"};
    for (int i = 0; i < 7; ++i)
      if (B3 & (1 << i)) Text(Texte3[i]);
    Nacheinander(Schritte, 0, [this] { return FZyklusFehler; }, Dann);
  });
}

void TIBStation::XEvtSen(TDann Dann) {
  auto S = std::make_shared<P50x::TEvtSen>();
  Austausch(P50x::XEvtSen(), S, QStringLiteral("XEvtSen"), [this, S, Dann](bool Ok) {
    if (Ok)
      for (const auto &M : S->Module) RMModulSetzen(M.Modul, M.Byte1, M.Byte2);
    Weiter(Dann);
  });
}

void TIBStation::RMModulSetzen(int Modul, quint8 Byte1, quint8 Byte2) {
  std::lock_guard<std::recursive_mutex> Sperre(ProtokolIBLock);
  if (Modul < 1 || Modul * 16 > FZiel.AnzahlGleiskontakte()) return;
  const int Erster = (Modul - 1) * 16 + 1;
  for (int i = 0; i < 16; ++i) {
    const quint8 B = i < 8 ? Byte1 : Byte2;
    FZiel.SetKontakt(Erster + i, (B >> (7 - i % 8)) & 1);
  }
}

void TIBStation::XEvtTrn(TDann Dann) {
  auto T = std::make_shared<P50x::TEvtTrn>();
  Austausch(P50x::XEvtTrn(), T, QStringLiteral("XEvtTrn"), [this, T, Dann](bool Ok) {
    if (Ok)
      for (const auto &W : T->Weichen) {
        FWeichenBestaetigt[W.Nummer] = W.Position;
        NachrichtAnAlle(WM_MAG_CHANGE, W.Nummer, W.Position);
      }
    Weiter(Dann);
  });
}

void TIBStation::XEvtLok(TDann Dann) {
  auto L = std::make_shared<P50x::TEvtLok>();
  Austausch(P50x::XEvtLok(), L, QStringLiteral("XEvtLok"), [this, L, Dann](bool Ok) {
    if (!Ok) return Weiter(Dann);
    for (const auto &E : L->Loks) {
      TLokDaten D;
      D.Befehl = 1;
      D.Adresse = E.Adresse;
      D.Speed = E.Speed;
      D.Richtung = E.Richtung;
      D.Funktion[0] = E.Licht;
      for (int i = 0; i < 8; ++i) D.Funktion[size_t(i + 1)] = (E.F1bisF8 >> i) & 1;
      FLokBestaetigt[D.Adresse] = D;
      if (FZiel.ZugdatenGeladen()) {
        std::lock_guard<std::recursive_mutex> Sperre(ProtokolIBLock);
        FZiel.LokDatenGeaendert(D);
      }
    }
    if (L->Loks.isEmpty()) return Weiter(Dann);
    const int Adresse = L->Loks.last().Adresse;
    FZiel.Protokoll(QStringLiteral("XEvtLok ") + QString::number(Adresse));
    auto Schritte = std::make_shared<std::vector<TSchritt>>();
    for (int Zug : FZiel.ZuegeMitFunktionen9_16(Adresse))
      Schritte->push_back([this, Zug, Adresse](std::function<void()> W) { XFunc2Sts(Zug, Adresse, W); });
    Nacheinander(Schritte, 0, [this] { return FZyklusFehler; }, Dann);
  });
}

void TIBStation::XFunc2Sts(int ZugIndex, int Adresse, TDann Dann) {
  if (!IBPowerAn) return Weiter(Dann);
  auto F = std::make_shared<P50x::TFunc2Sts>();
  Austausch(P50x::XFunc2Sts(Adresse), F, QStringLiteral("XFunc2Sts"), [this, F, ZugIndex, Dann](bool Ok) {
    if (Ok && F->Code == 0) FZiel.Funktionen9_16Setzen(ZugIndex, F->F9bisF16);
    Weiter(Dann);
  });
}

// ---- turnouts

void TIBStation::XTrnt(int Nummer, int Position, TDann Dann) {
  // a route tried again over a refused turnout repeats its commands: their echo stays out
  if (!WiederholterVersuchLaeuft()) LogBuchEintrag(QStringLiteral("XTrnt %1 %2").arg(Nummer).arg(Position), 5);
  if (Nummer < 0 || Nummer > P50x::MaxWeiche) {
    // The address has 11 bits: a larger number would switch another turnout.
    FZiel.Meldung(QStringLiteral("Weiche %1 nicht geschaltet: die Intellibox kennt nur die Weichen 1 .. %2")
                      .arg(Nummer)
                      .arg(P50x::MaxWeiche));
    return Weiter(Dann);
  }
  if (Nummer == 0) return Weiter(Dann);
  WeicheAnfordern(Nummer, Position, StationsBefehlReihe(), std::move(Dann));
}

void TIBStation::WeicheAnfordern(int Nummer, int Position, quint64 Reihe, TDann Dann) {
  if (Haelt()) {
    WeicheHalten(Nummer, Position, Reihe);
    return Weiter(Dann);
  }
  if (!FSendetGehaltenen) MagnetartikelBefehlVerwerfen(Nummer); // this command takes its place
  if (!IBPowerAn) return Weiter(Dann);
  WeicheNochmalVerwerfen(Nummer); // this command takes the place of one waiting to go again
  ++FWeichenFolge[Nummer];
  FWeichenOffen[Nummer] = TWeicheOffen{Position, Reihe, 0};
  WeicheSenden(Nummer, Position, 0, std::move(Dann));
}

// No answer: sent again, unless a newer command for the turnout was given or it is held.
void TIBStation::WeicheOhneAntwort(int Nummer, int Folge) {
  if (Folge != FWeichenFolge[Nummer]) return;
  const auto O = FWeichenOffen.find(Nummer);
  if (O == FWeichenOffen.end()) return;
  if (++O->second.OhneAntwort <= MaxWiederholungen) return WeicheSenden(Nummer, O->second.Position, 0, {});
  FWeichenOffen.erase(O);
  LogBuchEintrag(QStringLiteral("Intellibox: Weiche %1 nicht geschaltet, die Zentrale antwortet nicht").arg(Nummer), 1);
  FWeicheZeigen.erase(Nummer);
  if (const auto B = FWeichenBestaetigt.find(Nummer); B != FWeichenBestaetigt.end())
    NachrichtAnAlle(WM_MAG_CHANGE, Nummer, B->second);
}

void TIBStation::WeicheGenommen(int Nummer, int Position, bool Neueste) {
  FWeichenBestaetigt[Nummer] = Position;
  // The plan showed the box's state while the command waited: now the command's.
  if (Neueste && !GehalteneStellung(Nummer) && FWeicheZeigen.erase(Nummer))
    NachrichtAnAlle(WM_MAG_CHANGE, Nummer, Position);
}

void TIBStation::WeicheSenden(int Nummer, int Position, int Versuch, TDann Dann) {
  TNichtImZyklus K(FKontextZyklus);
  const int Folge = FWeichenFolge[Nummer];
  Ergebnis(P50x::XTrnt(Nummer, Position), QStringLiteral("XTrnt"),
           [this, Nummer, Position, Versuch, Folge, Dann](bool Ok, quint8 Code) {
    if (!Ok) {
      WeicheOhneAntwort(Nummer, Folge);
      AbgelehnteZeigen();
      return Weiter(Dann);
    }
    const bool Neueste = Folge == FWeichenFolge[Nummer];
    if (Neueste && Code != 0x09 && Code != 0x10) FWeichenOffen.erase(Nummer); // answered: done
    if (Ok && (Code == 0x09 || Code == 0x10)) {
      // The box's turnout or I2C buffer is full: again a little later, without waiting here,
      // unless a newer command for this turnout has been given meanwhile.
      if (Folge != FWeichenFolge[Nummer]) {
        AbgelehnteZeigen();
        return Weiter(Dann);
      }
      if (Versuch < MaxSpaeter) {
        TWeicheNochmal &N = FWeichenNochmal[Nummer];
        N.Position = Position;
        N.Job = TZeitBasis::Instanz().Einmal(SpaeterMs, [this, Nummer, Position, Versuch] {
          FWeichenNochmal.erase(Nummer);
          if (IBPowerAn) WeicheSenden(Nummer, Position, Versuch + 1, {});
          else FWeichenOffen.erase(Nummer);
        });
      } else {
        // told once per refusal episode (core/Ablehnungen.h)
        if (!MagnetArtikelIstAbgelehnt(Nummer))
          LogBuchEintrag(QStringLiteral("Intellibox: Weiche %1 nicht geschaltet, die Zentrale nimmt keine "
                                        "Weichenbefehle an (%2)")
                             .arg(Nummer)
                             .arg(Code),
                         1);
        FWeichenOffen.erase(Nummer);
        WeicheAbgelehnt(Nummer, QStringLiteral("%1 (die Zentrale nimmt keine Weichenbefehle an)").arg(Code));
      }
      AbgelehnteZeigen();
      return Weiter(Dann);
    }
    if (Ok && (Code == 0 || Code == 0x40)) {
      WeicheGenommen(Nummer, Position, Neueste);
      MagnetArtikelAngenommen(Nummer, Position);
    }
    if (Ok && Code == 0x40)
      // A warning: the box took the command, its turnout queue is 75 % full.
      SeltenMelden(QStringLiteral("XTrnt 0x40"),
                   QStringLiteral("Intellibox: die Weichen-Queue der Zentrale ist fast voll (64)"));
    if (Ok && (Code == 2 || Code == 6 || Code == 0x0E)) {
      QString Text;
      if (Code == 2) Text = FehlerText(QStringLiteral("Halt Error Weichenadresse außerhalb des Bereichs (1 .. 4095)"), Code);
      else if (Code == 6) Text = FehlerText(QStringLiteral("Halt Error abgeschaltet!"), Code);
      else Text = FehlerText(QStringLiteral("Halt Error Weichenadresse von der Zentrale abgelehnt "), Code);
      // the box once per refusal episode: a route tried again over the turnout does not bring it
      // back; it names the turnouts refused with it (AbgelehnteZeigen)
      if (!MagnetArtikelIstAbgelehnt(Nummer)) AbgelehnteVormerken(Text, Nummer);
      WeicheAbgelehnt(Nummer, Text);
    }
    AbgelehnteZeigen();
    Weiter(Dann);
  });
}

void TIBStation::AbgelehnteVormerken(const QString &Text, int Nummer) {
  for (auto &[T, Nummern] : FAbgelehntZuZeigen)
    if (T == Text) {
      Nummern.insert(Nummer);
      return;
    }
  FAbgelehntZuZeigen.push_back({Text, {Nummer}});
}

// The box of the turnouts refused outright, once no turnout command is on the line or waits
// behind it: the commands given together (a route's turnouts and signals go out in one go) share
// one box, each reason on its line with the turnouts it refused. It comes after their refusals
// were reported, so a route over them is stopped while it is open.
void TIBStation::AbgelehnteZeigen() {
  if (FAbgelehntZuZeigen.empty()) return;
  if (FLaufend && FLaufend->Name == QLatin1String("XTrnt")) return;
  for (const TAustausch &A : FWarten)
    if (A.Name == QLatin1String("XTrnt")) return;
  QStringList Zeilen;
  for (const auto &[Text, Nummern] : std::exchange(FAbgelehntZuZeigen, {})) {
    QStringList Liste;
    for (int n : Nummern) Liste << QString::number(n);
    Zeilen << Text + (Liste.size() == 1 ? QStringLiteral(" : Weiche ") : QStringLiteral(" : Weichen ")) +
                  Liste.join(QStringLiteral(", "));
  }
  FZiel.Meldung(Zeilen.join(QLatin1Char('\n')));
}

// The box did not switch the turnout (refused, or still refused after "try later"): reported as a
// refusal with the box's last confirmed position of it, or -1 when the box has confirmed none since
// the connect (the plan then goes back to what it showed before the click).
void TIBStation::WeicheAbgelehnt(int Nummer, const QString &Grund) {
  FWeicheZeigen.erase(Nummer);
  const auto B = FWeichenBestaetigt.find(Nummer);
  // a new command for it is answered within its tries and their "try later" rounds
  MagnetArtikelAbgelehnt(Nummer, B != FWeichenBestaetigt.end() ? B->second : -1, Grund,
                         (MaxWiederholungen + 1) * SpaeteAntwortMs + MaxSpaeter * SpaeterMs);
}

// ---- the send queue

void TIBStation::LokSpeed(const TIBZug &Zug) { Anstellen(Zug, false); }
void TIBStation::LokFunk(const TIBZug &Zug) { Anstellen(Zug, true); }

void TIBStation::Anstellen(const TIBZug &Zug, bool Funk) {
  if (Zug.Adresse == 0) return;
  if (Haelt()) return ZugHalten(Zug, Funk);
  std::vector<TSendenBefehl> Items;
  TSendenBefehl Haupt;
  Haupt.Befehl = 1;
  Haupt.Adresse = Zug.Adresse;
  Haupt.Speed = Zug.Speed;
  Haupt.Richtung = Zug.Richtung;
  Haupt.Funktion = Zug.Funktion;
  Items.push_back(Haupt);
  for (const auto &[Adresse, Erste] : Folgeadressen(Zug)) {
    TSendenBefehl F;
    F.Befehl = Funk ? 2 : 1;
    F.Adresse = Adresse;
    F.Speed = Zug.Speed;
    F.Richtung = Zug.Richtung;
    for (int i = 0; i < 4; ++i) F.Funktion[size_t(i + 1)] = Zug.Funktion[size_t(Erste + i)];
    Items.push_back(F);
  }
  for (TSendenBefehl &I : Items) {
    I.Reihe = StationsBefehlReihe();
    // The new item carries the train's whole state: what was held or waits to go again is older
    // (a follow-up address's function command leaves a held drive command of it).
    if (I.Befehl == 1) LokBefehlVerwerfen(I.Adresse);
    LokNochmalVerwerfen(I.Adresse);
    if (FSendetGehaltenen) NachgeholtAnstellen(I);
    else BefehlsQueue.push_back(I);
  }
}

void TIBStation::Abgelehnt(const TSendenBefehl &Item, const QString &Befehl, quint8 Code) {
  const QString Text = Code == 2 ? LokBereich : Code == 11 ? QueueVoll : Befehl + QStringLiteral(" Fehler ");
  LogBuchEintrag(FehlerText(Text, Code) + QStringLiteral(" (") + Befehl + QLatin1Char(' ') +
                     QString::number(Item.Adresse) + QLatin1Char(')'),
                 1);
}

void TIBStation::XLok(TSendenBefehl &Item, std::function<void(bool)> Dann) {
  if (Item.Adresse == 0) return Dann(true);
  LogBuchEintrag(QStringLiteral("XLOK ") + QString::number(Item.Adresse), 5);
  if (!IBPowerAn) return Dann(true);
  const std::array<bool, 4> F{Item.Funktion[1], Item.Funktion[2], Item.Funktion[3], Item.Funktion[4]};
  Ergebnis(P50x::XLok(Item.Adresse, Item.Speed, Item.Richtung, Item.Funktion[0], F), QStringLiteral("XLok"),
           [this, &Item, Dann](bool Ok, quint8 Code) {
             if (!Ok) { // not done: again while the box answers, else held with the rest
               if (++Item.OhneAntwort <= MaxWiederholungen) return Dann(false);
               LokOhneAntwortAufgeben(Item);
               return Dann(true);
             }
             if (Angenommen(Code)) {
               LokGenommen(Item);
               return XFunc(Item, [Dann](bool) { Dann(true); });
             }
             if (Code == 0x08) { // the box's locomotive buffer is full: again a little later
               LokNochmal(Item);
               return Dann(true);
             }
             if (Code == 11 && ++Item.Wiederholungen <= MaxWiederholungen) return Dann(false);
             Abgelehnt(Item, QStringLiteral("XLok"), Code);
             Dann(true);
           });
}

void TIBStation::XFunc(TSendenBefehl &Item, std::function<void(bool)> Dann) {
  if (Item.Adresse == 0) return Dann(true);
  if (!IBPowerAn) return Dann(false);
  Ergebnis(P50x::XFunc(Item.Adresse, Bits(Item.Funktion, 1)), QStringLiteral("XFunc"),
           [this, &Item, Dann](bool Ok, quint8 Code) {
             if (!Ok) return Dann(++Item.Wiederholungen > MaxWiederholungen);
             if (Angenommen(Code)) return XFunc2(Item, [Dann] { Dann(true); });
             if (Code != 2 && ++Item.Wiederholungen <= MaxWiederholungen) return Dann(false);
             Abgelehnt(Item, QStringLiteral("XFunc"), Code);
             Dann(true);
           });
}

void TIBStation::XFunc2(const TSendenBefehl &Item, TDann Dann) {
  const TSendenBefehl Kopie = Item;
  Ergebnis(P50x::XFunc2(Item.Adresse, Bits(Item.Funktion, 9)), QStringLiteral("XFunc2"),
           [this, Kopie, Dann](bool Ok, quint8 Code) {
             if (Ok && (Code == 2 || Code == 11)) Abgelehnt(Kopie, QStringLiteral("XFunc2"), Code);
             Weiter(Dann);
           });
}

// ---- "try later"

void TIBStation::WeicheNochmalVerwerfen(int Nummer) {
  const auto N = FWeichenNochmal.find(Nummer);
  if (N == FWeichenNochmal.end()) return;
  TZeitBasis::Instanz().Abbrechen(N->second.Job);
  FWeichenNochmal.erase(N);
}

void TIBStation::LokOhneAntwortAufgeben(const TSendenBefehl &Item) {
  LogBuchEintrag(QStringLiteral("Intellibox: Lok %1 nicht gefahren, die Zentrale antwortet nicht").arg(Item.Adresse), 1);
  LokBestaetigtZeigen(Item.Adresse);
}

// The box took the drive command. The panel showed the box's state while it waited: now the
// newest command's, unless a newer one for the address still waits.
void TIBStation::LokGenommen(const TSendenBefehl &Item) {
  LokBestaetigt(Item);
  if (!FLokZeigen.count(Item.Adresse) || GehaltenerLokZustand(Item.Adresse)) return;
  for (const TSendenBefehl &Q : BefehlsQueue)
    if (&Q != &Item && Q.Adresse == Item.Adresse && Q.Befehl == 1) return;
  FLokZeigen.erase(Item.Adresse);
  if (!FZiel.ZugdatenGeladen()) return;
  std::lock_guard<std::recursive_mutex> Sperre(ProtokolIBLock);
  FZiel.LokDatenGeaendert(FLokBestaetigt[Item.Adresse]);
}

void TIBStation::LokBestaetigt(const TSendenBefehl &Item) {
  TLokDaten D;
  D.Befehl = 1;
  D.Adresse = Item.Adresse;
  D.Speed = Item.Speed;
  D.Richtung = Item.Richtung;
  for (int i = 0; i <= 8; ++i) D.Funktion[size_t(i)] = Item.Funktion[size_t(i)];
  FLokBestaetigt[Item.Adresse] = D;
}

void TIBStation::LokNochmal(const TSendenBefehl &Item) {
  // A newer drive command for this address in the queue carries the train's state already.
  for (const TSendenBefehl &Q : BefehlsQueue)
    if (&Q != &Item && Q.Adresse == Item.Adresse && Q.Befehl == 1) return;
  if (Item.Spaeter >= MaxSpaeter) {
    LogBuchEintrag(QStringLiteral("Intellibox: Lok %1 nicht gefahren, die Zentrale nimmt keine Lokbefehle an (8)")
                       .arg(Item.Adresse),
                   1);
    const auto B = FLokBestaetigt.find(Item.Adresse);
    if (B != FLokBestaetigt.end() && FZiel.ZugdatenGeladen()) {
      std::lock_guard<std::recursive_mutex> Sperre(ProtokolIBLock);
      FZiel.LokDatenGeaendert(B->second);
    }
    return;
  }
  LokNochmalVerwerfen(Item.Adresse);
  const int Adresse = Item.Adresse;
  TLokNochmal &N = FLokNochmal[Adresse];
  N.Item = Item;
  ++N.Item.Spaeter;
  N.Job = TZeitBasis::Instanz().Einmal(SpaeterMs, [this, Adresse] { LokNochmalSenden(Adresse); });
}

// It stays in FLokNochmal while on the line (Job 0), so a silent box holds it with the rest.
void TIBStation::LokNochmalSenden(int Adresse) {
  const auto I = FLokNochmal.find(Adresse);
  if (I == FLokNochmal.end()) return;
  I->second.Job = 0;
  auto Item = std::make_shared<TSendenBefehl>(I->second.Item);
  const quint64 Reihe = Item->Reihe;
  XLok(*Item, [this, Item, Adresse, Reihe](bool Fertig) {
    const auto J = FLokNochmal.find(Adresse);
    if (J == FLokNochmal.end() || J->second.Job != 0 || J->second.Item.Reihe != Reihe) return; // replaced
    if (Fertig) {
      FLokNochmal.erase(J);
      return;
    }
    J->second.Item = *Item; // with its count of tries without an answer
    J->second.Job = TZeitBasis::Instanz().Einmal(SpaeterMs, [this, Adresse] { LokNochmalSenden(Adresse); });
  });
}

void TIBStation::LokNochmalVerwerfen(int Adresse) {
  const auto N = FLokNochmal.find(Adresse);
  if (N == FLokNochmal.end()) return;
  if (N->second.Job) TZeitBasis::Instanz().Abbrechen(N->second.Job);
  FLokNochmal.erase(N);
}

void TIBStation::NochmalAbbrechen() {
  for (const auto &N : FWeichenNochmal) TZeitBasis::Instanz().Abbrechen(N.second.Job);
  for (const auto &N : FLokNochmal)
    if (N.second.Job) TZeitBasis::Instanz().Abbrechen(N.second.Job);
  FWeichenNochmal.clear();
  FLokNochmal.clear();
}
