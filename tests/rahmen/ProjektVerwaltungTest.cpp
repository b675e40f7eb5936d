// The start window's project management and backup on a program folder with a small project
// tree: the list and its marks, the name check of a new project, creating, switching, deleting,
// the backup and its name check, and the start window as information window.

#include "BeispielAnlage.h"
#include "BusRekorder.h"
#include "DialogSkript.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/ProjektDatei.h"
#include "core/SystemDatei.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "plattform/Zeitbasis.h"
#include "rahmen/Fenster.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/StationsEinstellungen.h"
#include "zentralen/ecos/EcosVariante.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace KALVATRON_DATEI {

namespace {

QString OhneZeit(QString s) { return s.replace(QRegularExpression("\\d\\d:\\d\\d:\\d\\d"), QString()); }

QByteArray Bytes(const QString &Pfad) {
  QFile f(Pfad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file's permission bits, -1 when it is not there.
int Modus(const QString &Pfad) {
  struct stat st {};
  return ::stat(QFile::encodeName(Pfad).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Every file and folder under a folder, relative, sorted (links not followed).
QStringList Baum(const QString &Ordner) {
  QStringList l;
  QDirIterator it(Ordner, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) l << QDir(Ordner).relativeFilePath(it.next());
  l.sort();
  return l;
}

QStringList ProjektZeilen(const QString &Projekt, const QString &Datum, int Typ) {
  QStringList z = ProjektDateiNeueZeilen(Projekt, Datum);
  z[2] = QString::number(Typ) + " Centrale : " + CentraleBezeichnung(Typ);
  return z;
}

// A vehicle database that is not the template: the sample layout's.
QByteArray BeispielDatenbank() {
  return Bytes(TestBeispielOrdner() + "/Beispielanlage/Projekte/Beispielanlage/Fahrzeuge20.lda");
}

// Anlage's files that a backup copies (the other files stand for themselves: they are only copied).
QList<QPair<QString, QByteArray>> AnlageDateien() {
  return {{"Fahrzeuge20.lda", BeispielDatenbank()}, {"Anlage.hs2", "hs2"}, {"Anlage.da2", "da2"},
          {"Anlage.Zug", "Zug"}, {"Anlage.Fs3", "Fs3"}, {"Anlage.Fs4", "Fs4"}, {"Anlage.Car", "Car"},
          {"Anlage.Dre", "Dre"}, {"Anlage.Ab3", "Ab3"}};
}

// The program on a project tree: Default, Anlage (current, ECoS 2, every file), "Anlage Kopie"
// whose line 2 reads "Anlage", a folder without a settings file and a plain file; the date of
// every written line 1 is 14.12.2026.
class ProjektVerwaltung : public ::testing::Test {
protected:
  void SetUp() override {
    ProjektDateiDatumFestlegen("14.12.2026");
    ProgrammVersionNr = 27;
    NeuesProjekt = false;
    P.DateiSchreiben("Data/Kalvatron20Parameter.dat", "27\r\nAnlage\r\n");
    Pro("Default", ProjektZeilen("Default", "01.01.2026", 0));
    Pro("Anlage", ProjektZeilen("Anlage", "03.02.2026", 3));
    ASSERT_FALSE(BeispielDatenbank().isEmpty());
    for (const auto &[name, inhalt] : AnlageDateien()) P.DateiSchreiben("Projekte/Anlage/" + name, inhalt);
    P.DateiSchreiben("Projekte/Anlage/ECOS2Loks.lda", "station");
    P.DateiSchreiben("Projekte/Anlage/ECOS2MagnetArt.ma2", "station");
    P.DateiSchreiben("Projekte/Anlage/Notizen.txt", "eigene");
    QStringList kopie = ProjektZeilen("Anlage", "02.03.2025", 1);
    Pro("Anlage Kopie", kopie);
    // Default and the copy use the template's database.
    const QByteArray vorlage = Bytes(P.Pfad("Data/Default.lda"));
    ASSERT_FALSE(vorlage.isEmpty());
    P.DateiSchreiben("Projekte/Anlage Kopie/Fahrzeuge20.lda", vorlage);
    P.DateiSchreiben("Projekte/Default/Fahrzeuge20.lda", vorlage);
    ASSERT_TRUE(QDir().mkpath(P.Pfad("Projekte/Leer")));
    P.DateiSchreiben("Projekte/notiz.txt", "keine Projekt");
    P.Start();
    ASSERT_TRUE(InfoForm);
    ASSERT_EQ(ProjektName, "Anlage");
  }
  void TearDown() override { ProjektDateiDatumFestlegen(QString()); }

  void Pro(const QString &Ordner, const QStringList &Zeilen) {
    P.DateiSchreiben("Projekte/" + Ordner + "/" + Ordner + ".pro", QByteArray());
    ASSERT_TRUE(TextDateiSchreiben(P.Pfad("Projekte/" + Ordner + "/" + Ordner + ".pro"), Zeilen));
  }
  QStringList Zeilen(const QString &Relativ) const {
    QStringList z;
    TextDateiLesen(P.Pfad(Relativ), z);
    return z;
  }
  QStringList Zeile(int Nr) const {
    QStringList z;
    for (int s = 0; s < 5; ++s) z << InfoForm->ZellenText(Nr, s);
    return z;
  }
  static bool AktionenFrei() {
    for (QToolButton *b : Aktionen())
      if (!b->isEnabled()) return false;
    return true;
  }
  static bool AktionenGesperrt() {
    for (QToolButton *b : Aktionen())
      if (b->isEnabled()) return false;
    return true;
  }
  static QList<QToolButton *> Aktionen() {
    return {InfoForm->ProjektNichtVerbindenSpeedBtn, InfoForm->FahrzeugSpeedBtn, InfoForm->ProjektVerwaltenSpeedBtn,
            InfoForm->SicherungSpeedBtn};
  }
  static QList<QFrame *> AktionsPanels() {
    return {InfoForm->ProjektNichtVerbindenPanel, InfoForm->FahrzeugPanel, InfoForm->ProjektVerwaltenPanel,
            InfoForm->SicherungPanel};
  }
  // Switches to Default, whose files the opening creates (Anlage's stand for themselves).
  static void ZuDefault() {
    InfoForm->ProjektVerwaltenSpeedBtnClick();
    InfoForm->ProjektVerwaltenStringGridSelectCell(3);
    InfoForm->ProjektWechseLabelClick();
    ASSERT_EQ(ProjektName, "Default");
  }
  // The new-project dialog up to the database choice: name and station row (-1: none).
  void NeuBis(const QString &Name, int Station) {
    InfoForm->ProjektVerwaltenSpeedBtn->click();
    InfoForm->ProjektNeuLabelClick();
    InfoForm->NeuDialogEdit->setText(Name);
    InfoForm->CentralelAuswahlListBox->clearSelection();
    InfoForm->CentralelAuswahlListBox->setCurrentRow(Station);
    InfoForm->NeuDialogErstellenButton->click();
  }

  TTestProgramm P{{"Kalvatron"}, false};
};

TEST_F(ProjektVerwaltung, ListeZeigtDieLesbarenProjekteSortiertUndMarkiertNachOrdnern) {
  InfoForm->ProjektVerwaltenSpeedBtn->click();
  // Sorted by folder; the folder without a settings file and the plain file are not listed.
  ASSERT_EQ(InfoForm->ProjektAnzahl(), 3);
  EXPECT_EQ(Zeile(0), (QStringList{"Projektname", "Zentrale", "Erstelldatum", "Aktiv", QString::fromUtf8("Lösschen")}));
  // Anlage's line 1 was written back when the start window read it.
  EXPECT_EQ(Zeile(1), (QStringList{"Anlage", CentraleBezeichnung(3), "14.12.2026", "Aktiv", "********"}));
  EXPECT_EQ(Zeile(2), (QStringList{"Anlage", CentraleBezeichnung(1), "02.03.2025", "********",
                                   QString::fromUtf8("Lösschen")}));
  EXPECT_EQ(Zeile(3), (QStringList{"Default", CentraleBezeichnung(0), "01.01.2026", "********", "********"}));
  EXPECT_EQ(InfoForm->ProjektOrdner(2), "Anlage Kopie");
  EXPECT_EQ(InfoForm->AktiveZeile(), 1);
  EXPECT_EQ(InfoForm->AusgewaehlteZeile(), 1);
  EXPECT_EQ(InfoForm->ProjektVerwaltenStringGrid->currentRow(), 0);
  // Panels, labels and buttons.
  EXPECT_TRUE(InfoForm->ProjektVerwaltenPanel2->isVisible());
  EXPECT_TRUE(InfoForm->ProjektVerwaltenPanel3->isVisible());
  EXPECT_EQ(InfoForm->ProjektVerwaltenLabel2->text(), "Alle Projekte");
  EXPECT_TRUE(InfoForm->ProjektNeuLabel->isVisible());
  EXPECT_TRUE(InfoForm->ProjektNeuLabel->isEnabled());
  EXPECT_FALSE(InfoForm->ProjektLosschenLabel->isVisible());
  EXPECT_EQ(InfoForm->ProjektWechseLabel->text(), QString::fromUtf8("Anlage öffnen"));
  EXPECT_FALSE(InfoForm->ProjektWechseLabel->isEnabled());
  EXPECT_TRUE(AktionenGesperrt());
  EXPECT_EQ(InfoForm->ProjektVerwaltenPanel->frameShape(), QFrame::Box);
  EXPECT_EQ(InfoForm->SicherungPanel->frameShape(), QFrame::NoFrame);

  // Selecting a row: label texts by the shown name, switching by the folder.
  struct TAuswahl {
    int Zeile;
    bool Loeschen;
    const char *LoeschText, *Oeffnen;
    bool Wechseln;
  };
  for (const TAuswahl &a : {TAuswahl{2, true, "Anlage lösschen", "Anlage öffnen", true},
                            TAuswahl{3, false, "", "Default öffnen", true},
                            TAuswahl{1, false, "", "Anlage öffnen", false}}) {
    SCOPED_TRACE(a.Zeile);
    InfoForm->ProjektVerwaltenStringGrid->setCurrentCell(a.Zeile - 1, 2);
    EXPECT_EQ(InfoForm->AusgewaehlteZeile(), a.Zeile);
    EXPECT_EQ(InfoForm->ProjektLosschenLabel->isVisible(), a.Loeschen);
    EXPECT_EQ(InfoForm->ProjektNeuLabel->isVisible(), !a.Loeschen);
    if (a.Loeschen) EXPECT_EQ(InfoForm->ProjektLosschenLabel->text(), QString::fromUtf8(a.LoeschText));
    else EXPECT_FALSE(InfoForm->ProjektNeuLabel->isEnabled());
    EXPECT_EQ(InfoForm->ProjektWechseLabel->text(), QString::fromUtf8(a.Oeffnen));
    EXPECT_EQ(InfoForm->ProjektWechseLabel->isEnabled(), a.Wechseln);
  }

  // The exit button: the actions usable again, their frames gone, the panels hidden.
  InfoForm->ProjektVerwaltenExitSpeedBn->click();
  EXPECT_TRUE(AktionenFrei());
  for (QFrame *f : AktionsPanels()) EXPECT_EQ(f->frameShape(), QFrame::NoFrame);
  EXPECT_FALSE(InfoForm->ProjektVerwaltenPanel2->isVisible());
  EXPECT_FALSE(InfoForm->ProjektVerwaltenPanel3->isVisible());
}

TEST_F(ProjektVerwaltung, AktuellesProjektInAndererSchreibweiseWirdErkannt) {
  // A current project named in another case (a hand-edited system file) keeps its protection.
  ProjektName = "ANLAGE";
  InfoForm->ProjektVerwaltenSpeedBtnClick();
  EXPECT_EQ(InfoForm->AktiveZeile(), 1);
  EXPECT_EQ(InfoForm->ZellenText(1, 4), "********");
  EXPECT_EQ(InfoForm->ZellenText(2, 3), "********");
  // And "Default" in any case.
  P.Dialoge.AllesBeantworten(mrNo);
  InfoForm->ProjektVerwaltenStringGridSelectCell(3);
  InfoForm->ProjektLosschenLabelClick();
  EXPECT_TRUE(P.Dialoge.Gezeigt().isEmpty());
}

// The current project and "Default" are never deleted, even when their row offers the deletion
// (a row marked wrongly): the delete label asks nothing and every folder stays; every box would be
// answered Yes. The last row, a project that may go, shows the label does delete through this way.
TEST_F(ProjektVerwaltung, AktuellesProjektUndDefaultBleibenAuchWennIhreZeileLoeschenZeigt) {
  struct TFall {
    const char *Name;
    QString Aktuell;
    int Zeile;
    bool Geloescht;
  };
  const TFall Faelle[] = {
      {"das aktuelle Projekt", "Anlage", 1, false},
      {"das aktuelle Projekt in anderer Schreibweise", "ANLAGE", 1, false},
      {"die Kopie als aktuelles Projekt", "Anlage Kopie", 2, false},
      {"Default", "Anlage", 3, false},
      {"Default als aktuelles Projekt", "Default", 3, false},
      {"ein anderes Projekt", "Anlage", 2, true},
  };
  const QStringList vorher = Baum(P.Pfad("Projekte"));
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    ProjektName = f.Aktuell;
    InfoForm->ProjektVerwaltenSpeedBtnClick();
    ASSERT_EQ(InfoForm->ProjektAnzahl(), 3);
    const QString ordner = InfoForm->ProjektOrdner(f.Zeile);
    QTableWidget *g = InfoForm->ProjektVerwaltenStringGrid;
    g->item(f.Zeile - 1, 4)->setText(QString::fromUtf8("Lösschen"));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(f.Zeile - 1, 1)).center());
    ASSERT_EQ(InfoForm->AusgewaehlteZeile(), f.Zeile);
    ASSERT_TRUE(InfoForm->ProjektLosschenLabel->isVisible());
    const int zeilen = int(InfoForm->LogZeilen().size());
    TDialogSkript d;
    d.AllesBeantworten(mrYes);
    QTest::mouseClick(InfoForm->ProjektLosschenLabel, Qt::LeftButton);
    if (f.Geloescht) {
      EXPECT_EQ(d.Gezeigt().size(), 2);
      EXPECT_FALSE(QFileInfo::exists(P.Pfad("Projekte/" + ordner)));
      EXPECT_GT(InfoForm->LogZeilen().size(), zeilen);
    } else {
      EXPECT_TRUE(d.Gezeigt().isEmpty()) << d.GezeigteTexte().join(" | ").toStdString();
      EXPECT_EQ(Baum(P.Pfad("Projekte")), vorher);
      EXPECT_EQ(InfoForm->LogZeilen().size(), zeilen);
    }
    InfoForm->ProjektVerwaltenExitSpeedBn->click();
  }
}

TEST_F(ProjektVerwaltung, NamenspruefungDesNeuenProjekts) {
  const QString doppelt = QString::fromUtf8("Das Projekt existiert bereits !!, Bitte anderen Namen wählen");
  const QString protokol = QString::fromUtf8("Bitte ein Protokol auswählen.!");
  struct TFall {
    const char *Name;
    int Station;
    QStringList Boxen;
  };
  const QList<TFall> Faelle = {
      {"", 3, {}},
      {"Neues Projekt", 3, {}},
      {"a/b", 3, {}},
      {"..", 3, {}},
      {"a\\b", 3, {}},
      {"x:y", 3, {}},
      {"Projektname", 3, {doppelt}},
      {"Anlage", 3, {doppelt}},
      {"anlage", 3, {doppelt}},
      {"Default", -1, {doppelt, protokol}},
      {"Neu", -1, {protokol}},
  };
  const QStringList vorher = Baum(P.Pfad("Projekte"));
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    TDialogSkript d;
    for (const QString &b : f.Boxen) d.Erwarte(b, mrOk);
    NeuBis(QString::fromUtf8(f.Name), f.Station);
    EXPECT_EQ(d.GezeigteTexte(), f.Boxen);
    EXPECT_FALSE(InfoForm->KopierenRadioGroup->isVisible());
    EXPECT_FALSE(InfoForm->ErstellenPanel->isVisible());
    EXPECT_TRUE(InfoForm->NeuDialogPanel->isVisible());
    InfoForm->NeuDialogAbbrechenButton->click();
    EXPECT_FALSE(InfoForm->NeuDialogPanel->isVisible());
    EXPECT_FALSE(InfoForm->ProjektVerwaltenPanel2->isVisible());
    EXPECT_TRUE(AktionenFrei());
  }
  EXPECT_EQ(Baum(P.Pfad("Projekte")), vorher);
  EXPECT_EQ(ProjektName, "Anlage");
  EXPECT_FALSE(NeuesProjekt);

  // A name that is not listed but whose folder is there in another case passes the name check;
  // the folder check refuses it and the current project stays.
  {
    TDialogSkript d;
    d.Erwarte("Verzeichnis Projekte\\leer existiert bereits!", mrOk);
    NeuBis("leer", 0);
    ASSERT_TRUE(InfoForm->KopierenRadioGroup->isVisible());
    InfoForm->KopierenRadioGroupClick(0);
    InfoForm->ErstellenOkButton->click();
  }
  EXPECT_EQ(Baum(P.Pfad("Projekte")), vorher);
  EXPECT_EQ(ProjektName, "Anlage");
  EXPECT_FALSE(NeuesProjekt);
  QStringList sys;
  ASSERT_TRUE(TextDateiLesen(SystemDateiPfad(), sys));
  EXPECT_EQ(sys.value(1), "Anlage");
}

TEST_F(ProjektVerwaltung, NeuesProjektMitZentraleUndFahrzeugdatenbank) {
  // The running project uses an alternative database; the new one does not inherit it.
  AlternativeLokDatenbank = P.Pfad("Anderswo/Alternative.lda");
  AlternativeLokDatenbankAn = true;
  struct TFall {
    const char *Name;
    int Station;
    int Datenbank; // radio item
    QString Quelle;
    const char *Protokol, *DatenbankText;
  };
  const QList<TFall> Faelle = {
      {"Neu", 3, 2, "Projekte/Anlage Kopie/Fahrzeuge20.lda", "Protokol Centrale : Ecos 2",
       "Loksdatabank aus Projekt Anlage"},
      {"Leer angelegt", 4, 0, "Data/Default.lda", "Protokol Centrale : Marklin Central Station 2",
       "Leere Fahrzeugdatenbank"},
  };
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    const QString name = QString::fromUtf8(f.Name);
    NeuBis(name, f.Station);
    // The confirmation's labels and the radio group: the empty database and the listed projects.
    ASSERT_TRUE(InfoForm->KopierenRadioGroup->isVisible());
    const QList<QRadioButton *> punkte = InfoForm->KopierenRadioGroup->findChildren<QRadioButton *>();
    QStringList texte;
    for (QRadioButton *r : punkte) texte << r->text();
    EXPECT_EQ(texte.first(), "Leere Fahrzeugdatenbank");
    EXPECT_EQ(texte.size(), InfoForm->ProjektAnzahl() + 1);
    EXPECT_EQ(InfoForm->KopierenRadioGroup->geometry(), QRect(295, 32, 270, InfoForm->ProjektAnzahl() * 20 + 20 + 24));
    EXPECT_EQ(InfoForm->ErstellenNameLabel->text(), QString::fromUtf8("Neuer Name für das Projekt ") + name);
    EXPECT_EQ(InfoForm->ErstellenProtokolLabel->text(), f.Protokol);
    // Each label holds its whole text, wrapped at its width (the longest is the CS2's).
    for (const QLabel *l : {InfoForm->ErstellenNameLabel, InfoForm->ErstellenProtokolLabel}) {
      const QRect noetig = l->fontMetrics().boundingRect(QRect(0, 0, l->width(), 1000), Qt::TextWordWrap, l->text());
      EXPECT_LE(noetig.height(), l->height()) << l->objectName().toStdString();
    }
    punkte[f.Datenbank]->click();
    EXPECT_EQ(InfoForm->ErstellenDatabankLabel->text(), f.DatenbankText);
    EXPECT_TRUE(InfoForm->ErstellenPanel->isVisible());
    EXPECT_FALSE(InfoForm->KopierenRadioGroup->isVisible());

    const int vorher = int(InfoForm->LogZeilen().size());
    const qint64 t0 = TZeitBasis::Instanz().Jetzt();
    InfoForm->ErstellenOkButton->click();
    EXPECT_EQ(TZeitBasis::Instanz().Jetzt() - t0, 2000);
    EXPECT_TRUE(P.Dialoge.Gezeigt().isEmpty()) << P.Dialoge.GezeigteTexte().join('\n').toStdString();

    // The folder, its database, its settings file, the system file, the window.
    const QString ordner = "Projekte/" + name + "/";
    EXPECT_EQ(Bytes(P.Pfad(ordner + "Fahrzeuge20.lda")), Bytes(P.Pfad(f.Quelle)));
    EXPECT_FALSE(Bytes(P.Pfad(ordner + "Fahrzeuge20.lda")).isEmpty());
    const QStringList pro = Zeilen(ordner + name + ".pro");
    ASSERT_EQ(pro.size(), 37);
    EXPECT_EQ(pro[0], QString::fromUtf8("Projekt ") + name + QString::fromUtf8(" geändert 14.12.2026"));
    EXPECT_EQ(pro[1], name);
    EXPECT_EQ(pro[2], QString::number(f.Station) + " Centrale : " + CentraleBezeichnung(f.Station));
    EXPECT_EQ(pro[35], "....Alternative Lokdatenbank");
    EXPECT_EQ(CentraleTyp, f.Station);
    EXPECT_EQ(ProjektName, name);
    QStringList sys;
    ASSERT_TRUE(TextDateiLesen(SystemDateiPfad(), sys));
    EXPECT_EQ(sys.value(1), name);
    EXPECT_EQ(InfoForm->ProjektLabel->text(), name);
    EXPECT_TRUE(NeuesProjekt);
    const QStringList log = InfoForm->LogZeilen().mid(vorher);
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], QString(55, '*'));
    EXPECT_EQ(OhneZeit(log[1]), "*** Projekt " + name + " erstellt  ************");
    EXPECT_EQ(log[2], QString(55, '*'));
    // Everything closed, the actions usable.
    for (QWidget *w : std::initializer_list<QWidget *>{InfoForm->NeuDialogPanel, InfoForm->KopierenRadioGroup,
                                                       InfoForm->ErstellenPanel, InfoForm->ProjektVerwaltenPanel2,
                                                       InfoForm->ProjektVerwaltenPanel3})
      EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(AktionenFrei());
    EXPECT_TRUE(InfoForm->SchliessenSpeedButton->isEnabled());
  }
  // The new projects are listed; the last one made is the current one.
  InfoForm->ProjektVerwaltenSpeedBtnClick();
  EXPECT_EQ(InfoForm->ProjektAnzahl(), 5);
  EXPECT_EQ(InfoForm->ProjektOrdner(InfoForm->AktiveZeile()), "Leer angelegt");
}

