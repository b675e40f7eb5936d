// The ECoS-family feedback modules against the fake station: the module import, the view requests
// by the ids read, WM_S88_DATEN_OK and WM_VERBINDENFERTIG in the log-on, the contact lamps and their
// refresh, and a module's state report reaching the contact list and the track elements.

#include "BusRekorder.h"
#include "EcosStationTestZugang.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Nachrichten.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ecos/ProtokolEC2Form.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

namespace KALVATRON_DATEI {

namespace {

// Records the bus with the log-on step and the status text at which each message came.
class TBus : public TBusRekorder {
public:
  explicit TBus(const TEcosFenster *W) : TBusRekorder(QStringLiteral("RueckmeldeBus")) {
    BeiEmpfang = [this, W](const TNachricht &) {
      Schritt.append(W ? W->Station.Anmeldeschritt() : -1);
      Status.append(W ? W->StatusPanel[1]->text() : QString());
    };
  }
  QList<int> Schritt;
  QStringList Status;
};

TFakeEcos *Fake = nullptr;

bool Bis(const std::function<bool()> &Bedingung, qint64 MaxVirtuell = 60000) {
  return BisMitStation(Fake, Bedingung, MaxVirtuell);
}

bool Anmelden(TEcosFenster &W, TFakeEcos &F) {
  W.Station.IpSetzen(QStringLiteral("127.0.0.1"));
  W.Station.PortSetzen(F.Port());
  NachrichtAnAlle(WM_VERBINDEN, W.Nummer(), 0);
  if (!Bis([&] { return W.Station.Verbunden(); }, 4000)) return false;
  return Bis([&] { return W.Station.Anmeldeschritt() == 11 && !W.Station.RegistrierenTimerAktiv(); });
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
  EXPECT_EQ(W.Station.S88ModulAnzahl(), 3);
  EXPECT_TRUE(W.Station.S88ModuleEingelesen());
  EXPECT_EQ(W.Station.S88ModulTabelle(0).ID, "101");
  EXPECT_EQ(W.Station.S88ModulTabelle(2).KontaktNr[16], 48);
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
  ASSERT_TRUE(Bis([&] { return W.Station.S88ModulAnzahl() == 4; }, 30000));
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
  EXPECT_EQ(W.Station.S88ModulAnzahl(), 0);
  EXPECT_EQ(Bus.Anzahl(WM_S88_DATEN_OK), 1);
  F.Module = {{100, 16}};
  W.S88EinlesenButtonClick();
  ASSERT_TRUE(Bis([&] { return W.Station.S88ModulAnzahl() == 1; }, 30000));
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
  EXPECT_EQ(W.Station.S88ModulAnzahl(), 7);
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

// "S88 Einlesen" keeps the reader at 30 ms, and a step takes the whole module reply with the
// feedback event behind it: the contact is occupied one tick later.
TEST(EcosRueckmelde, NachS88EinlesenKommtDieMeldungImNaechstenTakt) {
  TTestProgramm P({"Kalvatron"}, false);
  P.Dialoge.AllesBeantworten(mrOk);
  P.Start();
  AnzahlGleiskontakte = 96;
  TFakeEcos F;
  Fake = &F;
  ASSERT_TRUE(F.Starten());
  F.Module = {{100, 16}};
  TEcosFenster &W = *ProtokolEC2Form;
  ASSERT_TRUE(Anmelden(W, F));
  W.S88EinlesenButtonClick();
  EXPECT_EQ(W.Station.ClientThread().Interval(), 30);
  ASSERT_TRUE(Bis([&] { return W.Station.Parser().AnzahlZeilen() == 0 && W.Station.S88ModulAnzahl() == 1; }, 30000));
  EXPECT_EQ(W.Station.ClientThread().Interval(), 30);
  ASSERT_FALSE(GleisKontaktListe.Belegt(5));
  QStringList Zeilen{"<REPLY queryObjects(26,ports)>", "100 ports[16]", "<END 0 (OK)>"};
  for (int i = 0; i < 10; ++i) Zeilen << QStringLiteral("<REPLY set(2000%1, state[1])>").arg(i) << "<END 0 (OK)>";
  Zeilen << "<EVENT 100>" << "100 state[0x10]" << "<END 0 (OK)>";
  TEcosStationTestZugang::Parser(W.Station).StationsZeilen(Zeilen);
  TZeitBasis::Instanz().Vorruecken(30);
  EXPECT_TRUE(GleisKontaktListe.Belegt(5));
  EXPECT_EQ(W.Station.Parser().AnzahlZeilen(), 0);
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
  EXPECT_EQ(W.Station.S88ModulAnzahl(), 32);
  EXPECT_FALSE(F.Befehle().contains("request(132, view)"));
  EXPECT_TRUE(F.Befehle().contains("set(131, ports[16])"));
  TZeitBasis::Instanz().Vorruecken(600);
  Bis([] { return false; }, 100);
  Fake = nullptr;
}

// The station tells its power state and occupied contacts only when asked: the log-on asks them
// after the module views. Here the station refuses the log-on's set(1, stop), so only the answer to
// the question tells the power; the first connection finds contacts 3 and 12 occupied, the second
// contact 1.
TEST(EcosRueckmelde, PowerUndBelegteKontakteBeimVerbindenErfragt) {
  TTestProgramm P({"Kalvatron"}, false);
  P.Dialoge.AllesBeantworten(mrOk); // the project's missing vehicle database
  P.Start();
  AnzahlGleiskontakte = 96;
  TFakeEcos F;
  Fake = &F;
  ASSERT_TRUE(F.Starten());
  TEcosFenster &W = *ProtokolEC2Form;
  TBusRekorder Bus{"ZustandBus"};
  const struct {
    bool PowerAn;
    quint32 Modul100;
    int Power;              // the display's state after the log-on
    QList<int> Belegt, Frei; // contacts
  } Faelle[] = {{false, 0x804, 0, {3, 12}, {1, 4, 11, 13, 17}}, {true, 0x1, 1, {1}, {3, 12}}};
  for (const auto &Fall : Faelle) {
    F.Module = {{100, 16, Fall.Modul100}, {101, 16, 0}};
    F.PowerAn = Fall.PowerAn;
    F.Fehler("set(1, stop)", 25, "controlled by somebody else");
    F.AufzeichnungLeeren();
    Bus.Liste.clear();
    W.PowerZustand = -1;
    ASSERT_TRUE(Anmelden(W, F));
    ASSERT_TRUE(Bis([&] { return W.PowerZustand != -1 && Bus.Anzahl(WM_S88_CHANGE2) == 2; }, 4000));
    EXPECT_EQ(W.PowerZustand, Fall.Power);
    EXPECT_EQ(F.PowerAn, Fall.PowerAn); // nothing switched the station
    // The questions follow the views, after the modules' completion messages.
    const QStringList B = F.Befehle();
    EXPECT_GT(B.indexOf("get(1, status)"), B.indexOf("set(101, ports[16])"));
    EXPECT_EQ(B.indexOf("get(100, state)"), B.indexOf("get(1, status)") + 1);
    EXPECT_EQ(B.indexOf("get(101, state)"), B.indexOf("get(1, status)") + 2);
    EXPECT_EQ(Bus.Anzahl(WM_S88_DATEN_OK), 1);
    EXPECT_EQ(Bus.Anzahl(WM_VERBINDENFERTIG), 1);
    TZeitBasis::Instanz().Vorruecken(500);
    Bis([] { return false; }, 600);
    for (int n : Fall.Belegt) {
      EXPECT_TRUE(GleisKontaktListe.Belegt(n)) << n;
      EXPECT_EQ(Farbe(W.S88Lampen().at(n - 1)), QColor(255, 0, 0)) << n;
    }
    for (int n : Fall.Frei) {
      EXPECT_FALSE(GleisKontaktListe.Belegt(n)) << n;
      EXPECT_EQ(Farbe(W.S88Lampen().at(n - 1)), QColor(128, 128, 128)) << n;
    }
    NachrichtAnAlle(WM_TRENNEN, 3, 0);
    ASSERT_TRUE(Bis([&] { return !F.Verbunden(); }, 2000));
  }
  Fake = nullptr;
}

// Contacts are numbered by the module's id, as the state events are (100: contacts 1 to 16, 101:
// 17 to 32 ...), whatever the order of the station's list and with gaps between the ids; the page
// shows one row per module read, in the order of the contacts.
TEST(EcosRueckmelde, KontakteNachModulId) {
  const struct {
    QList<int> Ids;
    QStringList Titel;              // top to bottom
    QList<int> ErsterKontakt;       // of the table's modules, in the station's order
    int Lampen;                     // size of the lamp list (contacts up to the highest)
    QList<int> OhneLampe;           // contacts without a lamp
    int Meldend, MeldendesModul;    // a state event of this id arrives as this module number
  } Faelle[] = {
      {{101, 100}, {"Modul 1 / Kontakt 1   -    16", "Modul 2 / Kontakt 17   -    32"}, {17, 1}, 32, {}, 101, 2},
      {{100, 102}, {"Modul 1 / Kontakt 1   -    16", "Modul 3 / Kontakt 33   -    48"}, {1, 33}, 48, {17, 32}, 102, 3},
  };
  for (const auto &Fall : Faelle) {
    TTestProgramm P({"Kalvatron"}, false);
    TFakeEcos F;
    Fake = &F;
    ASSERT_TRUE(F.Starten());
    F.Module.clear();
    for (int Id : Fall.Ids) F.Module.append({Id, 16});
    TProtokolEC2Form W;
    TBusRekorder Bus{"ModulBus"};
    ASSERT_TRUE(Anmelden(W, F));
    ASSERT_EQ(W.Station.S88ModulAnzahl(), Fall.Ids.size());
    for (int k = 0; k < Fall.Ids.size(); ++k) {
      EXPECT_EQ(W.Station.S88ModulTabelle(k).ID, QString::number(Fall.Ids[k]));
      EXPECT_EQ(W.Station.S88ModulTabelle(k).KontaktNr[1], Fall.ErsterKontakt[k]);
      EXPECT_EQ(W.Station.S88ModulTabelle(k).KontaktNr[16], Fall.ErsterKontakt[k] + 15);
    }
    QList<const QLabel *> Titel;
    for (const QLabel *L : W.TabSheetRMKontakte->findChildren<QLabel *>())
      if (L->text().startsWith("Modul ")) Titel << L;
    std::sort(Titel.begin(), Titel.end(), [](const QLabel *a, const QLabel *b) { return a->y() < b->y(); });
    QStringList Texte;
    for (const QLabel *L : Titel) Texte << L->text();
    EXPECT_EQ(Texte, Fall.Titel);
    ASSERT_EQ(W.S88Lampen().size(), Fall.Lampen);
    for (int n : Fall.OhneLampe) {
      EXPECT_FALSE(W.S88Lampen().at(n - 1)) << n;
      EXPECT_FALSE(W.findChild<QLabel *>(QStringLiteral("EC2_RM%1").arg(n))) << n;
    }
    // The second row holds the higher module's contacts.
    const QLabel *Zweite = W.findChild<QLabel *>(QStringLiteral("EC2_RM%1").arg(Fall.Lampen - 15));
    ASSERT_TRUE(Zweite);
    EXPECT_EQ(Zweite->geometry(), QRect(36, 100, 20, 15));
    Bus.Liste.clear();
    ASSERT_TRUE(F.ModulMeldung(Fall.Meldend, 0x1));
    ASSERT_TRUE(Bis([&] { return Bus.Anzahl(WM_S88_CHANGE2) == 1; }, 2000));
    EXPECT_EQ(Bus.Von(WM_S88_CHANGE2).value(0).WParam, Fall.MeldendesModul);
    NachrichtAnAlle(WM_TRENNEN, 3, 0);
    Bis([&] { return !F.Verbunden(); }, 2000);
    Fake = nullptr;
  }
}

}  // namespace KALVATRON_DATEI
