// The route searches and the route check on the sample layout: the new-route search from each
// stop finds the routes the sample lays out for it, piece for piece and with the same sides; end
// to end with the fake ECoS 2, the check window shows no difference until a piece is replaced in
// the plan editor, and searches on the open project send nothing to the station.

#include "BeispielAnlage.h"
#include "BeispielProgramm.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "gleisbild/EditorPanels.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "haltestellen/FahrstrasseCheckForm.h"
#include "haltestellen/FahrstrassenSuche.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/StationsEinstellungen.h"
#include "zentralen/ecos/EcosVariante.h"

#include <QAction>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

using TBeispielProgramm = Beispiel::TProgramm;

// Cells, symbols and FahrstrasseStellung in order: what a route follows on the diagram.
QStringList Weg(const TFahrstrasse *f) {
  QStringList l;
  for (const FahrstrasseElement &s : f->FahrstrasseElementListe)
    l << QStringLiteral("%1,%2 G%3 F%4").arg(s.PosX).arg(s.PosY).arg(s.GleisBildNr).arg(s.FahrstrasseStellung);
  return l;
}

QStringList Baum(const QTreeWidget *t) {
  QStringList l;
  std::function<void(const QTreeWidgetItem *, int)> gehen = [&](const QTreeWidgetItem *k, int tiefe) {
    l << QString(tiefe * 2, ' ') + k->text(0);
    for (int i = 0; i < k->childCount(); ++i) gehen(k->child(i), tiefe + 1);
  };
  for (int i = 0; i < t->topLevelItemCount(); ++i) gehen(t->topLevelItem(i), 0);
  return l;
}

QStringList HaltestellenNamen() {
  QStringList l;
  for (const Beispiel::THalt &h : Beispiel::Haltestellen()) l << h.Name;
  return l;
}

} // namespace

TEST(FahrstrassenSucheBeispiel, FindetDieRoutenDesBeispiels) {
  TBeispielProgramm b(0);
  InfoForm->ProjektNichtVerbindenSpeedBtn->click();
  ASSERT_TRUE(ProjektAktiv);
  ASSERT_TRUE(DummyHaltestelle);
  int verglichen = 0;
  for (THaltestelle *h : HaltestelleListe) {
    SCOPED_TRACE(h->Name().toStdString());
    NeueFahrstrassenSuchen(DummyHaltestelle, h);
    const QList<TFahrstrasse *> kandidaten = DummyHaltestelle->Fahrstrassen();
    for (TFahrstrasse *f : h->Fahrstrassen()) {
      SCOPED_TRACE(f->Name().toStdString());
      ++verglichen;
      bool gefunden = false;
      for (TFahrstrasse *k : kandidaten)
        if (Weg(k) == Weg(f)) {
          gefunden = true;
          EXPECT_EQ(k->AbfahrtSeite, f->AbfahrtSeite);
          EXPECT_EQ(k->AnkunftSeite, f->AnkunftSeite);
          EXPECT_EQ(k->StartHaltestelleNr, f->StartHaltestelleNr);
          EXPECT_EQ(k->ZielHaltestelleNr, f->ZielHaltestelleNr);
          EXPECT_EQ(k->Name(), "Fahrstrasse_Nach_" + HaltestelleListe[f->ZielHaltestelleNr]->Name() + "_1");
        }
      EXPECT_TRUE(gefunden) << Weg(f).join(" | ").toStdString();
    }
  }
  EXPECT_EQ(verglichen, Beispiel::Routen().size());
}

