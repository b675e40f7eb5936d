// The vehicle database window's tree and its actions: selection and button states, new and
// delete of articles and folders, saving to the two files, a damaged file, drops.

#include "fahrzeuge/FahrzeugForm.h"

#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/ProjektDatei.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

class FahrzeugFenster : public ::testing::Test {
protected:
  void SetUp() override {
    ProjektName = "Test";
    CentraleTyp = 0;
    StartMitParameter = false;
    P.DateiSchreiben("Projekte/Test/.leer", "");
    Eigen = P.Pfad("Projekte/Test/Fahrzeuge20.lda");
    FahrzeugDatenbankDatei = Eigen;
    // Top "Alle" with "Loks" (BR 01 address 5, Köf address 0) and the empty "Wagen".
    TFahrzeugBaum b;
    TFahrzeugKnoten *alle = Ordner(b, nullptr, "Alle");
    TFahrzeugKnoten *loks = Ordner(b, alle, "Loks");
    Artikel(b, loks, "BR 01", "Lok", 5, 11);
    Artikel(b, loks, QString::fromUtf8("Köf"), "Lok", 0, 12);
    Ordner(b, alle, "Wagen");
    ASSERT_TRUE(b.Speichern(Eigen));
    F = FahrzeugForm;
    ASSERT_TRUE(F);
    ASSERT_TRUE(F->DatenbankLaden(Eigen));
    F->VST->expandAll();
  }
  static TFahrzeugKnoten *Ordner(TFahrzeugBaum &b, TFahrzeugKnoten *e, const QString &n) {
    TFahrzeugKnoten *k = b.NeuerKnoten(e);
    k->Daten.Art = "NodeLevel1";
    k->Daten.Name = k->Daten.LokName = n;
    return k;
  }
  static TFahrzeugKnoten *Artikel(TFahrzeugBaum &b, TFahrzeugKnoten *e, const QString &n,
                                  const QString &Art, qint32 Adresse, qint32 Id) {
    TFahrzeugKnoten *k = b.NeuerKnoten(e);
    k->Daten.Art = Art;
    k->Daten.Name = k->Daten.LokName = n;
    k->Daten.Adresse = Adresse;
    k->Daten.FahrzeugID = Id;
    return k;
  }
  TFahrzeugKnoten *Knoten(const QString &Name) const {
    for (TFahrzeugKnoten *k : F->VSTModell->AlleKnoten())
      if (k->Daten.Name == Name) return k;
    return nullptr;
  }
  QStringList GespeicherteNamen(const QString &Datei) const {
    TFahrzeugBaum b;
    QStringList l;
    if (!b.Laden(Datei)) return {"<nicht lesbar>"};
    b.FuerAlle([&](TFahrzeugKnoten &k) { l << k.Daten.Name; });
    return l;
  }
  TTestProgramm P;
  TFahrzeugForm *F = nullptr;
  QString Eigen;
};

} // namespace

TEST_F(FahrzeugFenster, KnopfZustaendeFolgenDemKnoten) {
  struct Fall {
    const char *Knoten;
    bool Neu, Loeschen, NeuDir, LoeschenDir, ArtikelSichtbar;
  };
  const Fall faelle[] = {
      {"Alle", false, false, true, false, false},
      {"Loks", true, false, true, false, false},
      {"Wagen", true, false, true, true, false},
      {"BR 01", false, true, false, false, true},
  };
  for (const Fall &f : faelle) {
    F->FokusSetzen(Knoten(f.Knoten));
    EXPECT_EQ(F->NewSpeedBtn->isEnabled(), f.Neu) << f.Knoten;
    EXPECT_EQ(F->DeleteSpeedBtn->isEnabled(), f.Loeschen) << f.Knoten;
    EXPECT_EQ(F->NeuDirSpeedBtn->isEnabled(), f.NeuDir) << f.Knoten;
    EXPECT_EQ(F->DeleteDirSpeedB->isEnabled(), f.LoeschenDir) << f.Knoten;
    EXPECT_EQ(!F->AdressePanel->isHidden(), f.ArtikelSichtbar) << f.Knoten;
    EXPECT_EQ(AktuellerFahrzeugDatensatz != nullptr, f.ArtikelSichtbar) << f.Knoten;
  }
  EXPECT_EQ(AktuellerFahrzeugDatensatz, &Knoten("BR 01")->Daten);
}

