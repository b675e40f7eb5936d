#pragma once
// The fuzz targets: each takes any bytes and hands them to one of the program's real readers or
// parsers. A target aborts (so the fuzzer reports it) when a reader breaks its own promise: a
// file that a failed read must leave alone was changed, a parser that must make progress did not.
// The same functions serve the libFuzzer program (FuzzHaupt.cpp, called as fuzz_<name>).

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// Sets up once what every reader needs: an application object (offscreen), a temporary program
// folder, a dialog answerer that accepts every box, the program-wide data and settings.
void FuzzUmgebungAnlegen();

// One target by name ("baumstrom", "textdatei", ...); false for an unknown name.
bool FuzzZielAusfuehren(const QString &Name, const uint8_t *Daten, size_t Groesse);
// Writes the seed inputs of a target, made by the program's own writers, into Ordner; false
// for a target whose seeds are kept by hand.
bool FuzzSaatSchreiben(const QString &Name, const QString &Ordner);
// The names of all targets.
const char *const *FuzzZielNamen();

// Stops the fuzz run with a message (a finding).
[[noreturn]] void FuzzBefund(const char *Text);
