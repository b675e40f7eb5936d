// The block display: drawing per layout, signal buttons, signal clicks at a stop, trains on it.

#include "BusRekorder.h"
#include "HaltestellenDienstProtokoll.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/KalvatronForm.h"
#include "core/Nachrichten.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/BlockAnzeige.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "haltestellen/Haltestelle.h"
#include "rahmen/RahmenDienste.h"

#include <QImage>
#include <QPainter>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

class BlockAnzeigeTest : public ::testing::Test {
protected:
  // Each test starts from one stop "Nord" (number 0, first in HaltestelleListe), one route
  // "Nord-Sued" on it, and one train "Lok1" at index 0 of ZugListe whose data is linked to that
  // route, so ZugZuweisen(0) and route numbers 0/0 always refer to these objects.
  void SetUp() override {
    HaltestelleListe.clear();
    ZugListe.clear();
    ZugVerfolgungListe.clear();
    // The check always answers yes but hands back Gruende as its reasons; the withdrawal test
    // expects a non-empty Gruende to make the display drop the offered route anyway.
    Routen.BeiFahrstrasseMoeglich = [this](TFahrstrasse *, QStringList &g) {
      g = Gruende;
      return true;
    };
    // Gesetzt and Gestartet record every route the display sets or starts, so tests compare them
    // instead of watching the real route service.
    Routen.BeiFahrstrasseSetzen = [this](TFahrstrasse *f) { Gesetzt << f; };
    Routen.BeiFahrstrasseStarten = [this](TFahrstrasse *f, int) { Gestartet << f; };
    Halt = new THaltestelle();
    Halt->NameSetzen("Nord");
    Halt->HaltestelleName = "Nord";
    Halt->HaltestelleNr = 0;
    HaltestelleListe << Halt;
    Ziel = FahrstrasseHinzufugen(Halt, "Nord-Sued");
    Ziel->FahrstrasseName = "Nord-Sued";
    Zug = new TZug(nullptr);
    Zug->ZugName = "Lok1";
    Zug->ZugNr = 4;
    Zug->Adresse = 3;
    Zug->ZugIndex = 0;
    ZugListe << Zug;
    // Links the train's data to the route; the offered-route test expects AktuelleZugDaten to
    // point at this entry after the click.
    ZugDatenHinzufugen(Ziel, Zug);
    // These are program-wide settings; TearDown puts them back to 0 and false so no later test
    // inherits signal switching.
    GleisbildModus = 1;
    SignalSchalten = true;
    // The number of dialogs already shown; a test compares against it to prove a click opened no
    // new dialog.
    Basis = P.Dialoge.Gezeigt().size();
  }
  // The global lists are emptied around the deletes so that no later test finds the freed train or
  // stop in them.
  void TearDown() override {
    GleisbildModus = 0;
    SignalSchalten = false;
    ZugListe.clear();
    ZugVerfolgungListe.clear();
    delete Zug;
    delete Halt;
    HaltestelleListe.clear();
  }
  // The element type 99 + Layout selects one of the four block layouts 0 to 3; Mag0 and Mag1 are
  // the accessory numbers of the left and right signal buttons (0 means none, as the signal-button
  // test shows) and Halt is the stop number, 0 being "Nord".
  TGleisBildElement *Anzeige(int Layout, int Halt = 0, int Mag0 = 5, int Mag1 = 6) {
    TGleisBildElement *e = GleisBildElementErzeugen(99 + Layout, 2, 2 + 2 * Layout, 0, 0, Mag0, Mag1, 0, Halt,
                                                    false, false, false, QString(), QString(), false, false);
    GleisBildVerknuepfen();
    return e;
  }
  // Grabs the widget into an image; painting is also what sets the tooltip, so tests grab before
  // they read it.
  QImage Bild(TGleisBildElement *e) { return e->grab().toImage(); }

