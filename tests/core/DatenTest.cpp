/*
 * Checks that RasterBerechnen places grid cells 21 px apart from the given origin.
 */
#include "core/Daten.h"

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

TEST(Daten, RasterPositionen) {
  RasterBerechnen(8, 30);
  EXPECT_EQ(RasterPos[1][1], QPoint(9, 31));
  // For example, cell 60,33 is 8+1260-20 = 1248 and 30+693-20 = 703.
  EXPECT_EQ(RasterPos[60][33], QPoint(8 + 21 * 60 - 20, 30 + 21 * 33 - 20));
}

}  // namespace KALVATRON_DATEI
