// The grid: factory, names, neighbour links, block displays.

#include "BusRekorder.h"
#include "GleisBildDienstProtokoll.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/KalvatronForm.h"
#include "core/Nachrichten.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenForm.h"
#include "rahmen/RahmenDienste.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSet>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Builds a plain element of symbol Nr at (Spalte, Zeile) with every other factory argument zero or
// empty and stop number 999, the value the file tests show rejected stop numbers falling back to.
TGleisBildElement *Neu(int Nr, int Spalte, int Zeile) {
  return GleisBildElementErzeugen(Nr, Spalte, Zeile, 0, 0, 0, 0, 0, 999, false, false, false,
                                  QString(), QString(), false, false);
}

// Builds a block display: its symbol number is 99 + Layout, so layout 2 is symbol 101 (the
// "LokAnz_101" name below), and Mag0 and Mag1 become its left and right signal numbers, as the bus
// messages in AnzeigeSignaleStartenRotUndSenden show.
TGleisBildElement *Anzeige(int Layout, int Spalte, int Zeile, int Halt = 999, int Mag0 = 0,
                           int Mag1 = 0) {
  return GleisBildElementErzeugen(99 + Layout, Spalte, Zeile, 0, 0, Mag0, Mag1, 1, Halt, false,
                                  false, false, QString(), QString(), false, false);
}

// Freigeben only queues the deletion, so the link checks after it run this first to make the
// released element really gone.
void FreigabenAusfuehren() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Every link of every element on the plan is read through (a dangling one trips the sanitizer)
// and must name an element of the plan.
void LinksPruefen() {
  // The set gives the membership test in the loop below, so a link to an element no longer on the
  // plan is reported.
  const QList<TGleisBildElement *> plan = GleisBildElemente();
  const QSet<TGleisBildElement *> alle(plan.begin(), plan.end());
  for (TGleisBildElement *e : plan)
    for (int d = 1; d <= 8; ++d)
      if (TGleisBildElement *n = e->Nachbar(d)) {
        EXPECT_TRUE(alle.contains(n)) << e->Name().toStdString() << " direction " << d;
        EXPECT_GE(n->GleisBildNr, 0); // reads the neighbour
      }
}

// The probe records every WM_MAG bus message as (number, position) pairs, and Dienst lets a test
// hook the signal-button service; both are declared after P, so they are built after it and
// destroyed before it.
class GleisBildRasterTest : public ::testing::Test {
protected:
  TTestProgramm P;
  TBusRekorder Sonde{"MagSonde", {WM_MAG}};
  TGleisBildDienstProtokoll<TRahmenGleisBildDienst> Dienst;
};

} // namespace

TEST_F(GleisBildRasterTest, RasterPositionen) {
  // the main window fixes the origin (8 and 30 below its client top)
  EXPECT_EQ(RasterPos[1][1], QPoint(RasterLinks + 1, RasterOben + 1));
  // Cells are 20 pixels with a 21-pixel pitch: column 60 lies at RasterLinks + 1260 - 20 =
  // RasterLinks + 1240, and column 1 at RasterLinks + 1, which matches the first check.
  EXPECT_EQ(RasterPos[60][33], QPoint(RasterLinks + 21 * 60 - 20, RasterOben + 21 * 33 - 20));
  EXPECT_EQ(RasterPos[2][1].x() - RasterPos[1][1].x(), 21);
  // Symbol 62 is a switch: kind 2, name prefix "Element_Weiche", and the factory records it as the
  // newest element.
  TGleisBildElement *e = Neu(62, 12, 5);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->pos(), RasterPos[12][5]);
  EXPECT_EQ(e->size(), QSize(20, 20));
  EXPECT_EQ(e->Name(), "Element_Weiche_062_0012_0005");
  EXPECT_EQ(e->Art, 2);
  EXPECT_EQ(e->Stellung, 0);
  EXPECT_TRUE(e->isVisible());
  EXPECT_EQ(NeuesGleisBildElement.data(), e);
  EXPECT_EQ(KalvatronForm->FindComponent(e->Name()), e);
}

