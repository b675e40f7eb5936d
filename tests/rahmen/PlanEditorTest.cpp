// The plan editor of the main window: entering it on the virtual clock, the mode machine of the
// tool buttons, inserting by clicks on the background paint box, the block-display choice, the
// palette, the settings panel, the number pickers, the text and switch dialogs, and saving only
// over a plan that was read safely.

#include "KalvatronFormTestHilfe.h"
#include "EcosStationTestZugang.h"
#include "LogBuchRekorder.h"
#include "TestProgramm.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/HauptfensterDaten.h"
#include "gleisbild/EditorPanels.h"
#include "gleisbild/ElementDialoge.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisKontaktListe.h"
#include "gleisbild/MagnetArtikelListe.h"
#include "gleisbild/SchalterElement.h"
#include "gleisbild/TextElement.h"
#include "gleisbild/GleisplanDatei.h"
#include "haltestellen/HaltestellenDatei.h"
#include "zentralen/ecos/ProtokolEC2Form.h"
#include "zentralen/ecos/EcosMagnetModell.h"
#include "plattform/Farben.h"
#include "plattform/Zeitbasis.h"
#include "rahmen/InfoForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// The members are built in the order they are declared. The program is created first and then
// started, before the neighbours, the probe window and F exist.
struct EditorTest : ::testing::Test {
  TTestProgramm Programm{{"Kalvatron"}, false};
  // The comma expression runs the start during member initialisation and stores only true. It is
  // declared before F, so F reads KalvatronForm only after the start has run.
  bool Gestartet = (KalvatronProgrammStarten(Programm), true);
  TTestNachbarn Nachbarn;
  TSondenFenster Sonde;
  // A copy of the global pointer taken once per test, so later tests get the window of their own
  // program.
  TKalvatronForm *F = KalvatronForm;

  // Globals that every test relies on. The messages checked later quote the limits 250 and 96 set
  // here, and station type 2 gives the small settings panel without a station list.
  void SetUp() override {
    ProjektName = "Anlage";
    CentraleTyp = 2;
    ProjektAktiv = true;
    AnzahlMagnetArtikel = 250;
    AnzahlGleiskontakte = 96;
    NeuesProjekt = false;
  }
  // Every dialog announced with Erwarte must have been shown by the end of the test; one left open
  // fails the test here.
  void TearDown() override { EXPECT_EQ(Programm.Dialoge.OffeneErwartungen(), 0); }

  // Calls the click handler directly, so entering works while the button is hidden or disabled.
  void Betreten() { F->SpeedBGleisbildEditorClick(); }
  // A press on the paint box at a window point.
  void Druecken(int X, int Y) {
    // RasterPos holds window coordinates. Subtracting RasterLinks and RasterOben turns them into
    // paint-box coordinates, so for example a window point (RasterLinks + 30, RasterOben + 40)
    // becomes (30, 40) on the box.
    QTest::mousePress(F->HintergrundPaintBox, Qt::LeftButton, {}, QPoint(X - RasterLinks, Y - RasterOben));
    QTest::mouseRelease(F->HintergrundPaintBox, Qt::LeftButton, {}, QPoint(X - RasterLinks, Y - RasterOben));
  }
  // A press inside a cell.
  void Zelle(int Spalte, int Zeile) { Druecken(RasterPos[Spalte][Zeile].x() + 5, RasterPos[Spalte][Zeile].y() + 5); }
  // Reads the grid itself; an empty cell gives nullptr.
  static TGleisBildElement *Bei(int Spalte, int Zeile) { return GleisBild[Spalte][Zeile]; }
  // An element made in the grid as the plan reader makes it.
  static TGleisBildElement *Setzen(int Nr, int Spalte, int Zeile, int Magnet = 0) {
    // Setzen calls the link step after every element, so partners such as the two halves of a
    // crossing can find each other, as they do after a plan is read.
    TGleisBildElement *e = GleisBildElementErzeugen(Nr, Spalte, Zeile, 0, Magnet, 0, 0, 0, 999, false, false, false,
                                                    QString(), QString(), false, false);
    GleisBildVerknuepfen();
    return e;
  }
  // Which of the pictures 0..3 of the tool-bar list a button shows, -1 none.
  int Bild(QToolButton *k) const {
    // Both images are converted to ARGB32 before the compare, so only the pixels decide and not
    // the format the icon was stored in.
    for (int i = 0; i <= 3; ++i) {
      const QImage soll = F->SpeedBtnPanelImageList.Bild(i).toImage().convertToFormat(QImage::Format_ARGB32);
      if (k->icon().pixmap(soll.size()).toImage().convertToFormat(QImage::Format_ARGB32) == soll) return i;
    }
    return -1;
  }
  // Null gives false. isVisibleTo checks visibility relative to the main window, so the result
  // holds while that window itself is not shown.
  static bool Sichtbar(QWidget *w) { return w && w->isVisibleTo(KalvatronForm); }
};

} // namespace

// Each pass loads a different mix of files. Entering rewrites only the files that were read: hs2
// for the stops, Fs4 for the routes, or none. It always sends one power-off that carries the
// station type, then advances the virtual clock by 2000 before switching to design mode.
TEST_F(EditorTest, EnteringSavesWhatWasReadSafelyPowersOffWaitsAndEntersDesignMode) {
  struct Fall {
    bool Halte, Fahr;
    QStringList Soll;
  };
  const Fall Faelle[] = {{true, true, {"Anlage.hs2", "Anlage.Fs4"}},
                         {false, true, {"Anlage.Fs4"}},
                         {true, false, {"Anlage.hs2"}},
                         {false, false, {}}};
  for (const Fall &f : Faelle) {
    // Back to operation mode, so each pass enters the editor afresh instead of finding it already
    // open.
    GleisbildModus = 1;
    Nachbarn.HaltestellenGeladen = f.Halte;
    Nachbarn.FahrstrassenGeladen = f.Fahr;
    Nachbarn.Geschrieben.clear();
    Sonde.Liste.clear();
    const qint64 start = TZeitBasis::Instanz().Jetzt();
    Betreten();
    EXPECT_EQ(Nachbarn.Dateinamen(), f.Soll);
    const auto aus = Sonde.Nur({WM_POWEROFF});
    ASSERT_EQ(aus.size(), 1);
    EXPECT_EQ(aus[0].WParam, CentraleTyp);
    // The power-off carries the entry time, so it is sent before the 2000 wait and not after it.
    EXPECT_EQ(aus[0].Zeit, start);
    EXPECT_EQ(TZeitBasis::Instanz().Jetzt() - start, 2000);
    EXPECT_EQ(GleisbildModus, 2);
    EXPECT_EQ(F->StatusText(1), "Modus : Gleisbildentwerfen");
    EXPECT_TRUE(RasterAnzeigen);
    EXPECT_FALSE(F->SpeedBtnKalvatronPanel->isVisibleTo(F));
    EXPECT_TRUE(F->SpeedBtnBearbeitenPanel->isVisibleTo(F));
    EXPECT_FALSE(F->SpeedBGleisKontaktAnzeigen->isEnabled());
    EXPECT_EQ(F->SpeedBKalvatronBeenden->toolTip(), "Bearbeitung Beenden ?");
  }
}

// A second entry from design mode does nothing but hide the progress bar: no files, no power-off,
// no time passes. With NeuesProjekt set, entering opens the palette at once, which is mode 4.
TEST_F(EditorTest, EnteringTwiceOnlyHidesTheProgressBarAndInANewProjectOpensThePalette) {
  RasterAnzeigen = false;
  Betreten();
  // The user's grid setting, false, is remembered while the editor forces the grid on.
  EXPECT_TRUE(RasterAnzeigenGemerkt == false && RasterAnzeigen);
  Nachbarn.Geschrieben.clear();
  Sonde.Liste.clear();
  const qint64 start = TZeitBasis::Instanz().Jetzt();
  F->HaltestellenEintragenProgressBar->show();
  Betreten();
  EXPECT_TRUE(Nachbarn.Geschrieben.isEmpty());
  EXPECT_EQ(Sonde.Anzahl(WM_POWEROFF), 0);
  EXPECT_EQ(TZeitBasis::Instanz().Jetzt(), start);
  EXPECT_FALSE(RasterAnzeigenGemerkt); // the user's setting is not overwritten by the forced grid
  EXPECT_FALSE(Sichtbar(F->HaltestellenEintragenProgressBar));
  EXPECT_FALSE(Sichtbar(F->Elementpanel));
  NeuesProjekt = true;
  Betreten();
  EXPECT_TRUE(Sichtbar(F->Elementpanel));
  EXPECT_EQ(GleisbildModus, 4);
}

