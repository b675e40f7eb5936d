// The stops editor's new-route panel on a small layout of three stops in a row, A - B - C: the
// search lists the candidates, a candidate is marked and drawn, extended by a continuation from its
// destination, taken over with its name (a clash numbered), cancelled; the command states; the
// route numbers stay consistent through take-over and deletion; no routes file is written over
// one never read; and the drawings of candidates and continuations.

#include "BusRekorder.h"
#include "HaltestellenTestHilfe.h"
#include "core/HauptfensterDaten.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildArten.h"
#include "haltestellen/FahrstrasseNeuPanel.h"
#include "haltestellen/FahrstrassenSuche.h"
#include "haltestellen/HaltestelleEditorElement.h"
#include "haltestellen/HaltestellenForm.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

namespace KALVATRON_DATEI {

namespace {

// The pieces as "x,y:symbol:contact:FahrstrasseStellung".
QStringList Stuecke(const QList<FahrstrasseElement> &l) {
  // One string per piece, in list order, so two piece lists compare equal only when every piece
  // matches in position, symbol, contact and setting, and a failure prints them readably.
  QStringList r;
  for (const FahrstrasseElement &s : l)
    r << QStringLiteral("%1,%2:%3:%4:%5").arg(s.PosX).arg(s.PosY).arg(s.GleisBildNr).arg(s.GleisKontaktNr).arg(s.FahrstrasseStellung);
  return r;
}

// Collects the texts of the top-level nodes that are not hidden, in tree order. The panel filters
// by hiding nodes rather than removing them, so the tests compare this list with topLevelItemCount
// to tell the two apart.
QStringList Sichtbar(const QTreeWidget *t) {
  QStringList l;
  for (int i = 0; i < t->topLevelItemCount(); ++i)
    if (!t->topLevelItem(i)->isHidden()) l << t->topLevelItem(i)->text(0);
  return l;
}

// Builds on THaltestellenWelt. It adds two work stops that the panel fills: the candidates are
// read back from DummyHaltestelle and the continuations from DummyWeiterHaltestelle. It also adds
// the form under test and pointers to the row's stops, turnout and trains that Anlage sets.
class FahrstrasseNeuPanelTest : public THaltestellenWelt {
protected:
  void SetUp() override {
    // The base SetUp runs first, so Plan exists before the two work stops are parented to it.
    THaltestellenWelt::SetUp();
    DummyHaltestelle = new THaltestelle(&Plan);
    DummyHaltestelle->NameSetzen("DummyNeueFahrstrasseHaltestelle");
    DummyWeiterHaltestelle = new THaltestelle(&Plan);
    DummyWeiterHaltestelle->NameSetzen("DummyWeiterFahrstrasseHaltestelle");
    Form = new THaltestellenForm;
    // The form is also published through the global pointer, which TearDown clears before the form
    // is deleted.
    HaltestellenForm = Form;
    // Every test starts from the same state: editor not yet filled, project active, automatic off,
    // no change flags.
    HaltestellenEditorGefuellt = false;
    ProjektAktiv = true;
    AutomaticAn = false;
    HaltestellenGeaendert = ZugDatenGeaendert = false;
    Panel = Form->FahrstrasseNeuPanel;
  }
  void TearDown() override {
    // The global is cleared before the delete, so nothing is left pointing at a destroyed form.
    HaltestellenForm = nullptr;
    delete Form;
    delete DummyHaltestelle;
    delete DummyWeiterHaltestelle;
    DummyHaltestelle = DummyWeiterHaltestelle = nullptr;
    // Reset here so a test that stops between extending and cancelling cannot leave a stop behind
    // for the next test.
    FahrstrasseErweitern = nullptr;
    THaltestellenWelt::TearDown();
    HaltestellenEditorGefuellt = false;
    ProjektAktiv = false;
  }

