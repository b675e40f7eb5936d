// The sound device's decoder and its bounds (rate and length), the decoding in a worker whose
// result reaches the slot through the event loop, and the signals that must still end a program
// whose sound output has started SDL.

#include "MeldungRekorder.h"
#include "plattform/Klang.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <csignal>
#include <cmath>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace KALVATRON_DATEI {

namespace {

// A WAV file of float samples: Frames frames of Kanaele channels, sample (frame i, channel c) from Wert.
bool WavSchreiben(const QString &Datei, int Rate, int Kanaele, sf_count_t Frames,
                  const std::function<float(sf_count_t, int)> &Wert, int Format = SF_FORMAT_FLOAT) {
  SF_INFO info{};
  info.samplerate = Rate;
  info.channels = Kanaele;
  info.format = SF_FORMAT_WAV | Format;
  SNDFILE *f = sf_open(QFile::encodeName(Datei).constData(), SFM_WRITE, &info);
  if (!f) return false;
  bool ok = true;
  std::vector<float> block;
  for (sf_count_t erster = 0; erster < Frames && ok; erster += 65536) {
    const sf_count_t n = std::min<sf_count_t>(65536, Frames - erster);
    block.assign(size_t(n) * size_t(Kanaele), 0.0f);
    for (sf_count_t i = 0; i < n; ++i)
      for (int c = 0; c < Kanaele; ++c) block[size_t(i) * size_t(Kanaele) + size_t(c)] = Wert(erster + i, c);
    ok = sf_writef_float(f, block.data(), n) == n;
  }
  return sf_close(f) == 0 && ok;
}

QByteArray Bytes(const QString &Datei) {
  QFile f(Datei);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(KlangDekodieren, RateUndLaengeAusserhalbDerGrenzenWerdenAbgewiesen) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  const struct {
    const char *Name;
    int Rate;
    sf_count_t Frames;
    TKlangFehler Fehler;
    const char *Text; // part of the log-book line
  } faelle[] = {
      // 2000 frames at 1 Hz were half an hour at the device's rate: hundreds of megabytes.
      {"1 Hz", 1, 2000, TKlangFehler::Rate, "die Abtastrate 1 Hz liegt nicht zwischen 8000 und 192000 Hz"},
      {"7999 Hz", 7999, 2000, TKlangFehler::Rate, "7999 Hz"},
      {"8000 Hz", 8000, 2000, TKlangFehler::Keiner, ""},
      {"192000 Hz", 192000, 2000, TKlangFehler::Keiner, ""},
      {"192001 Hz", 192001, 2000, TKlangFehler::Rate, "192001 Hz"},
      {"10 min 1 s", 8000, sf_count_t(8000) * 601, TKlangFehler::Laenge, "länger als 10 Minuten"},
  };
  for (const auto &f : faelle) {
    SCOPED_TRACE(f.Name);
    const QString datei = d.filePath(QStringLiteral("t%1_%2.wav").arg(f.Rate).arg(f.Frames));
    ASSERT_TRUE(WavSchreiben(datei, f.Rate, 1, f.Frames, [](sf_count_t, int) { return 0.25f; }, SF_FORMAT_PCM_U8));
    for (const TKlangDekodiert &r : {KlangDekodieren(datei, 44100), KlangDekodierenAusBytes(Bytes(datei), 44100)}) {
      EXPECT_EQ(r.Fehler, f.Fehler);
      EXPECT_EQ(r.Rate, f.Rate);
      if (f.Fehler == TKlangFehler::Keiner) {
        EXPECT_EQ(r.Stereo.size(), 2 * size_t(double(f.Frames) / (double(f.Rate) / 44100)));
        EXPECT_TRUE(KlangFehlerText(datei, r).isEmpty());
      } else {
        EXPECT_TRUE(r.Stereo.empty());
        EXPECT_EQ(r.Stereo.capacity(), 0u);
        EXPECT_TRUE(KlangFehlerText(datei, r).contains(QString::fromUtf8(f.Text))) << KlangFehlerText(datei, r).toStdString();
        EXPECT_TRUE(KlangFehlerText(datei, r).startsWith("Sound " + datei));
      }
    }
  }
  // What is no sound file at all.
  for (const QByteArray &b : {QByteArray(), QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16), QByteArray(4096, 'x')})
    EXPECT_EQ(KlangDekodierenAusBytes(b, 44100).Fehler, TKlangFehler::Oeffnen);
  EXPECT_EQ(KlangDekodieren(d.filePath("fehlt.wav"), 44100).Fehler, TKlangFehler::Oeffnen);
}