  TTestProgramm P;
  // Records only WM_MAG bus messages; Paare turns them into (accessory, position) pairs in sending
  // order.
  TBusRekorder Sonde{"MagSonde", {WM_MAG}};
  THaltestellenDienstProtokoll<TRahmenHaltestellenDienst> Routen;
  THaltestelle *Halt = nullptr;
  TFahrstrasse *Ziel = nullptr;
  TZug *Zug = nullptr;
  QStringList Gruende;
  qsizetype Basis = 0;
  QList<TFahrstrasse *> Gesetzt, Gestartet;
};

// A pixel counts as part of drawn text when its grey value is below 100.
bool Dunkel(QRgb c) { return qGray(c) < 100; }

} // namespace

TEST(BlockAnzeigeGeometrie, TextUndBalken) {
  // a 30-pixel name on a plain display starts at 1 + 25; too wide a text at x0 + 2
  EXPECT_EQ(BlockAnzeigeMittigX(1, 30, 83), 26);
  EXPECT_EQ(BlockAnzeigeMittigX(20, 30, 125), 45);
  EXPECT_EQ(BlockAnzeigeMittigX(1, 83, 83), 3);
  EXPECT_EQ(BlockAnzeigeMittigX(20, 125, 125), 22); // as wide as the element: x0 + 2
  // A text narrower than the element but wider than the free space is not clamped: the centring
  // offset goes negative and the text starts left of x0.
  EXPECT_EQ(BlockAnzeigeMittigX(20, 90, 125 + 10), 15); // (80 - 90) div 2 = -5
  // Layout 1 with x0 = 20 puts a right-facing bar at 102 of 125 pixels and a left-facing one at
  // 21; layout 0 with x0 = 1 gives 2 and 81 of 83.
  EXPECT_EQ(BlockAnzeigeRichtungX(1, 125, 1), 102);
  EXPECT_EQ(BlockAnzeigeRichtungX(1, 125, 0), 21);
  EXPECT_EQ(BlockAnzeigeRichtungX(0, 83, 0), 2);
  EXPECT_EQ(BlockAnzeigeRichtungX(0, 83, 1), 81); // kept inside the plain display
}

TEST_F(BlockAnzeigeTest, ZeichnetHaltestelleZugBalkenUndZustand) {
  LokAnzeigeEinstellung = "LoknameAnzeigen";
  for (int layout = 0; layout <= 3; ++layout) {
    SCOPED_TRACE(layout);
    TGleisBildElement *e = Anzeige(layout);
    ASSERT_NE(e, nullptr);
    // x0 is the left edge of the name area: 1 on the plain layout 0, 20 on the others.
    const int W = e->width(), x0 = layout == 0 ? 1 : 20;
    // the stop's name, centred, on white
    QImage b = Bild(e);
    EXPECT_EQ(b.pixel(x0 + 1, 17), qRgb(255, 255, 255));
    bool text = false;
    for (int x = x0 + 2; x < W - 20; ++x)
      for (int y = 2; y < 16; ++y) text |= Dunkel(b.pixel(x, y));
    EXPECT_TRUE(text);
    // Without a train there is no tooltip.
    EXPECT_TRUE(e->toolTip().isEmpty());
    // in a route: yellow; occupied: red frame
    e->SetFahrstrasseGesetzt(true);
    e->SetBesetzt(true);
    b = Bild(e);
    EXPECT_EQ(b.pixel(x0 + 1, 17), qRgb(255, 255, 0));
    // The red occupied frame starts at the left edge of the name area, column 0 on layout 0 and
    // column 20 otherwise.
    EXPECT_EQ(b.pixel(layout == 0 ? 0 : 20, 10), qRgb(255, 0, 0));
    e->SetFahrstrasseGesetzt(false);
    e->SetBesetzt(false);
    // a train facing right: its name and the bar, fuchsia while waiting, green afterwards
    e->ZugZuweisen(0);
    Halt->Fahrtrichtung = 1;
    Halt->WarteZeitAbgelaufen = false;
    const int bx = BlockAnzeigeRichtungX(layout, W, 1);
    EXPECT_EQ(Bild(e).pixel(bx, 10), qRgb(255, 0, 255));
    Halt->WarteZeitAbgelaufen = true;
    EXPECT_EQ(Bild(e).pixel(bx, 10), qRgb(0, 255, 0));
    // Stop name and loco name, because LokAnzeigeEinstellung was set to show loco names.
    EXPECT_EQ(e->toolTip(), "Nord Lok1");
    e->ZugEntfernen(true, false);
    // Each layout's element is freed before the next is built, so the next iteration starts with a
    // fresh element.
    TGleisBildElement::Freigeben(e);
  }
}

