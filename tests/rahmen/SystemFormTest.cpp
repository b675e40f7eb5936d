// The settings window on the whole program (offscreen, a recording sound device): the sound
// set-up by speaker count, the handlers (counts, digit filter, delays, volumes, test sounds,
// folder picker, alternative database, panel colour, icon set), showing and closing, the
// settings reader's two calls, and a picture of every tab.

#include "TestBilder.h"
#include "KalvatronFormTestHilfe.h"
#include "KlangProtokoll.h"
#include "LogBuchRekorder.h"
#include "TestProgramm.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/FunktionsIcons.h"
#include "core/ProjektDatei.h"
#include "plattform/TextDatei.h"
#include "core/Sound.h"
#include "gleisbild/FormRuckmeldekontakte.h"
#include "gleisbild/MagnetArtikelListe.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/LokAnzeigeSettings.h"
#include "plattform/Hilfe.h"
#include "plattform/Pfade.h"
#include "gleisbild/GleisKontaktListe.h"
#include "rahmen/InfoForm.h"
#include "rahmen/SystemForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// The program with a sound device of Lautsprecher channels.
struct TSystemProgramm {
  // Members are built in declaration order, so the recording sound device with Lautsprecher
  // channels exists before the program starts, and the start sees that speaker count.
  explicit TSystemProgramm(int Lautsprecher) : Klang(Lautsprecher) { KalvatronProgrammStarten(Programm); }
  TKlangProtokoll Klang;
  TTestProgramm Programm{{"Kalvatron"}, false};
};

// Each test gets a fresh program with six speakers. F is declared after P, so it reads the global
// SystemForm only once the program has started and created the window.
struct SystemFormTest : ::testing::Test {
  TSystemProgramm P{6};
  TTestNachbarn Nachbarn;
  TSystemForm *F = SystemForm;

  // The project name "Anlage" is why later tests expect "Anlage.pro" to be the one file written.
  void SetUp() override {
    ASSERT_TRUE(F);
    ProjektName = "Anlage";
  }
  // Shows the window as the user opens it; what showing marked is forgotten.
  void Zeigen() {
    // Showing runs the handlers of the filled controls, which set SystemGeaendert (see the showing
    // test). The mark and the written-file list are then reset, so a test sees only what its own
    // steps caused.
    F->show();
    SystemGeaendert = false;
    Nachbarn.Geschrieben.clear();
  }
  // Registers the save question with the given answer before clicking close. The window must be
  // hidden afterwards, and the question must have been asked, so no expectation is left open.
  void Schliessen(int Antwort) {
    P.Programm.Dialoge.Erwarte(QString::fromUtf8("System Einstellungen wurden geändert, Speichern?"), Antwort);
    F->SpeedBSystemBeenden->click();
    EXPECT_FALSE(F->isVisible());
    EXPECT_EQ(P.Programm.Dialoge.OffeneErwartungen(), 0);
  }
  // selectAll and del empty the edit because the count edits drop the backspace key. keyClicks
  // then types one character at a time, so the edit's handler runs after each keystroke.
  static void Eintippen(QLineEdit *E, const QString &Text) {
    E->selectAll();
    E->del();
    QTest::keyClicks(E, Text);
  }
  // Sends the focus-out event straight to the widget, with no real focus change. The sound name
  // edits take their text only on leaving or on a click.
  static void Verlassen(QWidget *W) {
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(W, &e);
  }
};

// ---- the sound set-up by speaker count

class SystemFormLautsprecher : public ::testing::TestWithParam<int> {};

// Checks, for each speaker count, which group is shown and its title, the menu title, stereo, and
// which outputs exist and have enabled controls. The arrays are indexed by output 1 to 6, and
// index 0 is not used.
TEST_P(SystemFormLautsprecher, GruppenTitelMenuUndAusgaben) {
  const int n = GetParam();
  // Builds its own program instead of the fixture's, because the speaker count is the parameter.
  TSystemProgramm p(n);
  TSystemForm *f = SystemForm;
  ASSERT_TRUE(f);
  struct TErwartet {
    bool Boxen, LinksRechts, Stereo;
    QString Gruppe, Menu;
    bool Vorhanden[7];
    bool Bedienbar[7]; // outputs whose controls are enabled
  };
  const QString ueberLR = QString::fromUtf8("Soundausgabe über Lautsprecher Links und Rechts");
  const QString mit = QStringLiteral("Soundausgabe mit %1 Lautsprecher").arg(n);
  const QString ueber = QString::fromUtf8("Soundausgabe über %1 Lautsprecher").arg(n);
  TErwartet e{};
  // Worked case n=2: the left/right group is shown with stereo on, only outputs 1, 5 and 6 exist,
  // and outputs 1 to 6 all have enabled controls. With n=1, outputs 5 and 6 stay operable although
  // they do not exist.
  switch (n) {
  case 1: e = {false, false, false, mit, mit, {0, 1, 1, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 1, 1}}; break;
  case 2: e = {false, true, true, ueberLR, ueberLR, {0, 1, 0, 0, 0, 1, 1}, {0, 1, 1, 1, 1, 1, 1}}; break;
  case 4: e = {true, false, false, mit, ueber, {0, 1, 1, 0, 0, 0, 0}, {0, 1, 1, 0, 0, 1, 1}}; break;
  case 6: e = {true, false, false, mit, ueber, {0, 1, 1, 1, 0, 0, 0}, {0, 1, 1, 1, 0, 1, 1}}; break;
  }
  EXPECT_EQ(AnzahlLautsprecher, n);
  EXPECT_TRUE(SoundAktiv);
  EXPECT_EQ(!f->GroupBoxBoxen->isHidden(), e.Boxen);
  EXPECT_EQ(!f->GroupBoxLinksRechts->isHidden(), e.LinksRechts);
  // Only the visible group's title is compared, so one expected string serves both layouts.
  EXPECT_EQ((e.LinksRechts ? f->GroupBoxLinksRechts : f->GroupBoxBoxen)->title(), e.Gruppe);
  EXPECT_EQ(KalvatronForm->SoundSystemMenu->title(), e.Menu);
  EXPECT_EQ(SoundStereo, e.Stereo);
  for (int a = 1; a <= 6; ++a) {
    EXPECT_EQ(SoundKanalVorhanden[a], e.Vorhanden[a]) << "output " << a;
    for (QWidget *w : std::initializer_list<QWidget *>{f->SoundLabel[a], f->SoundNameEdit[a], f->SoundTestBtn[a], f->SoundTrackBar[a]})
      EXPECT_EQ(w->isEnabled(), e.Bedienbar[a]) << "output " << a << " " << w->objectName().toStdString();
  }
  // Both groups lie in one place.
  EXPECT_EQ(f->GroupBoxLinksRechts->geometry(), f->GroupBoxBoxen->geometry());
  // With a working device, no dialog may appear during the start. On failure, all texts shown are
  // printed.
  EXPECT_TRUE(p.Programm.Dialoge.StartGezeigt().isEmpty()) << p.Programm.Dialoge.GezeigteTexte().join('\n').toStdString();
  f->show();
  // Selects the tab that holds the speaker group before grabbing, so each count's picture shows
  // its sound layout.
  f->PageControl->setCurrentWidget(f->GroupBoxBoxen->parentWidget());
  EXPECT_TRUE(f->grab().save(TestBildPfad(QStringLiteral("SystemForm_Sound_%1.png").arg(n))));
}

