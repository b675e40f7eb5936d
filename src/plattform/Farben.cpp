#include "plattform/Farben.h"

#include <QGuiApplication>
#include <QPalette>

QColor TColorZuQColor(TColor Farbe) {
  if (Farbe == clNone) return QColor(Qt::transparent);
  if (Farbe == clDefault) Farbe = clBtnFace;
  if ((quint32(Farbe) & 0xFF000000u) == 0xFF000000u) {
    const QPalette p = QGuiApplication::instance() ? QGuiApplication::palette() : QPalette();
    switch (Farbe & 0xFF) {
    case 1: case 12: return p.color(QPalette::Window);
    case 2: case 13: case 27: case 29: return p.color(QPalette::Highlight);
    case 9: case 14: return p.color(QPalette::HighlightedText);
    case 5: case 24: return p.color(QPalette::Base);
    case 7: case 8: case 23: return p.color(QPalette::Text);
    case 15: case 4: case 30: case 0: return p.color(QPalette::Button);
    case 16: return p.color(QPalette::Mid);
    case 17: case 19: return p.color(QPalette::Disabled, QPalette::Text);
    case 18: return p.color(QPalette::ButtonText);
    case 20: case 22: return p.color(QPalette::Light);
    case 21: case 6: return p.color(QPalette::Shadow);
    case 26: return p.color(QPalette::Link);
    default: return p.color(QPalette::Window);
    }
  }
  return QColor(Farbe & 0xFF, (Farbe >> 8) & 0xFF, (Farbe >> 16) & 0xFF);
}

TColor QColorZuTColor(const QColor &Farbe) { return RGB(Farbe.red(), Farbe.green(), Farbe.blue()); }
