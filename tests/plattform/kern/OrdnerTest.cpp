// Folder and copy helpers: one new folder, removing one folder without following links, copying a
// file where none is.

#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

void Schreiben(const QString &Pfad, const QByteArray &Bytes) {
  QDir().mkpath(QFileInfo(Pfad).absolutePath());
  QFile f(Pfad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Bytes);
}

QByteArray Lesen(const QString &Pfad) {
  QFile f(Pfad);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(Ordner, KopierenWennFehltSchreibtNurWoNochNichtsIst) {
  QTemporaryDir d;
  const QString quelle = d.path() + "/quelle.lda", ziel = d.path() + "/Ziel/Fahrzeuge20.lda";
  Schreiben(quelle, QByteArray("\x00\x01\r\nzwei\x80", 9));
  QDir(d.path()).mkdir("Ziel");
  QString f;
  ASSERT_TRUE(DateiKopierenWennFehlt(quelle, ziel, &f)) << f.toStdString();
  EXPECT_EQ(Lesen(ziel), QByteArray("\x00\x01\r\nzwei\x80", 9));
  // A file that is there already (in another case too) stays as it is.
  Schreiben(quelle, "neu");
  EXPECT_TRUE(DateiKopierenWennFehlt(quelle, d.path() + "/ziel/FAHRZEUGE20.LDA", &f));
  EXPECT_EQ(Lesen(ziel), QByteArray("\x00\x01\r\nzwei\x80", 9));
  EXPECT_EQ(QDir(d.path() + "/Ziel").entryList(QDir::Files), QStringList{"Fahrzeuge20.lda"});
  // No source, or no target folder: false with a reason, nothing made.
  f.clear();
  EXPECT_FALSE(DateiKopierenWennFehlt(d.path() + "/fehlt.lda", d.path() + "/Ziel/b.lda", &f));
  EXPECT_FALSE(f.isEmpty());
  f.clear();
  EXPECT_FALSE(DateiKopierenWennFehlt(quelle, d.path() + "/Nirgends/b.lda", &f));
  EXPECT_FALSE(f.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(d.path() + "/Ziel/b.lda"));
}

TEST(Ordner, ErstellenMachtGenauEinenNeuenOrdner) {
  QTemporaryDir d;
  QString f;
  EXPECT_TRUE(OrdnerErstellen(d.path() + "/Neu", &f)) << f.toStdString();
  EXPECT_TRUE(QFileInfo(d.path() + "/Neu").isDir());
  // There already (in any case), or without its parent: false with the system's text.
  for (const QString &p : {d.path() + "/Neu", d.path() + "/neu", d.path() + "/Fehlt/Neu"}) {
    f.clear();
    EXPECT_FALSE(OrdnerErstellen(p, &f)) << p.toStdString();
    EXPECT_FALSE(f.isEmpty()) << p.toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(d.path() + "/Fehlt"));
}

TEST(Ordner, UnterordnerLoeschenEntferntGenauDenOrdnerUndFolgtKeinerVerknuepfung) {
  QTemporaryDir d;
  const QString projekte = d.path() + "/Projekte";
  Schreiben(projekte + "/Anlage/Anlage.pro", "pro");
  Schreiben(projekte + "/Anlage/Tief/x.txt", "x");
  Schreiben(projekte + "/Nachbar/Nachbar.pro", "nachbar");
  Schreiben(projekte + "/Datei.txt", "datei");
  Schreiben(d.path() + "/Draussen/wichtig.txt", "wichtig");
  // A link inside the folder to a folder outside, one to a file outside, and a link as a project.
  ASSERT_TRUE(QFile::link(d.path() + "/Draussen", projekte + "/Anlage/Verweis"));
  ASSERT_TRUE(QFile::link(d.path() + "/Draussen/wichtig.txt", projekte + "/Anlage/Tief/datei-verweis"));
  ASSERT_TRUE(QFile::link(d.path() + "/Draussen", projekte + "/Verknuepft"));

  // Refused: no plain name, a file, a link, nothing there. Nothing is touched.
  for (const QString &n : {QString(), QString(" "), QString("."), QString(".."), QString("Anlage/Tief"),
                           QString("../Draussen"), QString("Datei.txt"), QString("Verknuepft"), QString("Fehlt")}) {
    QString f;
    EXPECT_FALSE(UnterordnerLoeschen(projekte, n, &f)) << n.toStdString();
    EXPECT_FALSE(f.isEmpty()) << n.toStdString();
  }
  EXPECT_TRUE(QFileInfo(projekte + "/Anlage/Tief/x.txt").isFile());
  EXPECT_TRUE(QFileInfo(projekte + "/Verknuepft").isSymLink());
  EXPECT_TRUE(QFileInfo(projekte).isDir());

  // The folder, named in another case: it and the links in it go, the link targets stay.
  QString f;
  ASSERT_TRUE(UnterordnerLoeschen(projekte, "anlage", &f)) << f.toStdString();
  EXPECT_FALSE(QFileInfo::exists(projekte + "/Anlage"));
  EXPECT_EQ(Lesen(d.path() + "/Draussen/wichtig.txt"), "wichtig");
  EXPECT_EQ(Lesen(projekte + "/Nachbar/Nachbar.pro"), "nachbar");
  EXPECT_EQ(Lesen(projekte + "/Datei.txt"), "datei");
  EXPECT_TRUE(QFileInfo(projekte + "/Verknuepft").isSymLink());
}

} // namespace

}  // namespace KALVATRON_DATEI
