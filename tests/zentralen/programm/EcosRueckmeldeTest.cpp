// The ECoS-family feedback modules against the fake station: the module import, the view requests
// by the ids read, WM_S88_DATEN_OK and WM_VERBINDENFERTIG in the log-on, the contact lamps and their
// refresh, and a module's state report reaching the contact list and the track elements.

#include "BusRekorder.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Nachrichten.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ProtokolEC2Form.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Records the bus with the log-on step and the status text at which each message came.
class TBus : public TBusRekorder {
public:
  explicit TBus(const TEcosFenster *W) : TBusRekorder(QStringLiteral("RueckmeldeBus")) {
    BeiEmpfang = [this, W](const TNachricht &) {
      Schritt.append(W ? W->RegistrierSchritt : -1);
      Status.append(W ? W->StatusPanel[1]->text() : QString());
    };
  }
  QList<int> Schritt;
  QStringList Status;
};

TFakeEcos *Fake = nullptr;

void Arbeiten() { StationArbeitenLassen(Fake); }

bool Bis(const std::function<bool()> &Bedingung, qint64 MaxVirtuell = 60000) {
  return BisMitStation(Fake, Bedingung, MaxVirtuell);
}

bool Anmelden(TEcosFenster &W, TFakeEcos &F) {
  W.EC2Ip = QStringLiteral("127.0.0.1");
  W.EC2Port = F.Port();
  NachrichtAnAlle(WM_VERBINDEN, W.Nummer(), 0);
  if (!Bis([&] { return W.EC2Verbunden; }, 4000)) return false;
  return Bis([&] { return W.RegistrierSchritt == 11 && !W.EC2RegistrierenTimer.Enabled(); });
}

QStringList Modulbefehle(const QStringList &Befehle) {
  static const QRegularExpression Modul(QStringLiteral(R"(^(request\(1\d\d, view\)|set\(1\d\d, ports\[16\]\))$)"));
  QStringList L;
  for (const QString &B : Befehle)
    if (Modul.match(B).hasMatch()) L << B;
  return L;
}

QColor Farbe(const QLabel *L) { return L->palette().color(QPalette::Window); }

} // namespace

TEST(EcosRueckmelde, DreiModuleMitLampenAnfragenUndMeldungenInDerAnmeldung) {
  TTestProgramm P({"Kalvatron"}, false);
  TFakeEcos F;
  Fake = &F;
  ASSERT_TRUE(F.Starten());
  F.Module = {{101, 16}, {100, 16}, {102, 16}}; // the station's lists are not sorted
  TProtokolEC2Form W;
  TBus Bus(&W);
  NachrichtAnAlle(WM_POWERONSTART, 3, 1);
  ASSERT_TRUE(Anmelden(W, F));
  EXPECT_EQ(W.S88ModulAnzahl, 3);
  EXPECT_TRUE(W.S88ModuleEingelesen);
  EXPECT_EQ(W.S88ModulTabelle[0].ID, "101");
  EXPECT_EQ(W.S88ModulTabelle[2].KontaktNr[16], 48);
  // Requests by the ids read, in the order read.
  EXPECT_EQ(Modulbefehle(F.Befehle()),
            (QStringList{"request(101, view)", "set(101, ports[16])", "request(100, view)", "set(100, ports[16])",
                         "request(102, view)", "set(102, ports[16])"}));
  // WM_S88_DATEN_OK, then at once WM_VERBINDENFERTIG, while the log-on waits at step 8.
  const int Ok = Bus.Index(WM_S88_DATEN_OK);
  ASSERT_GE(Ok, 0);
  ASSERT_EQ(Bus.Index(WM_VERBINDENFERTIG), Ok + 1);
  EXPECT_EQ(Bus.Schritt[Ok], 8);
  EXPECT_EQ(Bus.Status[Ok], "S88 eingelesen : S88 Module : 3 Gleiskontakte : 48");
  EXPECT_EQ(Bus.Anzahl(WM_VERBINDENFERTIG), 1);
  const QStringList Befehle = F.Befehle();
  EXPECT_LT(Befehle.indexOf("set(102, ports[16])"), Befehle.indexOf("set(1, go)"));
  // Lamps for contacts 1..48 in three rows.
  ASSERT_EQ(W.S88Lampen().size(), 48);
  const QLabel *L17 = W.findChild<QLabel *>("EC2_RM17");
  ASSERT_TRUE(L17);
  EXPECT_EQ(L17->text(), "17");
  EXPECT_EQ(L17->geometry(), QRect(36, 100, 20, 15));
  EXPECT_FALSE(W.findChild<QLabel *>("EC2_RM49"));
  bool Titel = false;
  for (const QLabel *L : W.TabSheetRMKontakte->findChildren<QLabel *>())
    Titel |= L->text() == "Modul 3 / Kontakt 33   -    48";
  EXPECT_TRUE(Titel);
  EXPECT_TRUE(W.EC2_RM_Timer.Enabled());

  // A second import with more modules: count and requests follow, no new lamps.
  F.Module.append({103, 16});
  F.AufzeichnungLeeren();
  W.S88EinlesenButtonClick();
  ASSERT_TRUE(Bis([&] { return W.S88ModulAnzahl == 4; }, 30000));
  EXPECT_EQ(W.S88Lampen().size(), 48);
  EXPECT_TRUE(F.Befehle().contains("set(103, ports[16])"));
  EXPECT_EQ(Bus.Anzahl(WM_VERBINDENFERTIG), 2);
  // The disconnect releases the modules read.
  F.AufzeichnungLeeren();
  NachrichtAnAlle(WM_TRENNEN, 3, 0);
  ASSERT_TRUE(Bis([&] { return !F.Verbunden(); }, 2000));
  EXPECT_EQ(Modulbefehle(F.Befehle()).size(), 0);
  EXPECT_TRUE(F.Befehle().contains("release(103, view)"));
  EXPECT_LT(F.Befehle().indexOf("release(101, view)"), F.Befehle().indexOf("release(100, view)"));
  Fake = nullptr;
}

