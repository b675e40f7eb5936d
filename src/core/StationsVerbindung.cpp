#include "core/StationsVerbindung.h"

#include "core/Ablehnungen.h"
#include "plattform/DienstPlatz.h"
#include "plattform/HauptThread.h"

#include <QList>

#include <utility>

namespace {

TDienstPlatz<TStationsVerbindungDienst> GPlatz;
TStationsVerbindung GZustand = TStationsVerbindung::OhneStation;

struct TGehalten {
  TGehaltenId Id = 0;
  std::function<void()> Aktion;
};
QList<TGehalten> GGehalten;
TGehaltenId GLetzteId = 0;

} // namespace

TStationsVerbindungDienst &StationsVerbindungDienst() { return GPlatz.Aktiv(); }

TStationsVerbindungDienst *StationsVerbindungDienstSetzen(TStationsVerbindungDienst *Dienst) {
  return GPlatz.Setzen(Dienst);
}

TStationsVerbindung StationsVerbindung() { return GZustand; }

bool StationsVerbindungUnten() { return GZustand == TStationsVerbindung::Unten; }

void StationsVerbindungMelden(bool Oben) {
  HauptThreadPruefen();
  const TStationsVerbindung Neu = Oben ? TStationsVerbindung::Oben : TStationsVerbindung::Unten;
  if (GZustand == Neu) return;
  GZustand = Neu;
  if (!Oben) {
    AblehnungenVergessen(); // a refusal ends with the link
    StationsVerbindungDienst().VerbindungUnten();
    return;
  }
  // In the order they fell due; an action may hold a new one if the link goes down meanwhile.
  while (!GGehalten.isEmpty() && GZustand == TStationsVerbindung::Oben) {
    const TGehalten g = GGehalten.takeFirst();
    if (g.Aktion) g.Aktion();
  }
  if (GZustand == TStationsVerbindung::Oben) StationsVerbindungDienst().VerbindungOben();
}

TGehaltenId StationsBefehl(std::function<void()> Aktion) {
  HauptThreadPruefen();
  if (!Aktion) return 0;
  if (!StationsVerbindungUnten()) {
    Aktion();
    return 0;
  }
  GGehalten.append({++GLetzteId, std::move(Aktion)});
  return GLetzteId;
}

void StationsBefehlVerwerfen(TGehaltenId Id) {
  if (Id == 0) return;
  GGehalten.removeIf([Id](const TGehalten &g) { return g.Id == Id; });
}

int GehalteneStationsBefehle() { return int(GGehalten.size()); }

void StationsVerbindungZuruecksetzen() {
  GZustand = TStationsVerbindung::OhneStation;
  GGehalten.clear();
  AblehnungenVergessen();
}
