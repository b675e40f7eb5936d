// The train-data editor in the whole program on the sample layout, connected to the fake ECoS 2:
// opened from the stops editor's loco button, a field changed on each tab that has one, a brake
// contact picked on the diagram, closed; the routes file on disk is the file the writer makes
// from the expected records.

#include "BeispielAnlage.h"
#include "BeispielProgramm.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "gleisbild/GleisBildElement.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/HaltestellenForm.h"
#include "haltestellen/ZugdatenForm.h"
#include "plattform/TextDatei.h"
#include "rahmen/KalvatronForm.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

QByteArray Bytes(const QString &Pfad) {
  QFile f(Pfad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Waehlen(QListWidget *l, int Zeile) {
  l->scrollToItem(l->item(Zeile));
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(Zeile)).center());
}

TEST(ZugdatenBeispiel, ChangesOnEveryTabReachTheRoutesFile) {
  TFakeEcos F;
  TTestProgramm P{{"Kalvatron"}, false};
  Beispiel::MitEcosStarten(F, P);
  if (HasFatalFailure()) return;
  KalvatronForm->SpeedBHaltestellenEditor->click();
  THaltestellenForm *E = HaltestellenForm;
  ASSERT_TRUE(E && E->isVisible());

  // the first route whose view offers an active loco button
  QTreeWidget *t = E->HaltestellenVST;
  QPushButton *lok = nullptr;
  TFahrstrasse *r = nullptr;
  for (int i = 0; i < t->topLevelItemCount() && !lok; ++i)
    for (int j = 0; j < t->topLevelItem(i)->childCount() && !lok; ++j) {
      auto *k = static_cast<THaltestellenEintrag *>(t->topLevelItem(i)->child(j));
      t->setCurrentItem(k);
      E->BaumKlick();
      for (QPushButton *b : E->FahrstrassePanel->findChildren<QPushButton *>())
        if (b->objectName().startsWith("Lok") && b->isEnabled()) lok = b;
      if (lok) r = HaltestelleListe[k->Knoten.HaltestelleIndex]->Fahrstrasse(k->Knoten.FahrstrasseIndex);
    }
  ASSERT_TRUE(lok && r);
  int letzter = 0;
  for (int n = 1; n <= AnzahlFahrstrassenKontakte; ++n)
    if (r->KontaktListe[n]) letzter = n;
  ASSERT_GE(letzter, 2);
  const qint32 bremsKontakt = r->KontaktListe[2];
  TGleisBildElement *kontaktElement = nullptr;
  for (int i = 1; i <= GleisBildSpalten && !kontaktElement; ++i)
    for (int j = 1; j <= GleisBildZeilen && !kontaktElement; ++j)
      if (GleisBild[i][j] && GleisBild[i][j]->GleisKontaktNr == bremsKontakt) kontaktElement = GleisBild[i][j];
  ASSERT_TRUE(kontaktElement);
  const QString sound = P.Pfad("Sound/abfahrt.mp3");

  // The expected records: the changes made on the data of the train behind the button, written by
  // the writer; then the records are put back as they were.
  lok->click();
  TZugdatenForm *Z = ZugdatenForm;
  ASSERT_TRUE(Z && Z->isVisible());
  TZugDaten *d = Z->ZugDatenZeiger;
  ASSERT_TRUE(d);
  ASSERT_EQ(Z->FahrstrasseZeiger, r);
  struct {
    qint32 Startdelay, Bremskontakt1, FolgeKontakt1, FolgeBild1;
    QString Sound;
    QStringList Funktionen;
  } const alt{d->ZugDatenStartdelay, d->ZugDatenBremskontakt1, d->ZugDatenFolgeKontakt1,
              d->ZugDatenFolgeschaltungBild1, d->ZugDatenSoundDatei, d->ZugDatenFunktionen};
  const QStringList altFurAlle = r->FahrstrassenFurAlleZugeStringlist;
  const QString letzterK3 = QStringLiteral("%1").arg(r->KontaktListe[letzter], 3, 10, QLatin1Char('0'));
  d->ZugDatenStartdelay = std::min(d->ZugDatenStartdelay + 500, 99999);
  d->ZugDatenBremskontakt1 = bremsKontakt;
  d->ZugDatenFolgeKontakt1 = r->KontaktListe[letzter];
  d->ZugDatenFolgeschaltungBild1 = 2;
  d->ZugDatenSoundDatei = sound;
  d->ZugDatenFunktionen << letzterK3 + "-00000-1-F 0-Licht";
  r->FahrstrassenFurAlleZugeStringlist << "000-00500-012--1";
  const QString erwartet = P.Pfad("Erwartet.Fs4");
  ASSERT_TRUE(FahrstrassenSpeichern(erwartet));
  d->ZugDatenStartdelay = alt.Startdelay;
  d->ZugDatenBremskontakt1 = alt.Bremskontakt1;
  d->ZugDatenFolgeKontakt1 = alt.FolgeKontakt1;
  d->ZugDatenFolgeschaltungBild1 = alt.FolgeBild1;
  d->ZugDatenSoundDatei = alt.Sound;
  d->ZugDatenFunktionen = alt.Funktionen;
  r->FahrstrassenFurAlleZugeStringlist = altFurAlle;
  lok->click(); // shown again from the records as they are

  // "Start/Brems/Ziel": the start delay, and the first brake contact picked on the diagram
  Z->PageControl->setCurrentIndex(0);
  Z->DelayPlusButton[0]->click();
  QTest::mouseClick(Z->ZugBremsEdit1, Qt::LeftButton);
  QTest::mouseClick(kontaktElement, Qt::LeftButton);
  EXPECT_EQ(Z->ZugBremsEdit1->text().toInt(), bremsKontakt);
  // "Folgeschaltungen": row 1's contact from the contact column, its state "Weiche Abbiegen"
  Z->PageControl->setCurrentIndex(1);
  QTest::mouseClick(Z->ZugFolgeKontaktEdit[0], Qt::LeftButton);
  Waehlen(Z->ZugdatenKontaktNrListBox, letzter - 1);
  Z->StatusButton[2]->click();
  // "Sounds": the file chosen in the dialog
  Z->PageControl->setCurrentIndex(2);
  TDialogAntwort datei;
  datei.Ergebnis = mrOk;
  datei.Wert = sound;
  P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, datei);
  Z->SoundOeffnenButton->click();
  // "ZugDaten Befehle" lists the commands built from the data stored so far
  Z->PageControl->setCurrentIndex(3);
  EXPECT_EQ(Z->BefehlListBox->item(0)->text(), "++++++++++Abfahrt++++++++++++++");
  // "Lok Funktionen": the light on at the last contact
  Z->PageControl->setCurrentIndex(4);
  Waehlen(Z->FunktionKontaktListBox, Z->FunktionKontaktListBox->count() - 1);
  QTest::mouseClick(Z->FunktionNameEdit, Qt::LeftButton);
  Waehlen(Z->FunktionNameListBox, 1);
  QTest::mouseClick(Z->FunktionOnOffEdit, Qt::LeftButton);
  Waehlen(Z->FunktionOnOffListBox, 1);
  Z->FunktionHinzufuegenButton->click();
  // the last tab: accessory 12 on after 500 ms
  Z->PageControl->setCurrentIndex(5);
  Z->FurAlleZugeMagNetArtAdresseEdit->setText("12");
  Z->FurAlleZugeDelayPlusButton->click();
  QTest::mouseClick(Z->FurAlleZugeOnOffEdit, Qt::LeftButton);
  Waehlen(Z->FurAllezugeOnOffListBox, 1);
  Z->FurAlleZugeHinzufuegenButton->click();

  Z->SchliessenButton->click();
  EXPECT_FALSE(Z->isVisible());
  EXPECT_EQ(Bytes(FahrstrassenDateiPfad()), Bytes(erwartet));
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

} // namespace

}  // namespace KALVATRON_DATEI
