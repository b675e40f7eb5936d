// The sample layout run by an Intellibox whose box falls silent: the whole program on a copy of the
// sample with the fake box frozen. The same acts on BR 01 (its panel, the run time's reversal, the
// test page) with the box there and through each kind of outage end with BR 01 in the same state. A departure the box carried out just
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
#include "plattform/Dialoge.h"
#include "plattform/Zeitbasis.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/ib/ProtokolIB1Form.h"

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <string>
#include <vector>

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

// What one can give BR 01: its panel's direction button, speed bar (30, 50), stop, light, F1;
// the run time's reversal (the train worker's action 2); the Intellibox window's test page for
// address 3: "<--" (Links), "Speed" with 120, F1.
enum class TTat { Richtung, Tempo30, Tempo50, Stop, Licht, F1, Umkehr, SeiteLinks, SeiteSpeed120, SeiteF1 };
// When BR 01 is given the acts; the state they leave it in.
enum class TWann { Da, Stille, StilleDannAufgabe, NachAufgabe, NachAufgabeOhnePower };
struct TEnde {
  int Speed, Richtung;
  bool Licht, F1;
};
struct TFall {
  const char *Name;
  std::vector<TTat> Taten;
  TEnde Ende;
};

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
  void WieMitDerBoxDa(const std::vector<TFall> &Faelle);

  TZug *Br01 = nullptr;
  TFahrstrasse *R = nullptr; // BR 01's route from track 1 to Waldheim
  TZugDaten *Daten = nullptr; // BR 01's data on it
};

// BR 01 at a speed forward, the light and F1 off, confirmed by the box.
void Vorwaerts(TZug *Z, TFakeIntelliboxModell &Box, int Speed) {
  if (Z->Richtung != 1) Z->ZugDirectionButton->click();
  if (Z->Funktion[0]) Z->SpeedButtonLicht->click();
  if (Z->Funktion[1]) Z->MyFunctionButtonClickEvent(1);
  Z->ZugScrollbar->setSliderPosition(Speed);
  ASSERT_TRUE(Bis([&] {
    const TFakeIntelliboxModell::TLok L = Box.Lok(3);
    return L.Speed == Speed && L.Richtung == 1 && !L.Licht && !(L.F1bisF8 & 1) &&
           ProtokolIB1Form->Station.BefehlsQueue.empty();
  }, 3000));
}

void Tun(TTat T, TZug *Z) {
  TProtokolIB1Form *W = ProtokolIB1Form;
  switch (T) {
  case TTat::Richtung: Z->ZugDirectionButton->click(); break;
  case TTat::Tempo30: Z->ZugScrollbar->setSliderPosition(30); break;
  case TTat::Tempo50: Z->ZugScrollbar->setSliderPosition(50); break;
  case TTat::Stop: Z->ZugStopButton->click(); break;
  case TTat::Licht: Z->SpeedButtonLicht->click(); break;
  case TTat::F1: Z->MyFunctionButtonClickEvent(1); break;
  case TTat::Umkehr: {
    auto *t = new TThreatZug; // frees itself once it has acted
    t->BefehlAuswahl = 2;
    t->ZugIndex = Z->ZugIndex;
    t->Start();
    break;
  }
  case TTat::SeiteLinks:
    W->AdresseEdit->setText(QStringLiteral("3"));
    W->LinksSpeedButton->click();
    break;
  case TTat::SeiteSpeed120:
    W->AdresseEdit->setText(QStringLiteral("3"));
    W->SpeedEdit->setText(QStringLiteral("120"));
    W->SpeedButton->click();
    break;
  case TTat::SeiteF1:
    W->AdresseEdit->setText(QStringLiteral("3"));
    W->FunktionPanelClick(1);
    break;
  }
}

} // namespace

