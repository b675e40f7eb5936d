// The sample layout "Beispielanlage": its objects, the copy into a program folder, and the
// generator that builds it in the running program and saves it with the program's writers.

#include "BeispielAnlage.h"

#include "EcosStationTestZugang.h"
#include "FakeEcos.h"
#include "FakeIntellibox.h"
#include "TestProgramm.h"
#include "ablauf/AblaufSteuerungDatei.h"
#include "core/Daten.h"
#include "core/Einstellungen.h"
#include "rahmen/Fenster.h"
#include "rahmen/KalvatronForm.h"
#include "core/ProjektDatei.h"
#include "core/SystemDatei.h"
#include "fahrzeuge/FahrzeugForm.h"
#include "fahrzeuge/Zug.h"
#include "fahrzeuge/ZugDatei.h"
#include "gleisbild/CarSystemForm.h"
#include "gleisbild/GleisBild.h"
#include "gleisbild/GleisBildArten.h"
#include "gleisbild/GleisBildElement.h"
#include "gleisbild/GleisplanDatei.h"
#include "haltestellen/Haltestelle.h"
#include "gleisbild/GleisKontaktListe.h"
#include <gtest/gtest.h>
#include "haltestellen/HaltestellenDatei.h"
#include "plattform/Pfade.h"
#include "zentralen/ecos/ProtokolEC2Form.h"
#include "zentralen/StationsEinstellungen.h"
#include "zentralen/ecos/EcosLokListe.h"
#include "zentralen/ecos/EcosMagnetListe.h"
#include "zentralen/ib/IbLeitung.h"

#include <QDir>
#include <QMenu>
#include <QTest>
#include <QSettings>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace Beispiel {

// Each entry gives the station object id, the address, the name, the protocol, the vehicle id, the
// top speed and the stop the locomotive starts in. Erzeugen uses this table for the vehicle
// database, the trains and the station's locomotive list, and ZentraleSkripten feeds the same rows
// to the fake, so all of them agree. The sequence program addresses BR 01 by its address 3.
QList<TLok> Loks() {
  return {{"1000", 3, QStringLiteral("BR 01"), QStringLiteral("DCC28"), 1, 120, QStringLiteral("Hauptbahnhof Gleis 1")},
          {"1001", 20, QStringLiteral("V 200"), QStringLiteral("MM14"), 2, 100, QStringLiteral("Hauptbahnhof Gleis 2")},
          {"1002", 16, QString::fromUtf8("Köf II"), QStringLiteral("DCC128"), 3, 60, QStringLiteral("Bergdorf")}};
}

// Each entry gives the station object id, the accessory number and the name. The numbers 1..13 are
// what the plan (Magnet), the stops' signals and the sequence program refer to; the tests see
// accessory 1 as object 20000.
QList<TArtikel> Artikel() {
  return {{"20000", 1, QStringLiteral("Weiche 1 Einfahrt West")},
          {"20001", 2, QStringLiteral("Weiche 2 Ausfahrt Ost")},
          {"20002", 3, QStringLiteral("Weiche 3 Abstellgleis")},
          {"20003", 4, QStringLiteral("Einfahrsignal West")},
          {"20004", 5, QStringLiteral("Einfahrsignal Waldheim")},
          {"20005", 6, QStringLiteral("Hbf Gleis 1 Links")},
          {"20006", 7, QStringLiteral("Hbf Gleis 1 Rechts")},
          {"20007", 8, QStringLiteral("Hbf Gleis 2 Links")},
          {"20008", 9, QStringLiteral("Hbf Gleis 2 Rechts")},
          {"20009", 10, QStringLiteral("Bergdorf Links")},
          {"20010", 11, QStringLiteral("Bergdorf Rechts")},
          {"20011", 12, QStringLiteral("Waldheim Links")},
          {"20012", 13, QStringLiteral("Waldheim Rechts")}};
}

// The one feedback module; the tests and KontakteMelden report all contacts through module 100.
QList<int> Module() { return {100}; }

// Each stop: name, column and row of its display, its contact, then its left and right signal
// accessories. Contacts 1 to 4 are the ones the tests mark occupied for standing trains and for a
// train arriving in Waldheim.
QList<THalt> Haltestellen() {
  return {{QStringLiteral("Hauptbahnhof Gleis 1"), 15, 12, 1, 6, 7},
          {QStringLiteral("Hauptbahnhof Gleis 2"), 15, 13, 2, 8, 9},
          {QStringLiteral("Bergdorf"), 10, 4, 3, 10, 11},
          {QStringLiteral("Waldheim"), 28, 4, 4, 12, 13}};
}

