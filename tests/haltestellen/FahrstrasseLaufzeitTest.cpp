// One run of a train over a route: check, set, start, the queued commands, arrival, release, the
// end of the waiting time, and the cancel.

#include "BusRekorder.h"
#include "GleisBildDienstProtokoll.h"
#include "HaltestellenDienstProtokoll.h"
#include "LogBuchRekorder.h"
#include "HaltestellenTestHilfe.h"
#include "fahrzeuge/FahrstrassenBefehlText.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "core/Bus.h"
#include "core/Einstellungen.h"
#include "core/HauptfensterDaten.h"
#include "core/StationsVerbindung.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/MagnetArtikelListe.h"
#include "haltestellen/BlockAnzeigeFahrstrasse.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/ZugsteuerungForm.h"
#include "plattform/Zeitbasis.h"

#include <QToolButton>

namespace KALVATRON_DATEI {

namespace {

// The train worker's arrival report goes to the route run time, as the frame's service does.
class TAnkunftDienst : public TFahrzeugDienst {
public:
  void ZugIstAngekommen(qint32 HaltestelleNr, qint32 FahrstrasseNr) override {
    Ankuenfte << QStringLiteral("%1/%2").arg(HaltestelleNr).arg(FahrstrasseNr);
    FahrstrasseZugIstAngekommen(HaltestelleNr, FahrstrasseNr);
  }
  QStringList Ankuenfte;
};

// A command in one line: kind/sub-kind/speed/delay/contact/address/label.
QString Kurz(const TBefehlZeiger &b) {
  return QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
      .arg(b->ZugOderMag)
      .arg(b->BefehlAuswahl)
      .arg(b->Speed)
      .arg(b->WarteZeit)
      .arg(b->KontaktNr)
      .arg(b->Addresse)
      .arg(b->BefehlText);
}
QStringList Kurz(const TBefehlListe &l) {
  QStringList s;
  for (const auto &b : l) s << Kurz(b);
  return s;
}

// Stop A (display at 2,5, contact 1) to stop B (display at 12,5, contact 3) over a track with
// contact 2, a turnout (accessory 4), a signal (accessory 6), a double slip (accessory 7).
class FahrstrasseLaufzeitTest : public THaltestellenWelt {
public:
  using THaltestellenWelt::Zug;
  void SetUp() override {
    THaltestellenWelt::SetUp();
    FahrzeugVorher = FahrzeugDienstSetzen(&Ankunft);
    Form = std::make_unique<TZugsteuerungForm>();
    ZugsteuerungForm = Form.get();
    AnzahlMagnetArtikel = 20;
    Lok = Zug(1);
    Lok->Adresse = 3;
    Lok->ZugName = "BR 01";
    A = Haltestelle("A");
    B = Haltestelle("B");
    A->Fahrtrichtung = 1;
    dA = Anzeige(2, 5, 1);
    dB = Anzeige(12, 5, 3);
    A->HaltestelleElement = dA;
    B->HaltestelleElement = dB;
    dA->HaltestelleNr = 0;
    dB->HaltestelleNr = 1;
    Gleis = Element(6, 5, 2);
    Gleis->GleisBildNr = 21;
    Weiche = Element(7, 5);
    Weiche->GleisBildNr = 62;
    Weiche->MagnetArtNr = 4;
    Signal = Element(8, 5);
    Signal->GleisBildNr = 3;
    Signal->MagnetArtNr = 6;
    Kreuzung = Element(9, 5);
    Kreuzung->GleisBildNr = 82;
    Kreuzung->MagnetArtNr = 7;
    QList<QObject *> k;
    for (auto &el : Elemente) k << el.get();
    MagnetArtikelListe.Fuellen(k, AnzahlMagnetArtikel);
    R = FahrstrasseHinzufugen(A, "AnachB");
    R->FahrstrasseName = "A nach B";
    R->StartHaltestelleNr = 0;
    R->ZielHaltestelleNr = 1;
    R->AbfahrtSeite = 1;
    R->AnkunftSeite = 1;
    R->FahrstrasseAusgeblendet = false;
    Stueck(2, 5, 99, 10, 1, 99, 0);
    Stueck(6, 5, 21, 1, 2, 99, 0);
    Stueck(7, 5, 62, 2, 0, 0, 1);
    Stueck(8, 5, 3, 3, 0, 99, 0);
    Stueck(9, 5, 82, 4, 0, 99, 1);
    Stueck(12, 5, 99, 10, 3, 99, 0);
    R->FahrstrasseWeichenListe << R->FahrstrasseElementListe[2] << R->FahrstrasseElementListe[4];
    R->KontaktListe[1] = 1;
    R->KontaktListe[2] = 2;
    R->KontaktListe[3] = 3;
    D = ZugDatenHinzufugen(R, Lok);
    D->ZugDatenStarttempo = 60;
    D->ZugDatenStartdelay = 0;
    D->ZugDatenBremskontakt1 = 2;
    D->ZugDatenBremstempo1 = 30;
    D->ZugDatenZieldelay = 500;
    B->HaltestelleZuge << Lok;
    dA->ZugZeiger = Lok;
    GleisKontaktListe.SetBelegt(1, true);
    dA->Besetzt = true;
  }
  void TearDown() override {
    // the workers still waiting act in this world, not in the next test's
    TZeitBasis::Instanz().Vorruecken(20000);
    ZugsteuerungForm = nullptr;
    Form.reset();
    FahrzeugDienstSetzen(FahrzeugVorher);
    for (int k = 1; k <= 96; ++k) GleisKontaktListe.SetBelegt(k, false);
    MagnetArtikelListe.Leeren();
    THaltestellenWelt::TearDown();
  }
  TGleisBildElement *Anzeige(int x, int y, qint32 Kontakt) {
    TGleisBildElement *e = Element(x, y, Kontakt);
    e->GleisBildNr = 99;
    e->Art = 10;
    e->LokAnzeigeArt = 1;
    e->ImageLinks = new QToolButton(e);
    e->ImageRechts = new QToolButton(e);
    e->ImageLinks->setToolTip("Signal");
    e->ImageRechts->setToolTip("Signal");
    return e;
  }
  void Stueck(int x, int y, qint32 Nr, qint32 Art, qint32 Kontakt, qint32 Stellung, qint32 FStellung) {
    FahrstrasseElement s;
    s.Name = GleisBild[x][y]->objectName();
    s.PosX = x;
    s.PosY = y;
    s.GleisBildNr = Nr;
    s.Art = Art;
    s.GleisKontaktNr = Kontakt;
    s.Stellung = Stellung;
    s.FahrstrasseStellung = FStellung;
    s.Aktiv = true;
    s.LokAnzeigeArt = Nr == 99 ? 1 : 0;
    R->FahrstrasseElementListe << s;
  }
  QStringList Gruende() {
    QStringList g;
    FahrstrasseMoeglich(R, g);
    return g;
  }
  void Vor(qint64 Ms) { TZeitBasis::Instanz().Vorruecken(Ms); }