// The mode machine: every tool button from design mode and from each sub-mode.
TEST_F(EditorTest, ModeButtonsGoThroughDesignModeWithTheirHintsPicturesPickersAndNumbers) {
  // The order of the values must match the knoepfe array, because a case's Knopf indexes it.
  enum K { Palette, Schieben, Kontakt, Magnet, Speichern };
  struct Fall {
    int Von;   // mode before (2..6), reached from design mode by the button of that mode
    K Knopf;
    int Nach;
    const char *Status;
    const char *HinweisPalette, *HinweisSchieben, *HinweisKontakt, *HinweisMagnet;
    int BildKontakt, BildMagnet;
    bool PaletteSichtbar, KontaktWahl, MagnetWahl, KontaktNr, MagnetNr;
  };
  const char *E = "Modus : Gleisbildentwerfen";
  // Each case gives the mode reached and the status text, the four hints, the picture index of the
  // contact and accessory buttons, and which panels and number displays show. The picture goes
  // from 0 to 1 in contact mode and from 2 to 3 in accessory mode. After the contact mode is left,
  // its hint reads "anzeigen" and not the creation's "ändern".
  const Fall Faelle[] = {
      {2, Palette, 4, "Modus : GleisbildElement einfügen", "DesignPanel verstecken", "Verschieben",
       "Gleiskontaktnummer ändern", "MagnertArtikelnummer ändern", 0, 2, true, false, false, false, false},
      {4, Palette, 2, E, "Gleisbild Elemente anzeigen", "Verschieben", "Gleiskontaktnummer ändern",
       "MagnertArtikelnummer ändern", 0, 2, false, false, false, false, false},
      {2, Schieben, 3, "Modus : GleisbildElement verschieben", "Gleisbild Elemente anzeigen", "Verschieben Beenden",
       "Gleiskontaktnummer ändern", "MagnertArtikelnummer ändern", 0, 2, false, false, false, false, false},
      {3, Schieben, 2, E, "Gleisbild Elemente anzeigen", "Gleisbildelmente verschieben", "Gleiskontaktnummer ändern",
       "MagnertArtikelnummer ändern", 0, 2, false, false, false, false, false},
      {2, Kontakt, 5, "Modus : GleisbildElement Kontaktnr aendern", "Gleisbild Elemente anzeigen", "Verschieben",
       "Gleiskontaktnummer ausblenden", "MagnertArtikelnummer ändern", 1, 2, false, true, false, true, false},
      {5, Kontakt, 2, E, "Gleisbild Elemente anzeigen", "Verschieben", "Gleiskontaktnummer ändern",
       "MagnertArtikelnummer ändern", 0, 2, false, false, false, false, false},
      {2, Magnet, 6, "Modus : GleisbildElement Magnetartnr aendern", "Gleisbild Elemente anzeigen", "Verschieben",
       "Gleiskontaktnummer ändern", "MagnertArtikelnummer ausblenden", 0, 3, false, false, true, false, true},
      {6, Magnet, 2, E, "Gleisbild Elemente anzeigen", "Verschieben", "Gleiskontaktnummer ändern",
       "MagnertArtikelnummer ändern", 0, 2, false, false, false, false, false},
      // another button leaves the active sub-mode first, then enters its own
      {5, Palette, 4, "Modus : GleisbildElement einfügen", "DesignPanel verstecken", "Verschieben",
       "Gleiskontaktnummer anzeigen", "MagnertArtikelnummer ändern", 0, 2, true, false, false, false, false},
      {4, Kontakt, 5, "Modus : GleisbildElement Kontaktnr aendern", "Gleisbild Elemente anzeigen", "Verschieben",
       "Gleiskontaktnummer ausblenden", "MagnertArtikelnummer ändern", 1, 2, false, true, false, true, false},
      {6, Schieben, 3, "Modus : GleisbildElement verschieben", "Gleisbild Elemente anzeigen", "Verschieben Beenden",
       "Gleiskontaktnummer ändern", "MagnertArtikelnummer ändern", 0, 2, false, false, false, false, false},
      {3, Magnet, 6, "Modus : GleisbildElement Magnetartnr aendern", "Gleisbild Elemente anzeigen",
       "Gleisbildelmente verschieben", "Gleiskontaktnummer ändern", "MagnertArtikelnummer ausblenden", 0, 3, false,
       false, true, false, true},
      // saving leaves any sub-mode and ends in design mode
      {5, Speichern, 2, E, "Gleisbild Elemente anzeigen", "Verschieben", "Gleiskontaktnummer anzeigen",
       "MagnertArtikelnummer ändern", 0, 2, false, false, false, false, false},
      {4, Speichern, 2, E, "Gleisbild Elemente anzeigen", "Verschieben", "Gleiskontaktnummer ändern",
       "MagnertArtikelnummer ändern", 0, 2, false, false, false, false, false},
      {6, Speichern, 2, E, "Gleisbild Elemente anzeigen", "Verschieben", "Gleiskontaktnummer ändern",
       "MagnertArtikelnummer ändern", 0, 2, false, false, false, false, false},
  };
  QToolButton *knoepfe[5] = {F->SpeedBElementeAnzeigen, F->SpeedBVerschieben, F->SpeedBGleisKontaktAendern,
                             F->SpeedBMagnetArtikelNrAendern, F->SpeedBGleisplanSpeichern};
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(testing::Message() << "from " << f.Von << " button " << int(f.Knopf));
    // a fresh editor: the hints as the creation sets them
    GleisplanGeaendert = false;
    // The changed flag is cleared first, so that leaving the previous pass's editor is not leaving
    // a changed plan.
    if (GleisbildModus >= 2) F->SpeedBKalvatronBeenden->click();
    F->SpeedBElementeAnzeigen->setToolTip("Gleisbild Elemente anzeigen");
    F->SpeedBVerschieben->setToolTip("Verschieben");
    F->SpeedBGleisKontaktAendern->setToolTip(QString::fromUtf8("Gleiskontaktnummer ändern"));
    GleisbildModus = 1;
    Betreten();
    // Reaches the starting sub-mode with its own button: mode 4 by the palette, 3 by moving, 5 by
    // contacts, 6 by accessories.
    if (f.Von != 2) knoepfe[f.Von == 4 ? 0 : f.Von == 3 ? 1 : f.Von == 5 ? 2 : 3]->click();
    ASSERT_EQ(GleisbildModus, f.Von);
    // Set to 7 before the click, so a case that starts in mode 5 can show that leaving resets it
    // to 0.
    KontaktNrAuswahl = 7;
    knoepfe[f.Knopf]->click();
    EXPECT_EQ(GleisbildModus, f.Nach);
    EXPECT_EQ(F->StatusText(1), QString::fromUtf8(f.Status));
    EXPECT_EQ(F->SpeedBElementeAnzeigen->toolTip(), QString::fromUtf8(f.HinweisPalette));
    EXPECT_EQ(F->SpeedBVerschieben->toolTip(), QString::fromUtf8(f.HinweisSchieben));
    EXPECT_EQ(F->SpeedBGleisKontaktAendern->toolTip(), QString::fromUtf8(f.HinweisKontakt));
    EXPECT_EQ(F->SpeedBMagnetArtikelNrAendern->toolTip(), QString::fromUtf8(f.HinweisMagnet));
    EXPECT_EQ(Bild(F->SpeedBGleisKontaktAendern), f.BildKontakt);
    EXPECT_EQ(Bild(F->SpeedBMagnetArtikelNrAendern), f.BildMagnet);
    EXPECT_EQ(Sichtbar(F->Elementpanel), f.PaletteSichtbar);
    EXPECT_EQ(Sichtbar(F->NrAuswahlGroupBox), f.KontaktWahl);
    EXPECT_EQ(Sichtbar(F->MagnetArtNrAuswahlGroupBox), f.MagnetWahl);
    EXPECT_EQ(GleisKontaktNrAnzeigen, f.KontaktNr);
    EXPECT_EQ(MagnetArtikelNrAnzeigen, f.MagnetNr);
    // leaving the contact mode forgets the chosen number
    if (f.Von == 5) {
      EXPECT_EQ(KontaktNrAuswahl, 0);
    }
    if (f.Von == 4) {
      // Leaving the palette mode drops the chosen symbol code.
      EXPECT_EQ(NeuesElementTyp, 0);
    }
  }
}

// The current hint, not a flag, decides what a click does. "anzeigen" turns the display on;
// "ausblenden" and the editor's "Eingeben" turn it off. Each click turns the other display off.
// The other button is enabled only while this display is off. The picture is 0 or 2 by button,
// plus 1 while shown.
TEST_F(EditorTest, NumberDisplaysKeepTheirStateInTheirHints) {
  struct Fall {
    const char *HinweisVorher;
    bool Kontakt;
    const char *HinweisNachher;
    bool Anzeigen;
    bool AndererAn;
  };
  const Fall Faelle[] = {
      {"Gleiskontaktnummer anzeigen", true, "Gleiskontaktnummer ausblenden", true, false},
      {"Gleiskontaktnummer ausblenden", true, "Gleiskontaktnummer anzeigen", false, true},
      // the editor's hint: the first click after the editor only sets the hint
      {"Gleiskontaktnummer Eingeben", true, "Gleiskontaktnummer anzeigen", false, true},
      {"MagnertArtikelnummer anzeigen", false, "MagnertArtikelnummer ausblenden", true, false},
      {"MagnertArtikelnummer ausblenden", false, "MagnertArtikelnummer anzeigen", false, true},
  };
  for (const Fall &f : Faelle) {
    QToolButton *k = f.Kontakt ? F->SpeedBGleisKontaktAnzeigen : F->SpeedBMagnetArtikelNrAnzeigen;
    QToolButton *anderer = f.Kontakt ? F->SpeedBMagnetArtikelNrAnzeigen : F->SpeedBGleisKontaktAnzeigen;
    k->setEnabled(true);
    k->setToolTip(f.HinweisVorher);
    // Both displays start on, so each case shows the click turning the other one off.
    GleisKontaktNrAnzeigen = MagnetArtikelNrAnzeigen = true;
    k->click();
    EXPECT_EQ(k->toolTip(), f.HinweisNachher) << f.HinweisVorher;
    EXPECT_EQ(f.Kontakt ? GleisKontaktNrAnzeigen : MagnetArtikelNrAnzeigen, f.Anzeigen) << f.HinweisVorher;
    EXPECT_FALSE(f.Kontakt ? MagnetArtikelNrAnzeigen : GleisKontaktNrAnzeigen) << f.HinweisVorher;
    EXPECT_EQ(anderer->isEnabled(), f.AndererAn) << f.HinweisVorher;
    EXPECT_EQ(Bild(k), (f.Kontakt ? 0 : 2) + (f.Anzeigen ? 1 : 0)) << f.HinweisVorher;
  }
}

