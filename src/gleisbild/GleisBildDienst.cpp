#include "gleisbild/GleisBildDienst.h"

namespace {
TGleisBildDienst GVorgabe;
TGleisBildDienst *GDienst = nullptr;
} // namespace

TGleisBildDienst &GleisBildDienst() { return GDienst ? *GDienst : GVorgabe; }

TGleisBildDienst *GleisBildDienstSetzen(TGleisBildDienst *Dienst) {
  TGleisBildDienst *Alt = GDienst;
  GDienst = Dienst;
  return Alt;
}
