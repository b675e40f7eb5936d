// The record readers of the stops and routes files on their own: what they read from the sample
// files, and where and how a bad number shows (in the record it belongs to, or as the end of the
// reading with everything complete before it kept).

#include "haltestellen/HaltestellenFormat.h"
#include "plattform/TextDatei.h"

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Reads a sample file from the source tree's golden directory into lines. A failed read is
// recorded as a test failure with the reader's message, and the test goes on with whatever lines
// came back.
QStringList Golden(const char *Name) {
  QStringList z;
  QString f;
  const bool ok = TextDateiLesen(QStringLiteral(KALVATRON_QUELLPFAD "/tests/haltestellen/golden/") + Name, z, &f);
  EXPECT_TRUE(ok) << f.toStdString();
  return z;
}

// Line Nr (1-based) replaced by Text.
QStringList Ersetzt(QStringList z, int Nr, const QString &Text) {
  z[Nr - 1] = Text;
  return z;
}

// indexOf gives -1 for a missing line, so 0 means "not found"; callers assert a result above 0
// before using it as a 1-based line number.
int ZeileVon(const QStringList &z, const QString &Text) { return int(z.indexOf(Text)) + 1; }

// The name holds an umlaut, so every comparison with it also checks that the readers keep
// non-ASCII text intact.
const QString Sued = QString::fromUtf8("Bf_Süd");

// The sample holds two stops. The first is checked field by field; the second gives the opposite
// values (direction 0, sound place 999, no sound file, the "do not drive here" flag set, an
// all-zero train slot).
TEST(HaltestellenFormat, StopsFileReadsEveryField) {
  const THaltestellenDateiInhalt i = HaltestellenDateiLesen(Golden("Haltestellen.hs2"));
  EXPECT_FALSE(i.Abbruch);
  ASSERT_EQ(i.Haltestellen.size(), 2);
  const THaltestelleSatz &a = i.Haltestellen[0];
  EXPECT_EQ(a.Fahrtrichtung, 1);
  EXPECT_EQ(a.Name, Sued);
  EXPECT_EQ(a.HaltestelleSoundOrt, 3);
  EXPECT_EQ(a.HaltestelleArt, "Bahnhof");
  EXPECT_EQ(a.HaltestelleWarteZeit, 5000);
  EXPECT_EQ(a.HaltestelleSoundDatei, QString::fromUtf8("Ansage Süd.wav"));
  EXPECT_EQ(a.HaltestelleSoundDateiLange, 2500);
  EXPECT_FALSE(a.HaltestelleHierNichtFahren);
  EXPECT_EQ(a.ZugInHaltestelle, "007-001-001");
  EXPECT_TRUE(a.Fehler.isEmpty());
  const THaltestelleSatz &b = i.Haltestellen[1];
  EXPECT_EQ(b.Fahrtrichtung, 0);
  EXPECT_EQ(b.Name, "Bf_Nord");
  EXPECT_EQ(b.HaltestelleSoundOrt, 999);
  EXPECT_EQ(b.HaltestelleSoundDatei, "");
  EXPECT_EQ(b.HaltestelleSoundDateiLange, 0);
  EXPECT_TRUE(b.HaltestelleHierNichtFahren);
  EXPECT_EQ(b.ZugInHaltestelle, "000-000-000");
}

