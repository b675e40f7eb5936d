/*
 * Tests the tree stream. BaumStromSchreiben frames a list of nodes with a content kind and a
 * format number, and BaumStromLesen reads it back. The reader refuses truncated streams, oversized
 * lengths, impossible child counts, too deep nesting, another kind and trailing bytes, leaving its
 * outputs as they were. Also tests the TDatenSchreiber/TDatenLeser primitives: a read past the end
 * gives an empty or zero value and clears Ok, and Text8In keeps a string that already holds the
 * text read.
 */
#include "plattform/BaumStrom.h"

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {
// Two roots, a nested node with an empty text and check states 0 to 2, so nested lists and empty
// texts are both covered.
QList<TBaumKnoten> Beispiel() {
  TBaumKnoten a{"ordner", 1, {}};
  a.Kinder.append(TBaumKnoten{"artikel 1", 0, {}});
  a.Kinder.append(TBaumKnoten{"artikel 2", 2, {}});
  a.Kinder[1].Kinder.append(TBaumKnoten{"", 0, {}});
  return {a, TBaumKnoten{"zweiter", 0, {}}};
}

// Compares text, check state and children, recursing into the children.
bool Gleich(const QList<TBaumKnoten> &a, const QList<TBaumKnoten> &b) {
  if (a.size() != b.size()) return false;
  for (int i = 0; i < a.size(); ++i)
    if (a[i].Daten != b[i].Daten || a[i].CheckState != b[i].CheckState || !Gleich(a[i].Kinder, b[i].Kinder))
      return false;
  return true;
}
} // namespace

TEST(BaumStrom, HinUndZurueck) {
  const QByteArray s = BaumStromSchreiben(BaumFahrzeuge, 23, Beispiel());
  quint16 format = 0;
  QList<TBaumKnoten> w;
  // The kind asked for must be the kind written.
  ASSERT_TRUE(BaumStromLesen(s, BaumFahrzeuge, format, w));
  EXPECT_EQ(format, 23);
  EXPECT_TRUE(Gleich(w, Beispiel()));
}

TEST(BaumStrom, VerweigertBeschaedigteStroeme) {
  const QByteArray s = BaumStromSchreiben(BaumFahrzeuge, 23, Beispiel());
  QList<TBaumKnoten> w{TBaumKnoten{"bleibt", 0, {}}};
  quint16 format = 7;
  QString fehler;
  // Every truncation is refused and leaves the target untouched.
  for (int n = 0; n < s.size(); ++n) {
    // Every prefix from zero bytes up to one byte short of the whole.
    EXPECT_FALSE(BaumStromLesen(s.left(n), BaumFahrzeuge, format, w, &fehler)) << n;
  }
  // The refused reads changed neither the list nor the format.
  EXPECT_EQ(w.size(), 1);
  EXPECT_EQ(format, 7);
  // A record length larger than the file.
  QByteArray gross = s;
  // The header built below takes 18 bytes (8 of signature, three U16 and one U32), so bytes 18 and
  // 19 lie in the first field after it.
  gross[18] = char(0xFF);
  gross[19] = char(0xFF);
  EXPECT_FALSE(BaumStromLesen(gross, BaumFahrzeuge, format, w, &fehler));
  EXPECT_FALSE(fehler.isEmpty());
  // A child count far beyond the bytes left must not allocate or read on.
  TDatenSchreiber k;
  // The same header by hand, then one node whose last field promises 0x7FFFFFFF children with no
  // bytes behind it.
  k.Bytes(QByteArray("KVBAUM\r\n", 8));
  k.U16(1); k.U16(BaumFahrzeuge); k.U16(23); k.U32(1);
  k.U32(0); k.U8(0); k.U32(0x7FFFFFFF);
  EXPECT_FALSE(BaumStromLesen(k.Daten(), BaumFahrzeuge, format, w, &fehler));
  // Another content kind, bytes after the end.
  EXPECT_FALSE(BaumStromLesen(s, BaumAblaufProgramme, format, w));
  EXPECT_FALSE(BaumStromLesen(s + "x", BaumFahrzeuge, format, w));
}

