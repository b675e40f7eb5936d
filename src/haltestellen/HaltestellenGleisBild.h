#pragma once
// The stops' answers to what the track elements ask (TGleisBildDienst): the facts of a stop a
// block display draws, the link of a stop to its display, forgetting an element that leaves the
// plan, and the route part of a signal click. The frame's service builds on it; the stop tests
// install it by itself.
//
// Threading: main thread only.

#include "gleisbild/GleisBildDienst.h"

class THaltestellenGleisBildDienst : public TGleisBildDienst {
public:
  // HaltestelleListe[Nr]: its name, "not here", direction, waiting time and state.
  THaltestellenAngaben HaltestellenAngaben(qint32 Nr) override;
  // HaltestelleListe[Nr]->HaltestelleElement := Element (nothing without such a stop).
  void HaltestelleAnzeigeSetzen(qint32 Nr, TGleisBildElement *Element) override;
  // Every stop whose block display is Element lets go of it.
  void ElementEntfernt(TGleisBildElement *Element) override;
  // BlockAnzeigeSignalTasteMitHaltestelle (BlockAnzeigeFahrstrasse.h).
  void SignalTasteMitHaltestelle(TGleisBildElement *Element, int Tag) override;
  // BlockAnzeigeSignalTasteWartet (BlockAnzeigeFahrstrasse.h).
  bool SignalTasteOhneUmschalten(TGleisBildElement *Element, int Tag) override;
  // A contact or accessory picked for the stops editor's group box of commands for all trains
  // goes into it (nothing while the box is closed); the other requests go into the train-data
  // editor's waiting edit (nothing while it is hidden).
  void AuswahlUebernehmen(TAuswahlAnfrage Anfrage, TGleisBildElement *Element) override;
};
