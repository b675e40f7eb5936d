// The vehicle database window's pictures: the thumbnails rebuilt from generated JPEGs (tree order,
// placeholders by kind and mode, the halving, clean thumbnails, damaged files), choosing an
// article's picture file, and the hidden opener of the picture editor.

#include "fahrzeuge/FahrzeugForm.h"

#include "LogBuchRekorder.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/BildEditorForm.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/Zug.h"
#include "plattform/Pfade.h"
#include "rahmen/DebugForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

const QColor Rot(220, 30, 30), Blau(30, 30, 220), Gruen(30, 200, 30), Gelb(230, 220, 30), Weiss(255, 255, 255);

QImage Flaeche(int b, int h, QColor Farbe) {
  QImage i(b, h, QImage::Format_RGB32);
  i.fill(Farbe);
  return i;
}

void JpegSchreiben(const QString &Datei, const QImage &Bild) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(Datei).path()));
  QImageWriter w(Datei, "jpg");
  w.setQuality(95);
  ASSERT_TRUE(w.write(Bild)) << Datei.toStdString();
}

// Colours as JPEG gives them back.
bool Nahe(QColor a, QColor b, int Toleranz = 24) {
  return std::abs(a.red() - b.red()) <= Toleranz && std::abs(a.green() - b.green()) <= Toleranz &&
         std::abs(a.blue() - b.blue()) <= Toleranz;
}

std::string Text(QColor c) { return c.name().toStdString(); }

struct TArtikel {
  const char *Ordner; // level-1 folder
  const char *Name;
  const char *Art;
  const char *Bild;
};

class FahrzeugBilder : public ::testing::Test {
protected:
  void SetUp() override {
    ProjektName = "Test";
    CentraleTyp = 0;
    StartMitParameter = false;
    VerzeichnisLokBilder = P.Pfad("Bilder/Loks");
    VerzeichnisWagenBilder = P.Pfad("Bilder/Wagen");
    P.DateiSchreiben("Projekte/Test/.leer", "");
    Datei = P.Pfad("Projekte/Test/Fahrzeuge20.lda");
    FahrzeugDatenbankDatei = Datei;
    F = FahrzeugForm;
    ASSERT_TRUE(F);
    F->show();
  }
  void TearDown() override { StartMitParameter = false; }

  // Writes a tree "Alle" > the given level-1 folders > the articles and loads it.
  void Laden(const QList<TArtikel> &Artikel) {
    TFahrzeugBaum b;
    TFahrzeugKnoten *alle = b.NeuerKnoten(nullptr);
    alle->Daten.Art = "NodeLevel1";
    alle->Daten.Name = alle->Daten.LokName = "Alle";
    QMap<QString, TFahrzeugKnoten *> ordner;
    for (const TArtikel &a : Artikel) {
      TFahrzeugKnoten *&o = ordner[a.Ordner];
      if (!o) {
        o = b.NeuerKnoten(alle);
        o->Daten.Art = "NodeLevel1";
        o->Daten.Name = o->Daten.LokName = a.Ordner;
      }
      TFahrzeugKnoten *k = b.NeuerKnoten(o);
      k->Daten.Name = k->Daten.LokName = a.Name;
      k->Daten.Art = a.Art;
      k->Daten.Bild = a.Bild;
      k->Daten.MaxSpeed = 100;
      k->Daten.BildIndex = 77; // stale
    }
    ASSERT_TRUE(b.Speichern(Datei));
    ASSERT_TRUE(F->DatenbankLaden(Datei));
    F->VST->expandAll();
  }

  TFahrzeugKnoten *Knoten(const QString &Name) const {
    for (TFahrzeugKnoten *k : F->VSTModell->AlleKnoten())
      if (k->Daten.Name == Name) return k;
    return nullptr;
  }
  QImage Daumen(const QString &Name) const {
    TFahrzeugKnoten *k = Knoten(Name);
    if (!k || k->Daten.BildIndex < 0 || k->Daten.BildIndex >= F->imagelist20x80.size()) return {};
    return F->imagelist20x80[k->Daten.BildIndex].toImage();
  }
  // A background pixel of a placeholder (inside its border, off its text).
  static QColor Grund(const QPixmap &Platzhalter) { return Platzhalter.toImage().pixelColor(4, 4); }

  TTestProgramm P;
  TFahrzeugForm *F = nullptr;
  QString Datei;
};

