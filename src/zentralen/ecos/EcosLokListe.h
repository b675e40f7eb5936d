#pragma once
// The station locomotive list of an ECoS-family station kernel as plain code: reading the station's
// locomotive lines, the protocol table, the function symbol table, the list file, sorting, the
// example list and the texts of the driving commands. QtCore only; the kernel calls these.
//
// Direction: the station's dir[0] is forward and dir[1] reverse, while the program's Richtung 1 is
// forward; the conversion happens here (EcosDirBefehl, EcosRichtungGemeldet) and nowhere else.
// Speed: the station takes 0..127 and treats 1 as an emergency stop (EcosSpeedBefehl).

#include "plattform/Pfade.h"
#include "zentralen/ecos/EcosListen.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// ---- protocol table
// Protokoll and Fahrstufen for a station value ("MM28" -> "DCC", 28); false for an unknown value.
bool EcosProtokollUebersetzen(const QString &Wert, QString &Protokoll, qint32 &Fahrstufen);

// ---- function symbol table (35 entries: code of 4 characters, name from character 6)
struct TLokFunktionEintrag {
  QString Code;
  QString Name;
};
using TLokFunktionTabelle = std::array<TLokFunktionEintrag, 35>;
// Reads the table from the lines of the file; missing lines give empty entries.
TLokFunktionTabelle LokFunktionTabelleAusZeilen(const QStringList &Zeilen);
// Reads the table from its file, as far as the table takes lines (a longer file is not read into
// lines); false, with Fehler telling why, when the file cannot be read (Tabelle is left as it was).
bool LokFunktionTabelleLesen(const TDateiPfad &Datei, TLokFunktionTabelle &Tabelle, QString *Fehler = nullptr);
// The name of a code ("25" is looked up as "0025"), the last matching entry; false without match.
bool LokFunktionName(const TLokFunktionTabelle &Tabelle, const QString &Code, QString &Name);

// ---- station lines
// The id of a line: its first four characters when they read as a number; empty otherwise.
QString EcosLokId(const QString &Zeile);
// A station text value without its quotes (the embedded "" already made one " by the field
// reader); a value without quotes stays as it is.
QString EcosOhneQuotes(const QString &Wert);
// Reads "<id> name["…"] addr[<n>]" with the attributes in any order. False when the id or the
// address does not read or an attribute is missing.
bool EcosLokZeileLesen(const QString &Zeile, TZentraleLokEintrag &Lok);
// The address-and-name import: builds the nodes of the collected lines. With Zusammenfuegen
// (ECoS 2) a line that does not end in "]" is joined with the next (a line that reached the queue
// in two pieces); the next line is still judged on its own. Zeilen gives the number of lines that
// looked like locomotive lines (a number in front).
QList<TZentraleLokEintrag> EcosLokListeAusZeilen(const QStringList &Zeilen, bool Zusammenfuegen,
                                                  int *Kandidaten = nullptr);

// What a locomotive line gave: id, address and name (a node holds much more).
struct TEcosLokGelesen {
  QString ID, Name;
  qint32 Adresse;
};

// The nodes of the lines read, built a few at a time: a long list is built in pieces of a budget,
// and with it the index of the rows of each id.
class TEcosLokBau {
public:
  TEcosLokBau() = default;
  explicit TEcosLokBau(QList<TEcosLokGelesen> Gelesen) : FGelesen(std::move(Gelesen)) {
    FListe.reserve(FGelesen.size());
    FIndex.reserve(FGelesen.size());
  }
  // Builds further nodes while Weiter() holds (asked before each node but the first); true once
  // every node is built.
  template <class F> bool Bauen(F &&Weiter) {
    for (bool Erster = true; FListe.size() < FGelesen.size(); Erster = false) {
      if (!Erster && !Weiter()) return false;
      Naechster();
    }
    return true;
  }
  // The nodes built so far (all of them once Bauen gave true), and the rows of each of their ids.
  QList<TZentraleLokEintrag> &Liste() { return FListe; }
  QHash<QString, QList<int>> &Index() { return FIndex; }

private:
  void Naechster();
  QList<TEcosLokGelesen> FGelesen;
  QList<TZentraleLokEintrag> FListe;
  QHash<QString, QList<int>> FIndex;
};

// The same import line by line, as the lines come: each line is read once its successor is known
// (or at the end), and only id, address and name are kept until the nodes are built.
class TEcosLokZeilenLeser {
public:
  explicit TEcosLokZeilenLeser(bool Zusammenfuegen = false) : FZusammenfuegen(Zusammenfuegen) {}
  void Zeile(const QString &Zeile);
  // The lines are at their end: what they gave, for its nodes to be built; the reader starts
  // afresh. Kandidaten: the lines that looked like locomotive lines.
  TEcosLokBau Abschliessen(int *Kandidaten = nullptr);
  // The nodes of every line given, built at once; the reader starts afresh.
  QList<TZentraleLokEintrag> Ende(int *Kandidaten = nullptr);
  // The lines given so far.
  qsizetype Zeilen() const { return FZeilen; }

private:
  void Lesen(const QString &Z);
  bool FZusammenfuegen;
  bool FOffen = false; // FLetzte waits for its successor
  QString FLetzte;
  qsizetype FZeilen = 0;
  int FKandidaten = 0;
  QList<TEcosLokGelesen> FGelesen;
};

// A function-existence value "3,25" or "3, 37, moment": function number and code (trimmed).
bool EcosFunktionWertLesen(const QString &Wert, int &Funktion, QString &Code);
// Applies one function-existence value to a node (functions 1..N). True when it changed the
// node's flag or name (or would have: any valid function number); Name gives the name found.
bool EcosFunktionAnwenden(TZentraleLokEintrag &Lok, int N, const TLokFunktionTabelle &Tabelle,
                          const QString &Wert, QString *GefundenerName = nullptr);
// Applies a description "LOCO_TYPE_E,IMAGE_TYPE_INT,2"; false when its number does not read.
bool EcosBeschreibungAnwenden(TZentraleLokEintrag &Lok, const QString &Wert);

// ---- list file (our tree-stream framing, one node per locomotive, N functions per node)
QByteArray EcosLokListeSchreiben(const QList<TZentraleLokEintrag> &Liste, int N);
// Reads a list file; on failure Liste is untouched and Fehler says why. The four marks are cleared.
bool EcosLokListeLesen(const QByteArray &Bytes, int N, QList<TZentraleLokEintrag> &Liste,
                       QString *Fehler = nullptr);
// The payload of one node, as the tree stream carries it.
QByteArray EcosLokEintragSchreiben(const TZentraleLokEintrag &Lok, int N);
bool EcosLokEintragLesen(const QByteArray &Daten, int N, TZentraleLokEintrag &Lok);

// ---- the example list of a project without a list file
QList<TZentraleLokEintrag> EcosLokBeispielListe();

// ---- sorting: Spalte 0 id, 1 name, 2 address (as decimal text), case-insensitive, stable
void EcosLokListeSortieren(QList<TZentraleLokEintrag> &Liste, int Spalte, bool Absteigend);

// ---- driving commands
QString EcosControlBefehl(const QString &Id);                 // request(<id>, control, force)
QString EcosSpeedBefehl(const QString &Id, qint32 Speed);     // set(<id>, speed[<v>])
QString EcosDirBefehl(const QString &Id, qint32 Richtung);    // set(<id> , dir[<1 - Richtung>])
QString EcosFuncBefehl(const QString &Id, qint32 LParam);     // set(<id>, func[<f>, <v>])
// The program's Richtung for a station's dir value (1 - d).
int EcosRichtungGemeldet(int StationsRichtung);
