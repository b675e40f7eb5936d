// The diagnosis window on a small plan: the node colours, the filling by the "Anzeigen" items,
// the detail panels, typing numbers in (in range, reaching the routes), the not-relevant marks
// and the red frame on the plan.

#include "TestProgramm.h"
#include "ablauf/AblaufSteuerungDaten.h"
#include "ablauf/DiagnoseForm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "rahmen/KalvatronForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QSet>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// ---- the colour rules as one table ----

struct TFarbFall {
  // Describes the row; it is printed when that row fails.
  const char *Fall;
  qint32 Knotenart, GleisBildNr, Kontakt, Magnet;
  // NR1 excuses a missing contact and NR2 a missing accessory, as the rows below show.
  bool NR1, NR2;
  // In the rows, 999 stands for a block display without a stop, while 0 and 2 count as having one.
  qint32 HaltestelleNr;
  // For stop rows: whether a block display carries this stop.
  bool HatElement;
  QColor Farbe;
};

// Rules the rows encode. For track elements (kind 1), a missing contact is red unless NR1 is set.
// Turnouts 62 and 80 and crossing 13 also need an accessory, with NR2 excusing it. Plain track 21,
// signal 1 and symbol 81 ignore accessories. Blue needs every missing part excused. A block
// display without a stop is red whatever the marks. A stop is green only with a block display.
// Groups, programs and tasks are always green.
TEST(DiagnoseFarbe, NachSymbolNummernUndMarken) {
  const TFarbFall faelle[] = {
      {"plain track without contact", 1, 21, 0, 0, false, false, 999, false, DiagnoseRot},
      {"... its missing contact not relevant", 1, 21, 0, 0, true, false, 999, false, DiagnoseBlau},
      {"... with a contact", 1, 21, 4, 0, false, false, 999, false, DiagnoseGruen},
      {"plain track with an accessory: colour by contact only", 1, 21, 4, 9, false, false, 999, false, DiagnoseGruen},
      {"turnout complete", 1, 62, 4, 3, false, false, 999, false, DiagnoseGruen},
      {"turnout without accessory", 1, 62, 4, 0, false, false, 999, false, DiagnoseRot},
      {"... its accessory not relevant", 1, 62, 4, 0, false, true, 999, false, DiagnoseBlau},
      {"... only the wrong line marked", 1, 62, 4, 0, true, false, 999, false, DiagnoseRot},
      {"turnout missing both, one marked", 1, 80, 0, 0, true, false, 999, false, DiagnoseRot},
      {"turnout missing both, both marked", 1, 80, 0, 0, true, true, 999, false, DiagnoseBlau},
      {"level crossing 13 without accessory", 1, 13, 4, 0, false, false, 999, false, DiagnoseRot},
      {"signal without accessory (not counted)", 1, 1, 4, 0, false, false, 999, false, DiagnoseGruen},
      {"symbol 81 without accessory (not counted)", 1, 81, 4, 0, false, false, 999, false, DiagnoseGruen},
      {"block display without stop", 2, 99, 4, 0, false, false, 999, false, DiagnoseRot},
      {"block display without stop, every mark set", 2, 100, 0, 0, true, true, 999, false, DiagnoseRot},
      {"block display with stop", 2, 99, 4, 0, false, false, 0, false, DiagnoseGruen},
      {"block display with stop, contact not relevant", 2, 101, 0, 0, true, false, 2, false, DiagnoseBlau},
      {"stop with block display", 3, 99, 0, 0, false, false, 0, true, DiagnoseGruen},
      {"stop without block display", 3, 0, 0, 0, false, false, 0, false, DiagnoseRot},
      {"group", 0, 0, 0, 0, false, false, 0, false, DiagnoseGruen},
      {"program", 4, 0, 0, 0, false, false, 0, false, DiagnoseGruen},
      {"task", 5, 0, 0, 0, false, false, 0, false, DiagnoseGruen},
  };
  // Each row starts from a fresh TDiagnoseData, so only the listed fields differ from the
  // defaults.
  for (const TFarbFall &f : faelle) {
    TDiagnoseData d;
    d.Knotenart = f.Knotenart;
    d.GleisBildNr = f.GleisBildNr;
    d.GleisKontaktNr = f.Kontakt;
    d.MagnetArtNr = f.Magnet;
    d.NichtRelevant1 = f.NR1;
    d.NichtRelevant2 = f.NR2;
    d.HaltestelleNr = f.HaltestelleNr;
    d.HatElement = f.HatElement;
    EXPECT_EQ(DiagnoseFarbe(d), f.Farbe) << f.Fall;
  }
}

