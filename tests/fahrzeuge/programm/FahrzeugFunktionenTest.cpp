// The vehicle database window's decoder and function tabs: the fields shown and taken back through
// the file, the 9-16 strings of a decoder without them, the group captions by data format, names
// without "/", the function pictures cut from a sheet with one colour per cell, the chooser and
// its frames, the icon-set buttons, viewing the info files and the decoder name list.

#include "fahrzeuge/FahrzeugForm.h"

#include "EinstellungenDienstProtokoll.h"
#include "LogBuchRekorder.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/FunktionsIcons.h"
#include "core/Hilfsfunktionen.h"
#include "fahrzeuge/BildForm.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/WebForm.h"
#include "fahrzeuge/Zug.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/RahmenDienste.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Types through key events, not setText, so the edit's own key handling runs; the slash test
// relies on this to see a typed "/" dropped. Select-all plus Delete empties the edit first, so the
// new text replaces the old.
void Tippen(QLineEdit *e, const QString &Text) {
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Delete);
  for (const QChar c : Text) QTest::keyClick(e, char(c.unicode()));
}

// Selects a row the way a user would: the row is found by exact text, scrolled into view and
// clicked at the centre of its rectangle, so the list's click handlers run. Any number of matches
// other than one fails the test, and the ASSERT leaves only this helper.
void Klicken(QListWidget *l, const QString &Text) {
  const QList<QListWidgetItem *> z = l->findItems(Text, Qt::MatchExactly);
  ASSERT_EQ(z.size(), 1) << l->objectName().toStdString() << " " << Text.toStdString();
  l->scrollToItem(z[0]);
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(z[0]).center());
}

// Reads the first selected row, or "<keine>" when nothing is selected. A format outside the list
// therefore shows up as "<keine>" rather than an empty string.
QString Gewaehlt(const QListWidget *l) {
  const QList<QListWidgetItem *> s = l->selectedItems();
  return s.isEmpty() ? QString("<keine>") : s[0]->text();
}

// The list's rows in display order, used to check the decoder name list row by row.
QStringList Zeilen(const QListWidget *l) {
  QStringList r;
  for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
  return r;
}

// An icon is first rendered at 20 by 20 so its pixels can be compared with the 20 by 20 cells of
// the sheet.
QRgb Pixel(const QIcon &i, int x, int y) { return i.pixmap(20, 20).toImage().pixel(x, y); }
QRgb Pixel(const QPixmap &p, int x, int y) { return p.toImage().pixel(x, y); }

// Colour of cell n (0..50) in row Zeile (0 off, 1 on) of icon set Satz in the synthetic sheet.
QRgb Zellfarbe(int Satz, int Zeile, int n) { return qRgb(4 * n + 2, 60 * Satz + 20 * Zeile + 5, 250 - 4 * n); }

// Builds a picture sheet in which every cell has a colour of its own. The red and blue channels
// encode the cell number and the green channel encodes the set and row. For example, set 1, row 1,
// cell 3 is (14, 85, 238). The width and height just cover the last cell of set 2's on row, which
// starts 21 pixels below its off row. Gaps stay white.
QImage SynthetischesSheet() {
  QImage s(FunktionsIconZelle * FunktionsIconAnzahl + 20, 2 * FunktionsIconSatzHoehe + 41, QImage::Format_RGB32);
  s.fill(Qt::white);
  QPainter p(&s);
  // Cell 0 is painted as well, because the loop runs up to and including FunktionsIconAnzahl;
  // picture 0 is cut from it.
  for (int satz = 0; satz < 3; ++satz)
    for (int zeile = 0; zeile < 2; ++zeile)
      for (int n = 0; n <= FunktionsIconAnzahl; ++n)
        p.fillRect(FunktionsIconZelle * n, FunktionsIconSatzHoehe * satz + 21 * zeile, 20, 20,
                   QColor(Zellfarbe(satz, zeile, n)));
  return s;
}

const QString Wechsel = QString::fromUtf8("Daten wurden geändert. Speichern ?");

// "Alle" > "Loks" with the BR 01 (Motorola, every decoder and function field set), the Köf (DCC,
// no F9..F16 but 9-16 strings) and the V 36; a "Silberling" in "Wagen".
class FahrzeugFunktionen : public ::testing::Test {
protected:
  // The globals are set before the window is fetched. The file is written before DatenbankLaden,
  // so the window's tree is exactly the one built by BaumSpeichern. The window is shown first so
  // that its show-time work has already run when the tree loads.
  void SetUp() override {
    ProjektName = "Test";
    CentraleTyp = 0;
    StartMitParameter = false;
    AnzahlLokAdressen = 200;
    P.DateiSchreiben("Projekte/Test/.leer", "");
    Datei = P.Pfad("Projekte/Test/Fahrzeuge20.lda");
    FahrzeugDatenbankDatei = Datei;
    ASSERT_TRUE(BaumSpeichern());
    F = FahrzeugForm;
    ASSERT_TRUE(F);
    F->show();
    ASSERT_TRUE(F->DatenbankLaden(Datei));
  }

