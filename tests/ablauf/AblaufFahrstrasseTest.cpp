// The executor's route task on the virtual clock: its own check with the error box and its
// answers, the start through the route run-time, the wait for the train, and the route watcher.

#include "AblaufTestHilfe.h"
#include "BusRekorder.h"
#include "ablauf/AblaufSlot.h"
#include "core/Ablehnungen.h"
#include "core/Bus.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/ZugsteuerungForm.h"

#include <QToolButton>
#include <QWidget>

namespace KALVATRON_DATEI {

namespace {

// Stop A (display at 2,5) to stop B (display at 12,5) by route "A nach B" with the contacts 1
// (start), 2 and 3 (target) over one turnout at 7,5; train "BR 01" (address 3) stands on A's
// display with contact 1 occupied. The program holds one route task for it.
class AblaufFahrstrasseTest : public TAblaufWelt {
public:
  void SetUp() override {
    TAblaufWelt::SetUp();
    GleisBildZustandInitialisieren();
    Form = std::make_unique<TZugsteuerungForm>();
    ZugsteuerungForm = Form.get();
    Form->ZugSteuerungHiPriorityTimer.SetEnabled(false);
    Form->ZugSteuerungLoPriorityTimer.SetEnabled(false);
    Uhr = 0;
    AblaufUhrzeit = [this] { return QStringLiteral("t%1").arg(Uhr); };
    AblaufEinstellungen = TAblaufEinstellungen();
    FahrplanAblaufLauft = false;
    AnzahlMagnetArtikel = 20;

    Lok = Zug(3, QStringLiteral("BR 01"));
    A = Haltestelle("A", {"AnachB"});
    B = Haltestelle("B");
    dA = Anzeige(2, 5, A);
    dB = Anzeige(12, 5, B);
    Weiche = Element(7, 5);
    Weiche->GleisBildNr = 62;
    Weiche->MagnetArtNr = 4;
    R = A->Fahrstrasse(0);
    R->FahrstrasseName = "A nach B";
    R->StartHaltestelleNr = A->HaltestelleNr;
    R->ZielHaltestelleNr = B->HaltestelleNr;
    R->FahrstrasseAusgeblendet = false;
    FahrstrasseElement s;
    s.Name = Weiche->objectName();
    s.PosX = 7;
    s.PosY = 5;
    s.GleisBildNr = 62;
    s.Art = 2;
    s.Aktiv = true;
    R->FahrstrasseElementListe << s;
    R->KontaktListe[1] = 1;
    R->KontaktListe[2] = 2;
    R->KontaktListe[3] = 3;
    D = ZugDatenHinzufugen(R, Lok);
    D->ZugDatenZieldelay = 500;
    B->HaltestelleZuge << Lok;
    dA->ZugZeiger = Lok;
    Lok->HaltestelleNr = A->HaltestelleNr;
    GleisKontaktListe.SetBelegt(1, true);

    Programm = std::make_shared<TAblaufSteuerungProgramm>();
    Programm->Name = QStringLiteral("P");
    auto a = std::make_unique<TAblaufSteuerungAufgabe>();
    a->AufgabeTyp = AufgabeFahrstrasse;
    a->Aktiv = true;
    a->LokAdresse = 3;
    a->HaltestelleIdx = A->HaltestelleNr;
    a->FahrstrasseIdx = 0;
    a->Name = QStringLiteral("Fahrt");
    Aufgabe = Programm->AufgabeAnhaengen(std::move(a));
  }
  void TearDown() override {
    TZeitBasis::Instanz().Vorruecken(20000);
    for (int k = 1; k <= 96; ++k) GleisKontaktListe.SetBelegt(k, false);
    for (auto &s : Slots) s.reset();
    ZugsteuerungForm = nullptr;
    Form.reset();
    HaltestellenLoeschen();
    for (int i = 1; i <= GleisBildSpalten; ++i)
      for (int j = 1; j <= GleisBildZeilen; ++j) GleisBild[i][j] = nullptr;
    Elemente.clear();
    FahrplanAblaufLauft = false;
    TAblaufWelt::TearDown();
  }

