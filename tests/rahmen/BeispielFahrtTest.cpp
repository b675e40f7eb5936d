// The sample layout runs a train from stop to stop, the same script twice: the whole program with
// the fake ECoS 2 (the contacts reported by the station), and the program opened without a station
// (the contacts set in the contact list), on the virtual clock.
// The run:
// BR 01 from "Hauptbahnhof Gleis 1" to Waldheim over the route "Gleis 1 nach Waldheim", driven by
// the station's feedback reports (module 100: contacts 1..16), then the next route offered at
// Waldheim and started by a click on its signal. A bus recorder takes the virtual time of every
// switching and driving message; the station records the order in which the commands arrive.

#include "TestBilder.h"
#include "BeispielAnlage.h"
#include "BusRekorder.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/StationsVerbindung.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/ZugsteuerungForm.h"
#include "plattform/TextDatei.h"
#include "plattform/Zeitbasis.h"
#include "rahmen/Fenster.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/ecos/ProtokolEC2Form.h"
#include "zentralen/StationsEinstellungen.h"

#include <QDir>
#include <QFileInfo>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

TFakeEcos *Fake = nullptr;

bool Bis(const std::function<bool()> &Bedingung, qint64 MaxVirtuell = 60000) {
  return BisMitStation(Fake, Bedingung, MaxVirtuell);
}

void Kontakte(std::initializer_list<int> Belegt) { Beispiel::KontakteMelden(Fake, Belegt); }

using Beispiel::ZugNamens;

qint64 Jetzt() { return TZeitBasis::Instanz().Jetzt(); }

void Bild(const QString &Name) {
  KalvatronForm->grab().save(TestBildPfad(Name));
}

class BeispielFahrt : public ::testing::TestWithParam<bool> {};