TEST(EcosRueckmelde, OhneModuleKeineLampenFuerDenLauf) {
  TTestProgramm P({"Kalvatron"}, false);
  TFakeEcos F;
  Fake = &F;
  ASSERT_TRUE(F.Starten());
  TProtokolEC2Form W;
  TBus Bus(&W);
  ASSERT_TRUE(Anmelden(W, F));
  EXPECT_EQ(W.S88ModulAnzahl, 0);
  EXPECT_EQ(Bus.Anzahl(WM_S88_DATEN_OK), 1);
  F.Module = {{100, 16}};
  W.S88EinlesenButtonClick();
  ASSERT_TRUE(Bis([&] { return W.S88ModulAnzahl == 1; }, 30000));
  EXPECT_TRUE(W.S88Lampen().isEmpty());
  TZeitBasis::Instanz().Vorruecken(600); // a refresh without lamps
  Fake = nullptr;
}

TEST(EcosRueckmelde, MeldungErreichtKontaktlisteElementUndLampe) {
  // The whole program: the main window records the reports.
  TTestProgramm P({"Kalvatron"}, false);
  P.Dialoge.AllesBeantworten(mrOk); // the project's missing vehicle database
  P.Start();
  AnzahlGleiskontakte = 96;
  TFakeEcos F;
  Fake = &F;
  ASSERT_TRUE(F.Starten());
  F.Module.clear();
  for (int k = 0; k < 7; ++k) F.Module.append({100 + k, 16}); // seven modules: 112 contacts
  TEcosFenster &W = *ProtokolEC2Form;
  TGleisBildElement E;
  E.GleisKontaktNr = 3;
  TGleisBildElement E2;
  E2.GleisKontaktNr = 96;
  GleisKontaktListe.Kontakt(3)->Elemente.append(&E);
  GleisKontaktListe.Kontakt(96)->Elemente.append(&E2);
  ASSERT_TRUE(Anmelden(W, F));
  EXPECT_EQ(W.S88ModulAnzahl, 7);
  ASSERT_EQ(W.S88Lampen().size(), 112);

  // Module 100, ports 3 and 16 occupied; module 105, port 16 (contact 96).
  ASSERT_TRUE(F.ModulMeldung(100, 0x8004));
  ASSERT_TRUE(F.ModulMeldung(105, 0x8000));
  ASSERT_TRUE(Bis([&] { return GleisKontaktListe.Belegt(96); }, 2000));
  EXPECT_TRUE(GleisKontaktListe.Belegt(3));
  EXPECT_TRUE(GleisKontaktListe.Belegt(16));
  EXPECT_FALSE(GleisKontaktListe.Belegt(4));
  EXPECT_TRUE(E.Besetzt);
  EXPECT_TRUE(E2.Besetzt);
  // Module 106 is beyond the contact list: its report changes nothing, the refresh stays inside.
  ASSERT_TRUE(F.ModulMeldung(106, 0xffff));
  TZeitBasis::Instanz().Vorruecken(500);
  Bis([] { return false; }, 600);
  EXPECT_EQ(Farbe(W.S88Lampen().at(2)), QColor(255, 0, 0));
  EXPECT_EQ(Farbe(W.S88Lampen().at(95)), QColor(255, 0, 0));
  EXPECT_EQ(Farbe(W.S88Lampen().at(3)), QColor(128, 128, 128));
  EXPECT_NE(Farbe(W.S88Lampen().at(96)), QColor(255, 0, 0)); // contact 97 is never read
  // Free again.
  ASSERT_TRUE(F.ModulMeldung(100, 0));
  ASSERT_TRUE(Bis([&] { return !GleisKontaktListe.Belegt(3); }, 2000));
  EXPECT_FALSE(E.Besetzt);
  Bis([] { return false; }, 600);
  EXPECT_EQ(Farbe(W.S88Lampen().at(2)), QColor(128, 128, 128));
  GleisKontaktListe.Kontakt(3)->Elemente.removeAll(&E);
  GleisKontaktListe.Kontakt(96)->Elemente.removeAll(&E2);
  NachrichtAnAlle(WM_TRENNEN, 3, 0);
  Bis([&] { return !F.Verbunden(); }, 2000);
  Fake = nullptr;
}

TEST(EcosRueckmelde, MehrAls32ModuleEndenBei32) {
  TTestProgramm P({"Kalvatron"}, false);
  TFakeEcos F;
  Fake = &F;
  ASSERT_TRUE(F.Starten());
  for (int k = 0; k < 34; ++k) F.Module.append({100 + k, 16});
  TProtokolEC2Form W;
  ASSERT_TRUE(Anmelden(W, F));
  EXPECT_EQ(W.S88ModulAnzahl, 32);
  EXPECT_FALSE(F.Befehle().contains("request(132, view)"));
  EXPECT_TRUE(F.Befehle().contains("set(131, ports[16])"));
  TZeitBasis::Instanz().Vorruecken(600);
  Bis([] { return false; }, 100);
  Fake = nullptr;
}
