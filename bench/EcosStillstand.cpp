// The main thread's longest stall against the fake ECoS station on loopback, in the whole program
// (real time base, the ECoS 2 window shown on its page "Loks"), measured as the longest interval
// between the ticks of a 2 ms timer (goal: under 20 ms each):
//
//   EcosAnmeldungStillstand1000  a whole log-on (connect, the eleven steps, the locomotive list of
//                                1000 locomotives read from the station with their protocols,
//                                the accessories and feedback modules), from the connect request
//                                until the log-on is done and every reply is read
//   EcosAnmeldungStillstand5000  the same with 5000 locomotives
//   EcosAnmeldungStillstand20000 the same with 20000 locomotives
//   EcosTrennenStillstand218     the disconnect of a station of 200 locomotives, 8 accessories and
//                                4 feedback modules (218 commands), until the last has arrived and
//                                the link is closed
//
// With the argument "speicher" it prints instead, as tab-separated rows (figure, value, unit,
// note), the heap in use after a bulk locomotive reply of 2,000,000 lines has been read (the
// capture stops at its cap, the rest is dropped) and the most in use meanwhile; then, for a station
// that sends lines the program does not know at full speed for 10 s, the most heap in use meanwhile
// (against before), the longest main-thread stall, and how long a feedback event sent at the
// flood's end takes to occupy its contact.
//
// The fake station runs in a process of its own (this program started again with the argument
// "station"), so that neither its work nor its memory is counted as the program's: the stamps
// measure the program's main thread only, and the heap is the program's. The bench talks to it
// over its standard input and output, a line per command and a line per answer, in order:
//   fuellen <locomotives> <accessories> <modules>   the station's tables      -> ok
//   leeren                                          its records cleared       -> ok
//   nichtantworten <command>                        no reply to the command   -> ok
//   roh <text>                                      the text and a line feed written to the program
//                                                   -> ok once written
//   loklinien <from> <to>                           bulk locomotive lines from..to-1 written
//                                                   -> ok once written
//   stand                                           -> stand <connected 0/1> <pieces waiting> <commands received>
//   fluten                                          lines of no known kind sent at full speed -> ok
//   flutende                                        the flood ended -> ok <lines written>
// It ends when its standard input does.
// Not a test: it prints figures and never judges.

#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Nachrichten.h"
#include "gleisbild/GleisKontaktListe.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ecos/ProtokolEC2Form.h"

#include "plattform/Pfade.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <malloc.h>
#include <unistd.h>

