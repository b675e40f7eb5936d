#pragma once
// The connection settings file of a station window: the ECoS family's ("Data\Verbindung.ec2",
// ".EC1", ".CS1") and the Central Station 2's ("Data\Verbindung.cs2", default port 15731):
// three lines ended by CR LF (LF read too), Windows-1252:
//   1  flag "1"/"0" load the locomotives at every log-on, flag "1"/"0" load the accessories, then
//      the title ("Verbindung mit ECOS 2  erstellt ")
//   2  station address
//   3  TCP port, decimal
// QtCore only.

#include <QString>

constexpr int EcosStandardPort = 15471;
// The station address used until the user enters one.
extern const QString EcosStandardAdresse;

struct TStationsVerbindungsDaten {
  bool LoksImmerEinlesen = false;
  bool MagnetArtImmerEinlesen = false;
  QString Ip;
  int Port = EcosStandardPort;
};

// Reads the file (Datei relative to the program folder or absolute). A missing file is first
// written with the flags of Daten, the default address and StandardPort. The flags and the address are
// taken from the file; a port line that is not a port number (1..65535) leaves Daten.Port as it
// was and gives its error text in PortFehler. False (Daten unchanged) when the file cannot be read.
bool VerbindungsDateiLesen(const QString &Datei, const QString &Titel, TStationsVerbindungsDaten &Daten,
                         QString &PortFehler, QString *Fehler = nullptr, int StandardPort = EcosStandardPort);
// Writes the three lines, creating the folder when needed; false when that or the write fails.
bool VerbindungsDateiSchreiben(const QString &Datei, const QString &Titel,
                             const TStationsVerbindungsDaten &Daten, QString *Fehler = nullptr);
// The port text read as a port number: EConvertError's text for a non-number, a text of its own
// for a number outside 1..65535.
bool StationsPortLesen(const QString &Text, int &Port, QString &Fehler);
