// The kinds table and the track geometry.

#include "gleisbild/GleisBildArten.h"

#include <QMap>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

// GleisBildArt gives a symbol number's class, and GleisBildNamensPrefix the start of its element
// name; 0, negative numbers, numbers above 102 and unused numbers such as 15, 57 and 80 give class
// 0 and an empty prefix.
TEST(GleisBildArten, KlasseUndNamensPrefix) {
  struct Fall { int Nr; int Art; const char *Prefix; };
  const Fall faelle[] = {
      {1, 3, "Element_Signal_"},  {12, 3, "Element_Signal_"},   {13, 2, "Bahnubergang_"},
      {15, 0, ""},                {16, 6, "AblaufsteuerungTaste_"}, {21, 1, "Element_Gleis_"},
      {48, 1, "Element_Gleis_"},  {49, 7, "Bahnubergang_"},     {50, 8, "Bahnubergang_"},
      {51, 7, "Bahnubergang_"},   {52, 8, "Bahnubergang_"},     {53, 5, "Element_Uberfu_"},
      {55, 4, "Element_KreuzW_"}, {57, 0, ""},                  {58, 5, "Element_Kreuzu_"},
      {62, 2, "Element_Weiche_"}, {79, 2, "Element_Weiche_"},   {80, 0, ""},
      {82, 4, "Element_KreuzW_"}, {99, 10, "Element_LokAnz_"},  {102, 10, "Element_LokAnz_"},
      {103, 0, ""},               {0, 0, ""},                   {-4, 0, ""},
  };
  for (const Fall &f : faelle) {
    EXPECT_EQ(GleisBildArt(f.Nr), f.Art) << f.Nr;
    EXPECT_EQ(GleisBildNamensPrefix(f.Nr), QString::fromLatin1(f.Prefix)) << f.Nr;
  }
}

// The text is built from symbol number, accessory number and position; symbols with nothing to
// switch (78, 13, 21) give an empty string.
TEST(GleisBildArten, StatusTexte) {
  EXPECT_EQ(GleisBildStellenText(3, 7, 0), "Signal 7 Rot");
  EXPECT_EQ(GleisBildStellenText(3, 7, 1), "Signal 7 Grun");
  EXPECT_EQ(GleisBildStellenText(62, 12, 0), "Weiche 12 Gerade");
  EXPECT_EQ(GleisBildStellenText(77, 12, 1), "Weiche 12 Abbiegen");
  // the double slip's words are the other way round
  EXPECT_EQ(GleisBildStellenText(55, 4, 0), "Doppelkreuzweiche 4 Abbiegen");
  EXPECT_EQ(GleisBildStellenText(83, 4, 1), "Doppelkreuzweiche 4 Gerade");
  EXPECT_EQ(GleisBildStellenText(78, 4, 1), "");
  EXPECT_EQ(GleisBildStellenText(13, 4, 1), "");
  EXPECT_EQ(GleisBildStellenText(21, 4, 1), "");
}

// Directions run 1 to 8 clockwise from north (1 north, 3 east, 7 west); GleisBildAusfahrt returns
// the direction of travel on leaving the cell, or 0 when the piece gives no way.
TEST(GleisBildArten, Geometrie) {
  struct Fall { int Nr; int D; int Stellung; int L; int F; };
  const Fall faelle[] = {
      {21, 3, 0, 3, 0},  {21, 1, 0, 0, 0},  {22, 5, 0, 5, 0},  {47, 6, 0, 6, 0},
      {23, 3, 0, 0, 0},  {35, 2, 0, 3, 0},  {35, 7, 0, 6, 0},  {35, 3, 0, 0, 0},
      {46, 3, 0, 5, 0},  {53, 1, 0, 1, 1},  {53, 3, 0, 3, 0},  {58, 2, 0, 2, 0},
      {59, 8, 0, 8, 0},  {59, 2, 0, 0, 0},
      // double slip 55: straight on at 0, onto the other line at 1
      {55, 7, 0, 7, 0},  {55, 7, 1, 6, 1},  {55, 2, 1, 3, 1},  {82, 1, 1, 8, 1},
      // turnout 62: facing 7, branch 8
      {62, 7, 0, 7, 0},  {62, 7, 1, 8, 1},  {62, 3, 0, 3, 0},  {62, 3, 1, 3, 0},
      {62, 4, 0, 3, 1},  {62, 1, 0, 0, 0},
      // turnout 70: facing 4, branch 3
      {70, 4, 1, 3, 1},  {70, 7, 0, 8, 1},
      {78, 3, 0, 0, 0},  {79, 3, 1, 0, 0},  {99, 3, 0, 0, 0},  {15, 3, 0, 0, 0},
  };
  for (const Fall &f : faelle) {
    // F starts at −1 so that the test also checks that F is written when the call returns 0.
    int F = -1;
    EXPECT_EQ(GleisBildAusfahrt(f.Nr, f.D, f.Stellung, &F), f.L)
        << f.Nr << " D " << f.D << " S " << f.Stellung;
    EXPECT_EQ(F, f.F) << f.Nr << " D " << f.D << " S " << f.Stellung;
  }
  // every way can be driven back
  for (int n = 1; n <= 102; ++n)
    for (int s = 0; s <= 1; ++s)
      for (int d = 1; d <= 8; ++d)
        if (const int L = GleisBildAusfahrt(n, d, s)) {
          const int zurueck = GleisBildAusfahrt(n, RichtungUmkehren(L), s);
          // Turnouts 62..77 are skipped: trailing through one gives the way regardless of
          // position, so the way back from the branch at position 0 does not return to the entry.
          if (n >= 62 && n <= 77) continue; // trailing through a turnout ignores its position
          EXPECT_EQ(zurueck, RichtungUmkehren(d)) << n << " D " << d << " S " << s;
        }
}

