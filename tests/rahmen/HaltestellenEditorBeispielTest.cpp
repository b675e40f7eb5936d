// The stops-and-routes editor in the whole program on the sample layout, connected to the fake
// ECoS 2: the stops-editor button fills and shows the tree; a type changed and closed with Yes, a
// route unticked and ticked again and a route deleted reach the files; a selected route is marked
// on the diagram; a route found by the new-route search, extended and taken over reaches the
// routes file, and the search sends nothing to the station.

#include "BeispielAnlage.h"
#include "BeispielProgramm.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "gleisbild/GleisBildElement.h"
#include "haltestellen/FahrstrasseNeuPanel.h"
#include "haltestellen/FurAlleZugeGroupBox.h"
#include "haltestellen/HaltestelleEditorElement.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/HaltestellenForm.h"
#include "plattform/TextDatei.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/ecos/ProtokolEC2Form.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QProgressBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

QStringList Zeilen(const QString &Pfad) {
  QFile f(Pfad);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return Win1252Dekodieren(f.readAll()).split("\r\n");
}

TEST(HaltestellenEditorBeispiel, EditorOnTheSampleLayoutWithTheStation) {
  TFakeEcos F;
  TTestProgramm P{{"Kalvatron"}, false};
  Beispiel::MitEcosStarten(F, P);
  if (HasFatalFailure()) return;

  KalvatronForm->SpeedBHaltestellenEditor->click();
  THaltestellenForm *E = HaltestellenForm;
  ASSERT_TRUE(E && E->isVisible());
  EXPECT_TRUE(HaltestellenEditorGefuellt);
  EXPECT_FALSE(KalvatronForm->HaltestellenEintragenProgressBar->isVisible());
  QTreeWidget *t = E->HaltestellenVST;
  ASSERT_EQ(t->topLevelItemCount(), 4);
  int routen = 0;
  for (int i = 0; i < t->topLevelItemCount(); ++i) routen += t->topLevelItem(i)->childCount();
  EXPECT_EQ(routen, 5);

  // A route selected is marked on the diagram.
  QTreeWidgetItem *halt = nullptr;
  for (int i = 0; i < t->topLevelItemCount() && !halt; ++i)
    if (t->topLevelItem(i)->childCount() >= 2) halt = t->topLevelItem(i);
  ASSERT_TRUE(halt);
  auto *knoten = static_cast<THaltestellenEintrag *>(halt->child(0));
  THaltestelle *h = HaltestelleListe[knoten->Knoten.HaltestelleIndex];
  TFahrstrasse *r = h->Fahrstrasse(0);
  const QString routenName = r->Name();
  t->setCurrentItem(knoten);
  E->BaumKlick();
  int markiert = 0;
  for (const FahrstrasseElement &s : r->FahrstrasseElementListe)
    if (s.Aktiv && GleisBild[s.PosX][s.PosY] && GleisBild[s.PosX][s.PosY]->FahrstrasseGesetzt) ++markiert;
  EXPECT_GT(markiert, 0);

  // Unticked and ticked again: the routes file follows.
  const QString fs4 = FahrstrassenDateiPfad();
  knoten->setCheckState(0, Qt::Unchecked);
  EXPECT_FALSE(Zeilen(fs4).join('\n').contains(routenName));
  knoten->setCheckState(0, Qt::Checked);
  EXPECT_TRUE(Zeilen(fs4).join('\n').contains(routenName));

  // Deleting the first route leaves the others renumbered.
  const int vorher = int(h->FahrstrasseListe.size());
  t->setCurrentItem(knoten);
  E->BaumKlick();
  P.Dialoge.Erwarte(QString::fromUtf8("lösschen"), mrYes);
  E->FahrstrasseLoeschenClick();
  ASSERT_EQ(int(h->FahrstrasseListe.size()), vorher - 1);
  for (int i = 0; i < h->FahrstrasseListe.size(); ++i) EXPECT_EQ(h->FahrstrasseListe[i]->FahrstrasseNr, i);
  EXPECT_EQ(halt->childCount(), vorher - 1);
  E->AllesSpeichern();
  EXPECT_FALSE(Zeilen(fs4).join('\n').contains(routenName));

  // A stop's type changed and closed with Yes reaches the stops file.
  t->setCurrentItem(halt);
  E->BaumKlick();
  E->HaltestelleArtListBox->setCurrentRow(3);
  emit E->HaltestelleArtListBox->itemClicked(E->HaltestelleArtListBox->item(3));
  P.Dialoge.Erwarte(QString::fromUtf8("Haltestellen wurden geändert, Speichern?"), mrYes);
  E->Schliessen();
  EXPECT_FALSE(E->isVisible());
  const QStringList hs = Zeilen(HaltestellenDateiPfad());
  const int i = hs.indexOf(h->Name());
  ASSERT_GE(i, 0);
  EXPECT_EQ(hs[i + 2], "Durchfahrtsgleis");
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

// A line for all trains added to a route in the group box, its accessory picked on the diagram,
// is in the routes file once the editor is closed.
TEST(HaltestellenEditorBeispiel, LineForAllTrainsReachesTheRoutesFile) {
  TFakeEcos F;
  TTestProgramm P{{"Kalvatron"}, false};
  Beispiel::MitEcosStarten(F, P);
  if (HasFatalFailure()) return;
  KalvatronForm->SpeedBHaltestellenEditor->click();
  THaltestellenForm *E = HaltestellenForm;
  ASSERT_TRUE(E && E->isVisible());
  QTreeWidget *t = E->HaltestellenVST;
  QTreeWidgetItem *halt = nullptr;
  for (int i = 0; i < t->topLevelItemCount() && !halt; ++i)
    if (t->topLevelItem(i)->childCount() >= 1) halt = t->topLevelItem(i);
  ASSERT_TRUE(halt);
  auto *knoten = static_cast<THaltestellenEintrag *>(halt->child(0));
  TFahrstrasse *r = HaltestelleListe[knoten->Knoten.HaltestelleIndex]->Fahrstrasse(knoten->Knoten.FahrstrasseIndex);
  ASSERT_TRUE(r);
  t->setCurrentItem(knoten);
  E->BaumKlick();
  auto *aendern = E->FahrstrassePanel->findChild<QPushButton *>("FurAlleZugeAendernButton");
  ASSERT_TRUE(aendern);
  aendern->click();
  TFurAlleZugeGroupBox *B = E->FurAlleZugeGroupBox;
  ASSERT_TRUE(B->isVisible());
  // the accessory picked on the diagram
  TGleisBildElement *weiche = nullptr;
  for (int i = 1; i <= GleisBildSpalten && !weiche; ++i)
    for (int j = 1; j <= GleisBildZeilen && !weiche; ++j)
      if (GleisBild[i][j] && GleisBild[i][j]->MagnetArtNr > 0) weiche = GleisBild[i][j];
  ASSERT_TRUE(weiche);
  QTest::mouseClick(B->FurAlleZugeMagNetArtAdresseEdit, Qt::LeftButton);
  QTest::mouseClick(weiche, Qt::LeftButton);
  const QString zeile = QStringLiteral("000-00500-%1--0").arg(weiche->MagnetArtNr, 3, 10, QLatin1Char('0'));
  B->DelayPlusButton->click();
  ASSERT_EQ(B->FurAlleZugeNeulabel->text(), zeile);
  B->HinzufuegenButton->click();
  B->SchliessenButton->click();
  EXPECT_TRUE(r->FahrstrassenFurAlleZugeStringlist.contains(zeile));
  // closing stores the train-data editor's fields, which marks the stops as changed
  P.Dialoge.Erwarte(QString::fromUtf8("Haltestellen wurden geändert, Speichern?"), mrNo);
  E->Schliessen();
  EXPECT_TRUE(Zeilen(FahrstrassenDateiPfad()).contains(zeile));
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

QTreeWidgetItem *Eintrag(QTreeWidget *t, const QString &Text) {
  for (int i = 0; i < t->topLevelItemCount(); ++i)
    if (t->topLevelItem(i)->text(0) == Text) return t->topLevelItem(i);
  return nullptr;
}

// Clicks a shown entry of a list as the user does.
void Anklicken(QTreeWidget *t, const QString &Text) {
  QTreeWidgetItem *k = Eintrag(t, Text);
  ASSERT_TRUE(k) << Text.toStdString();
  ASSERT_FALSE(k->isHidden()) << Text.toStdString();
  QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(k).center());
}

// The names of a drawing's stop strips, left to right (contact strips left out).
QStringList Streifen(const QWidget *p) {
  QStringList l;
  for (auto *s : p->findChildren<THaltestelleEditorElement *>(QString(), Qt::FindDirectChildrenOnly))
    if (s->Art != 21) l << s->HaltestelleName;
  return l;
}

// The stop selected in the tree and the tool-bar button "Neue Fahrstraße erstellen" clicked.
void NeueFahrstrasse(THaltestellenForm *E, const QString &Halt) {
  QTreeWidgetItem *h = Eintrag(E->HaltestellenVST, Halt);
  ASSERT_TRUE(h);
  E->HaltestellenVST->setCurrentItem(h);
  E->BaumKlick();
  QToolButton *neu = nullptr;
  for (QToolButton *b : E->SpeedBtnPanel->findChildren<QToolButton *>())
    if (b->toolTip() == QString::fromUtf8("Neue Fahrstraße erstellen")) neu = b;
  ASSERT_TRUE(neu);
  ASSERT_TRUE(neu->isEnabled());
  neu->click();
  ASSERT_TRUE(E->FahrstrasseNeuPanel->isVisible());
}

// From "Hauptbahnhof Gleis 1" the search offers the route to Waldheim, drawn and marked; extended
// by the continuation to Bergdorf and taken over, it is in the routes file; the station heard
// nothing of the searches.
TEST(HaltestellenEditorBeispiel, NewRouteFoundExtendedAndTakenOver) {
  TFakeEcos F;
  TTestProgramm P{{"Kalvatron"}, false};
  Beispiel::MitEcosStarten(F, P);
  if (HasFatalFailure()) return;
  KalvatronForm->SpeedBHaltestellenEditor->click();
  THaltestellenForm *E = HaltestellenForm;
  ASSERT_TRUE(E && E->isVisible());
  // The log-on has come to its last step: every locomotive viewed.
  ASSERT_TRUE(BisMitStation(&F, [&] {
    for (const Beispiel::TLok &l : Beispiel::Loks())
      if (!F.Befehle().contains("request(" + l.Id + ", view)")) return false;
    return true;
  }));
  F.AufzeichnungLeeren();

  NeueFahrstrasse(E, "Hauptbahnhof Gleis 1");
  if (HasFatalFailure()) return;
  TFahrstrasseNeuPanel *N = E->FahrstrasseNeuPanel;
  EXPECT_FALSE(E->HaltestellenVST->isEnabled());
  Anklicken(N->FahrstrasseNeuVST, "Fahrstrasse_Nach_Waldheim_1");
  if (HasFatalFailure()) return;
  TFahrstrasse *k = N->NeuAuswahlFahrstrasse;
  ASSERT_TRUE(k);
  EXPECT_EQ(Streifen(N->FahrstrasseNeuAnzeigenPanel), (QStringList{"Hauptbahnhof Gleis 1", "Waldheim"}));
  for (const FahrstrasseElement &s : k->FahrstrasseElementListe)
    if (s.Aktiv) { EXPECT_TRUE(GleisBild[s.PosX][s.PosY]->FahrstrasseGesetzt) << s.PosX << "," << s.PosY; }
  const int stuecke = int(k->FahrstrasseElementListe.size());

  N->ErweiternButton->click();
  Anklicken(N->FahrstrasseWeiterVST, "Fahrstrasse_Nach_Bergdorf_1");
  if (HasFatalFailure()) return;
  EXPECT_EQ(Streifen(N->FahrstrasseWeiterAnzeigenPanel), QStringList{"Bergdorf"});
  N->ZufuegenButton->click();
  // The stop's own candidate to Bergdorf holds the first number.
  EXPECT_EQ(k->FahrstrasseName, "Fahrstrasse_Nach_Bergdorf_2");
  EXPECT_GT(k->FahrstrasseElementListe.size(), stuecke);
  EXPECT_EQ(Streifen(N->FahrstrasseNeuAnzeigenPanel), (QStringList{"Hauptbahnhof Gleis 1", "Waldheim", "Bergdorf"}));
  BisMitStation(&F, [] { return false; }, 2000);
  EXPECT_TRUE(F.Befehle().isEmpty()) << F.Befehle().join('\n').toStdString();

  P.Dialoge.Erwarte("Neuer Fahrstrasse Fahrstrasse_Nach_Bergdorf_2 einfugen in Hauptbahnhof Gleis 1", mrYes);
  N->UebernehmenButton->click();
  EXPECT_FALSE(N->isVisible());
  EXPECT_TRUE(E->HaltestellenVST->isEnabled());
  THaltestelle *h = HaltestelleSuchen("Hauptbahnhof Gleis 1");
  ASSERT_TRUE(h);
  TFahrstrasse *neu = h->FahrstrasseListe.last();
  ASSERT_TRUE(neu);
  EXPECT_EQ(neu->Name(), "Fahrstrasse_Nach_Bergdorf_2");
  EXPECT_EQ(neu->ZielHaltestelleNr, HaltestelleSuchen("Bergdorf")->HaltestelleNr);
  EXPECT_FALSE(neu->FahrstrasseAusgeblendet);
  EXPECT_EQ(neu->ZugDatenListe.size(), ZugListe.size());
  EXPECT_TRUE(Zeilen(FahrstrassenDateiPfad()).contains("Fahrstrasse_Nach_Bergdorf_2"));
  // No continuation entered Waldheim's own routes.
  EXPECT_EQ(HaltestelleSuchen("Waldheim")->Fahrstrassen().size(), 1);
  EXPECT_TRUE(DummyWeiterHaltestelle->Fahrstrassen().isEmpty());
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

// Pictures of the editor for the record: the stop panel and a route view. Written only when
// KALVATRON_BILDER names a folder.
TEST(HaltestellenEditorBeispiel, Bilder) {
  const QString ordner = qEnvironmentVariable("KALVATRON_BILDER");
  if (ordner.isEmpty()) GTEST_SKIP() << "KALVATRON_BILDER not set";
  TFakeEcos F;
  TTestProgramm P{{"Kalvatron"}, false};
  Beispiel::MitEcosStarten(F, P);
  if (HasFatalFailure()) return;
  KalvatronForm->SpeedBHaltestellenEditorClick();
  THaltestellenForm *E = HaltestellenForm;
  QTreeWidget *t = E->HaltestellenVST;
  QTreeWidgetItem *halt = nullptr;
  for (int i = 0; i < t->topLevelItemCount() && !halt; ++i)
    if (t->topLevelItem(i)->childCount() >= 2) halt = t->topLevelItem(i);
  ASSERT_TRUE(halt);
  t->setCurrentItem(halt);
  E->BaumKlick();
  E->grab().save(ordner + "/haltestellen-editor-haltestelle.png");
  t->setCurrentItem(halt->child(0));
  E->BaumKlick();
  E->grab().save(ordner + "/haltestellen-editor-fahrstrasse.png");
  KalvatronForm->grab().save(ordner + "/haltestellen-editor-plan-markiert.png");
  E->FahrstrassePanel->findChild<QPushButton *>("FurAlleZugeAendernButton")->click();
  E->FurAlleZugeGroupBox->FurAlleZugeMagNetArtAdresseEdit->setText("012");
  E->FurAlleZugeGroupBox->FurAlleZugeZeileErstellen();
  E->grab().save(ordner + "/haltestellen-editor-fur-alle-zuge.png");
  E->FurAlleZugeGroupBox->SchliessenButton->click();

  // The new-route panel with a candidate and a continuation drawn.
  NeueFahrstrasse(E, "Hauptbahnhof Gleis 1");
  if (HasFatalFailure()) return;
  TFahrstrasseNeuPanel *N = E->FahrstrasseNeuPanel;
  Anklicken(N->FahrstrasseNeuVST, "Fahrstrasse_Nach_Waldheim_1");
  E->grab().save(ordner + "/haltestellen-editor-neue-fahrstrasse.png");
  N->ErweiternButton->click();
  Anklicken(N->FahrstrasseWeiterVST, "Fahrstrasse_Nach_Bergdorf_1");
  E->grab().save(ordner + "/haltestellen-editor-fortsetzung.png");
  KalvatronForm->grab().save(ordner + "/haltestellen-editor-fortsetzung-plan.png");
  N->ZufuegenButton->click();
  E->grab().save(ordner + "/haltestellen-editor-erweitert.png");
}

} // namespace

}  // namespace KALVATRON_DATEI
