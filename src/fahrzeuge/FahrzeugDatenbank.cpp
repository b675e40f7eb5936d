/*
 * Holds the vehicle database as a tree of owned nodes and shows it to Qt views as a one-column
 * item model with folder renaming and move-only drag and drop. Each node owns its children through
 * unique_ptr and keeps a raw Eltern pointer. Row lookups therefore scan the parent's child list,
 * and model indexes carry the node pointer itself. Loading goes through BaumStromLesen and
 * FahrzeugDatenLesen into a separate tree, which replaces the shown one only when every record was
 * read. A failed load blocks saving to that file and may empty the tree, and the globals for
 * format, highest ID and used addresses are replaced together with the tree.
 */
#include "fahrzeuge/FahrzeugDatenbank.h"

#include "plattform/BaumStrom.h"
#include "plattform/Pfade.h"
#include "plattform/TextDatei.h"

#include <QColor>
#include <QDataStream>
#include <QFileInfo>
#include <QIODevice>
#include <QMimeData>

// Format of the shown database. It decides whether node text comes from LokName or Name and is
// replaced on every successful load.
int FahrzeugDatenbankFormat = FahrzeugFormat22;
qint32 HoechsteFahrzeugID = 0;
qint32 LetzterBildIndex = 0;
// Filled from the load state: entry n-1 is true when a "Lok" with address n was read.
std::array<bool, AnzahlBelegbareAdressen> AdresseBelegt{};

// Counts ancestors: a root is level 0, its children level 1, and their children level 2.
int TFahrzeugKnoten::Ebene() const {
  int e = 0;
  for (const TFahrzeugKnoten *k = Eltern; k; k = k->Eltern) ++e;
  return e;
}

TFahrzeugBaum::TFahrzeugBaum(QObject *Eltern) : QAbstractItemModel(Eltern) {}
TFahrzeugBaum::~TFahrzeugBaum() = default;

// ---------------------------------------------------------------------------------------------
// Item model

std::vector<std::unique_ptr<TFahrzeugKnoten>> &TFahrzeugBaum::Geschwister(TFahrzeugKnoten *Eltern) {
  // A null parent stands for the invisible top, whose children are FWurzeln.
  return Eltern ? Eltern->Kinder : FWurzeln;
}

const std::vector<std::unique_ptr<TFahrzeugKnoten>> &
TFahrzeugBaum::Geschwister(const TFahrzeugKnoten *Eltern) const {
  return Eltern ? Eltern->Kinder : FWurzeln;
}

// Linear scan of the sibling list. Returns -1 when the node is not among its parent's children.
int TFahrzeugBaum::Zeile(const TFahrzeugKnoten *Knoten) const {
  const auto &g = Geschwister(Knoten->Eltern);
  for (size_t i = 0; i < g.size(); ++i)
    if (g[i].get() == Knoten) return int(i);
  return -1;
}

// Indexes of another model are rejected, so their internal pointer is never cast to a node.
TFahrzeugKnoten *TFahrzeugBaum::Knoten(const QModelIndex &Index) const {
  if (!Index.isValid() || Index.model() != this) return nullptr;
  return static_cast<TFahrzeugKnoten *>(Index.internalPointer());
}

QModelIndex TFahrzeugBaum::IndexVon(const TFahrzeugKnoten *Knoten) const {
  if (!Knoten) return {};
  const int z = Zeile(Knoten);
  if (z < 0) return {};
  return createIndex(z, 0, const_cast<TFahrzeugKnoten *>(Knoten));
}

// Only column 0 exists. The internal pointer is the node itself, which Knoten reads back.
QModelIndex TFahrzeugBaum::index(int row, int column, const QModelIndex &parent) const {
  if (column != 0 || row < 0) return {};
  const auto &g = Geschwister(Knoten(parent));
  if (row >= int(g.size())) return {};
  return createIndex(row, 0, g[size_t(row)].get());
}

QModelIndex TFahrzeugBaum::parent(const QModelIndex &child) const {
  const TFahrzeugKnoten *k = Knoten(child);
  return k ? IndexVon(k->Eltern) : QModelIndex();
}

int TFahrzeugBaum::rowCount(const QModelIndex &parent) const {
  // Only column-0 items have children, matching the single column that index creates.
  if (parent.isValid() && parent.column() != 0) return 0;
  return int(Geschwister(Knoten(parent)).size());
}

int TFahrzeugBaum::columnCount(const QModelIndex &) const { return 1; }

