#include "ablauf/AblaufSteuerungDaten.h"

#include "core/Daten.h"
#include "plattform/HauptThread.h"

#include <QtGlobal>
#include <algorithm>

TAblaufSteuerungEditorDaten AblaufSteuerungEditor;

namespace {
// The owners of the programs of the current build of AblaufProgrammListe.
std::vector<std::shared_ptr<TAblaufSteuerungProgramm>> ProgrammBestand;
} // namespace

QString AufgabeTypText(qint32 Typ) {
  switch (Typ) {
  case AufgabeMagnetArtikel: return QStringLiteral("Weiche/Signal schalten");
  case AufgabeFahrstrasse: return QString::fromUtf8("Fahrstraße setzen");
  case AufgabeLokFunktion: return QStringLiteral("Lok Funktionen");
  case AufgabeZugZuKontakt: return QStringLiteral("Zug zu Kontakt fahren");
  case AufgabeZugWenden: return QStringLiteral("Zug wenden");
  case AufgabeZugInHaltestelle: return QStringLiteral("Zug auf Haltestelle setzen");
  case AufgabeSound: return QStringLiteral("Sound ausgabe");
  case AufgabeZugVorfahren: return QStringLiteral("Zug vorfahren");
  default: return QString();
  }
}

TAblaufSteuerungData NeuerKnoten(int Ebene, qint32 AufgabeNr) {
  TAblaufSteuerungData d;
  d.ProgrammNr = qint32(AblaufProgrammListe.size()) - 1;
  if (Ebene == 0) {
    d.Name = QStringLiteral("Neues Programm");
    d.Info = QStringLiteral("Programm Info");
    d.Ebene = 0;
    d.AufgabeNr = 0;
  } else {
    d.Ebene = Ebene == 1 ? 1 : -1;
    d.AufgabeNr = AufgabeNr;
  }
  return d;
}

// ---- TAblaufKnoten

TAblaufKnoten *TAblaufKnoten::Eltern() const {
  return FEltern && FEltern->FEltern ? FEltern : nullptr;
}

int TAblaufKnoten::Ebene() const {
  int e = -1;
  for (const TAblaufKnoten *k = this; k->FEltern; k = k->FEltern) ++e;
  return e;
}

int TAblaufKnoten::Index() const {
  if (!FEltern) return 0;
  const auto &g = FEltern->FKinder;
  for (size_t i = 0; i < g.size(); ++i)
    if (g[i].get() == this) return int(i);
  return 0;
}

TAblaufKnoten *TAblaufKnoten::Kind(int i) const {
  return i >= 0 && i < int(FKinder.size()) ? FKinder[size_t(i)].get() : nullptr;
}

QList<TAblaufKnoten *> TAblaufKnoten::Kinder() const {
  QList<TAblaufKnoten *> l;
  l.reserve(int(FKinder.size()));
  for (const auto &k : FKinder) l.append(k.get());
  return l;
}

TAblaufKnoten *TAblaufKnoten::Programm() {
  TAblaufKnoten *k = this;
  while (k->Eltern()) k = k->Eltern();
  return k;
}

// ---- TAblaufBaum

namespace {
void Sammeln(const TAblaufKnoten *k, QList<TAblaufKnoten *> &l) {
  for (TAblaufKnoten *c : k->Kinder()) {
    l.append(c);
    Sammeln(c, l);
  }
}
} // namespace

QList<TAblaufKnoten *> TAblaufBaum::AlleKnoten() const {
  QList<TAblaufKnoten *> l;
  Sammeln(&FWurzel, l);
  return l;
}

TAblaufKnoten *TAblaufBaum::Anhaengen(TAblaufKnoten *Eltern) {
  TAblaufKnoten *ort = Ort(Eltern);
  const int ebene = Eltern ? Eltern->Ebene() + 1 : 0;
  return Anhaengen(Eltern, NeuerKnoten(ebene, qint32(ort->FKinder.size())), true);
}

TAblaufKnoten *TAblaufBaum::Anhaengen(TAblaufKnoten *Eltern, const TAblaufSteuerungData &Daten,
                                      bool Angehakt) {
  TAblaufKnoten *ort = Ort(Eltern);
  auto k = std::make_unique<TAblaufKnoten>();
  k->Daten = Daten;
  k->Angehakt = Angehakt;
  k->FEltern = ort;
  ort->FKinder.push_back(std::move(k));
  return ort->FKinder.back().get();
}

bool TAblaufBaum::Verschieben(TAblaufKnoten *Knoten, TAblaufKnoten *NeuerEltern, int Position) {
  if (!Knoten || !Knoten->FEltern) return false;
  for (TAblaufKnoten *k = NeuerEltern; k; k = k->FEltern)
    if (k == Knoten) return false;
  TAblaufKnoten *alt = Knoten->FEltern;
  const int altIndex = Knoten->Index();
  std::unique_ptr<TAblaufKnoten> teil = std::move(alt->FKinder[size_t(altIndex)]);
  alt->FKinder.erase(alt->FKinder.begin() + altIndex);
  TAblaufKnoten *ort = Ort(NeuerEltern);
  const int pos = std::clamp(Position, 0, int(ort->FKinder.size()));
  teil->FEltern = ort;
  ort->FKinder.insert(ort->FKinder.begin() + pos, std::move(teil));
  return true;
}

