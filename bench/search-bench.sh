#!/usr/bin/env bash
# Measures whole searches on real sockets in the network lab:
#  - a search with no answers: wall time (the quiet period is 3.9 s), CPU time, peak memory;
#  - the time from the program's start to its first request on the wire;
#  - replies during a flood of 20,000 junk datagrams a second: the simulator floods once
#    for each request it hears, and the search sends it two (the limited and the
#    directed broadcast), so each flood is 10,000 a second.
# Usage: search-bench.sh MORVA_FIND MORVA_SIM   (BENCH_RUNS=N repeats the measurements;
# BENCH_REFERENCE=OTHER_MORVA_FIND measures the flood with that program too, by turns after
# a warm-up of each, bench/by-turns.sh)
set -uo pipefail

FIND=$(realpath "$1")
SIM=$(realpath "$2")
RUNS=${BENCH_RUNS:-1}
source "$(dirname "$0")/../tests/lab/lab.sh"
source "$(dirname "$0")/by-turns.sh"
lab_require_rights

WORK=$(mktemp -d)
TURNS_DIR=$WORK
trap 'lab_down; wait 2>/dev/null; rm -rf "$WORK"' EXIT
lab_up
lab_add_host 1 10
lab_add_host 1 11
lab_add_host 1 12
lab_check_isolated pc
failed=0

echo "== Search with no answers (quiet period 3.9 s)"
for ((run = 1; run <= RUNS; run++)); do
  # bash's time gives CPU in milliseconds (it includes /usr/bin/time, a bound from above);
  # /usr/bin/time gives the peak memory.
  lab_exec pc bash -c 'TIMEFORMAT="%3R %3U %3S"; time /usr/bin/time -f %M -o "$1" "$0" >/dev/null 2>&1' \
    "$FIND" "$WORK/rss" 2>"$WORK/time"
  read -r wall user sys <"$WORK/time"
  rss=$(tail -n 1 "$WORK/rss")
  awk -v w="$wall" -v u="$user" -v s="$sys" -v m="$rss" 'BEGIN {
    printf "wall %.3f s (%+.2f %% over 3.9 s), CPU %.0f ms (user %.0f, sys %.0f), peak RSS %d kB\n",
      w, (w - 3.9) / 3.9 * 100, (u + s) * 1000, u * 1000, s * 1000, m }'
done

echo "== First request on the wire after the program starts"
lab_spawn h1-10 "$WORK/sim.log" "$SIM" --exit-after 60 --device "serial=T1"
lab_wait_for "$WORK/sim.log" "listening on"
for ((run = 1; run <= RUNS; run++)); do
  seen=$(wc -l <"$WORK/sim.log")
  lab_exec pc bash -c 'echo "$EPOCHREALTIME" >&2; exec "$0" --json' "$FIND" >/dev/null 2>"$WORK/start"
  start=$(head -n 1 "$WORK/start")
  request=$(tail -n +$((seen + 1)) "$WORK/sim.log" | grep -m 1 "request from" | sed 's/^[^[]*\[\([0-9.]*\)\].*/\1/')
  awk -v a="$start" -v b="$request" 'BEGIN { printf "first request %.2f ms after start\n", (b - a) * 1000 }'
done
lab_stop_processes
wait 2>/dev/null

echo "== Replies during a flood of 20000 junk datagrams a second (two floods of 10000)"
packets() { lab_exec pc cat /sys/class/net/n1/statistics/rx_packets; }
# flood_search PROGRAM: one search during a flood; prints the CPU per datagram received.
flood_search() {
  lab_spawn h1-10 "$WORK/flood.log" "$SIM" --exit-after 60 --device "reply=junk flood=10000 flood-ms=3000"
  lab_spawn h1-11 "$WORK/f1.log" "$SIM" --exit-after 60 --device "serial=F1 delay=1000"
  lab_spawn h1-12 "$WORK/f2.log" "$SIM" --exit-after 60 --device "serial=F2 delay=2500"
  for log in flood f1 f2; do lab_wait_for "$WORK/$log.log" "listening on"; done
  local before received wall user sys rss found cpu
  before=$(packets)
  lab_exec pc /usr/bin/time -f "%e %U %S %M" -o "$WORK/time" "$1" --json >"$WORK/flood.json" 2>/dev/null
  received=$(($(packets) - before))
  read -r wall user sys rss < <(tail -n 1 "$WORK/time")
  found=$(jq -r '[.devices[].serial_number] | join(" ")' "$WORK/flood.json")
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.0f", (u + s) * 1000 }')
  echo "$2 ($TURNS_ROUND): found: $found; wall $wall s, CPU $cpu ms for $received datagrams" \
    "received ($(awk -v c="$cpu" -v n="$received" 'BEGIN { printf "%.2f", c * 1000 / n }') us each)"
  turns_note "$2" us "$(awk -v c="$cpu" -v n="$received" 'BEGIN { print c * 1000 / n }')"
  lab_stop_processes
  wait 2>/dev/null
  if [[ $found != "F1 F2" ]]; then
    echo "FAIL: a real reply was lost during the flood"
    failed=1
  fi
}
# BENCH_REFERENCE names another morva-find (an earlier build) to measure by turns with
# this one, in the same run.
flood() {
  case $1 in
    this) flood_search "$FIND" this ;;
    reference) flood_search "$(realpath "$BENCH_REFERENCE")" reference ;;
  esac
}
programs=(this)
[[ -n ${BENCH_REFERENCE:-} ]] && programs+=(reference)
by_turns "$RUNS" flood "${programs[@]}"
for program in "${programs[@]}"; do
  echo "$program build: $(turns_spread "$program" us %.2f) us of CPU a datagram received"
done
exit $failed
