// The picture editor: a gradient picture loaded, cut-outs dragged on the paint box (checked by the
// pixels of the finished picture), the clipboard, and saving confirmed, cancelled and failed.

#include "fahrzeuge/BildEditorForm.h"

#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "plattform/Pfade.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// The gradient: red grows to the right, green downwards; as big as the paint box, so the stretch
// on loading keeps every pixel where it is.
QColor Verlauf(int x, int y) { return QColor(x * 255 / 608, y * 255 / 360, 128); }

bool Nahe(QColor a, QColor b, int Toleranz) {
  return std::abs(a.red() - b.red()) <= Toleranz && std::abs(a.green() - b.green()) <= Toleranz &&
         std::abs(a.blue() - b.blue()) <= Toleranz;
}

class BildEditor : public ::testing::Test {
protected:
  void SetUp() override {
    ProjektName = "Test";
    CentraleTyp = 0;
    StartMitParameter = false;
    VerzeichnisLokBilder = P.Pfad("Bilder/Loks");
    VerzeichnisWagenBilder = P.Pfad("Bilder/Wagen");
    ASSERT_TRUE(QDir().mkpath(VerzeichnisLokBilder));
    P.DateiSchreiben("Projekte/Test/.leer", "");
    FahrzeugDatenbankDatei = P.Pfad("Projekte/Test/Fahrzeuge20.lda");
    TFahrzeugBaum b;
    TFahrzeugKnoten *alle = b.NeuerKnoten(nullptr);
    alle->Daten.Art = "NodeLevel1";
    TFahrzeugKnoten *loks = b.NeuerKnoten(alle);
    loks->Daten.Art = "NodeLevel1";
    TFahrzeugKnoten *lok = b.NeuerKnoten(loks);
    lok->Daten.Art = "Lok";
    lok->Daten.Name = "Lok A";
    lok->Daten.LokName = "A/B";
    lok->Daten.Bild = "alt.jpg";
    lok->Daten.MaxSpeed = 100;
    ASSERT_TRUE(b.Speichern(FahrzeugDatenbankDatei));
    F = FahrzeugForm;
    ASSERT_TRUE(F);
    F->show();
    ASSERT_TRUE(F->DatenbankLaden(FahrzeugDatenbankDatei));
    for (TFahrzeugKnoten *k : F->VSTModell->AlleKnoten())
      if (k->Daten.Name == "Lok A") F->FokusSetzen(k);
    ASSERT_TRUE(AktuellerFahrzeugDatensatz);
    E = BildEditorForm;
    ASSERT_TRUE(E);
    F->BitBtn1->click();
    ASSERT_TRUE(E->isVisible());

    QImage v(609, 361, QImage::Format_RGB32);
    for (int y = 0; y < 361; ++y)
      for (int x = 0; x < 609; ++x) v.setPixelColor(x, y, Verlauf(x, y));
    Verlaufsdatei = P.Pfad("anderswo/verlauf.jpg");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(Verlaufsdatei).path()));
    QImageWriter w(Verlaufsdatei, "jpg");
    w.setQuality(100);
    ASSERT_TRUE(w.write(v));
  }

  void Oeffnen(const QString &Datei) {
    TDialogAntwort a;
    a.Ergebnis = mrOk;
    a.Wert = Datei;
    P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, a);
    QTest::mouseClick(E->BildAendernSpeedBtn, Qt::LeftButton);
  }
  // Press at Von, moves half way and to Bis, release there; without Bis only press and release.
  void Ziehen(QPoint Von, std::optional<QPoint> Bis) {
    QTest::mousePress(E->PaintBox1, Qt::LeftButton, {}, Von);
    if (Bis) {
      QTest::mouseMove(E->PaintBox1, (Von + *Bis) / 2);
      QTest::mouseMove(E->PaintBox1, *Bis);
    }
    QTest::mouseRelease(E->PaintBox1, Qt::LeftButton, {}, Bis ? *Bis : Von);
  }

  TTestProgramm P;
  TFahrzeugForm *F = nullptr;
  TBildEditorForm *E = nullptr;
  QString Verlaufsdatei;
};

// What Image2 must show for a cut-out Schnitt of the paint box: the cut-out centred in a frame
// 4h wide, the margins white, stretched to 160 x 40. Pixels at the edges of the cut-out are
// skipped (the smooth stretch mixes them).
void BildPruefen(const QImage &Bild, const QImage &Leinwand, const QRect &Schnitt) {
  ASSERT_EQ(Bild.size(), QSize(160, 40));
  const int breite = 4 * Schnitt.height(), links = (breite - Schnitt.width()) / 2;
  const double sx = double(breite) / 160, sy = double(Schnitt.height()) / 40;
  int geprueft = 0;
  for (int j = 1; j < 39; ++j)
    for (int i = 1; i < 159; ++i) {
      const double fx = (i + 0.5) * sx - 0.5, fy = (j + 0.5) * sy - 0.5;
      const double cx = fx - links;
      if (std::abs(cx) < 2 * sx || std::abs(cx - Schnitt.width()) < 2 * sx) continue;
      const QColor soll = cx < 0 || cx >= Schnitt.width()
                              ? QColor(Qt::white)
                              : Leinwand.pixelColor(Schnitt.x() + int(cx + 0.5), Schnitt.y() + int(fy + 0.5));
      ++geprueft;
      ASSERT_TRUE(Nahe(Bild.pixelColor(i, j), soll, 12))
          << i << "," << j << ": " << Bild.pixelColor(i, j).name().toStdString() << " statt "
          << soll.name().toStdString();
    }
  EXPECT_GT(geprueft, 4000);
}

