// The plan editor's panels for block displays, stops and start buttons on the main window: the
// block-display settings (layouts, the train list with its identity rule and the trains file, the
// contact edit, deleting), the stop picker, the program list, the turntable-removal panel, the
// new-project box and the renumbering notice; a display deleted by any path leaves nothing for
// the panels to act on.

#include "HaltestellenDienstProtokoll.h"
#include "KalvatronFormTestHilfe.h"
#include "LogBuchRekorder.h"
#include "TestProgramm.h"

#include "ablauf/AblaufSteuerungDaten.h"
#include "ablauf/AblaufsteuerungPanel.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/HauptfensterDaten.h"
#include "fahrzeuge/Zug.h"
#include "fahrzeuge/ZugDatei.h"
#include "fahrzeuge/ZugDateiFormat.h"
#include "gleisbild/EditorPanels.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/HaltestellenForm.h"
#include "haltestellen/LokAnzeigeSettings.h"
#include "plattform/TextDatei.h"
#include "rahmen/InfoForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Reads the whole file, or gives an empty array when it cannot be opened. A missing file therefore
// compares equal to an empty one, which the "no project open" case below relies on.
QByteArray Bytes(const QString &Pfad) {
  QFile f(Pfad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The addresses the trains file on disk allows in the stop of that component name; empty when the
// file is missing or names no such stop.
QList<qint32> DateiZuge(const QString &Halt) {
  QStringList zeilen;
  TZugDateiInhalt inhalt;
  // Both the text read and the parse must succeed, and any failure gives an empty list. A caller
  // cannot tell a missing or unreadable file from a stop with no trains.
  if (!TextDateiLesen(TDateiPfad(ZugDateiPfad()), zeilen) || !ZugDateiLesen(zeilen, inhalt)) return {};
  QList<qint32> r;
  // Each stop entry whose name matches adds its addresses in file order, duplicates included. A
  // train listed twice at a stop therefore appears twice, as the doubled entry in the identity
  // test needs.
  for (const TZugDateiHaltestelle &h : inhalt.Haltestellen)
    if (h.Name == Halt)
      for (const TZugDateiZugEintrag &z : h.Zuge) r << z.Adresse;
  return r;
}

// Members initialise in declaration order, so Programm exists before Gestartet starts it, and F
// reads KalvatronForm only after that start call; reordering these members would read the global
// too early.
struct PanelsTest : ::testing::Test {
  TTestProgramm Programm{{"Kalvatron"}, false};
  // The comma expression lets a void start call run during member initialisation; the stored value
  // is always true and only marks that the call happened.
  bool Gestartet = (KalvatronProgrammStarten(Programm), true);
  TKalvatronForm *F = KalvatronForm;
  TLogBuchRekorder LogBuch;

  // Resets the shared globals before each test: an active, not new project "Anlage" with its
  // folder made, central type 2, an unchanged plan and GleisbildModus 1, which the first test
  // shows to be the mode without the editing controls.
  void SetUp() override {
    ProjektName = "Anlage";
    QDir().mkpath(Programm.Pfad("Projekte/Anlage"));
    CentraleTyp = 2;
    ProjektAktiv = true;
    NeuesProjekt = false;
    GleisplanGeaendert = false;
    GleisbildModus = 1;
  }
  // Every dialog a test announced with Erwarte must have been answered by now; an expected
  // question that never came fails the test here.
  void TearDown() override { EXPECT_EQ(Programm.Dialoge.OffeneErwartungen(), 0); }

  TLokAnzeigeSettings *S() const { return F->LokAnzeigeSettings; }
  THaltestelleAuswahl *A() const { return F->HaltestelleAuswahl; }
  // Visibility is judged relative to the main form, so it works while the form itself is not
  // shown; a null widget counts as not visible.
  static bool Sichtbar(QWidget *w) { return w && w->isVisibleTo(KalvatronForm); }

  // A loco-bar train.
  TZug *Zug(const QString &Name, qint32 Adresse, const QString &Id) {
    // The train is owned by the form; its ZugIndex is ZugListe's size before the append and ZugNr
    // one more. For example, the third train made gets index 2 and Nr 3. It goes into both lists,
    // so the panel's boxes follow LokLeisteListe order.
    auto *z = new TZug(F);
    z->ZugName = Name;
    z->Adresse = Adresse;
    z->EcosID = Id;
    z->ZugIndex = qint32(ZugListe.size());
    z->ZugNr = z->ZugIndex + 1;
    ZugListe.append(z);
    LokLeisteListe.append(z);
    return z;
  }
  // A stop at the end of HaltestelleListe.
  static THaltestelle *Halt(const QString &Name) {
    // The stop's HaltestelleNr equals its position in HaltestelleListe, which is the number a
    // display's stop argument refers to: Anzeige(…, 0) links to the first stop made.
    auto *h = new THaltestelle(HaltestellenBesitzer());
    h->NameSetzen(Name);
    h->HaltestelleName = Name;
    h->HaltestelleNr = qint32(HaltestelleListe.size());
    HaltestelleListe.append(h);
    return h;
  }
  // A block display with signals at both ends (6 cells) for stop Nr (999 none), linked as the
  // plan reader links it.
  static TGleisBildElement *Anzeige(int Spalte, int Zeile, qint32 Nr, qint32 Kontakt = 7) {
    // Type 100 with the contact in the fourth argument and the stop number in the ninth.
    // GleisBildVerknuepfen runs after every creation so the stop's HaltestelleElement points back
    // at the display, as the first test asserts.
    TGleisBildElement *e = GleisBildElementErzeugen(100, Spalte, Zeile, Kontakt, 0, 0, 0, 0, Nr, false, false, false,
                                                    QString(), QString(), false, false);
    GleisBildVerknuepfen();
    return e;
  }
  // Any element type, with no contact and stop 999, linked the same way as a display.
  static TGleisBildElement *Setzen(int Nr, int Spalte, int Zeile) {
    TGleisBildElement *e = GleisBildElementErzeugen(Nr, Spalte, Zeile, 0, 0, 0, 0, 0, 999, false, false, false,
                                                    QString(), QString(), false, false);
    GleisBildVerknuepfen();
    return e;
  }
  // A click on a display in design mode (its middle: the ends are the signal buttons).
  static void Klicken(TGleisBildElement *e) { QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(60, 10)); }
  // A click on a row of a list.
  static void Zeile(QListWidget *l, int r) {
    // A real mouse click on the row's centre inside the viewport, not setCurrentRow, so the list's
    // click handling runs. The picker enables "Ok" only on such a click, even on a row already
    // selected.
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(r)).center());
  }
  static QStringList Zeilen(QListWidget *l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
  }
  // Row indices of the selected items, in the order selectedItems gives them.
  static QList<int> Gewaehlt(QListWidget *l) {
    QList<int> r;
    for (QListWidgetItem *i : l->selectedItems()) r << l->row(i);
    return r;
  }
  // Empty when the panel has no scroll box, as for an unlinked display. Otherwise every checkbox
  // under the scroll content, in child order, which the tests match against LokLeisteListe.
  QList<QCheckBox *> Haken() const {
    return S()->LoksScrollbox ? S()->LoksScrollbox->widget()->findChildren<QCheckBox *>() : QList<QCheckBox *>();
  }
};

} // namespace