  TGleisBildElement *Stueck(int Nr, int x, int y, qint32 Kontakt = 0, qint32 MagnetArt = 0) {
    // The symbol number sets both GleisBildNr and the kind derived from it, and the accessory goes
    // into MagnetArtNr. The object name is built from symbol and cell.
    TGleisBildElement *e = Element(x, y, Kontakt);
    e->GleisBildNr = Nr;
    e->Art = GleisBildArt(Nr);
    e->MagnetArtNr = MagnetArt;
    e->setObjectName(GleisBildKomponentenName(Nr, x, y));
    return e;
  }
  // A stop with its block display (six cells from x) in layout 1.
  THaltestelle *Halt(const QString &Name, int x, int y, qint32 Kontakt) {
    THaltestelle *h = Haltestelle(Name);
    TGleisBildElement *e = Stueck(99, x, y, Kontakt);
    // The piece is made as a plain piece first and then turned into the display. It gets its kind,
    // layout 1, the stop's number and a name built with 100 rather than 99, and only then is it
    // entered and linked as the stop's element.
    e->Art = 10;
    e->LokAnzeigeArt = 1;
    e->HaltestelleNr = h->HaltestelleNr;
    e->setObjectName(GleisBildKomponentenName(100, x, y));
    ElementEintragen(e);
    h->HaltestelleElement = e;
    return h;
  }
  // Row 5: A (contact 1), a signal (accessory 4), two pieces sharing contact 5, a turnout
  // (accessory 7; its branch ends at once), B (contact 2), a piece with contact 6, C (contact 3).
  // Two trains.
  void Anlage() {
    // The displays cover cells 1..6, 12..17 and 19..24. A route from A through C therefore runs
    // over cells 1 7 8 9 10 11 12 18 19, the list the take-over test expects.
    A = Halt("A", 1, 5, 1);
    Stueck(1, 7, 5, 0, 4);
    Stueck(21, 8, 5, 5);
    Stueck(21, 9, 5, 5);
    Weiche = Stueck(63, 10, 5, 0, 7);
    Stueck(21, 11, 5);
    B = Halt("B", 12, 5, 2);
    Stueck(21, 18, 5, 6);
    C = Halt("C", 19, 5, 3);
    // Neighbours are set only once the whole row exists, so each piece can find the pieces on both
    // sides of it.
    for (auto &e : Elemente) EigeneNachbarnSetzen(e.get());
    Z1 = Zug(1);
    Z2 = Zug(2);
  }
  void Fuellen() {
    // The form is shown before filling, so the isVisibleTo checks in the tests reflect a real
    // widget tree.
    Form->show();
    Form->HaltestellenBaumFullen();
  }
  void Klick(QTreeWidgetItem *Knoten) {
    // The current item is set and BaumKlick is called directly, the same path a click in the tree
    // takes.
    Form->HaltestellenVST->setCurrentItem(Knoten);
    Form->BaumKlick();
  }
  // The stop selected in the tree, the new-route command given.
  void Oeffnen(THaltestelle *h) {
    // These ASSERTs sit in a void helper, so a failure leaves only this helper. The calling test
    // goes on and then fails at its own checks.
    Klick(Form->HaltestellenKnotenVon(h->HaltestelleNr));
    ASSERT_TRUE(Form->BefehlAktiv(THaltestellenForm::NeueFahrstrasse));
    Form->NeueFahrstrasseClick();
    ASSERT_TRUE(Panel->isVisibleTo(Form));
  }
  static void Waehlen(QTreeWidget *t, const QString &Text) {
    // Takes the first top-level node with this exact text, hidden nodes included. It emits
    // itemClicked after selecting, because the panel reacts to the click rather than to the
    // selection. A missing text is a non-fatal failure.
    for (int i = 0; i < t->topLevelItemCount(); ++i)
      if (t->topLevelItem(i)->text(0) == Text) {
        t->setCurrentItem(t->topLevelItem(i));
        emit t->itemClicked(t->topLevelItem(i), 0);
        return;
      }
    ADD_FAILURE() << "no entry " << Text.toStdString();
  }
  // The candidate A -> B extended by its continuation to C.
  void Erweitert() {
    // Needs Anlage and Fuellen first. Afterwards the panel holds the extended candidate, ready for
    // take-over or cancel.
    Oeffnen(A);
    Waehlen(Panel->FahrstrasseNeuVST, "Fahrstrasse_Nach_B_1");
    Panel->ErweiternButton->click();
    Waehlen(Panel->FahrstrasseWeiterVST, "Fahrstrasse_Nach_C_1");
    Panel->ZufuegenButton->click();
  }
  QString Zeile() const {
    QString s;
    // One character per command in enum order, '1' when enabled. For example, "1111000" means the
    // first four of the seven commands are on.
    for (int b = 0; b < THaltestellenForm::AnzahlBefehle; ++b)
      s += Form->BefehlAktiv(THaltestellenForm::TBefehl(b)) ? '1' : '0';
    return s;
  }
  QString Knoepfe() const {
    QString s;
    // Order: take over, cancel, extend, add, cancel continuation. For example, "01011" means
    // cancel, add and cancel continuation are enabled.
    for (QPushButton *b : {Panel->UebernehmenButton, Panel->AbbrechenButton, Panel->ErweiternButton,
                           Panel->ZufuegenButton, Panel->WeiterAbbrechenButton})
      s += b->isEnabled() ? '1' : '0';
    return s;
  }
  // An empty cell counts as unmarked, so a check on a cell without a piece does not dereference
  // null.
  bool Markiert(int x, int y) const { return GleisBild[x][y] && GleisBild[x][y]->FahrstrasseGesetzt; }
  // Read as Latin-1 so that contains() works on the ASCII route names.
  QString Routendatei() const { return QString::fromLatin1(DateiBytes(FahrstrassenDateiPfad())); }
  // Every route node's index is its route's number.
  void IndizesPruefen() const {
    // For each stop node, the child count must equal the stop's route count. Each child's index
    // must resolve to a route whose number is that index and whose name is the node's component.
    for (int i = 0; i < Form->HaltestellenVST->topLevelItemCount(); ++i) {
      auto *s = static_cast<THaltestellenEintrag *>(Form->HaltestellenVST->topLevelItem(i));
      THaltestelle *h = HaltestelleListe[s->Knoten.HaltestelleIndex];
      EXPECT_EQ(s->childCount(), h->FahrstrasseListe.size()) << h->Name().toStdString();
      for (int k = 0; k < s->childCount(); ++k) {
        auto *n = static_cast<THaltestellenEintrag *>(s->child(k));
        TFahrstrasse *f = h->Fahrstrasse(n->Knoten.FahrstrasseIndex);
        ASSERT_TRUE(f) << n->text(0).toStdString();
        EXPECT_EQ(f->FahrstrasseNr, n->Knoten.FahrstrasseIndex);
        EXPECT_EQ(f->Name(), n->Knoten.FahrstrasseKomponente);
      }
    }
  }

