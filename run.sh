#!/usr/bin/env bash
# Builds a release build and starts the program; arguments go to the program (-d<name> opens
# only the vehicle database "<name>.lda").
set -euo pipefail
cd "$(dirname "$0")"
./pakete.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target Kalvatron
exec build-release/Kalvatron "$@"
