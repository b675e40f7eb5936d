// Damaged answers of the box and a damaged settings file: every decoder and the file reader keep
// their promises (P50xPruefung.h) for the fake box's answers cut, flipped and overwritten.

#include "P50xPruefung.h"
#include "plattform/FuzzMutationen.h"

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

TEST(FuzzP50x, BeschaedigteAntwortenUndEinstellungsdatei) {
  int Faelle = 0;
  for (const auto &[Name, Saat] : P50xSaaten()) {
    ASSERT_TRUE(P50xPruefen(Saat).isEmpty()) << Name.toStdString();
    for (const TMutation &M : FuzzMutationen(Saat.mid(1))) {
      const QByteArray Eingabe = Saat.left(1) + M.Bytes;
      const QString Grund = P50xPruefen(Eingabe);
      EXPECT_TRUE(Grund.isEmpty()) << Name.toStdString() << " / " << M.Name.toStdString() << ": "
                                   << Grund.toStdString() << " " << Eingabe.toHex().toStdString();
      ++Faelle;
    }
  }
  EXPECT_GT(Faelle, 200);
}

// The seeds themselves decode to what the box reported.
TEST(FuzzP50x, SaatenSindGanzeAntworten) {
  for (const auto &[Name, Saat] : P50xSaaten()) {
    if (quint8(Saat[0]) == 7) continue;
    auto D = P50xDecoder(quint8(Saat[0]));
    EXPECT_EQ(D->Fuettern(Saat.mid(1)), Saat.size() - 1) << Name.toStdString();
    EXPECT_EQ(int(D->Stand()), int(P50x::TStand::Fertig)) << Name.toStdString();
  }
}

}  // namespace KALVATRON_DATEI
