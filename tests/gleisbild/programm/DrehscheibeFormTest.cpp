// The turntable window and its miniature in the whole program, on the virtual clock with a bus
// recorder: turns by connection button, left, right and 180 degrees, the order of the commands of
// a turn and its end with and without a station, Init mode's renumbering and contact edits, the
// light, the signals and the decoder panels, and the miniature on the main window.

#include "BusRekorder.h"
#include "TestProgramm.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/HauptfensterDaten.h"
#include "gleisbild/DrehscheibeForm.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisKontaktListe.h"
#include "plattform/Hilfe.h"
#include "plattform/Zeitbasis.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/SystemForm.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

using TPaare = QList<QPair<int, int>>;

// A press inside the miniature (off its buttons), a move by Weg with the left button held, the
// release.
void Ziehen(QWidget *w, QPoint Weg) {
  const QPoint lokal(62, 30), global = w->mapToGlobal(lokal);
  QMouseEvent druck(QEvent::MouseButtonPress, lokal, global, Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(w, &druck);
  QMouseEvent zug(QEvent::MouseMove, lokal + Weg, global + Weg, Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(w, &zug);
  QMouseEvent los(QEvent::MouseButtonRelease, lokal + Weg, global + Weg, Qt::LeftButton, Qt::NoButton, {});
  QApplication::sendEvent(w, &los);
}

class DrehscheibeTest : public ::testing::Test {
protected:
  void SetUp() override {
    F = DrehscheibeForm;
    ASSERT_NE(F, nullptr);
    Verbunden = false;
    GleisKontaktSimulation = false;
  }
  void TearDown() override {
    Verbunden = false;
    GleisKontaktSimulation = false;
    GleisbildModus = 0;
    EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  }
  void Vor(qint64 Ms) { TZeitBasis::Instanz().Vorruecken(Ms); }
  void Klick(int n, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseClick(F->AnschlussTaste(n), b, {}, QPoint(5, 5)); }
  void KlickAuf(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(3, 3)); }
  TPaare Gesendet() {
    const TPaare p = Sonde.Paare(WM_MAG);
    Sonde.Liste.clear();
    return p;
  }
  bool DrehTastenFrei() const {
    return F->BuhneLinksSpeedButton->isEnabled() && F->BuhneRechtsSpeedButton->isEnabled() &&
           F->Buhne180GradSpeedButton->isEnabled();
  }
  bool DrehTastenGesperrt() const {
    return !F->BuhneLinksSpeedButton->isEnabled() && !F->BuhneRechtsSpeedButton->isEnabled() &&
           !F->Buhne180GradSpeedButton->isEnabled();
  }
  void NurVorhanden(const QList<int> &Nr) {
    for (int n = 1; n <= 48; ++n) DrehscheibeAnschluesse[n].Vorhanden = Nr.contains(n);
    F->AnschluesseNummerieren();
  }
  TDrehscheibeElement *Miniatur() const {
    return qobject_cast<TDrehscheibeElement *>(KalvatronForm->FindComponent("Drehscheibe1"));
  }
  // The miniature draws its bridge's track line (red) towards connection n.
  bool MiniaturZeigt(int n) {
    TDrehscheibeElement *m = Miniatur();
    const QImage b = m->grab().toImage();
    const QPoint c(m->Masse.C, m->Masse.C), e = m->Geometrie[n][6];
    const QPoint q = c + (e - c) * 3 / 4;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy)
        if (QColor(b.pixel(q + QPoint(dx, dy))) == QColor(Qt::red)) return true;
    return false;
  }
  // The window shown and active, so that leaving an edit moves the focus.
  void Aktiv() {
    F->show();
    F->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(F));
    Sonde.Liste.clear();
  }
  void Eingeben(QLineEdit *e, const QString &Text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, Text);
  }

  TTestProgramm P;
  TBusRekorder Sonde{"MagSonde", {WM_MAG}};
  TDrehscheibeForm *F = nullptr;
};

