#pragma once
// Small shared helpers: zero-filled number texts, font-style flag texts and list fields.

#include <QString>

QString IntToStr2Stellig(qint32 n);
QString IntToStr3Stellig(qint32 n);
QString IntToStr4Stellig(qint32 n);
QString IntToStr5Stellig(qint32 n);
// The same digits appended to Ziel, at least Stellen of them.
void GefuelltAnhaengen(QString &Ziel, qint32 n, int Stellen);

// Four characters "T"/"F" for bold, italic, underline, strike-out (bits 0..3).
QString FlagsToTFStr(quint8 Flags);
quint8 TFStrToFlags(const QString &Text);

// Field n (1..8) of a "/"-separated list; field 8 takes the rest when its "/" is missing.
QString ListenElement(const QString &Liste, int n);
