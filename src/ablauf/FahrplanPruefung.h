#pragma once
// The timetable entry's task text and its check, on a record alone: the editor runs them on its
// working copy (PanelAufgabeText, FahrplanPanelPruefen) and on a tree node (EintragAufgabeText,
// FahrplanEintragPruefen). They read ZugListe, HaltestelleListe, AblaufProgrammListe, the sound
// outputs and the file system, and change nothing but the record's text fields.
//
// An entry's stop and route are keys (component names); the texts show their display names.
//
// Threading: main thread only.

#include "ablauf/FahrplanDaten.h"

class THaltestelle;
class TFahrstrasse;

// The stop of that key, nullptr when none (the last match, as the executor finds it).
THaltestelle *FahrplanHaltestelleZu(const QString &Schluessel);
// The route of that key among the routes of the stop of key HaltestelleSchluessel, nullptr when
// either is missing.
TFahrstrasse *FahrplanFahrstrasseZu(const QString &HaltestelleSchluessel, const QString &Schluessel);

// The task text of the record into AufgabeText. Knoten: a tree node's text (EintragAufgabeText:
// "Ablaufsteuerung auswählen" without a program, "Sound datei auswählen" without a file);
// otherwise the working copy's (the program text also without a program, an empty text for a
// sound without a file). With no kind chosen the text stays.
void FahrplanAufgabeText(TFahrplanData &D, bool Knoten);

// The check: the result, and its outcome as text in StatusText ("Fahrplan OK", "Abfahrtzeit ?",
// "Kein Zug gewählt", "Zugadresse unbekannt", "Haltestelle unbekannt", "Fahrstraße unbekannt",
// "Sound Ort nicht Aktiv"). Gueltig is left to the caller.
bool FahrplanPruefen(TFahrplanData &D);
