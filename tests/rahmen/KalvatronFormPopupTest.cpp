// The operation popups of the main window: the stop popup of a block display (its model by the
// display's state, the route reasons, the actions by tag, the placement of trains) and the
// start-button popup with its program box.
//
// The small layout: stop Nord (display with signals 5 and 6) and stop Sued (a shadow station,
// display with signals 7 and 8); Lok1 and Lok2 can be placed, Lok3 is in the cabinet, Lok4 runs in
// automatic mode. Nord's routes: "Nord-Sued" (active for Lok1), "Nord-West" (the other side),
// "Nord-Ost" (hidden), "Nord-Sued 2" (no data for Lok1).

#include "BusRekorder.h"
#include "KalvatronFormTestHilfe.h"
#include "KlangProtokoll.h"
#include "LogBuchRekorder.h"
#include "ablauf/AblaufAusfuehrung.h"
#include "ablauf/AblaufSteuerungDaten.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Sound.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/LokAnzeigeSettings.h"
#include "haltestellen/ZugdatenForm.h"
#include "plattform/Hilfe.h"

#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QRegularExpression>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// The model as lines: "Text|Tag|Bild", "|aus" for a disabled item, one ">" per submenu level.
QStringList Flach(const QList<TPopupEintrag> &l, const QString &Vor = QString()) {
  QStringList r;
  for (const TPopupEintrag &e : l) {
    // Each entry gives one line followed by its submenu's lines, each one ">" deeper. For example,
    // "Fahren" (tag 1, image 36) gives "Fahren|1|36", then ">Fahrstraße auswählen|1|36", then
    // ">>Nord-Sued|70|49". A disabled entry gets "|aus" appended.
    r << Vor + e.Text + "|" + QString::number(e.Tag) + "|" + QString::number(e.Bild) + (e.Aktiv ? "" : "|aus");
    r << Flach(e.Unter, Vor + ">");
  }
  return r;
}

// Builds the expected texts that contain umlauts from UTF-8 literals, so they compare equal to the
// model's QStrings.
QString U(const char *s) { return QString::fromUtf8(s); }

// The log-book lines with their styles, without the switching lines (style 5) of the signals.
QList<QPair<QString, quint32>> Meldungen(const TLogBuchRekorder &Log) {
  QList<QPair<QString, quint32>> r;
  for (int i = 0; i < Log.Zeilen().size(); ++i)
    if (Log.Stile()[i] != 5) r << qMakePair(Log.Zeilen()[i], Log.Stile()[i]);
  return r;
}

