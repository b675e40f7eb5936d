#include "zentralen/cs2/Cs2Frame.h"

#include <QStringList>
#include <algorithm>

namespace {
constexpr int D0 = 5; // offset of data byte 0

CS2Frame Frame(quint8 Befehl, int DLC, int D4 = 0) {
  return Cs2FrameAus(ErstelleStartString(Befehl, DLC), ErstelleStartDataBytes(D4));
}

// D0..D3 of a locomotive frame; false for an address that has no identity.
bool LokKennung(CS2Frame &F, int Adresse, int Protokoll, QString *Fehler) {
  if (Adresse >= 1 && Adresse <= 255) {
    F[D0 + 2] = Cs2ProtokollByte(Protokoll);
    F[D0 + 3] = quint8(Adresse);
    return true;
  }
  if (Adresse > 255 && Adresse <= 0x3FFF) {
    const int Kennung = 0xC000 + Adresse;
    F[D0 + 2] = quint8(Kennung >> 8);
    F[D0 + 3] = quint8(Kennung);
    return true;
  }
  if (Fehler) *Fehler = QStringLiteral("Lokadresse %1 kann nicht gesendet werden").arg(Adresse);
  return false;
}

quint32 Kennung(const CS2Frame &F) {
  return (quint32(F[D0]) << 24) | (quint32(F[D0 + 1]) << 16) | (quint32(F[D0 + 2]) << 8) | F[D0 + 3];
}
} // namespace

std::array<quint8, 5> ErstelleStartString(int Befehl, int DLC) {
  return {0x00, quint8(Befehl * 2), 0x03, 0x00, quint8(DLC)};
}

std::array<quint8, 8> ErstelleStartDataBytes(int Wert) {
  std::array<quint8, 8> D{};
  D[4] = quint8(Wert);
  return D;
}

CS2Frame Cs2FrameAus(const std::array<quint8, 5> &Kopf, const std::array<quint8, 8> &Daten) {
  CS2Frame F{};
  std::copy(Kopf.begin(), Kopf.end(), F.begin());
  std::copy(Daten.begin(), Daten.end(), F.begin() + 5);
  return F;
}

QByteArray Cs2Bytes(const CS2Frame &F) {
  return QByteArray(reinterpret_cast<const char *>(F.data()), CS2FrameLaenge);
}

QString Cs2Hex(const CS2Frame &F) {
  QStringList L;
  for (quint8 B : F) L << QStringLiteral("%1").arg(B, 2, 16, QLatin1Char('0')).toUpper();
  return L.join(QLatin1Char(' '));
}

quint8 Cs2ProtokollByte(int Protokoll) {
  switch (Protokoll) {
  case 1: return 0x00;
  case 2: return 0x40;
  case 3: return 0x08;
  default: return 0xC0;
  }
}

CS2Frame Cs2PowerFrame(bool An) { return Frame(Cs2Befehl::System, 5, An ? 1 : 0); }

std::optional<CS2Frame> Cs2SpeedFrame(int Adresse, int Protokoll, int Speed, QString *Fehler) {
  CS2Frame F = Frame(Cs2Befehl::Speed, 6);
  if (!LokKennung(F, Adresse, Protokoll, Fehler)) return std::nullopt;
  const int Wert = std::clamp(Speed * 9, 0, CS2MaxSpeed);
  F[D0 + 4] = quint8(Wert >> 8);
  F[D0 + 5] = quint8(Wert);
  return F;
}

std::optional<CS2Frame> Cs2RichtungFrame(int Adresse, int Protokoll, int Richtung, QString *Fehler) {
  if (Richtung != 0 && Richtung != 1) {
    if (Fehler) *Fehler = QStringLiteral("Fahrtrichtung %1 gibt es nicht").arg(Richtung);
    return std::nullopt;
  }
  CS2Frame F = Frame(Cs2Befehl::Richtung, 5, Richtung == 1 ? 1 : 2);
  if (!LokKennung(F, Adresse, Protokoll, Fehler)) return std::nullopt;
  return F;
}

std::optional<CS2Frame> Cs2FunktionFrame(int Adresse, int Protokoll, qint32 LParam, QString *Fehler) {
  CS2Frame F = Frame(Cs2Befehl::Funktion, 6, (LParam >> 16) & 0xFF);
  if (!LokKennung(F, Adresse, Protokoll, Fehler)) return std::nullopt;
  F[D0 + 5] = quint8(LParam & 0xFF);
  return F;
}

