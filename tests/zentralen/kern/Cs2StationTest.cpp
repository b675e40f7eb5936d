// The Central Station 2 station kernel on its own, without any window, against the fake station:
// the connect attempts, the window's side of the log-on exchange (the target plays the main window's
// part of it), the requests on the wire, the station's frames as reports, and the disconnect.

#include "BusMitschrift.h"
#include "Cs2StillesZiel.h"
#include "FakeCs2.h"
#include "plattform/Pfade.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/cs2/Cs2Station.h"

#include <QFile>
#include <QTcpSocket>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

std::string Text(const QStringList &L) { return L.join(QStringLiteral(" | ")).toStdString(); }

// One locomotive of the vehicle database as the main window sends it.
struct TDatenbankLok {
  int Adresse;
  int Lokdatenformat;
  int Fahrstufen;
};

class TZiel : public TCs2StationsZiel {
public:
  TCs2Station *Station = nullptr;
  QStringList Meldungen, Infos, Bus, Berichte;
  QList<TCs2Geraet> Geraete;
  QList<int> KontaktSeiten;
  int Unbekannt = 0;
  // The main window's part of the exchange; without locomotives it broadcasts nothing.
  QList<TDatenbankLok> Datenbank;
  int Gleiskontakte = 20;
  // The kernel's broadcasts; the recorder answers them as the main window and the kernel's own
  // window would.
  TBusKernRekorder Rekorder{QStringLiteral("Cs2StationTest")};

  TZiel() {
    Rekorder.BeiEmpfang = [this](const TNachricht &N) {
      switch (N.Msg) {
      case WM_VERBUNDEN:
        Bus << QStringLiteral("WM_VERBUNDEN");
        for (const TDatenbankLok &L : Datenbank) Station->LokDaten1(L.Adresse, L.Lokdatenformat);
        if (!Datenbank.isEmpty()) Station->LokDaten1(999, 0);
        break;
      case WM_GETRENNT: Bus << QStringLiteral("WM_GETRENNT"); break;
      case WM_VERBINDENERROR: Bus << QStringLiteral("WM_VERBINDENERROR %1").arg(N.WParam); break;
      case WM_POWEROFF:
        Bus << QStringLiteral("WM_POWEROFF");
        Station->PowerSetzen(false);
        break;
      case WM_LOK_DATEN_CHANGE_1:
        Bus << QStringLiteral("WM_LOK_DATEN_CHANGE_1");
        for (const TDatenbankLok &L : Datenbank) Station->LokDaten2(L.Adresse, L.Fahrstufen);
        Station->LokDaten2(999, 0);
        break;
      case WM_LOK_DATEN_CHANGE_2:
        Bus << QStringLiteral("WM_LOK_DATEN_CHANGE_2");
        Station->S88Max(4, Gleiskontakte);
        break;
      case WM_S88_ABFRAGE:
        Bus << QStringLiteral("WM_S88_ABFRAGE");
        Station->S88Abfragen();
        break;
      default:
        if (const QString B = Cs2Bericht(N); !B.isEmpty()) Berichte << B;
        break;
      }
    };
  }
  void Meldung(const QString &T) override { Meldungen << T; }
  void MeldungenLeeren() override { Meldungen.clear(); }
  void Info(const QString &T) override { Infos << T; }
  void InfoLeeren() override { Infos.clear(); }
  void CentraleUnbekannt() override { ++Unbekannt; }
  void KontaktSeiteBauen(int Module) override { KontaktSeiten << Module; }
  void GeraetGemeldet(const TCs2Geraet &G) override { Geraete << G; }
  void VerbundenZeigen(const QString &) override {}
  void GetrenntZeigen() override {}
};

