#!/usr/bin/env bash
# Builds the fuzz programs with clang and runs each for longer than the test run does.
#   tests/fuzz/run-long.sh [-j N] [-n runs per target, default 1000000] [target ...]
# -j N runs N targets at the same time (default 1). New inputs are kept in
# <build>/tests/fuzz/korpus/<target>; the log of a run and any finding (crash-*, leak-*, timeout-*,
# oom-*) go to <build>/tests/fuzz/befunde/<target>/. Per target it prints runs, seconds, coverage
# (cov: edges, ft: features) and the findings; it ends with status 1 when a target had one.
# BUILD names the build folder (default build-fuzz); the build is the one test.sh makes for the
# sanitizers, so an existing build-san serves too.
set -euo pipefail
cd "$(dirname "$0")/../.."
LAEUFE=1000000
PARALLEL=1
while getopts "j:n:h" o; do
  case $o in
    j) PARALLEL=$OPTARG ;;
    n) LAEUFE=$OPTARG ;;
    *) sed -n '2,10p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
BUILD=${BUILD:-build-fuzz}
CLANG=$(command -v clang-14 || command -v clang)
CLANGXX=$(command -v clang++-14 || command -v clang++)
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  CC=$CLANG CXX=$CLANGXX cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
    -DKALVATRON_FUZZ=ON >/dev/null
fi
ZIELE=("$@")
if ((${#ZIELE[@]} == 0)); then
  # every target of tests/fuzz/CMakeLists.txt
  mapfile -t ZIELE < <(sed -n '/^set(KALVATRON_FUZZ_ZIELE/,/)/p' tests/fuzz/CMakeLists.txt |
                         tr '()' '  ' | tr -s ' ' '\n' | grep -v -e '^set$' -e '^KALVATRON_FUZZ_ZIELE$' -e '^$')
fi
cmake --build "$BUILD" -j"${JOBS:-3}" --target "${ZIELE[@]/#/fuzz_}"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
XDG_RUNTIME_DIR="$(mktemp -d)"; export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
AUS="$BUILD/tests/fuzz"

# One target: its run, then one line of figures.
lauf() {
  local z=$1 start ende status=0 log
  mkdir -p "$AUS/korpus/$z" "$AUS/befunde/$z"
  log="$AUS/befunde/$z/log.txt"
  touch "$AUS/befunde/$z/.start"
  start=$(date +%s)
  local LAENGE
  LAENGE=$(sed -n "s/^set(KALVATRON_FUZZ_LAENGE_$z \([0-9]*\))$/\1/p" tests/fuzz/CMakeLists.txt)
  "$AUS/fuzz_$z" -runs="$LAEUFE" -max_len="${LAENGE:-8192}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$AUS/befunde/$z/" "$AUS/korpus/$z" "tests/fuzz/korpus/$z" >"$log" 2>&1 || status=$?
  ende=$(date +%s)
  local runs cov ft befunde
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -oE 'ft: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  befunde=$(find "$AUS/befunde/$z" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
              -o -name 'oom-*' \) -newer "$AUS/befunde/$z/.start" | wc -l)
  ((status == 0)) || befunde=$((befunde > 0 ? befunde : 1))
  printf '%-18s runs %9s  %6d s  cov %5s  ft %6s  findings %s%s\n' "$z" "${runs:-?}" $((ende - start)) \
    "${cov:-?}" "${ft:-?}" "$befunde" "$( ((befunde == 0)) || echo "  -> $AUS/befunde/$z/")"
  return $((befunde > 0))
}

echo "fuzzing ${#ZIELE[@]} targets, $LAEUFE runs each, $PARALLEL at a time"
status=0
laufend=0
for z in "${ZIELE[@]}"; do
  lauf "$z" &
  laufend=$((laufend + 1))
  if ((laufend >= PARALLEL)); then
    wait -n || status=1
    laufend=$((laufend - 1))
  fi
done
while ((laufend > 0)); do
  wait -n || status=1
  laufend=$((laufend - 1))
done
exit $status
