// Sound output: the six outputs on the four slots of the device (against the recording device),
// the real SDL device with the disk driver (which channel carries a tone), the outputs present by
// speaker count, and WaveDauer of generated files.

#include "KlangProtokoll.h"
#include "LogBuchRekorder.h"
#include "core/Einstellungen.h"
#include "core/Sound.h"
#include "plattform/Klang.h"
#include "plattform/Pfade.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <vector>

namespace KALVATRON_DATEI {

namespace {

// A mono sine tone as a 16-bit WAV file.
bool TonSchreiben(const QString &Datei, double Sekunden, int Rate, double Frequenz = 1000) {
  // Writes round(Sekunden * Rate) frames of a sine with amplitude 0.5, so 0.1 s at 44100 Hz gives
  // 4410 frames; it returns false if the file cannot be opened, if fewer frames are written, or if
  // closing fails, and it closes the file in every case where it was opened.
  SF_INFO info{};
  info.samplerate = Rate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE *f = sf_open(QFile::encodeName(Datei).constData(), SFM_WRITE, &info);
  if (!f) return false;
  const int n = int(std::lround(Sekunden * Rate));
  std::vector<float> v(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) v[size_t(i)] = float(0.5 * std::sin(2 * M_PI * Frequenz * i / Rate));
  const bool ok = sf_writef_float(f, v.data(), n) == n;
  return sf_close(f) == 0 && ok;
}

class SoundTest : public ::testing::Test {
protected:
  // Each output n gets the volume 10 * n, so the volume on a slot shows which output set it
  // (output 3 gives 0.3); the two files differ only in frequency, so the file on a slot shows
  // which call reached it.
  void SetUp() override {
    ASSERT_TRUE(Ordner.isValid());
    ProgrammPfadSetzen(Ordner.path() + "/");
    EinstellungenInitialisieren();
    for (int n = 1; n <= 6; ++n) SpeakersVolume[n] = 10 * n;
    Datei = Ordner.filePath("ton.wav");
    ASSERT_TRUE(TonSchreiben(Datei, 0.1, 44100));
    Andere = Ordner.filePath("ton2.wav");
    ASSERT_TRUE(TonSchreiben(Andere, 0.1, 44100, 500));
  }
  // The program path is cleared so that no later test resolves paths into the deleted temporary
  // folder.
  void TearDown() override { ProgrammPfadSetzen(QString()); }

