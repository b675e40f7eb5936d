// The sample layout run by an Intellibox: the whole program on a copy of the sample whose project
// names station type 0 and whose Data/Verbindung.ib1 names the fake box's pseudo-terminal. The
// opening logs on; power from the main window, a train driven from its panel, a turnout click on
// the plan, contacts lighting their elements, a locomotive report handed to the tracking table,
// silence inside an event list, the box unplugged. BR 01's stop due while the box is silent. Speeds
// and a turnout given while the box is frozen and after it was given up: each goes once, its
// newest; the panels' Stop and the slider back at the shown speed take the place of what is held.
// The box's power off at the connect: what stops the routes is said as it is.

#include "IntelliboxBeispiel.h"
#include "BeispielAnlage.h"
#include "BusRekorder.h"
#include "FakeIntellibox.h"
#include "HaltestellenDienstProtokoll.h"
#include "LogBuchRekorder.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/StationsVerbindung.h"
#include "core/Einstellungen.h"
#include "core/ProjektDatei.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisKontaktListe.h"
#include "haltestellen/FahrstrasseLaufzeit.h"
#include "haltestellen/Haltestelle.h"
#include "haltestellen/HaltestellenDatei.h"
#include "haltestellen/ZugsteuerungForm.h"
#include "plattform/TextDatei.h"
#include "plattform/Zeitbasis.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"
#include "rahmen/LogBuchForm.h"
#include "rahmen/RahmenDienste.h"
#include "zentralen/ib/ProtokolIB1Form.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace KALVATRON_DATEI {

namespace {

using Beispiel::Intellibox::Bis;
using Beispiel::Intellibox::Frei;
using Beispiel::Intellibox::Kontakte123;
using Beispiel::Intellibox::StillBis;
using Beispiel::ZugNamens;

class IntelliboxBeispiel : public Beispiel::Intellibox::TStart {
protected:
  // The program on the sample, contacts 1, 2 and 3 occupied on the box, connected until the
  // contacts are in: BR 01 stands in track 1 of the main station, whose first route is R.
  void AmGleis1Verbinden() {
    Starten([&] { Kontakte123(Fake); });
    if (HasFatalFailure()) return;
    Verbinden();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(3); }, 2000));
    Gleis1 = HaltestelleSuchen("Hauptbahnhof Gleis 1");
    ASSERT_TRUE(Gleis1 && Gleis1->HaltestelleElement);
    R = Gleis1->Fahrstrasse(0);
    Br01 = ZugNamens(QStringLiteral("BR 01"));
    ASSERT_TRUE(R && Br01);
  }
  THaltestelle *Gleis1 = nullptr;
  TFahrstrasse *R = nullptr;
  TZug *Br01 = nullptr;
};

} // namespace