TEST_F(DrehscheibeTest, StartwerteUndFensterMasse) {
  EXPECT_EQ(DrehscheibePosition, 1);
  EXPECT_EQ(DrehscheibeWartezeit, 2000);
  EXPECT_EQ(F->DrehscheibePaintBox->width(), 561);
  EXPECT_EQ(F->DrehscheibePaintBox->height(), 561);
  EXPECT_EQ(F->Masse.C, 280);
  EXPECT_EQ(F->DrehscheibeAktivBuhnePanel->text(), "1");
  EXPECT_EQ(F->DrehscheibeBuhneAktivPanel->text(), "Aktiv");
  EXPECT_EQ(F->DrehscheibeBuhneAktivPanel->Farbe(), clGreen);
  EXPECT_EQ(F->DrehrichtungLabel->text(), " <<Drehrichtung<<");
  EXPECT_EQ(F->DrehscheibeWartezeitEdit->text(), "02000");
  ASSERT_EQ(F->DrehscheibeWartezeitListBox->count(), 20);
  EXPECT_EQ(F->DrehscheibeWartezeitListBox->item(0)->text(), "01000");
  EXPECT_EQ(F->DrehscheibeWartezeitListBox->item(19)->text(), "20000");
  EXPECT_FALSE(F->DrehscheibeWartezeitListBox->isVisibleTo(F));
  EXPECT_FALSE(F->DrehscheibeInitGroupBox->isVisibleTo(F));
  for (QLineEdit *e : {F->Signal1Edit, F->Signal2Edit, F->LichtEdit, F->BuhneAufPosEdit}) EXPECT_EQ(e->text(), "000");
  // Button 12 stands at P0 - (10, 0), below the menu bar.
  const int oben = F->MainMenu->height();
  EXPECT_EQ(F->AnschlussTaste(12)->geometry(), QRect(530, 280 + oben, 20, 20));
  EXPECT_EQ(F->AnschlussTaste(48)->geometry(), QRect(270, 20 + oben, 20, 20));
  EXPECT_EQ(F->AnschlussTaste(47)->text(), "47");
  EXPECT_EQ(F->AnschlussTaste(47)->Hint(), "Ausfahrt 0 --> 236");
  EXPECT_EQ(F->AnschlussTaste(47)->Farbe(), clMaroon);
}

// Where a turn goes and what leaves before the track command.
TEST_F(DrehscheibeTest, DrehungenVonDenTasten) {
  struct Fall {
    const char *Name;
    bool Verbunden;
    int Start, Ziel;   // Ziel: connection button clicked
    TPaare NachWarten; // after the wait
    TPaare Gleis;      // 1000 ms later
    int Schritte;
    int Drehung;
  };
  const Fall faelle[] = {
      {"47 down, connected", true, 1, 47, {{212, 1}}, {{236, 0}}, 2, 1},
      {"47 down, alone", false, 1, 47, {}, {{236, 0}}, 2, 1},
      {"25 is a tie: up", true, 1, 25, {{212, 0}}, {{225, 0}}, 24, 2},
      {"over 48 up", true, 46, 3, {{212, 0}}, {{214, 0}}, 5, 2},
  };
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.Name);
    Verbunden = f.Verbunden;
    DrehscheibePosition = f.Start;
    Gesendet();
    Klick(f.Ziel);
    EXPECT_EQ(F->AnschlussTaste(f.Ziel)->Farbe(), clYellow);
    Vor(1999);
    EXPECT_EQ(Gesendet(), TPaare{});
    EXPECT_TRUE(DrehTastenFrei());
    Vor(1);
    EXPECT_EQ(Gesendet(), f.NachWarten);
    EXPECT_EQ(DrehscheibeDrehung, f.Drehung);
    EXPECT_TRUE(DrehTastenGesperrt());
    EXPECT_EQ(F->DrehscheibeBuhneAktivPanel->text(), "Dreht");
    Vor(1000);
    EXPECT_EQ(Gesendet(), f.Gleis);
    for (int i = 0; i < f.Schritte; ++i) Vor(2000);
    EXPECT_EQ(DrehscheibePosition, f.Ziel);
    EXPECT_TRUE(DrehTastenGesperrt());
    Vor(2000); // at the target: finished at once with a station, never without one and no contact
    EXPECT_EQ(DrehTastenFrei(), f.Verbunden);
    if (!f.Verbunden) {
      Vor(20000);
      EXPECT_TRUE(DrehTastenGesperrt());
      EXPECT_EQ(F->DrehscheibeBuhneAktivPanel->text(), "Dreht");
    }
    // End the waiting turn for the next case.
    Verbunden = true;
    Vor(2000);
    EXPECT_TRUE(DrehTastenFrei());
    EXPECT_EQ(F->DrehscheibeBuhneAktivPanel->text(), "Aktiv");
    EXPECT_EQ(F->DrehscheibeAktivBuhnePanel->text(), QString::number(f.Ziel));
    EXPECT_FALSE(F->DrehscheibenTimer.Enabled());
  }
}

