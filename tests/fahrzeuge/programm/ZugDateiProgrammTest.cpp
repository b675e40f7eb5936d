// The panels made from the vehicle database, and the trains file read into and written from the
// panels, the loco bar and the stops of a running program.

#include "fahrzeuge/ZugDatei.h"

#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/KalvatronForm.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/Zug.h"
#include "haltestellen/Haltestelle.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QFrame>
#include <QLabel>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

TFahrzeugKnoten *Lok(TFahrzeugBaum &b, TFahrzeugKnoten *Ordner, const QString &Name, qint32 Id,
                     qint32 Adresse, const QString &EcosID = "0000") {
  TFahrzeugKnoten *k = b.NeuerKnoten(Ordner);
  k->Daten.Art = "Lok";
  k->Daten.LokName = k->Daten.Name = Name;
  k->Daten.FahrzeugID = Id;
  k->Daten.Adresse = Adresse;
  k->Daten.EcosID = EcosID;
  k->Daten.MaxSpeed = 28;
  return k;
}

// Loks: BR 01 (id 3, address 3, functions), Köf (id 9, address 50, in the cabinet),
// ohne Adresse (id 4, address 0, station id 1005), verkauft (id 5, address 5, sold);
// a wagon with an address (id 6, address 7).
struct Datenbank {
  TFahrzeugBaum Baum;
  Datenbank() {
    TFahrzeugKnoten *oben = Baum.NeuerKnoten(nullptr);
    oben->Daten.Art = "NodeLevel1";
    TFahrzeugKnoten *loks = Baum.NeuerKnoten(oben);
    loks->Daten.Art = "NodeLevel1";
    TFahrzeugKnoten *br01 = Lok(Baum, loks, "BR 01", 3, 3, "1001");
    br01->Daten.FunktionAktiv1_8 = "10100001";
    br01->Daten.FunktionName1_8 = "Licht/Horn/Glocke/F4/F5/F6/F7/Kupplung";
    br01->Daten.FunktionIcon1_8 = "001003005007009011013005";
    br01->Daten.Funktionen9_16 = true;
    br01->Daten.FunktionAktiv9_16 = "01000000";
    br01->Daten.FunktionName9_16 = "a/Pfeife/c/d/e/f/g/h";
    br01->Daten.FunktionIcon9_16 = "000017000000000000000000";
    br01->Daten.Lokdatenformat = 1;
    br01->Daten.Folgeadresse1 = 201;
    br01->Daten.Folgeadresse2 = 202;
    br01->Daten.Folgeadresse3 = 203;
    br01->Daten.DekoderName = "LokPilot";
    br01->Daten.ZugArt = "GuterZug";
    TFahrzeugKnoten *koef = Lok(Baum, loks, QString::fromUtf8("Köf"), 9, 50);
    koef->Daten.ImSchrank = true;
    Lok(Baum, loks, "ohne Adresse", 4, 0, "1005");
    Lok(Baum, loks, "verkauft", 5, 5, "1006")->Daten.Verkauft = true;
    TFahrzeugKnoten *wagen = Lok(Baum, loks, "Wagen", 6, 7, "1007");
    wagen->Daten.Art = "Wagen";
  }
};

QStringList Namen() {
  QStringList l;
  for (TZug *z : ZugListe) l << z->ZugName;
  return l;
}

class ZugDateiProgramm : public ::testing::Test {
protected:
  void SetUp() override {
    ProjektName = "Test";
    CentraleTyp = 0;
    ZugDateiZustandZuruecksetzen();
    P.DateiSchreiben("Projekte/Test/.leer", "");
  }
  void TearDown() override {
    for (THaltestelle *h : HaltestelleListe) delete h;
    HaltestelleListe.clear();
  }
  THaltestelle *Haltestelle(const QString &Name) {
    auto *h = new THaltestelle();
    h->NameSetzen(Name);
    HaltestelleListe << h;
    return h;
  }
  TTestProgramm P;
};

} // namespace

TEST_F(ZugDateiProgramm, ZugeErstellenJeStationsTyp) {
  Datenbank d;
  struct Fall {
    qint32 Typ;
    QStringList Zuge;
  };
  const Fall faelle[] = {
      {0, {"BR 01", QString::fromUtf8("Köf")}},
      {4, {"BR 01", QString::fromUtf8("Köf")}},
      {1, {"BR 01", "ohne Adresse"}},
      {3, {"BR 01", "ohne Adresse"}},
      {7, {}},
  };
  for (const Fall &f : faelle) {
    CentraleTyp = f.Typ;
    ZugeErstellen(d.Baum);
    EXPECT_EQ(Namen(), f.Zuge) << f.Typ;
    for (int i = 0; i < ZugListe.size(); ++i) EXPECT_EQ(ZugListe[i]->ZugIndex, i);
  }
}

