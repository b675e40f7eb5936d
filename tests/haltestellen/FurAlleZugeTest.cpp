// The stops editor's group box of the accessory commands a route gives every train: opened from
// the route view, lines built from the fields, taken out for editing and put back (stored in the
// route at once), a contact or accessory picked on the track diagram, and the close.

#include "HaltestellenTestHilfe.h"
#include "haltestellen/FurAlleZugeGroupBox.h"
#include "haltestellen/HaltestellenForm.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace KALVATRON_DATEI {

namespace {

QStringList Zeilen(const QListWidget *l) {
  QStringList z;
  for (int i = 0; i < l->count(); ++i) z << l->item(i)->text();
  return z;
}

class FurAlleZugeTest : public THaltestellenWelt {
protected:
  void SetUp() override {
    THaltestellenWelt::SetUp();
    Form = new THaltestellenForm;
    HaltestellenForm = Form;
    HaltestellenEditorGefuellt = false;
    ProjektAktiv = true;
    HaltestellenGeaendert = ZugDatenGeaendert = false;
    AuswahlHaltestelleKontakt = AuswahlHaltestelleMagnetArt = false;
    A = Haltestelle("A");
    B = Haltestelle("B");
    F = FahrstrasseHinzufugen(A, "A_B");
    F->FahrstrasseName = "A_B";
    F->FahrstrasseAusgeblendet = false;
    F->StartHaltestelleNr = 0;
    F->ZielHaltestelleNr = 1;
    F->KontaktListe[1] = 4;
    F->KontaktListe[2] = 17;
    F->KontaktListe[3] = 230;
    F->FahrstrassenFurAlleZugeStringlist = {"000-00000-012--1", "017-02500-204--0"};
    Form->show();
    Form->HaltestellenBaumFullen();
    Form->HaltestellenVST->setCurrentItem(Form->HaltestellenKnotenVon(0)->child(0));
    Form->BaumKlick();
    Box = Form->FurAlleZugeGroupBox;
  }
  void TearDown() override {
    THaltestellenWelt::TearDown();
    HaltestellenForm = nullptr;
    delete Form;
    HaltestellenEditorGefuellt = false;
    ProjektAktiv = false;
    AuswahlHaltestelleKontakt = AuswahlHaltestelleMagnetArt = false;
  }
  void Oeffnen() {
    auto *aendern = Form->FahrstrassePanel->findChild<QPushButton *>("FurAlleZugeAendernButton");
    ASSERT_TRUE(aendern);
    ASSERT_TRUE(aendern->isEnabled());
    aendern->click();
    ASSERT_TRUE(Box->isVisible());
  }
  bool MagnetArtRot() const {
    return Box->FurAlleZugeMagNetArtAdresseEdit->palette().color(QPalette::Text) == QColor(Qt::red);
  }
  // Clicks an entry of a list as the user does.
  static void Waehlen(QListWidget *l, int Zeile) {
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(Zeile)).center());
  }

  THaltestellenForm *Form = nullptr;
  TFurAlleZugeGroupBox *Box = nullptr;
  THaltestelle *A = nullptr, *B = nullptr;
  TFahrstrasse *F = nullptr;
};

TEST_F(FurAlleZugeTest, OpensOnTheRouteWithItsLinesAndContacts) {
  ASSERT_NO_FATAL_FAILURE(Oeffnen());
  EXPECT_EQ(Box->pos(), Form->FahrstrassePanel->pos() + QPoint(10, 125));
  EXPECT_FALSE(Form->HaltestellenVST->isEnabled());
  EXPECT_EQ(Zeilen(Box->FurAlleZugeListBox), QStringList({"000-00000-012--1", "017-02500-204--0"}));
  EXPECT_EQ(Zeilen(Box->FurAlleZugeKontaktListBox), QStringList({"004", "017", "230"}));
  EXPECT_FALSE(Box->FurAlleZugeKontaktListBox->isVisible());
  EXPECT_EQ(Box->FurAlleZugeNeulabel->text(), "000-00000-000-0");
  EXPECT_FALSE(Box->HinzufuegenButton->isVisible());
  EXPECT_EQ(Box->FurAlleZugeDelayEdit->text(), "00000");
  EXPECT_EQ(Box->FurAlleZugeOnOffEdit->text(), ".OFF..");
  EXPECT_TRUE(MagnetArtRot());
}