// The upper bound is 96. An empty text is Intermediate, so the field can be cleared while typing.
// Leading zeros are accepted. A sign, a letter, a number above 96, or an eleven-digit number
// beyond the int range are Invalid.
TEST(DiagnoseZahlValidator, NurZiffernImBereich) {
  TDiagnoseZahlValidator v(96, nullptr);
  const QPair<QString, QValidator::State> faelle[] = {
      {"", QValidator::Intermediate}, {"0", QValidator::Acceptable}, {"96", QValidator::Acceptable},
      {"97", QValidator::Invalid},    {"150", QValidator::Invalid},  {"-1", QValidator::Invalid},
      {"1a", QValidator::Invalid},    {"007", QValidator::Acceptable}, {"99999999999", QValidator::Invalid},
  };
  for (auto [text, zustand] : faelle) {
    // validate takes the cursor position by reference, so it needs a variable.
    int pos = 0;
    EXPECT_EQ(v.validate(text, pos), zustand) << text.toStdString();
  }
}

// ---- the window on a small plan ----

TGleisBildElement *Neu(int Nr, int Spalte, int Zeile, int Kontakt, int Mag, int Halt = 999, int Mag0 = 0) {
  // Builds an element with symbol Nr at (Spalte, Zeile), with contact, accessory, Mag0 and stop in
  // the positions shown; every other flag and text is left false or empty. Halt 999 means the
  // element carries no stop.
  TGleisBildElement *e = GleisBildElementErzeugen(Nr, Spalte, Zeile, Kontakt, Mag, Mag0, 0, 0, Halt, false, false,
                                                  false, QString(), QString(), false, false);
  EXPECT_NE(e, nullptr) << Nr;
  return e;
}

