/*
 * Holds the installed THaltestellenDienst in one TDienstPlatz and supplies the default bodies of
 * the downward calls declared in the header. Each default forwards either to the free function
 * that does the job (the file writes, the write orders, the route check, set and start) or to the
 * editor, control or tracking window when that window exists. When the window is missing, the
 * default answers 0 or does nothing. The two "SicherGeladen" answers combine ProjektAktiv with the
 * load-error flags that the file readers set.
 */
#include "haltestellen/HaltestellenDienst.h"

#include "core/Einstellungen.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/FahrstrasseNeuPanel.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/ZugVerfolgungForm.h"
#include "haltestellen/ZugsteuerungForm.h"
#include "haltestellen/HaltestellenForm.h"
#include "plattform/DienstPlatz.h"

namespace {
// The single slot: Aktiv() gives the installed service or the default one, and Setzen swaps it in.
TDienstPlatz<THaltestellenDienst> GPlatz;
} // namespace

THaltestellenDienst &HaltestellenDienst() { return GPlatz.Aktiv(); }

THaltestellenDienst *HaltestellenDienstSetzen(THaltestellenDienst *Dienst) { return GPlatz.Setzen(Dienst); }

// A failed read in this run keeps its file from being written by save-all until the next
// successful read.
bool THaltestellenDienst::HaltestellenSicherGeladen() { return ProjektAktiv && !HaltestellenLadeFehler; }
bool THaltestellenDienst::FahrstrassenSicherGeladen() { return ProjektAktiv && !FahrstrassenLadeFehler; }
bool THaltestellenDienst::HaltestellenSpeichern(const QString &Datei) { return ::HaltestellenSpeichern(Datei); }
bool THaltestellenDienst::FahrstrassenSpeichern(const QString &Datei) { return ::FahrstrassenSpeichern(Datei); }
TSchreibAuftrag THaltestellenDienst::HaltestellenAuftrag(const QString &Datei) {
  return HaltestellenSchreibAuftrag(Datei);
}
TSchreibAuftrag THaltestellenDienst::FahrstrassenAuftrag(const QString &Datei) {
  return FahrstrassenSchreibAuftrag(Datei);
}
// The real check always runs, so this default always answers true; Gruende then holds its reasons,
// and an empty list means the route can be set.
bool THaltestellenDienst::FahrstrasseMoeglich(TFahrstrasse *Fahrstrasse, QStringList &Gruende) {
  ::FahrstrasseMoeglich(Fahrstrasse, Gruende);
  return true;
}
void THaltestellenDienst::FahrstrasseSetzen(TFahrstrasse *Fahrstrasse) { ::FahrstrasseSetzen(Fahrstrasse); }
// The int flag of the interface becomes a bool here, so any non-zero value counts as true.
void THaltestellenDienst::FahrstrasseStarten(TFahrstrasse *Fahrstrasse, int Flag) {
  ::FahrstrasseStarten(Fahrstrasse, Flag != 0);
}
void THaltestellenDienst::AutomaticTimerSetzen(bool An) {
  if (ZugsteuerungForm) ZugsteuerungForm->AutomaticTimerSetzen(An);
}
qint32 THaltestellenDienst::ZugeInAutomaticAktiv() {
  // Reads the count that the control window's last automatic tick stored, so it can lag behind
  // trains that started since that tick.
  return ZugsteuerungForm ? ZugsteuerungForm->ZugeInAutomaticAktiv : 0;
}
void THaltestellenDienst::ZugVerfolgungHoeheSetzen(int Hoehe) {
  if (ZugVerfolgungForm) ZugVerfolgungForm->ZugVerfolgungHoeheSetzen(Hoehe);
}
void THaltestellenDienst::LokDatenGeaendert(const TLokDaten &Daten) {
  if (ZugVerfolgungForm) ZugVerfolgungForm->LokDatenGeaendert(Daten);
}
bool THaltestellenDienst::HaltestellenEditorGefuellt() { return ::HaltestellenEditorGefuellt; }
void THaltestellenDienst::HaltestellenBaumFullen() {
  if (HaltestellenForm) HaltestellenForm->HaltestellenBaumFullen();
}
void THaltestellenDienst::HaltestellenBaumLeeren() {
  if (HaltestellenForm) HaltestellenForm->HaltestellenBaumLeeren();
}
void THaltestellenDienst::NeueFahrstrassenAnzeigen(THaltestelle *Arbeit) {
  if (HaltestellenForm) HaltestellenForm->FahrstrasseNeuPanel->NeueFahrstrassenAnzeigen(Arbeit);
}
void THaltestellenDienst::WeiterFahrstrassenAnzeigen(THaltestelle *Arbeit) {
  if (HaltestellenForm) HaltestellenForm->FahrstrasseNeuPanel->WeiterFahrstrassenAnzeigen(Arbeit);
}
