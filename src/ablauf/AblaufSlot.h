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
// Task types carried out: 0 (accessories, at once or by a watcher on a contact), 2 (functions),
// 3 (drive to a contact), 4 (reverse), 5 (place in a stop), 6 (sound, at once or by a watcher on
// its contact) and 7 (drive forward, through a train worker). Train commands go to the
// train-control queues with stop and route 999, which the queues' purge never matches. Waits
// polled: 2 (the train reaches the contact: ZugStatus 0 while Info is "Nach Kontakt Lauft") and 3
// (the driven-forward train stops). Placing a train into a stop takes a train standing there off
// first, and the train off the display of a stop it stood in before.
//
// Threading: main thread only.

#include "ablauf/AblaufSteuerungDaten.h"
#include "plattform/Zeitbasis.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

class TZug;

// Line colours of the panes.
enum TAblaufFarbe : qint32 { AblaufFarbeKeine = 0, AblaufFarbeGruen = 1, AblaufFarbeBlau = 2, AblaufFarbeRot = 3 };

struct TAblaufZeile {
  QString Text;
  qint32 Farbe = AblaufFarbeKeine;
  bool operator==(const TAblaufZeile &) const = default;
};

// What the two slots do differently.
struct TAblaufSlotArt {
  int Nummer;                       // 1 or 2
  bool SoundMitKontaktImStatus;     // the sound task's status text names its trigger contact
  bool MagnetOhneElementStatus;     // type 0 with a contact and no element rewrites the status
  bool BeendetFahrplanAblauf;       // the program end clears FahrplanAblaufLauft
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
  bool ProgrammGeladen = false;
  bool ProgrammLaeuft = false;
  bool ProgrammPause = false;
  bool ProgrammAbbrechen = false;
  bool Wiederholen = false;  // the slot's repeat box
  bool WaechterAbbrechen = false; // the contact and sound watchers are to stop waiting
  qint32 WaechterAnzahl = 0;      // watchers still waiting
  TTimer Timer{1000};

  // The panes the engine writes and the window shows.
  QList<TAblaufZeile> Logbuch;
  QList<TAblaufZeile> AufgabenZeilen;

  // Starts the loaded program from its first task: the log cleared and started with
  // time + " Ablaufsteuerung : " + name + " gestartet" (also in the log book), fresh copies in the queue (the last one marked
  // LetzteAufgabe), RestDelay := the first task's Delay, line 0, abort and error state cleared,
  // the program's Laeuft set, the timer on. False without a program or tasks.
  bool Starten();

  // Pause: a running slot stops its timer and keeps its place; Weiter goes on from there. Both
  // write a green line and a line of asterisks into the log.
  void Pause();
  void Weiter();

  // The abort command: the slot drops its queued tasks, one per tick, its watchers stop waiting,
  // and the program is released at once (its Laeuft cleared).
  void Abbrechen();

  // A watcher of this slot: looks at contact KontaktNr at once and then every 500 ms; once it is
  // occupied, Aktion runs WarteZeit ms later in the main thread. It ends without acting when the
  // slot is aborted (WaechterAbbrechen) or started anew, also during WarteZeit. WaechterAnzahl
  // counts the watchers not yet ended.
  void WaechterStarten(qint32 KontaktNr, qint32 WarteZeit, std::function<void()> Aktion);

  // One step (the timer's handler).
  void Schritt();

  // The line helpers.
  // Appends a line in Farbe (-1: the colour of the line before).
  void LogbuchZeileAnfuegen(const QString &Text, qint32 Farbe = -1);
  void LogbuchZeileSetzen(const QString &Text, int Zeile, qint32 Farbe);
  void AufgabeZeileSetzen(const QString &Text, int Zeile, qint32 Farbe);
  void AufgabeZeileFaerben(int Zeile, qint32 Farbe);

private:
  QString StatusText(const TAblaufSteuerungAufgabe &T) const;
  void StatusZeile(const QString &Text, qint32 Farbe);
  // Carries out T; true when T is done.
  bool Ausfuehren(TAblaufSteuerungAufgabe &T, const QString &Status);
  // Polls WarteZustand for T; true when T is done.
  bool Warten(TAblaufSteuerungAufgabe &T);
  void ProgrammEnde();
  quint64 FGeneration = 0;            // grows with each start; older watchers end
  QSet<TZeitBasis::JobId> FWaechterJobs;
};

// The last train of ZugListe with that address, nullptr when none.
TZug *AblaufZug(qint32 LokAdresse);
