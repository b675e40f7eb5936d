/*
 * Tests reading and writing the stops file (.hs2) and the routes file (.Fs4) on the TDateiWelt
 * fixture. Each test loads files through RoutenLesen, HaltestellenLaden or FahrstrassenLaden into
 * shared globals such as HaltestelleListe, ZugListe and the version and error flags. It then
 * changes the objects in memory and checks either the lines from FahrstrassenDateiZeilen and
 * HaltestellenDateiZeilen or the saved bytes against golden files. Tests that read routes a second
 * time first delete every stop's routes, so that each read starts from stops with no routes.
 */
#include "HaltestellenDienstProtokoll.h"
#include "HaltestellenTestHilfe.h"

#include <functional>

namespace KALVATRON_DATEI {


// Each format version reads, and the writer gives the version-027 form byte for byte.
TEST_F(TDateiWelt, GoldeneFahrstrassenDateienAllerVersionen) {
  // Each case names an input golden file, the expected output after writing, and the version that
  // must be read. Versions 21 and 23 share one expected file, and version 27 must come back
  // unchanged.
  struct TFall {
    const char *Eingabe, *Erwartet;
    qint32 Version;
  };
  const TFall Faelle[] = {{"Fahrstrassen_021.Fs4", "Erwartet_021_023.Fs4", 21},
                          {"Fahrstrassen_023.Fs4", "Erwartet_021_023.Fs4", 23},
                          {"Fahrstrassen_024.Fs4", "Erwartet_024.Fs4", 24},
                          {"Fahrstrassen_027.Fs4", "Fahrstrassen_027.Fs4", 27}};
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Eingabe);
    // Deletes the route objects and empties the list so that each version is read into stops with
    // no routes.
    for (THaltestelle *h : HaltestelleListe) {
      qDeleteAll(h->Fahrstrassen());
      h->FahrstrasseListe.clear();
    }
    ASSERT_TRUE(RoutenLesen(f.Eingabe));
    EXPECT_EQ(FahrstrassenDateiVersion, f.Version);
    EXPECT_FALSE(FahrstrassenLadeFehler);
    EXPECT_TRUE(FahrstrassenFehlerText.isEmpty()) << FahrstrassenFehlerText.toStdString();
    const QByteArray erwartet = DateiBytes(GoldenOrdner() + f.Erwartet);
    // Guards against a missing golden file, which would leave nothing real to compare.
    ASSERT_FALSE(erwartet.isEmpty());
    EXPECT_EQ(RoutenGeschrieben(), erwartet);
  }
}

