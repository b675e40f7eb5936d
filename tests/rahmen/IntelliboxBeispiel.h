#pragma once
// The sample layout run by the fake Intellibox, for the tests that run it end to end: the program
// started on a copy of the sample whose project names the box and whose connection file names the
// box's pseudo-terminal, the start window's connect, and the clock moved in poll steps while the
// box answers in real time.

#include "BeispielAnlage.h"
#include "FakeIntellibox.h"
#include "IBPollSchritte.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/StationsVerbindung.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/Zug.h"
#include "plattform/Zeitbasis.h"
#include "rahmen/InfoForm.h"
#include "zentralen/ib/ProtokolIB1Form.h"

#include <QCoreApplication>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace Beispiel::Intellibox {

// The exchanges on the line run out (the box answers in real time).
inline void Frei() { EXPECT_TRUE(IBLeitungFrei(ProtokolIB1Form->Station)); }

// Moves the virtual clock in poll steps until the condition holds; each step lets the exchanges
// on the line run out first.
inline bool Bis(const std::function<bool()> &Bedingung, qint64 MaxVirtuell = 20000) {
  return IBBisInPollSchritten(ProtokolIB1Form->Station, Bedingung, MaxVirtuell);
}

// While the box is silent there is nothing on the line to wait for: the clock alone moves on,
// in poll steps, until the condition holds.
inline bool StillBis(const std::function<bool()> &Bedingung, qint64 MaxVirtuell) {
  for (qint64 t = 0; t < MaxVirtuell && !Bedingung(); t += 50) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    TZeitBasis::Instanz().Vorruecken(50);
  }
  return Bedingung();
}

// Contacts 1, 2 and 3 occupied on the box.
inline void Kontakte123(TFakeIntellibox &Fake) { Fake.Box.SensorSetzen(1, 0xE0, 0x00); }

// The program and the fake box, the sample copied for it.
class TStart : public ::testing::Test {
protected:
  // Copies the sample for the box (its connection file naming the box's port, or Port), lets
  // Vorher set the box or the program folder up, and starts the program on the sample.
  void Starten(const std::function<void()> &Vorher = {}, const QString &Port = {}) {
    QString Fehler;
    ASSERT_TRUE(FuerIntelliboxKopieren(P, Fake, &Fehler, Port)) << Fehler.toStdString();
    if (Vorher) Vorher();
    P.Start();
    ASSERT_EQ(CentraleTyp, 0);
  }
  // The start window's connect, until the link is up: the log-on done, what it held sent.
  void Verbinden() {
    InfoForm->ProjektVerbindenIB1SpeedBtn->click();
    ASSERT_TRUE(Bis([] { return StationsVerbindung() == TStationsVerbindung::Oben; }))
        << P.Dialoge.GezeigteTexte().join('\n').toStdString();
  }
  TTestProgramm P{{"Kalvatron"}, false};
  TFakeIntellibox Fake;
};

} // namespace Beispiel::Intellibox