// Fixture that rebuilds the global stop and train lists for each test. SetUp creates stops,
// displays, trains and routes and installs recording handlers on the neighbour fakes. TearDown
// unhooks every pointer into them before deleting what the fixture owns through Zuege and Halte.
class PopupTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Both global lists start empty, so the numbers taken from their sizes start at 0. Nord gets
    // stop number 0, Sued 1, and Lok1..Lok4 get train indexes 0..3.
    HaltestelleListe.clear();
    ZugListe.clear();
    // Set for the test and put back to 0 in TearDown.
    GleisbildModus = 1;
    CentraleTyp = 0;
    // F is the program's single main window; without it no test can run, so SetUp stops here.
    F = KalvatronForm;
    ASSERT_TRUE(F);
    Nord = Halt("Nord");
    Sued = Halt("Sued");
    Sued->HaltestelleArt = "Schattenbahnhof";
    // Display of Nord at column 2, row 2, bound to stop 0, with accessories 5 and 6. These two
    // numbers are what the bus recorder expects when the signals are reset. Sued's display is at
    // row 6, bound to stop 1, with accessories 7 and 8.
    AnzeigeNord = Anzeige(2, 2, 0, 5, 6);
    AnzeigeSued = Anzeige(2, 6, 1, 7, 8);
    GleisBildVerknuepfen();
    // The train indexes fix the placement tags: 300 plus the index. That gives Lok1 300, Lok2 301
    // and Lok4 303. Lok3 (302) is in the cabinet and appears in none of the expected lists.
    Lok1 = Zug("Lok1", 1, 3);
    Lok2 = Zug("Lok2", 2, 4);
    Lok3 = Zug("Lok3", 3, 5);
    Lok3->ImSchrank = true;
    Lok4 = Zug("Lok4", 4, 6);
    Lok4->AutomaticAktiv = true;
    // Route indexes follow the order of creation, and a route's tag is 70 plus its index.
    // Nord-Sued is 0 (tag 70) and Nord-Sued 2 is 3 (tag 73).
    NordSued = Route(Nord, "Nord-Sued", 0);
    ZugDatenHinzufugen(NordSued, Lok1)->ZugDatenAktiv = true;
    ZugDatenHinzufugen(NordSued, Lok2)->ZugDatenAktiv = true;
    Route(Nord, "Nord-West", 1);
    Route(Nord, "Nord-Ost", 0)->FahrstrasseAusgeblendet = true;
    NordSued2 = Route(Nord, "Nord-Sued 2", 0);
    // Nord-Sued 2 has active data only for Lok2. With Lok1 on the display it is therefore listed
    // but disabled.
    ZugDatenHinzufugen(NordSued2, Lok2)->ZugDatenAktiv = true;
    // nobody objects to a route unless a test says so; setting and starting are recorded only
    N.Haltestellen.BeiFahrstrasseMoeglich = [this](TFahrstrasse *r, QStringList &g) {
      g = Gruende.value(r->FahrstrasseName);
      return true;
    };
    // Setting marks a route with state 1 and starting with state 2, the same values the tests use
    // for "set" and "started".
    N.Haltestellen.BeiFahrstrasseSetzen = [](TFahrstrasse *r) { r->FahrstrasseZustand = 1; };
    N.Haltestellen.BeiFahrstrasseStarten = [](TFahrstrasse *r, int) { r->FahrstrasseZustand = 2; };
  }
  void TearDown() override {
    // The shared data form outlives the test, so its pointers to train data and routes are cleared
    // before those objects go away.
    if (ZugdatenForm) {
      ZugdatenForm->ZugDatenZeiger = nullptr;
      ZugdatenForm->FahrstrasseZeiger = nullptr;
      ZugdatenForm->hide();
    }
    LetzteZugDaten = nullptr;
    // Every element's train pointer is cleared first, because the trains are deleted further down.
    for (TGleisBildElement *e : GleisBildElemente()) {
      e->ZugZeiger = nullptr;
      if (e->Art == 10) TGleisBildElement::Freigeben(e);
      else e->Loeschen();
    }
    // Trains and stops are deleted only after the global lists no longer list them and no element
    // points at them.
    ZugListe.clear();
    qDeleteAll(Zuege);
    qDeleteAll(Halte);
    HaltestelleListe.clear();
    GleisbildModus = 0;
  }
  // The new train's ZugIndex is its position in ZugListe. The fixture owns it through Zuege, and
  // TearDown deletes it.
  TZug *Zug(const QString &Name, int Nr, int Adresse) {
    auto *z = new TZug(nullptr);
    z->ZugName = Name;
    z->ZugNr = Nr;
    z->Adresse = Adresse;
    z->ZugIndex = int(ZugListe.size());
    ZugListe << z;
    Zuege << z;
    return z;
  }
  // The stop number is the stop's position in HaltestelleListe; routes store these numbers as
  // start and target.
  THaltestelle *Halt(const QString &Name) {
    auto *h = new THaltestelle();
    h->NameSetzen(Name);
    h->HaltestelleName = Name;
    h->HaltestelleNr = int(HaltestelleListe.size());
    HaltestelleListe << h;
    Halte << h;
    return h;
  }
  // Creates an element of type 100 at the given cell, carrying two accessory numbers and a stop
  // index. All other arguments stay zero, false or empty.
  static TGleisBildElement *Anzeige(int Spalte, int Zeile, int Halt, int Mag0, int Mag1) {
    return GleisBildElementErzeugen(100, Spalte, Zeile, 0, 0, Mag0, Mag1, 0, Halt, false, false, false, QString(),
                                    QString(), false, false);
  }
  // Every route leads from Von to Sued, so Sued must exist before the first call. It is never
  // hidden unless the caller sets it afterwards.
  TFahrstrasse *Route(THaltestelle *Von, const QString &Name, int Seite) {
    TFahrstrasse *r = FahrstrasseHinzufugen(Von, Name);
    r->FahrstrasseName = Name;
    r->AbfahrtSeite = Seite;
    r->FahrstrasseAusgeblendet = false;
    r->StartHaltestelleNr = Von->HaltestelleNr;
    r->ZielHaltestelleNr = Sued->HaltestelleNr;
    return r;
  }
  // Puts a train on a display as the stops file's reading does.
  static void Stellen(TGleisBildElement *Anzeige, TZug *Zug) {
    // ZugZuweisen takes the train's index in ZugListe, not the train itself.
    Anzeige->ZugZuweisen(int(ZugListe.indexOf(Zug)));
  }
  // Opens the stop popup of a display as its left click does, and reads the model.
  QStringList Oeffnen(TGleisBildElement *Anzeige) {
    // The popup reads the global current element, so it must be set before the call. What comes
    // back is the built model, not the rendered menu.
    AktGleisBildElement = Anzeige;
    F->GleisBildPopupMenuPopup();
    return Flach(F->GleisBildPopupEintraege);
  }
  QStringList Geschrieben(const QString &Endung) const {
    // Keeps the written file names that contain Endung, for example ".hs2" for the stops file.
    return N.Dateinamen().filter(Endung);
  }

  // P holds the dialog expectations with their answers, the test files and the paths to them.
  TTestProgramm P;
  // N stands in for the neighbouring parts. It records their calls and written files, and its
  // flags say whether the stops file and the plan were read.
  TTestNachbarn N;
  TKalvatronForm *F = nullptr;
  THaltestelle *Nord = nullptr, *Sued = nullptr;
  TGleisBildElement *AnzeigeNord = nullptr, *AnzeigeSued = nullptr;
  TZug *Lok1 = nullptr, *Lok2 = nullptr, *Lok3 = nullptr, *Lok4 = nullptr;
  TFahrstrasse *NordSued = nullptr, *NordSued2 = nullptr;
  // Route name to reasons. A test fills an entry to make the route check object to that route.
  QHash<QString, QStringList> Gruende;
  QList<TZug *> Zuege;
  QList<THaltestelle *> Halte;
};

// ---- the model