TEST_F(DrehscheibeTest, KlickAufDieEigeneStelleUndHundertachtzigGrad) {
  DrehscheibeSignal1Nr = 51;
  // Without a station the own connection does nothing at all.
  Klick(1);
  Vor(10000);
  EXPECT_EQ(Gesendet(), TPaare{});
  EXPECT_EQ(DrehscheibePosition, 1);
  // With one it only sets signal 1 to "go".
  Verbunden = true;
  Klick(1);
  Vor(10000);
  EXPECT_EQ(Gesendet(), (TPaare{{51, 1}}));
  EXPECT_EQ(F->PanelSignalHaus->Farbe(), clWhite);
  EXPECT_EQ(DrehscheibePosition, 1);
  EXPECT_TRUE(DrehTastenFrei());

  // 180 degrees from 30: target 6 at once, only "Turn".
  DrehscheibePosition = 30;
  F->Buhne180GradSpeedButton->click();
  EXPECT_EQ(DrehscheibeZielRechts, 6);
  EXPECT_EQ(Gesendet(), (TPaare{{210, 1}}));
  EXPECT_TRUE(DrehTastenGesperrt());
  EXPECT_EQ(F->AnschlussTaste(6)->Farbe(), clYellow);
  Vor(2000);
  EXPECT_EQ(DrehscheibePosition, 31);
  EXPECT_EQ(F->DrehscheibeAktivBuhnePanel->text(), "---->");
  Vor(23 * 2000);
  EXPECT_EQ(DrehscheibePosition, 6);
  Vor(2000);
  EXPECT_TRUE(DrehTastenFrei());
  // The finish: signal 1 "go" as connection 6 exists (no signal 2 number: nothing for it).
  EXPECT_EQ(Gesendet(), (TPaare{{51, 1}}));
}

TEST_F(DrehscheibeTest, LinksUndRechtsZumNachbarn) {
  struct Fall { QList<int> Vorhanden; int Position, Links, Rechts; };
  const Fall faelle[] = {{{10, 20, 30, 40}, 10, 40, 20}, {{17}, 17, 17, 17}};
  for (const Fall &f : faelle) {
    SCOPED_TRACE(f.Position);
    NurVorhanden(f.Vorhanden);
    DrehscheibePosition = f.Position;
    F->BuhneLinksSpeedButton->click();
    EXPECT_EQ(DrehscheibeZielLinks, f.Links);
    EXPECT_EQ(DrehscheibeDrehung, 1);
    EXPECT_TRUE(DrehTastenGesperrt());
    EXPECT_EQ(F->DrehscheibeBuhneAktivPanel->text(), "Dreht");
    EXPECT_EQ(F->AnschlussTaste(f.Links)->Farbe(), clYellow);
    Verbunden = true;
    Vor(2000 + 1000 + 2000 * 48);
    EXPECT_EQ(DrehscheibePosition, f.Links);
    EXPECT_TRUE(DrehTastenFrei());
    DrehscheibePosition = f.Position;
    F->BuhneRechtsSpeedButton->click();
    EXPECT_EQ(DrehscheibeZielRechts, f.Rechts);
    EXPECT_EQ(DrehscheibeDrehung, 2);
    Vor(2000 + 1000 + 2000 * 48);
    EXPECT_EQ(DrehscheibePosition, f.Rechts);
    EXPECT_TRUE(DrehTastenFrei());
    Verbunden = false;
  }
}

