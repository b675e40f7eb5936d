/*
 * Tests the stop and route model in memory, without the stops file or a frame: the start values of
 * new objects, the numbering and lookup of routes, how train data take a route's contacts and a
 * train's values, and how contacts are appended. It also covers the switch-position and direction
 * helpers, marking a route's pieces on the track grid, how references empty when objects are
 * destroyed, the shared lifetime of commands, the debug lines and a block display's answers. Most
 * tests use THaltestellenWelt, whose SetUp builds a temporary project and whose TearDown clears
 * the grid, the trains and the stops.
 */
#include "HaltestellenTestHilfe.h"
#include "haltestellen/HaltestellenDebug.h"
#include "haltestellen/HaltestellenForm.h"

#include <vector>

namespace KALVATRON_DATEI {

using Modell = THaltestellenWelt;

// The stop here has no parent and is not in HaltestelleListe. The route added to it still starts
// hidden, with all five start magnet articles at zero and no last contact.
TEST_F(Modell, NeueObjekteHabenIhreVorgaben) {
  THaltestelle h;
  EXPECT_EQ(h.Name(), "Keine Haltestelle");
  EXPECT_EQ(h.HaltestelleName, "Keine Haltestelle");
  EXPECT_EQ(h.HaltestelleArt, "Bahnhof");
  EXPECT_EQ(h.HaltestelleWarteZeit, 2000);
  EXPECT_EQ(h.HaltestelleSoundOrt, 999);
  EXPECT_EQ(h.ZugInHaltestelle, "000-000-000");
  EXPECT_TRUE(h.WarteZeitAbgelaufen);
  EXPECT_FALSE(h.isVisible());
  EXPECT_TRUE(h.HaltestelleZuge.isEmpty() && h.FahrstrasseListe.isEmpty());
  EXPECT_EQ(h.HaltestelleElement, nullptr);

  TFahrstrasse *f = FahrstrasseHinzufugen(&h, "F1");
  EXPECT_TRUE(f->FahrstrasseAusgeblendet) << "a new route starts inactive";
  EXPECT_EQ(f->StartMagnetArtikel, "000-0/000-0/000-0/000-0/000-0");
  EXPECT_EQ(f->LetzterKontakt(), 0);

  TZugDaten d;
  EXPECT_EQ(d.ZugDatenStarttempo, 50);
  EXPECT_EQ(d.ZugDatenZieldelay, 2000);
  EXPECT_EQ(d.ZugDatenSoundDelay, 3000);
  EXPECT_EQ(d.ZugDatenSoundOrt, 1);
  EXPECT_TRUE(d.ZugDatenAktiv);

  TBefehlZeiger b = NeuerFahrstrassenBefehl();
  EXPECT_EQ(b->ZugOderMag, 0);
  EXPECT_EQ(b->KontaktNr, 0);
  EXPECT_TRUE(b->BefehlText.isEmpty());
}

// A new TZugDaten starts at its members' initial values; ZugDatenVorgaben must give the same.
TEST_F(Modell, ZugDatenVorgabenGebenDieWerteNeuerZugDaten) {
  const std::vector<qint32 TZugDaten::*> zahlen{
      &TZugDaten::ZugDatenStartkontakt,        &TZugDaten::ZugDatenStartdelay,
      &TZugDaten::ZugDatenStarttempo,          &TZugDaten::ZugDatenBremskontakt1,
      &TZugDaten::ZugDatenBremskontakt2,       &TZugDaten::ZugDatenBremskontakt3,
      &TZugDaten::ZugDatenBremsdelay3,         &TZugDaten::ZugDatenBremstempo1,
      &TZugDaten::ZugDatenBremstempo2,         &TZugDaten::ZugDatenBremstempo3,
      &TZugDaten::ZugDatenZielkontakt,         &TZugDaten::ZugDatenZieldelay,
      &TZugDaten::ZugDatenFreigabekontakt,     &TZugDaten::ZugDatenWendenBeiAnkunft,
      &TZugDaten::ZugDatenFolgeKontakt1,       &TZugDaten::ZugDatenFolgeKontakt2,
      &TZugDaten::ZugDatenFolgeKontakt3,       &TZugDaten::ZugDatenFolgeKontakt4,
      &TZugDaten::ZugDatenFolgeKontakt5,       &TZugDaten::ZugDatenFolgeMagnetArt1,
      &TZugDaten::ZugDatenFolgeMagnetArt2,     &TZugDaten::ZugDatenFolgeMagnetArt3,
      &TZugDaten::ZugDatenFolgeMagnetArt4,     &TZugDaten::ZugDatenFolgeMagnetArt5,
      &TZugDaten::ZugDatenFolgeschaltungBild1, &TZugDaten::ZugDatenFolgeschaltungBild2,
      &TZugDaten::ZugDatenFolgeschaltungBild3, &TZugDaten::ZugDatenFolgeschaltungBild4,
      &TZugDaten::ZugDatenFolgeschaltungBild5, &TZugDaten::ZugDatenSoundDelay,
      &TZugDaten::ZugDatenSoundOrt};
  const std::vector<bool TZugDaten::*> schalter{&TZugDaten::ZugDatenFreigabeBesetzt, &TZugDaten::ZugDatenNachsteFahrstrasse,
                                                &TZugDaten::ZugDatenGebrauchen, &TZugDaten::ZugDatenAktiv};
  const TZugDaten neu;
  TZugDaten d;
  // Every number field is set to 4711 and every flag to the opposite of its start value, so any
  // field the reset leaves alone fails its check.
  for (auto z : zahlen) d.*z = 4711;
  for (auto b : schalter) d.*b = !(neu.*b);
  d.ZugDatenSoundDatei = "pfiff.wav";
  d.ZugDatenFunktionen = {"001-00000-1-Licht"};
  d.ZugDatenVorgaben();
  // The index in the message is the field's place in zahlen, so "number field 2" means
  // ZugDatenStarttempo.
  for (std::size_t i = 0; i < zahlen.size(); ++i) EXPECT_EQ(d.*zahlen[i], neu.*zahlen[i]) << "number field " << i;
  for (std::size_t i = 0; i < schalter.size(); ++i) EXPECT_EQ(d.*schalter[i], neu.*schalter[i]) << "flag " << i;
  EXPECT_EQ(d.ZugDatenSoundDatei, neu.ZugDatenSoundDatei);
  EXPECT_EQ(d.ZugDatenFunktionen, neu.ZugDatenFunktionen);
}

// Route numbers count from 0 within their stop. StartHaltestelleNr is the owner's HaltestelleNr,
// which is 1 for B because B was listed second.
TEST_F(Modell, FahrstrassenWerdenDurchnummeriertUndGehoerenIhrerHaltestelle) {
  THaltestelle *a = Haltestelle("A");
  THaltestelle *b = Haltestelle("B");
  TFahrstrasse *f0 = FahrstrasseHinzufugen(b, "Fahrstrasse_Nach_A_1");
  TFahrstrasse *f1 = FahrstrasseHinzufugen(b, "Fahrstrasse_Nach_A_2");
  EXPECT_EQ(f0->FahrstrasseNr, 0);
  EXPECT_EQ(f1->FahrstrasseNr, 1);
  EXPECT_EQ(f1->FahrstrasseName, "Fahrstrasse_Nach_A_2");
  EXPECT_EQ(f1->StartHaltestelleNr, 1);
  EXPECT_EQ(f1->Besitzer(), b);
  // FahrstrasseNachNr takes a stop number and then a route number; a route number past the end, an
  // unknown stop or a negative stop number gives null.
  EXPECT_EQ(FahrstrasseNachNr(1, 1), f1);
  EXPECT_EQ(FahrstrasseNachNr(1, 2), nullptr);
  EXPECT_EQ(FahrstrasseNachNr(999, 0), nullptr);
  EXPECT_EQ(HaltestelleNachNr(-1), nullptr);
  EXPECT_EQ(HaltestelleSuchen("A"), a);
  // FahrstrasseSuchen looks only in the stop with the given name, so the same route name under A
  // is not found.
  EXPECT_EQ(FahrstrasseSuchen("B", "Fahrstrasse_Nach_A_2"), f1);
  EXPECT_EQ(FahrstrasseSuchen("A", "Fahrstrasse_Nach_A_2"), nullptr);
}

// KontaktListe is read from index 1. The start contact is the first entry (12), the target and
// release contacts are the last (31), the start tempo is the train's MaxSpeed (90) and the sound
// place comes from the stop (4).
TEST_F(Modell, ZugDatenHinzufugenNimmtKontakteUndZugwerte) {
  TZug *z = Zug(17, 90);
  THaltestelle *a = Haltestelle("A");
  a->HaltestelleSoundOrt = 4;
  TFahrstrasse *f = FahrstrasseHinzufugen(a, "F");
  f->KontaktListe[1] = 12;
  f->KontaktListe[2] = 30;
  f->KontaktListe[3] = 31;
  TZugDaten *d = ZugDatenHinzufugen(f, z);
  EXPECT_EQ(d->Name(), "Zugdaten_F_17");
  EXPECT_EQ(d->ZugNr, 17);
  EXPECT_EQ(d->Zug, z);
  EXPECT_EQ(d->ZugDatenStarttempo, 90);
  EXPECT_EQ(d->ZugDatenStartkontakt, 12);
  EXPECT_EQ(d->ZugDatenZielkontakt, 31);
  EXPECT_EQ(d->ZugDatenFreigabekontakt, 31);
  EXPECT_TRUE(d->ZugDatenFreigabeBesetzt);
  EXPECT_EQ(d->ZugDatenSoundOrt, 4);
  EXPECT_EQ(f->ZugDatenVonZug(z), d);
  // Train 17 is the first train in ZugListe, so its ZugIndex is 0; index 1 matches no train data.
  EXPECT_EQ(f->ZugDatenVonZugIndex(0), d);
  EXPECT_EQ(f->ZugDatenVonZugIndex(1), nullptr);

  // Without contacts there is no release contact, so no release command.
  TFahrstrasse *leer = FahrstrasseHinzufugen(a, "Leer");
  // With an empty contact list, the start, target and release contacts all stay 0.
  TZugDaten *e = ZugDatenHinzufugen(leer, z);
  EXPECT_EQ(e->ZugDatenStartkontakt, 0);
  EXPECT_EQ(e->ZugDatenZielkontakt, 0);
  EXPECT_EQ(e->ZugDatenFreigabekontakt, 0);
}

// The name joins the route's name and the train's number as written in the routes file, for
// every number a train can have.
TEST_F(Modell, ZugDatenNameAusFahrstrasseUndZugNr) {
  // The cases cover a non-ASCII route name, both ends of qint32 and an empty route name, which
  // leaves two underscores. The lowest value is written as -2147483647 - 1 because the literal
  // 2147483648 does not fit an int.
  THaltestelle *a = Haltestelle("A");
  const struct {
    const char *Fahrstrasse;
    qint32 ZugNr;
    const char *Name;
  } faelle[] = {
      {"F", 0, "Zugdaten_F_0"},
      {"F", 7, "Zugdaten_F_7"},
      {"Fahrstrasse_Nach_Bf_Süd_12", 999, "Zugdaten_Fahrstrasse_Nach_Bf_Süd_12_999"},
      {"F", -3, "Zugdaten_F_-3"},
      {"F", 2147483647, "Zugdaten_F_2147483647"},
      {"F", -2147483647 - 1, "Zugdaten_F_-2147483648"},
      {"", 42, "Zugdaten__42"},
  };
  // Each case adds a fresh route and a fresh train to the same stop, and SCOPED_TRACE labels any
  // failure with the expected name.
  for (const auto &f : faelle) {
    SCOPED_TRACE(f.Name);
    TFahrstrasse *r = FahrstrasseHinzufugen(a, QString::fromUtf8(f.Fahrstrasse));
    TZugDaten *d = ZugDatenHinzufugen(r, Zug(f.ZugNr));
    EXPECT_EQ(d->Name(), QString::fromUtf8(f.Name));
    EXPECT_EQ(d->ZugNr, f.ZugNr);
  }
}

TEST_F(Modell, KontaktAnhaengenOhneWiederholung) {
  TFahrstrasse f;
  // KontaktAnhaengen drops 0 and any contact already in the list, so 5, 0, 7, 5, 9, 7 leaves 5, 7,
  // 9 and slot 4 stays empty.
  for (qint32 k : {5, 0, 7, 5, 9, 7}) f.KontaktAnhaengen(k);
  EXPECT_EQ(f.KontaktListe[1], 5);
  EXPECT_EQ(f.KontaktListe[2], 7);
  EXPECT_EQ(f.KontaktListe[3], 9);
  EXPECT_EQ(f.KontaktListe[4], 0);
  EXPECT_EQ(f.LetzterKontakt(), 9);
  for (int k = 1; k <= 120; ++k) f.KontaktAnhaengen(100 + k); // more than fit: the list stays 96 long
  // Slots 4 to 96 take the first 93 new contacts, 101 to 193, so slot 96 holds 193 and the rest
  // are dropped.
  EXPECT_EQ(f.KontaktListe[96], 193);
}

TEST(FolgeschaltungStellung, UngeradeUndZuGrosseBilderGebenStellung0) {
  // Only the even pictures 2 to 8 give position 1. Odd pictures, 0, 10 and negative numbers give
  // 0, for example 8 gives 1 and 10 gives 0.
  const std::pair<int, int> Faelle[] = {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0},
                                        {6, 1}, {7, 0}, {8, 1}, {9, 0}, {10, 0}, {-2, 0}};
  for (auto [bild, stellung] : Faelle) EXPECT_EQ(FolgeschaltungStellung(bild), stellung) << bild;
}

