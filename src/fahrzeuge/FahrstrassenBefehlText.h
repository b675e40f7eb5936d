#pragma once
// The one-line text of a route command, as the route lists show it.
//
// Threading: main thread only (reads ZugListe).

#include <QString>

class TFahrstrassenBefehl;

// The one-line text of a route command. A train index outside ZugListe shows "???" for the
// train's address.
QString FahrstrassenBefehlText(const TFahrstrassenBefehl &Befehl);
