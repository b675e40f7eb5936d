/*
 * Tests the number and colour conversions: Val returns a value plus an error code, StrToInt throws
 * EConvertError on bad text, and colours go to text and back and between TColor and QColor.
 */
#include "plattform/Farben.h"
#include "plattform/Zahlen.h"

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

TEST(Zahlen, ValLiestWiePascal) {
  // Code is 0 on success, otherwise the 1-based position where reading stopped. For example, "12a"
  // keeps the digits 1 and 2 and stops at 'a' in position 3, giving 12 and code 3. "$FFFFFFFF"
  // wraps to -1 as 32 bits.
  struct Fall { const char *Text; qint32 Wert; int Code; };
  const Fall Faelle[] = {
      {"123", 123, 0},   {"  42", 42, 0},  {"-7", -7, 0},     {"+8", 8, 0},
      {"$1F", 31, 0},    {"0x10", 16, 0},  {"12a", 12, 3},    {"abc", 0, 1},
      {"", 0, 1},        {"   ", 0, 4},    {"-", 0, 2},       {"$FFFFFFFF", -1, 0},
      {"2147483647", 2147483647, 0},       {"21474836470", 2147483647, 11},
      {"-2147483648", qint32(-2147483648LL), 0}, {"12 ", 12, 3},
  };
  for (const Fall &f : Faelle) {
    // Starting at -1 makes a Val that never sets the code fail the check.
    int code = -1;
    EXPECT_EQ(Val(QString::fromLatin1(f.Text), code), f.Wert) << f.Text;
    EXPECT_EQ(code, f.Code) << f.Text;
  }
}

TEST(Zahlen, StrToIntIstStreng) {
  EXPECT_EQ(StrToInt("0042"), 42);
  EXPECT_EQ(StrToIntDef("x1", 9), 9);
  try {
    StrToInt("12x");
    // Reached only if StrToInt did not throw.
    FAIL() << "no error";
  } catch (const EConvertError &e) {
    EXPECT_EQ(e.Meldung(), QString::fromUtf8("'12x' ist kein gültiger Integerwert"));
  }
  EXPECT_THROW(StrToInt(""), EConvertError);
}

TEST(Zahlen, FarbtexteInBeideRichtungen) {
  struct Fall { TColor Farbe; const char *Text; };
  // Named colours give their cl name; any other colour gives "$" and eight hex digits. Each case
  // is checked in both directions.
  const Fall Faelle[] = {
      {clBlack, "clBlack"}, {clRed, "clRed"}, {clBtnFace, "clBtnFace"}, {clWindow, "clWindow"},
      {clMaroon, "clMaroon"}, {clTeal, "clTeal"}, {TColor(0x00DBF8AB), "$00DBF8AB"},
      {TColor(0x00123456), "$00123456"}, {clNone, "clNone"},
  };
  for (const Fall &f : Faelle) {
    EXPECT_EQ(ColorToString(f.Farbe), QString::fromLatin1(f.Text));
    TColor c = 0;
    ASSERT_TRUE(TryStringToColor(QString::fromLatin1(f.Text), c)) << f.Text;
    EXPECT_EQ(c, f.Farbe) << f.Text;
  }
  TColor c = 0;
  // Name lookup ignores case.
  EXPECT_TRUE(TryStringToColor("CLRED", c));
  EXPECT_EQ(c, clRed);
  EXPECT_FALSE(TryStringToColor("clRosa", c));
  EXPECT_THROW(StringToColor("nix"), EConvertError);
  // $00BBGGRR: maroon is red 128.
  EXPECT_EQ(TColorZuQColor(clMaroon), QColor(128, 0, 0));
  // For 0x00DBF8AB, the low byte AB is red, F8 is green and DB is blue.
  EXPECT_EQ(TColorZuQColor(TColor(0x00DBF8AB)), QColor(0xAB, 0xF8, 0xDB));
  EXPECT_EQ(QColorZuTColor(QColor(0xAB, 0xF8, 0xDB)), TColor(0x00DBF8AB));
}

}  // namespace KALVATRON_DATEI
