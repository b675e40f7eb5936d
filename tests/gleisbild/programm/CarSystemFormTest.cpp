// The car-system window in the whole program: loading and saving its file, the editor with
// palette, rotation and settings boxes, and the operation clicks that switch accessories.

#include "TestBilder.h"
#include "gleisbild/CarSystemTestHilfe.h"
#include "BusRekorder.h"
#include "TestProgramm.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/LogBuchForm.h"
#include "gleisbild/CarSystemElement.h"
#include "gleisbild/CarSystemForm.h"
#include "plattform/Hilfe.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// A small crossroads: a two-lane road with a stop point, a bus stop, a branch and a crossing.
QList<TCarSystemEintrag> KleinesLayout() {
  // Names a tile the way the editor does: type in three digits, column and row in four digits
  // each, for example type 2 at column 1, row 1 gives CarSystemElement_002_0001_0001.
  auto K = [](int Typ, int Drehung, int c, int d, int Nr = 0, bool Stop = false, bool Halt = false) {
    return Kachel("CarSystemElement_" + QString("%1_%2_%3").arg(Typ, 3, 10, QChar('0')).arg(c, 4, 10, QChar('0')).arg(d, 4, 10, QChar('0')),
                  c, d, Typ, Drehung, Nr, Stop, Halt);
  };
  // Twenty-four tiles; the last, type 40 at column 7 row 1, is the one whose hint the round-trip
  // test checks.
  return {K(1, 1, 1, 1),   K(2, 1, 2, 1, 21, true), K(12, 1, 3, 1, 12), K(2, 1, 4, 1, 22, false, true),
          K(1, 4, 5, 1),   K(2, 4, 1, 2),           K(2, 4, 3, 2),      K(2, 4, 5, 2),
          K(12, 10, 1, 3), K(2, 1, 2, 3),           K(15, 1, 3, 3, 15), K(2, 1, 4, 3),
          K(12, 4, 5, 3),  K(2, 4, 1, 4),           K(2, 4, 3, 4),      K(2, 4, 5, 4),
          K(1, 10, 1, 5),  K(9, 1, 2, 5, 9),        K(12, 7, 3, 5),     K(2, 1, 4, 5, 7, true),
          K(1, 7, 5, 5),   K(7, 4, 2, 6),           K(17, 4, 2, 7),     K(40, 1, 7, 1)};
}

// F is the program's shared car-system window; every test writes its layout to
// Projekte/Anlage/Anlage.Car under the test program's folder before opening it.
class CarSystemFensterTest : public ::testing::Test {
protected:
  void SetUp() override {
    ProjektName = "Anlage";
    Datei = P.Pfad("Projekte/Anlage/Anlage.Car");
    QDir().mkpath(P.Pfad("Projekte/Anlage"));
    F = CarSystemForm;
    ASSERT_NE(F, nullptr);
    // A fresh recorder per test, so accessory messages from earlier tests are not seen.
    Sonde = std::make_unique<TBusRekorder>("MagSonde", QList<int>{WM_MAG});
  }
  void TearDown() override {
    // The recorder goes first; then every test must have used up each dialog answer it queued.
    Sonde.reset();
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  }

  // ASSERT inside this helper only returns from the helper, so the calling test goes on even when
  // writing fails.
  void DateiMit(const QList<TCarSystemEintrag> &l) { ASSERT_TRUE(TCarSystemDatei::Schreiben(Datei, l)); }
  QByteArray Inhalt(const QString &Pfad) const {
    QByteArray b;
    DateiLesen(Pfad, b);
    return b;
  }
  // Returns nullptr when no tile has the name, which tests use to prove a tile was deleted.
  TCarSystemElement *Element(const QString &Name) const {
    for (TCarSystemElement *e : F->Elemente())
      if (e->Name() == Name) return e;
    return nullptr;
  }
  // A click on the paint box at its own coordinates.
  void Hintergrund(int x, int y, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(F->CarSystemHintergrundPaintBox, b, {}, QPoint(x, y));
  }
  // Clicks at (10, 10), inside any tile or button.
  void Klick(QWidget *w, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(w, b, {}, QPoint(10, 10)); }
  bool LogEnthaelt(const QString &t) const {
    for (const QString &z : LogBuchForm->Zeilen())
      if (z.contains(t)) return true;
    return false;
  }

  TTestProgramm P;
  TCarSystemForm *F = nullptr;
  QString Datei;
  std::unique_ptr<TBusRekorder> Sonde;
};
} // namespace

