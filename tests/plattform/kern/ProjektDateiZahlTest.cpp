// The number rule of the project settings file, beside Pascal's Val that the other files use.

#include "plattform/Zahlen.h"

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

TEST(ProjektDateiZahl, RegelDerProjektDatei) {
  struct TFall {
    const char *Text;
    qint32 Wert;
    bool Ok;
  };
  const TFall Faelle[] = {
      {"096", 96, true},
      {"  12", 12, true},         // blanks before the number
      {"-5", -5, true},
      {"+7", 7, true},
      {"$1F", 31, true},          // "$" marks hexadecimal
      {"$00DBF8AB", 0x00DBF8AB, true},
      {"$FFFFFFFF", -1, true},    // 32 bits of hexadecimal
      {"2147483647", 2147483647, true},
      {"-2147483648", qint32(-2147483647 - 1), true},
      {"2147483648", 214748364, false}, // stops at the digit that overflows
      {"1a2", 1, false},          // the digits before the bad character
      {"0x9", 0, false},          // unlike Val: no "0x"
      {"\t4", 0, false},          // unlike Val: a tab is no blank
      {"12 ", 12, false},         // a blank after the number is a bad character
      {"", 0, false},
      {"   ", 0, false},
      {"-", 0, false},
      {"$", 0, false},
  };
  for (const TFall &f : Faelle) {
    bool ok = !f.Ok;
    EXPECT_EQ(ProjektDateiZahl(QString::fromLatin1(f.Text), ok), f.Wert) << f.Text;
    EXPECT_EQ(ok, f.Ok) << f.Text;
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
