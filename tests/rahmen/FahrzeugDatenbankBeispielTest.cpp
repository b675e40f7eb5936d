// The vehicle database window on the sample layout: opened from the main window while the sample
// runs with the fake ECoS 2, an article renamed and taken over on the switch to another one, its
// live panel renamed, and the new name there again after a fresh start. A second test takes
// pictures of the window with an article shown, in the normal and the vehicle-database-only mode.

#include "BeispielAnlage.h"
#include "BeispielFahrzeuge.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "fahrzeuge/Zug.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/StationsEinstellungen.h"
#include "zentralen/ecos/EcosVariante.h"

#include <QScreen>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

using Beispiel::Artikel;
using Beispiel::MitStationOeffnen;
using Beispiel::FahrzeugeEinrichten;

const Beispiel::TLok &Koef() {
  static const QList<Beispiel::TLok> loks = Beispiel::Loks();
  return loks[2];
}

TEST(FahrzeugDatenbankBeispiel, UmbenennenErreichtDasPanelUndDenNaechstenStart) {
  ASSERT_EQ(Koef().Name, QString::fromUtf8("Köf II"));
  const QString neu = QString::fromUtf8("Köf III");
  QMap<QString, QByteArray> dateien;
  {
    TFakeEcos Fake;
    ASSERT_TRUE(Fake.Starten());
    Beispiel::ZentraleSkripten(Fake);
    TTestProgramm P{{"Kalvatron"}, false};
    FahrzeugeEinrichten(P, Fake.Port());
    P.Start();
    ASSERT_TRUE(MitStationOeffnen(Fake)) << InfoForm->LogZeilen().join('\n').toStdString();
    TZug *z = Beispiel::ZugPanel(Koef().FahrzeugID);
    ASSERT_TRUE(z);
    EXPECT_EQ(z->ZugName, Koef().Name);

    KalvatronForm->SpeedBFahrzeugDatenbank->click();
    ASSERT_TRUE(FahrzeugForm->isVisible());
    TFahrzeugKnoten *k = Artikel(Koef().Name);
    ASSERT_TRUE(k);
    FahrzeugForm->FokusSetzen(k);
    ASSERT_EQ(FahrzeugForm->LoknameEdit2->text(), Koef().Name);
    // The name of the tree and the panel's name, typed as the user does.
    for (QLineEdit *e : {FahrzeugForm->LoknameEdit, FahrzeugForm->LoknameEdit2}) {
      e->selectAll();
      QTest::keyClick(e, Qt::Key_Delete);
      QTest::keyClicks(e, "K");
      QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString::fromUtf8("ö"), Qt::NoModifier);
      QTest::keyClicks(e, "f III");
    }
    P.Dialoge.Erwarte(QString::fromUtf8("Daten wurden geändert. Speichern ?"), mrYes);
    FahrzeugForm->FokusSetzen(Artikel(Beispiel::Loks()[0].Name));
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
    EXPECT_EQ(z->ZugName, neu);
    EXPECT_EQ(z->ZugNameLabel->text(), neu + " (" + QString::number(Koef().Adresse) + ")");
    EXPECT_FALSE(FahrzeugDatenGeaendert);
    P.Dialoge.Erwarte(QStringLiteral("Quendrix beenden ? \rZurück nach Kalvatron "), mrYes)
        .Erwarte("LokDaten wurden geaenderet. Speichern ?", mrNo);
    FahrzeugForm->CloseSpeedBtn->click();
    EXPECT_FALSE(FahrzeugForm->isVisible());
    NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
    BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
    for (const QString &d : Beispiel::Dateien()) {
      QFile f(P.Pfad(d));
      if (f.open(QIODevice::ReadOnly)) dateien[d] = f.readAll();
    }
  }
  // A fresh start on the files the run left: the panel has the new name.
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  TTestProgramm P{{"Kalvatron"}, false};
  FahrzeugeEinrichten(P, Fake.Port());
  for (auto it = dateien.cbegin(); it != dateien.cend(); ++it)
    if (!it.key().endsWith(".ec2")) P.DateiSchreiben(it.key(), it.value());
  P.Start();
  ASSERT_TRUE(MitStationOeffnen(Fake)) << InfoForm->LogZeilen().join('\n').toStdString();
  TZug *z = Beispiel::ZugPanel(Koef().FahrzeugID);
  ASSERT_TRUE(z);
  EXPECT_EQ(z->ZugName, neu);
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

