#pragma once
// The accessory list of an ECoS-family station kernel as an item model: columns "ID", "Adresse",
// "Name". The window's own list view shows it; the plan editor borrows it for its accessory-number
// picker (a view of its own on this model, see TEcosFenster::MagnetArtAuswahlAnbinden). A pick
// emits Gewaehlt (the window sets the plan editor's choice from it). Whether an accessory is used
// on the track plan is AufGleisplanRolle when the list is shown in colours (ECoS 2); the views
// colour it. QtCore only.
//
// Threading: main thread only.

#include "zentralen/ecos/EcosListen.h"

#include <QAbstractTableModel>
#include <QList>

class TEcosMagnetModell : public QAbstractTableModel {
  Q_OBJECT
public:
  static constexpr int AufGleisplanRolle = Qt::UserRole + 1;

  // Liste: the kernel's list (not owned). Farbig: AufGleisplanRolle is given (ECoS 2).
  TEcosMagnetModell(const QList<TEcosMagRecord> &Liste, bool Farbig, QObject *Eltern = nullptr);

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
};