// Mode 2 is design: the stop and contact rows and the delete buttons show. In mode 1 only the
// close buttons show. A linked display gets the 250-high panel with its train list; an unlinked
// one gets 80.
TEST_F(PanelsTest, BlockDisplayPanelLaysOutByModeAndLinkWithOneBoxPerLocoBarTrain) {
  THaltestelle *h = Halt("Nordstadt");
  Zug("Lok A", 3, "1000");
  TZug *b = Zug("Lok B", 4, "1001");
  Zug("Lok C", 5, "1002");
  // Only Lok B is allowed at the stop, so only box 1 may be ticked.
  h->HaltestelleZuge = {b};
  // Stop 999 means no stop. Stop 0 links the display to the first stop, h.
  TGleisBildElement *frei = Anzeige(10, 5, 999, 7), *verbunden = Anzeige(10, 8, 0, 12);
  ASSERT_EQ(h->HaltestelleElement, verbunden);
  struct Fall {
    int Modus;
    TGleisBildElement *El;
    QSize Groesse;
    QString Label, Edit;
    int KnopfOben;
  };
  // The last case repeats the second one to show that showing the panel again rebuilds the list
  // rather than adding a second one.
  const Fall Faelle[] = {
      {2, frei, {200, 80}, "Haltestelle", "Keine Haltestelle", 50},
      {2, verbunden, {200, 250}, "Haltestelle", "Nordstadt", 225},
      {1, verbunden, {200, 250}, "Nordstadt", "", 225},
      {1, frei, {200, 80}, "", "", 50},
      {2, verbunden, {200, 250}, "Haltestelle", "Nordstadt", 225},
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(QStringLiteral("mode %1, %2").arg(f.Modus).arg(f.Edit).toStdString());
    GleisbildModus = f.Modus;
    F->LokAnzeigeSettingsZeigen(f.El, QPoint(300, 200));
    TLokAnzeigeSettings *s = S();
    ASSERT_TRUE(Sichtbar(s));
    EXPECT_EQ(s->Element, f.El);
    EXPECT_EQ(s->pos(), QPoint(300, 200));
    EXPECT_EQ(s->size(), f.Groesse);
    EXPECT_EQ(s->Haltestelle_Label->text(), f.Label);
    const bool entwurf = f.Modus == 2, liste = f.El == verbunden;
    // The stop edit, its change button and the contact row are shown exactly in design mode.
    for (QWidget *w : std::initializer_list<QWidget *>{s->HaltestelleEdit, s->Haltestelle_aendern,
                                                        s->LokAnzeigekontaktNr_Label, s->KontaktNrEdit})
      EXPECT_EQ(Sichtbar(w), entwurf) << w->objectName().toStdString();
    if (entwurf) {
      EXPECT_EQ(s->HaltestelleEdit->text(), f.Edit);
      EXPECT_EQ(s->KontaktNrEdit->text(), QString::number(f.El->GleisKontaktNr));
    }
    EXPECT_EQ(Sichtbar(s->Lokslabel), liste);
    for (QWidget *w : std::initializer_list<QWidget *>{s->LoesschenSpeedBtn, s->LoesschenBtn})
      EXPECT_EQ(Sichtbar(w), entwurf) << w->objectName().toStdString();
    for (QWidget *w : std::initializer_list<QWidget *>{s->SchliessenSpeedBtn, s->SchliessenBtn})
      EXPECT_EQ(Sichtbar(w), !entwurf) << w->objectName().toStdString();
    // All four buttons share one row: y 225 under a train list, 50 without one.
    for (QWidget *w : std::initializer_list<QWidget *>{s->LoesschenSpeedBtn, s->LoesschenBtn, s->SchliessenSpeedBtn,
                                                        s->SchliessenBtn})
      EXPECT_EQ(w->y(), f.KnopfOben) << w->objectName().toStdString();
    // one list at most, rebuilt by every showing
    EXPECT_EQ(s->findChildren<QScrollArea *>().size(), liste ? 1 : 0);
    const QList<QCheckBox *> haken = Haken();
    ASSERT_EQ(haken.size(), liste ? 3 : 0);
    for (int i = 0; i < haken.size(); ++i) {
      // Each box is named AuswahlLoks<i> and carries its index both as the "Tag" property and as
      // its position in LokLeisteListe.
      EXPECT_EQ(haken[i]->objectName(), QStringLiteral("AuswahlLoks%1").arg(i));
      EXPECT_EQ(haken[i]->text(), LokLeisteListe[i]->ZugName);
      EXPECT_EQ(haken[i]->property("Tag").toInt(), i);
      EXPECT_EQ(haken[i]->isChecked(), i == 1);
    }
  }
  // The close buttons only hide the panel.
  GleisbildModus = 1;
  // The close button only hides the panel; the stop link stays.
  F->LokAnzeigeSettingsZeigen(verbunden, QPoint(300, 200));
  S()->SchliessenBtn->click();
  EXPECT_FALSE(Sichtbar(S()));
  EXPECT_EQ(h->HaltestelleElement, verbunden);
}

