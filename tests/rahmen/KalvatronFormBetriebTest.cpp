// The main window's operation view: clearing all routes, the block displays' signal buttons, and
// the direction-swap panel of turnouts, signals and crossings.

#include "BusRekorder.h"
#include "FahrzeugDienstProtokoll.h"
#include "LogBuchRekorder.h"
#include "TestProgramm.h"
#include "core/BildListen.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/UmkehrPanel.h"
#include "haltestellen/Haltestelle.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/RahmenDienste.h"

#include <QCheckBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Builds a plain plan element of symbol Nr at the given column and row. All magnet numbers are
// zero, and the stop slot that Anzeige fills gets 999, so the element belongs to no stop. Drehen
// is passed through, and RichtungTauschen sees it again as the panel checkbox's starting state.
TGleisBildElement *Neu(int Nr, int Spalte, int Zeile, bool Drehen = false) {
  return GleisBildElementErzeugen(Nr, Spalte, Zeile, 0, 0, 0, 0, 0, 999, Drehen, false, false, QString(),
                                  QString(), false, false);
}

// Builds a block display of symbol 99 + Layout, so layouts 0 to 3 give symbols 99 to 102. Mag0 and
// Mag1 are its two signal accessory numbers, and Halt is the stop number it is linked to. In the
// route test, Halt 0 ties the display to the stop "Nord".
TGleisBildElement *Anzeige(int Layout, int Spalte, int Zeile, int Halt, int Mag0, int Mag1) {
  return GleisBildElementErzeugen(99 + Layout, Spalte, Zeile, 0, 0, Mag0, Mag1, 0, Halt, false, false, false,
                                  QString(), QString(), false, false);
}

