// The vehicle database tree: file load and save, damaged files, per-load state, drop rules and
// the shipped template Data/Default.lda.

#include "fahrzeuge/FahrzeugDatenbank.h"

#include "plattform/BaumStrom.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include "fahrzeuge/kern/FahrzeugDatenVonHand.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {


namespace {

TFahrzeugKnoten *Ordner(TFahrzeugBaum &b, TFahrzeugKnoten *Eltern, const QString &Name) {
  TFahrzeugKnoten *k = b.NeuerKnoten(Eltern);
  k->Daten.Art = "NodeLevel1";
  k->Daten.Name = k->Daten.LokName = Name;
  return k;
}

TFahrzeugKnoten *Artikel(TFahrzeugBaum &b, TFahrzeugKnoten *Eltern, const QString &Name,
                         const QString &Art = "Lok", qint32 Adresse = 0, qint32 Id = 0) {
  TFahrzeugKnoten *k = b.NeuerKnoten(Eltern);
  k->Daten.Art = Art;
  k->Daten.Name = k->Daten.LokName = Name;
  k->Daten.Adresse = Adresse;
  k->Daten.FahrzeugID = Id;
  k->Daten.MaxSpeed = 80;
  return k;
}

// Top "Alle" with "Loks" (BR 01, BR 50) and "Wagen" (Kesselwagen); a second top "Leer".
struct Beispiel {
  TFahrzeugBaum Baum;
  TFahrzeugKnoten *Alle, *Loks, *Wagen, *Br01, *Br50, *Kessel, *Leer;
  Beispiel() {
    Alle = Ordner(Baum, nullptr, "Alle");
    Loks = Ordner(Baum, Alle, "Loks");
    Br01 = Artikel(Baum, Loks, "BR 01", "Lok", 1, 3);
    Br50 = Artikel(Baum, Loks, "BR 50", "Lok", 50, 9);
    Wagen = Ordner(Baum, Alle, "Wagen");
    Kessel = Artikel(Baum, Wagen, "Kesselwagen", "Wagen", 0, 4);
    Leer = Ordner(Baum, nullptr, "Leer");
  }
};

QStringList Namen(const TFahrzeugBaum &b) {
  QStringList l;
  b.FuerAlle([&](TFahrzeugKnoten &k) {
    l << QString(k.Ebene(), '-') + k.Daten.Name;
  });
  return l;
}

class FahrzeugDatenbank : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Ordner_.isValid());
    FahrzeugDatenbankFormat = 22;
    HoechsteFahrzeugID = 0;
    AdresseBelegt.fill(false);
  }
  QString Pfad(const QString &n) const { return Ordner_.filePath(n); }
  QTemporaryDir Ordner_;
};

} // namespace

TEST_F(FahrzeugDatenbank, NeueKnotenBekommenDieVorgaben) {
  Beispiel b;
  EXPECT_EQ(b.Alle->Daten.LokInfo, "Text0");
  EXPECT_EQ(b.Br50->Daten.LokInfo, "Text3");
  EXPECT_EQ(b.Leer->Daten.LokInfo, "Text6");
  EXPECT_EQ(b.Loks->Daten.BildIndex, -1);
  EXPECT_EQ(b.Br01->Daten.BildIndex, 0);
  EXPECT_EQ(b.Br01->Ebene(), 2);
  EXPECT_EQ(b.Baum.AnzahlKnoten(), 7);
}

