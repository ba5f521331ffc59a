#!/usr/bin/env bash
# What the morva Python package adds to a search: morva.find() against morva-find --json
# run directly, among 40 and 4000 devices at addresses of their own, on real sockets in
# the network lab, by turns after a run of each to warm up (bench/by-turns.sh); medians
# of the wall time and of the CPU time (the interpreter's start included), with their
# spread. Goal: the package adds
# under 10 % of the wall time at 4000 devices.
# Usage: python-bench.sh MORVA_FIND MORVA_SIM MEASURED_RUN (BENCH_RUNS=N: N of each, 3;
# BENCH_GOALS=0 reports the figures without holding them to the goal)
set -uo pipefail

FIND=$(realpath "$1")
SIM=$(realpath "$2")
MEASURED=$(realpath "$3")
RUNS=${BENCH_RUNS:-3}
PACKAGE=$(realpath "$(dirname "$0")/../python")
source "$(dirname "$0")/../tests/lab/lab.sh"
source "$(dirname "$0")/by-turns.sh"
lab_require_rights
/usr/bin/python3 -c 'import json' || lab_skip "the benchmark needs python3"

WORK=$(mktemp -d)
trap 'lab_down; wait 2>/dev/null; rm -rf "$WORK"' EXIT
lab_up --loopback-only
lab_add_plant 4000
lab_check_isolated pc
lab_check_isolated plant

TURNS_DIR=$WORK
devices=0
# run direct|package: one search, directly or through the package; its wall and CPU time
# noted for the devices of this case.
run() {
  local command
  if [[ $1 == direct ]]; then
    command=("$FIND" --json --wait 0.5)
  else
    command=(env PYTHONPATH="$PACKAGE" PYTHONDONTWRITEBYTECODE=1 MORVA_FIND="$FIND" /usr/bin/python3 -c
      'import morva, sys; r = morva.find(wait=0.5); print(len(r), file=sys.stderr)')
  fi
  lab_exec pc "$MEASURED" "${command[@]}" >/dev/null 2>"$WORK/run.err"
  turns_note "$devices-$1" wall "$(awk '/^measured:/ { print $2 }' "$WORK/run.err")"
  turns_note "$devices-$1" cpu "$(awk '/^measured:/ { print $3 + $4 }' "$WORK/run.err")"
}

failed=0
for devices in 40 4000; do
  lab_spawn plant "$WORK/sim.log" "$SIM" --exit-after 600 --generate "$devices" \
    --generate-from 10.77.16.10 --generate-spread 500
  lab_wait_for "$WORK/sim.log" "listening on" 30 || { echo "FAIL: no simulator"; exit 1; }
  by_turns "$RUNS" run direct package
  share=$(awk -v a="$(turns_median "$devices-direct" wall)" -v b="$(turns_median "$devices-package" wall)" \
    'BEGIN { printf "%.3f", (b - a) / a }')
  echo "python-bench: $devices devices: morva-find --json $(turns_spread "$devices-direct" wall %.3f) s" \
    "wall, $(turns_spread "$devices-direct" cpu %.3f) s CPU; morva.find()" \
    "$(turns_spread "$devices-package" wall %.3f) s wall, $(turns_spread "$devices-package" cpu %.3f) s" \
    "CPU: the package adds $share of the wall time"
  if ((devices == 4000)) && [[ ${BENCH_GOALS:-1} != 0 ]]; then
    awk -v s="$share" 'BEGIN { exit !(s < 0.1) }' || { echo "FAIL: the package adds $share"; failed=1; }
  fi
  lab_stop_processes
  wait 2>/dev/null
done
exit "$failed"
