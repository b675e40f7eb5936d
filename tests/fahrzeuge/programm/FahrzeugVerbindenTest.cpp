// The vehicle database window's link to the station's locomotives: the link panel on a station's
// list, taking a station loco over as answered, cancelling, and confirming a link asked for on the
// bus.

#include "fahrzeuge/FahrzeugForm.h"

#include "BusRekorder.h"
#include "DialogSkript.h"
#include "LogBuchRekorder.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/Zug.h"
#include "fahrzeuge/StationsLokDienst.h"
#include "fahrzeuge/ZugDatei.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// One train for the test: its name, its address and its station id as text, which may hold
// something that is not a number.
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
  // Two trains on address 3 (one with an id that is no number), one on 5 with the same id; two on 9
  // with the same id, each confirmed.
  const TLok loks[] = {{"A", 3, "1001"}, {"B", 3, "10x1"}, {"C", 5, "1001"}, {"D", 7, "0000"},
                       {"E", 9, "1005"}, {"F", 9, "1005"}};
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
  // ZugeErstellen turns each "Lok" node into one train in ZugListe, in tree order.
  ZugeErstellen(Baum);
  ASSERT_EQ(ZugListe.size(), 6);
  struct Fall {
    qint32 Id, Adresse;
    QString Verbunden; // names of the trains confirmed, in ZugListe order
  };
  const Fall faelle[] = {
      {1002, 3, ""}, {1001, 7, ""}, {1001, 3, "A"}, {1001, 5, "C"}, {0, 7, "D"}, {1005, 9, "EF"},
  };
  for (const Fall &f : faelle) {
    // Every flag is reset so only this case's message can set it.
    for (TZug *z : ZugListe) z->ZugVerbunden = false;
    // A new recorder per case collects only this case's WM_LOKECOSID_OK messages.
    TBusRekorder Bus("VerbindenProbe", {WM_LOKECOSID_OK});
    NachrichtAnAlle(WM_LOKECOSID, f.Id, f.Adresse);
    QString verbunden;
    for (TZug *z : ZugListe)
      if (z->ZugVerbunden) verbunden += z->ZugName;
    EXPECT_EQ(verbunden, f.Verbunden) << f.Id << " " << f.Adresse;
    // One confirmation per train confirmed.
    const QList<QPair<int, int>> erwartet(f.Verbunden.size(), {f.Id, f.Adresse});
    EXPECT_EQ(Bus.Paare(WM_LOKECOSID_OK), erwartet) << f.Id << " " << f.Adresse;
  }
}