TEST_F(ZugDateiProgramm, PanelBekommtDieDatenDesSatzes) {
  Datenbank d;
  ZugeErstellen(d.Baum);
  ASSERT_EQ(ZugListe.size(), 2);
  TZug *z = ZugListe[0];
  EXPECT_EQ(z->ZugNr, 3);
  EXPECT_EQ(z->Adresse, 3);
  EXPECT_EQ(z->MaxSpeed, 28);
  EXPECT_EQ(z->objectName(), "Zug3");
  const bool vorhanden[17] = {false, true, false, true, false, false, false, false, true,
                              false, true, false, false, false, false, false, false};
  for (int n = 1; n <= 16; ++n) EXPECT_EQ(z->FunktionVorhanden[size_t(n)], vorhanden[n]) << n;
  EXPECT_EQ(z->FunktionenNamen[2], "Horn");
  EXPECT_EQ(z->FunktionenNamen[8], "Kupplung");
  EXPECT_EQ(z->FunktionenNamen[10], "Pfeife");
  EXPECT_EQ(z->FunktionIcon[3], 5);
  EXPECT_EQ(z->FunktionIcon[8], 5);
  EXPECT_EQ(z->FunktionIcon[10], 17);
  EXPECT_EQ(z->KupplungFunktionNr, 8); // the highest function with icon 5
  EXPECT_TRUE(z->Funktionen9_16);
  EXPECT_EQ(z->ZugArt, "GuterZug");
  EXPECT_EQ(z->Lokdatenformat, 1);
  EXPECT_EQ(z->EcosID, "1001");
  EXPECT_EQ(z->Folgeadresse3, 203);
  EXPECT_EQ(z->DekoderName, "LokPilot");
  EXPECT_EQ(z->ZugNameLabel->toolTip(),
            "MOTOROLA \n\rFolgeadresse1 F5-F8 201\n\rFolgeadresse2 F9-F12 202\n\rFolgeadresse3 F13-F16 203");
  EXPECT_EQ(ZugListe[1]->ZugNameLabel->toolTip(), "DCC 50");
  EXPECT_EQ(ZugListe[1]->KupplungFunktionNr, 0);
  // The loco in the cabinet is not offered in the loco bar.
  ASSERT_EQ(LokLeisteListe.size(), 1);
  EXPECT_EQ(LokLeisteListe[0], z);
  EXPECT_TRUE(z->isHidden());
}

TEST_F(ZugDateiProgramm, FehlendeDateiWirdVorgabe) {
  Datenbank d;
  ZugeErstellen(d.Baum);
  ASSERT_TRUE(Open_Zugdaten(ZugDateiPfad()));
  QStringList z;
  ASSERT_TRUE(TextDateiLesen(ZugDateiPfad(), z));
  EXPECT_EQ(z, ZugDateiVorgabe());
  EXPECT_TRUE(ZugdatenGeladen);
  ASSERT_TRUE(KalvatronForm->LokBtnPanel);
  EXPECT_FALSE(KalvatronForm->LokBtnPanel->isHidden());
  for (TZug *t : ZugListe) EXPECT_TRUE(t->ZugAbfahrtDatenBefehlListe.isEmpty());
}

