// The record reader of the project settings file without the store and the windows: the lines of
// the golden sample (changed per case) in, the record, its field errors and its stopping error out.

#include "core/ProjektDateiFormat.h"
#include "plattform/TextDatei.h"

#include <functional>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Every case starts from a fresh copy of the sample, which must have 37 lines; the checks do not
// stop the test, so a wrong sample still shows up through the checks that follow.
QStringList Golden37() {
  QStringList z;
  EXPECT_TRUE(TextDateiLesen(QStringLiteral(KALVATRON_QUELLPFAD "/tests/core/golden/Anlage37.pro"), z));
  EXPECT_EQ(z.size(), 37);
  return z;
}

// Each error becomes "line field: text", and the errors are joined with " | "; no errors give the
// empty string, which is what "" means in the tables below.
QString Fehlertexte(const TProjektDateiInhalt &I) {
  QStringList t;
  for (const TProjektDateiFehler &f : I.Fehler) t << QString("%1 %2: %3").arg(f.Zeile).arg(f.Feld, f.Text);
  return t.join(" | ");
}

TEST(ProjektDateiFormat, GoldeneDateiGibtDenVollenDatensatz) {
  // Version 27 reads all 37 lines, so every field below comes from the file.
  const TProjektDateiInhalt I = ProjektDateiInhaltLesen(Golden37(), 27);
  EXPECT_FALSE(I.Abbruch);
  EXPECT_TRUE(I.Fehler.isEmpty()) << Fehlertexte(I).toStdString();
  EXPECT_EQ(I.NameInDatei, "Anlage");
  EXPECT_EQ(I.CentraleTyp, 3);
  EXPECT_EQ(I.AnzahlGleiskontakte, 64);
  EXPECT_EQ(I.AnzahlMagnetArtikel, 180);
  EXPECT_FALSE(I.SignaleOhneMagnetArtNrAnzeigen);
  EXPECT_EQ(I.LokAnzeigeEinstellung, "LoknameAnzeigen");
  EXPECT_EQ(I.PanelFarbe, "clBtnFace");
  EXPECT_EQ(I.MaxZugeInAutomatic, 3);
  EXPECT_EQ(I.UhrFensterLeft, 800);
  EXPECT_EQ(I.UhrFensterTop, 50);
  EXPECT_EQ(I.ZugdatenForm.Left, 200);
  EXPECT_EQ(I.ZugdatenForm.Top, 150);
  EXPECT_EQ(I.AblaufSteuerungAusfuhrenFensterLeft, 100);
  EXPECT_EQ(I.AblaufSteuerungAusfuhrenFensterTop, 200);
  EXPECT_EQ(I.FunktionsIconSatz, 1);
  EXPECT_EQ(I.FahrplanFensterKlein.Left, 153);
  EXPECT_EQ(I.FahrplanFensterKlein.Top, 345);
  EXPECT_EQ(I.SpeakersVolume[3], 100);
  EXPECT_EQ(I.SoundAusgabeName[3], QString::fromUtf8("Bahnhofsansage Süd"));
  EXPECT_EQ(I.SpeakersVolume[6], 20);
  // Lines 29 and 30 as written: the program folder behind "Loks" is the apply step's.
  EXPECT_EQ(I.VerzeichnisLokBilder, "Loks");
  EXPECT_EQ(I.VerzeichnisWagenBilder, "/home/anlage/Wagenbilder");
  EXPECT_FALSE(I.PowerOnByStart);
  EXPECT_EQ(I.InfoFensterPos, "0151017305551031_InfoFenster");
  EXPECT_EQ(I.InfoFenster.Left, 151);
  EXPECT_EQ(I.InfoFenster.Top, 173);
  EXPECT_EQ(I.InfoFenster.Hoehe, 555);
  EXPECT_EQ(I.InfoFenster.Breite, 1031);
  EXPECT_EQ(I.LogBuchFensterPos, "0327027002700400_LogBuchFenster");
  EXPECT_EQ(I.AlternativeLokDatenbank, "/media/usb/Fahrzeuge.lda");
  EXPECT_TRUE(I.FahrstrasseCheckAutomatisch);
}