struct TAufbau {
  TAufbau() : Station(Ziel) {
    Ziel.Station = &Station;
    EXPECT_TRUE(Fake.Starten());
    Station.CS2Ip = QStringLiteral("127.0.0.1");
    Station.CS2Port = Fake.Port();
  }
  bool Bis(const std::function<bool()> &B, qint64 Max = 20000) { return BisMitCs2(&Fake, B, Max); }
  bool Verbinden() {
    Station.Verbinden();
    return Bis([&] { return Station.CS2Verbunden && Fake.Verbunden(); }, 4000);
  }
  // Until the fake has taken N frames and written its answers.
  bool FramesBis(int N) {
    return Bis([&] { return Fake.Empfangen().size() >= N && Fake.Ausstehend() == 0; }, 2000);
  }
  TFakeCs2 Fake;
  TZiel Ziel;
  TCs2Station Station;
};

QStringList Abfragen(int Anzahl) {
  QStringList L;
  for (int k = 1; k <= Anzahl; ++k) L << Cs2Hex(Cs2RueckmeldungAbfrage(k));
  return L;
}

} // namespace

TEST(Cs2Station, AbgewiesenerPortDreiTakteUndAufgeben) {
  TAufbau A;
  A.Fake.Ablehnen();
  A.Station.Verbinden();
  EXPECT_EQ(Text(A.Ziel.Meldungen), "MessageVERBINDEN WM_CS2_PROTOKOL");
  // Nothing before the first tick at 3 s.
  ASSERT_FALSE(A.Bis([&] { return A.Station.CS2Versuche > 0; }, 2980));
  // Attempts at 3 s and 6 s, each refused; at 9 s given up.
  ASSERT_TRUE(A.Bis([&] { return A.Ziel.Bus.contains("WM_VERBINDENERROR 0"); }, 7000));
  EXPECT_EQ(Text(A.Ziel.Bus), "WM_VERBINDENERROR 4 | WM_VERBINDENERROR 4 | WM_VERBINDENERROR 0");
  EXPECT_EQ(A.Station.CS2Versuche, 3);
  EXPECT_EQ(A.Ziel.Unbekannt, 3);
  ASSERT_EQ(A.Ziel.Infos.size(), 4) << Text(A.Ziel.Infos);
  EXPECT_EQ(A.Ziel.Infos[0], "CS2ClientSocketError!! 1");
  EXPECT_FALSE(A.Ziel.Infos[1].isEmpty()); // the socket's own text
  EXPECT_EQ(A.Ziel.Infos[2], "CS2ClientSocketError!! 2");
  EXPECT_FALSE(A.Station.CS2AnmeldenTimer.Enabled());
  // No further attempt.
  EXPECT_FALSE(A.Bis([&] { return A.Ziel.Bus.size() > 3; }, 6000));
}

