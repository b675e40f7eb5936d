#pragma once
// The main window. It owns the track elements, the locomotive panels and the other panels of the
// plan as child widgets and keeps "the components of the main window, in order": an explicit list
// in creation order (Qt's raise() reorders children(), so lookups never use children()).

#include "core/Nachrichten.h"

class TKalvatronForm : public TFenster {
  Q_OBJECT
public:
  TKalvatronForm();

  // The components in creation order.
  const QList<QObject *> &Komponenten() const { return FKomponenten; }
  // Appends a component (its owner is the main window); a destroyed component leaves the list.
  void KomponenteHinzufuegen(QObject *Komponente);
  void KomponenteEntfernen(QObject *Komponente);
  // The component of that name (case-insensitive, as the window system compares), or nullptr.
  QObject *FindComponent(const QString &Name) const;

private:
  QList<QObject *> FKomponenten;
};

extern TKalvatronForm *KalvatronForm;