TEST(FahrtrichtungWechseln, EinsWirdNullAllesAndereEins) {
  // Only a direction of 1 becomes 0; every other value, including 3 and -1, becomes 1.
  const std::pair<int, int> Faelle[] = {{1, 0}, {0, 1}, {3, 1}, {7, 1}, {-1, 1}};
  for (auto [vorher, nachher] : Faelle) {
    THaltestelle h;
    h.Fahrtrichtung = vorher;
    FahrtrichtungWechseln(&h);
    EXPECT_EQ(h.Fahrtrichtung, nachher) << vorher;
  }
}

TEST_F(Modell, MarkierenTrifftNurStueckeMitElement) {
  TGleisBildElement *e1 = Element(2, 5);
  TGleisBildElement *e3 = Element(4, 5);
  TGleisBildElement *e4 = Element(5, 5);
  TFahrstrasse f;
  auto stueck = [](int x, int y, int stellung, bool aktiv) {
    FahrstrasseElement s;
    s.PosX = x;
    s.PosY = y;
    s.FahrstrasseStellung = stellung;
    s.Aktiv = aktiv;
    return s;
  };
  // Cell (3,5) gets no element here, and (0,5) and (61,34) are outside the grid, so marking has to
  // skip those pieces.
  f.FahrstrasseElementListe = {stueck(2, 5, 1, true), stueck(3, 5, 1, true) /* empty cell */,
                               stueck(4, 5, 0, true), stueck(5, 5, 1, false) /* not marked */,
                               stueck(0, 5, 1, true), stueck(61, 34, 1, true) /* outside the grid */};
  // Only active pieces on a cell with an element are flagged. The inactive piece at (5,5) is not
  // flagged but still takes position 1.
  FahrstrasseMarkieren(&f, true);
  EXPECT_TRUE(e1->FahrstrasseGesetzt);
  EXPECT_TRUE(e3->FahrstrasseGesetzt);
  EXPECT_FALSE(e4->FahrstrasseGesetzt);
  EXPECT_EQ(e1->FahrstrasseStellung, 1);
  EXPECT_EQ(e3->FahrstrasseStellung, 0);
  EXPECT_EQ(e4->FahrstrasseStellung, 1) << "the position is copied to every piece with an element";
  FahrstrasseMarkieren(&f, false);
  EXPECT_FALSE(e1->FahrstrasseGesetzt);
  EXPECT_FALSE(e3->FahrstrasseGesetzt);

  // FahrstrassenMarkierungLoeschen unmarks every route of every stop.
  THaltestelle *a = Haltestelle("A");
  TFahrstrasse *g = FahrstrasseHinzufugen(a, "G");
  g->FahrstrasseElementListe = {stueck(2, 5, 1, true)};
  FahrstrasseMarkieren(g, true);
  ASSERT_TRUE(e1->FahrstrasseGesetzt);
  // The function reaches g through stop A's route list. f belongs to no stop and was already
  // unmarked.
  FahrstrassenMarkierungLoeschen();
  EXPECT_FALSE(e1->FahrstrasseGesetzt);
}

