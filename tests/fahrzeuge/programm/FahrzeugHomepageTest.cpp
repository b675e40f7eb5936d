// The vehicle database window's homepage tab: its fields shown and taken over (with the priority
// check), what marks the article changed, writing a page and the price list into the folders
// Data/Homepage.ini names, "nothing selected" and "Suche", opening the page, the large-picture
// chooser, the article's picture preview and the link buttons through the shell.

#include "fahrzeuge/FahrzeugForm.h"

#include "LogBuchRekorder.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/HomepageSeite.h"
#include "fahrzeuge/Zug.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Bytes returns the marker "<fehlt>" instead of an empty array when the file cannot be opened, so
// a missing file never compares equal to an empty one.
QByteArray Bytes(const QString &Datei) {
  QFile f(Datei);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// Every file below a folder with its bytes.
QMap<QString, QByteArray> Dateien(const QString &Ordner) {
  QMap<QString, QByteArray> r;
  // Hidden is included so the ".leer" placeholder files written in SetUp are part of the snapshot;
  // the map keyed by full path lets a test compare before and after and catch any file created,
  // removed or changed.
  QDirIterator i(Ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (i.hasNext()) {
    const QString d = i.next();
    r.insert(d, Bytes(d));
  }
  return r;
}

// The click lands on the row's centre in the viewport, so the list reacts as to a real mouse click
// rather than to setCurrentRow; scrolling first keeps the row's rectangle inside the visible area.
void KlickAufZeile(QListWidget *l, int Zeile) {
  QListWidgetItem *z = l->item(Zeile);
  l->scrollToItem(z);
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(z).center());
}

// Expected message when no homepage page is chosen; the dialog recorder compares it against the
// form's text, so it must match character for character.
const QString KeineSeite = QString::fromUtf8("Keine Hompage Seite ausgewählt !!");

// "Alle" > "Loks" with BR 103 (E-Loks, priority 2), E 94 (E-Loks, priority 1) and the sold E 41
// (E-Loks, priority 1); "Wagen" with a Silberling (Güterwagen). The site lies in "site" below the
// program folder (Data/Homepage.ini, written by the tests that need it).
class FahrzeugHomepage : public ::testing::Test {
protected:
  // Global settings are set before the database is loaded, because the form reads them while
  // loading; the two ".leer" files make sure the project folder and site/info exist.
  void SetUp() override {
    ProjektName = "Test";
    CentraleTyp = 0;
    StartMitParameter = false;
    AnzahlLokAdressen = 200;
    VerzeichnisLokBilder = P.Pfad("Bilder/Loks");
    VerzeichnisWagenBilder = P.Pfad("Bilder/Wagen");
    P.DateiSchreiben("Projekte/Test/.leer", "");
    P.DateiSchreiben("site/info/.leer", "");
    // A fixed date makes the price list's first line predictable ("15.12.26" in the price list
    // test); TearDown clears it again.
    ArtikelListenDatumFestlegen("15.12.26");
    Datei = P.Pfad("Projekte/Test/Fahrzeuge20.lda");
    FahrzeugDatenbankDatei = Datei;
    // F is the one global form instance, shared by every test; each SetUp loads a fresh database
    // into it.
    F = FahrzeugForm;
    ASSERT_TRUE(F);
    TFahrzeugBaum b;
    // Name and LokName get the same text because Knoten() finds nodes by LokName; Seite becomes
    // the record's page category, compared by name, and the priority is narrowed to quint8.
    auto knoten = [&b](TFahrzeugKnoten *e, const QString &Name, const QString &Art, const QString &Seite = {},
                       int Prioritat = 0) {
      TFahrzeugKnoten *k = b.NeuerKnoten(e);
      k->Daten.Art = Art;
      k->Daten.Name = k->Daten.LokName = Name;
      k->Daten.HtmlDatei = Seite;
      k->Daten.HtmlPrioritat = quint8(Prioritat);
      return k;
    };
    TFahrzeugKnoten *alle = knoten(nullptr, "Alle", "NodeLevel1");
    TFahrzeugKnoten *loks = knoten(alle, "Loks", "NodeLevel1");
    TFahrzeugKnoten *br = knoten(loks, "BR 103", "Lok", "E-Loks", 2);
    br->Daten.HtmlHersteller = "Minitrix";
    br->Daten.HtmlInfo = "Intercity";
    br->Daten.Preis = 120;
    br->Daten.DatenbankLink1 = "https://dba.de/br103";
    br->Daten.Bild = "br103.jpg";
    TFahrzeugKnoten *e94 = knoten(loks, "E 94", "Lok", "E-Loks", 1);
    e94->Daten.HtmlHersteller = "Minitrix";
    e94->Daten.HtmlInfo = "Krokodil";
    e94->Daten.Preis = 300;
    // A Windows path; the written page uses only its file name, e94.jpg, placed under the
    // category's picture folder.
    e94->Daten.BildGross = "C:\\gross\\e94.jpg";
    TFahrzeugKnoten *e41 = knoten(loks, "E 41", "Lok", "E-Loks", 1);
    // The sold E 41 must be left out of the written page.
    e41->Daten.Verkauft = true;
    e41->Daten.HtmlInfo = "verkauft";
    TFahrzeugKnoten *wagen = knoten(alle, "Wagen", "NodeLevel1");
    knoten(wagen, "Silberling", "Wagen", QString::fromUtf8("Güterwagen"), 1)->Daten.HtmlInfo = "Wagen";
    // The tree is saved and then loaded through DatenbankLaden, so every test also goes through
    // the form's loading path.
    ASSERT_TRUE(b.Speichern(Datei));
    F->show();
    ASSERT_TRUE(F->DatenbankLaden(Datei));
    // Expanding all nodes puts the articles below "Loks" and "Wagen" into the visible tree.
    F->VST->expandAll();
  }
  // Clearing the fixed date keeps it from reaching other tests.
  void TearDown() override { ArtikelListenDatumFestlegen(QString()); }

  // Writes Data/Homepage.ini as CRLF key=value lines: the site folder and the prefix, icon and
  // title of link 1; extra lines such as start pages are appended after them.
  void Einstellen(const QByteArray &Zeilen = {}) {
    P.DateiSchreiben("Data/Homepage.ini", "HomepageOrdner=" + P.Pfad("site").toUtf8() +
                                              "\r\nDatenbankAAnfang=https://dba.de/\r\nDatenbankAIcon=dba.gif\r\n"
                                              "DatenbankATitel=in A anzeigen\r\n" + Zeilen);
  }
  // Linear search over all nodes; the first node with that LokName wins, and nullptr is returned
  // when none matches.
  TFahrzeugKnoten *Knoten(const QString &Name) const {
    for (TFahrzeugKnoten *k : F->VSTModell->AlleKnoten())
      if (k->Daten.LokName == Name) return k;
    return nullptr;
  }
  // Focusing the node makes the form show its record; the returned pointer is what
  // FahrzeugUbernehmen writes into. EXPECT is used because gtest's ASSERT cannot be used in a
  // function that returns a value.
  TFahrzeugDaten *Zeigen(const QString &Name) {
    TFahrzeugKnoten *k = Knoten(Name);
    EXPECT_TRUE(k) << Name.toStdString();
    if (!k) return nullptr;
    F->FokusSetzen(k);
    return &k->Daten;
  }
  // A negative k means "no page chosen" and clears the selection; row 1 is the category written as
  // modellbahnmodelleeloks.html and row 0 the one written as
  // modellbahnmodelledampf-dieselloks.html.
  void Kategorie(int k) {
    if (k < 0) F->HtmldateiListBox->clearSelection();
    else F->HtmldateiListBox->setCurrentRow(k);
  }
  // Path of a page file in the folder where the writer puts pages.
  QString Seite(const char *Name) const { return P.Pfad(QStringLiteral("site/info/") + Name); }

  TTestProgramm P;
  TFahrzeugForm *F = nullptr;
  QString Datei;
};

TEST_F(FahrzeugHomepage, DieFelderWerdenGezeigtUndUebernommen) {
  TFahrzeugDaten *d = Zeigen("BR 103");
  ASSERT_TRUE(d);
  // The list always offers every category, not only those that articles use.
  EXPECT_EQ(F->HtmldateiListBox->count(), AnzahlHomepageKategorien);
  EXPECT_EQ(F->HtmldateiListBox->selectedItems().value(0)->text(), "E-Loks");
  EXPECT_EQ(F->HtmlPrioritatEdit->text(), "2");
  EXPECT_EQ(F->HtmlHerstellerEdit->text(), "Minitrix");
  EXPECT_EQ(F->htmlInfoEdit->text(), "Intercity");
  EXPECT_EQ(F->HtmlDatenbankEdit->text(), "https://dba.de/br103");
  EXPECT_TRUE(F->HtmlSpurNEdit->text().isEmpty());
  // Showing a record must not mark it changed.
  EXPECT_FALSE(FahrzeugDatenGeaendert);

  F->HtmldateiListBox->setCurrentRow(HomepageKategorieSuche);
  // 255 is accepted even though the label says 1-5; the check is on the quint8 range only.
  F->HtmlPrioritatEdit->setText("255");
  F->HtmlHerstellerEdit->setText("Arnold");
  F->htmlInfoEdit->setText("neu");
  F->HtmlDatenbankEdit->setText("https://dba.de/neu");
  F->HtmlSpurNEdit->setText("https://b.de/2");
  F->Html1zu160Edit->setText("https://c.de/3");
  ASSERT_TRUE(F->FahrzeugUbernehmen(d));
  EXPECT_EQ(d->HtmlDatei, "Suche");
  EXPECT_EQ(d->HtmlPrioritat, 255);
  EXPECT_EQ(d->HtmlHersteller, "Arnold");
  EXPECT_EQ(d->HtmlInfo, "neu");
  EXPECT_EQ(d->DatenbankLink1, "https://dba.de/neu");
  EXPECT_EQ(d->DatenbankLink2, "https://b.de/2");
  EXPECT_EQ(d->DatenbankLink3, "https://c.de/3");
  // No row selected: the article belongs to no page.
  F->HtmldateiListBox->clearSelection();
  ASSERT_TRUE(F->FahrzeugUbernehmen(d));
  EXPECT_TRUE(d->HtmlDatei.isEmpty());
  // The picture preview of a record without a picture file is empty.
  EXPECT_TRUE(F->HtmlImage->Leer());
}

// Each case edits the info first, so an unchanged HtmlInfo proves that the takeover stops before
// any field is written; the empty case expects only the general part of the message.
TEST_F(FahrzeugHomepage, EineFalschePrioritaetBrichtDieUebernahmeAb) {
  const struct {
    const char *Text;
    const char *Meldung;
  } faelle[] = {
      {"abc", "ist keine gültige ganze Zahl (Priorität (1-5))"},
      {"256", "liegt nicht zwischen 0 und 255 (Priorität (1-5))"},
      {"-1", "liegt nicht zwischen 0 und 255 (Priorität (1-5))"},
      {"", "ist keine gültige ganze Zahl"},
  };
  for (const auto &f : faelle) {
    SCOPED_TRACE(f.Text);
    // Showing the record again each round resets the edits from the record, which still has
    // priority 2.
    TFahrzeugDaten *d = Zeigen("BR 103");
    ASSERT_TRUE(d);
    F->htmlInfoEdit->setText("nicht uebernommen");
    F->HtmlPrioritatEdit->setText(QString::fromLatin1(f.Text));
    P.Dialoge.Erwarte(QString::fromUtf8(f.Meldung));
    EXPECT_FALSE(F->FahrzeugUbernehmen(d));
    // No open expectation left means the message was actually shown.
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
    EXPECT_EQ(d->HtmlPrioritat, 2);
    EXPECT_EQ(d->HtmlInfo, "Intercity");
  }
}

TEST_F(FahrzeugHomepage, KlicksUndDiePrioritaetMarkierenGeaendert) {
  // Ctrl+F in the name field must make tab 3, the homepage tab, visible; the cases below then
  // switch to it.
  QTest::keyClick(F->LoknameEdit, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(F->PageControl1->isTabVisible(3));
  struct Fall {
    const char *Was;
    std::function<void()> Tu;
  };
  // klick returns a closure, so every case can be built before any of them runs.
  auto klick = [](QWidget *w) { return [w] { QTest::mouseClick(w, Qt::LeftButton); }; };
  const Fall faelle[] = {
      {"Prioritaet", klick(F->HtmlPrioritatEdit)},
      {"Hersteller", klick(F->HtmlHerstellerEdit)},
      {"Info", klick(F->htmlInfoEdit)},
      {"Link 1", klick(F->HtmlDatenbankEdit)},
      {"Link 2", klick(F->HtmlSpurNEdit)},
      {"Link 3", klick(F->Html1zu160Edit)},
      {"Bild gross", klick(F->LokBildGrossnameEdit)},
      {"Kategorie", [this] { KlickAufZeile(F->HtmldateiListBox, 4); }},
      {"Prioritaet geaendert", [this] { F->HtmlPrioritatEdit->setText("7"); }},
  };
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.Was);
    ASSERT_TRUE(Zeigen("E 94"));
    F->PageControl1->setCurrentIndex(3);
    // The flag is cleared after showing the record, so only the case's action can set it.
    FahrzeugDatenGeaendert = false;
    f.Tu();
    EXPECT_TRUE(FahrzeugDatenGeaendert);
  }
}

