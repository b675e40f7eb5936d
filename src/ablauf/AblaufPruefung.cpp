/*
 * Checks sequence tasks against the current layout: stops and routes by index into
 * HaltestelleListe and their FahrstrasseListe, trains by decoder address in ZugListe, accessory
 * and contact numbers against the configured maxima, and sound files on disk. IstProgramiert
 * clears the global AufgabeFehlerListe and then adds one editor text per problem.
 * AufgabeAusfuehrbar gives the executor a plain yes or no and leaves that list alone. Both use the
 * same range helpers, which skip empty list entries and test bounds before any element is read.
 */
#include "ablauf/AblaufPruefung.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/Zug.h"
#include "haltestellen/Haltestelle.h"
#include "plattform/Pfade.h"

#include <QFileInfo>

QStringList AufgabeFehlerListe;

// Null entries in ZugListe are skipped. Several trains may share an address, and any one of them
// is enough.
bool ZugMitAdresseBekannt(qint32 Adresse) {
  for (const TZug *z : ZugListe)
    if (z && z->Adresse == Adresse) return true;
  return false;
}

// Returns the first match, so a duplicate name resolves to the lower index. Empty entries never
// match.
qint32 HaltestelleIndexVonName(const QString &Name) {
  for (int i = 0; i < HaltestelleListe.size(); ++i)
    if (HaltestelleListe[i] && HaltestelleListe[i]->Name() == Name) return qint32(i);
  return AblaufKeinIndex;
}

qint32 FahrstrasseIndexVonName(const THaltestelle *Haltestelle, const QString &Name) {
  if (!Haltestelle) return AblaufKeinIndex;
  const auto &liste = Haltestelle->FahrstrasseListe;
  for (int i = 0; i < liste.size(); ++i)
    if (liste[i] && liste[i]->Name() == Name) return qint32(i);
  return AblaufKeinIndex;
}

// A blank or whitespace-only name fails without touching the disk. Otherwise the resolved path
// must name an existing regular file, and a directory does not count.
bool SoundDateiVorhanden(const QString &Datei) {
  if (Datei.trimmed().isEmpty()) return false;
  return QFileInfo(PfadAufloesen(Datei)).isFile();
}

namespace {
// Number of stops, and the number of routes of stop Idx (0 for an empty entry).
int AnzahlHaltestellen() { return int(HaltestelleListe.size()); }
bool HaltestelleImBereich(qint32 Idx) { return Idx >= 0 && Idx < AnzahlHaltestellen(); }
// Reads the entry without a bounds check, so callers must pass HaltestelleImBereich first. An
// empty entry counts as zero routes.
int AnzahlFahrstrassen(qint32 HaltestelleIdx) {
  const THaltestelle *h = HaltestelleListe[HaltestelleIdx];
  return h ? int(h->FahrstrasseListe.size()) : 0;
}

// An address of 0 adds its own text, and a second text as well when no train carries address 0.
void ZugPruefen(const TAblaufSteuerungData &d, const char *Aufgabe) {
  const QString a = QString::fromUtf8(Aufgabe);
  if (d.LokAdresse == 0) AufgabeFehlerListe.append(a + " (Lok Adresse = 0)");
  if (!ZugMitAdresseBekannt(d.LokAdresse)) AufgabeFehlerListe.append(a + " (Lok nicht gefunden)");
}
} // namespace

