// The plan file's record reader without a window: the records and values it gives, each error
// with its line, field and text, and where the reading stops on a damaged or cut file.

#include "gleisbild/GleisplanFormat.h"

#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// The first three characters of the header are the version, read as 23.
const QString Kopf = "023****************** Gleisplan ********************";
// The grid is 60 columns by 33 rows: column 60 and row 33 are accepted, while 0, 61 and 34 are
// errors.
constexpr qint32 Spalten = 60, RasterZeilen = 33;

// One element record of 15 lines.
QStringList Satz(const QString &Name, int Nr, int Spalte, int Zeile, int Kontakt = 0, int Mag = 0,
                 const QString &Flags = "000", const QString &Reserve = QString(),
                 const QString &Programm = QString()) {
  return {Name, Reserve, Programm, QString::number(Nr), QString::number(Kontakt), QString::number(Mag),
          "1", Flags + "StellungDrehen/NichtRelevant", "7", "1", "31", "0", "32", QString::number(Spalte),
          QString::number(Zeile)};
}

// The first line packs left, top, width and height as four 5-digit numbers (10, 20, 80, 20); then
// come text, font, size, font colour, style and background. The style "TFTF" reads as 0b0101, the
// first letter giving the lowest bit.
const QStringList Label = {"00010000200008000020", "Bahnhof Süd", "Arial", "010", "clRed", "TFTF", "clYellow"};
// "0020000300" is left 200 and top 300 in 5 digits each; "201004012" is kind 201, picture 4 and
// accessory 12 in 3 digits each.
const QStringList Taster = {"0020000300", "201004012", "clBtnFace", "008", "clWindowText", "FFFF", "MS Sans Serif",
                            "Licht"};
const QStringList Schalter = {"0025000310", "202006000", "clLime", "010", "clNavy", "TFFF", "Arial", "S"};

// The layout is header, 3-digit element count, 15-line records, three turntable lines, text count,
// 7-line labels, switch count and 8-line switches.
QStringList Plan(const QList<QStringList> &Saetze, const QList<QStringList> &Texte = {},
                 const QList<QStringList> &Schalter = {}, const QString &Kopfzeile = Kopf) {
  QStringList z{Kopfzeile, "Anzahl elemente : " + QString::number(Saetze.size()).rightJustified(3, '0')};
  for (const QStringList &s : Saetze) z += s;
  z += QStringList{"Keine Drehscheibe", "100", "100",
                   QString::number(Texte.size()).rightJustified(3, '0') + " Anzahl texte"};
  for (const QStringList &t : Texte) z += t;
  z << QString::number(Schalter.size()).rightJustified(3, '0') + " Anzahl Schalter";
  for (const QStringList &s : Schalter) z += s;
  return z;
}

// Zeile counts from 1, as the record lines are numbered.
QStringList MitZeile(QStringList s, int Zeile, const QString &Text) {
  s[Zeile - 1] = Text;
  return s;
}

} // namespace

