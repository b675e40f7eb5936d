#pragma once
// The run of a train over a route from its start stop A to its destination stop B: the check, the
// setting, the start, the arrival, the release at B, the end of B's waiting time, and the cancel.
// The commands that wait for a contact go to the train-control queues (ZugsteuerungForm.h); without
// that window they are dropped.
//
// One run: set (route 1, A 1, B 3) -> started (route 2, A 2, train status 2, turnouts locked) ->
// target reached (the train worker's "Ziel": ZugIstAngekommen queues the arrival commands) ->
// release command (train status 3, the train on B's display, route 0, marks removed, stops file
// written, stop worker started) -> waiting time over (UpdateHaltestelle: A's reservation lifted, B
// ready, train status 0, the next route offered on B's signal).
//
// Threading: main thread only; the stop worker is a one-shot job of the time base.

#include "core/FahrstrassenBefehl.h"
#include "haltestellen/HaltestellenFormat.h"
#include "plattform/Zeitbasis.h"

#include <QString>
#include <QStringList>

class TFahrstrasse;
class TGleisBildElement;
class TZug;

// Clears Gruende and adds every reason against running the route now (empty: it may run). A
// start stop that does not exist leaves the list empty. A start contact of 0 or above 96 counts
// as not occupied; a missing destination gives "Zielhaltestelle nicht vorhanden", a start or
// destination stop without a block display "Haltestelle ohne Blockanzeige : <name>". While route
// starts are refused (FahrstrasseStartSperre) that reason comes first.
void FahrstrasseMoeglich(TFahrstrasse *Fahrstrasse, QStringList &Gruende);
// Marks the route, shows it on the stops' signal buttons and builds its command lists from
// AktuelleZugDaten.
void FahrstrasseSetzen(TFahrstrasse *Fahrstrasse);
// Rebuilds the three command lists from AktuelleZugDaten (empty lists without them). Train
// commands carry the train's current ZugIndex.
void BefehlListenErstellen(TFahrstrasse *Fahrstrasse);
// Starts the train standing on the start stop's display: sound (unless OhneSound), A's signal, the
// turnouts 10 ms apart, the departure commands, then the queued rest. Nothing without a train, and
// nothing while route starts are refused (FahrstrasseStartGesperrt, told once).
// While the station refuses a turnout or double slip of the route (core/Ablehnungen.h), the start
// first sends the route's turnouts, 10 ms apart, and waits for the station's answers: once it has
// carried out every refused one, the start goes on as above (its turnouts not sent again); refused
// again, or no answer within the refusing link's answer deadline, the route is released quietly
// (no signal, no drive command: FahrstrassenMagnetAbgelehnt; without an answer the plan shows
// the turnout as it was before the try, the reason "keine Antwort der Zentrale"). Meanwhile the
// route stays set,
// locked and reserved, and a start of it does nothing (FahrstrasseStartWartet).
void FahrstrasseStarten(TFahrstrasse *Fahrstrasse, bool OhneSound);
// The route's start waits for the station's answers to its refused turnouts.
bool FahrstrasseStartWartet(const TFahrstrasse *Fahrstrasse);
// A turnout or double slip of the route between its ends is refused by the station now
// (core/Ablehnungen.h): a start of it would first wait for the station's answers.
bool FahrstrasseWeicheAbgelehnt(const TFahrstrasse *Fahrstrasse);
// The route last offered or set at the signal of block display Anzeige on side Seite (0 left,
// 1 right; the start stop's departure side), nullptr for none or once it is gone. The signal
// button reads it (BlockAnzeigeFahrstrasse.h): while a turnout of it is refused, no click turns
// that signal green.
TFahrstrasse *FahrstrasseAmSignal(const TGleisBildElement *Anzeige, int Seite);
// The target command stopped the train: the arrival commands and the purge of A are queued.
void ZugIstAngekommen(TFahrstrasse *Fahrstrasse);
// The train worker's arrival report for route (HaltestelleNr, FahrstrasseNr): ZugIstAngekommen
// only while that route's FahrstrasseZustand is 2 (started).
void FahrstrasseZugIstAngekommen(qint32 HaltestelleNr, qint32 FahrstrasseNr);
// Releases the route after arrival: A's signals to stop and its offers cleared, pieces unlocked,
// marks removed.
void FahrstrasseFreigeben(TFahrstrasse *Fahrstrasse);
// The release command (kind 30) of the low-priority queue: the train moves from A's display to
// B's, the route is released, the stops file written and the stop worker started. A train taken
// off A's display by hand: the route is released, A's reservation lifted, B made ready, a red
// log-book line, no train moved, no worker.
void AnkunftFreigeben(const TFahrstrassenBefehl &Befehl);
// Cancels the set or started route of its start stop. A started route also stops its train and
// resets the destination stop.
void ReservierungAufheben(TFahrstrasse *Fahrstrasse);
// Every piece stands in its route position, is free (the piece of Kontakt aside) and is not in a
// route. Pieces whose stored Stellung is 99 are not compared for position.
bool FahrstrasseBereit(TFahrstrasse *Fahrstrasse, qint32 Kontakt);
// ZugDatenAktiv of the route's data whose train has that ZugName (the last match), false for none.
bool FahrstrasseFuerZugAktiv(TFahrstrasse *Fahrstrasse, const QString &ZugName);
// 3 when the next piece's PosX is greater, 7 when smaller, 0 when equal.
qint32 FahrtrichtungBestimmen(const FahrstrasseElement &Element, const FahrstrasseElement &Naechstes);
// The end of B's waiting time, in the main thread.
void UpdateHaltestelle(qint32 ZielHaltestelleNr, qint32 StartHaltestelleNr, qint32 ZugIndex,
                       qint32 WendenBeiAnkunft);
