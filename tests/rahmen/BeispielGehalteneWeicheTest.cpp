// The sample layout with the fake ECoS 2 while a handheld beside the program holds turnout 2
// (object 20001, on the route "Gleis 1 nach Waldheim"): the station refuses its control request and
// its set with error 25 and keeps it where it was. The first refusal of a plan click, a route
// started from the stop popup, the route a stop offers on its signal button after an arrival, an
// automatic departure and the route step of the sequence program: the plan shows the station's
// position, the route's train is at 0 within 100 ms of the refusal, the route is released, and the
// user is told once. From then on the turnout counts as refused: a start over it sends the
// turnouts and waits for the station's answer, and refused again the route is released with no
// green signal and no departure on the wire; the sequence step says the refusal and never
// "Beendet". Once the handheld lets go the next try runs the route. A handheld that takes the
// train of a running route against the program's force: the train leaves automatic operation.

#include "BeispielAnlage.h"
#include "BeispielProgramm.h"
#include "BusMitschrift.h"
#include "FakeEcos.h"
#include "LogBuchRekorder.h"
#include "TestProgramm.h"
#include "ablauf/AblaufAusfuehrung.h"
#include "ablauf/AblaufSlot.h"
#include "ablauf/AblaufSteuerungDaten.h"
#include "core/Ablehnungen.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/HauptfensterDaten.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisKontaktListe.h"
#include "gleisbild/MagnetArtikelListe.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/ZugsteuerungForm.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/ecos/EcosFenster.h"
#include "zentralen/ecos/ProtokolEC2Form.h"

#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <optional>

