// The plan editor end to end on the sample layout with the fake ECoS 2: a layout is drawn,
// numbered from the station's accessory list, saved and left; the new turnout then switches at
// the station and the new contact lights its elements; the plan read again is what was drawn.
// A second test takes pictures of the editor.

#include "BeispielAnlage.h"
#include "BeispielProgramm.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "gleisbild/EditorPanels.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisKontaktListe.h"
#include "gleisbild/GleisplanDatei.h"
#include "plattform/Zeitbasis.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/ecos/ProtokolEC2Form.h"
#include "zentralen/StationsEinstellungen.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

using TBeispielProgramm = Beispiel::TProgramm;

TKalvatronForm *F() { return KalvatronForm; }

// A press in a cell of the paint box.
void Zelle(int Spalte, int Zeile) {
  const QPoint p = RasterPos[Spalte][Zeile] - QPoint(RasterLinks, RasterOben) + QPoint(5, 5);
  QTest::mouseClick(F()->HintergrundPaintBox, Qt::LeftButton, {}, p);
}

// A press on an element, a move of the mouse by Weg with the left button held, the release.
void Ziehen(QWidget *w, QPoint Weg) {
  const QPoint lokal(5, 5), global = w->mapToGlobal(lokal);
  QMouseEvent druck(QEvent::MouseButtonPress, lokal, global, Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(w, &druck);
  QMouseEvent zug(QEvent::MouseMove, lokal + Weg, global + Weg, Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(w, &zug);
  QMouseEvent los(QEvent::MouseButtonRelease, lokal + Weg, global + Weg, Qt::LeftButton, Qt::NoButton, {});
  QApplication::sendEvent(w, &los);
}

TGleisBildElement *Bei(int Spalte, int Zeile) { return GleisBild[Spalte][Zeile]; }

// Opens the sample with the station and waits until the log-on is done.
bool Verbinden(TFakeEcos &Fake) {
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  return BisMitStation(&Fake, [] { return !InfoForm->isVisible(); });
}

} // namespace

TEST(PlanEditorBeispiel, DrawNumberSaveLeaveThenTheStationSwitchesAndReportsTheNewElements) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  TBeispielProgramm b(Fake.Port());
  ASSERT_TRUE(Verbinden(Fake)) << InfoForm->LogZeilen().join('\n').toStdString();
  ASSERT_EQ(CentraleTyp, 3);
  const int anzahl = GleisBildElemente().size();

  // Entering: the station gets the power-off.
  Fake.AufzeichnungLeeren();
  F()->SpeedBGleisbildEditor->click();
  EXPECT_EQ(GleisbildModus, 2);
  ASSERT_TRUE(BisMitStation(&Fake, [&] { return Fake.Befehle().contains("set(1, stop)"); }, 5000))
      << Fake.Befehle().join('\n').toStdString();

  // Inserting from the palette: track pieces and a turnout.
  F()->SpeedBElementeAnzeigen->click();
  F()->Elementpanel->grab();
  auto Muster = [](int Nr) -> TGleisBildElement * {
    for (TGleisBildElement *e : F()->Elementpanel->findChildren<TGleisBildElement *>())
      if (e->GleisBildNr == Nr) return e;
    return nullptr;
  };
  QTest::mouseClick(Muster(21), Qt::LeftButton, {}, QPoint(5, 5));
  for (int s : {20, 22, 30, 31}) Zelle(s, 20);
  QTest::mouseClick(Muster(62), Qt::LeftButton, {}, QPoint(5, 5));
  Zelle(21, 20);
  F()->SpeedBElementeAnzeigen->click();
  EXPECT_EQ(GleisbildModus, 2);
  ASSERT_TRUE(Bei(20, 20) && Bei(21, 20) && Bei(22, 20) && Bei(30, 20) && Bei(31, 20));
  TGleisBildElement *weiche = Bei(21, 20);
  EXPECT_EQ(weiche->GleisBildNr, 62);

  // Moving the piece at 30 to 23.
  F()->SpeedBVerschieben->click();
  TGleisBildElement *verschoben = Bei(30, 20);
  Ziehen(verschoben, QPoint(21 * (23 - 30), 0));
  EXPECT_EQ(Bei(23, 20), verschoben);
  EXPECT_EQ(Bei(30, 20), nullptr);
  F()->SpeedBVerschieben->click();

  // Painting contact 12 across the first piece and the turnout.
  F()->SpeedBGleisKontaktAendern->click();
  F()->NrAuswahlGroupBox->NrAuswahlEdit->setText("12");
  EXPECT_EQ(KontaktNrAuswahl, 12);
  Ziehen(Bei(20, 20), QPoint(21, 0));
  EXPECT_EQ(Bei(20, 20)->GleisKontaktNr, 12);
  EXPECT_EQ(weiche->GleisKontaktNr, 12);
  EXPECT_EQ(Bei(22, 20)->GleisKontaktNr, 0);
  F()->SpeedBGleisKontaktAendern->click();

  // The turnout's accessory from the station's list.
  F()->SpeedBMagnetArtikelNrAendern->click();
  QTreeView *liste = F()->MagnetArtNrAuswahlGroupBox->MagnetArtVST;
  ASSERT_EQ(liste->model()->rowCount(), Beispiel::Artikel().size());
  liste->show();
  const QModelIndex zeile = liste->model()->index(2, 0); // "Weiche 3 Abstellgleis"
  emit liste->clicked(zeile);
  EXPECT_EQ(MagnetArtNrAuswahl, 3);
  QTest::mouseClick(weiche, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(weiche->MagnetArtNr, 3);
  EXPECT_TRUE(weiche->toolTip().endsWith("Weiche 3 Abstellgleis")) << weiche->toolTip().toStdString();
  F()->SpeedBMagnetArtikelNrAendern->click();

  // Inverting it and deleting the piece at 31 through the settings panel.
  QTest::mouseClick(weiche, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(F()->SettingsPanel->isVisibleTo(F()));
  F()->SettingsPanel->CheckboxRichtungtauschen->click();
  EXPECT_TRUE(weiche->StellungDrehen);
  QTest::mouseClick(Bei(31, 20), Qt::LeftButton, {}, QPoint(5, 5));
  b.P.Dialoge.Erwarte("Loesschen ?", mrYes);
  F()->SettingsPanel->LoesschenBtn->click();
  EXPECT_EQ(Bei(31, 20), nullptr);

  // Saving and leaving: the station's power comes back.
  F()->SpeedBGleisplanSpeichern->click();
  EXPECT_FALSE(GleisplanGeaendert);
  Fake.AufzeichnungLeeren();
  F()->SpeedBKalvatronBeenden->click();
  EXPECT_EQ(GleisbildModus, 1);
  EXPECT_EQ(b.P.Dialoge.OffeneErwartungen(), 0);
  ASSERT_TRUE(BisMitStation(&Fake, [&] { return Fake.Befehle().contains("set(1, go)"); }, 5000))
      << Fake.Befehle().join('\n').toStdString();

  // The new turnout switches at the station (inverted), the new contact lights both elements.
  Fake.AufzeichnungLeeren();
  QTest::mouseClick(weiche, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(weiche->Stellung, 1);
  ASSERT_TRUE(BisMitStation(&Fake, [&] { return Fake.Befehle().contains("set(20002, state[0])"); }, 5000))
      << Fake.Befehle().join('\n').toStdString();
  ASSERT_TRUE(Fake.ModulMeldung(100, 1u << 11));
  ASSERT_TRUE(BisMitStation(&Fake, [&] { return weiche->Besetzt; }, 5000));
  EXPECT_TRUE(Bei(20, 20)->Besetzt);
  EXPECT_FALSE(Bei(22, 20)->Besetzt);

  // Read again, the plan is what was drawn.
  ASSERT_TRUE(Open_Gleisplan(TKalvatronForm::ProjektDateiPfad(".da2")));
  EXPECT_EQ(GleisBildElemente().size(), anzahl + 4);
  struct TSoll {
    int Spalte, Nr, Kontakt, Magnet;
    bool Drehen;
  };
  for (const TSoll &s : {TSoll{20, 21, 12, 0, false}, TSoll{21, 62, 12, 3, true}, TSoll{22, 21, 0, 0, false},
                         TSoll{23, 21, 0, 0, false}}) {
    TGleisBildElement *e = Bei(s.Spalte, 20);
    ASSERT_TRUE(e) << s.Spalte;
    EXPECT_EQ(e->GleisBildNr, s.Nr) << s.Spalte;
    EXPECT_EQ(e->GleisKontaktNr, s.Kontakt) << s.Spalte;
    EXPECT_EQ(e->MagnetArtNr, s.Magnet) << s.Spalte;
    EXPECT_EQ(e->StellungDrehen, s.Drehen) << s.Spalte;
  }
  EXPECT_EQ(Bei(30, 20), nullptr);
  EXPECT_EQ(Bei(31, 20), nullptr);

  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

namespace {
QByteArray Bytes(const QString &Datei) {
  QFile f(Datei);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// On the sample opened without a station: the plan editor entered, a straight track piece placed
// from the palette at (Spalte, 20), the editor left by the menu with the given answer to saving.
void GleisSetzenUndVerlassen(int Spalte, TModalResult Antwort, TBeispielProgramm &b) {
  F()->SpeedBGleisbildEditor->click();
  ASSERT_EQ(GleisbildModus, 2);
  F()->SpeedBElementeAnzeigen->click();
  F()->Elementpanel->grab(); // the palette makes its pieces when it is first drawn
  TGleisBildElement *muster = nullptr;
  for (TGleisBildElement *e : F()->Elementpanel->findChildren<TGleisBildElement *>())
    if (e->GleisBildNr == 21) muster = e;
  ASSERT_TRUE(muster);
  QTest::mouseClick(muster, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(Bei(Spalte, 20), nullptr);
  Zelle(Spalte, 20);
  F()->SpeedBElementeAnzeigen->click();
  ASSERT_TRUE(Bei(Spalte, 20));
  ASSERT_EQ(F()->KalvatronBeendenMenu->text(), "Gleisbild-Editor Beenden");
  b.P.Dialoge.Erwarte(QString::fromUtf8("Gleisplan wurde geändert, Speichern?"), Antwort);
  F()->KalvatronBeendenMenu->trigger();
  ASSERT_EQ(GleisbildModus, 1);
  ASSERT_EQ(b.P.Dialoge.OffeneErwartungen(), 0);
}

// A click on the sample's turnout at (25, 12) in operation: its new position is part of the plan
// the end writes.
void WeicheUmschalten() {
  TGleisBildElement *weiche = Bei(25, 12);
  ASSERT_TRUE(weiche);
  const qint32 vorher = weiche->Stellung;
  QTest::mouseClick(weiche, Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_NE(weiche->Stellung, vorher);
}

void Beenden(TBeispielProgramm &b) {
  b.P.Dialoge.Erwarte("Kalvatron Beenden ?", mrYes);
  F()->KalvatronBeendenMenu->trigger();
  ASSERT_EQ(b.P.Dialoge.OffeneErwartungen(), 0);
  ASSERT_TRUE(F()->Beendet());
}
} // namespace

// "No" to saving the changed plan when leaving the editor: the end of the program leaves the plan
// file byte for byte as it was, while it writes the other files.
TEST(PlanEditorBeispiel, APlanChangeDeclinedWhenLeavingTheEditorIsNotWrittenAtTheEnd) {
  TBeispielProgramm b(0);
  InfoForm->ProjektNichtVerbindenSpeedBtn->click();
  ASSERT_TRUE(ProjektAktiv);
  const QString plan = TKalvatronForm::ProjektDateiPfad(".da2"), pro = TKalvatronForm::ProjektDateiPfad(".pro");
  const QByteArray vorher = Bytes(plan);
  ASSERT_TRUE(vorher.contains("Anzahl elemente : 089"));
  GleisSetzenUndVerlassen(20, mrNo, b);
  ASSERT_FALSE(HasFatalFailure());
  WeicheUmschalten();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(QFile::remove(pro));
  Beenden(b);
  EXPECT_EQ(Bytes(plan), vorher);
  EXPECT_TRUE(QFile::exists(pro)) << "the end's save-all ran";
}

// After such a "No" the tool bar's save-all still writes the plan the user sees; so does the end
// after a later change saved from the editor.
TEST(PlanEditorBeispiel, AfterADeclinedChangeTheToolBarsSaveAndALaterSaveFromTheEditorWriteThePlan) {
  TBeispielProgramm b(0);
  InfoForm->ProjektNichtVerbindenSpeedBtn->click();
  ASSERT_TRUE(ProjektAktiv);
  const QString plan = TKalvatronForm::ProjektDateiPfad(".da2");
  GleisSetzenUndVerlassen(20, mrNo, b);
  ASSERT_FALSE(HasFatalFailure());
  F()->SpeedBAllesSpeichern->click();
  DateienGeschrieben();
  EXPECT_TRUE(Bytes(plan).contains("Anzahl elemente : 090"));

  GleisSetzenUndVerlassen(22, mrNo, b);
  ASSERT_FALSE(HasFatalFailure());
  GleisSetzenUndVerlassen(23, mrYes, b);
  ASSERT_FALSE(HasFatalFailure());
  const QByteArray gespeichert = Bytes(plan);
  EXPECT_TRUE(gespeichert.contains("Anzahl elemente : 092"));
  // The end writes the plan again: the turnout's new position reaches the file.
  WeicheUmschalten();
  ASSERT_FALSE(HasFatalFailure());
  Beenden(b);
  const QByteArray amEnde = Bytes(plan);
  EXPECT_TRUE(amEnde.contains("Anzahl elemente : 092"));
  EXPECT_NE(amEnde, gespeichert);
}

// Pictures of the editor for the record: the palette, the settings panel with the station's list
// and the accessory picker. Written only when KALVATRON_BILDER names a folder.
TEST(PlanEditorBeispiel, Bilder) {
  const QString ordner = qEnvironmentVariable("KALVATRON_BILDER");
  if (ordner.isEmpty()) GTEST_SKIP() << "KALVATRON_BILDER not set";
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  TBeispielProgramm b(Fake.Port());
  ASSERT_TRUE(Verbinden(Fake));
  F()->resize(1600, 980);
  F()->show();
  F()->SpeedBGleisbildEditor->click();
  F()->SpeedBElementeAnzeigen->click();
  F()->Elementpanel->grab();
  F()->grab().save(ordner + "/editor-palette.png");
  F()->SpeedBElementeAnzeigen->click();
  QTest::mouseClick(Bei(9, 12), Qt::LeftButton, {}, QPoint(5, 5));
  F()->grab().save(ordner + "/editor-settingspanel-ecos2.png");
  QTest::mouseClick(F()->HintergrundPaintBox, Qt::LeftButton, {}, QPoint(900, 600));
  F()->SpeedBMagnetArtikelNrAendern->click();
  F()->grab().save(ordner + "/editor-magnetpicker-ecos2.png");
  F()->SpeedBMagnetArtikelNrAendern->click();
  F()->SpeedBGleisKontaktAendern->click();
  F()->grab().save(ordner + "/editor-kontaktpicker.png");
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

}  // namespace KALVATRON_DATEI
