// The system file: created when missing, the project it names, its folders, the rewrite.

#include "DialogSkript.h"
#include "EinstellungenDienstProtokoll.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/ProjektDatei.h"
#include "core/SystemDatei.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

class SystemDateiTest : public ::testing::Test {
protected:
  // Program path, data folder, settings and the recording settings service are set up in this
  // order; TearDown removes the service before it clears the path.
  void SetUp() override {
    ASSERT_TRUE(Ordner.isValid());
    ProgrammPfadSetzen(Ordner.path());
    QDir(Ordner.path()).mkpath("Data"); // the installed data folder, written "data" in the path
    EinstellungenInitialisieren();
    Dienst.emplace();
  }
  void TearDown() override {
    Dienst.reset();
    ProgrammPfadSetzen(QString());
  }
  QString Pfad(const QString &Relativ) const { return Ordner.path() + "/" + Relativ; }
  // A file that cannot be opened gives an empty array, so a file that is missing never equals the
  // expected bytes.
  QByteArray Bytes(const QString &Relativ) const {
    QFile f(Pfad(Relativ));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir Ordner;
  std::optional<TEinstellungenDienstProtokoll<>> Dienst;
};

TEST_F(SystemDateiTest, FehlendeDateiWirdMitDefaultErstellt) {
  TDialogSkript d;
  SystemGeaendert = true;
  ASSERT_TRUE(SystemDateiLesen());
  // The file created by default holds the version line and the project name Default, each ending
  // in CR LF.
  EXPECT_EQ(Bytes("Data/Kalvatron20Parameter.dat"), QByteArray("Version 27\r\nDefault\r\n"));
  EXPECT_FALSE(QFileInfo::exists(Pfad("data"))) << "the folder \"data\" is the folder \"Data\"";
  EXPECT_EQ(ProjektName, "Default");
  EXPECT_EQ(ProgrammVersion, "27");
  EXPECT_EQ(ProgrammVersionNr, 27);
  EXPECT_TRUE(QFileInfo(Pfad("Projekte/Default")).isDir());
  EXPECT_FALSE(SystemGeaendert);
}

// The file's path ("data" in the path, "Data" on disk) is resolved once for the whole reading; the
// two other resolutions are the project folders the reading makes sure of.
TEST_F(SystemDateiTest, DerPfadWirdEinmalAufgeloest) {
  TDialogSkript d;
  ASSERT_TRUE(QDir(Ordner.path()).mkpath("Projekte/Anlage"));
  {
    QFile f(Pfad("Data/Kalvatron20Parameter.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Version 27\r\nAnlage\r\n");
  }
  const quint64 n = PfadAufloesungen();
  ASSERT_TRUE(SystemDateiLesen());
  // One resolution is for the system file and two are for the project folders, so a second lookup
  // of the file's path would make this 4.
  EXPECT_EQ(PfadAufloesungen() - n, 3u);
  EXPECT_EQ(ProjektName, "Anlage");
}

TEST_F(SystemDateiTest, ProjektAusZeile2) {
  struct TFall {
    QByteArray Inhalt;
    QString Projekt;
    bool Box;
  };
  const QList<TFall> Faelle = {
      {"27\r\nAnlage\r\n", "Anlage", false},
      {"27\nAnlage Süd\n", QString::fromUtf8("Anlage Süd"), false}, // LF only; a Windows-1252 name
      {"27\r\n..\\..\\Fremd\r\n", "Default", true},
      {"27\r\n../Anderes\r\n", "Default", true},
      {"27\r\n", "Default", true}, // no line 2
      {"27\r\n   \r\n", "Default", true},
  };
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Inhalt.toStdString());
    QByteArray inhalt = f.Inhalt;
    // The UTF-8 ü becomes the single byte 0xFC, so the file holds the name as Windows-1252.
    inhalt.replace("\xc3\xbc", "\xfc"); // the file is Windows-1252
    ASSERT_TRUE(DateiAtomarSchreiben(Pfad("Data/Kalvatron20Parameter.dat"), inhalt));
    ProjektName = "Vorher";
    TDialogSkript d;
    if (f.Box) d.Erwarte(QString::fromUtf8("ist kein gültiger Ordnername"));
    ASSERT_TRUE(SystemDateiLesen());
    EXPECT_EQ(ProjektName, f.Projekt);
    EXPECT_TRUE(QFileInfo(Pfad("Projekte/" + f.Projekt)).isDir());
    // After each case the program folder must hold only Data and Projekte, so even the rejected
    // names must not have made a folder anywhere.
    EXPECT_EQ(QDir(Ordner.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              (QStringList{"Data", "Projekte"}))
        << "no folder outside Projekte";
  }
}

TEST_F(SystemDateiTest, SchreibenSetztDenAutomatikTakt) {
  qint32 takt = -1;
  // The hook stores the interval the settings service is given, so the test can check that writing
  // passes AutomaticDelay on.
  Dienst->BeiAutomaticTimerIntervallSetzen = [&](qint32 t) { takt = t; };
  ProgrammVersion = "27";
  AutomaticDelay = 1500;
  SystemGeaendert = true;
  ASSERT_TRUE(SystemDateiSchreiben(QString::fromUtf8("Anlage Süd")));
  // The name is written as Windows-1252 (ü as 0xFC) with CR LF line ends, and the first line holds
  // only the version number.
  EXPECT_EQ(Bytes("Data/Kalvatron20Parameter.dat"), QByteArray("27\r\nAnlage S\xfc" "d\r\n"));
  EXPECT_EQ(takt, 1500);
  EXPECT_FALSE(SystemGeaendert);
  TDialogSkript d;
  ASSERT_TRUE(SystemDateiLesen());
  EXPECT_EQ(ProjektName, QString::fromUtf8("Anlage Süd"));
}

TEST_F(SystemDateiTest, OhneDatenordnerEinFehler) {
  // Without the data folder, reading fails with a box and leaves ProjektName unchanged, and
  // writing fails as well.
  QDir(Pfad("Data")).removeRecursively();
  ProjektName = "Vorher";
  {
    TDialogSkript d;
    d.Erwarte("kann nicht erstellt werden");
    EXPECT_FALSE(SystemDateiLesen());
  }
  EXPECT_EQ(ProjektName, "Vorher");
  EXPECT_FALSE(SystemDateiSchreiben("Anlage"));
}

} // namespace

}  // namespace KALVATRON_DATEI
