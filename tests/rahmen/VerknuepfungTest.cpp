// A write the platform refuses because its file is a symbolic link reaches the program's log book
// as a red line, and the file the link points at keeps its bytes.

#include "AndererBenutzer.h"
#include "LogBuchRekorder.h"
#include "TestProgramm.h"
#include "core/ProjektDatei.h"
#include "plattform/TextDatei.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace KALVATRON_DATEI {

TEST(Verknuepfung, EinVerweigertesSchreibenStehtRotImLogBuch) {
  TTestProgramm p;
  QTemporaryDir draussen;
  ASSERT_TRUE(draussen.isValid());
  {
    QFile f(draussen.filePath("fremd"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("FREMD");
  }
  ASSERT_TRUE(QDir().mkpath(p.Pfad("Projekte/Q")));
  ASSERT_TRUE(QFile::link(draussen.filePath("fremd"), p.Pfad("Projekte/Q/lokomotive.cs2")));
  TLogBuchRekorder log;
  QString fehler;
  EXPECT_FALSE(DateiAtomarSchreiben(p.Pfad("Projekte/Q/lokomotive.cs2"), "STATION", &fehler));
  ASSERT_EQ(log.Zeilen().size(), 1);
  EXPECT_EQ(log.Zeilen()[0], fehler);
  EXPECT_TRUE(fehler.contains("symbolische"));
  EXPECT_EQ(log.Stile(), QList<quint32>{1});
  QFile f(draussen.filePath("fremd"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "FREMD");
}

// A project settings file that may not be written, saved again and again (as every move of the
// clock window saves it): the log book has one line, the platform's, with the file's name and the
// reason, not one of the save's own beside it and not one per save; once the file can be written
// and was, a refusal is told again. For a link, and for a read-only file as a user other than
// root.
TEST(Verknuepfung, EineVerweigerteProjektDateiStehtEinmalImLogBuch) {
  TTestProgramm p;
  QTemporaryDir draussen;
  ASSERT_TRUE(draussen.isValid());
  ASSERT_TRUE(DateiAtomarSchreiben(draussen.filePath("fremd.pro"), "FREMD"));
  ASSERT_TRUE(QDir().mkpath(p.Pfad("Projekte/Verweis")));
  ASSERT_TRUE(QDir().mkpath(p.Pfad("Projekte/Gesperrt")));
  const QString verweis = p.Pfad("Projekte/Verweis/Verweis.pro"), gesperrt = p.Pfad("Projekte/Gesperrt/Gesperrt.pro");
  ASSERT_TRUE(QFile::link(draussen.filePath("fremd.pro"), verweis));
  {
    TLogBuchRekorder log;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(ProjektDateiSchreiben(verweis));
    ASSERT_EQ(log.Zeilen().size(), 1) << log.Zeilen().join('\n').toStdString();
    EXPECT_EQ(log.Zeilen()[0], "Datei " + verweis + QString::fromUtf8(" nicht geschrieben: sie ist eine symbolische Verknüpfung"));
  }
  ASSERT_TRUE(DateiAtomarSchreiben(gesperrt, "ALT"));
  ASSERT_EQ(::chmod(QFile::encodeName(gesperrt).constData(), 0444), 0);
  // The way to the project folder open to the other user.
  for (const QString &o : {p.Pfad(QString()), p.Pfad("Projekte")})
    ASSERT_EQ(::chmod(QFile::encodeName(o).constData(), 0755), 0);
  const QString bericht = AlsAndererBenutzer(p.Pfad("Projekte/Gesperrt"), [&] {
    TLogBuchRekorder log;
    QStringList b;
    for (int i = 0; i < 3; ++i) b << QString::number(ProjektDateiSchreiben(gesperrt));
    ::chmod(QFile::encodeName(gesperrt).constData(), 0644);
    b << QString::number(ProjektDateiSchreiben(gesperrt));
    ::chmod(QFile::encodeName(gesperrt).constData(), 0444);
    b << QString::number(ProjektDateiSchreiben(gesperrt));
    return b.join(' ') + '\n' + log.Zeilen().join('\n');
  });
  const QString zeile = "Datei " + gesperrt + " nicht geschrieben: keine Schreibberechtigung";
  EXPECT_EQ(bericht.toStdString(), ("0 0 0 1 0\n" + zeile + '\n' + zeile).toStdString());
}

}  // namespace KALVATRON_DATEI
