// The sample layout in automatic mode while its station goes away and comes back, the whole
// program with the fake ECoS 2 and with the fake Central Station 2. A station killed in the middle
// of BR 01's run to Waldheim: after the new log-on and the station's Go the route's turnouts are
// set again, then BR 01 drives on at its route's speed, brakes, stops and arrives by itself; its
// stop, delayed by 2 s and due while the link is gone a second time, reaches the station after
// the next log-on. A station killed just before BR 01's automatic departure: nothing is reserved,
// switched or shown green while it is gone, the user is told once, and the departure goes by
// itself once the station is back. BR 01's delayed brake due while the station is gone: one speed
// command after the log-on, the 0 it waits at for the Go. The sequence program "Rundfahrt" started
// while the station is gone: its turnout step waits for the station and its turnout reaches it with the log-on. BR 01's
// delayed brake and its stop, both due while the station is gone (the ECoS 2 killed, the Central
// Station 2 silent; one scenario over both stations): after the log-on BR 01 gets one speed
// command, the stop. A user's request while either station is gone is dropped and changes
// nothing, with or without a route under way.

#include "BeispielAnlage.h"
#include "BeispielProgramm.h"
#include "FakeCs2.h"
#include "FakeEcos.h"
#include "LogBuchRekorder.h"
#include "ablauf/AblaufAusfuehrung.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/ProjektDatei.h"
#include "core/StationsVerbindung.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "gleisbild/MagnetArtikelListe.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/ZugsteuerungForm.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/cs2/ProtokolCS2Form.h"
#include "zentralen/ecos/ProtokolEC2Form.h"
#include "zentralen/StationsEinstellungen.h"
#include "zentralen/cs2/Cs2Frame.h"
#include "zentralen/cs2/Cs2Station.h"

#include <QRegularExpression>
#include <ostream>
#include <vector>
#include <algorithm>
#include <memory>

#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

const QString OhneVerbindung = QStringLiteral("Keine Verbindung zur Zentrale");

TFakeEcos *Fake = nullptr;

bool Bis(const std::function<bool()> &Bedingung, qint64 MaxVirtuell = 60000) {
  return BisMitStation(Fake, Bedingung, MaxVirtuell);
}

void Kontakte(std::initializer_list<int> Belegt) { Beispiel::KontakteMelden(Fake, Belegt); }

using Beispiel::ZugNamens;

// A command of that text waits in the train control's list (it has not fired yet).
bool Offen(const QString &Text) {
  for (const TBefehlZeiger &b : ZugsteuerungForm->ZugsteuerungHiPriorityListe)
    if (b && b->BefehlText == Text) return true;
  return false;
}
bool ZielOffen() { return Offen(BefehlTextZiel); }

// The link goes: with Neustart the station was killed and comes back with every locomotive
// standing and its power off; without, only the link was lost and the station drives on.
void ZentraleWeg(TFakeEcos &F, bool Neustart) {
  F.Trennen();
  ASSERT_TRUE(Bis([] { return !ProtokolEC2Form->Station.Verbunden(); }, 5000));
  EXPECT_TRUE(StationsVerbindungUnten());
  if (!Neustart) return;
  for (TFakeEcos::TLok &l : F.Loks) l.Speed = 0;
  F.PowerAn = false;
}

// The user connects again; the log-on leaves the power off (the Go is the user's).
void WiederVerbinden(TFakeEcos &F) {
  ProtokolEC2Form->Station.PowerOnByStartSetzen(false);
  F.AufzeichnungLeeren();
  KalvatronForm->VerbindenMenu->trigger();
  ASSERT_TRUE(Bis([] { return StationsVerbindung() == TStationsVerbindung::Oben; }))
      << InfoForm->LogZeilen().join('\n').toStdString();
  EXPECT_EQ(ProtokolEC2Form->Station.Anmeldeschritt(), 11);
}

// Position of the first command that starts with Anfang, -1 for none.
int Erster(const QStringList &Befehle, const QString &Anfang) {
  for (int i = 0; i < Befehle.size(); ++i)
    if (Befehle[i].startsWith(Anfang)) return i;
  return -1;
}

class BeispielZentraleWeg : public ::testing::Test {
protected:
  void SetUp() override {
    Fake = &F;
    Beispiel::MitEcosStarten(F, P);
    if (HasFatalFailure()) return;
    Gleis1 = HaltestelleSuchen("Hauptbahnhof Gleis 1");
    Waldheim = HaltestelleSuchen("Waldheim");
    ASSERT_TRUE(Gleis1 && Waldheim);
    R = Gleis1->Fahrstrasse(0);
    Br01 = ZugNamens("BR 01");
    ASSERT_TRUE(R && Br01);
    ASSERT_EQ(R->Name(), "Gleis 1 nach Waldheim");
    dG = Gleis1->HaltestelleElement;
    dW = Waldheim->HaltestelleElement;
    ASSERT_EQ(dG->ZugZeiger.data(), Br01);
    Kontakte({1, 2, 3});
    ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(3); }, 2000));
  }
  void TearDown() override {
    if (AutomaticAn) KalvatronForm->SpeedBAutomatic->click();
    NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
    Bis([&] { return !F.Verbunden(); }, 5000);
    Fake = nullptr;
  }

  TFakeEcos F;
  TTestProgramm P{{"Kalvatron"}, false};
  THaltestelle *Gleis1 = nullptr, *Waldheim = nullptr;
  TFahrstrasse *R = nullptr;
  TZug *Br01 = nullptr;
  TGleisBildElement *dG = nullptr, *dW = nullptr;
};

