// Damaged stops and routes files: every variant is read without a crash or hang, the file read is
// never written over, and the program's lists stay usable (they are written out again).

#include "HaltestellenTestHilfe.h"
#include "plattform/FuzzMutationen.h"

namespace KALVATRON_DATEI {

namespace {

class FuzzHaltestellen : public THaltestellenWelt {
protected:
  void SetUp() override {
    THaltestellenWelt::SetUp();
    Dialoge.AllesBeantworten(mrOk);
    Zug(7, 100, 1);
    Zug(12, 80, 0);
    Element(2, 5, 1);
    Element(4, 5, 2);
  }
};

} // namespace

TEST_F(FuzzHaltestellen, HaltestellenDateiWirdNurGelesen) {
  const QByteArray gut = DateiBytes(GoldenOrdner() + "Haltestellen.hs2");
  ASSERT_FALSE(gut.isEmpty());
  const QString p = Pfad("Projekte/Test/Test.hs2");
  for (const TMutation &m : FuzzMutationen(gut)) {
    Schreiben("Projekte/Test/Test.hs2", m.Bytes);
    HaltestellenLaden(p);
    EXPECT_EQ(DateiBytes(p), m.Bytes) << m.Name.toStdString();
    HaltestellenDateiZeilen();
    HaltestellenLoeschen();
  }
}

TEST_F(FuzzHaltestellen, FahrstrassenDateiWirdNurGelesen) {
  const QByteArray stopps = DateiBytes(GoldenOrdner() + "Haltestellen.hs2");
  const QString p = Pfad("Projekte/Test/Test.Fs4");
  for (const char *name : {"Fahrstrassen_027.Fs4", "Fahrstrassen_021.Fs4"}) {
    const QByteArray gut = DateiBytes(GoldenOrdner() + name);
    ASSERT_FALSE(gut.isEmpty()) << name;
    for (const TMutation &m : FuzzMutationen(gut, 10)) {
      Schreiben("Projekte/Test/Test.hs2", stopps);
      ASSERT_TRUE(HaltestellenLaden(Pfad("Projekte/Test/Test.hs2")));
      Schreiben("Projekte/Test/Test.Fs4", m.Bytes);
      FahrstrassenLaden(p);
      EXPECT_EQ(DateiBytes(p), m.Bytes) << name << " " << m.Name.toStdString();
      FahrstrassenDateiZeilen();
      HaltestellenLoeschen();
    }
  }
}

}  // namespace KALVATRON_DATEI
