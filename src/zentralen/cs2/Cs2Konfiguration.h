#pragma once
// The download of a Central Station 2 configuration file ("lokomotive.cs2", "magnetartikel.cs2")
// over HTTP: GET http://<station>/config/<name> with the User-Agent "MyApp", the system's proxy
// settings (none for a loopback address) and a transfer time-out.
//
// Only an answer with status 200 and its whole body (as many bytes as its Content-Length says,
// when it says one) is stored, byte for byte, through a temporary file renamed into place: every
// other end (error status, truncated body, refused or silent station, time-out) leaves the file
// that was there as it was and reports 0 with the reason.
//
// Qt6::Core and Qt6::Network. Threading: main thread only (the replies' events run there).

#include <QObject>
#include <QString>
#include <QStringList>

class QNetworkAccessManager;

// A stored configuration file as the lines shown: UTF-8, lines ended by LF or CR LF (a last line
// without its end counts too).
QStringList Cs2KonfigurationsZeilen(const QByteArray &Bytes);

class TCs2Konfiguration : public QObject {
  Q_OBJECT
public:
  static constexpr int StandardHttpPort = 80;
  static constexpr int StandardZeitLimitMs = 10000;

  explicit TCs2Konfiguration(QObject *Eltern = nullptr);
  ~TCs2Konfiguration() override;

  // "http://" + Ip + "/config/" + Name (a port other than 80 after the address).
  static QString Url(const QString &Ip, const QString &Name, int HttpPort = StandardHttpPort);
  // Starts one download into Datei (an absolute path); Fertig follows, also for a download that
  // could not start. Several may run at once.
  void Laden(const QString &Ip, const QString &Name, const QString &Datei, int HttpPort = StandardHttpPort,
             int ZeitLimitMs = StandardZeitLimitMs);
  // The storing step: the bytes unchanged into Datei, replacing it only when all are written.
  static bool Speichern(const QString &Datei, const QByteArray &Bytes, QString *Fehler = nullptr);
  int Laufend() const { return FLaufend; }

signals:
  // Ergebnis 1: stored; 0: the previous file is untouched and Fehler says why.
  void Fertig(int Ergebnis, const QString &Url, const QString &Datei, const QString &Fehler);

private:
  QNetworkAccessManager *FManager;
  int FLaufend = 0;
};
