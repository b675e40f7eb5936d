// The vehicle database's station link on the sample layout with the fake ECoS 2: an article linked
// to a station loco through the link panel, the link kept in the files and used after a fresh start
// (the panel drives that loco at the station), and the panel's info button opening the loco info
// dialog. A second test makes departure and arrival commands in that dialog, saves with the main
// window's save-all and finds them on the train again after a fresh start.

#include "BeispielAnlage.h"
#include "BeispielFahrzeuge.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/FahrstrassenBefehl.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "fahrzeuge/Zug.h"
#include "fahrzeuge/ZugEditForm.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"

#include <QAbstractItemView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

using Beispiel::Artikel;
using Beispiel::FahrzeugeEinrichten;
using Beispiel::MitStationOeffnen;

// The sample list is built once into a function-local static, so the returned reference to the
// third loco stays valid for the whole run.
const Beispiel::TLok &Koef() {
  static const QList<Beispiel::TLok> loks = Beispiel::Loks();
  return loks[2];
}

// The sample's station locos and one more that no article names yet; the station reports its
// protocol as a Motorola decoder with 14 steps.
void StationEinrichten(TFakeEcos &Fake) {
  Beispiel::ZentraleSkripten(Fake);
  // The appended loco is the one the first test links: ID 1010 and address 40. The panel reports
  // it as MOTOROLA with 14 steps.
  Fake.Loks.append({"1010", 40, QStringLiteral("Ae 6/6"), QStringLiteral("MM14")});
}

// An empty selection gives "<keine>", which never equals a real list value.
QString Gewaehlt(const QListWidget *l) {
  const QList<QListWidgetItem *> s = l->selectedItems();
  return s.isEmpty() ? QString("<keine>") : s[0]->text();
}

