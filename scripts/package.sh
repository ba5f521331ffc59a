#!/usr/bin/env bash
# Builds the Debian package in build-pkg/ and prints its path; needs no root (but to
# install what is missing, through sudo). Install it with: sudo apt install ./PATH
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh package >&2
cmake -S . -B build-pkg -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-pkg -j "$(nproc)" >/dev/null
rm -f build-pkg/*.deb
(cd build-pkg && cpack -G DEB >/dev/null)
realpath build-pkg/morva-finder_*.deb
