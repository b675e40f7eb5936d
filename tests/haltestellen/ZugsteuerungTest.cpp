// The train-control queues: what each tick fires, in which order, and what stays queued.

#include "BusRekorder.h"
#include "HaltestellenTestHilfe.h"
#include "fahrzeuge/FahrstrassenBefehlText.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "gleisbild/MagnetArtikelListe.h"
#include "haltestellen/ZugsteuerungForm.h"
#include "plattform/Zeitbasis.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace KALVATRON_DATEI {

namespace {

// Records the arrival reports of the train worker.
class TAnkunftRekorder : public TFahrzeugDienst {
public:
  // Each report is stored as "stop/route", so stop 2 and route 3 become "2/3", the exact string
  // HighTickActsByLabel compares against.
  void ZugIstAngekommen(qint32 HaltestelleNr, qint32 FahrstrasseNr) override {
    Ankuenfte << QStringLiteral("%1/%2").arg(HaltestelleNr).arg(FahrstrasseNr);
  }
  // Reports in call order; the label test clears this list before each case so that only that
  // case's arrival can appear.
  QStringList Ankuenfte;
};

// Builds a command from a fresh NeuerFahrstrassenBefehl. Art goes into ZugOderMag, and the tests
// use kinds 1, 10, 20, 30, 40, 41 and 50. The optional fields default to an empty text, no delay,
// stop 0 and route 0.
TBefehlZeiger Befehl(qint32 Art, qint32 Auswahl, qint32 Speed, qint32 Kontakt, qint32 Addresse,
                     const QString &Text = QString(), qint32 WarteZeit = 0, qint32 Halt = 0, qint32 Fahr = 0) {
  TBefehlZeiger b = NeuerFahrstrassenBefehl();
  b->ZugOderMag = Art;
  b->BefehlAuswahl = Auswahl;
  b->Speed = Speed;
  b->KontaktNr = Kontakt;
  b->Addresse = Addresse;
  b->BefehlText = Text;
  b->WarteZeit = WarteZeit;
  b->HaltestelleNr = Halt;
  b->FahrstrasseNr = Fahr;
  return b;
}

class ZugsteuerungTest : public THaltestellenWelt {
protected:
  // The recorder is installed as the train worker, and the previous worker is kept so TearDown can
  // put it back. The bus records only accessory, speed and function messages. With
  // AnzahlMagnetArtikel at 20, the accessory numbers 25 and 30 used below lie above the table's
  // count.
  void SetUp() override {
    THaltestellenWelt::SetUp();
    FahrzeugVorher = FahrzeugDienstSetzen(&Ankunft);
    Form = std::make_unique<TZugsteuerungForm>();
    // The global form pointer must point at this form before any command is queued or any tick
    // runs.
    ZugsteuerungForm = Form.get();
    Bus = std::make_unique<TBusRekorder>("Bus", QList<int>{WM_MAG, WM_LOKSPEED, WM_LOKFUNK});
    Lok = Zug(1);
    Lok->Adresse = 3;
    AnzahlMagnetArtikel = 20;
  }
  // Time is advanced first so that delayed actions run while the form, bus and worker still exist.
  // Only then is the bus dropped. The global pointer is cleared before the form is destroyed.
  // Contacts 1..96 are freed because tests occupy some of them, and the accessory table is
  // emptied.
  void TearDown() override {
    // the workers still waiting act in this world, not in the next test's
    TZeitBasis::Instanz().Vorruecken(20000);
    Bus.reset();
    ZugsteuerungForm = nullptr;
    Form.reset();
    FahrzeugDienstSetzen(FahrzeugVorher);
    for (int k = 1; k <= 96; ++k) GleisKontaktListe.SetBelegt(k, false);
    MagnetArtikelListe.Leeren();
    THaltestellenWelt::TearDown();
  }
  // Hi and Lo run exactly one tick of a queue without moving time. Vor moves the shared time base,
  // which both runs the timers and releases delayed actions.
  void Hi() { Form->ZugSteuerungHiPriorityTimerTimer(); }
  void Lo() { Form->ZugSteuerungLoPriorityTimerTimer(); }
  void Vor(qint64 Ms) { TZeitBasis::Instanz().Vorruecken(Ms); }
  // An accessory element for number n in the accessory table.
  TGleisBildElement *Magnet(int x, int y, qint32 GleisBildNr, qint32 n) {
    TGleisBildElement *e = Element(x, y);
    e->GleisBildNr = GleisBildNr;
    e->MagnetArtNr = n;
    QList<QObject *> k;
    for (auto &el : Elemente) k << el.get();
    MagnetArtikelListe.Fuellen(k, AnzahlMagnetArtikel);
    return e;
  }
  // The WM_MAG messages as (WParam, LParam) pairs in arrival order. The tests read each pair as
  // accessory number and position, for example {12, 1}.
  QList<QPair<qint32, qint32>> Mags() const {
    QList<QPair<qint32, qint32>> l;
    for (const auto &m : Bus->Von(WM_MAG)) l << qMakePair(m.WParam, m.LParam);
    return l;
  }

