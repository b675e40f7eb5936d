// The Intellibox kernel over the real serial port: the fake box answers on a pseudo-terminal pair
// from its own thread while the kernel's reads wait in the main thread. The time base stays
// virtual; each cycle's exchanges run on the wire in real time.

#include "FakeIntellibox.h"
#include "plattform/Pfade.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ib/IbStation.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TZiel : public TIBStationsZiel {
public:
  TIBStation *Station = nullptr;
  QStringList Bus;
  QMap<int, int> Kontakt;
  QList<TLokDaten> Lokdaten;
  void Protokoll(const QString &) override {}
  void StatusPanel(int, const QString &) override {}
  void PowerAnzeigen(bool) override {}
  void HeissAnzeigen(bool) override {}
  void VersionAnzeigen() override {}
  void FensterZeigen() override {}
  void Meldung(const QString &Text) override { Bus << QStringLiteral("Meldung ") + Text; }
  void StationVerbunden() override { Bus << QStringLiteral("WM_VERBUNDEN"); }
  void VerbindenFertig() override { Bus << QStringLiteral("WM_VERBINDENFERTIG"); }
  void VerbindenFehlgeschlagen() override { Bus << QStringLiteral("WM_VERBINDENERROR"); }
  void PowerGemeldet(bool An) override { Station->ZeigePower(An ? 1 : 0); }
  void PowerAusSenden() override { Station->PowerAus(); }
  void StationGetrennt() override { Bus << QStringLiteral("WM_GETRENNT"); }
  void MagnetGemeldet(int Nummer, int Position) override {
    Bus << QStringLiteral("WM_MAG_CHANGE %1 %2").arg(Nummer).arg(Position);
  }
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

  QTemporaryDir Ordner;
  TFakeIntellibox Fake;
  TIBSerialPort Port;
  TZiel Ziel;
  TIBStation Station{Port, Ziel};
  QString FAlterPfad;
};

TEST_F(IbSerial, AnmeldungFahrenMeldungenStilleUndAusstecken) {
  Fake.Box.PowerSetzen(true);
  Fake.Geteilt = true; // every answer byte by byte
  Station.Verbinden();
  Vor(3000);
  Vor(3000);
  ASSERT_TRUE(Station.IBVerbunden) << Ziel.Bus.join(QLatin1Char(',')).toStdString();
  EXPECT_EQ(Station.VersionTexte[5], QStringLiteral("0102030405"));
  Vor(4000);
  EXPECT_TRUE(Ziel.Bus.contains(QStringLiteral("WM_VERBINDENFERTIG")));
  Fake.Geteilt = false;

  TIBZug Z;
  Z.Adresse = 3;
  Z.Speed = 90;
  Z.Richtung = 1;
  Station.LokSpeed(Z);
  Vor(50);
  EXPECT_EQ(Fake.Box.Lok(3).Speed, 90);
  Station.XTrnt(261, 0);
  EXPECT_EQ(Fake.Box.Weiche(261), 0);

  Fake.Box.SensorSetzen(2, 0x01, 0x00);
  Fake.Box.LokEreignis(300, 12, 0, true, 0);
  Vor(50);
  EXPECT_EQ(Ziel.Kontakt.value(24), 1);
  ASSERT_EQ(Ziel.Lokdaten.size(), 1);
  EXPECT_EQ(Ziel.Lokdaten[0].Adresse, 300);

  // silence inside an event list ends only that cycle
  Fake.Box.StoerungSetzen(0xCB, TFakeIntelliboxModell::TStoerung::Kurz);
  Fake.Box.SensorSetzen(3, 0x80, 0x00);
  Vor(50);
  EXPECT_EQ(Station.FehlZyklen, 1);
  EXPECT_FALSE(Ziel.Kontakt.contains(33));
  Fake.Box.SensorSetzen(3, 0x80, 0x00);
  Vor(50);
  EXPECT_EQ(Station.FehlZyklen, 0);
  EXPECT_EQ(Ziel.Kontakt.value(33), 1);

  // unplugged: the link counts as lost after ten failed cycles
  Fake.Ausstecken();
  for (int i = 0; i < 20 && Station.IBVerbunden; ++i) Vor(50);
  EXPECT_FALSE(Station.IBVerbunden);
  EXPECT_EQ(Ziel.Bus.last(), QStringLiteral("WM_GETRENNT"));
}

} // namespace