TEST_F(DrehscheibeTest, OhneAnschlussStartetLinksUndRechtsNichts) {
  Verbunden = true;
  NurVorhanden({});
  Gesendet();
  const int jobs = TZeitBasis::Instanz().AnzahlJobs();
  F->BuhneLinksSpeedButton->click();
  F->BuhneRechtsSpeedButton->click();
  EXPECT_TRUE(DrehTastenFrei());
  EXPECT_EQ(F->DrehscheibeBuhneAktivPanel->text(), "Aktiv");
  EXPECT_EQ(TZeitBasis::Instanz().AnzahlJobs(), jobs);
  Vor(10000);
  EXPECT_EQ(Gesendet(), TPaare{});
  // A missing connection's button does nothing either.
  Klick(5);
  Vor(10000);
  EXPECT_EQ(Gesendet(), TPaare{});
  EXPECT_EQ(DrehscheibePosition, 1);
}

// The whole order of a turn, the miniature following each step, and the end by the contact.
TEST_F(DrehscheibeTest, BefehlsfolgeUndEndeAmKontakt) {
  DrehscheibeSignal1Nr = 51;
  DrehscheibeSignal2Nr = 52;
  Verbunden = true;
  Klick(47);
  Vor(2000);
  EXPECT_EQ(Gesendet(), (TPaare{{212, 1}, {51, 0}, {52, 0}}));
  EXPECT_EQ(F->DrehrichtungLabel->text(), " <<Drehrichtung<<");
  EXPECT_EQ(F->PanelSignalHaus->Farbe(), clRed);
  Vor(1000);
  EXPECT_EQ(Gesendet(), (TPaare{{236, 0}}));
  EXPECT_TRUE(F->DrehscheibenTimer.Enabled());
  ASSERT_TRUE(MiniaturZeigt(1));
  Vor(2000);
  EXPECT_EQ(DrehscheibePosition, 48);
  EXPECT_EQ(F->DrehscheibeAktivBuhnePanel->text(), "<----");
  EXPECT_TRUE(MiniaturZeigt(48));
  EXPECT_FALSE(MiniaturZeigt(1));
  Vor(2000);
  EXPECT_EQ(DrehscheibePosition, 47);
  EXPECT_TRUE(MiniaturZeigt(47));
  EXPECT_EQ(Gesendet(), TPaare{});
  Vor(2000);
  EXPECT_TRUE(DrehTastenFrei());
  EXPECT_EQ(Gesendet(), (TPaare{{51, 1}, {52, 1}}));

  // Without a station: "Bühne auf Pos" is contact 5, which connection 3 carries.
  Verbunden = false;
  Aktiv();
  GleisKontaktSimulation = true;
  Eingeben(F->BuhneAufPosEdit, "5");
  KlickAuf(F->BuhneAufPosEdit);
  EXPECT_EQ(DrehscheibeBuhneKontakt, 5);
  F->InitMenu->trigger();
  Eingeben(F->EinstellungKontakt(3), "5");
  F->EinstellungKontakt(1)->setFocus();
  EXPECT_EQ(DrehscheibeAnschluesse[3].AnschlussKontakt, 5);
  F->InitMenu->trigger();
  EXPECT_EQ(F->AnschlussTaste(3)->Farbe(), clGreen);
  Klick(1); // left click: a turn up, 2 steps
  Vor(2000 + 1000 + 4000);
  EXPECT_EQ(DrehscheibePosition, 1);
  Vor(6000);
  EXPECT_TRUE(DrehTastenGesperrt());
  EXPECT_EQ(Gesendet(), (TPaare{{213, 0}}));
  Klick(3, Qt::RightButton);
  EXPECT_TRUE(GleisKontaktListe.Belegt(5));
  EXPECT_EQ(F->AnschlussTaste(3)->Farbe(), clRed);
  EXPECT_EQ(DrehscheibePosition, 1); // a right click starts no turn while simulating
  Vor(2000);
  EXPECT_TRUE(DrehTastenFrei());
  EXPECT_EQ(F->DrehscheibeBuhneAktivPanel->text(), "Aktiv");
  // With a station the right click simulates nothing.
  Verbunden = true;
  Klick(3, Qt::RightButton);
  EXPECT_TRUE(GleisKontaktListe.Belegt(5));
}