// Each field that does not read is one error value (line, field, text), in reading order; the
// reading goes on, and values are as the file holds them (no store or screen limits).
TEST(ProjektDateiFormat, FeldfehlerAlsWerte) {
  struct TFall {
    const char *Name;
    std::function<void(QStringList &)> Aendern;
    QString Fehler; // as Fehlertexte gives them
    std::function<void(const TProjektDateiInhalt &)> Pruefen;
  };
  const QList<TFall> Faelle = {
      {"Zeilen 4 und 5 unlesbar",
       [](QStringList &z) {
         z[3] = "Anzahl Gleisbesetztmelder:1a2";
         z[4] = "Anzahl Magnetartikel     :x";
       },
       "4 GleiskontaktAnzahl: 1a2 | 5 MagnetArtikelAnzahl: x",
       [](const TProjektDateiInhalt &I) {
         EXPECT_EQ(I.AnzahlGleiskontakte, 1); // the digits before the bad character
         // A value with no leading digit reads as 0.
         EXPECT_EQ(I.AnzahlMagnetArtikel, 0);
       }},
      {"Zahlen über der Grenze des Speichers bleiben wie gelesen",
       [](QStringList &z) { z[3] = "Anzahl Gleisbesetztmelder:150"; }, "",
       [](const TProjektDateiInhalt &I) { EXPECT_EQ(I.AnzahlGleiskontakte, 150); }},
      {"Zeile 3 mit Ziffer 7", [](QStringList &z) { z[2] = "7 Centrale : ???"; }, "3 Protokol: 7",
       [](const TProjektDateiInhalt &I) { EXPECT_FALSE(I.CentraleTyp); }},
      {"Zeile 4 hexadezimal mit 0x ist kein Wert der Datei",
       [](QStringList &z) { z[3] = "Anzahl Gleisbesetztmelder:0x9"; }, "4 GleiskontaktAnzahl: 0x9",
       [](const TProjektDateiInhalt &I) { EXPECT_EQ(I.AnzahlGleiskontakte, 0); }},
      {"Zeile 14 Top unter dem Bildschirm, Zeile 18 Top unlesbar",
       [](QStringList &z) {
         z[13] = "0020001200";
         z[17] = "00100abcde";
       },
       "18 *18* AblaufSteuerungAusfuhrenForm.Top: abcde",
       [](const TProjektDateiInhalt &I) {
         EXPECT_EQ(I.ZugdatenForm.Top, 1200);
         EXPECT_EQ(I.AblaufSteuerungAusfuhrenFensterLeft, 100);
         EXPECT_FALSE(I.AblaufSteuerungAusfuhrenFensterTop) << "unset: the store keeps its value";
       }},
      {"Zeile 21 ganz unlesbar: ein Fehler je Feld",
       [](QStringList &z) { z[20] = "abc"; },
       "21 *21* FahrplanAusfuhrenFormMaxPosX: abc | 21 *21* FahrplanAusfuhrenFormMaxPosX: abc",
       [](const TProjektDateiInhalt &I) {
         // Neither field on the line reads, and each failure adds an error of its own with the
         // same field name and text.
         EXPECT_EQ(I.FahrplanFenster.Left, 0);
         EXPECT_FALSE(I.FahrplanFenster.Top);
       }},
      {"Lautstärke unlesbar", [](QStringList &z) { z[24] = "1x0Sound Mitte"; },
       "25 *25* SpeakersVolume[3]: 1x0Sound Mitte",
       [](const TProjektDateiInhalt &I) {
         // "1x0Sound Mitte" gives the volume 1 from the digits before the bad character, along
         // with an error for the field; the name on the line is read as "Sound Mitte".
         EXPECT_EQ(I.SpeakersVolume[3], 1);
         EXPECT_EQ(I.SoundAusgabeName[3], "Sound Mitte");
       }},
      {"Zeile 6 ohne Merker", [](QStringList &z) { z[5] = "LoknameAnzeigen"; }, "",
       [](const TProjektDateiInhalt &I) {
         EXPECT_TRUE(I.SignaleOhneMagnetArtNrAnzeigen);
         EXPECT_EQ(I.LokAnzeigeEinstellung, "LoknameAnzeigen");
       }},
      {"Logbuch links ausserhalb des Bildschirms",
       [](QStringList &z) { z[34] = "000-8027002700400_LogBuchFenster"; }, "",
       [](const TProjektDateiInhalt &I) { EXPECT_EQ(I.LogBuchFensterPos, "000-8027002700400_LogBuchFenster"); }},
  };
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    QStringList z = Golden37();
    f.Aendern(z);
    const TProjektDateiInhalt I = ProjektDateiInhaltLesen(z, 27);
    EXPECT_FALSE(I.Abbruch);
    EXPECT_EQ(Fehlertexte(I), f.Fehler);
    EXPECT_TRUE(I.FahrstrasseCheckAutomatisch) << "read to the end";
    f.Pruefen(I);
  }
}