// Each route: name, start stop, departure side, destination stop, and the turnout positions given
// by cell. A cell missing from the list is taken in position 0 by RouteAnlegen. "Gleis 1 nach
// Waldheim" must stay first: it becomes route 0 of its start stop, which the sequence program and
// Erzeugen use.
QList<TRoute> Routen() {
  return {{QStringLiteral("Gleis 1 nach Waldheim"), QStringLiteral("Hauptbahnhof Gleis 1"), 1, QStringLiteral("Waldheim"),
           {{{33, 12}, 0}}},
          {QStringLiteral("Gleis 2 nach Waldheim"), QStringLiteral("Hauptbahnhof Gleis 2"), 1, QStringLiteral("Waldheim"),
           {{{33, 12}, 0}}},
          {QStringLiteral("Waldheim nach Bergdorf"), QStringLiteral("Waldheim"), 0, QStringLiteral("Bergdorf"), {}},
          {QStringLiteral("Bergdorf nach Gleis 1"), QStringLiteral("Bergdorf"), 0, QStringLiteral("Hauptbahnhof Gleis 1"),
           {{{9, 12}, 0}}},
          {QStringLiteral("Bergdorf nach Gleis 2"), QStringLiteral("Bergdorf"), 0, QStringLiteral("Hauptbahnhof Gleis 2"),
           {{{9, 12}, 1}}}};
}

QString Ordner() { return TestBeispielOrdner() + QStringLiteral("/") + Projekt; }

QStringList Dateien() {
  // Ten of the twelve paths lie in the project folder and two in Data; Kopieren copies them in
  // this order.
  const QString p = QStringLiteral("Projekte/") + Projekt + QStringLiteral("/");
  return {QStringLiteral("Data/Kalvatron20Parameter.dat"),
          QStringLiteral("Data/Verbindung.ec2"),
          p + Projekt + QStringLiteral(".pro"),
          p + QStringLiteral("Fahrzeuge20.lda"),
          p + Projekt + QStringLiteral(".hs2"),
          p + Projekt + QStringLiteral(".da2"),
          p + Projekt + QStringLiteral(".Zug"),
          p + Projekt + QStringLiteral(".Fs4"),
          p + Projekt + QStringLiteral(".Car"),
          p + Projekt + QStringLiteral(".Ab3"),
          p + QStringLiteral("ECOS2Loks.lda"),
          p + QStringLiteral("ECOS2MagnetArt.ma2")};
}

// Clears the fake's three lists before refilling them, so repeated calls never duplicate entries.
// Accessories go in with their number as text and the last field false; each module goes in with
// the value 16.
void ZentraleSkripten(TFakeEcos &Fake) {
  Fake.Loks.clear();
  for (const TLok &l : Loks()) Fake.Loks.append({l.Id, l.Adresse, l.Name, l.Protokoll});
  Fake.Magnetartikel.clear();
  for (const TArtikel &a : Artikel()) Fake.Magnetartikel.append({a.Id, QString::number(a.Nr), a.Name, false});
  Fake.Module.clear();
  for (int m : Module()) Fake.Module.append({m, 16});
}

// Copies each sample file into the same relative path under Programmordner, creating its folder
// first. The old target is removed because QFile::copy does not overwrite an existing file. The
// first failed copy stops the loop, reports "source -> target" when Fehler is given and returns
// false; files copied before it stay in place.
bool Kopieren(const QString &Programmordner, QString *Fehler) {
  for (const QString &d : Dateien()) {
    const QString von = Ordner() + QStringLiteral("/") + d;
    const QString nach = Programmordner + QStringLiteral("/") + d;
    QDir().mkpath(QFileInfo(nach).path());
    QFile::remove(nach);
    if (!QFile::copy(von, nach)) {
      if (Fehler) *Fehler = von + QStringLiteral(" -> ") + nach;
      return false;
    }
  }
  return true;
}

