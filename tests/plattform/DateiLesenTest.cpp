// Every reader of a file takes only a regular file (a link followed) within the bound: a pipe, a
// device behind a link, a folder or a file larger than the bound is refused at once, by its
// reason, and nothing of it is read; a pipe or a device is not even opened.

#include "Sonderdateien.h"
#include "plattform/BildDatei.h"
#include "plattform/Klang.h"
#include "plattform/TextDatei.h"

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace KALVATRON_DATEI {

namespace {

// The header of a 16-bit mono WAV file at 8000 Hz whose data chunk runs to the end of a file of
// Laenge bytes: as a file over the bound it is a well-formed sound longer than allowed.
QByteArray WavKopf(qint64 Laenge) {
  QByteArray k;
  auto u32 = [&](quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    k.append(b, 4);
  };
  auto u16 = [&](quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    k.append(b, 2);
  };
  k += "RIFF";
  u32(quint32(Laenge - 8));
  k += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  k += "data";
  u32(quint32(Laenge - 44));
  return k;
}

struct TArt {
  const char *Name;
  const char *Grund; // the refusal's reason contains this
  bool NieGeoeffnet;  // refused before any open (a pipe, a device)
  // Makes the thing at Pfad; the watcher of a pipe is kept in Rohr.
  std::function<bool(const QString &Pfad, std::unique_ptr<TRohrMitWaechter> &Rohr)> Anlegen;
};

const TArt Arten[] = {
    {"a pipe", "eine Pipe", true,
     [](const QString &p, std::unique_ptr<TRohrMitWaechter> &r) {
       r = std::make_unique<TRohrMitWaechter>(p);
       return r->Angelegt;
     }},
    {"a link to /dev/zero", "ein Zeichengerät", true, [](const QString &p, auto &) { return NullGeraetVerlinken(p); }},
    {"a folder", "ein Ordner", false, [](const QString &p, auto &) { return QDir().mkdir(p); }},
    {"a sparse file one byte over the bound", "größer als 64 MiB", false,
     [](const QString &p, auto &) {
       return DuenneDateiAnlegen(p, DateiLesenMaxBytes + 1, WavKopf(DateiLesenMaxBytes + 1));
     }},
};

} // namespace

TEST(DateiLesen, NurGewoehnlicheDateienBisZurGrenzeTabelle) {
  for (const TArt &a : Arten) {
    SCOPED_TRACE(a.Name);
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString pfad = d.filePath("Probe.wav");
    std::unique_ptr<TRohrMitWaechter> rohr;
    ASSERT_TRUE(a.Anlegen(pfad, rohr));
    // Counts every opening from here on, the watcher's of a pipe included (it can open the write
    // end only while someone opened the pipe for reading).
    TOeffnungsZaehler zaehler(pfad);
    ASSERT_TRUE(zaehler.Bereit);

    QByteArray bytes = "VORHER";
    QString fehler;
    EXPECT_FALSE(DateiLesen(pfad, bytes, &fehler));
    EXPECT_TRUE(fehler.contains(QString::fromUtf8(a.Grund))) << fehler.toStdString();
    EXPECT_EQ(bytes, "VORHER") << "nothing read";

    QStringList zeilen{"VORHER"};
    fehler.clear();
    EXPECT_FALSE(TextDateiLesen(pfad, zeilen, &fehler));
    EXPECT_TRUE(fehler.contains(QString::fromUtf8(a.Grund))) << fehler.toStdString();
    EXPECT_EQ(zeilen, QStringList{"VORHER"});

    fehler.clear();
    EXPECT_TRUE(BildDateiLesen(pfad, &fehler).isNull());
    EXPECT_TRUE(fehler.contains(QString::fromUtf8(a.Grund))) << fehler.toStdString();

    const TKlangDekodiert k = KlangDekodieren(pfad, 48000);
    EXPECT_EQ(k.Fehler, TKlangFehler::Oeffnen);
    EXPECT_TRUE(k.Stereo.empty());
    EXPECT_TRUE(KlangFehlerText(pfad, k).contains(QString::fromUtf8(a.Grund))) << KlangFehlerText(pfad, k).toStdString();
    qint64 ms = -1;
    EXPECT_EQ(WaveDateiLaenge(pfad, ms), TWaveLaengeFehler::Oeffnen);
    EXPECT_EQ(ms, 0);

    if (a.NieGeoeffnet) {
      EXPECT_EQ(zaehler.Oeffnungen(), 0) << "opened before it was refused";
    }
  }
}

TEST(DateiLesen, EineDateiGenauAufDerGrenzeWirdGanzGelesenAuchHinterEinemLink) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  const QString pfad = d.filePath("gross.bin");
  ASSERT_TRUE(DuenneDateiAnlegen(pfad, DateiLesenMaxBytes, "ANFANG"));
  ASSERT_TRUE(QFile::link(pfad, d.filePath("verweis")));
  QByteArray bytes;
  QString fehler;
  ASSERT_TRUE(DateiLesen(d.filePath("verweis"), bytes, &fehler)) << fehler.toStdString();
  EXPECT_EQ(bytes.size(), DateiLesenMaxBytes);
  EXPECT_TRUE(bytes.startsWith("ANFANG"));
}