TEST_F(FahrzeugHomepage, DieSeiteWirdInDenHomepageOrdnerGeschrieben) {
  Einstellen();
  Zeigen("E 94");
  // Category 1 is written as modellbahnmodelleeloks.html in site/info.
  Kategorie(1);
  ASSERT_TRUE(F->HtmlDateienerstellenBtnClick());
  // A successful write shows no dialog at all.
  EXPECT_EQ(P.Dialoge.Gezeigt().size(), 0);
  const QString seite = QString::fromLatin1(Bytes(Seite("modellbahnmodelleeloks.html")));
  // Priority 1 before 2, the sold article left out, one table for one manufacturer; the link
  // icon from the settings file; the large picture's file name only.
  const int e94 = seite.indexOf("K</FONT>rokodil"), br = seite.indexOf("I</FONT>ntercity");
  EXPECT_GT(e94, 0);
  EXPECT_GT(br, e94);
  EXPECT_FALSE(seite.contains("verkauft"));
  EXPECT_EQ(seite.count("<table "), 1);
  // The icon path is built from the settings' DatenbankAIcon under ../org/modellbahn/, with
  // DatenbankATitel as the title.
  EXPECT_TRUE(seite.contains("<img src=\"../org/modellbahn/dba.gif\"   title=\"in A anzeigen\"></a>"));
  EXPECT_TRUE(seite.contains("<img src=\"../img/modellbahn/modelleeloks/e94.jpg\"></a></td> \r\n"));
  EXPECT_TRUE(seite.startsWith("<!-- Torvek-Modellbahn erstellt aus Kalvatron -->\r\n"));

  // Opening it hands the shell that file.
  F->HtmlAnsehenBtn->click();
  EXPECT_EQ(P.Shell.Geoeffnet, QStringList({Seite("modellbahnmodelleeloks.html")}));
}

