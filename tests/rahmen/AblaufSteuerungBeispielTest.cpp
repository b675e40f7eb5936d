// The sequence editor in the whole program on the sample layout with the fake ECoS 2: opened from
// the main window, a program with a route task (BR 01 from "Hauptbahnhof Gleis 1" over "Gleis 1
// nach Waldheim") and a function task (V 200, light on) built and saved; a fresh start shows it in
// the editor and in the executor's program list. A last test takes pictures of the editor.

#include "BeispielProgramm.h"
#include "FakeEcos.h"
#include "ablauf/AblaufBaumModell.h"
#include "ablauf/AblaufSteuerungDaten.h"
#include "ablauf/AblaufSteuerungForm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/Zug.h"
#include "haltestellen/Haltestelle.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

const QString ProjektOrdner = "Projekte/" + Beispiel::Projekt;

// A click on the node's first cell, as the user makes it.
void Klick(TAblaufKnoten *k) {
  TAblaufSteuerungForm *f = AblaufSteuerungForm;
  f->AblaufSteuerungVST->expandAll();
  const QRect r = f->AblaufSteuerungVST->visualRect(f->Modell->IndexVon(k));
  ASSERT_TRUE(r.isValid());
  QTest::mouseClick(f->AblaufSteuerungVST->viewport(), Qt::LeftButton, {}, r.center());
}
void Waehle(QListWidget *l, const QString &Text) {
  const auto g = l->findItems(Text, Qt::MatchExactly);
  ASSERT_FALSE(g.isEmpty()) << Text.toStdString();
  l->setCurrentItem(g.first());
}
int HaltestelleIndex(const QString &Name) {
  for (int i = 0; i < HaltestelleListe.size(); ++i)
    if (HaltestelleListe[i]->Name() == Name) return i;
  return -1;
}

// Builds the program "Pendel" in the shown editor: a route task and a function task.
void PendelBauen(TTestProgramm &P) {
  TAblaufSteuerungForm *f = AblaufSteuerungForm;
  f->AblaufSteuerungNewSpeedB->click();
  f->AblaufSteuerungNameNeuEdit->setText("Pendel");
  f->AblaufSteuerungNameNeuOKButton->click();
  TAblaufKnoten *pendel = AblaufSteuerungEditor.Baum.Wurzel(AblaufSteuerungEditor.Baum.AnzahlProgramme() - 1);
  ASSERT_EQ(pendel->Daten.Name, "Pendel");

  f->AblaufSteuerungNeuAufgabeSpeedB->click();
  f->AblaufSteuerungAufgabeRadioGroup[AufgabeFahrstrasse]->click();
  Waehle(f->AblaufSteuerungAufgabeLokListbox, "BR 01");
  Waehle(f->AblaufSteuerungAufgabeHaltestelleListbox, "Hauptbahnhof Gleis 1");
  Waehle(f->AblaufSteuerungAufgabeFahrstrasseListbox, "Gleis 1 nach Waldheim");
  // Back to the program: the panel's edits go into the task (and the file).
  P.Dialoge.Erwarte(QString::fromUtf8("Daten wurden geändert. Speichern ?"), mrYes);
  Klick(pendel);
  f->AblaufSteuerungNeuAufgabeSpeedB->click();
  f->AblaufSteuerungAufgabeRadioGroup[AufgabeLokFunktion]->click();
  Waehle(f->AblaufSteuerungAufgabeLokListbox, "V 200");
  Waehle(f->AblaufSteuerungAufgabeFunktionListBox, "F 0-Licht");
  Waehle(f->AblaufSteuerungAufgabeLokFunktionONOFFListbox, "ON");
  f->AblaufSteuerungSaveSpeedB->click();
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

void PendelPruefen(const TAblaufKnoten *pendel) {
  ASSERT_TRUE(pendel);
  ASSERT_EQ(pendel->AnzahlKinder(), 2);
  const TAblaufSteuerungData &r = pendel->Kind(0)->Daten;
  EXPECT_EQ(r.AufgabeTyp, AufgabeFahrstrasse);
  EXPECT_EQ(r.LokAdresse, 3);
  EXPECT_EQ(r.HaltestelleIdx, HaltestelleIndex("Hauptbahnhof Gleis 1"));
  EXPECT_EQ(r.HaltestelleName, "Hauptbahnhof Gleis 1");
  EXPECT_EQ(r.FahrstrasseName, HaltestelleListe[r.HaltestelleIdx]->Fahrstrasse(r.FahrstrasseIdx)->Name());
  EXPECT_EQ(r.Info, "000 Zug BR 01  in Fahrstrasse (Gleis 1 nach Waldheim)");
  EXPECT_FALSE(r.Fehler);
  const TAblaufSteuerungData &l = pendel->Kind(1)->Daten;
  EXPECT_EQ(l.AufgabeTyp, AufgabeLokFunktion);
  EXPECT_EQ(l.LokAdresse, 20);
  EXPECT_EQ(l.FunktionNr, 0);
  EXPECT_EQ(l.FunktionZustand, 1);
  EXPECT_FALSE(l.Fehler);
}

const TAblaufSteuerungProgramm *ProgrammNamens(const QString &Name) {
  for (const TAblaufSteuerungProgramm *p : AblaufProgrammListe)
    if (p && p->Name == Name) return p;
  return nullptr;
}

TEST(AblaufSteuerungBeispiel, ProgrammBauenSpeichernUndNachNeustartWiederfinden) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  QTemporaryDir gesichert;
  ASSERT_TRUE(gesichert.isValid());
  {
    Beispiel::TProgramm b(Fake.Port());
    // Before a project is open the editor saves nothing.
    KalvatronForm->SpeedBAblaufsteuerung->click();
    ASSERT_TRUE(AblaufSteuerungForm->isVisible());
    AblaufSteuerungForm->hide();
    InfoForm->ProjektVerbindenIB1SpeedBtn->click();
    ASSERT_TRUE(BisMitStation(&Fake, [] { return !InfoForm->isVisible(); }));
    ASSERT_TRUE(ProjektAktiv);
    ASSERT_TRUE(AblaufSteuerungEditor.DateiSicherGeladen);

    KalvatronForm->SpeedBAblaufsteuerung->click();
    ASSERT_TRUE(AblaufSteuerungForm->isVisible());
    ASSERT_NO_FATAL_FAILURE(PendelBauen(b.P));
    EXPECT_FALSE(AblaufSteuerungEditor.DatenGeaendert);
    const TAblaufSteuerungProgramm *p = ProgrammNamens("Pendel");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->AnzahlAufgaben(), 2);
    EXPECT_EQ(p->Aufgabe(0)->LokAdresse, 3);
    EXPECT_EQ(p->Aufgabe(1)->LokAdresse, 20);
    AblaufSteuerungForm->AblaufSteuerungExitSpeedB->click();
    EXPECT_FALSE(AblaufSteuerungForm->isVisible());
    Beispiel::TProgramm::OrdnerKopieren(b.P.Pfad(ProjektOrdner), gesichert.path());
  }

  // A fresh start with the saved project.
  Beispiel::TProgramm b(0, gesichert.path());
  InfoForm->ProjektNichtVerbindenSpeedBtn->click();
  ASSERT_TRUE(ProjektAktiv);
  KalvatronForm->SpeedBAblaufsteuerung->click();
  ASSERT_TRUE(AblaufSteuerungForm->isVisible());
  const TAblaufKnoten *pendel = nullptr;
  for (const TAblaufKnoten *k : AblaufSteuerungEditor.Baum.Wurzeln())
    if (k->Daten.Name == "Pendel") pendel = k;
  PendelPruefen(pendel);
  // The tree shows it.
  EXPECT_EQ(AblaufSteuerungForm->Modell->IndexVon(pendel).data().toString(), "Pendel");
  // The executor's list is built from the editor when its window is shown.
  ProgrammeAusEditorLaden();
  const TAblaufSteuerungProgramm *p = ProgrammNamens("Pendel");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->AnzahlAufgaben(), 2);
  EXPECT_TRUE(p->Aufgabe(0)->Aktiv);
}

