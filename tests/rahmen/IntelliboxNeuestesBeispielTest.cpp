// The sample layout run by an Intellibox whose box falls silent: the whole program on a copy of the
// sample with the fake box frozen. BR 01's direction, speed and light given from its panel in the
// silence or after the give-up: after the log-on the box gets BR 01's newest state once, a
// direction change as speed 0 in the new direction first. A departure the box carried out just
// before a short silence does not go again; BR 01's brake held after the give-up goes after its
// route's turnouts, once.

#include "IntelliboxBeispiel.h"
#include "BeispielAnlage.h"
#include "BusRekorder.h"
#include "FakeIntellibox.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/StationsVerbindung.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/ZugsteuerungForm.h"
#include "plattform/Zeitbasis.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/ib/ProtokolIB1Form.h"

#include <QAction>
#include <QCoreApplication>
#include <QScrollBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

using Beispiel::Intellibox::Bis;
using Beispiel::Intellibox::Kontakte123;
using Beispiel::Intellibox::StillBis;
using Beispiel::ZugNamens;

// The drive commands the box got for one address: "speed direction" (r reverse, v forward), with
// " L" when the light is on.
QStringList Fahrten(const TFakeIntelliboxModell &Box, int Adresse) {
  QStringList F;
  for (const QByteArray &B : Box.BefehleMit(0x80)) {
    if ((quint8(B[2]) | (quint8(B[3]) << 8)) != Adresse) continue;
    const quint8 Flags = quint8(B[5]);
    F << QString::number(quint8(B[4])) + ((Flags & 0x20) ? " v" : " r") + ((Flags & 0x10) ? " L" : "");
  }
  return F;
}

// The turnout numbers the box was sent, in order.
QList<int> Weichen(const TFakeIntelliboxModell &Box) {
  QList<int> W;
  for (const QByteArray &B : Box.BefehleMit(0x90)) W << (quint8(B[2]) | ((quint8(B[3]) & 0x07) << 8));
  return W;
}

class IntelliboxNeuestes : public Beispiel::Intellibox::TStart {
protected:
  void SetUp() override {
    Starten([&] { Kontakte123(Fake); });
    if (HasFatalFailure()) return;
    Verbinden();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Station().IBPowerAn);
    Br01 = ZugNamens(QStringLiteral("BR 01"));
    ASSERT_TRUE(Br01);
    ASSERT_EQ(Br01->Adresse, 3);
    THaltestelle *Gleis1 = HaltestelleSuchen("Hauptbahnhof Gleis 1");
    ASSERT_TRUE(Gleis1);
    R = Gleis1->Fahrstrasse(0);
    ASSERT_TRUE(R);
    Daten = R->ZugDatenVonZug(Br01);
    ASSERT_TRUE(Daten);
  }
  void TearDown() override {
    if (AutomaticAn) KalvatronForm->SpeedBAutomatic->click();
    Fake.Box.StoerungenLoeschen();
    NachrichtAnAlle(WM_TRENNEN, 0, 0);
    Bis([&] { return !Station().IBVerbunden; }, 3000);
  }
  static TIBStation &Station() { return ProtokolIB1Form->Station; }
  // The box falls silent; Aufgeben: until it is given up, else until it counts as silent.
  void Einfrieren(bool Aufgeben) {
    Fake.Box.StoerungSetzen(0, TFakeIntelliboxModell::TStoerung::Stille, 1000000);
    if (Aufgeben) {
      ASSERT_TRUE(StillBis([] { return !Station().IBVerbunden; }, 20000));
    } else {
      ASSERT_TRUE(StillBis([] { return Station().Stumm(); }, 3000));
    }
  }
  // The box answers again (logged on from the menu when it was given up), what it gets recorded
  // from now on; true when the link is up again and what was held has gone out.
  bool Auftauen() {
    const bool Aufgegeben = !Station().IBVerbunden;
    Fake.Box.StoerungenLoeschen();
    Fake.Box.BefehleLeeren();
    if (Aufgegeben) KalvatronForm->VerbindenMenu->trigger();
    const bool Oben = Bis([] { return StationsVerbindung() == TStationsVerbindung::Oben; }, 20000);
    Bis([] { return false; }, 500);
    return Oben;
  }

  void AbfahrtUndKurzeStille(bool InDerStille);

  TZug *Br01 = nullptr;
  TFahrstrasse *R = nullptr; // BR 01's route from track 1 to Waldheim
  TZugDaten *Daten = nullptr; // BR 01's data on it
};

