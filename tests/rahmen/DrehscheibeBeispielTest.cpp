// The turntable end to end on the sample layout with the fake ECoS 2: after the opening with the
// station the window, shown directly, turns from 1 to 47 and the bus carries the turn's commands
// in order; save-all then leaves the plan file as it was.

#include "BeispielAnlage.h"
#include "BusRekorder.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "gleisbild/DrehscheibeForm.h"
#include "plattform/TextDatei.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/StationsEinstellungen.h"
#include "zentralen/ecos/EcosVariante.h"

#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

const QString BeispielPlan = "Projekte/" + Beispiel::Projekt + "/" + Beispiel::Projekt + ".da2";

TEST(DrehscheibeBeispiel, DrehtMitDerStationVonEinsNachSiebenundvierzigUndDerPlanBleibt) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  TTestProgramm P({"Kalvatron"}, false);
  QString f;
  ASSERT_TRUE(Beispiel::Kopieren(P.Pfad(QString()), &f)) << f.toStdString();
  TStationsVerbindungsDaten D;
  D.LoksImmerEinlesen = true;
  D.MagnetArtImmerEinlesen = true;
  D.Ip = QStringLiteral("127.0.0.1");
  D.Port = Fake.Port();
  ASSERT_TRUE(VerbindungsDateiSchreiben(P.Pfad("Data/Verbindung.ec2"), QString::fromUtf8(EcosVarianteEC2().Titelzeile), D));
  P.Start();
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(BisMitStation(&Fake, [] { return !InfoForm->isVisible(); })) << InfoForm->LogZeilen().join('\n').toStdString();
  ASSERT_TRUE(Verbunden);
  // The loaded plan keeps the miniature hidden, at its place.
  auto *mini = qobject_cast<TDrehscheibeElement *>(KalvatronForm->FindComponent("Drehscheibe1"));
  ASSERT_NE(mini, nullptr);
  EXPECT_FALSE(mini->isVisible());
  EXPECT_EQ(mini->pos(), QPoint(100, 100 + KalvatronForm->MainMenu1->height()));

  TBusRekorder Sonde("MagSonde", {WM_MAG});
  DrehscheibeSignal1Nr = 221; // inside the turntable's range: a value the station does not know
  DrehscheibeForm->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(DrehscheibeForm));
  EXPECT_EQ(Sonde.Paare(WM_MAG), (QList<QPair<int, int>>{{212, 0}, {221, 0}}));
  Sonde.Liste.clear();

  QTest::mouseClick(DrehscheibeForm->AnschlussTaste(47), Qt::LeftButton, {}, QPoint(5, 5));
  const qint64 start = TZeitBasis::Instanz().Jetzt();
  QList<int> positionen;
  ASSERT_TRUE(BisMitStation(&Fake, [&] {
    if (positionen.isEmpty() || positionen.last() != DrehscheibePosition) positionen << DrehscheibePosition;
    return DrehscheibeForm->Buhne180GradSpeedButton->isEnabled() && DrehscheibePosition == 47;
  }, 20000, 50));
  EXPECT_EQ(positionen, (QList<int>{1, 48, 47}));
  EXPECT_EQ(DrehscheibeForm->DrehscheibeBuhneAktivPanel->text(), "Aktiv");
  const QList<TBusRekorder::TEintrag> l = Sonde.Von(WM_MAG);
  ASSERT_EQ(Sonde.Paare(WM_MAG), (QList<QPair<int, int>>{{212, 1}, {221, 0}, {236, 0}, {221, 1}}));
  // after the wait, 1000 ms later, and two steps of 2000 ms and the finish.
  EXPECT_NEAR(double(l[0].Zeit - start), 2000, 50);
  EXPECT_EQ(l[2].Zeit - l[0].Zeit, 1000);
  EXPECT_NEAR(double(l[3].Zeit - l[2].Zeit), 6000, 50);

  QByteArray vorher, nachher;
  ASSERT_TRUE(DateiLesen(Beispiel::Ordner() + "/" + BeispielPlan, vorher));
  KalvatronForm->SpeedBAllesSpeichern->click();
  DateienGeschrieben();
  ASSERT_TRUE(DateiLesen(P.Pfad(BeispielPlan), nachher));
  EXPECT_EQ(nachher, vorher);
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

// Pictures for the record: the window during a turn and in Init mode, and the miniature shown on
// the main window. Written only when KALVATRON_BILDER names a folder.
TEST(DrehscheibeBeispiel, Bilder) {
  const QString ordner = qEnvironmentVariable("KALVATRON_BILDER");
  if (ordner.isEmpty()) GTEST_SKIP() << "KALVATRON_BILDER not set";
  TTestProgramm P({"Kalvatron"}, false);
  ASSERT_TRUE(Beispiel::Kopieren(P.Pfad(QString())));
  P.Start();
  InfoForm->ProjektNichtVerbindenSpeedBtn->click();
  ASSERT_TRUE(ProjektAktiv);
  KalvatronForm->resize(900, 700);
  KalvatronForm->show();
  DrehscheibeForm->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(DrehscheibeForm));
  DrehscheibeLichtNr = 5;
  DrehscheibeForm->LichtSpeedB->click();
  QTest::mouseClick(DrehscheibeForm->AnschlussTaste(7), Qt::LeftButton, {}, QPoint(5, 5));
  TZeitBasis::Instanz().Vorruecken(2000 + 1000 + 3 * 2000);
  DrehscheibeForm->grab().save(ordner + "/drehscheibe-fenster.png");
  DrehscheibeForm->InitMenu->trigger();
  QTest::mouseClick(DrehscheibeForm->AnschlussTaste(12), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(DrehscheibeForm->AnschlussTaste(30), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(DrehscheibeForm->AnschlussTaste(30), Qt::LeftButton, {}, QPoint(5, 5));
  DrehscheibeForm->grab().save(ordner + "/drehscheibe-init.png");
  DrehscheibeForm->InitMenu->trigger();
  DrehscheibeForm->hide();
  auto *mini = qobject_cast<QWidget *>(KalvatronForm->FindComponent("Drehscheibe1"));
  ASSERT_NE(mini, nullptr);
  mini->show();
  mini->raise();
  KalvatronForm->grab().save(ordner + "/drehscheibe-miniatur-hauptfenster.png");
  mini->grab().scaled(375, 375).save(ordner + "/drehscheibe-miniatur-gross.png");
}

} // namespace

}  // namespace KALVATRON_DATEI
