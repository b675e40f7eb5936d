#include "fahrzeuge/FahrstrassenBefehlText.h"

#include "core/Daten.h"
#include "core/FahrstrassenBefehl.h"
#include "core/Hilfsfunktionen.h"
#include "fahrzeuge/Zug.h"

QString FahrstrassenBefehlText(const TFahrstrassenBefehl &B) {
  const QString W5 = IntToStr5Stellig(B.WarteZeit);
  const QString K3 = IntToStr3Stellig(B.KontaktNr);
  auto A3 = [&]() -> QString {
    if (B.Addresse < 0 || B.Addresse >= ZugListe.size() || !ZugListe[B.Addresse]) return "???";
    return IntToStr3Stellig(ZugListe[B.Addresse]->Adresse);
  };
  switch (B.ZugOderMag) {
  case 0: return "Info";
  case 1: {
    const QString kopf = W5 + " - Kontakt(" + K3 + ") ";
    const QString funk = kopf + " LokFunktion - Lok(" + A3() + ") " + "Funktion F" + QString::number(B.Speed);
    switch (B.BefehlAuswahl) {
    case 1: return kopf + " Lokspeed     - Lok(" + A3() + ") " + "Speed(" + IntToStr3Stellig(B.Speed) + ") ";
    case 3: return funk + " OFF";
    case 4: return funk + " ON";
    case 5: return funk + " ON/OFF";
    case 6: return " Lok alle Funktionen OFF - Lok(" + A3() + ") ";
    default: return QString();
    }
  }
  case 10:
    if (B.BefehlAuswahl == 0 || B.BefehlAuswahl == 1)
      return B.BefehlText + " an Kontakt(" + K3 + ")" + " Mag Art(" + QString::number(B.Addresse) + ") Schalten";
    return QString();
  case 20: return "00000 - Sound Ausgabe an ";
  case 30: return "XXXXX - Kontakt(" + K3 + ")- Fahrstrasse Freigeben wenn " + B.BefehlText;
  case 40: return "StartHaltestelle - Signale Auf ROT";
  default: return QString();
  }
}
