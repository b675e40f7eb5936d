/*
 * Checks the core helpers that pad numbers with leading zeros, turn four flag bits into T/F
 * letters and back, and pick one field from a slash-separated list, each against a table of inputs
 * and the texts expected from them.
 */
#include "TestProgramm.h"
#include "core/Hilfsfunktionen.h"

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

TEST(Hilfsfunktionen, Zahlentexte) {
  // Each case gives a number and its expected text at widths 2 to 5: a number longer than the
  // width is kept whole, and -5 gets its zeros in front of the minus sign (width 3 gives "00-5").
  struct Fall { qint32 n; const char *z2, *z3, *z4, *z5; };
  const Fall Faelle[] = {
      {0, "00", "000", "0000", "00000"},      {7, "07", "007", "0007", "00007"},
      {42, "42", "042", "0042", "00042"},     {123, "123", "123", "0123", "00123"},
      {9999, "9999", "9999", "9999", "09999"}, {123456, "123456", "123456", "123456", "123456"},
      {-5, "0-5", "00-5", "000-5", "0000-5"},
  };
  for (const Fall &f : Faelle) {
    EXPECT_EQ(IntToStr2Stellig(f.n), f.z2) << f.n;
    EXPECT_EQ(IntToStr3Stellig(f.n), f.z3) << f.n;
    EXPECT_EQ(IntToStr4Stellig(f.n), f.z4) << f.n;
    EXPECT_EQ(IntToStr5Stellig(f.n), f.z5) << f.n;
  }
}

TEST(Hilfsfunktionen, TFFlags) {
  // Bit 0 is the first letter, so 5 (binary 0101) sets the first and third letters to T.
  EXPECT_EQ(FlagsToTFStr(5), "TFTF");
  EXPECT_EQ(FlagsToTFStr(0), "FFFF");
  EXPECT_EQ(FlagsToTFStr(15), "TTTT");
  EXPECT_EQ(TFStrToFlags("TFTF"), 5);
  // Only a capital T sets a bit: "tTTT" gives 14, bits 1 to 3. A shorter text sets only its own
  // letters, and a fifth letter is ignored ("FFFFT" gives 0).
  EXPECT_EQ(TFStrToFlags("tTTT"), 14);
  EXPECT_EQ(TFStrToFlags(""), 0);
  EXPECT_EQ(TFStrToFlags("TT"), 3);
  EXPECT_EQ(TFStrToFlags("FFFFT"), 0);
  for (int f = 0; f < 16; ++f) EXPECT_EQ(TFStrToFlags(FlagsToTFStr(quint8(f))), f);
}

TEST(Hilfsfunktionen, ListenElement) {
  struct Fall { const char *Liste; int n; const char *Feld; };
  // Fields count from 1, a closing slash is optional, a field past the end is empty, and empty
  // fields between slashes still count ("//x/" has x as field 3).
  const Fall Faelle[] = {
      {"a/b/c/", 1, "a"}, {"a/b/c/", 3, "c"}, {"a/b/c/", 4, ""}, {"a/b/c/", 8, ""},
      {"a/b", 1, "a"},    {"a/b", 2, ""},     {"a/b", 8, ""},
      {"1/2/3/4/5/6/7/8", 8, "8"}, {"1/2/3/4/5/6/7/8/", 8, "8"}, {"1/2/3/4/5/6/7/8/9/", 8, "8"},
      {"//x/", 3, "x"}, {"//x/", 1, ""}, {"//x/", 2, ""}, {"", 1, ""},
  };
  for (const Fall &f : Faelle)
    EXPECT_EQ(ListenElement(QString::fromLatin1(f.Liste), f.n), QString::fromLatin1(f.Feld)) << f.Liste << " " << f.n;
}

}  // namespace KALVATRON_DATEI
