#include "rahmen/SystemForm.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/Komponenten.h"

TSystemForm *SystemForm = nullptr;

TSystemForm::TSystemForm() : TFenster("SystemForm", "System") {
  GleisKontaktLock = new std::recursive_mutex;
}

TSystemForm::~TSystemForm() {
  delete GleisKontaktLock;
  GleisKontaktLock = nullptr;
}

void TSystemForm::MagnetArtikelListeFullen() {
  MagnetArtikelListe.Fuellen(HauptKomponenten() ? HauptKomponenten()->Komponenten() : QList<QObject *>(),
                             AnzahlMagnetArtikel);
  MagnetArtikelListeGefuellt = true;
}
