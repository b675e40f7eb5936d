// The locomotive control panel: driving messages per station type, no echo from a redraw, Init
// (name, function buttons, pictures and thumbnails), icons, lists and look-ups, and the worker on
// the virtual clock.

#include "fahrzeuge/Zug.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/LogBuchForm.h"
#include "core/Nachrichten.h"
#include "plattform/Farben.h"
#include "plattform/Zeitbasis.h"
#include "BusRekorder.h"
#include "FahrzeugDienstProtokoll.h"
#include "TestProgramm.h"

#include <QFile>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace KALVATRON_DATEI {

namespace {

// A recorded driving message; the time is not compared.
using E = TBusRekorder::TEintrag;

// Lets the test turn LokBildStandard into a QImage whether that global is a QImage or a QPixmap;
// only the overload matching its type is used, hence maybe_unused.
[[maybe_unused]] QImage AlsBild(const QImage &b) { return b; }
[[maybe_unused]] QImage AlsBild(const QPixmap &b) { return b.toImage(); }

// Resets every global the panels read or write, so each test starts from the same lists, bar
// range, station type, automatic switch, pulse delay and picture directory.
void GlobaleZuruecksetzen() {
  ZugListe.clear();
  LokLeisteListe.clear();
  LokLeisteErste = 1;
  LokLeisteLetzte = 12;
  CentraleTyp = 0;
  AutomaticAn = false;
  FunktionenOnOffDelay = 200;
  VerzeichnisLokBilder.clear();
}

// Panels without the main window (their parent is a plain widget).
class ZugTest : public ::testing::Test {
protected:
  void SetUp() override { GlobaleZuruecksetzen(); }
  void TearDown() override {
    // Deleting the parent deletes the panels it owns while the lists still exist, so each panel
    // can take itself out of ZugListe and LokLeisteListe before the lists are cleared.
    Flaeche.reset();
    GlobaleZuruecksetzen();
  }
  // A panel with F1..Fn (or the given functions), Init'ed with address 78.
  TZug *NeuerZug(const QString &Name = "BR 218", qint32 Adresse = 78, QList<int> Funktionen = {1, 2, 3},
                 qint32 MaxSpeed = 120) {
    // The function flags and names are set before Init, because Init lays out a button for each
    // function present.
    auto *z = new TZug(Flaeche.get());
    for (int n : Funktionen) {
      z->FunktionVorhanden[n] = true;
      z->FunktionenNamen[n] = "Func" + QString::number(n);
    }
    // The id 4711 becomes the object name "Zug4711"; the picture file does not exist, so the
    // default picture is used.
    z->Init(4711, Adresse, 1, MaxSpeed, Name, "KeinBild.jpg");
    // Set after Init; it is the key that station types 1 to 3 put into each driving message.
    z->EcosID = "1005";
    return z;
  }
  // Declared before Probe, so it is built first; TearDown destroys it early anyway.
  std::unique_ptr<QWidget> Flaeche = std::make_unique<QWidget>();
  // Records the driving messages with the clock's time.
  TBusRekorder Probe{"FahrBusProbe", {WM_LOKSPEED, WM_LOKDIR, WM_LOKFUNK}};
};

// ---- driving messages ------------------------------------------------------------------------

TEST_F(ZugTest, DrivingMessagesCarryTheKeyOfTheStationType) {
  ZugListe.append(nullptr); // so that ZugIndex is 1, not a default 0
  TZug *z = NeuerZug();
  ASSERT_EQ(z->ZugIndex, 1);

  // Maps a station type to the number and text carried by every message: type 0 sends 1 and no
  // text, types 1 to 3 send 0 and the EcosID, and type 4 sends the address 78.
  auto Schluessel = [&](int Typ) -> std::pair<qint32, QString> {
    switch (Typ) {
    case 0: return {1, QString()};
    case 1:
    case 2:
    case 3: return {0, QStringLiteral("1005")};
    case 4: return {78, QString()};
    default: return {0, QString()};
    }
  };
  // Pairs a panel action with the messages it should produce, which may differ by station type.
  struct TOp {
    const char *Name;
    std::function<void(TZug *)> Aktion;
    // The expected messages for a type, key filled in by the test.
    std::function<QList<std::pair<int, qint32>>(int Typ)> Erwartet; // (Msg, lParam)
  };
  const QList<TOp> Ops = {
      {"speed 57", [](TZug *z) { z->SetLokSpeed(57); },
       [](int) { return QList<std::pair<int, qint32>>{{WM_LOKSPEED, 57}}; }},
      {"direction 0", [](TZug *z) { z->SetLokDir(0); },
       [](int t) {
         // Station type 0 gets only the speed 0 message on a direction change; all other types get
         // speed 0 followed by the direction.
         if (t == 0) return QList<std::pair<int, qint32>>{{WM_LOKSPEED, 0}};
         return QList<std::pair<int, qint32>>{{WM_LOKSPEED, 0}, {WM_LOKDIR, 0}};
       }},
      {"light on", [](TZug *z) { z->SetLicht(true); },
       [](int t) { return QList<std::pair<int, qint32>>{{WM_LOKFUNK, t == 0 ? 999 : 1}}; }},
      {"light off", [](TZug *z) { z->SetLicht(false); },
       [](int t) { return QList<std::pair<int, qint32>>{{WM_LOKFUNK, t == 0 ? 999 : 0}}; }},
      {"F3 on", [](TZug *z) { z->SetFunktion(3, true); },
       [](int t) { return QList<std::pair<int, qint32>>{{WM_LOKFUNK, t == 0 ? 999 : (3 << 16) | 1}}; }},
      {"F3 off", [](TZug *z) { z->SetFunktion(3, false); },
       [](int t) { return QList<std::pair<int, qint32>>{{WM_LOKFUNK, t == 0 ? 999 : (3 << 16)}}; }},
      {"F16 on", [](TZug *z) { z->SetFunktion(16, true); },
       [](int t) { return QList<std::pair<int, qint32>>{{WM_LOKFUNK, t == 0 ? 999 : (16 << 16) | 1}}; }},
  };
  // Type 5 is an unknown station, so nothing is expected for it (Typ <= 4 below). The operations
  // run in sequence on the same panel, so state carries over from one to the next.
  for (int Typ : {0, 1, 2, 3, 4, 5}) {
    CentraleTyp = Typ;
    for (const TOp &Op : Ops) {
      // Cleared per operation, so each comparison sees only that operation's messages.
      Probe.Liste.clear();
      Op.Aktion(z);
      QList<E> Soll;
      if (Typ <= 4)
        for (auto [Msg, L] : Op.Erwartet(Typ)) Soll.append({Msg, Schluessel(Typ).first, L, Schluessel(Typ).second, 0});
      EXPECT_EQ(Probe.Liste, Soll) << "type " << Typ << ", " << Op.Name;
    }
  }
}

TEST_F(ZugTest, DirectionIsSetBeforeTheSpeedZeroGoesOut) {
  TZug *z = NeuerZug();
  CentraleTyp = 0;
  qint32 RichtungBeimSenden = -1;
  TBusRekorder Spion{"Spion", {WM_LOKSPEED}};
  // The spy reads the panel's direction at the moment the speed message arrives. This shows the
  // direction is already 0 when speed 0 is sent, not changed afterwards.
  Spion.BeiEmpfang = [&](const TNachricht &) { RichtungBeimSenden = z->Richtung; };
  z->SetLokSpeed(40);
  // Init leaves the direction at 1, so the toggle yields 0.
  z->ToggleLokDir();
  EXPECT_EQ(z->Richtung, 0);
  EXPECT_EQ(RichtungBeimSenden, 0);
  EXPECT_EQ(z->Speed, 0);
}

TEST_F(ZugTest, ToggleFromAnyOtherValueGivesOne) {
  TZug *z = NeuerZug();
  // The toggle maps only 1 to 0. Every other value, including out-of-range values such as 5 and
  // -1, becomes 1.
  for (auto [Vorher, Nachher] : QList<std::pair<int, int>>{{0, 1}, {1, 0}, {5, 1}, {-1, 1}}) {
    z->Richtung = Vorher;
    z->ToggleLokDir();
    EXPECT_EQ(z->Richtung, Nachher) << Vorher;
  }
}

TEST_F(ZugTest, ARedrawFromAStationReportSendsNothing) {
  // Station type 2, so user-sent messages carry 0 and the EcosID "1005".
  CentraleTyp = 2;
  TZug *z = NeuerZug();
  Probe.Liste.clear();
  // What the train tracking does with a report: write the fields, redraw.
  z->Speed = 64;
  z->Richtung = 0;
  z->Funktion[2] = true;
  z->Funktion[0] = true;
  // Neuzeichnen copies the fields into the controls without emitting any message. The label shows
  // speed and MaxSpeed, and only F2 is checked because Funktion[1] was never set.
  z->Neuzeichnen();
  EXPECT_TRUE(Probe.Liste.isEmpty());
  EXPECT_EQ(z->ZugScrollbar->value(), 64);
  EXPECT_EQ(z->ZugSpeedLabel->text(), "64 ---- 120");
  EXPECT_TRUE(z->FunktionsTaste(2)->isChecked());
  EXPECT_FALSE(z->FunktionsTaste(1)->isChecked());

  // The user's actions do send.
  z->ZugScrollbar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  ASSERT_EQ(Probe.Liste.size(), 1);
  EXPECT_EQ(Probe.Liste[0], (E{WM_LOKSPEED, 0, 74, "1005", 0}));
  EXPECT_EQ(z->Speed, 74);
  EXPECT_EQ(z->ZugSpeedLabel->text(), "74 ---- 120");
  Probe.Liste.clear();
  // The click toggles F2 from on to off: the function number is in the high 16 bits and the state
  // (0) in bit 0.
  z->FunktionsTaste(2)->click();
  ASSERT_EQ(Probe.Liste.size(), 1);
  EXPECT_EQ(Probe.Liste[0], (E{WM_LOKFUNK, 0, 2 << 16, "1005", 0}));
  EXPECT_FALSE(z->Funktion[2]);
  EXPECT_FALSE(z->FunktionsTaste(2)->isChecked());
}

TEST_F(ZugTest, PanelButtonsDrive) {
  // Station type 4, so every message carries the address 78 and no text.
  CentraleTyp = 4;
  TZug *z = NeuerZug();
  z->SetLokSpeed(30);
  Probe.Liste.clear();
  z->ZugStopButton->click();
  z->SpeedButtonLicht->click();
  z->ZugDirectionButton->click();
  // Stop sends speed 0. The light button switches function 0 on (lParam 1). The direction button
  // sends speed 0 and then direction 0, like SetLokDir.
  const QList<E> Soll = {{WM_LOKSPEED, 78, 0, "", 0}, {WM_LOKFUNK, 78, 1, "", 0}, {WM_LOKSPEED, 78, 0, "", 0},
                         {WM_LOKDIR, 78, 0, "", 0}};
  EXPECT_EQ(Probe.Liste, Soll);
  EXPECT_TRUE(z->Funktion[0]);
}

TEST_F(ZugTest, FunctionNumbersOutsideZeroToSixteenAreIgnored) {
  CentraleTyp = 4;
  TZug *z = NeuerZug();
  const auto Vorher = z->Funktion;
  // Only 0 to 16 are valid: -1, 17 and 999 send nothing and change no flag.
  for (int n : {-1, 17, 999}) {
    Probe.Liste.clear();
    z->SetFunktion(n, true);
    EXPECT_TRUE(Probe.Liste.isEmpty()) << n;
  }
  EXPECT_EQ(z->Funktion, Vorher);
  // 0 is the light.
  z->SetFunktion(0, true);
  EXPECT_TRUE(z->Funktion[0]);
  EXPECT_EQ(Probe.Liste.last(), (E{WM_LOKFUNK, 78, 1, "", 0}));
}

TEST_F(ZugTest, CloseAndAutomaticButtons) {
  TZug *z = NeuerZug();
  z->show();
  AutomaticAn = false;
  // The automatic button switches on only while the global AutomaticAn is true. Switching on
  // colours the panel with PanelFarbe; switching off restores clBtnFace.
  z->ZugAutomaticButton->click();
  EXPECT_FALSE(z->ZugAutomatic);
  AutomaticAn = true;
  z->ZugAutomaticButton->click();
  EXPECT_TRUE(z->ZugAutomatic);
  EXPECT_EQ(z->palette().color(QPalette::Window), PanelFarbeAlsQColor());
  z->ZugAutomaticButton->click();
  EXPECT_FALSE(z->ZugAutomatic);
  EXPECT_EQ(z->palette().color(QPalette::Window), TColorZuQColor(clBtnFace));
  z->ZugAutomaticButton->click();
  // Closing hides the panel and also clears the automatic state that the click above switched on.
  z->ZugCloseButton->click();
  EXPECT_TRUE(z->isHidden());
  EXPECT_FALSE(z->ZugAutomatic);
}

TEST_F(ZugTest, ThePanelIsDraggedWithTheLeftButton) {
  TZug *z = NeuerZug();
  Flaeche->resize(800, 600);
  z->move(100, 100);
  auto Senden = [&](QEvent::Type Typ, QPoint Global, Qt::MouseButton Knopf, Qt::MouseButtons Knoepfe) {
    // Each event carries both the local position, mapped from the global point, and the global
    // point itself.
    QMouseEvent e(Typ, QPointF(z->mapFromGlobal(Global)), QPointF(Global), Knopf, Knoepfe, Qt::NoModifier);
    QCoreApplication::sendEvent(z, &e);
  };
  const QPoint Start = z->mapToGlobal(QPoint(80, 120));
  Senden(QEvent::MouseButtonPress, Start, Qt::LeftButton, Qt::LeftButton);
  Senden(QEvent::MouseMove, Start + QPoint(30, 20), Qt::NoButton, Qt::LeftButton);
  // Pressing at local (80,120) and moving by (30,20) moves the panel from (100,100) to (130,120).
  EXPECT_EQ(z->pos(), QPoint(130, 120));
  Senden(QEvent::MouseButtonRelease, Start + QPoint(30, 20), Qt::LeftButton, Qt::NoButton);
  // After release, a move without a button leaves the panel in place. The right button does not
  // drag either.
  Senden(QEvent::MouseMove, Start + QPoint(60, 60), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(z->pos(), QPoint(130, 120));
  Senden(QEvent::MouseButtonPress, Start, Qt::RightButton, Qt::RightButton);
  Senden(QEvent::MouseMove, Start + QPoint(5, 5), Qt::NoButton, Qt::RightButton);
  EXPECT_EQ(z->pos(), QPoint(130, 120));
}

// ---- Init and the layout ---------------------------------------------------------------------

TEST_F(ZugTest, InitFillsTheFieldsAndTheNameLabel) {
  // Address 3, no functions, MaxSpeed 300. The name is longer than 17 characters.
  TZug *z = NeuerZug("Zwölf Zeichen und mehr", 3, {}, 300);
  EXPECT_EQ(z->objectName(), "Zug4711");
  // ZugListe was empty, so Init appends the panel at index 0.
  EXPECT_EQ(z->ZugIndex, 0);
  EXPECT_EQ(ZugListe.value(0), z);
  // Only the low byte of the maximum is kept: 300 & 0xFF = 44. Bar, maximum and departure start
  // all use it.
  EXPECT_EQ(z->MaxSpeed, 300 & 0xFF);
  EXPECT_EQ(z->ZugAbfahrtDatenstart, 300 & 0xFF);
  EXPECT_EQ(z->ZugScrollbar->maximum(), 300 & 0xFF);
  EXPECT_EQ(z->ZugScrollbar->singleStep(), 10);
  // The three station numbers start at 999, and the panel stays hidden after Init.
  EXPECT_EQ(z->HaltestelleNr, 999);
  EXPECT_EQ(z->LetzteHaltestelle, 999);
  EXPECT_EQ(z->NaechsteHaltestelleNr, 999);
  EXPECT_EQ(z->ZugStatus, 0);
  EXPECT_TRUE(z->isHidden());
  EXPECT_FALSE(z->Sichtbar);

  struct TNameFall { QString Name; QString Text; };
  // The label keeps at most 17 characters of the name, followed by the address in brackets. A
  // 17-character name stays whole; an 18-character one loses its last character.
  for (const TNameFall &f : QList<TNameFall>{{"12345678901234567", "12345678901234567 (3)"},
                                             {"123456789012345678", "12345678901234567 (3)"},
                                             {"Kurz", "Kurz (3)"}}) {
    z->ZugName = f.Name;
    z->Neuzeichnen();
    EXPECT_EQ(z->ZugNameLabel->text(), f.Text);
  }
  // In automatic mode "(Auto)" takes the place of the address.
  z->SetAuto(true);
  EXPECT_EQ(z->ZugNameLabel->text(), "Kurz (Auto)");
  z->SetAuto(false);
  EXPECT_EQ(z->ZugNameLabel->text(), "Kurz (3)");
}

TEST_F(ZugTest, FunctionButtonsSixToARowAndThePanelGrowsAboveTwelve) {
  struct TFall {
    QList<int> Funktionen;
    int Hoehe;
    QList<QPoint> Orte; // of the buttons, in function order
  };
  QList<int> Zwoelf, Dreizehn;
  for (int n = 1; n <= 12; ++n) Zwoelf << n;
  Dreizehn = Zwoelf;
  Dreizehn << 16;
  // Buttons are packed in function order, not placed by number: F1, F5 and F16 take the first
  // three slots. Slots are 21 px apart from x 25, six per row, with rows at y 82 and 106. A 13th
  // function opens a row at y 126 and raises the height from 175 to 194.
  const QList<TFall> Faelle = {
      {{1, 5, 16}, 175, {{25, 82}, {46, 82}, {67, 82}}},
      {Zwoelf, 175, {{25, 82}, {46, 82}, {67, 82}, {88, 82}, {109, 82}, {130, 82},
                     {25, 106}, {46, 106}, {67, 106}, {88, 106}, {109, 106}, {130, 106}}},
      {Dreizehn, 194, {{25, 82}, {46, 82}, {67, 82}, {88, 82}, {109, 82}, {130, 82},
                       {25, 106}, {46, 106}, {67, 106}, {88, 106}, {109, 106}, {130, 106}, {25, 126}}},
  };
  for (const TFall &f : Faelle) {
    TZug *z = NeuerZug("Lok", 3, f.Funktionen);
    EXPECT_EQ(z->height(), f.Hoehe);
    QList<QPoint> Ist;
    for (int n = 1; n <= 16; ++n) {
      if (QToolButton *b = z->FunktionsTaste(n)) {
        Ist << b->pos();
        // The object name pads the number to two digits (e.g. SpeedButtonFunc05). The tooltip is
        // "F" + number + the function's name.
        EXPECT_EQ(b->objectName(), "SpeedButtonFunc" + QString::number(n).rightJustified(2, '0'));
        EXPECT_EQ(b->toolTip(), "F" + QString::number(n) + " Func" + QString::number(n));
      }
    }
    EXPECT_EQ(Ist, f.Orte);
    const bool Gross = f.Hoehe == 194;
    // In the tall panel the direction button, speed label, automatic button and bar move down 22
    // px. The info button stays at (138,125).
    EXPECT_EQ(z->ZugDirectionButton->pos(), QPoint(3, Gross ? 147 : 125));
    EXPECT_EQ(z->ZugSpeedLabel->pos(), QPoint(26, Gross ? 147 : 125));
    EXPECT_EQ(z->ZugAutomaticButton->pos(), QPoint(115, Gross ? 147 : 125));
    EXPECT_EQ(z->ZugScrollbar->pos(), QPoint(3, Gross ? 169 : 147));
    EXPECT_EQ(z->ZugInfoButton->pos(), QPoint(138, 125));
  }
}

TEST_F(ZugTest, RebuildingTheFunctionButtonsOfAPreviewPanel) {
  // A panel that never got Init has no key or index, but its form can still be built.
  TZug Vorschau(Flaeche.get()); // never given Init, not in ZugListe
  for (int n = 1; n <= 14; ++n) Vorschau.FunktionVorhanden[n] = true;
  CentraleTyp = 3;
  // 14 functions under station type 3 give the tall panel and show the ECOS ID label.
  Vorschau.InitFormZugZeiger();
  EXPECT_EQ(Vorschau.height(), 194);
  EXPECT_FALSE(Vorschau.ECOSIDLabel->isHidden());
  for (int n = 1; n <= 16; ++n) Vorschau.FunktionVorhanden[n] = n == 2;
  CentraleTyp = 0;
  // Rebuilding with only F2 under type 0 drops the old buttons, moves F2 to the first slot,
  // shrinks the panel and hides the label. Neither build registers the panel in ZugListe.
  Vorschau.InitFormZugZeiger();
  EXPECT_EQ(Vorschau.height(), 175);
  EXPECT_TRUE(Vorschau.ECOSIDLabel->isHidden());
  EXPECT_EQ(Vorschau.FunktionsTaste(1), nullptr);
  ASSERT_NE(Vorschau.FunktionsTaste(2), nullptr);
  EXPECT_EQ(Vorschau.FunktionsTaste(2)->pos(), QPoint(25, 82));
  EXPECT_TRUE(ZugListe.isEmpty());
}

TEST_F(ZugTest, EcosIdLabelByStationType) {
  TZug *z = NeuerZug();
  // Types 1 to 3 name the station before the EcosID. Types 0 and 4 leave the last text in place.
  for (auto [Typ, Text] : QList<std::pair<int, QString>>{{1, "CS1 ID(1005)"}, {2, "Ecos 1 ID(1005)"}, {3, "Ecos 2 ID(1005)"}}) {
    CentraleTyp = Typ;
    z->Neuzeichnen();
    EXPECT_EQ(z->ECOSIDLabel->text(), Text);
  }
  CentraleTyp = 4;
  z->Neuzeichnen();
  EXPECT_EQ(z->ECOSIDLabel->text(), "Ecos 2 ID(1005)"); // unchanged for 0 and 4
}

TEST_F(ZugTest, FunctionIconsZeroIsBlankInBothStates) {
  QList<int> Verlangt;
  TFahrzeugDienstProtokoll<> Dienst;
  // Records each icon index the panel asks the service for, and returns a pixmap coloured by that
  // index.
  Dienst.BeiLokFunktionenBild = [&](int i) {
    Verlangt << i;
    QPixmap p(20, 20);
    p.fill(QColor(i, 0, 0));
    return p;
  };
  TZug *z = NeuerZug("Lok", 3, {1, 2});
  z->FunktionIcon[1] = 0;
  z->FunktionIcon[2] = 7;
  for (bool An : {false, true}) {
    Verlangt.clear();
    z->Funktion[1] = z->Funktion[2] = An;
    z->Neuzeichnen();
    // Icon 0 asks for picture 0 in both states. A nonzero icon i asks for i when off and i + 1
    // when on, so icon 7 asks for 7 and then 8.
    EXPECT_EQ(Verlangt, (QList<int>{0, An ? 8 : 7})) << An;
    EXPECT_EQ(z->FunktionsTaste(1)->isChecked(), An);
  }
}

TEST_F(ZugTest, ListsAndQueries) {
  TZug *z = NeuerZug("Lok", 3, {1, 9, 10, 16});
  z->FunktionenNamen[1] = "Licht hinten";
  z->FunktionenNamen[9] = "Pfeife";
  z->FunktionenNamen[10] = "Kupplung";
  z->FunktionenNamen[16] = "";
  // Each present function is listed as "F", its number right-aligned to two places, "-" and its
  // name. An empty name still gives an entry, and nullptr gives an empty list.
  EXPECT_EQ(AktiveFunktionenListe(z), (QStringList{"F 1-Licht hinten", "F 9-Pfeife", "F10-Kupplung", "F16-"}));
  EXPECT_TRUE(AktiveFunktionenListe(nullptr).isEmpty());

  struct TFreiFall { bool Automatic; int Status; bool Frei; };
  // Of these cases only the panel with automatic off and status 0 counts as free, and nullptr is
  // never free.
  for (const TFreiFall &f : QList<TFreiFall>{{false, 0, true}, {true, 0, false}, {false, 1, false},
                                             {false, 10, false}, {true, 3, false}}) {
    z->ZugAutomatic = f.Automatic;
    z->SetZugStatus(f.Status);
    EXPECT_EQ(ZugFrei(z), f.Frei) << f.Automatic << " " << f.Status;
  }
  EXPECT_FALSE(ZugFrei(nullptr));
}

TEST_F(ZugTest, InfoButtonShowsThePanelsOwnTrain) {
  TZug *a = NeuerZug("Erste", 0);
  // Both panels have address 0, so the info button must pass its own panel rather than a look-up
  // by address.
  TZug *b = NeuerZug("Zweite", 0); // same address, later in ZugListe
  QList<TZug *> Gezeigt;
  TFahrzeugDienstProtokoll<> Dienst;
  Dienst.BeiZugInfoAnzeigen = [&](TZug *z) { Gezeigt << z; };
  a->ZugInfoButton->click();
  b->ZugInfoButton->click();
  EXPECT_EQ(Gezeigt, (QList<TZug *>{a, b}));
}

TEST_F(ZugTest, AFreedPanelLeavesAnEmptyCell) {
  TZug *a = NeuerZug("A");
  TZug *b = NeuerZug("B");
  LokLeisteListe = {a, b};
  delete a;
  // Deleting a panel leaves nullptr in its ZugListe slot instead of removing it, so b keeps index
  // 1. In LokLeisteListe the entry is removed.
  EXPECT_EQ(ZugListe, (QList<TZug *>{nullptr, b}));
  EXPECT_EQ(LokLeisteListe, (QList<TZug *>{b}));
  EXPECT_EQ(b->ZugIndex, 1);
}

// ---- the worker on the virtual clock ---------------------------------------------------------

class ZugWorkerTest : public ZugTest {
protected:
  void SetUp() override {
    ZugTest::SetUp();
    // Station type 4, so the workers' messages carry the address 78.
    CentraleTyp = 4;
    Zug = NeuerZug();
    // Logs each arrival with the panel's speed at the time of the callback, and each row refresh
    // with the status at that time.
    Dienst.BeiZugIstAngekommen = [this](qint32 h, qint32 f) {
      Protokoll << QString("angekommen %1/%2 Speed %3").arg(h).arg(f).arg(Zug->Speed);
    };
    Dienst.BeiZugZeileAktualisieren = [this](TZug *z) {
      Protokoll << QString("Zeile %1 Status %2").arg(z->ZugName).arg(z->ZugStatus);
    };
    Probe.Liste.clear();
  }
  // Builds a worker for station 4, route 2 and contact 33 that acts on this panel. Befehl selects
  // the action, and Speed carries the speed or the function number. Nothing runs until Start.
  TThreatZug *Worker(int Befehl, int Speed, int Warte, const QString &Text = "") {
    auto *w = new TThreatZug;
    w->HaltestelleNr = 4;
    w->FahrstrasseNr = 2;
    w->BefehlAuswahl = Befehl;
    w->Speed = Speed;
    w->WarteZeit = Warte;
    w->ZugIndex = Zug->ZugIndex;
    w->BefehlText = Text;
    w->KontaktNr = 33;
    return w;
  }
  // Moves the virtual clock forward and runs the jobs that fall due.
  void Vor(qint64 ms) { TZeitBasis::Instanz().Vorruecken(ms); }
  TZug *Zug = nullptr;
  QStringList Protokoll;
  TFahrzeugDienstProtokoll<> Dienst;
};

TEST_F(ZugWorkerTest, TargetSpeedWaitsThenArrivesAndClearsAutomatic) {
  Zug->AutomaticAktiv = true;
  Zug->SetZugStatus(2);
  // Action 1 with the text "Ziel" and a wait of 2000 ms.
  Worker(1, 0, 2000, "Ziel")->Start();
  Vor(1999);
  EXPECT_TRUE(Probe.Liste.isEmpty());
  EXPECT_TRUE(Protokoll.isEmpty());
  // At exactly 2000 ms speed 0 goes out. The arrival at 4/2 is reported, the row refreshed and
  // automatic cleared, and no job is left on the clock.
  Vor(1);
  EXPECT_EQ(Probe.Liste, (QList<E>{{WM_LOKSPEED, 78, 0, "", 0}}));
  EXPECT_EQ(Protokoll, (QStringList{"angekommen 4/2 Speed 0", "Zeile BR 218 Status 2"}));
  EXPECT_FALSE(Zug->AutomaticAktiv);
  EXPECT_EQ(TZeitBasis::Instanz().AnzahlJobs(), 0);
}

TEST_F(ZugWorkerTest, SpeedLabels) {
  struct TFall {
    QString Text;
    int StatusNachher;
    int KontaktNachher;
    int ZuKontaktNachher;
  };
  // "Zu Kontakt" sets status 0, moves the current contact to the worker's 33 and clears the target
  // contact. "Zug vorfahren" sets status 0 only. "Bremsen" keeps status 5. None of them clears
  // automatic or reports an arrival.
  for (const TFall &f : QList<TFall>{{"Zu Kontakt", 0, 33, 0}, {"Zug vorfahren", 0, 7, 12}, {"Bremsen", 5, 7, 12}}) {
    Protokoll.clear();
    Probe.Liste.clear();
    Zug->SetZugStatus(5);
    Zug->AktuellerKontakt = 7;
    Zug->ZuKontaktNr = 12;
    Zug->AutomaticAktiv = true;
    Worker(1, 300, 10, f.Text)->Start(); // the low byte of 300 is 44
    Vor(10);
    EXPECT_EQ(Probe.Liste, (QList<E>{{WM_LOKSPEED, 78, 44, "", 0}})) << f.Text.toStdString();
    EXPECT_EQ(Zug->Speed, 44);
    EXPECT_EQ(Zug->ZugStatus, f.StatusNachher) << f.Text.toStdString();
    EXPECT_EQ(Zug->AktuellerKontakt, f.KontaktNachher) << f.Text.toStdString();
    EXPECT_EQ(Zug->ZuKontaktNr, f.ZuKontaktNachher) << f.Text.toStdString();
    EXPECT_TRUE(Zug->AutomaticAktiv);
    EXPECT_EQ(Protokoll, (QStringList{QString("Zeile BR 218 Status %1").arg(f.StatusNachher)}));
  }
}

TEST_F(ZugWorkerTest, ReverseAndFunctionActions) {
  // The clock is shared, so times are measured from t0.
  const qint64 t0 = TZeitBasis::Instanz().Jetzt(); // the clock goes on from earlier tests
  // Action 2 reverses at 100 ms (speed 0, then direction 0). Action 4 switches F3 on at 200 ms,
  // and action 3 switches it off at 300 ms.
  Worker(2, 0, 100)->Start();
  Worker(4, 3, 200)->Start();
  Worker(3, 3, 300)->Start();
  Worker(9, 3, 400)->Start(); // no such action: only the row refresh
  Vor(400);
  const QList<E> Soll = {{WM_LOKSPEED, 78, 0, "", 0}, {WM_LOKDIR, 78, 0, "", 0},
                         {WM_LOKFUNK, 78, (3 << 16) | 1, "", 0}, {WM_LOKFUNK, 78, 3 << 16, "", 0}};
  EXPECT_EQ(Probe.Liste, Soll);
  EXPECT_EQ(Probe.Liste[2].Zeit, t0 + 200);
  EXPECT_EQ(Probe.Liste[3].Zeit, t0 + 300);
  // Each of the four workers, including the unknown action, refreshes the row once.
  EXPECT_EQ(Protokoll.size(), 4);
}

TEST_F(ZugWorkerTest, PulseBlocksForTheOnOffDelay) {
  FunktionenOnOffDelay = 500;
  const qint64 t0 = TZeitBasis::Instanz().Jetzt();
  // Action 5 pulses function 2: on at 50 ms, then off once FunktionenOnOffDelay has passed on the
  // virtual clock.
  Worker(5, 2, 50)->Start();
  Vor(50);
  ASSERT_EQ(Probe.Liste.size(), 2);
  EXPECT_EQ(Probe.Liste[0], (E{WM_LOKFUNK, 78, (2 << 16) | 1, "", 0}));
  EXPECT_EQ(Probe.Liste[1], (E{WM_LOKFUNK, 78, 2 << 16, "", 0}));
  EXPECT_EQ(Probe.Liste[1].Zeit - Probe.Liste[0].Zeit, 500);
  EXPECT_EQ(Probe.Liste[0].Zeit, t0 + 50);
  EXPECT_FALSE(Zug->Funktion[2]);
}

TEST_F(ZugWorkerTest, BadFunctionNumberOrTrainDoesNothing) {
  FunktionenOnOffDelay = 500;
  const qint64 t0 = TZeitBasis::Instanz().Jetzt();
  // Function numbers 17 and -1 are refused before any message or pause.
  Worker(5, 17, 0)->Start();
  Worker(4, -1, 0)->Start();
  TThreatZug *Fremd = Worker(1, 50, 0);
  // No panel exists at index 5, so this worker sends nothing and refreshes no row. Only the two
  // workers above log a row.
  Fremd->ZugIndex = 5;
  Fremd->Start();
  Vor(1);
  EXPECT_TRUE(Probe.Liste.isEmpty());
  EXPECT_EQ(TZeitBasis::Instanz().Jetzt(), t0 + 1); // no pause for a refused pulse
  EXPECT_EQ(Protokoll.size(), 2);                    // the train's row, not the missing one
}

TEST_F(ZugWorkerTest, AWorkerFreedBeforeItsTimeDoesNothing) {
  TThreatZug *w = Worker(1, 80, 100);
  w->Start();
  EXPECT_EQ(TZeitBasis::Instanz().AnzahlJobs(), 1);
  // Deleting a started worker removes its job from the clock, so nothing fires at 200 ms.
  delete w;
  Vor(200);
  EXPECT_TRUE(Probe.Liste.isEmpty());
  EXPECT_EQ(TZeitBasis::Instanz().AnzahlJobs(), 0);

  TThreatZug Behalten; // kept by its creator
  Behalten.FreeOnTerminate = false;
  Behalten.BefehlAuswahl = 1;
  Behalten.Speed = 20;
  Behalten.ZugIndex = Zug->ZugIndex;
  Behalten.Start();
  // A second Start adds no second job: after the zero-length advance exactly one message has gone
  // out.
  Behalten.Start(); // once only
  Vor(0);
  EXPECT_TRUE(Behalten.Fertig());
  EXPECT_EQ(Probe.Liste.size(), 1);
}

// ---- with the whole program: the main window's components, thumbnails and the log book ----------

class ZugProgrammTest : public ::testing::Test {
protected:
  void SetUp() override {
    GlobaleZuruecksetzen();
    // Pictures are looked up in the temporary directory, which the test fills itself.
    ASSERT_TRUE(Bilder.isValid());
    VerzeichnisLokBilder = Bilder.path();
  }
  void TearDown() override { GlobaleZuruecksetzen(); }
  TZug *Lok(const QString &Name, qint32 Adresse, const QString &Bild) {
    auto *z = new TZug(KalvatronForm);
    // Ids count up from 100 with the list length, so the second panel is "Zug101". The parent is
    // the main window.
    z->Init(100 + ZugListe.size(), Adresse, 1, 100, Name, Bild);
    return z;
  }
  QImage Rot160x40() {
    // The left 80 columns are painted blue and the rest stays red.
    QImage b(160, 40, QImage::Format_RGB32);
    b.fill(Qt::red);
    QPainter p(&b);
    p.fillRect(0, 0, 80, 40, Qt::blue);
    return b;
  }
  TTestProgramm Programm;
  QTemporaryDir Bilder;
};

TEST_F(ZugProgrammTest, PicturesGiveOneThumbnailPerPanelInOrder) {
  const QImage Quelle = Rot160x40();
  ASSERT_TRUE(Quelle.save(Bilder.filePath("gut.jpg"), "JPG"));
  // The same picture with an upper-case extension, which the look-up must also accept.
  ASSERT_TRUE(Quelle.save(Bilder.filePath("gross.JPG"), "JPG"));
  QFile g(Bilder.filePath("gut.jpg"));
  ASSERT_TRUE(g.open(QIODevice::ReadOnly));
  const QByteArray Bytes = g.readAll();
  QFile k(Bilder.filePath("kaputt.jpg"));
  ASSERT_TRUE(k.open(QIODevice::WriteOnly));
  // Only the first 40 bytes of a valid JPEG, so the file exists but cannot be decoded.
  k.write(Bytes.left(40));
  k.close();

  const int ZeilenVorher = LogBuchForm->Zeilenanzahl();
  const int Vorher = KalvatronForm->LokbildImageList.Anzahl();
  ASSERT_EQ(Vorher, 0);
  TZug *Gut = Lok("Gut", 1, "gut.jpg");
  TZug *Fehlt = Lok("Fehlt", 2, "fehlt.jpg");
  // A missing file adds no log line; the damaged file adds one that names it.
  EXPECT_EQ(LogBuchForm->Zeilenanzahl(), ZeilenVorher); // a missing picture is no message
  TZug *Kaputt = Lok("Kaputt", 3, "kaputt.jpg");
  const QStringList Zeilen = LogBuchForm->Zeilen();
  EXPECT_TRUE(Zeilen.join("\n").contains("kaputt.jpg")) << Zeilen.join("\n").toStdString();
  TZug *Gross = Lok("Gross", 4, "gross.JPG");

  // Each panel, including those using the default picture, adds exactly one thumbnail, found by
  // its ZugIndex.
  ASSERT_EQ(KalvatronForm->LokbildImageList.Anzahl(), 4);
  for (TZug *z : {Gut, Fehlt, Kaputt, Gross}) EXPECT_EQ(ZugListe.value(z->ZugIndex), z);
  // A 160 x 40 picture fills the 80 x 20 thumbnail: left half blue, right half red.
  for (TZug *z : {Gut, Gross}) {
    const QImage t = KalvatronForm->LokbildImageList.Bild(z->ZugIndex).toImage();
    // In the 80 x 20 thumbnail, x 10 falls in the blue half and x 60 in the red half.
    EXPECT_GT(qBlue(t.pixel(10, 10)), 200) << z->ZugName.toStdString();
    EXPECT_GT(qRed(t.pixel(60, 10)), 200) << z->ZugName.toStdString();
    EXPECT_FALSE(z->ZugImage->Leer());
  }
  // The default picture stands in for the missing and the damaged one, and the panels after the
  // damaged one are created as usual.
  const QImage Standard = AlsBild(LokBildStandard);
  for (TZug *z : {Fehlt, Kaputt}) EXPECT_EQ(z->ZugImage->Bild().toImage().convertToFormat(QImage::Format_RGB32), Standard.convertToFormat(QImage::Format_RGB32)) << z->ZugName.toStdString();
  EXPECT_EQ(KalvatronForm->LokbildImageList.Bild(Fehlt->ZugIndex).toImage(),
            KalvatronForm->LokbildImageList.Bild(Kaputt->ZugIndex).toImage());
  // BildDatei is the directory plus "/" plus the file name as given, case included.
  EXPECT_EQ(Gross->BildDatei, VerzeichnisLokBilder + "/gross.JPG");
}

// Panels without a picture of their own show the built-in picture as it is when they are made:
// one replaced in between shows in the panels and thumbnails made after it, not in those before.
TEST_F(ZugProgrammTest, AReplacedBuiltInPictureShowsInThePanelsMadeAfterIt) {
  // Both sides are brought to one format, since pixmap and image formats may differ.
  const auto Rgb = [](const QImage &b) { return b.convertToFormat(QImage::Format_RGB32); };
  const QImage Alt = AlsBild(LokBildStandard);
  ASSERT_FALSE(Alt.isNull());
  TZug *Vorher1 = Lok("Vorher1", 1, "");
  // A missing file also falls back to the built-in picture.
  TZug *Vorher2 = Lok("Vorher2", 2, "fehlt.jpg");
  QImage Gruen(160, 40, QImage::Format_RGB32);
  Gruen.fill(Qt::green);
  // Replaced for one panel only, then restored before the next.
  LokBildStandard = Gruen;
  TZug *Nachher = Lok("Nachher", 3, "");
  LokBildStandard = Alt;
  TZug *Wieder = Lok("Wieder", 4, "");

  const struct {
    TZug *Zug;
    QImage Bild;
  } Faelle[] = {{Vorher1, Alt}, {Vorher2, Alt}, {Nachher, Gruen}, {Wieder, Alt}};
  for (const auto &f : Faelle) {
    EXPECT_EQ(Rgb(f.Zug->ZugImage->Bild().toImage()), Rgb(f.Bild)) << f.Zug->ZugName.toStdString();
    // The thumbnail is the picture at half size.
    const QImage t = KalvatronForm->LokbildImageList.Bild(f.Zug->ZugIndex).toImage();
    // The thumbnail is green only for the panel made while the green picture was in place.
    EXPECT_EQ(t.pixel(10, 10) == qRgb(0, 255, 0), f.Bild == Gruen) << f.Zug->ZugName.toStdString();
  }
  EXPECT_EQ(KalvatronForm->LokbildImageList.Bild(Vorher1->ZugIndex).toImage(),
            KalvatronForm->LokbildImageList.Bild(Wieder->ZugIndex).toImage());
}

TEST_F(ZugProgrammTest, SearchAndFreeOnTheMainWindowsComponents) {
  TZug *a = Lok("A", 5, "");
  TZug *b = Lok("B", 6, "");
  // a and c share address 5.
  TZug *c = Lok("C", 5, "");
  LokLeisteListe = {a, b, c};
  // With duplicate addresses the search returns the later panel c.
  EXPECT_EQ(ZugSuchen(5), c);
  EXPECT_EQ(ZugSuchen(6), b);
  EXPECT_EQ(ZugSuchen(7), nullptr);
  EXPECT_EQ(KalvatronForm->FindComponent("Zug101"), b);
  // A panel outside the main window is not found by the search, even with a matching address.
  TZug Vorschau(nullptr); // not the main window's
  Vorschau.Adresse = 5;
  EXPECT_EQ(ZugSuchen(5), c);

  // Frees every panel. The lists and thumbnails are emptied, and no TZug is left among the main
  // window's components.
  ZugeFreigeben();
  EXPECT_TRUE(ZugListe.isEmpty());
  EXPECT_TRUE(LokLeisteListe.isEmpty());
  EXPECT_EQ(KalvatronForm->LokbildImageList.Anzahl(), 0);
  EXPECT_EQ(ZugSuchen(5), nullptr);
  for (QObject *o : KalvatronForm->Komponenten()) EXPECT_EQ(qobject_cast<TZug *>(o), nullptr);
}

} // namespace

}  // namespace KALVATRON_DATEI
