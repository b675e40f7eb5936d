// The project settings file: reading sample files in a temporary program folder, the byte format
// of what is written, the order of the broadcast after line 3, and the vehicle database step.

#include "BusRekorder.h"
#include "DialogSkript.h"
#include "EinstellungenDienstProtokoll.h"
#include "LogBuchRekorder.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/LogBuchForm.h"
#include "core/Nachrichten.h"
#include "core/ProjektDatei.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Builds the path of a sample file in the source tree's golden folder by appending the name to the
// KALVATRON_QUELLPFAD string, so samples are read from the sources and not from the temporary
// program folder.
QString GoldenPfad(const QString &Name) {
  return QStringLiteral(KALVATRON_QUELLPFAD) + QStringLiteral("/tests/core/golden/") + Name;
}

// Returns the file's whole content, or an empty array when it cannot be opened, so a missing file
// compares equal to an empty one in the byte checks below.
QByteArray DateiBytes(const QString &Pfad) {
  QFile f(Pfad);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Loads the full 37-line sample; the read result is ignored, so a failed read gives an empty list,
// which BeispielDateien catches with its size assertion before changing any line.
QStringList Golden37() {
  QStringList z;
  TextDateiLesen(GoldenPfad("Anlage37.pro"), z);
  return z;
}

// Each test runs against its own temporary program folder, with the settings store and the
// recording service rebuilt by Zuruecksetzen, so no test sees another's files, dates or seams.
class ProjektDateiTest : public ::testing::Test {
protected:
  // The temporary folder must exist before the program path points at it; Data holds the vehicle
  // template and Projekte/Anlage is the folder that decides the project name.
  void SetUp() override {
    ASSERT_TRUE(Ordner.isValid());
    ProgrammPfadSetzen(Ordner.path());
    QDir(Ordner.path()).mkpath("Data");
    QDir(Ordner.path()).mkpath("Projekte/Anlage");
    Zuruecksetzen();
  }
  // Undoes what SetUp and Zuruecksetzen installed: the recording service, the fixed date and the
  // redirected program path, so later tests start from the program's own defaults.
  void TearDown() override {
    Dienst.reset();
    ProjektDateiDatumFestlegen(QString());
    ProgrammPfadSetzen(QString());
  }

  // The store and the seams as at program start, with a fixed date, screen and main window.
  void Zuruecksetzen() {
    EinstellungenInitialisieren();
    // Emplacing replaces any earlier recording service, which drops seams that a previous case or
    // test attached.
    Dienst.emplace();
    ProgrammVersion = "27";
    // Version number 27 makes the writer emit 37 lines, as ZeilenzahlNachVersion shows, which is
    // what the byte-for-byte golden comparison needs.
    ProgrammVersionNr = 27;
    // Four four-digit fields followed by a name; the same value in the first program test places
    // the log book at 327,270 with a size of 400 by 270.
    LogBuchFensterPos = "0327027002700400_LogBuchFenster";
    ProjektDateiDatumFestlegen("15.12.2026");
    Geladen.clear();
    auto &a = *Dienst;
    // A screen 1000 high: a Zugdaten top of 1200 is expected back as 950, 50 below this height.
    a.BeiBildschirmHoehe = [] { return 1000; };
    // Main window of 1400 by 900: a clock at 2000,500 is expected at 1300,780, so left lands 100
    // inside the width.
    a.BeiHauptfensterGroesse = [] { return QSize(1400, 900); };
    // Records each path the reader asks to load instead of loading it, and reports success, so the
    // vehicle database tests can compare Geladen with the expected file.
    a.BeiFahrzeugDatenbankLaden = [this](const QString &Datei) {
      Geladen << Datei;
      return true;
    };
  }

  QString Pfad(const QString &Relativ) const { return Ordner.path() + "/" + Relativ; }
  // Creates the parent folders first, because the writer is not expected to make them;
  // SchreibfehlerWirdGemeldet shows writing into a missing folder fails.
  void Schreiben(const QString &Relativ, const QStringList &Zeilen) {
    QDir().mkpath(QFileInfo(Pfad(Relativ)).absolutePath());
    ASSERT_TRUE(TextDateiSchreiben(Pfad(Relativ), Zeilen));
  }
  // Returns an empty list when the file cannot be read, so checks on a missing file fail on size
  // or index rather than on content.
  QStringList Zeilen(const QString &Relativ) const {
    QStringList z;
    TextDateiLesen(Pfad(Relativ), z);
    return z;
  }

  QTemporaryDir Ordner;
  QStringList Geladen;
  // Optional so that Zuruecksetzen can destroy and rebuild the service between table cases, and
  // TearDown can drop it before the program path is cleared.
  std::optional<TEinstellungenDienstProtokoll<>> Dienst;
};

// Relative to the program folder; Pfad turns it into the absolute path that ProjektDateiLesen and
// ProjektDateiSchreiben take.
const QString AnlagePro = QStringLiteral("Projekte/Anlage/Anlage.pro");

// ---- Sample files, one table ----
struct TFall {
  const char *Name;
  std::function<void(QStringList &)> Aendern;   // from the full 37-line sample
  // The expected return of ProjektDateiLesen; false marks a line that stops the reading, after
  // which the file must be left as it was.
  bool Ergebnis;
  QStringList Boxen;                             // texts of the boxes shown, in order
  // Receives the file's lines after the reading, so a case can check both the store and what was
  // written back.
  std::function<void(const QStringList &Geschrieben)> Pruefen;
};

// Each case starts from the 37-line golden sample, changes a few lines, reads the result and
// compares the boxes shown, the store and the written lines.
TEST_F(ProjektDateiTest, BeispielDateien) {
  // Every box from a line that is skipped but does not stop the reading ends with this text;
  // stopping boxes are only matched by substring.
  const QString fehlerEnde = QStringLiteral("\r Fehler im ProjektDatei.  ");
  const QList<TFall> Faelle = {
      {"volle Datei", [](QStringList &) {}, true, {},
       [](const QStringList &g) {
         // The full sample fills every field the reader knows, so this case also acts as a map
         // from sample lines to store fields.
         EXPECT_EQ(CentraleTyp, 3);
         EXPECT_EQ(AnzahlGleiskontakte, 64);
         EXPECT_EQ(AnzahlMagnetArtikel, 180);
         EXPECT_FALSE(SignaleOhneMagnetArtNrAnzeigen);
         EXPECT_EQ(LokAnzeigeEinstellung, "LoknameAnzeigen");
         EXPECT_TRUE(RasterAnzeigen);
         EXPECT_EQ(PanelFarbe, "clBtnFace");
         EXPECT_FALSE(SignalSchalten);
         EXPECT_EQ(MaxZugeInAutomatic, 3);
         EXPECT_EQ(UhrFensterLeft, 800);
         EXPECT_EQ(UhrFensterTop, 50);
         EXPECT_EQ(AnzZeilenImProgramm, 4711);
         EXPECT_EQ(ZugdatenFormLeft, 200);
         EXPECT_EQ(ZugdatenFormTop, 150);
         EXPECT_TRUE(AlleLokfunktionenAusschalten);
         EXPECT_EQ(FunktionenOnOffDelay, 300);
         EXPECT_EQ(AutomaticDelay, 1500);
         EXPECT_EQ(AblaufSteuerungAusfuhrenFensterLeft, 100);
         EXPECT_EQ(AblaufSteuerungAusfuhrenFensterTop, 200);
         EXPECT_EQ(FunktionsIconSatz, 1);
         EXPECT_EQ(FahrplanFensterLeft, 91);
         EXPECT_EQ(FahrplanFensterTop, 293);
         EXPECT_EQ(FahrplanFensterKleinLeft, 153);
         EXPECT_EQ(FahrplanFensterKleinTop, 345);
         EXPECT_EQ(SpeakersVolume[1], 75);
         EXPECT_EQ(SpeakersVolume[3], 100);
         EXPECT_EQ(SoundAusgabeName[3], QString::fromUtf8("Bahnhofsansage Süd"));
         EXPECT_EQ(VerzeichnisLokBilder, ProgrammPfad() + "Loks");
         EXPECT_EQ(VerzeichnisWagenBilder, "/home/anlage/Wagenbilder");
         EXPECT_TRUE(Zeile31Merker);
         EXPECT_TRUE(HaltestellenEditorBeimLadenFullen);
         EXPECT_FALSE(PowerOnByStart);
         EXPECT_EQ(InfoFensterPos, "0151017305551031_InfoFenster");
         EXPECT_EQ(AlternativeLokDatenbank, "/media/usb/Fahrzeuge.lda");
         EXPECT_TRUE(FahrstrasseCheckAutomatisch);
         EXPECT_TRUE(FahrzeugDatenbankGeladen);
         // A full file is written back with all 37 lines, matching version 27.
         EXPECT_EQ(g.size(), 37);
       }},
      {"33 Zeilen: Zeile 34 leer stoppt das Lesen",
       [](QStringList &z) { z = z.mid(0, 33); }, false,
       {QString::fromUtf8("'' ist kein gültiger Integerwert")},
       [](const QStringList &) { EXPECT_FALSE(FahrzeugDatenbankGeladen); }},
      {"36 Zeilen: Zeile 37 kommt hinzu",
       [](QStringList &z) { z.removeLast(); }, true, {},
       [](const QStringList &g) {
         EXPECT_FALSE(FahrstrasseCheckAutomatisch);
         ASSERT_EQ(g.size(), 37);
         EXPECT_EQ(g[36], ". FahrstrasseCheckAutomatisch aus");
       }},
      {"Zeile 4 mit 0x9",
       [](QStringList &z) { z[3] = "Anzahl Gleisbesetztmelder:0x9"; }, true,
       {QString::fromUtf8("ProjektDatei - GleiskontaktAnzahl kann nicht geladen werden. ! 0x9") + fehlerEnde},
       [](const QStringList &g) {
         // An unreadable count shows a box, leaves the count at 0 and is written back zero-padded
         // to three digits.
         EXPECT_EQ(AnzahlGleiskontakte, 0);
         EXPECT_EQ(g[3], "Anzahl Gleisbesetztmelder:000");
       }},
      {"Zeilen 4 und 5 unlesbar: nur Zeile 5 wird gezeigt",
       [](QStringList &z) {
         z[3] = "Anzahl Gleisbesetztmelder:1a2";
         z[4] = "Anzahl Magnetartikel     :x";
       },
       true, {QString::fromUtf8("ProjektDatei - MagnetArtikelAnzahl kann nicht geladen werden. ! x") + fehlerEnde},
       [](const QStringList &) {
         EXPECT_EQ(AnzahlGleiskontakte, 1);
         EXPECT_EQ(AnzahlMagnetArtikel, 0);
       }},
      {"Zahlen in Spalten 27-29 zu gross",
       [](QStringList &z) {
         z[3] = "Anzahl Gleisbesetztmelder:150";
         z[4] = "Anzahl Magnetartikel     :999";
       },
       true, {},
       [](const QStringList &g) {
         // Counts above the limits are cut: 150 becomes 96 and 999 becomes 250, each written back
         // in the three columns after the colon.
         EXPECT_EQ(AnzahlGleiskontakte, 96);
         EXPECT_EQ(AnzahlMagnetArtikel, 250);
         EXPECT_EQ(g[3], "Anzahl Gleisbesetztmelder:096");
         EXPECT_EQ(g[4], "Anzahl Magnetartikel     :250");
       }},
      {"Zeile 6 ohne Merker",
       [](QStringList &z) { z[5] = "LoknameAnzeigen"; }, true, {},
       [](const QStringList &g) {
         // Without the leading marker digit the flag is on, and the writer puts the marker back as
         // "1" in front of the text.
         EXPECT_TRUE(SignaleOhneMagnetArtNrAnzeigen);
         EXPECT_EQ(LokAnzeigeEinstellung, "LoknameAnzeigen");
         EXPECT_EQ(g[5], "1LoknameAnzeigen");
       }},
      {"Zeile 12: Uhr innerhalb des Hauptfensters",
       [](QStringList &z) { z[11] = "0200005000 Pos Uhr"; }, true, {},
       [](const QStringList &g) {
         // The clock at 2000,500 lies outside the 1400 by 900 main window and is moved to
         // 1300,780, which the writer stores as two five-digit fields.
         EXPECT_EQ(UhrFensterLeft, 1300);
         EXPECT_EQ(UhrFensterTop, 780);
         EXPECT_EQ(g[11], "0130000780 Pos Uhr");
       }},
      {"Zeile 12 ohne Zahl stoppt das Lesen",
       [](QStringList &z) { z[11] = "01a4500080 Pos Uhr"; }, false,
       {QString::fromUtf8("'01a45' ist kein gültiger Integerwert")},
       [](const QStringList &) { EXPECT_FALSE(FahrzeugDatenbankGeladen); }},
      {"Zeile 14: Top unter dem Bildschirm, Zeile 18 Top unlesbar",
       [](QStringList &z) {
         z[13] = "0020001200";
         z[17] = "00100abcde";
       },
       true,
       {QString::fromUtf8("ProjektDatei - *18* AblaufSteuerungAusfuhrenForm.Top kann nicht geladen werden. ! abcde") +
        fehlerEnde},
       [](const QStringList &) {
         EXPECT_EQ(ZugdatenFormTop, 950);
         EXPECT_EQ(AblaufSteuerungAusfuhrenFensterLeft, 100);
         EXPECT_EQ(AblaufSteuerungAusfuhrenFensterTop, 0); // unchanged
       }},
      {"Zeilen 29 und 30 mit Loks und Wagen",
       [](QStringList &z) { z[29] = "Wagen"; }, true, {},
       [](const QStringList &g) {
         EXPECT_EQ(VerzeichnisLokBilder, ProgrammPfad() + "Loks");
         EXPECT_EQ(VerzeichnisWagenBilder, ProgrammPfad() + "Wagen");
         // Relative names are written back as read, not as the expanded paths held in the store.
         EXPECT_EQ(g[28], "Loks");
         EXPECT_EQ(g[29], "Wagen");
       }},
      {"Zeilen 29 und 30 mit Ordnern",
       [](QStringList &z) {
         z[28] = "/home/anlage/Loks";
         z[29] = "D:\\Bilder\\Wagen";
       },
       true, {},
       [](const QStringList &g) {
         EXPECT_EQ(VerzeichnisLokBilder, "/home/anlage/Loks");
         EXPECT_EQ(g[28], "/home/anlage/Loks");
         EXPECT_EQ(g[29], "D:\\Bilder\\Wagen");
       }},
      {"Zeile 3 mit Ziffer 7",
       [](QStringList &z) { z[2] = "7 Centrale : ???"; }, true,
       {QString::fromUtf8("ProjektDatei - Protokol kann nicht geladen werden. ! 7") + fehlerEnde},
       [](const QStringList &g) {
         // An unknown protocol digit falls back to type 0, and the writer replaces the whole line
         // with that type's text.
         EXPECT_EQ(CentraleTyp, 0);
         EXPECT_EQ(g[2], "0 Centrale : IB-Twin-Center");
       }},
      {"Lautstärke unlesbar",
       [](QStringList &z) { z[24] = "1x0Sound Mitte"; }, true,
       {QString::fromUtf8("ProjektDatei - *25* SpeakersVolume[3] kann nicht geladen werden. ! 1x0Sound Mitte") +
        fehlerEnde},
       [](const QStringList &) {
         // The volume takes the 1 at the front, the name is read from the fourth column on, and
         // the line still gives a box.
         EXPECT_EQ(SpeakersVolume[3], 1);
         EXPECT_EQ(SoundAusgabeName[3], "Sound Mitte");
       }},
      {"unbekannte Farbe bleibt als Text",
       [](QStringList &z) { z[8] = "Color clRegenbogen"; }, true, {},
       [](const QStringList &g) {
         // An unknown colour name is kept as text and written back unchanged; only the conversion
         // to TColor gives the fixed value the test expects.
         EXPECT_EQ(PanelFarbe, "clRegenbogen");
         EXPECT_EQ(PanelFarbeAlsTColor(), TColor(0x00DBF8AB));
         EXPECT_EQ(g[8], "Color clRegenbogen");
       }},
      {"Logbuch links ausserhalb des Bildschirms",
       [](QStringList &z) { z[34] = "000-8027002700400_LogBuchFenster"; }, true, {},
       [](const QStringList &g) { EXPECT_EQ(g[34], "0000027002700400_LogBuchFenster"); }},
      {"Zeile 35 ohne Zahl stoppt das Lesen",
       [](QStringList &z) { z[34] = "03270270027O0400_LogBuchFenster"; }, false,
       {QString::fromUtf8("'027O' ist kein gültiger Integerwert")}, [](const QStringList &) {}},
  };

  // Zuruecksetzen at the top of each pass gives every case a fresh store and seams, so values read
  // by one case do not carry over to the next.
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    Zuruecksetzen();
    QStringList z = Golden37();
    ASSERT_EQ(z.size(), 37);
    f.Aendern(z);
    Schreiben(AnlagePro, z);
    // Taken after writing the changed sample, so a stopped reading can be checked to have left the
    // exact bytes in place.
    const QByteArray vorher = DateiBytes(Pfad(AnlagePro));
    bool ergebnis;
    QStringList gezeigt;
    {
      // The script lives only in this block, so the texts shown are collected before it is
      // destroyed and no later box is attributed to this case.
      TDialogSkript d;
      d.AllesBeantworten(mrOk);
      ergebnis = ProjektDateiLesen(Pfad(AnlagePro));
      gezeigt = d.GezeigteTexte();
    }
    EXPECT_EQ(ergebnis, f.Ergebnis);
    // On a count mismatch the message lists every text shown, joined by " | ".
    EXPECT_EQ(gezeigt.size(), f.Boxen.size()) << gezeigt.join(" | ").toStdString();
    for (int i = 0; i < qMin(gezeigt.size(), f.Boxen.size()); ++i) {
      // Boxes from skipped lines must match exactly; boxes from a stopping line only need to
      // contain the expected text.
      if (f.Ergebnis) {
        EXPECT_EQ(gezeigt[i], f.Boxen[i]);
      } else {
        EXPECT_TRUE(gezeigt[i].contains(f.Boxen[i])) << gezeigt[i].toStdString();
      }
    }
    if (!f.Ergebnis) {
      EXPECT_EQ(DateiBytes(Pfad(AnlagePro)), vorher) << "a stopped reading writes nothing";
    }
    f.Pruefen(Zeilen(AnlagePro));
  }
}