// The same acts on BR 01 (driven by the box at 12 forward, light and F1 off), 0.3 s apart, once
// with the box there and once through each kind of outage: a short silence that recovers, a
// silence given up during the acts, acts after the give-up (each then logged on from the menu),
// and acts after the give-up with the box's power off at the log-on, then the Go. Each ends with
// BR 01 at the box in the state the acts leave it in with the box there; its drive commands after
// the outage never drive it in another direction than its end's.
void IntelliboxNeuestes::WieMitDerBoxDa(const std::vector<TFall> &Faelle) {
  const std::vector<std::pair<TWann, const char *>> Arten{{TWann::Da, "with the box there"},
                                                          {TWann::Stille, "in a short silence"},
                                                          {TWann::StilleDannAufgabe, "in a silence given up"},
                                                          {TWann::NachAufgabe, "after the give-up"},
                                                          {TWann::NachAufgabeOhnePower, "after the give-up, power off"}};
  for (const TFall &F : Faelle) {
    for (const auto &[Wann, Art] : Arten) {
      SCOPED_TRACE(std::string(F.Name) + ", " + Art);
      Vorwaerts(Br01, Fake.Box, 12);
      if (HasFatalFailure()) return;
      if (Wann != TWann::Da) Einfrieren(Wann == TWann::NachAufgabe || Wann == TWann::NachAufgabeOhnePower);
      if (HasFatalFailure()) return;
      Fake.Box.BefehleLeeren();
      for (TTat T : F.Taten) {
        Tun(T, Br01);
        if (Wann == TWann::Da) Bis([] { return false; }, 300);
        else StillBis([] { return false; }, 300);
      }
      if (Wann == TWann::StilleDannAufgabe) {
        ASSERT_TRUE(StillBis([] { return !Station().IBVerbunden; }, 20000));
      }
      if (Wann == TWann::Da) {
        ASSERT_TRUE(Bis([] { return Station().BefehlsQueue.empty() && !Station().Beschaeftigt(); }, 3000));
      } else if (Wann == TWann::NachAufgabeOhnePower) {
        Fake.Box.PowerSetzen(false);
        Fake.Box.StoerungenLoeschen();
        Fake.Box.BefehleLeeren();
        KalvatronForm->VerbindenMenu->trigger();
        ASSERT_TRUE(Bis([] { return Station().IBVerbunden && StationsVerbindungWartetAufGo(); }, 20000));
        EXPECT_EQ(Fake.Box.BefehleMit(0x80).size(), 0) << "nothing drives before the Go";
        QTest::mouseClick(KalvatronForm->PowerOn, Qt::LeftButton);
        ASSERT_TRUE(Bis([] { return StationsVerbindung() == TStationsVerbindung::Oben; }, 20000));
        Bis([] { return false; }, 500);
      } else {
        ASSERT_TRUE(Auftauen());
      }
      const TFakeIntelliboxModell::TLok L = Fake.Box.Lok(3);
      EXPECT_EQ(L.Speed, F.Ende.Speed);
      EXPECT_EQ(L.Richtung, F.Ende.Richtung);
      EXPECT_EQ(L.Licht, F.Ende.Licht);
      EXPECT_EQ(bool(L.F1bisF8 & 1), F.Ende.F1);
      if (Wann != TWann::Da) {
        const QStringList Gefahren = Fahrten(Fake.Box, 3);
        const QString Gegen = F.Ende.Richtung ? QStringLiteral(" r") : QStringLiteral(" v");
        for (const QString &Fahrt : Gefahren)
          EXPECT_FALSE(!Fahrt.startsWith(QLatin1String("0 ")) && Fahrt.contains(Gegen)) << Gefahren.join(", ").toStdString();
      }
      EXPECT_EQ(Br01->Speed, L.Speed) << "the panel shows what the box drives";
      EXPECT_EQ(Br01->Richtung, L.Richtung);
    }
  }
}

