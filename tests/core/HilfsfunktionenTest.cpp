#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Hilfsfunktionen.h"
#include "fahrzeuge/Zug.h"
#include "haltestellen/FahrstrassenBefehl.h"

#include <gtest/gtest.h>

TEST(Hilfsfunktionen, Zahlentexte) {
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
  EXPECT_EQ(FlagsToTFStr(5), "TFTF");
  EXPECT_EQ(FlagsToTFStr(0), "FFFF");
  EXPECT_EQ(FlagsToTFStr(15), "TTTT");
  EXPECT_EQ(TFStrToFlags("TFTF"), 5);
  EXPECT_EQ(TFStrToFlags("tTTT"), 14);
  EXPECT_EQ(TFStrToFlags(""), 0);
  EXPECT_EQ(TFStrToFlags("TT"), 3);
  EXPECT_EQ(TFStrToFlags("FFFFT"), 0);
  for (int f = 0; f < 16; ++f) EXPECT_EQ(TFStrToFlags(FlagsToTFStr(quint8(f))), f);
}

TEST(Hilfsfunktionen, ListenElement) {
  struct Fall { const char *Liste; int n; const char *Feld; };
  const Fall Faelle[] = {
      {"a/b/c/", 1, "a"}, {"a/b/c/", 3, "c"}, {"a/b/c/", 4, ""}, {"a/b/c/", 8, ""},
      {"a/b", 1, "a"},    {"a/b", 2, ""},     {"a/b", 8, ""},
      {"1/2/3/4/5/6/7/8", 8, "8"}, {"1/2/3/4/5/6/7/8/", 8, "8"}, {"1/2/3/4/5/6/7/8/9/", 8, "8"},
      {"//x/", 3, "x"}, {"//x/", 1, ""}, {"//x/", 2, ""}, {"", 1, ""},
  };
  for (const Fall &f : Faelle)
    EXPECT_EQ(ListenElement(QString::fromLatin1(f.Liste), f.n), QString::fromLatin1(f.Feld)) << f.Liste << " " << f.n;
}

TEST(Hilfsfunktionen, FahrstrassenBefehlTexte) {
  DatenInitialisieren();
  TZug zug;
  zug.Adresse = 12;
  ZugListe = {&zug};
  auto B = [](int Art, int Auswahl, int Speed, int Warte, int Kontakt, int Adr, const char *Text) {
    TFahrstrassenBefehl b;
    b.ZugOderMag = Art; b.BefehlAuswahl = Auswahl; b.Speed = Speed; b.WarteZeit = Warte;
    b.KontaktNr = Kontakt; b.Addresse = Adr; b.BefehlText = QString::fromLatin1(Text);
    return b;
  };
  struct Fall { TFahrstrassenBefehl Befehl; const char *Text; };
  const Fall Faelle[] = {
      {B(0, 3, 0, 0, 0, 0, ""), "Info"},
      {B(1, 1, 80, 1500, 5, 0, ""), "01500 - Kontakt(005)  Lokspeed     - Lok(012) Speed(080) "},
      {B(1, 3, 2, 0, 999, 0, ""), "00000 - Kontakt(999)  LokFunktion - Lok(012) Funktion F2 OFF"},
      {B(1, 4, 10, 0, 0, 0, ""), "00000 - Kontakt(000)  LokFunktion - Lok(012) Funktion F10 ON"},
      {B(1, 5, 1, 0, 0, 0, ""), "00000 - Kontakt(000)  LokFunktion - Lok(012) Funktion F1 ON/OFF"},
      {B(1, 6, 0, 0, 0, 0, ""), " Lok alle Funktionen OFF - Lok(012) "},
      {B(1, 2, 0, 0, 0, 0, ""), ""},
      {B(1, 9, 0, 0, 0, 0, ""), ""},
      {B(10, 0, 0, 0, 3, 17, "Weiche"), "Weiche an Kontakt(003) Mag Art(17) Schalten"},
      {B(10, 1, 0, 0, 3, 17, "Weiche"), "Weiche an Kontakt(003) Mag Art(17) Schalten"},
      {B(10, 2, 0, 0, 3, 17, "Weiche"), ""},
      {B(20, 0, 3, 0, 0, 0, ""), "00000 - Sound Ausgabe an "},
      {B(30, 0, 0, 0, 8, 0, "frei"), "XXXXX - Kontakt(008)- Fahrstrasse Freigeben wenn frei"},
      {B(40, 0, 0, 0, 0, 0, ""), "StartHaltestelle - Signale Auf ROT"},
      {B(41, 0, 0, 0, 0, 0, ""), ""},
      {B(50, 0, 0, 0, 0, 0, ""), ""},
      // A stale train index from a routes file.
      {B(1, 1, 80, 0, 5, 3, ""), "00000 - Kontakt(005)  Lokspeed     - Lok(?\?\?) Speed(080) "},
      {B(1, 6, 0, 0, 0, -1, ""), " Lok alle Funktionen OFF - Lok(?\?\?) "},
  };
  for (const Fall &f : Faelle) EXPECT_EQ(FahrstrassenBefehlText(f.Befehl), QString::fromLatin1(f.Text));
  ZugListe.clear();
}
