// The station's link as the layout's run time sees it: what is held while it is down goes out once
// it is up, before the run time hears of it; a dropped action never runs. One held command per
// locomotive and per accessory, the newest, in the order of each one's newest command, the run
// time's stops first.

#include "core/StationsVerbindung.h"

#include <QStringList>
#include <functional>
#include <vector>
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

// Records what goes out, as "L3 20" (locomotive, speed), "M5 1" (accessory, position), "S a" (step).
struct TAusgang {
  QStringList Log;
  QStringList Verworfen;
  void Lok(qint32 Nr, qint32 Speed, bool Vorrang = false, quint64 Reihe = 0) {
    TLokZustand Z;
    Z.Speed = Speed;
    LokBefehlHalten(
        Nr, Z, [this, Nr](const TLokZustand &S) { Log << QStringLiteral("L%1 %2").arg(Nr).arg(S.Speed); },
        [this, Nr, Speed] { Verworfen << QStringLiteral("L%1 %2").arg(Nr).arg(Speed); }, Vorrang, Reihe);
  }
  void Magnet(qint32 Nr, qint32 Stellung) {
    MagnetartikelBefehlHalten(
        Nr, Stellung, [this, Nr](qint32 S) { Log << QStringLiteral("M%1 %2").arg(Nr).arg(S); },
        [this, Nr, Stellung] { Verworfen << QStringLiteral("M%1 %2").arg(Nr).arg(Stellung); });
  }
  void Schritt(const QString &Name) {
    StationsBefehl([this, Name] { Log << QStringLiteral("S ") + Name; });
  }
};

TEST_F(StationsVerbindungTest, OneCommandPerObjectItsNewestAtItsNewestPlace) {
  // Each locomotive and accessory goes out once, with its newest command, at the place of that
  // command; the steps keep theirs. The older commands are told they were dropped.
  StationsVerbindungMelden(false);
  TAusgang A;
  A.Lok(3, 20);
  A.Magnet(5, 1);
  A.Lok(4, 60);
  A.Schritt("a");
  A.Lok(3, 30);
  A.Magnet(6, 0);
  A.Magnet(5, 0);
  A.Lok(3, 0);
  EXPECT_EQ(GehalteneStationsBefehle(), 5);
  ASSERT_NE(GehaltenerLokZustand(3), nullptr);
  EXPECT_EQ(GehaltenerLokZustand(3)->Speed, 0);
  ASSERT_NE(GehalteneStellung(5), nullptr);
  EXPECT_EQ(*GehalteneStellung(5), 0);
  EXPECT_EQ(GehalteneStellung(7), nullptr);
  EXPECT_EQ(A.Verworfen, (QStringList{"L3 20", "M5 1", "L3 30"}));
  EXPECT_TRUE(A.Log.isEmpty());
  StationsVerbindungMelden(true);
  EXPECT_EQ(A.Log, (QStringList{"L4 60", "S a", "M6 0", "M5 0", "L3 0"}));
  EXPECT_EQ(GehalteneStationsBefehle(), 0);
}

TEST_F(StationsVerbindungTest, TheRunTimesStopsGoFirstWhileTheyStayStops) {
  // A stop of the run time goes before everything else; a newer command that leaves the speed at
  // 0 keeps it a stop, one that drives on makes it an ordinary command at its own place.
  struct TFall {
    const char *Name;
    std::function<void(TAusgang &)> Danach; // given after the stop of locomotive 3
    QStringList Erwartet;
  };
  const TFall Faelle[] = {
      {"nur der Halt", [](TAusgang &) {}, {"L3 0", "M5 1", "L4 40"}},
      {"danach noch einmal 0", [](TAusgang &A) { A.Lok(3, 0); }, {"L3 0", "M5 1", "L4 40"}},
      {"danach weiter mit 25", [](TAusgang &A) { A.Lok(3, 25); }, {"M5 1", "L4 40", "L3 25"}},
  };
  for (const TFall &F : Faelle) {
    SCOPED_TRACE(F.Name);
    StationsVerbindungZuruecksetzen();
    StationsVerbindungMelden(false);
    TAusgang A;
    A.Magnet(5, 1);
    A.Lok(4, 40);
    A.Lok(3, 0, true);
    F.Danach(A);
    StationsVerbindungMelden(true);
    EXPECT_EQ(A.Log, F.Erwartet);
  }
}

