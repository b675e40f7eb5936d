// The loco info dialog: filling from a panel's train, the delay buttons, making a function command,
// taking one out for editing and putting it back, the switching after a take-over, the commands
// through the trains file, and viewing the info files.

#include "fahrzeuge/ZugEditForm.h"

#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/BildForm.h"
#include "fahrzeuge/FahrzeugDatenbank.h"
#include "fahrzeuge/WebForm.h"
#include "fahrzeuge/Zug.h"
#include "fahrzeuge/ZugDatei.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

QStringList Zeilen(const QListWidget *l) {
  QStringList r;
  for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
  return r;
}

// On the page of Edit, opens the drop-down list under it with a click and clicks its line Text.
void Waehlen(QLineEdit *Edit, QListWidget *Liste, const QString &Text) {
  ZugEditForm->PageControl->setCurrentWidget(Edit->parentWidget());
  QTest::mouseClick(Edit, Qt::LeftButton);
  ASSERT_TRUE(Liste->isVisible()) << Liste->objectName().toStdString();
  const QList<QListWidgetItem *> z = Liste->findItems(Text, Qt::MatchExactly);
  ASSERT_EQ(z.size(), 1) << Liste->objectName().toStdString() << " " << Text.toStdString();
  Liste->scrollToItem(z[0]);
  QTest::mouseClick(Liste->viewport(), Qt::LeftButton, {}, Liste->visualItemRect(z[0]).center());
  EXPECT_FALSE(Liste->isVisible());
}

void ZeileKlicken(QListWidget *l, int Zeile) {
  ASSERT_LT(Zeile, l->count());
  QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(Zeile)).center());
}

// One loco, BR 01 (address 3, MaxSpeed 28): F1 "Licht", F2 "Horn", F10 "Pfeife".
class ZugEditFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    ProjektName = "Test";
    CentraleTyp = 0;
    ZugDateiZustandZuruecksetzen();
    P.DateiSchreiben("Projekte/Test/.leer", "");
    TFahrzeugKnoten *oben = Baum.NeuerKnoten(nullptr);
    oben->Daten.Art = "NodeLevel1";
    TFahrzeugKnoten *k = Baum.NeuerKnoten(oben);
    k->Daten.Art = "Lok";
    k->Daten.LokName = k->Daten.Name = "BR 01";
    k->Daten.FahrzeugID = 3;
    k->Daten.Adresse = 3;
    k->Daten.MaxSpeed = 28;
    k->Daten.FunktionAktiv1_8 = "11000000";
    k->Daten.FunktionName1_8 = "Licht/Horn/c/d/e/f/g/h";
    k->Daten.Funktionen9_16 = true;
    k->Daten.FunktionAktiv9_16 = "01000000";
    k->Daten.FunktionName9_16 = "a/Pfeife/c/d/e/f/g/h";
    k->Daten.DekoderName = "LokPilot";
    k->Daten.ZugArt = "GuterZug";
    ZugeErstellen(Baum);
    ASSERT_EQ(ZugListe.size(), 1);
    Z = ZugListe[0];
    F = ZugEditForm;
    ASSERT_TRUE(F);
  }
  void TearDown() override {
    if (F) F->close();
  }
  void Oeffnen() {
    QTest::mouseClick(Z->ZugInfoButton, Qt::LeftButton);
    ASSERT_TRUE(F->isVisible());
  }
  TTestProgramm P;
  TFahrzeugBaum Baum;
  TZug *Z = nullptr;
  TZugEditForm *F = nullptr;
};

} // namespace

