#!/bin/sh
# Builds a release build of the benchmarks and prints their figures.
#   bench/run.sh [build folder]      (default: build-bench beside the sources)
# Start-up is timed as whole processes, the program and a bare Qt window in turn, 10 pairs; the
# median of each and the median of the pair ratios are printed. Figures only, never a verdict.
set -eu
QUELLE=$(cd "$(dirname "$0")/.." && pwd)
BAU=${1:-$QUELLE/build-bench}
cmake -S "$QUELLE" -B "$BAU" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BAU" --target bench_Start bench_GrossesProjekt bench_EcosLatenz bench_Grundlagen

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
PROG=$(mktemp -d)
trap 'rm -rf "$PROG"' EXIT
cp -r "$QUELLE/data" "$PROG/Data"

ns() { date +%s%N; }
lauf() { # prints the wall time of one whole run in ms
  a=$(ns); "$@" >/dev/null 2>&1 || true; b=$(ns); echo $(( (b - a) / 1000 ))
}
median() { sort -n | awk '{v[NR]=$1} END {if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }

echo
echo "== start-up: exec to start window shown (whole process, microseconds)"
KALVATRON_PROGRAMMPFAD=$PROG "$BAU/bench_Start" >/dev/null 2>&1 || true # warm-up
"$BAU/bench_Start" leer >/dev/null 2>&1 || true
: >"$PROG/a"; : >"$PROG/b"; : >"$PROG/r"
for i in 1 2 3 4 5 6 7 8 9 10; do
  a=$(KALVATRON_PROGRAMMPFAD=$PROG lauf "$BAU/bench_Start")
  b=$(lauf "$BAU/bench_Start" leer)
  echo "$a" >>"$PROG/a"; echo "$b" >>"$PROG/b"
  awk -v a="$a" -v b="$b" 'BEGIN {printf "%.2f\n", a / b}' >>"$PROG/r"
done
printf "%-28s %12s\n" "Kalvatron (median)" "$(median <"$PROG/a")"
printf "%-28s %12s\n" "bare Qt window (median)" "$(median <"$PROG/b")"
printf "%-28s %12s\n" "ratio (median of pairs)" "$(median <"$PROG/r")"
KALVATRON_PROGRAMMPFAD=$PROG "$BAU/bench_Start" 2>&1 | grep 'main ->' || true
"$BAU/bench_Start" leer 2>&1 | grep 'main ->' || true

echo
echo "== large project: files, reading and writing"
"$BAU/bench_GrossesProjekt" --benchmark_min_time=0.5 2>&1 | grep -v -e XDG_RUNTIME -e 'support raise'

echo
echo "== command and feedback latency at the fake ECoS station (loopback)"
"$BAU/bench_EcosLatenz" 2>&1 | grep -v -e XDG_RUNTIME -e 'support raise'

echo
echo "== foundation"
"$BAU/bench_Grundlagen" 2>&1 | grep -v -e XDG_RUNTIME -e 'support raise'
