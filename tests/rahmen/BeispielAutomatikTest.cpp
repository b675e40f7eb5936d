// Automatic mode on the sample layout, the whole program with the fake ECoS 2: BR 01 waits on
// "Hauptbahnhof Gleis 1", the user switches automatic mode on in the main window and on BR 01's
// panel, the automatic tick sets and starts "Gleis 1 nach Waldheim", the station reports the
// contacts the train passes, BR 01 stops at Waldheim, and nothing more starts while Köf II stands
// in Bergdorf. The tracking window is shown throughout. With KALVATRON_BILDER set, pictures of the
// tracking window during the run and after the arrival, and of the train-control window with
// both queues listed, are written there.

#include "BeispielAnlage.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/StationsVerbindung.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/HauptfensterDaten.h"
#include "core/SystemDatei.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/ZugVerfolgungForm.h"
#include "haltestellen/ZugsteuerungForm.h"
#include "plattform/Zeitbasis.h"
#include "rahmen/Fenster.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "zentralen/StationsEinstellungen.h"
#include "zentralen/ecos/EcosVariante.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

TFakeEcos *Fake = nullptr;

bool Bis(const std::function<bool()> &Bedingung, qint64 MaxVirtuell = 60000) {
  return BisMitStation(Fake, Bedingung, MaxVirtuell);
}

void Kontakte(std::initializer_list<int> Belegt) { Beispiel::KontakteMelden(Fake, Belegt); }

using Beispiel::ZugNamens;

// Column c of the tracking row of the train.
QString Zeile(TZug *z, int c) {
  const int i = int(ZugVerfolgungListe.indexOf(z));
  if (i < 0) return QStringLiteral("<nicht verfolgt>");
  QTableWidgetItem *it = ZugVerfolgungForm->ZugStringGrid->item(i + 1, c);
  return it ? it->text() : QString();
}

// The window, and the whole screen beside it (where the window stands below the plan).
void Bild(QWidget *w, const QString &Name) {
  const QString Ordner = qEnvironmentVariable("KALVATRON_BILDER");
  if (Ordner.isEmpty()) return;
  QCoreApplication::processEvents();
  w->grab().save(QDir(Ordner).filePath(Name + ".png"));
  if (QScreen *s = QGuiApplication::primaryScreen()) s->grabWindow(0).save(QDir(Ordner).filePath(Name + "_Schirm.png"));
}

