// The loco bar: paging tables, the filling of the buttons per station type, the picture click
// with its question, stop and light, and hiding and restoring the panels around the editor. Also
// the offscreen picture of two panels and the bar.

#include "fahrzeuge/LokLeiste.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/KalvatronForm.h"
#include "core/Nachrichten.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "rahmen/RahmenDienste.h"
#include "plattform/Farben.h"
#include "DialogSkript.h"
#include "BusRekorder.h"
#include "FahrzeugDienstProtokoll.h"
#include "TestProgramm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace KALVATRON_DATEI {

namespace {

// (message, lParam) of what the probe recorded.
QList<std::pair<int, qint32>> MsgUndLParam(const TBusRekorder &Probe) {
  // Keeps only message and lParam of each entry, in recorded order.
  QList<std::pair<int, qint32>> r;
  for (const TBusRekorder::TEintrag &e : Probe.Liste) r.append({e.Msg, e.LParam});
  return r;
}

// Resets the globals the bar reads: the two train lists, the page 1 to 12 and station type 0.
// Clearing the lists only drops the pointers; the train widgets belong to their parent.
void LeisteZuruecksetzen() {
  ZugListe.clear();
  LokLeisteListe.clear();
  LokLeisteErste = 1;
  LokLeisteLetzte = 12;
  CentraleTyp = 0;
}

// A bar of the main window's size without the main window.
class LokLeisteTest : public ::testing::Test {
protected:
  // The panel has the size of the main window's bar. The bar is built on it with the page buttons
  // passed in, and it creates its twelve buttons there.
  void SetUp() override {
    LeisteZuruecksetzen();
    Panel = new QFrame(Flaeche.get());
    Panel->setGeometry(8, 700, 1261, 78);
    Plus = new QToolButton(Panel);
    Minus = new QToolButton(Panel);
    Leiste = new TLokLeiste(Panel, Plus, Minus);
  }
  void TearDown() override {
    // Deletes the panel and every train parented to the surface before the lists are cleared.
    Flaeche.reset();
    LeisteZuruecksetzen();
  }
  // Appends trains in order, so train i sits at position i in LokLeisteListe and is named "Lok i".
  void Zuege(int Anzahl) {
    for (int i = 1; i <= Anzahl; ++i) {
      auto *z = new TZug(Flaeche.get());
      z->Init(i, i, 1, 100, "Lok " + QString::number(i), "");
      LokLeisteListe.append(z);
    }
  }
  // Positions (1-based) of the trains shown on the buttons 1..12, 0 for an empty button.
  QList<int> Seite() const {
    QList<int> l;
    for (int n = 1; n <= 12; ++n) {
      TLokTaste *t = Leiste->LokTaste(n);
      // ZugZeiger is a guarded pointer, so a deleted train reads as an empty button.
      l << (t->ZugZeiger ? int(LokLeisteListe.indexOf(t->ZugZeiger.data())) + 1 : 0);
    }
    return l;
  }
  // Expected page: positions Erste to Letzte, padded with 0 to twelve buttons.
  static QList<int> Von(int Erste, int Letzte) {
    QList<int> l;
    for (int k = Erste; k <= Letzte; ++k) l << k;
    while (l.size() < 12) l << 0;
    return l;
  }
  std::unique_ptr<QWidget> Flaeche = std::make_unique<QWidget>();
  QFrame *Panel = nullptr;
  QToolButton *Plus = nullptr, *Minus = nullptr;
  TLokLeiste *Leiste = nullptr;
};

// Button width is (1261 − 35) / 12 = 102, so button n starts at x = (n − 1) × 102. Only indexes 1
// to 12 are valid; 0 and 13 give nullptr.
TEST_F(LokLeisteTest, TheTwelveButtons) {
  const int w = (1261 - 35) / 12;
  for (int n = 1; n <= 12; ++n) {
    TLokTaste *t = Leiste->LokTaste(n);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->objectName(), "LokTaste" + QString::number(n));
    EXPECT_EQ(t->Tag, n);
    EXPECT_EQ(t->parentWidget(), Panel);
    EXPECT_EQ(t->geometry(), QRect((n - 1) * w, 2, w, 68));
    EXPECT_TRUE(t->isHidden());
    EXPECT_EQ(t->LokLabel->text(), "Keine Lok");
    EXPECT_EQ(t->ZugverfolgungLabel->text(), "<--->");
    EXPECT_TRUE(t->ZugVerbundenLabel->isHidden());
    EXPECT_EQ(t->LokStopBtn->toolTip(), "Stop Lok");
  }
  EXPECT_EQ(Leiste->LokTaste(0), nullptr);
  EXPECT_EQ(Leiste->LokTaste(13), nullptr);
  EXPECT_EQ(TLokLeiste::Aktuell(), Leiste);
}

