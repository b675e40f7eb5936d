/*
 * Tests the sequence data: the defaults of new tree nodes and of run-time tasks and programs, the
 * rebuild of AblaufProgrammListe from the editor tree by ProgrammeAusEditorLaden, holding a
 * program across that rebuild, and moving, copying and deleting nodes. Trees are built with
 * Anhaengen, where a null parent adds a root (a program) and a node as parent adds a child (a
 * task). Tests that work on AblaufSteuerungEditor.Baum share the global editor tree with the
 * global program list.
 */
#include "AblaufTestHilfe.h"

namespace KALVATRON_DATEI {

using Daten = TAblaufWelt;

// Roots and children get different defaults. AufgabeNr follows a child's place under its parent,
// so t0 gets 0 and t1 gets 1. The stored Daten.Ebene is -1 for a grandchild, while Ebene() counts
// 2 from the tree.
TEST_F(Daten, NeueKnotenHabenIhreVorgaben) {
  TAblaufBaum b;
  TAblaufKnoten *p = b.Anhaengen(nullptr);
  TAblaufKnoten *t0 = b.Anhaengen(p);
  TAblaufKnoten *t1 = b.Anhaengen(p);
  TAblaufKnoten *tief = b.Anhaengen(t1);

  EXPECT_EQ(p->Daten.Name, "Neues Programm");
  EXPECT_EQ(p->Daten.Info, "Programm Info");
  EXPECT_EQ(p->Daten.Ebene, 0);
  EXPECT_EQ(p->Daten.AufgabeNr, 0);
  EXPECT_EQ(p->Daten.ProgrammNr, -1); // no programs in AblaufProgrammListe yet
  EXPECT_TRUE(p->Angehakt);
  EXPECT_TRUE(p->Daten.AktivMerker);

  const TAblaufSteuerungData &t = t1->Daten;
  EXPECT_EQ(t.Name, "Neue Aufgabe");
  EXPECT_EQ(t.Info, "Aufgabe Info");
  EXPECT_EQ(t.Ebene, 1);
  EXPECT_EQ(t0->Daten.AufgabeNr, 0);
  EXPECT_EQ(t.AufgabeNr, 1);
  EXPECT_FALSE(t.Weiter);
  EXPECT_EQ(t.DataReserve2, 0);
  EXPECT_EQ(t.DataReserveText1, "Neue Aufgabe");
  EXPECT_EQ(t.DataReserveText2, "");
  EXPECT_EQ(t.AufgabeTyp, 0);
  EXPECT_EQ(t.HaltestelleIdx, 999);
  EXPECT_EQ(t.HaltestelleName, "Keine Haltestelle");
  EXPECT_EQ(t.FahrstrasseIdx, 999);
  EXPECT_EQ(t.FahrstrasseName, "Keine Fahrstrasse");
  EXPECT_EQ(t.SoundOrt, 999);
  EXPECT_EQ(t.SoundDatei, "");
  EXPECT_FALSE(t.Fehler);
  EXPECT_TRUE(t1->Angehakt);

  EXPECT_EQ(tief->Daten.Ebene, -1);
  EXPECT_EQ(tief->Ebene(), 2);
  EXPECT_EQ(tief->Programm(), p);

  // With two programs built, a new node carries the number 1.
  AblaufSteuerungEditor.Baum.Tauschen(b);
  TAblaufBaum &e = AblaufSteuerungEditor.Baum;
  // After the swap the editor tree holds b's program, and the nested call adds a second root with
  // one child, so the rebuild sees two programs even though both carry ProgrammNr -1.
  e.Anhaengen(e.Anhaengen(nullptr));
  ProgrammeAusEditorLaden();
  ASSERT_EQ(AblaufProgrammListe.size(), 2);
  EXPECT_EQ(e.Anhaengen(nullptr)->Daten.ProgrammNr, 1);
}

// AufgabeVorgaben overwrites the values set just before it. A fresh program has no tasks, and
// Aufgabe(0) then gives null.
TEST_F(Daten, LaufzeitObjekteHabenIhreVorgaben) {
  TAblaufSteuerungAufgabe a;
  a.Name = "verändert";
  a.Aktiv = true;
  a.SoundOrt = 4;
  a.AufgabeVorgaben();
  EXPECT_EQ(a.AufgabeReserve, 999);
  EXPECT_EQ(a.AufgabeReserveText, "");
  EXPECT_FALSE(a.Aktiv);
  EXPECT_EQ(a.Name, "Neue Aufgabe");
  EXPECT_EQ(a.Info, "");
  EXPECT_EQ(a.HaltestelleIdx, 999);
  EXPECT_EQ(a.FahrstrasseIdx, 999);
  EXPECT_EQ(a.SoundOrt, 0);
  EXPECT_EQ(a.AufgabeReserve2, 1);
  EXPECT_FALSE(a.ZeileAngezeigt);
  EXPECT_FALSE(a.LetzteAufgabe);

  TAblaufSteuerungProgramm p;
  EXPECT_EQ(p.Name, "Programm");
  EXPECT_EQ(p.ProgrammNr, 0);
  EXPECT_FALSE(p.Laeuft);
  EXPECT_EQ(p.AnzahlAufgaben(), 0);
  EXPECT_EQ(p.Aufgabe(0), nullptr);
}

namespace {
// Programm adds a root with a name and number; Aufgabe adds a child under P, but its own
// ProgrammNr, not P, decides which program takes it.
TAblaufKnoten *Programm(TAblaufBaum &b, const QString &Name, qint32 Nr) {
  TAblaufKnoten *k = b.Anhaengen(nullptr);
  k->Daten.Name = Name;
  k->Daten.ProgrammNr = Nr;
  return k;
}
TAblaufKnoten *Aufgabe(TAblaufBaum &b, TAblaufKnoten *P, const QString &Name, qint32 Nr, bool Angehakt = true) {
  TAblaufKnoten *k = b.Anhaengen(P);
  k->Daten.Name = Name;
  k->Daten.ProgrammNr = Nr;
  k->Angehakt = Angehakt;
  return k;
}
// Task names in the order of ProgrammAufgaben, for comparing whole lists at once.
QStringList Namen(const TAblaufSteuerungProgramm *p) {
  QStringList l;
  for (const auto &a : p->ProgrammAufgaben) l << a->Name;
  return l;
}
} // namespace

// Roots come in tree order and "Leer", having no tasks, is left out. Tasks go by ProgrammNr: "Zu
// Rangieren" under Pendel joins Rangieren, "Verirrt" (9) has no program, "Zu tief" at level 2 is
// skipped. AufgabeNr restarts at 1 per program: A 1, B 2, Zu Rangieren 3. An unticked node gives
// an inactive task.
TEST_F(Daten, ProgrammlisteAusDemBaum) {
  TAblaufBaum &b = AblaufSteuerungEditor.Baum;
  TAblaufKnoten *p1 = Programm(b, "Rangieren", 1);
  TAblaufKnoten *a = Aufgabe(b, p1, "A", 1);
  Aufgabe(b, p1, "B", 1, false);
  Programm(b, "Leer", 2);
  TAblaufKnoten *p3 = Programm(b, "Pendel", 3);
  Aufgabe(b, p3, "C", 3);
  Aufgabe(b, p3, "Verirrt", 9);     // matches no program: dropped
  Aufgabe(b, p3, "Zu Rangieren", 1); // goes by its number, not by its place
  Aufgabe(b, a, "Zu tief", 1);      // below level 1: run by nobody

  // Each field set on A's node is checked below on its run-time task, so each one is shown to be
  // copied.
  TAblaufSteuerungData &d = a->Daten;
  d.Info = "Info A";
  d.AufgabeTyp = 3;
  d.AnKontaktNr = 11;
  d.Delay = 12;
  d.MagnetArtNr = 13;
  d.Stellung = 2;
  d.LokAdresse = 14;
  d.FunktionNr = 15;
  d.FunktionZustand = 1;
  d.HaltestelleIdx = 16;
  d.FahrstrasseIdx = 17;
  d.ZuKontaktNr = 18;
  d.Speed = 19;
  d.ZielDelay = 2500;
  d.HaltestelleSeite = 1;
  d.SoundDatei = "x.wav";
  d.SoundOrt = 3;
  d.Weiter = true;

  ProgrammeAusEditorLaden();
  ASSERT_EQ(AblaufProgrammListe.size(), 2);
  const TAblaufSteuerungProgramm *r = AblaufProgrammListe[0];
  const TAblaufSteuerungProgramm *pe = AblaufProgrammListe[1];
  EXPECT_EQ(r->Name, "Rangieren");
  EXPECT_EQ(r->ProgrammNr, 1);
  EXPECT_EQ(pe->Name, "Pendel");
  EXPECT_EQ(pe->ProgrammNr, 3);
  EXPECT_EQ(Namen(r), QStringList({"A", "B", "Zu Rangieren"}));
  EXPECT_EQ(Namen(pe), QStringList({"C"}));
  EXPECT_EQ(r->Aufgabe(0)->AufgabeNr, 1);
  EXPECT_EQ(r->Aufgabe(1)->AufgabeNr, 2);
  EXPECT_EQ(r->Aufgabe(2)->AufgabeNr, 3);
  EXPECT_EQ(pe->Aufgabe(0)->AufgabeNr, 1);
  EXPECT_TRUE(r->Aufgabe(0)->Aktiv);
  EXPECT_FALSE(r->Aufgabe(1)->Aktiv);

  const TAblaufSteuerungAufgabe &t = *r->Aufgabe(0);
  EXPECT_EQ(t.Info, "Info A");
  EXPECT_EQ(t.AufgabeTyp, 3);
  EXPECT_EQ(t.AnKontaktNr, 11);
  EXPECT_EQ(t.Delay, 12);
  EXPECT_EQ(t.MagnetArtNr, 13);
  EXPECT_EQ(t.Stellung, 2);
  EXPECT_EQ(t.LokAdresse, 14);
  EXPECT_EQ(t.FunktionNr, 15);
  EXPECT_EQ(t.FunktionZustand, 1);
  EXPECT_EQ(t.HaltestelleIdx, 16);
  EXPECT_EQ(t.FahrstrasseIdx, 17);
  EXPECT_EQ(t.ZuKontaktNr, 18);
  EXPECT_EQ(t.Speed, 19);
  EXPECT_EQ(t.ZielDelay, 2500);
  EXPECT_EQ(t.HaltestelleSeite, 1);
  EXPECT_EQ(t.SoundDatei, "x.wav");
  EXPECT_EQ(t.SoundOrt, 3);
  EXPECT_TRUE(t.Weiter);
  // Not copied from the node: the run-time values stay.
  EXPECT_EQ(t.AufgabeReserve, 999);
  EXPECT_EQ(t.AufgabeReserve2, 1);
  EXPECT_FALSE(t.LetzteAufgabe);
  EXPECT_FALSE(t.ZeileAngezeigt);
}

// AblaufProgrammHalten hands out a shared owner of a listed program. The rebuild puts new objects
// in the list, so the held one keeps its old name, Laeuft and tasks, while the unheld one is
// freed. Null, or a program not in the list, gives null.
TEST_F(Daten, GehaltenesProgrammUeberlebtDenNeuaufbau) {
  TAblaufBaum &b = AblaufSteuerungEditor.Baum;
  TAblaufKnoten *p1 = Programm(b, "Eins", 1);
  Aufgabe(b, p1, "A", 1);
  TAblaufKnoten *p2 = Programm(b, "Zwei", 2);
  Aufgabe(b, p2, "B", 2);
  ProgrammeAusEditorLaden();
  ASSERT_EQ(AblaufProgrammListe.size(), 2);

  std::shared_ptr<TAblaufSteuerungProgramm> slot = AblaufProgrammHalten(AblaufProgrammListe[0]);
  // The shared_ptr is turned into a weak_ptr at once, so the list stays its only owner.
  std::weak_ptr<TAblaufSteuerungProgramm> frei = AblaufProgrammHalten(AblaufProgrammListe[1]);
  ASSERT_TRUE(slot);
  slot->Laeuft = true;

  p1->Daten.Name = "Eins neu";
  ProgrammeAusEditorLaden();
  ASSERT_EQ(AblaufProgrammListe.size(), 2);
  EXPECT_NE(AblaufProgrammListe[0], slot.get());
  EXPECT_EQ(AblaufProgrammListe[0]->Name, "Eins neu");
  EXPECT_FALSE(AblaufProgrammListe[0]->Laeuft);
  // The slot's program is the former one, whole.
  EXPECT_EQ(slot->Name, "Eins");
  EXPECT_TRUE(slot->Laeuft);
  ASSERT_EQ(slot->AnzahlAufgaben(), 1);
  EXPECT_EQ(slot->Aufgabe(0)->Name, "A");
  // A program nobody holds is freed by the rebuild.
  EXPECT_TRUE(frei.expired());

  EXPECT_EQ(AblaufProgrammHalten(nullptr), nullptr);
  TAblaufSteuerungProgramm fremd;
  EXPECT_EQ(AblaufProgrammHalten(&fremd), nullptr);
}

// Verschieben refuses any target inside the moved node's subtree, the node itself included, and
// the count stays 4.
TEST_F(Daten, VerschiebenUndKopierenImBaum) {
  TAblaufBaum b;
  TAblaufKnoten *p1 = Programm(b, "P1", 1);
  TAblaufKnoten *a = Aufgabe(b, p1, "A", 1);
  Aufgabe(b, p1, "B", 1);
  TAblaufKnoten *p2 = Programm(b, "P2", 2);

  // Never into its own subtree.
  EXPECT_FALSE(b.Verschieben(p1, a, 0));
  EXPECT_FALSE(b.Verschieben(p1, p1, 0));
  EXPECT_EQ(b.AnzahlKnoten(), 4);

  ASSERT_TRUE(b.Verschieben(a, p2, 0));
  EXPECT_EQ(a->Eltern(), p2);
  EXPECT_EQ(p1->AnzahlKinder(), 1);
  EXPECT_EQ(p1->Kind(0)->Daten.Name, "B");

  // A copy of a program into itself copies what it had before.
  TAblaufKnoten *k = b.Kopieren(p2, p2, 99);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(p2->AnzahlKinder(), 2);
  EXPECT_EQ(p2->Kind(1), k);
  EXPECT_EQ(k->Daten.Name, "P2");
  ASSERT_EQ(k->AnzahlKinder(), 1);
  EXPECT_EQ(k->Kind(0)->Daten.Name, "A");
  EXPECT_EQ(k->Kind(0)->Ebene(), 2);

  // Deleting p2 removes its subtree too (p2, A, the copy and its A), leaving p1 and B.
  b.Loeschen(p2);
  EXPECT_EQ(b.AnzahlKnoten(), 2);
  EXPECT_EQ(b.Wurzel(0), p1);
}

}  // namespace KALVATRON_DATEI
