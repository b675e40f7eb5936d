// The vehicle database window's article pages: a record shown in the controls and taken back
// (every field through the file and back), the address list, bad numbers, the live panel of the
// article, the restart after a change of kind, closing with and without an article, Ctrl+F and
// the help topics, the info file's button.

#include "fahrzeuge/FahrzeugForm.h"

#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/Zug.h"
#include "plattform/Hilfe.h"
#include "plattform/Version.h"
#include "rahmen/DebugForm.h"
#include "rahmen/KalvatronForm.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Reads a file's raw bytes to compare before and after. A file that cannot be opened gives the
// text "<fehlt>", so the comparison still runs.
QByteArray Bytes(const QString &Datei) {
  QFile f(Datei);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// Types Text into an edit in place of what it holds, as the user does.
void Tippen(QLineEdit *e, const QString &Text) {
  // Selecting all first lets the first typed key replace the old text. For an empty Text, Delete
  // removes it, since no other key follows.
  e->selectAll();
  if (Text.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
  for (const QChar c : Text) {
    // keyClick with a char only covers ASCII. Other characters are sent as a key event with
    // Qt::Key_unknown and the character as its text.
    if (c.unicode() < 0x80) QTest::keyClick(e, char(c.unicode()));
    else QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// Clicks the row with the text Text.
void Klicken(QListWidget *l, const QString &Text) {
  // Exactly one row must match. The ASSERT only leaves this helper, so the calling test carries on
  // after a failure.
  const QList<QListWidgetItem *> z = l->findItems(Text, Qt::MatchExactly);
  ASSERT_EQ(z.size(), 1) << l->objectName().toStdString() << " " << Text.toStdString();
  // Scrolling first puts the row inside the viewport, so the centre of its visual rect is a point
  // the click really hits.
  l->scrollToItem(z[0]);
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(z[0]).center());
}

// Gives the first selected row's text, or "<keine>" when nothing is selected, so an empty
// selection shows plainly in a failed EXPECT.
QString Gewaehlt(const QListWidget *l) {
  const QList<QListWidgetItem *> s = l->selectedItems();
  return s.isEmpty() ? QString("<keine>") : s[0]->text();
}

QStringList Zeilen(const QListWidget *l) {
  QStringList r;
  for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
  return r;
}

// Dialog texts the stub is told to expect. They must match the program's texts character for
// character, the "\r" included.
const QString Neustart = QStringLiteral("Bei Aenderung muss Kalvatron neu gestartet werden");
const QString Wechsel = QString::fromUtf8("Daten wurden geändert. Speichern ?");
const QString FrageNormal = QStringLiteral("Quendrix beenden ? \rZurück nach Kalvatron ");
const QString FrageArtikel = QStringLiteral("LokDaten wurden geaenderet. Speichern ?");
const QString KeineZahl = QString::fromUtf8("ist keine gültige ganze Zahl");

// A folder "Alle" > "Loks" with BR 01 (address 5, every field of the pages set), Köf (address 0)
// and V 36 (address 0), and "Wagen" with a "Silberling"; all in the normal mode's project file.
class FahrzeugArtikel : public ::testing::Test {
protected:
  // AnzahlLokAdressen bounds the address list; AdressenUndGeschwindigkeitNachArt changes it per
  // case. The tree is first written to the file and then loaded through the form, so every test
  // starts from the same file.
  void SetUp() override {
    ProjektName = "Test";
    CentraleTyp = 0;
    StartMitParameter = false;
    AnzahlLokAdressen = 200;
    // Writing the empty file makes the project folder exist before the database is written into
    // it.
    P.DateiSchreiben("Projekte/Test/.leer", "");
    Datei = P.Pfad("Projekte/Test/Fahrzeuge20.lda");
    FahrzeugDatenbankDatei = Datei;
    ASSERT_TRUE(BaumSpeichern());
    F = FahrzeugForm;
    ASSERT_TRUE(F);
    F->show();
    ASSERT_TRUE(F->DatenbankLaden(Datei));
    // Expanding puts every article's row on screen.
    F->VST->expandAll();
  }

  // Sets every field away from its default, so a field lost anywhere between controls, record and
  // file shows up as a difference. Verkauft stays false, which keeps the cupboard box enabled.
  static TFahrzeugDaten Voll() {
    TFahrzeugDaten d;
    d.Art = "Lok";
    d.Name = "BR 01 Name";
    d.LokName = "BR 01";
    d.Bild = "br01.jpg";
    d.BildGross = "/bilder/br01gross.jpg";
    d.Adresse = 5;
    d.FahrzeugID = 11;
    d.BildIndex = 1; // the first article's thumbnail
    d.MaxSpeed = 120;
    d.Fahrstufen = 27;
    d.EcosID = "1004";
    d.LokInfo = "Baujahr 1926\nGuss";
    d.ZugArt = "PersonenZug";
    d.OVP = true;
    d.ImSchrank = true;
    d.FahrzeugInfoDatei = "/info/br01.pdf";
    d.Epoche = 3;
    d.Preis = 250;
    d.Verkaufpreis = 199;
    d.Verkauft = false;
    d.ZuVerkaufen = true;
    d.BilderName = "br01_karte";
    return d;
  }

  // The lambda gives Name and LokName the same text and sets MaxSpeed to 100. The BR 01 node then
  // gets Voll() as a whole, so it is found as "BR 01 Name". The IDs 12 and 13 are the panel
  // numbers that NurDasPanelMitDerFahrzeugNummerWirdAktualisiert uses.
  bool BaumSpeichern() {
    TFahrzeugBaum b;
    auto knoten = [&b](TFahrzeugKnoten *e, const QString &Name, const QString &Art) {
      TFahrzeugKnoten *k = b.NeuerKnoten(e);
      k->Daten.Art = Art;
      k->Daten.Name = k->Daten.LokName = Name;
      k->Daten.MaxSpeed = 100;
      return k;
    };
    TFahrzeugKnoten *alle = knoten(nullptr, "Alle", "NodeLevel1");
    TFahrzeugKnoten *loks = knoten(alle, "Loks", "NodeLevel1");
    TFahrzeugKnoten *br = knoten(loks, "", "");
    br->Daten = Voll();
    TFahrzeugKnoten *koef = knoten(loks, QString::fromUtf8("Köf"), "Lok");
    koef->Daten.FahrzeugID = 12;
    TFahrzeugKnoten *v36 = knoten(loks, "V 36", "Lok");
    v36->Daten.FahrzeugID = 13;
    TFahrzeugKnoten *wagen = knoten(alle, "Wagen", "NodeLevel1");
    TFahrzeugKnoten *s = knoten(wagen, "Silberling", "Wagen");
    s->Daten.FahrzeugID = 14;
    return b.Speichern(Datei);
  }

  // Returns the first node of the form's model with that Name, or nullptr when there is none.
  TFahrzeugKnoten *Knoten(const QString &Name) const {
    for (TFahrzeugKnoten *k : F->VSTModell->AlleKnoten())
      if (k->Daten.Name == Name) return k;
    return nullptr;
  }
  // Selects an article as the tree click does.
  TFahrzeugDaten *Zeigen(const QString &Name) {
    TFahrzeugKnoten *k = Knoten(Name);
    EXPECT_TRUE(k) << Name.toStdString();
    if (!k) return nullptr;
    F->FokusSetzen(k);
    // The pointer goes into the model's node, so it stays valid while the form keeps this tree.
    return &k->Daten;
  }
  // The record of Name as the file holds it.
  TFahrzeugDaten Gespeichert(const QString &Name) const {
    // Loads a tree of its own from disk, so the check does not see the form's model. A name that
    // is not found fails the test and gives a default record.
    TFahrzeugBaum b;
    EXPECT_TRUE(b.Laden(Datei));
    for (TFahrzeugKnoten *k : b.AlleKnoten())
      if (k->Daten.Name == Name) return k->Daten;
    ADD_FAILURE() << "nicht gespeichert: " << Name.toStdString();
    return {};
  }

  TTestProgramm P;
  TFahrzeugForm *F = nullptr;
  QString Datei;
};

TEST_F(FahrzeugArtikel, ZeigenUebernehmenSpeichernLadenLaesstJedesFeldGleich) {
  TFahrzeugDaten *d = Zeigen("BR 01 Name");
  ASSERT_TRUE(d);
  // Filling the controls is no edit.
  F->FahrzeugAnzeigen(d);
  EXPECT_FALSE(FahrzeugDatenGeaendert);
  const TFahrzeugDaten v = Voll();
  struct Fall {
    const char *Feld;
    std::function<QString()> Gezeigt;
    QString Erwartet;
  };
  // One getter per control, with the text it must show. List boxes give their selected row and
  // check boxes 0 or 1. The preview label shows LokName with the address in brackets: "BR 01 (5)".
  const Fall faelle[] = {
      {"Name", [&] { return F->LoknameEdit->text(); }, v.Name},
      {"LokName", [&] { return F->LoknameEdit2->text(); }, v.LokName},
      {"Bild", [&] { return F->LokBildNameEdit->text(); }, v.Bild},
      {"Adresse", [&] { return Gewaehlt(F->AdresseListBox); }, "5"},
      {"MaxSpeed", [&] { return Gewaehlt(F->MaxSpeedListBox); }, "120"},
      {"Art", [&] { return Gewaehlt(F->LokWagenListBox); }, "Lok"},
      {"Fahrstufen", [&] { return Gewaehlt(F->FahrstufenListbox); }, "27"},
      {"EcosID", [&] { return F->EditEcosID->text(); }, v.EcosID},
      {"LokInfo", [&] { return F->LokInfo->toPlainText(); }, v.LokInfo},
      {"ZugArt", [&] { return Gewaehlt(F->ZugArtListBox); }, v.ZugArt},
      {"OVP", [&] { return QString::number(F->CheckBoxOVP->isChecked()); }, "1"},
      {"ImSchrank", [&] { return QString::number(F->CheckBoxSchrank->isChecked()); }, "1"},
      {"FahrzeugInfoDatei", [&] { return F->FahrzeugInfoDateiEdit->text(); }, v.FahrzeugInfoDatei},
      {"Epoche", [&] { return F->EpocheEdit->text(); }, "3"},
      {"Preis", [&] { return F->PreisEdit->text(); }, "250"},
      {"Verkaufpreis", [&] { return F->VerkaufpreisEdit->text(); }, "199"},
      {"Verkauft", [&] { return QString::number(F->CheckBoxVerkauft->isChecked()); }, "0"},
      {"ZuVerkaufen", [&] { return QString::number(F->CheckBoxZuVerkaufen->isChecked()); }, "1"},
      {"BilderName", [&] { return F->BilderNameEdit->text(); }, v.BilderName},
      {"BildGross", [&] { return F->LokBildGrossnameEdit->text(); }, v.BildGross},
      {"Vorschau", [&] { return F->FormZug->ZugNameLabel->text(); }, "BR 01 (5)"},
  };
  for (const Fall &f : faelle) EXPECT_EQ(f.Gezeigt(), f.Erwartet) << f.Feld;
  EXPECT_TRUE(F->LokBildExistLabel->isVisibleTo(F));
  // The picture file is not there, so the label is visible and ends with the path and "Existiert
  // nicht".
  EXPECT_TRUE(F->LokBildExistLabel->text().endsWith("/br01.jpg Existiert nicht"));
  EXPECT_EQ(F->CheckBoxSchrank->text(), "Lok ist im Schrank");

  // Taken over untouched, saved and read again: the same record.
  const TFahrzeugDaten vorher = *d;
  // Taking the untouched controls back must leave every field equal, and so must saving and
  // loading again; no dialog is shown on the way.
  EXPECT_TRUE(F->FahrzeugUbernehmen(d));
  EXPECT_EQ(*d, vorher);
  F->SpeedBSaveClick();
  EXPECT_EQ(Gespeichert("BR 01 Name"), vorher);
  EXPECT_EQ(P.Dialoge.Gezeigt().size(), 0);
}

TEST_F(FahrzeugArtikel, JedeBearbeitungKommtUeberDenSpeicherknopfInDieDatei) {
  TFahrzeugDaten *d = Zeigen("BR 01 Name");
  ASSERT_TRUE(d);
  // Each case applies its edit on screen and its change to this copy. The edits build on each
  // other in table order.
  TFahrzeugDaten erwartet = *d;
  struct Fall {
    const char *Feld;
    std::function<void()> Bearbeiten;
    std::function<void(TFahrzeugDaten &)> Erwartet;
  };
  const Fall faelle[] = {
      {"Name", [&] { Tippen(F->LoknameEdit, "Pacific"); }, [](TFahrzeugDaten &e) { e.Name = "Pacific"; }},
      {"LokName", [&] { Tippen(F->LoknameEdit2, QString::fromUtf8("BR 01 Dampf ä")); },
       [](TFahrzeugDaten &e) { e.LokName = QString::fromUtf8("BR 01 Dampf ä"); }},
      {"Bild", [&] { Tippen(F->LokBildNameEdit, "neu.jpg"); }, [](TFahrzeugDaten &e) { e.Bild = "neu.jpg"; }},
      {"Adresse",
       [&] {
         // Changing the address asks about the restart; answering Yes lets the new row stand.
         P.Dialoge.Erwarte(Neustart, mrYes);
         Klicken(F->AdresseListBox, "7");
       },
       [](TFahrzeugDaten &e) { e.Adresse = 7; }},
      {"MaxSpeed", [&] { Klicken(F->MaxSpeedListBox, "85"); }, [](TFahrzeugDaten &e) { e.MaxSpeed = 85; }},
      {"Fahrstufen", [&] { Klicken(F->FahrstufenListbox, "128"); }, [](TFahrzeugDaten &e) { e.Fahrstufen = 128; }},
      {"EcosID", [&] { Tippen(F->EditEcosID, "1009"); }, [](TFahrzeugDaten &e) { e.EcosID = "1009"; }},
      {"LokInfo",
       [&] {
         F->LokInfo->selectAll();
         QTest::keyClicks(F->LokInfo, "Neu");
       },
       [](TFahrzeugDaten &e) { e.LokInfo = "Neu"; }},
      {"ZugArt", [&] { Klicken(F->ZugArtListBox, "GuterZug"); }, [](TFahrzeugDaten &e) { e.ZugArt = "GuterZug"; }},
      {"OVP", [&] { F->CheckBoxOVP->click(); }, [](TFahrzeugDaten &e) { e.OVP = false; }},
      {"ImSchrank", [&] { F->CheckBoxSchrank->click(); }, [](TFahrzeugDaten &e) { e.ImSchrank = false; }},
      {"FahrzeugInfoDatei", [&] { Tippen(F->FahrzeugInfoDateiEdit, "/info/neu.jpg"); },
       [](TFahrzeugDaten &e) { e.FahrzeugInfoDatei = "/info/neu.jpg"; }},
      {"Preis", [&] { Tippen(F->PreisEdit, "310"); }, [](TFahrzeugDaten &e) { e.Preis = 310; }},
      {"Verkaufpreis", [&] { Tippen(F->VerkaufpreisEdit, "-5"); }, [](TFahrzeugDaten &e) { e.Verkaufpreis = -5; }},
      {"Verkauft", [&] { F->CheckBoxVerkauft->click(); }, [](TFahrzeugDaten &e) { e.Verkauft = true; }},
      {"ZuVerkaufen", [&] { F->CheckBoxZuVerkaufen->click(); }, [](TFahrzeugDaten &e) { e.ZuVerkaufen = false; }},
      {"BilderName", [&] { Tippen(F->BilderNameEdit, "karte2"); }, [](TFahrzeugDaten &e) { e.BilderName = "karte2"; }},
      {"BildGross", [&] { Tippen(F->LokBildGrossnameEdit, "/g.jpg"); }, [](TFahrzeugDaten &e) { e.BildGross = "/g.jpg"; }},
  };
  for (const Fall &f : faelle) {
    f.Bearbeiten();
    f.Erwartet(erwartet);
    // Every single edit must set the changed flag.
    EXPECT_TRUE(FahrzeugDatenGeaendert) << f.Feld;
  }
  // A sold article is in no cupboard: the box is disabled.
  EXPECT_FALSE(F->CheckBoxSchrank->isEnabled());
  // The save button takes the edits over and saves them; the next switch asks nothing.
  F->SpeedBSave->click();
  EXPECT_FALSE(FahrzeugDatenGeaendert);
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  const TFahrzeugDaten gespeichert = Gespeichert("Pacific");
  // No edit sets BildIndex, so its saved value is taken as expected and all other fields are
  // compared.
  erwartet.BildIndex = gespeichert.BildIndex;
  EXPECT_EQ(gespeichert, erwartet);
  // After the save, switching to the Köf asks nothing, because the save cleared the changed flag.
  Zeigen(QString::fromUtf8("Köf"));
  // The address given to the BR 01 is taken now, its old one is free.
  EXPECT_FALSE(Zeilen(F->AdresseListBox).contains("7"));
  EXPECT_TRUE(Zeilen(F->AdresseListBox).contains("5"));
  // The only dialog shown was the restart question from the address case.
  EXPECT_EQ(P.Dialoge.Gezeigt().size(), 1);
}

TEST_F(FahrzeugArtikel, AdressenUndGeschwindigkeitNachArt) {
  // A top speed that is not in the list leaves no row chosen and stays as it is.
  Knoten(QString::fromUtf8("Köf"))->Daten.MaxSpeed = 7;
  TFahrzeugDaten *koef = Zeigen(QString::fromUtf8("Köf"));
  // 7 is not a row of the list.
  EXPECT_EQ(Gewaehlt(F->MaxSpeedListBox), "<keine>");
  EXPECT_TRUE(F->MaxSpeedListBox->isVisibleTo(F));
  F->SpeedBSave->click();
  // Saving keeps 7 in the record and in the file, because no chosen row replaces it.
  EXPECT_EQ(koef->MaxSpeed, 7);
  EXPECT_EQ(Gespeichert(QString::fromUtf8("Köf")).MaxSpeed, 7);

  // The addresses: "0", for a "Lok" the free ones and its own, for any other kind all; addresses
  // above the 200 that a load marks count as free.
  struct Fall {
    const char *Artikel;
    int Anzahl;
    QStringList Erwartet;
  };
  // With 7 addresses, the BR 01 (a Lok with address 5) lists 0..7 including its own 5. The
  // Silberling is no Lok and gets them all. The V 36 (a Lok with address 0) misses 5, which the BR
  // 01 holds; 0 stays listed although the Köf has it too.
  const Fall faelle[] = {
      {"BR 01 Name", 7, {"0", "1", "2", "3", "4", "5", "6", "7"}},
      {"Silberling", 7, {"0", "1", "2", "3", "4", "5", "6", "7"}},
      {"V 36", 7, {"0", "1", "2", "3", "4", "6", "7"}},
  };
  for (const Fall &f : faelle) {
    AnzahlLokAdressen = f.Anzahl;
    Zeigen(f.Artikel);
    EXPECT_EQ(Zeilen(F->AdresseListBox), f.Erwartet) << f.Artikel;
    // The speed list and the preview panel are hidden only for the Silberling.
    EXPECT_EQ(F->MaxSpeedListBox->isVisibleTo(F), QString(f.Artikel) != "Silberling") << f.Artikel;
    EXPECT_EQ(F->FormZug->isVisibleTo(F), QString(f.Artikel) != "Silberling") << f.Artikel;
  }
  AnzahlLokAdressen = 250;
  // After the cases, V 36 is the current record. The values 0..250 are 251 addresses; leaving out
  // 5 gives 250 rows, the last one "250".
  F->FahrzeugAnzeigen(AktuellerFahrzeugDatensatz);
  const QStringList viele = Zeilen(F->AdresseListBox);
  EXPECT_EQ(viele.size(), 250); // 0..250 without the BR 01's 5
  EXPECT_EQ(viele.last(), "250");
  EXPECT_FALSE(viele.contains("5"));

  // A No to the restart question puts the record's row back; nothing counts as changed.
  P.Dialoge.Erwarte(Neustart, mrNo);
  Klicken(F->AdresseListBox, "9");
  // After the No, the V 36's own row "0" is selected again.
  EXPECT_EQ(Gewaehlt(F->AdresseListBox), "0");
  P.Dialoge.Erwarte(Neustart, mrNo);
  Klicken(F->LokWagenListBox, "Signale");
  EXPECT_EQ(Gewaehlt(F->LokWagenListBox), "Lok");
  // The keys choose neither: no row changes without the question.
  for (QListWidget *l : {F->LokWagenListBox, F->AdresseListBox}) {
    l->setFocus();
    QTest::keyClick(l, Qt::Key_Down);
    QTest::keyClick(l, Qt::Key_End);
    QTest::keyClicks(l, "W");
  }
  EXPECT_EQ(Gewaehlt(F->LokWagenListBox), "Lok");
  EXPECT_EQ(Gewaehlt(F->AdresseListBox), "0");
  EXPECT_FALSE(FahrzeugDatenGeaendert);
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

TEST_F(FahrzeugArtikel, EineFalscheZahlUebernimmtNichtsUndBrichtAb) {
  const std::pair<const char *, std::function<QLineEdit *()>> felder[] = {
      {"Preis", [&] { return F->PreisEdit; }},
      {"Verkaufpreis", [&] { return F->VerkaufpreisEdit; }},
      {"Epoche", [&] { return F->EpocheEdit; }},
  };
  // The file's bytes before any edit, to show later that nothing was written.
  const QByteArray datei = Bytes(Datei);
  for (const auto &[feld, edit] : felder) {
    TFahrzeugDaten *d = Zeigen("BR 01 Name");
    const TFahrzeugDaten vorher = *d;
    Tippen(F->LoknameEdit, "Umbenannt");
    edit()->setText("12a");
    // The switch to another article: asked, refused by the error box, the article stays shown.
    P.Dialoge.Erwarte(Wechsel, mrYes).Erwarte(KeineZahl, mrOk);
    F->FokusSetzen(Knoten("V 36"));
    // The switch is refused: the record, the focus node and the typed name all stay.
    EXPECT_EQ(AktuellerFahrzeugDatensatz, d) << feld;
    EXPECT_EQ(F->FokusKnoten(), Knoten("BR 01 Name")) << feld;
    EXPECT_EQ(F->LoknameEdit->text(), "Umbenannt") << feld;
    // The save button: the same box, nothing saved.
    P.Dialoge.Erwarte(KeineZahl, mrOk);
    F->SpeedBSave->click();
    // Nothing is taken over, not even the valid new name, and the file keeps its bytes.
    EXPECT_EQ(*d, vorher) << feld;
    EXPECT_EQ(Bytes(Datei), datei) << feld;
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0) << feld;
    // Put right, the switch goes through.
    edit()->setText("4");
    // With a valid number, No switches without taking the edits over, so the next round still
    // finds "BR 01 Name".
    P.Dialoge.Erwarte(Wechsel, mrNo);
    F->FokusSetzen(Knoten("V 36"));
    EXPECT_EQ(AktuellerFahrzeugDatensatz, &Knoten("V 36")->Daten);
  }
}

TEST_F(FahrzeugArtikel, NurDasPanelMitDerFahrzeugNummerWirdAktualisiert) {
  // Two panels with address 0: the Köf's first, so a search by address would find the V 36's.
  auto panel = [](qint32 Nr, const QString &Name) {
    // Panels on the main window, both with address 0. Only the numbers 12 and 13, the FahrzeugIDs
    // of the Köf and the V 36, tell them apart.
    auto *z = new TZug(KalvatronForm);
    z->Init(Nr, 0, 1, 100, Name, "KeinBild.jpg");
    return z;
  };
  TZug *koef = panel(12, QString::fromUtf8("Köf"));
  TZug *v36 = panel(13, "V 36");
  Zeigen(QString::fromUtf8("Köf"));
  Tippen(F->LoknameEdit2, QString::fromUtf8("Köf II"));
  Klicken(F->MaxSpeedListBox, "45");
  Tippen(F->EditEcosID, "1002");
  // Saving updates only the Köf's panel: its name, its label with the address, its top speed and
  // its ECoS ID. The V 36's panel keeps 100 and "0000".
  F->SpeedBSave->click();
  EXPECT_EQ(koef->ZugName, QString::fromUtf8("Köf II"));
  EXPECT_EQ(koef->ZugNameLabel->text(), QString::fromUtf8("Köf II (0)"));
  EXPECT_EQ(koef->MaxSpeed, 45);
  EXPECT_EQ(koef->EcosID, "1002");
  EXPECT_EQ(koef->ZugNameLabel->toolTip(), "DCC 0");
  EXPECT_EQ(v36->ZugName, "V 36");
  EXPECT_EQ(v36->MaxSpeed, 100);
  EXPECT_EQ(v36->EcosID, "0000");

  // Thirteen functions: six to a row from Top 60, the panel 172 high; the window keeps its size.
  const QSize gross = F->size();
  F->CheckBoxFunktionen9_16->click();
  for (int n = 1; n <= 13; ++n) F->FunktionCheckBox[n]->click();
  F->SpeedBSave->click();
  EXPECT_EQ(koef->height(), 172);
  // Keys step 21 to the right from x 25: F6 is at 25 + 5 * 21 = 130 and F9 at 25 + 2 * 21 = 67.
  // Rows are 22 apart from y 60, so F7 is at 82 and F13 at 104.
  const std::pair<int, QPoint> tasten[] = {{1, {25, 60}}, {6, {130, 60}}, {7, {25, 82}}, {9, {67, 82}}, {13, {25, 104}}};
  for (const auto &[n, ort] : tasten) {
    ASSERT_TRUE(koef->FunktionsTaste(n)) << n;
    EXPECT_EQ(koef->FunktionsTaste(n)->pos(), ort) << n;
  }
  // Only F1..F13 were ticked, so there is no key 14.
  EXPECT_FALSE(koef->FunktionsTaste(14));
  EXPECT_EQ(koef->ZugScrollbar->y(), 147);
  EXPECT_EQ(F->size(), gross);
  // The V 36 panel was not saved again and keeps its height of 175.
  EXPECT_EQ(v36->height(), 175);
}

// With the parameter true, the program starts in database-only mode with -dModelle on
// Data/Modelle.lda; with false, it starts normally in project Test.
class FahrzeugArtWechsel : public ::testing::TestWithParam<bool> {};

TEST_P(FahrzeugArtWechsel, SpeichertUndStartetOhneArgumenteNeu) {
  const bool nurDatenbank = GetParam();
  TTestProgramm p{{"Kalvatron"}, false};
  TFahrzeugBaum b;
  TFahrzeugKnoten *o = b.NeuerKnoten(nullptr);
  o->Daten.Art = "NodeLevel1";
  o->Daten.Name = "Alle";
  // BR 50 sits under an unnamed node, and the Booster is its sibling.
  TFahrzeugKnoten *l = b.NeuerKnoten(b.NeuerKnoten(o));
  l->Daten.Art = "Lok";
  l->Daten.Name = "BR 50";
  TFahrzeugKnoten *e = b.NeuerKnoten(l->Eltern);
  e->Daten.Art = "Elektronik";
  e->Daten.Name = "Booster";
  p.DateiSchreiben("Projekte/Test/.leer", "");
  const QString datei = p.Pfad(nurDatenbank ? "Data/Modelle.lda" : "Projekte/Test/Fahrzeuge20.lda");
  ASSERT_TRUE(b.Speichern(datei));
  p.Start(nurDatenbank ? QStringList{"Kalvatron", "-dModelle"} : QStringList{"Kalvatron"});
  // In the normal start the test sets the project and database itself, then loads and shows the
  // window.
  if (!nurDatenbank) {
    ProjektName = "Test";
    FahrzeugDatenbankDatei = datei;
    ASSERT_TRUE(FahrzeugForm->DatenbankLaden(datei));
    FahrzeugForm->show();
  }
  ASSERT_TRUE(FahrzeugForm->isVisible());
  FahrzeugForm->VST->expandAll();
  auto knoten = [](const QString &Name) -> TFahrzeugKnoten * {
    for (TFahrzeugKnoten *k : FahrzeugForm->VSTModell->AlleKnoten())
      if (k->Daten.Name == Name) return k;
    return nullptr;
  };
  // Another kind than "Lok" shown and taken over unchanged: no restart.
  FahrzeugForm->FokusSetzen(knoten("Booster"));
  FahrzeugForm->SpeedBSave->click();
  EXPECT_EQ(knoten("Booster")->Daten.Art, "Elektronik");
  EXPECT_TRUE(p.Shell.Gestartet.isEmpty());

  FahrzeugForm->FokusSetzen(knoten("BR 50"));
  // Turning the Lok into a Wagen asks about the restart. The save then writes the file, starts the
  // program file once without arguments and ends the main window, in either start mode.
  p.Dialoge.Erwarte(Neustart, mrYes);
  Klicken(FahrzeugForm->LokWagenListBox, "Wagen");
  FahrzeugForm->SpeedBSave->click();
  EXPECT_EQ(p.Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(p.Shell.Gestartet, QStringList{ProgrammDatei()});
  TFahrzeugBaum gelesen;
  ASSERT_TRUE(gelesen.Laden(datei));
  QString art;
  for (TFahrzeugKnoten *k : gelesen.AlleKnoten())
    if (k->Daten.Name == "BR 50") art = k->Daten.Art;
  EXPECT_EQ(art, "Wagen");
  EXPECT_TRUE(KalvatronForm->Beendet());
}

INSTANTIATE_TEST_SUITE_P(BeideArten, FahrzeugArtWechsel, ::testing::Bool());

TEST_F(FahrzeugArtikel, Schliessen) {
  struct Fall {
    const char *Name;
    const char *Artikel;          // shown article, or none
    bool Bearbeitet;              // the name edited on screen
    int ArtikelAntwort;           // answer to the article question (0: not asked)
    bool Gespeichert;             // the database file is written
    QString NameInDatei;          // the article's name in the written file
  };
  // An article shown without edits is written only on Yes. An edited one is written either way,
  // but with the new name only on Yes. Without an article the file is not written.
  const Fall faelle[] = {
      {"ohne Artikel", nullptr, false, 0, false, {}},
      {"Artikel, Nein", "V 36", false, mrNo, false, {}},
      {"Artikel, Ja", "V 36", false, mrYes, true, "V 36"},
      {"bearbeitet, Nein", "V 36", true, mrNo, true, "V 36"},
      {"bearbeitet, Ja", "V 36", true, mrYes, true, "V 37"},
  };
  for (const Fall &f : faelle) {
    F->show();
    if (f.Artikel) Zeigen(f.Artikel);
    if (f.Bearbeitet) Tippen(F->LoknameEdit, "V 37");
    // Removing the file lets its existence after closing tell whether the close wrote it.
    QFile::remove(Datei);
    P.Dialoge.Erwarte(FrageNormal, mrYes);
    if (f.ArtikelAntwort) P.Dialoge.Erwarte(FrageArtikel, f.ArtikelAntwort);
    F->CloseSpeedBtn->click();
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0) << f.Name;
    EXPECT_FALSE(F->isVisible()) << f.Name;
    EXPECT_EQ(QFile::exists(Datei), f.Gespeichert) << f.Name;
    if (f.Gespeichert) {
      TFahrzeugBaum b;
      ASSERT_TRUE(b.Laden(Datei)) << f.Name;
      QStringList namen;
      for (TFahrzeugKnoten *k : b.AlleKnoten()) namen << k->Daten.Name;
      EXPECT_TRUE(namen.contains(f.NameInDatei)) << f.Name;
    }
    // Put back for the next case.
    if (TFahrzeugKnoten *k = Knoten("V 37")) k->Daten.Name = "V 36";
    ASSERT_TRUE(F->VSTModell->Speichern(Datei));
  }
  // A bad number on the way out: the box, and the window stays.
  F->show();
  Zeigen("V 36");
  F->PreisEdit->setText("x");
  // Leaving through the menu: Yes to quitting, Yes to saving the article, then the number error,
  // after which the window stays open.
  P.Dialoge.Erwarte(FrageNormal, mrYes).Erwarte(FrageArtikel, mrYes).Erwarte(KeineZahl, mrOk);
  F->QuendrixBeendenMenu->trigger();
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  EXPECT_TRUE(F->isVisible());
}

// In database-only mode, closing asks about quitting and about the edited Wagen. Yes to both
// writes the price 42 to Data/Modelle.lda and ends the program.
TEST(FahrzeugArtikelNurDatenbank, SchliessenFragtUndSpeichertBearbeitungen) {
  TTestProgramm p{{"Kalvatron"}, false};
  TFahrzeugBaum b;
  TFahrzeugKnoten *o = b.NeuerKnoten(nullptr);
  o->Daten.Art = "NodeLevel1";
  o->Daten.Name = "Alle";
  TFahrzeugKnoten *l = b.NeuerKnoten(b.NeuerKnoten(o));
  l->Daten.Art = "Wagen";
  l->Daten.Name = "Rungenwagen";
  const QString datei = p.Pfad("Data/Modelle.lda");
  ASSERT_TRUE(b.Speichern(datei));
  p.Start({"Kalvatron", "-dModelle"});
  FahrzeugForm->VST->expandAll();
  for (TFahrzeugKnoten *k : FahrzeugForm->VSTModell->AlleKnoten())
    if (k->Daten.Name == "Rungenwagen") FahrzeugForm->FokusSetzen(k);
  Tippen(FahrzeugForm->PreisEdit, "42");
  p.Dialoge.Erwarte("Quendrix beenden ?", mrYes).Erwarte(FrageArtikel, mrYes);
  FahrzeugForm->CloseSpeedBtn->click();
  EXPECT_EQ(p.Dialoge.OffeneErwartungen(), 0);
  EXPECT_TRUE(KalvatronForm->Beendet());
  TFahrzeugBaum gelesen;
  ASSERT_TRUE(gelesen.Laden(datei));
  qint32 preis = -1;
  for (TFahrzeugKnoten *k : gelesen.AlleKnoten())
    if (k->Daten.Name == "Rungenwagen") preis = k->Daten.Preis;
  EXPECT_EQ(preis, 42);
}

TEST_F(FahrzeugArtikel, StrgFUndHilfethemen) {
  // Ctrl+F shows the homepage tab and hides it again.
  Zeigen("BR 01 Name");
  EXPECT_FALSE(F->PageControl1->isTabVisible(3));
  // Ctrl+F toggles tab 3 and its panel, and the edit keeps its text, so the key types nothing.
  QTest::keyClick(F->LoknameEdit, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(F->PageControl1->isTabVisible(3));
  EXPECT_TRUE(F->PanelHomePage->isVisibleTo(F->TabSheetHomepage));
  QTest::keyClick(F->LoknameEdit, Qt::Key_F, Qt::ControlModifier);
  EXPECT_FALSE(F->PageControl1->isTabVisible(3));
  EXPECT_FALSE(F->PanelHomePage->isVisibleTo(F->TabSheetHomepage));
  EXPECT_EQ(F->LoknameEdit->text(), "BR 01 Name");

  // The topics: a show with a filled tree 2020, the tabs 0..2 their own, 3 and 4 none.
  QTest::keyClick(F->LoknameEdit, Qt::Key_F, Qt::ControlModifier);
  F->hide();
  F->show();
  EXPECT_EQ(FahrzeugHilfeKontext, 2020);
  Zeigen("BR 01 Name");
  // Tabs 1 and 2 set 2060 and 2080, and tab 0 sets 2040. Tabs 3 and 4 leave the last topic, first
  // 2080 and later 2040.
  const std::pair<int, int> seiten[] = {{1, 2060}, {2, 2080}, {3, 2080}, {4, 2080}, {0, 2040}, {4, 2040}};
  for (const auto &[seite, thema] : seiten) {
    F->PageControl1->setCurrentIndex(seite);
    EXPECT_EQ(FahrzeugHilfeKontext, thema) << seite;
  }
  // The help button opens the topic.
  const bool vorher = HtmlHelpGeladen;
  HtmlHelpGeladen = true;
  F->SpeedBHilfe->click();
  // The request carries the topic of tab 0, the page shown last.
  EXPECT_EQ(LetzteHilfeAnfrage().Kontext, 2040);
  HtmlHelpGeladen = vorher;
  // The debug button shows the debug window and colours the preview.
  F->DebugSpeedButton->click();
  EXPECT_TRUE(DebugForm->isVisible());
  EXPECT_EQ(F->FormZug->palette().color(QPalette::Window), QColor(0xC0, 0xDC, 0xC0));
  // The main window sets the topic through its seam.
  KalvatronForm->SpeedBInterfaceClick();
  EXPECT_EQ(FahrzeugHilfeKontext, 5010);
  // A show with an empty tree leaves the topic.
  F->hide();
  const QString leer = P.Pfad("Projekte/Test/Leer.lda");
  ASSERT_TRUE(TFahrzeugBaum().Speichern(leer));
  ASSERT_TRUE(F->DatenbankLaden(leer));
  ASSERT_TRUE(F->VSTModell->Leer());
  // Set before showing, so that any change made by the show would be visible.
  FahrzeugHilfeKontext = 2001;
  F->show();
  EXPECT_EQ(FahrzeugHilfeKontext, 2001);
}

TEST_F(FahrzeugArtikel, InfodateiKnopf) {
  struct Fall {
    const char *Datei;
    bool Frei;
    int Bild; // -1 none
  };
  // .pdf gets image 0, .JPG and .bmp get image 1 whatever the case of the extension, and other
  // files get an enabled button without an icon. An empty name gets a disabled button.
  const Fall faelle[] = {{"/a/info.pdf", true, 0}, {"/a/b.JPG", true, 1}, {"b.bmp", true, 1},
                         {"text.txt", true, -1}, {"", false, -1}};
  TFahrzeugDaten *d = Zeigen("V 36");
  auto bild = [&] { return F->FahrzeugInfoDateiAnsehenSpeedB->icon().pixmap(20, 20).toImage(); };
  for (const Fall &f : faelle) {
    d->FahrzeugInfoDatei = f.Datei;
    F->FahrzeugAnzeigen(d);
    EXPECT_EQ(F->FahrzeugInfoDateiAnsehenSpeedB->isEnabled(), f.Frei) << f.Datei;
    if (f.Bild < 0) EXPECT_TRUE(F->FahrzeugInfoDateiAnsehenSpeedB->icon().isNull()) << f.Datei;
    else EXPECT_EQ(bild(), F->InfoDateiImageList[f.Bild].toImage()) << f.Datei;
  }
  // Showing a record, however often, does not count as an edit.
  EXPECT_FALSE(FahrzeugDatenGeaendert);
  // Chosen in the dialog.
  TDialogAntwort a;
  a.Ergebnis = mrOk;
  a.Wert = "/doku/v36.pdf";
  // The file dialog answers OK with a path, and taking it over counts as an edit.
  P.Dialoge.ErwarteDialog(TDialogTyp::DateiOeffnen, a);
  F->FahrzeugInfoDateiSpeedB->click();
  EXPECT_EQ(F->FahrzeugInfoDateiEdit->text(), "/doku/v36.pdf");
  EXPECT_TRUE(F->FahrzeugInfoDateiAnsehenSpeedB->isEnabled());
  EXPECT_TRUE(FahrzeugDatenGeaendert);
  // The right button empties the edit.
  QTest::mouseClick(F->FahrzeugInfoDateiEdit, Qt::RightButton);
  EXPECT_EQ(F->FahrzeugInfoDateiEdit->text(), "");
  EXPECT_FALSE(F->FahrzeugInfoDateiAnsehenSpeedB->isEnabled());
  EXPECT_TRUE(F->FahrzeugInfoDateiAnsehenSpeedB->icon().isNull());
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
}

} // namespace

}  // namespace KALVATRON_DATEI