  // Every decoder and function field holds a non-default value, so the round trip through the file
  // notices any field that is lost. Function strings use one character per function for the active
  // flags, slash-separated names, and three digits per function for icons: F1 uses 009, F2 uses
  // 023 and F8 uses 099.
  static TFahrzeugDaten Br01() {
    TFahrzeugDaten d;
    d.Art = "Lok";
    d.Name = d.LokName = "BR 01";
    d.Adresse = 5;
    d.FahrzeugID = 11;
    d.MaxSpeed = 100;
    d.Lokdatenformat = 1;
    d.Folgeadresse1 = 201;
    d.Folgeadresse2 = 230;
    d.Folgeadresse3 = 255;
    d.DekoderName = "LokSound 5";
    d.DekoderInfo = "mit Rauch";
    d.DekoderInfoDatei1 = "/info/a.pdf";
    d.DekoderInfoDatei2 = "/info/b.jpg";
    d.Funktionen9_16 = true;
    d.FunktionAktiv1_8 = "10100001";
    d.FunktionName1_8 = "Licht/Horn/Dampf/F4/F5/F6/F7/Glocke";
    d.FunktionIcon1_8 = "009023000000000000000099";
    d.FunktionAktiv9_16 = "01000000";
    d.FunktionName9_16 = "A/Rangiergang/C/D/E/F/G/H";
    d.FunktionIcon9_16 = "000097000000000000000000";
    return d;
  }

  // Each node gets the same Name and LokName, plus a decoder name. The decoder names in tree order
  // are "LokSound 5", "Tams", "LokSound 5" and "loksound 5", which the decoder list test expects
  // to shrink to three rows.
  bool BaumSpeichern() {
    TFahrzeugBaum b;
    auto knoten = [&b](TFahrzeugKnoten *e, const QString &Name, const QString &Art, const QString &Dekoder) {
      TFahrzeugKnoten *k = b.NeuerKnoten(e);
      k->Daten.Art = Art;
      k->Daten.Name = k->Daten.LokName = Name;
      k->Daten.DekoderName = Dekoder;
      return k;
    };
    TFahrzeugKnoten *alle = knoten(nullptr, "Alle", "NodeLevel1", "");
    TFahrzeugKnoten *loks = knoten(alle, "Loks", "NodeLevel1", "");
    // The node is made blank and then the whole record is replaced, so its Name "BR 01" comes from
    // Br01().
    knoten(loks, "", "", "")->Daten = Br01();
    TFahrzeugKnoten *koef = knoten(loks, QString::fromUtf8("Köf"), "Lok", "Tams");
    koef->Daten.FahrzeugID = 12;
    koef->Daten.FunktionAktiv9_16 = "10101010";
    koef->Daten.FunktionName9_16 = "a/b/c/d/e/f/g/h";
    koef->Daten.FunktionIcon9_16 = "001003005007009011013015";
    TFahrzeugKnoten *v36 = knoten(loks, "V 36", "Lok", "LokSound 5");
    v36->Daten.FahrzeugID = 13;
    TFahrzeugKnoten *wagen = knoten(alle, "Wagen", "NodeLevel1", "");
    knoten(wagen, "Silberling", "Wagen", "loksound 5")->Daten.FahrzeugID = 14;
    return b.Speichern(Datei);
  }

  // Returns the first node in the model's full list with this Name, or nullptr. Lookups by name
  // only work because the fixture's names are distinct.
  TFahrzeugKnoten *Knoten(const QString &Name) const {
    for (TFahrzeugKnoten *k : F->VSTModell->AlleKnoten())
      if (k->Daten.Name == Name) return k;
    return nullptr;
  }
  // Focusing the node displays its record in the controls. The EXPECT lets the helper return
  // nullptr, and callers then stop with their own ASSERT.
  TFahrzeugDaten *Zeigen(const QString &Name) {
    TFahrzeugKnoten *k = Knoten(Name);
    EXPECT_TRUE(k) << Name.toStdString();
    if (!k) return nullptr;
    F->FokusSetzen(k);
    return &k->Daten;
  }
  // Reads the file into a separate tree, so the check covers what was written to disk and not the
  // record in memory. A missing name fails and yields a default record.
  TFahrzeugDaten Gespeichert(const QString &Name) const {
    TFahrzeugBaum b;
    EXPECT_TRUE(b.Laden(Datei));
    for (TFahrzeugKnoten *k : b.AlleKnoten())
      if (k->Daten.Name == Name) return k->Daten;
    ADD_FAILURE() << "nicht gespeichert: " << Name.toStdString();
    return {};
  }
  // Chooser pictures are found by object name. Numbers 1 to 50 are the off row and n+50 is the on
  // picture of the same icon; both carry the tag 2n-1.
  TFunktionsBild *ChooserBild(int Nr) const { return F->FuntionsPanel->findChild<TFunktionsBild *>(QStringLiteral("FunktionBildBtn%1").arg(Nr)); }

  TTestProgramm P;
  TFahrzeugForm *F = nullptr;
  QString Datei;
};

