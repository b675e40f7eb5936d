#pragma once
// The link to the project's command station as the layout's run time sees it, and the one list of
// what is held for the station while it cannot be reached.
//
// The station kernel reports its link down when a connection is asked for, when it is lost or
// closed, and (the Intellibox) while its box is silent; it reports it up when its log-on is done
// and what was held has gone out. Before the first report no station is in play (a project run
// without one): nothing is held and nothing is refused.
//
// What is held, whoever gave it (the run time, or a kernel that takes the user's commands while its
// box cannot be reached), is kept once per object:
//   - a locomotive (by its key: the station's address of the decoder, or the ECoS family's object
//     id) has at most one held command, its newest state: speed, direction, functions. A newer
//     command for it takes the place of the held one (the place in the order too). Its giver
//     applies the command with the meaning it has live (TLokBefehl, LokBefehlAnwenden) over what
//     is held, else over the station's last confirmed state: the state that goes out is the one
//     the station would have reached had it carried out each command when it was given.
//   - an accessory (by its number) has at most one held command, its newest position.
//   - a step of the run time that waits for the link (a train's arrival, the end of a stop's waiting
//     time) is held on its own, in the order it fell due.
// When the link is up again they go out, each once: first the run time's held stops, then the rest
// in the order of each one's newest command. Just before, the run time may hold what it sends
// again for what was under way (a route's turnouts, then its train's speed): each takes the place
// of what is held for its object, so it goes out once, after the rest. Then the run time hears
// that the link is back
// (TStationsVerbindungDienst, installed by the train control), so it may resume what was under way
// and start routes again. A kernel that must send them one at a time (the Intellibox, one command
// per poll cycle) takes them itself with NaechstenGehaltenenSenden before it reports the link up.
// A link that goes down also ends what the station refused (core/Ablehnungen.h).
//
// Threading: main thread only.

#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>
#include <vector>

enum class TStationsVerbindung { OhneStation, Unten, Oben };

class TStationsVerbindungDienst {
public:
  virtual ~TStationsVerbindungDienst() = default;
  // The link went down (from up, or from no station at all) — train control (now).
  virtual void VerbindungUnten() {}
  // What is held is about to go out (StationsVerbindungNachholenMelden): what the run time holds
  // now takes the place of what is held for the same objects and goes out after the rest — train
  // control (now).
  virtual void VerbindungNachholen(bool /*MitPower*/, bool /*ZustandBehalten*/) {}
  // The log-on is done and what was held has gone out — train control (now).
  virtual void VerbindungOben() {}
};

// The installed service, or a default one that does nothing.
TStationsVerbindungDienst &StationsVerbindungDienst();
// Installs a service; nullptr goes back to the default. Returns the one installed before.
TStationsVerbindungDienst *StationsVerbindungDienstSetzen(TStationsVerbindungDienst *Dienst);

// The kernels' report: Oben false when a connection is asked for, lost or closed; true when the
// log-on is done (what is still held goes out first, in its order). A report of the state already
// in force changes nothing.
void StationsVerbindungMelden(bool Oben);
// The kernel's report that its log-on is done (or its silent box answers again) and what is held
// is about to go out, before the first of it goes: the run time holds now what it sends again for
// what was under way (TStationsVerbindungDienst::VerbindungNachholen). MitPower: what is held goes
// out only with the station's track power on (the Intellibox). ZustandBehalten: the link was down
// only while the station was silent, and it kept what it carried out (an Intellibox that answers
// again without a new log-on): what it answered before is done, and what it had not done is held.
// Once per outage; a kernel that does not report it has it reported with its report up (MitPower
// and ZustandBehalten false), before anything held goes out.
void StationsVerbindungNachholenMelden(bool MitPower, bool ZustandBehalten);
TStationsVerbindung StationsVerbindung();
// A station is in play and its link is not up.
bool StationsVerbindungUnten();
// The kernel's report while its link is down after the log-on: it sends what is held only once the
// station's track power is on (the Intellibox takes no turnout command without it), so the link
// stays down until the station's Go. Ignored while the link is not down; the link's next report
// (up or down) ends it.
void StationsVerbindungWartetAufGoMelden(bool Wartet);
// The link is down and what is held waits for the station's Go.
bool StationsVerbindungWartetAufGo();

using TGehaltenId = quint64;

// The order in which commands were given: each call gives the next number (never 0).
quint64 StationsBefehlReihe();

// The newest state held for a locomotive.
struct TLokZustand {
  qint32 Speed = 0;
  qint32 Richtung = 0; // 1 forward
  std::array<bool, 17> Funktion{}; // [0] light, [1]..[16] F1..F16
  // The direction before the held commands, -1 when not known: when Richtung differs, the state
  // goes out as a direction change (speed 0 first).
  qint32 RichtungVorher = -1;
  // Every held command set functions only (a follow-up address's function command).
  bool NurFunktionen = false;
  // The functions a held command switched (bit n for function n): they go out even where the
  // panel shows that state already.
  quint32 FunktionenGeschaltet = 0;
  bool Gewendet() const { return RichtungVorher >= 0 && RichtungVorher != Richtung; }
};