TEST_F(FahrzeugDatenbank, SpeichernUndLaden) {
  Beispiel b;
  b.Br50->Daten.LokName = QString::fromUtf8("Дампф");
  b.Kessel->CheckState = 0;
  ASSERT_TRUE(b.Baum.Speichern(Pfad("a.lda")));
  TFahrzeugBaum c;
  QString fehler;
  ASSERT_TRUE(c.Laden(Pfad("a.lda"), &fehler)) << fehler.toStdString();
  EXPECT_EQ(Namen(c), Namen(b.Baum));
  EXPECT_EQ(FahrzeugDatenbankFormat, 23);
  EXPECT_EQ(HoechsteFahrzeugID, 9);
  EXPECT_TRUE(AdresseBelegt[0]);
  EXPECT_TRUE(AdresseBelegt[49]);
  EXPECT_EQ(std::count(AdresseBelegt.begin(), AdresseBelegt.end(), true), 2);
  const QList<TFahrzeugKnoten *> alle = c.AlleKnoten();
  EXPECT_EQ(alle[3]->Daten.LokName, QString::fromUtf8("Дампф"));
  EXPECT_EQ(alle[5]->CheckState, 0);
  // Read and written again, the file stays the same (the first load turned MaxSpeed 0 into 100).
  ASSERT_TRUE(c.Speichern(Pfad("b.lda")));
  TFahrzeugBaum d;
  ASSERT_TRUE(d.Laden(Pfad("b.lda")));
  EXPECT_EQ(d.Strom(), c.Strom());
}

// A damaged file never replaces the shown tree, and is never written over in this run.
TEST_F(FahrzeugDatenbank, BeschaedigteDateien) {
  Beispiel b;
  const QByteArray gut = b.Baum.Strom();
  // Offsets of the fields of the first node's record, to cut there and to damage its counts.
  const int kopf = 8 + 2 + 2 + 2 + 4, satzStart = kopf + 4;
  struct Fall {
    QString Name;
    QByteArray Bytes;
  };
  QList<Fall> faelle;
  for (int n = 0; n < gut.size(); n += (n < satzStart + 200 ? 1 : 7))
    faelle << Fall{QString("abgeschnitten bei %1").arg(n), gut.left(n)};
  auto zahl = [&](quint32 v, int pos) {
    QByteArray x = gut;
    qToLittleEndian(v, x.data() + pos);
    return x;
  };
  faelle << Fall{"riesige Textlänge", zahl(0x7FFFFFF0u, satzStart)};
  faelle << Fall{"negative Textlänge", zahl(0xFFFFFFFFu, satzStart)};
  faelle << Fall{"riesige Knotenzahl", zahl(0x7FFFFFFFu, kopf - 4)};
  faelle << Fall{"negative Knotenzahl", zahl(0xFFFFFFFFu, kopf - 4)};
  faelle << Fall{"negative Satzlänge", zahl(0xFFFFFFFFu, kopf)};
  faelle << Fall{"Bytes am Ende", gut + QByteArray("\0\0\0\0", 4)};
  {
    QByteArray x = gut;
    x[kopf - 6] = 24; // the payload format (u16) of the header
    faelle << Fall{"unbekanntes Format", x};
  }
  {
    // A record one byte longer than its fields (the length says so, too).
    TBaumKnoten k{FahrzeugDatenSchreiben(b.Alle->Daten) + "x", 1, {}};
    faelle << Fall{"Satz zu lang", BaumStromSchreiben(BaumFahrzeuge, 23, {k})};
  }

  const QString db = Pfad("db.lda");
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.Name.toStdString());
    // The shown tree came from this file; the file's bytes are then damaged.
    TFahrzeugBaum t;
    ASSERT_TRUE(t.AusStrom(gut, db));
    const QStringList vorher = Namen(t);
    QString fehler;
    EXPECT_FALSE(t.AusStrom(f.Bytes, db, &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_EQ(Namen(t), vorher);
    EXPECT_EQ(HoechsteFahrzeugID, 9);
    EXPECT_TRUE(AdresseBelegt[49]);
    EXPECT_TRUE(t.SpeichernGesperrt(db));
    EXPECT_FALSE(t.SpeichernGesperrt(Pfad("kopie.lda")));

    // A tree from another file is emptied, and then nothing at all is saved.
    TFahrzeugBaum u;
    ASSERT_TRUE(u.AusStrom(gut, Pfad("andere.lda")));
    EXPECT_FALSE(u.AusStrom(f.Bytes, db));
    EXPECT_TRUE(u.Leer());
    EXPECT_EQ(HoechsteFahrzeugID, 0);
    EXPECT_FALSE(AdresseBelegt[49]);
    EXPECT_TRUE(u.SpeichernGesperrt(Pfad("andere.lda")));
  }

  // On disk: the damaged file is never written over; other files still are.
  for (const Fall &f : {faelle[40], faelle[faelle.size() - 3]}) {
    SCOPED_TRACE(f.Name.toStdString());
    ASSERT_TRUE(DateiAtomarSchreiben(db, gut));
    TFahrzeugBaum t;
    ASSERT_TRUE(t.Laden(db));
    ASSERT_TRUE(DateiAtomarSchreiben(db, f.Bytes));
    EXPECT_FALSE(t.Laden(db));
    EXPECT_EQ(t.AnzahlKnoten(), 7);
    EXPECT_FALSE(t.Speichern(db));
    QByteArray jetzt;
    ASSERT_TRUE(DateiLesen(db, jetzt));
    EXPECT_EQ(jetzt, f.Bytes);
    EXPECT_TRUE(t.Speichern(Pfad("kopie.lda")));

    TFahrzeugBaum u;
    ASSERT_TRUE(u.AusStrom(gut, Pfad("andere.lda")));
    EXPECT_FALSE(u.Laden(db));
    EXPECT_FALSE(u.Speichern(Pfad("andere.lda")));
    EXPECT_FALSE(QFile::exists(Pfad("andere.lda")));
  }
}

