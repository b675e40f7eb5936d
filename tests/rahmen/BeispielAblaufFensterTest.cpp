// The sample's sequence program "Rundfahrt" run from the executor's window in the whole program
// with the fake ECoS 2 on the virtual clock: opened from the main window, loaded from the list,
// started, paused and continued, run to its end; then a second run halted on the route's error
// box (another train on the destination), answered with "Lok Loeschen", and aborted halfway.

#include "BeispielAnlage.h"
#include "BeispielProgramm.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "ablauf/AblaufAusfuehrung.h"
#include "ablauf/AblaufSteuerungAusfuhrenForm.h"
#include "core/Daten.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "plattform/Zeitbasis.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/Start.h"
#include "zentralen/ecos/ProtokolEC2Form.h"

#include "ablauf/AblaufSteuerungDaten.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

QStringList PaneTexte(const QTextEdit *e) {
  QStringList l;
  if (e->document()->isEmpty()) return l;
  for (QTextBlock b = e->document()->begin(); b.isValid(); b = b.next()) l << b.text();
  return l;
}

TEST(BeispielAblaufFenster, RundfahrtAusDemFensterPauseWeiterEndeUndAbbruch) {
  TFakeEcos F;
  auto Bis = [&](const std::function<bool()> &Bedingung, qint64 Max = 60000) { return BisMitStation(&F, Bedingung, Max); };
  auto Kontakte = [&](std::initializer_list<int> Belegt) {
    quint32 z = 0;
    for (int k : Belegt) z |= 1u << (k - 1);
    ASSERT_TRUE(F.ModulMeldung(100, z));
  };
  TTestProgramm P{{"Kalvatron"}, false};
  Beispiel::MitEcosStarten(F, P);
  if (HasFatalFailure()) return;

  THaltestelle *Waldheim = HaltestelleSuchen("Waldheim");
  ASSERT_TRUE(Waldheim);
  TZug *Br01 = nullptr;
  for (TZug *z : ZugListe)
    if (z && z->ZugName == "BR 01") Br01 = z;
  ASSERT_TRUE(Br01);
  TGleisBildElement *Taste = nullptr;
  for (TGleisBildElement *e : GleisBildElemente())
    if (e->AblaufProgrammName == Beispiel::AblaufProgramm) Taste = e;
  ASSERT_TRUE(Taste);
  Kontakte({1, 2, 3});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(3); }, 2000));
  F.AufzeichnungLeeren();

  // opened from the main window's menu
  TAblaufSteuerungAusfuhrenForm *W = AblaufSteuerungAusfuhrenForm;
  ASSERT_TRUE(W);
  KalvatronForm->AblaufsteuerungMenustarten->trigger();
  ASSERT_TRUE(W->isVisible());
  QListWidget *Liste = W->AblaufSteuerungAusfuhrenProgrammeListBox;
  auto Laden = [&] {
    const auto l = Liste->findItems(Beispiel::AblaufProgramm, Qt::MatchExactly);
    ASSERT_EQ(l.size(), 1);
    Liste->setCurrentItem(l.first());
    W->AblaufSteuerungAusfuhrenProgrammeListBoxClick();
  };
  Laden();
  TAblaufSlot &S = AblaufAusfuehrung().Slot(1);
  ASSERT_TRUE(S.AblaufProgramm);
  EXPECT_EQ(PaneTexte(W->AufgabeRichEdit1).size(), 3);
  EXPECT_EQ(Liste->count(), 0);

  // start, and pause at once: nothing reaches the station while paused
  W->AblaufSteuerungAusfuhrenStartenBitBtn->click();
  EXPECT_EQ(Taste->Stellung, 1);
  ASSERT_TRUE(W->AblaufSteuerungAusfuhrenPauseBitBtn->isEnabled());
  W->AblaufSteuerungAusfuhrenPauseBitBtn->click();
  Bis([] { return false; }, 3000);
  EXPECT_EQ(F.Befehle().filter("set(20000").size(), 0) << F.Befehle().join('\n').toStdString();
  EXPECT_EQ(W->AblaufSteuerungAusfuhrenStartenBitBtn->toolTip(), "Weiter");

  // continue through the pane's pop-up; the run as the program says
  ASSERT_TRUE(W->PopupStarten[0]->isEnabled());
  W->PopupStarten[0]->trigger();
  const auto Pos = [&](const QString &s) { return F.Befehle().indexOf(s); };
  ASSERT_TRUE(Bis([&] { return Pos("set(1000, func[0, 1])") >= 0; }, 5000)) << F.Befehle().join('\n').toStdString();
  EXPECT_LT(Pos("set(20000, state[1])"), Pos("set(1000, func[0, 1])"));
  ASSERT_TRUE(Bis([&] { return Br01->ZugStatus == 2; }, 5000));
  ASSERT_TRUE(Bis([&] { return F.Lok("1000") && F.Lok("1000")->Speed > 0; }, 2000));
  Kontakte({2, 3, 9});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(9); }, 2000));
  Kontakte({2, 3, 7});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(7); }, 2000));
  Kontakte({2, 3, 4});
  ASSERT_TRUE(Bis([&] { return Waldheim->HaltestelleElement->ZugZeiger.data() == Br01; }, 10000));
  ASSERT_TRUE(Bis([&] { return !S.ProgrammLaeuft; }, Waldheim->HaltestelleWarteZeit + 5000));
  EXPECT_EQ(Taste->Stellung, 0);

  // the window's log reads as the run went
  const QStringList Log = PaneTexte(W->AblaufSteuerungAusfuhrenProgrammeRichEdit1);
  ASSERT_EQ(Log.size(), 9) << Log.join('\n').toStdString();
  EXPECT_TRUE(Log[0].endsWith(" Ablaufsteuerung : Rundfahrt gestartet")) << Log[0].toStdString();
  EXPECT_TRUE(Log[1].endsWith(" AblaufSteuerung 1 - Pause durch Benutzer")) << Log[1].toStdString();
  EXPECT_EQ(Log[2], " " + QString(54, '*'));
  EXPECT_TRUE(Log[3].endsWith(" AblaufSteuerung 1 - Weiter nach Pause durch Benutzer")) << Log[3].toStdString();
  EXPECT_EQ(Log[4], " " + QString(54, '*'));
  EXPECT_TRUE(Log[5].endsWith("* Weiche : 1 gestellt")) << Log[5].toStdString();
  EXPECT_TRUE(Log[6].contains("BR 01 Funktion F0")) << Log[6].toStdString();
  EXPECT_TRUE(Log[7].endsWith("* Fahrstrasse : Gleis 1 nach Waldheim Beendet")) << Log[7].toStdString();
  EXPECT_EQ(Log[8], "Ablaufsteuerung beendet");
  EXPECT_TRUE(PaneTexte(W->AufgabeRichEdit1).isEmpty());
  EXPECT_EQ(Liste->count(), 1);

  // second run: BR 01 still stands in Waldheim, the route's destination, and the start contact
  // reports occupied: the route task halts on the error box with "Lok Loeschen"
  Kontakte({1, 2, 3});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(1) && !GleisKontaktListe.Belegt(4); }, 2000));
  W->AblaufSteuerungAusfuhrenLoeschenBitBtn->click();
  Laden();
  W->AblaufsteuerungProgrammeStartenMenu->trigger();
  ASSERT_TRUE(Bis([&] { return W->FehlerGroupBox1->isVisibleTo(W); }, 10000)) << PaneTexte(W->AblaufSteuerungAusfuhrenProgrammeRichEdit1).join('\n').toStdString();
  EXPECT_EQ(W->FehlerGroupBox1->title(), "Fehler - andere Lok in Ziel Haltestelle");
  EXPECT_TRUE(W->FehlerLokLoeschenBtn1->isVisibleTo(W));
  EXPECT_TRUE(PaneTexte(W->AblaufSteuerungAusfuhrenProgrammeRichEdit1).last().endsWith("- Fehler - andere Lok in Ziel Haltestelle"));
  EXPECT_FALSE(S.Timer.Enabled()) << "halted until answered";
  const qsizetype VorLoeschen = F.Befehle().size();
  W->FehlerLokLoeschenBtn1->click();
  EXPECT_FALSE(W->FehlerGroupBox1->isVisibleTo(W));
  ASSERT_TRUE(Bis([&] { return !Waldheim->HaltestelleElement->ZugZeiger; }, 3000)) << "the train is taken off the destination";
  // Waldheim's signals go to stop once the train is off; their commands reach the station a few
  // link ticks later, and must be in before the count the abort is measured against is taken.
  ASSERT_TRUE(Bis([&] { return F.Befehle().mid(VorLoeschen).contains("set(20012, state[0])"); }, 3000))
      << F.Befehle().mid(VorLoeschen).join('\n').toStdString();
  EXPECT_FALSE(W->FehlerGroupBox1->isVisibleTo(W)) << "no second report";

  // halfway (the route waits for a train on its start stop): abort through the menu
  ASSERT_TRUE(S.ProgrammLaeuft);
  ASSERT_FALSE(S.AufgabenListe.isEmpty());
  const qsizetype Befehle = F.Befehle().size();
  ASSERT_TRUE(W->AblaufsteuerungProgrammeAbbrechenMenu->isEnabled());
  W->AblaufsteuerungProgrammeAbbrechenMenu->trigger();
  EXPECT_FALSE(S.AblaufProgramm);
  EXPECT_EQ(Taste->Stellung, 0);
  EXPECT_EQ(W->AufgabeRichEdit1->palette().color(QPalette::Base), W->FensterFarbe());
  EXPECT_FALSE(W->AblaufSteuerungAusfuhrenProgrammeLabel1->isVisibleTo(W));
  ASSERT_TRUE(Bis([&] { return S.AufgabenListe.isEmpty() && !S.Timer.Enabled(); }, 5000));
  EXPECT_EQ(F.Befehle().size(), Befehle) << F.Befehle().mid(Befehle).join('\n').toStdString();
  EXPECT_EQ(Br01->ZugStatus, 0);
  EXPECT_EQ(Liste->count(), 1);

  // closed with no program in a slot: no question, the main window's mode text
  KalvatronForm->UpdateStatusbar(1, 0, QStringLiteral("Modus : anders"));
  const qsizetype Boxen = P.Dialoge.Gezeigt().size();
  W->AblaufSteuerungAusfuhrenExitSpeedB->click();
  EXPECT_FALSE(W->isVisible());
  EXPECT_EQ(P.Dialoge.Gezeigt().size(), Boxen);
  EXPECT_EQ(KalvatronForm->StatusText(1), "Modus : Betrieb");

  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  Bis([&] { return !F.Verbunden(); }, 5000);
}