// What the main window reads of the database for a station's hand-over: the articles in tree
// order without the folders, with the three fields it sends and the sold flag; the tree redraws
// again afterwards. An emptied tree is reported as empty.
TEST_F(FahrzeugFenster, DasHauptfensterLiestDieArtikelDesBaums) {
  TFahrzeugDaten &br01 = Knoten("BR 01")->Daten;
  br01.Lokdatenformat = 2;
  br01.Fahrstufen = 28;
  Knoten(QString::fromUtf8("Köf"))->Daten.Verkauft = true;
  ASSERT_TRUE(F->VST->updatesEnabled());
  EXPECT_FALSE(FahrzeugDienst().FahrzeugDatenbankLeer());
  const QList<TLokDatenbankLok> loks = FahrzeugDienst().FahrzeugDatenbankLoks();
  ASSERT_EQ(loks.size(), 2);
  EXPECT_EQ(loks[0].Adresse, 5);
  EXPECT_EQ(loks[0].Lokdatenformat, 2);
  EXPECT_EQ(loks[0].Fahrstufen, 28);
  EXPECT_FALSE(loks[0].Verkauft);
  EXPECT_EQ(loks[1].Adresse, 0);
  EXPECT_TRUE(loks[1].Verkauft);
  EXPECT_TRUE(F->VST->updatesEnabled());

  const QString leer = P.Pfad("Projekte/Test/Leer.lda");
  ASSERT_TRUE(TFahrzeugBaum().Speichern(leer));
  ASSERT_TRUE(F->DatenbankLaden(leer));
  EXPECT_TRUE(FahrzeugDienst().FahrzeugDatenbankLeer());
  EXPECT_TRUE(FahrzeugDienst().FahrzeugDatenbankLoks().isEmpty());
}