QVariant TFahrzeugBaum::data(const QModelIndex &index, int role) const {
  const TFahrzeugKnoten *k = Knoten(index);
  if (!k) return {};
  switch (role) {
  case Qt::DisplayRole:
  case Qt::EditRole:
    // The text follows the global format rather than the node: LokName below format 23, Name from
    // 23 on.
    return FahrzeugKnotenText(k->Daten, FahrzeugDatenbankFormat);
  case Qt::DecorationRole:
    // Folders get no icon. An article's BildIndex picks from FBilder, and an index outside the
    // list, such as -1, shows nothing.
    if (k->IstOrdner() || !FBilder) return {};
    if (k->Daten.BildIndex >= 0 && k->Daten.BildIndex < FBilder->size())
      return FBilder->at(k->Daten.BildIndex);
    return {};
  case Qt::ForegroundRole:
    if (k->IstOrdner()) return {};
    // Articles without an address are drawn blue.
    return k->Daten.Adresse == 0 ? QColor(0, 0, 255) : QColor(0, 0, 0);
  default:
    return {};
  }
}

bool TFahrzeugBaum::setData(const QModelIndex &index, const QVariant &value, int role) {
  TFahrzeugKnoten *k = Knoten(index);
  // Only folders can be renamed. The text goes into whichever field FahrzeugKnotenText shows for
  // the current format.
  if (!k || role != Qt::EditRole || !k->IstOrdner()) return false;
  const QString text = value.toString();
  if (FahrzeugDatenbankFormat < FahrzeugFormat23)
    k->Daten.LokName = text;
  else
    k->Daten.Name = text;
  emit dataChanged(index, index);
  emit OrdnerUmbenannt(k);
  return true;
}

Qt::ItemFlags TFahrzeugBaum::flags(const QModelIndex &index) const {
  const TFahrzeugKnoten *k = Knoten(index);
  // The invisible top accepts drops, so nodes can land on the top level.
  if (!k) return Qt::ItemIsDropEnabled;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
                    Qt::ItemIsDropEnabled;
  if (k->IstOrdner()) f |= Qt::ItemIsEditable;
  return f;
}

Qt::DropActions TFahrzeugBaum::supportedDropActions() const { return Qt::MoveAction; }
Qt::DropActions TFahrzeugBaum::supportedDragActions() const { return Qt::MoveAction; }
QStringList TFahrzeugBaum::mimeTypes() const { return {MimeTyp}; }

namespace {
// A node as the path of rows from the top.
QList<int> PfadVon(const TFahrzeugKnoten *k, const std::function<int(const TFahrzeugKnoten *)> &Zeile) {
  QList<int> p;
  for (; k; k = k->Eltern) p.prepend(Zeile(k));
  return p;
}
} // namespace

// Nodes travel as row paths rather than pointers, and dropMimeData resolves each path again
// through index().
QMimeData *TFahrzeugBaum::mimeData(const QModelIndexList &indexes) const {
  QByteArray b;
  QDataStream s(&b, QIODevice::WriteOnly);
  for (const QModelIndex &i : indexes)
    if (const TFahrzeugKnoten *k = Knoten(i))
      s << PfadVon(k, [this](const TFahrzeugKnoten *n) { return Zeile(n); });
  auto *m = new QMimeData;
  m->setData(MimeTyp, b);
  return m;
}

namespace {
// Reads paths until the stream ends. Any stream error discards every path, so a damaged payload
// moves nothing.
QList<QList<int>> PfadeLesen(const QMimeData *m) {
  QList<QList<int>> pfade;
  if (!m || !m->hasFormat(TFahrzeugBaum::MimeTyp)) return pfade;
  QByteArray b = m->data(TFahrzeugBaum::MimeTyp);
  QDataStream s(&b, QIODevice::ReadOnly);
  while (!s.atEnd()) {
    QList<int> p;
    s >> p;
    if (s.status() != QDataStream::Ok) return {};
    pfade << p;
  }
  return pfade;
}
} // namespace

bool TFahrzeugBaum::canDropMimeData(const QMimeData *m, Qt::DropAction a, int, int,
                                    const QModelIndex &) const {
  return a == Qt::MoveAction && m && m->hasFormat(MimeTyp);
}