TEST_F(FurAlleZugeTest, FieldsBuildTheLineAndKeepTheirWidths) {
  ASSERT_NO_FATAL_FAILURE(Oeffnen());
  // an accessory typed: the line may be added, the number no longer red
  Box->FurAlleZugeMagNetArtAdresseEdit->selectAll();
  QTest::keyClicks(Box->FurAlleZugeMagNetArtAdresseEdit, "4x25");
  EXPECT_EQ(Box->FurAlleZugeMagNetArtAdresseEdit->text(), "425");
  EXPECT_EQ(Box->FurAlleZugeNeulabel->text(), "000-00000-425--0");
  EXPECT_TRUE(Box->HinzufuegenButton->isVisible());
  EXPECT_FALSE(MagnetArtRot());
  // the delay: typed digits cut to five, the buttons held to 0..99999
  Box->FurAlleZugeDelayEdit->clear();
  QTest::keyClicks(Box->FurAlleZugeDelayEdit, "99a9999");
  EXPECT_EQ(Box->FurAlleZugeDelayEdit->text(), "99999");
  Box->DelayPlusButton->click();
  EXPECT_EQ(Box->FurAlleZugeNeulabel->text(), "000-99999-425--0");
  Box->DelayMinusButton->click();
  EXPECT_EQ(Box->FurAlleZugeDelayEdit->text(), "99499");
  Box->FurAlleZugeDelayEdit->setText("00300");
  Box->DelayMinusButton->click();
  EXPECT_EQ(Box->FurAlleZugeDelayEdit->text(), "00000");
  Box->DelayPlusButton->click();
  EXPECT_EQ(Box->FurAlleZugeDelayEdit->text(), "00500");
  // the contact ticked and chosen, the position switched on
  Box->AnKontaktCheckBox->click();
  EXPECT_TRUE(Box->FurAlleZugeKontaktListBox->isVisible());
  Waehlen(Box->FurAlleZugeKontaktListBox, 2);
  QTest::mouseClick(Box->FurAlleZugeOnOffEdit, Qt::LeftButton);
  ASSERT_TRUE(Box->FurAllezugeOnOffListBox->isVisible());
  Waehlen(Box->FurAllezugeOnOffListBox, 1);
  EXPECT_FALSE(Box->FurAllezugeOnOffListBox->isVisible());
  EXPECT_EQ(Box->FurAlleZugeNeulabel->text(), "230-00500-425--1");
  EXPECT_EQ(Box->FurAlleZugeKompletLabel->text(), "An Kontakt 230 nach 00500 MSec  Magnetartikel Nr 425 auf ..ON.. setzen");
  EXPECT_TRUE(ZugDatenGeaendert);
  // leaving the accessory edit writes it with three digits; "000" is red and cannot be added
  Box->FurAlleZugeMagNetArtAdresseEdit->setText("0");
  QFocusEvent weg(QEvent::FocusOut);
  QCoreApplication::sendEvent(Box->FurAlleZugeMagNetArtAdresseEdit, &weg);
  EXPECT_EQ(Box->FurAlleZugeMagNetArtAdresseEdit->text(), "000");
  EXPECT_TRUE(MagnetArtRot());
  EXPECT_FALSE(Box->HinzufuegenButton->isVisible());
}

TEST_F(FurAlleZugeTest, ALineTakenOutIsGoneUntilAddedBackAndTheCloseStoresTheList) {
  ASSERT_NO_FATAL_FAILURE(Oeffnen());
  Waehlen(Box->FurAlleZugeListBox, 1);
  // loaded into the fields and gone from the route at once
  EXPECT_TRUE(Box->AnKontaktCheckBox->isChecked());
  ASSERT_TRUE(Box->FurAlleZugeKontaktListBox->currentItem());
  EXPECT_EQ(Box->FurAlleZugeKontaktListBox->currentItem()->text(), "017");
  EXPECT_EQ(Box->FurAlleZugeDelayEdit->text(), "02500");
  EXPECT_EQ(Box->FurAlleZugeMagNetArtAdresseEdit->text(), "204");
  EXPECT_EQ(Box->FurAlleZugeOnOffEdit->text(), ".OFF..");
  EXPECT_EQ(Box->FurAlleZugeNeulabel->text(), "017-02500-204--0");
  EXPECT_TRUE(Box->HinzufuegenButton->isVisible());
  EXPECT_EQ(F->FahrstrassenFurAlleZugeStringlist, QStringList({"000-00000-012--1"}));
  // changed and put back: stored in the route, the fields reset
  Box->DelayPlusButton->click();
  Box->HinzufuegenButton->click();
  EXPECT_EQ(F->FahrstrassenFurAlleZugeStringlist, QStringList({"000-00000-012--1", "017-03000-204--0"}));
  EXPECT_EQ(Box->FurAlleZugeDelayEdit->text(), "00000");
  EXPECT_EQ(Box->FurAlleZugeMagNetArtAdresseEdit->text(), "000");
  EXPECT_FALSE(Box->HinzufuegenButton->isVisible());
  // the close stores the list, enables the tree and the route view shows the new line
  Box->SchliessenButton->click();
  EXPECT_FALSE(Box->isVisible());
  EXPECT_TRUE(Form->HaltestellenVST->isEnabled());
  bool gezeigt = false;
  for (auto *l : Form->FahrstrassePanel->findChildren<QLabel *>())
    gezeigt |= l->text() == "017\n204->0\n03000";
  EXPECT_TRUE(gezeigt);
  // the routes file holds it, also when a tree click comes before the editor is closed
  Form->HaltestellenVST->setCurrentItem(Form->HaltestellenKnotenVon(1));
  Form->BaumKlick();
  Form->Schliessen();
  EXPECT_TRUE(QString::fromLatin1(DateiBytes(FahrstrassenDateiPfad())).contains("017-03000-204--0"));
}

