// The track element on the main window: sprite rows, switching and reports, two-track level
// crossings, the mouse by mode, moving, deleting.

#include "BusRekorder.h"
#include "GleisBildDienstProtokoll.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/KalvatronForm.h"
#include "core/Nachrichten.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildSymbole.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisKontaktListe.h"
#include "gleisbild/MagnetArtikelListe.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenForm.h"
#include "rahmen/RahmenDienste.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Records the accessory commands on the bus.
using TBefehle = QList<QPair<int, int>>;

// Builds a plain element from its symbol number, grid column and row, contact, accessory number
// and rotation flag. All other arguments of GleisBildElementErzeugen are fixed.
TGleisBildElement *Neu(int Nr, int Spalte, int Zeile, int Kontakt = 0, int Mag = 0,
                       bool Drehen = false) {
  return GleisBildElementErzeugen(Nr, Spalte, Zeile, Kontakt, Mag, 0, 0, 0, 999, Drehen, false,
                                  false, QString(), QString(), false, false);
}

// The symbol number is 99 plus the layout number. The element also takes a stop argument and two
// accessory numbers, which are passed in the slots that Neu leaves at 0.
TGleisBildElement *Anzeige(int Layout, int Spalte, int Zeile, int Halt = 999, int Mag0 = 0,
                           int Mag1 = 0) {
  return GleisBildElementErzeugen(99 + Layout, Spalte, Zeile, 0, 0, Mag0, Mag1, 0, Halt, false,
                                  false, false, QString(), QString(), false, false);
}

// Row drawn by an element on the coded strip.
int GezeichneteZeile(TGleisBildElement *e) {
  // The element is rendered and pixel (10, 10) is compared with the coded colour for its symbol in
  // each of the 8 rows. SetUp installs the coded strip, so a match at z = 7 returns y offset 147.
  // With no match the result is -1.
  const QRgb c = e->grab().toImage().pixel(10, 10);
  for (int z = 0; z < 8; ++z)
    if (KodierteFarbe(e->GleisBildNr, z) == c) return 21 * z;
  return -1;
}