// Each case replaces one numeric line of the first stop with text that does not read as a number.
// The error is kept in that stop's own list with the file line, the field name and the offending
// text, the file is not aborted, and the second stop stays free of errors.
TEST(HaltestellenFormat, StopFieldErrorsStayWithTheirStop) {
  struct Fall {
    int Zeile;
    const char *Text;
    const char *Feld;
    const char *Meldung;
  };
  // Zeile is the 1-based file line that Ersetzt overwrites, and it must come back unchanged in the
  // error record.
  const Fall faelle[] = {
      {10, "0y3HaltestelleSoundOrt", "HaltestelleSoundOrt", "*5* HaltestelleSoundOrt 0y3"},
      {12, "05x00", "HaltestelleWarteZeit", "*5* HaltestelleWarteZeit 05x00"},
      {14, "25o0", "HaltestelleSoundDateiLange", "*5* HaltestelleSoundDateiLange 25o0"},
  };
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.Feld);
    const THaltestellenDateiInhalt i = HaltestellenDateiLesen(Ersetzt(Golden("Haltestellen.hs2"), f.Zeile, f.Text));
    EXPECT_FALSE(i.Abbruch);
    ASSERT_EQ(i.Haltestellen.size(), 2);
    ASSERT_EQ(i.Haltestellen[0].Fehler.size(), 1);
    EXPECT_EQ(i.Haltestellen[0].Fehler[0].Zeile, f.Zeile);
    EXPECT_EQ(i.Haltestellen[0].Fehler[0].Feld, f.Feld);
    EXPECT_EQ(i.Haltestellen[0].Fehler[0].Text, f.Meldung);
    // An error in the first stop must not spill into the record of the next one.
    EXPECT_TRUE(i.Haltestellen[1].Fehler.isEmpty());
  }
  // Every bad field of a stop, in file order; the fields around them are read.
  QStringList z = Ersetzt(Golden("Haltestellen.hs2"), 10, "0y3HaltestelleSoundOrt");
  // Two bad lines in one stop with a good line between them: both errors are listed in file order,
  // and the good wait time still reads.
  z = Ersetzt(z, 14, "25o0");
  const THaltestellenDateiInhalt i = HaltestellenDateiLesen(z);
  ASSERT_EQ(i.Haltestellen[0].Fehler.size(), 2);
  EXPECT_EQ(i.Haltestellen[0].Fehler[0].Feld, "HaltestelleSoundOrt");
  EXPECT_EQ(i.Haltestellen[0].Fehler[1].Feld, "HaltestelleSoundDateiLange");
  // The unreadable fields test false, while the wait time read between them keeps its value of
  // 5000.
  EXPECT_FALSE(i.Haltestellen[0].HaltestelleSoundOrt);
  EXPECT_EQ(i.Haltestellen[0].HaltestelleWarteZeit, 5000);
  EXPECT_FALSE(i.Haltestellen[0].HaltestelleSoundDateiLange);
}

// Errors in the count line are different: instead of landing in a record, they end the reading.
TEST(HaltestellenFormat, StopsFileWithABadCountStops) {
  // Unreadable count: nothing read.
  THaltestellenDateiInhalt i = HaltestellenDateiLesen(Ersetzt(Golden("Haltestellen.hs2"), 7, "Anzahl Haltestellen : 0y2"));
  ASSERT_TRUE(i.Abbruch);
  EXPECT_EQ(i.Abbruch->Zeile, 7);
  EXPECT_EQ(i.Abbruch->Text, "*2* Anzahl Anzahl Haltestellen : 0y2");
  EXPECT_TRUE(i.Haltestellen.isEmpty());
  // The file ends after the first of two stops: the first is kept.
  i = HaltestellenDateiLesen(Golden("Haltestellen.hs2").mid(0, 22));
  ASSERT_TRUE(i.Abbruch);
  EXPECT_EQ(i.Abbruch->Text, "*2* Anzahl Anzahl Haltestellen : 002");
  ASSERT_EQ(i.Haltestellen.size(), 1);
  EXPECT_EQ(i.Haltestellen[0].Name, Sued);
  // No lines at all.
  i = HaltestellenDateiLesen({});
  ASSERT_TRUE(i.Abbruch);
  EXPECT_EQ(i.Abbruch->Text, "*2* Anzahl ");
}