TEST_F(PopupTest, ItemsFollowTheDisplaysStateAndOpeningWithdrawsTheOffers) {
  // These two items end every model. Tag 13 is the lock item, whose text follows
  // HaltestelleHierNichtFahren.
  const QStringList Immer = {U("Züge die hier fahren können|10|-1"), U("Nord Sperren fur alle Züge|13|41")};
  const QStringList ZugGruppe = {"Zug|1|33", ">Zug wenden|5|34", U(">Zug ´bearbeiten|15|43")};
  const QStringList Ersetzen = {">Zug ersetzen|1|34", ">>Lok2|301|-1", ">>Lok4|303|-1", U(">Zug Lösschen?|4|35")};
  const QStringList Fahren = {"Fahren|1|36", U(">Fahrstraße auswählen|1|36"), ">>Nord-Sued|70|49",
                              ">>Nord-Sued 2|73|49|aus", U(">Fahrtrichtung ändern|7|37")};
  // Keine means no reservation; Gesetzt and Gestartet mean Nord-Sued is reserved with state 1 or
  // 2. Anders means Nord-Sued is reserved but still in state 0.
  enum TRes { Keine, Gesetzt, Gestartet, Anders };
  struct TFall {
    const char *Name;
    bool Besetzt, MitZug, ZugOhneHalt = false;
    TRes Reserviert = Keine;
    bool Letzte = false, Sound = false, Gesperrt = false;
    QStringList Soll;
  };
  const TFall Faelle[] = {
      {"frei ohne Zug", false, false, false, Keine, false, false, false, Immer},
      {"frei ohne Zug, Sound, gesperrt", false, false, false, Keine, false, true, true,
       {U("Züge die hier fahren können|10|-1"), U("Nord Freigeben fur alle Züge|13|41"), "Nord Sound abspielen|16|42"}},
      {"besetzt ohne Zug", true, false, false, Keine, false, false, false,
       QStringList{U("Zug einfügen?|1|33"), ">Lok1|300|-1", ">Lok2(Sued)|301|-1"} + Immer},
      {"frei mit Zug", false, true, false, Keine, false, false, false, QStringList{U("Zug Lösschen?|4|35")} + Immer},
      {"besetzt mit Zug", true, true, false, Keine, false, false, false, ZugGruppe + Ersetzen + Fahren + Immer},
      {"letzte Fahrt bekannt", true, true, false, Keine, true, false, false,
       ZugGruppe + Ersetzen + Fahren + QStringList{">Zu letzt gefahrene Fahrtrasse bearbeiten|14|38"} + Immer},
      {"Zug ohne Haltestelle", true, true, true, Keine, false, false, false, ZugGruppe + Fahren + Immer},
      {"Fahrstrasse gesetzt", true, true, false, Gesetzt, false, false, false,
       ZugGruppe + QStringList{"Nord-Sued bearbeiten|11|38", "Nord-Sued Fahren|12|39",
                               "Nord-Sued Resevierung aufheben|8|40"} + Immer},
      {"Fahrstrasse gestartet", true, true, false, Gestartet, false, false, false,
       ZugGruppe + QStringList{U("Nord-Sued Lösschen|9|40")} + Immer},
      {"Fahrstrasse frei reserviert", true, true, false, Anders, false, false, false, ZugGruppe + Immer},
  };
  TBusRekorder Bus{"PopupBus", {WM_MAG}};
  // Lok2 stays on Sued in every case, which is why the insertion list shows it as "Lok2(Sued)".
  Stellen(AnzeigeSued, Lok2);
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    AnzeigeNord->Besetzt = f.Besetzt;
    AnzeigeNord->ZugZeiger = nullptr;
    // Placing a train can change its stop number, so the case without a stop sets 999 again after
    // Stellen.
    Lok1->HaltestelleNr = 999;
    if (f.MitZug) {
      Stellen(AnzeigeNord, Lok1);
      if (f.ZugOhneHalt) Lok1->HaltestelleNr = 999;
    }
    Nord->ReservierteFahrstrasse = f.Reserviert == Keine ? nullptr : NordSued;
    NordSued->FahrstrasseZustand = f.Reserviert == Gesetzt ? 1 : f.Reserviert == Gestartet ? 2 : 0;
    // 999 stands for "no last trip". With 0, the last stop is Nord and the last route is index 0,
    // which adds the tag-14 item to the "Fahren" group.
    Lok1->LetzteHaltestelle = f.Letzte ? 0 : 999;
    Lok1->LetzteFahrstrasse = f.Letzte ? 0 : 999;
    Nord->HaltestelleSoundDatei = f.Sound ? "Sound/Glocke.wav" : "";
    Nord->HaltestelleHierNichtFahren = f.Gesperrt;
    // a route offered on both signals, both signals at go
    AnzeigeNord->FahrstrasseHaltestelleNr0 = AnzeigeNord->FahrstrasseNr0 = 0;
    AnzeigeNord->FahrstrasseHaltestelleNr1 = AnzeigeNord->FahrstrasseNr1 = 0;
    AnzeigeNord->SetSignalLinksOhneSenden(1);
    AnzeigeNord->SetSignalRechtsOhneSenden(1);
    AnzeigeNord->ImageLinks->setToolTip("Nord-Sued");
    // Cleared so that only the messages sent by this opening are compared.
    Bus.Liste.clear();

    EXPECT_EQ(Oeffnen(AnzeigeNord), f.Soll);
    // the menu renders the same items, closed again without a choice
    EXPECT_EQ(F->GleisBildPopupMenu->actions().size(), f.Soll.filter(QRegularExpression("^[^>]")).size());
    F->GleisBildPopupMenu->hide();
    EXPECT_EQ(AnzeigeNord->FahrstrasseNr0, 999);
    EXPECT_EQ(AnzeigeNord->FahrstrasseHaltestelleNr0, 999);
    EXPECT_EQ(AnzeigeNord->FahrstrasseNr1, 999);
    EXPECT_EQ(AnzeigeNord->FahrstrasseHaltestelleNr1, 999);
    EXPECT_EQ(AnzeigeNord->Stellung0, 0);
    EXPECT_EQ(AnzeigeNord->Stellung1, 0);
    EXPECT_EQ(AnzeigeNord->ImageLinks->toolTip(), "Signal");
    // One WM_MAG message with value 0 per accessory, 5 before 6.
    const QList<TBusRekorder::TEintrag> rot = {{WM_MAG, 5, 0}, {WM_MAG, 6, 0}};
    EXPECT_EQ(Bus.Liste, rot);
  }
}

