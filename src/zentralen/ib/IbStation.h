#pragma once
// The station kernel of the Intellibox / Twin-Center: the part of its interface window that is
// not view. It owns the serial link's use (through TIBLeitung), the log-on (steps 0 to 5 on
// IB1AnmeldenTimer), the 50 ms poll (TIBClientThread, a periodic job of the time base), the send
// queue of driving commands (BefehlsQueue) and every P50X exchange.
//
// No exchange waits: a command is written and its answer comes by the link's BeiDaten call, byte
// by byte or in pieces, into the command's decoder; the waits are one-shot jobs of the time base
// (1000 ms for the first byte before the link is up, 300 ms after; 150 ms after each further
// byte). One command is on the line at a time: commands asked for meanwhile (a turnout, power)
// wait in order behind it, and a poll cycle starts only while nothing is on the line or waiting.
// An answer fails when it is missing, late, short, or does not fit the shape of its command (a
// decoder says broken, or bytes follow its end, or bytes come with no command on the line); then a
// log-book line and nothing of that answer is used.
//
// The box answers every command it knows, in order, however late: after a failed answer nothing
// that comes can be told apart from a late answer to an earlier command. So once connected, a
// failed answer puts the link out of step, and it is brought back in step before anything else is
// sent: the kernel asks for the version (XVer), whose answer it knows byte for byte from the
// log-on and which no other answer resembles, throws away every byte until that answer has come
// whole, and then waits for the line to fall quiet: RuheMs when every version question it sent
// has been answered; else the box lost some or is still answering them, each answer about as long
// after the one before as the questions were apart, so the quiet must outlast SpaeteAntwortMs and
// the time between the last two answers. Until a version answer has come the question goes again
// every SpaeteAntwortMs (the box may have lost it). No answer that comes later than the rest is
// ever taken for a later command's, however late the box is.
//
// Each exchange counts once: a poll cycle or a command of the user's (a turnout, power, a
// locomotive command sent again) that fails adds one to FehlZyklen, one that is answered sets it
// back to 0; a user command's failure never marks a poll cycle failed. While the link is out of
// step, every SpaeteAntwortMs adds one more. MaxFehlZyklen in a row while connected count as a
// lost link (so a box that never answers in time, or never falls quiet, is given up); a link lost
// before the log-on's last step ends the log-on as a failed one.
//
// The track power is reported on the bus (WM_RECIEVE_POWERON / OFF) when it differs from the
// last report since the connect (or since the box fell silent), not at every status query.
//
// A command the box has not answered is not done. A turnout command or a queued locomotive command
// whose answer failed is sent again (MaxWiederholungen times at most, then a log-book line and the
// box's last confirmed state is shown). From the StummAbFehlZyklen-th failure in a row after the
// log-on until a poll cycle is answered again the box counts as silent: the kernel reports its
// link down (core/StationsVerbindung), so the run time holds what falls due and starts no route.
// While the kernel has its link reported down (the box silent, given up, disconnected, or its
// log-on under way) it holds what it is given (from the panels, the plan, the test pages) in the
// one held list there, one entry per decoder address (its newest state; a follow-up address is an
// address of its own) and per turnout (its newest position); what is not yet done when the box
// falls silent or is given up (the send queue, turnout commands without an answer, commands
// waiting to go again after "try later") joins it, in the order it was given. A command given
// while held carries its kind and value from where it is given (core/StationsVerbindung.h,
// TLokBefehlGeben: the panel's operations, the test page's handlers) and goes with its live
// meaning over the address's held state, which starts as the box's last confirmed state (the
// speed bar sets the speed, a direction change sets speed 0 and its direction, a function key
// switches its function: ZugHalten). While a command is
// held, the plan and the panel are given the box's last confirmed state of its turnout or
// locomotive (when the box confirmed one since the connect), and the command's own state once the
// box has taken it.
//
// After the log-on's last step, or the first answered cycle after a silence, the held entries go
// out before the link is reported up (after a silence that began with the link up, as one over
// which the box kept its state: what it answered before is not sent again): one per poll cycle (with the power on), in the place of a
// queued command, in the list's order (the run time's held stops first, then by each one's newest
// command); a held direction change goes as the drive command with speed 0, then the newest
// speed. Only once nothing is held is the link reported up, so no route starts before. The send
// queue itself (commands given while connected, kept while the power is off) stays in order, one
// item per cycle: with the power off after the log-on what is held waits for it, and what is given
// meanwhile goes into the queue (taking the place of what is held for the same address or
// turnout; a turnout command is not sent while the power is off), behind what is held. While it
// waits so, each cycle's status tells the station link (StationsVerbindungWartetAufGoMelden), so
// that a refused route start names the Go, not the connection or the log-on.
//
// The box's "try later" answers (XTrnt 0x09 and 0x10: its turnout or I2C buffer is full; XLok
// 0x08: its locomotive buffer is full) send the command again, MaxSpaeter times at most,
// SpaeterMs apart, on a one-shot job; a newer command for the same turnout or locomotive takes the
// place of the waiting one. Still refused: a log-book line, and the plan or the panel is given the
// box's last confirmed state of that turnout or locomotive. A turnout the box refuses outright
// (0x02 address out of range, 0x06 power off, 0x0E an address it cannot switch) gets its message
// box and then the same as a turnout still refused after "try later" (WeicheAbgelehnt): it goes
// out as MagnetArtikelAbgelehnt (core/Bus.h) with the box's last confirmed position, or -1 when the
// box has confirmed none since the connect (the plan then shows what it had before the click); a
// turnout command the box took goes out as MagnetArtikelAngenommen. The box and the log-book line
// of a turnout's refusal come once per refusal episode (core/Ablehnungen.h); the box comes once no
// turnout command is on the line or waiting, after the refusals were reported, and names the
// turnouts refused since the last box, so a route whose turnouts are all refused gets one box
// ("Halt Error abgeschaltet!6 : Weichen 2, 3"). XTrnt's 0x40 is a warning (the
// box's turnout queue is 75 % full): the command was taken; a log-book line, at most one per
// KeineAntwortMeldungMs.
//
// The line's faults reach the log book at most once per KeineAntwortMeldungMs each: a missing or
// late answer (whatever the command), and line noise (bytes with no command on the line, an answer
// that does not fit its command, has bytes after its end or stops short); each line counts the
// faults it stands for since the one before. A port that went away (the adapter pulled) ends the
// link at once, with its name in the log book and the status bar.
//
// The kernel broadcasts its reports on the bus itself (core/Bus.h) and tells its window through
// TIBStationsZiel what to show, the contacts and the tracking table; the start window's log goes
// through core/StartFensterDienst. Links Qt6::Core and Qt6::SerialPort only.
//
// Threading: main thread only; ProtokolIBLock is held around one module's contacts and one
// locomotive report (then GleisKontaktLock inside, taken by SetKontakt).

