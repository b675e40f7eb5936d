// The whole ECoS 2 log-on against the fake station: connect, locomotives, accessories with their
// names, feedback modules, WM_S88_DATEN_OK and WM_VERBINDENFERTIG, then power and the loco views.

#include "BusRekorder.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Nachrichten.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ecos/ProtokolEC2Form.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

namespace KALVATRON_DATEI {

namespace {

// Records the bus with the log-on step at which each message came.
class TBus : public TBusRekorder {
public:
  explicit TBus(const TEcosFenster &W) : TBusRekorder(QStringLiteral("AnmeldeBus")) {
    BeiEmpfang = [this, &W](const TNachricht &) { Schritt.append(W.Station.Anmeldeschritt()); };
  }
  QList<int> Schritt;
};

TFakeEcos *Fake = nullptr;

bool Bis(const std::function<bool()> &Bedingung, qint64 MaxVirtuell = 60000) {
  return BisMitStation(Fake, Bedingung, MaxVirtuell);
}

} // namespace

TEST(EcosMagnetAnmeldung, GanzeAnmeldungInDerRichtigenReihenfolge) {
  TTestProgramm P({"Kalvatron"}, false);
  TFakeEcos F;
  Fake = &F;
  ASSERT_TRUE(F.Starten());
  F.Loks = {{"1001", 20, "V 200", "MM14"}, {"1000", 3, QString::fromUtf8("BR 01 Bär"), "DCC28"}};
  F.Magnetartikel = {{"20001", "6g,6r", QString::fromUtf8("Signal Süd"), true}, {"20000", "5", "Weiche 5", false}};
  F.Module = {{100, 16}, {101, 16}};
  TProtokolEC2Form W;
  TBus Bus(W);
  NachrichtAnAlle(WM_PROJEKTNAME, 0, 3, QStringLiteral("Anlage"));
  W.Station.IpSetzen(QStringLiteral("127.0.0.1"));
  W.Station.PortSetzen(F.Port());
  W.Station.LoksImmerEinlesenSetzen(true);
  W.Station.MagnetArtImmerEinlesenSetzen(true);
  NachrichtAnAlle(WM_POWERONSTART, 3, 1);
  NachrichtAnAlle(WM_VERBINDEN, 3, 0);
  ASSERT_TRUE(Bis([&] { return W.Station.Anmeldeschritt() == 11 && !W.Station.RegistrierenTimerAktiv(); }));

  EXPECT_EQ(W.Station.LokListe().size(), 2);
  ASSERT_EQ(W.Station.MagnetArtListe().size(), 2);
  EXPECT_EQ(W.Station.MagnetArtListe()[0].Name, QString::fromUtf8("Signal Süd"));
  EXPECT_EQ(W.Station.MagnetArtTabelle(6).ID, "20001");
  EXPECT_EQ(W.Station.S88ModulAnzahl(), 2);

  // The commands of the steps in their order (other commands may stand between them).
  const QStringList B = F.Befehle();
  const QStringList Folge = {"request(1, view)",         "get(1, info)",
                             "set(1, stop)",             "request(10, view)",
                             "queryObjects(10, addr, name)", "queryObjects(10, protocol)",
                             "request(11, view)",        "queryObjects(11, addr)",
                             "request(20001, control, force)", "queryObjects(11, name1)",
                             "request(26, view)",        "queryObjects(26,ports)",
                             "request(100, view)",       "set(100, ports[16])",
                             "request(101, view)",       "set(101, ports[16])",
                             "set(1, go)"};
  int Vorher = -1;
  for (const QString &C : Folge) {
    const int i = B.indexOf(C, Vorher + 1);
    EXPECT_GT(i, Vorher) << C.toStdString() << " in " << B.join(" | ").toStdString();
    if (i > Vorher) Vorher = i;
  }
  // The completion messages: the name import's, then the modules' two at step 8, once each.
  const int Mag = Bus.Index(WM_MAG_DATEN_OK);
  const int S88 = Bus.Index(WM_S88_DATEN_OK);
  const int Fertig = Bus.Index(WM_VERBINDENFERTIG);
  ASSERT_GE(Mag, 0);
  ASSERT_GT(S88, Mag);
  EXPECT_EQ(Fertig, S88 + 1);
  EXPECT_EQ(Bus.Schritt[S88], 8);
  EXPECT_EQ(Bus.Anzahl(WM_VERBINDENFERTIG), 1);
  EXPECT_TRUE(W.EC2_RM_Timer.Enabled());
  // A turnout switches after the log-on.
  F.AufzeichnungLeeren();
  NachrichtAnAlle(WM_MAG, 5, 0);
  ASSERT_TRUE(Bis([&] { return F.Befehle().size() >= 2; }, 2000));
  EXPECT_EQ(F.Befehle(), (QStringList{"request(20000, control)", "set(20000, state[0])"}));
  NachrichtAnAlle(WM_TRENNEN, 3, 0);
  Bis([&] { return !F.Verbunden(); }, 2000);
  Fake = nullptr;
}

}  // namespace KALVATRON_DATEI
