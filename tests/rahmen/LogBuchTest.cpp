#include "LogBuchRekorder.h"
#include "TestProgramm.h"
#include "rahmen/DebugForm.h"
#include "core/Einstellungen.h"
#include "rahmen/LogBuchForm.h"
#include "core/Daten.h"
#include "core/ProjektDatei.h"
#include "plattform/TextDatei.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/SystemForm.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/MagnetArtikelListe.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

TEST(LogBuch, WirdUeberHundertZeilenGeleert) {
  TTestProgramm p;
  // After creation the book holds the time of day.
  ASSERT_EQ(LogBuchForm->Zeilenanzahl(), 1);
  for (int i = 2; i <= 100; ++i) LogBuchEintrag(QString("Zeile %1").arg(i), 0);
  EXPECT_EQ(LogBuchForm->Zeilenanzahl(), 100);
  LogBuchEintrag("101", 0);
  EXPECT_EQ(LogBuchForm->Zeilenanzahl(), 101);
  LogBuchEintrag("102", 0);
  EXPECT_EQ(LogBuchForm->Zeilen(), QStringList{"102"});
  EXPECT_FALSE(LogBuchForm->isVisible()); // adding lines never shows the window
}

TEST(LogBuch, StileSetzenFarbeUndGewicht) {
  TTestProgramm p;
  LogBuchEintrag("rot", 1);
  LogBuchEintrag("kastanie", 3);
  LogBuchEintrag("wie vorher", 9);
  LogBuchEintrag("petrol", 4);
  QTextBlock b = LogBuchForm->LogBuchRichEdit->document()->lastBlock();
  auto Format = [](const QTextBlock &bl) { return bl.begin().fragment().charFormat(); };
  EXPECT_EQ(Format(b).foreground().color(), QColor(0, 128, 128));
  EXPECT_EQ(Format(b).fontWeight(), QFont::Bold);
  b = b.previous();
  EXPECT_EQ(Format(b).foreground().color(), QColor(128, 0, 0));
  EXPECT_EQ(Format(b).fontWeight(), QFont::Bold);
  b = b.previous().previous();
  EXPECT_EQ(Format(b).foreground().color(), QColor(255, 0, 0));
  EXPECT_NE(Format(b).fontWeight(), QFont::Bold);
}

TEST(LogBuch, GeometrieUndLoeschen) {
  TTestProgramm p;
  EXPECT_EQ(LogBuchForm->geometry(), QRect(327, 270, 400, 270));
  LogBuchForm->show();
  LogBuchForm->resize(500, 300);
  EXPECT_EQ(LogBuchFensterPos, "0327027003000500_LogBuchFenster");
  EXPECT_EQ(LogBuchForm->LogBuchRichEdit->height(), 220);
  LogBuchEintrag("x", 0);
  QTest::mouseClick(LogBuchForm->LogBuchClearButton, Qt::LeftButton);
  EXPECT_EQ(LogBuchForm->Zeilenanzahl(), 1);
  EXPECT_NE(LogBuchForm->Zeilen().first(), "x");
}

TEST(DebugFenster, AusgabeClearUndZuordnungsliste) {
  TTestProgramm p;
  DebugAusgabe("eins");
  EXPECT_EQ(DebugForm->DebugMemo->toPlainText(), "eins");
  QTest::mouseClick(DebugForm->ClearBtn, Qt::LeftButton);
  EXPECT_TRUE(DebugForm->DebugMemo->toPlainText().isEmpty());
  const QStringList notiz = DebugForm->Memo1->toPlainText().split('\n');
  ASSERT_EQ(notiz.size(), 11);
  EXPECT_EQ(notiz.first(), "Signal in lokanzeiger adresse 3");
  EXPECT_EQ(notiz.last(), "Signal strecke unten adresse 33");

  AnzahlMagnetArtikel = 20;
  auto *w = new TGleisBildElement(KalvatronForm);
  w->setObjectName("Element_Weiche_062_0012_0005");
  w->Art = 2;
  w->MagnetArtNr = 4;
  KalvatronForm->KomponenteHinzufuegen(w);
  SystemForm->MagnetArtikelListeFullen();
  EXPECT_TRUE(MagnetArtikelListeGefuellt);
  QTest::mouseClick(DebugForm->Button2, Qt::LeftButton);
  EXPECT_EQ(DebugForm->DebugMemo->toPlainText(), "Element_Weiche_062_0012_0005 2 4");
}

