// Latencies against the fake ECoS station on loopback, in the whole program (real time base):
//
//   WeicheKlickBisSet       a left click on a turnout of the plan (operation mode) until the
//                           "set(<id>, state[..])" command has arrived at the station (the request
//                           is two commands: the control request and set;
//                           WeicheKlickBisErsterBefehl is the same click to the first of them)
//   TempoBisSet             a speed change on a locomotive panel (one step of its speed bar, as a
//                           click on the bar's arrow does) until "set(<id>, speed[..])" has arrived;
//                           TempoBisErsterBefehl until "request(<id>, control, force)" has arrived
//   RueckmeldungBisBesetzt  a feedback event "<EVENT 100>" with the module state sent by the
//                           station until the plan element of contact 1 shows occupied (this
//                           includes the reader's 30 ms parser tick)
//   S88MeldungBisBesetzt    the same from the bus message WM_S88_CHANGE2 on (without the link and
//                           the parser tick)
//
// The log-on runs on the virtual clock (its designed waits would take many seconds), then the time
// base is switched to real mode. RueckmeldungNach10Klicks: a feedback event right after ten
// clicks, whose replies the paced reader takes first. Each figure is the manual time per event; min_time keeps the run
// short. Not a test: it prints figures and never judges.

#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/Fenster.h"
#include "rahmen/KalvatronForm.h"
#include "core/Nachrichten.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildArten.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ecos/ProtokolEC2Form.h"
#include "zentralen/ecos/EcosLokListe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

