#pragma once
// The whole program started on a fresh program folder that holds the sample layout, for the tests
// that run the sample end to end. With a port, the folder's Data/Verbindung.ec2 points the ECoS 2
// window at the fake station there (locomotives and accessories read at every log-on); with 0 the
// sample's own file stays. With a project folder, its files replace the sample project's first.
// MitEcosStarten: the same with a fake ECoS 2 the test holds, the project connected to it and
// its log-on done.

#include "BeispielAnlage.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/StationsVerbindung.h"
#include "rahmen/InfoForm.h"
#include "zentralen/StationsEinstellungen.h"
#include "zentralen/ecos/EcosVariante.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace Beispiel {

// The program folder's Data/Verbindung.ec2 names the station on Port (locomotives and accessories
// read at every log-on).
inline bool EcosVerbindungEinrichten(TTestProgramm &P, quint16 Port) {
  TStationsVerbindungsDaten D;
  D.LoksImmerEinlesen = true;
  D.MagnetArtImmerEinlesen = true;
  D.Ip = QStringLiteral("127.0.0.1");
  D.Port = Port;
  return VerbindungsDateiSchreiben(P.Pfad("Data/Verbindung.ec2"), QString::fromUtf8(EcosVarianteEC2().Titelzeile), D);
}

// The fake ECoS 2 started with the sample's scripts, the sample copied into P's folder and pointed
// at the station, P started and the project connected (the start window closed by the log-on).
// A step that fails is a fatal failure: the caller checks HasFatalFailure().
// VorDemStart, when given, runs just before P starts (files the test adds to the program folder).
inline void MitEcosStarten(TFakeEcos &F, TTestProgramm &P, const std::function<void()> &VorDemStart = {}) {
  ASSERT_TRUE(F.Starten());
  ZentraleSkripten(F);
  QString fehler;
  ASSERT_TRUE(Kopieren(P.Pfad(QString()), &fehler)) << fehler.toStdString();
  ASSERT_TRUE(EcosVerbindungEinrichten(P, F.Port()));
  if (VorDemStart) VorDemStart();
  P.Start();
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  ASSERT_TRUE(BisMitStation(&F, [] { return !InfoForm->isVisible(); }, 60000));
  // and the log-on has run to its end: only then do routes start
  ASSERT_TRUE(BisMitStation(&F, [] { return StationsVerbindung() == TStationsVerbindung::Oben; }, 20000));
}

class TProgramm {
public:
  explicit TProgramm(quint16 Port, const QString &Projekt = QString()) {
    QString f;
    EXPECT_TRUE(Beispiel::Kopieren(P.Pfad(QString()), &f)) << f.toStdString();
    if (!Projekt.isEmpty()) OrdnerKopieren(Projekt, P.Pfad("Projekte/" + Beispiel::Projekt));
    if (Port) {
      EXPECT_TRUE(EcosVerbindungEinrichten(P, Port));
    }
    P.Start();
  }
  // Every file of a folder into another (over what is there).
  static void OrdnerKopieren(const QString &Von, const QString &Nach) {
    QDir().mkpath(Nach);
    QDirIterator it(Von, QDir::Files);
    while (it.hasNext()) {
      const QString d = it.next();
      const QString z = Nach + "/" + QFileInfo(d).fileName();
      QFile::remove(z);
      EXPECT_TRUE(QFile::copy(d, z)) << d.toStdString();
    }
  }
  TTestProgramm P{{"Kalvatron"}, false};
};

} // namespace Beispiel
