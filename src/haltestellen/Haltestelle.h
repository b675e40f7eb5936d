#pragma once
// Stops, routes, route pieces and per-train route data: the objects with which trains are run
// from stop to stop.
//
// Ownership: a stop (THaltestelle) is a panel owned by the stops editor window; it owns its routes
// (TFahrstrasse) as child objects, and a route owns its per-train data (TZugDaten). Destroying a
// stop destroys its routes and their data. Every reference to another stop, route, train or
// track element that an object keeps is a guarded pointer (QPointer): it reads nullptr as soon as
// the object it points to is gone, so nothing dangles. Lists of such references (a stop's
// FahrstrasseListe, a route's ZugDatenListe, HaltestelleZuge) may therefore hold empty entries.
//
// Component names are keys: a stop's and a route's objectName() is its Name in the files and in
// look-ups; HaltestelleName and FahrstrasseName are only shown.
//
// Indices: HaltestelleNr is a stop's position in HaltestelleListe, FahrstrasseNr a route's
// position in its start stop's FahrstrasseListe. Commands, workers, trains and track elements keep
// these numbers, never pointers. 999 means "none" for a stop or route index.
//
// Identity of a train, by use (one rule per use):
//   - ZugNr:    the name of a TZugDaten ("Zugdaten_<route>_<ZugNr>"), TZugDaten::ZugNr, and the
//               train recorded in the stops file (ZugInHaltestelle ZZZ); the train-tracking table.
//   - ZugIndex: its position in ZugListe; the Addresse of a train command. The TZugDaten of a
//               train is looked up by the train itself (TFahrstrasse::ZugDatenVonZug) or by its
//               ZugListe position (ZugDatenVonZugIndex), never by a position in ZugDatenListe:
//               ZugListe may hold empty cells, which get no TZugDaten.
//   - Adresse:  a stop's allowed trains with the Intellibox and the Central Station 2 (CentraleTyp
//               0 and 4), automatic data matches, sequence and timetable train addresses.
//   - EcosID:   a stop's allowed trains with the Central Station 1 and the ECoS (CentraleTyp 1..3).
//   - ZugName:  FahrstrasseFuerZugAktiv and the timetable editor's lists.
//
// Threading: main thread only; workers hand their work to the main thread.

#include "core/FahrstrassenBefehl.h"
#include "haltestellen/HaltestellenFormat.h" // KeinIndex, FahrstrasseElement

#include <QFrame>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>

class TZug;
class TGleisBildElement;
class TFahrstrasse;
class THaltestelle;

// The data of one train on one route. Owned by the route.
class TZugDaten : public QObject {
  Q_OBJECT
public:
  explicit TZugDaten(TFahrstrasse *Fahrstrasse = nullptr);

  // "Zugdaten_<route>_<ZugNr>". Held here rather than as the object's name: a named QObject
  // carries an extra block of its own, and 20,000 of these are made when a large project opens.
  QString Name() const { return FName; }
  void NameSetzen(const QString &Name) { FName = Name; }
  // The route that owns these data, nullptr when none.
  TFahrstrasse *Fahrstrasse() const;
  // Applies the defaults of a new TZugDaten (all fields below except Zug and ZugNr).
  void ZugDatenVorgaben();
  // Follow-up switching n = 1..5: ZugDatenFolgeKontaktn, ZugDatenFolgeMagnetArtn,
  // ZugDatenFolgeschaltungBildn. n outside 1..5 gives a scratch value.
  qint32 &FolgeKontakt(int n);
  qint32 &FolgeMagnetArt(int n);
  qint32 &FolgeschaltungBild(int n);
  qint32 FolgeKontakt(int n) const { return const_cast<TZugDaten *>(this)->FolgeKontakt(n); }
  qint32 FolgeMagnetArt(int n) const { return const_cast<TZugDaten *>(this)->FolgeMagnetArt(n); }
  qint32 FolgeschaltungBild(int n) const { return const_cast<TZugDaten *>(this)->FolgeschaltungBild(n); }

