// One step of the ECoS reply parser (MeldungenAuswerten) called directly, without window or
// socket: the station's lines are queued (outside the timing), then steps run until the queue is
// empty. The reader hands the parser one step per 30 ms tick by design; these figures are what
// one step costs. Per kind of line:
//
//   AntwortSet          the reply to a switching command: "<REPLY set(..)>", "<END 0 (OK)>"
//   AntwortRequest      the reply to a control request (one block)
//   RueckmeldeEvent     a feedback module's event block "<EVENT 100>", "100 state[0x..]", end
//   LokEvent            a locomotive's event block "<EVENT 1000>", "1000 speed[..]", end
//   LokListenZeile      a data line of the bulk locomotive reply "queryObjects(10, addr, name)",
//                       taken while the import captures it
//
// Counters: Zeile_s and Schritt_s, the time per station line and per parser step. Not a test:
// it prints figures and never judges.

#include "zentralen/ecos/EcosParser.h"
#include "EcosStillesZiel.h"
#include "zentralen/ecos/EcosVariante.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

// A target that does nothing: the figures are the parser's own.
constexpr int BloeckeJeLauf = 500;

// Runs the blocks that Bloecke(i) gives, BloeckeJeLauf per iteration; Vorspann and Nachspann are
// queued around them untimed (the header and end line of a bulk reply).
template <class F>
void Laufen(benchmark::State &S, F Bloecke, const QStringList &Vorspann = {}, const QStringList &Nachspann = {}) {
  TEcosStillesZiel Ziel;
  TEcosParser P(EcosVarianteEC2(), Ziel);
  P.UhrSetzen([] { return qint64(0); });
  // The lines prepared once; queueing copies them (implicitly shared).
  QStringList Zeilen;
  for (int i = 0; i < BloeckeJeLauf; ++i) Zeilen += Bloecke(i);
  qint64 AnzahlZeilen = 0, AnzahlSchritte = 0;
  for (auto _ : S) {
    S.PauseTiming();
    P.WarteschlangeLeeren();
    if (!Vorspann.isEmpty()) {
      P.StationsZeilen(Vorspann);
      P.MeldungenAuswerten(); // the header starts the capture
    }
    P.StationsZeilen(Zeilen);
    const int Vorher = P.AnzahlZeilen();
    S.ResumeTiming();
    qint64 Schritte = 0;
    while (P.AnzahlZeilen() > 0 && Schritte < 100000) {
      P.MeldungenAuswerten();
      ++Schritte;
    }
    S.PauseTiming();
    if (P.AnzahlZeilen() > 0) {
      S.SkipWithError("the parser did not empty its queue");
      break;
    }
    if (!Nachspann.isEmpty()) {
      P.StationsZeilen(Nachspann);
      while (P.AnzahlZeilen() > 0) P.MeldungenAuswerten();
    }
    S.ResumeTiming();
    AnzahlZeilen += Vorher;
    AnzahlSchritte += Schritte;
  }
  benchmark::DoNotOptimize(Ziel.Summe);
  // Seconds per line and per step (shown as 250n = 250 ns).
  S.counters["Zeile_s"] = benchmark::Counter(double(AnzahlZeilen), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  S.counters["Schritt_s"] =
      benchmark::Counter(double(AnzahlSchritte), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  S.counters["Zeilen_je_Schritt"] = AnzahlSchritte ? double(AnzahlZeilen) / double(AnzahlSchritte) : 0;
}

void BM_AntwortSet(benchmark::State &S) {
  Laufen(S, [](int i) {
    return QStringList{QStringLiteral("<REPLY set(%1, state[%2])>").arg(20000 + i % 250).arg(i % 2),
                       QStringLiteral("<END 0 (OK)>")};
  });
}

void BM_AntwortRequest(benchmark::State &S) {
  Laufen(S, [](int i) {
    return QStringList{QStringLiteral("<REPLY request(%1, control, force)>").arg(1000 + i % 100),
                       QStringLiteral("<END 0 (OK)>")};
  });
}

void BM_RueckmeldeEvent(benchmark::State &S) {
  Laufen(S, [](int i) {
    return QStringList{QStringLiteral("<EVENT %1>").arg(100 + i % 6),
                       QStringLiteral("%1 state[0x%2]").arg(100 + i % 6).arg(i % 65536, 0, 16),
                       QStringLiteral("<END 0 (OK)>")};
  });
}

void BM_LokEvent(benchmark::State &S) {
  Laufen(S, [](int i) {
    return QStringList{QStringLiteral("<EVENT %1>").arg(1000 + i % 100),
                       QStringLiteral("%1 speed[%2]").arg(1000 + i % 100).arg(i % 128),
                       QStringLiteral("<END 0 (OK)>")};
  });
}

void BM_LokListenZeile(benchmark::State &S) {
  Laufen(
      S,
      [](int i) {
        return QStringList{QStringLiteral("%1 name[\"Lok %2\"] addr[%3]").arg(1000 + i).arg(i).arg(3 + i % 9000)};
      },
      {QStringLiteral("<REPLY queryObjects(10, addr, name)>")}, {QStringLiteral("<END 0 (OK)>")});
}

} // namespace

BENCHMARK(BM_AntwortSet);
BENCHMARK(BM_AntwortRequest);
BENCHMARK(BM_RueckmeldeEvent);
BENCHMARK(BM_LokEvent);
BENCHMARK(BM_LokListenZeile);
BENCHMARK_MAIN();
