// Columns of a line counted from 1, as the project file, the stops and routes file, the trains file
// and the station's lines read them.

#include "plattform/Spalten.h"

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

TEST(Spalten, VonEinsGezaehlt) {
  struct TFall {
    const char *Zeile;
    int Von;
    int Anzahl;
    const char *Ergebnis; // nullptr: a null string
  };
  const TFall Faelle[] = {
      {"027Haltestelle", 1, 3, "027"},        // first columns
      {"abcdef", 2, 3, "bcd"},                // inside
      {"Color $00DBF8AB", 7, -1, "$00DBF8AB"}, // to the end of the line
      {"abc", 3, 1, "c"},                     // the last column
      {"abc", 2, 5, "bc"},                    // the line ends first
      {"abc", 1, 0, ""},                      // no characters asked
      {"abc", 4, 1, nullptr},                 // one past the end
      {"abc", 9, 5, nullptr},                 // far past the end
      {"abc", 0, 2, nullptr},                 // before column 1: not the line's first characters
      {"abc", -3, 5, nullptr},
      {"", 1, 3, nullptr},                    // an empty line
  };
  for (const TFall &f : Faelle) {
    const QString r = Spalten(QString::fromLatin1(f.Zeile), f.Von, f.Anzahl);
    const QString w = QString::fromLatin1(f.Ergebnis);
    EXPECT_EQ(r, w) << f.Zeile << " " << f.Von << " " << f.Anzahl;
    EXPECT_EQ(r.isNull(), f.Ergebnis == nullptr) << f.Zeile << " " << f.Von << " " << f.Anzahl;
  }
}

TEST(Spalten, ZaehltZeichenNichtBytes) {
  const QString Zeile = QString::fromUtf8("001Zürich Hbf");
  EXPECT_EQ(Spalten(Zeile, 4, 6), QString::fromUtf8("Zürich"));
  EXPECT_EQ(Spalten(Zeile, 11), QStringLiteral("Hbf"));
}

} // namespace

}  // namespace KALVATRON_DATEI
