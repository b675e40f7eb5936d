// What one padded file costs in memory: the program started (the system file, the Intellibox's
// connection file, the ECoS family's function tables), a project opened without the station (the
// project settings, stops, plan, trains and car-system files) or an action of the start window
// (the homepage settings read, a backup of the project made, which copies its settings file) once
// with the normal file and once with the same file padded to 64 MiB, the read bound: with empty
// lines (CR LF), or with lines of one character (the costliest for a reader that makes a text of
// each line). The figure is the rise of the process's peak memory (VmHWM) against the normal run,
// as a multiple of the file's size.
//
// Each run is a process of its own (this program started again with "--lauf"), so its peak
// belongs to that one start or opening. A first run ("--vorlage") opens the project once and keeps
// its files, so every measured run starts from the files an opened project has.
//
//   bench_DateiSpeicher [--runden N]      (default 3; the median of each pair of figures)
//
// Prints a readable summary on standard error and the figures on standard output, one per line:
// "<name>\t<value>\t<unit>\t<note>". Not a test: it prints figures and never judges.

#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/HomepageSeite.h"
#include "rahmen/InfoForm.h"
#include "plattform/TextDatei.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
constexpr qint64 Gepolstert = DateiLesenMaxBytes; // the padded file's size

enum class TWann { Start, Oeffnen, Aktion };

void HomepageLesen() { (void)HomepageEinstellungenLesen(HomepageEinstellungenDatei()); }
void SicherungMachen() {
  InfoForm->SicherungStarten();
  InfoForm->SichernDialogEdit->setText(QStringLiteral("Sicherung"));
  InfoForm->SichernDialogSpeichernButtonClick();
}

struct TFall {
  const char *Name;    // of the figure
  const char *Datei;   // in the program folder
  TWann Wann;          // read at the start, at the opening of the project or by the action
  bool EinZeichen;     // padded with lines of one character (else empty lines)
  const char *Anfang;  // what the file holds when the program folder has none ("" keeps it missing)
  void (*Aktion)();    // for TWann::Aktion
};
const TFall Faelle[] = {
    {"system file", "Data/Kalvatron20Parameter.dat", TWann::Start, false, "", nullptr},
    {"project settings file", "Projekte/Default/Default.pro", TWann::Oeffnen, false, "", nullptr},
    {"stops file", "Projekte/Default/Default.hs2", TWann::Oeffnen, false, "", nullptr},
    {"plan file", "Projekte/Default/Default.da2", TWann::Oeffnen, false, "", nullptr},
    {"trains file", "Projekte/Default/Default.Zug", TWann::Oeffnen, false, "", nullptr},
    {"car-system file", "Projekte/Default/Default.Car", TWann::Oeffnen, false, "", nullptr},
    {"Intellibox connection file", "Data/Verbindung.ib1", TWann::Start, true,
     "Verbindung mit IntellyBox 1 - Twin-Center \r\nCOM1\r\n19200\r\n", nullptr},
    {"function table Lokfuntion.cs1", "Data/Lokfuntion.cs1", TWann::Start, true, "", nullptr},
    {"function table Lokfuntion.ec1", "Data/Lokfuntion.ec1", TWann::Start, true, "", nullptr},
    {"function table Lokfuntion.ec2", "Data/Lokfuntion.ec2", TWann::Start, true, "", nullptr},
    {"homepage settings", "Data/Homepage.ini", TWann::Aktion, true, "HomepageOrdner=C:\\Seite\r\n", HomepageLesen},
    {"project settings file, backup made", "Projekte/Default/Default.pro", TWann::Aktion, true, "", SicherungMachen},
};

qint64 SpitzeKb() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &z : f.readAll().split('\n'))
    if (z.startsWith("VmHWM:")) return z.mid(6).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

void Kopieren(const QString &Von, const QString &Nach) {
  QDir().mkpath(Nach);
  for (const QString &d : QDir(Von).entryList(QDir::Files)) {
    QFile::remove(Nach + "/" + d);
    QFile::copy(Von + "/" + d, Nach + "/" + d);
  }
}

// Pads the file to Gepolstert bytes with empty lines, or with lines of one character.
bool Polstern(const QString &Pfad, bool EinZeichen) {
  QFile f(Pfad);
  if (!f.open(QIODevice::Append)) return false;
  const QByteArray zeile = EinZeichen ? QByteArray("x\r\n") : QByteArray("\r\n");
  QByteArray block;
  while (block.size() + zeile.size() <= (1 << 20)) block += zeile;
  while (f.size() + block.size() <= Gepolstert)
    if (f.write(block) != block.size()) return false;
  QByteArray rest;
  while (f.size() + rest.size() + zeile.size() <= Gepolstert) rest += zeile;
  while (f.size() + rest.size() + 2 <= Gepolstert) rest += "\r\n";
  return f.write(rest) == rest.size();
}

// The file as the program folder has it, or with its first content when it has none.
bool Anlegen(const QString &Pfad, const char *Anfang) {
  if (QFileInfo::exists(Pfad) || !*Anfang) return true;
  QFile f(Pfad);
  return f.open(QIODevice::WriteOnly) && f.write(Anfang) == qint64(qstrlen(Anfang));
}