TEST_F(BildEditor, ZuschnitteAufDemVerlauf) {
  // A first click without a move is no cut-out.
  Ziehen({100, 50}, std::nullopt);
  EXPECT_FALSE(E->BildSpeichernBitBtn->isVisible());

  Oeffnen(Verlaufsdatei);
  const QImage leinwand = E->PaintBox1->Leinwand;
  ASSERT_EQ(leinwand.size(), QSize(609, 361));
  ASSERT_TRUE(Nahe(leinwand.pixelColor(300, 180), Verlauf(300, 180), 8));

  struct Fall {
    const char *Name;
    QPoint Von;
    std::optional<QPoint> Bis;
    QRect Schnitt;
  };
  const Fall faelle[] = {
      {"200 x 50: fills the frame", {100, 50}, QPoint(300, 100), QRect(100, 50, 200, 50)},
      {"100 x 50: margins of 50", {100, 50}, QPoint(200, 100), QRect(100, 50, 100, 50)},
      {"300 x 50: both sides cut", {100, 50}, QPoint(400, 100), QRect(100, 50, 300, 50)},
      {"up and to the left", {300, 100}, QPoint(100, 50), QRect(100, 50, 200, 50)},
      {"a drag before the click", {20, 20}, QPoint(120, 80), QRect(20, 20, 100, 60)},
      {"click: the size before from here", {300, 200}, std::nullopt, QRect(300, 200, 100, 60)},
  };
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.Name);
    Ziehen(f.Von, f.Bis);
    // The raw cut-out is the clean picture's, to its edges (no pixel of the rectangle).
    EXPECT_EQ(E->Image1->Bild, leinwand.copy(f.Schnitt));
    BildPruefen(E->Image2->Bild, leinwand, f.Schnitt);
    EXPECT_TRUE(E->BildSpeichernBitBtn->isVisible());
    // The rectangle is on screen (inverted), but neither in the paint box's picture nor in the
    // cut-out. (A click shows none.)
    EXPECT_EQ(E->PaintBox1->Leinwand, leinwand);
    if (!f.Bis) continue;
    const QImage schirm = E->PaintBox1->grab().toImage();
    const QPoint ecke = f.Schnitt.topLeft() + QPoint(0, f.Schnitt.height() / 2);
    const QColor unten = leinwand.pixelColor(ecke);
    EXPECT_TRUE(Nahe(schirm.pixelColor(ecke), QColor(255 - unten.red(), 255 - unten.green(), 255 - unten.blue()), 2));
  }
  // A drag of no height: no cut-out, the button stays hidden.
  Ziehen({100, 50}, QPoint(300, 50));
  EXPECT_FALSE(E->BildSpeichernBitBtn->isVisible());
}

TEST_F(BildEditor, Zwischenablage) {
  const QImage vorher = E->PaintBox1->Leinwand;
  QGuiApplication::clipboard()->clear();
  P.Dialoge.Erwarte("Kein Bild in Zwischenablage !!");
  QTest::mouseClick(E->ClipboardSpeedBtn, Qt::LeftButton);
  EXPECT_EQ(P.Dialoge.GezeigteTexte(), QStringList{"Kein Bild in Zwischenablage !!"});
  EXPECT_EQ(E->PaintBox1->Leinwand, vorher);

  QImage rot(100, 60, QImage::Format_RGB32);
  rot.fill(QColor(200, 0, 0));
  QGuiApplication::clipboard()->setImage(rot);
  QTest::mouseClick(E->ClipboardSpeedBtn, Qt::LeftButton);
  const QImage &l = E->PaintBox1->Leinwand;
  EXPECT_EQ(l.pixelColor(0, 0), QColor(200, 0, 0));
  EXPECT_EQ(l.pixelColor(99, 59), QColor(200, 0, 0));
  EXPECT_EQ(l.pixelColor(100, 30), vorher.pixelColor(100, 30));
  EXPECT_EQ(l.pixelColor(50, 60), vorher.pixelColor(50, 60));
  EXPECT_FALSE(E->Image3->isVisible());
  EXPECT_EQ(E->Image3->Bild.size(), QSize(100, 60));
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

TEST_F(BildEditor, UnlesbaresBildLaesstAllesStehen) {
  Oeffnen(Verlaufsdatei);
  Ziehen({100, 50}, QPoint(300, 100));
  const QImage leinwand = E->PaintBox1->Leinwand, bild = E->Image2->Bild;
  P.DateiSchreiben("anderswo/kaputt.jpg", "kein Bild");
  TDialogAntwort a;
  a.Ergebnis = mrOk;
  a.Wert = P.Pfad("anderswo/kaputt.jpg");
  P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, a);
  P.Dialoge.Erwarte("kann nicht gelesen werden");
  QTest::mouseClick(E->BildAendernSpeedBtn, Qt::LeftButton);
  EXPECT_EQ(E->PaintBox1->Leinwand, leinwand);
  EXPECT_EQ(E->Image2->Bild, bild);
  EXPECT_TRUE(E->BildSpeichernBitBtn->isVisible());
  // A cancelled choice changes nothing either.
  P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, TDialogAntwort{});
  QTest::mouseClick(E->BildAendernSpeedBtn, Qt::LeftButton);
  EXPECT_TRUE(E->BildSpeichernBitBtn->isVisible());
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

