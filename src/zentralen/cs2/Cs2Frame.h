#pragma once
// The frames of the Central Station 2 link: the station's CAN messages carried over TCP in fixed
// frames of 13 bytes, [priority][command * 2 + response bit][hash high][hash low][DLC][D0..D7].
// The program's frames carry the hash 0x0300 and the response bit 0; bytes beyond the DLC are 0.
//
// Locomotive identities (D0..D3, high byte first): for addresses 1..255 the protocol byte (DCC
// 0xC0, Motorola 0x00, mfx 0x40, SX1 0x08) and the address; above 255 the DCC identity
// 0xC000 + address. Accessories use the DCC range 0x3800 + number - 1 or, for a Motorola
// decoder, 0x3000 + number - 1; current 1 (on).
//
// A frame as it can come from the bus: the top three bits of byte 0 are 0 (a 29-bit identifier),
// the command is one the protocol has, the hash has its fixed bits 7..9 = 0b110 and the DLC is at
// most 8. Bytes past the DLC are not looked at: a real station leaves stale bytes there.
//
// Pure functions and a stream assembler; QtCore only. Threading: any (no shared state).

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

constexpr int CS2StandardPort = 15731;
constexpr int CS2FrameLaenge = 13;
constexpr int CS2MaxSpeed = 1000; // station speed units

using CS2Frame = std::array<quint8, CS2FrameLaenge>;

// CAN commands (without the response bit).
namespace Cs2Befehl {
constexpr quint8 System = 0x00;
constexpr quint8 Speed = 0x04;
constexpr quint8 Richtung = 0x05;
constexpr quint8 Funktion = 0x06;
constexpr quint8 Zubehoer = 0x0B;
constexpr quint8 Rueckmeldung = 0x11;
constexpr quint8 Ping = 0x18;
} // namespace Cs2Befehl

// The 5 header bytes: 0x00, command * 2 (low 8 bits), 0x03, 0x00, DLC.
std::array<quint8, 5> ErstelleStartString(int Befehl, int DLC);
// The 8 data bytes, all 0 except D4 = Wert.
std::array<quint8, 8> ErstelleStartDataBytes(int Wert);
CS2Frame Cs2FrameAus(const std::array<quint8, 5> &Kopf, const std::array<quint8, 8> &Daten);
QByteArray Cs2Bytes(const CS2Frame &F);
// "00 08 03 ..." (upper case, one blank between bytes).
QString Cs2Hex(const CS2Frame &F);

// The protocol byte of a locomotive protocol (0 DCC, 1 Motorola, 2 mfx, 3 SX1; others DCC).
quint8 Cs2ProtokollByte(int Protokoll);

// ---- the program's requests (nullopt: nothing is sent, Fehler says why)
CS2Frame Cs2PowerFrame(bool An);
// Speed in the program's steps; sent as Speed * 9 station units, at most CS2MaxSpeed.
std::optional<CS2Frame> Cs2SpeedFrame(int Adresse, int Protokoll, int Speed, QString *Fehler = nullptr);
// Richtung 1 forward (sent as 1), 0 backward (sent as 2).
std::optional<CS2Frame> Cs2RichtungFrame(int Adresse, int Protokoll, int Richtung, QString *Fehler = nullptr);
// LParam: function number * 65536 + value (the low byte).
std::optional<CS2Frame> Cs2FunktionFrame(int Adresse, int Protokoll, qint32 LParam, QString *Fehler = nullptr);
// Accessory 1..256, position 0 or 1, current on; Motorola the 0x30xx range, else DCC (0x38xx).
std::optional<CS2Frame> Cs2ZubehoerFrame(int Nummer, int Stellung, QString *Fehler = nullptr, bool Motorola = false);
CS2Frame Cs2RueckmeldungAbfrage(int Kontakt);
CS2Frame Cs2PingFrame();

// ---- decoding a received frame
struct TCs2Meldung {
  enum TArt {
    Nichts,
    PowerAn,
    PowerAus,
    SpeedAntwort,    // Adresse, Wert = speed in the program's steps
    Richtung,        // Adresse, Wert = 1 forward, 0 backward
    FunktionAntwort, // Adresse, Wert = function * 65536 + value
    Zubehoer,        // Adresse = accessory number, Wert = position 0/1
    Rueckmeldung,    // Adresse = contact number, Wert = new state (1 any value but 0), Geraet = device
    PingAntwort,     // Id, Version, GeraetText
  };
  TArt Art = Nichts;
  int Adresse = 0;
  qint32 Wert = 0;
  int Geraet = 0;
  QString Id;
  int Version = 0;
  QString GeraetText;
};
TCs2Meldung Cs2Dekodieren(const CS2Frame &F);
// The device text of a ping answer's D6 D7 (empty for unknown devices).
QString Cs2GeraetText(quint8 D6, quint8 D7);
// The address a locomotive identity stands for, 0 for an identity that is no locomotive's.
int Cs2LokAdresse(quint32 Kennung);

// Whether 13 bytes can be a frame of the bus (see above).
bool Cs2FrameMoeglich(const quint8 *B);

// Bytes of the TCP stream become whole frames; an incomplete frame waits for the next bytes.
// Framing out of step (a frame that cannot be one): bytes are dropped one by one until a possible
// frame is followed by another possible one, or until the stream has gone quiet (Luecke) with a
// possible frame ending exactly where the bytes received end (a station writes whole frames, so
// the end of its write is a frame boundary); only then is the stream taken as in step again. The
// frames given and the episodes counted do not depend on how the reads cut the stream.
class TCs2Sammler {
public:
  std::vector<CS2Frame> Anhaengen(const QByteArray &Bytes);
  // The stream has been quiet: out of step, a possible frame that ends with the bytes received
  // is taken (the bytes before it are dropped). Nothing otherwise.
  std::vector<CS2Frame> Luecke();
  // Whether Luecke would take a frame now.
  bool LueckeMoeglich() const;
  void Leeren();
  int Rest() const { return int(FRest.size()); }
  // Bytes dropped to find the frame boundary again, since the last Leeren.
  qint64 Verworfen() const { return FVerworfen; }
  // How often the framing was found out of step, since the last Leeren.
  int Ausser() const { return FAusser; }
  bool ImTakt() const { return FImTakt; }
  // The episodes out of step that have ended (the stream in step again) since the last call,
  // in order: the bytes each of them dropped.
  std::vector<qint64> EpisodenNehmen();

private:
  void Verwerfen(qsizetype Anzahl);
  void WiederImTakt();

  QByteArray FRest;
  qint64 FVerworfen = 0;
  qint64 FEpisodeVerworfen = 0;
  std::vector<qint64> FEpisoden;
  int FAusser = 0;
  bool FImTakt = true;
};