// A position line that holds no number stops the reading there: the error names the line, the
// fields before it are read, none after it.
TEST(ProjektDateiFormat, PositionOhneZahlStopptDasLesen) {
  struct TFall {
    const char *Name;
    std::function<void(QStringList &)> Aendern;
    int Zeile;
    const char *Meldung;
    std::function<void(const TProjektDateiInhalt &)> Pruefen;
  };
  const QList<TFall> Faelle = {
      {"Zeile 12", [](QStringList &z) { z[11] = "01a4500080 Pos Uhr"; }, 12, "'01a45' ist kein gültiger Integerwert",
       [](const TProjektDateiInhalt &I) {
         EXPECT_EQ(I.MaxZugeInAutomatic, 3);
         EXPECT_EQ(I.UhrFensterTop, 0);
         EXPECT_EQ(I.AnzZeilenImProgramm, 0);
       }},
      {"Zeile 12, Top", [](QStringList &z) { z[11] = "00800 0x50 Pos Uhr"; }, 12, "' 0x50' ist kein gültiger Integerwert",
       [](const TProjektDateiInhalt &) {}},
      {"Zeile 20", [](QStringList &z) { z[19] = "eins"; }, 20, "'eins' ist kein gültiger Integerwert",
       [](const TProjektDateiInhalt &I) {
         EXPECT_EQ(I.AblaufSteuerungAusfuhrenFensterTop, 200);
         EXPECT_EQ(I.FahrplanFenster.Left, 0);
       }},
      {"nur 33 Zeilen: Zeile 34 leer", [](QStringList &z) { z = z.mid(0, 33); }, 34, "'' ist kein gültiger Integerwert",
       [](const TProjektDateiInhalt &I) {
         EXPECT_EQ(I.SpeakersVolume[6], 20);
         EXPECT_TRUE(I.InfoFensterPos.isEmpty());
       }},
      {"Zeile 35", [](QStringList &z) { z[34] = "03270270027O0400_LogBuchFenster"; }, 35,
       "'027O' ist kein gültiger Integerwert",
       [](const TProjektDateiInhalt &I) {
         EXPECT_EQ(I.InfoFensterPos, "0151017305551031_InfoFenster");
         EXPECT_TRUE(I.LogBuchFensterPos.isEmpty());
         EXPECT_TRUE(I.AlternativeLokDatenbank.isEmpty());
       }},
  };
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    QStringList z = Golden37();
    z[3] = "Anzahl Gleisbesetztmelder:x"; // a field error before the stop stays an error value
    f.Aendern(z);
    const TProjektDateiInhalt I = ProjektDateiInhaltLesen(z, 27);
    ASSERT_TRUE(I.Abbruch);
    EXPECT_EQ(I.Abbruch->Zeile, f.Zeile);
    EXPECT_EQ(I.Abbruch->Meldung, QString::fromUtf8(f.Meldung));
    EXPECT_EQ(Fehlertexte(I), "4 GleiskontaktAnzahl: x");
    EXPECT_FALSE(I.FahrstrasseCheckAutomatisch);
    f.Pruefen(I);
  }
}

// The version decides how many lines are read: 33 up to 20, 36 for 21, 37 above.
TEST(ProjektDateiFormat, ZeilenNachVersion) {
  const QStringList z = Golden37();
  const TProjektDateiInhalt v20 = ProjektDateiInhaltLesen(z.mid(0, 33), 20);
  EXPECT_FALSE(v20.Abbruch);
  EXPECT_TRUE(v20.InfoFensterPos.isEmpty());
  const TProjektDateiInhalt v21 = ProjektDateiInhaltLesen(z.mid(0, 36), 21);
  EXPECT_FALSE(v21.Abbruch);
  EXPECT_EQ(v21.AlternativeLokDatenbank, "/media/usb/Fahrzeuge.lda");
  EXPECT_FALSE(ProjektDateiInhaltLesen(z, 21).FahrstrasseCheckAutomatisch);
  // A version above 21 reads line 37 even when the file ends before it.
  const TProjektDateiInhalt v27 = ProjektDateiInhaltLesen(z.mid(0, 36), 27);
  EXPECT_FALSE(v27.Abbruch);
  EXPECT_FALSE(v27.FahrstrasseCheckAutomatisch);
}

TEST(ProjektDateiFormat, GeometrieDerZeilen34Und35) {
  struct TFall {
    const char *Text;
    bool Ok;
    int Left, Top, Hoehe, Breite;
    const char *Normal; // as the writer writes it
  };
  // A geometry is four four-digit fields, Left, Top, Hoehe and Breite; a field written "000-8"
  // takes five characters and gives 0, and the normalised form writes it as 0000; text without the
  // window suffix stays without it, and text that does not read (the letter O in "027O", or empty
  // text) is replaced by the default given.
  const TFall Faelle[] = {
      {"0151017305551031_InfoFenster", true, 151, 173, 555, 1031, "0151017305551031_InfoFenster"},
      {"000-8027002700400_LogBuchFenster", true, 0, 270, 270, 400, "0000027002700400_LogBuchFenster"},
      {"000-8000-806301031_InfoFenster", true, 0, 0, 630, 1031, "0000000006301031_InfoFenster"},
      {"0151017305551031", true, 151, 173, 555, 1031, "0151017305551031"},
      {"03270270027O0400_LogBuchFenster", false, 0, 0, 0, 0, "STANDARD"},
      {"", false, 0, 0, 0, 0, "STANDARD"},
  };
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Text);
    TProjektDateiGeometrie g;
    ASSERT_EQ(ProjektDateiGeometrieLesen(f.Text, g), f.Ok);
    if (f.Ok) {
      EXPECT_EQ(g.Left, f.Left);
      EXPECT_EQ(g.Top, f.Top);
      EXPECT_EQ(g.Hoehe, f.Hoehe);
      EXPECT_EQ(g.Breite, f.Breite);
    }
    EXPECT_EQ(ProjektDateiGeometrieNormalisieren(f.Text, "STANDARD"), f.Normal);
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
