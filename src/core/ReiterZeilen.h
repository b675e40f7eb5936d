#pragma once
// The tabs of a tab widget in as many rows as their captions need, each caption whole, for a
// window of fixed size whose tabs do not fit one row (a single row would cut captions off or
// scroll them out of view). The rows keep the tabs' order; the row of the current tab stands next
// to the pages. The tab widget keeps its pages, its current index and its signals; its own tab bar
// is hidden and these rows stand above its pages. A click on a tab chooses its page.
//
// Threading: main thread only.

#include <QList>
#include <QRect>
#include <QWidget>

class QStyleOptionTab;
class QTabWidget;

class TReiterZeilen : public QWidget {
  Q_OBJECT
public:
  // Seiten: the tab widget; its tab bar's font is the font of the rows.
  TReiterZeilen(QTabWidget *Seiten, QWidget *Eltern);

  // The height of the rows for a width.
  int HoeheFuer(int Breite) const;
  // The rows at the top of Ort, Hoehe high, and the pages of the tab widget below them.
  void Platzieren(const QRect &Ort, int Hoehe);
  // Where tab Index is drawn, in this widget's coordinates (empty for an unknown index).
  QRect Reiter(int Index) const;
  // The room tab Index's caption takes, as the style draws it.
  QSize ReiterGroesse(int Index) const;

protected:
  void paintEvent(QPaintEvent *E) override;
  void mousePressEvent(QMouseEvent *E) override;
  void resizeEvent(QResizeEvent *E) override;

private:
  // The style's option of tab Index: its shape and caption (the place is the caller's).
  QStyleOptionTab ReiterOption(int Index) const;
  QList<QRect> Anordnung(int Breite) const;
  QTabWidget *FSeiten;
  QList<QRect> FReiter;
};
