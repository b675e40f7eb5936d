/*
 * Builds and takes apart the fixed-width lines of loco function commands (KKK-DDDDD-S-name), maps
 * function states to and from their list texts, reads a function number out of a function's text,
 * and turns a line for all trains into the command list's words. Fields are clamped to their
 * widths when built and checked digit by digit when read, so a line built from in-range fields
 * reads back to the same fields.
 */
#include "haltestellen/ZugdatenZeilen.h"

#include <algorithm>

namespace {
// The index is the state, so the order must stay off, on, on/off.
const QString ZustandTexte[] = {QStringLiteral(".OFF.."), QStringLiteral("..ON.."), QStringLiteral("ON/OFF")};

// Zero-padded to the width: Stellen(42, 5) gives "00042".
QString Stellen(qint32 n, int Breite) { return QStringLiteral("%1").arg(n, Breite, 10, QLatin1Char('0')); }

// A field of digits only, exactly as wide as it is.
bool Ziffern(const QString &Text, qint32 &Wert) {
  // An empty field, or one with a blank or a sign (" 12", "-1"), is not a number here.
  if (Text.isEmpty()) return false;
  for (QChar c : Text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  Wert = Text.toInt();
  return true;
}
} // namespace

QString FunktionZustandText(qint32 Zustand) {
  // A state outside 0..2 gets the nearest text: 7 gives "ON/OFF", -1 gives ".OFF..".
  return ZustandTexte[std::clamp(Zustand, FunktionZustandAus, FunktionZustandEinAus)];
}

qint32 FunktionZustandVonText(const QString &Text) {
  for (qint32 i = 0; i < 3; ++i)
    if (ZustandTexte[i] == Text) return i;
  return -1;
}

QString FunktionZeileBauen(const TFunktionFelder &F) {
  return Stellen(std::clamp(F.Kontakt, 0, 999), 3) + QLatin1Char('-') + Stellen(std::clamp(F.Delay, 0, 99999), 5) +
         QLatin1Char('-') + QString::number(std::clamp(F.Zustand, FunktionZustandAus, FunktionZustandEinAus)) +
         QLatin1Char('-') + F.Name;
}

bool FunktionZeileLesen(const QString &Zeile, TFunktionFelder &Felder) {
  // Twelve is the length of "KKK-DDDDD-S-", so the name may be empty; the dashes themselves are
  // not checked.
  if (Zeile.size() < 12) return false;
  TFunktionFelder f;
  // For "003-00500-1-F 3-Pfeife" this reads contact 3, delay 500 and state 1, and the name is "F
  // 3-Pfeife".
  if (!Ziffern(Zeile.mid(0, 3), f.Kontakt) || !Ziffern(Zeile.mid(4, 5), f.Delay) ||
      !Ziffern(Zeile.mid(10, 1), f.Zustand) || f.Zustand > FunktionZustandEinAus)
    return false;
  f.Name = Zeile.mid(12);
  // The fields are filled in a local copy, so Felder stays untouched whenever a check fails.
  Felder = f;
  return true;
}

bool FunktionNummer(const QString &Name, qint32 &Nummer) {
  if (Name.size() < 3) return false;
  QString z = Name.mid(1, 2);
  // "F 3-Pfeife" gives " 3", which becomes "3" and then 3; "F12-Kupplung" gives "12".
  if (z[0] == QLatin1Char(' ')) z = z.mid(1);
  qint32 n = 0;
  if (!Ziffern(z, n)) return false;
  Nummer = n;
  return true;
}

QString FurAlleZugeBefehlText(const QString &Zeile) {
  // Sixteen is the length of KKK-DDDDD-MMM--S.
  if (Zeile.size() < 16) return Zeile;
  // For "012-00500-034--1" the result is "An Kontakt 012 - MagnetArt 034 stellen (1) Nach 00500
  // MSec".
  const QString k = Zeile.mid(0, 3), d = Zeile.mid(4, 5), m = Zeile.mid(10, 3), s = Zeile.mid(15, 1);
  QString t;
  if (k != QLatin1String("000")) t += QStringLiteral("An Kontakt ") + k + QStringLiteral(" - ");
  t += QStringLiteral("MagnetArt ") + m + QStringLiteral(" stellen (") + s + QLatin1Char(')');
  if (d != QLatin1String("00000")) t += QStringLiteral(" Nach ") + d + QStringLiteral(" MSec");
  return t;
}