// The lock on a damaged file lasts only until the file loads cleanly again: a repaired file that
// was read without fault is saved again, whether the shown tree came from it or was emptied by
// its failed load; the edit made after the reload is what the file then holds.
TEST_F(FahrzeugDatenbank, ReparierteDateiWirdNachSauberemLadenWiederGespeichert) {
  Beispiel b;
  const QByteArray gut = b.Baum.Strom();
  const QByteArray kaputt = gut.left(gut.size() / 2);
  const QString db = Pfad("db.lda");
  struct TFall {
    const char *Name;
    QString ErstGeladen; // where the shown tree came from before the damaged load
  };
  for (const TFall &f : {TFall{"Baum aus dieser Datei", db}, TFall{"Baum aus einer anderen Datei", Pfad("andere.lda")}}) {
    SCOPED_TRACE(f.Name);
    ASSERT_TRUE(DateiAtomarSchreiben(f.ErstGeladen, gut));
    TFahrzeugBaum t;
    ASSERT_TRUE(t.Laden(f.ErstGeladen));
    ASSERT_TRUE(DateiAtomarSchreiben(db, kaputt));
    ASSERT_FALSE(t.Laden(db));
    ASSERT_TRUE(t.SpeichernGesperrt(db));
    ASSERT_FALSE(t.Speichern(db));

    // Repaired on disk and loaded again.
    ASSERT_TRUE(DateiAtomarSchreiben(db, gut));
    QString fehler;
    ASSERT_TRUE(t.Laden(db, &fehler)) << fehler.toStdString();
    EXPECT_EQ(t.Herkunft(), TFahrzeugBaum::DateiSchluessel(db));
    EXPECT_FALSE(t.SpeichernGesperrt(db));
    t.Wurzeln()[0]->Daten.Name = "Nach der Reparatur";
    EXPECT_TRUE(t.Speichern(db, &fehler)) << fehler.toStdString();
    QByteArray jetzt;
    ASSERT_TRUE(DateiLesen(db, jetzt));
    EXPECT_EQ(jetzt, t.Strom());
    EXPECT_NE(jetzt, gut);
    EXPECT_FALSE(t.SpeichernGesperrt(Pfad("andere.lda")));
    EXPECT_TRUE(t.Speichern(Pfad("andere.lda")));
  }
}