TEST_F(Modell, VerweiseAufGeloeschteObjekteWerdenLeer) {
  THaltestelle *a = Haltestelle("A");
  THaltestelle *b = Haltestelle("B");
  TFahrstrasse *f = FahrstrasseHinzufugen(a, "F");
  TZug *z = Zug(3);
  f->AktuelleZugDaten = ZugDatenHinzufugen(f, z);
  a->ReservierteFahrstrasse = f;
  b->HaltestelleZuge.append(z);
  // The QPointer follows the train data so the test can see them destroyed together with their
  // route.
  QPointer<TZugDaten> daten = f->AktuelleZugDaten;

  delete f; // the route goes: the stop's cell and the reservation read empty
  EXPECT_EQ(a->ReservierteFahrstrasse, nullptr);
  EXPECT_EQ(a->Fahrstrasse(0), nullptr);
  EXPECT_TRUE(a->Fahrstrassen().isEmpty());
  EXPECT_EQ(daten, nullptr) << "the route's train data go with it";

  // Zuege owns the trains, so clearing it destroys train 3. ZugListe is cleared too so it keeps no
  // pointer to the destroyed train.
  Zuege.clear(); // the train goes
  ZugListe.clear();
  ASSERT_EQ(b->HaltestelleZuge.size(), 1);
  // The stop's train list keeps its entry, and that entry now reads null instead of being removed.
  EXPECT_EQ(b->HaltestelleZuge[0], nullptr);

  delete a; // a stop destroyed without being taken out of the list leaves it
  EXPECT_EQ(HaltestelleListe, QList<THaltestelle *>{b});
}