TEST_F(CarSystemFensterTest, OeffnenUndSpeichernGibtDieselbeDatei) {
  DateiMit(KleinesLayout());
  const QByteArray Vorher = Inhalt(Datei);
  // Every loaded tile starts at position 0 and is a direct child of the window.
  ASSERT_TRUE(F->Open_CarSystem(Datei));
  ASSERT_EQ(F->Elemente().size(), KleinesLayout().size());
  EXPECT_EQ(F->Eintraege(), KleinesLayout());
  for (TCarSystemElement *e : F->Elemente()) {
    EXPECT_EQ(e->CarStellung(), 0);
    EXPECT_EQ(e->parentWidget(), F);
    EXPECT_TRUE(e->toolTip().isEmpty()); // placed tiles carry their hint without showing it
  }
  EXPECT_EQ(Element("CarSystemElement_040_0007_0001")->Hint, "Abzweigung 1 spurig");
  const QString Kopie = P.Pfad("Projekte/Anlage/Kopie.Car");
  // Saving the opened layout gives byte for byte the file it came from.
  ASSERT_TRUE(F->Save_CarSystem(Kopie));
  EXPECT_EQ(Inhalt(Kopie), Vorher);
  // Opening again replaces the layout.
  ASSERT_TRUE(F->Open_CarSystem(Kopie));
  EXPECT_EQ(F->Elemente().size(), KleinesLayout().size());
}

// A missing file counts as a successful open: the layout is empty and an empty file with the
// header and a count of 000 is written with CRLF line ends.
TEST_F(CarSystemFensterTest, FehlendeDateiWirdLeerAngelegt) {
  DateiMit(KleinesLayout());
  ASSERT_TRUE(F->Open_CarSystem(Datei));
  QFile::remove(Datei);
  EXPECT_TRUE(F->Open_CarSystem(Datei));
  EXPECT_TRUE(F->Elemente().isEmpty());
  EXPECT_EQ(Inhalt(Datei), QByteArray("****************** Carsystem  ********************\r\n"
                                      "Anzahl elemente : 000\r\nReserve\r\n"));
}

TEST_F(CarSystemFensterTest, BeschaedigteDateiWirdNurNachEchterAenderungUeberschrieben) {
  QStringList z = TCarSystemDatei::Zeilen(KleinesLayout().mid(0, 5));
  // The replaced line lies inside the third tile's entry, so reading stops there and the error
  // names element 003.
  z[3 + 2 * 7 + 1] = "Left 00x3"; // tile 3
  ASSERT_TRUE(z[3 + 2 * 7 + 1] != z[3 + 2 * 7]);
  const QByteArray Kaputt = Win1252Kodieren(z.join("\r\n") + "\r\n");
  P.DateiSchreiben("Projekte/Anlage/Anlage.Car", Kaputt);

  P.Dialoge.Erwarte("Element 003 Left", mrOk);
  // The open fails but keeps the two tiles read before the damaged one.
  EXPECT_FALSE(F->Open_CarSystem(Datei));
  EXPECT_EQ(F->Eintraege(), KleinesLayout().mid(0, 2));
  EXPECT_TRUE(LogEnthaelt("Element 003 Left"));

  // Operation: a background click and the exit button write nothing.
  F->show();
  // In operation a background click is no edit, and the exit button closes the window without
  // saving.
  Hintergrund(100, 100);
  EXPECT_FALSE(CarSystemGeaendert);
  Klick(F->SpeedBCarSystemExit);
  EXPECT_FALSE(F->isVisible());
  EXPECT_EQ(Inhalt(Datei), Kaputt);

  // Editor without an edit: background clicks, leaving by both buttons.
  F->show();
  // Entering and leaving the editor by either button, with clicks that change nothing, leaves the
  // damaged file as it is and makes no backup.
  Klick(F->SpeedBCarSystemEditor);
  Hintergrund(100, 100);
  Hintergrund(5, 5, Qt::RightButton);
  Klick(F->SpeedBCarSystemEditor);
  Klick(F->SpeedBCarSystemEditor);
  Klick(F->SpeedBCarSystemPanel);
  Hintergrund(100, 100);
  Klick(F->SpeedBCarSystemExit);
  Klick(F->SpeedBCarSystemExit);
  EXPECT_EQ(Inhalt(Datei), Kaputt);
  EXPECT_FALSE(QFile::exists(Datei + ".bak"));

  // A real edit: the damaged file is kept as .bak, then the layout is written.
  F->show();
  Klick(F->SpeedBCarSystemEditor);
  // A right click in the editor rotates the second tile from 1 to 4 and marks the layout as
  // changed.
  Klick(F->Elemente()[1], Qt::RightButton);
  EXPECT_TRUE(CarSystemGeaendert);
  // Leaving the editor after a real edit first copies the damaged file to .bak, logs that, and
  // then writes the layout.
  Klick(F->SpeedBCarSystemEditor);
  EXPECT_EQ(Inhalt(Datei + ".bak"), Kaputt);
  EXPECT_TRUE(LogEnthaelt("Anlage.Car.bak"));
  TCarSystemDatei r;
  ASSERT_TRUE(r.Lesen(Datei));
  ASSERT_EQ(r.Elemente.size(), 2);
  EXPECT_EQ(r.Elemente[1].Drehung, 4);
  // The next save needs no backup any more.
  QFile::remove(Datei + ".bak");
  Klick(F->SpeedBCarSystemEditor);
  Klick(F->Elemente()[1], Qt::RightButton);
  Klick(F->SpeedBCarSystemEditor);
  EXPECT_FALSE(QFile::exists(Datei + ".bak"));
}

