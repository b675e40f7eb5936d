#pragma once
// How an ECoS-family window colours the rows of a station kernel's list model: the model tells a
// yes/no per row in a role of its own (linked with a train, used on the track plan), the view
// shows the row's text in one of two colours. A row without that role keeps the view's colour.
//
// Threading: main thread only.

#include <QBrush>
#include <QColor>
#include <QIdentityProxyModel>

class TEcosFarbModell : public QIdentityProxyModel {
public:
  TEcosFarbModell(QAbstractItemModel *Quelle, int Rolle, const QColor &Ja, const QColor &Nein, QObject *Eltern)
      : QIdentityProxyModel(Eltern), FRolle(Rolle), FJa(Ja), FNein(Nein) {
    setSourceModel(Quelle);
  }
  QVariant data(const QModelIndex &Index, int Rolle) const override {
    if (Rolle != Qt::ForegroundRole) return QIdentityProxyModel::data(Index, Rolle);
    const QVariant Wert = QIdentityProxyModel::data(Index, FRolle);
    if (!Wert.isValid()) return {};
    return QBrush(Wert.toBool() ? FJa : FNein);
  }

private:
  int FRolle;
  QColor FJa, FNein;
};
