#include "fahrzeuge/StationsLokDienst.h"

#include <array>

namespace {
std::array<TStationsLokDienst *, 5> GDienste{};
} // namespace

TStationsLokDienst *StationsLokDienst(int Typ) {
  return Typ >= 0 && Typ < int(GDienste.size()) ? GDienste[Typ] : nullptr;
}

void StationsLokDienstSetzen(int Typ, TStationsLokDienst *Dienst) {
  if (Typ >= 0 && Typ < int(GDienste.size())) GDienste[Typ] = Dienst;
}