// What a route piece takes from the table beyond the way out: dead ends, the overpass's unmarked
// line, the cells a route search remembers, the turnouts whose position the piece keeps.
TEST(GleisBildArten, WegFuerDieFahrstrasse) {
  // GleisBildWeg bundles the exit L with dead-end, marking, remember and keep-position flags for
  // the route search.
  struct Fall { int Nr; int D; int Stellung; int L; bool Sackgasse; bool Aktiv; bool Merken; bool Behalten; };
  const Fall faelle[] = {
      {21, 3, 0, 3, false, true, false, false},
      {23, 3, 0, 0, true, true, false, false},  {26, 5, 0, 0, true, true, false, false},
      {78, 3, 0, 0, false, true, false, false}, {15, 3, 0, 0, false, true, false, false},
      {57, 3, 0, 0, false, true, false, false}, {84, 3, 0, 0, false, true, false, false},
      // overpasses: 53 leaves its north-south line unmarked, 54 its east-west line
      {53, 3, 0, 3, false, true, false, false}, {53, 5, 0, 5, false, false, false, false},
      {54, 7, 0, 7, false, false, false, false}, {54, 1, 0, 1, false, true, false, false},
      // crossings are remembered whatever the way, even where they give none
      {58, 1, 0, 1, false, true, true, false},  {58, 3, 0, 0, false, true, true, false},
      {61, 8, 1, 8, false, true, true, false},
      // double slips at 0 on either line, not at 1 and not off their lines
      {55, 7, 0, 7, false, true, true, false},  {55, 7, 1, 6, false, true, false, false},
      {83, 6, 0, 6, false, true, true, false},  {83, 3, 0, 0, false, true, false, false},
      // turnouts at their points at 0; 73..77 keep their position there, trailing nothing
      {62, 7, 0, 7, false, true, true, false},  {62, 7, 1, 8, false, true, false, false},
      {62, 3, 0, 3, false, true, false, false}, {72, 8, 0, 8, false, true, true, false},
      {73, 2, 0, 2, false, true, true, true},   {73, 2, 1, 3, false, true, false, true},
      {77, 4, 1, 5, false, true, false, true},  {73, 7, 1, 6, false, true, false, false},
      {79, 4, 0, 0, false, true, false, false},
  };
  // SCOPED_TRACE labels every failing field with the symbol, direction and position of its case.
  for (const Fall &f : faelle) {
    const TGleisBildWeg w = GleisBildWeg(f.Nr, f.D, f.Stellung);
    SCOPED_TRACE(testing::Message() << f.Nr << " D " << f.D << " S " << f.Stellung);
    EXPECT_EQ(w.L, f.L);
    EXPECT_EQ(w.Sackgasse, f.Sackgasse);
    EXPECT_EQ(w.Aktiv, f.Aktiv);
    EXPECT_EQ(w.Merken, f.Merken);
    EXPECT_EQ(w.StellungBehalten, f.Behalten);
  }
}

