#include "ablauf/FahrplanPruefung.h"

#include "ablauf/AblaufPruefung.h"
#include "core/Daten.h"
#include "core/Sound.h"
#include "fahrzeuge/Zug.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"

THaltestelle *FahrplanHaltestelleZu(const QString &Schluessel) {
  if (Schluessel.isEmpty()) return nullptr;
  return HaltestelleSuchen(Schluessel);
}

TFahrstrasse *FahrplanFahrstrasseZu(const QString &HaltestelleSchluessel, const QString &Schluessel) {
  THaltestelle *h = FahrplanHaltestelleZu(HaltestelleSchluessel);
  if (!h || Schluessel.isEmpty()) return nullptr;
  TFahrstrasse *gefunden = nullptr;
  for (TFahrstrasse *f : h->Fahrstrassen())
    if (f->Name() == Schluessel) gefunden = f;
  return gefunden;
}

void FahrplanAufgabeText(TFahrplanData &D, bool Knoten) {
  switch (D.EintragTyp) {
  case FahrplanFahrstrasse: {
    if (D.ZugName.isEmpty()) {
      D.AufgabeText = QString::fromUtf8("Lok auswählen");
      return;
    }
    THaltestelle *h = FahrplanHaltestelleZu(D.HaltestelleName);
    if (D.HaltestelleName.isEmpty()) {
      D.AufgabeText = QString::fromUtf8("Start Haltestelle auswählen");
      return;
    }
    D.AufgabeText = QStringLiteral("Zug (") + D.ZugName + QStringLiteral(") ab ") +
                    (h ? h->HaltestelleName : D.HaltestelleName);
    if (!h) return;
    for (TFahrstrasse *f : h->Fahrstrassen()) {
      if (D.FahrstrasseName.isEmpty()) D.AufgabeText = QString::fromUtf8("Fahrstraße auswählen");
      else if (f->Name() == D.FahrstrasseName) {
        THaltestelle *ziel = HaltestelleNachNr(f->ZielHaltestelleNr);
        D.AufgabeText += QStringLiteral(" ==> ") + (ziel ? ziel->HaltestelleName : QString());
      }
    }
    return;
  }
  case FahrplanAblauf:
    if (Knoten && D.ProgrammIdx == FahrplanKeinProgramm) D.AufgabeText = QString::fromUtf8("Ablaufsteuerung auswählen");
    else D.AufgabeText = QStringLiteral("Ablaufsteuerung ") + D.ProgrammName + QStringLiteral(" starten");
    return;
  case FahrplanSound:
    if (D.SoundDatei.isEmpty()) {
      D.AufgabeText = Knoten ? QString::fromUtf8("Sound datei auswählen") : QString();
      return;
    }
    D.AufgabeText = QStringLiteral("Sound ausgabe (") + D.SoundDatei + QStringLiteral(")");
    if (D.SoundOrt >= 1 && D.SoundOrt <= 4) D.AufgabeText += QStringLiteral(" nach ") + SoundAusgabeName[D.SoundOrt];
    return;
  default:
    return; // no kind chosen: the text stays
  }
}

bool FahrplanPruefen(TFahrplanData &D) {
  bool gueltig = true;
  D.StatusText = QStringLiteral("Fahrplan OK");
  // 1. what the kind needs
  switch (D.EintragTyp) {
  case FahrplanFahrstrasse:
    gueltig = !D.ZugName.isEmpty() && !D.HaltestelleName.isEmpty() && !D.FahrstrasseName.isEmpty();
    break;
  case FahrplanAblauf:
    gueltig = D.ProgrammIdx >= 0 && D.ProgrammIdx != FahrplanKeinProgramm && D.ProgrammIdx < AblaufProgrammListe.size();
    break;
  case FahrplanSound:
    gueltig = !D.SoundDatei.isEmpty() && SoundDateiVorhanden(D.SoundDatei);
    break;
  default:
    break;
  }
  // 2. a departure at 00:00 is noted, and the result stays
  if (D.Stunde == 0 && D.Minute == 0) D.StatusText = QStringLiteral("Abfahrtzeit ?");
  // 3. the train, the stop and the route must exist
  if (D.EintragTyp == FahrplanFahrstrasse && gueltig) {
    if (D.ZugAdresse == 0) {
      D.StatusText = QString::fromUtf8("Kein Zug gewählt");
      gueltig = false;
    }
    if (!ZugMitAdresseBekannt(D.ZugAdresse)) {
      D.StatusText = QStringLiteral("Zugadresse unbekannt");
      gueltig = false;
    }
    if (gueltig && !FahrplanHaltestelleZu(D.HaltestelleName)) {
      D.StatusText = QStringLiteral("Haltestelle unbekannt");
      gueltig = false;
    }
    if (gueltig && !FahrplanFahrstrasseZu(D.HaltestelleName, D.FahrstrasseName)) {
      D.StatusText = QString::fromUtf8("Fahrstraße unbekannt");
      gueltig = false;
    }
  }
  // 4. the sound output must be present on this computer
  if (D.EintragTyp == FahrplanSound && gueltig) {
    if (!(D.SoundOrt >= 1 && D.SoundOrt <= AnzahlSoundAusgaben && SoundKanalVorhanden[D.SoundOrt])) {
      D.StatusText = QStringLiteral("Sound Ort nicht Aktiv");
      gueltig = false;
    }
  }
  return gueltig;
}