TEST_F(LokLeisteTest, TheLabelsTextsStayInsideTheirButton) {
  // The labels' centred texts are drawn whole: each label lies inside its button's frame and is
  // wide enough for its text in the font it has.
  Zuege(12);
  LokLeisteAufbauen();
  for (int n = 1; n <= 12; ++n) {
    TLokTaste *t = Leiste->LokTaste(n);
    ASSERT_FALSE(t->isHidden());
    for (QLabel *l : {t->LokLabel, t->ZugverfolgungLabel}) {
      SCOPED_TRACE((t->objectName() + "." + l->objectName()).toStdString());
      EXPECT_TRUE(t->contentsRect().contains(l->geometry())) << l->geometry().right() << " > " << t->contentsRect().right();
      EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width());
    }
  }
}

// Each row applies one step, then checks the page bounds, the trains on the buttons and which page
// buttons are enabled. With 13 trains, "Weiter" gives the page 13 to 13, and with 30 trains the
// last page is 25 to 30. "Weiter" on a full single page changes nothing.
TEST_F(LokLeisteTest, PagingTables) {
  enum TSchritt { Aufbauen, Weiter, Zurueck };
  struct TZeile {
    TSchritt Schritt;
    int Erste, Letzte;
    bool PlusAn, MinusAn;
  };
  struct TFall {
    int Anzahl;
    QList<TZeile> Zeilen;
  };
  const QList<TFall> Faelle = {
      {5, {{Aufbauen, 1, 5, false, false}, {Weiter, 1, 5, false, false}, {Zurueck, 1, 5, false, false}}},
      {12, {{Aufbauen, 1, 12, false, false}, {Weiter, 1, 12, false, false}}},
      {13, {{Aufbauen, 1, 12, true, false}, {Weiter, 13, 13, false, true}, {Zurueck, 1, 12, true, false}}},
      {30,
       {{Aufbauen, 1, 12, true, false},
        {Weiter, 13, 24, true, true},
        {Weiter, 25, 30, false, true},
        {Weiter, 25, 30, false, true},
        {Zurueck, 13, 18, true, true}, // both bounds move back by 12
        {Zurueck, 1, 12, true, false},
        {Zurueck, 1, 12, true, false}}},
  };
  for (const TFall &f : Faelle) {
    LeisteZuruecksetzen();
    // Replacing the surface deletes the previous case's widgets, and a new bar is built for each
    // train count.
    Flaeche = std::make_unique<QWidget>();
    Panel = new QFrame(Flaeche.get());
    Panel->setGeometry(8, 700, 1261, 78);
    Plus = new QToolButton(Panel);
    Minus = new QToolButton(Panel);
    Leiste = new TLokLeiste(Panel, Plus, Minus);
    Zuege(f.Anzahl);
    int i = 0;
    for (const TZeile &z : f.Zeilen) {
      ++i;
      switch (z.Schritt) {
      case Aufbauen: LokLeisteAufbauen(); break;
      case Weiter: Plus->click(); break;
      case Zurueck: Minus->click(); break;
      }
      const std::string Ort = std::to_string(f.Anzahl) + " trains, step " + std::to_string(i);
      EXPECT_EQ(LokLeisteErste, z.Erste) << Ort;
      EXPECT_EQ(LokLeisteLetzte, z.Letzte) << Ort;
      // Letzte can pass the train count (13 to 18 of 30 is fine, but 25 to 30 is clipped), so
      // positions are capped at the count and the rest are empty buttons.
      EXPECT_EQ(Seite(), Von(z.Erste, qMin(z.Letzte, f.Anzahl))) << Ort;
      EXPECT_EQ(Plus->isEnabled(), z.PlusAn) << Ort;
      EXPECT_EQ(Minus->isEnabled(), z.MinusAn) << Ort;
      for (int n = 1; n <= 12; ++n) {
        TLokTaste *t = Leiste->LokTaste(n);
        // A button is shown exactly when it holds a train.
        EXPECT_EQ(t->isHidden(), t->ZugZeiger.isNull()) << Ort << ", button " << n;
        if (t->ZugZeiger) {
          EXPECT_EQ(t->ZugZeiger->LokTasteNr, n) << Ort;
          EXPECT_EQ(t->LokLabel->text(), t->ZugZeiger->ZugName) << Ort;
        }
      }
      // Trains off the page are on no button.
      for (TZug *zz : LokLeisteListe)
        if (!Seite().contains(int(LokLeisteListe.indexOf(zz)) + 1)) { EXPECT_EQ(zz->LokTasteNr, 0) << Ort; }
    }
  }
}