void Maus(QWidget *w, QEvent::Type Typ, QPoint Global, Qt::MouseButton Taste, Qt::MouseButtons Tasten) {
  // The event is built and sent directly with both positions, so the element receives the global
  // coordinates that a drag is measured by.
  const QPoint lokal = w->mapFromGlobal(Global);
  QMouseEvent e(Typ, QPointF(lokal), QPointF(Global), Taste, Tasten, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}

// Drags an element in mode 3 by a pixel offset and lets go.
void Ziehen(TGleisBildElement *e, QPoint Versatz) {
  // The press is at (10, 10), inside the element. A half-way move comes before the final move so
  // the element sees a drag in progress before the release.
  const QPoint start = e->mapToGlobal(QPoint(10, 10));
  Maus(e, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  Maus(e, QEvent::MouseMove, start + Versatz / 2, Qt::NoButton, Qt::LeftButton);
  Maus(e, QEvent::MouseMove, start + Versatz, Qt::NoButton, Qt::LeftButton);
  Maus(e, QEvent::MouseButtonRelease, start + Versatz, Qt::LeftButton, Qt::NoButton);
}

void Klick(TGleisBildElement *e, Qt::MouseButton Taste = Qt::LeftButton) {
  QTest::mouseClick(e, Taste, Qt::NoModifier, QPoint(10, 10));
}

// No event loop runs in the tests. This delivers the pending DeferredDelete events, so objects
// released with deleteLater are actually destroyed before the checks.
void FreigabenAusfuehren() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class GleisBildElementTest : public ::testing::Test {
protected:
  // The coded strip replaces the icons so that GezeichneteZeile can tell which sprite row an
  // element drew.
  void SetUp() override {
    AnzahlMagnetArtikel = 250;
    GleisKontaktNrAnzeigen = MagnetArtikelNrAnzeigen = false;
    IconsBitmap = GleisBildSymboleKodiert();
  }
  TTestProgramm P;
  // Records WM_MAG messages. Paare returns them as pairs of accessory number and state, compared
  // below against TBefehle.
  TBusRekorder Sonde{"MagSonde", {WM_MAG}};
  // Tests install the BeiSettingsPanelZeigen and BeiAuswahlUebernehmen callbacks on this to see
  // what the element asks of the frame.
  TGleisBildDienstProtokoll<TRahmenGleisBildDienst> Dienst;
};

} // namespace

TEST_F(GleisBildElementTest, SpriteZeileNachZustand) {
  struct Fall { int Nr; int Stellung; int FS; bool F; bool B; int Zeile; };
  // Each case gives the symbol, Stellung, route position, route set, occupied and the expected
  // row. For example, symbol 1 with its route set and occupied draws row 7 (147). Symbols 78, 53,
  // 59 and 15 draw row 0 in the states listed.
  const Fall faelle[] = {
      {1, 1, 0, true, true, 147}, {1, 0, 0, false, false, 0}, {13, 1, 0, false, false, 21},
      {51, 1, 0, true, false, 63}, {55, 0, 0, false, true, 84}, {82, 1, 0, false, false, 21},
      {62, 0, 1, true, false, 63}, {62, 1, 0, true, false, 42}, {62, 1, 0, false, true, 105},
      {21, 1, 0, false, false, 21}, {21, 0, 1, true, false, 63}, {48, 1, 1, true, true, 147},
      {78, 1, 0, true, true, 0},   {53, 1, 1, true, true, 0},   {59, 1, 0, false, true, 0},
      {15, 1, 0, true, true, 0},
  };
  // Each element gets its own column on row 3, so no two share a grid cell.
  int spalte = 1;
  for (const Fall &f : faelle) {
    TGleisBildElement *e = Neu(f.Nr, spalte++, 3);
    ASSERT_NE(e, nullptr) << f.Nr;
    e->Stellung = f.Stellung;
    e->FahrstrasseStellung = f.FS;
    e->FahrstrasseGesetzt = f.F;
    e->Besetzt = f.B;
    EXPECT_EQ(GezeichneteZeile(e), f.Zeile) << "symbol " << f.Nr;
  }
}

TEST_F(GleisBildElementTest, StarttasteZeigtDenProgrammzustand) {
  TGleisBildElement *e = Neu(16, 4, 4);
  EXPECT_EQ(GezeichneteZeile(e), 0);
  EXPECT_EQ(e->toolTip(), "Noch kein Ablaufsteuerungs-Programm zugewiesen");
  e->AblaufProgrammName = "Pendel";
  const struct { int Stellung; int Zeile; const char *Hinweis; } faelle[] = {
      {0, 42, "Pendel"}, {1, 84, "Pendel Gestartet"}, {2, 126, "Es sind nur 2 Programme zugleich möglich"}};
  for (const auto &f : faelle) {
    e->Stellung = f.Stellung;
    EXPECT_EQ(GezeichneteZeile(e), f.Zeile);
    EXPECT_EQ(e->toolTip(), QString::fromUtf8(f.Hinweis));
  }
  // a palette sample always draws row 0
  QWidget palette;
  TGleisBildElement muster(&palette);
  muster.SetGleisBildNr(17);
  muster.Art = 6;
  muster.AblaufProgrammName = "Pendel";
  muster.Stellung = 2;
  EXPECT_EQ(GezeichneteZeile(&muster), 0);
}

TEST_F(GleisBildElementTest, WeichenklickSendetUndMeldungStelltZurueck) {
  GleisbildModus = 1;
  // A switch on accessory 12, a rotated switch on 13, a 78 on 14, and a 64 with accessory 0.
  TGleisBildElement *w = Neu(62, 10, 10, 0, 12);
  TGleisBildElement *inv = Neu(63, 11, 10, 0, 13, true);
  TGleisBildElement *w78 = Neu(78, 12, 10, 0, 14);
  TGleisBildElement *ohne = Neu(64, 13, 10, 0, 0);
  GleisBildVerknuepfen();

  Klick(w);
  EXPECT_EQ(w->Stellung, 1);
  EXPECT_EQ(GezeichneteZeile(w), 21);
  EXPECT_EQ(GleisBildLetzterStatus, "Weiche 12 Abbiegen");
  Klick(inv);
  EXPECT_EQ(inv->Stellung, 1);
  EXPECT_EQ(GezeichneteZeile(inv), 21);
  GleisBildLetzterStatus = "vorher";
  // The 78 changes its Stellung but still draws row 0 and leaves the status text untouched.
  Klick(w78);
  EXPECT_EQ(w78->Stellung, 1);
  EXPECT_EQ(GezeichneteZeile(w78), 0);
  EXPECT_EQ(GleisBildLetzterStatus, "vorher");
  Klick(ohne); // accessory 0 is sent too
  // The rotated element sends 0 for its new Stellung 1, which gives the pair (13, 0).
  EXPECT_EQ(Sonde.Paare(WM_MAG), (TBefehle{{12, 1}, {13, 0}, {14, 1}, {0, 1}}));

  // reports through the accessory table; an inverted element stores the inverse
  MagnetArtikelListe.Fuellen(KalvatronForm->Komponenten(), AnzahlMagnetArtikel);
  TGleisBildElement::MessageStellung(MagnetArtikelListe.Element(12), 12, 0);
  EXPECT_EQ(w->Stellung, 0);
  EXPECT_EQ(GezeichneteZeile(w), 0);
  // Accessory 13 reports state 1. The inverted element stores 0, and the status text names that
  // stored 0.
  TGleisBildElement::MessageStellung(MagnetArtikelListe.Element(13), 13, 1);
  EXPECT_EQ(inv->Stellung, 0);
  EXPECT_TRUE(GleisBildLetzterStatus.endsWith("MagnetArtNr 13 Stellung 0"));
  EXPECT_EQ(GleisBildLetzterStatus, inv->Name() + " MagnetArtNr 13 Stellung 0");
  // nothing is sent on a report
  EXPECT_EQ(Sonde.Paare(WM_MAG).size(), 4);
}

TEST_F(GleisBildElementTest, SignalUndDoppelkreuzweicheStatusTexte) {
  GleisbildModus = 1;
  TGleisBildElement *s = Neu(1, 2, 2, 0, 5);
  TGleisBildElement *d = Neu(55, 3, 2, 0, 6);
  Klick(s);
  EXPECT_EQ(GleisBildLetzterStatus, "Signal 5 Grun");
  Klick(s);
  EXPECT_EQ(GleisBildLetzterStatus, "Signal 5 Rot");
  Klick(d);
  EXPECT_EQ(GleisBildLetzterStatus, "Doppelkreuzweiche 6 Gerade");
  EXPECT_EQ(Sonde.Paare(WM_MAG), (TBefehle{{5, 1}, {5, 0}, {6, 1}}));
  // SetStellungOhneSenden updates the Stellung and the status text, but the bus count stays at 3.
  s->SetStellungOhneSenden(1);
  EXPECT_EQ(s->Stellung, 1);
  EXPECT_EQ(GleisBildLetzterStatus, s->Name() + " MagnetArtNr 5 Stellung 1");
  EXPECT_EQ(Sonde.Paare(WM_MAG).size(), 3);
}

TEST_F(GleisBildElementTest, ZweigleisigerBahnuebergang) {
  // Schritt: which half (0 = 49/51, 1 = 50/52), state, from a route
  struct Schritt { int Haelfte; int Zustand; bool Route; };
  struct Fall {
    // Oben and Unten are the symbol numbers of the two halves. Stellung0 and Stellung1 are the
    // expected end states, and Befehle is the full list of expected bus commands.
    const char *Name; int Oben; int Unten; bool Drehen;
    QList<Schritt> Schritte; int Stellung0; int Stellung1; TBefehle Befehle;
  };
  const QList<Fall> faelle = {
      {"Klick", 49, 50, false, {{0, 0, false}}, 1, 1, {{30, 1}}},
      {"Klick zweimal", 49, 50, false, {{0, 0, false}, {0, 0, false}}, 0, 0, {{30, 1}, {30, 0}}},
      {"Klick unten nimmt die Nummer der ersten Hälfte", 51, 52, false, {{1, 0, false}}, 1, 1, {{30, 1}}},
      {"Klick invertiert", 49, 50, true, {{0, 0, false}}, 1, 1, {{30, 0}}},
      {"schliesst beim ersten Anspruch, öffnet erst wenn beide frei", 49, 50, false,
       {{0, 1, true}, {1, 1, true}, {0, 0, true}}, 1, 1, {{30, 1}}},
      {"beide frei", 49, 50, false, {{0, 1, true}, {1, 1, true}, {0, 0, true}, {1, 0, true}}, 0, 0,
       {{30, 1}, {30, 0}}},
      {"zweiter Anspruch derselben Hälfte", 51, 52, false, {{0, 1, true}, {0, 1, true}}, 1, 1, {{30, 1}}},
      {"Freigabe ohne Anspruch", 49, 50, false, {{1, 0, true}}, 0, 0, {}},
      {"Route invertiert", 49, 50, true, {{0, 1, true}, {0, 0, true}}, 0, 0, {{30, 0}, {30, 1}}},
      {"falscher Partner", 49, 52, false, {{0, 0, false}, {0, 1, true}}, 1, 0, {}},
      {"falscher Partner waagrecht", 51, 50, false, {{0, 0, false}}, 1, 0, {}},
  };
  int zeile = 2;
  for (const Fall &f : faelle) {
    Sonde.Liste.clear();
    // A 51 top half takes its partner to the right; the other cases put the partner one row below.
    const bool waagrecht = f.Oben == 51;
    // Both halves get accessories, 30 and 31, but the expected commands only ever use 30, the
    // first half's number.
    TGleisBildElement *a = Neu(f.Oben, 5, zeile, 0, 30, f.Drehen);
    TGleisBildElement *b = waagrecht ? Neu(f.Unten, 6, zeile, 0, 31, f.Drehen)
                                     : Neu(f.Unten, 5, zeile + 1, 0, 31, f.Drehen);
    ASSERT_TRUE(a && b) << f.Name;
    GleisBildVerknuepfen();
    // Example for "beide frei": the first claim closes and sends (30, 1). The second claim and the
    // first release change nothing, since the other half still holds. The last release opens and
    // sends (30, 0).
    for (const Schritt &s : f.Schritte) (s.Haelfte == 0 ? a : b)->BahnuebergangSchalten(s.Zustand, s.Route);
    EXPECT_EQ(a->Stellung, f.Stellung0) << f.Name;
    EXPECT_EQ(b->Stellung, f.Stellung1) << f.Name;
    EXPECT_EQ(Sonde.Paare(WM_MAG), f.Befehle) << f.Name;
    // Elements from earlier cases stay on the grid. Stepping 3 rows leaves an empty row between
    // pairs, so one case's halves never neighbour another's.
    zeile += 3;
  }
}

TEST_F(GleisBildElementTest, BahnuebergangPerKlickImBetrieb) {
  GleisbildModus = 1;
  TGleisBildElement *a = Neu(49, 5, 5, 0, 40);
  TGleisBildElement *b = Neu(50, 5, 6, 0, 41);
  GleisBildVerknuepfen();
  // Clicking the lower half switches both halves and sends the upper half's accessory 40.
  Klick(b);
  EXPECT_EQ(a->Stellung, 1);
  EXPECT_EQ(b->Stellung, 1);
  EXPECT_EQ(Sonde.Paare(WM_MAG), (TBefehle{{40, 1}}));
}

TEST_F(GleisBildElementTest, EinzelneHaelfteLoeschtNichtDenNachbarn) {
  // A lone 49 with a switch below has that switch as its south neighbour but no level-crossing
  // partner. Clicking it sends nothing, and deleting it must leave the switch in place.
  TGleisBildElement *halb = Neu(49, 5, 5);
  QPointer<TGleisBildElement> weiche = Neu(62, 5, 6, 0, 9);
  GleisBildVerknuepfen();
  ASSERT_EQ(halb->NachbarS, weiche.data());
  EXPECT_EQ(halb->BahnuebergangPartner(), nullptr);
  GleisbildModus = 1;
  Klick(halb);
  EXPECT_EQ(weiche->Stellung, 0);
  EXPECT_TRUE(Sonde.Paare(WM_MAG).isEmpty());
  halb->Loeschen();
  FreigabenAusfuehren();
  ASSERT_FALSE(weiche.isNull());
  EXPECT_EQ(GleisBild[5][6], weiche.data());
  EXPECT_EQ(GleisBild[5][5], nullptr);
  EXPECT_EQ(weiche->NachbarN, nullptr);

  // a real pair goes together
  QPointer<TGleisBildElement> oben = Neu(49, 8, 5), unten = Neu(50, 8, 6);
  GleisBildVerknuepfen();
  oben->Loeschen();
  FreigabenAusfuehren();
  EXPECT_TRUE(oben.isNull());
  EXPECT_TRUE(unten.isNull());
  EXPECT_EQ(GleisBild[8][6], nullptr);
}

TEST_F(GleisBildElementTest, KontaktSimulationNurOhneVerbindung) {
  GleisbildModus = 1;
  GleisKontaktSimulation = true;
  // The track and the switch share contact 5. A right click toggles the contact only while
  // Verbunden is false, and the switch on the same contact shows it as occupied.
  TGleisBildElement *g = Neu(21, 3, 3, 5);
  TGleisBildElement *w = Neu(62, 4, 3, 5, 2);
  GleisKontaktListe.ListeAufbauen(KalvatronForm->Komponenten());
  Verbunden = false;
  Klick(g, Qt::RightButton);
  EXPECT_TRUE(GleisKontaktListe.Belegt(5));
  EXPECT_TRUE(w->Besetzt);
  Klick(g, Qt::RightButton);
  EXPECT_FALSE(GleisKontaktListe.Belegt(5));
  Verbunden = true;
  Klick(g, Qt::RightButton);
  EXPECT_FALSE(GleisKontaktListe.Belegt(5));
  Verbunden = false;
}

TEST_F(GleisBildElementTest, SetterMarkierenNurImEigenenModus) {
  TGleisBildElement *e = Neu(62, 3, 3);
  // Each setter marks the plan as changed only in its own mode: the contact number in mode 5, the
  // accessory in mode 6, and the symbol and rotation in mode 2.
  struct Fall { int Modus; void (*Aendern)(TGleisBildElement *); bool Geaendert; };
  const Fall faelle[] = {
      {1, [](TGleisBildElement *x) { x->SetGleisKontaktNr(4); }, false},
      {5, [](TGleisBildElement *x) { x->SetGleisKontaktNr(4); }, true},
      {2, [](TGleisBildElement *x) { x->SetMagnetArtNr(4); }, false},
      {6, [](TGleisBildElement *x) { x->SetMagnetArtNr(4); }, true},
      {6, [](TGleisBildElement *x) { x->SetGleisBildNr(63); }, false},
      {2, [](TGleisBildElement *x) { x->SetGleisBildNr(63); }, true},
      {1, [](TGleisBildElement *x) { x->SetStellungDrehen(true); }, false},
      {2, [](TGleisBildElement *x) { x->SetStellungDrehen(true); }, true},
  };
  for (const Fall &f : faelle) {
    GleisbildModus = f.Modus;
    // Both flags are cleared before each case so that only that case's setter can set them.
    GleisplanGeaendert = false;
    GleisKontaktNrGeaendert = false;
    f.Aendern(e);
    EXPECT_EQ(GleisplanGeaendert, f.Geaendert) << "mode " << f.Modus;
  }
  GleisbildModus = 1;
  GleisKontaktNrGeaendert = false;
  // In mode 1 SetGleisKontaktNr still raises GleisKontaktNrGeaendert, even though
  // GleisplanGeaendert stays false.
  e->SetGleisKontaktNr(7);
  EXPECT_TRUE(GleisKontaktNrGeaendert);
  // After SetGleisBildNr(63) the sprite column is 63 * 21 - 20, which is 1303.
  EXPECT_EQ(e->BildX, 63 * 21 - 20);
}

TEST_F(GleisBildElementTest, EntwurfUndEinfuegenMeldenBelegtenPlatz) {
  TGleisBildElement *e = Neu(21, 3, 3);
  // Mode 2 with a type chosen treats a click on an occupied cell as an insert and shows the
  // dialog. With type 0 the click opens the settings panel at the element's position plus (20,
  // 10).
  GleisbildModus = 2;
  NeuesElementTyp = 21;
  P.Dialoge.Erwarte("An dieser Stelle befindet sich schon ein Gleiselement !");
  Klick(e);
  NeuesElementTyp = 0;
  TGleisBildElement *gezeigt = nullptr;
  QPoint ort;
  Dienst.BeiSettingsPanelZeigen = [&](TGleisBildElement *x, QPoint o) { gezeigt = x; ort = o; };
  Klick(e);
  EXPECT_EQ(gezeigt, e);
  EXPECT_EQ(ort, QPoint(e->x() + 20, e->y() + 10));
  Dienst.BeiSettingsPanelZeigen = nullptr;
  // insert mode: only palette samples choose the element to insert
  GleisbildModus = 4;
  P.Dialoge.Erwarte("An dieser Stelle befindet sich schon ein Gleiselement !");
  Klick(e);
  EXPECT_EQ(NeuesElementTyp, 0);
  QWidget palette;
  TGleisBildElement muster(&palette);
  muster.SetGleisBildNr(64);
  Klick(&muster);
  EXPECT_EQ(NeuesElementTyp, 64);
  EXPECT_TRUE(muster.AuswahlMarkiert);
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

TEST_F(GleisBildElementTest, AuswahlAnfrageGehtVor) {
  GleisbildModus = 1;
  TGleisBildElement *w = Neu(62, 3, 3, 8, 11);
  QList<TAuswahlAnfrage> bedient;
  // Pending selection requests take precedence over switching. Each click serves one request and
  // clears its flag, with the stop-contact request served first.
  Dienst.BeiAuswahlUebernehmen = [&](TAuswahlAnfrage a, TGleisBildElement *) { bedient << a; };
  AuswahlHaltestelleKontakt = true;
  AuswahlZugdatenMagnetArt = true;
  Klick(w);
  Klick(w);
  Klick(w);
  Dienst.BeiAuswahlUebernehmen = nullptr;
  EXPECT_EQ(bedient, (QList<TAuswahlAnfrage>{TAuswahlAnfrage::HaltestelleKontakt,
                                             TAuswahlAnfrage::ZugdatenMagnetArt}));
  EXPECT_FALSE(AuswahlHaltestelleKontakt);
  EXPECT_FALSE(AuswahlZugdatenMagnetArt);
  // only the third click switched
  EXPECT_EQ(Sonde.Paare(WM_MAG), (TBefehle{{11, 1}}));
}

TEST_F(GleisBildElementTest, VerschiebenRastetEinOderGehtZurueck) {
  GleisbildModus = 3;
  TGleisBildElement *g = Neu(21, 5, 5);
  TGleisBildElement *h = Neu(22, 8, 6);
  TGleisBildElement *links = Neu(21, 6, 6);
  GleisBildVerknuepfen();
  // Cell (7, 6) is still empty, so h has no west neighbour yet.
  ASSERT_EQ(h->NachbarW, nullptr);

  // two columns right, one row down: onto (7, 6), right of "links"
  Ziehen(g, QPoint(42, 21));
  EXPECT_EQ(g->PosX, 7);
  EXPECT_EQ(g->PosY, 6);
  EXPECT_EQ(g->pos(), RasterPos[7][6]);
  EXPECT_EQ(GleisBild[7][6], g);
  EXPECT_EQ(GleisBild[5][5], nullptr);
  EXPECT_EQ(g->NachbarW, links);
  EXPECT_EQ(g->NachbarO, h);

  // onto an occupied cell: refused, back to the old place
  P.Dialoge.Erwarte("An dieser Stelle befindet sich schon ein Gleiselement !");
  Ziehen(g, QPoint(21, 0));
  EXPECT_EQ(g->PosX, 7);
  EXPECT_EQ(g->pos(), RasterPos[7][6]);
  EXPECT_FALSE(VerschiebenAktiv);

  // the last column takes a point inside it; beyond the grid is refused
  const int bisSpalte60 = RasterPos[60][6].x() + 3 - g->x();
  Ziehen(g, QPoint(bisSpalte60, 0));
  EXPECT_EQ(g->PosX, 60);
  P.Dialoge.Erwarte("An dieser Stelle befindet sich schon ein Gleiselement !");
  Ziehen(g, QPoint(30, 0));
  EXPECT_EQ(g->PosX, 60);
  EXPECT_EQ(g->pos(), RasterPos[60][6]);
  // The point lands 2 px into row 33 of column 60.
  const int bisZeile33 = RasterPos[60][33].y() + 2 - g->y();
  Ziehen(g, QPoint(0, bisZeile33));
  EXPECT_EQ(g->PosY, 33);
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(GleisBild[60][33], g);
}

TEST_F(GleisBildElementTest, LoeschenLaesstKeinenVerweisZurueck) {
  TGleisBildElement *w = Neu(62, 10, 10, 5, 7);
  TGleisBildElement *nachbar = Neu(21, 11, 10, 5);
  GleisBildVerknuepfen();
  GleisKontaktListe.ListeAufbauen(KalvatronForm->Komponenten());
  MagnetArtikelListe.Fuellen(KalvatronForm->Komponenten(), AnzahlMagnetArtikel);
  // The element is made current so that the check after deletion shows the pointer cleared.
  AktGleisBildElement = w;
  ASSERT_EQ(GleisKontaktListe.Elemente(5).size(), 2);
  ASSERT_EQ(MagnetArtikelListe.Element(7), w);

  // A QPointer shows whether the object itself was destroyed, apart from its removal from the grid
  // and lists.
  QPointer<TGleisBildElement> weg = w;
  w->Loeschen();
  FreigabenAusfuehren();
  EXPECT_EQ(GleisKontaktListe.Elemente(5), QList<TGleisBildElement *>{nachbar});
  EXPECT_EQ(nachbar->NachbarW, nullptr);
  EXPECT_EQ(GleisBild[10][10], nullptr);
  EXPECT_TRUE(AktGleisBildElement.isNull());
  // Once deleted, the element can no longer be found by its component name in the main window.
  EXPECT_EQ(KalvatronForm->FindComponent("Element_Weiche_062_0010_0010"), nullptr);
  // the accessory table still names it until its next rebuild: the report finds it inert
  ASSERT_FALSE(weg.isNull());
  EXPECT_TRUE(weg->IstGeloescht());
  EXPECT_FALSE(weg->isVisible());
  TGleisBildElement::MessageStellung(MagnetArtikelListe.Element(7), 7, 1);
  EXPECT_EQ(weg->Stellung, 0);
  // Setting contact 5 must not mark the deleted element as occupied.
  GleisKontaktListe.SetKontakt(5, 1);
  EXPECT_FALSE(weg->Besetzt);
  // after the rebuild it is freed
  MagnetArtikelListe.Fuellen(KalvatronForm->Komponenten(), AnzahlMagnetArtikel);
  GleisBildVerknuepfen();
  FreigabenAusfuehren();
  EXPECT_TRUE(weg.isNull());
  EXPECT_EQ(MagnetArtikelListe.Element(7), nullptr);
}

// Elements freed together are deleted together at the next pass of the event loop; one deleted
// by other means before (as the main window deletes its children), or freed a second time, is
// deleted once and leaves no entry in the list of live elements.
TEST_F(GleisBildElementTest, GemeinsamFreigegebeneWerdenEinmalGeloescht) {
  // Later counts are taken relative to this number, so the palette's samples do not affect them.
  const qsizetype andere = TGleisBildElement::AlleElemente().size(); // the palette's samples
  QList<QPointer<TGleisBildElement>> e = {Neu(21, 2, 2, 5), Neu(62, 3, 2, 5, 7), Neu(21, 4, 2), Anzeige(1, 6, 2)};
  GleisBildVerknuepfen();
  const QPointer<TGleisBildElement> bleibt = Neu(21, 2, 4);
  GleisBildVerknuepfen();
  // The four are hidden and marked deleted, but stay in AlleElemente until the deferred deletes
  // run.
  TGleisBildElement::AlleFreigeben({e[0], e[1], e[2], e[3]});
  for (const auto &x : e) {
    ASSERT_FALSE(x.isNull());
    EXPECT_TRUE(x->IstGeloescht());
    EXPECT_FALSE(x->isVisible());
    EXPECT_TRUE(TGleisBildElement::AlleElemente().contains(x.data()));
  }
  // A second release and a direct delete before the pass. The direct delete removes e[1] from the
  // list at once, and the pass must not delete either object twice.
  TGleisBildElement::Freigeben(e[2]); // once more, before the loop has run
  delete e[1].data();
  EXPECT_FALSE(TGleisBildElement::AlleElemente().contains(e[1].data()));
  FreigabenAusfuehren();
  for (const auto &x : e) EXPECT_TRUE(x.isNull());
  // The element that was not released is still listed exactly once, and the list is one longer
  // than at the start.
  EXPECT_EQ(TGleisBildElement::AlleElemente().count(bleibt.data()), 1);
  EXPECT_EQ(TGleisBildElement::AlleElemente().size(), andere + 1);
  // the places are free again and take new elements
  TGleisBildElement *neu = Neu(62, 3, 2);
  ASSERT_NE(neu, nullptr);
  GleisBildVerknuepfen();
  EXPECT_EQ(GleisBild[3][2], neu);
  // Cell (3, 2), freed by the deletion, takes the new element. The grid lists the kept element
  // first.
  EXPECT_EQ(GleisBildElemente(), (QList<TGleisBildElement *>{bleibt.data(), neu}));
  EXPECT_EQ(TGleisBildElement::AlleElemente().size(), andere + 2);
}

TEST_F(GleisBildElementTest, KontaktnummernMalenDurchZiehen) {
  GleisbildModus = 5;
  KontaktNrAuswahl = 7;
  TGleisBildElement *a = Neu(21, 3, 3), *b = Neu(21, 4, 3), *c = Neu(21, 6, 3);
  const QPoint start = a->mapToGlobal(QPoint(10, 10));
  // In mode 5 a press starts painting the contact number. Moving to b gives it the number too,
  // while c at column 6 is never crossed and keeps 0.
  Maus(a, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(KontaktNrZiehen);
  Maus(a, QEvent::MouseMove, b->mapToGlobal(QPoint(10, 10)), Qt::NoButton, Qt::LeftButton);
  Maus(a, QEvent::MouseButtonRelease, b->mapToGlobal(QPoint(10, 10)), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(KontaktNrZiehen);
  EXPECT_EQ(a->GleisKontaktNr, 7);
  EXPECT_EQ(b->GleisKontaktNr, 7);
  EXPECT_EQ(c->GleisKontaktNr, 0);
  EXPECT_TRUE(GleisplanGeaendert);

  // mode 6: the accessory number, and with the ECoS 2 its name as hint
  GleisbildModus = 6;
  MagnetArtNrAuswahl = 33;
  MagnetArtAuswahlText = "ECOS 2 : Weiche Ost";
  // Setting the hint is tied to this controller type in the test. The type is reset afterwards so
  // that later tests run with 0.
  CentraleTyp = 3;
  Klick(c);
  EXPECT_EQ(c->MagnetArtNr, 33);
  EXPECT_EQ(c->toolTip(), "ECOS 2 : Weiche Ost");
  CentraleTyp = 0;
}

}  // namespace KALVATRON_DATEI