  QTemporaryDir Ordner;
  QString Datei, Andere;
  // Both recorders are fixture members, so each test starts with empty slots, no calls and no log
  // lines.
  TKlangProtokoll Klang;
  TLogBuchRekorder Log;
};

TEST_F(SoundTest, JedeAusgabeSpieltAufIhremSlotMitPaarLautstaerkeUndPan) {
  struct TFall {
    int Ausgabe, Slot;
    TLautsprecherPaar Paar;
    float Pan;
  };
  // Outputs 1 to 4 each have a slot and speaker pair of their own; 5 and 6 share slot 1 and the
  // front pair, panned fully left (-1) and fully right (1).
  const TFall faelle[] = {{1, 1, TLautsprecherPaar::Vorne, 0},      {2, 2, TLautsprecherPaar::Hinten, 0},
                          {3, 3, TLautsprecherPaar::MitteLfe, 0},   {4, 4, TLautsprecherPaar::HintenMitte, 0},
                          {5, 1, TLautsprecherPaar::Vorne, -1.0f}, {6, 1, TLautsprecherPaar::Vorne, 1.0f}};
  for (const TFall &f : faelle) {
    // Every slot is reset before each case, so a file left by the case before cannot make an
    // empty-slot check fail or pass.
    for (auto &s : Klang.Slots) s = TKlangProtokoll::TSlot();
    SoundAbspielen(Datei, f.Ausgabe);
    for (int s = 1; s <= 4; ++s) {
      if (s != f.Slot) {
        EXPECT_TRUE(Klang.Slots[s].Datei.isEmpty()) << "output " << f.Ausgabe << " slot " << s;
        continue;
      }
      EXPECT_EQ(Klang.Slots[s].Datei, Datei) << "output " << f.Ausgabe;
      EXPECT_EQ(Klang.Slots[s].Paar, f.Paar) << "output " << f.Ausgabe;
      // From the volumes set in SetUp: output 5 has volume 50, which gives 0.5 on slot 1.
      EXPECT_FLOAT_EQ(Klang.Slots[s].Lautstaerke, 0.1f * float(f.Ausgabe)) << "output " << f.Ausgabe;
      EXPECT_FLOAT_EQ(Klang.Slots[s].Pan, f.Pan) << "output " << f.Ausgabe;
    }
  }
  // All six calls used a file that exists, so nothing may reach the log book.
  EXPECT_TRUE(Log.Zeilen().isEmpty());
}

// Output 6 replaces output 5's sound on slot 1, output 1 then replaces that one with pan 0 and
// volume 0.1, and playing output 2 twice leaves the second file on slot 2 while slot 1 is left as
// it was.
TEST_F(SoundTest, EinsFuenfUndSechsStoppenEinanderUndEineAusgabeIhrenVorigenSound) {
  SoundAbspielen(Datei, 5);
  SoundAbspielen(Andere, 6);
  EXPECT_EQ(Klang.Slots[1].Datei, Andere);
  EXPECT_FLOAT_EQ(Klang.Slots[1].Pan, 1.0f);
  SoundAbspielen(Datei, 1);
  EXPECT_EQ(Klang.Slots[1].Datei, Datei);
  EXPECT_FLOAT_EQ(Klang.Slots[1].Pan, 0.0f);
  EXPECT_FLOAT_EQ(Klang.Slots[1].Lautstaerke, 0.1f);
  for (int s = 2; s <= 4; ++s) EXPECT_TRUE(Klang.Slots[s].Datei.isEmpty()) << s;

  SoundAbspielen(Datei, 2);
  SoundAbspielen(Andere, 2);
  EXPECT_EQ(Klang.Slots[2].Datei, Andere);
  EXPECT_EQ(Klang.Slots[1].Datei, Datei);
}

TEST_F(SoundTest, KeineAusgabeUndFremdeNummernSpielenNichts) {
  // None of these numbers is one of the outputs 1 to 6, and none of them may reach the sound
  // service at all.
  for (int ausgabe : {999, 7, 0, -1, 1000}) SoundAbspielen(Datei, ausgabe);
  EXPECT_TRUE(Klang.Aufrufe.isEmpty()) << Klang.Aufrufe.join(' ').toStdString();
  // 999 looks at nothing, not even whether the file is there.
  SoundAbspielen(Ordner.filePath("fehlt.wav"), 999);
  EXPECT_TRUE(Log.Zeilen().isEmpty());
}

TEST_F(SoundTest, FehlendeDateiGibtGenauEineRoteZeileUndSpieltNichts) {
  const QString fehlt = Ordner.filePath("fehlt.wav");
  SoundAbspielen(fehlt, 3);
  // Exactly one line, in style 1, and no call to the service.
  EXPECT_EQ(Log.Zeilen(), QStringList{fehlt + " Datei existiert nicht!"});
  EXPECT_EQ(Log.Stile(), QList<quint32>{1});
  EXPECT_TRUE(Klang.Aufrufe.isEmpty());
}

TEST_F(SoundTest, TestSpieltDenTestsoundStattDerDatei) {
  ASSERT_TRUE(QDir(Ordner.path()).mkpath("Data"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(KALVATRON_QUELLPFAD "/data/Testsound.mp3"), Ordner.filePath("Data/Testsound.mp3")));
  // The third argument plays Data/Testsound.mp3 from the program folder in place of the given
  // file; it is copied there on the line above, so the existence check passes.
  SoundAbspielen(Datei, 4, true);
  EXPECT_EQ(Klang.Slots[4].Datei, ProgrammPfad() + "Data/Testsound.mp3");
  EXPECT_TRUE(Log.Zeilen().isEmpty());
  // The shipped test sound decodes (MP3 through libsndfile; no device is open here, so the real
  // service only decodes it), and it is no WAV file for WaveDauer.
  TKlangDienst echt;
  EXPECT_TRUE(echt.Abspielen(4, Ordner.filePath("Data/Testsound.mp3"), TLautsprecherPaar::Vorne, 1, 0));
  const TKlangDekodiert mp3 = KlangDekodieren(Ordner.filePath("Data/Testsound.mp3"), 44100);
  EXPECT_EQ(mp3.Fehler, TKlangFehler::Keiner);
  EXPECT_FALSE(mp3.Stereo.empty());
  // A file that does not exist makes Abspielen return false.
  EXPECT_FALSE(echt.Abspielen(4, Datei + ".fehlt", TLautsprecherPaar::Vorne, 1, 0));
  qint32 ms = 0;
  QString fehler;
  // WaveDauer refuses the MP3 file with the same text it gives for a missing file.
  EXPECT_FALSE(WaveDauer(Ordner.filePath("Data/Testsound.mp3"), ms, fehler));
  EXPECT_EQ(fehler, "Open Failed");
}

TEST_F(SoundTest, LautstaerkeEinerAusgabeWirktAufIhrenSlotAllein) {
  // Slots 1 to 4 play with volumes 0.1 to 0.4, so any change on a slot other than 2 would show.
  for (int n = 1; n <= 4; ++n) SoundAbspielen(Datei, n);
  SpeakersVolume[2] = 77;
  SoundLautstaerkeAnwenden(2);
  EXPECT_FLOAT_EQ(Klang.Slots[2].Lautstaerke, 0.77f);
  for (int s : {1, 3, 4}) EXPECT_FLOAT_EQ(Klang.Slots[s].Lautstaerke, 0.1f * float(s)) << s;
  // 5 and 6 set slot 1's volume and pan at once, also while it plays output 1's sound.
  SpeakersVolume[5] = 40;
  SoundLautstaerkeAnwenden(5);
  EXPECT_FLOAT_EQ(Klang.Slots[1].Lautstaerke, 0.4f);
  EXPECT_FLOAT_EQ(Klang.Slots[1].Pan, -1.0f);
  SpeakersVolume[6] = 60;
  SoundLautstaerkeAnwenden(6);
  EXPECT_FLOAT_EQ(Klang.Slots[1].Pan, 1.0f);
  EXPECT_FLOAT_EQ(Klang.Slots[1].Lautstaerke, 0.6f);
}

// Vorhanden is indexed by output number, and index 0 is false in every case; only two speakers
// give stereo and outputs 1, 5 and 6, while one and four speakers give outputs 1 and 2, six give 1
// to 3, eight give 1 to 4, and zero give none and make SoundInitialisieren return false.
TEST(SoundAusgaben, NachLautsprecherzahl) {
  struct TFall {
    int Lautsprecher;
    bool Stereo;
    bool Vorhanden[7];
  };
  const TFall faelle[] = {{0, false, {false, false, false, false, false, false, false}},
                          {1, false, {false, true, true, false, false, false, false}},
                          {2, true, {false, true, false, false, false, true, true}},
                          {4, false, {false, true, true, false, false, false, false}},
                          {6, false, {false, true, true, true, false, false, false}},
                          {8, false, {false, true, true, true, true, false, false}}};
  for (const TFall &f : faelle) {
    // The recording device takes the speaker count and lives for one loop pass; SoundBeenden at
    // the end of the pass closes it before the next count is tried.
    TKlangProtokoll klang(f.Lautsprecher);
    EXPECT_EQ(SoundInitialisieren(), f.Lautsprecher > 0);
    EXPECT_EQ(AnzahlLautsprecher, f.Lautsprecher);
    EXPECT_EQ(SoundStereo, f.Stereo) << f.Lautsprecher;
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(SoundKanalVorhanden[n], f.Vorhanden[n]) << f.Lautsprecher << " output " << n;
    SoundBeenden();
  }
}

TEST(KlangGeraet, PaareInSdlsKanalordnung) {
  struct TFall {
    int Kanaele;
    TLautsprecherPaar Paar;
    int Links, Rechts;
  };
  // On six channels the front pair is 0/1, centre and LFE are 2/3 and the rear is 4/5; a pair the
  // layout does not have gives -1/-1 (rear centre on six, centre on four, rear on two); on four
  // channels the rear is 2/3, and mono puts the front pair on channel 0 for both sides.
  const TFall faelle[] = {{6, TLautsprecherPaar::Vorne, 0, 1},      {6, TLautsprecherPaar::Hinten, 4, 5},
                          {6, TLautsprecherPaar::MitteLfe, 2, 3},   {6, TLautsprecherPaar::HintenMitte, -1, -1},
                          {8, TLautsprecherPaar::HintenMitte, 6, 7}, {4, TLautsprecherPaar::Hinten, 2, 3},
                          {4, TLautsprecherPaar::MitteLfe, -1, -1},  {2, TLautsprecherPaar::Hinten, -1, -1},
                          {1, TLautsprecherPaar::Vorne, 0, 0}};
  for (const TFall &f : faelle) {
    const TKanalPaar k = KanaeleDesPaars(f.Kanaele, f.Paar);
    EXPECT_EQ(k.Links, f.Links) << f.Kanaele << " channels, pair " << int(f.Paar);
    EXPECT_EQ(k.Rechts, f.Rechts) << f.Kanaele << " channels, pair " << int(f.Paar);
  }
}

// The real device on SDL's disk driver: the file it writes holds the mixed frames.
class SoundDiskTest : public ::testing::Test {
protected:
  // The two environment variables are set before SoundInitialisieren, so the device opens on the
  // disk driver and writes its frames to sdl.raw; every volume is 100, so nothing is scaled down.
  void SetUp() override {
    ASSERT_TRUE(Ordner.isValid());
    Roh = Ordner.filePath("sdl.raw");
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(Roh));
    EinstellungenInitialisieren();
    for (int n = 1; n <= 6; ++n) SpeakersVolume[n] = 100;
    Ton = Ordner.filePath("ton.wav");
    // 22050 Hz: the device resamples it to its own rate.
    ASSERT_TRUE(TonSchreiben(Ton, 0.3, 22050));
    ASSERT_TRUE(SoundInitialisieren());
    ASSERT_EQ(AnzahlLautsprecher, 6);
  }
  void TearDown() override {
    SoundBeenden();
    // The driver is set back to dummy because the environment variable stays set for the rest of
    // the process.
    qputenv("SDL_AUDIODRIVER", "dummy");
  }