// Order matters: the settings path is set before anything reads settings, the files are copied
// before the project file is edited, and the fake must be started before its port is written to
// Verbindung.ib1.
bool FuerIntelliboxKopieren(TTestProgramm &P, TFakeIntellibox &Fake, QString *Fehler, const QString &Port) {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, P.Pfad("settings"));
  if (!Kopieren(P.Pfad(QString()), Fehler)) return false;
  const QString Pro = P.Pfad("Projekte/" + Projekt + "/" + Projekt + ".pro");
  QStringList Zeilen;
  // The project file must have at least three lines, since its third line (index 2) is replaced
  // below.
  if (!TextDateiLesen(Pro, Zeilen) || Zeilen.size() < 3) {
    if (Fehler) *Fehler = Pro + QStringLiteral(" nicht lesbar");
    return false;
  }
  // The project's station line as the settings writer forms it, for station type 0.
  Zeilen[2] = QStringLiteral("0 Centrale : ") + CentraleBezeichnung(0);
  if (!TextDateiSchreiben(Pro, Zeilen)) {
    if (Fehler) *Fehler = Pro + QStringLiteral(" nicht geschrieben");
    return false;
  }
  if (!Fake.Starten(Fehler)) return false;
  // An empty Port means the fake's own port is used; the speed is fixed at 19200.
  return Verbindung_Speichern(P.Pfad("Data/Verbindung.ib1"), Port.isEmpty() ? Fake.Port() : Port,
                              QStringLiteral("19200"), Fehler);
}