// The whole geometry table written out once more, by symbol: every entering direction, both
// positions. Ways are "D>L" (F 1 marked "D>L*"); every direction not listed
// gives no way on.
TEST(GleisBildArten, GanzeTabelle) {
  // Each row lists symbols that share a way table, as text for position 0 and position 1.
  struct Zeile { QList<int> Nr; const char *Stellung0; const char *Stellung1; };
  const Zeile tabelle[] = {
      {{1, 3, 5, 7, 13, 16, 21, 27, 28, 29, 30, 49, 50}, "3>3 7>7", "3>3 7>7"},
      {{2, 4, 6, 8, 14, 17, 22, 31, 32, 33, 34, 51, 52}, "1>1 5>5", "1>1 5>5"},
      {{9, 11, 47}, "2>2 6>6", "2>2 6>6"},
      {{10, 12, 48}, "4>4 8>8", "4>4 8>8"},
      {{35}, "2>3 7>6", "2>3 7>6"}, {{36}, "3>4 8>7", "3>4 8>7"}, {{37}, "4>3 7>8", "4>3 7>8"},
      {{38}, "3>2 6>7", "3>2 6>7"}, {{39}, "5>4 8>1", "5>4 8>1"}, {{40}, "2>1 5>6", "2>1 5>6"},
      {{41}, "1>2 6>5", "1>2 6>5"}, {{42}, "1>8 4>5", "1>8 4>5"}, {{43}, "5>3 7>1", "5>3 7>1"},
      {{44}, "1>3 7>5", "1>3 7>5"}, {{45}, "3>1 5>7", "3>1 5>7"}, {{46}, "1>7 3>5", "1>7 3>5"},
      {{53, 54}, "3>3 7>7 1>1* 5>5*", "3>3 7>7 1>1* 5>5*"},
      {{58, 60}, "1>1 5>5 2>2 6>6", "1>1 5>5 2>2 6>6"},
      {{59, 61}, "1>1 5>5 4>4 8>8", "1>1 5>5 4>4 8>8"},
      {{55}, "7>7 3>3 6>6 2>2", "7>6* 3>2* 6>7* 2>3*"},
      {{56}, "7>7 3>3 4>4 8>8", "7>8* 3>4* 4>3* 8>7*"},
      {{82}, "1>1 5>5 8>8 4>4", "1>8* 5>4* 8>1* 4>5*"},
      {{83}, "1>1 5>5 2>2 6>6", "1>2* 5>6* 2>1* 6>5*"},
      {{23, 24, 25, 26, 15, 18, 19, 20, 57, 78, 79, 80, 81, 84, 90, 98, 99}, "", ""},
  };
  // turnouts 62..77: P facing, B branch
  const int P[16] = {7, 3, 3, 7, 1, 1, 5, 5, 4, 6, 8, 2, 2, 8, 6, 4};
  const int B[16] = {8, 2, 4, 6, 2, 8, 6, 4, 3, 7, 7, 3, 1, 1, 5, 5};
  QList<Zeile> alle(std::begin(tabelle), std::end(tabelle));
  QList<QByteArray> texte;
  for (int i = 0; i < 16; ++i) {
    // rp and rb are p and b reversed, (x + 3) % 8 + 1; for 62, p = 7 and b = 8 give rp = 3 and rb
    // = 4, so position 0 reads "7>7 3>3 4>3*" and position 1 reads "7>8* 3>3 4>3*". Trailing from
    // the back or from the branch always leaves at rp.
    const int p = P[i], b = B[i], rp = (p + 3) % 8 + 1, rb = (b + 3) % 8 + 1;
    texte << QStringLiteral("%1>%1 %2>%2 %3>%2*").arg(p).arg(rp).arg(rb).toLatin1()
          << QStringLiteral("%1>%2* %3>%3 %4>%3*").arg(p).arg(b).arg(rp).arg(rb).toLatin1();
  }
  // The rows keep const char pointers into texte, so texte must stay unchanged and alive while
  // alle is used.
  for (int i = 0; i < 16; ++i) alle.append({{62 + i}, texte[2 * i].constData(), texte[2 * i + 1].constData()});
  for (const Zeile &z : alle)
    for (int n : z.Nr)
      for (int s = 0; s <= 1; ++s) {
        // soll maps an entering direction to its exit and F; a direction not listed gives {0, 0}
        // through value().
        QMap<int, QPair<int, int>> soll;
        for (const QString &w : QString::fromLatin1(s ? z.Stellung1 : z.Stellung0).split(' ', Qt::SkipEmptyParts))
          soll[w.section('>', 0, 0).toInt()] = {w.section('>', 1).remove('*').toInt(), w.endsWith('*') ? 1 : 0};
        for (int d = 1; d <= 8; ++d) {
          int f = -1;
          const int L = GleisBildAusfahrt(n, d, s, &f);
          EXPECT_EQ(L, soll.value(d).first) << n << " D " << d << " S " << s;
          EXPECT_EQ(f, soll.value(d).second) << n << " D " << d << " S " << s;
          // Only symbols 23..26 report a dead end, for every direction.
          EXPECT_EQ(GleisBildWeg(n, d, s).Sackgasse, n >= 23 && n <= 26) << n << " D " << d;
        }
      }
}

// Level crossings 49 and 50, and 51 and 52, name each other as partners; other symbols give 0.
TEST(GleisBildArten, BahnuebergangPartner) {
  EXPECT_EQ(BahnuebergangPartnerNr(49), 50);
  EXPECT_EQ(BahnuebergangPartnerNr(50), 49);
  EXPECT_EQ(BahnuebergangPartnerNr(51), 52);
  EXPECT_EQ(BahnuebergangPartnerNr(52), 51);
  EXPECT_EQ(BahnuebergangPartnerNr(13), 0);
  EXPECT_EQ(BahnuebergangPartnerRichtung(49), 5);
  EXPECT_EQ(BahnuebergangPartnerRichtung(50), 1);
  EXPECT_EQ(BahnuebergangPartnerRichtung(51), 3);
  EXPECT_EQ(BahnuebergangPartnerRichtung(52), 7);
  EXPECT_EQ(RichtungUmkehren(1), 5);
  EXPECT_EQ(RichtungUmkehren(5), 1);
  EXPECT_EQ(RichtungUmkehren(8), 4);
}

}  // namespace KALVATRON_DATEI