#include "core/LokDaten.h"
#include "core/StationsVerbindung.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/StationsLeser.h"
#include "zentralen/ib/IbLeitung.h"
#include "zentralen/ib/P50x.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

extern std::recursive_mutex ProtokolIBLock;

// The poll worker: it only waits and hands one cycle to the main thread (a periodic job).
using TIBClientThread = TStationsLeser;

// One queued locomotive command.
struct TSendenBefehl {
  qint32 Befehl = 1; // 1 drive (XLok, then XFunc, XFunc2); 2 functions only (XFunc, XFunc2)
  qint32 Adresse = 0;
  qint32 Speed = 0;
  qint32 Richtung = 0; // 1 forward
  std::array<bool, 17> Funktion{}; // [0] light, [1]..[16] F1..F16
  int Wiederholungen = 0; // times sent again after the box's queue was full
  int Spaeter = 0;        // times sent again after the box said "try later"
  int OhneAntwort = 0;    // times written and not answered
  quint64 Reihe = 0;      // when it was given (StationsBefehlReihe)
};

// What the kernel needs of a train to queue its state.
struct TIBZug {
  int ZugIndex = 0;
  int Adresse = 0;
  int Speed = 0;
  int Richtung = 0;
  std::array<bool, 17> Funktion{};
  int Lokdatenformat = 0; // 1 Motorola: follow-up addresses carry F5..F16
  int Folgeadresse1 = 0, Folgeadresse2 = 0, Folgeadresse3 = 0;
  bool Funktionen9_16 = false;
};