TEST_F(PanelsTest, DesignClickOpensThePanelBesideTheDisplayAndKeepsItInsideTheWindow) {
  F->SpeedBGleisbildEditorClick();
  // Column 54 lies far enough right that the panel, placed 20 px right of the display, would leave
  // the window.
  TGleisBildElement *links = Anzeige(10, 5, 999), *rechts = Anzeige(54, 5, 999);
  Klicken(links);
  EXPECT_TRUE(Sichtbar(S()));
  EXPECT_EQ(S()->Element, links);
  // The panel opens at the display's position plus (20, 10).
  EXPECT_EQ(S()->pos(), QPoint(links->x() + 20, links->y() + 10));
  Klicken(rechts);
  EXPECT_EQ(S()->Element, rechts);
  // For the right display the x is pinned to the form width minus 250, while y still follows the
  // display.
  EXPECT_EQ(S()->pos(), QPoint(F->width() - 250, rechts->y() + 10));
  // a click on the empty plan hides it
  QTest::mouseClick(F->HintergrundPaintBox, Qt::LeftButton, {}, QPoint(600, 500));
  EXPECT_FALSE(Sichtbar(S()));
}

TEST_F(PanelsTest, TrainIdentityByAddressOrStationIdDecidesTheTicksAndEachClickWritesTheTrainsFile) {
  GleisbildModus = 2;
  THaltestelle *h = Halt("Nordstadt");
  TGleisBildElement *e = Anzeige(10, 5, 0);
  struct Fall {
    qint32 Typ;
    qint32 AdrA;
    const char *IdA;
    qint32 AdrB;
    const char *IdB;
    bool Gleich;
  };
  // The table shows the rule. With types 0 and 4, trains are the same when their addresses match,
  // whatever their IDs. With types 1, 2 and 3, the station ID decides as an exact string: equal
  // IDs match even at different addresses, and "1000" against "1000 " does not.
  const Fall Faelle[] = {
      {0, 3, "1000", 3, "1001", true},   {0, 3, "1000", 4, "1000", false}, {4, 3, "1000", 3, "1001", true},
      {4, 3, "1000", 4, "1000", false},  {1, 3, "1000", 4, "1000", true},  {2, 3, "1000", 3, "1001", false},
      {3, 5, "", 6, "", true},           {3, 5, "0000", 6, "0000", true},  {3, 5, "1000", 5, "1000 ", false},
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(QStringLiteral("CentraleTyp %1, %2/%3 and %4/%5")
                     .arg(f.Typ).arg(f.AdrA).arg(f.IdA).arg(f.AdrB).arg(f.IdB).toStdString());
    CentraleTyp = f.Typ;
    // The loco bar is emptied per case so exactly one box, for a, appears. ZugListe keeps growing
    // across cases, and b never joins the loco bar.
    LokLeisteListe.clear();
    TZug *a = Zug("A", f.AdrA, f.IdA);
    TZug *b = new TZug(F); // allowed here, not in the loco bar
    b->Adresse = f.AdrB;
    b->EcosID = f.IdB;
    ZugListe.append(b);
    // The rule is checked in both argument orders, since the panel compares loco-bar trains with
    // the stop's entries.
    EXPECT_EQ(GleicherZug(a, b), f.Gleich);
    EXPECT_EQ(GleicherZug(b, a), f.Gleich);
    // b is listed twice so the clear path can show that only one entry goes per click.
    h->HaltestelleZuge = {b, b};
    F->LokAnzeigeSettingsZeigen(e, QPoint(300, 200));
    ASSERT_EQ(Haken().size(), 1);
    QCheckBox *box = Haken().first();
    EXPECT_EQ(box->isChecked(), f.Gleich);
    // The file is removed first, so its existence afterwards proves this click wrote it. The
    // expected addresses are read from the stop's memory list in its order.
    auto Klick = [&] {
      QFile::remove(ZugDateiPfad());
      box->click();
      EXPECT_TRUE(QFile::exists(ZugDateiPfad())); // every click writes the file
      QList<qint32> soll;
      for (const QPointer<TZug> &z : h->HaltestelleZuge) soll << z->Adresse;
      EXPECT_EQ(DateiZuge("Nordstadt"), soll);
    };
    // When a counts as b, its box starts ticked. A clear removes one of the two b entries. A later
    // tick adds nothing because an equal train is still there.
    if (f.Gleich) {
      Klick(); // cleared: one entry of the same train goes
      EXPECT_EQ(h->HaltestelleZuge, (QList<QPointer<TZug>>{b}));
      Klick(); // ticked: the same train is there already
      EXPECT_EQ(h->HaltestelleZuge, (QList<QPointer<TZug>>{b}));
    } else {
      Klick(); // ticked: appended
      EXPECT_EQ(h->HaltestelleZuge, (QList<QPointer<TZug>>{b, b, a}));
      Klick(); // cleared: the last entry of that train goes
      EXPECT_EQ(h->HaltestelleZuge, (QList<QPointer<TZug>>{b, b}));
    }
  }
  // Across all cases, no write was refused.
  EXPECT_FALSE(LogBuch.Zeilen().join('\n').contains("Zugdatei nicht gespeichert"));
}