TEST_F(ZugEditFormTest, InfoButtonFillsTheDialogFromTheTrain) {
  Z->ZugAbfahrtDatenstart = 12;
  Z->DekoderInfoDatei1 = "/info/a.pdf";
  Z->DekoderInfoDatei2 = "/info/b.jpg";
  Oeffnen();
  EXPECT_EQ(F->ZugZeiger, Z);
  EXPECT_EQ(F->x(), 640);
  EXPECT_EQ(F->windowTitle(), "Info zu BR 01");
  EXPECT_EQ(F->AdresseEdit->text(), "3");
  EXPECT_FALSE(F->AdresseEdit->isEnabled());
  EXPECT_EQ(F->ZugArtLabel->text(), "GuterZug");
  EXPECT_EQ(F->AbfahrtStartTempoEdit->value(), 12);
  EXPECT_EQ(F->AbfahrtStartTempoEdit->maximum(), 28);
  for (QListWidget *l : {F->AbfahrtFunktionsNameListBox, F->AnkunftFunktionsNameListBox}) {
    EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(Zeilen(l), (QStringList{"", "F 0-Licht", "F 1-Licht", "F 2-Horn", "F10-Pfeife"}));
  }
  for (QListWidget *l : {F->AbfahrtOnOffListBox, F->AnkunftOnOffListBox})
    EXPECT_EQ(Zeilen(l), (QStringList{".OFF..", "..ON..", "ON/OFF"}));
  // The switching edits agree with the value 3 that showing sets.
  EXPECT_EQ(F->AbfahrtOnOffEdit->text(), ".OFF..");
  EXPECT_EQ(F->AbfahrtSchaltart, 3);
  EXPECT_EQ(F->AnkunftOnOffEdit->text(), ".OFF..");
  EXPECT_EQ(F->AnkunftSchaltart, 3);
  EXPECT_EQ(F->LokDecoderEdit->text(), "LokPilot");
  EXPECT_TRUE(F->LokDecoderEdit->isReadOnly());
  EXPECT_EQ(F->LokDecoderInfoDateiEdit1->text(), "/info/a.pdf");
  EXPECT_TRUE(F->LokDecoderInfoDateiSehenSpeedB1->isEnabled());
  EXPECT_TRUE(F->LokDecoderInfoDateiSehenSpeedB2->isEnabled());
  EXPECT_FALSE(F->FahrzeugInfoDateiAnsehenSpeedB->isEnabled());
  QTest::mouseClick(F->SpeedBZugEditBeenden, Qt::LeftButton);
  EXPECT_FALSE(F->isVisible());
}

TEST_F(ZugEditFormTest, DelayButtonsStepByFiveHundredWithinFiveDigits) {
  Oeffnen();
  struct Fall {
    bool Abfahrt;
    int Vorher;
    bool Hoch;
    QString Nachher;
  };
  const Fall faelle[] = {
      {true, 0, true, "00500"},      {true, 501, false, "00000"},   {true, 502, false, "00002"},
      {true, 99500, true, "99999"},  {false, 0, true, "00500"},     {false, 502, false, "00002"},
      {false, 99999, true, "99999"}, {true, 0, false, "00000"},
  };
  for (const Fall &f : faelle) {
    QSpinBox *d = f.Abfahrt ? F->AbfahrtFunktionDelayEdit : F->AnkunftFunktionDelayEdit;
    d->setValue(f.Vorher);
    QTest::mouseClick(f.Abfahrt ? (f.Hoch ? F->AbfahrtFunktionDelayUp : F->AbfahrtFunktionDelayDown)
                                : (f.Hoch ? F->AnkunftFunktionDelayUp : F->AnkunftFunktionDelayDown),
                      Qt::LeftButton);
    EXPECT_EQ(d->text(), f.Nachher) << f.Abfahrt << " " << f.Vorher << " " << f.Hoch;
    EXPECT_TRUE((f.Abfahrt ? F->AbfahrtString : F->AnkunftString)->text().startsWith(f.Nachher + " "));
  }
  // Typed values stay within the field's bounds too.
  F->AbfahrtFunktionDelayEdit->selectAll();
  QTest::keyClicks(F->AbfahrtFunktionDelayEdit, "123456");
  EXPECT_LE(F->AbfahrtFunktionDelayEdit->value(), 99999);
  EXPECT_EQ(F->AbfahrtFunktionDelayUp->toolTip(), "+ 50 MSec");
  EXPECT_EQ(F->AbfahrtFunktionDelayDown->toolTip(), "- 50 MSec");
}

