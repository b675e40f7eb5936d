/*
 * Holds the process-wide TAblaufDienst behind AblaufDienst and AblaufDienstSetzen, kept in one
 * TDienstPlatz.
 */
#include "ablauf/AblaufDienst.h"

#include "plattform/DienstPlatz.h"

namespace {
TDienstPlatz<TAblaufDienst> GPlatz;
} // namespace

TAblaufDienst &AblaufDienst() { return GPlatz.Aktiv(); }

TAblaufDienst *AblaufDienstSetzen(TAblaufDienst *Dienst) { return GPlatz.Setzen(Dienst); }
