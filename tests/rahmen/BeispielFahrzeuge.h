#pragma once
// Helpers of the vehicle-database tests that run the whole program on the sample layout.

#include "BeispielAnlage.h"
#include "FakeEcos.h"
#include "TestProgramm.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "fahrzeuge/Zug.h"
#include "rahmen/InfoForm.h"
#include "zentralen/StationsEinstellungen.h"
#include "zentralen/ecos/EcosVariante.h"

#include <QToolButton>
#include <gtest/gtest.h>

namespace Beispiel {

// Copies the sample into the program's folder, its ECoS 2 file naming the fake station's port.
inline void FahrzeugeEinrichten(TTestProgramm &P, quint16 Port) {
  QString fehler;
  ASSERT_TRUE(Beispiel::Kopieren(P.Pfad(QString()), &fehler)) << fehler.toStdString();
  TStationsVerbindungsDaten D;
  D.LoksImmerEinlesen = true;
  D.MagnetArtImmerEinlesen = true;
  D.Ip = QStringLiteral("127.0.0.1");
  D.Port = Port;
  ASSERT_TRUE(VerbindungsDateiSchreiben(P.Pfad("Data/Verbindung.ec2"),
                                      QString::fromUtf8(EcosVarianteEC2().Titelzeile), D));
}

// The article of that name in the vehicle window's tree.
inline TFahrzeugKnoten *Artikel(const QString &Name) {
  for (TFahrzeugKnoten *k : FahrzeugForm->VSTModell->AlleKnoten())
    if (k->Ebene() >= 2 && k->Daten.Name == Name) return k;
  return nullptr;
}

// The live panel of a train number.
inline TZug *ZugPanel(qint32 ZugNr) {
  for (TZug *z : ZugListe)
    if (z && z->ZugNr == ZugNr) return z;
  return nullptr;
}

// Opens the sample with the station; true when the log-on closed the start window.
inline bool MitStationOeffnen(TFakeEcos &Fake) {
  InfoForm->ProjektVerbindenIB1SpeedBtn->click();
  return ProjektAktiv && BisMitStation(&Fake, [] { return !InfoForm->isVisible(); });
}

} // namespace Beispiel
