#pragma once
// One route command, as held in a route's command lists and in the train-control queues.

#include <QString>

// Kinds (ZugOderMag).
constexpr qint32 BefehlInfo = 0;
constexpr qint32 BefehlZug = 1;
constexpr qint32 BefehlMagnetArtikel = 10;
constexpr qint32 BefehlSound = 20;
constexpr qint32 BefehlFahrstrasseFreigeben = 30;
constexpr qint32 BefehlSignaleRot = 40;

class TFahrstrassenBefehl {
public:
  qint32 HaltestelleNr = 0;  // start stop index of the route it belongs to
  qint32 FahrstrasseNr = 0;  // route index in that stop
  qint32 ZugOderMag = 0;     // kind
  qint32 BefehlAuswahl = 0;  // sub-kind or position, by kind
  qint32 Speed = 0;          // speed step, function number or sound output, by kind
  qint32 WarteZeit = 0;      // ms once triggered
  qint32 KontaktNr = 0;      // trigger contact: 0 none, 1..96, 999 at once
  qint32 Addresse = 0;       // ZugIndex of the train, or accessory number
  QString BefehlText;        // label
};