TEST_F(ProjektVerwaltung, AbbrechenDerBestaetigungLaesstDieListeStehen) {
  NeuBis("Neu", 2);
  InfoForm->KopierenRadioGroupClick(1);
  InfoForm->ErstellenAbbrechenButton->click();
  EXPECT_TRUE(InfoForm->ProjektVerwaltenPanel2->isVisible());
  for (QWidget *w : std::initializer_list<QWidget *>{InfoForm->NeuDialogPanel, InfoForm->KopierenRadioGroup,
                                                     InfoForm->ErstellenPanel, InfoForm->ProjektVerwaltenPanel3})
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_TRUE(InfoForm->ProjektNichtVerbindenSpeedBtn->isEnabled());
  EXPECT_TRUE(InfoForm->FahrzeugSpeedBtn->isEnabled());
  EXPECT_TRUE(InfoForm->ProjektVerwaltenSpeedBtn->isEnabled());
  EXPECT_FALSE(InfoForm->SicherungSpeedBtn->isEnabled());
  EXPECT_FALSE(QFileInfo::exists(P.Pfad("Projekte/Neu")));
  EXPECT_EQ(ProjektName, "Anlage");
  EXPECT_FALSE(NeuesProjekt);
}

TEST_F(ProjektVerwaltung, WechselnLiestDenOrdnerDerZeile) {
  struct TFall {
    int Zeile;
    const char *Ordner;
    int Typ;
  };
  for (const TFall &f : {TFall{3, "Default", 0}, TFall{2, "Anlage Kopie", 1}}) {
    SCOPED_TRACE(f.Ordner);
    InfoForm->ProjektVerwaltenSpeedBtn->click();
    InfoForm->ProjektVerwaltenStringGridSelectCell(f.Zeile);
    ASSERT_TRUE(InfoForm->ProjektWechseLabel->isEnabled());
    const int vorher = int(InfoForm->LogZeilen().size());
    InfoForm->ProjektWechseLabelClick();
    EXPECT_EQ(ProjektName, f.Ordner);
    EXPECT_EQ(CentraleTyp, f.Typ);
    EXPECT_EQ(InfoForm->ProjektLabel->text(), f.Ordner);
    const QStringList log = InfoForm->LogZeilen().mid(vorher);
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log.mid(log.size() - 3, 1), QStringList{QString(55, '*')});
    EXPECT_EQ(OhneZeit(log[log.size() - 2]), QString("*** Projekt ") + f.Ordner + " geladen  ************");
    QStringList sys;
    ASSERT_TRUE(TextDateiLesen(SystemDateiPfad(), sys));
    EXPECT_EQ(sys.value(1), f.Ordner);
    EXPECT_FALSE(InfoForm->ProjektVerwaltenPanel2->isVisible());
    EXPECT_FALSE(InfoForm->ProjektVerwaltenPanel3->isVisible());
    EXPECT_FALSE(InfoForm->ProjektLosschenLabel->isVisible());
    EXPECT_TRUE(AktionenFrei());
    for (QFrame *p : AktionsPanels()) EXPECT_EQ(p->frameShape(), QFrame::NoFrame);
  }
  // The list rebuilt during the switch marks the new current folder.
  InfoForm->ProjektVerwaltenSpeedBtnClick();
  EXPECT_EQ(InfoForm->ProjektOrdner(InfoForm->AktiveZeile()), "Anlage Kopie");
  EXPECT_EQ(InfoForm->ZellenText(1, 4), QString::fromUtf8("Lösschen"));
}

