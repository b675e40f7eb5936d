// The train-data editor's lines: a loco function command built from its fields and read back
// with every field where a reader looks for it, the function number of a function's text, and
// the command list's words for a line for all trains.

#include "haltestellen/ZugdatenZeilen.h"

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

TEST(ZugdatenZeilen, FunctionLineBuiltAndReadBack) {
  struct TFall {
    TFunktionFelder Felder;
    const char *Zeile;
    TFunktionFelder Gelesen; // what a reader takes from the line
  };
  const TFall Faelle[] = {
      {{0, 0, 0, ""}, "000-00000-0-", {0, 0, 0, ""}},
      {{17, 500, 1, "F 3-Pfeife"}, "017-00500-1-F 3-Pfeife", {17, 500, 1, "F 3-Pfeife"}},
      {{230, 99999, 2, "F12-Kupplung - hinten"}, "230-99999-2-F12-Kupplung - hinten",
       {230, 99999, 2, "F12-Kupplung - hinten"}},
      // values wider than their fields are held to them, so the reader still finds each field
      {{1234, 123456, 7, "F 0-Licht"}, "999-99999-2-F 0-Licht", {999, 99999, 2, "F 0-Licht"}},
      {{-5, -1, -1, "x"}, "000-00000-0-x", {0, 0, 0, "x"}},
  };
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Zeile);
    const QString z = FunktionZeileBauen(f.Felder);
    EXPECT_EQ(z, f.Zeile);
    TFunktionFelder g;
    ASSERT_TRUE(FunktionZeileLesen(z, g));
    EXPECT_EQ(g.Kontakt, f.Gelesen.Kontakt);
    EXPECT_EQ(g.Delay, f.Gelesen.Delay);
    EXPECT_EQ(g.Zustand, f.Gelesen.Zustand);
    EXPECT_EQ(g.Name, f.Gelesen.Name);
    EXPECT_EQ(FunktionZustandVonText(FunktionZustandText(g.Zustand)), g.Zustand);
  }
}

TEST(ZugdatenZeilen, LinesNotOfTheFormAreNotRead) {
  for (const char *z : {"", "017-00500-1", "01a-00500-1-F 1-x", "017-0050x-1-F 1-x",
                        "017-00500-3-F 1-x", "017-00500- -F 1-x", " 17-00500-1-F 1-x"}) {
    SCOPED_TRACE(z);
    TFunktionFelder f{5, 6, 1, "bleibt"};
    EXPECT_FALSE(FunktionZeileLesen(QString::fromLatin1(z), f));
    EXPECT_EQ(f.Kontakt, 5);
    EXPECT_EQ(f.Name, "bleibt");
  }
  EXPECT_EQ(FunktionZustandVonText("..on.."), -1);
}

TEST(ZugdatenZeilen, FunctionNumberOfAText) {
  struct TFall {
    const char *Name;
    bool Gefunden;
    qint32 Nummer;
  };
  const TFall Faelle[] = {{"F 0-Licht", true, 0},   {"F 3-Pfeife", true, 3}, {"F12-Kupplung", true, 12},
                          {"F16-", true, 16},       {"F", false, 0},         {"", false, 0},
                          {"Licht", false, 0},      {"F  -x", false, 0},     {"F1a-x", false, 0}};
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    qint32 n = -7;
    EXPECT_EQ(FunktionNummer(QString::fromLatin1(f.Name), n), f.Gefunden);
    EXPECT_EQ(n, f.Gefunden ? f.Nummer : -7);
  }
}

TEST(ZugdatenZeilen, CommandWordsOfALineForAllTrains) {
  struct TFall {
    const char *Zeile, *Text;
  };
  const TFall Faelle[] = {
      {"000-00000-012--1", "MagnetArt 012 stellen (1)"},
      {"017-02500-204--0", "An Kontakt 017 - MagnetArt 204 stellen (0) Nach 02500 MSec"},
      {"000-00500-001--0", "MagnetArt 001 stellen (0) Nach 00500 MSec"},
      {"230-00000-999--1", "An Kontakt 230 - MagnetArt 999 stellen (1)"},
      {"kaputt", "kaputt"},
  };
  for (const TFall &f : Faelle) EXPECT_EQ(FurAlleZugeBefehlText(QString::fromLatin1(f.Zeile)), f.Text) << f.Zeile;
}

} // namespace

}  // namespace KALVATRON_DATEI
