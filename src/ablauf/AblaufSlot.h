#pragma once
// One slot of the sequence executor: the queue of task copies of the program it runs, the
// countdown and wait state, and the two panes it writes (the task pane, one line per task of the
// loaded program, and the log). The executor has two slots; TAblaufSlotArt holds what differs.
//
// One step (Schritt, the handler of the slot's 1000 ms timer):
//  1. an empty queue does nothing (and switches the timer off, see below);
//  2. an inactive head task is done;
//  3. unless aborting, the head task's pane line turns blue while its log line is not shown;
//  4. unless aborting, its status text is built (three-digit countdown + the type's text; empty
//     when the train, stop or route it names is missing);
//  5./6. aborting sets the countdown to 0; a countdown above 0 goes down by 1, the status text is
//     appended once and the status line set blue, the task stays;
//  7. at 0 the status line is shown blue; aborting clears a route wait; a wait is polled; else the
//     task is carried out by its type;
//  8./9. aborting drops the task; a done task leaves the queue, its pane line turns green (unless
//     aborting), the last task ends the program, otherwise the next head's Delay is counted.
// A task with Delay d thus runs on the (d + 1)-th tick after it became the head.
//
// A queue that runs empty without a task marked LetzteAufgabe (a feeder that did not mark its last
// copy) ends like a program end without repeat: timer off, "Ablaufsteuerung beendet".
//
// Task types carried out: 0 (accessories, at once or by a watcher on a contact), 1 (routes, see
// below), 2 (functions), 3 (drive to a contact), 4 (reverse), 5 (place in a stop), 6 (sound, at
// once or by a watcher on its contact) and 7 (drive forward, through a train worker). Train
// commands go to the train-control queues with stop and route 999, which the queues' purge never
// matches. Waits polled: 1 (the route's train: ZugStatus 0, or 3 without WarteZeitAbwarten), 2
// (the train reaches the contact: ZugStatus 0 while Info is "Nach Kontakt Lauft") and 3 (the
// driven-forward train stops). Placing a train into a stop takes a train standing there off first,
// and the train off the display of a stop it stood in before.
//
// A route task checks its route itself, in this order: "1" the first contact free, "Kontakt n" an
// occupied contact of the route, "2" a train on the destination's display, "3" the start stop's
// waiting time not over, "4" a piece of the route locked by another route (the route run-time's
// reason "Min 1 Element in andere Fahrstrasse"). The first finding is reported once: red status
// line, the timer off and the error box (FehlerBox) up for "2" always and for the others while
// WartenBeiFehler is on; otherwise the slot goes on retrying silently. A route the run-time
// released because the station refused one of its turnouts (TFahrstrasse::AbgelehnteWeiche) is a
// finding of the same kind, seen while the slot waits for the route's train: "000" + name +
// "- Fehler - Weiche <n> von der Zentrale abgelehnt : <reason>"; the task is then tested and
// started again, each start over the refused turnout waiting for the station's answers
// (FahrstrasseStartWartet) with the line still saying the refusal, until the station carries
// the turnout out and the route runs. The box's answers are
// FehlerWarten, FehlerAbbrechen and FehlerLokLoeschen. Without findings the train standing on the
// start stop's display (with the task's address) is started by the route run-time's helper,
// which reserves the start stop only when the route is set; with Weiter the task is done and a
// route watcher (TThreatFahrstrasse) rewrites its log line, else the slot waits for the train's
// ZugStatus (wait 1). Slot 1 shows the box "FahrstrasseID 999" once per task whose route is
// missing; the task waits either way.
//
// While the station's link is down (core/StationsVerbindung.h) a route task waits with its
// status line + " wartet auf die Zentrale" (FahrstrasseStartGesperrt). An accessory task to be
// switched at once waits with the same line: its switching is held with the station's other held
// actions, runs at the log-on in the order it fell due, and only then is the element drawn
// switched and the task's "gestellt" line written, on the next tick. A task dropped meanwhile
// (abort, new start) drops its held switching. A contact watcher whose contact comes while the
// link is down holds its switching likewise.
//
// The slot marks and releases its program's start buttons and refills the program list through
// its owner (TAblaufAusfuehrung, ablauf/AblaufAusfuehrung.h); a slot without an owner (tests of
// the step alone) does neither.
//
// Threading: main thread only.

#include "ablauf/AblaufSteuerungDaten.h"
#include "core/StationsVerbindung.h"
#include "fahrzeuge/Zug.h"
#include "plattform/Zeitbasis.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class TAblaufAusfuehrung;
class TFahrstrasse;
class THaltestelle;

// Line colours of the panes.
enum TAblaufFarbe : qint32 { AblaufFarbeKeine = 0, AblaufFarbeGruen = 1, AblaufFarbeBlau = 2, AblaufFarbeRot = 3 };

struct TAblaufZeile {
  QString Text;
  qint32 Farbe = AblaufFarbeKeine;
  qint32 Stil = 0; // task pane: 0 black and upright, 1 red and struck through (an inactive task)
  bool operator==(const TAblaufZeile &) const = default;
};