TEST_F(ProjektVerwaltung, LoeschenFragtZweimalUndEntferntNurDenOrdner) {
  // A link inside the folder to be deleted points outside it.
  P.DateiSchreiben("Ausserhalb/wichtig.lda", "wichtig");
  ASSERT_TRUE(QFile::link(P.Pfad("Ausserhalb"), P.Pfad("Projekte/Anlage Kopie/Verweis")));
  const QString frage1 = QString::fromUtf8("Projekt : Anlage wirklich lösschen !!");
  const QString frage2 = QString::fromUtf8("Projekt : Anlage wird gelösscht. Bestätigen !!");
  const QStringList vorher = Baum(P.Pfad("Projekte"));
  for (const QList<QPair<QString, int>> &antworten :
       {QList<QPair<QString, int>>{{frage1, mrNo}}, QList<QPair<QString, int>>{{frage1, mrYes}, {frage2, mrNo}}}) {
    TDialogSkript d;
    for (const auto &[text, antwort] : antworten) d.Erwarte(text, antwort);
    InfoForm->ProjektVerwaltenSpeedBtnClick();
    InfoForm->ProjektVerwaltenStringGridSelectCell(2);
    const int zeilen = int(InfoForm->LogZeilen().size());
    InfoForm->ProjektLosschenLabelClick();
    EXPECT_EQ(Baum(P.Pfad("Projekte")), vorher);
    EXPECT_EQ(InfoForm->LogZeilen().size(), zeilen);
    EXPECT_TRUE(InfoForm->ProjektVerwaltenPanel2->isVisible());
  }
  {
    TDialogSkript d;
    d.Erwarte(frage1, mrYes).Erwarte(frage2, mrYes);
    InfoForm->ProjektLosschenLabelClick();
  }
  QStringList nachher = vorher;
  nachher.removeIf([](const QString &e) { return e.startsWith("Anlage Kopie"); });
  EXPECT_EQ(Baum(P.Pfad("Projekte")), nachher);
  EXPECT_EQ(Bytes(P.Pfad("Ausserhalb/wichtig.lda")), "wichtig");
  // The red line, then black again; the list closed, its row kept until it is built again.
  const QStringList log = InfoForm->LogZeilen();
  EXPECT_EQ(OhneZeit(log.last()), QString::fromUtf8("!! Projekt : Anlage wurde Gelösscht !!"));
  QTextCursor c(InfoForm->LogMemo->document()->lastBlock());
  c.movePosition(QTextCursor::EndOfBlock);
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::red));
  EXPECT_EQ(InfoForm->LogMemo->textColor(), QColor(Qt::black));
  EXPECT_FALSE(InfoForm->ProjektVerwaltenPanel2->isVisible());
  EXPECT_TRUE(AktionenFrei());
  EXPECT_EQ(InfoForm->ProjektAnzahl(), 3);
  // Rows marked "********" offer no deletion, whatever is clicked.
  TDialogSkript d;
  InfoForm->ProjektVerwaltenSpeedBtnClick();
  for (int z = 1; z <= InfoForm->ProjektAnzahl(); ++z) {
    InfoForm->ProjektVerwaltenStringGridSelectCell(z);
    InfoForm->ProjektLosschenLabelClick();
  }
  EXPECT_TRUE(d.Gezeigt().isEmpty());
  EXPECT_TRUE(QFileInfo(P.Pfad("Projekte/Default/Default.pro")).isFile());
  EXPECT_TRUE(QFileInfo(P.Pfad("Projekte/Anlage/Anlage.pro")).isFile());
}

