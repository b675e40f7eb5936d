// The feedback-contact display: its layout for the contact count, the clicks that simulate
// occupancy, the timer's colouring and the frame's button.

#include "GleisBildDienstProtokoll.h"
#include "TestProgramm.h"
#include "core/Einstellungen.h"
#include "gleisbild/FormRuckmeldekontakte.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "plattform/Zeitbasis.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/RahmenDienste.h"

#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

class FormRuckmeldekontakteTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Every test works on the one global window, so F is only an alias for it. Verbunden starts
    // false so that clicks on cells are taken as simulated occupancy.
    F = FormRuckmeldekontakte;
    ASSERT_NE(F, nullptr);
    Verbunden = false;
  }
  // Closes the window and restores the count of 96 contacts. Without this the next test's show()
  // would build its layout from the count left here, or would find the window already open.
  void TearDown() override {
    if (F->isVisible()) F->close();
    AnzahlGleiskontakte = 96;
    Verbunden = false;
  }
  // QLabel derives from QFrame, so findChildren<QFrame *> also returns the NeuLabel captions. The
  // name filter drops them. FindDirectChildrenOnly keeps out the cells, whose parent is a module
  // frame and not Panel1.
  QList<QFrame *> Module() const {
    QList<QFrame *> l;
    for (QFrame *f : F->Panel1->findChildren<QFrame *>(Qt::FindDirectChildrenOnly))
      if (f->objectName().startsWith("PanelNeu")) l << f;
    return l;
  }
  // The cell's colour is read from its palette's Window role. The tests compare it with
  // FarbeBelegt() and FarbeFrei().
  QColor Farbe(int k) const { return F->ZahlLabel(k)->palette().color(QPalette::Window); }

  TTestProgramm P;
  TFormRuckmeldekontakte *F = nullptr;
};

TEST_F(FormRuckmeldekontakteTest, ModuleNachAnzahlDerKontakte) {
  struct TFall {
    int Kontakte, Module, Panel1Hoehe, LetzterKontakt;
  };
  // Fewer than 8 contacts: an empty window, Panel1 keeps its design height.
  const TFall faelle[] = {{7, 0, 513, 0}, {96, 12, 360, 96}, {20, 2, 60, 16}, {24, 3, 120, 24}};
  for (const TFall &f : faelle) {
    SCOPED_TRACE(f.Kontakte);
    AnzahlGleiskontakte = f.Kontakte;
    F->show();
    ASSERT_EQ(Module().size(), f.Module);
    EXPECT_EQ(F->Panel1->findChildren<QLabel *>(QRegularExpression("^NeuLabel")).size(), f.Module);
    EXPECT_EQ(F->Panel1->height(), f.Panel1Hoehe);
    EXPECT_EQ(F->Panel1->geometry(), QRect(5, 5, 420, f.Panel1Hoehe));
    EXPECT_EQ(F->size(), QSize(465, 558));
    EXPECT_EQ(F->property("HelpContext").toInt(), 3001);
    // For all 96 numbers, a cell exists exactly when its contact lies within the full modules.
    for (int k = 1; k <= 96; ++k) EXPECT_EQ(F->ZahlLabel(k) != nullptr, k <= f.LetzterKontakt) << k;
    for (int m = 1; m <= f.Module; ++m) {
      auto *panel = F->Panel1->findChild<QFrame *>("PanelNeu" + QString::number(m));
      auto *label = F->Panel1->findChild<QLabel *>("NeuLabel" + QString::number(m));
      ASSERT_TRUE(panel && label) << m;
      // Odd modules stand in the left column at x 10 and even ones in the right column at x 220,
      // two to a row. For example, m = 3 is on the left in row 2, with its panel at y 80 and its
      // caption at y 65.
      const int links = m % 2 ? 10 : 220, reihe = (m + 1) / 2;
      EXPECT_EQ(panel->geometry(), QRect(links, 25 + 55 * (reihe - 1), 200, 30)) << m;
      EXPECT_EQ(label->geometry(), QRect(links, 10 + 55 * (reihe - 1), 200, 10)) << m;
      // every module stands inside Panel1 and the window
      EXPECT_TRUE(F->Panel1->rect().contains(panel->geometry())) << m;
      EXPECT_EQ(label->font().family(), "MS Sans Serif");
      for (int i = 1; i <= 8; ++i) {
        // Cell i of module m holds contact 8m-8+i and lies at x 25i-23. For example, m = 2 and i =
        // 1 gives contact 9 at x 2, and i = 8 gives x 177.
        QLabel *zelle = F->ZahlLabel(8 * m - 8 + i);
        EXPECT_EQ(zelle->parentWidget(), panel);
        EXPECT_EQ(zelle->geometry(), QRect(25 * i - 23, 3, 22, 25));
        EXPECT_EQ(zelle->text(), QString::number(8 * m - 8 + i));
        EXPECT_EQ(zelle->property("Tag").toInt(), 8 * m - 8 + i);
      }
    }
    if (f.Module >= 2) {
      // The expected captions carry the "Modul n /" prefix on odd modules only; even modules show
      // just their contact range.
      EXPECT_EQ(F->Panel1->findChild<QLabel *>("NeuLabel1")->text(), "Modul 1 / Kontakt 1   -    8");
      EXPECT_EQ(F->Panel1->findChild<QLabel *>("NeuLabel2")->text(), "Kontakt 9   -    16");
    }
    if (f.Module == 12) {
      EXPECT_EQ(F->Panel1->findChild<QLabel *>("NeuLabel11")->text(), "Modul 11 / Kontakt 81   -    88");
    }
    // Closing after each case makes the next show() rebuild the layout for the next count.
    F->close();
  }
}

