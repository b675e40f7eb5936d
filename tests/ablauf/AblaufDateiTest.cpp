/*
 * Checks how the run control's program file is written, read back and guarded. The file is tested
 * as a full round trip, byte for byte against golden files, and through the editor's
 * Open_AblaufSteuerung and Save_AblaufSteuerung. The fixture sets up a world for the per-task
 * check the reader runs: train addresses, accessory count, two stops with routes and one sound
 * file on disk. DateiMitAufgabe and ErsteAufgabe pass a single task record through write and read,
 * so each field can be checked alone. Open fills the editor tree or creates a default file. Save
 * writes only after that open read or created the file without error; damaged, truncated or
 * foreign files are refused with EAblaufDateiFehler and left on disk.
 */
#include "AblaufTestHilfe.h"
#include "LogBuchRekorder.h"

namespace KALVATRON_DATEI {

namespace {

// Two stops with routes, two trains, 20 accessories and one sound file.
class Datei : public TAblaufWelt {
protected:
  void SetUp() override {
    TAblaufWelt::SetUp();
    // The reader checks each task against this world, so these values decide which tasks come back
    // with their error flag set in the round-trip test.
    AnzahlMagnetArtikel = 20;
    CentraleTyp = 0;
    Zug(3);
    Zug(5);
    HsA = Haltestelle("Hs_A", {"Fs_A_1", "Fs_A_2"});
    HsB = Haltestelle("Hs_B", {"Fs_B_1"});
    // mkpath also creates any missing parent folders; the assertion stops the test before anything
    // looks for the sound file.
    ASSERT_TRUE(QDir().mkpath(Pfad("Sounds")));
    // Only this sound file exists, and only one task of AufgabenAllerTypen names it.
    Schreiben("Sounds/Pfiff.wav", "RIFF");
  }

  // Puts a new stop in front of the others: every stop index moves up by one.
  void HaltestelleVorne(const QString &Name) {
    // Haltestelle leaves the new stop last in the list; removeLast and prepend move it to index 0,
    // so a stop at index 1 moves to index 2.
    THaltestelle *h = Haltestelle(Name);
    HaltestelleListe.removeLast();
    HaltestelleListe.prepend(h);
  }

  // A file with one program "P" (number 2) holding one task with that record.
  void DateiMitAufgabe(const TAblaufSteuerungData &Aufgabe) {
    // The tree is built fresh on each call, so the file holds only this program; the true argument
    // stores the task as checked.
    TAblaufBaum b;
    TAblaufKnoten *p = b.Anhaengen(nullptr);
    p->Daten.Name = "P";
    p->Daten.ProgrammNr = 2;
    b.Anhaengen(p, Aufgabe, true);
    // An ASSERT in a void helper returns only from the helper; the failure is recorded and the
    // caller goes on.
    ASSERT_TRUE(AblaufBaumSchreiben(b, DateiPfad()));
  }
  // The file read back; the record of its first task.
  TAblaufSteuerungData ErsteAufgabe() {
    TAblaufBaum b;
    QString f;
    // The reader's error text lands in f and is printed only when reading fails.
    EXPECT_TRUE(AblaufBaumLesen(DateiPfad(), b, &f)) << f.toStdString();
    // Any other shape fails the test here and returns a default record, so no missing node is
    // touched.
    if (b.AnzahlProgramme() != 1 || b.Wurzel(0)->AnzahlKinder() != 1) {
      ADD_FAILURE() << "one program with one task expected";
      return {};
    }
    return b.Wurzel(0)->Kind(0)->Daten;
  }