TEST_F(Modell, HaltestellenLoeschenZerstoertAlleHaltestellenDesEditors) {
  QWidget editor;
  THaltestellenForm form;
  // HaltestellenForm points at this local form only for this test and is reset to null at the end,
  // before the form goes out of scope.
  HaltestellenForm = &form;
  QPointer<THaltestelle> ungelistet = new THaltestelle(HaltestellenBesitzer());
  THaltestelle *gelistet = Haltestelle("A");
  QPointer<TFahrstrasse> f = FahrstrasseHinzufugen(gelistet, "F");
  QPointer<THaltestelle> p1 = gelistet;
  // p2's parent is an unrelated widget, so HaltestellenLoeschen must leave it; the editor destroys
  // it at the end of the scope.
  QPointer<THaltestelle> p2 = new THaltestelle(&editor);
  GleisplanWirdGeloescht = true;
  HaltestellenLoeschen();
  EXPECT_TRUE(HaltestelleListe.isEmpty());
  EXPECT_EQ(p1, nullptr);
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(ungelistet, nullptr) << "every stop of the stops editor goes";
  EXPECT_NE(p2, nullptr) << "only the stops editor's stops and the listed ones go";
  // HaltestellenLoeschen also resets the flag that says the track plan is being deleted.
  EXPECT_FALSE(GleisplanWirdGeloescht);
  HaltestellenForm = nullptr;
}

