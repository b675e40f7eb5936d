#include "core/Komponenten.h"

#include "core/Nachrichten.h"

#include <QObject>
#include <QWidget>

namespace {
TKomponentenListe *Registriert = nullptr;
} // namespace

TKomponentenListe *HauptKomponenten() { return Registriert; }

void HauptKomponentenSetzen(TKomponentenListe *Liste) { Registriert = Liste; }

QWidget *Hauptfenster() { return Registriert ? Registriert->Besitzer() : nullptr; }

TKomponentenListe::TKomponentenListe(QWidget *Besitzer) : FBesitzer(Besitzer) {}

QWidget *TKomponentenListe::Besitzer() const { return FlaecheVon(FBesitzer); }

TKomponentenListe::~TKomponentenListe() {
  for (QObject *o : FKomponenten) Trennen(o);
  FKomponenten.clear();
}

void TKomponentenListe::NameEintragen(QObject *Komponente, const QString &Name) {
  FName.insert(Komponente, Name);
  ++FNamen[Name];
}

void TKomponentenListe::NameAustragen(QObject *Komponente) {
  const auto it = FName.constFind(Komponente);
  if (it == FName.cend()) return;
  const auto n = FNamen.find(*it);
  if (n != FNamen.end() && --*n <= 0) FNamen.erase(n);
  FName.erase(it);
}

void TKomponentenListe::Trennen(QObject *Komponente) {
  QObject::disconnect(Komponente, &QObject::destroyed, FBesitzer, nullptr);
  QObject::disconnect(Komponente, &QObject::objectNameChanged, FBesitzer, nullptr);
}

void TKomponentenListe::Hinzufuegen(QObject *Komponente) {
  if (!Komponente || FMitglieder.contains(Komponente)) return;
  FKomponenten.append(Komponente);
  FMitglieder.insert(Komponente);
  NameEintragen(Komponente, Komponente->objectName());
  QObject::connect(Komponente, &QObject::destroyed, FBesitzer, [this](QObject *o) {
    FKomponenten.removeAll(o);
    FMitglieder.remove(o);
    NameAustragen(o);
  });
  QObject::connect(Komponente, &QObject::objectNameChanged, FBesitzer, [this, Komponente](const QString &Name) {
    NameAustragen(Komponente);
    NameEintragen(Komponente, Name);
  });
}

void TKomponentenListe::Entfernen(QObject *Komponente) {
  if (!Komponente) return;
  FKomponenten.removeAll(Komponente);
  FMitglieder.remove(Komponente);
  NameAustragen(Komponente);
  Trennen(Komponente);
}

void TKomponentenListe::Entfernen(const QSet<QObject *> &Komponenten) {
  if (Komponenten.isEmpty()) return;
  FKomponenten.removeIf([&](QObject *o) { return Komponenten.contains(o); });
  for (QObject *o : Komponenten) {
    if (!o) continue;
    FMitglieder.remove(o);
    NameAustragen(o);
    Trennen(o);
  }
}

namespace {
// A component's name as FindComponent compares it: without regard to case. Names equal that way
// have the same length, which is checked first.
bool NameGleich(const QString &Komponente, const QString &Name) {
  return Komponente.size() == Name.size() && Komponente.compare(Name, Qt::CaseInsensitive) == 0;
}
} // namespace

TNamenSuche::TNamenSuche(const QStringList &Namen) : FNamen(Namen), FGefunden(Namen.size(), nullptr) {
  for (const QString &n : FNamen) FOffen += n.isEmpty() ? 0 : 1;
}

bool TNamenSuche::Pruefen(QObject *O) {
  const QString name = O->objectName();
  for (qsizetype i = 0; i < FNamen.size(); ++i)
    if (!FGefunden[i] && !FNamen[i].isEmpty() && NameGleich(name, FNamen[i])) {
      FGefunden[i] = O;
      --FOffen;
    }
  return FOffen == 0;
}

QObject *TKomponentenListe::FindComponent(const QString &Name) const {
  for (QObject *o : FKomponenten)
    if (NameGleich(o->objectName(), Name)) return o;
  return nullptr;
}

QObject *TKomponentenListe::KeineKomponente(const QString &Name) const {
  if (FMenueLeiste && FMenueLeiste->objectName() == Name) return FMenueLeiste;
  return FBesitzer ? FBesitzer->findChild<QObject *>(Name) : nullptr;
}

QObject *TKomponentenListe::Steuerelement(const QString &Name) const {
  if (Name.isEmpty()) return nullptr;
  if (QObject *o = FindComponent(Name)) return o;
  return KeineKomponente(Name);
}

QList<QObject *> TKomponentenListe::Steuerelemente(const QStringList &Namen) const {
  TNamenSuche suche(Namen);
  for (QObject *o : FKomponenten)
    if (suche.Fertig() || suche.Pruefen(o)) break;
  QList<QObject *> &gefunden = suche.Gefunden();
  for (qsizetype i = 0; i < Namen.size(); ++i)
    if (!gefunden[i] && !Namen[i].isEmpty()) gefunden[i] = KeineKomponente(Namen[i]);
  return gefunden;
}

int TKomponentenListe::ClientOben() const { return FMenueLeiste ? FMenueLeiste->height() : 0; }
