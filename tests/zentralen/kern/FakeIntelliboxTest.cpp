// The fake Intellibox answers as the public P50X description says: the tests of the link are only as
// good as the box they talk to. One run of commands, each with the bytes the box must send back.

#include "FakeIntellibox.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <functional>

namespace KALVATRON_DATEI {

namespace {

struct TSchritt {
  const char *Was;
  std::function<void(TFakeIntelliboxModell &)> Vorher; // what others do on the layout first
  const char *Befehl;                                  // hex, with the lead-in
  const char *Antwort;                                 // hex
};

TEST(FakeIntellibox, AntwortetWieP50x) {
  using M = TFakeIntelliboxModell;
  const TSchritt Schritte[] = {
      {"track power on at start", nullptr, "78a2", "08"},
      {"XNOP", nullptr, "78c4", "00"},
      {"XHalt", nullptr, "78a5", "00"},
      {"halt keeps the power, with the halt flag", nullptr, "78a2", "18"},
      {"XLok while halted: taken, speed 0", nullptr, "7880030032e0", "41"},
      {"XPwrOn ends the halt", nullptr, "78a7", "00"},
      {"status after XPwrOn", nullptr, "78a2", "08"},
      {"XLok", nullptr, "7880030032f1", "00"},
      {"XLokSts: speed, direction / light / F1..F4, F5..F8", nullptr, "78840300", "00323100"},
      {"XLokSts of a locomotive the box never drove", nullptr, "78844d00", "0a"},
      {"XPwrOff", nullptr, "78a6", "00"},
      {"status with power off", nullptr, "78a2", "00"},
      {"XLok with power off: taken, not run", nullptr, "7880030032e0", "42"},
      {"XTrnt with power off", nullptr, "789005c0", "06"},
      {"XPwrOn", nullptr, "78a7", "00"},
      {"XTrnt 2041: no turnout of this protocol", nullptr, "7890f9c7", "0e"},
      {"XTrnt 0: a bad parameter", nullptr, "789000c0", "02"},
      {"XLok 10240: no locomotive of this protocol", nullptr, "7880002832e0", "0c"},
      {"XLok 0: a bad parameter", nullptr, "7880000032e0", "02"},
      {"a sensor changes", [](M &B) { B.SensorSetzen(2, 0x80, 0x00); }, "78c8", "04"},
      {"XEvtSen", nullptr, "78cb", "02800000"},
      {"nothing new", nullptr, "78c8", "00"},
      {"XSensOff", nullptr, "7899", "00"},
      {"after XSensOff the occupied modules are new", nullptr, "78c8", "04"},
      {"XEvtSen after XSensOff", nullptr, "78cb", "02800000"},
      {"overheating: XEvent's second byte", [](M &B) { B.HeissSetzen(true); }, "78c8", "8020"},
      {"status of a hot box", nullptr, "78a2", "0c"},
      {"a power off from a handheld", [](M &B) { B.PowerSetzen(false); }, "78c8", "08"},
      {"an unknown opcode gets no answer", nullptr, "78ee", ""},
  };
  TFakeIntelliboxModell Box;
  qint64 Ms = 0;
  for (const TSchritt &S : Schritte) {
    SCOPED_TRACE(S.Was);
    if (S.Vorher) S.Vorher(Box);
    EXPECT_EQ(Box.Eingang(QByteArray::fromHex(S.Befehl), Ms += 10).toHex(), QByteArray(S.Antwort));
  }
  EXPECT_EQ(Box.Lok(3).Speed, 0) << "a command taken with power off leaves the locomotive stopped";
  EXPECT_EQ(Box.Weiche(5), -1) << "nothing switched with power off";
}

// A program that starts the box on a pseudo-terminal and exits without tearing down (as a
// benchmark's _Exit does) leaves no socat behind.
bool ProzessLebt(qint64 Pid) {
  QFile Stat(QStringLiteral("/proc/%1/stat").arg(Pid));
  if (!Stat.open(QIODevice::ReadOnly)) return false;
  const QByteArray Zeile = Stat.readAll();
  const int Klammer = Zeile.lastIndexOf(')');
  return Klammer > 0 && Zeile.mid(Klammer + 2, 1) != "Z"; // a zombie has ended
}

TEST(FakeIntellibox, SocatEndetMitDemProgrammAuchOhneAufraeumen) {
  const QTemporaryDir Ordner;
  ASSERT_TRUE(Ordner.isValid());
  // The death test's child runs this test again from its start: it keeps the parent's file.
  if (qEnvironmentVariableIsEmpty("KALVATRON_SOCAT_PID_DATEI"))
    qputenv("KALVATRON_SOCAT_PID_DATEI", Ordner.filePath(QStringLiteral("socat.pid")).toLocal8Bit());
  const QString Datei = QString::fromLocal8Bit(qgetenv("KALVATRON_SOCAT_PID_DATEI"));
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        auto *Fake = new TFakeIntellibox; // never deleted: the program ends without tearing down
        QString Fehler;
        if (!Fake->Starten(&Fehler)) std::_Exit(2);
        QFile F(QString::fromLocal8Bit(qgetenv("KALVATRON_SOCAT_PID_DATEI")));
        if (!F.open(QIODevice::WriteOnly) || F.write(QByteArray::number(Fake->SocatPid())) <= 0) std::_Exit(3);
        F.close();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  qunsetenv("KALVATRON_SOCAT_PID_DATEI");
  QFile F(Datei);
  ASSERT_TRUE(F.open(QIODevice::ReadOnly)) << "the child wrote no socat pid";
  const qint64 Pid = F.readAll().toLongLong();
  ASSERT_GT(Pid, 0);
  const QDeadlineTimer Frist(5000);
  while (ProzessLebt(Pid) && !Frist.hasExpired()) QThread::msleep(10);
  const bool Lebt = ProzessLebt(Pid);
  if (Lebt) ::kill(pid_t(Pid), SIGKILL); // no leftover from a failed run either
  EXPECT_FALSE(Lebt) << "socat " << Pid << " outlived the program that started it";
}

} // namespace

}  // namespace KALVATRON_DATEI
