// The download of the station's configuration files against the HTTP part of the fake station:
// a whole answer is stored byte for byte, every other end keeps the previous file and says why.

#include "FakeCs2Http.h"
#include "plattform/Meldungen.h"
#include "plattform/TextDatei.h"
#include "plattform/Zeitbasis.h"
#include "zentralen/cs2/Cs2Konfiguration.h"

#include <QRandomGenerator>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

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
  QHash<int, QString> Dekodertypen;
};

struct Cs2Konfiguration : ::testing::Test {
  QTemporaryDir Ordner;
  TFakeCs2Http Http;
  TCs2Konfiguration K;
  QList<TErgebnis> Enden;
  QString Ziel = Ordner.filePath(QStringLiteral("lokomotive.cs2"));

  void SetUp() override {
    ASSERT_TRUE(Http.Starten());
    QObject::connect(&K, &TCs2Konfiguration::Fertig,
                     [this](int E, const QString &U, const QString &D, const QString &F, const QHash<int, QString> &T) {
                       Enden << TErgebnis{E, U, D, F, T};
                     });
  }
  TErgebnis Laden(const QString &Name = QStringLiteral("lokomotive.cs2"), int ZeitLimit = 10000) {
    const int Vorher = int(Enden.size());
    K.Laden(QStringLiteral("127.0.0.1"), Name, Ziel, Http.Port(), ZeitLimit);
    if (!QTest::qWaitFor([&] { return Enden.size() > Vorher; }, 15000)) return {};
    return Enden.last();
  }
  // With the virtual clock moving 10 ms a step while the loop runs, for the overall deadline.
  TErgebnis LadenMitUhr(int GesamtFrist, qint64 MaxVirtuell) {
    const int Vorher = int(Enden.size());
    K.Laden(QStringLiteral("127.0.0.1"), QStringLiteral("lokomotive.cs2"), Ziel, Http.Port(), 10000, GesamtFrist);
    for (qint64 t = 0; t <= MaxVirtuell && Enden.size() == Vorher; t += 10) {
      QTest::qWait(1);
      TZeitBasis::Instanz().Vorruecken(10);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return Enden.size() > Vorher; }, 2000)) << "no end reported within 2 s";
    return Enden.size() > Vorher ? Enden.last() : TErgebnis{};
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

TEST_F(Cs2Konfiguration, EinGrosserKoerperInStueckenByteFuerByte) {
  // Several times the bytes taken in one turn, every line different (a piece lost, doubled or out
  // of order shows), from the fake in this thread and from one in a thread of its own.
  QByteArray Gross = "[lokomotive]\n";
  for (int n = 1; Gross.size() < 5 * TCs2Konfiguration::LeseStueck + 1234; ++n)
    Gross += "lokomotive\n .name=Lok " + QByteArray::number(n) + " \xc3\xa4\n .uid=0x" + QByteArray::number(n, 16) + "\n";
  TFakeCs2Http Fremd;
  {
    const QMutexLocker Halten(&Fremd.Sperre);
    Fremd.Dateien[QStringLiteral("lokomotive.cs2")] = Gross;
  }
  ASSERT_TRUE(Fremd.Starten(0, true));
  Http.Dateien[QStringLiteral("lokomotive.cs2")] = Gross;
  for (const quint16 Port : {Http.Port(), Fremd.Port()}) {
    SCOPED_TRACE(Port == Http.Port() ? "in this thread" : "in its own thread");
    ASSERT_TRUE(DateiAtomarSchreiben(Ziel, "[lokomotive]\n"));
    const int Vorher = int(Enden.size());
    K.Laden(QStringLiteral("127.0.0.1"), QStringLiteral("lokomotive.cs2"), Ziel, Port);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Enden.size() > Vorher; }, 15000));
    EXPECT_EQ(Enden.last().Ergebnis, 1) << Enden.last().Fehler.toStdString();
    EXPECT_TRUE(Enden.last().Dekodertypen.isEmpty());
    EXPECT_EQ(Inhalt(), Gross);
  }
  const QMutexLocker Halten(&Fremd.Sperre);
  EXPECT_EQ(Fremd.Anfragen, QStringList{QStringLiteral("GET /config/lokomotive.cs2 HTTP/1.1")});
}

