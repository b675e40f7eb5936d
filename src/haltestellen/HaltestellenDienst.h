#pragma once
// What the stops and routes files tell the windows above them. Installed by the frame at start-up
// (rahmen/RahmenDienste); with none installed the calls do nothing visible. Tests install a
// recording version.
//
// Threading: main thread only.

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
};

// The installed service, or a default one that does nothing.
THaltestellenDienst &HaltestellenDienst();
// Installs a service; nullptr goes back to the default. Returns the one installed before (nullptr
// for the default).
THaltestellenDienst *HaltestellenDienstSetzen(THaltestellenDienst *Dienst);