TEST(Cs2Station, AnmeldungMitLokdatenUndKontakten) {
  TAufbau A;
  A.Ziel.Datenbank = {{3, 1, 14}, {78, 2, 128}, {5, 3, 27}, {6, 0, 28}, {7, 0, 99}, {1000, 0, 28}};
  A.Fake.Kontakte = {{2, 1}, {16, 1}, {17, 1}};
  A.Station.PowerOnByStart = true;
  // Before the connection nothing leaves.
  A.Station.LokSpeed(3, 10);
  A.Station.PowerSetzen(true);
  ASSERT_TRUE(A.Verbinden());
  EXPECT_EQ(A.Station.CS2Versuche, 1);
  EXPECT_FALSE(A.Station.CS2AnmeldenTimer.Enabled());
  ASSERT_TRUE(A.FramesBis(21));

  // The whole exchange ran inside the connect report; a query for each of the project's 20
  // contacts and then "go" reached the station.
  EXPECT_EQ(Text(A.Ziel.Bus), "WM_VERBUNDEN | WM_LOK_DATEN_CHANGE_1 | WM_LOK_DATEN_CHANGE_2 | WM_S88_ABFRAGE");
  EXPECT_EQ(Text(A.Fake.Frames()), Text(Abfragen(20) << Cs2Hex(Cs2PowerFrame(true))));
  EXPECT_TRUE(A.Fake.PowerAn);
  EXPECT_EQ(A.Ziel.KontaktSeiten, QList<int>{1});
  // The answers: every contact of the project, 17 beyond the first 16 too; then the go's echo.
  ASSERT_TRUE(A.Bis([&] { return A.Ziel.Berichte.size() >= 21; }, 2000));
  QStringList Erwartet;
  for (int k = 1; k <= 20; ++k) Erwartet << QStringLiteral("s88 %1 %2").arg(k).arg(k == 2 || k == 16 || k == 17 ? 1 : 0);
  Erwartet << "power an";
  EXPECT_EQ(Text(A.Ziel.Berichte), Text(Erwartet));
  EXPECT_EQ(A.Ziel.Meldungen.first(), QStringLiteral("MessageVERBINDEN WM_CS2_PROTOKOL"));
  EXPECT_EQ(A.Ziel.Meldungen[1], QStringLiteral("IP 127.0.0.1 verbunden"));
  EXPECT_EQ(A.Ziel.Meldungen.count("MessageRecieveLOK_DATEN_1"), 6);
  EXPECT_EQ(A.Ziel.Meldungen.count("MessageRecieveLOK_DATEN_2"), 6);

  // The table: protocols and steps; the step widths of the station's table, others unchanged.
  const struct {
    int Adresse, Protocol, Fahrstufen, Schrittweite;
  } Tabelle[] = {{3, 1, 14, 77}, {78, 2, 128, 8}, {5, 3, 27, 38}, {6, 0, 28, 37}, {7, 0, 99, 77}, {4, 0, 14, 77}};
  for (const auto &T : Tabelle) {
    const CS2LOKRecord &R = A.Station.CS2LokTabelle[T.Adresse];
    EXPECT_EQ(R.Adresse, T.Adresse);
    EXPECT_EQ(R.Protocol, T.Protocol) << T.Adresse;
    EXPECT_EQ(R.Fahrstufen, T.Fahrstufen) << T.Adresse;
    EXPECT_EQ(R.Schrittweite, T.Schrittweite) << T.Adresse;
  }
  // The list: the test locomotive (address 3) took the data of 3; the others were added, 1000 too.
  QStringList Liste;
  for (const CS2LOKRecord &R : A.Station.CS2LoksVST)
    Liste << QStringLiteral("%1 %2 %3 %4 %5").arg(R.Name).arg(R.Adresse).arg(R.Protocol).arg(R.Fahrstufen).arg(R.Schrittweite).trimmed();
  EXPECT_EQ(Text(Liste), "TestLok 3 1 14 77 | 78 2 128 8 | 5 3 27 38 | 6 0 28 37 | 7 0 99 77 | 1000 0 28 37");

  // Connecting again while connected attempts nothing; its timer stops at its first tick.
  A.Station.Verbinden();
  ASSERT_TRUE(A.Bis([&] { return !A.Station.CS2AnmeldenTimer.Enabled(); }, 3100));
  EXPECT_EQ(A.Fake.Verbindungen(), 1);
  EXPECT_TRUE(A.Station.CS2Verbunden);

  // A second WM_S88_MAX builds nothing more but asks again, all 96; no second "go".
  A.Fake.AufzeichnungLeeren();
  A.Station.S88Max(4, 96);
  ASSERT_TRUE(A.FramesBis(96));
  EXPECT_EQ(Text(A.Fake.Frames()), Text(Abfragen(96)));
  EXPECT_EQ(A.Ziel.KontaktSeiten, QList<int>{1});
}

