#pragma once
// The sound device: one output device opened once with up to six channels in SDL's order
// (FL FR FC LFE BL BR; with eight: ... SL SR), and four slots, each playing one decoded file into
// one speaker pair with its volume and pan. A new file in a slot replaces what the slot played.
// Files are decoded by libsndfile (WAV, MP3 and what else the library reads) and resampled to the
// device's rate when they are started.
//
// The default service is the real device (SDL2 audio); tests install a recording version. Without
// an open device every call does nothing (a file is still decoded, so its errors show).
//
// Threading: the calls come from the main thread only. The mixer runs in SDL's audio thread; the
// slots are locked against it while a call changes them.

#include <QString>
#include <QtGlobal>

// The speaker pairs a slot can play on.
enum class TLautsprecherPaar { Vorne = 0, Hinten = 1, MitteLfe = 2, HintenMitte = 3 };

// The two device channels a pair uses on a device with Kanaele channels in SDL's order; -1 for a
// channel the device does not have (a pair with neither is not mixed).
struct TKanalPaar {
  int Links = -1;
  int Rechts = -1;
};
TKanalPaar KanaeleDesPaars(int Kanaele, TLautsprecherPaar Paar);

// Gains of the left and right source channel for a pan of -1 (left only) .. +1 (right only).
void PanVerstaerkung(float Pan, float &Links, float &Rechts);

class TKlangDienst {
public:
  virtual ~TKlangDienst();

  // Opens the default output device with up to Kanaele channels (44100 Hz), no more than the
  // device's speakers where the driver tells them; gives the channels granted, 0 when no device
  // opened. A second call gives the count of the open device.
  virtual int GeraetOeffnen(int Kanaele);
  // Stops every slot and closes the device.
  virtual void GeraetSchliessen();
  // Slot 1..4 plays Datei from its start on Paar with Lautstaerke 0..1 and Pan -1..1, replacing
  // its previous sound. False (nothing plays, the slot is silent) when the file cannot be decoded.
  virtual bool Abspielen(int Slot, const QString &Datei, TLautsprecherPaar Paar, float Lautstaerke, float Pan);
  // Volume and pan of what the slot plays now (and of nothing when it plays nothing).
  virtual void LautstaerkeSetzen(int Slot, float Lautstaerke);
  virtual void PanSetzen(int Slot, float Pan);
  // The slot still has samples to play.
  virtual bool Spielt(int Slot);
};

// The installed service, or the real device.
TKlangDienst &KlangDienst();
// Installs a service; nullptr goes back to the real device. Returns the one installed before.
TKlangDienst *KlangDienstSetzen(TKlangDienst *Dienst);

// Length of a WAV file by its frames and rate (libsndfile). A file that does not open as a WAV
// file gives Oeffnen; one whose rate is not positive gives Status; a failed close gives Schliessen.
enum class TWaveLaengeFehler { Keiner, Oeffnen, Status, Schliessen };
TWaveLaengeFehler WaveDateiLaenge(const QString &Datei, qint64 &Millisekunden);
