// Push-buttons, on/off switches and text labels.

#include "BusRekorder.h"
#include "TestProgramm.h"
#include "core/Einstellungen.h"
#include "rahmen/KalvatronForm.h"
#include "core/Nachrichten.h"
#include "gleisbild/ElementDialoge.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/SchalterElement.h"
#include "gleisbild/TextElement.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QGroupBox>
#include <QListWidget>
#include <QPainter>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Fixture shared by the switch tests: TTestProgramm sets up the program, and the bus recorder
// "MagSonde" records WM_MAG messages. Tests read those messages back as (accessory, position)
// pairs with Paare.
class SchalterElementTest : public ::testing::Test {
protected:
  // GleisbildModus is global, so it is reset after each test to keep one test's mode out of the
  // next.
  void TearDown() override { GleisbildModus = 0; }
  // Builds and shows a switch on KalvatronForm with the given kind (201 push-button, 202 on/off),
  // picture number, accessory number and text.
  TSchalterElement *Neu(int Art, int Bild, int Mag, const QString &Text = "S") {
    auto *s = new TSchalterElement(KalvatronForm);
    s->TasterSchalter = Art;
    s->BildNr = Bild;
    s->MagnetArtNummer = Mag;
    s->SetText(Text);
    // Only push-buttons get TasterAussehen, and it runs after SetText; LayoutNachArt checks that
    // their width then follows the text's width.
    if (Art == 201) s->TasterAussehen();
    s->show();
    return s;
  }
  TTestProgramm P;
  TBusRekorder Sonde{"MagSonde", {WM_MAG}};
};

} // namespace

// Maps a measured text width to the widget width and the key width. For 16 and 30 the widget is
// the text width plus 34 (16→50, 30→64), while 10 and 15 both give 46. The key is 20 wide at 10
// and 36 wide at 30.
TEST(SchalterBreiten, TasterNachTextbreite) {
  EXPECT_EQ(TSchalterElement::TasterBreite(10), 46);
  EXPECT_EQ(TSchalterElement::TasterTastenBreite(10), 20);
  EXPECT_EQ(TSchalterElement::TasterBreite(30), 64);
  EXPECT_EQ(TSchalterElement::TasterTastenBreite(30), 36);
  EXPECT_EQ(TSchalterElement::TasterBreite(16), 50);
  EXPECT_EQ(TSchalterElement::TasterBreite(15), 46);
}

// In mode 1 each key press changes the shown picture, the key bevels and Stellung, and sends
// exactly one WM_MAG pair of accessory number and new position.
TEST_F(SchalterElementTest, TastenImBetrieb) {
  GleisbildModus = 1;
  struct TFall {
    int Art;
    int Tag;             // key pressed
    int Bild;            // picture afterwards
    TBevel AnInnen, AusInnen, AnAussen;
    int Stellung;
  };
  // Made with picture 4, the on/off switch shows 4 while off, but the push-button shows 5 in its
  // start position 0.
  TSchalterElement *anAus = Neu(202, 4, 9);
  TSchalterElement *taster = Neu(201, 4, 0, "Licht");
  EXPECT_EQ(anAus->AngezeigtesBild(), 4); // off
  EXPECT_EQ(taster->AngezeigtesBild(), 5);
  // The cases run in order and build on each other. The on/off switch goes on (picture 5, position
  // 1), then off (4, 0). The push-button toggles to 1 and then back to 0 with two presses of the
  // same key.
  const TFall faelle[] = {
      {202, 1, 5, bvLowered, bvRaised, bvNone, 1},
      {202, 2, 4, bvRaised, bvLowered, bvNone, 0},
      {201, 3, 4, bvRaised, bvLowered, bvRaised, 1},   // push-button from 0: on, green
      {201, 3, 5, bvRaised, bvLowered, bvLowered, 0},  // and back
  };
  for (const TFall &f : faelle) {
    // The trace value is kind times ten plus key, so 2022 names the on/off switch's OFF press.
    SCOPED_TRACE(f.Art * 10 + f.Tag);
    TSchalterElement *s = f.Art == 202 ? anAus : taster;
    // Cleared before every press so that each case sees only the message its own press sent.
    Sonde.Liste.clear();
    // Tag 2 presses the OFF key; every other tag presses the ON key.
    s->Panel1MouseDown(f.Tag == 2 ? s->AUSTaste : s->ANTaste);
    EXPECT_EQ(s->AngezeigtesBild(), f.Bild);
    EXPECT_EQ(s->ANTaste->BevelInner, f.AnInnen);
    // The push-button's OFF key stays hidden (see LayoutNachArt), so its bevel is checked only for
    // the on/off switch.
    if (f.Art == 202) {
      EXPECT_EQ(s->AUSTaste->BevelInner, f.AusInnen);
    }
    EXPECT_EQ(s->ANTaste->BevelOuter, f.AnAussen);
    EXPECT_EQ(s->Stellung, f.Stellung);
    // accessory 0 is sent too, never inverted
    EXPECT_EQ(Sonde.Paare(WM_MAG), (QList<QPair<int, int>>{{s->MagnetArtNummer, f.Stellung}}));
  }
  // Back in position 0 after the last case, the push-button's key is red.
  EXPECT_EQ(taster->ANTaste->Farbe, QColor(255, 0, 0));
}