// The turnout sits on the last grid cell (60, 33) and on contact 96, the edge values that are
// still accepted.
TEST(GleisplanFormat, LiestJedeArtVonSatzMitAllenFeldern) {
  const QStringList z = Plan({Satz("Element_Gleis_021_0002_0003", 21, 2, 3, 5),
                              Satz("Element_Weiche_062_0003_0003", 62, 60, 33, 96, 12, "110", "Reserve", "Prog Süd")},
                             {Label}, {Taster, Schalter});
  const TGleisplanInhalt p = GleisplanLesen(z, Spalten, RasterZeilen);
  EXPECT_EQ(p.Ende, TGleisplanEnde::Vollstaendig);
  EXPECT_TRUE(p.Fehlerfrei());
  EXPECT_EQ(p.Version, 23);
  ASSERT_EQ(p.Elemente.size(), 2);
  const TGleisplanElement &w = p.Elemente[1];
  // Zeile is the record's first line, counted from 1: header 1, count 2, first record 3 to 17, so
  // the second record starts at 18.
  EXPECT_EQ(w.Zeile, 18);
  EXPECT_EQ(w.Name, "Element_Weiche_062_0003_0003");
  // The word "Reserve" in that line reads back as an empty field.
  EXPECT_EQ(w.Reserve, ""); // "Reserve" stands for an empty field
  EXPECT_EQ(w.Programm, "Prog Süd");
  EXPECT_EQ((QList<qint32>{w.GleisBildNr, w.GleisKontaktNr, w.MagnetArtNr, w.Stellung, w.HaltestelleNr,
                           w.MagnetArtNr0, w.MagnetArtNr1, w.PosX, w.PosY}),
            (QList<qint32>{62, 96, 12, 1, 7, 31, 32, 60, 33}));
  EXPECT_EQ((QList<bool>{w.StellungDrehen, w.NichtRelevant1, w.NichtRelevant2, w.StellungDrehen0, w.StellungDrehen1}),
            (QList<bool>{true, true, false, true, false}));
  EXPECT_TRUE(p.DrehscheibeGelesen);
  ASSERT_EQ(p.Texte.size(), 1);
  const TGleisplanText &t = p.Texte[0];
  EXPECT_EQ((QList<qint32>{t.Links, t.Oben, t.Breite, t.Hoehe, t.SchriftGroesse}), (QList<qint32>{10, 20, 80, 20, 10}));
  EXPECT_EQ(t.Text, "Bahnhof Süd");
  EXPECT_EQ(t.SchriftName, "Arial");
  EXPECT_EQ(t.SchriftFarbe, clRed);
  EXPECT_EQ(t.Farbe, clYellow);
  EXPECT_EQ(t.SchriftStil, 0b0101);
  ASSERT_EQ(p.Schalter.size(), 2);
  const TGleisplanSchalter &s = p.Schalter[0];
  EXPECT_EQ((QList<qint32>{s.Links, s.Oben, s.TasterSchalter, s.BildNr, s.MagnetArtNummer, s.SchriftGroesse}),
            (QList<qint32>{200, 300, 201, 4, 12, 8}));
  EXPECT_EQ(s.Farbe, clBtnFace);
  EXPECT_EQ(s.SchriftFarbe, clWindowText);
  EXPECT_EQ(s.Beschriftung, "Licht");
  EXPECT_EQ(p.Schalter[1].TasterSchalter, 202);
  EXPECT_EQ(p.Schalter[1].Farbe, clLime);
}

TEST(GleisplanFormat, AeltereVersionLiestNurDasErsteUmkehrFlag) {
  for (const QString &kopf : {QString("022" + Kopf.mid(3)), QString("xyz" + Kopf.mid(3))}) {
    SCOPED_TRACE(kopf.toStdString());
    const TGleisplanInhalt p = GleisplanLesen(Plan({Satz("A", 21, 2, 2, 0, 0, "111")}, {}, {}, kopf), Spalten,
                                              RasterZeilen);
    ASSERT_EQ(p.Elemente.size(), 1);
    EXPECT_TRUE(p.Elemente[0].StellungDrehen);
    EXPECT_FALSE(p.Elemente[0].NichtRelevant1);
    EXPECT_FALSE(p.Elemente[0].NichtRelevant2);
  }
}

