#pragma once
// The serial ports of this machine, by their system location ("/dev/ttyUSB0"), sorted. Tests
// install a list of their own: a pseudo-terminal never shows in the system's list.
//
// Threading: main thread only.

#include <QStringList>

class TSeriellePortsDienst {
public:
  virtual ~TSeriellePortsDienst() = default;
  virtual QStringList Ports();
};

TSeriellePortsDienst &SeriellePortsDienst();
// Installs a service (tests); nullptr returns to the system's list. Returns the one it replaces.
TSeriellePortsDienst *SeriellePortsDienstSetzen(TSeriellePortsDienst *Dienst);
