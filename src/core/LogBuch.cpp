/*
 * Forwards log-book and debug lines to the service in one file-local slot, which
 * LogBuchDienstSetzen swaps; debug lines pass only while DebugAktiv is true.
 */
#include "core/LogBuch.h"

#include "plattform/DienstPlatz.h"

QString LogBuchFensterPos = "0327027002700400_LogBuchFenster";
bool DebugAktiv = false;

namespace {
TDienstPlatz<TLogBuchDienst> GPlatz;
} // namespace

TLogBuchDienst &LogBuchDienst() { return GPlatz.Aktiv(); }

// Bound once, so the destructor ends collecting on the same service even after another is
// installed.
TDebugZeilenSammeln::TDebugZeilenSammeln() : FDienst(LogBuchDienst()) { FDienst.DebugSammelnBeginnen(); }

TDebugZeilenSammeln::~TDebugZeilenSammeln() { FDienst.DebugSammelnEnden(); }

TLogBuchDienst *LogBuchDienstSetzen(TLogBuchDienst *Dienst) { return GPlatz.Setzen(Dienst); }

void LogBuchEintrag(const QString &Text, quint32 Stil) { LogBuchDienst().Zeile(Text, Stil); }

void DebugAusgabe(const QString &Text) {
  if (DebugAktiv) LogBuchDienst().DebugZeile(Text);
}
