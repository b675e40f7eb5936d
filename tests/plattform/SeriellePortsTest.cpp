// The system's serial ports listed ahead on a worker thread: the list taken afterwards is the one
// a listing on the spot gives, and an installed service is asked as before.

#include "plattform/SeriellePorts.h"

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

class TFestePorts : public TSeriellePortsDienst {
public:
  QStringList Ports() override { return {QStringLiteral("/dev/ttyFest")}; }
};

TEST(SeriellePorts, VorausGelistetWieSofortGelistet) {
  const QStringList Sofort = SeriellePortsDienst().Ports();
  QStringList Sortiert = Sofort;
  Sortiert.sort();
  Sortiert.removeDuplicates();
  EXPECT_EQ(Sofort, Sortiert);

  SeriellePortsVorbereiten();
  SeriellePortsVorbereiten(); // a second call while the first list waits changes nothing
  EXPECT_EQ(SeriellePortsDienst().Ports(), Sofort);
  EXPECT_EQ(SeriellePortsDienst().Ports(), Sofort) << "taken once, then listed on the spot again";

  TFestePorts Fest;
  TSeriellePortsDienst *Alt = SeriellePortsDienstSetzen(&Fest);
  SeriellePortsVorbereiten();
  EXPECT_EQ(SeriellePortsDienst().Ports(), QStringList{QStringLiteral("/dev/ttyFest")});
  SeriellePortsDienstSetzen(Alt);
  EXPECT_EQ(SeriellePortsDienst().Ports(), Sofort);
}

} // namespace

}  // namespace KALVATRON_DATEI