// Builds a small plan: five elements, two stops, one route and a program tree. It then shows the
// window, which fills the tree from these global lists.
class DiagnoseFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Upper bound for the accessory editor; the accessory tests type against this 20.
    AnzahlMagnetArtikel = 20;
    // Plain track, red: no contact. Plain track with contact 5 and accessory 9. Turnout 62 with
    // contact 6 but no accessory. Block display 99 with contact 3 but no stop. Block display 100
    // with no contact, stop 0 and Mag0 4.
    Gleis = Neu(21, 2, 2, 0, 0);
    GleisMitMagnet = Neu(21, 3, 2, 5, 9);
    Weiche = Neu(62, 4, 2, 6, 0);
    AnzeigeOhne = Neu(99, 2, 4, 3, 0);
    AnzeigeMit = Neu(100, 2, 6, 0, 0, 0, 4);
    // The stop list is empty here, so Nord gets number 0 (the stop AnzeigeMit carries) and Sued
    // gets 1.
    Nord = Halt("Nord");
    Sued = Halt("Sued");
    GleisBildVerknuepfen();
    // a route over the plain track and the turnout
    Route = FahrstrasseHinzufugen(Nord, "Nord-Sued");
    for (TGleisBildElement *e : {AnzeigeMit, Gleis, Weiche}) {
      FahrstrasseElement s;
      s.Name = e->Name();
      s.PosX = e->PosX;
      s.PosY = e->PosY;
      s.GleisKontaktNr = e->GleisKontaktNr;
      Route->FahrstrasseElementListe << s;
    }
    GleisKontaktNrAnpassen();
    // programs 0 and 1; a task whose number matches no program; a node below a task
    TAblaufBaum &b = AblaufSteuerungEditor.Baum;
    // Empties the tree first so that no program tree from an earlier test remains.
    b.Leeren();
    // Tasks are filed under the program whose ProgrammNr matches theirs. A1 and A2 match P1 (0)
    // and B1 matches P2 (1). Waise (7) matches none, and Tief sits one level deeper, below A2.
    TAblaufKnoten *p1 = Programm("P1", 0), *p2 = Programm("P2", 1);
    Aufgabe(p1, "A1", 0);
    TAblaufKnoten *a2 = Aufgabe(p1, "A2", 0);
    Aufgabe(p2, "B1", 1);
    Aufgabe(p2, "Waise", 7);
    Aufgabe(a2, "Tief", 0);
    // Cleared so each test sees only the plan changes it makes itself.
    GleisplanGeaendert = false;
    // Showing the window fills the tree; it is refilled only at the next showing.
    D()->show();
  }
  void TearDown() override {
    // Closing also removes the red frames (see the last frame test). The tree and stops are then
    // cleared, because they are global and would carry into the next test.
    D()->close();
    AblaufSteuerungEditor.Baum.Leeren();
    HaltestellenLoeschen();
  }
  // The window under test is the global DiagnoseForm, shared by all tests.
  static TDiagnoseForm *D() { return DiagnoseForm; }

  // Gives the stop its name both as object name and as HaltestelleName, and uses its index in
  // HaltestelleListe as its number.
  THaltestelle *Halt(const QString &Name) {
    auto *h = new THaltestelle(HaltestellenBesitzer());
    h->NameSetzen(Name);
    h->HaltestelleName = Name;
    h->HaltestelleNr = qint32(HaltestelleListe.size());
    HaltestelleListe.append(h);
    return h;
  }
  static TAblaufKnoten *Programm(const QString &Name, qint32 Nr) {
    // Level 0 at position 0, appended at the top level because the parent is nullptr.
    TAblaufSteuerungData d = NeuerKnoten(0, 0);
    d.Name = Name;
    d.ProgrammNr = Nr;
    return AblaufSteuerungEditor.Baum.Anhaengen(nullptr, d, true);
  }
  static TAblaufKnoten *Aufgabe(TAblaufKnoten *Eltern, const QString &Name, qint32 Nr) {
    // One level below the parent, placed after its existing children.
    TAblaufSteuerungData d = NeuerKnoten(Eltern->Ebene() + 1, Eltern->AnzahlKinder());
    d.Name = Name;
    d.ProgrammNr = Nr;
    return AblaufSteuerungEditor.Baum.Anhaengen(Eltern, d, true);
  }

  // The texts of the nodes below a node (the top level for nullptr).
  static QStringList Texte(QTreeWidgetItem *k = nullptr) {
    QStringList l;
    // With no node given, it lists the top-level items instead of a node's children.
    const int n = k ? k->childCount() : D()->DiagnoseVST->topLevelItemCount();
    for (int i = 0; i < n; ++i) l << (k ? k->child(i) : D()->DiagnoseVST->topLevelItem(i))->text(0);
    return l;
  }
  // The node of that text anywhere in the tree.
  static TDiagnoseKnoten *Knoten(const QString &Text) {
    // Walks the whole tree depth-first and returns the first item with that text. This relies on
    // names being unique in the small plan.
    for (QTreeWidgetItemIterator it(D()->DiagnoseVST); *it; ++it)
      if ((*it)->text(0) == Text) return static_cast<TDiagnoseKnoten *>(*it);
    return nullptr;
  }
  static TDiagnoseKnoten *Knoten(const TGleisBildElement *e) { return Knoten(e->Name()); }
  // A mouse click on a node.
  static void Klick(QTreeWidgetItem *k) {
    ASSERT_NE(k, nullptr);
    TDiagnoseBaum *b = D()->DiagnoseVST;
    b->scrollToItem(k);
    // Clicks inside the viewport so the selection goes through the view as a user's would.
    // scrollToItem comes first so the item's rect lies inside the viewport.
    QTest::mouseClick(b->viewport(), Qt::LeftButton, {}, b->visualItemRect(k).center());
    ASSERT_EQ(b->currentItem(), k);
  }
  // The node's colour is read from the brush in ForegroundRole of column 0.
  static QColor Farbe(QTreeWidgetItem *k) { return k->data(0, Qt::ForegroundRole).value<QBrush>().color(); }

  // What a panel shows: its caption, then each visible label ("(rot)" when red), check box and
  // number editor in the order given.
  static QStringList Anzeige(QGroupBox *Panel, const QList<QWidget *> &Teile) {
    QStringList l;
    // A hidden panel yields an empty list, so a panel shown by mistake, or one left hidden, fails
    // the comparison.
    if (!Panel->isVisible()) return l;
    l << Panel->title();
    for (QWidget *w : Teile) {
      // isVisibleTo(Panel) judges each part relative to its panel, independent of the window's own
      // state.
      if (!w->isVisibleTo(Panel)) continue;
      if (auto *t = qobject_cast<QLabel *>(w))
        l << t->text() + (t->palette().color(QPalette::WindowText) == DiagnoseRot ? " (rot)" : "");
      else l << w->objectName();
    }
    return l;
  }
  static QStringList ElementAnzeige() {
    TDiagnoseForm *d = D();
    // The element panel's parts in display order: contact line, its box and "Einfugen"; accessory
    // line, its box and "Einfugen"; then the two stop lines.
    return Anzeige(d->GleisplanGroupBox, {d->MeldungLabel1, d->NichtRelevantCheckBox1, d->EinfugenLabel1,
                                          d->MeldungLabel2, d->NichtRelevantCheckBox2, d->EinfugenLabel2,
                                          d->MeldungLabel3, d->MeldungLabel4});
  }
  static QStringList HaltestelleAnzeige() {
    TDiagnoseForm *d = D();
    return Anzeige(d->HaltestelleGroupBox,
                   {d->HaltestelleLabel1, d->HaltestelleLabel2, d->HaltestelleLabel3, d->HaltestelleLabel4});
  }
  static void Tippen(QLineEdit *e, const QString &Text) {
    e->clear();
    // Clears the editor, then types key by key so the validator judges each prefix. A key that
    // would make the text Invalid is dropped. For example, "150" keeps "15", because 150 is above
    // 96.
    QTest::keyClicks(e, Text);
  }
  // The frame is recognised by one pure red pixel at the element's top centre, in row 1.
  static bool RoterRahmen(TGleisBildElement *e) { return e->grab().toImage().pixel(e->width() / 2, 1) == qRgb(255, 0, 0); }

  // Supplies Dialoge, which records the message boxes shown and answers the ones announced with
  // Erwarte.
  TTestProgramm P;
  TGleisBildElement *Gleis = nullptr, *GleisMitMagnet = nullptr, *Weiche = nullptr, *AnzeigeOhne = nullptr,
                    *AnzeigeMit = nullptr;
  THaltestelle *Nord = nullptr, *Sued = nullptr;
  TFahrstrasse *Route = nullptr;
};

