#pragma once
// The plan editor's and the operation view's state on the main window. What the track elements
// call on windows built elsewhere (stop editors, popup menus, editor panels, status bar) goes
// through their service (gleisbild/GleisBildDienst.h).
//
// Threading: main thread only.

#include <QPointer>
#include <QString>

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

// Writes status panel 2 through the service (also kept in GleisBildLetzterStatus for whoever needs
// the last text).
void GleisBildStatus(const QString &Text);
extern QString GleisBildLetzterStatus;
// A text the user is to read, such as why his route is not set: shown as GleisBildStatus does, and
// kept against the reports of GleisBildBerichtStatus until another GleisBildStatus replaces it or
// GleisBildStatusFreigeben lets the reports through again.
void GleisBildStatusHalten(const QString &Text);
void GleisBildStatusFreigeben();
// The held Text no longer holds (what it said has ended): while panel 2 still shows it held, the
// panel shows what it would show without it (the text before it, or the last report kept back
// since), and the reports come through again. Any other text is left as it is.
void GleisBildStatusZuruecknehmen(const QString &Text);
// A block display signal's aspect ("Signal 7 Rot "), or the position of an element that the
// station reported or the plan took back after a refusal: shown unless a held text is in panel 2.
void GleisBildBerichtStatus(const QString &Text);

// Restores the state above to its start values (the main window's creation; tests). The
// service stays installed.
void GleisBildZustandInitialisieren();
