#include "haltestellen/BlockAnzeigeFahrstrasse.h"

#include "fahrzeuge/FahrzeugDienst.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBildElement.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDienst.h"
#include "plattform/Dialoge.h"
#include "plattform/Klartext.h"

#include <QToolButton>

namespace {

void LinksHinweis(TGleisBildElement *Anzeige, const QString &Text) {
  if (Anzeige && Anzeige->ImageLinks) KlartextHinweis(Anzeige->ImageLinks, Text);
}

// A route of the display's stop waits for the station's answers to its refused turnouts.
bool StartDerHaltestelleWartet(const THaltestelle *Halt) {
  if (!Halt) return false;
  for (const TFahrstrasse *f : Halt->Fahrstrassen())
    if (FahrstrasseStartWartet(f)) return true;
  return false;
}

} // namespace

bool BlockAnzeigeSignalTasteWartet(TGleisBildElement *e, int Tag) {
  if (!e || (Tag != 0 && Tag != 1)) return false;
  TZug *zug = e->ZugZeiger.data();
  THaltestelle *eigene = HaltestelleNachNr(e->HaltestelleNr);
  if (zug && StartDerHaltestelleWartet(eigene)) return true;
  const bool links = Tag == 0;
  const qint32 angebotHalt = links ? e->FahrstrasseHaltestelleNr0 : e->FahrstrasseHaltestelleNr1;
  const qint32 angebotNr = links ? e->FahrstrasseNr0 : e->FahrstrasseNr1;
  const bool Angebot = angebotHalt != 999 || angebotNr != 999;
  if (!zug || (!Angebot && !(eigene && eigene->ReservierteFahrstrasse))) {
    // nothing to start (no train on the display, or no route for it): while the route last
    // offered or set at this signal has a turnout the station refuses (its start released by the
    // refusal), the click does not turn it green
    const qint32 Stellung = links ? e->Stellung0 : e->Stellung1;
    return Stellung != 1 && FahrstrasseWeicheAbgelehnt(FahrstrasseAmSignal(e, Tag));
  }
  if (FahrstrasseStartGesperrt(false)) return false;
  if (!Angebot) return FahrstrasseWeicheAbgelehnt(eigene->ReservierteFahrstrasse.data());
  // the offer is set and started only when it is free and has data for the display's train
  TFahrstrasse *f = FahrstrasseNachNr(angebotHalt, angebotNr);
  if (!f || !HaltestelleNachNr(angebotHalt)) return false;
  QStringList gruende;
  if (!HaltestellenDienst().FahrstrasseMoeglich(f, gruende) || !gruende.isEmpty()) return false;
  bool Daten = false;
  for (const QPointer<TZugDaten> &zd : f->ZugDatenListe)
    if (zd && zd->Zug && zd->Zug->Adresse == zug->Adresse) Daten = true;
  return Daten && FahrstrasseWeicheAbgelehnt(f);
}

void BlockAnzeigeSignalTasteMitHaltestelle(TGleisBildElement *e, int Tag) {
  if (!e || (Tag != 0 && Tag != 1)) return;
  TZug *zug = e->ZugZeiger.data();
  // without a train on the display the click only toggles the signal (the offer is kept)
  if (!zug) return;
  // the click did not toggle the signal: a start over a refused turnout gives the go itself
  const bool Wartet = BlockAnzeigeSignalTasteWartet(e, Tag);
  THaltestelle *eigene = HaltestelleNachNr(e->HaltestelleNr);
  const bool links = Tag == 0;
  qint32 &angebotHalt = links ? e->FahrstrasseHaltestelleNr0 : e->FahrstrasseHaltestelleNr1;
  qint32 &angebotNr = links ? e->FahrstrasseNr0 : e->FahrstrasseNr1;
  const bool Angebot = angebotHalt != 999 || angebotNr != 999;

  if ((Angebot || (eigene && eigene->ReservierteFahrstrasse)) && FahrstrasseStartGesperrt(true)) {
    // no route starts without the station: the click's toggle goes back, the offer stays
    if (links) e->SetSignalLinksOhneSenden(e->Stellung0 == 1 ? 0 : 1);
    else e->SetSignalRechtsOhneSenden(e->Stellung1 == 1 ? 0 : 1);
    return;
  }
  if (Angebot) {
    THaltestelle *start = HaltestelleNachNr(angebotHalt);
    TFahrstrasse *f = FahrstrasseNachNr(angebotHalt, angebotNr);
    if (!f || !start) {
      // the offered route no longer exists
      angebotHalt = angebotNr = 999;
      LinksHinweis(e, "Signal");
      return;
    }
    QStringList gruende;
    if (!HaltestellenDienst().FahrstrasseMoeglich(f, gruende)) return;
    if (!gruende.isEmpty()) {
      angebotHalt = angebotNr = 999;
      LinksHinweis(start->HaltestelleElement.data(), "Signal");
      MessageDlg(f->FahrstrasseName + " ist nicht mehr frei !!", mtConfirmation, mbOK);
      return;
    }
    if (links && !Wartet) e->SetSignalLinks(e->Stellung0 == 1 ? 0 : 1);
    const QList<QPointer<TZugDaten>> daten = f->ZugDatenListe;
    for (const QPointer<TZugDaten> &zd : daten) {
      if (!zd || !zd->Zug || zd->Zug->Adresse != zug->Adresse) continue;
      f->AktuelleZugDaten = zd;
      HaltestellenDienst().FahrstrasseSetzen(f);
      zug->SetZugStatus(1);
      start->HaltestelleBelegt = true;
      HaltestellenDienst().FahrstrasseStarten(f, 0);
      LinksHinweis(start->HaltestelleElement.data(), "Fahrstraße gesetzt");
      if (!FahrstrasseStartWartet(f)) zug->SetZugStatus(2);
      zug->LetzteHaltestelle = start->HaltestelleNr;
      zug->LetzteFahrstrasse = f->FahrstrasseNr;
      FahrzeugDienst().ZugZeileAktualisieren(zug);
      if (e->IstGeloescht() || e->ZugZeiger.data() != zug) break;
    }
    angebotHalt = angebotNr = 999;
    return;
  }
  if (eigene && eigene->ReservierteFahrstrasse) {
    TFahrstrasse *f = eigene->ReservierteFahrstrasse.data();
    HaltestellenDienst().FahrstrasseStarten(f, 0);
    LinksHinweis(e, "Fahrstraße gesetzt");
    if (!FahrstrasseStartWartet(f)) zug->SetZugStatus(2);
    zug->LetzteHaltestelle = eigene->HaltestelleNr;
    zug->LetzteFahrstrasse = f->FahrstrasseNr;
    FahrzeugDienst().ZugZeileAktualisieren(zug);
  }
}
