// The Intellibox window in the whole program against the fake box on a pseudo-terminal: the bus
// requests of interface 0 reach the box, its reports reach the program, and the window shows the
// log-on (log, status bar, power labels, version panel).

#include "BusRekorder.h"
#include "FakeIntellibox.h"
#include "IBPollSchritte.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/Zug.h"
#include "gleisbild/GleisKontaktListe.h"
#include "plattform/Zeitbasis.h"
#include "rahmen/InfoForm.h"
#include "zentralen/ib/ProtokolIB1Form.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// The exchanges on the line run out (the box answers in real time).
void Frei() { EXPECT_TRUE(IBLeitungFrei(ProtokolIB1Form->Station)); }

// Moves the virtual clock in poll steps until the condition holds (at most MaxVirtuell ms); each
// step lets the exchanges on the line run out first.
bool Bis(const std::function<bool()> &Bedingung, qint64 MaxVirtuell = 20000) {
  return IBBisInPollSchritten(ProtokolIB1Form->Station, Bedingung, MaxVirtuell);
}

struct TAufbau {
  TAufbau() {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, P.Pfad("settings"));
    QString Fehler;
    EXPECT_TRUE(Fake.Starten(&Fehler)) << Fehler.toStdString();
    EXPECT_TRUE(Verbindung_Speichern(P.Pfad("Data/Verbindung.ib1"), Fake.Port(), QStringLiteral("19200")));
    CentraleTyp = WM_IB1_PROTOKOL;
    AnzahlGleiskontakte = 96;
    Zug = new TZug;
    Zug->Adresse = 3;
    Zug->ZugIndex = int(ZugListe.size());
    ZugListe.append(Zug);
  }
  ~TAufbau() {
    ZugListe.removeAll(Zug);
    delete Zug;
  }
  TTestProgramm P;
  TFakeIntellibox Fake;
  TZug *Zug = nullptr;
};

} // namespace

