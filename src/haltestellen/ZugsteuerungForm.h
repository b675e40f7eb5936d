#pragma once
// The train-control window: it owns the two command queues of the route run time and the timers
// that work through them in the main thread. It is created at start-up and not shown.
//
// The high-priority queue (ZugsteuerungHiPriorityListe) holds the speed commands of trains (kind 1
// sub-kind 1: brake speeds, the target stop, drive-to-contact) and is served every 400 ms; the
// low-priority queue (ZugsteuerungLoPriorityListe) holds everything else and is served every
// 500 ms. Per tick each queue fires at most one command: the first, in queue order, whose trigger
// has come; a fired command leaves its queue. Both timers are TTimers of the time base, enabled in
// the constructor, the 400 ms one first: when both are due together (every 2000 ms) the
// high-priority tick runs first.
//
// Trigger contacts: 0 none, 1..96 a feedback contact (its Belegt flag in GleisKontaktListe), 999
// at once. A contact above 96 never fires (one log-book line when the command is queued); contact
// 0 of the signal commands (kinds 40 and 41) fires at once. Delays are served by one-shot workers
// of the time base (TThreatZug, TThreatZugsteuerung, TThreatOhneGleisbild).
//
// The same window owns AutomaticTimer, which in automatic mode sends the trains that wait at a
// stop on their next possible route: disabled at start-up, switched on by the main window's
// automatic button (AutomaticTimerSetzen, together with AutomaticAn) and off by its own tick once
// automatic mode is off and no automatic train is under way; interval 1000 ms until the system
// file is written, then AutomaticDelay.
//
// While the project's station link is down (core/StationsVerbindung.h) the queues go on, but what
// they would send waits for the next log-on: a brake command that fires and the train workers that
// fall due are held as their train's newest state, the accessory workers as their accessory's
// newest position (a stop goes out first after the log-on, the rest in the order of each one's
// newest command); accessory, signal, release and purge commands do not fire until the link is
// back. No route starts meanwhile
// (FahrstrasseStartGesperrt); automatic mode stays on and goes on by itself. The window installs
// the link's service and follows the station's power reports for the routes the outage
// interrupted (FahrstrassenFortsetzen), and its connection reports for the log-on under way.
// It hands the station's refusals and answers (WM_MAG_ABGELEHNT, WM_MAG_ANGENOMMEN,
// WM_LOK_ABGELEHNT) to the route run-time (haltestellen/FahrstrasseLaufzeit.h).
//
// The window is not shown by the program; shown for diagnosis, its memo (emptied whenever the window
// is shown) lists the queues through its two buttons.
//
// Threading: main thread only.

#include "core/FahrstrassenBefehl.h"
#include "core/Nachrichten.h"
#include "core/StationsVerbindung.h"
#include "plattform/Zeitbasis.h"

class QPlainTextEdit;
class QPushButton;

class TZugsteuerungForm : public TFenster {
  Q_OBJECT
public:
  TZugsteuerungForm();
  ~TZugsteuerungForm() override;

  void NachrichtEmpfangen(const TNachricht &N) override;

  // Queues a command: kind 1 sub-kind 1 at the end of the high-priority queue, every other command
  // at the end of the low-priority queue. Returns its position there.
  int AddFahrstrassenBefehl(const TBefehlZeiger &Befehl);
  // Removes from both queues (high first) every command of that route; commands whose stop or
  // route number is 999 are never matched.
  void DeleteFahrstrasse(qint32 HaltestelleNr, qint32 FahrstrasseNr);
  // Removes the command at Position of queue 1 (high) or 2 (low); other values do nothing.
  void DeleteFahrstrassenBefehl(int Liste, int Position);
  // Runs a command at once, ignoring its contact and delay; false when it cannot run.
  static bool ExeFahrstrassenBefehl(const TFahrstrassenBefehl &Befehl);