  // A fresh world for the next case of a table.
  void Neu() {
    TearDown();
    SetUp();
  }
  TGleisBildElement *Element(int x, int y) {
    auto e = std::make_unique<TGleisBildElement>(&Plan);
    e->setObjectName(QStringLiteral("Element_%1_%2").arg(x).arg(y));
    e->PosX = x;
    e->PosY = y;
    GleisBild[x][y] = e.get();
    Elemente.push_back(std::move(e));
    return GleisBild[x][y];
  }
  TGleisBildElement *Anzeige(int x, int y, THaltestelle *h) {
    TGleisBildElement *e = Element(x, y);
    e->GleisBildNr = 99;
    e->Art = 10;
    e->LokAnzeigeArt = 1;
    e->HaltestelleNr = h->HaltestelleNr;
    e->ImageLinks = new QToolButton(e);
    e->ImageRechts = new QToolButton(e);
    h->HaltestelleElement = e;
    return e;
  }
  TAblaufSlot &Slot(int Nummer = 1) {
    auto &s = Slots[Nummer - 1];
    s = std::make_unique<TAblaufSlot>(Nummer);
    s->AblaufProgramm = Programm;
    s->ProgrammGeladen = true;
    for (const auto &a : Programm->ProgrammAufgaben) s->AufgabenZeilen << TAblaufZeile{a->Name, AblaufFarbeKeine};
    return *s;
  }
  // One tick; the clock text moves on, so a line written again shows the new time.
  void Tick() {
    ++Uhr;
    TZeitBasis::Instanz().Vorruecken(1000);
  }
  static QStringList Texte(const TAblaufSlot &s) {
    QStringList l;
    for (const auto &z : s.Logbuch) l << z.Text;
    return l;
  }
  bool Gestartet() const { return R->FahrstrasseZustand == 2 && Lok->ZugStatus == 2; }