TEST_F(ZugEditFormTest, TakingOverMakesAFunctionCommandOfTheTrain) {
  Oeffnen();
  // Function line -> function number, on both pages.
  struct Fall {
    bool Abfahrt;
    QString Funktion, Schaltart;
    int Delay;
    int Speed, Auswahl;
    QString Vorschau;
  };
  const Fall faelle[] = {
      {true, "F 0-Licht", "ON/OFF", 1000, 0, 5, "01000 F 0-Licht ON/OFF"},
      {true, "F10-Pfeife", "..ON..", 0, 10, 4, "00000 F10-Pfeife ON"},
      {false, "F 2-Horn", ".OFF..", 2500, 2, 3, "02500 F 2-Horn OFF"},
  };
  for (const Fall &f : faelle) {
    QSpinBox *d = f.Abfahrt ? F->AbfahrtFunktionDelayEdit : F->AnkunftFunktionDelayEdit;
    d->setValue(f.Delay);
    Waehlen(f.Abfahrt ? F->AbfahrtFunktionsNameEdit : F->AnkunftFunktionsNameEdit,
            f.Abfahrt ? F->AbfahrtFunktionsNameListBox : F->AnkunftFunktionsNameListBox, f.Funktion);
    Waehlen(f.Abfahrt ? F->AbfahrtOnOffEdit : F->AnkunftOnOffEdit,
            f.Abfahrt ? F->AbfahrtOnOffListBox : F->AnkunftOnOffListBox, f.Schaltart);
    EXPECT_EQ((f.Abfahrt ? F->AbfahrtString : F->AnkunftString)->text(), f.Vorschau);
    QTest::mouseClick(f.Abfahrt ? F->AbfahrtUbernemenButton : F->AnkunftUbernemenButton, Qt::LeftButton);
    const TBefehlListe &b = f.Abfahrt ? Z->ZugAbfahrtDatenBefehlListe : Z->ZugAnkunftDatenBefehlListe;
    ASSERT_FALSE(b.isEmpty()) << f.Funktion.toStdString();
    const TFahrstrassenBefehl &c = *b.last();
    EXPECT_EQ(c.ZugOderMag, 1);
    EXPECT_EQ(c.BefehlAuswahl, f.Auswahl);
    EXPECT_EQ(c.Speed, f.Speed);
    EXPECT_EQ(c.WarteZeit, f.Delay);
    EXPECT_EQ(c.KontaktNr, 0);
    EXPECT_EQ(c.Addresse, Z->ZugIndex);
    EXPECT_EQ(c.HaltestelleNr, 0);
    EXPECT_EQ(c.FahrstrasseNr, 0);
    EXPECT_EQ(c.BefehlText, f.Funktion);
    // Reset after the take-over.
    EXPECT_TRUE((f.Abfahrt ? F->AbfahrtFunktionsNameEdit : F->AnkunftFunktionsNameEdit)->text().isEmpty());
    EXPECT_EQ((f.Abfahrt ? F->AbfahrtOnOffEdit : F->AnkunftOnOffEdit)->text(), ".OFF..");
    EXPECT_TRUE((f.Abfahrt ? F->AbfahrtString : F->AnkunftString)->text().isEmpty());
    EXPECT_EQ((f.Abfahrt ? F->AbfahrtListBox : F->AnkunftListBox)->count(), b.size());
  }
  EXPECT_EQ(Z->ZugAbfahrtDatenBefehlListe.size(), 2);
  EXPECT_EQ(Z->ZugAnkunftDatenBefehlListe.size(), 1);

  // A second arrival command without a new switching choice is an off command.
  Waehlen(F->AnkunftFunktionsNameEdit, F->AnkunftFunktionsNameListBox, "F 1-Licht");
  Waehlen(F->AnkunftOnOffEdit, F->AnkunftOnOffListBox, "..ON..");
  QTest::mouseClick(F->AnkunftUbernemenButton, Qt::LeftButton);
  Waehlen(F->AnkunftFunktionsNameEdit, F->AnkunftFunktionsNameListBox, "F 2-Horn");
  EXPECT_TRUE(F->AnkunftString->text().endsWith(" OFF"));
  QTest::mouseClick(F->AnkunftUbernemenButton, Qt::LeftButton);
  ASSERT_EQ(Z->ZugAnkunftDatenBefehlListe.size(), 3);
  EXPECT_EQ(Z->ZugAnkunftDatenBefehlListe[1]->BefehlAuswahl, 4);
  EXPECT_EQ(Z->ZugAnkunftDatenBefehlListe[2]->BefehlAuswahl, 3);

  // The empty first line adds nothing; the departure take-over still stores the start speed.
  Waehlen(F->AbfahrtFunktionsNameEdit, F->AbfahrtFunktionsNameListBox, "");
  F->AbfahrtStartTempoEdit->setValue(20);
  QTest::mouseClick(F->AbfahrtUbernemenButton, Qt::LeftButton);
  EXPECT_EQ(Z->ZugAbfahrtDatenBefehlListe.size(), 2);
  EXPECT_EQ(Z->ZugAbfahrtDatenstart, 20);
}

