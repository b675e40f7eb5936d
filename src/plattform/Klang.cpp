#include "plattform/Klang.h"

#include "plattform/DienstPlatz.h"
#include "plattform/HauptThread.h"
#include "plattform/Meldungen.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

TKanalPaar KanaeleDesPaars(int Kanaele, TLautsprecherPaar Paar) {
  // SDL's orders: 1 mono, 2 FL FR, 3 FL FR LFE, 4 FL FR BL BR, 5 FL FR LFE BL BR,
  // 6 FL FR FC LFE BL BR, 7 FL FR FC LFE BC SL SR, 8 FL FR FC LFE BL BR SL SR.
  TKanalPaar k;
  switch (Paar) {
  case TLautsprecherPaar::Vorne:
    if (Kanaele == 1) k.Links = k.Rechts = 0;
    else if (Kanaele >= 2) k = {0, 1};
    break;
  case TLautsprecherPaar::Hinten:
    if (Kanaele == 4) k = {2, 3};
    else if (Kanaele == 5) k = {3, 4};
    else if (Kanaele == 6 || Kanaele == 8) k = {4, 5};
    else if (Kanaele == 7) k.Links = k.Rechts = 4;
    break;
  case TLautsprecherPaar::MitteLfe:
    if (Kanaele == 3 || Kanaele == 5) k.Rechts = 2;
    else if (Kanaele >= 6) k = {2, 3};
    break;
  case TLautsprecherPaar::HintenMitte:
    if (Kanaele == 7 || Kanaele == 8) k = {Kanaele - 2, Kanaele - 1};
    break;
  }
  return k;
}

void PanVerstaerkung(float Pan, float &Links, float &Rechts) {
  const float p = std::clamp(Pan, -1.0f, 1.0f);
  Links = std::min(1.0f, 1.0f - p);
  Rechts = std::min(1.0f, 1.0f + p);
}