TEST_F(CarSystemFensterTest, SicherungFolgtKeinemVerlinktenProjektordner) {
  // The project folder is a link to a folder elsewhere that holds a damaged file and an older
  // backup; the backup before the save would land there, so it is refused and nothing is written.
  QTemporaryDir draussen;
  ASSERT_TRUE(draussen.isValid());
  QStringList z = TCarSystemDatei::Zeilen(KleinesLayout().mid(0, 5));
  z[3 + 2 * 7 + 1] = "Left 00x3";
  const QByteArray Kaputt = Win1252Kodieren(z.join("\r\n") + "\r\n");
  ASSERT_TRUE(DateiAtomarSchreiben(draussen.filePath("Anlage.Car"), Kaputt));
  ASSERT_TRUE(DateiAtomarSchreiben(draussen.filePath("Anlage.Car.bak"), "ALT"));
  ASSERT_TRUE(QDir(P.Pfad("Projekte/Anlage")).removeRecursively());
  // The project folder is replaced by a symbolic link to the outside folder.
  ASSERT_TRUE(QFile::link(draussen.path(), P.Pfad("Projekte/Anlage")));

  P.Dialoge.Erwarte("Element 003 Left", mrOk);
  EXPECT_FALSE(F->Open_CarSystem(Datei));
  P.Dialoge.Erwarte("Carsystem Datei kann nicht gesichert werden", mrOk);
  // The backup is refused, so the save fails as a whole and both outside files keep their
  // contents.
  EXPECT_FALSE(F->Save_CarSystem(Datei));
  EXPECT_EQ(Inhalt(draussen.filePath("Anlage.Car.bak")), "ALT");
  EXPECT_EQ(Inhalt(draussen.filePath("Anlage.Car")), Kaputt);
  EXPECT_TRUE(LogEnthaelt("symbolische"));
}

TEST_F(CarSystemFensterTest, DoppelteNamenAusDerDateiWerdenEindeutig) {
  // Names clash regardless of case: STRASSE becomes STRASSE1; the third name gets "1" appended,
  // clashes with STRASSE1, gets "2" appended and ends as Strasse12; a clash with the window's own
  // exit button gets a suffix too.
  DateiMit({Kachel("Strasse", 1, 1, 2, 1), Kachel("STRASSE", 2, 1, 2, 1), Kachel("Strasse", 3, 1, 7, 1),
            Kachel("speedbcarsystemexit", 4, 1, 1, 1)});
  ASSERT_TRUE(F->Open_CarSystem(Datei));
  QStringList Namen;
  for (TCarSystemElement *e : F->Elemente()) Namen << e->Name();
  EXPECT_EQ(Namen, (QStringList{"Strasse", "STRASSE1", "Strasse12", "speedbcarsystemexit1"}));
  // The window's button keeps its name; only the tile is renamed.
  EXPECT_EQ(F->SpeedBCarSystemExit->objectName(), "SpeedBCarSystemExit");
}

