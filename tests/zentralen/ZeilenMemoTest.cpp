// The station lists' memo as a user works it: the keys that move through the lines, selecting
// lines with the mouse and the keys, and copying them to the clipboard.

#include "zentralen/ZeilenMemo.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

QString Zeilen(int Von, int Anzahl) {
  QStringList L;
  for (int i = Von; i < Von + Anzahl; ++i) L << QStringLiteral(" .name=Lok %1").arg(i);
  return L.join(QLatin1Char('\n'));
}

struct ZeilenMemoBedienen : ::testing::Test {
  TZeilenMemo M;
  ZeilenMemoBedienen() {
    M.resize(400, 200);
    M.appendPlainText(Zeilen(0, 1000));
    M.show();
    M.verticalScrollBar()->setValue(0);
  }
  qsizetype Seite() const { return M.verticalScrollBar()->pageStep(); }
  // The middle of line i, in the viewport, while i is in view.
  QPoint Mitte(qsizetype i) const {
    const int h = M.fontMetrics().lineSpacing();
    return QPoint(20, TZeilenMemo::Rand + int(i - M.ErsteSichtbare()) * h + h / 2);
  }
  void Klick(qsizetype i, Qt::KeyboardModifiers Mod = Qt::NoModifier) {
    QTest::mouseClick(M.viewport(), Qt::LeftButton, Mod, Mitte(i));
  }
  bool ImBlick(qsizetype i) const { return i >= M.ErsteSichtbare() && i < M.ErsteSichtbare() + Seite(); }
};

