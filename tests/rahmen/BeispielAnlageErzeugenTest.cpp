// The sample layout is built in the running program and saved with the program's writers; the
// files must equal the checked-in sample byte for byte (so a writer that changes its format, or a
// sample edited by hand, shows here). With KALVATRON_BEISPIEL_SCHREIBEN set, the test writes the
// generated files into tests/fixtures/samples/Beispielanlage instead.

#include "BeispielAnlage.h"
#include "TestProgramm.h"

#include "core/Einstellungen.h"
#include "core/ProjektDatei.h"
#include "plattform/TextDatei.h"
#include "rahmen/InfoForm.h"
#include "rahmen/KalvatronForm.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

TEST(BeispielAnlage, ErzeugteDateienGleichDenEingecheckten) {
  TTestProgramm p({"Kalvatron"}, false);
  // The fresh program folder's first-start boxes and the new project's template database box.
  p.Dialoge.AllesBeantworten(mrOk);
  p.Start();
  QString fehler;
  const bool erzeugt = Beispiel::Erzeugen(&fehler);
  ProjektDateiDatumFestlegen(QString());
  ASSERT_TRUE(erzeugt) << fehler.toStdString();

  const bool schreiben = qEnvironmentVariableIsSet("KALVATRON_BEISPIEL_SCHREIBEN");
  for (const QString &d : Beispiel::Dateien()) {
    SCOPED_TRACE(d.toStdString());
    QByteArray neu;
    ASSERT_TRUE(DateiLesen(p.Pfad(d), neu, &fehler)) << fehler.toStdString();
    EXPECT_FALSE(neu.isEmpty());
    const QString eingecheckt = Beispiel::Ordner() + "/" + d;
    if (schreiben) {
      QDir().mkpath(QFileInfo(eingecheckt).path());
      EXPECT_TRUE(DateiAtomarSchreiben(eingecheckt, neu, &fehler)) << fehler.toStdString();
      continue;
    }
    QByteArray alt;
    ASSERT_TRUE(DateiLesen(eingecheckt, alt, &fehler))
        << "fehlt im Beispiel; neu erzeugen mit KALVATRON_BEISPIEL_SCHREIBEN=1";
    EXPECT_TRUE(alt == neu) << "weicht vom Beispiel ab; neu erzeugen mit KALVATRON_BEISPIEL_SCHREIBEN=1";
  }

  // The project folder holds nothing that the sample leaves out.
  const QString projekt = p.Pfad("Projekte/" + Beispiel::Projekt);
  QDirIterator it(projekt, QDir::Files);
  while (it.hasNext()) {
    const QString rel = "Projekte/" + Beispiel::Projekt + "/" + QFileInfo(it.next()).fileName();
    EXPECT_TRUE(Beispiel::Dateien().contains(rel)) << rel.toStdString();
  }
}

// A fresh copy of the sample, opened without a station and closed again, holds the same bytes:
// nothing the program computes at its start is missing from the sample. (The project settings
// file carries the day it was written: the sample's day is taken for it.)
TEST(BeispielAnlage, FrischeKopieBleibtBeimOeffnenUndSchliessenGleich) {
  ProjektDateiDatumFestlegen(QStringLiteral("01.06.2026"));
  struct TDatumZurueck {
    ~TDatumZurueck() { ProjektDateiDatumFestlegen(QString()); }
  } datumZurueck;
  TTestProgramm p({"Kalvatron"}, false);
  QString fehler;
  ASSERT_TRUE(Beispiel::Kopieren(p.Pfad(QString()), &fehler)) << fehler.toStdString();
  p.Start();
  InfoForm->ProjektNichtVerbindenSpeedBtn->click();
  ASSERT_TRUE(ProjektAktiv);
  p.Dialoge.Erwarte("Kalvatron Beenden ?", mrYes);
  KalvatronForm->SpeedBKalvatronBeenden->click();
  EXPECT_EQ(p.Dialoge.OffeneErwartungen(), 0);
  ASSERT_TRUE(KalvatronForm->Beendet());
  for (const QString &d : Beispiel::Dateien()) {
    SCOPED_TRACE(d.toStdString());
    QByteArray nachher, eingecheckt;
    ASSERT_TRUE(DateiLesen(p.Pfad(d), nachher, &fehler)) << fehler.toStdString();
    ASSERT_TRUE(DateiLesen(Beispiel::Ordner() + "/" + d, eingecheckt, &fehler)) << fehler.toStdString();
    if (nachher == eingecheckt) continue;
    // the first line that differs, for the failure's message
    const QList<QByteArray> a = eingecheckt.split('\n'), b = nachher.split('\n');
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    ADD_FAILURE() << "the program rewrote the sample's file, line " << i + 1 << ": \""
                  << a.value(i).left(80).toStdString() << "\" became \"" << b.value(i).left(80).toStdString() << "\"";
  }
}

} // namespace

}  // namespace KALVATRON_DATEI