TEST_F(IntelliboxBeispiel, AnlageMitIntelliboxVonDerEroeffnungBisZumAusstecken) {
  Starten();
  if (HasFatalFailure()) return;
  THaltestellenDienstProtokoll<TRahmenHaltestellenDienst> Verfolgung;
  TBusRekorder Bus{"IbBus"};

  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(Bis([&] { return !Bus.Von(WM_VERBINDENFERTIG).isEmpty(); })) << P.Dialoge.GezeigteTexte().join('\n').toStdString();
  EXPECT_TRUE(Bis([&] { return !InfoForm->isVisible(); }, 3000)) << "the log-on's last step hides the start window";
  EXPECT_TRUE(ProtokolIB1Form->Station.IBVerbunden);
  bool Stern = false; // the version step's "*" at the end of the start log's last line
  for (const QString &Z : InfoForm->LogZeilen()) Stern = Stern || Z.endsWith(QLatin1Char('*'));
  EXPECT_TRUE(Stern) << InfoForm->LogZeilen().join('\n').toStdString();
  EXPECT_TRUE(P.Dialoge.GezeigteTexte().isEmpty()) << P.Dialoge.GezeigteTexte().join('\n').toStdString();

  // power from the main window's Go and Stop
  QTest::mouseClick(KalvatronForm->PowerOn, Qt::LeftButton);
  EXPECT_TRUE(Fake.Box.Power());
  ASSERT_TRUE(Bis([&] { return ProtokolIB1Form->Station.IBPowerAn; }, 1000));
  QTest::mouseClick(KalvatronForm->PowerOff, Qt::LeftButton);
  EXPECT_TRUE(BisMitStation([&] { return !Fake.Box.Power(); }));
  Frei();
  QTest::mouseClick(KalvatronForm->PowerOn, Qt::LeftButton);
  ASSERT_TRUE(BisMitStation([&] { return Fake.Box.Power(); }));
  Frei();

  // the stop signals the opening set while the log-on ran have gone out: the link is up
  ASSERT_TRUE(Bis([] { return StationsVerbindung() == TStationsVerbindung::Oben; }, 3000));
  for (int Nr = 6; Nr <= 13; ++Nr) EXPECT_EQ(Fake.Box.Weiche(Nr), 0) << Nr;

  // BR 01 driven from its panel's speed bar
  TZug *Br01 = ZugNamens(QStringLiteral("BR 01"));
  ASSERT_TRUE(Br01);
  Br01->ZugScrollbar->triggerAction(QAbstractSlider::SliderPageStepAdd);
  ASSERT_GT(Br01->Speed, 0);
  ASSERT_TRUE(Bis([&] { return Fake.Box.Lok(3).Speed == Br01->Speed; }, 1000))
      << Fake.Box.Lok(3).Speed << " / " << int(Br01->Speed);

  // a turnout click on the plan goes out as XTrnt
  TGleisBildElement *Weiche = GleisBild[9][12];
  ASSERT_TRUE(Weiche);
  const int Vorher = int(Fake.Box.BefehleMit(0x90).size());
  QTest::mouseClick(Weiche, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  ASSERT_TRUE(BisMitStation([&] { return Fake.Box.BefehleMit(0x90).size() == Vorher + 1; }));
  EXPECT_EQ(Fake.Box.Weiche(Weiche->MagnetArtNr), Weiche->Stellung);

  // contact 5 (module 1, bit 3 of the first byte) lights its element
  TGleisBildElement *Gleis = GleisBild[13][12];
  ASSERT_TRUE(Gleis);
  ASSERT_EQ(Gleis->GleisKontaktNr, 5);
  Fake.Box.SensorSetzen(1, 0x08, 0x00);
  ASSERT_TRUE(Bis([&] { return GleisKontaktListe.Belegt(5); }, 1000));
  EXPECT_TRUE(Gleis->GetBesetzt());

  // a locomotive report reaches the tracking table's seam
  Fake.Box.LokEreignis(20, 33, 1, true, 0);
  ASSERT_TRUE(Bis([&] { return Verfolgung.Aufrufe.contains(QStringLiteral("LokDatenGeaendert(20, 33, 1)")); }, 1000))
      << Verfolgung.Aufrufe.join('\n').toStdString();

  // silence inside an event list ends only that cycle
  {
    TLogBuchRekorder Log;
    Fake.Box.StoerungSetzen(0xCB, TFakeIntelliboxModell::TStoerung::Kurz);
    Fake.Box.SensorSetzen(1, 0x00, 0x00);
    TZeitBasis::Instanz().Vorruecken(50);
    Frei(); // the cycle with the cut list runs out
    EXPECT_TRUE(GleisKontaktListe.Belegt(5)) << "nothing of the cut list is used";
    // The failed cycle is counted and logged once. The line's clock follows real time here, so on
    // a loaded machine the next (good) cycle may already have run and set the count back to 0.
    EXPECT_EQ(Log.Zeilen().filter(QStringLiteral("XEvtSen")).size(), 1) << Log.Zeilen().join('\n').toStdString();
    EXPECT_LE(ProtokolIB1Form->Station.FehlZyklen, 1);
  }
  Fake.Box.SensorSetzen(1, 0x00, 0x00);
  ASSERT_TRUE(Bis([&] { return !GleisKontaktListe.Belegt(5); }, 1000));
  EXPECT_FALSE(Gleis->GetBesetzt());
  EXPECT_TRUE(ProtokolIB1Form->Station.IBVerbunden);

  // unplugged: WM_GETRENNT, and the log book names the port that went away
  TLogBuchRekorder Log;
  Fake.Ausstecken();
  ASSERT_TRUE(Bis([&] { return !Bus.Von(WM_GETRENNT).isEmpty(); }, 5000));
  EXPECT_FALSE(ProtokolIB1Form->Station.IBVerbunden);
  EXPECT_EQ(Log.Zeilen().filter(QStringLiteral("Intellibox: der Port ") + Fake.Port() + QStringLiteral(" ist weg")).size(), 1)
      << Log.Zeilen().join('\n').toStdString();
}

// The box refuses turnout 2 of BR 01's route (0x0E) while automatic mode runs: the first try goes,
// is refused with the refusal's box and stopped; every later try sends the turnout and gets the
// refusal back with no box, no green signal and no departure; once the box takes the turnout the
// route runs.
TEST_F(IntelliboxBeispiel, AbgelehnteWeicheEineMeldungUndKeineAbfahrtMehr) {
  AmGleis1Verbinden();
  if (HasFatalFailure()) return;
  TLogBuchRekorder Log;
  ASSERT_TRUE(ProtokolIB1Form->Station.IBPowerAn);
  TGleisBildElement *dG = Gleis1->HaltestelleElement;
  // XTrnt of an accessory to a position, as the box gets it (bit 7 of the high byte: green)
  auto Geschaltet = [&](int Nr, int Stellung) {
    int n = 0;
    for (const QByteArray &b : Fake.Box.BefehleMit(0x90))
      if ((quint8(b[2]) | ((quint8(b[3]) & 7) << 8)) == Nr && ((quint8(b[3]) & 0x80) != 0) == (Stellung == 1)) ++n;
    return n;
  };
  auto Abfahrten = [&] {
    int n = 0;
    for (const QByteArray &b : Fake.Box.BefehleMit(0x80))
      if (quint8(b[2]) == 3 && quint8(b[3]) == 0 && quint8(b[4]) > 0) ++n;
    return n;
  };
  const int SignalGruen = dG->StellungDrehen1 ? 0 : 1;
  const QString Box = QStringLiteral("Halt Error Weichenadresse von der Zentrale abgelehnt 14 : Weiche 2");
  P.Dialoge.Erwarte(Box);
  Fake.Box.WeicheAblehnen(2, 0x0E);

  TBusRekorder Bus{"IbBus"};
  KalvatronForm->SpeedBAutomatic->click();
  Br01->ZugAutomaticButton->click();
  ASSERT_TRUE(Bis([&] { return Bus.Anzahl(WM_MAG_ABGELEHNT, 2) > 0; }, 3000));
  EXPECT_GE(Geschaltet(dG->MagnetArtNr1, SignalGruen), 1) << "the first try gives the signal";
  ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 0 && Br01->Speed == 0; }, 3000));
  // the first try's departure reached the box, and its stop after it
  ASSERT_TRUE(Bis([&] { return Abfahrten() >= 1 && Fake.Box.Lok(3).Speed == 0; }, 2000)) << Abfahrten();
  EXPECT_EQ(P.Dialoge.OffeneErwartungen(), 0);

  // the later tries
  Fake.Box.BefehleLeeren();
  Bis([] { return false; }, 8000);
  EXPECT_GE(Geschaltet(2, 0), 4);
  EXPECT_EQ(Geschaltet(dG->MagnetArtNr1, SignalGruen), 0);
  EXPECT_EQ(Abfahrten(), 0);
  EXPECT_EQ(P.Dialoge.GezeigteTexte(), QStringList{Box});
  EXPECT_EQ(Log.Zeilen().filter("Zentrale lehnt Weiche 2").size(), 1) << Log.Zeilen().join('\n').toStdString();

  // the box takes the turnout: the next try runs the route
  Fake.Box.WeicheAblehnen(2, 0);
  ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 2 && Fake.Box.Lok(3).Speed > 0; }, 5000));
  EXPECT_EQ(Fake.Box.Weiche(2), 0);
  KalvatronForm->SpeedBAutomatic->click();
  NachrichtAnAlle(WM_TRENNEN, 0, 0);
  Bis([&] { return !ProtokolIB1Form->Station.IBVerbunden; }, 3000);
}