TEST_F(ProjektVerwaltung, SicherungKopiertDieProjektdateienUnterNeuemNamen) {
  const QByteArray original = Bytes(P.Pfad("Projekte/Anlage/Anlage.pro"));
  // The database as the start wrote it back: a backup copies the files as they are on disk.
  const QByteArray datenbank = Bytes(P.Pfad("Projekte/Anlage/Fahrzeuge20.lda"));
  const QByteArray system = Bytes(SystemDateiPfad());
  InfoForm->SicherungSpeedBtn->click();
  EXPECT_TRUE(InfoForm->SichernDialogPanel->isVisible());
  EXPECT_EQ(InfoForm->SichernDialogEdit->text(), "Anlage 14.12.2026");
  EXPECT_EQ(InfoForm->SichernDialogLabel2->text(), "Sicherung erstellen von (Anlage)");
  EXPECT_TRUE(InfoForm->SichernDialogSpeichernButton->isEnabled());
  EXPECT_TRUE(AktionenGesperrt());
  EXPECT_EQ(InfoForm->SicherungPanel->frameShape(), QFrame::Box);

  // "Speichern" only for one plain name whose folder is not there in any case.
  ASSERT_TRUE(QDir().mkpath(P.Pfad("Projekte/ANLAGE 14.12.2026")));
  for (const auto &[text, frei] : {std::pair{"Anlage 2", true}, {"Anlage 14.12.2026", false},
                                   {"anlage 14.12.2026", false}, {"", false}, {"..", false}, {"Anlage/14", false},
                                   {"Default", false}}) {
    InfoForm->SichernDialogEdit->setText(text);
    EXPECT_EQ(InfoForm->SichernDialogSpeichernButton->isEnabled(), frei) << text;
  }
  // A click into the edit tells when the folder is there.
  InfoForm->SichernDialogEdit->setText("Anlage 14.12.2026");
  {
    TDialogSkript d;
    d.Erwarte("Das Projekt existiert bereits", mrOk);
    InfoForm->SichernDialogEditClick();
  }
  EXPECT_FALSE(InfoForm->SichernDialogSpeichernButton->isEnabled());
  // A name from the list's heading is refused by the name check.
  InfoForm->SichernDialogEdit->setText("Projektname");
  {
    TDialogSkript d;
    d.Erwarte("Das Projekt existiert bereits", mrOk);
    InfoForm->SichernDialogSpeichernButton->click();
  }
  EXPECT_FALSE(QFileInfo::exists(P.Pfad("Projekte/Projektname")));
  EXPECT_TRUE(InfoForm->SichernDialogPanel->isVisible());
  ASSERT_TRUE(QDir(P.Pfad("Projekte/ANLAGE 14.12.2026")).removeRecursively());

  InfoForm->SichernDialogEdit->setText("Anlage 14.12.2026");
  InfoForm->SichernDialogSpeichernButton->click();
  // The copy runs beside the window: the click returns with the dialog open and taking no second
  // click; its end follows once the files are copied.
  EXPECT_TRUE(InfoForm->SichernDialogPanel->isVisible());
  EXPECT_FALSE(InfoForm->SichernDialogSpeichernButton->isEnabled());
  EXPECT_FALSE(InfoForm->SichernDialogAbbrechenButton->isEnabled());
  EXPECT_TRUE(QTest::qWaitFor([] { return !InfoForm->SicherungLaeuft(); }, 30000));
  EXPECT_TRUE(InfoForm->SichernDialogAbbrechenButton->isEnabled());
  EXPECT_TRUE(P.Dialoge.Gezeigt().isEmpty()) << P.Dialoge.GezeigteTexte().join('\n').toStdString();
  const QString b = P.Pfad("Projekte/Anlage 14.12.2026/");
  // Lines 1 and 2 name the backup; every other byte as in the original.
  const QByteArray kopie = Bytes(b + "Anlage 14.12.2026.pro");
  const QByteArray kopf = "Projekt Anlage 14.12.2026 erstellt 14.12.2026\r\nAnlage 14.12.2026\r\n";
  ASSERT_TRUE(kopie.startsWith(kopf)) << kopie.left(80).toStdString();
  const qsizetype rest = original.indexOf('\n', original.indexOf('\n') + 1) + 1;
  EXPECT_EQ(kopie.mid(kopf.size()), original.mid(rest));
  // The nine files, renamed to the backup, and nothing else.
  QStringList erwartet = {"Anlage 14.12.2026.pro"};
  for (const auto &[name, inhalt] : AnlageDateien()) {
    const QString ziel = name == "Fahrzeuge20.lda" ? name : QString(name).replace("Anlage", "Anlage 14.12.2026");
    erwartet << ziel;
    EXPECT_EQ(Bytes(b + ziel), name == "Fahrzeuge20.lda" ? datenbank : inhalt) << ziel.toStdString();
  }
  erwartet.sort();
  EXPECT_EQ(Baum(b), erwartet);
  // The current project and the system file stay; the dialog is closed, the actions usable.
  EXPECT_EQ(ProjektName, "Anlage");
  EXPECT_EQ(Bytes(SystemDateiPfad()), system);
  EXPECT_FALSE(InfoForm->SichernDialogPanel->isVisible());
  EXPECT_EQ(InfoForm->SicherungPanel->frameShape(), QFrame::NoFrame);
  EXPECT_TRUE(AktionenFrei());
  // The backup is a project of the list.
  InfoForm->ProjektVerwaltenSpeedBtnClick();
  EXPECT_EQ(InfoForm->ProjektAnzahl(), 4);
  EXPECT_EQ(Zeile(2), (QStringList{"Anlage 14.12.2026", CentraleBezeichnung(3), "14.12.2026", "********",
                                   QString::fromUtf8("Lösschen")}));
}

