// A write the platform refuses because its file is a symbolic link reaches the program's log book
// as a red line, and the file the link points at keeps its bytes.

#include "LogBuchRekorder.h"
#include "TestProgramm.h"
#include "plattform/TextDatei.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

}  // namespace KALVATRON_DATEI
