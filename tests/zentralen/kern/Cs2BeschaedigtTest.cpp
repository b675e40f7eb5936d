// Damaged station input for the Central Station 2 kernel: the byte streams the fake station sent
// (the fuzz corpus's seeds, their first byte the read length), cut short, flipped, doubled and
// shuffled, read in pieces of 1, 5, 13 and 64 bytes. Whatever the bytes, the kernel keeps less than
// two frames unread (after a framing out of step a possible frame waits for the next one to
// confirm it), and the reports do not depend on how the reads fall.

#include "Cs2StillesZiel.h"
#include "plattform/FuzzMutationen.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

QList<QByteArray> Saaten() {
  QList<QByteArray> l;
  const QDir d(QStringLiteral(KALVATRON_QUELLPFAD "/tests/fuzz/korpus/cs2frames"));
  for (const QString &n : d.entryList(QDir::Files, QDir::Name)) {
    QFile f(d.filePath(n));
    if (f.open(QIODevice::ReadOnly)) l << f.readAll().mid(1);
  }
  return l;
}

struct TErgebnis {
  int Berichte = 0;
  int Adresse = 0;
  qint32 Wert = 0;
  int Rest = 0;
  bool operator==(const TErgebnis &o) const {
    return Berichte == o.Berichte && Adresse == o.Adresse && Wert == o.Wert && Rest == o.Rest;
  }
};

TErgebnis Lesen(const QByteArray &Strom, int Stueck, int &GroessterRest) {
  TCs2StillesZiel Ziel;
  TCs2Station Station(Ziel);
  GroessterRest = 0;
  for (qsizetype i = 0; i < Strom.size(); i += Stueck) {
    Station.Empfangen(Strom.mid(i, Stueck));
    GroessterRest = qMax(GroessterRest, Station.Rest());
  }
  return {Ziel.Berichte, Ziel.Adresse, Ziel.Wert, Station.Rest()};
}

} // namespace

TEST(Cs2Beschaedigt, SaatenAusDerFalschenZentrale) {
  const QList<QByteArray> S = Saaten();
  ASSERT_EQ(S.size(), 5);
  // The recorded log-on: 16 feedback answers and the go's echo, then what the station sent unasked.
  int Rest = 0;
  const TErgebnis E = Lesen(S[0], 13, Rest);
  EXPECT_GE(E.Berichte, 17);
  EXPECT_EQ(E.Rest, 0);
  // Every seed is read to its last byte (the one with a stray byte too).
  for (const QByteArray &Saat : S) EXPECT_EQ(Lesen(Saat, 13, Rest).Rest, 0);
}

TEST(Cs2Beschaedigt, JedeStoerungJederSchnitt) {
  int Faelle = 0;
  for (const QByteArray &Saat : Saaten())
    for (const TMutation &M : FuzzMutationen(Saat, 12)) {
      int Rest = 0;
      const TErgebnis Ganz = Lesen(M.Bytes, int(qMax<qsizetype>(1, M.Bytes.size())), Rest);
      EXPECT_LT(Ganz.Rest, 2 * CS2FrameLaenge) << M.Name.toStdString();
      for (int Stueck : {1, 5, 13, 64}) {
        const TErgebnis Geteilt = Lesen(M.Bytes, Stueck, Rest);
        EXPECT_LT(Rest, 2 * CS2FrameLaenge) << M.Name.toStdString() << " " << Stueck;
        EXPECT_TRUE(Geteilt == Ganz) << M.Name.toStdString() << " " << Stueck;
        ++Faelle;
      }
    }
  EXPECT_GT(Faelle, 100);
}

}  // namespace KALVATRON_DATEI
