#pragma once
// The stop section of the trains file on the stops' side: which trains each stop allows
// (THaltestelle::HaltestelleZuge). The trains file reads and writes it through
// FahrzeugDienst(); the frame answers with these.
//
// Threading: main thread only.

#include <QList>

struct TZugDateiHaltestelle;

// Each stop of HaltestelleListe named in the file (component name, any case; the first match)
// takes each listed address for which a panel exists (the last in ZugListe with that Adresse),
// unless it already holds a train with that address. Stops and addresses without a match are
// skipped.
void HaltestellenZugeUebernehmen(const QList<TZugDateiHaltestelle> &Haltestellen);

// One entry per stop in HaltestelleListe order: its component name and its allowed trains
// (address and name); emptied entries of a stop's list are left out.
QList<TZugDateiHaltestelle> HaltestellenZuge();
