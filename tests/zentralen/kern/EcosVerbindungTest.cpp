// The ECoS link's answer deadline against the fake station, on the virtual clock: a chunk that the
// station leaves unanswered holds the next one back for AntwortFristMs counted from the last line
// of a reply; events and noise in between do not keep it waiting, a reply still arriving does
// (but not a disconnect).

#include "EchtWarten.h"
#include "FakeEcos.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/ecos/EcosVerbindung.h"

#include <gtest/gtest.h>

#include <functional>

namespace KALVATRON_DATEI {

namespace {

struct TLink {
  TFakeEcos Fake;
  TEcosVerbindung Verbindung;
  QList<int> KeineAntwort; // the open commands of each report
  TLink() {
    QObject::connect(&Verbindung, &TEcosVerbindung::KeineAntwort, &Verbindung,
                     [this](int Offen) { KeineAntwort << Offen; });
  }
  bool Bis(const std::function<bool()> &Bedingung, qint64 Max) { return BisMitStation(&Fake, Bedingung, Max); }
  bool Verbinden() {
    if (!Fake.Starten()) return false;
    Verbindung.Verbinden(QStringLiteral("127.0.0.1"), Fake.Port());
    return Bis([&] { return Verbindung.IstVerbunden() && Fake.Verbunden(); }, 2000);
  }
  bool Angekommen(const QString &Befehl) const { return Fake.Befehle().contains(Befehl); }
};

qint64 Jetzt() { return TZeitBasis::Instanz().Jetzt(); }

} // namespace

// While the first command waits for its reply, the station sends what the case says every 300 ms;
// the second command, queued once the first has left, goes when the first is answered or the
// deadline has run out.
TEST(EcosVerbindung, AntwortFristZaehltNurZeilenEinerAntwort) {
  struct TFall {
    const char *Was;
    // What the station sends at its n-th 300 ms beat (n from 1); empty: nothing.
    std::function<QByteArray(int n)> Senden;
    qint64 FruehestensMs, SpaetestensMs; // when the second command arrives, from the first's write
    QList<int> KeineAntwort;
  };
  const QList<TFall> Faelle = {
      {"Events", [](int) { return QByteArray("<EVENT 100>\n100 state[0x1]\n<END 0 (OK)>\n"); },
       TEcosVerbindung::AntwortFristMs, TEcosVerbindung::AntwortFristMs + 200, {1}},
      {"Zeilen ausserhalb eines Blocks", [](int) { return QByteArray("ECoS bereit\n\n"); },
       TEcosVerbindung::AntwortFristMs, TEcosVerbindung::AntwortFristMs + 200, {1}},
      // A reply whose lines come 1.5 s apart: each restarts the deadline; its end line answers.
      {"lange Antwort",
       [](int n) -> QByteArray {
         if (n == 5) return "<REPLY get(1010, addr)>\n";
         if (n == 10) return "1010 addr[3]\n";
         if (n == 15) return "1010 name[\"V 200\"]\n";
         if (n == 20) return "<END 0 (OK)>\n";
         return {};
       },
       6000, 6200, {}},
      // An event inside the reply is no line of it: the deadline counts from the header.
      {"Event in der Antwort",
       [](int n) -> QByteArray {
         if (n == 1) return "<REPLY get(1010, addr)>\n";
         if (n > 1) return "<EVENT 100>\n100 state[0x1]\n<END 0 (OK)>\n";
         return {};
       },
       300 + TEcosVerbindung::AntwortFristMs, 300 + TEcosVerbindung::AntwortFristMs + 200, {1}},
  };
  for (const TFall &F : Faelle) {
    TLink L;
    ASSERT_TRUE(L.Verbinden()) << F.Was;
    L.Fake.NichtAntworten(QStringLiteral("get(1010, addr)"));
    ASSERT_TRUE(L.Verbindung.Senden(QStringLiteral("get(1010, addr)")));
    const qint64 T0 = Jetzt();
    ASSERT_TRUE(L.Bis([&] { return L.Angekommen("get(1010, addr)"); }, 200)) << F.Was;
    ASSERT_TRUE(L.Verbindung.Senden(QStringLiteral("get(1011, addr)")));
    qint64 Ankunft = -1;
    for (int n = 1; n <= 40 && Ankunft < 0; ++n) {
      const qint64 Takt = T0 + 300 * n;
      L.Bis([&] {
        if (Ankunft < 0 && L.Angekommen("get(1011, addr)")) Ankunft = Jetzt() - T0;
        return Jetzt() >= Takt;
      }, 400);
      if (Ankunft < 0 && L.Angekommen("get(1011, addr)")) Ankunft = Jetzt() - T0;
      const QByteArray B = F.Senden(n);
      if (Ankunft < 0 && !B.isEmpty()) L.Fake.Roh(B);
    }
    EXPECT_GE(Ankunft, F.FruehestensMs) << F.Was;
    EXPECT_LE(Ankunft, F.SpaetestensMs) << F.Was;
    EXPECT_EQ(L.KeineAntwort, F.KeineAntwort) << F.Was;
  }
}

// The commands of one action (a control request and its set) leave in one piece at once: the set
// does not wait for the request's reply, however long the station takes. A burst still goes in
// chunks of whole commands of at most 1024 bytes, one unanswered at a time.
TEST(EcosVerbindung, BefehleEinerAktionGehenZusammen) {
  TLink L;
  L.Fake.WieStationLesen = true;
  ASSERT_TRUE(L.Verbinden());
  L.Fake.NichtAntworten(QStringLiteral("request(20000, control)"));
  ASSERT_TRUE(L.Verbindung.Senden(QStringLiteral("request(20000, control)")));
  ASSERT_TRUE(L.Verbindung.Senden(QStringLiteral("set(20000, state[1])")));
  EXPECT_EQ(L.Verbindung.Unbeantwortet(), 2);
  EXPECT_EQ(L.Verbindung.Ausstehend(), 0);
  ASSERT_TRUE(L.Bis([&] { return L.Fake.Befehle().size() == 2; }, 50));
  EXPECT_EQ(L.Fake.Lesungen(), QList<QByteArray>{"request(20000, control)\nset(20000, state[1])\n"});

  // A burst behind an unanswered chunk: whole commands, chunks within the station's buffer.
  L.Fake.AufzeichnungLeeren();
  QStringList Gesendet;
  for (int i = 0; i < 150; ++i) Gesendet << QStringLiteral("get(%1, addr)").arg(1000 + i);
  for (const QString &B : Gesendet) ASSERT_TRUE(L.Verbindung.Senden(B));
  ASSERT_TRUE(L.Bis([&] { return L.Fake.Befehle().size() == 150; }, 10000));
  EXPECT_EQ(L.Fake.Befehle(), Gesendet);
  EXPECT_GE(L.Fake.Lesungen().size(), 3);
  for (const QByteArray &B : L.Fake.Lesungen()) {
    EXPECT_LE(B.size(), TFakeEcos::StationsPuffer);
    EXPECT_TRUE(B.endsWith('\n'));
  }
  EXPECT_TRUE(L.Fake.Verworfen().isEmpty());
}

// A disconnect while the chunk on its way waits for a reply that never ends (the station sends its
// lines at full speed and answers no command any more): while closing, the deadline counts from
// the chunk's writing, not from the reply's lines, and once it has run out every further chunk of
// the disconnect leaves without waiting; then the link closes. The clock moves on only while the
// deadline runs: before it has run out nothing of the disconnect has left, after it the clock
// stands still while the chunks and the close go their way in real time.
TEST(EcosVerbindung, TrennenWartetNichtAufEineAntwortOhneEnde) {
  TLink L;
  ASSERT_TRUE(L.Verbinden());
  const QString Abfrage = QStringLiteral("queryObjects(10, addr, name)");
  L.Fake.NichtAntworten(Abfrage);
  ASSERT_TRUE(L.Verbindung.Senden(Abfrage));
  const qint64 T0 = Jetzt(); // the chunk's writing, or later
  ASSERT_TRUE(L.Bis([&] { return L.Angekommen(Abfrage); }, 200));
  L.Fake.Stumm = true;
  L.Fake.Roh("<REPLY " + Abfrage.toUtf8() + ">\n");
  ASSERT_TRUE(L.Bis([&] { return L.Fake.Ausstehend() == 0; }, 100));
  QByteArray Zeilen;
  for (int i = 0; i < 100; ++i) Zeilen += "1000 name[\"BR 01\"] addr[" + QByteArray::number(i) + "]\n";
  L.Fake.Fluten(Zeilen);
  QStringList Freigaben; // four chunks
  for (int i = 0; i < 150; ++i) Freigaben << QStringLiteral("release(%1, control)").arg(1000 + i);
  for (const QString &B : Freigaben) ASSERT_TRUE(L.Verbindung.Senden(B));
  L.Verbindung.Schliessen();
  auto Freigegeben = [&] { return L.Fake.Befehle().mid(1); };
  // Up to the deadline (counted from the chunk's writing at the latest at T0) in steps of 50 ms:
  // nothing of the disconnect leaves, the link stays.
  while (Jetzt() + 50 < T0 + TEcosVerbindung::AntwortFristMs) {
    TZeitBasis::Instanz().Vorruecken(50);
    EchtWarten(5, [] { return false; });
    ASSERT_TRUE(Freigegeben().isEmpty()) << "left " << Jetzt() - T0 << " ms after the chunk, before its deadline";
    ASSERT_TRUE(L.Verbindung.IstVerbunden());
  }
  // The deadline runs out: every chunk of the disconnect leaves and the link closes, with no more
  // time on the clock.
  TZeitBasis::Instanz().Vorruecken(T0 + TEcosVerbindung::AntwortFristMs - Jetzt());
  EXPECT_TRUE(EchtWarten(20000, [&] { return Freigegeben() == Freigaben; })) << Freigegeben().size();
  EXPECT_TRUE(EchtWarten(20000, [&] { return !L.Verbindung.IstVerbunden() && !L.Fake.Verbunden(); }));
  L.Fake.FlutBeenden();
  EXPECT_EQ(Freigegeben().join(QLatin1Char(' ')).toStdString(), Freigaben.join(QLatin1Char(' ')).toStdString());
  EXPECT_EQ(L.KeineAntwort, QList<int>{1});
}

}  // namespace KALVATRON_DATEI
