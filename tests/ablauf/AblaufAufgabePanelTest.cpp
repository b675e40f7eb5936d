// The task panel of the sequence editor: the pickers per type, the description, panel and node
// copies, the number fields, the lists per show, functions, position buttons, sound outputs and
// the test button, and the stale pickers of a former task.

#include "AblaufEditorTestHilfe.h"
#include "KlangProtokoll.h"
#include "core/Sound.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/MagnetArtikelListe.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSet>
#include <QToolButton>

namespace KALVATRON_DATEI {

namespace {

// Fixture for the task panel tests. It builds on Editor, gives the train at index 1 the functions
// F1 and F3, and ends with a click on T(0, 0), so each test starts with that task in the panel.
class Aufgabenfeld : public Editor {
protected:
  // The sound flags are cleared before Editor::SetUp, so anything that setup builds sees no
  // outputs. The train's functions are set before DateiSchreiben and Oeffnen, so they are in place
  // when the file is written and opened.
  void SetUp() override {
    // no sound output, whatever a test before in this process left
    SoundStereo = false;
    for (bool &b : SoundKanalVorhanden) b = false;
    Editor::SetUp();
    // Rangierlok has F1 and F3.
    TZug *z = ZugListe[1];
    // The chained assignment sets both flags. The indices are function numbers:
    // FunktionWirdNachIhrerNummerGespeichert later expects an "F 3-Rauch" style entry and
    // FunktionNr 3.
    z->FunktionVorhanden[1] = z->FunktionVorhanden[3] = true;
    z->FunktionenNamen[1] = "Horn";
    z->FunktionenNamen[3] = "Rauch";
    DateiSchreiben();
    Oeffnen();
    Klick(T(0, 0));
  }
  // Undoes the magnet article list that StellungsKnoepfeNachWeicheImGleisbild fills, and the sound
  // flags that AusgabenUndTestKnopf and KnotenFeldKnotenJeTyp set, before the base teardown runs.
  void TearDown() override {
    MagnetArtikelListe.Leeren();
    MagnetArtikelListeGefuellt = false;
    SoundStereo = false;
    for (bool &b : SoundKanalVorhanden) b = false;
    Editor::TearDown();
  }
  // Clicks the radio button of task type t; t must be a valid index of the group (0 to 7 here).
  void Typ(int t) { F->AblaufSteuerungAufgabeRadioGroup[t]->click(); }
  // Chooses the entry with the text in a list (as a click would).
  void Waehle(QListWidget *l, const QString &Text) {
    const auto gefunden = l->findItems(Text, Qt::MatchExactly);
    // A fatal assertion inside this void helper ends only the helper; the calling test goes on
    // without a selection change.
    ASSERT_FALSE(gefunden.isEmpty()) << Text.toStdString();
    l->setCurrentItem(gefunden.first());
  }
  // The description text the panel currently shows.
  QString Info() { return F->AblaufSteuerungAufgabeInfoInfo->text(); }
  // Texts of all rows, in row order.
  QStringList Eintraege(const QListWidget *l) {
    QStringList s;
    for (int i = 0; i < l->count(); ++i) s << l->item(i)->text();
    return s;
  }
  // Object names of the panel's direct children that are not hidden and end in "Box" or "Panel".
  // WartenCheckBox is left out because it is shown for every type and checked on its own. The
  // result is sorted, so the order of the children does not matter.
  QStringList Sichtbar() {
    QStringList s;
    for (QWidget *w : F->AblaufSteuerungAufgabePanel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      if (w != F->WartenCheckBox && !w->isHidden() && (w->objectName().endsWith("Box") || w->objectName().endsWith("Panel")))
        s << w->objectName();
    s.sort();
    return s;
  }
};

// For each of the eight types, the exact set of visible pickers. Types 0, 3 and 7 also show the
// target delay panel, with a label that depends on the type.
TEST_F(Aufgabenfeld, PickerJeTyp) {
  const QString ms = "AblaufSteuerungAufgabeZielDelayPanel";
  struct TFall {
    int Typ;
    QStringList Picker;
    QString MsLabel;
  } faelle[] = {
      {0, {"KontaktBox", "MagnetBox", "PositionBox", ms}, "Schalten nach"},
      {1, {"LokBox", "HaltestelleBox", "FahrstrasseBox"}, ""},
      {2, {"LokBox", "FunktionBox", "ZustandBox"}, ""},
      {3, {"LokBox", "ZuKontaktBox", "SpeedBox", ms}, "Stop nach Sec"},
      {4, {"LokBox"}, ""},
      {5, {"LokBox", "HaltestelleBox", "SeiteBox"}, ""},
      {6, {"KontaktBox", "SoundBox", "SoundAusgabeBox"}, ""},
      {7, {"LokBox", "SpeedBox", ms}, "Stop nach Sec"},
  };
  for (TFall &f : faelle) {
    SCOPED_TRACE(f.Typ);
    Typ(f.Typ);
    // Sorted because Sichtbar returns a sorted list.
    f.Picker.sort();
    EXPECT_EQ(Sichtbar(), f.Picker);
    // The label is checked only where the case names one, that is, where the delay panel is among
    // the pickers.
    if (!f.MsLabel.isEmpty()) { EXPECT_EQ(F->AblaufSteuerungAufgabeZielDelayLabel->text(), f.MsLabel); }
    // Always there: the type, the start delay, the wait box.
    EXPECT_FALSE(F->AblaufSteuerungAufgabeDelayEdit->isHidden());
    EXPECT_FALSE(F->WartenCheckBox->isHidden());
    // Shown pickers stand side by side, none over another.
    QList<QRect> r;
    // Collects the geometry of the shown pickers of this case and compares each pair once (j > i).
    // Four pickers give six comparisons.
    for (QWidget *w : F->AblaufSteuerungAufgabePanel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      if (!w->isHidden() && f.Picker.contains(w->objectName())) r << w->geometry();
    for (int i = 0; i < r.size(); ++i)
      for (int j = i + 1; j < r.size(); ++j) EXPECT_FALSE(r[i].intersects(r[j]));
  }
  // Switching types through the radio buttons leaves the editor marked as changed.
  EXPECT_TRUE(AblaufSteuerungEditor.DatenGeaendert);
}

// The description as the panel stands, with its exact spaces.
TEST_F(Aufgabenfeld, BeschreibungJeTypUndPickerstand) {
  // Each case sets up the panel through a function and expects an exact description, double spaces
  // included.
  struct TFall {
    const char *Name;
    std::function<void(Aufgabenfeld &)> Stellen;
    QString Text;
  };
  auto *f = this;
  // Picks a train by its name in the train list. The fixture is captured as f because the lambda
  // is built outside any case.
  const auto lok = [f](const char *n) { f->Waehle(f->F->AblaufSteuerungAufgabeLokListbox, n); };
  const QList<TFall> faelle = {
      {"Weiche gerade mit Artikel",
       [&](Aufgabenfeld &) {
         Typ(0);
         Waehle(F->AblaufSteuerungAufgabeMagnetArtNrListbox, "4");
         F->AblaufSteuerungAufgabeMagArtSpeedBAn->click();
         // Position 0 gives "gerade" and position 1 (next case) gives "abbiegen" in the
         // description.
         F->PositionSetzen(0);
       },
       "000 Weiche (4) schalten  (gerade )"},
      {"Weiche abbiegen an Kontakt, ohne Artikel",
       [&](Aufgabenfeld &) {
         Typ(0);
         // Row -1 clears the article choice, so the description has empty parentheses in place of
         // "(4)".
         F->AblaufSteuerungAufgabeMagnetArtNrListbox->setCurrentRow(-1);
         Waehle(F->AblaufSteuerungAufgabeMagArtAnKontaktNrListbox, "5");
         F->PositionSetzen(1);
       },
       "000 Weiche  (abbiegen ) an Kontakt 5"},
      {"An mit Artikel, Kontakt 0",
       [&](Aufgabenfeld &) {
         Typ(0);
         // With contact 0 the description has no "an Kontakt" part, unlike contact 5 in the case
         // before.
         Waehle(F->AblaufSteuerungAufgabeMagArtAnKontaktNrListbox, "0");
         Waehle(F->AblaufSteuerungAufgabeMagnetArtNrListbox, "12");
         F->AblaufSteuerungAufgabeMagArtSpeedBAn->click();
       },
       "000 MagnetArt (12) (An/Signal Rot )"},
      {"Aus ohne Artikel, Verzögerung",
       [&](Aufgabenfeld &) {
         Typ(0);
         F->AblaufSteuerungAufgabeMagnetArtNrListbox->setCurrentRow(-1);
         // The start delay text "012" becomes the prefix of the description in place of "000".
         F->AblaufSteuerungAufgabeDelayEdit->setText("012");
         F->AblaufSteuerungAufgabeMagArtSpeedBAus->click();
       },
       QString::fromUtf8("012 MagnetArt  (Aus/Signal Grün )")},
      {"Fahrstraße",
       [&](Aufgabenfeld &) {
         Typ(1);
         lok("Dampflok");
         Waehle(F->AblaufSteuerungAufgabeHaltestelleListbox, "Hs_A");
         Waehle(F->AblaufSteuerungAufgabeFahrstrasseListbox, "Fs_A_2");
       },
       "000 Zug Dampflok  in Fahrstrasse (Fs_A_2)"},
      {"Fahrstraße ohne gewählte Fahrstraße",
       [&](Aufgabenfeld &) {
         Typ(1);
         lok("Dampflok");
         Waehle(F->AblaufSteuerungAufgabeHaltestelleListbox, "Hs_A");
       },
       "000 Zug Dampflok "},
      {"Funktion",
       [&](Aufgabenfeld &) {
         Typ(2);
         lok("Rangierlok");
         Waehle(F->AblaufSteuerungAufgabeFunktionListBox, "F 0-Licht");
         Waehle(F->AblaufSteuerungAufgabeLokFunktionONOFFListbox, "ON");
       },
       QString::fromUtf8("000 Zug Rangierlok  Zug Funktion auslösen (F 0-Licht) ON")},
      {"zu Kontakt",
       [&](Aufgabenfeld &) {
         Typ(3);
         lok("Dampflok");
         Waehle(F->AblaufSteuerungAufgabeZuKontaktNrListbox, "12");
         Waehle(F->AblaufSteuerungAufgabeSpeedListbox, "50");
         // One up click raises the target delay from 00000 to 00500, which shows as "Nach (00500
         // Msec)".
         F->ZielDelayUpSpeedB->click();
       },
       "000 Zug Dampflok  - Nach Kontakt Nr (12)  - Speed (50)  Nach (00500 Msec) speed = 0"},
      {"wenden", [&](Aufgabenfeld &) { Typ(4), lok("Dampflok"); }, "000 Zug Dampflok  wenden"},
      {"wenden ohne Zug",
       [&](Aufgabenfeld &) {
         Typ(4);
         // With no train chosen the name is empty, which leaves two spaces in "Zug  wenden".
         F->AblaufSteuerungAufgabeLokListbox->setCurrentRow(-1);
       },
       "000 Zug  wenden"},
      {"auf Haltestelle rechts",
       [&](Aufgabenfeld &) {
         Typ(5);
         lok("Dampflok");
         Waehle(F->AblaufSteuerungAufgabeHaltestelleListbox, "Hs_B");
         F->AblaufSteuerungAufgabeHaltestelleSpeedBRechts->click();
       },
       "000 Zug Dampflokauf haltestelle (Hs_B) setzen (Richtung Rechts)"},
      {"auf Haltestelle ohne alles",
       [&](Aufgabenfeld &) {
         Typ(5);
         F->AblaufSteuerungAufgabeLokListbox->setCurrentRow(-1);
         F->AblaufSteuerungAufgabeHaltestelleSpeedBLinks->click();
       },
       "000 Zug  (Richtung Links)"},
      {"Sound ohne Datei", [&](Aufgabenfeld &) { Typ(6); }, ""},
      {"Sound",
       [&](Aufgabenfeld &) {
         Typ(6);
         F->AblaufSteuerungAufgabeSoundEdit->setText("a.wav");
         // "Kein" is the only sound output here, since SetUp left all output flags false.
         Waehle(F->AblaufSteuerungAufgabeSoundListBox, "Kein");
         Waehle(F->AblaufSteuerungAufgabeMagArtAnKontaktNrListbox, "3");
       },
       "000 Sound (a.wav) ausgeben in Kein an Kontakt Nr (3) "},
      {"vorfahren",
       [&](Aufgabenfeld &) {
         Typ(7);
         lok("Dampflok");
         Waehle(F->AblaufSteuerungAufgabeSpeedListbox, "25");
       },
       "000 Zug Dampflok  Speed (25)  Nach (00000 Msec) speed = 0"},
  };
  // Each case clicks T(0, 1), then sets every dialog to be answered No, sets the pickers, builds
  // the description and compares it.
  for (const TFall &c : faelle) {
    SCOPED_TRACE(c.Name);
    Klick(T(0, 1)); // a fresh task in the panel
    Dialoge.AllesBeantworten(mrNo);
    c.Stellen(*this);
    // Builds the description from the panel as it stands now.
    F->ErstelleAufgabeInfo();
    EXPECT_EQ(Info(), c.Text);
  }
}

// Node to panel to node, per type: the record comes back as it was.
TEST_F(Aufgabenfeld, KnotenFeldKnotenJeTyp) {
  // Output 1 is made present and the window shown again, so the sound list is filled with that
  // output and the type 6 case with SoundOrt 1 can find it.
  SoundKanalVorhanden[1] = true;
  F->hide();
  F->show();
  TAblaufSteuerungData basis;
  basis.Name = "Hin und her";
  QList<TAblaufSteuerungData> faelle;
  TAblaufSteuerungData d = basis;
  // Comma expressions set several fields in one statement. Each case starts from a fresh copy of
  // basis.
  d.AufgabeTyp = 0, d.AnKontaktNr = 8, d.MagnetArtNr = 4, d.Stellung = 3, d.ZielDelay = 1500, d.Delay = 5;
  faelle << d;
  d = basis;
  d.AufgabeTyp = 1, d.LokAdresse = 5, d.HaltestelleIdx = 0, d.HaltestelleName = "Hs_A", d.FahrstrasseIdx = 1,
  d.FahrstrasseName = "Fs_A_2", d.Weiter = true;
  faelle << d;
  d = basis;
  d.AufgabeTyp = 2, d.LokAdresse = 5, d.FunktionNr = 3, d.FunktionZustand = 2;
  faelle << d;
  d = basis;
  d.AufgabeTyp = 3, d.LokAdresse = 3, d.ZuKontaktNr = 17, d.Speed = 45, d.ZielDelay = 2000;
  faelle << d;
  d = basis;
  d.AufgabeTyp = 4, d.LokAdresse = 3;
  faelle << d;
  d = basis;
  d.AufgabeTyp = 5, d.LokAdresse = 5, d.HaltestelleIdx = 1, d.HaltestelleName = "Hs_B", d.HaltestelleSeite = 1;
  faelle << d;
  d = basis;
  d.AufgabeTyp = 6, d.AnKontaktNr = 2, d.SoundDatei = Pfad("Pfiff.wav"), d.SoundOrt = 1;
  faelle << d;
  d = basis;
  d.AufgabeTyp = 7, d.LokAdresse = 3, d.Speed = 125, d.ZielDelay = 500;
  faelle << d;
  // Round trip per type: record to panel, panel back into a record, then that record into the
  // panel once more.
  for (const TAblaufSteuerungData &r : faelle) {
    SCOPED_TRACE(r.AufgabeTyp);
    // A copy is passed, so the check below can show that filling the panel left the record
    // unchanged.
    TAblaufSteuerungData hin = r;
    F->DatenNachAufgabePanel(&hin);
    EXPECT_EQ(hin, r); // filling the panel changes nothing in the record
    const QString info = Info();
    EXPECT_FALSE(info.isEmpty());
    // Starts from basis, so fields the panel does not write keep their basis values and the
    // comparison still holds.
    TAblaufSteuerungData zurueck = basis;
    F->DatenNachAblaufSteuerungVST(&zurueck);
    TAblaufSteuerungData erwartet = r;
    // Reading the panel back also stores the shown description in Info.
    erwartet.Info = info;
    EXPECT_EQ(zurueck, erwartet);
    // And once more into the panel: the same description.
    F->DatenNachAufgabePanel(&zurueck);
    EXPECT_EQ(Info(), info);
  }
  // None of the eight records raised a dialog.
  EXPECT_EQ(Dialoge.Gezeigt().size(), 0);
}

// The target delay field steps by 500 and has five digits. Down from 01200 gives 00700, then
// 00200, then stays at 00200; down from 00500 stays at 00500. The start delay field steps by 1 and
// does not go below 000. Up from 998 gives 999, then "1000", which grows past three digits.
TEST_F(Aufgabenfeld, Zahlenfelder) {
  QLineEdit *ms = F->AblaufSteuerungAufgabeZielDelayEdit;
  QLineEdit *sec = F->AblaufSteuerungAufgabeDelayEdit;
  struct TFall {
    QLineEdit *Feld;
    QString Vorher;
    QToolButton *Knopf;
    QStringList Danach; // after each of a series of clicks
  } faelle[] = {
      {ms, "01200", F->ZielDelayDownSpeedB, {"00700", "00200", "00200"}},
      {ms, "00200", F->ZielDelayUpSpeedB, {"00700", "01200"}},
      {ms, "00500", F->ZielDelayDownSpeedB, {"00500"}},
      {sec, "000", F->DelayDownSpeedB, {"000"}},
      {sec, "002", F->DelayDownSpeedB, {"001", "000", "000"}},
      {sec, "998", F->DelayUpSpeedB, {"999", "1000"}},
  };
  for (const TFall &f : faelle) {
    SCOPED_TRACE(f.Vorher.toStdString());
    f.Feld->setText(f.Vorher);
    for (const QString &s : f.Danach) {
      f.Knopf->click();
      EXPECT_EQ(f.Feld->text(), s);
    }
  }
  // Typed: only digits; letters and backspace are dropped.
  for (QLineEdit *e : {sec, ms}) {
    e->setText("00");
    e->setFocus();
    e->end(false);
    QTest::keyClicks(e, "a1b2");
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), "0012");
  }
  // Saving parses "0012" in both fields, so the stored Delay and ZielDelay are both 12.
  F->AblaufSteuerungSaveSpeedB->click();
  EXPECT_EQ(T(0, 0)->Daten.Delay, 12);
  EXPECT_EQ(T(0, 0)->Daten.ZielDelay, 12);
}

// Two hide/show rounds: each list must hold its entries once, not twice.
TEST_F(Aufgabenfeld, ZweimalZeigenFuelltJedeListeEinmal) {
  F->hide();
  F->show();
  F->hide();
  F->show();
  QStringList artikel, ziele;
  // Articles 0 to 20 make 21 entries; targets 1 to 96 make 96. The contact list has one entry more
  // than the target list.
  for (int i = 0; i <= 20; ++i) artikel << QString::number(i);
  for (int i = 1; i <= 96; ++i) ziele << QString::number(i);
  EXPECT_EQ(Eintraege(F->AblaufSteuerungAufgabeMagnetArtNrListbox), artikel);
  EXPECT_EQ(Eintraege(F->AblaufSteuerungAufgabeZuKontaktNrListbox), ziele);
  EXPECT_EQ(F->AblaufSteuerungAufgabeMagArtAnKontaktNrListbox->count(), 97);
  EXPECT_EQ(Eintraege(F->AblaufSteuerungAufgabeLokListbox), (QStringList{"Dampflok", "Rangierlok"}));
  EXPECT_EQ(Eintraege(F->AblaufSteuerungAufgabeHaltestelleListbox), (QStringList{"Hs_A", "Hs_B"}));
  EXPECT_EQ(Eintraege(F->AblaufSteuerungAufgabeLokFunktionONOFFListbox), (QStringList{"OFF", "ON", "ON/OFF"}));
  // Only "Kein", because SetUp cleared every output.
  EXPECT_EQ(Eintraege(F->AblaufSteuerungAufgabeSoundListBox), QStringList{"Kein"});
  // At show: "000", "00000", type 0, no train.
  EXPECT_EQ(F->AblaufSteuerungAufgabeDelayEdit->text(), "000");
  EXPECT_EQ(F->AblaufSteuerungAufgabeZielDelayEdit->text(), "00000");
  EXPECT_TRUE(F->AblaufSteuerungAufgabeRadioGroup[0]->isChecked());
  EXPECT_EQ(F->AblaufSteuerungAufgabeLokNameLabel->text(), "Zug");
  // Function and speed lists stay empty while no train is chosen.
  EXPECT_TRUE(F->AblaufSteuerungAufgabeFunktionListBox->count() == 0);
  EXPECT_TRUE(F->AblaufSteuerungAufgabeSpeedListbox->count() == 0);
}

// The Rangierlok offers "F 0-Licht" plus its active functions. With F1 and F3 from SetUp that is
// three rows. The speed list runs 5 to 125 in steps of 5, which is 25 entries.
TEST_F(Aufgabenfeld, FunktionWirdNachIhrerNummerGespeichert) {
  Typ(2);
  Waehle(F->AblaufSteuerungAufgabeLokListbox, "Rangierlok");
  EXPECT_EQ(Eintraege(F->AblaufSteuerungAufgabeFunktionListBox),
            QStringList{"F 0-Licht"} + AktiveFunktionenListe(ZugListe[1]));
  ASSERT_EQ(F->AblaufSteuerungAufgabeFunktionListBox->count(), 3);
  QStringList speeds;
  for (int s = 5; s <= 125; s += 5) speeds << QString::number(s);
  EXPECT_EQ(Eintraege(F->AblaufSteuerungAufgabeSpeedListbox), speeds);
  // The stored number comes from the entry text, not from its row: row 2 is F3, so FunktionNr is
  // 3.
  F->AblaufSteuerungAufgabeFunktionListBox->setCurrentRow(2); // the F3 entry
  TAblaufSteuerungData d;
  F->DatenNachAblaufSteuerungVST(&d);
  EXPECT_EQ(d.FunktionNr, 3);
  EXPECT_EQ(d.LokAdresse, 5);
  // The row is moved away first, so the check below shows that filling from the record chooses the
  // row by number.
  F->AblaufSteuerungAufgabeFunktionListBox->setCurrentRow(0);
  F->DatenNachAufgabePanel(&d);
  EXPECT_EQ(F->AblaufSteuerungAufgabeFunktionListBox->currentRow(), 2);
  // The numbers of the entries.
  struct {
    const char *Eintrag;
    int Nr;
  } nummern[] = {{"F 0-Licht", 0}, {"F 3-Rauch", 3}, {"F12-Kupplung", 12}, {"Licht", -1}};
  // The number is read after "F", with or without a space. A text not starting with "F" gives -1.
  for (const auto &n : nummern) EXPECT_EQ(TAblaufSteuerungForm::FunktionsNummer(n.Eintrag), n.Nr) << n.Eintrag;
  // A function the train does not have: none chosen.
  d.FunktionNr = 2;
  F->DatenNachAufgabePanel(&d);
  EXPECT_EQ(F->AblaufSteuerungAufgabeFunktionListBox->currentRow(), -1);
}

// A plan element carrying article 4 is put into MagnetArtikelListe. Only an article found there
// while the list counts as filled shows the gerade/abbiegen buttons. Articles 5 and 0, or article
// 4 with the list marked unfilled, show An/Aus instead.
TEST_F(Aufgabenfeld, StellungsKnoepfeNachWeicheImGleisbild) {
  QWidget plan;
  TGleisBildElement weiche(&plan);
  weiche.MagnetArtNr = 4;
  MagnetArtikelListe.Fuellen({&weiche}, AnzahlMagnetArtikel);
  MagnetArtikelListeGefuellt = true;
  Typ(0);
  struct TFall {
    const char *Artikel;
    bool Gefuellt;
    bool Weiche;
  } faelle[] = {{"4", true, true}, {"5", true, false}, {"0", true, false}, {"4", false, false}};
  for (const TFall &f : faelle) {
    SCOPED_TRACE(std::string(f.Artikel) + (f.Gefuellt ? "" : " ohne Liste"));
    // The filled flag is set per case; the last case keeps the element but marks the list
    // unfilled.
    MagnetArtikelListeGefuellt = f.Gefuellt;
    Waehle(F->AblaufSteuerungAufgabeMagnetArtNrListbox, f.Artikel);
    // The panel is laid out again after each choice, so the buttons reflect the chosen article.
    F->ZeigeAufgabePanel();
    EXPECT_EQ(!F->AblaufSteuerungAufgabeMagArtSpeedBGerade->isHidden(), f.Weiche);
    EXPECT_EQ(!F->AblaufSteuerungAufgabeMagArtSpeedBAbbiegen->isHidden(), f.Weiche);
    EXPECT_EQ(!F->AblaufSteuerungAufgabeMagArtSpeedBAn->isHidden(), !f.Weiche);
    EXPECT_EQ(!F->AblaufSteuerungAufgabeMagArtSpeedBAus->isHidden(), !f.Weiche);
  }
  // The pressed button is the stored position; "An" is 2.
  F->AblaufSteuerungAufgabeMagArtSpeedBAn->click();
  TAblaufSteuerungData d;
  F->DatenNachAblaufSteuerungVST(&d);
  EXPECT_EQ(d.Stellung, 2);
}

TEST_F(Aufgabenfeld, AusgabenUndTestKnopf) {
  // Names for outputs 1 to 6. Without stereo, outputs 1 to 4 are listed, those present in index
  // order. With stereo, only 5 and 6 are listed (output 1 is present in that case but not shown).
  SoundAusgabeName[1] = "Vorne";
  SoundAusgabeName[2] = "Hinten";
  SoundAusgabeName[3] = "Mitte";
  SoundAusgabeName[4] = "Hinten Mitte";
  SoundAusgabeName[5] = "Links";
  SoundAusgabeName[6] = "Rechts";
  struct TFall {
    const char *Name;
    bool Stereo;
    QList<int> Vorhanden;
    QStringList Eintraege;
  } faelle[] = {
      {"keine", false, {}, {"Kein"}},
      {"1 und 3", false, {1, 3}, {"Kein", "Vorne", "Mitte"}},
      {"alle vier", false, {1, 2, 3, 4, 5, 6}, {"Kein", "Vorne", "Hinten", "Mitte", "Hinten Mitte"}},
      {"Stereo", true, {1, 5, 6}, {"Kein", "Links", "Rechts"}},
  };
  for (const TFall &f : faelle) {
    SCOPED_TRACE(f.Name);
    SoundStereo = f.Stereo;
    for (int n = 1; n <= 6; ++n) SoundKanalVorhanden[n] = f.Vorhanden.contains(n);
    F->hide();
    F->show();
    EXPECT_EQ(Eintraege(F->AblaufSteuerungAufgabeSoundListBox), f.Eintraege);
    // Each row takes 18 pixels plus 4 in all. Three entries give a height of 58.
    EXPECT_EQ(F->AblaufSteuerungAufgabeSoundListBox->height(), 18 * f.Eintraege.size() + 4);
  }

  // The file through the dialog service, then the test button on the chosen output.
  Schreiben("Pfiff.wav", "RIFF");
  TKlangProtokoll klang;
  SoundStereo = false;
  SoundKanalVorhanden[2] = true;
  F->hide();
  F->show();
  Klick(T(0, 0));
  Typ(6);
  F->AblaufSteuerungAufgabeSoundTestlBtn->click(); // an empty field plays nothing
  TDialogAntwort a;
  a.Ergebnis = mrOk;
  a.Wert = Pfad("Pfiff.wav");
  // The file dialog is answered Ok with the file's path. The edit must take that path, and the
  // dialog filter must offer mp3 files.
  Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, a);
  F->AblaufSteuerungAufgabeSoundAuswahlBtn->click();
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
  EXPECT_TRUE(Dialoge.Gezeigt().last().Filter.contains("*.mp3"));
  EXPECT_EQ(F->AblaufSteuerungAufgabeSoundEdit->text(), Pfad("Pfiff.wav"));
  F->AblaufSteuerungAufgabeSoundListBox->setCurrentRow(-1);
  F->AblaufSteuerungAufgabeSoundTestlBtn->click(); // no output: 999, nothing
  EXPECT_FALSE(klang.Aufrufe.contains("Abspielen(2)"));
  Waehle(F->AblaufSteuerungAufgabeSoundListBox, "Hinten");
  F->AblaufSteuerungAufgabeSoundTestlBtn->click();
  // Only the click with "Hinten" chosen played: one Abspielen call in all, with the file in slot
  // 2.
  EXPECT_EQ(klang.Aufrufe.filter("Abspielen").size(), 1);
  EXPECT_EQ(klang.Slots[2].Datei, Pfad("Pfiff.wav"));
  // A cancelled choice still marks and keeps the file.
  TDialogAntwort abbruch;
  // A default answer, not Ok: the edit keeps the path chosen before.
  Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, abbruch);
  F->AblaufSteuerungAufgabeSoundAuswahlBtn->click();
  EXPECT_EQ(F->AblaufSteuerungAufgabeSoundEdit->text(), Pfad("Pfiff.wav"));
  F->AblaufSteuerungSaveSpeedB->click();
  EXPECT_EQ(T(0, 0)->Daten.SoundDatei, Pfad("Pfiff.wav"));
  // Output "Hinten" is stored as SoundOrt 2.
  EXPECT_EQ(T(0, 0)->Daten.SoundOrt, 2);
}