// Renders the button's icon at 20x20 and converts it to ARGB32. Two QImage values are equal only
// when size, format and pixels all match, so both helpers must produce the same format for
// comparisons to work.
QImage IconBild(const QToolButton *t) {
  return t->icon().pixmap(20, 20).toImage().convertToFormat(QImage::Format_ARGB32);
}
// Entry Nr of the main window's speed-button image list, converted to the same format as IconBild
// so that a button can be compared with a list picture.
QImage ListenBild(int Nr) {
  return HauptfensterBilder()->SpeedBtnPanelImageList.Bild(Nr).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Each test starts in operation mode (GleisbildModus 1) with empty global train and stop lists.
// Objects a test creates go into Zuege and Halte, which own them for deletion.
class BetriebTest : public ::testing::Test {
protected:
  void SetUp() override {
    HaltestelleListe.clear();
    ZugListe.clear();
    GleisbildModus = 1;
    CentraleTyp = 0;
  }
  // Every element's train pointer is cleared before the trains are deleted, so no element is left
  // pointing at a freed train. The mode and the display setting that SignalTastenAnpassen changes
  // are restored afterwards.
  void TearDown() override {
    for (TGleisBildElement *e : GleisBildElemente()) e->ZugZeiger = nullptr;
    ZugListe.clear();
    qDeleteAll(Zuege);
    qDeleteAll(Halte);
    HaltestelleListe.clear();
    GleisbildModus = 0;
    SignaleOhneMagnetArtNrAnzeigen = true;
  }
  // Registers the train in the global ZugListe, with ZugIndex set to its position there; the first
  // train gets 0, and that index is the key of its WM_LOKSPEED message. Speed is stored as quint8,
  // so values above 255 wrap.
  TZug *Zug(const QString &Name, int Speed) {
    auto *z = new TZug(nullptr);
    z->ZugName = Name;
    z->ZugIndex = int(ZugListe.size());
    z->Speed = quint8(Speed);
    ZugListe << z;
    Zuege << z;
    return z;
  }
  // HaltestelleNr is the stop's position in HaltestelleListe, which is the number a display's Halt
  // argument refers to.
  THaltestelle *Halt(const QString &Name) {
    auto *h = new THaltestelle();
    h->NameSetzen(Name);
    h->HaltestelleName = Name;
    h->HaltestelleNr = int(HaltestelleListe.size());
    HaltestelleListe << h;
    Halte << h;
    return h;
  }

  TTestProgramm P;
  // Records only accessory and loco-speed messages from the bus, so other traffic does not disturb
  // the expected lists.
  TBusRekorder Bus{"Bus", {WM_MAG, WM_LOKSPEED}};
  QList<TZug *> Zuege;
  QList<THaltestelle *> Halte;
};

// ---- clearing all routes

TEST_F(BetriebTest, AlleFahrstrassenLoeschen) {
  // The three cases are: "No" is answered; "Yes" with no trains, stops or displays; and "Yes" with
  // a full scene of two trains, two stops, two displays and a route through a turnout.
  enum TFall { Nein, JaOhneHalte, JaMitHalten };
  for (TFall fall : {Nein, JaOhneHalte, JaMitHalten}) {
    SCOPED_TRACE(int(fall));
    TFahrzeugDienstProtokoll<TRahmenFahrzeugDienst> fahrzeuge;
    // a turnout outside every route, locked
    TGleisBildElement *abseits = Neu(62, 30, 20);
    abseits->WeicheGesperrt = true;
    TZug *faehrt = nullptr, *steht = nullptr;
    THaltestelle *nord = nullptr, *sued = nullptr;
    TFahrstrasse *route = nullptr;
    TGleisBildElement *weiche = nullptr, *anzeigeNord = nullptr, *anzeigeSued = nullptr;
    if (fall != JaOhneHalte) {
      faehrt = Zug("Lok1", 40);
      steht = Zug("Lok2", 0);
      nord = Halt("Nord");
      sued = Halt("Sued");
      anzeigeNord = Anzeige(1, 2, 2, 0, 5, 6);
      anzeigeSued = Anzeige(1, 2, 4, 1, 7, 8);
      weiche = Neu(62, 10, 2);
      // Linking matches displays to stops by stop number. The assertion checks that "Nord" got its
      // display before any state is placed on it.
      GleisBildVerknuepfen();
      ASSERT_EQ(nord->HaltestelleElement, anzeigeNord);
      anzeigeNord->ZugZeiger = faehrt;
      faehrt->ZugStatus = 2;
      faehrt->AutomaticAktiv = true;
      anzeigeSued->ZugZeiger = steht;
      steht->ZugStatus = 1;
      steht->AutomaticAktiv = true;
      // The route belongs to "Nord" and is marked as set. Its only real cell is at (10,2), where
      // the turnout lies.
      route = FahrstrasseHinzufugen(nord, "Nord-Sued");
      route->FahrstrasseZustand = 2;
      FahrstrasseElement stueck;
      stueck.PosX = 10;
      stueck.PosY = 2;
      stueck.Aktiv = true;
      FahrstrasseElement leer = stueck; // an empty cell and one outside the grid are passed over
      leer.PosX = 11;
      FahrstrasseElement draussen = stueck;
      draussen.PosX = 99;
      route->FahrstrasseElementListe = {stueck, leer, draussen};
      weiche->DurchfahrtZug = "Lok1";
      weiche->HaltZug = "Lok1";
      weiche->WeicheGesperrt = true;
      weiche->FahrstrasseGesetzt = true;
      nord->HaltestelleBelegt = true;
      nord->ReservierteFahrstrasse = route;
      nord->HaltestelleZustand = 2;
      nord->WarteZeitAbgelaufen = false;
      // The north display refers to the route in slot 0 and the south display in slot 1. After the
      // clear, all four slots of both displays must read 999.
      anzeigeNord->FahrstrasseHaltestelleNr0 = 1;
      anzeigeNord->FahrstrasseNr0 = 0;
      anzeigeSued->FahrstrasseHaltestelleNr1 = 0;
      anzeigeSued->FahrstrasseNr1 = 0;
      // Disabled here so that the clear has to enable it again.
      anzeigeSued->ImageRechts->setEnabled(false);
    }
    // Only messages sent by the click itself are compared.
    Bus.Liste.clear();
    P.Dialoge.Erwarte(QString::fromUtf8("Alle Züge anhalten und\ralle Fahrstrassen lösschen ?"),
                      fall == Nein ? mrNo : mrYes);
    KalvatronForm->SpeedBAlleFahrstrassenLoesschen->click();
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);

    // On "No", nothing changes: no bus traffic, no row refresh, and every lock and reservation
    // stays as it was.
    if (fall == Nein) {
      EXPECT_TRUE(Bus.Liste.isEmpty());
      EXPECT_TRUE(abseits->WeicheGesperrt);
      EXPECT_TRUE(weiche->WeicheGesperrt);
      EXPECT_TRUE(weiche->FahrstrasseGesetzt);
      EXPECT_EQ(faehrt->Speed, 40);
      EXPECT_EQ(faehrt->ZugStatus, 2);
      EXPECT_EQ(nord->ReservierteFahrstrasse, route);
      EXPECT_EQ(route->FahrstrasseZustand, 2);
      EXPECT_EQ(anzeigeNord->FahrstrasseNr0, 0);
      EXPECT_TRUE(fahrzeuge.Aufrufe.isEmpty());
    } else if (fall == JaOhneHalte) {
      EXPECT_FALSE(abseits->WeicheGesperrt);
      EXPECT_TRUE(Bus.Liste.isEmpty());
      EXPECT_TRUE(fahrzeuge.Aufrufe.isEmpty());
    } else {
      EXPECT_FALSE(abseits->WeicheGesperrt);
      // the moving train stops first (key: its index), then both signals of each display go red
      const QList<TBusRekorder::TEintrag> soll = {{WM_LOKSPEED, 0, 0}, {WM_MAG, 5, 0}, {WM_MAG, 6, 0},
                                                  {WM_MAG, 7, 0},      {WM_MAG, 8, 0}};
      // Lok2 was already at speed 0 and gets no speed message; only the message keyed 0 (Lok1's
      // index) appears.
      EXPECT_EQ(Bus.Liste, soll);
      EXPECT_EQ(faehrt->Speed, 0);
      for (TZug *z : {faehrt, steht}) {
        EXPECT_EQ(z->ZugStatus, 0);
        EXPECT_FALSE(z->AutomaticAktiv);
      }
      // Both trains' rows are refreshed, in list order.
      const QStringList zeilen = {"ZugZeileAktualisieren(Lok1)", "ZugZeileAktualisieren(Lok2)"};
      EXPECT_EQ(fahrzeuge.Aufrufe.filter("ZugZeileAktualisieren"), zeilen);
      for (THaltestelle *h : {nord, sued}) {
        EXPECT_FALSE(h->HaltestelleBelegt);
        EXPECT_EQ(h->ReservierteFahrstrasse, nullptr);
        EXPECT_EQ(h->HaltestelleZustand, 0);
        EXPECT_TRUE(h->WarteZeitAbgelaufen);
      }
      for (TGleisBildElement *a : {anzeigeNord, anzeigeSued}) {
        EXPECT_EQ(a->FahrstrasseHaltestelleNr0, 999);
        EXPECT_EQ(a->FahrstrasseNr0, 999);
        EXPECT_EQ(a->FahrstrasseHaltestelleNr1, 999);
        EXPECT_EQ(a->FahrstrasseNr1, 999);
        EXPECT_EQ(a->Stellung0, 0);
        EXPECT_EQ(a->Stellung1, 0);
        for (QToolButton *t : {a->ImageLinks, a->ImageRechts}) {
          EXPECT_TRUE(t->isEnabled());
          EXPECT_EQ(t->toolTip(), "Signal");
        }
      }
      EXPECT_EQ(route->FahrstrasseZustand, 0);
      EXPECT_TRUE(weiche->DurchfahrtZug.isEmpty());
      EXPECT_TRUE(weiche->HaltZug.isEmpty());
      EXPECT_FALSE(weiche->WeicheGesperrt);
      EXPECT_FALSE(weiche->FahrstrasseGesetzt);
    }
    // tear down this case's plan and objects
    for (TGleisBildElement *e : GleisBildElemente()) {
      e->ZugZeiger = nullptr;
      if (e->Art == 10) TGleisBildElement::Freigeben(e);
      else e->Loeschen();
    }
    ZugListe.clear();
    qDeleteAll(Zuege);
    Zuege.clear();
    qDeleteAll(Halte);
    Halte.clear();
    HaltestelleListe.clear();
  }
}