TEST_F(ZugEditFormTest, ACommandTakenOutStaysUntilTheEditedOneIsTakenOver) {
  Z->ZugAbfahrtDatenstart = 15;
  Oeffnen();
  for (const char *fn : {"F 1-Licht", "F 2-Horn"}) {
    F->AbfahrtFunktionDelayEdit->setValue(700);
    Waehlen(F->AbfahrtFunktionsNameEdit, F->AbfahrtFunktionsNameListBox, fn);
    Waehlen(F->AbfahrtOnOffEdit, F->AbfahrtOnOffListBox, "..ON..");
    QTest::mouseClick(F->AbfahrtUbernemenButton, Qt::LeftButton);
  }
  ASSERT_EQ(Z->ZugAbfahrtDatenBefehlListe.size(), 2);
  const TBefehlZeiger erster = Z->ZugAbfahrtDatenBefehlListe[0];

  // Taken out: shown in the edits, still in the list, the start speed kept.
  ZeileKlicken(F->AbfahrtListBox, 0);
  EXPECT_EQ(F->AbfahrtFunktionDelayEdit->text(), "00700");
  EXPECT_EQ(F->AbfahrtFunktionsNameEdit->text(), "F 1-Licht");
  EXPECT_EQ(F->AbfahrtOnOffEdit->text(), "..ON..");
  EXPECT_EQ(F->AbfahrtSchaltart, 4);
  EXPECT_EQ(F->AbfahrtStartTempoEdit->value(), 15);
  EXPECT_EQ(F->AbfahrtString->text(), "00700 F 1-Licht ON");
  EXPECT_EQ(Z->ZugAbfahrtDatenBefehlListe.size(), 2);

  // Changed and put back: the old one leaves, the edited one goes to the end.
  QTest::mouseClick(F->AbfahrtFunktionDelayUp, Qt::LeftButton);
  QTest::mouseClick(F->AbfahrtUbernemenButton, Qt::LeftButton);
  ASSERT_EQ(Z->ZugAbfahrtDatenBefehlListe.size(), 2);
  EXPECT_FALSE(Z->ZugAbfahrtDatenBefehlListe.contains(erster));
  const TFahrstrassenBefehl &neu = *Z->ZugAbfahrtDatenBefehlListe[1];
  EXPECT_EQ(neu.BefehlText, "F 1-Licht");
  EXPECT_EQ(neu.BefehlAuswahl, 4);
  EXPECT_EQ(neu.WarteZeit, 1200);
  EXPECT_EQ(Z->ZugAbfahrtDatenBefehlListe[0]->BefehlText, "F 2-Horn");
  EXPECT_EQ(Z->ZugAbfahrtDatenstart, 15);

  // Taken out and the dialog closed: the command stays; shown again, nothing is pending.
  ZeileKlicken(F->AbfahrtListBox, 0);
  QTest::mouseClick(F->SpeedBZugEditBeenden, Qt::LeftButton);
  EXPECT_EQ(Z->ZugAbfahrtDatenBefehlListe.size(), 2);
  Oeffnen();
  Waehlen(F->AbfahrtFunktionsNameEdit, F->AbfahrtFunktionsNameListBox, "F10-Pfeife");
  QTest::mouseClick(F->AbfahrtUbernemenButton, Qt::LeftButton);
  EXPECT_EQ(Z->ZugAbfahrtDatenBefehlListe.size(), 3);
  EXPECT_EQ(Zeilen(F->AbfahrtListBox).size(), 3);
}

