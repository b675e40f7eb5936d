/*
 * Tests the message broadcast. Each TSonde writes every message it receives into the shared
 * Protokoll list as "Name:MSG(text)" and then runs its optional handler. The handler can broadcast
 * again, keep the text or throw, so the tests can check the order of delivery, that the text
 * outlives the call, and that one failing receiver does not stop the rest. A last test pins the
 * numbers and names of the message constants.
 */
#include "BusRekorder.h"
#include "TestProgramm.h"
#include "rahmen/LogBuchForm.h"
#include "core/Nachrichten.h"

#include <QTextEdit>
#include <gtest/gtest.h>
#include <stdexcept>

namespace KALVATRON_DATEI {

namespace {
// Shared by every probe and every test, so each test clears it before it builds its probes.
QStringList Protokoll;

// Writes "Name:MSG(text)" into the shared protocol, then runs its handler.
class TSonde : public TBusRekorder {
public:
  TSonde(const QString &Name, std::function<void(TSonde &, const TNachricht &)> Handler = {})
      : TBusRekorder(Name) {
    // The lambda captures this, so the probe must outlive every broadcast that can reach it. The
    // handler is moved into the lambda so that it lives as long as the probe does.
    BeiEmpfang = [this, Handler = std::move(Handler)](const TNachricht &N) {
      Protokoll << objectName() + ":" + NachrichtName(N.Msg) + (N.Text.isEmpty() ? "" : "(" + N.Text + ")");
      if (Handler) Handler(*this, N);
    };
  }
  // A slot that a handler can fill, so a test can see what a receiver kept after the broadcast is
  // over.
  QString Behalten;
};
} // namespace

// Delivery is depth first. B's two inner broadcasts reach A, B and C in turn before the outer
// message goes on to C.
TEST(Nachrichten, InnereSendungErreichtAlleVorDerAeusseren) {
  Protokoll.clear();
  TSonde a("A");
  TSonde b("B", [](TSonde &, const TNachricht &N) {
    if (N.Msg == WM_VERBINDENFERTIG) {
      NachrichtAnAlle(WM_LOKVERGLEICHEN, 3, 0);
      NachrichtAnAlle(WM_MAGVERGLEICHEN, 3, 0);
    }
  });
  TSonde c("C");
  NachrichtAnAlle(WM_VERBINDENFERTIG, 0, 0);
  EXPECT_EQ(Protokoll, (QStringList{"A:WM_VERBINDENFERTIG", "B:WM_VERBINDENFERTIG",
                                    "A:WM_LOKVERGLEICHEN", "B:WM_LOKVERGLEICHEN", "C:WM_LOKVERGLEICHEN",
                                    "A:WM_MAGVERGLEICHEN", "B:WM_MAGVERGLEICHEN", "C:WM_MAGVERGLEICHEN",
                                    "C:WM_VERBINDENFERTIG"}));
}

// The sender's string is changed after the call, yet the receiver still holds "Anlage", so what it
// stored was its own copy.
TEST(Nachrichten, TextLebtFuerDieSendungUndWirdKopiert) {
  Protokoll.clear();
  TSonde a("A", [](TSonde &s, const TNachricht &N) {
    if (N.Msg == WM_PROJEKTNAME) s.Behalten = N.Text;
  });
  {
    QString name = "Anlage";
    NachrichtAnAlle(WM_PROJEKTNAME, 0, 3, name);
    name = "anders";
  }
  EXPECT_EQ(a.Behalten, "Anlage");
  EXPECT_EQ(Protokoll, QStringList{"A:WM_PROJEKTNAME(Anlage)"});
}

// A throws on every message. B is still reached, and the exception's text ends up as the log
// book's last line.
TEST(Nachrichten, EinFehlerInEinemFensterStopptDieSendungNicht) {
  TTestProgramm p;
  Protokoll.clear();
  TSonde a("A", [](TSonde &, const TNachricht &) { throw std::runtime_error("kaputt"); });
  TSonde b("B");
  NachrichtAnAlle(WM_MAG, 7, 1);
  EXPECT_TRUE(Protokoll.contains("B:WM_MAG"));
  EXPECT_TRUE(LogBuchForm->Zeilen().last().contains("kaputt"));
}

// The first loop pins each message number as 1024 + n. The second loop counts how many of WM_USER
// + 1 to WM_USER + 70 have a name: 46 of the 70.
TEST(Nachrichten, NummernUndNamen) {
  struct Fall { int Msg; int n; const char *Name; };
  const Fall Faelle[] = {{WM_SHOWPROTOKOL, 1, "WM_SHOWPROTOKOL"}, {WM_PROJEKTNAME, 15, "WM_PROJEKTNAME"},
                         {WM_LOKFUNK, 24, "WM_LOKFUNK"}, {WM_MAGVERGLEICHEN, 55, "WM_MAGVERGLEICHEN"},
                         {WM_S88_CHANGE2, 64, "WM_S88_CHANGE2"}, {WM_DEBUG, 70, "WM_DEBUG"}};
  for (const Fall &f : Faelle) {
    EXPECT_EQ(f.Msg, 1024 + f.n);
    EXPECT_EQ(NachrichtName(f.Msg), QString::fromLatin1(f.Name));
  }
  int benutzt = 0;
  for (int n = 1; n <= 70; ++n) benutzt += NachrichtName(WM_USER + n).isEmpty() ? 0 : 1;
  EXPECT_EQ(benutzt, 46);
}

}  // namespace KALVATRON_DATEI
