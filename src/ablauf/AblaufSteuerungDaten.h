#pragma once
// Sequence programs: the record of one node of the sequence editor's tree
// (TAblaufSteuerungData), the editor's tree itself as a plain model (TAblaufBaum), and the
// run-time programs (TAblaufSteuerungProgramm) with their tasks (TAblaufSteuerungAufgabe) that
// AblaufProgrammListe holds.
//
// Tree levels: level 0 holds the programs, level 1 their tasks. Drag and drop may put a node
// deeper; such a node is kept and saved but run by nobody.
//
// Ownership: the tree owns its nodes. A run-time program owns its tasks. The programs of
// AblaufProgrammListe are held by shared ownership: ProgrammeAusEditorLaden drops its own hold
// on the programs of the former build, and a program that an executor slot keeps with
// AblaufProgrammHalten stays valid until the slot lets it go.
//
// Threading: main thread only.

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

constexpr qint32 AblaufKeinIndex = 999; // no stop, route or sound output

// Task types (AufgabeTyp).
enum TAblaufAufgabeTyp : qint32 {
  AufgabeMagnetArtikel = 0,   // "Weiche/Signal schalten"
  AufgabeFahrstrasse = 1,     // "Fahrstraße setzen"
  AufgabeLokFunktion = 2,     // "Lok Funktionen"
  AufgabeZugZuKontakt = 3,    // "Zug zu Kontakt fahren"
  AufgabeZugWenden = 4,       // "Zug wenden"
  AufgabeZugInHaltestelle = 5,// "Zug auf Haltestelle setzen"
  AufgabeSound = 6,           // "Sound ausgabe"
  AufgabeZugVorfahren = 7     // "Zug vorfahren"
};
constexpr int AnzahlAufgabeTypen = 8;
// The caption of a task type, "" for any other number.
QString AufgabeTypText(qint32 Typ);

// The record of one tree node. The member values are those of a new task node; NeuerKnoten
// gives the values of a new node of any level.
struct TAblaufSteuerungData {
  QString Name = QStringLiteral("Neue Aufgabe");
  QString Info = QStringLiteral("Aufgabe Info");
  bool AktivMerker = true;   // the editor's copy of the check box (not stored)
  qint32 ProgrammNr = 0;     // a task carries its program's number
  qint32 AufgabeNr = 0;
  qint32 Ebene = 1;          // 0 program, 1 task, -1 deeper
  bool Weiter = false;       // go on without waiting for the task to end
  qint32 DataReserve2 = 0;
  QString DataReserveText1 = QStringLiteral("Neue Aufgabe");
  QString DataReserveText2;
  qint32 AufgabeTyp = AufgabeMagnetArtikel;
  qint32 AnKontaktNr = 0;    // 0 at once, 1..96 a feedback contact
  qint32 Delay = 0;          // seconds
  qint32 MagnetArtNr = 0;
  qint32 Stellung = 0;       // 0 "Gerade", 1 "Abbiegen", 2 "An", 3 "Aus"
  qint32 LokAdresse = 0;
  qint32 FunktionNr = 0;     // 0 light, n = Fn
  qint32 FunktionZustand = 0;// 0 "OFF", 1 "ON", 2 "ON/OFF"
  qint32 HaltestelleIdx = AblaufKeinIndex;
  QString HaltestelleName = QStringLiteral("Keine Haltestelle"); // key name of the stop
  qint32 FahrstrasseIdx = AblaufKeinIndex;
  QString FahrstrasseName = QStringLiteral("Keine Fahrstrasse"); // key name of the route
  qint32 ZuKontaktNr = 0;
  qint32 Speed = 0;
  qint32 ZielDelay = 0;      // ms
  qint32 HaltestelleSeite = 0; // 0 "Links", 1 "Rechts"
  QString SoundDatei;
  qint32 SoundOrt = AblaufKeinIndex; // 1..6, 999 none
  bool Fehler = false;       // the task check found problems (not stored)

  bool operator==(const TAblaufSteuerungData &) const = default;
};