// For types 0 and 4, building marks every train as connected and colours its button clBtnFace.
// Open panels stay open, and a picture click toggles the panel.
TEST_F(LokLeisteTest, IntelliboxAndCs2TrainsCountAsKnown) {
  for (int Typ : {0, 4}) {
    LeisteZuruecksetzen();
    CentraleTyp = Typ;
    Zuege(2);
    LokLeisteListe[0]->show();
    LokLeisteAufbauen();
    for (int n = 1; n <= 2; ++n) {
      TLokTaste *t = Leiste->LokTaste(n);
      EXPECT_TRUE(t->ZugZeiger->ZugVerbunden);
      EXPECT_EQ(t->palette().color(QPalette::Window), TColorZuQColor(clBtnFace));
    }
    EXPECT_FALSE(LokLeisteListe[0]->isHidden()); // the panels stay as they are
    // The picture toggles the panel.
    Leiste->LokTaste(2)->LokBild->Klick();
    EXPECT_FALSE(LokLeisteListe[1]->isHidden());
    Leiste->LokTaste(2)->LokBild->Klick();
    EXPECT_TRUE(LokLeisteListe[1]->isHidden());
  }
}

// With type 1, building hides every panel. An unconnected train gets the clGradientActiveCaption
// colour, and its picture click asks a yes/no question first. Answering no leaves the panel
// hidden.
TEST_F(LokLeisteTest, CentralStation1HidesPanelsAndAsksForUnknownTrains) {
  TDialogSkript Dialoge;
  CentraleTyp = 1;
  Zuege(2);
  TZug *Bekannt = LokLeisteListe[0];
  TZug *Fremd = LokLeisteListe[1];
  Bekannt->ZugVerbunden = true;
  Bekannt->show();
  Fremd->show();
  LokLeisteAufbauen();
  EXPECT_TRUE(Bekannt->isHidden());
  EXPECT_TRUE(Fremd->isHidden());
  EXPECT_EQ(Leiste->LokTaste(1)->palette().color(QPalette::Window), TColorZuQColor(clBtnFace));
  EXPECT_EQ(Leiste->LokTaste(2)->palette().color(QPalette::Window), TColorZuQColor(clGradientActiveCaption));

  Leiste->LokTaste(1)->LokBild->Klick();
  EXPECT_FALSE(Bekannt->isHidden());

  Dialoge.Erwarte("Zug : Lok 2 ist nicht an Zentrale (Central Station 1) gebunden \r Lokdatenbank öffnen ?", mrNo);
  Leiste->LokTaste(2)->LokBild->Klick();
  EXPECT_EQ(Dialoge.OffeneErwartungen(), 0);
  EXPECT_TRUE(Fremd->isHidden());
  ASSERT_EQ(Dialoge.Gezeigt().size(), 1);
  EXPECT_EQ(Dialoge.Gezeigt()[0].Knoepfe, mbYesNo);

  // Types 2 and 3 put their own station name into the same question.
  for (auto [Typ, Name] : QList<std::pair<int, QString>>{{2, "ECOS 1"}, {3, "ECOS 2"}}) {
    CentraleTyp = Typ;
    Dialoge.Erwarte("(" + Name + ")", mrNo);
    Leiste->LokTaste(2)->LokBild->Klick();
    EXPECT_EQ(Dialoge.OffeneErwartungen(), 0) << Typ;
  }
}

