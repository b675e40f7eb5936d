#include "ablauf/AblaufDienst.h"

namespace {
TAblaufDienst GVorgabe;
TAblaufDienst *GDienst = nullptr;
} // namespace

TAblaufDienst &AblaufDienst() { return GDienst ? *GDienst : GVorgabe; }

TAblaufDienst *AblaufDienstSetzen(TAblaufDienst *Dienst) {
  TAblaufDienst *Alt = GDienst;
  GDienst = Dienst;
  return Alt;
}