TEST_F(CarSystemFensterTest, PaletteUndEinfuegen) {
  DateiMit({});
  ASSERT_TRUE(F->Open_CarSystem(Datei));
  F->show();
  // The palette button only works in the editor.
  EXPECT_FALSE(F->SpeedBCarSystemPanel->isEnabled());
  Klick(F->SpeedBCarSystemEditor);
  // Mode 2 is the editor with grid, 4 is insert mode with the palette, 1 is operation.
  EXPECT_EQ(CarSystemModus, 2);
  EXPECT_TRUE(CarSystemRasterAnzeigen);
  EXPECT_EQ(F->SpeedBCarSystemExit->toolTip(), "Editor beenden");
  ASSERT_TRUE(F->SpeedBCarSystemPanel->isEnabled());
  Klick(F->SpeedBCarSystemPanel);
  EXPECT_EQ(CarSystemModus, 4);
  EXPECT_EQ(F->SpeedBCarSystemPanel->toolTip(), QString::fromUtf8("einfügen beenden"));
  ASSERT_TRUE(F->CarSystemElementpanel->isVisible());
  const auto &Palette = F->CarSystemElementpanel->Elemente();
  // The palette offers 82 tiles; the fifth is a type 2 tile at rotation 1.
  ASSERT_EQ(Palette.size(), 82);
  EXPECT_EQ(Palette[4]->pos(), QPoint(6, 27));
  EXPECT_EQ(Palette[4]->CarElementTyp(), 2);
  EXPECT_EQ(Palette[81]->CarElementTyp(), 17);
  EXPECT_EQ(Palette[81]->pos(), QPoint(27, 6 + 21 * 20));
  EXPECT_EQ(Palette[4]->toolTip(), "Gerade 2 Spurig");
  EXPECT_EQ(Palette[4]->Tag, CarPaletteTag);

  // Choosing a palette tile frames it.
  Klick(Palette[4]);
  EXPECT_EQ(CarAuswahlTyp, 2);
  EXPECT_EQ(CarAuswahlDrehung, 1);
  EXPECT_TRUE(Palette[4]->AuswahlRahmen());
  // Choosing another palette tile moves the frame and takes that tile's rotation.
  Klick(Palette[6]); // 2/7
  EXPECT_FALSE(Palette[4]->AuswahlRahmen());
  EXPECT_EQ(CarAuswahlDrehung, 7);
  Klick(Palette[4]);

  // The grid line left of column 1 belongs to the paint box: three tiles in one cell.
  for (int i = 0; i < 3; ++i) Hintergrund(0, 5);
  ASSERT_EQ(F->Elemente().size(), 3);
  EXPECT_EQ(F->Elemente()[0]->Name(), "CarSystemElement_002_0001_0001");
  EXPECT_EQ(F->Elemente()[1]->Name(), "CarSystemElement_002_0001_00011");
  EXPECT_EQ(F->Elemente()[2]->Name(), "CarSystemElement_002_0001_000112");
  // A tile's position is (21 × column, 10 + 21 × row), here (21, 31) for column 1, row 1.
  EXPECT_EQ(F->Elemente()[0]->pos(), QPoint(21, 31));
  // Column 10, row 20, and outside the grid.
  Hintergrund(21 * 9 + 5, 21 * 19 + 5);
  ASSERT_EQ(F->Elemente().size(), 4);
  EXPECT_EQ(F->Elemente()[3]->pos(), QPoint(210, 430));
  // Column 11 and row 21 lie outside the 10 by 20 grid and place nothing.
  Hintergrund(21 * 10 + 5, 5);
  Hintergrund(5, 21 * 20 + 5);
  EXPECT_EQ(F->Elemente().size(), 4);

  // A click on the palette's background clears the choice.
  QTest::mouseClick(F->CarSystemElementpanel, Qt::LeftButton, {}, QPoint(95, 300));
  EXPECT_EQ(CarAuswahlTyp, 0);
  EXPECT_FALSE(Palette[4]->AuswahlRahmen());
  Hintergrund(50, 50);
  EXPECT_EQ(F->Elemente().size(), 4);

  // Leaving the editor writes the layout.
  Klick(F->SpeedBCarSystemEditor);
  EXPECT_EQ(CarSystemModus, 1);
  EXPECT_FALSE(F->CarSystemElementpanel->isVisible());
  EXPECT_FALSE(CarSystemRasterAnzeigen);
  TCarSystemDatei r;
  ASSERT_TRUE(r.Lesen(Datei));
  EXPECT_EQ(r.Elemente, F->Eintraege());
  EXPECT_EQ(r.Elemente.size(), 4);
}

TEST_F(CarSystemFensterTest, RechtsklickDrehtImEditor) {
  DateiMit({Kachel("A", 1, 1, 4, 1), Kachel("B", 2, 1, 4, 2)});
  ASSERT_TRUE(F->Open_CarSystem(Datei));
  F->show();
  TCarSystemElement *a = Element("A"), *b = Element("B");
  // In operation a right click does not rotate.
  Klick(a, Qt::RightButton); // operation: no rotation
  EXPECT_EQ(a->CarDrehung(), 1);
  Klick(F->SpeedBCarSystemEditor);
  QList<int> Folge;
  for (int i = 0; i < 4; ++i) {
    Klick(a, Qt::RightButton);
    Folge << a->CarDrehung();
  }
  // In the editor, rotation steps 1, 4, 7, 10 and back to 1; the tile at rotation 2 keeps it, and
  // no accessory message is sent.
  EXPECT_EQ(Folge, (QList<int>{4, 7, 10, 1}));
  Klick(b, Qt::RightButton);
  EXPECT_EQ(b->CarDrehung(), 2);
  EXPECT_TRUE(CarSystemGeaendert);
  EXPECT_TRUE(Sonde->Paare(WM_MAG).isEmpty());
}