class TIBStationsZiel {
public:
  virtual ~TIBStationsZiel() = default;
  // ---- what to show
  virtual void Protokoll(const QString &Zeile) = 0; // the interface log
  virtual void StatusPanel(int Panel, const QString &Text) = 0;
  virtual void PowerAnzeigen(bool An) = 0;  // the Go / Stop labels
  virtual void PowerUnbekannt() = 0;        // neither label lit: the link is gone
  virtual void HeissAnzeigen(bool Heiss) = 0; // the power group's colour
  virtual void VersionAnzeigen() = 0;        // the version labels (VersionTexte) are new
  virtual void VerbundenAnzeigen(bool Verbunden) = 0; // the connect button's caption
  virtual void FensterZeigen() = 0;
  // A message box with OK (through the dialog service); returns when it is closed.
  virtual void Meldung(const QString &Text) = 0;
  // ---- the program's state the poll writes and reads
  virtual int AnzahlGleiskontakte() = 0;
  virtual void SetKontakt(int Nr, int State) = 0;
  virtual bool ZugdatenGeladen() = 0;
  virtual void LokDatenGeaendert(const TLokDaten &Daten) = 0;
  // The trains with this address and functions 9 to 16 (their ZugIndex), and setting their F9..F16.
  virtual QList<int> ZuegeMitFunktionen9_16(int Adresse) = 0;
  virtual void Funktionen9_16Setzen(int ZugIndex, quint8 Bits) = 0;
};

class TIBStation {
public:
  static constexpr int PollMs = 50;
  static constexpr int ErstesByteAnmeldungMs = 1000;
  static constexpr int ErstesByteVerbundenMs = 300;
  static constexpr int NaechstesByteMs = 150;
  static constexpr int RuheMs = 150; // the line is quiet after this long without a byte
  // While the link is out of step: the version question goes again, and one more failure counts,
  // every this long.
  static constexpr int SpaeteAntwortMs = 1000;
  static constexpr int MaxFehlZyklen = 10;
  // This many failures in a row after the log-on: the box counts as silent (see the top).
  static constexpr int StummAbFehlZyklen = 2;
  static constexpr int MaxWiederholungen = 3;
  static constexpr int MaxSpaeter = 3;
  static constexpr int SpaeterMs = 100;
  // Log-book lines of one kind of fault (see the top): at most one per this long.
  static constexpr int KeineAntwortMeldungMs = 10000;
  static constexpr int TrennenWarteMs = 1000;

  TIBStation(TIBLeitung &Leitung, TIBStationsZiel &Ziel);
  ~TIBStation();
  TIBStation(const TIBStation &) = delete;
  TIBStation &operator=(const TIBStation &) = delete;

  // ---- link state
  bool IBVerbunden = false;
  bool IBPowerAn = false;
  bool IBHeiss = false;
  bool IBPowerOnByStart = false;
  int IBAnmeldeSchritt = 0;
  int IBAnmeldeVersuche = 0;
  TIBPortEinstellungen Einstellungen; // of the current connect
  // The version labels SPU, KPU, PPU, LIPU, DNC, Serial (as the window shows them).
  std::array<QString, 6> VersionTexte{QStringLiteral("SPU"), QStringLiteral("KPU"), QStringLiteral("PPU"),
                                      QStringLiteral("LIPU"), QStringLiteral("DNC"), QStringLiteral("Serial")};
  std::deque<TSendenBefehl> BefehlsQueue;
  int FehlZyklen = 0; // failed poll cycles in a row

  QString VerbindungDatei() const; // Data/Verbindung.ib1 of the program folder

  // ---- bus requests
  void Verbinden();  // WM_VERBINDEN: a running poll ends and the queue empties first
  void Trennen();    // WM_TRENNEN (while connected)
  void PowerEin();   // WM_POWERON: XPwrOn
  void PowerAus();   // WM_POWEROFF: XHalt, then XPwrOff
  void LokSpeed(const TIBZug &Zug); // WM_LOKSPEED
  void LokFunk(const TIBZug &Zug);  // WM_LOKFUNK
  void ZeigePower(int State);

  // ---- the steps. Each sends its command and returns; Dann runs when the step (with the queries
  // it leads to) is over, answered or failed.
  using TDann = std::function<void()>;
  void IB1AnmeldenTimerTimer();
  void AbfrageZyklus();
  void XVer(std::function<void(bool)> Dann);
  void XPwrOn(TDann Dann = {});
  void XPwrOff(TDann Dann = {});
  void XHalt(TDann Dann = {});
  void XStatus(TDann Dann = {});
  void XEvent(TDann Dann = {});
  void XEvtSen(TDann Dann = {});
  void XSensOff(TDann Dann = {});
  void XEvtTrn(TDann Dann = {});
  void XEvtLok(TDann Dann = {});
  void XFunc2Sts(int ZugIndex, int Adresse, TDann Dann = {});
  // Numbers above P50x::MaxWeiche are refused with a message; nothing is sent. Its "XTrnt"
  // log-book line (style 5) is left out while a route is tried again over a refused turnout
  // (TWiederholterVersuch, core/Ablehnungen.h).
  void XTrnt(int Nummer, int Position, TDann Dann = {});
  // Dann gets true when the item is done and may leave the queue.
  void XLok(TSendenBefehl &Item, std::function<void(bool)> Dann);
  void XFunc(TSendenBefehl &Item, std::function<void(bool)> Dann);
  void XFunc2(const TSendenBefehl &Item, TDann Dann = {});
  void RMModulSetzen(int Modul, quint8 Byte1, quint8 Byte2);

