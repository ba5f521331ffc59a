#!/usr/bin/env bash
# Tries morva-find by hand, safely: builds the network lab (network namespaces with
# addresses in 10.77.0.0/16, nothing reaches the machine's own network), starts three
# simulated devices on two device networks, runs morva-find with the given options from
# the lab's computer, and takes the lab down again. Needs root (for the namespaces).
# Usage: scripts/lab-demo.sh [morva-find options, e.g. --json or --verbose]
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ ! -x build/morva-find || ! -x build/morva-sim ]]; then
  scripts/install-deps.sh build
  cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF >/dev/null
  cmake --build build --target morva-find morva-sim
fi

source tests/lab/lab.sh
lab_require_rights
trap 'lab_down; wait 2>/dev/null' EXIT
lab_up
lab_add_host 1 10
lab_add_host 1 11
lab_add_host 2 10
lab_spawn h1-10 /dev/null build/morva-sim --quiet --exit-after 60 \
  --device "serial=A1001 host=logger-a.lab.example firmware=2.0.48 delay=50"
lab_spawn h1-11 /dev/null build/morva-sim --quiet --exit-after 60 \
  --device "model=ML-16 serial=B2002 host=logger-b firmware=2.0.47 delay=250"
lab_spawn h2-10 /dev/null build/morva-sim --quiet --exit-after 60 \
  --device "model=MX-4 serial=C3003 host=press-c.plant.example firmware=1.9.3 delay=150"
sleep 0.5

lab_check_isolated pc
echo "== morva-find $* (inside the lab's computer host)"
status=0
lab_exec pc build/morva-find "$@" || status=$?
echo "== exit status $status"
