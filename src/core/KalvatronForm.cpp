#include "core/KalvatronForm.h"

#include "core/Daten.h"

TKalvatronForm *KalvatronForm = nullptr;

TKalvatronForm::TKalvatronForm() : TFenster("KalvatronForm", "Kalvatron") {}

TKalvatronForm::~TKalvatronForm() {
  // The children die after this body: forget them first, and the tables that point at them.
  for (QObject *o : FKomponenten) disconnect(o, &QObject::destroyed, this, nullptr);
  FKomponenten.clear();
  GleisKontaktListe.ElementeVergessen();
  MagnetArtikelListe.Leeren();
  for (auto &spalte : GleisBild)
    for (auto &zelle : spalte) zelle = nullptr;
}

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
