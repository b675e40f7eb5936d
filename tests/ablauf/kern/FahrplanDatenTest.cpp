// The timetable node record: its defaults, the departure order and the node payload.

#include "ablauf/FahrplanDaten.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Bytes written by hand in the payload's order, independent of the writer.
struct TBytes {
  // The bytes gathered so far. Each helper appends to them and returns the builder, so one chain
  // spells out a whole payload in field order.
  QByteArray b;
  // Appends v as four little-endian bytes. For example, 70000 (0x00011170) becomes 70 11 01 00,
  // and -1 becomes FF FF FF FF.
  TBytes &I32(qint32 v) {
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
    return *this;
  }
  // Appends a single byte; the payload's three trailing flags take one byte each.
  TBytes &U8(quint8 v) {
    b.append(char(v));
    return *this;
  }
  // Appends a text as its byte count, written like an I32, followed by the bytes themselves with
  // no terminator. So "r2" becomes 02 00 00 00 'r' '2', and an empty text would be four zero
  // bytes.
  TBytes &Text(const QByteArray &t) {
    I32(qint32(t.size()));
    b.append(t);
    return *this;
  }
};

// A record whose every payload field holds a value of its own.
TFahrplanData Gefuellt() {
  // Starts from a default record. Fields not set here keep their defaults, which the round-trip
  // test relies on to tell payload fields from the rest.
  TFahrplanData d;
  d.FahrplanName = QStringLiteral("Fahrplan 007");
  d.FahrplanInfo = QString::fromUtf8("Früh");
  // Each number differs from its neighbours, so two fields swapped by the writer or reader would
  // show up as a mismatch.
  d.FahrplanReserve = 3;
  d.EintragTyp = 2;
  d.Stunde = 13;
  d.Minute = 45;
  d.EintragName = QStringLiteral("Abfahrt");
  d.EintragInfo = QStringLiteral("Info E");
  d.ZugAdresse = 20;
  d.HaltestelleName = QStringLiteral("HS_Gleis1");
  d.FahrstrasseName = QStringLiteral("FS_Gleis1_Waldheim");
  d.ProgrammIdx = 4;
  d.SoundDatei = QStringLiteral("Sound/pfiff.wav");
  d.SoundOrt = 3;
  d.ProgrammName = QStringLiteral("Rangieren");
  d.EintragReserveText2 = QStringLiteral("r2");
  d.EintragReserveText3 = QStringLiteral("r3");
  // -1 checks the sign, 70000 needs more than 16 bits, and flag 0xFE needs all eight bits of its
  // byte.
  d.EintragReserve1 = -1;
  d.EintragReserve2 = 70000;
  d.EintragReserve3 = 9;
  d.EintragReserveFlag1 = 1;
  d.EintragReserveFlag2 = 0xFE;
  d.EintragReserveFlag3 = 7;
  return d;
}

// The same values as Gefuellt, laid out by hand in the order the writer must produce.
QByteArray GefuelltVonHand() {
  TBytes r;
  // "Früh" is expected as the four bytes F r 0xFC h. The payload text takes one byte per character
  // (Latin-1), not the five bytes UTF-8 would need.
  r.Text("Fahrplan 007").Text("Fr\xFCh").I32(3).I32(2).I32(13).I32(45).Text("Abfahrt").Text("Info E").I32(20);
  r.Text("HS_Gleis1").Text("FS_Gleis1_Waldheim").I32(4).Text("Sound/pfiff.wav").I32(3).Text("Rangieren");
  r.Text("r2").Text("r3").I32(-1).I32(70000).I32(9).U8(1).U8(0xFE).U8(7);
  return r.b;
}

} // namespace

// The first argument is a zero-based count: 0 gives FahrplanNr 1 and the name "Fahrplan 001", and
// 41 gives "Fahrplan 042", padded to three digits. The second argument becomes EintragNr
// unchanged.
TEST(FahrplanDaten, NeuerKnotenUndPanelVorgabe) {
  const TFahrplanData f = FahrplanNeuerKnoten(0, 0);
  EXPECT_EQ(f.FahrplanNr, 1);
  EXPECT_EQ(f.FahrplanName, QStringLiteral("Fahrplan 001"));
  EXPECT_EQ(f.FahrplanInfo, QStringLiteral("Fahrplan Info"));
  EXPECT_EQ(f.EintragName, QStringLiteral("Fahrplan Eintrag "));
  EXPECT_EQ(f.AufgabeText, QStringLiteral(" "));
  EXPECT_EQ(f.EintragTyp, 999);
  EXPECT_EQ(f.ProgrammIdx, 999);
  EXPECT_EQ(f.SoundOrt, 999);
  EXPECT_EQ(f.ZugName, QStringLiteral("--------------"));
  EXPECT_EQ(f.ProgrammName, QStringLiteral("--------------"));
  EXPECT_EQ(f.LaufZustand, 1);
  EXPECT_FALSE(f.Gueltig);
  const TFahrplanData e = FahrplanNeuerKnoten(41, 3);
  EXPECT_EQ(e.FahrplanName, QStringLiteral("Fahrplan 042"));
  EXPECT_EQ(e.EintragNr, 3);

  // The panel defaults differ from a new node's: shorter names, SoundOrt 0 instead of 999, and
  // empty train and program names.
  const TFahrplanData p = FahrplanPanelVorgabe();
  EXPECT_EQ(p.FahrplanName, QStringLiteral("Fahrplan"));
  EXPECT_EQ(p.AufgabeText, QStringLiteral("Fahrplan Eintrag"));
  EXPECT_EQ(p.EintragInfo, QStringLiteral("Eintrag Info"));
  EXPECT_EQ(p.SoundOrt, 0);
  EXPECT_TRUE(p.ZugName.isEmpty());
  EXPECT_TRUE(p.ProgrammName.isEmpty());
}