// Reasons remove a route from the model entirely, while a route without data for the train stays
// listed but disabled. Each reason becomes a log line of style 2 after a style-1 header.
TEST_F(PopupTest, ARouteWithReasonsIsNotOfferedAndItsReasonsGoToTheLogBook) {
  Stellen(AnzeigeNord, Lok1);
  AnzeigeNord->Besetzt = true;
  Gruende["Nord-Sued"] = QStringList{"Start Kontakt 1 nicht Besetzt", "Weiche 3 gesperrt"};
  TLogBuchRekorder log;
  const QStringList items = Oeffnen(AnzeigeNord);
  EXPECT_FALSE(items.contains(">>Nord-Sued|70|49"));
  EXPECT_TRUE(items.contains(">>Nord-Sued 2|73|49|aus"));
  const QList<QPair<QString, quint32>> soll = {{"** Fahrstrassen ************************", 1},
                                               {"Nord-Sued (Start Kontakt 1 nicht Besetzt)", 2},
                                               {"Nord-Sued (Weiche 3 gesperrt)", 2}};
  EXPECT_EQ(Meldungen(log), soll);
  // the check was asked only for the routes leaving on the stop's side and not hidden
  EXPECT_EQ(N.Haltestellen.Aufrufe.filter("FahrstrasseMoeglich"),
            (QStringList{"FahrstrasseMoeglich(Nord-Sued)", "FahrstrasseMoeglich(Nord-Sued 2)"}));
}

TEST_F(PopupTest, TheLockItemTurnsIntoReleaseAtTheNextOpeningAndBack) {
  // Starting from a free stop, each click on tag 13 flips the item at the next opening: first
  // Freigeben, then Sperren, then Freigeben again.
  for (const char *soll : {"Nord Freigeben fur alle Züge|13|41", "Nord Sperren fur alle Züge|13|41",
                           "Nord Freigeben fur alle Züge|13|41"}) {
    // The popup is opened before each click, the same order in which the window reaches the item.
    ASSERT_TRUE(Oeffnen(AnzeigeNord).contains(U("Nord Sperren fur alle Züge|13|41")) ||
                Oeffnen(AnzeigeNord).contains(U("Nord Freigeben fur alle Züge|13|41")));
    F->GleisBildPopupMenuItemClick(13);
    EXPECT_TRUE(Oeffnen(AnzeigeNord).contains(U(soll)));
  }
}

// ---- the actions

