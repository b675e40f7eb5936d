// The main window's bus handlers: the Central Station 2 hand-over, feedback modules, accessory
// reports and names, connection reports in operation and in the plan editor.

#include "KalvatronFormTestHilfe.h"
#include "TestProgramm.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/LogBuchForm.h"
#include "rahmen/SystemForm.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisKontaktListe.h"
#include "gleisbild/MagnetArtikelListe.h"

#include <QAction>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {
// Members are built in declaration order, so the comma expression in Gestartet starts the program
// right after Programm and before the neighbour stubs and the probe are constructed.
struct BusTest : ::testing::Test {
  TTestProgramm Programm{{"Kalvatron"}, false};
  bool Gestartet = (KalvatronProgrammStarten(Programm), true);
  TTestNachbarn Nachbarn;
  TSondenFenster Sonde;
};

} // namespace

TEST_F(BusTest, CentralStation2HandOverListsUnsoldLocosWithAddressEndMarksAndContactCount) {
  CentraleTyp = 4;
  AnzahlGleiskontakte = 48;
  Nachbarn.DatenbankLeer = false;
  // Unsold locos with addresses 3, 0 and 78, a sold one with 5.
  Nachbarn.Loks = {{3, 1, 28, false}, {0, 2, 14, false}, {78, 0, 128, false}, {5, 1, 27, true}};
  // The Central Station 2 window on the bus answers the end marks itself (the probe does not).

  NachrichtAnAlle(WM_VERBUNDEN, 4, 0);

  // Keeps only the probe records of the listed messages, in the order they arrived.
  const auto folge = Sonde.Nur({WM_LOK_DATEN_1, WM_LOK_DATEN_2, WM_S88_MAX, WM_LOK_DATEN_CHANGE_1,
                                WM_LOK_DATEN_CHANGE_2});
  QList<std::pair<int, std::pair<qint32, qint32>>> ist;
  for (const auto &e : folge) ist.append({e.Msg, {e.WParam, e.LParam}});
  // The nested exchange: the Central Station 2 window, before the probe on the bus, answers each
  // end mark at once, so list 2 and both answers reach the probe before the end mark that caused
  // them; the contact count comes last.
  const QList<std::pair<int, std::pair<qint32, qint32>>> soll = {
      {WM_LOK_DATEN_1, {3, 1}},        {WM_LOK_DATEN_1, {78, 0}},         {WM_LOK_DATEN_2, {3, 28}},
      {WM_LOK_DATEN_2, {78, 128}},     {WM_LOK_DATEN_CHANGE_2, {0, 0}},   {WM_LOK_DATEN_2, {999, 0}},
      {WM_LOK_DATEN_CHANGE_1, {0, 0}}, {WM_LOK_DATEN_1, {999, 0}},        {WM_S88_MAX, {4, 48}}};
  // Each list ends with address 999 as its end mark, and the contact count 48 follows with
  // CentraleTyp 4.
  EXPECT_EQ(ist, soll);
  EXPECT_TRUE(Verbunden);
  EXPECT_EQ(GleisbildModus, 1);
  EXPECT_EQ(KalvatronForm->StatusText(0), "Verbunden mit Central Station 2");
  EXPECT_EQ(KalvatronForm->StatusText(1), " Loks eingelesen");
  EXPECT_EQ(KalvatronForm->VerbindenMenu->text(), "Zentrale Trennen");
}

// With an empty database nothing is broadcast; the probe's single record is the connection report
// itself.
TEST_F(BusTest, CentralStation2WithEmptyDatabaseBroadcastsNothing) {
  CentraleTyp = 4;
  Nachbarn.DatenbankLeer = true;
  Sonde.CS2Antworten = true;
  NachrichtAnAlle(WM_VERBUNDEN, 4, 0);
  EXPECT_EQ(Sonde.Nur({WM_LOK_DATEN_1, WM_LOK_DATEN_2, WM_S88_MAX}).size(), 0);
  // Only the report itself reached the probe.
  EXPECT_EQ(Sonde.Liste.size(), 1);
}