// Version 27 has every line the later format adds. Section 1 lists the stops with their routes;
// section 2 lists the same routes again with per-train data.
TEST(HaltestellenFormat, RoutesFile027ReadsBothSections) {
  const TFahrstrassenDateiInhalt i = FahrstrassenDateiLesen(Golden("Fahrstrassen_027.Fs4"));
  EXPECT_EQ(i.Version, 27);
  EXPECT_FALSE(i.Abschnitt1Abbruch);
  EXPECT_FALSE(i.Abschnitt2Abbruch);
  ASSERT_EQ(i.Abschnitt1.size(), 2);
  EXPECT_EQ(i.Abschnitt1[0].Name, Sued);
  ASSERT_EQ(i.Abschnitt1[0].Fahrstrassen.size(), 1);
  const TFahrstrasseSatz &f = i.Abschnitt1[0].Fahrstrassen[0];
  EXPECT_EQ(f.Name, "Fahrstrasse_Nach_Bf_Nord_1");
  EXPECT_EQ(f.FahrstrasseName, QString::fromUtf8("Süd nach Nord"));
  ASSERT_EQ(f.Stuecke.size(), 3);
  // The middle of the route's three pieces, a switch at column 3, row 5, with every numeric field
  // of a piece read.
  const FahrstrasseElement &w = f.Stuecke[1];
  EXPECT_EQ(w.Name, "Weiche_3_5");
  EXPECT_EQ(w.PosX, 3);
  EXPECT_EQ(w.PosY, 5);
  EXPECT_EQ(w.Stellung, 99);
  EXPECT_EQ(w.Art, 2);
  EXPECT_EQ(w.GleisBildNr, 62);
  EXPECT_EQ(w.GleisKontaktNr, 0);
  EXPECT_EQ(w.LokAnzeigeArt, 0);
  EXPECT_EQ(w.FahrstrasseStellung, 1);
  EXPECT_TRUE(w.Aktiv);
  EXPECT_EQ(f.StartHaltestelle, Sued);
  EXPECT_EQ(f.ZielHaltestelle, "Bf_Nord");
  EXPECT_EQ(f.AbfahrtSeite, 1);
  EXPECT_EQ(f.AnkunftSeite, 0);
  EXPECT_EQ(f.KontaktListe[1], 1);
  EXPECT_EQ(f.KontaktListe[2], 2);
  EXPECT_EQ(f.KontaktListe[3], 0);
  // Five slash-separated groups.
  EXPECT_EQ(f.StartMagnetArtikel, "012-1/000-0/000-0/000-0/000-0");
  // The for-all-trains lines are kept as stored, in the 16-character form that
  // FurAlleZugeZeileBauen builds.
  EXPECT_EQ(f.FahrstrassenFurAlleZugeStringlist, QStringList{"002-01000-015--1"});

  ASSERT_EQ(i.Abschnitt2.size(), 2);
  ASSERT_EQ(i.Abschnitt2[0].Fahrstrassen.size(), 1);
  // Section 2 finds its route by the same name as in section 1.
  const TFahrstrassenZugDatenSatz &r = i.Abschnitt2[0].Fahrstrassen[0];
  EXPECT_EQ(r.Name, "Fahrstrasse_Nach_Bf_Nord_1");
  EXPECT_FALSE(r.Ausgeblendet);
  ASSERT_EQ(r.ZugDaten.size(), 2);
  const TZugDatenSatz &d = r.ZugDaten[0];
  EXPECT_EQ(d.Name, "Zugdaten_Fahrstrasse_Nach_Bf_Nord_1_7");
  EXPECT_EQ(d.Aktiv, true);
  // The numbers of a train data set are wrapped, so a field that fails can be kept as a missing
  // value with its own error.
  EXPECT_EQ(d.Startdelay.Wert, 500);
  EXPECT_EQ(d.Starttempo.Wert, 100);
  EXPECT_EQ(d.Bremskontakt1.Wert, 3);
  EXPECT_EQ(d.Bremstempo1.Wert, 40);
  EXPECT_EQ(d.Zieldelay.Wert, 2000);
  EXPECT_TRUE(d.FreigabeBesetzt);
  EXPECT_EQ(d.WendenBeiAnkunft.Wert, 0);
  EXPECT_TRUE(d.Gebrauchen);
  EXPECT_FALSE(d.NachsteFahrstrasse);
  EXPECT_EQ(d.FolgeKontakt[1].Wert, 2);
  EXPECT_EQ(d.FolgeMagnetArt[1].Wert, 15);
  EXPECT_EQ(d.FolgeschaltungBild[1].Wert, 2);
  EXPECT_EQ(d.SoundDelay.Wert, 3000);
  EXPECT_EQ(d.SoundDatei, "Abfahrt.wav");
  // The functions are kept as their stored text lines, in file order.
  EXPECT_EQ(d.Funktionen, (QStringList{"001-01000-1-F 1-Pfeife", "002-00000-0-F 1-Pfeife"}));
  EXPECT_EQ(r.ZugDaten[1].Aktiv, false);
  EXPECT_EQ(r.ZugDaten[1].Name, "Zugdaten_Fahrstrasse_Nach_Bf_Nord_1_12");
}