TEST(GleisplanFormat, JederFehlerMitZeileFeldUndText) {
  const QStringList gut = Satz("G", 21, 5, 5);
  QStringList ohneZahl = Plan({gut});
  ohneZahl[1] = "Anzahl elemente : abc";
  QStringList texteOhneZahl = Plan({gut});
  texteOhneZahl[2 + 15 + 3] = "xx Anzahl texte";
  struct TFall {
    const char *Name;
    QStringList Zeilen;
    TGleisplanEnde Ende;
    QList<TGleisplanFehler> Fehler; // of the damaged record or count line
    QString (*Text)(const QList<TGleisplanFehler> &);
    QString Meldung;                // the text the boxes give for them
    int Elemente, Texte, Schalter;  // records read (sound and damaged)
  };
  const auto Element = GleisplanElementFehlerText;
  const auto Letzter = GleisplanLetzterFehlerText;
  // A lambda without captures converts to the plain function pointer that TFall::Text holds.
  QString (*Anzahl)(const QList<TGleisplanFehler> &) = [](const QList<TGleisplanFehler> &f) {
    return GleisplanFehlerText(f.value(0));
  };
  const TFall faelle[] = {
      {"Element, zwei Felder", Plan({gut, MitZeile(MitZeile(Satz("Bad", 21, 2, 2), 4, "a4"), 6, "b6")}),
       TGleisplanEnde::Vollstaendig,
       {{21, "*6* GleisBildNr", "a4"}, {23, "*8* MagnetArtNr", "b6"}},
       Element, "*8* MagnetArtNr *6* GleisBildNr a4b6", 2, 0, 0},
      {"PosX 0", Plan({Satz("N", 21, 0, 2)}), TGleisplanEnde::Vollstaendig, {{16, "*16* PosX", "0"}}, Element, "*16* PosX 0",
       1, 0, 0},
      {"PosX 61", Plan({Satz("W", 21, 61, 2)}), TGleisplanEnde::Vollstaendig, {{16, "*16* PosX", "61"}},
       Element, "*16* PosX 61", 1, 0, 0},
      {"PosY 34 und keine Stopnummer", Plan({MitZeile(Satz("T", 21, 2, 34), 9, "")}), TGleisplanEnde::Vollstaendig,
       {{11, "*11* HaltestelleNr", ""}, {17, "*17* PosY", "34"}}, Element, "*17* PosY *11* HaltestelleNr 34", 1, 0, 0},
      {"Text: das letzte Feld zählt, mit der ganzen Zeile", Plan({}, {Label, MitZeile(Label, 1, "x0190000520009000O20")}),
       TGleisplanEnde::Vollstaendig,
       {{14, "*22* TextElement.Left", "x0190000520009000O20"}, {14, "*22* TextElement.Height", "x0190000520009000O20"}},
       Letzter, "*22* TextElement.Height x0190000520009000O20", 0, 2, 0},
      {"Text: Schriftgröße", Plan({}, {MitZeile(Label, 4, "1O2 Punkt")}), TGleisplanEnde::Vollstaendig,
       {{10, "*25* TextElement.Font.Size", "1O2 Punkt"}}, Letzter, "*25* TextElement.Font.Size 1O2 Punkt", 0, 1, 0},
      {"Schalter Zeile 4", Plan({}, {}, {Taster, MitZeile(Taster, 4, "x8")}), TGleisplanEnde::Vollstaendig,
       {{19, "*33* SchalterElement.Font.Size", "x8"}}, Letzter, "*33* SchalterElement.Font.Size x8", 0, 0, 2},
      {"Anzahl keine Zahl", ohneZahl, TGleisplanEnde::AnzahlElemente,
       {{2, "*2* AnzahlElement", "Anzahl elemente : abc"}}, Anzahl, "*2* AnzahlElement Anzahl elemente : abc", 0, 0, 0},
      {"Textanzahl keine Zahl", texteOhneZahl, TGleisplanEnde::Vollstaendig,
       {{21, "*21* AnzahlElement", "xx Anzahl texte"}}, Anzahl, "*21* AnzahlElement xx Anzahl texte", 1, 0, 0},
  };
  // Each case also checks how many records were kept, counting the damaged one.
  for (const TFall &f : faelle) {
    SCOPED_TRACE(f.Name);
    const TGleisplanInhalt p = GleisplanLesen(f.Zeilen, Spalten, RasterZeilen);
    EXPECT_EQ(p.Ende, f.Ende);
    EXPECT_FALSE(p.Fehlerfrei());
    EXPECT_EQ(p.Elemente.size(), f.Elemente);
    EXPECT_EQ(p.Texte.size(), f.Texte);
    EXPECT_EQ(p.Schalter.size(), f.Schalter);
    // exactly one record or count line is damaged
    QList<QList<TGleisplanFehler>> gefunden;
    for (const TGleisplanElement &e : p.Elemente)
      if (!e.Fehler.isEmpty()) gefunden << e.Fehler;
    for (const TGleisplanText &t : p.Texte)
      if (!t.Fehler.isEmpty()) gefunden << t.Fehler;
    for (const TGleisplanSchalter &s : p.Schalter)
      if (!s.Fehler.isEmpty()) gefunden << s.Fehler;
    // A count-line error shows a nonzero Zeile; together with the per-record lists this checks
    // that exactly one place carries errors.
    for (const TGleisplanFehler &a : {p.Abbruch, p.TexteAnzahlFehler, p.SchalterAnzahlFehler})
      if (a.Zeile) gefunden << QList<TGleisplanFehler>{a};
    ASSERT_EQ(gefunden.size(), 1);
    EXPECT_EQ(gefunden[0], f.Fehler);
    EXPECT_EQ(f.Text(gefunden[0]), f.Meldung);
  }
}

