// The executor with its two slots: the owner, programs started by name from the start buttons,
// loading a program into a slot, and the end of the run.

#include "AblaufTestHilfe.h"
#include "ablauf/AblaufAusfuehrung.h"
#include "core/Komponenten.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"

#include <QWidget>

namespace KALVATRON_DATEI {

namespace {

class AblaufAusfuehrungTest : public TAblaufWelt {
protected:
  void SetUp() override {
    TAblaufWelt::SetUp();
    AblaufUhrzeit = [] { return QStringLiteral("12:00:00"); };
  }
  void TearDown() override {
    AblaufAusfuehrungFreigeben();
    TZeitBasis::Instanz().Vorruecken(20000);
    for (int k = 1; k <= 96; ++k) GleisKontaktListe.SetBelegt(k, false);
    HauptKomponentenSetzen(nullptr);
    Tasten.clear();
    TAblaufWelt::TearDown();
  }

  // A program in the editor's tree with tasks "reverse train 3" after the given delays.
  TAblaufKnoten *Programm(const QString &Name, const QList<qint32> &Delays) {
    TAblaufBaum &b = AblaufSteuerungEditor.Baum;
    TAblaufKnoten *p = b.Anhaengen(nullptr);
    p->Daten.Name = Name;
    p->Daten.ProgrammNr = ++ProgrammNummer;
    for (int i = 0; i < Delays.size(); ++i) {
      TAblaufKnoten *k = b.Anhaengen(p);
      k->Daten.Name = QStringLiteral("%1.%2").arg(Name).arg(i + 1);
      k->Daten.ProgrammNr = p->Daten.ProgrammNr;
      k->Daten.AufgabeTyp = AufgabeZugWenden;
      k->Daten.LokAdresse = 3;
      k->Daten.Delay = Delays[i];
    }
    return p;
  }
  // A start button of the plan for the program.
  TGleisBildElement *Taste(const QString &Programm) {
    if (!HauptKomponenten()) HauptKomponentenSetzen(&Komponenten);
    auto e = std::make_unique<TGleisBildElement>(&Plan);
    e->Art = 6;
    e->GleisBildNr = 16;
    e->AblaufProgrammName = Programm;
    Komponenten.Hinzufuegen(e.get());
    Tasten.push_back(std::move(e));
    return Tasten.back().get();
  }
  static QList<qint32> Stellungen(const QList<TGleisBildElement *> &l) {
    QList<qint32> s;
    for (const TGleisBildElement *e : l) s << e->Stellung;
    return s;
  }
  static QString Laeuft(TAblaufSlot &s) { return s.ProgrammLaeuft && s.AblaufProgramm ? s.AblaufProgramm->Name : QString(); }
  void Sekunden(int n) { TZeitBasis::Instanz().Vorruecken(qint64(n) * 1000); }