TEST(DateiLesen, EineDateiDieSichLeerNenntAberMehrGibtEndetAnDerGrenze) {
  // The page map of the own process says it is empty and reads on for gigabytes.
  const QString pfad = QStringLiteral("/proc/self/pagemap");
  if (::access("/proc/self/pagemap", R_OK) != 0) GTEST_SKIP() << "no page map to read here";
  QByteArray bytes = "VORHER";
  QString fehler;
  EXPECT_FALSE(DateiLesen(pfad, bytes, &fehler));
  EXPECT_TRUE(fehler.contains(QString::fromUtf8("größer als 64 MiB"))) << fehler.toStdString();
  EXPECT_EQ(bytes, "VORHER");
  // The sound reader hands the file to the decoder unread: it names what the file says of itself.
  const TKlangDekodiert k = KlangDekodieren(pfad, 48000);
  EXPECT_EQ(k.Fehler, TKlangFehler::Oeffnen);
  EXPECT_TRUE(KlangFehlerText(pfad, k).contains(QStringLiteral("(die Datei meldet 0 Bytes)")))
      << KlangFehlerText(pfad, k).toStdString();
}

TEST(DateiLesen, KeinLeserGehtAmGeschuetztenOeffnenVorbei) {
  // Qt's and the libraries' own ways to read a file by its name skip the checks; outside the
  // platform's reader they are not used (the serial port opens its device after its own check,
  // the picture reader and the web window open buffers of bytes read through the check).
  struct TMuster {
    const char *Ausdruck;
    QStringList Erlaubt; // files (below src/) that may use it
  };
  const TMuster Muster[] = {
      {R"(QImageReader)", {"plattform/BildDatei.cpp"}},
      {R"(\bsf_open\s*\()", {}},
      {R"(QFile::copy|QFile::rename)", {}},
      {R"(std::[io]?fstream|\bfopen\s*\(|\bmmap\s*\()", {}},
      {R"((\.|->)open\(\s*QIODevice::Read)", {"plattform/BildDatei.cpp", "fahrzeuge/WebForm.cpp", "zentralen/ib/IbLeitung.cpp"}},
      {R"(\.load\(\s*(?!std::memory_order)\w)", {}},
      // QSettings opens its files itself, a pipe there included: the user's settings are read
      // through the platform's reader.
      {R"(\bQSettings\b)", {"plattform/BenutzerEinstellungen.cpp", "plattform/BenutzerEinstellungen.h"}},
  };
  const QString wurzel = QStringLiteral(KALVATRON_QUELLPFAD) + QStringLiteral("/src/");
  QDirIterator it(wurzel, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
  int dateien = 0;
  while (it.hasNext()) {
    const QString pfad = it.next();
    const QString name = pfad.mid(wurzel.size());
    QByteArray bytes;
    ASSERT_TRUE(DateiLesen(pfad, bytes)) << name.toStdString();
    ++dateien;
    const QStringList zeilen = QString::fromUtf8(bytes).split('\n');
    for (const TMuster &m : Muster) {
      if (m.Erlaubt.contains(name)) continue;
      const QRegularExpression re(QString::fromLatin1(m.Ausdruck));
      for (qsizetype i = 0; i < zeilen.size(); ++i)
        EXPECT_FALSE(re.match(zeilen[i]).hasMatch()) << name.toStdString() << ":" << i + 1 << ": "
                                                       << zeilen[i].trimmed().toStdString();
    }
  }
  EXPECT_GT(dateien, 100);
}

}  // namespace KALVATRON_DATEI
