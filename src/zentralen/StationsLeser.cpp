#include "zentralen/StationsLeser.h"

#include "core/LogBuch.h"

#include <exception>

TStationsLeser::TStationsLeser(std::function<void()> Schritt) : FSchritt(std::move(Schritt)) {}

TStationsLeser::~TStationsLeser() { Beenden(); }

void TStationsLeser::Starten() {
  Beenden();
  FJob = TZeitBasis::Instanz().Periodisch(FInterval, [this] { Tick(); });
}

void TStationsLeser::Beenden() {
  if (FJob) TZeitBasis::Instanz().Abbrechen(FJob);
  FJob = 0;
}

bool TStationsLeser::Laeuft() const { return FJob != 0 && TZeitBasis::Instanz().Aktiv(FJob); }

void TStationsLeser::SetInterval(int Ms) {
  FInterval = qMax(1, Ms);
  if (FJob) Starten();
}

void TStationsLeser::Tick() {
  try {
    if (FSchritt) FSchritt();
  } catch (const std::exception &E) {
    DebugAusgabe(QStringLiteral("Fehler im Empfangsschritt : ") + QString::fromUtf8(E.what()));
  } catch (...) {
    DebugAusgabe(QStringLiteral("Fehler im Empfangsschritt"));
  }
}
