// The line of an accessory command for all trains: built from the editor's fields, read back, and
// the fields held to their widths so that the route start finds every field where it looks.

#include "haltestellen/FurAlleZugeZeile.h"

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

struct ZeilenFall {
  bool AnKontakt;
  qint32 Kontakt, Delay, MagnetArt;
  bool Ein;
  const char *Zeile;
  const char *Beschreibung;
  bool Hinzufuegbar;
};

const ZeilenFall ZeilenFaelle[] = {
    // nothing given: no accessory, so the line cannot be added
    {false, 0, 0, 0, false, "000-00000-000--0", "Keine Magnetartikel Nr eingegeben ", false},
    // no accessory wipes the contact and delay words, the line keeps them
    {true, 12, 1500, 0, true, "012-01500-000--1", "Keine Magnetartikel Nr eingegeben ", false},
    // without the tick the contact does not enter the line
    {false, 12, 0, 7, false, "000-00000-007--0", " Magnetartikel Nr 007 auf .OFF.. setzen", true},
    {false, 0, 0, 7, true, "000-00000-007--1", " Magnetartikel Nr 007 auf ..ON.. setzen", true},
    {true, 5, 0, 123, true, "005-00000-123--1", "An Kontakt 005 Magnetartikel Nr 123 auf ..ON.. setzen", true},
    {false, 0, 500, 42, false, "000-00500-042--0", " nach 00500 MSec  Magnetartikel Nr 042 auf .OFF.. setzen", true},
    {true, 999, 99999, 999, true, "999-99999-999--1",
     "An Kontakt 999 nach 99999 MSec  Magnetartikel Nr 999 auf ..ON.. setzen", true},
    // out of their widths: held, never a longer field that shifts the ones after it
    {true, 1234, 123456, 1000, false, "999-99999-999--0",
     "An Kontakt 999 nach 99999 MSec  Magnetartikel Nr 999 auf .OFF.. setzen", true},
    {true, -3, -500, -1, false, "000-00000-000--0", "Keine Magnetartikel Nr eingegeben ", false},
};

TEST(FurAlleZugeZeile, BuildsLineDescriptionAndAddability) {
  for (const ZeilenFall &f : ZeilenFaelle) {
    SCOPED_TRACE(f.Zeile);
    const TFurAlleZugeZeile z = FurAlleZugeZeileBauen(f.AnKontakt, f.Kontakt, f.Delay, f.MagnetArt, f.Ein);
    EXPECT_EQ(z.Zeile.toStdString(), f.Zeile);
    EXPECT_EQ(z.Zeile.size(), 16);
    EXPECT_EQ(z.Beschreibung.toStdString(), f.Beschreibung);
    EXPECT_EQ(z.MagnetArtGegeben, f.Hinzufuegbar);
  }
}

TEST(FurAlleZugeZeile, ReadsBackWhatItBuiltAndRefusesOtherLines) {
  for (const ZeilenFall &f : ZeilenFaelle) {
    SCOPED_TRACE(f.Zeile);
    const TFurAlleZugeZeile z = FurAlleZugeZeileBauen(f.AnKontakt, f.Kontakt, f.Delay, f.MagnetArt, f.Ein);
    TFurAlleZugeFelder g;
    ASSERT_TRUE(FurAlleZugeZeileLesen(z.Zeile, g));
    // a line read back and built again is the same line
    EXPECT_EQ(FurAlleZugeZeileBauen(g.AnKontakt, g.Kontakt, g.Delay, g.MagnetArt, g.Ein).Zeile, z.Zeile);
  }
  TFurAlleZugeFelder g;
  g.Kontakt = 77;
  for (const char *schlecht : {"000-00000-000-0", "000-000000-000--0", "0a0-00000-000--0", "000-00000-000--2",
                               "000+00000-000--0", "", "000-00000-000---"}) {
    SCOPED_TRACE(schlecht);
    EXPECT_FALSE(FurAlleZugeZeileLesen(QString::fromLatin1(schlecht), g));
    EXPECT_EQ(g.Kontakt, 77); // untouched
  }
  ASSERT_TRUE(FurAlleZugeZeileLesen(QStringLiteral("017-02500-204--1"), g));
  EXPECT_TRUE(g.AnKontakt);
  EXPECT_EQ(g.Kontakt, 17);
  EXPECT_EQ(g.Delay, 2500);
  EXPECT_EQ(g.MagnetArt, 204);
  EXPECT_TRUE(g.Ein);
}

TEST(FurAlleZugeZeile, DelayStepsStayWithinFiveDigits) {
  const struct { qint32 Von; int Richtung; qint32 Nach; } Faelle[] = {
      {0, +1, 500},         {0, -1, 0},         {500, -1, 0},         {499, -1, 0},       {501, -1, 1},
      {500, +1, 1000},      {99999, +1, 99999}, {99600, +1, 99999},   {99999, -1, 99499}, {150000, +1, 99999},
      {-20, +1, 500},
  };
  for (const auto &f : Faelle) {
    SCOPED_TRACE(std::to_string(f.Von) + (f.Richtung > 0 ? " +500" : " -500"));
    EXPECT_EQ(FurAlleZugeDelayStellen(f.Von, f.Richtung), f.Nach);
  }
}

TEST(FurAlleZugeZeile, TypedFieldsKeepDigitsUpToTheirWidth) {
  const struct { const char *Text; int Stellen; const char *Bleibt; } Faelle[] = {
      {"123456", 5, "12345"}, {"1a2b3", 5, "123"}, {"", 5, ""}, {"-500", 5, "500"}, {"0045", 3, "004"},
      {" 7 ", 3, "7"},
  };
  for (const auto &f : Faelle) {
    SCOPED_TRACE(f.Text);
    EXPECT_EQ(NurZiffern(QString::fromLatin1(f.Text), f.Stellen).toStdString(), f.Bleibt);
  }
  // full-width digits are no digits 0 to 9
  EXPECT_EQ(NurZiffern(QString::fromUtf8("１2"), 3).toStdString(), "2");
}

} // namespace

}  // namespace KALVATRON_DATEI