// Checks each field group of the version-027 route from Bf_Süd to Bf_Nord: track pieces, turnouts,
// contacts, start accessories and per-train data.
TEST_F(TDateiWelt, FahrstrassenDatei027WirdRichtigGelesen) {
  ASSERT_TRUE(RoutenLesen("Fahrstrassen_027.Fs4"));
  THaltestelle *sued = HaltestelleSuchen(QString::fromUtf8("Bf_Süd"));
  THaltestelle *nord = HaltestelleSuchen("Bf_Nord");
  ASSERT_TRUE(sued && nord);
  ASSERT_EQ(sued->Fahrstrassen().size(), 1);
  TFahrstrasse *f = sued->Fahrstrasse(0);
  EXPECT_EQ(f->Name(), "Fahrstrasse_Nach_Bf_Nord_1");
  EXPECT_EQ(f->FahrstrasseName, QString::fromUtf8("Süd nach Nord"));
  EXPECT_FALSE(f->FahrstrasseAusgeblendet);
  EXPECT_EQ(f->StartHaltestelleNr, 0);
  EXPECT_EQ(f->ZielHaltestelleNr, 1);
  EXPECT_EQ(f->AbfahrtSeite, 1);
  EXPECT_EQ(f->AnkunftSeite, 0);
  ASSERT_EQ(f->FahrstrasseElementListe.size(), 3);
  // The middle piece of the three is the turnout at x 3, with picture 62 set to position 1.
  const FahrstrasseElement &w = f->FahrstrasseElementListe[1];
  EXPECT_EQ(w.Name, "Weiche_3_5");
  EXPECT_EQ(w.PosX, 3);
  EXPECT_EQ(w.GleisBildNr, 62);
  EXPECT_EQ(w.FahrstrasseStellung, 1);
  EXPECT_TRUE(w.Aktiv);
  ASSERT_EQ(f->FahrstrasseWeichenListe.size(), 1) << "rebuilt from the pieces 49..82";
  EXPECT_EQ(f->FahrstrasseWeichenListe[0].Name, "Weiche_3_5");
  // KontaktListe is read from index 1 here: contacts 1 and 2, then 0 in slot 3.
  EXPECT_EQ(f->KontaktListe[1], 1);
  EXPECT_EQ(f->KontaktListe[2], 2);
  EXPECT_EQ(f->KontaktListe[3], 0);
  // Five accessory-position pairs joined by "/", of which only the first (012, position 1) is set.
  EXPECT_EQ(f->StartMagnetArtikel, "012-1/000-0/000-0/000-0/000-0");
  EXPECT_EQ(f->FahrstrassenFurAlleZugeStringlist, QStringList{"002-01000-015--1"});

  // Both data sets are reached through their train pointers; train 7's set is active and train
  // 12's is not.
  ASSERT_EQ(f->ZugDatenListe.size(), 2);
  TZugDaten *d7 = f->ZugDatenVonZug(Zug7);
  TZugDaten *d12 = f->ZugDatenVonZug(Zug12);
  ASSERT_TRUE(d7 && d12);
  EXPECT_TRUE(d7->ZugDatenAktiv);
  EXPECT_FALSE(d12->ZugDatenAktiv);
  EXPECT_EQ(d7->ZugDatenStartdelay, 500);
  EXPECT_EQ(d7->ZugDatenStarttempo, 100);
  EXPECT_EQ(d7->ZugDatenBremskontakt1, 3);
  EXPECT_EQ(d7->ZugDatenBremstempo1, 40);
  EXPECT_TRUE(d7->ZugDatenFreigabeBesetzt);
  EXPECT_TRUE(d7->ZugDatenGebrauchen);
  EXPECT_EQ(d7->ZugDatenFolgeKontakt1, 2);
  EXPECT_EQ(d7->ZugDatenFolgeMagnetArt1, 15);
  EXPECT_EQ(d7->ZugDatenFolgeschaltungBild1, 2);
  EXPECT_EQ(d7->ZugDatenFunktionen, (QStringList{"001-01000-1-F 1-Pfeife", "002-00000-0-F 1-Pfeife"}));
  EXPECT_EQ(d12->ZugDatenBremskontakt3, 3);
  EXPECT_EQ(d12->ZugDatenBremsdelay3, 1500);
  EXPECT_EQ(d12->ZugDatenBremstempo3, 20);
  EXPECT_EQ(d12->ZugDatenZieldelay, 2500);
  EXPECT_FALSE(d12->ZugDatenFreigabeBesetzt);
  EXPECT_EQ(d12->ZugDatenWendenBeiAnkunft, 2);
  EXPECT_TRUE(d12->ZugDatenNachsteFahrstrasse);
  EXPECT_EQ(d12->ZugDatenSoundDatei, QString::fromUtf8("Glocke_Bahnübergang.wav"));
  EXPECT_EQ(d12->ZugDatenSoundOrt, 3) << "from the start stop, not from the file";
}

// Version 023 has no start accessories and no all-trains list, so they come out as five zero pairs
// and an empty list.
TEST_F(TDateiWelt, AlteVersionenBekommenDieVorgaben) {
  ASSERT_TRUE(RoutenLesen("Fahrstrassen_023.Fs4"));
  TFahrstrasse *f = HaltestelleListe[0]->Fahrstrasse(0);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->StartMagnetArtikel, "000-0/000-0/000-0/000-0/000-0");
  EXPECT_TRUE(f->FahrstrassenFurAlleZugeStringlist.isEmpty());
  // A start speed of 200 in the file is read as 127.
  EXPECT_EQ(f->ZugDatenVonZug(Zug12)->ZugDatenStarttempo, 127);
  // Train data of a train that is not in ZugListe are skipped; the others keep their own.
  TFahrstrasse *g = HaltestelleListe[1]->Fahrstrasse(0);
  // The record for train 99, which has no train in ZugListe, yields no data set, so Nord's route
  // keeps two.
  ASSERT_EQ(g->ZugDatenListe.size(), 2);
  EXPECT_EQ(g->ZugDatenSuchen(QString::fromUtf8("Zugdaten_Fahrstrasse_Nach_Bf_Süd_1_99")), nullptr);
  EXPECT_EQ(g->ZugDatenVonZug(Zug7)->ZugDatenWendenBeiAnkunft, 1);
}

