// The main window's frame: status panels and the mode, caption, power display, automatic mode,
// the maximum of automatic trains, the icon set, the vehicle-database button, the layout of the
// tool bars, and a screenshot of the window.

#include "TestBilder.h"
#include "KalvatronFormTestHilfe.h"
#include "TestProgramm.h"

#include "ablauf/UhrForm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/LogBuchForm.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "gleisbild/ElementDialoge.h"
#include "gleisbild/GleisBildSymbole.h"
#include "plattform/Hilfe.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {
// Fixture for every test here. Members are built in declaration order: the program is made with
// Starten false, then started, and only then are the recording neighbours built. The helper's
// comment gives the reason: start-up installs the frame's services, and the neighbours must sit
// over them.
struct FrameTest : ::testing::Test {
  TTestProgramm Programm{{"Kalvatron"}, false};
  // The comma expression runs the start during member initialisation, between building Programm
  // and building Nachbarn. The bool itself is never read.
  bool Gestartet = (KalvatronProgrammStarten(Programm), true);
  TTestNachbarn Nachbarn;
};
} // namespace

TEST_F(FrameTest, UpdateStatusbarSetsTextAndModeByPanel) {
  // Each case holds GleisbildModus before the call, the Verbunden flag, the panel and mode passed,
  // the expected GleisbildModus afterwards, and whether the text must land in that panel.
  struct Fall {
    int Vorher;
    bool Verbunden;
    int Panel, Modus;
    int Nachher;
    bool TextGeschrieben;
  };
  // Worked cases: panel 0 with mode 1 turns 0 into 1, but mode 2 leaves 4 as it was. Panel 1 with
  // mode 1 gives 1 only when connected and otherwise leaves 0. Panel 2 never changes the mode.
  // Panels 3 and -1 change nothing and write no text.
  const Fall Faelle[] = {
      {3, false, 0, 0, 0, true},  {0, false, 0, 1, 1, true},  {4, false, 0, 2, 4, true},
      {1, false, 1, 0, 0, true},  {0, true, 1, 1, 1, true},   {0, false, 1, 1, 0, true},
      {1, false, 1, 5, 5, true},  {1, false, 1, 6, 6, true},  {5, false, 2, 0, 5, true},
      {2, false, 2, 1, 2, true},  {2, false, 3, 0, 2, false}, {2, false, -1, 1, 2, false},
  };
  for (const Fall &f : Faelle) {
    GleisbildModus = f.Vorher;
    Verbunden = f.Verbunden;
    // The text differs for each panel and mode pair, so a stray write shows up in the negative
    // branch and names the case when a check fails.
    const QString text = QStringLiteral("T%1/%2").arg(f.Panel).arg(f.Modus);
    KalvatronForm->UpdateStatusbar(f.Panel, f.Modus, text);
    EXPECT_EQ(GleisbildModus, f.Nachher) << text.toStdString();
    // For a refused panel, none of panels 0 to 3 may hold the text.
    if (f.TextGeschrieben) EXPECT_EQ(KalvatronForm->StatusText(f.Panel), text);
    else
      for (int p = 0; p < 4; ++p) EXPECT_NE(KalvatronForm->StatusText(p), text);
  }
}

TEST_F(FrameTest, CaptionFollowsTheMode) {
  // Only mode 2 adds the editing words to the caption; every other mode adds a single space.
  const QString anfang = "Kalvatron Modellbahnsteuerung v" + DateiVersion;
  // While connected, panel 1 takes mode 1 as well, so each mode from 0 to 6 really gets set.
  Verbunden = true;
  for (int m = 0; m <= 6; ++m) {
    KalvatronForm->UpdateStatusbar(1, m, "x");
    EXPECT_EQ(KalvatronForm->windowTitle(), anfang + (m == 2 ? " Gleisbildbearbeiten " : " ")) << m;
  }
}

