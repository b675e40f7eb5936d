// The sequence editor window: the tree model's texts, images and colours, ticks, drag and drop on
// the model, creating, renaming and deleting, the changed marks and every save path, the command
// states, the close question and the load guard.

#include "AblaufEditorTestHilfe.h"
#include "LogBuchRekorder.h"
#include "ablauf/AblaufBaumModell.h"
#include "ablauf/AblaufSteuerungForm.h"
#include "ablauf/AblaufSteuerungAusfuhrenForm.h"
#include "plattform/Hilfe.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QHeaderView>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace KALVATRON_DATEI {

namespace {

TEST_F(Editor, FensterUndSpalten) {
  DateiSchreiben();
  Oeffnen();
  // The expected title ends in a space, so a comparison against the bare name would not match.
  EXPECT_EQ(F->windowTitle(), "Ablauf Steuerung ");
  // The window opens at a fixed size of 1182 by 698 and stays above other windows.
  EXPECT_EQ(F->size(), QSize(1182, 698));
  EXPECT_TRUE(F->windowFlags() & Qt::WindowStaysOnTopHint);
  const QStringList kopf = {"Programm", "Zeit", "Aufgabe", "Weiter ohne warten"};
  // The model reports the four column captions through headerData in column order, independent of
  // the view.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(F->Modell->headerData(i, Qt::Horizontal).toString(), kopf[i]);
  // Only the name column (300) and the task column (600) have set widths; the time and continue
  // columns are left to the header.
  EXPECT_EQ(F->AblaufSteuerungVST->header()->sectionSize(0), 300);
  EXPECT_EQ(F->AblaufSteuerungVST->header()->sectionSize(2), 600);
  // The settings window colours these by name.
  EXPECT_EQ(F->findChild<QWidget *>("AblaufSteuerungMenuPanel"), F->AblaufSteuerungMenuPanel);
  EXPECT_EQ(F->findChild<QWidget *>("AblaufSteuerungAufgabePanel"), F->AblaufSteuerungAufgabePanel);
  const int vorher = LetzteHilfeAnfrage().Anzahl; // other tests of this program may have asked
  // The help button is clicked while the request count is held, so only a request from this click
  // could raise it.
  F->SpeedBHaltestellenHilfe->click();
  EXPECT_EQ(LetzteHilfeAnfrage().Anzahl, vorher); // no HTML help on this platform
}

TEST_F(Editor, KnotenTexteBilderUndFarben) {
  DateiSchreiben();
  Oeffnen();
  // The second task is made to differ from the first in every column: delay, info text, a task
  // type that fails the check, and continue instead of wait.
  TAblaufKnoten *t2 = T(0, 1);
  // A delay of 7 is shown as "007", three digits padded with zeros, just as the first task's 0
  // shows as "000".
  t2->Daten.Delay = 7;
  t2->Daten.Info = "Info 2";
  t2->Daten.AufgabeTyp = AufgabeSound; // no sound file: fails the check
  t2->Daten.Weiter = true;
  const QColor gruen(0, 128, 0);
  struct TFall {
    const char *Name;
    TAblaufKnoten *Knoten;
    bool Angehakt;
    QStringList Texte;
    QColor Farbe;     // invalid: none
    int Bild[4];      // image index per column, -1 none
  } faelle[] = {
      {"Programm", P(0), true, {"P1", "", "", ""}, QColor(), {0, -1, -1, -1}},
      {"angehakte Aufgabe", T(0, 0), true, {"T1", "000", "Aufgabe Info", "Warten"}, QColor(Qt::blue), {1, 1, 1, -1}},
      {"nicht angehakt, fehlerfrei", T(0, 0), false, {"T1", "000", "Aufgabe Info", "Warten"}, gruen, {1, 1, 1, -1}},
      {"nicht angehakt, mit Fehler", t2, false, {"T2", "007", "Info 2", "Weiter"}, QColor(Qt::red), {7, 7, 7, -1}},
      {"angehakt, mit Fehler", t2, true, {"T2", "007", "Info 2", "Weiter"}, QColor(Qt::blue), {7, 7, 7, -1}},
  };
  // The list is seeded with a marker so the check after the loop can prove that reading the roles
  // does not run the task check again.
  AufgabeFehlerListe = QStringList{"vom letzten Test"};
  // Each case sets the tick itself, so the cases that share a node do not depend on their order. A
  // ticked task is blue whether or not it has problems, an unticked one is green or red by the
  // check, and a program has no colour.
  for (const TFall &f : faelle) {
    SCOPED_TRACE(f.Name);
    f.Knoten->Angehakt = f.Angehakt;
    for (int s = 0; s < 4; ++s) {
      EXPECT_EQ(Text(f.Knoten, s), f.Texte[s]) << s;
      // The foreground role carries a QBrush, so the colour is taken from the brush; an invalid
      // variant means the role is not set.
      const QVariant farbe = Index(f.Knoten, s).data(Qt::ForegroundRole);
      if (f.Farbe.isValid()) EXPECT_EQ(farbe.value<QBrush>().color(), f.Farbe) << s;
      else EXPECT_FALSE(farbe.isValid()) << s;
      // Images are compared by QIcon cache key, so the same key means the model hands out the very
      // icon held for that index.
      const QIcon bild = Index(f.Knoten, s).data(Qt::DecorationRole).value<QIcon>();
      if (f.Bild[s] < 0) EXPECT_TRUE(bild.isNull()) << s;
      else EXPECT_EQ(bild.cacheKey(), TAblaufBaumModell::Bild(f.Bild[s]).cacheKey()) << s;
    }
  }
  // Drawing changes neither the problem texts of the last check nor the marks.
  EXPECT_EQ(AufgabeFehlerListe, QStringList{"vom letzten Test"});
  EXPECT_FALSE(AblaufSteuerungEditor.DatenGeaendert);
  // Every task type has an image of its own.
  QSet<qint64> bilder;
  // The indices 0 through AnzahlAufgabeTypen inclusive give AnzahlAufgabeTypen + 1 icons, and a
  // set of their cache keys keeps that size only if no two are shared.
  for (int i = 0; i <= AnzahlAufgabeTypen; ++i) bilder.insert(TAblaufBaumModell::Bild(i).cacheKey());
  EXPECT_EQ(bilder.size(), AnzahlAufgabeTypen + 1);
  // IconImageAn off: no images at all.
  F->IconImageAn->setChecked(false);
  EXPECT_FALSE(Index(P(0)).data(Qt::DecorationRole).isValid());
  EXPECT_FALSE(Index(T(0, 0)).data(Qt::DecorationRole).isValid());
}

TEST_F(Editor, HakenBeiFehlerfreierAufgabeNieBeimProgramm) {
  DateiSchreiben();
  Oeffnen();
  Klick(T(0, 0));
  // The tick image for a stored task that passes the check is placed at x = 928 in the panel.
  EXPECT_TRUE(F->AblaufSteuerungAufgabeOKImage->isVisible());
  EXPECT_EQ(F->AblaufSteuerungAufgabeOKImage->x(), 928);
  Klick(P(0));
  EXPECT_FALSE(F->AblaufSteuerungAufgabeOKImage->isVisible());
  // A program node carries the error flag, yet its tick stays hidden.
  EXPECT_TRUE(P(0)->Daten.Fehler);
  // A sound task with no sound file fails the check; the panel still shows it, only the tick is
  // missing.
  T(0, 1)->Daten.AufgabeTyp = AufgabeSound;
  Klick(T(0, 1));
  EXPECT_FALSE(F->AblaufSteuerungAufgabeOKImage->isVisible());
  EXPECT_FALSE(F->AblaufSteuerungAufgabePanel->isHidden());
}

TEST_F(Editor, HakenMarkiertEinmalJeAenderung) {
  DateiSchreiben();
  Oeffnen();
  int marken = 0;
  // The model's change callback is replaced by a counter, so each call can be counted.
  F->Modell->Geaendert = [&] { ++marken; };
  const QModelIndex i = Index(T(0, 0));
  // Unticking through the check state role clears both the node's tick and its AktivMerker and
  // calls the callback once.
  ASSERT_TRUE(F->Modell->setData(i, Qt::Unchecked, Qt::CheckStateRole));
  EXPECT_FALSE(T(0, 0)->Angehakt);
  EXPECT_FALSE(T(0, 0)->Daten.AktivMerker);
  EXPECT_EQ(marken, 1);
  // Drawing again, or the same state again, marks nothing more.
  (void)i.data(Qt::ForegroundRole);
  F->Modell->setData(i, Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_EQ(marken, 1);
  // Only a real switch back counts again, and it sets AktivMerker once more.
  F->Modell->setData(i, Qt::Checked, Qt::CheckStateRole);
  EXPECT_EQ(marken, 2);
  EXPECT_TRUE(T(0, 0)->Daten.AktivMerker);
}

TEST_F(Editor, WeiterSpalteSchaltetNurDort) {
  DateiSchreiben();
  Oeffnen();
  TAblaufKnoten *t = T(0, 0);
  // A click in the continue column flips Weiter, the panel's WartenCheckBox follows and the data
  // is marked changed, all with no dialog.
  Klick(t, TAblaufBaumModell::SpalteWeiter);
  EXPECT_EQ(Text(t, 3), "Weiter");
  EXPECT_TRUE(F->WartenCheckBox->isChecked());
  EXPECT_TRUE(AblaufSteuerungEditor.DatenGeaendert);
  Klick(t, TAblaufBaumModell::SpalteWeiter);
  EXPECT_EQ(Text(t, 3), "Warten");
  // Clicks on the name, time and task columns leave the continue state as it was.
  for (int s : {0, 1, 2}) {
    Klick(t, s);
    EXPECT_EQ(Text(t, 3), "Warten") << s;
  }
  EXPECT_EQ(Dialoge.Gezeigt().size(), 0);
  // Over that column the pointing hand, elsewhere the arrow.
  TAblaufSteuerungVST *v = F->AblaufSteuerungVST;
  // A move event with no buttons pressed reaches only the view's hover tracking, which sets
  // MausInWeiterSpalte and the cursor.
  const auto bewegen = [v](QPoint p) {
    QMouseEvent e(QEvent::MouseMove, p, v->viewport()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &e);
  };
  // The centre of the continue cell of the task gives the pointing hand; the centre of its task
  // cell gives the arrow again.
  bewegen(v->visualRect(Index(t, 3)).center());
  EXPECT_TRUE(v->MausInWeiterSpalte);
  EXPECT_EQ(v->viewport()->cursor().shape(), Qt::PointingHandCursor);
  bewegen(v->visualRect(Index(t, 2)).center());
  EXPECT_FALSE(v->MausInWeiterSpalte);
  EXPECT_EQ(v->viewport()->cursor().shape(), Qt::ArrowCursor);
}

// Shown, the editor hides the executor window; its exit shows it again when it came from there.
TEST_F(Editor, AusfuehrenFensterWirdVerstecktUndNachBeendenGezeigt) {
  DateiSchreiben();
  // The executor window is a local object here, so the global pointer to it is cleared again at
  // the end of the test.
  TAblaufSteuerungAusfuhrenForm ausfuehren;
  AblaufSteuerungAusfuhrenForm = &ausfuehren;
  // The first pass opens the editor and the second only shows the same form again, with
  // EditorAusAusfuehren set differently before each.
  for (const bool vonDort : {false, true}) {
    SCOPED_TRACE(vonDort);
    ausfuehren.show();
    AblaufSteuerungEditor.EditorAusAusfuehren = vonDort;
    if (!F) Oeffnen();
    else F->show();
    EXPECT_FALSE(ausfuehren.isVisible());
    F->AblaufSteuerungExitSpeedB->click();
    EXPECT_FALSE(F->isVisible());
    // After the exit button the executor is visible again only in the pass where the editor was
    // opened from it.
    EXPECT_EQ(ausfuehren.isVisible(), vonDort);
  }
  ausfuehren.hide();
  AblaufSteuerungAusfuhrenForm = nullptr;
  AblaufSteuerungEditor.EditorAusAusfuehren = false;
}

TEST_F(Editor, ZiehenAufEinProgrammMachtErsteAufgabeUndGibtNachSpeichernDessenNummer) {
  DateiSchreiben();
  Oeffnen();
  TAblaufKnoten *t2 = T(0, 1);
  TAblaufKnoten *p2 = P(1);
  // The second program gets a child named "Alt" added straight to the tree, so Neuaufbau has to
  // rebuild the model rows before the drop.
  Baum().Anhaengen(p2)->Daten.Name = "Alt";
  F->Modell->Neuaufbau();
  // The last argument false moves rather than copies; Hinein puts the task before the existing
  // child, so P2 ends up with T2 then Alt.
  ASSERT_TRUE(F->Modell->Ablegen({t2}, p2, TAblaufAblage::Hinein, false));
  EXPECT_EQ(p2->Kind(0), t2);
  EXPECT_EQ(P(0)->AnzahlKinder(), 1);
  EXPECT_TRUE(AblaufSteuerungEditor.DatenGeaendert);
  // The view follows: the moved task is in its new row.
  EXPECT_EQ(Index(t2).row(), 0);
  EXPECT_EQ(F->Modell->rowCount(Index(p2)), 2);
  F->AblaufSteuerungSaveSpeedB->click();
  const auto g = Gelesen();
  EXPECT_EQ(g->Wurzel(1)->Kind(0)->Daten.Name, "T2");
  // After saving, the moved task carries its new program's number 7, not that of the program it
  // came from.
  EXPECT_EQ(g->Wurzel(1)->Kind(0)->Daten.ProgrammNr, 7);
  // Two programs have tasks after the move, and the executor's list holds those two, with T2 first
  // in the second.
  ASSERT_EQ(AblaufProgrammListe.size(), 2);
  EXPECT_EQ(AblaufProgrammListe[1]->Aufgabe(0)->Name, "T2");
}

TEST_F(Editor, ZiehenVorHinterHineinUndNichtInSichSelbst) {
  DateiSchreiben();
  Oeffnen();
  TAblaufKnoten *t1 = T(0, 0), *t2 = T(0, 1), *p1 = P(0), *p2 = P(1);
  // The names are listed depth first, each with one dash per level, so the list shows both the
  // order and the nesting.
  const auto namen = [&] {
    QStringList l;
    for (TAblaufKnoten *k : Baum().AlleKnoten()) l << QString(k->Ebene(), '-') + k->Daten.Name;
    return l;
  };
  // The cases run one after another on the same tree, so each begins from the order left by the
  // case before it.
  struct TFall {
    const char *Name;
    QList<TAblaufKnoten *> Quellen;
    TAblaufKnoten *Ziel;
    TAblaufAblage Ablage;
    bool Bewegt;
    QStringList Danach;
  } faelle[] = {
      {"vor die erste Aufgabe", {t2}, t1, TAblaufAblage::Davor, true, {"P1", "-T2", "-T1", "P2"}},
      {"hinter die letzte Aufgabe", {t2}, t1, TAblaufAblage::Dahinter, true, {"P1", "-T1", "-T2", "P2"}},
      {"an ihren eigenen Platz", {t1}, t1, TAblaufAblage::Davor, false, {"P1", "-T1", "-T2", "P2"}},
      {"Programm hinter das andere", {p1}, p2, TAblaufAblage::Dahinter, true, {"P2", "P1", "-T1", "-T2"}},
      {"Programm in seine eigene Aufgabe", {p1}, t1, TAblaufAblage::Hinein, false, {"P2", "P1", "-T1", "-T2"}},
      {"beide Aufgaben ins andere Programm", {t1, t2}, p2, TAblaufAblage::Hinein, true, {"P2", "-T1", "-T2", "P1"}},
  };
  for (const TFall &f : faelle) {
    SCOPED_TRACE(f.Name);
    // Ablegen returns false when nothing moves: a drop on the node's own place, or a program
    // dropped into one of its own tasks.
    EXPECT_EQ(F->Modell->Ablegen(f.Quellen, f.Ziel, f.Ablage, false), f.Bewegt);
    EXPECT_EQ(namen(), f.Danach);
    // Every node is where the model says.
    for (TAblaufKnoten *k : Baum().AlleKnoten()) EXPECT_EQ(F->Modell->Knoten(Index(k)), k);
  }
}

TEST_F(Editor, KopiertesProgrammBekommtNeueNummerUndNeuenNamen) {
  DateiSchreiben();
  Oeffnen();
  // The file written for these tests has 7 as its highest program number.
  EXPECT_EQ(AblaufSteuerungEditor.HoechsteProgrammNr, 7);
  // With copy set to true the first program stays in place and a copy lands behind P2, named "P1
  // Kopie" and numbered 7 + 1 = 8.
  ASSERT_TRUE(F->Modell->Ablegen({P(0)}, P(1), TAblaufAblage::Dahinter, true));
  // A second copy of the same program gets the suffix "Kopie 2" and the next number, 9.
  ASSERT_TRUE(F->Modell->Ablegen({P(0)}, P(2), TAblaufAblage::Dahinter, true));
  ASSERT_EQ(Baum().AnzahlProgramme(), 4);
  EXPECT_EQ(P(2)->Daten.Name, "P1 Kopie");
  EXPECT_EQ(P(2)->Daten.ProgrammNr, 8);
  EXPECT_EQ(P(3)->Daten.Name, "P1 Kopie 2");
  EXPECT_EQ(P(3)->Daten.ProgrammNr, 9);
  EXPECT_EQ(P(0)->Daten.Name, "P1");
  EXPECT_EQ(P(0)->Daten.ProgrammNr, 1);
  // The copied tasks keep their names, and after a save each program runs its own tasks.
  EXPECT_EQ(P(2)->Kind(0)->Daten.Name, "T1");
  F->AblaufSteuerungSaveSpeedB->click();
  ASSERT_EQ(AblaufProgrammListe.size(), 3);
  // After the save the executor's list has three programs, the original and both copies, each with
  // its own two tasks.
  for (auto *p : AblaufProgrammListe) EXPECT_EQ(p->AnzahlAufgaben(), 2) << p->Name.toStdString();
  const auto g = Gelesen();
  // The second task of the second copy is saved with that copy's number 9.
  EXPECT_EQ(g->Wurzel(3)->Kind(1)->Daten.ProgrammNr, 9);
}

TEST_F(Editor, FremderAbwurfIstNichtImplementiert) {
  DateiSchreiben();
  Oeffnen();
  // Text mime data stands for a drop that does not come from this tree.
  QMimeData m;
  m.setText("von draussen");
  const QPoint p = F->AblaufSteuerungVST->visualRect(Index(P(1))).center();
  QDropEvent e(p, Qt::CopyAction, &m, Qt::LeftButton, Qt::NoModifier);
  Dialoge.Erwarte(QString::fromUtf8("Diese Funktionalität ist nicht implementiert!"));
  // The drop handler is called directly with the event on P2's row; it shows the not-implemented
  // message and the tree keeps its four nodes.
  F->AblaufSteuerungVST->AblaufSteuerungVSTDragDrop(&e);
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(Baum().AnzahlKnoten(), 4);
}

TEST_F(Editor, ProgrammAnlegen) {
  DateiSchreiben();
  Oeffnen();
  // The preset text creates nothing, and OK stays disabled for it.
  F->AblaufSteuerungNewSpeedB->click();
  EXPECT_TRUE(F->AblaufSteuerungNameNeuPanel->isVisible());
  EXPECT_EQ(F->AblaufSteuerungNameNeuEdit->text(), "Default Programm");
  EXPECT_FALSE(F->AblaufSteuerungNameNeuOKButton->isEnabled());
  F->AblaufSteuerungNameNeuEdit->setText("X");
  EXPECT_TRUE(F->AblaufSteuerungNameNeuOKButton->isEnabled());
  F->AblaufSteuerungNameNeuEdit->setText("Default Programm");
  EXPECT_FALSE(F->AblaufSteuerungNameNeuOKButton->isEnabled());
  F->AblaufSteuerungNameNeuExitSpeedB->click();
  EXPECT_EQ(Baum().AnzahlProgramme(), 2);

  // Names of programs and of tasks are taken.
  for (const char *name : {"T1", "P2"}) {
    SCOPED_TRACE(name);
    Dialoge.Erwarte("Name ist bereits vergeben");
    NeuesProgramm(name);
    EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
    EXPECT_EQ(Dialoge.Gezeigt().last().Titel, "Programmname neu eingeben!");
    EXPECT_TRUE(F->AblaufSteuerungNameNeuPanel->isVisible());
    EXPECT_EQ(Baum().AnzahlProgramme(), 2);
    F->AblaufSteuerungNameNeuExitSpeedB->click();
  }
  // Neither a cancelled panel nor a rejected name marks the data as changed.
  EXPECT_FALSE(AblaufSteuerungEditor.DatenGeaendert);

  // After a file whose highest number is 7: 8 and 9, at the end, focused, marked changed.
  NeuesProgramm("Neu A");
  NeuesProgramm("Neu B");
  ASSERT_EQ(Baum().AnzahlProgramme(), 4);
  EXPECT_EQ(P(2)->Daten.Name, "Neu A");
  EXPECT_EQ(P(2)->Daten.ProgrammNr, 8);
  EXPECT_EQ(P(3)->Daten.ProgrammNr, 9);
  // The new program becomes the focused node and its name is shown in the program field.
  EXPECT_EQ(F->FokusKnoten(), P(3));
  EXPECT_EQ(F->AblaufSteuerungProgrammNameInfo->text(), "Neu B");
  EXPECT_FALSE(F->AblaufSteuerungNameNeuPanel->isVisible());
  EXPECT_TRUE(AblaufSteuerungEditor.DatenGeaendert);
}

TEST_F(Editor, NachFrischAngelegterDateiBeginntDieNummerBeiEins) {
  Oeffnen(); // the project's file is created with "Programm 1"
  NeuesProgramm("A");
  NeuesProgramm("B");
  // Programs added after a freshly created file are numbered from 1 upward.
  EXPECT_EQ(P(1)->Daten.ProgrammNr, 1);
  EXPECT_EQ(P(2)->Daten.ProgrammNr, 2);
}

TEST_F(Editor, UmbenennenVerweigertDoppelteNamen) {
  DateiSchreiben();
  Oeffnen();
  Klick(T(0, 1));
  // The rename panel opens with the shown task's current name.
  F->AufgabeNameAendernAction->trigger();
  EXPECT_EQ(F->AblaufSteuerungNameAndernEdit->text(), "T2");
  // In-place editing waits while the panel is open.
  EXPECT_FALSE(F->Modell->setData(Index(T(0, 1)), "anders", Qt::EditRole));
  // Names of programs and of other tasks are both rejected; the task keeps T2 and nothing is
  // marked changed.
  for (const char *name : {"P1", "T1"}) {
    SCOPED_TRACE(name);
    Dialoge.Erwarte("Name ist bereits vergeben");
    F->AblaufSteuerungNameAndernEdit->setText(name);
    F->AblaufSteuerungNameAndernOKButton->click();
    EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
    EXPECT_EQ(T(0, 1)->Daten.Name, "T2");
  }
  EXPECT_FALSE(AblaufSteuerungEditor.DatenGeaendert);
  // Its own name may stay.
  F->AblaufSteuerungNameAndernEdit->setText("T2");
  F->AblaufSteuerungNameAndernOKButton->click();
  EXPECT_FALSE(F->AblaufSteuerungNameAndernPanel->isVisible());
  // A different free name is taken, shown in the task name field and marked as a change.
  F->AufgabeNameAendernAction->trigger();
  F->AblaufSteuerungNameAndernEdit->setText("T2 neu");
  F->AblaufSteuerungNameAndernOKButton->click();
  EXPECT_EQ(T(0, 1)->Daten.Name, "T2 neu");
  EXPECT_EQ(F->AblaufSteuerungAufgabeNameInfo->text(), "T2 neu");
  EXPECT_TRUE(AblaufSteuerungEditor.DatenGeaendert);
}

TEST_F(Editor, LoeschenVonProgrammMitAufgabeUndVonGezeigterAufgabe) {
  DateiSchreiben();
  Oeffnen();
  Klick(P(0));
  // The delete button is disabled for a program with tasks, but calling its slot directly still
  // shows the message and deletes nothing.
  EXPECT_FALSE(F->AblaufSteuerungDeleteSpeedB->isEnabled());
  Dialoge.Erwarte("dieses Programm hat noch Aufgaben. \n\rBitte diese Aufgaben zuerst");
  F->AblaufSteuerungDeleteSpeedBClick();
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(Baum().AnzahlKnoten(), 4);
  EXPECT_FALSE(AblaufSteuerungEditor.DatenGeaendert);

  // The shown task, edited in the panel: not copied (No), then deleted (Yes).
  TAblaufKnoten *t1 = T(0, 0);
  Klick(t1);
  // Raising the delay in the panel makes the shown task differ from the stored one, so deleting it
  // first asks whether to take the edit over.
  F->DelayUpSpeedB->click();
  Dialoge.Erwarte("Aufgabe wurde ge", mrNo).Erwarte(QString::fromUtf8("diese Aufgabe lösschen. ?"), mrYes);
  F->AblaufSteuerungDeleteAufgabeSpeedB->click();
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(P(0)->AnzahlKinder(), 1);
  // Once the shown task is deleted, the panel no longer points at any task, so the next clicks
  // raise no question about it.
  EXPECT_EQ(F->AktuelleAufgabe, nullptr);
  EXPECT_TRUE(AblaufSteuerungEditor.DatenGeaendert);
  // Clicking another node asks nothing.
  const int boxen = Dialoge.Gezeigt().size();
  Klick(T(0, 0));
  Klick(P(1));
  EXPECT_EQ(Dialoge.Gezeigt().size(), boxen);
  // A program without tasks goes without a question.
  F->AblaufSteuerungDeleteSpeedB->click();
  EXPECT_EQ(Baum().AnzahlProgramme(), 1);
  EXPECT_EQ(Dialoge.Gezeigt().size(), boxen);
}

// Every kind of change followed by "Speichern" reaches the file and the executor's list.
TEST_F(Editor, JedeAenderungMitSpeichernInDerDatei) {
  struct TFall {
    const char *Name;
    std::function<void(Editor &)> Aendern;
    std::function<void(const TAblaufBaum &)> Pruefen;
  };
  const QList<TFall> faelle = {
      {"anlegen", [](Editor &e) { e.NeuesProgramm("Neu"); },
       [](const TAblaufBaum &g) { EXPECT_EQ(g.Wurzel(2)->Daten.Name, "Neu"); }},
      {"umbenennen",
       [](Editor &e) {
         e.Klick(e.P(1));
         e.F->ProgrammNameAendernAction->trigger();
         e.F->AblaufSteuerungNameAndernEdit->setText("Zwei");
         e.F->AblaufSteuerungNameAndernOKButton->click();
       },
       [](const TAblaufBaum &g) { EXPECT_EQ(g.Wurzel(1)->Daten.Name, "Zwei"); }},
      {"Programm löschen",
       [](Editor &e) {
         e.Klick(e.P(1));
         e.F->AblaufSteuerungDeleteSpeedB->click();
       },
       [](const TAblaufBaum &g) { EXPECT_EQ(g.AnzahlProgramme(), 1); }},
      {"Aufgabe löschen",
       [](Editor &e) {
         e.Klick(e.T(0, 1));
         // The delete question is answered Yes so the second task of P1 goes.
         e.Skript().Erwarte("diese Aufgabe", mrYes);
         e.F->AblaufSteuerungDeleteAufgabeSpeedB->click();
       },
       [](const TAblaufBaum &g) { EXPECT_EQ(g.Wurzel(0)->AnzahlKinder(), 1); }},
      {"verschieben", [](Editor &e) { e.F->Modell->Ablegen({e.T(0, 1)}, e.P(1), TAblaufAblage::Hinein, false); },
       [](const TAblaufBaum &g) { EXPECT_EQ(g.Wurzel(1)->Kind(0)->Daten.Name, "T2"); }},
      {"Haken", [](Editor &e) { e.F->Modell->setData(e.Index(e.T(0, 0)), Qt::Unchecked, Qt::CheckStateRole); },
       [](const TAblaufBaum &g) { EXPECT_FALSE(g.Wurzel(0)->Kind(0)->Angehakt); }},
      {"Weiter", [](Editor &e) { e.Klick(e.T(0, 0), TAblaufBaumModell::SpalteWeiter); },
       [](const TAblaufBaum &g) { EXPECT_TRUE(g.Wurzel(0)->Kind(0)->Daten.Weiter); }},
      {"Name an Ort und Stelle", [](Editor &e) { e.F->Modell->setData(e.Index(e.T(0, 0)), "Vor Ort", Qt::EditRole); },
       [](const TAblaufBaum &g) { EXPECT_EQ(g.Wurzel(0)->Kind(0)->Daten.Name, "Vor Ort"); }},
      {"im Aufgabenfeld",
       [](Editor &e) {
         e.Klick(e.T(0, 0));
         e.F->DelayUpSpeedB->click();
         // Two clicks on the delay button, saved, give a stored delay of 2.
         e.F->DelayUpSpeedB->click();
       },
       [](const TAblaufBaum &g) { EXPECT_EQ(g.Wurzel(0)->Kind(0)->Daten.Delay, 2); }},
  };
  for (const TFall &f : faelle) {
    SCOPED_TRACE(f.Name);
    // The previous case's form is destroyed so each case starts from a fresh file and a fresh
    // editor.
    F.reset();
    DateiSchreiben();
    Oeffnen();
    const QByteArray vorher = DateiInhalt(DateiPfad());
    f.Aendern(*this);
    EXPECT_TRUE(AblaufSteuerungEditor.DatenGeaendert);
    EXPECT_TRUE(F->AblaufSteuerungSaveSpeedB->isEnabled());
    F->AblaufSteuerungSaveSpeedB->click();
    EXPECT_FALSE(AblaufSteuerungEditor.DatenGeaendert);
    EXPECT_FALSE(F->AblaufSteuerungSaveSpeedB->isEnabled());
    EXPECT_NE(DateiInhalt(DateiPfad()), vorher);
    f.Pruefen(*Gelesen());
    // The executor's list is the saved tree.
    const auto g = Gelesen();
    int programme = 0;
    // Only programs with at least one task are counted, and the executor's list must hold exactly
    // that many after the save.
    for (const TAblaufKnoten *p : g->Wurzeln()) programme += p->AnzahlKinder() > 0;
    EXPECT_EQ(AblaufProgrammListe.size(), programme);
    EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
  }
}

TEST_F(Editor, NeueAufgabeIstDieGezeigte) {
  DateiSchreiben();
  Oeffnen();
  Klick(P(1));
  // A new task goes under the selected program with that program's number and becomes the shown
  // and focused task, and New Task turns off.
  F->AblaufSteuerungNeuAufgabeSpeedB->click();
  ASSERT_EQ(P(1)->AnzahlKinder(), 1);
  TAblaufKnoten *neu = T(1, 0);
  EXPECT_EQ(neu->Daten.ProgrammNr, 7);
  EXPECT_EQ(F->AktuelleAufgabe, neu);
  EXPECT_EQ(F->FokusKnoten(), neu);
  EXPECT_FALSE(F->AblaufSteuerungNeuAufgabeSpeedB->isEnabled());
  EXPECT_EQ(F->AblaufSteuerungAufgabeNameInfo->text(), "Neue Aufgabe");
  EXPECT_FALSE(F->AblaufSteuerungAufgabePanel->isHidden());
  // Its panel edits reach it.
  F->AblaufSteuerungAufgabeRadioGroup[AufgabeZugWenden]->click();
  F->AblaufSteuerungAufgabeLokListbox->setCurrentRow(1);
  F->AblaufSteuerungSaveSpeedB->click();
  EXPECT_EQ(neu->Daten.AufgabeTyp, AufgabeZugWenden);
  EXPECT_EQ(neu->Daten.LokAdresse, 5);
  EXPECT_EQ(neu->Daten.Info, "000 Zug Rangierlok  wenden");
  // The stored task passes the check now: the tick beside it.
  EXPECT_TRUE(F->AblaufSteuerungAufgabeOKImage->isVisible());
  // Once the task passes the check, its name in the panel is drawn in the same green the tree
  // uses.
  EXPECT_EQ(F->AblaufSteuerungAufgabeNameInfo->palette().color(QPalette::WindowText), QColor(0, 128, 0));
  EXPECT_EQ(Gelesen()->Wurzel(1)->Kind(0)->Daten.LokAdresse, 5);
  // The panel still shows it: the next edit goes there too.
  EXPECT_EQ(F->AktuelleAufgabe, neu);
  // The next delay change and save still reach the same task, and the file then holds a delay of
  // 1.
  F->DelayUpSpeedB->click();
  F->AblaufSteuerungSaveSpeedB->click();
  EXPECT_EQ(Gelesen()->Wurzel(1)->Kind(0)->Daten.Delay, 1);
}

TEST_F(Editor, KlickFrageJaSpeichertNeinVerwirft) {
  DateiSchreiben();
  Oeffnen();
  Klick(T(0, 0));
  F->DelayUpSpeedB->click();
  // Answering No drops the panel edit: the first task keeps delay 0 and the mark stays clear.
  Dialoge.Erwarte(QString::fromUtf8("Daten wurden geändert. Speichern ?"), mrNo);
  Klick(T(0, 1));
  EXPECT_EQ(T(0, 0)->Daten.Delay, 0);
  EXPECT_FALSE(AblaufSteuerungEditor.DatenGeaendert); // only the panel had changed
  F->DelayUpSpeedB->click();
  // Answering Yes stores the edit in the second task and also writes the file, after which the
  // mark is clear again.
  Dialoge.Erwarte(QString::fromUtf8("Daten wurden geändert. Speichern ?"), mrYes);
  Klick(P(0));
  EXPECT_EQ(T(0, 1)->Daten.Delay, 1);
  EXPECT_EQ(Gelesen()->Wurzel(0)->Kind(1)->Daten.Delay, 1);
  EXPECT_FALSE(AblaufSteuerungEditor.DatenGeaendert);
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
}

TEST_F(Editor, BefehlsZustaende) {
  DateiSchreiben();
  Oeffnen();
  TAblaufSteuerungForm *f = F.get();
  struct TBefehl {
    const char *Name;
    // Each command is read as one on/off state; "speichern" and "Beenden" pair a button with a
    // menu action, and both must be on.
    std::function<bool()> An;
  };
  const QList<TBefehl> befehle = {
      {"neues Programm", [f] { return f->AblaufSteuerungNewSpeedB->isEnabled(); }},
      {"Programm löschen", [f] { return f->AblaufSteuerungDeleteSpeedB->isEnabled(); }},
      {"neue Aufgabe", [f] { return f->AblaufSteuerungNeuAufgabeSpeedB->isEnabled(); }},
      {"Aufgabe löschen", [f] { return f->AblaufSteuerungDeleteAufgabeSpeedB->isEnabled(); }},
      {"speichern", [f] { return f->AblaufSteuerungSaveSpeedB->isEnabled() && f->AufgabeTestenAction->isEnabled(); }},
      {"Menü Programme", [f] { return f->MenuProgramme->menuAction()->isEnabled(); }},
      {"Menü Aufgaben", [f] { return f->MenuAufgaben->menuAction()->isEnabled(); }},
      {"Aufgabe-Name ändern", [f] { return f->AufgabeNameAendernAction->isEnabled(); }},
      {"Beenden", [f] { return f->AblaufSteuerungExitSpeedB->isEnabled() && f->BeendenAction->isEnabled(); }},
  };
  // Save follows the changed mark throughout (a click does not take it away).
  struct TMoment {
    const char *Name;
    std::function<void()> Tun;
    // The moments run in order on one form, so each state depends on every step before it.
    QList<int> An; // per command: 1 on, 0 off, -1 not told
  };
  const QList<TMoment> momente = {
      {"nach dem Öffnen", [] {}, {1, 0, 0, 0, 0, 0, 0, -1, 1}},
      {"Programm mit Aufgaben", [&] { Klick(P(0)); }, {1, 0, 1, 0, 0, 1, 1, 0, 1}},
      {"Programm ohne Aufgaben", [&] { Klick(P(1)); }, {1, 1, 1, 0, 0, 1, 1, 0, 1}},
      {"Aufgabe", [&] { Klick(T(0, 0)); }, {0, 0, 0, 1, 0, 0, 1, 1, 1}},
      {"Weiter geschaltet", [&] { Klick(T(0, 0), 3); }, {0, 0, 0, 1, 1, 0, 1, 1, 1}},
      {"Programm nach Änderung", [&] { Klick(P(1)); }, {1, 1, 1, 0, 1, 1, 1, 0, 1}},
      {"Feld für neues Programm offen", [&] { F->AblaufSteuerungNewSpeedB->click(); }, {0, 0, 0, 0, 0, 1, 1, 0, 1}},
      {"abgebrochen", [&] { F->AblaufSteuerungNameNeuExitSpeedB->click(); }, {1, 0, 0, 0, 1, 1, 1, 0, 1}},
      {"Programm angelegt", [&] { NeuesProgramm("Drei"); }, {1, 0, 1, 0, 1, 1, 1, 0, 1}},
      {"Aufgabe angelegt", [&] { F->AblaufSteuerungNeuAufgabeSpeedB->click(); }, {0, 0, 0, 1, 1, 0, 1, 1, 1}},
      {"gespeichert", [&] { F->AblaufSteuerungSaveSpeedB->click(); }, {0, 0, 0, 1, 0, 0, 1, 1, 1}},
  };
  // Every dialog is answered No, so leaving an edited task stores nothing and does not end any
  // step.
  Dialoge.AllesBeantworten(mrNo);
  for (const TMoment &m : momente) {
    SCOPED_TRACE(m.Name);
    m.Tun();
    for (int i = 0; i < befehle.size(); ++i)
      if (m.An[i] >= 0) { EXPECT_EQ(befehle[i].An(), m.An[i] == 1) << befehle[i].Name; }
  }
}

TEST_F(Editor, SchliessenFrageUndBeenden) {
  struct TFall {
    const char *Name;
    // The table shows the exit command writing the file whatever the answer, while closing the
    // window writes it only on Yes.
    bool Beenden; // the exit command, else the window's close
    int Antwort;
    bool Geschrieben;
  } faelle[] = {
      {"Schliessen, Ja", false, mrYes, true},
      {"Schliessen, Nein", false, mrNo, false},
      {"Beenden, Ja", true, mrYes, true},
      {"Beenden, Nein", true, mrNo, true},
  };
  for (const TFall &f : faelle) {
    SCOPED_TRACE(f.Name);
    F.reset();
    DateiSchreiben();
    Oeffnen();
    const QByteArray vorher = DateiInhalt(DateiPfad());
    // A new program marks the data as changed, so both ways out ask the question.
    NeuesProgramm("Neu");
    Dialoge.Erwarte("AblaufSteuerung wurde geändert, Speichern?", f.Antwort);
    if (f.Beenden) F->AblaufSteuerungExitSpeedB->click();
    else F->close();
    EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
    EXPECT_FALSE(F->isVisible());
    EXPECT_EQ(DateiInhalt(DateiPfad()) != vorher, f.Geschrieben);
    // The tree keeps its changes either way.
    EXPECT_EQ(Baum().AnzahlProgramme(), 3);
    // The mark stays set exactly in the case where the file was not written.
    EXPECT_EQ(AblaufSteuerungEditor.DatenGeaendert, !f.Geschrieben);
  }
  // Nothing changed: no question.
  const int boxen = Dialoge.Gezeigt().size();
  // The last case wrote the file and cleared the mark, so showing and closing again asks nothing.
  F->show();
  F->close();
  EXPECT_EQ(Dialoge.Gezeigt().size(), boxen);
}

// A file that failed to load, or no project: no save path writes it.
TEST_F(Editor, KeinSpeicherwegUeberschreibtEineNichtGeleseneDatei) {
  struct TWeg {
    const char *Name;
    std::function<void(Editor &)> Tun;
  };
  const QList<TWeg> wege = {
      {"Speichern", [](Editor &e) { e.F->AblaufSteuerungSaveSpeedB->click(); }},
      {"Klickfrage Ja",
       [](Editor &e) {
         e.Klick(e.T(0, 0));
         e.F->DelayUpSpeedB->click();
         e.Skript().Erwarte("Daten wurden", mrYes);
         e.Klick(e.P(0));
       }},
      {"Schliessen Ja",
       [](Editor &e) {
         e.Skript().Erwarte("AblaufSteuerung wurde", mrYes);
         e.F->close();
       }},
      {"Beenden Nein",
       [](Editor &e) {
         e.Skript().Erwarte("AblaufSteuerung wurde", mrNo);
         e.F->AblaufSteuerungExitSpeedB->click();
       }},
  };
  // In one pass the project file holds text that cannot be read; in the other the file is valid
  // but no project is active.
  for (const bool projekt : {true, false}) {
    for (const TWeg &w : wege) {
      SCOPED_TRACE(std::string(w.Name) + (projekt ? " nach beschädigter Datei" : " ohne Projekt"));
      F.reset();
      if (projekt) Schreiben("Projekte/Test/Test.Ab3", "beschädigt");
      else DateiSchreiben();
      // The form is set up by hand instead of with Oeffnen, and a load error is caught so the
      // editor stays open on whatever was loaded.
      F = std::make_unique<TAblaufSteuerungForm>();
      AblaufSteuerungForm = F.get();
      ProjektAktiv = projekt;
      try {
        Open_AblaufSteuerung();
      } catch (const EAblaufDateiFehler &) {
      }
      // The file bytes are taken after the load attempt, so any later write would change them.
      const QByteArray vorher = DateiInhalt(DateiPfad());
      F->show();
      F->AblaufSteuerungVST->expandAll();
      // The user builds programs in the editor all the same.
      NeuesProgramm("Neu");
      Klick(P(Baum().AnzahlProgramme() - 1));
      F->AblaufSteuerungNeuAufgabeSpeedB->click();
      // The recorder collects log lines written during the save attempt, and at least one is
      // expected.
      TLogBuchRekorder log;
      w.Tun(*this);
      EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
      EXPECT_EQ(DateiInhalt(DateiPfad()), vorher);
      EXPECT_TRUE(AblaufSteuerungEditor.DatenGeaendert);
      EXPECT_FALSE(log.Zeilen().isEmpty());
      // Each recorded line must carry style 1.
      for (quint32 s : log.Stile()) EXPECT_EQ(s, 1u);
      // ProjektAktiv is set back to true so the next pass and the next tests start with a project.
      ProjektAktiv = true;
    }
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