// Two trains in the file (one has no panel), a stop listing an unknown train and one twice, and
// a stop that does not exist.
TEST_F(ZugDateiProgramm, HandgeschriebeneDatei) {
  Datenbank d;
  ZugeErstellen(d.Baum);
  THaltestelle *h1 = Haltestelle("Haltestelle1");
  THaltestelle *h2 = Haltestelle("Haltestelle2");
  const QStringList datei{
      "****************** Zugdaten  ********************",
      "Anzahl Zuge : 002",
      "++++++++++++++ Verschwunden++++++++++++++ ",
      "077", "300", "300", "1Sichtbar", "050 ZugAbfahrtDatenstart",
      "001 ZugAbfahrtDatenBefehlListe.Count",
      "00000001100500000999000Weg",
      "000 ZugAnkunftDatenBefehlListe.Count",
      "++++++++++++++ Köf++++++++++++++ ",
      "009", "420", "-20", "0Sichtbar", "012 ZugAbfahrtDatenstart",
      "001 ZugAbfahrtDatenBefehlListe.Count",
      "01702301400300000999042Licht an",
      "001 ZugAnkunftDatenBefehlListe.Count",
      "00000001100000000999042Ziel",
      "***************** ZugBtnPanel *********************",
      "ZugBtnPanel Left : 008", "ZugBtnPanel Top  : 880", "LokLeisteNichtSichtbar",
      "***************** Haltestellen *********************",
      "003 Haltestellen",
      "Haltestelle1", "004 Zuge", "050 Köf", "099 Unbekannt", "003 BR 01", "050 Köf",
      "Gibtsnicht", "001 Zuge", "003 BR 01",
      "Haltestelle2", "000 Zuge",
  };
  ASSERT_TRUE(TextDateiSchreiben(ZugDateiPfad(), datei));
  ASSERT_TRUE(Open_Zugdaten(ZugDateiPfad()));

  TZug *koef = ZugListe[1];
  EXPECT_EQ(koef->ZugNr, 9);
  EXPECT_EQ(koef->pos(), QPoint(420, -20));
  EXPECT_EQ(koef->Richtung, 0);
  EXPECT_TRUE(koef->Sichtbar);
  EXPECT_FALSE(koef->isHidden());
  EXPECT_EQ(koef->ZugAbfahrtDatenstart, 12);
  ASSERT_EQ(koef->ZugAbfahrtDatenBefehlListe.size(), 1);
  const TFahrstrassenBefehl &b = *koef->ZugAbfahrtDatenBefehlListe[0];
  EXPECT_EQ(b.HaltestelleNr, 0);
  EXPECT_EQ(b.FahrstrasseNr, 0);
  EXPECT_EQ(b.ZugOderMag, 1);
  EXPECT_EQ(b.BefehlAuswahl, 4);
  EXPECT_EQ(b.Speed, 3);
  EXPECT_EQ(b.KontaktNr, 999);
  EXPECT_EQ(b.Addresse, koef->ZugIndex); // the file's 042 is stale
  EXPECT_EQ(b.BefehlText, "Licht an");
  ASSERT_EQ(koef->ZugAnkunftDatenBefehlListe.size(), 1);
  EXPECT_EQ(koef->ZugAnkunftDatenBefehlListe[0]->BefehlText, "Ziel");
  // The train without a panel changed nothing.
  EXPECT_TRUE(ZugListe[0]->ZugAbfahrtDatenBefehlListe.isEmpty());
  EXPECT_TRUE(ZugListe[0]->isHidden());
  EXPECT_TRUE(KalvatronForm->LokBtnPanel->isHidden());

  ASSERT_EQ(h1->HaltestelleZuge.size(), 2);
  EXPECT_EQ(h1->HaltestelleZuge[0]->Adresse, 50);
  EXPECT_EQ(h1->HaltestelleZuge[1]->Adresse, 3);
  EXPECT_TRUE(h2->HaltestelleZuge.isEmpty());

  // Written back: the train without a panel and the missing stop are gone; an emptied entry of a
  // stop's list is neither written nor counted.
  auto *weg = new TZug(nullptr);
  h2->HaltestelleZuge << QPointer<TZug>(weg) << QPointer<TZug>(ZugListe[0]);
  delete weg;
  const QString kopie = P.Pfad("Projekte/Test/Kopie.Zug");
  ASSERT_TRUE(Save_Zugdaten(kopie));
  QStringList z;
  ASSERT_TRUE(TextDateiLesen(kopie, z));
  const int halte = int(z.indexOf("002 Haltestellen"));
  ASSERT_GE(halte, 0);
  EXPECT_EQ(z.mid(halte), (QStringList{"002 Haltestellen", "Haltestelle1", "002 Zuge", QString::fromUtf8("050 Köf"),
                                       "003 BR 01", "Haltestelle2", "001 Zuge", "003 BR 01"}));
  EXPECT_EQ(z[1], "Anzahl Zuge : 002");
  EXPECT_EQ(z[2], "++++++++++++++ BR 01++++++++++++++ ");
  const int k = int(z.indexOf(QString::fromUtf8("++++++++++++++ Köf++++++++++++++ ")));
  ASSERT_GE(k, 0);
  EXPECT_EQ(z.mid(k + 1, 6), (QStringList{"009", "420", "100", "0Sichtbar", "012 ZugAbfahrtDatenstart",
                                          "001 ZugAbfahrtDatenBefehlListe.Count"}));
  EXPECT_EQ(z[k + 7], "00000001400300000999001Licht an");
  EXPECT_TRUE(z.contains("LokLeisteNichtSichtbar"));
}

