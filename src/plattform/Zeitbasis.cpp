/*
 * Keeps one program-wide clock and job list, measured in milliseconds since the instance was made.
 * The clock runs on real time, where each job has a single-shot QTimer, or on a virtual time that
 * Vorruecken and BlockierendWarten move forward. A job holds its due time, an interval (0 for a
 * single run) and a creation number that breaks ties between equal due times. Sleep first calls
 * the registered flush functions and then waits; TTimer builds a VCL-style periodic timer on
 * Periodisch.
 */
#include "plattform/Zeitbasis.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <QTimer>
#include <limits>
#include <vector>

TZeitBasis &TZeitBasis::Instanz() {
  static TZeitBasis Basis;
  return Basis;
}

TZeitBasis::TZeitBasis() : FStart(QDateTime::currentMSecsSinceEpoch()) {}

qint64 TZeitBasis::Jetzt() const {
  return FVirtuell ? FVirtuelleZeit : QDateTime::currentMSecsSinceEpoch() - FStart;
}

void TZeitBasis::VirtuellSetzen(bool Virtuell) {
  if (Virtuell == FVirtuell) return;
  // Each due time is first turned into the time left and then put onto the new clock, so a job due
  // in 300 ms is still due 300 ms after the switch, and an overdue job becomes due at once.
  qint64 jetzt = Jetzt();
  for (auto &[id, job] : FJobs) {
    qint64 rest = qMax<qint64>(0, job.Faellig - jetzt);
    TimerFreigeben(job);
    job.Faellig = rest; // relative for the moment
  }
  FVirtuell = Virtuell;
  jetzt = Jetzt();
  for (auto &[id, job] : FJobs) {
    job.Faellig += jetzt;
    // Only real time needs QTimers; under virtual time a job waits for Vorruecken.
    if (!FVirtuell) EchtStarten(id, job);
  }
}

TZeitBasis::JobId TZeitBasis::Anlegen(qint64 Ms, qint64 Intervall, std::function<void()> Aktion) {
  JobId id = FNaechsteId++;
  TJob &job = FJobs[id];
  job.Faellig = Jetzt() + qMax<qint64>(0, Ms);
  job.Intervall = Intervall;
  job.Reihe = FNaechsteReihe++;
  job.Aktion = std::move(Aktion);
  if (!FVirtuell) EchtStarten(id, job);
  return id;
}

TZeitBasis::JobId TZeitBasis::Einmal(qint64 Ms, std::function<void()> Aktion) {
  return Anlegen(Ms, 0, std::move(Aktion));
}

TZeitBasis::JobId TZeitBasis::Periodisch(qint64 Ms, std::function<void()> Aktion) {
  qint64 i = qMax<qint64>(1, Ms);
  return Anlegen(i, i, std::move(Aktion));
}

void TZeitBasis::TimerFreigeben(TJob &Job) {
  if (!Job.Timer) return;
  Job.Timer->stop();
  Job.Timer->disconnect();
  Job.Timer->deleteLater();
  Job.Timer = nullptr;
}

void TZeitBasis::EchtStarten(JobId Id, TJob &Job) {
  auto *t = new QTimer;
  t->setTimerType(Qt::PreciseTimer);
  t->setSingleShot(true);
  QObject::connect(t, &QTimer::timeout, [this, Id] { EchtAusgeloest(Id); });
  // QTimer takes an int, so the delay is clamped to 0 through INT_MAX ms.
  t->start(int(qBound<qint64>(qint64(0), Job.Faellig - Jetzt(), qint64(std::numeric_limits<int>::max()))));
  Job.Timer = t;
}

void TZeitBasis::EchtAusgeloest(JobId Id) {
  auto it = FJobs.find(Id);
  if (it == FJobs.end()) return;
  // The action is copied before the job may be erased, so the action may itself cancel or create
  // jobs.
  std::function<void()> aktion = it->second.Aktion;
  if (it->second.Intervall > 0) {
    it->second.Faellig += it->second.Intervall;
    // A periodic job that fell behind skips the runs it missed instead of firing them in a burst.
    if (it->second.Faellig < Jetzt()) it->second.Faellig = Jetzt() + it->second.Intervall;
    it->second.Timer->start(int(it->second.Faellig - Jetzt()));
  } else {
    TimerFreigeben(it->second);
    FJobs.erase(it);
  }
  if (aktion) aktion();
}