// KlickZelle reaches only columns 1 to 59 and rows 1 to 32. x60, the left edge of column 60, is
// already outside. The pixel just before the corner of cell (12, 7) lands in (11, 6), because the
// gap between cells belongs to the cell before it.
TEST_F(EditorTest, ClicksReachColumns1To59AndRows1To32) {
  struct Fall {
    int X, Y;
    int Spalte, Zeile; // 0: no cell
  };
  const int x60 = RasterPos[60][1].x(), y33 = RasterPos[1][33].y();
  const Fall Faelle[] = {
      {RasterPos[1][1].x(), RasterPos[1][1].y(), 1, 1},
      {x60 - 1, y33 - 1, 59, 32},
      {x60, RasterPos[1][5].y(), 0, 0},
      {RasterPos[5][1].x(), y33, 0, 0},
      {x60 + 30, y33 + 10, 0, 0},
      {RasterPos[12][7].x() - 1, RasterPos[12][7].y() - 1, 11, 6}, // the gap belongs to the cell before
  };
  for (const Fall &f : Faelle) {
    int c = -1, r = -1;
    EXPECT_EQ(TKalvatronForm::KlickZelle(f.X, f.Y, c, r), f.Spalte != 0) << f.X << "/" << f.Y;
    if (f.Spalte) {
      EXPECT_EQ(std::make_pair(c, r), std::make_pair(f.Spalte, f.Zeile)) << f.X << "/" << f.Y;
    }
  }
  // a click beyond the reachable cells inserts nothing
  Betreten();
  NeuesElementTyp = 21;
  GleisplanGeaendert = false;
  // Just right of column 60's edge nothing is inserted. Two pixels inside cell (59, 32), the
  // chosen symbol 21 is placed.
  F->ElementEinfuegen(x60 + 2, RasterPos[1][3].y() + 2);
  EXPECT_EQ(GleisBildElemente().size(), 0);
  F->ElementEinfuegen(x60 - 2, y33 - 2);
  ASSERT_NE(Bei(59, 32), nullptr);
  EXPECT_EQ(Bei(59, 32)->GleisBildNr, 21);
}

// Codes 80 and 81 make two-cell crossings: 80 puts 49 over 50, and 81 puts 51 left of 52. Both are
// cleared after each attempt, while plain codes such as 21, 62 and 999 stay chosen. Mode 2 inserts
// as mode 4 does. Every case, the refused ones too, marks the plan changed.
TEST_F(EditorTest, InsertionByCodeMakesWhatTheCodeSaysAndClearsOnlyTheOnceCodes) {
  Betreten();
  struct Fall {
    int Modus, Code;
    int Spalte, Zeile;
    QStringList Meldungen;     // message texts in order
    QList<int> SymboleDanach;  // symbols at (Spalte, Zeile), then at its second cell
    int CodeDanach;
  };
  const QString bue = QString::fromUtf8("2-Gleisiger Bahnübergang kann nicht erstellt werden. ! ");
  // These pieces block the second cell, the first cell, or both, for the refused crossings below.
  Setzen(21, 10, 11); // below (10, 10)
  Setzen(21, 21, 20); // right of (20, 20)
  Setzen(21, 30, 30); // on (30, 30)
  Setzen(21, 45, 5);  // on (45, 5) and below it
  Setzen(21, 45, 6);
  // An occupied first cell gives the crossing message alone. A free first cell with an occupied
  // second cell adds the line about the cell below or to the right. At (45, 5), where both are
  // taken, both messages come in that order. Code 999 places nothing and stays chosen.
  const Fall Faelle[] = {
      {2, 21, 5, 5, {}, {21}, 21},
      {4, 21, 6, 5, {}, {21}, 21}, // the same symbol again
      {4, 62, 7, 5, {}, {62}, 62},
      {4, 80, 5, 8, {}, {49, 50}, 0},
      {4, 81, 8, 8, {}, {51, 52}, 0},
      {4, 80, 10, 10, {bue + "\r" + QString::fromUtf8("Das Feld drunter muß auch leer sein  ")}, {0, 21}, 0},
      {4, 81, 20, 20, {bue + "\r" + QString::fromUtf8("Das Feld Rechts muß auch leer sein  ")}, {0, 21}, 0},
      {4, 81, 29, 30, {bue + "\r" + QString::fromUtf8("Das Feld Rechts muß auch leer sein  ")}, {0, 21}, 0},
      {4, 80, 30, 30, {bue}, {21, 0}, 0},
      {4, 80, 45, 5, {bue, bue + "\r" + QString::fromUtf8("Das Feld drunter muß auch leer sein  ")}, {21, 21}, 0},
      {4, 999, 40, 5, {}, {0}, 999},
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(testing::Message() << "code " << f.Code << " at " << f.Spalte << "/" << f.Zeile);
    GleisbildModus = f.Modus;
    NeuesElementTyp = f.Code;
    GleisplanGeaendert = false;
    for (const QString &m : f.Meldungen) Programm.Dialoge.Erwarte(m, mrOk);
    Zelle(f.Spalte, f.Zeile);
    EXPECT_EQ(Programm.Dialoge.OffeneErwartungen(), 0);
    auto Nr = [](TGleisBildElement *e) { return e ? e->GleisBildNr : 0; };
    EXPECT_EQ(Nr(Bei(f.Spalte, f.Zeile)), f.SymboleDanach[0]);
    if (f.SymboleDanach.size() > 1) {
      // The second cell is below for 80 and to the right for 81.
      const bool senkrecht = f.Code == 80;
      EXPECT_EQ(Nr(Bei(senkrecht ? f.Spalte : f.Spalte + 1, senkrecht ? f.Zeile + 1 : f.Zeile)), f.SymboleDanach[1]);
    }
    EXPECT_EQ(NeuesElementTyp, f.CodeDanach);
    EXPECT_TRUE(GleisplanGeaendert);
  }
  // the halves of a crossing are linked: each finds the other
  ASSERT_NE(Bei(5, 8), nullptr);
  EXPECT_EQ(Bei(5, 8)->BahnuebergangPartner(), Bei(5, 9));
}

// Text (200) and switches (201, 202) are placed at the pressed point itself, not snapped to the
// cell.
TEST_F(EditorTest, TextAndSwitchInsertionsAtThePointItself) {
  Betreten();
  GleisbildModus = 4;
  const int x = RasterPos[10][10].x() + 7, y = RasterPos[10][10].y() + 3;
  // the preset text is refused, cancel makes nothing, a new text makes a label at the point
  NeuesElementTyp = 200;
  // ErwarteEingabe returns the queue, so the refusal message after the preset text can be chained
  // on. The preset text is refused and nothing is made.
  Programm.Dialoge.ErwarteEingabe("Bitte einen Text eingeben", "Neues Tekstfeld").Erwarte("Bitte erst den namen ändern !");
  Druecken(x, y);
  NeuesElementTyp = 200;
  // false answers the input as cancelled, so no label may appear on the window.
  Programm.Dialoge.ErwarteEingabe("Bitte einen Text eingeben", "x", false);
  Druecken(x, y);
  EXPECT_TRUE(TTextElement::AlleTexte().isEmpty() ||
              std::none_of(TTextElement::AlleTexte().begin(), TTextElement::AlleTexte().end(),
                           [](TTextElement *t) { return t->parentWidget() == KalvatronForm; }));
  NeuesElementTyp = 200;
  Programm.Dialoge.ErwarteEingabe("Bitte einen Text eingeben", "Bahnhof Nord");
  Druecken(x, y);
  EXPECT_EQ(NeuesElementTyp, 0);
  TTextElement *text = nullptr;
  for (TTextElement *t : TTextElement::AlleTexte())
    if (t->parentWidget() == F) text = t;
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Caption, "Bahnhof Nord");
  EXPECT_EQ(text->pos(), QPoint(x, y));
  // The label's width is the text's advance in the default font plus 20.
  EXPECT_EQ(text->width(), QFontMetrics(QFont()).horizontalAdvance("Bahnhof Nord") + 20);
  EXPECT_TRUE(F->Komponenten().contains(text));

  for (int code : {201, 202}) {
    NeuesElementTyp = code;
    // Adding code - 200 gives each switch its own point, 41 and 42 below the label, so the search
    // finds the new one by its position.
    Druecken(x, y + 40 + code - 200);
    EXPECT_EQ(NeuesElementTyp, 0);
    TSchalterElement *neu = nullptr;
    for (TSchalterElement *s : TSchalterElement::AlleSchalter())
      if (s->parentWidget() == F && s->TasterSchalter == code) neu = s;
    ASSERT_NE(neu, nullptr) << code;
    EXPECT_EQ(neu->pos(), QPoint(x, y + 40 + code - 200));
    EXPECT_EQ(neu->Beschriftung, "Test");
    // A 201 key gets Tag 3 and a 202 key gets Tag 1. Only the 202 kind shows its off key.
    EXPECT_EQ(neu->ANTaste->Tag, code == 201 ? 3 : 1);
    EXPECT_EQ(neu->AUSTaste->isVisibleTo(neu), code == 202);
  }
}

// In design mode an empty cell opens a popup with one item, Tag 1, that names the cell. No element
// becomes the current one.
TEST_F(EditorTest, EmptyCellInDesignModeOpensThePopupWithItsItemAndInsertModeOffersNothing) {
  Betreten();
  NeuesElementTyp = 0;
  Zelle(12, 7);
  ASSERT_EQ(F->GleisBildPopupEintraege.size(), 1);
  EXPECT_EQ(F->GleisBildPopupEintraege[0].Text, "Lokanzeiger einfugen Pos :12/7");
  EXPECT_EQ(F->GleisBildPopupEintraege[0].Tag, 1);
  EXPECT_EQ(F->GleisBildPopupMenu->actions().size(), 1);
  EXPECT_EQ(AktGleisBildElement, nullptr);
  // The popup is hidden before its action is triggered by hand.
  F->GleisBildPopupMenu->hide();
  // the item shows the choice titled with the cell, placed at the numbers themselves
  F->GleisBildPopupMenu->actions()[0]->trigger();
  EXPECT_TRUE(Sichtbar(F->LokAnzeigeAuswahlPanel));
  EXPECT_EQ(F->LokanzeigerLabel->text(), "LoK Anzeiger an Pos : 12/7");
  EXPECT_EQ(F->LokAnzeigeAuswahlPanel->x(), 12);
  // a click while the choice is open only closes it
  Zelle(20, 7);
  EXPECT_FALSE(Sichtbar(F->LokAnzeigeAuswahlPanel));
  EXPECT_EQ(F->GleisBildPopupEintraege[0].Text, "Lokanzeiger einfugen Pos :12/7");
  // with contact numbers shown the item shows nothing
  GleisKontaktNrAnzeigen = true;
  F->GleisBildPopupMenuItemClick(1);
  EXPECT_FALSE(Sichtbar(F->LokAnzeigeAuswahlPanel));
  GleisKontaktNrAnzeigen = false;
  // insert mode with nothing chosen: a popup without items
  F->SpeedBElementeAnzeigen->click();
  NeuesElementTyp = 0;
  Zelle(20, 7);
  EXPECT_TRUE(F->GleisBildPopupEintraege.isEmpty());
  EXPECT_TRUE(F->GleisBildPopupMenu->actions().isEmpty());
}