// Pictures (written only when KALVATRON_BILDER names a folder): the full view with slot 1 running
// the sample's program and slot 2 paused, the route's error box, and the narrow view. Under X
// (xvfb-run, QT_QPA_PLATFORM=xcb) the root window through ImageMagick's import, else the window's
// own picture.
void Bild(QWidget *w, const QString &Datei) {
  for (int i = 0; i < 20; ++i) {
    QCoreApplication::processEvents();
    QTest::qWait(5);
  }
  const QString import = QStandardPaths::findExecutable("import");
  if (QGuiApplication::platformName() == "xcb" && !import.isEmpty()) {
    QProcess p;
    p.start(import, {"-window", "root", Datei});
    if (p.waitForFinished(20000) && p.exitCode() == 0) return;
  }
  w->grab().save(Datei);
}

TEST(BeispielAblaufFenster, Bilder) {
  const QString ordner = qEnvironmentVariable("KALVATRON_BILDER");
  if (ordner.isEmpty()) GTEST_SKIP() << "KALVATRON_BILDER not set";
  TFakeEcos F;
  auto Bis = [&](const std::function<bool()> &Bedingung, qint64 Max = 60000) { return BisMitStation(&F, Bedingung, Max); };
  TTestProgramm P{{"Kalvatron"}, false};
  Beispiel::MitEcosStarten(F, P);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(F.ModulMeldung(100, 0b111));
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(3); }, 2000));

  // a second program for slot 2: V 200 reverses now and then
  TAblaufBaum &Baum = AblaufSteuerungEditor.Baum;
  TAblaufKnoten *Wende = Baum.Anhaengen(nullptr);
  Wende->Daten.Name = QStringLiteral("Wendezug");
  Wende->Daten.ProgrammNr = 90;
  for (int i = 0; i < 4; ++i) {
    TAblaufKnoten *k = Baum.Anhaengen(Wende);
    k->Daten.Name = QStringLiteral("V 200 wenden %1").arg(i + 1);
    k->Daten.ProgrammNr = 90;
    k->Daten.AufgabeTyp = AufgabeZugWenden;
    k->Daten.LokAdresse = 20;
    k->Daten.Delay = i == 0 ? 0 : 20;
  }
  // Köf II stands in Waldheim, the destination of the program's route
  THaltestelle *Waldheim = HaltestelleSuchen("Waldheim");
  THaltestelle *Bergdorf = HaltestelleSuchen("Bergdorf");
  ASSERT_TRUE(Waldheim && Bergdorf);
  int Koef = -1;
  for (int i = 0; i < ZugListe.size(); ++i)
    if (ZugListe[i] && ZugListe[i]->Adresse == 16) Koef = i;
  ASSERT_GE(Koef, 0);
  Bergdorf->HaltestelleElement->ZugEntfernen(true, false);
  Waldheim->HaltestelleElement->ZugZuweisen(Koef);

  TAblaufSteuerungAusfuhrenForm *W = AblaufSteuerungAusfuhrenForm;
  KalvatronForm->AblaufsteuerungMenustarten->trigger();
  W->move(300, 250);
  auto Laden = [&](const QString &Name) {
    const auto l = W->AblaufSteuerungAusfuhrenProgrammeListBox->findItems(Name, Qt::MatchExactly);
    ASSERT_EQ(l.size(), 1);
    W->AblaufSteuerungAusfuhrenProgrammeListBox->setCurrentItem(l.first());
    W->AblaufSteuerungAusfuhrenProgrammeListBoxClick();
  };
  Laden(Beispiel::AblaufProgramm);
  Laden(QStringLiteral("Wendezug"));
  W->AblaufSteuerungAusfuhrenStartenBitBtn->click(); // slot 2
  Bis([] { return false; }, 2500);
  W->AblaufSteuerungAusfuhrenPauseBitBtn->click();
  W->AufgabeRichEdit1MouseDown();
  W->AblaufSteuerungAusfuhrenStartenBitBtn->click(); // slot 1
  Bis([] { return false; }, 1200);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(W));
  Bild(W, QDir(ordner).filePath("AblaufAusfuehrenVoll.png"));
  ASSERT_TRUE(Bis([&] { return W->FehlerGroupBox1->isVisibleTo(W); }, 10000));
  Bild(W, QDir(ordner).filePath("AblaufAusfuehrenFehler.png"));
  W->AblaufSteuerungAusfuhrenResizeSpeedB->click();
  Bild(W, QDir(ordner).filePath("AblaufAusfuehrenKompakt.png"));
  W->FehlerAbrechenBtn1->click();
  W->AblaufSteuerungAusfuhrenResizeSpeedB->click();
  P.Dialoge.AllesBeantworten(mrYes);
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  Bis([&] { return !F.Verbunden(); }, 5000);
}

} // namespace

}  // namespace KALVATRON_DATEI
