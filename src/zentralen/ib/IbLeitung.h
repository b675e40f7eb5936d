#pragma once
// The serial side of the Intellibox link: the port settings of one connect, the connection
// settings file Data/Verbindung.ib1, and the link behind a small interface (open, write, read what
// has come, purge, close, and a call when bytes arrive). Nothing of it waits: a write hands the
// bytes to the port and returns, and the bytes of the box come by BeiDaten. TIBSerielleLeitung is the
// one over QSerialPort (its ready-read signal); tests put a scripted box or the replay of a
// recorded exchange in its place.
//
// Port names are this system's: "/dev/ttyUSB0", or a name without "/" taken under /dev. A Windows
// name such as "COM1" therefore names no device here and reads as a missing port.
//
// Threading: main thread only.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QSerialPort;

struct TIBPortEinstellungen {
  QString Port = QStringLiteral("COM1");
  qint32 BaudRate = 19200;
  QString StopBits = QStringLiteral("2");       // "1", "1.5", "2"
  QString DataBits = QStringLiteral("8");       // "5" .. "8"
  QString Parity = QStringLiteral("None");      // "None", "Odd", "Even", "Mark", "Space"
  QString FlowControl = QStringLiteral("Custom"); // "Hardware", "Software", "None", "Custom"
};

// ---- the connection settings file: title, port name, baud rate
QString IBVerbindungDateiTitel(); // "Verbindung mit IntellyBox 1 - Twin-Center " (with the blank)
// Reads the file; a missing file is first written with its defaults (COM1, 19200); a missing line
// reads as empty. False (and Fehler) when the file could neither be read nor made.
bool Verbindung_Einlesen(const QString &Datei, QString &Port, QString &BaudRate, QString *Fehler = nullptr);
bool Verbindung_Speichern(const QString &Datei, const QString &Port, const QString &BaudRate, QString *Fehler = nullptr);

// The settings of one connect: the defaults, then port and baud rate of the connection settings
// file (when it reads), then the values "Port", "BaudRate", "StopBits", "DataBits", "Parity" and
// "FlowControl" of the user's settings of "Kalvatron" that are present (read only, through the
// guarded open: plattform/BenutzerEinstellungen.h). A value that names no setting keeps the one
// before and gives a line in Hinweise, as does a connection settings file or a settings file that
// is there but cannot be read (with the reason: a pipe, a folder, too large).
TIBPortEinstellungen IBPortLaden(const QString &VerbindungDatei, QStringList *Hinweise = nullptr);

// The device path of a port name ("ttyUSB0" -> "/dev/ttyUSB0").
QString IBGeraetePfad(const QString &Port);

class TIBLeitung {
public:
  virtual ~TIBLeitung() = default;
  // True when the device is a serial port (IstSeriellerPort, a link followed) and can be opened
  // exclusively (it is closed again at once).
  virtual bool ComPortVorhanden(const QString &Port) = 0;
  // Opens and sets the port up. A setting the port refuses gives a line in Hinweise and the open
  // goes on; false (with Fehler) when the device is no serial port or does not open.
  virtual bool Oeffnen(const TIBPortEinstellungen &E, QString &Fehler, QStringList &Hinweise) = 0;
  virtual bool IstOffen() const = 0;
  // Hands one command whole to the port; it leaves in the background. False when the port fails.
  virtual bool Schreiben(const QByteArray &Bytes) = 0;
  // Every byte received and not yet read (empty when none); never waits.
  virtual QByteArray Lesen() = 0;
  // Throws away every byte received and not read, and anything not yet sent.
  virtual void Verwerfen() = 0;
  // Pushes the written bytes on towards the device without waiting for them.
  virtual void Leeren() = 0;
  // False when the port is still open afterwards.
  virtual bool Schliessen() = 0;
  // The device failed (unplugged) since it was opened.
  virtual bool Ausgefallen() const = 0;

  // Called in the main thread whenever new bytes can be read (the user of the link sets it).
  std::function<void()> BeiDaten;
};

class TIBSerielleLeitung : public TIBLeitung {
public:
  TIBSerielleLeitung();
  ~TIBSerielleLeitung() override;
  bool ComPortVorhanden(const QString &Port) override;
  bool Oeffnen(const TIBPortEinstellungen &E, QString &Fehler, QStringList &Hinweise) override;
  bool IstOffen() const override;
  bool Schreiben(const QByteArray &Bytes) override;
  QByteArray Lesen() override;
  void Verwerfen() override;
  void Leeren() override;
  bool Schliessen() override;
  bool Ausgefallen() const override;

private:
  QSerialPort *FPort;
  bool FAusgefallen = false;
};
