// The sample layout run from the track plan's popups, the whole program with the fake ECoS 2: BR 01
// gets the route "Gleis 1 nach Waldheim" from the stop popup of track 1 and runs it (its turnout
// commands reach the station, the station's contact reports end the run in Waldheim); Köf II is put
// on track 1 from Bergdorf; Waldheim's route to Bergdorf is reserved and released again; after a
// stops file that counts as not read safely a placement leaves the file as it is; the start button
// gets its program again through the program box and starts it.

#include "TestBilder.h"
#include "BeispielAnlage.h"
#include "BeispielProgramm.h"
#include "FakeEcos.h"
#include "LogBuchRekorder.h"
#include "TestProgramm.h"
#include "ablauf/AblaufAusfuehrung.h"
#include "core/Daten.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisBildZustand.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/HaltestellenDatei.h"
#include "core/StationsVerbindung.h"
#include "plattform/TextDatei.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/ecos/ProtokolEC2Form.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// The items of the popup model with their tags, submenus flattened.
QList<QPair<QString, qint32>> Punkte(const QList<TPopupEintrag> &l) {
  QList<QPair<QString, qint32>> r;
  for (const TPopupEintrag &e : l) {
    if (e.Aktiv) r << qMakePair(e.Text, e.Tag);
    r << Punkte(e.Unter);
  }
  return r;
}
qint32 TagVon(const QList<TPopupEintrag> &l, const QString &Text) {
  for (const auto &p : Punkte(l))
    if (p.first == Text) return p.second;
  return -1;
}

// The main window with the open menus painted over it at their places (offscreen grabs); a
// submenu is painted beside the item that opens it.
void Bild(const QString &Name, QMenu *Menu, QList<QAction *> Pfad = {}) {
  QPixmap bild = KalvatronForm->grab();
  QPainter p(&bild);
  if (!Menu) Pfad.clear();
  QPoint ort = Menu ? KalvatronForm->mapFromGlobal(Menu->mapToGlobal(QPoint(0, 0))) : QPoint();
  if (Menu) p.drawPixmap(ort, Menu->grab());
  for (QAction *a : Pfad) {
    ort += QPoint(Menu->width() - 4, Menu->actionGeometry(a).top());
    Menu = a->menu();
    p.drawPixmap(ort, Menu->grab());
  }
  p.end();
  const QString ordner = qEnvironmentVariable("KALVATRON_BILDER", TestBildOrdner());
  bild.save(QDir(ordner).filePath(Name));
}