namespace KALVATRON_DATEI {

namespace {

const QString Gehalten = QStringLiteral("20001"); // turnout 2
constexpr int WeicheNr = 2;

class BeispielGehalteneWeiche : public ::testing::Test {
protected:
  void SetUp() override {
    Beispiel::MitEcosStarten(F, P);
    if (HasFatalFailure()) return;
    Log.emplace(); // after the start, which installs the program's log book
    Gleis1 = HaltestelleSuchen("Hauptbahnhof Gleis 1");
    Waldheim = HaltestelleSuchen("Waldheim");
    ASSERT_TRUE(Gleis1 && Waldheim);
    R = Gleis1->Fahrstrasse(0);
    ASSERT_TRUE(R);
    ASSERT_EQ(R->Name(), "Gleis 1 nach Waldheim");
    Br01 = Beispiel::ZugNamens("BR 01");
    ASSERT_TRUE(Br01);
    dG = Gleis1->HaltestelleElement;
    ASSERT_TRUE(dG && dG->ZugZeiger.data() == Br01);
    Weiche = MagnetArtikelListe.Element(WeicheNr);
    ASSERT_TRUE(Weiche);
    // plan and station agree on 1, the route sets 0; the program has not switched it yet, so the
    // kernel knows no position of its own
    Weiche->SetStellungOhneSenden(1);
    F.Magnetartikel[1].Zustand = 1;
    Beispiel::KontakteMelden(&F, {1, 2, 3});
    ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(3); }, 2000));
  }
  void TearDown() override {
    NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
    Bis([&] { return !F.Verbunden(); }, 5000);
  }
  bool Bis(const std::function<bool()> &Bedingung, qint64 Max = 60000) { return BisMitStation(&F, Bedingung, Max); }
  int Gesagt() const { return int(Log->Zeilen().filter("Zentrale lehnt Weiche 2").size()); }
  // The kernel's own line of the refused accessory, and the control request's error, which belongs
  // to the refused set.
  int ArtikelGesagt() const { return int(Log->Zeilen().filter("Magnetartikel 2 (20001) nicht geschaltet").size()); }
  int AnfrageFehler() const { return int(Log->Zeilen().filter("request(20001").size()); }
  std::string LogText() const { return Log->Zeilen().join('\n').toStdString(); }
  // The refusal told once in the log book, by the turnout's number and without a request error,
  // and the status bar naming the turnout and track 1's route.
  void EinmalGesagt() const {
    EXPECT_EQ(Gesagt(), 1) << LogText();
    EXPECT_EQ(ArtikelGesagt(), 1) << LogText();
    EXPECT_EQ(AnfrageFehler(), 0) << LogText();
    EXPECT_TRUE(Log->Zeilen().filter("Element_").isEmpty()) << LogText();
    EXPECT_TRUE(GleisBildLetzterStatus.contains("Zentrale lehnt Weiche 2")) << GleisBildLetzterStatus.toStdString();
    EXPECT_TRUE(GleisBildLetzterStatus.contains("Gleis 1 nach Waldheim")) << GleisBildLetzterStatus.toStdString();
  }
  // The green aspect of track 1's right signal, the departure signal of the route, on the wire.
  QString Gruen() const {
    return QStringLiteral("set(%1, state[%2])").arg(20000 + dG->MagnetArtNr1 - 1).arg(dG->StellungDrehen1 ? 0 : 1);
  }
  // A speed above 0 for locomotive Lok among the commands.
  static bool Abfahrt(const QStringList &Befehle, const QString &Lok) {
    const QRegularExpression Re("^set\\(" + Lok + ", speed\\[([0-9]+)\\]\\)$");
    for (const QString &b : Befehle)
      if (const QRegularExpressionMatch M = Re.match(b); M.hasMatch() && M.captured(1).toInt() > 0) return true;
    return false;
  }
  // A start over the held turnout after its first refusal: its turnouts went to the station and
  // came back refused; the route is released without a green signal or a departure on the wire.
  void StillAufgehoben(qint32 StellungVorher, TZug *Zug, const QString &Lok, int Ab) {
    ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 0 && !FahrstrasseStartWartet(R); }, 10000));
    const QStringList Danach = F.Befehle().mid(Ab);
    EXPECT_TRUE(Danach.contains("set(20001, state[0])")) << Danach.join('\n').toStdString();
    EXPECT_FALSE(Danach.contains(Gruen())) << Danach.join('\n').toStdString();
    EXPECT_FALSE(Abfahrt(Danach, Lok)) << Danach.join('\n').toStdString();
    EXPECT_EQ(Zug->Speed, 0);
    EXPECT_EQ(Zug->ZugStatus, 0);
    EXPECT_TRUE(Gleis1->ReservierteFahrstrasse.isNull());
    EXPECT_EQ(Weiche->Stellung, StellungVorher);
    EXPECT_FALSE(Weiche->FahrstrasseGesetzt);
    EXPECT_FALSE(Weiche->WeicheGesperrt);
    EXPECT_EQ(R->AbgelehnteWeiche, WeicheNr);
  }
  // The route over the turnout once the station carries it out: the turnout first, then the green
  // signal, then the departure.
  void Laeuft(const QString &Lok, int Ab) {
    ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 2 && F.Lok(Lok)->Speed > 0; }, 10000)) << F.Befehle().mid(Ab).join('\n').toStdString();
    const QStringList Danach = F.Befehle().mid(Ab);
    const int Gestellt = int(Danach.indexOf("set(20001, state[0])")), Signal = int(Danach.indexOf(Gruen()));
    int Speed = -1;
    for (int i = 0; i < Danach.size() && Speed < 0; ++i)
      if (Abfahrt({Danach[i]}, Lok)) Speed = i;
    EXPECT_GE(Gestellt, 0);
    EXPECT_LT(Gestellt, Signal) << Danach.join('\n').toStdString();
    EXPECT_LT(Signal, Speed) << Danach.join('\n').toStdString();
    EXPECT_EQ(F.Artikel(Gehalten)->Zustand, 0);
  }
  // The route over the held turnout was stopped: released, its train at 0 within 100 ms of the
  // refusal, A's signals at stop, the station told speed 0, the plan showing the station's position.
  void Aufgehoben(qint32 StellungVorher) { Aufgehoben(StellungVorher, Br01, QStringLiteral("1000")); }
  void Aufgehoben(qint32 StellungVorher, TZug *Zug, const QString &Lok) {
    ASSERT_TRUE(Bis([&] { return Bus.Anzahl(WM_MAG_ABGELEHNT, WeicheNr) > 0; }, 5000)) << F.Befehle().join('\n').toStdString();
    const TBusMitschrift::TEintrag Abgelehnt = Bus.Liste[Bus.Index(WM_MAG_ABGELEHNT)];
    qint64 Halt = -1;
    for (int i = Bus.Index(WM_MAG_ABGELEHNT); i < Bus.Liste.size(); ++i)
      if (Bus.Liste[i].Msg == WM_LOKSPEED && Bus.Liste[i].LParam == 0 && Halt < 0) Halt = Bus.Liste[i].Zeit;
    ASSERT_GE(Halt, 0) << "no speed 0 after the refusal";
    EXPECT_LE(Halt - Abgelehnt.Zeit, 100);
    EXPECT_EQ(Zug->Speed, 0);
    EXPECT_EQ(R->FahrstrasseZustand, 0);
    EXPECT_TRUE(Gleis1->ReservierteFahrstrasse.isNull());
    EXPECT_EQ(dG->Stellung0, 0);
    EXPECT_EQ(dG->Stellung1, 0);
    EXPECT_EQ(Weiche->Stellung, StellungVorher);
    EXPECT_FALSE(Weiche->FahrstrasseGesetzt);
    ASSERT_TRUE(Bis([&] { return F.Lok(Lok)->Speed == 0; }, 2000));
    EXPECT_EQ(F.Artikel(Gehalten)->Zustand, 1);
  }

  // BR 01 is taken off track 1; Köf II comes from Bergdorf (a route without turnout 2) and stands
  // there, its route released.
  void KoefNachGleis1() {
    THaltestelle *Bergdorf = HaltestelleSuchen("Bergdorf");
    ASSERT_TRUE(Bergdorf);
    TFahrstrasse *Hin = Bergdorf->Fahrstrasse(0);
    ASSERT_TRUE(Hin);
    ASSERT_EQ(Hin->Name(), "Bergdorf nach Gleis 1");
    Koef = Beispiel::ZugNamens(QString::fromUtf8("Köf II"));
    ASSERT_TRUE(Koef);
    ASSERT_TRUE(Bergdorf->HaltestelleElement && Bergdorf->HaltestelleElement->ZugZeiger.data() == Koef);
    dG->ZugEntfernen(true, false);
    ASSERT_TRUE(dG->ZugZeiger.isNull());
    Beispiel::KontakteMelden(&F, {2, 3});
    ASSERT_TRUE(Bis([] { return !GleisKontaktListe.Belegt(1); }, 2000));
    ASSERT_TRUE(FahrstrasseMitZugStarten(Hin, Koef));
    ASSERT_EQ(Hin->FahrstrasseZustand, 2);
    Beispiel::KontakteMelden(&F, {2});
    ASSERT_TRUE(Bis([] { return !GleisKontaktListe.Belegt(3); }, 2000));
    Beispiel::KontakteMelden(&F, {1, 2});
    ASSERT_TRUE(Bis([&] { return dG->ZugZeiger.data() == Koef && Koef->Speed == 0; }, 20000));
  }
  // The handheld holds turnout 2 and a plan click on it is refused: its refusal episode begins.
  void GehaltenUndAbgelehnt() {
    ASSERT_TRUE(F.Halten(Gehalten));
    QTest::mouseClick(Weiche, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_TRUE(Bis([&] { return Bus.Anzahl(WM_MAG_ABGELEHNT, WeicheNr) == 1; }, 5000));
  }
  // Track 1's route picked from the stop popup: set and reserved, not started.
  void AusDemPopupSetzen() {
    Beispiel::FahrstrasseImPopupWaehlen(dG);
    ASSERT_EQ(R->FahrstrasseZustand, 1);
    ASSERT_TRUE(Gleis1->ReservierteFahrstrasse == R);
  }

  TFakeEcos F;
  TTestProgramm P{{"Kalvatron"}, false};
  std::optional<TLogBuchRekorder> Log;
  TBusKernRekorder Bus{QStringLiteral("Weichenbus"), {WM_MAG_ABGELEHNT, WM_LOKSPEED, WM_LOK_ABGELEHNT}};
  THaltestelle *Gleis1 = nullptr, *Waldheim = nullptr;
  TFahrstrasse *R = nullptr;
  TZug *Br01 = nullptr, *Koef = nullptr;
  TGleisBildElement *dG = nullptr, *Weiche = nullptr;
};