// The panel's direction, speed and stop.
TEST_F(IntelliboxNeuestes, RichtungUndTempoEndenWieMitDerBoxDa) {
  if (HasFatalFailure()) return;
  using enum TTat;
  WieMitDerBoxDa({
      {"D", {Richtung}, {0, 0, false, false}},
      {"D, S", {Richtung, Tempo30}, {30, 0, false, false}},
      {"S, D", {Tempo30, Richtung}, {0, 0, false, false}},
      {"D, D", {Richtung, Richtung}, {0, 1, false, false}},
      {"D, S, D", {Richtung, Tempo30, Richtung}, {0, 1, false, false}},
      {"S, Stop", {Tempo30, Stop}, {0, 1, false, false}},
  });
}

// The functions, the run time's reversal and the test page.
TEST_F(IntelliboxNeuestes, FunktionenUmkehrUndTestseiteEndenWieMitDerBoxDa) {
  if (HasFatalFailure()) return;
  using enum TTat;
  WieMitDerBoxDa({
      {"D, light", {Richtung, Licht}, {0, 0, true, false}},
      {"the same function key twice", {F1, F1}, {12, 1, false, false}},
      {"two keys", {Licht, F1}, {12, 1, true, true}},
      {"the run time's reversal, then S", {Umkehr, Tempo30}, {30, 0, false, false}},
      {"S, the run time's reversal, S'", {Tempo30, Umkehr, Tempo50}, {50, 0, false, false}},
      {"the test page's <--", {SeiteLinks}, {0, 0, false, false}},
      {"the test page's <--, then Speed", {SeiteLinks, SeiteSpeed120}, {120, 0, false, false}},
      {"the test page's F1", {SeiteF1}, {12, 1, false, true}},
  });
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


// ---- BR 01 running its route when the box falls silent

// What the user gives BR 01 while the box is silent or given up, its route from track 1 to
// Waldheim under way at its start speed: its panel's stop, direction or speed bar (30), or
// "Alle Fahrstrassen lösschen" (automatic mode switched off first).
enum class TFahrtTat { Stop, Richtung, Tempo30, AlleLoeschen };
struct TFahrtFall {
  const char *Name;
  TFahrtTat Tat;
  TWann Wann;
  int Speed, Richtung; // BR 01 at the box in the end
  bool GehtWeiter;     // the route is still started and its turnouts went again after a log-on
};

void PrintTo(const TFahrtFall &F, std::ostream *Aus) { *Aus << F.Name; }

class IntelliboxFahrstrasseImAusfall : public IntelliboxNeuestes, public ::testing::WithParamInterface<TFahrtFall> {};

// Nothing falls due after the act (no contact comes): BR 01 ends at the box as the act leaves it
// with the box there; a route the user cleared sends nothing after the log-on.
TEST_P(IntelliboxFahrstrasseImAusfall, EndetWieMitDerBoxDa) {
  if (HasFatalFailure()) return;
  const TFahrtFall &F = GetParam();
  KalvatronForm->SpeedBAutomatic->click();
  Br01->ZugAutomaticButton->click();
  ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 2; }, 3000));
  ASSERT_TRUE(Bis([&] { return Fake.Box.Lok(3).Speed == Br01->Speed && Br01->Speed > 0; }, 3000));
  ASSERT_TRUE(Bis([] { return Station().BefehlsQueue.empty() && !Station().Beschaeftigt(); }, 3000));
  ASSERT_EQ(Fake.Box.Lok(3).Richtung, 1);
  if (F.Wann != TWann::Da) Einfrieren(F.Wann != TWann::Stille);
  if (HasFatalFailure()) return;
  switch (F.Tat) {
  case TFahrtTat::Stop: Br01->ZugStopButton->click(); break;
  case TFahrtTat::Richtung: Br01->ZugDirectionButton->click(); break;
  case TFahrtTat::Tempo30: Br01->ZugScrollbar->setSliderPosition(30); break;
  case TFahrtTat::AlleLoeschen:
    KalvatronForm->SpeedBAutomatic->click(); // else automatic mode starts the route again
    P.Dialoge.Erwarte(QString::fromUtf8("Alle Züge anhalten und\ralle Fahrstrassen lösschen ?"), mrYes);
    KalvatronForm->SpeedBAlleFahrstrassenLoesschen->click();
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
    break;
  }
  if (F.Wann == TWann::Da) {
    ASSERT_TRUE(Bis([] { return Station().BefehlsQueue.empty() && !Station().Beschaeftigt(); }, 3000));
    Bis([] { return false; }, 1000);
  } else if (F.Wann == TWann::NachAufgabeOhnePower) {
    Fake.Box.PowerSetzen(false);
    Fake.Box.StoerungenLoeschen();
    Fake.Box.BefehleLeeren();
    KalvatronForm->VerbindenMenu->trigger();
    ASSERT_TRUE(Bis([] { return Station().IBVerbunden && StationsVerbindungWartetAufGo(); }, 20000));
    QTest::mouseClick(KalvatronForm->PowerOn, Qt::LeftButton);
    ASSERT_TRUE(Bis([] { return StationsVerbindung() == TStationsVerbindung::Oben; }, 20000));
    Bis([] { return false; }, 1000);
  } else {
    StillBis([] { return false; }, 300);
    ASSERT_TRUE(Auftauen());
    Bis([] { return false; }, 500);
  }
  const TFakeIntelliboxModell::TLok L = Fake.Box.Lok(3);
  EXPECT_EQ(L.Speed, F.Speed) << Fahrten(Fake.Box, 3).join(", ").toStdString();
  EXPECT_EQ(L.Richtung, F.Richtung) << Fahrten(Fake.Box, 3).join(", ").toStdString();
  EXPECT_EQ(R->FahrstrasseZustand, F.GehtWeiter ? 2 : 0);
  if (F.Wann == TWann::NachAufgabe || F.Wann == TWann::NachAufgabeOhnePower) {
    const QList<int> W = Weichen(Fake.Box);
    EXPECT_EQ(W.contains(2) && W.contains(3), F.GehtWeiter) << "the route's turnouts after the log-on";
  }
  EXPECT_EQ(Br01->Speed, L.Speed) << "the panel shows what the box drives";
  EXPECT_EQ(Br01->Richtung, L.Richtung);
}

