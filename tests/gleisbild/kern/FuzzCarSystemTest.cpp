// Damaged car-system files: the reader stops at the bad line with its message, keeps the tiles
// read before it, and never reads past what the header could hold.

#include "gleisbild/CarSystemDatei.h"
#include "plattform/FuzzMutationen.h"
#include "plattform/TextDatei.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

TEST(FuzzCarSystem, BeschaedigteDateienGebenIhrenFehler) {
  QList<TCarSystemEintrag> gut;
  gut << TCarSystemEintrag{"Strasse1", 10, 20, 3, 2, 5, true, false}
      << TCarSystemEintrag{"Strasse2", 100, 20, 1, 1, 0, false, true};
  TTextSchreiber s;
  for (const QString &z : TCarSystemDatei::Zeilen(gut)) s.WriteLn(z);
  for (const TMutation &m : FuzzMutationen(s.Bytes())) {
    TCarSystemDatei d;
    const bool ok = d.LesenAusBytes(m.Bytes);
    if (!ok) {
      EXPECT_FALSE(d.Fehler.isEmpty()) << m.Name.toStdString();
    } else if (std::none_of(d.Elemente.begin(), d.Elemente.end(),
                            [](const TCarSystemEintrag &e) { return e.Left < 0 || e.Top < 0; })) {
      // (Negative positions: see NegativePositionKommtZurueck.)
      EXPECT_EQ(d.Elemente.size(), d.AngekuendigteAnzahl) << m.Name.toStdString();
      TTextSchreiber w;
      for (const QString &z : TCarSystemDatei::Zeilen(d.Elemente)) w.WriteLn(z);
      TCarSystemDatei e;
      EXPECT_TRUE(e.LesenAusBytes(w.Bytes())) << m.Name.toStdString();
      EXPECT_EQ(e.Elemente, d.Elemente) << m.Name.toStdString();
    }
    // Every tile read takes at least six real lines (name and five numbers): none comes from
    // lines past the end.
    EXPECT_LE(d.Elemente.size() * 6, TextZeilen(Win1252Dekodieren(m.Bytes)).size()) << m.Name.toStdString();
  }
}

TEST(FuzzCarSystem, RiesigeAnzahlEndetAmDateiende) {
  TCarSystemDatei d;
  EXPECT_FALSE(d.LesenAusBytes("*** Carsystem ***\r\nAnzahl elemente : 999999999\r\nReserve\r\n"));
  EXPECT_TRUE(d.Elemente.isEmpty());
  EXPECT_FALSE(d.Fehler.isEmpty());
}

TEST(FuzzCarSystem, NegativePositionKommtZurueck) {
  TCarSystemDatei d;
  ASSERT_TRUE(d.LesenAusBytes("*** Carsystem ***\r\nAnzahl elemente : 001\r\nReserve\r\nA\r\nLeft -214\r\n"
                              "Top  0020\r\n1\r\n1\r\n0\r\n\r\n"));
  TTextSchreiber w;
  for (const QString &z : TCarSystemDatei::Zeilen(d.Elemente)) w.WriteLn(z);
  TCarSystemDatei e;
  EXPECT_TRUE(e.LesenAusBytes(w.Bytes()));
  EXPECT_EQ(e.Elemente, d.Elemente);
}

}  // namespace KALVATRON_DATEI