// Each case is named by its speaker count, for example "Lautsprecher6".
INSTANTIATE_TEST_SUITE_P(SystemForm, SystemFormLautsprecher, ::testing::Values(1, 2, 4, 6),
                         [](const ::testing::TestParamInfo<int> &i) { return "Lautsprecher" + std::to_string(i.param); });

// With zero channels the device cannot start. Sound turns off, but the program must keep running.
TEST(SystemFormOhneGeraet, MeldetDenFehlerUndLaeuftStummWeiter) {
  TSystemProgramm p(0);
  ASSERT_TRUE(SystemForm);
  EXPECT_FALSE(SoundAktiv);
  QStringList texte;
  for (const TDialogAnfrage &a : p.Programm.Dialoge.StartGezeigt()) texte << a.Text;
  // indexOf gives -1 when the text is missing, and the ASSERT then stops the test before mid uses
  // the index.
  const qsizetype i = texte.indexOf("Can't initialize Sounddevice");
  ASSERT_GE(i, 0) << texte.join('\n').toStdString();
  // The two messages must come one right after the other, and the BASS error must appear exactly
  // once.
  EXPECT_EQ(texte.mid(i, 2), (QStringList{"Can't initialize Sounddevice", "Fehler in BASS"}));
  EXPECT_EQ(texte.count("Fehler in BASS"), 1);
  EXPECT_TRUE(SystemForm->GroupBoxBoxen->isHidden());
  EXPECT_TRUE(SystemForm->GroupBoxLinksRechts->isHidden());
  for (int a = 1; a <= 6; ++a) EXPECT_FALSE(SoundKanalVorhanden[a]) << a;
  // A sound call still does nothing wrong.
  SoundAbspielen(QString(), 1, true);
  // With an empty name, output 1 is handed the test sound file, and the recording device still
  // logs it.
  EXPECT_EQ(p.Klang.Slots[1].Datei, TestsoundDatei());
}

// ---- creation

TEST_F(SystemFormTest, ErstellungSetztDasFenstereigene) {
  // Everything checked here is set while the window is created, before it is ever shown.
  EXPECT_EQ(F->windowTitle(), "System");
  EXPECT_TRUE(F->windowFlags() & Qt::WindowStaysOnTopHint);
  // The label states the accessory limit of 250, which the count test also enforces.
  EXPECT_EQ(F->MAXAnzahlMagnetArtikelLabel->text(), "Max Magnetartikel : 250");
  ASSERT_GE(F->SystemMemo->blockCount(), 1);
  EXPECT_TRUE(F->SystemMemo->toPlainText().startsWith("Programm Start um "));
  ASSERT_TRUE(GleisKontaktLock);
  ASSERT_TRUE(DummyHaltestelle);
  EXPECT_EQ(DummyHaltestelle->Name(), "DummyNeueFahrstrasseHaltestelle");
  EXPECT_EQ(DummyHaltestelle->parent(), F);
  EXPECT_FALSE(HaltestelleListe.contains(DummyHaltestelle));
  ASSERT_TRUE(DummyWeiterHaltestelle);
  EXPECT_EQ(DummyWeiterHaltestelle->Name(), "DummyWeiterFahrstrasseHaltestelle");
  EXPECT_EQ(DummyWeiterHaltestelle->parent(), F);
  EXPECT_FALSE(HaltestelleListe.contains(DummyWeiterHaltestelle));
  // The icon sheet is loaded at creation with a fixed size of 1070 by 167 pixels, and the window
  // shows the same image.
  EXPECT_EQ(FunktionsIconBitmap.size(), QSize(1070, 167));
  EXPECT_EQ(FunktionsIconBitmap, F->FunktionsImage->pixmap().toImage());
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(F->SoundTrackBar[n]->minimum(), 0);
    EXPECT_EQ(F->SoundTrackBar[n]->maximum(), 100);
  }
  // The folders tab is hidden until the window is shown.
  EXPECT_FALSE(F->PageControl->isTabVisible(F->PageControl->indexOf(F->VerzeichnisLokBilderEdit->parentWidget())));
}

// ---- showing