// A missing file is created with the new-project lines, read without a box and written back.
TEST_F(ProjektDateiTest, FehlendeDateiWirdErstelltGelesenUndZurueckgeschrieben) {
  QDir(Ordner.path()).mkpath("Projekte/Default");
  const QString pro = Pfad("Projekte/Default/Default.pro");
  QByteArray erstellt;
  // Snapshots the file when the panel colour step runs; the test expects it to still be the
  // freshly created new-project file, before the write-back.
  Dienst->BeiPanelFarbeMalen = [&] { erstellt = DateiBytes(pro); };
  TDialogSkript d;
  ASSERT_TRUE(ProjektDateiLesen(pro));
  EXPECT_EQ(erstellt, DateiBytes(GoldenPfad("NeuesProjekt.pro")));
  EXPECT_EQ(DateiBytes(pro), DateiBytes(GoldenPfad("NeuesProjektGelesen.pro")));
  EXPECT_EQ(ProjektName, "Default");
  EXPECT_TRUE(PowerOnByStart); // a new file's line 32 means "on"
  EXPECT_TRUE(Geladen.isEmpty()); // no database and no template
}

// Read a full file and write it back: the bytes are the same.
TEST_F(ProjektDateiTest, GoldeneDateiBleibtByteGleich) {
  // An empty golden file would make the equality checks pass trivially, hence the assertion.
  const QByteArray golden = DateiBytes(GoldenPfad("Anlage37.pro"));
  ASSERT_FALSE(golden.isEmpty());
  QFile f(Pfad(AnlagePro));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(golden);
  f.close();
  TDialogSkript d;
  ASSERT_TRUE(ProjektDateiLesen(Pfad(AnlagePro)));
  EXPECT_EQ(DateiBytes(Pfad(AnlagePro)), golden);
  // The writer alone gives the same bytes.
  ASSERT_TRUE(ProjektDateiSchreiben(Pfad(AnlagePro)));
  // Writing again from the store, without a new reading, must reproduce the same bytes.
  EXPECT_EQ(DateiBytes(Pfad(AnlagePro)), golden);
}