  TAnkunftRekorder Ankunft;
  TFahrzeugDienst *FahrzeugVorher = nullptr;
  std::unique_ptr<TZugsteuerungForm> Form;
  std::unique_ptr<TBusRekorder> Bus;
  TZug *Lok = nullptr;
};

// Only kind 1 with sub-kind 1 (speed) goes to the high queue. The returned position is the index
// at the end of the chosen queue. For example, {1,2} is the first low command and gets 0, and
// {1,4} then gets 1.
TEST_F(ZugsteuerungTest, AddPutsSpeedCommandsHighAndEverythingElseLow) {
  struct Fall {
    qint32 Art, Auswahl;
    bool Hoch;
  } Faelle[] = {{1, 1, true}, {1, 2, false}, {1, 4, false}, {1, 6, false}, {10, 1, false},
                {20, 1, false}, {30, 0, false}, {40, 0, false}, {41, 0, false}, {50, 0, false}};
  int Hoch = 0, Tief = 0;
  for (const Fall &f : Faelle) {
    const int Pos = Form->AddFahrstrassenBefehl(Befehl(f.Art, f.Auswahl, 0, 5, 0));
    EXPECT_EQ(Pos, f.Hoch ? Hoch++ : Tief++) << f.Art << "/" << f.Auswahl;
  }
  EXPECT_EQ(Form->ZugsteuerungHiPriorityListe.size(), 1);
  EXPECT_EQ(Form->ZugsteuerungLoPriorityListe.size(), 9);
  // Contact 5 lies within 1..96, so queuing writes no log line.
  EXPECT_TRUE(LogZeilen().isEmpty());
  // a contact beyond 96 can never come: one line when it is queued
  Form->AddFahrstrassenBefehl(Befehl(1, 1, 10, 97, 0, "Bremskontakt1"));
  EXPECT_EQ(LogZeilen().size(), 1);
}

// On the second tick both contacts are occupied, yet only the first command fires and is removed.
// The second one fires on the next tick.
TEST_F(ZugsteuerungTest, HighTickFiresOneCommandPerTickInQueueOrder) {
  Form->AddFahrstrassenBefehl(Befehl(1, 1, 40, 5, 0, "Bremskontakt1"));
  Form->AddFahrstrassenBefehl(Befehl(1, 1, 20, 6, 0, "Bremskontakt2"));
  Hi();
  EXPECT_EQ(Lok->Speed, 0) << "no contact occupied, nothing fires";
  GleisKontaktListe.SetBelegt(5, true);
  GleisKontaktListe.SetBelegt(6, true);
  Hi();
  EXPECT_EQ(Lok->Speed, 40);
  ASSERT_EQ(Form->ZugsteuerungHiPriorityListe.size(), 1);
  Hi();
  EXPECT_EQ(Lok->Speed, 20);
  EXPECT_TRUE(Form->ZugsteuerungHiPriorityListe.isEmpty());
  // the second only, when the first one's contact has not come
  Form->AddFahrstrassenBefehl(Befehl(1, 1, 70, 7, 0, "Bremskontakt1"));
  Form->AddFahrstrassenBefehl(Befehl(1, 1, 15, 6, 0, "Bremskontakt2"));
  Hi();
  EXPECT_EQ(Lok->Speed, 15);
  EXPECT_EQ(Form->ZugsteuerungHiPriorityListe.size(), 1);
}

// A command with contact 0 sets speed 0 on every tick and is never removed. The commands queued
// behind it are still examined.
TEST_F(ZugsteuerungTest, HighCommandWithoutContactHoldsTheTrainEveryTick) {
  Form->AddFahrstrassenBefehl(Befehl(1, 1, 80, 0, 0, "Bremskontakt1"));
  Form->AddFahrstrassenBefehl(Befehl(1, 1, 33, 5, 0, "Bremskontakt1"));
  for (int Tick = 0; Tick < 3; ++Tick) {
    // Speed is reset to 60 before each tick, so a 0 afterwards proves the hold acted on that very
    // tick.
    Lok->Speed = 60;
    Hi();
    EXPECT_EQ(Lok->Speed, 0) << Tick;
  }
  EXPECT_EQ(Form->ZugsteuerungHiPriorityListe.size(), 2);
  // the walk goes on behind it
  GleisKontaktListe.SetBelegt(5, true);
  // Within one tick the hold writes 0 and then the 33 behind it fires, so 33 is what remains.
  Hi();
  EXPECT_EQ(Lok->Speed, 33);
  EXPECT_EQ(Form->ZugsteuerungHiPriorityListe.size(), 1);
}

// Gefeuert means the command left the queue. SpeedSofort is read right after the tick and
// SpeedSpaeter after the delay plus 1 ms. Bremskontakt1 and Bremskontakt2 apply their speed at
// once despite a delay, while the other firing labels apply it only after WarteZeit. An unknown
// label with an occupied contact other than 999 stays queued.
TEST_F(ZugsteuerungTest, HighTickActsByLabel) {
  struct Fall {
    const char *Text;
    qint32 Kontakt;
    qint32 WarteZeit;
    bool Gefeuert;
    qint32 SpeedSofort, SpeedSpaeter;
    bool Ankunft;
  } Faelle[] = {
      {"Bremskontakt1", 5, 300, true, 25, 25, false},
      {"Bremskontakt2", 5, 300, true, 25, 25, false},
      {"Bremskontakt3", 5, 300, true, 60, 25, false}, // waits its delay
      {"Ziel", 5, 200, true, 60, 25, true},
      {"Nachste", 5, 200, true, 60, 25, true},        // stops as "Ziel" does
      {"Zu Kontakt", 5, 100, true, 60, 25, false},
      {"Irgendwas", 5, 0, false, 60, 60, false},
      {"Irgendwas", 999, 100, true, 60, 25, false},   // 999 fires whatever the label
      {"Ziel", 6, 0, false, 60, 60, false},           // contact not occupied
  };
  GleisKontaktListe.SetBelegt(5, true);
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(std::string(f.Text) + " " + std::to_string(f.Kontakt));
    Form->ZugsteuerungHiPriorityListe.clear();
    Ankunft.Ankuenfte.clear();
    // The train state is reset per case so the Ziel and Zu Kontakt effects can be told apart from
    // the starting values.
    Lok->Speed = 60;
    Lok->ZugStatus = 4;
    Lok->ZuKontaktNr = f.Kontakt;
    Lok->AktuellerKontakt = 0;
    // Stop 2 and route 3 give the expected arrival "2/3".
    Form->AddFahrstrassenBefehl(Befehl(1, 1, 25, f.Kontakt, 0, f.Text, f.WarteZeit, 2, 3));
    Hi();
    EXPECT_EQ(Form->ZugsteuerungHiPriorityListe.isEmpty(), f.Gefeuert);
    EXPECT_EQ(Lok->Speed, f.SpeedSofort);
    // Adding 1 ms means even a zero delay moves time, which releases actions that fired on the
    // tick.
    Vor(f.WarteZeit + 1);
    EXPECT_EQ(Lok->Speed, f.SpeedSpaeter);
    EXPECT_EQ(Ankunft.Ankuenfte, f.Ankunft ? QStringList{"2/3"} : QStringList{});
    // Only Ziel and Nachste report an arrival and clear ZuKontaktNr. Zu Kontakt also clears it,
    // sets ZugStatus to 0 and copies the command's contact (5) into AktuellerKontakt.
    const bool Ziel = f.Gefeuert && (QString(f.Text) == "Ziel" || QString(f.Text) == "Nachste");
    const bool ZuKontakt = f.Gefeuert && QString(f.Text) == "Zu Kontakt";
    EXPECT_EQ(Lok->ZuKontaktNr, Ziel || ZuKontakt ? 0 : f.Kontakt);
    EXPECT_EQ(Lok->ZugStatus, ZuKontakt ? 0 : 4);
    EXPECT_EQ(Lok->AktuellerKontakt, ZuKontakt ? 5 : 0);
  }
}

