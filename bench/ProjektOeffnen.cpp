// Opening the large sample project without the command station, through the start window as the
// user does it: a click on the open button without the station, until the start window is gone and
// the main window has drawn the plan.
//
// Each measurement is a process of its own (this program started again with "--lauf"), so its
// peak memory (getrusage ru_maxrss) belongs to that one opening:
//   echt       the real time base: the opening with its designed waits (eight of 500 ms and the
//              2000 ms before the mode text), as the user sees it
//   virtuell   the virtual time base: the same opening with every wait taking no time, and the
//              net cost of each step, from marks taken while it runs: the start window's log lines,
//              its progress bar values, the blocking waits (seen by a flush entry of the time base,
//              which every blocking wait calls first) and the panels added to the main window
//
// The project comes from bench_GrossesProjekt (--ordner), started from beside this program; one
// opening that is not counted lets every reader create the files it makes when they are missing,
// and each measured run gets a fresh copy of that folder.
//
//   bench_ProjektOeffnen [--echt N] [--virtuell N]     (defaults 3 and 7)
//   bench_ProjektOeffnen --speichern [N]                (default 15)
//     save-all of the opened project (the tool bar's button), N times with nothing changed and N
//     times with every file changed (each of the five files altered on disk by one byte before the
//     save, untimed, so that each is compared and written); the main thread's own CPU time and the
//     wall time of each save call (what the main thread is held), and the wall time until the
//     writer has the files on disk, one process
//
// Prints a readable summary on standard error and the figures on standard output, one per line:
// "<name>\t<value>\t<unit>\t<note>". Not a test: it prints figures and never judges.

#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/Fenster.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/Start.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBild.h"
#include "plattform/HintergrundSchreiber.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "plattform/Zeitbasis.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProgressBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

// ------------------------------------------------------------------ the measured process

struct TMarke {
  qint64 Ns;        // since the click
  qint64 Virtuell;  // the time base's clock
  QString Was;      // "L <log line>", "P <progress>", "W" (a blocking wait begins), "Z" (a panel)
  long SpitzeKb;    // the peak resident size so far (not taken for "Z": one per element and panel)
};

std::vector<TMarke> Marken;
long SpitzeKb();
QElapsedTimer Uhr;
bool Aufzeichnen = false;

void Marke(const QString &Was) {
  if (Aufzeichnen)
    Marken.push_back({Uhr.nsecsElapsed(), TZeitBasis::Instanz().Jetzt(), Was, Was == QLatin1String("Z") ? 0 : SpitzeKb()});
}

// Every child added to the main window while the opening runs (the locomotive panels are).
class TKindFilter : public QObject {
public:
  bool eventFilter(QObject *, QEvent *e) override {
    if (e->type() == QEvent::ChildAdded) Marke(QStringLiteral("Z"));
    return false;
  }
};

long SpitzeKb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss; // kilobytes on Linux
}

