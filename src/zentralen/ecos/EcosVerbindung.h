#pragma once
// The TCP link to an ECoS-family station (port 15471 by default).
//
// Sending: every command is written whole and ends with a line feed. The station's receive buffer
// holds 1024 bytes and it cannot read a command that is split across TCP packets, so the link
// writes chunks of whole commands of at most 1024 bytes, the next chunk only after the previous one
// has left; the order is kept. Commands are sent only while the socket is connected.
// Receiving: bytes become whole lines (TEcosZeilenSammler); the pending tail is dropped at connect.
// Closing flushes: the socket closes only after the last queued command has left.
//
// Threading: main thread only (socket events arrive there).

#include "zentralen/ecos/EcosZeilen.h"

#include <QAbstractSocket>
#include <QObject>
#include <QStringList>
#include <deque>

class QTcpSocket;

class TEcosVerbindung : public QObject {
  Q_OBJECT
public:
  static constexpr int MaxBlock = 1024;

  explicit TEcosVerbindung(QObject *Eltern = nullptr);
  ~TEcosVerbindung() override;

  // A new non-blocking connect attempt; an attempt still pending is given up.
  void Verbinden(const QString &Adresse, quint16 Port);
  // Gives up at once (no flush).
  void Abbrechen();
  // Closes after the queued commands have left.
  void Schliessen();
  bool IstVerbunden() const;
  bool Verbindet() const;
  QString PeerAdresse() const;

  // Queues one command; false (and nothing sent) while not connected.
  bool Senden(const QString &Befehl);
  // Writes everything queued now, waiting for it to leave (a blocking wait of the main thread).
  void Leeren();
  int Ausstehend() const { return int(FAusgang.size()); }

  QTcpSocket *Socket() const { return FSocket; }

signals:
  void Verbunden();
  void Getrennt();
  void Fehler(QAbstractSocket::SocketError Fehler, const QString &Text);
  void ZeilenEmpfangen(const QStringList &Zeilen);

private:
  void Pumpen();
  void Gelesen();
  void SchliessenWennLeer();

  QTcpSocket *FSocket;
  TEcosZeilenSammler FSammler;
  std::deque<QByteArray> FAusgang;
  bool FSchliessen = false;
  int FFlushNr = 0;
};