// In the whole program a recorder sits over the frame's service and the windows still get every
// call: line 35 of the project file places the log book, and the lines reach it.
TEST(LogBuch, ZeilenUndZeile35UeberDenDienst) {
  TTestProgramm p;
  p.Dialoge.AllesBeantworten(mrOk);
  TLogBuchRekorder r;
  QStringList z = ProjektDateiNeueZeilen("Anlage", "1.1.2026");
  z[34] = "0100020003000500_LogBuchFenster";
  p.DateiSchreiben("Projekte/Anlage/Anlage.pro", QByteArray());
  ASSERT_TRUE(TextDateiSchreiben(p.Pfad("Projekte/Anlage/Anlage.pro"), z));
  ASSERT_TRUE(ProjektDateiLesen(ProjektEinstellungenPfad("Anlage")));
  EXPECT_TRUE(r.Aufrufe.contains("FensterPosSetzen(0100020003000500_LogBuchFenster)"))
      << r.Aufrufe.join('|').toStdString();
  EXPECT_EQ(LogBuchForm->geometry(), QRect(100, 200, 500, 300));
  LogBuchEintrag("eine Zeile", 2);
  DebugAusgabe("eine Debugzeile");
  EXPECT_EQ(r.Zeilen().last(), "eine Zeile");
  EXPECT_EQ(LogBuchForm->Zeilen().last(), "eine Zeile");
  EXPECT_EQ(r.DebugZeilen(), QStringList{"eine Debugzeile"});
  EXPECT_EQ(DebugForm->DebugMemo->toPlainText(), "eine Debugzeile");
}

// Lines held back in a gathering scope reach the debug window at its end as the lines one append
// each would have made: the same text and the same blocks, also for empty lines, carriage returns
// and line feeds inside a line, and for a window that is empty or already holds text.
TEST(DebugFenster, GesammelteZeilenWieEinzelnAngehaengt) {
  TTestProgramm p;
  struct Fall {
    const char *Vorher; // nullptr: the window starts empty
    QStringList Zeilen;
  };
  const Fall faelle[] = {
      {nullptr, {"a", "b", "c"}},
      {nullptr, {"", "", "x", ""}},
      {"vorher", {"", "y"}},
      {nullptr, {"a\r", "b", "\r\n", "c\nd", "e\r", "f"}},
      {"vorher", {QString(QChar(0x2029)) + "z", "w\r", "\nv"}},
      {"vorher", {}},
      {nullptr, {""}},
  };
  for (const Fall &f : faelle) {
    const std::string fall = (f.Vorher ? f.Vorher : "leer") + std::string(" | ") + f.Zeilen.join('|').toStdString();
    QPlainTextEdit einzeln;
    QPlainTextEdit *memo = DebugForm->DebugMemo;
    memo->clear();
    if (f.Vorher) {
      einzeln.appendPlainText(f.Vorher);
      memo->appendPlainText(f.Vorher);
    }
    for (const QString &z : f.Zeilen) einzeln.appendPlainText(z);
    const QString vorher = memo->toPlainText();
    {
      const TDebugZeilenSammeln sammeln;
      for (const QString &z : f.Zeilen) DebugAusgabe(z);
      EXPECT_EQ(memo->toPlainText(), vorher) << fall; // held back until the scope ends
    }
    EXPECT_EQ(memo->toPlainText(), einzeln.toPlainText()) << fall;
    EXPECT_EQ(memo->blockCount(), einzeln.blockCount()) << fall;
  }
}

// Nested scopes: the lines wait for the outermost; lines after it go straight in again.
TEST(DebugFenster, GeschachtelteSammlungWartetAufDieAeussere) {
  TTestProgramm p;
  QPlainTextEdit *memo = DebugForm->DebugMemo;
  memo->clear();
  {
    const TDebugZeilenSammeln aussen;
    DebugAusgabe("eins");
    {
      const TDebugZeilenSammeln innen;
      DebugAusgabe("zwei");
    }
    DebugAusgabe("drei");
    EXPECT_TRUE(memo->toPlainText().isEmpty());
  }
  EXPECT_EQ(memo->toPlainText(), "eins\nzwei\ndrei");
  DebugAusgabe("vier");
  EXPECT_EQ(memo->toPlainText(), "eins\nzwei\ndrei\nvier");
}

}  // namespace KALVATRON_DATEI