std::optional<CS2Frame> Cs2ZubehoerFrame(int Nummer, int Stellung, QString *Fehler, bool Motorola) {
  if (Nummer < 1 || Nummer > 256) {
    if (Fehler) *Fehler = QStringLiteral("Magnetartikel %1 kann nicht gesendet werden (1 bis 256)").arg(Nummer);
    return std::nullopt;
  }
  CS2Frame F = Frame(Cs2Befehl::Zubehoer, 6, Stellung);
  F[D0 + 2] = Motorola ? 0x30 : 0x38;
  F[D0 + 3] = quint8(Nummer - 1);
  F[D0 + 5] = 1; // current on
  return F;
}

CS2Frame Cs2RueckmeldungAbfrage(int Kontakt) {
  CS2Frame F = Frame(Cs2Befehl::Rueckmeldung, 4);
  F[D0 + 2] = quint8(Kontakt >> 8);
  F[D0 + 3] = quint8(Kontakt);
  return F;
}

CS2Frame Cs2PingFrame() { return Frame(Cs2Befehl::Ping, 0); }

int Cs2LokAdresse(quint32 K) {
  if (K >= 0x0001 && K <= 0x03FF) return int(K);          // Motorola
  if (K >= 0x0800 && K <= 0x0BFF) return int(K - 0x0800); // SX1
  if (K >= 0x4000 && K <= 0x7FFF) return int(K - 0x4000); // mfx
  if (K >= 0xC000 && K <= 0xFFFF) return int(K - 0xC000); // DCC
  return 0;
}

QString Cs2GeraetText(quint8 D6, quint8 D7) {
  const int Typ = D6 * 256 + D7;
  switch (Typ) {
  case 0x0000: return QStringLiteral("Gleis Format Prozessor 60213,60214 / Booster 60173, 60174");
  case 0x0010: return QStringLiteral("Gleisbox 60112 und 60113");
  case 0x0020: return QStringLiteral("Connect 6021 Art-Nr.60128");
  case 0x0030: return QStringLiteral("MS 2 60653, Txxxxx");
  case 0xFFE0: return QStringLiteral("Wireless Devices");
  case 0xFFFF: return QStringLiteral("CS2-GUI (Master)");
  default: return QString();
  }
}

TCs2Meldung Cs2Dekodieren(const CS2Frame &F) {
  TCs2Meldung M;
  const quint8 *D = F.data() + D0;
  switch (F[1]) {
  case 0x01: // answer to a system command
    if (D[4] == 0) M.Art = TCs2Meldung::PowerAus;
    else if (D[4] == 1) M.Art = TCs2Meldung::PowerAn;
    break;
  case 0x09: // answer to a speed command
    M.Adresse = Cs2LokAdresse(Kennung(F));
    if (M.Adresse) {
      M.Art = TCs2Meldung::SpeedAntwort;
      M.Wert = (D[4] * 256 + D[5]) / 9;
    }
    break;
  case 0x0A: // direction command on the station's bus: 1 forward, 2 backward; 0 keep, 3 toggle
    M.Adresse = Cs2LokAdresse(Kennung(F));
    if (M.Adresse && (D[4] == 1 || D[4] == 2)) {
      M.Art = TCs2Meldung::Richtung;
      M.Wert = D[4] == 1 ? 1 : 0;
    }
    break;
  case 0x0D: // answer to a function command
    M.Adresse = Cs2LokAdresse(Kennung(F));
    if (M.Adresse) {
      M.Art = TCs2Meldung::FunktionAntwort;
      M.Wert = D[4] * 65536 + D[5];
    }
    break;
  case 0x16: { // accessory command on the station's bus
    const quint32 K = Kennung(F);
    int Basis = 0;
    if (K >= 0x3800 && K <= 0x3FFF) Basis = 0x3800;      // DCC
    else if (K >= 0x3000 && K <= 0x33FF) Basis = 0x3000; // Motorola
    if (Basis && D[4] <= 1) {
      M.Art = TCs2Meldung::Zubehoer;
      M.Adresse = int(K) - Basis + 1;
      M.Wert = D[4];
    }
    break;
  }
  case 0x23: // feedback event (unasked or the answer to a query)
    M.Art = TCs2Meldung::Rueckmeldung;
    M.Geraet = D[0] * 256 + D[1];
    M.Adresse = D[2] * 256 + D[3];
    M.Wert = D[5] != 0 ? 1 : 0; // devices report occupied as 1 or 0xFF

    break;
  case 0x31: // ping answer
    M.Art = TCs2Meldung::PingAntwort;
    M.Id = QStringLiteral("%1").arg(F[2] * 256 + F[3], 4, 16, QLatin1Char('0')).toUpper();
    M.Version = D[4] * 256 + D[5];
    M.GeraetText = Cs2GeraetText(D[6], D[7]);
    break;
  default: break;
  }
  if (M.Art == TCs2Meldung::Nichts) M.Adresse = 0;
  return M;
}