namespace {

TFakeEcos *Fake = nullptr;
TGleisBildElement *Weiche = nullptr;
TGleisBildElement *Gleis = nullptr;
TZug *Panel = nullptr;

// Arrival of the commands at the station, timed from the user's action: the first command and the
// one waited for.
struct TAnkunft {
  QElapsedTimer Uhr;
  QString Erwartet;
  qint64 ErsterNs = -1, ErwartetNs = -1;
  void Beginnen(const QString &Befehl) {
    Erwartet = Befehl;
    ErsterNs = ErwartetNs = -1;
    Uhr.start();
  }
  void Empfangen(const QString &Befehl) {
    if (!Uhr.isValid()) return;
    const qint64 t = Uhr.nsecsElapsed();
    if (ErsterNs < 0) ErsterNs = t;
    if (ErwartetNs < 0 && Befehl == Erwartet) ErwartetNs = t;
  }
} Ankunft;

// Lets the sockets and the event loop work, the virtual clock moving in small steps, until the
// condition holds.
bool BisVirtuell(const std::function<bool()> &Bedingung, qint64 MaxVirtuell) {
  QElapsedTimer Echt;
  Echt.start();
  for (qint64 t = 0; t <= MaxVirtuell && Echt.elapsed() < 30000; t += 10) {
    QCoreApplication::processEvents();
    QTest::qWait(1);
    QCoreApplication::processEvents();
    if (Bedingung()) return true;
    TZeitBasis::Instanz().Vorruecken(10);
  }
  return Bedingung();
}

// Real time: runs the event loop without sleeping until the condition holds; the time taken in
// seconds, or -1 after 2 s.
double BisEcht(const std::function<bool()> &Bedingung) {
  QElapsedTimer Uhr;
  Uhr.start();
  while (!Bedingung()) {
    if (Uhr.elapsed() > 2000) return -1;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return Uhr.nsecsElapsed() / 1e9;
}

// Erster: the time to the first command of the request, else to the set command.
void WeicheKlick(benchmark::State &S, bool Erster) {
  const QPoint Mitte = Weiche->rect().center();
  for (auto _ : S) {
    Fake->AufzeichnungLeeren();
    const int Ziel = Weiche->Stellung == 1 ? 0 : 1;
    Ankunft.Beginnen(QStringLiteral("set(20000, state[%1])").arg(Ziel));
    QTest::mousePress(Weiche, Qt::LeftButton, {}, Mitte);
    const double t = BisEcht([&] { return Ankunft.ErwartetNs >= 0; });
    QTest::mouseRelease(Weiche, Qt::LeftButton, {}, Mitte);
    if (t < 0) {
      S.SkipWithError("no set command arrived within 2 s");
      break;
    }
    S.SetIterationTime((Erster ? Ankunft.ErsterNs : Ankunft.ErwartetNs) / 1e9);
  }
}
void BM_WeicheKlickBisSet(benchmark::State &S) { WeicheKlick(S, false); }
void BM_WeicheKlickBisErsterBefehl(benchmark::State &S) { WeicheKlick(S, true); }

// One step of the panel's speed bar up, the next one down again, as clicks on its arrows do.
void Tempo(benchmark::State &S, bool Erster) {
  bool Auf = Panel->Speed == 0;
  for (auto _ : S) {
    Fake->AufzeichnungLeeren();
    const int Vorher = Panel->ZugScrollbar->sliderPosition();
    const int Schritt = Panel->ZugScrollbar->singleStep();
    const int Nachher = qBound(Panel->ZugScrollbar->minimum(), Vorher + (Auf ? Schritt : -Schritt),
                               Panel->ZugScrollbar->maximum());
    Ankunft.Beginnen(EcosSpeedBefehl(Panel->EcosID, Nachher));
    Panel->ZugScrollbar->triggerAction(Auf ? QAbstractSlider::SliderSingleStepAdd
                                           : QAbstractSlider::SliderSingleStepSub);
    const double t = BisEcht([&] { return Ankunft.ErwartetNs >= 0; });
    if (t < 0) {
      std::fprintf(stderr, "speed: panel at %d, expected %s, got %s\n", Panel->ZugScrollbar->sliderPosition(),
                   qPrintable(Ankunft.Erwartet), qPrintable(Fake->Befehle().join(" | ")));
      S.SkipWithError("no speed command arrived within 2 s");
      break;
    }
    S.SetIterationTime((Erster ? Ankunft.ErsterNs : Ankunft.ErwartetNs) / 1e9);
    Auf = !Auf;
  }
}
void BM_TempoBisSet(benchmark::State &S) { Tempo(S, false); }
void BM_TempoBisErsterBefehl(benchmark::State &S) { Tempo(S, true); }

void BM_RueckmeldungBisBesetzt(benchmark::State &S) {
  bool an = Gleis->GetBesetzt();
  for (auto _ : S) {
    an = !an;
    QElapsedTimer Uhr;
    Uhr.start();
    Fake->Event(QStringLiteral("100"), {QStringLiteral("100 state[0x%1]").arg(an ? 1 : 0)});
    const double t = BisEcht([&] { return Gleis->GetBesetzt() == an; });
    if (t < 0) {
      std::fprintf(stderr, "feedback: connected %d, sent %d bytes, contact 1 %d, jobs %d, virtual %d\n",
                   Fake->Verbunden(), Fake->Gesendet(), GleisKontaktListe.Belegt(1),
                   TZeitBasis::Instanz().AnzahlJobs(), TZeitBasis::Instanz().IstVirtuell());
      S.SkipWithError("the element did not follow within 2 s");
      break;
    }
    S.SetIterationTime(Uhr.nsecsElapsed() / 1e9);
  }
}

void BM_S88MeldungBisBesetzt(benchmark::State &S) {
  bool an = Gleis->GetBesetzt();
  for (auto _ : S) {
    an = !an;
    QElapsedTimer Uhr;
    Uhr.start();
    NachrichtAnAlle(WM_S88_CHANGE2, 1, an ? 1 : 0);
    const double t = BisEcht([&] { return Gleis->GetBesetzt() == an; });
    if (t < 0) {
      S.SkipWithError("the element did not follow within 2 s");
      break;
    }
    S.SetIterationTime(Uhr.nsecsElapsed() / 1e9);
  }
}

// Ten turnout clicks in a row (twenty commands, their replies queued at the reader), then one
// feedback event: the time from the event to the element showing occupied.
void BM_RueckmeldungNach10Klicks(benchmark::State &S) {
  bool an = Gleis->GetBesetzt();
  const QPoint Mitte = Weiche->rect().center();
  for (auto _ : S) {
    for (int k = 0; k < 10; ++k) {
      QTest::mousePress(Weiche, Qt::LeftButton, {}, Mitte);
      QTest::mouseRelease(Weiche, Qt::LeftButton, {}, Mitte);
    }
    const int Befehle = int(Fake->Befehle().size());
    if (BisEcht([&] { return Fake->Befehle().size() >= Befehle; }) < 0) break;
    an = !an;
    QElapsedTimer Uhr;
    Uhr.start();
    Fake->Event(QStringLiteral("100"), {QStringLiteral("100 state[0x%1]").arg(an ? 1 : 0)});
    QElapsedTimer Grenze;
    Grenze.start();
    while (Gleis->GetBesetzt() != an && Grenze.elapsed() < 20000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (Gleis->GetBesetzt() != an) {
      S.SkipWithError("the element did not follow within 20 s");
      break;
    }
    S.SetIterationTime(Uhr.nsecsElapsed() / 1e9);
  }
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
  Programm.Start();

  TFakeEcos Station;
  Fake = &Station;
  if (!Station.Starten()) {
    std::fprintf(stderr, "the fake station could not listen\n");
    return 1;
  }
  Station.Magnetartikel = {{"20000", "5", "Weiche 5", false}};
  Station.Module = {{100, 16}};
  Station.Loks = {{"1000", 3, "Lok 3"}};
  QObject::connect(&Station, &TFakeEcos::BefehlEmpfangen, [](const QString &B) { Ankunft.Empfangen(B); });

  // One turnout on accessory 5, one track piece on contact 1.
  CentraleTyp = 3;
  AnzahlGleiskontakte = 16;
  GleisbildModus = 1;
  Weiche = GleisBildElementErzeugen(SymbolDerArt(2), 5, 5, 0, 5, 0, 0, 0, 999, false, false, false, QString(),
                                    QString(), false, false);
  Gleis = GleisBildElementErzeugen(SymbolDerArt(1), 6, 5, 1, 0, 0, 0, 0, 999, false, false, false, QString(),
                                   QString(), false, false);
  GleisBildVerknuepfen();
  GleisKontaktListe.ListeAufbauen();
  if (!Weiche || !Gleis) {
    std::fprintf(stderr, "the plan elements could not be made\n");
    return 1;
  }
  // One locomotive panel on the main window for the station's locomotive 1000.
  Panel = new TZug(KalvatronForm);
  Panel->ZugName = QStringLiteral("Lok 3");
  Panel->Init(1, 3, 1, 127, QStringLiteral("Lok 3"), QString());
  Panel->EcosID = QStringLiteral("1000");
  Panel->InitFormZugZeiger();
  Panel->Neuzeichnen();
  Panel->show();

  TProtokolEC2Form &W = *ProtokolEC2Form;
  W.Station.IpSetzen(QStringLiteral("127.0.0.1"));
  W.Station.PortSetzen(Station.Port());
  W.Station.LoksImmerEinlesenSetzen(true);
  W.Station.MagnetArtImmerEinlesenSetzen(true);
  NachrichtAnAlle(WM_VERBINDEN, W.Nummer(), 0);
  if (!BisVirtuell([&] { return W.Station.Verbunden() && Station.Verbindungen() > 0; }, 4000) ||
      !BisVirtuell([&] { return W.Station.Anmeldeschritt() == 11 && !W.Station.RegistrierenTimerAktiv(); }, 60000)) {
    std::fprintf(stderr, "no log-on at the fake station (step %d)\n", W.Station.Anmeldeschritt());
    return 1;
  }
  std::fprintf(stderr, "logged on: %d commands\n", int(Station.Befehle().size()));
  TZeitBasis::Instanz().VirtuellSetzen(false);

  // Feedback first: the replies to the clicks queue up at the paced reader and would delay it.
  benchmark::RegisterBenchmark("RueckmeldungBisBesetzt", BM_RueckmeldungBisBesetzt)
      ->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
  benchmark::RegisterBenchmark("S88MeldungBisBesetzt", BM_S88MeldungBisBesetzt)
      ->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(0.2);
  benchmark::RegisterBenchmark("WeicheKlickBisSet", BM_WeicheKlickBisSet)
      ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
  benchmark::RegisterBenchmark("RueckmeldungNach10Klicks", BM_RueckmeldungNach10Klicks)
      ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
  // Last: their replies too queue at the paced reader (sending does not wait for them).
  benchmark::RegisterBenchmark("WeicheKlickBisErsterBefehl", BM_WeicheKlickBisErsterBefehl)
      ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
  benchmark::RegisterBenchmark("TempoBisErsterBefehl", BM_TempoBisErsterBefehl)
      ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
  benchmark::RegisterBenchmark("TempoBisSet", BM_TempoBisSet)
      ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  std::fflush(stdout);
  std::_Exit(0);
}