namespace {

constexpr int GeraetRate = 44100;
constexpr int AnzahlSlots = 4;

// The sound a slot plays, fed while it plays: the slot's worker decodes the file into a ring of
// stereo frames at the device's rate and the mixer takes them out, so a sound takes the same small
// memory whatever its length. One writer (the worker) and one reader (the mixer): each moves only
// its own count, the other reads it.
constexpr size_t RingFrames = 32768; // 0.74 s at 44100 Hz
struct TKlangStrom {
  std::vector<float> Ring = std::vector<float>(2 * RingFrames); // L R L R ...
  std::atomic<size_t> Geschrieben{0}; // frames written so far (by the worker)
  std::atomic<size_t> Gelesen{0};     // frames mixed so far (by the mixer)
  std::atomic<bool> Ende{false};      // the worker has written its last frame
  std::atomic<bool> Abbruch{false};   // the slot took another sound, or the device closed
  bool Fertig() const { return Ende.load(std::memory_order_acquire) && Gelesen.load() == Geschrieben.load(); }
};

struct TSlot {
  std::shared_ptr<TKlangStrom> Strom; // nothing while the slot is silent
  TKanalPaar Kanaele;
  float Lautstaerke = 1.0f;
  float Pan = 0.0f;
};

struct TGeraet {
  SDL_AudioDeviceID Id = 0;
  int Kanaele = 0;
  TSlot Slots[AnzahlSlots + 1]; // index 0 unused
};
TGeraet Geraet;

// The mixer, in SDL's audio thread (the slots are locked while the main thread changes them).
void Mischen(void *, Uint8 *Strom, int Laenge) {
  float *aus = reinterpret_cast<float *>(Strom);
  const int kanaele = Geraet.Kanaele;
  const size_t frames = size_t(Laenge) / sizeof(float) / size_t(kanaele);
  std::fill(aus, aus + frames * size_t(kanaele), 0.0f);
  for (int s = 1; s <= AnzahlSlots; ++s) {
    TSlot &slot = Geraet.Slots[s];
    if (!slot.Strom) continue;
    TKlangStrom &strom = *slot.Strom;
    const size_t gelesen = strom.Gelesen.load(std::memory_order_relaxed);
    const size_t vorrat = strom.Geschrieben.load(std::memory_order_acquire) - gelesen;
    if (vorrat == 0) continue; // not decoded yet (or at its end): silence
    float gl = 0, gr = 0;
    PanVerstaerkung(slot.Pan, gl, gr);
    gl *= slot.Lautstaerke;
    gr *= slot.Lautstaerke;
    const size_t n = std::min(frames, vorrat);
    for (size_t i = 0; i < n; ++i) {
      const float *q = strom.Ring.data() + 2 * ((gelesen + i) % RingFrames);
      float *f = aus + i * size_t(kanaele);
      // One channel for both sides (a mono device): the mean of the two.
      if (slot.Kanaele.Links >= 0 && slot.Kanaele.Links == slot.Kanaele.Rechts)
        f[slot.Kanaele.Links] += 0.5f * (q[0] * gl + q[1] * gr);
      else {
        if (slot.Kanaele.Links >= 0) f[slot.Kanaele.Links] += q[0] * gl;
        if (slot.Kanaele.Rechts >= 0) f[slot.Kanaele.Rechts] += q[1] * gr;
      }
    }
    strom.Gelesen.store(gelesen + n, std::memory_order_release);
  }
  for (size_t i = 0; i < frames * size_t(kanaele); ++i) aus[i] = std::clamp(aus[i], -1.0f, 1.0f);
}

class TSlotSperre {
public:
  TSlotSperre() {
    if (Geraet.Id) SDL_LockAudioDevice(Geraet.Id);
  }
  ~TSlotSperre() {
    if (Geraet.Id) SDL_UnlockAudioDevice(Geraet.Id);
  }
};

// Frames read at a time.
constexpr sf_count_t BlockFrames = 4096;

// Reads an open file block by block and gives its frames as stereo at the target rate (see
// KlangDekodieren): linearly resampled while reading, output frame i lying at x = i * schritt in
// the file's frames, mixed from the frames a = floor(x) and a + 1. The bounds are checked on the
// header at once and the length again while reading.
class TKlangLeser {
public:
  TKlangLeser(SNDFILE *Datei, const SF_INFO &Info, int Zielrate) : FDatei(Datei) {
    if (!Datei || Info.channels <= 0 || Info.frames < 0 || Zielrate <= 0) return;
    Rate = Info.samplerate;
    if (Info.samplerate < KlangRateMin || Info.samplerate > KlangRateMax) {
      Fehler = TKlangFehler::Rate;
      return;
    }
    FMaxFrames = sf_count_t(Info.samplerate) * KlangSekundenMax;
    if (Info.frames > FMaxFrames) {
      Fehler = TKlangFehler::Laenge;
      return;
    }
    Fehler = TKlangFehler::Keiner;
    FKanaele = size_t(Info.channels);
    FSchritt = double(Info.samplerate) / Zielrate;
    FBlock.resize(size_t(BlockFrames) * FKanaele);
    FOffen = true;
  }
  // The header's length in output frames (as far as it is believed).
  size_t Geschaetzt(double Frames) const { return FOffen ? size_t(Frames / FSchritt) + 1 : 0; }
  // Up to Max output frames into Ziel (L R ...); 0 at the end of the file, and for good when the
  // file turned out longer than the bound (Fehler then Laenge).
  size_t Lesen(float *Ziel, size_t Max) {
    size_t n = 0;
    while (n < Max) {
      // The last frame made stays back until the file's end is known: the frames whose
      // neighbour lies past the end are fewer than the block loop may have made.
      const size_t bereit = (FVorrat.size() - FVorratPos) / 2;
      const size_t frei = FOffen ? (bereit > 0 ? bereit - 1 : 0) : bereit;
      if (frei == 0) {
        if (!FOffen) break; // at the end, everything given
        Nachladen();
        continue;
      }
      const size_t k = std::min(Max - n, frei);
      std::memcpy(Ziel + 2 * n, FVorrat.data() + FVorratPos, k * 2 * sizeof(float));
      FVorratPos += 2 * k;
      n += k;
    }
    return n;
  }
  TKlangFehler Fehler = TKlangFehler::Oeffnen;
  int Rate = 0;

private:
  float Links(sf_count_t g) const { return g < FGelesen ? FVorige[0] : FBlock[size_t(g - FGelesen) * FKanaele]; }
  float Rechts(sf_count_t g) const {
    return g < FGelesen ? FVorige[1] : FBlock[size_t(g - FGelesen) * FKanaele + (FKanaele > 1 ? 1 : 0)];
  }
  void Frame(float L, float R) {
    FVorrat.push_back(L);
    FVorrat.push_back(R);
    ++FGemacht;
  }
  // The next block's frames behind those not given yet; at the file's end the last ones, and the
  // reader closes (also when the file is longer than the bound).
  void Nachladen() {
    FVorrat.erase(FVorrat.begin(), FVorrat.begin() + qsizetype(FVorratPos));
    FVorratPos = 0;
    const sf_count_t n = sf_readf_float(FDatei, FBlock.data(), BlockFrames);
    if (n <= 0) {
      // The frames whose neighbour lies past the end take the last frame itself.
      const size_t gesamt = size_t(double(FGelesen) / FSchritt);
      for (; FGemacht < gesamt;) Frame(FVorige[0], FVorige[1]);
      while (FGemacht > gesamt && !FVorrat.empty()) {
        FVorrat.resize(FVorrat.size() - 2);
        --FGemacht;
      }
      FOffen = false;
      return;
    }
    if (FGelesen + n > FMaxFrames) {
      Fehler = TKlangFehler::Laenge;
      FVorrat.clear();
      FVorratPos = 0;
      FOffen = false;
      return;
    }
    const sf_count_t letzter = FGelesen + n - 1;
    for (;; ++FI) {
      const double x = double(FI) * FSchritt;
      const sf_count_t a = sf_count_t(x);
      if (a + 1 > letzter) break;
      if (FSchritt == 1.0) {
        Frame(Links(a), Rechts(a));
        continue;
      }
      const float t = float(x - double(a));
      Frame(Links(a) * (1 - t) + Links(a + 1) * t, Rechts(a) * (1 - t) + Rechts(a + 1) * t);
    }
    FVorige[0] = Links(letzter);
    FVorige[1] = Rechts(letzter);
    FGelesen += n;
  }

