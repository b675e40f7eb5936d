#pragma once
// A framed, centred label that runs a function when pressed: the station windows' "Go" and "Stop"
// labels and their test panels.

#include <QLabel>
#include <functional>

class TKlickLabel : public QLabel {
public:
  TKlickLabel(const QString &Name, const QString &Text, QWidget *Eltern, std::function<void()> Klick)
      : QLabel(Text, Eltern), FKlick(std::move(Klick)) {
    setObjectName(Name);
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    setFrameShape(QFrame::Panel);
    setMinimumSize(50, 22);
    setCursor(Qt::PointingHandCursor);
  }

protected:
  void mousePressEvent(QMouseEvent *) override {
    if (FKlick) FKlick();
  }

private:
  std::function<void()> FKlick;
};