// The same sample run from the Intellibox window itself: the port picked and saved on its settings
// page, the connect button, BR 01 from the "Loks" page, accessory 5 from "Magneartikel", the lamps
// following the box's sensors, a contact set on "Test Message", and the disconnect.
TEST_F(IntelliboxBeispiel, FensterWaehltPortFaehrtSchaltetUndZeigtKontakte) {
  Starten([&] { P.Ports.Liste = {QStringLiteral("/dev/ttyS0"), Fake.Port()}; }, QStringLiteral("/dev/ttyS0"));
  if (HasFatalFailure()) return;
  TBusRekorder Bus{"IbBus"};
  TProtokolIB1Form &W = *ProtokolIB1Form;
  InfoForm->ProjektNichtVerbindenSpeedBtn->click();
  ASSERT_TRUE(Bis([&] { return ZugNamens(QStringLiteral("BR 01")) != nullptr; }, 3000)) << "the project opens";
  EXPECT_FALSE(W.Station.IBVerbunden);

  KalvatronForm->SpeedBInterface->click();
  ASSERT_TRUE(W.isVisible());
  const auto Treffer = W.ListBoxPort->findItems(Fake.Port(), Qt::MatchExactly);
  ASSERT_EQ(Treffer.size(), 1);
  QTest::mouseClick(W.ListBoxPort->viewport(), Qt::LeftButton, {}, W.ListBoxPort->visualItemRect(Treffer.first()).center());
  QTest::mouseClick(W.SpeichernButton, Qt::LeftButton);
  QStringList Zeilen;
  ASSERT_TRUE(TextDateiLesen(P.Pfad("Data/Verbindung.ib1"), Zeilen));
  EXPECT_EQ(Zeilen.value(1), Fake.Port());

  QTest::mouseClick(W.VerbindenButton, Qt::LeftButton);
  ASSERT_TRUE(Bis([&] { return !Bus.Von(WM_VERBINDENFERTIG).isEmpty(); })) << P.Dialoge.GezeigteTexte().join('\n').toStdString();
  EXPECT_EQ(W.VerbindenButton->text(), QStringLiteral("&Zentrale trennen"));
  QTest::mouseClick(W.PowerOn, Qt::LeftButton);
  ASSERT_TRUE(Fake.Box.Power());
  ASSERT_TRUE(Bis([&] { return W.Station.IBPowerAn; }, 1000));

  // BR 01 (address 3) from the "Loks" page
  TZug *Br01 = ZugNamens(QStringLiteral("BR 01"));
  ASSERT_TRUE(Br01);
  ASSERT_EQ(Br01->Adresse, 3);
  W.PageControl1->setCurrentIndex(1);
  W.SpeedEdit->setText(QStringLiteral("40"));
  QTest::mouseClick(W.SpeedButton, Qt::LeftButton);
  EXPECT_EQ(Br01->Speed, 40);
  ASSERT_TRUE(Bis([&] { return Fake.Box.Lok(3).Speed == 40; }, 1000)) << Fake.Box.Lok(3).Speed;
  QTest::mouseClick(W.StopSpeedButton, Qt::LeftButton);
  ASSERT_TRUE(Bis([&] { return Fake.Box.Lok(3).Speed == 0; }, 1000));

  // accessory 5 from "Magneartikel": green, then red again
  W.PageControl1->setCurrentIndex(2);
  W.MagnetArtAdresseEdit->setText(QStringLiteral("5"));
  QTest::mouseClick(W.MagnetArtPanel, Qt::LeftButton);
  EXPECT_TRUE(BisMitStation([&] { return Fake.Box.Weiche(5) == 0; }));
  QTest::mouseClick(W.MagnetArtPanel, Qt::LeftButton);
  EXPECT_TRUE(BisMitStation([&] { return Fake.Box.Weiche(5) == 1; }));

  // the lamps follow the box's sensors (contact 5: module 1, bit 3 of the first byte)
  W.PageControl1->setCurrentIndex(3);
  TGleisBildElement *Gleis = GleisBild[13][12];
  ASSERT_TRUE(Gleis);
  ASSERT_EQ(Gleis->GleisKontaktNr, 5);
  ASSERT_LE(AnzahlGleiskontakte, 96);
  ASSERT_GE(AnzahlGleiskontakte, 5);
  Fake.Box.SensorSetzen(1, 0x08, 0x00);
  ASSERT_TRUE(Bis([&] { return W.RMLampen[4]->palette().color(QPalette::Window) == QColor(Qt::red); }, 1000));
  EXPECT_EQ(W.RMLampen[3]->palette().color(QPalette::Window), QColor(Qt::gray));
  Fake.Box.SensorSetzen(1, 0x00, 0x00);
  ASSERT_TRUE(Bis([&] { return W.RMLampen[4]->palette().color(QPalette::Window) == QColor(Qt::gray); }, 1000));
  EXPECT_FALSE(Gleis->GetBesetzt());

  // "Test Message" sets contact 5 itself; its element keeps its display
  W.PageControl1->setCurrentIndex(4);
  W.KontaktNrEdit->setText(QStringLiteral("5"));
  W.KontaktNrBesetztCheckbox->setChecked(true);
  QTest::mouseClick(W.KontaktNrBtn, Qt::LeftButton);
  EXPECT_TRUE(GleisKontaktListe.Belegt(5));
  EXPECT_FALSE(Gleis->GetBesetzt());
  EXPECT_TRUE(W.ProtokolIBMemo->toPlainText().endsWith(QStringLiteral("Kontakt Besetzt 5")));

  // the disconnect with the same button
  QTest::mouseClick(W.VerbindenButton, Qt::LeftButton);
  ASSERT_TRUE(Bis([&] { return !Bus.Von(WM_GETRENNT).isEmpty(); }, 3000));
  EXPECT_FALSE(W.Station.IBVerbunden);
  EXPECT_EQ(W.VerbindenButton->text(), QStringLiteral("&Mit Zentrale verbinden"));
}

