#include "core/Hilfsfunktionen.h"

#include <QStringList>
#include <charconv>

// A negative number counts as below 10 and gets the whole run of zeros before its sign.
void GefuelltAnhaengen(QString &Ziel, qint32 n, int Stellen) {
  char ziffern[12];
  const qsizetype k = std::to_chars(ziffern, ziffern + sizeof ziffern, n).ptr - ziffern;
  for (qsizetype i = n < 0 ? 1 : k; i < Stellen; ++i) Ziel += QLatin1Char('0');
  Ziel += QLatin1StringView(ziffern, k);
}

namespace {
QString Gefuellt(qint32 n, int Stellen) {
  QString s;
  s.reserve(Stellen + 11);
  GefuelltAnhaengen(s, n, Stellen);
  return s;
}
} // namespace

QString IntToStr2Stellig(qint32 n) { return Gefuellt(n, 2); }
QString IntToStr3Stellig(qint32 n) { return Gefuellt(n, 3); }
QString IntToStr4Stellig(qint32 n) { return Gefuellt(n, 4); }
QString IntToStr5Stellig(qint32 n) { return Gefuellt(n, 5); }

QString FlagsToTFStr(quint8 Flags) {
  QString s;
  for (int k = 0; k < 4; ++k) s += (Flags & (1 << k)) ? 'T' : 'F';
  return s;
}

quint8 TFStrToFlags(const QString &Text) {
  quint8 f = 0;
  for (int k = 0; k < 4 && k < Text.size(); ++k)
    if (Text[k] == 'T') f |= quint8(1 << k);
  return f;
}

QString ListenElement(const QString &Liste, int n) {
  if (n < 1 || n > 8) return QString();
  const QStringList teile = Liste.split('/');
  // teile[k-1] is field k when it has its closing "/", i.e. when k < teile.size().
  if (n < 8) return n < teile.size() ? teile[n - 1] : QString();
  if (teile.size() > 8) return teile[7];
  if (teile.size() == 8) return teile[7]; // no eighth "/": the rest after the seventh
  return QString();
}