TEST_F(BeispielZentraleWeg, MittenInDerFahrtGetoeteteZentraleUndVerzoegerterHaltImZweitenAusfall) {
  if (HasFatalFailure()) return;
  TZugDaten *Daten = R->ZugDatenVonZug(Br01);
  ASSERT_TRUE(Daten);
  Daten->ZugDatenZieldelay = 2000;
  KalvatronForm->SpeedBAutomatic->click();
  Br01->ZugAutomaticButton->click();
  ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 2; }, 2000));
  const int StartSpeed = Br01->Speed;
  ASSERT_GT(StartSpeed, 0);
  ASSERT_TRUE(Bis([&] { return F.Lok("1000")->Speed == StartSpeed; }, 2000));
  Kontakte({2, 3, 9});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(9); }, 2000));

  // killed half-way: automatic mode stays on, the route stays started, nothing else starts
  ZentraleWeg(F, true);
  if (HasFatalFailure()) return;
  Bis([] { return false; }, 5000);
  EXPECT_TRUE(AutomaticAn);
  EXPECT_EQ(R->FahrstrasseZustand, 2);
  for (TFahrstrasse *f : Waldheim->Fahrstrassen()) EXPECT_EQ(f->FahrstrasseZustand, 0) << f->Name().toStdString();

  WiederVerbinden(F);
  if (HasFatalFailure()) return;
  // until the Go the train stands and nothing of the route is sent again
  Bis([] { return false; }, 1000);
  EXPECT_EQ(F.Lok("1000")->Speed, 0);
  EXPECT_EQ(Erster(F.Befehle(), "set(20001, "), -1) << F.Befehle().join('\n').toStdString();
  EXPECT_EQ(FahrstrasseStartSperre(), QStringLiteral("Unterbrochene Fahrstrassen warten auf Go der Zentrale"));

  // the Go: the turnouts of the route first, then BR 01 at its start speed
  F.AufzeichnungLeeren();
  F.PowerEvent(true);
  ASSERT_TRUE(Bis([&] { return F.Lok("1000")->Speed == StartSpeed; }, 3000)) << F.Befehle().join('\n').toStdString();
  {
    const QStringList b = F.Befehle();
    const int Weiche2 = int(b.indexOf("set(20001, state[0])")), Weiche3 = int(b.indexOf("set(20002, state[0])"));
    const int Fahrt = Erster(b, "set(1000, speed[");
    EXPECT_GE(Weiche2, 0) << b.join('\n').toStdString();
    EXPECT_GE(Weiche3, 0) << b.join('\n').toStdString();
    EXPECT_LT(Weiche2, Fahrt);
    EXPECT_LT(Weiche3, Fahrt);
  }
  EXPECT_EQ(FahrstrasseStartSperre(), QString());
  EXPECT_EQ(Br01->Speed, StartSpeed);

  // it runs on by itself: the brake contact, then the target, whose stop is due 2 s later
  Kontakte({2, 3, 7});
  ASSERT_TRUE(Bis([&] { return F.Lok("1000")->Speed == Daten->ZugDatenBremstempo1; }, 2000));
  Kontakte({2, 3, 4});
  ASSERT_TRUE(Bis([] { return !ZielOffen(); }, 2000));
  // the link goes before the stop is due; the station drives on
  ZentraleWeg(F, false);
  if (HasFatalFailure()) return;
  Bis([] { return false; }, 3000);
  EXPECT_TRUE(dW->ZugZeiger.isNull()) << "no arrival before the stop reached the station";
  WiederVerbinden(F);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Bis([&] { return F.Lok("1000")->Speed == 0; }, 2000)) << F.Befehle().join('\n').toStdString();
  {
    // the held stop leaves right at the end of the log-on, after the read-back of the train
    const QStringList b = F.Befehle();
    EXPECT_LT(Erster(b, "get(1000, "), Erster(b, "set(1000, speed[0])")) << b.join('\n').toStdString();
  }
  F.PowerEvent(true);
  // the arrival and the release follow: BR 01 in Waldheim, the route released, no jam
  ASSERT_TRUE(Bis([&] { return dW->ZugZeiger.data() == Br01; }, 10000));
  ASSERT_TRUE(Bis([] { return KalvatronForm->ZugeInAutomaticAktivLabel->text() == "Aktiv : 0"; }, 3000));
  EXPECT_EQ(R->FahrstrasseZustand, 0);
  EXPECT_TRUE(dG->ZugZeiger.isNull());
  ASSERT_TRUE(Bis([&] { return Waldheim->WarteZeitAbgelaufen; }, Waldheim->HaltestelleWarteZeit + 2000));
  EXPECT_TRUE(Gleis1->ReservierteFahrstrasse.isNull());
  EXPECT_EQ(Br01->ZugStatus, 0);
}

// The speed commands of locomotive 1000 the station got, in order ("set(1000, speed[0])").
QStringList Speeds1000(const TFakeEcos &F) { return F.Befehle().filter(QRegularExpression("^set\\(1000, speed\\[")); }

