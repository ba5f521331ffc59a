#!/usr/bin/env bash
# Measures searches beyond the local segment, on real sockets in the network lab:
#  - a /24 sweep with --wait 0.3 behind a router, 40 devices answering (each at an
#    address of its own): wall time of the whole search;
#  - --wait 0.2 against the default search, 40 devices on the local network: wall time,
#    and every device found;
#  - a /16 sweep at the default pace (2000 a second, about 33 s): CPU time against wall.
# Usage: target-bench.sh MORVA_FIND MORVA_SIM   (BENCH_RUNS=N repeats the short ones;
# BENCH_SWEEP=CIDR sweeps another network instead of the /16)
set -uo pipefail

FIND=$(realpath "$1")
SIM=$(realpath "$2")
RUNS=${BENCH_RUNS:-1}
SWEEP=${BENCH_SWEEP:-10.77.0.0/16}
source "$(dirname "$0")/../tests/lab/lab.sh"
lab_require_rights
command -v jq >/dev/null || lab_skip "the benchmark needs jq"

WORK=$(mktemp -d)
[[ -n ${KEEP_WORK:-} ]] && echo "work folder: $WORK"
trap 'lab_down; wait 2>/dev/null; [[ -n ${KEEP_WORK:-} ]] || rm -rf "$WORK"' EXIT
# The pc's default route leads to the router, so every address of the sweep is sent.
lab_up --route --router
lab_add_host 1 10
lab_add_host 9 11
devices=()
for ((n = 11; n <= 50; n++)); do
  ((n > 11)) && lab_exec h9-11 ip addr add "10.77.9.$n/24" dev eth0
  devices+=(--device "serial=N$n address=10.77.9.$n")
done
lab_spawn h9-11 "$WORK/far.log" "$SIM" --exit-after 600 --quiet "${devices[@]}"
lab_spawn h1-10 "$WORK/near.log" "$SIM" --exit-after 600 --generate 40
sleep 0.5
lab_check_isolated pc
failed=0

# search NAME ARGS...: one search; sets wall, cpu (ms) and found.
search() {
  local name=$1 user sys
  shift
  lab_exec pc /usr/bin/time -f "%e %U %S" -o "$WORK/$name.time" "$FIND" --json "$@" \
    >"$WORK/$name.json" 2>/dev/null
  read -r wall user sys < <(tail -n 1 "$WORK/$name.time")
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.0f", (u + s) * 1000 }')
  found=$(jq '.devices | length' "$WORK/$name.json")
}

echo "== A /24 behind a router with --wait 0.3, 40 devices answering (goal: under 0.5 s)"
for ((run = 1; run <= RUNS; run++)); do
  search sweep24 --target 10.77.9.0/24 --wait 0.3
  echo "wall $wall s, CPU $cpu ms, $found devices found"
  ((found == 40)) || { echo "FAIL: a device was missed"; failed=1; }
done

echo "== --wait 0.2 against the default search, 40 devices on the local network (goal: all, under 0.3 s)"
for ((run = 1; run <= RUNS; run++)); do
  search default
  default_wall=$wall default_found=$found
  search quick --wait 0.2
  echo "default: wall $default_wall s, $default_found devices; --wait 0.2: wall $wall s, $found devices" \
    "($(awk -v a="$wall" -v b="$default_wall" 'BEGIN { printf "%.1f", b / a }') times faster)"
  ((found == 40 && default_found == 40)) || { echo "FAIL: a device was missed"; failed=1; }
done

echo "== $SWEEP at the default pace (goal: CPU under 5 % of the wall time)"
search sweep --target "$SWEEP" --wait 0.3
echo "wall $wall s, CPU $cpu ms: $(awk -v c="$cpu" -v w="$wall" 'BEGIN { printf "%.2f", c / 10 / w }') % of the wall time; $found devices found"
# The sweep reaches both: the 40 behind the router and the 40 on the local network.
((found == 80)) || { echo "FAIL: a device was missed"; failed=1; }
exit $failed