TEST_F(LokLeisteTest, StopAndLightButtons) {
  // The probe records only speed, direction and function messages. It is cleared after building,
  // so only the two clicks are counted.
  TBusRekorder Probe{"LeistenBusProbe", {WM_LOKSPEED, WM_LOKDIR, WM_LOKFUNK}};
  CentraleTyp = 4;
  Zuege(1);
  TZug *z = LokLeisteListe[0];
  z->SetLokSpeed(50);
  LokLeisteAufbauen();
  Probe.Liste.clear();
  TLokTaste *t = Leiste->LokTaste(1);
  t->LokStopBtn->click();
  t->SpeedButtonLicht->click();
  // Stop sends speed 0 and sets the train's speed to 0. Light sends function message lParam 1 and
  // switches function 0 on.
  EXPECT_EQ(MsgUndLParam(Probe), (QList<std::pair<int, qint32>>{{WM_LOKSPEED, 0}, {WM_LOKFUNK, 1}}));
  EXPECT_EQ(z->Speed, 0);
  EXPECT_TRUE(z->Funktion[0]);

  // Empty buttons do nothing.
  Probe.Liste.clear();
  TLokTaste *Leer = Leiste->LokTaste(2);
  // Calls the handlers directly, because the hidden empty buttons cannot be clicked.
  Leer->LokStopBtnClick();
  Leer->LichtBtnClick();
  Leer->LokBildClick();
  EXPECT_TRUE(Probe.Liste.isEmpty());
}

