#include "zentralen/ecos/EcosFelder.h"

namespace {

// Index of the "]" that closes the first bracket pair (outside quotes), or of the first "]" when
// the line has no "[" before it; -1 when there is none. Oeffnen receives the index of that "[" (-1
// when the "]" comes first or there is no "[").
int ErsteKlammerEnde(const QString &Zeile, int *Oeffnen = nullptr) {
  bool InQuote = false;
  int Auf = -1;
  for (int i = 0; i < Zeile.size(); ++i) {
    const QChar c = Zeile.at(i);
    if (c == QLatin1Char('"')) {
      InQuote = !InQuote; // a doubled quote toggles twice and so changes nothing
      continue;
    }
    if (InQuote) continue;
    if (c == QLatin1Char('[') && Auf < 0) {
      Auf = i;
    } else if (c == QLatin1Char(']')) {
      if (Oeffnen) *Oeffnen = Auf;
      return i;
    }
  }
  if (Oeffnen) *Oeffnen = Auf;
  return -1;
}

} // namespace

QString KlammerWert(const QString &Zeile) {
  int Auf = -1;
  const int Zu = ErsteKlammerEnde(Zeile, &Auf);
  if (Zu < 0) return QString();
  if (Auf < 0) {
    // No "[" before the first "]": the text before it, unless a "[" follows later (the "]" then
    // comes before the first "[").
    if (Zeile.indexOf(QLatin1Char('['), Zu) >= 0) return QString();
    return Zeile.left(Zu);
  }
  QString Wert;
  Wert.reserve(Zu - Auf);
  bool InQuote = false;
  for (int i = Auf + 1; i < Zu; ++i) {
    const QChar c = Zeile.at(i);
    if (c == QLatin1Char('"')) {
      if (InQuote && i + 1 < Zu && Zeile.at(i + 1) == QLatin1Char('"')) {
        Wert += c; // "" inside a quoted text is one "
        ++i;
        continue;
      }
      InQuote = !InQuote;
    }
    Wert += c;
  }
  return Wert;
}

QString ZweiterKlammerWert(const QString &Zeile, bool QuotesEntfernen) {
  const int Zu = ErsteKlammerEnde(Zeile);
  const QString Rest = Zu >= 0 ? Zeile.mid(Zu + 1) : Zeile.left(qMax(0, int(Zeile.size()) - 1));
  QString Wert = KlammerWert(Rest);
  if (QuotesEntfernen) Wert = Wert.size() >= 2 ? Wert.mid(1, Wert.size() - 2) : QString();
  return Wert;
}

QString KlammerText(const QString &Zeile) {
  const QString Wert = KlammerWert(Zeile);
  return Wert.size() >= 2 ? Wert.mid(1, Wert.size() - 2) : QString();
}

QString VorKomma(const QString &Text) {
  const int p = Text.indexOf(QLatin1Char(','));
  return p < 0 ? QString() : Text.left(p);
}

quint32 HexZuInt(const QString &Text) {
  quint32 Wert = 0;
  quint32 Stelle = 1;
  const int Ende = int(Text.size());
  // Only the last eight places can reach the 32 bits of the result.
  for (int i = Ende - 1, n = 0; i >= 0 && n < 8; --i, ++n) {
    const QChar c = Text.at(i).toUpper();
    quint32 Ziffer = 0;
    if (c >= QLatin1Char('1') && c <= QLatin1Char('9')) Ziffer = quint32(c.unicode() - '0');
    else if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) Ziffer = quint32(c.unicode() - 'A' + 10);
    Wert += Ziffer * Stelle;
    Stelle *= 16u;
  }
  return Wert;
}

QString AttributWert(const QString &Zeile, const QString &Name, bool *Gefunden) {
  if (Gefunden) *Gefunden = false;
  if (Name.isEmpty()) return QString();
  const QString Muster = Name + QLatin1Char('[');
  bool InQuote = false;
  for (int i = 0; i < Zeile.size(); ++i) {
    const QChar c = Zeile.at(i);
    if (c == QLatin1Char('"')) {
      InQuote = !InQuote;
      continue;
    }
    if (InQuote) continue;
    const bool Wortanfang = i == 0 || Zeile.at(i - 1) == QLatin1Char(' ');
    if (Wortanfang && Zeile.mid(i, Muster.size()) == Muster) {
      if (Gefunden) *Gefunden = true;
      return KlammerWert(Zeile.mid(i));
    }
  }
  return QString();
}

bool EcosZahl(const QString &Text, int &Wert) {
  if (Text.isEmpty() || Text.size() > 11) return false;
  bool Ok = false;
  const int v = Text.toInt(&Ok, 10);
  if (!Ok) return false;
  for (QChar c : Text)
    if (!(c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+'))) return false;
  Wert = v;
  return true;
}