TEST_F(StationsVerbindungTest, ACommandGivenEarlierKeepsItsPlaceAndAKernelTakesThemOneByOne) {
  // A command given before it was held (a kernel holds what its box did not answer) keeps its own
  // order number; a kernel that sends one at a time takes them in the same order.
  StationsVerbindungMelden(false);
  const quint64 Frueh = StationsBefehlReihe();
  TAusgang A;
  A.Magnet(5, 1);
  A.Lok(3, 10, false, Frueh);
  EXPECT_TRUE(NaechstenGehaltenenSenden());
  EXPECT_EQ(A.Log, QStringList{"L3 10"});
  EXPECT_TRUE(NaechstenGehaltenenSenden());
  EXPECT_EQ(A.Log, (QStringList{"L3 10", "M5 1"}));
  EXPECT_FALSE(NaechstenGehaltenenSenden());
  EXPECT_EQ(StationsVerbindung(), TStationsVerbindung::Unten) << "the link is the kernel's to report";
}

TEST_F(StationsVerbindungTest, AnOwnerThatGoesTakesItsOwnAndOnlyANewerCommandIsTold) {
  StationsVerbindungMelden(false);
  int Besitzer = 0;
  QStringList Log, Verworfen;
  LokBefehlHalten(3, {}, [&](const TLokZustand &) { Log << "L3"; }, [&] { Verworfen << "L3"; }, false, 0, &Besitzer);
  MagnetartikelBefehlHalten(5, 1, [&](qint32) { Log << "M5"; }, [&] { Verworfen << "M5"; }, 0, &Besitzer);
  const TGehaltenId Id = MagnetartikelBefehlHalten(6, 1, [&](qint32) { Log << "M6"; }, [&] { Verworfen << "M6"; });
  LokBefehlHalten(4, {}, [&](const TLokZustand &) { Log << "L4"; }, [&] { Verworfen << "L4"; });
  GehalteneDesBesitzersVerwerfen(&Besitzer);
  StationsBefehlVerwerfen(Id);
  EXPECT_TRUE(LokBefehlVerwerfen(4));
  EXPECT_FALSE(LokBefehlVerwerfen(4));
  EXPECT_EQ(Verworfen, QStringList{"L4"}) << "only a newer command is told to the one it replaces";
  EXPECT_EQ(GehalteneStationsBefehle(), 0);
  StationsVerbindungMelden(true);
  EXPECT_TRUE(Log.isEmpty());
}