TEST_F(GleisBildRasterTest, FabrikLehntAb) {
  Neu(21, 3, 3);
  GleisBildVerknuepfen();
  // an occupied cell stops ordinary elements silently, so does a place outside the grid
  const struct { int Nr; int Spalte; int Zeile; } faelle[] = {
      {22, 3, 3}, {21, 0, 5}, {21, 61, 5}, {21, 5, 0}, {21, 5, 34}, {21, -3, -3}, {103, 5, 5}};
  // Each case is refused without a box: the occupied cell (3, 3), columns 0 and 61 and rows 0 and
  // 34 outside 1..60 × 1..33, a negative place, and symbol 103; the newest-element pointer is also
  // cleared each time.
  for (const auto &f : faelle) {
    EXPECT_EQ(Neu(f.Nr, f.Spalte, f.Zeile), nullptr) << f.Nr << " " << f.Spalte << " " << f.Zeile;
    EXPECT_TRUE(NeuesGleisBildElement.isNull());
  }
  // symbols without a kind get no name
  TGleisBildElement *x = Neu(15, 4, 4);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->Art, 0);
  EXPECT_TRUE(x->Name().isEmpty());
  EXPECT_EQ(P.Dialoge.Gezeigt().size(), 0);
}

TEST_F(GleisBildRasterTest, EindeutigeNamen) {
  // A clash appends digits one step at a time: b tries the base, which is taken, and gets base +
  // "1"; c finds both the base and base1 taken and gets base + "12"; EindeutigerName then returns
  // base + "123".
  TGleisBildElement *a = Neu(21, 12, 5), *b = Neu(21, 12, 5), *c = Neu(21, 12, 5);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->Name(), "Element_Gleis_021_0012_0005");
  EXPECT_EQ(b->Name(), "Element_Gleis_021_0012_00051");
  EXPECT_EQ(c->Name(), "Element_Gleis_021_0012_000512");
  EXPECT_EQ(EindeutigerName("Element_Gleis_021_0012_0005"), "Element_Gleis_021_0012_0005123");
  EXPECT_EQ(EindeutigerName("frei"), "frei");
  // block displays too
  TGleisBildElement *d1 = Anzeige(2, 12, 8), *d2 = Anzeige(2, 12, 8);
  ASSERT_TRUE(d1 && d2);
  EXPECT_EQ(d1->Name(), "Element_LokAnz_101_0012_0008");
  EXPECT_EQ(d2->Name(), "Element_LokAnz_101_0012_00081");
}

TEST_F(GleisBildRasterTest, KomponentenNamen) {
  // Symbol numbers take three digits and places four, zero-padded; wider values are kept whole
  // (12345), a minus sign is padded inside ("000-3"), and no range check applies, so row 999 still
  // gets a name.
  const struct { int Nr, Spalte, Zeile; const char *Name; } faelle[] = {
      {1, 1, 1, "Element_Signal_001_0001_0001"},   {62, 60, 33, "Element_Weiche_062_0060_0033"},
      {102, 0, 0, "Element_LokAnz_102_0000_0000"}, {13, 10, 999, "Bahnubergang_013_0010_0999"},
      {21, 12345, 7, "Element_Gleis_021_12345_0007"}, {21, -3, 5, "Element_Gleis_021_000-3_0005"},
      {16, 2, -12, "AblaufsteuerungTaste_016_0002_000-12"}, {15, 1, 1, ""},
  };
  for (const auto &f : faelle)
    EXPECT_EQ(GleisBildKomponentenName(f.Nr, f.Spalte, f.Zeile), QString::fromUtf8(f.Name))
        << f.Nr << " " << f.Spalte << " " << f.Zeile;
}

TEST_F(GleisBildRasterTest, NachbarnAmRand) {
  // the four corners of the grid, each with its 2 x 2 block
  const int ecken[4][2] = {{1, 1}, {59, 1}, {1, 32}, {59, 32}};
  // One 2 × 2 block in each corner of the 60 × 33 grid, so each element has neighbours only inside
  // its own block.
  for (const auto &e : ecken)
    for (int dx = 0; dx < 2; ++dx)
      for (int dy = 0; dy < 2; ++dy) ASSERT_NE(Neu(21, e[0] + dx, e[1] + dy), nullptr);
  GleisBildVerknuepfen();
  // Collects the directions in which (i, j) has a neighbour; the results below show the numbering
  // runs clockwise from 1 = north, through 3 = east, 5 = south and 7 = west.
  auto Links = [](int i, int j) {
    QSet<int> l;
    for (int d = 1; d <= 8; ++d)
      if (GleisBild[i][j]->Nachbar(d)) l << d;
    return l;
  };
  EXPECT_EQ(Links(1, 1), (QSet<int>{3, 4, 5}));
  EXPECT_EQ(Links(60, 1), (QSet<int>{5, 6, 7}));
  EXPECT_EQ(Links(1, 33), (QSet<int>{1, 2, 3}));
  EXPECT_EQ(Links(60, 33), (QSet<int>{1, 7, 8}));
  // (2, 2) is the inner element of the top-left block: only north, west and north-west are
  // occupied, since column 3 and row 3 are empty.
  EXPECT_EQ(Links(2, 2), (QSet<int>{1, 7, 8}));
  EXPECT_EQ(GleisBild[1][1]->NachbarSO, GleisBild[2][2]);
  EXPECT_EQ(GleisBild[60][33]->NachbarNW, GleisBild[59][32]);
  LinksPruefen();
}