TEST_F(BildEditor, Speichern) {
  Oeffnen(Verlaufsdatei);
  Ziehen({100, 50}, QPoint(300, 100));
  ASSERT_TRUE(E->BildSpeichernBitBtn->isVisible());
  FahrzeugDatenGeaendert = false;
  const QStringList vorher = QDir(VerzeichnisLokBilder).entryList(QDir::Files);

  // Cancelled: nothing changes, the editor stays. The proposal is one plain file name.
  P.Dialoge.ErwarteDialog(TDialogTyp::DateiSpeichern, TDialogAntwort{});
  QTest::mouseClick(E->BildSpeichernBitBtn, Qt::LeftButton);
  const TDialogAnfrage a = P.Dialoge.Gezeigt().last();
  EXPECT_EQ(a.Wert, "A_B");
  EXPECT_EQ(a.Ordner, PfadAufloesen(VerzeichnisLokBilder));
  EXPECT_EQ(a.Filter, "JPeg (*.jpg)");
  EXPECT_EQ(QDir(VerzeichnisLokBilder).entryList(QDir::Files), vorher);
  EXPECT_EQ(F->LokBildNameEdit->text(), "alt.jpg");
  EXPECT_FALSE(FahrzeugDatenGeaendert);
  EXPECT_TRUE(E->isVisible());

  // A file that cannot be written: the error box, nothing else.
  P.DateiSchreiben("keinordner", "");
  TDialogAntwort falsch;
  falsch.Ergebnis = mrOk;
  falsch.Wert = P.Pfad("keinordner/neu.jpg");
  P.Dialoge.ErwarteDialog(TDialogTyp::DateiSpeichern, falsch);
  P.Dialoge.Erwarte("kann nicht gespeichert werden");
  QTest::mouseClick(E->BildSpeichernBitBtn, Qt::LeftButton);
  EXPECT_EQ(F->LokBildNameEdit->text(), "alt.jpg");
  EXPECT_FALSE(FahrzeugDatenGeaendert);
  EXPECT_TRUE(E->isVisible());

  // Confirmed without an extension: a 160 x 40 JPEG, its name in the vehicle window.
  TDialogAntwort ja;
  ja.Ergebnis = mrOk;
  ja.Wert = VerzeichnisLokBilder + "/A_B";
  P.Dialoge.ErwarteDialog(TDialogTyp::DateiSpeichern, ja);
  QTest::mouseClick(E->BildSpeichernBitBtn, Qt::LeftButton);
  QImageReader r(VerzeichnisLokBilder + "/A_B.jpg");
  r.setDecideFormatFromContent(true);
  EXPECT_EQ(r.format(), "jpeg");
  const QImage gespeichert = r.read();
  ASSERT_EQ(gespeichert.size(), QSize(160, 40));
  EXPECT_TRUE(Nahe(gespeichert.pixelColor(80, 20), E->Image2->Bild.pixelColor(80, 20), 12));
  EXPECT_EQ(F->LokBildNameEdit->text(), "A_B.jpg");
  EXPECT_TRUE(FahrzeugDatenGeaendert);
  EXPECT_FALSE(E->isVisible());
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

// The name handed over becomes one plain file name whatever it holds.
TEST_F(BildEditor, VorgeschlagenerName) {
  const struct {
    const char *Name;
    const char *Vorschlag;
  } faelle[] = {{"BR 01", "BR 01"}, {"A/B", "A_B"}, {"..\\x", ".._x"}, {"C:Lok", "C_Lok"}, {"..", "Bild"}, {"", "Bild"}};
  for (const auto &f : faelle) {
    E->BildEditorName = f.Name;
    EXPECT_EQ(E->VorgeschlagenerName(), f.Vorschlag) << f.Name;
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