TEST(KlangDekodieren, LinearUmgerechnetUeberDieBlockgrenzenHinweg) {
  // A ramp in each channel: linear resampling gives the ramp again at every output frame, so a
  // frame that was mixed from the wrong neighbours (at the edges of the blocks read) shows.
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  const sf_count_t frames = 10000; // more than two of the decoder's blocks
  const auto rampe = [&](double Position, int Kanal) {
    const double p = Position / double(frames);
    return Kanal == 0 ? p : Kanal == 1 ? -p : 0.5;
  };
  const struct {
    int Rate;
    int Kanaele;
  } faelle[] = {{22050, 2}, {48000, 2}, {44100, 2}, {32000, 1}, {96000, 3}, {8000, 2}};
  for (const auto &f : faelle) {
    SCOPED_TRACE(QStringLiteral("%1 Hz, %2 channels").arg(f.Rate).arg(f.Kanaele).toStdString());
    const QString datei = d.filePath(QStringLiteral("r%1_%2.wav").arg(f.Rate).arg(f.Kanaele));
    ASSERT_TRUE(WavSchreiben(datei, f.Rate, f.Kanaele, frames,
                             [&](sf_count_t i, int c) { return float(rampe(double(i), c)); }));
    const TKlangDekodiert r = KlangDekodieren(datei, 44100);
    ASSERT_EQ(r.Fehler, TKlangFehler::Keiner);
    const double schritt = double(f.Rate) / 44100;
    const size_t aus = size_t(double(frames) / schritt);
    ASSERT_EQ(r.Stereo.size(), 2 * aus);
    int falsch = 0;
    for (size_t i = 0; i < aus; ++i) {
      // Past the last frame the last frame itself.
      const double x = std::min(double(i) * schritt, double(frames - 1));
      const double links = rampe(x, 0);
      const double rechts = f.Kanaele == 1 ? links : rampe(x, 1);
      if (std::abs(r.Stereo[2 * i] - links) > 1e-5 || std::abs(r.Stereo[2 * i + 1] - rechts) > 1e-5) {
        if (++falsch <= 3)
          ADD_FAILURE() << "frame " << i << ": " << r.Stereo[2 * i] << " " << r.Stereo[2 * i + 1] << ", expected "
                        << links << " " << rechts;
      }
    }
    EXPECT_EQ(falsch, 0);
  }
}

// The real device on SDL's dummy driver.
class KlangGeraetTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Ordner.isValid());
    qputenv("SDL_AUDIODRIVER", "dummy");
    ASSERT_GT(Klang.GeraetOeffnen(6), 0);
    Gut = Ordner.filePath("gut.wav");
    ASSERT_TRUE(WavSchreiben(Gut, 44100, 1, 4410, [](sf_count_t i, int) { return float(std::sin(double(i) / 7)); }));
    Abgewiesen = Ordner.filePath("ein_hertz.wav");
    ASSERT_TRUE(WavSchreiben(Abgewiesen, 1, 1, 2000, [](sf_count_t, int) { return 0.1f; }, SF_FORMAT_PCM_U8));
  }
  void TearDown() override { Klang.GeraetSchliessen(); }

  QTemporaryDir Ordner;
  QString Gut, Abgewiesen;
  TKlangDienst Klang;
  TMeldungRekorder Log;
};

TEST_F(KlangGeraetTest, EineAbgewieseneDateiGibtIhreZeileUeberDieEreignisschleife) {
  EXPECT_TRUE(Klang.Abspielen(2, Abgewiesen, TLautsprecherPaar::Hinten, 1, 0));
  // The call returns before the file is decoded: its verdict comes by the event loop.
  EXPECT_TRUE(Log.Zeilen.isEmpty());
  EXPECT_TRUE(Klang.Spielt(2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Log.Zeilen.isEmpty(); }, 5000));
  EXPECT_EQ(Log.Zeilen, QStringList{"Sound " + Abgewiesen +
                                    " wird nicht abgespielt: die Abtastrate 1 Hz liegt nicht zwischen 8000 und 192000 Hz"});
  EXPECT_FALSE(Klang.Spielt(2));
}

// A file the decoder cannot take, played: its line names the reason the reader found (an empty
// file, and one of /proc that says it is empty and reads on).
TEST_F(KlangGeraetTest, EineNichtLesbareDateiNenntBeimSpielenIhrenGrund) {
  const QString leer = Ordner.filePath("leer.wav");
  {
    QFile f(leer);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QStringList dateien{leer};
  if (::access("/proc/self/pagemap", R_OK) == 0) dateien << QStringLiteral("/proc/self/pagemap");
  for (const QString &datei : dateien) {
    SCOPED_TRACE(datei.toStdString());
    Log.Zeilen.clear();
    EXPECT_TRUE(Klang.Abspielen(1, datei, TLautsprecherPaar::Vorne, 1, 0));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Log.Zeilen.isEmpty(); }, 5000));
    EXPECT_EQ(Log.Zeilen, QStringList{"Sound " + datei +
                                      " wird nicht abgespielt: keine lesbare Sound-Datei (die Datei meldet 0 Bytes)"});
  }
}

