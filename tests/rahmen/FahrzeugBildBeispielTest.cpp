// Vehicle pictures on the sample layout with the fake ECoS 2: a JPEG copied into the loco picture
// folder, chosen with "Bild Aendern" for a sample loco and taken over, shows in the tree's
// thumbnail and, after a fresh start, on the loco's panel. A second test takes pictures of the
// tree with thumbnails and of the picture editor with a cut-out when KALVATRON_BILDER names a
// folder.

#include "BeispielAnlage.h"
#include "BeispielFahrzeuge.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/BildEditorForm.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "fahrzeuge/Zug.h"
#include "plattform/Pfade.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/StationsEinstellungen.h"
#include "zentralen/ecos/EcosVariante.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

using Beispiel::Artikel;
using Beispiel::MitStationOeffnen;
using Beispiel::FahrzeugeEinrichten;

void Trennen(TFakeEcos &Fake) {
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

// A 160 x 40 picture: orange with a dark blue band in its right half.
QImage Lokbild() {
  QImage b(160, 40, QImage::Format_RGB32);
  b.fill(QColor(240, 140, 20));
  QPainter m(&b);
  m.fillRect(80, 10, 80, 20, QColor(20, 30, 120));
  return b;
}

bool Nahe(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 && std::abs(a.blue() - b.blue()) <= 24;
}

TEST(FahrzeugBildBeispiel, GewaehltesBildImBaumUndNachNeustartAmPanel) {
  const Beispiel::TLok lok = Beispiel::Loks()[2];
  QMap<QString, QByteArray> dateien;
  QString lokOrdner;
  {
    TFakeEcos Fake;
    ASSERT_TRUE(Fake.Starten());
    Beispiel::ZentraleSkripten(Fake);
    TTestProgramm P{{"Kalvatron"}, false};
    FahrzeugeEinrichten(P, Fake.Port());
    P.Start();
    ASSERT_TRUE(MitStationOeffnen(Fake)) << InfoForm->LogZeilen().join('\n').toStdString();
    lokOrdner = PfadAufloesen(VerzeichnisLokBilder);
    ASSERT_FALSE(lokOrdner.isEmpty());
    ASSERT_TRUE(QDir().mkpath(lokOrdner));
    // The user's picture lies elsewhere and is copied into the loco folder.
    ASSERT_TRUE(QDir().mkpath(P.Pfad("Eigene")));
    ASSERT_TRUE(QImageWriter(P.Pfad("Eigene/koef.jpg"), "jpg").write(Lokbild()));
    ASSERT_TRUE(QFile::copy(P.Pfad("Eigene/koef.jpg"), lokOrdner + "/koef.jpg"));

    KalvatronForm->SpeedBFahrzeugDatenbank->click();
    ASSERT_TRUE(FahrzeugForm->isVisible());
    TFahrzeugKnoten *k = Artikel(lok.Name);
    ASSERT_TRUE(k);
    FahrzeugForm->FokusSetzen(k);
    TDialogAntwort a;
    a.Ergebnis = mrOk;
    a.Wert = lokOrdner + "/koef.jpg";
    P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, a);
    QTest::mouseClick(FahrzeugForm->BildAendernSpeedBtn, Qt::LeftButton);
    EXPECT_EQ(FahrzeugForm->LokBildNameEdit->text(), "koef.jpg");
    EXPECT_TRUE(Nahe(FahrzeugForm->LokDatenbankLokImage->Bild().toImage().pixelColor(20, 20), QColor(240, 140, 20)));
    // Taken over on the switch to another article.
    P.Dialoge.Erwarte(QString::fromUtf8("Daten wurden geändert. Speichern ?"), mrYes);
    FahrzeugForm->FokusSetzen(Artikel(Beispiel::Loks()[0].Name));
    EXPECT_EQ(k->Daten.Bild, "koef.jpg");
    const QImage daumen = FahrzeugForm->imagelist20x80.value(k->Daten.BildIndex).toImage();
    ASSERT_EQ(daumen.size(), QSize(80, 20));
    EXPECT_TRUE(Nahe(daumen.pixelColor(10, 10), QColor(240, 140, 20)));
    EXPECT_TRUE(Nahe(daumen.pixelColor(60, 10), QColor(20, 30, 120)));
    // The tree draws it.
    const QModelIndex i = FahrzeugForm->VSTModell->IndexVon(k);
    EXPECT_EQ(FahrzeugForm->VSTModell->data(i, Qt::DecorationRole).value<QPixmap>().toImage(), daumen);
    P.Dialoge.Erwarte(QStringLiteral("Quendrix beenden ? \rZurück nach Kalvatron "), mrYes)
        .Erwarte("LokDaten wurden geaenderet. Speichern ?", mrNo);
    FahrzeugForm->CloseSpeedBtn->click();
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
    Trennen(Fake);
    for (const QString &d : Beispiel::Dateien()) {
      QFile f(P.Pfad(d));
      if (f.open(QIODevice::ReadOnly)) dateien[d] = f.readAll();
    }
    QFile b(lokOrdner + "/koef.jpg");
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    dateien["Loks-Bild"] = b.readAll();
    lokOrdner = QDir(P.Pfad(QString())).relativeFilePath(lokOrdner);
  }
  // A fresh start on the files the run left: the loco's panel shows the picture.
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  TTestProgramm P{{"Kalvatron"}, false};
  FahrzeugeEinrichten(P, Fake.Port());
  for (auto it = dateien.cbegin(); it != dateien.cend(); ++it)
    if (it.key() == "Loks-Bild") P.DateiSchreiben(lokOrdner + "/koef.jpg", it.value());
    else if (!it.key().endsWith(".ec2")) P.DateiSchreiben(it.key(), it.value());
  P.Start();
  ASSERT_TRUE(MitStationOeffnen(Fake)) << InfoForm->LogZeilen().join('\n').toStdString();
  TZug *z = Beispiel::ZugPanel(lok.FahrzeugID);
  ASSERT_TRUE(z);
  const QImage gezeigt = z->ZugImage->Bild().toImage();
  ASSERT_FALSE(gezeigt.isNull());
  EXPECT_TRUE(Nahe(gezeigt.pixelColor(gezeigt.width() / 8, gezeigt.height() / 2), QColor(240, 140, 20)));
  EXPECT_TRUE(Nahe(gezeigt.pixelColor(gezeigt.width() * 3 / 4, gezeigt.height() / 2), QColor(20, 30, 120)));
  Trennen(Fake);
}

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

