#include "plattform/SeriellePorts.h"

#include "plattform/DienstPlatz.h"

#include <QSerialPortInfo>

QStringList TSeriellePortsDienst::Ports() {
  QStringList L;
  for (const QSerialPortInfo &I : QSerialPortInfo::availablePorts()) L << I.systemLocation();
  L.sort();
  L.removeDuplicates();
  return L;
}

namespace {
TDienstPlatz<TSeriellePortsDienst> &Platz() {
  static TDienstPlatz<TSeriellePortsDienst> P;
  return P;
}
} // namespace

TSeriellePortsDienst &SeriellePortsDienst() { return Platz().Aktiv(); }
TSeriellePortsDienst *SeriellePortsDienstSetzen(TSeriellePortsDienst *Dienst) { return Platz().Setzen(Dienst); }
