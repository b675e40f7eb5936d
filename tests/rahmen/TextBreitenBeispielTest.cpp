// The sample layout's windows in the program's font (DejaVu Sans here, which is wider than the
// faces the sizes were made for): every text of the controls below fits its control, and no
// heading runs under its neighbour. Block displays: an empty display shows its whole stop name
// between its signal buttons, drawn nowhere under them.

#include "BeispielAnlage.h"
#include "BeispielProgramm.h"
#include "TestProgramm.h"
#include "ablauf/AblaufSteuerungForm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/BlockAnzeige.h"
#include "gleisbild/GleisBildElement.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestelleEditorElement.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/HaltestellenForm.h"
#include "haltestellen/ZugVerfolgungForm.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// The room a control's text needs and the room the control gives it, in pixels.
struct TPlatz {
  int Braucht = 0, Hat = 0;
};

int Breitenmass(const QFontMetrics &m, const QString &Text) {
  int b = 0;
  for (const QString &z : Text.split('\n')) b = qMax(b, m.horizontalAdvance(z));
  return b;
}

TPlatz Platz(const QWidget *w) {
  const QFontMetrics m(w->font());
  const QStyle *s = w->style();
  if (const auto *l = qobject_cast<const QLabel *>(w))
    return {Breitenmass(m, l->text()), l->contentsRect().width() - 2 * l->margin()};
  if (const auto *e = qobject_cast<const QLineEdit *>(w)) {
    // the frame, the edit's own 2 pixel margin on each side and the cursor
    const int rand = 2 * s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) + 2 * 2 + 1;
    return {m.horizontalAdvance(e->text()) + rand, e->width()};
  }
  if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
    const int rand = 2 * s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
    return {m.horizontalAdvance(QString(b->text()).remove('&')) + rand, b->width()};
  }
  ADD_FAILURE() << "no text control: " << w->objectName().toStdString();
  return {};
}

std::string Beschreibung(const QWidget *w) {
  QString text;
  if (const auto *l = qobject_cast<const QLabel *>(w)) text = l->text();
  else if (const auto *e = qobject_cast<const QLineEdit *>(w)) text = e->text();
  else if (const auto *b = qobject_cast<const QAbstractButton *>(w)) text = b->text();
  return (w->objectName() + " \"" + text + "\"").toStdString();
}

void PasstHinein(const QWidget *w) {
  ASSERT_TRUE(w);
  const TPlatz p = Platz(w);
  EXPECT_LE(p.Braucht, p.Hat) << Beschreibung(w);
  // and the parent shows the whole control
  if (const QWidget *e = w->parentWidget()) {
    EXPECT_TRUE(e->rect().contains(w->geometry())) << Beschreibung(w) << " outside " << e->objectName().toStdString();
  }
}

// Where a label's text is drawn, in its parent's coordinates.
QRect TextFlaeche(const QLabel *l) {
  const QFontMetrics m(l->font());
  const QRect r = l->contentsRect().translated(l->pos());
  return QRect(r.left(), r.top(), Breitenmass(m, l->text()), qMin(r.height(), m.height()));
}

