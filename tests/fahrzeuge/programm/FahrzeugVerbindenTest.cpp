// The vehicle database window's link to the station's locomotives: confirming a link asked for on
// the bus.

#include "fahrzeuge/FahrzeugForm.h"

#include "BusRekorder.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/Zug.h"
#include "fahrzeuge/ZugDatei.h"

#include <gtest/gtest.h>

namespace {

struct TLok {
  const char *Name;
  qint32 Adresse;
  const char *EcosID;
};

} // namespace

TEST(FahrzeugVerbinden, LokEcosIdIsConfirmedForTheTrainWithThatAddressAndId) {
  TTestProgramm P;
  ProjektName = "Test";
  CentraleTyp = 0;
  P.DateiSchreiben("Projekte/Test/.leer", "");
  // Two trains on address 3 (one with an id that is no number), one on 5 with the same id.
  const TLok loks[] = {{"A", 3, "1001"}, {"B", 3, "10x1"}, {"C", 5, "1001"}, {"D", 7, "0000"}};
  TFahrzeugBaum Baum;
  TFahrzeugKnoten *oben = Baum.NeuerKnoten(nullptr);
  oben->Daten.Art = "NodeLevel1";
  qint32 id = 1;
  for (const TLok &l : loks) {
    TFahrzeugKnoten *k = Baum.NeuerKnoten(oben);
    k->Daten.Art = "Lok";
    k->Daten.Name = k->Daten.LokName = l.Name;
    k->Daten.FahrzeugID = id++;
    k->Daten.Adresse = l.Adresse;
    k->Daten.EcosID = l.EcosID;
    k->Daten.MaxSpeed = 28;
  }
  ZugeErstellen(Baum);
  ASSERT_EQ(ZugListe.size(), 4);
  struct Fall {
    qint32 Id, Adresse;
    QString Verbunden; // names of the trains confirmed, in ZugListe order
  };
  const Fall faelle[] = {
      {1002, 3, ""}, {1001, 7, ""}, {1001, 3, "A"}, {1001, 5, "C"}, {0, 7, "D"},
  };
  for (const Fall &f : faelle) {
    for (TZug *z : ZugListe) z->ZugVerbunden = false;
    TBusRekorder Bus("VerbindenProbe", {WM_LOKECOSID_OK});
    NachrichtAnAlle(WM_LOKECOSID, f.Id, f.Adresse);
    QString verbunden;
    for (TZug *z : ZugListe)
      if (z->ZugVerbunden) verbunden += z->ZugName;
    EXPECT_EQ(verbunden, f.Verbunden) << f.Id << " " << f.Adresse;
    const QList<QPair<int, int>> erwartet =
        f.Verbunden.isEmpty() ? QList<QPair<int, int>>{} : QList<QPair<int, int>>{{f.Id, f.Adresse}};
    EXPECT_EQ(Bus.Paare(WM_LOKECOSID_OK), erwartet) << f.Id << " " << f.Adresse;
  }
}
