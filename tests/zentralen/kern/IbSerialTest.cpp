// The Intellibox kernel over the real serial port: the fake box answers on a pseudo-terminal pair
// from its own thread and its bytes reach the kernel by the port's ready-read signal. The time base
// stays virtual; while an answer is awaited, the clock moves no faster than real time, so the
// kernel's waits hold as they would on the wire.

#include "FakeIntellibox.h"
#include "plattform/Pfade.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ib/IbStation.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

class TZiel : public TIBStationsZiel {
public:
  TIBStation *Station = nullptr;
  QStringList Bus;
  int Unbekannt = 0;
  QList<bool> Verbunden;
  QMap<int, int> Kontakt;
  QList<TLokDaten> Lokdaten;
  void Protokoll(const QString &) override {}
  void StatusPanel(int, const QString &) override {}
  void PowerAnzeigen(bool) override {}
  void HeissAnzeigen(bool) override {}
  void VersionAnzeigen() override {}
  void FensterZeigen() override {}
  void Meldung(const QString &Text) override { Bus << QStringLiteral("Meldung ") + Text; }
  void PowerUnbekannt() override { ++Unbekannt; }
  void VerbundenAnzeigen(bool V) override { Verbunden << V; }
  int AnzahlGleiskontakte() override { return 96; }
  void SetKontakt(int Nr, int State) override { Kontakt[Nr] = State; }
  bool ZugdatenGeladen() override { return true; }
  void LokDatenGeaendert(const TLokDaten &D) override { Lokdaten << D; }
  QList<int> ZuegeMitFunktionen9_16(int) override { return {}; }
  void Funktionen9_16Setzen(int, quint8) override {}
};

class IbSerial : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Ordner.isValid());
    FAlterPfad = ProgrammPfad();
    ProgrammPfadSetzen(Ordner.path() + QLatin1Char('/'));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Ordner.path() + QStringLiteral("/settings"));
    QString Fehler;
    ASSERT_TRUE(Fake.Starten(&Fehler)) << Fehler.toStdString();
    ASSERT_TRUE(Verbindung_Speichern(Ordner.path() + QStringLiteral("/Data/Verbindung.ib1"), Fake.Port(),
                                     QStringLiteral("19200")));
    Ziel.Station = &Station;
  }
  void TearDown() override { ProgrammPfadSetzen(FAlterPfad); }
  void Vor(qint64 Ms) { TZeitBasis::Instanz().Vorruecken(Ms); }
  // Ms on the virtual clock in steps of 10 ms; a step waits (real time, handling events) while an
  // answer is awaited.
  void Lauf(qint64 Ms) {
    TZeitBasis &Z = TZeitBasis::Instanz();
    const qint64 Ende = Z.Jetzt() + Ms;
    while (Z.Jetzt() < Ende) {
      if (Station.WartetAufAntwort()) BisMitStation([&] { return !Station.WartetAufAntwort(); }, 10);
      Vor(qMin<qint64>(10, Ende - Z.Jetzt()));
    }
  }

  QTemporaryDir Ordner;
  TFakeIntellibox Fake;
  TIBSerielleLeitung Port;
  TZiel Ziel;
  TIBStation Station{Port, Ziel};
  TIBBusFenster Bus{Station};
  QString FAlterPfad;
};

TEST_F(IbSerial, AnmeldungFahrenMeldungenStilleUndAusstecken) {
  Fake.Box.PowerSetzen(true);
  Fake.Geteilt = true; // every answer byte by byte
  Station.Verbinden();
  Lauf(3000);
  Lauf(3000 + 500); // the version question at 6 s, its answer on the wire
  ASSERT_TRUE(Station.IBVerbunden) << Bus.Texte.join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(Station.VersionTexte[5], QStringLiteral("0102030405"));
  Lauf(3500);
  EXPECT_TRUE(Bus.Texte.contains(QStringLiteral("WM_VERBINDENFERTIG")));
  Fake.Geteilt = false;

  TIBZug Z;
  Z.Adresse = 3;
  Z.Speed = 90;
  Z.Richtung = 1;
  Station.LokSpeed(Z);
  Lauf(100);
  EXPECT_EQ(Fake.Box.Lok(3).Speed, 90);
  Station.XTrnt(261, 0);
  Lauf(50);
  EXPECT_EQ(Fake.Box.Weiche(261), 0);

  Fake.Box.SensorSetzen(2, 0x01, 0x00);
  Fake.Box.LokEreignis(300, 12, 0, true, 0);
  Lauf(100);
  EXPECT_EQ(Ziel.Kontakt.value(24), 1);
  ASSERT_EQ(Ziel.Lokdaten.size(), 1);
  EXPECT_EQ(Ziel.Lokdaten[0].Adresse, 300);

  // a short event list ends only that cycle; the next one reads the module again
  Fake.Box.StoerungSetzen(0xCB, TFakeIntelliboxModell::TStoerung::Kurz);
  Fake.Box.SensorSetzen(3, 0x80, 0x00);
  for (int i = 0; i < 100 && Station.FehlZyklen == 0; ++i) Lauf(10);
  EXPECT_EQ(Station.FehlZyklen, 1);
  EXPECT_FALSE(Ziel.Kontakt.contains(33));
  Fake.Box.SensorSetzen(3, 0x80, 0x00);
  Lauf(TIBStation::RuheMs + 100);
  EXPECT_EQ(Station.FehlZyklen, 0);
  EXPECT_EQ(Ziel.Kontakt.value(33), 1);

  // unplugged: the link counts as lost after ten failed cycles
  Fake.Ausstecken();
  for (int i = 0; i < 100 && Station.IBVerbunden; ++i) Lauf(100);
  EXPECT_FALSE(Station.IBVerbunden);
  EXPECT_EQ(Bus.Texte.last(), QStringLiteral("WM_GETRENNT"));
}

} // namespace

}  // namespace KALVATRON_DATEI
