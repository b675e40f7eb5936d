#include "haltestellen/HaltestellenGleisBild.h"

#include "core/Daten.h"
#include "gleisbild/GleisBildElement.h"
#include "haltestellen/BlockAnzeigeFahrstrasse.h"
#include "haltestellen/FurAlleZugeGroupBox.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenForm.h"
#include "haltestellen/ZugdatenForm.h"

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

bool THaltestellenGleisBildDienst::SignalTasteOhneUmschalten(TGleisBildElement *Element, int Tag) {
  return BlockAnzeigeSignalTasteWartet(Element, Tag);
}

void THaltestellenGleisBildDienst::AuswahlUebernehmen(TAuswahlAnfrage Anfrage, TGleisBildElement *Element) {
  if (!Element) return;
  if (Anfrage == TAuswahlAnfrage::HaltestelleKontakt || Anfrage == TAuswahlAnfrage::HaltestelleMagnetArt) {
    if (!HaltestellenForm || !HaltestellenForm->FurAlleZugeGroupBox->isVisible()) return;
    if (Anfrage == TAuswahlAnfrage::HaltestelleKontakt)
      HaltestellenForm->FurAlleZugeGroupBox->KontaktGewaehlt(Element->GleisKontaktNr);
    else
      HaltestellenForm->FurAlleZugeGroupBox->MagnetArtGewaehlt(Element->MagnetArtNr);
    return;
  }
  // the train-data editor's requests, while it is open
  TZugdatenForm *Z = ZugdatenForm;
  if (!Z || !Z->isVisible()) return;
  switch (Anfrage) {
  case TAuswahlAnfrage::Folgeschaltung: Z->FolgeKontaktGewaehlt(Element->GleisKontaktNr); break;
  case TAuswahlAnfrage::ZugFolgeMagnetArt: Z->FolgeMagnetArtGewaehlt(Element->MagnetArtNr); break;
  case TAuswahlAnfrage::ZugdatenKontakt: Z->FurAlleZugeKontaktGewaehlt(Element->GleisKontaktNr); break;
  case TAuswahlAnfrage::ZugdatenMagnetArt: Z->FurAlleZugeMagnetArtGewaehlt(Element->MagnetArtNr); break;
  default: break;
  }
}