bool Cs2FrameMoeglich(const quint8 *B) {
  if (B[0] & 0xE0) return false; // beyond the 29 bits of the identifier
  if (B[4] > 8) return false;
  if (((B[2] << 8 | B[3]) & 0x0380) != 0x0300) return false;
  // The command ranges of the protocol: system, management, accessories, feedback, software
  // update and configuration, configuration data streams.
  const int Befehl = (B[0] & 0x01) << 7 | B[1] >> 1;
  return Befehl <= 0x0D || (Befehl >= 0x10 && Befehl <= 0x12) || (Befehl >= 0x18 && Befehl <= 0x1D) ||
         (Befehl >= 0x20 && Befehl <= 0x22);
}

void TCs2Sammler::Leeren() {
  FRest.clear();
  FVerworfen = 0;
  FEpisodeVerworfen = 0;
  FEpisoden.clear();
  FAusser = 0;
  FImTakt = true;
}

void TCs2Sammler::Verwerfen(qsizetype Anzahl) {
  FVerworfen += Anzahl;
  FEpisodeVerworfen += Anzahl;
}

void TCs2Sammler::WiederImTakt() {
  FImTakt = true;
  FEpisoden.push_back(FEpisodeVerworfen);
  FEpisodeVerworfen = 0;
}

std::vector<qint64> TCs2Sammler::EpisodenNehmen() {
  std::vector<qint64> E;
  E.swap(FEpisoden);
  return E;
}

std::vector<CS2Frame> TCs2Sammler::Anhaengen(const QByteArray &Bytes) {
  FRest.append(Bytes);
  std::vector<CS2Frame> Frames;
  Frames.reserve(size_t(FRest.size() / CS2FrameLaenge));
  const auto *B = reinterpret_cast<const quint8 *>(FRest.constData());
  const qsizetype Groesse = FRest.size();
  qsizetype Pos = 0;
  while (Groesse - Pos >= CS2FrameLaenge) {
    if (FImTakt) {
      if (!Cs2FrameMoeglich(B + Pos)) {
        FImTakt = false;
        ++FAusser;
        continue;
      }
    } else {
      // Out of step: a possible frame counts only when the next one is possible too.
      if (!Cs2FrameMoeglich(B + Pos)) {
        ++Pos;
        Verwerfen(1);
        continue;
      }
      if (Groesse - Pos < 2 * CS2FrameLaenge) break; // wait for the next frame (or a quiet line)
      if (!Cs2FrameMoeglich(B + Pos + CS2FrameLaenge)) {
        ++Pos;
        Verwerfen(1);
        continue;
      }
      WiederImTakt();
    }
    CS2Frame F;
    std::copy_n(B + Pos, CS2FrameLaenge, F.begin());
    Frames.push_back(F);
    Pos += CS2FrameLaenge;
  }
  FRest.remove(0, Pos);
  return Frames;
}

bool TCs2Sammler::LueckeMoeglich() const {
  if (FImTakt || FRest.size() < CS2FrameLaenge) return false;
  return Cs2FrameMoeglich(reinterpret_cast<const quint8 *>(FRest.constData()) + FRest.size() - CS2FrameLaenge);
}

std::vector<CS2Frame> TCs2Sammler::Luecke() {
  if (!LueckeMoeglich()) return {};
  Verwerfen(FRest.size() - CS2FrameLaenge);
  CS2Frame F;
  std::copy_n(reinterpret_cast<const quint8 *>(FRest.constData()) + FRest.size() - CS2FrameLaenge, CS2FrameLaenge,
              F.begin());
  FRest.clear();
  WiederImTakt();
  return {F};
}