TEST_F(SystemFormTest, ZeigenFuelltDieSteuerelementeUndLaesstIhreHandlerLaufen) {
  // The globals are set before showing, so each edit checked below must have been filled from
  // them.
  RasterAnzeigen = true;
  LokAnzeigeEinstellung = "LokbilderAnzeigen";
  AnzahlGleiskontakte = 32;
  AnzahlMagnetArtikel = 180;
  FunktionenOnOffDelay = 300;
  AutomaticDelay = 1400;
  SoundAusgabeName[3] = "Bahnsteig";
  SpeakersVolume[3] = 30;
  VerzeichnisLokBilder = "/x/Loks";
  // Output 3 plays something first, so that the recorded slot shows the volume that the trackbar
  // handler sets while the window is shown.
  SoundAbspielen(QString(), 3, true);
  // Reset so that the mark checked later can only come from showing.
  SystemGeaendert = false;
  F->show();
  EXPECT_TRUE(F->CheckBoxRasterAnzeigen->isChecked());
  EXPECT_TRUE(F->RadioButtonLokbilder->isChecked());
  EXPECT_EQ(F->AnzahlGleiskontakteEdit->text(), "32");
  EXPECT_EQ(F->AnzahlMagnetArtikelEdit->text(), "180");
  // Delays appear zero-padded to five digits, so 300 shows as "00300".
  EXPECT_EQ(F->WartezeitONOFFEdit->text(), "00300");
  EXPECT_EQ(F->AutomatikDelayEdit->text(), "01400");
  EXPECT_EQ(F->SoundNameEdit[3]->text(), "Bahnsteig");
  EXPECT_EQ(F->SoundTestBtn[3]->text(), "Test Sound Bahnsteig");
  EXPECT_EQ(F->SoundTestBtn[1]->text(), "Test Sound Sound Vorne");
  EXPECT_EQ(F->VerzeichnisLokBilderEdit->text(), "/x/Loks");
  // The handlers of the changed controls ran: marked, the accessory table for 180, the volume.
  EXPECT_TRUE(SystemGeaendert);
  EXPECT_TRUE(MagnetArtikelListeGefuellt);
  EXPECT_EQ(MagnetArtikelListe.Anzahl(), 180);
  // Volume 30 from SpeakersVolume reaches the slot as 30 / 100 = 0.3.
  EXPECT_FLOAT_EQ(P.Klang.Slots[3].Lautstaerke, 0.3f);
  EXPECT_EQ(HelpKontext, 5000);
  EXPECT_TRUE(F->PageControl->isTabVisible(F->PageControl->indexOf(F->VerzeichnisLokBilderEdit->parentWidget())));
  // The last tab, "Uhr", stays hidden even after showing.
  EXPECT_FALSE(F->PageControl->isTabVisible(F->PageControl->count() - 1));
  EXPECT_EQ(F->PageControl->tabText(F->PageControl->count() - 1), "Uhr");
  // Both buttons are placed relative to the panel's right edge, 55 and 30 pixels in from it.
  EXPECT_EQ(F->SpeedBHilfe->geometry().left(), F->SpeedBtnPanel->width() - 55);
  EXPECT_EQ(F->SpeedBSystemBeenden->geometry().left(), F->SpeedBtnPanel->width() - 30);
  EXPECT_EQ(F->SpeedBtnPanel->palette().color(QPalette::Window), PanelFarbeAlsQColor());
}

// ---- counts and the digit filter

TEST_F(SystemFormTest, AnzahlenWerdenBegrenztUndDieMagnetartikelListeNeuGebaut) {
  Zeigen();
  struct TFall {
    QLineEdit *Edit;
    QString Getippt, Text;
    qint32 *Wert;
    qint32 Erwartet;
  };
  // Contacts are capped at 96 and accessories at 250. Typing "97" gives "9" and then "97", which
  // the handler clamps to 96, both in the text and in the global.
  const TFall faelle[] = {{F->AnzahlGleiskontakteEdit, "97", "96", &AnzahlGleiskontakte, 96},
                          {F->AnzahlGleiskontakteEdit, "12", "12", &AnzahlGleiskontakte, 12},
                          {F->AnzahlMagnetArtikelEdit, "251", "250", &AnzahlMagnetArtikel, 250},
                          {F->AnzahlMagnetArtikelEdit, "180", "180", &AnzahlMagnetArtikel, 180}};
  for (const TFall &f : faelle) {
    SystemGeaendert = false;
    Eintippen(f.Edit, f.Getippt);
    EXPECT_EQ(f.Edit->text(), f.Text) << f.Getippt.toStdString();
    EXPECT_EQ(*f.Wert, f.Erwartet) << f.Getippt.toStdString();
    EXPECT_TRUE(SystemGeaendert) << f.Getippt.toStdString();
  }
  // The accessory table is rebuilt for the last count typed, 180.
  EXPECT_EQ(MagnetArtikelListe.Anzahl(), 180);
  // Changing the counts marks the settings but writes no file.
  EXPECT_TRUE(Nachbarn.Geschrieben.isEmpty());
}

// Each of the four numeric edits is checked. Its text and both count globals must come through
// unchanged.
TEST_F(SystemFormTest, ZahlenfelderNehmenNurZiffernAuchBeimEinfuegen) {
  Zeigen();
  for (QLineEdit *e : {F->AnzahlGleiskontakteEdit, F->AnzahlMagnetArtikelEdit, F->WartezeitONOFFEdit, F->AutomatikDelayEdit}) {
    const QString vorher = e->text();
    const qint32 kontakte = AnzahlGleiskontakte, artikel = AnzahlMagnetArtikel;
    e->setCursorPosition(0);
    // Minus, a letter and a space typed at the start are all rejected.
    QTest::keyClicks(e, "-x ");
    QApplication::clipboard()->setText("-5");
    e->selectAll();
    // Pasting "-5" over the whole text is rejected as well, so the old text remains.
    e->paste();
    EXPECT_EQ(e->text(), vorher) << e->objectName().toStdString();
    EXPECT_EQ(AnzahlGleiskontakte, kontakte);
    EXPECT_EQ(AnzahlMagnetArtikel, artikel);
  }
  // The count edits drop the backspace key too; pasted digits are taken.
  F->AnzahlGleiskontakteEdit->setText("42");
  F->AnzahlGleiskontakteEdit->end(false);
  QTest::keyClick(F->AnzahlGleiskontakteEdit, Qt::Key_Backspace);
  // The backspace press does not remove the 2.
  EXPECT_EQ(F->AnzahlGleiskontakteEdit->text(), "42");
  QApplication::clipboard()->setText("7");
  F->AnzahlGleiskontakteEdit->selectAll();
  F->AnzahlGleiskontakteEdit->paste();
  // A pasted all-digit text replaces the selection and goes through the handler into the global.
  EXPECT_EQ(AnzahlGleiskontakte, 7);
  // An empty text changes nothing.
  F->AnzahlGleiskontakteEdit->clear();
  // Clearing leaves the count at its last value, 7, instead of setting it to zero.
  EXPECT_EQ(AnzahlGleiskontakte, 7);
}