TEST(IntelliboxFenster, AnmeldenFahrenSchaltenMeldenUndAusstecken) {
  TAufbau A;
  TBusRekorder Bus;
  TProtokolIB1Form &W = *ProtokolIB1Form;
  NachrichtAnAlle(WM_POWERONSTART, 0, 1);
  NachrichtAnAlle(WM_VERBINDEN, 0, 0);
  ASSERT_TRUE(Bis([&] { return !Bus.Von(WM_VERBINDENFERTIG).isEmpty(); }));
  EXPECT_EQ(Bus.Von(WM_VERBUNDEN).size(), 1);
  EXPECT_TRUE(W.ProtokolIBMemo->toPlainText().contains(QStringLiteral("ItellyBox / Twin-Center ist verbunden")));
  EXPECT_EQ(W.IB1StatusBar[1]->text(), QStringLiteral("Connected to ") + A.Fake.Port());
  EXPECT_EQ(W.IB1StatusBar[2]->text(), QStringLiteral("IB Serial - 0102030405"));
  EXPECT_EQ(W.Serial->text(), QStringLiteral("0102030405"));
  EXPECT_EQ(W.SPU->text(), QStringLiteral("SPU  2.001"));
  EXPECT_TRUE(A.Fake.Box.Power()) << "power on by the start";
  EXPECT_EQ(W.IB1StatusBar[3]->text(), QStringLiteral("Power - ON"));

  // power off and on from the bus
  // (the answers come in real time, the virtual clock stands: no poll cycle is involved)
  NachrichtAnAlle(WM_POWEROFF, 0, 0);
  EXPECT_TRUE(BisMitStation([&] { return !A.Fake.Box.Power(); }));
  EXPECT_TRUE(BisMitStation([&] { return W.IB1StatusBar[3]->text() == QStringLiteral("Power - OFF"); }));
  NachrichtAnAlle(WM_POWERON, 0, 0);
  EXPECT_TRUE(BisMitStation([&] { return A.Fake.Box.Power(); }));

  // the window's own Go and Stop labels
  QTest::mouseClick(W.PowerOff, Qt::LeftButton);
  EXPECT_TRUE(BisMitStation([&] { return !A.Fake.Box.Power(); }));
  Frei();
  QTest::mouseClick(W.PowerOn, Qt::LeftButton);
  EXPECT_TRUE(BisMitStation([&] { return A.Fake.Box.Power(); }));
  Frei();
  EXPECT_EQ(W.PowerOn->palette().color(QPalette::Window), QColor(Qt::green));

  // driving: the train's state goes out with the next cycle
  A.Zug->Speed = 77;
  A.Zug->Richtung = 1;
  NachrichtAnAlle(WM_LOKSPEED, A.Zug->ZugIndex, 77);
  ASSERT_TRUE(Bis([&] { return A.Fake.Box.Lok(3).Speed == 77; }, 1000));
  EXPECT_EQ(A.Fake.Box.Lok(3).Richtung, 1);
  NachrichtAnAlle(WM_LOKSPEED, 99, 10); // no such train: nothing queued
  EXPECT_TRUE(W.Station.BefehlsQueue.empty());

  // a turnout request goes out at once
  NachrichtAnAlle(WM_MAG, 261, 1);
  EXPECT_TRUE(BisMitStation([&] { return A.Fake.Box.Weiche(261) == 1; }));

  // reports: a contact, a turnout changed by hand
  A.Fake.Box.SensorSetzen(1, 0x80, 0x00);
  A.Fake.Box.WeicheEreignis(12, 0);
  ASSERT_TRUE(Bis([&] { return GleisKontaktListe.Belegt(1); }, 1000));
  EXPECT_FALSE(GleisKontaktListe.Belegt(2));
  ASSERT_TRUE(Bis([&] { return !Bus.Von(WM_MAG_CHANGE).isEmpty(); }, 1000));
  EXPECT_EQ(Bus.Von(WM_MAG_CHANGE).first().WParam, 12);
  EXPECT_EQ(Bus.Von(WM_MAG_CHANGE).first().LParam, 0);

  // another interface's requests are not this window's
  CentraleTyp = WM_ECOS2_PROTOKOL;
  NachrichtAnAlle(WM_POWEROFF, 0, 0);
  EXPECT_TRUE(A.Fake.Box.Power());
  CentraleTyp = WM_IB1_PROTOKOL;

  // unplugged: the link is lost, WM_GETRENNT
  A.Fake.Ausstecken();
  ASSERT_TRUE(Bis([&] { return !Bus.Von(WM_GETRENNT).isEmpty(); }, 5000));
  EXPECT_FALSE(W.Station.IBVerbunden);
}

TEST(IntelliboxFenster, TrennenSchaltetAusUndMeldetGetrennt) {
  TAufbau A;
  TBusRekorder Bus;
  NachrichtAnAlle(WM_VERBINDEN, 0, 0);
  ASSERT_TRUE(Bis([&] { return !Bus.Von(WM_VERBINDENFERTIG).isEmpty(); }));
  A.Fake.Box.PowerSetzen(true);
  ASSERT_TRUE(Bis([&] { return ProtokolIB1Form->Station.IBPowerAn; }, 1000));
  NachrichtAnAlle(WM_TRENNEN, 0, 0);
  EXPECT_TRUE(BisMitStation([&] { return !A.Fake.Box.Power(); })) << "the disconnect's WM_POWEROFF switches off";
  ASSERT_TRUE(Bis([&] { return !Bus.Von(WM_GETRENNT).isEmpty(); }, 2000));
  EXPECT_EQ(ProtokolIB1Form->IB1StatusBar[0]->text(), QStringLiteral("Nicht verbunden"));
  EXPECT_TRUE(ProtokolIB1Form->ProtokolIBMemo->toPlainText().endsWith(QStringLiteral("Nicht verbunden")));
}

