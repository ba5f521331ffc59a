#!/usr/bin/env bash
# Builds morva-finder and starts it on your display. It searches your local networks at
# once: it broadcasts "*IDN?" to UDP port 9959 on every interface.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh build
cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF
cmake --build build -j "$(nproc)"
# Its arguments go to the finder: scripts/run.sh --target 10.1.9.0/24 searches that network.
exec build/morva-finder "$@"
