// Tool tips through KlartextHinweis: a text that looks like markup is shown as its characters
// (by every kind of tool tip: widget, action, tab, items), a text that does not is set as it
// stands, and the document form looks as the plain tip looks.

#include "plattform/Klartext.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QListWidgetItem>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidgetItem>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// What a tool tip set to Gesetzt shows, as characters.
QString Gezeigt(const QString &Gesetzt) {
  if (!Qt::mightBeRichText(Gesetzt)) return Gesetzt;
  QTextDocument d;
  d.setHtml(Gesetzt);
  return d.toPlainText();
}

// The tip label of a tool tip showing Text over W, as painted (a null image when none is shown).
QImage TippBild(QWidget &W, const QString &Text) {
  QToolTip::hideText();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QToolTip::showText(W.mapToGlobal(QPoint(4, 4)), Text, &W);
  QImage bild;
  for (QWidget *t : QApplication::topLevelWidgets())
    if (t->inherits("QTipLabel") && t->isVisible()) bild = t->grab().toImage();
  QToolTip::hideText();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return bild;
}

} // namespace

TEST(KlartextHinweis, MarkupWirdVonJederArtHinweisAlsZeichenGezeigt) {
  const QString texte[] = {
      QStringLiteral("<img src=bild.png>"),
      QStringLiteral("<b>fett</b> und <i>schräg</i>"),
      QStringLiteral("  <p>eingerückt</p>"),
      QStringLiteral("<!doctype html><img src=a>"),
      QStringLiteral("Fahrstraße (<img src=r>) Setzen"),
      QStringLiteral("a &lt; b"),
      QStringLiteral("<img src=r> Zeile 1\nZeile  2 &amp;\n\nZeile 4"),
  };
  QPushButton knopf;
  QAction aktion(nullptr);
  QTabWidget reiter;
  reiter.addTab(new QWidget, QStringLiteral("Seite"));
  QTreeWidgetItem baum(2);
  QTableWidgetItem tabelle;
  QListWidgetItem liste;
  for (const QString &t : texte) {
    SCOPED_TRACE(t.toStdString());
    ASSERT_TRUE(Qt::mightBeRichText(t)) << "the case does not test markup";
    const QString erwartet = KlartextHinweisText(t);
    EXPECT_EQ(Gezeigt(erwartet), t);
    KlartextHinweis(&knopf, t);
    EXPECT_EQ(knopf.toolTip(), erwartet);
    KlartextHinweis(&aktion, t);
    EXPECT_EQ(aktion.toolTip(), erwartet);
    KlartextHinweis(&reiter, 0, t);
    EXPECT_EQ(reiter.tabToolTip(0), erwartet);
    KlartextHinweis(&baum, 1, t);
    EXPECT_EQ(baum.toolTip(1), erwartet);
    EXPECT_EQ(baum.toolTip(0), QString());
    KlartextHinweis(&tabelle, t);
    EXPECT_EQ(tabelle.toolTip(), erwartet);
    KlartextHinweis(&liste, t);
    EXPECT_EQ(liste.toolTip(), erwartet);
  }
}

TEST(KlartextHinweis, KlarerTextBleibtUndSiehtAlsDokumentGleichAus) {
  const QString texte[] = {
      QStringLiteral("Stop Lok"),
      QStringLiteral("Fahrstraße (Gleis 1 nach Waldheim) Setzen"),
      QStringLiteral("Zeile 1\nZeile 2"),
      QStringLiteral("zwei  Blanks   und drei"),
      QStringLiteral("Absatz\n\nnach einer Leerzeile"),
      QStringLiteral("a & b > c"),
      QStringLiteral("Zug\n<b>nicht in der ersten Zeile</b>"),
  };
  QPushButton knopf;
  knopf.resize(80, 30);
  knopf.show();
  for (const QString &t : texte) {
    SCOPED_TRACE(t.toStdString());
    ASSERT_FALSE(Qt::mightBeRichText(t)) << "the case is not plain text";
    EXPECT_EQ(KlartextHinweisText(t), t);
    KlartextHinweis(&knopf, t);
    EXPECT_EQ(knopf.toolTip(), t);
    // The same characters as a document: the tip has the plain tip's size and pixels.
    const QImage klar = TippBild(knopf, t);
    const QImage dokument = TippBild(knopf, KlartextAlsDokument(t));
    ASSERT_FALSE(klar.isNull());
    EXPECT_EQ(Gezeigt(KlartextAlsDokument(t)), t);
    EXPECT_EQ(dokument.size(), klar.size());
    EXPECT_TRUE(dokument == klar) << "the document form looks different";
  }
}

}  // namespace KALVATRON_DATEI