TEST_F(DiagnoseFormTest, ListetElementeHaltestellenUndProgrammeUndFiltertMitDemMenu) {
  TDiagnoseForm *d = D();
  // Alles starts checked, so all three groups are listed.
  EXPECT_TRUE(d->AllesMenu->isChecked());
  EXPECT_FALSE(d->GleisbildElementeMenu->isChecked());
  EXPECT_EQ(Texte(), QStringList({"Gleisplan", "Haltestellen", "Ablaufsteuerung"}));

  // the elements in the main window's order; a block display is its own kind with image 100
  QStringList namen;
  // The element nodes follow the order of GleisBildElemente.
  for (TGleisBildElement *e : GleisBildElemente()) namen << e->Name();
  EXPECT_EQ(Texte(Knoten("Gleisplan")), namen);
  for (TGleisBildElement *e : {Gleis, Weiche, AnzeigeOhne, AnzeigeMit}) {
    const TDiagnoseData &k = Knoten(e)->Daten;
    // Symbols above 98 (here 99 and 100) are block displays: node kind 2 and image 100. Other
    // elements are kind 1, and their image index is their symbol number.
    const bool anzeige = e->GleisBildNr > 98;
    EXPECT_EQ(k.Knotenart, anzeige ? 2 : 1) << e->Name().toStdString();
    EXPECT_EQ(k.BildIndex, anzeige ? 100 : e->GleisBildNr) << e->Name().toStdString();
  }
  EXPECT_EQ(Texte(Knoten("Haltestellen")), QStringList({"Nord", "Sued"}));
  // Nord is carried by AnzeigeMit, so it has an element, and it takes that display's Mag0 (4) as
  // MagnetArtNr0.
  EXPECT_TRUE(Knoten("Nord")->Daten.HatElement);
  EXPECT_EQ(Knoten("Nord")->Daten.MagnetArtNr0, 4);
  EXPECT_FALSE(Knoten("Sued")->Daten.HatElement);

  // tasks under the program of their number; one of an unknown number and a deeper node nowhere
  TDiagnoseKnoten *ablauf = Knoten("Ablaufsteuerung");
  EXPECT_EQ(Texte(ablauf), QStringList({"P1", "P2"}));
  EXPECT_EQ(Texte(Knoten("P1")), QStringList({"A1", "A2"}));
  EXPECT_EQ(Texte(Knoten("P2")), QStringList({"B1"}));
  // Waise's number 7 matches no program and Tief lies below a task, so neither appears anywhere in
  // the tree.
  EXPECT_EQ(Knoten("Waise"), nullptr);
  EXPECT_EQ(Knoten("Tief"), nullptr);
  EXPECT_EQ(Knoten("A2")->childCount(), 0);

  // a text edited in place is not kept
  QAbstractItemModel *m = d->DiagnoseVST->model();
  const QModelIndex i = m->index(0, 0);
  // The item is flagged editable, yet the tree keeps its own text after setData.
  m->setData(i, QStringLiteral("Umbenannt"));
  EXPECT_EQ(m->data(i).toString(), "Gleisplan");
  EXPECT_TRUE(m->flags(i) & Qt::ItemIsEditable);

  // the group, block display, stop, program and task images are drawn and tell apart
  ASSERT_EQ(d->DiagnoseImageList.size(), 104);
  QSet<QByteArray> bilder;
  for (int i : {0, 100, 101, 102, 103}) {
    const QImage b = d->DiagnoseImageList[i].toImage();
    EXPECT_EQ(b.size(), QSize(22, 22));
    bilder.insert(QByteArray(reinterpret_cast<const char *>(b.constBits()), b.sizeInBytes()));
  }
  EXPECT_EQ(bilder.size(), 5);

  // The two filter items act as exclusive choices: checking one clears the other.
  d->GleisbildElementeMenu->trigger();
  EXPECT_EQ(Texte(), QStringList({"Gleisplan"}));
  EXPECT_TRUE(d->GleisbildElementeMenu->isChecked());
  EXPECT_FALSE(d->AllesMenu->isChecked());
  d->AllesMenu->trigger();
  EXPECT_EQ(Texte(), QStringList({"Gleisplan", "Haltestellen", "Ablaufsteuerung"}));
  EXPECT_TRUE(d->AllesMenu->isChecked());
  EXPECT_FALSE(d->GleisbildElementeMenu->isChecked());
  d->AllesMenu->trigger(); // the checked item again keeps its mark
  EXPECT_TRUE(d->AllesMenu->isChecked());
  EXPECT_EQ(Knoten("Haltestellen")->childCount(), 2);

  // the tree is refilled at the next showing, not while it stays open
  TGleisBildElement *spaeter = Neu(22, 8, 8, 1, 0);
  GleisBildVerknuepfen();
  EXPECT_EQ(Knoten(spaeter), nullptr);
  d->close();
  d->show();
  EXPECT_NE(Knoten(spaeter), nullptr);
}

