#pragma once
// The fields of trains (TZug) and track elements (TGleisBildElement) that the stop and route model
// and its files read and write, in one place.
//
// Each accessor reads the real field or calls the real operation; for a class that lacks it the
// accessor would give the neutral value (0, nothing), which is why Haltestelle.cpp asserts at
// compile time that every one of them exists. Every use in this subsystem goes through these
// accessors, so the list below is the complete set this subsystem relies on:
//   TZug:              ZugNr, ZugIndex, ZugName, Richtung, MaxSpeed
//   TGleisBildElement: PosX, PosY, GleisKontaktNr, HaltestelleNr, FahrstrasseStellung,
//                      SetFahrstrasseGesetzt(bool), ZugZeiger, ZugZuweisen(int)

#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBildElement.h"

#include <QString>

namespace Anbindung {

// ---- train ----
template <class Z = TZug> qint32 ZugNr(const Z *Zug) {
  if (!Zug) return 0;
  if constexpr (requires(const Z *z) { z->ZugNr; }) return qint32(Zug->ZugNr);
  else return 0;
}

template <class Z = TZug> qint32 ZugIndex(const Z *Zug) {
  if (!Zug) return -1;
  if constexpr (requires(const Z *z) { z->ZugIndex; }) return qint32(Zug->ZugIndex);
  else return -1;
}

template <class Z = TZug> QString ZugName(const Z *Zug) {
  if (!Zug) return QString();
  if constexpr (requires(const Z *z) { QString(z->ZugName); }) return QString(Zug->ZugName);
  else return QString();
}

template <class Z = TZug> qint32 Richtung(const Z *Zug) {
  if (!Zug) return 0;
  if constexpr (requires(const Z *z) { z->Richtung; }) return qint32(Zug->Richtung);
  else return 0;
}

template <class Z = TZug> void RichtungSetzen(Z *Zug, qint32 Wert) {
  if (!Zug) return;
  if constexpr (requires(Z *z) { z->Richtung = Wert; }) Zug->Richtung = decltype(Zug->Richtung)(Wert);
}

// 127 until the train has its own highest speed step.
template <class Z = TZug> qint32 MaxSpeed(const Z *Zug) {
  if (!Zug) return 127;
  if constexpr (requires(const Z *z) { z->MaxSpeed; }) return qint32(Zug->MaxSpeed);
  else return 127;
}

// ---- track element ----
template <class E = TGleisBildElement> qint32 PosX(const E *El) {
  if (!El) return 0;
  if constexpr (requires(const E *e) { e->PosX; }) return qint32(El->PosX);
  else return 0;
}

template <class E = TGleisBildElement> qint32 PosY(const E *El) {
  if (!El) return 0;
  if constexpr (requires(const E *e) { e->PosY; }) return qint32(El->PosY);
  else return 0;
}

template <class E = TGleisBildElement> qint32 GleisKontaktNr(const E *El) {
  if (!El) return 0;
  return qint32(El->GleisKontaktNr);
}

template <class E = TGleisBildElement> qint32 HaltestelleNr(const E *El) {
  if (!El) return 999;
  if constexpr (requires(const E *e) { e->HaltestelleNr; }) return qint32(El->HaltestelleNr);
  else return 999;
}

template <class E = TGleisBildElement> void FahrstrasseStellungSetzen(E *El, qint32 Wert) {
  if (!El) return;
  if constexpr (requires(E *e) { e->FahrstrasseStellung = Wert; })
    El->FahrstrasseStellung = decltype(El->FahrstrasseStellung)(Wert);
}

template <class E = TGleisBildElement> qint32 FahrstrasseStellung(const E *El) {
  if (!El) return 0;
  if constexpr (requires(const E *e) { e->FahrstrasseStellung; }) return qint32(El->FahrstrasseStellung);
  else return 0;
}

// Sets or clears the element's in-route mark and repaints it.
template <class E = TGleisBildElement> void SetFahrstrasseGesetzt(E *El, bool Wert) {
  if (!El) return;
  if constexpr (requires(E *e) { e->SetFahrstrasseGesetzt(Wert); }) El->SetFahrstrasseGesetzt(Wert);
  else if constexpr (requires(E *e) { e->FahrstrasseGesetzt = Wert; }) {
    El->FahrstrasseGesetzt = Wert;
    El->update();
  }
}

template <class E = TGleisBildElement> bool FahrstrasseGesetzt(const E *El) {
  if (!El) return false;
  if constexpr (requires(const E *e) { bool(e->FahrstrasseGesetzt); }) return bool(El->FahrstrasseGesetzt);
  else return false;
}

// The train standing on a block display, nullptr when none.
template <class E = TGleisBildElement> TZug *ZugZeiger(const E *El) {
  if (!El) return nullptr;
  if constexpr (requires(const E *e) { static_cast<TZug *>(e->ZugZeiger); })
    return static_cast<TZug *>(El->ZugZeiger);
  else return nullptr;
}

// True once the track element can take a train onto its block display (ZugZuweisen).
template <class E = TGleisBildElement>
constexpr bool KannZugZuweisen = requires(E *e) { e->ZugZuweisen(0); };

// Puts the train at that ZugListe position on the block display. False when the element cannot
// take trains yet.
template <class E = TGleisBildElement> bool ZugZuweisen(E *El, int ZugListenIndex) {
  if (!El) return false;
  if constexpr (requires(E *e) { e->ZugZuweisen(ZugListenIndex); }) {
    El->ZugZuweisen(ZugListenIndex);
    return true;
  } else return false;
}

} // namespace Anbindung