// In modes 0, 3, 5 and 6 neither a key press nor a picture click changes Stellung or sends
// anything.
TEST_F(SchalterElementTest, AusserhalbDerModiPassiertNichts) {
  TSchalterElement *s = Neu(202, 4, 9);
  for (int modus : {0, 3, 5, 6}) {
    GleisbildModus = modus;
    s->Panel1MouseDown(s->ANTaste);
    s->Image1MouseDown();
  }
  EXPECT_EQ(s->Stellung, 0);
  EXPECT_TRUE(Sonde.Paare(WM_MAG).isEmpty());
}

// The push-button sizes itself from the measured text and puts the text on its key, with no
// tooltip and the OFF key hidden. The on/off switch is a fixed 63 wide, shows its text only as a
// tooltip and keeps both keys visible.
TEST_F(SchalterElementTest, LayoutNachArt) {
  TSchalterElement *t = Neu(201, 0, 1, "Beleuchtung");
  const int w = QFontMetrics(t->font()).horizontalAdvance("Beleuchtung");
  EXPECT_EQ(t->width(), TSchalterElement::TasterBreite(w));
  EXPECT_EQ(t->ANTaste->width(), TSchalterElement::TasterTastenBreite(w));
  EXPECT_EQ(t->ANTaste->Caption, "Beleuchtung");
  EXPECT_TRUE(t->toolTip().isEmpty());
  EXPECT_FALSE(t->AUSTaste->isVisibleTo(t));
  TSchalterElement *a = Neu(202, 0, 1, "Weiche");
  EXPECT_EQ(a->width(), 63);
  EXPECT_EQ(a->toolTip(), "Weiche");
  EXPECT_TRUE(a->ANTaste->Caption.isEmpty());
  EXPECT_TRUE(a->AUSTaste->isVisibleTo(a));
}

// Names start with "SchalterElement" and stay distinct even after an element is deleted: c gets a
// name unlike b's, and FindComponent finds c by it.
TEST_F(SchalterElementTest, NamenBleibenEindeutig) {
  TSchalterElement *a = Neu(201, 0, 0);
  TSchalterElement *b = Neu(201, 0, 0);
  EXPECT_NE(a->objectName(), b->objectName());
  EXPECT_TRUE(a->objectName().startsWith("SchalterElement"));
  delete a;
  TSchalterElement *c = Neu(201, 0, 0);
  EXPECT_NE(c->objectName(), b->objectName());
  EXPECT_EQ(KalvatronForm->FindComponent(c->objectName()), c);
}

