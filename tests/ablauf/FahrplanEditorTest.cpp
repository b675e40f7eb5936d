// The timetable editor on its own: the tree with its numbering, order and colours, renaming, the
// entry checks and task texts, the choices by key and display name, the program list, the node
// payload's after-read rules, and what showing and closing the window do.

#include "AblaufTestHilfe.h"
#include "KlangProtokoll.h"
#include "ablauf/AblaufAusfuehrung.h"
#include "ablauf/FahrplanEditorForm.h"
#include "ablauf/FahrplanPruefung.h"
#include "ablauf/UhrElement.h"
#include "core/Sound.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

namespace KALVATRON_DATEI {

namespace {

// Expected foreground colours of tree entries: green for a taken-over valid ticked entry, red for
// a new or failing one, blue for an unticked one.
const QColor Gruen(0, 128, 0), Rot(255, 0, 0), Blau(0, 0, 255);

// Collects the rows of a list widget in display order, so a whole list compares against one
// QStringList; an empty widget gives an empty list.
QStringList Zeilen(const QListWidget *l) {
  QStringList z;
  for (int i = 0; i < l->count(); ++i) z << l->item(i)->text();
  return z;
}

class FahrplanEditorTest : public TAblaufWelt {
protected:
  void SetUp() override {
    TAblaufWelt::SetUp();
    // Programm gives runnable tasks accessory number 4, which lies inside this count; its
    // non-runnable tasks use 0.
    AnzahlMagnetArtikel = 20;
    // The loop clears outputs 0 through AnzahlSoundAusgaben inclusive. Then only outputs 1, 2 and
    // 5 are present: 1 and 2 appear in the output list, 5 passes the check but is not listed, and
    // 0 and 3 fail.
    for (int i = 0; i <= AnzahlSoundAusgaben; ++i) SoundKanalVorhanden[i] = false;
    SoundKanalVorhanden[1] = SoundKanalVorhanden[2] = SoundKanalVorhanden[5] = true;
    // Only outputs 1 and 2 get names, so only their task texts end in "nach <name>"; output 5 has
    // no name in any text.
    SoundAusgabeName[1] = QStringLiteral("Vorne");
    SoundAusgabeName[2] = QStringLiteral("Hinten");
    // The layout: stops and routes whose display names differ from their keys.
    Lok = Zug(3, QStringLiteral("BR 01"));
    // The first argument is the train address, as the expected ZugAdresse 3 shows. The shunting
    // loco holds address 0, so an entry with address 0 reads as "no train chosen" rather than
    // "unknown address".
    Rangierlok = Zug(0, QStringLiteral("Rangierlok"));
    // Hbf gets three routes keyed by these strings. The stops' display names set below differ from
    // their keys, so the tests can tell which of the two the editor stores and which it shows.
    Hbf = Haltestelle(QStringLiteral("HS_Hbf"), {QStringLiteral("FS_Hbf_Wald"), QStringLiteral("FS_Hbf_Berg"),
                                                 QStringLiteral("FS_Hbf_Aus")});
    Wald = Haltestelle(QStringLiteral("HS_Wald"));
    Berg = Haltestelle(QStringLiteral("HS_Berg"));
    Hbf->HaltestelleName = QStringLiteral("Hauptbahnhof");
    Wald->HaltestelleName = QStringLiteral("Waldheim");
    Berg->HaltestelleName = QStringLiteral("Bergdorf");
    // BR 01 may stop at Hauptbahnhof and Waldheim only. The stop list therefore offers those two,
    // and a route ending at Bergdorf counts as leading where the train may not drive.
    Hbf->HaltestelleZuge.append(Lok);
    Wald->HaltestelleZuge.append(Lok);
    // Each row gives the route number at Hbf, its display name, its destination and whether it is
    // hidden; route 2 is hidden and never appears in the route list.
    const struct {
      int Nr;
      const char *Name;
      THaltestelle *Ziel;
      bool Aus;
    } routen[3] = {{0, "nach Waldheim", Wald, false}, {1, "nach Bergdorf", Berg, false}, {2, "gesperrt", Wald, true}};
    for (const auto &r : routen) {
      TFahrstrasse *f = Hbf->Fahrstrasse(r.Nr);
      f->FahrstrasseName = QString::fromUtf8(r.Name);
      // The destination is stored as an index into HaltestelleListe. The task text's "==>
      // Waldheim" part is resolved from this index, not from the route name.
      f->ZielHaltestelleNr = qint32(HaltestelleListe.indexOf(r.Ziel));
      f->FahrstrasseAusgeblendet = r.Aus;
    }
    // pfiff.wav only has to exist for the sound checks to pass; fehlt.wav is never written, so it
    // serves as the missing-file case.
    ASSERT_TRUE(QDir().mkpath(Pfad("Sound")));
    Schreiben("Sound/pfiff.wav", QByteArray("RIFF"));
    // The form is built after the layout. Its lists are filled on showing, which is why tests call
    // Zeigen again after changing programs.
    Form = std::make_unique<TFahrplanEditorForm>();
  }
  void TearDown() override {
    // The form goes first, before the programs it lists are freed and the executor is released.
    Form.reset();
    Programme.clear();
    AblaufAusfuehrungFreigeben();
    TAblaufWelt::TearDown();
  }

  // A program of AblaufProgrammListe with one accessory task; Ausfuehrbar false gives it a task
  // that cannot run (no accessory number).
  TAblaufSteuerungProgramm *Programm(const QString &Name, bool Ausfuehrbar = true) {
    // Programme owns the program; AblaufProgrammListe holds the same object as a raw pointer,
    // which is also what is returned.
    auto p = std::make_unique<TAblaufSteuerungProgramm>();
    p->Name = Name;
    auto a = std::make_unique<TAblaufSteuerungAufgabe>();
    a->AufgabeTyp = AufgabeMagnetArtikel;
    a->MagnetArtNr = Ausfuehrbar ? 4 : 0;
    p->AufgabeAnhaengen(std::move(a));
    AblaufProgrammListe.append(p.get());
    Programme.push_back(std::move(p));
    return AblaufProgrammListe.last();
  }

