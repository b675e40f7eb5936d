// The block-display panels end to end on the sample layout with the fake ECoS 2: the trains allowed
// at a stop are cleared and ticked (the trains file on disk follows), the display is unlinked and
// linked again through the stop picker, a second display is inserted and deleted, a contact is
// painted and the editor left (the routes take the new contact under the renumbering notice); the
// project opened again holds what was edited. A second test takes pictures of the panels.

#include "BeispielAnlage.h"
#include "BeispielProgramm.h"
#include "FakeEcos.h"
#include "HaltestellenDienstProtokoll.h"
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
#include "haltestellen/LokAnzeigeSettings.h"
#include "plattform/TextDatei.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/RahmenDienste.h"
#include "zentralen/ecos/ProtokolEC2Form.h"
#include "zentralen/StationsEinstellungen.h"
#include "zentralen/ecos/EcosVariante.h"

#include <QCheckBox>
#include <algorithm>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace KALVATRON_DATEI {

namespace {

using TBeispielProgramm = Beispiel::TProgramm;

TKalvatronForm *F() { return KalvatronForm; }
TGleisBildElement *Bei(int Spalte, int Zeile) { return GleisBild[Spalte][Zeile]; }
bool Sichtbar(QWidget *w) { return w && w->isVisibleTo(KalvatronForm); }

void Zelle(int Spalte, int Zeile) {
  const QPoint p = RasterPos[Spalte][Zeile] - QPoint(RasterLinks, RasterOben) + QPoint(5, 5);
  QTest::mouseClick(F()->HintergrundPaintBox, Qt::LeftButton, {}, p);
}
// A display's middle (its ends are the signal buttons).
void Klicken(TGleisBildElement *e) { QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(60, 10)); }
void Zeile(QListWidget *l, int r) {
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(r)).center());
}
QStringList Zeilen(QListWidget *l) {
  QStringList r;
  for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
  return r;
}

THaltestelle *Halt(const QString &Name) {
  for (THaltestelle *h : HaltestelleListe)
    if (h && h->Name() == Name) return h;
  return nullptr;
}
QList<qint32> Adressen(const THaltestelle *h) {
  QList<qint32> r;
  for (const QPointer<TZug> &z : h->HaltestelleZuge)
    if (z) r << z->Adresse;
  return r;
}
// The addresses the trains file on disk allows at a stop.
QList<qint32> DateiZuge(const QString &Halt) {
  QStringList zeilen;
  TZugDateiInhalt inhalt;
  if (!TextDateiLesen(TDateiPfad(ZugDateiPfad()), zeilen) || !ZugDateiLesen(zeilen, inhalt)) return {};
  QList<qint32> r;
  for (const TZugDateiHaltestelle &h : inhalt.Haltestellen)
    if (h.Name == Halt)
      for (const TZugDateiZugEintrag &z : h.Zuge) r << z.Adresse;
  return r;
}
QCheckBox *Haken(const QString &ZugName) {
  TLokAnzeigeSettings *s = F()->LokAnzeigeSettings;
  if (!s->LoksScrollbox) return nullptr;
  for (QCheckBox *c : s->LoksScrollbox->widget()->findChildren<QCheckBox *>())
    if (c->text() == ZugName) return c;
  return nullptr;
}

bool Verbinden(TFakeEcos &Fake) {
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  return BisMitStation(&Fake, [] { return !InfoForm->isVisible(); });
}
void Trennen(TFakeEcos &Fake) {
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

} // namespace