std::vector<TFahrtFall> FahrtFaelle() {
  std::vector<TFahrtFall> Faelle;
  const std::vector<std::pair<TWann, const char *>> Arten{{TWann::Da, "Da"},
                                                          {TWann::Stille, "Stille"},
                                                          {TWann::NachAufgabe, "NachAufgabe"},
                                                          {TWann::NachAufgabeOhnePower, "NachAufgabeOhnePower"}};
  for (const auto &Paar : Arten) {
    const TWann Wann = Paar.first; // a lambda does not capture a structured binding in clang 14
    const char *const Art = Paar.second;
    static std::deque<std::string> Namen; // the names live as long as the cases (a deque keeps them in place)
    auto Fall = [&](const char *Tat, TFahrtTat T, int Speed, int Richtung, bool Weiter) {
      Namen.push_back(std::string(Tat) + Art);
      Faelle.push_back({Namen.back().c_str(), T, Wann, Speed, Richtung, Weiter});
    };
    Fall("Stop", TFahrtTat::Stop, 0, 1, true);
    Fall("Richtung", TFahrtTat::Richtung, 0, 0, true);
    Fall("Tempo30", TFahrtTat::Tempo30, 30, 1, true);
    Fall("AlleLoeschen", TFahrtTat::AlleLoeschen, 0, 1, false);
  }
  return Faelle;
}

INSTANTIATE_TEST_SUITE_P(Ausfaelle, IntelliboxFahrstrasseImAusfall, ::testing::ValuesIn(FahrtFaelle()),
                         [](const ::testing::TestParamInfo<TFahrtFall> &I) { return std::string(I.param.Name); });

}  // namespace KALVATRON_DATEI