  // Hiding first makes show() run the show handling again; show() on an already visible widget
  // does nothing in Qt.
  void Zeigen() {
    Form->hide();
    Form->show();
  }
  // Fahrplan(i) is the i-th top-level item and Eintrag(f, e) the e-th child of timetable f. The
  // casts hold because the tree holds only TFahrplanKnoten items.
  TFahrplanKnoten *Fahrplan(int i) const { return static_cast<TFahrplanKnoten *>(Form->FahrplanVST->topLevelItem(i)); }
  TFahrplanKnoten *Eintrag(int f, int e) const { return static_cast<TFahrplanKnoten *>(Fahrplan(f)->child(e)); }
  // Calls the click handler directly, as if column Spalte were clicked; column 4 opens the info
  // panel.
  void Klick(QTreeWidgetItem *k, int Spalte = 0) { Form->FahrplanVSTClick(k, Spalte); }
  // The departure of the working copy, through the edits and the minute-down button from one
  // minute later.
  void Abfahrt(int Stunde, int Minute) {
    // The time is set one minute late and stepped back with button 4 (minute down). Example: 7:15
    // gives m = 436, so the edits read 7 and 16, and the step gives 7:15. For 23:59, m = 1440 %
    // 1440 = 0, so the edits read 0 and 0, and minute down wraps to 23:59.
    const int m = (Stunde * 60 + Minute + 1) % (24 * 60);
    Form->FahrplanStundeEdit->setText(QString::number(m / 60));
    Form->FahrplanMinuteEdit->setText(QString::number(m % 60));
    Form->FahrplanZeitSpeedBClick(4);
  }
  // A route entry for BR 01 from Hauptbahnhof to Waldheim, chosen in the lists like the user.
  void RouteWaehlen() {
    // The kind comes first and the train before the stop, because the stop list holds only stops
    // that allow the chosen train. Row 0 is then Hauptbahnhof and route row 0 is "nach Waldheim".
    Form->FahrplanRadio[FahrplanFahrstrasse]->click();
    Form->FahrplanLokListboxClick(int(ZugListe.indexOf(Lok)));
    Form->FahrplanHaltestelleListboxClick(0);
    Form->FahrplanFahrstrasseListboxClick(0);
  }
  // Reads column 0's foreground, which the editor recolours by validity and tick.
  QColor Farbe(QTreeWidgetItem *k) const { return k->foreground(0).color(); }