// What the two slots do differently.
struct TAblaufSlotArt {
  int Nummer;                       // 1 or 2
  bool SoundMitKontaktImStatus;     // the sound task's status text names its trigger contact
  bool MagnetOhneElementStatus;     // type 0 with a contact and no element rewrites the status
  bool BeendetFahrplanAblauf;       // the program end clears FahrplanAblaufLauft
  bool FahrstrasseIdMeldung;        // a route task without a route shows "FahrstrasseID 999"
};
const TAblaufSlotArt &AblaufSlotArt(int Nummer);

// Settings shared by both slots (the executor window's menu), not stored.
struct TAblaufEinstellungen {
  bool WarteZeitAbwarten = true;
  bool WartenBeiFehler = true;
  bool WartenBisZuKontakt = true;
};
extern TAblaufEinstellungen AblaufEinstellungen;
// Set while slot 1 runs a queue fed by the timetable; log lines are then not rewritten.
extern bool FahrplanAblaufLauft;
// Seconds the timetable adds to the Delay of each task it queues into slot 1; 0 from the start,
// changed by nothing.
extern qint32 AblaufZusatzDelay1;
// The time of day as the executor writes it; tests replace it.
extern std::function<QString()> AblaufUhrzeit;

class TAblaufSlot {
public:
  explicit TAblaufSlot(int Nummer);
  // Cancels every job of the slot's watchers (the frame's end sequence), so none fires later.
  ~TAblaufSlot();
  TAblaufSlot(const TAblaufSlot &) = delete;
  TAblaufSlot &operator=(const TAblaufSlot &) = delete;

  const TAblaufSlotArt &Art;

  // The slot state.
  std::shared_ptr<TAblaufSteuerungProgramm> AblaufProgramm; // the loaded program, or none
  QList<std::shared_ptr<TAblaufSteuerungAufgabe>> AufgabenListe; // head = current task
  qint32 RestDelay = 0;
  qint32 AufgabeZeile = 0;
  qint32 WarteZustand = 0;   // 0 none, 1 route, 2 drive to contact, 3 drive forward
  qint32 FehlerZustand = 0;  // 0 none, 1 reported, 2 "Abbrechen", 3 "Lok Loeschen"
  bool ProgrammGeladen = false; // loaded from the list; kept at the program's end, cleared by abort and unload
  bool ProgrammLaeuft = false;
  bool ProgrammPause = false;
  bool ProgrammAbbrechen = false;
  bool Wiederholen = false;  // the slot's repeat box
  bool WaechterAbbrechen = false; // the contact and sound watchers are to stop waiting
  qint32 WaechterAnzahl = 0;      // watchers still waiting
  TTimer Timer{1000};
  bool SlotAusgewaehlt = false; // the target of the executor's commands
  QString ProgrammName = QStringLiteral("N"); // the program whose start buttons carry this slot's mark
  TAblaufAusfuehrung *Besitzer = nullptr;      // set by the owner

  // The error box of a route task that cannot start (the window shows it while Sichtbar).
  struct TFehlerBox {
    bool Sichtbar = false;
    QString Text;             // "Fehler - ..."
    bool LokLoeschen = false; // the "Lok Loeschen" button shown
  } FehlerBox;

  // The panes the engine writes and the window shows.
  QList<TAblaufZeile> Logbuch;
  QList<TAblaufZeile> AufgabenZeilen;

  // Starts the loaded program from its first task: the log cleared and started with
  // time + " Ablaufsteuerung : " + name + " gestartet" (also in the log book), fresh copies in the queue (the last one marked
  // LetzteAufgabe), RestDelay := the first task's Delay, line 0, abort and error state cleared,
  // the program's Laeuft set, its start buttons marked for this slot, the timer on. False without
  // a program or tasks.
  bool Starten();

  // The window's start command on this slot: a paused slot continues (Weiter), any other is
  // started afresh (Starten).
  void StartenOderWeiter();

  // Loads a program (one made by ProgrammeAusEditorLaden, held with AblaufProgrammHalten): panes
  // cleared, the slot selected, loaded and stopped, its watchers' abort flag cleared, one pane
  // line per task (an inactive one as Name + " Nicht Aktiv" in style 1, one with Weiter as Name +
  // " Weiter"). Route watchers of an earlier run end. False when the slot is not free (it holds a
  // program or has watchers waiting) or the program cannot be held.
  bool Laden(TAblaufSteuerungProgramm *Programm);
  // Unloads a slot that is not running and has no watchers waiting: panes cleared, the program's
  // start buttons released, the program let go.
  void Entladen();

  // The error box's answers: "Warten" retries without a new report, "Abbrechen" aborts the slot
  // (the program kept until its end), "Lok Loeschen" takes the train off the destination stop's
  // display on the next tick. Each hides the box and switches the timer on.
  void FehlerWarten();
  void FehlerAbbrechen();
  void FehlerLokLoeschen();

