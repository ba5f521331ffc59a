#!/usr/bin/env bash
# What --prometheus costs a watch on real sockets in the network lab: morva-find --watch 1
# among 4000 devices, each at an address of its own, for eight rounds, with the metrics
# file and without, by turns after a run of each to warm up (bench/by-turns.sh); the
# figures are the medians of the CPU time (user and system), with their spread, and what
# the file adds as a share of the watch's own. Goal: under a tenth. Also the file's bytes a device.
# Usage: metrics-bench.sh MORVA_FIND MORVA_SIM MEASURED_RUN (BENCH_RUNS=N: N of each, 3;
# BENCH_GOALS=0 reports the figures without holding them to the goal, as in a sanitizer
# build, and still fails when a device is missing from the file)
set -uo pipefail

FIND=$(realpath "$1")
SIM=$(realpath "$2")
MEASURED=$(realpath "$3")
RUNS=${BENCH_RUNS:-3}
source "$(dirname "$0")/../tests/lab/lab.sh"
source "$(dirname "$0")/by-turns.sh"
lab_require_rights

WORK=$(mktemp -d)
TURNS_DIR=$WORK
trap 'lab_down; wait 2>/dev/null; rm -rf "$WORK"' EXIT

lab_up --loopback-only
lab_add_plant 4000
lab_check_isolated pc
lab_check_isolated plant
lab_spawn plant "$WORK/sim.log" "$SIM" --exit-after 900 --generate 4000 \
  --generate-from 10.77.16.10 --generate-spread 500
lab_wait_for "$WORK/sim.log" "listening on" 30 || { echo "FAIL: no simulator"; exit 1; }

# watch without|with: the CPU seconds of a watch of eight rounds and a half.
watch() {
  local arguments=()
  [[ $1 == with ]] && arguments=(--prometheus "$WORK/morva.prom")
  lab_exec pc "$MEASURED" timeout -s TERM 8.5 "$FIND" --watch 1 --json "${arguments[@]}" \
    >"$WORK/watch.out" 2>"$WORK/watch.err"
  turns_note "$1" cpu "$(awk '/^measured:/ { printf "%.6f\n", $3 + $4 }' "$WORK/watch.err")"
}
by_turns "$RUNS" watch without with
devices=$(grep -c '^morva_device_up{' "$WORK/morva.prom")
bytes=$(wc -c <"$WORK/morva.prom")
a=$(turns_median without cpu)
b=$(turns_median with cpu)
share=$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", (b - a) / a }')
echo "metrics-bench: --watch 1 among $devices devices, eight rounds: CPU" \
  "$(turns_spread without cpu %.3f) s without --prometheus, $(turns_spread with cpu %.3f) s" \
  "with: the file adds $share of the watch's own (goal under 0.1); the file $bytes bytes," \
  "$((bytes / devices)) a device"
((devices == 4000)) || { echo "FAIL: $devices devices in the file"; exit 1; }
if [[ ${BENCH_GOALS:-1} != 0 ]]; then
  awk -v s="$share" 'BEGIN { exit !(s < 0.1) }' || { echo "FAIL: the file costs $share of the watch"; exit 1; }
fi
