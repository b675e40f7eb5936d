#pragma once
// Routes found on the track diagram: the tracer walks from a stop's block display in a direction
// of travel over the elements' neighbour links, piece by piece, with each symbol's geometry
// (gleisbild/GleisBildArten.h, GleisBildWeg) and each turnout's current position, until it reaches
// another stop's display or the track ends; every piece passed becomes a FahrstrasseElement.
//
// The new-route search runs the tracer from one stop on both sides again and again, each time
// flipping one remembered turnout (or double slip, or crossing) to position 1, so that every way
// out of the stop is tried, and keeps the routes found as candidates of its work stop
// (DummyHaltestelle). The continuation search does the same from the stop a chosen candidate
// arrives at and keeps its candidates in a second work stop (DummyWeiterHaltestelle), never in
// that stop's own FahrstrasseListe; each continuation gets its contacts and, per train, its
// train data.
//
// A search leaves the diagram as it found it: it saves every element's position first, sets the
// positions without sending while it walks, and puts every one back without sending at its end;
// nothing reaches the command station. Every walk ends: a walk that meets a (cell, entering
// direction) pair a second time ends there without a route, so a track circle without a block
// display does not run for ever. A piece sequence (cells and FahrstrasseStellung in order) found
// a second time in one search is offered once.
//
// Threading: main thread only.

#include "core/Daten.h"

#include <QPointer>
#include <QString>

class TGleisBildElement;
class TFahrstrasse;
class THaltestelle;

// ---- search state (main thread only; FahrstrassenPuffer2/3 and their flags are in core/Daten.h)
// The route being built by the new-route search (FahrstrassenPuffer2Aktiv set) and by the
// continuation search (FahrstrassenPuffer3Aktiv set).
extern QPointer<TFahrstrasse> NeueFahrstrasse;
extern QPointer<TFahrstrasse> WeiterFahrstrasse;
extern qint32 SuchSchritte;     // pieces recorded in the current walk
extern bool SuchZielGefunden;   // the walk reached a stop
extern bool SuchSackgasse;      // the walk ended in a dead end
extern qint32 SuchRunden;       // walks still to run on the current side
// The stop the continuations are searched from (set by the stops editor's new-route panel).
extern QPointer<THaltestelle> FahrstrasseErweitern;

// Remembered cells per side; a cell beyond the 20th is not remembered (its branch is not tried).
constexpr int FahrstrassenPufferGroesse = 20;

// Remembers the cell in the list of the running search (FahrstrassenPuffer2 or 3, by the flags)
// unless it is there already or all 20 entries are used.
void WeicheMerken(qint32 Spalte, qint32 Zeile);

// Records the element as the next piece of the route being built and walks on; D is the
// direction in which the train enters it. Nothing without a search running.
void FahrstrasseVerfolgen(TGleisBildElement *Element, int D);

// The stop that owns the route being built already owns a route of that component name.
bool FahrstrasseVorhanden(const QString &Name);

// The new-route search run on the work stop Arbeit (DummyHaltestelle): its earlier candidates are
// destroyed, it takes Gewaehlt's block display, and every route found leaving Gewaehlt on either
// side becomes one of its routes, named "Fahrstrasse_Nach_<destination>_<k>", inactive, without
// contacts. A stop without a block display walks nothing. Then the stops editor is asked to show
// the candidates (THaltestellenDienst::NeueFahrstrassenAnzeigen).
void NeueFahrstrassenSuchen(THaltestelle *Arbeit, THaltestelle *Gewaehlt);

// The continuation search from stop S (FahrstrasseErweitern) into the work stop Arbeit
// (DummyWeiterHaltestelle): Arbeit's earlier candidates are destroyed, it takes S's block display
// and start sound output, and every route found leaving S becomes one of Arbeit's routes with its
// contacts (the pieces' current elements, in order, each once) and the train data of every train
// of ZugListe. S's own routes stay untouched. Then the stops editor is asked to show the
// continuations and disable "&Fahrstrasse erweitern" (THaltestellenDienst::WeiterFahrstrassenAnzeigen).
void WeiterFahrstrassenSuchen(THaltestelle *Arbeit, THaltestelle *S);