// A train made before reading has no record in the file but still gets data named
// Zugdaten_<route>_<number>. Its start speed is the 60 given to Zug, its start and target contacts
// are 1 and 2, and the set is active.
TEST_F(TDateiWelt, ZugOhneEintragBehaeltSeineVorgaben) {
  TZug *neu = Zug(44, 60);
  ASSERT_TRUE(RoutenLesen("Fahrstrassen_027.Fs4"));
  TZugDaten *d = HaltestelleListe[0]->Fahrstrasse(0)->ZugDatenVonZug(neu);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Name(), "Zugdaten_Fahrstrasse_Nach_Bf_Nord_1_44");
  EXPECT_EQ(d->ZugDatenStarttempo, 60);
  EXPECT_EQ(d->ZugDatenStartkontakt, 1);
  EXPECT_EQ(d->ZugDatenZielkontakt, 2);
  EXPECT_TRUE(d->ZugDatenAktiv);
}

// Checks the stops the fixture loaded, then saves with Zug7 on Süd's display. The bytes must equal
// the golden Haltestellen.hs2, and the changed flag must be cleared.
TEST_F(TDateiWelt, HaltestellenDateiRundreiseBytegenau) {
  THaltestelle *sued = HaltestelleListe[0];
  EXPECT_EQ(sued->Name(), QString::fromUtf8("Bf_Süd"));
  EXPECT_EQ(sued->HaltestelleName, QString::fromUtf8("Bf_Süd"));
  EXPECT_EQ(sued->Fahrtrichtung, 1);
  EXPECT_EQ(sued->HaltestelleSoundOrt, 3);
  EXPECT_EQ(sued->HaltestelleWarteZeit, 5000);
  EXPECT_EQ(sued->HaltestelleSoundDatei, QString::fromUtf8("Ansage Süd.wav"));
  EXPECT_EQ(sued->HaltestelleSoundDateiLange, 2500);
  EXPECT_EQ(sued->ZugInHaltestelle, "007-001-001");
  THaltestelle *nord = HaltestelleListe[1];
  EXPECT_EQ(nord->HaltestelleNr, 1);
  EXPECT_EQ(nord->HaltestelleArt, "Schattenbahnhof");
  EXPECT_TRUE(nord->HaltestelleHierNichtFahren);
  EXPECT_FALSE(HaltestellenLadeFehler);

  // Train 7 (facing 1) stands on Süd's display.
  AnzeigeSued->ZugZeiger = Zug7;
  HaltestellenGeaendert = true;
  const QString p = Pfad("Projekte/Test/Neu.hs2");
  ASSERT_TRUE(HaltestellenSpeichern(p));
  EXPECT_FALSE(HaltestellenGeaendert);
  EXPECT_EQ(DateiBytes(p), DateiBytes(GoldenOrdner() + "Haltestellen.hs2"));
}

// Directions of both the train and the stop are reset to 0 first, so only reading the stored
// record can bring them back to 1; Nord's display stays empty and Zug12 keeps 0.
TEST_F(TDateiWelt, ZugeKommenInIhreHaltestellenZurueck) {
  // The stops file records train 7 facing 1 on Süd, which faces 1.
  Zug7->Richtung = 0;
  HaltestelleListe[0]->Fahrtrichtung = 0;
  ZugeInHaltestellenEintragen();
  EXPECT_EQ(Zug7->Richtung, 1);
  EXPECT_EQ(HaltestelleListe[0]->Fahrtrichtung, 1);
  EXPECT_EQ(AnzeigeSued->ZugZeiger, Zug7);
  EXPECT_EQ(AnzeigeNord->ZugZeiger, nullptr);
  EXPECT_EQ(Zug12->Richtung, 0);
}

