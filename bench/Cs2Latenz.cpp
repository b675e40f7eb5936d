// Latencies against the fake Central Station 2 on loopback, in the whole program (real time base):
//
//   Cs2WeicheKlickBisFrame      a left click on a turnout of the plan (operation mode) until its
//                               accessory frame has arrived at the station
//   Cs2TempoBisFrame            a speed change on a locomotive panel (one step of its speed bar)
//                               until the speed frame has arrived
//   Cs2RueckmeldungBisBesetzt   a feedback frame sent by the station until the plan element of its
//                               contact shows occupied
//   BM_Cs2Dekodieren            the stream assembler and decoder over 1000 frames of every kind
//                               the station sends (frames per second in the items rate)
//   BM_Cs2LokListeZeigen        the stored lokomotive.cs2 of 1000 locomotives (about 150 KB) shown
//                               in the window's memo (the target: under 100 ms)
//
// The connection is made on the virtual clock, then the time base is switched to real mode. Each
// latency is the manual time per event. Not a test: it prints figures and never judges.

#include "FakeCs2.h"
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
#include "zentralen/ProtokolCS2Form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

namespace {

TFakeCs2 *Fake = nullptr;
TGleisBildElement *Weiche = nullptr;
TGleisBildElement *Gleis = nullptr;
TZug *Panel = nullptr;

// The arrival of the first frame with the awaited byte 1, timed from the user's action.
struct TAnkunft {
  QElapsedTimer Uhr;
  quint8 Byte1 = 0;
  qint64 Ns = -1;
  void Beginnen(quint8 B) {
    Byte1 = B;
    Ns = -1;
    Uhr.start();
  }
  void Empfangen(const CS2Frame &F) {
    if (Uhr.isValid() && Ns < 0 && F[1] == Byte1) Ns = Uhr.nsecsElapsed();
  }
} Ankunft;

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

void BM_Cs2WeicheKlickBisFrame(benchmark::State &S) {
  const QPoint Mitte = Weiche->rect().center();
  for (auto _ : S) {
    Ankunft.Beginnen(0x16);
    QTest::mousePress(Weiche, Qt::LeftButton, {}, Mitte);
    const bool Da = BisEcht([&] { return Ankunft.Ns >= 0; });
    QTest::mouseRelease(Weiche, Qt::LeftButton, {}, Mitte);
    if (!Da) {
      S.SkipWithError("no accessory frame arrived within 2 s");
      break;
    }
    S.SetIterationTime(Ankunft.Ns / 1e9);
  }
}

// One step of the panel's speed bar up, the next one down again, as clicks on its arrows do.
void BM_Cs2TempoBisFrame(benchmark::State &S) {
  bool Auf = Panel->Speed == 0;
  for (auto _ : S) {
    Ankunft.Beginnen(0x08);
    Panel->ZugScrollbar->triggerAction(Auf ? QAbstractSlider::SliderSingleStepAdd
                                           : QAbstractSlider::SliderSingleStepSub);
    if (!BisEcht([&] { return Ankunft.Ns >= 0; })) {
      S.SkipWithError("no speed frame arrived within 2 s");
      break;
    }
    S.SetIterationTime(Ankunft.Ns / 1e9);
    Auf = !Auf;
  }
}

void BM_Cs2RueckmeldungBisBesetzt(benchmark::State &S) {
  bool An = Gleis->GetBesetzt();
  for (auto _ : S) {
    An = !An;
    QElapsedTimer Uhr;
    Uhr.start();
    Fake->Rueckmeldung(1, An ? 1 : 0);
    if (!BisEcht([&] { return Gleis->GetBesetzt() == An; })) {
      S.SkipWithError("the element did not follow within 2 s");
      break;
    }
    S.SetIterationTime(Uhr.nsecsElapsed() / 1e9);
  }
}

void BM_Cs2Dekodieren(benchmark::State &S) {
  const QByteArray Arten = QByteArray::fromHex("00014711050000000001000000"
                                               "00094711060000000301C20000"
                                               "000A4711050000C00301000000"
                                               "000D4711060000C00305010000"
                                               "00164711060000380B01010000"
                                               "0023471108000000050001000A"
                                               "00314711080000000001270010"
                                               "00300300000000000000000000");
  QByteArray Strom;
  while (Strom.size() < 1000 * CS2FrameLaenge) Strom += Arten;
  Strom.truncate(1000 * CS2FrameLaenge);
  int Summe = 0;
  for (auto _ : S) {
    TCs2Sammler Sammler;
    for (qsizetype i = 0; i < Strom.size(); i += 1460) // TCP segments
      for (const CS2Frame &F : Sammler.Anhaengen(Strom.mid(i, 1460))) Summe += Cs2Dekodieren(F).Adresse;
  }
  benchmark::DoNotOptimize(Summe);
  S.SetItemsProcessed(S.iterations() * 1000);
}

void BM_Cs2LokListeZeigen(benchmark::State &S) {
  TProtokolCS2Form &W = *ProtokolCS2Form;
  for (auto _ : S) {
    S.PauseTiming();
    W.LokLadenMemo->clear();
    S.ResumeTiming();
    W.LokdatenAuslocomotive();
  }
  S.SetItemsProcessed(S.iterations() * 1000);
}

bool LokListeAnlegen() {
  // The stored list as a real station writes it: hex identities, decimal values, umlauts.
  QByteArray Liste = "[lokomotive]\nversion\n .minor=3\nsession\n .id=1\n";
  for (int n = 1; n <= 1000; ++n)
    Liste += "lokomotive\n .name=Lok " + QByteArray::number(n) + " \xc3\xa4\n .uid=0x" + QByteArray::number(0x4000 + n, 16) +
             "\n .adresse=0x" + QByteArray::number(n, 16) + "\n .typ=mfx\n .sid=0x" + QByteArray::number(n, 16) +
             "\n .symbol=2\n .av=60\n .bv=40\n .volume=100\n .vmax=200\n .vmin=3\n .funktionen\n ..nr=0\n ..typ=1\n"
             " .funktionen\n ..nr=1\n ..typ=7\n";
  TProtokolCS2Form &W = *ProtokolCS2Form;
  W.Station.CS2ProjektName = QStringLiteral("BenchCs2");
  const QString Datei = W.LokalerPfad(QStringLiteral("lokomotive.cs2"));
  QDir().mkpath(QFileInfo(Datei).path());
  QFile F(Datei);
  return F.open(QIODevice::WriteOnly) && F.write(Liste) == Liste.size();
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

  TFakeCs2 Station;
  Fake = &Station;
  if (!Station.Starten()) {
    std::fprintf(stderr, "the fake station could not listen\n");
    return 1;
  }
  QObject::connect(&Station, &TFakeCs2::FrameEmpfangen, [](const CS2Frame &F) { Ankunft.Empfangen(F); });

  // One turnout on accessory 5, one track piece on contact 1.
  CentraleTyp = WM_CS2_PROTOKOL;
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
  // One locomotive panel on the main window for locomotive 3.
  Panel = new TZug(KalvatronForm);
  Panel->ZugName = QStringLiteral("Lok 3");
  Panel->Init(1, 3, 1, 127, QStringLiteral("Lok 3"), QString());
  Panel->InitFormZugZeiger();
  Panel->Neuzeichnen();
  Panel->show();

  TProtokolCS2Form &W = *ProtokolCS2Form;
  W.Station.CS2Ip = QStringLiteral("127.0.0.1");
  W.Station.CS2Port = Station.Port();
  NachrichtAnAlle(WM_VERBINDEN, WM_CS2_PROTOKOL, 0);
  if (!BisVirtuell([&] { return W.Station.CS2Verbunden && Station.Verbunden(); }, 4000)) {
    std::fprintf(stderr, "no connection to the fake station\n");
    return 1;
  }
  TZeitBasis::Instanz().VirtuellSetzen(false);

  benchmark::RegisterBenchmark("Cs2WeicheKlickBisFrame", BM_Cs2WeicheKlickBisFrame)
      ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
  benchmark::RegisterBenchmark("Cs2TempoBisFrame", BM_Cs2TempoBisFrame)
      ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
  benchmark::RegisterBenchmark("Cs2RueckmeldungBisBesetzt", BM_Cs2RueckmeldungBisBesetzt)
      ->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
  benchmark::RegisterBenchmark("BM_Cs2Dekodieren", BM_Cs2Dekodieren)->Unit(benchmark::kMicrosecond)->MinTime(0.2);
  if (!LokListeAnlegen()) {
    std::fprintf(stderr, "the locomotive list could not be written\n");
    return 1;
  }
  benchmark::RegisterBenchmark("BM_Cs2LokListeZeigen", BM_Cs2LokListeZeigen)->Unit(benchmark::kMillisecond)->Iterations(10);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  std::fflush(stdout);
  std::_Exit(0);
}