namespace {

// A station's locomotive list as the station family lends it: one row per loco; a click reports it.
class TTestStationsLoks : public TStationsLokDienst {
public:
  QList<TStationsLok> Loks;
  QStandardItemModel Modell;
  bool Sortiert = false;
  int Angebunden = 0;
  // Fills one model row per loco (id, name, address) and sends a click on a row to the callback
  // with that loco; Angebunden counts the attachments so tests can check that the form let the
  // list go again.
  void Anbinden(QAbstractItemView *Ansicht, std::function<void(const TStationsLok &)> Gewaehlt) override {
    Modell.clear();
    for (const TStationsLok &l : Loks)
      Modell.appendRow({new QStandardItem(l.ID), new QStandardItem(l.Name), new QStandardItem(QString::number(l.Adresse))});
    Ansicht->setModel(&Modell);
    // The model is the context object, so Loesen can cut exactly this connection by naming the
    // model as receiver.
    QObject::connect(Ansicht, &QAbstractItemView::clicked, &Modell,
                     [this, Gewaehlt](const QModelIndex &i) { Gewaehlt(Loks[i.row()]); });
    ++Angebunden;
  }
  void Loesen(QAbstractItemView *Ansicht) override {
    // A view bound to some other model is left alone, and Angebunden is not decremented for it.
    if (Ansicht->model() != &Modell) return;
    Ansicht->setModel(nullptr);
    QObject::disconnect(Ansicht, nullptr, &Modell, nullptr);
    --Angebunden;
  }
  // Sortiert decides whether the form shows sort buttons; with them the list sits lower (y 80
  // instead of 60).
  bool Sortierbar() const override { return Sortiert; }
  void ListeSortieren(int) override {}
};

// "<keine>" makes a missing selection show up plainly in a failed comparison.
QString Gewaehlt(const QListWidget *l) {
  const QList<QListWidgetItem *> s = l->selectedItems();
  return s.isEmpty() ? QString("<keine>") : s[0]->text();
}

// "Alle" with the V 36 (address 7, MOTOROLA, 28 steps, F1 "alt", not linked) and the Köf.
class FahrzeugVerbindenPanel : public ::testing::Test {
protected:
  void SetUp() override {
    ProjektName = "Test";
    // Type 3 is the station type for which SetUp registers the loco service.
    CentraleTyp = 3;
    StartMitParameter = false;
    AnzahlLokAdressen = 200;
    P.DateiSchreiben("Projekte/Test/.leer", "");
    Datei = P.Pfad("Projekte/Test/Fahrzeuge20.lda");
    FahrzeugDatenbankDatei = Datei;
    TFahrzeugBaum b;
    TFahrzeugKnoten *alle = b.NeuerKnoten(nullptr);
    alle->Daten.Art = "NodeLevel1";
    alle->Daten.Name = "Alle";
    TFahrzeugKnoten *v36 = b.NeuerKnoten(alle);
    v36->Daten.Art = "Lok";
    v36->Daten.Name = v36->Daten.LokName = "V 36";
    v36->Daten.FahrzeugID = 13;
    v36->Daten.Adresse = 7;
    v36->Daten.Lokdatenformat = 1;
    v36->Daten.Fahrstufen = 28;
    v36->Daten.FunktionAktiv1_8 = "10000000";
    v36->Daten.FunktionName1_8 = "alt/b/c/d/e/f/g/h";
    TFahrzeugKnoten *koef = b.NeuerKnoten(alle);
    koef->Daten.Art = "Lok";
    koef->Daten.Name = koef->Daten.LokName = QString::fromUtf8("Köf");
    koef->Daten.FahrzeugID = 12;
    ASSERT_TRUE(b.Speichern(Datei));
    F = FahrzeugForm;
    ASSERT_TRUE(F);
    F->show();
    ASSERT_TRUE(F->DatenbankLaden(Datei));
    // Three station locos with addresses 0, 5 and 3000; the "F17 x" function lies beyond what the
    // form shows and should produce a log line.
    Station.Loks = {
        {"1001", 0, "Ae 6/6", "DCC", 28, {"F01 Licht", "F02 Horn/Pfiff", "F17 x"}},
        {"1002", 5, "Re 460", "MFX", 128, {"F09 Pfeife"}},
        {"1003", 3000, "Sx Lok", "SX32", 14, {}},
    };
    Station.Sortiert = true;
    StationsLokDienstSetzen(3, &Station);
  }
  void TearDown() override {
    // The panel is released before the service is unregistered, so the form does not keep the
    // member Station bound after the test.
    F->LokVerbindenLoesen();
    StationsLokDienstSetzen(3, nullptr);
    CentraleTyp = 0;
  }
  // The V 36 focused and shown afresh from its record.
  void V36Zeigen() {
    // The flag is cleared both before and after showing, because showing may set it.
    FahrzeugDatenGeaendert = false;
    for (TFahrzeugKnoten *k : F->VSTModell->AlleKnoten())
      if (k->Daten.Name == "V 36") {
        F->FokusSetzen(k);
        F->FahrzeugAnzeigen(&k->Daten);
      }
    FahrzeugDatenGeaendert = false;
  }
  void StationsLokKlicken(int Zeile) {
    QAbstractItemView *v = F->LokVerbindenVST;
    ASSERT_TRUE(v->model());
    const QModelIndex i = v->model()->index(Zeile, 0);
    // Clicks the centre of the row's first column.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
  }
  TTestProgramm P;
  TTestStationsLoks Station;
  TFahrzeugForm *F = nullptr;
  QString Datei;
};

} // namespace

