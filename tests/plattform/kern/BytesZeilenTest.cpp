#include "plattform/BytesZeilen.h"
#include "plattform/TextDatei.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <climits>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

// Every number column the writers use, at its edges and past them, against the text the file
// formats give it: zero-filled to the width, a negative number with the zeros before its sign,
// a number wider than its column in full.
TEST(BytesZeilen, ZahlenWieDieDateiformateSieSchreiben) {
  struct TFall {
    qint32 Wert;
    int Stellen;
    const char *Text;
  };
  const TFall Faelle[] = {
      {0, 1, "0"},         {9, 1, "9"},         {10, 1, "10"},         {-1, 1, "-1"},
      {INT_MAX, 1, "2147483647"}, {INT_MIN, 1, "-2147483648"},
      {0, 3, "000"},       {7, 3, "007"},       {42, 3, "042"},        {999, 3, "999"},
      {1000, 3, "1000"},   {-5, 3, "00-5"},     {-123, 3, "00-123"},
      {0, 5, "00000"},     {5, 5, "00005"},     {1234, 5, "01234"},    {99999, 5, "99999"},
      {100000, 5, "100000"}, {-7, 5, "0000-7"}, {12345, 5, "12345"},   {90817, 5, "90817"},
  };
  for (const TFall &f : Faelle) {
    TBytesZeilen z(1);
    z.Zahl(f.Wert, f.Stellen);
    EXPECT_EQ(z.Bytes(), QByteArray(f.Text)) << f.Wert << " in " << f.Stellen;
  }
}

// Texts as TTextSchreiber writes them, byte for byte: ASCII, Latin-1, the code page's own
// characters, one it lacks; a line break kept as it is, or made a blank for a one-line text.
// The buffer starts far too small and grows over many lines.
TEST(BytesZeilen, TexteUndZeilenWieDerTextSchreiber) {
  const QStringList texte = {"Bf_Nord", "", QString::fromUtf8("Bf_Süd"), QString::fromUtf8("Gleis 1 – Nord €"),
                             QString::fromUtf8("Ω-Kreis"), "zwei\r\nZeilen", QString::fromUtf8("ä\nb")};
  TTextSchreiber soll;
  TBytesZeilen z(1);
  for (int runde = 0; runde < 2000; ++runde)
    for (const QString &t : texte) {
      soll.WriteLn(t);
      z.Zeile(t);
    }
  EXPECT_EQ(z.Bytes(), soll.Bytes());

  TTextSchreiber einzeilig;
  TBytesZeilen e(16);
  for (const QString &t : texte) {
    QString s = t;
    s.replace('\r', ' ').replace('\n', ' ');
    einzeilig.WriteLn("##" + s + "-" + s);
    e.Roh("##");
    e.Einzeilig(t);
    e.Roh("-");
    e.EinzeiligeZeile(t);
  }
  EXPECT_EQ(e.Bytes(), einzeilig.Bytes());
}

}  // namespace KALVATRON_DATEI
