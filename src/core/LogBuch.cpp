#include "core/LogBuch.h"

QString LogBuchFensterPos = "0327027002700400_LogBuchFenster";
bool DebugAktiv = false;

namespace {
TLogBuchDienst GVorgabe;
TLogBuchDienst *GDienst = nullptr;
} // namespace

TLogBuchDienst &LogBuchDienst() { return GDienst ? *GDienst : GVorgabe; }

TLogBuchDienst *LogBuchDienstSetzen(TLogBuchDienst *Dienst) {
  TLogBuchDienst *Alt = GDienst;
  GDienst = Dienst;
  return Alt;
}

void LogBuchEintrag(const QString &Text, quint32 Stil) { LogBuchDienst().Zeile(Text, Stil); }

void DebugAusgabe(const QString &Text) {
  if (DebugAktiv) LogBuchDienst().DebugZeile(Text);
}
