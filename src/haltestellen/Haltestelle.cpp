#include "haltestellen/Haltestelle.h"

#include "core/Daten.h"
#include "haltestellen/HaltestellenAnbindung.h"

#include <charconv>
#include <optional>

// Every field the accessors stand for is there: the accessors read the real fields, and a field
// that goes away or is renamed stops the build here instead of reading a neutral value.
static_assert(requires(TZug *z) { z->ZugNr; z->ZugIndex; z->ZugName; z->Richtung; z->MaxSpeed; });
static_assert(requires(TGleisBildElement *e) {
  e->PosX; e->PosY; e->HaltestelleNr; e->FahrstrasseStellung; e->FahrstrasseGesetzt; e->ZugZeiger;
  e->SetFahrstrasseGesetzt(true);
  e->ZugZuweisen(0);
});

// ---------------------------------------------------------------- TZugDaten

// The members start at the defaults ZugDatenVorgaben gives.
TZugDaten::TZugDaten(TFahrstrasse *Fahrstrasse) : QObject(Fahrstrasse) {}

TFahrstrasse *TZugDaten::Fahrstrasse() const { return qobject_cast<TFahrstrasse *>(parent()); }

void TZugDaten::ZugDatenVorgaben() {
  ZugDatenStartkontakt = 0;
  ZugDatenStartdelay = 0;
  ZugDatenStarttempo = 50;
  ZugDatenBremskontakt1 = ZugDatenBremskontakt2 = ZugDatenBremskontakt3 = 0;
  ZugDatenBremsdelay3 = 0;
  ZugDatenBremstempo1 = ZugDatenBremstempo2 = ZugDatenBremstempo3 = 0;
  ZugDatenZielkontakt = 0;
  ZugDatenZieldelay = 2000;
  ZugDatenFreigabekontakt = 0;
  ZugDatenFreigabeBesetzt = false;
  ZugDatenWendenBeiAnkunft = 0;
  ZugDatenNachsteFahrstrasse = false;
  for (int n = 1; n <= 5; ++n) FolgeKontakt(n) = FolgeMagnetArt(n) = FolgeschaltungBild(n) = 0;
  ZugDatenSoundDatei.clear();
  ZugDatenSoundDelay = 3000;
  ZugDatenSoundOrt = 1;
  ZugDatenFunktionen.clear();
  ZugDatenGebrauchen = false;
  ZugDatenAktiv = true;
}

namespace {
// Stands in for a follow-up number outside 1..5; reads 0 at every access.
qint32 KeineFolge = 0;
qint32 &Keine() {
  KeineFolge = 0;
  return KeineFolge;
}
} // namespace

qint32 &TZugDaten::FolgeKontakt(int n) {
  switch (n) {
  case 1: return ZugDatenFolgeKontakt1;
  case 2: return ZugDatenFolgeKontakt2;
  case 3: return ZugDatenFolgeKontakt3;
  case 4: return ZugDatenFolgeKontakt4;
  case 5: return ZugDatenFolgeKontakt5;
  default: return Keine();
  }
}

qint32 &TZugDaten::FolgeMagnetArt(int n) {
  switch (n) {
  case 1: return ZugDatenFolgeMagnetArt1;
  case 2: return ZugDatenFolgeMagnetArt2;
  case 3: return ZugDatenFolgeMagnetArt3;
  case 4: return ZugDatenFolgeMagnetArt4;
  case 5: return ZugDatenFolgeMagnetArt5;
  default: return Keine();
  }
}

qint32 &TZugDaten::FolgeschaltungBild(int n) {
  switch (n) {
  case 1: return ZugDatenFolgeschaltungBild1;
  case 2: return ZugDatenFolgeschaltungBild2;
  case 3: return ZugDatenFolgeschaltungBild3;
  case 4: return ZugDatenFolgeschaltungBild4;
  case 5: return ZugDatenFolgeschaltungBild5;
  default: return Keine();
  }
}

qint32 FolgeschaltungStellung(qint32 Bild) {
  return (Bild == 2 || Bild == 4 || Bild == 6 || Bild == 8) ? 1 : 0;
}

// ---------------------------------------------------------------- TFahrstrasse

TFahrstrasse::TFahrstrasse(THaltestelle *StartHaltestelle) : QObject(StartHaltestelle) {
  FahrstrasseLeeren();
}

THaltestelle *TFahrstrasse::Besitzer() const { return qobject_cast<THaltestelle *>(parent()); }

