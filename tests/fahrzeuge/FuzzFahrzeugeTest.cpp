// Damaged vehicle records, vehicle databases and trains files: each read ends in its own error or
// a consistent result; a failed database load keeps the tree and is never saved over.

#include "DialogSkript.h"
#include "core/Daten.h"
#include "fahrzeuge/FahrzeugDaten.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/ZugDateiFormat.h"
#include "plattform/BaumStrom.h"
#include "plattform/FuzzMutationen.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

QByteArray Vorlage() {
  QFile f(QStringLiteral(KALVATRON_QUELLPFAD "/data/Default.lda"));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray DateiBytes(const QString &p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

} // namespace

TEST(FuzzFahrzeugDaten, BeschaedigteSaetzeGebenIhrenFehler) {
  quint16 format = 0;
  QList<TBaumKnoten> w;
  ASSERT_TRUE(BaumStromLesen(Vorlage(), BaumFahrzeuge, format, w));
  ASSERT_FALSE(w.isEmpty());
  // The deepest first article record of the template.
  const TBaumKnoten *k = &w[0];
  while (!k->Kinder.isEmpty()) k = &k->Kinder[0];
  for (const int f : {FahrzeugFormat22, FahrzeugFormat23}) {
    for (const TMutation &m : FuzzMutationen(k->Daten)) {
      TFahrzeugLadeZustand z;
      z.Format = f;
      TFahrzeugDaten d = FahrzeugDatenVorgabe(0, 2);
      QString fehler;
      if (FahrzeugDatenLesen(m.Bytes, d, z, &fehler)) {
        TFahrzeugLadeZustand z2;
        z2.Format = FahrzeugFormat23;
        TFahrzeugDaten e = FahrzeugDatenVorgabe(0, 2);
        EXPECT_TRUE(FahrzeugDatenLesen(FahrzeugDatenSchreiben(d), e, z2)) << m.Name.toStdString();
      } else {
        EXPECT_FALSE(fehler.isEmpty()) << m.Name.toStdString();
      }
    }
  }
}

TEST(FuzzFahrzeugDatenbank, FehlgeschlageneLadungBehaeltDenBaumUndSchreibtNichts) {
  QTemporaryDir ordner;
  ASSERT_TRUE(ordner.isValid());
  TDialogSkript dialoge;
  dialoge.AllesBeantworten(mrOk);
  const QByteArray gut = Vorlage();
  const QString db = ordner.path() + "/Fuzz.lda";
  for (const TMutation &m : FuzzMutationen(gut)) {
    TFahrzeugBaum t;
    ASSERT_TRUE(t.AusStrom(gut, db));
    const QByteArray vorher = t.Strom();
    QFile f(db);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(m.Bytes);
    f.close();
    QString fehler;
    if (!t.Laden(db, &fehler)) {
      EXPECT_FALSE(fehler.isEmpty()) << m.Name.toStdString();
      EXPECT_EQ(t.Strom(), vorher) << m.Name.toStdString();
      EXPECT_FALSE(t.Speichern(db)) << m.Name.toStdString();
      EXPECT_EQ(DateiBytes(db), m.Bytes) << m.Name.toStdString();
    } else {
      // What was read is written back and read again to the same tree.
      TFahrzeugBaum u;
      EXPECT_TRUE(u.AusStrom(t.Strom(), ordner.path() + "/Kopie.lda")) << m.Name.toStdString();
      EXPECT_EQ(u.Strom(), t.Strom()) << m.Name.toStdString();
    }
  }
}

TEST(FuzzZugDatei, BeschaedigteZugdateienEndenMitZeilennummer) {
  QFile g(QStringLiteral(KALVATRON_QUELLPFAD "/tests/fuzz/korpus/zugdatei/beispiel"));
  ASSERT_TRUE(g.open(QIODevice::ReadOnly));
  const QByteArray gut = g.readAll();
  // "Zeile <n>: '<field>' ist kein gültiger Integerwert ("<line n>")"
  const QRegularExpression form(QString::fromUtf8("^Zeile (\\d+): '(.*)' ist kein gültiger Integerwert \\(\"(.*)\"\\)$"));
  int fehlgeschlagen = 0;
  for (const TMutation &m : FuzzMutationen(gut)) {
    TZugDateiInhalt inhalt;
    QString fehler;
    const QStringList zeilen = TextZeilen(Win1252Dekodieren(m.Bytes));
    if (!ZugDateiLesen(zeilen, inhalt, &fehler)) {
      ++fehlgeschlagen;
      const QRegularExpressionMatch t = form.match(fehler);
      ASSERT_TRUE(t.hasMatch()) << m.Name.toStdString() << ": " << fehler.toStdString();
      // The number names the line that holds the bad field; past the end both are empty.
      const int nr = t.captured(1).toInt();
      ASSERT_GE(nr, 1) << m.Name.toStdString();
      if (nr <= zeilen.size()) {
        EXPECT_EQ(t.captured(3), zeilen[nr - 1]) << m.Name.toStdString() << ": " << fehler.toStdString();
        EXPECT_TRUE(zeilen[nr - 1].contains(t.captured(2))) << m.Name.toStdString() << ": " << fehler.toStdString();
      } else {
        EXPECT_TRUE(t.captured(2).isEmpty() && t.captured(3).isEmpty()) << m.Name.toStdString();
      }
    } else {
      // A good read is written as lines that read to the same content.
      TZugDateiInhalt wieder;
      EXPECT_TRUE(ZugDateiLesen(ZugDateiZeilen(inhalt), wieder)) << m.Name.toStdString();
      EXPECT_EQ(wieder.Zuge.size(), inhalt.Zuge.size()) << m.Name.toStdString();
      EXPECT_EQ(wieder.Haltestellen.size(), inhalt.Haltestellen.size()) << m.Name.toStdString();
    }
  }
  EXPECT_GT(fehlgeschlagen, 0);
}

}  // namespace KALVATRON_DATEI
