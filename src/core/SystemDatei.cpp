#include "core/SystemDatei.h"

#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "core/EinstellungenDienst.h"
#include "core/LogBuch.h"
#include "plattform/Dialoge.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "plattform/Version.h"
#include "plattform/Zahlen.h"

#include <QFileInfo>

namespace {
const QString StandardProjekt = QStringLiteral("Default");

// ProgrammVersion and ProgrammVersionNr from the program file's version block, as at start-up.
void VersionLesen() {
  VersionText.clear();
  VersionsInfoLesen(ProgrammDatei(), VersionText, DateiVersion);
  if (DateiVersion.isEmpty()) DateiVersion = EingebauteDateiVersion();
  ProgrammVersion = DateiVersion.left(2);
  ProgrammVersionNr = StrToIntDef(ProgrammVersion, ProgrammVersionNr);
}
} // namespace

QString SystemDateiPfad() { return PfadAufloesen(ProgrammPfad() + QStringLiteral("data/Kalvatron20Parameter.dat")); }

bool SystemDateiLesen() {
  VersionLesen();
  // Resolved once for the whole reading.
  const TDateiPfad Pfad(ProgrammPfad() + QStringLiteral("data/Kalvatron20Parameter.dat"));
  const QString datei = Pfad.Aufgeloest();
  QString fehler;
  const QStringList vorgabe = {QStringLiteral("Version ") + ProgrammVersion, StandardProjekt};
  TTextLeser leser;
  // Something there that is no regular file (a pipe, a device) is not replaced by the default
  // file: it is left as it is, and the run goes on with the defaults in memory.
  const QString art = KeineGewoehnlicheDatei(datei);
  if (!art.isEmpty()) {
    MessageDlg(QString::fromUtf8("SystemDatei ") + datei + QString::fromUtf8(" kann nicht gelesen werden: ") + art +
                   QString::fromUtf8(". Es gelten die Vorgaben."),
               mtWarning, mbOK);
    leser.AusZeilen(vorgabe);
  } else if (!QFileInfo(datei).isFile() && !TextDateiSchreiben(Pfad, vorgabe, &fehler)) {
    MessageDlg(QString::fromUtf8("SystemDatei ") + datei + QString::fromUtf8(" kann nicht erstellt werden: ") + fehler,
               mtError, mbOK);
    return false;
  }
  if (art.isEmpty() && !leser.Oeffnen(Pfad)) {
    MessageDlg(QString::fromUtf8("SystemDatei ") + datei + QString::fromUtf8(" kann nicht gelesen werden: ") +
                   leser.Fehler(),
               mtError, mbOK);
    return false;
  }
  leser.ReadLn();
  const QString name = leser.ReadLn();
  if (IstEinfacherPfadteil(name)) {
    ProjektName = name;
  } else {
    // The name becomes a folder: one that is not a plain folder name is never used for a path.
    MessageDlg(QString::fromUtf8("SystemDatei - Der Projektname \"") + name +
                   QString::fromUtf8("\" ist kein gültiger Ordnername.\rEs wird das Projekt \"") +
                   StandardProjekt + QString::fromUtf8("\" geöffnet."),
               mtInformation, mbOK);
    ProjektName = StandardProjekt;
  }
  OrdnerAnlegen(ProgrammPfad() + QStringLiteral("Projekte"));
  OrdnerAnlegen(ProgrammPfad() + QStringLiteral("Projekte/") + ProjektName);
  SystemGeaendert = false;
  return true;
}

bool SystemDateiSchreiben(const QString &Projektname) {
  QString fehler;
  const bool ok = TextDateiSchreiben(SystemDateiPfad(), {ProgrammVersion, Projektname}, &fehler);
  if (!ok && !SchreibVerweigerungGemeldet(TDateiPfad(SystemDateiPfad()).Aufgeloest()))
    LogBuchEintrag(QString::fromUtf8("SystemDatei ") + SystemDateiPfad() +
                       QString::fromUtf8(" konnte nicht geschrieben werden: ") + fehler,
                   1);
  SystemGeaendert = false;
  EinstellungenDienst().AutomaticTimerIntervallSetzen(AutomaticDelay);
  return ok;
}