TEST(FahrstrassenSucheBeispiel, PruefungUndSucheMitDerZentrale) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  TBeispielProgramm b(Fake.Port());
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(BisMitStation(&Fake, [] { return !InfoForm->isVisible(); }));
  TKalvatronForm *F = KalvatronForm;

  // The menu item: the sample's routes match the plan.
  F->CheckFahrstrasse->trigger();
  ASSERT_TRUE(FahrstrasseCheckForm->isVisible());
  EXPECT_TRUE(Baum(FahrstrasseCheckForm->FahrstrasseCheckVST).isEmpty());
  EXPECT_EQ(FahrstrasseCheckForm->FahrstrasseCheckMemo->toPlainText().split('\n'), HaltestellenNamen());
  FahrstrasseCheckForm->hide();

  // In the plan editor a piece of the route from Waldheim to Bergdorf is deleted and a vertical
  // piece put in its cell; leaving the editor shows the check by itself.
  FahrstrasseCheckAutomatisch = true;
  F->SpeedBGleisbildEditor->click();
  ASSERT_EQ(GleisbildModus, 2);
  QTest::mouseClick(GleisBild[22][4], Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(F->SettingsPanel->isVisibleTo(F));
  b.P.Dialoge.Erwarte("Loesschen ?", mrYes);
  F->SettingsPanel->LoesschenBtn->click();
  ASSERT_EQ(GleisBild[22][4], nullptr);
  F->SpeedBElementeAnzeigen->click();
  F->Elementpanel->grab();
  TGleisBildElement *muster = nullptr;
  for (TGleisBildElement *e : F->Elementpanel->findChildren<TGleisBildElement *>())
    if (e->GleisBildNr == 22) muster = e;
  ASSERT_TRUE(muster);
  QTest::mouseClick(muster, Qt::LeftButton, {}, QPoint(5, 5));
  const QPoint p = RasterPos[22][4] - QPoint(RasterLinks, RasterOben) + QPoint(5, 5);
  QTest::mouseClick(F->HintergrundPaintBox, Qt::LeftButton, {}, p);
  F->SpeedBElementeAnzeigen->click();
  ASSERT_TRUE(GleisBild[22][4]);
  EXPECT_EQ(GleisBild[22][4]->GleisBildNr, 22);
  F->SpeedBGleisplanSpeichern->click();
  F->SpeedBKalvatronBeenden->click();
  EXPECT_EQ(GleisbildModus, 1);
  EXPECT_EQ(b.P.Dialoge.OffeneErwartungen(), 0);
  ASSERT_TRUE(FahrstrasseCheckForm->isVisible());
  EXPECT_EQ(Baum(FahrstrasseCheckForm->FahrstrasseCheckVST),
            (QStringList{"Waldheim", "  Waldheim nach Bergdorf", "    GleisBildNr passt nicht 21 --> 22"}));
  EXPECT_EQ(FahrstrasseCheckForm->FahrstrasseCheckMemo->toPlainText().split('\n'), HaltestellenNamen());
  const QString bilder = qEnvironmentVariable("KALVATRON_BILDER");
  if (!bilder.isEmpty()) {
    QDir().mkpath(bilder);
    FahrstrasseCheckForm->grab().save(bilder + "/fahrstrasse-check-beispiel.png");
  }

  // Searches on the open project: the positions stay, the station hears nothing.
  ASSERT_TRUE(BisMitStation(&Fake, [&] { return Fake.Befehle().contains("set(1, go)"); }, 5000));
  BisMitStation(&Fake, [] { return false; }, 3000); // the station's views of the locomotives asked for
  GleisBild[33][12]->SetStellungOhneSenden(1);
  QList<std::pair<TGleisBildElement *, qint32>> vorher;
  for (TGleisBildElement *e : GleisBildElemente()) vorher.append({e, e->Stellung});
  Fake.AufzeichnungLeeren();
  for (THaltestelle *h : HaltestelleListe) {
    NeueFahrstrassenSuchen(DummyHaltestelle, h);
    EXPECT_FALSE(DummyHaltestelle->Fahrstrassen().isEmpty()) << h->Name().toStdString();
    WeiterFahrstrassenSuchen(DummyWeiterHaltestelle, h);
  }
  BisMitStation(&Fake, [] { return false; }, 2000);
  EXPECT_TRUE(Fake.Befehle().isEmpty()) << Fake.Befehle().join('\n').toStdString();
  for (const auto &[e, s] : vorher) EXPECT_EQ(e->Stellung, s) << e->Name().toStdString();
  // The stops' own routes are the five of the sample still.
  int routen = 0;
  for (THaltestelle *h : HaltestelleListe) routen += int(h->Fahrstrassen().size());
  EXPECT_EQ(routen, Beispiel::Routen().size());

  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

}  // namespace KALVATRON_DATEI
