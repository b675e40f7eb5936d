#pragma once
// The sample layout "Beispielanlage" (tests/fixtures/samples/Beispielanlage): a small oval with a
// two-track main station, two stops on the far side, three turnouts, signals, feedback contacts,
// five routes, three trains standing in stops and a sequence program with its start button, run
// by an ECoS 2.
//
// The sample is a copy of a program folder: Data/Kalvatron20Parameter.dat names the project,
// Data/Verbindung.ec2 holds the station's address, Projekte/Beispielanlage/ every project file.
// Every file is written by the program's own writers: BeispielAnlageErzeugen builds the layout in
// the running program and saves it. Re-create the checked-in files with
//   KALVATRON_BEISPIEL_SCHREIBEN=1 ./test_rahmen --gtest_filter='BeispielAnlage.*'
//
// The station's objects (locomotives, accessories, feedback modules) are listed once here: the
// generator writes the station's list files from them and the tests script the fake station
// with them, so the two always match.

#include <QList>
#include <QString>
#include <QStringList>
#include <initializer_list>

class TFakeEcos;
class TFakeIntellibox;
class TTestProgramm;
class TZug;
class TZugDaten;

class TGleisBildElement;

namespace Beispiel {

inline const QString Projekt = QStringLiteral("Beispielanlage");
// The sequence program and its start button on the plan.
inline const QString AblaufProgramm = QStringLiteral("Rundfahrt");

// A locomotive of the station and of the vehicle database, and the stop it stands in.
struct TLok {
  QString Id;          // the station's object id
  int Adresse = 0;
  QString Name;
  QString Protokoll;   // the station's protocol value ("DCC28")
  int FahrzeugID = 0;  // the vehicle record's number (the train's ZugNr)
  int MaxSpeed = 100;
  QString Haltestelle; // stop the train stands in
};
// An accessory of the station: object id and the accessory number on the plan.
struct TArtikel {
  QString Id;
  int Nr = 0;
  QString Name;
};
// A stop with its block display (signals at both ends) on the plan.
struct THalt {
  QString Name;
  int Spalte = 0;   // first cell of the display
  int Zeile = 0;
  int Kontakt = 0;  // feedback contact of the display
  int SignalLinks = 0, SignalRechts = 0; // accessory numbers of the display's signals
};
// A route: from a stop, leaving on a side (0 left, 1 right), to a stop; turnouts met at their
// points take the positions named here ("Spalte,Zeile" -> 0 straight / 1 branch).
struct TRoute {
  QString Name;
  QString Von;
  int Seite = 1;
  QString Nach;
  QList<QPair<QPair<int, int>, int>> Weichen;
};

QList<TLok> Loks();
QList<TArtikel> Artikel();
QList<int> Module(); // feedback module ids (100 = contacts 1..16)
QList<THalt> Haltestellen();
QList<TRoute> Routen();

// The checked-in sample folder.
QString Ordner();
// The sample's files, relative to the program folder, in a fixed order.
QStringList Dateien();

// Scripts the fake station with the sample's objects.
void ZentraleSkripten(TFakeEcos &Fake);
// Copies the checked-in sample into a program folder (over what is there). False when a file
// could not be copied (Fehler names it).
bool Kopieren(const QString &Programmordner, QString *Fehler = nullptr);
// The sample for an Intellibox in the program folder of P (not started yet): the user's settings
// in that folder, the sample copied, its project's station line for station type 0, the fake box
// started and its port (or Port, when given) written to Data/Verbindung.ib1. False when a step
// failed (Fehler says which).
bool FuerIntelliboxKopieren(TTestProgramm &P, TFakeIntellibox &Fake, QString *Fehler, const QString &Port = {});

// Builds the sample in the running program (started by TTestProgramm on a fresh program folder)
// and saves every file with its writer into the program folder. False (Fehler says where) when a
// step failed.
bool Erzeugen(QString *Fehler);

// The running program's train of that name, or none.
TZug *ZugNamens(const QString &Name);
// A train's brake on its route at contact 7 alone (the first brake contact taken out): to speed
// 40, DelayMs after the contact.
void BremseAnKontakt7(TZugDaten &Daten, int DelayMs);
// Contacts 1..16 of module 100 occupied, every other one free: reported by the fake station, or
// without one set in the contact list.
void KontakteMelden(TFakeEcos *Fake, std::initializer_list<int> Belegt);
// A click on the stop's display opens its popup (not shown, no one would close it).
void PopupOeffnen(TGleisBildElement *Anzeige);
// The stop's first route picked from its popup (PopupOeffnen, then the route's item). The route is
// then set and reserved, not started.
void FahrstrasseImPopupWaehlen(TGleisBildElement *Anzeige);

} // namespace Beispiel
