// Figures of the foundation: one broadcast to the 29 windows, SetKontakt on a contact that
// 50 track elements show, and the opening of a small plan file and of a small vehicle database
// named in the right and in a wrong spelling (every wrong part costs a listing of its folder).

#include "TestProgramm.h"
#include "core/Daten.h"
#include "rahmen/KalvatronForm.h"
#include "core/Nachrichten.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "gleisbild/GleisplanDatei.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QApplication>
#include <QDir>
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

// Projekte with 50 projects of 12 files each, among them a plan and a vehicle database.
static void ProjekteAnlegen() {
  const QString projekte = ProgrammPfad() + "Projekte/";
  if (QFile::exists(projekte + "Anlage07/Fahrzeuge20.lda")) return;
  for (int p = 0; p < 50; ++p) {
    const QString ordner = projekte + QString("Anlage%1/").arg(p, 2, 10, QChar('0'));
    QDir().mkpath(ordner);
    for (const char *e : {".da2", ".hs2", ".Fs4", ".Zug", ".pro", ".Car", ".Ab3", ".bak", ".txt", ".ini", ".log",
                          ".alt"})
      TextDateiSchreiben(ordner + "Datei" + e, {});
  }
  TextDateiSchreiben(projekte + "Anlage07/Anlage07.da2", GleisplanStandardZeilen());
  DateiAtomarSchreiben(projekte + "Anlage07/Fahrzeuge20.lda", VorlageDatenbank());
}

static void PlanOeffnen(benchmark::State &State, const QString &Name) {
  ProjekteAnlegen();
  const quint64 vorher = PfadAufloesungen();
  for (auto _ : State) benchmark::DoNotOptimize(Open_Gleisplan(ProgrammPfad() + Name));
  State.counters["resolutions_per_open"] = double(PfadAufloesungen() - vorher) / double(State.iterations());
}
static void BM_PlanOeffnenRichtigGeschrieben(benchmark::State &State) {
  PlanOeffnen(State, "Projekte/Anlage07/Anlage07.da2");
}
BENCHMARK(BM_PlanOeffnenRichtigGeschrieben);
static void BM_PlanOeffnenFalschGeschrieben(benchmark::State &State) {
  PlanOeffnen(State, "PROJEKTE/anlage07/ANLAGE07.DA2");
}
BENCHMARK(BM_PlanOeffnenFalschGeschrieben);

static void DatenbankLaden(benchmark::State &State, const QString &Name) {
  ProjekteAnlegen();
  const quint64 vorher = PfadAufloesungen();
  for (auto _ : State) {
    TFahrzeugBaum b;
    benchmark::DoNotOptimize(b.Laden(ProgrammPfad() + Name));
  }
  State.counters["resolutions_per_open"] = double(PfadAufloesungen() - vorher) / double(State.iterations());
}
static void BM_DatenbankLadenRichtigGeschrieben(benchmark::State &State) {
  DatenbankLaden(State, "Projekte/Anlage07/Fahrzeuge20.lda");
}
BENCHMARK(BM_DatenbankLadenRichtigGeschrieben);
static void BM_DatenbankLadenFalschGeschrieben(benchmark::State &State) {
  DatenbankLaden(State, "projekte/ANLAGE07/fahrzeuge20.LDA");
}
BENCHMARK(BM_DatenbankLadenFalschGeschrieben);

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  ::benchmark::Initialize(&argc, argv);
  TTestProgramm Programm;
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  return 0;
}