TEST_F(BeispielGehalteneWeiche, KlickUndFahrstrasseAusDemPopup) {
  if (HasFatalFailure()) return;
  TKalvatronForm *K = KalvatronForm;
  ASSERT_TRUE(F.Halten(Gehalten));
  const qint32 Vorher = Weiche->Stellung;

  // a plan click: sent, refused, the plan shows the position from before the click
  QTest::mouseClick(Weiche, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  const qint32 Geklickt = Weiche->Stellung;
  ASSERT_NE(Geklickt, Vorher);
  ASSERT_TRUE(Bis([&] { return Bus.Anzahl(WM_MAG_ABGELEHNT, WeicheNr) == 1; }, 5000));
  EXPECT_TRUE(F.Befehle().contains(QStringLiteral("set(20001, state[%1])").arg(Geklickt)));
  EXPECT_EQ(Weiche->Stellung, Vorher);
  EXPECT_EQ(F.Artikel(Gehalten)->Zustand, 1);
  EXPECT_EQ(ArtikelGesagt(), 1) << LogText();
  EXPECT_EQ(AnfrageFehler(), 0) << LogText();

  // the route from the stop popup while the turnout stays held: picked, its turnouts sent, the
  // station's answer awaited (the route set meanwhile, its start not begun twice), refused again:
  // released with no green signal and no departure; told once, by the turnout's number
  Bus.Liste.clear();
  AusDemPopupSetzen();
  if (HasFatalFailure()) return;
  const int Ab = int(F.Befehle().size());
  K->GleisBildPopupMenuItemClick(12);
  EXPECT_TRUE(FahrstrasseStartWartet(R));
  EXPECT_EQ(R->FahrstrasseZustand, 1);
  EXPECT_TRUE(Weiche->FahrstrasseGesetzt);
  K->GleisBildPopupMenuItemClick(12);
  StillAufgehoben(Vorher, Br01, QStringLiteral("1000"), Ab);
  EXPECT_EQ(F.Befehle().mid(Ab).filter("set(20001, state[0])").size(), 1) << "one try";
  EinmalGesagt();
  EXPECT_TRUE(dG->ZugZeiger.data() == Br01);

  // the handheld lets go: the next start runs the route, the turnout before the signal and the
  // departure
  ASSERT_TRUE(F.Halten(Gehalten, false));
  AusDemPopupSetzen();
  if (HasFatalFailure()) return;
  const int Los = int(F.Befehle().size());
  K->GleisBildPopupMenuItemClick(12);
  Laeuft(QStringLiteral("1000"), Los);
  EXPECT_EQ(Br01->ZugStatus, 2);
  EXPECT_EQ(Gesagt(), 1);
}

TEST_F(BeispielGehalteneWeiche, AngeboteneFahrstrasseAmSignal) {
  if (HasFatalFailure()) return;
  KoefNachGleis1();
  if (HasFatalFailure()) return;

  // after the wait track 1 offers its route over the held turnout on its right signal
  ASSERT_TRUE(Bis([&] { return dG->FahrstrasseNr1 == R->FahrstrasseNr; }, Gleis1->HaltestelleWarteZeit + 5000));
  EXPECT_EQ(dG->FahrstrasseHaltestelleNr1, Gleis1->HaltestelleNr);
  ASSERT_TRUE(dG->ImageRechts);
  EXPECT_EQ(dG->ImageRechts->toolTip(), QString::fromUtf8("Gleis 1 nach Waldheim möglich"));

  // the click sets and starts it, the station refuses the turnout: stopped, told once
  ASSERT_TRUE(F.Halten(Gehalten));
  const qint32 Vorher = Weiche->Stellung;
  Bus.Liste.clear();
  dG->ImageRechts->click();
  ASSERT_EQ(R->FahrstrasseZustand, 2);
  EXPECT_GT(Koef->Speed, 0);
  Aufgehoben(Vorher, Koef, QStringLiteral("1002"));
  EXPECT_EQ(Gesagt(), 1) << Log->Zeilen().join('\n').toStdString();
  EXPECT_TRUE(GleisBildLetzterStatus.contains("Zentrale lehnt Weiche 2")) << GleisBildLetzterStatus.toStdString();
  EXPECT_TRUE(GleisBildLetzterStatus.contains("Gleis 1 nach Waldheim")) << GleisBildLetzterStatus.toStdString();
  EXPECT_EQ(Koef->ZugStatus, 0);
  EXPECT_TRUE(dG->ZugZeiger.data() == Koef);
  Bis([] { return false; }, 500);
  EXPECT_EQ(Gesagt(), 1);
  EXPECT_EQ(Koef->Speed, 0);
  EXPECT_EQ(R->FahrstrasseZustand, 0);

  // the offer is spent; once the handheld lets go the user starts the route from the popup: the
  // station carries the turnout out, and only then the signal and the departure go
  EXPECT_NE(dG->FahrstrasseNr1, R->FahrstrasseNr);
  ASSERT_TRUE(F.Halten(Gehalten, false));
  AusDemPopupSetzen();
  if (HasFatalFailure()) return;
  TKalvatronForm *K = KalvatronForm;
  const int Ab = int(F.Befehle().size());
  K->GleisBildPopupMenuItemClick(12);
  Laeuft(QStringLiteral("1002"), Ab);
  Bis([] { return false; }, 500);
  EXPECT_EQ(R->FahrstrasseZustand, 2);
  EXPECT_GT(Koef->Speed, 0);
  EXPECT_EQ(Gesagt(), 1);
}

// The signal button while turnout 2 is known as refused (a plan click met the first refusal): the
// route track 1 offers after Köf II's arrival, and the route set from the popup that the button
// starts. Each start sends the turnout and waits for the station, its train at status 1 and the
// signal at stop meanwhile (a second click changes nothing); refused again, the route is released
// with no green of track 1's signal and no departure on the wire, told once. Once the handheld
// lets go the button's start runs the route.
TEST_F(BeispielGehalteneWeiche, SignaltasteUeberDerAbgelehntenWeiche) {
  if (HasFatalFailure()) return;
  KoefNachGleis1();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(F.Halten(Gehalten));
  const qint32 Vorher = Weiche->Stellung;
  QTest::mouseClick(Weiche, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  ASSERT_TRUE(Bis([&] { return Bus.Anzahl(WM_MAG_ABGELEHNT, WeicheNr) == 1; }, 5000));
  ASSERT_TRUE(MagnetArtikelIstAbgelehnt(WeicheNr));
  ASSERT_EQ(Weiche->Stellung, Vorher);
  ASSERT_EQ(Gesagt(), 0) << LogText();
  ASSERT_TRUE(Bis([&] { return dG->FahrstrasseNr1 == R->FahrstrasseNr; }, Gleis1->HaltestelleWarteZeit + 5000));
  ASSERT_EQ(dG->FahrstrasseHaltestelleNr1, Gleis1->HaltestelleNr);

  struct TFall {
    const char *Name;
    bool Angeboten; // the signal offers the route; otherwise it is picked from the popup first
  };
  for (const TFall &Fall : {TFall{"the route the signal offers", true}, TFall{"the route set from the popup", false}}) {
    SCOPED_TRACE(Fall.Name);
    if (!Fall.Angeboten) AusDemPopupSetzen();
    if (HasFatalFailure()) return;
    const int Ab = int(F.Befehle().size());
    dG->ImageRechts->click();
    EXPECT_TRUE(FahrstrasseStartWartet(R));
    EXPECT_EQ(R->FahrstrasseZustand, 1);
    EXPECT_EQ(Koef->ZugStatus, 1) << "the start waits for the station";
    EXPECT_EQ(dG->Stellung1, 0) << "the signal shows stop while the start waits";
    // an impatient second click while it waits changes nothing
    dG->ImageRechts->click();
    EXPECT_EQ(dG->Stellung1, 0);
    EXPECT_EQ(Koef->ZugStatus, 1);
    StillAufgehoben(Vorher, Koef, QStringLiteral("1002"), Ab);
    EXPECT_EQ(F.Befehle().mid(Ab).filter("set(20001, state[0])").size(), 1) << "one try";
    EXPECT_EQ(dG->Stellung1, 0);
    EXPECT_EQ(F.Artikel(QString::number(20000 + dG->MagnetArtNr1 - 1))->Zustand, dG->StellungDrehen1 ? 1 : 0)
        << "track 1's signal at stop on the station";
    EXPECT_EQ(F.Lok("1002")->Speed, 0);
    EXPECT_TRUE(dG->ZugZeiger.data() == Koef);
    EXPECT_NE(dG->FahrstrasseNr1, R->FahrstrasseNr) << "the offer is spent";
    EinmalGesagt();
  }

  // the handheld lets go: the button's start runs the route, the turnout before the signal and
  // the departure
  ASSERT_TRUE(F.Halten(Gehalten, false));
  AusDemPopupSetzen();
  if (HasFatalFailure()) return;
  const int Los = int(F.Befehle().size());
  dG->ImageRechts->click();
  Laeuft(QStringLiteral("1002"), Los);
  EXPECT_EQ(F.Befehle().mid(Los).filter("set(20001, state[0])").size(), 1) << F.Befehle().mid(Los).join('\n').toStdString();
  EXPECT_EQ(Koef->ZugStatus, 2);
  EXPECT_EQ(Gesagt(), 1);
}

TEST_F(BeispielGehalteneWeiche, AutomatischeAbfahrtUndDanachFaehrtSie) {
  if (HasFatalFailure()) return;
  ASSERT_TRUE(F.Halten(Gehalten));
  const qint32 Vorher = Weiche->Stellung;
  KalvatronForm->SpeedBAutomatic->click();
  ASSERT_TRUE(AutomaticAn);
  Br01->ZugAutomaticButton->click();
  ASSERT_TRUE(Br01->ZugAutomatic);

  // the tick starts the route (the turnout not known as refused yet: signal and departure go),
  // the station refuses the turnout: stopped, told once
  ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 2; }, 5000));
  Aufgehoben(Vorher);
  EXPECT_TRUE(F.Befehle().contains(Gruen())) << F.Befehle().join('\n').toStdString();
  EXPECT_TRUE(Abfahrt(F.Befehle(), "1000")) << F.Befehle().join('\n').toStdString();
  EXPECT_EQ(Gesagt(), 1);
  EXPECT_FALSE(Br01->AutomaticAktiv);

  // ten seconds of automatic mode with the turnout held: every tick tries the route, sends its
  // turnout and waits for the answer; no green signal and no departure reach the station, the log
  // book has the accessory and the route once and no request error, the status bar the refusal
  Bus.Liste.clear();
  const int Ab = int(F.Befehle().size());
  Bis([] { return false; }, 10000);
  const QStringList Danach = F.Befehle().mid(Ab);
  EXPECT_GE(Danach.filter("set(20001, state[0])").size(), 5) << Danach.join('\n').toStdString();
  EXPECT_GE(Bus.Anzahl(WM_MAG_ABGELEHNT, WeicheNr), 5);
  EXPECT_FALSE(Danach.contains(Gruen())) << Danach.join('\n').toStdString();
  EXPECT_FALSE(Abfahrt(Danach, "1000")) << Danach.join('\n').toStdString();
  EXPECT_EQ(Br01->Speed, 0);
  EXPECT_EQ(F.Lok("1000")->Speed, 0);
  EinmalGesagt();

  // the handheld lets go: the first try after it runs the route
  ASSERT_TRUE(F.Halten(Gehalten, false));
  const int Los = int(F.Befehle().size());
  Laeuft(QStringLiteral("1000"), Los);
  EXPECT_EQ(F.Befehle().mid(Los).filter("set(20001, state[0])").size(), 1) << F.Befehle().mid(Los).join('\n').toStdString();
  Bis([] { return false; }, 500);
  EXPECT_EQ(R->FahrstrasseZustand, 2);
  EXPECT_GT(Br01->Speed, 0);
  EXPECT_TRUE(Br01->AutomaticAktiv);
  EXPECT_EQ(Gesagt(), 1);
}

