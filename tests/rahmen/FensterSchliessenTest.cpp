// Closing by the window system (the close box of the title bar, Alt+F4: a close event) takes a
// window's own close path, so nothing that the window's opening locked stays locked: the vehicle
// database window opened from the start window, from the main window, in the
// vehicle-database-only mode, and the timetable executor that the main window disables itself for.

#include "TestProgramm.h"
#include "ablauf/FahrplanAusfuhrenForm.h"
#include "ablauf/UhrForm.h"
#include "core/Einstellungen.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "fahrzeuge/FahrzeugForm.h"

#include <QAction>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

const QString FrageNormal = QStringLiteral("Quendrix beenden ? \rZurück nach Kalvatron ");

QList<QToolButton *> AktionsKnoepfe() {
  return {InfoForm->ProjektVerbindenIB1SpeedBtn, InfoForm->ProjektNichtVerbindenSpeedBtn, InfoForm->FahrzeugSpeedBtn,
          InfoForm->ProjektVerwaltenSpeedBtn, InfoForm->SicherungSpeedBtn};
}

// The main window as HauptmenuFreigeben leaves it (menus, tool buttons, end button, power box).
void HauptfensterFrei() {
  EXPECT_TRUE(KalvatronForm->BearbeitenMenu->menuAction()->isEnabled());
  EXPECT_TRUE(KalvatronForm->AnzeigeMenu->menuAction()->isEnabled());
  EXPECT_TRUE(KalvatronForm->SpeedBFahrzeugDatenbank->isEnabled());
  EXPECT_TRUE(KalvatronForm->SpeedBKalvatronBeenden->isEnabled());
  EXPECT_TRUE(KalvatronForm->GroupBoxPower->isVisibleTo(KalvatronForm));
}

TEST(FensterSchliessen, FahrzeugfensterVomStartfensterGibtStartfensterUndHauptfensterZurueck) {
  TTestProgramm p;
  InfoForm->FahrzeugSpeedBtn->click();
  ASSERT_TRUE(FahrzeugForm->isVisible());
  ASSERT_FALSE(InfoForm->isVisible());
  ASSERT_FALSE(KalvatronForm->SpeedBKalvatronBeenden->isEnabled());

  // No: the window stays, and so does the rest.
  p.Dialoge.Erwarte(FrageNormal, mrNo);
  EXPECT_FALSE(FahrzeugForm->close());
  EXPECT_TRUE(FahrzeugForm->isVisible());
  EXPECT_FALSE(InfoForm->isVisible());

  // Yes: the start window comes back with its buttons usable; the main window is released.
  p.Dialoge.Erwarte(FrageNormal, mrYes);
  FahrzeugForm->close();
  EXPECT_EQ(p.Dialoge.OffeneErwartungen(), 0);
  EXPECT_FALSE(FahrzeugForm->isVisible());
  EXPECT_TRUE(InfoForm->isVisible());
  for (QToolButton *b : AktionsKnoepfe()) EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_EQ(InfoForm->FahrzeugPanel->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(InfoForm->SchliessenSpeedButton->toolTip(), "Kalvatron Beenden");
  EXPECT_TRUE(UhrForm->isVisible());
  HauptfensterFrei();

  // The database can be opened again, and the project opened afterwards.
  InfoForm->FahrzeugSpeedBtn->click();
  EXPECT_TRUE(FahrzeugForm->isVisible());
  p.Dialoge.Erwarte(FrageNormal, mrYes);
  FahrzeugForm->close();
  InfoForm->ProjektNichtVerbindenSpeedBtn->click();
  EXPECT_TRUE(ProjektAktiv);
}

TEST(FensterSchliessen, FahrzeugfensterMitOffenemProjektLaesstDasStartfensterZu) {
  TTestProgramm p;
  InfoForm->ProjektNichtVerbindenSpeedBtn->click();
  ASSERT_TRUE(ProjektAktiv);
  KalvatronForm->SpeedBFahrzeugDatenbank->click();
  ASSERT_TRUE(FahrzeugForm->isVisible());
  ASSERT_FALSE(UhrForm->isVisible());

  // An edited database is saved on the way out.
  FahrzeugDatenGeaendert = true;
  const QString datei = FahrzeugDatenbankDatei;
  ASSERT_FALSE(datei.isEmpty());
  QFile::remove(datei);
  p.Dialoge.Erwarte(FrageNormal, mrYes);
  FahrzeugForm->close();
  EXPECT_EQ(p.Dialoge.OffeneErwartungen(), 0);
  EXPECT_TRUE(QFile::exists(datei));
  EXPECT_FALSE(FahrzeugDatenGeaendert);
  EXPECT_FALSE(FahrzeugForm->isVisible());
  EXPECT_TRUE(UhrForm->isVisible());
  // Opened from the main window: the start window is not shown, and its project buttons stay
  // disabled while the project is open.
  EXPECT_FALSE(InfoForm->isVisible());
  for (QToolButton *b : {InfoForm->ProjektNichtVerbindenSpeedBtn, InfoForm->FahrzeugSpeedBtn,
                         InfoForm->ProjektVerwaltenSpeedBtn, InfoForm->SicherungSpeedBtn})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_EQ(InfoForm->SchliessenSpeedButton->toolTip(), "InfoForm Schliessen");
  HauptfensterFrei();
}

TEST(FensterSchliessen, FahrzeugfensterImNurDatenbankModusBeendetDasProgramm) {
  TTestProgramm p({"Kalvatron", "-dModelle"});
  ASSERT_TRUE(FahrzeugForm->isVisible());
  p.Dialoge.Erwarte("Quendrix beenden ?", mrNo);
  EXPECT_FALSE(FahrzeugForm->close());
  EXPECT_TRUE(FahrzeugForm->isVisible());
  EXPECT_FALSE(KalvatronForm->Beendet());

  // Yes ends the program at once: no question of the main window, nothing shown.
  p.Dialoge.Erwarte("Quendrix beenden ?", mrYes);
  FahrzeugForm->close();
  EXPECT_EQ(p.Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(p.Dialoge.Gezeigt().size(), 2);
  EXPECT_TRUE(KalvatronForm->Beendet());
  EXPECT_FALSE(FahrzeugForm->isVisible());
  EXPECT_FALSE(KalvatronForm->isVisible());
  EXPECT_FALSE(InfoForm->isVisible());
}

TEST(FensterSchliessen, FahrplanfensterGibtDasHauptfensterFrei) {
  TTestProgramm p;
  KalvatronForm->SpeedBFahrplanClick();
  ASSERT_FALSE(KalvatronForm->isEnabled());
  ASSERT_TRUE(FahrplanAusfuhrenForm->isVisible());
  FahrplanAusfuhrenForm->close();
  EXPECT_FALSE(FahrplanAusfuhrenForm->isVisible());
  EXPECT_TRUE(KalvatronForm->isEnabled());
}

} // namespace

}  // namespace KALVATRON_DATEI