// BR 01's brake at contact 7, delayed by 3 s, falls due while the station is gone (killed, and
// back 6.5 s later with its power off): after the log-on BR 01 gets one speed command, the 0 it
// waits at for the Go, not the held brake before it; after the Go the route's turnouts, then the
// brake's speed, once.
TEST_F(BeispielZentraleWeg, BremseImAusfallFaelligEinFahrbefehlNachDerAnmeldung) {
  if (HasFatalFailure()) return;
  TZugDaten *Daten = R->ZugDatenVonZug(Br01);
  ASSERT_TRUE(Daten);
  Beispiel::BremseAnKontakt7(*Daten, 3000);
  KalvatronForm->SpeedBAutomatic->click();
  Br01->ZugAutomaticButton->click();
  ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 2; }, 2000));
  ASSERT_TRUE(Bis([&] { return F.Lok("1000")->Speed == Br01->Speed && Br01->Speed > 0; }, 2000));
  Kontakte({2, 3, 7});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(7); }, 2000));
  ZentraleWeg(F, true);
  if (HasFatalFailure()) return;
  Bis([] { return false; }, 6500); // the brake falls due
  WiederVerbinden(F);
  if (HasFatalFailure()) return;
  Bis([] { return false; }, 1000);
  EXPECT_EQ(Speeds1000(F), QStringList{QStringLiteral("set(1000, speed[0])")}) << F.Befehle().join('\n').toStdString();
  F.AufzeichnungLeeren();
  F.PowerEvent(true);
  ASSERT_TRUE(Bis([&] { return F.Lok("1000")->Speed == 40; }, 3000)) << F.Befehle().join('\n').toStdString();
  Bis([] { return false; }, 1000);
  const QStringList b = F.Befehle();
  EXPECT_EQ(Speeds1000(F), QStringList{QStringLiteral("set(1000, speed[40])")}) << b.join('\n').toStdString();
  EXPECT_LT(int(b.indexOf("set(20001, state[0])")), Erster(b, "set(1000, speed[")) << b.join('\n').toStdString();
  EXPECT_GE(int(b.indexOf("set(20001, state[0])")), 0);
  EXPECT_EQ(R->FahrstrasseZustand, 2);
}

TEST_F(BeispielZentraleWeg, VorDerAutomatischenAbfahrtGetoeteteZentrale) {
  if (HasFatalFailure()) return;
  TLogBuchRekorder LogBuch;
  KalvatronForm->SpeedBAutomatic->click();
  ASSERT_TRUE(AutomaticAn);
  ZentraleWeg(F, true);
  if (HasFatalFailure()) return;

  // the departure falls due while the station is gone
  Br01->ZugAutomaticButton->click();
  ASSERT_TRUE(Br01->ZugAutomatic);
  Bis([] { return false; }, 5000);
  EXPECT_EQ(R->FahrstrasseZustand, 0);
  EXPECT_TRUE(Gleis1->ReservierteFahrstrasse.isNull());
  EXPECT_FALSE(Br01->AutomaticAktiv);
  EXPECT_EQ(Br01->Speed, 0);
  EXPECT_EQ(Br01->ZugStatus, 0);
  EXPECT_EQ(dG->Stellung1, 0) << "no green signal";
  EXPECT_TRUE(dW->HaltZug.isEmpty()) << "Waldheim not reserved";
  for (const FahrstrasseElement &s : R->FahrstrasseElementListe)
    if (TGleisBildElement *e = GleisBild[s.PosX][s.PosY]) {
      EXPECT_FALSE(e->FahrstrasseGesetzt) << e->objectName().toStdString();
      EXPECT_FALSE(e->WeicheGesperrt) << e->objectName().toStdString();
    }
  const QString Zeile = OhneVerbindung + " : keine Fahrstrasse wird gestellt";
  EXPECT_EQ(LogBuch.Zeilen().filter(OhneVerbindung), QStringList{Zeile}) << "told once";
  EXPECT_EQ(KalvatronForm->StatusText(2), Zeile);
  EXPECT_TRUE(AutomaticAn);

  // back: the departure goes by itself, everything it shows was sent
  WiederVerbinden(F);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 2; }, 3000));
  ASSERT_TRUE(Bis([&] { return F.Lok("1000")->Speed == Br01->Speed; }, 2000));
  EXPECT_GT(Br01->Speed, 0);
  const QStringList b = F.Befehle();
  EXPECT_GE(b.indexOf("set(20001, state[0])"), 0) << b.join('\n').toStdString();
  EXPECT_GE(b.indexOf("set(20006, state[1])"), 0) << b.join('\n').toStdString();
  EXPECT_EQ(F.Artikel("20006")->Zustand, 1);
  EXPECT_EQ(dG->Stellung1, 1);
  EXPECT_EQ(LogBuch.Zeilen().filter(OhneVerbindung).size(), 1);
}