// Each load with a missing file logs the miss, writes a default file and still succeeds. The stops
// default has five reserve lines, a header and count 000. The routes default is version 024 with
// two header-count pairs, and that version is then the one loaded.
TEST_F(TDateiWelt, FehlendeDateienWerdenAlsVorgabeAngelegt) {
  HaltestellenLoeschen();
  const QString hs = Pfad("Projekte/Test/Test.hs2");
  QFile::remove(hs);
  ASSERT_TRUE(HaltestellenLaden(HaltestellenDateiPfad()));
  EXPECT_TRUE(LogEnthaelt("Gleisplan Datei nicht gefunden !!"));
  EXPECT_EQ(DateiBytes(hs), Datei({"Reserve", "Reserve 1", "Reserve 2", "Reserve 3", "Reserve 4",
                                   "***************** Haltestellen *********************",
                                   "Anzahl Haltestellen : 000"}));
  EXPECT_TRUE(HaltestelleListe.isEmpty());
  EXPECT_FALSE(HaltestellenLadeFehler);

  const QString fs = Pfad("Projekte/Test/Test.Fs4");
  QFile::remove(fs);
  ASSERT_TRUE(FahrstrassenLaden(FahrstrassenDateiPfad()));
  EXPECT_EQ(DateiBytes(fs), Datei({"024************** Fahrstrassen *********************", "000 Haltestellen",
                                   "***************** Fahrstrassen *********************", "000 Haltestellen"}));
  EXPECT_EQ(FahrstrassenDateiVersion, 24);
  EXPECT_FALSE(FahrstrassenLadeFehler);
}

TEST_F(TDateiWelt, InaktiveFahrstrasseWirdNichtGeschrieben) {
  ASSERT_TRUE(RoutenLesen("Fahrstrassen_027.Fs4"));
  HaltestelleListe[0]->Fahrstrasse(0)->FahrstrasseAusgeblendet = true;
  const QStringList z = FahrstrassenDateiZeilen();
  EXPECT_FALSE(z.contains("Fahrstrasse_Nach_Bf_Nord_1"));
  EXPECT_EQ(z[3], "000 Fahrstrassen");
  // Read back, the route is gone.
  Schreiben("Projekte/Test/Test.Fs4", Datei(z));
  for (THaltestelle *h : HaltestelleListe) {
    qDeleteAll(h->Fahrstrassen());
    h->FahrstrasseListe.clear();
  }
  ASSERT_TRUE(FahrstrassenLaden(FahrstrassenDateiPfad()));
  EXPECT_TRUE(HaltestelleListe[0]->Fahrstrassen().isEmpty());
  EXPECT_EQ(HaltestelleListe[1]->Fahrstrassen().size(), 1);
}

// A direction other than 0 and 1 (a stop passed inside a route) is written as its number and
// read back as 0.
TEST_F(TDateiWelt, FahrtrichtungAusserhalb01WirdAlsNullGelesen) {
  HaltestelleListe[1]->Fahrtrichtung = 3;
  const QStringList z = HaltestellenDateiZeilen();
  // Index 7 + 15 is the first line of the second stop's block, which starts with that stop's
  // direction digit, here 3.
  EXPECT_EQ(z[7 + 15], "3******Haltestelle- Bf_Nord");
  Schreiben("Projekte/Test/Test.hs2", Datei(z));
  ASSERT_TRUE(HaltestellenLaden(HaltestellenDateiPfad()));
  EXPECT_EQ(HaltestelleListe[1]->Fahrtrichtung, 0);
}

// Values wider than their column are clamped where they are written, so the next load still
// finds the fields after them; train numbers are never clamped.
TEST_F(TDateiWelt, ZuBreiteWerteWerdenBegrenzt) {
  // Each clamped value becomes the largest its column holds: target delay 123456 → 99999, start
  // speed 1000 → 999, brake contact -4 → 000, wait time 250000 → 99999. Each clamp is logged with
  // its original value.
  ASSERT_TRUE(RoutenLesen("Fahrstrassen_027.Fs4"));
  TFahrstrasse *f = HaltestelleListe[0]->Fahrstrasse(0);
  TZugDaten *d = f->ZugDatenVonZug(Zug7);
  d->ZugDatenZieldelay = 123456;
  d->ZugDatenStarttempo = 1000;
  d->ZugDatenBremskontakt1 = -4;
  HaltestelleListe[1]->HaltestelleWarteZeit = 250000;
  const QStringList z = FahrstrassenDateiZeilen();
  const int i = int(z.indexOf("XZugdaten_Fahrstrasse_Nach_Bf_Nord_1_7"));
  ASSERT_GT(i, 0);
  EXPECT_EQ(z[i + 1], "001-00500-999");
  EXPECT_EQ(z[i + 2], "000-00000-040");
  EXPECT_EQ(z[i + 5], "002-99999-002-1-010") << "the flags after the delay stay in their columns";
  EXPECT_TRUE(LogEnthaelt("ZugDatenZieldelay : Wert 123456"));
  EXPECT_EQ(HaltestellenDateiZeilen()[7 + 15 + 4], "99999");
  EXPECT_TRUE(LogEnthaelt("HaltestelleWarteZeit : Wert 250000"));

  // Train number 1000 is not narrowed to 999: the displayed train is written as all zeros and
  // logged instead.
  Zug7->ZugNr = 1000;
  AnzeigeSued->ZugZeiger = Zug7;
  EXPECT_EQ(HaltestellenDateiZeilen()[7 + 8], "000-000-000");
  EXPECT_TRUE(LogEnthaelt("ZugNr 1000"));
}