TEST(GleisplanFormat, AbgeschnittenAnJederZeile) {
  // Cut after every line of a sound plan: the reading never counts as complete, says in which
  // section it stopped, and keeps exactly the records that were whole before the cut.
  const QStringList z = Plan({Satz("A", 21, 2, 2), Satz("B", 21, 3, 2)}, {Label, Label}, {Taster, Schalter});
  const TGleisplanInhalt ganz = GleisplanLesen(z, Spalten, RasterZeilen);
  ASSERT_TRUE(ganz.Fehlerfrei());
  // Cut after n lines, the kept indices are 0..n−1. Index 35 (2 + 30 + 3) is the text-count line,
  // and index 50 (35 + 1 + 14) is the switch-count line.
  const int texteAb = 2 + 30 + 3, schalterAb = texteAb + 1 + 14;
  for (int n = 0; n < z.size(); ++n) {
    SCOPED_TRACE(n);
    const TGleisplanInhalt p = GleisplanLesen(z.mid(0, n), Spalten, RasterZeilen);
    EXPECT_FALSE(p.Fehlerfrei());
    const TGleisplanEnde erwartet = n < 2                ? TGleisplanEnde::VorzeitigKopf
                                    : n < 2 + 30         ? TGleisplanEnde::VorzeitigElemente
                                    : n < texteAb        ? TGleisplanEnde::VorzeitigDrehscheibe
                                    : n < schalterAb     ? TGleisplanEnde::VorzeitigTexte
                                                         : TGleisplanEnde::VorzeitigSchalter;
    EXPECT_EQ(p.Ende, erwartet);
    // Whole element records are (n − 2) / 15, capped at the two written; the text and switch
    // counts use 7- and 8-line records after their count line.
    const int elemente = n < 2 ? 0 : qMin(2, (n - 2) / 15);
    const int texte = n <= texteAb ? 0 : qMin(2, (n - texteAb - 1) / 7);
    const int schalter = n <= schalterAb ? 0 : qMin(2, (n - schalterAb - 1) / 8);
    EXPECT_EQ(p.Elemente.size(), elemente);
    EXPECT_EQ(p.Texte.size(), texte);
    EXPECT_EQ(p.Schalter.size(), schalter);
    for (int i = 0; i < p.Elemente.size(); ++i) EXPECT_EQ(p.Elemente[i].Name, ganz.Elemente[i].Name);
    // When the cut falls inside an element record, the reader keeps the name from that record's
    // first line in AbgeschnittenName.
    if (erwartet == TGleisplanEnde::VorzeitigElemente && n > 2 + 15 * elemente) {
      EXPECT_EQ(p.AbgeschnittenName, ganz.Elemente[elemente].Name);
    }
  }
}

