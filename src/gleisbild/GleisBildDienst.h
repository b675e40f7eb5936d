#pragma once
// What the track elements ask of and tell the floors above them (upward): the stops a block
// display shows, the route part of a signal click, and the windows built elsewhere (status bar,
// editor panels, popup menus, the stop and train-data editors); and what the frame asks of the
// track diagram (downward): the plan file in save-all, the station's position reports. Installed
// by the frame at start-up (rahmen/RahmenDienste), whose service builds on the stops' answers
// (haltestellen/HaltestellenGleisBild); with none installed the upward calls do nothing visible
// and a block display knows no stop, and each downward call is the real operation. Tests install
// a recording version.
//
// Threading: main thread only.

#include "plattform/HintergrundSchreiber.h"

#include <QPoint>
#include <QString>

class TGleisBildElement;

// The pick requests of the stop and train-data editors, in the order they are served.
enum class TAuswahlAnfrage {
  HaltestelleMagnetArt, HaltestelleKontakt, Folgeschaltung, ZugFolgeMagnetArt, ZugdatenKontakt,
  ZugdatenMagnetArt
};

// Items of the start-button popup menu to show.
struct TAblaufPopupAuswahl {
  bool Zuweisen = false;       // AblaufSteuerungZuweisenPopupMenu
  bool Starten = false;        // AblaufSteuerungStartenPopupMenu
  bool Loeschen = false;       // AblaufSteuerungZuweisungloesschenPopupMenu
  QString StartenText;         // caption of the start item
};

// What a block display draws of its stop and asks of it. Vorhanden false: there is no such stop
// (the other fields then hold nothing of use).
struct THaltestellenAngaben {
  bool Vorhanden = false;
  QString Name;                    // HaltestelleName
  bool HierNichtFahren = false;    // HaltestelleHierNichtFahren: drawn crossed out
  qint32 Fahrtrichtung = 0;        // 0 left, 1 right: where the direction bar stands
  bool WarteZeitAbgelaufen = true; // the bar green (true) or fuchsia (false)
  qint32 Zustand = 0;              // HaltestelleZustand; from 2 on a signal click does nothing
};

class TGleisBildDienst {
public:
  virtual ~TGleisBildDienst() = default;

  // ---- downward: calls the frame makes into the track diagram; the default is the real
  // operation ----
  // Save-all writes the plan file only when it was read successfully in this run — real:
  // ProjektAktiv && GleisplanSicherGeladen (gleisbild/GleisplanDatei.h).
  virtual bool GleisplanSicherGeladen();
  // Writes the plan file; a failure gives a red log-book line and false — real: Save_Gleisplan.
  virtual bool GleisplanSpeichern(const QString &Datei);
  // The same write as an order for save-all's writer, the plan's bytes taken now; its Fertig
  // gives the same log-book line — real: GleisplanSchreibAuftrag.
  virtual TSchreibAuftrag GleisplanAuftrag(const QString &Datei);
  // The station reports position Stellung of accessory Nr, whose element is Element — real:
  // TGleisBildElement::MessageStellung.
  virtual void ElementStellungMelden(TGleisBildElement *Element, qint32 Nr, qint32 Stellung);
  // The plan editor's own save when the leave question is answered Yes — plan editor (now).
  virtual void EditorGleisplanSpeichern() {}

  // ---- upward: calls the track elements make to higher floors ----
  // Status panel 2 shows the text (GleisBildStatus keeps it in GleisBildLetzterStatus as well) —
  // main window (now).
  virtual void Statuszeile(const QString &Text) { (void)Text; }
  // Status panel 3 shows the text (the clock window's system time, every second) — main window
  // (now).
  virtual void StatuszeileUhr(const QString &Text) { (void)Text; }
  // Status panel 1 shows the mode text and the plan takes mode Modus as UpdateStatusbar(1, Modus,
  // Text) does (the sequence executor's close: 1, "Modus : Betrieb") — main window (now).
  virtual void StatuszeileModus(qint32 Modus, const QString &Text) { (void)Modus, (void)Text; }

