// What the station refused, as the kernels report it through the bus's refusal functions: an
// episode from the refusal until a command is carried out or the link goes down, told once per
// teller and episode, and already in force when the broadcast reaches the receivers.

#include "BusMitschrift.h"
#include "core/Ablehnungen.h"
#include "core/Bus.h"
#include "core/StationsVerbindung.h"

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

class Ablehnungen : public ::testing::Test {
protected:
  void SetUp() override { StationsVerbindungZuruecksetzen(); }
  void TearDown() override { StationsVerbindungZuruecksetzen(); }
};

TEST_F(Ablehnungen, EineEpisodeVonDerAblehnungBisZurAusfuehrung) {
  // what a receiver of each report sees of the state
  QStringList Gesehen;
  TBusKernRekorder Empfaenger("Empfaenger");
  Empfaenger.BeiEmpfang = [&](const TNachricht &N) {
    if (N.Msg == WM_MAG_CHANGE || N.Msg == WM_MAG_ABGELEHNT || N.Msg == WM_MAG_ANGENOMMEN)
      Gesehen << QStringLiteral("%1 %2").arg(NachrichtName(N.Msg)).arg(MagnetArtikelIstAbgelehnt(N.WParam));
    if (N.Msg == WM_LOK_ABGELEHNT)
      Gesehen << QStringLiteral("%1 %2 %3").arg(NachrichtName(N.Msg)).arg(LokIstAbgelehnt(N.WParam)).arg(N.Text);
  };

  EXPECT_FALSE(MagnetArtikelAblehnungMelden(2, "Zentrale")) << "nothing to tell while not refused";
  MagnetArtikelAbgelehnt(2, 1, "25 (controlled by somebody else)", 4000);
  EXPECT_EQ(Gesehen, (QStringList{"WM_MAG_CHANGE 1", "WM_MAG_ABGELEHNT 1"}));
  EXPECT_EQ(MagnetArtikelAntwortFrist(2), 4000);
  EXPECT_TRUE(MagnetArtikelAblehnungMelden(2, "Zentrale"));
  EXPECT_TRUE(MagnetArtikelAblehnungMelden(2, "Fahrstrasse A"));
  EXPECT_FALSE(MagnetArtikelAblehnungMelden(2, "Zentrale")) << "once per episode";
  EXPECT_FALSE(MagnetArtikelIstAbgelehnt(3));

  // refused again: the same episode, with the new reason
  MagnetArtikelAbgelehnt(2, -1, "25 (NERROR_NOCONTROL)", 4000);
  EXPECT_FALSE(MagnetArtikelAblehnungMelden(2, "Zentrale"));
  EXPECT_EQ(MagnetArtikelAblehnungsGrund(2), "25 (NERROR_NOCONTROL)");

  // carried out: over before the receivers hear it; the next refusal is a new episode
  Gesehen.clear();
  MagnetArtikelAngenommen(2, 0);
  EXPECT_EQ(Gesehen, (QStringList{"WM_MAG_ANGENOMMEN 0"}));
  EXPECT_TRUE(MagnetArtikelAblehnungsGrund(2).isEmpty());
  MagnetArtikelAbgelehnt(2, -1, "25 (controlled by somebody else)", 4000);
  EXPECT_TRUE(MagnetArtikelAblehnungMelden(2, "Zentrale"));

  // a locomotive is an object of its own (address 2 is not accessory 2)
  Gesehen.clear();
  LokBefehlAbgelehnt(2, "25 (controlled by somebody else)");
  EXPECT_EQ(Gesehen, (QStringList{"WM_LOK_ABGELEHNT 1 25 (controlled by somebody else)"}));
  EXPECT_TRUE(LokAblehnungMelden(2, "Fahrstrasse A"));
  EXPECT_FALSE(LokAblehnungMelden(2, "Fahrstrasse A"));
  LokBefehlAngenommen(2);
  EXPECT_FALSE(LokIstAbgelehnt(2));
  EXPECT_TRUE(MagnetArtikelIstAbgelehnt(2));
}

TEST_F(Ablehnungen, DieVerbindungGehtUndNichtsIstMehrAbgelehnt) {
  StationsVerbindungMelden(true);
  MagnetArtikelAbgelehnt(2, -1, "25 (controlled by somebody else)", 4000);
  LokBefehlAbgelehnt(3, "25 (controlled by somebody else)");
  ASSERT_TRUE(MagnetArtikelAblehnungMelden(2, "Zentrale"));
  StationsVerbindungMelden(false);
  EXPECT_FALSE(MagnetArtikelIstAbgelehnt(2));
  EXPECT_FALSE(LokIstAbgelehnt(3));
  // refused again after the log-on: told again
  StationsVerbindungMelden(true);
  MagnetArtikelAbgelehnt(2, -1, "25 (controlled by somebody else)", 4000);
  EXPECT_TRUE(MagnetArtikelAblehnungMelden(2, "Zentrale"));
}

} // namespace

}  // namespace KALVATRON_DATEI