TEST_F(CarSystemFensterTest, BetriebsklickSchaltetDasMagnetartikel) {
  DateiMit({Kachel("Abzweig", 1, 1, 9, 1, 12), Kachel("OhneNummer", 2, 1, 4, 1, 0),
            Kachel("Bogen", 3, 1, 1, 1, 5), Kachel("Stop", 4, 1, 2, 1, 30, true),
            Kachel("Halt", 5, 1, 7, 1, 31, false, true)});
  ASSERT_TRUE(F->Open_CarSystem(Datei));
  F->show();
  TCarSystemElement *a = Element("Abzweig");
  // Image row 21 is position 0 of the branch and row 42 is position 1.
  EXPECT_EQ(a->BildZeile(), 21);
  Klick(a);
  // An operation click on a branch with accessory 12 sends position 1; the next click sends 0 and
  // the picture row swaps back.
  EXPECT_EQ(Sonde->Paare(WM_MAG), (QList<QPair<int, int>>{{12, 1}}));
  EXPECT_EQ(a->BildZeile(), 42);
  Klick(a);
  EXPECT_EQ(Sonde->Paare(WM_MAG), (QList<QPair<int, int>>{{12, 1}, {12, 0}}));
  EXPECT_EQ(a->BildZeile(), 21);

  Sonde->Liste.clear();
  TCarSystemElement *o = Element("OhneNummer");
  // A tile without an accessory number sends nothing, and the curve tile switches nothing even
  // though it has number 5.
  Klick(o);
  EXPECT_TRUE(Sonde->Paare(WM_MAG).isEmpty());
  EXPECT_EQ(o->BildZeile(), 0);
  Klick(Element("Bogen"));
  EXPECT_TRUE(Sonde->Paare(WM_MAG).isEmpty());
  EXPECT_EQ(Element("Bogen")->CarStellung(), 0);

  TCarSystemElement *s = Element("Stop"), *h = Element("Halt");
  // A stop point starts on row 21 and a bus stop on row 42; a click sends position 1 and swaps the
  // rows.
  EXPECT_EQ(s->BildZeile(), 21);
  EXPECT_EQ(h->BildZeile(), 42);
  Klick(s);
  Klick(h);
  EXPECT_EQ(Sonde->Paare(WM_MAG), (QList<QPair<int, int>>{{30, 1}, {31, 1}}));
  EXPECT_EQ(s->BildZeile(), 42);
  EXPECT_EQ(h->BildZeile(), 21);
  // Operation clicks are never counted as edits.
  EXPECT_FALSE(CarSystemGeaendert);

  // In the editor a click switches nothing.
  Sonde->Liste.clear();
  Klick(F->SpeedBCarSystemEditor);
  Klick(a);
  EXPECT_TRUE(Sonde->Paare(WM_MAG).isEmpty());
}