TEST_F(DrehscheibeTest, InitModusNummeriertUndSpeichertKontakte) {
  Aktiv();
  F->InitMenu->trigger();
  EXPECT_EQ(DrehscheibeInitModus, 1);
  EXPECT_EQ(F->InitMenu->text(), "Init Beenden");
  EXPECT_FALSE(F->BuhneLinksSpeedButton->isEnabled());
  EXPECT_FALSE(F->BuhneRechtsSpeedButton->isEnabled());
  EXPECT_TRUE(F->Buhne180GradSpeedButton->isEnabled());
  EXPECT_TRUE(F->DrehscheibeInitGroupBox->isVisibleTo(F));
  EXPECT_FALSE(F->DrehscheibePositionBuhneGroupBox->isVisibleTo(F));
  EXPECT_FALSE(F->DrehscheibeBuhneGroupBox->isVisibleTo(F));
  EXPECT_EQ(F->EinstellungLabel(1)->text(), "(01) Anschluss ");
  EXPECT_EQ(F->EinstellungLabel(30)->geometry().left(), 145);

  Klick(1);
  struct Fall { int n, Nr, Adresse, Ausgang; const char *Taste, *Adressfeld; };
  for (const Fall &f : {Fall{1, 0, 0, 0, "...", "0"}, Fall{2, 1, 213, 0, "1", "213"}, Fall{3, 2, 213, 1, "2", "213"},
                        Fall{4, 3, 214, 0, "3", "214"}, Fall{48, 47, 236, 0, "47", "236"}}) {
    SCOPED_TRACE(f.n);
    EXPECT_EQ(DrehscheibeAnschluesse[f.n].AnschlussNr, f.Nr);
    EXPECT_EQ(DrehscheibeAnschluesse[f.n].AnschlussAdresse, f.Adresse);
    EXPECT_EQ(DrehscheibeAnschluesse[f.n].AnschlussAusgang, f.Ausgang);
    EXPECT_EQ(F->AnschlussTaste(f.n)->text(), f.Taste);
    EXPECT_EQ(F->EinstellungAdresse(f.n)->text(), f.Adressfeld);
  }
  EXPECT_EQ(F->AnschlussTaste(1)->Farbe(), clSilver);
  EXPECT_FALSE(F->AnschlussTaste(1)->ShowHint());
  EXPECT_EQ(F->EinstellungLabel(1)->text(), "...... ");
  EXPECT_EQ(F->AnschlussTaste(48)->Hint(), "Ausfahrt 0 --> 236");
  // In Init mode a click starts no turn.
  Vor(10000);
  EXPECT_EQ(Sonde.Paare(WM_MAG), TPaare{});
  // Added back, it is marked: the red and green of the marked one.
  Klick(1);
  EXPECT_TRUE(DrehscheibeAnschluesse[1].Markiert);
  EXPECT_EQ(DrehscheibeAnschluesse[48].AnschlussNr, 48);
  EXPECT_EQ(F->EinstellungLabel(1)->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(F->EinstellungLabel(2)->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x00));
  EXPECT_EQ(F->EinstellungLabel(3)->palette().color(QPalette::WindowText), QColor(0xFF, 0x00, 0xFF));
  Klick(2);
  EXPECT_FALSE(DrehscheibeAnschluesse[1].Markiert);

  // The contact edits store when left; 97 counts as no contact, an emptied edit keeps the number.
  Eingeben(F->EinstellungKontakt(4), "12");
  EXPECT_EQ(DrehscheibeAnschluesse[4].AnschlussKontakt, 0);
  F->EinstellungKontakt(5)->setFocus();
  EXPECT_EQ(DrehscheibeAnschluesse[4].AnschlussKontakt, 12);
  GleisKontaktListe.SetKontakt(12, 1);
  F->AnschlussTastenAktualisieren();
  EXPECT_EQ(F->AnschlussTaste(4)->Farbe(), clRed);
  EXPECT_EQ(F->AnschlussTaste(4)->Hint(), "Ausfahrt 12 --> 214");
  Eingeben(F->EinstellungKontakt(5), "97x");
  F->EinstellungKontakt(4)->setFocus();
  EXPECT_EQ(DrehscheibeAnschluesse[5].AnschlussKontakt, 97);
  EXPECT_EQ(F->AnschlussTaste(5)->Farbe(), clMaroon);
  P.Dialoge.Erwarte("kein gültiger Integerwert");
  F->EinstellungKontakt(4)->clear();
  F->EinstellungKontakt(5)->setFocus();
  EXPECT_EQ(DrehscheibeAnschluesse[4].AnschlussKontakt, 12);

  F->InitMenu->trigger();
  EXPECT_EQ(DrehscheibeInitModus, 0);
  EXPECT_EQ(F->InitMenu->text(), "Init");
  EXPECT_TRUE(DrehTastenFrei());
  EXPECT_TRUE(F->DrehscheibePositionBuhneGroupBox->isVisibleTo(F));
  EXPECT_FALSE(F->DrehscheibeInitGroupBox->isVisibleTo(F));
  // Simulation on contact 97 touches nothing.
  GleisKontaktSimulation = true;
  Klick(5, Qt::RightButton);
  EXPECT_EQ(F->AnschlussTaste(5)->Farbe(), clMaroon);
}