TEST_F(DiagnoseFormTest, DetailsJeNachKnotenart) {
  // The note shown under a block display without a stop, including its "\r" break.
  const QString hinweis = QStringLiteral("Die Haltestelle kann nur im Gleisbild-Editor zugewiesen werden. \r"
                                         "Ohne die Zuweisung kann das Lokelement nicht in eine Fahrstrasse "
                                         "aufgenommen werden.");
  const QString titel = QStringLiteral("Gleisbildelement ");
  // For each element, the parts of the element panel expected to be visible, in the order of
  // ElementAnzeige. A red line also lists its box and "Einfugen". The plain track without an
  // accessory shows a bare "MagnetArtNr : ". The stop lines appear only for block displays.
  const struct {
    TGleisBildElement *Element;
    QStringList Anzeige;
  } elemente[] = {
      {Gleis,
       {titel + Gleis->Name(), "GleisKontaktNr fehlt ! (rot)", "NichtRelevantCheckBox1", "Einfugen", "MagnetArtNr : "}},
      {GleisMitMagnet,
       {titel + GleisMitMagnet->Name(), "GleisKontaktNr : 5", "MagnetArtNr : 9 (rot)", "NichtRelevantCheckBox2",
        "Einfugen"}},
      {Weiche,
       {titel + Weiche->Name(), "GleisKontaktNr : 6", "MagnetArtNr fehlt ! (rot)", "NichtRelevantCheckBox2",
        "Einfugen"}},
      {AnzeigeOhne,
       {titel + AnzeigeOhne->Name(), "GleisKontaktNr : 3", "MagnetArtNr fehlt ! (rot)", "NichtRelevantCheckBox2",
        "Einfugen", "Haltestelle nicht zugewiesen ! (rot)", hinweis}},
      {AnzeigeMit,
       {titel + AnzeigeMit->Name(), "GleisKontaktNr fehlt ! (rot)", "NichtRelevantCheckBox1", "Einfugen",
        "MagnetArtNr fehlt ! (rot)", "NichtRelevantCheckBox2", "Einfugen", "Haltestelle : Nord"}},
  };
  for (const auto &f : elemente) {
    // The stop panel must stay hidden while an element is shown.
    Klick(Knoten(f.Element));
    EXPECT_EQ(ElementAnzeige(), f.Anzeige) << f.Element->Name().toStdString();
    EXPECT_FALSE(D()->HaltestelleGroupBox->isVisible());
  }
  // the plain track's accessory shows red in its details while the tree colour follows its contact
  EXPECT_EQ(Farbe(Knoten(GleisMitMagnet)), DiagnoseGruen);

  // Sued has no element. Nord lists its display with contact 0 and right signal 0 in red, and left
  // signal 4 (the display's Mag0).
  const struct {
    const char *Haltestelle;
    QStringList Anzeige;
  } halte[] = {
      {"Sued", {"HALTESTELLE Sued", "Haltestelle ist mit keinem LokElement verbunden (rot)"}},
      {"Nord",
       {"HALTESTELLE Nord", "LokElement " + AnzeigeMit->Name(), "Kontakt Nr : 0 (rot)", "Signal Links : 4",
        "Signal Rechts : 0 (rot)"}},
  };
  for (const auto &f : halte) {
    Klick(Knoten(f.Haltestelle));
    EXPECT_EQ(HaltestelleAnzeige(), f.Anzeige) << f.Haltestelle;
    EXPECT_FALSE(D()->GleisplanGroupBox->isVisible());
  }

  // a program shows only its caption, a task and a group nothing
  Klick(Knoten("P2"));
  EXPECT_TRUE(D()->AblaufsteuerungGroupBox->isVisible());
  EXPECT_EQ(D()->AblaufsteuerungGroupBox->title(), "ABLAUFSTEUERUNG P2");
  EXPECT_TRUE(D()->AblaufsteuerungGroupBox->findChildren<QWidget *>().isEmpty());
  for (const char *k : {"B1", "Haltestellen"}) {
    Klick(Knoten(k));
    for (QGroupBox *b : {D()->GleisplanGroupBox, D()->HaltestelleGroupBox, D()->AblaufsteuerungGroupBox})
      EXPECT_FALSE(b->isVisible()) << k << " " << b->objectName().toStdString();
  }
}