// Each entry turns one displayed control group into a string, and these strings are compared by
// position with erwartet below. The two lists must stay in the same order.
TEST_F(FahrzeugFunktionen, ZeigenUndUebernehmenJedesDekoderUndFunktionsFeldsDurchDieDatei) {
  TFahrzeugDaten *d = Zeigen("BR 01");
  ASSERT_TRUE(d);
  EXPECT_FALSE(FahrzeugDatenGeaendert);
  const std::pair<const char *, std::function<QString()>> gezeigt[] = {
      {"Lokdatenformat", [&] { return Gewaehlt(F->LokdatenformatListbox); }},
      {"Folge", [&] {
         // Follow-up lists 1 to 3 are read; index 0 is not checked.
         return Gewaehlt(F->FolgeadresseListBox[1]) + " " + Gewaehlt(F->FolgeadresseListBox[2]) + " " +
                Gewaehlt(F->FolgeadresseListBox[3]);
       }},
      {"Panel", [&] { return QString::number(F->MotorolaFolgeadressePanel->isVisibleTo(F->PaneldekoderInfo)); }},
      {"DekoderName", [&] { return F->LokDecoderEdit->text(); }},
      {"DekoderInfo", [&] { return F->LokDecoderInfoEdit->text(); }},
      {"Dateien", [&] { return F->LokDecoderInfoDateiEdit[1]->text() + " " + F->LokDecoderInfoDateiEdit[2]->text(); }},
      {"Sehen", [&] {
         // Both view buttons are enabled because both info files are set ("11").
         return QString::number(F->LokDecoderInfoDateiSehenSpeedB[1]->isEnabled()) +
                QString::number(F->LokDecoderInfoDateiSehenSpeedB[2]->isEnabled());
       }},
      {"Aktiv", [&] {
         QString s;
         // The sixteen flags form the 1_8 string followed by the 9_16 string.
         for (int n = 1; n <= 16; ++n) s += F->FunktionCheckBox[n]->isChecked() ? "1" : "0";
         return s;
       }},
      {"Namen", [&] {
         QStringList s;
         for (int n = 1; n <= 16; ++n) s << F->FunktionEdit[n]->text();
         return s.join(',');
       }},
      {"Icons", [&] {
         QString s;
         // Three digits per function, so the 48 characters equal FunktionIcon1_8 followed by
         // FunktionIcon9_16.
         for (int n = 1; n <= 16; ++n) s += IntToStr3Stellig(F->FunktionIconNr[n]);
         return s;
       }},
      {"9_16", [&] { return QString::number(F->CheckBoxFunktionen9_16->isChecked()) + QString::number(F->PanelF9_F16->isVisibleTo(F->PanelFunktionen)); }},
      {"Gruppen", [&] {
         QStringList s;
         for (int g = 1; g <= 4; ++g) s << F->FunktionenGroupBox[g]->title();
         return s.join(',');
       }},
  };
  // With Motorola, group 1 is captioned with the address 5 and groups 2 to 4 with follow-up
  // addresses 201, 230 and 255.
  const QStringList erwartet = {
      "MOTOROLA",
      "201 230 255",
      "1",
      "LokSound 5",
      "mit Rauch",
      "/info/a.pdf /info/b.jpg",
      "11",
      "1010000101000000",
      "Licht,Horn,Dampf,F4,F5,F6,F7,Glocke,A,Rangiergang,C,D,E,F,G,H",
      "009023000000000000000099000097000000000000000000",
      "11",
      "Funktionen mit Motorola Adresse 5,Funktionen mit Motorola Adresse 201,Funktionen mit Motorola Adresse "
      "230,Funktionen mit Motorola Adresse 255",
  };
  // The index is converted to int because QStringList is indexed with int.
  for (size_t i = 0; i < std::size(gezeigt); ++i) EXPECT_EQ(gezeigt[i].second(), erwartet[int(i)]) << gezeigt[i].first;
  // The F buttons show the window's pictures of their icon numbers.
  EXPECT_EQ(Pixel(F->SpeedButtonF[2]->icon(), 10, 10), Pixel(F->LokFunktionenIamegeList.Bild(23), 10, 10));

  // Untouched: the same record; then every field edited through the controls, saved, read again.
  const TFahrzeugDaten vorher = *d;
  // Taking over controls that were not edited must reproduce the record.
  EXPECT_TRUE(F->FahrzeugUbernehmen(d));
  TFahrzeugDaten unveraendert = vorher;
  unveraendert.BildIndex = d->BildIndex; // the thumbnails are made again by the take-over
  EXPECT_EQ(*d, unveraendert);
  // The page is brought to the front before the mouse and key events are sent to its controls.
  F->PageControl1->setCurrentIndex(2);
  TFahrzeugDaten e = unveraendert;
  // "CX1" is stored as data format 3.
  Klicken(F->LokdatenformatListbox, "CX1");
  e.Lokdatenformat = 3;
  Klicken(F->FolgeadresseListBox[2], "200");
  e.Folgeadresse2 = 200;
  Tippen(F->LokDecoderEdit, "Zimo MX");
  e.DekoderName = "Zimo MX";
  Tippen(F->LokDecoderInfoEdit, "neu");
  e.DekoderInfo = "neu";
  // A right click on the info file edit clears it and disables its view button.
  QTest::mouseClick(F->LokDecoderInfoDateiEdit[2], Qt::RightButton);
  e.DekoderInfoDatei2 = "";
  EXPECT_FALSE(F->LokDecoderInfoDateiSehenSpeedB[2]->isEnabled());
  // The clicks toggle flags: F2 goes from 0 to 1 ("10100001" becomes "11100001") and F16 goes from
  // 0 to 1 ("01000000" becomes "01000001").
  F->FunktionCheckBox[2]->click();
  F->FunktionCheckBox[16]->click();
  e.FunktionAktiv1_8 = "11100001";
  e.FunktionAktiv9_16 = "01000001";
  Tippen(F->FunktionEdit[4], "Pfeife");
  Tippen(F->FunktionEdit[12], "Tuer");
  e.FunktionName1_8 = "Licht/Horn/Dampf/Pfeife/F5/F6/F7/Glocke";
  e.FunktionName9_16 = "A/Rangiergang/C/Tuer/E/F/G/H";
  // F3 gets icon 6 (number 11); the left button on F1 takes its icon away.
  QTest::mouseClick(F->SpeedButtonF[3], Qt::LeftButton);
  QTest::mouseClick(ChooserBild(6), Qt::LeftButton);
  QTest::mouseClick(F->SpeedButtonF[1], Qt::LeftButton);
  e.FunktionIcon1_8 = "000023011000000000000099";
  EXPECT_TRUE(FahrzeugDatenGeaendert);
  // The save button writes the file, and Gespeichert reads it back.
  F->SpeedBSave->click();
  TFahrzeugDaten g = Gespeichert("BR 01");
  // Only the thumbnail number may differ, because saving rebuilds it.
  e.BildIndex = g.BildIndex;
  EXPECT_EQ(g, e);
  // No dialog was shown anywhere in the round trip.
  EXPECT_EQ(P.Dialoge.Gezeigt().size(), 0);
}

