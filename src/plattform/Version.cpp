/*
 * Hands out the program file's version block from values compiled in, which build defines may
 * override, and only when the file asked about is the running program file itself.
 */
#include "plattform/Version.h"

#include <QCoreApplication>
#include <QFileInfo>

#ifndef KALVATRON_DATEIVERSION
#define KALVATRON_DATEIVERSION "27.0.0.1"
#endif
#ifndef KALVATRON_BESCHREIBUNG
#define KALVATRON_BESCHREIBUNG "Kalvatron"
#endif

QString ProgrammDatei() {
  return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

QString EingebauteDateiVersion() { return QStringLiteral(KALVATRON_DATEIVERSION); }
QString EingebauteBeschreibung() { return QString::fromUtf8(KALVATRON_BESCHREIBUNG); }

void VersionsInfoLesen(const QString &Datei, QString &Beschreibung, QString &Version) {
  Beschreibung.clear();
  Version.clear();
  if (Datei.isEmpty()) return;
  const QString eigene = ProgrammDatei();
  if (eigene.isEmpty()) return;
  // Both sides are compared as canonical paths, so a link or a relative path to the running
  // program still matches, while a missing file has an empty canonical path and gets no block.
  if (QFileInfo(Datei).canonicalFilePath().compare(QFileInfo(eigene).canonicalFilePath(),
                                                   Qt::CaseInsensitive) != 0)
    return;
  Beschreibung = EingebauteBeschreibung();
  Version = EingebauteDateiVersion();
}
