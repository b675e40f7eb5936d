#pragma once
// The stops' part of a block display's signal buttons: the routes a click sets and starts. The
// track elements reach it through TGleisBildDienst::SignalTasteMitHaltestelle, answered by
// THaltestellenGleisBildDienst (HaltestellenGleisBild.h).
//
// Threading: main thread only.

class TGleisBildElement;

// The stop part of a signal click in operation with SignalSchalten, after the clicked signal was
// toggled (Tag 0 left, 1 right): sets and starts the offered route of that signal, withdraws an
// offer that cannot be set ("<name> ist nicht mehr frei !!"), or starts the stop's reserved
// route. Needs a train on the display; without one the toggle is all. While route starts are
// refused (FahrstrasseStartGesperrt, told once) the toggle is undone without a command and nothing
// else happens. The route run time is asked and told through THaltestellenDienst.
void BlockAnzeigeSignalTasteMitHaltestelle(TGleisBildElement *Element, int Tag);
// Whether the click on that signal button is not to toggle the signal: a start of a route of the
// display's stop waits for the station's answers, or the route the click sets and starts (the
// offer, free and with data for the display's train, or the stop's reserved route) has a turnout
// the station refuses (FahrstrasseWeicheAbgelehnt), so its start gives the go once the station
// carried the turnouts out, and refused again no go reaches the station. With nothing to start
// (no train on the display, or the start released by the refusal), true for a signal at stop while
// the route last offered or set at it (FahrstrasseAmSignal) has a turnout the station refuses: no
// click turns it green, a click to stop still toggles. False while route starts are refused, and for an offer that
// cannot be set (the click's toggle stays, as for any click).
bool BlockAnzeigeSignalTasteWartet(TGleisBildElement *Element, int Tag);