TEST_F(FahrzeugHomepage, OhneAuswahlOderOhneOrdnerWirdNichtsGeschriebenOderGeoeffnet) {
  // Files that already exist let the snapshot catch any overwrite, not only new files.
  P.DateiSchreiben("site/info/modellbahnmodelleeloks.html", "alt");
  P.DateiSchreiben("Data/modelleeloks.txt", "alt");
  const struct {
    const char *Was;
    bool Einstellungen;
    int Kategorie;
    QString Meldung;
  } faelle[] = {
      {"keine Seite gewaehlt", true, -1, KeineSeite},
      {"kein Homepage-Ordner", false, 1, "HomepageOrdner"},
  };
  for (const auto &f : faelle) {
    SCOPED_TRACE(f.Was);
    if (f.Einstellungen) Einstellen();
    else QFile::remove(P.Pfad("Data/Homepage.ini"));
    Kategorie(f.Kategorie);
    const auto vorher = Dateien(P.Pfad(""));
    const int boxen = P.Dialoge.Gezeigt().size();
    P.Dialoge.Erwarte(f.Meldung);
    // Both buttons are tried, and each must show the same message.
    F->HtmlDateienerstellenBtn->click();
    P.Dialoge.Erwarte(f.Meldung);
    F->HtmlAnsehenBtn->click();
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
    EXPECT_EQ(Dateien(P.Pfad("")), vorher);
    EXPECT_TRUE(P.Shell.Geoeffnet.isEmpty());
    ASSERT_EQ(P.Dialoge.Gezeigt().size(), boxen + 2);
    // Missing selection is reported as a confirmation box, a missing folder as an error.
    EXPECT_EQ(P.Dialoge.Gezeigt()[boxen].MsgTyp, f.Einstellungen ? mtConfirmation : mtError);
  }
}

