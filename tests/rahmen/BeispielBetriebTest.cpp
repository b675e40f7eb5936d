// The sample layout in operation with the fake ECoS 2: the feedback-contact display follows the
// station's reports, clearing all routes stops a moving train and sets the signals red at the
// station, a right click on a turnout opens the direction swap; a route under way that is cleared
// leaves no command behind for its brake and target contacts.

#include "BeispielAnlage.h"
#include "BeispielProgramm.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/FormRuckmeldekontakte.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "gleisbild/UmkehrPanel.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/ZugsteuerungForm.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/ecos/ProtokolEC2Form.h"
#include "zentralen/StationsEinstellungen.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

QColor Farbe(const QLabel *l) { return l->palette().color(QPalette::Window); }

TEST(BeispielBetrieb, RueckmelderAlleFahrstrassenLoeschenUndRichtungTauschen) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  TTestProgramm P{{"Kalvatron"}, false};
  QString fehler;
  ASSERT_TRUE(Beispiel::Kopieren(P.Pfad(QString()), &fehler)) << fehler.toStdString();
  TStationsVerbindungsDaten D;
  D.LoksImmerEinlesen = true;
  D.Ip = QStringLiteral("127.0.0.1");
  D.Port = Fake.Port();
  ASSERT_TRUE(VerbindungsDateiSchreiben(P.Pfad("Data/Verbindung.ec2"), QString::fromUtf8(EcosVarianteEC2().Titelzeile), D));
  P.Start();
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(BisMitStation(&Fake, [] { return !InfoForm->isVisible(); }));
  ASSERT_TRUE(Verbunden);

  // The feedback display shows the project's two modules (16 contacts).
  ASSERT_EQ(AnzahlGleiskontakte, 16);
  KalvatronForm->SpeedBRMKontakte->click();
  TFormRuckmeldekontakte *F = FormRuckmeldekontakte;
  ASSERT_TRUE(F->isVisible());
  EXPECT_FALSE(KalvatronForm->SpeedBRMKontakte->isEnabled());
  EXPECT_NE(F->Panel1->findChild<QFrame *>("PanelNeu2"), nullptr);
  EXPECT_EQ(F->Panel1->findChild<QFrame *>("PanelNeu3"), nullptr);
  ASSERT_NE(F->ZahlLabel(16), nullptr);
  // A report of the station (module 100, port 3) turns its cell red at the next tick.
  ASSERT_TRUE(Fake.ModulMeldung(100, 0x0004));
  ASSERT_TRUE(BisMitStation(&Fake, [] { return GleisKontaktListe.Belegt(3); }, 5000));
  ASSERT_TRUE(BisMitStation(&Fake, [&] { return Farbe(F->ZahlLabel(3)) == TFormRuckmeldekontakte::FarbeBelegt(); },
                            600));
  EXPECT_EQ(Farbe(F->ZahlLabel(4)), TFormRuckmeldekontakte::FarbeFrei());
  // Connected, a click changes nothing.
  QTest::mouseClick(F->ZahlLabel(5), Qt::LeftButton);
  QTest::mouseClick(F->ZahlLabel(3), Qt::LeftButton);
  EXPECT_FALSE(GleisKontaktListe.Belegt(5));
  EXPECT_TRUE(GleisKontaktListe.Belegt(3));
  F->close();
  EXPECT_TRUE(KalvatronForm->SpeedBRMKontakte->isEnabled());

  // A train driven from its panel; clearing all routes stops it and sets every signal red.
  TZug *zug = nullptr;
  for (TZug *z : ZugListe)
    if (z && z->EcosID == "1000") zug = z;
  ASSERT_NE(zug, nullptr);
  zug->ZugScrollbar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  ASSERT_GT(zug->Speed, 0);
  const QString fahren = QStringLiteral("set(1000, speed[%1])").arg(zug->Speed);
  ASSERT_TRUE(BisMitStation(&Fake, [&] { return Fake.Befehle().contains(fahren); }, 5000))
      << Fake.Befehle().join('\n').toStdString();
  Fake.AufzeichnungLeeren();
  P.Dialoge.Erwarte(QString::fromUtf8("Alle Züge anhalten und\ralle Fahrstrassen lösschen ?"), mrYes);
  KalvatronForm->SpeedBAlleFahrstrassenLoesschen->click();
  EXPECT_EQ(zug->Speed, 0);
  // the signals of the four displays: accessories 6..13, objects 20005..20012
  QStringList signale;
  for (const Beispiel::TArtikel &a : Beispiel::Artikel())
    if (a.Nr >= 6 && a.Nr <= 13) signale << a.Id;
  ASSERT_EQ(signale.size(), 8);
  ASSERT_TRUE(BisMitStation(&Fake, [&] {
    const QStringList b = Fake.Befehle();
    if (!b.contains("set(1000, speed[0])")) return false;
    for (const QString &id : signale)
      if (b.filter("set(" + id + ",").isEmpty()) return false;
    return true;
  }, 5000)) << Fake.Befehle().join('\n').toStdString();
  const QStringList befehle = Fake.Befehle();
  const qsizetype halt = befehle.indexOf("set(1000, speed[0])");
  for (const QString &id : signale) EXPECT_GT(befehle.indexOf(befehle.filter("set(" + id + ",").first()), halt) << id.toStdString();

  // A right click on a turnout opens the direction swap beside it.
  TGleisBildElement *weiche = GleisBild[9][12];
  ASSERT_TRUE(weiche);
  QTest::mouseClick(weiche, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
  ASSERT_TRUE(KalvatronForm->UmkehrPanel->isVisible());
  EXPECT_EQ(KalvatronForm->UmkehrPanel->Element, weiche);
  EXPECT_EQ(KalvatronForm->UmkehrPanel->pos(), QPoint(weiche->x() + 20, weiche->y()));
  EXPECT_EQ(KalvatronForm->UmkehrPanel->CheckboxRichtungtauschen->isChecked(), weiche->StellungDrehen);

  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

// Contacts 1..16 of module 100 as the station reports them.
bool Kontakte(TFakeEcos &Fake, std::initializer_list<int> Belegt) {
  quint32 z = 0;
  for (int k : Belegt) z |= 1u << (k - 1);
  return Fake.ModulMeldung(100, z) &&
         BisMitStation(&Fake, [&] {
           for (int k = 1; k <= 16; ++k)
             if (GleisKontaktListe.Belegt(k) != bool((z >> (k - 1)) & 1)) return false;
           return true;
         }, 2000);
}

qsizetype BefehleDerHaltestelle(qint32 HaltestelleNr) {
  qsizetype n = 0;
  for (const TBefehlListe *l : {&ZugsteuerungForm->ZugsteuerungHiPriorityListe, &ZugsteuerungForm->ZugsteuerungLoPriorityListe})
    for (const TBefehlZeiger &b : *l)
      if (b && b->HaltestelleNr == HaltestelleNr) ++n;
  return n;
}

TEST(BeispielBetrieb, AlleFahrstrassenLoeschenLaesstKeinenBefehlDerFahrtZurueck) {
  TFakeEcos Fake;
  TTestProgramm P{{"Kalvatron"}, false};
  Beispiel::MitEcosStarten(Fake, P);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(Verbunden);
  ASSERT_TRUE(ZugsteuerungForm);

  THaltestelle *Gleis1 = HaltestelleSuchen("Hauptbahnhof Gleis 1");
  ASSERT_TRUE(Gleis1);
  TFahrstrasse *R = Gleis1->Fahrstrasse(0);
  ASSERT_TRUE(R);
  ASSERT_EQ(R->Name(), "Gleis 1 nach Waldheim");
  TZug *Br01 = nullptr;
  for (TZug *z : ZugListe)
    if (z && z->EcosID == "1000") Br01 = z;
  ASSERT_TRUE(Br01);
  ASSERT_EQ(Gleis1->HaltestelleElement->ZugZeiger.data(), Br01);

  // BR 01 leaves track 1: the route is set, the train runs, the start contact is left behind
  ASSERT_TRUE(Kontakte(Fake, {1, 2, 3}));
  ASSERT_TRUE(FahrstrasseMitZugStarten(R, Br01));
  ASSERT_GT(Br01->Speed, 0);
  ASSERT_TRUE(BisMitStation(&Fake, [&] { return Fake.Lok("1000") && Fake.Lok("1000")->Speed == Br01->Speed; }, 2000));
  ASSERT_TRUE(Kontakte(Fake, {2, 3, 9}));
  ASSERT_TRUE(BisMitStation(&Fake, [&] { return Gleis1->HaltestelleElement->Stellung1 == 0; }, 2000));
  ASSERT_GT(BefehleDerHaltestelle(Gleis1->HaltestelleNr), 0) << "brake and target wait for their contacts";

  // cleared on the way: the train stops where it is
  P.Dialoge.Erwarte(QString::fromUtf8("Alle Züge anhalten und\ralle Fahrstrassen lösschen ?"), mrYes);
  KalvatronForm->SpeedBAlleFahrstrassenLoesschen->click();
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(Br01->Speed, 0);
  ASSERT_TRUE(BisMitStation(&Fake, [&] { return Fake.Lok("1000")->Speed == 0; }, 2000));
  EXPECT_EQ(BefehleDerHaltestelle(Gleis1->HaltestelleNr), 0);
  EXPECT_EQ(R->FahrstrasseZustand, 0);
  StationArbeitenLassen(&Fake);
  Fake.AufzeichnungLeeren();

  // pushed on by hand past the brake contact and onto the target: nothing leaves for the station
  ASSERT_TRUE(Kontakte(Fake, {2, 3, 7}));
  BisMitStation(&Fake, [] { return false; }, 1000);
  ASSERT_TRUE(Kontakte(Fake, {2, 3, 4}));
  TZugDaten *Daten = R->ZugDatenVonZug(Br01);
  ASSERT_TRUE(Daten);
  BisMitStation(&Fake, [] { return false; }, 1000 + Daten->ZugDatenZieldelay);
  EXPECT_TRUE(Fake.Befehle().filter("set(").isEmpty()) << Fake.Befehle().join('\n').toStdString();
  EXPECT_EQ(Br01->Speed, 0);
  EXPECT_EQ(Fake.Lok("1000")->Speed, 0);
  EXPECT_EQ(R->FahrstrasseZustand, 0);

  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

} // namespace

}  // namespace KALVATRON_DATEI