TEST_F(TDateiWelt, ZeilenumbruchImNamenZerstoertDasFormatNicht) {
  ASSERT_TRUE(RoutenLesen("Fahrstrassen_027.Fs4"));
  HaltestelleListe[0]->Fahrstrasse(0)->FahrstrasseName = "zwei\r\nZeilen";
  const QStringList z = FahrstrassenDateiZeilen();
  EXPECT_EQ(z[5], "zwei  Zeilen");
}

// Saving into a folder that does not exist fails with an error text and a log entry. For stops,
// HaltestellenGeaendert stays set.
TEST_F(TDateiWelt, SchreibfehlerLaesstDieAlteDateiStehen) {
  ASSERT_TRUE(RoutenLesen("Fahrstrassen_027.Fs4"));
  QString fehler;
  EXPECT_FALSE(FahrstrassenSpeichern(Pfad("gibt/es/nicht/Test.Fs4"), &fehler));
  EXPECT_FALSE(fehler.isEmpty());
  EXPECT_TRUE(LogEnthaelt("Fahrstrassen Datei kann nicht gespeichert werden"));
  HaltestellenGeaendert = true;
  EXPECT_FALSE(HaltestellenSpeichern(Pfad("gibt/es/nicht/Test.hs2")));
  EXPECT_TRUE(HaltestellenGeaendert) << "nothing was saved";
}

// GleisKontaktNrAnpassen rebuilds each route's contact list from the plan: both displays' 11,
// listed once, then 12 from the element placed at cell (3, 5). The pieces and the start, target
// and release contacts of every train follow those numbers.
TEST_F(TDateiWelt, KontaktNummernFolgenDemGleisplan) {
  ASSERT_TRUE(RoutenLesen("Fahrstrassen_027.Fs4"));
  TFahrstrasse *f = HaltestelleListe[0]->Fahrstrasse(0);
  // The plan editor gave the displays new contacts and the turnout one of its own; the turnout's
  // cell (3, 5) had no element before.
  AnzeigeSued->GleisKontaktNr = 11;
  Element(3, 5, 12);
  AnzeigeNord->GleisKontaktNr = 11; // repeats are listed once
  GleisKontaktNrAnpassen();
  EXPECT_EQ(f->KontaktListe[1], 11);
  EXPECT_EQ(f->KontaktListe[2], 12);
  EXPECT_EQ(f->KontaktListe[3], 0);
  EXPECT_EQ(f->FahrstrasseElementListe[1].GleisKontaktNr, 12);
  EXPECT_EQ(f->FahrstrasseElementListe[2].GleisKontaktNr, 11);
  for (TZugDaten *d : {f->ZugDatenVonZug(Zug7), f->ZugDatenVonZug(Zug12)}) {
    EXPECT_EQ(d->ZugDatenStartkontakt, 11);
    EXPECT_EQ(d->ZugDatenZielkontakt, 12);
    EXPECT_EQ(d->ZugDatenFreigabekontakt, 12);
  }
  // A piece whose cell is empty now keeps its contact number but adds nothing.
  GleisBild[3][5] = nullptr;
  GleisKontaktNrAnpassen();
  EXPECT_EQ(f->KontaktListe[1], 11);
  EXPECT_EQ(f->KontaktListe[2], 0);
  EXPECT_EQ(f->FahrstrasseElementListe[1].GleisKontaktNr, 12);
  // With only 11 left in the list, the target contact falls back to 11.
  EXPECT_EQ(f->ZugDatenVonZug(Zug7)->ZugDatenZielkontakt, 11);
}