// ---- signal buttons of the block displays

TEST_F(BetriebTest, SignalTastenAnpassen) {
  // One row per display layout, setting and pair of magnet numbers, with the expected button state
  // and the WM_MAG messages sent as (number, value) pairs.
  struct TFall {
    int Layout;
    bool Ohne;        // SignaleOhneMagnetArtNrAnzeigen
    int Mag0, Mag1;
    bool LinksFrei, RechtsFrei;   // enabled afterwards (buttons that exist)
    bool Links46, Rechts46;       // picture 46 afterwards
    QList<QPair<int, int>> Gesendet;
  };
  // With the setting on every button starts disabled, without it enabled and green, so that
  // what the adaptation changes and what it leaves shows.
  const TFall faelle[] = {
      {0, true, 5, 6, false, false, false, false, {}},
      {0, false, 0, 0, false, false, false, false, {}},
      {1, true, 5, 6, true, true, false, false, {{5, 0}, {6, 0}}},
      {1, true, 0, 0, true, true, false, false, {}},
      {1, false, 0, 6, false, true, true, false, {}},
      {1, false, 5, 0, true, false, false, true, {}},
      {1, false, 0, 0, false, false, true, true, {}},
      {1, false, 5, 6, true, true, false, false, {}},
      {2, true, 5, 6, false, true, false, false, {{6, 0}}},
      {2, false, 5, 0, false, false, false, true, {}},
      {2, false, 0, 6, false, true, false, false, {}},
      {3, true, 5, 6, true, false, false, false, {{5, 0}}},
      {3, false, 0, 6, false, false, true, false, {}},
      {3, false, 5, 0, true, false, false, false, {}},
  };
  // The assertion makes sure the two pictures differ, otherwise every picture comparison below
  // would prove nothing.
  const QImage bild46 = ListenBild(46), gruen = ListenBild(16);
  ASSERT_NE(bild46, gruen);
  for (const TFall &f : faelle) {
    SCOPED_TRACE(QStringLiteral("Layout %1 ohne %2 mag %3/%4").arg(f.Layout).arg(f.Ohne).arg(f.Mag0).arg(f.Mag1).toStdString());
    // Stop 999 ties the display to no stop.
    TGleisBildElement *a = Anzeige(f.Layout, 2, 2, 999, f.Mag0, f.Mag1);
    ASSERT_NE(a, nullptr);
    SignaleOhneMagnetArtNrAnzeigen = f.Ohne;
    // Layout 1 has both buttons, layout 3 only the left, layout 2 only the right, and layout 0
    // none. A missing button is null, which is why the loop and Unberuehrt skip null pointers.
    const bool links = f.Layout == 1 || f.Layout == 3, rechts = f.Layout == 1 || f.Layout == 2;
    for (QToolButton *t : {a->ImageLinks, a->ImageRechts}) {
      if (!t) continue;
      t->setEnabled(!f.Ohne);
      SignalTasteBildSetzen(t, 16);
    }
    // Both positions start at 1, so a reset to 0 becomes visible.
    a->Stellung0 = a->Stellung1 = 1;
    // the plain end of a display with one signal (if it has a button) is left alone
    auto Unberuehrt = [&](QToolButton *t) {
      if (!t) return;
      EXPECT_EQ(t->isEnabled(), !f.Ohne);
      EXPECT_EQ(IconBild(t), gruen);
    };
    Bus.Liste.clear();
    // Example row {1,false,0,6}: with the setting off, the left end has magnet 0 and ends disabled
    // with picture 46, while the right end keeps magnet 6 and stays enabled and green. With the
    // setting on, magnets 5 and 6 send {5,0},{6,0}, and magnets 0 and 0 send nothing.
    KalvatronForm->SignalTastenAnpassen();
    EXPECT_EQ(Bus.Paare(WM_MAG), f.Gesendet);
    if (links) {
      EXPECT_EQ(a->ImageLinks->isEnabled(), f.LinksFrei);
      EXPECT_EQ(IconBild(a->ImageLinks) == bild46, f.Links46);
      if (f.Ohne) {
        EXPECT_EQ(a->Stellung0, 0);
      } else if (!f.Links46) {
        EXPECT_EQ(IconBild(a->ImageLinks), gruen);
      }
    } else {
      Unberuehrt(a->ImageLinks);
    }
    if (rechts) {
      EXPECT_EQ(a->ImageRechts->isEnabled(), f.RechtsFrei);
      EXPECT_EQ(IconBild(a->ImageRechts) == bild46, f.Rechts46);
      if (f.Ohne) {
        EXPECT_EQ(a->Stellung1, 0);
      } else if (!f.Rechts46) {
        EXPECT_EQ(IconBild(a->ImageRechts), gruen);
      }
    } else {
      Unberuehrt(a->ImageRechts);
    }
    TGleisBildElement::Freigeben(a);
  }
}

