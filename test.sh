#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test with a per-test timeout.
set -euo pipefail
cd "$(dirname "$0")"
./pakete.sh
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
XDG_RUNTIME_DIR="$(mktemp -d)"; export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
BUILD=${BUILD:-build-test}
JOBS=$(nproc)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$BUILD" -j"$JOBS"
ctest --test-dir "$BUILD" --output-on-failure --timeout 120 -j"$JOBS"