  TAnkunftDienst Ankunft;
  TFahrzeugDienst *FahrzeugVorher = nullptr;
  std::unique_ptr<TZugsteuerungForm> Form;
  TZug *Lok = nullptr;
  THaltestelle *A = nullptr, *B = nullptr;
  TGleisBildElement *dA = nullptr, *dB = nullptr, *Gleis = nullptr, *Weiche = nullptr, *Signal = nullptr,
                    *Kreuzung = nullptr;
  TFahrstrasse *R = nullptr;
  TZugDaten *D = nullptr;
};

TEST_F(FahrstrasseLaufzeitTest, CheckGivesEachReasonInItsOrder) {
  struct Fall {
    const char *Name;
    std::function<void(FahrstrasseLaufzeitTest &)> Aendern;
    QStringList Erwartet;
  };
  const QString Nicht = "BR 01 darf nicht nach B Fahren";
  const std::vector<Fall> Faelle = {
      {"free to go", [](auto &) {}, {}},
      {"start contact free", [](auto &) { GleisKontaktListe.SetBelegt(1, false); }, {"Start Kontakt 1 nicht Besetzt"}},
      {"start contact 0", [](auto &t) { t.R->KontaktListe[1] = 0; }, {"Start Kontakt 0 nicht Besetzt"}},
      {"start contact above 96", [](auto &t) { t.R->KontaktListe[1] = 97; }, {"Start Kontakt 97 nicht Besetzt"}},
      {"further contact occupied", [](auto &) { GleisKontaktListe.SetBelegt(3, true); }, {"Kontakt 3 Besetzt"}},
      {"piece in another route", [](auto &t) { t.Weiche->FahrstrasseGesetzt = true; },
       {"Min 1 Element in andere Fahrstrasse Element_7_5"}},
      {"crossing halves are not looked at",
       [](auto &t) {
         t.R->FahrstrasseElementListe[1].Art = 7;
         t.Gleis->FahrstrasseGesetzt = true;
       },
       {}},
      {"waiting time", [](auto &t) { t.A->WarteZeitAbgelaufen = false; }, {"Haltstelle A wartezeit noch nicht abgelaufen "}},
      {"hidden", [](auto &t) { t.R->FahrstrasseAusgeblendet = true; }, {QString::fromUtf8("Fahrstraße ist ausgeblendet : AnachB")}},
      {"no train on A ends the check",
       [](auto &t) {
         t.dA->ZugZeiger = nullptr;
         t.B->HaltestelleHierNichtFahren = true;
       },
       {"Zug nicht in A"}},
      {"B closed and occupied end the check before the allowed trains",
       [](auto &t) {
         t.B->HaltestelleHierNichtFahren = true;
         t.dB->ZugZeiger = t.Zug(2);
         t.B->HaltestelleZuge.clear();
       },
       {"In B darf nicht befahren werden", "Ein anderer Zug Zug 2 in Zielhaltestelle"}},
      {"empty allowed list allows none", [](auto &t) { t.B->HaltestelleZuge.clear(); }, {Nicht}},
      {"allowed by address", [](auto &t) {
         t.B->HaltestelleZuge.clear();
         TZug *z = t.Zug(2);
         z->Adresse = 3;
         t.B->HaltestelleZuge << z;
       }, {}},
      {"an earlier reason skips the allowed trains",
       [](auto &t) {
         t.A->WarteZeitAbgelaufen = false;
         t.B->HaltestelleZuge.clear();
       },
       {"Haltstelle A wartezeit noch nicht abgelaufen "}},
      {"reasons in order",
       [](auto &t) {
         GleisKontaktListe.SetBelegt(1, false);
         GleisKontaktListe.SetBelegt(2, true);
         t.Signal->FahrstrasseGesetzt = true;
         t.Gleis->FahrstrasseGesetzt = true;
         t.A->WarteZeitAbgelaufen = false;
         t.R->FahrstrasseAusgeblendet = true;
       },
       {"Start Kontakt 1 nicht Besetzt", "Kontakt 2 Besetzt", "Min 1 Element in andere Fahrstrasse Element_6_5",
        "Min 1 Element in andere Fahrstrasse Element_8_5", "Haltstelle A wartezeit noch nicht abgelaufen ",
        QString::fromUtf8("Fahrstraße ist ausgeblendet : AnachB")}},
      {"destination missing", [](auto &t) { t.R->ZielHaltestelleNr = 7; }, {"Zielhaltestelle nicht vorhanden"}},
      {"start stop without display", [](auto &t) { t.A->HaltestelleElement = nullptr; },
       {"Haltestelle ohne Blockanzeige : A"}},
      {"destination without display", [](auto &t) { t.B->HaltestelleElement = nullptr; },
       {"Haltestelle ohne Blockanzeige : B"}},
      {"start stop missing: no reasons at all",
       [](auto &t) {
         t.R->StartHaltestelleNr = 9;
         GleisKontaktListe.SetBelegt(1, false);
       },
       {}},
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    TearDown();
    SetUp();
    f.Aendern(*this);
    EXPECT_EQ(Gruende(), f.Erwartet);
  }
}

TEST_F(FahrstrasseLaufzeitTest, ASetRouteFindsItsOwnMarks) {
  R->AktuelleZugDaten = D;
  FahrstrasseSetzen(R);
  const QStringList g = Gruende();
  EXPECT_EQ(g.filter("Min 1 Element in andere Fahrstrasse ").size(), 6);
  // set: marks, A's signals to stop, the free side disabled, hints, states
  EXPECT_TRUE(Weiche->FahrstrasseGesetzt);
  EXPECT_EQ(Weiche->FahrstrasseStellung, 1);
  EXPECT_EQ(R->FahrstrasseZustand, 1);
  EXPECT_EQ(A->HaltestelleZustand, 1);
  EXPECT_EQ(B->HaltestelleZustand, 3);
  EXPECT_FALSE(dA->ImageLinks->isEnabled());
  EXPECT_EQ(dA->ImageRechts->toolTip(), QString::fromUtf8("Fahrstraße (AnachB) Setzen"));
  EXPECT_EQ(dB->ImageLinks->toolTip(), QString::fromUtf8("Fahrstraße hierher gesetzt"));
  EXPECT_EQ(dB->ImageRechts->toolTip(), QString::fromUtf8("Fahrstraße hierher gesetzt"));
}

TEST_F(FahrstrasseLaufzeitTest, CommandListsFromTheTrainData) {
  // the train's own lists carry a stale address: the copies get its current ZugIndex
  TZug *Vorne = Zug(2);
  ZugListe.removeAll(Lok);
  ZugListe.append(Lok);
  Lok->ZugIndex = 1;
  Vorne->ZugIndex = 0;
  TFahrstrassenBefehl Vorlage;
  Vorlage.ZugOderMag = 1;
  Vorlage.BefehlAuswahl = 4;
  Vorlage.Speed = 5;
  Vorlage.WarteZeit = 100;
  Vorlage.Addresse = 0; // as it was when edited
  Vorlage.BefehlText = "Pfiff";
  Lok->ZugAbfahrtDatenBefehlListe << FahrstrassenBefehlKopie(Vorlage);
  Vorlage.BefehlAuswahl = 3;
  Vorlage.BefehlText = "Pfiff aus";
  Lok->ZugAnkunftDatenBefehlListe << FahrstrassenBefehlKopie(Vorlage);
  Lok->ZugAbfahrtDatenstart = 77;
  Lok->ZugArt = "PersonenZug";
  D->ZugDatenGebrauchen = true;
  D->ZugDatenStartdelay = 200;
  D->ZugDatenBremskontakt1 = 2;
  D->ZugDatenBremskontakt2 = 0;
  D->ZugDatenBremskontakt3 = 5;
  D->ZugDatenBremstempo3 = 10;
  D->ZugDatenBremsdelay3 = 700;
  D->ZugDatenZielkontakt = 3;
  D->ZugDatenFreigabekontakt = 3;
  D->ZugDatenWendenBeiAnkunft = 2;
  D->ZugDatenFunktionen = {"001-00300-1-F 2-Licht", "005-00000-2-F12-Horn", "003-00010-0-F 4-Aus",
                           "000-00000-1-F 1-Nie"};
  D->ZugDatenFolgeKontakt1 = 3;
  D->ZugDatenFolgeMagnetArt1 = 11;
  D->ZugDatenFolgeschaltungBild1 = 2;
  D->ZugDatenFolgeKontakt2 = 1;
  D->ZugDatenFolgeMagnetArt2 = 12;
  D->ZugDatenFolgeschaltungBild2 = 1;
  D->ZugDatenFolgeKontakt3 = 2;
  D->ZugDatenFolgeMagnetArt3 = 13;
  D->ZugDatenFolgeschaltungBild3 = 4;
  D->ZugDatenFolgeKontakt4 = 2; // no picture: left out
  D->ZugDatenFolgeMagnetArt4 = 14;
  D->ZugDatenSoundDatei = "abfahrt.wav";
  D->ZugDatenSoundOrt = 2;
  A->HaltestelleWarteZeit = 4000;
  R->AktuelleZugDaten = D;
  BefehlListenErstellen(R);
  EXPECT_EQ(Kurz(R->AbfahrtBefehlListe),
            (QStringList{"1/4/5/100/1/1/Pfiff", "1/1/77/200/1/1/", "1/4/2/300/1/1/Licht", "10/0/0/0/1/12/Bei Abfahrt",
                         "20/0/2/0/0/3/abfahrt.wav"}));
  EXPECT_EQ(Kurz(R->FahrenBefehlListe),
            (QStringList{"1/1/30/0/2/1/Bremskontakt1", "1/1/10/700/5/1/Bremskontakt3", "1/1/0/500/3/1/Ziel",
                         "1/5/12/0/5/1/Horn", "10/1/0/0/2/13/Beim Fahren"}));
  EXPECT_EQ(Kurz(R->AnkunftBefehlListe),
            (QStringList{"1/3/4/10/3/1/Aus", "10/1/0/0/3/11/Beim Ziel", "30/2/0/5000/3/3/ Besetzt",
                         "1/3/5/100/3/1/Pfiff aus"}));
  for (const TBefehlListe *l : {&R->AbfahrtBefehlListe, &R->FahrenBefehlListe, &R->AnkunftBefehlListe})
    for (const auto &b : *l) {
      EXPECT_EQ(b->HaltestelleNr, 0);
      EXPECT_EQ(b->FahrstrasseNr, 0);
    }

  // "Nachste", " Frei", no own lists, the stop's sound, no sound at all
  D->ZugDatenNachsteFahrstrasse = true;
  D->ZugDatenFreigabeBesetzt = false;
  D->ZugDatenGebrauchen = false;
  D->ZugDatenSoundDatei.clear();
  A->HaltestelleSoundDatei = "halt.wav";
  A->HaltestelleSoundOrt = 4;
  BefehlListenErstellen(R);
  EXPECT_EQ(R->AbfahrtBefehlListe[0]->Speed, 60) << "the data's start speed without the train's own";
  EXPECT_EQ(Kurz(R->AbfahrtBefehlListe.last()), "20/0/4/0/0/3/halt.wav");
  EXPECT_TRUE(Kurz(R->FahrenBefehlListe).contains("1/1/0/500/3/1/Nachste"));
  EXPECT_TRUE(Kurz(R->AnkunftBefehlListe).contains("30/2/0/5000/3/3/ Frei"));
  A->HaltestelleSoundDatei.clear();
  BefehlListenErstellen(R);
  for (const auto &b : R->AbfahrtBefehlListe) EXPECT_NE(b->ZugOderMag, BefehlSound);
  Lok->ZugArt = "GueterZug";
  A->HaltestelleSoundDatei = "halt.wav";
  BefehlListenErstellen(R);
  for (const auto &b : R->AbfahrtBefehlListe) EXPECT_NE(b->ZugOderMag, BefehlSound);
  // without train data: empty lists
  R->AktuelleZugDaten = nullptr;
  BefehlListenErstellen(R);
  EXPECT_TRUE(R->AbfahrtBefehlListe.isEmpty() && R->FahrenBefehlListe.isEmpty() && R->AnkunftBefehlListe.isEmpty());
}

TEST_F(FahrstrasseLaufzeitTest, ARunFromStopToStop) {
  THaltestellenDienstProtokoll<> Dienst;
  Dienst.BeiHaltestellenSicherGeladen = [] { return true; };
  Dienst.BeiHaltestellenSpeichern = [](const QString &) { return true; };
  TBusRekorder Bus("Bus", {WM_MAG, WM_LOKSPEED});
  SignalSchalten = true;
  B->HaltestelleWarteZeit = 3000;
  D->ZugDatenFreigabekontakt = 3;
  // the next route from B
  TFahrstrasse *Weiter = FahrstrasseHinzufugen(B, "BnachA");
  Weiter->FahrstrasseName = "B nach A";
  Weiter->StartHaltestelleNr = 1;
  Weiter->ZielHaltestelleNr = 0;
  Weiter->AbfahrtSeite = 1;
  Weiter->FahrstrasseAusgeblendet = false;
  Weiter->KontaktListe[1] = 3;
  A->HaltestelleZuge << Lok;

  ASSERT_TRUE(Gruende().isEmpty());
  const qint64 t0 = TZeitBasis::Instanz().Jetzt();
  ASSERT_TRUE(FahrstrasseMitZugStarten(R, Lok));
  EXPECT_EQ(A->ReservierteFahrstrasse, R);
  EXPECT_EQ(R->FahrstrasseZustand, 2);
  EXPECT_EQ(Lok->ZugStatus, 2);
  EXPECT_EQ(Lok->NaechsteHaltestelleNr, 1);
  EXPECT_EQ(Lok->LetzteHaltestelle, 0);
  EXPECT_EQ(Lok->LetzteFahrstrasse, 0);
  EXPECT_EQ(dA->Stellung1, 1) << "A faces right: its right signal";
  EXPECT_TRUE(Weiche->WeicheGesperrt);
  EXPECT_EQ(Weiche->Stellung, 1);
  EXPECT_EQ(Kreuzung->Stellung, 1);
  EXPECT_EQ(dB->HaltZug, "BR 01");
  EXPECT_EQ(Gleis->FahrtRichtungPfeil, 3);
  // the turnout and the double slip 10 ms apart, then the start speed; the signal is not switched
  const auto Liste = Bus.Nur({WM_MAG, WM_LOKSPEED});
  ASSERT_EQ(Liste.size(), 3);
  EXPECT_EQ(Liste[0].Msg, WM_MAG);
  EXPECT_EQ(Liste[0].WParam, 4);
  EXPECT_EQ(Liste[0].Zeit - t0, 10);
  EXPECT_EQ(Liste[1].WParam, 7);
  EXPECT_EQ(Liste[1].Zeit - t0, 20);
  EXPECT_EQ(Liste[2].Msg, WM_LOKSPEED);
  EXPECT_EQ(Lok->Speed, 60);
  // queued: kind 40 on contact 2, the brake and target commands, the signal's position 3
  EXPECT_EQ(Kurz(Form->ZugsteuerungHiPriorityListe), (QStringList{"1/1/30/0/2/0/Bremskontakt1", "1/1/0/500/3/0/Ziel"}));
  EXPECT_EQ(Kurz(Form->ZugsteuerungLoPriorityListe), (QStringList{"40/0/0/0/2/0/", "10/3/0/0/0/6/"}));

  // contact 2: the start signal goes to stop, the brake speed
  GleisKontaktListe.SetBelegt(1, false);
  GleisKontaktListe.SetBelegt(2, true);
  Vor(500);
  EXPECT_EQ(dA->Stellung1, 0);
  EXPECT_EQ(Lok->Speed, 30);
  // contact 3: speed 0 after the target delay, then the arrival
  GleisKontaktListe.SetBelegt(2, false);
  GleisKontaktListe.SetBelegt(3, true);
  dB->Besetzt = true;
  Vor(400);
  EXPECT_EQ(Lok->Speed, 30);
  Vor(500);
  EXPECT_EQ(Lok->Speed, 0);
  EXPECT_EQ(Ankunft.Ankuenfte, QStringList{"0/0"});
  EXPECT_EQ(B->HaltestelleZustand, 3);
  EXPECT_FALSE(B->WarteZeitAbgelaufen);
  // the release on a low tick: the train on B, the route released, the file written
  Vor(1000);
  EXPECT_EQ(dB->ZugZeiger.data(), Lok);
  EXPECT_TRUE(dA->ZugZeiger.isNull());
  EXPECT_EQ(Lok->ZugStatus, 3);
  EXPECT_EQ(Lok->HaltestelleNr, 1);
  EXPECT_EQ(R->FahrstrasseZustand, 0);
  EXPECT_FALSE(Weiche->FahrstrasseGesetzt);
  EXPECT_FALSE(Weiche->WeicheGesperrt);
  EXPECT_TRUE(Dienst.Aufrufe.contains("HaltestellenSpeichern(" + HaltestellenDateiPfad() + ")"));
  EXPECT_EQ(A->ReservierteFahrstrasse, R) << "until B's waiting time is over";
  // the purge cleared A's rest (the signal's position 3 command)
  Vor(1000);
  EXPECT_TRUE(Form->ZugsteuerungLoPriorityListe.isEmpty());
  Vor(2000);
  EXPECT_TRUE(A->ReservierteFahrstrasse.isNull());
  EXPECT_TRUE(B->WarteZeitAbgelaufen);
  EXPECT_EQ(Lok->ZugStatus, 0);
  EXPECT_EQ(B->HaltestelleZustand, 0);
  // offered on B's right signal
  EXPECT_EQ(dB->ImageRechts->toolTip(), QString::fromUtf8("B nach A möglich"));
  EXPECT_EQ(dB->FahrstrasseHaltestelleNr1, 1);
  EXPECT_EQ(dB->FahrstrasseNr1, 0);
  EXPECT_EQ(Lok->NaechsteHaltestelleNr, 0);
}

// The arrival queues the route's arrival commands, then (only in a shadow station, and only with
// the setting on) every function of the arriving train off, then the purge of A.
TEST_F(FahrstrasseLaufzeitTest, ArrivalSwitchesTheFunctionsOffOnlyInAShadowStation) {
  struct TFall {
    const char *Art;
    bool Einstellung;
    bool AllesAus;
  };
  const TFall Faelle[] = {
      {"Schattenbahnhof", true, true},
      {"Schattenbahnhof", false, false},
      {"Bahnhof", true, false},
      {"Abstellgleis", true, false},
      {"Bahnhof", false, false},
  };
  const bool vorher = AlleLokfunktionenAusschalten;
  Lok->ZugIndex = 4;
  R->AktuelleZugDaten = D;
  TBefehlZeiger hupe = NeuerFahrstrassenBefehl();
  hupe->ZugOderMag = BefehlZug;
  hupe->BefehlAuswahl = ZugBefehlRichtung;
  hupe->BefehlText = "Ankunft";
  R->AnkunftBefehlListe = {hupe};
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(testing::Message() << f.Art << " " << f.Einstellung);
    Form->ZugsteuerungHiPriorityListe.clear();
    Form->ZugsteuerungLoPriorityListe.clear();
    B->HaltestelleArt = f.Art;
    AlleLokfunktionenAusschalten = f.Einstellung;
    ZugIstAngekommen(R);
    QStringList soll{Kurz(hupe)};
    if (f.AllesAus) soll << QStringLiteral("%1/%2/0/0/0/4/").arg(BefehlZug).arg(ZugBefehlAlleFunktionenAus);
    soll << QStringLiteral("%1/0/0/0/0/0/%2").arg(BefehlRestLoeschen).arg(BefehlTextRestLoeschen);
    EXPECT_EQ(Kurz(Form->ZugsteuerungLoPriorityListe), soll);
    EXPECT_TRUE(Form->ZugsteuerungHiPriorityListe.isEmpty());
    EXPECT_EQ(B->HaltestelleZustand, 3);
  }
  AlleLokfunktionenAusschalten = vorher;
}

TEST_F(FahrstrasseLaufzeitTest, ReleaseWithoutTheTrainOnAReleasesOnly) {
  THaltestellenDienstProtokoll<> Dienst;
  Dienst.BeiHaltestellenSicherGeladen = [] { return true; };
  ASSERT_TRUE(FahrstrasseMitZugStarten(R, Lok));
  dA->ZugZeiger = nullptr; // taken off by hand
  TFahrstrassenBefehl Freigabe;
  Freigabe.ZugOderMag = BefehlAnkunftFreigeben;
  Freigabe.HaltestelleNr = 0;
  Freigabe.FahrstrasseNr = 0;
  const int Jobs = TZeitBasis::Instanz().AnzahlJobs();
  AnkunftFreigeben(Freigabe);
  EXPECT_EQ(R->FahrstrasseZustand, 0);
  EXPECT_TRUE(A->ReservierteFahrstrasse.isNull());
  EXPECT_TRUE(B->WarteZeitAbgelaufen);
  EXPECT_TRUE(dB->ZugZeiger.isNull());
  EXPECT_EQ(Lok->HaltestelleNr, 999);
  EXPECT_EQ(TZeitBasis::Instanz().AnzahlJobs(), Jobs) << "no stop worker";
  EXPECT_FALSE(Dienst.Aufrufe.contains("HaltestellenSpeichern(" + HaltestellenDateiPfad() + ")"));
  ASSERT_FALSE(LogBuch->Stile().isEmpty());
  EXPECT_EQ(LogBuch->Stile().last(), 1u);
}

TEST_F(FahrstrasseLaufzeitTest, ReleaseWritesTheStopsFileOnlyWhenItWasReadSafely) {
  THaltestellenDienstProtokoll<> Dienst;
  Dienst.BeiHaltestellenSicherGeladen = [] { return false; };
  ASSERT_TRUE(FahrstrasseMitZugStarten(R, Lok));
  TFahrstrassenBefehl Freigabe;
  Freigabe.ZugOderMag = BefehlAnkunftFreigeben;
  AnkunftFreigeben(Freigabe);
  EXPECT_EQ(dB->ZugZeiger.data(), Lok);
  EXPECT_FALSE(Dienst.Aufrufe.contains("HaltestellenSpeichern(" + HaltestellenDateiPfad() + ")"));
  EXPECT_TRUE(LogEnthaelt("Haltestellen Datei nicht geschrieben"));
}

TEST_F(FahrstrasseLaufzeitTest, CancelOfASetAndOfAStartedRoute) {
  // set only
  A->ReservierteFahrstrasse = R;
  R->AktuelleZugDaten = D;
  FahrstrasseSetzen(R);
  ReservierungAufheben(R);
  EXPECT_EQ(R->FahrstrasseZustand, 0);
  EXPECT_TRUE(A->ReservierteFahrstrasse.isNull());
  EXPECT_FALSE(Weiche->FahrstrasseGesetzt);
  EXPECT_TRUE(dA->ImageLinks->isEnabled());
  EXPECT_EQ(dA->ImageLinks->toolTip(), "Signal");
  EXPECT_EQ(A->HaltestelleZustand, 0);
  EXPECT_EQ(B->HaltestelleZustand, 3) << "a set route leaves B's state";
  // started, with the "Ziel" worker already on its way
  B->HaltestelleZustand = 0;
  ASSERT_TRUE(FahrstrasseMitZugStarten(R, Lok));
  GleisKontaktListe.SetBelegt(3, true);
  Form->ZugSteuerungHiPriorityTimerTimer(); // contact 2 is free: the "Ziel" fires
  EXPECT_EQ(Form->ZugsteuerungHiPriorityListe.size(), 1);
  ReservierungAufheben(R);
  EXPECT_EQ(Lok->Speed, 0) << "the started train stops";
  EXPECT_EQ(B->HaltestelleZustand, 0);
  EXPECT_EQ(dB->ImageLinks->toolTip(), "Signal");
  EXPECT_FALSE(Weiche->WeicheGesperrt);
  EXPECT_TRUE(Form->ZugsteuerungHiPriorityListe.isEmpty());
  EXPECT_TRUE(Form->ZugsteuerungLoPriorityListe.isEmpty());
  Vor(600); // the worker acts: the route is no longer started, so no arrival follows
  EXPECT_EQ(Ankunft.Ankuenfte, QStringList{"0/0"});
  EXPECT_TRUE(Form->ZugsteuerungLoPriorityListe.isEmpty());
  EXPECT_EQ(B->HaltestelleZustand, 0);
}

TEST_F(FahrstrasseLaufzeitTest, ReadinessComparesOnlyRecordedPositions) {
  EXPECT_TRUE(FahrstrasseBereit(R, 1)) << "block displays (99) are not compared";
  Weiche->Stellung = 1;
  EXPECT_FALSE(FahrstrasseBereit(R, 1)) << "the turnout's recorded position is 0";
  Weiche->Stellung = 0;
  dA->Besetzt = true;
  EXPECT_TRUE(FahrstrasseBereit(R, 1)) << "the given contact's piece may be occupied";
  EXPECT_FALSE(FahrstrasseBereit(R, 2));
  dA->Besetzt = false;
  Gleis->FahrstrasseGesetzt = true;
  EXPECT_FALSE(FahrstrasseBereit(R, 1));
  Gleis->FahrstrasseGesetzt = false;
  R->FahrstrasseElementListe.clear();
  EXPECT_TRUE(FahrstrasseBereit(R, 0));
}

TEST_F(FahrstrasseLaufzeitTest, ActiveForTrainTakesTheLastMatch) {
  EXPECT_TRUE(FahrstrasseFuerZugAktiv(R, "BR 01"));
  TZugDaten *Zweite = ZugDatenHinzufugen(R, Lok);
  Zweite->ZugDatenAktiv = false;
  EXPECT_FALSE(FahrstrasseFuerZugAktiv(R, "BR 01"));
  D->ZugDatenAktiv = false;
  Zweite->ZugDatenAktiv = true;
  EXPECT_TRUE(FahrstrasseFuerZugAktiv(R, "BR 01"));
  EXPECT_FALSE(FahrstrasseFuerZugAktiv(R, "Niemand"));
}

TEST_F(FahrstrasseLaufzeitTest, StartFunctionNeedsActiveDataOfTheTrain) {
  D->ZugDatenAktiv = false;
  EXPECT_FALSE(FahrstrasseMitZugStarten(R, Lok));
  EXPECT_TRUE(A->ReservierteFahrstrasse.isNull());
  EXPECT_EQ(R->FahrstrasseZustand, 0);
  TZug *Andere = Zug(2);
  EXPECT_FALSE(FahrstrasseMitZugStarten(R, Andere)) << "no data of that train";
  D->ZugDatenAktiv = true;
  EXPECT_TRUE(FahrstrasseMitZugStarten(R, Lok));
  EXPECT_EQ(R->AktuelleZugDaten.data(), D);
}

TEST_F(FahrstrasseLaufzeitTest, DirectionCodes) {
  FahrstrasseElement a, b;
  a.PosX = 4;
  for (auto [x, Code] : {std::pair{5, 3}, {3, 7}, {4, 0}}) {
    b.PosX = x;
    EXPECT_EQ(FahrtrichtungBestimmen(a, b), Code);
  }
}

// ---- automatic mode

// The world above with BR 01 waiting at A in automatic mode, automatic mode on, at most one
// automatic train; the label calls are recorded.
class AutomaticTest : public FahrstrasseLaufzeitTest {
public:
  void SetUp() override {
    FahrstrasseLaufzeitTest::SetUp();
    Dienst.Aufrufe.clear();
    Vorher = HaltestellenDienstSetzen(&Dienst);
    Lok->HaltestelleNr = 0;
    Lok->ZugAutomatic = true;
    AutomaticAn = true;
    MaxZugeInAutomatic = 1;
  }
  void TearDown() override {
    AutomaticAn = false;
    HaltestellenDienstSetzen(Vorher);
    FahrstrasseLaufzeitTest::TearDown();
  }
  QStringList Anzeigen() const { return Dienst.Aufrufe.filter("ZugeInAutomaticAktivAnzeigen"); }
  // A second stop pair C -> D on row 8 (contacts 4 and 5) with a train on C that may go to D.
  TZug *ZweiterZug() {
    TZug *z = Zug(2);
    z->Adresse = 5;
    z->ZugName = "Köf II";
    z->ZugAutomatic = true;
    THaltestelle *C = Haltestelle("C"), *Dd = Haltestelle("D");
    C->Fahrtrichtung = 1;
    TGleisBildElement *dC = Anzeige(2, 8, 4), *dD = Anzeige(12, 8, 5);
    C->HaltestelleElement = dC;
    Dd->HaltestelleElement = dD;
    dC->HaltestelleNr = C->HaltestelleNr;
    dD->HaltestelleNr = Dd->HaltestelleNr;
    z->HaltestelleNr = C->HaltestelleNr;
    TFahrstrasse *f = FahrstrasseHinzufugen(C, "CnachD");
    f->StartHaltestelleNr = C->HaltestelleNr;
    f->ZielHaltestelleNr = Dd->HaltestelleNr;
    f->AbfahrtSeite = 1;
    f->FahrstrasseAusgeblendet = false;
    for (auto [x, k] : {std::pair{2, 4}, {12, 5}}) {
      FahrstrasseElement s;
      s.Name = GleisBild[x][8]->objectName();
      s.PosX = x;
      s.PosY = 8;
      s.GleisBildNr = 99;
      s.Art = 10;
      s.LokAnzeigeArt = 1;
      s.GleisKontaktNr = k;
      s.Stellung = 99;
      s.Aktiv = true;
      f->FahrstrasseElementListe << s;
    }
    f->KontaktListe[1] = 4;
    f->KontaktListe[2] = 5;
    ZugDatenHinzufugen(f, z);
    Dd->HaltestelleZuge << z;
    dC->ZugZeiger = z;
    dC->Besetzt = true;
    GleisKontaktListe.SetBelegt(4, true);
    Zweite = f;
    return z;
  }
  THaltestellenDienstProtokoll<> Dienst;
  THaltestellenDienst *Vorher = nullptr;
  TFahrstrasse *Zweite = nullptr;
};

TEST_F(AutomaticTest, TickStartsOnlyATrainThatMayGo) {
  struct Fall {
    const char *Name;
    std::function<void(AutomaticTest &)> Aendern;
    bool Startet;
    qint32 Anzahl; // the count the tick shows
  };
  const std::vector<Fall> Faelle = {
      {"waiting train on a free route", [](auto &) {}, true, 0},
      {"count at the maximum",
       [](auto &t) {
         t.Zug(2)->AutomaticAktiv = true;
       },
       false, 1},
      {"maximum 0 never starts", [](auto &) { MaxZugeInAutomatic = 0; }, false, 0},
      {"waiting time of the stop not passed", [](auto &t) { t.A->WarteZeitAbgelaufen = false; }, false, 0},
      {"route with a reason against it", [](auto &) { GleisKontaktListe.SetBelegt(3, true); }, false, 0},
      {"route on the other side", [](auto &t) { t.R->AbfahrtSeite = 0; }, false, 0},
      {"train not in automatic mode", [](auto &t) { t.Lok->ZugAutomatic = false; }, false, 0},
      {"train at no stop", [](auto &t) { t.Lok->HaltestelleNr = 999; }, false, 0},
      {"automatic mode off", [](auto &) { AutomaticAn = false; }, false, 0},
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    TearDown();
    SetUp();
    f.Aendern(*this);
    Form->AutomaticTimerTimer();
    EXPECT_EQ(Form->ZugeInAutomaticAktiv, f.Anzahl);
    ASSERT_FALSE(Anzeigen().isEmpty());
    EXPECT_EQ(Anzeigen().first(), QStringLiteral("ZugeInAutomaticAktivAnzeigen(%1)").arg(f.Anzahl));
    EXPECT_EQ(R->FahrstrasseZustand, f.Startet ? 2 : 0);
    EXPECT_EQ(Lok->ZugStatus, f.Startet ? 2 : 0);
    EXPECT_EQ(Lok->AutomaticAktiv, f.Startet);
    EXPECT_EQ(A->ReservierteFahrstrasse.data(), f.Startet ? R : nullptr);
    if (f.Startet) {
      EXPECT_EQ(Lok->LetzteHaltestelle, 0);
      EXPECT_EQ(Lok->LetzteFahrstrasse, R->FahrstrasseNr);
      EXPECT_EQ(Lok->Speed, 60) << "start speed of the train data";
      Form->AutomaticTimerTimer();
      EXPECT_EQ(Form->ZugeInAutomaticAktiv, 1);
      EXPECT_EQ(Anzeigen().last(), "ZugeInAutomaticAktivAnzeigen(1)");
    }
  }
}

TEST_F(AutomaticTest, RouteWithoutActiveDataOfTheTrainLeavesNoReservation) {
  D->ZugDatenAktiv = false;
  Form->AutomaticTimerTimer();
  EXPECT_TRUE(A->ReservierteFahrstrasse.isNull());
  EXPECT_EQ(R->FahrstrasseZustand, 0);
  EXPECT_FALSE(Lok->AutomaticAktiv);
  // the stop still offers its route once the data are active again
  D->ZugDatenAktiv = true;
  Form->AutomaticTimerTimer();
  EXPECT_EQ(A->ReservierteFahrstrasse.data(), R);
  EXPECT_EQ(R->FahrstrasseZustand, 2);
}

TEST_F(AutomaticTest, TwoTrainsThatCanGoStartInOneTickBeyondTheMaximum) {
  TZug *Koef = ZweiterZug();
  Form->AutomaticTimerTimer();
  EXPECT_EQ(R->FahrstrasseZustand, 2);
  EXPECT_EQ(Zweite->FahrstrasseZustand, 2);
  EXPECT_TRUE(Lok->AutomaticAktiv);
  EXPECT_TRUE(Koef->AutomaticAktiv);
  Form->AutomaticTimerTimer();
  EXPECT_EQ(Form->ZugeInAutomaticAktiv, 2);
}

TEST_F(AutomaticTest, TimerRunsAtItsIntervalAndStopsItselfWhenOffAndNoTrainIsUnderWay) {
  EXPECT_FALSE(Form->AutomaticTimer.Enabled()) << "disabled at start-up";
  EXPECT_EQ(Form->AutomaticTimer.Interval(), 1000);
  HaltestellenDienst().AutomaticTimerSetzen(true);
  EXPECT_TRUE(Form->AutomaticTimer.Enabled());
  AutomaticAn = false;
  Lok->AutomaticAktiv = true;
  Vor(1000);
  EXPECT_EQ(Anzeigen(), QStringList{"ZugeInAutomaticAktivAnzeigen(1)"});
  EXPECT_TRUE(Form->AutomaticTimer.Enabled()) << "a train is still under way";
  EXPECT_EQ(HaltestellenDienst().ZugeInAutomaticAktiv(), 1);
  Lok->AutomaticAktiv = false;
  Form->AutomaticTimer.SetInterval(3000);
  Vor(2999);
  EXPECT_EQ(Anzeigen().size(), 1);
  Vor(1);
  EXPECT_EQ(Anzeigen().size(), 2);
  EXPECT_FALSE(Form->AutomaticTimer.Enabled());
  Vor(6000);
  EXPECT_EQ(Anzeigen().size(), 2);
  EXPECT_EQ(HaltestellenDienst().ZugeInAutomaticAktiv(), 0);
  // switched off while a train is under way: the timer goes on counting until none is left
  AutomaticAn = true;
  HaltestellenDienst().AutomaticTimerSetzen(true);
  Lok->AutomaticAktiv = true;
  AutomaticAn = false;
  HaltestellenDienst().AutomaticTimerSetzen(false);
  EXPECT_TRUE(Form->AutomaticTimer.Enabled());
  Vor(3000);
  EXPECT_TRUE(Form->AutomaticTimer.Enabled());
  EXPECT_EQ(HaltestellenDienst().ZugeInAutomaticAktiv(), 1);
  Lok->AutomaticAktiv = false;
  Vor(3000);
  EXPECT_FALSE(Form->AutomaticTimer.Enabled());
  EXPECT_EQ(HaltestellenDienst().ZugeInAutomaticAktiv(), 0);
  EXPECT_EQ(Anzeigen().last(), "ZugeInAutomaticAktivAnzeigen(0)");
}

// ---- the station's link down: what the run time starts, holds and resumes

const QString OhneVerbindung = QStringLiteral("Keine Verbindung zur Zentrale");
const QString VorGo = QStringLiteral("Unterbrochene Fahrstrassen warten auf Go der Zentrale");

class VerbindungTest : public AutomaticTest {
public:
  void SetUp() override {
    AutomaticTest::SetUp();
    GleisBildDienst = std::make_unique<TGleisBildDienstProtokoll<THaltestellenGleisBildDienst>>();
  }
  void TearDown() override {
    // the link up and the station on, so that nothing of this world waits for the next test
    StationsVerbindungMelden(true);
    NachrichtAnAlle(WM_RECIEVE_POWERON, 0, 0);
    StationsVerbindungZuruecksetzen(); // and no station in play, as the other tests start
    GleisBildDienst.reset();
    AutomaticTest::TearDown();
  }
  void Unten() { StationsVerbindungMelden(false); }
  void Oben() { StationsVerbindungMelden(true); }
  void Go() { NachrichtAnAlle(WM_RECIEVE_POWERON, 0, 0); }
  // (message, wParam, lParam) of the station commands since the last clear.
  // "MAG <number> <position>", "SPEED <speed>", "FUNK" (the train's address form follows the
  // station type, which these tests leave at its default).
  QStringList Gesendet() const {
    QStringList l;
    for (const auto &m : Bus.Liste) {
      if (m.Msg == WM_MAG) l << QStringLiteral("MAG %1 %2").arg(m.WParam).arg(m.LParam);
      else if (m.Msg == WM_LOKSPEED) l << QStringLiteral("SPEED %1").arg(m.LParam);
      else l << QStringLiteral("FUNK");
    }
    return l;
  }
  static TBefehlZeiger RoutenBefehl(const TFahrstrasse *f, qint32 Art, qint32 Auswahl, qint32 Speed, qint32 WarteZeit,
                                    qint32 Kontakt, qint32 Addresse) {
    TBefehlZeiger b = NeuerFahrstrassenBefehl();
    b->HaltestelleNr = f->StartHaltestelleNr;
    b->FahrstrasseNr = f->FahrstrasseNr;
    b->ZugOderMag = Art;
    b->BefehlAuswahl = Auswahl;
    b->Speed = Speed;
    b->WarteZeit = WarteZeit;
    b->KontaktNr = Kontakt;
    b->Addresse = Addresse;
    return b;
  }
  TBusRekorder Bus{"Bus", {WM_MAG, WM_LOKSPEED, WM_LOKFUNK}};
  TLogBuchRekorder LogBuch;
  std::unique_ptr<TGleisBildDienstProtokoll<THaltestellenGleisBildDienst>> GleisBildDienst;
};

// Every way a route starts is refused while the link is down: nothing is reserved, switched or
// shown green, and the reason is told once in the log book and the status bar.
TEST_F(VerbindungTest, NoRouteStartsWhileTheLinkIsDownAndTheUserIsToldOnce) {
  struct Fall {
    const char *Name;
    std::function<void(VerbindungTest &)> Vorher; // while the link is still up
    std::function<void(VerbindungTest &)> Start;
    qint32 Zustand; // the route's FahrstrasseZustand after the refused start
  };
  const std::vector<Fall> Faelle = {
      {"automatic tick", [](auto &) {}, [](auto &t) { t.Form->AutomaticTimerTimer(); }, 0},
      {"start with the train", [](auto &) {},
       [](auto &t) { EXPECT_FALSE(FahrstrasseMitZugStarten(t.R, t.Lok)); }, 0},
      {"start of a route set before",
       [](auto &t) {
         t.A->ReservierteFahrstrasse = t.R;
         t.R->AktuelleZugDaten = t.D;
         FahrstrasseSetzen(t.R);
       },
       [](auto &t) { FahrstrasseStarten(t.R, true); }, 1},
      {"signal offering the route",
       [](auto &) {},
       [](auto &t) {
         t.dA->FahrstrasseHaltestelleNr1 = 0;
         t.dA->FahrstrasseNr1 = 0;
         t.dA->SetSignalRechts(t.dA->Stellung1 == 1 ? 0 : 1); // the click's toggle
         BlockAnzeigeSignalTasteMitHaltestelle(t.dA, 1);
       },
       0},
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    TearDown();
    SetUp();
    const qsizetype Zeilen0 = LogBuch.Zeilen().size();
    GleisBildDienst->Aufrufe.clear();
    f.Vorher(*this);
    Unten();
    Bus.Liste.clear();
    f.Start(*this);
    f.Start(*this);
    EXPECT_EQ(R->FahrstrasseZustand, f.Zustand);
    EXPECT_EQ(A->ReservierteFahrstrasse.data(), f.Zustand == 1 ? R : nullptr);
    EXPECT_FALSE(A->HaltestelleBelegt);
    EXPECT_EQ(Lok->ZugStatus, 0);
    EXPECT_FALSE(Lok->AutomaticAktiv);
    EXPECT_EQ(Gesendet(), QStringList()) << "nothing sent";
    EXPECT_EQ(Weiche->Stellung, 0) << "nothing shown switched";
    EXPECT_FALSE(Weiche->WeicheGesperrt);
    EXPECT_EQ(dA->Stellung1, 0) << "no green signal";
    const QString Zeile = OhneVerbindung + " : keine Fahrstrasse wird gestellt";
    EXPECT_EQ(LogBuch.Zeilen().mid(Zeilen0).filter(OhneVerbindung), QStringList{Zeile});
    EXPECT_EQ(GleisBildDienst->Aufrufe.filter(OhneVerbindung), QStringList{"Statuszeile(" + Zeile + ")"});
    // The refusal stays in the status bar: neither the click's signal nor the station's reports
    // of the signals during the log-on replace it.
    dA->SetSignalRechtsOhneSenden(0);
    dA->SetSignalLinksOhneSenden(0);
    EXPECT_EQ(GleisBildDienst->Aufrufe.filter("Statuszeile(").last(), "Statuszeile(" + Zeile + ")");
    QStringList g;
    FahrstrasseMoeglich(R, g);
    ASSERT_FALSE(g.isEmpty());
    EXPECT_EQ(g.first(), OhneVerbindung);
    // With the link up the signals' aspects are shown again.
    Oben();
    dA->SetSignalRechtsOhneSenden(0);
    EXPECT_TRUE(GleisBildDienst->Aufrufe.filter("Statuszeile(").last().startsWith("Statuszeile(Signal "));
  }
}

// Automatic mode stays on through the outage and starts the waiting train by itself once the
// link is up; a second outage is told again.
TEST_F(VerbindungTest, AutomaticModeGoesOnByItselfOnceTheLinkIsUp) {
  HaltestellenDienst().AutomaticTimerSetzen(true);
  Unten();
  Vor(3000);
  EXPECT_EQ(R->FahrstrasseZustand, 0);
  EXPECT_TRUE(Form->AutomaticTimer.Enabled());
  EXPECT_TRUE(AutomaticAn);
  Oben();
  Vor(1000);
  EXPECT_EQ(R->FahrstrasseZustand, 2);
  EXPECT_TRUE(Lok->AutomaticAktiv);
  EXPECT_EQ(Lok->Speed, 60);
  EXPECT_TRUE(Gesendet().contains("MAG 4 1"));
  // the train stands again; the next outage is told again
  ReservierungAufheben(R);
  Lok->AutomaticAktiv = false;
  Unten();
  Vor(1000);
  EXPECT_EQ(LogBuch.Zeilen().filter(OhneVerbindung).size(), 2);
}

// A brake command, a function off and a target command that fall due while the link is down are
// held as the train's newest state: after the log-on, before anything else of the queues, the
// train gets one drive command, the stop, with the function off: the Intellibox's speed command
// carries the functions, the ECoS gets the function on its own (also where the panel shows it off
// already). Its arrival follows. The accessory command waits in its queue and is switched only then.
TEST_F(VerbindungTest, CommandsDueWhileTheLinkIsDownLeaveFirstAfterTheLogOnAsTheTrainsNewestState) {
  struct TFall {
    const char *Name;
    qint32 Typ;
    bool F5Vorher;
    QStringList BeiDerAnmeldung;
  };
  const TFall Faelle[] = {{"Intellibox", 0, true, {"SPEED 0"}}, {"ECoS 2, F5 schon aus", 3, false, {"FUNK", "SPEED 0"}}};
  const qint32 TypVorher = CentraleTyp;
  for (const TFall &F : Faelle) {
    SCOPED_TRACE(F.Name);
    TearDown();
    SetUp();
    CentraleTyp = F.Typ;
    Lok->Funktion[5] = F.F5Vorher;
    Ankunft.Ankuenfte.clear();
    ASSERT_TRUE(FahrstrasseMitZugStarten(R, Lok));
    Form->AddFahrstrassenBefehl(RoutenBefehl(R, BefehlZug, ZugBefehlFunktionAus, 5, 700, 2, Lok->ZugIndex));
    Form->AddFahrstrassenBefehl(RoutenBefehl(R, BefehlMagnetArtikel, 0, 0, 0, 2, 4));
    Unten();
    Bus.Liste.clear();
    // contacts 2 and 3 occupied one after the other: the brake fires at 400, the function worker
    // starts at 500 (due 1200), the target fires at 800 (due 1300)
    GleisKontaktListe.SetBelegt(1, false);
    GleisKontaktListe.SetBelegt(2, true);
    Vor(500);
    GleisKontaktListe.SetBelegt(3, true);
    Vor(2500);
    EXPECT_EQ(Gesendet(), QStringList()) << "nothing goes into the dead link";
    EXPECT_EQ(Lok->Speed, 60);
    EXPECT_EQ(Weiche->Stellung, 1) << "the accessory command is not shown done";
    EXPECT_EQ(Ankunft.Ankuenfte, QStringList()) << "the arrival waits for its stop";
    EXPECT_EQ(GehalteneStationsBefehle(), 3);
    EXPECT_TRUE(Form->ZugsteuerungHiPriorityListe.isEmpty());

    Oben();
    EXPECT_EQ(Gesendet(), F.BeiDerAnmeldung);
    EXPECT_FALSE(Lok->Funktion[5]);
    EXPECT_EQ(Lok->Speed, 0);
    EXPECT_EQ(Ankunft.Ankuenfte, QStringList{"0/0"});
    // then the queues go on: the accessory command is switched on a low tick
    Vor(3000);
    const QStringList l = Gesendet();
    ASSERT_GT(l.size(), F.BeiDerAnmeldung.size());
    EXPECT_TRUE(l.mid(F.BeiDerAnmeldung.size()).contains("MAG 4 0")) << l.join(" | ").toStdString();
  }
  CentraleTyp = TypVorher;
}

// A route under way when the link went down goes on after the log-on and the station's Go: its
// turnouts first, then its train at the speed of the last speed command that fired. Until then
// no other route starts, and its train waits at speed 0: a brake held in the outage is replaced by
// that 0, not sent before it. A train whose target command has fired is not started again.
TEST_F(VerbindungTest, ARouteCutByTheOutageGoesOnAfterTheGo) {
  struct Fall {
    const char *Name;
    std::function<void(VerbindungTest &)> VorDemVerlust;
    std::function<void(VerbindungTest &)> ImVerlust;
    bool GoVorDerAnmeldung;
    QStringList BeiDerAnmeldung; // sent at the log-on, before the Go
    QStringList NachDemGo;
  };
  auto Kontakt2 = [](VerbindungTest &t) {
    GleisKontaktListe.SetBelegt(1, false);
    GleisKontaktListe.SetBelegt(2, true);
    t.Vor(400);
  };
  auto Nichts = [](VerbindungTest &) {};
  const std::vector<Fall> Faelle = {
      {"no brake contact passed", Nichts, Nichts, false, {}, {"MAG 4 1", "MAG 7 1", "SPEED 60"}},
      {"brake contact passed before", Kontakt2, Nichts, false, {}, {"MAG 4 1", "MAG 7 1", "SPEED 30"}},
      {"brake contact fell due in the outage", Nichts, Kontakt2, false, {"SPEED 0"},
       {"MAG 4 1", "MAG 7 1", "SPEED 30"}},
      {"Go before the log-on is done", Nichts, Nichts, true, {"MAG 4 1", "MAG 7 1", "SPEED 60"}, {}},
      {"target command fired",
       [](VerbindungTest &t) {
         GleisKontaktListe.SetBelegt(3, true);
         t.Vor(400);
       },
       [](VerbindungTest &t) { t.Vor(1000); }, false, {"SPEED 0"}, {}},
  };
  for (const Fall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    TearDown();
    SetUp();
    Go();
    ASSERT_TRUE(FahrstrasseMitZugStarten(R, Lok));
    f.VorDemVerlust(*this);
    Unten();
    f.ImVerlust(*this);
    Lok->Speed = 0; // the station came back with the train standing, as the log-on reads it back
    Bus.Liste.clear();
    if (f.GoVorDerAnmeldung) Go();
    Oben();
    EXPECT_EQ(Gesendet(), f.BeiDerAnmeldung);
    if (!f.GoVorDerAnmeldung && f.NachDemGo.size()) {
      EXPECT_EQ(FahrstrasseStartSperre(), VorGo);
      const qsizetype Zeilen0 = LogBuch.Zeilen().size();
      Form->AutomaticTimerTimer();
      Form->AutomaticTimerTimer();
      EXPECT_EQ(LogBuch.Zeilen().mid(Zeilen0).filter(VorGo).size(), 1);
    }
    Bus.Liste.clear();
    Go();
    EXPECT_EQ(Gesendet(), f.NachDemGo);
    EXPECT_EQ(FahrstrasseStartSperre(), QString());
    EXPECT_EQ(R->FahrstrasseZustand, 2);
  }
}

// The signal button that sets and starts a route whose turnout (accessory 4) the station refuses,
// on either side, for the route the signal offers and for a route set before: the click does not
// toggle the signal, the start sends the turnouts and waits with the train at status 1, and the go
// follows only once the station carried the turnout out. Without a refused turnout the click's
// own toggle goes first, as ever.
TEST_F(VerbindungTest, SignalButtonOverARefusedTurnoutLeavesTheGoToTheStart) {
  struct TFall {
    const char *Name;
    int Seite;     // 0 left signal, 1 right
    bool Angebot;  // the signal offers the route; otherwise it was set before
    bool Abgelehnt;
  };
  const TFall Faelle[] = {{"left, offered", 0, true, true},     {"right, offered", 1, true, true},
                          {"left, set before", 0, false, true}, {"right, set before", 1, false, true},
                          {"left, offered, nothing refused", 0, true, false}};
  for (const TFall &F : Faelle) {
    SCOPED_TRACE(F.Name);
    TearDown();
    SetUp();
    GleisbildModus = 1;
    SignalSchalten = true;
    dA->MagnetArtNr0 = 11;
    dA->MagnetArtNr1 = 12;
    dA->ImageLinks->setProperty("Tag", 0);
    dA->ImageRechts->setProperty("Tag", 1);
    A->Fahrtrichtung = R->AbfahrtSeite = F.Seite;
    const QString Go = QStringLiteral("MAG %1 1").arg(F.Seite == 0 ? 11 : 12);
    if (F.Abgelehnt) MagnetArtikelAbgelehnt(4, 0, QStringLiteral("25 (controlled by somebody else)"), 4000);
    if (F.Angebot) {
      (F.Seite == 0 ? dA->FahrstrasseHaltestelleNr0 : dA->FahrstrasseHaltestelleNr1) = A->HaltestelleNr;
      (F.Seite == 0 ? dA->FahrstrasseNr0 : dA->FahrstrasseNr1) = R->FahrstrasseNr;
    } else {
      A->ReservierteFahrstrasse = R;
      R->AktuelleZugDaten = D;
      FahrstrasseSetzen(R);
      Lok->SetZugStatus(1);
    }
    Bus.Liste.clear();
    dA->SignalTasteClick(F.Seite == 0 ? dA->ImageLinks : dA->ImageRechts);
    if (!F.Abgelehnt) {
      ASSERT_FALSE(Gesendet().isEmpty());
      EXPECT_EQ(Gesendet().first(), Go) << Gesendet().join(" | ").toStdString();
      EXPECT_EQ(R->FahrstrasseZustand, 2);
      continue;
    }
    EXPECT_TRUE(FahrstrasseStartWartet(R));
    EXPECT_EQ(Lok->ZugStatus, 1);
    EXPECT_EQ(F.Seite == 0 ? dA->Stellung0 : dA->Stellung1, 0);
    EXPECT_TRUE(Gesendet().contains("MAG 4 1")) << Gesendet().join(" | ").toStdString();
    EXPECT_FALSE(Gesendet().contains(Go)) << Gesendet().join(" | ").toStdString();
    EXPECT_FALSE(Gesendet().contains("SPEED 60")) << Gesendet().join(" | ").toStdString();
    MagnetArtikelAngenommen(4, 1);
    const QStringList l = Gesendet();
    EXPECT_EQ(R->FahrstrasseZustand, 2);
    EXPECT_EQ(Lok->ZugStatus, 2);
    EXPECT_LT(l.indexOf("MAG 4 1"), l.indexOf(Go)) << l.join(" | ").toStdString();
    EXPECT_LT(l.indexOf(Go), l.indexOf("SPEED 60")) << l.join(" | ").toStdString();
  }
}

// ---- a start over turnouts the station refuses

const QString Gesperrt = QStringLiteral("25 (controlled by somebody else)");

// The start waits for the station to carry out every refused turnout or double slip between the
// route's ends, the first inner piece as much as the others, in whichever order the answers come:
// until the last of them, no green signal and no drive command; then the start goes on.
TEST_F(VerbindungTest, AStartWaitsUntilTheStationCarriedOutEachRefusedTurnout) {
  struct TFall {
    const char *Name;
    bool WeicheZuerst;           // the turnout made the route's first piece after A's display
    QList<qint32> Abgelehnt;     // refused before the start
    QList<qint32> Antworten;     // carried out by the station, in this order
  };
  const TFall Faelle[] = {{"turnout as the route's first inner piece", true, {4}, {4}},
                          {"turnout and double slip, answered in route order", false, {4, 7}, {4, 7}},
                          {"turnout and double slip, answered the other way round", false, {4, 7}, {7, 4}}};
  for (const TFall &F : Faelle) {
    SCOPED_TRACE(F.Name);
    TearDown();
    SetUp();
    if (F.WeicheZuerst) R->FahrstrasseElementListe.removeAt(1); // the plain track before the turnout
    ASSERT_EQ(GleisBild[R->FahrstrasseElementListe[1].PosX][R->FahrstrasseElementListe[1].PosY] == Weiche,
              F.WeicheZuerst);
    for (qint32 Nr : F.Abgelehnt) MagnetArtikelAbgelehnt(Nr, 0, Gesperrt, 4000);
    EXPECT_TRUE(FahrstrasseWeicheAbgelehnt(R));
    Bus.Liste.clear();
    ASSERT_TRUE(FahrstrasseMitZugStarten(R, Lok));
    for (int i = 0; i < F.Antworten.size(); ++i) {
      SCOPED_TRACE("answers so far: " + std::to_string(i));
      const QStringList l = Gesendet();
      EXPECT_TRUE(FahrstrasseStartWartet(R));
      EXPECT_EQ(R->FahrstrasseZustand, 1);
      EXPECT_EQ(Lok->ZugStatus, 1);
      EXPECT_EQ(dA->Stellung1, 0) << "no green signal";
      EXPECT_TRUE(l.contains("MAG 4 1")) << l.join(" | ").toStdString();
      EXPECT_FALSE(l.contains("SPEED 60")) << l.join(" | ").toStdString();
      MagnetArtikelAngenommen(F.Antworten[i], 1);
    }
    const QStringList l = Gesendet();
    EXPECT_FALSE(FahrstrasseStartWartet(R));
    EXPECT_EQ(R->FahrstrasseZustand, 2);
    EXPECT_EQ(Lok->ZugStatus, 2);
    EXPECT_EQ(l.filter("SPEED 60").size(), 1) << l.join(" | ").toStdString();
    EXPECT_EQ(l.filter("MAG 4 1").size(), 1) << "the turnouts are not sent again";
  }
}

// A start that waits for the station is over when the route is released (the stop's popup) or
// cancelled: the route can be started at once again, and that start sends its turnouts and waits
// anew; the first try's deadline does not cancel it.
TEST_F(VerbindungTest, ReleasingAWaitingStartEndsItsWait) {
  struct TFall {
    const char *Name;
    std::function<void(TFahrstrasse *)> Aufheben;
  };
  const TFall Faelle[] = {{"released", [](TFahrstrasse *f) { FahrstrasseFreigeben(f); }},
                          {"cancelled", [](TFahrstrasse *f) { ReservierungAufheben(f); }}};
  for (const TFall &F : Faelle) {
    SCOPED_TRACE(F.Name);
    TearDown();
    SetUp();
    MagnetArtikelAbgelehnt(4, 0, Gesperrt, 4000);
    ASSERT_TRUE(FahrstrasseMitZugStarten(R, Lok));
    ASSERT_TRUE(FahrstrasseStartWartet(R));
    Vor(1000);
    F.Aufheben(R);
    A->ReservierteFahrstrasse = nullptr;
    Lok->SetZugStatus(0);
    EXPECT_FALSE(FahrstrasseStartWartet(R));
    Bus.Liste.clear();
    ASSERT_TRUE(FahrstrasseMitZugStarten(R, Lok));
    EXPECT_TRUE(FahrstrasseStartWartet(R));
    EXPECT_EQ(Gesendet().filter("MAG 4 1").size(), 1) << Gesendet().join(" | ").toStdString();
    // past the first try's deadline, within the second's
    Vor(3500);
    EXPECT_TRUE(FahrstrasseStartWartet(R));
    EXPECT_EQ(R->FahrstrasseZustand, 1);
    MagnetArtikelAngenommen(4, 1);
    EXPECT_EQ(R->FahrstrasseZustand, 2);
    EXPECT_TRUE(Gesendet().contains("SPEED 60")) << Gesendet().join(" | ").toStdString();
  }
}

// Each route over a refused turnout is told once per refusal episode: a second route over the same
// turnout, refused in the same episode, gets its own line; the first route refused again, none.
TEST_F(VerbindungTest, EachRouteOverARefusedTurnoutIsToldOnce) {
  TFahrstrasse *Zweite = FahrstrasseHinzufugen(A, "AnachB2");
  Zweite->FahrstrasseName = "Umweg nach B";
  Zweite->StartHaltestelleNr = R->StartHaltestelleNr;
  Zweite->ZielHaltestelleNr = R->ZielHaltestelleNr;
  Zweite->AbfahrtSeite = R->AbfahrtSeite;
  Zweite->AnkunftSeite = R->AnkunftSeite;
  Zweite->FahrstrasseAusgeblendet = false;
  Zweite->FahrstrasseElementListe = R->FahrstrasseElementListe;
  Zweite->KontaktListe = R->KontaktListe;
  ZugDatenHinzufugen(Zweite, Lok)->ZugDatenStarttempo = 40;
  auto Zeilen = [&](const QString &Route) {
    qsizetype n = 0;
    for (const QString &z : LogBuch.Zeilen())
      if (z.startsWith("Zentrale lehnt Weiche 4") && z.endsWith("Fahrstrasse aufgehoben : " + Route)) ++n;
    return n;
  };
  // the first refusal stops the first route: told
  ASSERT_TRUE(FahrstrasseMitZugStarten(R, Lok));
  MagnetArtikelAbgelehnt(4, 0, Gesperrt, 4000);
  ASSERT_EQ(R->FahrstrasseZustand, 0);
  EXPECT_EQ(Zeilen(R->Name()), 1);
  // the second route over it, refused again in the same episode: told for that route
  ASSERT_TRUE(FahrstrasseMitZugStarten(Zweite, Lok));
  ASSERT_TRUE(FahrstrasseStartWartet(Zweite));
  MagnetArtikelAbgelehnt(4, 0, Gesperrt, 4000);
  EXPECT_EQ(Zweite->FahrstrasseZustand, 0);
  EXPECT_EQ(Zeilen(Zweite->Name()), 1) << LogBuch.Zeilen().join('\n').toStdString();
  ASSERT_FALSE(GleisBildDienst->Aufrufe.filter("Statuszeile(").isEmpty());
  EXPECT_TRUE(GleisBildDienst->Aufrufe.filter("Statuszeile(").last().contains(Zweite->Name()));
  // the first route tried and refused again: no second line
  ASSERT_TRUE(FahrstrasseMitZugStarten(R, Lok));
  MagnetArtikelAbgelehnt(4, 0, Gesperrt, 4000);
  EXPECT_EQ(R->FahrstrasseZustand, 0);
  EXPECT_EQ(Zeilen(R->Name()), 1) << LogBuch.Zeilen().join('\n').toStdString();
  EXPECT_EQ(Zeilen(Zweite->Name()), 1);
}

// A refused drive command takes the route's train out of automatic operation whether its route is
// started, set (its start not begun) or set with its start waiting for the station's answer to a
// refused turnout: automatic mode then starts no route for a train the station drives.
TEST_F(VerbindungTest, ARefusedDriveCommandTakesTheTrainOutOfAutomaticModeInASetRouteToo) {
  struct TFall {
    const char *Name;
    std::function<void(VerbindungTest &)> Setzen;
    qint32 Zustand;
  };
  const TFall Faelle[] = {
      {"started", [](VerbindungTest &t) { ASSERT_TRUE(FahrstrasseMitZugStarten(t.R, t.Lok)); }, 2},
      {"set",
       [](VerbindungTest &t) {
         t.A->ReservierteFahrstrasse = t.R;
         t.R->AktuelleZugDaten = t.D;
         FahrstrasseSetzen(t.R);
         t.Lok->SetZugStatus(1);
       },
       1},
      {"start waiting for the station",
       [](VerbindungTest &t) {
         MagnetArtikelAbgelehnt(4, 0, Gesperrt, 4000);
         ASSERT_TRUE(FahrstrasseMitZugStarten(t.R, t.Lok));
         ASSERT_TRUE(FahrstrasseStartWartet(t.R));
       },
       1},
  };
  for (const TFall &F : Faelle) {
    SCOPED_TRACE(F.Name);
    TearDown();
    SetUp();
    Lok->AutomaticAktiv = true;
    const qsizetype Zeilen0 = LogBuch.Zeilen().size();
    F.Setzen(*this);
    ASSERT_EQ(R->FahrstrasseZustand, F.Zustand);
    LokBefehlAbgelehnt(Lok->Adresse, Gesperrt);
    EXPECT_FALSE(Lok->ZugAutomatic);
    EXPECT_FALSE(Lok->AutomaticAktiv);
    EXPECT_EQ(R->FahrstrasseZustand, F.Zustand) << "the route stays as it was";
    EXPECT_EQ(LogBuch.Zeilen().mid(Zeilen0).filter(QString::fromUtf8("Zentrale lehnt Fahrbefehl für Lok BR 01")).size(), 1);
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
