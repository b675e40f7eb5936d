// The vehicle-database-only mode ("-d<name>") as the whole program runs it: the first show of the
// vehicle database window opens Data/<name>.lda, makes it from Data/Default.lda when it is
// missing, or leaves the tree empty when both are missing; a save never writes anything over a
// database the window did not read.

#include "EinstellungenDienstProtokoll.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/FunktionsIcons.h"
#include "fahrzeuge/Zug.h"
#include "rahmen/RahmenDienste.h"
#include "rahmen/Start.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "plattform/Pfade.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

const QStringList NurDatenbank = {"Kalvatron", "-dModelle"};

// A database of three articles in two folders, written by the program's own writer. Every value
// that the reader changes on its way in (a speed of 0, the picture numbers) already has the value
// the window gives it, so a save of the loaded tree writes the same bytes again.
QByteArray DreiArtikel() {
  TFahrzeugBaum b;
  auto knoten = [&b](TFahrzeugKnoten *Eltern, const QString &Name, const QString &Art) {
    TFahrzeugKnoten *k = b.NeuerKnoten(Eltern);
    k->Daten.Art = Art;
    k->Daten.Name = k->Daten.LokName = Name;
    k->Daten.MaxSpeed = 100;
    return k;
  };
  TFahrzeugKnoten *modelle = knoten(nullptr, "Modelle", "NodeLevel1");
  TFahrzeugKnoten *loks = knoten(modelle, "Loks", "NodeLevel1");
  TFahrzeugKnoten *br01 = knoten(loks, "BR 01", "Lok");
  br01->Daten.Adresse = 5;
  br01->Daten.FahrzeugID = 1;
  br01->Daten.BildIndex = 1;
  TFahrzeugKnoten *v200 = knoten(loks, "V 200", "Lok");
  v200->Daten.Adresse = 12;
  v200->Daten.FahrzeugID = 2;
  v200->Daten.BildIndex = 2;
  TFahrzeugKnoten *wagen = knoten(modelle, "Wagen", "NodeLevel1");
  TFahrzeugKnoten *silberling = knoten(wagen, "Silberling", "Wagen");
  silberling->Daten.FahrzeugID = 3;
  silberling->Daten.BildIndex = 3;
  return b.Strom();
}

QByteArray Lesen(const QString &Datei) {
  QFile f(Datei);
  if (!f.open(QIODevice::ReadOnly)) return "<fehlt>";
  return f.readAll();
}

// The node texts as the window's tree view shows them, in tree order.
QStringList BaumTexte() {
  QStringList l;
  const QAbstractItemModel *m = FahrzeugForm->VST->model();
  std::function<void(const QModelIndex &)> gehe = [&](const QModelIndex &Eltern) {
    for (int i = 0; i < m->rowCount(Eltern); ++i) {
      const QModelIndex k = m->index(i, 0, Eltern);
      l << m->data(k, Qt::DisplayRole).toString();
      gehe(k);
    }
  };
  gehe({});
  return l;
}

// The node names of a database file ("<nicht lesbar>" when it cannot be read).
QStringList DateiNamen(const QString &Datei) {
  TFahrzeugBaum b;
  if (!b.Laden(Datei)) return {"<nicht lesbar>"};
  QStringList l;
  b.FuerAlle([&](TFahrzeugKnoten &k) { l << k.Daten.Name; });
  return l;
}

} // namespace

TEST(NurFahrzeugDatenbank, VorhandeneDatenbankWirdGezeigtUndDasSpeichernBehaeltSie) {
  TTestProgramm p(NurDatenbank, false);
  const QByteArray inhalt = DreiArtikel();
  p.DateiSchreiben("Data/Modelle.lda", inhalt);
  p.Start(NurDatenbank);
  EXPECT_TRUE(p.Dialoge.StartGezeigt().isEmpty()) << p.Dialoge.StartGezeigt().first().Text.toStdString();
  EXPECT_TRUE(FahrzeugForm->isVisible());
  EXPECT_EQ(FahrzeugForm->windowTitle(), "Artikeldatenbank Modelle.lda");
  EXPECT_EQ(BaumTexte(), (QStringList{"Modelle", "Loks", "BR 01", "V 200", "Wagen", "Silberling"}));
  EXPECT_TRUE(FahrzeugDatenbankGeladen);
  // The thumbnails: the placeholder plus one per article.
  EXPECT_EQ(FahrzeugForm->imagelist20x80.size(), 4);
  // Showing reads, it does not write.
  EXPECT_EQ(Lesen(p.Pfad("Data/Modelle.lda")), inhalt);

  FahrzeugForm->SpeedBSave->click();
  EXPECT_EQ(Lesen(p.Pfad("Data/Modelle.lda")), inhalt);
  EXPECT_TRUE(p.Dialoge.Gezeigt().isEmpty());
}