// Sets and starts the route for Zug when the route has active data for it (looked up by the train):
// reservation, AktuelleZugDaten, set, status 1, A occupied, start, status 2, LetzteHaltestelle /
// LetzteFahrstrasse, tracking row. Without active data, or while route starts are refused
// (FahrstrasseStartGesperrt, told once), nothing is reserved and false is returned. A start that
// waits for the station's answers (FahrstrasseStartWartet) leaves the train at status 1.
bool FahrstrasseMitZugStarten(TFahrstrasse *Fahrstrasse, TZug *Zug);

// ---- the station's link (core/StationsVerbindung.h), as the train control reports it here
// Why no route may start now, empty when one may: the project's station link is down ("Keine
// Verbindung zur Zentrale"; "Anmeldung an der Zentrale läuft noch" while the station has reported
// the connection and its log-on is not done; "Gehaltene Befehle warten auf Go der Zentrale" when
// the log-on is done and what is held waits for the station's track power,
// StationsVerbindungWartetAufGo), or routes it interrupted wait for the station's Go.
// FahrstrasseMoeglich gives it as its first reason.
QString FahrstrasseStartSperre();
// The station reported the connection (WM_VERBUNDEN: Laeuft true) or its end (WM_GETRENNT,
// WM_VERBINDENERROR); the link's reports (down, up) end it too.
void FahrstrassenAnmeldungGemeldet(bool Laeuft);
// True when a route start is refused now. With Melden the refusal is told once per reason and
// outage: a log-book line (style 1) and the status bar, kept there against the station's reports
// until the link is up (FahrstrassenVerbindungOben) or the interrupted routes go on; the status
// bar then shows what it would show without it, unless another text has replaced it meanwhile.
bool FahrstrasseStartGesperrt(bool Melden);
// The link went down: every started route (FahrstrasseZustand 2) is remembered as interrupted and
// the station's power counts as unknown (off).
void FahrstrassenVerbindungUnten();
// The log-on is done and what is held is about to go out (core/StationsVerbindung.h). After a
// silence over which the station kept its state the interrupted routes go on as they are, nothing
// sent again. Else, with the power on, or with what is held going out only with it (MitPower):
// each interrupted route that is still started and whose target command has not fired goes on
// with what is held: its turnouts, then its train's speed (as FahrstrassenFortsetzen gives it),
// each in the place of what is held for it; a train the user or a sequence gave a speed or
// direction command after the cut (TZug::BenutzerBefehlReihe) keeps what is held for it instead
// (that command, and over it what the route made due later), after the turnouts. Power off: their trains are held at speed 0, the
// routes go on with the Go.
void FahrstrassenVerbindungNachholen(bool MitPower, bool ZustandBehalten);
// The log-on is done and what was held has gone out. Power off: the trains of the interrupted
// routes wait at speed 0 until the Go; power on: what is still interrupted goes on at once.
void FahrstrassenVerbindungOben();
// The station reported its power (the bus's WM_RECIEVE_POWERON / OFF); on after the log-on, the
// interrupted routes go on.
void FahrstrassenPowerGemeldet(bool An);
// Each interrupted route that is still started and whose target command has not fired goes on:
// its turnouts are set again, 10 ms apart, then its train gets the speed of the last of its
// speed commands that fired (the start speed when none has), unless the user or a sequence gave
// the train a speed or direction command after the cut: then it keeps the state that left. Then route starts are allowed again.
void FahrstrassenFortsetzen();

