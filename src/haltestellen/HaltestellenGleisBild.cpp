#include "haltestellen/HaltestellenGleisBild.h"

#include "core/Daten.h"
#include "gleisbild/GleisBildElement.h"
#include "haltestellen/BlockAnzeigeFahrstrasse.h"
#include "haltestellen/Haltestelle.h"

THaltestellenAngaben THaltestellenGleisBildDienst::HaltestellenAngaben(qint32 Nr) {
  THaltestellenAngaben a;
  const THaltestelle *h = HaltestelleNachNr(Nr);
  if (!h) return a;
  a.Vorhanden = true;
  a.Name = h->HaltestelleName;
  a.HierNichtFahren = h->HaltestelleHierNichtFahren;
  a.Fahrtrichtung = h->Fahrtrichtung;
  a.WarteZeitAbgelaufen = h->WarteZeitAbgelaufen;
  a.Zustand = h->HaltestelleZustand;
  return a;
}

void THaltestellenGleisBildDienst::HaltestelleAnzeigeSetzen(qint32 Nr, TGleisBildElement *Element) {
  if (THaltestelle *h = HaltestelleNachNr(Nr)) h->HaltestelleElement = Element;
}

void THaltestellenGleisBildDienst::ElementEntfernt(TGleisBildElement *Element) {
  for (THaltestelle *h : HaltestelleListe)
    if (h && h->HaltestelleElement == Element) h->HaltestelleElement = nullptr;
}

void THaltestellenGleisBildDienst::SignalTasteMitHaltestelle(TGleisBildElement *Element, int Tag) {
  BlockAnzeigeSignalTasteMitHaltestelle(Element, Tag);
}
