// The Central Station 2 frames: what each request puts on the wire, what each received frame
// reports, and the stream cut into frames however the reads fall.

#include "zentralen/cs2/Cs2Frame.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

namespace KALVATRON_DATEI {

namespace {

CS2Frame AusHex(const char *Hex) {
  const QByteArray B = QByteArray::fromHex(QByteArray(Hex).replace(' ', ""));
  EXPECT_EQ(B.size(), CS2FrameLaenge) << Hex;
  CS2Frame F{};
  for (int i = 0; i < CS2FrameLaenge && i < B.size(); ++i) F[i] = quint8(B[i]);
  return F;
}

std::string Hex(const std::optional<CS2Frame> &F) { return F ? Cs2Hex(*F).toStdString() : "nichts"; }

std::string Meldung(const TCs2Meldung &M) {
  switch (M.Art) {
  case TCs2Meldung::Nichts: return "nichts";
  case TCs2Meldung::PowerAn: return "power an";
  case TCs2Meldung::PowerAus: return "power aus";
  case TCs2Meldung::SpeedAntwort: return QStringLiteral("speed %1 %2").arg(M.Adresse).arg(M.Wert).toStdString();
  case TCs2Meldung::Richtung: return QStringLiteral("dir %1 %2").arg(M.Adresse).arg(M.Wert).toStdString();
  case TCs2Meldung::FunktionAntwort:
    return QStringLiteral("funk %1 %2").arg(M.Adresse).arg(M.Wert).toStdString();
  case TCs2Meldung::Zubehoer: return QStringLiteral("mag %1 %2").arg(M.Adresse).arg(M.Wert).toStdString();
  case TCs2Meldung::Rueckmeldung:
    return QStringLiteral("s88 %1 %2 geraet %3").arg(M.Adresse).arg(M.Wert).arg(M.Geraet).toStdString();
  case TCs2Meldung::PingAntwort:
    return QStringLiteral("ping %1 %2 %3").arg(M.Id).arg(M.Version).arg(M.GeraetText).toStdString();
  }
  return "?";
}

} // namespace

TEST(Cs2Frame, WasJedeAnfrageSendet) {
  const struct {
    const char *Was;
    std::optional<CS2Frame> Frame;
    const char *Erwartet;
  } Faelle[] = {
      {"power on", Cs2PowerFrame(true), "00 00 03 00 05 00 00 00 00 01 00 00 00"},
      {"power off", Cs2PowerFrame(false), "00 00 03 00 05 00 00 00 00 00 00 00 00"},
      {"speed 50, address 3, Motorola", Cs2SpeedFrame(3, 1, 50), "00 08 03 00 06 00 00 00 03 01 C2 00 00"},
      {"speed 112 is limited to 1000", Cs2SpeedFrame(3, 0, 112), "00 08 03 00 06 00 00 C0 03 03 E8 00 00"},
      {"speed 0, SX1", Cs2SpeedFrame(3, 3, 0), "00 08 03 00 06 00 00 08 03 00 00 00 00"},
      {"address 1000 is DCC 0xC3E8", Cs2SpeedFrame(1000, 1, 10), "00 08 03 00 06 00 00 C3 E8 00 5A 00 00"},
      {"address 256 is DCC 0xC100", Cs2RichtungFrame(256, 2, 1), "00 0A 03 00 05 00 00 C1 00 01 00 00 00"},
      {"address 0", Cs2SpeedFrame(0, 0, 10), "nichts"},
      {"direction 0 (backward), mfx", Cs2RichtungFrame(3, 2, 0), "00 0A 03 00 05 00 00 40 03 02 00 00 00"},
      {"direction 1 (forward), DCC", Cs2RichtungFrame(3, 0, 1), "00 0A 03 00 05 00 00 C0 03 01 00 00 00"},
      {"direction 2 is none", Cs2RichtungFrame(3, 0, 2), "nichts"},
      {"unknown protocol is DCC", Cs2RichtungFrame(7, 9, 1), "00 0A 03 00 05 00 00 C0 07 01 00 00 00"},
      {"function 5 on, DCC", Cs2FunktionFrame(3, 0, 5 * 65536 + 1), "00 0C 03 00 06 00 00 C0 03 05 01 00 00"},
      {"function 0 off, mfx", Cs2FunktionFrame(200, 2, 0), "00 0C 03 00 06 00 00 40 C8 00 00 00 00"},
      {"accessory 12 position 1", Cs2ZubehoerFrame(12, 1), "00 16 03 00 06 00 00 38 0B 01 01 00 00"},
      {"accessory 1 position 0", Cs2ZubehoerFrame(1, 0), "00 16 03 00 06 00 00 38 00 00 01 00 00"},
      {"accessory 256", Cs2ZubehoerFrame(256, 1), "00 16 03 00 06 00 00 38 FF 01 01 00 00"},
      {"Motorola accessory 12", Cs2ZubehoerFrame(12, 1, nullptr, true), "00 16 03 00 06 00 00 30 0B 01 01 00 00"},
      {"Motorola accessory 1 position 0", Cs2ZubehoerFrame(1, 0, nullptr, true), "00 16 03 00 06 00 00 30 00 00 01 00 00"},
      {"accessory 0", Cs2ZubehoerFrame(0, 1), "nichts"},
      {"accessory 257", Cs2ZubehoerFrame(257, 1), "nichts"},
      {"feedback query 1", Cs2RueckmeldungAbfrage(1), "00 22 03 00 04 00 00 00 01 00 00 00 00"},
      {"feedback query 16", Cs2RueckmeldungAbfrage(16), "00 22 03 00 04 00 00 00 10 00 00 00 00"},
      {"ping", Cs2PingFrame(), "00 30 03 00 00 00 00 00 00 00 00 00 00"},
  };
  for (const auto &F : Faelle) EXPECT_EQ(Hex(F.Frame), F.Erwartet) << F.Was;

  // A frame that is not sent says why.
  QString Fehler;
  EXPECT_FALSE(Cs2ZubehoerFrame(0, 1, &Fehler));
  EXPECT_FALSE(Fehler.isEmpty());
}

TEST(Cs2Frame, KopfUndDatenbytes) {
  EXPECT_EQ(Cs2Hex(Cs2FrameAus(ErstelleStartString(0x18, 0), ErstelleStartDataBytes(0))).toStdString(),
            "00 30 03 00 00 00 00 00 00 00 00 00 00");
  // The command's low 8 bits, D4 alone set.
  EXPECT_EQ(Cs2Hex(Cs2FrameAus(ErstelleStartString(0x85, 8), ErstelleStartDataBytes(0x1FF))).toStdString(),
            "00 0A 03 00 08 00 00 00 00 FF 00 00 00");
}

TEST(Cs2Frame, WasJederEmpfangeneFrameMeldet) {
  const struct {
    const char *Frame;
    const char *Erwartet;
  } Faelle[] = {
      // system answers: stop, go, other sub-commands
      {"00 01 47 11 05 00 00 00 00 00 00 00 00", "power aus"},
      {"00 01 47 11 05 00 00 00 00 01 00 00 00", "power an"},
      {"00 01 47 11 05 00 00 00 00 02 00 00 00", "nichts"},
      // the system command itself (another client's) is not a report
      {"00 00 03 00 05 00 00 00 00 01 00 00 00", "nichts"},
      // speed answers: 450 units are 50 steps; the identity gives the address back
      {"00 09 47 11 06 00 00 00 03 01 C2 00 00", "speed 3 50"},
      {"00 09 47 11 06 00 00 C3 E8 03 E8 00 00", "speed 1000 111"},
      {"00 09 47 11 06 00 00 40 05 00 09 00 00", "speed 5 1"},
      {"00 09 47 11 06 00 00 08 07 00 00 00 00", "speed 7 0"},
      // an identity that is no locomotive's (accessory range)
      {"00 09 47 11 06 00 00 38 03 00 09 00 00", "nichts"},
      {"00 09 47 11 06 01 00 C0 03 00 09 00 00", "nichts"},
      // the speed command itself and the direction answer are not decoded
      {"00 08 47 11 06 00 00 C0 03 00 09 00 00", "nichts"},
      {"00 0B 47 11 05 00 00 C0 03 01 00 00 00", "nichts"},
      // direction commands: 0 keep and 3 toggle report nothing
      {"00 0A 47 11 05 00 00 C0 03 00 00 00 00", "nichts"},
      {"00 0A 47 11 05 00 00 C0 03 01 00 00 00", "dir 3 1"},
      {"00 0A 47 11 05 00 00 C0 03 02 00 00 00", "dir 3 0"},
      {"00 0A 47 11 05 00 00 C0 03 03 00 00 00", "nichts"},
      // function answer
      {"00 0D 47 11 06 00 00 C0 03 05 01 00 00", "funk 3 327681"},
      // accessory commands on the station's bus (DCC and Motorola ranges); answers are not decoded
      {"00 16 47 11 06 00 00 38 0B 01 01 00 00", "mag 12 1"},
      {"00 16 47 11 06 00 00 38 0B 00 01 00 00", "mag 12 0"},
      {"00 16 47 11 06 00 00 38 FF 00 01 00 00", "mag 256 0"},
      {"00 16 47 11 06 00 00 30 04 01 00 00 00", "mag 5 1"},
      {"00 16 47 11 06 00 00 38 0B 02 01 00 00", "nichts"},
      {"00 16 47 11 06 00 00 C0 03 01 01 00 00", "nichts"},
      {"00 17 47 11 06 00 00 38 0B 01 01 00 00", "nichts"},
      // feedback: the whole contact number, the device apart
      {"00 23 47 11 08 00 00 00 05 00 01 00 0A", "s88 5 1 geraet 0"},
      {"00 23 47 11 08 00 02 01 05 01 00 00 0A", "s88 261 0 geraet 2"},
      // any value but 0 is occupied: some devices report 0xFF
      {"00 23 47 11 08 00 00 00 05 00 FF 00 0A", "s88 5 1 geraet 0"},
      {"00 23 47 11 08 00 00 00 05 FF 80 00 0A", "s88 5 1 geraet 0"},
      // ping answers
      {"00 31 DF 24 08 12 34 56 78 01 27 00 10", "ping DF24 295 Gleisbox 60112 und 60113"},
      {"00 31 0A 0B 08 12 34 56 78 00 03 FF FF", "ping 0A0B 3 CS2-GUI (Master)"},
      {"00 31 0A 0B 08 12 34 56 78 00 03 12 34", "ping 0A0B 3 "},
      // everything else
      {"00 30 03 00 00 00 00 00 00 00 00 00 00", "nichts"},
      {"00 22 03 00 04 00 00 00 01 00 00 00 00", "nichts"},
      {"00 FF FF FF FF FF FF FF FF FF FF FF FF", "nichts"},
  };
  for (const auto &F : Faelle) EXPECT_EQ(Meldung(Cs2Dekodieren(AusHex(F.Frame))), F.Erwartet) << F.Frame;
}

TEST(Cs2Frame, GeraeteTexte) {
  const struct {
    quint8 D6, D7;
    const char *Text;
  } Faelle[] = {
      {0x00, 0x00, "Gleis Format Prozessor 60213,60214 / Booster 60173, 60174"},
      {0x00, 0x10, "Gleisbox 60112 und 60113"},
      {0x00, 0x20, "Connect 6021 Art-Nr.60128"},
      {0x00, 0x30, "MS 2 60653, Txxxxx"},
      {0xFF, 0xE0, "Wireless Devices"},
      {0xFF, 0xFF, "CS2-GUI (Master)"},
      {0x00, 0x40, ""},
      {0xFF, 0x00, ""},
  };
  for (const auto &F : Faelle) EXPECT_EQ(Cs2GeraetText(F.D6, F.D7).toStdString(), F.Text);
}

// Two feedback answers, 26 bytes: whatever the reads, the same two frames in the same order.
TEST(Cs2Sammler, JederSchnittGibtDieselbenFrames) {
  const QByteArray Strom = QByteArray::fromHex("0023471108000000050001000A"
                                               "002347110800000006000000FF");
  ASSERT_EQ(Strom.size(), 26);
  auto Zerlegt = [&](const QList<int> &Schnitte) {
    TCs2Sammler S;
    QStringList Frames;
    int Von = 0;
    for (int Bis : Schnitte + QList<int>{int(Strom.size())}) {
      for (const CS2Frame &F : S.Anhaengen(Strom.mid(Von, Bis - Von))) Frames << Cs2Hex(F);
      Von = Bis;
    }
    EXPECT_EQ(S.Rest(), 0);
    return Frames.join(QLatin1Char('|')).toStdString();
  };
  const std::string Ganz = Zerlegt({});
  EXPECT_EQ(Ganz, "00 23 47 11 08 00 00 00 05 00 01 00 0A|00 23 47 11 08 00 00 00 06 00 00 00 FF");
  EXPECT_EQ(Zerlegt({1}), Ganz);
  EXPECT_EQ(Zerlegt({20}), Ganz);
  for (int a = 0; a <= 26; ++a)
    for (int b = a; b <= 26; ++b) EXPECT_EQ(Zerlegt({a, b}), Ganz) << a << " " << b;
  // Byte by byte.
  QList<int> Einzeln;
  for (int i = 1; i < 26; ++i) Einzeln << i;
  EXPECT_EQ(Zerlegt(Einzeln), Ganz);

  // The rest waits; emptying drops it.
  TCs2Sammler S;
  EXPECT_TRUE(S.Anhaengen(Strom.left(12)).empty());
  EXPECT_EQ(S.Rest(), 12);
  S.Leeren();
  EXPECT_EQ(S.Rest(), 0);
  EXPECT_EQ(S.Anhaengen(Strom.mid(13)).size(), 1u);
}

// The rules a frame of the bus obeys, tried on the kinds a real station sends and on what no
// frame can be.
TEST(Cs2Sammler, WelcherFrameMoeglichIst) {
  const struct {
    const char *Frame;
    bool Moeglich;
  } Faelle[] = {
      // real kinds: status answers, a ping with stale bytes past DLC 0, configuration data streams,
      // a bootloader frame, the program's own hash 0x0300
      {"00 01 BB 78 08 43 54 3B EE 0B 01 00 00", true},
      {"00 30 C7 3B 00 43 54 3B EE 0B 04 00 59", true},
      {"00 42 C7 3B 08 4D 6F DB 38 10 BD FB 57", true},
      {"00 41 C7 3B 08 6C 6F 6B 73 00 00 00 00", true},
      {"00 36 C7 3B 00 43 54 3B EE 0B 01 00 00", true},
      {"00 22 03 00 04 00 00 00 01 00 00 00 00", true},
      {"00 3B 03 00 08 00 00 00 00 00 00 00 00", true}, // command 0x1D, status data configuration
      // priority bits set (a real feedback frame has priority 2)
      {"04 23 47 11 08 00 00 00 05 00 01 00 0A", true},
      // a DLC above 8
      {"00 23 47 11 09 00 00 00 05 00 01 00 0A", false},
      {"00 23 47 11 FF 00 00 00 05 00 01 00 0A", false},
      // beyond the 29 bits of the identifier
      {"20 23 47 11 08 00 00 00 05 00 01 00 0A", false},
      {"FF 23 47 11 08 00 00 00 05 00 01 00 0A", false},
      // the hash's fixed bits 7..9 not 0b110
      {"00 23 47 91 08 00 00 00 05 00 01 00 0A", false},
      {"00 23 44 11 08 00 00 00 05 00 01 00 0A", false},
      {"00 23 00 00 08 00 00 00 05 00 01 00 0A", false},
      // commands the protocol does not have
      {"00 1C 47 11 08 00 00 00 05 00 01 00 0A", false}, // 0x0E
      {"00 26 47 11 08 00 00 00 05 00 01 00 0A", false}, // 0x13
      {"00 46 47 11 08 00 00 00 05 00 01 00 0A", false}, // 0x23
      {"01 00 47 11 08 00 00 00 05 00 01 00 0A", false}, // 0x80
  };
  for (const auto &F : Faelle) {
    const QByteArray B = QByteArray::fromHex(QByteArray(F.Frame).replace(' ', ""));
    ASSERT_EQ(B.size(), CS2FrameLaenge);
    EXPECT_EQ(Cs2FrameMoeglich(reinterpret_cast<const quint8 *>(B.constData())), F.Moeglich) << F.Frame;
  }
}

// Out of step: bytes are dropped until two possible frames follow each other; counted and told.
TEST(Cs2Sammler, FindetDieRahmengrenzeWieder) {
  const QByteArray A = QByteArray::fromHex("0023471108000000050001000A");
  const QByteArray B = QByteArray::fromHex("002347110800000007000100FF");
  TCs2Sammler S;
  std::vector<CS2Frame> F = S.Anhaengen(QByteArray::fromHex("FFFF") + A);
  EXPECT_TRUE(F.empty()); // A waits for a second frame to confirm it
  EXPECT_FALSE(S.ImTakt());
  EXPECT_EQ(S.Rest(), 13);
  F = S.Anhaengen(B + A);
  ASSERT_EQ(F.size(), 3u);
  EXPECT_EQ(Cs2Hex(F[0]), Cs2Hex(F[2]));
  EXPECT_EQ(Cs2Bytes(F[1]), B);
  EXPECT_TRUE(S.ImTakt());
  EXPECT_EQ(S.Verworfen(), 2);
  EXPECT_EQ(S.Ausser(), 1);
  S.Leeren();
  EXPECT_EQ(S.Verworfen(), 0);
  EXPECT_EQ(S.Ausser(), 0);
}

}  // namespace KALVATRON_DATEI
