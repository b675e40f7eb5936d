/*
 * Tests the shared time base in virtual mode. Einmal and Periodisch register jobs, and Vorruecken
 * moves the clock and fires them in due order, including jobs added while it runs. Sleep moves the
 * clock without firing and calls the flush callbacks instead. TTimer is built on top of this. A
 * real-time mode uses QTimer. The dialog script answers and records message dialogs.
 */
#include "DialogSkript.h"
#include "plattform/Zeitbasis.h"

#include <QTest>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

TEST(Zeitbasis, VirtuelleZeitFeuertInFaelligkeitsreihenfolge) {
  TZeitBasis &z = TZeitBasis::Instanz();
  // Every test here assumes the instance starts virtual. EchterModusMitQTimer switches it back at
  // its end so later tests keep this.
  ASSERT_TRUE(z.IstVirtuell());
  QStringList log;
  const qint64 t0 = z.Jetzt();
  z.Einmal(300, [&] { log << QString("A@%1").arg(z.Jetzt() - t0); });
  const auto p = z.Periodisch(200, [&] { log << QString("P@%1").arg(z.Jetzt() - t0); });
  z.Einmal(200, [&] { log << QString("B@%1").arg(z.Jetzt() - t0); });
  // 199 stops one short of the first due time at 200, so nothing fires.
  z.Vorruecken(199);
  EXPECT_TRUE(log.isEmpty());
  // 199 + 401 = 600, and the periodic job due at exactly 600 still fires, so the advanced-to time
  // is included.
  z.Vorruecken(401);
  // Due together at 200 and 400: the periodic job was registered first.
  EXPECT_EQ(log, (QStringList{"P@200", "B@200", "A@300", "P@400", "P@600"}));
  z.Abbrechen(p);
  z.Vorruecken(1000);
  EXPECT_EQ(log.size(), 5);
  // After the periodic job is cancelled none remain, since one-shot jobs are dropped once fired.
  EXPECT_EQ(z.AnzahlJobs(), 0);
}

TEST(Zeitbasis, JobsDieWaehrendDesVorrueckensEntstehenLaufenMit) {
  TZeitBasis &z = TZeitBasis::Instanz();
  int n = 0;
  // The inner job is due at 20, ten after the outer one fires. That is within the 25 advanced, so
  // it runs in the same call.
  z.Einmal(10, [&] { z.Einmal(10, [&] { ++n; }); });
  z.Vorruecken(25);
  EXPECT_EQ(n, 1);
}

TEST(Zeitbasis, BlockierendWartenBewegtDieUhrOhneZuFeuern) {
  TZeitBasis &z = TZeitBasis::Instanz();
  int gefeuert = 0, geflusht = 0;
  const int f = z.FlushRegistrieren([&] { ++geflusht; });
  z.Einmal(100, [&] { ++gefeuert; });
  const qint64 t0 = z.Jetzt();
  Sleep(500);
  EXPECT_EQ(z.Jetzt() - t0, 500);
  EXPECT_EQ(gefeuert, 0);
  EXPECT_EQ(geflusht, 1);
  // Advancing by zero fires the job that has been overdue since 100.
  z.Vorruecken(0);
  EXPECT_EQ(gefeuert, 1);
  // Removed so that later Sleeps do not call into this test's dead locals.
  z.FlushEntfernen(f);
}

TEST(Zeitbasis, TimerWieImVcl) {
  int n = 0;
  TTimer t(400, [&] { ++n; });
  // A new timer starts disabled.
  EXPECT_FALSE(t.Enabled());
  t.SetEnabled(true);
  TZeitBasis::Instanz().Vorruecken(1200);
  // 1200 / 400 gives three firings.
  EXPECT_EQ(n, 3);
  t.SetInterval(1000); // restarts the period
  // 999 is one short of the new period counted from the restart.
  TZeitBasis::Instanz().Vorruecken(999);
  EXPECT_EQ(n, 3);
  TZeitBasis::Instanz().Vorruecken(1);
  EXPECT_EQ(n, 4);
  t.SetEnabled(false);
  TZeitBasis::Instanz().Vorruecken(5000);
  EXPECT_EQ(n, 4);
}

TEST(Zeitbasis, EchterModusMitQTimer) {
  TZeitBasis &z = TZeitBasis::Instanz();
  z.VirtuellSetzen(false);
  bool fertig = false;
  z.Einmal(5, [&] { fertig = true; });
  // Runs events for up to 2000 ms of real time.
  EXPECT_TRUE(QTest::qWaitFor([&] { return fertig; }, 2000));
  z.VirtuellSetzen(true);
}

TEST(Dialoge, SkriptBeantwortetFragenUndZeichnetAuf) {
  TDialogSkript s;
  // Expectations are met in order, each by a piece of the text its dialog shows.
  s.Erwarte("Speichern?", mrYes).Erwarte("Wirklich", mrNo).ErwarteEingabe("Name", "Anlage");
  EXPECT_EQ(MessageDlg("Gleisplan Speichern?", mtConfirmation, mbYesNo), mrYes);
  // The script's mrNo comes back in the message box's terms as IDNO.
  EXPECT_EQ(Application_MessageBox("Wirklich löschen", "Frage", MB_YESNO | MB_ICONQUESTION), IDNO);
  QString w = "alt";
  EXPECT_TRUE(InputQuery("Projekt", "Name eingeben", w));
  EXPECT_EQ(w, "Anlage");
  ASSERT_EQ(s.Gezeigt().size(), 3);
  // Entry 1 is the MessageBox call; its MB_YESNO | MB_ICONQUESTION are recorded as mtConfirmation
  // and mbYesNo.
  EXPECT_EQ(s.Gezeigt()[1].MsgTyp, mtConfirmation);
  EXPECT_EQ(s.Gezeigt()[1].Knoepfe, mbYesNo);
}

}  // namespace KALVATRON_DATEI
