// The vehicle database's function tab on the sample layout with the fake ECoS 2: a function with a
// name and an icon given to a sample loco reaches its live panel. A second test takes pictures of
// the decoder tab, the function tab with the chooser, the picture viewer and the PDF window when
// KALVATRON_BILDER names a folder.

#include "BeispielAnlage.h"
#include "BeispielFahrzeuge.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/FunktionsIcons.h"
#include "fahrzeuge/BildForm.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "fahrzeuge/WebForm.h"
#include "fahrzeuge/Zug.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/StationsEinstellungen.h"
#include "zentralen/ecos/EcosVariante.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

using Beispiel::Artikel;
using Beispiel::MitStationOeffnen;
using Beispiel::FahrzeugeEinrichten;

TFunktionsBild *ChooserBild(int Nr) {
  return FahrzeugForm->FuntionsPanel->findChild<TFunktionsBild *>(QStringLiteral("FunktionBildBtn%1").arg(Nr));
}

// Gives the shown article function F1 "Licht" with icon 5 (number 9), through the controls.
void LichtGeben() {
  FahrzeugForm->PageControl1->setCurrentIndex(2);
  if (!FahrzeugForm->FunktionCheckBox[1]->isChecked()) FahrzeugForm->FunktionCheckBox[1]->click();
  QLineEdit *e = FahrzeugForm->FunktionEdit[1];
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Delete);
  QTest::keyClicks(e, "Licht");
  QTest::mouseClick(FahrzeugForm->SpeedButtonF[1], Qt::LeftButton);
  QTest::mouseClick(ChooserBild(5), Qt::LeftButton);
}

TEST(FahrzeugFunktionenBeispiel, NameUndIconErreichenDasLivePanel) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  TTestProgramm P{{"Kalvatron"}, false};
  FahrzeugeEinrichten(P, Fake.Port());
  P.Start();
  ASSERT_TRUE(MitStationOeffnen(Fake)) << InfoForm->LogZeilen().join('\n').toStdString();
  const Beispiel::TLok lok = Beispiel::Loks()[2];
  TZug *z = Beispiel::ZugPanel(lok.FahrzeugID);
  ASSERT_TRUE(z);

  KalvatronForm->SpeedBFahrzeugDatenbank->click();
  ASSERT_TRUE(FahrzeugForm->isVisible());
  TFahrzeugKnoten *k = Artikel(lok.Name);
  ASSERT_TRUE(k);
  FahrzeugForm->FokusSetzen(k);
  LichtGeben();
  EXPECT_EQ(FahrzeugForm->FunktionIconNr[1], 9);
  P.Dialoge.Erwarte(QString::fromUtf8("Daten wurden geändert. Speichern ?"), mrYes);
  FahrzeugForm->FokusSetzen(Artikel(Beispiel::Loks()[0].Name));
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(k->Daten.FunktionIcon1_8.left(3), "009");

  QToolButton *f1 = z->FunktionsTaste(1);
  ASSERT_TRUE(f1);
  EXPECT_TRUE(f1->toolTip().contains("Licht")) << f1->toolTip().toStdString();
  const QImage soll = LokFunktionenIamegeList.Bild(9).toImage();
  const QImage ist = f1->icon().pixmap(20, 20).toImage();
  EXPECT_EQ(ist.pixel(4, 4), soll.pixel(4, 4));
  EXPECT_EQ(ist.pixel(10, 10), soll.pixel(10, 10));
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

// The screen under X (the window manager's frames included), else the window itself.
bool Foto(QWidget *Fenster, const QString &Datei) {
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
  return Fenster->grab().save(Datei);
}

TEST(FahrzeugFunktionenBeispiel, Bildschirmfotos) {
  const QString ordner = qEnvironmentVariable("KALVATRON_BILDER");
  if (ordner.isEmpty()) GTEST_SKIP() << "KALVATRON_BILDER not set";
  TTestProgramm P{{"Kalvatron"}, false};
  FahrzeugeEinrichten(P, 0);
  QFile::copy(P.Pfad("Projekte/" + Beispiel::Projekt + "/Fahrzeuge20.lda"), P.Pfad("Data/Modelle.lda"));
  // The info files: a small PDF and a picture.
  const QString pdf = P.Pfad("Data/Anleitung.pdf"), jpg = P.Pfad("Data/Decoder.jpg");
  {
    QPdfWriter w(pdf);
    w.setTitle("Anleitung");
    QPainter p(&w);
    QFont f = p.font();
    f.setPointSize(28);
    p.setFont(f);
    p.drawText(QRect(0, 0, w.width(), 1500), Qt::AlignCenter, "Decoder Anleitung");
    p.fillRect(QRect(500, 2000, w.width() - 1000, 1200), QColor(40, 90, 160));
  }
  {
    QImage b(480, 240, QImage::Format_RGB32);
    b.fill(QColor(230, 240, 250));
    QPainter p(&b);
    p.fillRect(40, 120, 400, 60, QColor(30, 110, 40));
    p.setBrush(QColor(200, 40, 30));
    p.drawRect(120, 60, 200, 60);
    p.drawText(QRect(0, 10, 480, 40), Qt::AlignCenter, "Decoder.jpg");
    ASSERT_TRUE(b.save(jpg, "JPG"));
  }
  P.Start({"Kalvatron", "-dModelle"});
  ASSERT_TRUE(FahrzeugForm->isVisible());
  FahrzeugForm->VST->expandAll();
  TFahrzeugKnoten *k = Artikel(Beispiel::Loks()[1].Name);
  ASSERT_TRUE(k);
  k->Daten.Lokdatenformat = 1;
  k->Daten.Folgeadresse1 = 201;
  k->Daten.DekoderName = "LokSound 5";
  k->Daten.DekoderInfo = "Sound und Rauch";
  k->Daten.DekoderInfoDatei1 = pdf;
  k->Daten.DekoderInfoDatei2 = jpg;
  FahrzeugForm->FokusSetzen(k);
  FahrzeugForm->PageControl1->setCurrentIndex(1);
  EXPECT_TRUE(Foto(FahrzeugForm, ordner + "/FahrzeugDekoder.png"));
  LichtGeben();
  FahrzeugForm->FunktionsIconsAuswahlenMenu->trigger();
  EXPECT_TRUE(Foto(FahrzeugForm, ordner + "/FahrzeugFunktionen.png"));
  FahrzeugForm->FunktionsIconsGroupBox->hide();
  FahrzeugForm->PageControl1->setCurrentIndex(1);
  FahrzeugForm->LokDecoderInfoDateiSehenSpeedB[2]->click();
  ASSERT_TRUE(BildForm->isVisible());
  BildForm->resize(600, 320);
  EXPECT_TRUE(Foto(BildForm, ordner + "/BildForm.png"));
  BildForm->close();
  EXPECT_TRUE(FahrzeugForm->isEnabled());
  FahrzeugForm->LokDecoderInfoDateiSehenSpeedB[1]->click();
  ASSERT_TRUE(WebForm->isVisible());
  WebForm->setGeometry(200, 100, 700, 800);
  EXPECT_TRUE(Foto(WebForm, ordner + "/WebForm.png"));
  WebForm->hide();
  // Nothing of it is to be saved: the program ends without asking.
  FahrzeugDatenGeaendert = false;
}

} // namespace

}  // namespace KALVATRON_DATEI
