#pragma once
// The sequence executor: the owner of its two slots (TAblaufSlot 1 and 2), the program list it
// offers, the start of a program by name from a start button of the plan, the marks on those
// buttons, and the commands of the executor's window on the selected slots.
//
// The one instance is reached through AblaufAusfuehrung(): it is made on first use and lives until
// AblaufAusfuehrungFreigeben(), which the frame's end sequence calls when the windows are freed
// (FensterFreigeben); freeing it cancels every job of both slots (their timers and watchers), so
// none fires afterwards. A use after the freeing makes a fresh instance. Tests run in their own
// process, so each starts with a fresh one.
//
// Start buttons are the plan's class-6 elements (GleisBildElemente()) whose AblaufProgrammName is
// the program's name; their Stellung is 0 idle, 1 started, 2 refused (both slots busy).
//
// Threading: main thread only.

#include "ablauf/AblaufSlot.h"

#include <QStringList>

class TAblaufAusfuehrung {
public:
  TAblaufAusfuehrung();
  TAblaufAusfuehrung(const TAblaufAusfuehrung &) = delete;
  TAblaufAusfuehrung &operator=(const TAblaufAusfuehrung &) = delete;

  // Slot 2 for 2, slot 1 for any other number.
  TAblaufSlot &Slot(int Nummer);

  // The number of slots whose program runs, counted afresh at each call.
  int LaufendeProgramme() const;

  // The program list: the name of every program of AblaufProgrammListe, in list order, that is not
  // the one held by slot 1 or slot 2 (ProgrammListeFuellen refills it).
  QStringList ProgrammListe;
  void ProgrammListeFuellen();

  // A click in the program list: the first program of that name in AblaufProgrammListe is checked
  // task by task with IstProgramiert, each failing task in its own information box ("Aufgabe " +
  // name + line break + each problem + line break). Without failures it goes into the first free
  // slot (slot 1, else slot 2: no program and no watcher waiting), which becomes the only one
  // selected. Returns the slot number, 0 when nothing was loaded. The list is refilled.
  int ProgrammLaden(const QString &Name);
  int ProgrammLaden(TAblaufSteuerungProgramm *Programm);

  // What the start button's "Starten" calls: rebuilds AblaufProgrammListe from the editor's tree,
  // refills the list, then for each program of that name: with fewer than two slots running it is
  // loaded into a free slot and started there. True when a program of that name exists, started
  // or not. When both slots run afterwards, every start button of any other program shows 2.
  bool ProgrammStarten(const QString &Name);

  // The marks: the buttons of the program show 1 and the slot's ProgrammName becomes the name;
  // released, they show 0, a ProgrammName equal to the name becomes "N", and while fewer than two
  // slots run every button of a program in neither slot returns to 0.
  void ProgrammTastenMarkieren(const QString &Name, int SlotNummer);
  void ProgrammTastenFreigeben(const QString &Name);

  // The window's commands, on every selected slot (slot 1 first): start or continue, pause,
  // abort, unload; SlotWaehlen selects one slot only (a press on its task pane).
  void StartenBefehl();
  void PauseBefehl();
  void AbbrechenBefehl();
  void LoeschenBefehl();
  void SlotWaehlen(int Nummer);

  // The window over the executor: AnzeigeGeaendert after every step and every watcher's line
  // or end (the panes, the error boxes and the program list are shown anew); StatusAnzeigen
  // where the command states are set anew without a command of the window (a program's end or
  // restart, a start by name, the last watcher of a stopped slot ended). Empty: nothing shown.
  std::function<void()> AnzeigeGeaendert;
  std::function<void()> StatusAnzeigen;

private:
  TAblaufSlot FSlot1{1};
  TAblaufSlot FSlot2{2};
};

// The program's executor (made on first use).
TAblaufAusfuehrung &AblaufAusfuehrung();
// The executor when it exists, else nullptr (makes none).
TAblaufAusfuehrung *AblaufAusfuehrungVorhanden();
// Frees the executor (the frame's end sequence; tests): every job of its slots is cancelled.
void AblaufAusfuehrungFreigeben();
