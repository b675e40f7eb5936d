// The turntable's points, its connection numbering, the neighbour search and the direction of a
// turn.

#include "gleisbild/DrehscheibeGeometrie.h"

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

// Positions 12, 24, 36 and 48 are the right, bottom, left and top of the ring. P0 lies at C plus
// Radius[0], so at 12 it is 280 + 260 = 540 on x, and at 36 it is 280 − 260 = 20.
TEST(DrehscheibeGeometrie, PunkteRechtsUntenLinksOben) {
  const TDrehscheibeGeometrie w = DrehscheibeGeometrieBerechnen(DrehscheibeFensterMasse(561));
  const TDrehscheibeGeometrie m = DrehscheibeGeometrieBerechnen(DrehscheibeElementMasse(125));
  // Negative products are cut towards zero: 36's P2 is 61, not 60.
  struct Fall { int n; QPoint P0, P2, P6, P9, MiniP0; };
  const Fall faelle[] = {
      {12, {540, 280}, {499, 293}, {500, 280}, {496, 241}, {119, 62}},
      {24, {280, 540}, {267, 499}, {280, 500}, {319, 496}, {62, 119}},
      {36, {20, 280}, {61, 267}, {60, 280}, {64, 319}, {5, 62}},
      {48, {280, 20}, {293, 61}, {280, 60}, {241, 64}, {62, 5}},
  };
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.n);
    EXPECT_EQ(w[f.n][0], f.P0);
    EXPECT_EQ(w[f.n][2], f.P2);
    EXPECT_EQ(w[f.n][6], f.P6);
    EXPECT_EQ(w[f.n][9], f.P9);
    EXPECT_EQ(m[f.n][0], f.MiniP0);
  }
}

// C is the width halved with the remainder dropped: 561 / 2 = 280 and 125 / 2 = 62.
TEST(DrehscheibeGeometrie, MasseAusDerBreite) {
  const TDrehscheibeMasse w = DrehscheibeFensterMasse(561);
  EXPECT_EQ(w.C, 280);
  EXPECT_EQ(w.Radius, (std::array<int, 13>{260, 0, 220, 240, 220, 240, 220, 245, 210, 220, 215, 146, 136}));
  const TDrehscheibeMasse m = DrehscheibeElementMasse(125);
  EXPECT_EQ(m.C, 62);
  EXPECT_EQ(m.Radius, (std::array<int, 13>{57, 0, 51, 57, 51, 57, 51, 62, 27, 51, 46, 34, 24}));
}

// The bridge's far end is position n + 24, taken round the ring of 48, and each end brings its two
// neighbours into the outline.
TEST(DrehscheibeGeometrie, BuhneUeberDenRingHinweg) {
  const TDrehscheibeGeometrie g = DrehscheibeGeometrieBerechnen(DrehscheibeFensterMasse(561));
  // At 1 the bridge's neighbours are 48 and 2, its far end 25 with 24 and 26.
  EXPECT_EQ(BuhneUmriss(g, 1), (QList<QPoint>{g[48][4], g[1][4], g[1][2], g[2][2], g[24][4], g[25][2], g[25][4],
                                              g[26][2]}));
  // At 30 the far end is 6, with 5 and 7.
  EXPECT_EQ(BuhneGleis(g, 30), (QList<QPoint>{g[30][6], g[6][6]}));
  // At 48 the far end is 48 + 24 − 48 = 24, so the outline reaches over to 23 and 25.
  EXPECT_EQ(BuhneUmriss(g, 48)[4], g[23][4]);
  EXPECT_EQ(BuhneUmriss(g, 48)[7], g[25][2]);
}