// Reading the stops empties the editor's tree, reading the routes rebuilds the accessory table, and
// renumbering the contacts shows its panel while it runs: the windows above hear it in this order.
TEST_F(TDateiWelt, DieFensterDarueberHoerenVomLesenUndAnpassen) {
  // The protocol object records each call the loaders and GleisKontaktNrAnpassen make to the
  // windows, with the panel shown as (1) and hidden as (0).
  THaltestellenDienstProtokoll<> Dienst;
  ASSERT_TRUE(HaltestellenLaden(HaltestellenDateiPfad()));
  ASSERT_TRUE(RoutenLesen("Fahrstrassen_027.Fs4"));
  GleisKontaktNrAnpassen();
  EXPECT_EQ(Dienst.Aufrufe, QStringList({"HaltestellenBaumLeeren", "MagnetArtikelListeFullen",
                                         "KontaktNrAnpassenAnzeigen(1)", "KontaktNrAnpassenAnzeigen(0)"}));
}

// An empty cell of ZugListe gets no train data; the data of the others are found by the train,
// not by their position in ZugDatenListe.
TEST_F(TDateiWelt, LeereZugZelleBekommtKeineZugDaten) {
  // The empty cell shifts the trains to indexes 1 and 2, so their ZugIndex is set to match. Index
  // 0 and the unused index 5 give no data.
  ZugListe.insert(0, nullptr);
  Zug7->ZugIndex = 1;
  Zug12->ZugIndex = 2;
  ASSERT_TRUE(RoutenLesen("Fahrstrassen_027.Fs4"));
  TFahrstrasse *f = HaltestelleListe[0]->Fahrstrasse(0);
  ASSERT_EQ(f->ZugDatenListe.size(), 2);
  EXPECT_EQ(f->ZugDatenVonZugIndex(0), nullptr);
  EXPECT_EQ(f->ZugDatenVonZugIndex(1), f->ZugDatenVonZug(Zug7));
  EXPECT_EQ(f->ZugDatenVonZugIndex(2)->ZugDatenStarttempo, 80);
  EXPECT_EQ(f->ZugDatenVonZugIndex(5), nullptr);
}

// A wrong-case name is resolved once per open (the default file included) and per save, and
// the save reaches the real file.
TEST_F(TDateiWelt, FalschGeschriebenerPfadWirdEinmalAufgeloest) {
  // Each case pairs a file name with its load and save calls, so both kinds go through the same
  // checks.
  struct TFall {
    const char *Datei;
    std::function<bool(const QString &)> Laden, Speichern;
  };
  const TFall Faelle[] = {
      {"Test.hs2", [](const QString &p) { return HaltestellenLaden(p); },
       [](const QString &p) { return HaltestellenSpeichern(p); }},
      {"Test.Fs4", [](const QString &p) { return FahrstrassenLaden(p); },
       [](const QString &p) { return FahrstrassenSpeichern(p); }},
  };
  // Builds a wrong-case path such as "PROJEKTE/test/test.hs2" for the real file
  // "Projekte/Test/Test.hs2".
  auto Falsch = [this](const TFall &f) {
    return Pfad(QStringLiteral("PROJEKTE/test/") + QString::fromLatin1(f.Datei).toLower());
  };
  // Puts the golden routes file under its correct-case name so that the first loop loads real
  // routes.
  ASSERT_TRUE(QFile::copy(GoldenOrdner() + "Fahrstrassen_027.Fs4", Pfad("Projekte/Test/Test.Fs4")));
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Datei);
    quint64 n = PfadAufloesungen();
    ASSERT_TRUE(f.Laden(Falsch(f)));
    EXPECT_EQ(PfadAufloesungen() - n, 1u);
    n = PfadAufloesungen();
    ASSERT_TRUE(f.Speichern(Falsch(f)));
    EXPECT_EQ(PfadAufloesungen() - n, 1u);
    // Saving again under another name and comparing bytes shows the wrong-case save wrote the real
    // file.
    ASSERT_TRUE(f.Speichern(Pfad("Projekte/Test/Vergleich")));
    EXPECT_EQ(DateiBytes(Pfad(QStringLiteral("Projekte/Test/") + f.Datei)),
              DateiBytes(Pfad("Projekte/Test/Vergleich")));
    ASSERT_TRUE(QFile::remove(Pfad("Projekte/Test/Vergleich")));
  }
  // Only the two correct-case files exist, so no wrong-case copy was made.
  EXPECT_EQ(QDir(Pfad("Projekte/Test")).entryList(QDir::Files), QStringList({"Test.Fs4", "Test.hs2"}));
  // missing files are made under the given name in the real folder
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Datei);
    ASSERT_TRUE(QFile::remove(Pfad(QStringLiteral("Projekte/Test/") + f.Datei)));
    const quint64 n = PfadAufloesungen();
    ASSERT_TRUE(f.Laden(Falsch(f)));
    EXPECT_EQ(PfadAufloesungen() - n, 1u);
  }
  // After the real files were removed, loading through the wrong-case path made them as test.fs4
  // and test.hs2.
  EXPECT_EQ(QDir(Pfad("Projekte/Test")).entryList(QDir::Files), QStringList({"test.fs4", "test.hs2"}));
}