// A layout 0 display takes 4 cells and layouts 1 to 3 take 6. All of them must be free and at most
// column 60; otherwise a message comes. The choice panel closes either way. The display is one
// element, Art 10, that every one of its cells points to.
TEST_F(EditorTest, BlockDisplaysNeedTheirCellsFreeInsideTheGridAndTakeThemAtOnce) {
  Betreten();
  Setzen(21, 40, 10);
  struct Fall {
    int Tag, Spalte, Zeile;
    bool Eingefuegt;
  };
  const Fall Faelle[] = {
      {0, 57, 3, true},   // columns 57..60
      {0, 58, 4, false},  // would reach column 61
      {1, 55, 5, true},   // 55..60
      {2, 56, 6, false},
      {3, 55, 7, true},
      {0, 36, 10, true},  // 36..39 beside the track piece at 40
      {0, 37, 10 + 1, true},
      {1, 35, 10, false}, // 35..40 meets the track piece
      {2, 34, 10, false},
      {0, 37, 10, false}, // the display at 36 holds 37 at once
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(testing::Message() << "layout " << f.Tag << " at " << f.Spalte << "/" << f.Zeile);
    F->PopupSpalte = f.Spalte;
    F->PopupZeile = f.Zeile;
    F->LokAnzeigeAuswahlPanel->show();
    if (!f.Eingefuegt) Programm.Dialoge.Erwarte("Einfugen nicht möglich!!", mrOk);
    // A click inside the layout button chosen by Tag; where the display goes comes from
    // PopupSpalte and PopupZeile.
    QTest::mouseClick(F->LokanzeigeAuswahlPanel[f.Tag], Qt::LeftButton, {}, QPoint(40, 10));
    EXPECT_FALSE(Sichtbar(F->LokAnzeigeAuswahlPanel));
    TGleisBildElement *e = Bei(f.Spalte, f.Zeile);
    if (!f.Eingefuegt) continue;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Art, 10);
    EXPECT_EQ(e->LokAnzeigeArt, f.Tag);
    EXPECT_EQ(e->HaltestelleNr, 999);
    for (int k = 0; k < (f.Tag == 0 ? 4 : 6); ++k) EXPECT_EQ(Bei(f.Spalte + k, f.Zeile), e) << k;
  }
  // a track symbol on the cells of the new display is refused
  GleisbildModus = 4;
  NeuesElementTyp = 21;
  // Column 39 belongs to the display at 36, so the track symbol is refused. The count stays 6: the
  // track piece plus 5 displays, one element each.
  Zelle(39, 10);
  EXPECT_EQ(Bei(39, 10)->Art, 10);
  EXPECT_EQ(GleisBildElemente().size(), 6);
}

// The crossing preview frames both cells, green when both are free and red otherwise. (8, 8) with
// 80 meets the piece below at (8, 9). (7, 9) with 81 meets it to the right. (8, 9) with 80 sits on
// it.
TEST_F(EditorTest, CrossingPreviewIsGreenOnTwoFreeCellsAndRedOtherwise) {
  Betreten();
  Setzen(21, 8, 9);
  F->SpeedBElementeAnzeigen->click();
  struct Fall {
    int Code, Spalte, Zeile;
    QColor Farbe;
  };
  const QColor gruen(0, 128, 0), rot(Qt::red);
  const Fall Faelle[] = {{80, 5, 5, gruen}, {80, 8, 8, rot}, {81, 7, 9, rot}, {81, 5, 5, gruen}, {80, 8, 9, rot}};
  for (const Fall &f : Faelle) {
    NeuesElementTyp = f.Code;
    F->EinfuegeMarkeSetzen(RasterPos[f.Spalte][f.Zeile].x() + 8, RasterPos[f.Spalte][f.Zeile].y() + 8);
    EXPECT_EQ(std::make_pair(F->VorschauSpalte, F->VorschauZeile), std::make_pair(f.Spalte, f.Zeile));
    const QImage bild = F->HintergrundPaintBox->grab().toImage();
    // the frame's left edge, one pixel beside the grid line of the cell, halfway down the first cell
    const int x = 21 * f.Spalte - 21 + 1, y = 21 * f.Zeile - 21 + 10;
    EXPECT_EQ(bild.pixelColor(x, y), f.Farbe) << f.Code << " " << f.Spalte << "/" << f.Zeile;
    // the far end: the cell below (80) or to the right (81)
    const QPoint ende = f.Code == 80 ? QPoint(x, y + 21) : QPoint(x + 40, y);
    EXPECT_EQ(bild.pixelColor(ende), f.Farbe) << f.Code;
  }
  // beyond column 59 the preview stays where it was
  NeuesElementTyp = 80;
  // A point in column 60 leaves the preview at (8, 9), the last case's cell.
  F->EinfuegeMarkeSetzen(RasterPos[60][3].x() + 3, RasterPos[60][3].y() + 3);
  EXPECT_EQ(std::make_pair(F->VorschauSpalte, F->VorschauZeile), std::make_pair(8, 9));
  // other codes draw no grid in insert mode
  NeuesElementTyp = 21;
  const QImage leer = F->HintergrundPaintBox->grab().toImage();
  EXPECT_NE(leer.pixelColor(21 * 5 - 21, 21 * 5 - 10), TColorZuQColor(clGrayText));
}

// The palette's Tag stays 1 until its first paint. grab forces that paint, which makes the 72
// items and sets Tag to 0. A second paint adds nothing, and filling the palette does not count as
// a plan change.
TEST_F(EditorTest, PaletteMakesItsItemsAtTheFirstPaintAClickChoosesAndItsBackgroundClears) {
  Betreten();
  F->SpeedBElementeAnzeigen->click();
  EXPECT_EQ(F->Elementpanel->Tag, 1);
  F->Elementpanel->grab();
  EXPECT_EQ(F->Elementpanel->Tag, 0);
  QList<TGleisBildElement *> muster = F->Elementpanel->findChildren<TGleisBildElement *>();
  EXPECT_EQ(muster.size(), 72);
  F->Elementpanel->grab(); // a second paint makes nothing more
  EXPECT_EQ(F->Elementpanel->findChildren<TGleisBildElement *>().size(), 72);
  EXPECT_FALSE(GleisplanGeaendert);
  auto Muster = [&](int Nr) -> TGleisBildElement * {
    for (TGleisBildElement *e : muster)
      if (e->GleisBildNr == Nr) return e;
    return nullptr;
  };
  struct Fall {
    QWidget *Ziel;
    int Code;
  };
  TTextElement *text = F->Elementpanel->findChild<TTextElement *>();
  QList<TSchalterElement *> schalter = F->Elementpanel->findChildren<TSchalterElement *>();
  ASSERT_TRUE(Muster(62) && Muster(80) && text && schalter.size() == 2);
  // Fixed palette positions, so a change in the layout of the items shows up here.
  EXPECT_EQ(Muster(62)->pos(), QPoint(6, 168));
  EXPECT_EQ(Muster(62)->toolTip(), "Weiche");
  EXPECT_EQ(Muster(81)->pos(), QPoint(69, 321));
  // Each click chooses that item's code and leaves exactly one frame marked, counted over symbols,
  // the text and both switches. The switches are chosen through their on keys.
  const Fall Faelle[] = {{Muster(62), 62}, {Muster(80), 80}, {text, 200}, {schalter[0]->ANTaste, 201},
                         {schalter[1]->ANTaste, 202}, {Muster(1), 1}};
  for (const Fall &f : Faelle) {
    QTest::mouseClick(f.Ziel, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(NeuesElementTyp, f.Code);
    int markiert = 0;
    for (TGleisBildElement *e : muster) markiert += e->AuswahlMarkiert;
    markiert += text->AuswahlMarkiert + schalter[0]->AuswahlMarkiert + schalter[1]->AuswahlMarkiert;
    EXPECT_EQ(markiert, 1) << f.Code;
  }
  // the background clears the choice and every frame
  QTest::mouseClick(F->Elementpanel, Qt::LeftButton, {}, QPoint(95, 520));
  EXPECT_EQ(NeuesElementTyp, 0);
  EXPECT_FALSE(Muster(1)->AuswahlMarkiert);
  // then a click on an empty cell inserts nothing and opens no popup items in insert mode
  Zelle(3, 3);
  EXPECT_EQ(Bei(3, 3), nullptr);
  EXPECT_TRUE(F->GleisBildPopupEintraege.isEmpty());
}

namespace {
// The settings panel for an element, opened by its click in design mode.
TSettingsPanel *Oeffnen(TGleisBildElement *e) {
  // A click on an element in design mode opens the single shared settings panel for it.
  QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(5, 5));
  return KalvatronForm->SettingsPanel;
}
void Tippen(QLineEdit *Edit, const QString &Text) {
  // One key per character through toLatin1, so only Latin-1 text can be typed this way.
  for (QChar c : Text) QTest::keyClick(Edit, c.toLatin1());
}
} // namespace