// Pictures of the tree with thumbnails (every sample loco with a picture of its own) and of the
// editor with a cut-out. Written only when KALVATRON_BILDER names a folder.
TEST(FahrzeugBildBeispiel, Bildschirmfotos) {
  const QString ordner = qEnvironmentVariable("KALVATRON_BILDER");
  if (ordner.isEmpty()) GTEST_SKIP() << "KALVATRON_BILDER not set";
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  TTestProgramm P{{"Kalvatron"}, false};
  FahrzeugeEinrichten(P, Fake.Port());
  P.Start();
  ASSERT_TRUE(MitStationOeffnen(Fake));
  const QString lokOrdner = PfadAufloesen(VerzeichnisLokBilder);
  ASSERT_TRUE(QDir().mkpath(lokOrdner));
  const QColor farben[] = {QColor(200, 40, 40), QColor(40, 120, 200), QColor(240, 140, 20), QColor(60, 160, 60)};
  int n = 0;
  KalvatronForm->SpeedBFahrzeugDatenbank->click();
  ASSERT_TRUE(FahrzeugForm->isVisible());
  for (TFahrzeugKnoten *k : FahrzeugForm->VSTModell->AlleKnoten()) {
    if (k->Ebene() < 2 || k->Daten.Art != "Lok") continue;
    QImage b(160, 40, QImage::Format_RGB32);
    b.fill(farben[n % 4]);
    QPainter m(&b);
    m.fillRect(0, 28, 160, 12, QColor(40, 40, 40));
    m.setBrush(QColor(30, 30, 30));
    for (int x : {20, 50, 110, 140}) m.drawEllipse(QPoint(x, 32), 7, 7);
    m.setPen(Qt::white);
    QFont f = m.font();
    f.setPixelSize(14);
    m.setFont(f);
    m.drawText(QRect(0, 2, 160, 24), Qt::AlignCenter, k->Daten.LokName);
    m.end();
    const QString name = QString("lok%1.jpg").arg(n++);
    ASSERT_TRUE(QImageWriter(lokOrdner + "/" + name, "jpg").write(b));
    k->Daten.Bild = name;
  }
  FahrzeugForm->ImageListErstellen();
  FahrzeugForm->VST->expandAll();
  FahrzeugForm->FokusSetzen(Artikel(Beispiel::Loks()[2].Name));
  EXPECT_TRUE(Foto(FahrzeugForm, ordner + "/FahrzeugBilderBaum.png"));

  // The editor with a picture and a cut-out.
  QImage gross(900, 500, QImage::Format_RGB32);
  {
    QPainter m(&gross);
    QLinearGradient himmel(0, 0, 0, 500);
    himmel.setColorAt(0, QColor(120, 170, 230));
    himmel.setColorAt(1, QColor(230, 240, 250));
    m.fillRect(gross.rect(), himmel);
    m.fillRect(0, 380, 900, 120, QColor(90, 120, 60));
    m.setBrush(QColor(160, 30, 30));
    m.drawRect(220, 250, 420, 110);
    m.setBrush(QColor(30, 30, 30));
    for (int x : {270, 340, 520, 590}) m.drawEllipse(QPoint(x, 370), 24, 24);
  }
  ASSERT_TRUE(QDir().mkpath(P.Pfad("Eigene")));
  ASSERT_TRUE(QImageWriter(P.Pfad("Eigene/gross.jpg"), "jpg").write(gross));
  FahrzeugForm->BitBtn1->click();
  TBildEditorForm *E = BildEditorForm;
  ASSERT_TRUE(E->isVisible());
  E->move(FahrzeugForm->x() + 300, FahrzeugForm->y() + 200);
  E->raise();
  TDialogAntwort a;
  a.Ergebnis = mrOk;
  a.Wert = P.Pfad("Eigene/gross.jpg");
  P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, a);
  QTest::mouseClick(E->BildAendernSpeedBtn, Qt::LeftButton);
  QTest::mousePress(E->PaintBox1, Qt::LeftButton, {}, QPoint(130, 160));
  QTest::mouseMove(E->PaintBox1, QPoint(300, 230));
  QTest::mouseMove(E->PaintBox1, QPoint(450, 280));
  QTest::mouseRelease(E->PaintBox1, Qt::LeftButton, {}, QPoint(450, 280));
  ASSERT_TRUE(E->BildSpeichernBitBtn->isVisible());
  EXPECT_TRUE(Foto(E, ordner + "/BildEditor.png"));
  E->hide();
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  Trennen(Fake);
}

} // namespace

}  // namespace KALVATRON_DATEI
