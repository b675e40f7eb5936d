// The main window's calls into parts of the program that are built elsewhere, in one place.
// Each default calls the real operation; where a part does not offer its operation yet, the
// default does the safe thing (nothing is written over a file it cannot vouch for) and says so.

#include "rahmen/KalvatronForm.h"

#include "core/Einstellungen.h"
#include "rahmen/Fenster.h"
#include "core/ProjektDatei.h"
#include "core/SystemDatei.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "fahrzeuge/LokLeiste.h"
#include "fahrzeuge/Zug.h"
#include "fahrzeuge/ZugDatei.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisplanDatei.h"
#include "rahmen/LogBuchForm.h"
#include "haltestellen/HaltestellenDatei.h"

#include <QCoreApplication>

namespace {
TKalvatronNachbarn StandardNachbarn;
TKalvatronNachbarn *AktuelleNachbarn = nullptr;
} // namespace

TKalvatronNachbarn &KalvatronNachbarn() { return AktuelleNachbarn ? *AktuelleNachbarn : StandardNachbarn; }

TKalvatronNachbarn *KalvatronNachbarnSetzen(TKalvatronNachbarn *Dienst) {
  TKalvatronNachbarn *alt = AktuelleNachbarn;
  AktuelleNachbarn = Dienst;
  return alt;
}

// ---- Vehicle database ----
bool TKalvatronNachbarn::FahrzeugDatenbankLeer() {
  return !FahrzeugForm || !FahrzeugForm->VSTModell || FahrzeugForm->VSTModell->Leer();
}

QList<TLokDatenbankLok> TKalvatronNachbarn::FahrzeugDatenbankLoks() {
  QList<TLokDatenbankLok> r;
  if (!FahrzeugForm || !FahrzeugForm->VSTModell) return r;
  // The tree does not redraw during the walk, and redraws again afterwards, also on an error.
  struct TNeuzeichnenAus {
    QWidget *W;
    bool Vorher;
    explicit TNeuzeichnenAus(QWidget *w) : W(w), Vorher(w && w->updatesEnabled()) {
      if (W) W->setUpdatesEnabled(false);
    }
    ~TNeuzeichnenAus() {
      if (W) W->setUpdatesEnabled(Vorher);
    }
  } aus(FahrzeugForm->VST);
  FahrzeugForm->VSTModell->FuerAlle([&r](TFahrzeugKnoten &k) {
    if (k.IstOrdner()) return;
    r.append({k.Daten.Adresse, k.Daten.Lokdatenformat, k.Daten.Fahrstufen, k.Daten.Verkauft});
  });
  return r;
}

QString TKalvatronNachbarn::FahrzeugDatenbankDatei() { return ::FahrzeugDatenbankDatei; }

void TKalvatronNachbarn::FahrzeugDatenbankZeigen() {
  if (!FahrzeugForm) return;
  FahrzeugForm->show();
  FahrzeugForm->raise();
}

void TKalvatronNachbarn::FahrzeugHilfeKontextSetzen(int) {}

// ---- Save-all ----
bool TKalvatronNachbarn::GleisplanSicherGeladen() { return ProjektAktiv && ::GleisplanSicherGeladen(); }
bool TKalvatronNachbarn::GleisplanSpeichern(const QString &Datei) {
  QString fehler;
  const bool ok = Save_Gleisplan(Datei, &fehler);
  if (!ok) LogBuchEintrag("Gleisplan " + Datei + " kann nicht gespeichert werden: " + fehler, 1);
  return ok;
}
bool TKalvatronNachbarn::HaltestellenSicherGeladen() { return ProjektAktiv && !HaltestellenLadeFehler; }
bool TKalvatronNachbarn::HaltestellenSpeichern(const QString &Datei) { return ::HaltestellenSpeichern(Datei); }
bool TKalvatronNachbarn::FahrstrassenSicherGeladen() { return ProjektAktiv && !FahrstrassenLadeFehler; }
bool TKalvatronNachbarn::FahrstrassenSpeichern(const QString &Datei) { return ::FahrstrassenSpeichern(Datei); }
bool TKalvatronNachbarn::ZugdateiSicherGeladen() {
  return ProjektAktiv && ::ZugdateiSicherGeladen(TKalvatronForm::ProjektDateiPfad(".Zug"));
}
bool TKalvatronNachbarn::ZugdateiSpeichern(const QString &Datei) { return Save_Zugdaten(Datei); }
bool TKalvatronNachbarn::ProjektDateiSchreiben(const QString &Datei) { return ::ProjektDateiSchreiben(Datei); }
void TKalvatronNachbarn::SystemDateiSchreiben(const QString &Projektname) { ::SystemDateiSchreiben(Projektname); }

