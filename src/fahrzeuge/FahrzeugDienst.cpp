#include "fahrzeuge/FahrzeugDienst.h"

#include "core/Daten.h"
#include "fahrzeuge/Zug.h"
#include "fahrzeuge/ZugDateiFormat.h"

namespace {
TFahrzeugDienst GVorgabe;
TFahrzeugDienst *GDienst = nullptr;
} // namespace

TFahrzeugDienst &FahrzeugDienst() { return GDienst ? *GDienst : GVorgabe; }

TFahrzeugDienst *FahrzeugDienstSetzen(TFahrzeugDienst *Dienst) {
  TFahrzeugDienst *Alt = GDienst;
  GDienst = Dienst;
  return Alt;
}

void TFahrzeugDienst::ZugVerfolgungHinzufugen(TZug *Zug) {
  for (TZug *z : ZugVerfolgungListe)
    if (z == Zug || (z && z->ZugNr == Zug->ZugNr)) return;
  ZugVerfolgungListe.append(Zug);
}

void TFahrzeugDienst::ZugVerfolgungEntfernen(TZug *Zug) { ZugVerfolgungListe.removeAll(Zug); }

void TFahrzeugDienst::HaltestellenZugeUebernehmen(const QList<TZugDateiHaltestelle> &Haltestellen) {
  (void)Haltestellen;
}

QList<TZugDateiHaltestelle> TFahrzeugDienst::HaltestellenZuge() { return {}; }