// Opened from the main window, the vehicle window stands centred on it (where the screen holds it
// there); the preview of an article shows the article's own station id, as its id field does.
TEST(FahrzeugDatenbankBeispiel, MittigUeberDemHauptfensterMitDerIdDesArtikels) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  TTestProgramm P{{"Kalvatron"}, false};
  FahrzeugeEinrichten(P, Fake.Port());
  P.Start();
  ASSERT_TRUE(MitStationOeffnen(Fake)) << InfoForm->LogZeilen().join('\n').toStdString();
  // moved off its first place, so a centre that holds is not the one it happened to start with
  KalvatronForm->setGeometry(200, 100, 1100, 800);
  KalvatronForm->SpeedBFahrzeugDatenbank->click();
  ASSERT_TRUE(FahrzeugForm->isVisible());
  EXPECT_EQ(FahrzeugForm->frameGeometry().center(), KalvatronForm->frameGeometry().center());
  EXPECT_TRUE(FahrzeugForm->screen()->availableGeometry().contains(FahrzeugForm->frameGeometry()));
  EXPECT_EQ(FahrzeugForm->size(), QSize(1300, 965));

  const Beispiel::TLok Br01 = Beispiel::Loks()[0];
  ASSERT_EQ(Br01.Name, "BR 01");
  TFahrzeugKnoten *k = Artikel(Br01.Name);
  ASSERT_TRUE(k);
  FahrzeugForm->FokusSetzen(k);
  EXPECT_EQ(FahrzeugForm->EditEcosID->text(), "1000");
  ASSERT_TRUE(FahrzeugForm->FormZug->isVisibleTo(FahrzeugForm));
  EXPECT_EQ(FahrzeugForm->FormZug->ECOSIDLabel->text(), "Ecos 2 ID(1000)");
  // another article: its id, not the one shown before
  const Beispiel::TLok &Koef2 = Koef();
  FahrzeugForm->FokusSetzen(Artikel(Koef2.Name));
  ASSERT_NE(Koef2.Id, "1000");
  EXPECT_EQ(FahrzeugForm->EditEcosID->text(), Koef2.Id);
  EXPECT_EQ(FahrzeugForm->FormZug->ECOSIDLabel->text(), "Ecos 2 ID(" + Koef2.Id + ")");

  P.Dialoge.Erwarte(QStringLiteral("Quendrix beenden ? \rZurück nach Kalvatron "), mrYes)
      .Erwarte("LokDaten wurden geaenderet. Speichern ?", mrNo);
  FahrzeugForm->CloseSpeedBtn->click();
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

// The window's picture: the whole screen under X (the window manager's frame included), else the
// window itself.
bool Foto(const QString &Datei) {
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(5);
  }
  const QString import = QStandardPaths::findExecutable("import");
  if (QGuiApplication::platformName() == "xcb" && !import.isEmpty()) {
    QProcess p;
    p.start(import, {"-window", "root", Datei});
    if (p.waitForFinished(20000) && p.exitCode() == 0) return true;
  }
  return FahrzeugForm->grab().save(Datei);
}

// Written only when KALVATRON_BILDER names a folder.
TEST(FahrzeugDatenbankBeispiel, Bildschirmfotos) {
  const QString ordner = qEnvironmentVariable("KALVATRON_BILDER");
  if (ordner.isEmpty()) GTEST_SKIP() << "KALVATRON_BILDER not set";
  {
    TFakeEcos Fake;
    ASSERT_TRUE(Fake.Starten());
    Beispiel::ZentraleSkripten(Fake);
    TTestProgramm P{{"Kalvatron"}, false};
    FahrzeugeEinrichten(P, Fake.Port());
    P.Start();
    ASSERT_TRUE(MitStationOeffnen(Fake));
    KalvatronForm->SpeedBFahrzeugDatenbank->click();
    FahrzeugForm->VST->expandAll();
    FahrzeugForm->FokusSetzen(Artikel(Koef().Name));
    ASSERT_TRUE(FahrzeugForm->FormZug->isVisibleTo(FahrzeugForm));
    EXPECT_TRUE(Foto(QDir(ordner).filePath("FahrzeugDatenbankNormal.png")));
    NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
    BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
  }
  TTestProgramm P{{"Kalvatron"}, false};
  FahrzeugeEinrichten(P, 0);
  QFile::copy(P.Pfad("Projekte/" + Beispiel::Projekt + "/Fahrzeuge20.lda"), P.Pfad("Data/Modelle.lda"));
  P.Start({"Kalvatron", "-dModelle"});
  ASSERT_TRUE(FahrzeugForm->isVisible());
  FahrzeugForm->VST->expandAll();
  FahrzeugForm->FokusSetzen(Artikel(Beispiel::Loks()[1].Name));
  FahrzeugForm->PageControl1->setCurrentIndex(4);
  EXPECT_TRUE(Foto(QDir(ordner).filePath("FahrzeugDatenbankNurDatenbank.png")));
}

} // namespace

}  // namespace KALVATRON_DATEI
