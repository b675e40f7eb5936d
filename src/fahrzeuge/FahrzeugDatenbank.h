#pragma once
// The vehicle database: a tree of folders (levels 0 and 1) and articles (level 2), each node
// carrying one TFahrzeugDaten, kept as an item model for the vehicle database window's tree.
//
// The database file (.lda) is our tree framing (plattform/BaumStrom.h, content kind
// BaumFahrzeuge) around the node payload of FahrzeugDaten.h; the header carries the payload
// format (always 23 when written).
//
// Loading is all or nothing: the file is read into a fresh tree that replaces the shown one only
// when every node was read. After a failed load the tree keeps its content when it came from the
// same file, otherwise it is left empty; that file is not written over in this run, and while the
// tree is empty because of such a failure no save writes anything (so a mirror copy of the
// database is not replaced by an empty tree either).
//
// Threading: main thread only.

#include "fahrzeuge/FahrzeugDaten.h"
#include "plattform/Pfade.h"

#include <QAbstractItemModel>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <functional>
#include <memory>
#include <vector>

// Module values of the vehicle database (kept for the whole run).
extern int FahrzeugDatenbankFormat;   // 22 or 23: which name the tree shows and edits
extern qint32 HoechsteFahrzeugID;     // highest FahrzeugID read or given out
extern qint32 LetzterBildIndex;       // index of the last thumbnail in imagelist20x80
extern std::array<bool, AnzahlBelegbareAdressen> AdresseBelegt; // entry n-1: address n in use

struct TFahrzeugKnoten {
  TFahrzeugDaten Daten;
  quint8 CheckState = 1;
  TFahrzeugKnoten *Eltern = nullptr;
  std::vector<std::unique_ptr<TFahrzeugKnoten>> Kinder;

  // 0 for a top-level node.
  int Ebene() const;
  bool IstOrdner() const { return Ebene() <= 1; }
  int AnzahlKinder() const { return int(Kinder.size()); }
};

// Where a drop lands relative to its target node.
enum class TAblage { Davor, Dahinter, Hinein };

class TFahrzeugBaum : public QAbstractItemModel {
  Q_OBJECT
public:
  explicit TFahrzeugBaum(QObject *Eltern = nullptr);
  ~TFahrzeugBaum() override;

