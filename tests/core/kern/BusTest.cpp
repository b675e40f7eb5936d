// The bus without any window: receivers in the order they joined, nested broadcasts completed
// first, a failing handler logged and passed over, a receiver gone is no longer reached.

#include "BusMitschrift.h"
#include "LogBuchRekorder.h"
#include "core/Bus.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace KALVATRON_DATEI {

namespace {

TEST(Bus, ZustellungInAnmeldeReihenfolgeVerschachteltZuerst) {
  QStringList Reihe;
  TBusKernRekorder A("A"), B("B");
  // A answers the first message with a broadcast of its own: it reaches A and B before the outer
  // message reaches B.
  A.BeiEmpfang = [&](const TNachricht &N) {
    Reihe << QString("A:%1").arg(N.Msg);
    if (N.Msg == WM_VERBINDEN) NachrichtAnAlle(WM_VERBUNDEN, 3, 0);
  };
  B.BeiEmpfang = [&](const TNachricht &N) { Reihe << QString("B:%1").arg(N.Msg); };
  NachrichtAnAlle(WM_VERBINDEN, 3, 0, "Text");
  EXPECT_EQ(Reihe, (QStringList{QString("A:%1").arg(WM_VERBINDEN), QString("A:%1").arg(WM_VERBUNDEN),
                                QString("B:%1").arg(WM_VERBUNDEN), QString("B:%1").arg(WM_VERBINDEN)}));
  ASSERT_EQ(B.Liste.size(), 2);
  EXPECT_EQ(B.Liste[1], TBusMitschrift::TEintrag(WM_VERBINDEN, 3, 0, "Text"));
}

TEST(Bus, FehlerImEmpfaengerWirdGeloggtUndDieZustellungGehtWeiter) {
  TLogBuchRekorder Log;
  TBusKernRekorder A("Werfer"), B("B");
  A.BeiEmpfang = [](const TNachricht &) { throw std::runtime_error("kaputt"); };
  NachrichtAnAlle(WM_MAG, 5, 1);
  EXPECT_EQ(B.Anzahl(WM_MAG, 5), 1);
  ASSERT_EQ(Log.Zeilen().size(), 1);
  EXPECT_EQ(Log.Zeilen()[0], "WM_MAG in Werfer: kaputt");
}

TEST(Bus, EinGegangenerEmpfaengerWirdNichtMehrErreicht) {
  auto A = std::make_unique<TBusKernRekorder>("A");
  TBusKernRekorder B("B");
  const qsizetype Vorher = EmpfaengerListe().size();
  A.reset();
  EXPECT_EQ(EmpfaengerListe().size(), Vorher - 1);
  NachrichtAnAlle(WM_S88_CHANGE, 1, 2);
  EXPECT_EQ(B.Paare(WM_S88_CHANGE), (QList<QPair<int, int>>{{1, 2}}));
}

} // namespace

}  // namespace KALVATRON_DATEI