TEST_F(BusTest, OtherStationsGetNoLocoListOnLogOn) {
  // Station types 0 to 3 get neither a loco list nor a contact count when they log on.
  for (int typ : {0, 1, 2, 3}) {
    CentraleTyp = typ;
    Nachbarn.DatenbankLeer = false;
    Nachbarn.Loks = {{3, 1, 28, false}};
    Sonde.Liste.clear();
    NachrichtAnAlle(WM_VERBUNDEN, typ, 0);
    EXPECT_EQ(Sonde.Nur({WM_LOK_DATEN_1, WM_S88_MAX}).size(), 0) << typ;
  }
  // The import texts of panel 1.
  CentraleTyp = 2;
  NachrichtAnAlle(WM_VERBUNDEN, 2, 0);
  EXPECT_EQ(KalvatronForm->StatusText(0), "Verbunden mit Ecos 1 ");
  EXPECT_EQ(KalvatronForm->StatusText(1), "Modus : Daten werden von ECOS 1 gelesen");
}

TEST_F(BusTest, FeedbackModulesSetSixteenContactsOnlyWhenWholeModuleFits) {
  struct Fall {
    int Anzahl;   // AnzahlGleiskontakte
    int Modul;
    int Bits;
    QList<int> Belegt; // contacts occupied afterwards (all others free)
    bool Behandelt;
  };
  // Module m covers contacts 16*(m-1)+1 to 16*m, and bit i sets contact first+i. For example,
  // 0x0005 on module 1 sets bits 0 and 2, which are contacts 1 and 3, while 0x8001 on module 2
  // gives contacts 17 and 32. Module 6 (81 to 96) fits 96 contacts, module 7 does not, and modules
  // 0 and -1 are rejected.
  const Fall Faelle[] = {
      {96, 6, 0xFFFF, {81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96}, true},
      {96, 7, 0xFFFF, {}, false},
      {96, 1, 0x0005, {1, 3}, true},
      {96, 0, 0xFFFF, {}, false},
      {96, -1, 0xFFFF, {}, false},
      {40, 2, 0x8001, {17, 32}, true},
      // 40 contacts: module 3 (contacts 33..48) does not fit and is not handled.
      {40, 3, 0xFFFF, {}, false},
  };
  for (const Fall &f : Faelle) {
    // Even contacts start occupied, so both a cleared bit inside the module (contacts 2 and 4 in
    // module 1) and untouched contacts outside it can be told apart.
    for (int k = 1; k <= 96; ++k) GleisKontaktListe.SetBelegt(k, k % 2 == 0); // a known pattern
    AnzahlGleiskontakte = f.Anzahl;
    NachrichtAnAlle(WM_S88_CHANGE2, f.Modul, f.Bits);
    for (int k = 1; k <= 96; ++k) {
      const int erste = 16 * (f.Modul - 1) + 1;
      const bool imModul = f.Behandelt && k >= erste && k < erste + 16;
      const bool soll = imModul ? f.Belegt.contains(k) : k % 2 == 0;
      EXPECT_EQ(GleisKontaktListe.Belegt(k), soll) << "Modul " << f.Modul << " Kontakt " << k;
    }
  }
}

TEST_F(BusTest, SingleContactReportsOutsideTheListChangeNothing) {
  // LParam 1 marks a contact occupied and 2 marks it free. Contacts 0 and 97 lie outside 1 to 96
  // and are ignored.
  NachrichtAnAlle(WM_S88_CHANGE, 5, 1);
  EXPECT_TRUE(GleisKontaktListe.Belegt(5));
  NachrichtAnAlle(WM_S88_CHANGE, 5, 2);
  EXPECT_FALSE(GleisKontaktListe.Belegt(5));
  NachrichtAnAlle(WM_S88_CHANGE, 96, 1);
  EXPECT_TRUE(GleisKontaktListe.Belegt(96));
  for (int k = 1; k <= 96; ++k) GleisKontaktListe.SetBelegt(k, false);
  NachrichtAnAlle(WM_S88_CHANGE, 0, 1);
  NachrichtAnAlle(WM_S88_CHANGE, 97, 1);
  for (int k = 1; k <= 96; ++k) EXPECT_FALSE(GleisKontaktListe.Belegt(k)) << k;
}