  TZug *Lok = nullptr, *Rangierlok = nullptr;
  THaltestelle *Hbf = nullptr, *Wald = nullptr, *Berg = nullptr;
  std::unique_ptr<TFahrplanEditorForm> Form;
  // Owns the programs created by Programm until TearDown.
  std::vector<std::unique_ptr<TAblaufSteuerungProgramm>> Programme;
};

// ---- the tree ------------------------------------------------------------------------------

TEST_F(FahrplanEditorTest, ErsterFahrplanMitEinemRotenEintrag) {
  // Pressing New adds a timetable with one entry and focuses that entry. The entry is red although
  // a kindless entry passes the check, because it has not been taken over yet.
  Zeigen();
  Form->FahrplanNeuSpeedBtn->click();
  ASSERT_EQ(Form->FahrplanVST->topLevelItemCount(), 1);
  TFahrplanKnoten *f = Fahrplan(0);
  EXPECT_EQ(f->text(0), QStringLiteral("Fahrplan 001"));
  EXPECT_EQ(f->text(4), QStringLiteral("Fahrplan Info"));
  ASSERT_EQ(f->childCount(), 1);
  TFahrplanKnoten *e = Eintrag(0, 0);
  EXPECT_EQ(e->text(0), QStringLiteral("Fahrplan Eintrag "));
  EXPECT_EQ(e->text(1), QStringLiteral("00:00"));
  // A single space is the task text for an entry with no kind.
  EXPECT_EQ(e->text(3), QStringLiteral(" "));
  EXPECT_EQ(e->Daten.EintragNr, 1);
  EXPECT_EQ(e->checkState(0), Qt::Checked);
  EXPECT_EQ(Farbe(e), Rot);
  EXPECT_EQ(Form->FahrplanVST->currentItem(), e);
  EXPECT_EQ(Form->FahrplanZaehler, 1);
  EXPECT_TRUE(Form->FahrplanGeaendert);
  Form->FahrplanNeuSpeedBtn->click();
  // FahrplanZaehler counts timetables only: after one timetable and its entry, the next name is
  // 002.
  EXPECT_EQ(Fahrplan(1)->text(0), QStringLiteral("Fahrplan 002")); // entries do not count
}

// Which commands the focused node allows, after each step.
TEST_F(FahrplanEditorTest, NeuerEintragNurWennEinFahrplanFokussiertIst) {
  Zeigen();
  struct Stand {
    bool NeuerEintrag, EintragLoeschen, FahrplanLoeschen, FahrplanName, EintragName;
  };
  // Every step also checks that saving stays disabled and a new timetable can always be made.
  auto pruefen = [this](const Stand &s, const char *Wo) {
    EXPECT_EQ(Form->FahrplanEintragNeuSpeedBtn->isEnabled(), s.NeuerEintrag) << Wo;
    EXPECT_EQ(Form->EintragNeuMenu->isEnabled(), s.NeuerEintrag) << Wo;
    EXPECT_EQ(Form->FahrplanEintragLoesschenSpeedBtn->isEnabled(), s.EintragLoeschen) << Wo;
    EXPECT_EQ(Form->EintragLoeschenMenu->isEnabled(), s.EintragLoeschen) << Wo;
    EXPECT_EQ(Form->FahrplanLoesschenSpeedBtn->isEnabled(), s.FahrplanLoeschen) << Wo;
    EXPECT_EQ(Form->FahrplanNameMenu->isEnabled(), s.FahrplanName) << Wo;
    EXPECT_EQ(Form->EintragNameMenu->isEnabled(), s.EintragName) << Wo;
    EXPECT_FALSE(Form->FahrplanSaveSpeedBtn->isEnabled()) << Wo;
    EXPECT_TRUE(Form->FahrplanNeuSpeedBtn->isEnabled()) << Wo;
  };
  pruefen({false, false, false, false, false}, "leer");
  // With nothing focused, EintragNeu adds nothing and returns nullptr.
  EXPECT_EQ(Form->EintragNeu(), nullptr);
  Form->FahrplanNeu();
  // FahrplanNeu focuses the new entry, so only entry commands are enabled.
  pruefen({false, true, false, false, true}, "neuer Eintrag fokussiert");
  EXPECT_EQ(Form->EintragNeu(), nullptr); // an entry is focused
  EXPECT_EQ(Fahrplan(0)->childCount(), 1);
  Klick(Fahrplan(0));
  // Focusing the timetable itself switches to the timetable commands, and New Entry then adds
  // child number 2.
  pruefen({true, false, true, true, false}, "Fahrplan geklickt");
  Form->FahrplanEintragNeuSpeedBtn->click();
  EXPECT_EQ(Fahrplan(0)->childCount(), 2);
  EXPECT_EQ(Eintrag(0, 1)->Daten.EintragNr, 2);
  Klick(Eintrag(0, 0));
  pruefen({false, true, false, false, true}, "Eintrag geklickt");
  EXPECT_FALSE(Form->FahrplanEditorEintragPanel->isHidden());
}

TEST_F(FahrplanEditorTest, LoeschenNummeriertNeuUndLeererFahrplanBleibt) {
  Zeigen();
  Form->FahrplanNeu();
  // Each EintragNeu needs the timetable focused and then focuses its new entry, so the timetable
  // is clicked before each one; the result is three entries.
  for (int i = 0; i < 2; ++i) {
    Klick(Fahrplan(0));
    Form->EintragNeu();
  }
  // The info tags follow the entries through renumbering.
  for (int i = 0; i < 3; ++i) Eintrag(0, i)->Daten.EintragInfo = QStringLiteral("E%1").arg(i + 1);
  // No keeps it, Yes deletes the second; the third becomes number 2.
  Klick(Eintrag(0, 1));
  // Dialoge.Erwarte scripts the answer to the next box with this exact text; No leaves all three
  // entries.
  Dialoge.Erwarte(QString::fromUtf8("diesen Eintrag lösschen. ?"), mrNo);
  Form->FahrplanEintragLoesschenSpeedBtn->click();
  EXPECT_EQ(Fahrplan(0)->childCount(), 3);
  Dialoge.Erwarte(QString::fromUtf8("diesen Eintrag lösschen. ?"), mrYes);
  Form->FahrplanEintragLoesschenSpeedBtn->click();
  ASSERT_EQ(Fahrplan(0)->childCount(), 2);
  EXPECT_EQ(Eintrag(0, 1)->Daten.EintragInfo, QStringLiteral("E3"));
  EXPECT_EQ(Eintrag(0, 0)->Daten.EintragNr, 1);
  EXPECT_EQ(Eintrag(0, 1)->Daten.EintragNr, 2);
  // Deleting the entry being edited also clears AktuellerEintrag.
  EXPECT_EQ(Form->AktuellerEintrag, nullptr);
  // The entry that was being edited goes too: the take-over then writes nowhere.
  for (int i = 0; i < 2; ++i) {
    Klick(Eintrag(0, 0));
    Dialoge.Erwarte(QString::fromUtf8("diesen Eintrag lösschen. ?"), mrYes);
    Form->EintragLoeschen();
  }
  ASSERT_EQ(Fahrplan(0)->childCount(), 0);
  // With the edited entry gone, the take-over must not touch the tree; the count stays 0.
  Form->UbernemenButtonClick();
  // A timetable without entries is not deleted, and no box is asked.
  Klick(Fahrplan(0));
  Form->FahrplanLoesschenSpeedBtn->click();
  EXPECT_EQ(Form->FahrplanVST->topLevelItemCount(), 1);
  // Four boxes so far, two per deletion pass; deleting the empty timetable added none and did
  // nothing.
  EXPECT_EQ(Dialoge.Gezeigt().size(), 4);
  // One with entries goes after its box.
  Form->FahrplanNeu();
  Klick(Fahrplan(1));
  // The new timetable holds its first entry, so deletion asks first; Ok removes it and only the
  // empty one remains.
  Dialoge.Erwarte(QString::fromUtf8("dieses Fahrplan hat noch Aufgaben. \n\rWirklich lösschen."), mrOk);
  Form->FahrplanLoeschen();
  EXPECT_EQ(Form->FahrplanVST->topLevelItemCount(), 1);
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
}

// The take-over sorts by departure, 00:00 last, equal times in their order; the colours follow
// the tick and the check.
TEST_F(FahrplanEditorTest, UebernahmeSortiertMitMitternachtZuletztUndFaerbt) {
  Zeigen();
  Form->FahrplanNeu();
  // The timetable starts with one entry, so three more make four.
  for (int i = 0; i < 3; ++i) {
    Klick(Fahrplan(0));
    Form->EintragNeu();
  }
  const struct {
    const char *Info;
    int Stunde, Minute;
  } eintraege[4] = {{"A", 0, 0}, {"B", 10, 0}, {"C", 8, 30}, {"D", 8, 30}};
  for (int i = 0; i < 4; ++i) Eintrag(0, i)->Daten.EintragInfo = QString::fromLatin1(eintraege[i].Info);
  // Each take-over re-sorts the children, so every entry is found again by its info tag rather
  // than by position.
  for (int i = 0; i < 4; ++i) {
    TFahrplanKnoten *k = nullptr;
    for (int j = 0; j < 4; ++j)
      if (Eintrag(0, j)->Daten.EintragInfo == QString::fromLatin1(eintraege[i].Info)) k = Eintrag(0, j);
    ASSERT_NE(k, nullptr);
    Klick(k);
    Abfahrt(eintraege[i].Stunde, eintraege[i].Minute);
    // With no kind chosen, the entry is valid and the take-over button shows.
    ASSERT_FALSE(Form->UbernemenButton->isHidden()) << i; // no kind chosen: valid
    Form->UbernemenButton->click();
    EXPECT_TRUE(Form->FahrplanRadioGroupBox->isHidden());
    EXPECT_TRUE(Form->AbfahrtGroupBox->isHidden());
  }
  QStringList reihe, zeiten;
  for (int j = 0; j < 4; ++j) {
    reihe << Eintrag(0, j)->Daten.EintragInfo;
    zeiten << Eintrag(0, j)->text(1);
    EXPECT_EQ(Farbe(Eintrag(0, j)), Gruen) << j;
  }
  // Trace: A at 00:00 is put last despite being earliest. C and D both at 08:30 keep the order
  // they were set in. B at 10:00 follows them.
  EXPECT_EQ(reihe, (QStringList{"C", "D", "B", "A"}));
  EXPECT_EQ(zeiten, (QStringList{"08:30", "08:30", "10:00", "00:00"}));
  // Unticked: blue, whatever the check said; ticked again: green.
  Eintrag(0, 2)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(Farbe(Eintrag(0, 2)), Blau);
  Eintrag(0, 2)->setCheckState(0, Qt::Checked);
  EXPECT_EQ(Farbe(Eintrag(0, 2)), Gruen);
  // An entry that fails its check has no take-over button and stays red.
  Klick(Eintrag(0, 0));
  Form->FahrplanRadio[FahrplanFahrstrasse]->click();
  EXPECT_TRUE(Form->UbernemenButton->isHidden());
  EXPECT_EQ(Form->FahrplanEditorEintragFarbePanel->palette().color(QPalette::Window), Rot);
  // Calling the handler directly still stores the failed check in Gueltig and colours the node
  // red.
  Form->UbernemenButtonClick();
  EXPECT_FALSE(Eintrag(0, 0)->Daten.Gueltig);
  EXPECT_EQ(Farbe(Eintrag(0, 0)), Rot);
}

TEST_F(FahrplanEditorTest, AbfahrtKnoepfeUmlaufUndUhr) {
  Zeigen();
  Form->FahrplanNeu();
  Klick(Eintrag(0, 0));
  // Tag 1 is hour up, 2 hour down, 3 minute up, 4 minute down. Hours wrap 23 to 0 and back, and
  // minute steps carry into the hour, e.g. 23:59 up gives 00:00 and 00:00 down gives 23:59.
  const struct {
    const char *Stunde, *Minute;
    int Tag;
    int ErwStunde, ErwMinute;
  } faelle[] = {
      {"23", "10", 1, 0, 10}, {"00", "10", 2, 23, 10}, {"23", "59", 3, 0, 0}, {"00", "00", 4, 23, 59},
      {"12", "30", 3, 12, 31}, {"12", "30", 4, 12, 29}, {"7", "5", 1, 8, 5},
      // no number, or none in range: the value before stays
      {"", "30", 3, 8, 31}, {"99", "xx", 1, 9, 31},
  };
  // The cases run in sequence, so the two invalid inputs start from the value the case before
  // left. "" with 30 keeps hour 8 and gives 8:31. "99" with "xx" keeps 8:31, and hour up makes
  // 9:31.
  for (const auto &f : faelle) {
    Form->FahrplanStundeEdit->setText(QString::fromLatin1(f.Stunde));
    Form->FahrplanMinuteEdit->setText(QString::fromLatin1(f.Minute));
    Form->FahrplanZeitSpeedBClick(f.Tag);
    EXPECT_EQ(Form->FahrplanPanelDaten.Stunde, f.ErwStunde) << f.Stunde << ":" << f.Minute << " " << f.Tag;
    EXPECT_EQ(Form->FahrplanPanelDaten.Minute, f.ErwMinute) << f.Stunde << ":" << f.Minute << " " << f.Tag;
    EXPECT_EQ(Form->FahrplanStundeEdit->text(), QString::number(f.ErwStunde).rightJustified(2, '0'));
    EXPECT_EQ(Form->FahrplanMinuteEdit->text(), QString::number(f.ErwMinute).rightJustified(2, '0'));
    EXPECT_EQ(FahrplanUhr->Zeit.hour(), f.ErwStunde);
    EXPECT_EQ(FahrplanUhr->Zeit.minute(), f.ErwMinute);
    // PM starts at 13, so 12:31 and 12:29 still show AM.
    EXPECT_EQ(Form->ZeitLabel->text(), f.ErwStunde >= 13 ? QStringLiteral("PM") : QStringLiteral("AM"));
  }
  // The entry panel's departure label follows the last step, two digits each.
  EXPECT_EQ(Form->FahrplanEditorEintragPanelAbfahrtLabel->text(), QStringLiteral("09:31"));
  // The dial sits in the departure box, where showing the window puts it back.
  FahrplanUhr->setParent(nullptr);
  Zeigen();
  EXPECT_EQ(FahrplanUhr->parentWidget(), Form->AbfahrtGroupBox);
  EXPECT_EQ(FahrplanUhr->geometry(), QRect(20, 30, 80, 80));
}

// ---- rename and info -----------------------------------------------------------------------

TEST_F(FahrplanEditorTest, UmbenennenNurMitFreiemNamenDerEbene) {
  Zeigen();
  // An empty tree: Ok does nothing.
  Form->NameAendernEdit->setText(QStringLiteral("X"));
  Form->NameAendernOkButton->click();
  EXPECT_TRUE(Dialoge.Gezeigt().isEmpty());
  // Two timetables, each with one entry; the second one's entry becomes "Frueh", so names can
  // clash across timetables.
  Form->FahrplanNeu();
  Form->FahrplanNeu();
  Eintrag(1, 0)->Daten.EintragName = QStringLiteral("Frueh");
  // The order of the cases matters. The four clashes run while the first timetable and its entry
  // still carry their default names. The three free names then rename the entry to "Fahrplan 002",
  // the timetable to "Frueh" and the entry to "Mittag".
  const struct {
    bool Eintrag;
    const char *Name;
    const char *Box; // empty: taken
  } faelle[] = {
      {false, "Fahrplan 002", "Fahrplan Name : Fahrplan 002 ist bereits vergeben !"}, // another timetable
      {false, "Fahrplan 001", "Fahrplan Name : Fahrplan 001 ist bereits vergeben !"}, // its own
      {true, "Frueh", "Eintrag Name : Frueh ist bereits vergeben !"},                 // another timetable's entry
      {true, "Fahrplan Eintrag ", "Eintrag Name : Fahrplan Eintrag  ist bereits vergeben !"}, // its own
      {true, "Fahrplan 002", ""},  // a timetable's name is no entry's
      {false, "Frueh", ""},        // nor an entry's a timetable's
      {true, "Mittag", ""},
  };
  for (const auto &f : faelle) {
    TFahrplanKnoten *k = f.Eintrag ? Eintrag(0, 0) : Fahrplan(0);
    Klick(k);
    // The panel opens prefilled with the current name. A name clashes with any name on the same
    // level, its own included, and never with a name on the other level.
    const QString vorher = f.Eintrag ? k->Daten.EintragName : k->Daten.FahrplanName;
    (f.Eintrag ? Form->EintragNameMenu : Form->FahrplanNameMenu)->trigger();
    ASSERT_FALSE(Form->NameAendernPanel->isHidden()) << f.Name;
    // The timetable rename label reads "Programm", as the editor sets it.
    EXPECT_EQ(Form->NameAendernLabel->text(),
              f.Eintrag ? QString::fromUtf8(" Eintrag name ändern") : QString::fromUtf8(" Programm name ändern"));
    EXPECT_EQ(Form->NameAendernEdit->text(), vorher);
    Form->NameAendernEdit->setText(QString::fromLatin1(f.Name));
    const QString box = QString::fromLatin1(f.Box);
    // A box is expected only for a taken name; after it, the old name stays in the record and in
    // column 0.
    if (!box.isEmpty()) Dialoge.Erwarte(box);
    Form->NameAendernOkButton->click();
    EXPECT_TRUE(Form->NameAendernPanel->isHidden()) << f.Name;
    const QString nachher = f.Eintrag ? k->Daten.EintragName : k->Daten.FahrplanName;
    EXPECT_EQ(nachher, box.isEmpty() ? QString::fromLatin1(f.Name) : vorher) << f.Name;
    EXPECT_EQ(k->text(0), nachher);
    // A successful entry rename also reaches the working copy and the panel label, so a later
    // take-over keeps the new name.
    if (f.Eintrag && box.isEmpty()) {
      EXPECT_EQ(Form->FahrplanPanelDaten.EintragName, nachher);
      EXPECT_EQ(Form->FahrplanEditorEintragPanelFahrplanLabel->text(), nachher);
    }
  }
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
}

TEST_F(FahrplanEditorTest, InfoSpalteUeberPanelUndInPlace) {
  Zeigen();
  Form->FahrplanNeu();
  // Clicking column 4 opens the info panel prefilled with the record's info.
  Klick(Fahrplan(0), 4);
  ASSERT_FALSE(Form->InfoAendernPanel->isHidden());
  EXPECT_EQ(Form->InfoAendernEdit->text(), QStringLiteral("Fahrplan Info"));
  Form->InfoAendernEdit->setText(QStringLiteral("Werktags"));
  Form->InfoAendernOkButton->click();
  EXPECT_TRUE(Form->InfoAendernPanel->isHidden());
  EXPECT_EQ(Fahrplan(0)->Daten.FahrplanInfo, QStringLiteral("Werktags"));
  EXPECT_EQ(Fahrplan(0)->text(4), QStringLiteral("Werktags"));
  // In place: the info column goes into the record; any other column's edit is dropped.
  Eintrag(0, 0)->setText(4, QStringLiteral("Gleis 1"));
  EXPECT_EQ(Eintrag(0, 0)->Daten.EintragInfo, QStringLiteral("Gleis 1"));
  Eintrag(0, 0)->setText(0, QStringLiteral("anders"));
  EXPECT_EQ(Eintrag(0, 0)->Daten.EintragName, QStringLiteral("Fahrplan Eintrag "));
  EXPECT_EQ(Eintrag(0, 0)->text(0), QStringLiteral("Fahrplan Eintrag "));
}

// ---- checks and task texts -----------------------------------------------------------------

TEST_F(FahrplanEditorTest, PruefungMitIhrenEndtexten) {
  // One runnable program, so program index 0 exists and index 1 lies past the end of the list.
  Programm(QStringLiteral("Rangieren"));
  // The default departure 8:00 keeps the "Abfahrtzeit ?" text out of the way unless a case asks
  // for 00:00.
  auto route = [](qint32 Adresse, const char *Halt, const char *Route, int h = 8, int m = 0) {
    TFahrplanData d = FahrplanNeuerKnoten(0, 1);
    d.EintragTyp = FahrplanFahrstrasse;
    d.ZugAdresse = Adresse;
    d.ZugName = QStringLiteral("BR 01");
    d.HaltestelleName = QString::fromUtf8(Halt);
    d.FahrstrasseName = QString::fromUtf8(Route);
    d.Stunde = h;
    d.Minute = m;
    return d;
  };
  auto art = [](qint32 Typ, int h, int m) {
    TFahrplanData d = FahrplanNeuerKnoten(0, 1);
    d.EintragTyp = Typ;
    d.Stunde = h;
    d.Minute = m;
    return d;
  };
  auto sound = [](const char *Datei, qint32 Ort) {
    TFahrplanData d = FahrplanNeuerKnoten(0, 1);
    d.EintragTyp = FahrplanSound;
    d.SoundDatei = QString::fromLatin1(Datei);
    d.SoundOrt = Ort;
    d.Stunde = 9;
    return d;
  };
  auto programm = [](qint32 Idx) {
    TFahrplanData d = FahrplanNeuerKnoten(0, 1);
    d.EintragTyp = FahrplanAblauf;
    d.ProgrammIdx = Idx;
    d.Minute = 1;
    return d;
  };
  // Validity and text are separate results. 00:00 marks an entry valid but with "Abfahrtzeit ?".
  // Failing program, route-key and file cases keep "Fahrplan OK". An unknown address at 00:00
  // shows the address text, not the time text.
  const struct {
    const char *Fall;
    TFahrplanData D;
    bool Gueltig;
    const char *Text;
  } faelle[] = {
      {"keine Art 00:05", art(FahrplanKeinEintragTyp, 0, 5), true, "Fahrplan OK"},
      {"keine Art 00:00", art(FahrplanKeinEintragTyp, 0, 0), true, "Abfahrtzeit ?"},
      {"Route vollständig", route(3, "HS_Hbf", "FS_Hbf_Wald"), true, "Fahrplan OK"},
      {"Route vollständig 00:00", route(3, "HS_Hbf", "FS_Hbf_Wald", 0, 0), true, "Abfahrtzeit ?"},
      {"ohne Adresse, ein Zug hat 0", route(0, "HS_Hbf", "FS_Hbf_Wald"), false, "Kein Zug gewählt"},
      {"unbekannte Adresse", route(99, "HS_Hbf", "FS_Hbf_Wald"), false, "Zugadresse unbekannt"},
      {"unbekannte Adresse 00:00", route(99, "HS_Hbf", "FS_Hbf_Wald", 0, 0), false, "Zugadresse unbekannt"},
      {"unbekannte Haltestelle", route(3, "HS_Gibtsnicht", "FS_Hbf_Wald"), false, "Haltestelle unbekannt"},
      {"Anzeigename statt Schlüssel", route(3, "Hauptbahnhof", "FS_Hbf_Wald"), false, "Haltestelle unbekannt"},
      {"Route einer anderen Haltestelle", route(3, "HS_Wald", "FS_Hbf_Wald"), false, "Fahrstraße unbekannt"},
      {"Routen-Anzeigename", route(3, "HS_Hbf", "nach Waldheim"), false, "Fahrstraße unbekannt"},
      {"ohne Route", route(3, "HS_Hbf", ""), false, "Fahrplan OK"},
      {"Programm da", programm(0), true, "Fahrplan OK"},
      {"kein Programm", programm(999), false, "Fahrplan OK"},
      {"Programm hinter der Liste", programm(1), false, "Fahrplan OK"},
      {"Sound Algemein", sound("Sound/pfiff.wav", 999), false, "Sound Ort nicht Aktiv"},
      {"Sound Ausgabe 2", sound("Sound/pfiff.wav", 2), true, "Fahrplan OK"},
      {"Sound Ausgabe 5", sound("Sound/pfiff.wav", 5), true, "Fahrplan OK"},
      {"Sound Ausgabe 3 fehlt", sound("Sound/pfiff.wav", 3), false, "Sound Ort nicht Aktiv"},
      {"Sound Ausgabe 0", sound("Sound/pfiff.wav", 0), false, "Sound Ort nicht Aktiv"},
      {"Sounddatei fehlt", sound("Sound/fehlt.wav", 2), false, "Fahrplan OK"},
      {"ohne Sounddatei", sound("", 2), false, "Fahrplan OK"},
  };
  for (const auto &f : faelle) {
    // The check writes StatusText into its argument, so each call gets its own copy of the case.
    TFahrplanData d = f.D;
    EXPECT_EQ(FahrplanPruefen(d), f.Gueltig) << f.Fall;
    EXPECT_EQ(d.StatusText, QString::fromUtf8(f.Text)) << f.Fall;
    // The window's two checks are the same check.
    TFahrplanData k = f.D;
    // The window's check gives the same verdict as FahrplanPruefen.
    EXPECT_EQ(Form->FahrplanEintragPruefen(k), f.Gueltig) << f.Fall;
  }
  // Without a train at address 0, a missing address is an unknown one.
  Rangierlok->Adresse = 1;
  TFahrplanData d = route(0, "HS_Hbf", "FS_Hbf_Wald");
  EXPECT_FALSE(FahrplanPruefen(d));
  EXPECT_EQ(d.StatusText, QStringLiteral("Zugadresse unbekannt"));
}

// The Knoten flag picks the tree-node text over the panel text; they differ only where a choice is
// missing.
TEST_F(FahrplanEditorTest, AufgabeTexteSchrittFuerSchritt) {
  auto d = [](qint32 Typ, const char *Zug, const char *Halt, const char *Route) {
    TFahrplanData r = FahrplanNeuerKnoten(0, 1);
    r.EintragTyp = Typ;
    r.ZugName = QString::fromUtf8(Zug);
    r.HaltestelleName = QString::fromUtf8(Halt);
    r.FahrstrasseName = QString::fromUtf8(Route);
    r.ProgrammName = QStringLiteral("Rangieren");
    return r;
  };
  auto mitProgramm = [](TFahrplanData r, qint32 Idx, const char *Name) {
    r.ProgrammIdx = Idx;
    r.ProgrammName = QString::fromUtf8(Name);
    return r;
  };
  auto mitSound = [](TFahrplanData r, const char *Datei, qint32 Ort) {
    r.SoundDatei = QString::fromUtf8(Datei);
    r.SoundOrt = Ort;
    return r;
  };
  const TFahrplanData S = d(FahrplanSound, "", "", "");
  const TFahrplanData P = d(FahrplanAblauf, "", "", "");
  const struct {
    const char *Fall;
    TFahrplanData D;
    bool Knoten;
    const char *Text;
  } faelle[] = {
      {"ohne Zug", d(FahrplanFahrstrasse, "", "HS_Hbf", "FS_Hbf_Wald"), false, "Lok auswählen"},
      {"ohne Haltestelle", d(FahrplanFahrstrasse, "BR 01", "", ""), false, "Start Haltestelle auswählen"},
      {"ohne Route", d(FahrplanFahrstrasse, "BR 01", "HS_Hbf", ""), false, "Fahrstraße auswählen"},
      {"vollständig", d(FahrplanFahrstrasse, "BR 01", "HS_Hbf", "FS_Hbf_Wald"), false,
       "Zug (BR 01) ab Hauptbahnhof ==> Waldheim"},
      {"andere Route", d(FahrplanFahrstrasse, "BR 01", "HS_Hbf", "FS_Hbf_Berg"), true,
       "Zug (BR 01) ab Hauptbahnhof ==> Bergdorf"},
      {"Haltestelle ohne Routen", d(FahrplanFahrstrasse, "BR 01", "HS_Wald", ""), false, "Zug (BR 01) ab Waldheim"},
      {"Programm", mitProgramm(P, 0, "Rangieren"), false, "Ablaufsteuerung Rangieren starten"},
      {"Programm im Knoten", mitProgramm(P, 0, "Rangieren"), true, "Ablaufsteuerung Rangieren starten"},
      {"kein Programm im Panel", mitProgramm(P, 999, ""), false, "Ablaufsteuerung  starten"},
      {"kein Programm im Knoten", mitProgramm(P, 999, ""), true, "Ablaufsteuerung auswählen"},
      {"Sound mit Ausgabename", mitSound(S, "Sound/pfiff.wav", 2), false, "Sound ausgabe (Sound/pfiff.wav) nach Hinten"},
      {"Sound Algemein", mitSound(S, "Sound/pfiff.wav", 999), false, "Sound ausgabe (Sound/pfiff.wav)"},
      {"Sound Ausgabe 5", mitSound(S, "Sound/pfiff.wav", 5), true, "Sound ausgabe (Sound/pfiff.wav)"},
      {"Sound ohne Datei im Panel", mitSound(S, "", 2), false, ""},
      {"Sound ohne Datei im Knoten", mitSound(S, "", 2), true, "Sound datei auswählen"},
      {"keine Art", d(FahrplanKeinEintragTyp, "BR 01", "HS_Hbf", "FS_Hbf_Wald"), true, " "},
  };
  for (const auto &f : faelle) {
    TFahrplanData r = f.D;
    FahrplanAufgabeText(r, f.Knoten);
    EXPECT_EQ(r.AufgabeText, QString::fromUtf8(f.Text)) << f.Fall;
  }
}

// ---- choices by display name, kept by key --------------------------------------------------

TEST_F(FahrplanEditorTest, HaltestelleUndRouteNachAnzeigenameGewaehltNachSchluesselGespeichert) {
  // Trains are listed by name in ZugListe order.
  Zeigen();
  Form->FahrplanNeu();
  Klick(Eintrag(0, 0));
  EXPECT_EQ(Zeilen(Form->FahrplanLokListbox), (QStringList{"BR 01", "Rangierlok"}));
  // The route kind shows the train and route boxes, and the task label prompts for the first
  // missing choice.
  Form->FahrplanRadio[FahrplanFahrstrasse]->click();
  EXPECT_FALSE(Form->ZugAuswahlGroupBox->isHidden());
  EXPECT_FALSE(Form->FahrstrassenGroupBox->isHidden());
  EXPECT_EQ(Form->FahrplanEditorEintragPanelAufgabeLabel->text(), QStringLiteral("Start Haltestelle auswählen"));
  Form->FahrplanLokListboxClick(int(ZugListe.indexOf(Lok)));
  EXPECT_EQ(Form->FahrplanLokNameLabel->text(), QStringLiteral("BR 01"));
  // Only the stops that allow the train, by display name.
  EXPECT_EQ(Zeilen(Form->FahrplanHaltestelleListbox), (QStringList{"Hauptbahnhof", "Waldheim"}));
  // The list shows display names, but the working copy stores the key of the clicked row.
  Form->FahrplanHaltestelleListboxClick(0);
  EXPECT_EQ(Form->FahrplanPanelDaten.HaltestelleName, QStringLiteral("HS_Hbf"));
  // Only the two visible routes are listed; the hidden "gesperrt" route is not.
  EXPECT_EQ(Zeilen(Form->FahrplanFahrstrasseListbox), (QStringList{"nach Waldheim", "nach Bergdorf"}));
  EXPECT_EQ(Form->FahrplanEditorEintragPanelAufgabeLabel->text(), QString::fromUtf8("Fahrstraße auswählen"));
  EXPECT_TRUE(Form->UbernemenButton->isHidden());
  Form->FahrplanFahrstrasseListboxClick(0);
  EXPECT_EQ(Form->FahrplanPanelDaten.FahrstrasseName, QStringLiteral("FS_Hbf_Wald"));
  EXPECT_EQ(Form->FahrplanEditorEintragPanelAufgabeLabel->text(),
            QStringLiteral("Zug (BR 01) ab Hauptbahnhof ==> Waldheim"));
  EXPECT_EQ(Form->FahrplanEditorEintragPanelZugLabel->text(), QStringLiteral("BR 01"));
  // The departure 7:15 completes the entry, so the button shows and the colour panel turns green.
  Abfahrt(7, 15);
  ASSERT_FALSE(Form->UbernemenButton->isHidden());
  EXPECT_EQ(Form->FahrplanEditorEintragFarbePanel->palette().color(QPalette::Window), Gruen);
  Form->UbernemenButton->click();
  const TFahrplanData &e = Eintrag(0, 0)->Daten;
  EXPECT_TRUE(e.Gueltig);
  EXPECT_EQ(e.HaltestelleName, QStringLiteral("HS_Hbf"));
  EXPECT_EQ(e.FahrstrasseName, QStringLiteral("FS_Hbf_Wald"));
  // The address 3 comes from the chosen train, and the node columns get the task text and train
  // name.
  EXPECT_EQ(e.ZugAdresse, 3);
  EXPECT_EQ(Eintrag(0, 0)->text(3), QStringLiteral("Zug (BR 01) ab Hauptbahnhof ==> Waldheim"));
  EXPECT_EQ(Eintrag(0, 0)->text(2), QStringLiteral("BR 01"));
  EXPECT_EQ(Farbe(Eintrag(0, 0)), Gruen);
  // The executor finds what the entry names.
  EXPECT_EQ(FahrstrasseSuchen(e.HaltestelleName, e.FahrstrasseName), Hbf->Fahrstrasse(0));

  // Opened again: only routes to a stop where the train may drive are offered, the chosen one
  // selected; display names changed later do not break the entry.
  Hbf->HaltestelleName = QStringLiteral("Hbf Nord");
  Hbf->Fahrstrasse(0)->FahrstrasseName = QStringLiteral("Nordstrecke");
  Klick(Eintrag(0, 0));
  EXPECT_EQ(Zeilen(Form->FahrplanHaltestelleListbox), (QStringList{"Hbf Nord", "Waldheim"}));
  EXPECT_EQ(Form->FahrplanHaltestelleListbox->currentRow(), 0);
  // "nach Bergdorf" is not offered, because Bergdorf does not allow BR 01. The stored key still
  // selects the renamed route.
  EXPECT_EQ(Zeilen(Form->FahrplanFahrstrasseListbox), (QStringList{"Nordstrecke"}));
  EXPECT_EQ(Form->FahrplanFahrstrasseListbox->currentRow(), 0);
  EXPECT_EQ(Form->FahrplanEditorEintragPanelAufgabeLabel->text(), QStringLiteral("Zug (BR 01) ab Hbf Nord ==> Waldheim"));
  TFahrplanData kopie = Eintrag(0, 0)->Daten;
  // The entry still passes the check and can be taken over, since only display names changed.
  EXPECT_TRUE(Form->FahrplanEintragPruefen(kopie));
  EXPECT_FALSE(Form->UbernemenButton->isHidden());

  // Another stop: the route chosen for the first one goes.
  Form->FahrplanHaltestelleListboxClick(1);
  EXPECT_EQ(Form->FahrplanPanelDaten.HaltestelleName, QStringLiteral("HS_Wald"));
  EXPECT_TRUE(Form->FahrplanPanelDaten.FahrstrasseName.isEmpty());
  EXPECT_TRUE(Form->UbernemenButton->isHidden());
}

// ---- programs ------------------------------------------------------------------------------

TEST_F(FahrplanEditorTest, ProgrammlisteNurAusfuehrbareUndProgrammBleibtBeimNamen) {
  Zeigen();
  // No programs means the program kind cannot be chosen.
  EXPECT_FALSE(Form->FahrplanRadio[FahrplanAblauf]->isEnabled());
  TAblaufSteuerungProgramm *eins = Programm(QStringLiteral("Eins"));
  // The program without an accessory number is left out of the list, and showing again refreshes
  // the list and the radio.
  Programm(QStringLiteral("Kaputt"), false);
  Programm(QStringLiteral("Drei"));
  Zeigen();
  EXPECT_TRUE(Form->FahrplanRadio[FahrplanAblauf]->isEnabled());
  EXPECT_EQ(Zeilen(Form->FahrplanAblausteuerungListBox), (QStringList{"Eins", "Drei"}));
  Form->FahrplanNeu();
  Klick(Eintrag(0, 0));
  Form->FahrplanRadio[FahrplanAblauf]->click();
  EXPECT_FALSE(Form->AblaufsteuerungGroupBox->isHidden());
  EXPECT_TRUE(Form->ZugAuswahlGroupBox->isHidden());
  // Row 1 is "Drei". ProgrammIdx stores the list row (1), not its position in AblaufProgrammListe
  // (2).
  Form->FahrplanAblausteuerungListBoxClick(1);
  Abfahrt(6, 0);
  ASSERT_FALSE(Form->UbernemenButton->isHidden());
  Form->UbernemenButton->click();
  EXPECT_EQ(Eintrag(0, 0)->Daten.ProgrammIdx, 1);
  EXPECT_EQ(Eintrag(0, 0)->text(3), QStringLiteral("Ablaufsteuerung Drei starten"));
  // The list shifts: "Eins" is gone; the entry still names "Drei", now at line 0.
  AblaufProgrammListe.removeOne(eins);
  Zeigen();
  EXPECT_EQ(Zeilen(Form->FahrplanAblausteuerungListBox), (QStringList{"Drei"}));
  EXPECT_EQ(Eintrag(0, 0)->Daten.ProgrammIdx, 0);
  EXPECT_EQ(Eintrag(0, 0)->Daten.ProgrammName, QStringLiteral("Drei"));
  Klick(Eintrag(0, 0));
  EXPECT_EQ(Form->FahrplanAblausteuerungListBox->currentRow(), 0);
  EXPECT_FALSE(Form->UbernemenButton->isHidden());
  // No program that can run: the choice is off.
  for (auto &p : Programme) p->ProgrammAufgaben.front()->MagnetArtNr = 0;
  Zeigen();
  EXPECT_FALSE(Form->FahrplanRadio[FahrplanAblauf]->isEnabled());
  EXPECT_EQ(Form->FahrplanAblausteuerungListBox->count(), 0);
}

// ---- sound ---------------------------------------------------------------------------------

TEST_F(FahrplanEditorTest, SoundDateiAusgabeUndAlgemeinUngueltig) {
  Zeigen();
  // "Algemein", then the present outputs among 1..4.
  EXPECT_EQ(Zeilen(Form->FahrplanSoundListBox), (QStringList{"Algemein", "Vorne", "Hinten"}));
  EXPECT_EQ(Zeilen(Form->FahrplanSoundNrListBox), (QStringList{"999", "1", "2"}));
  Form->FahrplanNeu();
  Klick(Eintrag(0, 0));
  Form->FahrplanRadio[FahrplanSound]->click();
  EXPECT_FALSE(Form->SoundGroupBox->isHidden());
  // The scripted file dialog returns pfiff.wav; the filter and start folder passed to it are
  // checked after.
  TDialogAntwort a;
  a.Ergebnis = mrOk;
  a.Wert = Pfad("Sound/pfiff.wav");
  Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, a);
  Form->FahrplanSoundAuswahlBtn->click();
  ASSERT_EQ(Dialoge.Gezeigt().size(), 1);
  EXPECT_EQ(Dialoge.Gezeigt()[0].Filter, QStringLiteral("Gleisplan Dateien (*.Wav)|*.Wav"));
  EXPECT_EQ(Dialoge.Gezeigt()[0].Ordner, PfadAufloesen(ProgrammPfad() + "Sound/"));
  EXPECT_EQ(Form->FahrplanSoundEdit->text(), Pfad("Sound/pfiff.wav"));
  Abfahrt(12, 0);
  // The general output 999 fails the check and hides the button.
  Form->FahrplanSoundListBoxClick(0);
  EXPECT_EQ(Form->FahrplanPanelDaten.SoundOrt, 999);
  EXPECT_TRUE(Form->UbernemenButton->isHidden());
  EXPECT_EQ(Form->FahrplanPanelDaten.StatusText, QStringLiteral("Sound Ort nicht Aktiv"));
  Form->FahrplanSoundListBoxClick(2);
  EXPECT_EQ(Form->FahrplanPanelDaten.SoundOrt, 2);
  ASSERT_FALSE(Form->UbernemenButton->isHidden());
  EXPECT_EQ(Form->FahrplanEditorEintragPanelAufgabeLabel->text(),
            QStringLiteral("Sound ausgabe (") + Pfad("Sound/pfiff.wav") + QStringLiteral(") nach Hinten"));
  // The test button plays the file on the chosen output and changes nothing.
  {
    // Sound is switched on only around the test button, whose playback is recorded. The button
    // plays on output 2, and the working copy compares equal afterwards.
    TKlangProtokoll Klang;
    SoundAktiv = true;
    const TFahrplanData vorher = Form->FahrplanPanelDaten;
    Form->FahrplanSoundTestBtn->click();
    SoundAktiv = false;
    EXPECT_EQ(Klang.Aufrufe, QStringList{"Abspielen(2)"});
    EXPECT_TRUE(Klang.Slots[2].Datei.endsWith(QStringLiteral("Sound/pfiff.wav")));
    EXPECT_EQ(Form->FahrplanPanelDaten, vorher);
  }
  Form->UbernemenButton->click();
  EXPECT_TRUE(Eintrag(0, 0)->Daten.Gueltig);
  // Opened again, the output list selects the entry's output.
  Klick(Eintrag(0, 0));
  // Row 2 is output 2, chosen again from the stored SoundOrt.
  EXPECT_EQ(Form->FahrplanSoundListBox->currentRow(), 2);
}

// ---- payload -------------------------------------------------------------------------------

TEST_F(FahrplanEditorTest, NachDemLesenNameProgrammTextUndPruefung) {
  Programm(QStringLiteral("Eins"));
  Programm(QStringLiteral("Zwei"));
  Zeigen();
  // A route entry with a stale train name and a program index that do not match the layout.
  TFahrplanKnoten quelle(FahrplanNeuerKnoten(0, 1));
  TFahrplanData &q = quelle.Daten;
  q.EintragTyp = FahrplanFahrstrasse;
  q.Stunde = 6;
  q.ZugAdresse = 3;
  q.ZugName = QStringLiteral("alt");
  q.HaltestelleName = QStringLiteral("HS_Hbf");
  q.FahrstrasseName = QStringLiteral("FS_Hbf_Berg");
  q.ProgrammIdx = 7;
  q.ProgrammName = QStringLiteral("Zwei");
  const QByteArray bytes = Form->FahrplanVSTSaveNode(&quelle);
  // The saved bytes are exactly FahrplanDatenSchreiben of the record.
  EXPECT_EQ(bytes, FahrplanDatenSchreiben(q));
  TFahrplanKnoten ziel(FahrplanNeuerKnoten(5, 2));
  // Loading fills in derived fields. The train name comes from address 3, the program index from
  // the name "Zwei" (row 1, not the stored 7), the task text is rebuilt, and the check runs. The
  // node keeps its own EintragNr.
  ASSERT_TRUE(Form->FahrplanVSTLoadNode(&ziel, bytes));
  EXPECT_EQ(ziel.Daten.ZugName, QStringLiteral("BR 01"));     // by the address
  EXPECT_EQ(ziel.Daten.ProgrammIdx, 1);                       // by the name
  EXPECT_EQ(ziel.Daten.AufgabeText, QStringLiteral("Zug (BR 01) ab Hauptbahnhof ==> Bergdorf"));
  EXPECT_TRUE(ziel.Daten.Gueltig);
  EXPECT_EQ(ziel.Daten.EintragNr, 2); // not in the payload
  // A program entry whose program is gone: no place, and the check fails.
  q.EintragTyp = FahrplanAblauf;
  q.ProgrammName = QStringLiteral("Weg");
  ASSERT_TRUE(Form->FahrplanVSTLoadNode(&ziel, Form->FahrplanVSTSaveNode(&quelle)));
  EXPECT_EQ(ziel.Daten.ProgrammIdx, 999);
  EXPECT_EQ(ziel.Daten.AufgabeText, QString::fromUtf8("Ablaufsteuerung auswählen"));
  EXPECT_FALSE(ziel.Daten.Gueltig);
  // Broken bytes leave the node as it was.
  const TFahrplanData vorher = ziel.Daten;
  // Ten bytes are too short to read: the load reports failure and leaves the node's record
  // unchanged.
  EXPECT_FALSE(Form->FahrplanVSTLoadNode(&ziel, bytes.left(10)));
  EXPECT_EQ(ziel.Daten, vorher);
}

// ---- showing and closing -------------------------------------------------------------------

TEST_F(FahrplanEditorTest, ZeigenHaeltBeideSlotsAnUndLeertIhreListen) {
  // Slots 1 and 2 are put into a running state: two queued tasks, a pending delay of 4 and an
  // active timer.
  for (int n = 1; n <= 2; ++n) {
    TAblaufSlot &s = AblaufAusfuehrung().Slot(n);
    s.AufgabenListe.append(std::make_shared<TAblaufSteuerungAufgabe>());
    s.AufgabenListe.append(std::make_shared<TAblaufSteuerungAufgabe>());
    s.ProgrammLaeuft = true;
    s.RestDelay = 4;
    s.Timer.SetEnabled(true);
  }
  // Showing the editor stops both slots' timers and empties their task lists, but leaves the
  // running flag and delay as they were.
  Zeigen();
  for (int n = 1; n <= 2; ++n) {
    TAblaufSlot &s = AblaufAusfuehrung().Slot(n);
    EXPECT_FALSE(s.Timer.Enabled()) << n;
    EXPECT_TRUE(s.AufgabenListe.isEmpty()) << n;
    // The rest of the slot state stays: the executor's abort frees it.
    EXPECT_TRUE(s.ProgrammLaeuft) << n;
    EXPECT_EQ(s.RestDelay, 4) << n;
  }
  // After showing, the departure box and entry panel are hidden until an entry is clicked.
  EXPECT_TRUE(Form->AbfahrtGroupBox->isHidden());
  EXPECT_TRUE(Form->FahrplanEditorEintragPanel->isHidden());
}

TEST_F(FahrplanEditorTest, SchliessenNachAenderungenFragtNichts) {
  Zeigen();
  Form->FahrplanNeu();
  ASSERT_TRUE(Form->FahrplanGeaendert);
  // Leaving through the menu hides the window without a box, even with unsaved changes.
  Form->BeendenMenu->trigger();
  EXPECT_FALSE(Form->isVisible());
  Zeigen();
  // close() likewise asks nothing, and the tree is kept for the next showing.
  Form->close();
  EXPECT_TRUE(Dialoge.Gezeigt().isEmpty());
  // The tree stays for the run.
  EXPECT_EQ(Form->FahrplanVST->topLevelItemCount(), 1);
}

} // namespace

}  // namespace KALVATRON_DATEI
