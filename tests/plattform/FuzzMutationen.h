#pragma once
// Damaged variants of a good file or reply, bounded in number, for the tests that every reader
// survives any bytes: truncations, flipped bytes, numbers too big for their fields, lines cut in
// two, random bytes. Deterministic (a fixed seed), so a failing case is found again.

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>

struct TMutation {
  QString Name;
  QByteArray Bytes;
};

inline QList<TMutation> FuzzMutationen(const QByteArray &Gut, int Zufall = 40) {
  QList<TMutation> m;
  const qsizetype n = Gut.size();
  m.append({"leer", QByteArray()});
  m.append({"nur Zeilenenden", QByteArray("\r\n\n\r\r\n")});
  // Truncations at up to 48 points spread over the file.
  const qsizetype schritt = qMax<qsizetype>(1, n / 48);
  for (qsizetype i = 0; i < n; i += schritt) m.append({QString("gekuerzt %1").arg(i), Gut.left(i)});
  QRandomGenerator z(20261215);
  // Single flipped bytes and overwritten bytes.
  for (int k = 0; k < 48 && n > 0; ++k) {
    QByteArray b = Gut;
    const qsizetype p = qsizetype(z.bounded(quint32(n)));
    b[p] = char(b[p] ^ (1 << z.bounded(8)));
    m.append({QString("bit %1").arg(p), b});
    QByteArray c = Gut;
    c[p] = char(z.bounded(256));
    m.append({QString("byte %1").arg(p), c});
  }
  // Every run of digits in turn replaced by numbers no field holds.
  static const char *Gross[] = {"99999999999999999999", "2147483648", "-2147483649", "$FFFFFFFFF",
                                "-0", "4294967295"};
  QRegularExpression ziffern("[0-9]+");
  auto it = ziffern.globalMatch(QString::fromLatin1(Gut));
  int lauf = 0;
  while (it.hasNext() && lauf < 60) {
    const QRegularExpressionMatch t = it.next();
    QByteArray b = Gut;
    b.replace(t.capturedStart(), t.capturedLength(), Gross[lauf % 6]);
    m.append({QString("zahl %1 bei %2").arg(Gross[lauf % 6]).arg(t.capturedStart()), b});
    ++lauf;
  }
  // Binary counts (u32 at any 4-aligned offset) set to their largest value.
  for (qsizetype p = 0; p + 4 <= n && p < 4 * 64; p += 4) {
    QByteArray b = Gut;
    b[p] = b[p + 1] = b[p + 2] = b[p + 3] = char(0xFF);
    m.append({QString("u32 max bei %1").arg(p), b});
  }
  // A line feed or a NUL pushed in, lines duplicated.
  for (int k = 0; k < 16 && n > 0; ++k) {
    const qsizetype p = qsizetype(z.bounded(quint32(n)));
    QByteArray b = Gut;
    b.insert(p, k % 2 ? "\n" : QByteArray(1, '\0'));
    m.append({QString("eingefuegt bei %1").arg(p), b});
  }
  m.append({"doppelt", Gut + Gut});
  m.append({"lange Zeile", QByteArray(200000, 'A') + "\r\n" + Gut});
  // Random bytes, printable and not.
  for (int k = 0; k < Zufall; ++k) {
    QByteArray b(qsizetype(z.bounded(2048)), '\0');
    const bool text = k % 2;
    for (char &c : b) c = text ? char(" 0123456789-$x<>[](),:;\r\nABCabc"[z.bounded(32)]) : char(z.bounded(256));
    m.append({QString("zufall %1").arg(k), b});
  }
  return m;
}
