#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with a per-test timeout, then
# every test program once with its tests in a shuffled order (seed printed); then builds the same
# with clang under AddressSanitizer + UndefinedBehaviorSanitizer and runs the whole suite again
# there, with a short run of every fuzz program (tests/fuzz) as tests.
#   BUILD      folder of the normal build (default build-test)
#   SAN_BUILD  folder of the sanitizer build (default build-san)
#   KALVATRON_SAN=0         skips the sanitizer build
#   KALVATRON_FUZZ_LAEUFE   inputs per fuzz program in the sanitizer run (default below)
#   KALVATRON_SEED          the seed of the shuffled run (default: a random one, printed)
# The normal build is a build of one's own: every source file compiled on its own, without unity
# batches and precompiled headers (which would hide a missing include), so a file that does not
# compile alone fails here. The sanitizer build is a unity build, libraries and test programs, with
# precompiled headers shared by all targets of one kind (cmake/Bauzeit.cmake), and leaves out the
# benchmarks, which the first build keeps compiling. Both have line tables only (-g1). Each part
# prints its wall time and the processor time (user + system) it took.
set -euo pipefail
cd "$(dirname "$0")"
./pakete.sh
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
XDG_RUNTIME_DIR="$(mktemp -d)"; export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
BUILD=${BUILD:-build-test}
JOBS=$(nproc)
# Processor time of the finished child processes so far, in seconds (user + system).
TAKT=$(getconf CLK_TCK)
rechenzeit() { local s; s=$(cat /proc/$$/stat); s=${s##*) }; set -- $s; echo $(( (${14} + ${15}) / TAKT )); }
# teil <name> <start seconds> <start processor seconds>
teil() { echo "$1: $((SECONDS - $2)) s, processor $(( $(rechenzeit) - $3 )) s"; }
t0=$SECONDS; c0=$(rechenzeit)
# Line tables only (-g1): a failing test's stack still names file and line. Without unity batches
# and precompiled headers every file of src/, tests/ and bench/ is compiled on its own, as in a
# build of one's own: a missing include fails the build instead of passing in a batch.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DKALVATRON_EINHEIT=OFF -DKALVATRON_PCH=OFF >/dev/null
cmake --build "$BUILD" -j"$JOBS"
teil "normal build" "$t0" "$c0"
t=$SECONDS; c=$(rechenzeit)
ctest --test-dir "$BUILD" --output-on-failure --timeout 120 -j"$JOBS"
teil "normal suite" "$t" "$c"

# ---- the screen tests once more under a real window manager: openbox on Xvfb at 1024x768, where
# windows get frames, are placed and activated by the manager (what the offscreen platform leaves
# out), then the ones about a screen wider than the main window is built (1280) at 1920x1080.
# openbox runs the startup command once it manages the screen.
t=$SECONDS; c=$(rechenzeit)
FM_ORDNER="$(mktemp -d)"
for lauf in "1024x768 *" "1920x1080 *UhrPlatzGegenDasMaximierteHauptfenster*"; do
  read -r groesse filter <<<"$lauf"
  xvfb-run -a -s "-screen 0 ${groesse}x24" sh -c '
    openbox --startup "touch $1/bereit" >"$1/openbox.log" 2>&1 & fm=$!
    i=0; while [ ! -e "$1/bereit" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
    [ -e "$1/bereit" ] || { echo "openbox did not start"; cat "$1/openbox.log"; kill $fm; exit 1; }
    QT_QPA_PLATFORM=xcb timeout 600 "$2/test_rahmen_bildschirm" --gtest_filter="$3"; rc=$?
    kill $fm; exit $rc' sh "$FM_ORDNER" "$(cd "$BUILD" && pwd)" "$filter" >"$FM_ORDNER/test.log" 2>&1 ||
    { cat "$FM_ORDNER/test.log"; echo "screen tests under a window manager at $groesse failed"; exit 1; }
  rm -f "$FM_ORDNER/bereit"
  echo "$groesse: $(grep -E '^\[  PASSED  \]' "$FM_ORDNER/test.log")"
done
rm -rf "$FM_ORDNER"
teil "screen tests under a window manager" "$t" "$c"

# ---- every test program once more as one process, its tests in a random order: a test that
# leans on what an earlier test left behind fails here. The seed is printed; KALVATRON_SEED=<n>
# repeats an order. The programs mostly wait on the clock and the event loop, so twice as many run
# at once as there are cores; the largest first.
t2=$SECONDS; c2=$(rechenzeit)
SEED=${KALVATRON_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}
echo "shuffled run of every test program, seed $SEED (KALVATRON_SEED=$SEED ./test.sh repeats it)"
GEMISCHT="$(cd "$BUILD" && pwd)/gemischt"
rm -rf "$GEMISCHT"; mkdir -p "$GEMISCHT"
export SEED GEMISCHT
( cd "$BUILD" && find . -maxdepth 1 -type f -executable -name 'test_*' -printf '%s %f\n' | sort -rn | cut -d' ' -f2 |
  xargs -P "$((JOBS * 2))" -I{} sh -c '
    if ! timeout 1200 ./{} --gtest_shuffle --gtest_random_seed="$SEED" >"$GEMISCHT/{}.log" 2>&1; then
      echo "{} failed in the shuffled run (seed $SEED), log: $GEMISCHT/{}.log"
      grep -E "^\[  FAILED  \] [A-Za-z]" "$GEMISCHT/{}.log" | sort -u
      exit 1
    fi' ) || { echo "shuffled run failed (seed $SEED)"; exit 1; }
teil "shuffled run" "$t2" "$c2"

[ "${KALVATRON_SAN:-1}" = 0 ] && exit 0

# ---- sanitizer build: one clang build serves the gtest programs and the fuzz programs (the library
# carries the fuzzer's coverage hooks, which the sanitizer runtime answers in the gtest programs).
t1=$SECONDS; c1=$(rechenzeit)
SAN_BUILD=${SAN_BUILD:-build-san}
CLANG=$(command -v clang-14 || command -v clang)
CLANGXX=$(command -v clang++-14 || command -v clang++)
# Line tables only (-g1): the sanitizers' reports still name file and line, and the build is quicker.
CC=$CLANG CXX=$CLANGXX cmake -S . -B "$SAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DKALVATRON_EINHEIT=ON -DKALVATRON_PCH=ON -DKALVATRON_SANITIZE=ON -DKALVATRON_FUZZ=ON -DKALVATRON_BENCHMARKS=OFF -DKALVATRON_TEST_TIMEOUT=300 -DKALVATRON_FUZZ_LAEUFE="${KALVATRON_FUZZ_LAEUFE:-3000}" >/dev/null
cmake --build "$SAN_BUILD" -j"$JOBS"
teil "sanitizer build" "$t1" "$c1"
t=$SECONDS; c=$(rechenzeit)

# ==== sanitizer options and suppressions (kept by the sanitizer work) ===========================
# Suppression files found under tests/sanitizer/ are used: asan.supp, lsan.supp, ubsan.supp.
# Options set by the caller win over these defaults.
SAN_ORDNER="$PWD/tests/sanitizer"
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=0:strict_string_checks=0}
LSAN_OPTIONS=${LSAN_OPTIONS:-}
UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
[ -f "$SAN_ORDNER/asan.supp" ] && ASAN_OPTIONS="$ASAN_OPTIONS:suppressions=$SAN_ORDNER/asan.supp"
[ -f "$SAN_ORDNER/lsan.supp" ] && LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$SAN_ORDNER/lsan.supp"
[ -f "$SAN_ORDNER/ubsan.supp" ] && UBSAN_OPTIONS="$UBSAN_OPTIONS:suppressions=$SAN_ORDNER/ubsan.supp"
# An options file of the sanitizer work may add or override: tests/sanitizer/optionen.sh
[ -f "$SAN_ORDNER/optionen.sh" ] && . "$SAN_ORDNER/optionen.sh"
export ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
# ================================================================================================

# LeakSanitizer (clang 14) trips over the dynamic TLS block of a library loaded by dlopen: Qt's JPEG
# plugin brings libjpeg, which has thread-local state, and every test that decodes a JPEG ended in
# "Tracer caught signal 11" at the leak check. Loaded at start, libjpeg's TLS is static.
# awk reads the whole list: leaving early would end ldconfig by SIGPIPE, which pipefail makes fatal.
SAN_VORLADEN=$(ldconfig -p | awk '/libjpeg\.so\.62 / && !f {print $NF; f = 1}')
LD_PRELOAD="${SAN_VORLADEN}${LD_PRELOAD:+:$LD_PRELOAD}" \
  ctest --test-dir "$SAN_BUILD" --output-on-failure --timeout 300 -j"$JOBS"
teil "sanitizer suite and fuzz runs" "$t" "$c"
teil "all" "$t0" "$c0"