// One save to several files: the bytes are made at the first file and the next files get the
// same; a refused save makes none and writes nothing.
TEST_F(FahrzeugDatenbank, BytesEinmalGemachtFuerMehrereDateien) {
  Beispiel b;
  QByteArray bytes;
  ASSERT_TRUE(b.Baum.Speichern(Pfad("a.lda"), bytes));
  EXPECT_EQ(bytes, b.Baum.Strom());
  ASSERT_TRUE(b.Baum.Speichern(Pfad("b.lda"), bytes));
  for (const char *n : {"a.lda", "b.lda"}) {
    QByteArray datei;
    ASSERT_TRUE(DateiLesen(Pfad(n), datei)) << n;
    EXPECT_EQ(datei, b.Baum.Strom()) << n;
  }

  TFahrzeugBaum kaputt;
  EXPECT_FALSE(kaputt.AusStrom(QByteArray("kein Baum"), Pfad("kaputt.lda")));
  QByteArray keine;
  QString fehler;
  EXPECT_FALSE(kaputt.Speichern(Pfad("c.lda"), keine, &fehler));
  EXPECT_FALSE(fehler.isEmpty());
  EXPECT_TRUE(keine.isEmpty());
  EXPECT_FALSE(QFile::exists(Pfad("c.lda")));
}

TEST_F(FahrzeugDatenbank, FehlendeDateiAendertNichts) {
  Beispiel b;
  QString fehler;
  EXPECT_FALSE(b.Baum.Laden(Pfad("gibtsnicht.lda"), &fehler));
  EXPECT_EQ(b.Baum.AnzahlKnoten(), 7);
  EXPECT_TRUE(b.Baum.Speichern(Pfad("gibtsnicht.lda")));
}

// Every load starts afresh: addresses, highest id and format come from that file alone.
TEST_F(FahrzeugDatenbank, ZustandJeLadung) {
  Beispiel b;
  ASSERT_TRUE(b.Baum.Speichern(Pfad("a.lda")));
  TFahrzeugBaum nurOrdner;
  Ordner(nurOrdner, nullptr, "X");
  ASSERT_TRUE(nurOrdner.Speichern(Pfad("b.lda")));

  TFahrzeugBaum t;
  ASSERT_TRUE(t.Laden(Pfad("a.lda")));
  EXPECT_TRUE(AdresseBelegt[49]);
  EXPECT_EQ(HoechsteFahrzeugID, 9);
  ASSERT_TRUE(t.Laden(Pfad("b.lda")));
  EXPECT_FALSE(AdresseBelegt[49]);
  EXPECT_EQ(HoechsteFahrzeugID, 0);

  // An empty database of format 23: the header decides, so a folder renamed after it edits
  // Name, which is what the file keeps.
  TFahrzeugBaum leer;
  ASSERT_TRUE(leer.Speichern(Pfad("leer.lda")));
  FahrzeugDatenbankFormat = 22;
  ASSERT_TRUE(t.Laden(Pfad("leer.lda")));
  EXPECT_EQ(FahrzeugDatenbankFormat, 23);

  // A format-22 file after a format-23 one reads with the format-22 rules.
  TFahrzeugDaten d = FahrzeugDatenVorgabe(0, 0);
  d.Art = "NodeLevel1";
  d.LokName = "Alt";
  d.Name = "wird nicht gelesen";
  TBaumKnoten k{SatzVonHand(d, 22), 1, {}};
  ASSERT_TRUE(DateiAtomarSchreiben(Pfad("alt.lda"), BaumStromSchreiben(BaumFahrzeuge, 22, {k})));
  ASSERT_TRUE(t.Laden(Pfad("a.lda")));
  ASSERT_EQ(FahrzeugDatenbankFormat, 23);
  QString fehler;
  ASSERT_TRUE(t.Laden(Pfad("alt.lda"), &fehler)) << fehler.toStdString();
  EXPECT_EQ(FahrzeugDatenbankFormat, 22);
  EXPECT_EQ(t.Wurzeln()[0]->Daten.Name, "Alt");
  EXPECT_EQ(t.data(t.index(0, 0)).toString(), "Alt");
}