TEST_F(Modell, BefehlLebtSolangeEineWarteschlangeIhnHaelt) {
  TFahrstrasse f;
  TBefehlListe Warteschlange;
  // Setzen clears the route's drive commands and appends a new command, the same way setting the
  // route again rebuilds its lists.
  auto Setzen = [&] {
    f.FahrenBefehlListe.clear();
    TBefehlZeiger b = NeuerFahrstrassenBefehl();
    b->ZugOderMag = BefehlZug;
    b->BefehlText = BefehlTextZiel;
    f.FahrenBefehlListe.append(b);
  };
  Setzen();
  Warteschlange.append(f.FahrenBefehlListe[0]); // queued: the queue holds a reference
  // TBefehlZeiger is a shared pointer, so the weak_ptr shows when the last holder lets go of the
  // command.
  std::weak_ptr<TFahrstrassenBefehl> beobachter = Warteschlange[0];
  Setzen();                                      // the route is set again: lists rebuilt
  ASSERT_FALSE(beobachter.expired()) << "a queued command survives the rebuild";
  EXPECT_EQ(Warteschlange[0]->BefehlText, "Ziel");
  EXPECT_NE(Warteschlange[0], f.FahrenBefehlListe[0]);
  Warteschlange.removeFirst(); // fired
  EXPECT_TRUE(beobachter.expired());

  // FahrstrassenBefehlKopie builds a separate command with the same text instead of sharing the
  // existing one.
  TBefehlZeiger kopie = FahrstrassenBefehlKopie(*f.FahrenBefehlListe[0]);
  EXPECT_NE(kopie, f.FahrenBefehlListe[0]);
  EXPECT_EQ(kopie->BefehlText, "Ziel");
}