// Two backups in one run, each named by typing into the dialog as a user does: the second is as
// whole as the first. A backup's files keep the permission bits of the project's (a private train
// file stays private).
TEST_F(ProjektVerwaltung, ZweiSicherungenInEinemLauf) {
  const QString a = P.Pfad("Projekte/Anlage/");
  ASSERT_EQ(::chmod(QFile::encodeName(a + "Anlage.Zug").constData(), 0600), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(a + "Anlage.pro").constData(), 0640), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(a + "Anlage.da2").constData(), 0604), 0);
  const int datenbank = Modus(a + "Fahrzeuge20.lda");
  for (const QString name : {"Erste Sicherung", "Zweite Sicherung"}) {
    SCOPED_TRACE(name.toStdString());
    InfoForm->SicherungSpeedBtn->click();
    ASSERT_TRUE(InfoForm->SichernDialogPanel->isVisible());
    ASSERT_TRUE(InfoForm->SichernDialogEdit->isEnabled());
    InfoForm->SichernDialogEdit->selectAll();
    QTest::keyClicks(InfoForm->SichernDialogEdit, name);
    ASSERT_EQ(InfoForm->SichernDialogEdit->text(), name);
    ASSERT_TRUE(InfoForm->SichernDialogSpeichernButton->isEnabled());
    InfoForm->SichernDialogSpeichernButton->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return !InfoForm->SicherungLaeuft(); }, 30000));
    EXPECT_TRUE(P.Dialoge.Gezeigt().isEmpty()) << P.Dialoge.GezeigteTexte().join('\n').toStdString();
    EXPECT_FALSE(InfoForm->SichernDialogPanel->isVisible());
    const QString b = P.Pfad("Projekte/" + name + "/");
    EXPECT_EQ(Baum(b).size(), 10) << Baum(b).join(", ").toStdString();
    EXPECT_EQ(Zeilen("Projekte/" + name + "/" + name + ".pro").value(1), name);
    EXPECT_EQ(Bytes(b + name + ".Zug"), "Zug");
    EXPECT_EQ(Modus(b + name + ".Zug"), 0600);
    EXPECT_EQ(Modus(b + name + ".pro"), 0640);
    EXPECT_EQ(Modus(b + name + ".da2"), 0604);
    EXPECT_EQ(Modus(b + "Fahrzeuge20.lda"), datenbank);
  }
  EXPECT_TRUE(AktionenFrei());
}