// ExeFahrstrassenBefehl runs a command directly and reports success. Every command here names
// contact 5, which stays free, yet commands still succeed, so this path does not wait for
// contacts.
TEST_F(ZugsteuerungTest, ExeRunsTrainAndAccessoryCommandsAtOnce) {
  TGleisBildElement *Weiche = Magnet(3, 3, 62, 4);
  TGleisBildElement *Bue = Magnet(4, 3, 49, 5);
  Bue->NachbarS = Magnet(4, 4, 50, 0); // the crossing's second half
  Magnet(5, 3, 99, 6);
  // A delay is set for FunktionenOnOffDelay; the pulse case expects function 3 to be off again.
  FunktionenOnOffDelay = 150;
  struct Fall {
    qint32 Art, Auswahl, Speed, Addresse;
    bool Erfolg;
  } Faelle[] = {
      {1, 1, 44, 0, true},  {1, 2, 0, 0, true},  {1, 4, 2, 0, true},  {1, 3, 2, 0, true},
      {1, 5, 3, 0, true},   {1, 6, 0, 0, false}, {1, 1, 10, 7, false}, // no such train
      {10, 0, 0, 0, false},                                          // accessory 0
      {10, 1, 0, 4, true},  {10, 3, 0, 4, false},                    // with an element
      {10, 1, 0, 5, true},                                           // level-crossing half
      {10, 1, 0, 12, true}, {10, 2, 0, 12, false},                   // without an element
      {10, 1, 0, 30, true},                                          // above the count
      {20, 0, 1, 0, false}, {30, 0, 0, 0, false}, {40, 0, 0, 0, false},
  };
  // Kinds 20, 30 and 40, train sub-kind 6, and address 7 with no matching train all return false.
  // Accessory 0 fails, and so does any position other than 1 for an accessory that has an element
  // or lies in the table.
  for (const Fall &f : Faelle)
    EXPECT_EQ(TZugsteuerungForm::ExeFahrstrassenBefehl(*Befehl(f.Art, f.Auswahl, f.Speed, 5, f.Addresse)), f.Erfolg)
        << f.Art << "/" << f.Auswahl << " an " << f.Addresse;
  EXPECT_EQ(Lok->Speed, 0) << "the reverse sets speed 0 after the 44";
  EXPECT_EQ(Lok->Richtung, 1);
  EXPECT_FALSE(Lok->Funktion[2]);
  EXPECT_FALSE(Lok->Funktion[3]) << "the pulse switches off again";
  EXPECT_EQ(Weiche->Stellung, 1);
  EXPECT_EQ(Bue->BahnuebergangBelegt != 0, true);
  // Accessory 12 lies within the table but has no element and accessory 30 lies above the count.
  // Both go straight to the bus with position 1, while the failed position 2 for 12 sends nothing.
  const QList<QPair<qint32, qint32>> m = Mags();
  EXPECT_TRUE(m.contains(qMakePair(12, 1)));
  EXPECT_TRUE(m.contains(qMakePair(30, 1)));
  EXPECT_FALSE(m.contains(qMakePair(12, 2)));
}

