// The diagnosis window end to end on the sample layout with the fake ECoS 2: opened from the main
// window it lists the sample; a contact missing on the plan and in the routes is typed back in
// through the window; save-all then writes the plan and the routes file just as the sample holds
// them, and the plan editor's leave asks to save the plan.

#include "BeispielAnlage.h"
#include "BeispielProgramm.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "ablauf/AblaufSteuerungDaten.h"
#include "ablauf/DiagnoseForm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

TKalvatronForm *F() { return KalvatronForm; }

QByteArray Inhalt(const QString &Pfad) {
  QFile f(Pfad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Kinder(const QString &Gruppe) {
  QStringList l;
  for (QTreeWidgetItemIterator it(DiagnoseForm->DiagnoseVST); *it; ++it)
    if ((*it)->text(0) == Gruppe && !(*it)->parent())
      for (int i = 0; i < (*it)->childCount(); ++i) l << (*it)->child(i)->text(0);
  return l;
}

QTreeWidgetItem *Knoten(const QString &Text) {
  for (QTreeWidgetItemIterator it(DiagnoseForm->DiagnoseVST); *it; ++it)
    if ((*it)->text(0) == Text) return *it;
  return nullptr;
}

} // namespace

TEST(DiagnoseBeispiel, AContactTypedInReachesPlanAndRoutesFileThroughSaveAll) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  Beispiel::TProgramm b(Fake.Port());
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(BisMitStation(&Fake, [] { return !InfoForm->isVisible(); }))
      << InfoForm->LogZeilen().join('\n').toStdString();
  const QString plan = TKalvatronForm::ProjektDateiPfad(".da2"), routen = TKalvatronForm::ProjektDateiPfad(".Fs4");
  const QByteArray planVorher = Inhalt(plan), routenVorher = Inhalt(routen);
  ASSERT_FALSE(planVorher.isEmpty());
  ASSERT_FALSE(routenVorher.isEmpty());

  // A piece with a contact on the first route, not a block display.
  TFahrstrasse *route = HaltestelleSuchen("Hauptbahnhof Gleis 1")->Fahrstrasse(0);
  ASSERT_NE(route, nullptr);
  TGleisBildElement *e = nullptr;
  for (const FahrstrasseElement &s : route->FahrstrasseElementListe)
    if (s.GleisKontaktNr != 0 && s.Art != 10 && !e) e = GleisBild[s.PosX][s.PosY];
  ASSERT_NE(e, nullptr);
  const qint32 kontakt = e->GleisKontaktNr;
  // The contact lost on the plan and in the routes.
  e->SetGleisKontaktNr(0);
  GleisKontaktNrAnpassen();
  GleisplanGeaendert = false;
  F()->SpeedBAllesSpeichern->click();
  DateienGeschrieben();
  ASSERT_NE(Inhalt(plan), planVorher);
  ASSERT_NE(Inhalt(routen), routenVorher);

  F()->SpeedBnDiagnose->click();
  ASSERT_TRUE(DiagnoseForm->isVisible());
  QStringList elemente, halte, programme;
  for (TGleisBildElement *x : GleisBildElemente()) elemente << x->Name();
  for (const Beispiel::THalt &h : Beispiel::Haltestellen()) halte << h.Name;
  for (const TAblaufKnoten *p : AblaufSteuerungEditor.Baum.Wurzeln()) programme << p->Daten.Name;
  EXPECT_EQ(elemente.size(), 89); // with the start button of the sample's program
  EXPECT_EQ(Kinder("Gleisplan"), elemente);
  EXPECT_EQ(Kinder("Haltestellen"), halte);
  EXPECT_EQ(Kinder("Ablaufsteuerung"), programme);
  EXPECT_TRUE(programme.contains("Programm 1"));

  // Typed back in through the element's panel.
  QTreeWidgetItem *k = Knoten(e->Name());
  ASSERT_NE(k, nullptr);
  TDiagnoseBaum *baum = DiagnoseForm->DiagnoseVST;
  baum->scrollToItem(k);
  QTest::mouseClick(baum->viewport(), Qt::LeftButton, {}, baum->visualItemRect(k).center());
  ASSERT_TRUE(DiagnoseForm->GleisplanGroupBox->isVisible());
  EXPECT_TRUE(e->DiagnoseMarkiert);
  QTest::mouseClick(DiagnoseForm->EinfugenLabel1, Qt::LeftButton);
  DiagnoseForm->GleiskontaktNrEdit->clear();
  QTest::keyClicks(DiagnoseForm->GleiskontaktNrEdit, QString::number(kontakt));
  DiagnoseForm->GleiskontaktNrOk->click();
  EXPECT_EQ(e->GleisKontaktNr, kontakt);
  EXPECT_TRUE(GleisplanGeaendert);
  // the route has it at once, before any leave of the plan editor
  bool inRoute = false;
  for (int i = 1; i <= AnzahlFahrstrassenKontakte; ++i) inRoute |= route->KontaktListe[i] == kontakt;
  EXPECT_TRUE(inRoute);

  // Save-all writes both files with the contact, as the sample holds them.
  DiagnoseForm->close();
  EXPECT_FALSE(e->DiagnoseMarkiert);
  F()->SpeedBAllesSpeichern->click();
  DateienGeschrieben();
  EXPECT_EQ(Inhalt(plan), planVorher);
  EXPECT_EQ(Inhalt(routen), routenVorher);

  // The plan editor's leave asks to save the changed plan.
  F()->SpeedBGleisbildEditor->click();
  b.P.Dialoge.Erwarte("Gleisplan wurde geändert, Speichern?", mrNo);
  F()->SpeedBKalvatronBeenden->click();
  EXPECT_EQ(GleisbildModus, 1);
  EXPECT_EQ(b.P.Dialoge.OffeneErwartungen(), 0);

  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

}  // namespace KALVATRON_DATEI