TEST_F(CarSystemFensterTest, EinstellungsboxenImEditor) {
  DateiMit({Kachel("Gerade", 1, 1, 2, 1), Kachel("Abzweig", 2, 1, 15, 1, 7), Kachel("Bogen", 3, 1, 13, 1)});
  ASSERT_TRUE(F->Open_CarSystem(Datei));
  F->show();
  Klick(F->SpeedBCarSystemEditor);
  // Box1 serves straight and branch tiles; Box2 serves the curve tile.
  QGroupBox *Box1 = F->CarsystemSettingsStopGroupBox, *Box2 = F->CarsystemSettingsStopGroupBox2;
  QLineEdit *Edit = F->CarSystemSettingsStopMagnetArtEdit;
  TCarSystemElement *g = Element("Gerade");

  Klick(g);
  ASSERT_TRUE(Box1->isVisible());
  EXPECT_FALSE(Box2->isVisible());
  EXPECT_EQ(Box1->title(), "Gerade");
  EXPECT_TRUE(F->CarSystemSettingsStopstelleCheckBox->isVisible());
  EXPECT_FALSE(F->CarSystemSettingsAbzweigLabel->isVisible());
  // For a straight tile the accessory field only appears once a stop flag is ticked.
  EXPECT_FALSE(Edit->isVisible());
  EXPECT_FALSE(CarSystemGeaendert); // opening a box is no edit

  F->CarSystemSettingsStopstelleCheckBox->click();
  EXPECT_TRUE(g->CarStopstelle());
  EXPECT_EQ(Box1->title(), "Stopstelle Gerade");
  EXPECT_TRUE(Edit->isVisible());
  EXPECT_TRUE(CarSystemGeaendert);
  Edit->selectAll();
  // Letters are dropped from the field, so typing "1a2" gives 12 and the tile takes it at once.
  QTest::keyClicks(Edit, "1a2");
  EXPECT_EQ(Edit->text(), "12");
  EXPECT_EQ(g->CarMagnetArtNr(), 12);
  EXPECT_EQ(g->BildZeile(), 21);

  // An emptied edit is reported once and keeps the number.
  P.Dialoge.Erwarte("'' ist kein", mrOk);
  Edit->selectAll();
  QTest::keyClick(Edit, Qt::Key_Backspace);
  QTest::keyClick(Edit, Qt::Key_Return);
  EXPECT_EQ(g->CarMagnetArtNr(), 12);
  QTest::keyClicks(Edit, "9");
  EXPECT_EQ(g->CarMagnetArtNr(), 9);

  // The two flags exclude each other: ticking bus stop clears stop point, and the caption takes
  // the ticked flag's word.
  F->CarSystemSettingsHaltestelleCheckBox->click();
  EXPECT_FALSE(g->CarStopstelle());
  EXPECT_TRUE(g->CarHaltestelle());
  EXPECT_FALSE(F->CarSystemSettingsStopstelleCheckBox->isChecked());
  EXPECT_EQ(Box1->title(), "Haltestelle Gerade");
  F->CarSystemSettingsHaltestelleCheckBox->click();
  EXPECT_FALSE(g->CarHaltestelle());
  // With neither flag ticked the field hides and the picture row goes back to 0.
  EXPECT_FALSE(Edit->isVisible());
  EXPECT_EQ(g->BildZeile(), 0);

  // A branch shows the label instead of the stop check box and its accessory number 7.
  Klick(Element("Abzweig"));
  EXPECT_EQ(Box1->title(), "Abzweig Abzweig");
  EXPECT_FALSE(F->CarSystemSettingsStopstelleCheckBox->isVisible());
  EXPECT_TRUE(F->CarSystemSettingsAbzweigLabel->isVisible());
  EXPECT_TRUE(Edit->isVisible());
  EXPECT_EQ(Edit->text(), "7");
  // A click on the box's own background closes it.
  QTest::mouseClick(Box1, Qt::LeftButton, {}, QPoint(150, 160)); // the box's background
  EXPECT_FALSE(Box1->isVisible());

  Klick(Element("Bogen"));
  EXPECT_FALSE(Box1->isVisible());
  ASSERT_TRUE(Box2->isVisible());
  EXPECT_EQ(Box2->title(), "Bogen");
  // Deleting through Box2 removes the tile and clears the selection.
  Klick(F->CarSystemSettingsLoesschenSpeedBtn2);
  EXPECT_FALSE(Box2->isVisible());
  EXPECT_EQ(Element("Bogen"), nullptr);
  EXPECT_EQ(CarAusgewaehltesElement, nullptr);
  EXPECT_EQ(F->Elemente().size(), 2);

  Klick(F->SpeedBCarSystemExit); // leaves the editor and writes
  TCarSystemDatei r;
  ASSERT_TRUE(r.Lesen(Datei));
  // The straight tile keeps accessory 9 in the file although both its flags are off again.
  EXPECT_EQ(r.Elemente, (QList<TCarSystemEintrag>{Kachel("Gerade", 1, 1, 2, 1, 9), Kachel("Abzweig", 2, 1, 15, 1, 7)}));
}

TEST_F(CarSystemFensterTest, HilfeUndHilfekontext) {
  F->show();
  F->resize(460, 560);
  // Showing the window sets help context 6000.
  EXPECT_EQ(HelpKontext, 6000);
  // The exit button sits 35 pixels left of the panel's right edge.
  EXPECT_EQ(F->SpeedBCarSystemExit->x(), F->SpeedBtnCarsystemPanel2->width() - 35);
  Klick(F->SpeedBHaltestellenHilfe);
  EXPECT_EQ(LetzteHilfeAnfrage().Datei, "KALVATRON.hlp");
  EXPECT_EQ(LetzteHilfeAnfrage().Thema, "IDH_carsystem");
}