// The panel is 170 x 90 for a turnout on station type 2 and sits 20 right and 10 down from the
// element. While typing, the element gets the number from before the key, one key behind. Leaving
// the edit checks the limit.
TEST_F(EditorTest, SettingsPanelStoresOneKeyBehindAndRefusesNumbersAboveTheLimits) {
  Betreten();
  TGleisBildElement *weiche = Setzen(62, 10, 10);
  TSettingsPanel *s = Oeffnen(weiche);
  ASSERT_TRUE(Sichtbar(s));
  EXPECT_EQ(s->Element, weiche);
  EXPECT_EQ(s->size(), QSize(170, 90));
  EXPECT_EQ(s->pos(), QPoint(weiche->x() + 20, weiche->y() + 10));

  // the contact edit: 0, 1, 12 while typing "123"; leaving refuses 123
  s->KontaktNrEdit->clear();
  QList<int> folge;
  for (char c : {'1', '2', '3'}) {
    QTest::keyClick(s->KontaktNrEdit, c);
    folge << weiche->GleisKontaktNr;
  }
  // After "1" the element still holds 0, after "2" it holds 1, and after "3" it holds 12.
  EXPECT_EQ(folge, (QList<int>{0, 1, 12}));
  // other characters, Backspace and Enter are dropped
  for (Qt::Key k : {Qt::Key_A, Qt::Key_Backspace, Qt::Key_Return, Qt::Key_Minus}) QTest::keyClick(s->KontaktNrEdit, k);
  EXPECT_EQ(s->KontaktNrEdit->text(), "123");
  Programm.Dialoge.Erwarte("Max Gleiskontakt Nr = 96 !");
  GleisKontaktNrGeaendert = false;
  // 123 is over 96: the message comes and the edit shows 96, but the element keeps 12, the last
  // number stored while typing. The contact change flag is still set.
  s->KontaktNrEditExit();
  EXPECT_EQ(s->KontaktNrEdit->text(), "96");
  EXPECT_EQ(weiche->GleisKontaktNr, 12);
  EXPECT_TRUE(GleisKontaktNrGeaendert);

  // the accessory edit with N = 250: 251 refused after 25 was stored while typing, 250 taken
  struct Fall {
    QString Getippt;
    QString Meldung;
    QString EditDanach;
    int Nummer;
  };
  // "251" stores 25 while typing and is refused on leaving, shown as 250 but not stored. "250" is
  // stored on leaving, and so is the single key "7".
  const Fall Faelle[] = {{"251", "Max Magnetart Nr = 250 !", "250", 25}, {"250", "", "250", 250},
                         {"7", "", "7", 7}};
  for (const Fall &f : Faelle) {
    s->MagnetArtikelNrEdit->clear();
    Tippen(s->MagnetArtikelNrEdit, f.Getippt);
    if (!f.Meldung.isEmpty()) Programm.Dialoge.Erwarte(f.Meldung);
    s->MagnetArtikelNrEditExit();
    EXPECT_EQ(s->MagnetArtikelNrEdit->text(), f.EditDanach) << f.Getippt.toStdString();
    EXPECT_EQ(weiche->MagnetArtNr, f.Nummer) << f.Getippt.toStdString();
  }
  // an emptied edit stores nothing when left
  s->MagnetArtikelNrEdit->clear();
  s->MagnetArtikelNrEditExit();
  EXPECT_EQ(weiche->MagnetArtNr, 7);
  EXPECT_TRUE(GleisplanGeaendert);

  // leaving by the focus: the edit loses it to the other edit
  F->show();
  // The window is made active so that a focus change delivers the focus-out that leaves the edit.
  QApplication::setActiveWindow(F);
  s->MagnetArtikelNrEdit->setFocus();
  s->MagnetArtikelNrEdit->setText("9");
  // Moving the focus away leaves the accessory edit as an explicit exit does, and 9 is stored.
  s->KontaktNrEdit->setFocus();
  EXPECT_EQ(weiche->MagnetArtNr, 9);
}

// The accessory edit and the inversion box show for 62, 1 and 53. The program edit shows for 16.
// The contact edit and the delete button always show. Only 62 and 1 on station type 3 grow the
// panel to 500 x 500 with the station list; 53 does not.
TEST_F(EditorTest, SettingsPanelLaysOutByKindAndSizesForTheStationsList) {
  Betreten();
  struct Fall {
    int Nr;
    int Centrale;
    bool Magnet, Programm;
    QSize Groesse;
  };
  const Fall Faelle[] = {{21, 2, false, false, {170, 90}}, {62, 2, true, false, {170, 90}},
                         {62, 3, true, false, {500, 500}}, {21, 3, false, false, {170, 90}},
                         {1, 3, true, false, {500, 500}},  {16, 2, false, true, {170, 90}},
                         {53, 3, true, false, {170, 90}}};
  int spalte = 2;
  for (const Fall &f : Faelle) {
    CentraleTyp = f.Centrale;
    TGleisBildElement *e = Setzen(f.Nr, spalte, 3);
    e->AblaufProgrammName = "Runde";
    // Two columns between elements, so each new one lands on a free cell.
    spalte += 2;
    TSettingsPanel *s = Oeffnen(e);
    EXPECT_EQ(s->size(), f.Groesse) << f.Nr << " " << f.Centrale;
    EXPECT_EQ(Sichtbar(s->MagnetArtikelNrEdit), f.Magnet) << f.Nr;
    EXPECT_EQ(Sichtbar(s->CheckboxRichtungtauschen), f.Magnet) << f.Nr;
    EXPECT_EQ(Sichtbar(s->AblaufsteuerungEdit), f.Programm) << f.Nr;
    EXPECT_TRUE(Sichtbar(s->KontaktNrEdit) && Sichtbar(s->LoesschenBtn)) << f.Nr;
    EXPECT_EQ(Sichtbar(s->MagnetArtVST), f.Groesse.width() == 500) << f.Nr;
    EXPECT_EQ(Sichtbar(s->MagnetArtVSTOKBtn), f.Groesse.width() == 500) << f.Nr;
    if (f.Programm) {
      EXPECT_EQ(s->AblaufsteuerungEdit->text(), "Runde");
    }
    // a click on the empty plan hides the panel; the next click inserts again
    Zelle(50, 30);
    EXPECT_FALSE(Sichtbar(s)) << f.Nr;
  }
}

// Inserting code 80 gives 49 at (10, 10) over 50 at (10, 11). The number n for the upper half
// gives the lower half n + 1 and the upper half's inversion.
TEST_F(EditorTest, CrossingHalfGivesItsOwnPartnerTheNextNumberAndLeavesOtherNeighboursAlone) {
  Betreten();
  GleisbildModus = 4;
  NeuesElementTyp = 80;
  Zelle(10, 10); // 49 over 50
  GleisbildModus = 2;
  TGleisBildElement *oben = Bei(10, 10), *unten = Bei(10, 11);
  ASSERT_TRUE(oben && unten && oben->GleisBildNr == 49 && unten->GleisBildNr == 50);
  oben->StellungDrehen = true;
  TSettingsPanel *s = Oeffnen(oben);
  s->MagnetArtikelNrEdit->setText("17");
  Programm.Dialoge.Erwarte("Das Untere Element von Bahnübergang hat die MagnetartikelNr 18\r");
  s->MagnetArtikelNrEditExit();
  EXPECT_EQ(oben->MagnetArtNr, 17);
  EXPECT_EQ(unten->MagnetArtNr, 18);
  EXPECT_TRUE(unten->StellungDrehen);
  // the partner's n + 1 needs a slot: 250 is refused for the upper half
  s->MagnetArtikelNrEdit->setText("250");
  // 250 would need 251 for the lower half, so the upper half's maximum is 249. The edit shows 249,
  // and the element keeps 17.
  Programm.Dialoge.Erwarte("Max Magnetartikel 249 !");
  s->MagnetArtikelNrEditExit();
  EXPECT_EQ(s->MagnetArtikelNrEdit->text(), "249");
  EXPECT_EQ(oben->MagnetArtNr, 17);

  // a 49 whose lower half was moved away: the turnout below keeps its number and inversion
  TGleisBildElement *einzeln = Setzen(49, 20, 10);
  TGleisBildElement *weiche = Setzen(62, 20, 11, 5);
  s = Oeffnen(einzeln);
  s->MagnetArtikelNrEdit->setText("30");
  s->MagnetArtikelNrEditExit();
  s->CheckboxRichtungtauschen->click();
  EXPECT_EQ(einzeln->MagnetArtNr, 30);
  EXPECT_TRUE(einzeln->StellungDrehen);
  EXPECT_EQ(weiche->MagnetArtNr, 5);
  EXPECT_FALSE(weiche->StellungDrehen);
  // the check box of a matching half passes the inversion on
  s = Oeffnen(oben);
  // The upper half was inverted, so the box turns inversion off for both halves.
  s->CheckboxRichtungtauschen->click();
  EXPECT_FALSE(oben->StellungDrehen);
  EXPECT_FALSE(unten->StellungDrehen);
}