// ---- delays

TEST_F(SystemFormTest, WartezeitenSchrittweiseMitIhrenGrenzen) {
  Zeigen();
  struct TSchritt {
    QToolButton *Knopf;
    QLineEdit *Edit;
    qint32 *Wert;
    qint32 Start;
    QList<qint32> Folge;
  };
  // The automatic delay moves in steps of 200 and stops at 600 going down (1000, 800, 600, 600).
  // The on/off delay moves in steps of 100 between 100 and 2500. Each step also rewrites the edit
  // as five zero-padded digits.
  const TSchritt schritte[] = {
      {F->AutomatikDelayDown, F->AutomatikDelayEdit, &AutomaticDelay, 1000, {800, 600, 600}},
      {F->AutomatikDelayUp, F->AutomatikDelayEdit, &AutomaticDelay, 600, {800, 1000, 1200, 1400, 1600, 1800, 2000, 2200, 2400, 2600, 2800}},
      {F->WartezeitONOFFEditUp, F->WartezeitONOFFEdit, &FunktionenOnOffDelay, 2300, {2400, 2500, 2500}},
      {F->WartezeitONOFFEditDown, F->WartezeitONOFFEdit, &FunktionenOnOffDelay, 300, {200, 100, 100}}};
  for (const TSchritt &s : schritte) {
    *s.Wert = s.Start;
    for (qint32 w : s.Folge) {
      s.Knopf->click();
      EXPECT_EQ(*s.Wert, w) << s.Knopf->objectName().toStdString();
      EXPECT_EQ(s.Edit->text(), QStringLiteral("%1").arg(w, 5, 10, QLatin1Char('0'))) << s.Knopf->objectName().toStdString();
    }
  }
  // The step buttons change the values but never set the mark.
  EXPECT_FALSE(SystemGeaendert);
}

// ---- check boxes and radio buttons

TEST_F(SystemFormTest, SchalterSetzenIhreEinstellungUndMarkierenWieAngegeben) {
  Zeigen();
  struct TFall {
    QAbstractButton *Knopf;
    bool *Wert;
    bool Markiert;
  };
  // The third field says whether a click must set the mark. The signal-display and route-check
  // boxes store their value without marking.
  const TFall faelle[] = {{F->CheckBoxRasterAnzeigen, &RasterAnzeigen, true},
                          {F->PowerByStartCheckBox, &PowerOnByStart, true},
                          {F->SignalSchaltenCheckBox, &SignalSchalten, true},
                          {F->AlleLokfunktionenausschalteninSchattenbahnhofCheckBox, &AlleLokfunktionenAusschalten, true},
                          {F->SignaleAnzeigenCheckBox, &SignaleOhneMagnetArtNrAnzeigen, false},
                          {F->FahrstrasseCheckCheckBox, &FahrstrasseCheckAutomatisch, false}};
  // Each box is clicked twice, so both the on and the off direction are checked against isChecked.
  for (const TFall &f : faelle)
    for (int mal = 0; mal < 2; ++mal) {
      SystemGeaendert = false;
      f.Knopf->click();
      EXPECT_EQ(*f.Wert, f.Knopf->isChecked()) << f.Knopf->objectName().toStdString();
      EXPECT_EQ(SystemGeaendert, f.Markiert) << f.Knopf->objectName().toStdString();
    }
  SystemGeaendert = false;
  F->RadioButtonLokbilder->click();
  // Each radio button stores its own fixed text in LokAnzeigeEinstellung.
  EXPECT_EQ(LokAnzeigeEinstellung, "LokbilderAnzeigen");
  F->RadioButtonLokname->click();
  EXPECT_EQ(LokAnzeigeEinstellung, "LoknameAnzeigen");
  EXPECT_TRUE(SystemGeaendert);
  // Switches and radio buttons mark the settings but write no file.
  EXPECT_TRUE(Nachbarn.Geschrieben.isEmpty());
}

TEST_F(SystemFormTest, RmKontakteZeigtDasKontaktfenster) {
  Zeigen();
  // The feedback-contacts button opens that separate window.
  F->RMKontakteButton->click();
  EXPECT_TRUE(FormRuckmeldekontakte->isVisible());
}

// ---- sound outputs

