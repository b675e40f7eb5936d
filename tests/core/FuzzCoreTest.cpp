// Damaged system files and project settings files: every variant is read without a crash, a
// failed read leaves the file as it was, a rewrite after a good read is a whole file.

#include "DialogSkript.h"
#include "EinstellungenDienstProtokoll.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/ProjektDatei.h"
#include "core/SystemDatei.h"
#include "plattform/FuzzMutationen.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

class FuzzCoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Ordner.isValid());
    ProgrammPfadSetzen(Ordner.path());
    QDir(Ordner.path()).mkpath("Data");
    QDir(Ordner.path()).mkpath("Projekte/Anlage");
    Dialoge.AllesBeantworten(mrOk);
  }
  void TearDown() override {
    Dienst.reset();
    ProjektDateiDatumFestlegen(QString());
    ProgrammPfadSetzen(QString());
  }
  void Vorbereiten() {
    EinstellungenInitialisieren();
    Dienst.emplace();
    ProgrammVersion = "27";
    ProgrammVersionNr = 27;
    ProjektDateiDatumFestlegen("15.12.2026");
    auto &a = *Dienst;
    a.BeiBildschirmHoehe = [] { return 1000; };
    a.BeiHauptfensterGroesse = [] { return QSize(1400, 900); };
    a.BeiFahrzeugDatenbankLaden = [](const QString &) { return true; };
  }
  QString Pfad(const QString &Relativ) const { return Ordner.path() + "/" + Relativ; }
  void Schreiben(const QString &Datei, const QByteArray &b) {
    QFile f(Datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(b);
  }
  QByteArray Lesen(const QString &Datei) {
    QFile f(Datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
  }
  QTemporaryDir Ordner;
  TDialogSkript Dialoge;
  std::optional<TEinstellungenDienstProtokoll<>> Dienst;
};

} // namespace

TEST_F(FuzzCoreTest, SystemDateiUeberlebtJedeBeschaedigung) {
  const QByteArray gut("Version 27\r\nAnlage\r\n");
  const QString p = Pfad("Data/Kalvatron20Parameter.dat");
  for (const TMutation &m : FuzzMutationen(gut)) {
    Vorbereiten();
    ProjektName = "Vorher";
    Schreiben(p, m.Bytes);
    const bool ok = SystemDateiLesen();
    EXPECT_EQ(Lesen(p), m.Bytes) << m.Name.toStdString();
    if (ok) EXPECT_TRUE(IstEinfacherPfadteil(ProjektName)) << m.Name.toStdString() << " " << ProjektName.toStdString();
    else EXPECT_EQ(ProjektName, "Vorher") << m.Name.toStdString();
  }
}

TEST_F(FuzzCoreTest, ProjektDateiUeberlebtJedeBeschaedigung) {
  QFile g(QStringLiteral(KALVATRON_QUELLPFAD "/tests/core/golden/Anlage37.pro"));
  ASSERT_TRUE(g.open(QIODevice::ReadOnly));
  const QByteArray gut = g.readAll();
  const QString p = Pfad("Projekte/Anlage/Anlage.pro");
  for (const TMutation &m : FuzzMutationen(gut, 20)) {
    Vorbereiten();
    Schreiben(p, m.Bytes);
    const bool ok = ProjektDateiLesen(p);
    const QByteArray danach = Lesen(p);
    if (!ok) {
      EXPECT_EQ(danach, m.Bytes) << m.Name.toStdString();
    } else if (danach != m.Bytes) {
      // Written back: a whole file, which reads again.
      EXPECT_GE(TextZeilen(Win1252Dekodieren(danach)).size(), 36) << m.Name.toStdString();
      Vorbereiten();
      EXPECT_TRUE(ProjektDateiLesen(p)) << m.Name.toStdString();
    }
  }
}

}  // namespace KALVATRON_DATEI