TEST(GleisplanFormat, SchreibtDieZeilenDieEsGelesenHat) {
  // A plan in the form this program writes it: read and written again, line for line. Every kind
  // of record, both inversion flags, a program name, a turntable and labels and switches with
  // named and numbered colours.
  const QStringList label2 = {"00300001000006000022", "", "MS Sans Serif", "008", "$00123456", "FFFF", "clBtnFace"};
  QStringList z = Plan({Satz("Element_Gleis_021_0002_0003", 21, 2, 3, 5),
                        Satz("Element_Weiche_062_0003_0003", 62, 60, 33, 96, 12, "110", QString(), "Prog Süd"),
                        Satz("Element_LokAnz_099_0010_0004", 101, 10, 4)},
                       {Label, label2}, {Taster, Schalter});
  // Index 47 is the first turntable line after three records (2 + 45); it turns the turntable on
  // at left 120, top 45.
  z[2 + 45] = "Drehscheibe";
  z[2 + 46] = "120";
  z[2 + 47] = "045";
  const TGleisplanInhalt p = GleisplanLesen(z, Spalten, RasterZeilen);
  ASSERT_TRUE(p.Fehlerfrei());
  EXPECT_TRUE(p.DrehscheibeVorhanden);
  EXPECT_EQ(p.DrehscheibeLinks, 120);
  EXPECT_EQ(p.DrehscheibeOben, 45);
  // Writing the plan that was read gives back every line unchanged.
  EXPECT_EQ(GleisplanZeilen(p), z);
}