TEST_F(SystemFormTest, TestknoepfeUndLautstaerkebalken) {
  Zeigen();
  // Six speakers: output 4 (rear centre) cannot be tested, its button is disabled.
  for (int n = 1; n <= 4; ++n) QTest::mouseClick(F->SoundTestBtn[n], Qt::LeftButton);
  // Slots 1 to 3 receive the test sound. Slot 4 receives nothing, because mouseClick on a disabled
  // button has no effect.
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(P.Klang.Slots[s].Datei, TestsoundDatei()) << s;
  EXPECT_TRUE(P.Klang.Slots[4].Datei.isEmpty());
  // Plays on output 4 directly, so slot 4 has a volume to compare below.
  SoundAbspielen(QString(), 4, true);
  // These volumes are kept so it can be checked that moving trackbar 2 changes only slot 2.
  const float slot1 = P.Klang.Slots[1].Lautstaerke, slot3 = P.Klang.Slots[3].Lautstaerke,
              slot4 = P.Klang.Slots[4].Lautstaerke;
  F->SoundTrackBar[2]->setValue(80);
  EXPECT_EQ(SpeakersVolume[2], 80);
  // Trackbar value 80 becomes 80 / 100 = 0.8 on slot 2 only.
  EXPECT_FLOAT_EQ(P.Klang.Slots[2].Lautstaerke, 0.8f);
  EXPECT_FLOAT_EQ(P.Klang.Slots[1].Lautstaerke, slot1);
  EXPECT_FLOAT_EQ(P.Klang.Slots[3].Lautstaerke, slot3);
  EXPECT_FLOAT_EQ(P.Klang.Slots[4].Lautstaerke, slot4);
  EXPECT_TRUE(SystemGeaendert);
  // The left box: slot 1, panned left; the right box then replaces it.
  F->SoundTestBtn[5]->click();
  // The left box plays through slot 1 at pan -1.
  EXPECT_FLOAT_EQ(P.Klang.Slots[1].Pan, -1.0f);
  F->SoundTrackBar[6]->setValue(20);
  // Trackbar 6 at value 20 moves slot 1 to pan +1 with volume 0.2.
  EXPECT_FLOAT_EQ(P.Klang.Slots[1].Pan, 1.0f);
  EXPECT_FLOAT_EQ(P.Klang.Slots[1].Lautstaerke, 0.2f);
}

TEST_F(SystemFormTest, NamenWerdenBeimKlickenUndVerlassenUebernommen) {
  Zeigen();
  const QString vorher = SoundAusgabeName[3];
  // setText alone does not take the name and does not set the mark.
  F->SoundNameEdit[3]->setText("Tunnel");
  EXPECT_EQ(SoundAusgabeName[3], vorher);
  EXPECT_FALSE(SystemGeaendert);
  Verlassen(F->SoundNameEdit[3]);
  EXPECT_EQ(SoundAusgabeName[3], "Tunnel");
  EXPECT_TRUE(SystemGeaendert);
  F->SoundNameEdit[6]->setText("Rechts");
  // A mouse click on the edit also takes its text into SoundAusgabeName.
  QTest::mouseClick(F->SoundNameEdit[6], Qt::LeftButton);
  EXPECT_EQ(SoundAusgabeName[6], "Rechts");
}

// ---- folders

struct SystemFormOrdnerTest : SystemFormTest, ::testing::WithParamInterface<int> {};

// Runs once answering Yes and once answering No. In both runs the folder chosen in the picker
// reaches the global only when closing is answered Yes.
TEST_P(SystemFormOrdnerTest, OkMarkiertUndSchliessenUebernimmtNurBeiJa) {
  const int antwort = GetParam();
  // "Neu" holds two JPG files with different letter case and one PNG. "Alt" is the starting
  // folder.
  P.Programm.DateiSchreiben("Bilder/Neu/a.JPG", "x");
  P.Programm.DateiSchreiben("Bilder/Neu/b.jpg", "x");
  P.Programm.DateiSchreiben("Bilder/Neu/c.png", "x");
  P.Programm.DateiSchreiben("Bilder/Alt/d.jpg", "x");
  VerzeichnisLokBilder = P.Programm.Pfad("Bilder/Alt/");
  VerzeichnisWagenBilder = P.Programm.Pfad("Bilder/");
  Zeigen();
  F->OpenVerzeichnisLoks->click();
  ASSERT_FALSE(F->VerzeichnisGroupBox->isHidden());
  // The loco folder picker shows the number "1" and starts in the current loco folder, with the
  // file list disabled.
  EXPECT_EQ(F->VerzeichnisLabelNr->text(), "1");
  EXPECT_EQ(F->VerzeichnisLabel->text(), QDir::cleanPath(P.Programm.Pfad("Bilder/Alt")));
  EXPECT_FALSE(F->VerzeichnisDateiListBox->isEnabled());
  // Up and into "Neu".
  auto eintrag = [this](const QString &Text) -> QListWidgetItem * {
    const QList<QListWidgetItem *> l = F->VerzeichnisListBox->findItems(Text, Qt::MatchExactly);
    return l.isEmpty() ? nullptr : l.first();
  };
  ASSERT_TRUE(eintrag(".."));
  // Going to ".." and then into "Neu" moves from Bilder/Alt to Bilder/Neu.
  emit F->VerzeichnisListBox->itemActivated(eintrag(".."));
  ASSERT_TRUE(eintrag("Neu"));
  emit F->VerzeichnisListBox->itemActivated(eintrag("Neu"));
  EXPECT_EQ(F->VerzeichnisLabel->text(), QDir::cleanPath(P.Programm.Pfad("Bilder/Neu")));
  QStringList dateien;
  for (int i = 0; i < F->VerzeichnisDateiListBox->count(); ++i) dateien << F->VerzeichnisDateiListBox->item(i)->text();
  // Only the jpg files are listed, in either letter case; c.png is left out.
  EXPECT_EQ(dateien, (QStringList{"a.JPG", "b.jpg"}));
  EXPECT_FALSE(SystemGeaendert);
  F->VerzeichnisOkBtn->click();
  EXPECT_TRUE(F->VerzeichnisGroupBox->isHidden());
  // OK writes the folder into the edit and marks the settings. The global still holds the old
  // folder.
  EXPECT_EQ(F->VerzeichnisLokBilderEdit->text(), QDir::cleanPath(P.Programm.Pfad("Bilder/Neu")));
  EXPECT_EQ(VerzeichnisLokBilder, P.Programm.Pfad("Bilder/Alt/"));
  EXPECT_TRUE(SystemGeaendert);
  // A count and a name typed without leaving the edit: copied back on Yes only, as the folder.
  F->AnzahlGleiskontakteEdit->setText("20");
  AnzahlGleiskontakte = 5;
  const QString name2 = SoundAusgabeName[2];
  F->SoundNameEdit[2]->setText("Hof");
  Schliessen(antwort);
  const bool ja = antwort == mrYes;
  EXPECT_EQ(VerzeichnisLokBilder, ja ? QDir::cleanPath(P.Programm.Pfad("Bilder/Neu")) : P.Programm.Pfad("Bilder/Alt/"));
  // Only the loco folder was picked, so the wagon folder stays as it was.
  EXPECT_EQ(VerzeichnisWagenBilder, P.Programm.Pfad("Bilder/"));
  EXPECT_EQ(AnzahlGleiskontakte, ja ? 20 : 5);
  EXPECT_EQ(SoundAusgabeName[2], ja ? "Hof" : name2);
  // Nothing is written on closing; the mark stays.
  EXPECT_TRUE(Nachbarn.Geschrieben.isEmpty());
  EXPECT_TRUE(SystemGeaendert);
}

