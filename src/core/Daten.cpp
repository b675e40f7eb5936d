#include "core/Daten.h"

#include "plattform/Version.h"

QList<TZug *> ZugListe;
QList<THaltestelle *> HaltestelleListe;
QList<TZug *> ZugVerfolgungListe;
QList<TAblaufSteuerungProgramm *> AblaufProgrammListe;
TGleisBildElement *GleisBild[GleisBildSpalten + 1][GleisBildZeilen + 1] = {};
QPoint RasterPos[GleisBildSpalten + 1][GleisBildZeilen + 1];
TRasterPunkt FahrstrassenPuffer1[20], FahrstrassenPuffer2[20], FahrstrassenPuffer3[20];
bool FahrstrassenPuffer1Aktiv = false, FahrstrassenPuffer2Aktiv = false, FahrstrassenPuffer3Aktiv = false;
bool GleisplanWirdGeloescht = false;
QImage IconsBitmap;
QString DateiVersion;
QString VersionText;
QString ProgrammVersion;
qint32 ProgrammVersionNr = 27;
qint32 HelpKontext = 1001;
bool StartMitParameter = false;
QString StartDatenbankDatei;

void DatenInitialisieren() {
  VersionText.clear();
  VersionsInfoLesen(ProgrammDatei(), VersionText, DateiVersion);
  if (DateiVersion.isEmpty()) DateiVersion = EingebauteDateiVersion();
  ProgrammVersion = DateiVersion.left(2);
  bool ok = false;
  const int nr = ProgrammVersion.toInt(&ok);
  ProgrammVersionNr = ok ? nr : 27;
  IconsBitmap = QImage();
  ZugListe.clear();
  HaltestelleListe.clear();
  ZugVerfolgungListe.clear();
  for (auto &spalte : GleisBild)
    for (auto &zelle : spalte) zelle = nullptr;
  FahrstrassenPuffer1Aktiv = FahrstrassenPuffer2Aktiv = FahrstrassenPuffer3Aktiv = false;
  for (int i = 0; i < 20; ++i) FahrstrassenPuffer1[i] = FahrstrassenPuffer2[i] = FahrstrassenPuffer3[i] = {};
  GleisplanWirdGeloescht = false;
  AblaufProgrammListe.clear();
  HelpKontext = 1001;
}

void RasterBerechnen(int RasterLinks, int RasterOben) {
  for (int i = 1; i <= GleisBildSpalten; ++i)
    for (int j = 1; j <= GleisBildZeilen; ++j)
      RasterPos[i][j] = QPoint(RasterLinks + 21 * i - 20, RasterOben + 21 * j - 20);
}