TEST_F(BeispielZentraleWeg, AblaufWeicheWartetAufDieZentrale) {
  if (HasFatalFailure()) return;
  TGleisBildElement *Weiche1 = MagnetArtikelListe.Element(1);
  ASSERT_TRUE(Weiche1);
  ASSERT_EQ(Weiche1->Stellung, 0);
  ASSERT_EQ(F.Artikel("20000")->Zustand, 0);
  ZentraleWeg(F, false);
  if (HasFatalFailure()) return;

  // "Weiche 1 abbiegen" falls due while the station is gone: it waits, nothing is drawn or told done
  TAblaufAusfuehrung &A = AblaufAusfuehrung();
  ASSERT_TRUE(A.ProgrammStarten(Beispiel::AblaufProgramm));
  TAblaufSlot &S = A.Slot(1);
  Bis([] { return false; }, 5000);
  ASSERT_EQ(S.Logbuch.size(), 2);
  EXPECT_EQ(S.Logbuch[1].Text, "000 Weiche : 1 stellen wartet auf die Zentrale");
  EXPECT_EQ(S.Logbuch[1].Farbe, AblaufFarbeBlau);
  EXPECT_EQ(S.AufgabeZeile, 0) << "the program stays at its first task";
  EXPECT_EQ(Weiche1->Stellung, 0) << "not drawn diverging";

  // the log-on: the turnout reaches the station, only then is it drawn and told done, and the
  // program goes on with BR 01's light
  WiederVerbinden(F);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Bis([&] { return F.Befehle().contains("set(1000, func[0, 1])"); }, 5000))
      << F.Befehle().join('\n').toStdString();
  const QStringList b = F.Befehle();
  EXPECT_GE(b.indexOf("set(20000, state[1])"), 0) << b.join('\n').toStdString();
  EXPECT_LT(b.indexOf("set(20000, state[1])"), b.indexOf("set(1000, func[0, 1])"));
  EXPECT_EQ(F.Artikel("20000")->Zustand, 1);
  EXPECT_EQ(Weiche1->Stellung, 1);
  ASSERT_GE(S.Logbuch.size(), 3);
  EXPECT_TRUE(S.Logbuch[1].Text.endsWith("* Weiche : 1 gestellt")) << S.Logbuch[1].Text.toStdString();
  EXPECT_EQ(S.Logbuch[1].Farbe, AblaufFarbeGruen);
  S.Abbrechen();
  ASSERT_TRUE(Bis([&] { return !S.Timer.Enabled(); }, 5000));
}

// ---- the same with the Central Station 2, whose silence the kernel gives up

bool BisCs2(TFakeCs2 &F, const std::function<bool()> &Bedingung, qint64 MaxVirtuell = 60000) {
  return BisMitCs2(&F, Bedingung, MaxVirtuell);
}

// Accessory frames with current on and speed frames the station received, in order, as
// "Z<accessory number>" (known by the program's own frame for that number) and "S<speed units>".
QStringList Cs2Befehle(const TFakeCs2 &F) {
  const CS2Frame Speed = *Cs2SpeedFrame(3, 0, 0);
  QStringList l;
  for (const TFakeCs2::TEmpfangen &E : F.Empfangen()) {
    const CS2Frame &f = E.Frame;
    for (int n = 1; n <= 13; ++n) {
      const CS2Frame z = *Cs2ZubehoerFrame(n, 0);
      if (f[1] == z[1] && f[4] == z[4] && std::equal(f.begin() + 5, f.begin() + 9, z.begin() + 5) && f[10] == 1)
        l << QStringLiteral("Z%1").arg(n);
    }
    if (f[1] == Speed[1] && f[4] == Speed[4]) l << QStringLiteral("S%1").arg((f[9] << 8) | f[10]);
  }
  return l;
}

// The sample with the Central Station 2, logged on, contacts 1 to 3 occupied.
void Cs2Starten(TFakeCs2 &F, TTestProgramm &P) {
  ASSERT_TRUE(F.Starten());
  F.Kontakte = {{1, 1}, {2, 1}, {3, 1}};
  QString fehler;
  ASSERT_TRUE(Beispiel::Kopieren(P.Pfad(QString()), &fehler)) << fehler.toStdString();
  TStationsVerbindungsDaten D;
  D.Ip = QStringLiteral("127.0.0.1");
  D.Port = F.Port();
  ASSERT_TRUE(VerbindungsDateiSchreiben(P.Pfad("Data/Verbindung.cs2"), QString::fromUtf8(TCs2Station::Titelzeile), D));
  P.Dialoge.AllesBeantworten(mrOk);
  P.Start();
  CentraleTyp = WM_CS2_PROTOKOL;
  ASSERT_TRUE(ProjektDateiSchreiben(ProjektEinstellungenPfad(ProjektName)));
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(BisCs2(F, [] { return StationsVerbindung() == TStationsVerbindung::Oben; }, 20000));
  ASSERT_TRUE(BisCs2(F, [] { return GleisKontaktListe.Belegt(1) && GleisKontaktListe.Belegt(3); }, 3000));
}

