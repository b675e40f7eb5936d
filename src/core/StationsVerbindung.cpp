#include "core/StationsVerbindung.h"

#include "core/Ablehnungen.h"
#include "plattform/DienstPlatz.h"
#include "plattform/HauptThread.h"

#include <map>
#include <tuple>
#include <utility>

namespace {

TDienstPlatz<TStationsVerbindungDienst> GPlatz;
TStationsVerbindung GZustand = TStationsVerbindung::OhneStation;
bool GWartetAufGo = false; // the link is down and what is held waits for the station's Go
bool GNachholenGemeldet = false; // this outage's held entries are about to go out (the run time was told)

enum class TArt { Schritt, Lok, Magnetartikel };

struct TGehalten {
  TGehaltenId Id = 0;
  TArt Art = TArt::Schritt;
  qint32 Nr = 0;
  const void *Besitzer = nullptr;
  TLokZustand Lok;
  qint32 Stellung = 0;
  std::function<void()> Aktion; // a step
  std::function<void(const TLokZustand &)> LokSenden;
  std::function<void(qint32)> MagnetSenden;
  std::function<void()> Verworfen;
};

// The order they go out: the run time's stops first, then by the newest command (the id breaks a
// tie, which only a caller's own order number can make).
using TPlatz = std::tuple<int, quint64, TGehaltenId>;
std::map<TPlatz, TGehalten> GGehalten;
std::map<TGehaltenId, TPlatz> GNachId;
std::map<std::pair<TArt, qint32>, TGehaltenId> GNachObjekt;
TGehaltenId GLetzteId = 0;
quint64 GReihe = 0;

TGehalten Herausnehmen(std::map<TPlatz, TGehalten>::iterator I) {
  TGehalten G = std::move(I->second);
  GGehalten.erase(I);
  GNachId.erase(G.Id);
  if (G.Art != TArt::Schritt) GNachObjekt.erase({G.Art, G.Nr});
  return G;
}

// Takes out the entry held for the object; its Verworfen runs once it is out.
void ObjektVerwerfen(TArt Art, qint32 Nr) {
  const auto O = GNachObjekt.find({Art, Nr});
  if (O == GNachObjekt.end()) return;
  const TGehalten G = Herausnehmen(GGehalten.find(GNachId.at(O->second)));
  if (G.Verworfen) G.Verworfen();
}

TGehaltenId Einreihen(TGehalten G, bool Vorrang, quint64 Reihe) {
  G.Id = ++GLetzteId;
  const TPlatz Platz{Vorrang ? 0 : 1, Reihe ? Reihe : StationsBefehlReihe(), G.Id};
  GNachId[G.Id] = Platz;
  if (G.Art != TArt::Schritt) GNachObjekt[{G.Art, G.Nr}] = G.Id;
  const TGehaltenId Id = G.Id;
  GGehalten.emplace(Platz, std::move(G));
  return Id;
}

const TGehalten *Gehalten(TArt Art, qint32 Nr) {
  const auto O = GNachObjekt.find({Art, Nr});
  if (O == GNachObjekt.end()) return nullptr;
  return &GGehalten.at(GNachId.at(O->second));
}

void Senden(const TGehalten &G) {
  switch (G.Art) {
  case TArt::Schritt:
    if (G.Aktion) G.Aktion();
    break;
  case TArt::Lok:
    if (G.LokSenden) G.LokSenden(G.Lok);
    break;
  case TArt::Magnetartikel:
    if (G.MagnetSenden) G.MagnetSenden(G.Stellung);
    break;
  }
}

} // namespace

TStationsVerbindungDienst &StationsVerbindungDienst() { return GPlatz.Aktiv(); }

TStationsVerbindungDienst *StationsVerbindungDienstSetzen(TStationsVerbindungDienst *Dienst) {
  return GPlatz.Setzen(Dienst);
}

TStationsVerbindung StationsVerbindung() { return GZustand; }

bool StationsVerbindungUnten() { return GZustand == TStationsVerbindung::Unten; }