// The earlier versions lack lines that version 27 has. The start-accessory groups come back as
// all-zero text for 21 and 23 and are read from the file for 24, while the for-all-trains list is
// empty in all three. Both sections must still read without an abort.
TEST(HaltestellenFormat, OlderRoutesFilesLackTheLaterLines) {
  struct Fall {
    const char *Datei;
    qint32 Version;
    const char *Magnet;
  };
  for (const Fall &c : {Fall{"Fahrstrassen_021.Fs4", 21, "000-0/000-0/000-0/000-0/000-0"},
                        Fall{"Fahrstrassen_023.Fs4", 23, "000-0/000-0/000-0/000-0/000-0"},
                        Fall{"Fahrstrassen_024.Fs4", 24, "012-1/000-0/000-0/000-0/000-0"}}) {
    SCOPED_TRACE(c.Datei);
    const TFahrstrassenDateiInhalt i = FahrstrassenDateiLesen(Golden(c.Datei));
    EXPECT_EQ(i.Version, c.Version);
    EXPECT_FALSE(i.Abschnitt1Abbruch);
    EXPECT_FALSE(i.Abschnitt2Abbruch);
    ASSERT_EQ(i.Abschnitt1.size(), 2);
    ASSERT_EQ(i.Abschnitt1[0].Fahrstrassen.size(), 1);
    EXPECT_EQ(i.Abschnitt1[0].Fahrstrassen[0].StartMagnetArtikel, c.Magnet);
    EXPECT_TRUE(i.Abschnitt1[0].Fahrstrassen[0].FahrstrassenFurAlleZugeStringlist.isEmpty());
    ASSERT_EQ(i.Abschnitt2.size(), 2);
    ASSERT_FALSE(i.Abschnitt2[0].Fahrstrassen.isEmpty());
    EXPECT_FALSE(i.Abschnitt2[0].Fahrstrassen[0].ZugDaten.isEmpty());
  }
}

TEST(HaltestellenFormat, ABadPieceEndsSectionOneAndKeepsWhatCameBefore) {
  const TFahrstrassenDateiInhalt i =
      FahrstrassenDateiLesen(Ersetzt(Golden("Fahrstrassen_027.Fs4"), 11, "003005y99002062000000001"));
  ASSERT_TRUE(i.Abschnitt1Abbruch);
  EXPECT_EQ(i.Abschnitt1Abbruch->Zeile, 11);
  EXPECT_EQ(i.Abschnitt1Abbruch->Text, "*1* FahrstrasseElement 003005y99002062000000001");
  // The stop whose route broke off is there, the route is not; section 2 is not read.
  ASSERT_EQ(i.Abschnitt1.size(), 1);
  EXPECT_EQ(i.Abschnitt1[0].Name, Sued);
  EXPECT_TRUE(i.Abschnitt1[0].Fahrstrassen.isEmpty());
  EXPECT_TRUE(i.Abschnitt2.isEmpty());
  EXPECT_FALSE(i.Abschnitt2Abbruch);

  // Empty input still reports version 21, and section 1 aborts at its first count with empty text.
  const TFahrstrassenDateiInhalt leer = FahrstrassenDateiLesen({});
  EXPECT_EQ(leer.Version, 21);
  ASSERT_TRUE(leer.Abschnitt1Abbruch);
  EXPECT_EQ(leer.Abschnitt1Abbruch->Text, "*1* HaltestelleListeCount ");
}