// Stop index 2 lies past the two stops Hs_A and Hs_B. Filling shows one information message,
// chooses no stop and leaves the route list empty.
TEST_F(Aufgabenfeld, HaltestelleHinterDerListe) {
  TAblaufSteuerungData d;
  d.AufgabeTyp = AufgabeFahrstrasse;
  d.HaltestelleIdx = 2;
  d.FahrstrasseIdx = 0;
  Dialoge.Erwarte("Haltestelle wurden geaendert !");
  F->DatenNachAufgabePanel(&d);
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(Dialoge.Gezeigt().last().MsgTyp, mtInformation);
  EXPECT_EQ(F->AblaufSteuerungAufgabeHaltestelleListbox->currentRow(), -1);
  EXPECT_EQ(F->AblaufSteuerungAufgabeFahrstrasseListbox->count(), 0);
  // A route index past the stop's routes: no route, no message.
  d.HaltestelleIdx = 1;
  d.FahrstrasseIdx = 5;
  // A valid stop with route index 5: the stop is chosen, no route is chosen, and the message count
  // stays at 1.
  F->DatenNachAufgabePanel(&d);
  EXPECT_EQ(F->AblaufSteuerungAufgabeHaltestelleListbox->currentRow(), 1);
  EXPECT_EQ(F->AblaufSteuerungAufgabeFahrstrasseListbox->currentRow(), -1);
  EXPECT_EQ(Dialoge.Gezeigt().size(), 1);
  // A stop whose routes are all hidden shows an empty route list.
  HaltestelleListe[1]->Fahrstrassen()[0]->FahrstrasseAusgeblendet = true;
  d.FahrstrasseIdx = 0;
  F->DatenNachAufgabePanel(&d);
  EXPECT_EQ(F->AblaufSteuerungAufgabeFahrstrasseListbox->count(), 0);
}