TEST_F(DrehscheibeTest, LichtSignaleUndDecoderfelder) {
  // Light and decoder panels send without a station too.
  Eingeben(F->LichtEdit, "7");
  EXPECT_EQ(DrehscheibeLichtNr, 7);
  F->LichtSpeedB->click();
  F->LichtSpeedB->click();
  EXPECT_EQ(Gesendet(), (TPaare{{7, 1}, {7, 0}}));
  struct Fall { TDrehscheibePanel *Panel; int Adresse, Wert; };
  const Fall faelle[] = {{F->EndePanel, 209, 0},     {F->InputPanel, 209, 1},      {F->ClearPanel, 210, 0},
                         {F->TurnPanel, 210, 1},     {F->StepRightPanel, 211, 0},  {F->StepLeftPanel, 211, 1},
                         {F->DrehrichtungRightPanel, 212, 0}, {F->DrehrichtungLeftPanel, 212, 1}};
  for (const Fall &f : faelle) {
    KlickAuf(f.Panel);
    EXPECT_EQ(Gesendet(), (TPaare{{f.Adresse, f.Wert}})) << f.Panel->text().toStdString();
  }
  EXPECT_EQ(F->EndePanel->Farbe(), clRed);
  EXPECT_EQ(F->InputPanel->Farbe(), clGreen);
  EXPECT_EQ(DrehscheibeRichtung, 1);
  EXPECT_EQ(F->DrehrichtungLabel->text(), " <<Drehrichtung<<");
  // The direction label and the signals only while connected.
  Eingeben(F->Signal1Edit, "51");
  Eingeben(F->Signal2Edit, "52");
  F->Signal2CheckBox->click();
  EXPECT_TRUE(DrehscheibeSignal2Drehen);
  KlickAuf(F->DrehrichtungLabel);
  KlickAuf(F->PanelSignalHaus);
  EXPECT_EQ(Gesendet(), TPaare{});
  Verbunden = true;
  KlickAuf(F->DrehrichtungLabel);
  KlickAuf(F->DrehrichtungLabel);
  KlickAuf(F->PanelSignalHaus);
  KlickAuf(F->PanelSignal2);
  KlickAuf(F->PanelSignal2);
  EXPECT_EQ(Gesendet(), (TPaare{{212, 0}, {212, 1}, {51, 1}, {52, 0}, {52, 1}}));
  EXPECT_EQ(F->PanelSignal2->Farbe(), clRed);
  // An emptied edit is reported and keeps its number.
  P.Dialoge.Erwarte("kein gültiger Integerwert");
  F->Signal1Edit->setFocus();
  F->Signal1Edit->selectAll();
  QTest::keyClick(F->Signal1Edit, Qt::Key_Backspace);
  EXPECT_EQ(DrehscheibeSignal1Nr, 51);
  // The wait list.
  KlickAuf(F->DrehscheibeWartezeitEdit);
  ASSERT_TRUE(F->DrehscheibeWartezeitListBox->isVisibleTo(F));
  EXPECT_EQ(F->DrehscheibeWartezeitListBox->currentRow(), 1);
  QListWidgetItem *fuenf = F->DrehscheibeWartezeitListBox->item(4);
  QTest::mouseClick(F->DrehscheibeWartezeitListBox->viewport(), Qt::LeftButton, {},
                    F->DrehscheibeWartezeitListBox->visualItemRect(fuenf).center());
  EXPECT_EQ(DrehscheibeWartezeit, 5000);
  EXPECT_EQ(F->DrehscheibeWartezeitEdit->text(), "05000");
  EXPECT_FALSE(F->DrehscheibeWartezeitListBox->isVisibleTo(F));
}

