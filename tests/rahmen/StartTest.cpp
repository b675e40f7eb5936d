#include "TestProgramm.h"
#include "core/BildListen.h"
#include "core/Komponenten.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/StationsVerbindung.h"
#include "gleisbild/EditorPanels.h"
#include "gleisbild/GleisBildZustand.h"
#include "rahmen/Fenster.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "core/Nachrichten.h"
#include "rahmen/Start.h"
#include "core/StationsVerbindung.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "gleisbild/GleisKontaktListe.h"
#include "zentralen/ecos/ProtokolEC1Form.h"

#include <QApplication>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

TEST(Start, Kommandozeile) {
  struct Fall { QStringList Argumente; bool MitParameter; const char *Datei; };
  const Fall Faelle[] = {
      {{"Kalvatron"}, false, ""},
      {{"Kalvatron", "-dModelle"}, true, "Modelle.lda"},
      {{"Kalvatron", "-dA", "-dB"}, true, "B.lda"},
      {{"Kalvatron", "-x"}, true, ""},
      {{"Kalvatron", "-d"}, true, ".lda"},
      {{"Kalvatron", "-DA"}, true, ""},
      {{"Kalvatron", "-dA", "-x"}, true, "A.lda"},
  };
  for (const Fall &f : Faelle) {
    KommandozeileAuswerten(f.Argumente);
    EXPECT_EQ(StartMitParameter, f.MitParameter) << f.Argumente.join(' ').toStdString();
    EXPECT_EQ(StartDatenbankDatei, QString::fromLatin1(f.Datei)) << f.Argumente.join(' ').toStdString();
  }
}

TEST(Start, NeunundzwanzigFensterInIhrerReihenfolge) {
  TTestProgramm p;
  const QStringList erwartet = {
      "KalvatronForm", "ProtokolIB1Form", "DebugForm", "SystemForm", "InfoForm",
      "ZugVerfolgungForm", "HaltestellenForm", "ZugdatenForm", "ZugEditForm", "LogBuchForm",
      "ZugsteuerungForm", "AblaufSteuerungForm", "AblaufSteuerungAusfuhrenForm",
      "FormRuckmeldekontakte", "BildForm", "CarSystemForm", "FahrplanEditorForm", "UhrForm",
      "DrehscheibeForm", "FahrzeugForm", "BildEditorForm", "FahrplanAusfuhrenForm", "WebForm",
      "FahrstrasseCheckForm", "DiagnoseForm", "ProtokolCS2Form", "ProtokolEC2Form",
      "ProtokolCS1Form", "ProtokolEC1Form"};
  QStringList namen;
  for (TFenster *f : FensterListe()) namen << f->objectName();
  EXPECT_EQ(namen, erwartet);
  EXPECT_EQ(QCoreApplication::applicationName(), "Kalvatron ");
  ASSERT_NE(GleisKontaktLock, nullptr);
}