TEST_F(DiagnoseFormTest, KontaktEintippenErreichtElementRouteUndKontaktliste) {
  TDiagnoseForm *d = D();
  TDiagnoseKnoten *k = Knoten(Gleis);
  EXPECT_EQ(Farbe(k), DiagnoseRot);
  // KontaktListe is expected to hold 6 at index 1 before any edit.
  EXPECT_EQ(Route->KontaktListe[1], 6); // the display and the plain track carry none yet

  // marked not relevant: blue, and the plan counts as changed
  Klick(k);
  // The box writes the mark to both the element and the node, turns the node blue and flags the
  // plan as changed. The flag is then reset so the next edit's flag can be checked.
  d->NichtRelevantCheckBox1->click();
  EXPECT_TRUE(Gleis->NichtRelevant1);
  EXPECT_TRUE(k->Daten.NichtRelevant1);
  EXPECT_EQ(Farbe(k), DiagnoseBlau);
  EXPECT_TRUE(GleisplanGeaendert);
  GleisplanGeaendert = false;

  // "Einfugen" opens the contact editor with the element's number
  QTest::mouseClick(d->EinfugenLabel1, Qt::LeftButton);
  EXPECT_TRUE(d->GleiskontaktNrGroupBox->isVisible());
  EXPECT_FALSE(d->MagnetArtNrGroupBox->isVisible());
  EXPECT_EQ(d->GleiskontaktNrEdit->text(), "0");
  // out of range or not a digit cannot be typed
  Tippen(d->GleiskontaktNrEdit, "150");
  EXPECT_EQ(d->GleiskontaktNrEdit->text(), "15");
  // "x" is refused, and so is "97", which would exceed 96, so only "9" remains.
  Tippen(d->GleiskontaktNrEdit, "9x7");
  EXPECT_EQ(d->GleiskontaktNrEdit->text(), "9"); // "97" would be above 96
  Tippen(d->GleiskontaktNrEdit, "95");
  // From 95 the first Up reaches 96 and the second stays at the bound.
  d->GleiskontaktNrUp->click();
  d->GleiskontaktNrUp->click();
  EXPECT_EQ(d->GleiskontaktNrEdit->text(), "96");

  Tippen(d->GleiskontaktNrEdit, "8");
  // Ok writes 8 to the element and the node, turns the node green and flags the plan as changed.
  d->GleiskontaktNrOk->click();
  EXPECT_EQ(Gleis->GleisKontaktNr, 8);
  EXPECT_EQ(k->Daten.GleisKontaktNr, 8);
  EXPECT_EQ(Farbe(k), DiagnoseGruen);
  EXPECT_TRUE(GleisplanGeaendert);
  // the route carries the contact at once, and the contact lights the element
  EXPECT_EQ(Route->FahrstrasseElementListe[1].GleisKontaktNr, 8);
  EXPECT_EQ(Route->KontaktListe[1], 8);
  EXPECT_EQ(Route->KontaktListe[2], 6);
  EXPECT_FALSE(GleisKontaktNrGeaendert);
  EXPECT_TRUE(GleisKontaktListe.Elemente(8).contains(Gleis));
  GleisKontaktListe.SetKontakt(8, 1);
  EXPECT_TRUE(Gleis->Besetzt);
  EXPECT_TRUE(P.Dialoge.Gezeigt().isEmpty());
}