// What a former task chose does not stay for a task that does not set it.
TEST_F(Aufgabenfeld, PickerDesVorigenBleibenNichtStehen) {
  // A record that sets train, stop, route, target, speed and sound. Address 5 lands on row 1, the
  // second train.
  TAblaufSteuerungData voll;
  voll.AufgabeTyp = AufgabeSound;
  voll.LokAdresse = 5;
  voll.HaltestelleIdx = 0;
  voll.FahrstrasseIdx = 1;
  voll.ZuKontaktNr = 9;
  voll.Speed = 30;
  voll.SoundDatei = "a.wav";
  F->DatenNachAufgabePanel(&voll);
  ASSERT_EQ(F->AblaufSteuerungAufgabeLokListbox->currentRow(), 1);
  TAblaufSteuerungData leer; // no train, no stop, no target, no speed, no sound
  leer.AufgabeTyp = AufgabeZugZuKontakt;
  // A default record of another type must clear every picker the former one set. The train label
  // falls back to "Zug".
  F->DatenNachAufgabePanel(&leer);
  EXPECT_EQ(F->AblaufSteuerungAufgabeLokListbox->currentRow(), -1);
  EXPECT_EQ(F->AblaufSteuerungAufgabeLokNameLabel->text(), "Zug");
  EXPECT_EQ(F->AblaufSteuerungAufgabeHaltestelleListbox->currentRow(), -1);
  EXPECT_EQ(F->AblaufSteuerungAufgabeZuKontaktNrListbox->currentRow(), -1);
  EXPECT_EQ(F->AblaufSteuerungAufgabeSpeedListbox->currentRow(), -1);
  EXPECT_TRUE(F->AblaufSteuerungAufgabeSoundEdit->text().isEmpty());
  TAblaufSteuerungData zurueck = leer;
  // Reading back the cleared panel gives zeros, AblaufKeinIndex and an empty sound file.
  F->DatenNachAblaufSteuerungVST(&zurueck);
  EXPECT_EQ(zurueck.LokAdresse, 0);
  EXPECT_EQ(zurueck.HaltestelleIdx, AblaufKeinIndex);
  EXPECT_EQ(zurueck.ZuKontaktNr, 0);
  EXPECT_EQ(zurueck.Speed, 0);
  EXPECT_EQ(zurueck.SoundDatei, "");
  // A train whose address no train has any more is cleared too.
  voll.AufgabeTyp = AufgabeZugWenden;
  F->DatenNachAufgabePanel(&voll);
  // Address 77 matches no train, so the train row is cleared as well.
  leer.LokAdresse = 77;
  F->DatenNachAufgabePanel(&leer);
  EXPECT_EQ(F->AblaufSteuerungAufgabeLokListbox->currentRow(), -1);
}

