// The station's link as the layout's run time sees it: actions held while it is down run in the
// order they fell due once it is up, before the run time hears of it; a dropped action never runs.

#include "core/StationsVerbindung.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

class TVerbindungsProtokoll : public TStationsVerbindungDienst {
public:
  explicit TVerbindungsProtokoll(QStringList &Log) : FLog(Log), FVorher(StationsVerbindungDienstSetzen(this)) {}
  ~TVerbindungsProtokoll() override { StationsVerbindungDienstSetzen(FVorher); }
  void VerbindungUnten() override { FLog << QStringLiteral("Unten"); }
  void VerbindungOben() override { FLog << QStringLiteral("Oben"); }

private:
  QStringList &FLog;
  TStationsVerbindungDienst *FVorher;
};

// Every case starts as a program does: no station in play, nothing held (the state is the
// program's, so a case must not see what the one before left).
class StationsVerbindungTest : public ::testing::Test {
protected:
  void SetUp() override { StationsVerbindungZuruecksetzen(); }
  void TearDown() override { StationsVerbindungZuruecksetzen(); }
};

TEST_F(StationsVerbindungTest, WithoutAStationInPlayNothingIsHeld) {
  ASSERT_EQ(StationsVerbindung(), TStationsVerbindung::OhneStation);
  EXPECT_FALSE(StationsVerbindungUnten());
  QStringList l;
  EXPECT_EQ(StationsBefehl([&] { l << "a"; }), 0u);
  EXPECT_EQ(l, QStringList{"a"});
  EXPECT_EQ(GehalteneStationsBefehle(), 0);
}

TEST_F(StationsVerbindungTest, HeldActionsRunInTheirOrderBeforeTheRunTimeHearsTheLinkIsUp) {
  QStringList l;
  TVerbindungsProtokoll Dienst(l);
  StationsVerbindungMelden(false);
  EXPECT_TRUE(StationsVerbindungUnten());
  StationsVerbindungMelden(false); // the state in force: no second report
  EXPECT_EQ(l, QStringList{"Unten"});

  const TGehaltenId a = StationsBefehl([&] { l << "a"; });
  const TGehaltenId b = StationsBefehl([&] { l << "b"; });
  const TGehaltenId c = StationsBefehl([&] { l << "c"; });
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, a);
  EXPECT_NE(c, b);
  StationsBefehlVerwerfen(b); // its owner is gone
  EXPECT_EQ(GehalteneStationsBefehle(), 2);
  EXPECT_EQ(l, QStringList{"Unten"}) << "nothing runs while the link is down";

  StationsVerbindungMelden(true);
  EXPECT_EQ(l, (QStringList{"Unten", "a", "c", "Oben"}));
  EXPECT_EQ(GehalteneStationsBefehle(), 0);
  StationsVerbindungMelden(true);
  EXPECT_EQ(l.size(), 4);
  EXPECT_EQ(StationsBefehl([&] { l << "d"; }), 0u);
  EXPECT_EQ(l.last(), "d") << "up: at once";
}

TEST_F(StationsVerbindungTest, ALinkLostWhileTheHeldActionsRunKeepsTheRestHeld) {
  QStringList l;
  TVerbindungsProtokoll Dienst(l);
  StationsVerbindungMelden(false);
  StationsBefehl([&] {
    l << "a";
    StationsVerbindungMelden(false);
  });
  StationsBefehl([&] { l << "b"; });
  StationsVerbindungMelden(true);
  EXPECT_EQ(l, (QStringList{"Unten", "a", "Unten"}));
  EXPECT_TRUE(StationsVerbindungUnten());
  EXPECT_EQ(GehalteneStationsBefehle(), 1);
  StationsVerbindungMelden(true);
  EXPECT_EQ(l, (QStringList{"Unten", "a", "Unten", "b", "Oben"}));
}

TEST_F(StationsVerbindungTest, ResettingForANewStartDropsTheHeldActions) {
  QStringList l;
  StationsVerbindungMelden(false);
  StationsBefehl([&] { l << "a"; });
  StationsVerbindungZuruecksetzen();
  EXPECT_EQ(StationsVerbindung(), TStationsVerbindung::OhneStation);
  EXPECT_EQ(GehalteneStationsBefehle(), 0);
  StationsVerbindungMelden(true);
  EXPECT_TRUE(l.isEmpty()) << "an action of the run before never runs";
}

} // namespace

}  // namespace KALVATRON_DATEI