TEST_F(Cs2Konfiguration, DieMagnetartikelListeKommtMitIhrenDekodertypen) {
  // Decoded by the worker from the bytes it stored: the station's list (1 Motorola, 2 DCC); a list
  // above the accessory bound is stored but not decoded; a download that fails brings none.
  QByteArray Ueber = TFakeCs2Http::BeispielMagnetartikel();
  Ueber += QByteArray(TCs2Konfiguration::MagnetartikelMaxBytes + 1 - Ueber.size(), '\n');
  const struct {
    const char *Name;
    QByteArray Koerper;
    int Ergebnis;
    QHash<int, QString> Typen;
  } Faelle[] = {
      {"Liste", TFakeCs2Http::BeispielMagnetartikel(), 1, {{1, QStringLiteral("mm2")}, {2, QStringLiteral("dcc")}}},
      {"ueber der Grenze", Ueber, 1, {}},
      {"keine Liste", "<html>Wartung</html>\n", 0, {}},
  };
  for (const auto &F : Faelle) {
    SCOPED_TRACE(F.Name);
    Http.Dateien[QStringLiteral("magnetartikel.cs2")] = F.Koerper;
    const TErgebnis E = Laden(QStringLiteral("magnetartikel.cs2"));
    EXPECT_EQ(E.Ergebnis, F.Ergebnis) << E.Fehler.toStdString();
    EXPECT_EQ(E.Dekodertypen, F.Typen);
    if (F.Ergebnis) {
      EXPECT_EQ(Inhalt(), F.Koerper);
    }
  }
}

