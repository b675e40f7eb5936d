#pragma once
// The sequence-program file ProgrammPfad + "Projekte\<p>\<p>.Ab3": the sequence editor's tree in
// our tree framing (plattform/BaumStrom.h, content kind BaumAblaufProgramme), each node's check
// box in the frame and its record as the payload below, and the editor's open and save.
//
// Payload of one node, little-endian, a string being an int32 byte count and that many bytes of
// Windows-1252 text:
//   Ebene i32, Name s, "#1"/"#0" + Info s, ProgrammNr, AufgabeNr, DataReserveText1 s,
//   DataReserveText2 s, DataReserve2, AufgabeTyp, AnKontaktNr, Delay, MagnetArtNr, Stellung,
//   LokAdresse, FunktionNr, FunktionZustand, HaltestelleIdx, FahrstrasseIdx, FahrstrasseName s,
//   ZuKontaktNr, Speed, ZielDelay, HaltestelleSeite, SoundDatei s, SoundOrt, HaltestelleName s.
// AktivMerker and Fehler are not stored. On reading, the stop and route indices are found again
// by the stored key names and Fehler is set by the task check.
//
// A file that cannot be read is refused as a whole: the tree stays empty, and in this run nothing
// is written over the file: Save_AblaufSteuerung writes only after an Open_AblaufSteuerung that read
// or created the file without error (DateiSicherGeladen) and while a project is open
// (ProjektAktiv). Every caller (editor, exit, questions, timetable) goes through that check.
//
// Threading: main thread only.

#include "ablauf/AblaufSteuerungDaten.h"
#include "plattform/Pfade.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

// Payload format of the nodes in the tree stream.
constexpr quint16 AblaufPayloadFormat = 1;

// A sequence-program file that cannot be read or written; the text names the file.
class EAblaufDateiFehler : public std::runtime_error {
public:
  explicit EAblaufDateiFehler(const QString &Text) : std::runtime_error(Text.toStdString()), FText(Text) {}
  const QString &Text() const { return FText; }

private:
  QString FText;
};

// The record of one node as its payload.
QByteArray AblaufSteuerungVSTSaveNode(const TAblaufSteuerungData &Daten);
// Reads one node's payload into Daten (steps: the fields, the "#" info prefix, the stop and route
// found again by name, Fehler from the task check, AktivMerker from the check box). False, and
// Daten untouched, when the payload is short, too long or holds a text longer than what remains.
bool AblaufSteuerungVSTLoadNode(const QByteArray &Payload, bool Angehakt, TAblaufSteuerungData &Daten,
                                QString *Fehler = nullptr);

// The whole tree as a stream, and back. On failure the tree Baum is left as it was.
QByteArray AblaufBaumStrom(const TAblaufBaum &Baum);
bool AblaufBaumAusStrom(const QByteArray &Bytes, TAblaufBaum &Baum, QString *Fehler = nullptr);
// The tree to a file (written to a temporary file and renamed into place), and from one.
bool AblaufBaumSchreiben(const TAblaufBaum &Baum, const QString &Datei, QString *Fehler = nullptr);
bool AblaufBaumSchreiben(const TAblaufBaum &Baum, const TDateiPfad &Datei, QString *Fehler = nullptr);
bool AblaufBaumLesen(const QString &Datei, TAblaufBaum &Baum, QString *Fehler = nullptr);
bool AblaufBaumLesen(const TDateiPfad &Datei, TAblaufBaum &Baum, QString *Fehler = nullptr);

// Fills the editor's tree (AblaufSteuerungEditor) from the project's file, creating the file with
// one program "Programm 1" when it is missing; clears DatenGeaendert, gives every task its
// program's number and raises HoechsteProgrammNr to the highest program number. Does not rebuild
// AblaufProgrammListe. Throws EAblaufDateiFehler when the file cannot be read (the tree is then
// empty) or the missing file cannot be created (the tree then holds "Programm 1").
void Open_AblaufSteuerung();

// Writes the editor's tree to the project's file and rebuilds AblaufProgrammListe. An empty tree
// writes nothing. Without an open project, or when the file was not read or created without error
// in this run, nothing is written: one red log-book line, DatenGeaendert stays set, false. A failed
// write is shown in an error box and leaves DatenGeaendert set; the result says whether the file
// was written (true also for an empty tree, which needs nothing).
bool Save_AblaufSteuerung();
