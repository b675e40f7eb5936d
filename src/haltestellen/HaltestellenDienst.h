#pragma once
// What the stops and routes files and the stops' part of the block displays tell the windows
// above them. Installed by the frame at start-up (rahmen/RahmenDienste); with none installed the
// calls do nothing visible. Tests install a recording version.
//
// Threading: main thread only.

#include <QStringList>

class TFahrstrasse;

class THaltestellenDienst {
public:
  virtual ~THaltestellenDienst() = default;
  // The stops editor's tree is emptied before the stops are read — stops editor (later).
  virtual void HaltestellenBaumLeeren() {}
  // The panel "GleisKontaktNr werden angepast" shown (true) or hidden (false) while the contact
  // numbers are renumbered — main window (later).
  virtual void KontaktNrAnpassenAnzeigen(bool Sichtbar) { (void)Sichtbar; }
  // The accessory table is built again from the plan after the routes file was read — settings
  // window (now).
  virtual void MagnetArtikelListeFullen() {}

  // A block display's signal click asks whether the offered route can be set now. False: nobody
  // can check it, and the offer stays as it is; true: checked, Gruende holds the reasons against
  // it (empty: it can be set) — route run time (later).
  virtual bool FahrstrasseMoeglich(TFahrstrasse *Fahrstrasse, QStringList &Gruende) {
    (void)Fahrstrasse, (void)Gruende;
    return false;
  }
  // Sets the route for its AktuelleZugDaten — route run time (later).
  virtual void FahrstrasseSetzen(TFahrstrasse *Fahrstrasse) { (void)Fahrstrasse; }
  // Starts the train on the start stop's display along the set route (Flag 0: with the departure
  // sound) — route run time (later).
  virtual void FahrstrasseStarten(TFahrstrasse *Fahrstrasse, int Flag) { (void)Fahrstrasse, (void)Flag; }
};

// The installed service, or a default one that does nothing.
THaltestellenDienst &HaltestellenDienst();
// Installs a service; nullptr goes back to the default. Returns the one installed before (nullptr
// for the default).
THaltestellenDienst *HaltestellenDienstSetzen(THaltestellenDienst *Dienst);
