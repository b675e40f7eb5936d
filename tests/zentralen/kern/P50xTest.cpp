// The P50X commands byte for byte, and each answer decoder fed with whole, short, overlong and
// broken answers.

#include "zentralen/ib/P50x.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace KALVATRON_DATEI {

namespace {

// H turns readable hex text into raw bytes, so answers can be written as hex here; the command
// cases go the other way through toHex.
QByteArray H(const char *Hex) { return QByteArray::fromHex(Hex); }

// One command case. The name goes into the failure message, so a report shows which command broke.
// Erwartet is lowercase hex because QByteArray::toHex writes lowercase.
struct TBefehlFall {
  const char *Name;
  QByteArray Bytes;
  const char *Erwartet;
};

// Every command starts with 0x78, then the opcode, then numbers low byte first. Worked example:
// XTrnt(261,1) gives 261 = 0x0105, so 05 first, then 01 with bits 7 and 6 set, giving c1. Red
// clears bit 7 and gives 41. 3000 = 0x0bb8 goes as b8 and cb, so the high byte keeps its own bits.
TEST(P50xBefehle, JederBefehlMitLeadInOpcodeUndParameternLowByteZuerst) {
  // The four flags are F1..F4 in order. In the expected bytes F1 lands in bit 0 and F3 in bit 2,
  // so F1F3 adds 0x05 to the last XLok byte.
  const std::array<bool, 4> Keine{false, false, false, false};
  const std::array<bool, 4> F1F3{true, false, true, false};
  const std::array<bool, 4> Alle{true, true, true, true};
  // For XLok the last byte starts at 0xc0, forward adds 0x20, light adds 0x10 and F1..F4 fill the
  // low nibble. Forward with light and no functions gives f0. Backward with light and all
  // functions gives df. Speed 200 is capped at 7f, and -50 is sent as its magnitude 0x32.
  const TBefehlFall Faelle[] = {
      {"XVer", P50x::XVer(), "78a0"},
      {"XPwrOn", P50x::XPwrOn(), "78a7"},
      {"XPwrOff", P50x::XPwrOff(), "78a6"},
      {"XHalt", P50x::XHalt(), "78a5"},
      {"XStatus", P50x::XStatus(), "78a2"},
      {"XEvent", P50x::XEvent(), "78c8"},
      {"XEvtSen", P50x::XEvtSen(), "78cb"},
      {"XSensOff", P50x::XSensOff(), "7899"},
      {"XEvtTrn", P50x::XEvtTrn(), "78ca"},
      {"XEvtLok", P50x::XEvtLok(), "78c9"},
      {"XFunc2Sts 300", P50x::XFunc2Sts(300), "788d2c01"},
      {"XTrnt 261 gruen", P50x::XTrnt(261, 1), "789005c1"},
      {"XTrnt 261 rot", P50x::XTrnt(261, 0), "78900541"},
      {"XTrnt 10 gruen", P50x::XTrnt(10, 1), "78900ac0"},
      {"XTrnt 2040 rot", P50x::XTrnt(2040, 0), "7890f847"},
      {"XTrnt 3000 gruen ungefaltet", P50x::XTrnt(3000, 1), "7890b8cb"},
      // speed 0, forward, light, no functions
      {"XLok 3 Speed 0 vor Licht", P50x::XLok(3, 0, 1, true, Keine), "7880030000f0"},
      // speed 1 is the box's emergency stop: it goes as 2
      {"XLok 3 Speed 1 rueck", P50x::XLok(3, 1, 0, false, Keine), "7880030002c0"},
      {"XLok 3 Speed 127 F1 F3", P50x::XLok(3, 127, 1, false, F1F3), "788003007fe5"},
      {"XLok 3 Speed 200 begrenzt", P50x::XLok(3, 200, 0, true, Alle), "788003007fdf"},
      {"XLok 3 Speed -50 Betrag", P50x::XLok(3, -50, 0, false, Keine), "7880030032c0"},
      {"XLok 255", P50x::XLok(255, 10, 1, false, Keine), "7880ff000ae0"},
      {"XLok 300", P50x::XLok(300, 10, 1, false, Keine), "78802c010ae0"},
      {"XLok 10239", P50x::XLok(10239, 10, 1, false, Keine), "7880ff270ae0"},
      {"XFunc 300 F1 F8", P50x::XFunc(300, 0x81), "78882c0181"},
      {"XFunc2 3 F9 F16", P50x::XFunc2(3, 0x81), "7889030081"},
  };
  // The comparison is done on hex text, so a mismatch prints both byte strings readably.
  for (const auto &F : Faelle) EXPECT_EQ(F.Bytes.toHex(), QByteArray(F.Erwartet)) << F.Name;
}

// One answer case: the decoder type, the bytes fed in a single call, the state expected after it,
// how many bytes it must take, and optional checks on the decoded fields.
struct TAntwortFall {
  const char *Name;
  // This is a factory rather than an instance, so each case starts from a decoder that has not
  // been fed.
  std::function<std::unique_ptr<P50x::TDecoder>()> Neu;
  QByteArray Bytes;
  P50x::TStand Stand;
  int Genommen; // bytes taken (the rest belongs to nobody)
  // This is null for cases that only check the state and the count; the loop skips it.
  std::function<void(const P50x::TDecoder &)> Pruefen;
};

template <class T> std::function<std::unique_ptr<P50x::TDecoder>()> Neu() {
  return [] { return std::make_unique<T>(); };
}
// Als downcasts without checking, so it relies on the case's factory having built a T.
template <class T> const T &Als(const P50x::TDecoder &D) { return static_cast<const T &>(D); }

// Fuettern returns the number of bytes consumed. Stand is Weiter when more bytes are needed,
// Fertig when the answer is whole, and Kaputt when the bytes cannot form a valid answer. Bytes
// after a finished answer stay untaken, as the trailing ff and 99 show.
TEST(P50xAntworten, JederDecoderSagtWannDieAntwortGanzOderKaputtIst) {
  using P50x::TStand;
  // Each XVer group is led by its length byte, and a zero length closes the list. Here five
  // one-byte or two-byte groups come first, then a five-byte sixth group that becomes the serial
  // number.
  const QByteArray SechsGruppen = H("020120" "020115" "0112" "0113" "0114" "050102030405" "00");
  // This builds 128 sensor triples for modules 1..128 with empty contact bytes, plus the closing
  // 00, giving 385 bytes.
  const QByteArray AlleModule = [] {
    QByteArray B;
    for (int m = 1; m <= 128; ++m) B += char(m), B += char(0), B += char(0);
    return B + char(0);
  }();
  // This builds 129 five-byte lok entries, each for address 3, then the 0x80 end. The decoder must
  // give up at the first byte of entry 129, after 128 * 5 + 1 = 641 bytes.
  const QByteArray ZuVieleLoks = [] {
    QByteArray B;
    for (int i = 0; i < 129; ++i) B += H("0a00030000");
    return B + char(0x80);
  }();
  const TAntwortFall Faelle[] = {
      {"Ergebnis", Neu<P50x::TErgebnis>(), H("0b"), TStand::Fertig, 1,
       [](const auto &D) { EXPECT_EQ(Als<P50x::TErgebnis>(D).Code, 11); }},
      {"Ergebnis fehlt", Neu<P50x::TErgebnis>(), {}, TStand::Weiter, 0, nullptr},
      {"XVer sechs Gruppen", Neu<P50x::TVersion>(), SechsGruppen + H("ff"), TStand::Fertig, int(SechsGruppen.size()),
       [](const auto &D) {
         // The first five groups become the unit strings. The sixth group is returned as the
         // serial number in hex digits.
         const auto &V = Als<P50x::TVersion>(D);
         EXPECT_EQ(V.Spu(), QStringLiteral("SPU  2.001"));
         EXPECT_EQ(V.Kpu(), QStringLiteral("KPU  1.501"));
         EXPECT_EQ(V.Ppu(), QStringLiteral("PPU  1.2"));
         EXPECT_EQ(V.Lipu(), QStringLiteral("LIPU 1.3"));
         EXPECT_EQ(V.Dnc(), QStringLiteral("DNC  1.4"));
         EXPECT_EQ(V.Seriennummer(), QStringLiteral("0102030405"));
       }},
      {"XVer drei Gruppen", Neu<P50x::TVersion>(), H("0220010215010112" "00"), TStand::Fertig, 9,
       [](const auto &D) {
         const auto &V = Als<P50x::TVersion>(D);
         // Three groups take 3 + 3 + 2 + 1 = 9 bytes. The absent groups read back as empty strings
         // rather than making the answer Kaputt.
         EXPECT_EQ(V.Gruppen.size(), 3);
         EXPECT_EQ(V.Ppu(), QStringLiteral("PPU  1.2"));
         EXPECT_TRUE(V.Lipu().isEmpty());
         EXPECT_TRUE(V.Seriennummer().isEmpty());
       }},
      {"XVer Seriennummer zu kurz", Neu<P50x::TVersion>(), H("0220010215010112011301140401020304" "00"),
       TStand::Fertig, 18, [](const auto &D) { EXPECT_TRUE(Als<P50x::TVersion>(D).Seriennummer().isEmpty()); }},
      {"XVer abgebrochen", Neu<P50x::TVersion>(), H("02200102"), TStand::Weiter, 4, nullptr},
      {"XVer 17 Gruppen", Neu<P50x::TVersion>(), H("0101010101010101010101010101010101010101010101010101010101010101" "0101"),
       TStand::Kaputt, 33, nullptr},
      {"XStatus", Neu<P50x::TStatus>(), H("0c"), TStand::Fertig, 1,
       [](const auto &D) {
         // 0x0c has bit 7 clear, so this single byte is the whole answer. A first byte with bit 7
         // set, such as 0x88, makes the decoder wait for exactly one more byte.
         const auto &S = Als<P50x::TStatus>(D);
         EXPECT_TRUE(S.Heiss());
         EXPECT_TRUE(S.PowerAn());
         EXPECT_FALSE(S.StopTaste());
       }},
      {"XStatus mit Folgebyte", Neu<P50x::TStatus>(), H("880000"), TStand::Fertig, 2,
       [](const auto &D) { EXPECT_TRUE(Als<P50x::TStatus>(D).PowerAn()); }},
      {"XStatus Folgebyte fehlt", Neu<P50x::TStatus>(), H("88"), TStand::Weiter, 1, nullptr},
      {"XEvent ein Byte", Neu<P50x::TEvent>(), H("0400"), TStand::Fertig, 1,
       [](const auto &D) { EXPECT_EQ(Als<P50x::TEvent>(D).Bytes, (std::array<quint8, 3>{4, 0, 0})); }},
      {"XEvent drei Bytes", Neu<P50x::TEvent>(), H("81c0ff01"), TStand::Fertig, 3,
       [](const auto &D) { EXPECT_EQ(Als<P50x::TEvent>(D).Bytes, (std::array<quint8, 3>{0x81, 0xc0, 0xff})); }},
      {"XEvent zweites Byte fehlt", Neu<P50x::TEvent>(), H("81"), TStand::Weiter, 1, nullptr},
      {"XEvtSen zwei Module", Neu<P50x::TEvtSen>(), H("068001" "0700ff" "00"), TStand::Fertig, 7,
       [](const auto &D) {
         // Each module is sent as a triple: module number, then two contact bytes. The list ends
         // at a module byte of 0, which is taken too, so two modules take 7 bytes.
         const auto &S = Als<P50x::TEvtSen>(D);
         ASSERT_EQ(S.Module.size(), 2);
         EXPECT_EQ(S.Module[0].Modul, 6);
         EXPECT_EQ(S.Module[0].Byte1, 0x80);
         EXPECT_EQ(S.Module[0].Byte2, 0x01);
         EXPECT_EQ(S.Module[1].Modul, 7);
       }},
      {"XEvtSen leer", Neu<P50x::TEvtSen>(), H("00"), TStand::Fertig, 1, nullptr},
      {"XEvtSen ohne Ende", Neu<P50x::TEvtSen>(), H("068001"), TStand::Weiter, 3, nullptr},
      // s88 module 1 with contact 3 and LocoNet sensors as module 33: both kept
      {"XEvtSen s88 und LocoNet", Neu<P50x::TEvtSen>(), H("012000" "218000" "00"), TStand::Fertig, 7,
       [](const auto &D) {
         // Modules are kept in arrival order with the numbers as sent. Only a number above 128, or
         // one repeated, makes the answer Kaputt, and that happens right after the offending
         // module byte.
         const auto &S = Als<P50x::TEvtSen>(D);
         ASSERT_EQ(S.Module.size(), 2);
         EXPECT_EQ(S.Module[0].Modul, 1);
         EXPECT_EQ(S.Module[0].Byte1, 0x20);
         EXPECT_EQ(S.Module[1].Modul, 33);
         EXPECT_EQ(S.Module[1].Byte1, 0x80);
       }},
      {"XEvtSen alle 128 Module", Neu<P50x::TEvtSen>(), AlleModule, TStand::Fertig, 128 * 3 + 1,
       [](const auto &D) { EXPECT_EQ(Als<P50x::TEvtSen>(D).Module.size(), 128); }},
      // shapes no box sends: a module above 128, a module twice
      {"XEvtSen Modul 129", Neu<P50x::TEvtSen>(), H("81ffff00"), TStand::Kaputt, 1, nullptr},
      {"XEvtSen Modul 255", Neu<P50x::TEvtSen>(), H("ffffff00"), TStand::Kaputt, 1, nullptr},
      {"XEvtSen Modul doppelt", Neu<P50x::TEvtSen>(), H("018000" "010100" "00"), TStand::Kaputt, 4, nullptr},
      {"XEvtTrn drei Eintraege", Neu<P50x::TEvtTrn>(), H("03" "05c1" "0541" "0501" "99"), TStand::Fertig, 7,
       [](const auto &D) {
         // The leading count 03 fixes three two-byte entries, so the 99 after them stays untaken.
         // Each entry is the low address byte, then a high byte whose bit 7 gives the position:
         // 05c1 is turnout 261 green and 0541 is 261 red.
         const auto &T = Als<P50x::TEvtTrn>(D);
         ASSERT_EQ(T.Weichen.size(), 3);
         EXPECT_EQ(T.Weichen[0].Nummer, 261);
         EXPECT_EQ(T.Weichen[0].Position, 1);
         EXPECT_EQ(T.Weichen[1].Nummer, 261);
         EXPECT_EQ(T.Weichen[1].Position, 0);
         EXPECT_EQ(T.Weichen[2].Position, 0) << "neither bit 7 nor bit 6: red, output off";
       }},
      {"XEvtTrn gruen, dann rot ohne Ausgang", Neu<P50x::TEvtTrn>(), H("02" "04c0" "0400"), TStand::Fertig, 5,
       [](const auto &D) {
         // A turnout may appear twice. Both entries are kept in order, and the later one does not
         // replace the earlier.
         const auto &T = Als<P50x::TEvtTrn>(D);
         ASSERT_EQ(T.Weichen.size(), 2);
         EXPECT_EQ(T.Weichen[0].Nummer, 4);
         EXPECT_EQ(T.Weichen[0].Position, 1);
         EXPECT_EQ(T.Weichen[1].Nummer, 4);
         EXPECT_EQ(T.Weichen[1].Position, 0);
       }},
      {"XEvtTrn keiner", Neu<P50x::TEvtTrn>(), H("00"), TStand::Fertig, 1, nullptr},
      {"XEvtTrn kurz", Neu<P50x::TEvtTrn>(), H("0205c105"), TStand::Weiter, 4, nullptr},
      // bits 3..5 of the high byte belong to no turnout address; turnout 0 does not exist
      {"XEvtTrn Bit 3 gesetzt", Neu<P50x::TEvtTrn>(), H("01" "05c9"), TStand::Kaputt, 3, nullptr},
      {"XEvtTrn Weiche 0", Neu<P50x::TEvtTrn>(), H("01" "00c0"), TStand::Kaputt, 3, nullptr},
      {"XEvtTrn 200 Eintraege", Neu<P50x::TEvtTrn>(), H("c805c1"), TStand::Kaputt, 1, nullptr},
      // r0 0x80 (F8 only) is no end: the list ends only at a first byte 0x80; 0x90 carries no entry
      {"XEvtLok F8 und weitere", Neu<P50x::TEvtLok>(), H("14" "80" "2c" "c1" "00" "90" "00" "01" "03" "00" "00" "80"),
       TStand::Fertig, 12,
       [](const auto &D) {
         // Entries are five bytes: speed, F1..F8, address low, then address high with direction
         // and light in its top two bits, then one more byte. Worked example: 14 80 2c c1 gives
         // speed 20, F8 only, address 0x012c = 300, direction 1 and light on. At an entry start,
         // 0x90 is skipped as one byte and 0x80 ends the list. Addresses 0 and 10240 are rejected
         // after their five bytes.
         const auto &L = Als<P50x::TEvtLok>(D);
         ASSERT_EQ(L.Loks.size(), 2);
         EXPECT_EQ(L.Loks[0].Speed, 20);
         EXPECT_EQ(L.Loks[0].Adresse, 300);
         EXPECT_EQ(L.Loks[0].Richtung, 1);
         EXPECT_TRUE(L.Loks[0].Licht);
         EXPECT_EQ(L.Loks[0].F1bisF8, 0x80);
         EXPECT_EQ(L.Loks[1].Adresse, 3);
         EXPECT_EQ(L.Loks[1].Richtung, 0);
         EXPECT_EQ(L.Loks[1].F1bisF8, 0x01);
       }},
      {"XEvtLok ohne Ende", Neu<P50x::TEvtLok>(), H("148003"), TStand::Weiter, 3, nullptr},
      {"XEvtLok Adresse 0", Neu<P50x::TEvtLok>(), H("05" "00" "00" "00" "00" "80"), TStand::Kaputt, 5, nullptr},
      {"XEvtLok Adresse 10240", Neu<P50x::TEvtLok>(), H("05" "00" "00" "28" "00" "80"), TStand::Kaputt, 5, nullptr},
      {"XEvtLok Adresse 10239", Neu<P50x::TEvtLok>(), H("05" "00" "ff" "27" "00" "80"), TStand::Fertig, 6,
       [](const auto &D) { EXPECT_EQ(Als<P50x::TEvtLok>(D).Loks.value(0).Adresse, 10239); }},
      {"XEvtLok 129 Eintraege", Neu<P50x::TEvtLok>(), ZuVieleLoks, TStand::Kaputt, 128 * 5 + 1, nullptr},
      {"XFunc2Sts", Neu<P50x::TFunc2Sts>(), H("0081"), TStand::Fertig, 2,
       [](const auto &D) { EXPECT_EQ(Als<P50x::TFunc2Sts>(D).F9bisF16, 0x81); }},
      {"XFunc2Sts Fehler", Neu<P50x::TFunc2Sts>(), H("0281"), TStand::Fertig, 1,
       [](const auto &D) {
         // A nonzero first byte is an error code, so the answer ends there and F9bisF16 stays 0.
         // With code 0, the second byte carries F9..F16.
         EXPECT_EQ(Als<P50x::TFunc2Sts>(D).Code, 2);
         EXPECT_EQ(Als<P50x::TFunc2Sts>(D).F9bisF16, 0);
       }},
  };
  // Each case gets its own decoder and a single Fuettern call with all its bytes.
  for (const auto &F : Faelle) {
    auto D = F.Neu();
    EXPECT_EQ(D->Fuettern(F.Bytes), F.Genommen) << F.Name;
    // Both states are cast to int so that a failure prints plain numbers.
    EXPECT_EQ(int(D->Stand()), int(F.Stand)) << F.Name;
    // The checks run even when the count or state already failed, because EXPECT does not stop the
    // loop.
    if (F.Pruefen) F.Pruefen(*D);
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