bool TFahrzeugBaum::dropMimeData(const QMimeData *m, Qt::DropAction a, int row, int,
                                 const QModelIndex &parent) {
  if (a != Qt::MoveAction) return false;
  QList<TFahrzeugKnoten *> quellen;
  // A path that no longer leads to a node is skipped, because index returns an invalid index for
  // out-of-range rows.
  for (const QList<int> &p : PfadeLesen(m)) {
    QModelIndex i;
    for (int z : p) i = index(z, 0, i);
    if (TFahrzeugKnoten *k = Knoten(i)) quellen << k;
  }
  // row -1: onto the parent; else before row `row` of the parent (after the last one at the end).
  TFahrzeugKnoten *eltern = Knoten(parent);
  if (row < 0) return Verschieben(quellen, eltern, TAblage::Hinein);
  const auto &g = Geschwister(eltern);
  // An empty parent takes the nodes as children. A row equal to the child count puts them behind
  // the last child, so row 3 of 3 children means Dahinter the third.
  if (g.empty()) return Verschieben(quellen, eltern, TAblage::Hinein);
  if (row < int(g.size())) return Verschieben(quellen, g[size_t(row)].get(), TAblage::Davor);
  return Verschieben(quellen, g.back().get(), TAblage::Dahinter);
}

// ---------------------------------------------------------------------------------------------
// The tree

void TFahrzeugBaum::FuerAlle(const std::function<void(TFahrzeugKnoten &)> &Tu) const {
  // Depth-first, each node before its children. This is the tree order behind AbsoluterIndex and
  // the order of moved nodes.
  std::function<void(const std::vector<std::unique_ptr<TFahrzeugKnoten>> &)> gehe =
      [&](const std::vector<std::unique_ptr<TFahrzeugKnoten>> &g) {
        for (const auto &k : g) {
          Tu(*k);
          gehe(k->Kinder);
        }
      };
  gehe(FWurzeln);
}

QList<TFahrzeugKnoten *> TFahrzeugBaum::AlleKnoten() const {
  QList<TFahrzeugKnoten *> l;
  FuerAlle([&](TFahrzeugKnoten &k) { l << &k; });
  return l;
}

int TFahrzeugBaum::AnzahlKnoten() const {
  int n = 0;
  FuerAlle([&](TFahrzeugKnoten &) { ++n; });
  return n;
}

// Position in that depth-first order, counted from 0, or -1 when the node is not in the tree. A
// root is 0 and its first child is 1.
int TFahrzeugBaum::AbsoluterIndex(const TFahrzeugKnoten *Knoten) const {
  int i = 0, gefunden = -1;
  FuerAlle([&](TFahrzeugKnoten &k) {
    if (&k == Knoten) gefunden = i;
    ++i;
  });
  return gefunden;
}

// Appends as the last child. The defaults are set after insertion because AbsoluterIndex and Ebene
// need the node in place.
TFahrzeugKnoten *TFahrzeugBaum::NeuerKnoten(TFahrzeugKnoten *Eltern) {
  auto &g = Geschwister(Eltern);
  const int zeile = int(g.size());
  beginInsertRows(IndexVon(Eltern), zeile, zeile);
  auto k = std::make_unique<TFahrzeugKnoten>();
  k->Eltern = Eltern;
  TFahrzeugKnoten *roh = k.get();
  g.push_back(std::move(k));
  endInsertRows();
  roh->Daten = FahrzeugDatenVorgabe(AbsoluterIndex(roh), roh->Ebene());
  return roh;
}

// KnotenEntfernt is sent while the node still exists. Erasing its unique_ptr then destroys the
// node together with its subtree.
void TFahrzeugBaum::KnotenLoeschen(TFahrzeugKnoten *Knoten) {
  if (!Knoten) return;
  const int z = Zeile(Knoten);
  if (z < 0) return;
  emit KnotenEntfernt(Knoten);
  beginRemoveRows(IndexVon(Knoten->Eltern), z, z);
  auto &g = Geschwister(Knoten->Eltern);
  g.erase(g.begin() + z);
  endRemoveRows();
}

// Removes every level-2 node below each folder, last child first. Only those are counted; their
// own children go with them uncounted.
int TFahrzeugBaum::AlleArtikelLoeschen() {
  int n = 0;
  for (auto &w : FWurzeln)
    for (auto &o : w->Kinder)
      while (!o->Kinder.empty()) {
        n += 1;
        KnotenLoeschen(o->Kinder.back().get());
      }
  return n;
}

void TFahrzeugBaum::Leeren() {
  // A null node in KnotenEntfernt tells listeners that every node is going.
  emit KnotenEntfernt(nullptr);
  beginResetModel();
  FWurzeln.clear();
  endResetModel();
}