TEST_F(PanelsTest, ATickWritesOnlyOverATrainsFileReadSafelyInAnOpenProjectAndStaysInMemoryOtherwise) {
  GleisbildModus = 2;
  THaltestelle *h = Halt("Nordstadt");
  TGleisBildElement *e = Anzeige(10, 5, 0);
  TZug *a = Zug("A", 3, "1000");
  // The count line holds letters, so reading this file fails.
  const QByteArray kaputt = "****************** Zugdaten  ********************\r\nAnzahl Zuge : abc\r\n";
  struct Fall {
    const char *Name;
    bool Aktiv, Beschaedigt;
    const char *Log; // nullptr: written
  };
  // the damaged file last: its failed reading stays known for the run
  const Fall Faelle[] = {
      {"read safely", true, false, nullptr},
      {"no project open", false, false, "Zugdatei nicht gespeichert: kein Projekt geöffnet"},
      {"damaged file", true, true,
       "Zugdatei nicht gespeichert: die Datei wurde nicht fehlerfrei gelesen und bleibt wie sie ist"},
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    // Each case starts with no allowed trains and no file on disk.
    h->HaltestelleZuge.clear();
    QFile::remove(ZugDateiPfad());
    if (f.Beschaedigt) {
      // Reading the damaged file must raise the "kann nicht geladen werden" dialog and return
      // false. That failure is what later blocks writing.
      Programm.DateiSchreiben("Projekte/Anlage/Anlage.Zug", kaputt);
      Programm.Dialoge.Erwarte("kann nicht geladen werden");
      EXPECT_FALSE(Open_Zugdaten(ZugDateiPfad()));
    }
    // In the second case no project is open, which blocks writing as well.
    ProjektAktiv = f.Aktiv;
    F->LokAnzeigeSettingsZeigen(e, QPoint(300, 200));
    // Only log lines added by the click are inspected.
    const int vorher = LogBuch.Zeilen().size();
    Haken().first()->click();
    EXPECT_EQ(h->HaltestelleZuge, (QList<QPointer<TZug>>{a})); // the tick stays in memory
    const QStringList neu = LogBuch.Zeilen().mid(vorher);
    if (!f.Log) {
      EXPECT_EQ(DateiZuge("Nordstadt"), QList<qint32>{3});
      EXPECT_TRUE(neu.isEmpty()) << neu.join('\n').toStdString();
    } else {
      // A refused write leaves the disk as it was: the damaged bytes stay, or no file exists,
      // which reads as empty.
      EXPECT_EQ(Bytes(ZugDateiPfad()), f.Beschaedigt ? kaputt : QByteArray());
      ASSERT_EQ(neu.size(), 1);
      EXPECT_EQ(neu[0], QString::fromUtf8(f.Log));
      // The refusal is logged as one line whose style value is 1.
      EXPECT_EQ(LogBuch.Stile().last(), 1u);
    }
  }
}

TEST_F(PanelsTest, ContactEditTakesUpTo96RefusesMoreWithItsMessageAndIgnoresAnEmptyEdit) {
  F->SpeedBGleisbildEditorClick();
  F->show();
  // The form must be the active window for focus to move between its widgets; the contact value is
  // taken when focus leaves the edit.
  QApplication::setActiveWindow(F);
  TGleisBildElement *e = Anzeige(10, 5, 999, 7);
  struct Fall {
    const char *Text;
    bool Meldung;
    qint32 Kontakt;
    const char *Edit;
  };
  // "96" is taken. "97" is refused with the message, keeping contact 7 while the edit shows 96. An
  // empty edit is ignored and stays empty. "0" is taken.
  const Fall Faelle[] = {{"96", false, 96, "96"}, {"97", true, 7, "96"}, {"", false, 7, ""}, {"0", false, 0, "0"}};
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Text);
    e->GleisKontaktNr = 7;
    GleisplanGeaendert = false;
    Klicken(e);
    QLineEdit *edit = S()->KontaktNrEdit;
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    edit->setText(f.Text);
    if (f.Meldung) Programm.Dialoge.Erwarte("Max Gleiskontakt Nr = 96 !");
    // Moving focus away is what makes the edit hand its text over.
    S()->LoesschenBtn->setFocus(); // leaving the edit
    EXPECT_EQ(e->GleisKontaktNr, f.Kontakt);
    EXPECT_EQ(edit->text(), f.Edit);
    // The plan counts as changed only when the contact really moved off 7.
    EXPECT_EQ(GleisplanGeaendert, f.Kontakt != 7);
  }
  // Only digits reach the edit; Backspace is dropped too.
  Klicken(e);
  QLineEdit *edit = S()->KontaktNrEdit;
  edit->setFocus();
  edit->setText("1");
  // The cursor goes to the end so the typed keys append. Of "2a-x3" only 2 and 3 pass, and the
  // Backspace that follows is dropped, leaving "123".
  edit->end(false);
  QTest::keyClicks(edit, "2a-x3");
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "123");
}