TEST_F(FrameTest, PowerDisplayFollowsTheReportsNotTheClicks) {
  // From here on the probe records every bus message; the later checks filter it with Nur.
  TSondenFenster sonde;
  CentraleTyp = 2;
  // ZeigePower(1) sets PowerEin, writes the "Ecos 1" text for station type 2 into panel 0 and
  // colours the On button green. ZeigePower(0) does the opposite and colours the Off button red.
  KalvatronForm->ZeigePower(1);
  EXPECT_TRUE(PowerEin);
  EXPECT_EQ(KalvatronForm->StatusText(0), "Ecos 1 Power ON");
  EXPECT_EQ(KalvatronForm->PowerOn->palette().color(QPalette::Window), QColor(Qt::green));
  KalvatronForm->ZeigePower(0);
  EXPECT_FALSE(PowerEin);
  EXPECT_EQ(KalvatronForm->StatusText(0), "Ecos 1 Power OFF");
  EXPECT_EQ(KalvatronForm->PowerOff->palette().color(QPalette::Window), QColor(Qt::red));
  // Any other value leaves the state alone: after 0, a 7 keeps PowerEin false.
  KalvatronForm->ZeigePower(7); // nothing
  EXPECT_FALSE(PowerEin);
  CentraleTyp = 4; // no text for the Central Station 2
  // Panel 0 is filled first, so an unchanged "vorher" proves that ZeigePower wrote nothing for
  // type 4.
  KalvatronForm->UpdateStatusbar(0, 2, "vorher");
  KalvatronForm->ZeigePower(1);
  EXPECT_EQ(KalvatronForm->StatusText(0), "vorher");

  // "Go" and "Stop" while not connected do nothing.
  Verbunden = false;
  // PowerEin is reset so the last check can show that the clicks themselves never set it.
  PowerEin = false;
  QTest::mouseClick(KalvatronForm->PowerOn, Qt::LeftButton);
  QTest::mouseClick(KalvatronForm->PowerOff, Qt::LeftButton);
  EXPECT_EQ(sonde.Nur({WM_POWERON, WM_POWEROFF}).size(), 0);
  // Connected: the requests go out with the interface number; the display stays.
  Verbunden = true;
  QTest::mouseClick(KalvatronForm->PowerOn, Qt::LeftButton);
  QTest::mouseClick(KalvatronForm->PowerOff, Qt::LeftButton);
  // Nur keeps only the listed messages, in the order sent: one request per click.
  const auto r = sonde.Nur({WM_POWERON, WM_POWEROFF});
  ASSERT_EQ(r.size(), 2);
  EXPECT_EQ(r[0].Msg, WM_POWERON);
  // CentraleTyp is still 4 from above, and the request carries it in WParam.
  EXPECT_EQ(r[0].WParam, 4);
  EXPECT_EQ(r[1].Msg, WM_POWEROFF);
  // After "Go" the display still shows off, because only ZeigePower reports change PowerEin.
  EXPECT_FALSE(PowerEin);
}