TEST_F(FahrzeugFenster, ArtikelErstellen) {
  // Nothing chosen: the message, nothing created.
  F->FokusSetzen(Knoten("Loks"));
  F->NewSpeedBtnClick();
  EXPECT_FALSE(F->PanelLokOderWagen->isHidden());
  P.Dialoge.Erwarte("Bitte Lok oder Wagen");
  F->ErstellenBtnClick();
  EXPECT_EQ(F->VSTModell->AnzahlKnoten(), 5);

  // A level-0 folder or an article focused: nothing is created, the panel is hidden.
  F->NeueLokRadioButton->setChecked(true);
  for (const char *n : {"Alle", "BR 01"}) {
    F->FokusSetzen(Knoten(n));
    F->NewSpeedBtnClick();
    F->ErstellenBtnClick();
    EXPECT_EQ(F->VSTModell->AnzahlKnoten(), 5) << n;
    EXPECT_TRUE(F->PanelLokOderWagen->isHidden()) << n;
  }

  // Under a level-1 folder: a new "Lok" with the next id and picture number, saved to both
  // files (the database in use and the project's own).
  const QString anderes = P.Pfad("Projekte/Test/Alternative.lda");
  FahrzeugDatenbankDatei = anderes;
  F->FokusSetzen(Knoten("Wagen"));
  const qint32 bild = LetzterBildIndex;
  F->NeuerWagenRadioButton->setChecked(true);
  F->ErstellenBtnClick();
  TFahrzeugKnoten *neu = Knoten("Neu");
  ASSERT_TRUE(neu);
  EXPECT_EQ(neu->Ebene(), 2);
  EXPECT_EQ(neu->Daten.LokName, "Neu");
  EXPECT_EQ(neu->Daten.Art, "Wagen");
  EXPECT_EQ(neu->Daten.FahrzeugID, 13);
  EXPECT_EQ(neu->Daten.BildIndex, bild + 1);
  EXPECT_EQ(F->imagelist20x80.size(), bild + 2);
  EXPECT_EQ(AktuellerFahrzeugDatensatz, &neu->Daten);
  EXPECT_TRUE(F->DeleteSpeedBtn->isEnabled());
  EXPECT_FALSE(F->NewSpeedBtn->isEnabled());
  EXPECT_TRUE(F->PanelLokOderWagen->isHidden());
  const QStringList erwartet{"Alle", "Loks", "BR 01", QString::fromUtf8("Köf"), "Wagen", "Neu"};
  EXPECT_EQ(GespeicherteNamen(anderes), erwartet);
  EXPECT_EQ(GespeicherteNamen(Eigen), erwartet);
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

TEST_F(FahrzeugFenster, ArtikelLoeschen) {
  // A loco without address: asked without the restart line, no restart.
  F->FokusSetzen(Knoten(QString::fromUtf8("Köf")));
  P.Dialoge.Erwarte(QString::fromUtf8("Lok : Köf loesschen ? "), mrYes);
  F->DeleteSpeedBtnClick();
  EXPECT_FALSE(Knoten(QString::fromUtf8("Köf")));
  EXPECT_FALSE(P.Dialoge.GezeigteTexte().last().contains("neu gestartet"));
  EXPECT_TRUE(P.Shell.Gestartet.isEmpty());
  EXPECT_EQ(AktuellerFahrzeugDatensatz, nullptr);
  EXPECT_EQ(GespeicherteNamen(Eigen), (QStringList{"Alle", "Loks", "BR 01", "Wagen"}));

  // No: nothing happens.
  F->FokusSetzen(Knoten("BR 01"));
  P.Dialoge.Erwarte("neu gestartet", mrNo);
  F->DeleteSpeedBtnClick();
  EXPECT_TRUE(Knoten("BR 01"));

  // A loco with a panel: the restart.
  P.Dialoge.Erwarte("Kalvatron wird nach dem lösschen neu gestartet", mrYes);
  F->DeleteSpeedBtnClick();
  EXPECT_FALSE(Knoten("BR 01"));
  EXPECT_EQ(P.Shell.Gestartet.size(), 1);
  EXPECT_EQ(GespeicherteNamen(Eigen), (QStringList{"Alle", "Loks", "Wagen"}));
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

TEST_F(FahrzeugFenster, OrdnerAnlegenUndLoeschen) {
  F->FokusSetzen(Knoten("Alle"));
  F->NeuDirSpeedBtnClick();
  EXPECT_FALSE(F->NeuDirPanel->isHidden());
  P.Dialoge.Erwarte("Bitte einen Namen");
  F->NeuDirErstellenBtnClick();
  EXPECT_FALSE(F->NeuDirPanel->isHidden());
  F->NeuDirNameEdit->setText("Digital");
  F->NeuDirErstellenBtnClick();
  TFahrzeugKnoten *d = Knoten("Digital");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Ebene(), 1);
  EXPECT_EQ(d->Daten.Art, "NodeLevel1");
  EXPECT_EQ(d->Daten.LokName, "Digital");
  EXPECT_TRUE(F->NeuDirPanel->isHidden());
  // Not saved here.
  EXPECT_FALSE(GespeicherteNamen(Eigen).contains("Digital"));
  // Beside a level-1 folder the new folder is its sibling, never an article.
  F->FokusSetzen(Knoten("Loks"));
  F->NeuDirNameEdit->setText("Zubehör");
  F->NeuDirErstellenBtnClick();
  EXPECT_EQ(Knoten("Zubehör")->Ebene(), 1);

  P.Dialoge.Erwarte("Verzeichnis nicht leer !!!");
  F->FokusSetzen(Knoten("Loks"));
  F->DeleteDirSpeedBClick();
  EXPECT_TRUE(Knoten("Loks"));
  F->FokusSetzen(Knoten("Digital"));
  P.Dialoge.Erwarte(QString::fromUtf8("Verzeichnis Digital lösschen ?"), mrYes);
  F->DeleteDirSpeedBClick();
  EXPECT_FALSE(Knoten("Digital"));
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

TEST_F(FahrzeugFenster, AllesLoeschenUndBildnummern) {
  F->ImageListErstellen();
  EXPECT_EQ(Knoten("BR 01")->Daten.BildIndex, 1);
  EXPECT_EQ(Knoten(QString::fromUtf8("Köf"))->Daten.BildIndex, 2);
  EXPECT_EQ(F->imagelist20x80.size(), 3);
  EXPECT_EQ(LetzterBildIndex, 2);
  EXPECT_FALSE(F->alleslosschenMenu->isVisible());
  F->FokusSetzen(Knoten("BR 01"));
  F->alleslosschenMenuClick();
  EXPECT_EQ(F->VSTModell->AnzahlKnoten(), 3);
  EXPECT_EQ(AktuellerFahrzeugDatensatz, nullptr);
  EXPECT_EQ(F->imagelist20x80.size(), 1);
}

TEST_F(FahrzeugFenster, BeschaedigteDateiWirdNichtUeberschrieben) {
  QByteArray gut;
  ASSERT_TRUE(DateiLesen(Eigen, gut));
  const QString kaputt = P.Pfad("Projekte/Test/Kaputt.lda");
  ASSERT_TRUE(DateiAtomarSchreiben(kaputt, gut.left(gut.size() - 9)));
  F->FokusSetzen(Knoten("BR 01"));
  P.Dialoge.Erwarte("Kaputt.lda kann nicht geladen werden");
  EXPECT_FALSE(F->DatenbankLaden(kaputt));
  EXPECT_TRUE(F->VSTModell->Leer());
  EXPECT_EQ(AktuellerFahrzeugDatensatz, nullptr);
  // Neither the damaged file nor the project's own file is written over by an empty tree.
  FahrzeugDatenbankDatei = kaputt;
  P.Dialoge.Erwarte("kann nicht gespeichert werden");
  F->SpeedBSaveClick();
  QByteArray jetzt;
  ASSERT_TRUE(DateiLesen(kaputt, jetzt));
  EXPECT_EQ(jetzt, gut.left(gut.size() - 9));
  ASSERT_TRUE(DateiLesen(Eigen, jetzt));
  EXPECT_EQ(jetzt, gut);
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

TEST_F(FahrzeugFenster, OrdnerImBaumUmbenennenSpeichert) {
  FahrzeugDatenbankFormat = 23;
  ASSERT_TRUE(F->VSTModell->setData(F->VSTModell->IndexVon(Knoten("Wagen")), "Waggons"));
  EXPECT_TRUE(GespeicherteNamen(Eigen).contains("Waggons"));
}

TEST_F(FahrzeugFenster, FremdeAblageNurMeldung) {
  // A drop from outside the tree (or of another kind of data) changes nothing.
  QMimeData m;
  m.setText("BR 01");
  QDropEvent e(QPointF(10, 10), Qt::MoveAction, &m, Qt::LeftButton, Qt::NoModifier);
  P.Dialoge.Erwarte("Diese Funktionalität ist nicht implementiert!");
  F->VST->VSTDragDrop(&e);
  EXPECT_EQ(F->VSTModell->AnzahlKnoten(), 5);
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  // Where a drop lands in a row of 20 pixels.
  const QRect zeile(0, 100, 200, 20);
  EXPECT_EQ(TFahrzeugBaumAnsicht::AblageFuer(zeile, QPoint(5, 101)), TAblage::Davor);
  EXPECT_EQ(TFahrzeugBaumAnsicht::AblageFuer(zeile, QPoint(5, 110)), TAblage::Hinein);
  EXPECT_EQ(TFahrzeugBaumAnsicht::AblageFuer(zeile, QPoint(5, 118)), TAblage::Dahinter);
}

// A new project's vehicle database comes from the shipped Data/Default.lda when the project
// settings are read.
TEST_F(FahrzeugFenster, NeuesProjektBekommtDieVorlage) {
  ProjektName = "Neu";
  P.DateiSchreiben("Projekte/Neu/.leer", "");
  P.Dialoge.AllesBeantworten(mrOk);
  ASSERT_TRUE(ProjektDateiLesen(ProjektEinstellungenPfad("Neu")));
  EXPECT_TRUE(QFile::exists(P.Pfad("Projekte/Neu/Fahrzeuge20.lda")));
  QStringList namen;
  F->VSTModell->FuerAlle([&](TFahrzeugKnoten &k) { namen << k.Daten.Name; });
  EXPECT_EQ(namen, (QStringList{"Fahrzeuge", "Loks", "Wagen"}));
  EXPECT_EQ(FahrzeugDatenbankFormat, 23);
}

TEST_F(FahrzeugFenster, ArtikelKopieren) {
  TFahrzeugKnoten *br = Knoten("BR 01");
  br->Daten.Preis = 250;
  br->Daten.HtmlHersteller = "Roco";
  br->Daten.EcosID = "1003";
  F->FokusSetzen(br);
  F->VSTPopupMenuKopierenClick();
  const QList<TFahrzeugKnoten *> alle = F->VSTModell->AlleKnoten();
  ASSERT_EQ(alle.size(), 6);
  TFahrzeugKnoten *k = alle[4]; // the last child of "Loks"
  EXPECT_EQ(k->Eltern, br->Eltern);
  EXPECT_EQ(k->Daten.LokName, "BR 01");
  EXPECT_EQ(k->Daten.Name, ""); // not copied
  EXPECT_EQ(k->Daten.Preis, 250);
  EXPECT_EQ(k->Daten.HtmlHersteller, "Roco");
  EXPECT_EQ(k->Daten.Adresse, 0);
  EXPECT_EQ(k->Daten.EcosID, "0000");
  EXPECT_EQ(k->Daten.FahrzeugID, 13);
  // The picture numbers are rebuilt afterwards: the copy is the third article.
  EXPECT_EQ(k->Daten.BildIndex, 3);
  EXPECT_EQ(GespeicherteNamen(Eigen).size(), 6);
}

TEST_F(FahrzeugFenster, SpeicherZiele) {
  const QString eigen = P.Pfad("Projekte/Test/Fahrzeuge20.lda");
  struct Fall {
    const char *Name;
    bool Parameter;
    QString StartDatei, Datei;
    QStringList Ziele;
  };
  const Fall faelle[] = {
      {"eigene Datenbank", false, "", eigen, {eigen}},
      {"eigene, anders geschrieben", false, "", P.Pfad("projekte/test/fahrzeuge20.LDA"), {P.Pfad("projekte/test/fahrzeuge20.LDA")}},
      {"alternative mit Spiegel", false, "", "/tmp/anders.lda", {"/tmp/anders.lda", eigen}},
      {"keine geladen", false, "", "", {}},
      // Before the window's show has opened Data/Modelle.lda (the tree holds the project's database).
      {"nur Datenbank, noch nicht geöffnet", true, "Modelle.lda", eigen, {}},
      {"Name mit Ordner", true, "../Modelle.lda", eigen, {}},
  };
  for (const Fall &f : faelle) {
    StartMitParameter = f.Parameter;
    StartDatenbankDatei = f.StartDatei;
    FahrzeugDatenbankDatei = f.Datei;
    EXPECT_EQ(F->SpeicherZiele(), f.Ziele) << f.Name;
  }
  StartMitParameter = false;
}

}  // namespace KALVATRON_DATEI