void TFahrstrasse::FahrstrasseLeeren() {
  FahrstrasseName.clear();
  FahrstrasseElementListe.clear();
  FahrstrasseWeichenListe.clear();
  AbfahrtBefehlListe.clear();
  FahrenBefehlListe.clear();
  AnkunftBefehlListe.clear();
  KontaktListe.fill(0);
  AnkunftSeite = 0;
  FahrstrasseAusgeblendet = true;
  StartMagnetArtikel = StartMagnetArtikelLeer;
}

qint32 TFahrstrasse::LetzterKontakt() const {
  for (int i = AnzahlFahrstrassenKontakte; i >= 1; --i)
    if (KontaktListe[i] != 0) return KontaktListe[i];
  return 0;
}

void TFahrstrasse::KontaktAnhaengen(qint32 Kontakt) {
  if (Kontakt == 0) return;
  int letzter = 0;
  for (int i = 1; i <= AnzahlFahrstrassenKontakte; ++i) {
    if (KontaktListe[i] == Kontakt) return;
    if (KontaktListe[i] != 0) letzter = i;
  }
  if (letzter < AnzahlFahrstrassenKontakte) KontaktListe[letzter + 1] = Kontakt;
}

TZugDaten *TFahrstrasse::ZugDatenVonZug(const TZug *Zug) const {
  if (!Zug) return nullptr;
  for (int i = int(ZugDatenListe.size()) - 1; i >= 0; --i) {
    TZugDaten *d = ZugDatenListe[i];
    if (d && d->Zug == Zug) return d;
  }
  return nullptr;
}

TZugDaten *TFahrstrasse::ZugDatenVonZugIndex(int ZugListenIndex) const {
  if (ZugListenIndex < 0 || ZugListenIndex >= ZugListe.size()) return nullptr;
  return ZugDatenVonZug(ZugListe[ZugListenIndex]);
}

TZugDaten *TFahrstrasse::ZugDatenSuchen(const QString &Name) const {
  for (int i = int(ZugDatenListe.size()) - 1; i >= 0; --i) {
    TZugDaten *d = ZugDatenListe[i];
    if (d && d->Name() == Name) return d;
  }
  return nullptr;
}

// ---------------------------------------------------------------- THaltestelle

bool ZugDatenGeaendert = false;
THaltestelle *DummyHaltestelle = nullptr;
THaltestelle *DummyWeiterHaltestelle = nullptr;

THaltestelle::THaltestelle(QWidget *Besitzer) : QFrame(Besitzer) {
  setObjectName(QStringLiteral("Keine Haltestelle"));
  setVisible(false);
}

THaltestelle::~THaltestelle() {
  // Whoever destroys a stop without taking it out of the list first must not leave it behind.
  HaltestelleListe.removeAll(this);
}

TFahrstrasse *THaltestelle::Fahrstrasse(int FahrstrasseNr) const {
  if (FahrstrasseNr < 0 || FahrstrasseNr >= FahrstrasseListe.size()) return nullptr;
  return FahrstrasseListe[FahrstrasseNr];
}

QList<TFahrstrasse *> THaltestelle::Fahrstrassen() const {
  QList<TFahrstrasse *> l;
  for (const auto &f : FahrstrasseListe)
    if (f) l.append(f);
  return l;
}

// ---------------------------------------------------------------- operations

TFahrstrasse *FahrstrasseHinzufugen(THaltestelle *Haltestelle, const QString &Name) {
  auto *f = new TFahrstrasse(Haltestelle);
  f->setObjectName(Name);
  f->FahrstrasseName = Name;
  f->AbfahrtSeite = 0;
  if (Haltestelle) {
    f->FahrstrasseNr = qint32(Haltestelle->FahrstrasseListe.size());
    f->StartHaltestelleNr = Haltestelle->HaltestelleNr;
    Haltestelle->FahrstrasseListe.append(f);
  }
  return f;
}