  THaltestelle *HsA = nullptr, *HsB = nullptr;
};

// A task of each type, every field with its own value.
QList<TAblaufSteuerungData> AufgabenAllerTypen() {
  QList<TAblaufSteuerungData> l;
  for (qint32 typ = 0; typ < AnzahlAufgabeTypen; ++typ) {
    TAblaufSteuerungData d;
    // n gives each type its own numbers, so a field written into another field's place shows up in
    // the comparison: type 2 gets n = 300, DataReserve2 = 301 and Delay = 5.
    const qint32 n = 100 * (typ + 1);
    // Non-ASCII characters in the name must survive the file's text encoding both ways.
    d.Name = QString::fromUtf8("Aufgabe %1 – Größe").arg(typ);
    d.Info = QString("Info %1").arg(typ);
    d.ProgrammNr = 4;
    d.AufgabeNr = typ;
    d.Ebene = 1;
    // Weiter alternates, so both values pass through the #0 or #1 prefix the file keeps in front
    // of the info text.
    d.Weiter = typ % 2 == 1;
    d.DataReserve2 = n + 1;
    d.DataReserveText1 = QString("R1 %1").arg(typ);
    d.DataReserveText2 = QString("R2 %1").arg(typ);
    d.AufgabeTyp = typ;
    d.AnKontaktNr = typ + 2;
    d.Delay = typ + 3;
    d.MagnetArtNr = 12;
    d.Stellung = typ % 4;
    d.LokAdresse = 0;
    d.FunktionNr = typ + 4;
    d.FunktionZustand = typ % 3;
    // 999 is also what the reader gives when it cannot find a stop or route by name, as the lookup
    // test expects.
    d.HaltestelleIdx = 999;
    d.HaltestelleName = "Keine Haltestelle";
    d.FahrstrasseIdx = 7; // no stop named: the stored value stays
    d.FahrstrasseName = "Keine Fahrstrasse";
    d.ZuKontaktNr = typ + 5;
    d.Speed = typ + 6;
    d.ZielDelay = 500 * typ;
    d.HaltestelleSeite = typ % 2;
    d.SoundDatei = QString("Sounds/Ton%1.wav").arg(typ);
    d.SoundOrt = typ % 6 + 1;
    l << d;
  }
  // Task 1 names a real stop and route, 5 names a real stop only, 2 and 4 name known trains and 3
  // an unknown one.
  l[1].LokAdresse = 3;
  l[1].HaltestelleIdx = 0;
  l[1].HaltestelleName = "Hs_A";
  l[1].FahrstrasseIdx = 1;
  l[1].FahrstrasseName = "Fs_A_2";
  l[2].LokAdresse = 5;
  l[3].LokAdresse = 9; // unknown train
  l[4].LokAdresse = 3;
  l[5].LokAdresse = 5;
  l[5].HaltestelleIdx = 1;
  l[5].HaltestelleName = "Hs_B";
  // The only task that points at the sound file created in SetUp.
  l[6].SoundDatei = "Sounds/Pfiff.wav";
  return l;
}

} // namespace

// Tasks 3 and 6 are stored unchecked, so both states of the mark are read back; a grandchild and
// an empty program show that depth and empty programs are rebuilt.
TEST_F(Datei, RundreiseAllerAufgabenTypenMitHaken) {
  TAblaufBaum b;
  TAblaufKnoten *p = b.Anhaengen(nullptr);
  p->Daten.Name = "Pendelzug";
  p->Daten.ProgrammNr = 4;
  const QList<TAblaufSteuerungData> aufgaben = AufgabenAllerTypen();
  // The third argument is the check mark, expected again on each node after reading.
  for (int i = 0; i < aufgaben.size(); ++i) b.Anhaengen(p, aufgaben[i], i != 3 && i != 6);
  // A node below the first task, which the reader has to place at level 2.
  TAblaufKnoten *tief = b.Anhaengen(p->Kind(0));
  tief->Daten.Name = "Tief";
  // A second program with no tasks and no check mark.
  TAblaufKnoten *leer = b.Anhaengen(nullptr);
  leer->Daten.Name = "Leer";
  leer->Daten.ProgrammNr = 5;
  leer->Angehakt = false;
  ASSERT_TRUE(AblaufBaumSchreiben(b, DateiPfad()));

  // The stops move before the file is read again: their indices are found by name.
  HaltestelleVorne("Hs_Neu");
  TAblaufBaum g;
  QString f;
  ASSERT_TRUE(AblaufBaumLesen(DateiPfad(), g, &f)) << f.toStdString();

  ASSERT_EQ(g.AnzahlProgramme(), 2);
  const TAblaufKnoten *gp = g.Wurzel(0);
  const TAblaufKnoten *gl = g.Wurzel(1);
  EXPECT_EQ(gp->Daten.Name, "Pendelzug");
  EXPECT_EQ(gp->Daten.ProgrammNr, 4);
  EXPECT_TRUE(gp->Angehakt);
  EXPECT_TRUE(gp->Daten.Fehler); // a program never passes the task check
  EXPECT_EQ(gl->Daten.Name, "Leer");
  EXPECT_FALSE(gl->Angehakt);
  // AktivMerker follows the check mark after reading, so the unchecked program has it false.
  EXPECT_FALSE(gl->Daten.AktivMerker);
  EXPECT_EQ(gl->AnzahlKinder(), 0);

  ASSERT_EQ(gp->AnzahlKinder(), aufgaben.size());
  // These are the error flags the reader's check is expected to set, one per task; task 3 fails on
  // train address 9, which no train has.
  const bool fehler[] = {false, false, false, true, false, false, false, true};
  for (int i = 0; i < aufgaben.size(); ++i) {
    SCOPED_TRACE(i);
    const TAblaufKnoten *k = gp->Kind(i);
    TAblaufSteuerungData erwartet = aufgaben[i];
    if (i == 1) erwartet.HaltestelleIdx = 1; // Hs_A is now second; Fs_A_2 stays its second route
    if (i == 5) {
      // Hs_B moves from index 1 to 2 behind the new stop. It has no route named "Keine
      // Fahrstrasse", so the route index becomes 999.
      erwartet.HaltestelleIdx = 2;
      erwartet.FahrstrasseIdx = 999; // "Keine Fahrstrasse" is no route of Hs_B
    }
    // The reader sets AktivMerker from the mark and Fehler from the check, so the expected record
    // gets both before it is compared.
    erwartet.AktivMerker = i != 3 && i != 6;
    erwartet.Fehler = fehler[i];
    EXPECT_EQ(k->Angehakt, i != 3 && i != 6);
    EXPECT_EQ(k->Daten, erwartet);
    // Checked one by one as well, so a failure message names the field.
    EXPECT_EQ(k->Daten.Name, aufgaben[i].Name);
    EXPECT_EQ(k->Daten.Info, aufgaben[i].Info);
    EXPECT_EQ(k->Daten.Weiter, aufgaben[i].Weiter);
  }
  ASSERT_EQ(gp->Kind(0)->AnzahlKinder(), 1);
  EXPECT_EQ(gp->Kind(0)->Kind(0)->Daten.Name, "Tief");
  EXPECT_EQ(gp->Kind(0)->Kind(0)->Ebene(), 2);

  // Writing what was read gives the same file again, but for the re-found indices.
  HaltestellenLoeschen();
  // The stops are rebuilt in their original order, so every index read back equals the one
  // written, except for the case set back below.
  HsA = Haltestelle("Hs_A", {"Fs_A_1", "Fs_A_2"});
  HsB = Haltestelle("Hs_B", {"Fs_B_1"});
  TAblaufBaum g2;
  ASSERT_TRUE(AblaufBaumLesen(DateiPfad(), g2));
  // Task 5's route index became 999 on reading because no route has that name; putting back the
  // written 7 leaves the bytes alone to compare.
  g2.Wurzel(0)->Kind(5)->Daten.FahrstrasseIdx = 7;
  // Equal bytes mean reading and writing again neither lost nor added anything.
  EXPECT_EQ(AblaufBaumStrom(g2), DateiInhalt(DateiPfad()));
}

// The expected bytes are assembled by hand from raw nodes, a header and one frame each for the
// program and its task, and are then compared with the writer's output and the golden file.
TEST_F(Datei, DateiformatBytegenau) {
  // Program "Programm 1" as a missing file gets it, with one task; written by hand.
  TRoherKnoten p;
  p.Ebene = 0;
  p.Name = "Programm 1";
  // In the raw form the Weiter flag is the #0 or #1 in front of the info text; the program has #0.
  p.Info = "#0Programm Info";
  p.ProgrammNr = -1;
  TRoherKnoten t;
  t.Name = "Weiche \xE4ndern"; // "ä" in Windows-1252
  t.Info = "#1Weiche 1 stellen";
  t.ProgrammNr = -1;
  t.MagnetArtNr = 1;
  t.Stellung = 1;
  t.AnKontaktNr = 96;
  t.ZielDelay = 1500;
  const QByteArray erwartet =
      RoherKopf(1) + RoherRahmen(p.Bytes(), 1, 1) + RoherRahmen(t.Bytes(), 0, 0);

  TAblaufBaum b;
  TAblaufKnoten *kp = b.Anhaengen(nullptr);
  kp->Daten.Name = "Programm 1";
  TAblaufKnoten *kt = b.Anhaengen(kp);
  kt->Daten.Name = QString::fromUtf8("Weiche ändern");
  kt->Daten.Info = "Weiche 1 stellen";
  // Weiter true becomes the #1 in front of the raw info text shown above.
  kt->Daten.Weiter = true;
  kt->Daten.ProgrammNr = -1;
  kt->Daten.MagnetArtNr = 1;
  kt->Daten.Stellung = 1;
  kt->Daten.AnKontaktNr = 96;
  kt->Daten.ZielDelay = 1500;
  kt->Angehakt = false;
  EXPECT_EQ(AblaufBaumStrom(b), erwartet);
  // The golden file pins the same bytes, so any change to the writer shows in both checks.
  EXPECT_EQ(DateiInhalt(AblaufGoldenOrdner() + "ProgrammMitAufgabe.Ab3"), erwartet);

  // The golden file reads back into that tree.
  TAblaufBaum g;
  // Reading the golden file gives back Weiter from its prefix and the unchecked mark of the task.
  ASSERT_TRUE(AblaufBaumLesen(AblaufGoldenOrdner() + "ProgrammMitAufgabe.Ab3", g));
  ASSERT_EQ(g.AnzahlKnoten(), 2);
  EXPECT_EQ(g.Wurzel(0)->Kind(0)->Daten.Name, QString::fromUtf8("Weiche ändern"));
  EXPECT_TRUE(g.Wurzel(0)->Kind(0)->Daten.Weiter);
  EXPECT_FALSE(g.Wurzel(0)->Kind(0)->Angehakt);
}

// The reader strips at most one two-character prefix and takes Weiter from it: "#11" gives Weiter
// true and info "1", "#x Rest" gives false and " Rest", a lone "#" gives an empty text, and text
// without a # stays whole.
TEST_F(Datei, InfoPraefixLiestSichOhneZuWachsen) {
  struct TFall {
    QString Gespeichert; // the info string as the file holds it
    bool Weiter;
    QString Info;
  };
  const QList<TFall> faelle = {
      {"#1Zug fährt vor", true, "Zug fährt vor"}, {"#0Warten", false, "Warten"},
      {"Ohne Kennung", false, "Ohne Kennung"},     {"", false, ""},
      {"#1", true, ""},                            {"#", false, ""},
      {"#x Rest", false, " Rest"},                 {"#11", true, "1"},
  };
  for (const TFall &f : faelle) {
    SCOPED_TRACE(f.Gespeichert.toStdString());
    TRoherKnoten p;
    p.Ebene = 0;
    TRoherKnoten t;
    t.Info = Win1252Kodieren(f.Gespeichert);
    // The task is written raw, not through the writer, so the reader sees exactly the case's
    // stored string.
    Schreiben("Projekte/Test/Test.Ab3", RoherKopf(1) + RoherRahmen(p.Bytes(), 1, 1) + RoherRahmen(t.Bytes(), 1, 0));
    const TAblaufSteuerungData d = ErsteAufgabe();
    EXPECT_EQ(d.Weiter, f.Weiter);
    EXPECT_EQ(d.Info, f.Info);

    // Saved and read again twice: the same values and the same bytes.
    DateiMitAufgabe(d);
    const QByteArray einmal = DateiInhalt(DateiPfad());
    const TAblaufSteuerungData d2 = ErsteAufgabe();
    EXPECT_EQ(d2.Weiter, f.Weiter);
    EXPECT_EQ(d2.Info, d.Info);
    DateiMitAufgabe(d2);
    // The second save gives the same bytes, so the info does not gain a prefix on each save: "#11"
    // reads as "1" and is written as "#11" again.
    EXPECT_EQ(DateiInhalt(DateiPfad()), einmal);
  }
}

// The stored indices are only a fallback. The reader looks up the stop by name and then the route
// by name within that stop.
TEST_F(Datei, HaltestelleUndFahrstrasseWerdenNachNamenGefunden) {
  TAblaufSteuerungData d;
  d.AufgabeTyp = 1;
  d.LokAdresse = 3;
  d.HaltestelleName = "Hs_B";
  d.HaltestelleIdx = 1;
  d.FahrstrasseName = "Fs_B_1";
  d.FahrstrasseIdx = 5; // stored value, not Hs_B's index of the route
  DateiMitAufgabe(d);

  // Halt and Fahr are the indices expected after reading; Fehler is the check's verdict.
  struct TFall {
    const char *Name;
    std::function<void()> Welt;
    qint32 Halt, Fahr;
    bool Fehler;
  };
  // If the stop is not found, the route is not searched and its stored 5 stays. If the stop is
  // found but has no route of that name, the route becomes 999. Two stops put in front move Hs_B
  // from 1 to 3, and the match is exact, so "hs_b" does not find Hs_B.
  const QList<TFall> faelle = {
      {"unverändert", [] {}, 1, 0, false},
      {"verschoben", [this] { HaltestelleVorne("Hs_Neu"); HaltestelleVorne("Hs_Neu2"); }, 3, 0, false},
      {"Haltestelle gelöscht",
       [this] { HaltestelleListe.removeOne(HsB); delete HsB; HsB = nullptr; }, 999, 5, true},
      {"keine Haltestellen", [] { HaltestellenLoeschen(); }, 999, 5, true},
      {"Fahrstrasse umbenannt", [this] { HsB->Fahrstrasse(0)->setObjectName("Fs_B_neu"); }, 1, 999, true},
      {"Name nur in anderer Schreibweise", [this] { HsB->NameSetzen("hs_b"); }, 999, 5, true},
      {"Fahrstrasse nur in anderer Haltestelle",
       [this] { HsB->Fahrstrasse(0)->setObjectName("x"); FahrstrasseHinzufugen(HsA, "Fs_B_1"); }, 1, 999, true},
  };
  for (const TFall &f : faelle) {
    SCOPED_TRACE(f.Name);
    // Each case starts again from the fixture's two stops, because the case before may have
    // renamed or deleted them.
    HaltestellenLoeschen();
    HsA = Haltestelle("Hs_A", {"Fs_A_1", "Fs_A_2"});
    HsB = Haltestelle("Hs_B", {"Fs_B_1"});
    f.Welt();
    const TAblaufSteuerungData g = ErsteAufgabe();
    EXPECT_EQ(g.HaltestelleIdx, f.Halt);
    EXPECT_EQ(g.FahrstrasseIdx, f.Fahr);
    EXPECT_EQ(g.Fehler, f.Fehler);
    // The names are kept whatever the lookup found, so a later read can still find a stop that
    // comes back.
    EXPECT_EQ(g.HaltestelleName, "Hs_B");
    EXPECT_EQ(g.FahrstrasseName, "Fs_B_1");
  }
}

// With no file, open writes a default file equal to the golden Vorgabe.Ab3 and loads its single
// program without a throw.
TEST_F(Datei, FehlendeDateiGibtProgramm1) {
  int geoeffnet = 0;
  // The after-open hook must run once even when the file was only just created.
  AblaufDienstProtokoll.BeiEditorNachOeffnen = [&] { ++geoeffnet; };
  // Set beforehand to show that open clears the changed mark.
  AblaufSteuerungEditor.DatenGeaendert = true;
  ASSERT_FALSE(QFile::exists(DateiPfad()));
  ASSERT_NO_THROW(Open_AblaufSteuerung());

  EXPECT_EQ(DateiInhalt(DateiPfad()), DateiInhalt(AblaufGoldenOrdner() + "Vorgabe.Ab3"));
  TAblaufBaum &b = AblaufSteuerungEditor.Baum;
  ASSERT_EQ(b.AnzahlKnoten(), 1);
  const TAblaufSteuerungData &d = b.Wurzel(0)->Daten;
  EXPECT_EQ(d.Name, "Programm 1");
  EXPECT_EQ(d.Info, "Programm Info");
  EXPECT_EQ(d.Ebene, 0);
  EXPECT_EQ(d.ProgrammNr, -1);
  EXPECT_EQ(d.AufgabeNr, 0);
  EXPECT_TRUE(b.Wurzel(0)->Angehakt);
  EXPECT_FALSE(AblaufSteuerungEditor.DatenGeaendert);
  // The default program's number -1 leaves the highest program number at 0.
  EXPECT_EQ(AblaufSteuerungEditor.HoechsteProgrammNr, 0);
  EXPECT_EQ(geoeffnet, 1);
  // Opening leaves the run-time list empty; the save test shows that save fills it.
  EXPECT_TRUE(AblaufProgrammListe.isEmpty());

  // Opened again, the file shows its program.
  b.Leeren();
  const QByteArray vorher = DateiInhalt(DateiPfad());
  ASSERT_NO_THROW(Open_AblaufSteuerung());
  ASSERT_EQ(b.AnzahlKnoten(), 1);
  EXPECT_EQ(b.Wurzel(0)->Daten.Name, "Programm 1");
  EXPECT_EQ(DateiInhalt(DateiPfad()), vorher);
}

// The file on disk is test.ab3 while the project is Test, so open must find it and must not create
// Test.Ab3 next to it.
TEST_F(Datei, DateinameOhneRuecksichtAufSchreibweise) {
  TAblaufBaum b;
  b.Anhaengen(nullptr)->Daten.Name = "Klein";
  ASSERT_TRUE(AblaufBaumSchreiben(b, Pfad("Projekte/Test/test.ab3")));
  ASSERT_NO_THROW(Open_AblaufSteuerung());
  ASSERT_EQ(AblaufSteuerungEditor.Baum.AnzahlKnoten(), 1);
  EXPECT_EQ(AblaufSteuerungEditor.Baum.Wurzel(0)->Daten.Name, "Klein");
  // No second file beside it.
  EXPECT_EQ(QDir(Pfad("Projekte/Test")).entryList(QDir::Files), QStringList{"test.ab3"});
}

// The tasks are stored with wrong program numbers. Open gives every task at every depth the number
// of its program: the task under 7 gets 7, and both nodes under 3 get 3. The highest number, 7,
// comes from the programs.
TEST_F(Datei, OeffnenGibtAufgabenIhreProgrammNummer) {
  TAblaufBaum b;
  TAblaufKnoten *p7 = b.Anhaengen(nullptr);
  p7->Daten.ProgrammNr = 7;
  b.Anhaengen(p7)->Daten.ProgrammNr = 1;
  TAblaufKnoten *p3 = b.Anhaengen(nullptr);
  p3->Daten.ProgrammNr = 3;
  TAblaufKnoten *t3 = b.Anhaengen(p3);
  t3->Daten.ProgrammNr = 7;
  b.Anhaengen(t3)->Daten.ProgrammNr = 0;
  ASSERT_TRUE(AblaufBaumSchreiben(b, DateiPfad()));

  ASSERT_NO_THROW(Open_AblaufSteuerung());
  TAblaufBaum &e = AblaufSteuerungEditor.Baum;
  EXPECT_EQ(AblaufSteuerungEditor.HoechsteProgrammNr, 7);
  EXPECT_EQ(e.Wurzel(0)->Kind(0)->Daten.ProgrammNr, 7);
  EXPECT_EQ(e.Wurzel(1)->Kind(0)->Daten.ProgrammNr, 3);
  EXPECT_EQ(e.Wurzel(1)->Kind(0)->Kind(0)->Daten.ProgrammNr, 3);
  EXPECT_TRUE(AblaufProgrammListe.isEmpty()); // opening does not build the run-time list

  // A higher number handed out before stays.
  e.Leeren();
  // Open keeps the larger value: the 9 set here wins over the file's 7.
  AblaufSteuerungEditor.HoechsteProgrammNr = 9;
  ASSERT_NO_THROW(Open_AblaufSteuerung());
  EXPECT_EQ(AblaufSteuerungEditor.HoechsteProgrammNr, 9);
}

// A task moved from program 1 to program 2 keeps number 1 until save gives it 2.
TEST_F(Datei, SpeichernSchreibtBautListeUndGibtVerschobenenAufgabenDieNummer) {
  ASSERT_NO_THROW(Open_AblaufSteuerung());
  TAblaufBaum &b = AblaufSteuerungEditor.Baum;
  TAblaufKnoten *p1 = b.Wurzel(0);
  p1->Daten.ProgrammNr = 1;
  TAblaufKnoten *a = b.Anhaengen(p1);
  a->Daten.Name = "Wandert";
  b.Anhaengen(p1)->Daten.Name = "Bleibt";
  TAblaufKnoten *p2 = b.Anhaengen(nullptr);
  p2->Daten.Name = "Zwei";
  p2->Daten.ProgrammNr = 2;
  b.Anhaengen(p2)->Daten.Name = "Zwei A";
  ASSERT_TRUE(b.Verschieben(a, p2, 0)); // dropped on the program: its first task
  AblaufSteuerungEditor.DatenGeaendert = true;
  int gespeichert = 0;
  AblaufDienstProtokoll.BeiEditorNachSpeichern = [&] { ++gespeichert; };

  // Save also rebuilds AblaufProgrammListe from the tree, one entry per program in tree order,
  // with each program's tasks.
  EXPECT_TRUE(Save_AblaufSteuerung());
  EXPECT_FALSE(AblaufSteuerungEditor.DatenGeaendert);
  EXPECT_EQ(gespeichert, 1);
  EXPECT_EQ(a->Daten.ProgrammNr, 2);
  ASSERT_EQ(AblaufProgrammListe.size(), 2);
  EXPECT_EQ(AblaufProgrammListe[1]->Name, "Zwei");
  ASSERT_EQ(AblaufProgrammListe[1]->AnzahlAufgaben(), 2);
  EXPECT_EQ(AblaufProgrammListe[1]->Aufgabe(0)->Name, "Wandert");
  // Only Bleibt is left in program 1.
  EXPECT_EQ(AblaufProgrammListe[0]->AnzahlAufgaben(), 1);

  TAblaufBaum g;
  ASSERT_TRUE(AblaufBaumLesen(DateiPfad(), g));
  ASSERT_EQ(g.AnzahlProgramme(), 2);
  EXPECT_EQ(g.Wurzel(1)->Kind(0)->Daten.Name, "Wandert");
  EXPECT_EQ(g.Wurzel(1)->Kind(0)->Daten.ProgrammNr, 2);
}

// With no program in the tree, save writes nothing and still reports success, so the old content
// stays.
TEST_F(Datei, LeererBaumLaesstDieDateiStehen) {
  Schreiben("Projekte/Test/Test.Ab3", "alter Inhalt");
  AblaufSteuerungEditor.DatenGeaendert = true;
  EXPECT_TRUE(Save_AblaufSteuerung());
  EXPECT_EQ(DateiInhalt(DateiPfad()), "alter Inhalt");
  EXPECT_TRUE(AblaufProgrammListe.isEmpty());
}

// A folder at the file's path makes the write fail: one dialog, false returned, the changed mark
// kept and the after-save hook not called.
TEST_F(Datei, SchreibfehlerWirdGemeldetUndBleibtGeaendert) {
  ASSERT_NO_THROW(Open_AblaufSteuerung());
  AblaufSteuerungEditor.Baum.Leeren();
  ASSERT_TRUE(QFile::remove(DateiPfad()));
  ASSERT_TRUE(QDir().mkpath(DateiPfad())); // a folder where the file should be
  // A program with one task, so the tree is not empty and save really tries to write.
  AblaufSteuerungEditor.Baum.Anhaengen(AblaufSteuerungEditor.Baum.Anhaengen(nullptr));
  AblaufSteuerungEditor.DatenGeaendert = true;
  int gespeichert = 0;
  AblaufDienstProtokoll.BeiEditorNachSpeichern = [&] { ++gespeichert; };
  Dialoge.Erwarte("Fehler beim Schreiben der Datei");
  EXPECT_FALSE(Save_AblaufSteuerung());
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
  EXPECT_TRUE(AblaufSteuerungEditor.DatenGeaendert);
  EXPECT_EQ(gespeichert, 0);
}

// Without the project folder the default file cannot be created. Open throws an error naming the
// file, but the editor still holds Programm 1.
TEST_F(Datei, FehlenderProjektordnerBeimAnlegen) {
  ProjektName = "Fehlt";
  try {
    Open_AblaufSteuerung();
    ADD_FAILURE() << "no error";
  } catch (const EAblaufDateiFehler &e) {
    EXPECT_TRUE(e.Text().contains("Fehler beim Schreiben der Datei")) << e.what();
    EXPECT_TRUE(e.Text().contains("Fehlt.Ab3")) << e.what();
  }
  // The default program is there to work with.
  ASSERT_EQ(AblaufSteuerungEditor.Baum.AnzahlKnoten(), 1);
  EXPECT_EQ(AblaufSteuerungEditor.Baum.Wurzel(0)->Daten.Name, "Programm 1");
}

// Names that climb out of the projects folder, contain a separator or are empty are refused with a
// throw, and the tree is left empty.
TEST_F(Datei, ProjektnameMussEinPfadteilSein) {
  for (const QString &name : {QString("../Test"), QString("a/b"), QString("")}) {
    SCOPED_TRACE(name.toStdString());
    ProjektName = name;
    AblaufSteuerungEditor.Baum.Anhaengen(nullptr);
    EXPECT_THROW(Open_AblaufSteuerung(), EAblaufDateiFehler);
    EXPECT_TRUE(AblaufSteuerungEditor.Baum.Leer());
  }
  // Neither the path outside the project nor the fixture's own file was created.
  EXPECT_FALSE(QFile::exists(Pfad("Projekte/Test.Ab3")));
  EXPECT_FALSE(QFile::exists(Pfad("Projekte/Test/Test.Ab3")));
}

namespace {
// A valid file of two programs with tasks.
QByteArray GueltigerStrom() {
  // Five nodes: a program with two tasks, one of them naming a sound file, and a second program
  // with one task.
  TAblaufBaum b;
  TAblaufKnoten *p = b.Anhaengen(nullptr);
  b.Anhaengen(p)->Daten.SoundDatei = "a.wav";
  b.Anhaengen(p);
  b.Anhaengen(b.Anhaengen(nullptr));
  return AblaufBaumStrom(b);
}
} // namespace

// Every prefix of a valid stream, from empty up to one byte short, must fail with an error text
// and leave the target tree as it was.
TEST_F(Datei, JedesAbgeschnitteneEndeWirdAbgelehnt) {
  const QByteArray v = GueltigerStrom();
  TAblaufBaum b;
  b.Anhaengen(nullptr)->Daten.Name = "bleibt";
  for (int n = 0; n < v.size(); ++n) {
    QString f;
    ASSERT_FALSE(AblaufBaumAusStrom(v.left(n), b, &f)) << n;
    EXPECT_FALSE(f.isEmpty());
  }
  ASSERT_EQ(b.AnzahlKnoten(), 1);
  EXPECT_EQ(b.Wurzel(0)->Daten.Name, "bleibt");
  // The whole stream replaces the tree: 5 nodes, and the "bleibt" root is gone.
  EXPECT_TRUE(AblaufBaumAusStrom(v, b));
  EXPECT_EQ(b.AnzahlKnoten(), 5);
}

// Each damaged file must be refused with a read error naming the path, must leave the editor empty
// and unmarked, and must still be on disk byte for byte after a save.
TEST_F(Datei, BeschaedigteDateiWirdAbgelehntUndNichtUeberschrieben) {
  TRoherKnoten p;
  p.Ebene = 0;
  const QByteArray gut = p.Bytes();
  TRoheBytes riesig; // a name that claims 2 GB
  riesig.I32(0).I32(0x7FFFFFFF).Roh("abc");
  TRoheBytes negativ;
  negativ.I32(0).I32(-1).Roh("abc");
  const QByteArray kurz = gut.left(gut.size() - 4);

  struct TFall {
    const char *Name;
    QByteArray Bytes;
  };
  const QList<TFall> faelle = {
      {"Text länger als der Rest", RoherKopf(1) + RoherRahmen(riesig.b, 1, 0)},
      {"negative Textlänge", RoherKopf(1) + RoherRahmen(negativ.b, 1, 0)},
      {"Knoten zu kurz", RoherKopf(1) + RoherRahmen(kurz, 1, 0)},
      {"Knoten zu lang", RoherKopf(1) + RoherRahmen(gut + "XXXX", 1, 0)},
      {"zweiter Knoten beschädigt", RoherKopf(2) + RoherRahmen(gut, 1, 0) + RoherRahmen(kurz, 1, 0)},
      {"Daten hinter dem Baum", GueltigerStrom() + "x"},
      {"falsche Kennung", QByteArray("KVBAUX\r\n") + GueltigerStrom().mid(8)},
      {"anderer Inhalt", RoherKopf(1, 1) + RoherRahmen(gut, 1, 0)},
      {"unbekanntes Datenformat", RoherKopf(1, 4, 2) + RoherRahmen(gut, 1, 0)},
      {"fremder Baumstrom", QByteArray("VSTree\x02\x00\x00\x00\x01\x00\x00\x00", 14)},
      {"leer", QByteArray()},
  };
  for (const TFall &f : faelle) {
    SCOPED_TRACE(f.Name);
    Schreiben("Projekte/Test/Test.Ab3", f.Bytes);
    // The tree holds a program as a previous project would; a refused open must not keep it.
    AblaufSteuerungEditor.Baum.Anhaengen(nullptr)->Daten.Name = "vom letzten Projekt";
    AblaufSteuerungEditor.DatenGeaendert = true;
    try {
      Open_AblaufSteuerung();
      ADD_FAILURE() << "not refused";
    } catch (const EAblaufDateiFehler &e) {
      EXPECT_TRUE(e.Text().contains(DateiPfad())) << e.what();
      EXPECT_TRUE(e.Text().startsWith("Fehler beim Lesen der Datei")) << e.what();
    }
    EXPECT_TRUE(AblaufSteuerungEditor.Baum.Leer());
    EXPECT_FALSE(AblaufSteuerungEditor.DatenGeaendert);
    EXPECT_FALSE(AblaufSteuerungEditor.DateiSicherGeladen);
    // The tree is empty, so save returns true and the damaged bytes stay.
    EXPECT_TRUE(Save_AblaufSteuerung());
    EXPECT_EQ(DateiInhalt(DateiPfad()), f.Bytes);
  }

  // Programs the user builds after that are not saved over the file in this run: one red line,
  // the changes stay marked, the executor's list follows the tree.
  TLogBuchRekorder log;
  TAblaufBaum &b = AblaufSteuerungEditor.Baum;
  TAblaufKnoten *neu = b.Anhaengen(nullptr);
  neu->Daten.Name = "Neu";
  b.Anhaengen(neu);
  AblaufSteuerungEditor.DatenGeaendert = true;
  const QByteArray vorher = DateiInhalt(DateiPfad());
  // Save is refused because the file was not read without error, so no byte of the file changes.
  EXPECT_FALSE(Save_AblaufSteuerung());
  EXPECT_EQ(DateiInhalt(DateiPfad()), vorher);
  EXPECT_TRUE(AblaufSteuerungEditor.DatenGeaendert);
  ASSERT_EQ(log.Zeilen().size(), 1);
  EXPECT_TRUE(log.Zeilen()[0].contains("nicht fehlerfrei gelesen")) << log.Zeilen()[0].toStdString();
  EXPECT_EQ(log.Stile(), QList<quint32>{1});
  ASSERT_EQ(AblaufProgrammListe.size(), 1);
}

// Save writes only for an open project whose file was read or created without error in this run:
// every other state leaves the file byte for byte, gives one red line and keeps the mark.
TEST_F(Datei, SpeichernNurNachFehlerfreiemLesenBeiOffenemProjekt) {
  struct TFall {
    const char *Name;
    bool Projekt;     // ProjektAktiv
    bool Oeffnen;     // Open_AblaufSteuerung ran before
    QByteArray Datei; // file content before the open
    bool Schreibt;
  };
  TAblaufBaum alt;
  alt.Anhaengen(nullptr)->Daten.Name = "Alt";
  const QByteArray gut = AblaufBaumStrom(alt);
  const QList<TFall> faelle = {
      {"kein Projekt offen, Datei nie gelesen", false, false, gut, false},
      {"kein Projekt offen, Datei gelesen", false, true, gut, false},
      {"Projekt offen, Datei nie gelesen", true, false, gut, false},
      {"Projekt offen, Datei beschädigt", true, true, "kaputt", false},
      {"Projekt offen, Datei gelesen", true, true, gut, true},
      {"Projekt offen, Datei angelegt", true, true, QByteArray(), true},
  };
  for (const TFall &f : faelle) {
    SCOPED_TRACE(f.Name);
    // Reset for each case, so an earlier case's good read cannot let this one write.
    AblaufSteuerungEditor.DateiSicherGeladen = false;
    QFile::remove(DateiPfad());
    // An empty Datei means no file, so open has to create the default file.
    if (!f.Datei.isEmpty()) Schreiben("Projekte/Test/Test.Ab3", f.Datei);
    ProjektAktiv = f.Projekt;
    if (f.Oeffnen) {
      // Open throws for the damaged file; the case still goes on to the save.
      try {
        Open_AblaufSteuerung();
      } catch (const EAblaufDateiFehler &) {
      }
    }
    // Taken after the open, so a default file created by open is part of what a refused save must
    // keep.
    const QByteArray vorher = DateiInhalt(DateiPfad());
    TAblaufBaum &b = AblaufSteuerungEditor.Baum;
    b.Leeren();
    b.Anhaengen(nullptr)->Daten.Name = "Neu";
    AblaufSteuerungEditor.DatenGeaendert = true;
    TLogBuchRekorder log;
    EXPECT_EQ(Save_AblaufSteuerung(), f.Schreibt);
    EXPECT_EQ(AblaufSteuerungEditor.DatenGeaendert, !f.Schreibt);
    if (f.Schreibt) {
      TAblaufBaum g;
      ASSERT_TRUE(AblaufBaumLesen(DateiPfad(), g));
      EXPECT_EQ(g.Wurzel(0)->Daten.Name, "Neu");
      EXPECT_TRUE(log.Zeilen().isEmpty());
    } else {
      EXPECT_EQ(DateiInhalt(DateiPfad()), vorher);
      EXPECT_EQ(log.Stile(), QList<quint32>{1});
    }
  }
}

// The project's file is resolved once per open (the default file included) and per save.
TEST_F(Datei, DateinameWirdJeOeffnenUndSpeichernEinmalAufgeloest) {
  // PfadAufloesungen counts path lookups. Each open and each save must add exactly one, even when
  // the file's case differs from the project name.
  TAblaufBaum b;
  b.Anhaengen(nullptr)->Daten.Name = "Klein";
  ASSERT_TRUE(AblaufBaumSchreiben(b, Pfad("Projekte/Test/test.ab3")));
  quint64 n = PfadAufloesungen();
  ASSERT_NO_THROW(Open_AblaufSteuerung());
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  ASSERT_EQ(AblaufSteuerungEditor.Baum.AnzahlKnoten(), 1);
  AblaufSteuerungEditor.Baum.Wurzel(0)->Daten.Name = "Gross";
  n = PfadAufloesungen();
  EXPECT_TRUE(Save_AblaufSteuerung());
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  EXPECT_EQ(QDir(Pfad("Projekte/Test")).entryList(QDir::Files), QStringList{"test.ab3"});
  TAblaufBaum g;
  ASSERT_TRUE(AblaufBaumLesen(Pfad("Projekte/Test/test.ab3"), g));
  EXPECT_EQ(g.Wurzel(0)->Daten.Name, "Gross");

  // With the file removed, the next open creates the default file within that same single lookup.
  ASSERT_TRUE(QFile::remove(Pfad("Projekte/Test/test.ab3")));
  n = PfadAufloesungen();
  ASSERT_NO_THROW(Open_AblaufSteuerung());
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  EXPECT_EQ(DateiInhalt(DateiPfad()), DateiInhalt(AblaufGoldenOrdner() + "Vorgabe.Ab3"));
}

}  // namespace KALVATRON_DATEI
