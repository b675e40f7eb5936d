#include "AndererBenutzer.h"
#include "MeldungRekorder.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace KALVATRON_DATEI {

namespace {
QByteArray Inhalt(const QString &Datei) {
  QFile f(Datei);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}
} // namespace

TEST(TextDatei, SchreibtUndLiestByteGenauMitUmlautenUndCrLf) {
  QTemporaryDir d;
  const QString datei = d.path() + "/probe.txt";
  const QStringList zeilen = {QString::fromUtf8("Größe € – äöüß"), "", "Ende"};
  ASSERT_TRUE(TextDateiSchreiben(datei, zeilen));
  QFile f(datei);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("Gr\xF6\xDF" "e \x80 \x96 \xE4\xF6\xFC\xDF\r\n\r\nEnde\r\n"));
  QStringList gelesen;
  ASSERT_TRUE(TextDateiLesen(datei, gelesen));
  EXPECT_EQ(gelesen, zeilen);
}

TEST(TextDatei, LeserNimmtLfUndGibtLeerHinterDemEnde) {
  TTextLeser l;
  l.AusBytes("eins\ndrei\r\nvier");
  EXPECT_EQ(l.ReadLn(), "eins");
  EXPECT_EQ(l.ReadLn(), "drei");
  EXPECT_FALSE(l.Eof());
  EXPECT_EQ(l.ReadLn(), "vier");
  EXPECT_TRUE(l.Eof());
  EXPECT_EQ(l.ReadLn(), "");
  EXPECT_EQ(l.ReadLn(), "");
}

// Line ends and bytes as the readers meet them: CR LF, LF, a CR that ends no line, empty lines, no
// end after the last line, the upper half of the code page (its five undefined bytes included) and
// NUL. Every way in (bytes, a file, the reader) gives the same lines, and the same as decoding the
// whole text first and splitting it then.
TEST(TextDatei, ZeilenTrennenUndDekodierenTabelle) {
  struct TFall {
    QByteArray Bytes;
    QStringList Zeilen;
  };
  const QString hoch = QString(QChar(0x20AC)) + QChar(0x81) + QChar(0x8D) + QChar(0x178) + QChar(0xE4) + QChar(0xFF);
  const TFall Faelle[] = {
      {"", {}},
      {"\n", {""}},
      {"\r\n", {""}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r", {"a"}},
      {"a\r\r\n", {"a\r"}},
      {"a\rb\r\nc", {"a\rb", "c"}},
      {"\r", {""}},
      {"\r\r", {"\r"}},
      {"a\n\r", {"a", ""}},
      {"a\n\nb\n\n", {"a", "", "b", ""}},
      {"\r\n\r\n\r\n", {"", "", ""}},
      {"eins\r\nzwei\nletzte ohne Ende", {"eins", "zwei", "letzte ohne Ende"}},
      {QByteArray("\x80\x81\x8D\x9F\xE4\xFF\r\n", 8), {hoch}},
      {QByteArray("a\0b\r\n\0", 6), {QString("a") + QChar(0) + "b", QString(QChar(0))}},
      // Long lines, lines of 15 to 17 bytes and a run of empty lines.
      {QByteArray(15, 'x') + "\n" + QByteArray(15, 'y') + "\r\n" + QByteArray(17, 'z') + "\n\n" + QByteArray(31, 'w'),
       {QString(15, 'x'), QString(15, 'y'), QString(17, 'z'), "", QString(31, 'w')}},
      {QByteArray(16, '\n'), QStringList(16, "")},
      {QByteArray(32, 'a') + "\r", {QString(32, 'a')}},
  };
  QTemporaryDir d;
  const QString datei = d.path() + "/zeilen.txt";
  for (const TFall &f : Faelle) {
    const std::string name = f.Bytes.toHex().toStdString();
    EXPECT_EQ(Win1252Zeilen(f.Bytes), f.Zeilen) << name;
    EXPECT_EQ(TextZeilen(Win1252Dekodieren(f.Bytes)), f.Zeilen) << name;
    {
      QFile out(datei);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(f.Bytes);
    }
    QStringList gelesen;
    ASSERT_TRUE(TextDateiLesen(datei, gelesen)) << name;
    EXPECT_EQ(gelesen, f.Zeilen) << name;
    TRohZeilen roh;
    ASSERT_TRUE(TextDateiLesen(TDateiPfad(datei), roh)) << name;
    TRohZeilen::TLeser rohLeser(roh);
    for (qsizetype i = 0; i < f.Zeilen.size(); ++i) {
      ASSERT_FALSE(rohLeser.Ende()) << name << " line " << i;
      const TRohZeile z = rohLeser.Naechste();
      EXPECT_EQ(z.toString(), f.Zeilen[i]) << name << " line " << i;
      ASSERT_EQ(z.size(), f.Zeilen[i].size()) << name << " line " << i;
      for (qsizetype k = 0; k < z.size(); ++k) EXPECT_EQ(z[k], f.Zeilen[i][k]) << name << " line " << i;
    }
    EXPECT_TRUE(rohLeser.Ende()) << name;
    TTextLeser l;
    ASSERT_TRUE(l.Oeffnen(datei)) << name;
    EXPECT_EQ(l.AnzahlZeilen(), f.Zeilen.size()) << name;
    for (const QString &z : f.Zeilen) EXPECT_EQ(l.ReadLn(), z) << name;
    EXPECT_TRUE(l.Eof()) << name;
    EXPECT_EQ(l.ReadLn(), "") << name;
  }
}

// A raw line's part is the part QStringView::mid gives of the decoded line: the same characters,
// null where that is null (past the end, or wholly before the start), for every start and length
// in and around the line, and for the empty line.
TEST(TextDatei, RoheZeileTeiltWieDieTextansicht) {
  for (const QByteArray &bytes : {QByteArray("ab\xE4\x80g"), QByteArray("")}) {
    const QString text = Win1252Dekodieren(bytes);
    const TRohZeile roh(bytes.constData(), bytes.size());
    for (qsizetype von = -8; von <= 8; ++von)
      for (qsizetype anzahl = -8; anzahl <= 8; ++anzahl) {
        const QStringView soll = QStringView(text).mid(von, anzahl);
        const TRohZeile ist = roh.mid(von, anzahl);
        const std::string wo = bytes.toHex().toStdString() + " mid(" + std::to_string(von) + ", " + std::to_string(anzahl) + ")";
        EXPECT_EQ(ist.isNull(), soll.isNull()) << wo;
        EXPECT_EQ(ist.toString(), soll.toString()) << wo;
        EXPECT_EQ(ist.toString().isNull(), soll.toString().isNull()) << wo;
      }
  }
}

TEST(TextDatei, KodiererUndDekodiererSindUmkehrbar) {
  QByteArray alle;
  for (int i = 0; i < 256; ++i) alle.append(char(i));
  EXPECT_EQ(Win1252Kodieren(Win1252Dekodieren(alle)), alle);
  EXPECT_EQ(Win1252Kodieren(QString::fromUtf8("\u4E2D")), QByteArray("?"));
}

// Appending gives the encoder's bytes behind what the array held, one byte per character: the
// code page's row 0x80..0x9F, its undefined bytes, Latin-1 and a character it lacks.
TEST(TextDatei, AnhaengenGibtDieBytesDesKodierers) {
  struct Fall {
    QByteArray Vorher;
    QString Text;
    QByteArray Bytes;
  };
  const Fall faelle[] = {
      {"", "", ""},
      {"ab", "", "ab"},
      {"", QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"),
       "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F"},
      {QByteArray("\0x", 2), QString(QChar(0x81)) + QChar(0x8D) + QChar(0x8F) + QChar(0x90) + QChar(0x9D),
       QByteArray("\0x\x81\x8D\x8F\x90\x9D", 7)},
      {"K ", QString::fromUtf8("äöüß ÿ\u00A0\u4E2D\U0001F600"), "K \xE4\xF6\xFC\xDF \xFF\xA0???"},
  };
  for (const Fall &f : faelle) {
    QByteArray b = f.Vorher;
    Win1252Anhaengen(b, f.Text);
    EXPECT_EQ(b, f.Bytes) << f.Text.toStdString();
    EXPECT_EQ(f.Vorher + Win1252Kodieren(f.Text), f.Bytes) << f.Text.toStdString();
  }
}

TEST(TextDatei, MisslungenesSchreibenLaesstDieAlteDateiStehen) {
  QTemporaryDir d;
  const QString datei = d.path() + "/alt.txt";
  ASSERT_TRUE(TextDateiSchreiben(datei, {"alt"}));
  QString fehler;
  EXPECT_FALSE(TextDateiSchreiben(d.path() + "/fehlt/neu.txt", {"neu"}, &fehler));
  EXPECT_FALSE(fehler.isEmpty());
  QStringList z;
  ASSERT_TRUE(TextDateiLesen(datei, z));
  EXPECT_EQ(z, QStringList{"alt"});
}

// A save replaces the file as a whole: a reader that opened the old file before the save reads
// the old bytes to the end, a reader that opens it afterwards the new ones, and no second file is
// left in the folder.
TEST(TextDatei, LeserDerAlteDateiGeoeffnetHatLiestSieGanz) {
  QTemporaryDir d;
  const QString datei = d.path() + "/anlage.txt";
  QByteArray alt;
  for (int i = 0; alt.size() < 100000; ++i) alt += "alte Zeile " + QByteArray::number(i) + "\r\n";
  ASSERT_TRUE(DateiAtomarSchreiben(datei, alt));
  struct TFall {
    const char *Name;
    QByteArray Neu;
  };
  for (const TFall &f : {TFall{"kuerzer", "neu\r\n"}, TFall{"gleich lang", QByteArray(alt.size(), 'n')},
                         TFall{"laenger", alt + alt}}) {
    SCOPED_TRACE(f.Name);
    ASSERT_TRUE(DateiAtomarSchreiben(datei, alt));
    QFile leser(datei);
    ASSERT_TRUE(leser.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    ASSERT_EQ(leser.read(10), alt.left(10));
    QString fehler;
    ASSERT_TRUE(DateiAtomarSchreiben(datei, f.Neu, &fehler)) << fehler.toStdString();
    const QByteArray gelesen = alt.left(10) + leser.readAll();
    EXPECT_EQ(gelesen.size(), alt.size());
    EXPECT_TRUE(gelesen == alt) << "the open reader met the new bytes";
    QByteArray jetzt;
    ASSERT_TRUE(DateiLesen(datei, jetzt));
    EXPECT_TRUE(jetzt == f.Neu);
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"anlage.txt"});
  }
}