TAblaufKnoten *TAblaufBaum::Kopieren(const TAblaufKnoten *Knoten, TAblaufKnoten *NeuerEltern,
                                     int Position) {
  if (!Knoten) return nullptr;
  // The whole copy is made before it is inserted: the target may lie inside the node.
  std::unique_ptr<TAblaufKnoten> teil = Kopie(*Knoten);
  TAblaufKnoten *ort = Ort(NeuerEltern);
  const int pos = std::clamp(Position, 0, int(ort->FKinder.size()));
  teil->FEltern = ort;
  TAblaufKnoten *neu = teil.get();
  ort->FKinder.insert(ort->FKinder.begin() + pos, std::move(teil));
  return neu;
}

std::unique_ptr<TAblaufKnoten> TAblaufBaum::Kopie(const TAblaufKnoten &Knoten) {
  auto k = std::make_unique<TAblaufKnoten>();
  k->Daten = Knoten.Daten;
  k->Angehakt = Knoten.Angehakt;
  for (const auto &c : Knoten.FKinder) {
    std::unique_ptr<TAblaufKnoten> kc = Kopie(*c);
    kc->FEltern = k.get();
    k->FKinder.push_back(std::move(kc));
  }
  return k;
}

void TAblaufBaum::Loeschen(TAblaufKnoten *Knoten) {
  if (!Knoten || !Knoten->FEltern) return;
  TAblaufKnoten *ort = Knoten->FEltern;
  ort->FKinder.erase(ort->FKinder.begin() + Knoten->Index());
}

void TAblaufBaum::Leeren() { FWurzel.FKinder.clear(); }

void TAblaufBaum::Tauschen(TAblaufBaum &Anderer) {
  std::swap(FWurzel.FKinder, Anderer.FWurzel.FKinder);
  for (auto &k : FWurzel.FKinder) k->FEltern = &FWurzel;
  for (auto &k : Anderer.FWurzel.FKinder) k->FEltern = &Anderer.FWurzel;
}

void TAblaufBaum::ProgrammNummernUebernehmen() {
  for (TAblaufKnoten *k : AlleKnoten())
    if (TAblaufKnoten *e = k->Eltern()) k->Daten.ProgrammNr = e->Daten.ProgrammNr;
}

// ---- run-time programs

TAblaufSteuerungAufgabe *
TAblaufSteuerungProgramm::AufgabeAnhaengen(std::unique_ptr<TAblaufSteuerungAufgabe> Aufgabe) {
  if (!Aufgabe) return nullptr;
  ProgrammAufgaben.push_back(std::move(Aufgabe));
  return ProgrammAufgaben.back().get();
}

TAblaufSteuerungAufgabe *TAblaufSteuerungProgramm::Aufgabe(int i) const {
  return i >= 0 && i < int(ProgrammAufgaben.size()) ? ProgrammAufgaben[size_t(i)].get() : nullptr;
}

std::shared_ptr<TAblaufSteuerungProgramm> AblaufProgrammHalten(TAblaufSteuerungProgramm *Programm) {
  return Programm ? Programm->weak_from_this().lock() : nullptr;
}

void ProgrammeAusEditorLaden(const TAblaufBaum &Baum) {
  HauptThreadPruefen();
  std::vector<std::shared_ptr<TAblaufSteuerungProgramm>> neu;
  const QList<TAblaufKnoten *> knoten = Baum.AlleKnoten();
  for (const TAblaufKnoten *k : knoten) {
    if (k->Ebene() != 0 || k->AnzahlKinder() == 0) continue;
    auto p = std::make_shared<TAblaufSteuerungProgramm>();
    p->Name = k->Daten.Name;
    p->ProgrammNr = k->Daten.ProgrammNr;
    neu.push_back(std::move(p));
  }
  for (const TAblaufKnoten *k : knoten) {
    if (k->Ebene() != 1) continue;
    const TAblaufSteuerungData &d = k->Daten;
    auto p = std::find_if(neu.begin(), neu.end(),
                          [&](const auto &x) { return x->ProgrammNr == d.ProgrammNr; });
    if (p == neu.end()) continue;
    auto a = std::make_unique<TAblaufSteuerungAufgabe>();
    a->AufgabeNr = (*p)->AnzahlAufgaben() + 1;
    a->Aktiv = k->Angehakt;
    a->Name = d.Name;
    a->Info = d.Info;
    a->AufgabeTyp = d.AufgabeTyp;
    a->AnKontaktNr = d.AnKontaktNr;
    a->Delay = d.Delay;
    a->MagnetArtNr = d.MagnetArtNr;
    a->Stellung = d.Stellung;
    a->LokAdresse = d.LokAdresse;
    a->FunktionNr = d.FunktionNr;
    a->FunktionZustand = d.FunktionZustand;
    a->HaltestelleIdx = d.HaltestelleIdx;
    a->FahrstrasseIdx = d.FahrstrasseIdx;
    a->ZuKontaktNr = d.ZuKontaktNr;
    a->Speed = d.Speed;
    a->ZielDelay = d.ZielDelay;
    a->HaltestelleSeite = d.HaltestelleSeite;
    a->SoundDatei = d.SoundDatei;
    a->SoundOrt = d.SoundOrt;
    a->Weiter = d.Weiter;
    (*p)->AufgabeAnhaengen(std::move(a));
  }
  AblaufProgrammListe.clear();
  for (const auto &p : neu) AblaufProgrammListe.append(p.get());
  // The former build goes now; a program an executor slot holds lives on with the slot.
  ProgrammBestand.swap(neu);
}

void ProgrammeAusEditorLaden() { ProgrammeAusEditorLaden(AblaufSteuerungEditor.Baum); }
