#pragma once
// The record of one node of the timetable editor's tree (TFahrplanData): a timetable at the top
// level, an entry below it. The timetable executor keeps the same record in its run list.
//
// An entry names its start stop and its route by their keys (the component names that
// HaltestelleSuchen and FahrstrasseSuchen look up), never by the names shown to the user; the
// editor shows the display names. Its program is kept by ProgrammName: ProgrammIdx is the
// program's position in the editor's program list and is found again from the name whenever that
// list is built.
//
// Timetables live in memory only. The node payload (FahrplanDatenSchreiben / FahrplanDatenLesen)
// is the record the tree's save and load carry: 23 fields, little-endian, a text as an int32 byte
// count and its Windows-1252 bytes. The fields not in the payload are made again after a read
// (the editor's FahrplanVSTLoadNode).
//
// Threading: main thread only.

#include <QByteArray>
#include <QString>

constexpr qint32 FahrplanKeinEintragTyp = 999; // no kind chosen
constexpr qint32 FahrplanKeinProgramm = 999;   // ProgrammIdx: none
constexpr qint32 FahrplanSoundAlgemein = 999;  // SoundOrt: "Algemein"

// Kinds of an entry (EintragTyp).
enum TFahrplanEintragTyp : qint32 { FahrplanFahrstrasse = 0, FahrplanAblauf = 1, FahrplanSound = 2 };

// Shown while no train or program is chosen.
inline const QString FahrplanNichtGewaehlt = QStringLiteral("--------------");

struct TFahrplanData {
  QString FahrplanName;
  QString FahrplanInfo;
  qint32 FahrplanNr = 0;
  qint32 FahrplanReserve = 0;
  qint32 EintragNr = 0;        // 1-based position among the timetable's entries
  qint32 EintragTyp = FahrplanKeinEintragTyp;
  qint32 Stunde = 0, Minute = 0;
  QString EintragName;
  QString AufgabeText;
  QString EintragInfo;
  qint32 ZugAdresse = 0;       // 0 none
  QString HaltestelleName;     // key of the start stop
  QString FahrstrasseName;     // key of the route
  qint32 ProgrammIdx = FahrplanKeinProgramm;
  QString SoundDatei;
  qint32 SoundOrt = FahrplanSoundAlgemein;
  QString EintragReserveText1, EintragReserveText2, EintragReserveText3;
  qint32 EintragReserve1 = 0, EintragReserve2 = 0, EintragReserve3 = 0;
  quint8 EintragReserveFlag1 = 0, EintragReserveFlag2 = 0, EintragReserveFlag3 = 0;
  bool Gueltig = false;
  QString StatusText;
  QString ZugName;
  QString ProgrammName;
  qint32 LaufZustand = 1;      // the executor's state
  qint32 LogZeile = 0;         // the executor's display line

  bool operator==(const TFahrplanData &) const = default;
};

// The record of a new node (FahrplanVSTInitNode). FahrplanZaehler: the timetables created so far
// (the node gets number FahrplanZaehler + 1 and the name "Fahrplan " + that number as three
// digits); EintragNr: the parent's number of children, 0 for a timetable.
TFahrplanData FahrplanNeuerKnoten(qint32 FahrplanZaehler, qint32 EintragNr);

// The working copy of the entry panel at the window's creation.
TFahrplanData FahrplanPanelVorgabe();

// "hh:mm" of Stunde and Minute.
QString FahrplanZeitText(qint32 Stunde, qint32 Minute);
// The sort key of an entry's departure: minutes of the day, 00:00 after every other time.
qint32 FahrplanSortierZeit(const TFahrplanData &D);

// The node payload: the 23 fields in their order.
QByteArray FahrplanDatenSchreiben(const TFahrplanData &D);
// Reads a payload into D's payload fields; the other fields of D stay. False (D untouched, Fehler
// says why) when the bytes end early or run on after the last field.
bool FahrplanDatenLesen(const QByteArray &Bytes, TFahrplanData &D, QString *Fehler = nullptr);