TEST_F(CarSystemFensterTest, BildschirmfotoMitKleinemLayout) {
  DateiMit(KleinesLayout());
  ASSERT_TRUE(F->Open_CarSystem(Datei));
  F->show();
  Klick(Element("CarSystemElement_012_0003_0001")); // branch switched: red arrow
  Klick(F->SpeedBCarSystemEditor);
  Klick(F->SpeedBCarSystemPanel);
  // Palette tile 64 is type 12 at rotation 1.
  Klick(F->CarSystemElementpanel->Elemente()[64]); // 12/1 chosen
  const QImage Bild = F->grab().toImage();
  const QString Pfad = TestBildPfad("CarSystemForm.png");
  EXPECT_TRUE(Bild.save(Pfad, "PNG")) << Pfad.toStdString();
  // The tile at column 2, row 1 shows its picture, the grid is drawn.
  const QImage z = Bild.copy(42, 31, 20, 20);
  int Dunkel = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) Dunkel += qGray(z.pixel(x, y)) < 128;
  EXPECT_GT(Dunkel, 50);
  // The centre of an empty cell in column 8 is white.
  EXPECT_EQ(QColor(Bild.pixel(20 + 21 * 8 + 10, 30 + 21 * 10 + 10)), QColor(Qt::white));
}

TEST_F(CarSystemFensterTest, SchliessenUeberDieTitelleisteSchreibtNichts) {
  // Only showing the window changes the help context; creating it does not.
  EXPECT_EQ(HelpKontext, 1001); // creating the window leaves the help context alone
  DateiMit({Kachel("A", 1, 1, 4, 1)});
  const QByteArray Vorher = Inhalt(Datei);
  ASSERT_TRUE(F->Open_CarSystem(Datei));
  F->show();
  Klick(F->SpeedBCarSystemEditor);
  Klick(F->SpeedBCarSystemPanel);
  // In insert mode a right click does not rotate; back in editor mode it does.
  Klick(Element("A"), Qt::RightButton); // insert mode: no rotation
  EXPECT_EQ(Element("A")->CarDrehung(), 1);
  Klick(F->SpeedBCarSystemPanel);
  Klick(Element("A"), Qt::RightButton);
  EXPECT_TRUE(CarSystemGeaendert);
  // Closing the window throws the edit away without saving.
  F->close();
  EXPECT_EQ(Inhalt(Datei), Vorher);
  // Shown again, the window is in operation with the editor's controls put away.
  F->show();
  // Showing it again starts in operation with the change flag, grid, palette and palette button
  // all reset.
  EXPECT_EQ(CarSystemModus, 1);
  EXPECT_FALSE(CarSystemGeaendert);
  EXPECT_FALSE(CarSystemRasterAnzeigen);
  EXPECT_FALSE(F->CarSystemElementpanel->isVisible());
  EXPECT_FALSE(F->SpeedBCarSystemPanel->isEnabled());
  EXPECT_EQ(F->SpeedBCarSystemEditor->toolTip(), QString::fromUtf8("Editor öffnen"));
}

TEST_F(CarSystemFensterTest, EinstellungsboxenZeigenIhreUeberschriftGanz) {
  // Names as the editor makes them, one with the suffix that makes it unique: the boxes' captions
  // are drawn whole and the boxes stay inside the window.
  const QString Lang = "CarSystemElement_002_0010_0020123";
  DateiMit({Kachel(Lang, 10, 20, 2, 1, 5, false, true), Kachel("CarSystemElement_007_0009_0020", 9, 20, 7, 1),
            Kachel("CarSystemElement_012_0010_0019", 10, 19, 12, 1, 12),
            Kachel("CarSystemElement_017_0009_0019", 9, 19, 17, 1), Kachel("Kurz", 1, 1, 2, 1)});
  ASSERT_TRUE(F->Open_CarSystem(Datei));
  F->show();
  Klick(F->SpeedBCarSystemEditor);
  QGroupBox *Box1 = F->CarsystemSettingsStopGroupBox, *Box2 = F->CarsystemSettingsStopGroupBox2;
  // Asks the style where the caption is drawn and requires that room to be at least the text's
  // width, inside the box, with the box inside the window.
  auto GanzZuSehen = [&](QGroupBox *Box, const QString &Titel) {
    SCOPED_TRACE(Titel.toStdString());
    ASSERT_TRUE(Box->isVisible());
    EXPECT_EQ(Box->title(), Titel);
    QStyleOptionGroupBox o;
    o.initFrom(Box);
    o.text = Box->title();
    o.textAlignment = Box->alignment();
    o.lineWidth = 1;
    o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect Feld = Box->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, Box);
    EXPECT_GE(Feld.width(), Box->fontMetrics().horizontalAdvance(Titel));
    EXPECT_TRUE(Box->rect().contains(Feld));
    EXPECT_TRUE(F->rect().contains(Box->geometry()));
  };
  struct TFall {
    QString Kachel;
    QGroupBox *Box;
    QString Titel;
  };
  const TFall Faelle[] = {
      {Lang, Box1, "Haltestelle " + Lang},
      {"CarSystemElement_007_0009_0020", Box1, "CarSystemElement_007_0009_0020"},
      {"CarSystemElement_012_0010_0019", Box1, "Abzweig CarSystemElement_012_0010_0019"},
      {"CarSystemElement_017_0009_0019", Box2, "CarSystemElement_017_0009_0019"},
  };
  for (const TFall &f : Faelle) {
    Klick(Element(f.Kachel));
    GanzZuSehen(f.Box, f.Titel);
  }
  // Ticking a flag makes the caption longer.
  Klick(Element("CarSystemElement_007_0009_0020"));
  F->CarSystemSettingsStopstelleCheckBox->click();
  GanzZuSehen(Box1, "Stopstelle CarSystemElement_007_0009_0020");
  // A short caption gives the box its own width back.
  Klick(Element("Kurz"));
  GanzZuSehen(Box1, "Kurz");
  // Box1 grows for long captions and returns to its width of 170 for a short one.
  EXPECT_EQ(Box1->width(), 170);
}

