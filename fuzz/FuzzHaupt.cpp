// One libFuzzer program: KALVATRON_FUZZ_ZIEL names the target it runs.
#include "FuzzZiele.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  FuzzUmgebungAnlegen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Daten, size_t Groesse) {
  if (!FuzzZielAusfuehren(QStringLiteral(KALVATRON_FUZZ_ZIEL), Daten, Groesse))
    FuzzBefund("unknown fuzz target");
  return 0;
}
