// The stations' files read at every start, when they are no file to read (a pipe, a device behind a
// link, a folder, a file over the read bound): the Intellibox's connection settings file and the
// ECoS family's function tables each give a log-book line that names the file and the reason,
// nothing waits for the pipe, and the program goes on with its defaults (the port COM1, functions
// without names).

#include "Sonderdateien.h"
#include "TestProgramm.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "rahmen/LogBuchForm.h"
#include "zentralen/ecos/ProtokolCS1Form.h"
#include "zentralen/ecos/ProtokolEC1Form.h"
#include "zentralen/ecos/ProtokolEC2Form.h"
#include "zentralen/ib/IbLeitung.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace KALVATRON_DATEI {

namespace {

struct TArt {
  const char *Name;
  const char *Grund;
  bool NieGeoeffnet; // refused before any open (a pipe, a device)
  std::function<bool(const QString &, std::unique_ptr<TRohrMitWaechter> &)> Anlegen;
};

const TArt Arten[] = {
    {"a pipe", "keine gewöhnliche Datei, sondern eine Pipe", true,
     [](const QString &p, std::unique_ptr<TRohrMitWaechter> &r) {
       r = std::make_unique<TRohrMitWaechter>(p);
       return r->Angelegt;
     }},
    {"a link to /dev/zero", "keine gewöhnliche Datei, sondern ein Zeichengerät", true,
     [](const QString &p, auto &) { return NullGeraetVerlinken(p); }},
    {"a folder", "keine gewöhnliche Datei, sondern ein Ordner", false, [](const QString &p, auto &) { return QDir().mkdir(p); }},
    {"a sparse file over the bound", "größer als 64 MiB", false,
     [](const QString &p, auto &) { return DuenneDateiAnlegen(p, DateiLesenMaxBytes + 1, "Titel\r\nttyUSB7\r\n9600\r\n"); }},
};

} // namespace

TEST(StationsDateien, VerbindungsdateiDerIntelliboxNenntDenGrundTabelle) {
  for (const TArt &a : Arten) {
    SCOPED_TRACE(a.Name);
    TTestProgramm P({"Kalvatron"}, false);
    const QString datei = P.Pfad("Data/Verbindung.ib1");
    QFile::remove(datei);
    std::unique_ptr<TRohrMitWaechter> rohr;
    ASSERT_TRUE(a.Anlegen(datei, rohr));
    TOeffnungsZaehler zaehler(datei);
    ASSERT_TRUE(zaehler.Bereit);
    QStringList hinweise;
    const TIBPortEinstellungen e = IBPortLaden(datei, &hinweise);
    EXPECT_EQ(e.Port, QStringLiteral("COM1"));
    EXPECT_EQ(e.BaudRate, 19200);
    ASSERT_EQ(hinweise.size(), 1) << hinweise.join('|').toStdString();
    EXPECT_TRUE(hinweise[0].contains(datei) && hinweise[0].contains(QString::fromUtf8(a.Grund)))
        << hinweise[0].toStdString();
    if (a.NieGeoeffnet) {
      EXPECT_EQ(zaehler.Oeffnungen(), 0) << "opened before it was refused";
    }
  }
}

TEST(StationsDateien, FunktionstabelleNenntDenGrundTabelle) {
  struct TStation {
    const char *Datei;
    const char *Anzeigename;
  };
  const TStation Stationen[] = {{"Lokfuntion.cs1", "CS1"}, {"Lokfuntion.ec1", "ECOS 1"}, {"Lokfuntion.ec2", "ECOS 2"}};
  for (const TArt &a : Arten) {
    SCOPED_TRACE(a.Name);
    TTestProgramm P({"Kalvatron"}, false);
    P.Dialoge.AllesBeantworten(mrOk);
    std::vector<std::unique_ptr<TRohrMitWaechter>> rohre;
    for (const TStation &s : Stationen) {
      const QString datei = P.Pfad(QStringLiteral("Data/") + QString::fromLatin1(s.Datei));
      QFile::remove(datei);
      ASSERT_TRUE(a.Anlegen(datei, rohre.emplace_back()));
    }
    P.Start();
    const QStringList logbuch = LogBuchForm->Zeilen();
    for (const TStation &s : Stationen) {
      SCOPED_TRACE(s.Datei);
      const QString datei = PfadAufloesen(QStringLiteral("Data/") + QString::fromLatin1(s.Datei));
      const QStringList zeilen = logbuch.filter(datei);
      ASSERT_EQ(zeilen.size(), 1) << logbuch.join('|').toStdString();
      EXPECT_TRUE(zeilen[0].startsWith(QString::fromUtf8(s.Anzeigename) + QStringLiteral(" : Funktionstabelle ")))
          << zeilen[0].toStdString();
      EXPECT_TRUE(zeilen[0].contains(QString::fromUtf8(a.Grund))) << zeilen[0].toStdString();
    }
    for (const auto &r : rohre)
      if (r) {
        EXPECT_EQ(r->Geoeffnet.load(), 0) << "the pipe was opened";
      }
    // The windows stand, their tables empty.
    ASSERT_TRUE(ProtokolEC2Form);
    EXPECT_TRUE(ProtokolEC2Form->Station.LokFunktionTabelle()[0].Code.isEmpty());
  }
}

}  // namespace KALVATRON_DATEI