void TFahrzeugBaum::AllesNeuZeichnen() {
  // A layout change makes every view ask again for every node it shows.
  emit layoutAboutToBeChanged();
  emit layoutChanged();
}

// ---------------------------------------------------------------------------------------------
// Drag and drop

bool TFahrzeugBaum::EinzelnErlaubt(const TFahrzeugKnoten *Quelle, const TFahrzeugKnoten *Ziel,
                                   TAblage Ablage) const {
  if (!Quelle || !Ziel || Quelle == Ziel) return false;
  for (const TFahrzeugKnoten *k = Ziel; k; k = k->Eltern)
    if (k == Quelle) return false; // not below itself
  // Dropping an article Davor another article keeps level 2. Hinein onto a level-1 folder also
  // gives 2, but Hinein onto an article gives 3 and is refused.
  const int neueEbene = Ablage == TAblage::Hinein ? Ziel->Ebene() + 1 : Ziel->Ebene();
  const int ebene = Quelle->Ebene();
  if (ebene >= 2) return neueEbene == 2; // an article stays an article
  return neueEbene == ebene;              // a folder keeps its level
}

bool TFahrzeugBaum::VerschiebenErlaubt(const QList<TFahrzeugKnoten *> &Quellen,
                                       const TFahrzeugKnoten *Ziel, TAblage Ablage) const {
  if (Quellen.isEmpty()) return false;
  for (const TFahrzeugKnoten *q : Quellen) {
    if (!EinzelnErlaubt(q, Ziel, Ablage)) return false;
    // A node inside another moved node travels with it.
    for (const TFahrzeugKnoten *p : Quellen)
      for (const TFahrzeugKnoten *k = q->Eltern; k; k = k->Eltern)
        if (k == p) return false;
  }
  return true;
}

bool TFahrzeugBaum::Einzeln(TFahrzeugKnoten *Quelle, TFahrzeugKnoten *Ziel, TAblage Ablage) {
  TFahrzeugKnoten *neuEltern = Ablage == TAblage::Hinein ? Ziel : Ziel->Eltern;
  int neuZeile = 0;
  if (Ablage != TAblage::Hinein) neuZeile = Zeile(Ziel) + (Ablage == TAblage::Dahinter ? 1 : 0);
  TFahrzeugKnoten *altEltern = Quelle->Eltern;
  const int altZeile = Zeile(Quelle);
  // Dropping a node right before or right after itself in the same parent changes nothing. Qt's
  // beginMoveRows also refuses such a move.
  if (altEltern == neuEltern && (neuZeile == altZeile || neuZeile == altZeile + 1))
    return true; // already there
  if (!beginMoveRows(IndexVon(altEltern), altZeile, altZeile, IndexVon(neuEltern), neuZeile))
    return false;
  auto &alt = Geschwister(altEltern);
  std::unique_ptr<TFahrzeugKnoten> k = std::move(alt[size_t(altZeile)]);
  alt.erase(alt.begin() + altZeile);
  // After the erase, the rows behind the old place move up by one. For example, moving row 1 to
  // before row 4 inserts at 3.
  if (altEltern == neuEltern && neuZeile > altZeile) --neuZeile;
  auto &neu = Geschwister(neuEltern);
  k->Eltern = neuEltern;
  neu.insert(neu.begin() + neuZeile, std::move(k));
  endMoveRows();
  return true;
}

bool TFahrzeugBaum::Verschieben(const QList<TFahrzeugKnoten *> &Quellen, TFahrzeugKnoten *Ziel,
                                TAblage Ablage) {
  if (!VerschiebenErlaubt(Quellen, Ziel, Ablage)) return false;
  // In tree order; the first goes to the drop place, each further one behind the one before
  // (onto a node: the moved nodes become its first children, in their order).
  QList<TFahrzeugKnoten *> sortiert;
  FuerAlle([&](TFahrzeugKnoten &k) {
    if (Quellen.contains(&k)) sortiert << &k;
  });
  TFahrzeugKnoten *vorige = nullptr;
  for (TFahrzeugKnoten *q : sortiert) {
    if (!vorige)
      Einzeln(q, Ziel, Ablage);
    else
      Einzeln(q, vorige, TAblage::Dahinter);
    vorige = q;
  }
  // Sent once, after all the nodes have moved.
  emit KnotenVerschoben(Ziel);
  return true;
}

// ---------------------------------------------------------------------------------------------
// File