// Sub-kinds 4 and 6 switch functions here, as the checks below show, and sub-kind 2 sets Richtung
// to 1.
TEST_F(ZugsteuerungTest, LowTickTrainCommands) {
  // sub-kinds 1..5 go through the train worker; a contact other than 0 becomes AktuellerKontakt
  Form->AddFahrstrassenBefehl(Befehl(1, 4, 2, 8, 0, "Licht", 0)); // contact 8 not occupied
  Form->AddFahrstrassenBefehl(Befehl(1, 4, 3, 0, 0, "F3", 100));  // no contact: at once
  Lo();
  EXPECT_EQ(Lok->AktuellerKontakt, 8) << "set although it did not fire";
  EXPECT_EQ(Form->ZugsteuerungLoPriorityListe.size(), 1);
  EXPECT_FALSE(Lok->Funktion[3]);
  Vor(101);
  EXPECT_TRUE(Lok->Funktion[3]);
  GleisKontaktListe.SetBelegt(8, true);
  Lo();
  // Even an undelayed action takes effect only once time moves, hence the 1 ms step.
  Vor(1);
  EXPECT_TRUE(Lok->Funktion[2]);
  EXPECT_TRUE(Form->ZugsteuerungLoPriorityListe.isEmpty());
  // 999 fires at once and becomes AktuellerKontakt
  Form->AddFahrstrassenBefehl(Befehl(1, 2, 0, 999, 0));
  Lo();
  Vor(1);
  EXPECT_EQ(Lok->AktuellerKontakt, 999);
  EXPECT_EQ(Lok->Richtung, 1);
  // sub-kind 6: every function off; other sub-kinds never fire
  Form->AddFahrstrassenBefehl(Befehl(1, 7, 0, 0, 0));
  Form->AddFahrstrassenBefehl(Befehl(1, 6, 0, 0, 0));
  Lo();
  EXPECT_FALSE(Lok->Funktion[2]);
  EXPECT_FALSE(Lok->Funktion[3]);
  ASSERT_EQ(Form->ZugsteuerungLoPriorityListe.size(), 1);
  EXPECT_EQ(Form->ZugsteuerungLoPriorityListe[0]->BefehlAuswahl, 7);
}

