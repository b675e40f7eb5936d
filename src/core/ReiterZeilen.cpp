#include "core/ReiterZeilen.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

TReiterZeilen::TReiterZeilen(QTabWidget *Seiten, QWidget *Eltern) : QWidget(Eltern), FSeiten(Seiten) {
  setObjectName(Seiten->objectName() + QStringLiteral("Reiter"));
  setFont(Seiten->tabBar()->font());
  Seiten->tabBar()->hide();
  connect(Seiten, &QTabWidget::currentChanged, this, [this] {
    FReiter = Anordnung(width());
    update();
  });
}

namespace {
// Room beside a caption on either side of its tab, less than a tab bar gives, so that the rows stay
// few.
constexpr int Rand = 6;
} // namespace

QStyleOptionTab TReiterZeilen::ReiterOption(int Index) const {
  QStyleOptionTab O;
  O.initFrom(this);
  O.shape = QTabBar::RoundedNorth;
  O.text = FSeiten->tabText(Index);
  return O;
}

QSize TReiterZeilen::ReiterGroesse(int Index) const {
  // The caption with its room, as high as the style makes a tab.
  const QStyleOptionTab O = ReiterOption(Index);
  const int V = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &O, this);
  const QFontMetrics M = fontMetrics();
  const int Breite = M.size(Qt::TextShowMnemonic, O.text).width() + 2 * Rand + 2;
  const int Hoehe = style()->sizeFromContents(QStyle::CT_TabBarTab, &O, QSize(Breite, M.height() + V), this).height();
  return QSize(Breite, Hoehe);
}

QList<QRect> TReiterZeilen::Anordnung(int Breite) const {
  // In order, each row as full as its captions let it be; the row of the current tab last, next
  // to its page.
  QList<QRect> R;
  QList<int> Zeile, ZeilenHoehen;
  int X = 0;
  for (int i = 0; i < FSeiten->count(); ++i) {
    const QSize G = ReiterGroesse(i);
    if (X > 0 && X + G.width() > Breite) {
      X = 0;
      ZeilenHoehen << 0;
    }
    if (ZeilenHoehen.isEmpty()) ZeilenHoehen << 0;
    R << QRect(QPoint(X, 0), G);
    Zeile << int(ZeilenHoehen.size()) - 1;
    X += G.width();
    ZeilenHoehen.last() = std::max(ZeilenHoehen.last(), G.height());
  }
  QList<int> Reihenfolge;
  for (int z = 0; z < ZeilenHoehen.size(); ++z) Reihenfolge << z;
  const int Aktiv = FSeiten->currentIndex();
  if (Aktiv >= 0 && Aktiv < Zeile.size()) {
    Reihenfolge.removeAll(Zeile[Aktiv]);
    Reihenfolge << Zeile[Aktiv];
  }
  QList<int> Oben(ZeilenHoehen.size(), 0);
  int Y = 0;
  for (int z : Reihenfolge) {
    Oben[z] = Y;
    Y += ZeilenHoehen[z];
  }
  for (int i = 0; i < R.size(); ++i) R[i].moveTop(Oben[Zeile[i]]);
  return R;
}

int TReiterZeilen::HoeheFuer(int Breite) const {
  int Unten = 0;
  for (const QRect &r : Anordnung(Breite)) Unten = std::max(Unten, r.bottom() + 1);
  return Unten;
}

void TReiterZeilen::Platzieren(const QRect &Ort, int Hoehe) {
  setGeometry(Ort.x(), Ort.y(), Ort.width(), Hoehe);
  FSeiten->setGeometry(Ort.x(), Ort.y() + Hoehe, Ort.width(), Ort.height() - Hoehe);
  raise();
}

QRect TReiterZeilen::Reiter(int Index) const { return Index >= 0 && Index < FReiter.size() ? FReiter[Index] : QRect(); }

void TReiterZeilen::resizeEvent(QResizeEvent *E) {
  QWidget::resizeEvent(E);
  FReiter = Anordnung(width());
}

void TReiterZeilen::paintEvent(QPaintEvent *) {
  QStylePainter P(this);
  const int Aktiv = FSeiten->currentIndex();
  for (int i = 0; i < FReiter.size() && i < FSeiten->count(); ++i) {
    QStyleOptionTab O = ReiterOption(i);
    O.rect = FReiter[i];
    const bool Erster = i == 0 || FReiter[i - 1].y() != FReiter[i].y();
    const bool Letzter = i + 1 >= FReiter.size() || FReiter[i + 1].y() != FReiter[i].y();
    O.position = Erster && Letzter ? QStyleOptionTab::OnlyOneTab
                 : Erster          ? QStyleOptionTab::Beginning
                 : Letzter         ? QStyleOptionTab::End
                                   : QStyleOptionTab::Middle;
    if (i == Aktiv) O.state |= QStyle::State_Selected;
    if (!FSeiten->isTabEnabled(i)) O.state &= ~QStyle::State_Enabled;
    // The shape as the style draws a tab, the caption in its middle (the style's own caption would
    // keep the room a tab bar gives).
    P.drawControl(QStyle::CE_TabBarTabShape, O);
    P.drawItemText(FReiter[i], Qt::AlignCenter | Qt::TextShowMnemonic, O.palette, O.state & QStyle::State_Enabled,
                   O.text, QPalette::WindowText);
  }
}

void TReiterZeilen::mousePressEvent(QMouseEvent *E) {
  if (E->button() != Qt::LeftButton) return QWidget::mousePressEvent(E);
  for (int i = 0; i < FReiter.size(); ++i)
    if (FReiter[i].contains(E->position().toPoint()) && FSeiten->isTabEnabled(i)) {
      FSeiten->setCurrentIndex(i);
      return;
    }
}
