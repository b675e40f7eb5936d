#include "zentralen/ecos/EcosClientThread.h"

#include "core/LogBuch.h"

#include <exception>

TEC2ClientThread::TEC2ClientThread(std::function<void()> Schritt) : FSchritt(std::move(Schritt)) {}

TEC2ClientThread::~TEC2ClientThread() { Beenden(); }

void TEC2ClientThread::Starten() {
  Beenden();
  FJob = TZeitBasis::Instanz().Periodisch(FInterval, [this] { Tick(); });
}

void TEC2ClientThread::Beenden() {
  if (FJob) TZeitBasis::Instanz().Abbrechen(FJob);
  FJob = 0;
}

bool TEC2ClientThread::Laeuft() const { return FJob != 0 && TZeitBasis::Instanz().Aktiv(FJob); }

void TEC2ClientThread::SetInterval(int Ms) {
  FInterval = qMax(1, Ms);
  if (FJob) Starten();
}

void TEC2ClientThread::Tick() {
  try {
    if (FSchritt) FSchritt();
  } catch (const std::exception &E) {
    DebugAusgabe(QStringLiteral("Fehler im Empfangsschritt : ") + QString::fromUtf8(E.what()));
  } catch (...) {
    DebugAusgabe(QStringLiteral("Fehler im Empfangsschritt"));
  }
}
