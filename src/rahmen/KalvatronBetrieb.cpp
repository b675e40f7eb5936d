// The operation view of the main window: clearing all routes and the block displays' signal
// buttons.

#include "rahmen/KalvatronForm.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/FahrzeugDienst.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/ZugsteuerungForm.h"
#include "plattform/Dialoge.h"
#include "plattform/Klartext.h"

#include <QToolButton>

void TKalvatronForm::SpeedBAlleFahrstrassenLoesschenClick() {
  if (MessageDlg(QString::fromUtf8("Alle Züge anhalten und\ralle Fahrstrassen lösschen ?"),
                 mtConfirmation, mbYesNo) != mrYes)
    return;
  // The question promises that all trains stop: a train under way on a route loses its turnout
  // locks below, so every train that moves gets speed 0 before anything is dropped.
  for (TZug *zug : ZugListe)
    if (zug && zug->Speed > 0) {
      zug->BenutzerBefehl();
      zug->SetLokSpeed(0);
    }

  for (THaltestelle *halt : HaltestelleListe) {
    if (!halt) continue;
    halt->HaltestelleBelegt = false;
    halt->ReservierteFahrstrasse = nullptr;
    halt->HaltestelleZustand = 0;
    halt->WarteZeitAbgelaufen = true;
    // The display: both offered routes withdrawn, both signals red (sent), both buttons free.
    if (TGleisBildElement *anzeige = halt->HaltestelleElement) {
      anzeige->FahrstrasseHaltestelleNr0 = 999;
      anzeige->FahrstrasseNr0 = 999;
      anzeige->SetSignalLinks(0);
      anzeige->FahrstrasseHaltestelleNr1 = 999;
      anzeige->FahrstrasseNr1 = 999;
      anzeige->SetSignalRechts(0);
      for (QToolButton *taste : {anzeige->ImageLinks, anzeige->ImageRechts}) {
        if (!taste) continue;
        taste->setEnabled(true);
        KlartextHinweis(taste, "Signal");
      }
      if (TZug *zug = anzeige->ZugZeiger) {
        zug->SetZugStatus(0);
        zug->SetAuto(false);
        FahrzeugDienst().ZugZeileAktualisieren(zug);
      }
    }
    // Every route of the stop: free, its pieces cleared, unmarked, and its commands that still
    // wait for a contact dropped, as a route's own cancel does; otherwise the next brake contact
    // would start a stopped train again over turnouts no longer locked.
    for (TFahrstrasse *fahrstrasse : halt->Fahrstrassen()) {
      fahrstrasse->FahrstrasseZustand = 0;
      if (ZugsteuerungForm) ZugsteuerungForm->DeleteFahrstrasse(halt->HaltestelleNr, fahrstrasse->FahrstrasseNr);
      for (const FahrstrasseElement &stueck : fahrstrasse->FahrstrasseElementListe) {
        if (!ImRaster(stueck.PosX, stueck.PosY)) continue;
        TGleisBildElement *e = GleisBild[stueck.PosX][stueck.PosY];
        if (!e) continue;
        e->DurchfahrtZug.clear();
        e->HaltZug.clear();
        e->WeicheGesperrt = false;
        e->FahrstrasseGesetzt = false;
        e->update();
      }
      FahrstrasseMarkieren(fahrstrasse, false);
    }
  }
  // No turnout stays locked, on a route or not.
  for (TGleisBildElement *e : GleisBildElemente()) e->WeicheGesperrt = false;
}

void TKalvatronForm::SignalTastenAnpassen() {
  for (TGleisBildElement *e : GleisBildElemente()) {
    const qint32 art = e->LokAnzeigeArt;
    if (art < 1 || art > 3) continue;
    const bool links = art == 1 || art == 3, rechts = art == 1 || art == 2;
    if (SignaleOhneMagnetArtNrAnzeigen) {
      if (links) {
        e->SetSignalLinks(0);
        if (e->ImageLinks) e->ImageLinks->setEnabled(true);
      }
      if (rechts) {
        e->SetSignalRechts(0);
        if (e->ImageRechts) e->ImageRechts->setEnabled(true);
      }
    } else {
      // A signal without an accessory number cannot be switched: its button shows so.
      auto Sperren = [](QToolButton *taste) {
        if (!taste) return;
        taste->setIcon(QIcon());
        SignalTasteBildSetzen(taste, 46);
        taste->setEnabled(false);
      };
      if (links && e->MagnetArtNr0 == 0) Sperren(e->ImageLinks);
      if (rechts && e->MagnetArtNr1 == 0) Sperren(e->ImageRechts);
    }
  }
}