TEST_F(FrameTest, AutomaticModeSwitchesTimerCaptionsAndLocksEditorAndDatabase) {
  // One click turns automatic mode on. The timer request is recorded once, with true.
  KalvatronForm->SpeedBAutomatic->click();
  EXPECT_TRUE(AutomaticAn);
  EXPECT_EQ(Nachbarn.AutomaticTimer, QList<bool>{true});
  EXPECT_EQ(KalvatronForm->SpeedBAutomatic->text(), "Automatik Ausschalten");
  EXPECT_EQ(KalvatronForm->AutomaticAnMenu->text(), "Ausschalten");
  // The casts give the initializer list a single element type. qobject_cast turns each entry back
  // into a QWidget to read isEnabled, and the object name names the failing widget.
  for (QObject *o : {static_cast<QObject *>(KalvatronForm->SpeedBGleisbildEditor),
                     static_cast<QObject *>(KalvatronForm->SpeedBFahrzeugDatenbank),
                     static_cast<QObject *>(KalvatronForm->MaxZugeInAutomaticUpSpeedB),
                     static_cast<QObject *>(KalvatronForm->MaxZugeInAutomaticDownSpeedB)})
    EXPECT_FALSE(qobject_cast<QWidget *>(o)->isEnabled()) << o->objectName().toStdString();
  // The menu item of the plan editor is locked together with its button.
  EXPECT_FALSE(KalvatronForm->GleisplanBearbeitenMenu->isEnabled());

  // The vehicle database is refused while automatic mode is on.
  Programm.Dialoge.Erwarte("Automatik ist noch eingeschaltet. \n\rBitte zuerst ausschalten !!", mrOk);
  // The dialog script expects exactly this message, answered Ok. OffeneErwartungen returning 0
  // proves it was shown, and the database window stays hidden.
  KalvatronForm->FahrzeugdatenbankMenu->trigger();
  EXPECT_EQ(Programm.Dialoge.OffeneErwartungen(), 0);
  EXPECT_FALSE(FahrzeugForm->isVisible());

  // The menu item toggles the same state as the button: off, with false appended to the timer
  // calls and both captions switched back.
  KalvatronForm->AutomaticAnMenu->trigger();
  EXPECT_FALSE(AutomaticAn);
  EXPECT_EQ(Nachbarn.AutomaticTimer, (QList<bool>{true, false}));
  EXPECT_EQ(KalvatronForm->SpeedBAutomatic->text(), "Automatik Einschalten");
  EXPECT_EQ(KalvatronForm->AutomaticAnMenu->text(), "Einschalten");
  EXPECT_TRUE(KalvatronForm->SpeedBGleisbildEditor->isEnabled());
  EXPECT_TRUE(KalvatronForm->GleisplanBearbeitenMenu->isEnabled());
  EXPECT_TRUE(KalvatronForm->MaxZugeInAutomaticUpSpeedB->isEnabled());
}

TEST_F(FrameTest, MaximumOfAutomaticTrainsWritesTheProjectSettingsFile) {
  // With this project name the settings file written is "Anlage.pro", inside the Projekte/Anlage
  // folder.
  ProjektName = "Anlage";
  Nachbarn.Max = 7;
  // Up from 7 gives 8, both in the settings service and on the label.
  KalvatronForm->MaxZugeInAutomaticUpSpeedB->click();
  EXPECT_EQ(Nachbarn.Max, 8);
  EXPECT_EQ(KalvatronForm->MaxZugeInAutomaticLabel->text(), "8");
  // Down at 0 stays at 0, so the count does not go below zero.
  Nachbarn.Max = 0;
  KalvatronForm->MaxZugeInAutomaticDownSpeedB->click();
  EXPECT_EQ(Nachbarn.Max, 0);
  EXPECT_EQ(KalvatronForm->MaxZugeInAutomaticLabel->text(), "0");
  // Each click writes the project file once, even the one that left the value unchanged.
  EXPECT_EQ(Nachbarn.Dateinamen(), (QStringList{"Anlage.pro", "Anlage.pro"}));
  EXPECT_TRUE(Nachbarn.Geschrieben[0].contains("Projekte/Anlage/"));
}

TEST_F(FrameTest, IconSetChoiceSetsTheSetHidesTheGroupAndWritesTheFile) {
  ProjektName = "Anlage";
  ProjektAktiv = true;
  // The button shows the group of icon sets. isVisibleTo is used because it does not depend on the
  // main window itself being on screen.
  KalvatronForm->SpeedBIconFurFunktionstasten->click();
  EXPECT_TRUE(KalvatronForm->IconFunktionsGroupBox->isVisibleTo(KalvatronForm));
  // Choosing set 1 stores it through the settings service, hides the group and writes Anlage.pro.
  KalvatronForm->IconFunktionsSpeedB[1]->click();
  EXPECT_EQ(Nachbarn.IconSatz, 1);
  EXPECT_FALSE(KalvatronForm->IconFunktionsGroupBox->isVisibleTo(KalvatronForm));
  EXPECT_EQ(Nachbarn.Dateinamen(), QStringList{"Anlage.pro"});
  // Without an open project there is no settings file to write.
  ProjektAktiv = false;
  // The set is still stored, but with no open project no second file is written.
  KalvatronForm->IconFunktionsSpeedB[2]->click();
  EXPECT_EQ(Nachbarn.IconSatz, 2);
  EXPECT_EQ(Nachbarn.Dateinamen(), QStringList{"Anlage.pro"});
}

