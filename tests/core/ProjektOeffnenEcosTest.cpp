// Opening a project with the command station, against the fake ECoS 2: the log lines and
// progress of the log-on, the station's lists, the start window closed by WM_VERBINDENFERTIG.

#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Einstellungen.h"
#include "core/Fenster.h"
#include "core/InfoForm.h"
#include "core/KalvatronForm.h"
#include "core/ProjektDatei.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ProtokolEC2Form.h"
#include "zentralen/ecos/EcosEinstellungen.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Keeps the number of every message handed to NachrichtEmpfangen, in arrival order, so the test
// can ask afterwards whether WM_VERBINDEN or WM_VERBINDENFERTIG went by; it holds only what
// arrived after it was constructed.
class TBusRecorder : public TFenster {
public:
  TBusRecorder() : TFenster(QStringLiteral("BusRecorder"), QStringLiteral("Bus")) {}
  void NachrichtEmpfangen(const TNachricht &N) override { Liste.append(N.Msg); }
  QList<int> Liste;
};

// Lets the sockets work while the virtual clock moves in small steps.
bool Bis(TFakeEcos &F, const std::function<bool()> &Bedingung, qint64 MaxVirtuell = 60000) {
  return BisMitStation(&F, Bedingung, MaxVirtuell);
}

// Each line is a copy, so the caller's list is left as it was; every run of the form dd:dd:dd is
// removed and the rest stays, so "a 12:03:45 b" becomes "a  b" and log lines compare without the
// clock.
QStringList OhneZeit(const QStringList &Zeilen) {
  QStringList r;
  for (QString s : Zeilen) r << s.replace(QRegularExpression("\\d\\d:\\d\\d:\\d\\d"), QString());
  return r;
}

TEST(ProjektOeffnenEcos, MitZentraleBisVerbindenFertig) {
  TFakeEcos Fake;
  ASSERT_TRUE(Fake.Starten());
  Fake.Loks = {{"1000", 3, "BR 01", "DCC28"}, {"1001", 20, "V 200", "MM14"}};
  Fake.Magnetartikel = {{"20000", "5", "Weiche 5", false}};
  Fake.Module = {{100, 16}};

  TTestProgramm p({"Kalvatron"}, false);
  // Every dialog is answered with mrOk, so no modal box stops the test while it waits.
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  // The project works with the ECoS 2; the interface window points at the fake.
  CentraleTyp = WM_ECOS2_PROTOKOL;
  // The project file is written after CentraleTyp is set on the line above, so the file that is
  // written names the ECoS 2.
  ASSERT_TRUE(ProjektDateiSchreiben(ProjektEinstellungenPfad(ProjektName)));
  TEcosVerbindungsDaten D;
  D.LoksImmerEinlesen = true;
  D.MagnetArtImmerEinlesen = true;
  D.Ip = "127.0.0.1";
  D.Port = Fake.Port();
  // The connection file and the live form are given the same address, port and read-always flags.
  EcosVerbindungSchreiben("Data/Verbindung.ec2", QString::fromUtf8("Verbindung mit ECOS 2  erstellt "), D);
  ASSERT_TRUE(ProtokolEC2Form);
  ProtokolEC2Form->EC2Ip = "127.0.0.1";
  ProtokolEC2Form->EC2Port = Fake.Port();
  ProtokolEC2Form->LoksImmerEinlesen = true;
  ProtokolEC2Form->MagnetArtImmerEinlesen = true;

  TBusRecorder bus;
  // The checks right after the click show the state before the log-on has run: the start window is
  // still visible and the button can no longer be clicked.
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  EXPECT_TRUE(ProjektAktiv);
  EXPECT_EQ(CentraleTyp, WM_ECOS2_PROTOKOL);
  EXPECT_TRUE(InfoForm->isVisible());
  EXPECT_EQ(OhneZeit(InfoForm->LogZeilen()).last(), "*  Mit Centrale (Ecos 2) verbinden");
  EXPECT_TRUE(bus.Liste.contains(WM_VERBINDEN));
  EXPECT_FALSE(InfoForm->ProjektVerbindenIB1SpeedBtn->isEnabled());

  // The log-on runs; WM_VERBINDENFERTIG closes the start window.
  ASSERT_TRUE(Bis(Fake, [] { return !InfoForm->isVisible(); })) << InfoForm->LogZeilen().join('\n').toStdString();
  const QStringList l = OhneZeit(InfoForm->LogZeilen());
  EXPECT_TRUE(l.contains("*** Verbunden mit Ecos 2")) << l.join('\n').toStdString();
  EXPECT_EQ(l.last(), "*** Verbindung mit Ecos 2 **");
  EXPECT_EQ(InfoForm->ProgressBar1->value(), 15);
  EXPECT_TRUE(bus.Liste.contains(WM_VERBINDENFERTIG));
  EXPECT_TRUE(Fake.Befehle().contains("queryObjects(10, addr, name)"));
  EXPECT_TRUE(KalvatronForm->isVisible());
  EXPECT_TRUE(KalvatronForm->BearbeitenMenu->menuAction()->isEnabled());
  // The link is dropped and the test waits up to 5000 virtual ms for the fake to see it, so no
  // connection stays open after the test; the result of that wait is not checked.
  NachrichtAnAlle(WM_TRENNEN, WM_ECOS2_PROTOKOL, 0);
  Bis(Fake, [&] { return !Fake.Verbunden(); }, 5000);
}

} // namespace
