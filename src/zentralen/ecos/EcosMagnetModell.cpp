#include "zentralen/ecos/EcosMagnetModell.h"


TEcosMagnetModell::TEcosMagnetModell(const QList<TEcosMagRecord> &Liste, bool Farbig, QObject *Eltern)
    : QAbstractTableModel(Eltern), FListe(Liste), FFarbig(Farbig) {}

int TEcosMagnetModell::rowCount(const QModelIndex &Eltern) const {
  return Eltern.isValid() ? 0 : int(FListe.size());
}

int TEcosMagnetModell::columnCount(const QModelIndex &Eltern) const { return Eltern.isValid() ? 0 : 3; }

QVariant TEcosMagnetModell::data(const QModelIndex &Index, int Rolle) const {
  if (!Index.isValid() || Index.row() < 0 || Index.row() >= FListe.size()) return {};
  const TEcosMagRecord &M = FListe.at(Index.row());
  if (Rolle == Qt::DisplayRole) {
    switch (Index.column()) {
    case 0: return M.ID;
    case 1: return QString::number(M.Adresse);
    case 2: return M.Name;
    default: return {};
    }
  }
  if (Rolle == AufGleisplanRolle && FFarbig) return M.AufGleisplan;
  return {};
}

QVariant TEcosMagnetModell::headerData(int Abschnitt, Qt::Orientation O, int Rolle) const {
  if (O != Qt::Horizontal || Rolle != Qt::DisplayRole) return {};
  switch (Abschnitt) {
  case 0: return QStringLiteral("ID");
  case 1: return QStringLiteral("Adresse");
  case 2: return QStringLiteral("Name");
  default: return {};
  }
}

void TEcosMagnetModell::Neu() {
  beginResetModel();
  endResetModel();
}

void TEcosMagnetModell::Geaendert() {
  if (FListe.isEmpty()) return;
  emit dataChanged(index(0, 0), index(int(FListe.size()) - 1, 2));
}

void TEcosMagnetModell::Waehlen(int Zeile) {
  if (Zeile < 0 || Zeile >= FListe.size()) return;
  const TEcosMagRecord &M = FListe.at(Zeile);
  emit Gewaehlt(M.Adresse, M.Name);
}