namespace {
// Converts a node and its subtree recursively, always writing Daten in format 23.
TBaumKnoten ZuStrom(const TFahrzeugKnoten &k) {
  TBaumKnoten b;
  b.Daten = FahrzeugDatenSchreiben(k.Daten);
  b.CheckState = k.CheckState;
  b.Kinder.reserve(int(k.Kinder.size()));
  for (const auto &c : k.Kinder) b.Kinder.append(ZuStrom(*c));
  return b;
}

// Builds the nodes of one level; Index counts the nodes in tree order (the default LokInfo).
bool AusStromKnoten(const QList<TBaumKnoten> &Quelle, TFahrzeugKnoten *Eltern, int Ebene,
                    int &Index, std::vector<std::unique_ptr<TFahrzeugKnoten>> &Ziel,
                    TFahrzeugLadeZustand &Zustand, QString &Fehler) {
  // Each node starts from the defaults for its tree index before its record overwrites them. Index
  // advances before the children are read, so it matches AbsoluterIndex of the finished tree.
  for (const TBaumKnoten &b : Quelle) {
    auto k = std::make_unique<TFahrzeugKnoten>();
    k->Eltern = Eltern;
    k->CheckState = b.CheckState;
    k->Daten = FahrzeugDatenVorgabe(Index, Ebene);
    QString f;
    if (!FahrzeugDatenLesen(b.Daten, k->Daten, Zustand, &f)) {
      // Knoten counts from 1, so a failure in the first root reads "Knoten 1 (Ebene 0)".
      Fehler = QString("Knoten %1 (Ebene %2): %3").arg(Index + 1).arg(Ebene).arg(f);
      return false;
    }
    ++Index;
    if (!AusStromKnoten(b.Kinder, k.get(), Ebene + 1, Index, k->Kinder, Zustand, Fehler))
      return false;
    Ziel.push_back(std::move(k));
  }
  return true;
}
} // namespace

QByteArray TFahrzeugBaum::Strom() const {
  QList<TBaumKnoten> w;
  w.reserve(int(FWurzeln.size()));
  for (const auto &k : FWurzeln) w.append(ZuStrom(*k));
  // The header always says format 23, matching what FahrzeugDatenSchreiben writes.
  return BaumStromSchreiben(BaumFahrzeuge, FahrzeugFormat23, w);
}

QString TFahrzeugBaum::DateiSchluessel(const QString &Datei) { return DateiSchluessel(TDateiPfad(Datei)); }

QString TFahrzeugBaum::DateiSchluessel(const TDateiPfad &Datei) {
  // The lower-cased absolute path, so paths that differ only in case or in relative form share one
  // entry in FGesperrt.
  return QFileInfo(Datei.Aufgeloest()).absoluteFilePath().toLower();
}

bool TFahrzeugBaum::SpeichernGesperrt(const QString &Datei) const {
  // After a failed load has emptied the tree every file is blocked; otherwise only files whose
  // load failed.
  return FLeerNachFehler || FGesperrt.contains(DateiSchluessel(Datei));
}

// Blocks the file. If the shown tree came from a different file or none, it is dropped, and
// FLeerNachFehler then refuses every save until a load succeeds.
void TFahrzeugBaum::Fehlgeschlagen(const QString &Schluessel) {
  FGesperrt.insert(Schluessel);
  if (FHerkunft == Schluessel && !FLeerNachFehler) return; // the shown tree is that file's
  emit KnotenEntfernt(nullptr);
  beginResetModel();
  FWurzeln.clear();
  endResetModel();
  FHerkunft.clear();
  FLeerNachFehler = true;
  // The globals go back to the values of an empty format-22 database.
  FahrzeugDatenbankFormat = FahrzeugFormat22;
  HoechsteFahrzeugID = 0;
  AdresseBelegt.fill(false);
}

bool TFahrzeugBaum::AusStrom(const QByteArray &Bytes, const QString &Quelle, QString *Fehler) {
  return AusStrom(Bytes, TDateiPfad(Quelle), Fehler);
}