TEST_F(ZeilenMemoBedienen, TastenBewegenDieGewaehlteZeileUndDieAnsichtFolgt) {
  ASSERT_GT(Seite(), 3);
  ASSERT_LT(Seite(), 100);
  struct TFall {
    const char *Name;
    Qt::Key Taste;
    Qt::KeyboardModifiers Mod;
    qsizetype Von; // the selected line before, -1 for none (the view at its top)
    qsizetype Erste, Letzte;
  };
  const qsizetype S = Seite();
  const TFall Faelle[] = {
      {"Ende", Qt::Key_End, Qt::NoModifier, 5, 999, 999},
      {"Strg+Ende", Qt::Key_End, Qt::ControlModifier, 5, 999, 999},
      {"Pos1", Qt::Key_Home, Qt::NoModifier, 500, 0, 0},
      {"Strg+Pos1", Qt::Key_Home, Qt::ControlModifier, 500, 0, 0},
      {"Umschalt+Strg+Ende", Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier, 5, 5, 999},
      {"Umschalt+Pos1", Qt::Key_Home, Qt::ShiftModifier, 500, 0, 500},
      {"Ab", Qt::Key_Down, Qt::NoModifier, 5, 6, 6},
      {"Auf", Qt::Key_Up, Qt::NoModifier, 5, 4, 4},
      {"Auf am Anfang", Qt::Key_Up, Qt::NoModifier, 0, 0, 0},
      {"Umschalt+Ab", Qt::Key_Down, Qt::ShiftModifier, 5, 5, 6},
      {"Bild ab", Qt::Key_PageDown, Qt::NoModifier, 5, 5 + S, 5 + S},
      {"Bild auf am Anfang", Qt::Key_PageUp, Qt::NoModifier, 5, 0, 0},
      {"Ab ohne gewählte Zeile", Qt::Key_Down, Qt::NoModifier, -1, 0, 0},
      {"Strg+Ende ohne gewählte Zeile", Qt::Key_End, Qt::ControlModifier, -1, 999, 999},
  };
  for (const TFall &F : Faelle) {
    SCOPED_TRACE(F.Name);
    M.clear();
    M.appendPlainText(Zeilen(0, 1000));
    M.verticalScrollBar()->setValue(0);
    if (F.Von >= 0) {
      M.verticalScrollBar()->setValue(int(qMax<qsizetype>(0, F.Von - 2)));
      Klick(F.Von);
      ASSERT_EQ(M.Auswahl(), std::make_pair(F.Von, F.Von));
    }
    QTest::keyClick(&M, F.Taste, F.Mod);
    EXPECT_EQ(M.Auswahl(), std::make_pair(F.Erste, F.Letzte));
    EXPECT_TRUE(ImBlick(M.AktuelleZeile())) << M.AktuelleZeile() << " erste " << M.ErsteSichtbare();
  }
  // At the end the view shows the last line and, with it, follows what is appended.
  QTest::keyClick(&M, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(M.ErsteSichtbare(), M.verticalScrollBar()->maximum());
  M.appendPlainText(QStringLiteral("neu"));
  EXPECT_EQ(M.ErsteSichtbare(), M.verticalScrollBar()->maximum());
}

// One key at the edge of the view brings the new line just into view: the view moves by the least
// that shows it, neither leaving it outside nor jumping further.
TEST_F(ZeilenMemoBedienen, EineTasteAmRandDerAnsichtZeigtDieNeueZeile) {
  const qsizetype S = Seite();
  ASSERT_GT(S, 3);
  struct TFall {
    const char *Name;
    qsizetype Ansicht; // the first line in view before
    qsizetype Von;     // the selected line before (in view)
    Qt::Key Taste;
    qsizetype Ziel, ErsteDanach;
  };
  const TFall Faelle[] = {
      {"Ab auf der letzten sichtbaren Zeile", 0, S - 1, Qt::Key_Down, S, 1},
      {"Bild ab auf der ersten sichtbaren Zeile", 0, 0, Qt::Key_PageDown, S, 1},
      {"Bild ab auf der letzten sichtbaren Zeile", 0, S - 1, Qt::Key_PageDown, 2 * S - 1, S},
      {"Auf auf der ersten sichtbaren Zeile", 10, 10, Qt::Key_Up, 9, 9},
      {"Bild auf auf der letzten sichtbaren Zeile", 10, 10 + S - 1, Qt::Key_PageUp, 9, 9},
  };
  for (const TFall &F : Faelle) {
    SCOPED_TRACE(F.Name);
    M.verticalScrollBar()->setValue(int(F.Ansicht));
    Klick(F.Von);
    ASSERT_EQ(M.Auswahl(), std::make_pair(F.Von, F.Von));
    ASSERT_EQ(M.ErsteSichtbare(), F.Ansicht);
    QTest::keyClick(&M, F.Taste);
    EXPECT_EQ(M.Auswahl(), std::make_pair(F.Ziel, F.Ziel));
    EXPECT_EQ(M.ErsteSichtbare(), F.ErsteDanach);
    EXPECT_TRUE(ImBlick(F.Ziel));
  }
}

TEST_F(ZeilenMemoBedienen, MausWaehltZeilenUndKopiertSie) {
  QApplication::clipboard()->setText(QStringLiteral("vorher"));
  // Nothing selected: copying leaves the clipboard alone.
  QTest::keyClick(&M, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("vorher"));

  Klick(3);
  QTest::keyClick(&M, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(" .name=Lok 3"));
  // Shift+click extends from the line clicked first, also upwards.
  Klick(1, Qt::ShiftModifier);
  EXPECT_EQ(M.Auswahl(), std::make_pair(qsizetype(1), qsizetype(3)));
  Klick(6, Qt::ShiftModifier);
  EXPECT_EQ(M.Auswahl(), std::make_pair(qsizetype(3), qsizetype(6)));
  QTest::keyClick(&M, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), Zeilen(3, 4));
  // A drag from line 2 to line 4.
  QTest::mousePress(M.viewport(), Qt::LeftButton, Qt::NoModifier, Mitte(2));
  QMouseEvent Zug(QEvent::MouseMove, Mitte(4), M.viewport()->mapToGlobal(Mitte(4)), Qt::NoButton, Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(M.viewport(), &Zug);
  QTest::mouseRelease(M.viewport(), Qt::LeftButton, Qt::NoModifier, Mitte(4));
  EXPECT_EQ(M.Auswahl(), std::make_pair(qsizetype(2), qsizetype(4)));
  // Emptying the memo drops the selection.
  M.clear();
  EXPECT_EQ(M.Auswahl(), std::make_pair(qsizetype(-1), qsizetype(-1)));
}

TEST(ZeilenMemoKopieren, AlleZeilenBisZurGrenze) {
  struct TFall {
    int Anzahl;
    int Kopiert;
  };
  const TFall Faelle[] = {{12000, 12000}, {int(TZeilenMemo::MaxKopierteZeilen) + 5, int(TZeilenMemo::MaxKopierteZeilen)}};
  for (const TFall &F : Faelle) {
    SCOPED_TRACE(F.Anzahl);
    TZeilenMemo M;
    M.resize(300, 150);
    M.appendPlainText(Zeilen(0, F.Anzahl));
    M.show();
    QTest::keyClick(&M, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&M, Qt::Key_C, Qt::ControlModifier);
    const QString T = QApplication::clipboard()->text();
    EXPECT_EQ(T.count(QLatin1Char('\n')) + 1, F.Kopiert);
    EXPECT_EQ(T, Zeilen(0, F.Kopiert));
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