// Accessory 4 is a switch element, 5 is a crossing half whose neighbour also gets an element, and
// 6 has GleisBildNr 99. Number 12 has no element, and 25 lies above the table's count of 20.
TEST_F(ZugsteuerungTest, LowTickAccessoryCommands) {
  TGleisBildElement *Weiche = Magnet(3, 3, 62, 4);
  TGleisBildElement *Bue = Magnet(4, 3, 49, 5);
  Bue->NachbarS = Magnet(4, 4, 50, 0); // the crossing's second half
  TGleisBildElement *Block = Magnet(5, 3, 99, 6);
  (void)Block;
  // MagSofort is read right after the tick and MagSpaeter after the delay plus 1 ms. The cases
  // show that numbers above the count and element-less numbers without a contact ignore the delay,
  // while a delay with a contact is honoured.
  struct Fall {
    const char *Name;
    qint32 Auswahl, Kontakt, Addresse, WarteZeit;
    bool Gefeuert;
    QList<QPair<qint32, qint32>> MagSofort, MagSpaeter;
  } Faelle[] = {
      {"number 0", 1, 0, 0, 0, false, {}, {}},
      {"above the count, contact and delay not regarded", 1, 8, 25, 300, true, {{25, 1}}, {{25, 1}}},
      {"above the count, position 2", 2, 0, 25, 0, false, {}, {}},
      {"block display fires without action", 1, 8, 6, 0, true, {}, {}},
      {"element, contact not occupied", 1, 8, 4, 0, false, {}, {}},
      {"element, occupied contact", 1, 9, 4, 0, true, {{4, 1}}, {{4, 1}}},
      {"element with a delay", 0, 9, 4, 200, true, {}, {{4, 0}}},
      {"element, position 3", 3, 0, 4, 0, true, {}, {}},
      {"level-crossing half", 1, 0, 5, 0, true, {{5, 1}}, {{5, 1}}},
      {"no element, contact not occupied", 1, 8, 12, 0, false, {}, {}},
      {"no element, contact and delay", 1, 9, 12, 250, true, {}, {{12, 1}}},
      {"no element, delay without contact: at once", 0, 0, 12, 250, true, {{12, 0}}, {{12, 0}}},
      {"no element, position 2", 2, 0, 12, 0, false, {}, {}},
      {"contact above 96", 1, 97, 12, 0, false, {}, {}},
      {"contact 999", 1, 999, 12, 0, true, {{12, 1}}, {{12, 1}}},
  };
  GleisKontaktListe.SetBelegt(9, true);
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    Form->ZugsteuerungLoPriorityListe.clear();
    Bus->Liste.clear();
    // The switch is reset to position 2 so that each case starts from the same position.
    Weiche->Stellung = 2;
    Form->AddFahrstrassenBefehl(Befehl(10, f.Auswahl, 0, f.Kontakt, f.Addresse, QString(), f.WarteZeit));
    Lo();
    EXPECT_EQ(Form->ZugsteuerungLoPriorityListe.isEmpty(), f.Gefeuert);
    EXPECT_EQ(Mags(), f.MagSofort);
    Vor(f.WarteZeit + 1);
    EXPECT_EQ(Mags(), f.MagSpaeter);
  }
  // The crossing-half case also marks the crossing as occupied, and the log keeps one line for
  // each of the numbers 4 and 25.
  EXPECT_NE(Bue->BahnuebergangBelegt, 0);
  EXPECT_TRUE(LogEnthaelt("MagnetArtNr 4 Stellung 1"));
  EXPECT_TRUE(LogEnthaelt("MagnetArtNr 25 Stellung 1"));
}