TEST(BlockAnzeigePanelsBeispiel, TrainsStopLinksADisplayAndAContactEditedInTheEditorAreThereWhenTheProjectOpensAgain) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  QTemporaryDir gesichert;
  ASSERT_TRUE(gesichert.isValid());
  const Beispiel::THalt bergdorf = Beispiel::Haltestellen()[2];
  ASSERT_EQ(bergdorf.Name, "Bergdorf");
  {
    TBeispielProgramm b(Fake.Port());
    ASSERT_TRUE(Verbinden(Fake)) << InfoForm->LogZeilen().join('\n').toStdString();
    ASSERT_EQ(CentraleTyp, 3);
    THaltestelle *h = Halt("Bergdorf");
    ASSERT_TRUE(h);
    TGleisBildElement *anzeige = Bei(bergdorf.Spalte, bergdorf.Zeile);
    ASSERT_EQ(h->HaltestelleElement, anzeige);
    TZug *steht = anzeige->ZugZeiger;
    ASSERT_TRUE(steht); // the Köf II stands in Bergdorf
    F()->SpeedBGleisbildEditor->click();
    ASSERT_EQ(GleisbildModus, 2);

    // The display's panel lists the loco-bar trains, all allowed here.
    Klicken(anzeige);
    TLokAnzeigeSettings *s = F()->LokAnzeigeSettings;
    ASSERT_TRUE(Sichtbar(s));
    EXPECT_EQ(s->size(), QSize(200, 250));
    EXPECT_EQ(s->HaltestelleEdit->text(), "Bergdorf");
    ASSERT_TRUE(Haken("BR 01") && Haken("V 200"));
    EXPECT_TRUE(Haken("BR 01")->isChecked());
    EXPECT_EQ(DateiZuge("Bergdorf"), (QList<qint32>{3, 20, 16}));
    // Cleared and ticked again: the file on disk follows each click.
    Haken("BR 01")->click();
    EXPECT_EQ(Adressen(h), (QList<qint32>{20, 16}));
    EXPECT_EQ(DateiZuge("Bergdorf"), (QList<qint32>{20, 16}));
    Haken("V 200")->click();
    EXPECT_EQ(DateiZuge("Bergdorf"), QList<qint32>{16});
    Haken("BR 01")->click();
    EXPECT_EQ(DateiZuge("Bergdorf"), (QList<qint32>{16, 3}));

    // Unlinked through the stop picker (every stop has its display: only "Keine Haltestelle")...
    s->Haltestelle_aendern->click();
    THaltestelleAuswahl *a = F()->HaltestelleAuswahl;
    ASSERT_TRUE(Sichtbar(a));
    EXPECT_EQ(Zeilen(a->HaltestelleListBox), QStringList{"Keine Haltestelle"});
    Zeile(a->HaltestelleListBox, 0);
    a->OkButton->click();
    EXPECT_EQ(anzeige->HaltestelleNr, 999);
    EXPECT_EQ(h->HaltestelleElement, nullptr);
    EXPECT_EQ(anzeige->ZugZeiger, nullptr); // the train was taken off without a question
    EXPECT_EQ(steht->HaltestelleNr, 999);
    EXPECT_EQ(s->size(), QSize(200, 80));
    // ... and linked again.
    s->Haltestelle_aendern->click();
    EXPECT_EQ(Zeilen(a->HaltestelleListBox), (QStringList{"Keine Haltestelle", "Bergdorf"}));
    Zeile(a->HaltestelleListBox, 1);
    a->OkButton->click();
    EXPECT_EQ(anzeige->HaltestelleNr, int(HaltestelleListe.indexOf(h)));
    EXPECT_EQ(h->HaltestelleElement, anzeige);
    EXPECT_EQ(s->size(), QSize(200, 250));
    EXPECT_EQ(b.P.Dialoge.OffeneErwartungen(), 0);

    // A second display inserted on an empty cell and deleted through its panel.
    Zelle(40, 25); // the first click only hides the open panel
    EXPECT_FALSE(Sichtbar(s));
    Zelle(40, 25);
    F()->GleisBildPopupMenu->hide();
    ASSERT_EQ(F()->GleisBildPopupMenu->actions().size(), 1);
    F()->GleisBildPopupMenu->actions()[0]->trigger();
    QTest::mouseClick(F()->LokanzeigeAuswahlPanel[0], Qt::LeftButton, {}, QPoint(40, 10));
    TGleisBildElement *neu = Bei(40, 25);
    ASSERT_TRUE(neu);
    EXPECT_EQ(neu->Art, 10);
    Klicken(neu);
    EXPECT_EQ(s->Element, neu);
    EXPECT_EQ(s->size(), QSize(200, 80));
    b.P.Dialoge.Erwarte("Element " + neu->Name() + " Loesschen ?", mrYes);
    s->LoesschenBtn->click();
    EXPECT_EQ(Bei(40, 25), nullptr);

    // A contact painted on a piece of the route "Gleis 1 nach Waldheim".
    TGleisBildElement *stueck = Bei(22, 12);
    ASSERT_TRUE(stueck);
    F()->SpeedBGleisKontaktAendern->click();
    F()->NrAuswahlGroupBox->NrAuswahlEdit->setText("9");
    QTest::mouseClick(stueck, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(stueck->GleisKontaktNr, 9);
    F()->SpeedBGleisKontaktAendern->click();

    // Leaving: the plan is saved, the routes take the contact under the notice.
    THaltestellenDienstProtokoll<TRahmenHaltestellenDienst> halte;
    bool notiz = false;
    halte.NachKontaktNrAnpassenAnzeigen = [&](bool An) {
      if (An) notiz = Sichtbar(F()->GleisKontaktNrAnpassenPanel);
    };
    b.P.Dialoge.Erwarte(QString::fromUtf8("Gleisplan wurde geändert, Speichern?"), mrYes);
    F()->SpeedBKalvatronBeenden->click();
    EXPECT_EQ(GleisbildModus, 1);
    EXPECT_TRUE(halte.Aufrufe.contains("KontaktNrAnpassenAnzeigen(1)"));
    EXPECT_TRUE(notiz);
    EXPECT_FALSE(Sichtbar(F()->GleisKontaktNrAnpassenPanel));
    TFahrstrasse *route = HaltestelleListe[0]->Fahrstrasse(0);
    ASSERT_TRUE(route);
    EXPECT_NE(std::find(route->KontaktListe.begin(), route->KontaktListe.end(), 9), route->KontaktListe.end());
    EXPECT_EQ(b.P.Dialoge.OffeneErwartungen(), 0);

    Trennen(Fake);
    TBeispielProgramm::OrdnerKopieren(b.P.Pfad("Projekte/" + Beispiel::Projekt), gesichert.path());
  }

  // Opened again: the plan, the stop's link and the allowed trains as edited.
  TBeispielProgramm b(Fake.Port(), gesichert.path());
  ASSERT_TRUE(Verbinden(Fake)) << InfoForm->LogZeilen().join('\n').toStdString();
  THaltestelle *h = Halt("Bergdorf");
  ASSERT_TRUE(h);
  EXPECT_EQ(h->HaltestelleElement, Bei(bergdorf.Spalte, bergdorf.Zeile));
  EXPECT_EQ(Adressen(h), (QList<qint32>{16, 3}));
  EXPECT_EQ(Bei(40, 25), nullptr);
  ASSERT_TRUE(Bei(22, 12));
  EXPECT_EQ(Bei(22, 12)->GleisKontaktNr, 9);
  Trennen(Fake);
}