namespace {

// ---- the station's side

QByteArray LokLinien(int Von, int Bis) {
  QByteArray B;
  for (int i = Von; i < Bis; ++i)
    B += QByteArray::number(1000 + i % 9000) + " name[\"BR " + QByteArray::number(i) + " DB\"] addr[" +
         QByteArray::number(i % 9999 + 1) + "]\n";
  return B;
}

void StationFuellen(TFakeEcos &F, int Loks, int Artikel, int Module) {
  F.Loks.clear();
  for (int i = 0; i < Loks; ++i) {
    TFakeEcos::TLok L;
    L.Id = QString::number(1000 + i);
    L.Adresse = i % 9999 + 1;
    L.Name = QStringLiteral("BR %1 \"DB\" Güterzug").arg(i);
    L.Protokoll = i % 3 ? QStringLiteral("DCC28") : QStringLiteral("MM14");
    F.Loks.append(L);
  }
  F.Magnetartikel.clear();
  for (int i = 0; i < Artikel; ++i)
    F.Magnetartikel.append({QString::number(20000 + i), QString::number(i + 1), QStringLiteral("Weiche %1").arg(i + 1), false});
  F.Module.clear();
  for (int i = 0; i < Module; ++i) F.Module.append({100 + i, 16});
}

// A block of the flood: lines that no rule of the parser takes.
constexpr int FlutZeilenJeBlock = 1000;
QByteArray FlutBlock() {
  QByteArray B;
  for (int i = 0; i < FlutZeilenJeBlock; ++i) B += "unbekannte Zeile " + QByteArray::number(100000 + i) + "\n";
  return B;
}

int StationsProzess(int argc, char **argv) {
  QCoreApplication App(argc, argv);
  TFakeEcos F;
  if (!F.Starten()) return 1;
  std::printf("port %u\n", unsigned(F.Port()));
  std::fflush(stdout);
  const auto Antworten = [](const QByteArray &Zeile) {
    std::fwrite(Zeile.constData(), 1, size_t(Zeile.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  };
  // The commands in order; a write is answered once it has left the fake's own queue (the socket
  // takes the rest), and the next command waits for that.
  std::deque<QByteArray> Befehle;
  bool Schreibt = false;
  QTimer Geschrieben;
  Geschrieben.setInterval(1);
  const std::function<void()> Abarbeiten = [&] {
    if (Schreibt) {
      if (F.Ausstehend() > 0) return;
      Schreibt = false;
      Geschrieben.stop();
      Antworten("ok");
    }
    while (!Befehle.empty()) {
      const QByteArray Z = Befehle.front();
      Befehle.pop_front();
      const int Leer = int(Z.indexOf(' '));
      const QByteArray Was = Leer < 0 ? Z : Z.left(Leer), Rest = Leer < 0 ? QByteArray() : Z.mid(Leer + 1);
      const QList<QByteArray> T = Rest.split(' ');
      if (Was == "roh" || (Was == "loklinien" && T.size() == 2)) {
        F.Roh(Was == "roh" ? Rest + '\n' : LokLinien(T[0].toInt(), T[1].toInt()));
        Schreibt = true;
        if (F.Ausstehend() > 0) {
          Geschrieben.start();
          return;
        }
        Schreibt = false;
        Antworten("ok");
        continue;
      }
      if (Was == "flutende") {
        Antworten("ok " + QByteArray::number(F.FlutBeenden() * FlutZeilenJeBlock));
        continue;
      }
      if (Was == "fluten") F.Fluten(FlutBlock());
      if (Was == "fuellen" && T.size() == 3) StationFuellen(F, T[0].toInt(), T[1].toInt(), T[2].toInt());
      else if (Was == "leeren") F.AufzeichnungLeeren();
      else if (Was == "nichtantworten") F.NichtAntworten(QString::fromUtf8(Rest));
      if (Was == "stand")
        Antworten("stand " + QByteArray::number(F.Verbunden() ? 1 : 0) + ' ' + QByteArray::number(F.Ausstehend()) +
                  ' ' + QByteArray::number(F.Befehle().size()));
      else Antworten("ok");
    }
  };
  Geschrieben.callOnTimeout(Abarbeiten);
  QByteArray Eingang;
  QSocketNotifier Ein(0, QSocketNotifier::Read);
  QObject::connect(&Ein, &QSocketNotifier::activated, &App, [&] {
    char Puffer[4096];
    const ssize_t n = ::read(0, Puffer, sizeof Puffer);
    if (n <= 0) {
      App.quit(); // the bench has ended
      return;
    }
    Eingang.append(Puffer, n);
    for (int Ende; (Ende = Eingang.indexOf('\n')) >= 0;) {
      Befehle.push_back(Eingang.left(Ende));
      Eingang.remove(0, Ende + 1);
    }
    Abarbeiten();
  });
  return App.exec();
}

// ---- the bench's side: the station process

class TStation {
public:
  struct TStand {
    bool Verbunden = false;
    int Ausstehend = 0;
    int Befehle = 0;
  };

  bool Starten() {
    FProzess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&FProzess, &QProcess::readyReadStandardOutput, [this] { Lesen(); });
    FProzess.start(QCoreApplication::applicationFilePath(), {QStringLiteral("station")});
    if (!FProzess.waitForStarted(10000)) return false;
    const QByteArray Zeile = Warten(10000);
    if (!Zeile.startsWith("port ")) return false;
    FPort = quint16(Zeile.mid(5).toUInt());
    return FPort != 0;
  }
  quint16 Port() const { return FPort; }

  // A command, without waiting for its answer.
  void Senden(const QByteArray &Zeile) { FProzess.write(Zeile + '\n'); }
  // The answer to the command sent last, the event loop running meanwhile (before and after a
  // measurement only).
  QByteArray Warten(qint64 Max = 30000) {
    QElapsedTimer Uhr;
    Uhr.start();
    while (FAntworten.empty() && Uhr.elapsed() < Max)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return Nehmen();
  }
  QByteArray Fragen(const QByteArray &Zeile, qint64 Max = 30000) {
    Senden(Zeile);
    return Warten(Max);
  }
  TStand Stand() { return StandLesen(Fragen("stand")); }

  // Without waiting: true once an answer to "stand" asked after the first call says Gut; each
  // answer that does not asks again.
  bool StandErreicht(const std::function<bool(const TStand &)> &Gut) {
    if (!FStandGefragt) {
      Senden("stand");
      FStandGefragt = true;
      return false;
    }
    if (FAntworten.empty()) return false;
    FStandGefragt = false;
    return Gut(StandLesen(Nehmen()));
  }

  // An answer to "stand" still on its way is waited for and dropped (after a measurement).
  void Abschliessen() {
    if (FStandGefragt) Warten();
    FStandGefragt = false;
  }

private:
  static TStand StandLesen(const QByteArray &Zeile) {
    const QList<QByteArray> T = Zeile.split(' ');
    TStand S;
    if (T.size() == 4 && T[0] == "stand") {
      S.Verbunden = T[1] == "1";
      S.Ausstehend = T[2].toInt();
      S.Befehle = T[3].toInt();
    }
    return S;
  }
  void Lesen() {
    FEingang += FProzess.readAllStandardOutput();
    for (qsizetype Ende; (Ende = FEingang.indexOf('\n')) >= 0;) {
      FAntworten.push_back(FEingang.left(Ende));
      FEingang.remove(0, Ende + 1);
    }
  }
  QByteArray Nehmen() {
    if (FAntworten.empty()) return {};
    const QByteArray Z = FAntworten.front();
    FAntworten.pop_front();
    return Z;
  }

  QProcess FProzess;
  QByteArray FEingang;
  std::deque<QByteArray> FAntworten;
  quint16 FPort = 0;
  bool FStandGefragt = false;
};

TStation *Fake = nullptr;

qint64 ThreadCpuNs() {
  timespec T{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
  return qint64(T.tv_sec) * 1000000000 + T.tv_nsec;
}

// The longest gap between two ticks of a 2 ms timer while Aktion runs and until Fertig holds
// (at most Max ms), then 50 ms more; in CpuNs the most CPU time the main thread used between two
// ticks. -1 when Fertig did not come.
qint64 LaengsterStillstandNs(const std::function<void()> &Aktion, const std::function<bool()> &Fertig, qint64 Max,
                             qint64 &CpuNs) {
  QElapsedTimer Uhr;
  Uhr.start();
  qint64 Letzte = 0, Laengste = 0, LetzteCpu = 0;
  CpuNs = 0;
  QTimer Takt;
  Takt.setTimerType(Qt::PreciseTimer);
  Takt.setInterval(2);
  QObject::connect(&Takt, &QTimer::timeout, [&] {
    const qint64 Jetzt = Uhr.nsecsElapsed(), Cpu = ThreadCpuNs();
    Laengste = qMax(Laengste, Jetzt - Letzte);
    CpuNs = qMax(CpuNs, Cpu - LetzteCpu);
    Letzte = Jetzt;
    LetzteCpu = Cpu;
  });
  Takt.start();
  Letzte = Uhr.nsecsElapsed();
  LetzteCpu = ThreadCpuNs();
  Aktion();
  bool Da = false;
  while (!(Da = Fertig()) && Uhr.elapsed() < Max) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const qint64 Ende = Uhr.elapsed() + 50;
  while (Uhr.elapsed() < Ende) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  Takt.stop();
  const qint64 Ergebnis = Da ? qMax(Laengste, Uhr.nsecsElapsed() - Letzte) : -1;
  Fake->Abschliessen();
  return Ergebnis;
}

void StationFuellen(int Loks, int Artikel, int Module) {
  Fake->Fragen("fuellen " + QByteArray::number(Loks) + ' ' + QByteArray::number(Artikel) + ' ' +
               QByteArray::number(Module));
}

bool ProgrammAngemeldet() {
  const TEcosStation &S = ProtokolEC2Form->Station;
  return S.Anmeldeschritt() == 11 && !S.RegistrierenTimerAktiv() && S.Parser().AnzahlZeilen() == 0 &&
         S.Verbindung().Ausstehend() == 0;
}

qint64 Anmelden(qint64 &Cpu) {
  return LaengsterStillstandNs([&] { NachrichtAnAlle(WM_VERBINDEN, ProtokolEC2Form->Nummer(), 0); },
                               [&] {
                                 return ProgrammAngemeldet() &&
                                        Fake->StandErreicht([](const TStation::TStand &S) { return S.Ausstehend == 0; }) &&
                                        ProgrammAngemeldet();
                               },
                               60000, Cpu);
}

qint64 Trennen(qint64 &Cpu) {
  return LaengsterStillstandNs([&] { NachrichtAnAlle(WM_TRENNEN, ProtokolEC2Form->Nummer(), 0); },
                               [&] {
                                 return !ProtokolEC2Form->Station.Verbunden() &&
                                        Fake->StandErreicht([](const TStation::TStand &S) { return !S.Verbunden; });
                               },
                               10000, Cpu);
}

void AnmeldungStillstand(benchmark::State &S, int Loks) {
  StationFuellen(Loks, 8, 4);
  qint64 Cpu = 0, MeisteCpu = 0;
  for (auto _ : S) {
    const qint64 Ns = Anmelden(Cpu);
    if (Ns < 0) {
      S.SkipWithError("the log-on did not end within 60 s");
      break;
    }
    MeisteCpu = qMax(MeisteCpu, Cpu);
    S.SetIterationTime(double(Ns) / 1e9);
    const bool Voll = ProtokolEC2Form->Station.LokListe().size() == Loks;
    S.PauseTiming();
    qint64 c = 0;
    Trennen(c);
    S.ResumeTiming();
    if (!Voll) {
      S.SkipWithError("the locomotive list was not read whole");
      break;
    }
  }
  S.counters["Hauptthread_CPU_us"] = double(MeisteCpu) / 1000;
  S.counters["Loks"] = Loks;
}

void BM_EcosAnmeldungStillstand1000(benchmark::State &S) { AnmeldungStillstand(S, 1000); }
void BM_EcosAnmeldungStillstand5000(benchmark::State &S) { AnmeldungStillstand(S, 5000); }
void BM_EcosAnmeldungStillstand20000(benchmark::State &S) { AnmeldungStillstand(S, 20000); }

void BM_EcosTrennenStillstand218(benchmark::State &S) {
  StationFuellen(200, 8, 4);
  qint64 Cpu = 0, MeisteCpu = 0;
  int Befehle = 0;
  for (auto _ : S) {
    S.PauseTiming();
    qint64 c = 0;
    if (Anmelden(c) < 0) {
      S.SkipWithError("no log-on");
      break;
    }
    Fake->Fragen("leeren");
    S.ResumeTiming();
    const qint64 Ns = Trennen(Cpu);
    if (Ns < 0) {
      S.SkipWithError("the disconnect did not end within 10 s");
      break;
    }
    Befehle = Fake->Stand().Befehle;
    MeisteCpu = qMax(MeisteCpu, Cpu);
    S.SetIterationTime(double(Ns) / 1e9);
  }
  S.counters["Hauptthread_CPU_us"] = double(MeisteCpu) / 1000;
  S.counters["Befehle"] = Befehle;
}

// ---- memory after a bulk reply of 2,000,000 lines, and during a flood of unknown lines

int Flut();

qint64 HeapInUse() { return qint64(mallinfo2().uordblks); }

int Speicher() {
  StationFuellen(10, 2, 1);
  qint64 c = 0;
  if (Anmelden(c) < 0) {
    std::fprintf(stderr, "no log-on\n");
    return 1;
  }
  const QString Befehl = QStringLiteral("queryObjects(10, addr, name)");
  Fake->Fragen("nichtantworten " + Befehl.toUtf8());
  TEcosStation &S = ProtokolEC2Form->Station;
  const qint64 Vorher = HeapInUse();
  qint64 Meiste = Vorher;
  QTimer Messen;
  Messen.setInterval(50);
  QObject::connect(&Messen, &QTimer::timeout, [&] { Meiste = qMax(Meiste, HeapInUse()); });
  Messen.start();
  S.Senden(Befehl);
  Fake->Fragen("roh <REPLY " + Befehl.toUtf8() + ">");
  const int Zeilen = 2000000, Stueck = 20000;
  QElapsedTimer Uhr;
  Uhr.start();
  for (int n = 0; n < Zeilen; n += Stueck) {
    Fake->Fragen("loklinien " + QByteArray::number(n) + ' ' + QByteArray::number(n + Stueck));
    // The program reads at its own pace; the station goes on once it has most of this piece.
    while (S.Parser().AnzahlZeilen() > Stueck && Uhr.elapsed() < 120000)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Meiste = qMax(Meiste, HeapInUse());
  }
  Fake->Fragen("roh <END 0 (OK)>");
  while ((S.Parser().AnzahlZeilen() > 0 || S.Parser().Verwirft()) && Uhr.elapsed() < 120000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const qint64 Dauer = Uhr.elapsed();
  // What the views still have to show, then the heap.
  QTest::qWait(200);
  Messen.stop();
  const qint64 Nachher = HeapInUse();
  Meiste = qMax(Meiste, Nachher);
  const double MiB = 1024.0 * 1024.0;
  std::printf("heap in use after a 2,000,000-line bulk reply, minus before\t%.1f\tMiB\t%lld ms to read it, "
              "locomotive list %lld entries; the station in a process of its own\n",
              double(Nachher - Vorher) / MiB, (long long)Dauer, (long long)S.LokListe().size());
  std::printf("most heap in use while it was read, minus before\t%.1f\tMiB\tsampled every 50 ms and after each "
              "20,000 lines\n",
              double(Meiste - Vorher) / MiB);
  std::fflush(stdout);
  return Flut();
}

// Lines of no known kind at full speed for 10 s: the heap, the longest stall, the event after it.
int Flut() {
  TEcosStation &S = ProtokolEC2Form->Station;
  AnzahlGleiskontakte = 16;
  GleisKontaktListe.ListeAufbauen();
  QTest::qWait(500);
  const qint64 Vorher = HeapInUse();
  qint64 Meiste = Vorher;
  int MeisteZeilen = 0;
  QTimer Messen;
  Messen.setInterval(20);
  QObject::connect(&Messen, &QTimer::timeout, [&] {
    Meiste = qMax(Meiste, HeapInUse());
    MeisteZeilen = qMax(MeisteZeilen, S.Parser().AnzahlZeilen());
  });
  Messen.start();
  QElapsedTimer Uhr;
  qint64 Cpu = 0;
  const qint64 Ns = LaengsterStillstandNs(
      [&] {
        Fake->Fragen("fluten");
        Uhr.start();
      },
      [&] { return Uhr.elapsed() >= 10000; }, 20000, Cpu);
  const QByteArray Ende = Fake->Fragen("flutende");
  const qint64 Zeilen = Ende.startsWith("ok ") ? Ende.mid(3).toLongLong() : -1;
  // The feedback event right behind the flood's last line.
  const bool War = GleisKontaktListe.Belegt(1);
  QElapsedTimer Ereignis;
  Ereignis.start();
  for (const char *Z : {"<EVENT 100>", War ? "100 state[0x0]" : "100 state[0x1]", "<END 0 (OK)>"})
    Fake->Senden(QByteArray("roh ") + Z);
  while (GleisKontaktListe.Belegt(1) == War && Ereignis.elapsed() < 120000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const qint64 Danach = GleisKontaktListe.Belegt(1) != War ? Ereignis.elapsed() : -1;
  for (int i = 0; i < 3; ++i) Fake->Warten();
  Messen.stop();
  Meiste = qMax(Meiste, HeapInUse());
  const double MiB = 1024.0 * 1024.0;
  std::printf("most heap in use during a 10 s flood of unknown lines, minus before\t%.1f\tMiB\t%lld lines sent, at most "
              "%d in the parser's queue (sampled every 20 ms)\n",
              double(Meiste - Vorher) / MiB, (long long)Zeilen, MeisteZeilen);
  std::printf("longest main-thread stall during the flood\t%.1f\tms\tmost CPU of the main thread between two 2 ms "
              "ticks %.1f ms (goal under 20 ms)\n",
              double(Ns) / 1e6, double(Cpu) / 1e6);
  std::printf("feedback event sent at the flood's end to contact occupied\t%lld\tms\tthe lines still on their way "
              "taken first\n",
              (long long)Danach);
  return Ns < 0 || Danach < 0 ? 1 : 0;
}

} // namespace

int main(int argc, char **argv) {
  if (argc > 1 && qstrcmp(argv[1], "station") == 0) return StationsProzess(argc, argv);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SDL_AUDIODRIVER", "dummy");
  const bool SpeicherLauf = argc > 1 && qstrcmp(argv[1], "speicher") == 0;
  QApplication App(argc, argv);
  if (!SpeicherLauf) ::benchmark::Initialize(&argc, argv);
  TTestProgramm Programm({QStringLiteral("Kalvatron")}, false);
  Programm.Dialoge.AllesBeantworten(mrOk);
  Programm.Start();

  TStation Station;
  Fake = &Station;
  if (!Station.Starten()) {
    std::fprintf(stderr, "the fake station could not be started\n");
    return 1;
  }
  CentraleTyp = 3;
  TProtokolEC2Form &W = *ProtokolEC2Form;
  // A project folder, so that the lists are written as at a real log-on.
  W.Station.ProjektNameSetzen(QStringLiteral("BenchEcos"));
  QDir().mkpath(PfadAufloesen(QStringLiteral("Projekte/BenchEcos")));
  W.PageControl1->setCurrentWidget(W.TabSheetLoks);
  W.show();
  TZeitBasis::Instanz().VirtuellSetzen(false);
  QTest::qWait(100);
  // After the window is shown: showing it reads the connection file, which sets the address.
  W.Station.IpSetzen(QStringLiteral("127.0.0.1"));
  W.Station.PortSetzen(Station.Port());
  W.Station.LoksImmerEinlesenSetzen(true);
  W.Station.MagnetArtImmerEinlesenSetzen(true);

  if (SpeicherLauf) {
    const int R = Speicher();
    std::fflush(stdout);
    std::_Exit(R);
  }
  benchmark::RegisterBenchmark("EcosTrennenStillstand218", BM_EcosTrennenStillstand218)
      ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
  benchmark::RegisterBenchmark("EcosAnmeldungStillstand1000", BM_EcosAnmeldungStillstand1000)
      ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("EcosAnmeldungStillstand5000", BM_EcosAnmeldungStillstand5000)
      ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("EcosAnmeldungStillstand20000", BM_EcosAnmeldungStillstand20000)
      ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  std::fflush(stdout);
  std::_Exit(0);
}