// By default connection n gets number n, address 213 + (n − 1) / 2 and output (n − 1) mod 2; for
// example, 48 gives 213 + 23 = 236 with output 1.
TEST(DrehscheibeAnschluesse, NummernUndAdressen) {
  TDrehscheibeAnschluesse a;
  AnschluesseVorbelegen(a);
  struct Fall { int n, Nr, Adresse, Ausgang; };
  for (const Fall &f : {Fall{1, 1, 213, 0}, Fall{2, 2, 213, 1}, Fall{3, 3, 214, 0}, Fall{47, 47, 236, 0},
                        Fall{48, 48, 236, 1}}) {
    EXPECT_EQ(a[f.n].AnschlussNr, f.Nr) << f.n;
    EXPECT_EQ(a[f.n].AnschlussAdresse, f.Adresse) << f.n;
    EXPECT_EQ(a[f.n].AnschlussAusgang, f.Ausgang) << f.n;
  }
  // Without connection 1 every later one moves up by one number.
  a[1].Vorhanden = false;
  AnschluesseNummerieren(a);
  for (const Fall &f : {Fall{1, 0, 0, 0}, Fall{2, 1, 213, 0}, Fall{3, 2, 213, 1}, Fall{4, 3, 214, 0},
                        Fall{48, 47, 236, 0}}) {
    EXPECT_EQ(a[f.n].AnschlussNr, f.Nr) << f.n;
    EXPECT_EQ(a[f.n].AnschlussAdresse, f.Adresse) << f.n;
    EXPECT_EQ(a[f.n].AnschlussAusgang, f.Ausgang) << f.n;
  }
  // Putting the connection back and renumbering restores the default numbers, addresses and
  // outputs.
  a[1].Vorhanden = true;
  AnschluesseNummerieren(a);
  EXPECT_EQ(a[48].AnschlussNr, 48);
  EXPECT_EQ(a[48].AnschlussAdresse, 236);
  EXPECT_EQ(a[48].AnschlussAusgang, 1);
}

// NachbarnSuchen returns the nearest present connection below (Links) and above (Rechts) a
// position, wrapping between 48 and 1.
TEST(DrehscheibeAnschluesse, NachbarnAufDemRing) {
  TDrehscheibeAnschluesse a;
  AnschluesseVorbelegen(a);
  struct Fall { QList<int> Vorhanden; int Position, Links, Rechts; };
  const Fall faelle[] = {
      {{}, 1, 48, 2},                // all: the ring wraps at 1
      {{}, 48, 47, 1},
      {{10, 20, 30, 40}, 10, 40, 20}, // the search passes over the missing ones
      {{10, 20, 30, 40}, 25, 20, 30}, // from a missing position
      {{7}, 7, 7, 7},                 // a single connection is its own neighbour
      {{7}, 30, 7, 7},
      {{0}, 5, 0, 0},                 // none at all
  };
  for (const Fall &f : faelle) {
    // An empty Vorhanden list means all 48 are present; {0} means none, since 0 is never a ring
    // position.
    for (int n = 1; n <= 48; ++n) a[n].Vorhanden = f.Vorhanden.isEmpty() || f.Vorhanden.contains(n);
    const TDrehscheibeNachbarn r = NachbarnSuchen(a, f.Position);
    EXPECT_EQ(r.Links, f.Links) << f.Position;
    EXPECT_EQ(r.Rechts, f.Rechts) << f.Position;
    // IrgendeinAnschluss is true exactly when the search found a neighbour.
    EXPECT_EQ(IrgendeinAnschluss(a), f.Links != 0);
  }
}

// 2 turns towards higher numbers and 1 towards lower. From 1, 47 is 2 steps down against 46 up, so
// the answer is 1; 25 is 24 steps either way, and that tie gives 2, as does a target equal to the
// position.
TEST(DrehscheibeAnschluesse, DrehrichtungKuerzererWegGleichstandHoch) {
  struct Fall { int Ziel, Position, Drehung; };
  const Fall faelle[] = {{47, 1, 1}, {25, 1, 2}, {2, 1, 2}, {24, 1, 2}, {26, 1, 1},
                         {1, 48, 2}, {48, 1, 1}, {6, 30, 2}, {5, 5, 2}};
  for (const Fall &f : faelle) EXPECT_EQ(DrehungBestimmen(f.Ziel, f.Position), f.Drehung) << f.Ziel << " from " << f.Position;
}

}  // namespace KALVATRON_DATEI
