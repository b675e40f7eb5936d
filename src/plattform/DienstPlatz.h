#pragma once
// The place of one service of a floor: the service a higher floor (or a test) installed, else the
// floor's own default object. Every service of the program keeps its place in one of these, behind
// its pair of functions `X &XDienst()` and `X *XDienstSetzen(X *)`.
//
// Threading: main thread only.

template <class TDienst> class TDienstPlatz {
public:
  // The installed service, or the default.
  TDienst &Aktiv() { return FDienst ? *FDienst : FVorgabe; }
  // Installs a service; nullptr goes back to the default. Returns the one installed before
  // (nullptr for the default).
  TDienst *Setzen(TDienst *Dienst) {
    TDienst *Alt = FDienst;
    FDienst = Dienst;
    return Alt;
  }

private:
  TDienst FVorgabe;
  TDienst *FDienst = nullptr;
};