TEST(NurFahrzeugDatenbank, IconSatzKnopfAendertDieVorschauUndSchreibtKeineEinstellungen) {
  TTestProgramm p(NurDatenbank, false);
  p.DateiSchreiben("Data/Modelle.lda", DreiArtikel());
  p.Start(NurDatenbank);
  ASSERT_FALSE(ProjektAktiv);
  TEinstellungenDienstProtokoll<TRahmenEinstellungenDienst> einstellungen;
  TFahrzeugKnoten *br01 = nullptr;
  for (TFahrzeugKnoten *k : FahrzeugForm->VSTModell->AlleKnoten())
    if (k->Daten.Name == "BR 01") br01 = k;
  ASSERT_TRUE(br01);
  br01->Daten.FunktionAktiv1_8 = "10000000";
  br01->Daten.FunktionIcon1_8 = "009" + QString(21, QLatin1Char('0'));
  FahrzeugForm->FokusSetzen(br01);
  ASSERT_TRUE(FahrzeugForm->FormZug->FunktionsTaste(1));
  for (int satz : {0, 1}) {
    FahrzeugForm->FunktionsIconsSpeedB[satz]->click();
    EXPECT_EQ(FunktionsIconSatz, satz);
    const QImage vorschau = FahrzeugForm->FormZug->FunktionsTaste(1)->icon().pixmap(20, 20).toImage();
    EXPECT_EQ(vorschau.pixel(4, 4), FunktionsIconBitmap.pixel(5 * FunktionsIconZelle + 4, satz * FunktionsIconSatzHoehe + 4))
        << satz;
  }
  EXPECT_TRUE(einstellungen.Aufrufe.filter("ProjektDateiSchreiben").isEmpty()) << einstellungen.Aufrufe.join(' ').toStdString();
  EXPECT_TRUE(p.Dialoge.Gezeigt().isEmpty());
}

TEST(NurFahrzeugDatenbank, BeschaedigteDatenbankMeldetUndBleibtUnveraendert) {
  const QByteArray gut = DreiArtikel();
  struct Fall {
    const char *Name;
    QByteArray Inhalt;
  };
  const Fall faelle[] = {
      {"abgeschnitten", gut.left(gut.size() - 7)},
      {"fremder Inhalt", QByteArray("Dies ist keine Artikeldatenbank\r\n")},
  };
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.Name);
    TTestProgramm p(NurDatenbank, false);
    p.DateiSchreiben("Data/Modelle.lda", f.Inhalt);
    p.Dialoge.Erwarte("Modelle.lda kann nicht geladen werden", mrOk);
    p.Start(NurDatenbank);
    EXPECT_EQ(p.Dialoge.OffeneErwartungen(), 0);
    ASSERT_EQ(p.Dialoge.Gezeigt().size(), 1);
    EXPECT_EQ(p.Dialoge.Gezeigt()[0].MsgTyp, mtError);
    EXPECT_TRUE(BaumTexte().isEmpty());
    EXPECT_EQ(FahrzeugForm->windowTitle(), "Artikeldatenbank Modelle.lda");

    // The save refuses and says so; the file keeps every byte, also after a folder was added.
    FahrzeugForm->NeuDirNameEdit->setText("Neu");
    FahrzeugForm->NeuDirErstellenBtn->click();
    p.Dialoge.Erwarte("Modelle.lda kann nicht gespeichert werden", mrOk);
    FahrzeugForm->SpeedBSave->click();
    EXPECT_EQ(p.Dialoge.OffeneErwartungen(), 0);
    EXPECT_EQ(Lesen(p.Pfad("Data/Modelle.lda")), f.Inhalt);
  }
}