  // ---- Item model ----
  QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
  QModelIndex parent(const QModelIndex &child) const override;
  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  Qt::DropActions supportedDropActions() const override;
  Qt::DropActions supportedDragActions() const override;
  QStringList mimeTypes() const override;
  QMimeData *mimeData(const QModelIndexList &indexes) const override;
  bool canDropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &) const override;
  bool dropMimeData(const QMimeData *, Qt::DropAction, int, int, const QModelIndex &) override;

  // ---- The tree ----
  TFahrzeugKnoten *Knoten(const QModelIndex &Index) const;
  QModelIndex IndexVon(const TFahrzeugKnoten *Knoten) const;
  const std::vector<std::unique_ptr<TFahrzeugKnoten>> &Wurzeln() const { return FWurzeln; }
  int AnzahlKnoten() const;
  bool Leer() const { return FWurzeln.empty(); }
  // Every node in tree order (depth first, parents before their children).
  void FuerAlle(const std::function<void(TFahrzeugKnoten &)> &Tu) const;
  QList<TFahrzeugKnoten *> AlleKnoten() const;
  // Position of the node in tree order, from 0.
  int AbsoluterIndex(const TFahrzeugKnoten *Knoten) const;

  // Adds a new last child of Eltern (a top-level node when Eltern is null) with the defaults of
  // a new node.
  TFahrzeugKnoten *NeuerKnoten(TFahrzeugKnoten *Eltern);
  // Removes the node and everything below it.
  void KnotenLoeschen(TFahrzeugKnoten *Knoten);
  // Removes every node deeper than level 1; gives the number of removed articles.
  int AlleArtikelLoeschen();
  void Leeren();

  // Moves the nodes to the drop place. Articles go only into a level-1 folder (as its first
  // children) or beside other articles; folders keep their level (beside a folder of their level,
  // or a level-1 folder into a level-0 folder as its first child). Nothing moves when any node
  // does not fit, when a node would go below itself, or for an empty list; false then.
  bool Verschieben(const QList<TFahrzeugKnoten *> &Quellen, TFahrzeugKnoten *Ziel, TAblage Ablage);
  // Whether that move would be done.
  bool VerschiebenErlaubt(const QList<TFahrzeugKnoten *> &Quellen, const TFahrzeugKnoten *Ziel,
                          TAblage Ablage) const;

  // ---- File ----
  // The whole tree as a database file (format 23).
  QByteArray Strom() const;
  // Loads the file (resolved case-insensitively). On success the tree, FahrzeugDatenbankFormat
  // (from the header and the nodes), HoechsteFahrzeugID and AdresseBelegt are replaced. On
  // failure see the class comment; Fehler tells why.
  bool Laden(const QString &Datei, QString *Fehler = nullptr);
  bool Laden(const TDateiPfad &Datei, QString *Fehler = nullptr);
  // Loads from bytes as Laden does for a file named Quelle.
  bool AusStrom(const QByteArray &Bytes, const QString &Quelle, QString *Fehler = nullptr);
  bool AusStrom(const QByteArray &Bytes, const TDateiPfad &Quelle, QString *Fehler = nullptr);
  // Writes the tree to the file (atomically). Refused for a file whose load failed in this run
  // and while the tree is empty after a failed load.
  bool Speichern(const QString &Datei, QString *Fehler = nullptr);
  bool Speichern(const TDateiPfad &Datei, QString *Fehler = nullptr);
  // The same for a save of the unchanged tree to several files: Bytes, empty at the first file,
  // takes Strom() when it is first needed and is written as it is to the next files.
  bool Speichern(const QString &Datei, QByteArray &Bytes, QString *Fehler = nullptr);
  bool Speichern(const TDateiPfad &Datei, QByteArray &Bytes, QString *Fehler = nullptr);
  // The file the tree's content was last loaded from (empty when none).
  const QString &Herkunft() const { return FHerkunft; }
  bool SpeichernGesperrt(const QString &Datei) const;

  // Thumbnails the tree shows for articles (index BildIndex); not owned.
  void BilderSetzen(const QList<QPixmap> *Bilder) { FBilder = Bilder; }
  // Refreshes the shown text, picture and colour of every node.
  void AllesNeuZeichnen();

  static QString DateiSchluessel(const QString &Datei);
  static QString DateiSchluessel(const TDateiPfad &Datei);
  static constexpr const char *MimeTyp = "application/x-kalvatron-fahrzeugknoten";

signals:
  // A folder's name was edited in place (the window then saves).
  void OrdnerUmbenannt(TFahrzeugKnoten *Knoten);
  // The nodes below (and including) Knoten are about to be removed; Knoten null: all of them.
  void KnotenEntfernt(TFahrzeugKnoten *Knoten);
  // A drop moved nodes; Ziel is the target node.
  void KnotenVerschoben(TFahrzeugKnoten *Ziel);

private:
  std::vector<std::unique_ptr<TFahrzeugKnoten>> &Geschwister(TFahrzeugKnoten *Eltern);
  const std::vector<std::unique_ptr<TFahrzeugKnoten>> &Geschwister(const TFahrzeugKnoten *Eltern) const;
  int Zeile(const TFahrzeugKnoten *Knoten) const;
  bool Einzeln(TFahrzeugKnoten *Quelle, TFahrzeugKnoten *Ziel, TAblage Ablage);
  bool EinzelnErlaubt(const TFahrzeugKnoten *Quelle, const TFahrzeugKnoten *Ziel, TAblage Ablage) const;
  void Fehlgeschlagen(const QString &Schluessel);

  std::vector<std::unique_ptr<TFahrzeugKnoten>> FWurzeln;
  QString FHerkunft;                 // key of the file the content came from
  QSet<QString> FGesperrt;           // keys of files whose load failed in this run
  bool FLeerNachFehler = false;
  const QList<QPixmap> *FBilder = nullptr;
};

// The template database shipped as Data/Default.lda: one top folder with two level-1 folders.
QByteArray VorlageDatenbank();