// The two cases are named "Ja" and "Nein".
INSTANTIATE_TEST_SUITE_P(SystemForm, SystemFormOrdnerTest, ::testing::Values(int(mrYes), int(mrNo)),
                         [](const ::testing::TestParamInfo<int> &i) { return i.param == mrYes ? "Ja" : "Nein"; });

TEST_F(SystemFormTest, SchliessenOhneMarkeFragtNichtsUndEineNichtzahlBehaeltIhreEinstellung) {
  Zeigen();
  // When nothing is marked, closing hides the window without any question.
  F->SpeedBSystemBeenden->click();
  EXPECT_FALSE(F->isVisible());
  EXPECT_TRUE(P.Programm.Dialoge.Gezeigt().isEmpty());
  Zeigen();
  FunktionenOnOffDelay = 700;
  F->WartezeitONOFFEdit->clear();
  F->AnzahlMagnetArtikelEdit->clear();
  AnzahlMagnetArtikel = 33;
  SystemGeaendert = true;
  // With the mark set and the answer Yes, the empty delay edit and the empty accessory edit leave
  // their settings at 700 and 33.
  Schliessen(mrYes);
  EXPECT_EQ(FunktionenOnOffDelay, 700);
  EXPECT_EQ(AnzahlMagnetArtikel, 33);
}

TEST_F(SystemFormTest, StandardOrdnerSchreibtDieDateiUndMarkiert) {
  Zeigen();
  // Opens the picker so that the reset can be seen to hide it again.
  F->OpenVerzeichnisWagen->click();
  F->AufStandartzurucksetzenBtn->click();
  EXPECT_TRUE(F->VerzeichnisGroupBox->isHidden());
  // The reset puts both folders under the program path, as "Loks" and "Wagen", fills both edits,
  // and writes the project file.
  EXPECT_EQ(VerzeichnisLokBilder, ProgrammPfad() + "Loks");
  EXPECT_EQ(VerzeichnisWagenBilder, ProgrammPfad() + "Wagen");
  EXPECT_EQ(F->VerzeichnisLokBilderEdit->text(), ProgrammPfad() + "Loks");
  EXPECT_EQ(F->VerzeichnisWagenBilderEdit->text(), ProgrammPfad() + "Wagen");
  EXPECT_EQ(Nachbarn.Dateinamen(), QStringList{"Anlage.pro"});
  EXPECT_TRUE(SystemGeaendert);
}

// ---- alternative vehicle database

TEST_F(SystemFormTest, AlternativeDatenbank) {
  P.Programm.DateiSchreiben("Andere.lda", "x");
  Zeigen();
  // The path edit stays hidden until the box is ticked.
  EXPECT_TRUE(F->AlternativeEdit->isHidden());
  F->AlternativeEdit->setText(P.Programm.Pfad("Andere.lda"));
  // Ticking takes the path already typed in the edit, turns the alternative database on, and
  // writes the project file.
  F->AlternativeCheckBox->click();
  EXPECT_FALSE(F->AlternativeEdit->isHidden());
  EXPECT_FALSE(F->OpenAlternative->isHidden());
  EXPECT_TRUE(AlternativeLokDatenbankAn);
  EXPECT_EQ(AlternativeLokDatenbank, P.Programm.Pfad("Andere.lda"));
  EXPECT_EQ(Nachbarn.Dateinamen(), QStringList{"Anlage.pro"});

  // The file dialog: a chosen file that exists is taken; the information comes also on Cancel.
  const QString info = "Wenn Alternative Lokdatenbank Aktiv \rWird ab den";
  // Expects the open-file dialog to pick an existing file, followed by the information message.
  P.Programm.DateiSchreiben("Projekte/Anlage/Zweite.lda", "x");
  TDialogAntwort gewaehlt;
  gewaehlt.Ergebnis = mrOk;
  gewaehlt.Wert = P.Programm.Pfad("Projekte/Anlage/Zweite.lda");
  P.Programm.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, gewaehlt).Erwarte(info);
  F->OpenAlternative->click();
  EXPECT_EQ(AlternativeLokDatenbank, gewaehlt.Wert);
  EXPECT_EQ(F->AlternativeEdit->text(), gewaehlt.Wert);
  ASSERT_GE(P.Programm.Dialoge.Gezeigt().size(), 1);
  const TDialogAnfrage &d = P.Programm.Dialoge.Gezeigt().first();
  EXPECT_EQ(d.Filter, "Kalvatron LokDatenbank (*.lda)");
  // The dialog filters for .lda files and opens in the current project's folder, which follows
  // from ProjektName.
  EXPECT_EQ(d.Ordner, ProgrammPfad() + "Projekte/Anlage/");
  TDialogAntwort abgebrochen;
  // A default answer cancels the dialog. The chosen database stays, but the information message
  // still has to appear.
  P.Programm.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, abgebrochen).Erwarte(info);
  F->OpenAlternative->click();
  EXPECT_EQ(AlternativeLokDatenbank, gewaehlt.Wert);
  EXPECT_EQ(P.Programm.Dialoge.OffeneErwartungen(), 0);

  // Unticked: hidden, and the file is written again.
  Nachbarn.Geschrieben.clear();
  // Unticking hides the edit again, turns the database off, and writes the project file again.
  F->AlternativeCheckBox->click();
  EXPECT_TRUE(F->AlternativeEdit->isHidden());
  EXPECT_FALSE(AlternativeLokDatenbankAn);
  EXPECT_EQ(Nachbarn.Dateinamen(), QStringList{"Anlage.pro"});
}