TEST_F(DrehscheibeTest, BeimZeigenRichtungSignaleLichtUndHilfe) {
  DrehscheibeSignal1Nr = 51;
  DrehscheibeSignal2Nr = 52;
  DrehscheibeLichtNr = 7;
  DrehscheibeLichtAn = true;
  Verbunden = true;
  F->show();
  EXPECT_EQ(Gesendet(), (TPaare{{212, 0}, {51, 0}, {52, 0}, {7, 0}}));
  EXPECT_EQ(F->DrehrichtungLabel->text(), " >>Drehrichtung>>");
  EXPECT_FALSE(DrehscheibeLichtAn);
  EXPECT_EQ(HelpKontext, 7000);
  F->hide();
  Verbunden = false;
  F->show();
  EXPECT_EQ(Gesendet(), (TPaare{{7, 0}}));
  F->HilfeMnue->trigger();
  EXPECT_EQ(LetzteHilfeAnfrage().Datei, "KALVATRON.hlp");
  EXPECT_EQ(LetzteHilfeAnfrage().Thema, "IDH_drehscheibe");
  // Closing does not stop a running turn.
  Verbunden = true;
  Klick(3);
  F->SchliessenMenu->trigger();
  EXPECT_FALSE(F->isVisible());
  Vor(2000 + 1000 + 2 * 2000);
  EXPECT_EQ(DrehscheibePosition, 3);
  // The settings window's panel colour reaches the Init group.
  SystemForm->PanelFarbeMalen();
  EXPECT_EQ(F->DrehscheibeInitGroupBox->palette().color(QPalette::Window), PanelFarbeAlsQColor());
}