TEST_F(ZugDateiProgramm, ZahlFehlerMittenInDerDatei) {
  Datenbank d;
  ZugeErstellen(d.Baum);
  const QStringList datei{
      "****************** Zugdaten  ********************",
      "Anzahl Zuge : 002",
      "++++++++++++++ BR 01++++++++++++++ ",
      "003", "150", "160", "1Sichtbar", "020 ZugAbfahrtDatenstart",
      "000 ZugAbfahrtDatenBefehlListe.Count", "000 ZugAnkunftDatenBefehlListe.Count",
      "++++++++++++++ Köf++++++++++++++ ",
      "009", "4x0", "120", "1Sichtbar", "012 ZugAbfahrtDatenstart",
      "000 ZugAbfahrtDatenBefehlListe.Count", "000 ZugAnkunftDatenBefehlListe.Count",
      "***************** ZugBtnPanel *********************",
      "ZugBtnPanel Left : 008", "ZugBtnPanel Top  : 880", "LokLeisteNichtSichtbar",
      "***************** Haltestellen *********************", "000 Haltestellen",
  };
  ASSERT_TRUE(TextDateiSchreiben(ZugDateiPfad(), datei));
  QByteArray vorher;
  ASSERT_TRUE(DateiLesen(ZugDateiPfad(), vorher));
  const bool leisteVorher = KalvatronForm->LokBtnPanel->isHidden();
  P.Dialoge.Erwarte("Zeile 13:", mrOk);
  EXPECT_FALSE(Open_Zugdaten(ZugDateiPfad()));
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  // What came before the bad line is in place; the rest is not.
  EXPECT_EQ(ZugListe[0]->pos(), QPoint(150, 160));
  EXPECT_FALSE(ZugListe[0]->isHidden());
  EXPECT_EQ(ZugListe[1]->ZugAbfahrtDatenstart, ZugListe[1]->MaxSpeed);
  EXPECT_TRUE(ZugListe[1]->isHidden());
  EXPECT_EQ(KalvatronForm->LokBtnPanel->isHidden(), leisteVorher);
  // The file is left as it is for the rest of the run.
  EXPECT_FALSE(ZugdateiSicherGeladen(ZugDateiPfad()));
  EXPECT_FALSE(Save_Zugdaten(ZugDateiPfad()));
  QByteArray nachher;
  ASSERT_TRUE(DateiLesen(ZugDateiPfad(), nachher));
  EXPECT_EQ(nachher, vorher);
  EXPECT_TRUE(ZugdateiSicherGeladen(P.Pfad("Projekte/Test/Anders.Zug")));
}

TEST_F(ZugDateiProgramm, NegativePositionWirdHundert) {
  Datenbank d;
  ZugeErstellen(d.Baum);
  ZugListe[0]->move(-30, 400);
  ZugListe[0]->show();
  ZugListe[1]->SetLokDir(0);
  ASSERT_TRUE(Save_Zugdaten(ZugDateiPfad()));
  QStringList z;
  ASSERT_TRUE(TextDateiLesen(ZugDateiPfad(), z));
  EXPECT_EQ(z.mid(3, 4), (QStringList{"003", "100", "400", "1Sichtbar"}));
  const int k = int(z.indexOf(QString::fromUtf8("++++++++++++++ Köf++++++++++++++ ")));
  ASSERT_GE(k, 0);
  EXPECT_EQ(z[k + 4], "0Nicht Sichtbar");
  ZugListe[0]->hide();
  ASSERT_TRUE(Open_Zugdaten(ZugDateiPfad()));
  EXPECT_EQ(ZugListe[0]->pos(), QPoint(100, 400));
  EXPECT_FALSE(ZugListe[0]->isHidden());
  EXPECT_TRUE(ZugListe[1]->isHidden());
  EXPECT_EQ(ZugListe[1]->Richtung, 0);
}

// A wrong-case name is resolved once per open and per save, the error path included; the file
// it names is the real one.
TEST_F(ZugDateiProgramm, FalschGeschriebenerPfadWirdEinmalAufgeloest) {
  Datenbank d;
  ZugeErstellen(d.Baum);
  const QString falsch = P.Pfad("projekte/TEST/test.zug");
  quint64 n = PfadAufloesungen();
  ASSERT_TRUE(Open_Zugdaten(falsch)); // made from the default, in the real folder
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  ZugListe[0]->move(150, 160);
  n = PfadAufloesungen();
  ASSERT_TRUE(Save_Zugdaten(falsch));
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  QStringList z;
  ASSERT_TRUE(TextDateiLesen(P.Pfad("Projekte/Test/test.zug"), z));
  EXPECT_EQ(z.mid(3, 3), (QStringList{"003", "150", "160"}));

  // A file that cannot be read: one resolution, and the real file is kept under any spelling.
  ASSERT_TRUE(TextDateiSchreiben(ZugDateiPfad(), {"****************** Zugdaten  ********************", "x"}));
  P.Dialoge.Erwarte("kann nicht geladen werden", mrOk);
  n = PfadAufloesungen();
  EXPECT_FALSE(Open_Zugdaten(P.Pfad("PROJEKTE/test/TEST.ZUG")));
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  EXPECT_FALSE(ZugdateiSicherGeladen(ZugDateiPfad()));
  n = PfadAufloesungen();
  EXPECT_FALSE(Save_Zugdaten(P.Pfad("projekte/test/test.Zug")));
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  ASSERT_TRUE(TextDateiLesen(ZugDateiPfad(), z));
  EXPECT_EQ(z.size(), 2);
}

}  // namespace KALVATRON_DATEI