// One command for a locomotive, as it was given: what it changes. Applied over a state
// (LokBefehlAnwenden) it has the meaning it has with the station there:
//   Speed               the speed Wert;
//   Umkehren            speed 0 and the opposite of the state's direction (two give the first back);
//   Richtung            speed 0 and the direction Wert (1 forward);
//   FunktionSetzen      function Wert on (An) or off;
//   FunktionUmschalten  function Wert the other way (the same key twice: as before).
// Functions are 0 (the light) to 16.
struct TLokBefehl {
  enum class TArt { Speed, Umkehren, Richtung, FunktionSetzen, FunktionUmschalten };
  TArt Art = TArt::Speed;
  qint32 Wert = 0;
  bool An = false;
  static TLokBefehl Fahren(qint32 Speed) { return {TArt::Speed, Speed, false}; }
  static TLokBefehl Wenden() { return {TArt::Umkehren, 0, false}; }
  static TLokBefehl RichtungSetzen(qint32 Richtung) { return {TArt::Richtung, Richtung, false}; }
  static TLokBefehl Funktion(qint32 Nr, bool An) { return {TArt::FunktionSetzen, Nr, An}; }
  static TLokBefehl FunktionWechseln(qint32 Nr) { return {TArt::FunktionUmschalten, Nr, false}; }
  bool Fahrbefehl() const { return Art == TArt::Speed || Art == TArt::Umkehren || Art == TArt::Richtung; }
};

// The command over the state: what it changes, as it would live (a switched function is marked in
// FunktionenGeschaltet). A function number out of range changes nothing.
void LokBefehlAnwenden(TLokZustand &Zustand, const TLokBefehl &Befehl);

// The command being given now, from where it is given (a panel's operation, a test page's
// handler): while it is broadcast to the station's kernel, the kernel reads it here
// (GegebenerLokBefehl) to hold it with its meaning, and says here when it dropped it (not
// connected). Scopes nest: the outermost one counts (a direction change sends its speed 0 inside
// its own scope). Main thread only.
class TLokBefehlGeben;
const std::vector<TLokBefehl> *GegebenerLokBefehl();
const TLokZustand *GegebenerLokBefehlVorher();
void GegebenenLokBefehlVerwerfen();

class TLokBefehlGeben {
public:
  // Vorher: the giver's state of the locomotive before the command (a panel's fields). A command
  // of more than one change (the Intellibox test page's light, which sends its speed too) gives
  // them in their order.
  explicit TLokBefehlGeben(const TLokBefehl &Befehl, std::optional<TLokZustand> Vorher = {});
  TLokBefehlGeben(std::vector<TLokBefehl> Befehle, std::optional<TLokZustand> Vorher);
  ~TLokBefehlGeben();
  TLokBefehlGeben(const TLokBefehlGeben &) = delete;
  TLokBefehlGeben &operator=(const TLokBefehlGeben &) = delete;
  // This scope is the outermost one: its command is the one given.
  bool Aussen() const { return FAussen; }
  // The kernel dropped the command (it was given while the station was not connected).
  bool Verworfen() const { return FVerworfen; }

private:
  friend void GegebenenLokBefehlVerwerfen();
  friend const std::vector<TLokBefehl> *GegebenerLokBefehl();
  friend const TLokZustand *GegebenerLokBefehlVorher();
  std::vector<TLokBefehl> FBefehle;
  std::optional<TLokZustand> FVorher;
  bool FAussen = false;
  bool FVerworfen = false;
};
// The command being given now (its changes in order), nullptr when none (a message from anywhere
// else).
const std::vector<TLokBefehl> *GegebenerLokBefehl();
// The giver's state before it, nullptr when no command is being given or its giver gave none.
const TLokZustand *GegebenerLokBefehlVorher();
// The kernel's report that it dropped the command being given now (nothing while none is).
void GegebenenLokBefehlVerwerfen();

// Holds the newest state of locomotive Lok: it takes the place of what is held for it (whose
// Verworfen is called). Senden sends the state when its turn comes; Vorrang puts a stop of the run
// time before every other held command (a held stop keeps it while the newer state's speed is 0). Reihe 0 is now (StationsBefehlReihe); a command given
// earlier and held only now keeps its own. Besitzer names who sent it (see
// GehalteneDesBesitzersVerwerfen). Returns the entry's id (never 0).
TGehaltenId LokBefehlHalten(qint32 Lok, const TLokZustand &Zustand, std::function<void(const TLokZustand &)> Senden,
                            std::function<void()> Verworfen = {}, bool Vorrang = false, quint64 Reihe = 0,
                            const void *Besitzer = nullptr);
// The state held for locomotive Lok, nullptr when none (valid until the list changes).
const TLokZustand *GehaltenerLokZustand(qint32 Lok);
// The same for an accessory: its newest position.
TGehaltenId MagnetartikelBefehlHalten(qint32 Nr, qint32 Stellung, std::function<void(qint32)> Senden,
                                      std::function<void()> Verworfen = {}, quint64 Reihe = 0,
                                      const void *Besitzer = nullptr);
// The position held for accessory Nr, nullptr when none.
const qint32 *GehalteneStellung(qint32 Nr);
// A newer command for the locomotive went out another way: what is held for it is dropped (its
// Verworfen is called). False when nothing was held.
bool LokBefehlVerwerfen(qint32 Lok);
bool MagnetartikelBefehlVerwerfen(qint32 Nr);

// Runs Aktion now (returns 0), or, while the link is down, holds it as a step of the run time
// until the link is up again (returns its id, never 0).
TGehaltenId StationsBefehl(std::function<void()> Aktion);
// A held entry whose owner is gone: it is dropped without running (and without Verworfen).
void StationsBefehlVerwerfen(TGehaltenId Id);
// Every held entry of this Besitzer is dropped so (the kernel that sends them is going).
void GehalteneDesBesitzersVerwerfen(const void *Besitzer);
// Takes the first held entry in the order they go out and sends it (runs it); false when nothing
// is held.
bool NaechstenGehaltenenSenden();
// The number of held entries.
int GehalteneStationsBefehle();
// A program start: no station in play and nothing held (what a run before left goes).
void StationsVerbindungZuruecksetzen();