TEST_F(PanelsTest, DeletingAsksAndOnYesFreesTheDisplayFromPlanStopAndTrain) {
  F->SpeedBGleisbildEditorClick();
  Halt("Erste");
  THaltestelle *h = Halt("Zweite");
  Halt("Dritte");
  TZug *a = Zug("A", 3, "1000");
  TGleisBildElement *e = Anzeige(10, 5, 1);
  // Train 0 of ZugListe is a, placed on the display, so deleting must also free the train.
  e->ZugZuweisen(0);
  ASSERT_EQ(e->ZugZeiger, a);
  ASSERT_EQ(h->HaltestelleElement, e);
  struct Fall {
    int Antwort;
    QAbstractButton *(*Knopf)(TLokAnzeigeSettings *);
  };
  // The No answer goes through the plain button and the Yes answer through the speed button; both
  // must ask the same question naming the element.
  const Fall Faelle[] = {{mrNo, [](TLokAnzeigeSettings *s) -> QAbstractButton * { return s->LoesschenBtn; }},
                         {mrYes, [](TLokAnzeigeSettings *s) -> QAbstractButton * { return s->LoesschenSpeedBtn; }}};
  const QString name = e->Name();
  // The guarded pointer becomes null only once the element object is really destroyed.
  const QPointer<TGleisBildElement> wache = e;
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Antwort);
    Klicken(e);
    GleisplanGeaendert = false;
    Programm.Dialoge.Erwarte("Element " + name + " Loesschen ?", f.Antwort);
    f.Knopf(S())->click();
    EXPECT_FALSE(Sichtbar(S()));
    const bool weg = f.Antwort == mrYes;
    // Columns 10 to 15 of row 5 are the display's six cells; all are cleared on Yes and all kept
    // on No.
    for (int c = 10; c <= 15; ++c) EXPECT_EQ(GleisBild[c][5] == nullptr, weg) << c;
    EXPECT_EQ(GleisBildElemente().contains(e), !weg);
    EXPECT_EQ(h->HaltestelleElement == nullptr, weg);
    // After Yes the train's stop number becomes 999; after No it keeps 1, the display's stop.
    EXPECT_EQ(a->HaltestelleNr, weg ? 999 : 1);
    EXPECT_EQ(GleisplanGeaendert, weg);
  }
  EXPECT_EQ(S()->Element, nullptr);
  // The element is destroyed only once posted deferred deletions are delivered, so the guard is
  // checked after flushing them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(wache, nullptr);
}