// BR 01 runs from track 1 to Waldheim in automatic mode; its stop falls due 2 s after the target
// contact, while the box is frozen. Nothing is sent into the silence and no route starts; the panel
// keeps the speed the box drives; the box is given up, and after the next log-on the stop is the
// first drive command it gets, and BR 01 arrives.
TEST_F(IntelliboxBeispiel, HaltInDerStilleDerBoxGehtNachDerAnmeldung) {
  Starten([&] { Kontakte123(Fake); });
  if (HasFatalFailure()) return;
  TBusRekorder Bus{"IbBus"};
  TIBStation &Station = ProtokolIB1Form->Station;
  Verbinden();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(3); }, 2000));
  ASSERT_TRUE(Station.IBPowerAn);

  THaltestelle *Gleis1 = HaltestelleSuchen("Hauptbahnhof Gleis 1");
  THaltestelle *Waldheim = HaltestelleSuchen("Waldheim");
  ASSERT_TRUE(Gleis1 && Waldheim);
  TFahrstrasse *R = Gleis1->Fahrstrasse(0);
  TZug *Br01 = ZugNamens(QStringLiteral("BR 01"));
  ASSERT_TRUE(R && Br01);
  TZugDaten *Daten = R->ZugDatenVonZug(Br01);
  ASSERT_TRUE(Daten);
  Daten->ZugDatenZieldelay = 2000;
  KalvatronForm->SpeedBAutomatic->click();
  Br01->ZugAutomaticButton->click();
  ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 2; }, 3000));
  ASSERT_TRUE(Bis([&] { return Fake.Box.Lok(3).Speed == Br01->Speed && Br01->Speed > 0; }, 2000));
  Fake.Box.SensorSetzen(1, 0x60, 0x80); // 2, 3, 9
  ASSERT_TRUE(Bis([] { return GleisKontaktListe.Belegt(9); }, 2000));
  Fake.Box.SensorSetzen(1, 0x62, 0x00); // 2, 3, 7: the brake
  ASSERT_TRUE(Bis([&] { return Fake.Box.Lok(3).Speed == Daten->ZugDatenBremstempo1; }, 2000));
  Fake.Box.SensorSetzen(1, 0x70, 0x00); // 2, 3, 4: the target
  auto ZielOffen = [] {
    for (const TBefehlZeiger &b : ZugsteuerungForm->ZugsteuerungHiPriorityListe)
      if (b && b->BefehlText == BefehlTextZiel) return true;
    return false;
  };
  ASSERT_TRUE(Bis([&] { return GleisKontaktListe.Belegt(4) && !ZielOffen(); }, 2000));

  // frozen before the stop is due
  TLogBuchRekorder Log;
  Fake.Box.StoerungSetzen(0, TFakeIntelliboxModell::TStoerung::Stille, 1000000);
  Fake.Box.BefehleLeeren();
  StillBis([] { return false; }, 6000);
  ASSERT_TRUE(Station.IBVerbunden) << "not yet given up";
  EXPECT_TRUE(StationsVerbindungUnten());
  EXPECT_TRUE(Fake.Box.BefehleMit(0x80).isEmpty()) << "nothing sent into the silence";
  EXPECT_EQ(Fake.Box.Lok(3).Speed, Daten->ZugDatenBremstempo1);
  EXPECT_EQ(Br01->Speed, Daten->ZugDatenBremstempo1) << "the panel shows what the box drives";
  EXPECT_EQ(R->FahrstrasseZustand, 2) << "not released before the stop was sent";
  EXPECT_TRUE(FahrstrasseStartGesperrt(true)) << "no route starts";
  const QString Gesperrt = QStringLiteral("Keine Verbindung zur Zentrale : keine Fahrstrasse wird gestellt");
  EXPECT_EQ(Log.Zeilen().filter(Gesperrt).size(), 1) << "told once";

  // given up; the user connects again with the box back
  ASSERT_TRUE(StillBis([&] { return !Bus.Von(WM_GETRENNT).isEmpty(); }, 15000));
  EXPECT_TRUE(Fake.Box.BefehleMit(0x80).isEmpty());
  Fake.Box.StoerungenLoeschen();
  Fake.Box.BefehleLeeren();
  KalvatronForm->VerbindenMenu->trigger();
  ASSERT_TRUE(Bis([] { return StationsVerbindung() == TStationsVerbindung::Oben; }, 20000));
  ASSERT_TRUE(Bis([&] { return !Fake.Box.BefehleMit(0x80).isEmpty(); }, 2000));
  const QByteArray Erster = Fake.Box.BefehleMit(0x80).first();
  EXPECT_EQ(quint8(Erster[2]), 3);
  EXPECT_EQ(quint8(Erster[4]), 0) << "the stop first";
  ASSERT_TRUE(Bis([&] { return Waldheim->HaltestelleElement->ZugZeiger.data() == Br01; }, 10000));
  EXPECT_EQ(Br01->Speed, 0);
  EXPECT_EQ(Fake.Box.Lok(3).Speed, 0);
  KalvatronForm->SpeedBAutomatic->click();
  // The stop's wait after the arrival runs out while the box is connected (its worker ends with it).
  Bis([] { return false; }, Waldheim->HaltestelleWarteZeit + 500);
  NachrichtAnAlle(WM_TRENNEN, 0, 0);
  Bis([&] { return !Station.IBVerbunden; }, 3000);
}

