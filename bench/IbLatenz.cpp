// Latencies against the fake Intellibox on a pseudo-terminal, in the whole program (real time
// base):
//
//   IbWeicheKlickBisXTrnt   a left click on a turnout of the plan (operation mode) until its XTrnt
//                           command has arrived at the box (sent at once, not by the poll)
//   IbTempoBisXLok          a speed change on a locomotive panel (one step of its speed bar) until
//                           its XLok command has arrived (queued, sent by the next 50 ms poll)
//   IbStillstandStumm       the longest the main thread is kept from its events while the box
//                           answers nothing, over 2 s of the poll (the link is not yet given up)
//   IbStillstandSpaet400    the same while the box answers every command 400 ms late
//
// The log-on runs on the virtual clock, then the time base is switched to real mode. Each latency
// is the manual time per event. Not a test: it prints figures and never judges.

#include "FakeIntellibox.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Nachrichten.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildArten.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "plattform/Zeitbasis.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/ib/ProtokolIB1Form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

namespace {

TFakeIntellibox *Fake = nullptr;
TGleisBildElement *Weiche = nullptr;
TZug *Panel = nullptr;

constexpr quint8 OpXLok = 0x80;
constexpr quint8 OpXTrnt = 0x90;

bool BisVirtuell(const std::function<bool()> &Bedingung, qint64 MaxVirtuell) {
  QElapsedTimer Echt;
  Echt.start();
  for (qint64 t = 0; t <= MaxVirtuell && Echt.elapsed() < 30000; t += 10) {
    QCoreApplication::processEvents();
    IBLeitungFrei(ProtokolIB1Form->Station);
    if (Bedingung()) return true;
    TZeitBasis::Instanz().Vorruecken(10);
  }
  return Bedingung();
}

// Real time: runs the event loop without sleeping until the condition holds; false after 2 s.
bool BisEcht(const std::function<bool()> &Bedingung) {
  QElapsedTimer Uhr;
  Uhr.start();
  while (!Bedingung()) {
    if (Uhr.elapsed() > 2000) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

void BM_IbWeicheKlickBisXTrnt(benchmark::State &S) {
  const QPoint Mitte = Weiche->rect().center();
  for (auto _ : S) {
    const qsizetype Vorher = Fake->Box.BefehleMit(OpXTrnt).size();
    QElapsedTimer Uhr;
    Uhr.start();
    QTest::mousePress(Weiche, Qt::LeftButton, {}, Mitte);
    const bool Da = BisEcht([&] { return Fake->Box.BefehleMit(OpXTrnt).size() > Vorher; });
    const qint64 Ns = Uhr.nsecsElapsed();
    QTest::mouseRelease(Weiche, Qt::LeftButton, {}, Mitte);
    if (!Da) {
      S.SkipWithError("no XTrnt arrived within 2 s");
      break;
    }
    S.SetIterationTime(Ns / 1e9);
  }
}

// One step of the panel's speed bar up, the next one down again, as clicks on its arrows do.
void BM_IbTempoBisXLok(benchmark::State &S) {
  bool Auf = Panel->Speed == 0;
  for (auto _ : S) {
    const qsizetype Vorher = Fake->Box.BefehleMit(OpXLok).size();
    QElapsedTimer Uhr;
    Uhr.start();
    Panel->ZugScrollbar->triggerAction(Auf ? QAbstractSlider::SliderSingleStepAdd
                                           : QAbstractSlider::SliderSingleStepSub);
    if (!BisEcht([&] { return Fake->Box.BefehleMit(OpXLok).size() > Vorher; })) {
      S.SkipWithError("no XLok arrived within 2 s");
      break;
    }
    S.SetIterationTime(Uhr.nsecsElapsed() / 1e9);
    Auf = !Auf;
  }
}

// The event loop runs for 2 s with a timer due every millisecond; the iteration time is the
// longest gap between two of its ticks (the longest stall of the main thread).
void Stillstand(benchmark::State &S, const std::function<void()> &Stoeren, const std::function<void()> &Heilen) {
  for (auto _ : S) {
    Stoeren();
    QElapsedTimer Uhr;
    Uhr.start();
    qint64 Letzte = 0, Laengste = 0;
    QTimer Takt;
    Takt.setInterval(1);
    QObject::connect(&Takt, &QTimer::timeout, [&] {
      const qint64 Jetzt = Uhr.nsecsElapsed();
      Laengste = qMax(Laengste, Jetzt - Letzte);
      Letzte = Jetzt;
    });
    Takt.start();
    while (Uhr.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Takt.stop();
    Heilen();
    S.SetIterationTime(double(Laengste) / 1e9);
    if (!BisEcht([] { return ProtokolIB1Form->Station.FehlZyklen == 0; }) || !ProtokolIB1Form->Station.IBVerbunden) {
      S.SkipWithError("the link did not come back after the fault");
      break;
    }
  }
}

void BM_IbStillstandStumm(benchmark::State &S) {
  Stillstand(
      S, [] { Fake->Box.StoerungSetzen(0, TFakeIntelliboxModell::TStoerung::Stille, 1000000); },
      [] { Fake->Box.StoerungenLoeschen(); });
}

void BM_IbStillstandSpaet400(benchmark::State &S) {
  Stillstand(S, [] { Fake->VerzoegerungMs = 400; }, [] { Fake->VerzoegerungMs = 0; });
}

int SymbolDerArt(int Art) {
  for (int n : GleisBildSymbolNummern())
    if (n < 99 && GleisBildArt(n) == Art) return n;
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SDL_AUDIODRIVER", "dummy");
  QApplication App(argc, argv);
  ::benchmark::Initialize(&argc, argv);
  TTestProgramm Programm({QStringLiteral("Kalvatron")}, false);
  Programm.Dialoge.AllesBeantworten(mrOk);
  TFakeIntellibox Box;
  Fake = &Box;
  QString Fehler;
  if (!Box.Starten(&Fehler)) {
    std::fprintf(stderr, "the fake Intellibox did not start: %s\n", qPrintable(Fehler));
    return 1;
  }
  Programm.Ports.Liste = {Box.Port()};
  if (!Verbindung_Speichern(Programm.Pfad(QStringLiteral("Data/Verbindung.ib1")), Box.Port(), QStringLiteral("19200"))) {
    std::fprintf(stderr, "the connection settings could not be written\n");
    return 1;
  }
  Programm.Start();

  // One turnout on accessory 5.
  CentraleTyp = WM_IB1_PROTOKOL;
  AnzahlGleiskontakte = 16;
  GleisbildModus = 1;
  Weiche = GleisBildElementErzeugen(SymbolDerArt(2), 5, 5, 0, 5, 0, 0, 0, 999, false, false, false, QString(),
                                    QString(), false, false);
  GleisBildVerknuepfen();
  GleisKontaktListe.ListeAufbauen();
  if (!Weiche) {
    std::fprintf(stderr, "the plan element could not be made\n");
    return 1;
  }
  // One locomotive panel on the main window for locomotive 3.
  Panel = new TZug(KalvatronForm);
  Panel->ZugName = QStringLiteral("Lok 3");
  Panel->Init(1, 3, 1, 127, QStringLiteral("Lok 3"), QString());
  Panel->InitFormZugZeiger();
  Panel->Neuzeichnen();
  Panel->show();

  TProtokolIB1Form &W = *ProtokolIB1Form;
  NachrichtAnAlle(WM_VERBINDEN, WM_IB1_PROTOKOL, 0);
  if (!BisVirtuell([&] { return W.Station.IBVerbunden && !W.Station.IB1AnmeldenTimer.Enabled(); }, 30000)) {
    std::fprintf(stderr, "no log-on at the fake Intellibox\n");
    return 1;
  }
  NachrichtAnAlle(WM_POWERON, 0, 0);
  if (!BisVirtuell([&] { return W.Station.IBPowerAn; }, 2000)) {
    std::fprintf(stderr, "the fake Intellibox did not switch on\n");
    return 1;
  }
  TZeitBasis::Instanz().VirtuellSetzen(false);

  benchmark::RegisterBenchmark("IbWeicheKlickBisXTrnt", BM_IbWeicheKlickBisXTrnt)
      ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
  benchmark::RegisterBenchmark("IbTempoBisXLok", BM_IbTempoBisXLok)
      ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(100);
  benchmark::RegisterBenchmark("IbStillstandStumm", BM_IbStillstandStumm)
      ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("IbStillstandSpaet400", BM_IbStillstandSpaet400)
      ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  std::fflush(stdout);
  std::_Exit(0);
}