// ---- panel colour, icon set, the reader's calls

TEST_F(SystemFormTest, PanelFarbeFaerbtDieBenanntenPanelsUndSchreibtDieDatei) {
  Zeigen();
  TDialogAntwort rot;
  rot.Ergebnis = mrOk;
  rot.Farbe = QColor(255, 0, 0);
  // The colour dialog answers pure red, which is stored as "clRed".
  P.Programm.Dialoge.ErwarteDialog(TDialogTyp::Farbe, rot);
  F->FarbenBitBtn->click();
  EXPECT_EQ(PanelFarbe, "clRed");
  for (QWidget *w : std::initializer_list<QWidget *>{KalvatronForm->SpeedBtnKalvatronPanel, KalvatronForm->SpeedBtnInfoPanel,
                                                     KalvatronForm->LokBtnPanel, InfoForm->findChild<QWidget *>("InfoPanel"),
                                                     InfoForm->findChild<QWidget *>("PanelSystem")}) {
    ASSERT_TRUE(w);
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(255, 0, 0)) << w->objectName().toStdString();
    // Each panel gets the colour with autoFillBackground turned on, so the Window colour is
    // actually painted.
    EXPECT_TRUE(w->autoFillBackground()) << w->objectName().toStdString();
  }
  EXPECT_EQ(Nachbarn.Dateinamen(), QStringList{"Anlage.pro"});
  // Cancelled: nothing changes, nothing is written.
  Nachbarn.Geschrieben.clear();
  // A default answer cancels the dialog.
  P.Programm.Dialoge.ErwarteDialog(TDialogTyp::Farbe, TDialogAntwort());
  F->FarbenBitBtn->click();
  EXPECT_EQ(PanelFarbe, "clRed");
  EXPECT_TRUE(Nachbarn.Geschrieben.isEmpty());
}

// Each name takes the first control of its window that carries it, in any case: every panel of
// the start window gets the colour, a later control of the same name in other letters does not;
// a window without named panels is coloured itself.
TEST_F(SystemFormTest, PanelFarbeTrifftJeNamenDasErsteSteuerelement) {
  // Created after the original "InfoPanel". Its name differs only in letter case, so it must stay
  // uncoloured.
  auto *spaeter = new QWidget(InfoForm);
  spaeter->setObjectName("INFOPANEL");
  PanelFarbe = "clLime";
  // Painting is called directly through the settings service, without the dialog.
  EinstellungenDienst().PanelFarbeMalen();
  const QColor lime(0, 255, 0);
  // Every named panel and label of the info window must turn lime.
  for (const char *n : {"InfoPanel", "ProjektVerbindenPanel", "ProjektNichtVerbindenPanel", "FahrzeugPanel",
                        "ProjektVerwaltenPanel", "ProjektWechseLabel", "ProjektNeuLabel", "ProjektLosschenLabel",
                        "SicherungPanel", "PanelInfo", "PanelSystem"}) {
    QWidget *w = InfoForm->findChild<QWidget *>(n);
    ASSERT_TRUE(w) << n;
    EXPECT_EQ(w->palette().color(QPalette::Window), lime) << n;
  }
  EXPECT_NE(spaeter->palette().color(QPalette::Window), lime);
  ASSERT_TRUE(KalvatronForm->HaltestelleAuswahl);
  EXPECT_EQ(KalvatronForm->HaltestelleAuswahl->palette().color(QPalette::Window), lime);
  QWidget *verfolgung = nullptr;
  // The tracking window is found by object name in the window list; it has no named panels, so the
  // window itself is coloured.
  for (TFenster *f : FensterListe())
    if (f->objectName() == "ZugVerfolgungForm") verfolgung = f;
  ASSERT_TRUE(verfolgung);
  EXPECT_EQ(verfolgung->palette().color(QPalette::Window), lime);
  // Painted again in the same colour and then in others, each control follows.
  QWidget *info = InfoForm->findChild<QWidget *>("InfoPanel");
  // Painting lime, then red, then lime again shows that a repaint overwrites the colour, including
  // a repaint in the same colour.
  for (const auto &[farbe, rgb] : std::initializer_list<std::pair<const char *, QColor>>{
           {"clLime", lime}, {"clRed", QColor(255, 0, 0)}, {"clLime", lime}}) {
    PanelFarbe = farbe;
    EinstellungenDienst().PanelFarbeMalen();
    for (QWidget *w : {info, static_cast<QWidget *>(KalvatronForm->HaltestelleAuswahl), verfolgung})
      for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(w->palette().color(g, QPalette::Window), rgb) << farbe << " " << w->objectName().toStdString();
  }
}

TEST_F(SystemFormTest, DieZweiAufrufeDesLesersSchreibenNichts) {
  PanelFarbe = "clLime";
  // The first of the reader's two calls paints the panels, here checked on the start window's
  // display panel.
  EinstellungenDienst().PanelFarbeMalen();
  EXPECT_EQ(KalvatronForm->SpeedBtnAnzeigenPanel->palette().color(QPalette::Window), QColor(0, 255, 0));
  // The second call sets the tick box and shows or hides the edit. Neither call writes the file or
  // sets the mark.
  EinstellungenDienst().AlternativeCheckBoxSetzen(true);
  EXPECT_TRUE(F->AlternativeCheckBox->isChecked());
  EXPECT_FALSE(F->AlternativeEdit->isHidden());
  EinstellungenDienst().AlternativeCheckBoxSetzen(false);
  EXPECT_FALSE(F->AlternativeCheckBox->isChecked());
  EXPECT_TRUE(F->OpenAlternative->isHidden());
  EXPECT_TRUE(Nachbarn.Geschrieben.isEmpty());
  EXPECT_FALSE(SystemGeaendert);
}

