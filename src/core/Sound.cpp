#include "core/Sound.h"

#include "core/LogBuch.h"
#include "plattform/HauptThread.h"
#include "plattform/Klang.h"
#include "plattform/Pfade.h"

#include <QFileInfo>

bool SoundAktiv = false;
qint32 AnzahlLautsprecher = 0;
bool SoundStereo = false;
bool SoundKanalVorhanden[AnzahlSoundAusgaben + 1] = {};

namespace {

struct TAusgabe {
  int Slot;
  TLautsprecherPaar Paar;
  float Pan;
};

bool AusgabeNachNr(qint32 Ausgabe, TAusgabe &A) {
  switch (Ausgabe) {
  case 1: A = {1, TLautsprecherPaar::Vorne, 0.0f}; return true;
  case 2: A = {2, TLautsprecherPaar::Hinten, 0.0f}; return true;
  case 3: A = {3, TLautsprecherPaar::MitteLfe, 0.0f}; return true;
  case 4: A = {4, TLautsprecherPaar::HintenMitte, 0.0f}; return true;
  case 5: A = {1, TLautsprecherPaar::Vorne, -1.0f}; return true;
  case 6: A = {1, TLautsprecherPaar::Vorne, 1.0f}; return true;
  default: return false;
  }
}

float Lautstaerke(qint32 Ausgabe) { return float(qBound(0, SpeakersVolume[Ausgabe], 100)) / 100.0f; }

} // namespace

bool SoundInitialisieren() {
  AnzahlLautsprecher = KlangDienst().GeraetOeffnen(SoundGeraetKanaele);
  SoundAktiv = AnzahlLautsprecher > 0;
  SoundAusgabenFestlegen();
  return SoundAktiv;
}

void SoundAusgabenFestlegen() {
  for (bool &v : SoundKanalVorhanden) v = false;
  SoundStereo = false;
  if (!SoundAktiv) return;
  for (int k = 1; k <= 4; ++k) SoundKanalVorhanden[k] = true;
  if (AnzahlLautsprecher == 2) {
    // The left and right box; the rear, centre and rear-centre outputs cannot sound.
    SoundStereo = true;
    SoundKanalVorhanden[5] = SoundKanalVorhanden[6] = true;
    SoundKanalVorhanden[2] = SoundKanalVorhanden[3] = SoundKanalVorhanden[4] = false;
    return;
  }
  if (AnzahlLautsprecher < 8) SoundKanalVorhanden[4] = false;
  if (AnzahlLautsprecher < 6) SoundKanalVorhanden[3] = false;
}

void SoundBeenden() {
  KlangDienst().GeraetSchliessen();
  SoundAktiv = false;
}

QString TestsoundDatei() { return ProgrammPfad() + QStringLiteral("Data/Testsound.mp3"); }

void SoundAbspielen(const QString &Datei, qint32 Ausgabe, bool Test) {
  HauptThreadPruefen();
  if (Ausgabe == 999) return;
  const QString datei = Test ? TestsoundDatei() : Datei;
  if (!QFileInfo(PfadAufloesen(datei)).isFile()) {
    LogBuchEintrag(datei + QStringLiteral(" Datei existiert nicht!"), 1);
    return;
  }
  TAusgabe a{};
  if (!AusgabeNachNr(Ausgabe, a)) return;
  KlangDienst().Abspielen(a.Slot, datei, a.Paar, Lautstaerke(Ausgabe), a.Pan);
}

void SoundLautstaerkeAnwenden(qint32 Ausgabe) {
  HauptThreadPruefen();
  TAusgabe a{};
  if (!AusgabeNachNr(Ausgabe, a)) return;
  KlangDienst().LautstaerkeSetzen(a.Slot, Lautstaerke(Ausgabe));
  if (Ausgabe == 5 || Ausgabe == 6) KlangDienst().PanSetzen(a.Slot, a.Pan);
}

bool WaveDauer(const QString &Datei, qint32 &Millisekunden, QString &Fehler) {
  qint64 ms = 0;
  Fehler.clear();
  switch (WaveDateiLaenge(Datei, ms)) {
  case TWaveLaengeFehler::Keiner:
    Millisekunden = qint32(qMin<qint64>(ms, 0x7fffffff));
    return true;
  case TWaveLaengeFehler::Oeffnen: Fehler = QStringLiteral("Open Failed"); break;
  case TWaveLaengeFehler::Status: Fehler = QStringLiteral("Status Failed"); break;
  case TWaveLaengeFehler::Schliessen: Fehler = QStringLiteral("Close Failed"); break;
  }
  return false;
}