  qint32 ProgrammNummer = 0;
  QWidget Plan;
  TKomponentenListe Komponenten{&Plan};
  std::vector<std::unique_ptr<TGleisBildElement>> Tasten;
};

// Freeing the executor (the frame's end sequence) cancels both slots' timers and watchers: no job
// of theirs is left, none fires later, and the next use gets fresh slots.
TEST_F(AblaufAusfuehrungTest, FreigebenBeendetJedenJobBeiderSlots) {
  const int JobsVorher = TZeitBasis::Instanz().AnzahlJobs();
  TAblaufAusfuehrung &a = AblaufAusfuehrung();
  EXPECT_EQ(&AblaufAusfuehrung(), &a);
  EXPECT_EQ(a.Slot(1).Art.Nummer, 1);
  EXPECT_EQ(a.Slot(2).Art.Nummer, 2);
  int Aktionen = 0;
  for (int n = 1; n <= 2; ++n) {
    a.Slot(n).Timer.SetEnabled(true);
    a.Slot(n).WaechterStarten(5, 1000, [&] { ++Aktionen; });
  }
  EXPECT_EQ(TZeitBasis::Instanz().AnzahlJobs(), JobsVorher + 4);
  AblaufAusfuehrungFreigeben();
  EXPECT_EQ(TZeitBasis::Instanz().AnzahlJobs(), JobsVorher);
  GleisKontaktListe.SetBelegt(5, true);
  TZeitBasis::Instanz().Vorruecken(5000);
  EXPECT_EQ(Aktionen, 0);
  TAblaufAusfuehrung &Neu = AblaufAusfuehrung();
  EXPECT_EQ(Neu.Slot(1).WaechterAnzahl, 0);
  EXPECT_FALSE(Neu.Slot(2).Timer.Enabled());
}

// The start button's command: no program running goes to slot 1, one running to slot 2 (the same
// program too), with two running nothing starts and the buttons of every other program show 2
// (refused); the result is true whenever a program of that name exists. The marks: the buttons
// of a started program show 1, and at its end 0 again, the refused ones back to 0 with it.
TEST_F(AblaufAusfuehrungTest, ProgrammStartenVerteiltAufDieSlotsUndMarkiertDieTasten) {
  Zug(3);
  Programm("Eins", {3});
  Programm("Zwei", {6});
  Programm("Drei", {0});
  const QList<TGleisBildElement *> Alle = {Taste("Eins"), Taste("Zwei"), Taste("Drei"), Taste("Eins"), Taste("")};
  TAblaufAusfuehrung &a = AblaufAusfuehrung();
  TAblaufSlot &s1 = a.Slot(1), &s2 = a.Slot(2);
  struct Schritt {
    QString Name;
    bool Ergebnis;
    QString Slot1, Slot2;     // what runs afterwards
    QList<qint32> Stellungen; // of the buttons Eins, Zwei, Drei, Eins, (none)
  };
  const QList<Schritt> Schritte = {
      {"Eins", true, "Eins", "", {1, 0, 0, 1, 0}},
      {"Zwei", true, "Eins", "Zwei", {1, 1, 2, 1, 2}}, // both busy: the others refused at once
      {"Drei", true, "Eins", "Zwei", {1, 1, 2, 1, 2}},
      {"Eins", true, "Eins", "Zwei", {1, 1, 2, 1, 2}},
      {"Keins", false, "Eins", "Zwei", {1, 1, 2, 1, 2}},
  };
  for (const Schritt &x : Schritte) {
    SCOPED_TRACE(x.Name.toStdString());
    EXPECT_EQ(a.ProgrammStarten(x.Name), x.Ergebnis);
    EXPECT_EQ(Laeuft(s1), x.Slot1);
    EXPECT_EQ(Laeuft(s2), x.Slot2);
    EXPECT_EQ(a.LaufendeProgramme(), int(!x.Slot1.isEmpty()) + int(!x.Slot2.isEmpty()));
    EXPECT_EQ(Stellungen(Alle), x.Stellungen);
  }
  EXPECT_EQ(s1.ProgrammName, "Eins");
  EXPECT_EQ(s2.ProgrammName, "Zwei");
  EXPECT_EQ(a.ProgrammListe, QStringList({"Eins", "Zwei", "Drei"})) << "the slots hold programs of an earlier build";

  Sekunden(4); // Eins ends: its buttons and the refused ones go back to 0
  EXPECT_EQ(Laeuft(s1), "");
  EXPECT_EQ(s1.Logbuch.last().Text, "Ablaufsteuerung beendet");
  EXPECT_EQ(s1.ProgrammName, "N");
  EXPECT_EQ(Stellungen(Alle), QList<qint32>({0, 1, 0, 0, 0}));

  // the same program may run in both slots
  EXPECT_TRUE(a.ProgrammStarten("Zwei"));
  EXPECT_EQ(Laeuft(s1), "Zwei");
  EXPECT_EQ(Laeuft(s2), "Zwei");
  Sekunden(8);
  EXPECT_EQ(a.LaufendeProgramme(), 0);
  EXPECT_EQ(Stellungen(Alle), QList<qint32>({0, 0, 0, 0, 0}));
  EXPECT_EQ(s1.ProgrammName, "N");
  EXPECT_EQ(s2.ProgrammName, "N");
}

// Loading: each task that the editor's check rejects gets its own box and nothing is loaded; a
// good program goes into the first free slot (no program and no watcher waiting) with one pane
// line per task, and leaves the program list; unloading puts it back.
TEST_F(AblaufAusfuehrungTest, ProgrammLadenPruefenUndEntladen) {
  Zug(3);
  TAblaufKnoten *Gut = Programm("Gut", {0, 0, 0});
  Gut->Kind(1)->Angehakt = false;
  Gut->Kind(2)->Daten.Weiter = true;
  TAblaufKnoten *Schlecht = Programm("Schlecht", {0, 0, 0});
  Schlecht->Kind(0)->Daten.LokAdresse = 0;
  Schlecht->Kind(2)->Daten.LokAdresse = 77;
  ProgrammeAusEditorLaden();
  TAblaufAusfuehrung &a = AblaufAusfuehrung();
  a.ProgrammListeFuellen();
  EXPECT_EQ(a.ProgrammListe, QStringList({"Gut", "Schlecht"}));

  Dialoge.Erwarte("Aufgabe Schlecht.1\nZug wenden (Lok Adresse = 0)\nZug wenden (Lok nicht gefunden)\n")
      .Erwarte("Aufgabe Schlecht.3\nZug wenden (Lok nicht gefunden)\n");
  EXPECT_EQ(a.ProgrammLaden("Schlecht"), 0);
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
  EXPECT_FALSE(a.Slot(1).AblaufProgramm);
  EXPECT_FALSE(a.Slot(2).AblaufProgramm);

  a.Slot(2).SlotAusgewaehlt = true;
  ASSERT_EQ(a.ProgrammLaden("Gut"), 1);
  TAblaufSlot &s = a.Slot(1);
  EXPECT_TRUE(s.ProgrammGeladen);
  EXPECT_FALSE(s.ProgrammLaeuft);
  EXPECT_TRUE(s.SlotAusgewaehlt);
  EXPECT_FALSE(a.Slot(2).SlotAusgewaehlt);
  EXPECT_EQ(s.AufgabenZeilen, (QList<TAblaufZeile>{{"Gut.1", AblaufFarbeKeine, 0},
                                                  {"Gut.2 Nicht Aktiv", AblaufFarbeRot, 1},
                                                  {"Gut.3 Weiter", AblaufFarbeKeine, 0}}));
  EXPECT_EQ(a.ProgrammListe, QStringList({"Schlecht"}));

  // a slot whose watcher still waits takes no program
  a.Slot(2).WaechterStarten(9, 0, [] {});
  EXPECT_EQ(a.ProgrammLaden("Gut"), 0);
  a.Slot(2).WaechterAbbrechen = true;
  Sekunden(1);
  EXPECT_EQ(a.Slot(2).WaechterAnzahl, 0);
  EXPECT_EQ(a.ProgrammLaden("Gut"), 2);
  EXPECT_FALSE(a.Slot(2).WaechterAbbrechen) << "loading clears the abort flag";
  EXPECT_EQ(a.ProgrammLaden("Gut"), 0) << "both slots hold a program";

  a.SlotWaehlen(1);
  a.LoeschenBefehl();
  EXPECT_FALSE(s.AblaufProgramm);
  EXPECT_FALSE(s.ProgrammGeladen);
  EXPECT_TRUE(s.AufgabenZeilen.isEmpty());
  EXPECT_TRUE(a.Slot(2).AblaufProgramm);
  EXPECT_EQ(a.ProgrammListe, QStringList({"Schlecht"})) << "slot 2 still holds Gut";
  a.SlotWaehlen(2);
  a.LoeschenBefehl();
  EXPECT_EQ(a.ProgrammListe, QStringList({"Gut", "Schlecht"}));
}

// The window's commands on the selected slot: start, pause and continue from the same place,
// abort (buttons released at once, the queue dropped one task per tick); unload is refused while
// the slot runs. The repeat selects its slot only and keeps the buttons marked.
TEST_F(AblaufAusfuehrungTest, BefehleAufDemAusgewaehltenSlot) {
  Zug(3);
  Programm("P", {1, 1, 1, 1, 1});
  TGleisBildElement *t = Taste("P");
  ProgrammeAusEditorLaden();
  TAblaufAusfuehrung &a = AblaufAusfuehrung();
  ASSERT_EQ(a.ProgrammLaden("P"), 1);
  TAblaufSlot &s = a.Slot(1);
  a.StartenBefehl();
  EXPECT_TRUE(s.ProgrammLaeuft);
  EXPECT_EQ(t->Stellung, 1);
  Sekunden(2);
  ASSERT_EQ(s.AufgabenListe.size(), 4);
  a.PauseBefehl();
  EXPECT_TRUE(s.ProgrammPause);
  Sekunden(5);
  EXPECT_EQ(s.AufgabenListe.size(), 4);
  a.LoeschenBefehl();
  EXPECT_TRUE(s.AblaufProgramm) << "a running slot is not unloaded";
  a.StartenBefehl(); // continues
  EXPECT_FALSE(s.ProgrammPause);
  EXPECT_TRUE(s.Logbuch.last().Text.startsWith(" ***"));
  Sekunden(2);
  EXPECT_EQ(s.AufgabenListe.size(), 3);
  a.AbbrechenBefehl();
  EXPECT_EQ(t->Stellung, 0);
  EXPECT_FALSE(s.AblaufProgramm);
  EXPECT_EQ(a.ProgrammListe, QStringList({"P"}));
  Sekunden(2);
  EXPECT_NE(s.Logbuch.last().Text, "Ablaufsteuerung beendet");
  Sekunden(1);
  EXPECT_EQ(s.Logbuch.last().Text, "Ablaufsteuerung beendet");
  EXPECT_FALSE(s.Timer.Enabled());

  ASSERT_EQ(a.ProgrammLaden("P"), 1);
  s.Wiederholen = true;
  a.StartenBefehl();
  a.Slot(2).SlotAusgewaehlt = true;
  Sekunden(11);
  EXPECT_TRUE(s.ProgrammLaeuft) << "started again";
  EXPECT_TRUE(s.SlotAusgewaehlt);
  EXPECT_FALSE(a.Slot(2).SlotAusgewaehlt) << "the repeat selects its slot only";
  EXPECT_EQ(t->Stellung, 1);
  EXPECT_EQ(s.ProgrammName, "P");
}

} // namespace

}  // namespace KALVATRON_DATEI