TEST(Cs2Station, KontaktSeiteNurFuerDieseZentraleUndGanzeModule) {
  const struct {
    int Typ, Kontakte;
    QList<int> Seiten;
  } Faelle[] = {{4, 20, {1}}, {4, 96, {6}}, {4, 15, {0}}, {3, 96, {}}};
  for (const auto &F : Faelle) {
    TZiel Z;
    TCs2Station S(Z);
    Z.Station = &S;
    S.S88Max(F.Typ, F.Kontakte);
    EXPECT_EQ(Z.KontaktSeiten, F.Seiten) << F.Typ << " " << F.Kontakte;
    // Whatever the station type, the queries are broadcast.
    EXPECT_EQ(Text(Z.Bus), "WM_S88_ABFRAGE");
  }
}

TEST(Cs2Station, OhneLokdatenKeinAustauschUndKeinGo) {
  TAufbau A;
  A.Station.PowerOnByStart = true;
  ASSERT_TRUE(A.Verbinden());
  EXPECT_FALSE(A.Bis([&] { return !A.Fake.Empfangen().isEmpty(); }, 500));
  EXPECT_EQ(Text(A.Ziel.Bus), "WM_VERBUNDEN");
  EXPECT_TRUE(A.Ziel.KontaktSeiten.isEmpty());
}

TEST(Cs2Station, FahrenSchaltenUndMeldungenDerZentrale) {
  TAufbau A;
  A.Station.CS2LokTabelle[3].Protocol = 1;
  ASSERT_TRUE(A.Verbinden());

  // Speed: the station's answer to the program's own frame is dropped, the next one reported.
  A.Station.LokSpeed(3, 50);
  ASSERT_TRUE(A.FramesBis(1));
  EXPECT_EQ(A.Fake.Frames().last(), "00 08 03 00 06 00 00 00 03 01 C2 00 00");
  EXPECT_EQ(A.Fake.Speeds.value(0x0003), 450);
  // (the fake's own echo of the frame was the dropped answer)
  A.Fake.Senden(CS2Frame{0x00, 0x09, 0x47, 0x11, 0x06, 0x00, 0x00, 0x00, 0x03, 0x01, 0xC2, 0x00, 0x00});
  ASSERT_TRUE(A.Bis([&] { return !A.Ziel.Berichte.isEmpty(); }, 2000));
  EXPECT_EQ(Text(A.Ziel.Berichte), "speed 3 50");
  EXPECT_FALSE(A.Station.LokSpeedAntwortIgnorieren);

  // Direction forward and back: D4 1, then 2; the station's echoes are answers, not reports.
  A.Fake.AufzeichnungLeeren();
  A.Ziel.Berichte.clear();
  A.Station.LokDir(3, 1);
  A.Station.LokDir(3, 0);
  A.Station.LokFunk(3, 5 * 65536 + 1);
  A.Station.LokSpeed(1000, 112);
  ASSERT_TRUE(A.FramesBis(4));
  EXPECT_EQ(Text(A.Fake.Frames()), "00 0A 03 00 05 00 00 00 03 01 00 00 00 | 00 0A 03 00 05 00 00 00 03 02 00 00 00 | "
                                   "00 0C 03 00 06 00 00 00 03 05 01 00 00 | 00 08 03 00 06 00 00 C3 E8 03 E8 00 00");
  // Its answers: the function answer is reported, the speed answer dropped.
  ASSERT_TRUE(A.Bis([&] { return !A.Ziel.Berichte.isEmpty(); }, 2000));
  EXPECT_EQ(Text(A.Ziel.Berichte), "funk 3 327681");

  // Another client's frames: direction 1, 2, 0 (keep) and 3 (toggle); accessory 12 both ways.
  A.Ziel.Berichte.clear();
  A.Fake.FremderBefehl(0x05, 0xC003, 5, {1});
  A.Fake.FremderBefehl(0x05, 0xC003, 5, {2});
  A.Fake.FremderBefehl(0x05, 0xC003, 5, {0});
  A.Fake.FremderBefehl(0x05, 0xC3E8, 5, {3});
  A.Fake.FremderBefehl(0x05, 0xC3E8, 5, {2});
  A.Fake.FremderBefehl(0x0B, 0x380B, 6, {1, 1});
  A.Fake.FremderBefehl(0x0B, 0x380B, 6, {0, 1});
  A.Fake.Rueckmeldung(5, 1);
  A.Fake.Rueckmeldung(0x0105, 1);
  A.Fake.Rueckmeldung(3, 1, 2); // device 2's contact 3
  ASSERT_TRUE(A.Bis([&] { return A.Ziel.Berichte.size() >= 8; }, 2000));
  EXPECT_EQ(Text(A.Ziel.Berichte), "dir 3 1 | dir 3 0 | dir 1000 0 | mag 12 1 | mag 12 0 | s88 5 1 | s88 261 1 | s88 3 1");
  EXPECT_TRUE(A.Ziel.Infos.contains(QStringLiteral("Rückmeldung Gerät 2 Kontakt 3 : 1")));

  // Accessories: the frame with current on; 0 and 257 send nothing and say so.
  A.Fake.AufzeichnungLeeren();
  A.Ziel.Infos.clear();
  A.Station.Magnet(0, 1);
  A.Station.Magnet(257, 1);
  A.Station.Magnet(12, 1);
  ASSERT_TRUE(A.FramesBis(1));
  EXPECT_EQ(Text(A.Fake.Frames()), "00 16 03 00 06 00 00 38 0B 01 01 00 00");
  EXPECT_EQ(A.Ziel.Infos.size(), 2);

  // Ping: every device answers with its row.
  A.Ziel.Geraete.clear();
  A.Station.Ping();
  A.Fake.PingAntworten();
  ASSERT_TRUE(A.Bis([&] { return A.Ziel.Geraete.size() >= 4; }, 2000));
  EXPECT_EQ(A.Ziel.Geraete[0].ID, "4711");
  EXPECT_EQ(A.Ziel.Geraete[0].Version, 0x0103);
  EXPECT_EQ(A.Ziel.Geraete[0].Geraet, "CS2-GUI (Master)");
  EXPECT_EQ(A.Ziel.Geraete[1].ID, "DF24");
  EXPECT_EQ(A.Ziel.Geraete[1].Version, 295);
  EXPECT_EQ(A.Ziel.Geraete[1].Geraet, "Gleisbox 60112 und 60113");
}