namespace {

// Everything the generator places: (symbol, column, row, contact, accessory).
struct TStueck {
  // Kontakt and Magnet default to 0, so pieces added with only symbol, column and row have
  // neither. The contact map at the end of Gleisplan fills in contacts.
  int Nr, X, Y, Kontakt = 0, Magnet = 0;
};

QList<TStueck> Gleisplan() {
  QList<TStueck> l;
  // Appends symbol 21 at every column from Von to Bis inclusive, so waagrecht(6, 9, 4) adds four
  // pieces, at columns 6, 7, 8 and 9 of row 4.
  auto waagrecht = [&](int Von, int Bis, int Y) {
    for (int x = Von; x <= Bis; ++x) l.append({21, x, Y});
  };
  // Appends symbol 22 at every row from Von to Bis inclusive in column X.
  auto senkrecht = [&](int X, int Von, int Bis) {
    for (int y = Von; y <= Bis; ++y) l.append({22, X, y});
  };
  // Top line, run from east to west: Waldheim, then Bergdorf.
  l.append({44, 5, 4});
  waagrecht(6, 9, 4);
  // Columns 10 to 15 and 28 to 33 of row 4 stay empty here; the Bergdorf and Waldheim displays
  // begin at columns 10 and 28 and are placed later by Erzeugen.
  waagrecht(16, 27, 4);
  waagrecht(34, 36, 4);
  l.append({1, 37, 4, 0, 5}); // entry signal of Waldheim
  waagrecht(38, 40, 4);
  l.append({46, 41, 4});
  // The two sides.
  senkrecht(5, 5, 11);
  senkrecht(41, 5, 11);
  l.append({43, 5, 12});
  l.append({45, 41, 12});
  // Main station, track 1 (row 12) and track 2 (row 13), a siding at the east end.
  l.append({21, 6, 12});
  l.append({1, 7, 12, 0, 4}); // entry signal from the west
  l.append({21, 8, 12});
  l.append({64, 9, 12, 0, 1});
  // Columns 15 to 20 of rows 12 and 13 stay empty for the main station's displays, which begin at
  // column 15.
  waagrecht(10, 14, 12);
  waagrecht(21, 24, 12);
  l.append({65, 25, 12, 0, 2});
  waagrecht(26, 32, 12);
  // This turnout at column 33, row 12 is the cell that the two Waldheim routes set to position 1.
  l.append({64, 33, 12, 0, 3});
  waagrecht(34, 40, 12);
  l.append({37, 10, 13});
  waagrecht(11, 14, 13);
  waagrecht(21, 23, 13);
  l.append({38, 24, 13});
  l.append({37, 34, 13}); // siding, from the turnout's branch
  waagrecht(35, 37, 13);
  l.append({24, 38, 13});
  // Feedback contacts in front of the stops and on the two sides.
  const QMap<QPair<int, int>, int> Kontakte{{{13, 12}, 5}, {{13, 13}, 6}, {{35, 4}, 7}, {{17, 4}, 8},
                                           {{41, 8}, 9},  {{5, 8}, 10},  {{36, 13}, 11}};
  // Only pieces at a cell named in the map get its contact; every other piece keeps its own value.
  // For example, the piece at 35,4 gets contact 7, the brake contact in front of Waldheim.
  for (TStueck &s : l) s.Kontakt = Kontakte.value({s.X, s.Y}, s.Kontakt);
  return l;
}

// Returns null for an unknown name; callers that don't check it rely on the stops being created
// first.
THaltestelle *Halt(const QString &Name) { return HaltestelleSuchen(Name); }

// Follows the track from the stop's display out of the given side until the next display, with
// the turnouts met at their points in the given positions; the route takes the pieces in driving
// order (start display first), the switched pieces and the contacts.
bool RouteAnlegen(const TRoute &R, QString *Fehler) {
  // Both stops need an element, because the walk starts at one element and must end at the other.
  THaltestelle *von = Halt(R.Von);
  THaltestelle *nach = Halt(R.Nach);
  if (!von || !nach || !von->HaltestelleElement || !nach->HaltestelleElement) {
    *Fehler = QStringLiteral("Route ") + R.Name + QStringLiteral(": Haltestelle fehlt");
    return false;
  }
  QMap<QPair<int, int>, int> weichen;
  for (const auto &w : R.Weichen) weichen.insert(w.first, w.second);

  // Copies what the route file needs from a plan element into a route piece. Stellung and
  // FahrstrasseStellung come from the caller, so the start and end displays can carry 99 and 0.
  auto stueck = [](TGleisBildElement *e, int Stellung, int FsStellung) {
    FahrstrasseElement s;
    s.Name = e->Name();
    s.PosX = e->PosX;
    s.PosY = e->PosY;
    s.Stellung = Stellung;
    s.Aktiv = true;
    s.GleisBildNr = e->GleisBildNr;
    s.Art = e->Art;
    s.LokAnzeigeArt = e->LokAnzeigeArt;
    s.GleisKontaktNr = e->GleisKontaktNr;
    s.FahrstrasseStellung = FsStellung;
    s.HaltestelleNr = e->HaltestelleNr;
    return s;
  };

  TFahrstrasse *f = FahrstrasseHinzufugen(von, R.Name);
  f->FahrstrasseName = R.Name;
  // The stops are stored as their index in HaltestelleListe; this is -1 if a stop is not in the
  // list.
  f->StartHaltestelleNr = qint32(HaltestelleListe.indexOf(von));
  f->ZielHaltestelleNr = qint32(HaltestelleListe.indexOf(nach));
  f->AbfahrtSeite = R.Seite;
  TGleisBildElement *start = von->HaltestelleElement;
  f->FahrstrasseElementListe.append(stueck(start, 99, 0));
  // The walk starts at the display's edge on the departure side: side 1 starts from its last cell
  // and heads in direction 3, toward higher columns; any other side starts from its first cell and
  // heads in direction 7.
  int d = R.Seite == 1 ? 3 : 7;
  int x = R.Seite == 1 ? start->PosX + start->Zellen() - 1 : start->PosX;
  int y = start->PosY;
  for (int schritt = 0;; ++schritt) {
    int nx = 0, ny = 0;
    // The 200-step bound ends a walk caught in a loop of track with an error instead of running
    // forever. An empty cell, or no neighbour in the direction, also ends the walk with an error.
    if (schritt > 200 || !NachbarZelle(x, y, d, nx, ny) || !GleisBild[nx][ny]) {
      *Fehler = QStringLiteral("Route ") + R.Name + QStringLiteral(": kein Gleis nach ") + QString::number(x) +
                QStringLiteral(",") + QString::number(y);
      return false;
    }
    TGleisBildElement *e = GleisBild[nx][ny];
    // The first element of type 10 reached ends the walk, and it must be the destination's
    // display. Any other stop's display in between is an error, not something to pass through.
    if (e->Art == 10) {
      if (e != nach->HaltestelleElement) {
        *Fehler = QStringLiteral("Route ") + R.Name + QStringLiteral(": falsche Haltestelle ") + e->Name();
        return false;
      }
      f->FahrstrasseElementListe.append(stueck(e, 99, 0));
      // the side the train arrives on: moving to higher columns it reaches the right end
      f->AnkunftSeite = d == 3 ? 1 : 0;
      break;
    }
    const int stellung = weichen.value({nx, ny}, 0);
    int fs = 0;
    // GleisBildAusfahrt gives the direction in which the walk leaves this piece for the entry
    // direction and position, and fills fs. A result of 0 means there is no way out, which ends
    // the route as a dead end.
    const int weiter = GleisBildAusfahrt(e->GleisBildNr, d, stellung, &fs);
    if (!weiter) {
      *Fehler = QStringLiteral("Route ") + R.Name + QStringLiteral(": Sackgasse bei ") + e->Name();
      return false;
    }
    int p = 0, b = 0;
    // A position is recorded only when the walk enters a turnout from its point side (the entry
    // direction equals p). Turnouts passed from a branch, and plain track, carry 99.
    const bool anDerSpitze = WeichenRichtungen(e->GleisBildNr, p, b) && d == p;
    f->FahrstrasseElementListe.append(stueck(e, anDerSpitze ? stellung : 99, fs));
    x = nx;
    y = ny;
    d = weiter;
  }
  // Runs after the walk, so the switched list and the contacts follow driving order, start display
  // first.
  for (const FahrstrasseElement &s : f->FahrstrasseElementListe) {
    // As the routes reader takes them: the pieces that are switched.
    if (s.GleisBildNr >= 49 && s.GleisBildNr <= 82) f->FahrstrasseWeichenListe.append(s);
    f->KontaktAnhaengen(s.GleisKontaktNr);
  }
  f->FahrstrasseAusgeblendet = false;
  // Each non-null train gets its own data on every route; Erzeugen later finds BR 01's entry with
  // ZugDatenVonZug.
  for (TZug *z : ZugListe)
    if (z) ZugDatenHinzufugen(f, z);
  return true;
}

// The sequence program: turnout 1 to branch, BR 01's light on, then BR 01 over the route
// "Gleis 1 nach Waldheim" (the program waits until the train stands in Waldheim).
void AblaufProgrammAnlegen() {
  TAblaufSteuerungEditorDaten &e = AblaufSteuerungEditor;
  // The program's node is a root of the tree and its tasks are its children, added in order:
  // turnout, light, route. The tests expect the station commands in that order.
  TAblaufKnoten *p = e.Baum.Anhaengen(nullptr);
  p->Daten.Name = AblaufProgramm;
  // The program takes the next number after the highest so far, and each task carries the same
  // number.
  p->Daten.ProgrammNr = ++e.HoechsteProgrammNr;
  auto Aufgabe = [&](const QString &Name, qint32 Typ) -> TAblaufSteuerungData & {
    TAblaufKnoten *k = e.Baum.Anhaengen(p);
    k->Daten.Name = Name;
    k->Daten.ProgrammNr = p->Daten.ProgrammNr;
    k->Daten.AufgabeTyp = Typ;
    return k->Daten;
  };
  TAblaufSteuerungData &w = Aufgabe(QStringLiteral("Weiche 1 abbiegen"), AufgabeMagnetArtikel);
  w.MagnetArtNr = 1;
  w.Stellung = 1;
  TAblaufSteuerungData &l = Aufgabe(QStringLiteral("Licht an"), AufgabeLokFunktion);
  l.LokAdresse = 3;
  l.FunktionNr = 0;
  l.FunktionZustand = 1;
  TAblaufSteuerungData &f = Aufgabe(QStringLiteral("Nach Waldheim"), AufgabeFahrstrasse);
  f.LokAdresse = 3;
  // Both look-ups dereference the stop without a check, so Erzeugen must have created the stops
  // and routes before calling this.
  f.HaltestelleName = Halt(QStringLiteral("Hauptbahnhof Gleis 1"))->Name();
  f.HaltestelleIdx = 0;
  f.FahrstrasseIdx = 0;
  f.FahrstrasseName = Halt(QStringLiteral("Hauptbahnhof Gleis 1"))->Fahrstrasse(0)->Name();
  // Marks the editor's data as changed for the writer that Erzeugen calls next.
  e.DatenGeaendert = true;
}

QString Projektdatei(const QString &Endung) {
  return ProgrammPfad() + QStringLiteral("Projekte/") + Projekt + QStringLiteral("/") + Projekt + Endung;
}

} // namespace