TEST_F(SystemFormTest, IconSatzBautDieListeAusSeinenZeilen) {
  Zeigen();
  // Choosing icon set 1 stores it, marks the settings, and rebuilds the function picture list with
  // 101 entries.
  F->IconFunktionsSpeedB[1]->click();
  EXPECT_EQ(FunktionsIconSatz, 1);
  EXPECT_TRUE(SystemGeaendert);
  ASSERT_EQ(LokFunktionenIamegeList.Anzahl(), 101);
  // Icon 50 off and on from the rows at y 63 and 84 (inside the outline).
  EXPECT_EQ(LokFunktionenIamegeList.Bild(99).toImage().pixel(1, 1), FunktionsIconBitmap.pixel(21 * 50 + 1, 63 + 1));
  EXPECT_EQ(LokFunktionenIamegeList.Bild(100).toImage().pixel(1, 1), FunktionsIconBitmap.pixel(21 * 50 + 1, 84 + 1));
  // The row at y 126 differs at the same point, so the match above shows which row was used.
  EXPECT_NE(FunktionsIconBitmap.pixel(21 * 50 + 1, 63 + 1), FunktionsIconBitmap.pixel(21 * 50 + 1, 126 + 1));
  // The loco panels take their pictures from the list.
  EXPECT_EQ(FahrzeugDienst().LokFunktionenBild(100).toImage(), LokFunktionenIamegeList.Bild(100).toImage());
}

TEST_F(SystemFormTest, HilfeOeffnetKontext5000NurMitGeladenerHilfe) {
  Zeigen();
  // The help flag is saved here and restored at the end, so later tests see it unchanged.
  const bool geladen = HtmlHelpGeladen;
  for (bool an : {false, true}) {
    HtmlHelpGeladen = an;
    const int vorher = LetzteHilfeAnfrage().Anzahl;
    F->SpeedBHilfe->click();
    // A click adds a help request only while help is loaded, and that request uses context 5000.
    EXPECT_EQ(LetzteHilfeAnfrage().Anzahl, vorher + (an ? 1 : 0));
    if (an) {
      EXPECT_EQ(LetzteHilfeAnfrage().Kontext, 5000);
    }
  }
  HtmlHelpGeladen = geladen;
}

// ---- a settings file that failed to read

TEST(SystemFormNachLesefehler, EineAenderungLaesstDieDateiUnberuehrt) {
  TSystemProgramm p(6);
  QStringList zeilen = ProjektDateiNeueZeilen("Anlage", "15.12.2026");
  zeilen[11] = "01a4500080 Pos Uhr";
  const QString datei = p.Programm.Pfad("Projekte/Anlage/Anlage.pro");
  QDir().mkpath(p.Programm.Pfad("Projekte/Anlage"));
  ASSERT_TRUE(TextDateiSchreiben(datei, zeilen));
  QFile f(datei);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Keeps the file's bytes to prove later that nothing overwrote them.
  const QByteArray vorher = f.readAll();
  f.close();
  p.Programm.Dialoge.Erwarte(QString::fromUtf8("'01a45' ist kein gültiger Integerwert"));
  EXPECT_FALSE(ProjektDateiLesen(datei));
  // The project name is still set after the failed read, so the reset button tries to write the
  // project file.
  ASSERT_EQ(ProjektName, "Anlage");
  TLogBuchRekorder log;
  SystemForm->show();
  SystemForm->AufStandartzurucksetzenBtn->click();
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), vorher);
  f.close();
  // Instead of writing, one log line in style 1 names the project file.
  ASSERT_EQ(log.Zeilen().size(), 1) << log.Zeilen().join('\n').toStdString();
  EXPECT_EQ(log.Stile(), QList<quint32>{1});
  EXPECT_TRUE(log.Zeilen()[0].contains("Anlage.pro"));
  // Clears the global mark that the reset button set.
  SystemGeaendert = false;
}

// ---- pictures of the tabs

// Written only when KALVATRON_BILDER names a folder.
TEST_F(SystemFormTest, BilderAllerReiter) {
  const QString ordner = qEnvironmentVariable("KALVATRON_BILDER");
  // Without the variable the test is skipped, so normal runs write no pictures.
  if (ordner.isEmpty()) GTEST_SKIP() << "KALVATRON_BILDER not set";
  SpeakersVolume[1] = 70;
  SpeakersVolume[2] = 40;
  Zeigen();
  // Opens the folder picker so that its group appears in the folders tab's picture.
  F->OpenVerzeichnisLoks->click();
  for (int i = 0; i < F->PageControl->count(); ++i) {
    // Hidden tabs, such as "Uhr", are skipped.
    if (!F->PageControl->isTabVisible(i)) continue;
    F->PageControl->setCurrentIndex(i);
    const QPixmap bild = F->grab();
    EXPECT_EQ(bild.size(), F->size());
    // Each picture is named after its tab's text.
    EXPECT_TRUE(bild.save(QDir(ordner).filePath("SystemForm_" + F->PageControl->tabText(i) + ".png")));
  }
  // The function-icon sheet, four times enlarged.
  const QImage sheet = FunktionsIconBitmap.scaled(FunktionsIconBitmap.size() * 4);
  EXPECT_TRUE(sheet.save(QDir(ordner).filePath("FunktionsIcons.png")));
}

} // namespace

}  // namespace KALVATRON_DATEI