// The values of a new node on tree level Ebene (0 program, 1 task, deeper): name and info of a
// program or a task, Ebene 0 / 1 / -1, ProgrammNr = number of programs in AblaufProgrammListe
// minus 1, AufgabeNr as given (0 for a program).
TAblaufSteuerungData NeuerKnoten(int Ebene, qint32 AufgabeNr);

// One node of the sequence tree.
class TAblaufKnoten {
public:
  TAblaufSteuerungData Daten;
  bool Angehakt = true;      // the node's check box; a task's active flag

  // The parent node, nullptr on the top level.
  TAblaufKnoten *Eltern() const;
  // Tree level: 0 on the top level.
  int Ebene() const;
  // Position among the parent's children.
  int Index() const;
  int AnzahlKinder() const { return int(FKinder.size()); }
  // Child i, nullptr outside.
  TAblaufKnoten *Kind(int i) const;
  QList<TAblaufKnoten *> Kinder() const;
  // The top-level node above this one (itself on the top level).
  TAblaufKnoten *Programm();

private:
  friend class TAblaufBaum;
  TAblaufKnoten *FEltern = nullptr; // the hidden root for top-level nodes
  std::vector<std::unique_ptr<TAblaufKnoten>> FKinder;
};

// The sequence editor's tree as a plain model.
class TAblaufBaum {
public:
  TAblaufBaum() = default;
  TAblaufBaum(const TAblaufBaum &) = delete;
  TAblaufBaum &operator=(const TAblaufBaum &) = delete;

  bool Leer() const { return FWurzel.FKinder.empty(); }
  int AnzahlProgramme() const { return FWurzel.AnzahlKinder(); }
  // Top-level node i, nullptr outside.
  TAblaufKnoten *Wurzel(int i) const { return FWurzel.Kind(i); }
  QList<TAblaufKnoten *> Wurzeln() const { return FWurzel.Kinder(); }
  // Every node in tree order (a node before its children).
  QList<TAblaufKnoten *> AlleKnoten() const;
  int AnzahlKnoten() const { return int(AlleKnoten().size()); }

  // Appends a node as the last child of Eltern (nullptr: the top level) with the values of a
  // new node of its level (NeuerKnoten, AufgabeNr = its position) and a ticked check box.
  TAblaufKnoten *Anhaengen(TAblaufKnoten *Eltern);
  // Appends a node with the given record and check box as the last child of Eltern.
  TAblaufKnoten *Anhaengen(TAblaufKnoten *Eltern, const TAblaufSteuerungData &Daten, bool Angehakt);
  // Moves a node with its children to position Position (clamped) among the children of
  // NeuerEltern (nullptr: the top level). Refused (false) when the target lies inside the node.
  bool Verschieben(TAblaufKnoten *Knoten, TAblaufKnoten *NeuerEltern, int Position);
  // Copies a node with its children to that place; returns the copy.
  TAblaufKnoten *Kopieren(const TAblaufKnoten *Knoten, TAblaufKnoten *NeuerEltern, int Position);
  // Deletes a node with its children.
  void Loeschen(TAblaufKnoten *Knoten);
  void Leeren();
  // Exchanges the contents of two trees (a loaded tree is swapped in).
  void Tauschen(TAblaufBaum &Anderer);

  // Every node below the top level takes its parent's ProgrammNr (tree order, so a deeper node
  // ends up with its program's).
  void ProgrammNummernUebernehmen();

private:
  TAblaufKnoten *Ort(TAblaufKnoten *Eltern) { return Eltern ? Eltern : &FWurzel; }
  static std::unique_ptr<TAblaufKnoten> Kopie(const TAblaufKnoten &Knoten);
  TAblaufKnoten FWurzel; // hidden root
};

// A run-time task. A new task has the values of AufgabeVorgaben.
class TAblaufSteuerungAufgabe {
public:
  // Sets the initial values below.
  void AufgabeVorgaben() { *this = TAblaufSteuerungAufgabe(); }