TEST(Cs2Station, GeteilteLesungenUndLeererPufferNachNeuverbindung) {
  TAufbau A;
  ASSERT_TRUE(A.Verbinden());
  // 1 + 12 bytes, then 20 + 6 bytes: whole frames only, the same reports.
  A.Fake.Schnitte({1});
  A.Fake.Rueckmeldung(5, 1);
  A.Fake.Schnitte({20});
  A.Fake.Rueckmeldung(6, 1);
  A.Fake.Rueckmeldung(7, 1);
  ASSERT_TRUE(A.Bis([&] { return A.Ziel.Berichte.size() >= 3; }, 2000));
  EXPECT_EQ(Text(A.Ziel.Berichte), "s88 5 1 | s88 6 1 | s88 7 1");

  // A frame cut by a dropped connection is not joined to the next connection's bytes.
  A.Fake.Roh(QByteArray::fromHex("00234711080000"));
  ASSERT_TRUE(A.Bis([&] { return A.Station.Rest() == 7; }, 2000));
  A.Fake.Trennen();
  ASSERT_TRUE(A.Bis([&] { return !A.Station.CS2Verbunden; }, 2000));
  EXPECT_EQ(A.Ziel.Bus.last(), "WM_GETRENNT");
  EXPECT_EQ(A.Ziel.Meldungen.last(), "Nicht verbunden");
  A.Ziel.Berichte.clear();
  ASSERT_TRUE(A.Verbinden());
  EXPECT_EQ(A.Station.Rest(), 0);
  A.Fake.Rueckmeldung(9, 1);
  ASSERT_TRUE(A.Bis([&] { return !A.Ziel.Berichte.isEmpty(); }, 2000));
  EXPECT_EQ(Text(A.Ziel.Berichte), "s88 9 1");
}