TEST_F(FahrzeugDatenbank, OrdnerUmbenennen) {
  Beispiel b;
  int gespeichert = 0;
  QObject::connect(&b.Baum, &TFahrzeugBaum::OrdnerUmbenannt, [&] { ++gespeichert; });
  FahrzeugDatenbankFormat = 23;
  EXPECT_TRUE(b.Baum.setData(b.Baum.IndexVon(b.Loks), "Dampfloks"));
  EXPECT_EQ(b.Loks->Daten.Name, "Dampfloks");
  EXPECT_EQ(b.Loks->Daten.LokName, "Loks");
  FahrzeugDatenbankFormat = 22;
  EXPECT_TRUE(b.Baum.setData(b.Baum.IndexVon(b.Alle), "Sammlung"));
  EXPECT_EQ(b.Alle->Daten.LokName, "Sammlung");
  // Articles are not renamed in the tree.
  EXPECT_FALSE(b.Baum.setData(b.Baum.IndexVon(b.Br01), "x"));
  EXPECT_FALSE(b.Baum.flags(b.Baum.IndexVon(b.Br01)) & Qt::ItemIsEditable);
  EXPECT_EQ(gespeichert, 2);
}

TEST_F(FahrzeugDatenbank, Darstellung) {
  Beispiel b;
  FahrzeugDatenbankFormat = 23;
  b.Br01->Daten.LokName = "Lokname";
  EXPECT_EQ(b.Baum.data(b.Baum.IndexVon(b.Br01)).toString(), "BR 01");
  FahrzeugDatenbankFormat = 22;
  EXPECT_EQ(b.Baum.data(b.Baum.IndexVon(b.Br01)).toString(), "Lokname");
  EXPECT_EQ(b.Baum.data(b.Baum.IndexVon(b.Kessel), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
  EXPECT_EQ(b.Baum.data(b.Baum.IndexVon(b.Br50), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 0));
  EXPECT_FALSE(b.Baum.data(b.Baum.IndexVon(b.Loks), Qt::ForegroundRole).isValid());
  QList<QPixmap> bilder{QPixmap(80, 20), QPixmap(80, 20)};
  b.Baum.BilderSetzen(&bilder);
  b.Br50->Daten.BildIndex = 1;
  EXPECT_TRUE(b.Baum.data(b.Baum.IndexVon(b.Br50), Qt::DecorationRole).isValid());
  EXPECT_FALSE(b.Baum.data(b.Baum.IndexVon(b.Loks), Qt::DecorationRole).isValid());
  b.Br50->Daten.BildIndex = 5; // no such picture
  EXPECT_FALSE(b.Baum.data(b.Baum.IndexVon(b.Br50), Qt::DecorationRole).isValid());
}

// Drops: before, after, or as first children; articles stay articles, folders keep their level.
TEST_F(FahrzeugDatenbank, Ablegen) {
  struct Fall {
    const char *Name;
    std::function<TFahrzeugKnoten *(Beispiel &)> Quelle, Ziel;
    TAblage Ablage;
    bool Erlaubt;
    QStringList Danach; // empty: unchanged
  };
  auto n = [](TFahrzeugKnoten *Beispiel::*m) { return [m](Beispiel &b) { return b.*m; }; };
  const QStringList start{"Alle", "-Loks", "--BR 01", "--BR 50", "-Wagen", "--Kesselwagen", "Leer"};
  const Fall faelle[] = {
      {"Artikel vor Artikel", n(&Beispiel::Br50), n(&Beispiel::Br01), TAblage::Davor, true,
       {"Alle", "-Loks", "--BR 50", "--BR 01", "-Wagen", "--Kesselwagen", "Leer"}},
      {"Artikel hinter Artikel in anderem Ordner", n(&Beispiel::Br01), n(&Beispiel::Kessel),
       TAblage::Dahinter, true,
       {"Alle", "-Loks", "--BR 50", "-Wagen", "--Kesselwagen", "--BR 01", "Leer"}},
      {"Artikel in Ordner als erstes Kind", n(&Beispiel::Kessel), n(&Beispiel::Loks),
       TAblage::Hinein, true,
       {"Alle", "-Loks", "--Kesselwagen", "--BR 01", "--BR 50", "-Wagen", "Leer"}},
      {"Artikel auf Artikel", n(&Beispiel::Br01), n(&Beispiel::Kessel), TAblage::Hinein, false, {}},
      {"Artikel neben Ordner", n(&Beispiel::Br01), n(&Beispiel::Wagen), TAblage::Davor, false, {}},
      {"Artikel in oberen Ordner", n(&Beispiel::Br01), n(&Beispiel::Alle), TAblage::Hinein, false, {}},
      {"Ordner neben Ordner", n(&Beispiel::Wagen), n(&Beispiel::Loks), TAblage::Davor, true,
       {"Alle", "-Wagen", "--Kesselwagen", "-Loks", "--BR 01", "--BR 50", "Leer"}},
      {"Ordner in oberen Ordner", n(&Beispiel::Loks), n(&Beispiel::Leer), TAblage::Hinein, true,
       {"Alle", "-Wagen", "--Kesselwagen", "Leer", "-Loks", "--BR 01", "--BR 50"}},
      {"Ordner in Ordner", n(&Beispiel::Wagen), n(&Beispiel::Loks), TAblage::Hinein, false, {}},
      {"Ordner neben Artikel", n(&Beispiel::Wagen), n(&Beispiel::Br01), TAblage::Dahinter, false, {}},
      {"Ordner nach oben", n(&Beispiel::Wagen), n(&Beispiel::Leer), TAblage::Davor, false, {}},
      {"oberer Ordner hinter oberen", n(&Beispiel::Alle), n(&Beispiel::Leer), TAblage::Dahinter, true,
       {"Leer", "Alle", "-Loks", "--BR 01", "--BR 50", "-Wagen", "--Kesselwagen"}},
      {"Ordner in sich selbst", n(&Beispiel::Alle), n(&Beispiel::Alle), TAblage::Hinein, false, {}},
      {"an den eigenen Platz", n(&Beispiel::Br01), n(&Beispiel::Br50), TAblage::Davor, true, start},
  };
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.Name);
    Beispiel b;
    int verschoben = 0;
    QObject::connect(&b.Baum, &TFahrzeugBaum::KnotenVerschoben, [&] { ++verschoben; });
    EXPECT_EQ(b.Baum.Verschieben({f.Quelle(b)}, f.Ziel(b), f.Ablage), f.Erlaubt);
    EXPECT_EQ(Namen(b.Baum), f.Erlaubt ? f.Danach : start);
    EXPECT_EQ(verschoben, f.Erlaubt ? 1 : 0);
    // Parent links and model indices stay consistent.
    b.Baum.FuerAlle([&](TFahrzeugKnoten &k) {
      const QModelIndex i = b.Baum.IndexVon(&k);
      EXPECT_EQ(b.Baum.Knoten(i), &k);
      EXPECT_EQ(b.Baum.Knoten(b.Baum.parent(i)), k.Eltern);
    });
  }
  // Two articles together keep their order.
  Beispiel b;
  EXPECT_TRUE(b.Baum.Verschieben({b.Br50, b.Br01}, b.Wagen, TAblage::Hinein));
  EXPECT_EQ(Namen(b.Baum), (QStringList{"Alle", "-Loks", "-Wagen", "--BR 01", "--BR 50",
                                        "--Kesselwagen", "Leer"}));
  // Through the model's drop entry (what a view calls): row -1 onto the parent.
  Beispiel c;
  QMimeData *m = c.Baum.mimeData({c.Baum.IndexVon(c.Kessel)});
  EXPECT_TRUE(c.Baum.dropMimeData(m, Qt::MoveAction, -1, 0, c.Baum.IndexVon(c.Loks)));
  delete m;
  EXPECT_EQ(Namen(c.Baum), (QStringList{"Alle", "-Loks", "--Kesselwagen", "--BR 01", "--BR 50",
                                        "-Wagen", "Leer"}));
}

