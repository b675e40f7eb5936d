// Opening a project with the command station, against the fake ECoS 2: the log lines and
// progress of the log-on, the station's lists, the start window closed by WM_VERBINDENFERTIG.

#include "BusRekorder.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Einstellungen.h"
#include "rahmen/Fenster.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "core/Daten.h"
#include "core/ProjektDatei.h"
#include "fahrzeuge/Zug.h"
#include "LogBuchRekorder.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ecos/ProtokolEC2Form.h"
#include "zentralen/StationsEinstellungen.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Lets the sockets work while the virtual clock moves in small steps.
bool Bis(TFakeEcos &F, const std::function<bool()> &Bedingung, qint64 MaxVirtuell = 60000) {
  return BisMitStation(&F, Bedingung, MaxVirtuell);
}

QStringList OhneZeit(const QStringList &Zeilen) {
  QStringList r;
  for (QString s : Zeilen) r << s.replace(QRegularExpression("\\d\\d:\\d\\d:\\d\\d"), QString());
  return r;
}

TEST(ProjektOeffnenEcos, MitZentraleBisVerbindenFertig) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Fake.Loks = {{"1000", 3, "BR 01", "DCC28"}, {"1001", 20, "V 200", "MM14"}};
  Fake.Magnetartikel = {{"20000", "5", "Weiche 5", false}};
  Fake.Module = {{100, 16}};

  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  // The project works with the ECoS 2; the interface window points at the fake.
  CentraleTyp = WM_ECOS2_PROTOKOL;
  ASSERT_TRUE(ProjektDateiSchreiben(ProjektEinstellungenPfad(ProjektName)));
  TStationsVerbindungsDaten D;
  D.LoksImmerEinlesen = true;
  D.MagnetArtImmerEinlesen = true;
  D.Ip = "127.0.0.1";
  D.Port = Fake.Port();
  VerbindungsDateiSchreiben("Data/Verbindung.ec2", QString::fromUtf8("Verbindung mit ECOS 2  erstellt "), D);
  ASSERT_TRUE(ProtokolEC2Form);
  ProtokolEC2Form->Station.IpSetzen("127.0.0.1");
  ProtokolEC2Form->Station.PortSetzen(Fake.Port());
  ProtokolEC2Form->Station.LoksImmerEinlesenSetzen(true);
  ProtokolEC2Form->Station.MagnetArtImmerEinlesenSetzen(true);

  TBusRekorder bus{"BusRecorder"};
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  EXPECT_TRUE(ProjektAktiv);
  EXPECT_EQ(CentraleTyp, WM_ECOS2_PROTOKOL);
  EXPECT_TRUE(InfoForm->isVisible());
  EXPECT_EQ(OhneZeit(InfoForm->LogZeilen()).last(), "*  Mit Centrale (Ecos 2) verbinden");
  EXPECT_TRUE(bus.Nummern().contains(WM_VERBINDEN));
  EXPECT_FALSE(InfoForm->ProjektVerbindenIB1SpeedBtn->isEnabled());

  // The log-on runs; WM_VERBINDENFERTIG closes the start window.
  ASSERT_TRUE(Bis(Fake, [] { return !InfoForm->isVisible(); })) << InfoForm->LogZeilen().join('\n').toStdString();
  const QStringList l = OhneZeit(InfoForm->LogZeilen());
  EXPECT_TRUE(l.contains("*** Verbunden mit Ecos 2")) << l.join('\n').toStdString();
  EXPECT_EQ(l.last(), "*** Verbindung mit Ecos 2 **");
  EXPECT_EQ(InfoForm->ProgressBar1->value(), 15);
  EXPECT_TRUE(bus.Nummern().contains(WM_VERBINDENFERTIG));
  EXPECT_TRUE(Fake.Befehle().contains("queryObjects(10, addr, name)"));
  EXPECT_TRUE(KalvatronForm->isVisible());
  EXPECT_TRUE(KalvatronForm->BearbeitenMenu->menuAction()->isEnabled());
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  Bis(Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

// The program with a project on the ECoS 2 whose interface window points at the fake.
void EcosProjekt(TTestProgramm &p, TFakeEcos &Fake) {
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  CentraleTyp = WM_ECOS2_PROTOKOL;
  ASSERT_TRUE(ProjektDateiSchreiben(ProjektEinstellungenPfad(ProjektName)));
  TStationsVerbindungsDaten D;
  D.LoksImmerEinlesen = true;
  D.Ip = "127.0.0.1";
  D.Port = Fake.Port();
  VerbindungsDateiSchreiben("Data/Verbindung.ec2", QString::fromUtf8("Verbindung mit ECOS 2  erstellt "), D);
  ASSERT_TRUE(ProtokolEC2Form);
  ProtokolEC2Form->Station.IpSetzen("127.0.0.1");
  ProtokolEC2Form->Station.PortSetzen(Fake.Port());
  ProtokolEC2Form->Station.LoksImmerEinlesenSetzen(true);
  ProtokolEC2Form->Station.MagnetArtImmerEinlesenSetzen(false);
}

bool EnthaeltZeile(const QString &Zeile) { return OhneZeit(InfoForm->LogZeilen()).contains(Zeile); }

// With the project open only the station's button and the window's own buttons are usable; the
// open, switch and backup buttons stay disabled.
void KnoepfeNachDerAnmeldung(const char *Hinweis) {
  EXPECT_TRUE(InfoForm->ProjektVerbindenIB1SpeedBtn->isEnabled());
  EXPECT_EQ(InfoForm->ProjektVerbindenIB1SpeedBtn->toolTip(), QString::fromUtf8(Hinweis));
  for (QToolButton *b : {InfoForm->SchliessenSpeedButton, InfoForm->SystemBtn, InfoForm->InfoMemoSichtbarBtn})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  for (QToolButton *b : {InfoForm->ProjektNichtVerbindenSpeedBtn, InfoForm->FahrzeugSpeedBtn,
                         InfoForm->ProjektVerwaltenSpeedBtn, InfoForm->SicherungSpeedBtn})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

TEST(ProjektOeffnenEcos, VerbindungInDerAnmeldungVerlorenUndNeuVerbunden) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Fake.Loks = {{"1000", 3, "BR 01", "DCC28"}};
  Fake.Module = {{100, 16}};
  // The station drops the connection in its reply to get(1, info), after the first data line.
  Fake.TrennenInAntwort("get(1, info)", 1);
  TTestProgramm p({"Kalvatron"}, false);
  EcosProjekt(p, Fake);

  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(Bis(Fake, [&] { return Fake.Verbindungen() == 1 && !Fake.Verbunden(); }, 20000))
      << InfoForm->LogZeilen().join('\n').toStdString() << Fake.Befehle().join('|').toStdString();
  ASSERT_TRUE(Bis(Fake, [] { return EnthaeltZeile("*** Verbindung mit Ecos 2 bei der Anmeldung verloren"); }, 5000))
      << InfoForm->LogZeilen().join('\n').toStdString();
  const QStringList l = OhneZeit(InfoForm->LogZeilen());
  EXPECT_EQ(l.mid(l.size() - 2),
            (QStringList{"*** Verbunden mit Ecos 2", "*** Verbindung mit Ecos 2 bei der Anmeldung verloren"}));
  EXPECT_TRUE(InfoForm->isVisible());
  EXPECT_EQ(InfoForm->StationsZustand(), TStationsZustand::Getrennt);
  KnoepfeNachDerAnmeldung("Verbinden mit Zentrale");
  EXPECT_EQ(KalvatronForm->StatusText(0), "Nicht verbunden mit Ecos 2 ");

  // The station's button connects again; this time the log-on runs to its end.
  Fake.SkriptLeeren();
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  EXPECT_EQ(OhneZeit(InfoForm->LogZeilen()).last(), "*  Mit Centrale (Ecos 2) verbinden");
  EXPECT_FALSE(InfoForm->ProjektVerbindenIB1SpeedBtn->isEnabled()); // while it connects
  ASSERT_TRUE(Bis(Fake, [] { return !InfoForm->isVisible(); })) << InfoForm->LogZeilen().join('\n').toStdString();
  EXPECT_EQ(Fake.Verbindungen(), 2);
  EXPECT_EQ(OhneZeit(InfoForm->LogZeilen()).last(), "*** Verbindung mit Ecos 2 **");
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  Bis(Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

// The station lost right after its whole reply to get(1, info), at each millisecond of the reader's
// 30 ms tick: every time the start window ends on the line that the log-on lost the station.
TEST(ProjektOeffnenEcos, VerlustNachDerInfoAntwortInJederPhaseDesLeseTakts) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Fake.Loks = {{"1000", 3, "BR 01", "DCC28"}};
  Fake.NichtAntworten("get(1, info)");
  TTestProgramm p({"Kalvatron"}, false);
  EcosProjekt(p, Fake);
  const QByteArray Antwort =
      "<REPLY get(1, info)>\n1 ECoS2\n1 ProtocolVersion[0.5]\n1 ApplicationVersion[4.2.9]\n"
      "1 HardwareVersion[2.0]\n<END 0 (OK)>\n";
  for (int Phase = 0; Phase < 30; ++Phase) {
    Fake.AufzeichnungLeeren();
    InfoForm->ProjektVerbindenIB1SpeedBtn->click();
    ASSERT_TRUE(Bis(Fake, [&] { return Fake.Befehle().contains("get(1, info)"); }, 20000)) << Phase;
    // The reply and the loss Phase ms after the command arrived, one millisecond at a time.
    for (int t = 0; t < Phase; ++t) {
      StationArbeitenLassen(&Fake);
      TZeitBasis::Instanz().Vorruecken(1);
    }
    Fake.Roh(Antwort);
    Fake.Trennen();
    ASSERT_TRUE(Bis(Fake, [] { return InfoForm->StationsZustand() == TStationsZustand::Getrennt; }, 5000))
        << Phase << InfoForm->LogZeilen().join('\n').toStdString();
    // (The reply to set(1, stop), sent with get(1, info), may come before the loss.)
    const QStringList l = OhneZeit(InfoForm->LogZeilen());
    EXPECT_EQ(l.last(), "*** Verbindung mit Ecos 2 bei der Anmeldung verloren") << Phase;
    EXPECT_EQ(l.count("*** Verbindung mit Ecos 2 bei der Anmeldung verloren"), Phase + 1) << Phase;
    EXPECT_EQ(l.count("*** Verbunden mit Ecos 2"), Phase + 1) << Phase;
    EXPECT_FALSE(ProtokolEC2Form->Station.Verbunden()) << Phase;
  }
}

TEST(ProjektOeffnenEcos, StummeZentraleWartetUndDerStationsknopfGibtDieAnmeldungAuf) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  // The station accepts the connection and then answers nothing at all.
  Fake.Anhalten(true);
  TTestProgramm p({"Kalvatron"}, false);
  EcosProjekt(p, Fake);
  TBusRekorder bus{"BusRecorder"};

  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  // The held replies would keep the fake's helper waiting for them: only events and the clock.
  ASSERT_TRUE(BisMitStation(nullptr, [] { return EnthaeltZeile("*** Verbunden mit Ecos 2"); }, 10000));
  const QString Warten = "*** Anmeldung wartet seit 30 s bei Schritt 4 auf : Lok Adressen und Namen";
  ASSERT_TRUE(BisMitStation(nullptr, [&] { return EnthaeltZeile(Warten); }, 40000))
      << InfoForm->LogZeilen().join('\n').toStdString();
  EXPECT_EQ(OhneZeit(InfoForm->LogZeilen()).last(), Warten);
  // No time limit ends the log-on: two more minutes, and it still waits at step 4.
  BisMitStation(nullptr, [] { return false; }, 120000, 100);
  EXPECT_TRUE(Fake.Verbunden());
  EXPECT_EQ(ProtokolEC2Form->Station.Anmeldeschritt(), 4);
  EXPECT_EQ(OhneZeit(InfoForm->LogZeilen()).filter("Anmeldung wartet").size(), 1);
  EXPECT_TRUE(InfoForm->isVisible());
  KnoepfeNachDerAnmeldung("Zentrale Trennen");

  // The station's button gives the log-on up with the main window's disconnect.
  Fake.AufzeichnungLeeren();
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_EQ(bus.Nummern().count(WM_TRENNEN), 1);
  EXPECT_EQ(OhneZeit(InfoForm->LogZeilen()).last(), "****** PowerOff ****"); // from the disconnect
  EXPECT_FALSE(InfoForm->ProjektVerbindenIB1SpeedBtn->isEnabled()); // until the connection is closed
  ASSERT_TRUE(BisMitStation(nullptr, [&] { return !Fake.Verbunden(); }, 120000, 100));
  ASSERT_TRUE(BisMitStation(nullptr, [] { return InfoForm->StationsZustand() == TStationsZustand::Getrennt; }, 5000));
  const QStringList b = Fake.Befehle();
  ASSERT_FALSE(b.isEmpty());
  EXPECT_EQ(b.mid(b.size() - 2), (QStringList{"set(1, stop)", "release(1, view)"}));
  EXPECT_FALSE(ProtokolEC2Form->Station.Verbunden());
  EXPECT_FALSE(ProtokolEC2Form->Station.RegistrierenTimerAktiv());
  EXPECT_EQ(OhneZeit(InfoForm->LogZeilen()).last(), "*** Anmeldung bei Ecos 2 abgebrochen");
  KnoepfeNachDerAnmeldung("Verbinden mit Zentrale");
  EXPECT_EQ(KalvatronForm->StatusText(0), "Nicht verbunden mit Ecos 2 ");
}

// A train under way when the station is lost; the station comes back with the locomotive standing
// and the user connects again: after the log-on the program's train drives as the station has it,
// and the log book and the start window's log named the train that was under way.
TEST(ProjektOeffnenEcos, NachVerlorenerZentraleStimmenZugUndZentraleWiederUeberein) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Fake.Loks = {{"1000", 3, "BR 01", "DCC28"}, {"1001", 20, "V 200", "MM14"}};
  Fake.Module = {{100, 16}};
  TTestProgramm p({"Kalvatron"}, false);
  EcosProjekt(p, Fake);
  TLogBuchRekorder LogBuch;
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(Bis(Fake, [] { return ProtokolEC2Form->Station.Anmeldeschritt() == 11; })) << InfoForm->LogZeilen().join('\n').toStdString();

  // Two trains of the opened project on the station's locomotives; one runs at 60, the station
  // with it, the other stands.
  auto *Zug = new TZug;
  Zug->EcosID = "1000";
  Zug->Adresse = 3;
  Zug->ZugName = "Personenzug";
  Zug->Richtung = 1;
  Zug->Speed = 60;
  ZugListe.append(Zug);
  auto *Steht = new TZug;
  Steht->EcosID = "1001";
  Steht->Adresse = 20;
  Steht->ZugName = "Rangierlok";
  ZugListe.append(Steht);
  Fake.Loks[0].Speed = 60;

  // Lost: the log book and the start window's log name the train under way.
  Fake.Trennen();
  ASSERT_TRUE(Bis(Fake, [] { return !ProtokolEC2Form->Station.Verbunden(); }, 5000));
  const QString Zeile = "Verbindung verloren, unterwegs waren : Personenzug (Speed 60)";
  EXPECT_EQ(LogBuch.Zeilen().filter("unterwegs"), QStringList{"ECOS 2 : " + Zeile});
  EXPECT_TRUE(EnthaeltZeile("*** ECOS 2 : " + Zeile)) << InfoForm->LogZeilen().join('\n').toStdString();
  EXPECT_EQ(Zug->Speed, 60); // the program does not know better until the station answers

  // The station comes back with the locomotive standing, reversed; the user connects again.
  Fake.Loks[0].Speed = 0;
  Fake.Loks[0].Richtung = 1;
  Fake.AufzeichnungLeeren();
  KalvatronForm->VerbindenMenu->trigger();
  ASSERT_TRUE(Bis(Fake, [&] { return Fake.Verbindungen() == 2 && Fake.Befehle().contains("get(1001, dir, speed)"); }))
      << InfoForm->LogZeilen().join('\n').toStdString();
  ASSERT_TRUE(Bis(Fake, [&] { return Zug->Speed == 0; }, 5000)) << Fake.Befehle().join('|').toStdString();
  Bis(Fake, [] { return false; }, 500);
  // Program and station agree: speed 0, and the program's direction 0 is the station's dir[1].
  EXPECT_EQ(Zug->Speed, Fake.Lok("1000")->Speed);
  EXPECT_EQ(Zug->Richtung, 0);
  EXPECT_EQ(Steht->Speed, 0);
  EXPECT_EQ(Fake.Befehle().count("get(1000, dir, speed)"), 1);
  EXPECT_EQ(Fake.Befehle().count("get(1001, dir, speed)"), 1);
  EXPECT_EQ(LogBuch.Zeilen().filter("unterwegs").size(), 1);

  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  Bis(Fake, [&] { return !Fake.Verbunden(); }, 5000);
  ZugListe.removeAll(Zug);
  ZugListe.removeAll(Steht);
  delete Zug;
  delete Steht;
}

