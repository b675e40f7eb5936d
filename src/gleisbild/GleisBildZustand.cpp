/*
 * Holds the main window's editor and operation state as plain globals and routes status panel 2
 * through the service. A text shown with GleisBildStatusHalten blocks the reports of
 * GleisBildBerichtStatus, which are parked in GStatusDarunter, until GleisBildStatus,
 * GleisBildStatusFreigeben or a matching GleisBildStatusZuruecknehmen ends the hold.
 */
#include "gleisbild/GleisBildZustand.h"

#include "gleisbild/GleisBildDienst.h"
#include "gleisbild/GleisBildElement.h"

qint32 GleisbildModus = 0;
qint32 NeuesElementTyp = 0;
QPointer<TGleisBildElement> AktGleisBildElement;
bool GleisKontaktNrGeaendert = false;
bool MagnetArtNrGeaendert = false;
qint32 KontaktNrAuswahl = 0;
qint32 MagnetArtNrAuswahl = 0;
QString MagnetArtAuswahlText;
bool KontaktNrZiehen = false;
bool VerschiebenAktiv = false;
qint32 VerschiebenLeft = 0, VerschiebenTop = 0, VerschiebenPosX = 0, VerschiebenPosY = 0;
qint32 FolgeschaltungZeile = 0;

QString GleisBildLetzterStatus;
namespace {
// Set by GleisBildStatusHalten and cleared by every GleisBildStatus call, including the one a
// retraction makes.
bool GStatusGehalten = false;
// What panel 2 would show without the held text: the text before it, or the reports kept back
// since.
QString GStatusDarunter;
}

void GleisBildStatus(const QString &Text) {
  GStatusGehalten = false;
  GleisBildLetzterStatus = Text;
  GleisBildDienst().Statuszeile(Text);
}

void GleisBildStatusHalten(const QString &Text) {
  // Only the first hold saves what lies beneath, so a second held text does not bury the text
  // shown before the first.
  if (!GStatusGehalten) GStatusDarunter = GleisBildLetzterStatus;
  GleisBildStatus(Text);
  GStatusGehalten = true;
}

void GleisBildStatusFreigeben() { GStatusGehalten = false; }

void GleisBildStatusZuruecknehmen(const QString &Text) {
  // Ignored unless the hold is on and the panel still shows this text; GleisBildStatus then clears
  // the hold.
  if (!GStatusGehalten || GleisBildLetzterStatus != Text) return;
  GleisBildStatus(GStatusDarunter);
}

void GleisBildBerichtStatus(const QString &Text) {
  // While held, only the newest report is kept back, replacing any older one.
  if (!GStatusGehalten) GleisBildStatus(Text);
  else GStatusDarunter = Text;
}

void GleisBildZustandInitialisieren() {
  GleisbildModus = 0;
  NeuesElementTyp = 0;
  AktGleisBildElement = nullptr;
  GleisKontaktNrGeaendert = false;
  MagnetArtNrGeaendert = false;
  KontaktNrAuswahl = 0;
  MagnetArtNrAuswahl = 0;
  MagnetArtAuswahlText.clear();
  KontaktNrZiehen = false;
  VerschiebenAktiv = false;
  VerschiebenLeft = VerschiebenTop = VerschiebenPosX = VerschiebenPosY = 0;
  FolgeschaltungZeile = 0;
  GleisBildLetzterStatus.clear();
  GStatusGehalten = false;
  GStatusDarunter.clear();
}
