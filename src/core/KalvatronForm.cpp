#include "core/KalvatronForm.h"

TKalvatronForm *KalvatronForm = nullptr;

TKalvatronForm::TKalvatronForm() : TFenster("KalvatronForm", "Kalvatron") {}

void TKalvatronForm::KomponenteHinzufuegen(QObject *Komponente) {
  if (!Komponente || FKomponenten.contains(Komponente)) return;
  FKomponenten.append(Komponente);
  connect(Komponente, &QObject::destroyed, this, [this](QObject *o) { FKomponenten.removeAll(o); });
}

void TKalvatronForm::KomponenteEntfernen(QObject *Komponente) {
  if (!Komponente) return;
  FKomponenten.removeAll(Komponente);
  disconnect(Komponente, &QObject::destroyed, this, nullptr);
}

QObject *TKalvatronForm::FindComponent(const QString &Name) const {
  for (QObject *o : FKomponenten)
    if (o->objectName().compare(Name, Qt::CaseInsensitive) == 0) return o;
  return nullptr;
}
