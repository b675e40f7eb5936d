// The project settings file in the whole program: the windows that the reader places and tells.

#include "EinstellungenDienstProtokoll.h"
#include "TestProgramm.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "rahmen/InfoForm.h"
#include "rahmen/Fenster.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/LogBuchForm.h"
#include "core/ProjektDatei.h"
#include "core/SystemDatei.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "rahmen/RahmenDienste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

QWidget *Fenster(const QString &Name) {
  for (TFenster *f : FensterListe())
    if (f->objectName() == Name) return f;
  return nullptr;
}

TEST(ProjektDateiProgrammTest, ErsterStartMitVorlage) {
  TTestProgramm p;
  p.Dialoge.AllesBeantworten(mrOk);
  ProjektDateiDatumFestlegen("15.12.2026");
  ASSERT_TRUE(SystemDateiLesen());
  ASSERT_EQ(ProjektName, "Default");
  ASSERT_TRUE(KalvatronForm);
  // A main window of 1000 pixels, not maximised (the reader takes a maximised one as its screen's
  // free area), read by its frame.
  KalvatronForm->showNormal();
  KalvatronForm->resize(1000, 700);
  const int Links = KalvatronForm->windowHandle()->frameGeometry().width() - 100;
  ASSERT_LT(Links, 1145);
  Verbunden = true;
  ASSERT_TRUE(ProjektDateiLesen(ProjektEinstellungenPfad(ProjektName)));
  ProjektDateiDatumFestlegen(QString());

  // Line 12: the clock window inside the main window (1145 > its frame's width - 100).
  QWidget *uhr = Fenster("UhrForm");
  ASSERT_TRUE(uhr);
  EXPECT_EQ(uhr->pos(), QPoint(Links, 80));
  // Line 35: the log book.
  ASSERT_TRUE(LogBuchForm);
  EXPECT_EQ(LogBuchForm->pos(), QPoint(327, 270));
  EXPECT_EQ(LogBuchForm->size(), QSize(400, 270));
  // The end of the reading: not connected.
  EXPECT_FALSE(Verbunden);
  EXPECT_EQ(KalvatronForm->StatusText(0), "Nicht verbunden mit IB-Twin-Center ");
  // The template became the project's own database, with the Part's box.
  const QString eigene = p.Pfad("Projekte/Default/Fahrzeuge20.lda");
  if (QFileInfo::exists(p.Pfad("Data/Default.lda"))) {
    EXPECT_TRUE(QFileInfo::exists(eigene));
    QStringList texte = p.Dialoge.GezeigteTexte();
    for (const TDialogAnfrage &a : p.Dialoge.StartGezeigt()) texte << a.Text;
    EXPECT_TRUE(texte.join("|").contains("nicht gefunden"));
    EXPECT_EQ(FahrzeugDatenbankDatei, ProgrammPfad() + "Projekte/Default/Fahrzeuge20.lda");
  }
  // The rewrite takes the clock position from the window.
  QStringList z;
  ASSERT_TRUE(TextDateiLesen(p.Pfad("Projekte/Default/Default.pro"), z));
  ASSERT_EQ(z.size(), 37);
  EXPECT_EQ(z[11], QString::number(Links).rightJustified(5, QLatin1Char('0')) + "00080 Pos Uhr");
  uhr->move(120, 40);
  ASSERT_TRUE(ProjektDateiSchreiben(ProjektEinstellungenPfad(ProjektName)));
  ASSERT_TRUE(TextDateiLesen(p.Pfad("Projekte/Default/Default.pro"), z));
  EXPECT_EQ(z[11], "0012000040 Pos Uhr");
}

TEST(ProjektDateiProgrammTest, Zeile2AndersAlsOrdnerImLogbuch) {
  TTestProgramm p;
  p.Dialoge.AllesBeantworten(mrOk);
  QStringList z = ProjektDateiNeueZeilen("Fremd", "1.1.2026");
  p.DateiSchreiben("Projekte/Anlage/Anlage.pro", QByteArray());
  ASSERT_TRUE(TextDateiSchreiben(p.Pfad("Projekte/Anlage/Anlage.pro"), z));
  ASSERT_TRUE(ProjektDateiLesen(ProjektEinstellungenPfad("Anlage")));
  EXPECT_EQ(ProjektName, "Anlage");
  ASSERT_TRUE(LogBuchForm);
  EXPECT_TRUE(LogBuchForm->Zeilen().join("\n").contains("passt nicht zum Projektordner \"Anlage\""));
}