TEST_F(ZugsteuerungTest, LowTickSignalCommandsAndOtherKinds) {
  THaltestelle *A = Haltestelle("A");
  THaltestelle *P = Haltestelle("P");
  TGleisBildElement *dA = Element(2, 2);
  dA->GleisBildNr = 99;
  dA->LokAnzeigeArt = 1;
  TGleisBildElement *dP = Element(6, 2);
  dP->GleisBildNr = 99;
  dP->LokAnzeigeArt = 1;
  A->HaltestelleElement = dA;
  P->HaltestelleElement = dP;
  // Sets both Stellung values of both stop displays to 1 and gives P a passing train, so a later 0
  // or an empty text shows that a command acted.
  auto Gruen = [&] {
    for (TGleisBildElement *d : {dA, dP}) {
      d->Stellung0 = 1;
      d->Stellung1 = 1;
    }
    dP->DurchfahrtZug = "Zug 1";
  };
  // kind 20 never fires; the walk goes on to the kind 40 behind it, which waits for contact 8
  Gruen();
  // Kind 40 takes its stop from HaltestelleNr and acts on that stop's display once contact 8 is
  // occupied.
  Form->AddFahrstrassenBefehl(Befehl(20, 0, 1, 0, 0, "x.wav", 0, A->HaltestelleNr));
  Form->AddFahrstrassenBefehl(Befehl(40, 0, 0, 8, 0, QString(), 0, A->HaltestelleNr));
  Lo();
  EXPECT_EQ(Form->ZugsteuerungLoPriorityListe.size(), 2);
  EXPECT_EQ(dA->Stellung0, 1);
  GleisKontaktListe.SetBelegt(8, true);
  Lo();
  EXPECT_EQ(Form->ZugsteuerungLoPriorityListe.size(), 1);
  EXPECT_EQ(dA->Stellung0, 0);
  EXPECT_EQ(dA->Stellung1, 0);
  // contact 0 of kinds 40 and 41: at once (signals to stop is the safe side)
  Gruen();
  // Kind 41 takes its stop from BefehlAuswahl rather than HaltestelleNr. It sets that display to
  // 0/0 and clears the passing train.
  Form->AddFahrstrassenBefehl(Befehl(41, P->HaltestelleNr, 0, 0, 0));
  Lo();
  EXPECT_EQ(dP->Stellung0, 0);
  EXPECT_EQ(dP->Stellung1, 0);
  EXPECT_TRUE(dP->DurchfahrtZug.isEmpty());
  EXPECT_EQ(dA->Stellung0, 1) << "kind 41 leaves the start stop alone";
  // kind 41 for stop 999 fires without action; above 96 it never fires
  Gruen();
  Form->AddFahrstrassenBefehl(Befehl(41, 999, 0, 0, 0));
  Form->AddFahrstrassenBefehl(Befehl(40, 0, 0, 97, 0, QString(), 0, A->HaltestelleNr));
  // The first tick removes kind 41 for stop 999 without touching any display. Contact 97 keeps the
  // kind 40 queued on every tick.
  Lo();
  Lo();
  EXPECT_EQ(dP->Stellung0, 1);
  EXPECT_EQ(dA->Stellung0, 1);
  EXPECT_EQ(Form->ZugsteuerungLoPriorityListe.size(), 2); // the sound and the 97
}