  int Uhr = 0;
  QWidget Plan;
  std::vector<std::unique_ptr<TGleisBildElement>> Elemente;
  std::unique_ptr<TZugsteuerungForm> Form;
  std::shared_ptr<TAblaufSteuerungProgramm> Programm;
  TAblaufSteuerungAufgabe *Aufgabe = nullptr;
  std::unique_ptr<TAblaufSlot> Slots[2];
  TZug *Lok = nullptr;
  THaltestelle *A = nullptr, *B = nullptr;
  TGleisBildElement *dA = nullptr, *dB = nullptr, *Weiche = nullptr;
  TFahrstrasse *R = nullptr;
  TZugDaten *D = nullptr;
};

// The route's status text counts down and ends in " gesetzt"; without findings the train on the
// start stop starts (route run-time: set, started, A reserved) and the slot waits for ZugStatus:
// 2 "Zug fährt", 3 "Zug wartet" (or done without WarteZeitAbwarten), 0 "Beendet" and done.
TEST_F(AblaufFahrstrasseTest, StartetUndWartetAufDenZug) {
  struct Fall {
    bool WarteZeitAbwarten;
    qint32 StatusNachFahrt; // 3 (waiting in B) or 0
    QList<TAblaufZeile> Zeilen; // the task's log line after: the start, status 2, status 3/0, status 0
  };
  const TAblaufZeile Gesetzt{"000 Fahrstrasse : A nach B gesetzt", AblaufFarbeBlau};
  const TAblaufZeile Faehrt{QString::fromUtf8("000 Fahrstrasse : A nach B Zug fährt"), AblaufFarbeBlau};
  const QList<Fall> Faelle = {
      {true, 3,
       {Gesetzt, Faehrt, {"000 Fahrstrasse : A nach B Zug wartet", AblaufFarbeBlau},
        {"*t5* Fahrstrasse : A nach B Beendet", AblaufFarbeGruen}}},
      {false, 3, {Gesetzt, Faehrt, {"*t4* Fahrstrasse : A nach B Beendet", AblaufFarbeGruen}}},
      {true, 0, {Gesetzt, Faehrt, {"*t4* Fahrstrasse : A nach B Beendet", AblaufFarbeGruen}}},
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(::testing::PrintToString(f.WarteZeitAbwarten) + " " + ::testing::PrintToString(f.StatusNachFahrt));
    Neu();
    Aufgabe->Delay = 1;
    AblaufEinstellungen.WarteZeitAbwarten = f.WarteZeitAbwarten;
    TAblaufSlot &s = Slot();
    ASSERT_TRUE(s.Starten());
    Tick();
    EXPECT_EQ(s.Logbuch.value(1), (TAblaufZeile{"001 Fahrstrasse : A nach B", AblaufFarbeBlau}));
    EXPECT_FALSE(Gestartet());
    Tick();
    EXPECT_TRUE(Gestartet());
    EXPECT_EQ(A->ReservierteFahrstrasse, R);
    EXPECT_EQ(Lok->LetzteHaltestelle, A->HaltestelleNr);
    EXPECT_EQ(Aufgabe->Info, "") << "the program's own task is never changed";
    ASSERT_EQ(s.AufgabenListe.size(), 1);
    EXPECT_EQ(s.AufgabenListe.first()->Info, "Fahrstrasse Lauft");
    EXPECT_EQ(s.WarteZustand, 1);
    QList<TAblaufZeile> Gesehen{s.Logbuch.value(1)};
    Tick();
    Gesehen << s.Logbuch.value(1);
    Lok->SetZugStatus(f.StatusNachFahrt);
    Tick();
    Gesehen << s.Logbuch.value(1);
    if (!s.AufgabenListe.isEmpty()) {
      Lok->SetZugStatus(0);
      Tick();
      Gesehen << s.Logbuch.value(1);
    }
    EXPECT_EQ(Gesehen, f.Zeilen);
    EXPECT_EQ(s.Logbuch.last().Text, "Ablaufsteuerung beendet");
    EXPECT_EQ(s.WarteZustand, 0);
  }
}

// The check's findings in their order, each with WartenBeiFehler on and off: the red status line
// once, the box ("2" always, with "Lok Loeschen"; the others only with WartenBeiFehler), the timer
// off while the box is up, otherwise silent retries; nothing is reserved; once the cause is gone
// the route starts by itself (after "Warten" when the box was up).
TEST_F(AblaufFahrstrasseTest, BefundeMitUndOhneWartenBeiFehler) {
  struct Fall {
    const char *Name;
    std::function<void(AblaufFahrstrasseTest &)> Stoeren, Beheben;
    QString Zeile, Box;
    bool LokLoeschen;
  };
  TZug *Andere = nullptr;
  const QList<Fall> Faelle = {
      {"1", [](auto &) { GleisKontaktListe.SetBelegt(1, false); }, [](auto &) { GleisKontaktListe.SetBelegt(1, true); },
       "000 Fahrstrasse : A nach BStartgleis nicht besetzt", "Fehler - Startgleis nicht besetzt", false},
      {"Kontakt", [](auto &) { GleisKontaktListe.SetBelegt(3, true); }, [](auto &) { GleisKontaktListe.SetBelegt(3, false); },
       "000A nach B- Fehler - Kontakt 3 besetzt", "Fehler - Kontakt 3 besetzt", false},
      {"2", [&](auto &t) { t.dB->ZugZeiger = Andere; }, [](auto &t) { t.dB->ZugZeiger = nullptr; },
       "000A nach B- Fehler - andere Lok in Ziel Haltestelle", "Fehler - andere Lok in Ziel Haltestelle", true},
      {"3", [](auto &t) { t.A->WarteZeitAbgelaufen = false; }, [](auto &t) { t.A->WarteZeitAbgelaufen = true; },
       "000A nach B- Fehler - Lok wartet noch auf Ende Wartezeit letzte Fahrstrasse",
       "Fehler - Lok wartet noch auf Ende Wartezeit letzte Fahrstrasse", false},
      {"4", [](auto &t) { t.Weiche->FahrstrasseGesetzt = true; }, [](auto &t) { t.Weiche->FahrstrasseGesetzt = false; },
       "000A nach B- Fehler - Min 1 Element in andere Fahrstrasse", "Fehler - Min 1 Element in andere Fahrstrasse", false},
  };
  for (const Fall &f : Faelle) {
    for (const bool WartenBeiFehler : {true, false}) {
      SCOPED_TRACE(std::string(f.Name) + (WartenBeiFehler ? " mit" : " ohne") + " WartenBeiFehler");
      Neu();
      Andere = Zug(8, "Andere");
      AblaufEinstellungen.WartenBeiFehler = WartenBeiFehler;
      f.Stoeren(*this);
      TAblaufSlot &s = Slot();
      ASSERT_TRUE(s.Starten());
      Tick();
      EXPECT_EQ(s.Logbuch.value(1), (TAblaufZeile{f.Zeile, AblaufFarbeRot}));
      const bool Box = WartenBeiFehler || f.LokLoeschen;
      EXPECT_EQ(s.FehlerBox.Sichtbar, Box);
      if (Box) {
        EXPECT_EQ(s.FehlerBox.Text, f.Box);
        EXPECT_EQ(s.FehlerBox.LokLoeschen, f.LokLoeschen);
      }
      EXPECT_EQ(s.Timer.Enabled(), !Box);
      EXPECT_EQ(s.FehlerZustand, Box ? 0 : 1);
      EXPECT_EQ(A->ReservierteFahrstrasse, nullptr);
      Tick();
      Tick();
      EXPECT_FALSE(Gestartet());
      EXPECT_EQ(s.Logbuch.size(), 2);
      // a retry reports nothing new: the line is the blue status line again, not yet "gesetzt"
      if (!Box) {
        EXPECT_EQ(s.Logbuch.value(1), (TAblaufZeile{"000 Fahrstrasse : A nach B", AblaufFarbeBlau}));
      }
      if (Box) {
        s.FehlerWarten();
        EXPECT_FALSE(s.FehlerBox.Sichtbar);
        EXPECT_TRUE(s.Timer.Enabled());
        Tick();
        EXPECT_FALSE(Gestartet());
        EXPECT_FALSE(s.FehlerBox.Sichtbar) << "no second report after Warten";
      }
      f.Beheben(*this);
      Tick();
      EXPECT_TRUE(Gestartet());
      EXPECT_EQ(s.FehlerZustand, 0);
      EXPECT_EQ(A->ReservierteFahrstrasse, R);
    }
  }
}

// The box's other answers: "Abbrechen" drops the task on the next tick and ends the program with
// nothing started; "Lok Loeschen" takes the other train off B's display on the next tick, and the
// route starts on the one after.
TEST_F(AblaufFahrstrasseTest, FehlerAbbrechenUndLokLoeschen) {
  for (const bool LokLoeschen : {false, true}) {
    SCOPED_TRACE(LokLoeschen ? "Lok Loeschen" : "Abbrechen");
    Neu();
    TZug *Andere = Zug(8, "Andere");
    dB->ZugZuweisen(1);
    ASSERT_EQ(dB->ZugZeiger, Andere);
    TAblaufSlot &s = Slot();
    ASSERT_TRUE(s.Starten());
    Tick();
    ASSERT_TRUE(s.FehlerBox.Sichtbar);
    if (LokLoeschen) {
      s.FehlerLokLoeschen();
      EXPECT_EQ(s.FehlerZustand, 3);
      EXPECT_TRUE(s.Timer.Enabled());
      Tick();
      EXPECT_EQ(dB->ZugZeiger, nullptr);
      EXPECT_FALSE(Gestartet());
      Tick();
      EXPECT_TRUE(Gestartet());
      EXPECT_EQ(s.FehlerZustand, 0);
    } else {
      s.FehlerAbbrechen();
      EXPECT_EQ(s.FehlerZustand, 2);
      EXPECT_TRUE(s.ProgrammAbbrechen);
      Tick();
      EXPECT_EQ(s.Logbuch.last().Text, "Ablaufsteuerung beendet");
      EXPECT_FALSE(s.Timer.Enabled());
      EXPECT_EQ(dB->ZugZeiger, Andere);
      EXPECT_FALSE(Gestartet());
    }
    EXPECT_FALSE(s.FehlerBox.Sichtbar);
  }
}

// A train not on the start stop, another train standing there, or the task's train without active
// data for the route: the task waits silently with nothing reserved and nothing switched or
// driven, and its line says that it waits, never "gesetzt"; once the task's train can go, the
// route starts on the next tick and the line says "gesetzt".
TEST_F(AblaufFahrstrasseTest, OhneZugAufDemStartgleisWartetStill) {
  enum TStoerung { NichtInA, AndereLokInA, OhneDaten };
  struct Fall {
    const char *Name;
    TStoerung Stoerung;
    QString Zeile;
  };
  const QList<Fall> Faelle = {
      {"Zug nicht in A", NichtInA, "000 Fahrstrasse : A nach B wartet auf BR 01"},
      {"andere Lok in A", AndereLokInA, "000 Fahrstrasse : A nach B wartet auf BR 01"},
      {"ohne aktive Daten", OhneDaten, "000 Fahrstrasse : A nach B wartet, BR 01 hier nicht freigegeben"},
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    Neu();
    TZug *Andere = Zug(8, "Andere");
    switch (f.Stoerung) {
    case NichtInA: dA->ZugZeiger = nullptr; break;
    case AndereLokInA: dA->ZugZeiger = Andere; break;
    case OhneDaten: D->ZugDatenAktiv = false; break;
    }
    TBusRekorder Bus("Bus", QList<int>{WM_MAG, WM_LOKSPEED});
    TAblaufSlot &s = Slot();
    ASSERT_TRUE(s.Starten());
    Tick();
    Tick();
    EXPECT_EQ(s.Logbuch.value(1), (TAblaufZeile{f.Zeile, AblaufFarbeBlau}));
    EXPECT_EQ(s.Logbuch.size(), 2);
    for (const TAblaufZeile &z : s.Logbuch) EXPECT_FALSE(z.Text.contains("gesetzt")) << z.Text.toStdString();
    EXPECT_FALSE(s.FehlerBox.Sichtbar);
    EXPECT_EQ(A->ReservierteFahrstrasse, nullptr);
    EXPECT_NE(R->FahrstrasseZustand, 1);
    EXPECT_FALSE(Gestartet());
    EXPECT_TRUE(Bus.Liste.isEmpty()) << ::testing::PrintToString(Bus.Liste);
    EXPECT_EQ(Andere->Speed, 0);
    if (f.Stoerung == OhneDaten) D->ZugDatenAktiv = true;
    else dA->ZugZeiger = Lok;
    Tick();
    EXPECT_TRUE(Gestartet());
    EXPECT_EQ(s.Logbuch.value(1), (TAblaufZeile{"000 Fahrstrasse : A nach B gesetzt", AblaufFarbeBlau}));
    EXPECT_GT(Bus.Anzahl(WM_LOKSPEED), 0);
  }
}

// With Weiter the task is done on its tick and the program goes on; the route watcher rewrites
// the task's log line: "Zug fährt", "Zug Wartet" and "Beendet" once each (the clock text moves
// every second, so a second writing would show).
TEST_F(AblaufFahrstrasseTest, WeiterUndDerFahrstrassenWaechter) {
  Aufgabe->Weiter = true;
  auto b = std::make_unique<TAblaufSteuerungAufgabe>(*Aufgabe);
  b->AufgabeTyp = AufgabeZugWenden;
  b->Weiter = false;
  b->Delay = 9;
  Programm->AufgabeAnhaengen(std::move(b));
  TAblaufSlot &s = Slot();
  ASSERT_TRUE(s.Starten());
  Tick();
  EXPECT_TRUE(Gestartet());
  ASSERT_EQ(s.AufgabenListe.size(), 1) << "the route task is done at once";
  EXPECT_EQ(s.AufgabenZeilen[0].Farbe, AblaufFarbeGruen);
  EXPECT_EQ(s.WarteZustand, 0);
  TZeitBasis::Instanz().Vorruecken(500);
  EXPECT_EQ(s.Logbuch.value(1), (TAblaufZeile{QString::fromUtf8("*t1* Fahrstrasse : A nach B Zug fährt"), AblaufFarbeBlau}));
  Tick();
  Tick();
  EXPECT_EQ(s.Logbuch.value(1).Text, QString::fromUtf8("*t1* Fahrstrasse : A nach B Zug fährt"));
  Lok->SetZugStatus(3);
  Tick();
  EXPECT_EQ(s.Logbuch.value(1), (TAblaufZeile{"*t4* Fahrstrasse : A nach B Zug Wartet", AblaufFarbeBlau}));
  Tick();
  EXPECT_EQ(s.Logbuch.value(1).Text, "*t4* Fahrstrasse : A nach B Zug Wartet");
  Lok->SetZugStatus(0);
  Tick();
  EXPECT_EQ(s.Logbuch.value(1), (TAblaufZeile{"*t6* Fahrstrasse : A nach B Beendet", AblaufFarbeGruen}));
  const int Jobs = TZeitBasis::Instanz().AnzahlJobs();
  Lok->SetZugStatus(2);
  Tick();
  EXPECT_EQ(s.Logbuch.value(1).Text, "*t6* Fahrstrasse : A nach B Beendet") << "the watcher has ended";
  EXPECT_LE(TZeitBasis::Instanz().AnzahlJobs(), Jobs);
}

// A route watcher whose slot is aborted, started anew, or freed writes nothing more, and its job
// is gone; after a normal program end it still follows its train.
TEST_F(AblaufFahrstrasseTest, FahrstrassenWaechterEndetBeiAbbruchUndNeustart) {
  enum Eingriff { ProgrammEnde, Abbruch, Neustart, Freigabe };
  for (const Eingriff Was : {ProgrammEnde, Abbruch, Neustart, Freigabe}) {
    SCOPED_TRACE(int(Was));
    Neu();
    Aufgabe->Weiter = true;
    TAblaufSlot &s = Slot();
    const int JobsVorher = TZeitBasis::Instanz().AnzahlJobs();
    ASSERT_TRUE(s.Starten());
    Tick();
    ASSERT_TRUE(Gestartet());
    EXPECT_EQ(s.Logbuch.last().Text, "Ablaufsteuerung beendet");
    const QString Vorher = s.Logbuch.value(1).Text;
    if (Was == Abbruch) s.Abbrechen();
    if (Was == Neustart) {
      s.AblaufProgramm = Programm;
      dA->ZugZeiger = nullptr; // the new run's task waits
      ASSERT_TRUE(s.Starten());
      Tick();
    }
    if (Was == Freigabe) Slots[0].reset();
    Lok->SetZugStatus(0);
    Tick();
    if (Was == ProgrammEnde) {
      EXPECT_EQ(s.Logbuch.value(1).Text, "*t2* Fahrstrasse : A nach B Beendet");
    } else if (Was != Freigabe) {
      EXPECT_TRUE(Texte(s).filter("Beendet").isEmpty()) << Texte(s).join("|").toStdString();
      if (Was == Abbruch) {
        EXPECT_EQ(s.Logbuch.value(1).Text, Vorher);
      }
    }
    if (Was != Freigabe) s.Timer.SetEnabled(false); // a freed slot took its timer with it
    if (Was != Neustart) {
      EXPECT_EQ(TZeitBasis::Instanz().AnzahlJobs(), JobsVorher);
    }
  }
}

// Slot 1 shows "FahrstrasseID 999" once for a task without a route, slot 2 none; the task waits
// in both. An abort during the route wait clears the start stop's reservation.
TEST_F(AblaufFahrstrasseTest, OhneFahrstrasseUndAbbruchImWarten) {
  Aufgabe->FahrstrasseIdx = AblaufKeinIndex;
  Dialoge.Erwarte("FahrstrasseID 999");
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    TAblaufSlot &s = Slot(n);
    ASSERT_TRUE(s.Starten());
    Tick();
    Tick();
    Tick();
    EXPECT_EQ(s.AufgabenListe.size(), 1);
    EXPECT_EQ(s.Logbuch.value(1).Text, "");
    s.Timer.SetEnabled(false);
  }
  EXPECT_EQ(Dialoge.Gezeigt().size(), 1);
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);