TEST_F(FahrzeugBilder, LeereDatenbankGibtNurDasBildNull) {
  TFahrzeugBaum leer;
  ASSERT_TRUE(leer.Speichern(Datei));
  ASSERT_TRUE(F->DatenbankLaden(Datei));
  ASSERT_TRUE(F->VSTModell->Leer());
  LetzterBildIndex = 9;
  F->ImageListErstellen();
  ASSERT_EQ(F->imagelist20x80.size(), 1);
  EXPECT_EQ(LetzterBildIndex, 0);
  const QImage null = F->imagelist20x80[0].toImage();
  EXPECT_EQ(null.size(), QSize(80, 20));
  EXPECT_EQ(null.pixelColor(2, 2), Grund(F->ImageKeinlok));
}

// One rebuild over a tree of every case: the thumbnail each article gets, by its picture file.
TEST_F(FahrzeugBilder, DaumenBilderInBaumReihenfolge) {
  const QString lok = VerzeichnisLokBilder + "/", wagen = VerzeichnisWagenBilder + "/";
  JpegSchreiben(lok + "rot.jpg", Flaeche(160, 40, Rot));
  QImage gross = Flaeche(320, 80, Gruen);
  {
    QPainter m(&gross);
    m.fillRect(0, 0, 160, 40, Blau);
  }
  JpegSchreiben(lok + "gross.jpg", gross);
  JpegSchreiben(lok + "klein.jpg", Flaeche(80, 20, Gelb));
  P.DateiSchreiben("Bilder/Loks/kaputt.jpg", QByteArray("\xFF\xD8\xFF\xE0 kein Bild"));
  JpegSchreiben(wagen + "gruen.jpg", Flaeche(160, 40, Gruen));
  // The wagon folder's picture of a loco's name is not the loco's.
  JpegSchreiben(wagen + "blau.jpg", Flaeche(160, 40, Blau));
  Laden({{"Loks", "Rot", "Lok", "rot.jpg"},
         {"Loks", "Klein", "Lok", "klein.jpg"},
         {"Loks", "Gross", "Lok", "gross.jpg"},
         {"Loks", "Kaputt", "Lok", "kaputt.jpg"},
         {"Loks", "Danach", "Lok", "rot.jpg"},
         {"Loks", "Fehlt", "Lok", "fehlt.jpg"},
         {"Loks", "Falscher Ordner", "Lok", "blau.jpg"},
         {"Wagen", "Silberling", "Wagen", "gruen.jpg"},
         {"Wagen", "Dekoder", "Digital", ""},
         {"Wagen", "Fremd", "Sonstiges", "fehlt.jpg"}});
  QMap<QString, qint32> ordnerVorher;
  for (const char *o : {"Alle", "Loks", "Wagen"}) ordnerVorher[o] = Knoten(o)->Daten.BildIndex;
  TLogBuchRekorder log;
  ASSERT_TRUE(DebugForm);
  DebugForm->DebugMemo->setPlainText("vorher");
  F->ImageListErstellen();
  // The rebuild ends with an empty debug window.
  EXPECT_TRUE(DebugForm->DebugMemo->toPlainText().isEmpty());

  const QColor lokGrund = Grund(F->ImageKeinlok), wagenGrund = Grund(F->ImagekeinWagen);
  ASSERT_NE(lokGrund, wagenGrund);
  struct Fall {
    const char *Name;
    int Index;
    QColor Links;   // the thumbnail's pixel at (10, 5)
    QColor Rechts;  // at (70, 15)
  };
  const Fall faelle[] = {
      {"Rot", 1, Rot, Rot},
      // Half its size: 40 x 10 in the corner, the rest white (nothing of "Rot" before).
      {"Klein", 2, Gelb, Weiss},
      // Half of 320 x 80 is 160 x 40: the thumbnail shows the top-left quarter.
      {"Gross", 3, Blau, Blau},
      {"Kaputt", 4, lokGrund, lokGrund},
      {"Danach", 5, Rot, Rot},
      {"Fehlt", 6, lokGrund, lokGrund},
      {"Falscher Ordner", 7, lokGrund, lokGrund},
      {"Silberling", 8, Gruen, Gruen},
      // The normal mode has two placeholders: the loco's and the wagon's for every other kind.
      {"Dekoder", 9, wagenGrund, wagenGrund},
      {"Fremd", 10, wagenGrund, wagenGrund},
  };
  ASSERT_EQ(F->imagelist20x80.size(), 11);
  EXPECT_EQ(LetzterBildIndex, 10);
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.Name);
    ASSERT_TRUE(Knoten(f.Name));
    EXPECT_EQ(Knoten(f.Name)->Daten.BildIndex, f.Index);
    const QImage d = Daumen(f.Name);
    ASSERT_EQ(d.size(), QSize(80, 20));
    EXPECT_TRUE(Nahe(d.pixelColor(10, 5), f.Links)) << Text(d.pixelColor(10, 5)) << " statt " << Text(f.Links);
    EXPECT_TRUE(Nahe(d.pixelColor(70, 15), f.Rechts)) << Text(d.pixelColor(70, 15)) << " statt " << Text(f.Rechts);
  }
  // "Klein": no pixel outside its 40 x 10 corner is anything but white.
  const QImage klein = Daumen("Klein");
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x)
      if (x >= 40 || y >= 10) { ASSERT_EQ(klein.pixelColor(x, y), Weiss) << x << "," << y; }
  // The folders get no number.
  for (auto i = ordnerVorher.cbegin(); i != ordnerVorher.cend(); ++i)
    EXPECT_EQ(Knoten(i.key())->Daten.BildIndex, i.value()) << i.key().toStdString();
  // The damaged file: one log line, and the rebuild went on.
  int kaputt = 0;
  for (const QString &z : log.Zeilen()) kaputt += z.contains("kaputt.jpg");
  EXPECT_EQ(kaputt, 1) << log.Zeilen().join(" | ").toStdString();
  // Saved at the end, with the new numbers.
  TFahrzeugBaum gespeichert;
  ASSERT_TRUE(gespeichert.Laden(Datei));
  for (TFahrzeugKnoten *k : gespeichert.AlleKnoten())
    if (k->Daten.Name == "Fremd") { EXPECT_EQ(k->Daten.BildIndex, 10); }
}