TEST(BeispielZentraleWegCs2, StilleZentraleMittenInDerFahrtUndWiederDa) {
  TFakeCs2 F;
  TTestProgramm P{{"Kalvatron"}, false};
  Cs2Starten(F, P);
  if (testing::Test::HasFatalFailure()) return;

  THaltestelle *Gleis1 = HaltestelleSuchen("Hauptbahnhof Gleis 1");
  THaltestelle *Waldheim = HaltestelleSuchen("Waldheim");
  ASSERT_TRUE(Gleis1 && Waldheim);
  TFahrstrasse *R = Gleis1->Fahrstrasse(0);
  TZug *Br01 = ZugNamens("BR 01");
  ASSERT_TRUE(R && Br01);
  KalvatronForm->SpeedBAutomatic->click();
  Br01->ZugAutomaticButton->click();
  ASSERT_TRUE(BisCs2(F, [&] { return R->FahrstrasseZustand == 2; }, 3000));
  const int StartSpeed = Br01->Speed;
  ASSERT_GT(StartSpeed, 0);
  F.Rueckmeldung(1, 0);
  F.Rueckmeldung(9, 1);
  ASSERT_TRUE(BisCs2(F, [] { return GleisKontaktListe.Belegt(9); }, 2000));

  // the station falls silent; the kernel gives it up
  // (its held replies would keep the fake's helper waiting: only events and the clock)
  F.Anhalten(true);
  ASSERT_TRUE(BisMitCs2(nullptr, [] { return !ProtokolCS2Form->Station.CS2Verbunden; }, 10000, 100));
  EXPECT_TRUE(StationsVerbindungUnten());
  BisMitCs2(nullptr, [] { return false; }, 3000, 100);
  EXPECT_EQ(R->FahrstrasseZustand, 2);
  EXPECT_TRUE(AutomaticAn);

  // it answers again, killed and started anew: power off, the user connects
  F.Anhalten(false);
  F.PowerAn = false;
  F.Speeds.clear();
  ProtokolCS2Form->Station.PowerOnByStart = false;
  F.AufzeichnungLeeren();
  KalvatronForm->VerbindenMenu->trigger();
  ASSERT_TRUE(BisCs2(F, [] { return StationsVerbindung() == TStationsVerbindung::Oben; }, 20000));
  BisCs2(F, [] { return false; }, 1000);
  EXPECT_EQ(Cs2Befehle(F).filter(QRegularExpression("^Z|^S[1-9]")), QStringList()) << "nothing before the Go";

  // the Go: the route's turnouts 2 and 3, then BR 01's speed
  F.AufzeichnungLeeren();
  F.StationPower(true);
  ASSERT_TRUE(BisCs2(F, [&] { return Cs2Befehle(F).filter(QRegularExpression("^S[1-9]")).size() > 0; }, 3000))
      << Cs2Befehle(F).join(' ').toStdString();
  {
    const QStringList l = Cs2Befehle(F);
    const int Fahrt = int(l.indexOf(QRegularExpression("S[1-9][0-9]*")));
    EXPECT_GE(Fahrt, 0) << l.join(' ').toStdString();
    EXPECT_GE(l.indexOf("Z2"), 0) << l.join(' ').toStdString();
    EXPECT_GE(l.indexOf("Z3"), 0) << l.join(' ').toStdString();
    EXPECT_LT(l.indexOf("Z2"), Fahrt);
    EXPECT_LT(l.indexOf("Z3"), Fahrt);
  }
  EXPECT_EQ(Br01->Speed, StartSpeed);

  // and runs on by itself to Waldheim
  F.Rueckmeldung(9, 0);
  F.Rueckmeldung(7, 1);
  ASSERT_TRUE(BisCs2(F, [] { return GleisKontaktListe.Belegt(7); }, 2000));
  F.Rueckmeldung(7, 0);
  F.Rueckmeldung(4, 1);
  ASSERT_TRUE(BisCs2(F, [&] { return Waldheim->HaltestelleElement->ZugZeiger.data() == Br01; }, 10000));
  EXPECT_EQ(Br01->Speed, 0);
  EXPECT_EQ(R->FahrstrasseZustand, 0);

  KalvatronForm->SpeedBAutomatic->click();
  // The stop's wait ends before the station goes: nothing is left waiting for its link.
  EXPECT_TRUE(BisCs2(F, [&] { return Waldheim->WarteZeitAbgelaufen; }, 60000));
  NachrichtAnAlle(WM_TRENNEN, WM_CS2_PROTOKOL, 0);
  BisCs2(F, [&] { return !F.Verbunden(); }, 5000);
}

// ---- BR 01's delayed brake and its stop, both due while the station is gone: the ECoS 2 killed,
// the Central Station 2 silent and given up

// One station of the sample in that scenario: started and logged on with contacts 1 to 3
// occupied; a contact report; the station gone (once the program knows it); back, its power off
// and the user connecting; its Go; the speed commands of BR 01 it got since it came back, and the
// one that stops BR 01.
class TStationImAusfall {
public:
  virtual ~TStationImAusfall() = default;
  virtual void Starten(TTestProgramm &P) = 0;
  virtual bool Bis(const std::function<bool()> &Bedingung, qint64 MaxVirtuell) = 0;
  virtual void Kontakt(int Nr, bool Belegt) = 0;
  // BR 01's departure reached the station.
  virtual bool FaehrtDort(const TZug *Br01) = 0;
  virtual void Weg() = 0;
  // Virtual time passing while the station is gone.
  virtual void Abwarten(qint64 Ms) = 0;
  virtual void Zurueck() = 0;
  virtual void Go() = 0;
  virtual QStringList Fahrbefehle() const = 0;
  virtual QString Halt() const = 0;
  virtual void Trennen() = 0;
  // BR 01 as the station keeps it: speed (the station's units), direction (1 forward), light.
  struct TStand {
    int Speed = 0, Richtung = 0;
    bool Licht = false;
    bool operator==(const TStand &) const = default;
  };
  virtual TStand Stand() const = 0;
  // The direction commands for BR 01 the station got since it came back.
  virtual int Richtungsbefehle() const = 0;
};

void PrintTo(const TStationImAusfall::TStand &S, std::ostream *Aus) {
  *Aus << "(" << S.Speed << ", " << (S.Richtung ? "f" : "r") << (S.Licht ? ", light" : "") << ")";
}

