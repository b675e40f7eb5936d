#pragma once
// What the stops and routes files and the stops' part of the block displays tell the windows
// above them (upward), and what the frame asks of the stops, the routes and the train control
// (downward). Installed by the frame at start-up (rahmen/RahmenDienste); with none installed the
// upward calls do nothing visible and each downward call is the real operation, or nothing
// visible where the part that answers it comes later. Tests install a recording version.
//
// Threading: main thread only.

#include "core/LokDaten.h"
#include "plattform/HintergrundSchreiber.h"

#include <QRect>
#include <QStringList>

class TFahrstrasse;
class THaltestelle;

class THaltestellenDienst {
public:
  virtual ~THaltestellenDienst() = default;

  // ---- downward: what the frame asks of the stops, the routes and the train control; the
  // default is the real operation, or nothing visible where the answering part comes later
  // Save-all writes the stops file / the routes file only when it was read successfully in this
  // run — real: ProjektAktiv and no HaltestellenLadeFehler / FahrstrassenLadeFehler.
  virtual bool HaltestellenSicherGeladen();
  virtual bool FahrstrassenSicherGeladen();
  // Write the stops file / the routes file; false when it could not be written — real:
  // HaltestellenSpeichern / FahrstrassenSpeichern (haltestellen/HaltestellenDatei.h).
  virtual bool HaltestellenSpeichern(const QString &Datei);
  virtual bool FahrstrassenSpeichern(const QString &Datei);
  // The same writes as orders for save-all's writer, the bytes taken now — real:
  // HaltestellenSchreibAuftrag / FahrstrassenSchreibAuftrag.
  virtual TSchreibAuftrag HaltestellenAuftrag(const QString &Datei);
  virtual TSchreibAuftrag FahrstrassenAuftrag(const QString &Datei);
  // Automatic mode switched on or off: the automatic timer runs, or stops once no automatic train
  // is under way — real: ZugsteuerungForm->AutomaticTimerSetzen (nothing without the window).
  virtual void AutomaticTimerSetzen(bool An);
  // Trains under way in automatic mode, as the last automatic tick counted them — real:
  // ZugsteuerungForm->ZugeInAutomaticAktiv (0 without the window).
  virtual qint32 ZugeInAutomaticAktiv();
  // The stops editor's tree was filled in this run — real: the flag HaltestellenEditorGefuellt
  // (haltestellen/HaltestellenForm.h).
  virtual bool HaltestellenEditorGefuellt();
  // Fills the stops editor's tree (with the main window's progress bar shown) — real:
  // THaltestellenForm::HaltestellenBaumFullen; nothing without the window.
  virtual void HaltestellenBaumFullen();
  // The tracking window's height follows the loco bar (shown or hidden) — real:
  // ZugVerfolgungForm->ZugVerfolgungHoeheSetzen (nothing without the window).
  virtual void ZugVerfolgungHoeheSetzen(int Hoehe);
  // One locomotive report of the Intellibox poll, handed over under ProtokolIBLock — real:
  // ZugVerfolgungForm->LokDatenGeaendert (nothing without the window).
  virtual void LokDatenGeaendert(const TLokDaten &Daten);

  // ---- upward: what the stops and routes files tell the windows above them
  // The automatic tick counted Anzahl trains under way: ZugeInAutomaticAktivLabel shows
  // "Aktiv : " + Anzahl — main window (now).
  virtual void ZugeInAutomaticAktivAnzeigen(qint32 Anzahl) { (void)Anzahl; }
  // The tracking window was closed: the main window's tracking button Speedzugverfolgung takes
  // the hint — main window (now).
  virtual void ZugverfolgungHinweisSetzen(const QString &Hinweis) { (void)Hinweis; }
  // Where the tracking window goes when it is shown: the main window's loco bar LokBtnPanel and
  // the plan background HintergrundPaintBox in screen coordinates; empty without a main window —
  // main window (now).
  virtual QRect LokBtnPanelRechteck() { return {}; }
  virtual QRect HintergrundPaintBoxRechteck() { return {}; }
  // The loco bar is shown (the tracking window's height follows it); default: hidden — main
  // window (now).
  virtual bool LokBtnPanelSichtbar() { return false; }
  // The stop picker linked a display: the element settings panel (SettingsPanel) hides — plan
  // editor (now).
  virtual void SettingsPanelVerbergen() {}
  // The stops editor's tree is emptied before the stops are read — stops editor (now).
  virtual void HaltestellenBaumLeeren();
  // While the stops editor's tree is filled: the start window's ProgressBar1 and the main
  // window's HaltestellenEintragenProgressBar stand at Position of Maximum, the latter shown —
  // start window and main window (now).
  virtual void BaumFortschritt(int Position, int Maximum) { (void)Position, (void)Maximum; }
  // The tree is filled: the main window hides its progress bar and the label beside it — main
  // window (now).
  virtual void BaumFortschrittEnde() {}
  // The panel "GleisKontaktNr werden angepast" shown (true) or hidden (false) while the contact
  // numbers are renumbered; shown, it is painted at once, as the work holds the main thread —
  // main window (now).
  virtual void KontaktNrAnpassenAnzeigen(bool Sichtbar) { (void)Sichtbar; }
  // The stops editor made a stop while the plan editor is in design mode: the plan editor's stop
  // picker refills its list (THaltestelleAuswahl::ListeFuellen) — main window (now).
  virtual void HaltestelleAuswahlFuellen() {}
  // The accessory table is built again from the plan after the routes file was read — settings
  // window (now).
  virtual void MagnetArtikelListeFullen() {}
  // A new-route search has finished: the candidates are the routes of the work stop Arbeit
  // (DummyHaltestelle); the new-route panel lists them (NeueFahrstrassenAnzeigen) — stops editor
  // (now).
  virtual void NeueFahrstrassenAnzeigen(THaltestelle *Arbeit);
  // A continuation search has finished: the continuations are the routes of the work stop Arbeit
  // (DummyWeiterHaltestelle); the panel disables "&Fahrstrasse erweitern" and lists them
  // (WeiterFahrstrassenAnzeigen) — stops editor (now).
  virtual void WeiterFahrstrassenAnzeigen(THaltestelle *Arbeit);

  // A block display's signal click asks whether the offered route can be set now. False: nobody
  // can check it, and the offer stays as it is; true: checked, Gruende holds the reasons against
  // it (empty: it can be set) — real: FahrstrasseMoeglich (haltestellen/FahrstrasseLaufzeit.h).
  virtual bool FahrstrasseMoeglich(TFahrstrasse *Fahrstrasse, QStringList &Gruende);
  // Sets the route for its AktuelleZugDaten — real: FahrstrasseSetzen.
  virtual void FahrstrasseSetzen(TFahrstrasse *Fahrstrasse);
  // Starts the train on the start stop's display along the set route (Flag 0: with the departure
  // sound) — real: FahrstrasseStarten.
  virtual void FahrstrasseStarten(TFahrstrasse *Fahrstrasse, int Flag);
};

// The installed service, or a default one that does nothing.
THaltestellenDienst &HaltestellenDienst();
// Installs a service; nullptr goes back to the default. Returns the one installed before (nullptr
// for the default).
THaltestellenDienst *HaltestellenDienstSetzen(THaltestellenDienst *Dienst);
