// One libFuzzer program: KALVATRON_FUZZ_ZIEL names the target it runs.
#include "FuzzZiele.h"

#include <cstdlib>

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

// KALVATRON_FUZZ_SAAT=<folder>: writes the target's seeds there and ends.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  FuzzUmgebungAnlegen();
  if (const QString saat = qEnvironmentVariable("KALVATRON_FUZZ_SAAT"); !saat.isEmpty())
    std::exit(FuzzSaatSchreiben(QStringLiteral(KALVATRON_FUZZ_ZIEL), saat) ? 0 : 2);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Daten, size_t Groesse) {
  if (!FuzzZielAusfuehren(QStringLiteral(KALVATRON_FUZZ_ZIEL), Daten, Groesse))
    FuzzBefund("unknown fuzz target");
  return 0;
}