// Only exactly 00:00 sorts after 23:59. 00:01 still sorts before 23:59, so the key moves midnight
// alone to the end of the day.
TEST(FahrplanDaten, AbfahrtOrdnungMitMitternachtZuletzt) {
  const auto zeit = [](int h, int m, int Nr = 1, const char *Name = "Eintrag") {
    TFahrplanData d;
    d.Stunde = h;
    d.Minute = m;
    d.EintragNr = Nr;
    d.EintragName = QString::fromLatin1(Name);
    // Only the sort key is compared, so the entry number and name set here must not change it
    // (checked below).
    return FahrplanSortierZeit(d);
  };
  EXPECT_LT(zeit(0, 1), zeit(23, 59));
  EXPECT_LT(zeit(23, 59), zeit(0, 0));
  EXPECT_LT(zeit(9, 5), zeit(10, 0));
  EXPECT_LT(zeit(7, 30), zeit(7, 31));
  // Two entries at the same time compare equal, whatever else they hold.
  EXPECT_EQ(zeit(7, 30, 1, "Erster"), zeit(7, 30, 9, "Neunter"));
  EXPECT_EQ(zeit(0, 0, 2, "Mitternacht"), zeit(0, 0, 5, "Auch"));
  // Hours and minutes are padded to two digits each.
  EXPECT_EQ(FahrplanZeitText(7, 5), QStringLiteral("07:05"));
  EXPECT_EQ(FahrplanZeitText(23, 0), QStringLiteral("23:00"));
}

// The writer's output must match the hand-built bytes exactly, byte for byte.
TEST(FahrplanDaten, NutzdatenInDerFeldfolge) {
  EXPECT_EQ(FahrplanDatenSchreiben(Gefuellt()), GefuelltVonHand());
}

TEST(FahrplanDaten, RundreiseAllerFelderLaesstDieAnderenStehen) {
  const TFahrplanData a = Gefuellt();
  TFahrplanData b;
  // Fields outside the payload keep what the node holds.
  b.FahrplanNr = 12;
  b.EintragNr = 5;
  b.AufgabeText = QStringLiteral("alt");
  b.EintragReserveText1 = QStringLiteral("x");
  b.Gueltig = true;
  b.StatusText = QStringLiteral("s");
  b.ZugName = QStringLiteral("z");
  b.LaufZustand = 4;
  b.LogZeile = 8;
  // The reader returns true on success and fills only the payload fields of the record passed by
  // reference.
  ASSERT_TRUE(FahrplanDatenLesen(FahrplanDatenSchreiben(a), b));
  TFahrplanData erwartet = a;
  erwartet.FahrplanNr = 12;
  erwartet.EintragNr = 5;
  erwartet.AufgabeText = QStringLiteral("alt");
  erwartet.EintragReserveText1 = QStringLiteral("x");
  erwartet.Gueltig = true;
  erwartet.StatusText = QStringLiteral("s");
  erwartet.ZugName = QStringLiteral("z");
  erwartet.LaufZustand = 4;
  erwartet.LogZeile = 8;
  // The comparison covers every field, so a payload field left unread or a non-payload field
  // overwritten both fail here.
  EXPECT_EQ(b, erwartet);
}

TEST(FahrplanDaten, KurzeOderLangeNutzdatenAbgewiesen) {
  const QByteArray gut = GefuelltVonHand();
  const TFahrplanData vorher = FahrplanNeuerKnoten(0, 1);
  // Every cut short of the end, and one byte too many.
  for (int n = 0; n < gut.size(); ++n) {
    TFahrplanData d = vorher;
    QString fehler;
    EXPECT_FALSE(FahrplanDatenLesen(gut.left(n), d, &fehler)) << n;
    EXPECT_EQ(d, vorher) << n;
    EXPECT_FALSE(fehler.isEmpty());
  }
  TFahrplanData d = vorher;
  // One trailing byte is also refused: the reader must use up the input exactly.
  EXPECT_FALSE(FahrplanDatenLesen(gut + QByteArray(1, '\0'), d));
  EXPECT_EQ(d, vorher);
  // A text length beyond the bytes that remain.
  TBytes r;
  // A first text length close to the largest qint32, with no bytes after it, must be refused
  // rather than read past the end.
  r.I32(0x7FFFFFF0);
  EXPECT_FALSE(FahrplanDatenLesen(r.b, d));
}

}  // namespace KALVATRON_DATEI