TEST_F(FrameTest, VehicleDatabaseButtonSavesOnlyAnOpenProjectAndShowsTheWindow) {
  ProjektName = "Anlage";
  // The clock window is shown first, so the test can check that the button hides it.
  UhrForm->show();
  ProjektAktiv = false;
  // Without an open project nothing is written. The database window opens, the clock is hidden and
  // NurFahrzeugDatenbank stays false.
  KalvatronForm->SpeedBFahrzeugDatenbankClick();
  EXPECT_TRUE(Nachbarn.Geschrieben.isEmpty());
  EXPECT_TRUE(FahrzeugForm->isVisible());
  EXPECT_FALSE(UhrForm->isVisible());
  EXPECT_FALSE(NurFahrzeugDatenbank);
  // The window is hidden again, so the second click is judged on its own.
  FahrzeugForm->hide();

  ProjektAktiv = true;
  // With an open project, five files named after the project are written in this order before the
  // window opens.
  KalvatronForm->SpeedBFahrzeugDatenbankClick();
  EXPECT_EQ(Nachbarn.Dateinamen(),
            (QStringList{"Anlage.da2", "Anlage.hs2", "Anlage.Fs4", "Anlage.Zug", "Anlage.pro"}));
}

TEST_F(FrameTest, StatusBarClicksShowLogBookAndClock) {
  LogBuchForm->hide();
  UhrForm->hide();
  // The click position on StatusBar1 is the centre of the panel's geometry.
  auto klick = [](int panel) {
    QLabel *p = KalvatronForm->StatusBar1->Panel(panel);
    QTest::mouseClick(KalvatronForm->StatusBar1, Qt::LeftButton, {}, p->geometry().center());
  };
  // Panels 0 and 1 open nothing, panel 2 opens the log book and panel 3 opens the clock.
  klick(0);
  klick(1);
  EXPECT_FALSE(LogBuchForm->isVisible());
  EXPECT_FALSE(UhrForm->isVisible());
  klick(2);
  EXPECT_TRUE(LogBuchForm->isVisible());
  klick(3);
  EXPECT_TRUE(UhrForm->isVisible());
}

TEST_F(FrameTest, MenuItemsBroadcastTheInterfaceRequests) {
  TSondenFenster sonde;
  // Station type 3 becomes the WParam of every request below.
  CentraleTyp = 3;
  // The interface item sends WM_SHOWPROTOKOL. The connect item sends WM_VERBINDEN while
  // unconnected and, once WM_VERBUNDEN has been broadcast, WM_TRENNEN.
  KalvatronForm->InterfaceMenu->trigger();
  KalvatronForm->VerbindenMenu->trigger();
  NachrichtAnAlle(WM_VERBUNDEN, 3, 0);
  KalvatronForm->VerbindenMenu->trigger();
  const auto r = sonde.Nur({WM_SHOWPROTOKOL, WM_VERBINDEN, WM_TRENNEN});
  ASSERT_EQ(r.size(), 3);
  EXPECT_EQ(r[0].Msg, WM_SHOWPROTOKOL);
  EXPECT_EQ(r[1].Msg, WM_VERBINDEN);
  EXPECT_EQ(r[2].Msg, WM_TRENNEN);
  for (const auto &e : r) EXPECT_EQ(e.WParam, 3);

  // The interface button also sets the help topic of the station type.
  for (auto [typ, kontext] : {std::pair{0, 5010}, {1, 5020}, {3, 5020}, {4, 5030}}) {
    CentraleTyp = typ;
    KalvatronForm->SpeedBInterface->click();
    EXPECT_EQ(Nachbarn.HilfeKontext, kontext);
  }
  // The introduction item asks the help system for context 1003. LetzteHilfeAnfrage reads the most
  // recent request.
  KalvatronForm->KalvatronHilfeEinleitungMenu->trigger();
  EXPECT_EQ(LetzteHilfeAnfrage().Kontext, 1003);
}