namespace {
// Lets every file write of this process fail beyond Grenze bytes (the file-size limit, with its
// signal ignored, so the write gives an error) while the object lives.
class TDateiGroessenGrenze {
public:
  explicit TDateiGroessenGrenze(rlim_t Grenze) {
    FSignalVorher = std::signal(SIGXFSZ, SIG_IGN);
    FOk = getrlimit(RLIMIT_FSIZE, &FVorher) == 0;
    rlimit neu = FVorher;
    neu.rlim_cur = Grenze;
    FOk = FOk && setrlimit(RLIMIT_FSIZE, &neu) == 0;
  }
  ~TDateiGroessenGrenze() {
    setrlimit(RLIMIT_FSIZE, &FVorher);
    std::signal(SIGXFSZ, FSignalVorher);
  }
  bool Ok() const { return FOk; }

private:
  rlimit FVorher{};
  void (*FSignalVorher)(int) = nullptr;
  bool FOk = false;
};
} // namespace

// A save that fails midway, after part of the new bytes was written (the disk full, a quota, a
// size limit), leaves the old file byte for byte and no partial file beside it; the caller gets
// false and a reason. Old files shorter and longer than the point of failure.
TEST(TextDatei, SchreibfehlerMittendrinLaesstDieAlteDateiStehen) {
  QTemporaryDir d;
  const QString datei = d.path() + "/Fahrzeuge20.lda";
  const rlim_t grenze = 64 * 1024;
  QByteArray neu;
  for (int i = 0; neu.size() < 3 * int(grenze); ++i) neu += "neuer Satz " + QByteArray::number(i) + "\r\n";
  for (const QByteArray &alt : {QByteArray("alt\r\n"), QByteArray(int(grenze) - 10, 'a')}) {
    SCOPED_TRACE(alt.size());
    ASSERT_TRUE(DateiAtomarSchreiben(datei, alt));
    QString fehler;
    bool geschrieben = true;
    {
      TDateiGroessenGrenze g(grenze);
      ASSERT_TRUE(g.Ok());
      geschrieben = DateiAtomarSchreiben(datei, neu, &fehler);
    }
    EXPECT_FALSE(geschrieben);
    EXPECT_FALSE(fehler.isEmpty());
    QByteArray jetzt;
    ASSERT_TRUE(DateiLesen(datei, jetzt));
    EXPECT_EQ(jetzt.size(), alt.size());
    EXPECT_TRUE(jetzt == alt) << "the old file was written over";
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Fahrzeuge20.lda"});
    // Without the limit the same save goes through.
    ASSERT_TRUE(DateiAtomarSchreiben(datei, neu, &fehler)) << fehler.toStdString();
    ASSERT_TRUE(DateiLesen(datei, jetzt));
    EXPECT_TRUE(jetzt == neu);
  }
}

// A folder where the temporary file cannot be made (not writable) refuses the save even though
// the file itself is writable: the old file stays as it was. Run as a user other than root, for
// whom the folder's rights apply.
TEST(TextDatei, OrdnerOhneSchreibrechtLaesstDieAlteDateiStehen) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  const QString ordner = d.path() + "/nur_lesen";
  ASSERT_TRUE(QDir().mkpath(ordner));
  const QString datei = ordner + "/alt.txt";
  ASSERT_TRUE(DateiAtomarSchreiben(datei, "alt\r\n"));
  ASSERT_EQ(::chmod(QFile::encodeName(datei).constData(), 0600), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(ordner).constData(), 0500), 0);
  const QString bericht = AlsAndererBenutzer(d.path(), [&] {
    QString fehler;
    const bool ok = DateiAtomarSchreiben(datei, "neu\r\n", &fehler);
    QString b = QStringLiteral("%1 | %2 | %3").arg(ok).arg(fehler, QString::fromUtf8(Inhalt(datei)));
    // Writable again, so that the folder can go.
    ::chmod(QFile::encodeName(ordner).constData(), 0700);
    return b;
  });
  EXPECT_EQ(bericht.toStdString(),
            ("0 | Datei " + datei + " nicht geschrieben: keine Schreibberechtigung im Ordner " + ordner + " | alt\r\n")
                .toStdString());
}

// An atomic write of the bytes a file already holds leaves the file as it is (its time included);
// any other bytes, of the same length or not, are written; a write that cannot happen still fails.
TEST(TextDatei, AtomaresSchreibenLaesstGleicheBytesLiegen) {
  QTemporaryDir d;
  const QString datei = d.path() + "/a.txt";
  const QDateTime alt = QDateTime::fromSecsSinceEpoch(1000000000, QTimeZone::utc());
  auto Zurueckdatieren = [&] {
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(alt, QFileDevice::FileModificationTime));
  };
  struct TFall {
    QByteArray Bytes;
    bool Geschrieben;
  };
  ASSERT_TRUE(DateiAtomarSchreiben(datei, "eins\r\n"));
  for (const TFall &fall : {TFall{"eins\r\n", false}, TFall{"zwei\r\n", true}, TFall{"zwei\r\n", false},
                            TFall{"zwei\r\ndrei\r\n", true}, TFall{"", true}, TFall{"", false}, TFall{"x", true}}) {
    Zurueckdatieren();
    QString fehler;
    EXPECT_TRUE(DateiAtomarSchreiben(datei, fall.Bytes, &fehler)) << fall.Bytes.constData();
    EXPECT_TRUE(fehler.isEmpty()) << fehler.toStdString();
    QByteArray jetzt;
    ASSERT_TRUE(DateiLesen(datei, jetzt));
    EXPECT_EQ(jetzt, fall.Bytes);
    EXPECT_EQ(QFileInfo(datei).lastModified() != alt, fall.Geschrieben) << fall.Bytes.constData();
  }
  // A folder where the file should be: no bytes compare, the write is tried and fails.
  ASSERT_TRUE(QDir(d.path()).mkdir("ordner"));
  QString fehler;
  EXPECT_FALSE(DateiAtomarSchreiben(d.path() + "/ordner", QByteArray(), &fehler));
  EXPECT_FALSE(fehler.isEmpty());
}