TEST_F(BeispielGehalteneWeiche, FahrstrasseDesAblaufprogramms) {
  if (HasFatalFailure()) return;
  ASSERT_TRUE(F.Halten(Gehalten));
  const qint32 Vorher = Weiche->Stellung;
  ASSERT_TRUE(AblaufEinstellungen.WartenBeiFehler);
  ASSERT_TRUE(AblaufAusfuehrung().ProgrammStarten(Beispiel::AblaufProgramm));
  TAblaufSlot &S = AblaufAusfuehrung().Slot(1);
  ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 2; }, 5000));
  Aufgehoben(Vorher);
  EXPECT_EQ(Gesagt(), 1);
  auto Beendet = [&] {
    for (const TAblaufZeile &z : S.Logbuch)
      if (z.Text.contains("Beendet")) return true;
    return false;
  };
  auto LogDesSlots = [&] {
    QStringList l;
    for (const TAblaufZeile &z : S.Logbuch) l << z.Text;
    return l.join('\n').toStdString();
  };

  // the route step reports the refusal as a finding: its red line and (waiting on errors) its box
  const QString Befund = QStringLiteral("Fehler - Weiche 2 von der Zentrale abgelehnt : 25 (controlled by somebody else)");
  ASSERT_TRUE(Bis([&] { return S.FehlerBox.Sichtbar; }, 5000)) << LogDesSlots();
  EXPECT_EQ(S.FehlerBox.Text, Befund);
  ASSERT_FALSE(S.Logbuch.isEmpty());
  EXPECT_EQ(S.Logbuch.last().Text, "000Gleis 1 nach Waldheim- " + Befund);
  EXPECT_EQ(S.Logbuch.last().Farbe, AblaufFarbeRot);
  EXPECT_FALSE(Beendet()) << LogDesSlots();
  EXPECT_TRUE(S.ProgrammLaeuft);

  // the user waits: the step is tested and started again, each start over the held turnout
  // without a departure, the line still saying the refusal, no second box
  const int Ab = int(F.Befehle().size());
  S.FehlerWarten();
  // a slow station, its answer held back over ticks of the slot: the start waits meanwhile, and
  // the step's line keeps saying the refusal
  F.Anhalten(true);
  QStringList Anders;
  BisMitStation(nullptr, [&] {
    if (!S.Logbuch.last().Text.contains(Befund) && !Anders.contains(S.Logbuch.last().Text)) Anders << S.Logbuch.last().Text;
    return false;
  }, 2500);
  EXPECT_TRUE(FahrstrasseStartWartet(R));
  F.Anhalten(false);
  EXPECT_TRUE(Anders.isEmpty()) << Anders.join('|').toStdString();
  Bis([] { return false; }, 6000);
  const QStringList Danach = F.Befehle().mid(Ab);
  EXPECT_GE(Danach.filter("set(20001, state[0])").size(), 2) << Danach.join('\n').toStdString();
  EXPECT_FALSE(Danach.contains(Gruen())) << Danach.join('\n').toStdString();
  EXPECT_FALSE(Abfahrt(Danach, "1000")) << Danach.join('\n').toStdString();
  EXPECT_FALSE(S.FehlerBox.Sichtbar);
  EXPECT_FALSE(Beendet()) << LogDesSlots();
  EXPECT_TRUE(S.ProgrammLaeuft);
  EXPECT_TRUE(S.Logbuch.last().Text.contains(Befund)) << LogDesSlots();
  EXPECT_EQ(Gesagt(), 1) << LogText();

  // the handheld lets go: the route runs, and only its arrival ends the step
  ASSERT_TRUE(F.Halten(Gehalten, false));
  const int Los = int(F.Befehle().size());
  Laeuft(QStringLiteral("1000"), Los);
  ASSERT_TRUE(Bis([&] { return S.Logbuch.last().Text.contains(QString::fromUtf8(" Zug fährt")); }, 3000)) << LogDesSlots();
  EXPECT_FALSE(Beendet()) << LogDesSlots();
  Beispiel::KontakteMelden(&F, {2, 3, 9});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(9); }, 2000));
  Beispiel::KontakteMelden(&F, {2, 3, 7});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(7); }, 2000));
  Beispiel::KontakteMelden(&F, {2, 3, 4});
  ASSERT_TRUE(Bis([&] { return Waldheim->HaltestelleElement->ZugZeiger.data() == Br01; }, 10000));
  EXPECT_FALSE(Beendet()) << LogDesSlots();
  ASSERT_TRUE(Bis([&] { return !S.ProgrammLaeuft; }, Waldheim->HaltestelleWarteZeit + 5000));
  EXPECT_TRUE(Beendet()) << LogDesSlots();
}