TEST_F(FahrzeugDatenbank, AlleArtikelLoeschen) {
  Beispiel b;
  QList<TFahrzeugKnoten *> entfernt;
  QObject::connect(&b.Baum, &TFahrzeugBaum::KnotenEntfernt,
                   [&](TFahrzeugKnoten *k) { entfernt << k; });
  EXPECT_EQ(b.Baum.AlleArtikelLoeschen(), 3);
  EXPECT_EQ(Namen(b.Baum), (QStringList{"Alle", "-Loks", "-Wagen", "Leer"}));
  EXPECT_EQ(entfernt.size(), 3);
}

// The shipped template is what our writer makes of one top folder with two level-1 folders.
// KALVATRON_DEFAULT_LDA_SCHREIBEN=1 writes data/Default.lda anew.
TEST_F(FahrzeugDatenbank, VorlageDefaultLda) {
  const QString datei = QString(KALVATRON_QUELLPFAD) + "/data/Default.lda";
  const QByteArray vorlage = VorlageDatenbank();
  if (qEnvironmentVariableIntValue("KALVATRON_DEFAULT_LDA_SCHREIBEN") == 1) {
    ASSERT_TRUE(DateiAtomarSchreiben(datei, vorlage));
  }
  QByteArray b;
  ASSERT_TRUE(DateiLesen(datei, b));
  EXPECT_EQ(b, vorlage);
  TFahrzeugBaum t;
  ASSERT_TRUE(t.AusStrom(b, datei));
  EXPECT_EQ(FahrzeugDatenbankFormat, 23);
  EXPECT_EQ(Namen(t), (QStringList{"Fahrzeuge", "-Loks", "-Wagen"}));
  for (TFahrzeugKnoten *k : t.AlleKnoten()) {
    EXPECT_EQ(k->Daten.Art, "NodeLevel1");
    EXPECT_EQ(k->Daten.BildIndex, -1);
  }
}