  // A command is on the line or waiting, or the line is being let fall quiet or brought back in
  // step.
  bool Beschaeftigt() const { return FLaufend.has_value() || !FWarten.empty() || FRuhe != 0 || FImTakt; }
  // The link is out of step: the kernel waits for its version answer and then for quiet.
  bool AusserTakt() const { return FImTakt; }
  // Commands waiting to be sent again after a "try later" answer.
  int WartendeWiederholungen() const { return int(FWeichenNochmal.size() + FLokNochmal.size()); }
  // A command is on the line and its answer is awaited (the version question out of step too).
  bool WartetAufAntwort() const { return FLaufend.has_value() || (FImTakt && FTaktBeantwortet == 0); }
  // The box counts as silent: the link is reported down and commands are held.
  bool Stumm() const { return FStumm; }
  // The kernel has its link reported down and holds what it is given (see the top); not while
  // what is held waits for the power after a log-on: then the send queue takes the commands.
  bool Haelt() const { return FHaelt && !FSendetGehaltenen && !WartetAufPower(); }
  // After a log-on or a silence what is held waits for the track power: it goes out with the Go.
  bool WartetAufPower() const { return FNachholen && !FStumm && !IBPowerAn; }
  // The held entries are going out; the link is reported up when none is left.
  bool Nachholen() const { return FNachholen; }

  TTimer IB1AnmeldenTimer;
  TIBClientThread ClientThread;

private:
  struct TAustausch {
    QByteArray Befehl;
    std::shared_ptr<P50x::TDecoder> Antwort;
    QString Name;
    std::function<void(bool)> Fertig;
    qint64 Gesendet = 0; // when it was written
    bool Zyklus = false; // part of a poll cycle (else the user's, or the log-on's)
    QByteArray Roh;      // the answer's bytes (kept for XVer only)
  };
  struct TWeicheNochmal {
    int Position = 0;
    TZeitBasis::JobId Job = 0;
  };
  struct TLokNochmal {
    TSendenBefehl Item;
    TZeitBasis::JobId Job = 0; // 0: on the line
  };
  // A turnout command given and not yet answered (or waiting to go again after "try later").
  struct TWeicheOffen {
    int Position = 0;
    quint64 Reihe = 0;
    int OhneAntwort = 0;
  };
  // Puts one command in line; Fertig(true) when its answer came whole and fits, Fertig(false)
  // (the cycle marked failed) otherwise.
  void Austausch(const QByteArray &Befehl, std::shared_ptr<P50x::TDecoder> Antwort, const QString &Name,
                 std::function<void(bool)> Fertig);
  void Ergebnis(const QByteArray &Befehl, const QString &Name, std::function<void(bool, quint8)> Fertig);
  void NaechsterAustausch();
  void DatenDa();
  void FristAbgelaufen();
  void Misslungen(const QString &Grund);
  void AustauschEnde(bool Ok);
  void RuheAbwarten();
  void RuheNeuStarten();
  void AlleAbbrechen();
  void TaktSuchen();
  void TaktFrage();
  void TaktTick();
  void TaktBytes(const QByteArray &Bytes);
  void TaktEnde();
  void FehlschlagZaehlen();
  void KeineAntwortMelden(const QString &Name);
  void SeltenMelden(const QString &Schluessel, const QString &Zeile);
  void ZyklusEnde();
  void WeicheSenden(int Nummer, int Position, int Versuch, TDann Dann);
  void WeicheNochmalVerwerfen(int Nummer);
  void WeicheAbgelehnt(int Nummer, const QString &Grund);
  void AbgelehnteVormerken(const QString &Text, int Nummer);
  void AbgelehnteZeigen();
  void LokNochmal(const TSendenBefehl &Item);
  void LokNochmalVerwerfen(int Adresse);
  void WeicheAnfordern(int Nummer, int Position, quint64 Reihe, TDann Dann);
  void WeicheOhneAntwort(int Nummer, int Folge);
  void WeicheGenommen(int Nummer, int Position, bool Neueste);
  void LokNochmalSenden(int Adresse);
  void LokOhneAntwortAufgeben(const TSendenBefehl &Item);
  void LokGenommen(const TSendenBefehl &Item);
  void LokBestaetigtZeigen(int Adresse);
  void StummMelden();
  void WiederDa();
  void LinkUntenMelden();
  void NachholenBeginnen();
  void GehaltenenSenden();
  void NachholenFertig();
  void GoWartenMelden();
  void NachgeholtAnstellen(const TSendenBefehl &Item);
  void OffeneHalten();
  void LokHalten(const TSendenBefehl &Item);
  void ZugHalten(const TIBZug &Zug, bool Funk);
  void LokZustandHalten(int Adresse, const TLokZustand &Zustand, quint64 Reihe);
  int RichtungVorHalten(int Adresse) const;
  void WeicheHalten(int Nummer, int Position, quint64 Reihe);
  void PortWeg();
  void LokBestaetigt(const TSendenBefehl &Item);
  void NochmalAbbrechen();
  void Anstellen(const TIBZug &Zug, bool Funk);
  void PollBeenden();
  // Verloren: the box was given up (Grund for the status bar, else "Verbindung verloren").
  void TrennenAbschliessen(bool Verloren, const QString &Grund = {});
  void Abgelehnt(const TSendenBefehl &Item, const QString &Befehl, quint8 Code);
  static QString Hex(const QByteArray &Bytes);

