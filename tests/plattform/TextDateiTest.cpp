/*
 * Checks text files written and read as single-byte Windows-1252 with CR LF line ends, and the
 * line reader on mixed line ends and past its end. Also checks the codec's round trip over all 256
 * byte values, and that a failed write leaves an existing file as it was. The Pfade tests resolve
 * paths below the program path: existing entries are matched whatever their case, and backslashes
 * count as separators. They also check which names count as a single path part.
 */
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TextDatei, SchreibtUndLiestByteGenauMitUmlautenUndCrLf) {
  QTemporaryDir d;
  const QString datei = d.path() + "/probe.txt";
  const QStringList zeilen = {QString::fromUtf8("Größe € – äöüß"), "", "Ende"};
  ASSERT_TRUE(TextDateiSchreiben(datei, zeilen));
  QFile f(datei);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Each character is one byte, and every line ends in CR LF, the empty line and the last one
  // included: three lines give three CR LF pairs.
  EXPECT_EQ(f.readAll(), QByteArray("Gr\xF6\xDF" "e \x80 \x96 \xE4\xF6\xFC\xDF\r\n\r\nEnde\r\n"));
  QStringList gelesen;
  ASSERT_TRUE(TextDateiLesen(datei, gelesen));
  EXPECT_EQ(gelesen, zeilen);
}

TEST(TextDatei, LeserNimmtLfUndGibtLeerHinterDemEnde) {
  TTextLeser l;
  // LF and CR LF both end a line, and the last line has no line end at all but is still read as
  // "vier".
  l.AusBytes("eins\ndrei\r\nvier");
  EXPECT_EQ(l.ReadLn(), "eins");
  EXPECT_EQ(l.ReadLn(), "drei");
  EXPECT_FALSE(l.Eof());
  EXPECT_EQ(l.ReadLn(), "vier");
  EXPECT_TRUE(l.Eof());
  // Reading past the end is no error: each further call gives an empty line.
  EXPECT_EQ(l.ReadLn(), "");
  EXPECT_EQ(l.ReadLn(), "");
}

TEST(TextDatei, KodiererUndDekodiererSindUmkehrbar) {
  QByteArray alle;
  for (int i = 0; i < 256; ++i) alle.append(char(i));
  EXPECT_EQ(Win1252Kodieren(Win1252Dekodieren(alle)), alle);
  // A character outside the code page is written as a question mark.
  EXPECT_EQ(Win1252Kodieren(QString::fromUtf8("\u4E2D")), QByteArray("?"));
}

TEST(TextDatei, MisslungenesSchreibenLaesstDieAlteDateiStehen) {
  QTemporaryDir d;
  const QString datei = d.path() + "/alt.txt";
  ASSERT_TRUE(TextDateiSchreiben(datei, {"alt"}));
  QString fehler;
  // The target folder does not exist, so the write must fail and fill the error text without
  // touching alt.txt.
  EXPECT_FALSE(TextDateiSchreiben(d.path() + "/fehlt/neu.txt", {"neu"}, &fehler));
  EXPECT_FALSE(fehler.isEmpty());
  QStringList z;
  ASSERT_TRUE(TextDateiLesen(datei, z));
  EXPECT_EQ(z, QStringList{"alt"});
}

TEST(Pfade, ProgrammPfadUndGrossKleinschreibung) {
  QTemporaryDir d;
  ProgrammPfadSetzen(d.path());
  EXPECT_EQ(ProgrammPfad(), d.path() + "/");
  QDir(d.path()).mkpath("Data/Unter");
  QFile f(d.path() + "/Data/Unter/Datei.TXT");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // Data, Unter and Datei.TXT exist, so the result takes their case from the disk.
  EXPECT_EQ(PfadAufloesen("data\\unter\\datei.txt"), d.path() + "/Data/Unter/Datei.TXT");
  // Only Data exists: it gets the disk's spelling, and the missing neu.txt keeps the spelling it
  // was given.
  EXPECT_EQ(PfadAufloesen("DATA/neu.txt"), d.path() + "/Data/neu.txt");
  EXPECT_EQ(PfadAufloesen("Projekte\\X\\X.pro"), d.path() + "/Projekte/X/X.pro");
  // Resets the program path, so later tests do not resolve against this directory, which is
  // deleted when d goes.
  ProgrammPfadSetzen(QString());
}

TEST(Pfade, EinfacherPfadteil) {
  struct Fall { const char *Name; bool Ok; };
  // Empty, blank-only, "." and "..", either slash, a colon and a tab are refused; "..x" is a name
  // of its own and passes.
  const Fall Faelle[] = {{"Anlage 1", true}, {"Müller", true}, {"", false}, {"  ", false},
                         {".", false}, {"..", false}, {"a/b", false}, {"a\\b", false},
                         {"c:x", false}, {"a\tb", false}, {"..x", true}};
  for (const Fall &f : Faelle) EXPECT_EQ(IstEinfacherPfadteil(QString::fromUtf8(f.Name)), f.Ok) << f.Name;
}