void StationsVerbindungWartetAufGoMelden(bool Wartet) {
  HauptThreadPruefen();
  GWartetAufGo = Wartet;
}

bool StationsVerbindungWartetAufGo() { return GWartetAufGo && GZustand == TStationsVerbindung::Unten; }

void StationsVerbindungNachholenMelden(bool MitPower, bool ZustandBehalten) {
  HauptThreadPruefen();
  if (GZustand != TStationsVerbindung::Unten || GNachholenGemeldet) return;
  GNachholenGemeldet = true;
  StationsVerbindungDienst().VerbindungNachholen(MitPower, ZustandBehalten);
}

void StationsVerbindungMelden(bool Oben) {
  HauptThreadPruefen();
  GWartetAufGo = false;
  const TStationsVerbindung Neu = Oben ? TStationsVerbindung::Oben : TStationsVerbindung::Unten;
  if (GZustand == Neu) return;
  // what the run time sends again is held while the link is still down
  if (Oben) StationsVerbindungNachholenMelden(false, false);
  GZustand = Neu;
  GNachholenGemeldet = false;
  if (!Oben) {
    AblehnungenVergessen(); // a refusal ends with the link
    StationsVerbindungDienst().VerbindungUnten();
    return;
  }
  // In their order; one may hold a new one if the link goes down meanwhile.
  while (GZustand == TStationsVerbindung::Oben && NaechstenGehaltenenSenden()) {
  }
  if (GZustand == TStationsVerbindung::Oben) StationsVerbindungDienst().VerbindungOben();
}

quint64 StationsBefehlReihe() { return ++GReihe; }

void LokBefehlAnwenden(TLokZustand &Zustand, const TLokBefehl &Befehl) {
  using A = TLokBefehl::TArt;
  switch (Befehl.Art) {
  case A::Speed: Zustand.Speed = Befehl.Wert; break;
  case A::Umkehren:
    Zustand.Richtung = Zustand.Richtung == 1 ? 0 : 1;
    Zustand.Speed = 0;
    break;
  case A::Richtung:
    Zustand.Richtung = Befehl.Wert;
    Zustand.Speed = 0;
    break;
  case A::FunktionSetzen:
  case A::FunktionUmschalten: {
    if (Befehl.Wert < 0 || Befehl.Wert >= qint32(Zustand.Funktion.size())) break;
    bool &F = Zustand.Funktion[size_t(Befehl.Wert)];
    F = Befehl.Art == A::FunktionSetzen ? Befehl.An : !F;
    Zustand.FunktionenGeschaltet |= 1u << Befehl.Wert;
    break;
  }
  }
}

namespace {
TLokBefehlGeben *GGegeben = nullptr; // the outermost scope of the command being given
} // namespace

TLokBefehlGeben::TLokBefehlGeben(const TLokBefehl &Befehl, std::optional<TLokZustand> Vorher)
    : TLokBefehlGeben(std::vector<TLokBefehl>{Befehl}, std::move(Vorher)) {}

TLokBefehlGeben::TLokBefehlGeben(std::vector<TLokBefehl> Befehle, std::optional<TLokZustand> Vorher)
    : FBefehle(std::move(Befehle)), FVorher(std::move(Vorher)) {
  HauptThreadPruefen();
  FAussen = GGegeben == nullptr;
  if (FAussen) GGegeben = this;
}

TLokBefehlGeben::~TLokBefehlGeben() {
  if (FAussen) GGegeben = nullptr;
}

const std::vector<TLokBefehl> *GegebenerLokBefehl() { return GGegeben ? &GGegeben->FBefehle : nullptr; }

const TLokZustand *GegebenerLokBefehlVorher() {
  return GGegeben && GGegeben->FVorher ? &*GGegeben->FVorher : nullptr;
}

void GegebenenLokBefehlVerwerfen() {
  if (GGegeben) GGegeben->FVerworfen = true;
}