  // Pause: a running slot stops its timer and keeps its place; Weiter goes on from there. Both
  // write a green line and a line of asterisks into the log.
  void Pause();
  void Weiter();

  // The abort command: the slot drops its queued tasks, one per tick, its watchers stop waiting,
  // and the program is released at once (its Laeuft cleared, its start buttons released). A slot
  // halted on the error box goes on ticking, so the abort is carried out.
  void Abbrechen();

  // A watcher of this slot: looks at contact KontaktNr at once and then every 500 ms; once it is
  // occupied, Aktion runs WarteZeit ms later in the main thread. It ends without acting when the
  // slot is aborted (WaechterAbbrechen) or started anew, also during WarteZeit. WaechterAnzahl
  // counts the watchers not yet ended.
  void WaechterStarten(qint32 KontaktNr, qint32 WarteZeit, std::function<void()> Aktion);

  // A route watcher for Zug: rewrites log line LogZeile with Text + " Zug fährt" (blue, once, at
  // ZugStatus 2), " Zug Wartet" (blue, once, at 3) and " Beendet" (green, at 0, then it ends),
  // looking at once and then every 500 ms; at 0 after the run-time released Fahrstrasse because
  // the station refused one of its turnouts, Text + " - Fehler - Weiche <n> von der Zentrale
  // abgelehnt : <reason>" (red) instead. It ends without writing at an abort, a new start or load
  // of the slot, when the train is freed, and when the slot is freed.
  void FahrstrassenWaechterStarten(TZug *Zug, qint32 LogZeile, const QString &Text, TFahrstrasse *Fahrstrasse = nullptr);

  // One step (the timer's handler).
  void Schritt();

  // The line helpers.
  // Appends a line in Farbe (-1: the colour of the line before).
  void LogbuchZeileAnfuegen(const QString &Text, qint32 Farbe = -1);
  // Appends a task-pane line in style 0 or 1.
  void AufgabeZeileAnfuegen(const QString &Text, qint32 Stil);
  void LogbuchZeileSetzen(const QString &Text, int Zeile, qint32 Farbe);
  void AufgabeZeileSetzen(const QString &Text, int Zeile, qint32 Farbe);
  void AufgabeZeileFaerben(int Zeile, qint32 Farbe);

private:
  void SchrittDurchfuehren();
  // Tells the window (through the owner) that the panes or the error box may have changed, or
  // that its command states are to be set anew.
  void AnzeigeMelden();
  void StatusMelden();
  QString StatusText(const TAblaufSteuerungAufgabe &T) const;
  void StatusZeile(const QString &Text, qint32 Farbe);
  // Carries out T; true when T is done.
  bool Ausfuehren(TAblaufSteuerungAufgabe &T, const QString &Status);
  // Polls WarteZustand for T; true when T is done.
  bool Warten(TAblaufSteuerungAufgabe &T);
  void ProgrammEnde();
  bool FahrstrasseAusfuehren(TAblaufSteuerungAufgabe &T, const QString &Status);
  // A finding of the route test: the red status line Zeile, the timer off and the error box (Box)
  // up when LokLoeschen or WartenBeiFehler; otherwise FehlerZustand 1 and the task tested again
  // on the next tick. Reported once: nothing while FehlerZustand is 1 or 3.
  void BefundMelden(const QString &Zeile, const QString &Box, bool LokLoeschen);
  void TastenFreigeben();
  void ListeFuellen();
  // Drops the held switching of an accessory task (the task left the queue or the queue was
  // filled anew).
  void MagnetGehaltenVerwerfen();
  bool FOhneFahrstrasseGemeldet = false; // the "FahrstrasseID 999" box shown for the head task
  QString FAblehnungsZeile; // the refusal finding of the head route task, while it is tried again
  // The switching of the head accessory task, held while the station's link is down: its id until
  // it has run, the task it belongs to, and its status line once it has run.
  struct TGehaltenerMagnet {
    TGehaltenId Id = 0;
    std::weak_ptr<TAblaufSteuerungAufgabe> Aufgabe;
    bool Gesendet = false;
    QString Text;
  } FGehaltenerMagnet;
  quint64 FGeneration = 0;            // grows with each start; older watchers end
  QSet<TZeitBasis::JobId> FWaechterJobs;
};

// The route watcher's parameters and what it has reported (its job lives in its slot).
class TThreatFahrstrasse {
public:
  QPointer<TZug> Zug;
  QPointer<TFahrstrasse> Fahrstrasse; // the route its train runs, when known
  qint32 Slot = 1;
  qint32 LogZeile = 0;
  QString Text;
  bool FaehrtGemeldet = false;
  bool WartetGemeldet = false;
};

// The task's stop and its route, nullptr when an index lies outside its list or the entry is empty.
THaltestelle *AblaufHaltestelle(const TAblaufSteuerungAufgabe &T);
TFahrstrasse *AblaufFahrstrasse(const TAblaufSteuerungAufgabe &T);

// The last train of ZugListe with that address, nullptr when none.
TZug *AblaufZug(qint32 LokAdresse);
