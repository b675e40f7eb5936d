// Damaged station input for the ECoS family: the line assembler, the reply parser (it must run
// its queue dry in bounded steps whatever the lines say) and the connection settings file.

#include "DialogSkript.h"
#include "EcosStillesZiel.h"
#include "plattform/FuzzMutationen.h"
#include "plattform/TextDatei.h"
#include "zentralen/StationsEinstellungen.h"
#include "zentralen/ecos/EcosParser.h"
#include "zentralen/ecos/EcosZeilen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// The seed replies of the fuzz corpus (first byte: the variant).
QList<QByteArray> Antworten() {
  QList<QByteArray> l;
  const QDir d(QStringLiteral(KALVATRON_QUELLPFAD "/tests/fuzz/korpus/ecosparser"));
  for (const QString &n : d.entryList(QDir::Files, QDir::Name)) {
    QFile f(d.filePath(n));
    if (f.open(QIODevice::ReadOnly)) l << f.readAll().mid(1);
  }
  return l;
}

// Runs the parser over the lines; false when the queue does not run dry in bounded steps.
bool Auswerten(const TEcosVariante &V, const QStringList &Zeilen, QString &Grund) {
  TEcosStillesZiel ziel;
  TEcosParser p(V, ziel);
  qint64 uhr = 0;
  p.UhrSetzen([&uhr] { return uhr; });
  p.StationsZeilen(Zeilen);
  const int grenze = 4 * int(Zeilen.size()) + 16;
  for (int i = 0; p.AnzahlZeilen() > 0; ++i) {
    if (i > grenze) {
      Grund = QString("queue stuck at %1 lines: %2").arg(p.AnzahlZeilen()).arg(p.ZeileAn(0));
      return false;
    }
    const int vorher = p.AnzahlZeilen();
    p.MeldungenAuswerten();
    if (p.AnzahlZeilen() >= vorher) uhr += TEcosParser::HalteZeitMs + 1;
  }
  if (p.S88Memo().size() > TEcosParser::S88MemoMax) {
    Grund = "S88 list unbounded";
    return false;
  }
  return true;
}

} // namespace

TEST(FuzzEcos, ZeilenSammlerInBeliebigenStuecken) {
  for (const QByteArray &a : Antworten()) {
    for (const TMutation &m : FuzzMutationen(a, 4)) {
      for (int stueck : {1, 3, 64}) {
        TEcosZeilenSammler s;
        qsizetype zeichen = 0;
        for (qsizetype i = 0; i < m.Bytes.size(); i += stueck)
          for (const QString &z : s.Hinzufuegen(m.Bytes.mid(i, stueck))) zeichen += z.size();
        EXPECT_LE(s.Rest().size(), TEcosZeilenSammler::MaxZeilenLaenge);
        EXPECT_LE(zeichen, m.Bytes.size());
      }
    }
  }
  // A line without end is handed on at the bound instead of growing.
  TEcosZeilenSammler s;
  const QByteArray mb(TEcosZeilenSammler::MaxZeilenLaenge / 4, 'x');
  int zeilen = 0;
  for (int i = 0; i < 6; ++i) zeilen += int(s.Hinzufuegen(mb).size());
  EXPECT_EQ(zeilen, 1);
  EXPECT_LE(s.Rest().size(), TEcosZeilenSammler::MaxZeilenLaenge);
}

TEST(FuzzEcos, AntwortParserLaeuftImmerLeer) {
  const TEcosVariante *varianten[] = {&EcosVarianteCS1(), &EcosVarianteEC1(), &EcosVarianteEC2()};
  const QList<QByteArray> antworten = Antworten();
  ASSERT_FALSE(antworten.isEmpty());
  int nr = 0;
  for (const QByteArray &a : antworten) {
    for (const TMutation &m : FuzzMutationen(a, 4)) {
      TEcosZeilenSammler s;
      const QStringList zeilen = s.Hinzufuegen(m.Bytes + '\n');
      QString grund;
      EXPECT_TRUE(Auswerten(*varianten[nr++ % 3], zeilen, grund))
          << m.Name.toStdString() << ": " << grund.toStdString();
    }
  }
}

TEST(FuzzEcos, VerbindungsdateiWirdNurGelesen) {
  QTemporaryDir ordner;
  ASSERT_TRUE(ordner.isValid());
  TDialogSkript dialoge;
  dialoge.AllesBeantworten(mrOk);
  const QByteArray gut("1 0 Verbindung mit ECOS 2  erstellt \r\n192.168.1.100\r\n15471\r\n");
  const QString p = ordner.path() + "/Verbindung.ec2";
  for (const TMutation &m : FuzzMutationen(gut)) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(m.Bytes);
    f.close();
    TStationsVerbindungsDaten d;
    QString portFehler, fehler;
    const bool ok = VerbindungsDateiLesen(p, "Verbindung mit ECOS 2  erstellt ", d, portFehler, &fehler);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), m.Bytes) << m.Name.toStdString();
    f.close();
    if (ok) {
      EXPECT_GE(d.Port, 1) << m.Name.toStdString();
      EXPECT_LE(d.Port, 65535) << m.Name.toStdString();
    }
  }
}

}  // namespace KALVATRON_DATEI