long JetztKb() {
  QFile f(QStringLiteral("/proc/self/statm"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QList<QByteArray> t = f.readAll().simplified().split(' ');
  return t.size() > 1 ? t[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// The resident size split into what is mapped from files (the program, the shared libraries,
// fonts: pages the system shares) and the anonymous rest (heap, pictures, stacks), in kilobytes.
void ResidentAufgeteilt(long &DateiKb, long &AnonymKb) {
  DateiKb = AnonymKb = -1;
  QFile f(QStringLiteral("/proc/self/smaps_rollup"));
  if (!f.open(QIODevice::ReadOnly)) return;
  long Rss = -1, Anonym = -1;
  for (const QByteArray &z : f.readAll().split('\n')) {
    const QList<QByteArray> t = z.simplified().split(' ');
    if (t.size() < 2) continue;
    if (t[0] == "Rss:") Rss = t[1].toLong();
    else if (t[0] == "Anonymous:") Anonym = t[1].toLong();
  }
  if (Rss < 0 || Anonym < 0) return;
  DateiKb = Rss - Anonym;
  AnonymKb = Anonym;
}

bool Bis(const std::function<bool()> &Bedingung, int MaxMs) {
  QElapsedTimer t;
  t.start();
  while (!Bedingung() && t.elapsed() < MaxMs) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (TZeitBasis::Instanz().IstVirtuell()) TZeitBasis::Instanz().Vorruecken(10);
  }
  return Bedingung();
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// One byte near the end of the file changed (its size kept), so that a write compares the whole
// file and writes it.
void DateiAendern(const QString &Datei) {
  QFile f(Datei);
  if (!f.open(QIODevice::ReadWrite) || f.size() < 3) return;
  f.seek(f.size() - 3);
  char c = 0;
  f.getChar(&c);
  f.seek(f.size() - 3);
  f.putChar(c == 'x' ? 'y' : 'x');
}

// Save-all of the opened project, with nothing changed and with every file changed.
void SpeichernMessen(int Anzahl) {
  const QStringList dateien = {".da2", ".hs2", ".Fs4", ".Zug", ".pro"};
  KalvatronForm->AllesSpeichern(); // the first one writes what the opening left in another form
  DateienSchreiber().Abwarten();
  for (const bool geaendert : {false, true}) {
    QList<double> cpu, wand, fertig;
    for (int i = 0; i < Anzahl; ++i) {
      if (geaendert)
        for (const QString &e : dateien) DateiAendern(TKalvatronForm::ProjektDateiPfad(e));
      QElapsedTimer w;
      const double c0 = ThreadCpuMs();
      w.start();
      KalvatronForm->AllesSpeichern();
      // what the main thread is held: its own CPU and the wall time of the call
      wand << w.nsecsElapsed() / 1e6;
      cpu << ThreadCpuMs() - c0;
      // until the writer has every file on disk and its results are in (the end's wait)
      DateienSchreiber().Abwarten();
      fertig << w.nsecsElapsed() / 1e6;
      QCoreApplication::processEvents();
    }
    std::sort(cpu.begin(), cpu.end());
    std::sort(wand.begin(), wand.end());
    std::sort(fertig.begin(), fertig.end());
    const char *k = geaendert ? "alle" : "keine";
    std::printf("speichern_%s_cpu_median %.3f\nspeichern_%s_cpu_max %.3f\n", k, cpu[cpu.size() / 2], k, cpu.last());
    std::printf("speichern_%s_wand_median %.3f\nspeichern_%s_wand_max %.3f\n", k, wand[wand.size() / 2], k, wand.last());
    std::printf("speichern_%s_geschrieben_median %.3f\nspeichern_%s_geschrieben_max %.3f\n", k,
                fertig[fertig.size() / 2], k, fertig.last());
  }
  std::printf("speichern_anzahl %d\n", Anzahl);
}

int SpeichernAnzahl = 0; // > 0: the run measures save-all after the opening

int Lauf(bool Echt) {
  TZeitBasis::Instanz().VirtuellSetzen(!Echt);
  TDialogSkript Dialoge;
  Dialoge.AllesBeantworten(mrOk);
  TTestShell Shell;
  ShellDienstSetzen(&Shell);
  QElapsedTimer Gesamt;
  Gesamt.start();
  ProgrammStarten({QStringLiteral("Kalvatron")});
  if (!Bis([] { return InfoForm && InfoForm->isVisible() && InfoForm->ProjektNichtVerbindenSpeedBtn->isEnabled(); },
           30000)) {
    std::fprintf(stderr, "the start window did not come up\n");
    return 2;
  }
  const double StartMs = Gesamt.nsecsElapsed() / 1e6;
  const long KbStart = SpitzeKb(), KbStartJetzt = JetztKb();
  const int BoxenStart = int(Dialoge.Gezeigt().size());

  QObject::connect(InfoForm->LogMemo, &QTextEdit::textChanged, [] {
    Marke(QStringLiteral("L ") + InfoForm->LogMemo->document()->lastBlock().text());
  });
  QObject::connect(InfoForm->ProgressBar1, &QProgressBar::valueChanged,
                   [](int v) { Marke(QStringLiteral("P %1").arg(v)); });
  TZeitBasis::Instanz().FlushRegistrieren([] { Marke(QStringLiteral("W")); });
  TKindFilter Filter;
  KalvatronForm->installEventFilter(&Filter);

  const qint64 V0 = TZeitBasis::Instanz().Jetzt();
  Aufzeichnen = true;
  Uhr.start();
  InfoForm->ProjektNichtVerbindenSpeedBtn->click();
  const qint64 NsKlick = Uhr.nsecsElapsed();
  Marke(QStringLiteral("E"));
  // The main window draws the opened plan at the next passes of the event loop.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  const qint64 NsGezeichnet = Uhr.nsecsElapsed();
  Aufzeichnen = false;

  int Elemente = 0;
  QSet<TGleisBildElement *> alle;
  for (int i = 1; i <= GleisBildSpalten; ++i)
    for (int j = 1; j <= GleisBildZeilen; ++j)
      if (GleisBild[i][j]) alle.insert(GleisBild[i][j]);
  Elemente = int(alle.size());
  int Zuege = 0;
  for (TZug *z : ZugListe) Zuege += z ? 1 : 0;

  std::printf("start_ms %.3f\n", StartMs);
  std::printf("klick_ms %.3f\n", NsKlick / 1e6);
  std::printf("gezeichnet_ms %.3f\n", NsGezeichnet / 1e6);
  std::printf("wartezeit_ms %lld\n", static_cast<long long>(TZeitBasis::Instanz().Jetzt() - V0));
  const long KbSpitze = SpitzeKb();
  std::printf("kb_start %ld\nkb_start_jetzt %ld\nkb_spitze %ld\nkb_jetzt %ld\n", KbStart, KbStartJetzt, KbSpitze,
              JetztKb());
  long KbDatei, KbAnonym;
  ResidentAufgeteilt(KbDatei, KbAnonym);
  if (KbDatei >= 0) std::printf("kb_datei %ld\nkb_anonym %ld\n", KbDatei, KbAnonym);
  std::printf("offen %d\nsichtbar %d\nelemente %d\nzuege %d\nhaltestellen %d\n", ProjektAktiv ? 1 : 0,
              InfoForm->isVisible() ? 1 : 0, Elemente, Zuege, int(HaltestelleListe.size()));
  if (SpeichernAnzahl > 0) {
    SpeichernMessen(SpeichernAnzahl);
    std::printf("boxen %d\n", int(Dialoge.Gezeigt().size()) - BoxenStart);
    std::fflush(stdout);
    std::_Exit(0);
  }
  std::printf("boxen %d\n", int(Dialoge.Gezeigt().size()) - BoxenStart);
  for (int i = BoxenStart; i < int(Dialoge.Gezeigt().size()); ++i)
    std::printf("box %s\n", qPrintable(Dialoge.Gezeigt()[i].Text.simplified()));

  // The steps, each from its start mark to its end mark (net of the waits under the virtual
  // clock). A mark is "K" (the click), "W" (the next blocking wait), "L<text>" (the next log line
  // holding the text), "P<n>" (the next progress value n), "E" (the click handler returned) or
  // "Z" (the last panel added before the end mark of the step after it); "-" as a start is where
  // the step before ended (so is "K"). Each mark is searched after the end of the step before; a step
  // whose marks are missing ends the list.
  struct TSchritt {
    const char *Name, *Von, *Bis;
  };
  static const TSchritt Schritte[] = {
      {"settings file and vehicle database", "K", "LLokdatenbank geöffnet"},
      {"WM_LOKDATENBANK broadcast", "W", "LProjektDatei geöffnet"},
      {"stops file", "W", "LHaltestellen geöffnet"},
      {"log line between the waits", "W", "W"},
      {"plan file and its elements", "-", "P4"},
      {"contacts freed, their element lists", "-", "LGleisplan geöffnet"},
      {"locomotive panels", "W", "Z"},
      {"loco bar and trains file", "-", "LZüge erstellt"},
      {"routes file", "W", "LFahrstrassen erstellt"},
      {"trains into stops", "W", "P6"},
      {"car system and sequence programs", "-", "LAblaufSteuerung erstellt"},
      {"plan shown (GleisbildAnzeigen)", "W", "P10"},
      {"power-on message, panels redrawn", "-", "W"},
      {"comparisons, start window hidden", "-", "E"},
  };
  const auto Passt = [](const TMarke &m, const QString &Was) {
    const QChar k = Was[0];
    if (k == QLatin1Char('L')) return m.Was.startsWith(QLatin1String("L ")) && m.Was.contains(Was.mid(1));
    if (k == QLatin1Char('P')) return m.Was == QStringLiteral("P ") + Was.mid(1);
    return m.Was == Was;
  };
  const auto Finde = [&](const QString &Was, int Ab) {
    for (int i = qMax(0, Ab); i < int(Marken.size()); ++i)
      if (Passt(Marken[size_t(i)], Was)) return i;
    return -1;
  };
  int Pos = 0;      // the next mark to search from
  qint64 Vorher = 0; // where the step before ended
  // The step in which the peak resident size was reached, and how much it rose in that step.
  const auto SpitzeBis = [&](int Bis) {
    long k = KbStart;
    for (int i = 0; i <= Bis && i < int(Marken.size()); ++i) k = qMax(k, Marken[size_t(i)].SpitzeKb);
    return k;
  };
  long SpitzeVorher = KbStart;
  bool SpitzeGefunden = false;
  for (size_t n = 0; n < std::size(Schritte); ++n) {
    const TSchritt &S = Schritte[n];
    const QString Von = QString::fromUtf8(S.Von), Bis = QString::fromUtf8(S.Bis);
    qint64 NsA = Vorher;
    if (Von != QLatin1String("K") && Von != QLatin1String("-")) {
      const int a = Finde(Von, Pos);
      if (a < 0) break;
      NsA = Marken[size_t(a)].Ns;
      Pos = a + 1;
    }
    int b;
    if (Bis == QLatin1String("Z")) {
      const int Grenze = n + 1 < std::size(Schritte) ? Finde(QString::fromUtf8(Schritte[n + 1].Bis), Pos) : -1;
      b = -1;
      for (int i = Pos; i < (Grenze < 0 ? int(Marken.size()) : Grenze); ++i)
        if (Marken[size_t(i)].Was == QLatin1String("Z")) b = i;
    } else {
      b = Finde(Bis, Pos);
    }
    if (b < 0) break;
    Vorher = Marken[size_t(b)].Ns;
    Pos = b + 1;
    std::printf("schritt %.3f %s\n", (Vorher - NsA) / 1e6, S.Name);
    const long SpitzeHier = SpitzeBis(b);
    if (!SpitzeGefunden && SpitzeHier >= KbSpitze) {
      std::printf("spitze_schritt %.3f %s\n", (SpitzeHier - SpitzeVorher) / 1024.0, S.Name);
      SpitzeGefunden = true;
    }
    SpitzeVorher = SpitzeHier;
  }
  if (!SpitzeGefunden)
    std::printf("spitze_schritt %.3f %s\n", (KbSpitze - SpitzeVorher) / 1024.0, "after the last step (drawing the plan)");
  std::printf("nach_letztem_schritt_ms %.3f\n", (NsKlick - Vorher) / 1e6);
  if (qEnvironmentVariableIsSet("KALVATRON_BENCH_MARKEN"))
    for (const TMarke &m : Marken)
      std::fprintf(stderr, "%10.3f ms  %6lld  %s\n", m.Ns / 1e6, static_cast<long long>(m.Virtuell), qPrintable(m.Was));
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(0); // the tear-down of 1000 elements and 100 panels is no part of any figure
}

// ------------------------------------------------------------------ the measuring process

void OrdnerKopieren(const QString &Von, const QString &Nach) {
  QDir().mkpath(Nach);
  QDirIterator it(Von, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString d = it.next();
    const QString rel = QDir(Von).relativeFilePath(d);
    QDir().mkpath(QFileInfo(Nach + "/" + rel).path());
    QFile::remove(Nach + "/" + rel);
    QFile::copy(d, Nach + "/" + rel);
  }
}

struct TErgebnis {
  QMap<QString, double> Wert;
  QList<QPair<QString, double>> Schritte;
  QStringList Boxen;
  QString SpitzeSchritt; // the step in which the peak resident size was reached
  double SpitzeAnstieg = 0; // MiB it rose in that step
  bool Ok = false;
};

TErgebnis Starten(const QString &Programm, bool Echt, const QString &Ordner, int Speichern = 0) {
  TErgebnis E;
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("KALVATRON_PROGRAMMPFAD"), Ordner);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::SeparateChannels);
  QStringList args{QStringLiteral("--lauf"), Echt ? QStringLiteral("echt") : QStringLiteral("virtuell")};
  if (Speichern > 0) args << QStringLiteral("--speichern") << QString::number(Speichern);
  p.start(Programm, args);
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished(5000);
    std::fprintf(stderr, "an opening run did not end within 120 s\n");
    return E;
  }
  const QByteArray Fehler = p.readAllStandardError();
  if (qEnvironmentVariableIsSet("KALVATRON_BENCH_MARKEN")) std::fprintf(stderr, "%s", Fehler.constData());
  for (const QByteArray &z : p.readAllStandardOutput().split('\n')) {
    const QString s = QString::fromUtf8(z);
    const int l = s.indexOf(QLatin1Char(' '));
    if (l < 0) continue;
    const QString k = s.left(l), v = s.mid(l + 1);
    if (k == QLatin1String("schritt")) {
      const int m = v.indexOf(QLatin1Char(' '));
      E.Schritte.append({v.mid(m + 1), v.left(m).toDouble()});
    } else if (k == QLatin1String("spitze_schritt")) {
      const int m = v.indexOf(QLatin1Char(' '));
      E.SpitzeSchritt = v.mid(m + 1);
      E.SpitzeAnstieg = v.left(m).toDouble();
    } else if (k == QLatin1String("box")) {
      E.Boxen << v;
    } else {
      E.Wert[k] = v.toDouble();
    }
  }
  E.Ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && E.Wert.value("offen") == 1;
  if (!E.Ok)
    std::fprintf(stderr, "an opening run failed (exit %d):\n%s\n", p.exitCode(), Fehler.right(2000).constData());
  return E;
}

double Median(QList<double> v) {
  if (v.isEmpty()) return 0;
  std::sort(v.begin(), v.end());
  const qsizetype n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void Zahl(const QString &Name, double Wert, const char *Einheit, const QString &Notiz = QString()) {
  std::printf("%s\t%.1f\t%s\t%s\n", qPrintable(Name), Wert, Einheit, qPrintable(Notiz));
}

int Messen(int AnzahlEcht, int AnzahlVirtuell, int Speichern) {
  const QString Ich = QCoreApplication::applicationFilePath();
  const QString Erzeuger = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_GrossesProjekt");
  QTemporaryDir Tmp;
  if (!Tmp.isValid()) return 1;
  const QString Vorlage = Tmp.path() + QStringLiteral("/vorlage");

  // The program folder: the installed data, the large project, the system file naming it.
  OrdnerKopieren(QStringLiteral(KALVATRON_QUELLPFAD) + QStringLiteral("/data"), Vorlage + QStringLiteral("/Data"));
  {
    QProcess g;
    g.setProcessChannelMode(QProcess::MergedChannels);
    g.start(Erzeuger, {QStringLiteral("--ordner"), Vorlage, QStringLiteral("--benchmark_filter=^$")});
    const bool Fertig = g.waitForFinished(300000);
    const QByteArray Ausgabe = g.readAll();
    if (!Fertig || g.exitCode() != 0 || !QFileInfo::exists(Vorlage + QStringLiteral("/Projekte/Gross/Gross.da2"))) {
      std::fprintf(stderr, "the large project could not be made by %s:\n%s\n", qPrintable(Erzeuger),
                   Ausgabe.right(2000).constData());
      return 1;
    }
    for (const QByteArray &z : Ausgabe.split('\n'))
      if (z.startsWith("large project")) std::fprintf(stderr, "%s\n", z.constData());
  }
  if (!TextDateiSchreiben(Vorlage + QStringLiteral("/Data/Kalvatron20Parameter.dat"),
                          {QStringLiteral("Version 27"), QStringLiteral("Gross")})) {
    std::fprintf(stderr, "the system file could not be written\n");
    return 1;
  }
  // One opening that is not counted: the readers create what is missing (car system, sequences).
  if (!Starten(Ich, false, Vorlage).Ok) return 1;

  if (Speichern > 0) {
    const QString Ordner = Tmp.path() + QStringLiteral("/speichern");
    OrdnerKopieren(Vorlage, Ordner);
    const TErgebnis r = Starten(Ich, false, Ordner, Speichern);
    if (!r.Ok || !r.Wert.contains(QStringLiteral("speichern_anzahl"))) {
      std::fprintf(stderr, "the save-all run failed\n");
      return 1;
    }
    if (!r.Boxen.isEmpty()) std::fprintf(stderr, "boxes answered: %s\n", qPrintable(r.Boxen.join(" | ")));
    const QString n = QStringLiteral("median of %1 saves, one process, longest %2 ms");
    const auto Zeile = [&](const char *Text, const char *k, const char *Notiz) {
      const QString m = QStringLiteral("speichern_%1_median").arg(QLatin1String(k));
      const QString x = QStringLiteral("speichern_%1_max").arg(QLatin1String(k));
      Zahl(QString::fromUtf8(Text), r.Wert.value(m), "ms",
           n.arg(Speichern).arg(r.Wert.value(x), 0, 'f', 1) + QString::fromUtf8(Notiz));
    };
    Zeile("save-all, nothing changed: main thread's own CPU", "keine_cpu", "");
    Zeile("save-all, nothing changed: main thread held (wall)", "keine_wand", "");
    Zeile("save-all, nothing changed: until written (wall)", "keine_geschrieben", ", the files' writer waited for");
    Zeile("save-all, every file changed: main thread's own CPU", "alle_cpu", ", each file altered on disk before");
    Zeile("save-all, every file changed: main thread held (wall)", "alle_wand", ", each file altered on disk before");
    Zeile("save-all, every file changed: until written (wall)", "alle_geschrieben",
          ", each file altered on disk before, the files' writer waited for");
    std::fflush(stdout);
    return 0;
  }

  QList<TErgebnis> Echt, Virtuell;
  int n = 0;
  const auto Einmal = [&](bool E) {
    const QString Ordner = Tmp.path() + QStringLiteral("/lauf%1").arg(++n);
    OrdnerKopieren(Vorlage, Ordner);
    TErgebnis r = Starten(Ich, E, Ordner);
    QDir(Ordner).removeRecursively();
    if (r.Ok) (E ? Echt : Virtuell).append(r);
  };
  // Alternating, so a change of the machine's load falls on both.
  for (int i = 0; i < qMax(AnzahlEcht, AnzahlVirtuell); ++i) {
    if (i < AnzahlVirtuell) Einmal(false);
    if (i < AnzahlEcht) Einmal(true);
  }
  if (Echt.isEmpty() || Virtuell.isEmpty()) {
    std::fprintf(stderr, "no complete opening run\n");
    return 1;
  }

  const auto M = [](const QList<TErgebnis> &L, const char *k) {
    QList<double> v;
    for (const TErgebnis &r : L) v << r.Wert.value(QString::fromLatin1(k));
    return Median(v);
  };
  const TErgebnis &V0 = Virtuell.first();
  const QString Projekt = QStringLiteral("%1 elements, %2 panels, %3 stops")
                              .arg(V0.Wert.value("elemente"))
                              .arg(V0.Wert.value("zuege"))
                              .arg(V0.Wert.value("haltestellen"));
  std::fprintf(stderr, "opening the large project (%s), median of %d real and %d virtual runs\n",
               qPrintable(Projekt), int(Echt.size()), int(Virtuell.size()));
  if (!V0.Boxen.isEmpty()) std::fprintf(stderr, "boxes answered while opening: %s\n", qPrintable(V0.Boxen.join(" | ")));

  const QString nE = QStringLiteral("median of %1 processes").arg(Echt.size());
  const QString nV = QStringLiteral("median of %1 processes").arg(Virtuell.size());
  Zahl("open large project, real clock: click to start window gone", M(Echt, "klick_ms"), "ms",
       nE + QStringLiteral(", of it designed waits %1 ms").arg(M(Virtuell, "wartezeit_ms")));
  Zahl("open large project, real clock: click to plan drawn", M(Echt, "gezeichnet_ms"), "ms", nE);
  Zahl("open large project, real clock: peak RSS", M(Echt, "kb_spitze") / 1024.0, "MiB",
       QStringLiteral("%1 MiB at the start window").arg(M(Echt, "kb_start") / 1024.0, 0, 'f', 1));
  Zahl("open large project, virtual clock: click to start window gone", M(Virtuell, "klick_ms"), "ms",
       nV + QStringLiteral(", waits skipped (%1 ms virtual)").arg(M(Virtuell, "wartezeit_ms")));
  Zahl("open large project, virtual clock: click to plan drawn", M(Virtuell, "gezeichnet_ms"), "ms", nV);
  Zahl("open large project, virtual clock: peak RSS", M(Virtuell, "kb_spitze") / 1024.0, "MiB",
       QStringLiteral("%1 MiB at the start window, %2 MiB resident after")
           .arg(M(Virtuell, "kb_start") / 1024.0, 0, 'f', 1)
           .arg(M(Virtuell, "kb_jetzt") / 1024.0, 0, 'f', 1));
  if (V0.Wert.contains(QStringLiteral("kb_datei")))
    Zahl("open large project, virtual clock: resident after, of it mapped from files", M(Virtuell, "kb_datei") / 1024.0,
         "MiB",
         QStringLiteral("program, shared libraries, fonts; anonymous (heap, pictures, stacks) %1 MiB")
             .arg(M(Virtuell, "kb_anonym") / 1024.0, 0, 'f', 1));
  if (!V0.SpitzeSchritt.isEmpty()) {
    QList<double> v;
    for (const TErgebnis &r : Virtuell)
      if (r.SpitzeSchritt == V0.SpitzeSchritt) v << r.SpitzeAnstieg;
    Zahl(QStringLiteral("open large project, virtual clock: peak RSS reached in step = ") + V0.SpitzeSchritt, Median(v),
         "MiB", QStringLiteral("peak rose by this in that step, in %1 of %2 processes").arg(v.size()).arg(Virtuell.size()));
  }
  Zahl("start-up to the start window (in these runs)", M(Virtuell, "start_ms"), "ms", QStringLiteral("in-process"));

  // Each step net of its wait: medians per step over the virtual runs.
  QStringList Namen;
  for (const auto &s : V0.Schritte) Namen << s.first;
  QString Langsamster;
  double Max = -1;
  double Summe = 0;
  for (const QString &Name : Namen) {
    QList<double> v;
    for (const TErgebnis &r : Virtuell)
      for (const auto &s : r.Schritte)
        if (s.first == Name) v << s.second;
    const double m = Median(v);
    Summe += m;
    if (m > Max) {
      Max = m;
      Langsamster = Name;
    }
    Zahl(QStringLiteral("open step (net): ") + Name, m, "ms", QString());
  }
  const double Gesamt = M(Virtuell, "klick_ms");
  Zahl(QStringLiteral("open: slowest step = ") + Langsamster, Max, "ms",
       QStringLiteral("%1 % of the net opening (%2 ms)").arg(Gesamt > 0 ? 100 * Max / Gesamt : 0, 0, 'f', 0).arg(Gesamt, 0, 'f', 1));
  std::fprintf(stderr, "steps sum to %.1f ms of %.1f ms net\n", Summe, Gesamt);
  std::fflush(stdout);
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("SDL_AUDIODRIVER", "dummy");
  if (argc > 2 && QByteArray(argv[1]) == "--lauf") {
    const bool Echt = QByteArray(argv[2]) == "echt";
    if (argc > 4 && QByteArray(argv[3]) == "--speichern") SpeichernAnzahl = qMax(1, atoi(argv[4]));
    QApplication App(argc, argv);
    return Lauf(Echt);
  }
  int AnzahlEcht = 3, AnzahlVirtuell = 7, Speichern = 0;
  for (int i = 1; i < argc; ++i) {
    if (QByteArray(argv[i]) == "--speichern") {
      Speichern = i + 1 < argc && atoi(argv[i + 1]) > 0 ? atoi(argv[++i]) : 15;
      continue;
    }
    if (i + 1 >= argc) break;
    if (QByteArray(argv[i]) == "--echt") AnzahlEcht = qMax(1, atoi(argv[++i]));
    else if (QByteArray(argv[i]) == "--virtuell") AnzahlVirtuell = qMax(1, atoi(argv[++i]));
  }
  QCoreApplication App(argc, argv);
  return Messen(AnzahlEcht, AnzahlVirtuell, Speichern);
}
