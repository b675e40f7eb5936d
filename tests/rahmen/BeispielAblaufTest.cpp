// The sample's sequence program "Rundfahrt" started by name, as its start button's "Starten" does,
// in the whole program with the fake ECoS 2 on the virtual clock: turnout 1 to branch, BR 01's
// light on, then BR 01 over "Gleis 1 nach Waldheim", driven by the station's feedback reports.
// The program waits for the train in Waldheim and then ends; the start button shows 1 while it
// runs and 0 afterwards.

#include "BeispielAnlage.h"
#include "BeispielProgramm.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "ablauf/AblaufAusfuehrung.h"
#include "core/Daten.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "plattform/Zeitbasis.h"
#include "rahmen/Start.h"
#include "zentralen/ecos/ProtokolEC2Form.h"

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

QStringList Texte(const QList<TAblaufZeile> &Zeilen) {
  QStringList l;
  for (const auto &z : Zeilen) l << z.Text;
  return l;
}

TEST(BeispielAblauf, RundfahrtStellenSchaltenUndFahren) {
  TFakeEcos F;
  TTestProgramm P{{"Kalvatron"}, false};
  Beispiel::MitEcosStarten(F, P);
  if (HasFatalFailure()) return;
  auto Bis = [&](const std::function<bool()> &Bedingung, qint64 Max = 60000) { return BisMitStation(&F, Bedingung, Max); };
  auto Kontakte = [&](std::initializer_list<int> Belegt) {
    quint32 z = 0;
    for (int k : Belegt) z |= 1u << (k - 1);
    ASSERT_TRUE(F.ModulMeldung(100, z));
  };

  THaltestelle *Gleis1 = HaltestelleSuchen("Hauptbahnhof Gleis 1");
  THaltestelle *Waldheim = HaltestelleSuchen("Waldheim");
  ASSERT_TRUE(Gleis1 && Waldheim);
  TZug *Br01 = nullptr;
  for (TZug *z : ZugListe)
    if (z && z->ZugName == "BR 01") Br01 = z;
  ASSERT_TRUE(Br01);
  TGleisBildElement *Taste = nullptr;
  for (TGleisBildElement *e : GleisBildElemente())
    if (e->AblaufProgrammName == Beispiel::AblaufProgramm) Taste = e;
  ASSERT_TRUE(Taste);
  EXPECT_EQ(Taste->Art, 6);
  EXPECT_EQ(Taste->Stellung, 0);

  // the three standing trains occupy contacts 1, 2 and 3
  Kontakte({1, 2, 3});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(3); }, 2000));
  F.AufzeichnungLeeren();

  TAblaufAusfuehrung &A = AblaufAusfuehrung();
  EXPECT_FALSE(A.ProgrammStarten("Gibt es nicht"));
  ASSERT_TRUE(A.ProgrammStarten(Beispiel::AblaufProgramm));
  TAblaufSlot &S = A.Slot(1);
  EXPECT_TRUE(S.ProgrammLaeuft);
  EXPECT_EQ(Taste->Stellung, 1);
  EXPECT_EQ(S.AufgabenZeilen.size(), 3);

  // turnout 1 (object 20000) and the light of BR 01 (object 1000) reach the station, in that order
  const auto Pos = [&](const QString &s) { return F.Befehle().indexOf(s); };
  ASSERT_TRUE(Bis([&] { return Pos("set(1000, func[0, 1])") >= 0; }, 5000)) << F.Befehle().join('\n').toStdString();
  EXPECT_GE(Pos("set(20000, state[1])"), 0) << F.Befehle().join('\n').toStdString();
  EXPECT_LT(Pos("set(20000, state[1])"), Pos("set(1000, func[0, 1])"));

  // the route task starts BR 01 on its tick
  ASSERT_TRUE(Bis([&] { return Br01->ZugStatus == 2; }, 5000));
  EXPECT_EQ(Gleis1->ReservierteFahrstrasse, Gleis1->Fahrstrasse(0));
  ASSERT_TRUE(Bis([&] { return F.Lok("1000") && F.Lok("1000")->Speed > 0; }, 2000));
  EXPECT_EQ(S.WarteZustand, 1);

  // the run: contact 9, 7, then the target contact 4
  Kontakte({2, 3, 9});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(9); }, 2000));
  Kontakte({2, 3, 7});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(7); }, 2000));
  Kontakte({2, 3, 4});
  ASSERT_TRUE(Bis([&] { return Waldheim->HaltestelleElement->ZugZeiger.data() == Br01; }, 10000));
  EXPECT_EQ(F.Lok("1000")->Speed, 0);
  EXPECT_TRUE(S.ProgrammLaeuft) << "the program waits through the waiting time in Waldheim";
  EXPECT_EQ(Taste->Stellung, 1);

  // the waiting time over: the program ends, its button is released
  ASSERT_TRUE(Bis([&] { return !S.ProgrammLaeuft; }, Waldheim->HaltestelleWarteZeit + 5000));
  EXPECT_EQ(Br01->ZugStatus, 0);
  EXPECT_EQ(Taste->Stellung, 0);
  const QStringList Log = Texte(S.Logbuch);
  ASSERT_EQ(Log.size(), 5) << Log.join('\n').toStdString();
  EXPECT_TRUE(Log[0].endsWith(" Ablaufsteuerung : Rundfahrt gestartet")) << Log[0].toStdString();
  EXPECT_TRUE(Log[1].endsWith("* Weiche : 1 gestellt")) << Log[1].toStdString();
  EXPECT_TRUE(Log[2].endsWith("000 BR 01 Funktion F0 (" + (Br01->FunktionenNamen.empty() ? QString()
                                                                                          : Br01->FunktionenNamen[0]) +
                              ") ON Ok"))
      << Log[2].toStdString();
  EXPECT_TRUE(Log[3].endsWith("* Fahrstrasse : Gleis 1 nach Waldheim Beendet")) << Log[3].toStdString();
  EXPECT_EQ(S.Logbuch[3].Farbe, AblaufFarbeGruen);
  EXPECT_EQ(Log[4], "Ablaufsteuerung beendet");
  EXPECT_EQ(A.ProgrammListe, QStringList({Beispiel::AblaufProgramm}));

  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  Bis([&] { return !F.Verbunden(); }, 5000);
}

// The frame's end sequence frees the executor: a watcher still waiting in a slot has no job left
// when the windows are freed.
TEST(BeispielAblauf, FensterFreigebenBeendetDieWaechter) {
  TTestProgramm P{{"Kalvatron"}, false};
  P.Dialoge.AllesBeantworten(mrOk);
  P.Start();
  const int Vorher = TZeitBasis::Instanz().AnzahlJobs();
  int Aktionen = 0;
  AblaufAusfuehrung().Slot(1).WaechterStarten(5, 0, [&] { ++Aktionen; });
  AblaufAusfuehrung().Slot(2).Timer.SetEnabled(true);
  EXPECT_EQ(TZeitBasis::Instanz().AnzahlJobs(), Vorher + 2);
  FensterFreigeben();
  GleisKontaktListe.SetBelegt(5, true);
  TZeitBasis::Instanz().Vorruecken(5000);
  EXPECT_EQ(Aktionen, 0);
  EXPECT_EQ(AblaufAusfuehrung().Slot(1).WaechterAnzahl, 0) << "a fresh executor after the end";
  AblaufAusfuehrungFreigeben();
  GleisKontaktListe.SetBelegt(5, false);
}

} // namespace

}  // namespace KALVATRON_DATEI