  TIBLeitung &FLeitung;
  TIBStationsZiel &FZiel;
  std::deque<TAustausch> FWarten;
  std::optional<TAustausch> FLaufend;
  bool FKontextZyklus = false; // commands asked for now belong to the poll cycle
  // Out of step (see the top of this file).
  QByteArray FVersionAntwort; // the log-on's XVer answer, byte for byte
  bool FImTakt = false;
  qint64 FTaktSeit = 0;       // the first version question
  int FTaktGefragt = 0;       // version questions written
  int FTaktBeantwortet = 0;   // version answers come whole
  qint64 FTaktLetzteAntwort = 0;
  qint64 FTaktAbstand = 0;    // between the last two version answers
  QByteArray FTaktPuffer;     // the last bytes, as long as the version answer
  TZeitBasis::JobId FTaktJob = 0;
  TZeitBasis::JobId FTaktRuhe = 0;
  std::optional<bool> FPowerGemeldet; // the last power report on the bus since the connect
  struct TKeineAntwort {
    qint64 Zuletzt = 0;
    int Seither = 0; // lines left out since the last one
    bool Gemeldet = false;
  };
  std::map<QString, TKeineAntwort> FKeineAntwort;
  std::map<int, TWeicheNochmal> FWeichenNochmal; // by turnout number
  std::map<int, int> FWeichenFolge;              // commands given per turnout (the newest counts)
  std::map<int, TLokNochmal> FLokNochmal;        // by address
  std::map<int, int> FWeichenBestaetigt;         // the box's last confirmed position
  std::map<int, TLokDaten> FLokBestaetigt;       // the box's last confirmed state, by address
  bool FStumm = false;        // the box counts as silent (see the top)
  bool FNurStille = false;    // the link is down only for a silence: the box kept its state
  bool FHaelt = false;        // the link is reported down: what is given is held
  bool FNachholen = false;    // the held entries go out, then the link is reported up
  bool FSendetGehaltenen = false; // a held entry is being sent: what it asks for goes out
  size_t FNachgeholt = 0;     // drive commands of held entries at the head of the send queue
  std::map<int, TWeicheOffen> FWeichenOffen; // by turnout number
  // The outright refusals whose box is still to come: each box text with the turnouts it refused.
  std::vector<std::pair<QString, std::set<int>>> FAbgelehntZuZeigen;
  // Shown in the box's last confirmed state while their command waits: the command's own state is
  // shown once the box has taken it.
  std::set<int> FLokZeigen, FWeicheZeigen;
  QByteArray FEmpfangen; // the bytes of the answer on the line so far
  TZeitBasis::JobId FFrist = 0;
  TZeitBasis::JobId FRuhe = 0;
  qint64 FRuheBis = 0; // the quiet wait ends by then at the latest
  bool FZyklusLaeuft = false;
  bool FZyklusFehler = false;
  TZeitBasis::JobId FTrennenJob = 0;
  int FFlush = 0;
};
