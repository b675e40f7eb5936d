#!/usr/bin/env bash
# Installs the Debian packages that build, tests and the program need (only what is missing);
# clang-14 with its runtime libraries builds the sanitizer and fuzz programs; openbox is the window
# manager the screen tests run under once more.
set -euo pipefail
PAKETE=(g++ cmake ninja-build pkg-config lld
        qt6-base-dev qt6-serialport-dev qt6-pdf-dev libsdl2-dev libsndfile1-dev
        libgtest-dev libgmock-dev libbenchmark-dev
        clang-14 libclang-rt-14-dev
        socat xvfb xauth openbox fonts-dejavu-core)
fehlt=()
for p in "${PAKETE[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || fehlt+=("$p")
done
if ((${#fehlt[@]})); then
  echo "installing: ${fehlt[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=300 "${fehlt[@]}" >/dev/null
fi