  QPointer<TZug> Zug;                 // the train these data belong to
  qint32 ZugNr = 0;                   // the train's ZugNr
  qint32 ZugDatenStartkontakt = 0;
  qint32 ZugDatenStartdelay = 0;      // ms
  qint32 ZugDatenStarttempo = 50;     // at most 127 and the train's MaxSpeed
  qint32 ZugDatenBremskontakt1 = 0;
  qint32 ZugDatenBremskontakt2 = 0;
  qint32 ZugDatenBremskontakt3 = 0;
  qint32 ZugDatenBremsdelay3 = 0;     // ms
  qint32 ZugDatenBremstempo1 = 0;
  qint32 ZugDatenBremstempo2 = 0;
  qint32 ZugDatenBremstempo3 = 0;
  qint32 ZugDatenZielkontakt = 0;
  qint32 ZugDatenZieldelay = 2000;    // ms
  qint32 ZugDatenFreigabekontakt = 0; // non-zero gives the route's release command
  qint32 ZugDatenWendenBeiAnkunft = 0; // 0 nothing, 1 turn, 2 turn with a coupling function
  qint32 ZugDatenFolgeKontakt1 = 0, ZugDatenFolgeKontakt2 = 0, ZugDatenFolgeKontakt3 = 0,
         ZugDatenFolgeKontakt4 = 0, ZugDatenFolgeKontakt5 = 0;     // follow-up contacts, 0 none
  qint32 ZugDatenFolgeMagnetArt1 = 0, ZugDatenFolgeMagnetArt2 = 0, ZugDatenFolgeMagnetArt3 = 0,
         ZugDatenFolgeMagnetArt4 = 0, ZugDatenFolgeMagnetArt5 = 0; // their accessory numbers
  qint32 ZugDatenFolgeschaltungBild1 = 0, ZugDatenFolgeschaltungBild2 = 0,
         ZugDatenFolgeschaltungBild3 = 0, ZugDatenFolgeschaltungBild4 = 0,
         ZugDatenFolgeschaltungBild5 = 0;  // their pictures, 0 none (see FolgeschaltungStellung)
  QString ZugDatenSoundDatei;
  qint32 ZugDatenSoundDelay = 3000;   // ms
  qint32 ZugDatenSoundOrt = 1;
  QStringList ZugDatenFunktionen;     // KKK-DDDDD-S-<function text>
  // The flags together at the end, where they take no padding (20,000 of these are made when a
  // large project opens).
  bool ZugDatenFreigabeBesetzt = false;
  bool ZugDatenNachsteFahrstrasse = false;
  bool ZugDatenGebrauchen = false;    // use the train's own start speed and command lists
  bool ZugDatenAktiv = true;          // the route is active for this train

private:
  // The name is Name(); the object's own name stays empty.
  using QObject::objectName;
  using QObject::setObjectName;
  QString FName;
};

// Position of a follow-up switching by its picture: 2, 4, 6, 8 give 1; every other value 0.
qint32 FolgeschaltungStellung(qint32 Bild);

// A route from its start stop to another stop. Owned by the start stop.
class TFahrstrasse : public QObject {
  Q_OBJECT
public:
  explicit TFahrstrasse(THaltestelle *StartHaltestelle = nullptr);

  QString Name() const { return objectName(); }
  // The stop that owns the route, nullptr when none.
  THaltestelle *Besitzer() const;

  // Clears the display name, both piece lists and the three command lists, all contacts,
  // AnkunftSeite; makes the route inactive; StartMagnetArtikel empty. ZugDatenListe stays.
  void FahrstrasseLeeren();

  // Contact entry n (1..96), 0 outside.
  qint32 Kontakt(int n) const { return n >= 1 && n <= AnzahlFahrstrassenKontakte ? KontaktListe[n] : 0; }
  // The last non-zero entry of KontaktListe (the target contact), 0 when there is none.
  qint32 LetzterKontakt() const;
  // Appends the contact after the last non-zero entry unless it is 0 or listed already.
  void KontaktAnhaengen(qint32 Kontakt);

  // The data of a train on this route (the last entry for that train), nullptr when none.
  TZugDaten *ZugDatenVonZug(const TZug *Zug) const;
  // The data of the train at that ZugListe position, nullptr when none.
  TZugDaten *ZugDatenVonZugIndex(int ZugListenIndex) const;
  // The data with that component name (the last match), nullptr when none.
  TZugDaten *ZugDatenSuchen(const QString &Name) const;

  qint32 FahrstrasseNr = 0;
  QString FahrstrasseName;
  qint32 StartHaltestelleNr = 0;
  qint32 ZielHaltestelleNr = 0;
  qint32 AbfahrtSeite = 0;            // side of the start stop the route leaves: 0 left, 1 right
  qint32 AnkunftSeite = 0;            // side of the destination the train arrives on
  qint32 FahrstrasseZustand = 0;      // 0 free, 1 set, 2 train started
  qint32 FahrplanZustand = 0;         // 3 while the timetable runs it
  // The station refused turnout AbgelehnteWeiche of the route (its reason AblehnungsGrund) and the
  // run-time released the route for it; 0 until then, cleared when the route is set again.
  qint32 AbgelehnteWeiche = 0;
  QString AblehnungsGrund;
  QList<FahrstrasseElement> FahrstrasseElementListe; // driving order, start display first
  QList<FahrstrasseElement> FahrstrasseWeichenListe; // the switched pieces
  std::array<qint32, AnzahlFahrstrassenKontakte + 1> KontaktListe{}; // [1..96], [0] unused
  QList<QPointer<TZugDaten>> ZugDatenListe;  // one per train
  QPointer<TZugDaten> AktuelleZugDaten;      // chosen for the current run
  bool FahrstrasseAusgeblendet = true;       // inactive
  TBefehlListe AbfahrtBefehlListe;
  TBefehlListe FahrenBefehlListe;
  TBefehlListe AnkunftBefehlListe;
  QString StartMagnetArtikel = StartMagnetArtikelLeer;
  QStringList FahrstrassenFurAlleZugeStringlist;   // KKK-DDDDD-MMM--S
};