TEST_F(FahrzeugHomepage, DiePreislisteLiegtInDataUndSucheHatKeine) {
  Kategorie(1);
  F->SpeedBDateiSchreiben->click();
  // The price list needs no Homepage.ini and goes to Data/, named after the category: the fixed
  // date, then one CRLF line per priced article with the byte 0x80 and its info; the sold E 41 has
  // no line.
  EXPECT_EQ(Bytes(P.Pfad("Data/modelleeloks.txt")), "15.12.26\r\n120\x80 Intercity\r\n300\x80 Krokodil\r\n");
  EXPECT_EQ(P.Dialoge.Gezeigt().size(), 0);

  // "Suche" writes nothing and says so in the log book; no choice gives the message.
  const auto vorher = Dateien(P.Pfad(""));
  TLogBuchRekorder log;
  Kategorie(HomepageKategorieSuche);
  // "Suche" returns false and writes one log line instead of a file.
  EXPECT_FALSE(F->SpeedBDateiSchreibenClick());
  ASSERT_EQ(log.Zeilen().size(), 1);
  EXPECT_TRUE(log.Zeilen()[0].contains("Suche"));
  Kategorie(-1);
  P.Dialoge.Erwarte(KeineSeite);
  F->SpeedBDateiSchreiben->click();
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  // Neither "Suche" nor the missing choice changed any file.
  EXPECT_EQ(Dateien(P.Pfad("")), vorher);
}