  SNDFILE *FDatei;
  bool FOffen = false;
  sf_count_t FMaxFrames = 0;
  size_t FKanaele = 0;
  double FSchritt = 1.0;
  std::vector<float> FBlock;     // the block read last
  sf_count_t FGelesen = 0;       // frames before that block
  size_t FI = 0;                 // the next output frame
  size_t FGemacht = 0;           // output frames made
  float FVorige[2] = {0, 0};     // the last frame of the block before
  std::vector<float> FVorrat;    // output frames made and not yet given, from FVorratPos
  size_t FVorratPos = 0;
};

// Decodes an open file whole (see KlangDekodieren).
TKlangDekodiert DekodierenAus(SNDFILE *Datei, const SF_INFO &Info, int Zielrate) {
  TKlangLeser leser(Datei, Info, Zielrate);
  TKlangDekodiert r;
  r.Rate = leser.Rate;
  if (leser.Fehler != TKlangFehler::Keiner) {
    r.Fehler = leser.Fehler;
    return r;
  }
  std::vector<float> &aus = r.Stereo;
  // The header's length, as far as it is believed before a frame is read (the vector grows on).
  aus.reserve(2 * std::min<size_t>(leser.Geschaetzt(double(Info.frames)), size_t(1) << 20));
  constexpr size_t Stueck = 8192;
  for (;;) {
    const size_t vorher = aus.size();
    aus.resize(vorher + 2 * Stueck);
    const size_t n = leser.Lesen(aus.data() + vorher, Stueck);
    aus.resize(vorher + 2 * n);
    if (n == 0) break;
  }
  r.Fehler = leser.Fehler;
  if (r.Fehler != TKlangFehler::Keiner) aus = std::vector<float>();
  return r;
}

// libsndfile on the descriptor of a file that DateiZumLesenOeffnen lets through (a regular file
// within the bound); the descriptor stays ours and is closed after sf_close.
struct TKlangDateiOffen {
  explicit TKlangDateiOffen(const QString &Aufgeloest) : Fd(DateiZumLesenOeffnen(Aufgeloest, &Grund)) {
    if (Fd < 0) return;
    // A file that says it holds nothing is no sound, and one that gives bytes all the same (the
    // files of /proc) is no file of sounds either.
    struct stat st {};
    if (::fstat(Fd, &st) == 0 && st.st_size == 0) {
      Grund = QStringLiteral("die Datei meldet 0 Bytes");
      return;
    }
    Datei = sf_open_fd(Fd, SFM_READ, &Info, SF_FALSE);
  }
  ~TKlangDateiOffen() {
    if (Datei) sf_close(Datei);
    if (Fd >= 0) ::close(Fd);
  }
  // Closes the file now; false when libsndfile reports a failed close.
  bool Schliessen() {
    const bool ok = !Datei || sf_close(Datei) == 0;
    Datei = nullptr;
    return ok;
  }
  TKlangDateiOffen(const TKlangDateiOffen &) = delete;
  TKlangDateiOffen &operator=(const TKlangDateiOffen &) = delete;
  QString Grund; // why the file was refused before libsndfile saw it
  int Fd;
  SF_INFO Info{};
  SNDFILE *Datei = nullptr;
};

TKlangDekodiert DateiDekodieren(const QString &Aufgeloest, int Zielrate) {
  TKlangDateiOffen f(Aufgeloest);
  if (!f.Datei) {
    TKlangDekodiert r;
    r.Grund = f.Grund;
    return r;
  }
  return DekodierenAus(f.Datei, f.Info, Zielrate);
}

// libsndfile's reads from a byte array.
struct TSpeicherDatei {
  const QByteArray *Bytes;
  sf_count_t Position = 0;
};
sf_count_t SpeicherLaenge(void *d) { return static_cast<TSpeicherDatei *>(d)->Bytes->size(); }
sf_count_t SpeicherSuchen(sf_count_t Versatz, int Woher, void *d) {
  auto *m = static_cast<TSpeicherDatei *>(d);
  const sf_count_t laenge = m->Bytes->size();
  sf_count_t p = Woher == SEEK_SET ? Versatz : Woher == SEEK_CUR ? m->Position + Versatz : laenge + Versatz;
  if (p < 0 || p > laenge) return -1;
  m->Position = p;
  return p;
}
sf_count_t SpeicherLesen(void *Ziel, sf_count_t Anzahl, void *d) {
  auto *m = static_cast<TSpeicherDatei *>(d);
  const sf_count_t n = std::clamp<sf_count_t>(m->Bytes->size() - m->Position, 0, std::max<sf_count_t>(Anzahl, 0));
  std::memcpy(Ziel, m->Bytes->constData() + m->Position, size_t(n));
  m->Position += n;
  return n;
}
sf_count_t SpeicherSchreiben(const void *, sf_count_t, void *) { return 0; }
sf_count_t SpeicherWo(void *d) { return static_cast<TSpeicherDatei *>(d)->Position; }

bool SlotGueltig(int Slot) { return Slot >= 1 && Slot <= AnzahlSlots; }

TDienstPlatz<TKlangDienst> &Platz() {
  static TDienstPlatz<TKlangDienst> p;
  return p;
}

// The playing of each slot's latest sound (main thread only): its number, so that a verdict of a
// sound that was replaced meanwhile is dropped when it arrives, whether the worker is still
// checking the file, and the stream the worker feeds.
struct TAuftrag {
  quint64 Nummer = 0;
  bool Laeuft = false;
  std::shared_ptr<TKlangStrom> Strom;
};
TAuftrag Auftraege[AnzahlSlots + 1];

void AuftragBeenden(int Slot) {
  TAuftrag &a = Auftraege[Slot];
  ++a.Nummer;
  a.Laeuft = false;
  if (a.Strom) a.Strom->Abbruch.store(true, std::memory_order_relaxed);
  a.Strom.reset();
}

// The workers that decode, one per playing slot (and those replaced, until they see it). Never
// destroyed: the end of the program does not wait for a sound to run out.
QThreadPool &Arbeiter() {
  static QThreadPool *p = [] {
    auto *q = new QThreadPool;
    q->setMaxThreadCount(2 * AnzahlSlots);
    return q;
  }();
  return *p;
}
QObject &Empfaenger() {
  static QObject *o = new QObject; // made in the main thread by the first Abspielen
  return *o;
}

// In the main thread: the worker's verdict on the slot's file (a header refused, or the file
// found longer than the bound while it played).
void Verdikt(int Slot, quint64 Nummer, const QString &Datei, TKlangFehler Fehler, int Rate, bool Geprueft,
             const QString &Grund) {
  TAuftrag &a = Auftraege[Slot];
  if (a.Nummer != Nummer) return; // replaced, or the device closed
  if (Geprueft) a.Laeuft = false;
  if (Fehler == TKlangFehler::Keiner) return;
  TKlangDekodiert r;
  r.Fehler = Fehler;
  r.Rate = Rate;
  r.Grund = Grund;
  MeldungDienst().LogBuchZeile(KlangFehlerText(Datei, r));
}

// The worker of one sound: checks the file's header and says so, then feeds the stream while the
// mixer takes from it (without a device it decodes through, so that the file's faults show).
void Fuettern(const std::shared_ptr<TKlangStrom> &Strom, const QString &Pfad, bool Spielen,
              const std::function<void(TKlangFehler, int, bool, const QString &)> &Melden) {
  // Only a regular file within the bound is opened; the holder closes it when the worker ends.
  TKlangDateiOffen f(Pfad);
  TKlangLeser leser(f.Datei, f.Info, GeraetRate);
  if (leser.Fehler != TKlangFehler::Keiner) {
    Strom->Ende.store(true, std::memory_order_release);
    Melden(leser.Fehler, leser.Rate, true, f.Grund);
    return;
  }
  Melden(TKlangFehler::Keiner, leser.Rate, true, QString());
  constexpr size_t Stueck = 4096;
  std::vector<float> puffer(2 * Stueck);
  while (!Strom->Abbruch.load(std::memory_order_relaxed)) {
    const size_t geschrieben = Strom->Geschrieben.load(std::memory_order_relaxed);
    const size_t frei = RingFrames - (geschrieben - Strom->Gelesen.load(std::memory_order_acquire));
    if (Spielen && frei < Stueck) {
      // The mixer takes 1024 frames every 23 ms; the ring holds more than half a second.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    const size_t n = leser.Lesen(puffer.data(), Stueck);
    if (n == 0) break;
    if (!Spielen) continue;
    for (size_t i = 0; i < n; ++i) {
      float *z = Strom->Ring.data() + 2 * ((geschrieben + i) % RingFrames);
      z[0] = puffer[2 * i];
      z[1] = puffer[2 * i + 1];
    }
    Strom->Geschrieben.store(geschrieben + n, std::memory_order_release);
  }
  f.Schliessen();
  Strom->Ende.store(true, std::memory_order_release);
  if (leser.Fehler != TKlangFehler::Keiner && !Strom->Abbruch.load(std::memory_order_relaxed))
    Melden(leser.Fehler, leser.Rate, false, QString());
}

} // namespace

TKlangDienst::~TKlangDienst() = default;

int TKlangDienst::GeraetOeffnen(int Kanaele) {
  if (Geraet.Id) return Geraet.Kanaele;
  // SDL would otherwise catch SIGINT and SIGTERM for an event loop this program does not run, and
  // neither Ctrl+C nor a desktop's logout or shutdown would end the program.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec wunsch{};
  SDL_AudioSpec erhalten{};
  wunsch.freq = GeraetRate;
  wunsch.format = AUDIO_F32SYS;
  wunsch.channels = Uint8(std::clamp(Kanaele, 1, 8));
  // The speakers of the default device where the driver tells them (a sound server would
  // otherwise take six channels on two speakers and mix them down).
  char *name = nullptr;
  SDL_AudioSpec standard{};
  if (SDL_GetDefaultAudioInfo(&name, &standard, 0) == 0 && standard.channels > 0)
    wunsch.channels = std::min(wunsch.channels, standard.channels);
  SDL_free(name);
  wunsch.samples = 1024;
  wunsch.callback = Mischen;
  // The channel count may be lowered to what the device has; rate and format SDL converts.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wunsch, &erhalten, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  Geraet.Id = id;
  Geraet.Kanaele = erhalten.channels;
  SDL_PauseAudioDevice(id, 0);
  return Geraet.Kanaele;
}

void TKlangDienst::GeraetSchliessen() {
  if (!Geraet.Id) return;
  SDL_CloseAudioDevice(Geraet.Id);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  Geraet.Id = 0;
  Geraet.Kanaele = 0;
  for (TSlot &s : Geraet.Slots) s = TSlot();
  for (int s = 1; s <= AnzahlSlots; ++s) AuftragBeenden(s);
}

bool TKlangDienst::Abspielen(int Slot, const QString &Datei, TLautsprecherPaar Paar, float Lautstaerke, float Pan) {
  HauptThreadPruefen();
  if (!SlotGueltig(Slot)) return false;
  AuftragBeenden(Slot);
  {
    // Silent at once; volume and pan changed while the sound is checked act on it.
    TSlotSperre sperre;
    TSlot &s = Geraet.Slots[Slot];
    s = TSlot();
    s.Kanaele = KanaeleDesPaars(Geraet.Kanaele, Paar);
    s.Lautstaerke = std::clamp(Lautstaerke, 0.0f, 1.0f);
    s.Pan = std::clamp(Pan, -1.0f, 1.0f);
  }
  // A regular file only: a pipe or a device would keep its worker waiting for ever.
  const QString pfad = PfadAufloesen(Datei);
  if (!QFileInfo(pfad).isFile()) return false;
  TAuftrag &a = Auftraege[Slot];
  a.Laeuft = true;
  a.Strom = std::make_shared<TKlangStrom>();
  if (Geraet.Id) {
    TSlotSperre sperre;
    Geraet.Slots[Slot].Strom = a.Strom;
  }
  const quint64 nummer = a.Nummer;
  QObject *empfaenger = &Empfaenger();
  const bool spielen = Geraet.Id != 0;
  Arbeiter().start([Slot, nummer, Datei, pfad, strom = a.Strom, spielen, empfaenger] {
    Fuettern(strom, pfad, spielen, [&](TKlangFehler Fehler, int Rate, bool Geprueft, const QString &Grund) {
      if (strom->Abbruch.load(std::memory_order_relaxed)) return;
      QMetaObject::invokeMethod(
          empfaenger,
          [Slot, nummer, Datei, Fehler, Rate, Geprueft, Grund] { Verdikt(Slot, nummer, Datei, Fehler, Rate, Geprueft, Grund); },
          Qt::QueuedConnection);
    });
  });
  return true;
}

void TKlangDienst::LautstaerkeSetzen(int Slot, float Lautstaerke) {
  if (!SlotGueltig(Slot)) return;
  TSlotSperre sperre;
  Geraet.Slots[Slot].Lautstaerke = std::clamp(Lautstaerke, 0.0f, 1.0f);
}

void TKlangDienst::PanSetzen(int Slot, float Pan) {
  if (!SlotGueltig(Slot)) return;
  TSlotSperre sperre;
  Geraet.Slots[Slot].Pan = std::clamp(Pan, -1.0f, 1.0f);
}

bool TKlangDienst::Spielt(int Slot) {
  if (!SlotGueltig(Slot) || !Geraet.Id) return false;
  TSlotSperre sperre;
  const TSlot &s = Geraet.Slots[Slot];
  return Auftraege[Slot].Laeuft || (s.Strom && !s.Strom->Fertig());
}

TKlangDekodiert KlangDekodieren(const QString &Datei, int Zielrate) {
  // The guarded open refuses what is no regular file, with the reason, before it opens it.
  return DateiDekodieren(PfadAufloesen(Datei), Zielrate);
}

TKlangDekodiert KlangDekodierenAusBytes(const QByteArray &Bytes, int Zielrate) {
  SF_VIRTUAL_IO io{SpeicherLaenge, SpeicherSuchen, SpeicherLesen, SpeicherSchreiben, SpeicherWo};
  TSpeicherDatei m{&Bytes};
  SF_INFO info{};
  SNDFILE *f = sf_open_virtual(&io, SFM_READ, &info, &m);
  if (!f) return TKlangDekodiert();
  TKlangDekodiert r = DekodierenAus(f, info, Zielrate);
  sf_close(f);
  return r;
}

QString KlangFehlerText(const QString &Datei, const TKlangDekodiert &Ergebnis) {
  switch (Ergebnis.Fehler) {
  case TKlangFehler::Keiner: return QString();
  case TKlangFehler::Oeffnen:
    return QStringLiteral("Sound ") + Datei + QString::fromUtf8(" wird nicht abgespielt: keine lesbare Sound-Datei") +
           (Ergebnis.Grund.isEmpty() ? QString() : QStringLiteral(" (") + Ergebnis.Grund + QLatin1Char(')'));
  case TKlangFehler::Rate:
    return QStringLiteral("Sound ") + Datei + QStringLiteral(" wird nicht abgespielt: die Abtastrate %1 Hz liegt nicht "
                                                           "zwischen %2 und %3 Hz")
                                                  .arg(Ergebnis.Rate)
                                                  .arg(KlangRateMin)
                                                  .arg(KlangRateMax);
  case TKlangFehler::Laenge:
    return QStringLiteral("Sound ") + Datei +
           QString::fromUtf8(" wird nicht abgespielt: länger als %1 Minuten").arg(KlangSekundenMax / 60);
  }
  return QString();
}

TKlangDienst &KlangDienst() { return Platz().Aktiv(); }
TKlangDienst *KlangDienstSetzen(TKlangDienst *Dienst) { return Platz().Setzen(Dienst); }

TWaveLaengeFehler WaveDateiLaenge(const QString &Datei, qint64 &Millisekunden) {
  Millisekunden = 0;
  TKlangDateiOffen offen(PfadAufloesen(Datei));
  if (!offen.Datei) return TWaveLaengeFehler::Oeffnen;
  const SF_INFO &info = offen.Info;
  const int art = info.format & SF_FORMAT_TYPEMASK;
  TWaveLaengeFehler fehler = TWaveLaengeFehler::Keiner;
  if (art != SF_FORMAT_WAV && art != SF_FORMAT_WAVEX) fehler = TWaveLaengeFehler::Oeffnen;
  else if (info.samplerate <= 0 || info.frames < 0) fehler = TWaveLaengeFehler::Status;
  else Millisekunden = qint64(info.frames) * 1000 / info.samplerate;
  if (!offen.Schliessen() && fehler == TWaveLaengeFehler::Keiner) fehler = TWaveLaengeFehler::Schliessen;
  if (fehler != TWaveLaengeFehler::Keiner) Millisekunden = 0;
  return fehler;
}
