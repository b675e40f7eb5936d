// Figures of the foundation: one broadcast to the 29 windows, and SetKontakt on a contact that
// 50 track elements show.

#include "TestProgramm.h"
#include "core/Daten.h"
#include "rahmen/KalvatronForm.h"
#include "core/Nachrichten.h"
#include "gleisbild/GleisBildElement.h"

#include <QApplication>
#include <benchmark/benchmark.h>

static void BM_NachrichtAnAlle29Fenster(benchmark::State &State) {
  for (auto _ : State) NachrichtAnAlle(WM_MAG, 7, 1);
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_NachrichtAnAlle29Fenster);

static void BM_SetKontakt50Elemente(benchmark::State &State) {
  QList<TGleisBildElement *> elemente;
  for (int i = 0; i < 50; ++i) {
    auto *e = new TGleisBildElement(KalvatronForm);
    e->GleisKontaktNr = 5;
    KalvatronForm->KomponenteHinzufuegen(e);
  }
  GleisKontaktListe.ListeAufbauen();
  int s = 0;
  for (auto _ : State) GleisKontaktListe.SetKontakt(5, (s ^= 1));
  State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_SetKontakt50Elemente);

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  ::benchmark::Initialize(&argc, argv);
  TTestProgramm Programm;
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
