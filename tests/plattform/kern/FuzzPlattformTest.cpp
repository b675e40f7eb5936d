// Damaged input for the platform readers: the tree framing, the Windows-1252 codec and line
// reader, Val and the colour texts. Each reader gives its own error or a consistent result.

#include "plattform/FuzzMutationen.h"
#include "plattform/BaumStrom.h"
#include "plattform/TextDatei.h"
#include "plattform/Zahlen.h"

#include <QFile>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Reads the stored vehicle tree. If it cannot be opened the result is empty, and the test stops at
// its ASSERT.
QByteArray VorlageBaum() {
  QFile f(QStringLiteral(KALVATRON_QUELLPFAD "/data/Default.lda"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(FuzzBaumStrom, BeschaedigteStroemeGebenFehlerOderDenselbenBaum) {
  const QByteArray gut = VorlageBaum();
  ASSERT_FALSE(gut.isEmpty());
  // A mutated stream must either be refused with a message and untouched outputs, or be accepted
  // and write back to exactly its bytes. 4711 is a format number to see whether a refusal touched
  // it.
  for (const TMutation &m : FuzzMutationen(gut)) {
    quint16 format = 4711;
    QList<TBaumKnoten> w;
    QString fehler;
    const bool ok = BaumStromLesen(m.Bytes, BaumFahrzeuge, format, w, &fehler);
    if (ok) {
      EXPECT_EQ(BaumStromSchreiben(BaumFahrzeuge, format, w), m.Bytes) << m.Name.toStdString();
    } else {
      EXPECT_FALSE(fehler.isEmpty()) << m.Name.toStdString();
      EXPECT_EQ(format, 4711) << m.Name.toStdString();
      EXPECT_TRUE(w.isEmpty()) << m.Name.toStdString();
    }
  }
}

TEST(FuzzBaumStrom, TiefeKetteUndRiesigeZahlenWerdenAbgewiesen) {
  // A chain of single children deeper than the limit, and counts that promise more than exists.
  TBaumKnoten k;
  // Each step wraps the chain so far in a new parent, giving BaumStromMaxTiefe + 6 levels.
  for (int i = 0; i < BaumStromMaxTiefe + 5; ++i) {
    TBaumKnoten e;
    e.Kinder.append(k);
    k = e;
  }
  quint16 format = 0;
  QList<TBaumKnoten> w;
  QString fehler;
  EXPECT_FALSE(BaumStromLesen(BaumStromSchreiben(BaumFahrzeuge, 23, {k}), BaumFahrzeuge, format, w, &fehler));
  EXPECT_EQ(fehler, "Baum zu tief verschachtelt");
  QByteArray kopf = BaumStromSchreiben(BaumFahrzeuge, 23, {});
  // Bytes 14 to 17 of an empty tree's header are set to all ones, a count far beyond the bytes
  // that follow.
  kopf[14] = kopf[15] = kopf[16] = kopf[17] = char(0xFF);
  EXPECT_FALSE(BaumStromLesen(kopf, BaumFahrzeuge, format, w, &fehler));
  EXPECT_TRUE(w.isEmpty());
}

TEST(FuzzDatenLeser, LesenHinterDemEndeBleibtImPuffer) {
  // Length prefixes far past the data, a prefix of 2 with one byte behind it, and no bytes at all.
  const QByteArray faelle[] = {QByteArray("\xFF\xFF\xFF\xFF", 4), QByteArray("\xFF\xFF\xFF\x7F" "ab", 6),
                               QByteArray("\x02\x00\x00\x00" "a", 5), QByteArray()};
  for (const QByteArray &b : faelle) {
    TDatenLeser t8(b);
    EXPECT_TRUE(t8.Text8().isEmpty());
    EXPECT_FALSE(t8.Ok());
    TDatenLeser tw(b);
    EXPECT_TRUE(tw.TextW().isEmpty());
    EXPECT_FALSE(tw.Ok());
    EXPECT_EQ(tw.U32(), 0u);
    // After a failed read the position stays within the buffer.
    EXPECT_GE(tw.Rest(), 0);
  }
}

TEST(FuzzTextDatei, JedesByteKommtUnveraendertZurueck) {
  QByteArray alle;
  // All 256 byte values, then a line, so the codec meets every byte.
  for (int i = 0; i < 256; ++i) alle.append(char(i));
  for (const TMutation &m : FuzzMutationen(alle + "\r\nZeile\r\n")) {
    const QString t = Win1252Dekodieren(m.Bytes);
    // One character per byte, and encoding gives the same bytes back.
    EXPECT_EQ(t.size(), m.Bytes.size()) << m.Name.toStdString();
    EXPECT_EQ(Win1252Kodieren(t), m.Bytes) << m.Name.toStdString();
    TTextLeser l;
    l.AusBytes(m.Bytes);
    // Reading AnzahlZeilen lines reaches the end; one more ReadLn gives "".
    for (int i = 0; i < l.AnzahlZeilen(); ++i) l.ReadLn();
    EXPECT_TRUE(l.Eof());
    EXPECT_EQ(l.ReadLn(), "");
  }
}

TEST(FuzzZahlen, ValBleibtInDerZeileUndStrToIntStimmtZu) {
  QByteArray vorlage("123 -2147483648 $7FFFFFFF 0x1F +12x clRed $FF00000F clBtnFace");
  for (const TMutation &m : FuzzMutationen(vorlage)) {
    for (const QByteArray &teil : m.Bytes.split(' ')) {
      const QString t = Win1252Dekodieren(teil);
      int code = -1;
      const qint32 v = Val(t, code);
      EXPECT_GE(code, 0);
      // The code is at most one past the text; for "   " it is 4.
      EXPECT_LE(code, t.size() + 1);
      qint32 w = 0;
      // TryStrToInt succeeds exactly when Val's code is 0, and then gives the same value.
      EXPECT_EQ(TryStrToInt(t, w), code == 0) << t.toStdString();
      if (code == 0) {
        EXPECT_EQ(w, v);
      }
      TColor c = 0;
      // Any colour text accepted has a text form that parses back to the same colour.
      if (TryStringToColor(t, c)) {
        TColor d = 0;
        EXPECT_TRUE(TryStringToColor(ColorToString(c), d));
        EXPECT_EQ(d, c);
      }
    }
  }
}

}  // namespace KALVATRON_DATEI