// The Köf has 9-16 strings but no F9 to F16.
TEST_F(FahrzeugFunktionen, OhneFunktionen9Bis16BleibenDieStringsDesSatzes) {
  TFahrzeugDaten *d = Zeigen(QString::fromUtf8("Köf"));
  ASSERT_TRUE(d);
  EXPECT_FALSE(F->PanelF9_F16->isVisibleTo(F->PanelFunktionen));
  // F9..F16 are shown from the record all the same.
  EXPECT_EQ(F->FunktionEdit[11]->text(), "c");
  EXPECT_TRUE(F->FunktionCheckBox[11]->isChecked());
  const TFahrzeugDaten vorher = *d;
  // These edits land in the hidden F9 to F16 controls and must not reach the saved record, while
  // the F1 click must: "10000000" is expected.
  F->FunktionCheckBox[9]->click();
  F->FunktionCheckBox[10]->click();
  F->FunktionEdit[10]->setText("anders");
  QTest::mouseClick(F->SpeedButtonF[10], Qt::LeftButton);
  // Picture 50 is an off picture; it is chosen for F10 in the hidden panel.
  QTest::mouseClick(ChooserBild(50), Qt::LeftButton);
  F->FunktionCheckBox[1]->click();
  F->SpeedBSave->click();
  const TFahrzeugDaten g = Gespeichert(QString::fromUtf8("Köf"));
  EXPECT_FALSE(g.Funktionen9_16);
  EXPECT_EQ(g.FunktionAktiv9_16, vorher.FunktionAktiv9_16);
  EXPECT_EQ(g.FunktionName9_16, vorher.FunktionName9_16);
  EXPECT_EQ(g.FunktionIcon9_16, vorher.FunktionIcon9_16);
  EXPECT_EQ(g.FunktionAktiv1_8, "10000000");
}

