#include "haltestellen/HaltestellenDienst.h"

namespace {
THaltestellenDienst GVorgabe;
THaltestellenDienst *GDienst = nullptr;
} // namespace

THaltestellenDienst &HaltestellenDienst() { return GDienst ? *GDienst : GVorgabe; }

THaltestellenDienst *HaltestellenDienstSetzen(THaltestellenDienst *Dienst) {
  THaltestellenDienst *Alt = GDienst;
  GDienst = Dienst;
  return Alt;
}