TEST_F(FrameTest, ShowingTheWindowFillsTheSwitchAccessoryList) {
  // With 3 accessories the list gets four entries, from 0 through the count inclusive.
  AnzahlMagnetArtikel = 3;
  // Hiding and showing again runs the show handling with the new count; it also sets help context
  // 4080.
  KalvatronForm->hide();
  KalvatronForm->show();
  QStringList eintraege;
  for (int i = 0; i < KalvatronForm->SchalterGroupBox->SchalterMagnetArtListBox->count(); ++i)
    eintraege << KalvatronForm->SchalterGroupBox->SchalterMagnetArtListBox->item(i)->text();
  EXPECT_EQ(eintraege, (QStringList{"0", "1", "2", "3"}));
  EXPECT_EQ(Nachbarn.HilfeKontext, 4080);
}

TEST_F(FrameTest, ToolBarsAndStatusBarAreLaidOutAtEveryResize) {
  // showNormal lets the resize take effect on a window that is not maximised.
  KalvatronForm->showNormal();
  KalvatronForm->resize(1600, 1000);
  // ClientOben must be positive, and the grid starts 30 pixels below it.
  const int oben = KalvatronForm->ClientOben();
  EXPECT_GT(oben, 0);
  EXPECT_EQ(RasterOben, 30 + oben);
  // Grid position [1][1] lies one pixel right of and one pixel below the grid's corner.
  EXPECT_EQ(RasterPos[1][1], QPoint(RasterLinks + 1, RasterOben + 1));
  // At 1600 × 1000 the drawing area is 1261 × 694.
  EXPECT_EQ(KalvatronForm->HintergrundPaintBox->geometry(), QRect(RasterLinks, RasterOben, 1261, 694));
  auto *kal = KalvatronForm->SpeedBtnKalvatronPanel;
  auto *anz = KalvatronForm->SpeedBtnAnzeigenPanel;
  auto *aut = KalvatronForm->SpeedBtnAutomaticPanel;
  auto *inf = KalvatronForm->SpeedBtnInfoPanel;
  // The tool bars form one row: 0 at the left edge, then gaps of 5, then the automatic panel
  // touching the info panel, which ends 20 pixels from the right edge.
  EXPECT_EQ(kal->geometry().topLeft(), QPoint(0, oben));
  EXPECT_EQ(kal->width(), KalvatronForm->SpeedBtnBearbeitenPanel->width());
  EXPECT_EQ(anz->x(), kal->x() + kal->width() + 5);
  EXPECT_EQ(aut->x(), anz->x() + anz->width() + 5);
  EXPECT_EQ(aut->x() + aut->width(), inf->x());
  EXPECT_EQ(inf->x() + inf->width(), 1600 - 20);
  // All four bars end above the grid's top.
  EXPECT_LT(kal->geometry().bottom(), RasterOben);
  // The third panel is the window width minus 630: 1600 − 630 = 970 here, and 1300 − 630 = 670
  // after the resize.
  for (int p = 0; p < 3; ++p) EXPECT_EQ(KalvatronForm->StatusBar1->Panel(p)->width(), (QList<int>{300, 250, 970})[p]);
  // The clock's panel is at least 50 wide and takes the rest of the bar, so "hh:mm:ss" is not cut.
  const QWidget *uhr = KalvatronForm->StatusBar1->Panel(3);
  EXPECT_GE(uhr->width(), 50);
  // right() is inclusive, so width − 1 is the bar's last pixel column.
  EXPECT_EQ(uhr->geometry().right(), KalvatronForm->StatusBar1->width() - 1);
  EXPECT_GE(uhr->width(), uhr->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00")));
  // The status bar ends on row 999, the last row of the 1000-high window.
  EXPECT_EQ(KalvatronForm->StatusBar1->geometry().bottom(), 999);
  // bottom() + 1 is the first row below the loco button panel; 5 more rows reach the status bar.
  EXPECT_EQ(KalvatronForm->LokBtnPanel->geometry().bottom() + 1 + 5, KalvatronForm->StatusBar1->y());

  // A resize lays the bars out again, keeping the right margin, the panel rule and the gap.
  KalvatronForm->resize(1300, 900);
  EXPECT_EQ(inf->x() + inf->width(), 1300 - 20);
  EXPECT_EQ(KalvatronForm->StatusBar1->Panel(2)->width(), 1300 - 630);
  EXPECT_EQ(KalvatronForm->LokBtnPanel->geometry().bottom() + 1 + 5, KalvatronForm->StatusBar1->y());
  // The window has no close box.
  EXPECT_FALSE(KalvatronForm->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(FrameTest, ImageListsHaveTheAddressedPictures) {
  // Only these indexes are checked for a picture; the others are not tested.
  for (int i : {0, 1, 2, 3, 4, 5, 6, 10, 12, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 32, 33, 34, 35, 36, 37, 38, 39, 40, 43, 46, 47, 48, 49})
    EXPECT_FALSE(KalvatronForm->SpeedBtnPanelImageList.Bild(i).isNull()) << i;
  // The block displays draw their signal buttons from the same pictures.
  EXPECT_EQ(KalvatronForm->SpeedBtnPanelImageList.Bild(17).toImage(), SignalTastenBild(17).toImage());
  // Distinct pictures for the states the buttons switch between.
  EXPECT_NE(KalvatronForm->SpeedBtnPanelImageList.Bild(0).toImage(), KalvatronForm->SpeedBtnPanelImageList.Bild(1).toImage());
  EXPECT_NE(KalvatronForm->SpeedBtnPanelImageList.Bild(24).toImage(), KalvatronForm->SpeedBtnPanelImageList.Bild(25).toImage());
  // Button pictures 0 to 7 must all be present.
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(KalvatronForm->TastenImageList.Bild(i).isNull()) << i;
  // Train pictures: index 6 is not checked.
  for (int i : {0, 1, 2, 3, 4, 5, 7, 8, 9}) EXPECT_FALSE(KalvatronForm->ZugImageList.Bild(i).isNull()) << i;
  EXPECT_NE(KalvatronForm->ZugImageList.Bild(4).toImage(), KalvatronForm->ZugImageList.Bild(5).toImage());
  // The loco picture list is 76 × 18. The small loco picture is half of the large one in each
  // dimension: 80 × 20 against 160 × 40.
  EXPECT_EQ(KalvatronForm->LokbildImageList.Breite(), 76);
  EXPECT_EQ(KalvatronForm->LokbildImageList.Hoehe(), 18);
  EXPECT_EQ(LokBildGrafik.size(), QSize(160, 40));
  EXPECT_EQ(LokBildKlein.size(), QSize(80, 20));
  EXPECT_FALSE(LokBildStandard.isNull());
  // The picture choice of the switch dialog: column i has pictures 2i and 2i+1, both with Tag 2i.
  for (int i = 0; i < 4; ++i) {
    QToolButton *o = KalvatronForm->PicturePanel->PicturePanelKnopf[2 * i];
    QToolButton *u = KalvatronForm->PicturePanel->PicturePanelKnopf[2 * i + 1];
    // Column i sits at x = 3 + 20i, with rows at y 3 and 25. Column 2, for example, starts at x
    // 43. Both buttons of a column carry Tag 2i.
    EXPECT_EQ(o->geometry(), QRect(3 + 20 * i, 3, 20, 20));
    EXPECT_EQ(u->geometry(), QRect(3 + 20 * i, 25, 20, 20));
    EXPECT_EQ(o->property("Tag").toInt(), 2 * i);
    EXPECT_EQ(u->property("Tag").toInt(), 2 * i);
  }
  // The twelve loco-bar buttons.
  for (int n = 1; n <= 12; ++n) {
    // The loco bar is indexed from 1 to 12, and its object names carry the same number; index 0 is
    // not checked.
    ASSERT_NE(KalvatronForm->LokTaste[n], nullptr);
    EXPECT_EQ(KalvatronForm->LokTaste[n]->objectName(), QStringLiteral("LokTaste%1").arg(n));
  }
}

// The start picture over the drawing area: the track, the signal and the program's name on the
// pale background, in the shown window, when the label is painted while hidden (as an opened
// project hides it), and the same again when it is shown after having been hidden.
TEST_F(FrameTest, StartPictureIsThereWheneverTheLabelIsShownOrPainted) {
  QLabel *s = KalvatronForm->StartImage;
  ASSERT_NE(s, nullptr);
  // The background colour that the corner pixel and the name row are measured against.
  const QColor Grund(0xF4, 0xF1, 0xE8);
  // An ASSERT inside the lambda returns only from the lambda: the rest of that check is skipped,
  // but the test goes on. The name row must hold more than 20 pixels that differ from the
  // background.
  const auto Pruefen = [&](const QImage &b, const char *Wann) {
    ASSERT_EQ(b.size(), QSize(1261, 694)) << Wann;
    EXPECT_EQ(b.pixelColor(5, 5), Grund) << Wann;
    EXPECT_EQ(b.pixelColor(904, 236), QColor(0xD0, 0x20, 0x20)) << Wann; // the red lamp
    EXPECT_EQ(b.pixelColor(600, 420), QColor(0x40, 0x40, 0x40)) << Wann;  // the track
    int Schrift = 0; // the name's row holds pixels that are not background
    for (int x = 0; x < b.width(); ++x) Schrift += b.pixelColor(x, 160) != Grund;
    EXPECT_GT(Schrift, 20) << Wann;
  };
  KalvatronForm->show();
  ASSERT_TRUE(s->isVisible());
  // The shown pixmap is kept as an image, so it can be compared after hiding and showing again.
  const QImage Gezeigt = s->pixmap().toImage();
  Pruefen(Gezeigt, "shown");
  s->hide();
  // grab renders the label even while it is hidden, which covers the painted-while-hidden case.
  Pruefen(s->grab().toImage(), "painted while hidden");
  s->show();
  // Showing again must bring back the same picture as before.
  EXPECT_EQ(s->pixmap().toImage(), Gezeigt);
}

TEST_F(FrameTest, Screenshot) {
  KalvatronForm->showNormal();
  // This is the layout test's size, so panel 2 is 970 wide.
  KalvatronForm->resize(1600, 1000);
  CentraleTyp = 3;
  KalvatronForm->UpdateStatusbar(0, 0, "Nicht verbunden mit Ecos 2 ");
  // The third panel of the status bar, in the picture: empty, then with its text.
  QLabel *panel = KalvatronForm->StatusBar1->Panel(2);
  ASSERT_TRUE(panel);
  // Counts pixels darker than gray 100 inside panel 2, mapped into window coordinates, with a
  // 2-pixel inset to keep the panel's frame out of the count.
  auto DunklePunkte = [&](const QImage &b) {
    const QRect r(panel->mapTo(KalvatronForm, QPoint(0, 0)), panel->size());
    int n = 0;
    for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
      for (int x = r.left() + 2; x < r.right() - 1; ++x) n += qGray(b.pixel(x, y)) < 100;
    return n;
  };
  // The empty panel must give 0 dark pixels, so the later count of more than 40 comes from the
  // text alone.
  KalvatronForm->UpdateStatusbar(2, 0, "");
  const int leer = DunklePunkte(KalvatronForm->grab().toImage());
  KalvatronForm->UpdateStatusbar(2, 0, "Lokdatenbank geladen");
  const QPixmap bild = KalvatronForm->grab();
  EXPECT_EQ(bild.size(), QSize(1600, 1000));
  EXPECT_EQ(leer, 0);
  EXPECT_GT(DunklePunkte(bild.toImage()), 40) << "the panel's text is drawn";
  // TestBildPfad gives the path for the picture, and saving must succeed.
  const QString datei = TestBildPfad("KalvatronForm.png");
  EXPECT_TRUE(bild.save(datei));
}

}  // namespace KALVATRON_DATEI