TEST_F(Cs2Konfiguration, EineVerweigerteSpeicherungMeldetDerHauptthread) {
  // A folder where the file should go: the write is refused, the folder stays, and the log-book
  // line is handed over on the main thread (the platform's service takes none from a worker).
  struct TMeldungen : TMeldungDienst {
    QStringList Zeilen;
    QList<bool> ImHauptthread;
    void LogBuchZeile(const QString &Text) override {
      Zeilen << Text;
      ImHauptthread << (QThread::currentThread() == QCoreApplication::instance()->thread());
    }
  } Meldungen;
  TMeldungDienst *Vorher = MeldungDienstSetzen(&Meldungen);
  ASSERT_TRUE(QDir().mkpath(Ziel));
  const TErgebnis E = Laden();
  MeldungDienstSetzen(Vorher);
  EXPECT_EQ(E.Ergebnis, 0);
  EXPECT_TRUE(E.Fehler.startsWith(Ziel + QStringLiteral(" : "))) << E.Fehler.toStdString();
  EXPECT_TRUE(QFileInfo(Ziel).isDir());
  ASSERT_EQ(Meldungen.Zeilen.size(), 1);
  EXPECT_TRUE(E.Fehler.endsWith(Meldungen.Zeilen[0])) << Meldungen.Zeilen[0].toStdString();
  EXPECT_EQ(Meldungen.ImHauptthread, QList<bool>{true});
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

TEST_F(Cs2Konfiguration, ZuGrossOderZuLangsamEndetUndLaesstDieVorigeDatei) {
  const QByteArray Vorher = "[lokomotive]\nlokomotive\n .name=die alte\n";
  // Above the cap, with and without its length said: ended long before the whole body came. The
  // body is far larger than the cap, the bytes under way (the fake's send buffer, the system's
  // socket buffers) included, so a download refused only at its end lets the whole flood out.
  Http.RiesigBytes = 48 * 1024 * 1024;
  // Each case begins once the connection of the case before is closed on the station's side too,
  // so that nothing of its flood is still written (and counted) then.
  auto Neu = [&] { return QTest::qWaitFor([&] { return Http.OffeneVerbindungen() == 0; }, 10000); };
  for (const TFakeCs2Http::TArt Art : {TFakeCs2Http::Riesig, TFakeCs2Http::RiesigOhneLaenge}) {
    SCOPED_TRACE(int(Art));
    ASSERT_TRUE(Neu()) << "the connection of the case before is still open";
    ASSERT_TRUE(DateiAtomarSchreiben(Ziel, Vorher));
    Http.Art = Art;
    Http.Geschrieben = 0;
    const TErgebnis E = Laden();
    EXPECT_EQ(E.Ergebnis, 0);
    EXPECT_TRUE(E.Fehler.contains(QStringLiteral("größer als 8388608 Bytes"))) << E.Fehler.toStdString();
    EXPECT_EQ(Inhalt(), Vorher);
    EXPECT_LT(Http.Geschrieben, Http.RiesigBytes - 8 * 1024 * 1024) << "the flood was not cut while it ran";
  }
  // A station that trickles a byte every 20 ms (never idle long enough for the idle time-out):
  // the overall deadline ends it.
  ASSERT_TRUE(Neu()) << "the connection of the case before is still open";
  ASSERT_TRUE(DateiAtomarSchreiben(Ziel, Vorher));
  Http.Art = TFakeCs2Http::Tropfen;
  Http.Geschrieben = 0;
  const TErgebnis E = LadenMitUhr(1000, 5000);
  EXPECT_EQ(E.Ergebnis, 0);
  EXPECT_EQ(E.Fehler, QStringLiteral("nicht innerhalb von 1000 ms geladen"));
  EXPECT_EQ(Inhalt(), Vorher);
  EXPECT_GT(Http.Geschrieben, 0);
  EXPECT_LT(Http.Geschrieben, Http.Dateien.value(QStringLiteral("lokomotive.cs2")).size());
  EXPECT_EQ(K.Laufend(), 0);
  // Just below the cap is taken.
  Http.Art = TFakeCs2Http::Normal;
  QByteArray Gross = "[lokomotive]\n";
  while (Gross.size() < TCs2Konfiguration::MaxBytes) Gross += "lokomotive\n .name=Lok\n .adresse=3\n";
  Gross.truncate(TCs2Konfiguration::MaxBytes - 1);
  Gross += '\n';
  Http.Dateien[QStringLiteral("lokomotive.cs2")] = Gross;
  EXPECT_EQ(Laden().Ergebnis, 1);
  EXPECT_EQ(Inhalt().size(), TCs2Konfiguration::MaxBytes);
}

TEST_F(Cs2Konfiguration, EineAntwortOhneDieFormDerDateiErsetztNichts) {
  const QByteArray Vorher = TFakeCs2Http::BeispielLokomotive();
  QByteArray Zufall(3000, Qt::Uninitialized);
  QRandomGenerator G(65);
  for (char &c : Zufall) c = char(G.bounded(256));
  const struct {
    const char *Name;
    QByteArray Koerper;
    const char *Grund;
  } Faelle[] = {
      {"Zufall", Zufall, "keine Datei der Zentrale"},
      {"HTML", "<html><body>Wartung</body></html>\n", "keine Datei der Zentrale"},
      {"leer", "", "keine Datei der Zentrale"},
      {"andere Datei", TFakeCs2Http::BeispielMagnetartikel(), "[lokomotive]"},
      {"Steuerzeichen", "[lokomotive]\nlokomotive\n .name=a\x01b\n", "Steuerzeichen"},
      {"kein UTF-8", "[lokomotive]\nlokomotive\n .name=\xff\xfe\n", "UTF-8"},
  };
  for (const auto &F : Faelle) {
    SCOPED_TRACE(F.Name);
    ASSERT_TRUE(DateiAtomarSchreiben(Ziel, Vorher));
    Http.Dateien[QStringLiteral("lokomotive.cs2")] = F.Koerper;
    const TErgebnis E = Laden();
    EXPECT_EQ(E.Ergebnis, 0);
    EXPECT_TRUE(E.Fehler.contains(QString::fromUtf8(F.Grund))) << E.Fehler.toStdString();
    EXPECT_EQ(Inhalt(), Vorher);
  }
  // The shape of a real file: CR LF line ends, umlauts, a tab.
  const QByteArray Echt = "[lokomotive]\r\nversion\r\n .minor=3\r\nlokomotive\r\n .name=V 200 \xc3\xa4\t\r\n";
  Http.Dateien[QStringLiteral("lokomotive.cs2")] = Echt;
  EXPECT_EQ(Laden().Ergebnis, 1);
  EXPECT_EQ(Inhalt(), Echt);
}

TEST(Cs2Adresse, NurIpAdresseOderRechnername) {
  const struct {
    const char *Adresse;
    bool Gueltig;
  } Faelle[] = {
      {"192.168.0.5", true}, {"cs2", true}, {"cs2.local", true}, {"my-cs2.example.org", true}, {"::1", true},
      {"fe80::1", true}, {"192.168.0.5@198.51.100.7", false}, {"user@cs2", false}, {"cs2/config", false},
      {"cs2:80", false}, {"", false}, {"a b", false}, {"-cs2", false}, {"cs2.", false}, {"999.1.1.1", false},
      {"cs2?x=1", false}, {"cs2#frag", false}, {"fe80::1%eth0", false},
  };
  for (const auto &F : Faelle) EXPECT_EQ(Cs2AdresseGueltig(QString::fromUtf8(F.Adresse)), F.Gueltig) << F.Adresse;
  EXPECT_EQ(TCs2Konfiguration::Url(QStringLiteral("::1"), QStringLiteral("x"), 8080), QStringLiteral("http://[::1]:8080/config/x"));
}

TEST_F(Cs2Konfiguration, AdresseMitFremdemRechnerGehtNirgendwohin) {
  // The part after "@" would be taken as the host: nothing is asked of anyone.
  const TErgebnis E = [&] {
    const int Vorher = int(Enden.size());
    K.Laden(QStringLiteral("192.168.0.5@127.0.0.1"), QStringLiteral("lokomotive.cs2"), Ziel, Http.Port());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Enden.size() > Vorher; }, 2000)) << "no end reported within 2 s";
    return Enden.value(Vorher);
  }();
  EXPECT_EQ(E.Ergebnis, 0);
  EXPECT_EQ(E.Fehler, QStringLiteral("ungültige Adresse"));
  EXPECT_TRUE(Http.Anfragen.isEmpty());
}