// Contact 9 is occupied, so "d" could fire, yet the purge command ahead of it fires first and ends
// the tick.
TEST_F(ZugsteuerungTest, PurgeRemovesOneCommandPerTickAndNothingElseFires) {
  GleisKontaktListe.SetBelegt(9, true);
  Form->AddFahrstrassenBefehl(Befehl(10, 1, 0, 8, 12, "a", 0, 2, 0)); // waits for contact 8
  Form->AddFahrstrassenBefehl(Befehl(10, 1, 0, 8, 13, "b", 0, 2, 1));
  Form->AddFahrstrassenBefehl(Befehl(10, 1, 0, 8, 14, "c", 0, 999, 999)); // the sequence executor's
  Form->AddFahrstrassenBefehl(Befehl(50, 0, 0, 0, 0, BefehlTextRestLoeschen, 0, 2, 0));
  Form->AddFahrstrassenBefehl(Befehl(10, 1, 0, 9, 15, "d", 0, 3, 0));  // could fire
  Form->AddFahrstrassenBefehl(Befehl(10, 1, 0, 8, 16, "e", 0, 2, 999)); // route 999: never matched
  Lo(); // the purge command fires
  ASSERT_EQ(Form->ZugsteuerungLoPriorityListe.size(), 5);
  EXPECT_TRUE(Form->RestLoeschenAktiv);
  EXPECT_EQ(Form->LoeschHaltestelleNr, 2);
  // The texts left in the low queue, in queue order.
  auto Texte = [&] {
    QStringList t;
    for (const auto &b : Form->ZugsteuerungLoPriorityListe) t << b->BefehlText;
    return t;
  };
  // Each purge tick removes the last remaining command of stop 2 ("b", then "a"). "c" belongs to
  // stop 999 and "e" to route 999, so neither is ever removed.
  Lo();
  EXPECT_EQ(Texte(), (QStringList{"a", "c", "d", "e"})) << "the last one of the stop goes first";
  Lo();
  EXPECT_EQ(Texte(), (QStringList{"c", "d", "e"}));
  EXPECT_TRUE(Mags().isEmpty()) << "nothing fires during the purge";
  // Once no command of stop 2 is left, the purge switches off, LoeschHaltestelleNr goes back to
  // 999 and the normal walk fires in the same tick.
  Lo(); // nothing of stop 2 is left: the purge ends and the walk fires "d"
  EXPECT_EQ(Texte(), (QStringList{"c", "e"}));
  EXPECT_EQ(Mags(), (QList<QPair<qint32, qint32>>{{15, 1}}));
  EXPECT_FALSE(Form->RestLoeschenAktiv);
  EXPECT_EQ(Form->LoeschHaltestelleNr, 999);
}

// DeleteFahrstrasse removes every command with the given stop and route from both queues. A 999
// pair removes nothing.
TEST_F(ZugsteuerungTest, DeleteRemovesARoutesCommandsFromBothQueues) {
  Form->AddFahrstrassenBefehl(Befehl(1, 1, 10, 5, 0, "Bremskontakt1", 0, 1, 2));
  Form->AddFahrstrassenBefehl(Befehl(1, 1, 10, 5, 0, "Ziel", 0, 1, 3));
  Form->AddFahrstrassenBefehl(Befehl(10, 1, 5, 4, 0, "x", 0, 1, 2));
  Form->AddFahrstrassenBefehl(Befehl(10, 1, 5, 4, 0, "y", 0, 999, 999));
  Form->AddFahrstrassenBefehl(Befehl(10, 1, 5, 4, 0, "z", 0, 1, 2));
  Form->DeleteFahrstrasse(999, 999);
  EXPECT_EQ(Form->ZugsteuerungLoPriorityListe.size(), 3) << "999 never matches";
  Form->DeleteFahrstrasse(1, 2);
  ASSERT_EQ(Form->ZugsteuerungHiPriorityListe.size(), 1);
  EXPECT_EQ(Form->ZugsteuerungHiPriorityListe[0]->BefehlText, "Ziel");
  ASSERT_EQ(Form->ZugsteuerungLoPriorityListe.size(), 1);
  EXPECT_EQ(Form->ZugsteuerungLoPriorityListe[0]->BefehlText, "y");
  // DeleteFahrstrassenBefehl takes 1 for the high queue or 2 for the low queue, plus an index.
  // Queue 3, index 5 (past the end) and index -1 all leave both queues unchanged.
  Form->DeleteFahrstrassenBefehl(3, 0);
  Form->DeleteFahrstrassenBefehl(2, 5);
  Form->DeleteFahrstrassenBefehl(1, -1);
  EXPECT_EQ(Form->ZugsteuerungHiPriorityListe.size() + Form->ZugsteuerungLoPriorityListe.size(), 2);
  Form->DeleteFahrstrassenBefehl(1, 0);
  Form->DeleteFahrstrassenBefehl(2, 0);
  EXPECT_TRUE(Form->ZugsteuerungHiPriorityListe.isEmpty());
  EXPECT_TRUE(Form->ZugsteuerungLoPriorityListe.isEmpty());
}