TEST_P(BeispielFahrt, Br01VonGleis1NachWaldheimUndWeiterNachBergdorf) {
  const bool MitZentrale = GetParam();
  TFakeEcos F;
  Fake = MitZentrale ? &F : nullptr;
  if (MitZentrale) {
    ASSERT_TRUE(F.Starten());
    Beispiel::ZentraleSkripten(F);
  }
  TTestProgramm P{{"Kalvatron"}, false};
  QString fehler;
  ASSERT_TRUE(Beispiel::Kopieren(P.Pfad(QString()), &fehler)) << fehler.toStdString();
  if (MitZentrale) {
    TStationsVerbindungsDaten D;
    D.LoksImmerEinlesen = true;
    D.MagnetArtImmerEinlesen = true;
    D.Ip = QStringLiteral("127.0.0.1");
    D.Port = F.Port();
    ASSERT_TRUE(
        VerbindungsDateiSchreiben(P.Pfad("Data/Verbindung.ec2"), QString::fromUtf8(EcosVarianteEC2().Titelzeile), D));
  }
  P.Start();
  if (MitZentrale) InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  else InfoForm->ProjektNichtVerbindenSpeedBtn->click();
  ASSERT_TRUE(Bis([] { return !InfoForm->isVisible(); }));
  // with the station, routes start once its log-on has run to its end
  if (MitZentrale) {
    ASSERT_TRUE(Bis([] { return StationsVerbindung() == TStationsVerbindung::Oben; }, 20000));
  }
  ASSERT_TRUE(ZugsteuerungForm);
  ASSERT_TRUE(SignalSchalten);

  THaltestelle *Gleis1 = HaltestelleSuchen("Hauptbahnhof Gleis 1");
  THaltestelle *Waldheim = HaltestelleSuchen("Waldheim");
  THaltestelle *Bergdorf = HaltestelleSuchen("Bergdorf");
  ASSERT_TRUE(Gleis1 && Waldheim && Bergdorf);
  TFahrstrasse *R = Gleis1->Fahrstrasse(0);
  ASSERT_TRUE(R);
  ASSERT_EQ(R->Name(), "Gleis 1 nach Waldheim");
  EXPECT_EQ(Gleis1->Fahrtrichtung, 1);
  EXPECT_EQ(R->AnkunftSeite, 0) << "the walk reaches Waldheim moving west";
  TZug *Br01 = ZugNamens("BR 01");
  TZug *Koef = ZugNamens(QString::fromUtf8("Köf II"));
  ASSERT_TRUE(Br01 && Koef);
  TGleisBildElement *dG = Gleis1->HaltestelleElement, *dW = Waldheim->HaltestelleElement,
                    *dB = Bergdorf->HaltestelleElement;
  ASSERT_EQ(dG->ZugZeiger.data(), Br01);

  // contact 1 free: the check says so
  QStringList g;
  FahrstrasseMoeglich(R, g);
  EXPECT_EQ(g, QStringList{"Start Kontakt 1 nicht Besetzt"});
  // the three standing trains occupy contacts 1, 2 and 3
  Kontakte({1, 2, 3});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(3); }, 2000));
  FahrstrasseMoeglich(R, g);
  EXPECT_TRUE(g.isEmpty()) << g.join('\n').toStdString();

  // set and start
  TBusRekorder Bus("FahrtBus", {WM_MAG, WM_LOKSPEED});
  F.AufzeichnungLeeren();
  const qint64 t0 = Jetzt();
  ASSERT_TRUE(FahrstrasseMitZugStarten(R, Br01));
  EXPECT_EQ(R->FahrstrasseZustand, 2);
  EXPECT_EQ(Gleis1->ReservierteFahrstrasse, R);
  for (const FahrstrasseElement &s : R->FahrstrasseElementListe)
    if (s.Aktiv && GleisBild[s.PosX][s.PosY]) {
      EXPECT_TRUE(GleisBild[s.PosX][s.PosY]->FahrstrasseGesetzt) << s.Name.toStdString();
    }
  EXPECT_EQ(dG->Stellung1, 1);
  const auto Liste = Bus.Nur({WM_MAG, WM_LOKSPEED});
  // setting: both signals of track 1 (accessories 6 and 7) to stop; starting: the right one to go,
  // the turnouts 2 and 3 10 ms apart, then the start speed
  struct Erwartet {
    int Msg, WParam, LParam;
    qint64 Zeit;
  } Reihe[] = {{WM_MAG, 6, 0, 0}, {WM_MAG, 7, 0, 0}, {WM_MAG, 7, 1, 0}, {WM_MAG, 2, 0, 10}, {WM_MAG, 3, 0, 20}};
  ASSERT_EQ(Liste.size(), 6);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Liste[i].Msg, Reihe[i].Msg) << i;
    EXPECT_EQ(Liste[i].WParam, Reihe[i].WParam) << i;
    EXPECT_EQ(Liste[i].LParam, Reihe[i].LParam) << i;
    EXPECT_EQ(Liste[i].Zeit - t0, Reihe[i].Zeit) << i;
  }
  EXPECT_EQ(Liste[5].Msg, WM_LOKSPEED);
  EXPECT_EQ(Liste[5].Zeit - t0, 20);
  EXPECT_GT(Br01->Speed, 0);
  const int StartSpeed = Br01->Speed;
  if (MitZentrale) {
    // the same order at the station
    ASSERT_TRUE(Bis([&] { return F.Lok("1000") && F.Lok("1000")->Speed == StartSpeed; }, 2000));
    const QStringList b = F.Befehle();
    const auto Pos = [&](const QString &s) { return b.indexOf(s); };
    EXPECT_GE(Pos("set(20006, state[1])"), 0) << b.join('\n').toStdString();
    EXPECT_LT(Pos("set(20006, state[1])"), Pos("set(20001, state[0])"));
    EXPECT_LT(Pos("set(20001, state[0])"), Pos("set(20002, state[0])"));
    EXPECT_LT(Pos("set(20002, state[0])"), Pos(QStringLiteral("set(1000, speed[%1])").arg(StartSpeed)));
    Bild("BeispielFahrtGesetzt.png");
  }

  // contact 9 occupied, 1 free: the start signal goes to stop within 500 ms
  Kontakte({2, 3, 9});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(9); }, 2000));
  const qint64 t9 = Jetzt(); // the times below count from the report's arrival
  ASSERT_TRUE(Bis([&] { return dG->Stellung1 == 0; }, 2000));
  EXPECT_LE(Jetzt() - t9, 500 + 30);
  // contact 7: the brake speed within 400 ms
  Kontakte({2, 3, 7});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(7); }, 2000));
  const qint64 t7 = Jetzt();
  ASSERT_TRUE(Bis([&] { return Br01->Speed == 40; }, 2000));
  EXPECT_LE(Jetzt() - t7, 400 + 30);
  // contact 4: speed 0 at the station within 400 ms + the target delay + one parser tick
  Kontakte({2, 3, 4});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(4); }, 2000));
  const qint64 t4 = Jetzt();
  TZugDaten *Daten = R->ZugDatenVonZug(Br01);
  ASSERT_TRUE(Daten);
  ASSERT_TRUE(Bis([&] { return Br01->Speed == 0; }, 10000));
  EXPECT_LE(Jetzt() - t4, 400 + Daten->ZugDatenZieldelay + 10);
  if (MitZentrale) { ASSERT_TRUE(Bis([&] { return F.Lok("1000")->Speed == 0; }, 2000)); }

  // the release: BR 01 on Waldheim, marks and locks gone, the stops file written
  const QString Datei = P.Pfad("Projekte/Beispielanlage/Beispielanlage.hs2");
  const QDateTime Vorher = QFileInfo(Datei).lastModified();
  QByteArray Alt;
  ASSERT_TRUE(DateiLesen(Datei, Alt));
  ASSERT_TRUE(Bis([&] { return dW->ZugZeiger.data() == Br01; }, 5000));
  EXPECT_TRUE(dG->ZugZeiger.isNull());
  EXPECT_EQ(R->FahrstrasseZustand, 0);
  for (const FahrstrasseElement &s : R->FahrstrasseElementListe)
    if (TGleisBildElement *e = GleisBild[s.PosX][s.PosY]) {
      EXPECT_FALSE(e->FahrstrasseGesetzt) << s.Name.toStdString();
      EXPECT_FALSE(e->WeicheGesperrt) << s.Name.toStdString();
    }
  QByteArray Neu;
  ASSERT_TRUE(DateiLesen(Datei, Neu));
  EXPECT_NE(Neu, Alt) << "the stops file holds BR 01 in Waldheim now";
  EXPECT_EQ(Br01->HaltestelleNr, Waldheim->HaltestelleNr);
  EXPECT_EQ(Waldheim->Fahrtrichtung, 0);
  EXPECT_FALSE(Waldheim->WarteZeitAbgelaufen);

  // during the wait Köf II is taken off Bergdorf and contact 3 becomes free
  dB->ZugEntfernen(true, false);
  EXPECT_TRUE(dB->ZugZeiger.isNull());
  Kontakte({2, 4});
  ASSERT_TRUE(Bis([] { return !GleisKontaktListe.Belegt(3); }, 2000));
  ASSERT_TRUE(Bis([&] { return Waldheim->WarteZeitAbgelaufen; }, Waldheim->HaltestelleWarteZeit + 2000));
  EXPECT_TRUE(Gleis1->ReservierteFahrstrasse.isNull());
  EXPECT_EQ(Br01->ZugStatus, 0);
  if (MitZentrale) Bild("BeispielFahrtAngekommen.png");
  // Waldheim offers its route to Bergdorf on the left signal
  TFahrstrasse *Weiter = Waldheim->Fahrstrasse(0);
  ASSERT_TRUE(Weiter);
  EXPECT_EQ(dW->FahrstrasseHaltestelleNr0, Waldheim->HaltestelleNr);
  EXPECT_EQ(dW->FahrstrasseNr0, Weiter->FahrstrasseNr);
  ASSERT_TRUE(dW->ImageLinks);
  EXPECT_EQ(dW->ImageLinks->toolTip(), QString::fromUtf8("Waldheim nach Bergdorf möglich"));
  // a click on it sets and starts it
  dW->ImageLinks->click();
  EXPECT_EQ(Weiter->FahrstrasseZustand, 2);
  EXPECT_GT(Br01->Speed, 0);
  EXPECT_EQ(Br01->ZugStatus, 2);
  if (MitZentrale) {
    ASSERT_TRUE(Bis([&] { return F.Lok("1000")->Speed == Br01->Speed; }, 2000));
    NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
    Bis([&] { return !F.Verbunden(); }, 5000);
  }
  Fake = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Beispiel, BeispielFahrt, ::testing::Bool(), [](const ::testing::TestParamInfo<bool> &i) {
  return i.param ? std::string("MitZentrale") : std::string("OhneZentrale");
});

} // namespace

}  // namespace KALVATRON_DATEI