// Each per-train record reaches the data of its train by name: in the order the data were made,
// out of that order, and when two trains share a number and so a name (the last data of that name
// get the record, as a look-up by name finds them; the first keep what a new one starts with).
TEST_F(TDateiWelt, ZugDatenSatzFindetSeineZugDatenAuchAusserDerReihe) {
  QStringList g;
  ASSERT_TRUE(TextDateiLesen(GoldenOrdner() + "Fahrstrassen_027.Fs4", g));
  const qsizetype d7 = g.indexOf("XZugdaten_Fahrstrasse_Nach_Bf_Nord_1_7");
  const qsizetype d12 = g.indexOf("0Zugdaten_Fahrstrasse_Nach_Bf_Nord_1_12");
  ASSERT_GT(d7, 0);
  ASSERT_EQ(d12, d7 + 18) << "the set of train 7 holds two functions";
  // Moves train 12's 16-line record ahead of train 7's 18-line record: the head up to d7, then
  // d12..d12+15, then d7..d7+17, then the rest. The line count stays the same.
  QStringList getauscht = g.mid(0, d7) + g.mid(d12, 16) + g.mid(d7, 18) + g.mid(d12 + 16);
  ASSERT_EQ(getauscht.size(), g.size());
  const struct {
    const char *Fall;
    QStringList Zeilen;
    bool Zwilling; // a second train numbered 7, after the others
  } faelle[] = {{"in order", g, false}, {"out of order", getauscht, false}, {"a shared number", g, true}};
  TZug *zwilling = nullptr;
  for (const auto &f : faelle) {
    SCOPED_TRACE(f.Fall);
    // The twin is made once, in the third case. The first data set of the shared name keeps the
    // defaults of a new one, and the twin's set gets the record.
    if (f.Zwilling) zwilling = Zug(7, 60, 0);
    for (THaltestelle *h : HaltestelleListe) {
      qDeleteAll(h->Fahrstrassen());
      h->FahrstrasseListe.clear();
    }
    Schreiben("Projekte/Test/Test.Fs4", Datei(f.Zeilen));
    ASSERT_TRUE(FahrstrassenLaden(FahrstrassenDateiPfad()));
    TFahrstrasse *r = HaltestelleListe[0]->Fahrstrasse(0);
    ASSERT_TRUE(r);
    TZugDaten *sieben = r->ZugDatenVonZug(zwilling ? zwilling : Zug7);
    TZugDaten *zwoelf = r->ZugDatenVonZug(Zug12);
    ASSERT_TRUE(sieben && zwoelf);
    EXPECT_EQ(sieben->ZugDatenStartdelay, 500);
    EXPECT_EQ(sieben->ZugDatenBremskontakt1, 3);
    EXPECT_EQ(sieben->ZugDatenFunktionen.size(), 2);
    EXPECT_TRUE(sieben->ZugDatenAktiv);
    EXPECT_EQ(zwoelf->ZugDatenBremsdelay3, 1500);
    EXPECT_EQ(zwoelf->ZugDatenSoundDatei, QString::fromUtf8("Glocke_Bahnübergang.wav"));
    EXPECT_FALSE(zwoelf->ZugDatenAktiv);
    if (zwilling) {
      TZugDaten *erste = r->ZugDatenVonZug(Zug7);
      ASSERT_TRUE(erste);
      EXPECT_EQ(erste->Name(), sieben->Name());
      EXPECT_EQ(erste->ZugDatenStartdelay, 0);
      EXPECT_TRUE(erste->ZugDatenFunktionen.isEmpty());
    }
  }
}