  // The ticks (the timers call them; tests may call them directly).
  void ZugSteuerungHiPriorityTimerTimer();
  void ZugSteuerungLoPriorityTimerTimer();
  // The automatic tick: counts the trains with AutomaticAktiv into ZugeInAutomaticAktiv and shows
  // "Aktiv : " + count on the main window. With AutomaticAn off the timer disables itself once
  // the count is 0. Below MaxZugeInAutomatic (the count taken once, so one tick may start beyond
  // it) every train with ZugAutomatic standing at a stop whose waiting time has passed is sent on
  // each route of that stop on its side without reasons against it, through
  // FahrstrasseMitZugStarten (nothing reserved for a route without active data of the train),
  // and marked automatic (SetAuto).
  void AutomaticTimerTimer();
  // The main window's automatic button: on, the automatic timer runs; off, it runs on until its
  // next tick finds no automatic train under way, then disables itself.
  void AutomaticTimerSetzen(bool An);

  TBefehlListe ZugsteuerungHiPriorityListe;
  TBefehlListe ZugsteuerungLoPriorityListe;
  qint32 LoeschHaltestelleNr = 999; // stop whose low-priority commands are purged, 999 none
  bool RestLoeschenAktiv = false;   // a purge is running
  TTimer ZugSteuerungHiPriorityTimer{400};
  TTimer ZugSteuerungLoPriorityTimer{500};
  qint32 ZugeInAutomaticAktiv = 0; // trains with AutomaticAktiv, counted by each automatic tick
  TTimer AutomaticTimer{1000};

  // Diagnosis: the high-priority queue as six "name value" lines and a line of 41 "*" per command;
  // the low-priority queue as one line per command: start stop, route component, command text.
  void HiPriorityButtonClick();
  void LoPriorityButtonClick();
  QPlainTextEdit *ZugsteuerungMemo = nullptr;
  QPushButton *HiPriorityButton = nullptr;
  QPushButton *LoPriorityButton = nullptr;

protected:
  void showEvent(QShowEvent *e) override;

private:
  class TVerbindung : public TStationsVerbindungDienst {
  public:
    void VerbindungUnten() override;
    void VerbindungNachholen(bool MitPower, bool ZustandBehalten) override;
    void VerbindungOben() override;
  };
  TVerbindung FVerbindung;
};

extern TZugsteuerungForm *ZugsteuerungForm;

// Sends accessory Nr to Stellung for an accessory without a track element: WM_MAG to every
// window, the log-book line "MagnetArtNr <n> Stellung <s>" (style 0) and status panel 2.
void Set_StellungfurMagArtOhneGeisbildElement(qint32 MagnetArtNr, qint32 Stellung);

// The accessory workers: the creator fills the fields and calls Start; after WarteZeit ms on the
// time base the action runs in the main thread, then the worker frees itself.
//   TThreatZugsteuerung:  when MagnetArtNr is not 0 and has an element in MagnetArtikelListe,
//                         that element is switched with Stellen to Stellung.
//   TThreatOhneGleisbild: when MagnetArtNr is not 0, WM_MAG (MagnetArtNr, Stellung) to all.
class TThreatMagnetArtikel {
public:
  TThreatMagnetArtikel() = default;
  virtual ~TThreatMagnetArtikel();
  TThreatMagnetArtikel(const TThreatMagnetArtikel &) = delete;
  TThreatMagnetArtikel &operator=(const TThreatMagnetArtikel &) = delete;

  qint32 MagnetArtNr = 0;
  qint32 WarteZeit = 0; // ms
  qint32 Stellung = 0;

  void Start();
  virtual void Aktion() = 0;

private:
  TZeitBasis::JobId FJob = 0;
  quint64 FGehalten = 0; // the held action's id (core/StationsVerbindung.h)
};

class TThreatZugsteuerung : public TThreatMagnetArtikel {
public:
  void Aktion() override;
};

class TThreatOhneGleisbild : public TThreatMagnetArtikel {
public:
  void Aktion() override;
};