// A large project: the settings file with LF-only lines keeps them (only lines 1 and 2 are new,
// with CR LF), so its copy does not grow; a file over the readers' bound is copied byte for byte.
// A settings file whose copy would pass the bound (it is over it, or just under it with longer
// new lines) stops the backup with an error box before anything is made: no folder, the dialog
// open.
TEST_F(ProjektVerwaltung, SicherungEinesGrossenProjekts) {
  const QString von = P.Pfad("Projekte/Anlage/");
  // Lines ended by LF alone, and a track plan past the bound (sparse: no disk taken), with bytes
  // of its own at both ends.
  QByteArray pro = "Projekt Anlage erstellt 03.02.2026\nAnlage\n";
  for (int i = 0; i < 200; ++i) pro += "Zeile " + QByteArray::number(i) + "\n";
  P.DateiSchreiben("Projekte/Anlage/Anlage.pro", pro);
  const qint64 gross = DateiLesenMaxBytes + 4096;
  {
    QFile f(von + "Anlage.hs2");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("Anfang");
    ASSERT_TRUE(f.resize(gross - 4));
    ASSERT_TRUE(f.seek(gross - 4));
    f.write("Ende");
  }
  InfoForm->SicherungSpeedBtn->click();
  InfoForm->SichernDialogEdit->setText("Gross");
  InfoForm->SichernDialogSpeichernButton->click();
  EXPECT_TRUE(QTest::qWaitFor([] { return !InfoForm->SicherungLaeuft(); }, 60000));
  EXPECT_TRUE(P.Dialoge.Gezeigt().isEmpty()) << P.Dialoge.GezeigteTexte().join('\n').toStdString();
  EXPECT_FALSE(InfoForm->SichernDialogPanel->isVisible());
  const QString b = P.Pfad("Projekte/Gross/");
  EXPECT_EQ(Bytes(b + "Gross.pro"), "Projekt Gross erstellt 14.12.2026\r\nGross\r\n" + pro.mid(pro.indexOf("Zeile 0")));
  const auto Pruefsumme = [](const QString &Pfad) {
    QFile f(Pfad);
    QCryptographicHash h(QCryptographicHash::Sha1);
    return f.open(QIODevice::ReadOnly) && h.addData(&f) ? h.result() : QByteArray();
  };
  EXPECT_EQ(QFileInfo(b + "Gross.hs2").size(), gross);
  EXPECT_EQ(Pruefsumme(b + "Gross.hs2"), Pruefsumme(von + "Anlage.hs2"));

  // Settings files whose copy passes the bound.
  const QByteArray knapp = "a\nb\n" + QByteArray(int(DateiLesenMaxBytes) - 4, 'x');
  const struct {
    const char *Name;
    qint64 Groesse; // sparse past the first lines; 0: the bytes of Knapp
    const char *Grund;
  } faelle[] = {{"over the bound", DateiLesenMaxBytes + 1, "kann nicht gesichert werden: mit 67108865 Bytes größer als 64 MiB"},
                {"its copy over the bound", 0, "kann nicht gesichert werden: die Kopie wäre mit 67108908 Bytes größer als 64 MiB"}};
  for (const auto &f : faelle) {
    SCOPED_TRACE(f.Name);
    {
      QFile d(von + "Anlage.pro");
      ASSERT_TRUE(d.open(QIODevice::WriteOnly | QIODevice::Truncate));
      if (f.Groesse) {
        d.write(pro);
        ASSERT_TRUE(d.resize(f.Groesse));
      } else {
        ASSERT_EQ(d.write(knapp), knapp.size());
      }
    }
    const QStringList vorher = Baum(P.Pfad("Projekte"));
    InfoForm->SichernDialogAbbrechenButtonClick();
    InfoForm->SicherungSpeedBtn->click();
    InfoForm->SichernDialogEdit->setText("Zu gross");
    TDialogSkript d;
    d.Erwarte(QString::fromUtf8(f.Grund), mrOk);
    InfoForm->SichernDialogSpeichernButton->click();
    EXPECT_TRUE(QTest::qWaitFor([] { return !InfoForm->SicherungLaeuft(); }, 60000));
    ASSERT_EQ(d.Gezeigt().size(), 1);
    EXPECT_EQ(d.Gezeigt()[0].MsgTyp, mtError);
    EXPECT_TRUE(d.Gezeigt()[0].Text.startsWith("ProjektDatei " + von + "Anlage.pro")) << d.Gezeigt()[0].Text.toStdString();
    EXPECT_EQ(Baum(P.Pfad("Projekte")), vorher);
    EXPECT_TRUE(InfoForm->SichernDialogPanel->isVisible());
    EXPECT_TRUE(InfoForm->SichernDialogSpeichernButton->isEnabled());
  }
}