// BR 01 at a speed forward, the light off, confirmed by the box.
void Vorwaerts(TZug *Z, TFakeIntelliboxModell &Box, int Speed) {
  if (Z->Richtung != 1) Z->ZugDirectionButton->click();
  if (Z->Funktion[0]) Z->SpeedButtonLicht->click();
  Z->ZugScrollbar->setSliderPosition(Speed);
  ASSERT_TRUE(Bis([&] {
    const TFakeIntelliboxModell::TLok L = Box.Lok(3);
    return L.Speed == Speed && L.Richtung == 1 && !L.Licht && ProtokolIB1Form->Station.BefehlsQueue.empty();
  }, 3000));
}

} // namespace

// The panel's commands while the box is silent, or after it was given up, 0.3 s apart. The panel
// shows what the box confirmed; each command changes only its own part of the held state.
TEST_F(IntelliboxNeuestes, JedeLokBekommtIhrenNeuestenZustandEinmal) {
  if (HasFatalFailure()) return;
  enum class TWann { Stille, StilleDannAufgabe, NachAufgabe };
  enum TTat { Richtung, Tempo30, Licht };
  struct TFall {
    const char *Name;
    TWann Wann;
    int Start; // the speed the box drives BR 01 at, forward
    std::vector<TTat> Taten;
    QStringList Erwartet;
  };
  const std::vector<TFall> Faelle{
      {"direction, then speed, in a short silence", TWann::Stille, 12, {Richtung, Tempo30}, {"0 r", "30 r"}},
      {"direction, then speed, in the silence, then given up", TWann::StilleDannAufgabe, 12, {Richtung, Tempo30},
       {"0 r", "30 r"}},
      {"direction, then speed, after the give-up", TWann::NachAufgabe, 12, {Richtung, Tempo30}, {"0 r", "30 r"}},
      {"speed, then direction, in the silence, then given up", TWann::StilleDannAufgabe, 12, {Tempo30, Richtung},
       {"0 r", "30 r"}},
      {"direction, then the light, after the give-up", TWann::NachAufgabe, 30, {Richtung, Licht}, {"0 r L", "30 r L"}},
      {"speed only, in a short silence", TWann::Stille, 12, {Tempo30}, {"30 v"}},
  };
  for (const TFall &F : Faelle) {
    SCOPED_TRACE(F.Name);
    Vorwaerts(Br01, Fake.Box, F.Start);
    if (HasFatalFailure()) return;
    Einfrieren(F.Wann == TWann::NachAufgabe);
    if (HasFatalFailure()) return;
    for (TTat T : F.Taten) {
      if (T == Richtung) Br01->ZugDirectionButton->click();
      else if (T == Tempo30) Br01->ZugScrollbar->setSliderPosition(30);
      else Br01->SpeedButtonLicht->click();
      EXPECT_EQ(Br01->Richtung, 1) << "the panel shows the direction the box drives";
      EXPECT_EQ(Br01->Speed, F.Start) << "the panel shows the speed the box drives";
      StillBis([] { return false; }, 300);
    }
    if (F.Wann == TWann::StilleDannAufgabe) {
      ASSERT_TRUE(StillBis([] { return !Station().IBVerbunden; }, 20000));
    }
    ASSERT_TRUE(Auftauen());
    EXPECT_EQ(Fahrten(Fake.Box, 3), F.Erwartet);
    const TFakeIntelliboxModell::TLok L = Fake.Box.Lok(3);
    const bool Licht = F.Erwartet.last().endsWith('L');
    EXPECT_EQ(L.Richtung, F.Erwartet.last().contains('v') ? 1 : 0);
    EXPECT_EQ(L.Licht, Licht);
    EXPECT_EQ(Br01->Speed, L.Speed) << "shown once the box took it";
    EXPECT_EQ(Br01->Richtung, L.Richtung);
    EXPECT_EQ(Br01->Funktion[0], Licht);
  }
}