TEST(Cs2Station, TrennenSchaltetAusUndSchliesstNach500ms) {
  TAufbau A;
  ASSERT_TRUE(A.Verbinden());
  A.Ziel.Bus.clear();
  const qint64 Start = TZeitBasis::Instanz().Jetzt();
  A.Station.Trennen();
  ASSERT_TRUE(A.FramesBis(1));
  EXPECT_EQ(Text(A.Fake.Frames()), "00 00 03 00 05 00 00 00 00 00 00 00 00");
  EXPECT_EQ(Text(A.Ziel.Bus), "WM_POWEROFF");
  ASSERT_TRUE(A.Bis([&] { return !A.Station.CS2Verbunden; }, 2000));
  EXPECT_GE(TZeitBasis::Instanz().Jetzt() - Start, TCs2Station::TrennenNachMs);
  EXPECT_EQ(Text(A.Ziel.Bus), "WM_POWEROFF | WM_GETRENNT");
  // Not connected: power and driving send nothing.
  A.Station.PowerSetzen(true);
  A.Station.LokSpeed(3, 1);
  EXPECT_FALSE(A.Station.SocketVerbunden());
}

TEST(Cs2Station, VerbindungsdateiMitStandardwerten) {
  QTemporaryDir Ordner;
  ASSERT_TRUE(Ordner.isValid());
  ProgrammPfadSetzen(Ordner.path());
  {
    TZiel Z;
    TCs2Station S(Z);
    QString PortFehler;
    ASSERT_TRUE(S.Verbindung_Einlesen(PortFehler));
    EXPECT_TRUE(PortFehler.isEmpty());
    EXPECT_EQ(S.CS2Ip, "192.168.1.100");
    EXPECT_EQ(S.CS2Port, 15731);
    QFile F(Ordner.path() + "/Data/Verbindung.cs2");
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    EXPECT_EQ(F.readAll(), QByteArray("00Verbindung mit Central Station 2  erstellt \r\n192.168.1.100\r\n15731\r\n"));
    F.close();
    S.CS2Ip = "10.0.0.7";
    S.CS2Port = 1234;
    ASSERT_TRUE(S.Verbindung_Speichern());
    TCs2Station S2(Z);
    ASSERT_TRUE(S2.Verbindung_Einlesen(PortFehler));
    EXPECT_EQ(S2.CS2Ip, "10.0.0.7");
    EXPECT_EQ(S2.CS2Port, 1234);
  }
  ProgrammPfadSetzen(QString());
}