namespace {
// What the data of every train on a route start with, found once per route.
struct TZugDatenVorlage {
  explicit TZugDatenVorlage(TFahrstrasse *F) : Fahrstrasse(F), Route(F->objectName()), Letzter(F->LetzterKontakt()) {
    THaltestelle *start = F->Besitzer();
    if (!start) start = HaltestelleNachNr(F->StartHaltestelleNr);
    if (start) SoundOrt = start->HaltestelleSoundOrt;
  }
  TFahrstrasse *Fahrstrasse;
  QString Route;
  qint32 Letzter;
  std::optional<qint32> SoundOrt;
};

constexpr QLatin1StringView ZugDatenVorne("Zugdaten_");

TZugDaten *ZugDatenMachen(const TZugDatenVorlage &V, TZug *Zug) {
  auto *d = new TZugDaten(V.Fahrstrasse);
  d->Zug = Zug;
  d->ZugNr = Anbindung::ZugNr(Zug);
  // "Zugdaten_<route>_<ZugNr>", made in one buffer (20,000 of these are made when a large
  // project opens).
  char nr[12];
  const auto ende = std::to_chars(nr, nr + sizeof nr, d->ZugNr).ptr;
  QString name;
  name.reserve(ZugDatenVorne.size() + V.Route.size() + 1 + qsizetype(ende - nr));
  name += ZugDatenVorne;
  name += V.Route;
  name += QLatin1Char('_');
  name += QLatin1StringView(nr, qsizetype(ende - nr));
  d->NameSetzen(name);
  d->ZugDatenStarttempo = Anbindung::MaxSpeed(Zug);
  d->ZugDatenStartkontakt = V.Fahrstrasse->KontaktListe[1];
  d->ZugDatenZielkontakt = V.Letzter;
  d->ZugDatenFreigabekontakt = d->ZugDatenZielkontakt;
  d->ZugDatenFreigabeBesetzt = true;
  if (V.SoundOrt) d->ZugDatenSoundOrt = *V.SoundOrt;
  V.Fahrstrasse->ZugDatenListe.append(d);
  return d;
}
} // namespace

TZugDaten *ZugDatenHinzufugen(TFahrstrasse *Fahrstrasse, TZug *Zug) {
  if (!Fahrstrasse) return nullptr;
  return ZugDatenMachen(TZugDatenVorlage(Fahrstrasse), Zug);
}

void ZugDatenHinzufugen(TFahrstrasse *Fahrstrasse, const QList<TZug *> &Zuege) {
  if (!Fahrstrasse) return;
  const TZugDatenVorlage v(Fahrstrasse);
  qsizetype n = 0;
  for (TZug *z : Zuege) n += z ? 1 : 0;
  Fahrstrasse->ZugDatenListe.reserve(Fahrstrasse->ZugDatenListe.size() + n);
  for (TZug *z : Zuege)
    if (z) ZugDatenMachen(v, z);
}

bool IstZugDatenName(QStringView Name, QStringView Route, qint32 ZugNr) {
  if (!Name.startsWith(ZugDatenVorne)) return false;
  Name = Name.mid(ZugDatenVorne.size());
  if (!Name.startsWith(Route)) return false;
  Name = Name.mid(Route.size());
  if (Name.isEmpty() || Name[0] != QLatin1Char('_')) return false;
  char nr[12];
  const auto ende = std::to_chars(nr, nr + sizeof nr, ZugNr).ptr;
  return Name.mid(1) == QLatin1StringView(nr, qsizetype(ende - nr));
}

void FahrstrasseMarkieren(TFahrstrasse *Fahrstrasse, bool Markieren) {
  if (!Fahrstrasse) return;
  for (const FahrstrasseElement &s : Fahrstrasse->FahrstrasseElementListe) {
    if (s.PosX < 1 || s.PosX > GleisBildSpalten || s.PosY < 1 || s.PosY > GleisBildZeilen) continue;
    TGleisBildElement *e = GleisBild[s.PosX][s.PosY];
    if (!e) continue;
    Anbindung::FahrstrasseStellungSetzen(e, s.FahrstrasseStellung);
    if (s.Aktiv) Anbindung::SetFahrstrasseGesetzt(e, Markieren);
  }
}

void FahrtrichtungWechseln(THaltestelle *Haltestelle) {
  if (!Haltestelle) return;
  Haltestelle->Fahrtrichtung = Haltestelle->Fahrtrichtung == 1 ? 0 : 1;
}

THaltestelle *HaltestelleNachNr(qint32 HaltestelleNr) {
  if (HaltestelleNr < 0 || HaltestelleNr >= HaltestelleListe.size()) return nullptr;
  return HaltestelleListe[HaltestelleNr];
}

TFahrstrasse *FahrstrasseNachNr(qint32 HaltestelleNr, qint32 FahrstrasseNr) {
  THaltestelle *h = HaltestelleNachNr(HaltestelleNr);
  return h ? h->Fahrstrasse(FahrstrasseNr) : nullptr;
}
