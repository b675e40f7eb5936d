#pragma once
// The periodic reader worker of a station kernel (the ECoS family's parser step, the Intellibox's
// poll cycle). It only waits and then hands one step to the main thread, so it runs as a periodic
// job of the program's time base: one step every Interval milliseconds (the ECoS family's 30). A
// step that throws is logged and the loop goes on. At most one job runs per worker: starting a
// running worker restarts it.
//
// Threading: main thread only.

#include "plattform/Zeitbasis.h"

#include <functional>

class TStationsLeser {
public:
  explicit TStationsLeser(std::function<void()> Schritt);
  ~TStationsLeser();
  TStationsLeser(const TStationsLeser &) = delete;
  TStationsLeser &operator=(const TStationsLeser &) = delete;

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

// The names of the ECoS-family windows' workers.
using TEC2ClientThread = TStationsLeser;
using TEC1ClientThread = TStationsLeser;
using TCS1ClientThread = TStationsLeser;
