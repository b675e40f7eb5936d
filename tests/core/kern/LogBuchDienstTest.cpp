// The log-book and debug sinks without the windows: what reaches the installed service.

#include "LogBuchRekorder.h"
#include "core/LogBuch.h"

#include <gtest/gtest.h>
#include <memory>

namespace KALVATRON_DATEI {

namespace {

// Debug lines pass only while DebugAktiv; log-book lines keep their text, style and order.
TEST(LogBuchDienst, ZeilenUndDebugZeilenErreichenDenDienst) {
  const bool DebugVorher = DebugAktiv;
  TLogBuchRekorder r;
  DebugAktiv = false;
  LogBuchEintrag("rot", 1);
  DebugAusgabe("ohne Debugfenster");
  DebugAktiv = true;
  DebugAusgabe("mit Debugfenster");
  LogBuchEintrag("wie vorher", 9);
  DebugAktiv = DebugVorher;
  EXPECT_EQ(r.Zeilen(), (QStringList{"rot", "wie vorher"}));
  EXPECT_EQ(r.Stile(), (QList<quint32>{1, 9}));
  EXPECT_EQ(r.DebugZeilen(), QStringList{"mit Debugfenster"});
  EXPECT_EQ(r.Aufrufe, (QStringList{"Zeile", "DebugZeile", "Zeile"}));
}

// A recorder hands every call on to the service below it and puts that one back when it goes;
// without any, the lines go nowhere.
TEST(LogBuchDienst, RekorderReichtWeiterUndRaeumtAuf) {
  auto Aussen = std::make_unique<TLogBuchRekorder>();
  {
    TLogBuchRekorder Innen;
    LogBuchEintrag("beide", 0);
    LogBuchDienst().Zeigen();
    LogBuchDienst().FensterPosSetzen("0100020003000500_LogBuchFenster");
    EXPECT_EQ(Innen.Aufrufe, Aussen->Aufrufe);
  }
  LogBuchEintrag("nur aussen", 0);
  EXPECT_EQ(Aussen->Zeilen(), (QStringList{"beide", "nur aussen"}));
  EXPECT_EQ(Aussen->Aufrufe,
            (QStringList{"Zeile", "Zeigen", "FensterPosSetzen(0100020003000500_LogBuchFenster)", "Zeile"}));
  Aussen.reset();
  LogBuchEintrag("niemand", 0);
  EXPECT_EQ(LogBuchDienstSetzen(nullptr), nullptr);
}

} // namespace

}  // namespace KALVATRON_DATEI