TEST(HaltestellenFormat, TrainDataFieldErrorsAndTheEndOfSectionTwo) {
  const QStringList g = Golden("Fahrstrassen_027.Fs4");
  // The header of the first train data set (its name with a leading X) anchors the offsets below.
  // The start delay is the next line, the function count is 12 lines on, and the train data count
  // is the line before.
  const int kopf = ZeileVon(g, "XZugdaten_Fahrstrasse_Nach_Bf_Nord_1_7");
  ASSERT_GT(kopf, 0);

  // A field that does not read is empty in its record, with its text; the fields after it read.
  TFahrstrassenDateiInhalt i = FahrstrassenDateiLesen(Ersetzt(g, kopf + 1, "001-0y500-100"));
  EXPECT_FALSE(i.Abschnitt2Abbruch);
  const TZugDatenSatz &d = i.Abschnitt2[0].Fahrstrassen[0].ZugDaten[0];
  EXPECT_FALSE(d.Startdelay.Wert);
  EXPECT_EQ(d.Startdelay.Fehler.Zeile, kopf + 1);
  EXPECT_EQ(d.Startdelay.Fehler.Text, "MyZugDaten.ZugDatenStartdelay 001-0y500-100");
  EXPECT_EQ(d.Starttempo.Wert, 100);
  EXPECT_EQ(i.Abschnitt2.size(), 2);

  // A function count that does not read ends the reading: the route is there, the train data
  // set it broke off in is not.
  i = FahrstrassenDateiLesen(Ersetzt(g, kopf + 12, "0y2 Anzahl ZugDatenFunktionen"));
  ASSERT_TRUE(i.Abschnitt2Abbruch);
  EXPECT_EQ(i.Abschnitt2Abbruch->Zeile, kopf + 12);
  EXPECT_EQ(i.Abschnitt2Abbruch->Text, "*12* AnzFunc 0y2 Anzahl ZugDatenFunktionen");
  ASSERT_EQ(i.Abschnitt2.size(), 1);
  ASSERT_EQ(i.Abschnitt2[0].Fahrstrassen.size(), 1);
  EXPECT_TRUE(i.Abschnitt2[0].Fahrstrassen[0].ZugDaten.isEmpty());
  EXPECT_EQ(i.Abschnitt1.size(), 2);

  // A bad train data count: the route is not recorded.
  i = FahrstrassenDateiLesen(Ersetzt(g, kopf - 1, "0y2 ZugDaten 0"));
  ASSERT_TRUE(i.Abschnitt2Abbruch);
  EXPECT_EQ(i.Abschnitt2Abbruch->Text, "*6* ZugDatenListeCount 0y2 ZugDaten 0");
  ASSERT_EQ(i.Abschnitt2.size(), 1);
  EXPECT_TRUE(i.Abschnitt2[0].Fahrstrassen.isEmpty());
}

// A route of section 2 as one text: its stop, name, flag and every field of every record.
QString Beschrieben(const QString &Haltestelle, const TFahrstrassenZugDatenSatz &F) {
  // Flattens a route of section 2 into one string, so two reads can be compared with a single
  // equality and a failure shows every field.
  QString t = Haltestelle + '|' + F.Name + '|' + QString::number(F.Ausgeblendet);
  auto zahl = [&](const TZugDatenZahl &z) {
    // A number that failed to read shows as its error line and text, so error records are compared
    // too, not just the values.
    t += z.Wert ? QString::number(*z.Wert) : QString::number(z.Fehler.Zeile) + ':' + z.Fehler.Text;
    t += ',';
  };
  for (const TZugDatenSatz &d : F.ZugDaten) {
    // Aktiv may be missing; it is written as "-" then, which keeps missing apart from false.
    t += '[' + d.Name + ',' + (d.Aktiv ? QString::number(*d.Aktiv) : QStringLiteral("-")) + ',';
    for (const TZugDatenZahl *z : {&d.Startdelay, &d.Starttempo, &d.Bremskontakt1, &d.Bremstempo1, &d.Bremskontakt2,
                                   &d.Bremstempo2, &d.Bremskontakt3, &d.Bremsdelay3, &d.Bremstempo3, &d.Zieldelay,
                                   &d.WendenBeiAnkunft, &d.SoundDelay})
      zahl(*z);
    // The follow-on arrays are used at indices 1 to 5 here.
    for (int n = 1; n <= 5; ++n) {
      zahl(d.FolgeKontakt[n]);
      zahl(d.FolgeMagnetArt[n]);
      zahl(d.FolgeschaltungBild[n]);
    }
    t += QString::number(d.FreigabeBesetzt) + QString::number(d.Gebrauchen) + QString::number(d.NachsteFahrstrasse) +
         ',' + d.SoundDatei + ',' + d.Funktionen.join('/') + ']';
  }
  return t;
}