TEST(BeispielPopup, ZugEinsetzenFahrstrasseFahrenReservierenUndProgrammStarten) {
  TFakeEcos F;
  auto Bis = [&](const std::function<bool()> &Bedingung, qint64 Max = 60000) {
    return BisMitStation(&F, Bedingung, Max);
  };
  auto Kontakte = [&](std::initializer_list<int> Belegt) {
    quint32 z = 0;
    for (int k : Belegt) z |= 1u << (k - 1);
    ASSERT_TRUE(F.ModulMeldung(100, z));
    for (int k = 1; k <= 16; ++k) {
      const bool belegt = (z >> (k - 1)) & 1;
      ASSERT_TRUE(Bis([&] { return GleisKontaktListe.Belegt(k) == belegt; }, 2000)) << k;
    }
  };
  TTestProgramm P{{"Kalvatron"}, false};
  Beispiel::MitEcosStarten(F, P);
  if (HasFatalFailure()) return;
  TKalvatronForm *K = KalvatronForm;
  K->resize(1400, 900);

  THaltestelle *Gleis1 = HaltestelleSuchen("Hauptbahnhof Gleis 1");
  THaltestelle *Waldheim = HaltestelleSuchen("Waldheim");
  THaltestelle *Bergdorf = HaltestelleSuchen("Bergdorf");
  ASSERT_TRUE(Gleis1 && Waldheim && Bergdorf);
  TZug *Br01 = nullptr, *Koef = nullptr, *V200 = nullptr;
  for (TZug *z : ZugListe) {
    if (z && z->ZugName == "BR 01") Br01 = z;
    if (z && z->ZugName == QString::fromUtf8("Köf II")) Koef = z;
    if (z && z->ZugName == "V 200") V200 = z;
  }
  ASSERT_TRUE(Br01 && Koef && V200);
  TGleisBildElement *dG = Gleis1->HaltestelleElement, *dW = Waldheim->HaltestelleElement,
                    *dB = Bergdorf->HaltestelleElement;
  ASSERT_TRUE(dG && dW && dB);
  const QString Hs2 = P.Pfad("Projekte/Beispielanlage/Beispielanlage.hs2");
  const QString Da2 = P.Pfad("Projekte/Beispielanlage/Beispielanlage.da2");

  // A left click on a display opens its stop popup.
  auto Oeffnen = [&](TGleisBildElement *Anzeige) {
    K->GleisBildPopupMenu->hide();
    QTest::mouseClick(Anzeige, Qt::LeftButton, {}, QPoint(Anzeige->width() / 2, Anzeige->height() / 2));
    EXPECT_EQ(AktGleisBildElement.data(), Anzeige);
    return K->GleisBildPopupEintraege;
  };
  auto Waehlen = [&](qint32 Tag) {
    K->GleisBildPopupMenu->hide();
    ASSERT_GT(Tag, 0);
    K->GleisBildPopupMenuItemClick(Tag);
  };

  // ---- BR 01 from track 1 to Waldheim, from the popup
  Kontakte({1, 2, 3});
  QList<TPopupEintrag> m = Oeffnen(dG);
  EXPECT_TRUE(K->GleisBildPopupMenu->isVisible());
  const qint32 route = TagVon(m, "Gleis 1 nach Waldheim");
  EXPECT_EQ(route, 70);
  // the rendered menu with its "Fahren" submenu open
  QMenu *fahren = nullptr;
  for (QAction *a : K->GleisBildPopupMenu->actions())
    if (a->menu() && a->text() == "Fahren") fahren = a->menu();
  ASSERT_TRUE(fahren);
  fahren->popup(K->GleisBildPopupMenu->mapToGlobal(QPoint(K->GleisBildPopupMenu->width() - 4, 0)));
  QMenu *auswahl = fahren->actions().value(0) ? fahren->actions()[0]->menu() : nullptr;
  ASSERT_TRUE(auswahl);
  auswahl->popup(fahren->mapToGlobal(QPoint(fahren->width() - 4, 0)));
  Bild("StopPopupFahren.png", K->GleisBildPopupMenu, {fahren->menuAction(), auswahl->menuAction()});
  auswahl->hide();
  fahren->hide();
  Waehlen(route);
  TFahrstrasse *R = Gleis1->Fahrstrasse(0);
  ASSERT_TRUE(R);
  EXPECT_EQ(Gleis1->ReservierteFahrstrasse.data(), R);
  EXPECT_EQ(R->FahrstrasseZustand, 1);
  EXPECT_EQ(Br01->ZugStatus, 1);
  F.AufzeichnungLeeren();
  m = Oeffnen(dG);
  Waehlen(TagVon(m, "Gleis 1 nach Waldheim Fahren"));
  EXPECT_EQ(R->FahrstrasseZustand, 2);
  EXPECT_EQ(Br01->LetzteHaltestelle, Gleis1->HaltestelleNr);
  // the turnouts 2 and 3 reach the station, then the start speed
  ASSERT_TRUE(Bis([&] { return F.Befehle().contains("set(20002, state[0])"); }, 2000)) << F.Befehle().join('\n').toStdString();
  EXPECT_TRUE(F.Befehle().contains("set(20001, state[0])"));
  ASSERT_TRUE(Bis([&] { return F.Lok("1000") && F.Lok("1000")->Speed > 0; }, 2000));
  // the station's contacts: away from track 1, braking, the target contact in Waldheim
  Kontakte({2, 3, 9});
  Kontakte({2, 3, 7});
  Kontakte({2, 3, 4});
  ASSERT_TRUE(Bis([&] { return dW->ZugZeiger.data() == Br01; }, 20000));
  EXPECT_TRUE(dG->ZugZeiger.isNull());
  ASSERT_TRUE(Bis([&] { return F.Lok("1000")->Speed == 0; }, 2000));
  EXPECT_EQ(R->FahrstrasseZustand, 0);

  // ---- Köf II from Bergdorf onto track 1 (occupied, no train): no question, the stops file once
  Kontakte({1, 2, 3, 4});
  QByteArray vorher;
  ASSERT_TRUE(DateiLesen(Hs2, vorher));
  m = Oeffnen(dG);
  const qint32 koef = TagVon(m, QString::fromUtf8("Köf II(Bergdorf)"));
  EXPECT_EQ(koef, 300 + ZugListe.indexOf(Koef));
  Waehlen(koef);
  EXPECT_TRUE(P.Dialoge.GezeigteTexte().filter("Bergdorf").isEmpty());
  EXPECT_EQ(dG->ZugZeiger.data(), Koef);
  EXPECT_TRUE(dB->ZugZeiger.isNull());
  EXPECT_EQ(Koef->HaltestelleNr, Gleis1->HaltestelleNr);
  QByteArray nachher;
  ASSERT_TRUE(DateiLesen(Hs2, nachher));
  EXPECT_NE(nachher, vorher);

  // ---- Waldheim's route to Bergdorf reserved for BR 01 and released again
  Kontakte({1, 2, 4});
  ASSERT_TRUE(Bis([&] { return Waldheim->WarteZeitAbgelaufen; }, Waldheim->HaltestelleWarteZeit + 5000));
  m = Oeffnen(dW);
  TFahrstrasse *Weiter = Waldheim->Fahrstrasse(0);
  ASSERT_TRUE(Weiter);
  const qint32 weiter = TagVon(m, "Waldheim nach Bergdorf");
  ASSERT_EQ(weiter, 70) << "reasons: see the log book";
  Waehlen(weiter);
  EXPECT_EQ(Waldheim->ReservierteFahrstrasse.data(), Weiter);
  EXPECT_EQ(Weiter->FahrstrasseZustand, 1);
  m = Oeffnen(dW);
  Waehlen(TagVon(m, "Waldheim nach Bergdorf Resevierung aufheben"));
  EXPECT_TRUE(Waldheim->ReservierteFahrstrasse.isNull());
  EXPECT_EQ(Weiter->FahrstrasseZustand, 0);
  EXPECT_EQ(Br01->ZugStatus, 0);
  EXPECT_EQ(dW->ZugZeiger.data(), Br01);

  // ---- a stops file that counts as not read safely is never written by a placement
  HaltestellenLadeFehler = true;
  Kontakte({1, 2, 3, 4});
  ASSERT_TRUE(DateiLesen(Hs2, vorher));
  {
    TLogBuchRekorder log;
    m = Oeffnen(dB);
    Waehlen(TagVon(m, "V 200(Hauptbahnhof Gleis 2)"));
    EXPECT_EQ(dB->ZugZeiger.data(), V200);
    EXPECT_FALSE(log.Zeilen().filter("Haltestellen nicht gespeichert").isEmpty());
  }
  ASSERT_TRUE(DateiLesen(Hs2, nachher));
  EXPECT_EQ(nachher, vorher);
  HaltestellenLadeFehler = false;

  // ---- the start button: assignment cleared, given again through the program box, started
  TGleisBildElement *Taste = nullptr;
  for (TGleisBildElement *e : GleisBildElemente())
    if (e->AblaufProgrammName == Beispiel::AblaufProgramm) Taste = e;
  ASSERT_TRUE(Taste);
  QByteArray planVorher, planNachher;
  ASSERT_TRUE(DateiLesen(Da2, planVorher));
  QTest::mouseClick(Taste, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(K->AblaufsteuerungPopupMenu->isVisible());
  EXPECT_TRUE(K->AblaufSteuerungZuweisungloesschenPopupMenu->isVisible());
  K->AblaufsteuerungPopupMenu->hide();
  K->AblaufSteuerungZuweisungloesschenPopupMenu->trigger();
  EXPECT_TRUE(Taste->AblaufProgrammName.isEmpty());
  ASSERT_TRUE(DateiLesen(Da2, planNachher));
  EXPECT_NE(planNachher, planVorher);
  QTest::mouseClick(Taste, Qt::RightButton, {}, QPoint(5, 5));
  ASSERT_TRUE(K->AblaufsteuerungPopupMenu->isVisible());
  EXPECT_TRUE(K->AblaufSteuerungZuweisenPopupMenu->isVisible());
  Bild("StartTasteZuweisenPopup.png", K->AblaufsteuerungPopupMenu);
  K->AblaufsteuerungPopupMenu->hide();
  K->AblaufSteuerungZuweisenPopupMenu->trigger();
  ASSERT_TRUE(K->AblaufsteuerungGroupBox->isVisible());
  // the cleared button selects nothing
  EXPECT_TRUE(K->AblaufsteuerungListBox->selectedItems().isEmpty());
  const QList<QListWidgetItem *> rundfahrt =
      K->AblaufsteuerungListBox->findItems(Beispiel::AblaufProgramm, Qt::MatchExactly);
  ASSERT_EQ(rundfahrt.size(), 1);
  K->AblaufsteuerungListBox->setCurrentItem(rundfahrt[0]);
  Bild("StartTasteProgrammBox.png", nullptr);
  K->AblaufsteuerungOKBtn->click();
  EXPECT_FALSE(K->AblaufsteuerungGroupBox->isVisible());
  EXPECT_EQ(Taste->AblaufProgrammName, Beispiel::AblaufProgramm);
  ASSERT_TRUE(DateiLesen(Da2, planNachher));
  EXPECT_EQ(planNachher, planVorher) << "the plan holds the assignment again";

  F.AufzeichnungLeeren();
  QTest::mouseClick(Taste, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(K->AblaufSteuerungStartenPopupMenu->isVisible());
  EXPECT_EQ(K->AblaufSteuerungStartenPopupMenu->text(), Beispiel::AblaufProgramm + " &Starten");
  Bild("StartTastePopup.png", K->AblaufsteuerungPopupMenu);
  K->AblaufsteuerungPopupMenu->hide();
  K->AblaufSteuerungStartenPopupMenu->trigger();
  EXPECT_EQ(Taste->Stellung, 1);
  EXPECT_TRUE(AblaufAusfuehrung().Slot(1).ProgrammLaeuft);
  // its first task switches turnout 1 to branch at the station
  EXPECT_TRUE(Bis([&] { return F.Befehle().contains("set(20000, state[1])"); }, 5000)) << F.Befehle().join('\n').toStdString();

  AblaufAusfuehrung().AbbrechenBefehl();
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  Bis([&] { return !F.Verbunden(); }, 5000);
}

// While the station's link is not up (here: the log-on after the start window has closed, the plan
// already in operation) the stop popup neither picks a route nor runs a reserved one: nothing is
// reserved, marked or sent, and the user is told why: the log-on is still running (the status bar
// already says the station is connected, so "no connection" would be wrong).
TEST(BeispielPopup, OhneVerbindungKeineFahrstrasseAusDemPopup) {
  TFakeEcos F;
  TTestProgramm P{{"Kalvatron"}, false};
  ASSERT_TRUE(F.Starten());
  Beispiel::ZentraleSkripten(F);
  QString fehler;
  ASSERT_TRUE(Beispiel::Kopieren(P.Pfad(QString()), &fehler)) << fehler.toStdString();
  ASSERT_TRUE(Beispiel::EcosVerbindungEinrichten(P, F.Port()));
  P.Start();
  TLogBuchRekorder Log;
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(BisMitStation(&F, [] { return !InfoForm->isVisible(); }, 60000));
  ASSERT_EQ(StationsVerbindung(), TStationsVerbindung::Unten) << "the log-on is still under way";
  TKalvatronForm *K = KalvatronForm;
  THaltestelle *Gleis1 = HaltestelleSuchen("Hauptbahnhof Gleis 1");
  ASSERT_TRUE(Gleis1);
  TGleisBildElement *dG = Gleis1->HaltestelleElement;
  TFahrstrasse *R = Gleis1->Fahrstrasse(0);
  ASSERT_TRUE(dG && R && dG->ZugZeiger);
  TZug *Br01 = dG->ZugZeiger.data();
  auto Popup = [&](qint32 Tag) {
    K->GleisBildPopupMenu->hide();
    QTest::mouseClick(dG, Qt::LeftButton, {}, QPoint(dG->width() / 2, dG->height() / 2));
    EXPECT_EQ(AktGleisBildElement.data(), dG);
    K->GleisBildPopupMenu->hide();
    K->GleisBildPopupMenuItemClick(Tag);
  };
  const QString Gesperrt = QString::fromUtf8("Anmeldung an der Zentrale läuft noch : keine Fahrstrasse wird gestellt");

  // the route pick
  F.AufzeichnungLeeren();
  Popup(70);
  EXPECT_TRUE(Gleis1->ReservierteFahrstrasse.isNull());
  EXPECT_EQ(R->FahrstrasseZustand, 0);
  EXPECT_EQ(Br01->ZugStatus, 0);
  for (const FahrstrasseElement &s : R->FahrstrasseElementListe) {
    if (TGleisBildElement *e = GleisBild[s.PosX][s.PosY]) {
      EXPECT_FALSE(e->FahrstrasseGesetzt) << e->objectName().toStdString();
    }
  }
  EXPECT_EQ(Log.Zeilen().filter(Gesperrt).size(), 1) << Log.Zeilen().join('\n').toStdString();
  EXPECT_EQ(GleisBildLetzterStatus, Gesperrt);

  // a route reserved before (as the pick does with the link up): its run is refused (told once
  // per outage: the pick told it already)
  Gleis1->ReservierteFahrstrasse = R;
  if (!R->ZugDatenListe.isEmpty()) R->AktuelleZugDaten = R->ZugDatenListe.first();
  FahrstrasseSetzen(R);
  BisMitStation(&F, [] { return false; }, 200);
  F.AufzeichnungLeeren();
  Popup(12);
  EXPECT_EQ(R->FahrstrasseZustand, 1);
  EXPECT_EQ(Br01->Speed, 0);
  EXPECT_EQ(Br01->ZugStatus, 0);
  BisMitStation(&F, [] { return false; }, 200);
  // no turnout of the route, no speed (the display's own signals may be set to stop)
  EXPECT_TRUE(F.Befehle().filter(QRegularExpression("set\\(2000[12], ")).isEmpty()) << F.Befehle().join('\n').toStdString();
  EXPECT_TRUE(F.Befehle().filter("speed[").isEmpty()) << F.Befehle().join('\n').toStdString();
  EXPECT_EQ(Log.Zeilen().filter(Gesperrt).size(), 1);
  EXPECT_TRUE(Log.Zeilen().filter("Keine Verbindung zur Zentrale").isEmpty()) << Log.Zeilen().join('\n').toStdString();
  ReservierungAufheben(R);
  ASSERT_TRUE(BisMitStation(&F, [] { return StationsVerbindung() == TStationsVerbindung::Oben; }, 20000));
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  BisMitStation(&F, [&] { return !F.Verbunden(); }, 5000);
}

// The sample's log-on with the fake ECoS 2, the plan already in operation; while it runs the user
// opens track 1's stop popup, and with Waehlen picks its route there. Status: panels 0 to 2 of the
// status bar once the log-on has ended and the station's reports have come in (panel 3 is the
// clock).
void StatuszeileNachDerAnmeldung(bool Waehlen, QStringList &Status) {
  TFakeEcos F;
  TTestProgramm P{{"Kalvatron"}, false};
  ASSERT_TRUE(F.Starten());
  Beispiel::ZentraleSkripten(F);
  QString fehler;
  ASSERT_TRUE(Beispiel::Kopieren(P.Pfad(QString()), &fehler)) << fehler.toStdString();
  ASSERT_TRUE(Beispiel::EcosVerbindungEinrichten(P, F.Port()));
  P.Start();
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(BisMitStation(&F, [] { return !InfoForm->isVisible(); }, 60000));
  ASSERT_EQ(StationsVerbindung(), TStationsVerbindung::Unten) << "the log-on is still under way";
  TKalvatronForm *K = KalvatronForm;
  THaltestelle *Gleis1 = HaltestelleSuchen("Hauptbahnhof Gleis 1");
  ASSERT_TRUE(Gleis1 && Gleis1->HaltestelleElement);
  if (!Waehlen) Beispiel::PopupOeffnen(Gleis1->HaltestelleElement);
  if (::testing::Test::HasFatalFailure()) return;
  if (Waehlen) {
    Beispiel::FahrstrasseImPopupWaehlen(Gleis1->HaltestelleElement);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(Gleis1->ReservierteFahrstrasse.isNull());
    ASSERT_EQ(K->StatusBar1->Panel(2)->text(),
              QString::fromUtf8("Anmeldung an der Zentrale läuft noch : keine Fahrstrasse wird gestellt"));
  }
  ASSERT_TRUE(BisMitStation(&F, [&] {
    return StationsVerbindung() == TStationsVerbindung::Oben && K->StatusBar1->Panel(1)->text() == "Modus : Betrieb";
  }, 20000));
  BisMitStation(&F, [] { return false; }, 2000);
  for (int i = 0; i < 3; ++i) Status << K->StatusBar1->Panel(i)->text();
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  BisMitStation(&F, [&] { return !F.Verbunden(); }, 5000);
}

// A route picked while the log-on runs is refused with "Anmeldung an der Zentrale läuft noch"; once
// the log-on has ended that text is gone and the status bar shows what it shows after the same
// log-on in which the popup was only opened (its signal report, or a later one of the station,
// kept back meanwhile).
TEST(BeispielPopup, NachDerAnmeldungIstIhreSperreAusDerStatuszeile) {
  QStringList Ohne, Mit;
  StatuszeileNachDerAnmeldung(false, Ohne);
  if (HasFatalFailure()) return;
  StatuszeileNachDerAnmeldung(true, Mit);
  if (HasFatalFailure()) return;
  ASSERT_EQ(Ohne.size(), 3);
  EXPECT_EQ(Ohne[1], "Modus : Betrieb");
  EXPECT_EQ(Mit, Ohne) << Mit.join(" | ").toStdString() << "\n" << Ohne.join(" | ").toStdString();
}

} // namespace

}  // namespace KALVATRON_DATEI