TEST(BeispielAutomatik, Br01FaehrtVonSelbstNachWaldheimUndBleibtDort) {
  TFakeEcos F;
  Fake = &F;
  ASSERT_TRUE(F.Starten());
  Beispiel::ZentraleSkripten(F);
  TTestProgramm P{{"Kalvatron"}, false};
  QString fehler;
  ASSERT_TRUE(Beispiel::Kopieren(P.Pfad(QString()), &fehler)) << fehler.toStdString();
  TStationsVerbindungsDaten D;
  D.LoksImmerEinlesen = true;
  D.MagnetArtImmerEinlesen = true;
  D.Ip = QStringLiteral("127.0.0.1");
  D.Port = F.Port();
  ASSERT_TRUE(
      VerbindungsDateiSchreiben(P.Pfad("Data/Verbindung.ec2"), QString::fromUtf8(EcosVarianteEC2().Titelzeile), D));
  P.Start();
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(Bis([] { return !InfoForm->isVisible(); }));
  // routes start once the log-on has run to its end
  ASSERT_TRUE(Bis([] { return StationsVerbindung() == TStationsVerbindung::Oben; }, 20000));
  ASSERT_TRUE(ZugsteuerungForm && ZugVerfolgungForm);
  EXPECT_EQ(MaxZugeInAutomatic, 1);

  THaltestelle *Gleis1 = HaltestelleSuchen("Hauptbahnhof Gleis 1");
  THaltestelle *Waldheim = HaltestelleSuchen("Waldheim");
  THaltestelle *Bergdorf = HaltestelleSuchen("Bergdorf");
  ASSERT_TRUE(Gleis1 && Waldheim && Bergdorf);
  TFahrstrasse *R = Gleis1->Fahrstrasse(0);
  ASSERT_TRUE(R);
  ASSERT_EQ(R->Name(), "Gleis 1 nach Waldheim");
  TZug *Br01 = ZugNamens("BR 01");
  TZug *Koef = ZugNamens(QString::fromUtf8("Köf II"));
  ASSERT_TRUE(Br01 && Koef);
  TGleisBildElement *dG = Gleis1->HaltestelleElement, *dW = Waldheim->HaltestelleElement;
  ASSERT_EQ(dG->ZugZeiger.data(), Br01);

  // the interval: 1000 ms until the system file is written, then AutomaticDelay
  EXPECT_EQ(ZugsteuerungForm->AutomaticTimer.Interval(), 1000);
  AutomaticDelay = 1500;
  ASSERT_TRUE(SystemDateiSchreiben(ProjektName));
  EXPECT_EQ(ZugsteuerungForm->AutomaticTimer.Interval(), 1500);

  Kontakte({1, 2, 3});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(3); }, 2000));

  // the tracking window, with the trains put on the displays at load
  KalvatronForm->Speedzugverfolgung->click();
  ASSERT_TRUE(ZugVerfolgungForm->isVisible());
  EXPECT_EQ(Zeile(Br01, 1), "BR 01");
  EXPECT_EQ(Zeile(Br01, 5), "Hauptbahnhof Gleis 1");
  EXPECT_EQ(Zeile(Koef, 5), "Bergdorf");

  // automatic mode on in the main window and on BR 01's panel
  F.AufzeichnungLeeren();
  KalvatronForm->SpeedBAutomatic->click();
  ASSERT_TRUE(AutomaticAn);
  EXPECT_TRUE(ZugsteuerungForm->AutomaticTimer.Enabled());
  Br01->ZugAutomaticButton->click();
  ASSERT_TRUE(Br01->ZugAutomatic);

  // the next tick sets and starts the route
  ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 2; }, 2000));
  EXPECT_EQ(Gleis1->ReservierteFahrstrasse, R);
  EXPECT_TRUE(Br01->AutomaticAktiv);
  const int StartSpeed = Br01->Speed;
  EXPECT_GT(StartSpeed, 0);
  ASSERT_TRUE(Bis([&] { return F.Lok("1000") && F.Lok("1000")->Speed == StartSpeed; }, 2000));
  {
    const QStringList b = F.Befehle();
    const auto Pos = [&](const QString &s) { return b.indexOf(s); };
    EXPECT_GE(Pos("set(20006, state[1])"), 0) << b.join('\n').toStdString();
    EXPECT_GE(Pos("set(20001, state[0])"), 0) << b.join('\n').toStdString();
    EXPECT_GE(Pos("set(20002, state[0])"), 0) << b.join('\n').toStdString();
  }
  ASSERT_TRUE(Bis([] { return KalvatronForm->ZugeInAutomaticAktivLabel->text() == "Aktiv : 1"; }, 3000));
  EXPECT_EQ(Zeile(Br01, 6), QString::fromUtf8("Fährt Fahrstrasse nach Waldheim"));
  // the queues of the started route, listed for diagnosis
  ZugsteuerungForm->show();
  ZugsteuerungForm->HiPriorityButton->click();
  ZugsteuerungForm->LoPriorityButton->click();
  const QStringList Memo = ZugsteuerungForm->ZugsteuerungMemo->toPlainText().split('\n');
  EXPECT_TRUE(Memo.contains("KontaktNr 7")) << Memo.join('\n').toStdString();
  EXPECT_TRUE(Memo.filter(QRegularExpression("^Hauptbahnhof Gleis 1 \\(Gleis 1 nach Waldheim \\) ")).size() > 0)
      << Memo.join('\n').toStdString();
  Bild(ZugsteuerungForm, "ZugsteuerungListen");
  ZugsteuerungForm->hide();

  // automatic mode off while BR 01 is under way: the vehicle database is refused
  KalvatronForm->SpeedBAutomatic->click();
  ASSERT_FALSE(AutomaticAn);
  P.Dialoge.Erwarte(QString::fromUtf8("Es sind noch Züge in Automatik unterwegs!"), mrOk);
  KalvatronForm->SpeedBFahrzeugDatenbank->click();
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);
  KalvatronForm->SpeedBAutomatic->click();
  ASSERT_TRUE(AutomaticAn);

  // the station reports the contacts as the train passes them
  Kontakte({2, 3, 9});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(9); }, 2000));
  ASSERT_TRUE(Bis([&] { return dG->Stellung1 == 0; }, 2000));
  Bild(ZugVerfolgungForm, "ZugVerfolgungWaehrendDerFahrt");
  Kontakte({2, 3, 7});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(7); }, 2000));
  Kontakte({2, 3, 4});
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(4); }, 2000));
  const qint64 t4 = TZeitBasis::Instanz().Jetzt();
  TZugDaten *Daten = R->ZugDatenVonZug(Br01);
  ASSERT_TRUE(Daten);
  ASSERT_TRUE(Bis([&] { return F.Lok("1000")->Speed == 0; }, 10000));
  EXPECT_LE(TZeitBasis::Instanz().Jetzt() - t4, 400 + Daten->ZugDatenZieldelay + 10 + 30);

  // the release: BR 01 on Waldheim's display, the main station's empty
  ASSERT_TRUE(Bis([&] { return dW->ZugZeiger.data() == Br01; }, 5000));
  EXPECT_TRUE(dG->ZugZeiger.isNull());
  EXPECT_EQ(Zeile(Br01, 5), "");
  ASSERT_TRUE(Bis([] { return KalvatronForm->ZugeInAutomaticAktivLabel->text() == "Aktiv : 0"; }, 3000));
  ASSERT_TRUE(Bis([&] { return Waldheim->WarteZeitAbgelaufen; }, Waldheim->HaltestelleWarteZeit + 2000));
  EXPECT_EQ(Zeile(Br01, 5), "Waldheim");
  Bild(ZugVerfolgungForm, "ZugVerfolgungNachDerAnkunft");

  // an automatic train is offered no route; the tick starts nothing while Köf II is in Bergdorf
  TFahrstrasse *Weiter = Waldheim->Fahrstrasse(0);
  ASSERT_TRUE(Weiter);
  EXPECT_NE(dW->ImageLinks->toolTip(), QString::fromUtf8("Waldheim nach Bergdorf möglich"));
  Bis([] { return false; }, 5000);
  EXPECT_EQ(Weiter->FahrstrasseZustand, 0);
  EXPECT_EQ(Br01->Speed, 0);
  EXPECT_FALSE(Br01->AutomaticAktiv);
  EXPECT_EQ(KalvatronForm->ZugeInAutomaticAktivLabel->text(), "Aktiv : 0");

  KalvatronForm->SpeedBAutomatic->click();
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  Bis([&] { return !F.Verbunden(); }, 5000);
  Fake = nullptr;
}

} // namespace

}  // namespace KALVATRON_DATEI
