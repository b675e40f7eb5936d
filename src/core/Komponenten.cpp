#include "core/Komponenten.h"

#include <QObject>
#include <QWidget>

namespace {
TKomponentenListe *Registriert = nullptr;
} // namespace

TKomponentenListe *HauptKomponenten() { return Registriert; }

void HauptKomponentenSetzen(TKomponentenListe *Liste) { Registriert = Liste; }

QWidget *Hauptfenster() { return Registriert ? Registriert->Besitzer() : nullptr; }

TKomponentenListe::TKomponentenListe(QWidget *Besitzer) : FBesitzer(Besitzer) {}

TKomponentenListe::~TKomponentenListe() {
  for (QObject *o : FKomponenten) QObject::disconnect(o, &QObject::destroyed, FBesitzer, nullptr);
  FKomponenten.clear();
}

void TKomponentenListe::Hinzufuegen(QObject *Komponente) {
  if (!Komponente || FKomponenten.contains(Komponente)) return;
  FKomponenten.append(Komponente);
  QObject::connect(Komponente, &QObject::destroyed, FBesitzer,
                   [this](QObject *o) { FKomponenten.removeAll(o); });
}

void TKomponentenListe::Entfernen(QObject *Komponente) {
  if (!Komponente) return;
  FKomponenten.removeAll(Komponente);
  QObject::disconnect(Komponente, &QObject::destroyed, FBesitzer, nullptr);
}

QObject *TKomponentenListe::FindComponent(const QString &Name) const {
  for (QObject *o : FKomponenten)
    if (o->objectName().compare(Name, Qt::CaseInsensitive) == 0) return o;
  return nullptr;
}

QObject *TKomponentenListe::Steuerelement(const QString &Name) const {
  if (Name.isEmpty()) return nullptr;
  if (QObject *o = FindComponent(Name)) return o;
  if (FMenueLeiste && FMenueLeiste->objectName() == Name) return FMenueLeiste;
  return FBesitzer ? FBesitzer->findChild<QObject *>(Name) : nullptr;
}

int TKomponentenListe::ClientOben() const { return FMenueLeiste ? FMenueLeiste->height() : 0; }
