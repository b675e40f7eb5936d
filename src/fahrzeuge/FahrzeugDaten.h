#pragma once
// The record of one article of the vehicle database (a folder or an article node of the tree)
// and its payload in the database file.
//
// Payload, in stream order (S = u32 count + Windows-1252 bytes, W = u32 count + UTF-16 LE units,
// I = i32 LE, B = one byte):
//   1 LokInfo S; 2..6 Adresse, Lokdatenformat, Folgeadresse1..3 I; 7 Art S; 8 LokName W;
//   9 FahrzeugID I; 10 BildIndex I; 11 Bild S; 12 BildGross S; 13 Richtung I; 14 MaxSpeed I;
//   15 ImSchrank B; 16 Verkauft B; 17..20 DekoderName, DekoderInfo, DekoderInfoDatei1/2 S;
//   21..23 LokSoundStart, LokSoundZiel, ReserveText2 S;
//   24..26 FunktionAktiv1_8, FunktionName1_8, FunktionIcon1_8 S; 27..29 ReserveZahl1..3 I;
//   30..47 six command slots, each BefehlName S, BefehlWert I, BefehlSchalten S;
//   48..51 HtmlDatei, DatenbankLink1..3 S; 52 HtmlPrioritat B; 53 HtmlHersteller S;
//   54..55 HtmlBildBreite, HtmlBildHoehe I; 56 HtmlInfo S; 57 Preis I;
//   58 "#" + ZugArt S (format 23; format 22 has no marker); 59 Epoche I; 60 OVP B;
//   61 FahrzeugInfoDatei S; 62 ReserveText1 S;
//   63..66 ReserveText3, FunktionAktiv9_16, FunktionName9_16, FunktionIcon9_16 S;
//   67 Funktionen9_16 B; 68 ZuVerkaufen B; 69 ReserveFlag B;
//   70..78 Verkaufpreis, ReserveZahl4, ReserveZahl5, Fahrstufen, ReserveZahl6..10 I;
//   79..84 Name, EcosID, BilderName, ReserveText4..6 S (format 23 only).
// The writer always writes format 23.
//
// Threading: plain data, main thread.

#include <QByteArray>
#include <QString>
#include <array>

constexpr int FahrzeugFormat22 = 22;
constexpr int FahrzeugFormat23 = 23;
constexpr int AnzahlBelegbareAdressen = 200;

struct TFunktionsBefehl {
  QString BefehlName;
  qint32 BefehlWert = 0;
  QString BefehlSchalten = QStringLiteral(".OFF..");

  bool operator==(const TFunktionsBefehl &) const = default;
};

