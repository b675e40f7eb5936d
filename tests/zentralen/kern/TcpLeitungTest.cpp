// The stations' TCP link: a close does not wait on the socket; the bytes written still leave in
// the background, and a station that takes them too slowly is given up after the deadline; giving
// up a connected link reports the disconnect or not, as the link was made.

#include "EchtWarten.h"
#include "zentralen/TcpLeitung.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace KALVATRON_DATEI {

namespace {

// A listening socket on a free loopback port for one connection; Port is its port.
int LoopbackHoerer(quint16 &Port) {
  const int H = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in A{};
  A.sin_family = AF_INET;
  A.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(H, reinterpret_cast<sockaddr *>(&A), sizeof A);
  socklen_t L = sizeof A;
  getsockname(H, reinterpret_cast<sockaddr *>(&A), &L);
  Port = ntohs(A.sin_port);
  listen(H, 1);
  return H;
}

// A station on loopback that reads a small portion every few milliseconds, in its own thread.
class TLangsameStation {
public:
  TLangsameStation() {
    FHoerer = LoopbackHoerer(Port);
    FLeser = std::thread([this] {
      const int S = accept(FHoerer, nullptr, nullptr);
      if (S < 0) return;
      char Puffer[4096];
      while (!FEnde) {
        const ssize_t n = recv(S, Puffer, sizeof Puffer, MSG_DONTWAIT);
        if (n == 0) break;
        if (n > 0) Gelesen += n;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      close(S);
    });
  }
  ~TLangsameStation() {
    FEnde = true;
    shutdown(FHoerer, SHUT_RDWR);
    close(FHoerer);
    FLeser.join();
  }
  quint16 Port = 0;
  std::atomic<qint64> Gelesen{0};

private:
  int FHoerer = -1;
  std::atomic<bool> FEnde{false};
  std::thread FLeser;
};

// The link, connected to the slow station.
class TcpLeitung : public ::testing::Test {
protected:
  void SetUp() override {
    bool Verbunden = false;
    Link.BeiVerbunden = [&] { Verbunden = true; };
    Link.Verbinden(QStringLiteral("127.0.0.1"), Station.Port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Verbunden; }, 5000));
    Link.BeiVerbunden = nullptr;
  }
  void TearDown() override { Link.Abbrechen(); }
  TLangsameStation Station;
  TTcpLeitung Link{TTcpLeitung::Abbruch::Still};
};

TEST_F(TcpLeitung, DasSchliessenWartetNichtUndGibtNachSeinerFristAuchEineLangsameStationAuf) {
  int Getrennt = 0;
  Link.BeiGetrennt = [&] { ++Getrennt; };
  // Far more than the station takes in the deadline (at most 4 MB/s), and more than the system's
  // buffers hold, so the bytes are still leaving when the time is up.
  Link.Schreiben(QByteArray(32 * 1024 * 1024, 'x'));
  QElapsedTimer Uhr;
  Uhr.start();
  Link.Schliessen();
  EXPECT_LT(Uhr.elapsed(), TTcpLeitung::SchliessenFristMs / 4) << "the close waited on the socket";
  EXPECT_EQ(Getrennt, 0) << "the bytes were not given their time";

  ASSERT_TRUE(QTest::qWaitFor([&] { return Getrennt > 0; }, 8 * TTcpLeitung::SchliessenFristMs));
  const qint64 Dauer = Uhr.elapsed();
  EXPECT_GE(Dauer, TTcpLeitung::SchliessenFristMs / 2) << "the bytes were not waited for";
  EXPECT_LT(Dauer, 4 * TTcpLeitung::SchliessenFristMs) << "the close went on past its deadline";
  EXPECT_EQ(Getrennt, 1);
  EXPECT_FALSE(Link.IstVerbunden());
  EXPECT_GT(Station.Gelesen.load(), 0) << "nothing reached the station";
}

TEST_F(TcpLeitung, DasSchliessenLaesstDieLetztenBytesHinausUndMeldetDannDieTrennung) {
  int Getrennt = 0;
  Link.BeiGetrennt = [&] { ++Getrennt; };
  // The power-off frame of a disconnect: 13 bytes, all of them before the close.
  Link.Schreiben(QByteArray(13, '\0'));
  QElapsedTimer Uhr;
  Uhr.start();
  Link.Schliessen();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Getrennt > 0; }, 5000));
  EXPECT_LT(Uhr.elapsed(), TTcpLeitung::SchliessenFristMs / 2) << "a close with nothing left waited";
  EXPECT_TRUE(QTest::qWaitFor([&] { return Station.Gelesen == 13; }, 5000)) << Station.Gelesen.load();
}

