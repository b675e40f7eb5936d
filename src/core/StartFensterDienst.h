#pragma once
// What an interface window tells the start window beside the bus: a line for its start-up log
// (a log-on that waits for the station, for instance). The start window installs its service when
// it is created; with none installed (an interface window tested alone) the line goes nowhere.
//
// Threading: main thread only.

#include <QString>

class TStartFensterDienst {
public:
  virtual ~TStartFensterDienst() = default;
  // Adds "*" + time of day + Text to the start-up log, the form of the bus handlers' lines.
  virtual void LogMeldung(const QString &Text) = 0;
  // A line of its own at the end of the start-up log (no time in front).
  virtual void LogZeile(const QString &Text) { (void)Text; }
  // "*" appended to the start-up log's last line (a log-on step that is tried again).
  virtual void LogSternAnhaengen() {}
  // A line in the start window's information list.
  virtual void InfoZeile(const QString &Text) { (void)Text; }
  // Hides the start window (the log-on is done, or the interface window takes over).
  virtual void Verbergen() {}
};

// The service in use; nullptr when none is installed.
TStartFensterDienst *StartFensterDienst();
// Installs a service; nullptr removes it. Returns the one it replaces.
TStartFensterDienst *StartFensterDienstSetzen(TStartFensterDienst *Dienst);
// LogMeldung of the installed service; nothing without one.
void StartFensterMeldung(const QString &Text);
// The other calls of the installed service; nothing without one.
void StartFensterLogZeile(const QString &Text);
void StartFensterLogStern();
void StartFensterInfoZeile(const QString &Text);
void StartFensterVerbergen();
