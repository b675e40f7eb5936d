#pragma once
// The plan editor's and the operation view's state on the main window, and the services the
// track elements call on windows that are built elsewhere (stop editors, popup menus, editor
// panels, status bar). Each service is a function the owning window installs when it is created;
// an element calls it only when it is set.
//
// Threading: main thread only.

#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>

class TGleisBildElement;

// Mode of the main window: 0 no project in operation, 1 operation, 2 plan editor, 3 moving an
// element, 4 inserting an element, 5 painting contact numbers, 6 painting accessory numbers.
extern qint32 GleisbildModus;
// Code of the element to insert (palette choice), 0 none.
extern qint32 NeuesElementTyp;
// The element a popup menu of the main window acts on; guarded, so a deleted element leaves it.
extern QPointer<TGleisBildElement> AktGleisBildElement;
extern bool GleisKontaktNrGeaendert;
extern bool MagnetArtNrGeaendert;
// Contact number painted in mode 5; accessory number painted in mode 6 and its hint text.
extern qint32 KontaktNrAuswahl;
extern qint32 MagnetArtNrAuswahl;
extern QString MagnetArtAuswahlText;
// Mode 5: painting by dragging across elements.
extern bool KontaktNrZiehen;
// Mode 3: the element being moved and its place before the move.
extern bool VerschiebenAktiv;
extern qint32 VerschiebenLeft, VerschiebenTop, VerschiebenPosX, VerschiebenPosY;
// Row 11..15 of the train-data editor's follow-up commands waiting for a pick.
extern qint32 FolgeschaltungZeile;

// The flags the elements read (GleisKontaktSimulation, GleisKontaktNrAnzeigen, the pick requests
// Auswahl..., SignalSchalten) are kept in the settings store (core/Einstellungen.h).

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

struct TGleisBildDienste {
  // Status panel 2 of the main window.
  std::function<void(const QString &Text)> Statuszeile;
  // Writes the picked number into the asking editor (HaltestellenForm / ZugdatenForm) and runs its
  // row builder. The request flag is already cleared.
  std::function<void(TAuswahlAnfrage Anfrage, TGleisBildElement *Element)> AuswahlUebernehmen;
  // The direction-swap panel: shown at a point for an element, hidden on every press.
  std::function<void(TGleisBildElement *Element, QPoint Ort)> UmkehrPanelZeigen;
  std::function<void()> UmkehrPanelVerbergen;
  // The start-button popup (AblaufsteuerungPopupMenu) at a point of the main window.
  std::function<void(TGleisBildElement *Element, const TAblaufPopupAuswahl &Auswahl, QPoint Ort)>
      AblaufPopup;
  // The block display's stop popup (GleisBildPopupMenu) at a point of the main window.
  std::function<void(TGleisBildElement *Element, QPoint Ort)> GleisBildPopup;
  // Plan editor: hides SettingsPanel, TextAendernGroupBox, SchalterGroupBox, PicturePanel,
  // LokAnzeigeSettings and LokAnzeigeAuswahlPanel.
  std::function<void()> EditorPanelsVerbergen;
  // Plan editor: shows the element settings panel (SettingsPanel) or, for a block display, the
  // block-display settings (LokAnzeigeSettings) for the element at a point.
  std::function<void(TGleisBildElement *Element, QPoint Ort)> SettingsPanelZeigen;
  std::function<void(TGleisBildElement *Element, QPoint Ort)> LokAnzeigeSettingsZeigen;
  // Plan editor: a block display's signal button (Tag 0 or 1) was clicked in mode 2.
  std::function<void(TGleisBildElement *Element, int Tag)> SignalTasteBearbeiten;
  // Operation, with SignalSchalten: a signal button of a block display that shows a stop was
  // clicked and its signal toggled; starts the offered or reserved route (or withdraws the offer).
  std::function<void(TGleisBildElement *Element, int Tag)> SignalTasteMitHaltestelle;
  // Plan editor, insert mode: the palette's TElementpanel.AuswahlAufheben.
  std::function<void()> ElementpanelAuswahlAufheben;
};

extern TGleisBildDienste GleisBildDienste;

// Writes status panel 2 (also kept in GleisBildLetzterStatus for whoever needs the last text).
void GleisBildStatus(const QString &Text);
extern QString GleisBildLetzterStatus;

// Told when an element leaves the plan (Loeschen, clearing, destruction) so that nothing keeps a
// reference to it: stops, editor panels, diagnosis. Returns a number to take the listener back.
int ElementEntferntBeobachten(std::function<void(TGleisBildElement *Element)> Beobachter);
void ElementEntferntBeobachtungEnde(int Nummer);
void ElementEntferntMelden(TGleisBildElement *Element);

// Restores the state above to its start values (the main window's creation; tests). The
// services stay installed.
void GleisBildZustandInitialisieren();