// A station on loopback that sends Gesamt bytes (byte i is i % 251) as fast as the link takes them,
// from its own thread, then closes; Gesendet counts what its system took.
class TFlutStation {
public:
  static constexpr qint64 Gesamt = 16 * 1024 * 1024;
  TFlutStation() {
    FHoerer = LoopbackHoerer(Port);
    FSender = std::thread([this] {
      const int S = accept(FHoerer, nullptr, nullptr);
      if (S < 0) return;
      // a small send buffer of its own: what the station's system holds does not hide the link's
      const int Puffer = 64 * 1024;
      setsockopt(S, SOL_SOCKET, SO_SNDBUF, &Puffer, sizeof Puffer);
      QByteArray Block(64 * 1024, '\0');
      while (!FEnde && Gesendet < Gesamt) {
        const qint64 Ab = Gesendet;
        for (int i = 0; i < Block.size(); ++i) Block[i] = char((Ab + i) % 251);
        const ssize_t n = send(S, Block.constData(), size_t(std::min<qint64>(Block.size(), Gesamt - Ab)), MSG_NOSIGNAL);
        if (n <= 0) break;
        Gesendet += n;
      }
      close(S);
    });
  }
  ~TFlutStation() {
    FEnde = true;
    shutdown(FHoerer, SHUT_RDWR);
    close(FHoerer);
    FSender.join();
  }
  quint16 Port = 0;
  std::atomic<qint64> Gesendet{0};

private:
  int FHoerer = -1;
  std::atomic<bool> FEnde{false};
  std::thread FSender;
};

// While receiving is paused the link takes no more than its bound from the system, so TCP makes
// the station wait: of a flood far larger than the bound and the systems' buffers together, the
// station gets out only a little while the link holds still. Resumed, every byte arrives, in order.
TEST(TcpLeitungEmpfang, AngehaltenNimmtDieLeitungNurBisZuIhrerGrenzeAn) {
  TFlutStation Station;
  TTcpLeitung Link(TTcpLeitung::Abbruch::Still);
  QByteArray Empfangen;
  bool Verbunden = false;
  Link.BeiVerbunden = [&] { Verbunden = true; };
  Link.BeiEmpfang = [&](const QByteArray &B) { Empfangen += B; };
  Link.EmpfangAnhalten(true);
  Link.Verbinden(QStringLiteral("127.0.0.1"), Station.Port);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Verbunden; }, 5000));
  // a second of the event loop with receiving paused: bound, window and buffers hold well under
  // 4 MiB; a link that read everything would let the whole flood through
  const qint64 Grenze = 4 * 1024 * 1024;
  static_assert(TTcpLeitung::EmpfangsPuffer < Grenze / 8);
  EXPECT_FALSE(EchtWarten(1000, [&] { return Station.Gesendet.load() > Grenze; })) << Station.Gesendet.load();
  EXPECT_TRUE(Empfangen.isEmpty()) << "handed on while paused";
  Link.EmpfangAnhalten(false);
  ASSERT_TRUE(EchtWarten(30000, [&] { return Empfangen.size() >= TFlutStation::Gesamt; })) << Empfangen.size();
  EXPECT_EQ(Empfangen.size(), TFlutStation::Gesamt);
  qint64 Falsch = -1;
  for (qint64 i = 0; i < Empfangen.size() && Falsch < 0; ++i)
    if (Empfangen[i] != char(i % 251)) Falsch = i;
  EXPECT_EQ(Falsch, -1) << "byte out of order";
  Link.Abbrechen();
}

TEST(TcpLeitungAbbruch, GibtEineVerbundeneLeitungAufUndMeldetDieTrennungWieVereinbart) {
  struct Fall {
    TTcpLeitung::Abbruch Art;
    int Trennungen;
  };
  for (const Fall &F : {Fall{TTcpLeitung::Abbruch::MeldetTrennung, 1}, Fall{TTcpLeitung::Abbruch::Still, 0}}) {
    TLangsameStation Station;
    TTcpLeitung Link(F.Art);
    bool Verbunden = false;
    int Getrennt = 0;
    Link.BeiVerbunden = [&] { Verbunden = true; };
    Link.BeiGetrennt = [&] { ++Getrennt; };
    Link.Verbinden(QStringLiteral("127.0.0.1"), Station.Port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Verbunden; }, 5000));
    Link.Schreiben(QByteArray(100, 'x'));
    Link.Abbrechen();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Link.IstVerbunden());
    EXPECT_EQ(Link.ZuSchreiben(), 0) << "the write buffer is dropped";
    EXPECT_EQ(Getrennt, F.Trennungen) << "option " << int(F.Art);
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