TEST_F(PopupTest, ActionsByTag) {
  TKlangProtokoll klang;
  // Sound must be initialised for the tag-16 case; klang records what each slot plays.
  SoundInitialisieren();
  ASSERT_TRUE(ZugdatenForm);
  struct TFall {
    qint32 Tag;
    std::function<void()> Vorher;
    std::function<void()> Pruefen;
  };
  // The data of Lok1 on Nord-Sued, which tags 11 and 14 expect in the data form.
  TZugDaten *datenLok1 = NordSued->ZugDatenVonZug(Lok1);
  const TFall Faelle[] = {
      {4,
       [&] { P.Dialoge.Erwarte(U("Zug : Lok1 wird aus Haltestelle Nord entfernt"), mrYes); },
       [&] {
         EXPECT_TRUE(AnzeigeNord->ZugZeiger.isNull());
         EXPECT_EQ(Lok1->HaltestelleNr, 999);
         EXPECT_FALSE(Lok1->AutomaticAktiv);
       }},
      {5, [] {},
       [&] {
         EXPECT_EQ(Lok1->Richtung, 1);
         EXPECT_EQ(Nord->Fahrtrichtung, 0) << "turning the train leaves the stop's direction";
       }},
      {7, [] {},
       [&] {
         EXPECT_EQ(Lok1->Richtung, 1);
         EXPECT_EQ(Nord->Fahrtrichtung, 1);
         EXPECT_EQ(N.Fahrzeuge.Aufrufe.filter("ZugZeileAktualisieren"), QStringList{"ZugZeileAktualisieren(Lok1)"});
       }},
      {8,
       [&] {
         Nord->ReservierteFahrstrasse = NordSued;
         NordSued->FahrstrasseZustand = 1;
         Lok1->ZugStatus = 1;
       },
       [&] {
         EXPECT_TRUE(Nord->ReservierteFahrstrasse.isNull());
         EXPECT_EQ(NordSued->FahrstrasseZustand, 0);
         EXPECT_EQ(Lok1->ZugStatus, 0);
         EXPECT_FALSE(Lok1->AutomaticAktiv);
       }},
      {9,
       [&] {
         Nord->ReservierteFahrstrasse = NordSued;
         NordSued->FahrstrasseZustand = 1;
         Lok1->ZugStatus = 1;
         Lok1->LetzteHaltestelle = Lok1->LetzteFahrstrasse = 0;
       },
       [&] {
         EXPECT_EQ(NordSued->FahrstrasseZustand, 0);
         EXPECT_EQ(Lok1->ZugStatus, 0);
         EXPECT_EQ(Lok1->LetzteHaltestelle, 999);
         EXPECT_EQ(Lok1->LetzteFahrstrasse, 999);
       }},
      {11,
       [&] {
         Nord->ReservierteFahrstrasse = NordSued;
         NordSued->FahrstrasseZustand = 1;
       },
       [&] {
         EXPECT_TRUE(ZugdatenForm->isVisible());
         EXPECT_EQ(ZugdatenForm->ZugDatenZeiger.data(), datenLok1);
         EXPECT_EQ(ZugdatenForm->FahrstrasseZeiger.data(), NordSued);
         EXPECT_EQ(NordSued->AktuelleZugDaten.data(), datenLok1);
       }},
      {12,
       [&] {
         Nord->ReservierteFahrstrasse = NordSued;
         NordSued->FahrstrasseZustand = 1;
       },
       [&] {
         EXPECT_EQ(N.Haltestellen.Aufrufe.filter("FahrstrasseStarten"), QStringList{"FahrstrasseStarten(Nord-Sued,0)"});
         EXPECT_EQ(Lok1->LetzteHaltestelle, Nord->HaltestelleNr);
         EXPECT_EQ(Lok1->LetzteFahrstrasse, NordSued->FahrstrasseNr);
       }},
      {13, [] {}, [&] { EXPECT_TRUE(Nord->HaltestelleHierNichtFahren); }},
      {14,
       [&] {
         Lok1->LetzteHaltestelle = 0;
         Lok1->LetzteFahrstrasse = NordSued->FahrstrasseNr;
       },
       [&] {
         EXPECT_TRUE(ZugdatenForm->isVisible());
         EXPECT_EQ(ZugdatenForm->ZugDatenLokNameLabel->text(), "Lok1");
         EXPECT_EQ(ZugdatenForm->ZugDatenZeiger.data(), datenLok1);
         EXPECT_EQ(ZugdatenForm->FahrstrasseZeiger.data(), NordSued);
         EXPECT_EQ(NordSued->AktuelleZugDaten.data(), datenLok1);
       }},
      {15, [&] { N.Fahrzeuge.BeiZugInfoAnzeigen = [](TZug *) {}; },
       [&] { EXPECT_EQ(N.Fahrzeuge.Aufrufe.filter("ZugInfo"), QStringList{"ZugInfoAnzeigen(Lok1)"}); }},
      {16,
       [&] {
         P.DateiSchreiben("Sound/Glocke.wav", "RIFF");
         Nord->HaltestelleSoundDatei = P.Pfad("Sound/Glocke.wav");
         Nord->HaltestelleSoundOrt = 2;
       },
       [&] { EXPECT_EQ(klang.Slots[2].Datei, P.Pfad("Sound/Glocke.wav")); }},
      // beyond the chosen routes and trains: nothing
      {101, [] {}, [] {}},
      {351, [] {}, [] {}},
  };
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Tag);
    AnzeigeNord->ZugZeiger = nullptr;
    Stellen(AnzeigeNord, Lok1);
    AnzeigeNord->Besetzt = true;
    Lok1->Richtung = 0;
    Lok1->ZugStatus = 0;
    Lok1->AutomaticAktiv = true;
    Lok1->LetzteHaltestelle = Lok1->LetzteFahrstrasse = 999;
    Nord->Fahrtrichtung = 0;
    Nord->ReservierteFahrstrasse = nullptr;
    Nord->HaltestelleHierNichtFahren = false;
    NordSued->FahrstrasseZustand = 0;
    NordSued->AktuelleZugDaten = nullptr;
    ZugdatenForm->hide();
    ZugdatenForm->ZugDatenZeiger = nullptr;
    ZugdatenForm->FahrstrasseZeiger = nullptr;
    N.Haltestellen.Aufrufe.clear();
    N.Fahrzeuge.Aufrufe.clear();
    f.Vorher();
    Oeffnen(AnzeigeNord);
    F->GleisBildPopupMenu->hide();
    // Opening the popup calls the route check itself, so the records are cleared again. The file
    // list is copied so that only files written by the click would show up.
    N.Haltestellen.Aufrufe.clear();
    N.Fahrzeuge.Aufrufe.clear();
    const QStringList dateienVorher = N.Geschrieben;
    F->GleisBildPopupMenuItemClick(f.Tag);
    f.Pruefen();
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
    EXPECT_EQ(N.Geschrieben, dateienVorher) << "no action but a placement writes a file";
    // For tags past the limits (101 and 351), the click must leave Lok1 on the display. No stop
    // call, no reservation and no status change may follow.
    if (f.Tag > 100) {
      EXPECT_EQ(AnzeigeNord->ZugZeiger.data(), Lok1);
      EXPECT_TRUE(N.Haltestellen.Aufrufe.isEmpty()) << N.Haltestellen.Aufrufe.join(',').toStdString();
      EXPECT_TRUE(Nord->ReservierteFahrstrasse.isNull());
      EXPECT_EQ(Lok1->ZugStatus, 0);
    }
  }
}

// Tag 70 is route index 0, Nord-Sued. Choosing it reserves the route, hands Lok1's data to the
// route and to the hidden form, and calls the route setting once. It also sets Lok1's status to 1
// and refreshes its row once.
TEST_F(PopupTest, ChoosingARouteReservesAndSetsItForTheTrain) {
  Stellen(AnzeigeNord, Lok1);
  AnzeigeNord->Besetzt = true;
  Oeffnen(AnzeigeNord);
  F->GleisBildPopupMenu->hide();
  F->GleisBildPopupMenuItemClick(70);
  EXPECT_EQ(Nord->ReservierteFahrstrasse.data(), NordSued);
  EXPECT_EQ(NordSued->AktuelleZugDaten.data(), NordSued->ZugDatenVonZug(Lok1));
  EXPECT_EQ(ZugdatenForm->ZugDatenZeiger.data(), NordSued->ZugDatenVonZug(Lok1));
  EXPECT_FALSE(ZugdatenForm->isVisible());
  EXPECT_EQ(N.Haltestellen.Aufrufe.filter("FahrstrasseSetzen"), QStringList{"FahrstrasseSetzen(Nord-Sued)"});
  EXPECT_EQ(Lok1->ZugStatus, 1);
  EXPECT_EQ(N.Fahrzeuge.Aufrufe.filter("ZugZeileAktualisieren").size(), 1);
  // the next opening offers the set route's items
  EXPECT_TRUE(Oeffnen(AnzeigeNord).contains("Nord-Sued Fahren|12|39"));
}