// The same step with "Weiter": the task is done at once, and the route watcher's line shows the
// refusal in red, never "Beendet".
TEST_F(BeispielGehalteneWeiche, FahrstrasseDesAblaufprogrammsMitWeiter) {
  if (HasFatalFailure()) return;
  ASSERT_TRUE(F.Halten(Gehalten));
  const qint32 Vorher = Weiche->Stellung;
  ASSERT_TRUE(AblaufAusfuehrung().ProgrammStarten(Beispiel::AblaufProgramm));
  TAblaufSlot &S = AblaufAusfuehrung().Slot(1);
  int Routen = 0;
  for (const std::shared_ptr<TAblaufSteuerungAufgabe> &T : S.AufgabenListe)
    if (T->AufgabeTyp == AufgabeFahrstrasse) {
      T->Weiter = true;
      ++Routen;
    }
  ASSERT_EQ(Routen, 1);
  ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 2; }, 5000));
  Aufgehoben(Vorher);
  const QString Zeile = QStringLiteral(
      " Fahrstrasse : Gleis 1 nach Waldheim - Fehler - Weiche 2 von der Zentrale abgelehnt : 25 (controlled by somebody else)");
  auto Finden = [&](const QString &Text) {
    for (const TAblaufZeile &z : S.Logbuch)
      if (z.Text.contains(Text)) return &z;
    return static_cast<const TAblaufZeile *>(nullptr);
  };
  ASSERT_TRUE(Bis([&] { return Finden(Zeile) != nullptr; }, 3000));
  EXPECT_EQ(Finden(Zeile)->Farbe, AblaufFarbeRot);
  Bis([] { return false; }, 2000);
  EXPECT_EQ(Finden("Beendet"), nullptr);
}