bool Erzeugen(QString *Fehler) {
  QString f;
  // A null Fehler is pointed at a local string, so every error path below can write through it
  // without a check.
  if (!Fehler) Fehler = &f;
  // A fixed date, so that the project settings file reads the same in every run.
  ProjektDateiDatumFestlegen(QStringLiteral("01.06.2026"));

  // The project: system file, folder, settings (created with the defaults, then the sample's).
  if (!SystemDateiSchreiben(Projekt) || !SystemDateiLesen() || ProjektName != Projekt) {
    *Fehler = QStringLiteral("Systemdatei");
    return false;
  }
  if (!ProjektDateiLesen(ProjektEinstellungenPfad(Projekt))) {
    *Fehler = QStringLiteral("ProjektDatei lesen");
    return false;
  }
  // Set after the project file is read, so these sample values replace its defaults before
  // ProjektDateiSchreiben saves them.
  CentraleTyp = 3;
  AnzahlGleiskontakte = 16;
  AnzahlMagnetArtikel = 16;
  LokAnzeigeEinstellung = QStringLiteral("LoknameAnzeigen");
  PowerOnByStart = false;
  SignalSchalten = true;
  MaxZugeInAutomatic = 1;

  // The station's connection settings: every log-on reads the locomotives and accessories.
  TStationsVerbindungsDaten v;
  v.LoksImmerEinlesen = true;
  v.MagnetArtImmerEinlesen = true;
  v.Ip = QStringLiteral("127.0.0.1");
  v.Port = EcosStandardPort;
  if (!VerbindungsDateiSchreiben(QStringLiteral("Data/Verbindung.ec2"), QString::fromUtf8(EcosVarianteEC2().Titelzeile), v)) {
    *Fehler = QStringLiteral("Verbindung.ec2");
    return false;
  }

  // The vehicle database: the locomotives in the folder "Loks".
  TFahrzeugBaum *baum = FahrzeugForm ? FahrzeugForm->VSTModell : nullptr;
  TFahrzeugKnoten *lokOrdner = nullptr;
  if (baum)
    baum->FuerAlle([&](TFahrzeugKnoten &k) {
      if (!lokOrdner && k.Ebene() == 1 && k.Daten.Name == QLatin1String("Loks")) lokOrdner = &k;
    });
  if (!lokOrdner) {
    *Fehler = QStringLiteral("Fahrzeugdatenbank ohne Ordner Loks");
    return false;
  }
  for (const TLok &l : Loks()) {
    TFahrzeugKnoten *k = baum->NeuerKnoten(lokOrdner);
    TFahrzeugDaten &d = k->Daten;
    d.Art = QStringLiteral("Lok");
    d.Name = l.Name;
    d.LokName = l.Name;
    d.Adresse = l.Adresse;
    d.EcosID = l.Id;
    d.FahrzeugID = l.FahrzeugID;
    d.MaxSpeed = l.MaxSpeed;
    QString protokoll;
    qint32 stufen = 28;
    EcosProtokollUebersetzen(l.Protokoll, protokoll, stufen);
    // MOTOROLA maps to 1 and MFX to 2; any other protocol maps to 0.
    d.Lokdatenformat = protokoll == QLatin1String("MOTOROLA") ? 1 : protokoll == QLatin1String("MFX") ? 2 : 0;
    // The Motorola locomotive (V 200, 14 steps, F1..F4) has one decoder: no follow-up addresses
    // (the record's 255, 254, 253 would drive those addresses along).
    if (d.Lokdatenformat == 1) d.Folgeadresse1 = d.Folgeadresse2 = d.Folgeadresse3 = 0;
    d.Fahrstufen = stufen;
    d.LokInfo = l.Name + QStringLiteral(" der Beispielanlage");
    // After the loop the counter is at least 3, the highest vehicle id in Loks().
    HoechsteFahrzeugID = qMax(HoechsteFahrzeugID, l.FahrzeugID);
  }
  // The thumbnail indexes as the program gives them at every start (its thumbnail list rebuilt),
  // so a fresh copy of the sample is not rewritten by its first start.
  FahrzeugForm->ImageListErstellen();
  if (!FahrzeugForm->DatenbankSpeichern(false)) {
    *Fehler = QStringLiteral("Fahrzeugdatenbank speichern");
    return false;
  }

  // Stops first: the block displays carry the stop's number.
  HaltestellenLoeschen();
  const QList<THalt> halte = Haltestellen();
  for (int i = 0; i < halte.size(); ++i) {
    auto *h = new THaltestelle(HaltestellenBesitzer());
    h->NameSetzen(halte[i].Name);
    h->HaltestelleName = halte[i].Name;
    h->HaltestelleNr = i;
    // Each stop waits 5000 ms; the tests wait up to this time plus 5000 ms for a program to end.
    h->HaltestelleWarteZeit = 5000;
    // the main station's trains leave to the right, where its routes start
    h->Fahrtrichtung = halte[i].Name.startsWith(QLatin1String("Hauptbahnhof")) ? 1 : 0;
    HaltestelleListe.append(h);
  }

  // The plan.
  GleisplanLoeschen();
  for (const TStueck &s : Gleisplan()) {
    TGleisBildElement *e = GleisBildElementErzeugen(s.Nr, s.X, s.Y, s.Kontakt, s.Magnet, 0, 0, 0, 999, false, false,
                                                    false, QString(), QString(), false, false);
    if (!e) {
      *Fehler = QStringLiteral("Element %1 bei %2,%3").arg(s.Nr).arg(s.X).arg(s.Y);
      return false;
    }
    // The plan pieces are created with 999 in the stop slot; only the displays further down get a
    // stop index.
    ElementEintragen(e);
  }
  for (int i = 0; i < halte.size(); ++i) {
    const THalt &h = halte[i];
    TGleisBildElement *e = GleisBildElementErzeugen(100, h.Spalte, h.Zeile, h.Kontakt, 0, h.SignalLinks, h.SignalRechts,
                                                    0, i, false, false, false, QString(), QString(), false, false);
    if (!e) {
      *Fehler = QStringLiteral("Blockanzeige ") + h.Name;
      return false;
    }
    ElementEintragen(e);
  }
  // The start button of the sequence program.
  if (TGleisBildElement *e = GleisBildElementErzeugen(16, 20, 8, 0, 0, 0, 0, 0, 999, false, false, false,
                                                      AblaufProgramm, QString(), false, false)) {
    ElementEintragen(e);
  } else {
    *Fehler = QStringLiteral("Starttaste");
    return false;
  }
  // Linking runs once every element, displays and button included, is in place.
  GleisBildVerknuepfen();

  // The trains: one panel per locomotive of the database, each put into its stop.
  ZugeErstellen();
  for (const TLok &l : Loks()) {
    int index = -1;
    // Trains are matched to table rows through ZugNr == FahrzeugID; with duplicates the last one
    // wins.
    for (int i = 0; i < ZugListe.size(); ++i)
      if (ZugListe[i] && ZugListe[i]->ZugNr == l.FahrzeugID) index = i;
    THaltestelle *h = Halt(l.Haltestelle);
    if (index < 0 || !h || !h->HaltestelleElement) {
      *Fehler = QStringLiteral("Zug ") + l.Name;
      return false;
    }
    h->HaltestelleElement->ZugZuweisen(index);
  }
  // Every stop lists every train, in ZugListe order.
  for (THaltestelle *h : HaltestelleListe)
    for (TZug *z : ZugListe)
      if (z) h->HaltestelleZuge.append(z);

  // Routes need the trains, because RouteAnlegen adds data for each train, so they come after
  // ZugeErstellen. The first route that fails stops the generator, and its message stays in
  // Fehler.
  for (const TRoute &r : Routen())
    if (!RouteAnlegen(r, Fehler)) return false;
  // BR 01 brakes at contact 7 in front of Waldheim.
  TFahrstrasse *nachWaldheim = nullptr;
  if (THaltestelle *h = Halt(QStringLiteral("Hauptbahnhof Gleis 1"))) nachWaldheim = h->Fahrstrasse(0);
  TZug *br01 = nullptr;
  for (TZug *z : ZugListe)
    if (z && z->ZugName == QLatin1String("BR 01")) br01 = z;
  TZugDaten *daten = nachWaldheim && br01 ? nachWaldheim->ZugDatenVonZug(br01) : nullptr;
  // Checks that route 0 of Hauptbahnhof Gleis 1 really is "Gleis 1 nach Waldheim" before its data
  // for BR 01 is changed.
  if (!daten || nachWaldheim->Name() != QLatin1String("Gleis 1 nach Waldheim")) {
    *Fehler = QStringLiteral("Zugdaten BR 01 Gleis 1 nach Waldheim");
    return false;
  }
  daten->ZugDatenBremskontakt1 = 7;
  daten->ZugDatenBremstempo1 = 40;

  // The station's lists, read from lines as the station sends them.
  QStringList lokZeilen;
  for (const TLok &l : Loks())
    lokZeilen << l.Id + QStringLiteral(" name[\"") + l.Name + QStringLiteral("\"] addr[") + QString::number(l.Adresse) +
                     QStringLiteral("]");
  QList<TZentraleLokEintrag> lokListe = EcosLokListeAusZeilen(lokZeilen, true);
  // The lines carry no protocol, so protocol and speed steps are filled in from the table by
  // matching the id.
  for (TZentraleLokEintrag &e : lokListe)
    for (const TLok &l : Loks())
      if (l.Id == e.ID) EcosProtokollUebersetzen(l.Protokoll, e.Protokoll, e.Fahrstufen);
  QList<TEcosMagRecord> magListe;
  for (const TArtikel &a : Artikel()) {
    TEcosMagRecord m;
    int nr = 0;
    // A line such as 20000 addr[1] is parsed as the station would send it; the parsed number
    // becomes the record's address.
    if (!MagAdressZeileLesen(a.Id + QStringLiteral(" addr[") + QString::number(a.Nr) + QStringLiteral("]"), m.ID, nr)) {
      *Fehler = QStringLiteral("Magnetartikel ") + a.Id;
      return false;
    }
    m.Adresse = nr;
    m.Name = a.Name;
    magListe.append(m);
  }
  // The parsed list must have one entry for each of the three locomotives.
  if (!ProtokolEC2Form || lokListe.size() != Loks().size()) {
    *Fehler = QStringLiteral("Lokliste der Zentrale");
    return false;
  }
  ProtokolEC2Form->Station.ProjektNameSetzen(Projekt);
  TEcosStationTestZugang::LokListe(ProtokolEC2Form->Station) = lokListe;
  ProtokolEC2Form->Station.Save_LokListe();
  TEcosStationTestZugang::MagnetArtListe(ProtokolEC2Form->Station) = magListe;
  ProtokolEC2Form->Station.Save_MagnetArtListe();
  // Waits until the station's list writes are finished, so the files exist before Erzeugen
  // returns.
  ProtokolEC2Form->Station.ListenSchreibenAbwarten();

  // Every file with its writer.
  if (!ProjektDateiSchreiben(ProjektEinstellungenPfad(Projekt))) *Fehler = QStringLiteral("ProjektDatei");
  else if (!Save_Gleisplan(Projektdatei(QStringLiteral(".da2")), Fehler)) *Fehler = QStringLiteral("Gleisplan ") + *Fehler;
  else if (!HaltestellenSpeichern(Projektdatei(QStringLiteral(".hs2")), Fehler)) *Fehler = QStringLiteral("Haltestellen");
  else if (!FahrstrassenSpeichern(Projektdatei(QStringLiteral(".Fs4")), Fehler)) *Fehler = QStringLiteral("Fahrstrassen");
  else if (!Save_Zugdaten(ZugDateiPfad())) *Fehler = QStringLiteral("Zugdaten");
  else if (!CarSystemForm || !CarSystemForm->Save_CarSystem(TCarSystemForm::CarSystemDateiPfad()))
    *Fehler = QStringLiteral("CarSystem");
  else {
    try {
      // A missing file is created with one program ("Programm 1") by the reader's own writer.
      Open_AblaufSteuerung();
    } catch (const EAblaufDateiFehler &x) {
      *Fehler = QStringLiteral("AblaufSteuerung ") + x.Text();
      return false;
    }
    AblaufProgrammAnlegen();
    // The sample is the project being built here: its sequence file may be written.
    const bool aktiv = ProjektAktiv;
    ProjektAktiv = true;
    const bool gespeichert = Save_AblaufSteuerung();
    ProjektAktiv = aktiv;
    if (!gespeichert) *Fehler = QStringLiteral("AblaufSteuerung");
    else return true;
  }
  // Reached only when one of the writers has failed.
  return false;
}