TEST_F(BusTest, AccessoryReportFindsItsElementThroughTheTableAndLogsAnError) {
  // Turnout 250 sits exactly at the table's top end, so 251 falls outside it.
  AnzahlMagnetArtikel = 250;
  auto *weiche = new TGleisBildElement(KalvatronForm);
  weiche->Art = 2;
  weiche->MagnetArtNr = 250;
  KalvatronForm->KomponenteHinzufuegen(weiche);

  // Before the table is built nothing happens.
  MagnetArtikelListeGefuellt = false;
  NachrichtAnAlle(WM_MAG_CHANGE, 250, 1);
  EXPECT_TRUE(Nachbarn.Stellungen.isEmpty());

  SystemForm->MagnetArtikelListeFullen();
  NachrichtAnAlle(WM_MAG_CHANGE, 250, 1);
  NachrichtAnAlle(WM_MAG_CHANGE, 12, 1); // no element
  NachrichtAnAlle(WM_MAG_CHANGE, 251, 0); // outside the table
  // Only the report for 250 reaches the element, recorded as the number followed by the position.
  EXPECT_EQ(Nachbarn.Stellungen, (QList<qint32>{250, 1}));

  // An element that fails to take the position: a red log line, the program goes on.
  Nachbarn.StellungWirft = true;
  NachrichtAnAlle(WM_MAG_CHANGE, 250, 0);
  ASSERT_TRUE(LogBuchForm);
  EXPECT_TRUE(LogBuchForm->Zeilen().join("\n").contains("Fehler bei Weiche (250 stellen"));
}

TEST_F(BusTest, AccessoryNamesGoToTheHintsAndAreAnswered) {
  AnzahlMagnetArtikel = 20;
  auto *weiche = new TGleisBildElement(KalvatronForm);
  weiche->Art = 2;
  weiche->MagnetArtNr = 7;
  KalvatronForm->KomponenteHinzufuegen(weiche);
  // The display's two signals use numbers 12 and 13; its buttons are plain QWidgets carrying the
  // button object names.
  auto *block = new TGleisBildElement(KalvatronForm);
  block->Art = 10;
  block->MagnetArtNr0 = 12;
  block->MagnetArtNr1 = 13;
  auto *links = new QWidget(block);
  links->setObjectName("ImageLinks");
  auto *rechts = new QWidget(block);
  rechts->setObjectName("ImageRechts");
  KalvatronForm->KomponenteHinzufuegen(block);

  // Without the table: no hint, but the answer "not found" is still sent.
  MagnetArtikelListeGefuellt = false;
  NachrichtAnAlle(WM_MAGIDSENDEN, 7, 0, "W7");
  SystemForm->MagnetArtikelListeFullen();
  NachrichtAnAlle(WM_MAGIDSENDEN, 7, 0, "Weiche Nord");
  NachrichtAnAlle(WM_MAGIDSENDEN, 13, 0, "Ausfahrt");
  NachrichtAnAlle(WM_MAGIDSENDEN, 9, 0, "Nirgends");

  // The second value answers whether the name was placed: 7 before the table gives 0 and after it
  // gives 1, 13 gives 1, and 9 gives 0.
  EXPECT_EQ(Sonde.Paare({WM_MAGIDEMPFANG}),
            (QList<std::pair<qint32, qint32>>{{7, 0}, {7, 1}, {13, 1}, {9, 0}}));
  EXPECT_EQ(weiche->toolTip(), "ECOS Weiche Nord");
  // The display button gets the number in parentheses after the name; the left button, number 12,
  // received no name and stays empty.
  EXPECT_EQ(rechts->toolTip(), "ECOS Ausfahrt(13)");
  EXPECT_TRUE(links->toolTip().isEmpty());
}

