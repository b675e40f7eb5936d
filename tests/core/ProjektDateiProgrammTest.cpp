// The project settings file in the whole program: the windows that the reader places and tells.

#include "TestProgramm.h"
#include "core/Einstellungen.h"
#include "rahmen/Fenster.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/LogBuchForm.h"
#include "core/ProjektDatei.h"
#include "core/SystemDatei.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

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
  KalvatronForm->resize(1000, 700);
  Verbunden = true;
  ASSERT_TRUE(ProjektDateiLesen(ProjektEinstellungenPfad(ProjektName)));
  ProjektDateiDatumFestlegen(QString());

  // Line 12: the clock window inside the main window (1145 > 1000 - 100).
  QWidget *uhr = Fenster("UhrForm");
  ASSERT_TRUE(uhr);
  EXPECT_EQ(uhr->pos(), QPoint(900, 80));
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
  EXPECT_EQ(z[11], "0090000080 Pos Uhr");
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

} // namespace
