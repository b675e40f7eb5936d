// Damaged configuration files of the Central Station 2 (the fuzz corpus's seeds, taken from the
// fake station's files, cut, flipped and shuffled): stored byte for byte and shown line by line in
// the window's memo; the same bytes as the connection settings file read with this window's title
// and port change nothing when the read fails and never change the file.

#include "DialogSkript.h"
#include "plattform/FuzzMutationen.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "zentralen/cs2/ProtokolCS2Form.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

QList<QByteArray> Saaten() {
  QList<QByteArray> l;
  const QDir d(QStringLiteral(KALVATRON_QUELLPFAD "/tests/fuzz/korpus/cs2konfig"));
  for (const QString &n : d.entryList(QDir::Files, QDir::Name)) {
    QFile f(d.filePath(n));
    if (f.open(QIODevice::ReadOnly)) l << f.readAll();
  }
  return l;
}

} // namespace

TEST(Cs2KonfigBeschaedigt, GespeichertUndGezeigtWieGeliefert) {
  QTemporaryDir Ordner;
  ProgrammPfadSetzen(Ordner.path() + QLatin1Char('/'));
  TDialogSkript Dialoge;
  Dialoge.AllesBeantworten(mrOk); // a settings file whose port is no number gives its box
  ASSERT_TRUE(QDir().mkpath(Ordner.filePath(QStringLiteral("Projekte/P"))));
  {
    TProtokolCS2Form W;
    W.Station.CS2ProjektName = QStringLiteral("P");
    const QString Datei = Ordner.filePath(QStringLiteral("Projekte/P/lokomotive.cs2"));
    const QList<QByteArray> S = Saaten();
    ASSERT_EQ(S.size(), 3);
    int Faelle = 0;
    for (const QByteArray &Saat : S)
      for (const TMutation &M : FuzzMutationen(Saat, 4)) {
        SCOPED_TRACE(M.Name.toStdString());
        ASSERT_TRUE(TCs2Konfiguration::Speichern(Datei, M.Bytes));
        QByteArray Zurueck;
        ASSERT_TRUE(DateiLesen(Datei, Zurueck));
        EXPECT_EQ(Zurueck, M.Bytes);
        W.LokLadenMemo->clear();
        W.LokdatenAuslocomotive();
        ASSERT_TRUE(QTest::qWaitFor([&] { return W.LokLadenMemo->Ausstehend() == 0; }, 5000));
        const QStringList Zeilen = Cs2KonfigurationsZeilen(M.Bytes);
        EXPECT_EQ(Zeilen.size(), M.Bytes.count('\n') + (M.Bytes.isEmpty() || M.Bytes.endsWith('\n') ? 0 : 1));
        if (!M.Bytes.contains('\r') && !M.Bytes.contains('\0') && !M.Bytes.contains('\x0b') && !M.Bytes.contains('\x0c')) {
          EXPECT_EQ(W.LokLadenMemo->toPlainText().split(QLatin1Char('\n')).mid(Zeilen.isEmpty() ? 1 : 0),
                    Zeilen);
        }

        const QString V = Ordner.filePath(QStringLiteral("Data/Verbindung.cs2"));
        ASSERT_TRUE(DateiAtomarSchreiben(V, M.Bytes));
        TCs2Station &St = W.Station;
        St.CS2Ip = QStringLiteral("vorher");
        St.CS2Port = 4711;
        QString PortFehler;
        const bool Ok = St.Verbindung_Einlesen(PortFehler);
        QByteArray Nachher;
        ASSERT_TRUE(DateiLesen(V, Nachher));
        EXPECT_EQ(Nachher, M.Bytes);
        if (!Ok || !PortFehler.isEmpty()) { EXPECT_EQ(St.CS2Port, 4711); }
        if (!Ok) { EXPECT_EQ(St.CS2Ip, QStringLiteral("vorher")); }
        EXPECT_TRUE(St.CS2Port >= 1 && St.CS2Port <= 65535);
        ++Faelle;
      }
    EXPECT_GT(Faelle, 40);
  }
  ProgrammPfadSetzen(QString());
}

}  // namespace KALVATRON_DATEI