void TZeitBasis::Abbrechen(JobId Id) {
  auto it = FJobs.find(Id);
  if (it == FJobs.end()) return;
  TimerFreigeben(it->second);
  FJobs.erase(it);
}

bool TZeitBasis::Aktiv(JobId Id) const { return FJobs.count(Id) != 0; }

qint64 TZeitBasis::Faellig(JobId Id) const {
  auto it = FJobs.find(Id);
  return it == FJobs.end() ? -1 : it->second.Faellig;
}

void TZeitBasis::BlockierendWarten(qint64 Ms) {
  std::vector<std::function<void()>> flushs;
  // The flush functions are copied first, so a flush may register or remove flushes while the list
  // is being run.
  for (auto &[nr, f] : FFlushs) flushs.push_back(f);
  for (auto &f : flushs) f();
  if (Ms <= 0) return;
  // Virtual waiting only moves the clock; it runs no due job.
  if (FVirtuell)
    FVirtuelleZeit += Ms;
  else
    QThread::msleep(quint64(Ms));
}

void TZeitBasis::Vorruecken(qint64 Ms) {
  Q_ASSERT(FVirtuell);
  if (!FVirtuell) return;
  const qint64 Ziel = FVirtuelleZeit + qMax<qint64>(0, Ms);
  // Each pass runs the earliest job due at or before Ziel, with the lower creation number first on
  // a tie. A job an action adds is seen in the next pass.
  for (;;) {
    auto naechster = FJobs.end();
    for (auto it = FJobs.begin(); it != FJobs.end(); ++it) {
      if (it->second.Faellig > Ziel) continue;
      if (naechster == FJobs.end() || it->second.Faellig < naechster->second.Faellig ||
          (it->second.Faellig == naechster->second.Faellig && it->second.Reihe < naechster->second.Reihe))
        naechster = it;
    }
    if (naechster == FJobs.end()) break;
    // The clock never goes back: an overdue job runs at the current virtual time.
    if (naechster->second.Faellig > FVirtuelleZeit) FVirtuelleZeit = naechster->second.Faellig;
    std::function<void()> aktion = naechster->second.Aktion;
    if (naechster->second.Intervall > 0)
      naechster->second.Faellig += naechster->second.Intervall;
    else
      FJobs.erase(naechster);
    if (aktion) aktion();
  }
  if (Ziel > FVirtuelleZeit) FVirtuelleZeit = Ziel;
}

int TZeitBasis::FlushRegistrieren(std::function<void()> Flush) {
  int nr = FNaechsterFlush++;
  FFlushs[nr] = std::move(Flush);
  return nr;
}

void TZeitBasis::FlushEntfernen(int Nr) { FFlushs.erase(Nr); }

void Sleep(qint64 Ms) { TZeitBasis::Instanz().BlockierendWarten(Ms); }

// ---- TTimer ----

TTimer::~TTimer() { SetEnabled(false); }

void TTimer::SetInterval(int Ms) {
  FInterval = Ms;
  if (Enabled()) {
    // Restarting is what makes the new interval apply, since Periodisch counts from now.
    SetEnabled(false);
    SetEnabled(true);
  }
}

void TTimer::SetEnabled(bool An) {
  if (An == Enabled()) return;
  if (!An) {
    TZeitBasis::Instanz().Abbrechen(FJob);
    FJob = 0;
    return;
  }
  // The job's action calls OnTimer through this object, so the destructor disables it before the
  // object is gone.
  if (FInterval <= 0) return; // a VCL timer with interval 0 never fires
  FJob = TZeitBasis::Instanz().Periodisch(FInterval, [this] {
    if (OnTimer) OnTimer();
  });
}
