// Save-all, the end of the program on the virtual clock, a close request from the window
// system, leaving the plan editor with the end button, and the restart.

#include "KalvatronFormTestHilfe.h"
#include "TestProgramm.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "gleisbild/ElementDialoge.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisplanDatei.h"
#include "haltestellen/FahrstrasseCheckForm.h"
#include "haltestellen/HaltestellenDatei.h"
#include "plattform/HintergrundSchreiber.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "rahmen/LogBuchForm.h"
#include "plattform/Version.h"
#include "plattform/Zeitbasis.h"

#include <QAction>
#include <QCloseEvent>
#include <QGroupBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {
struct EndeTest : ::testing::Test {
  TTestProgramm Programm{{"Kalvatron"}, false};
  bool Gestartet = (KalvatronProgrammStarten(Programm), true);
  TTestNachbarn Nachbarn;
  TSondenFenster Sonde;
  void SetUp() override {
    ProjektName = "Anlage";
    CentraleTyp = 2;
  }
  // The end steps the probe saw: (message, time since Start).
  QList<std::pair<int, qint64>> Schritte(qint64 Start) const {
    QList<std::pair<int, qint64>> r;
    for (const auto &e : Sonde.Nur({WM_POWEROFF, WM_TRENNEN})) r.append({e.Msg, e.Zeit - Start});
    return r;
  }
  // A close request as the window system sends it; gives whether the window accepted it.
  bool SchliessAnfrage() {
    QCloseEvent e;
    QCoreApplication::sendEvent(KalvatronForm, &e);
    return e.isAccepted();
  }
};
} // namespace

TEST_F(EndeTest, SaveAllWritesOnlyFilesOfAnOpenProjectThatWereReadSuccessfully) {
  struct Fall {
    bool Aktiv, Plan, Halte, Fahr, Zuge;
    QStringList Soll;
  };
  const Fall Faelle[] = {
      {false, true, true, true, true, {}},
      {true, true, true, true, true, {"Anlage.da2", "Anlage.hs2", "Anlage.Fs4", "Anlage.Zug", "Anlage.pro"}},
      {true, false, true, true, true, {"Anlage.hs2", "Anlage.Fs4", "Anlage.Zug", "Anlage.pro"}},
      {true, true, false, true, true, {"Anlage.da2", "Anlage.Fs4", "Anlage.Zug", "Anlage.pro"}},
      {true, true, true, false, true, {"Anlage.da2", "Anlage.hs2", "Anlage.Zug", "Anlage.pro"}},
      {true, true, true, true, false, {"Anlage.da2", "Anlage.hs2", "Anlage.Fs4", "Anlage.pro"}},
      {true, false, false, false, false, {"Anlage.pro"}},
  };
  for (const Fall &f : Faelle) {
    ProjektAktiv = f.Aktiv;
    Nachbarn.PlanGeladen = f.Plan;
    Nachbarn.HaltestellenGeladen = f.Halte;
    Nachbarn.FahrstrassenGeladen = f.Fahr;
    Nachbarn.ZugeGeladen = f.Zuge;
    Nachbarn.Geschrieben.clear();
    KalvatronForm->SpeedBAllesSpeichern->click();
    DateienGeschrieben();
    EXPECT_EQ(Nachbarn.Dateinamen(), f.Soll);
  }
  for (const QString &d : Nachbarn.Geschrieben) EXPECT_TRUE(d.contains("/Projekte/Anlage/Anlage.")) << d.toStdString();
}

