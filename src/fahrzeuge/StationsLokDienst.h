#pragma once
// The command station's locomotive list as the vehicle database window's link panel sees it: the
// station family (a floor above) installs one per station type that has such a list (CentraleTyp
// 1, 2 and 3); the panel binds a view of its own to the station's list model and hears which
// station locomotive was clicked in it. Station types without a list install nothing.
//
// Threading: main thread only.

#include <QString>
#include <QStringList>
#include <functional>

class QAbstractItemView;

// One locomotive of the station's list as the link panel takes it over.
struct TStationsLok {
  QString ID;          // station object id
  qint32 Adresse = 0;
  QString Name;
  QString Protokoll;   // "DCC", "MOTOROLA", "MFX", "SX32" or the station's raw value
  qint32 Fahrstufen = 0;
  // One row per present function: "F" + its number in two digits + " " + its name.
  QStringList Funktionen;
};

class TStationsLokDienst {
public:
  virtual ~TStationsLokDienst() = default;
  // Ansicht shows the station's locomotive list; a click on a row calls Gewaehlt with its loco.
  virtual void Anbinden(QAbstractItemView *Ansicht, std::function<void(const TStationsLok &)> Gewaehlt) = 0;
  // Ansicht no longer shows the list and reports no click.
  virtual void Loesen(QAbstractItemView *Ansicht) = 0;
  // The station window offers sorting its list (by id, name and address).
  virtual bool Sortierbar() const = 0;
  // Sorts the list as the station window's sort buttons do: 0 id, 1 name, 2 address.
  virtual void ListeSortieren(int Spalte) = 0;
};

// The service of station type Typ (0..4), or nullptr.
TStationsLokDienst *StationsLokDienst(int Typ);
// Installs Dienst for station type Typ; nullptr removes it.
void StationsLokDienstSetzen(int Typ, TStationsLokDienst *Dienst);