// A station that does not answer the command of the refused turnout: the start waits (the route
// set, nothing for its train on the wire, the status bar keeping the refusal) until the link's
// answer deadline, then counts it as a refusal: the route released, the plan back to what the
// turnout showed before.
TEST_F(BeispielGehalteneWeiche, KeineAntwortZaehltAlsAblehnung) {
  if (HasFatalFailure()) return;
  TKalvatronForm *K = KalvatronForm;
  ASSERT_TRUE(F.Halten(Gehalten));
  const qint32 Vorher = Weiche->Stellung;
  auto Starten = [&] {
    Beispiel::FahrstrasseImPopupWaehlen(dG);
    K->GleisBildPopupMenuItemClick(12);
  };
  Starten();
  Aufgehoben(Vorher);
  ASSERT_TRUE(GleisBildLetzterStatus.contains("Zentrale lehnt Weiche 2")) << GleisBildLetzterStatus.toStdString();

  F.NichtAntworten(QStringLiteral("set(20001, state[0])"));
  const int Ab = int(F.Befehle().size());
  Starten();
  ASSERT_TRUE(FahrstrasseStartWartet(R));
  QStringList Anders; // what else the status bar showed meanwhile
  ASSERT_TRUE(Bis([&] {
    if (!GleisBildLetzterStatus.contains("Zentrale lehnt Weiche 2") && !Anders.contains(GleisBildLetzterStatus))
      Anders << GleisBildLetzterStatus;
    if (R->FahrstrasseZustand == 1) {
      EXPECT_TRUE(Weiche->FahrstrasseGesetzt && Weiche->WeicheGesperrt);
    }
    return R->FahrstrasseZustand == 0;
  }, 10000));
  StillAufgehoben(Vorher, Br01, QStringLiteral("1000"), Ab);
  EXPECT_EQ(R->AblehnungsGrund, "keine Antwort der Zentrale");
  EXPECT_TRUE(Anders.isEmpty()) << Anders.join('|').toStdString();
  EXPECT_EQ(Gesagt(), 1) << LogText();
}

// A handheld takes BR 01 while its route runs in automatic mode, and the station keeps it against
// the program's force: the route's next speed command is refused. The train leaves automatic
// operation, the route stays set and locked while the station drives the train, the panel shows the
// station's speed, and the user is told once; the route ends as usual at the arrival, and automatic
// mode does not send the train on from there.
TEST_F(BeispielGehalteneWeiche, AbgelehnterFahrbefehlNimmtDenZugAusDemAutomatikbetrieb) {
  if (HasFatalFailure()) return;
  KalvatronForm->SpeedBAutomatic->click();
  Br01->ZugAutomaticButton->click();
  ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 2 && F.Lok("1000")->Speed > 0; }, 5000));
  ASSERT_TRUE(Br01->AutomaticAktiv);
  const int Faehrt = F.Lok("1000")->Speed;
  auto FahrbefehlGesagt = [&] { return int(Log->Zeilen().filter(QString::fromUtf8("Zentrale lehnt Fahrbefehl für Lok BR 01")).size()); };

  ASSERT_TRUE(F.Halten("1000", true, true));
  Beispiel::KontakteMelden(&F, {2, 3, 9});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(9); }, 2000));
  Beispiel::KontakteMelden(&F, {2, 3, 7}); // the brake contact
  ASSERT_TRUE(Bis([&] { return Bus.Anzahl(WM_LOK_ABGELEHNT) > 0; }, 3000)) << F.Befehle().join('\n').toStdString();
  EXPECT_FALSE(Br01->ZugAutomatic);
  EXPECT_FALSE(Br01->AutomaticAktiv);
  EXPECT_EQ(R->FahrstrasseZustand, 2);
  EXPECT_TRUE(Gleis1->ReservierteFahrstrasse == R);
  EXPECT_TRUE(Weiche->WeicheGesperrt);
  EXPECT_TRUE(Weiche->FahrstrasseGesetzt);
  EXPECT_EQ(F.Lok("1000")->Speed, Faehrt);
  EXPECT_EQ(Br01->Speed, Faehrt) << "the panel shows the station's speed";
  EXPECT_EQ(FahrbefehlGesagt(), 1) << LogText();
  EXPECT_EQ(Log->Zeilen().filter("Lok 1000 nicht gefahren").size(), 1) << LogText();
  EXPECT_TRUE(Log->Zeilen().filter("request(1000").isEmpty()) << LogText();
  EXPECT_TRUE(GleisBildLetzterStatus.contains(QString::fromUtf8("Zentrale lehnt Fahrbefehl für Lok BR 01"))) << GleisBildLetzterStatus.toStdString();
  EXPECT_TRUE(GleisBildLetzterStatus.contains("Gleis 1 nach Waldheim")) << GleisBildLetzterStatus.toStdString();

  // the target: its stop refused too, not told again; the route ends as usual
  Beispiel::KontakteMelden(&F, {2, 3, 4});
  ASSERT_TRUE(Bis([&] { return Waldheim->HaltestelleElement->ZugZeiger.data() == Br01; }, 10000));
  EXPECT_GE(Bus.Anzahl(WM_LOK_ABGELEHNT), 2);
  EXPECT_EQ(R->FahrstrasseZustand, 0);
  EXPECT_EQ(FahrbefehlGesagt(), 1) << LogText();
  EXPECT_EQ(Log->Zeilen().filter("Lok 1000 nicht gefahren").size(), 1) << LogText();
  // after the waiting time automatic mode does not send it on
  Bis([] { return false; }, Waldheim->HaltestelleWarteZeit + 3000);
  EXPECT_EQ(Br01->ZugStatus, 0);
  for (TFahrstrasse *f : Waldheim->Fahrstrassen()) EXPECT_EQ(f->FahrstrasseZustand, 0) << f->Name().toStdString();
  EXPECT_FALSE(Br01->AutomaticAktiv);
}