// The vehicle-database-only mode takes every picture from Artikel and has a placeholder per kind;
// a kind outside the table is shown as a wagon.
TEST_F(FahrzeugBilder, NurDatenbankLiestAusArtikel) {
  JpegSchreiben(VerzeichnisLokBilder + "/a.jpg", Flaeche(160, 40, Rot));
  JpegSchreiben(ProgrammPfad() + "Artikel/a.jpg", Flaeche(160, 40, Blau));
  JpegSchreiben(ProgrammPfad() + "Artikel/w.jpg", Flaeche(160, 40, Gruen));
  Laden({{"Loks", "A", "Lok", "a.jpg"},
         {"Wagen", "W", "Wagen", "w.jpg"},
         {"Wagen", "Dekoder", "Digital", ""},
         {"Wagen", "Signal", "Signale", "fehlt.jpg"},
         {"Wagen", "Fremd", "Sonstiges", ""}});
  StartMitParameter = true;
  F->ImageListErstellen();
  struct Fall {
    const char *Name;
    QColor Farbe;
  };
  const Fall faelle[] = {{"A", Blau},
                         {"W", Gruen},
                         {"Dekoder", Grund(F->ImageKeinDigital)},
                         {"Signal", Grund(F->ImageKeinSignal)},
                         {"Fremd", Grund(F->ImagekeinWagen)}};
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.Name);
    const QImage d = Daumen(f.Name);
    ASSERT_FALSE(d.isNull());
    EXPECT_TRUE(Nahe(d.pixelColor(10, 5), f.Farbe)) << Text(d.pixelColor(10, 5)) << " statt " << Text(f.Farbe);
  }
}