  // Owned by the test and deleted in TearDown. Panel is the form's own panel and is not deleted
  // separately.
  THaltestellenForm *Form = nullptr;
  TFahrstrasseNeuPanel *Panel = nullptr;
  THaltestelle *A = nullptr, *B = nullptr, *C = nullptr;
  // The turnout at cell 10, kept so its name can be compared with the route's switch list.
  TGleisBildElement *Weiche = nullptr;
  // The two trains, in the order their data is expected in a route's ZugDatenListe.
  TZug *Z1 = nullptr, *Z2 = nullptr;
};

TEST_F(FahrstrasseNeuPanelTest, OpeningSearchesTheStopAndListsItsCandidates) {
  Anlage();
  Fuellen();
  TBusRekorder bus;
  Oeffnen(B);
  // While the panel is open, all seven commands, the tree, the close item and the leave button are
  // off. Only cancel works until a candidate is chosen.
  EXPECT_EQ(Zeile(), "0000000");
  EXPECT_FALSE(Form->HaltestellenVST->isEnabled());
  EXPECT_FALSE(Form->SchliessenMenuItem->isEnabled());
  EXPECT_FALSE(Form->VerlassenButton->isEnabled());
  EXPECT_EQ(Knoepfe(), "01000");
  EXPECT_EQ(Panel->geometry(), Form->HaltestellePanel->geometry());
  EXPECT_EQ(Panel->FahrstrasseNeuLabel->text(), QString::fromUtf8("Neu Fahrstraße erstellen in B"));
  EXPECT_FALSE(Panel->FahrstrasseNeuAnzeigenPanel->isVisibleTo(Panel));
  // One node per candidate of the work stop, in its order.
  ASSERT_EQ(Panel->FahrstrasseNeuVST->topLevelItemCount(), 2);
  const struct { QString Text; qint32 Ziel, Abfahrt; } Soll[] = {{"Fahrstrasse_Nach_A_1", 0, 0},
                                                               {"Fahrstrasse_Nach_C_1", 2, 1}};
  for (int k = 0; k < 2; ++k) {
    auto *n = static_cast<TKandidatEintrag *>(Panel->FahrstrasseNeuVST->topLevelItem(k));
    SCOPED_TRACE(k);
    EXPECT_EQ(n->text(0), Soll[k].Text);
    EXPECT_EQ(n->Knoten.Ebene, 0);
    EXPECT_EQ(n->Knoten.HaltestelleIndex, B->HaltestelleNr);
    EXPECT_EQ(n->Knoten.FahrstrasseIndex, k);
    EXPECT_EQ(n->Knoten.FahrstrasseKomponente, Soll[k].Text);
    EXPECT_EQ(n->Knoten.ZielIndex, Soll[k].Ziel);
    // The candidates live in the work stop, at the same index as their node.
    EXPECT_EQ(DummyHaltestelle->Fahrstrasse(k)->AbfahrtSeite, Soll[k].Abfahrt);
  }
  // The stop's own routes are untouched; nothing went out.
  EXPECT_TRUE(B->FahrstrasseListe.isEmpty());
  EXPECT_TRUE(bus.Liste.isEmpty());

  // A candidate chosen: marked on the diagram, named, drawn; take over and extend possible.
  Waehlen(Panel->FahrstrasseNeuVST, "Fahrstrasse_Nach_A_1");
  EXPECT_EQ(Panel->NeuAuswahlFahrstrasse, DummyHaltestelle->Fahrstrasse(0));
  EXPECT_EQ(Panel->FahrstrasseAusgewaeltLabel->text(), "Fahrstrasse_Nach_A_1");
  EXPECT_EQ(Knoepfe(), "11100");
  EXPECT_EQ(Panel->GewaehlteAnkunftSeite, 0);
  EXPECT_TRUE(Markiert(12, 5));
  EXPECT_TRUE(Markiert(8, 5));
  EXPECT_FALSE(Markiert(18, 5));
  EXPECT_TRUE(Panel->FahrstrasseNeuAnzeigenPanel->isVisibleTo(Panel));
  // Another one: the first is unmarked.
  Waehlen(Panel->FahrstrasseNeuVST, "Fahrstrasse_Nach_C_1");
  EXPECT_FALSE(Markiert(8, 5));
  EXPECT_TRUE(Markiert(18, 5));
  EXPECT_EQ(Panel->GewaehlteAnkunftSeite, 1);

  // Cancel: unmarked, closed, the commands as after a take-over, the tree and close back.
  Panel->AbbrechenButton->click();
  EXPECT_FALSE(Panel->isVisibleTo(Form));
  EXPECT_FALSE(Markiert(18, 5));
  EXPECT_EQ(Zeile(), "1111000");
  EXPECT_EQ(Knoepfe(), "00000");
  EXPECT_TRUE(Form->HaltestellenVST->isEnabled());
  EXPECT_TRUE(Form->SchliessenMenuItem->isEnabled());
  EXPECT_TRUE(Form->VerlassenButton->isEnabled());
  EXPECT_TRUE(B->FahrstrasseListe.isEmpty());
  EXPECT_EQ(Dialoge.Gezeigt().size(), 0);
  EXPECT_TRUE(bus.Liste.isEmpty());
}

TEST_F(FahrstrasseNeuPanelTest, ExtensionAppendsTheContinuationAndDropsTheOthers) {
  Anlage();
  Fuellen();
  // B gets a route of its own, to show later that extending through B leaves B's list alone.
  TFahrstrasse *eigen = FahrstrasseHinzufugen(B, "Eigen");
  Oeffnen(A);
  // A sits at the left end of the row, so its only visible candidate runs to B.
  ASSERT_EQ(Sichtbar(Panel->FahrstrasseNeuVST), QStringList{"Fahrstrasse_Nach_B_1"});
  Waehlen(Panel->FahrstrasseNeuVST, "Fahrstrasse_Nach_B_1");
  TFahrstrasse *k = Panel->NeuAuswahlFahrstrasse;
  ASSERT_TRUE(k);
  // A copy taken before extending, to build the expected joined list.
  const QList<FahrstrasseElement> eigeneStuecke = k->FahrstrasseElementListe;
  k->KontaktListe[1] = 1; // the candidate's own contacts stay first
  k->KontaktListe[2] = 5;
  // A candidate of the name the extension would take first: the next number is used.
  FahrstrasseHinzufugen(DummyHaltestelle, "Fahrstrasse_Nach_C_1")->FahrstrasseNr = 77;

  Panel->ErweiternButton->click();
  // The candidate's destination B becomes the stop whose continuations are searched.
  EXPECT_EQ(FahrstrasseErweitern, B);
  EXPECT_FALSE(Panel->ErweiternButton->isEnabled());
  EXPECT_FALSE(Panel->FahrstrasseNeuVST->isVisibleTo(Panel));
  ASSERT_TRUE(Panel->FahrstrasseWeiterVST->isVisibleTo(Panel));
  // Both continuations listed, only the one leaving on the side the candidate arrives on shown.
  EXPECT_EQ(Panel->FahrstrasseWeiterVST->topLevelItemCount(), 2);
  EXPECT_EQ(Sichtbar(Panel->FahrstrasseWeiterVST), QStringList{"Fahrstrasse_Nach_C_1"});
  Waehlen(Panel->FahrstrasseWeiterVST, "Fahrstrasse_Nach_C_1");
  TFahrstrasse *w = Panel->WeiterAuswahlFahrstrasse;
  ASSERT_TRUE(w);
  EXPECT_EQ(w->Besitzer(), DummyWeiterHaltestelle);
  EXPECT_EQ(Panel->FahrstrasseAusgewaeltLabel->text(), "Fahrstrasse_Nach_B_1 + Fahrstrasse_Nach_C_1");
  EXPECT_EQ(Knoepfe(), "01011");
  EXPECT_TRUE(Markiert(18, 5));
  EXPECT_TRUE(Panel->FahrstrasseWeiterAnzeigenPanel->isVisibleTo(Panel));
  const QList<FahrstrasseElement> weiterStuecke = w->FahrstrasseElementListe;

  Panel->ZufuegenButton->click();
  EXPECT_EQ(k->Name(), "Fahrstrasse_Nach_C_2");
  EXPECT_EQ(k->FahrstrasseName, "Fahrstrasse_Nach_C_2");
  EXPECT_EQ(Panel->FahrstrasseAusgewaeltLabel->text(), "Fahrstrasse_Nach_C_2");
  EXPECT_EQ(k->ZielHaltestelleNr, C->HaltestelleNr);
  EXPECT_EQ(k->AnkunftSeite, 1);
  // Worked example: the candidate's pieces 1 7 8 9 10 11 12 plus the continuation's 12 18 19,
  // minus its first piece, which repeats B's display. The result is 9 pieces.
  EXPECT_EQ(Stuecke(k->FahrstrasseElementListe), Stuecke(eigeneStuecke + weiterStuecke.mid(1)));
  EXPECT_EQ(Stuecke(k->FahrstrasseElementListe).size(), 9);
  // Only the turnout at cell 10 goes into the switch list. The signal at cell 7 does not.
  ASSERT_EQ(k->FahrstrasseWeichenListe.size(), 1);
  EXPECT_EQ(k->FahrstrasseWeichenListe[0].Name, Weiche->Name());
  // The contacts are the candidate's 1 and 5 (the shared 5 of cells 8 and 9 appears once), then
  // B's 2, cell 18's 6 and C's 3. The sixth slot is 0.
  EXPECT_EQ((QList<qint32>{k->Kontakt(1), k->Kontakt(2), k->Kontakt(3), k->Kontakt(4), k->Kontakt(5), k->Kontakt(6)}),
            (QList<qint32>{1, 5, 2, 6, 3, 0}));
  // After adding, take over and cancel remain available, but a second extension is not.
  EXPECT_EQ(Knoepfe(), "11000");
  EXPECT_FALSE(Panel->FahrstrasseWeiterVST->isVisibleTo(Panel));
  EXPECT_FALSE(Panel->FahrstrasseNeuVST->isVisibleTo(Panel));
  EXPECT_FALSE(Panel->FahrstrasseWeiterAnzeigenPanel->isVisibleTo(Panel));
  EXPECT_EQ(Panel->WeiterAuswahlFahrstrasse, nullptr);

  // The destination's own routes are as they were; closing empties the continuations' work stop.
  EXPECT_EQ(B->FahrstrasseListe, (QList<QPointer<TFahrstrasse>>{eigen}));
  // The two continuations survive the add. Only closing the panel removes them, together with
  // their child objects.
  EXPECT_EQ(DummyWeiterHaltestelle->Fahrstrassen().size(), 2);
  Panel->AbbrechenButton->click();
  EXPECT_TRUE(DummyWeiterHaltestelle->Fahrstrassen().isEmpty());
  EXPECT_TRUE(DummyWeiterHaltestelle->findChildren<TFahrstrasse *>().isEmpty());
  EXPECT_EQ(B->FahrstrasseListe.size(), 1);
  EXPECT_EQ(FahrstrasseErweitern, nullptr);
  // No cell of the extended route stays marked after the panel closes.
  for (int x : {1, 8, 12, 18, 19}) EXPECT_FALSE(Markiert(x, 5)) << x;
}

TEST_F(FahrstrasseNeuPanelTest, CancellingTheContinuationKeepsTheCandidate) {
  Anlage();
  Fuellen();
  Oeffnen(A);
  Waehlen(Panel->FahrstrasseNeuVST, "Fahrstrasse_Nach_B_1");
  Panel->ErweiternButton->click();
  Waehlen(Panel->FahrstrasseWeiterVST, "Fahrstrasse_Nach_C_1");
  Panel->WeiterAbbrechenButton->click();
  EXPECT_EQ(Panel->WeiterAuswahlFahrstrasse, nullptr);
  EXPECT_FALSE(Panel->FahrstrasseWeiterVST->isVisibleTo(Panel));
  EXPECT_FALSE(Panel->FahrstrasseWeiterAnzeigenPanel->isVisibleTo(Panel));
  EXPECT_TRUE(Panel->FahrstrasseNeuVST->isVisibleTo(Panel));
  EXPECT_EQ(Panel->FahrstrasseAusgewaeltLabel->text(), "Fahrstrasse_Nach_B_1");
  // Cancelling the continuation returns to the state right after choosing the candidate: same
  // buttons, cell 18 unmarked, B's display still marked.
  EXPECT_EQ(Knoepfe(), "11100");
  EXPECT_FALSE(Markiert(18, 5));
  EXPECT_TRUE(Markiert(12, 5));
  // The candidate goes in unextended.
  Dialoge.Erwarte("Neuer Fahrstrasse Fahrstrasse_Nach_B_1 einfugen in A", mrYes);
  Panel->UebernehmenButton->click();
  ASSERT_EQ(A->FahrstrasseListe.size(), 1);
  EXPECT_EQ(A->Fahrstrasse(0)->ZielHaltestelleNr, B->HaltestelleNr);
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
}

TEST_F(FahrstrasseNeuPanelTest, TakeOverMakesTheRouteWithATickedNode) {
  Anlage();
  Fuellen();
  Erweitert();
  TFahrstrasse *k = Panel->NeuAuswahlFahrstrasse;
  ASSERT_TRUE(k);
  // No: nothing changes, the panel closes all the same.
  Dialoge.Erwarte("Neuer Fahrstrasse Fahrstrasse_Nach_C_1 einfugen in A", mrNo);
  Panel->UebernehmenButton->click();
  EXPECT_FALSE(Panel->isVisibleTo(Form));
  EXPECT_TRUE(A->FahrstrasseListe.isEmpty());
  EXPECT_EQ(Form->HaltestellenKnotenVon(0)->childCount(), 0);
  EXPECT_EQ(Zeile(), "1111000");
  EXPECT_FALSE(QFile::exists(FahrstrassenDateiPfad()));

  // Yes, three times: the clash numbers the name without a separator.
  const QString Namen[] = {"Fahrstrasse_Nach_C_1", "Fahrstrasse_Nach_C_11", "Fahrstrasse_Nach_C_12"};
  for (const QString &name : Namen) {
    SCOPED_TRACE(name.toStdString());
    Erweitert();
    Dialoge.Erwarte("Neuer Fahrstrasse " + name + " einfugen in A", mrYes);
    Panel->UebernehmenButton->click();
    EXPECT_FALSE(Panel->isVisibleTo(Form));
    EXPECT_EQ(Zeile(), "1111000");
    EXPECT_TRUE(Form->HaltestellenVST->isEnabled());
    TFahrstrasse *f = A->FahrstrasseListe.last();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Name(), name);
    EXPECT_EQ(f->FahrstrasseName, name);
    // The route's number is its position in A's list: 0, 1 and 2 across the three rounds.
    EXPECT_EQ(f->FahrstrasseNr, A->FahrstrasseListe.size() - 1);
    EXPECT_EQ(f->Besitzer(), A);
    EXPECT_FALSE(f->FahrstrasseAusgeblendet);
    EXPECT_EQ(f->StartHaltestelleNr, A->HaltestelleNr);
    EXPECT_EQ(f->ZielHaltestelleNr, C->HaltestelleNr);
    EXPECT_EQ(f->AbfahrtSeite, 1);
    EXPECT_EQ(f->AnkunftSeite, 1);
    QStringList zellen;
    for (const FahrstrasseElement &s : f->FahrstrasseElementListe) zellen << QStringLiteral("%1").arg(s.PosX);
    EXPECT_EQ(zellen.join(' '), "1 7 8 9 10 11 12 18 19");
    // The switch pieces from the pieces of 49..82 (the signal is not one), the contacts from the
    // pieces in order, each once.
    ASSERT_EQ(f->FahrstrasseWeichenListe.size(), 1);
    EXPECT_EQ(f->FahrstrasseWeichenListe[0].PosX, 10);
    EXPECT_EQ(f->FahrstrasseWeichenListe[0].GleisBildNr, 63);
    EXPECT_EQ((QList<qint32>{f->Kontakt(1), f->Kontakt(2), f->Kontakt(3), f->Kontakt(4), f->Kontakt(5), f->Kontakt(6)}),
              (QList<qint32>{1, 5, 2, 6, 3, 0}));
    // Every train has its data, from the rebuilt contacts.
    ASSERT_EQ(f->ZugDatenListe.size(), 2);
    EXPECT_EQ(f->ZugDatenListe[0]->Zug, Z1);
    EXPECT_EQ(f->ZugDatenListe[1]->Zug, Z2);
    EXPECT_EQ(f->ZugDatenListe[0]->ZugDatenStartkontakt, 1);
    EXPECT_EQ(f->ZugDatenListe[0]->ZugDatenZielkontakt, 3);
    // The node: ticked and shown under the stop, and the routes file holds the route.
    auto *n = static_cast<THaltestellenEintrag *>(Form->HaltestellenKnotenVon(0)->child(f->FahrstrasseNr));
    ASSERT_TRUE(n);
    EXPECT_TRUE(n->Angehakt());
    EXPECT_FALSE(n->isHidden());
    EXPECT_EQ(n->Knoten.Ebene, 1);
    EXPECT_EQ(n->Knoten.FahrstrasseIndex, f->FahrstrasseNr);
    EXPECT_EQ(n->Knoten.FahrstrasseKomponente, name);
    EXPECT_EQ(n->text(0), name);
    EXPECT_EQ(n->Knoten.ZielIndex, C->HaltestelleNr);
    EXPECT_TRUE(Routendatei().contains(name));
    // The candidate stays with the work stop; the continuations are gone.
    EXPECT_EQ(Panel->NeuAuswahlFahrstrasse, nullptr);
    EXPECT_TRUE(DummyWeiterHaltestelle->Fahrstrassen().isEmpty());
  }
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
}

TEST_F(FahrstrasseNeuPanelTest, RouteNumbersStayConsistentThroughTakeOverAndDeletion) {
  Anlage();
  // An existing visible route from A to B (stop 1), so the taken-over route lands at position 1.
  TFahrstrasse *alt = FahrstrasseHinzufugen(A, "Alt");
  alt->FahrstrasseAusgeblendet = false;
  alt->ZielHaltestelleNr = 1;
  Fuellen();
  Erweitert();
  Dialoge.Erwarte("einfugen in A", mrYes);
  Panel->UebernehmenButton->click();
  IndizesPruefen();
  // The older route is deleted in the tree; the new one moves to position 0.
  Klick(Form->HaltestellenKnotenVon(0)->child(0));
  Dialoge.Erwarte(QString::fromUtf8("Fahrstrasse Alt lösschen"), mrYes);
  Form->FahrstrasseLoeschenClick();
  IndizesPruefen();
  // Taken over again, without extension: position 1, and the nodes still match.
  Oeffnen(A);
  Waehlen(Panel->FahrstrasseNeuVST, "Fahrstrasse_Nach_B_1");
  Dialoge.Erwarte("Neuer Fahrstrasse Fahrstrasse_Nach_B_1 einfugen in A", mrYes);
  Panel->UebernehmenButton->click();
  ASSERT_EQ(A->FahrstrasseListe.size(), 2);
  EXPECT_EQ(A->Fahrstrasse(0)->Name(), "Fahrstrasse_Nach_C_1");
  EXPECT_EQ(A->Fahrstrasse(1)->Name(), "Fahrstrasse_Nach_B_1");
  IndizesPruefen();
  // The route selected in the tree is the one taken over.
  Klick(Form->HaltestellenKnotenVon(0)->child(1));
  // Clicking the node at child 1 selects exactly the route numbered 1, which shows that node index
  // and route number still agree after deletion.
  EXPECT_EQ(Form->GewaehlteFahrstrasse, A->Fahrstrasse(1));
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
}

TEST_F(FahrstrasseNeuPanelTest, TakeOverWritesNoRoutesFileThatWasNeverRead) {
  struct Fall {
    const char *Name;
    bool Projekt, Fehler;
  };
  // One case with no project open and one with the routes file marked as failed to load. In both,
  // the file on disk must stay byte for byte as written.
  const Fall Faelle[] = {{"no project open", false, false}, {"a damaged routes file", true, true}};
  Anlage();
  Fuellen();
  for (const Fall &c : Faelle) {
    SCOPED_TRACE(c.Name);
    Schreiben("Projekte/Test/Test.Fs4", "alt Fs4");
    // The panel is opened with the project active. The case's project and load-error state are
    // applied only afterwards, so they affect the take-over alone.
    ProjektAktiv = true;
    Oeffnen(A);
    ProjektAktiv = c.Projekt;
    FahrstrassenLadeFehler = c.Fehler;
    // Only log lines added by this take-over are searched, so a line from the first case cannot
    // satisfy the second.
    const int ab = int(LogZeilen().size());
    Waehlen(Panel->FahrstrasseNeuVST, "Fahrstrasse_Nach_B_1");
    Dialoge.Erwarte("einfugen in A", mrYes);
    Panel->UebernehmenButton->click();
    EXPECT_EQ(DateiBytes(Pfad("Projekte/Test/Test.Fs4")), QByteArray("alt Fs4"));
    bool rot = false;
    for (int i = ab; i < LogZeilen().size(); ++i)
      if (LogZeilen()[i].contains("Fahrstrassendatei nicht gespeichert") && LogBuch->Stile()[i] == 1) rot = true;
    EXPECT_TRUE(rot);
    // The route stays in memory, active.
    ASSERT_FALSE(A->FahrstrasseListe.isEmpty());
    EXPECT_FALSE(A->FahrstrasseListe.last()->FahrstrasseAusgeblendet);
    // Reset so the next case and later tests start without a load error.
    FahrstrassenLadeFehler = false;
  }
}

// ---- drawings

FahrstrasseElement Teil(int x, int y, qint32 Art, qint32 Kontakt, qint32 Layout = 0, qint32 Halt = KeinIndex,
                        qint32 Stellung = 0) {
  // Defaults: layout 0, no stop and setting 0, so each case lists only what it varies.
  FahrstrasseElement e;
  e.PosX = x;
  e.PosY = y;
  e.Art = Art;
  e.GleisKontaktNr = Kontakt;
  e.LokAnzeigeArt = Layout;
  e.HaltestelleNr = Halt;
  e.FahrstrasseStellung = Stellung;
  return e;
}

// Strips of a panel as "kind:name@left" and its boxes at a top as "left/width:text", left to right.
QStringList Streifen(const QWidget *p) {
  QStringList l;
  // Direct children only, in creation order, which is left to right as the panel draws them.
  for (auto *s : p->findChildren<THaltestelleEditorElement *>(QString(), Qt::FindDirectChildrenOnly))
    l << QStringLiteral("%1:%2@%3").arg(s->Art).arg(s->HaltestelleName).arg(s->x());
  return l;
}
QStringList Kaesten(const QWidget *p, int Top) {
  QList<QLabel *> k;
  for (auto *l : p->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
    if (l->y() == Top && l->frameShape() == QFrame::Panel) k << l;
  std::sort(k.begin(), k.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
  QStringList t;
  for (QLabel *l : k) t << QStringLiteral("%1/%2:%3").arg(l->x()).arg(l->width()).arg(l->text());
  return t;
}
QStringList Icons(const QWidget *p) {
  QStringList l;
  // Each icon is given as name, setting and its number label, sorted so creation order does not
  // matter.
  for (auto *e : p->findChildren<TGleisBildElement *>(QString(), Qt::FindDirectChildrenOnly))
    l << e->Name() + "=" + QString::number(e->Stellung) + "/" + e->findChild<QLabel *>("Nummer")->text();
  l.sort();
  return l;
}

TEST_F(FahrstrasseNeuPanelTest, CandidateAndContinuationDrawings) {
  Anlage();
  // These four pieces extend the layout to the right of C, only for the third case's switch row.
  Stueck(55, 30, 5, 0, 9);  // a double slip
  Stueck(49, 31, 5, 0, 11); // a level crossing
  Stueck(30, 32, 5, 0, 12); // plain track: no switch box
  Stueck(13, 33, 5, 0, 13); // a piece outside 1..12 and 49..82: no switch box
  struct Fall {
    const char *Name;
    qint32 Start, Ziel;
    QList<FahrstrasseElement> Stuecke;
    QStringList Streifen, Kontakte, Schalter, Icons;
  };
  const Fall Faelle[] = {
      {"two pieces: only start and destination",
       0, 1, {Teil(1, 5, 10, 1, 1, 0), Teil(12, 5, 10, 2, 2, 1)},
       {"1:A@10", "3:B@140"}, {"10/125:1", "140/125:2"}, {"10/130:Weichen und Signale"}, {}},
      {"contacts shown once; start and target contacts not repeated inside",
       0, 2,
       {Teil(1, 5, 10, 1, 1, 0), Teil(7, 5, 3, 1), Teil(8, 5, 1, 5), Teil(9, 5, 1, 5), Teil(10, 5, 2, 0, 0, KeinIndex, 1),
        Teil(11, 5, 1, 3), Teil(18, 5, 1, 6), Teil(19, 5, 10, 3, 0, 2)},
       {"1:A@10", "21:@140", "21:@165", "10:C@190"}, {"10/125:1", "140/20:5", "165/20:6", "190/83:3"},
       {"10/130:Weichen und Signale", "150/20:4", "180/20:7"},
       {"Signal001_0150_0068=0/4", "Weiche_063_0180_0068=1/7"}},
      {"a block display inside, with and without a stop; switch icons 49..82",
       0, 2,
       {Teil(1, 5, 10, 1, 3, 0), Teil(12, 5, 10, 2, 1, 1), Teil(40, 40, 10, 8, 2, 999), Teil(30, 5, 3, 0, 0, KeinIndex, 1),
        Teil(31, 5, 3, 0), Teil(32, 5, 1, 0), Teil(33, 5, 1, 0), Teil(19, 5, 10, 3, 1, 2)},
       {"3:A@10", "1:B@140", "2:##################@270", "1:C@400"},
       {"10/125:1", "140/125:2", "270/125:8", "400/125:3"},
       {"10/130:Weichen und Signale", "150/20:9", "180/20:11"},
       {"Bahnubergang049_0180_0068=0/11", "Doppelkreuzweiche055_0150_0068=0/9"}},
  };
  // Opening A makes the panel visible. The drawing functions are then called directly on routes
  // put together by each case.
  Fuellen();
  Oeffnen(A);
  QWidget *p = Panel->FahrstrasseNeuAnzeigenPanel;
  for (const Fall &c : Faelle) {
    SCOPED_TRACE(c.Name);
    // Contact boxes are expected at top 3 and switch boxes at top 48. The start box is at left 10
    // with width 125, inner contacts are 20 wide with a 25-pixel step, and the switch boxes follow
    // the 130-wide caption at 150, 180, 30 apart.
    TFahrstrasse *f = FahrstrasseHinzufugen(DummyHaltestelle, "Gezeichnet");
    f->StartHaltestelleNr = c.Start;
    f->ZielHaltestelleNr = c.Ziel;
    // In the second case, cell 7 carries the start's contact 1 and cell 11 the target's contact 3,
    // so neither is repeated. Cells 8 and 9 share contact 5, so it is drawn once. Only 5 and 6
    // appear inside.
    f->FahrstrasseElementListe = c.Stuecke;
    Panel->NeuAuswahlFahrstrasse = f;
    // The accessory numbers in the switch boxes (4 and 7, or 9 and 11) come from the layout pieces
    // at those cells, not from the route pieces.
    Panel->DatenNachFahrstrassenNeuAnzeigenPanel();
    EXPECT_TRUE(p->isVisibleTo(Panel));
    EXPECT_EQ(Streifen(p), c.Streifen);
    EXPECT_EQ(Kaesten(p, 3), c.Kontakte);
    EXPECT_EQ(Kaesten(p, 48), c.Schalter);
    EXPECT_EQ(Icons(p), c.Icons);
    EXPECT_FALSE(Panel->FahrstrasseWeiterAnzeigenPanel->isVisibleTo(Panel));
    // Each case's route is deleted before the next, so only one route made here exists at a time.
    delete f;
  }

  // The continuation from left 135, after the candidate's destination: inner block displays are
  // contacts like any other, the start's and target's contacts are not repeated.
  const Fall Weiter[] = {
      {"two pieces", 1, 2, {Teil(12, 5, 10, 2, 1, 1), Teil(19, 5, 10, 3, 0, 2)}, {"10:C@135"}, {"135/83:3"}, {}, {}},
      {"a display inside drawn as its contact", 1, 2,
       {Teil(12, 5, 10, 2, 1, 1), Teil(13, 6, 1, 2), Teil(18, 5, 1, 6), Teil(40, 40, 10, 8, 1, 0), Teil(41, 40, 1, 3),
        Teil(19, 5, 10, 3, 2, 2)},
       {"21:@135", "21:@160", "3:C@185"}, {"135/20:6", "160/20:8", "185/125:3"}, {}, {}},
  };
  QWidget *w = Panel->FahrstrasseWeiterAnzeigenPanel;
  for (const Fall &c : Weiter) {
    SCOPED_TRACE(c.Name);
    TFahrstrasse *f = FahrstrasseHinzufugen(DummyWeiterHaltestelle, "Weiter");
    f->StartHaltestelleNr = c.Start;
    f->ZielHaltestelleNr = c.Ziel;
    f->FahrstrasseElementListe = c.Stuecke;
    Panel->WeiterAuswahlFahrstrasse = f;
    // The continuation drawing has no switch row. Its boxes start at left 135.
    Panel->DatenNachFahrstrassenWeiterAnzeigenPanel();
    EXPECT_TRUE(w->isVisibleTo(Panel));
    EXPECT_EQ(Streifen(w), c.Streifen);
    EXPECT_EQ(Kaesten(w, 3), c.Kontakte);
    EXPECT_TRUE(Panel->ZufuegenButton->isEnabled());
    EXPECT_TRUE(Panel->WeiterAbbrechenButton->isEnabled());
    // its two buttons survive the redrawing
    EXPECT_EQ(Panel->ZufuegenButton->parentWidget(), w);
    delete f;
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