TEST_F(ProjektVerwaltung, SicherungAbbrechen) {
  InfoForm->SicherungSpeedBtnClick();
  InfoForm->SichernDialogAbbrechenButton->click();
  EXPECT_FALSE(InfoForm->SichernDialogPanel->isVisible());
  EXPECT_FALSE(InfoForm->SichernDialogSpeichernButton->isEnabled());
  EXPECT_TRUE(AktionenFrei());
  for (QFrame *p : AktionsPanels()) EXPECT_EQ(p->frameShape(), QFrame::NoFrame);
  EXPECT_FALSE(QFileInfo::exists(P.Pfad("Projekte/Anlage 14.12.2026")));
}

// A folder the file system refuses (a name longer than it allows): an error box with the system's
// text; nothing is created or copied and the current project stays.
TEST_F(ProjektVerwaltung, OrdnerDerNichtAngelegtWerdenKannGibtEinenFehler) {
  const QString lang = QString(300, QLatin1Char('x'));
  const QStringList vorher = Baum(P.Pfad("Projekte"));
  {
    TDialogSkript d;
    d.Erwarte("konnte nicht erstellt werden: ", mrOk);
    NeuBis(lang, 2);
    InfoForm->KopierenRadioGroupClick(1);
    InfoForm->ErstellenOkButton->click();
    ASSERT_EQ(d.Gezeigt().size(), 1);
    EXPECT_EQ(d.Gezeigt()[0].MsgTyp, mtError);
  }
  EXPECT_EQ(ProjektName, "Anlage");
  EXPECT_FALSE(NeuesProjekt);
  {
    TDialogSkript d;
    d.Erwarte("konnte nicht erstellt werden: ", mrOk);
    InfoForm->SicherungSpeedBtnClick();
    InfoForm->SichernDialogEdit->setText(lang);
    ASSERT_TRUE(InfoForm->SichernDialogSpeichernButton->isEnabled());
    InfoForm->SichernDialogSpeichernButton->click();
    InfoForm->SicherungAbwarten();
    EXPECT_TRUE(InfoForm->SichernDialogPanel->isVisible());
  }
  EXPECT_EQ(Baum(P.Pfad("Projekte")), vorher);
}

// The information view, from the info picture and from the info menu, with and without an open
// project; and the backup from the main window's menu while the project is open.
class InformationsFenster : public ProjektVerwaltung, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(InformationsFenster, AlsInformationsfenster) {
  const auto [ausMenu, offen] = GetParam();
  ZuDefault();
  if (offen) {
    InfoForm->ProjektNichtVerbindenSpeedBtnClick();
    ASSERT_TRUE(ProjektAktiv);
  }
  InfoForm->hide();
  KalvatronForm->HintergrundPaintBox->show();
  if (ausMenu) KalvatronForm->InfoMenu->trigger();
  else KalvatronForm->InfoImageClick();
  EXPECT_TRUE(InfoForm->isVisible());
  EXPECT_FALSE(InfoForm->ProgressBar1->isVisible());
  EXPECT_TRUE(InfoForm->InfoMemoSichtbarBtn->isVisible());
  EXPECT_TRUE(AktionenGesperrt());
  for (QFrame *p : AktionsPanels()) EXPECT_EQ(p->frameShape(), QFrame::NoFrame);
  EXPECT_TRUE(InfoForm->SchliessenSpeedButton->isEnabled());
  EXPECT_FALSE(KalvatronForm->HintergrundPaintBox->isVisible());
  if (!offen) {
    // An opening from here shows the loading's progress again.
    InfoForm->ProjektNichtVerbindenSpeedBtn->setEnabled(true);
    InfoForm->ProjektNichtVerbindenSpeedBtnClick();
    EXPECT_TRUE(ProjektAktiv);
    InfoForm->show();
    EXPECT_TRUE(InfoForm->ProgressBar1->isVisible());
  }
  // Closing only hides the window while the project is open.
  InfoForm->SchliessenSpeedButton->click();
  EXPECT_FALSE(InfoForm->isVisible());
  EXPECT_TRUE(KalvatronForm->isVisible());
}

INSTANTIATE_TEST_SUITE_P(BildUndMenu, InformationsFenster,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));

TEST_F(ProjektVerwaltung, SicherungAusDemMenuWaehrendDesBetriebs) {
  ZuDefault();
  InfoForm->ProjektNichtVerbindenSpeedBtnClick();
  ASSERT_TRUE(ProjektAktiv);
  ASSERT_FALSE(InfoForm->isVisible());
  KalvatronForm->KalvatronSicherungMenu->trigger();
  EXPECT_TRUE(InfoForm->isVisible());
  EXPECT_TRUE(InfoForm->SichernDialogPanel->isVisible());
  EXPECT_EQ(InfoForm->SichernDialogEdit->text(), "Default 14.12.2026");
  InfoForm->SichernDialogSpeichernButton->click();
  InfoForm->SicherungAbwarten();
  EXPECT_TRUE(QFileInfo(P.Pfad("Projekte/Default 14.12.2026/Default 14.12.2026.pro")).isFile());
  EXPECT_FALSE(InfoForm->SichernDialogPanel->isVisible());
  // The project is open: opening, managing and backing up stay disabled.
  EXPECT_TRUE(AktionenGesperrt());
  InfoForm->SichernDialogAbbrechenButtonClick();
  EXPECT_TRUE(AktionenGesperrt());
  InfoForm->ProjektVerwaltenSpeedBtnClick();
  EXPECT_FALSE(InfoForm->ProjektVerwaltenPanel2->isVisible());
  // Closing from the backup dialog only hides the window.
  KalvatronForm->KalvatronSicherungMenu->trigger();
  InfoForm->SchliessenSpeedButton->click();
  EXPECT_FALSE(InfoForm->isVisible());
  EXPECT_TRUE(KalvatronForm->isVisible());
}