// A kernel's word that what is held waits for the station's Go stands only while the link is down
// and ends with the link's next report: a later outage does not inherit it.
TEST_F(StationsVerbindungTest, AWaitForTheGoStandsOnlyUntilTheLinksNextReport) {
  StationsVerbindungWartetAufGoMelden(true);
  EXPECT_FALSE(StationsVerbindungWartetAufGo()) << "no station in play";
  StationsVerbindungMelden(false);
  StationsVerbindungWartetAufGoMelden(true);
  EXPECT_TRUE(StationsVerbindungWartetAufGo());
  StationsVerbindungMelden(true);
  EXPECT_FALSE(StationsVerbindungWartetAufGo()) << "up";
  StationsVerbindungWartetAufGoMelden(true);
  StationsVerbindungMelden(false);
  EXPECT_FALSE(StationsVerbindungWartetAufGo()) << "the next outage";
  StationsVerbindungWartetAufGoMelden(true);
  StationsVerbindungMelden(false); // asked to connect again while down
  EXPECT_FALSE(StationsVerbindungWartetAufGo()) << "a report of the state in force ends it too";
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

// Each command over a confirmed state of 12 forward, light off, with the meaning it has live: a
// toggle stops the train and reverses the newest direction (so a speed before it is gone and two
// give the first direction back), a set direction stops it in that direction, a function key
// switches its function.
TEST_F(StationsVerbindungTest, HeldCommandsTakeTheirLiveMeaningInTheirOrder) {
  using B = TLokBefehl;
  struct TFall {
    const char *Name;
    std::vector<TLokBefehl> Befehle;
    qint32 Speed, Richtung;
    bool Licht, F1;
  };
  const std::vector<TFall> Faelle{
      {"direction", {B::Wenden()}, 0, 0, false, false},
      {"direction, speed 30", {B::Wenden(), B::Fahren(30)}, 30, 0, false, false},
      {"speed 30, direction", {B::Fahren(30), B::Wenden()}, 0, 0, false, false},
      {"direction twice", {B::Wenden(), B::Wenden()}, 0, 1, false, false},
      {"direction, speed 30, direction", {B::Wenden(), B::Fahren(30), B::Wenden()}, 0, 1, false, false},
      {"set reverse twice", {B::RichtungSetzen(0), B::RichtungSetzen(0)}, 0, 0, false, false},
      {"set reverse, speed 120", {B::RichtungSetzen(0), B::Fahren(120)}, 120, 0, false, false},
      {"the same key twice", {B::FunktionWechseln(1), B::FunktionWechseln(1)}, 12, 1, false, false},
      {"two keys", {B::FunktionWechseln(0), B::FunktionWechseln(1)}, 12, 1, true, true},
      {"light set on twice", {B::Funktion(0, true), B::Funktion(0, true)}, 12, 1, true, false},
      {"function 17 does not exist", {B::FunktionWechseln(17)}, 12, 1, false, false},
  };
  for (const TFall &F : Faelle) {
    SCOPED_TRACE(F.Name);
    TLokZustand Z;
    Z.Speed = 12;
    Z.Richtung = 1;
    for (const TLokBefehl &Befehl : F.Befehle) LokBefehlAnwenden(Z, Befehl);
    EXPECT_EQ(Z.Speed, F.Speed);
    EXPECT_EQ(Z.Richtung, F.Richtung);
    EXPECT_EQ(Z.Funktion[0], F.Licht);
    EXPECT_EQ(Z.Funktion[1], F.F1);
  }
}

// The command being given is the outermost one (a toggle's own speed 0 inside it does not count),
// a kernel's drop marks it, and nothing is given outside a scope.
TEST_F(StationsVerbindungTest, TheCommandBeingGivenIsTheOutermostAndItsDropIsTold) {
  EXPECT_EQ(GegebenerLokBefehl(), nullptr);
  GegebenenLokBefehlVerwerfen(); // none being given: nothing happens
  TLokZustand Vorher;
  Vorher.Speed = 12;
  {
    const TLokBefehlGeben Aussen(TLokBefehl::Wenden(), Vorher);
    {
      const TLokBefehlGeben Innen(TLokBefehl::Fahren(0));
      EXPECT_FALSE(Innen.Aussen());
      ASSERT_NE(GegebenerLokBefehl(), nullptr);
      ASSERT_EQ(GegebenerLokBefehl()->size(), 1u);
      EXPECT_EQ(GegebenerLokBefehl()->front().Art, TLokBefehl::TArt::Umkehren);
      EXPECT_EQ(GegebenerLokBefehlVorher()->Speed, 12);
      GegebenenLokBefehlVerwerfen();
      EXPECT_FALSE(Innen.Verworfen());
    }
    EXPECT_TRUE(Aussen.Aussen());
    EXPECT_TRUE(Aussen.Verworfen());
  }
  EXPECT_EQ(GegebenerLokBefehl(), nullptr);
  const TLokBefehlGeben Neu(TLokBefehl::Fahren(30));
  EXPECT_FALSE(Neu.Verworfen()) << "a drop belongs to its own command";
  EXPECT_EQ(GegebenerLokBefehlVorher(), nullptr) << "given without the giver's state";
}

}  // namespace KALVATRON_DATEI
