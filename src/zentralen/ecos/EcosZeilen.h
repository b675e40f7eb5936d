#pragma once
// Receive side of the ECoS text protocol: bytes from the socket become whole lines.
//
// The station ends its lines with LF (CR LF is taken as well). TCP delivers a byte stream, so one
// read may end inside a line: the partial tail is kept until its line feed arrives, and a line split
// between two reads becomes one line. Each complete line is decoded once, as UTF-8 (the station's
// names are UTF-8; ids and keywords are ASCII, so character positions hold). The tail is cleared at
// every connect. QtCore only; main thread only.

#include <QByteArray>
#include <QString>
#include <QStringList>

class TEcosZeilenSammler {
public:
  // A line longer than this without a line feed is handed on as it is (a station never sends one).
  static constexpr int MaxZeilenLaenge = 1 << 20;

  // Takes the bytes of one read; gives the lines completed by them, in order.
  QStringList Hinzufuegen(const QByteArray &Bytes);
  // Drops a pending tail (at connect and on loss).
  void Leeren() { FRest.clear(); }
  bool HatRest() const { return !FRest.isEmpty(); }
  const QByteArray &Rest() const { return FRest; }

  static QString Dekodieren(QByteArray Zeile);

private:
  QByteArray FRest;
};
