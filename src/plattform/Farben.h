#pragma once
// A stored colour (TColor, plattform/Zahlen.h) as the screen shows it, and back.

#include "plattform/Zahlen.h"

#include <QColor>

// Screen colour of a TColor: system colours from the application palette.
QColor TColorZuQColor(TColor Farbe);
// A plain colour as $00BBGGRR.
TColor QColorZuTColor(const QColor &Farbe);