TEST_F(PanelsTest, StopPickerOffersTheFreeStopsAndLinksTheClickedOne) {
  F->SpeedBGleisbildEditorClick();
  THaltestelle *erste = Halt("Erste");
  Halt("Zweite");
  THaltestelle *dritte = Halt("Dritte");
  THaltestelle *vierte = Halt("Vierte");
  // The other display takes stop 0 (Erste), and e takes stop 2 (Dritte).
  TGleisBildElement *andere = Anzeige(10, 2, 0), *e = Anzeige(10, 5, 2);
  ASSERT_EQ(erste->HaltestelleElement, andere);
  ASSERT_EQ(dritte->HaltestelleElement, e);
  TZug *zug = Zug("A", 3, "1000");
  e->ZugZuweisen(0);
  ASSERT_EQ(e->ZugZeiger, zug);

  // Opened for a linked display: its own stop is not offered, so nothing is selected.
  Klicken(e);
  S()->Haltestelle_aendern->click();
  THaltestelleAuswahl *a = A();
  ASSERT_TRUE(Sichtbar(a));
  EXPECT_EQ(a->Element, e);
  // Offered are "Keine Haltestelle" and the stops without a display. Erste belongs to the other
  // display and Dritte is e's own, leaving Zweite and Vierte.
  EXPECT_EQ(Zeilen(a->HaltestelleListBox), (QStringList{"Keine Haltestelle", "Zweite", "Vierte"}));
  EXPECT_TRUE(Gewaehlt(a->HaltestelleListBox).isEmpty());
  EXPECT_FALSE(a->OkButton->isEnabled());
  // AuswahlIndex is 999 until a row is clicked and then holds the row number: row 2 here means
  // Vierte, not stop 2.
  EXPECT_EQ(a->AuswahlIndex, 999);
  Zeile(a->HaltestelleListBox, 2);
  EXPECT_EQ(a->AuswahlIndex, 2);
  EXPECT_TRUE(a->OkButton->isEnabled());

  // "Ok" takes the train off without a question and links the row's stop.
  F->SettingsPanel->show();
  GleisplanGeaendert = false;
  a->OkButton->click();
  EXPECT_FALSE(Sichtbar(a));
  EXPECT_FALSE(Sichtbar(F->SettingsPanel));
  EXPECT_EQ(e->ZugZeiger, nullptr);
  EXPECT_EQ(zug->HaltestelleNr, 999);
  EXPECT_EQ(dritte->HaltestelleElement, nullptr);
  EXPECT_EQ(vierte->HaltestelleElement, e);
  // Row 2 became stop 3, Vierte's position in HaltestelleListe, so the picker maps rows back to
  // stops.
  EXPECT_EQ(e->HaltestelleNr, 3);
  EXPECT_EQ(erste->HaltestelleElement, andere);
  EXPECT_TRUE(GleisplanGeaendert);
  ASSERT_TRUE(Sichtbar(S()));
  EXPECT_EQ(S()->size(), QSize(200, 250));
  EXPECT_EQ(S()->HaltestelleEdit->text(), "Vierte");

  // "Keine Haltestelle" unlinks; the edit opens the picker too.
  QTest::mouseClick(S()->HaltestelleEdit, Qt::LeftButton);
  ASSERT_TRUE(Sichtbar(a));
  EXPECT_EQ(Zeilen(a->HaltestelleListBox), (QStringList{"Keine Haltestelle", "Zweite", "Dritte"}));
  Zeile(a->HaltestelleListBox, 0);
  EXPECT_EQ(a->AuswahlIndex, 0);
  a->OkButton->click();
  EXPECT_EQ(e->HaltestelleNr, 999);
  EXPECT_EQ(vierte->HaltestelleElement, nullptr);
  EXPECT_EQ(S()->size(), QSize(200, 80));
  EXPECT_EQ(S()->HaltestelleEdit->text(), "Keine Haltestelle");

  // For an unlinked display row 0 is selected, yet "Ok" waits for a click, also on that row.
  S()->Haltestelle_aendern->click();
  EXPECT_EQ(Zeilen(a->HaltestelleListBox), (QStringList{"Keine Haltestelle", "Zweite", "Dritte", "Vierte"}));
  EXPECT_EQ(Gewaehlt(a->HaltestelleListBox), QList<int>{0});
  EXPECT_FALSE(a->OkButton->isEnabled());
  EXPECT_EQ(a->AuswahlIndex, 999);
  Zeile(a->HaltestelleListBox, 0);
  EXPECT_TRUE(a->OkButton->isEnabled());

  // The stops editor's refill without a display: the same rows, nothing selected.
  THaltestellenDienstProtokoll<TRahmenHaltestellenDienst> halte;
  // With no display the refill lists every free stop, since none is the display's own, and selects
  // nothing.
  a->Element = nullptr;
  HaltestellenDienst().HaltestelleAuswahlFuellen();
  EXPECT_EQ(halte.Aufrufe, QStringList{"HaltestelleAuswahlFuellen"});
  EXPECT_EQ(Zeilen(a->HaltestelleListBox), (QStringList{"Keine Haltestelle", "Zweite", "Dritte", "Vierte"}));
  EXPECT_TRUE(Gewaehlt(a->HaltestelleListBox).isEmpty());
  EXPECT_FALSE(a->OkButton->isEnabled());

  // No stops at all: only "Keine Haltestelle", not even that selected.
  const QList<THaltestelle *> alle = HaltestelleListe;
  HaltestelleListe.clear();
  a->Element = e;
  a->ListeFuellen();
  EXPECT_EQ(Zeilen(a->HaltestelleListBox), QStringList{"Keine Haltestelle"});
  EXPECT_TRUE(Gewaehlt(a->HaltestelleListBox).isEmpty());
  HaltestelleListe = alle;

  // "Haltestellen Bearbeiten" shows the stops editor.
  a->BearbeitenBtn->click();
  EXPECT_TRUE(HaltestellenForm->isVisible());
  HaltestellenForm->hide();
}

TEST_F(PanelsTest, StopPickerStandsBesideThePanelAndInsideTheWindow) {
  GleisbildModus = 2;
  TGleisBildElement *e = Anzeige(10, 5, 999);
  F->LokAnzeigeSettingsZeigen(e, QPoint(0, 0));
  const int w = F->width(), h = F->height();
  struct Fall {
    QPoint Panel, Picker;
  };
  const Fall Faelle[] = {{{100, 120}, {320, 120}},
                         {{w - 300, h - 100}, {w - 275, h - 275}},
                         {{w - 496, h - 275}, {w - 276, h - 275}}};
  for (const Fall &f : Faelle) {
    S()->move(f.Panel);
    S()->HaltestelleAuswahlOeffnen();
    EXPECT_EQ(A()->pos(), f.Picker);
  }
}