// Nord already has routes 0..3, so R4..R31 take indexes 4..31, and index 31 gives tag 70 + 31 =
// 101. The trains are filled up to index 51, and 300 + 51 = 351. Both are listed, but clicking
// them changes nothing and writes nothing. Tag 100 (route 30) still reserves.
TEST_F(PopupTest, RouteAndTrainTagsBeyondTheLimitsAreListedButDoNothing) {
  // routes 4..31 of Nord: the 32nd (index 31) is listed with tag 101
  for (int k = 4; k <= 31; ++k) ZugDatenHinzufugen(Route(Nord, QString("R%1").arg(k), 0), Lok1)->ZugDatenAktiv = true;
  // trains up to index 51: the last one listed with tag 351
  while (ZugListe.size() < 52) Zug(QString("Z%1").arg(ZugListe.size()), int(ZugListe.size()) + 1, 0);
  Stellen(AnzeigeNord, Lok1);
  AnzeigeNord->Besetzt = true;
  const QStringList items = Oeffnen(AnzeigeNord);
  F->GleisBildPopupMenu->hide();
  EXPECT_TRUE(items.contains(">>R31|101|49"));
  EXPECT_TRUE(items.contains(">>Z51|351|-1"));
  F->GleisBildPopupMenuItemClick(101);
  F->GleisBildPopupMenuItemClick(351);
  EXPECT_TRUE(Nord->ReservierteFahrstrasse.isNull());
  EXPECT_EQ(AnzeigeNord->ZugZeiger.data(), Lok1);
  EXPECT_TRUE(N.Geschrieben.isEmpty());
  // the last ones inside the limits act
  F->GleisBildPopupMenuItemClick(100);
  EXPECT_EQ(Nord->ReservierteFahrstrasse.data(), Nord->Fahrstrasse(30));
}

// ---- placing trains

TEST_F(PopupTest, PlacingATrainFromAnotherStopMovesItWithoutAQuestionAndWritesTheStopsFileOnce) {
  Stellen(AnzeigeSued, Lok2);
  AnzeigeNord->Besetzt = true;
  ASSERT_TRUE(Oeffnen(AnzeigeNord).contains(">Lok2(Sued)|301|-1"));
  F->GleisBildPopupMenu->hide();
  Lok2->AutomaticAktiv = true;
  F->GleisBildPopupMenuItemClick(301);
  EXPECT_TRUE(P.Dialoge.GezeigteTexte().isEmpty()) << P.Dialoge.GezeigteTexte().join('\n').toStdString();
  EXPECT_TRUE(AnzeigeSued->ZugZeiger.isNull());
  EXPECT_EQ(AnzeigeNord->ZugZeiger.data(), Lok2);
  EXPECT_EQ(Lok2->HaltestelleNr, Nord->HaltestelleNr);
  EXPECT_FALSE(Lok2->AutomaticAktiv);
  EXPECT_EQ(Geschrieben(".hs2"), QStringList{"Default.hs2"});
  EXPECT_EQ(N.Geschrieben.size(), 1);
}

TEST_F(PopupTest, ReplacingATrainAsksAndNoLeavesBothTrainsWhereTheyWere) {
  // Both displays are refilled on each pass, so the "Yes" pass does not inherit the state left by
  // the "No" pass.
  for (const int antwort : {mrNo, mrYes}) {
    SCOPED_TRACE(antwort);
    AnzeigeNord->ZugZeiger = AnzeigeSued->ZugZeiger = nullptr;
    Stellen(AnzeigeNord, Lok1);
    Stellen(AnzeigeSued, Lok2);
    AnzeigeNord->Besetzt = true;
    N.Geschrieben.clear();
    ASSERT_TRUE(Oeffnen(AnzeigeNord).contains(">>Lok2|301|-1"));
    F->GleisBildPopupMenu->hide();
    // Without a stop-file name in this answer, "No" must leave both trains and stop numbers as
    // they were and write nothing. "Yes" moves Lok2, sets Lok1's stop to 999 and writes the stops
    // file once.
    P.Dialoge.Erwarte("Zug : Lok1 in Haltestelle Nord ersetzen", antwort);
    F->GleisBildPopupMenuItemClick(301);
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
    if (antwort == mrNo) {
      EXPECT_EQ(AnzeigeNord->ZugZeiger.data(), Lok1);
      EXPECT_EQ(AnzeigeSued->ZugZeiger.data(), Lok2);
      EXPECT_EQ(Lok1->HaltestelleNr, Nord->HaltestelleNr);
      EXPECT_EQ(Lok2->HaltestelleNr, Sued->HaltestelleNr);
      EXPECT_TRUE(N.Geschrieben.isEmpty());
    } else {
      EXPECT_EQ(AnzeigeNord->ZugZeiger.data(), Lok2);
      EXPECT_TRUE(AnzeigeSued->ZugZeiger.isNull());
      EXPECT_EQ(Lok1->HaltestelleNr, 999);
      EXPECT_EQ(Geschrieben(".hs2").size(), 1);
    }
  }
}

TEST_F(PopupTest, AStopsFileNotReadSafelyIsNeverWrittenByAPlacement) {
  // With the stops file not read, tag 300 still places Lok1 on the empty display. Nothing is
  // written, and a single style-1 log line says so.
  N.HaltestellenGeladen = false;
  AnzeigeNord->Besetzt = true;
  TLogBuchRekorder log;
  Oeffnen(AnzeigeNord);
  F->GleisBildPopupMenu->hide();
  F->GleisBildPopupMenuItemClick(300);
  EXPECT_EQ(AnzeigeNord->ZugZeiger.data(), Lok1) << "the train is placed all the same";
  EXPECT_TRUE(N.Geschrieben.isEmpty());
  const auto m = Meldungen(log);
  ASSERT_EQ(m.size(), 1);
  EXPECT_TRUE(m[0].first.startsWith("Haltestellen nicht gespeichert")) << m[0].first.toStdString();
  EXPECT_EQ(m[0].second, 1u);
}

// ---- block-display settings