// Section 1 and both ends as one text: every field of every route, and the aborts with their lines.
QString Beschrieben(const TFahrstrassenDateiInhalt &I) {
  // Covers section 1 and the two aborts, but not section 2. The tests that use this compare the
  // routes of section 2 separately, through the other overload.
  QString t = QString::number(I.Version) + '\n';
  auto abbruch = [&](const std::optional<THaltestellenLeseFehler> &a) {
    // An abort is written with its line, field and text; no abort is written as "-".
    t += a ? QString::number(a->Zeile) + ':' + a->Feld + ':' + a->Text : QStringLiteral("-");
    t += '\n';
  };
  for (const TFahrstrassenHaltestelleSatz &h : I.Abschnitt1) {
    t += "##" + h.Name + '\n';
    for (const TFahrstrasseSatz &f : h.Fahrstrassen) {
      t += f.Name + '|' + f.FahrstrasseName + '|' + f.StartHaltestelle + '|' + f.ZielHaltestelle + '|' +
           QString::number(f.AbfahrtSeite) + QString::number(f.AnkunftSeite) + '|' + f.StartMagnetArtikel + '|' +
           f.FahrstrassenFurAlleZugeStringlist.join('/') + '|';
      for (const FahrstrasseElement &e : f.Stuecke)
        t += e.Name + ':' + QString::number(e.PosX) + ',' + QString::number(e.PosY) + ',' + QString::number(e.Stellung) +
             ',' + QString::number(e.Art) + ',' + QString::number(e.GleisBildNr) + ',' + QString::number(e.GleisKontaktNr) +
             ',' + QString::number(e.LokAnzeigeArt) + ',' + QString::number(e.FahrstrasseStellung) + ';';
      for (qint32 k : f.KontaktListe) t += QString::number(k) + ',';
      t += '\n';
    }
  }
  abbruch(I.Abschnitt1Abbruch);
  abbruch(I.Abschnitt2Abbruch);
  return t;
}

// Read step by step, the routes file gives what the whole read gives: section 1 once it is
// complete (before any route of section 2), then each route of section 2 in file order, a route
// cut short included, and the same ends.
TEST(HaltestellenFormat, TheStepwiseReadHandsOnWhatTheWholeReadHolds) {
  const QStringList g = Golden("Fahrstrassen_027.Fs4");
  const int kopf = ZeileVon(g, "XZugdaten_Fahrstrasse_Nach_Bf_Nord_1_7");
  ASSERT_GT(kopf, 0);
  const struct {
    const char *Fall;
    QStringList Zeilen;
  } faelle[] = {
      {"as written", g},
      {"a field error", Ersetzt(g, kopf + 1, "001-0y500-100")},
      {"a bad function count", Ersetzt(g, kopf + 12, "0y2 Anzahl ZugDatenFunktionen")},
      {"a bad train data count", Ersetzt(g, kopf - 1, "0y2 ZugDaten 0")},
      {"a bad piece in section 1", Ersetzt(g, 11, "003005y99002062000000001")},
      {"cut after section 1", g.mid(0, kopf - 6)},
      {"empty", {}},
  };
  for (const auto &f : faelle) {
    SCOPED_TRACE(f.Fall);
    // Both reads go over the same line view, so any difference comes from the reading path alone.
    const TTextZeilen zeilen(f.Zeilen);
    const TFahrstrassenDateiInhalt ganz = FahrstrassenDateiLesenAnsicht(zeilen);
    QStringList erwartet;
    // The reference is the routes of section 2 from the whole read, in stop and file order.
    for (const TZugDatenHaltestelleSatz &h : ganz.Abschnitt2)
      for (const TFahrstrassenZugDatenSatz &r : h.Fahrstrassen) erwartet << Beschrieben(h.Name, r);

    int abschnitt1 = 0;
    QStringList gereicht;
    TFahrstrassenLeseSchritte schritte;
    // This callback must run before any route is handed on. It gets section 1 with section 2 still
    // empty, and the same stops and route counts as the whole read.
    schritte.Abschnitt1Fertig = [&](const TFahrstrassenDateiInhalt &I) {
      ++abschnitt1;
      EXPECT_TRUE(gereicht.isEmpty());
      EXPECT_TRUE(I.Abschnitt2.isEmpty());
      EXPECT_EQ(I.Version, ganz.Version);
      ASSERT_EQ(I.Abschnitt1.size(), ganz.Abschnitt1.size());
      for (qsizetype i = 0; i < I.Abschnitt1.size(); ++i) {
        EXPECT_EQ(I.Abschnitt1[i].Name, ganz.Abschnitt1[i].Name);
        EXPECT_EQ(I.Abschnitt1[i].Fahrstrassen.size(), ganz.Abschnitt1[i].Fahrstrassen.size());
      }
    };
    // Each route of section 2 is recorded as it is handed on, together with the name of its stop.
    schritte.Fahrstrasse = [&](const QString &Haltestelle, TFahrstrassenZugDatenSatz &F) {
      gereicht << Beschrieben(Haltestelle, F);
    };
    const TFahrstrassenDateiInhalt s = FahrstrassenDateiLesenSchritte(zeilen, schritte);

    // Section 1 is announced exactly once when it completes, and not at all when it aborts. In the
    // aborted case no route of section 2 is handed on either, because that section is never read.
    EXPECT_EQ(abschnitt1, ganz.Abschnitt1Abbruch ? 0 : 1);
    EXPECT_EQ(gereicht, erwartet);
    EXPECT_EQ(s.Version, ganz.Version);
    EXPECT_EQ(s.Abschnitt1.size(), ganz.Abschnitt1.size());
    ASSERT_EQ(s.Abschnitt1Abbruch.has_value(), ganz.Abschnitt1Abbruch.has_value());
    if (s.Abschnitt1Abbruch) {
      EXPECT_EQ(s.Abschnitt1Abbruch->Text, ganz.Abschnitt1Abbruch->Text);
    }
    ASSERT_EQ(s.Abschnitt2Abbruch.has_value(), ganz.Abschnitt2Abbruch.has_value());
    if (s.Abschnitt2Abbruch) {
      EXPECT_EQ(s.Abschnitt2Abbruch->Zeile, ganz.Abschnitt2Abbruch->Zeile);
      EXPECT_EQ(s.Abschnitt2Abbruch->Text, ganz.Abschnitt2Abbruch->Text);
    }
    // The stepwise result keeps the stops of section 2 by name, but their routes are empty: routes
    // reach the caller only through the callback.
    ASSERT_EQ(s.Abschnitt2.size(), ganz.Abschnitt2.size());
    for (qsizetype i = 0; i < s.Abschnitt2.size(); ++i) {
      EXPECT_EQ(s.Abschnitt2[i].Name, ganz.Abschnitt2[i].Name);
      EXPECT_TRUE(s.Abschnitt2[i].Fahrstrassen.isEmpty());
    }
  }
}

} // namespace