// The log-on after a lost station asks each linked locomotive's direction and speed. A step made
// right after that question, while its answer is on its way, stays: the answer shows the station
// from before the step and does not take it back, and a second loss names the train that the
// station drives. Without a step the answer sets the train as the station has it.
TEST(ProjektOeffnenEcos, SchrittWaehrendDieAntwortUnterwegsIstBleibt) {
  const struct {
    const char *Was;
    bool Schritt;     // a step to 60 as the station receives the question
    int Speed;        // then the train's speed in the program, the station's the same
    QStringList Unterwegs; // the trains named at the second loss
  } Faelle[] = {
      {"step after the question", true, 60, {"ECOS 2 : Verbindung verloren, unterwegs waren : Personenzug (Speed 60)"}},
      {"no step: the answer sets the train", false, 0, {}},
  };
  for (const auto &F : Faelle) {
    SCOPED_TRACE(F.Was);
    TFakeEcos Fake;
    ASSERT_TRUE(Fake.Starten());
    Fake.Loks = {{"1000", 3, "BR 01", "DCC28"}};
    Fake.Module = {{100, 16}};
    TTestProgramm p({"Kalvatron"}, false);
    EcosProjekt(p, Fake);
    InfoForm->ProjektVerbindenIB1SpeedBtn->click();
    ASSERT_TRUE(Bis(Fake, [] { return ProtokolEC2Form->Station.Anmeldeschritt() == 11; }));

    // The train runs at 60 as the station is lost; the station comes back with it standing.
    auto *Zug = new TZug;
    Zug->EcosID = "1000";
    Zug->Adresse = 3;
    Zug->ZugName = "Personenzug";
    Zug->Richtung = 1;
    Zug->Speed = 60;
    ZugListe.append(Zug);
    Fake.Trennen();
    ASSERT_TRUE(Bis(Fake, [] { return !ProtokolEC2Form->Station.Verbunden(); }, 5000));
    Zug->Speed = 0;
    Fake.Loks[0].Speed = 0;

    // The user drives the train again just as the station takes the question.
    bool Gefragt = false;
    QObject::connect(&Fake, &TFakeEcos::BefehlEmpfangen, &Fake, [&](const QString &Befehl) {
      if (Befehl != "get(1000, dir, speed)" || Gefragt) return;
      Gefragt = true;
      if (F.Schritt) Zug->SetLokSpeed(60);
      else Zug->Speed = 60; // the program's idea only, the station does not know it
    });
    KalvatronForm->VerbindenMenu->trigger();
    ASSERT_TRUE(Bis(Fake, [&] { return Gefragt; })) << InfoForm->LogZeilen().join('\n').toStdString();
    ASSERT_TRUE(Bis(Fake, [&] {
      const TEcosStation &S = ProtokolEC2Form->Station;
      return (!F.Schritt || Fake.Lok("1000")->Speed == 60) && S.Verbindung().Unbeantwortet() == 0 &&
             S.Verbindung().Ausstehend() == 0 && S.Parser().AnzahlZeilen() == 0;
    }, 5000)) << Fake.Befehle().join('|').toStdString();
    Bis(Fake, [] { return false; }, 500);
    EXPECT_EQ(Zug->Speed, F.Speed);
    EXPECT_EQ(Fake.Lok("1000")->Speed, F.Speed);

    // Lost again: the line names the train the station drives.
    TLogBuchRekorder LogBuch;
    Fake.Trennen();
    ASSERT_TRUE(Bis(Fake, [] { return !ProtokolEC2Form->Station.Verbunden(); }, 5000));
    EXPECT_EQ(LogBuch.Zeilen().filter("unterwegs"), F.Unterwegs);

    ZugListe.removeAll(Zug);
    delete Zug;
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