// A symbol 100 has a right and a left signal button. Each opens the panel in signal mode, showing
// that signal's number (MagnetArtNr1 for the right, MagnetArtNr0 for the left) and its inversion.
// The element's own edits are hidden.
TEST_F(EditorTest, SignalModeEditsOneSignalOfABlockDisplay) {
  Betreten();
  TGleisBildElement *anzeige = Setzen(100, 10, 10);
  ASSERT_TRUE(anzeige && anzeige->ImageRechts);
  anzeige->MagnetArtNr0 = 3;
  anzeige->MagnetArtNr1 = 4;
  anzeige->StellungDrehen1 = true;
  // The left button comes last, so the panel below edits the left signal.
  for (int tag : {1, 0}) {
    QToolButton *taste = tag == 1 ? anzeige->ImageRechts : anzeige->ImageLinks;
    taste->click();
    TSettingsPanel *s = F->SettingsPanel;
    ASSERT_TRUE(Sichtbar(s)) << tag;
    EXPECT_TRUE(s->SignalModus);
    EXPECT_EQ(s->MagnetArtikelNr_Label->text(), tag == 1 ? "MagnetArtNr Signal Rechts" : "MagnetArtNr Signal Links");
    EXPECT_EQ(s->MagnetArtikelNrEdit->text(), tag == 1 ? "4" : "3");
    EXPECT_EQ(s->CheckboxRichtungtauschen->text(), "Signalanzeige tauschen ");
    EXPECT_EQ(s->CheckboxRichtungtauschen->isChecked(), tag == 1);
    EXPECT_FALSE(Sichtbar(s->KontaktNrEdit) || Sichtbar(s->LoesschenBtn) || Sichtbar(s->AblaufsteuerungEdit));
    EXPECT_EQ(s->pos(), QPoint(anzeige->x() + 20, anzeige->y() + 10));
  }
  // the left signal: a typed number is stored there, above N it becomes N
  TSettingsPanel *s = F->SettingsPanel;
  // 300 is over the limit of 250: a message comes and the left signal stores 250, while the right
  // keeps 4.
  s->MagnetArtikelNrEdit->setText("300");
  Programm.Dialoge.Erwarte("Max Magnetartikel 250 !");
  s->MagnetArtikelNrEditExit();
  EXPECT_EQ(anzeige->MagnetArtNr0, 250);
  EXPECT_EQ(anzeige->MagnetArtNr1, 4);
  s->CheckboxRichtungtauschen->click();
  EXPECT_TRUE(anzeige->StellungDrehen0);
}

// A "No" keeps the element and the plan unchanged; a "Yes" removes it and marks the plan changed.
// The panel hides after either answer.
TEST_F(EditorTest, DeletingThroughTheSettingsPanelAsksAndHidesEitherWay) {
  Betreten();
  TGleisBildElement *gleis = Setzen(21, 10, 10);
  for (int antwort : {mrNo, mrYes}) {
    TSettingsPanel *s = Oeffnen(gleis);
    Programm.Dialoge.Erwarte("Element " + gleis->Name() + " Loesschen ?", antwort);
    GleisplanGeaendert = false;
    s->LoesschenBtn->click();
    EXPECT_FALSE(Sichtbar(s));
    EXPECT_EQ(Bei(10, 10) != nullptr, antwort == mrNo);
    EXPECT_EQ(GleisplanGeaendert, antwort == mrYes);
  }
  EXPECT_TRUE(GleisBildElemente().isEmpty());
  // The element is destroyed only when the deferred deletes run. After that the panel's element
  // pointer is null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(F->SettingsPanel->Element, nullptr);
}

// Both pickers are checked against the small limits set here. Down stops at 0 and up stops at the
// maximum. Typing "5" then "9" makes 59, which is over the limit and becomes the maximum. A letter
// changes nothing.
TEST_F(EditorTest, PickersStopAtTheirLimitsAndShowWhatTheyStore) {
  struct Fall {
    TNrAuswahlGroupBox *Picker;
    qint32 *Wert;
    int Max;
  };
  AnzahlGleiskontakte = 40;
  AnzahlMagnetArtikel = 12;
  const Fall Faelle[] = {{F->NrAuswahlGroupBox, &KontaktNrAuswahl, 40}, {F->MagnetArtNrAuswahlGroupBox, &MagnetArtNrAuswahl, 12}};
  for (const Fall &f : Faelle) {
    TNrAuswahlGroupBox *p = f.Picker;
    EXPECT_EQ(p->size(), QSize(93, 70));
    EXPECT_EQ(p->NrAuswahlEdit->text(), "0");
    p->SpeedBNrAuswahlDown->click();
    EXPECT_EQ(*f.Wert, 0);
    EXPECT_EQ(p->NrAuswahlEdit->text(), "0");
    p->NrAuswahlEdit->setText(QString::number(f.Max - 1));
    p->SpeedBNrAuswahlUp->click();
    p->SpeedBNrAuswahlUp->click();
    EXPECT_EQ(*f.Wert, f.Max);
    EXPECT_EQ(p->NrAuswahlEdit->text(), QString::number(f.Max));
    // typed: the maximum itself is taken, more becomes the maximum
    p->NrAuswahlEdit->clear();
    Tippen(p->NrAuswahlEdit, "5");
    EXPECT_EQ(*f.Wert, 5);
    Tippen(p->NrAuswahlEdit, "9");
    EXPECT_EQ(*f.Wert, f.Max);
    EXPECT_EQ(p->NrAuswahlEdit->text(), QString::number(f.Max));
    QTest::keyClick(p->NrAuswahlEdit, Qt::Key_A);
    EXPECT_EQ(p->NrAuswahlEdit->text(), QString::number(f.Max));
    // an emptied edit: the buttons report it and change nothing
    p->NrAuswahlEdit->clear();
    // An empty edit makes each button report the conversion error once, so two messages are
    // expected, and the stored number stays the same.
    Programm.Dialoge.Erwarte("'' ist kein gültiger Integerwert").Erwarte("'' ist kein gültiger Integerwert");
    p->SpeedBNrAuswahlUp->click();
    p->SpeedBNrAuswahlDown->click();
    EXPECT_EQ(*f.Wert, f.Max);
  }
  // shown in the painting modes at (100, 100) as 100 x 93 without a station's list
  Betreten();
  F->SpeedBMagnetArtikelNrAendern->click();
  // The picker sits at (100, 100) of the client area, so the window's top offset ClientOben is
  // added. On station type 2 it shows no station list.
  EXPECT_EQ(F->MagnetArtNrAuswahlGroupBox->geometry(), QRect(100, 100 + F->ClientOben(), 100, 93));
  EXPECT_FALSE(Sichtbar(F->MagnetArtNrAuswahlGroupBox->MagnetArtVST));
  EXPECT_FALSE(Sichtbar(F->MagnetArtNrAuswahlGroupBox->AuswahlListe));
}