TEST(Pfade, ProgrammPfadUndGrossKleinschreibung) {
  QTemporaryDir d;
  ProgrammPfadSetzen(d.path());
  EXPECT_EQ(ProgrammPfad(), d.path() + "/");
  QDir(d.path()).mkpath("Data/Unter");
  QFile f(d.path() + "/Data/Unter/Datei.TXT");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_EQ(PfadAufloesen("data\\unter\\datei.txt"), d.path() + "/Data/Unter/Datei.TXT");
  EXPECT_EQ(PfadAufloesen("DATA/neu.txt"), d.path() + "/Data/neu.txt");
  EXPECT_EQ(PfadAufloesen("Projekte\\X\\X.pro"), d.path() + "/Projekte/X/X.pro");
  ProgrammPfadSetzen(QString());
}

// The folder cache gives every path the spelling PfadAufloesen gives it, and resolves a folder
// once however many of its files are asked for.
TEST(Pfade, AufloeserGibtDieSchreibungVonPfadAufloesen) {
  QTemporaryDir d;
  ProgrammPfadSetzen(d.path());
  ASSERT_TRUE(QDir(d.path()).mkpath("Lokbilder/Unter"));
  for (const char *n : {"Lokbilder/BR01.bmp", "Lokbilder/Koef.BMP", "Lokbilder/koef.bmp", "Lokbilder/Unter/X.png", "Wurzel.txt"}) {
    QFile f(d.path() + "/" + n);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QString a = d.path() + "/";
  const QStringList faelle = {
      a + "Lokbilder/BR01.bmp",  a + "lokbilder/br01.BMP", a + "LOKBILDER/koef.bmp", a + "Lokbilder/KOEF.bmp",
      a + "Lokbilder/fehlt.bmp", a + "lokbilder\\br01.bmp", a + "Lokbilder//BR01.bmp", a + "fehlt/br01.bmp",
      a + "lokbilder/unter/x.PNG", a + "Lokbilder/Unter", a + "Lokbilder/", a + "Lokbilder/..", a + "wurzel.TXT",
      "lokbilder/br01.bmp",      "Lokbilder\\Unter\\x.png", "wurzel.txt", "/", "br01.bmp"};
  TPfadAufloeser aufloeser;
  for (int runde = 0; runde < 2; ++runde) // the second round comes from the cache
    for (const QString &f : faelle) EXPECT_EQ(aufloeser.Aufloesen(f), PfadAufloesen(f)) << f.toStdString();
  TPfadAufloeser zweiter;
  const quint64 vorher = PfadAufloesungen();
  for (const char *n : {"br01.bmp", "KOEF.bmp", "fehlt.bmp", "Unter"})
    EXPECT_EQ(zweiter.Aufloesen(a + "LOKBILDER/" + n), PfadAufloesen(a + "LOKBILDER/" + n));
  EXPECT_EQ(PfadAufloesungen() - vorher, 1u + 4u) << "the folder once, then the four comparisons";
  ProgrammPfadSetzen(QString());
}

// A folder is listed once for every look-up of a name missing from it, as long as it does not
// change; an entry made or renamed in it is found by the next look-up. A listing taken right after
// a change (within the step of the file system's clock) is not kept.
TEST(Pfade, EinOrdnerWirdFuerAlleFehlendenNamenEinmalGelistet) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  const QString ordner = d.path() + "/Gross";
  ASSERT_TRUE(QDir().mkpath(ordner));
  for (int i = 0; i < 2000; ++i) {
    QFile f(ordner + QStringLiteral("/Eintrag%1.txt").arg(i));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // The folder last changed an hour ago.
  const auto zurueck = [&] {
    timespec t[2];
    ::clock_gettime(CLOCK_REALTIME, &t[0]);
    t[0].tv_sec -= 3600;
    t[1] = t[0];
    return ::utimensat(AT_FDCWD, QFile::encodeName(ordner).constData(), t, 0) == 0;
  };
  ASSERT_TRUE(zurueck());
  const QString a = ordner + "/";
  quint64 n = OrdnerListungen();
  EXPECT_EQ(PfadAufloesen(a + "fehlt.pro"), a + "fehlt.pro");
  EXPECT_EQ(PfadAufloesen(a + "EINTRAG7.TXT"), a + "Eintrag7.txt");
  EXPECT_EQ(PfadAufloesen(a + "fehlt.hs2"), a + "fehlt.hs2");
  EXPECT_EQ(PfadAufloesen(a + "eintrag1999.txt"), a + "Eintrag1999.txt");
  EXPECT_EQ(OrdnerListungen() - n, 1u) << "one listing for four look-ups";

  // A new entry: the folder changed now, so it is listed again and found; listed right after its
  // change, the listing is not kept.
  {
    QFile f(a + "Neu.TXT");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  n = OrdnerListungen();
  EXPECT_EQ(PfadAufloesen(a + "neu.txt"), a + "Neu.TXT");
  EXPECT_EQ(PfadAufloesen(a + "fehlt.pro"), a + "fehlt.pro");
  EXPECT_EQ(OrdnerListungen() - n, 2u);
  // Renamed, with the time of the change set back: still a change of the folder.
  ASSERT_TRUE(QFile::rename(a + "Neu.TXT", a + "Anders.TXT"));
  ASSERT_TRUE(zurueck());
  n = OrdnerListungen();
  EXPECT_EQ(PfadAufloesen(a + "neu.txt"), a + "neu.txt");
  EXPECT_EQ(PfadAufloesen(a + "anders.txt"), a + "Anders.TXT");
  EXPECT_EQ(PfadAufloesen(a + "fehlt.pro"), a + "fehlt.pro");
  EXPECT_EQ(OrdnerListungen() - n, 1u);
}

TEST(Pfade, EinfacherPfadteil) {
  struct Fall { const char *Name; bool Ok; };
  const Fall Faelle[] = {{"Anlage 1", true}, {"Müller", true}, {"", false}, {"  ", false},
                         {".", false}, {"..", false}, {"a/b", false}, {"a\\b", false},
                         {"c:x", false}, {"a\tb", false}, {"..x", true}};
  for (const Fall &f : Faelle) EXPECT_EQ(IstEinfacherPfadteil(QString::fromUtf8(f.Name)), f.Ok) << f.Name;
}

// A wrong-case name resolved once serves every reader and writer: the same bytes as through the
// name, the real file's spelling, and no further resolution (the QString versions resolve once
// per call, the TDateiPfad versions never).
TEST(Pfade, EinAufgeloesterPfadDientJedemLesenUndSchreiben) {
  QTemporaryDir d;
  ProgrammPfadSetzen(d.path());
  QDir(d.path()).mkpath("Data/Unter");
  const QString echt = d.path() + "/Data/Unter/Datei.TXT";
  const QString falsch = "data\\UNTER\\datei.txt";
  const QByteArray inhalt("eins\r\nGr\xF6\xDF" "e\r\n");
  auto Vorlegen = [&] {
    QFile f(echt);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
  };
  auto Echt = [&] {
    QFile f(echt);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  };
  Vorlegen();

  quint64 n = PfadAufloesungen();
  const TDateiPfad p(falsch);
  EXPECT_EQ(PfadAufloesungen() - n, 1u);
  EXPECT_EQ(p.Aufgeloest(), echt);

  struct TFall {
    const char *Name;
    std::function<QByteArray(const QString &)> ZumNamen;
    std::function<QByteArray(const TDateiPfad &)> ZumPfad;
  };
  // Each case once through the name and once through p; reads give what they read, writes the
  // real file's bytes afterwards.
  auto Zeilen = [](const QStringList &z) { return Win1252Kodieren(z.join('|')); };
  const TFall Faelle[] = {
      {"DateiLesen",
       [](const QString &x) { QByteArray b; EXPECT_TRUE(DateiLesen(x, b)); return b; },
       [](const TDateiPfad &x) { QByteArray b; EXPECT_TRUE(DateiLesen(x, b)); return b; }},
      {"TextDateiLesen",
       [&](const QString &x) { QStringList z; EXPECT_TRUE(TextDateiLesen(x, z)); return Zeilen(z); },
       [&](const TDateiPfad &x) { QStringList z; EXPECT_TRUE(TextDateiLesen(x, z)); return Zeilen(z); }},
      {"TTextLeser::Oeffnen",
       [&](const QString &x) { TTextLeser l; EXPECT_TRUE(l.Oeffnen(x)); return Zeilen({l.ReadLn(), l.ReadLn()}); },
       [&](const TDateiPfad &x) { TTextLeser l; EXPECT_TRUE(l.Oeffnen(x)); return Zeilen({l.ReadLn(), l.ReadLn()}); }},
      {"DateiAtomarSchreiben",
       [&](const QString &x) { EXPECT_TRUE(DateiAtomarSchreiben(x, "roh\n")); return Echt(); },
       [&](const TDateiPfad &x) { EXPECT_TRUE(DateiAtomarSchreiben(x, "roh\n")); return Echt(); }},
      {"TextDateiSchreiben",
       [&](const QString &x) { EXPECT_TRUE(TextDateiSchreiben(x, {QString::fromUtf8("zwei ä")})); return Echt(); },
       [&](const TDateiPfad &x) { EXPECT_TRUE(TextDateiSchreiben(x, {QString::fromUtf8("zwei ä")})); return Echt(); }},
      {"TTextSchreiber::Speichern",
       [&](const QString &x) { TTextSchreiber s; s.WriteLn("drei"); EXPECT_TRUE(s.Speichern(x)); return Echt(); },
       [&](const TDateiPfad &x) { TTextSchreiber s; s.WriteLn("drei"); EXPECT_TRUE(s.Speichern(x)); return Echt(); }},
  };
  for (const TFall &f : Faelle) {
    SCOPED_TRACE(f.Name);
    Vorlegen();
    n = PfadAufloesungen();
    const QByteArray ueberNamen = f.ZumNamen(falsch);
    EXPECT_EQ(PfadAufloesungen() - n, 1u);
    Vorlegen();
    n = PfadAufloesungen();
    EXPECT_EQ(f.ZumPfad(p), ueberNamen);
    EXPECT_EQ(PfadAufloesungen() - n, 0u);
    EXPECT_FALSE(ueberNamen.isEmpty());
  }
  // every write went to the real file
  EXPECT_EQ(QDir(d.path() + "/Data/Unter").entryList(QDir::Files), QStringList{"Datei.TXT"});

  // A new file in a wrong-case folder lands in the real folder under the given name.
  const TDateiPfad neu("DATA/unter/Neu.txt");
  EXPECT_EQ(neu.Aufgeloest(), d.path() + "/Data/Unter/Neu.txt");
  ASSERT_TRUE(TextDateiSchreiben(neu, {"neu"}));
  QStringList z;
  ASSERT_TRUE(TextDateiLesen(neu, z));
  EXPECT_EQ(z, QStringList{"neu"});
  EXPECT_EQ(QDir(d.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Data"});
  ProgrammPfadSetzen(QString());
}

// What is there and is no regular file is never replaced: the write is refused with the reason,
// in Fehler and the log book, and the pipe or the folder stays as it was.
TEST(TextDatei, ErsetztNichtsWasKeineGewoehnlicheDateiIst) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  const QString rohr = d.filePath("Rohr.pro");
  ASSERT_EQ(::mkfifo(QFile::encodeName(rohr).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkdir(d.filePath("Ordner.dat")));
  const struct {
    const char *Name;
    QString Pfad;
    const char *Grund;
  } faelle[] = {{"a pipe", rohr, "keine gewöhnliche Datei, sondern eine Pipe"},
                {"a folder", d.filePath("Ordner.dat"), "keine gewöhnliche Datei, sondern ein Ordner"}};
  for (const auto &f : faelle) {
    SCOPED_TRACE(f.Name);
    EXPECT_EQ(KeineGewoehnlicheDatei(f.Pfad), QString::fromUtf8(f.Grund));
    TMeldungRekorder log;
    QString fehler;
    EXPECT_FALSE(TextDateiSchreiben(f.Pfad, {"Version 27", "Default"}, &fehler));
    EXPECT_TRUE(fehler.contains(f.Pfad) && fehler.contains(QString::fromUtf8(f.Grund))) << fehler.toStdString();
    ASSERT_EQ(log.Zeilen.size(), 1);
    EXPECT_EQ(log.Zeilen[0], fehler);
  }
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(rohr).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the pipe was replaced";
  EXPECT_TRUE(QFileInfo(d.filePath("Ordner.dat")).isDir());
  // Nothing there, or a regular file: nothing to say.
  EXPECT_EQ(KeineGewoehnlicheDatei(d.filePath("fehlt")), QString());
  ASSERT_TRUE(TextDateiSchreiben(d.filePath("Datei.pro"), {"x"}));
  EXPECT_EQ(KeineGewoehnlicheDatei(d.filePath("Datei.pro")), QString());
}

// The checks before a write cannot see what another process does afterwards: a link put at the
// file's name just before the new file is renamed into place (the hook) is replaced by the rename,
// and the file it points at keeps its bytes; so for a file that was there and for one that was
// not (the background writer's writes take the same way).
TEST(TextDatei, EinLinkKurzVorDemUmbenennenWirdErsetztNieBeschrieben) {
  for (const bool dateiDa : {true, false}) {
    SCOPED_TRACE(dateiDa ? "the file was there" : "a new file");
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString datei = d.filePath("Anlage.pro"), fremd = d.filePath("fremd.txt");
    {
      QFile f(fremd);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("FREMD");
    }
    if (dateiDa) {
      ASSERT_TRUE(DateiAtomarSchreiben(datei, "ALT"));
    }
    int umgelenkt = 0;
    DateiAtomarSchreibenVorDemUmbenennen([&](const QString &Ziel) {
      ++umgelenkt;
      QFile::remove(Ziel);
      ASSERT_TRUE(QFile::link(fremd, Ziel));
    });
    QString fehler;
    const bool ok = DateiAtomarSchreiben(datei, "NEU", &fehler);
    DateiAtomarSchreibenVorDemUmbenennen({});
    EXPECT_TRUE(ok) << fehler.toStdString();
    EXPECT_EQ(umgelenkt, 1);
    EXPECT_EQ(Inhalt(fremd), "FREMD") << "written through the link";
    EXPECT_FALSE(QFileInfo(datei).isSymLink());
    EXPECT_EQ(Inhalt(datei), "NEU");
    EXPECT_EQ(QDir(d.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              QStringList({"Anlage.pro", "fremd.txt"}));
  }
}

// A file that is replaced keeps its permissions; a new file gets those of the process's mask. A
// file the user may not write is not replaced (as root, who may, it is, and stays read-only).
TEST(TextDatei, ErsetzteDateiBehaeltIhreRechte) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  const QString datei = d.filePath("Anlage.pro");
  const auto Rechte = [&] {
    struct stat st {};
    return ::stat(QFile::encodeName(datei).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
  };
  const mode_t maske = ::umask(0);
  ::umask(maske);
  ASSERT_TRUE(DateiAtomarSchreiben(datei, "NEU"));
  EXPECT_EQ(Rechte(), int(0666 & ~maske));
  for (const int r : {0604, 0640, 0600, 0666}) {
    SCOPED_TRACE(r);
    ASSERT_EQ(::chmod(QFile::encodeName(datei).constData(), mode_t(r)), 0);
    const QByteArray bytes = "Rechte " + QByteArray::number(r, 8);
    QString fehler;
    ASSERT_TRUE(DateiAtomarSchreiben(datei, bytes, &fehler)) << fehler.toStdString();
    EXPECT_EQ(Inhalt(datei), bytes);
    EXPECT_EQ(Rechte(), r);
  }
  ASSERT_EQ(::chmod(QFile::encodeName(datei).constData(), 0444), 0);
  // A user other than root may not write it: refused, the file as it was.
  const QString bericht = AlsAndererBenutzer(d.path(), [&] {
    QString fehler;
    const bool ok = DateiAtomarSchreiben(datei, "NUR LESEN", &fehler);
    return QStringLiteral("%1 %2 %3 | %4")
        .arg(ok)
        .arg(QString::fromUtf8(Inhalt(datei)))
        .arg(Rechte(), 0, 8)
        .arg(fehler);
  });
  EXPECT_EQ(bericht.toStdString(),
            ("0 Rechte 666 444 | Datei " + datei + " nicht geschrieben: keine Schreibberechtigung").toStdString());
  // Root may write it: it is replaced and stays read-only.
  if (::geteuid() == 0) {
    QString fehler;
    EXPECT_TRUE(DateiAtomarSchreiben(datei, "NUR LESEN", &fehler)) << fehler.toStdString();
    EXPECT_EQ(Inhalt(datei), "NUR LESEN");
    EXPECT_EQ(Rechte(), 0444);
  }
}

TEST(TextDatei, SchreibtNieDurchEineSymbolischeVerknuepfung) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  // The program folder, and outside it a file and a folder that links point at.
  const QString programm = d.filePath("Programm");
  const QString draussen = d.filePath("anderswo");
  ASSERT_TRUE(QDir().mkpath(programm + "/Projekte/Q"));
  ASSERT_TRUE(QDir().mkpath(draussen + "/ordner"));
  {
    QFile f(draussen + "/datei");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("FREMD");
  }
  ASSERT_TRUE(QFile::link("../../../anderswo/datei", programm + "/Projekte/Q/lokomotive.cs2"));
  ASSERT_TRUE(QFile::link(draussen + "/neu", programm + "/Projekte/Q/haengt.lda"));
  ASSERT_TRUE(QFile::link(draussen + "/ordner", programm + "/Projekte/Verlinkt"));
  ProgrammPfadSetzen(programm);

  const struct {
    const char *Name;
    std::function<bool(QString *)> Schreiben;
    QString Pfad;     // the path written, in messages
    QString Bleibt;   // the file outside that must not change
    QByteArray Vorher;
    int Zeilen;       // log-book lines: a file's refusal once, until a write of it succeeds
  } faelle[] = {
      {"link to a file outside",
       [](QString *f) { return DateiAtomarSchreiben(QStringLiteral("Projekte/Q/lokomotive.cs2"), "STATION", f); },
       programm + "/Projekte/Q/lokomotive.cs2", draussen + "/datei", "FREMD", 1},
      {"the same bytes through the link",
       [](QString *f) { return DateiAtomarSchreiben(QStringLiteral("Projekte/Q/lokomotive.cs2"), "FREMD", f); },
       programm + "/Projekte/Q/lokomotive.cs2", draussen + "/datei", "FREMD", 0},
      {"text file through the link",
       [](QString *f) { return TextDateiSchreiben(QStringLiteral("projekte\\q\\LOKOMOTIVE.cs2"), {"x"}, f); },
       programm + "/Projekte/Q/lokomotive.cs2", draussen + "/datei", "FREMD", 0},
      {"copy onto a dangling link",
       [&](QString *f) { return DateiKopierenWennFehlt(draussen + "/datei", QStringLiteral("Projekte/Q/haengt.lda"), f); },
       programm + "/Projekte/Q/haengt.lda", draussen + "/neu", "<fehlt>", 1},
      {"project folder that is a link",
       [](QString *f) { return DateiAtomarSchreiben(QStringLiteral("Projekte/Verlinkt/Verlinkt.pro"), "PRO", f); },
       programm + "/Projekte/Verlinkt/Verlinkt.pro", draussen + "/ordner/Verlinkt.pro", "<fehlt>", 1},
  };
  for (const auto &f : faelle) {
    SCOPED_TRACE(f.Name);
    TMeldungRekorder log;
    QString fehler;
    EXPECT_FALSE(f.Schreiben(&fehler));
    EXPECT_EQ(Inhalt(f.Bleibt), f.Vorher);
    EXPECT_TRUE(fehler.contains(f.Pfad)) << fehler.toStdString();
    ASSERT_EQ(log.Zeilen.size(), f.Zeilen);
    if (f.Zeilen) {
      EXPECT_EQ(log.Zeilen[0], fehler);
    }
  }
  // The links themselves stay.
  EXPECT_TRUE(QFileInfo(programm + "/Projekte/Q/lokomotive.cs2").isSymLink());
  EXPECT_TRUE(QFileInfo(programm + "/Projekte/Q/haengt.lda").isSymLink());

  // A program folder reached through a link is the user's own set-up: files in it are written.
  ASSERT_TRUE(QFile::link(programm, d.filePath("ProgrammLink")));
  ProgrammPfadSetzen(d.filePath("ProgrammLink"));
  TMeldungRekorder log;
  EXPECT_TRUE(DateiAtomarSchreiben(QStringLiteral("Projekte/Q/Q.pro"), "PRO"));
  EXPECT_EQ(Inhalt(programm + "/Projekte/Q/Q.pro"), "PRO");
  EXPECT_TRUE(log.Zeilen.isEmpty());
  ProgrammPfadSetzen(QString());
}

namespace {
// Everything in the folder, hidden files, links and folders included, by name.
QStringList Eintraege(const QString &Ordner) {
  return QDir(Ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A write of Datei killed midway, after its new file is whole and before it is renamed into place
// (a child process that ends there): what it leaves behind, as a kill leaves it.
void SchreibenAbbrechen(const QString &Datei, bool Unbenannt) {
  int rohr[2];
  ASSERT_EQ(::pipe2(rohr, O_CLOEXEC), 0);
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    ::close(rohr[0]);
    DateiAtomarSchreibenOhneUnbenannteDatei(!Unbenannt);
    DateiAtomarSchreibenVorDemUmbenennen([](const QString &) { ::_exit(0); });
    DateiAtomarSchreiben(Datei, QByteArray(4096, 'h'));
    ::_exit(1);
  }
  ::close(rohr[1]);
  QByteArray nichts;
  int status = 0;
  ASSERT_TRUE(KindAbwarten(kind, rohr[0], nichts, status)) << "the write's child process hung and was killed";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write did not reach its rename";
}

int Modus(const QString &Pfad) {
  struct stat st {};
  return ::stat(QFile::encodeName(Pfad).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
} // namespace

// A write killed midway leaves its new file behind; the next write of the same file removes it,
// whether the new file was unnamed until it was whole or named from the start, and for a name so
// long that the temporary name is a shortened one. Nothing else goes: not what another file's
// write left, though its name begins the same, nor names of nearly the temporary form, a link or a
// folder of that form. Nothing is said.
TEST(TextDatei, EinAbgebrochenesSchreibenLaesstNichtsAufDauer) {
  const QString lang = QString(246, QLatin1Char('l')) + ".pro"; // 250 bytes, its temporary name shortened
  for (const bool unbenannt : {true, false}) {
    for (const QString &name : {QStringLiteral("Anlage.pro"), lang}) {
      SCOPED_TRACE(std::string(unbenannt ? "unnamed, " : "named, ") + std::to_string(name.size()) + " bytes");
      QTemporaryDir d;
      ASSERT_TRUE(d.isValid());
      DateiAtomarSchreibenOhneUnbenannteDatei(!unbenannt);
      const QString datei = d.filePath(name);
      // Another file of the project whose name differs only at its end.
      const QString anderes = d.filePath(name.chopped(4) + ".Zug");
      ASSERT_TRUE(DateiAtomarSchreiben(datei, "ALT"));
      const QStringList anfang = Eintraege(d.path());
      ASSERT_NO_FATAL_FAILURE(SchreibenAbbrechen(datei, unbenannt));
      QStringList rest = Eintraege(d.path());
      for (const QString &e : anfang) rest.removeOne(e);
      ASSERT_EQ(rest.size(), 1) << "the killed write left nothing";
      const QString uebrig = rest[0];
      ASSERT_NO_FATAL_FAILURE(SchreibenAbbrechen(anderes, unbenannt));
      if (name.size() < 20) {
        const QString stamm = "." + name;
        for (const QString &n : QStringList{stamm + ".ABC.neu", stamm + ".12345678.neu", stamm + ".neu", stamm + ".abc.alt",
                                 name + ".abc.neu", stamm + ".a-c.neu", ".Andere.pro.abc.neu"}) {
          QFile f(d.filePath(n));
          ASSERT_TRUE(f.open(QIODevice::WriteOnly));
          f.write("DAZU");
        }
        ASSERT_TRUE(QFile::link(d.filePath(stamm + ".abc.alt"), d.filePath(stamm + ".zz.neu")));
        ASSERT_TRUE(QDir(d.path()).mkdir(stamm + ".yy.neu"));
      }
      QStringList erwartet = Eintraege(d.path());
      erwartet.removeOne(uebrig);
      TMeldungRekorder log;
      QString fehler;
      ASSERT_TRUE(DateiAtomarSchreiben(datei, "NEU", &fehler)) << fehler.toStdString();
      EXPECT_EQ(Eintraege(d.path()), erwartet);
      EXPECT_EQ(Inhalt(datei), "NEU");
      EXPECT_TRUE(log.Zeilen.isEmpty()) << log.Zeilen.join('\n').toStdString();
      // A second leftover of the same file, and the file written with the bytes it has: nothing
      // to write, the leftover goes all the same.
      ASSERT_NO_FATAL_FAILURE(SchreibenAbbrechen(datei, unbenannt));
      ASSERT_EQ(Eintraege(d.path()).size(), erwartet.size() + 1);
      ASSERT_TRUE(DateiAtomarSchreiben(datei, "NEU"));
      EXPECT_EQ(Eintraege(d.path()), erwartet);
      EXPECT_EQ(Inhalt(datei), "NEU");
      EXPECT_TRUE(log.Zeilen.isEmpty()) << log.Zeilen.join('\n').toStdString();
    }
  }
  DateiAtomarSchreibenOhneUnbenannteDatei(false);
}

// A leftover that cannot be removed (another user's, in a shared folder with the sticky bit) is
// told in the log book once, in German with its name and why, however often the file is written;
// the writes themselves go on. Run as a user other than root, who owns the file but not the
// leftover: only root can make that other user's file.
TEST(TextDatei, EinUeberbleibselDasBleibtWirdEinmalGesagt) {
  if (::geteuid() != 0) GTEST_SKIP() << "a leftover of another user needs root to make it";
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  const QString gemeinsam = d.filePath("Gemeinsam");
  ASSERT_TRUE(QDir().mkdir(gemeinsam));
  ASSERT_EQ(::chmod(QFile::encodeName(d.path()).constData(), 0755), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(gemeinsam).constData(), 01777), 0);
  const QString datei = gemeinsam + "/Anlage.pro";
  ASSERT_TRUE(DateiAtomarSchreiben(datei, "ALT"));
  ASSERT_NO_FATAL_FAILURE(SchreibenAbbrechen(datei, false));
  QStringList rest = Eintraege(gemeinsam);
  rest.removeOne("Anlage.pro");
  ASSERT_EQ(rest.size(), 1);
  ASSERT_EQ(::lchown(QFile::encodeName(datei).constData(), AndererBenutzer, AndererBenutzer), 0);
  const QString bericht = AlsAndererBenutzer(QString(), [&] {
    TMeldungRekorder log;
    QStringList b;
    for (int i = 0; i < 10; ++i) {
      QString fehler;
      if (!DateiAtomarSchreiben(datei, "NEU " + QByteArray::number(i), &fehler)) b << fehler;
    }
    return QStringLiteral("%1 failed | ").arg(b.size()) + log.Zeilen.join(" / ");
  });
  EXPECT_EQ(bericht.toStdString(),
            (QStringLiteral("0 failed | ") + QString::fromUtf8("Übrig gebliebene Datei ") + gemeinsam + "/" + rest[0] +
             QString::fromUtf8(" nicht entfernt: sie gehört einem anderen Benutzer"))
                .toStdString());
  EXPECT_EQ(Inhalt(datei), "NEU 9");
}

// Leftovers in a folder that may not be written (a read-only folder or file system): every write
// is refused, and the log book has the refusal once and each leftover once, in German with its
// name and why, not a line for every write. Once the folder may be written again, the next write
// removes them and says nothing. Run as a user other than root, for whom the folder's rights apply.
TEST(TextDatei, UeberbleibselImGesperrtenOrdnerWerdenEinmalGesagt) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  const QString ordner = d.filePath("Projekt"), datei = ordner + "/Anlage.pro";
  ASSERT_TRUE(QDir().mkdir(ordner));
  ASSERT_TRUE(DateiAtomarSchreiben(datei, "ALT"));
  // Two leftovers: the first one kept aside while the second is made (whose write would remove it).
  ASSERT_NO_FATAL_FAILURE(SchreibenAbbrechen(datei, false));
  QStringList reste = Eintraege(ordner);
  reste.removeOne("Anlage.pro");
  ASSERT_EQ(reste.size(), 1);
  ASSERT_TRUE(QFile::rename(ordner + "/" + reste[0], d.filePath("beiseite")));
  ASSERT_NO_FATAL_FAILURE(SchreibenAbbrechen(datei, true));
  ASSERT_TRUE(QFile::rename(d.filePath("beiseite"), ordner + "/" + reste[0]));
  reste = Eintraege(ordner);
  reste.removeOne("Anlage.pro");
  ASSERT_EQ(reste.size(), 2);
  ASSERT_EQ(::chmod(QFile::encodeName(ordner).constData(), 0555), 0);
  const QString bericht = AlsAndererBenutzer(d.path(), [&] {
    TMeldungRekorder log;
    int verweigert = 0;
    for (int i = 0; i < 10; ++i) verweigert += !DateiAtomarSchreiben(datei, "NEU " + QByteArray::number(i));
    QStringList zeilen = log.Zeilen;
    zeilen.sort();
    QStringList b{QStringLiteral("%1 refused").arg(verweigert), zeilen.join('\n')};
    ::chmod(QFile::encodeName(ordner).constData(), 0755);
    const bool ok = DateiAtomarSchreiben(datei, "FREI");
    b << QStringLiteral("%1, %2 more lines | ").arg(ok).arg(log.Zeilen.size() - zeilen.size()) +
             Eintraege(ordner).join(' ');
    return b.join('\n');
  });
  QStringList erwartet{"Datei " + datei + " nicht geschrieben: keine Schreibberechtigung im Ordner " + ordner};
  for (const QString &r : reste)
    erwartet << QString::fromUtf8("Übrig gebliebene Datei ") + ordner + "/" + r +
                    " nicht entfernt: keine Schreibberechtigung im Ordner " + ordner;
  erwartet.sort();
  EXPECT_EQ(bericht.toStdString(),
            ("10 refused\n" + erwartet.join('\n') + "\n1, 0 more lines | Anlage.pro").toStdString());
  EXPECT_EQ(Inhalt(datei), "FREI");
}

// A write of this process that holds its new file is never taken for a leftover: a second write
// of the same file while the first waits for its rename leaves the first one's file, and both
// end in place.
TEST(TextDatei, EinLaufendesSchreibenIstKeinUeberbleibsel) {
  for (const bool unbenannt : {true, false}) {
    SCOPED_TRACE(unbenannt ? "unnamed" : "named");
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    DateiAtomarSchreibenOhneUnbenannteDatei(!unbenannt);
    const QString datei = d.filePath("Anlage.pro");
    bool innen = false, innenOk = false;
    DateiAtomarSchreibenVorDemUmbenennen([&](const QString &Ziel) {
      if (innen) return;
      innen = true;
      innenOk = DateiAtomarSchreiben(Ziel, "ZWEITES");
    });
    QString fehler;
    const bool ok = DateiAtomarSchreiben(datei, "ERSTES", &fehler);
    DateiAtomarSchreibenVorDemUmbenennen({});
    EXPECT_TRUE(innenOk);
    EXPECT_TRUE(ok) << fehler.toStdString();
    EXPECT_EQ(Inhalt(datei), "ERSTES");
    EXPECT_EQ(Eintraege(d.path()), QStringList{"Anlage.pro"});
  }
  DateiAtomarSchreibenOhneUnbenannteDatei(false);
}

// The new file has its final rights before its first byte: those of the file it replaces, 0600
// for a new file (which gets those of the process's mask once it is whole). Another user cannot
// open the new file of a 0600 file while it is written.
TEST(TextDatei, NeueDateiIstVorIhremErstenByteSoPrivatWieDieAlte) {
  const mode_t maske = ::umask(0);
  ::umask(maske);
  for (const bool unbenannt : {true, false}) {
    for (const int alt : {-1, 0600, 0640, 0644}) {
      SCOPED_TRACE(std::string(unbenannt ? "unnamed, " : "named, ") + (alt < 0 ? "new file" : std::to_string(alt)));
      QTemporaryDir d;
      ASSERT_TRUE(d.isValid());
      ASSERT_EQ(::chmod(QFile::encodeName(d.path()).constData(), 0755), 0);
      DateiAtomarSchreibenOhneUnbenannteDatei(!unbenannt);
      const QString datei = d.filePath("Anlage.pro");
      if (alt >= 0) {
        ASSERT_TRUE(DateiAtomarSchreiben(datei, "ALT"));
        ASSERT_EQ(::chmod(QFile::encodeName(datei).constData(), mode_t(alt)), 0);
      }
      int vorher = -1;
      qint64 groesse = -1;
      QString fremd;
      DateiAtomarSchreibenVorDemErstenByte([&](int Fd) {
        struct stat st {};
        if (::fstat(Fd, &st) == 0) {
          vorher = int(st.st_mode & 07777);
          groesse = st.st_size;
        }
        // The named new file, opened by another user: as root, a child process that has become
        // one. A user other than root cannot become another: the mode bits show that no other
        // user may open it (none for the group and others).
        QStringList neu = Eintraege(d.path());
        neu.removeOne("Anlage.pro");
        if (unbenannt || neu.size() != 1) return;
        const QByteArray pfad = QFile::encodeName(d.filePath(neu[0]));
        if (::geteuid() != 0) {
          struct stat n {};
          fremd = ::stat(pfad.constData(), &n) != 0 ? QStringLiteral("gone")
                  : n.st_uid != ::geteuid()          ? QStringLiteral("another user's")
                                                     : QStringLiteral("mode %1").arg(n.st_mode & 0777, 0, 8);
          return;
        }
        fremd = AlsAndererBenutzer(QString(), [&pfad] {
          const int fd = ::open(pfad.constData(), O_RDONLY);
          if (fd >= 0) ::close(fd);
          return fd >= 0 ? QStringLiteral("opened") : QString::fromUtf8(std::strerror(errno));
        });
      });
      QString fehler;
      const bool ok = DateiAtomarSchreiben(datei, "NEU", &fehler);
      DateiAtomarSchreibenVorDemErstenByte({});
      ASSERT_TRUE(ok) << fehler.toStdString();
      EXPECT_EQ(vorher, alt < 0 ? 0600 : alt);
      EXPECT_EQ(groesse, 0);
      EXPECT_EQ(Modus(datei), alt < 0 ? int(0666 & ~maske) : alt);
      if (!unbenannt && alt == 0600) {
        EXPECT_EQ(fremd.toStdString(), ::geteuid() == 0 ? std::string(std::strerror(EACCES)) : std::string("mode 600"));
      }
    }
  }
  DateiAtomarSchreibenOhneUnbenannteDatei(false);
}

// Every name the folder takes can be written, to its longest (255 bytes): the temporary name is
// shortened where the whole would be longer, and a second write of the same file replaces it.
TEST(TextDatei, JederNameDenDerOrdnerNimmtWirdGeschrieben) {
  for (const bool unbenannt : {true, false}) {
    for (const int laenge : {242, 243, 254, 255}) {
      SCOPED_TRACE(std::string(unbenannt ? "unnamed, " : "named, ") + std::to_string(laenge));
      QTemporaryDir d;
      ASSERT_TRUE(d.isValid());
      DateiAtomarSchreibenOhneUnbenannteDatei(!unbenannt);
      // A name of two-byte characters where it can: cut short, a character stays whole.
      const QString name = QString((laenge - 4) / 2, QChar(0xE4)) + QString((laenge - 4) % 2, 'x') + ".pro";
      ASSERT_EQ(QFile::encodeName(name).size(), laenge);
      const QString datei = d.filePath(name);
      for (const QByteArray &bytes : {QByteArray("EINS"), QByteArray("ZWEI")}) {
        QString fehler;
        EXPECT_TRUE(DateiAtomarSchreiben(datei, bytes, &fehler)) << fehler.toStdString();
        EXPECT_EQ(Inhalt(datei), bytes);
        EXPECT_EQ(Eintraege(d.path()), QStringList{name});
      }
    }
  }
  DateiAtomarSchreibenOhneUnbenannteDatei(false);
}

// A write the user's rights refuse (a read-only file, a folder that may not be written) and one
// through a link: false with the German reason and the file's name, and the same line in the log
// book, once per file until a write of it succeeds; the file stays as it was. Run as a user other
// than root, for whom a read-only file is writable.
TEST(TextDatei, VerweigertesSchreibenNenntDieDateiEinmalImLogBuch) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  const QString frei = d.filePath("Frei"), gesperrt = d.filePath("Gesperrt");
  ASSERT_TRUE(QDir().mkpath(frei) && QDir().mkpath(gesperrt));
  ASSERT_TRUE(DateiAtomarSchreiben(frei + "/NurLesen.pro", "ALT"));
  ASSERT_TRUE(DateiAtomarSchreiben(gesperrt + "/Anlage.pro", "ALT"));
  ASSERT_TRUE(DateiAtomarSchreiben(frei + "/fremd.txt", "FREMD"));
  ASSERT_TRUE(QFile::link(frei + "/fremd.txt", frei + "/Link.pro"));
  ASSERT_EQ(::chmod(QFile::encodeName(frei + "/NurLesen.pro").constData(), 0444), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(gesperrt).constData(), 0555), 0);
  struct TFall {
    const char *Name;
    QString Datei;
    QString Grund;
    QString Freigeben; // what makes the file writable again (chmod of this path to 0755)
  };
  const TFall faelle[] = {
      {"read-only file", frei + "/NurLesen.pro", "keine Schreibberechtigung", frei + "/NurLesen.pro"},
      {"folder not writable", gesperrt + "/Anlage.pro", "keine Schreibberechtigung im Ordner " + gesperrt, gesperrt},
      {"link", frei + "/Link.pro", QString::fromUtf8("sie ist eine symbolische Verknüpfung"), QString()},
  };
  const QString bericht = AlsAndererBenutzer(d.path(), [&] {
    QStringList b;
    for (const TFall &f : faelle) {
      TMeldungRekorder log;
      QString erster, zweiter;
      const bool ok1 = DateiAtomarSchreiben(f.Datei, "NEU", &erster);
      const bool ok2 = TextDateiSchreiben(f.Datei, {"NEU"}, &zweiter);
      b << QStringLiteral("%1: %2 %3 | %4 | %5 | %6")
               .arg(QLatin1String(f.Name))
               .arg(ok1)
               .arg(ok2)
               .arg(erster)
               .arg(zweiter == erster ? QStringLiteral("same") : zweiter)
               .arg(log.Zeilen.join(" / "));
      b << QString::fromUtf8(Inhalt(f.Datei));
      if (f.Freigeben.isEmpty()) continue;
      // Writable again: the write goes through; refused once more, the log book has it again.
      ::chmod(QFile::encodeName(f.Freigeben).constData(), 0755);
      const bool ok3 = DateiAtomarSchreiben(f.Datei, "FREI");
      ::chmod(QFile::encodeName(f.Freigeben).constData(), f.Freigeben.endsWith(".pro") ? 0444 : 0555);
      const bool ok4 = DateiAtomarSchreiben(f.Datei, "NOCHMAL");
      b << QStringLiteral("%1 %2, %3 lines").arg(ok3).arg(ok4).arg(log.Zeilen.size());
    }
    return b.join('\n');
  });
  QStringList erwartet;
  for (const TFall &f : faelle) {
    const QString grund = "Datei " + f.Datei + " nicht geschrieben: " + f.Grund;
    erwartet << QStringLiteral("%1: 0 0 | %2 | same | %2").arg(QLatin1String(f.Name), grund);
    erwartet << (f.Freigeben.isEmpty() ? QStringLiteral("FREMD") : QStringLiteral("ALT"));
    if (!f.Freigeben.isEmpty()) erwartet << QStringLiteral("1 0, 2 lines");
  }
  EXPECT_EQ(bericht.toStdString(), erwartet.join('\n').toStdString());
  EXPECT_EQ(Inhalt(frei + "/fremd.txt"), "FREMD");
  // Writable again, so that the folder can go.
  ::chmod(QFile::encodeName(gesperrt).constData(), 0755);
}

// A refusal logged once, then a write of the same file that fails for another reason (its folder
// gone): that failure is no refusal, so the mark goes and the caller tells it itself; refused
// again, the log book has the refusal again.
TEST(TextDatei, EinAndererFehlerNachDerVerweigerungBleibtNichtUngesagt) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  const QString ordner = d.filePath("Projekt"), datei = ordner + "/Link.pro";
  ASSERT_TRUE(QDir().mkpath(ordner));
  ASSERT_TRUE(DateiAtomarSchreiben(d.filePath("fremd.txt"), "FREMD"));
  ASSERT_TRUE(QFile::link(d.filePath("fremd.txt"), datei));
  TMeldungRekorder log;
  EXPECT_FALSE(DateiAtomarSchreiben(datei, "NEU"));
  EXPECT_TRUE(SchreibVerweigerungGemeldet(TDateiPfad(datei).Aufgeloest()));
  EXPECT_EQ(log.Zeilen.size(), 1);

  ASSERT_TRUE(QFile::remove(datei) && QDir().rmdir(ordner));
  QString fehler;
  EXPECT_FALSE(DateiAtomarSchreiben(datei, "NEU", &fehler));
  EXPECT_FALSE(fehler.isEmpty());
  EXPECT_FALSE(SchreibVerweigerungGemeldet(TDateiPfad(datei).Aufgeloest())) << fehler.toStdString();
  EXPECT_EQ(log.Zeilen.size(), 1) << "the other failure is the caller's to tell";

  ASSERT_TRUE(QDir().mkpath(ordner) && QFile::link(d.filePath("fremd.txt"), datei));
  EXPECT_FALSE(DateiAtomarSchreiben(datei, "NEU"));
  EXPECT_EQ(log.Zeilen.size(), 2) << log.Zeilen.join(" / ").toStdString();
  EXPECT_EQ(Inhalt(d.filePath("fremd.txt")), "FREMD");
}

// Two processes writing one file at once, each write through a new file of its own: neither takes
// the other's new file for a leftover of a killed write and removes it, so every write of both ends
// in place and nothing is left beside the file; so on the named way (a file system without unnamed
// files) and on the unnamed one.
TEST(TextDatei, ZweiProzesseSchreibenEineDateiOhneSichZuStoeren) {
  constexpr int Schreiben = 200;
  for (const bool unbenannt : {false, true}) {
    SCOPED_TRACE(unbenannt ? "unnamed" : "named");
    QTemporaryDir d;
    ASSERT_TRUE(d.isValid());
    const QString datei = d.filePath("Anlage.pro");
    ASSERT_TRUE(DateiAtomarSchreiben(datei, "ALT"));
    const auto Bytes = [](int Kind, int Nr) {
      return "Prozess " + QByteArray::number(Kind) + " Nr " + QByteArray::number(Nr) + QByteArray(Nr % 7, 'x') + "\r\n";
    };
    // Both start when the start pipe closes.
    int start[2];
    ASSERT_EQ(::pipe2(start, O_CLOEXEC), 0);
    pid_t kinder[2];
    int berichte[2];
    for (int k = 0; k < 2; ++k) {
      int rohr[2];
      ASSERT_EQ(::pipe2(rohr, O_CLOEXEC), 0);
      kinder[k] = ::fork();
      ASSERT_GE(kinder[k], 0);
      if (kinder[k] == 0) {
        ::close(rohr[0]);
        ::close(start[1]);
        DateiAtomarSchreibenOhneUnbenannteDatei(!unbenannt);
        char c;
        while (::read(start[0], &c, 1) < 0 && errno == EINTR) {
        }
        int fehlgeschlagen = 0;
        QString erster;
        for (int i = 0; i < Schreiben; ++i) {
          QString fehler;
          bool verweigert = false;
          if (DateiAtomarSchreibenOhneMeldung(datei, Bytes(k, i), fehler, verweigert)) continue;
          if (fehlgeschlagen++ == 0) erster = fehler;
        }
        const QByteArray b =
            QStringLiteral("%1 of %2 failed %3").arg(fehlgeschlagen).arg(Schreiben).arg(erster).toUtf8();
        ::_exit(::write(rohr[1], b.constData(), size_t(b.size())) == b.size() ? 0 : 1);
      }
      ::close(rohr[1]);
      berichte[k] = rohr[0];
    }
    ::close(start[0]);
    ::close(start[1]);
    for (int k = 0; k < 2; ++k) {
      QByteArray bericht;
      int status = 0;
      EXPECT_TRUE(KindAbwarten(kinder[k], berichte[k], bericht, status)) << "process " << k << " hung";
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "process " << k;
      EXPECT_EQ(bericht.toStdString(), QStringLiteral("0 of %1 failed ").arg(Schreiben).toStdString())
          << "process " << k;
    }
    const QByteArray jetzt = Inhalt(datei);
    EXPECT_TRUE(jetzt == Bytes(0, Schreiben - 1) || jetzt == Bytes(1, Schreiben - 1)) << jetzt.toStdString();
    EXPECT_EQ(Eintraege(d.path()), QStringList{"Anlage.pro"});
  }
  DateiAtomarSchreibenOhneUnbenannteDatei(false);
}

// Between the new file's name and its rename another process may put its own link at the
// temporary name (in a folder that another may write): the rename then moves that link to the
// file's name. The write sees that what the name holds afterwards is not the file it wrote and
// fails, naming the file in German; the file linked to keeps its bytes. So for a symbolic and a
// hard link, on both ways; and a new file gone before its rename fails with the file named too.
TEST(TextDatei, EinFremderLinkAmTemporaerenNamenLaesstDasSchreibenScheitern) {
  for (const bool unbenannt : {true, false}) {
    for (const char *art : {"symbolic link", "hard link", "gone"}) {
      SCOPED_TRACE(std::string(unbenannt ? "unnamed, " : "named, ") + art);
      QTemporaryDir d;
      ASSERT_TRUE(d.isValid());
      DateiAtomarSchreibenOhneUnbenannteDatei(!unbenannt);
      const QString datei = d.filePath("Anlage.pro"), fremd = d.filePath("fremd.txt");
      ASSERT_TRUE(DateiAtomarSchreiben(fremd, "FREMD"));
      ASSERT_TRUE(DateiAtomarSchreiben(datei, "ALT"));
      QString temp;
      DateiAtomarSchreibenVorDemUmbenennen([&](const QString &) {
        QStringList neu = Eintraege(d.path());
        neu.removeOne("Anlage.pro");
        neu.removeOne("fremd.txt");
        if (neu.size() != 1) return;
        temp = d.filePath(neu[0]);
        const QByteArray t = QFile::encodeName(temp), f = QFile::encodeName(fremd);
        ::unlink(t.constData());
        if (std::strcmp(art, "symbolic link") == 0) (void)::symlink(f.constData(), t.constData());
        else if (std::strcmp(art, "hard link") == 0) (void)::link(f.constData(), t.constData());
      });
      QString fehler;
      const bool ok = DateiAtomarSchreiben(datei, "NEU", &fehler);
      DateiAtomarSchreibenVorDemUmbenennen({});
      ASSERT_FALSE(temp.isEmpty()) << "no new file before the rename";
      EXPECT_FALSE(ok);
      const bool weg = std::strcmp(art, "gone") == 0;
      EXPECT_EQ(fehler.toStdString(),
                ("Datei " + datei + " nicht geschrieben: " +
                 (weg ? QStringLiteral("Datei oder Ordner nicht vorhanden")
                      : QString::fromUtf8("an ihrer Stelle steht nach dem Umbenennen nicht die geschriebene Datei "
                                          "(der Ordner wurde von einem anderen Prozess geändert)")))
                    .toStdString());
      EXPECT_EQ(Inhalt(fremd), "FREMD");
      if (weg) {
        EXPECT_EQ(Inhalt(datei), "ALT");
      }
    }
  }
  DateiAtomarSchreibenOhneUnbenannteDatei(false);
}

// A copy keeps its source's permission bits (a backup of a private file stays private); a file
// made from a template where none was gets those of the process's mask, whatever the template's.
TEST(TextDatei, KopieBehaeltDieRechteIhrerQuelle) {
  QTemporaryDir d;
  ASSERT_TRUE(d.isValid());
  for (const int r : {0600, 0640, 0604, 0444, 0755}) {
    SCOPED_TRACE(r);
    const QString quelle = d.filePath(QStringLiteral("quelle%1").arg(r, 0, 8)), ziel = quelle + ".kopie";
    ASSERT_TRUE(DateiAtomarSchreiben(quelle, "INHALT"));
    ASSERT_EQ(::chmod(QFile::encodeName(quelle).constData(), mode_t(r)), 0);
    QString fehler;
    bool verweigert = false;
    ASSERT_TRUE(DateiKopierenOhneMeldung(quelle, ziel, fehler, verweigert)) << fehler.toStdString();
    EXPECT_EQ(Inhalt(ziel), "INHALT");
    EXPECT_EQ(Modus(ziel), r);
  }
  const mode_t maske = ::umask(0);
  ::umask(maske);
  const QString vorlage = d.filePath("vorlage.lda"), neu = d.filePath("Fahrzeuge20.lda");
  ASSERT_TRUE(DateiAtomarSchreiben(vorlage, "VORLAGE"));
  ASSERT_EQ(::chmod(QFile::encodeName(vorlage).constData(), 0444), 0);
  ASSERT_TRUE(DateiKopierenWennFehlt(vorlage, neu));
  EXPECT_EQ(Inhalt(neu), "VORLAGE");
  EXPECT_EQ(Modus(neu), int(0666 & ~maske));
}

}  // namespace KALVATRON_DATEI
