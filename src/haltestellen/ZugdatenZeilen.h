#pragma once
// The text lines of the train-data editor that a reader takes apart again:
//   - a loco function command of a train's route data (ZugDatenFunktionen), KKK-DDDDD-S-name:
//     trigger contact (3 digits, "000" at the start of the route), delay in ms (5 digits),
//     state ("0" off, "1" on, "2" on, pause, off) and the function's text ("F 3-Pfeife"); readers
//     take characters 1-3, 5-9, 11 and 13 to the end, so the fields keep their widths: the contact
//     is held to 0..999, the delay to 0..99999, the state to 0..2;
//   - the command list's words for a line of the commands for all trains (KKK-DDDDD-MMM--S,
//     haltestellen/FurAlleZugeZeile.h).
//
// Threading: none of its own; plain functions.

#include <QString>

// The function states of a line, in the order of the editor's state list.
constexpr qint32 FunktionZustandAus = 0;
constexpr qint32 FunktionZustandEin = 1;
constexpr qint32 FunktionZustandEinAus = 2;
// The state list's texts, index = state.
QString FunktionZustandText(qint32 Zustand);
// The state of a state text, -1 for any other text.
qint32 FunktionZustandVonText(const QString &Text);

struct TFunktionFelder {
  qint32 Kontakt = 0;
  qint32 Delay = 0;
  qint32 Zustand = FunktionZustandAus;
  QString Name; // "F 3-Pfeife"
};

// The line of the fields; values outside their widths are held to them.
QString FunktionZeileBauen(const TFunktionFelder &Felder);
// The fields of a line; false (fields untouched) for a line shorter than "KKK-DDDDD-S-" or whose
// contact, delay or state is not a number of its field.
bool FunktionZeileLesen(const QString &Zeile, TFunktionFelder &Felder);

// The function number of a function's text: characters 2 and 3 as a number, a leading blank
// allowed ("F 3-Pfeife" 3, "F12-Kupplung" 12, "F 0-Licht" 0); false for a text without one.
bool FunktionNummer(const QString &Name, qint32 &Nummer);

// The command list's words for a line for all trains: ("An Kontakt KKK - " unless "000") +
// "MagnetArt MMM stellen (S)" + (" Nach DDDDD MSec" unless "00000"). A line not of the form is
// shown as it stands.
QString FurAlleZugeBefehlText(const QString &Zeile);