// Pictures of the panels for the record: the block-display settings in the large layout, the stop
// picker, the program list and the new-project box. Written only when KALVATRON_BILDER names a
// folder.
TEST(BlockAnzeigePanelsBeispiel, Bilder) {
  const QString ordner = qEnvironmentVariable("KALVATRON_BILDER");
  if (ordner.isEmpty()) GTEST_SKIP() << "KALVATRON_BILDER not set";
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  TBeispielProgramm b(Fake.Port());
  ASSERT_TRUE(Verbinden(Fake));
  F()->resize(1600, 980);
  F()->show();
  F()->SpeedBGleisbildEditor->click();
  const Beispiel::THalt bergdorf = Beispiel::Haltestellen()[2];
  Klicken(Bei(bergdorf.Spalte, bergdorf.Zeile));
  F()->grab().save(ordner + "/lokanzeige-settings.png");
  Bei(bergdorf.Spalte, bergdorf.Zeile)->HaltestelleNr = 999; // unlinked only for the picture
  HaltestelleListe[2]->HaltestelleElement = nullptr;
  F()->LokAnzeigeSettings->Anzeigen();
  F()->LokAnzeigeSettings->Haltestelle_aendern->click();
  F()->grab().save(ordner + "/haltestelle-auswahl.png");
  QTest::mouseClick(F()->HintergrundPaintBox, Qt::LeftButton, {}, QPoint(900, 600));

  TAblaufBaum &baum = AblaufSteuerungEditor.Baum;
  for (const char *n : {"Rundfahrt", "Pendelzug Bergdorf", "Abendbetrieb"}) {
    TAblaufSteuerungData d = NeuerKnoten(0, 0);
    d.Name = n;
    baum.Anhaengen(baum.Anhaengen(nullptr, d, true));
  }
  TGleisBildElement *start = GleisBildElementErzeugen(16, 40, 25, 0, 0, 0, 0, 0, 999, false, false, false, QString(),
                                                      QString(), false, false);
  GleisBildVerknuepfen();
  start->show();
  QTest::mouseClick(start, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(F()->SettingsPanel->AblaufsteuerungEdit, Qt::LeftButton);
  F()->AblaufsteuerungPanel->AblaufsteuerungListBox->setCurrentRow(1);
  F()->grab().save(ordner + "/ablaufsteuerung-panel.png");
  QTest::mouseClick(F()->HintergrundPaintBox, Qt::LeftButton, {}, QPoint(900, 600));
  F()->AblaufsteuerungPanel->hide();

  b.P.Dialoge.AllesBeantworten(mrNo);
  F()->SpeedBKalvatronBeenden->click();
  QGroupBox *box = F()->NeuesProjektGroupBox;
  box->setTitle(ProjektName);
  QPalette p = box->palette();
  p.setColor(QPalette::Window, PanelFarbeAlsQColor());
  box->setPalette(p);
  box->show();
  box->raise();
  F()->grab().save(ordner + "/neues-projekt.png");
  Trennen(Fake);
}

}  // namespace KALVATRON_DATEI