// What the reader tells the windows reaches the start window, the vehicle database window and the
// main window through the frame's service, in the reader's order.
TEST(ProjektDateiProgrammTest, DerRahmenZeigtWasDerLeserMeldet) {
  TTestProgramm p;
  p.Dialoge.AllesBeantworten(mrOk);
  ProjektDateiDatumFestlegen("15.12.2026");
  const QString modelle = p.Pfad("Extern/Modelle.lda");
  QDir().mkpath(p.Pfad("Extern"));
  ASSERT_TRUE(QFile::copy(TestBeispielOrdner() + "/Beispielanlage/Projekte/Beispielanlage/Fahrzeuge20.lda", modelle));
  QStringList z;
  ASSERT_TRUE(TextDateiLesen(QStringLiteral(KALVATRON_QUELLPFAD "/tests/core/golden/Anlage37.pro"), z));
  z[35] = "X" + modelle;
  QDir().mkpath(p.Pfad("Projekte/Anlage"));
  ASSERT_TRUE(TextDateiSchreiben(p.Pfad("Projekte/Anlage/Anlage.pro"), z));
  ASSERT_TRUE(InfoForm && FahrzeugForm && KalvatronForm);
  InfoForm->ProjektVerbindenIB1SpeedBtn->setIcon(InfoForm->ImageListProtocol[0]);
  KalvatronForm->MaxZugeInAutomaticLabel->setText("-");

  TEinstellungenDienstProtokoll<TRahmenEinstellungenDienst> protokoll;
  ASSERT_TRUE(ProjektDateiLesen(ProjektEinstellungenPfad("Anlage")));
  ProjektDateiDatumFestlegen(QString());

  EXPECT_EQ(protokoll.Aufrufe,
            (QStringList{"BildschirmHoehe", "ProjektLabelSetzen(Anlage)", "ProtokolLabelSetzen(Centrale : Ecos 2)",
                         "ProtokolBildSetzen(3)", "MaxZugeInAutomaticAnzeigen(3)", "HauptfensterGroesse",
                         "InfoFensterPlatzieren(151,173,555,1031)", "AlternativeCheckBoxSetzen(1)",
                         "FahrzeugDatenbankLaden(" + modelle + ")",
                         "FahrzeugDatenbankTitelSetzen(Fahrzeugdatenbank " + modelle + ")", "PanelFarbeMalen",
                         "ProgrammZeilenZaehlen", "FahrzeugDatenbankLabelSetzen(" + modelle + ")",
                         "ImageListErstellen", "NichtVerbundenAnzeigen(Nicht verbunden mit Ecos 2 )"}));
  // The start window.
  EXPECT_EQ(InfoForm->ProjektLabel->text(), "Anlage");
  EXPECT_EQ(InfoForm->ProtokolLabel->text(), "Centrale : Ecos 2");
  const QPixmap ecos2 = InfoForm->ImageListProtocol[3];
  EXPECT_EQ(InfoForm->ProjektVerbindenIB1SpeedBtn->icon().pixmap(ecos2.size()).toImage(), ecos2.toImage());
  EXPECT_EQ(InfoForm->FahrzeugDatenbankLabel->text(), modelle);
  EXPECT_EQ(InfoForm->pos(), QPoint(151, 173));
  EXPECT_EQ(InfoForm->size(), QSize(1031, 630));
  // The vehicle database window loaded the alternative database.
  EXPECT_EQ(FahrzeugForm->windowTitle(), "Fahrzeugdatenbank " + modelle);
  EXPECT_GT(FahrzeugForm->VSTModell->AnzahlKnoten(), 3);
  // The main window.
  EXPECT_EQ(KalvatronForm->MaxZugeInAutomaticLabel->text(), "3");
  EXPECT_EQ(KalvatronForm->StatusText(0), "Nicht verbunden mit Ecos 2 ");
}

} // namespace

}  // namespace KALVATRON_DATEI