// Line 1 carries today's date as dd.MM.yyyy also under an English locale (whose short form is
// "12/15/26": a "/" would nest a backup's folder), in a created file and in a rewritten one.
TEST_F(ProjektDateiTest, DatumInZeile1AlsTagMonatJahrUnabhaengigVomGebietsschema) {
  // The old values are kept so the process environment can be restored at the end of the test.
  const QByteArray altLang = qgetenv("LANG"), altAll = qgetenv("LC_ALL");
  qputenv("LANG", "en_US.UTF-8");
  qputenv("LC_ALL", "en_US.UTF-8");
  const QLocale altStandard;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  // Clearing the fixed date makes the reader use the real current date, which is what the locale
  // check is about.
  ProjektDateiDatumFestlegen(QString());
  const QString heute = QDate::currentDate().toString("dd.MM.yyyy");
  TDialogSkript d;
  // Projekte/Anlage exists but holds no Anlage.pro, so the reading creates the file, reads it and
  // writes it back.
  ASSERT_TRUE(ProjektDateiLesen(Pfad(AnlagePro))); // created, read and written back
  const QStringList gelesen = Zeilen(AnlagePro);
  ASSERT_FALSE(gelesen.isEmpty());
  EXPECT_EQ(gelesen[0], QString::fromUtf8("Projekt Anlage geändert ") + heute);
  EXPECT_EQ(ProjektDateiNeueZeilen("Anlage", ProjektDateiDatum())[0], "Projekt Anlage erstellt " + heute);
  EXPECT_TRUE(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d{4}$").match(ProjektDateiDatum()).hasMatch())
      << ProjektDateiDatum().toStdString();
  QLocale::setDefault(altStandard);
  // A variable that was unset before is unset again rather than set to an empty value.
  for (const auto &[name, wert] : {std::pair{"LANG", altLang}, {"LC_ALL", altAll}})
    wert.isNull() ? qunsetenv(name) : qputenv(name, wert);
}

TEST_F(ProjektDateiTest, ZeilenzahlNachVersion) {
  // Version 20 gives 33 lines new and written, 21 gives 36 and 36, and 27 gives 36 new lines but
  // 37 written.
  for (const auto &[version, neu, geschrieben] : {std::tuple{20, 33, 33}, {21, 36, 36}, {27, 36, 37}}) {
    ProgrammVersionNr = version;
    EXPECT_EQ(ProjektDateiNeueZeilen("P", "1.1.2026").size(), neu) << version;
    EXPECT_EQ(ProjektDateiZeilen("P", "1.1.2026").size(), geschrieben) << version;
  }
}

// Negative or huge positions keep their fixed columns, so the file stays readable.
TEST_F(ProjektDateiTest, PositionenBleibenInIhrenSpalten) {
  // Values outside the fields: negatives are written as zeros and the top of 123456 as 99999, the
  // largest five-digit value.
  UhrFensterLeft = -12;
  UhrFensterTop = 123456;
  ZugdatenFormLeft = -1;
  // Two fields are negative here; each is written as 0000, leaving the last two fields 0630 and
  // 1031 unchanged.
  InfoFensterPos = "000-8000-806301031_InfoFenster";
  const QStringList z = ProjektDateiZeilen("P", "1.1.2026");
  EXPECT_EQ(z[11], "0000099999 Pos Uhr");
  EXPECT_EQ(z[13].left(5), "00000");
  EXPECT_EQ(z[33], "0000000006301031_InfoFenster");
}

// ---- The folder decides, not line 2 ----
TEST_F(ProjektDateiTest, Zeile2AndersAlsOrdner) {
  QStringList z = Golden37();
  z[1] = "Anderes";
  Schreiben(AnlagePro, z);
  QDir(Ordner.path()).mkpath("Projekte/Anderes");
  QStringList namen;
  Dienst->BeiProjektLabelSetzen = [&](const QString &t) { namen << t; };
  TDialogSkript d;
  ASSERT_TRUE(ProjektDateiLesen(Pfad(AnlagePro)));
  EXPECT_EQ(ProjektName, "Anlage");
  EXPECT_EQ(ProjektNameInDatei, "Anderes");
  EXPECT_EQ(namen, QStringList{"Anderes"});
  EXPECT_EQ(Zeilen(AnlagePro)[1], "Anlage");
  EXPECT_TRUE(QDir(Pfad("Projekte/Anderes")).isEmpty()) << "nothing is written into the other project";
}

TEST_F(ProjektDateiTest, Zeile2MitPfadAusDemOrdnerHeraus) {
  QStringList z = Golden37();
  z[1] = "..\\..\\Fremd";
  z[0] = "Projekt ..\\..\\Fremd geändert 1.1.2020";
  Schreiben(AnlagePro, z);
  const QStringList vorher = QDir(Ordner.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  const QStringList projekte = QDir(Pfad("Projekte")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  TDialogSkript d;
  ASSERT_TRUE(ProjektDateiLesen(Pfad(AnlagePro)));
  EXPECT_EQ(ProjektName, "Anlage");
  EXPECT_EQ(QDir(Ordner.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), vorher);
  EXPECT_EQ(QDir(Pfad("Projekte")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), projekte);
  EXPECT_FALSE(QFileInfo::exists(QDir(Ordner.path()).absoluteFilePath("../Fremd")));
  const QStringList g = Zeilen(AnlagePro);
  EXPECT_EQ(g[0], QString::fromUtf8("Projekt Anlage geändert 15.12.2026"));
  EXPECT_EQ(g[1], "Anlage");
}

// ---- WM_PROJEKTNAME after line 3 and before line 4 ----
// Writes each WM_PROJEKTNAME into the protocol, with the number of contacts at that moment.
class TBusSonde : public TBusRekorder {
public:
  // Only WM_PROJEKTNAME is recorded; the lambda holds Protokoll by reference, so that list must
  // outlive the probe.
  TBusSonde(QStringList &Protokoll) : TBusRekorder("BusSonde", {WM_PROJEKTNAME}) {
    BeiEmpfang = [&Protokoll](const TNachricht &N) {
      Protokoll << QString("WM_PROJEKTNAME %1 %2 %3 Gleiskontakte=%4")
                       .arg(N.Text)
                       .arg(N.WParam)
                       .arg(N.LParam)
                       .arg(AnzahlGleiskontakte);
    };
  }
};

TEST_F(ProjektDateiTest, ProjektnameWirdNachZeile3Gesendet) {
  Schreiben(AnlagePro, Golden37());
  AnzahlGleiskontakte = 42; // the value before line 4 is read
  QStringList protokoll;
  auto &a = *Dienst;
  a.BeiProtokolLabelSetzen = [&](const QString &t) { protokoll << "Label " + t; };
  a.BeiProtokolBildSetzen = [&](qint32 t) { protokoll << QString("Bild %1").arg(t); };
  TBusSonde sonde(protokoll);
  TDialogSkript d;
  ASSERT_TRUE(ProjektDateiLesen(Pfad(AnlagePro)));
  EXPECT_EQ(protokoll, (QStringList{"Label Centrale : Ecos 2", "WM_PROJEKTNAME Anlage 0 3 Gleiskontakte=42",
                                    "Bild 3"}));
  EXPECT_EQ(AnzahlGleiskontakte, 64);
}

TEST_F(ProjektDateiTest, KeinProjektnameOhneLesbareZeile3) {
  QStringList z = Golden37();
  z[2] = "X Centrale : Ecos 2";
  Schreiben(AnlagePro, z);
  QStringList protokoll;
  TBusSonde sonde(protokoll);
  TDialogSkript d;
  d.Erwarte("Protokol kann nicht geladen werden. ! X");
  ASSERT_TRUE(ProjektDateiLesen(Pfad(AnlagePro)));
  EXPECT_TRUE(protokoll.isEmpty());
}

// ---- The end of the reading: store and windows ----
TEST_F(ProjektDateiTest, AbschlussSchritte) {
  Schreiben(AnlagePro, Golden37());
  // Set before reading so the test can show that the end of the reading clears it.
  Verbunden = true;
  QStringList schritte;
  auto &a = *Dienst;
  a.BeiPanelFarbeMalen = [&] { schritte << "Farbe"; };
  a.BeiFahrzeugDatenbankLabelSetzen = [&](const QString &t) { schritte << "Label " + t; };
  a.BeiImageListErstellen = [&] { schritte << "Bilder"; };
  a.BeiAlternativeCheckBoxSetzen = [&](bool an) { schritte << QString("CheckBox %1").arg(an); };
  a.BeiMaxZugeInAutomaticAnzeigen = [&](qint32 n) { schritte << QString("Max %1").arg(n); };
  a.BeiNichtVerbundenAnzeigen = [&](const QString &t) { schritte << "Status " + t; };
  TDialogSkript d;
  d.AllesBeantworten(mrOk); // the alternative database and the template are missing: no box
  ASSERT_TRUE(ProjektDateiLesen(Pfad(AnlagePro)));
  EXPECT_EQ(schritte, (QStringList{"Max 3", "CheckBox 1", "Farbe", "Label /media/usb/Fahrzeuge.lda", "Bilder",
                                   "Status Nicht verbunden mit Ecos 2 "}));
  EXPECT_TRUE(d.GezeigteTexte().isEmpty());
  EXPECT_FALSE(Verbunden);
  EXPECT_TRUE(FahrzeugDatenbankGeladen);
}

// ---- The vehicle database ----
struct TDatenbankFall {
  const char *Name;
  bool Alternative;       // line 36 names an alternative database
  bool AlternativeDa;     // ... and it exists
  bool EigeneDa;          // Fahrzeuge20.lda of the project exists
  bool VorlageDa;         // Data/Default.lda exists
  const char *Geladen;    // "alt", "eigene" or "" (nothing loaded)
  const char *Box;        // text of the box, "" for none
};

TEST_F(ProjektDateiTest, FahrzeugDatenbank) {
  const QString alt = Pfad("Extern/Fahrzeuge.lda");
  const QString eigene = Pfad("Projekte/Anlage/Fahrzeuge20.lda");
  const QString vorlage = Pfad("Data/Default.lda");
  const QList<TDatenbankFall> Faelle = {
      {"eigene", false, false, true, true, "eigene", ""},
      {"alternative", true, true, true, true, "alt", ""},
      {"alternative fehlt, eigene da", true, false, true, true, "eigene", "Alternative Fahrzeugdatenbank"},
      {"nur Vorlage", false, false, false, true, "eigene", "nicht gefunden\n\res werden keine Fahrstrassen geladen"},
      {"alternative und eigene fehlen", true, false, false, true, "eigene", "nicht gefunden"},
      {"nichts da", false, false, false, false, "", ""},
  };
  for (const TDatenbankFall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    Zuruecksetzen();
    QDir(Pfad("Extern")).removeRecursively();
    // The alternative's folder is there, so nothing but the program keeps a file from being made.
    ASSERT_TRUE(QDir().mkpath(Pfad("Extern")));
    QFile::remove(eigene);
    QFile::remove(vorlage);
    QStringList z = Golden37();
    z[35] = f.Alternative ? "X" + alt : "....Alternative Lokdatenbank";
    Schreiben(AnlagePro, z);
    // Each file gets distinct content, so the checks after the reading can tell which one was kept
    // or copied.
    if (f.AlternativeDa) DateiAtomarSchreiben(alt, "ALT");
    if (f.EigeneDa) DateiAtomarSchreiben(eigene, "EIGENE");
    if (f.VorlageDa) DateiAtomarSchreiben(vorlage, "VORLAGE");
    QString titel;
    Dienst->BeiFahrzeugDatenbankTitelSetzen = [&](const QString &t) { titel = t; };
    QStringList gezeigt;
    {
      TDialogSkript d;
      d.AllesBeantworten(mrOk);
      ASSERT_TRUE(ProjektDateiLesen(Pfad(AnlagePro)));
      gezeigt = d.GezeigteTexte();
    }
    // Maps the case's name to the path the loading seam should have received, or to nothing.
    const QString erwartet = QString(f.Geladen) == "alt" ? alt : QString(f.Geladen) == "eigene" ? eigene : QString();
    EXPECT_EQ(Geladen, erwartet.isEmpty() ? QStringList() : QStringList{erwartet});
    if (!erwartet.isEmpty()) {
      EXPECT_EQ(FahrzeugDatenbankDatei, erwartet);
      EXPECT_EQ(titel, "Fahrzeugdatenbank " + erwartet);
    }
    if (QString(f.Box).isEmpty()) {
      EXPECT_TRUE(gezeigt.isEmpty()) << gezeigt.join("|").toStdString();
    } else {
      // A case with a box expects exactly one, and the expected words only need to appear inside
      // it.
      ASSERT_EQ(gezeigt.size(), 1);
      EXPECT_TRUE(gezeigt[0].contains(QString::fromUtf8(f.Box))) << gezeigt[0].toStdString();
    }
    // A database that existed is never overwritten; a missing one becomes a copy of the template.
    if (f.EigeneDa) {
      EXPECT_EQ(DateiBytes(eigene), "EIGENE");
    } else if (f.VorlageDa) {
      EXPECT_EQ(DateiBytes(eigene), "VORLAGE");
    } else {
      EXPECT_FALSE(QFileInfo::exists(eigene));
    }
    // An alternative database is used where it is, never made.
    if (f.AlternativeDa) {
      EXPECT_EQ(DateiBytes(alt), "ALT");
    } else {
      EXPECT_FALSE(QFileInfo::exists(alt));
    }
    // Line 36 keeps the alternative as read.
    EXPECT_EQ(Zeilen(AnlagePro)[35], z[35]);
    EXPECT_EQ(AlternativeLokDatenbankAn, f.Alternative);
  }
}

// The writer creates no folders; a write into a missing folder returns false and leaves the folder
// absent.
TEST_F(ProjektDateiTest, SchreibfehlerWirdGemeldet) {
  // The project folder does not exist: false, the caller learns it.
  EXPECT_FALSE(ProjektDateiSchreiben(Pfad("Projekte/Fehlt/Fehlt.pro")));
  EXPECT_FALSE(QFileInfo::exists(Pfad("Projekte/Fehlt")));
}

// A file whose reading stopped is guarded: writes to it are refused until a later reading of that
// file succeeds.
TEST_F(ProjektDateiTest, EineNichtGeleseneDateiWirdNichtUeberschriebenBisSieGelesenIst) {
  QStringList kaputt = Golden37();
  kaputt[11] = "01a4500080 Pos Uhr";
  Schreiben(AnlagePro, kaputt);
  const QByteArray vorher = DateiBytes(Pfad(AnlagePro));
  {
    TDialogSkript d;
    d.Erwarte(QString::fromUtf8("'01a45' ist kein gültiger Integerwert"));
    EXPECT_FALSE(ProjektDateiLesen(Pfad(AnlagePro)));
    EXPECT_EQ(d.OffeneErwartungen(), 0);
  }
  // A settings change writes the file: refused, byte for byte the same, one red line each time.
  TLogBuchRekorder log;
  PanelFarbe = "clRed";
  // Two refused writes add one log line each in style 1, naming the file, and leave its bytes
  // untouched.
  for (int mal = 1; mal <= 2; ++mal) {
    EXPECT_FALSE(ProjektDateiSchreiben(Pfad(AnlagePro)));
    EXPECT_EQ(DateiBytes(Pfad(AnlagePro)), vorher);
    ASSERT_EQ(log.Zeilen().size(), mal);
    EXPECT_EQ(log.Stile().last(), 1u);
    EXPECT_TRUE(log.Zeilen().last().contains("Anlage.pro")) << log.Zeilen().last().toStdString();
  }
  // The same file by another spelling of its path is refused too.
  EXPECT_FALSE(ProjektDateiSchreiben(Pfad("projekte/anlage/ANLAGE.pro")));
  EXPECT_EQ(DateiBytes(Pfad(AnlagePro)), vorher);
  // A file never read in this run is written as before.
  QDir(Ordner.path()).mkpath("Projekte/Neu");
  // The guard is per file: a file not read in this run can still be written.
  EXPECT_TRUE(ProjektDateiSchreiben(Pfad("Projekte/Neu/Neu.pro")));

  // Mended and read again: the reading writes it back, and later writes go through.
  Schreiben(AnlagePro, Golden37());
  // The store is reset so the mended file is read the normal way; a successful reading lifts the
  // guard.
  Zuruecksetzen();
  EXPECT_TRUE(ProjektDateiLesen(Pfad(AnlagePro)));
  EXPECT_EQ(Zeilen(AnlagePro)[0], QString::fromUtf8("Projekt Anlage geändert 15.12.2026"));
  PanelFarbe = "clRed";
  EXPECT_TRUE(ProjektDateiSchreiben(Pfad(AnlagePro)));
  EXPECT_EQ(Zeilen(AnlagePro)[8], "Color clRed");
  // Three log lines: the two refusals in the loop and the one for the other spelling; the
  // successful reading and write add none.
  EXPECT_EQ(log.Zeilen().size(), 3);
}

// Unlike a missing file in an existing folder, a missing project folder makes the reading fail
// with a box.
TEST_F(ProjektDateiTest, FehlenderProjektordnerWirdGemeldet) {
  TDialogSkript d;
  d.Erwarte("kann nicht erstellt werden");
  EXPECT_FALSE(ProjektDateiLesen(Pfad("Projekte/Fehlt/Fehlt.pro")));
}

} // namespace

}  // namespace KALVATRON_DATEI