TEST(NurFahrzeugDatenbank, FehlendeDatenbankWirdAusDerVorlageErstellt) {
  TTestProgramm p(NurDatenbank, false);
  const QString vorlage = p.Pfad("Data/Default.lda");
  const QByteArray vorlageInhalt = Lesen(vorlage);
  ASSERT_NE(vorlageInhalt, "<fehlt>");
  const QString datei = ProgrammPfad() + "Data/Modelle.lda";
  p.Dialoge.Erwarte("nicht gefunden !!", mrOk);
  p.Start(NurDatenbank);
  ASSERT_EQ(p.Dialoge.Gezeigt().size(), 1);
  const TDialogAnfrage &box = p.Dialoge.Gezeigt()[0];
  EXPECT_EQ(box.Text, "Artikeldatenbank " + datei + "\n\rnicht gefunden !!\n\r" +
                          QString::fromUtf8("Artikeldatenbank würde aus Default.lda erstellt"));
  EXPECT_EQ(box.MsgTyp, mtConfirmation);
  EXPECT_EQ(box.Knoepfe, int(mbOK));
  EXPECT_EQ(FahrzeugForm->windowTitle(), "Artikeldatenbank " + datei);
  // The new database holds the template's folders; the template itself is not touched.
  EXPECT_EQ(DateiNamen(datei), (QStringList{"Fahrzeuge", "Loks", "Wagen"}));
  EXPECT_EQ(BaumTexte(), (QStringList{"Fahrzeuge", "Loks", "Wagen"}));
  EXPECT_EQ(Lesen(vorlage), vorlageInhalt);
  EXPECT_TRUE(FahrzeugDatenbankGeladen);

  // Saves go to the new database, never to the template.
  FahrzeugForm->VST->expandAll();
  FahrzeugForm->FokusSetzen(FahrzeugForm->VSTModell->AlleKnoten().at(1));
  FahrzeugForm->NeuDirNameEdit->setText("Dampfloks");
  FahrzeugForm->NeuDirErstellenBtn->click();
  FahrzeugForm->SpeedBSave->click();
  EXPECT_EQ(DateiNamen(datei), (QStringList{"Fahrzeuge", "Loks", "Wagen", "Dampfloks"}));
  EXPECT_EQ(Lesen(vorlage), vorlageInhalt);
}

TEST(NurFahrzeugDatenbank, OhneDatenbankUndVorlageBleibtDerBaumLeerBisZumErstenSpeichern) {
  TTestProgramm p(NurDatenbank, false);
  ASSERT_TRUE(QFile::remove(p.Pfad("Data/Default.lda")));
  p.Start(NurDatenbank);
  EXPECT_TRUE(p.Dialoge.StartGezeigt().isEmpty()) << p.Dialoge.StartGezeigt().first().Text.toStdString();
  EXPECT_TRUE(BaumTexte().isEmpty());
  EXPECT_EQ(FahrzeugForm->windowTitle(), "FahrzeugForm");
  EXPECT_TRUE(FahrzeugDatenbankGeladen);
  EXPECT_FALSE(QFile::exists(p.Pfad("Data/Modelle.lda")));

  FahrzeugForm->NeuDirNameEdit->setText("Sammlung");
  FahrzeugForm->NeuDirErstellenBtn->click();
  FahrzeugForm->SpeedBSave->click();
  EXPECT_TRUE(p.Dialoge.Gezeigt().isEmpty());
  EXPECT_EQ(DateiNamen(p.Pfad("Data/Modelle.lda")), QStringList{"Sammlung"});
  EXPECT_FALSE(QFile::exists(p.Pfad("Data/Default.lda")));
}

TEST(NurFahrzeugDatenbank, VorDemOeffnenSchreibtDasSpeichernNichts) {
  // The windows exist and the tree holds another database (the start project's) when the mode
  // is set: until the show has opened Data/Modelle.lda, a save must not write the tree over it.
  TTestProgramm p;
  const QByteArray inhalt = DreiArtikel();
  p.DateiSchreiben("Data/Modelle.lda", inhalt);
  ASSERT_FALSE(FahrzeugForm->VSTModell->Leer());
  ASSERT_FALSE(FahrzeugForm->isVisible());
  KommandozeileAuswerten(NurDatenbank);
  EXPECT_TRUE(FahrzeugForm->SpeicherZiele().isEmpty());
  FahrzeugForm->SpeedBSave->click();
  EXPECT_EQ(Lesen(p.Pfad("Data/Modelle.lda")), inhalt);

  FahrzeugForm->show();
  EXPECT_TRUE(FahrzeugForm->StartDatenbankGeoeffnet());
  EXPECT_EQ(BaumTexte(), (QStringList{"Modelle", "Loks", "BR 01", "V 200", "Wagen", "Silberling"}));
  EXPECT_EQ(FahrzeugForm->SpeicherZiele(), QStringList{ProgrammPfad() + "Data/Modelle.lda"});
  FahrzeugForm->SpeedBSave->click();
  EXPECT_EQ(Lesen(p.Pfad("Data/Modelle.lda")), inhalt);
  EXPECT_TRUE(p.Dialoge.Gezeigt().isEmpty());
  KommandozeileAuswerten({"Kalvatron"});
}

}  // namespace KALVATRON_DATEI