TEST_F(FahrzeugFunktionen, GruppenUeberschriftenUndFolgeadressenNachDatenformat) {
  struct Fall {
    int Format;
    bool Panel;
    QStringList Titel;
  };
  const QString dcc = "Funktionen mit DCC Adresse 5";
  const QString mot = "Funktionen mit Motorola Adresse ";
  const Fall faelle[] = {
      {0, false, {dcc, dcc, dcc, dcc}},
      {1, true, {mot + "5", mot + "201", mot + "230", mot + "255"}},
      {2, false, {dcc, dcc, dcc, dcc}},
      {3, false, {dcc, dcc, dcc, dcc}},
  };
  TFahrzeugDaten *d = Zeigen("BR 01");
  ASSERT_TRUE(d);
  for (const Fall &f : faelle) {
    // The record is changed directly and displayed again, so each format is checked without
    // touching the list.
    d->Lokdatenformat = f.Format;
    F->FahrzeugAnzeigen(d);
    QStringList titel;
    for (int g = 1; g <= 4; ++g) titel << F->FunktionenGroupBox[g]->title();
    EXPECT_EQ(titel, f.Titel) << f.Format;
    EXPECT_EQ(F->MotorolaFolgeadressePanel->isVisibleTo(F->PaneldekoderInfo), f.Panel) << f.Format;
  }
  // A click on the format list: the panel and the captions follow.
  Klicken(F->LokdatenformatListbox, "MOTOROLA");
  EXPECT_TRUE(F->MotorolaFolgeadressePanel->isVisibleTo(F->PaneldekoderInfo));
  EXPECT_EQ(F->FunktionenGroupBox[2]->title(), mot + "201");
  Klicken(F->LokdatenformatListbox, "MFX");
  EXPECT_FALSE(F->MotorolaFolgeadressePanel->isVisibleTo(F->PaneldekoderInfo));
  EXPECT_EQ(F->FunktionenGroupBox[4]->title(), dcc);
  // No row selected (a format outside the list): the plain captions, the format kept.
  d->Lokdatenformat = 7;
  F->FahrzeugAnzeigen(d);
  QStringList titel;
  for (int g = 1; g <= 4; ++g) titel << F->FunktionenGroupBox[g]->title();
  EXPECT_EQ(titel, (QStringList{"Funktionen 1 - 4 ", "Funktionen 5 - 8 ", "Funktionen 9 - 12 ", "Funktionen 13 - 16 "}));
  EXPECT_TRUE(F->FahrzeugUbernehmen(d));
  EXPECT_EQ(d->Lokdatenformat, 7);
}

// Function names are stored slash-joined, so a "/" inside a name would shift every later name by
// one place.
TEST_F(FahrzeugFunktionen, EinSchraegstrichKommtNieInDenSatz) {
  TFahrzeugDaten *d = Zeigen("BR 01");
  ASSERT_TRUE(d);
  // Typed: dropped.
  Tippen(F->FunktionEdit[1], "a/b");
  EXPECT_EQ(F->FunktionEdit[1]->text(), "ab");
  // Put into an edit by the program (an import): cleaned on take-over; the names behind it keep
  // their places.
  F->FunktionEdit[2]->setText("x/y");
  // setText bypasses the key filter. On take-over, "x/y" becomes "x-y" and a lone "/" becomes "-",
  // so each string still has eight fields.
  F->FunktionEdit[10]->setText("/");
  ASSERT_TRUE(F->FahrzeugUbernehmen(d));
  EXPECT_EQ(d->FunktionName1_8, "ab/x-y/Dampf/F4/F5/F6/F7/Glocke");
  EXPECT_EQ(d->FunktionName9_16, "A/-/C/D/E/F/G/H");
  // Showing the record again proves the fields kept their places: F3 is still "Dampf" and F11 is
  // still "C".
  F->FahrzeugAnzeigen(d);
  EXPECT_EQ(F->FunktionEdit[3]->text(), "Dampf");
  EXPECT_EQ(F->FunktionEdit[11]->text(), "C");
}