// A route whose first piece after the start display is the held turnout: the route cut to begin
// at turnout 2. Its first refusal stops it, from the popup and in automatic mode.
TEST_F(BeispielGehalteneWeiche, WeicheAlsErstesStueckDerFahrstrasse) {
  if (HasFatalFailure()) return;
  QList<FahrstrasseElement> &Stuecke = R->FahrstrasseElementListe;
  int k = 1;
  while (k < Stuecke.size() && !(Stuecke[k].PosX == Weiche->PosX && Stuecke[k].PosY == Weiche->PosY)) ++k;
  ASSERT_LT(k, Stuecke.size() - 1);
  Stuecke.erase(Stuecke.begin() + 1, Stuecke.begin() + k);
  ASSERT_TRUE(GleisBild[Stuecke[1].PosX][Stuecke[1].PosY] == Weiche);
  const qint32 Vorher = Weiche->Stellung;

  // from the popup
  TKalvatronForm *K = KalvatronForm;
  ASSERT_TRUE(F.Halten(Gehalten));
  Beispiel::FahrstrasseImPopupWaehlen(dG);
  if (HasFatalFailure()) return;
  K->GleisBildPopupMenuItemClick(12);
  ASSERT_EQ(R->FahrstrasseZustand, 2);
  Aufgehoben(Vorher);
  EXPECT_EQ(Gesagt(), 1) << LogText();

  // the hold ends and a click switches the turnout; held again, automatic mode's first try
  ASSERT_TRUE(F.Halten(Gehalten, false));
  QTest::mouseClick(Weiche, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  ASSERT_TRUE(Bis([&] { return F.Artikel(Gehalten)->Zustand == 0; }, 5000));
  QTest::mouseClick(Weiche, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  ASSERT_TRUE(Bis([&] { return F.Artikel(Gehalten)->Zustand == 1; }, 5000));
  ASSERT_TRUE(Bis([&] { return !MagnetArtikelIstAbgelehnt(WeicheNr); }, 1000));
  ASSERT_TRUE(F.Halten(Gehalten));
  const qint32 VorDerAutomatik = Weiche->Stellung;
  Bus.Liste.clear();
  KalvatronForm->SpeedBAutomatic->click();
  Br01->ZugAutomaticButton->click();
  ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 2; }, 5000));
  Aufgehoben(VorDerAutomatik);
  EXPECT_FALSE(Br01->AutomaticAktiv);
  EXPECT_EQ(Gesagt(), 2) << LogText();
}

// A handheld takes BR 01 against the program's force while it stands at 40, and the user drags
// the panel's slider to 80, 20 and 60: every step's sets go out and come back refused, the panel
// shows the station's 40; the log book says it once, the station window's log has every reply.
TEST_F(BeispielGehalteneWeiche, AbgelehnteStufenDesPanelsEineZeile) {
  if (HasFatalFailure()) return;
  Br01->ZugScrollbar->setSliderPosition(40);
  ASSERT_TRUE(Bis([&] { return F.Lok("1000")->Speed == 40; }, 3000));
  ASSERT_TRUE(F.Halten("1000", true, true));
  const int Ab = int(Log->Zeilen().size());
  const int Gesendet = int(F.Befehle().size());
  const int MemoVorher = int(ProtokolEC2Form->InfoMemo->Lines().size());
  for (int Ziel : {80, 20, 60}) {
    // the slider taken and moved there in four steps, then let go
    QScrollBar *S = Br01->ZugScrollbar;
    const int Von = S->value();
    S->setSliderDown(true);
    for (int k = 1; k <= 4; ++k) S->setSliderPosition(Von + (Ziel - Von) * k / 4);
    S->setSliderDown(false);
    Bis([] { return false; }, 1000);
  }
  const QStringList Sets = F.Befehle().mid(Gesendet).filter(QRegularExpression("^set\\(1000, speed\\["));
  EXPECT_GE(Sets.size(), 6) << F.Befehle().mid(Gesendet).join('\n').toStdString();
  EXPECT_EQ(F.Lok("1000")->Speed, 40);
  EXPECT_EQ(Br01->Speed, 40) << "the panel shows the station's speed";
  const QStringList Danach = Log->Zeilen().mid(Ab);
  EXPECT_EQ(Danach, QStringList{QStringLiteral("ECOS 2 : Lok 1000 nicht gefahren, die Zentrale lehnt ab : 25 (controlled by somebody else)")})
      << Danach.join('\n').toStdString();
  const QStringList Memo = ProtokolEC2Form->InfoMemo->Lines().mid(MemoVorher);
  EXPECT_EQ(Memo.filter(QStringLiteral("Lok 1000 nicht gefahren, die Zentrale lehnt ab : 25")).size(), Sets.size())
      << Memo.join('\n').toStdString();
}