struct TFahrzeugDaten {
  QString LokInfo;                   // free info text
  qint32 Adresse = 0;                // decoder address, 0 = none
  qint32 Lokdatenformat = 0;         // 0 DCC, 1 MOTOROLA, 2 MFX, 3 CX1
  qint32 Folgeadresse1 = 255;        // Motorola follow-up addresses for F5-F8, F9-F12, F13-F16
  qint32 Folgeadresse2 = 254;
  qint32 Folgeadresse3 = 253;
  QString Art;                       // "Lok", "Wagen", ...; "NodeLevel1" for folders
  QString LokName = QStringLiteral("Knoten0");  // wide text
  qint32 FahrzeugID = 0;             // unique article number
  qint32 BildIndex = 0;              // thumbnail index; -1 for folders
  QString Bild = QStringLiteral("KeinLokBild");  // picture file name (no folder)
  QString BildGross;                 // path of the large picture
  qint32 Richtung = 1;
  qint32 MaxSpeed = 0;
  bool ImSchrank = false;
  bool Verkauft = false;
  QString DekoderName = QStringLiteral("DekoderName");
  QString DekoderInfo = QStringLiteral("Info");
  QString DekoderInfoDatei1 = QStringLiteral("InfoFile1");
  QString DekoderInfoDatei2 = QStringLiteral("InfoFile2");
  QString LokSoundStart = QStringLiteral("LokSoundStart");
  QString LokSoundZiel = QStringLiteral("LokSoundZiel");
  QString ReserveText2 = QStringLiteral("00000000");
  QString FunktionAktiv1_8 = QStringLiteral("00000000");
  QString FunktionName1_8 = QStringLiteral("Func1/Func2/Func3/Func4/Func5/Func6/Func7/Func8");
  QString FunktionIcon1_8 = QStringLiteral("000000000000000000000000");
  qint32 ReserveZahl1 = 1000;
  qint32 ReserveZahl2 = 1000;
  qint32 ReserveZahl3 = 2000;
  std::array<TFunktionsBefehl, 6> FunktionsBefehl{{{QStringLiteral("Abfahrt FunctionName 1")},
                                                   {QStringLiteral("Abfahrt FunctionName 2")},
                                                   {QStringLiteral("Abfahrt FunctionName 3")},
                                                   {QStringLiteral("Ziel FunctionName 1")},
                                                   {QStringLiteral("Ziel FunctionName 2")},
                                                   {QStringLiteral("Ziel FunctionName 3")}}};
  QString HtmlDatei;
  QString DatenbankLink1;
  QString DatenbankLink2;
  QString DatenbankLink3;
  quint8 HtmlPrioritat = 0;
  QString HtmlHersteller;
  qint32 HtmlBildBreite = 150;
  qint32 HtmlBildHoehe = 45;
  QString HtmlInfo;
  qint32 Preis = 0;
  QString ZugArt = QStringLiteral("Nicht festgelegt");
  qint32 Epoche = 0;
  bool OVP = false;
  QString FahrzeugInfoDatei;
  QString ReserveText1 = QStringLiteral("000000000000000000");
  QString ReserveText3 = QStringLiteral("00000000");
  QString FunktionAktiv9_16 = QStringLiteral("00000000");
  QString FunktionName9_16 = QStringLiteral("Func9/Func10/Func11/Func12/Func13/Func14/Func15/Func16");
  QString FunktionIcon9_16 = QStringLiteral("000000000000000000000000");
  bool Funktionen9_16 = false;
  bool ZuVerkaufen = false;
  quint8 ReserveFlag = 0;            // reserved: kept as the file brings it
  qint32 Verkaufpreis = 0;
  qint32 ReserveZahl4 = 0;
  qint32 ReserveZahl5 = 0;
  qint32 Fahrstufen = 14;            // 14, 27, 28 or 128
  qint32 ReserveZahl6 = 0;
  qint32 ReserveZahl7 = 0;
  qint32 ReserveZahl8 = 0;
  qint32 ReserveZahl9 = 0;
  qint32 ReserveZahl10 = 0;
  QString Name;                      // node text in format 23
  QString EcosID = QStringLiteral("0000");  // station object id, "0000" = not linked
  QString BilderName;
  QString ReserveText4;
  QString ReserveText5;
  QString ReserveText6;

  bool operator==(const TFahrzeugDaten &) const = default;
};

// The record a new node gets before anything else is set: the defaults above, LokInfo "Text" +
// the node's absolute index in the tree (tree order, from 0), BildIndex -1 on the folder levels
// 0 and 1 and 0 on deeper levels.
TFahrzeugDaten FahrzeugDatenVorgabe(int AbsoluterIndex, int Ebene);

// What one load of a database gathers over its nodes. A load starts with a fresh state whose
// Format comes from the file's header.
struct TFahrzeugLadeZustand {
  int Format = FahrzeugFormat22;
  qint32 HoechsteFahrzeugID = 0;
  std::array<bool, AnzahlBelegbareAdressen> AdresseBelegt{}; // entry n-1: address n in use
};

// The node writer: the 84 fields of format 23.
QByteArray FahrzeugDatenSchreiben(const TFahrzeugDaten &Daten);

// The node reader. Reads one record into Daten (which should hold the node's defaults) and
// updates the load state: an "Lok" with address 1..200 marks AdresseBelegt, the highest
// FahrzeugID is kept, Bild is reduced to its file name, MaxSpeed 0 becomes 100, a "#" in field
// 58 is removed and sets the format to 23; below format 23 Name := LokName in 8-bit characters
// and fields 79..84 are not read. The record must be consumed exactly; false (with Fehler naming
// the field) when it is short or longer than its fields.
bool FahrzeugDatenLesen(const QByteArray &Satz, TFahrzeugDaten &Daten, TFahrzeugLadeZustand &Zustand,
                        QString *Fehler = nullptr);

// Everything after the last folder separator ("\", "/" or the drive colon).
QString NurDateiname(const QString &Pfad);

// The node text as the tree shows it: LokName below format 23, else Name.
QString FahrzeugKnotenText(const TFahrzeugDaten &Daten, int Format);

// A function name as it may stand in FunktionName1_8 / FunktionName9_16, whose names are joined
// with "/": every "/" becomes "-". Every name that goes into a record passes through here.
QString FunktionsNameBereinigen(const QString &Name);