// ---- the direction-swap panel

TEST_F(BetriebTest, RichtungTauschen) {
  TLogBuchRekorder log;
  TUmkehrPanel *panel = KalvatronForm->UmkehrPanel;
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(KalvatronForm->Steuerelement("UmkehrPanel"), panel);
  // The panel has a fixed size of 220x40.
  EXPECT_EQ(panel->size(), QSize(220, 40));
  struct TFall {
    int Symbol;
    bool Vorher;
    int Antwort;
    bool Nachher;
  };
  // a turnout, a single level crossing, a signal and a double slip
  const TFall faelle[] = {{62, false, mrYes, true}, {62, false, mrNo, false}, {13, true, mrYes, false},
                          {1, true, mrNo, true},    {55, false, mrYes, true}};
  // The state flips only when the answer is "Yes": for symbol 62, "Yes" turns false into true,
  // "No" leaves it false, and for symbol 13, "Yes" turns true into false.
  for (const TFall &f : faelle) {
    SCOPED_TRACE(f.Symbol);
    TGleisBildElement *e = Neu(f.Symbol, 6, 6, f.Vorher);
    ASSERT_NE(e, nullptr);
    e->show();
    // Cleared so that the check below shows that swapping the direction does not mark the plan as
    // changed.
    GleisplanGeaendert = false;
    // Only log lines written after this point are checked.
    const int debugVorher = int(log.DebugZeilen().size());
    QTest::mouseClick(e, Qt::RightButton);
    ASSERT_TRUE(panel->isVisible());
    // The panel opens 20 pixels to the right of the clicked element, at the same height.
    EXPECT_EQ(panel->pos(), QPoint(e->x() + 20, e->y()));
    EXPECT_EQ(panel->CheckboxRichtungtauschen->isChecked(), f.Vorher);
    EXPECT_EQ(panel->CheckboxRichtungtauschen->text(), "Richtung tauschen");
    P.Dialoge.Erwarte(QString::fromUtf8("Stell-Richtung der Weiche ändern?"), f.Antwort);
    QTest::mouseClick(panel->CheckboxRichtungtauschen, Qt::LeftButton);
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
    EXPECT_EQ(e->StellungDrehen, f.Nachher);
    EXPECT_FALSE(GleisplanGeaendert);
    EXPECT_FALSE(panel->isVisible());
    const QStringList neu = log.DebugZeilen().mid(debugVorher);
    // A "StellungDrehen" debug line appears only when the swap is confirmed and ends switched on.
    // Symbol 13 with "Yes" ends false and writes no such line.
    EXPECT_EQ(neu.contains("StellungDrehen"), f.Nachher && f.Antwort == mrYes);
    e->Loeschen();
  }
}

