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
// else happens. The route run time is asked
// and told through THaltestellenDienst.
void BlockAnzeigeSignalTasteMitHaltestelle(TGleisBildElement *Element, int Tag);
