#pragma once
// The reader worker of an ECoS-family station kernel (the Intellibox kernel uses it too). It only waits and then hands one parser step to the
// main thread, so it runs as a periodic job of the program's time base: one step every Interval
// milliseconds (30, or 2000 after "S88 Einlesen"). A step that throws is logged and the loop goes
// on. At most one job runs per worker: starting a running worker restarts it.
//
// Threading: main thread only.

#include "plattform/Zeitbasis.h"

#include <functional>

class TEC2ClientThread {
public:
  explicit TEC2ClientThread(std::function<void()> Schritt);
  ~TEC2ClientThread();
  TEC2ClientThread(const TEC2ClientThread &) = delete;
  TEC2ClientThread &operator=(const TEC2ClientThread &) = delete;

  void Starten();
  void Beenden();
  bool Laeuft() const;
  int Interval() const { return FInterval; }
  // A new interval; a running worker goes on with it at once.
  void SetInterval(int Ms);

private:
  void Tick();
  std::function<void()> FSchritt;
  int FInterval = 30;
  TZeitBasis::JobId FJob = 0;
};

using TEC1ClientThread = TEC2ClientThread;
using TCS1ClientThread = TEC2ClientThread;
