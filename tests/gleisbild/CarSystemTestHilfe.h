#pragma once
// A car-system tile record for the tests: placed at grid cell (c, d) of the car-system window.

#include "gleisbild/CarSystemDatei.h"

inline TCarSystemEintrag Kachel(const QString &Name, int c, int d, int Typ, int Drehung, int Nr = 0,
                         bool Stop = false, bool Halt = false) {
  TCarSystemEintrag e;
  e.Name = Name;
  e.Left = 21 * c;
  e.Top = 21 * d + 10;
  e.Typ = Typ;
  e.Drehung = Drehung;
  e.MagnetArtNr = Nr;
  e.Stopstelle = Stop;
  e.Haltestelle = Halt;
  return e;
}
