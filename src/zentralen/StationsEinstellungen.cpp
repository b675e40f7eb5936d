#include "zentralen/StationsEinstellungen.h"

#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"
#include "plattform/Zahlen.h"

#include <QDir>
#include <QFileInfo>

const QString EcosStandardAdresse = QStringLiteral("192.168.1.100");

bool StationsPortLesen(const QString &Text, int &Port, QString &Fehler) {
  try {
    const qint32 Wert = StrToInt(Text);
    if (Wert < 1 || Wert > 65535) {
      Fehler = QStringLiteral("'%1' ist kein gültiger TCP-Port (1 bis 65535)").arg(Text);
      return false;
    }
    Port = Wert;
    return true;
  } catch (const EConvertError &E) {
    Fehler = E.Meldung();
    return false;
  }
}

namespace {
bool Schreiben(const TDateiPfad &Pfad, const QString &Titel, const TStationsVerbindungsDaten &Daten, QString *Fehler) {
  // the folder of a resolved path needs no resolving again
  const QString Ordner = QFileInfo(Pfad.Aufgeloest()).absolutePath();
  if (!QDir().mkpath(Ordner)) {
    if (Fehler) *Fehler = QStringLiteral("Ordner kann nicht angelegt werden : ") + Ordner;
    return false;
  }
  TTextSchreiber S;
  S.WriteLn(QString(Daten.LoksImmerEinlesen ? QLatin1Char('1') : QLatin1Char('0')) +
            QString(Daten.MagnetArtImmerEinlesen ? QLatin1Char('1') : QLatin1Char('0')) + Titel);
  S.WriteLn(Daten.Ip);
  S.WriteLn(QString::number(Daten.Port));
  return S.Speichern(Pfad, Fehler);
}
} // namespace

bool VerbindungsDateiSchreiben(const QString &Datei, const QString &Titel,
                             const TStationsVerbindungsDaten &Daten, QString *Fehler) {
  return Schreiben(TDateiPfad(Datei), Titel, Daten, Fehler);
}

bool VerbindungsDateiLesen(const QString &Datei, const QString &Titel, TStationsVerbindungsDaten &Daten,
                         QString &PortFehler, QString *Fehler, int StandardPort) {
  PortFehler.clear();
  const TDateiPfad Pfad(Datei);
  if (!QFileInfo::exists(Pfad.Aufgeloest())) {
    TStationsVerbindungsDaten Neu = Daten;
    Neu.Ip = EcosStandardAdresse;
    Neu.Port = StandardPort;
    if (!Schreiben(Pfad, Titel, Neu, Fehler)) return false;
  }
  TTextLeser L;
  if (!L.Oeffnen(Pfad)) {
    if (Fehler) *Fehler = L.Fehler();
    return false;
  }
  const QString Zeile1 = L.ReadLn();
  const QString Zeile2 = L.ReadLn();
  const QString Zeile3 = L.ReadLn();
  Daten.LoksImmerEinlesen = Zeile1.left(1) == QLatin1String("1");
  Daten.MagnetArtImmerEinlesen = Zeile1.mid(1, 1) == QLatin1String("1");
  Daten.Ip = Zeile2;
  int Port = Daten.Port;
  if (StationsPortLesen(Zeile3, Port, PortFehler)) Daten.Port = Port;
  return true;
}
