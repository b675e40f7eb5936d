#include "ablauf/AblaufAusfuehrung.h"

namespace {
TAblaufAusfuehrung *GAusfuehrung = nullptr;
} // namespace

TAblaufAusfuehrung::TAblaufAusfuehrung() = default;

TAblaufSlot &TAblaufAusfuehrung::Slot(int Nummer) { return Nummer == 2 ? FSlot2 : FSlot1; }

TAblaufAusfuehrung &AblaufAusfuehrung() {
  if (!GAusfuehrung) GAusfuehrung = new TAblaufAusfuehrung;
  return *GAusfuehrung;
}

void AblaufAusfuehrungFreigeben() {
  delete GAusfuehrung;
  GAusfuehrung = nullptr;
}