// A wrong-case name is resolved once per load and per save; a failed load locks the real file
// under every spelling.
TEST_F(FahrzeugDatenbank, FalschGeschriebenerPfadWirdEinmalAufgeloest) {
  Beispiel b;
  ASSERT_TRUE(QDir(Ordner_.path()).mkpath("Unter"));
  const QString echt = Pfad("Unter/Fahrzeuge.lda");
  ASSERT_TRUE(b.Baum.Speichern(echt));
  TFahrzeugBaum t;
  quint64 n = PfadAufloesungen();
  ASSERT_TRUE(t.Laden(Pfad("UNTER/fahrzeuge.LDA")));
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  EXPECT_EQ(Namen(t), Namen(b.Baum));
  t.AlleKnoten()[1]->Daten.Name = "Lokomotiven";
  n = PfadAufloesungen();
  ASSERT_TRUE(t.Speichern(Pfad("unter/FAHRZEUGE.lda")));
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  EXPECT_EQ(QDir(Pfad("Unter")).entryList(QDir::Files), QStringList{"Fahrzeuge.lda"});
  TFahrzeugBaum c;
  ASSERT_TRUE(c.Laden(echt));
  EXPECT_EQ(c.AlleKnoten()[1]->Daten.Name, "Lokomotiven");

  ASSERT_TRUE(DateiAtomarSchreiben(echt, "kaputt"));
  n = PfadAufloesungen();
  EXPECT_FALSE(t.Laden(Pfad("Unter/FAHRZEUGE.LDA")));
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  EXPECT_TRUE(t.SpeichernGesperrt(echt));
  EXPECT_FALSE(t.Speichern(Pfad("UNTER/fahrzeuge.lda")));
  QByteArray jetzt;
  ASSERT_TRUE(DateiLesen(echt, jetzt));
  EXPECT_EQ(jetzt, QByteArray("kaputt"));
}

}  // namespace KALVATRON_DATEI