// End to end on the sample layout with the fake ECoS 2: list the projects, create one on the
// ECoS 2 with the sample's vehicle database, switch back to the sample, open it with the station,
// then back it up from the main window's menu while it runs.
TEST(ProjektVerwaltungBeispiel, AnlegenZurueckwechselnMitZentraleOeffnenUndSichern) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Beispiel::ZentraleSkripten(Fake);
  TTestProgramm P{{"Kalvatron"}, false};
  QString fehler;
  ASSERT_TRUE(Beispiel::Kopieren(P.Pfad(QString()), &fehler)) << fehler.toStdString();
  TStationsVerbindungsDaten D;
  D.LoksImmerEinlesen = true;
  D.MagnetArtImmerEinlesen = true;
  D.Ip = QStringLiteral("127.0.0.1");
  D.Port = Fake.Port();
  ASSERT_TRUE(VerbindungsDateiSchreiben(P.Pfad("Data/Verbindung.ec2"), QString::fromUtf8(EcosVarianteEC2().Titelzeile), D));
  ProjektDateiDatumFestlegen("14.12.2026");
  P.Start();
  const QString bsp = Beispiel::Projekt;
  ASSERT_EQ(ProjektName, bsp);

  // The list: the sample alone, current.
  InfoForm->ProjektVerwaltenSpeedBtn->click();
  ASSERT_EQ(InfoForm->ProjektAnzahl(), 1);
  EXPECT_EQ(InfoForm->ZellenText(1, 0), bsp);
  EXPECT_EQ(InfoForm->ZellenText(1, 3), "Aktiv");
  // A new project on the ECoS 2 with the sample's vehicle database.
  InfoForm->ProjektNeuLabelClick();
  InfoForm->NeuDialogEdit->setText("Zweite");
  InfoForm->CentralelAuswahlListBox->setCurrentRow(3);
  InfoForm->NeuDialogErstellenButton->click();
  ASSERT_TRUE(InfoForm->KopierenRadioGroup->isVisible());
  InfoForm->KopierenRadioGroup->findChildren<QRadioButton *>().at(1)->click();
  EXPECT_EQ(InfoForm->ErstellenDatabankLabel->text(), "Loksdatabank aus Projekt " + bsp);
  InfoForm->ErstellenOkButton->click();
  EXPECT_EQ(ProjektName, "Zweite");
  EXPECT_EQ(Bytes(P.Pfad("Projekte/Zweite/Fahrzeuge20.lda")), Bytes(P.Pfad("Projekte/" + bsp + "/Fahrzeuge20.lda")));
  QStringList zweite;
  ASSERT_TRUE(TextDateiLesen(P.Pfad("Projekte/Zweite/Zweite.pro"), zweite));
  EXPECT_EQ(zweite.value(2), "3 Centrale : " + CentraleBezeichnung(3));

  // Back to the sample.
  InfoForm->ProjektVerwaltenSpeedBtn->click();
  ASSERT_EQ(InfoForm->ProjektAnzahl(), 2);
  ASSERT_EQ(InfoForm->ProjektOrdner(1), bsp);
  InfoForm->ProjektVerwaltenStringGridSelectCell(1);
  InfoForm->ProjektWechseLabelClick();
  EXPECT_EQ(ProjektName, bsp);
  EXPECT_EQ(CentraleTyp, 3);

  // Opened with the station; the log-on closes the start window.
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(ProjektAktiv);
  ASSERT_TRUE(BisMitStation(&Fake, [] { return !InfoForm->isVisible(); }))
      << InfoForm->LogZeilen().join('\n').toStdString();
  EXPECT_TRUE(P.Dialoge.Gezeigt().isEmpty()) << P.Dialoge.GezeigteTexte().join('\n').toStdString();

  // The backup from the main window's menu, from the files as they are on disk.
  const QString von = P.Pfad("Projekte/" + bsp + "/");
  QMap<QString, QByteArray> vorher;
  for (const QString &d : QDir(von).entryList(QDir::Files)) vorher[d] = Bytes(von + d);
  KalvatronForm->KalvatronSicherungMenu->trigger();
  ASSERT_TRUE(InfoForm->isVisible());
  const QString name = bsp + " 14.12.2026";
  EXPECT_EQ(InfoForm->SichernDialogEdit->text(), name);
  InfoForm->SichernDialogSpeichernButton->click();
  InfoForm->SicherungAbwarten();
  const QString nach = P.Pfad("Projekte/" + name + "/");
  QStringList erwartet;
  for (auto it = vorher.cbegin(); it != vorher.cend(); ++it) {
    const QString d = it.key();
    if (d.startsWith("ECOS2")) continue; // the station's lists stay with the project
    const QString ziel = d == "Fahrzeuge20.lda" ? d : name + d.mid(bsp.size());
    erwartet << ziel;
    const QByteArray kopie = Bytes(nach + ziel);
    if (d.endsWith(".pro")) {
      const QByteArray kopf = ("Projekt " + name + " erstellt 14.12.2026\r\n" + name + "\r\n").toLatin1();
      EXPECT_TRUE(kopie.startsWith(kopf)) << kopie.left(80).toStdString();
      const qsizetype rest = it.value().indexOf('\n', it.value().indexOf('\n') + 1) + 1;
      EXPECT_EQ(kopie.mid(kopf.size()), it.value().mid(rest));
    } else {
      EXPECT_EQ(kopie, it.value()) << d.toStdString();
    }
  }
  erwartet.sort();
  EXPECT_EQ(Baum(nach), erwartet);
  EXPECT_TRUE(vorher.contains("ECOS2Loks.lda"));
  EXPECT_EQ(ProjektName, bsp);
  // While the sample is open, opening, managing and backing up stay disabled.
  for (QToolButton *b : {InfoForm->ProjektNichtVerbindenSpeedBtn, InfoForm->FahrzeugSpeedBtn,
                         InfoForm->ProjektVerwaltenSpeedBtn, InfoForm->SicherungSpeedBtn})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  ProjektDateiDatumFestlegen(QString());
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

} // namespace

}  // namespace KALVATRON_DATEI