TEST_F(BlockAnzeigeTest, GesperrteHaltestelleBekommtEinRotesKreuz) {
  Halt->HaltestelleHierNichtFahren = true;
  TGleisBildElement *e0 = Anzeige(0);
  TGleisBildElement *e2 = Anzeige(2);
  const QImage b0 = Bild(e0), b2 = Bild(e2);
  // The red cross passes through (10, 2) on layout 0, where almost no green is left in the pixel.
  EXPECT_EQ(qRed(b0.pixel(10, 2)), 255);
  EXPECT_LT(qGreen(b0.pixel(10, 2)), 60);
  // layouts 2 and 3 have no cross
  EXPECT_EQ(b2.pixel(30, 3), qRgb(255, 255, 255));
}

TEST_F(BlockAnzeigeTest, DurchfahrtUndHalt) {
  TGleisBildElement *e = Anzeige(1);
  e->DurchfahrtZug = "IC";
  e->HaltZug = "RE";
  Bild(e);
  // With both a through train and a stopping train set, the stopping train wins the tooltip.
  EXPECT_EQ(e->toolTip(), "Zug RE hält");
  e->HaltZug.clear();
  Bild(e);
  EXPECT_EQ(e->toolTip(), QString::fromUtf8("Zug IC fährt durch"));
}

TEST_F(BlockAnzeigeTest, SignaltastenSendenNurMitZubehoernummer) {
  // With automatic signal switching off, a click only toggles the signal and sends its accessory.
  SignalSchalten = false;
  TGleisBildElement *mit = Anzeige(1, 999, 5, 6);
  TGleisBildElement *ohne = Anzeige(2, 999, 0, 0);
  ASSERT_TRUE(mit->ImageLinks && mit->ImageRechts && ohne->ImageRechts);
  // Drops what the displays sent while they were built, so only the clicks are counted.
  Sonde.Liste.clear(); // what the factory sent
  mit->SignalTasteClick(mit->ImageLinks);
  mit->SignalTasteClick(mit->ImageRechts);
  ohne->SignalTasteClick(ohne->ImageRechts);
  EXPECT_EQ(Sonde.Paare(WM_MAG), (QList<QPair<int, int>>{{5, 1}, {6, 1}}));
  // An element with accessory 0 sends nothing but still toggles its own signal.
  EXPECT_EQ(ohne->Stellung1, 1);
  // a report of the right accessory changes only the right signal and sends nothing
  Sonde.Liste.clear();
  // A report for accessory 6 at position 0 matches only the right signal of the first element;
  // Stellung0 keeps the 1 from the click.
  TGleisBildElement::MessageStellung(mit, 6, 0);
  EXPECT_EQ(mit->Stellung1, 0);
  EXPECT_EQ(mit->Stellung0, 1);
  EXPECT_TRUE(Sonde.Paare(WM_MAG).isEmpty());
}