// Right-clicking a turnout opens the panel; any later press on another element or on the
// background closes it.
TEST_F(BetriebTest, RichtungTauschenVerschwindetBeiJedemDruck) {
  TUmkehrPanel *panel = KalvatronForm->UmkehrPanel;
  TGleisBildElement *weiche = Neu(62, 6, 6);
  TGleisBildElement *gleis = Neu(21, 8, 6);
  weiche->show();
  gleis->show();
  // The background has to be visible to receive the mouse click.
  KalvatronForm->HintergrundPaintBox->show();
  // a right click on a plain track opens nothing
  QTest::mouseClick(gleis, Qt::RightButton);
  EXPECT_FALSE(panel->isVisible());
  // a press on another element, on the plan's background (also in the editor) hides it
  QTest::mouseClick(weiche, Qt::RightButton);
  ASSERT_TRUE(panel->isVisible());
  QTest::mouseClick(gleis, Qt::LeftButton);
  EXPECT_FALSE(panel->isVisible());
  for (int modus : {1, 2}) {
    // The panel is always opened in operation mode; the mode switches to the tested value only
    // before the background press at (600,500).
    GleisbildModus = 1;
    QTest::mouseClick(weiche, Qt::RightButton);
    ASSERT_TRUE(panel->isVisible());
    GleisbildModus = modus;
    QTest::mouseClick(KalvatronForm->HintergrundPaintBox, Qt::LeftButton, {}, QPoint(600, 500));
    EXPECT_FALSE(panel->isVisible()) << modus;
  }
  // an element that leaves the plan while the panel is open leaves nothing behind
  GleisbildModus = 1;
  QTest::mouseClick(weiche, Qt::RightButton);
  weiche->Loeschen();
  P.Dialoge.Erwarte(QString::fromUtf8("Stell-Richtung der Weiche ändern?"), mrYes);
  // Clicking the checkbox after its element has been deleted still closes the panel.
  QTest::mouseClick(panel->CheckboxRichtungtauschen, Qt::LeftButton);
  EXPECT_FALSE(panel->isVisible());
  gleis->Loeschen();
}

} // namespace

}  // namespace KALVATRON_DATEI