// The wait box toggles between two texts. The "Weiter" state shows a yellow background and marks
// the data changed.
TEST_F(Aufgabenfeld, WarteBoxUndMarken) {
  EXPECT_FALSE(AblaufSteuerungEditor.DatenGeaendert);
  F->WartenCheckBox->click();
  EXPECT_EQ(F->WartenCheckBox->text(), QString::fromUtf8("Weiter mit nächste Aufgabe nach dieser "));
  EXPECT_EQ(F->WartenCheckBox->palette().color(QPalette::Window), QColor(Qt::yellow));
  EXPECT_TRUE(AblaufSteuerungEditor.DatenGeaendert);
  F->WartenCheckBox->click();
  EXPECT_EQ(F->WartenCheckBox->text(), "Warten bis Aufgabe beendet ist um weiter zu machen");
  // Filling the panel from a task takes away only the panel's own mark.
  F->DatenNachAufgabePanel(&T(0, 0)->Daten);
  EXPECT_FALSE(AblaufSteuerungEditor.DatenGeaendert);
  // Unchecking T(0, 1) through the model is a change of the tree. After a further panel change and
  // a refill, the mark stays.
  F->Modell->setData(Index(T(0, 1)), Qt::Unchecked, Qt::CheckStateRole);
  F->DelayUpSpeedB->click();
  F->DatenNachAufgabePanel(&T(0, 0)->Daten);
  EXPECT_TRUE(AblaufSteuerungEditor.DatenGeaendert);
  // Showing the window again keeps the tree's mark too.
  F->hide();
  F->show();
  EXPECT_TRUE(AblaufSteuerungEditor.DatenGeaendert);
}

} // namespace

}  // namespace KALVATRON_DATEI