TEST_F(BusTest, ConnectionReportsInOperationSetTheMode) {
  CentraleTyp = 1;
  NachrichtAnAlle(WM_VERBUNDEN, 1, 0);
  EXPECT_EQ(GleisbildModus, 1);
  EXPECT_EQ(KalvatronForm->StatusText(1), "Modus : Daten werden von CS1 gelesen");

  NachrichtAnAlle(WM_VERBINDENFERTIG, 0, 0);
  EXPECT_EQ(KalvatronForm->StatusText(1), "Modus : Betrieb");
  // The station lists are compared: locos first, then accessories, with the interface number.
  EXPECT_EQ(Sonde.Paare({WM_LOKVERGLEICHEN, WM_MAGVERGLEICHEN}),
            (QList<std::pair<qint32, qint32>>{{1, 0}, {1, 0}}));
  const auto v = Sonde.Nur({WM_LOKVERGLEICHEN, WM_MAGVERGLEICHEN});
  ASSERT_EQ(v.size(), 2);
  EXPECT_EQ(v[0].Msg, WM_LOKVERGLEICHEN);
  EXPECT_EQ(v[1].Msg, WM_MAGVERGLEICHEN);
  // The loco bar is built once when the connection finishes.
  EXPECT_EQ(Nachbarn.LokLeisteAufgebaut, 1);

  NachrichtAnAlle(WM_RECIEVE_POWERON, 1, 0);
  EXPECT_TRUE(PowerEin);
  EXPECT_EQ(KalvatronForm->StatusText(0), "Verbunden mit Central Station 1 (Power ON)");
  NachrichtAnAlle(WM_RECIEVE_POWEROFF, 1, 0);
  EXPECT_FALSE(PowerEin);
  EXPECT_EQ(KalvatronForm->StatusText(0), "Verbunden mit Central Station 1 (Power OFF)");

  // Disconnecting resets the mode to 0, clears status panel 1 and restores the connect menu text.
  NachrichtAnAlle(WM_GETRENNT, 1, 0);
  EXPECT_FALSE(Verbunden);
  EXPECT_EQ(GleisbildModus, 0);
  EXPECT_EQ(KalvatronForm->StatusText(0), "Nicht verbunden mit Central Station 1 ");
  EXPECT_TRUE(KalvatronForm->StatusText(1).isEmpty());
  EXPECT_EQ(KalvatronForm->VerbindenMenu->text(), "Verbinden mit Zentrale");

  // The error report shows a dialog, which is answered with OK.
  Programm.Dialoge.Erwarte("Zentrale könnte nich verbunden werden!!", mrOk);
  NachrichtAnAlle(WM_VERBINDENERROR, 0, 0);
  EXPECT_EQ(KalvatronForm->StatusText(0), "Central Station 1 könnte nich verbunden werden!!");
  EXPECT_EQ(KalvatronForm->StatusText(1), " ");
  EXPECT_EQ(KalvatronForm->StatusText(2), " ");
  EXPECT_EQ(GleisbildModus, 0);
  EXPECT_EQ(Programm.Dialoge.OffeneErwartungen(), 0);
}