// With a train present and the route on stop 0, route 0 offered on the left signal, one click sets
// and starts it, marks the train with status 2 and its last stop and route, occupies the stop,
// clears the offer to 999 and toggles the signal back.
TEST_F(BlockAnzeigeTest, AngeboteneFahrstrasseWirdGesetztUndGestartet) {
  TGleisBildElement *e = Anzeige(1);
  e->ZugZuweisen(0);
  e->FahrstrasseHaltestelleNr0 = 0;
  e->FahrstrasseNr0 = 0;
  e->SignalTasteClick(e->ImageLinks);
  EXPECT_EQ(Gesetzt, QList<TFahrstrasse *>{Ziel});
  EXPECT_EQ(Gestartet, QList<TFahrstrasse *>{Ziel});
  EXPECT_EQ(Ziel->AktuelleZugDaten.data(), Ziel->ZugDatenVonZug(Zug));
  EXPECT_EQ(Zug->ZugStatus, 2);
  EXPECT_EQ(Zug->LetzteHaltestelle, 0);
  EXPECT_EQ(Zug->LetzteFahrstrasse, 0);
  EXPECT_TRUE(Halt->HaltestelleBelegt);
  EXPECT_EQ(e->ImageLinks->toolTip(), QString::fromUtf8("Fahrstraße gesetzt"));
  EXPECT_EQ(e->FahrstrasseHaltestelleNr0, 999);
  EXPECT_EQ(e->FahrstrasseNr0, 999);
  // the left signal was toggled back
  EXPECT_EQ(e->Stellung0, 0);
}

TEST_F(BlockAnzeigeTest, NichtMehrFreieFahrstrasseWirdZurueckgezogen) {
  TGleisBildElement *e = Anzeige(1);
  e->ZugZuweisen(0);
  e->FahrstrasseHaltestelleNr1 = 0;
  e->FahrstrasseNr1 = 0;
  // A non-empty reason list makes the click report the route as no longer free and withdraw the
  // offer without setting it.
  Gruende = {"Start Kontakt 4 nicht Besetzt"};
  P.Dialoge.Erwarte("Nord-Sued ist nicht mehr frei !!");
  e->SignalTasteClick(e->ImageRechts);
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  EXPECT_TRUE(Gesetzt.isEmpty());
  EXPECT_EQ(e->FahrstrasseNr1, 999);
  EXPECT_EQ(e->ImageLinks->toolTip(), "Signal");
  EXPECT_EQ(e->Stellung1, 1); // keeps the aspect of the click
}

// Without a train a click only toggles the signal; the offer and the reserved route stay, and no
// dialog appears.
TEST_F(BlockAnzeigeTest, OhneZugNurUmschaltenUndAngebotBleibt) {
  TGleisBildElement *e = Anzeige(1);
  e->FahrstrasseHaltestelleNr0 = 0;
  e->FahrstrasseNr0 = 0;
  Halt->ReservierteFahrstrasse = Ziel;
  e->SignalTasteClick(e->ImageLinks);
  EXPECT_EQ(e->Stellung0, 1);
  EXPECT_EQ(e->FahrstrasseNr0, 0);
  EXPECT_TRUE(Gesetzt.isEmpty());
  EXPECT_TRUE(Gestartet.isEmpty());
  EXPECT_EQ(P.Dialoge.Gezeigt().size(), Basis);
}

// A reserved route on the stop with no offer on the element is started without being set again.
TEST_F(BlockAnzeigeTest, ReservierteFahrstrasseWirdGestartet) {
  TGleisBildElement *e = Anzeige(3);
  e->ZugZuweisen(0);
  Halt->ReservierteFahrstrasse = Ziel;
  e->SignalTasteClick(e->ImageLinks);
  EXPECT_EQ(Gestartet, QList<TFahrstrasse *>{Ziel});
  EXPECT_TRUE(Gesetzt.isEmpty());
  EXPECT_EQ(Zug->ZugStatus, 2);
  EXPECT_EQ(Zug->LetzteFahrstrasse, 0);
  // once the train has started a click does nothing
  Gestartet.clear();
  // Stop state 2 means the train has left; the click then changes neither the signal nor the
  // route.
  Halt->HaltestelleZustand = 2;
  const int vorher = e->Stellung0;
  e->SignalTasteClick(e->ImageLinks);
  EXPECT_EQ(e->Stellung0, vorher);
  EXPECT_TRUE(Gestartet.isEmpty());
}

