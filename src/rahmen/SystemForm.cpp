#include "rahmen/SystemForm.h"

#include "gleisbild/GleisKontaktListe.h"
#include "gleisbild/MagnetArtikelListe.h"

TSystemForm *SystemForm = nullptr;

TSystemForm::TSystemForm() : TFenster("SystemForm", "System") {
  GleisKontaktLock = new std::recursive_mutex;
}

TSystemForm::~TSystemForm() {
  delete GleisKontaktLock;
  GleisKontaktLock = nullptr;
}

void TSystemForm::MagnetArtikelListeFullen() { ::MagnetArtikelListeFullen(); }