TEST_F(ZugEditFormTest, CommandsMadeHereComeBackFromTheTrainsFile) {
  Oeffnen();
  F->AbfahrtFunktionDelayEdit->setValue(1000);
  Waehlen(F->AbfahrtFunktionsNameEdit, F->AbfahrtFunktionsNameListBox, "F 0-Licht");
  Waehlen(F->AbfahrtOnOffEdit, F->AbfahrtOnOffListBox, "ON/OFF");
  F->AbfahrtStartTempoEdit->setValue(9);
  QTest::mouseClick(F->AbfahrtUbernemenButton, Qt::LeftButton);
  Waehlen(F->AnkunftFunktionsNameEdit, F->AnkunftFunktionsNameListBox, "F10-Pfeife");
  QTest::mouseClick(F->AnkunftUbernemenButton, Qt::LeftButton);
  F->close();
  ASSERT_TRUE(Save_Zugdaten(ZugDateiPfad()));

  Z->ZugAbfahrtDatenBefehlListe.clear();
  Z->ZugAnkunftDatenBefehlListe.clear();
  Z->ZugAbfahrtDatenstart = 0;
  ASSERT_TRUE(Open_Zugdaten(ZugDateiPfad()));
  ASSERT_EQ(Z->ZugAbfahrtDatenBefehlListe.size(), 1);
  ASSERT_EQ(Z->ZugAnkunftDatenBefehlListe.size(), 1);
  const TFahrstrassenBefehl &a = *Z->ZugAbfahrtDatenBefehlListe[0];
  EXPECT_EQ(a.BefehlAuswahl, 5);
  EXPECT_EQ(a.Speed, 0);
  EXPECT_EQ(a.WarteZeit, 1000);
  EXPECT_EQ(a.BefehlText, "F 0-Licht");
  EXPECT_EQ(Z->ZugAbfahrtDatenstart, 9);
  const TFahrstrassenBefehl &b = *Z->ZugAnkunftDatenBefehlListe[0];
  EXPECT_EQ(b.BefehlAuswahl, 3);
  EXPECT_EQ(b.Speed, 10);
  Oeffnen();
  EXPECT_EQ(F->AbfahrtListBox->count(), 1);
  EXPECT_EQ(F->AnkunftListBox->count(), 1);
}

TEST_F(ZugEditFormTest, ViewButtonsShowTheFileByItsExtension) {
  const QString ordner = P.Pfad("Info");
  P.DateiSchreiben("Info/.leer", "");
  {
    QPdfWriter w(ordner + "/anleitung.pdf");
    QPainter p(&w);
    p.drawText(100, 100, "Anleitung");
  }
  QImage bild(40, 20, QImage::Format_RGB32);
  bild.fill(Qt::darkGreen);
  ASSERT_TRUE(bild.save(ordner + "/lok.jpg", "JPG"));
  ASSERT_TRUE(bild.save(ordner + "/lok.BMP", "BMP"));
  struct Fall {
    QString Datei;
    int Tag;
    bool Web, Bild;
  };
  const Fall faelle[] = {
      {"anleitung.pdf", 1, true, false}, {"lok.jpg", 2, false, true}, {"lok.BMP", 3, false, true},
      {"fehlt.pdf", 1, false, false},    {"fehlt.jpg", 3, false, false},
  };
  for (const Fall &f : faelle) {
    const QString pfad = ordner + "/" + f.Datei;
    Z->DekoderInfoDatei1 = Z->DekoderInfoDatei2 = Z->FahrzeugInfoDatei = QString();
    (f.Tag == 1 ? Z->DekoderInfoDatei1 : f.Tag == 2 ? Z->DekoderInfoDatei2 : Z->FahrzeugInfoDatei) = pfad;
    Oeffnen();
    WebForm->hide();
    BildForm->hide();
    QToolButton *k = f.Tag == 1   ? F->LokDecoderInfoDateiSehenSpeedB1
                     : f.Tag == 2 ? F->LokDecoderInfoDateiSehenSpeedB2
                                  : F->FahrzeugInfoDateiAnsehenSpeedB;
    ASSERT_TRUE(k->isEnabled()) << f.Datei.toStdString();
    F->PageControl->setCurrentWidget(F->TabSheetInfo);
    QTest::mouseClick(k, Qt::LeftButton);
    EXPECT_EQ(WebForm->isVisible(), f.Web) << f.Datei.toStdString();
    EXPECT_EQ(BildForm->isVisible(), f.Bild) << f.Datei.toStdString();
    if (f.Bild) {
      EXPECT_EQ(BildForm->windowTitle(), pfad.toUpper());
      BildForm->close();
    }
  }
  WebForm->hide();
}

}  // namespace KALVATRON_DATEI
