// Memory while the four sound slots play long sounds at once: a FLAC file of 599 s (mono,
// 44100 Hz, a quiet tone) started in all four slots of the real sound device on SDL's dummy
// driver, which plays in real time. The resident memory is sampled every 50 ms for some seconds
// of playing (long enough for a slot that decoded its whole sound first to have done so).
//
//   bench_KlangSpeicher [seconds of playing, default 8]
//
// Prints a readable summary on standard error and the figures on standard output, one per line:
// "<name>\t<value>\t<unit>\t<note>". Not a test: it prints figures and never judges.

#include "plattform/Klang.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Resident memory of this process in KiB (VmRSS, or VmHWM for the peak).
long SpeicherKb(const char *Feld) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &z : f.readAll().split('\n'))
    if (z.startsWith(Feld)) return z.mid(int(qstrlen(Feld))).trimmed().split(' ').value(0).toLong();
  return -1;
}

bool FlacSchreiben(const QString &Datei, int Sekunden) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 1;
  info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  SNDFILE *f = sf_open(QFile::encodeName(Datei).constData(), SFM_WRITE, &info);
  if (!f) return false;
  std::vector<short> block(44100);
  bool ok = true;
  for (int s = 0; s < Sekunden && ok; ++s) {
    for (size_t i = 0; i < block.size(); ++i) block[i] = short(200 * std::sin(2 * M_PI * 440 * double(i) / 44100));
    ok = sf_writef_short(f, block.data(), sf_count_t(block.size())) == sf_count_t(block.size());
  }
  return sf_close(f) == 0 && ok;
}

} // namespace

int main(int argc, char **argv) {
  if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  QCoreApplication app(argc, argv);
  const int sekunden = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
  QTemporaryDir ordner;
  const QString datei = ordner.filePath(QStringLiteral("lang.flac"));
  if (!ordner.isValid() || !FlacSchreiben(datei, 599)) {
    std::fprintf(stderr, "could not write %s\n", qPrintable(datei));
    return 1;
  }
  TKlangDienst klang;
  if (klang.GeraetOeffnen(6) <= 0) {
    std::fprintf(stderr, "no sound device (SDL_AUDIODRIVER=%s)\n", qgetenv("SDL_AUDIODRIVER").constData());
    return 1;
  }
  const long vorher = SpeicherKb("VmRSS:");
  for (int slot = 1; slot <= 4; ++slot)
    klang.Abspielen(slot, datei, slot == 1 ? TLautsprecherPaar::Vorne : TLautsprecherPaar::Hinten, 0.5f, 0.0f);
  QElapsedTimer uhr;
  uhr.start();
  long spitze = vorher;
  bool alleSpielen = true;
  while (uhr.elapsed() < qint64(sekunden) * 1000) {
    QCoreApplication::processEvents();
    spitze = std::max(spitze, SpeicherKb("VmRSS:"));
    QThread::msleep(50);
  }
  for (int slot = 1; slot <= 4; ++slot) alleSpielen = alleSpielen && klang.Spielt(slot);
  const long hoechst = SpeicherKb("VmHWM:");
  klang.GeraetSchliessen();
  const double mib = 1024.0;
  std::fprintf(stderr, "four slots, %d s of 599 s played: RSS before %.1f MiB, peak %.1f MiB (VmHWM %.1f MiB)%s\n",
               sekunden, double(vorher) / mib, double(spitze) / mib, double(hoechst) / mib,
               alleSpielen ? "" : ", a slot stopped early");
  const QString hinweis = QStringLiteral("%1 s of playing, sampled every 50 ms; file %2 KB%3")
                              .arg(sekunden)
                              .arg(QFile(datei).size() / 1024)
                              .arg(alleSpielen ? QString() : QStringLiteral("; a slot stopped early"));
  std::printf("four 10-minute sounds playing: peak RSS\t%.1f\tMiB\tprocess peak (VmHWM), %s\n", double(hoechst) / mib,
              qPrintable(hinweis));
  std::printf("four 10-minute sounds playing: growth over the open device\t%.1f\tMiB\tpeak RSS while playing minus RSS "
              "before the first start (goal for the whole program: under 100 MiB)\n",
              double(spitze - vorher) / mib);
  return 0;
}