// Running every 400 and 500 ms, the high and low ticks first coincide at 2000 ms, when the speed
// message comes before the accessory message with the same time stamp. Earlier ticks found contact
// 5 free and sent nothing.
TEST_F(ZugsteuerungTest, TimersRunEvery400And500MsAndTheHighTickFirstAtATie) {
  // a high command and a low command whose contact comes at 1999 ms: both fire at 2000
  Form->AddFahrstrassenBefehl(Befehl(1, 1, 30, 5, 0, "Bremskontakt1"));
  Form->AddFahrstrassenBefehl(Befehl(10, 1, 0, 5, 12));
  Vor(1999);
  EXPECT_TRUE(Bus->Liste.isEmpty());
  GleisKontaktListe.SetBelegt(5, true);
  Vor(1);
  ASSERT_EQ(Bus->Liste.size(), 2);
  EXPECT_EQ(Bus->Liste[0].Msg, WM_LOKSPEED);
  EXPECT_EQ(Bus->Liste[1].Msg, WM_MAG);
  EXPECT_EQ(Bus->Liste[0].Zeit, Bus->Liste[1].Zeit);
  // between ticks nothing: the next high tick is 400 ms later
  Form->AddFahrstrassenBefehl(Befehl(1, 1, 20, 5, 0, "Bremskontakt2"));
  Vor(399);
  EXPECT_EQ(Lok->Speed, 30);
  Vor(1);
  EXPECT_EQ(Lok->Speed, 20);
}

} // namespace

namespace {

// Stop 0 and route 0 resolve to the stop and route added here. Stop and route 999 resolve to
// nothing and give empty names.
TEST_F(ZugsteuerungTest, MemoListsBothQueuesAndIsEmptiedWhenShown) {
  THaltestelle *h = Haltestelle("Hbf");
  h->HaltestelleName = "Hauptbahnhof";
  TFahrstrasse *f = FahrstrasseHinzufugen(h, "Gleis1_Waldheim");
  f->FahrstrasseName = "Gleis 1 nach Waldheim";
  Form->AddFahrstrassenBefehl(Befehl(1, 1, 40, 7, 0, "Bremskontakt1", 0, 0, 0));
  Form->AddFahrstrassenBefehl(Befehl(1, 1, 0, 4, 0, "Ziel", 500, 0, 0));
  const TBefehlZeiger Freigabe = Befehl(30, 0, 0, 0, 0, QString(), 0, 0, 0);
  Form->AddFahrstrassenBefehl(Freigabe);
  const TBefehlZeiger Fremd = Befehl(10, 1, 0, 5, 12, QString(), 0, 999, 999);
  Form->AddFahrstrassenBefehl(Fremd);

  // The high button lists the fields of each high command with a line of 41 asterisks after each
  // one. The low button writes one line per command with the stop name, the route's identifier and
  // FahrstrassenBefehlText.
  Form->HiPriorityButton->click();
  Form->LoPriorityButton->click();
  const QString Sterne(41, QLatin1Char('*'));
  const QStringList Erwartet = {
      "++++++++++ZugsteuerungHiPriorityListe++++++++++++",
      "ZugOderMag 1", "BefehlAuswahl 1", "Speed 40", "WarteZeit 0", "KontaktNr 7", "Addresse 0", Sterne,
      "ZugOderMag 1", "BefehlAuswahl 1", "Speed 0", "WarteZeit 500", "KontaktNr 4", "Addresse 0", Sterne,
      "++++++++++ZugsteuerungLoPriorityListe++++++++++++",
      "Hauptbahnhof (Gleis1_Waldheim ) " + FahrstrassenBefehlText(*Freigabe),
      " ( ) " + FahrstrassenBefehlText(*Fremd),
  };
  EXPECT_EQ(Form->ZugsteuerungMemo->toPlainText().split('\n'), Erwartet);
  // Showing the form empties the memo.
  Form->show();
  EXPECT_TRUE(Form->ZugsteuerungMemo->toPlainText().isEmpty());
  Form->hide();
}

} // namespace

}  // namespace KALVATRON_DATEI