class TEcosImAusfall : public TStationImAusfall {
public:
  void Starten(TTestProgramm &P) override {
    Fake = &F;
    Beispiel::MitEcosStarten(F, P);
    if (testing::Test::HasFatalFailure()) return;
    Melden();
    ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(3); }, 2000));
  }
  bool Bis(const std::function<bool()> &Bedingung, qint64 MaxVirtuell) override {
    return BisMitStation(&F, Bedingung, MaxVirtuell);
  }
  void Kontakt(int Nr, bool Belegt) override {
    FBelegt = Belegt ? FBelegt | 1u << (Nr - 1) : FBelegt & ~(1u << (Nr - 1));
    Melden();
  }
  bool FaehrtDort(const TZug *Br01) override { return F.Lok("1000")->Speed == Br01->Speed; }
  void Weg() override { ZentraleWeg(F, true); }
  void Abwarten(qint64 Ms) override { Bis([] { return false; }, Ms); }
  void Zurueck() override { WiederVerbinden(F); }
  void Go() override { F.PowerEvent(true); }
  QStringList Fahrbefehle() const override { return Speeds1000(F); }
  QString Halt() const override { return QStringLiteral("set(1000, speed[0])"); }
  TStand Stand() const override {
    const TFakeEcos::TLok *L = F.Lok("1000");
    return L ? TStand{L->Speed, L->Richtung == 0 ? 1 : 0, L->Funktion[0] != 0} : TStand{};
  }
  int Richtungsbefehle() const override {
    return int(F.Befehle().filter(QRegularExpression("^set\\(1000 ?, dir\\[")).size());
  }
  void Trennen() override {
    NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
    Bis([&] { return !F.Verbunden(); }, 5000);
    Fake = nullptr;
  }

private:
  void Melden() { ASSERT_TRUE(F.ModulMeldung(100, FBelegt)); }
  TFakeEcos F;
  quint32 FBelegt = 0b111;
};

class TCs2ImAusfall : public TStationImAusfall {
public:
  void Starten(TTestProgramm &P) override { Cs2Starten(F, P); }
  bool Bis(const std::function<bool()> &Bedingung, qint64 MaxVirtuell) override {
    return BisCs2(F, Bedingung, MaxVirtuell);
  }
  void Kontakt(int Nr, bool Belegt) override { F.Rueckmeldung(Nr, Belegt ? 1 : 0); }
  bool FaehrtDort(const TZug *) override { return !Fahrbefehle().filter(QRegularExpression("^S[1-9]")).isEmpty(); }
  void Weg() override {
    // its held replies would keep the fake's helper waiting: only events and the clock
    F.Anhalten(true);
    ASSERT_TRUE(BisMitCs2(nullptr, [] { return !ProtokolCS2Form->Station.CS2Verbunden; }, 10000, 100));
  }
  void Abwarten(qint64 Ms) override { BisMitCs2(nullptr, [] { return false; }, Ms, 100); }
  void Zurueck() override {
    F.Anhalten(false);
    F.PowerAn = false;
    ProtokolCS2Form->Station.PowerOnByStart = false;
    F.AufzeichnungLeeren();
    KalvatronForm->VerbindenMenu->trigger();
    ASSERT_TRUE(Bis([] { return StationsVerbindung() == TStationsVerbindung::Oben; }, 20000));
  }
  void Go() override { F.StationPower(true); }
  QStringList Fahrbefehle() const override { return Cs2Befehle(F).filter(QRegularExpression("^S")); }
  QString Halt() const override { return QStringLiteral("S0"); }
  TStand Stand() const override {
    const quint32 K = Kennung();
    return {F.Speeds.value(K), F.Richtungen.value(K, 1) == 1 ? 1 : 0, F.Funktionen.value(quint64(K) << 8) != 0};
  }
  int Richtungsbefehle() const override {
    const CS2Frame R = *Cs2RichtungFrame(3, 0, 1);
    int n = 0;
    for (const TFakeCs2::TEmpfangen &E : F.Empfangen())
      if (E.Frame[1] == R[1] && E.Frame[4] == R[4] && std::equal(R.begin() + 5, R.begin() + 9, E.Frame.begin() + 5)) ++n;
    return n;
  }
  void Trennen() override {
    NachrichtAnAlle(WM_TRENNEN, WM_CS2_PROTOKOL, 0);
    Bis([&] { return !F.Verbunden(); }, 5000);
  }

private:
  // BR 01's identity at the station (address 3, DCC), as the program's frames carry it.
  static quint32 Kennung() {
    const CS2Frame S = *Cs2SpeedFrame(3, 0, 0);
    return (quint32(S[5]) << 24) | (quint32(S[6]) << 16) | (quint32(S[7]) << 8) | S[8];
  }
  TFakeCs2 F;
};

struct TAusfallFall {
  const char *Name;
  std::function<std::unique_ptr<TStationImAusfall>()> Station;
  // The brake at contact 7 goes this long after it, the stop this long after contact 4: after
  // the program knows the station is gone (the silent Central Station 2 is given up within 7 s).
  qint32 Bremsdelay, Zieldelay;
};

void PrintTo(const TAusfallFall &F, std::ostream *Aus) { *Aus << F.Name; }

