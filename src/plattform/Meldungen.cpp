#include "plattform/Meldungen.h"

#include "plattform/DienstPlatz.h"

namespace {
TDienstPlatz<TMeldungDienst> &Platz() {
  static TDienstPlatz<TMeldungDienst> p;
  return p;
}
} // namespace

TMeldungDienst::~TMeldungDienst() = default;
void TMeldungDienst::LogBuchZeile(const QString &) {}

TMeldungDienst &MeldungDienst() { return Platz().Aktiv(); }
TMeldungDienst *MeldungDienstSetzen(TMeldungDienst *Dienst) { return Platz().Setzen(Dienst); }