// The drive commands the box got per address, as "speed" texts in order, and the turnout commands
// of one turnout, as positions.
QMap<int, QStringList> Fahrten(const TFakeIntelliboxModell &Box) {
  QMap<int, QStringList> F;
  for (const QByteArray &B : Box.BefehleMit(0x80)) F[quint8(B[2]) | (quint8(B[3]) << 8)] << QString::number(quint8(B[4]));
  return F;
}
QStringList Stellungen(const TFakeIntelliboxModell &Box, int Nr) {
  QStringList S;
  for (const QByteArray &B : Box.BefehleMit(0x90))
    if ((quint8(B[2]) | ((quint8(B[3]) & 0x07) << 8)) == Nr) S << QString::number((quint8(B[3]) & 0x80) ? 1 : 0);
  return S;
}

// The speed bar's slider taken, moved to each of the speeds in turn, and let go.
void Schieben(TZug *Z, std::initializer_list<int> Speeds) {
  Z->ZugScrollbar->setSliderDown(true);
  for (int S : Speeds) Z->ZugScrollbar->setSliderPosition(S);
  Z->ZugScrollbar->setSliderDown(false);
}

TEST_F(IntelliboxBeispiel, InDerStilleUndNachDerAufgabeGegebenGehtJedesEinmalSeinNeuestes) {
  Starten();
  if (HasFatalFailure()) return;
  TBusRekorder Bus{"IbBus"};
  TIBStation &Station = ProtokolIB1Form->Station;
  Verbinden();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Station.IBPowerAn);
  TZug *Br01 = ZugNamens(QStringLiteral("BR 01"));
  TZug *V200 = ZugNamens(QStringLiteral("V 200"));
  TZug *Koef = ZugNamens(QString::fromUtf8("Köf II"));
  ASSERT_TRUE(Br01 && V200 && Koef);
  ASSERT_EQ(Br01->Adresse, 3);
  ASSERT_EQ(V200->Adresse, 20);
  ASSERT_EQ(Koef->Adresse, 16);
  Br01->ZugScrollbar->setSliderPosition(40);
  TGleisBildElement *Weiche = GleisBild[9][12];
  ASSERT_TRUE(Weiche);
  const int Nr = Weiche->MagnetArtNr;
  const int Vorher = int(Fake.Box.BefehleMit(0x90).size());
  QTest::mouseClick(Weiche, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  ASSERT_TRUE(Bis([&] { return Fake.Box.Lok(3).Speed == 40 && Fake.Box.BefehleMit(0x90).size() > Vorher; }, 2000));
  // each click turns the turnout over: the box's position and the plan's
  const int Bestaetigt = Weiche->Stellung, BoxBestaetigt = Fake.Box.Weiche(Nr);

  // frozen: BR 01 at 20, V 200 at 30 and the turnout clicked, before and after the box counts as silent
  Fake.Box.StoerungSetzen(0, TFakeIntelliboxModell::TStoerung::Stille, 1000000);
  Br01->ZugScrollbar->setSliderPosition(20);
  QTest::mouseClick(Weiche, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  ASSERT_TRUE(StillBis([&] { return Station.Stumm(); }, 3000));
  V200->ZugScrollbar->setSliderPosition(30);
  EXPECT_EQ(Br01->Speed, 40) << "the panel shows the speed the box drives";
  EXPECT_EQ(Weiche->Stellung, Bestaetigt) << "the plan shows the box's position";
  // given up; then BR 01 at 30 and stopped, the turnout clicked again
  ASSERT_TRUE(StillBis([&] { return !Bus.Von(WM_GETRENNT).isEmpty(); }, 15000));
  Br01->ZugScrollbar->setSliderPosition(30);
  Br01->ZugStopButton->click();
  QTest::mouseClick(Weiche, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(Weiche->Stellung, Bestaetigt);
  Fake.Box.StoerungenLoeschen();
  Fake.Box.BefehleLeeren();
  KalvatronForm->VerbindenMenu->trigger();
  ASSERT_TRUE(Bis([] { return StationsVerbindung() == TStationsVerbindung::Oben; }, 20000));
  Bis([] { return false; }, 500);
  {
    const QMap<int, QStringList> F = Fahrten(Fake.Box);
    EXPECT_EQ(F.keys(), (QList<int>{3, 20})) << "no follow-up address for the sample's V 200";
    EXPECT_EQ(F.value(3), QStringList{QStringLiteral("0")});
    EXPECT_EQ(F.value(20), QStringList{QStringLiteral("30")});
    EXPECT_EQ(Stellungen(Fake.Box, Nr), QStringList{QString::number(1 - BoxBestaetigt)});
  }
  EXPECT_EQ(Fake.Box.Lok(3).Speed, 0);
  EXPECT_EQ(Br01->Speed, 0);
  EXPECT_EQ(V200->Speed, 30);
  EXPECT_EQ(Weiche->Stellung, 1 - Bestaetigt) << "shown once the box took it";

  // frozen again: BR 01's slider to 50 and back to the 0 shown, V 200 to 60 and its slider taken
  // and let go at the 30 shown, Köf II to 45 and stopped
  Fake.Box.StoerungSetzen(0, TFakeIntelliboxModell::TStoerung::Stille, 1000000);
  ASSERT_TRUE(StillBis([&] { return Station.Stumm(); }, 3000));
  Schieben(Br01, {50, 0});
  EXPECT_EQ(Br01->Speed, 0);
  V200->ZugScrollbar->setSliderPosition(60);
  EXPECT_EQ(V200->ZugScrollbar->value(), 30) << "the slider shows the speed the box drives";
  Schieben(V200, {});
  Koef->ZugScrollbar->setSliderPosition(45);
  Koef->ZugStopButton->click();
  Fake.Box.StoerungenLoeschen();
  Fake.Box.BefehleLeeren();
  ASSERT_TRUE(Bis([] { return StationsVerbindung() == TStationsVerbindung::Oben; }, 5000));
  Bis([] { return false; }, 500);
  {
    const QMap<int, QStringList> F = Fahrten(Fake.Box);
    EXPECT_EQ(F.value(3), QStringList{QStringLiteral("0")});
    EXPECT_EQ(F.value(20), QStringList{QStringLiteral("30")});
    EXPECT_EQ(F.value(16), QStringList{QStringLiteral("0")});
  }
  EXPECT_EQ(Fake.Box.Lok(20).Speed, 30);
  NachrichtAnAlle(WM_TRENNEN, 0, 0);
  Bis([&] { return !Station.IBVerbunden; }, 3000);
}

// The box's track power is off at the connect: the log-on ends, and the stop signals the opening
// set while it ran wait for the power (the box takes no turnout command without it), so no route
// starts. A route picked from the popup and automatic mode are refused with what holds them, told
// once in the status bar and the log book; neither "no connection" nor "log-on still running" is
// said of a box that is connected and logged on. The Go sends what was held, and automatic mode
// starts BR 01's route.
TEST_F(IntelliboxBeispiel, OhnePowerNachDerAnmeldungSagtDieSperreWasSieHaelt) {
  Starten([&] {
    Kontakte123(Fake);
    Fake.Box.PowerSetzen(false);
  });
  if (HasFatalFailure()) return;
  TLogBuchRekorder Log;
  TBusRekorder Bus{"IbBus"};
  TIBStation &Station = ProtokolIB1Form->Station;
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(Bis([&] { return !Bus.Von(WM_VERBINDENFERTIG).isEmpty(); }));
  ASSERT_TRUE(Bis([] { return !InfoForm->isVisible(); }, 3000));
  Bis([] { return false; }, 2000);
  ASSERT_TRUE(Station.IBVerbunden);
  ASSERT_FALSE(Station.IBPowerAn);
  ASSERT_TRUE(StationsVerbindungUnten()) << "what is held waits for the power";
  ASSERT_GT(GehalteneStationsBefehle(), 0);

  const QString Text = QStringLiteral("Gehaltene Befehle warten auf Go der Zentrale : keine Fahrstrasse wird gestellt");
  auto Gesagt = [&] { return int(Log.Zeilen().filter(Text).size()); };
  auto Unwahr = [&] {
    return Log.Zeilen().filter(QStringLiteral("Keine Verbindung zur Zentrale")) +
           Log.Zeilen().filter(QString::fromUtf8("Anmeldung an der Zentrale läuft noch"));
  };
  THaltestelle *Gleis1 = HaltestelleSuchen("Hauptbahnhof Gleis 1");
  ASSERT_TRUE(Gleis1 && Gleis1->HaltestelleElement);
  TGleisBildElement *dG = Gleis1->HaltestelleElement;
  TFahrstrasse *R = Gleis1->Fahrstrasse(0);
  TZug *Br01 = ZugNamens(QStringLiteral("BR 01"));
  ASSERT_TRUE(R && Br01);

  // the route from the stop popup
  TKalvatronForm *K = KalvatronForm;
  Beispiel::FahrstrasseImPopupWaehlen(dG);
  if (HasFatalFailure()) return;
  EXPECT_EQ(R->FahrstrasseZustand, 0);
  EXPECT_TRUE(Gleis1->ReservierteFahrstrasse.isNull());
  EXPECT_EQ(K->StatusBar1->Panel(2)->text(), Text);
  EXPECT_EQ(Gesagt(), 1) << Log.Zeilen().join('\n').toStdString();

  // automatic mode: no route while the power is off, not told again
  K->SpeedBAutomatic->click();
  Br01->ZugAutomaticButton->click();
  Bis([] { return false; }, 3000);
  EXPECT_EQ(R->FahrstrasseZustand, 0);
  EXPECT_EQ(Fake.Box.Lok(3).Speed, 0);
  EXPECT_EQ(K->StatusBar1->Panel(2)->text(), Text);
  EXPECT_EQ(Gesagt(), 1) << Log.Zeilen().join('\n').toStdString();
  EXPECT_TRUE(Unwahr().isEmpty()) << Unwahr().join('\n').toStdString();

  // the Go: what was held goes out, the link is up, and automatic mode starts the route
  QTest::mousePress(K->PowerOn, Qt::LeftButton);
  ASSERT_TRUE(Bis([] { return StationsVerbindung() == TStationsVerbindung::Oben; }, 5000));
  ASSERT_TRUE(Bis([&] { return R->FahrstrasseZustand == 2 && Fake.Box.Lok(3).Speed > 0; }, 5000));
  for (int Nr = 8; Nr <= 13; ++Nr) EXPECT_EQ(Fake.Box.Weiche(Nr), 0) << Nr;
  EXPECT_EQ(Gesagt(), 1);
  K->SpeedBAutomatic->click();
  NachrichtAnAlle(WM_TRENNEN, 0, 0);
  Bis([&] { return !Station.IBVerbunden; }, 3000);
}

// The box refuses turnout 2 of BR 01's route (0x0E) while automatic mode tries the route every
// tick for a minute: the first try's turnout commands are in the log book, the later tries' are
// not (the box got them all), so the refusal of the route stays in the log-book window, which
// clears itself every hundred lines.
TEST_F(IntelliboxBeispiel, AbgelehnteWeicheBleibtImLogbuch) {
  AmGleis1Verbinden();
  if (HasFatalFailure()) return;
  const QString Ablehnung = QStringLiteral("Zentrale lehnt Weiche 2 ab : Halt Error Weichenadresse von der Zentrale "
                                           "abgelehnt 14 ; Fahrstrasse aufgehoben : Gleis 1 nach Waldheim");
  P.Dialoge.Erwarte(QStringLiteral("Halt Error Weichenadresse von der Zentrale abgelehnt 14 : Weiche 2"));
  Fake.Box.WeicheAblehnen(2, 0x0E);
  TLogBuchRekorder Log;
  TBusRekorder Bus{"IbBus"};
  KalvatronForm->SpeedBAutomatic->click();
  Br01->ZugAutomaticButton->click();
  ASSERT_TRUE(Bis([&] { return Bus.Anzahl(WM_MAG_ABGELEHNT, 2) > 0 && R->FahrstrasseZustand == 0; }, 3000));
  ASSERT_TRUE(Bis([&] { return Log.Zeilen().contains(Ablehnung); }, 1000)) << Log.Zeilen().join('\n').toStdString();
  // the first try's switching is there, the turnout with it
  EXPECT_EQ(Log.Zeilen().filter(QStringLiteral("XTrnt 2 0")).size(), 1) << Log.Zeilen().join('\n').toStdString();

  const int Ab = int(Log.Zeilen().size());
  Fake.Box.BefehleLeeren();
  Bis([] { return false; }, 60000);
  EXPECT_GE(Stellungen(Fake.Box, 2).size(), 50) << "a try every tick";
  const QStringList Danach = Log.Zeilen().mid(Ab);
  EXPECT_TRUE(Danach.filter(QStringLiteral("XTrnt")).isEmpty()) << Danach.join('\n').toStdString();
  EXPECT_EQ(Log.Zeilen().filter(QStringLiteral("Zentrale lehnt Weiche 2")).size(), 1) << Danach.join('\n').toStdString();
  EXPECT_TRUE(LogBuchForm->Zeilen().contains(Ablehnung)) << LogBuchForm->Zeilen().join('\n').toStdString();
  EXPECT_TRUE(GleisBildLetzterStatus.contains(Ablehnung)) << GleisBildLetzterStatus.toStdString();
  EXPECT_EQ(P.Dialoge.GezeigteTexte().size(), 1) << P.Dialoge.GezeigteTexte().join('\n').toStdString();

  // a click on the plan is echoed as always
  TGleisBildElement *Weiche = GleisBild[9][12];
  ASSERT_TRUE(Weiche && Weiche->MagnetArtNr != 2);
  QTest::mouseClick(Weiche, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(Log.Zeilen().filter(QStringLiteral("XTrnt %1 %2").arg(Weiche->MagnetArtNr).arg(Weiche->Stellung)).size(), 1)
      << Log.Zeilen().mid(Ab).join('\n').toStdString();
  KalvatronForm->SpeedBAutomatic->click();
  NachrichtAnAlle(WM_TRENNEN, 0, 0);
  Bis([&] { return !ProtokolIB1Form->Station.IBVerbunden; }, 3000);
}

// The box refuses every accessory of BR 01's route (power off, 0x06: turnouts 2 and 3, track 1's
// signals 6 and 7) while automatic mode tries it: the first try's refusals come in one box that
// names them all, the later tries open none; the status bar keeps the route's refusal against
// the texts of the route's elements going back to what the box has.
TEST_F(IntelliboxBeispiel, AlleWeichenDerFahrstrasseAbgelehntEineMeldung) {
  AmGleis1Verbinden();
  if (HasFatalFailure()) return;
  TGleisBildElement *dG = Gleis1->HaltestelleElement;
  ASSERT_EQ(dG->MagnetArtNr0, 6);
  ASSERT_EQ(dG->MagnetArtNr1, 7);
  QList<int> Weichen;
  for (const FahrstrasseElement &S : R->FahrstrasseElementListe)
    if (TGleisBildElement *e = GleisBild[S.PosX][S.PosY]; e && e->GleisBildNr >= 62 && e->GleisBildNr <= 77) Weichen << e->MagnetArtNr;
  ASSERT_EQ(Weichen, (QList<int>{2, 3}));
  for (int Nr : {2, 3, 6, 7}) Fake.Box.WeicheAblehnen(Nr, 0x06);
  const QString Box = QStringLiteral("Halt Error abgeschaltet!6 : Weichen 2, 3, 6, 7");
  const QString Ablehnung =
      QStringLiteral("Zentrale lehnt Weiche 2 ab : Halt Error abgeschaltet!6 ; Fahrstrasse aufgehoben : Gleis 1 nach Waldheim");
  P.Dialoge.Erwarte(Box);
  TBusRekorder Bus{"IbBus"};
  KalvatronForm->SpeedBAutomatic->click();
  Br01->ZugAutomaticButton->click();
  ASSERT_TRUE(Bis([&] { return Bus.Anzahl(WM_MAG_ABGELEHNT, 3) > 0 && R->FahrstrasseZustand == 0; }, 3000));
  ASSERT_TRUE(Bis([&] { return P.Dialoge.OffeneErwartungen() == 0; }, 1000)) << P.Dialoge.GezeigteTexte().join('|').toStdString();
  EXPECT_EQ(KalvatronForm->StatusText(2), Ablehnung);

  // the later tries: every accessory sent and refused again, no box, the refusal in the status bar
  Fake.Box.BefehleLeeren();
  Bus.Liste.clear();
  Bis([] { return false; }, 5000);
  EXPECT_GE(Stellungen(Fake.Box, 3).size(), 3);
  EXPECT_GE(Bus.Anzahl(WM_MAG_ABGELEHNT, 7), 3);
  EXPECT_EQ(P.Dialoge.GezeigteTexte(), QStringList{Box});
  EXPECT_EQ(KalvatronForm->StatusText(2), Ablehnung);
  EXPECT_EQ(GleisBildLetzterStatus, Ablehnung);
  KalvatronForm->SpeedBAutomatic->click();
  NachrichtAnAlle(WM_TRENNEN, 0, 0);
  Bis([&] { return !ProtokolIB1Form->Station.IBVerbunden; }, 3000);
}

}  // namespace KALVATRON_DATEI