TEST_F(BusTest, ConnectionReportsInThePlanEditorLeaveItsModeAlone) {
  CentraleTyp = 3;
  // In the editor modes 2 to 6, the mode and status panel 1 keep their editor values through every
  // connection report.
  for (int modus : {2, 3, 4, 5, 6}) {
    KalvatronForm->UpdateStatusbar(1, modus, "Editortext");
    NachrichtAnAlle(WM_VERBUNDEN, 3, 0);
    EXPECT_TRUE(Verbunden);
    EXPECT_EQ(GleisbildModus, modus);
    EXPECT_EQ(KalvatronForm->StatusText(0), "Verbunden mit Ecos 2 ");
    EXPECT_EQ(KalvatronForm->StatusText(1), "Editortext");
    EXPECT_EQ(KalvatronForm->VerbindenMenu->text(), "Zentrale Trennen");

    NachrichtAnAlle(WM_VERBINDENFERTIG, 0, 0);
    EXPECT_EQ(GleisbildModus, modus);
    EXPECT_EQ(KalvatronForm->StatusText(1), "Editortext");

    // Forced on so the disconnect can be seen switching power off.
    PowerEin = true;
    NachrichtAnAlle(WM_GETRENNT, 3, 0);
    EXPECT_FALSE(Verbunden);
    EXPECT_FALSE(PowerEin);
    EXPECT_EQ(GleisbildModus, modus);
    EXPECT_EQ(KalvatronForm->StatusText(0), "Nicht verbunden mit Ecos 2 ");
    EXPECT_EQ(KalvatronForm->StatusText(1), "Editortext");

    Programm.Dialoge.Erwarte("Zentrale könnte nich verbunden werden!!", mrOk);
    NachrichtAnAlle(WM_VERBINDENERROR, 0, 0);
    EXPECT_EQ(GleisbildModus, modus);
    EXPECT_EQ(KalvatronForm->StatusText(1), "Editortext");
  }
}

TEST_F(BusTest, ProgressReportsAndTheDatabaseMessage) {
  NachrichtAnAlle(WM_MAG_DATEN_OK, 0, 0);
  EXPECT_EQ(KalvatronForm->StatusText(1), " Magnet-Artikel eingelesen");
  NachrichtAnAlle(WM_S88_DATEN_OK, 0, 0);
  EXPECT_EQ(KalvatronForm->StatusText(1), " Rückmelde-Dekoder eingelesen");
  NachrichtAnAlle(WM_LOK_DATEN_CHANGE_2, 0, 0);
  EXPECT_EQ(KalvatronForm->StatusText(1), " Loks eingelesen");

  FahrzeugDatenbankDatei = "/x/Fahrzeuge20.lda";
  EXPECT_FALSE(KalvatronForm->SpeedBFahrzeugDatenbank->isVisibleTo(KalvatronForm));
  NachrichtAnAlle(WM_LOKDATENBANK, 0, 0);
  EXPECT_TRUE(KalvatronForm->SpeedBFahrzeugDatenbank->isVisibleTo(KalvatronForm));
  // The database path appears in status panel 2, followed by two spaces before "geladen".
  EXPECT_EQ(KalvatronForm->StatusText(2), "Lokdatenbank /x/Fahrzeuge20.lda  geladen");

  NachrichtAnAlle(WM_LOKECOSID_ZUGZUWEISEN, 0, 0);
  EXPECT_EQ(Nachbarn.LokLeisteAufgebaut, 1);
}

// With the real track-diagram service: the station's accessory report sets the element's position
// and names it in status panel 2.
TEST(BusEchtTest, AccessoryReportSetsThePositionOfItsElement) {
  // Runs without the fixture's neighbour stubs and probe, so the report goes through the program's
  // own handlers.
  TTestProgramm Programm{{"Kalvatron"}, false};
  KalvatronProgrammStarten(Programm);
  AnzahlMagnetArtikel = 250;
  auto *weiche = new TGleisBildElement(KalvatronForm);
  weiche->Art = 2;
  weiche->MagnetArtNr = 250;
  KalvatronForm->KomponenteHinzufuegen(weiche);
  SystemForm->MagnetArtikelListeFullen();
  for (int stellung : {1, 0}) {
    NachrichtAnAlle(WM_MAG_CHANGE, 250, stellung);
    EXPECT_EQ(weiche->Stellung, stellung);
    // Status panel 2 names the element and shows its accessory number and new position, for
    // positions 1 and then 0.
    EXPECT_EQ(KalvatronForm->StatusText(2), weiche->Name() + " MagnetArtNr 250 Stellung " + QString::number(stellung));
  }
}

}  // namespace KALVATRON_DATEI