// Two quick clicks on track 1's right signal button while turnout 2 is refused: the first start of
// the route over it waits and is released by the refusal; the second click lands after that and
// finds nothing to start. No click turns the signal green while the turnout stays refused: the
// route set and started from the popup (BR 01, nothing offered at the signal before), and the route
// offered at the signal after Köf II's arrival and started by the first click, and the route started
// from the popup with Köf II, who is then taken off the display (no train on it: the click starts
// nothing, and still turns nothing green). A click on a green signal still turns it red, on the
// empty display too; once the station carried the turnout out, the click toggles as before.
TEST_F(BeispielGehalteneWeiche, ZweiKlicksAufDieSignaltasteKeinGruen) {
  if (HasFatalFailure()) return;
  GehaltenUndAbgelehnt();
  if (HasFatalFailure()) return;
  const QString Rot = QStringLiteral("set(%1, state[%2])").arg(20000 + dG->MagnetArtNr1 - 1).arg(dG->StellungDrehen1 ? 1 : 0);
  TKalvatronForm *K = KalvatronForm;
  ASSERT_NE(dG->FahrstrasseNr1, R->FahrstrasseNr);

  struct TFall {
    const char *Name;
    bool Angeboten; // the first click starts the route the signal offers; else the popup starts it
    const char *Lok;
    bool Leer; // the train is taken off the display before the two clicks
  };
  for (const TFall &Fall : {TFall{"the route started from the popup", false, "1000", false},
                            TFall{"the route the signal offers", true, "1002", false},
                            TFall{"no train on the display", false, "1002", true}}) {
    SCOPED_TRACE(Fall.Name);
    if (Fall.Angeboten) {
      KoefNachGleis1();
      if (HasFatalFailure()) return;
      ASSERT_TRUE(Bis([&] { return dG->FahrstrasseNr1 == R->FahrstrasseNr; }, Gleis1->HaltestelleWarteZeit + 5000));
    }
    const int Ab = int(F.Befehle().size());
    if (Fall.Angeboten) {
      dG->ImageRechts->click();
    } else {
      AusDemPopupSetzen();
      if (HasFatalFailure()) return;
      K->GleisBildPopupMenuItemClick(12);
    }
    ASSERT_TRUE(FahrstrasseStartWartet(R));
    // the station's refusal releases it before the second click, 50 ms after the first
    ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 0; }, 50));
    ASSERT_TRUE(dG->FahrstrasseNr1 != R->FahrstrasseNr && Gleis1->ReservierteFahrstrasse.isNull()) << "nothing to start";
    if (Fall.Leer) {
      dG->ZugEntfernen(true, false);
      ASSERT_TRUE(dG->ZugZeiger.isNull());
    }
    dG->ImageRechts->click();
    Bis([] { return false; }, 500);
    dG->ImageRechts->click();
    Bis([] { return false; }, 500);
    const QStringList Danach = F.Befehle().mid(Ab);
    EXPECT_FALSE(Danach.contains(Gruen())) << Danach.join('\n').toStdString();
    EXPECT_FALSE(Abfahrt(Danach, Fall.Lok)) << Danach.join('\n').toStdString();
    EXPECT_EQ(dG->Stellung1, 0);
    EXPECT_EQ(R->FahrstrasseZustand, 0);
  }

  // a green signal (given without a click) is turned red by a click
  dG->SetSignalRechts(1);
  ASSERT_TRUE(Bis([&] { return F.Befehle().contains(Gruen()); }, 2000));
  const int Ab = int(F.Befehle().size());
  dG->ImageRechts->click();
  EXPECT_EQ(dG->Stellung1, 0);
  EXPECT_TRUE(Bis([&] { return F.Befehle().mid(Ab).contains(Rot); }, 2000)) << F.Befehle().mid(Ab).join('\n').toStdString();

  // the handheld lets go and a plan click switches the turnout: the click toggles the signal again
  ASSERT_TRUE(F.Halten(Gehalten, false));
  QTest::mouseClick(Weiche, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  ASSERT_TRUE(Bis([&] { return !MagnetArtikelIstAbgelehnt(WeicheNr); }, 5000));
  const int Los = int(F.Befehle().size());
  dG->ImageRechts->click();
  EXPECT_EQ(dG->Stellung1, 1);
  EXPECT_TRUE(Bis([&] { return F.Befehle().mid(Los).contains(Gruen()); }, 2000)) << F.Befehle().mid(Los).join('\n').toStdString();
}

// The route offered at track 1's signal while turnout 2 is refused, its offer withdrawn by
// opening the stop popup: the route was never set, and still no click turns the signal green.
TEST_F(BeispielGehalteneWeiche, ZurueckgezogenesAngebotKeinGruen) {
  if (HasFatalFailure()) return;
  KoefNachGleis1();
  if (HasFatalFailure()) return;
  GehaltenUndAbgelehnt();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Bis([&] { return dG->FahrstrasseNr1 == R->FahrstrasseNr; }, Gleis1->HaltestelleWarteZeit + 5000));
  Beispiel::PopupOeffnen(dG);
  if (HasFatalFailure()) return;
  ASSERT_NE(dG->FahrstrasseNr1, R->FahrstrasseNr) << "the popup withdraws the offer";
  ASSERT_EQ(R->FahrstrasseZustand, 0);
  const int Ab = int(F.Befehle().size());
  dG->ImageRechts->click();
  Bis([] { return false; }, 500);
  dG->ImageRechts->click();
  const QStringList Danach = F.Befehle().mid(Ab);
  EXPECT_FALSE(Danach.contains(Gruen())) << Danach.join('\n').toStdString();
  EXPECT_EQ(dG->Stellung1, 0);
}

} // namespace

}  // namespace KALVATRON_DATEI
