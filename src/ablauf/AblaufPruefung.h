#pragma once
// The checks of a sequence task: the editor's task check IstProgramiert on a tree record, with
// its German problem texts in AufgabeFehlerListe, and the executor-side AufgabeAusfuehrbar on a
// run-time task. Both read the settings (AnzahlMagnetArtikel, CentraleTyp), ZugListe,
// HaltestelleListe and the file system, and change nothing else.
//
// An index of a stop or route that lies outside its list (negative ones included) counts as
// "not found"; no check reads outside a list.
//
// Threading: main thread only (AufgabeFehlerListe holds the texts of the last check).

#include "ablauf/AblaufSteuerungDaten.h"

#include <QStringList>

class THaltestelle;

// The problem texts of the last IstProgramiert.
extern QStringList AufgabeFehlerListe;

// Empties AufgabeFehlerListe, adds one text per problem of the record and returns true when it
// found at least one.
bool IstProgramiert(const TAblaufSteuerungData &Daten);

// Whether a run-time task has what it needs to run.
bool AufgabeAusfuehrbar(const TAblaufSteuerungAufgabe &Aufgabe);
bool AufgabeAusfuehrbar(const TAblaufSteuerungAufgabe *Aufgabe);

// ---- look-ups shared with the file reader

// Some train of ZugListe has this decoder address.
bool ZugMitAdresseBekannt(qint32 Adresse);
// Index in HaltestelleListe of the first stop whose component name is Name (exact), 999 when none.
qint32 HaltestelleIndexVonName(const QString &Name);
// Index in the stop's FahrstrasseListe of the first route whose component name is Name (exact),
// 999 when none.
qint32 FahrstrasseIndexVonName(const THaltestelle *Haltestelle, const QString &Name);
// The sound file exists (a path relative to the program folder or an absolute one).
bool SoundDateiVorhanden(const QString &Datei);
