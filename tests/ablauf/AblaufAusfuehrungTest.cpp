// The executor with its two slots: the owner, programs started by name from the start buttons,
// loading a program into a slot, and the end of the run.

#include "AblaufTestHilfe.h"
#include "ablauf/AblaufAusfuehrung.h"
#include "gleisbild/GleisKontaktListe.h"

namespace {

class AblaufAusfuehrungTest : public TAblaufWelt {
protected:
  void SetUp() override {
    TAblaufWelt::SetUp();
    AblaufUhrzeit = [] { return QStringLiteral("12:00:00"); };
  }
  void TearDown() override {
    AblaufAusfuehrungFreigeben();
    for (int k = 1; k <= 96; ++k) GleisKontaktListe.SetBelegt(k, false);
    TAblaufWelt::TearDown();
  }
};

// Freeing the executor (the frame's end sequence) cancels both slots' timers and watchers: no job
// of theirs is left, none fires later, and the next use gets fresh slots.
TEST_F(AblaufAusfuehrungTest, FreigebenBeendetJedenJobBeiderSlots) {
  const int JobsVorher = TZeitBasis::Instanz().AnzahlJobs();
  TAblaufAusfuehrung &a = AblaufAusfuehrung();
  EXPECT_EQ(&AblaufAusfuehrung(), &a);
  EXPECT_EQ(a.Slot(1).Art.Nummer, 1);
  EXPECT_EQ(a.Slot(2).Art.Nummer, 2);
  int Aktionen = 0;
  for (int n = 1; n <= 2; ++n) {
    a.Slot(n).Timer.SetEnabled(true);
    a.Slot(n).WaechterStarten(5, 1000, [&] { ++Aktionen; });
  }
  EXPECT_EQ(TZeitBasis::Instanz().AnzahlJobs(), JobsVorher + 4);
  AblaufAusfuehrungFreigeben();
  EXPECT_EQ(TZeitBasis::Instanz().AnzahlJobs(), JobsVorher);
  GleisKontaktListe.SetBelegt(5, true);
  TZeitBasis::Instanz().Vorruecken(5000);
  EXPECT_EQ(Aktionen, 0);
  TAblaufAusfuehrung &Neu = AblaufAusfuehrung();
  EXPECT_EQ(Neu.Slot(1).WaechterAnzahl, 0);
  EXPECT_FALSE(Neu.Slot(2).Timer.Enabled());
}

} // namespace
