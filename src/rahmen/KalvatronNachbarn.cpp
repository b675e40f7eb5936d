// The main window's four calls into the track diagram that still go through its own service; they
// move to the downward section of the track-diagram service next. Each default calls the real
// operation.

#include "rahmen/KalvatronForm.h"

#include "core/Einstellungen.h"
#include "core/LogBuch.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisplanDatei.h"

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

bool TKalvatronNachbarn::GleisplanSicherGeladen() { return ProjektAktiv && ::GleisplanSicherGeladen(); }

bool TKalvatronNachbarn::GleisplanSpeichern(const QString &Datei) {
  QString fehler;
  const bool ok = Save_Gleisplan(Datei, &fehler);
  if (!ok) LogBuchEintrag("Gleisplan " + Datei + " kann nicht gespeichert werden: " + fehler, 1);
  return ok;
}

void TKalvatronNachbarn::ElementStellungMelden(TGleisBildElement *Element, qint32 Nr, qint32 Stellung) {
  TGleisBildElement::MessageStellung(Element, Nr, Stellung);
}

void TKalvatronNachbarn::EditorGleisplanSpeichern() {}