// "Bild Aendern": the chooser starts in the kind's folder, keeps the file's name only, loads the
// preview only from that folder, rebuilds the thumbnails and marks the data changed.
TEST_F(FahrzeugBilder, BildAendernNimmtNurDenNamen) {
  const QString lok = VerzeichnisLokBilder + "/";
  JpegSchreiben(lok + "rot.jpg", Flaeche(160, 40, Rot));
  JpegSchreiben(P.Pfad("anderswo/neu.jpg"), Flaeche(160, 40, Gelb));
  Laden({{"Loks", "Rot", "Lok", "rot.jpg"}, {"Wagen", "Silberling", "Wagen", ""}, {"Wagen", "Dekoder", "Digital", ""}});
  F->ImageListErstellen();
  F->FokusSetzen(Knoten("Rot"));
  ASSERT_EQ(AktuellerFahrzeugDatensatz, &Knoten("Rot")->Daten);
  ASSERT_TRUE(F->BildAendernSpeedBtn->isVisible());
  EXPECT_EQ(F->BildAendernSpeedBtn->toolTip(), "Bild Aendern");
  const QImage vorschauVorher = F->LokDatenbankLokImage->Bild().toImage();

  // The record's own file changes on disk: the rebuild after the choice shows it.
  JpegSchreiben(lok + "rot.jpg", Flaeche(160, 40, Blau));
  TDialogAntwort gewaehlt;
  gewaehlt.Ergebnis = mrOk;
  gewaehlt.Wert = P.Pfad("anderswo/neu.jpg");
  P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, gewaehlt);
  FahrzeugDatenGeaendert = false;
  QTest::mouseClick(F->BildAendernSpeedBtn, Qt::LeftButton);
  ASSERT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  const TDialogAnfrage &a = P.Dialoge.Gezeigt().last();
  EXPECT_EQ(a.Ordner, PfadAufloesen(VerzeichnisLokBilder));
  EXPECT_EQ(a.Filter, "JPeg (*.jpg)");
  EXPECT_EQ(F->LokBildNameEdit->text(), "neu.jpg");
  EXPECT_EQ(F->LokDatenbankLokImage->Bild().toImage(), vorschauVorher); // not in the loco folder
  EXPECT_TRUE(Nahe(Daumen("Rot").pixelColor(10, 5), Blau));
  EXPECT_TRUE(FahrzeugDatenGeaendert);
  EXPECT_EQ(Knoten("Rot")->Daten.Bild, "rot.jpg"); // taken over only with the article's edits

  // The same name in the loco folder: the preview shows it.
  JpegSchreiben(lok + "neu.jpg", Flaeche(160, 40, Gelb));
  P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, gewaehlt);
  QTest::mouseClick(F->BildAendernSpeedBtn, Qt::LeftButton);
  EXPECT_TRUE(Nahe(F->LokDatenbankLokImage->Bild().toImage().pixelColor(80, 20), Gelb));

  // Cancelled: the name stays, the data still count as changed.
  FahrzeugDatenGeaendert = false;
  P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, TDialogAntwort{});
  QTest::mouseClick(F->BildAendernSpeedBtn, Qt::LeftButton);
  EXPECT_EQ(F->LokBildNameEdit->text(), "neu.jpg");
  EXPECT_TRUE(FahrzeugDatenGeaendert);

  // Any kind but "Lok" chooses in the wagon folder.
  for (const char *name : {"Silberling", "Dekoder"}) {
    if (FahrzeugDatenGeaendert) P.Dialoge.Erwarte(QString::fromUtf8("Daten wurden geändert"), mrNo);
    F->FokusSetzen(Knoten(name));
    P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, TDialogAntwort{});
    QTest::mouseClick(F->BildAendernSpeedBtn, Qt::LeftButton);
    EXPECT_EQ(P.Dialoge.Gezeigt().last().Ordner, PfadAufloesen(VerzeichnisWagenBilder)) << name;
  }
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

// The editor's opener stays hidden; its caption names the shown article, then follows the name
// edit; its click hands the loco name to the editor.
TEST_F(FahrzeugBilder, BildErstellenKnopf) {
  Laden({{"Loks", "Rot", "Lok", ""}, {"Wagen", "Silberling", "Wagen", ""}});
  Knoten("Rot")->Daten.LokName = "BR 01/3";
  EXPECT_EQ(F->BitBtn1->text(), "Bild erstellen");
  F->FokusSetzen(Knoten("Rot"));
  EXPECT_EQ(F->BitBtn1->text(), "Neues Bild (BR 01/3) erstellen");
  EXPECT_FALSE(F->BitBtn1->isVisible());
  F->LoknameEdit->selectAll();
  QTest::keyClicks(F->LoknameEdit, "Neu");
  EXPECT_EQ(F->BitBtn1->text(), "Neues Bild (Neu) erstellen");
  EXPECT_FALSE(F->BitBtn1->isVisible());
  P.Dialoge.Erwarte(QString::fromUtf8("Daten wurden geändert"), mrNo);
  F->FokusSetzen(Knoten("Silberling"));
  EXPECT_EQ(F->BitBtn1->text(), "Neues Bild (Silberling) erstellen");
  EXPECT_FALSE(F->BitBtn1->isVisible());

  F->FokusSetzen(Knoten("Rot"));
  ASSERT_TRUE(BildEditorForm);
  F->BitBtn1->click();
  EXPECT_TRUE(BildEditorForm->isVisible());
  EXPECT_EQ(BildEditorForm->BildEditorName, "BR 01/3");
  EXPECT_EQ(BildEditorForm->BildSpeichernBitBtn->text(), "Bild speichern : BR 01/3.jpg");
  EXPECT_EQ(BildEditorForm->BildOrdner, VerzeichnisLokBilder);
  BildEditorForm->hide();
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

} // namespace

}  // namespace KALVATRON_DATEI