TEST_F(FahrzeugHomepage, EineSeiteDieNichtGeschriebenWerdenKannGibtEineFehlermeldung) {
  Einstellen();
  // Removing site/info makes the page impossible to write.
  ASSERT_TRUE(QDir(P.Pfad("site/info")).removeRecursively());
  Kategorie(0);
  P.Dialoge.Erwarte("modellbahnmodelledampf-dieselloks.html");
  EXPECT_FALSE(F->HtmlDateienerstellenBtnClick());
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  // The writer does not create missing folders.
  EXPECT_FALSE(QDir(P.Pfad("site/info")).exists()); // no folder is made
}

TEST_F(FahrzeugHomepage, DasGrosseBildKommtAusDemOrdnerDerKategorie) {
  Einstellen();
  // The chooser starts in the category's folder below site/org/modellbahn.
  const QString ordner = P.Pfad("site/org/modellbahn/modelleeloks");
  ASSERT_TRUE(QDir().mkpath(ordner));
  QImage b(320, 200, QImage::Format_RGB32);
  b.fill(Qt::blue);
  ASSERT_TRUE(b.save(ordner + "/e94.jpg", "JPG"));
  TFahrzeugDaten *d = Zeigen("E 94");
  ASSERT_TRUE(d);
  Kategorie(1);
  TDialogAntwort a;
  a.Ergebnis = mrOk;
  // The answer has no extension; the form adds ".jpg", as the check below shows.
  a.Wert = ordner + "/e94";
  P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, a);
  F->SpeedButtonBildGross->click();
  ASSERT_EQ(P.Dialoge.Gezeigt().size(), 1);
  EXPECT_EQ(P.Dialoge.Gezeigt()[0].Ordner, ordner + "/");
  EXPECT_TRUE(P.Dialoge.Gezeigt()[0].Filter.contains("*.bmp"));
  EXPECT_EQ(F->LokBildGrossnameEdit->text(), ordner + "/e94.jpg"); // the default extension
  // The chosen picture is loaded right away at its real size of 320x200.
  EXPECT_EQ(F->ImageBildgross->Bild().size(), QSize(320, 200));
  EXPECT_TRUE(FahrzeugDatenGeaendert);
  ASSERT_TRUE(F->FahrzeugUbernehmen(d));
  EXPECT_EQ(d->BildGross, ordner + "/e94.jpg");

  // "Suche" keeps the folder as it was; a cancelled choice changes nothing.
  FahrzeugDatenGeaendert = false;
  // For "Suche" the chooser still opens in the folder used before, and a cancelled choice leaves
  // the name edit and the change flag as they were.
  Kategorie(HomepageKategorieSuche);
  a.Ergebnis = mrCancel;
  P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, a);
  F->SpeedButtonBildGross->click();
  ASSERT_EQ(P.Dialoge.Gezeigt().size(), 2);
  EXPECT_EQ(P.Dialoge.Gezeigt()[1].Ordner, ordner + "/");
  EXPECT_EQ(F->LokBildGrossnameEdit->text(), ordner + "/e94.jpg");
  EXPECT_FALSE(FahrzeugDatenGeaendert);
}