TEST(IntelliboxFenster, FehlenderPortZeigtDieMeldungUndDasFenster) {
  TAufbau A;
  TBusRekorder Bus;
  ASSERT_TRUE(Verbindung_Speichern(A.P.Pfad("Data/Verbindung.ib1"), QStringLiteral("ttyKeinPort"), QStringLiteral("19200")));
  const QString Text = QStringLiteral("ttyKeinPort Existiert nicht !!\r Bitte Comport Auswählen");
  A.P.Dialoge.Erwarte(QStringLiteral("ttyKeinPort Existiert nicht !!"));
  // the main window's own message on WM_VERBINDENERROR
  A.P.Dialoge.Erwarte(QStringLiteral("Zentrale könnte nich verbunden werden!!"));
  NachrichtAnAlle(WM_VERBINDEN, 0, 0);
  EXPECT_EQ(ProtokolIB1Form->IB1StatusBar[1]->text(), QStringLiteral("Connecting..."));
  TZeitBasis::Instanz().Vorruecken(3000);
  EXPECT_EQ(A.P.Dialoge.OffeneErwartungen(), 0);
  EXPECT_EQ(ProtokolIB1Form->IB1StatusBar[1]->text(), QStringLiteral("Port fehlt: ttyKeinPort"));
  EXPECT_EQ(A.P.Dialoge.GezeigteTexte().value(0), Text);
  EXPECT_EQ(Bus.Von(WM_VERBINDENERROR).size(), 1);
  EXPECT_TRUE(ProtokolIB1Form->isVisible());
  EXPECT_FALSE(ProtokolIB1Form->Station.IB1AnmeldenTimer.Enabled());
}

TEST(IntelliboxFenster, StummeBoxBeimAnmeldenZeigtKeineVerbindung) {
  TAufbau A;
  TBusRekorder Bus;
  A.Fake.Box.StoerungSetzen(0xA0, TFakeIntelliboxModell::TStoerung::Stille, 5);
  A.P.Dialoge.Erwarte(QStringLiteral("Zentrale könnte nich verbunden werden!!"));
  NachrichtAnAlle(WM_VERBINDEN, 0, 0);
  ASSERT_TRUE(Bis([&] { return !Bus.Von(WM_VERBINDENERROR).isEmpty(); }, 15000));
  EXPECT_EQ((*ProtokolIB1Form).IB1StatusBar[1]->text(), QStringLiteral("Keine Antwort von ") + A.Fake.Port());
  EXPECT_EQ((*ProtokolIB1Form).VerbindenButton->text(), QStringLiteral("&Mit Zentrale verbinden"));
  EXPECT_EQ(A.Fake.Box.BefehleMit(0xA0).size(), 2) << "the version is asked twice";
  EXPECT_EQ(A.P.Dialoge.OffeneErwartungen(), 0);
}

// A box unplugged between the version step and the log-on's last step: the log-on ends as a
// failed one. The start window says so, its station button connects again, the log-on timer is
// off and the start window's last step (hiding it) never comes.
TEST(IntelliboxFenster, VerlustWaehrendDerAnmeldungBeendetSieAlsMisslungen) {
  TAufbau A;
  TBusRekorder Bus;
  ProjektAktiv = true; // as after the opening with the station
  InfoForm->show();
  NachrichtAnAlle(WM_VERBINDEN, 0, 0);
  ASSERT_TRUE(Bis([&] { return !Bus.Von(WM_VERBUNDEN).isEmpty(); }));
  ASSERT_EQ(InfoForm->StationsZustand(), TStationsZustand::Anmelden);
  A.Fake.Ausstecken();
  ASSERT_TRUE(Bis([&] { return !Bus.Von(WM_GETRENNT).isEmpty(); }, 5000));
  EXPECT_TRUE(Bus.Von(WM_VERBINDENFERTIG).isEmpty()) << "lost before the log-on's step 4";
  EXPECT_FALSE(ProtokolIB1Form->Station.IB1AnmeldenTimer.Enabled());
  EXPECT_FALSE(ProtokolIB1Form->Station.IBVerbunden);
  EXPECT_EQ(InfoForm->StationsZustand(), TStationsZustand::Getrennt);
  EXPECT_TRUE(InfoForm->LogZeilen().last().endsWith(QStringLiteral("bei der Anmeldung verloren")))
      << InfoForm->LogZeilen().join('\n').toStdString();
  EXPECT_TRUE(InfoForm->ProjektVerbindenIB1SpeedBtn->isEnabled());
  EXPECT_TRUE(InfoForm->isVisible());
  ProjektAktiv = false;
}

}  // namespace KALVATRON_DATEI