// A stop: a panel component owned by the stops editor window. It stays hidden.
class THaltestelle : public QFrame {
  Q_OBJECT
public:
  explicit THaltestelle(QWidget *Besitzer = nullptr);
  ~THaltestelle() override;

  QString Name() const { return objectName(); }
  // Sets the component name (the key); HaltestelleName is left as it is.
  void NameSetzen(const QString &Name) { setObjectName(Name); }

  // The route at that position of FahrstrasseListe, nullptr when none.
  TFahrstrasse *Fahrstrasse(int FahrstrasseNr) const;
  // The routes the stop owns, in FahrstrasseListe order, empty entries left out.
  QList<TFahrstrasse *> Fahrstrassen() const;

  qint32 HaltestelleNr = 0;
  QString HaltestelleName = QStringLiteral("Keine Haltestelle");
  QList<QPointer<TZug>> HaltestelleZuge;       // trains allowed to drive here
  QPointer<TGleisBildElement> HaltestelleElement; // block display, nullptr none
  qint32 HaltestelleZustand = 0;  // 0 idle, 1 route from here set, 2 train started, 3 route to here
  QList<QPointer<TFahrstrasse>> FahrstrasseListe;
  QPointer<TFahrstrasse> ReservierteFahrstrasse;
  qint32 Fahrtrichtung = 0;       // 0 left, 1 right
  bool WarteZeitAbgelaufen = true;
  bool HaltestelleHierNichtFahren = false;
  QString HaltestelleArt = QStringLiteral("Bahnhof");
  qint32 HaltestelleWarteZeit = 2000; // ms
  bool HaltestelleBelegt = false;
  qint32 HaltestelleSoundOrt = KeinIndex;
  QString HaltestelleSoundDatei;
  qint32 HaltestelleSoundDateiLange = 0; // ms
  QString ZugInHaltestelle = KeinZugInHaltestelle; // ZZZ-RRR-DDD
};

// The train-data editor holds changes not yet stored in its route (set by it and by the stops
// editor's "Aktiv" boxes and accessory lines, cleared by every click in the stops editor's tree).
extern bool ZugDatenGeaendert;

// The stop the stops-and-routes editor works with while a new route is searched: made by the
// settings window (owner, component name "DummyNeueFahrstrasseHaltestelle"), never in
// HaltestelleListe; nullptr before the settings window exists and after it is gone.
extern THaltestelle *DummyHaltestelle;
// The second work stop, of the same kind: the continuation search keeps its candidates here
// (component name "DummyWeiterFahrstrasseHaltestelle"), never in HaltestelleListe and never in the
// stop the continuations start from; the stops editor extends the chosen candidate from it and
// empties it when its panel closes.
extern THaltestelle *DummyWeiterHaltestelle;

// ---- operations of the objects ----

// A new route of the stop named Name (component name and FahrstrasseName), AbfahrtSeite 0,
// FahrstrasseNr = the current length of the stop's FahrstrasseListe, appended there. The route is
// inactive until it is activated.
TFahrstrasse *FahrstrasseHinzufugen(THaltestelle *Haltestelle, const QString &Name);

// Adds the data of one train to the route: name "Zugdaten_<route>_<ZugNr>", start speed the
// train's MaxSpeed, start contact KontaktListe[1], target and release contact the last contact,
// release when occupied, sound output that of the start stop. Returns the new data.
TZugDaten *ZugDatenHinzufugen(TFahrstrasse *Fahrstrasse, TZug *Zug);
// The same for each train of Zuege that is not nullptr, in that order.
void ZugDatenHinzufugen(TFahrstrasse *Fahrstrasse, const QList<TZug *> &Zuege);
// Whether Name is the name ZugDatenHinzufugen gives the data of the train numbered ZugNr on the
// route named Route.
bool IstZugDatenName(QStringView Name, QStringView Route, qint32 ZugNr);

// Marks (true) or unmarks (false) the route on the track diagram: every piece whose grid cell
// holds an element gives it its FahrstrasseStellung and, when Aktiv, the in-route mark. Pieces in
// empty or impossible cells are skipped.
void FahrstrasseMarkieren(TFahrstrasse *Fahrstrasse, bool Markieren);

// Fahrtrichtung 1 becomes 0, every other value 1.
void FahrtrichtungWechseln(THaltestelle *Haltestelle);

// The stop at that position of HaltestelleListe, nullptr for 999, a negative number or beyond.
THaltestelle *HaltestelleNachNr(qint32 HaltestelleNr);
// The route FahrstrasseNr of the stop HaltestelleNr, nullptr when either is missing.
TFahrstrasse *FahrstrasseNachNr(qint32 HaltestelleNr, qint32 FahrstrasseNr);
