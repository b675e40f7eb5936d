#!/usr/bin/env bash
# Builds the fuzz programs with clang and runs each for longer than the test run does.
#   fuzz/run-long.sh [runs per target, default 1000000] [target ...]
# New inputs are kept in <build>/fuzz/korpus/<target>; a finding is written as crash-*, leak-*,
# timeout-* or oom-* into <build>/fuzz/befunde/<target>/ and the script ends with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."
LAEUFE=${1:-1000000}
shift || true
BUILD=${BUILD:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKALVATRON_FUZZ=ON >/dev/null
ZIELE=("$@")
if ((${#ZIELE[@]} == 0)); then
  ZIELE=(baumstrom textdatei zahlen systemdatei projektdatei fahrzeugdaten fahrzeugdatenbank zugdatei
         carsystem haltestellen fahrstrassen ecoszeilen ecosparser ecosverbindung)
fi
cmake --build "$BUILD" --target "${ZIELE[@]/#/fuzz_}"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
status=0
for z in "${ZIELE[@]}"; do
  mkdir -p "$BUILD/fuzz/korpus/$z" "$BUILD/fuzz/befunde/$z"
  echo "== $z: $LAEUFE runs"
  start=$(date +%s)
  if ! "$BUILD/fuzz/fuzz_$z" -runs="$LAEUFE" -max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$BUILD/fuzz/befunde/$z/" "$BUILD/fuzz/korpus/$z" "fuzz/korpus/$z" \
       2>"$BUILD/fuzz/befunde/$z/log.txt"; then
    echo "   FINDING, see $BUILD/fuzz/befunde/$z/"
    status=1
  fi
  grep -E '^#[0-9]+ +DONE|stat::number_of_executed_units|cov:' "$BUILD/fuzz/befunde/$z/log.txt" | tail -2 || true
  echo "   $(( $(date +%s) - start )) s"
done
exit $status