// One run: prints the peak in kB on standard output.
int Lauf(const TFall &F, bool Polster, const QString &Vorlage) {
  TTestProgramm P({"Kalvatron"}, false);
  P.Dialoge.AllesBeantworten(mrOk);
  Kopieren(Vorlage + "/Projekt", P.Pfad("Projekte/Default"));
  QFile::remove(P.Pfad("Data/Kalvatron20Parameter.dat"));
  QFile::copy(Vorlage + "/Kalvatron20Parameter.dat", P.Pfad("Data/Kalvatron20Parameter.dat"));
  const QString datei = P.Pfad(QString::fromLatin1(F.Datei));
  if (!Anlegen(datei, F.Anfang)) return 2;
  if (F.Wann == TWann::Start && Polster && !Polstern(datei, F.EinZeichen)) return 2;
  P.Start();
  if (F.Wann != TWann::Start && Polster && !Polstern(datei, F.EinZeichen)) return 2;
  if (F.Wann == TWann::Oeffnen) InfoForm->ProjektNichtVerbindenSpeedBtnClick();
  else if (F.Wann == TWann::Aktion) F.Aktion();
  std::printf("%lld %d\n", SpitzeKb(), ProjektAktiv ? 1 : 0);
  std::fflush(stdout);
  std::_Exit(0);
}

// The template: the files of a project opened once.
int VorlageMachen(const QString &Ziel) {
  TTestProgramm P({"Kalvatron"}, false);
  P.Dialoge.AllesBeantworten(mrOk);
  P.Start();
  InfoForm->ProjektNichtVerbindenSpeedBtnClick();
  Kopieren(P.Pfad("Projekte/Default"), Ziel + "/Projekt");
  QFile::copy(P.Pfad("Data/Kalvatron20Parameter.dat"), Ziel + "/Kalvatron20Parameter.dat");
  std::_Exit(ProjektAktiv ? 0 : 1);
}

qint64 Median(std::vector<qint64> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}
} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  if (argc > 2 && QByteArray(argv[1]) == "--vorlage") {
    QApplication App(argc, argv);
    return VorlageMachen(QString::fromLocal8Bit(argv[2]));
  }
  if (argc > 4 && QByteArray(argv[1]) == "--lauf") {
    QApplication App(argc, argv);
    const int i = atoi(argv[2]);
    if (i < 0 || i >= int(std::size(Faelle))) return 2;
    return Lauf(Faelle[i], QByteArray(argv[3]) == "1", QString::fromLocal8Bit(argv[4]));
  }
  int Runden = 3;
  for (int i = 1; i + 1 < argc; ++i)
    if (QByteArray(argv[i]) == "--runden") Runden = qMax(1, atoi(argv[++i]));
  QCoreApplication App(argc, argv);
  QTemporaryDir Vorlage;
  if (!Vorlage.isValid()) return 1;
  const QString selbst = QCoreApplication::applicationFilePath();
  if (QProcess::execute(selbst, {"--vorlage", Vorlage.path()}) != 0) {
    std::fprintf(stderr, "the template project did not open\n");
    return 1;
  }
  const auto spitze = [&](int Fall, bool Polster, bool &Offen) {
    QProcess p;
    p.start(selbst, {"--lauf", QString::number(Fall), Polster ? "1" : "0", Vorlage.path()});
    if (!p.waitForFinished(600000)) return qint64(-1);
    const QList<QByteArray> t = p.readAllStandardOutput().trimmed().split(' ');
    Offen = t.value(1) == "1";
    return t.value(0).toLongLong();
  };
  int fehler = 0;
  for (int f = 0; f < int(std::size(Faelle)); ++f) {
    std::vector<qint64> normal, polster;
    bool offenNormal = false, offenPolster = false;
    for (int r = 0; r < Runden; ++r) {
      normal.push_back(spitze(f, false, offenNormal));
      polster.push_back(spitze(f, true, offenPolster));
    }
    const qint64 n = Median(normal), p = Median(polster);
    if (n < 0 || p < 0) {
      ++fehler;
      continue;
    }
    const double faktor = double(p - n) * 1024.0 / double(Gepolstert);
    const TFall &F = Faelle[f];
    std::fprintf(stderr, "%-36s peak %6lld MB normal, %6lld MB padded to 64 MiB: +%.2f x the file (%s)\n", F.Name,
                 n / 1024, p / 1024, faktor,
                 F.Wann == TWann::Start      ? "started"
                 : F.Wann == TWann::Aktion   ? "done"
                 : offenPolster              ? "opened"
                                             : "opening refused");
    std::printf("%s padded to 64 MiB of %s\t%.2f\tx file size\tpeak %lld MB against %lld MB with the normal "
                "file (VmHWM, median of %d)%s\n",
                F.Name, F.EinZeichen ? "one-character lines" : "empty lines", faktor, p / 1024, n / 1024, Runden,
                F.Wann != TWann::Oeffnen || offenPolster ? "" : "; the opening stopped at the file");
    (void)offenNormal;
  }
  return fehler ? 1 : 0;
}