TEST_F(FahrzeugVerbindenPanel, OkTakesTheClickedStationLocoOverAsAnswered) {
  struct Fall {
    int Lok;
    bool Name, Funktionen;
    QString LokName, LabelAdresse, Format, Stufen;
    bool F1;
    QString Edit1, Edit2, Edit9;
    bool F9_16, AdressBox, Log;
  };
  const Fall faelle[] = {
      {0, true, true, "Ae 6/6", "Adresse 200", "DCC", "28", true, " Licht", " Horn-Pfiff", "", false, false, true},
      {0, true, false, "Ae 6/6", "Adresse 200", "DCC", "28", true, "alt", "b", "Func9", false, false, false},
      {0, false, true, "V 36", "Adresse 200", "DCC", "28", true, " Licht", " Horn-Pfiff", "", false, false, true},
      {0, false, false, "V 36", "Adresse 200", "DCC", "28", true, "alt", "b", "Func9", false, false, false},
      {1, true, true, "Re 460", "Adresse 5", "MFX", "128", false, "", "", " Pfeife", true, false, false},
      {2, false, false, "V 36", "Adresse 7", "MOTOROLA", "14", true, "alt", "b", "Func9", false, true, false},
  };
  for (const Fall &f : faelle) {
    const std::string was = std::to_string(f.Lok) + " " + std::to_string(f.Name) + std::to_string(f.Funktionen);
    V36Zeigen();
    TLogBuchRekorder log;
    QTest::mouseClick(F->LokVerbindenButton, Qt::LeftButton);
    ASSERT_TRUE(F->LokVerbindenPanel->isVisible()) << was;
    // The link button is locked while the panel is open, and OK stays locked until a station loco
    // is clicked.
    EXPECT_FALSE(F->LokVerbindenButton->isEnabled());
    EXPECT_FALSE(F->LokVerbindenOKButton->isEnabled());
    EXPECT_EQ(F->LokVerbindenVST->y(), 80); // the ECoS 2 shows its sort buttons above
    const TStationsLok &l = Station.Loks[f.Lok];
    StationsLokKlicken(f.Lok);
    EXPECT_TRUE(F->LokVerbindenOKButton->isEnabled()) << was;
    EXPECT_EQ(F->LokVerbindenLabel->text(), "Lok mit " + l.ID + " verbinden");
    EXPECT_EQ(F->LokIDNeuLabel->text(), l.ID);
    EXPECT_EQ(F->LokNameNeuLabel->text(), l.Name);
    EXPECT_EQ(F->LokAdresseNeuLabel->text(), QString::number(l.Adresse));
    EXPECT_EQ(F->LokProtokolNeuLabel->text(), l.Protokoll);
    EXPECT_EQ(F->LokFahrstufenNeuLabel->text(), QString::number(l.Fahrstufen));
    EXPECT_EQ(F->LokECOSFunktionenListBox->count(), l.Funktionen.size());

    TDialogSkript s;
    // The questions must come in this order: name, then the address box if there is one, then
    // functions, then the restart notice.
    s.Erwarte(QString::fromUtf8("Lokname übernemen"), f.Name ? mrYes : mrNo);
    if (f.AdressBox) s.Erwarte("Die Adresse 3000", mrOk);
    s.Erwarte(QString::fromUtf8("Funktionen übernemen"), f.Funktionen ? mrYes : mrNo);
    s.Erwarte("Kalvatron muss neu gestartet um die Neue Lok zu gebrauchen!", mrOk);
    QTest::mouseClick(F->LokVerbindenOKButton, Qt::LeftButton);
    EXPECT_EQ(s.OffeneErwartungen(), 0) << was;
    EXPECT_FALSE(F->LokVerbindenPanel->isVisible()) << was;
    EXPECT_TRUE(F->LokVerbindenButton->isEnabled());
    EXPECT_TRUE(FahrzeugDatenGeaendert);
    // After OK the form has released the station list again.
    EXPECT_EQ(Station.Angebunden, 0) << was;
    EXPECT_EQ(F->EditEcosID->text(), l.ID) << was;
    EXPECT_EQ(F->LoknameEdit->text(), f.LokName) << was;
    EXPECT_EQ(F->LoknameEdit2->text(), f.LokName) << was;
    EXPECT_EQ(F->LabelAdresse->text(), f.LabelAdresse) << was;
    // The address list is checked only when the address was taken over; mid(8) strips "Adresse ".
    if (!f.AdressBox) { EXPECT_EQ(Gewaehlt(F->AdresseListBox), f.LabelAdresse.mid(8)) << was; }
    EXPECT_EQ(Gewaehlt(F->LokdatenformatListbox), f.Format) << was;
    EXPECT_EQ(Gewaehlt(F->FahrstufenListbox), f.Stufen) << was;
    EXPECT_EQ(F->FunktionCheckBox[1]->isChecked(), f.F1) << was;
    EXPECT_EQ(F->FunktionEdit[1]->text(), f.Edit1) << was;
    EXPECT_EQ(F->FunktionEdit[2]->text(), f.Edit2) << was;
    EXPECT_EQ(F->FunktionEdit[9]->text(), f.Edit9) << was;
    EXPECT_EQ(F->CheckBoxFunktionen9_16->isChecked(), f.F9_16) << was;
    // Only loco 0 with functions taken over logs a line, naming F17.
    EXPECT_EQ(log.Zeilen().size(), f.Log ? 1 : 0) << was;
    if (f.Log) { EXPECT_TRUE(log.Zeilen().last().contains("F17")) << was; }
  }
  // Taken over into the record and saved.
  TDialogSkript s;
  // The edits still hold the last case (loco 2), and any question during the takeover is answered
  // yes.
  s.AllesBeantworten(mrYes);
  TFahrzeugDaten *v36 = nullptr;
  for (TFahrzeugKnoten *k : F->VSTModell->AlleKnoten())
    if (k->Daten.Name == "V 36") v36 = &k->Daten;
  ASSERT_TRUE(v36);
  ASSERT_TRUE(F->FahrzeugUbernehmen(v36));
  EXPECT_EQ(v36->EcosID, "1003");
  EXPECT_EQ(v36->Adresse, 7);
  EXPECT_EQ(v36->Fahrstufen, 14);
  EXPECT_EQ(v36->Lokdatenformat, 1);
}