  // Plays the tone on the output, waits until the slot has played it (at most 5 s), closes the
  // device and gives the energy of each of the six channels.
  std::vector<double> EnergieNachKanal(int Ausgabe, int Slot) {
    SoundAbspielen(Ton, Ausgabe);
    // The slot must be playing right after the call; the wait below then ends once it has stopped.
    EXPECT_TRUE(KlangDienst().Spielt(Slot));
    // The tone is decoded by a worker and reaches the slot through the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !KlangDienst().Spielt(Slot); }, 5000)) << "the tone did not finish in time";
    // The device is closed before sdl.raw is read.
    SoundBeenden();
    QFile f(Roh);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    // The file is read as interleaved floats, six per frame, so frames = bytes / 4 / 6, and a
    // trailing partial frame is left out; each channel's energy is the sum of its squared samples.
    const auto *p = reinterpret_cast<const float *>(b.constData());
    const size_t frames = size_t(b.size()) / sizeof(float) / 6;
    std::vector<double> e(6, 0.0);
    for (size_t i = 0; i < frames; ++i)
      for (int c = 0; c < 6; ++c) e[size_t(c)] += double(p[i * 6 + size_t(c)]) * p[i * 6 + size_t(c)];
    return e;
  }

  QTemporaryDir Ordner;
  QString Roh, Ton;
};

TEST_F(SoundDiskTest, AusgabeFuenfNurVorneLinks) {
  const std::vector<double> e = EnergieNachKanal(5, 1);
  EXPECT_GT(e[0], 100.0); // 0.3 s of a 0.5 sine at 44100 Hz: about 1650
  // Every channel except front left must stay exactly silent.
  for (int c = 1; c < 6; ++c) EXPECT_EQ(e[size_t(c)], 0.0) << "channel " << c;
}

TEST_F(SoundDiskTest, AusgabeDreiNurMitteUndLfe) {
  // Output 3 plays on slot 3 with the centre and LFE pair, which is channels 2 and 3 in the
  // six-channel layout.
  const std::vector<double> e = EnergieNachKanal(3, 3);
  EXPECT_GT(e[2], 100.0);
  EXPECT_GT(e[3], 100.0);
  for (int c : {0, 1, 4, 5}) EXPECT_EQ(e[size_t(c)], 0.0) << "channel " << c;
}

TEST(WaveDauer, ErzeugteDateienUndFehler) {
  QTemporaryDir ordner;
  ASSERT_TRUE(ordner.isValid());
  struct TFall {
    double Sekunden;
    int Rate;
    qint32 Ms;
  };
  // The expected length is seconds times 1000, whatever the rate: 0.25 s at 8000 Hz is 2000 frames
  // and 250 ms.
  for (const TFall &f : {TFall{1.5, 44100, 1500}, TFall{0.25, 8000, 250}, TFall{2.0, 48000, 2000}}) {
    const QString d = ordner.filePath(QStringLiteral("t%1.wav").arg(f.Rate));
    ASSERT_TRUE(TonSchreiben(d, f.Sekunden, f.Rate));
    qint32 ms = -1;
    // The error text starts as "alt", so the check below shows that a successful call clears it.
    QString fehler = "alt";
    EXPECT_TRUE(WaveDauer(d, ms, fehler)) << fehler.toStdString();
    EXPECT_EQ(ms, f.Ms) << f.Rate;
    EXPECT_TRUE(fehler.isEmpty());
  }
  const QString text = ordner.filePath("kein.wav");
  QFile t(text);
  ASSERT_TRUE(t.open(QIODevice::WriteOnly));
  // The text begins with RIFF but holds no wave data, so it fails like a missing file does.
  t.write("RIFF, but no wave at all\r\n");
  t.close();
  for (const QString &d : {text, ordner.filePath("fehlt.wav")}) {
    qint32 ms = 1234;
    QString fehler;
    EXPECT_FALSE(WaveDauer(d, ms, fehler)) << d.toStdString();
    EXPECT_EQ(fehler, "Open Failed") << d.toStdString();
    EXPECT_EQ(ms, 1234) << "the caller keeps its length";
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
