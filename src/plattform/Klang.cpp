#include "plattform/Klang.h"

#include "plattform/DienstPlatz.h"
#include "plattform/Pfade.h"

#include <QFile>
#include <SDL.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <vector>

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

// A decoded sound as stereo frames at the device's rate.
struct TSlot {
  std::vector<float> Proben; // L R L R ...
  size_t Position = 0;       // in frames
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
    const size_t vorrat = slot.Proben.size() / 2;
    if (slot.Position >= vorrat) continue;
    float gl = 0, gr = 0;
    PanVerstaerkung(slot.Pan, gl, gr);
    gl *= slot.Lautstaerke;
    gr *= slot.Lautstaerke;
    const size_t n = std::min(frames, vorrat - slot.Position);
    const float *q = slot.Proben.data() + slot.Position * 2;
    for (size_t i = 0; i < n; ++i) {
      float *f = aus + i * size_t(kanaele);
      // One channel for both sides (a mono device): the mean of the two.
      if (slot.Kanaele.Links >= 0 && slot.Kanaele.Links == slot.Kanaele.Rechts)
        f[slot.Kanaele.Links] += 0.5f * (q[2 * i] * gl + q[2 * i + 1] * gr);
      else {
        if (slot.Kanaele.Links >= 0) f[slot.Kanaele.Links] += q[2 * i] * gl;
        if (slot.Kanaele.Rechts >= 0) f[slot.Kanaele.Rechts] += q[2 * i + 1] * gr;
      }
    }
    slot.Position += n;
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

struct TSndDatei {
  SNDFILE *Datei = nullptr;
  SF_INFO Info{};
  explicit TSndDatei(const QString &Pfad) {
    Datei = sf_open(QFile::encodeName(PfadAufloesen(Pfad)).constData(), SFM_READ, &Info);
  }
  ~TSndDatei() {
    if (Datei) sf_close(Datei);
  }
  TSndDatei(const TSndDatei &) = delete;
  TSndDatei &operator=(const TSndDatei &) = delete;
};

// The file as stereo frames at the device's rate; false when it does not decode.
bool Dekodieren(const QString &Pfad, std::vector<float> &Stereo) {
  TSndDatei d(Pfad);
  if (!d.Datei || d.Info.channels <= 0 || d.Info.samplerate <= 0 || d.Info.frames < 0) return false;
  const int kanaele = d.Info.channels;
  std::vector<float> roh;
  std::vector<float> block(4096 * size_t(kanaele));
  for (;;) {
    const sf_count_t n = sf_readf_float(d.Datei, block.data(), 4096);
    if (n <= 0) break;
    roh.insert(roh.end(), block.begin(), block.begin() + n * kanaele);
  }
  const size_t frames = roh.size() / size_t(kanaele);
  // Stereo: a mono file on both sides, of more channels the first two.
  std::vector<float> st(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    st[2 * i] = roh[i * size_t(kanaele)];
    st[2 * i + 1] = kanaele > 1 ? roh[i * size_t(kanaele) + 1] : st[2 * i];
  }
  if (d.Info.samplerate == GeraetRate || frames == 0) {
    Stereo = std::move(st);
    return true;
  }
  // Linear resampling to the device's rate.
  const double schritt = double(d.Info.samplerate) / GeraetRate;
  const size_t ausFrames = size_t(double(frames) / schritt);
  Stereo.assign(ausFrames * 2, 0.0f);
  for (size_t i = 0; i < ausFrames; ++i) {
    const double x = double(i) * schritt;
    const size_t a = std::min(size_t(x), frames - 1);
    const size_t b = std::min(a + 1, frames - 1);
    const float t = float(x - double(a));
    for (int c = 0; c < 2; ++c) Stereo[2 * i + c] = st[2 * a + c] * (1 - t) + st[2 * b + c] * t;
  }
  return true;
}

bool SlotGueltig(int Slot) { return Slot >= 1 && Slot <= AnzahlSlots; }

TDienstPlatz<TKlangDienst> &Platz() {
  static TDienstPlatz<TKlangDienst> p;
  return p;
}

} // namespace

TKlangDienst::~TKlangDienst() = default;

int TKlangDienst::GeraetOeffnen(int Kanaele) {
  if (Geraet.Id) return Geraet.Kanaele;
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
}

bool TKlangDienst::Abspielen(int Slot, const QString &Datei, TLautsprecherPaar Paar, float Lautstaerke, float Pan) {
  if (!SlotGueltig(Slot)) return false;
  std::vector<float> proben;
  const bool ok = Dekodieren(Datei, proben);
  TSlotSperre sperre;
  TSlot &s = Geraet.Slots[Slot];
  s = TSlot();
  if (!ok || !Geraet.Id) return ok;
  s.Proben = std::move(proben);
  s.Kanaele = KanaeleDesPaars(Geraet.Kanaele, Paar);
  s.Lautstaerke = std::clamp(Lautstaerke, 0.0f, 1.0f);
  s.Pan = std::clamp(Pan, -1.0f, 1.0f);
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
  return s.Position < s.Proben.size() / 2;
}

TKlangDienst &KlangDienst() { return Platz().Aktiv(); }
TKlangDienst *KlangDienstSetzen(TKlangDienst *Dienst) { return Platz().Setzen(Dienst); }

TWaveLaengeFehler WaveDateiLaenge(const QString &Datei, qint64 &Millisekunden) {
  Millisekunden = 0;
  SF_INFO info{};
  SNDFILE *f = sf_open(QFile::encodeName(PfadAufloesen(Datei)).constData(), SFM_READ, &info);
  if (!f) return TWaveLaengeFehler::Oeffnen;
  const int art = info.format & SF_FORMAT_TYPEMASK;
  TWaveLaengeFehler fehler = TWaveLaengeFehler::Keiner;
  if (art != SF_FORMAT_WAV && art != SF_FORMAT_WAVEX) fehler = TWaveLaengeFehler::Oeffnen;
  else if (info.samplerate <= 0 || info.frames < 0) fehler = TWaveLaengeFehler::Status;
  else Millisekunden = qint64(info.frames) * 1000 / info.samplerate;
  if (sf_close(f) != 0 && fehler == TWaveLaengeFehler::Keiner) fehler = TWaveLaengeFehler::Schliessen;
  if (fehler != TWaveLaengeFehler::Keiner) Millisekunden = 0;
  return fehler;
}