TEST(Start, OhneArgumenteStartfensterUeberDemMaximiertenHauptfenster) {
  TTestProgramm p;
  EXPECT_FALSE(StartMitParameter);
  EXPECT_TRUE(KalvatronForm->isVisible());
  EXPECT_TRUE(KalvatronForm->windowState() & Qt::WindowMaximized);
  EXPECT_TRUE(InfoForm->isVisible());
  EXPECT_TRUE(InfoForm->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(FahrzeugForm->isVisible());
}

// The panels and the track elements reach the main window's pictures and its component list only
// while it lives: not before it is created, and not after it is freed (no dangling lists).
TEST(Start, BilderUndKomponentenNurSolangeDasHauptfensterLebt) {
  {
    TTestProgramm p({"Kalvatron"}, false);
    EXPECT_EQ(HauptfensterBilder(), nullptr);
    EXPECT_EQ(HauptKomponenten(), nullptr);
    EXPECT_EQ(Hauptfenster(), nullptr);
    p.Start();
    ASSERT_NE(HauptKomponenten(), nullptr);
    EXPECT_EQ(Hauptfenster(), KalvatronForm);
    EXPECT_EQ(&HauptKomponenten()->Komponenten(), &KalvatronForm->Komponenten());
    EXPECT_EQ(HauptKomponenten()->ClientOben(), KalvatronForm->ClientOben());
    ASSERT_NE(HauptfensterBilder(), nullptr);
    EXPECT_EQ(&HauptfensterBilder()->SpeedBtnPanelImageList, &KalvatronForm->SpeedBtnPanelImageList);
    EXPECT_EQ(&HauptfensterBilder()->TastenImageList, &KalvatronForm->TastenImageList);
    EXPECT_EQ(&HauptfensterBilder()->ZugImageList, &KalvatronForm->ZugImageList);
    EXPECT_EQ(&HauptfensterBilder()->LokbildImageList, &KalvatronForm->LokbildImageList);
  }
  EXPECT_EQ(KalvatronForm, nullptr);
  EXPECT_EQ(HauptfensterBilder(), nullptr);
  EXPECT_EQ(HauptKomponenten(), nullptr);
  EXPECT_EQ(Hauptfenster(), nullptr);
}

TEST(Start, ModulinitialisierungVorDenFenstern) {
  HelpKontext = 5;
  ProgrammVersionNr = 0;
  ModuleInitialisieren();
  EXPECT_EQ(HelpKontext, 1001);
  EXPECT_EQ(ProgrammVersion, "27");
  EXPECT_EQ(ProgrammVersionNr, 27);
  EXPECT_TRUE(FensterListe().isEmpty());
}

// What one run leaves in the program-wide state does not reach the next start: a project made in
// the run before is no new project (the plan editor opens in design mode, not with the palette),
// and no pick request or number display carries over.
TEST(Start, NaechsterStartBeginntOhneDenZustandDesVorigen) {
  struct TFall {
    const char *Name;
    bool *Wert;
    bool Sauber;
  };
  const TFall Faelle[] = {
      {"NeuesProjekt", &NeuesProjekt, false},
      {"GleisKontaktSimulation", &GleisKontaktSimulation, true},
      {"GleisKontaktNrAnzeigen", &GleisKontaktNrAnzeigen, false},
      {"MagnetArtikelNrAnzeigen", &MagnetArtikelNrAnzeigen, false},
      {"AuswahlHaltestelleMagnetArt", &AuswahlHaltestelleMagnetArt, false},
      {"AuswahlHaltestelleKontakt", &AuswahlHaltestelleKontakt, false},
      {"AuswahlFolgeschaltung", &AuswahlFolgeschaltung, false},
      {"AuswahlZugFolgeMagnetArt", &AuswahlZugFolgeMagnetArt, false},
      {"AuswahlZugdatenKontakt", &AuswahlZugdatenKontakt, false},
      {"AuswahlZugdatenMagnetArt", &AuswahlZugdatenMagnetArt, false},
  };
  bool GehaltenGelaufen = false;
  {
    TTestProgramm vorher;
    for (const TFall &f : Faelle) *f.Wert = !f.Sauber;
    // The run before lost its station with a command held.
    StationsVerbindungMelden(false);
    StationsBefehl([&] { GehaltenGelaufen = true; });
    ASSERT_EQ(GehalteneStationsBefehle(), 1);
  }
  TTestProgramm p({"Kalvatron"}, false);
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  for (const TFall &f : Faelle) EXPECT_EQ(*f.Wert, f.Sauber) << f.Name;
  EXPECT_EQ(StationsVerbindung(), TStationsVerbindung::OhneStation);
  EXPECT_EQ(GehalteneStationsBefehle(), 0);
  EXPECT_FALSE(StationsVerbindungUnten());
  EXPECT_FALSE(GehaltenGelaufen);
  InfoForm->ProjektNichtVerbindenSpeedBtnClick();
  ASSERT_TRUE(ProjektAktiv);
  KalvatronForm->SpeedBGleisbildEditor->click();
  EXPECT_EQ(GleisbildModus, 2);
  EXPECT_FALSE(KalvatronForm->Elementpanel->isVisible());
}

TEST(Start, NurFahrzeugdatenbank) {
  TTestProgramm p({"Kalvatron", "-dModelle"});
  EXPECT_TRUE(StartMitParameter);
  EXPECT_EQ(StartDatenbankDatei, "Modelle.lda");
  EXPECT_FALSE(KalvatronForm->isVisible());
  EXPECT_FALSE(InfoForm->isVisible());
  EXPECT_TRUE(FahrzeugForm->isVisible());
}

}  // namespace KALVATRON_DATEI