// GewaehlteFunktion 0 means no F button is chosen, so a chooser click must leave every icon number
// and the changed flag alone.
TEST_F(FahrzeugFunktionen, BilderUndAuswahlAusEinemSheetMitEinerFarbeJeZelle) {
  // Choosing before any F button was clicked does nothing.
  ASSERT_EQ(F->GewaehlteFunktion, 0);
  QTest::mouseClick(ChooserBild(3), Qt::LeftButton);
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(F->FunktionIconNr[n], 0);
  EXPECT_FALSE(FahrzeugDatenGeaendert);

  // The global icon set is saved here and restored at the end of the test, because the loop below
  // changes it.
  const int satzVorher = FunktionsIconSatz;
  // The sheet is placed where FunktionsIconsErstellen cuts from, and it is cut once per set.
  F->FunktionsIconKopie = SynthetischesSheet();
  const QRgb grau = qRgb(128, 128, 128);
  for (int satz = 0; satz < 3; ++satz) {
    FunktionsIconSatz = satz;
    F->FunktionsIconsErstellen();
    const TKalvatronBildListe &l = F->LokFunktionenIamegeList;
    // There are 101 pictures: picture 0 is the blank cell, and icon n gives off 2n-1 and on 2n.
    // For example, icon 25 gives pictures 49 and 50.
    ASSERT_EQ(l.Anzahl(), 101) << satz;
    EXPECT_EQ(Pixel(l.Bild(0), 2, 2), Zellfarbe(satz, 0, 0)) << satz;
    for (int n : {1, 2, 25, 49, 50}) {
      for (int an = 0; an < 2; ++an) {
        const QPixmap b = l.Bild(2 * n - 1 + an);
        EXPECT_EQ(Pixel(b, 10, 10), Zellfarbe(satz, an, n)) << satz << " " << n << " " << an;
        EXPECT_EQ(Pixel(b, 0, 0), Zellfarbe(satz, an, n)) << satz << " " << n << " " << an;
        // At (2,2) and (18,10) the cut pictures hold grey, while the centre and the corner keep
        // the cell colour.
        EXPECT_EQ(Pixel(b, 2, 2), grau) << satz << " " << n;
        EXPECT_EQ(Pixel(b, 18, 10), grau) << satz << " " << n;
      }
    }
  }
  // The chooser: off above on, three blocks of up to 20, the icon names as hints.
  struct Ort {
    int n, Links, Oben;
  };
  // Each block holds 20 icons, with 21 pixels between columns and 53 between blocks. Icon 50 is
  // the tenth of its block, so its left edge is 2 + 9 * 21 = 191.
  const Ort orte[] = {{1, 2, 2}, {20, 401, 2}, {21, 2, 55}, {40, 401, 55}, {41, 2, 108}, {50, 191, 108}};
  for (const Ort &o : orte) {
    TFunktionsBild *aus = ChooserBild(o.n), *an = ChooserBild(o.n + 50);
    ASSERT_TRUE(aus && an) << o.n;
    EXPECT_EQ(aus->pos(), QPoint(o.Links, o.Oben)) << o.n;
    EXPECT_EQ(an->pos(), QPoint(o.Links, o.Oben + 21)) << o.n;
    EXPECT_EQ(aus->Tag(), 2 * o.n - 1);
    EXPECT_EQ(an->Tag(), 2 * o.n - 1);
    EXPECT_EQ(aus->toolTip(), FunktionsIconName(o.n));
    // Set 2 is still active after the loop, so the on pictures show set 2's row 1 colours.
    EXPECT_EQ(Pixel(an->pixmap(), 10, 10), Zellfarbe(2, 1, o.n)) << o.n;
  }
  EXPECT_EQ(ChooserBild(12)->toolTip(), "Horn");
  // There are 100 pictures, off and on for each of 50 icons; picture 0 is not in the chooser.
  EXPECT_EQ(F->FuntionsPanel->findChildren<TFunktionsBild *>().size(), 100);

  // F5 clicked, icon 12 chosen: the red frame on its two pictures, black on all others.
  Zeigen("V 36");
  // Picture 62 is icon 12's on picture. Its tag 23 becomes F5's number.
  QTest::mouseClick(F->SpeedButtonF[5], Qt::LeftButton);
  QTest::mouseClick(ChooserBild(62), Qt::LeftButton);
  EXPECT_EQ(F->FunktionIconNr[5], 23);
  EXPECT_TRUE(FahrzeugDatenGeaendert);
  // Both pictures of icon 12 share tag 23, so exactly two get the red frame. The frame covers only
  // the edge pixels, and the centre stays equal to the plain picture.
  int rot = 0;
  for (TFunktionsBild *b : F->FuntionsPanel->findChildren<TFunktionsBild *>()) {
    const QImage i = b->pixmap().toImage();
    const QRgb soll = b->Tag() == 23 ? qRgb(255, 0, 0) : qRgb(0, 0, 0);
    rot += b->Tag() == 23;
    for (const QPoint p : {QPoint(0, 0), QPoint(19, 0), QPoint(19, 19), QPoint(0, 19), QPoint(10, 19)})
      EXPECT_EQ(i.pixel(p), soll) << b->objectName().toStdString();
    EXPECT_EQ(i.pixel(10, 10), b->Grundbild().toImage().pixel(10, 10));
  }
  EXPECT_EQ(rot, 2);
  // An F button shows the off picture of its icon, here cell 12 of set 2.
  EXPECT_EQ(Pixel(F->SpeedButtonF[5]->icon(), 10, 10), Zellfarbe(2, 0, 12));
  // The right button on the F button: no icon, the blank picture.
  QTest::mouseClick(F->SpeedButtonF[5], Qt::RightButton);
  EXPECT_EQ(F->FunktionIconNr[5], 0);
  // With number 0 the button shows picture 0, which is cut from cell 0.
  EXPECT_EQ(Pixel(F->SpeedButtonF[5]->icon(), 10, 10), Zellfarbe(2, 0, 0));
  FunktionsIconSatz = satzVorher;
}

