#pragma once
// The accessory list of an ECoS-family window as an item model: columns "ID", "Adresse", "Name".
// The window's own list view shows it; the plan editor borrows it for its accessory-number picker
// (a view of its own on this model, see TEcosFenster::MagnetArtAuswahlAnbinden). A pick from a
// borrowed view sets MagnetArtNrAuswahl and MagnetArtAuswahlText and emits Gewaehlt.
//
// Threading: main thread only.

#include "zentralen/ecos/EcosListen.h"

#include <QAbstractTableModel>
#include <QList>

class TEcosMagnetModell : public QAbstractTableModel {
  Q_OBJECT
public:
  // Liste: the window's list (not owned). Farbig: rows green / red by AufGleisplan (ECoS 2).
  // Praefix: the picker text before the name ("ECOS 2").
  TEcosMagnetModell(const QList<TEcosMagRecord> &Liste, bool Farbig, const QString &Praefix,
                    QObject *Eltern = nullptr);

  int rowCount(const QModelIndex &Eltern = QModelIndex()) const override;
  int columnCount(const QModelIndex &Eltern = QModelIndex()) const override;
  QVariant data(const QModelIndex &Index, int Rolle = Qt::DisplayRole) const override;
  QVariant headerData(int Abschnitt, Qt::Orientation O, int Rolle = Qt::DisplayRole) const override;

  // The list was replaced or resized.
  void Neu();
  // Fields of the existing rows changed (names, marks).
  void Geaendert();

  // A pick in the plan editor's picker: row Zeile of the list. Out of range does nothing.
  void Waehlen(int Zeile);

signals:
  void Gewaehlt(int Nummer, const QString &Name);

private:
  const QList<TEcosMagRecord> &FListe;
  bool FFarbig;
  QString FPraefix;
};