TEST_F(FormRuckmeldekontakteTest, NeueAnzahlGiltErstBeimNaechstenZeigen) {
  AnzahlGleiskontakte = 16;
  F->show();
  GleisKontaktListe.SetKontakt(3, 1);
  GleisKontaktListe.SetKontakt(40, 1);
  // The count changes while the window is open. The assertions up to the close show that the open
  // layout keeps its 2 modules.
  AnzahlGleiskontakte = 96;
  // Advancing 500 ms lets the timer colour the cells from the contact list.
  TZeitBasis::Instanz().Vorruecken(500);
  EXPECT_EQ(Module().size(), 2);
  EXPECT_EQ(Farbe(3), TFormRuckmeldekontakte::FarbeBelegt());
  // Contact 40 is set in the list, but the 16-contact layout has no cell for it.
  EXPECT_EQ(F->ZahlLabel(40), nullptr);
  F->close();
  F->show();
  EXPECT_EQ(Module().size(), 12);
  ASSERT_NE(F->ZahlLabel(40), nullptr);
  TZeitBasis::Instanz().Vorruecken(500);
  EXPECT_EQ(Farbe(40), TFormRuckmeldekontakte::FarbeBelegt());
  // Contact 41 was never set, so its cell keeps the free colour.
  EXPECT_EQ(Farbe(41), TFormRuckmeldekontakte::FarbeFrei());
}

TEST_F(FormRuckmeldekontakteTest, KlickSchaltetDenKontaktNurOhneZentrale) {
  // Two elements at columns 3 and 4 share contact 5. ListeAufbauen registers both under that
  // contact.
  TGleisBildElement *a = GleisBildElementErzeugen(21, 3, 3, 5, 0, 0, 0, 0, 999, false, false, false,
                                                  QString(), QString(), false, false);
  TGleisBildElement *b = GleisBildElementErzeugen(21, 4, 3, 5, 0, 0, 0, 0, 999, false, false, false,
                                                  QString(), QString(), false, false);
  ASSERT_TRUE(a && b);
  GleisKontaktListe.ListeAufbauen();
  struct TFall {
    bool Verbunden;
    bool Belegt;  // the contact after the click
  };
  // The cases run in order on the same contact. The first click sets it, the second clears it, and
  // with Verbunden true the third leaves it clear.
  const TFall faelle[] = {{false, true}, {false, false}, {true, false}};
  AnzahlGleiskontakte = 96;
  F->show();
  for (const TFall &f : faelle) {
    SCOPED_TRACE(f.Verbunden);
    Verbunden = f.Verbunden;
    const QColor vorher = Farbe(5);
    QTest::mouseClick(F->ZahlLabel(5), Qt::LeftButton);
    EXPECT_EQ(GleisKontaktListe.Belegt(5), f.Belegt);
    // the elements of that contact show it at once, the cell at the next tick
    EXPECT_EQ(a->Besetzt, f.Belegt);
    EXPECT_EQ(b->Besetzt, f.Belegt);
    // The click alone must not change the cell's colour.
    EXPECT_EQ(Farbe(5), vorher);
    TZeitBasis::Instanz().Vorruecken(500);
    EXPECT_EQ(Farbe(5), f.Belegt ? TFormRuckmeldekontakte::FarbeBelegt() : TFormRuckmeldekontakte::FarbeFrei());
  }
  // a module panel outside its cells: nothing
  Verbunden = false;
  // The cells of a module cover x 2 to 198, so x 199 lies just right of cell 8 while still inside
  // the panel.
  QTest::mouseClick(F->Panel1->findChild<QFrame *>("PanelNeu1"), Qt::LeftButton, {}, QPoint(199, 15));
  for (int k = 1; k <= 8; ++k) EXPECT_FALSE(GleisKontaktListe.Belegt(k)) << k;
  // The elements are deleted so they do not remain in the global grid for later tests.
  a->Loeschen();
  b->Loeschen();
}

TEST_F(FormRuckmeldekontakteTest, TasteDesHauptfenstersUndTimerFolgenDemFenster) {
  // The main window's button opens the monitor. The button stays disabled while the monitor is
  // open and is enabled again when it closes, and the timer runs only while the window is open.
  QToolButton *taste = KalvatronForm->SpeedBRMKontakte;
  taste->setEnabled(true);
  KalvatronForm->SpeedBRMKontakteClick();
  EXPECT_TRUE(F->isVisible());
  EXPECT_FALSE(taste->isEnabled());
  EXPECT_TRUE(F->Timer1.Enabled());
  F->close();
  EXPECT_FALSE(F->isVisible());
  EXPECT_TRUE(taste->isEnabled());
  EXPECT_EQ(taste->toolTip(), "RM Monitor zeigen");
  EXPECT_FALSE(F->Timer1.Enabled());
  // nothing is coloured while the window is closed
  GleisKontaktListe.SetKontakt(1, 1);
  TZeitBasis::Instanz().Vorruecken(2000);
  EXPECT_EQ(Farbe(1), TFormRuckmeldekontakte::FarbeFrei());
  EXPECT_TRUE(F->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(F->windowTitle(), QString::fromUtf8("Rückmeldekontakte"));
}

} // namespace

}  // namespace KALVATRON_DATEI