TEST_F(FahrzeugFunktionen, IconSatzKnopfErreichtVorschauLivePanelUndMitProjektDieDatei) {
  // Records the calls made to the settings service, so the project file writes can be counted.
  TEinstellungenDienstProtokoll<TRahmenEinstellungenDienst> einstellungen;
  // A live panel with F1 number 3, which is the off picture of icon 2. The set change must reach
  // it as well as the preview.
  auto *live = new TZug(KalvatronForm);
  live->FunktionVorhanden[1] = true;
  live->FunktionIcon[1] = 3;
  live->Init(11, 5, 1, 100, "BR 01", "KeinBild.jpg");
  Zeigen("BR 01"); // F1 with icon 5 (number 9) in the preview
  ASSERT_TRUE(F->FormZug->FunktionsTaste(1));
  ASSERT_TRUE(live->FunktionsTaste(1));
  // Samples a pixel of cell n in set Satz of the global bitmap. This is the reference for the
  // preview's number 9 (icon 5) and the live number 3 (icon 2).
  auto zelle = [](int Satz, int n) { return FunktionsIconBitmap.pixel(FunktionsIconZelle * n + 4, FunktionsIconSatzHoehe * Satz + 4); };
  struct Fall {
    bool Projekt;
    int Satz;
    int Schreiben;
  };
  // Project active, the file is written once; not active, it is not written.
  const Fall faelle[] = {{true, 1, 1}, {false, 0, 0}, {true, 2, 1}};
  for (const Fall &f : faelle) {
    ProjektAktiv = f.Projekt;
    einstellungen.Aufrufe.clear();
    // The menu shows the set buttons, and clicking one hides them again and applies that set.
    F->FunktionsIconsAuswahlenMenu->trigger();
    EXPECT_TRUE(F->FunktionsIconsGroupBox->isVisibleTo(F));
    F->FunktionsIconsSpeedB[f.Satz]->click();
    EXPECT_FALSE(F->FunktionsIconsGroupBox->isVisibleTo(F));
    EXPECT_EQ(FunktionsIconSatz, f.Satz);
    EXPECT_EQ(Pixel(F->FormZug->FunktionsTaste(1)->icon(), 4, 4), zelle(f.Satz, 5)) << f.Satz;
    EXPECT_EQ(Pixel(live->FunktionsTaste(1)->icon(), 4, 4), zelle(f.Satz, 2)) << f.Satz;
    EXPECT_EQ(Pixel(F->LokFunktionenIamegeList.Bild(9), 4, 4), zelle(f.Satz, 5)) << f.Satz;
    // Counts only the project file writes among the recorded calls.
    EXPECT_EQ(einstellungen.Aufrufe.filter("ProjektDateiSchreiben(").size(), f.Schreiben) << f.Satz;
    if (f.Schreiben) {
      EXPECT_TRUE(einstellungen.Aufrufe.filter("ProjektDateiSchreiben(").first().endsWith("Projekte/Test/Test.pro)"));
    }
  }
  // The global is reset for later tests.
  ProjektAktiv = false;
  // The shown article is shown again: nothing was changed, nothing asked.
  EXPECT_EQ(AktuellerFahrzeugDatensatz, &Knoten("BR 01")->Daten);
  EXPECT_EQ(P.Dialoge.Gezeigt().size(), 0);
}

TEST_F(FahrzeugFunktionen, InfoDateienAnsehenNachEndung) {
  // Counts log lines, so only the damaged picture is expected to add one.
  TLogBuchRekorder log;
  // The files: a small PDF, a JPG and a BMP written here, a text file, a damaged JPG.
  const QString ordner = P.Pfad("Info");
  P.DateiSchreiben("Info/kaputt.JPG", "keine Bilddaten");
  P.DateiSchreiben("Info/liesmich.txt", "Text");
  {
    QPdfWriter w(ordner + "/anleitung.pdf");
    QPainter p(&w);
    p.drawText(100, 100, "Anleitung");
  }
  QImage bild(40, 20, QImage::Format_RGB32);
  bild.fill(Qt::darkGreen);
  ASSERT_TRUE(bild.save(ordner + "/lok.JPG", "JPG"));
  ASSERT_TRUE(bild.save(ordner + "/lok.BMP", "BMP"));
  Zeigen("V 36");
  struct Fall {
    const char *Datei;
    int Tag;
    bool Web, Bild, Log;
  };
  const Fall faelle[] = {
      {"anleitung.pdf", 1, true, false, false}, {"lok.JPG", 2, false, true, false},
      {"lok.BMP", 3, false, true, false},       {"liesmich.txt", 1, false, false, false},
      {"fehlt.jpg", 2, false, false, false},    {"kaputt.JPG", 3, false, false, true},
  };
  for (const Fall &f : faelle) {
    // Both viewers are hidden before each case, so their visibility reflects that case alone.
    WebForm->hide();
    BildForm->hide();
    const int zeilen = log.Zeilen().size();
    const QString pfad = ordner + "/" + f.Datei;
    // Tag 3 uses the vehicle info file edit; tags 1 and 2 use the decoder ones.
    QLineEdit *e = f.Tag == 3 ? F->FahrzeugInfoDateiEdit : F->LokDecoderInfoDateiEdit[f.Tag];
    e->setText(pfad);
    F->LokDecoderInfoDateiSehenSpeedBClick(f.Tag);
    EXPECT_EQ(WebForm->isVisible(), f.Web) << f.Datei;
    EXPECT_EQ(BildForm->isVisible(), f.Bild) << f.Datei;
    // A picture disables the window until its viewer closes. PDFs, text files and missing files do
    // not.
    EXPECT_EQ(F->isEnabled(), !f.Bild) << f.Datei;
    EXPECT_EQ(log.Zeilen().size() - zeilen, f.Log ? 1 : 0) << f.Datei;
    if (f.Web) {
      EXPECT_EQ(WebForm->windowTitle(), pfad);
    }
    if (f.Bild) {
      EXPECT_EQ(BildForm->windowTitle(), pfad);
      EXPECT_FALSE(BildForm->Image1->Leer());
      BildForm->close();
      EXPECT_TRUE(F->isEnabled()) << f.Datei;
    }
  }
  EXPECT_TRUE(log.Zeilen().last().contains("kaputt.JPG"));
  // The large picture of the homepage tab: shown, the window stays enabled.
  F->LokBildGrossnameEdit->setText(ordner + "/lok.JPG");
  QTest::mouseClick(F->ImageBildgross, Qt::LeftButton);
  EXPECT_TRUE(BildForm->isVisible());
  EXPECT_EQ(BildForm->windowTitle(), ordner + "/lok.JPG");
  EXPECT_TRUE(F->isEnabled());
  BildForm->close();
  // Opened from elsewhere (the window not disabled): closing still enables the window.
  F->setEnabled(false);
  ASSERT_TRUE(BildForm->BildDateiZeigen(ordner + "/lok.JPG"));
  BildForm->close();
  EXPECT_TRUE(F->isEnabled());
}