TEST_F(PopupTest, TheSettingsItemShowsThePanelForTheDisplayInsideTheWindow) {
  // The window is moved and sized first so that the panel's geometry can be checked against known
  // bounds. Tag 10 must show the panel for this display below the client top and within the
  // window's width and height.
  F->move(40, 30);
  F->resize(1200, 800);
  Oeffnen(AnzeigeNord);
  F->GleisBildPopupMenu->hide();
  F->GleisBildPopupMenuItemClick(10);
  ASSERT_TRUE(F->LokAnzeigeSettings->isVisible());
  EXPECT_EQ(F->LokAnzeigeSettings->Element, AnzeigeNord);
  const QRect g = F->LokAnzeigeSettings->geometry();
  EXPECT_GE(g.top(), F->ClientOben());
  EXPECT_LE(g.right(), F->width());
  EXPECT_LE(g.bottom(), F->height());
  F->LokAnzeigeSettings->hide();
}

// ---- the start button

class StartTastenTest : public PopupTest {
protected:
  // Adds a start button (element type 16, no stop: 999) and three programs numbered 1..3 in the
  // order Rundfahrt, Pendel, Abend. Each program has one task node carrying the same program
  // number.
  void SetUp() override {
    PopupTest::SetUp();
    // the program's sequence tree is the program's own: a test before may have filled it
    AblaufSteuerungEditor.Baum.Leeren();
    Taste = GleisBildElementErzeugen(16, 10, 10, 0, 0, 0, 0, 0, 999, false, false, false, QString(), QString(), false,
                                     false);
    ASSERT_TRUE(Taste);
    Taste->show();
    qint32 nr = 0;
    for (const char *name : {"Rundfahrt", "Pendel", "Abend"}) {
      TAblaufKnoten *k = AblaufSteuerungEditor.Baum.Anhaengen(nullptr);
      k->Daten.Name = QString::fromLatin1(name);
      k->Daten.ProgrammNr = ++nr;
      // a task below (not a program name): accessory 1, so that it passes the check
      TAblaufKnoten *aufgabe = AblaufSteuerungEditor.Baum.Anhaengen(k);
      aufgabe->Daten.ProgrammNr = nr;
      aufgabe->Daten.MagnetArtNr = 1;
    }
  }
  void TearDown() override {
    // The box and the menu are hidden before the base TearDown frees the elements they were opened
    // for.
    AblaufSteuerungEditor.Baum.Leeren();
    F->AblaufsteuerungGroupBox->hide();
    F->AblaufsteuerungPopupMenu->hide();
    PopupTest::TearDown();
  }
  TGleisBildElement *Taste = nullptr;
};

TEST_F(StartTastenTest, TheClickChoosesTheItemsByTheProgramState) {
  struct TFall {
    const char *Name;
    QString Programm;
    Qt::MouseButton Knopf;
    bool Offen, Zuweisen, Starten, Loeschen;
    QString StartText;
  };
  // Left click with a program offers start and clear-assignment but not assign; left click without
  // a program offers only open and help. Right click without a program adds assign. Right click
  // with a program opens no menu at all. The start item reads "<program> &Starten".
  const TFall Faelle[] = {
      {"Programm, links", "Pendel", Qt::LeftButton, true, false, true, true, "Pendel &Starten"},
      {"ohne Programm, links", "", Qt::LeftButton, true, false, false, false, ""},
      {"ohne Programm, rechts", "", Qt::RightButton, true, true, false, false, ""},
      {"Programm, rechts", "Pendel", Qt::RightButton, false, false, false, false, ""},
  };
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    F->AblaufsteuerungPopupMenu->hide();
    Taste->AblaufProgrammName = f.Programm;
    // (5, 5) lies inside the button, so the click reaches it rather than the window.
    QTest::mouseClick(Taste, f.Knopf, {}, QPoint(5, 5));
    EXPECT_EQ(F->AblaufsteuerungPopupMenu->isVisible(), f.Offen);
    if (!f.Offen) continue;
    EXPECT_EQ(AktGleisBildElement.data(), Taste);
    EXPECT_EQ(F->AblaufSteuerungZuweisenPopupMenu->isVisible(), f.Zuweisen);
    EXPECT_EQ(F->AblaufSteuerungStartenPopupMenu->isVisible(), f.Starten);
    EXPECT_EQ(F->AblaufSteuerungZuweisungloesschenPopupMenu->isVisible(), f.Loeschen);
    EXPECT_TRUE(F->AblaufSteuerungOffnenPopupMenu->isVisible());
    EXPECT_TRUE(F->AblaufSteuerungHilfePopupMenu->isVisible());
    if (f.Starten) { EXPECT_EQ(F->AblaufSteuerungStartenPopupMenu->text(), f.StartText); }
  }
  F->AblaufsteuerungPopupMenu->hide();
  // The help item asks for help context 8003.
  F->AblaufSteuerungHilfePopupMenu->trigger();
  EXPECT_EQ(LetzteHilfeAnfrage().Kontext, 8003);
}

