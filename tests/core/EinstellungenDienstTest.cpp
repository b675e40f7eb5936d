// The settings-file service without the frame: what the core does itself when no window answers.

#include "DialogSkript.h"
#include "EinstellungenDienstProtokoll.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/EinstellungenDienst.h"
#include "core/LogBuch.h"
#include "core/Nachrichten.h"
#include "core/ProjektDatei.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace KALVATRON_DATEI {

namespace {

// Without a service the reader places a window named "InfoForm" by line 34 and gives a window
// named "FahrzeugForm" the database caption; a recorder without hooks goes on to that default, and
// when it goes the default is back.
TEST(EinstellungenDienst, OhneRahmenPlatziertUndBeschriftetDerKernSelbst) {
  QTemporaryDir ordner;
  ASSERT_TRUE(ordner.isValid());
  ProgrammPfadSetzen(ordner.path());
  EinstellungenInitialisieren();
  ProgrammVersion = "27";
  ProgrammVersionNr = 27;
  LogBuchFensterPos = "0327027002700400_LogBuchFenster";
  ProjektDateiDatumFestlegen("15.12.2026");
  QStringList z;
  ASSERT_TRUE(TextDateiLesen(QStringLiteral(KALVATRON_QUELLPFAD "/tests/core/golden/Anlage37.pro"), z));
  z[35] = "....Alternative Lokdatenbank";
  QDir(ordner.path()).mkpath("Projekte/Anlage");
  const QString pro = ordner.path() + "/Projekte/Anlage/Anlage.pro";
  ASSERT_TRUE(TextDateiSchreiben(pro, z));
  ASSERT_TRUE(DateiAtomarSchreiben(ordner.path() + "/Projekte/Anlage/Fahrzeuge20.lda", "EIGENE"));
  TFenster info("InfoForm", "InfoForm");
  TFenster fahrzeuge("FahrzeugForm", "FahrzeugForm");
  TDialogSkript d;
  {
    TEinstellungenDienstProtokoll<> protokoll;
    ASSERT_EQ(&EinstellungenDienst(), &protokoll);
    ASSERT_TRUE(ProjektDateiLesen(pro));
    EXPECT_TRUE(protokoll.Aufrufe.contains("InfoFensterPlatzieren(151,173,555,1031)"));
  }
  EXPECT_EQ(info.pos(), QPoint(151, 173));
  EXPECT_EQ(info.size(), QSize(1031, 630));
  EXPECT_EQ(fahrzeuge.windowTitle(), "Fahrzeugdatenbank " + ProgrammPfad() + "Projekte/Anlage/Fahrzeuge20.lda");
  EXPECT_EQ(EinstellungenDienstSetzen(nullptr), nullptr);
  ProjektDateiDatumFestlegen(QString());
  ProgrammPfadSetzen(QString());
}

} // namespace

}  // namespace KALVATRON_DATEI