// Only one label or switch is open for editing at a time, and the dialog writes only to that one.
// Clicking another element while the dialog is open moves the dialog to that element.
TEST_F(EditorTest, OneTextOrSwitchIsEditedAtATime) {
  Betreten();
  auto Text = [&](const QString &Caption, int x) {
    auto *t = new TTextElement(F);
    t->SetCaption(Caption);
    t->setGeometry(x, 200, 80, 20);
    t->show();
    return t;
  };
  TTextElement *a = Text("Nord", 200), *b = Text("Sued", 400);
  const QFont schriftA = a->font();
  QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(a->InBearbeitung && Sichtbar(F->TextAendernGroupBox));
  EXPECT_EQ(F->TextAendernGroupBox->TextAendernEdit->text(), "Nord");
  // dismissed by a click on the empty plan: no mark stays
  Zelle(40, 25);
  EXPECT_FALSE(a->InBearbeitung || Sichtbar(F->TextAendernGroupBox));
  // the other label edited with a new font and text: the first keeps its own
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
  F->TextAendernGroupBox->TextAendernEdit->setText("Sueden");
  // A preview of the new text in the font panel.
  EXPECT_EQ(F->TextAendernGroupBox->TextAendernFontPanel->text(), "Sue...");
  TDialogAntwort schrift;
  schrift.Ergebnis = mrOk;
  schrift.Schrift = QFont("DejaVu Serif", 14);
  // The font dialog is answered with a 14 point font. It reaches only b, and a keeps its font.
  Programm.Dialoge.ErwarteDialog(TDialogTyp::Schrift, schrift);
  F->TextAendernGroupBox->TextAendernFarbeSpeedB->click();
  F->TextAendernGroupBox->TextAendernOkButton->click();
  EXPECT_EQ(b->Caption, "Sueden");
  EXPECT_EQ(b->SchriftGroesse, 14);
  EXPECT_EQ(a->Caption, "Nord");
  EXPECT_EQ(a->font(), schriftA);
  EXPECT_FALSE(b->InBearbeitung);
  // another label's click while the dialog is open moves the dialog over to it
  QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(a->InBearbeitung);
  // The delete question is about b, the label opened last, so only b goes.
  Programm.Dialoge.Erwarte("Textelement Löschen ?", mrYes);
  F->TextAendernGroupBox->TextAendernLoeschenButton->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(TTextElement::AlleTexte().contains(a));
  EXPECT_FALSE(TTextElement::AlleTexte().contains(b));

  // switches: the one opened last is the only one asked about and deleted
  auto Schalter = [&](int x, int Nr) {
    auto *s = new TSchalterElement(F);
    s->TasterSchalter = 202;
    s->MagnetArtNummer = Nr;
    s->move(x, 300);
    s->SetText("S");
    s->show();
    return s;
  };
  TSchalterElement *s1 = Schalter(200, 3), *s2 = Schalter(400, 4);
  QTest::mouseClick(s1->ANTaste, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseClick(s2->ANTaste, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_FALSE(s1->InBearbeitung);
  EXPECT_TRUE(s2->InBearbeitung);
  // OK with an entry chosen gives only the opened switch the number
  F->SchalterGroupBox->SchalterMagnetArtListBox->clear();
  // Items "0" to "8", so row 8 is also the text "8"; the expected number holds whether the dialog
  // reads the row or the text.
  F->SchalterGroupBox->SchalterMagnetArtListBox->addItems({"0", "1", "2", "3", "4", "5", "6", "7", "8"});
  F->SchalterGroupBox->SchalterMagnetArtListBox->item(8)->setSelected(true);
  F->SchalterGroupBox->SchalterOKButton->click();
  EXPECT_EQ(s2->MagnetArtNummer, 8);
  EXPECT_EQ(s1->MagnetArtNummer, 3);
  QTest::mouseClick(s1->ANTaste, Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseClick(s2->ANTaste, Qt::LeftButton, {}, QPoint(3, 3));
  Programm.Dialoge.Erwarte("Schalter Löschen ?", mrYes);
  F->SchalterGroupBox->SchalterLoeschenButton->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(TSchalterElement::AlleSchalter().contains(s1));
  EXPECT_FALSE(TSchalterElement::AlleSchalter().contains(s2));
  EXPECT_FALSE(Sichtbar(F->SchalterGroupBox));
}

// The font choice of the text and the switch dialog starts with the caption's colour and gives
// the colour chosen there to the text and to the switch's caption on OK; Cancel in the font
// choice keeps the old colour.
TEST_F(EditorTest, TheFontChoiceColoursTheTextAndTheSwitchCaption) {
  Betreten();
  const QColor Blau(0, 0, 255), Gruen(0, 128, 0);
  for (const bool Ok : {true, false}) {
    SCOPED_TRACE(Ok ? "OK" : "Cancel");
    TDialogAntwort schrift;
    schrift.Ergebnis = Ok ? mrOk : mrCancel;
    schrift.Schrift = QFont("DejaVu Serif", 12);
    schrift.Farbe = Gruen;

    auto *t = new TTextElement(F);
    t->SetCaption("Nord");
    t->SchriftFarbe = QColorZuTColor(Blau);
    t->AussehenAnwenden();
    t->setGeometry(200, 200, 80, 20);
    t->show();
    QTest::mouseClick(t, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(t->InBearbeitung);
    Programm.Dialoge.ErwarteDialog(TDialogTyp::Schrift, schrift);
    F->TextAendernGroupBox->TextAendernFarbeSpeedB->click();
    ASSERT_FALSE(Programm.Dialoge.Gezeigt().isEmpty());
    // The font choice was shown with the label's own colour, blue, as its start.
    EXPECT_EQ(Programm.Dialoge.Gezeigt().last().Farbe, Blau);
    F->TextAendernGroupBox->TextAendernOkButton->click();
    EXPECT_EQ(TColorZuQColor(t->SchriftFarbe), Ok ? Gruen : Blau);
    // and the label is drawn in it
    const QImage bild = t->grab().toImage();
    // The label is drawn in the kept colour only: at least one pixel of it and none of the other
    // colour.
    int neu = 0, alt = 0;
    for (int y = 0; y < bild.height(); ++y)
      for (int x = 0; x < bild.width(); ++x) {
        neu += QColor(bild.pixel(x, y)) == (Ok ? Gruen : Blau);
        alt += QColor(bild.pixel(x, y)) == (Ok ? Blau : Gruen);
      }
    EXPECT_GT(neu, 0);
    EXPECT_EQ(alt, 0);

    auto *s = new TSchalterElement(F);
    s->TasterSchalter = 201;
    s->SchriftFarbe = QColorZuTColor(Blau);
    s->AussehenAnwenden();
    s->move(400, 300);
    s->SetText("S");
    s->show();
    QTest::mouseClick(s->ANTaste, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_TRUE(s->InBearbeitung);
    Programm.Dialoge.ErwarteDialog(TDialogTyp::Schrift, schrift);
    F->SchalterGroupBox->SchalterTextAendernFarbeSpeedB->click();
    EXPECT_EQ(Programm.Dialoge.Gezeigt().last().Farbe, Blau);
    F->SchalterGroupBox->SchalterOKButton->click();
    EXPECT_EQ(TColorZuQColor(s->SchriftFarbe), Ok ? Gruen : Blau);
    // The colour reaches the on key's text colour as well as the stored SchriftFarbe.
    EXPECT_EQ(s->ANTaste->palette().color(QPalette::WindowText), Ok ? Gruen : Blau);
    EXPECT_EQ(Programm.Dialoge.OffeneErwartungen(), 0);
  }
}

// The plan is left with "No" to saving, yet the accessory 7 and the contact 5 already point to the
// new turnout. Nothing was saved: the neighbours count no editor save.
TEST_F(EditorTest, ATurnoutNumberedInTheEditorAnswersItsAccessoryAfterLeavingWithoutSaving) {
  Betreten();
  F->SpeedBElementeAnzeigen->click();
  NeuesElementTyp = 62;
  Zelle(10, 10);
  F->SpeedBElementeAnzeigen->click();
  TGleisBildElement *weiche = Bei(10, 10);
  ASSERT_NE(weiche, nullptr);
  TSettingsPanel *s = Oeffnen(weiche);
  s->MagnetArtikelNrEdit->setText("7");
  s->MagnetArtikelNrEditExit();
  s->KontaktNrEdit->setText("5");
  s->KontaktNrEditExit();
  Programm.Dialoge.Erwarte("Gleisplan wurde geändert, Speichern?", mrNo);
  F->SpeedBKalvatronBeenden->click();
  EXPECT_EQ(GleisbildModus, 1);
  EXPECT_EQ(MagnetArtikelListe.Element(7), weiche);
  ASSERT_NE(GleisKontaktListe.Kontakt(5), nullptr);
  EXPECT_TRUE(GleisKontaktListe.Kontakt(5)->Elemente.contains(weiche));
  EXPECT_EQ(Nachbarn.EditorPlanGespeichert, 0);
}

// A two-entry accessory list is put into the station by its test access and the model is rebuilt
// from it. On station type 3 the picker grows to 500 x 500 with that list. A row gives its
// Adresse, not its ID.
TEST_F(EditorTest, EcosTwoPickerAndSettingsPanelOfferTheStationsAccessoryList) {
  ASSERT_NE(ProtokolEC2Form, nullptr);
  CentraleTyp = 3;
  TEcosMagRecord a, b;
  a.ID = "20000";
  a.Adresse = 14;
  a.Name = "Weiche Nord";
  b.ID = "20001";
  b.Adresse = 21;
  b.Name = "Weiche Sued";
  TEcosStationTestZugang::MagnetArtListe(ProtokolEC2Form->Station) = {a, b};
  ProtokolEC2Form->MagnetArtModell()->Neu();
  Betreten();
  TGleisBildElement *weiche = Setzen(62, 10, 10);
  F->show();
  F->SpeedBMagnetArtikelNrAendern->click();
  TMagnetArtNrAuswahlGroupBox *g = F->MagnetArtNrAuswahlGroupBox;
  EXPECT_EQ(g->size(), QSize(500, 500));
  ASSERT_TRUE(Sichtbar(g->MagnetArtVST));
  EXPECT_TRUE(Sichtbar(g->AuswahlListe));
  ASSERT_EQ(g->MagnetArtVST->model()->rowCount(), 2);
  const QModelIndex zeile = g->MagnetArtVST->model()->index(1, 0);
  // Row 1 gives 21, the address of "Weiche Sued". A click on the turnout then stores 21 and sets
  // its tool tip to the picker's text.
  QTest::mouseClick(g->MagnetArtVST->viewport(), Qt::LeftButton, {}, g->MagnetArtVST->visualRect(zeile).center());
  EXPECT_EQ(g->NrAuswahlEdit->text(), "21");
  EXPECT_EQ(MagnetArtNrAuswahl, 21);
  QTest::mouseClick(weiche, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(weiche->MagnetArtNr, 21);
  EXPECT_EQ(weiche->toolTip(), MagnetArtAuswahlText);
  EXPECT_TRUE(weiche->toolTip().endsWith("Weiche Sued"));

  // the settings panel's list writes into its accessory edit; its OK stores and closes
  F->SpeedBMagnetArtikelNrAendern->click();
  TSettingsPanel *s = Oeffnen(weiche);
  ASSERT_TRUE(Sichtbar(s->MagnetArtVST));
  EXPECT_EQ(s->MagnetArtVST->model(), g->MagnetArtVST->model()); // one list, two views
  const QModelIndex erste = s->MagnetArtVST->model()->index(0, 0);
  QTest::mouseClick(s->MagnetArtVST->viewport(), Qt::LeftButton, {}, s->MagnetArtVST->visualRect(erste).center());
  // The panel's list fills the edit with 14, row 0's address. Only OK stores that number and
  // closes the panel.
  EXPECT_EQ(s->MagnetArtikelNrEdit->text(), "14");
  s->MagnetArtVSTOKBtn->click();
  EXPECT_EQ(weiche->MagnetArtNr, 14);
  EXPECT_FALSE(Sichtbar(s));
}

// With the real track-diagram service: the editor writes the plan only over a file it read
// safely in an open project.
TEST(EditorEchteDateienTest, SaveButtonAndLeaveQuestionLeaveAPlanNeverReadSafelyAsItIs) {
  TTestProgramm programm({"Kalvatron"}, false);
  KalvatronProgrammStarten(programm);
  TLogBuchRekorder log;
  ProjektName = "Anlage";
  // A plan file that cannot be read as a plan. The six cases combine a project that is not active,
  // or a plan marked as badly read, with three ways to save.
  const QByteArray alt = "beschaedigt\r\nAnzahl elemente : 999\r\n";
  programm.DateiSchreiben("Projekte/Anlage/Anlage.da2", alt);
  const QString plan = programm.Pfad("Projekte/Anlage/Anlage.da2");
  auto Inhalt = [&] {
    QFile f(plan);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  enum TWeg { Knopf, Verlassen, Schliessen };
  struct Fall {
    bool Aktiv, LadeFehler;
    TWeg Weg;
  };
  const Fall Faelle[] = {{false, false, Knopf}, {false, false, Verlassen}, {false, false, Schliessen},
                         {true, true, Knopf},   {true, true, Verlassen},   {true, true, Schliessen}};
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(testing::Message() << f.Aktiv << f.LadeFehler << f.Weg);
    ProjektAktiv = f.Aktiv;
    GleisplanLadeFehler = f.LadeFehler;
    // Stops and routes are marked as badly read too, so neither file is written along the way.
    HaltestellenLadeFehler = FahrstrassenLadeFehler = true;
    GleisbildModus = 1;
    KalvatronForm->SpeedBGleisbildEditorClick();
    GleisBildElementErzeugen(21, 3, 3, 0, 0, 0, 0, 0, 999, false, false, false, QString(), QString(), false, false);
    GleisplanGeaendert = true;
    const int vorher = log.Zeilen().size();
    if (f.Weg == Verlassen) {
      programm.Dialoge.Erwarte("Gleisplan wurde geändert, Speichern?", mrYes);
      KalvatronForm->SpeedBKalvatronBeenden->click();
    } else if (f.Weg == Schliessen) {
      // a close request from the window system asks about the plan too; the program goes on
      programm.Dialoge.Erwarte("Bearbeitung Beenden ?", mrYes)
          .Erwarte("Gleisplan würde geändert. Speichern ?", mrYes)
          .Erwarte("Kalvatron Beenden ?", mrNo);
      QCloseEvent e;
      QCoreApplication::sendEvent(KalvatronForm, &e);
      EXPECT_FALSE(e.isAccepted());
    } else {
      KalvatronForm->SpeedBGleisplanSpeichern->click();
      EXPECT_TRUE(GleisplanGeaendert); // nothing was saved
    }
    // The file is unchanged every time. Exactly one log line, in style 1, says the plan was not
    // saved.
    EXPECT_EQ(Inhalt(), alt);
    ASSERT_EQ(log.Zeilen().size(), vorher + 1);
    EXPECT_TRUE(log.Zeilen().last().startsWith("Gleisplan nicht gespeichert")) << log.Zeilen().last().toStdString();
    EXPECT_EQ(log.Stile().last(), 1u);
    EXPECT_EQ(programm.Dialoge.OffeneErwartungen(), 0);
  }
  // a plan read in this run of an open project is written
  ProjektAktiv = true;
  ASSERT_TRUE(QFile::remove(plan));
  // The file is removed before it is read, and Open_Gleisplan still reports success. The plan then
  // counts as read safely, so the save writes one element, shown as "001".
  ASSERT_TRUE(Open_Gleisplan(plan));
  GleisbildModus = 1;
  KalvatronForm->SpeedBGleisbildEditorClick();
  GleisBildElementErzeugen(21, 3, 3, 0, 0, 0, 0, 0, 999, false, false, false, QString(), QString(), false, false);
  GleisBildVerknuepfen();
  GleisplanGeaendert = true;
  KalvatronForm->SpeedBGleisplanSpeichern->click();
  EXPECT_FALSE(GleisplanGeaendert);
  EXPECT_TRUE(Inhalt().contains("Anzahl elemente : 001"));
  // The project flag is global, so it is reset for the tests that follow.
  ProjektAktiv = false;
}

// The dialog changes only the switch it was opened for. The radio buttons choose its kind, 201 for
// a push-button, and the edit, picture and colour buttons set the rest. OK stores all of it, and
// Abbrechen drops the changes.
TEST_F(EditorTest, SwitchDialogChangesKindTextPictureAndColourOfTheOpenedSwitchOnly) {
  Betreten();
  auto *s = new TSchalterElement(F);
  s->TasterSchalter = 202;
  s->MagnetArtNummer = 4;
  s->move(300, 300);
  s->SetText("S");
  s->show();
  QTest::mouseClick(s->ANTaste, Qt::LeftButton, {}, QPoint(3, 3));
  ASSERT_TRUE(s->InBearbeitung && Sichtbar(F->SchalterGroupBox));
  EXPECT_TRUE(F->SchalterGroupBox->SchalterAuswahlRadioButtonANAUS->isChecked());
  EXPECT_FALSE(Sichtbar(F->SchalterGroupBox->SchalterEdit));
  // "Taster": one key whose width follows the text
  F->SchalterGroupBox->SchalterAuswahlRadioButtonTaster->click();
  EXPECT_EQ(SchalterArt, 201);
  EXPECT_TRUE(Sichtbar(F->SchalterGroupBox->SchalterEdit));
  EXPECT_FALSE(Sichtbar(F->SchalterGroupBox->SchalterTextAendernPanelAUS));
  for (const QString &t : {QString("L"), QString("Licht Halle"), QString(60, QChar('W'))}) {
    const int vorher = F->SchalterGroupBox->SchalterTextAendernPanel->width(), vorherAn = F->SchalterGroupBox->SchalterTextAendernPanelAN->width();
    F->SchalterGroupBox->SchalterEdit->setText(t);
    const int w = QFontMetrics(F->SchalterGroupBox->SchalterTextAendernPanelAN->font()).horizontalAdvance(t);
    // Under 16 pixels of text the panel is 46 wide and the key 20. Under 100 they are w + 34 and w
    // + 6, so "L" stays at 46 and 20. From 100 on, both keep their last width.
    EXPECT_EQ(F->SchalterGroupBox->SchalterTextAendernPanel->width(), w < 16 ? 46 : w < 100 ? w + 34 : vorher) << t.toStdString();
    EXPECT_EQ(F->SchalterGroupBox->SchalterTextAendernPanelAN->width(), w < 16 ? 20 : w < 100 ? w + 6 : vorherAn) << t.toStdString();
    EXPECT_EQ(F->SchalterGroupBox->SchalterTextAendernPanelAN->text(), t);
  }
  F->SchalterGroupBox->SchalterEdit->setText("Licht");
  // the key preview toggles raised and red / lowered and green
  EXPECT_EQ(F->SchalterGroupBox->SchalterTextAendernPanelAN->frameShadow(), QFrame::Raised);
  // A click on the key preview switches it from raised to sunken and its background to green.
  QTest::mouseClick(F->SchalterGroupBox->SchalterTextAendernPanelAN, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(F->SchalterGroupBox->SchalterTextAendernPanelAN->frameShadow(), QFrame::Sunken);
  EXPECT_EQ(F->SchalterGroupBox->SchalterTextAendernPanelAN->palette().color(QPalette::Window), QColor(0, 128, 0));
  // the picture choice: shown beside its button, a button takes its Tag
  F->SchalterGroupBox->SchalterTextAendernPictureButonSpeedB->click();
  ASSERT_TRUE(Sichtbar(F->PicturePanel));
  F->PicturePanel->PicturePanelKnopf[5]->click(); // the second row of the third column: Tag 4
  EXPECT_FALSE(Sichtbar(F->PicturePanel));
  EXPECT_EQ(SchalterBildNr, 4);
  // colour
  TDialogAntwort farbe;
  farbe.Ergebnis = mrOk;
  farbe.Farbe = QColor(0, 0, 255);
  Programm.Dialoge.ErwarteDialog(TDialogTyp::Farbe, farbe);
  F->SchalterGroupBox->SchalterTextAendernFarbeButonSpeedB->click();
  // OK without a chosen number keeps the element's number
  F->SchalterGroupBox->SchalterMagnetArtListBox->clearSelection();
  F->SchalterGroupBox->SchalterOKButton->click();
  // The kind chosen with the radio button is stored, so the on key now works as a push-button.
  EXPECT_EQ(s->TasterSchalter, 201);
  EXPECT_EQ(s->Beschriftung, "Licht");
  EXPECT_EQ(s->BildNr, 4);
  // No list entry was selected, so the element keeps its number 4.
  EXPECT_EQ(s->MagnetArtNummer, 4);
  EXPECT_EQ(s->ANTaste->Tag, 3); // it works as a push-button now
  EXPECT_EQ(TColorZuQColor(s->Farbe), QColor(0, 0, 255));
  EXPECT_FALSE(s->InBearbeitung);
  EXPECT_TRUE(GleisplanGeaendert);
  // Abbrechen changes nothing
  QTest::mouseClick(s->ANTaste, Qt::LeftButton, {}, QPoint(3, 3));
  F->SchalterGroupBox->SchalterEdit->setText("Anders");
  F->SchalterGroupBox->SchalterAbbrechenButton->click();
  EXPECT_EQ(s->Beschriftung, "Licht");
  EXPECT_FALSE(Sichtbar(F->SchalterGroupBox));
}

// Each floating panel moves by exactly the drag: a press near its bottom right, a move by (30,
// 12), then the release.
TEST_F(EditorTest, PanelsFollowTheMouseAndAHiddenEditIsLeft) {
  Betreten();
  F->show();
  QApplication::setActiveWindow(F);
  // every floating panel and dialog of the editor moves by the same drag on its background
  for (QWidget *p : std::initializer_list<QWidget *>{F->Elementpanel, F->SettingsPanel, F->NrAuswahlGroupBox,
                                                      F->MagnetArtNrAuswahlGroupBox, F->LokAnzeigeAuswahlPanel,
                                                      F->TextAendernGroupBox, F->SchalterGroupBox}) {
    p->show();
    p->raise();
    const QPoint vorher = p->pos();
    const QPoint lokal(p->width() - 3, p->height() - 3), global = p->mapToGlobal(lokal);
    QMouseEvent druck(QEvent::MouseButtonPress, lokal, global, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(p, &druck);
    QMouseEvent zug(QEvent::MouseMove, lokal + QPoint(30, 12), global + QPoint(30, 12), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(p, &zug);
    // The release is at the pressed point, yet the panel stays moved, because the move event alone
    // moves it.
    QMouseEvent los(QEvent::MouseButtonRelease, lokal, global, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(p, &los);
    EXPECT_EQ(p->pos(), vorher + QPoint(30, 12)) << p->objectName().toStdString();
    p->hide();
  }
  // the focused accessory edit is left when a click on the plan hides its panel
  TGleisBildElement *weiche = Setzen(62, 10, 10);
  TSettingsPanel *s = Oeffnen(weiche);
  s->MagnetArtikelNrEdit->setFocus();
  ASSERT_TRUE(s->MagnetArtikelNrEdit->hasFocus());
  s->MagnetArtikelNrEdit->setText("11");
  // The plan click hides the panel while its accessory edit has the focus, so the edit is left and
  // 11 is stored.
  Zelle(40, 25);
  EXPECT_FALSE(Sichtbar(s));
  EXPECT_EQ(weiche->MagnetArtNr, 11);
}

}  // namespace KALVATRON_DATEI