namespace {

// Lines to bytes as a file may hold them: Windows-1252, each line ended by Ende, the last one
// left without end when asked.
QByteArray Bytes(const QStringList &Zeilen, const char *Ende, bool LetzteOhneEnde = false) {
  // Example: lines {"a","b"} with "\r\n" give "a\r\nb\r\n", or "a\r\nb" when the last end is left
  // off.
  QByteArray b;
  for (qsizetype i = 0; i < Zeilen.size(); ++i) {
    b += Win1252Kodieren(Zeilen[i]);
    // The end is skipped only after the last line, and only when asked.
    if (!LetzteOhneEnde || i + 1 < Zeilen.size()) b += Ende;
  }
  return b;
}

// Read from its bytes (where only the texts kept are decoded), the routes file gives what the
// read of its decoded lines gives: every record, every error with its line and text, whatever the
// line ends, the characters of the upper half of the code page (in texts and in number fields)
// and where the file stops.
TEST(HaltestellenFormat, TheRoutesFileReadFromItsBytesGivesWhatItsLinesGive) {
  const QStringList g = Golden("Fahrstrassen_027.Fs4");
  const int kopf = ZeileVon(g, "XZugdaten_Fahrstrasse_Nach_Bf_Nord_1_7");
  ASSERT_GT(kopf, 0);
  // Characters from the upper half of Windows-1252, placed in texts that must survive reading and
  // in number fields that must fail to read.
  const QString hoch = QString(QChar(0x20AC)) + QChar(0x81) + QChar(0x178) + QString::fromUtf8("äß");
  // Superscript two is a digit to Unicode but not one of 0 to 9, so a field holding it must fail.
  const QString hochZiffer = QString::fromUtf8("²"); // no digit to the reader
  const struct {
    const char *Fall;
    QByteArray Bytes;
  } faelle[] = {
      {"as written", Bytes(g, "\r\n")},
      {"LF, no end after the last line", Bytes(g, "\n", true)},
      {"texts of the upper half", Bytes(Ersetzt(Ersetzt(Ersetzt(g, kopf, "X" + hoch), kopf + 11, "03000-" + hoch + ".wav"),
                                                kopf + 13, hoch), "\r\n")},
      {"a field error", Bytes(Ersetzt(g, kopf + 1, "001-0y500-100"), "\r\n")},
      {"a field error by a character of the upper half", Bytes(Ersetzt(g, kopf + 1, "001-0" + hochZiffer + "500-100"), "\r\n")},
      {"a number with blanks and a sign", Bytes(Ersetzt(g, kopf + 1, "001- +500-100"), "\r\n")},
      {"a bad function count", Bytes(Ersetzt(g, kopf + 12, "0" + hoch + " Anzahl ZugDatenFunktionen"), "\r\n")},
      {"a bad train data count", Bytes(Ersetzt(g, kopf - 1, "0y2 ZugDaten 0"), "\r\n")},
      {"a bad piece in section 1", Bytes(Ersetzt(g, 11, "003005" + hoch + "002062000000001"), "\r\n")},
      {"cut in a train data set", Bytes(g.mid(0, kopf + 5), "\r\n", true)},
      {"cut after section 1", Bytes(g.mid(0, kopf - 6), "\r\n")},
      {"empty", QByteArray()},
  };
  for (const auto &f : faelle) {
    SCOPED_TRACE(f.Fall);
    // One read goes over the raw bytes and one over the decoded lines. Their results must agree on
    // section 1, both aborts and, below, every route of section 2.
    const TFahrstrassenDateiInhalt roh = FahrstrassenDateiLesenAnsicht(TRohZeilen(f.Bytes));
    const TFahrstrassenDateiInhalt text = FahrstrassenDateiLesenAnsicht(TTextZeilen(f.Bytes));
    EXPECT_EQ(Beschrieben(roh), Beschrieben(text));
    QStringList a, b;
    ASSERT_EQ(roh.Abschnitt2.size(), text.Abschnitt2.size());
    for (qsizetype i = 0; i < roh.Abschnitt2.size(); ++i) {
      for (const TFahrstrassenZugDatenSatz &r : roh.Abschnitt2[i].Fahrstrassen) a << Beschrieben(roh.Abschnitt2[i].Name, r);
      for (const TFahrstrassenZugDatenSatz &r : text.Abschnitt2[i].Fahrstrassen) b << Beschrieben(text.Abschnitt2[i].Name, r);
    }
    // Section 2 is compared stop by stop, after the stop counts have been checked to match.
    EXPECT_EQ(a, b);
  }
  // The cases read what they are meant to: the upper half in the texts, the errors where made.
  const TFahrstrassenDateiInhalt hochGelesen = FahrstrassenDateiLesenAnsicht(TRohZeilen(faelle[2].Bytes));
  ASSERT_EQ(hochGelesen.Abschnitt2.size(), 2);
  const TZugDatenSatz &d = hochGelesen.Abschnitt2[0].Fahrstrassen[0].ZugDaten[0];
  EXPECT_EQ(d.Name, hoch);
  EXPECT_EQ(d.SoundDatei, hoch + ".wav");
  EXPECT_EQ(d.Funktionen.value(0), hoch);
  // faelle[4]: the error text holds the decoded superscript character, not its raw byte.
  const TFahrstrassenDateiInhalt ziffer = FahrstrassenDateiLesenAnsicht(TRohZeilen(faelle[4].Bytes));
  EXPECT_EQ(ziffer.Abschnitt2[0].Fahrstrassen[0].ZugDaten[0].Startdelay.Fehler.Text,
            "MyZugDaten.ZugDatenStartdelay 001-0" + hochZiffer + "500-100");
  // faelle[5]: blanks and a plus sign in front of the digits still read as 500.
  const TFahrstrassenDateiInhalt vorzeichen = FahrstrassenDateiLesenAnsicht(TRohZeilen(faelle[5].Bytes));
  EXPECT_EQ(vorzeichen.Abschnitt2[0].Fahrstrassen[0].ZugDaten[0].Startdelay.Wert, 500);
  // faelle[8]: the section 1 abort quotes the bad piece line with its upper-half characters
  // decoded.
  const TFahrstrassenDateiInhalt stueck = FahrstrassenDateiLesenAnsicht(TRohZeilen(faelle[8].Bytes));
  ASSERT_TRUE(stueck.Abschnitt1Abbruch);
  EXPECT_EQ(stueck.Abschnitt1Abbruch->Text, "*1* FahrstrasseElement 003005" + hoch + "002062000000001");
}

} // namespace

}  // namespace KALVATRON_DATEI