TEST(Cs2Dekodertypen, AusDerMagnetartikelListe) {
  const QByteArray Liste = "[magnetartikel]\nversion\n .minor=1\n"
                           "artikel\n .id=1\n .name=Weiche 1\n .typ=std_rot_gruen\n .dectyp=mm2\n"
                           "artikel\n .id=0x2\n .name=Signal\n .dectyp=dcc\n"
                           "artikel\n .id=3\n .name=ohne Typ\n"
                           "artikel\r\n .id=12\r\n .dectyp=MM2\r\n"
                           "artikel\n .dectyp=mm2\n";
  const QHash<int, QString> T = Cs2Dekodertypen(Liste);
  const QHash<int, QString> Erwartet{{1, "mm2"}, {2, "dcc"}, {12, "mm2"}};
  EXPECT_EQ(T, Erwartet);
  EXPECT_TRUE(Cs2Dekodertypen("").isEmpty());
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
      {"a\rb\r\r\nc\r", {"a\rb\r", "c"}}, // one CR at the line's end is part of the line end
      {"\r\n", {""}},
      {"lokomotive\n .name=x\n\n .uid=0x4001", {"lokomotive", " .name=x", "", " .uid=0x4001"}},
  };
  for (const TFall &F : Faelle) {
    EXPECT_EQ(Cs2KonfigurationsZeilen(F.Bytes), F.Zeilen) << F.Bytes.toStdString();
    // The index over the bytes gives the same lines, and the line of most bytes.
    const TCs2Zeilen Z(F.Bytes);
    ASSERT_EQ(Z.Anzahl(), F.Zeilen.size());
    qsizetype Laengste = -1;
    for (qsizetype i = 0; i < Z.Anzahl(); ++i) {
      EXPECT_EQ(Z.Zeile(i), F.Zeilen[i]);
      if (Laengste < 0 || F.Zeilen[i].toUtf8().size() > F.Zeilen[Laengste].toUtf8().size()) Laengste = i;
    }
    EXPECT_EQ(Z.Laengste(), Laengste) << F.Bytes.toStdString();
    EXPECT_TRUE(Z.ZeileBytes(Z.Anzahl()).isEmpty());
  }
}

TEST(Cs2KonfigurationsZeilen, AbgebrochenBleibtDerIndexLeer) {
  QByteArray Gross;
  for (int n = 0; n < 200000; ++n) Gross += " ..nr=" + QByteArray::number(n) + "\n";
  const std::atomic<bool> Nein(false), Ja(true);
  EXPECT_EQ(TCs2Zeilen(Gross, &Nein).Anzahl(), 200000);
  EXPECT_EQ(TCs2Zeilen(Gross, &Nein).Zeile(199999), QStringLiteral(" ..nr=199999"));
  const TCs2Zeilen Abgebrochen(Gross, &Ja);
  EXPECT_EQ(Abgebrochen.Anzahl(), 0);
  EXPECT_EQ(Abgebrochen.Laengste(), -1);
}

}  // namespace KALVATRON_DATEI
