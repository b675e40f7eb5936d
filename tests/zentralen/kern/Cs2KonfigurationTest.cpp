// The download of the station's configuration files against the HTTP part of the fake station:
// a whole answer is stored byte for byte, every other end keeps the previous file and says why.

#include "FakeCs2Http.h"
#include "plattform/TextDatei.h"
#include "zentralen/cs2/Cs2Konfiguration.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// 2500 bytes in the station's form, UTF-8, with lines across the 1024-byte marks.
QByteArray Datei2500() {
  QByteArray B = "[lokomotive]\nversion\n .minor=1\n";
  for (int n = 1; B.size() < 2500; ++n)
    B += "lokomotive\n .name=Lok " + QByteArray::number(n) + " \xc3\xa4\xc3\xb6\n .adresse=0x" +
         QByteArray::number(n, 16) + "\n .typ=mm2_prg\n";
  B.truncate(2499);
  B += '\n';
  return B;
}

struct TErgebnis {
  int Ergebnis = -1;
  QString Url, Datei, Fehler;
};

struct Cs2Konfiguration : ::testing::Test {
  QTemporaryDir Ordner;
  TFakeCs2Http Http;
  TCs2Konfiguration K;
  QList<TErgebnis> Enden;
  QString Ziel = Ordner.filePath(QStringLiteral("lokomotive.cs2"));

  void SetUp() override {
    ASSERT_TRUE(Http.Starten());
    QObject::connect(&K, &TCs2Konfiguration::Fertig, [this](int E, const QString &U, const QString &D, const QString &F) {
      Enden << TErgebnis{E, U, D, F};
    });
  }
  TErgebnis Laden(const QString &Name = QStringLiteral("lokomotive.cs2"), int ZeitLimit = 10000) {
    const int Vorher = int(Enden.size());
    K.Laden(QStringLiteral("127.0.0.1"), Name, Ziel, Http.Port(), ZeitLimit);
    if (!QTest::qWaitFor([&] { return Enden.size() > Vorher; }, 15000)) return {};
    return Enden.last();
  }
  QByteArray Inhalt() const {
    QByteArray B;
    DateiLesen(Ziel, B);
    return B;
  }
};

} // namespace

TEST_F(Cs2Konfiguration, GanzeAntwortByteFuerByteMitAgentUndPfad) {
  const QByteArray B = Datei2500();
  ASSERT_EQ(B.size(), 2500);
  Http.Dateien[QStringLiteral("lokomotive.cs2")] = B;
  const TErgebnis E = Laden();
  EXPECT_EQ(E.Ergebnis, 1) << E.Fehler.toStdString();
  EXPECT_EQ(E.Url, QStringLiteral("http://127.0.0.1:%1/config/lokomotive.cs2").arg(Http.Port()));
  EXPECT_EQ(Inhalt(), B); // no line breaks added, nothing cut at zero bytes
  ASSERT_EQ(Http.Anfragen.size(), 1);
  EXPECT_EQ(Http.Anfragen[0], QStringLiteral("GET /config/lokomotive.cs2 HTTP/1.1"));
  EXPECT_EQ(Http.UserAgents, QStringList{QStringLiteral("MyApp")});
  EXPECT_EQ(K.Laufend(), 0);
}

TEST_F(Cs2Konfiguration, UrlOhnePortAchtzig) {
  EXPECT_EQ(TCs2Konfiguration::Url(QStringLiteral("192.168.0.2"), QStringLiteral("magnetartikel.cs2")),
            QStringLiteral("http://192.168.0.2/config/magnetartikel.cs2"));
  EXPECT_EQ(TCs2Konfiguration::Url(QStringLiteral("cs2"), QStringLiteral("x"), 8080), QStringLiteral("http://cs2:8080/config/x"));
}

TEST_F(Cs2Konfiguration, JedesAndereEndeLaesstDieVorigeDateiStehen) {
  struct TFall {
    const char *Name;
    TFakeCs2Http::TArt Art;
    bool Abgelehnt;
    const char *Grund; // part of the reason
  };
  const TFall Faelle[] = {
      {"404", TFakeCs2Http::NichtGefunden, false, "404"},
      {"abgeschnitten", TFakeCs2Http::Abgeschnitten, false, ""},
      {"still", TFakeCs2Http::Stillstand, false, "300 ms"},
      {"unbekannte Datei", TFakeCs2Http::Normal, false, "404"},
      {"abgelehnt", TFakeCs2Http::Normal, true, ""},
  };
  const QByteArray Vorher = "[lokomotive]\nlokomotive\n .name=die alte\n";
  for (const TFall &F : Faelle) {
    SCOPED_TRACE(F.Name);
    ASSERT_TRUE(DateiAtomarSchreiben(Ziel, Vorher));
    Http.Art = F.Art;
    if (F.Abgelehnt) Http.Ablehnen();
    const TErgebnis E =
        Laden(QString::fromLatin1(F.Name) == QLatin1String("unbekannte Datei") ? QStringLiteral("gibtsnicht.cs2")
                                                                              : QStringLiteral("lokomotive.cs2"),
              300);
    EXPECT_EQ(E.Ergebnis, 0);
    EXPECT_FALSE(E.Fehler.isEmpty());
    EXPECT_TRUE(E.Fehler.contains(QString::fromLatin1(F.Grund))) << E.Fehler.toStdString();
    EXPECT_EQ(Inhalt(), Vorher);
  }
  EXPECT_EQ(K.Laufend(), 0);
}

TEST_F(Cs2Konfiguration, UngueltigeAdresseEndetOhneAnfrage) {
  int Sofort = -1;
  QObject::connect(&K, &TCs2Konfiguration::Fertig, [&](int E, auto &&...) { Sofort = E; });
  K.Laden(QStringLiteral("a b/c"), QStringLiteral("lokomotive.cs2"), Ziel, Http.Port());
  EXPECT_EQ(Sofort, -1); // reported after the caller returned
  ASSERT_TRUE(QTest::qWaitFor([&] { return Sofort != -1; }, 2000));
  EXPECT_EQ(Sofort, 0);
  EXPECT_TRUE(Http.Anfragen.isEmpty());
  EXPECT_FALSE(QFile::exists(Ziel));
}

TEST(Cs2KonfigurationsZeilen, ZeilenendenUndUtf8) {
  struct TFall {
    QByteArray Bytes;
    QStringList Zeilen;
  };
  const TFall Faelle[] = {
      {"", {}},
      {"a\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"\n\n", {"", ""}},
      {" .name=V 200 \xc3\xa4\n", {QString::fromUtf8(" .name=V 200 ä")}},
  };
  for (const TFall &F : Faelle) EXPECT_EQ(Cs2KonfigurationsZeilen(F.Bytes), F.Zeilen) << F.Bytes.toStdString();
}