// Returns the first train with that name, or null.
TZug *ZugNamens(const QString &Name) {
  for (TZug *z : ZugListe)
    if (z && z->ZugName == Name) return z;
  return nullptr;
}

// Moves the brake from slot 1, where Erzeugen put contact 7, to slot 3, so BR 01 brakes only once,
// to 40 after DelayMs.
void BremseAnKontakt7(TZugDaten &Daten, int DelayMs) {
  Daten.ZugDatenBremskontakt1 = 0;
  Daten.ZugDatenBremskontakt3 = 7;
  Daten.ZugDatenBremstempo3 = 40;
  Daten.ZugDatenBremsdelay3 = DelayMs;
}

// The menu is hidden before the click so the click reaches the element, and again after it so no
// menu stays open. The assertion checks that the click made this element the current one; when it
// fails it returns at once.
void PopupOeffnen(TGleisBildElement *Anzeige) {
  ASSERT_TRUE(Anzeige);
  TKalvatronForm *K = KalvatronForm;
  K->GleisBildPopupMenu->hide();
  QTest::mouseClick(Anzeige, Qt::LeftButton, {}, QPoint(Anzeige->width() / 2, Anzeige->height() / 2));
  ASSERT_EQ(AktGleisBildElement.data(), Anzeige);
  K->GleisBildPopupMenu->hide();
}

void FahrstrasseImPopupWaehlen(TGleisBildElement *Anzeige) {
  PopupOeffnen(Anzeige);
  // Stops when PopupOeffnen failed, so the menu item is never chosen for the wrong element.
  if (::testing::Test::HasFatalFailure()) return;
  KalvatronForm->GleisBildPopupMenuItemClick(70);
}

void KontakteMelden(TFakeEcos *Fake, std::initializer_list<int> Belegt) {
  // Contact k sets bit k-1: {2, 3, 9} gives 2 + 4 + 256 = 262.
  quint32 z = 0;
  for (int k : Belegt) z |= 1u << (k - 1);
  // With a fake the whole mask goes out as one report of module 100.
  if (Fake) {
    ASSERT_TRUE(Fake->ModulMeldung(100, z));
    return;
  }
  // Without a fake, all 16 contacts are set directly, so every contact not listed is set to free.
  for (int k = 1; k <= 16; ++k) GleisKontaktListe.SetKontakt(k, (z >> (k - 1)) & 1 ? 1 : 0);
}

} // namespace Beispiel
