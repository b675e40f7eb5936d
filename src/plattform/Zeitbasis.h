#pragma once
// The one time base of the program: every timer, delay, sleep and blocking wait goes through it.
//
// Real mode: jobs run on QTimer in the main thread; BlockierendWarten sleeps the main thread.
// Virtual mode (tests): a manual clock. Nothing fires by itself; Vorruecken(ms) moves the clock and
// fires every job that falls due on the way, in due-time order. Jobs due at the same moment fire in
// the order in which they were registered (a periodic job keeps its place from its first
// registration; a TTimer gets a new place each time it is enabled). BlockierendWarten moves the
// clock but fires nothing: as with the sleeping main thread, due jobs run at the next Vorruecken.
//
// The workers that only sleep or poll and then act in the main thread run as one-shot or periodic
// jobs of this time base.
//
// Threading: main thread only.

#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>

class QTimer;

class TZeitBasis {
public:
  using JobId = quint64;

  static TZeitBasis &Instanz();

  // Switches between real and virtual mode; pending jobs are kept and rescheduled.
  void VirtuellSetzen(bool Virtuell);
  bool IstVirtuell() const { return FVirtuell; }

  // Milliseconds since the time base started (real) or the manual clock's time (virtual).
  qint64 Jetzt() const;

  // A job that runs once after Ms milliseconds.
  JobId Einmal(qint64 Ms, std::function<void()> Aktion);
  // A job that runs every Ms milliseconds (at least 1) until it is cancelled.
  JobId Periodisch(qint64 Ms, std::function<void()> Aktion);
  // Cancels a job; unknown ids and finished jobs are ignored. A job may cancel itself.
  void Abbrechen(JobId Id);
  bool Aktiv(JobId Id) const;
  int AnzahlJobs() const { return int(FJobs.size()); }
  // Due time of a pending job (virtual clock), -1 for none.
  qint64 Faellig(JobId Id) const;

  // The main thread's sleep: first flushes every registered link so commands leave in order,
  // then waits. Nothing else runs meanwhile.
  void BlockierendWarten(qint64 Ms);

  // Virtual mode only: moves the clock by Ms and fires the jobs due on the way.
  void Vorruecken(qint64 Ms);

  // Links that buffer output (sockets, serial ports) register a flush for blocking waits.
  int FlushRegistrieren(std::function<void()> Flush);
  void FlushEntfernen(int Nr);

private:
  TZeitBasis();
  struct TJob {
    qint64 Faellig = 0;
    qint64 Intervall = 0; // 0 = one-shot
    quint64 Reihe = 0;    // registration order, the tie rule
    std::function<void()> Aktion;
    QTimer *Timer = nullptr; // real mode
  };
  JobId Anlegen(qint64 Ms, qint64 Intervall, std::function<void()> Aktion);
  void EchtStarten(JobId Id, TJob &Job);
  void EchtAusgeloest(JobId Id);
  void TimerFreigeben(TJob &Job);

  bool FVirtuell = false;
  qint64 FVirtuelleZeit = 0;
  qint64 FStart = 0;
  JobId FNaechsteId = 1;
  quint64 FNaechsteReihe = 1;
  std::map<JobId, TJob> FJobs;
  std::map<int, std::function<void()>> FFlushs;
  int FNaechsterFlush = 1;
};

// The program's Sleep in the main thread.
void Sleep(qint64 Ms);

// A timer in the manner of the VCL: Interval, Enabled, OnTimer; built on the time base.
class TTimer {
public:
  TTimer() = default;
  explicit TTimer(int Intervall, std::function<void()> Aktion = {}) : OnTimer(std::move(Aktion)), FInterval(Intervall) {}
  ~TTimer();
  TTimer(const TTimer &) = delete;
  TTimer &operator=(const TTimer &) = delete;

  int Interval() const { return FInterval; }
  // Changing the interval of a running timer restarts its period.
  void SetInterval(int Ms);
  bool Enabled() const { return FJob != 0; }
  void SetEnabled(bool An);

  std::function<void()> OnTimer;

private:
  int FInterval = 1000;
  TZeitBasis::JobId FJob = 0;
};