TEST_F(FahrzeugHomepage, DieVorschauZeigtDasBildDesArtikels) {
  QImage b(160, 40, QImage::Format_RGB32);
  b.fill(Qt::green);
  // The preview looks in VerzeichnisLokBilder, set in SetUp, for the record's Bild file name.
  ASSERT_TRUE(QDir().mkpath(VerzeichnisLokBilder));
  ASSERT_TRUE(b.save(VerzeichnisLokBilder + "/br103.jpg", "JPG"));
  ASSERT_TRUE(b.save(VerzeichnisLokBilder + "/e94.jpg", "JPG"));
  Zeigen("BR 103");
  EXPECT_EQ(F->HtmlImage->Bild().size(), QSize(160, 40));
  // Another article without a picture file empties it.
  Zeigen("E 41");
  EXPECT_TRUE(F->HtmlImage->Leer());
  // "Bild Aendern" fills it with the chosen picture of the loco folder.
  TDialogAntwort a;
  a.Ergebnis = mrOk;
  a.Wert = VerzeichnisLokBilder + "/e94.jpg";
  P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, a);
  // The chosen file fills the preview even though E 41's record has no picture.
  F->BildAendernSpeedBtn->click();
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(F->HtmlImage->Bild().size(), QSize(160, 40));
}

TEST_F(FahrzeugHomepage, DieLinkKnoepfeOeffnenNurWebAdressen) {
  // Startseite1 to 3 are the fallbacks for the three link buttons, one per button number.
  Einstellen("Startseite1=https://dba.de/\r\nStartseite2=https://b.de/ncontent/ndb/ndb-search.asp\r\n"
             "Startseite3=https://c.de/modelldatenbank.htm\r\n");
  const struct {
    const char *Was;
    int Nr;
    QString Text;
    QStringList Misslingt;
    QStringList Geoeffnet;
  } faelle[] = {
      {"https-Link", 1, "https://dba.de/br103", {}, {"https://dba.de/br103"}},
      {"file-Text", 2, "file:///usr/bin/xterm", {}, {"https://b.de/ncontent/ndb/ndb-search.asp"}},
      {"Programm", 1, "/usr/bin/xterm", {}, {"https://dba.de/"}},
      {"leer", 3, "", {}, {"https://c.de/modelldatenbank.htm"}},
      {"Shell versagt", 3, "http://c.de/e94", {"http://c.de/e94"}, {"http://c.de/e94", "https://c.de/modelldatenbank.htm"}},
  };
  // Index 0 stays empty so that the case's Nr 1 to 3 indexes both arrays directly.
  QToolButton *knoepfe[] = {nullptr, F->HtmlDatenbankSpeedButton, F->HtmlSpurNSpeedButton, F->Html1zu160SpeedBtn};
  QLineEdit *edits[] = {nullptr, F->HtmlDatenbankEdit, F->HtmlSpurNEdit, F->Html1zu160Edit};
  Zeigen("E 94");
  for (const auto &f : faelle) {
    SCOPED_TRACE(f.Was);
    P.Shell.Geoeffnet.clear();
    P.Shell.Misslingt = f.Misslingt;
    edits[f.Nr]->setText(f.Text);
    knoepfe[f.Nr]->click();
    EXPECT_EQ(P.Shell.Geoeffnet, f.Geoeffnet);
  }
  // Without a start page nothing opens; the log book says which setting is missing.
  Einstellen();
  P.Shell.Geoeffnet.clear();
  P.Shell.Misslingt.clear();
  TLogBuchRekorder log;
  // A text that is not a web address opens nothing; with no start page only a log line names the
  // missing setting, and no dialog is shown.
  F->HtmlSpurNEdit->setText("javascript:alert(1)");
  F->HtmlSpurNSpeedButton->click();
  EXPECT_TRUE(P.Shell.Geoeffnet.isEmpty());
  ASSERT_EQ(log.Zeilen().size(), 1);
  EXPECT_TRUE(log.Zeilen()[0].contains("Startseite2"));
  EXPECT_EQ(P.Dialoge.Gezeigt().size(), 0);
}

} // namespace

}  // namespace KALVATRON_DATEI