  qint32 AufgabeReserve = 999;
  QString AufgabeReserveText;
  bool Aktiv = false;          // the node's check box was ticked
  qint32 AufgabeNr = 0;        // position in its program, counted from 1
  bool LetzteAufgabe = false;  // last task of the program as queued in an executor slot
  QString Name = QStringLiteral("Neue Aufgabe");
  QString Info;
  qint32 AufgabeTyp = AufgabeMagnetArtikel;
  qint32 AnKontaktNr = 0;
  qint32 Delay = 0;
  qint32 MagnetArtNr = 0;
  qint32 Stellung = 0;
  qint32 LokAdresse = 0;
  qint32 HaltestelleIdx = AblaufKeinIndex;
  qint32 FahrstrasseIdx = AblaufKeinIndex;
  qint32 FunktionNr = 0;
  qint32 FunktionZustand = 0;
  qint32 ZuKontaktNr = 0;
  qint32 Speed = 0;
  qint32 ZielDelay = 0;
  qint32 HaltestelleSeite = 0;
  QString SoundDatei;
  qint32 SoundOrt = 0;
  qint32 AufgabeReserve2 = 1;
  bool ZeileAngezeigt = false;
  bool Weiter = false;
};

// A run-time program; owns its tasks.
class TAblaufSteuerungProgramm : public std::enable_shared_from_this<TAblaufSteuerungProgramm> {
public:
  TAblaufSteuerungProgramm() = default;
  TAblaufSteuerungProgramm(const TAblaufSteuerungProgramm &) = delete;
  TAblaufSteuerungProgramm &operator=(const TAblaufSteuerungProgramm &) = delete;

  // Appends a task (the program takes it over) and returns it.
  TAblaufSteuerungAufgabe *AufgabeAnhaengen(std::unique_ptr<TAblaufSteuerungAufgabe> Aufgabe);
  int AnzahlAufgaben() const { return int(ProgrammAufgaben.size()); }
  // Task i, nullptr outside.
  TAblaufSteuerungAufgabe *Aufgabe(int i) const;

  qint32 ProgrammNr = 0;
  QString Name = QStringLiteral("Programm");
  bool Laeuft = false;
  std::vector<std::unique_ptr<TAblaufSteuerungAufgabe>> ProgrammAufgaben;
};

// Makes a program of AblaufProgrammListe yours to keep (an executor slot): it stays valid across
// rebuilds of the list until the last holder lets go. nullptr for nullptr or a program that was
// not made by ProgrammeAusEditorLaden.
std::shared_ptr<TAblaufSteuerungProgramm> AblaufProgrammHalten(TAblaufSteuerungProgramm *Programm);

// The sequence editor's tree and the editor state that the file operations change. The editor
// window shows this tree and keeps the rest up to date.
struct TAblaufSteuerungEditorDaten {
  TAblaufBaum Baum;                   // what AblaufSteuerungVST shows
  bool DatenGeaendert = false;        // changes not yet in the file
  qint32 HoechsteProgrammNr = 0;      // highest program number handed out
  // The project's file was read, or created, without error by the last Open_AblaufSteuerung;
  // Save_AblaufSteuerung writes only while this is set (and a project is open).
  bool DateiSicherGeladen = false;
  // The editor was opened from the executor window: its exit shows that window again. Set by the
  // executor's "Programme bearbeiten", cleared whenever the executor window is shown.
  bool EditorAusAusfuehren = false;
  // The editor window's buttons follow the file through TAblaufDienst (ablauf/AblaufDienst.h).
};
extern TAblaufSteuerungEditorDaten AblaufSteuerungEditor;

// Rebuilds AblaufProgrammListe from a tree: one program per top-level node that has children
// (in tree order), then every level-1 node, in tree order, as a task of the first program with
// its ProgrammNr (dropped when there is none); AufgabeNr counts from 1 within the program, Aktiv
// is the node's check box.
void ProgrammeAusEditorLaden(const TAblaufBaum &Baum);
// The same from the sequence editor's tree.
void ProgrammeAusEditorLaden();