TEST_F(PanelsTest, ProgramListOffersTheProgramsInTreeOrderAndHandsTheChosenOneToTheStartButton) {
  F->SpeedBGleisbildEditorClick();
  TAblaufBaum &baum = AblaufSteuerungEditor.Baum;
  baum.Leeren();
  for (const char *n : {"Runde", "Pendel", "Abend"}) {
    TAblaufSteuerungData d = NeuerKnoten(0, 0);
    d.Name = n;
    TAblaufKnoten *p = baum.Anhaengen(nullptr, d, true);
    // Under each program hang a task and a deeper node; only the top-level names may appear in the
    // list.
    TAblaufKnoten *aufgabe = baum.Anhaengen(p); // tasks and deeper nodes are no programs
    baum.Anhaengen(aufgabe);
  }
  // Type 16 is the start button the settings panel edits.
  TGleisBildElement *start = Setzen(16, 10, 10);
  QTest::mouseClick(start, Qt::LeftButton, {}, QPoint(5, 5));
  TSettingsPanel *s = F->SettingsPanel;
  ASSERT_TRUE(Sichtbar(s->AblaufsteuerungEdit));
  auto Oeffnen = [&] {
    QTest::mouseClick(s->AblaufsteuerungEdit, Qt::LeftButton);
    return F->AblaufsteuerungPanel;
  };
  TAblaufsteuerungPanel *p = Oeffnen();
  ASSERT_TRUE(Sichtbar(p));
  // The list opens 20 px right and 10 px below the settings panel, in the panel colour.
  EXPECT_EQ(p->pos(), s->pos() + QPoint(20, 10));
  EXPECT_EQ(p->palette().color(QPalette::Window), PanelFarbeAlsQColor());
  EXPECT_EQ(p->Element, start);
  EXPECT_EQ(Zeilen(p->AblaufsteuerungListBox), (QStringList{"Runde", "Pendel", "Abend"}));

  // "Ok" without a selection writes nothing.
  s->AblaufsteuerungEdit->setText("vorher");
  p->AblaufsteuerungOkButton->click();
  EXPECT_FALSE(Sichtbar(p));
  EXPECT_EQ(s->AblaufsteuerungEdit->text(), "vorher");

  // The chosen name goes into the edit, the panel's OK gives it to the start button.
  Oeffnen();
  Zeile(p->AblaufsteuerungListBox, 1);
  p->AblaufsteuerungOkButton->click();
  EXPECT_FALSE(Sichtbar(p));
  EXPECT_EQ(s->AblaufsteuerungEdit->text(), "Pendel");
  // Only the settings panel's OK writes the name into the start button.
  s->AblaufsteuerungOKBtn->click();
  EXPECT_EQ(start->AblaufProgrammName, "Pendel");

  // An empty tree gives an empty list; a start button deleted meanwhile is not kept.
  baum.Leeren();
  QTest::mouseClick(start, Qt::LeftButton, {}, QPoint(5, 5));
  Oeffnen();
  EXPECT_EQ(p->AblaufsteuerungListBox->count(), 0);
  // Once the start button is destroyed, the list no longer refers to it.
  start->Loeschen();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(p->Element, nullptr);
  // the program list belongs to the editor
  Programm.Dialoge.Erwarte("Gleisplan wurde", mrNo);
  F->SpeedBKalvatronBeenden->click();
  EXPECT_FALSE(Sichtbar(p));
}

TEST(NeuesProjektBox, ShownAfterANewProjectWithoutTheStationAndItsButtonsLeadIntoTheEditorOrAway) {
  TTestProgramm p({"Kalvatron"}, false);
  // Every dialog of this standalone program is answered with Ok.
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  NeuesProjekt = true;
  // The new project is opened without connecting the station; the box must then appear titled with
  // the project name.
  InfoForm->ProjektNichtVerbindenSpeedBtnClick();
  ASSERT_TRUE(ProjektAktiv);
  TKalvatronForm *F = KalvatronForm;
  QGroupBox *box = F->NeuesProjektGroupBox;
  ASSERT_EQ(F->Steuerelement("NeuesProjektGroupBox"), box);
  EXPECT_TRUE(box->isVisibleTo(F));
  EXPECT_EQ(box->title(), ProjektName);
  EXPECT_EQ(box->palette().color(QPalette::Window), PanelFarbeAlsQColor());

  // Going on without a plan hides the box and stays in mode 1.
  F->NeuesProjektOhneGleisplanBitBtn->click();
  EXPECT_FALSE(box->isVisibleTo(F));
  EXPECT_EQ(GleisbildModus, 1);

  box->show();
  F->NeuesProjektGleisplanBitBtn->click();
  EXPECT_FALSE(box->isVisibleTo(F));
  EXPECT_EQ(GleisbildModus, 4); // design mode with the palette opened at once
  EXPECT_TRUE(F->Elementpanel->isVisibleTo(F));
  NeuesProjekt = false;
}

// The turntable miniature and its flag are removed only by OK; both buttons hide the panel.
TEST_F(PanelsTest, TurntableRemovalOkHidesTheTurntableAndCancelOnlyThePanel) {
  F->SpeedBGleisbildEditorClick();
  auto *dreh = qobject_cast<QWidget *>(F->FindComponent("Drehscheibe1")); // the turntable miniature
  ASSERT_NE(dreh, nullptr);
  QFrame *panel = F->DrehscheibeloschenPanel;
  ASSERT_EQ(F->Steuerelement("DrehscheibeloschenPanel"), panel);
  EXPECT_TRUE(panel->findChild<QLabel *>()->text() == QString::fromUtf8("Drehscheibe löschen ?"));
  struct Fall {
    QPushButton *Knopf;
    bool Entfernt;
  };
  // Cancel runs first, so OK is seen to act on a turntable that is still there.
  const Fall Faelle[] = {{F->DrehscheibeLoschenCanselButton, false}, {F->DrehscheibeLoschenOKButton, true}};
  for (const Fall &f : Faelle) {
    dreh->show();
    DrehscheibeVorhanden = true;
    GleisplanGeaendert = false;
    panel->show();
    f.Knopf->click();
    EXPECT_FALSE(panel->isVisibleTo(F));
    EXPECT_EQ(dreh->isVisibleTo(F), !f.Entfernt);
    EXPECT_EQ(DrehscheibeVorhanden, !f.Entfernt);
    EXPECT_EQ(GleisplanGeaendert, f.Entfernt);
  }
  EXPECT_EQ(F->DrehscheibeLoschenOKButton->text(), "OK");
  EXPECT_EQ(F->DrehscheibeLoschenCanselButton->text(), "Abbrechen");
  // the panel belongs to the editor
  panel->show();
  // Leaving the editor hides this panel too.
  Programm.Dialoge.Erwarte("Gleisplan wurde", mrNo);
  F->SpeedBKalvatronBeenden->click();
  EXPECT_EQ(GleisbildModus, 1);
  EXPECT_FALSE(panel->isVisibleTo(F));
}