class BeispielBremseUndHaltImAusfall : public ::testing::TestWithParam<TAusfallFall> {
protected:
  void SetUp() override {
    S = GetParam().Station();
    S->Starten(P);
  }
  void TearDown() override {
    if (S) S->Trennen();
  }
  std::unique_ptr<TStationImAusfall> S;
  TTestProgramm P{{"Kalvatron"}, false};
};

// After the log-on BR 01 gets one speed command, the stop; no arrival before it, none after the
// Go; the stop's waiting time ends as usual.
TEST_P(BeispielBremseUndHaltImAusfall, EinFahrbefehlDerHalt) {
  if (HasFatalFailure()) return;
  THaltestelle *Gleis1 = HaltestelleSuchen("Hauptbahnhof Gleis 1");
  THaltestelle *Waldheim = HaltestelleSuchen("Waldheim");
  ASSERT_TRUE(Gleis1 && Waldheim);
  TFahrstrasse *R = Gleis1->Fahrstrasse(0);
  TZug *Br01 = ZugNamens("BR 01");
  ASSERT_TRUE(R && Br01);
  TZugDaten *Daten = R->ZugDatenVonZug(Br01);
  ASSERT_TRUE(Daten);
  Beispiel::BremseAnKontakt7(*Daten, GetParam().Bremsdelay);
  Daten->ZugDatenZieldelay = GetParam().Zieldelay;
  KalvatronForm->SpeedBAutomatic->click();
  Br01->ZugAutomaticButton->click();
  ASSERT_TRUE(S->Bis([&] { return R->FahrstrasseZustand == 2; }, 3000));
  ASSERT_TRUE(S->Bis([&] { return Br01->Speed > 0 && S->FaehrtDort(Br01); }, 2000));
  S->Kontakt(1, false);
  S->Kontakt(7, true);
  ASSERT_TRUE(S->Bis([&] { return GleisKontaktListe.Belegt(7) && !Offen(QStringLiteral("Bremskontakt3")); }, 2000));
  S->Kontakt(7, false);
  S->Kontakt(4, true);
  ASSERT_TRUE(S->Bis([&] { return GleisKontaktListe.Belegt(4) && !ZielOffen(); }, 2000));

  // the station goes; the brake and the stop fall due meanwhile
  S->Weg();
  if (HasFatalFailure()) return;
  S->Abwarten(6000);
  EXPECT_TRUE(Waldheim->HaltestelleElement->ZugZeiger.isNull()) << "no arrival before the stop reached the station";
  S->Zurueck();
  if (HasFatalFailure()) return;
  S->Bis([] { return false; }, 1000);
  EXPECT_EQ(S->Fahrbefehle(), QStringList{S->Halt()}) << S->Fahrbefehle().join(' ').toStdString();
  S->Go();
  ASSERT_TRUE(S->Bis([&] { return Waldheim->HaltestelleElement->ZugZeiger.data() == Br01; }, 10000));
  EXPECT_EQ(Br01->Speed, 0);
  EXPECT_EQ(S->Fahrbefehle(), QStringList{S->Halt()}) << "nothing more after the Go";

  // the stop's waiting time ends and the route's last step is done before the station goes
  KalvatronForm->SpeedBAutomatic->click();
  EXPECT_TRUE(S->Bis([&] { return Waldheim->WarteZeitAbgelaufen; }, Waldheim->HaltestelleWarteZeit + 5000));
}

