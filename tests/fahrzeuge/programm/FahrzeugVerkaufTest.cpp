// The vehicle database window's sales tools: the four sales lists byte for byte (with a fixed
// date), the CSV fields, "Alles verkaufen", a list that cannot be written, the three view filters
// and the price sums panel, the sales-picture chooser and browser.

#include "fahrzeuge/FahrzeugForm.h"

#include "LogBuchRekorder.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/LogBuch.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/Zug.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Reads a whole file for byte-for-byte comparison. A file that is missing or cannot be opened
// gives the marker "<fehlt>" instead of an empty array, so a list that was never written cannot
// match an expected empty file.
QByteArray Bytes(const QString &Datei) {
  QFile f(Datei);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// "Alle" > "Loks" with BR 01 and V 36 for sale at 120 and 80 and the sold Köf (still marked for
// sale, price 50, sold for 45), "Wagen" with an unsold Silberling at 30 that is not for sale.
class FahrzeugVerkauf : public ::testing::Test {
protected:
  // Sets the program-wide settings the form reads before anything is loaded. The list date is
  // fixed to "15.12.26" so that every header line in the expected lists is stable, and TearDown
  // undoes it.
  void SetUp() override {
    ProjektName = "Test";
    CentraleTyp = 0;
    StartMitParameter = false;
    AnzahlLokAdressen = 200;
    // Writes placeholder files so that the project folder and the "Artikel" folder, where the
    // lists are written, are on disk. The error test removes "Artikel" to show that writing a list
    // fails without it.
    P.DateiSchreiben("Projekte/Test/.leer", "");
    P.DateiSchreiben("Artikel/.leer", "");
    ArtikelListenDatumFestlegen("15.12.26");
    Datei = P.Pfad("Projekte/Test/Fahrzeuge20.lda");
    // The form's database path is a global, so it is pointed at the same file the tree is saved
    // to.
    FahrzeugDatenbankDatei = Datei;
    // The form is the program's single global instance. The ASSERT in SetUp ends the test before
    // any step could use a null form.
    F = FahrzeugForm;
    ASSERT_TRUE(F);
  }
  void TearDown() override { ArtikelListenDatumFestlegen(QString()); }

  // Saves a tree to disk and loads it through the form, so every test reads the data through the
  // real file path. With Leer set, an empty tree is saved. The tree is expanded so every node has
  // a visible row in the view.
  void Laden(bool Leer = false) {
    TFahrzeugBaum b;
    if (!Leer) {
      // Sets both Name and LokName, because the helpers below look nodes up by LokName only.
      auto knoten = [&b](TFahrzeugKnoten *e, const QString &Name, const QString &Art, qint32 Preis,
                         bool ZuVerkaufen, bool Verkauft = false, qint32 Verkaufpreis = 0) {
        TFahrzeugKnoten *k = b.NeuerKnoten(e);
        k->Daten.Art = Art;
        k->Daten.Name = k->Daten.LokName = Name;
        k->Daten.Preis = Preis;
        k->Daten.ZuVerkaufen = ZuVerkaufen;
        k->Daten.Verkauft = Verkauft;
        k->Daten.Verkaufpreis = Verkaufpreis;
        return k;
      };
      // The root has no parent; "Loks" and "Wagen" are folders under it.
      TFahrzeugKnoten *alle = knoten(nullptr, "Alle", "NodeLevel1", 0, false);
      TFahrzeugKnoten *loks = knoten(alle, "Loks", "NodeLevel1", 0, false);
      knoten(loks, "BR 01", "Lok", 120, true);
      // Köf is both sold and still marked for sale, to show that "sold" wins wherever the two
      // flags meet.
      knoten(loks, QString::fromUtf8("Köf"), "Lok", 50, true, true, 45);
      knoten(loks, "V 36", "Lok", 80, true);
      TFahrzeugKnoten *wagen = knoten(alle, "Wagen", "NodeLevel1", 0, false);
      knoten(wagen, "Silberling", "Wagen", 30, false);
    }
    ASSERT_TRUE(b.Speichern(Datei));
    F->show();
    ASSERT_TRUE(F->DatenbankLaden(Datei));
    F->VST->expandAll();
  }

  // Linear search that returns the first node whose LokName matches, or nullptr if none does.
  TFahrzeugKnoten *Knoten(const QString &Name) const {
    for (TFahrzeugKnoten *k : F->VSTModell->AlleKnoten())
      if (k->Daten.LokName == Name) return k;
    return nullptr;
  }
  // isRowHidden is asked per parent, so the node's index supplies both its row and its parent
  // index.
  bool Versteckt(const QString &Name) const {
    const QModelIndex i = F->VSTModell->IndexVon(Knoten(Name));
    return F->VST->isRowHidden(i.row(), i.parent());
  }
  // Names come in the order AlleKnoten yields them, so the expected lists in the filter test
  // follow tree order.
  QStringList Sichtbar() const {
    QStringList r;
    for (TFahrzeugKnoten *k : F->VSTModell->AlleKnoten())
      if (!Versteckt(k->Daten.LokName)) r << k->Daten.LokName;
    return r;
  }
  // Reads a list from the file path that ArtikelListenDatei gives for that list, taken relative to
  // the test program's folder.
  QByteArray Liste(TArtikelListe l) const { return Bytes(P.Pfad(ArtikelListenDatei(l))); }
  // Each of the four menu actions writes one file: two text lists and two CSV lists.
  void AlleListenSchreiben() {
    for (QAction *a : {F->ListenMenuZuVerkaufentxt, F->ListenMenuVerkaufttxt, F->ListenMenuZuVerkaufencsv,
                       F->ListenMenuVerkauftcsv})
      a->trigger();
  }

  TTestProgramm P;
  TFahrzeugForm *F = nullptr;
  QString Datei;
};

// The separator line: 60 asterisks, used by both the text and the CSV lists.
const QByteArray Regel(60, '*');

// The for-sale total is 120 + 80 = 200, and Köf's list price of 50 is left out. Every line ends in
// CRLF, and writing the lists shows no dialog.
TEST_F(FahrzeugVerkauf, DieVierListenHaltenDieTextformenByteFuerByte) {
  Laden();
  AlleListenSchreiben();
  EXPECT_EQ(Liste(TArtikelListe::ZuVerkaufenTxt),
            "Artikel Liste - Zu verkaufen - ge\xe4ndert 15.12.26\r\n" + Regel + "\r\n" +
                "BR 01 ** 120\x80\r\nV 36 ** 80\x80\r\n" + Regel + "\r\nTotal zu verkaufen 200\x80\r\n");
  // The sold Köf is marked for sale still: it is only in the sold lists, with its sale price.
  EXPECT_EQ(Liste(TArtikelListe::VerkauftTxt),
            "Artikel Liste - Verkauft - ge\xe4ndert 15.12.26\r\n" + Regel + "\r\nK\xf6" "f** 45\x80\r\n" + Regel +
                "\r\nTotal Verkauft 45\x80\r\n");
  // Each CSV line starts with an empty first column, hence the leading ';'.
  EXPECT_EQ(Liste(TArtikelListe::ZuVerkaufenCsv),
            ";Artikel Liste - Zu verkaufen ;ge\xe4ndert 15.12.26\r\n;Artikel;Verkaufspreis\r\n"
            ";BR 01;120\x80\r\n;V 36;80\x80\r\n;" +
                Regel + "\r\n;Total zu verkaufen ;200\x80\r\n");
  EXPECT_EQ(Liste(TArtikelListe::VerkauftCsv),
            ";Artikel Liste - Verkauft ; ge\xe4ndert :15.12.26\r\n;Artikel;Verkaufspreis\r\n;K\xf6" "f;45\x80\r\n;" +
                Regel + "\r\n;Total Verkauft ;45\x80\r\n");
  EXPECT_EQ(P.Dialoge.Gezeigt().size(), 0);
}

// With no nodes, the text lists have no "Total" line and the CSV lists stop after the column
// header.
TEST_F(FahrzeugVerkauf, EinLeererBaumGibtZweiZeilenJeDatei) {
  Laden(true);
  AlleListenSchreiben();
  EXPECT_EQ(Liste(TArtikelListe::ZuVerkaufenTxt), "Artikel Liste - Zu verkaufen - ge\xe4ndert 15.12.26\r\n" + Regel + "\r\n");
  EXPECT_EQ(Liste(TArtikelListe::VerkauftTxt), "Artikel Liste - Verkauft - ge\xe4ndert 15.12.26\r\n" + Regel + "\r\n");
  EXPECT_EQ(Liste(TArtikelListe::ZuVerkaufenCsv),
            ";Artikel Liste - Zu verkaufen ;ge\xe4ndert 15.12.26\r\n;Artikel;Verkaufspreis\r\n");
  EXPECT_EQ(Liste(TArtikelListe::VerkauftCsv),
            ";Artikel Liste - Verkauft ; ge\xe4ndert :15.12.26\r\n;Artikel;Verkaufspreis\r\n");
}

// CsvFeld quotes fields that contain ';' or '"' and doubles inner quotes. It puts an apostrophe
// before a leading '=', '+', '-' or '@'. In "=A;B" the apostrophe is added first and the result is
// then quoted. An empty name stays empty.
TEST_F(FahrzeugVerkauf, CsvNamenBleibenInIhrenSpalten) {
  const struct {
    const char *Name;
    const char *Feld;
  } faelle[] = {
      {"BR 01", "BR 01"},
      {"BR;01", "\"BR;01\""},
      {"Die \"Rote\"", "\"Die \"\"Rote\"\"\""},
      {"=SUMME(A1)", "'=SUMME(A1)"},
      {"+1", "'+1"},
      {"-cmd", "'-cmd"},
      {"@A1", "'@A1"},
      {"=A;B", "\"'=A;B\""},
      {"", ""},
  };
  for (const auto &f : faelle) EXPECT_EQ(CsvFeld(QString::fromUtf8(f.Name)), QString::fromUtf8(f.Feld)) << f.Name;

  // The line of such a name keeps its two columns in the written file.
  Laden();
  // Only the in-memory node is changed, without saving, so the list is shown to be written from
  // the loaded tree and not from the file.
  Knoten("BR 01")->Daten.LokName = "=BR;01";
  F->ListenMenuZuVerkaufencsv->trigger();
  EXPECT_TRUE(Liste(TArtikelListe::ZuVerkaufenCsv).contains("\r\n;\"'=BR;01\";120\x80\r\n"));
}

// "Alles verkaufen" marks every folder and article below the root and saves. The test checks this
// by loading the saved file into a fresh tree.
TEST_F(FahrzeugVerkauf, AllesVerkaufenMarkiertOrdnerUndArtikelUndSpeichert) {
  Laden();
  F->ListenMenuAllesVerkaufen->trigger();
  EXPECT_EQ(P.Dialoge.Gezeigt().size(), 0); // nothing is asked
  TFahrzeugBaum gespeichert;
  ASSERT_TRUE(gespeichert.Laden(Datei));
  QStringList markiert;
  gespeichert.FuerAlle([&](TFahrzeugKnoten &k) {
    if (k.Daten.ZuVerkaufen) markiert << k.Daten.LokName;
  });
  // The top level stays as it was; the sold Köf keeps its old mark.
  EXPECT_EQ(markiert, QStringList({"Loks", "BR 01", QString::fromUtf8("Köf"), "V 36", "Wagen", "Silberling"}));
  // The folders now appear at price 0. The total is 120 + 80 + 30 = 230, and the sold Köf is still
  // left out.
  F->ListenMenuZuVerkaufentxt->trigger();
  EXPECT_EQ(Liste(TArtikelListe::ZuVerkaufenTxt),
            "Artikel Liste - Zu verkaufen - ge\xe4ndert 15.12.26\r\n" + Regel +
                "\r\nLoks ** 0\x80\r\nBR 01 ** 120\x80\r\nV 36 ** 80\x80\r\nWagen ** 0\x80\r\nSilberling ** 30\x80\r\n" +
                Regel + "\r\nTotal zu verkaufen 230\x80\r\n");
}

TEST_F(FahrzeugVerkauf, EineListeOhneOrdnerGibtEineFehlermeldungUndSchreibtNichts) {
  Laden();
  // Removing the list folder makes the write fail. The expected error text names the file "Liste
  // Verkauft.Txt".
  ASSERT_TRUE(QDir(P.Pfad("Artikel")).removeRecursively());
  P.Dialoge.Erwarte("Liste Verkauft.Txt");
  F->ListenMenuVerkaufttxt->trigger();
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  ASSERT_EQ(P.Dialoge.Gezeigt().size(), 1);
  EXPECT_EQ(P.Dialoge.Gezeigt()[0].MsgTyp, mtError);
  // The failed write does not create the folder again.
  EXPECT_FALSE(QDir(P.Pfad("Artikel")).exists()); // no folder is made
}

TEST_F(FahrzeugVerkauf, DieFilterSetzenDieSichtbarkeitUndIhreBeschriftung) {
  Laden();
  // Marks the "Wagen" folder in memory only, so the for-sale filter has a folder to keep visible.
  Knoten("Wagen")->Daten.ZuVerkaufen = true;
  const QStringList alle = {"Alle", "Loks", "BR 01", QString::fromUtf8("Köf"), "V 36", "Wagen", "Silberling"};
  const QStringList ohneVerkaufte = {"Alle", "Loks", "BR 01", "V 36", "Wagen", "Silberling"};
  // Sold nodes keep their visibility; the unmarked "Alle", "Loks" and Silberling are hidden.
  const QStringList zuVerkaufen = {"BR 01", QString::fromUtf8("Köf"), "V 36", "Wagen"};
  // One step of the table: an action, a getter for the label of the control it touched, and the
  // names and label expected afterwards.
  struct Schritt {
    std::function<void()> Tu;
    std::function<QString()> Beschriftung;
    QStringList Sichtbar;
    QString Text;
  };
  // The menu entry and the button both switch the hiding of sold vehicles, and each label names
  // what the next click will do.
  auto menu = [this] { return F->VerkauftenichtanzeigenMenu->text(); };
  auto knopf = [this] { return F->VersteckenButton->text(); };
  auto zu = [this] { return F->ZuVerkaufenMenu->text(); };
  // Wraps an action's trigger so menu steps and button clicks fit the same step type.
  auto klick = [](QAction *a) { return [a] { a->trigger(); }; };
  const Schritt schritte[] = {
      {klick(F->VerkauftenichtanzeigenMenu), menu, ohneVerkaufte, "&Verkaufte anzeigen"},
      {klick(F->VerkauftenichtanzeigenMenu), menu, alle, "&Verkaufte nicht anzeigen"},
      {[this] { F->VersteckenButton->click(); }, knopf, ohneVerkaufte, "Alle Fahrzeuge anzeigen"},
      {[this] { F->VersteckenButton->click(); }, knopf, alle, "Verkaufte Fahrzeuge nicht anzeigen"},
      {klick(F->ZuVerkaufenMenu), zu, zuVerkaufen, "&Alle anzeigen"},
      {klick(F->ZuVerkaufenMenu), zu, alle, "&Zu Verkaufen"},
      // After hiding the sold ones, "Zu Verkaufen" leaves Köf hidden.
      {klick(F->VerkauftenichtanzeigenMenu), menu, ohneVerkaufte, "&Verkaufte anzeigen"},
      {klick(F->ZuVerkaufenMenu), zu, {"BR 01", "V 36", "Wagen"}, "&Alle anzeigen"},
  };
  // Starting labels before any filter is applied.
  EXPECT_EQ(menu(), "&Verkaufte nicht anzeigen");
  EXPECT_EQ(knopf(), "Verkaufte Fahrzeuge nicht anzeigen");
  EXPECT_EQ(zu(), "&Zu Verkaufen");
  // n only numbers the steps in failure messages.
  int n = 0;
  for (const Schritt &s : schritte) {
    s.Tu();
    EXPECT_EQ(Sichtbar(), s.Sichtbar) << "Schritt " << n;
    EXPECT_EQ(s.Beschriftung(), s.Text) << "Schritt " << n;
    ++n;
  }
}

// DebugAktiv is a global, so it is saved and restored. The first trigger logs its label before it
// changes, then BR 01 and V 36 but not the sold Köf. The second trigger logs only its new label.
TEST_F(FahrzeugVerkauf, ZuVerkaufenSchreibtBeschriftungUndNamenAlsDebugZeilen) {
  Laden();
  const bool vorher = DebugAktiv;
  DebugAktiv = true;
  TLogBuchRekorder r;
  F->ZuVerkaufenMenu->trigger();
  F->ZuVerkaufenMenu->trigger();
  DebugAktiv = vorher;
  EXPECT_EQ(r.DebugZeilen(), QStringList({"&Zu Verkaufen", "BR 01", "V 36", "&Alle anzeigen"}));
}

// The panel starts hidden, and the first click opens it and sums. Locos give 120 + 80 = 200 with
// Köf left out, wagons give 30, and the total is 230.
TEST_F(FahrzeugVerkauf, DerPreisknopfSummiertUnverkaufteUndOeffnetUndSchliesst) {
  Laden();
  EXPECT_TRUE(F->PreisPanel->isHidden());
  F->PreisSpeedBn->click();
  EXPECT_FALSE(F->PreisPanel->isHidden());
  // Köf is sold and left out; folders count as wagons with their price.
  EXPECT_EQ(F->LokPreisLabel->text(), QString::fromUtf8("200 €"));
  EXPECT_EQ(F->WagenPreisLabel->text(), QString::fromUtf8("30 €"));
  EXPECT_EQ(F->RollmaterialPreisLabel->text(), QString::fromUtf8("230 €"));
  // Each click sums again.
  Knoten("Silberling")->Daten.Preis = 70;
  F->PreisSpeedBn->click();
  EXPECT_TRUE(F->PreisPanel->isHidden());
  EXPECT_EQ(F->RollmaterialPreisLabel->text(), QString::fromUtf8("270 €"));
}

// Artikel/Bilder holds br01.jpg, br01_2.jpg, br01.png, br02.jpg, a.b.jpg, a.b2.jpg, ab.jpg and
// the folder br01_alt.jpg.
class FahrzeugVerkaufBilder : public FahrzeugVerkauf {
protected:
  // Each name gets a placeholder first and is then overwritten with a real 40×20 image. The image
  // is saved in JPG format even for br01.png, which lets the browser decode it. The folder
  // br01_alt.jpg matches the pattern of br01.jpg but must not be listed. Laden runs last, after
  // the files exist.
  void SetUp() override {
    FahrzeugVerkauf::SetUp();
    QImage b(40, 20, QImage::Format_RGB32);
    b.fill(Qt::red);
    for (const char *n : {"br01.jpg", "br01_2.jpg", "br01.png", "br02.jpg", "a.b.jpg", "a.b2.jpg", "ab.jpg"}) {
      P.DateiSchreiben(QStringLiteral("Artikel/Bilder/") + n, "");
      ASSERT_TRUE(b.save(Ordner() + n, "JPG")) << n;
    }
    ASSERT_TRUE(QDir().mkpath(Ordner() + "br01_alt.jpg"));
    Laden();
  }
  // Trailing slash, so file names can be appended directly.
  QString Ordner() const { return P.Pfad("Artikel/Bilder") + "/"; }
  QStringList Liste() const {
    QStringList r;
    for (int i = 0; i < F->BilderListe->count(); ++i) r << F->BilderListe->item(i)->text();
    r.sort(); // the program keeps the file system's order
    return r;
  }
};

// The search text is split into stem and extension and searched as stem*extension. br01.jpg finds
// br01.jpg and br01_2.jpg, but neither br01.png nor the folder. In a.b.jpg the dot is literal, so
// ab.jpg is not a hit. A text without an extension matches every extension.
TEST_F(FahrzeugVerkaufBilder, DieSucheFindetStammUndEndungOderMeldetSich) {
  const struct {
    QString Text;
    QStringList Treffer;
    QString Meldung; // empty: the panel shows the hits
  } faelle[] = {
      {Ordner() + "br01.jpg", {"br01.jpg", "br01_2.jpg"}, ""},
      {Ordner() + "a.b.jpg", {"a.b.jpg", "a.b2.jpg"}, ""},
      {Ordner() + "br", {"br01.jpg", "br01.png", "br01_2.jpg", "br02.jpg"}, ""},
      {"", {}, QString::fromUtf8("Bitte Suchtext oder Bild auswählen ")},
      {Ordner() + "xyz.jpg", {}, "Keine Dateien " + Ordner() + "xyz*.jpg gefunden. ! "},
  };
  for (const auto &f : faelle) {
    SCOPED_TRACE(f.Text.toStdString());
    // Hides the browser before each case, so the panel's visibility is checked per case.
    F->VerkaufBilderVerstecken();
    F->BilderNameEdit->setText(f.Text);
    // The message must be registered before the click that shows it.
    if (!f.Meldung.isEmpty()) P.Dialoge.Erwarte(f.Meldung);
    F->BilderButton->click();
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
    EXPECT_EQ(Liste(), f.Treffer);
    EXPECT_EQ(F->BilderPanel->isHidden(), !f.Meldung.isEmpty());
    if (f.Meldung.isEmpty()) {
      // On success the label shows the search text exactly as typed.
      EXPECT_EQ(F->BildLabel->text(), f.Text);
      ASSERT_EQ(P.Dialoge.Gezeigt().size(), 0);
    } else {
      ASSERT_FALSE(P.Dialoge.Gezeigt().isEmpty());
      EXPECT_EQ(P.Dialoge.Gezeigt().last().Text, f.Meldung);
    }
  }
}

// br01_2.jpg is deleted after the list was filled, so clicking its entry shows its name but no
// picture. Clicking br01.jpg shows the 40×20 image.
TEST_F(FahrzeugVerkaufBilder, EinEintragZeigtSeinBildEinVerschwundenerNicht) {
  F->BilderNameEdit->setText(Ordner() + "br01.jpg");
  F->BilderButton->click();
  ASSERT_EQ(Liste(), QStringList({"br01.jpg", "br01_2.jpg"}));
  auto klick = [this](const QString &Name) {
    // value(0) gives nullptr when the name is not in the list, which the ASSERT catches.
    QListWidgetItem *e = F->BilderListe->findItems(Name, Qt::MatchExactly).value(0);
    ASSERT_TRUE(e);
    F->BilderListe->setCurrentItem(e);
    // setCurrentItem does not emit itemClicked, so the signal is emitted by hand as a mouse click
    // would.
    emit F->BilderListe->itemClicked(e);
  };
  ASSERT_TRUE(QFile::remove(Ordner() + "br01_2.jpg"));
  klick("br01_2.jpg");
  EXPECT_EQ(F->BildLabel->text(), "br01_2.jpg");
  EXPECT_TRUE(F->BilderImage->isHidden());
  klick("br01.jpg");
  EXPECT_FALSE(F->BilderImage->isHidden());
  EXPECT_EQ(F->BilderImage->Bild().size(), QSize(40, 20));
  // Selecting another node hides the browser again.
  F->FokusSetzen(Knoten("V 36"));
  EXPECT_TRUE(F->BilderPanel->isHidden());
  EXPECT_TRUE(F->BilderImage->isHidden());
}

TEST_F(FahrzeugVerkaufBilder, DieBildwahlSetztDenVollenPfadUndMarkiertGeaendert) {
  // Selecting the node must not set the change flag, as the ASSERT checks.
  F->FokusSetzen(Knoten("BR 01"));
  ASSERT_FALSE(FahrzeugDatenGeaendert);
  TDialogAntwort a;
  a.Ergebnis = mrOk;
  a.Wert = Ordner() + "br02.jpg";
  // The scripted file dialog answers OK with br02.jpg. It must open in Artikel/Bilder with a
  // filter that includes *.jpg.
  P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, a);
  F->BildeAuswahlSpeedButton->click();
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  ASSERT_EQ(P.Dialoge.Gezeigt().size(), 1);
  EXPECT_TRUE(P.Dialoge.Gezeigt()[0].Ordner.endsWith("Artikel/Bilder")) << P.Dialoge.Gezeigt()[0].Ordner.toStdString();
  EXPECT_TRUE(P.Dialoge.Gezeigt()[0].Filter.contains("*.jpg"));
  EXPECT_EQ(F->BilderNameEdit->text(), Ordner() + "br02.jpg");
  EXPECT_TRUE(FahrzeugDatenGeaendert);
  // A cancelled choice keeps the edit and still counts as an edit.
  FahrzeugDatenGeaendert = false;
  a.Ergebnis = mrCancel;
  P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, a);
  F->BildeAuswahlSpeedButton->click();
  EXPECT_EQ(F->BilderNameEdit->text(), Ordner() + "br02.jpg");
  EXPECT_TRUE(FahrzeugDatenGeaendert);
}

} // namespace

}  // namespace KALVATRON_DATEI