// ---- the station's answers (WM_MAG_ABGELEHNT / WM_MAG_ANGENOMMEN / WM_LOK_ABGELEHNT of
// core/Bus.h), as train control reports them here
// The station refused the newest switching command of accessory Nr: every route that is set or
// started and has a turnout or double slip of that number between its ends is cancelled as
// ReservierungAufheben does (a started route's train at speed 0 at once, A's signals at stop, the
// route released, its queued commands gone; a start that waits for the station's answers ends
// there, so nothing was sent for its train), marked with the turnout and the reason
// (TFahrstrasse::AbgelehnteWeiche), its train back to status 0 and out of automatic operation, so
// automatic mode may try it again on a later tick. The log book (style 1) names the turnout by
// its number, the routes and the station's reason once per refusal episode and route
// (core/Ablehnungen.h); the status bar shows it, kept against the signal reports, and a later try
// of the route that the station refuses again leaves it there. A refusal that reaches the program
// while a route start is switching is handled right after that start.
void FahrstrassenMagnetAbgelehnt(qint32 Nr, const QString &Grund);
// The station carried out a switching command of accessory Nr: a start that waited for it goes on
// once the station has carried out its other refused turnouts too.
void FahrstrassenMagnetAngenommen(qint32 Nr);
// The station refused a driving command of the locomotive with that address (another participant
// drives it): a train of that address in a set or started route leaves automatic operation
// (ZugAutomatic and AutomaticAktiv off); the route stays set and locked and ends as usual. The log
// book and the status bar name the train, the route and the reason once per refusal episode.
void FahrstrassenLokAbgelehnt(qint32 Adresse, const QString &Grund);

// The stop worker: sleeps WarteZeit ms on the time base, then runs UpdateHaltestelle and frees
// itself; due while the station's link is down, it runs after the next log-on.
class TThreatHaltestelle {
public:
  TThreatHaltestelle() = default;
  ~TThreatHaltestelle();
  TThreatHaltestelle(const TThreatHaltestelle &) = delete;
  TThreatHaltestelle &operator=(const TThreatHaltestelle &) = delete;

  qint32 ZielHaltestelleNr = KeinIndex;
  qint32 StartHaltestelleNr = KeinIndex;
  qint32 WarteZeit = 0; // ms
  qint32 ZugIndex = -1;
  qint32 WendenBeiAnkunft = 0;

  void Start();

private:
  TZeitBasis::JobId FJob = 0;
  quint64 FGehalten = 0; // the held action's id (core/StationsVerbindung.h)
};
