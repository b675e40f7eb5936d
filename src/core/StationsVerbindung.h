#pragma once
// The link to the project's command station as the layout's run time sees it.
//
// The station kernel reports its link down when a connection is asked for, and when it is lost or
// closed; it reports it up when its log-on is done. Before the first report no station is in play
// (a project run without one): nothing is held and nothing is refused.
//
// While the link is down, an action of the run time that sends to the station (a train worker's
// speed or function, a brake command, an accessory worker) is held here, in the order it fell due,
// instead of going nowhere. When the link is up again the held actions run first, in that order,
// and then the run time hears that the link is back (TStationsVerbindungDienst, installed by the
// train control), so it may resume what was under way and start routes again. A link that goes
// down also ends what the station refused (core/Ablehnungen.h).
//
// Threading: main thread only.

#include <QtGlobal>

#include <functional>

enum class TStationsVerbindung { OhneStation, Unten, Oben };

class TStationsVerbindungDienst {
public:
  virtual ~TStationsVerbindungDienst() = default;
  // The link went down (from up, or from no station at all) — train control (now).
  virtual void VerbindungUnten() {}
  // The log-on is done and the held actions have run — train control (now).
  virtual void VerbindungOben() {}
};

// The installed service, or a default one that does nothing.
TStationsVerbindungDienst &StationsVerbindungDienst();
// Installs a service; nullptr goes back to the default. Returns the one installed before.
TStationsVerbindungDienst *StationsVerbindungDienstSetzen(TStationsVerbindungDienst *Dienst);

// The kernels' report: Oben false when a connection is asked for, lost or closed; true when the
// log-on is done. A report of the state already in force changes nothing.
void StationsVerbindungMelden(bool Oben);
TStationsVerbindung StationsVerbindung();
// A station is in play and its link is not up.
bool StationsVerbindungUnten();

using TGehaltenId = quint64;
// Runs Aktion now (returns 0), or, while the link is down, holds it until the link is up again
// (returns its id, never 0).
TGehaltenId StationsBefehl(std::function<void()> Aktion);
// A held action whose owner is gone: it is dropped without running.
void StationsBefehlVerwerfen(TGehaltenId Id);
// The number of held actions.
int GehalteneStationsBefehle();
// A program start: no station in play and nothing held (what a run before left goes).
void StationsVerbindungZuruecksetzen();