TEST(BaumStrom, ZuTiefVerschachtelt) {
  TBaumKnoten wurzel{"0", 0, {}};
  TBaumKnoten *k = &wurzel;
  // Writing has no depth limit, so this chain of BaumStromMaxTiefe + 2 levels below the root is
  // written and then refused on reading.
  for (int i = 0; i < BaumStromMaxTiefe + 2; ++i) {
    k->Kinder.append(TBaumKnoten{"x", 0, {}});
    k = &k->Kinder.last();
  }
  quint16 format = 0;
  QList<TBaumKnoten> w;
  EXPECT_FALSE(BaumStromLesen(BaumStromSchreiben(BaumFahrzeuge, 1, {wurzel}), BaumFahrzeuge, format, w));
}

TEST(BaumStrom, DatenLeserPrueftJedeLaenge) {
  TDatenSchreiber s;
  s.I32(-5);
  s.Text8(QString::fromUtf8("Bär"));
  s.TextW(QString::fromUtf8("Zug ☺"));
  s.Bool(true);
  // Each value is read back in the order it was written, and the reader ends exactly at the end.
  TDatenLeser l(s.Daten());
  EXPECT_EQ(l.I32(), -5);
  EXPECT_EQ(l.Text8(), QString::fromUtf8("Bär"));
  EXPECT_EQ(l.TextW(), QString::fromUtf8("Zug ☺"));
  EXPECT_TRUE(l.Bool());
  EXPECT_TRUE(l.Ok());
  EXPECT_TRUE(l.AmEnde());
  TDatenSchreiber b;
  // The length promises 1000 bytes but only 2 follow. Text8 gives a null string, Ok turns false
  // and later reads give 0.
  b.U32(1000);
  b.Bytes("ab");
  TDatenLeser kurz(b.Daten());
  EXPECT_EQ(kurz.Text8(), QString());
  EXPECT_FALSE(kurz.Ok());
  EXPECT_EQ(kurz.U32(), 0u);
}

// Reading a text into a string that already holds it keeps that string; any other text is read
// as Text8 reads it, the empty text as a non-null empty string, a short record as a null string.
TEST(BaumStrom, Text8InBehaeltGleichenText) {
  struct Fall {
    const char *Name;
    QString Vorher, Text;
    bool Behalten;
  };
  const QString euro = QString::fromUtf8("€ 5 Bär");
  const Fall faelle[] = {
      {"gleich", QStringLiteral("Func1/Func2"), QStringLiteral("Func1/Func2"), true},
      {"gleich mit Zeichen der Zeile 0x80", euro, euro, true},
      {"anders", QStringLiteral("Info"), QStringLiteral("Infx"), false},
      {"kuerzer", QStringLiteral("Info"), QStringLiteral("Inf"), false},
      {"gross und klein", QStringLiteral("info"), QStringLiteral("Info"), false},
      {"leer in null", QString(), QString(""), false},
      {"leer in Text", QStringLiteral("Info"), QString(""), false},
      {"Text in null", QString(), QStringLiteral("neu"), false},
  };
  for (const Fall &f : faelle) {
    TDatenSchreiber s;
    s.Text8(f.Text);
    // The integer behind the text shows that the reader ends exactly after the text.
    s.I32(7);
    TDatenLeser l(s.Daten());
    QString ziel = f.Vorher;
    // The old buffer's address, to see whether Text8In kept the string.
    const QChar *vorher = ziel.constData();
    l.Text8In(ziel);
    EXPECT_EQ(ziel, f.Text) << f.Name;
    // Even the empty text gives a non-null string.
    EXPECT_FALSE(ziel.isNull()) << f.Name;
    if (f.Behalten) { EXPECT_EQ(ziel.constData(), vorher) << f.Name; }
    EXPECT_EQ(l.I32(), 7) << f.Name; // the reader stands behind the text
    EXPECT_TRUE(l.Ok()) << f.Name;
  }
  TDatenSchreiber b;
  b.U32(1000);
  b.Bytes("ab");
  TDatenLeser kurz(b.Daten());
  QString ziel = QStringLiteral("ab");
  kurz.Text8In(ziel);
  // A short record leaves a null string, not the old "ab".
  EXPECT_TRUE(ziel.isNull());
  EXPECT_FALSE(kurz.Ok());
}

}  // namespace KALVATRON_DATEI