TEST_F(EndeTest, EndButtonAsksSavesPowersOffAndDisconnectsWithWaitsThenCloses) {
  ProjektAktiv = true;
  GleisbildModus = 1;
  Programm.Dialoge.Erwarte("Kalvatron Beenden ?", mrYes);
  const qint64 start = TZeitBasis::Instanz().Jetzt();
  KalvatronForm->SpeedBKalvatronBeenden->click();
  EXPECT_EQ(Programm.Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(Nachbarn.Geschrieben.size(), 5);
  EXPECT_EQ(Schritte(start), (QList<std::pair<int, qint64>>{{WM_POWEROFF, 0}, {WM_TRENNEN, 500}}));
  for (const auto &e : Sonde.Nur({WM_POWEROFF, WM_TRENNEN})) EXPECT_EQ(e.WParam, 2);
  EXPECT_EQ(TZeitBasis::Instanz().Jetzt() - start, 1000);
  EXPECT_TRUE(KalvatronForm->Beendet());
  EXPECT_FALSE(KalvatronForm->isVisible());
  EXPECT_EQ(Nachbarn.Beendet, 1);
}

TEST_F(EndeTest, EndingWithoutProjectWritesNothingButStillPowersOffAndDisconnects) {
  ProjektAktiv = false;
  Programm.Dialoge.Erwarte("Kalvatron Beenden ?", mrYes);
  const qint64 start = TZeitBasis::Instanz().Jetzt();
  KalvatronForm->KalvatronBeendenMenu->trigger();
  EXPECT_TRUE(Nachbarn.Geschrieben.isEmpty());
  EXPECT_EQ(Schritte(start), (QList<std::pair<int, qint64>>{{WM_POWEROFF, 0}, {WM_TRENNEN, 500}}));
  EXPECT_EQ(TZeitBasis::Instanz().Jetzt() - start, 1000);
  EXPECT_TRUE(KalvatronForm->Beendet());
}

TEST_F(EndeTest, NoKeepsTheProgramRunningWithNothingSaved) {
  ProjektAktiv = true;
  Programm.Dialoge.Erwarte("Kalvatron Beenden ?", mrNo);
  KalvatronForm->SpeedBKalvatronBeenden->click();
  EXPECT_TRUE(Nachbarn.Geschrieben.isEmpty());
  EXPECT_TRUE(Sonde.Nur({WM_POWEROFF, WM_TRENNEN}).isEmpty());
  EXPECT_FALSE(KalvatronForm->Beendet());
  EXPECT_TRUE(KalvatronForm->isVisible());
}

TEST_F(EndeTest, CloseRequestFromTheWindowSystemTakesTheEndPath) {
  ProjektAktiv = true;
  GleisbildModus = 1;
  // Declined: the window stays, nothing happens.
  Programm.Dialoge.Erwarte("Kalvatron Beenden ?", mrNo);
  EXPECT_FALSE(SchliessAnfrage());
  EXPECT_TRUE(Nachbarn.Geschrieben.isEmpty());
  EXPECT_TRUE(KalvatronForm->isVisible());

  Programm.Dialoge.Erwarte("Kalvatron Beenden ?", mrYes);
  const qint64 start = TZeitBasis::Instanz().Jetzt();
  EXPECT_TRUE(SchliessAnfrage());
  EXPECT_EQ(Nachbarn.Dateinamen(),
            (QStringList{"Anlage.da2", "Anlage.hs2", "Anlage.Fs4", "Anlage.Zug", "Anlage.pro"}));
  EXPECT_EQ(Schritte(start), (QList<std::pair<int, qint64>>{{WM_POWEROFF, 0}, {WM_TRENNEN, 500}}));
  EXPECT_EQ(Nachbarn.Beendet, 1);
  EXPECT_EQ(Programm.Dialoge.OffeneErwartungen(), 0);
}

TEST_F(EndeTest, CloseRequestInTheEditorAsksAboutEditingAndThePlanFirst) {
  ProjektAktiv = true;
  KalvatronForm->UpdateStatusbar(1, 2, "Modus : Gleisbildentwerfen");
  GleisplanGeaendert = true;
  // "No" to ending the editing keeps everything as it is.
  Programm.Dialoge.Erwarte("Bearbeitung Beenden ?", mrNo);
  EXPECT_FALSE(SchliessAnfrage());
  EXPECT_TRUE(Nachbarn.Geschrieben.isEmpty());
  EXPECT_EQ(GleisbildModus, 2);

  // Yes, save the plan, then the program's end: the plan is written once.
  Programm.Dialoge.Erwarte("Bearbeitung Beenden ?", mrYes)
      .Erwarte("Gleisplan würde geändert. Speichern ?", mrYes)
      .Erwarte("Kalvatron Beenden ?", mrYes);
  EXPECT_TRUE(SchliessAnfrage());
  EXPECT_EQ(Nachbarn.Dateinamen(),
            (QStringList{"Anlage.da2", "Anlage.hs2", "Anlage.Fs4", "Anlage.Zug", "Anlage.pro"}));
  EXPECT_EQ(Sonde.Anzahl(WM_POWEROFF), 1);
  EXPECT_EQ(Sonde.Anzahl(WM_TRENNEN), 1);
  EXPECT_EQ(Programm.Dialoge.OffeneErwartungen(), 0);
}

TEST_F(EndeTest, CloseRequestInTheEditorWithoutSavingThePlanLeavesItOut) {
  ProjektAktiv = true;
  KalvatronForm->UpdateStatusbar(1, 2, "Modus : Gleisbildentwerfen");
  GleisplanGeaendert = true;
  Programm.Dialoge.Erwarte("Bearbeitung Beenden ?", mrYes)
      .Erwarte("Gleisplan würde geändert. Speichern ?", mrNo)
      .Erwarte("Kalvatron Beenden ?", mrYes);
  EXPECT_TRUE(SchliessAnfrage());
  EXPECT_EQ(Nachbarn.Dateinamen(), (QStringList{"Anlage.hs2", "Anlage.Fs4", "Anlage.Zug", "Anlage.pro"}));
}

TEST_F(EndeTest, EndButtonInAnEditorModeLeavesTheEditorWithoutAskingToEnd) {
  ProjektAktiv = true;
  Verbunden = true;
  HauptmenuGleisbildEditor();
  KalvatronForm->UpdateStatusbar(1, 4, "Modus : GleisbildElement einfügen");
  NeuesElementTyp = 12;
  KontaktNrAuswahl = 5;
  VerschiebenAktiv = true;
  GleisKontaktNrAnzeigen = true;
  MagnetArtikelNrAnzeigen = true;
  RasterAnzeigenGemerkt = false;
  RasterAnzeigen = true;
  GleisplanGeaendert = true;
  FahrstrasseCheckAutomatisch = true;
  KalvatronForm->SchalterGroupBox->show();
  KalvatronForm->SpeedBKalvatronBeenden->setToolTip("Bearbeitung Beenden ?");
  Programm.Dialoge.Erwarte("Gleisplan wurde geändert, Speichern?", mrYes);

  KalvatronForm->SpeedBKalvatronBeenden->click();

  EXPECT_EQ(Programm.Dialoge.OffeneErwartungen(), 0);
  EXPECT_FALSE(KalvatronForm->Beendet());
  EXPECT_EQ(GleisbildModus, 1);
  EXPECT_EQ(KalvatronForm->StatusText(1), "Modus : Betrieb");
  EXPECT_EQ(NeuesElementTyp, 0);
  EXPECT_EQ(KontaktNrAuswahl, 0);
  EXPECT_FALSE(VerschiebenAktiv);
  EXPECT_FALSE(GleisKontaktNrAnzeigen);
  EXPECT_FALSE(MagnetArtikelNrAnzeigen);
  EXPECT_FALSE(RasterAnzeigen);
  EXPECT_EQ(Nachbarn.EditorPlanGespeichert, 1);
  EXPECT_EQ(Nachbarn.ZugeAngezeigt, 1);
  EXPECT_FALSE(KalvatronForm->SchalterGroupBox->isVisibleTo(KalvatronForm));
  EXPECT_EQ(KalvatronForm->SpeedBKalvatronBeenden->toolTip(), "Kalvatron Beenden");
  EXPECT_EQ(KalvatronForm->KalvatronBeendenMenu->text(), "Kalvatron Beenden");
  EXPECT_TRUE(KalvatronForm->SpeedBtnKalvatronPanel->isVisibleTo(KalvatronForm));
  EXPECT_FALSE(KalvatronForm->SpeedBtnBearbeitenPanel->isVisibleTo(KalvatronForm));
  EXPECT_TRUE(FahrstrasseCheckForm->isVisible());
  // Connected: power back on; nothing was ended.
  EXPECT_EQ(Sonde.Anzahl(WM_POWERON), 1);
  EXPECT_EQ(Sonde.Anzahl(WM_POWEROFF), 0);
  EXPECT_TRUE(Nachbarn.Geschrieben.isEmpty());
}

TEST_F(EndeTest, RestartNamesTheProjectStartsTheProgramAndClosesWithoutEndSteps) {
  ProjektAktiv = true;
  KalvatronForm->ProgrammNeuStarten();
  EXPECT_EQ(Nachbarn.SystemDatei, QStringList{"Anlage"});
  ASSERT_EQ(Programm.Shell.Gestartet.size(), 1);
  EXPECT_EQ(Programm.Shell.Gestartet[0], ProgrammDatei());
  EXPECT_TRUE(Nachbarn.Geschrieben.isEmpty());
  EXPECT_TRUE(Sonde.Nur({WM_POWEROFF, WM_TRENNEN}).isEmpty());
  EXPECT_TRUE(KalvatronForm->Beendet());
  EXPECT_FALSE(KalvatronForm->isVisible());
}

TEST(EndeOhneFensterTest, RestartInVehicleDatabaseOnlyModeLeavesTheSystemFileAlone) {
  TTestProgramm programm({"Kalvatron", "-dModelle"});
  TTestNachbarn nachbarn;
  ASSERT_TRUE(StartMitParameter);
  KalvatronForm->ProgrammNeuStarten();
  EXPECT_TRUE(nachbarn.SystemDatei.isEmpty());
  EXPECT_EQ(programm.Shell.Gestartet.size(), 1);
  EXPECT_TRUE(KalvatronForm->Beendet());
}

TEST(EndeEchteDateienTest, SaveAllWithTheRealWritersKeepsFilesThatFailedToLoad) {
  TTestProgramm programm({"Kalvatron"}, false);
  KalvatronProgrammStarten(programm);
  ProjektName = "Anlage";
  ASSERT_TRUE(OrdnerAnlegen(programm.Pfad("Projekte/Anlage")));
  const QString ordner = programm.Pfad("Projekte/Anlage/");
  // No project open: nothing is written.
  ProjektAktiv = false;
  KalvatronForm->SpeedBAllesSpeichern->click();
  DateienGeschrieben();
  EXPECT_TRUE(QDir(ordner).entryList(QDir::Files).isEmpty());

  // Open, but the stops file failed to load: it stays as it is on disk.
  programm.DateiSchreiben("Projekte/Anlage/Anlage.hs2", "beschaedigt\r\n");
  ProjektAktiv = true;
  HaltestellenLadeFehler = true;
  FahrstrassenLadeFehler = false;
  // No plan read in this run (in a process that ran earlier tests one may have been: then the
  // plan counts as failed, which the same guard covers).
  const bool planFehlerVorher = GleisplanLadeFehler;
  if (GleisplanSicherGeladen()) GleisplanLadeFehler = true;
  KalvatronForm->SpeedBAllesSpeichern->click();
  DateienGeschrieben();
  GleisplanLadeFehler = planFehlerVorher;
  QFile hs2(ordner + "Anlage.hs2");
  ASSERT_TRUE(hs2.open(QIODevice::ReadOnly));
  EXPECT_EQ(hs2.readAll(), QByteArray("beschaedigt\r\n"));
  EXPECT_TRUE(QFile::exists(ordner + "Anlage.Fs4"));
  EXPECT_TRUE(QFile::exists(ordner + "Anlage.pro"));
  EXPECT_TRUE(QFile::exists(ordner + "Anlage.Zug"));
  // The plan was not read safely in this run: its file is not written.
  EXPECT_FALSE(QFile::exists(ordner + "Anlage.da2"));
}

// With the real track-diagram service: save-all writes a plan that was read in this run, and a plan
// file that cannot be written gives the red log line and does not stop the other files.
TEST(EndeEchteDateienTest, SaveAllWritesThePlanReadInThisRunAndLogsAFailedWrite) {
  TTestProgramm programm({"Kalvatron"}, false);
  KalvatronProgrammStarten(programm);
  ProjektName = "Anlage";
  ASSERT_TRUE(OrdnerAnlegen(programm.Pfad("Projekte/Anlage")));
  const QString plan = programm.Pfad("Projekte/Anlage/Anlage.da2");
  // Reading a missing plan writes the default file first and reads it.
  ASSERT_TRUE(Open_Gleisplan(plan));
  ASSERT_TRUE(GleisplanSicherGeladen());
  ASSERT_TRUE(QFile::remove(plan));
  ProjektAktiv = true;
  HaltestellenLadeFehler = false;
  FahrstrassenLadeFehler = false;
  KalvatronForm->SpeedBAllesSpeichern->click();
  DateienGeschrieben();
  // The plan written again: the empty plan, no element.
  QStringList zeilen;
  ASSERT_TRUE(TextDateiLesen(plan, zeilen));
  ASSERT_EQ(zeilen.size(), 7);
  EXPECT_EQ(zeilen[0], GleisplanStandardZeilen()[0]);
  EXPECT_EQ(zeilen[1], "Anzahl elemente : 000");

  // The plan's place is taken by a folder: the plan is not written, the project file still is.
  ASSERT_TRUE(QFile::remove(plan));
  ASSERT_TRUE(QDir().mkpath(plan));
  const QString pro = programm.Pfad("Projekte/Anlage/Anlage.pro");
  ASSERT_TRUE(QFile::remove(pro));
  KalvatronForm->SpeedBAllesSpeichern->click();
  DateienGeschrieben();
  ASSERT_TRUE(LogBuchForm);
  EXPECT_TRUE(LogBuchForm->Zeilen().join("\n").contains("Gleisplan " + plan + " kann nicht gespeichert werden: "));
  EXPECT_TRUE(QFileInfo(plan).isDir());
  EXPECT_TRUE(QFile::exists(pro));
  ProjektAktiv = false;
}

namespace {
// The five files of save-all, in its order.
const QStringList SaveAllEndungen = {".da2", ".hs2", ".Fs4", ".Zug", ".pro"};

// A program with the real services whose project "Anlage" has every file read safely in this run
// (the plan read from the default file) and none of the five on disk, so that each is written.
struct TEchtesProjekt {
  TTestProgramm Programm{{"Kalvatron"}, false};
  QString Ordner;
  TEchtesProjekt() {
    KalvatronProgrammStarten(Programm);
    ProjektName = "Anlage";
    Ordner = Programm.Pfad("Projekte/Anlage/");
    EXPECT_TRUE(OrdnerAnlegen(Programm.Pfad("Projekte/Anlage")));
    EXPECT_TRUE(Open_Gleisplan(Ordner + "Anlage.da2"));
    ProjektAktiv = true;
    HaltestellenLadeFehler = false;
    FahrstrassenLadeFehler = false;
    for (const QString &e : SaveAllEndungen) QFile::remove(TKalvatronForm::ProjektDateiPfad(e));
  }
  ~TEchtesProjekt() {
    DateienGeschrieben();
    ProjektAktiv = false;
  }
  // The plan editor left with its change declined.
  void PlanAenderungAblehnen() {
    HauptmenuGleisbildEditor();
    KalvatronForm->UpdateStatusbar(1, 2, "Modus : Gleisbildentwerfen");
    GleisplanGeaendert = true;
    Programm.Dialoge.Erwarte("Gleisplan wurde geändert, Speichern?", mrNo);
    KalvatronForm->SpeedBKalvatronBeenden->click();
    EXPECT_EQ(Programm.Dialoge.OffeneErwartungen(), 0);
  }
};

// Records the files as the writer renames each into place (in its thread), until it goes.
struct TUmbenennungen {
  QMutex Sperre;
  QStringList Namen;
  TUmbenennungen() {
    DateiAtomarSchreibenVorDemUmbenennen([this](const QString &Aufgeloest) {
      QMutexLocker l(&Sperre);
      Namen << QFileInfo(Aufgeloest).fileName();
    });
  }
  ~TUmbenennungen() {
    DateienGeschrieben();
    DateiAtomarSchreibenVorDemUmbenennen({});
  }
  QStringList Jetzt() {
    QMutexLocker l(&Sperre);
    return Namen;
  }
};
} // namespace

// The end's save-all hands its files to the writer; the station is powered off only once all five
// are on disk, whole, written in save-all's order, and every result is in.
TEST(EndeEchteDateienTest, TheEndPowersOffOnlyAfterSaveAllsFilesAreWrittenInOrder) {
  TEchtesProjekt p;
  TUmbenennungen umbenannt;
  QStringList beimAus;
  int ausstehendBeimAus = -1;
  QList<QByteArray> inhaltBeimAus;
  TBusRekorder sonde("SondenFenster", {WM_POWEROFF});
  sonde.BeiEmpfang = [&](const TNachricht &) {
    beimAus = umbenannt.Jetzt();
    ausstehendBeimAus = DateienSchreiber().Ausstehend();
    for (const QString &e : SaveAllEndungen) {
      QByteArray b;
      DateiLesen(TKalvatronForm::ProjektDateiPfad(e), b);
      inhaltBeimAus << b;
    }
  };
  p.Programm.Dialoge.Erwarte("Kalvatron Beenden ?", mrYes);
  KalvatronForm->SpeedBKalvatronBeenden->click();
  ASSERT_EQ(sonde.Anzahl(WM_POWEROFF), 1);
  EXPECT_TRUE(KalvatronForm->Beendet());
  EXPECT_EQ(beimAus, (QStringList{"Anlage.da2", "Anlage.hs2", "Anlage.Fs4", "Anlage.Zug", "Anlage.pro"}));
  EXPECT_EQ(ausstehendBeimAus, 0);
  // What was there at the power-off is each file as it stays: nothing was written after it.
  EXPECT_EQ(umbenannt.Jetzt(), beimAus);
  ASSERT_EQ(inhaltBeimAus.size(), SaveAllEndungen.size());
  for (int i = 0; i < SaveAllEndungen.size(); ++i) {
    QByteArray b;
    ASSERT_TRUE(DateiLesen(TKalvatronForm::ProjektDateiPfad(SaveAllEndungen[i]), b));
    EXPECT_FALSE(b.isEmpty()) << SaveAllEndungen[i].toStdString();
    EXPECT_EQ(inhaltBeimAus[i], b) << SaveAllEndungen[i].toStdString();
  }
}

// A write that fails in the writer is told as the synchronous writers tell it, each file's red
// log-book line in save-all's order, once the writer's result is in; the other files still go.
TEST(EndeEchteDateienTest, AFailedWriteOfSaveAllIsToldWhenTheWritersResultComes) {
  TEchtesProjekt p;
  // The project's folder gone after the reading: no file can be made there.
  ASSERT_TRUE(QDir(p.Ordner).removeRecursively());
  ASSERT_TRUE(LogBuchForm);
  const qsizetype vorher = LogBuchForm->Zeilen().size();
  KalvatronForm->SpeedBAllesSpeichern->click();
  DateienGeschrieben();
  const QStringList neu = LogBuchForm->Zeilen().mid(vorher);
  const auto Pfad = [](const char *e) { return TKalvatronForm::ProjektDateiPfad(QString::fromLatin1(e)); };
  const QStringList soll = {
      "Gleisplan " + Pfad(".da2") + " kann nicht gespeichert werden: ",
      "Haltestellen Datei kann nicht gespeichert werden : " + Pfad(".hs2") + " ",
      "Fahrstrassen Datei kann nicht gespeichert werden : " + Pfad(".Fs4") + " ",
      "Zugdatei " + Pfad(".Zug") + " kann nicht gespeichert werden: ",
      "ProjektDatei " + Pfad(".pro") + " konnte nicht geschrieben werden: ",
  };
  QStringList gefunden; // the lines that tell a file, in the log's order
  for (const QString &z : neu)
    for (const QString &s : soll)
      if (z.contains(s)) gefunden << s;
  EXPECT_EQ(gefunden, soll) << neu.join("\n").toStdString();
  EXPECT_FALSE(QFileInfo::exists(p.Ordner));
}

// A plan change declined when the editor was left stays declined (the end leaves the plan file
// alone) unless the tool bar's save has written the plan: not after a write that failed, nor
// after a write taken before a newer change was declined.
TEST(EndeEchteDateienTest, TheDeclinedPlanChangeStaysUntilTheToolBarsSaveHasWrittenThePlan) {
  TEchtesProjekt p;
  const QString plan = TKalvatronForm::ProjektDateiPfad(".da2");
  p.PlanAenderungAblehnen();
  ASSERT_TRUE(KalvatronForm->GleisplanAbgelehnt());

  // The plan's place taken by a folder: its write fails.
  ASSERT_TRUE(QDir().mkpath(plan));
  KalvatronForm->SpeedBAllesSpeichern->click();
  DateienGeschrieben();
  EXPECT_TRUE(QFileInfo(plan).isDir());
  EXPECT_TRUE(KalvatronForm->GleisplanAbgelehnt());

  // Written, but a newer change was declined before the result came: still declined.
  ASSERT_TRUE(QDir(plan).removeRecursively());
  KalvatronForm->SpeedBAllesSpeichern->click();
  p.PlanAenderungAblehnen();
  DateienGeschrieben();
  EXPECT_TRUE(QFileInfo(plan).isFile());
  EXPECT_TRUE(KalvatronForm->GleisplanAbgelehnt());

  // Written with nothing declined since: the file holds the plan.
  KalvatronForm->SpeedBAllesSpeichern->click();
  DateienGeschrieben();
  EXPECT_FALSE(KalvatronForm->GleisplanAbgelehnt());
}

// A write of a project file outside save-all (here the maximum of automatic trains) while
// save-all's write of that file is still under way goes after it: the newer content stays.
TEST(EndeEchteDateienTest, AWriteOutsideSaveAllWaitsForSaveAllsWriteOfTheSameFile) {
  TEchtesProjekt p;
  const QString pro = TKalvatronForm::ProjektDateiPfad(".pro");
  MaxZugeInAutomatic = 7;
  KalvatronForm->SpeedBAllesSpeichern->click();
  ASSERT_TRUE(DateienSchreiber().Ausstehend(TDateiPfad(pro).Aufgeloest()));
  KalvatronForm->MaxZugeInAutomaticUpSpeedBClick();
  EXPECT_FALSE(DateienSchreiber().Ausstehend(TDateiPfad(pro).Aufgeloest()));
  DateienGeschrieben();
  QStringList z;
  ASSERT_TRUE(TextDateiLesen(pro, z));
  ASSERT_GE(z.size(), 11);
  EXPECT_EQ(z[10], "8");
}

}  // namespace KALVATRON_DATEI