TEST_F(Modell, DebugZeilenNennenHaltestellenUndIhreFahrstrassen) {
  THaltestelle *a = Haltestelle("A");
  a->HaltestelleName = "Anzeige A";
  Haltestelle("B");
  FahrstrasseHinzufugen(a, "F1")->FahrstrasseName = "nach B";
  FahrstrasseHinzufugen(a, "F2");
  // Each stop gives its HaltestelleName followed by 62 plus signs, then one line per route with
  // its FahrstrasseName. That is why the display name "Anzeige A" appears and not the object name
  // A.
  EXPECT_EQ(HaltestellenDebugZeilen(),
            (QStringList{"Anzeige A" + QString(62, '+'), "nach B", "F2", "B" + QString(62, '+')}));
}

// The stops answer what a block display asks without the frame: the question before a train is
// taken off names the display's stop, and a display that leaves the plan is forgotten by its stop.
TEST_F(Modell, HaltestellenAntwortenIhrerBlockanzeige) {
  // The stops answer the display through the service that SetUp installs. Art 10 and the matching
  // HaltestelleNr tie the display to Nord.
  THaltestelle *nord = Haltestelle("Nord");
  TGleisBildElement *anzeige = Element(3, 4, 5);
  anzeige->Art = 10;
  anzeige->HaltestelleNr = nord->HaltestelleNr;
  nord->HaltestelleElement = anzeige;
  anzeige->ZugZeiger = Zug(7);
  // Answering the scripted question with mrNo keeps train 7 on the display, and zero open
  // expectations shows the question was asked exactly as written.
  Dialoge.Erwarte("Zug : Zug 7 wird aus Haltestelle Nord entfernt", mrNo);
  anzeige->ZugEntfernen(false, true);
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(anzeige->ZugZeiger.data(), ZugListe[0]);
  // Removing the display from the plan clears Nord's HaltestelleElement, so Nord keeps no pointer
  // to the removed display.
  anzeige->Loeschen();
  EXPECT_EQ(nord->HaltestelleElement, nullptr);
}

}  // namespace KALVATRON_DATEI
