// The connection settings file under a wrong-case name: the real file is read and written, and
// each read or write resolves the name once (the default file and its folder included).

#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "zentralen/StationsEinstellungen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {
const QString Titel = QStringLiteral("Verbindung mit ECOS 2  erstellt ");

QByteArray Inhalt(const QString &Pfad) {
  QByteArray b;
  EXPECT_TRUE(DateiLesen(Pfad, b));
  return b;
}
} // namespace

TEST(EcosEinstellungen, FalschGeschriebenerNameWirdEinmalAufgeloest) {
  QTemporaryDir ordner;
  ASSERT_TRUE(ordner.isValid());
  ProgrammPfadSetzen(ordner.path());
  const QString echt = ordner.path() + "/Data/Verbindung.ec2";

  // Missing, folder included: made in the given spelling with the flags of Daten and the defaults.
  TStationsVerbindungsDaten d;
  d.LoksImmerEinlesen = true;
  QString portFehler;
  quint64 n = PfadAufloesungen();
  ASSERT_TRUE(VerbindungsDateiLesen("Data\\Verbindung.ec2", Titel, d, portFehler));
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  EXPECT_EQ(Inhalt(echt), QByteArray("10Verbindung mit ECOS 2  erstellt \r\n192.168.1.100\r\n15471\r\n"));

  d.Ip = "10.0.0.7";
  d.Port = 15472;
  n = PfadAufloesungen();
  ASSERT_TRUE(VerbindungsDateiSchreiben("DATA/verbindung.EC2", Titel, d));
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  EXPECT_EQ(Inhalt(echt), QByteArray("10Verbindung mit ECOS 2  erstellt \r\n10.0.0.7\r\n15472\r\n"));

  TStationsVerbindungsDaten g;
  n = PfadAufloesungen();
  ASSERT_TRUE(VerbindungsDateiLesen("data/VERBINDUNG.ec2", Titel, g, portFehler));
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  EXPECT_TRUE(g.LoksImmerEinlesen);
  EXPECT_EQ(g.Ip, "10.0.0.7");
  EXPECT_EQ(g.Port, 15472);
  EXPECT_TRUE(portFehler.isEmpty());
  EXPECT_EQ(QDir(ordner.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Data"});
  EXPECT_EQ(QDir(ordner.path() + "/Data").entryList(QDir::Files), QStringList{"Verbindung.ec2"});
  ProgrammPfadSetzen(QString());
}

}  // namespace KALVATRON_DATEI
