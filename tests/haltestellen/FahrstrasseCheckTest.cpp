// The route check window: after the plan was edited (a symbol replaced, a piece deleted) the tree
// lists stop -> route -> difference for every changed piece, unchanged routes give no node, and
// the memo lists every stop; the window fills itself each time it is shown.

#include "HaltestellenTestHilfe.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildArten.h"
#include "haltestellen/FahrstrasseCheckForm.h"
#include "haltestellen/FahrstrassenSuche.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace KALVATRON_DATEI {

namespace {

class FahrstrasseCheckTest : public THaltestellenWelt {
protected:
  void SetUp() override {
    THaltestellenWelt::SetUp();
    Arbeit = new THaltestelle(&Plan);
    Halt("C", 1, 5);
    for (int x = 7; x <= 9; ++x) Stueck(21, x, 5);
    Halt("A", 10, 5);
    for (int x = 16; x <= 18; ++x) Stueck(21, x, 5);
    Halt("B", 19, 5);
    for (auto &e : Elemente) EigeneNachbarnSetzen(e.get());
    // The routes found from A and from B, taken into their stops.
    for (const char *von : {"A", "B"}) {
      THaltestelle *h = HaltestelleSuchen(von);
      NeueFahrstrassenSuchen(Arbeit, h);
      for (TFahrstrasse *k : Arbeit->Fahrstrassen()) {
        TFahrstrasse *f = FahrstrasseHinzufugen(h, k->Name());
        f->FahrstrasseElementListe = k->FahrstrasseElementListe;
        f->ZielHaltestelleNr = k->ZielHaltestelleNr;
      }
    }
    delete Arbeit;
    Arbeit = nullptr;
  }

  TGleisBildElement *Stueck(int Nr, int x, int y) {
    TGleisBildElement *e = Element(x, y);
    e->GleisBildNr = Nr;
    e->Art = GleisBildArt(Nr);
    return e;
  }
  void Halt(const QString &Name, int x, int y) {
    THaltestelle *h = Haltestelle(Name);
    TGleisBildElement *e = Stueck(99, x, y);
    e->Art = 10;
    e->LokAnzeigeArt = 1;
    e->HaltestelleNr = h->HaltestelleNr;
    ElementEintragen(e);
    h->HaltestelleElement = e;
  }

  // The tree as indented lines; each node's level is its depth.
  static QStringList Baum(const QTreeWidget *t) {
    QStringList l;
    std::function<void(const QTreeWidgetItem *, int)> gehen = [&](const QTreeWidgetItem *k, int tiefe) {
      auto *e = dynamic_cast<const TFahrstrassenCheckEintrag *>(k);
      EXPECT_TRUE(e);
      if (e) { EXPECT_EQ(e->Knoten.Ebene, tiefe) << e->Knoten.Text.toStdString(); }
      l << QString(tiefe * 2, ' ') + k->text(0);
      EXPECT_EQ(k->text(0), TFahrstrasseCheckForm::FahrstrasseCheckVSTGetText(k));
      for (int i = 0; i < k->childCount(); ++i) gehen(k->child(i), tiefe + 1);
    };
    for (int i = 0; i < t->topLevelItemCount(); ++i) gehen(t->topLevelItem(i), 0);
    return l;
  }

  THaltestelle *Arbeit = nullptr;
};

} // namespace

TEST_F(FahrstrasseCheckTest, ListetGeaenderteUndGeloeschteStuecke) {
  TFahrstrasseCheckForm w;
  EXPECT_EQ(w.windowTitle(), "Fahrstrasse CheckForm");
  EXPECT_EQ(w.size(), QSize(1305, 675));
  EXPECT_EQ(w.FahrstrasseCheckVST->geometry(), QRect(8, 8, 449, 609));
  EXPECT_TRUE(w.FahrstrasseCheckVST->isHeaderHidden());
  EXPECT_EQ(w.FahrstrasseCheckMemo->geometry(), QRect(688, 16, 577, 577));

  // Unchanged: no node; the memo names every stop.
  w.show();
  EXPECT_TRUE(Baum(w.FahrstrasseCheckVST).isEmpty());
  EXPECT_EQ(w.FahrstrasseCheckMemo->toPlainText(), "C\nA\nB");
  w.hide();

  // A symbol replaced and a piece deleted (its cell empty now).
  GleisBild[17][5]->GleisBildNr = 22;
  GleisBild[18][5] = nullptr;
  w.show();
  EXPECT_EQ(Baum(w.FahrstrasseCheckVST), (QStringList{"A", "  Fahrstrasse_Nach_B_1", "    GleisBildNr passt nicht 21 --> 22",
                                                     "    GleisBildNr passt nicht 21 --> 0", "B",
                                                     "  Fahrstrasse_Nach_A_1", "    GleisBildNr passt nicht 21 --> 0",
                                                     "    GleisBildNr passt nicht 21 --> 22"}));
  EXPECT_EQ(w.FahrstrasseCheckMemo->toPlainText(), "C\nA\nB");
  const QString bilder = qEnvironmentVariable("KALVATRON_BILDER");
  if (!bilder.isEmpty()) {
    QDir().mkpath(bilder);
    w.grab().save(bilder + "/fahrstrasse-check-unterschiede.png");
  }

  // Shown again after the plan is mended: filled afresh, with nothing left from before.
  w.hide();
  GleisBild[17][5]->GleisBildNr = 21;
  GleisBild[18][5] = GleisBild[16][5];
  GleisBild[18][5]->GleisBildNr = 21;
  w.show();
  EXPECT_TRUE(Baum(w.FahrstrasseCheckVST).isEmpty());
  EXPECT_EQ(w.FahrstrasseCheckMemo->toPlainText(), "C\nA\nB");
}

}  // namespace KALVATRON_DATEI