TEST_F(GleisBildRasterTest, AnzeigePasstOderNicht) {
  // layout 0 at column 57 fits (57..60) and has no east neighbour
  TGleisBildElement *a = Anzeige(0, 57, 3);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Art, 10);
  EXPECT_EQ(a->GleisBildNr, 99);
  EXPECT_EQ(a->LokAnzeigeArt, 0);
  EXPECT_EQ(a->width(), 83);
  EXPECT_EQ(a->BildX, 99 * 21 - 20);
  EXPECT_EQ(a->toolTip(), "Test");
  // The track at 56 gives a west link, while the east side would be column 61, outside the grid.
  Neu(21, 56, 3);
  GleisBildVerknuepfen();
  for (int i = 57; i <= 60; ++i) EXPECT_EQ(GleisBild[i][3], a);
  EXPECT_EQ(a->NachbarO, nullptr);
  EXPECT_NE(a->NachbarW, nullptr);
  // layout 1 at column 56 is refused, so is a display on an occupied cell or outside the grid
  const struct { int Layout; int Spalte; int Zeile; } abgelehnt[] = {
      {1, 56, 5}, {0, 55, 3}, {3, 0, 5}, {2, 10, 34}};
  // Layout 1 needs six cells, so at 56 it would reach column 61; (0, 55, 3) overlaps the first
  // display, and the last two cases lie outside the grid. Each refusal shows one box, answered
  // here.
  for (const auto &f : abgelehnt) {
    P.Dialoge.Erwarte("Einfugen nicht möglich!!", mrYes);
    EXPECT_EQ(Anzeige(f.Layout, f.Spalte, f.Zeile), nullptr) << f.Layout << " " << f.Spalte;
  }
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  // Starting at column 55, six cells end exactly at column 60.
  ASSERT_NE(Anzeige(1, 55, 5), nullptr);
}

TEST_F(GleisBildRasterTest, AnzeigeSignaleStartenRotUndSenden) {
  // Layout 1 has both signals, layout 2 only the right one and layout 3 only the left one; d has
  // both numbers at 0.
  TGleisBildElement *a = Anzeige(1, 5, 5, 999, 21, 22);
  TGleisBildElement *b = Anzeige(2, 5, 7, 999, 23, 24);
  TGleisBildElement *c = Anzeige(3, 5, 9, 999, 25, 0);
  TGleisBildElement *d = Anzeige(1, 5, 11, 999, 0, 0);
  ASSERT_TRUE(a && b && c && d);
  // On creation each configured signal is sent red (0). Signal 23 is missing because layout 2 has
  // no left signal, and d sends nothing.
  EXPECT_EQ(Sonde.Paare(WM_MAG), (QList<QPair<int, int>>{{21, 0}, {22, 0}, {24, 0}, {25, 0}}));
  EXPECT_EQ(a->width(), 125);
  ASSERT_TRUE(a->ImageLinks && a->ImageRechts);
  EXPECT_EQ(a->ImageLinks->objectName(), "ImageLinks");
  // The right button takes the last 20 pixels of the 125-pixel layout 1 display: 125 - 20 = 105.
  EXPECT_EQ(a->ImageRechts->geometry(), QRect(105, 0, 20, 20));
  // The right button's Tag is 1 where it switches a signal and 2 on the plain end of layout 3, as
  // the clicks below show.
  EXPECT_EQ(a->ImageRechts->property("Tag").toInt(), 1);
  EXPECT_EQ(c->ImageRechts->property("Tag").toInt(), 2);
  EXPECT_EQ(a->ImageLinks->toolTip(), "Signal");

  // operation: the buttons of a display without a stop toggle its signals
  GleisbildModus = 1;
  // Only the messages sent by the clicks below are counted.
  Sonde.Liste.clear();
  a->ImageLinks->click();
  EXPECT_EQ(a->Stellung0, 1);
  c->ImageRechts->click(); // the plain end of layout 3 does nothing
  b->ImageRechts->click();
  EXPECT_EQ(b->Stellung1, 1);
  // Each click sends the new position (1) of its signal; the plain end of c sends nothing.
  EXPECT_EQ(Sonde.Paare(WM_MAG), (QList<QPair<int, int>>{{21, 1}, {24, 1}}));
  // a report for a signal changes only that signal; inverted signals store the inverse
  a->StellungDrehen1 = true;
  // With StellungDrehen1 set, a report of 0 for the right signal 22 is stored as 1; the left
  // signal is untouched, and reports send nothing to the bus (the count stays 2).
  TGleisBildElement::MessageStellung(a, 22, 0);
  EXPECT_EQ(a->Stellung1, 1);
  EXPECT_EQ(a->Stellung0, 1);
  TGleisBildElement::MessageStellung(a, 21, 0);
  EXPECT_EQ(a->Stellung0, 0);
  EXPECT_EQ(Sonde.Paare(WM_MAG).size(), 2);
  // a display without a left signal changes nothing
  b->SetSignalLinks(1);
  // Layout 2 has no left signal, so its position stays 0, yet the status line still names signal
  // 23 as red.
  EXPECT_EQ(b->Stellung0, 0);
  EXPECT_EQ(GleisBildLetzterStatus, "Signal 23 Rot ");
}