TEST_F(BlockAnzeigeTest, ZugZuweisenUndEntfernen) {
  TGleisBildElement *e = Anzeige(1);
  e->GleisKontaktNr = 12;
  e->ZugZuweisen(0);
  // Index 7 is outside ZugListe, so the assignment from the previous line stays.
  e->ZugZuweisen(7); // outside ZugListe: nothing
  EXPECT_EQ(e->ZugZeiger.data(), Zug);
  EXPECT_EQ(Zug->HaltestelleNr, 0);
  EXPECT_EQ(Zug->AktuellerKontakt, 12);
  EXPECT_EQ(ZugVerfolgungListe, QList<TZug *>{Zug});
  // Assigning the same train again does not add a second tracking entry.
  e->ZugZuweisen(0);
  EXPECT_EQ(ZugVerfolgungListe.size(), 1);

  // Under external control the question names the virtual address; answering No keeps the train
  // and its external flag.
  Zug->ExterneKontrolle = true;
  Zug->VirtuelleAdresse = 77;
  P.Dialoge.Erwarte("Zug : Lok1 wird aus Haltestelle Nord entfernt\rZug war unter Externe Kontrolle : Virt Addr 77",
                    mrNo);
  e->ZugEntfernen(false, true);
  EXPECT_EQ(e->ZugZeiger.data(), Zug);
  EXPECT_TRUE(Zug->ExterneKontrolle);

  // With a route recorded on the left and its signal at 1, removal clears the route to 999, puts
  // the signal to 0 and sends position 0 to both accessories, 5 then 6.
  e->FahrstrasseNr0 = 1;
  e->SetSignalLinks(1);
  Sonde.Liste.clear();
  P.Dialoge.Erwarte("Zug : Lok1 wird aus Haltestelle Nord entfernt", mrYes);
  e->ZugEntfernen(false, true);
  EXPECT_EQ(e->ZugZeiger.data(), nullptr);
  EXPECT_FALSE(Zug->ExterneKontrolle);
  EXPECT_EQ(Zug->HaltestelleNr, 999);
  EXPECT_TRUE(ZugVerfolgungListe.isEmpty());
  EXPECT_EQ(e->FahrstrasseNr0, 999);
  EXPECT_EQ(e->Stellung0, 0);
  EXPECT_EQ(Sonde.Paare(WM_MAG), (QList<QPair<int, int>>{{5, 0}, {6, 0}}));
  e->ZugEntfernen(true, true); // nothing without a train, no question
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

TEST_F(BlockAnzeigeTest, AnsichtAlsBild) {
  // Writes a picture only when the variable names a folder; otherwise the test is skipped.
  const QString ordner = qEnvironmentVariable("KALVATRON_TEST_BILDER");
  if (ordner.isEmpty()) GTEST_SKIP() << "KALVATRON_TEST_BILDER not set";
  LokAnzeigeEinstellung = "LoknameAnzeigen";
  TGleisBildElement *a = Anzeige(1);
  a->ZugZuweisen(0);
  Halt->Fahrtrichtung = 1;
  TGleisBildElement *b = Anzeige(0);
  Halt->HaltestelleHierNichtFahren = true;
  QImage bild(140, 60, QImage::Format_RGB32);
  bild.fill(Qt::lightGray);
  QPainter p(&bild);
  p.drawImage(5, 5, Bild(a));
  p.drawImage(5, 35, Bild(b));
  p.end();
  // The picture is scaled by four before saving so single pixels can be seen.
  EXPECT_TRUE(bild.scaled(bild.size() * 4).save(ordner + "/blockanzeige.png"));
}

}  // namespace KALVATRON_DATEI