// In mode 2 a picture click opens the element for editing and copies its kind and picture into
// SchalterArt and SchalterBildNr. It selects every list row whose text equals the accessory number
// (rows 1 and 3 for "12") and shows the group box at the element's position plus (40, 10).
TEST_F(SchalterElementTest, EntwurfOeffnetDenDialogMitDenPassendenZeilen) {
  ASSERT_NE(KalvatronForm->SchalterGroupBox, nullptr);
  QListWidget *l = KalvatronForm->SchalterGroupBox->SchalterMagnetArtListBox;
  // Multi-selection is needed so that both rows reading "12" can be selected at once.
  l->setSelectionMode(QAbstractItemView::MultiSelection);
  l->clear();
  l->addItems({"0", "12", "3", "12"});
  TSchalterElement *s = Neu(202, 2, 12);
  s->move(100, 200);
  GleisbildModus = 2;
  s->Image1MouseDown();
  EXPECT_TRUE(s->InBearbeitung);
  EXPECT_EQ(SchalterArt, 202);
  EXPECT_EQ(SchalterBildNr, 2);
  QList<int> gewaehlt;
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->isSelected()) gewaehlt << i;
  EXPECT_EQ(gewaehlt, (QList<int>{1, 3}));
  if (QGroupBox *g = KalvatronForm->SchalterGroupBox) {
    EXPECT_TRUE(g->isVisibleTo(KalvatronForm));
    EXPECT_EQ(g->pos(), QPoint(140, 210));
  }
  // In mode 2 a key press only reselects the rows for the current accessory number (row "0" here)
  // and sends no WM_MAG message.
  s->MagnetArtNummer = 0;
  s->Panel1MouseDown(s->ANTaste);
  gewaehlt.clear();
  for (int i = 0; i < l->count(); ++i)
    if (l->item(i)->isSelected()) gewaehlt << i;
  EXPECT_EQ(gewaehlt, QList<int>{0});
  EXPECT_TRUE(Sonde.Paare(WM_MAG).isEmpty());
}

// In mode 4 only elements on a palette widget pick the type of new elements: the element on
// KalvatronForm leaves NeuesElementTyp at 0. The palette switch sets it to its kind 202, and the
// text pattern sets 200 and takes the mark from the switch.
TEST_F(SchalterElementTest, EinfuegenWaehltNurDieMusterDerPalette) {
  QWidget palette;
  auto *muster = new TSchalterElement(&palette);
  muster->TasterSchalter = 202;
  auto *text = new TTextElement(&palette);
  TSchalterElement *imPlan = Neu(201, 0, 0);
  GleisbildModus = 4;
  NeuesElementTyp = 0;
  imPlan->Image1MouseDown();
  EXPECT_EQ(NeuesElementTyp, 0);
  muster->Image1MouseDown();
  EXPECT_TRUE(muster->AuswahlMarkiert);
  EXPECT_EQ(NeuesElementTyp, 202);
  // The text element gets a real mouse-press event, so its own press handling runs instead of a
  // direct call.
  QMouseEvent druck(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(text, &druck);
  EXPECT_EQ(NeuesElementTyp, 200);
  EXPECT_TRUE(text->AuswahlMarkiert);
  EXPECT_FALSE(muster->AuswahlMarkiert);
}

// Draws a push-button, an on/off switch and a yellow label with red Arial 10 text into a 120×80
// image. The image is saved scaled four times (480×320) into the folder named by
// KALVATRON_TEST_BILDER, and the test is skipped without that variable.
TEST_F(SchalterElementTest, AnsichtAlsBild) {
  const QString ordner = qEnvironmentVariable("KALVATRON_TEST_BILDER");
  if (ordner.isEmpty()) GTEST_SKIP() << "KALVATRON_TEST_BILDER not set";
  TSchalterElement *t = Neu(201, 0, 1, "Licht");
  TSchalterElement *a = Neu(202, 2, 2);
  auto *l = new TTextElement(KalvatronForm);
  l->Caption = QString::fromUtf8("Bahnhof Süd");
  l->Farbe = clYellow;
  l->SchriftFarbe = clRed;
  l->SchriftName = "Arial";
  l->SchriftGroesse = 10;
  // Applies the colour and font fields set above, before the label is sized and grabbed.
  l->AussehenAnwenden();
  l->resize(100, 20);
  QImage bild(120, 80, QImage::Format_RGB32);
  bild.fill(Qt::white);
  QPainter p(&bild);
  p.drawImage(5, 5, t->grab().toImage());
  p.drawImage(5, 30, a->grab().toImage());
  p.drawImage(5, 55, l->grab().toImage());
  p.end();
  EXPECT_TRUE(bild.scaled(bild.size() * 4).save(ordner + "/schalter.png"));
}

}  // namespace KALVATRON_DATEI