TEST_F(DiagnoseFormTest, MagnetArtikelBisZurAnzahlUndLeeresEditOhneWirkung) {
  TDiagnoseForm *d = D();
  TDiagnoseKnoten *k = Knoten(Weiche);
  Klick(k);
  // The accessory editor opens where the contact editor would be, and the contact editor stays
  // hidden.
  QTest::mouseClick(d->EinfugenLabel2, Qt::LeftButton);
  EXPECT_TRUE(d->MagnetArtNrGroupBox->isVisible());
  EXPECT_FALSE(d->GleiskontaktNrGroupBox->isVisible());
  EXPECT_EQ(d->MagnetArtNrGroupBox->pos(), d->GleiskontaktNrGroupBox->pos());
  // Down at 0 stays at 0.
  d->MagnetArtNrDown->click();
  EXPECT_EQ(d->MagnetArtNrEdit->text(), "0");
  // "25" would exceed the bound of 20, so the editor keeps "2".
  Tippen(d->MagnetArtNrEdit, "25"); // above AnzahlMagnetArtikel (20)
  EXPECT_EQ(d->MagnetArtNrEdit->text(), "2");
  Tippen(d->MagnetArtNrEdit, "19");
  d->MagnetArtNrUp->click();
  d->MagnetArtNrUp->click();
  EXPECT_EQ(d->MagnetArtNrEdit->text(), "20");

  // an empty edit: the conversion error, nothing written
  Tippen(d->MagnetArtNrEdit, "");
  P.Dialoge.Erwarte(QString::fromUtf8("'' ist kein gültiger Integerwert"), mrOk);
  d->MagnetArtNrOk->click();
  P.Dialoge.Erwarte(QString::fromUtf8("'' ist kein gültiger Integerwert"), mrOk);
  d->MagnetArtNrUp->click();
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(Weiche->MagnetArtNr, 0);
  EXPECT_EQ(k->Daten.MagnetArtNr, 0);
  EXPECT_FALSE(GleisplanGeaendert);
  EXPECT_EQ(Farbe(k), DiagnoseRot);

  // 20 is accepted: the bound is inclusive.
  Tippen(d->MagnetArtNrEdit, "20");
  d->MagnetArtNrOk->click();
  EXPECT_EQ(Weiche->MagnetArtNr, 20);
  EXPECT_EQ(k->Daten.MagnetArtNr, 20);
  EXPECT_EQ(Farbe(k), DiagnoseGruen);
  EXPECT_TRUE(GleisplanGeaendert);
  EXPECT_EQ(P.Dialoge.Gezeigt().size(), 2);
}