TEST_F(FahrzeugVerbindenPanel, WithoutAStationListOnlyCancelLeadsOut) {
  // Types 0 and 4 have no registered service, so there is no list (y 60) and OK can never be
  // enabled; type 3 is tried last and shows the list.
  for (int typ : {0, 4, 3}) {
    CentraleTyp = typ;
    V36Zeigen();
    const QString id = F->EditEcosID->text();
    QTest::mouseClick(F->LokVerbindenButton, Qt::LeftButton);
    ASSERT_TRUE(F->LokVerbindenPanel->isVisible());
    EXPECT_EQ(F->LokVerbindenVST->model() != nullptr, typ == 3) << typ;
    EXPECT_EQ(F->LokVerbindenVST->y(), typ == 3 ? 80 : 60) << typ;
    EXPECT_FALSE(F->LokVerbindenOKButton->isEnabled()) << typ;
    // Clicking a station loco first shows that cancelling also drops a pending choice.
    if (typ == 3) StationsLokKlicken(1);
    TDialogSkript s; // cancel asks nothing
    QTest::mouseClick(F->LokVerbindenAbbrechenButton, Qt::LeftButton);
    EXPECT_FALSE(F->LokVerbindenPanel->isVisible()) << typ;
    EXPECT_TRUE(F->LokVerbindenButton->isEnabled()) << typ;
    EXPECT_EQ(Station.Angebunden, 0) << typ;
    EXPECT_EQ(F->EditEcosID->text(), id) << typ;
    EXPECT_EQ(F->LoknameEdit->text(), "V 36") << typ;
    EXPECT_EQ(F->LabelAdresse->text(), "Adresse 7") << typ;
    EXPECT_EQ(F->FunktionEdit[1]->text(), "alt") << typ;
    EXPECT_TRUE(s.Gezeigt().isEmpty()) << typ;
  }
}

}  // namespace KALVATRON_DATEI
