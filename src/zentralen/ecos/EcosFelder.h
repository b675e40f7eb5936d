#pragma once
// Field helpers for one line of the ECoS text protocol (Central Station 1, ECoS 1, ECoS 2).
//
// A line reads "<id> <keyword>[<value>] <keyword>[<value>] ...". Values may be texts in double
// quotes; inside quotes an embedded "" stands for one ", and "[", "]" and "," are plain characters.
// The helpers read a quoted value up to its closing quote, so a name holding "]" or "," is read whole.
// Positions count from 1, as in the station's documentation. Pure functions, QtCore only.

#include <QString>

// The value of the first bracket pair: the characters after the first "[" up to the "]" that
// closes it (outside quotes). A quoted value keeps its two outer quotes, with every "" inside made
// one ". Without a "[" it is the text before the first "]"; it is empty when no "]" closes it or the
// first "]" comes before the first "[".
QString KlammerWert(const QString &Zeile);

// KlammerWert of the text after the first bracket pair (without any "]": of the line without its
// last character). With QuotesEntfernen (Central Station 1, ECoS 1) the result loses its first and
// last character, the quotes of a quoted value.
QString ZweiterKlammerWert(const QString &Zeile, bool QuotesEntfernen);

// KlammerWert without its first and last character (the quotes of a quoted value).
QString KlammerText(const QString &Zeile);

// The text before the first ","; empty when there is none.
QString VorKomma(const QString &Text);

// The text read as hexadecimal from its last character backwards: "1".."9" and "A".."F" (any case)
// count their value, every other character ("0", "x", a blank) counts 0 but takes a place. Computed
// unsigned in 32 bits: places beyond the eighth from the right cannot change the result.
quint32 HexZuInt(const QString &Text);

// The value of the attribute Name ("speed" in "1005 speedstep[2] speed[12]"): the bracket value of
// the first "Name[" that begins a word outside quotes, as KlammerWert reads it. Gefunden tells
// whether the attribute is on the line.
QString AttributWert(const QString &Zeile, const QString &Name, bool *Gefunden = nullptr);

// A whole decimal number (optional sign, no blanks); false for anything else.
bool EcosZahl(const QString &Text, int &Wert);