TEST_F(DiagnoseFormTest, EineNummerUeberDerAnzahlWirdNichtZurueckgeschrieben) {
  // the element carries more than the project now allows: "Ok" refuses it instead of writing it
  AnzahlMagnetArtikel = 5;
  TDiagnoseForm *d = D();
  Klick(Knoten(GleisMitMagnet));
  QTest::mouseClick(d->EinfugenLabel2, Qt::LeftButton);
  // The editor shows the stored 9 unchanged, even though it is above the bound.
  EXPECT_EQ(d->MagnetArtNrEdit->text(), "9");
  // Ok refuses 9 with a range message and leaves the element and the change flag alone.
  P.Dialoge.Erwarte("'9' liegt nicht im Bereich 0 bis 5", mrOk);
  d->MagnetArtNrOk->click();
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  EXPECT_FALSE(GleisplanGeaendert);
  // Up does not step from 9, but Down steps to 8 even though 8 is still above 5.
  d->MagnetArtNrUp->click(); // no step further up
  EXPECT_EQ(d->MagnetArtNrEdit->text(), "9");
  d->MagnetArtNrDown->click();
  EXPECT_EQ(d->MagnetArtNrEdit->text(), "8");
  Tippen(d->MagnetArtNrEdit, "4");
  d->MagnetArtNrOk->click();
  EXPECT_EQ(GleisMitMagnet->MagnetArtNr, 4);
  EXPECT_TRUE(GleisplanGeaendert);
}

TEST_F(DiagnoseFormTest, NurDasZuletztGewaehlteElementTraegtDenRahmen) {
  TDiagnoseForm *d = D();
  // Selecting an element marks it, paints its red frame and stores its name in MarkiertesElement.
  Klick(Knoten(Gleis));
  EXPECT_TRUE(Gleis->DiagnoseMarkiert);
  EXPECT_TRUE(RoterRahmen(Gleis));
  EXPECT_EQ(d->MarkiertesElement, Gleis->Name());
  // Selecting a second element moves the mark; the first loses both flag and frame.
  Klick(Knoten(AnzeigeMit));
  EXPECT_FALSE(Gleis->DiagnoseMarkiert);
  EXPECT_FALSE(RoterRahmen(Gleis));
  EXPECT_TRUE(AnzeigeMit->DiagnoseMarkiert);
  EXPECT_TRUE(RoterRahmen(AnzeigeMit));
  // a stop leaves the frame, a group takes it away
  Klick(Knoten("Nord"));
  EXPECT_TRUE(AnzeigeMit->DiagnoseMarkiert);
  Klick(Knoten("Gleisplan"));
  EXPECT_FALSE(AnzeigeMit->DiagnoseMarkiert);

  // closing takes every frame away
  Klick(Knoten(Weiche));
  // A mark set by hand on an element that is not selected must also be cleared by closing.
  Gleis->DiagnoseMarkiert = true;
  // Closing hides the window, clears the mark on every element and empties MarkiertesElement.
  d->SchliessenMenu->trigger();
  EXPECT_FALSE(d->isVisible());
  for (TGleisBildElement *e : GleisBildElemente()) EXPECT_FALSE(e->DiagnoseMarkiert) << e->Name().toStdString();
  EXPECT_FALSE(RoterRahmen(Weiche));
  EXPECT_TRUE(d->MarkiertesElement.isEmpty());
}

TEST_F(DiagnoseFormTest, EinInzwischenEntferntesElementWirdNichtGefunden) {
  TDiagnoseForm *d = D();
  TDiagnoseKnoten *k = Knoten(Weiche);
  Klick(k);
  // The contact editor is opened for the turnout, and then the turnout is removed.
  QTest::mouseClick(d->EinfugenLabel1, Qt::LeftButton);
  const QString name = Weiche->Name();
  Weiche->Loeschen();
  // Runs pending deferred deletions so the element is really destroyed before Ok is pressed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Tippen(d->GleiskontaktNrEdit, "9");
  // Ok finds no element by that name, so nothing is written: the node keeps 6, the plan is not
  // flagged and no message box appears.
  d->GleiskontaktNrOk->click();
  EXPECT_EQ(k->Daten.GleisKontaktNr, 6);
  EXPECT_FALSE(GleisplanGeaendert);
  Klick(Knoten("Gleisplan"));
  // Selecting the node again shows no element panel, because its element is gone.
  Klick(k);
  EXPECT_FALSE(d->GleisplanGroupBox->isVisible());
  EXPECT_EQ(d->MarkiertesElement, name); // the name stays; nothing carries it
  EXPECT_TRUE(P.Dialoge.Gezeigt().isEmpty());
}

} // namespace

}  // namespace KALVATRON_DATEI