TEST_F(StartTastenTest, TheProgramBoxListsTheProgramsWithTheCurrentOneAndSitsInsideTheWindow) {
  F->resize(1200, 800);
  struct TFall {
    int Links, Oben;
    int SollLinks, SollOben;
  };
  // The content's size: the window's, or the scrolled content's where the window is smaller.
  const int W = F->Flaeche()->width(), H = F->Flaeche()->height();
  // The box sits 20 pixels right of and below the button. Near the right edge x is pulled back to
  // W - 210, near the bottom y to H - 190, and in the corner both apply. For example, a button at
  // (100, 200) gives (120, 220).
  const TFall Faelle[] = {
      {100, 200, 120, 220},
      {W - 100, 200, W - 210, 220},
      {100, H - 150, 120, H - 190},
      {W - 50, H - 100, W - 210, H - 190},
  };
  Taste->AblaufProgrammName = "Pendel";
  AktGleisBildElement = Taste;
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(testing::Message() << f.Links << "," << f.Oben);
    Taste->move(f.Links, f.Oben);
    F->AblaufSteuerungZuweisenPopupMenu->trigger();
    ASSERT_TRUE(F->AblaufsteuerungGroupBox->isVisible());
    EXPECT_EQ(F->AblaufsteuerungGroupBox->pos(), QPoint(f.SollLinks, f.SollOben));
  }
  QStringList namen;
  for (int i = 0; i < F->AblaufsteuerungListBox->count(); ++i) namen << F->AblaufsteuerungListBox->item(i)->text();
  EXPECT_EQ(namen, (QStringList{"Rundfahrt", "Pendel", "Abend"}));
  // The list follows the tree order, and the current row is the button's program: Pendel, row 1.
  EXPECT_EQ(F->AblaufsteuerungListBox->currentRow(), 1);
  // an empty tree: nothing shown
  F->AblaufsteuerungGroupBox->hide();
  AblaufSteuerungEditor.Baum.Leeren();
  F->AblaufSteuerungZuweisenPopupMenu->trigger();
  EXPECT_FALSE(F->AblaufsteuerungGroupBox->isVisible());
}

TEST_F(StartTastenTest, OkEmptyAndClearWriteThePlanOnlyWhenItWasReadSafely) {
  AktGleisBildElement = Taste;
  struct TFall {
    const char *Name;
    std::function<void()> Tun;
    QString Soll;
  };
  // Ok without a selection keeps Pendel, and Ok with row 2 assigns Abend. Leer and
  // clear-assignment both empty the name. The name changes whether or not the plan was read; only
  // the writing of "Default.da2" depends on it.
  const TFall Faelle[] = {
      {"Ok ohne Auswahl",
       [&] {
         F->AblaufSteuerungZuweisenPopupMenu->trigger();
         F->AblaufsteuerungListBox->clearSelection();
         F->AblaufsteuerungOKBtn->click();
       },
       "Pendel"},
      {"Ok mit Auswahl",
       [&] {
         F->AblaufSteuerungZuweisenPopupMenu->trigger();
         F->AblaufsteuerungListBox->setCurrentRow(2);
         F->AblaufsteuerungOKBtn->click();
       },
       "Abend"},
      {"leer",
       [&] {
         F->AblaufSteuerungZuweisenPopupMenu->trigger();
         F->AblaufsteuerungLeerSpeedBtn->click();
       },
       ""},
      {"Zuweisung loeschen", [&] { F->AblaufSteuerungZuweisungloesschenPopupMenu->trigger(); }, ""},
  };
  for (const bool geladen : {true, false}) {
    for (const TFall &f : Faelle) {
      SCOPED_TRACE(testing::Message() << f.Name << (geladen ? "" : ", Plan nicht sicher"));
      N.PlanGeladen = geladen;
      N.Geschrieben.clear();
      // Each case starts from the same assignment, so the expected name depends only on the
      // action.
      Taste->AblaufProgrammName = "Pendel";
      // A new recorder per case, so the messages of earlier cases are not counted.
      TLogBuchRekorder log;
      f.Tun();
      EXPECT_EQ(Taste->AblaufProgrammName, f.Soll);
      EXPECT_FALSE(F->AblaufsteuerungGroupBox->isVisible());
      if (geladen) {
        EXPECT_EQ(N.Dateinamen(), QStringList{"Default.da2"});
        EXPECT_TRUE(Meldungen(log).isEmpty());
      } else {
        EXPECT_TRUE(N.Geschrieben.isEmpty());
        const auto m = Meldungen(log);
        ASSERT_EQ(m.size(), 1);
        EXPECT_TRUE(m[0].first.startsWith("Gleisplan nicht gespeichert"));
        EXPECT_EQ(m[0].second, 1u);
      }
    }
  }
}

} // namespace

namespace {

TEST_F(StartTastenTest, StartShowsStartedOnlyWhenASlotRunsTheProgram) {
  // Two more buttons at columns 12 and 14 join the fixture's button, one for each program.
  QList<TGleisBildElement *> tasten{Taste};
  for (int s : {12, 14})
    tasten << GleisBildElementErzeugen(16, s, 10, 0, 0, 0, 0, 0, 999, false, false, false, QString(), QString(), false,
                                       false);
  const QStringList namen{"Rundfahrt", "Pendel", "Abend"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(tasten[i]);
    tasten[i]->AblaufProgrammName = namen[i];
    tasten[i]->Stellung = 0;
  }
  // a name without a program changes nothing
  tasten[2]->AblaufProgrammName = "Gibt es nicht";
  AktGleisBildElement = tasten[2];
  F->AblaufSteuerungStartenPopupMenu->trigger();
  EXPECT_EQ(tasten[2]->Stellung, 0);
  EXPECT_EQ(AblaufAusfuehrung().LaufendeProgramme(), 0);
  tasten[2]->AblaufProgrammName = namen[2];
  // two slots: the third program is refused and its button shows so
  const qint32 soll[] = {1, 1, 2};
  for (int i = 0; i < 3; ++i) {
    AktGleisBildElement = tasten[i];
    F->AblaufSteuerungStartenPopupMenu->trigger();
  }
  EXPECT_TRUE(P.Dialoge.GezeigteTexte().isEmpty()) << P.Dialoge.GezeigteTexte().join('\n').toStdString();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tasten[i]->Stellung, soll[i]) << namen[i].toStdString();
  EXPECT_EQ(AblaufAusfuehrung().LaufendeProgramme(), 2);
  // The program execution is global; it is released after the count of running programs has been
  // read.
  AblaufAusfuehrungFreigeben();
}

} // namespace

}  // namespace KALVATRON_DATEI