TEST_F(FahrzeugFunktionen, InfoDateiWaehlenSetztDenSehenKnopf) {
  Zeigen("V 36");
  struct Fall {
    int Tag;
    int Ergebnis;
    QString Wert, Erwartet;
    int Bild; // glyph of the view button, -1 none
  };
  const Fall faelle[] = {
      {1, mrOk, "/doku/v36.PDF", "/doku/v36.PDF", 0},
      {2, mrOk, "/doku/decoder.bmp", "/doku/decoder.bmp", 1},
      {2, mrCancel, "", "/doku/decoder.bmp", 1},
      {1, mrOk, "/doku/liesmich.txt", "/doku/liesmich.txt", -1},
  };
  for (const Fall &f : faelle) {
    // The flag is cleared in each case, so each case proves on its own that it sets the flag.
    FahrzeugDatenGeaendert = false;
    TDialogAntwort a;
    a.Ergebnis = f.Ergebnis;
    a.Wert = f.Wert;
    // The queued answer is returned by the file dialog. Cancel keeps the previous file name.
    P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, a);
    F->LokDecoderInfoDateiSpeedB[f.Tag]->click();
    EXPECT_EQ(F->LokDecoderInfoDateiEdit[f.Tag]->text(), f.Erwartet) << f.Wert.toStdString();
    QToolButton *s = F->LokDecoderInfoDateiSehenSpeedB[f.Tag];
    EXPECT_TRUE(s->isEnabled());
    if (f.Bild < 0) {
      EXPECT_TRUE(s->icon().isNull()) << f.Wert.toStdString();
    } else {
      // The view button's glyph depends on the extension: picture 0 for a PDF, 1 for a BMP, and
      // none for a text file.
      EXPECT_EQ(s->icon().pixmap(20, 20).toImage(), F->InfoDateiImageList[f.Bild].toImage()) << f.Wert.toStdString();
    }
    // Cancelled too, the data count as changed.
    EXPECT_TRUE(FahrzeugDatenGeaendert);
  }
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

TEST_F(FahrzeugFunktionen, DekoderNamenEinmalInBaumOrdnung) {
  const QStringList baum = {"LokSound 5", "Tams", "loksound 5"};
  // Hiding and showing again reruns the window's show handling, which fills the decoder list.
  F->hide();
  F->show(); // FormShow
  // Duplicates are dropped case-sensitively in tree order, so "LokSound 5" appears once but
  // "loksound 5" stays.
  EXPECT_EQ(Zeilen(F->LokDecoderListBox), baum);
  TFahrzeugDaten *d = Zeigen("V 36");
  EXPECT_EQ(Zeilen(F->LokDecoderListBox), baum);
  // A click copies the row into the edit.
  Klicken(F->LokDecoderListBox, "Tams");
  EXPECT_EQ(F->LokDecoderEdit->text(), "Tams");
  // Leaving the edit rebuilds the list from the records.
  Knoten(QString::fromUtf8("Köf"))->Daten.DekoderName = "Zimo";
  d->DekoderName = "";
  // Another window taking the focus is no exit: nothing rebuilt, nothing changed.
  FahrzeugDatenGeaendert = false;
  // Losing focus to another window is ignored, so neither the list nor the changed flag moves.
  QFocusEvent fenster(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QApplication::sendEvent(F->LokDecoderEdit, &fenster);
  EXPECT_EQ(Zeilen(F->LokDecoderListBox), baum);
  EXPECT_FALSE(FahrzeugDatenGeaendert);
  // A tab out rebuilds the list from the records. "Zimo" takes the place of "Tams", and no row is
  // left for the emptied name.
  QFocusEvent raus(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(F->LokDecoderEdit, &raus);
  EXPECT_EQ(Zeilen(F->LokDecoderListBox), (QStringList{"LokSound 5", "Zimo", "loksound 5"}));
  EXPECT_TRUE(FahrzeugDatenGeaendert);
}

} // namespace

}  // namespace KALVATRON_DATEI