// The fake as the public document describes the station: a second client beside the program, each
// seeing the other's frames and every answer; station-side driving, functions and power reach
// both; the answers carry the values; an unknown command gets none; an accessory is switched off
// again. (Kernels broadcast on the one bus, so the second client is a plain socket.)
TEST(Cs2Station, ZweiClientsUndWasDieZentraleSelbstMeldet) {
  TAufbau A;
  ASSERT_TRUE(A.Verbinden());
  QTcpSocket Roh;
  QByteArray Gelesen;
  QObject::connect(&Roh, &QTcpSocket::readyRead, [&] { Gelesen += Roh.readAll(); });
  Roh.connectToHost(QStringLiteral("127.0.0.1"), A.Fake.Port());
  ASSERT_TRUE(A.Bis([&] { return A.Fake.Clients() == 2 && Roh.state() == QAbstractSocket::ConnectedState; }, 2000));
  EXPECT_TRUE(A.Station.CS2Verbunden); // the first is not dropped
  auto Frames = [&] {
    QStringList L;
    for (qsizetype i = 0; i + CS2FrameLaenge <= Gelesen.size(); i += CS2FrameLaenge)
      L << QString::fromLatin1(Gelesen.mid(i, CS2FrameLaenge).toHex(' ').toUpper());
    return L;
  };

  // The program drives: the other client sees its frames and the station's answers.
  A.Station.LokDir(3, 0);
  A.Station.LokFunk(3, 2 * 65536 + 1);
  ASSERT_TRUE(A.Bis([&] { return Gelesen.size() >= 4 * CS2FrameLaenge && A.Ziel.Berichte.size() >= 1; }, 2000));
  EXPECT_EQ(Text(Frames()), "00 0A 03 00 05 00 00 C0 03 02 00 00 00 | 00 0B 47 11 05 00 00 C0 03 02 00 00 00 | "
                            "00 0C 03 00 06 00 00 C0 03 02 01 00 00 | 00 0D 47 11 06 00 00 C0 03 02 01 00 00");
  EXPECT_EQ(Text(A.Ziel.Berichte), "funk 3 131073");
  EXPECT_EQ(A.Fake.Richtungen.value(0xC003), 2);
  EXPECT_EQ(A.Fake.Funktionen.value(quint64(0xC003) << 8 | 2), 1);

  // The other client's command reaches the program.
  A.Ziel.Berichte.clear();
  Roh.write(QByteArray::fromHex("000A7B1105 0000C007 01000000"));
  ASSERT_TRUE(A.Bis([&] { return !A.Ziel.Berichte.isEmpty(); }, 2000));
  EXPECT_EQ(Text(A.Ziel.Berichte), "dir 7 1");

  // At the station itself: speed, direction, a function and power reach both.
  A.Ziel.Berichte.clear();
  Gelesen.clear();
  A.Fake.StationSpeed(0xC004, 450);
  A.Fake.StationRichtung(0xC004, 1);
  A.Fake.StationFunktion(0xC004, 0, 1);
  A.Fake.StationPower(true);
  ASSERT_TRUE(A.Bis([&] { return A.Ziel.Berichte.size() >= 4 && Gelesen.size() >= 8 * CS2FrameLaenge; }, 2000));
  EXPECT_EQ(Text(A.Ziel.Berichte), "speed 4 50 | dir 4 1 | funk 4 1 | power an");
  EXPECT_EQ(Frames().size(), 8);
  EXPECT_TRUE(A.Fake.PowerAn);

  // Queries are answered with the values the station keeps; an unknown command gets no answer.
  auto Frage = [&](const char *Hex) {
    Gelesen.clear();
    EXPECT_EQ(QByteArray::fromHex(Hex).size(), CS2FrameLaenge);
    Roh.write(QByteArray::fromHex(Hex));
    A.Bis([&] { return Gelesen.size() >= CS2FrameLaenge; }, 300);
    return Gelesen.toHex(' ').toUpper().toStdString();
  };
  EXPECT_EQ(Frage("000A7B1104 0000C004 00000000"), "00 0B 47 11 05 00 00 C0 04 01 00 00 00");
  EXPECT_EQ(Frage("000C7B1105 0000C004 00000000"), "00 0D 47 11 06 00 00 C0 04 00 01 00 00");
  // (the change of direction at the station stopped the locomotive)
  EXPECT_EQ(Frage("00087B1104 0000C004 00000000"), "00 09 47 11 06 00 00 C0 04 00 00 00 00");
  EXPECT_EQ(Frage("00267B1104 00000001 00000000"), ""); // command 0x13

  // An accessory with current on: the answer, then the switch-off.
  A.Fake.SchaltzeitMs = 50;
  Gelesen.clear();
  A.Station.Magnet(12, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Gelesen.size() >= 3 * CS2FrameLaenge; }, 3000));
  EXPECT_EQ(Gelesen.toHex(' ').toUpper().toStdString(),
            "00 16 03 00 06 00 00 38 0B 01 01 00 00 00 17 47 11 06 00 00 38 0B 01 01 00 00 "
            "00 17 47 11 06 00 00 38 0B 01 00 00 00");
}

}  // namespace KALVATRON_DATEI