// Sends the disconnect for the ECoS 2 protocol, then waits, up to 5000, until the fake reports no
// connection. The files are copied and the scope is left only after that.
void Trennen(TFakeEcos &Fake) {
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  BisMitStation(&Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

TEST(LokVerbindenBeispiel, ArticleLinkedToAStationLocoDrivesItAfterAFreshStart) {
  // Carries the files from the first run into the second, keyed by path relative to the program
  // folder.
  QMap<QString, QByteArray> dateien;
  {
    // The fake is started first, because FahrzeugeEinrichten needs its port.
    TFakeEcos Fake;
    ASSERT_TRUE(Fake.Starten());
    StationEinrichten(Fake);
    TTestProgramm P{{"Kalvatron"}, false};
    FahrzeugeEinrichten(P, Fake.Port());
    P.Start();
    // If the check fails, the info window's log is printed.
    ASSERT_TRUE(MitStationOeffnen(Fake)) << InfoForm->LogZeilen().join('\n').toStdString();

    KalvatronForm->SpeedBFahrzeugDatenbank->click();
    TFahrzeugForm *F = FahrzeugForm;
    ASSERT_TRUE(F->isVisible());
    TFahrzeugKnoten *k = Artikel(Koef().Name);
    ASSERT_TRUE(k);
    F->FokusSetzen(k);
    // The article does not yet have the station's format or steps, so the later equality proves
    // the link took them over.
    ASSERT_NE(Gewaehlt(F->LokdatenformatListbox), "MOTOROLA");
    ASSERT_NE(Gewaehlt(F->FahrstufenListbox), "14");
    // While the panel is open, the link button is disabled.
    QTest::mouseClick(F->LokVerbindenButton, Qt::LeftButton);
    ASSERT_TRUE(F->LokVerbindenPanel->isVisible());
    EXPECT_FALSE(F->LokVerbindenButton->isEnabled());
    // The station's list, as the station window read it at the log-on.
    QAbstractItemView *v = F->LokVerbindenVST;
    ASSERT_TRUE(v->model());
    // Looks for "1010" in the model's first column; zeile stays −1 if it is missing. The row count
    // must match the fake's loco list.
    int zeile = -1;
    for (int i = 0; i < v->model()->rowCount(); ++i)
      if (v->model()->index(i, 0).data().toString() == "1010") zeile = i;
    ASSERT_GE(zeile, 0);
    EXPECT_EQ(v->model()->rowCount(), Fake.Loks.size());
    const QModelIndex i = v->model()->index(zeile, 0);
    // Scrolling first puts the item's visualRect inside the viewport before the click.
    v->scrollTo(i);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
    ASSERT_TRUE(F->LokVerbindenOKButton->isEnabled());
    EXPECT_EQ(F->LokVerbindenLabel->text(), "Lok mit 1010 verbinden");
    EXPECT_EQ(F->LokNameNeuLabel->text(), "Ae 6/6");
    EXPECT_EQ(F->LokAdresseNeuLabel->text(), "40");
    EXPECT_EQ(F->LokProtokolNeuLabel->text(), "MOTOROLA");
    EXPECT_EQ(F->LokFahrstufenNeuLabel->text(), "14");

    // Three dialogs in order: No keeps the article's own name, No skips the functions, and Ok
    // acknowledges the restart notice.
    P.Dialoge.Erwarte(QString::fromUtf8("Lokname übernemen"), mrNo)
        .Erwarte(QString::fromUtf8("Funktionen übernemen"), mrNo)
        .Erwarte("Kalvatron muss neu gestartet um die Neue Lok zu gebrauchen!", mrOk);
    QTest::mouseClick(F->LokVerbindenOKButton, Qt::LeftButton);
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
    EXPECT_FALSE(F->LokVerbindenPanel->isVisible());
    EXPECT_TRUE(F->LokVerbindenButton->isEnabled());
    // ID, address, protocol and steps now come from the station loco, while the name stays the
    // article's.
    EXPECT_EQ(F->EditEcosID->text(), "1010");
    EXPECT_EQ(F->LoknameEdit2->text(), Koef().Name);
    EXPECT_EQ(F->LabelAdresse->text(), "Adresse 40");
    EXPECT_EQ(Gewaehlt(F->LokdatenformatListbox), "MOTOROLA");
    EXPECT_EQ(Gewaehlt(F->FahrstufenListbox), "14");
    EXPECT_TRUE(FahrzeugDatenGeaendert);

    // Taken over on the switch to another article.
    P.Dialoge.Erwarte(QString::fromUtf8("Daten wurden geändert. Speichern ?"), mrYes);
    // Switching articles asks to save. Yes stores the edited values in the node's Daten; format 1
    // is the one shown as MOTOROLA.
    F->FokusSetzen(Artikel(Beispiel::Loks()[0].Name));
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
    EXPECT_EQ(k->Daten.EcosID, "1010");
    EXPECT_EQ(k->Daten.Adresse, 40);
    EXPECT_EQ(k->Daten.Lokdatenformat, 1); // MOTOROLA
    EXPECT_EQ(k->Daten.Fahrstufen, 14);
    EXPECT_EQ(k->Daten.LokName, Koef().Name);
    // Closing asks two questions: quit the database (Yes) and save the loco data (No).
    P.Dialoge.Erwarte(QStringLiteral("Quendrix beenden ? \rZurück nach Kalvatron "), mrYes)
        .Erwarte("LokDaten wurden geaenderet. Speichern ?", mrNo);
    F->CloseSpeedBtn->click();
    EXPECT_FALSE(F->isVisible());
    Trennen(Fake);
    // Files that cannot be opened are skipped and are simply not carried over.
    for (const QString &d : Beispiel::Dateien()) {
      QFile f(P.Pfad(d));
      if (f.open(QIODevice::ReadOnly)) dateien[d] = f.readAll();
    }
  }
  // A fresh start on the files the run left.
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  StationEinrichten(Fake);
  TTestProgramm P{{"Kalvatron"}, false};
  FahrzeugeEinrichten(P, Fake.Port());
  // Every carried file is written back except those ending in ".ec2".
  for (auto it = dateien.cbegin(); it != dateien.cend(); ++it)
    if (!it.key().endsWith(".ec2")) P.DateiSchreiben(it.key(), it.value());
  P.Start();
  ASSERT_TRUE(MitStationOeffnen(Fake)) << InfoForm->LogZeilen().join('\n').toStdString();
  // ZugPanel finds the train panel by its vehicle ID.
  TZug *z = Beispiel::ZugPanel(Koef().FahrzeugID);
  ASSERT_TRUE(z);
  EXPECT_EQ(z->EcosID, "1010");
  EXPECT_EQ(z->Adresse, 40);
  // One page step gives a positive speed. The fake must then receive set with ID 1010 and exactly
  // that speed, showing that the link is used.
  z->ZugScrollbar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  ASSERT_GT(z->Speed, 0);
  const QString fahren = QStringLiteral("set(1010, speed[%1])").arg(z->Speed);
  EXPECT_TRUE(BisMitStation(&Fake, [&] { return Fake.Befehle().contains(fahren); }, 5000))
      << Fake.Befehle().join('\n').toStdString();

  // The panel's info button opens the loco info dialog on that train.
  QTest::mouseClick(z->ZugInfoButton, Qt::LeftButton);
  ASSERT_TRUE(ZugEditForm->isVisible());
  // The dialog is bound to this train and opens at x 640.
  EXPECT_EQ(ZugEditForm->ZugZeiger, z);
  EXPECT_EQ(ZugEditForm->x(), 640);
  EXPECT_EQ(ZugEditForm->AdresseEdit->text(), "40");
  ZugEditForm->close();
  Trennen(Fake);
}

// On the page of Edit, opens the drop-down list under it with a click and clicks its line Text.
void Waehlen(QLineEdit *Edit, QListWidget *Liste, const QString &Text) {
  // Switches to Edit's page first, so the edit and its list can become visible. Exactly one exact
  // match is required before its centre is clicked.
  ZugEditForm->PageControl->setCurrentWidget(Edit->parentWidget());
  QTest::mouseClick(Edit, Qt::LeftButton);
  ASSERT_TRUE(Liste->isVisible()) << Liste->objectName().toStdString();
  const QList<QListWidgetItem *> z = Liste->findItems(Text, Qt::MatchExactly);
  ASSERT_EQ(z.size(), 1) << Liste->objectName().toStdString() << " " << Text.toStdString();
  Liste->scrollToItem(z[0]);
  QTest::mouseClick(Liste->viewport(), Qt::LeftButton, {}, Liste->visualItemRect(z[0]).center());
}

TEST(LokVerbindenBeispiel, InfoDialogCommandsReachTheTrainsFileThroughSaveAll) {
  const Beispiel::TLok br01 = Beispiel::Loks()[0];
  QMap<QString, QByteArray> dateien;
  {
    TFakeEcos Fake;
    ASSERT_TRUE(Fake.Starten());
    StationEinrichten(Fake);
    TTestProgramm P{{"Kalvatron"}, false};
    FahrzeugeEinrichten(P, Fake.Port());
    P.Start();
    ASSERT_TRUE(MitStationOeffnen(Fake)) << InfoForm->LogZeilen().join('\n').toStdString();
    TZug *z = Beispiel::ZugPanel(br01.FahrzeugID);
    ASSERT_TRUE(z);
    // Counts taken beforehand, so each list must grow by exactly one command.
    const qsizetype abfahrt = z->ZugAbfahrtDatenBefehlListe.size();
    const qsizetype ankunft = z->ZugAnkunftDatenBefehlListe.size();
    QTest::mouseClick(z->ZugInfoButton, Qt::LeftButton);
    TZugEditForm *F = ZugEditForm;
    ASSERT_TRUE(F->isVisible());
    // Departure: wait 1000, function "F 0-Licht", "ON/OFF", start tempo 7. Arrival: wait 1500,
    // function "F 0-Licht", "..ON..".
    F->AbfahrtFunktionDelayEdit->setValue(1000);
    Waehlen(F->AbfahrtFunktionsNameEdit, F->AbfahrtFunktionsNameListBox, "F 0-Licht");
    Waehlen(F->AbfahrtOnOffEdit, F->AbfahrtOnOffListBox, "ON/OFF");
    F->AbfahrtStartTempoEdit->setValue(7);
    QTest::mouseClick(F->AbfahrtUbernemenButton, Qt::LeftButton);
    F->AnkunftFunktionDelayEdit->setValue(1500);
    Waehlen(F->AnkunftFunktionsNameEdit, F->AnkunftFunktionsNameListBox, "F 0-Licht");
    Waehlen(F->AnkunftOnOffEdit, F->AnkunftOnOffListBox, "..ON..");
    QTest::mouseClick(F->AnkunftUbernemenButton, Qt::LeftButton);
    ASSERT_EQ(z->ZugAbfahrtDatenBefehlListe.size(), abfahrt + 1);
    ASSERT_EQ(z->ZugAnkunftDatenBefehlListe.size(), ankunft + 1);
    F->close();
    // The old trains file is read, or left empty if it is missing, so saving must change its
    // bytes.
    const QString zugdatei = TKalvatronForm::ProjektDateiPfad(".Zug");
    QFile vorher(zugdatei);
    const QByteArray alt = vorher.open(QIODevice::ReadOnly) ? vorher.readAll() : QByteArray();
    vorher.close();
    // The dialog script records every dialog shown; an empty Gezeigt proves save-all asked
    // nothing.
    TDialogSkript s; // saving asks nothing
    KalvatronForm->SpeedBAllesSpeichern->click();
    // The file is read back only after DateienGeschrieben returns.
    DateienGeschrieben();
    EXPECT_TRUE(s.Gezeigt().isEmpty());
    QFile nachher(zugdatei);
    ASSERT_TRUE(nachher.open(QIODevice::ReadOnly)) << zugdatei.toStdString();
    EXPECT_NE(nachher.readAll(), alt);
    Trennen(Fake);
    for (const QString &d : Beispiel::Dateien()) {
      QFile f(P.Pfad(d));
      if (f.open(QIODevice::ReadOnly)) dateien[d] = f.readAll();
    }
    // The trains file must be among the carried files, or the second run could not show the
    // commands.
    ASSERT_TRUE(dateien.contains("Projekte/" + Beispiel::Projekt + "/" + Beispiel::Projekt + ".Zug"));
  }
  // A fresh start on those files: the commands are the train's again and the dialog lists them.
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  StationEinrichten(Fake);
  TTestProgramm P{{"Kalvatron"}, false};
  FahrzeugeEinrichten(P, Fake.Port());
  for (auto it = dateien.cbegin(); it != dateien.cend(); ++it)
    if (!it.key().endsWith(".ec2")) P.DateiSchreiben(it.key(), it.value());
  P.Start();
  ASSERT_TRUE(MitStationOeffnen(Fake)) << InfoForm->LogZeilen().join('\n').toStdString();
  TZug *z = Beispiel::ZugPanel(br01.FahrzeugID);
  ASSERT_TRUE(z);
  ASSERT_FALSE(z->ZugAbfahrtDatenBefehlListe.isEmpty());
  ASSERT_FALSE(z->ZugAnkunftDatenBefehlListe.isEmpty());
  // The last entries are the ones added: in this run "ON/OFF" comes back as BefehlAuswahl 5 and
  // "..ON.." as 4, with speed 0, the waits set above, the train's index as address and start tempo
  // 7.
  const TFahrstrassenBefehl &a = *z->ZugAbfahrtDatenBefehlListe.last();
  EXPECT_EQ(a.BefehlAuswahl, 5);
  EXPECT_EQ(a.Speed, 0);
  EXPECT_EQ(a.WarteZeit, 1000);
  EXPECT_EQ(a.BefehlText, "F 0-Licht");
  EXPECT_EQ(a.Addresse, z->ZugIndex);
  EXPECT_EQ(z->ZugAbfahrtDatenstart, 7);
  const TFahrstrassenBefehl &b = *z->ZugAnkunftDatenBefehlListe.last();
  EXPECT_EQ(b.BefehlAuswahl, 4);
  EXPECT_EQ(b.Speed, 0);
  EXPECT_EQ(b.WarteZeit, 1500);
  QTest::mouseClick(z->ZugInfoButton, Qt::LeftButton);
  ASSERT_TRUE(ZugEditForm->isVisible());
  // The dialog lists as many commands as the train holds.
  EXPECT_EQ(ZugEditForm->AbfahrtListBox->count(), z->ZugAbfahrtDatenBefehlListe.size());
  EXPECT_EQ(ZugEditForm->AnkunftListBox->count(), z->ZugAnkunftDatenBefehlListe.size());
  ZugEditForm->close();
  Trennen(Fake);
}

} // namespace

}  // namespace KALVATRON_DATEI