// The name of a train's data on a route is recognised as that route's and that number's only.
TEST_F(TDateiWelt, ZugDatenNameWirdErkannt) {
  TFahrstrasse *r = FahrstrasseHinzufugen(HaltestelleListe[0], QString::fromUtf8("Weg_Süd_1"));
  TZug *ohneNummer = Zug(0);
  TZug *gross = Zug(123456);
  TZug *negativ = Zug(-5);
  // The null entry is skipped, so five entries give four data sets. Names follow
  // Zugdaten_<route>_<number>, including 0, 123456 and -5.
  ZugDatenHinzufugen(r, QList<TZug *>{Zug7, nullptr, ohneNummer, gross, negativ});
  ASSERT_EQ(r->ZugDatenListe.size(), 4);
  for (const QPointer<TZugDaten> &d : r->ZugDatenListe) {
    SCOPED_TRACE(d->Name().toStdString());
    // A name matches only its own route and number. Number + 1, a longer number (7 → 71), a
    // shorter route name, an extra trailing character and a dropped first character are all
    // rejected.
    EXPECT_TRUE(IstZugDatenName(d->Name(), r->Name(), d->ZugNr));
    EXPECT_FALSE(IstZugDatenName(d->Name(), r->Name(), d->ZugNr + 1));
    EXPECT_FALSE(IstZugDatenName(d->Name(), r->Name(), d->ZugNr * 10 + 1));
    EXPECT_FALSE(IstZugDatenName(d->Name(), QString::fromUtf8("Weg_Süd"), d->ZugNr));
    EXPECT_FALSE(IstZugDatenName(d->Name() + "0", r->Name(), d->ZugNr));
    EXPECT_FALSE(IstZugDatenName(d->Name().mid(1), r->Name(), d->ZugNr));
  }
  EXPECT_EQ(r->ZugDatenListe[0]->Name(), QString::fromUtf8("Zugdaten_Weg_Süd_1_7"));
  EXPECT_EQ(r->ZugDatenListe[3]->Name(), QString::fromUtf8("Zugdaten_Weg_Süd_1_-5"));
  // Made for many trains at once, the data are those made one by one.
  TFahrstrasse *einzeln = FahrstrasseHinzufugen(HaltestelleListe[0], QString::fromUtf8("Weg_Süd_1"));
  for (TZug *z : {Zug7, ohneNummer, gross, negativ}) ZugDatenHinzufugen(einzeln, z);
  ASSERT_EQ(einzeln->ZugDatenListe.size(), 4);
  for (int i = 0; i < 4; ++i) {
    const TZugDaten *a = r->ZugDatenListe[i], *b = einzeln->ZugDatenListe[i];
    EXPECT_EQ(a->Name(), b->Name());
    EXPECT_EQ(a->Zug, b->Zug);
    EXPECT_EQ(a->ZugDatenStarttempo, b->ZugDatenStarttempo);
    EXPECT_EQ(a->ZugDatenStartkontakt, b->ZugDatenStartkontakt);
    EXPECT_EQ(a->ZugDatenZielkontakt, b->ZugDatenZielkontakt);
    EXPECT_EQ(a->ZugDatenFreigabekontakt, b->ZugDatenFreigabekontakt);
    EXPECT_EQ(a->ZugDatenFreigabeBesetzt, b->ZugDatenFreigabeBesetzt);
    EXPECT_EQ(a->ZugDatenSoundOrt, b->ZugDatenSoundOrt);
  }
}

// A clamped value of a train data set is logged with its route, its data and its field.
TEST_F(TDateiWelt, BegrenzterZugDatenWertNenntRouteDatenUndFeld) {
  ASSERT_TRUE(RoutenLesen("Fahrstrassen_027.Fs4"));
  TZugDaten *d = HaltestelleListe[0]->Fahrstrasse(0)->ZugDatenVonZug(Zug7);
  ASSERT_TRUE(d);
  // Field widths clamp these values to 999, 9 and 0. FahrstrassenDateiZeilen is called only for
  // its log lines, each of which starts with the route name and the data name.
  d->FolgeMagnetArt(3) = 1234;
  d->ZugDatenWendenBeiAnkunft = 12;
  d->ZugDatenSoundDelay = -1;
  FahrstrassenDateiZeilen();
  const QString wo = QStringLiteral("Fahrstrasse Fahrstrasse_Nach_Bf_Nord_1 Zugdaten_Fahrstrasse_Nach_Bf_Nord_1_7 ");
  for (const QString &text : {wo + "ZugDatenFolgeMagnetArt3 : Wert 1234 passt nicht in die Datei, gespeichert als 999",
                              wo + "ZugDatenWendenBeiAnkunft : Wert 12 passt nicht in die Datei, gespeichert als 9",
                              wo + "ZugDatenSoundDelay : Wert -1 passt nicht in die Datei, gespeichert als 0"})
    EXPECT_TRUE(LogEnthaelt(text)) << text.toStdString();
}

}  // namespace KALVATRON_DATEI