TGehaltenId LokBefehlHalten(qint32 Lok, const TLokZustand &Zustand, std::function<void(const TLokZustand &)> Senden,
                            std::function<void()> Verworfen, bool Vorrang, quint64 Reihe, const void *Besitzer) {
  HauptThreadPruefen();
  // A held stop stays one (and keeps its place before the rest) while the newer command leaves
  // the speed at 0.
  if (const auto O = GNachObjekt.find({TArt::Lok, Lok}); O != GNachObjekt.end())
    Vorrang = Vorrang || (std::get<0>(GNachId.at(O->second)) == 0 && Zustand.Speed == 0);
  ObjektVerwerfen(TArt::Lok, Lok);
  TGehalten G;
  G.Art = TArt::Lok;
  G.Nr = Lok;
  G.Besitzer = Besitzer;
  G.Lok = Zustand;
  G.LokSenden = std::move(Senden);
  G.Verworfen = std::move(Verworfen);
  return Einreihen(std::move(G), Vorrang, Reihe);
}

const TLokZustand *GehaltenerLokZustand(qint32 Lok) {
  const TGehalten *G = Gehalten(TArt::Lok, Lok);
  return G ? &G->Lok : nullptr;
}

TGehaltenId MagnetartikelBefehlHalten(qint32 Nr, qint32 Stellung, std::function<void(qint32)> Senden,
                                      std::function<void()> Verworfen, quint64 Reihe, const void *Besitzer) {
  HauptThreadPruefen();
  ObjektVerwerfen(TArt::Magnetartikel, Nr);
  TGehalten G;
  G.Art = TArt::Magnetartikel;
  G.Nr = Nr;
  G.Besitzer = Besitzer;
  G.Stellung = Stellung;
  G.MagnetSenden = std::move(Senden);
  G.Verworfen = std::move(Verworfen);
  return Einreihen(std::move(G), false, Reihe);
}

const qint32 *GehalteneStellung(qint32 Nr) {
  const TGehalten *G = Gehalten(TArt::Magnetartikel, Nr);
  return G ? &G->Stellung : nullptr;
}

bool LokBefehlVerwerfen(qint32 Lok) {
  if (!GNachObjekt.count({TArt::Lok, Lok})) return false;
  ObjektVerwerfen(TArt::Lok, Lok);
  return true;
}

bool MagnetartikelBefehlVerwerfen(qint32 Nr) {
  if (!GNachObjekt.count({TArt::Magnetartikel, Nr})) return false;
  ObjektVerwerfen(TArt::Magnetartikel, Nr);
  return true;
}

TGehaltenId StationsBefehl(std::function<void()> Aktion) {
  HauptThreadPruefen();
  if (!Aktion) return 0;
  if (!StationsVerbindungUnten()) {
    Aktion();
    return 0;
  }
  TGehalten G;
  G.Aktion = std::move(Aktion);
  return Einreihen(std::move(G), false, 0);
}

void StationsBefehlVerwerfen(TGehaltenId Id) {
  if (Id == 0) return;
  const auto P = GNachId.find(Id);
  if (P == GNachId.end()) return;
  Herausnehmen(GGehalten.find(P->second));
}

void GehalteneDesBesitzersVerwerfen(const void *Besitzer) {
  if (!Besitzer) return;
  for (auto I = GGehalten.begin(); I != GGehalten.end();) {
    auto Naechster = std::next(I);
    if (I->second.Besitzer == Besitzer) Herausnehmen(I);
    I = Naechster;
  }
}

bool NaechstenGehaltenenSenden() {
  HauptThreadPruefen();
  if (GGehalten.empty()) return false;
  const TGehalten G = Herausnehmen(GGehalten.begin());
  Senden(G);
  return true;
}

int GehalteneStationsBefehle() { return int(GGehalten.size()); }

void StationsVerbindungZuruecksetzen() {
  GZustand = TStationsVerbindung::OhneStation;
  GWartetAufGo = false;
  GNachholenGemeldet = false;
  GGehalten.clear();
  GNachId.clear();
  GNachObjekt.clear();
  AblehnungenVergessen();
}