TEST(GleisplanFormat, GeschriebeneSaetzeLiestDerLeserGleich) {
  // Records as the plan gathers them, written and read back: the same values, field by field, for
  // each section; and an empty plan gives the seven lines of a new plan.
  TGleisplanInhalt a;
  TGleisplanElement e;
  e.Name = "Element_Signal_003_0004_0005";
  e.GleisBildNr = 3;
  e.GleisKontaktNr = 17;
  e.MagnetArtNr = 250;
  e.Stellung = 1;
  e.StellungDrehen = true;
  e.NichtRelevant2 = true;
  e.HaltestelleNr = 4;
  e.StellungDrehen1 = true;
  e.MagnetArtNr0 = 8;
  e.MagnetArtNr1 = 9;
  e.PosX = 4;
  e.PosY = 5;
  a.Elemente << e;
  TGleisplanText t;
  t.Links = 640, t.Oben = 12, t.Breite = 95, t.Hoehe = 20;
  t.Text = "Gleis 1 – Nord";
  t.SchriftName = "Arial";
  t.SchriftGroesse = 12;
  t.SchriftFarbe = clRed;
  t.SchriftStil = 5;
  t.Farbe = TColor(0x00ABCDEF);
  a.Texte << t;
  TGleisplanSchalter s;
  s.Links = 7, s.Oben = 480;
  s.TasterSchalter = 202;
  s.BildNr = 6;
  s.MagnetArtNummer = 123;
  s.Farbe = clLime;
  s.SchriftGroesse = 9;
  s.SchriftFarbe = clNavy;
  s.SchriftStil = 8;
  s.SchriftName = "Courier New";
  s.Beschriftung = "AN";
  a.Schalter << s;
  a.DrehscheibeLinks = 300;
  a.DrehscheibeOben = 7;

  // The reader sees written lines the same as file lines; the defaults for version, grid and flags
  // come from GleisplanZeilen.
  const TGleisplanInhalt b = GleisplanLesen(GleisplanZeilen(a), Spalten, RasterZeilen);
  ASSERT_TRUE(b.Fehlerfrei());
  EXPECT_EQ(b.Version, 23);
  ASSERT_EQ(b.Elemente.size(), 1);
  const TGleisplanElement &e2 = b.Elemente[0];
  EXPECT_EQ(e2.Name, e.Name);
  EXPECT_EQ((QList<qint32>{e2.GleisBildNr, e2.GleisKontaktNr, e2.MagnetArtNr, e2.Stellung, e2.HaltestelleNr,
                           e2.MagnetArtNr0, e2.MagnetArtNr1, e2.PosX, e2.PosY}),
            (QList<qint32>{3, 17, 250, 1, 4, 8, 9, 4, 5}));
  EXPECT_EQ((QList<bool>{e2.StellungDrehen, e2.NichtRelevant1, e2.NichtRelevant2, e2.StellungDrehen0,
                         e2.StellungDrehen1}),
            (QList<bool>{true, false, true, false, true}));
  ASSERT_EQ(b.Texte.size(), 1);
  const TGleisplanText &t2 = b.Texte[0];
  EXPECT_EQ((QList<qint32>{t2.Links, t2.Oben, t2.Breite, t2.Hoehe, t2.SchriftGroesse}),
            (QList<qint32>{640, 12, 95, 20, 12}));
  EXPECT_EQ(t2.Text, t.Text);
  EXPECT_EQ(t2.SchriftName, "Arial");
  EXPECT_EQ(t2.SchriftFarbe, clRed);
  EXPECT_EQ(t2.SchriftStil, 5);
  EXPECT_EQ(t2.Farbe, TColor(0x00ABCDEF));
  ASSERT_EQ(b.Schalter.size(), 1);
  const TGleisplanSchalter &s2 = b.Schalter[0];
  EXPECT_EQ((QList<qint32>{s2.Links, s2.Oben, s2.TasterSchalter, s2.BildNr, s2.MagnetArtNummer, s2.SchriftGroesse}),
            (QList<qint32>{7, 480, 202, 6, 123, 9}));
  EXPECT_EQ(s2.Farbe, clLime);
  EXPECT_EQ(s2.SchriftFarbe, clNavy);
  EXPECT_EQ(s2.SchriftStil, 8);
  EXPECT_EQ(s2.SchriftName, "Courier New");
  EXPECT_EQ(s2.Beschriftung, "AN");
  // The turntable was never switched on, but its left and top are still written and read back.
  EXPECT_FALSE(b.DrehscheibeVorhanden);
  EXPECT_EQ(b.DrehscheibeLinks, 300);
  EXPECT_EQ(b.DrehscheibeOben, 7);

  // An empty plan is the header, a zero count, the three turntable lines and two zero counts.
  EXPECT_EQ(GleisplanZeilen(TGleisplanInhalt{}),
            (QStringList{Kopf, "Anzahl elemente : 000", "Keine Drehscheibe", "100", "100", "000 Anzahl texte",
                         "000 Anzahl Schalter"}));
}

TEST(GleisplanFormat, NegativeOrteWerdenAlsNullGeschrieben) {
  // A label or switch dragged past the top or left edge: "0000-12" could not be read back, so
  // places and sizes below 0 are written as 0 and the plan reads without an error.
  TGleisplanInhalt a;
  TGleisplanText t;
  t.Links = -5, t.Oben = -12, t.Breite = 40, t.Hoehe = -1;
  a.Texte << t;
  TGleisplanSchalter s;
  s.Links = -1, s.Oben = 30;
  a.Schalter << s;
  const QStringList z = GleisplanZeilen(a);
  // Index 6 is the first label line, after header, element count, three turntable lines and text
  // count; left, top and height read 0, width 40.
  EXPECT_EQ(z[6], "00000000000004000000");
  // Index 14 is the switch's first line, after the 7 label lines and the switch count at 13: left
  // 0, top 30.
  EXPECT_EQ(z[14], "0000000030");
  const TGleisplanInhalt b = GleisplanLesen(z, Spalten, RasterZeilen);
  EXPECT_TRUE(b.Fehlerfrei());
  ASSERT_EQ(b.Texte.size(), 1);
  EXPECT_EQ((QList<qint32>{b.Texte[0].Links, b.Texte[0].Oben, b.Texte[0].Hoehe}), (QList<qint32>{0, 0, 0}));
}

}  // namespace KALVATRON_DATEI