// BR 01's automatic departure from track 1 to Waldheim: its route's turnouts, its signal, its
// speed. The box falls silent for 4 s (shorter than the give-up) right after the box carried the
// departure out, or with the departure due in the silence (its start delayed): once the box
// answers again, nothing it carried out goes again, and a departure due in the silence goes once.
void IntelliboxNeuestes::AbfahrtUndKurzeStille(bool InDerStille) {
  TFakeIntelliboxModell &Box = Fake.Box;
  Daten->ZugDatenStartdelay = InDerStille ? 1500 : 0;
  Box.BefehleLeeren();
  KalvatronForm->SpeedBAutomatic->click();
  Br01->ZugAutomaticButton->click();
  ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 2 && !Weichen(Box).isEmpty(); }, 3000));
  if (!InDerStille) {
    ASSERT_TRUE(Bis([&] { return Box.Lok(3).Speed > 0 && Station().BefehlsQueue.empty(); }, 3000));
    ASSERT_FALSE(Box.BefehleMit(0x88).isEmpty()) << "the departure's functions too";
  }
  const int Speed = InDerStille ? Daten->ZugDatenStarttempo : Box.Lok(3).Speed;
  Box.StoerungSetzen(0, TFakeIntelliboxModell::TStoerung::Stille, 1000000);
  ASSERT_TRUE(StillBis([&] { return Station().Stumm(); }, 3000));
  StillBis([] { return false; }, 4000 - TIBStation::StummAbFehlZyklen * TIBStation::ErstesByteVerbundenMs);
  ASSERT_TRUE(Station().IBVerbunden) << "not given up";
  if (InDerStille) {
    EXPECT_EQ(Box.Lok(3).Speed, 0) << "due in the silence";
  }
  Box.StoerungenLoeschen();
  Box.BefehleLeeren();
  ASSERT_TRUE(Bis([] { return StationsVerbindung() == TStationsVerbindung::Oben; }, 5000));
  Bis([] { return false; }, 500);
  EXPECT_EQ(Weichen(Box), QList<int>{}) << "the route's turnouts are set";
  EXPECT_EQ(Fahrten(Box, 3), InDerStille ? QStringList{QString::number(Speed) + " v"} : QStringList{});
  EXPECT_EQ(Box.Lok(3).Speed, Speed);
  EXPECT_EQ(R->FahrstrasseZustand, 2);
}

TEST_F(IntelliboxNeuestes, AbfahrtVorDerKurzenStilleGehtNichtNochmal) {
  if (HasFatalFailure()) return;
  AbfahrtUndKurzeStille(false);
}

TEST_F(IntelliboxNeuestes, AbfahrtInDerKurzenStilleGehtEinmal) {
  if (HasFatalFailure()) return;
  AbfahrtUndKurzeStille(true);
}

// BR 01 on its way to Waldheim, its brake at contact 7 delayed by 15 s: the box falls silent
// after the contact and is given up before the brake falls due, so the brake is held. After the
// log-on from the menu the route goes on: its turnouts (2 and 3) first, then BR 01's speed, the
// brake's, once.
TEST_F(IntelliboxNeuestes, GehalteneBremseNachDenWeichenIhrerFahrstrasseEinmal) {
  if (HasFatalFailure()) return;
  Beispiel::BremseAnKontakt7(*Daten, 15000);
  Fake.Box.BefehleLeeren();
  KalvatronForm->SpeedBAutomatic->click();
  Br01->ZugAutomaticButton->click();
  ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 2; }, 3000));
  ASSERT_TRUE(Bis([&] { return Fake.Box.Lok(3).Speed == Br01->Speed && Br01->Speed > 0; }, 3000));
  ASSERT_TRUE(Weichen(Fake.Box).contains(2) && Weichen(Fake.Box).contains(3)) << "the route's turnouts";
  Fake.Box.SensorSetzen(1, 0x62, 0x00); // 2, 3, 7: the brake's contact
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(7); }, 2000));
  Einfrieren(true);
  if (HasFatalFailure()) return;
  StillBis([] { return false; }, 16000); // the brake falls due
  ASSERT_GE(GehalteneStationsBefehle(), 1) << "the brake is held";
  ASSERT_TRUE(Auftauen());
  QStringList Folge;
  for (const TFakeIntelliboxModell::TBefehl &B : Fake.Box.Befehle()) {
    const QByteArray &b = B.Bytes;
    if (b.size() >= 4 && quint8(b[1]) == 0x90) Folge << QStringLiteral("W%1").arg(quint8(b[2]) | ((quint8(b[3]) & 0x07) << 8));
    if (b.size() >= 6 && quint8(b[1]) == 0x80 && quint8(b[2]) == 3) Folge << QStringLiteral("L%1").arg(quint8(b[4]));
  }
  EXPECT_EQ(Folge, (QStringList{QStringLiteral("W2"), QStringLiteral("W3"), QStringLiteral("L40")}));
  EXPECT_EQ(Fake.Box.Lok(3).Speed, 40);
  EXPECT_EQ(R->FahrstrasseZustand, 2);
}

}  // namespace KALVATRON_DATEI
