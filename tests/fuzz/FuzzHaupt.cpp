// The one libFuzzer program of every target. The name it is called by picks the target: the build
// links fuzz_<target> to it (fuzz_baumstrom, fuzz_cs2http, ...). Called by another name (its own,
// fuzz_ziele), the environment variable KALVATRON_FUZZ_ZIEL names the target.
#include "FuzzZiele.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// A smaller quarantine of freed memory: the readers free and allocate much per input, and with the
// default of 256 MB every allocation is fresh memory (a page fault). Use after free within an
// input, the case that matters, is still found.
// Allocation stacks of two frames: Qt is built without frame pointers, so a longer stack taken
// through it holds stray words, nearly every one new, and ASan keeps every stack it saw (a run of
// a million inputs grew past 2 GB that way). To see the whole allocation stack of a finding, run
// its input again with ASAN_OPTIONS=malloc_context_size=30.
extern "C" const char *__asan_default_options() { return "quarantine_size_mb=32:malloc_context_size=2"; }

// Leaks are looked for after every input (libFuzzer's -detect_leaks); the check at the end would
// only list the caches Qt, fontconfig and FreeType keep until the process ends.
extern "C" const char *__lsan_default_options() { return "leak_check_at_exit=0"; }
// fontconfig keeps what it matched for a font family the first time it is asked without a
// pointer that LeakSanitizer can follow (a label or switch of a plan names any family).
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

QString Ziel;

// The target named by the program's name fuzz_<target>, else by KALVATRON_FUZZ_ZIEL; empty when
// neither names one. libFuzzer's -fork and -jobs start the program again by the same name.
QString ZielBestimmen(const char *Programm) {
  const char *name = Programm ? std::strrchr(Programm, '/') : nullptr;
  name = name ? name + 1 : Programm;
  if (name && std::strncmp(name, "fuzz_", 5) == 0 && std::strcmp(name, "fuzz_ziele") != 0)
    return QString::fromLocal8Bit(name + 5);
  return qEnvironmentVariable("KALVATRON_FUZZ_ZIEL");
}

bool Bekannt(const QString &Name) {
  for (const char *const *n = FuzzZielNamen(); *n; ++n)
    if (Name == QLatin1String(*n)) return true;
  return false;
}

[[noreturn]] void ZielUnbekannt(const QString &Name) {
  if (Name.isEmpty())
    std::fprintf(stderr,
                 "no fuzz target named: call this program as fuzz_<target> or set KALVATRON_FUZZ_ZIEL\n");
  else
    std::fprintf(stderr, "unknown fuzz target \"%s\"\n", qPrintable(Name));
  std::fprintf(stderr, "fuzz targets:");
  for (const char *const *n = FuzzZielNamen(); *n; ++n) std::fprintf(stderr, " %s", *n);
  std::fprintf(stderr, "\n");
  std::exit(2);
}

} // namespace

// KALVATRON_FUZZ_SAAT=<folder>: writes the target's seeds there and ends.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
  Ziel = ZielBestimmen(argc && *argc > 0 ? (*argv)[0] : nullptr);
  if (!Bekannt(Ziel)) ZielUnbekannt(Ziel);
  FuzzUmgebungAnlegen();
  if (const QString saat = qEnvironmentVariable("KALVATRON_FUZZ_SAAT"); !saat.isEmpty())
    std::exit(FuzzSaatSchreiben(Ziel, saat) ? 0 : 2);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Daten, size_t Groesse) {
  if (!FuzzZielAusfuehren(Ziel, Daten, Groesse)) FuzzBefund("unknown fuzz target");
  return 0;
}