bool TFahrzeugBaum::AusStrom(const QByteArray &Bytes, const TDateiPfad &Quelle, QString *Fehler) {
  const QString schluessel = DateiSchluessel(Quelle);
  auto Fehlschlag = [&](const QString &t) {
    if (Fehler) *Fehler = t;
    Fehlgeschlagen(schluessel);
    return false;
  };
  quint16 format = 0;
  QList<TBaumKnoten> wurzeln;
  QString f;
  if (!BaumStromLesen(Bytes, BaumFahrzeuge, format, wurzeln, &f)) return Fehlschlag(f);
  // Format 0 and formats above 23 are refused, and formats 1..22 are read as 22.
  if (format > FahrzeugFormat23 || format == 0)
    return Fehlschlag(QString("Unbekanntes Datenformat %1").arg(format));
  TFahrzeugLadeZustand z;
  z.Format = format >= FahrzeugFormat23 ? FahrzeugFormat23 : FahrzeugFormat22;
  std::vector<std::unique_ptr<TFahrzeugKnoten>> neu;
  int index = 0;
  // The new tree is built apart, so a failing record leaves the shown tree to Fehlgeschlagen's
  // rules.
  if (!AusStromKnoten(wurzeln, nullptr, 0, index, neu, z, f)) return Fehlschlag(f);
  // Tree and globals switch inside one model reset, so views never see the new tree with the old
  // format.
  emit KnotenEntfernt(nullptr);
  beginResetModel();
  FWurzeln = std::move(neu);
  FahrzeugDatenbankFormat = z.Format;
  HoechsteFahrzeugID = z.HoechsteFahrzeugID;
  AdresseBelegt = z.AdresseBelegt;
  endResetModel();
  FHerkunft = schluessel;
  FLeerNachFehler = false;
  FGesperrt.remove(schluessel);
  return true;
}

bool TFahrzeugBaum::Laden(const QString &Datei, QString *Fehler) { return Laden(TDateiPfad(Datei), Fehler); }

bool TFahrzeugBaum::Laden(const TDateiPfad &Datei, QString *Fehler) {
  QByteArray b;
  QString f;
  // A missing file is not a failed load, so nothing gets blocked.
  if (!QFileInfo::exists(Datei.Aufgeloest())) {
    // Nothing to read: the tree and the file stay as they are.
    if (Fehler) *Fehler = "Datei nicht gefunden";
    return false;
  }
  if (!DateiLesen(Datei, b, &f)) {
    if (Fehler) *Fehler = f;
    Fehlgeschlagen(DateiSchluessel(Datei));
    return false;
  }
  return AusStrom(b, Datei, Fehler);
}

bool TFahrzeugBaum::Speichern(const QString &Datei, QString *Fehler) { return Speichern(TDateiPfad(Datei), Fehler); }

bool TFahrzeugBaum::Speichern(const TDateiPfad &Datei, QString *Fehler) {
  QByteArray bytes;
  return Speichern(Datei, bytes, Fehler);
}

bool TFahrzeugBaum::Speichern(const QString &Datei, QByteArray &Bytes, QString *Fehler) {
  return Speichern(TDateiPfad(Datei), Bytes, Fehler);
}

bool TFahrzeugBaum::Speichern(const TDateiPfad &Datei, QByteArray &Bytes, QString *Fehler) {
  // No save while the tree is the empty one left by a failed load. No save either to a file whose
  // load failed, so such a file is never overwritten with other content.
  if (FLeerNachFehler) {
    if (Fehler) *Fehler = "Die Fahrzeugdatenbank konnte nicht geladen werden; es wird nichts gespeichert";
    return false;
  }
  if (FGesperrt.contains(DateiSchluessel(Datei))) {
    if (Fehler) *Fehler = "Die Datei konnte nicht geladen werden und wird nicht überschrieben";
    return false;
  }
  // Empty Bytes means the tree is serialised now. Because Bytes is a reference, the caller gets
  // back the bytes that were written.
  if (Bytes.isEmpty()) Bytes = Strom();
  return DateiAtomarSchreiben(Datei, Bytes, Fehler);
}

// Builds the template database: one top folder "Fahrzeuge" with the subfolders "Loks" and "Wagen".
// Both Name and LokName are set so the folder text shows in either format, and Art gets the folder
// value "NodeLevel1".
QByteArray VorlageDatenbank() {
  TFahrzeugBaum b;
  auto ordner = [](TFahrzeugKnoten *k, const QString &Name) {
    k->Daten.Art = "NodeLevel1";
    k->Daten.Name = Name;
    k->Daten.LokName = Name;
  };
  TFahrzeugKnoten *oben = b.NeuerKnoten(nullptr);
  ordner(oben, "Fahrzeuge");
  ordner(b.NeuerKnoten(oben), "Loks");
  ordner(b.NeuerKnoten(oben), "Wagen");
  return b.Strom();
}
