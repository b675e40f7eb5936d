#pragma once
// The settings window.

#include "core/Nachrichten.h"

class TSystemForm : public TFenster {
  Q_OBJECT
public:
  TSystemForm();
  ~TSystemForm() override;

  // Rebuilds MagnetArtikelListe from the main window's track elements (the free
  // MagnetArtikelListeFullen of gleisbild/MagnetArtikelListe.h).
  void MagnetArtikelListeFullen();
};

extern TSystemForm *SystemForm;