TEST_F(GleisBildRasterTest, AnzeigeNachbarnUndLoeschen) {
  // Layout 0 at column 8 covers 8..11, so the elements sit just east (12), just west (7) and above
  // its second cell (9, 4).
  TGleisBildElement *a = Anzeige(0, 8, 5);
  TGleisBildElement *rechts = Neu(21, 12, 5);
  TGleisBildElement *links = Neu(21, 7, 5);
  TGleisBildElement *ueber = Neu(21, 9, 4);
  GleisBildVerknuepfen();
  EXPECT_EQ(a->NachbarO, rechts);
  EXPECT_EQ(a->NachbarW, links);
  EXPECT_EQ(rechts->NachbarW, a);
  EXPECT_EQ(ueber->NachbarS, a);
  // Its own north link stays null although (9, 4) is occupied, so the display does not take the
  // element above its second cell.
  EXPECT_EQ(a->NachbarN, nullptr);

  // Loeschen empties all four cells and clears every link pointing at a, without a rebuild.
  a->Loeschen();
  for (int i = 8; i <= 11; ++i) EXPECT_EQ(GleisBild[i][5], nullptr);
  EXPECT_EQ(rechts->NachbarW, nullptr);
  EXPECT_EQ(links->NachbarO, nullptr);
  EXPECT_EQ(ueber->NachbarS, nullptr);
  // After the deferred deletion, LinksPruefen reads every remaining link, so one left pointing at
  // a would be caught.
  TGleisBildElement::Freigeben(a);
  FreigabenAusfuehren();
  LinksPruefen();
}

TEST_F(GleisBildRasterTest, HaltestelleKenntIhreAnzeige) {
  auto *h = new THaltestelle(HaltestellenForm);
  HaltestelleListe.append(h);
  // Stop number 0 ties this display to h, the first stop in HaltestelleListe; the one with 999 has
  // no stop.
  TGleisBildElement *a = Anzeige(1, 10, 10, 0);
  TGleisBildElement *ohne = Anzeige(0, 10, 12, 999);
  ASSERT_TRUE(a && ohne);
  GleisBildVerknuepfen();
  EXPECT_EQ(h->HaltestelleElement.data(), a);
  a->Loeschen();
  // The stop's pointer is cleared by Loeschen itself, while a still exists until it is released.
  EXPECT_TRUE(h->HaltestelleElement.isNull());
  TGleisBildElement::Freigeben(a);
  FreigabenAusfuehren();
  // h leaves the global list before it is deleted, so no later code can reach it.
  HaltestelleListe.removeAll(h);
  delete h;
}

