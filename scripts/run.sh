#!/usr/bin/env bash
# Builds morva-finder and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build
cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF
cmake --build build -j "$(nproc)"

echo
echo "The discovery core and the report are built (library targets in build/)."
echo "The finder's window is not built yet, so there is nothing to start."
exit 1