// Pictures of the editor over the main window: a route task in the panel, then a sound task.
// Under X (xvfb-run, QT_QPA_PLATFORM=xcb) the root window through ImageMagick's import, else the
// editor's own picture. Written only when KALVATRON_BILDER names a folder.
void Bild(const QString &Datei) {
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(5);
  }
  const QString import = QStandardPaths::findExecutable("import");
  if (QGuiApplication::platformName() == "xcb" && !import.isEmpty()) {
    QProcess p;
    p.start(import, {"-window", "root", Datei});
    if (p.waitForFinished(20000) && p.exitCode() == 0) return;
  }
  AblaufSteuerungForm->grab().save(Datei);
}

TEST(AblaufSteuerungBeispiel, Bilder) {
  const QString ordner = qEnvironmentVariable("KALVATRON_BILDER");
  if (ordner.isEmpty()) GTEST_SKIP() << "KALVATRON_BILDER not set";
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  Beispiel::TProgramm b(Fake.Port());
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(BisMitStation(&Fake, [] { return !InfoForm->isVisible(); }));
  KalvatronForm->SpeedBAblaufsteuerung->click();
  ASSERT_NO_FATAL_FAILURE(PendelBauen(b.P));
  TAblaufSteuerungForm *f = AblaufSteuerungForm;
  TAblaufKnoten *pendel = AblaufSteuerungEditor.Baum.Wurzel(AblaufSteuerungEditor.Baum.AnzahlProgramme() - 1);
  Klick(pendel->Kind(0));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
  Bild(QDir(ordner).filePath("AblaufEditorFahrstrasse.png"));

  // A sound task on the test sound of the program folder.
  Klick(pendel);
  f->AblaufSteuerungNeuAufgabeSpeedB->click();
  f->AblaufSteuerungAufgabeRadioGroup[AufgabeSound]->click();
  TDialogAntwort a;
  a.Ergebnis = mrOk;
  a.Wert = b.P.Pfad("Data/Testsound.mp3");
  b.P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, a);
  f->AblaufSteuerungAufgabeSoundAuswahlBtn->click();
  Waehle(f->AblaufSteuerungAufgabeMagArtAnKontaktNrListbox, "4");
  if (f->AblaufSteuerungAufgabeSoundListBox->count() > 1) f->AblaufSteuerungAufgabeSoundListBox->setCurrentRow(1);
  f->WartenCheckBox->click();
  EXPECT_FALSE(f->AblaufSteuerungAufgabeInfoInfo->text().isEmpty());
  Bild(QDir(ordner).filePath("AblaufEditorSound.png"));
  b.P.Dialoge.AllesBeantworten(mrNo);
}

} // namespace

}  // namespace KALVATRON_DATEI