  Aufgabe->FahrstrasseIdx = 0;
  TAblaufSlot &s = Slot();
  ASSERT_TRUE(s.Starten());
  Tick();
  ASSERT_TRUE(Gestartet());
  ASSERT_EQ(A->ReservierteFahrstrasse, R);
  s.Abbrechen();
  Tick();
  EXPECT_EQ(A->ReservierteFahrstrasse, nullptr);
  EXPECT_EQ(s.WarteZustand, 0);
  EXPECT_EQ(s.Logbuch.last().Text, "Ablaufsteuerung beendet");
}

// A route step whose turnout the station refuses, with WartenBeiFehler off: the refusal is the
// step's finding (red, reported once, the step tried again); once the route runs after all, on a
// try that waited for the station's answer or on one after the station had carried it out, the
// step's error state is over, so the next finding of the program (its second step: the start
// track not occupied) is reported again.
TEST_F(AblaufFahrstrasseTest, NachDerAbgelehntenWeicheWirdDerNaechsteBefundGemeldet) {
  const QString Grund = QStringLiteral("25 (controlled by somebody else)");
  const QString Befund = "000A nach B- Fehler - Weiche 4 von der Zentrale abgelehnt : " + Grund;
  for (const bool AntwortImWarten : {true, false}) {
    SCOPED_TRACE(AntwortImWarten ? "carried out while the retry waits" : "carried out before the retry");
    Neu();
    AblaufEinstellungen.WartenBeiFehler = false;
    // the turnout between the route's ends, as a route has it
    auto Ende = [](const TGleisBildElement *d) {
      FahrstrasseElement e;
      e.Name = d->objectName();
      e.PosX = d->PosX;
      e.PosY = d->PosY;
      e.GleisBildNr = 99;
      e.Art = 10;
      e.LokAnzeigeArt = 1;
      e.Stellung = 99;
      e.Aktiv = true;
      return e;
    };
    R->FahrstrasseElementListe.prepend(Ende(dA));
    R->FahrstrasseElementListe.append(Ende(dB));
    Programm->AufgabeAnhaengen(std::make_unique<TAblaufSteuerungAufgabe>(*Aufgabe));
    MagnetArtikelAbgelehnt(4, 0, Grund, 4000);
    TAblaufSlot &s = Slot();
    ASSERT_TRUE(s.Starten());
    Tick();
    ASSERT_TRUE(FahrstrasseStartWartet(R));
    // refused again: the route released, the step's finding reported
    MagnetArtikelAbgelehnt(4, 0, Grund, 4000);
    ASSERT_EQ(R->FahrstrasseZustand, 0);
    Tick();
    EXPECT_EQ(s.Logbuch.last(), (TAblaufZeile{Befund, AblaufFarbeRot})) << Texte(s).join('|').toStdString();
    EXPECT_EQ(s.FehlerZustand, 1);
    EXPECT_FALSE(s.FehlerBox.Sichtbar);
    if (!AntwortImWarten) MagnetArtikelAngenommen(4, 0);
    Tick();
    if (AntwortImWarten) {
      ASSERT_TRUE(FahrstrasseStartWartet(R));
      MagnetArtikelAngenommen(4, 0);
      Tick();
    }
    ASSERT_TRUE(Gestartet());
    EXPECT_EQ(s.FehlerZustand, 0) << "the route runs";
    // the route ends; the second step finds the start track free
    ReservierungAufheben(R);
    Lok->SetZugStatus(0);
    GleisKontaktListe.SetBelegt(1, false);
    Tick();
    Tick();
    EXPECT_EQ(s.AufgabenListe.size(), 1) << Texte(s).join('|').toStdString();
    EXPECT_TRUE(Texte(s).last().endsWith("Startgleis nicht besetzt")) << Texte(s).join('|').toStdString();
    EXPECT_EQ(s.Logbuch.last().Farbe, AblaufFarbeRot);
    EXPECT_EQ(s.FehlerZustand, 1);
    s.Timer.SetEnabled(false);
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
