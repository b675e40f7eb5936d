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
#include <cstring>
#include <memory>
#include <vector>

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

// Frames read at a time.
constexpr sf_count_t BlockFrames = 4096;

// Decodes an open file (see KlangDekodieren); Abbruch, when given, stops it early.
TKlangDekodiert DekodierenAus(SNDFILE *Datei, const SF_INFO &Info, int Zielrate,
                              const std::atomic<bool> *Abbruch = nullptr) {
  TKlangDekodiert r;
  if (!Datei || Info.channels <= 0 || Info.frames < 0 || Zielrate <= 0) return r;
  r.Rate = Info.samplerate;
  if (Info.samplerate < KlangRateMin || Info.samplerate > KlangRateMax) {
    r.Fehler = TKlangFehler::Rate;
    return r;
  }
  const sf_count_t maxFrames = sf_count_t(Info.samplerate) * KlangSekundenMax;
  if (Info.frames > maxFrames) {
    r.Fehler = TKlangFehler::Laenge;
    return r;
  }
  const size_t kanaele = size_t(Info.channels);
  const double schritt = double(Info.samplerate) / Zielrate;
  std::vector<float> &aus = r.Stereo;
  // The header's length, as far as it is believed before a frame is read (the vector grows on).
  aus.reserve(2 * std::min<size_t>(size_t(double(Info.frames) / schritt) + 1, size_t(1) << 20));
  std::vector<float> block(size_t(BlockFrames) * kanaele);
  // Resampled while reading: output frame i lies at x = i * schritt in the file's frames and is
  // mixed from the frames a = floor(x) and a + 1. The last frame of the block before stays at hand.
  sf_count_t gelesen = 0; // frames before this block
  size_t i = 0;
  float vorige[2] = {0, 0};
  const auto links = [&](sf_count_t g) { return g < gelesen ? vorige[0] : block[size_t(g - gelesen) * kanaele]; };
  const auto rechts = [&](sf_count_t g) {
    if (g < gelesen) return vorige[1];
    return block[size_t(g - gelesen) * kanaele + (kanaele > 1 ? 1 : 0)];
  };
  for (;;) {
    if (Abbruch && Abbruch->load(std::memory_order_relaxed)) {
      aus.clear();
      return r;
    }
    const sf_count_t n = sf_readf_float(Datei, block.data(), BlockFrames);
    if (n <= 0) break;
    if (gelesen + n > maxFrames) {
      r.Fehler = TKlangFehler::Laenge;
      aus = std::vector<float>();
      return r;
    }
    const sf_count_t letzter = gelesen + n - 1;
    for (;; ++i) {
      const double x = double(i) * schritt;
      const sf_count_t a = sf_count_t(x);
      if (a + 1 > letzter) break;
      if (schritt == 1.0) {
        aus.push_back(links(a));
        aus.push_back(rechts(a));
        continue;
      }
      const float t = float(x - double(a));
      aus.push_back(links(a) * (1 - t) + links(a + 1) * t);
      aus.push_back(rechts(a) * (1 - t) + rechts(a + 1) * t);
    }
    vorige[0] = links(letzter);
    vorige[1] = rechts(letzter);
    gelesen += n;
  }
  // The frames whose neighbour lies past the end take the last frame itself.
  const size_t gesamt = size_t(double(gelesen) / schritt);
  for (; i < gesamt; ++i) {
    aus.push_back(vorige[0]);
    aus.push_back(vorige[1]);
  }
  aus.resize(2 * gesamt);
  r.Fehler = TKlangFehler::Keiner;
  return r;
}

// libsndfile on the descriptor of a file that DateiZumLesenOeffnen lets through (a regular file
// within the bound); the descriptor stays ours and is closed after sf_close.
struct TKlangDateiOffen {
  explicit TKlangDateiOffen(const QString &Aufgeloest) : Fd(DateiZumLesenOeffnen(Aufgeloest)) {
    if (Fd >= 0) Datei = sf_open_fd(Fd, SFM_READ, &Info, SF_FALSE);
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
  int Fd;
  SF_INFO Info{};
  SNDFILE *Datei = nullptr;
};

TKlangDekodiert DateiDekodieren(const QString &Aufgeloest, int Zielrate, const std::atomic<bool> *Abbruch) {
  TKlangDateiOffen f(Aufgeloest);
  if (!f.Datei) return TKlangDekodiert();
  return DekodierenAus(f.Datei, f.Info, Zielrate, Abbruch);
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

// The decoding of each slot's latest sound (main thread only): its number, so that a sound that
// was replaced meanwhile is dropped when it arrives, and its flag that stops the worker early.
struct TAuftrag {
  quint64 Nummer = 0;
  bool Laeuft = false;
  std::shared_ptr<std::atomic<bool>> Abbruch;
};
TAuftrag Auftraege[AnzahlSlots + 1];

void AuftragBeenden(int Slot) {
  TAuftrag &a = Auftraege[Slot];
  ++a.Nummer;
  a.Laeuft = false;
  if (a.Abbruch) a.Abbruch->store(true, std::memory_order_relaxed);
  a.Abbruch.reset();
}

// The workers that decode; the results come back by the main thread's event loop.
QThreadPool &Arbeiter() {
  static QThreadPool p;
  return p;
}
QObject &Empfaenger() {
  static QObject *o = new QObject; // made in the main thread by the first Abspielen
  return *o;
}

// In the main thread: the decoded sound of a slot's decoding job.
void Dekodiert(int Slot, quint64 Nummer, const QString &Datei, const std::shared_ptr<TKlangDekodiert> &R) {
  TAuftrag &a = Auftraege[Slot];
  if (a.Nummer != Nummer) return; // replaced, or the device closed
  a.Laeuft = false;
  a.Abbruch.reset();
  if (R->Fehler != TKlangFehler::Keiner) {
    MeldungDienst().LogBuchZeile(KlangFehlerText(Datei, *R));
    return;
  }
  if (!Geraet.Id) return;
  TSlotSperre sperre;
  TSlot &s = Geraet.Slots[Slot];
  s.Proben = std::move(R->Stereo);
  s.Position = 0;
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
    // Silent at once; volume and pan changed while the sound is decoded act on it.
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
  a.Abbruch = std::make_shared<std::atomic<bool>>(false);
  const quint64 nummer = a.Nummer;
  QObject *empfaenger = &Empfaenger();
  Arbeiter().start([Slot, nummer, Datei, pfad, abbruch = a.Abbruch, empfaenger] {
    auto r = std::make_shared<TKlangDekodiert>(DateiDekodieren(pfad, GeraetRate, abbruch.get()));
    if (abbruch->load(std::memory_order_relaxed)) return;
    QMetaObject::invokeMethod(empfaenger, [Slot, nummer, Datei, r] { Dekodiert(Slot, nummer, Datei, r); },
                              Qt::QueuedConnection);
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
  return Auftraege[Slot].Laeuft || s.Position < s.Proben.size() / 2;
}

TKlangDekodiert KlangDekodieren(const QString &Datei, int Zielrate) {
  const QString pfad = PfadAufloesen(Datei);
  if (!QFileInfo(pfad).isFile()) return TKlangDekodiert();
  return DateiDekodieren(pfad, Zielrate, nullptr);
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
    return QStringLiteral("Sound ") + Datei + QString::fromUtf8(" wird nicht abgespielt: keine lesbare Sound-Datei");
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