TEST_F(CarSystemFensterTest, PaletteUndBoxLassenSichZiehen) {
  DateiMit({Kachel("A", 1, 1, 1, 1)});
  ASSERT_TRUE(F->Open_CarSystem(Datei));
  F->show();
  Klick(F->SpeedBCarSystemEditor);
  // Dragging a settings box by its background moves it and keeps it open.
  Klick(Element("A"));
  QGroupBox *Box = F->CarsystemSettingsStopGroupBox2;
  ASSERT_TRUE(Box->isVisible());
  const QPoint Vorher = Box->pos();
  // Pressing on the background, moving by (-10, 10) and releasing moves the box by that amount
  // without closing it; a click without movement closes it.
  QTest::mousePress(Box, Qt::LeftButton, {}, QPoint(150, 50));
  QTest::mouseMove(Box, QPoint(140, 60));
  QTest::mouseRelease(Box, Qt::LeftButton, {}, QPoint(140, 60));
  EXPECT_EQ(Box->pos(), Vorher + QPoint(-10, 10));
  EXPECT_TRUE(Box->isVisible());
  QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(150, 50));
  EXPECT_FALSE(Box->isVisible());

  Klick(F->SpeedBCarSystemPanel);
  TCarSystemElementpanel *Pal = F->CarSystemElementpanel;
  const QPoint PalVorher = Pal->pos();
  // The palette can be dragged by its background too, and moving it is no edit.
  QTest::mousePress(Pal, Qt::LeftButton, {}, QPoint(95, 300));
  QTest::mouseMove(Pal, QPoint(80, 320));
  QTest::mouseRelease(Pal, Qt::LeftButton, {}, QPoint(80, 320));
  EXPECT_EQ(Pal->pos(), PalVorher + QPoint(-15, 20));
  EXPECT_FALSE(CarSystemGeaendert);
}

// A wrong-case name is resolved once per open and per save; the save reaches the real file.
TEST_F(CarSystemFensterTest, FalschGeschriebenerPfadWirdEinmalAufgeloest) {
  DateiMit(KleinesLayout());
  const QByteArray Vorher = Inhalt(Datei);
  const QString Falsch = P.Pfad("projekte/ANLAGE/anlage.car");
  // PfadAufloesungen counts path look-ups, so the difference around each call must be exactly one.
  quint64 n = PfadAufloesungen();
  ASSERT_TRUE(F->Open_CarSystem(Falsch));
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  EXPECT_EQ(F->Eintraege(), KleinesLayout());
  P.DateiSchreiben("Projekte/Anlage/Anlage.Car", "alt\r\n");
  n = PfadAufloesungen();
  // The save goes to the existing Anlage.Car and makes no second file with the wrong-case name.
  ASSERT_TRUE(F->Save_CarSystem(Falsch));
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  EXPECT_EQ(Inhalt(Datei), Vorher);
  EXPECT_EQ(QDir(P.Pfad("Projekte/Anlage")).entryList(QDir::Files), QStringList{"Anlage.Car"});
  // a missing file is made empty in the real folder, once resolved as well
  QFile::remove(Datei);
  n = PfadAufloesungen();
  EXPECT_TRUE(F->Open_CarSystem(Falsch));
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  // The new empty file goes into the real folder but keeps the file name as the caller spelt it.
  EXPECT_EQ(QDir(P.Pfad("Projekte/Anlage")).entryList(QDir::Files), QStringList{"anlage.car"});
}

}  // namespace KALVATRON_DATEI