// ---- Settings store ----
qint32 TKalvatronNachbarn::MaxZugeInAutomatic() { return ::MaxZugeInAutomatic; }
void TKalvatronNachbarn::MaxZugeInAutomaticSetzen(qint32 Wert) { ::MaxZugeInAutomatic = Wert; }
qint32 TKalvatronNachbarn::FunktionsIconSatz() { return ::FunktionsIconSatz; }
void TKalvatronNachbarn::FunktionsIconSatzSetzen(qint32 Satz) { ::FunktionsIconSatz = Satz; }
bool TKalvatronNachbarn::RasterAnzeigen() { return ::RasterAnzeigen; }
void TKalvatronNachbarn::RasterAnzeigenSetzen(bool Wert) { ::RasterAnzeigen = Wert; }
bool TKalvatronNachbarn::FahrstrasseCheckAutomatisch() { return ::FahrstrasseCheckAutomatisch; }
void TKalvatronNachbarn::NurFahrzeugDatenbankSetzen(bool Wert) { ::NurFahrzeugDatenbank = Wert; }

// ---- Train control ----
// The train control's automatic timer and its count of trains under way come with automatic
// mode; until then there is no timer to switch and no train under way.
void TKalvatronNachbarn::AutomaticTimerSetzen(bool) {}
qint32 TKalvatronNachbarn::ZugeInAutomaticAktiv() { return 0; }

// ---- Track elements ----
void TKalvatronNachbarn::ElementStellungMelden(TGleisBildElement *Element, qint32 Nr, qint32 Stellung) {
  TGleisBildElement::MessageStellung(Element, Nr, Stellung);
}
void TKalvatronNachbarn::ElementNeuzeichnen(TGleisBildElement *Element) {
  if (Element) Element->Neuzeichnen();
}
void TKalvatronNachbarn::SignalTastenAnpassen() {}

// ---- Loco panels and loco bar ----
void TKalvatronNachbarn::ZugNeuzeichnen(TZug *Zug) {
  if (Zug) Zug->Neuzeichnen();
}
void TKalvatronNachbarn::LokLeisteAufbauen() { ::LokLeisteAufbauen(); }
void TKalvatronNachbarn::ZugeAnzeigen() { ::ZugeAnzeigen(); }
void TKalvatronNachbarn::LokFunktionenBilderErneuern() {}

// ---- Stops and routes ----
bool TKalvatronNachbarn::HaltestellenEditorGefuellt() { return true; }
void TKalvatronNachbarn::HaltestellenBaumFullen() {}
void TKalvatronNachbarn::GleisKontaktNrAnpassen() { ::GleisKontaktNrAnpassen(); }
// The tracking window's height follows the loco bar once that window is built.
void TKalvatronNachbarn::ZugVerfolgungHoeheSetzen(int) {}

// ---- Plan editor and interface windows ----
void TKalvatronNachbarn::MagnetArtBaumZurueckgeben() {}
void TKalvatronNachbarn::EditorGleisplanSpeichern() {}

// ---- Start window ----
void TKalvatronNachbarn::InfoFensterAlsInformation() {}
void TKalvatronNachbarn::SicherungStarten() {}

void TKalvatronNachbarn::AnwendungBeenden() {
  // Does nothing while no event loop runs (tests).
  QCoreApplication::quit();
}