TEST_F(FurAlleZugeTest, NoWriteOverARoutesFileNeverRead) {
  // a damaged routes file: the edit stays in memory, the file byte for byte, a red line
  const QByteArray kaputt("kaputt\r\n");
  {
    QFile d(FahrstrassenDateiPfad());
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(kaputt);
  }
  FahrstrassenLadeFehler = true;
  ASSERT_NO_FATAL_FAILURE(Oeffnen());
  Waehlen(Box->FurAlleZugeListBox, 0);
  Box->SchliessenButton->click();
  Form->Schliessen();
  EXPECT_EQ(F->FahrstrassenFurAlleZugeStringlist, QStringList({"017-02500-204--0"}));
  EXPECT_EQ(DateiBytes(FahrstrassenDateiPfad()), kaputt);
  bool rot = false;
  for (int i = 0; i < LogBuch->Zeilen().size(); ++i) rot |= LogBuch->Zeilen()[i].contains("Fahrstrassendatei") && LogBuch->Stile()[i] == 1;
  EXPECT_TRUE(rot);
}

TEST_F(FurAlleZugeTest, TrackElementClicksPickContactAndAccessory) {
  TGleisBildElement *e = Element(5, 5, 88);
  e->MagnetArtNr = 316;
  ASSERT_NO_FATAL_FAILURE(Oeffnen());
  Box->AnKontaktCheckBox->click();
  Waehlen(Box->FurAlleZugeKontaktListBox, 0);
  EXPECT_TRUE(AuswahlHaltestelleKontakt);
  QTest::mouseClick(e, Qt::LeftButton);
  EXPECT_FALSE(AuswahlHaltestelleKontakt);
  EXPECT_EQ(Box->FurAlleZugeKontaktEdit->text(), "088");
  EXPECT_EQ(Box->FurAlleZugeNeulabel->text(), "088-00000-000--0");
  QTest::mouseClick(Box->FurAlleZugeMagNetArtAdresseEdit, Qt::LeftButton);
  EXPECT_TRUE(AuswahlHaltestelleMagnetArt);
  QTest::mouseClick(e, Qt::LeftButton);
  EXPECT_EQ(Box->FurAlleZugeMagNetArtAdresseEdit->text(), "316");
  EXPECT_EQ(Box->FurAlleZugeNeulabel->text(), "088-00000-316--0");
  EXPECT_TRUE(Box->HinzufuegenButton->isVisible());
  // Leaving the edit: the focus going to the main window (the click on the diagram) keeps the
  // pick; moving on inside the editor ends it.
  const struct { Qt::FocusReason Grund; bool Offen; } Faelle[] = {
      {Qt::ActiveWindowFocusReason, true}, {Qt::PopupFocusReason, true},
      {Qt::MouseFocusReason, false}, {Qt::TabFocusReason, false}};
  for (const auto &f : Faelle) {
    SCOPED_TRACE(f.Grund);
    e->MagnetArtNr = 317 + f.Grund;
    QTest::mouseClick(Box->FurAlleZugeMagNetArtAdresseEdit, Qt::LeftButton);
    QFocusEvent raus(QEvent::FocusOut, f.Grund);
    QCoreApplication::sendEvent(Box->FurAlleZugeMagNetArtAdresseEdit, &raus);
    EXPECT_EQ(AuswahlHaltestelleMagnetArt, f.Offen);
    QTest::mouseClick(e, Qt::LeftButton);
    EXPECT_EQ(Box->FurAlleZugeMagNetArtAdresseEdit->text() == QString::number(e->MagnetArtNr), f.Offen);
    AuswahlHaltestelleMagnetArt = false;
  }
  // a request left open when the box closes is dropped with it
  QTest::mouseClick(Box->FurAlleZugeMagNetArtAdresseEdit, Qt::LeftButton);
  Box->SchliessenButton->click();
  EXPECT_FALSE(AuswahlHaltestelleMagnetArt);
}

} // namespace

}  // namespace KALVATRON_DATEI