  // Hides SettingsPanel, TextAendernGroupBox, SchalterGroupBox, PicturePanel, LokAnzeigeSettings
  // and LokAnzeigeAuswahlPanel; no text or switch element stays marked for editing — plan editor
  // (now).
  virtual void EditorPanelsVerbergen() {}
  // The element settings panel (SettingsPanel) for the element at a point, sized for it — element
  // settings panel (now).
  virtual void SettingsPanelZeigen(TGleisBildElement *Element, QPoint Ort) { (void)Element, (void)Ort; }
  // The block-display settings (LokAnzeigeSettings) for the display at a point: the panel takes
  // the display, is laid out for it and the mode, placed and shown — block-display settings (now).
  virtual void LokAnzeigeSettingsZeigen(TGleisBildElement *Element, QPoint Ort) { (void)Element, (void)Ort; }
  // A block display's signal button (Tag 0 or 1) was clicked in mode 2: the settings panel edits
  // that signal — plan editor (now).
  virtual void SignalTasteBearbeiten(TGleisBildElement *Element, int Tag) { (void)Element, (void)Tag; }
  // The stop picker (HaltestelleAuswahl) hides, as a text or switch dialog opens — plan editor
  // (now).
  virtual void HaltestelleAuswahlVerbergen() {}
  // The program list of a start button's settings (AblaufsteuerungPanel) for Element: placed at
  // Ort, shown on top in the panel colour and filled with the sequence programs; "Ok" hands the
  // chosen name to the element settings panel — plan editor (now).
  virtual void AblaufListeZeigen(TGleisBildElement *Element, QPoint Ort) { (void)Element, (void)Ort; }
  // In operation a press on the turntable opens its window as the main window's menu item
  // DrehscheibeOffnenMenu does (nothing while the item is disabled) — main window (now).
  virtual void DrehscheibeFensterOeffnen() {}
  // The turntable's delete key: the question "Drehscheibe löschen ?" (DrehscheibeloschenPanel)
  // shown on top at Ort — plan editor (now).
  virtual void DrehscheibeLoeschenFragen(QPoint Ort) { (void)Ort; }
  // Insert mode: the palette's selection is cleared (TElementpanel.AuswahlAufheben) — element
  // palette (now).
  virtual void ElementpanelAuswahlAufheben() {}
  // The direction-swap panel (UmkehrPanel) shown at a point for a turnout, single level
  // crossing, signal or double slip, its check box showing the element's StellungDrehen; and
  // hidden on every press on an element or on the plan's background — main window (now).
  virtual void UmkehrPanelZeigen(TGleisBildElement *Element, QPoint Ort) { (void)Element, (void)Ort; }
  virtual void UmkehrPanelVerbergen() {}
  // The feedback-contact display: the main window's button SpeedBRMKontakte enabled or
  // disabled, and its hint — main window (now).
  virtual void RMKontakteTasteFreigeben(bool Frei) { (void)Frei; }
  virtual void RMKontakteTasteHinweisSetzen(const QString &Hinweis) { (void)Hinweis; }
  // The start-button popup (AblaufsteuerungPopupMenu) with the given items at a point of the main
  // window — operation view (later).
  virtual void AblaufPopup(TGleisBildElement *Element, const TAblaufPopupAuswahl &Auswahl, QPoint Ort) {
    (void)Element, (void)Auswahl, (void)Ort;
  }
  // The block display's stop popup (GleisBildPopupMenu) at a point of the main window — operation
  // view (later).
  virtual void GleisBildPopup(TGleisBildElement *Element, QPoint Ort) { (void)Element, (void)Ort; }
  // The picked element's number goes into the asking editor (HaltestellenForm / ZugdatenForm),
  // which runs its row builder; the request flag is already cleared — stops editor and train-data
  // editor (later).
  virtual void AuswahlUebernehmen(TAuswahlAnfrage Anfrage, TGleisBildElement *Element) {
    (void)Anfrage, (void)Element;
  }

  // The facts of stop Nr (its position in HaltestelleListe) that a block display draws and asks;
  // default: no such stop — stops (now).
  virtual THaltestellenAngaben HaltestellenAngaben(qint32 Nr) {
    (void)Nr;
    return {};
  }
  // Stop Nr's block display becomes Element (when the grid is linked) — stops (now).
  virtual void HaltestelleAnzeigeSetzen(qint32 Nr, TGleisBildElement *Element) { (void)Nr, (void)Element; }
  // Element leaves the plan (deleted, cleared, destroyed): nothing above may keep it — stops (now);
  // diagnosis (later). The editor panels keep guarded pointers and count a deleted element as none.
  virtual void ElementEntfernt(TGleisBildElement *Element) { (void)Element; }
  // Operation with SignalSchalten: a signal button (Tag 0 left, 1 right) of a block display that
  // shows a stop was clicked and its signal toggled; sets and starts the offered route of that
  // signal, withdraws it, or starts the stop's reserved route — stops (now).
  virtual void SignalTasteMitHaltestelle(TGleisBildElement *Element, int Tag) { (void)Element, (void)Tag; }
  // Asked before that toggle: true when the click is not to toggle the signal, because the route
  // it starts waits for the station's answers to turnouts the station refuses and gives the go
  // itself once they are carried out, or because the route last offered or set at that signal has
  // a turnout the station refuses and the click would turn it green — stops (now). Default: the
  // click toggles.
  virtual bool SignalTasteOhneUmschalten(TGleisBildElement *Element, int Tag) {
    (void)Element, (void)Tag;
    return false;
  }
};

// The installed service, or a default one that does nothing.
TGleisBildDienst &GleisBildDienst();
// Installs a service; nullptr goes back to the default. Returns the one installed before (nullptr
// for the default).
TGleisBildDienst *GleisBildDienstSetzen(TGleisBildDienst *Dienst);
