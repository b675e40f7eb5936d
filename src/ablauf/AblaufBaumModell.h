#pragma once
// The item model of the sequence editor's tree AblaufSteuerungVST: a view over a TAblaufBaum
// (normally AblaufSteuerungEditor.Baum), four columns "Programm", "Zeit", "Aufgabe" and
// "Weiter ohne warten", a check box per node, the node images of ImageList1 and the task colours.
//
// Every change of the tree made by the editor goes through this model, so the view follows it;
// a change made behind its back (Open_AblaufSteuerung swaps the tree) is announced with
// Neuaufbau. The model marks the programs changed through the callback Geaendert (check state,
// name and time column, moves and copies).
//
// Colours of task nodes: ticked blue; not ticked green when the task passes IstProgramiert, red
// when it has problems. The check runs on a copy of AufgabeFehlerListe's contents, so drawing
// leaves the texts of the last real check in place.
//
// Threading: main thread only.

#include "ablauf/AblaufSteuerungDaten.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QList>
#include <functional>

// Where a drop lands relative to its target node.
enum class TAblaufAblage { Davor, Hinein, Dahinter };

class TAblaufBaumModell : public QAbstractItemModel {
  Q_OBJECT
public:
  explicit TAblaufBaumModell(TAblaufBaum &Baum, QObject *Eltern = nullptr);

  // Columns.
  enum { SpalteProgramm = 0, SpalteZeit = 1, SpalteAufgabe = 2, SpalteWeiter = 3, AnzahlSpalten = 4 };
  // The MIME type of a drag of the tree's own nodes.
  static const char *const MimeTyp;

  // ---- Item model ----
  QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
  QModelIndex parent(const QModelIndex &child) const override;
  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  Qt::DropActions supportedDropActions() const override;
  QStringList mimeTypes() const override;
  QMimeData *mimeData(const QModelIndexList &indexes) const override;

  // ---- The tree ----
  TAblaufBaum &Baum() const { return FBaum; }
  TAblaufKnoten *Knoten(const QModelIndex &Index) const;
  QModelIndex IndexVon(const TAblaufKnoten *Knoten, int Spalte = 0) const;
  // The nodes of a drag of this model (nodes no longer in the tree are left out).
  QList<TAblaufKnoten *> KnotenAusMime(const QMimeData *Mime) const;

  // Appends a new node (TAblaufBaum::Anhaengen) as the last child of Eltern (nullptr: top level).
  TAblaufKnoten *Anhaengen(TAblaufKnoten *Eltern);
  // Deletes a node with its children.
  void Loeschen(TAblaufKnoten *Knoten);
  // Moves (or copies) the nodes to the drop place: before or after Ziel among its siblings, or
  // into Ziel as its first children; Ziel nullptr appends at the end of the top level. A node is
  // not moved into itself or below itself. A copied program (a top-level source) gets the number
  // HoechsteProgrammNr + 1 (raising it) and a name not yet in the tree: its name followed by
  // " Kopie", then " Kopie 2", ... Marks the programs changed when anything moved; false when
  // nothing did.
  bool Ablegen(const QList<TAblaufKnoten *> &Quellen, TAblaufKnoten *Ziel, TAblaufAblage Ablage, bool Kopieren);
  // The node's data changed: its row is drawn again.
  void KnotenGeaendert(const TAblaufKnoten *Knoten);
  // The tree was replaced or changed behind the model's back.
  void Neuaufbau();

  // Whether a node carries the name (exact), Ausser left out.
  bool NameVergeben(const QString &Name, const TAblaufKnoten *Ausser = nullptr) const;
  // The name of a copy of a program named Name that no node carries yet.
  QString KopieName(const QString &Name) const;

  // The images of ImageList1 (0 the program symbol, 1..8 one per task type) and the tick, drawn
  // by us.
  static QIcon Bild(int Index);
  static QPixmap HakenBild();

  // IconImageAn: node images drawn at all.
  bool BilderAn = true;
  // Marks the programs changed (the editor's DatenGeaendert).
  std::function<void()> Geaendert;
  // In-place editing is allowed (the rename panel is hidden).
  std::function<bool()> BearbeitenErlaubt;
  // A node's name was changed in place.
  std::function<void(TAblaufKnoten *)> NameBearbeitet;

private:
  void Markieren() {
    if (Geaendert) Geaendert();
  }
  TAblaufBaum &FBaum;
};