// A user's request while the station is gone (the ECoS 2 killed, the Central Station 2 silent and
// given up) is dropped and changes nothing: BR 01 (12 forward, light off) ends at the station as
// after the same outage without the request, its panel goes back to the station's state at once,
// no direction command goes after the log-on, and a direction click once connected reverses BR 01.
TEST_P(BeispielBremseUndHaltImAusfall, BedienungImAusfallAendertNichts) {
  if (HasFatalFailure()) return;
  TZug *Br01 = ZugNamens("BR 01");
  ASSERT_TRUE(Br01);
  enum class TTat { Richtung, Tempo30, Stop, Licht, Umkehr };
  auto Tun = [&](TTat T) {
    switch (T) {
    case TTat::Umkehr: {
      auto *t = new TThreatZug; // the run time's reversal; frees itself once it has acted
      t->BefehlAuswahl = 2;
      t->ZugIndex = Br01->ZugIndex;
      t->Start();
      break;
    }
    case TTat::Richtung: Br01->ZugDirectionButton->click(); break;
    case TTat::Tempo30: Br01->ZugScrollbar->setSliderPosition(30); break;
    case TTat::Stop: Br01->ZugStopButton->click(); break;
    case TTat::Licht: Br01->SpeedButtonLicht->click(); break;
    }
  };
  // BR 01 at 12 forward, light off, at the station; then the outage with the acts, the log-on and
  // the Go: BR 01 as the station keeps it then.
  auto Ausfall = [&](const std::vector<TTat> &Taten) {
    if (Br01->Richtung != 1) Br01->ZugDirectionButton->click();
    if (Br01->Funktion[0]) Br01->SpeedButtonLicht->click();
    Br01->ZugScrollbar->setSliderPosition(12);
    EXPECT_TRUE(S->Bis([&] { return S->Stand().Richtung == 1 && !S->Stand().Licht && S->Stand().Speed > 0; }, 3000));
    S->Weg();
    S->Abwarten(1000);
    for (TTat T : Taten) {
      Tun(T);
      S->Abwarten(300);
      EXPECT_EQ(Br01->Richtung, 1) << "the panel shows the station's state";
      EXPECT_EQ(Br01->Speed, 12);
      EXPECT_FALSE(Br01->Funktion[0]);
    }
    S->Zurueck();
    S->Go();
    S->Bis([] { return false; }, 1500);
    const bool Gewendet = std::find(Taten.begin(), Taten.end(), TTat::Umkehr) != Taten.end();
    EXPECT_EQ(S->Richtungsbefehle(), Gewendet ? 1 : 0) << "a direction command only for the run time's reversal";
    return S->Stand();
  };
  const TStationImAusfall::TStand Ohne = Ausfall({});
  if (HasFatalFailure()) return;
  const std::vector<std::pair<const char *, std::vector<TTat>>> Faelle{
      {"D", {TTat::Richtung}},
      {"D, S", {TTat::Richtung, TTat::Tempo30}},
      {"S, D", {TTat::Tempo30, TTat::Richtung}},
      {"D, D", {TTat::Richtung, TTat::Richtung}},
      {"D, S, D", {TTat::Richtung, TTat::Tempo30, TTat::Richtung}},
      {"Stop", {TTat::Stop}},
      {"the light", {TTat::Licht}},
  };
  for (const auto &[Name, Taten] : Faelle) {
    SCOPED_TRACE(Name);
    EXPECT_EQ(Ausfall(Taten), Ohne);
    if (HasFatalFailure()) return;
  }
  // the run time's reversal due in the outage is held, the speed bar after it dropped: the station
  // gets the reversal (speed 0, reversed) after the log-on
  {
    SCOPED_TRACE("the run time's reversal, then S");
    const TStationImAusfall::TStand Gewendet = Ausfall({TTat::Umkehr, TTat::Tempo30});
    EXPECT_EQ(Gewendet.Richtung, 0);
    EXPECT_EQ(Gewendet.Speed, 0);
    EXPECT_EQ(Br01->Richtung, 0);
    if (HasFatalFailure()) return;
  }
  // a click in the outage, then one with the station there: reversed
  Ausfall({TTat::Richtung});
  Br01->ZugDirectionButton->click();
  EXPECT_TRUE(S->Bis([&] { return S->Stand().Richtung == 0; }, 2000)) << "reversed after one click";
  EXPECT_EQ(Br01->Richtung, 0);
}

// BR 01 on its route to Waldheim when the station goes; the user clicks its direction button and
// its light meanwhile: both are dropped. After the log-on BR 01 waits at 0 for the Go (it may be
// told so), with no direction command, and after the Go it drives on forward at its route's speed, as it does after
// the same outage without the clicks.
TEST_P(BeispielBremseUndHaltImAusfall, RichtungImAusfallWendetDieFahrstrasseNicht) {
  if (HasFatalFailure()) return;
  THaltestelle *Gleis1 = HaltestelleSuchen("Hauptbahnhof Gleis 1");
  ASSERT_TRUE(Gleis1);
  TFahrstrasse *R = Gleis1->Fahrstrasse(0);
  TZug *Br01 = ZugNamens("BR 01");
  ASSERT_TRUE(R && Br01);
  KalvatronForm->SpeedBAutomatic->click();
  Br01->ZugAutomaticButton->click();
  ASSERT_TRUE(S->Bis([&] { return R->FahrstrasseZustand == 2; }, 3000));
  ASSERT_TRUE(S->Bis([&] { return Br01->Speed > 0 && S->FaehrtDort(Br01); }, 2000));
  S->Bis([] { return false; }, 500);
  const TStationImAusfall::TStand Dort = S->Stand();
  ASSERT_EQ(Dort.Richtung, 1);
  S->Weg();
  if (HasFatalFailure()) return;
  S->Abwarten(1000);
  Br01->ZugDirectionButton->click();
  Br01->SpeedButtonLicht->click();
  EXPECT_EQ(Br01->Richtung, 1) << "the panel shows the station's state";
  EXPECT_FALSE(Br01->Funktion[0]);
  S->Abwarten(1000);
  S->Zurueck();
  if (HasFatalFailure()) return;
  S->Bis([] { return false; }, 1000);
  for (const QString &B : S->Fahrbefehle()) EXPECT_EQ(B, S->Halt()) << "it waits at 0 for the Go";
  S->Go();
  ASSERT_TRUE(S->Bis([&] { return S->Stand().Speed > 0; }, 3000));
  S->Bis([] { return false; }, 1000);
  EXPECT_EQ(S->Stand(), Dort) << "forward at the route's speed, the light off";
  EXPECT_EQ(S->Richtungsbefehle(), 0);
  EXPECT_EQ(Br01->Richtung, 1);
  EXPECT_EQ(R->FahrstrasseZustand, 2);
  KalvatronForm->SpeedBAutomatic->click();
}

INSTANTIATE_TEST_SUITE_P(
    Zentralen, BeispielBremseUndHaltImAusfall,
    ::testing::Values(TAusfallFall{"Ecos2", [] { return std::unique_ptr<TStationImAusfall>(new TEcosImAusfall); }, 3000, 4000},
                      TAusfallFall{"Cs2", [] { return std::unique_ptr<TStationImAusfall>(new TCs2ImAusfall); }, 9000, 10000}),
    [](const ::testing::TestParamInfo<TAusfallFall> &I) { return std::string(I.param.Name); });

} // namespace

}  // namespace KALVATRON_DATEI
