// The background writer: files written in its worker, the outcome in the main thread, a waiting
// write replaced by a newer one of the same file, links refused with the platform's log-book line.

#include "MeldungRekorder.h"
#include "plattform/HintergrundSchreiber.h"
#include "plattform/Pfade.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace KALVATRON_DATEI {

namespace {
QByteArray Inhalt(const QString &Pfad) {
  QFile F(Pfad);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray("<fehlt>");
}

// Lets the main thread's events run until the condition holds (at most Ms of real time).
bool Bis(const std::function<bool()> &Bedingung, int Ms = 5000) {
  QElapsedTimer U;
  U.start();
  while (!Bedingung() && U.elapsed() < Ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  return Bedingung();
}
} // namespace

TEST(HintergrundSchreiber, SchreibtImArbeiterUndMeldetImHauptthread) {
  QTemporaryDir D;
  ProgrammPfadSetzen(D.path());
  THintergrundSchreiber S;
  const QString Datei = D.path() + "/Projekte/Neu/liste.lda";
  QThread *Inhaltsthread = nullptr, *Ergebnisthread = nullptr;
  int Meldungen = 0;
  bool Ok = false;
  S.Schreiben(
      Datei,
      [&] {
        Inhaltsthread = QThread::currentThread();
        return QByteArray("LISTE");
      },
      [&](bool O, const QString &, bool) {
        Ergebnisthread = QThread::currentThread();
        Ok = O;
        ++Meldungen;
      },
      true);
  EXPECT_TRUE(S.Ausstehend(Datei));
  EXPECT_TRUE(Bis([&] { return Meldungen == 1; }));
  EXPECT_TRUE(Ok);
  EXPECT_EQ(Inhalt(Datei), "LISTE"); // its folder made first
  EXPECT_NE(Inhaltsthread, QThread::currentThread());
  EXPECT_EQ(Ergebnisthread, QThread::currentThread());
  EXPECT_FALSE(S.Ausstehend(Datei));
  EXPECT_EQ(S.Ausstehend(), 0);

  // Without the folder flag a missing folder is an error, told to Fertig (no refusal: the caller
  // logs it).
  QString Fehler;
  Ok = true;
  bool Verweigert = true;
  S.Schreiben(D.path() + "/fehlt/x.lda", QByteArray("X"), [&](bool O, const QString &F, bool V) {
    Ok = O;
    Fehler = F;
    Verweigert = V;
  });
  S.Abwarten();
  EXPECT_FALSE(Ok);
  EXPECT_FALSE(Verweigert);
  EXPECT_FALSE(Fehler.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(D.path() + "/fehlt"));
  ProgrammPfadSetzen(QString());
}

TEST(HintergrundSchreiber, WartenderAuftragWirdVomNeuerenErsetzt) {
  QTemporaryDir D;
  ProgrammPfadSetzen(D.path());
  THintergrundSchreiber S;
  const QString Erste = D.path() + "/erste.lda", Datei = D.path() + "/liste.lda";
  // The first file's content holds the worker until the others are asked for.
  QSemaphore Weiter;
  QStringList Fertig;
  S.Schreiben(
      Erste,
      [&] {
        Weiter.acquire();
        return QByteArray("1");
      },
      [&](bool, const QString &, bool) { Fertig << "erste"; });
  for (const char *Stand : {"alt", "mittel", "neu"})
    S.Schreiben(Datei, QByteArray(Stand), [&Fertig, Stand](bool Ok, const QString &, bool) {
      Fertig << QString::fromLatin1(Stand) + (Ok ? "" : " Fehler");
    });
  EXPECT_EQ(S.Ausstehend(), 2);
  Weiter.release();
  S.Abwarten();
  EXPECT_EQ(Fertig, QStringList({"erste", "neu"}));
  EXPECT_EQ(Inhalt(Datei), "neu");
  EXPECT_EQ(S.Ausstehend(), 0);
  ProgrammPfadSetzen(QString());
}

TEST(HintergrundSchreiber, LinkWirdNichtBeschriebenUndGibtLogbuchZeile) {
  QTemporaryDir D;
  const QString Programm = D.path() + "/programm", Draussen = D.path() + "/draussen";
  ASSERT_TRUE(QDir().mkpath(Programm + "/Projekte/Q"));
  ASSERT_TRUE(QDir().mkpath(Draussen));
  {
    QFile F(Draussen + "/datei");
    ASSERT_TRUE(F.open(QIODevice::WriteOnly));
    F.write("FREMD");
  }
  ASSERT_TRUE(QFile::link(Draussen + "/datei", Programm + "/Projekte/Q/liste.lda"));
  ASSERT_TRUE(QFile::link(Draussen, Programm + "/Projekte/Verlinkt"));
  ProgrammPfadSetzen(Programm);
  TMeldungRekorder Log;
  THintergrundSchreiber S;
  QStringList Fehler;
  for (const QString &Datei : {Programm + "/Projekte/Q/liste.lda", Programm + "/Projekte/Verlinkt/neu.lda"})
    S.Schreiben(Datei, QByteArray("NEU"), [&](bool Ok, const QString &F, bool Verweigert) {
      EXPECT_FALSE(Ok);
      EXPECT_TRUE(Verweigert); // its line is the writer's
      Fehler << F;
    });
  S.Abwarten();
  ASSERT_EQ(Fehler.size(), 2);
  EXPECT_TRUE(Fehler[0].contains("liste.lda")) << Fehler[0].toStdString();
  EXPECT_TRUE(Fehler[1].contains("Verlinkt")) << Fehler[1].toStdString();
  EXPECT_EQ(Log.Zeilen, Fehler);
  EXPECT_EQ(Inhalt(Draussen + "/datei"), "FREMD");
  EXPECT_FALSE(QFileInfo::exists(Draussen + "/neu.lda"));
  EXPECT_TRUE(QFileInfo(Programm + "/Projekte/Q/liste.lda").isSymLink());
  ProgrammPfadSetzen(QString());
}

// What is there and is no regular file (a pipe) is not replaced by the renamed temporary file: the
// write is refused with its log-book line and the pipe stays.
TEST(HintergrundSchreiber, PipeWirdNichtErsetzt) {
  QTemporaryDir D;
  ProgrammPfadSetzen(D.path() + "/");
  const QString Rohr = D.path() + "/liste.lda";
  ASSERT_EQ(::mkfifo(QFile::encodeName(Rohr).constData(), 0600), 0);
  TMeldungRekorder Log;
  THintergrundSchreiber S;
  QStringList Fehler;
  S.Schreiben(Rohr, QByteArray("NEU"), [&](bool Ok, const QString &F, bool Verweigert) {
    EXPECT_FALSE(Ok);
    EXPECT_TRUE(Verweigert);
    Fehler << F;
  });
  S.Abwarten();
  ASSERT_EQ(Fehler.size(), 1);
  EXPECT_TRUE(Fehler[0].contains("Pipe")) << Fehler[0].toStdString();
  EXPECT_EQ(Log.Zeilen, Fehler);
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(Rohr).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  ProgrammPfadSetzen(QString());
}

}  // namespace KALVATRON_DATEI