// Moving a block display with elements all around it, then deleting it: no link may be left
// pointing at it (run under the sanitizers: a dangling link is read by LinksPruefen).
TEST_F(GleisBildRasterTest, AnzeigeVerschiebenUndLoeschenOhneHaengendeLinks) {
  // Layout 1 at (10, 10) covers columns 10..15; the loop surrounds it with tracks on rows 9 and 11
  // and columns 9 and 16, and (30, 21) lies below the last cell of its new place.
  TGleisBildElement *a = Anzeige(1, 10, 10);
  ASSERT_NE(a, nullptr);
  for (int i = 9; i <= 16; ++i) {
    Neu(21, i, 9);
    Neu(21, i, 11);
  }
  Neu(21, 9, 10);
  Neu(21, 16, 10);
  Neu(21, 30, 21);
  GleisBildVerknuepfen();
  ASSERT_EQ(GleisBild[12][9]->NachbarS, a);
  // (16, 11) reaches a diagonally through the cell (15, 10).
  ASSERT_EQ(GleisBild[16][11]->NachbarNW, a);

  // move in mode 3 to (25, 20)
  GleisbildModus = 3;
  // The drag offset equals the pixel distance between the two cells, so the drop lands exactly on
  // column 25, row 20.
  const QPoint start = a->mapToGlobal(QPoint(40, 10));
  const QPoint ziel = start + (RasterPos[25][20] - RasterPos[10][10]);
  auto Maus = [&](QEvent::Type t, QPoint g, Qt::MouseButton b, Qt::MouseButtons bs) {
    QMouseEvent e(t, QPointF(a->mapFromGlobal(g)), QPointF(g), b, bs, Qt::NoModifier);
    QApplication::sendEvent(a, &e);
  };
  Maus(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
  Maus(QEvent::MouseMove, ziel, Qt::NoButton, Qt::LeftButton);
  Maus(QEvent::MouseButtonRelease, ziel, Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(a->PosX, 25);
  ASSERT_EQ(a->PosY, 20);
  // The six old cells are freed and the six new ones, 25..30, are filled.
  for (int i = 10; i <= 15; ++i) EXPECT_EQ(GleisBild[i][10], nullptr);
  for (int i = 25; i <= 30; ++i) EXPECT_EQ(GleisBild[i][20], a);
  for (TGleisBildElement *e : GleisBildElemente())
    for (int d = 1; d <= 8; ++d)
      if (e->Nachbar(d) == a) { EXPECT_TRUE(e->PosY != 9 && e->PosY != 11) << e->Name().toStdString(); }
  // After the move, a's own links describe its new place, but other elements do not yet point at
  // it.
  EXPECT_EQ(a->NachbarO, nullptr); // (31, 20) is empty
  EXPECT_EQ(GleisBild[30][21]->NachbarN, nullptr); // made by the next rebuild

  // Only the rebuild makes (30, 21) link north to a, and every link to a now comes from rows
  // 19..21.
  GleisBildVerknuepfen();
  EXPECT_EQ(GleisBild[30][21]->NachbarN, a);
  for (TGleisBildElement *e : GleisBildElemente())
    for (int d = 1; d <= 8; ++d)
      if (e->Nachbar(d) == a) { EXPECT_TRUE(e->PosY >= 19 && e->PosY <= 21) << e->Name().toStdString(); }
  a->Loeschen();
  TGleisBildElement::Freigeben(a);
  FreigabenAusfuehren();
  LinksPruefen();
  // A second rebuild after the delete must not recreate any link from the grid.
  GleisBildVerknuepfen();
  LinksPruefen();
}

TEST_F(GleisBildRasterTest, SignalTasteAnEinerHaltestelle) {
  auto *h = new THaltestelle(HaltestellenForm);
  HaltestelleListe.append(h);
  // Stop 0 ties the display to h; signals 51 (left) and 52 (right).
  TGleisBildElement *a = Anzeige(1, 10, 10, 0, 51, 52);
  ASSERT_NE(a, nullptr);
  GleisbildModus = 1;
  SignalSchalten = false;
  int gerufen = 0;
  Dienst.BeiSignalTasteMitHaltestelle = [&](TGleisBildElement *, int) { ++gerufen; };
  // With SignalSchalten off, the right button switches 52 without calling the stop hook; with it
  // on, the left button switches 51 and calls the hook once.
  Sonde.Liste.clear();
  a->ImageRechts->click();
  EXPECT_EQ(a->Stellung1, 1);
  EXPECT_EQ(gerufen, 0);
  SignalSchalten = true;
  a->ImageLinks->click();
  EXPECT_EQ(a->Stellung0, 1);
  EXPECT_EQ(gerufen, 1);
  // the train has started: nothing
  h->HaltestelleZustand = 2;
  // In stop state 2 a click neither switches, sends, nor calls the hook.
  a->ImageLinks->click();
  EXPECT_EQ(a->Stellung0, 1);
  EXPECT_EQ(gerufen, 1);
  EXPECT_EQ(Sonde.Paare(WM_MAG), (QList<QPair<int, int>>{{52, 1}, {51, 1}}));
  // The hook and the flag are global, so they are reset before the test ends.
  Dienst.BeiSignalTasteMitHaltestelle = nullptr;
  SignalSchalten = false;
  HaltestelleListe.removeAll(h);
  delete h;
}

}  // namespace KALVATRON_DATEI