TEST_F(DrehscheibeTest, MiniaturAufDemHauptfenster) {
  TDrehscheibeElement *m = Miniatur();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(KalvatronForm->Komponenten().contains(m));
  EXPECT_FALSE(m->isVisibleTo(KalvatronForm));
  const int oben = KalvatronForm->MainMenu1->height();
  EXPECT_EQ(m->geometry(), QRect(100, 100 + oben, 125, 125));
  EXPECT_EQ(DrehscheibeLeft, 100);
  EXPECT_EQ(DrehscheibeTop, 100);
  EXPECT_FALSE(DrehscheibeVorhanden);
  ASSERT_NE(m->LoschenTaste, nullptr);
  EXPECT_EQ(m->LoschenTaste->objectName(), "LoschenTaste");
  EXPECT_EQ(m->LoschenTaste->geometry(), QRect(108, 108, 15, 15));
  EXPECT_EQ(m->AnschlussTaste(12)->geometry(), QRect(116, 59, 8, 8));
  EXPECT_EQ(m->AnschlussTaste(12)->objectName(), "AnschlussTaste12");

  // The delete key shows the removal panel at +80, +80.
  m->LoschenTaste->click();
  EXPECT_TRUE(KalvatronForm->DrehscheibeloschenPanel->isVisibleTo(KalvatronForm));
  EXPECT_EQ(KalvatronForm->DrehscheibeloschenPanel->pos(), QPoint(180, 180 + oben));
  KalvatronForm->DrehscheibeloschenPanel->hide();

  m->show();
  // Editor: neither the window nor a drag; its move mode drags.
  GleisbildModus = 2;
  Ziehen(m, QPoint(10, 20));
  EXPECT_FALSE(F->isVisible());
  EXPECT_EQ(m->pos(), QPoint(100, 100 + oben));
  GleisbildModus = 3;
  Ziehen(m, QPoint(10, 20));
  EXPECT_FALSE(F->isVisible());
  EXPECT_EQ(m->pos(), QPoint(110, 120 + oben));
  m->move(100, 100 + oben);
  // Operation: a press opens the window.
  GleisbildModus = 1;
  QTest::mouseClick(m, Qt::LeftButton, {}, QPoint(62, 30));
  EXPECT_TRUE(F->isVisible());
  // A button of the miniature turns like the window's.
  Verbunden = true;
  Sonde.Liste.clear();
  QTest::mouseClick(m->AnschlussTaste(2), Qt::LeftButton, {}, QPoint(3, 3));
  Vor(2000 + 1000 + 2000);
  EXPECT_EQ(DrehscheibePosition, 2);
  EXPECT_EQ(Sonde.Paare(WM_MAG), (TPaare{{212, 0}, {213, 1}}));

  // The plan editor shows the delete key of the shown miniature, leaving it hides the key.
  F->hide();
  KalvatronForm->SpeedBGleisbildEditorClick();
  EXPECT_TRUE(m->LoschenTaste->isVisibleTo(m));
  KalvatronForm->SpeedBKalvatronBeenden->click();
  EXPECT_EQ(GleisbildModus, 1);
  EXPECT_FALSE(m->LoschenTaste->isVisibleTo(m));
}

TEST_F(DrehscheibeTest, ZielInDerWartezeitEntferntWirdNichtAngewaehlt) {
  Verbunden = true;
  Klick(5);
  F->InitMenu->trigger();
  Klick(5);
  F->InitMenu->trigger();
  Gesendet();
  Vor(2000);
  EXPECT_EQ(Gesendet(), (TPaare{{212, 0}}));
  Vor(1000);
  EXPECT_EQ(Gesendet(), TPaare{});
}

// A picture asked for while the window is hidden shows what it was asked with, whatever changed
// after the ask; shown, the window draws it, the same picture as one drawn while it is visible.
TEST_F(DrehscheibeTest, ImVerborgenenGefragtesBildZeigtDenStandDerFrage) {
  ASSERT_FALSE(F->isVisible());
  DrehscheibePosition = 7;
  F->DrehscheibePaintBoxPaint();
  DrehscheibePosition = 20; // no picture asked for this one
  const QImage verborgen = F->Bild();
  F->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(F));
  EXPECT_EQ(F->DrehscheibePaintBox->grab().toImage().convertToFormat(QImage::Format_RGB32), verborgen);
  F->DrehscheibePaintBoxPaint();
  const QImage zwanzig = F->Bild();
  EXPECT_NE(zwanzig, verborgen);
  DrehscheibePosition = 7;
  F->DrehscheibePaintBoxPaint();
  EXPECT_EQ(F->Bild(), verborgen);
  // Hidden again, a turn to 20 shows on the next show.
  F->hide();
  DrehscheibePosition = 20;
  F->DrehscheibePaintBoxPaint();
  F->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(F));
  EXPECT_EQ(F->DrehscheibePaintBox->grab().toImage().convertToFormat(QImage::Format_RGB32), zwanzig);
}

} // namespace

}  // namespace KALVATRON_DATEI