bool IstProgramiert(const TAblaufSteuerungData &d) {
  // Cleared first so the list holds only this record's problems. The result is true when at least
  // one problem was added and false when the task passes.
  AufgabeFehlerListe.clear();
  QStringList &f = AufgabeFehlerListe;
  switch (d.AufgabeTyp) {
  case AufgabeMagnetArtikel:
    if (d.MagnetArtNr == 0) f.append("Magnetart (Nr = 0)");
    if (d.MagnetArtNr > AnzahlMagnetArtikel) f.append("Magnetart (Nr > Max Magnetartikel)");
    break;
  case AufgabeFahrstrasse:
    // For a route, the train is checked only when CentraleTyp is 0 or 4.
    if (CentraleTyp == 0 || CentraleTyp == 4) {
      if (d.LokAdresse == 0) f.append("Fahrstrasse (Lok Adresse = 0)");
      if (!ZugMitAdresseBekannt(d.LokAdresse)) f.append("Fahrstrasse (Lok nicht gefunden = 0)");
    }
    if (d.HaltestelleIdx == AblaufKeinIndex) f.append("Fahrstrasse (Haltestelle nicht eingegeben)");
    // The route index is judged only when the stop index is in range. Example: a stop with 3
    // routes accepts 0..2, so index 3 adds "Fahrstrasse nicht gefunden".
    if (!HaltestelleImBereich(d.HaltestelleIdx)) {
      f.append("Fahrstrasse (Haltestelle nicht gefunden)");
    } else if (d.FahrstrasseIdx == AblaufKeinIndex) {
      f.append("Fahrstrasse (Haltestelle nicht gefunden)");
    } else if (d.FahrstrasseIdx < 0 || d.FahrstrasseIdx > AnzahlFahrstrassen(d.HaltestelleIdx) - 1) {
      f.append("Fahrstrasse nicht gefunden");
    }
    break;
  case AufgabeLokFunktion:
    ZugPruefen(d, "Zug funktion");
    break;
  case AufgabeZugZuKontakt:
    ZugPruefen(d, "Zug nach kontakt");
    if (d.ZuKontaktNr == 0) f.append("Aufgabe Zug Zu Kontaktnr = 0");
    if (d.ZuKontaktNr > AnzahlKontakteMax) f.append("Aufgabe Zug Zu Kontaktnr > Max Gleiskontakte");
    if (d.Speed == 0) f.append("Aufgabe Zug Zu Kontaktnr (ZugSpeed = 0=");
    break;
  case AufgabeZugWenden:
    ZugPruefen(d, "Zug wenden");
    break;
  case AufgabeZugInHaltestelle:
    ZugPruefen(d, "Zug Auf Haltestelle");
    if (d.HaltestelleIdx == AblaufKeinIndex) f.append("Zug Auf Haltestelle (Haltestelle nicht gefunden)");
    if (!HaltestelleImBereich(d.HaltestelleIdx)) f.append("Zug Auf Haltestelle (Haltestelle nicht gefunden)");
    break;
  case AufgabeSound:
    if (!SoundDateiVorhanden(d.SoundDatei)) f.append("Sound Datei existiert nicht " + d.SoundDatei);
    break;
  case AufgabeZugVorfahren:
    ZugPruefen(d, "Zug vorfahren");
    break;
  // Other task types add no text and so pass.
  default:
    break;
  }
  return !f.isEmpty();
}

bool AufgabeAusfuehrbar(const TAblaufSteuerungAufgabe &a) {
  // Worked out once for all task types: zug needs a nonzero address that some train carries, and
  // halt needs a stop index that is set and inside the list.
  const bool zug = a.LokAdresse != 0 && ZugMitAdresseBekannt(a.LokAdresse);
  const bool halt = a.HaltestelleIdx != AblaufKeinIndex && HaltestelleImBereich(a.HaltestelleIdx);
  switch (a.AufgabeTyp) {
  case AufgabeMagnetArtikel:
    return a.MagnetArtNr >= 1 && a.MagnetArtNr <= AnzahlMagnetArtikel;
  // Unlike IstProgramiert, a route task here always needs its train, whatever CentraleTyp is.
  case AufgabeFahrstrasse: {
    if (!zug || !halt) return false;
    // An empty stop entry has no route to run.
    if (!HaltestelleListe[a.HaltestelleIdx]) return false;
    return a.FahrstrasseIdx != AblaufKeinIndex && a.FahrstrasseIdx >= 0 &&
           a.FahrstrasseIdx < AnzahlFahrstrassen(a.HaltestelleIdx);
  }
  case AufgabeLokFunktion:
  case AufgabeZugWenden:
  case AufgabeZugVorfahren:
    return zug;
  case AufgabeZugZuKontakt:
    return zug && a.ZuKontaktNr >= 1 && a.ZuKontaktNr <= AnzahlKontakteMax && a.Speed != 0;
  case AufgabeZugInHaltestelle:
    return zug && halt;
  case AufgabeSound:
    return SoundDateiVorhanden(a.SoundDatei);
  // Task types without a rule count as runnable.
  default:
    return true;
  }
}

bool AufgabeAusfuehrbar(const TAblaufSteuerungAufgabe *Aufgabe) {
  // A null task is not runnable.
  return Aufgabe && AufgabeAusfuehrbar(*Aufgabe);
}