TEST_F(PanelsTest, RenumberingNoticeIsPaintedAboveThePlanWhileTheRoutesTakeOverTheContacts) {
  THaltestellenDienstProtokoll<TRahmenHaltestellenDienst> halte;
  F->resize(1400, 900);
  PanelFarbe = "clYellow";
  QLabel *notiz = F->GleisKontaktNrAnpassenPanel;
  ASSERT_EQ(F->Steuerelement("GleisKontaktNrAnpassenPanel"), notiz);
  EXPECT_EQ(notiz->text(), "GleisKontaktNr werden angepast");
  // in the middle of the plan (within the pixel that halving an even size leaves)
  EXPECT_LE((notiz->geometry().center() - F->HintergrundPaintBox->geometry().center()).manhattanLength(), 2);
  // an element under the notice: the notice lies above it
  const QPoint probe = notiz->geometry().topLeft() + QPoint(12, 6);
  int c = 0, r = 0;
  ASSERT_TRUE(TKalvatronForm::KlickZelle(probe.x(), probe.y(), c, r));
  TGleisBildElement *unten = Setzen(21, c, r);
  unten->show();
  ASSERT_TRUE(unten->geometry().contains(probe));
  bool sichtbar = false;
  QColor farbe;
  // The callback runs while the notice is shown and grabs the pixel at the probe. Finding the
  // panel colour there means the notice is painted above the element.
  halte.NachKontaktNrAnpassenAnzeigen = [&](bool An) {
    if (!An) return;
    sichtbar = notiz->isVisibleTo(F);
    farbe = F->grab(QRect(probe, QSize(1, 1))).toImage().pixelColor(0, 0);
  };
  GleisKontaktNrAnpassen();
  // The notice is switched on once and off once, and ends hidden.
  EXPECT_EQ(halte.Aufrufe, (QStringList{"KontaktNrAnpassenAnzeigen(1)", "KontaktNrAnpassenAnzeigen(0)"}));
  EXPECT_TRUE(sichtbar);
  EXPECT_EQ(farbe, PanelFarbeAlsQColor());
  EXPECT_EQ(farbe, QColor(Qt::yellow));
  EXPECT_FALSE(notiz->isVisibleTo(F));
}

TEST_F(PanelsTest, EveryPanelOfTheStopsAndProgramsFollowsTheMouse) {
  F->SpeedBGleisbildEditorClick();
  F->show();
  QApplication::setActiveWindow(F);
  for (QWidget *p : std::initializer_list<QWidget *>{S(), A(), F->AblaufsteuerungPanel, F->DrehscheibeloschenPanel,
                                                      F->NeuesProjektGroupBox, F->GleisKontaktNrAnpassenPanel}) {
    p->show();
    p->raise();
    const QPoint vorher = p->pos();
    // The press is 3 px inside each panel's bottom-right corner, so it lands on the panel itself
    // rather than a child near its top.
    const QPoint lokal(p->width() - 3, p->height() - 3), global = p->mapToGlobal(lokal);
    QMouseEvent druck(QEvent::MouseButtonPress, lokal, global, Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(p, &druck);
    // A move of (30, 12) with the left button held must drag the panel by exactly that offset.
    QMouseEvent zug(QEvent::MouseMove, lokal + QPoint(30, 12), global + QPoint(30, 12), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(p, &zug);
    QMouseEvent los(QEvent::MouseButtonRelease, lokal, global, Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(p, &los);
    EXPECT_EQ(p->pos(), vorher + QPoint(30, 12)) << p->objectName().toStdString();
    p->hide();
  }
}

TEST_F(PanelsTest, ADisplayDeletedByAnotherPathLeavesThePanelsNothingToActOn) {
  F->SpeedBGleisbildEditorClick();
  THaltestelle *h = Halt("Nordstadt");
  THaltestelle *frei = Halt("Frei");
  Zug("A", 3, "1000");
  TGleisBildElement *e = Anzeige(10, 5, 0);
  Klicken(e);
  S()->Haltestelle_aendern->click();
  Zeile(A()->HaltestelleListBox, 1);
  ASSERT_TRUE(A()->OkButton->isEnabled());
  const QPointer<TGleisBildElement> wache = e;
  // the plan lets go of it (as clearing the plan does), the panels stay open
  e->Loeschen();
  TGleisBildElement::Freigeben(e);
  EXPECT_EQ(h->HaltestelleElement, nullptr);
  EXPECT_EQ(S()->Anzeige(), nullptr);
  EXPECT_EQ(A()->Anzeige(), nullptr);
  // no tick, link, contact or deletion reaches it
  QFile::remove(ZugDateiPfad());
  // The tick adds no train and writes no file.
  Haken().first()->click();
  EXPECT_TRUE(h->HaltestelleZuge.isEmpty());
  EXPECT_FALSE(QFile::exists(ZugDateiPfad()));
  // "Ok" links no stop and only hides the picker.
  A()->OkButton->click();
  EXPECT_EQ(frei->HaltestelleElement, nullptr);
  EXPECT_FALSE(Sichtbar(A()));
  S()->KontaktNrEdit->setText("5");
  S()->KontaktNrEditExit();
  // No dialog is expected; any question here would be unanswered and fail TearDown.
  S()->LoesschenBtn->click(); // no question
  EXPECT_FALSE(Sichtbar(S()));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Once the element is destroyed, both panels' Element pointers are null.
  EXPECT_EQ(wache, nullptr);
  EXPECT_EQ(S()->Element, nullptr);
  EXPECT_EQ(A()->Element, nullptr);
}

}  // namespace KALVATRON_DATEI