// Dark pixels of a widget drawn without its children: inside columns Links..Rechts, and outside
// them (the frame lines, next to the range and at the widget's edges, not counted).
struct TPixel {
  int Innen = 0, Aussen = 0;
};
TPixel DunklePixel(QWidget *w, int Links, int Rechts) {
  QImage bild(w->size(), QImage::Format_RGB32);
  bild.fill(Qt::white);
  w->render(&bild, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  TPixel n;
  for (int y = 2; y < w->height() - 2; ++y)
    for (int x = 0; x < w->width(); ++x) {
      if (qGray(bild.pixel(x, y)) > 128) continue;
      if (x >= Links && x <= Rechts) ++n.Innen;
      else if ((x < Links - 1 || x > Rechts + 1) && x > 0 && x < w->width() - 1) ++n.Aussen;
    }
  return n;
}

TEST(TextBreitenBeispiel, TexteFindenPlatzInDerSchriftDesProgramms) {
  Beispiel::TProgramm b(0);
  InfoForm->ProjektNichtVerbindenSpeedBtn->click();
  ASSERT_TRUE(ProjektAktiv);
  ASSERT_EQ(QFontInfo(QApplication::font()).family(), "DejaVu Sans") << "the font these tests are about";

  {
    SCOPED_TRACE("block displays");
    int geprueft = 0;
    for (THaltestelle *h : HaltestelleListe) {
      TGleisBildElement *d = h ? h->HaltestelleElement : nullptr;
      if (!d) continue;
      SCOPED_TRACE(h->HaltestelleName.toStdString());
      // the display empty, drawn without its signal buttons
      const QPointer<TZug> zug = d->ZugZeiger;
      d->ZugZeiger = nullptr;
      const bool schlicht = d->LokAnzeigeArt == 0;
      const TPixel n = DunklePixel(d, schlicht ? 1 : 21, schlicht ? d->width() - 2 : d->width() - 22);
      d->ZugZeiger = zug;
      EXPECT_GT(n.Innen, 20) << "the name is drawn";
      EXPECT_EQ(n.Aussen, 0) << "nothing is drawn under the signal buttons";
      const TBlockAnzeigeText t = BlockAnzeigeTextEinpassen(h->HaltestelleName);
      EXPECT_EQ(t.Text, h->HaltestelleName) << "the whole name";
      EXPECT_LE(QFontMetrics(t.Schrift).horizontalAdvance(t.Text), 80);
      ++geprueft;
    }
    EXPECT_EQ(geprueft, 4);
  }

  KalvatronForm->SpeedBHaltestellenEditor->click();
  THaltestellenForm *E = HaltestellenForm;
  ASSERT_TRUE(E && E->isVisible());
  {
    SCOPED_TRACE("new stop");
    E->NeueHaltestelleClick();
    ASSERT_TRUE(E->HaltestelleNeuPanel->isVisibleTo(E));
    EXPECT_EQ(E->HaltestelleNameEdit->text(), "Bitte Haltestelle Name eingeben");
    for (QWidget *w : E->HaltestelleNeuPanel->findChildren<QWidget *>()) PasstHinein(w);
    EXPECT_FALSE(E->EinfuegenButton->geometry().intersects(E->NeuAbbrechenButton->geometry()));
    E->AbbrechenClick();
  }
  {
    SCOPED_TRACE("route page");
    QTreeWidget *t = E->HaltestellenVST;
    QTreeWidgetItem *route = nullptr;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
      for (int j = 0; j < t->topLevelItem(i)->childCount(); ++j)
        if (t->topLevelItem(i)->child(j)->text(0) == "Gleis 1 nach Waldheim") route = t->topLevelItem(i)->child(j);
    ASSERT_TRUE(route);
    t->setCurrentItem(route);
    E->BaumKlick();
    QWidget *p = E->FahrstrassePanel;
    ASSERT_TRUE(p->isVisible());
    ASSERT_TRUE(p->findChild<QPushButton *>("FurAlleZugeAendernButton"));
    // every heading's text is clear of the controls beside it
    const QList<QWidget *> kinder = p->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    int ueberschriften = 0;
    for (QWidget *w : kinder) {
      auto *l = qobject_cast<QLabel *>(w);
      if (!l || !l->isVisibleTo(p) || !l->font().bold() || l->text().isEmpty()) continue;
      ++ueberschriften;
      const QRect text = TextFlaeche(l);
      for (QWidget *n : kinder) {
        if (n != l && n->isVisibleTo(p)) {
          EXPECT_FALSE(text.intersects(n->geometry())) << Beschreibung(l) << " runs under " << Beschreibung(n);
        }
      }
    }
    EXPECT_GE(ueberschriften, 3);
    // the stops of the piece row show their names between their signals
    int streifen = 0;
    for (auto *h : p->findChildren<THaltestelleEditorElement *>(QString(), Qt::FindDirectChildrenOnly)) {
      if (h->Art == 21) continue;
      SCOPED_TRACE(h->HaltestelleName.toStdString());
      ++streifen;
      const bool schlicht = h->Art == 10;
      const TPixel n = DunklePixel(h, schlicht ? 1 : 21, schlicht ? h->width() - 2 : h->width() - 22);
      EXPECT_GT(n.Innen, 20);
      EXPECT_EQ(n.Aussen, 0);
    }
    EXPECT_EQ(streifen, 2);
  }
  E->hide();

  {
    SCOPED_TRACE("tracking table");
    KalvatronForm->Speedzugverfolgung->click();
    ASSERT_TRUE(ZugVerfolgungForm->isVisible());
    QTableWidget *g = ZugVerfolgungForm->ZugStringGrid;
    // the title row: what the cell's painter needs for the title, and the grid line
    QStyleOptionViewItem o;
    o.initFrom(g);
    o.font = g->font();
    o.fontMetrics = QFontMetrics(o.font);
    for (int c = 0; c < g->columnCount(); ++c) {
      const QModelIndex i = g->model()->index(0, c);
      const int braucht = g->itemDelegateForIndex(i)->sizeHint(o, i).width() + (g->showGrid() ? 1 : 0);
      EXPECT_LE(braucht, g->columnWidth(c)) << g->item(0, c)->text().toStdString();
    }
    ZugVerfolgungForm->hide();
  }

  {
    SCOPED_TRACE("sequence editor");
    KalvatronForm->SpeedBAblaufsteuerung->click();
    ASSERT_TRUE(AblaufSteuerungForm->isVisible());
    QWidget *p = AblaufSteuerungForm->AblaufSteuerungAufgabePanel;
    int beschriftungen = 0;
    for (QLabel *l : p->findChildren<QLabel *>()) {
      if (!l->objectName().startsWith("AblaufSteuerungAufgabe") || !l->objectName().endsWith("Label")) continue;
      ++beschriftungen;
      PasstHinein(l);
    }
    EXPECT_GE(beschriftungen, 10);
    const QLabel *magnet = p->findChild<QLabel *>("AblaufSteuerungAufgabeMagnetArtNrLabel");
    ASSERT_TRUE(magnet);
    EXPECT_EQ(magnet->text(), "Magnet Art");
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