// A press, a move of (−8, −100) with the left button held, and a release move the panel from (8,
// 700) to (0, 600). A later move with no button pressed leaves the panel where it is.
TEST_F(LokLeisteTest, TheBarIsDraggedWithTheLeftButton) {
  Flaeche->resize(1400, 900);
  auto Senden = [&](QEvent::Type Typ, QPoint Global, Qt::MouseButton Knopf, Qt::MouseButtons Knoepfe) {
    QMouseEvent e(Typ, QPointF(Panel->mapFromGlobal(Global)), QPointF(Global), Knopf, Knoepfe, Qt::NoModifier);
    QCoreApplication::sendEvent(Panel, &e);
  };
  const QPoint Start = Panel->mapToGlobal(QPoint(1200, 70));
  Senden(QEvent::MouseButtonPress, Start, Qt::LeftButton, Qt::LeftButton);
  Senden(QEvent::MouseMove, Start + QPoint(-8, -100), Qt::NoButton, Qt::LeftButton);
  Senden(QEvent::MouseButtonRelease, Start + QPoint(-8, -100), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(Panel->pos(), QPoint(0, 600));
  Senden(QEvent::MouseMove, Start, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(Panel->pos(), QPoint(0, 600));
}

// Only the second and fourth panels are open when the editor hides everything. ZugeAnzeigen shows
// exactly those two again and keeps the others closed.
TEST_F(LokLeisteTest, EditorHidesAndRestoresExactlyTheOpenPanels) {
  Zuege(4);
  LokLeisteListe[1]->show();
  LokLeisteListe[3]->show();
  ZugeVerstecken();
  for (TZug *z : ZugListe) EXPECT_TRUE(z->isHidden());
  ZugeAnzeigen();
  QList<bool> Offen;
  for (TZug *z : ZugListe) Offen << !z->isHidden();
  EXPECT_EQ(Offen, (QList<bool>{false, true, false, true}));
}

TEST_F(LokLeisteTest, AFreedTrainLeavesItsButtonEmpty) {
  Zuege(3);
  LokLeisteAufbauen();
  TZug *Weg = LokLeisteListe[1];
  // Deleting the train empties its button at once. The next build shows the two remaining trains
  // on buttons 1 and 2.
  delete Weg;
  EXPECT_TRUE(Leiste->LokTaste(2)->ZugZeiger.isNull());
  LokLeisteAufbauen();
  EXPECT_EQ(Seite(), Von(1, 2));
}

// The main window's bar is bound at its creation; the free functions act on it.
TEST(LokLeisteProgramm, TheMainWindowsBar) {
  // Creating the program builds the main window, and the bar bound there becomes Aktuell.
  TTestProgramm Programm;
  LeisteZuruecksetzen();
  TLokLeiste *Leiste = TLokLeiste::Aktuell();
  ASSERT_NE(Leiste, nullptr);
  EXPECT_EQ(Leiste->LokBtnPanel(), KalvatronForm->LokBtnPanel);
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(KalvatronForm->LokTaste[n], Leiste->LokTaste(n));
  for (int i = 1; i <= 14; ++i) {
    auto *z = new TZug(KalvatronForm);
    z->Init(i, i, 1, 100, "Lok " + QString::number(i), "");
    LokLeisteListe.append(z);
  }
  // 14 trains make two pages. "Plus" moves to 13 to 14, so train 14 lands on button 2, and "Minus"
  // returns to 1 to 12.
  LokLeisteAufbauen();
  EXPECT_TRUE(KalvatronForm->SpeedBLokPanelPlus->isEnabled());
  EXPECT_FALSE(KalvatronForm->SpeedBLokPanelMinus->isEnabled());
  KalvatronForm->SpeedBLokPanelPlus->click();
  EXPECT_EQ(LokLeisteErste, 13);
  EXPECT_EQ(LokLeisteLetzte, 14);
  EXPECT_EQ(Leiste->LokTaste(2)->ZugZeiger.data(), LokLeisteListe[13]);
  EXPECT_EQ(LokLeisteListe[13]->LokTasteNr, 2);
  KalvatronForm->SpeedBLokPanelMinus->click();
  EXPECT_EQ(LokLeisteErste, 1);
  EXPECT_EQ(LokLeisteLetzte, 12);
  // Freeing the trains leaves the bar's buttons empty.
  ZugeFreigeben();
  EXPECT_TRUE(Leiste->LokTaste(1)->ZugZeiger.isNull());
}

// A train the station does not know: yes to "Lokdatenbank öffnen ?" opens the vehicle database
// as the main window's button does; no leaves it closed.
TEST(LokLeisteProgramm, YesToTheQuestionOpensTheVehicleDatabase) {
  TTestProgramm Programm;
  LeisteZuruecksetzen();
  // Records which services the bar calls. Answering no makes no call. Answering yes calls
  // FahrzeugDatenbankOeffnen, shows the form and keeps the train's panel hidden.
  TFahrzeugDienstProtokoll<TRahmenFahrzeugDienst> Dienst;
  CentraleTyp = 1;
  auto *z = new TZug(KalvatronForm);
  z->Init(1, 3, 1, 100, "Fremd", "");
  LokLeisteListe.append(z);
  LokLeisteAufbauen();
  ASSERT_FALSE(FahrzeugForm->isVisible());
  TLokTaste *Taste = TLokLeiste::Aktuell()->LokTaste(1);

  Programm.Dialoge.Erwarte("Lokdatenbank öffnen ?", mrNo);
  Taste->LokBild->Klick();
  EXPECT_TRUE(Dienst.Aufrufe.isEmpty());
  EXPECT_FALSE(FahrzeugForm->isVisible());

  Programm.Dialoge.Erwarte("Lokdatenbank öffnen ?", mrYes);
  Taste->LokBild->Klick();
  EXPECT_EQ(Programm.Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(Dienst.Aufrufe, QStringList{"FahrzeugDatenbankOeffnen"});
  EXPECT_TRUE(FahrzeugForm->isVisible());
  EXPECT_TRUE(z->isHidden());
  // Hides the form and frees the train so the next test starts with a closed database and an empty
  // bar.
  FahrzeugForm->hide();
  ZugeFreigeben();
}

// Two panels and the loco bar, as the user sees them. Written only when KALVATRON_BILDER names a
// folder.
TEST(LokLeisteBild, TwoPanelsAndTheBar) {
  const QString Ordner = qEnvironmentVariable("KALVATRON_BILDER");
  // Without the variable, the test is skipped and no file is written.
  if (Ordner.isEmpty()) GTEST_SKIP() << "KALVATRON_BILDER not set";
  TTestProgramm Programm;
  LeisteZuruecksetzen();
  QWidget Bild;
  Bild.resize(1275, 300);
  Bild.setAutoFillBackground(true);
  QFrame *Panel = new QFrame(&Bild);
  Panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel->setGeometry(5, 210, 1261, 78);
  auto *Plus = new QToolButton(Panel);
  auto *Minus = new QToolButton(Panel);
  Plus->setArrowType(Qt::UpArrow);
  Minus->setArrowType(Qt::DownArrow);
  Plus->setGeometry(1261 - 25, 3, 20, 35);
  Minus->setGeometry(1261 - 25, 40, 20, 35);
  TLokLeiste Leiste(Panel, Plus, Minus);
  CentraleTyp = 2;
  const QStringList Namen = {"BR 218 Intercity", "V 100", "E 94 Krokodil", "Köf II", "BR 01 Schnellzug Dampflok"};
  for (int i = 0; i < Namen.size(); ++i) {
    auto *z = new TZug(&Bild);
    // The first train has 14 named functions and the others have 5. Every train except the second
    // is connected, so the second gets the unconnected colour under station type 2.
    for (int n = 1; n <= (i == 0 ? 14 : 5); ++n) {
      z->FunktionVorhanden[n] = true;
      z->FunktionenNamen[n] = "Func" + QString::number(n);
    }
    z->Init(i + 1, 3 + i, 1, 126, Namen[i], "");
    z->EcosID = QString::number(1000 + i);
    z->ZugVerbunden = i != 1;
    LokLeisteListe.append(z);
  }
  LokLeisteAufbauen();
  TZug *a = LokLeisteListe[0];
  TZug *b = LokLeisteListe[2];
  a->move(10, 10);
  b->move(200, 10);
  // Train a has light, function 2 and speed 64, and b is in automatic mode, so both panels show
  // active states.
  a->Funktion[0] = true;
  a->Funktion[2] = true;
  a->Speed = 64;
  b->ZugAutomatic = true;
  b->AutomaticAktiv = true;
  a->Neuzeichnen();
  b->Neuzeichnen();
  a->show();
  b->show();
  Bild.show();
  const QString Datei = QDir(Ordner).filePath("LokPanelUndLeiste.png");
  ASSERT_TRUE(Bild.grab().save(Datei));
  std::cout << "picture: " << Datei.toStdString() << std::endl;
  // The trains belong to the stack widget Bild and are deleted with it. The lists are cleared
  // first so the globals keep no pointers to deleted widgets.
  LokLeisteListe.clear();
  ZugListe.clear();
}

} // namespace

}  // namespace KALVATRON_DATEI