TEST_F(KlangGeraetTest, EinNeuerKlangErsetztDenNochNichtDekodierten) {
  // The refused file is replaced before its worker is done: its verdict is dropped, the new sound plays.
  EXPECT_TRUE(Klang.Abspielen(3, Abgewiesen, TLautsprecherPaar::MitteLfe, 1, 0));
  EXPECT_TRUE(Klang.Abspielen(3, Gut, TLautsprecherPaar::MitteLfe, 1, 0));
  EXPECT_TRUE(Klang.Spielt(3));
  // 0.1 s of sound on the dummy driver, which plays in real time.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !Klang.Spielt(3); }, 5000));
  QCoreApplication::processEvents();
  EXPECT_TRUE(Log.Zeilen.isEmpty()) << Log.Zeilen.join('|').toStdString();
  // Closing the device drops a decoding under way too.
  EXPECT_TRUE(Klang.Abspielen(1, Abgewiesen, TLautsprecherPaar::Vorne, 1, 0));
  Klang.GeraetSchliessen();
  EXPECT_FALSE(Klang.Spielt(1));
  // A slot outside 1..4 and what is no regular file play nothing at once.
  ASSERT_GT(Klang.GeraetOeffnen(6), 0);
  EXPECT_FALSE(Klang.Abspielen(5, Gut, TLautsprecherPaar::Vorne, 1, 0));
  EXPECT_FALSE(Klang.Abspielen(1, Ordner.path(), TLautsprecherPaar::Vorne, 1, 0));
  EXPECT_FALSE(Klang.Spielt(1));
}

TEST(KlangGeraetStrom, EinKlangLaengerAlsDerVorratKommtGanzUndInSeinerReihenfolgeAn) {
  // The slot's worker feeds the mixer through a ring of less than a second: a sound of more than
  // a second, each frame a value of its own, must reach the device's front pair frame by frame
  // as the decoder gives it. The disk driver writes what the mixer gives, in real time; the
  // frames where the ring was empty are silence on both sides and skipped.
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  const QString roh = d.filePath("aus.raw");
  qputenv("SDL_AUDIODRIVER", "disk");
  qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(roh));
  const QString datei = d.filePath("lang.wav");
  const sf_count_t frames = 50000;
  ASSERT_TRUE(WavSchreiben(datei, 44100, 2, frames, [&](sf_count_t i, int c) {
    const float v = 0.1f + 0.8f * float(i) / float(frames);
    return c == 0 ? v : -v;
  }));
  const TKlangDekodiert erwartet = KlangDekodieren(datei, 44100);
  ASSERT_EQ(erwartet.Stereo.size(), 2 * size_t(frames));
  TKlangDienst klang;
  const int kanaele = klang.GeraetOeffnen(6);
  ASSERT_GT(kanaele, 1);
  ASSERT_TRUE(klang.Abspielen(1, datei, TLautsprecherPaar::Vorne, 1, 0));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !klang.Spielt(1); }, 10000));
  klang.GeraetSchliessen();
  qputenv("SDL_AUDIODRIVER", "dummy");

  const QByteArray b = Bytes(roh);
  const size_t n = size_t(b.size()) / sizeof(float) / size_t(kanaele);
  const float *aus = reinterpret_cast<const float *>(b.constData());
  std::vector<float> gespielt;
  for (size_t i = 0; i < n; ++i)
    if (aus[i * size_t(kanaele)] != 0.0f || aus[i * size_t(kanaele) + 1] != 0.0f)
      gespielt.insert(gespielt.end(), {aus[i * size_t(kanaele)], aus[i * size_t(kanaele) + 1]});
  ASSERT_EQ(gespielt.size(), erwartet.Stereo.size());
  size_t falsch = 0;
  for (size_t i = 0; i < gespielt.size(); ++i)
    if (gespielt[i] != erwartet.Stereo[i] && ++falsch <= 3)
      ADD_FAILURE() << "sample " << i << ": " << gespielt[i] << ", expected " << erwartet.Stereo[i];
  EXPECT_EQ(falsch, 0u);
}

TEST(KlangSignale, SigtermUndSigintBeendenDasProgrammNachDemStartDesGeraets) {
  // A child opens the device as the program does at start-up, says so through a pipe and waits;
  // the signal must end it as it ends any program that does not catch it.
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    int rohr[2];
    ASSERT_EQ(pipe(rohr), 0);
    const pid_t kind = fork();
    ASSERT_GE(kind, 0);
    if (kind == 0) {
      close(rohr[0]);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      TKlangDienst klang;
      const char offen = klang.GeraetOeffnen(6) > 0 ? '1' : '0';
      if (write(rohr[1], &offen, 1) != 1) _exit(3);
      for (;;) pause();
    }
    close(rohr[1]);
    char offen = 0;
    ASSERT_EQ(read(rohr[0], &offen, 1), 1);
    close(rohr[0]);
    EXPECT_EQ(offen, '1') << "the dummy device did not open";
    ASSERT_EQ(kill(kind, signal), 0);
    int status = 0;
    pid_t fertig = 0;
    const QDeadlineTimer frist(5000);
    while ((fertig = waitpid(kind, &status, WNOHANG)) == 0 && !frist.hasExpired()) QThread::msleep(5);
    if (fertig == 0) {
      kill(kind, SIGKILL);
      waitpid(kind, &status, 0);
      ADD_FAILURE() << "the signal did not end the process";
      continue;
    }
    EXPECT_TRUE(WIFSIGNALED(status));
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), signal);
    }
  }
}

}  // namespace KALVATRON_DATEI
