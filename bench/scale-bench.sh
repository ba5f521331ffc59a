#!/usr/bin/env bash
# Measures searches among many devices, each at an address of its own, on real sockets in
# the network lab: 40, 1000, 4000, 16,000 and 65,533 devices (the most the lab's range
# holds beside the computer) whose replies are spread over 3 s, and 1000 that answer at
# once; then a paced sweep (--target) of a /20 holding 4000 devices.
# Each broadcast case measures, by turns after a warm-up (bench/by-turns.sh), a floor (a
# minimal receiver that asks as often as the search does and counts distinct senders) and
# morva-find --json, and gives medians with their spread and the cost a device. The
# memory is a base, a search that one device answers (beside a trivial C++ program, by
# turns), and a cost a device over it.
# Goals: every device listed; CPU at 4000 devices at most 2x the floor's; CPU growing no
# faster than the devices (at each size beyond 1000, at most 1.1 times its share of the
# search of 1000); at most 2 kB a device over the base; the sweep within its own time (the
# addresses at the default pace) plus the wait.
# Usage: scale-bench.sh MORVA_FIND MORVA_SIM COUNTING_RECEIVER MEASURED_RUN TRIVIAL_PROGRAM
# (BENCH_RUNS=N: N runs of each after the warm-up, figures are the medians; BENCH_GOALS=0
# reports the figures without holding them to the goals, as in a sanitizer build, and
# still fails when a device is missing)
set -uo pipefail

FIND=$(realpath "$1")
SIM=$(realpath "$2")
FLOOR=$(realpath "$3")
MEASURED=$(realpath "$4")
TRIVIAL=$(realpath "$5")
RUNS=${BENCH_RUNS:-1}
here=$(dirname "$0")
source "$here/../tests/lab/lab.sh"
source "$here/by-turns.sh"
lab_require_rights
command -v jq >/dev/null || lab_skip "the benchmark needs jq"

WORK=$(mktemp -d)
TURNS_DIR=$WORK
trap 'lab_down; wait 2>/dev/null; rm -rf "$WORK"' EXIT

# The pc and the device host on 10.77.0.0/16; the devices have addresses from 10.77.0.2
# (the device host's own) on.
lab_up --loopback-only
lab_add_whole_plant
lab_check_isolated pc
failed=0
fail() { echo "FAIL: $*"; failed=1; }
# goal_missed WHAT: a figure over its goal, which fails the run unless BENCH_GOALS=0.
goal_missed() {
  if [[ ${BENCH_GOALS:-1} == 0 ]]; then
    echo "   (over the goal, not held to it here: $*)"
  else
    fail "$*"
  fi
}

# measure CASE NAME COMMAND...: one run on the pc, its CPU time (ms) and peak RSS (kB)
# noted as CASE-NAME; its output in $WORK/NAME.out. A case is its devices and spread.
measure() {
  local case=$1 name=$2 wall user sys rss
  shift 2
  lab_exec pc "$MEASURED" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
  read -r wall user sys rss < <(grep '^measured:' "$WORK/$name.err" | cut -d' ' -f2-)
  turns_note "$case-$name" cpu "$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", (u + s) * 1000 }')"
  turns_note "$case-$name" rss "$rss"
  turns_note "$case-$name" wall "$wall"
}

# A search and its count of devices: the floor's, or morva-find's distinct serial numbers.
devices=0
case=
search() {
  local listed
  case $1 in
    floor)
      # The search asks each device twice (the limited and the directed broadcast); so
      # does the floor.
      measure "$case" floor "$FLOOR" 10.77.255.255 10.77.255.255
      listed=$(cat "$WORK/floor.out")
      ;;
    find)
      measure "$case" find "$FIND" --json
      listed=$(jq '[.devices[].serial_number] | unique | length' "$WORK/find.out")
      ;;
    trivial)
      measure "$case" trivial "$TRIVIAL"
      return 0
      ;;
  esac
  [[ $TURNS_ROUND == warm-up ]] || echo "   run $TURNS_ROUND: $1 $listed devices"
  ((listed == devices)) || fail "$1 heard $listed of $devices"
}

# simulate N SPREAD_MS: the devices, ready.
simulate() {
  lab_stop_processes
  wait 2>/dev/null
  lab_spawn plant "$WORK/sim.log" "$SIM" --quiet --generate "$1" --generate-from 10.77.0.2 \
    --generate-spread "$2"
  local simulator=$!
  sleep 1
  kill -0 "$simulator" 2>/dev/null || { fail "no simulator: $(cat "$WORK/sim.log")"; exit 1; }
}

echo "== The base: a search that one device answers, by turns with a trivial C++ program"
devices=1 case=1-0
simulate 1 0
by_turns "$RUNS" search find trivial
base_rss=$(turns_median 1-0-find rss)
echo "   peak RSS: the search $(turns_spread 1-0-find rss %d) kB, the trivial program" \
  "$(turns_spread 1-0-trivial rss %d) kB; CPU of the search $(turns_spread 1-0-find cpu) ms"

# broadcast N SPREAD_MS: the case, by turns with the floor.
broadcast() {
  devices=$1 case=$1-$2
  simulate "$1" "$2"
  by_turns "$RUNS" search floor find
  local floor_cpu find_cpu find_rss
  floor_cpu=$(turns_median "$case-floor" cpu)
  find_cpu=$(turns_median "$case-find" cpu)
  find_rss=$(turns_median "$case-find" rss)
  echo "   CPU: morva-find $(turns_spread "$case-find" cpu) ms, the floor $(turns_spread "$case-floor" cpu) ms"
  echo "   peak RSS: morva-find $(turns_spread "$case-find" rss %d) kB, the floor $(turns_spread "$case-floor" rss %d) kB"
  awk -v f="$floor_cpu" -v c="$find_cpu" -v r="$find_rss" -v b="$base_rss" -v n="$1" 'BEGIN {
    printf "   median: %.2fx the floor; a device: %.2f us of CPU (the floor %.2f), %.2f kB over the base\n",
      c / f, c * 1000 / n, f * 1000 / n, (r - b) / (n - 1) }'
  ratio_to_floor=$(awk -v f="$floor_cpu" -v c="$find_cpu" 'BEGIN { print c / f }')
  if (($1 >= 1000)); then
    awk -v r="$find_rss" -v b="$base_rss" -v n="$1" 'BEGIN { exit !((r - b) / (n - 1) <= 2) }' ||
      goal_missed "more than 2 kB a device at $1 devices"
  fi
  if [[ -n ${cpu_1000:-} ]]; then
    awk -v a="$cpu_1000" -v b="$find_cpu" -v n="$1" 'BEGIN {
      printf "   CPU against the search of 1000: %.2fx for %.2fx the devices (goal at most %.2fx)\n",
        b / a, n / 1000, 1.1 * n / 1000; exit !(b / a <= 1.1 * n / 1000) }' ||
      goal_missed "CPU grows faster than the devices at $1"
  fi
}

echo "== 40 devices, replies spread over 3 s"
broadcast 40 3000
echo "== 1000 devices, replies spread over 3 s"
broadcast 1000 3000
cpu_1000=$(turns_median 1000-3000-find cpu)
echo "== 4000 devices, replies spread over 3 s (goal: CPU at most 2x the floor)"
broadcast 4000 3000
awk -v r="$ratio_to_floor" 'BEGIN { exit !(r <= 2) }' || goal_missed "CPU over 2x the floor at 4000 devices"
echo "== 16000 devices, replies spread over 3 s"
broadcast 16000 3000
echo "== 65533 devices, replies spread over 3 s: every address of 10.77.0.0/16 but the computer's"
broadcast 65533 3000
unset cpu_1000
echo "== 1000 devices answering at once"
broadcast 1000 0
lab_down

# The sweep's devices sit in 10.77.32.0/20 behind the device host on 10.77.16.0/20 (on its
# loopback, the pc routing them through it), so that the pc resolves one neighbour, not
# 4096.
echo "== A paced sweep of 10.77.32.0/20 holding 4000 devices (goal: within the sweep's time plus the wait)"
lab_up --loopback-only
lab_add_plant 0
lab_exec pc ip route add 10.77.32.0/20 via 10.77.16.2
lab_add_addresses plant lo 10.77.32.10 4000
lab_check_isolated pc
lab_check_isolated plant
lab_spawn plant "$WORK/sweep.log" "$SIM" --quiet --generate 4000 --generate-from 10.77.32.10
sleep 0.5
for ((run = 1; run <= RUNS; run++)); do
  lab_exec pc "$MEASURED" "$FIND" --json --target 10.77.32.0/20 >"$WORK/sweep.out" 2>"$WORK/sweep.err"
  read -r wall user sys rss < <(grep '^measured:' "$WORK/sweep.err" | cut -d' ' -f2-)
  listed=$(jq '[.devices[].serial_number] | unique | length' "$WORK/sweep.out")
  # 4096 addresses at the default 2000 a second, then the 3.9 s quiet period.
  awk -v w="$wall" -v c="$(awk -v u="$user" -v s="$sys" 'BEGIN { print (u + s) * 1000 }')" \
    -v n="$listed" -v r="$rss" 'BEGIN {
    goal = 4096 / 2000 + 3.9
    printf "   run: %d devices, wall %.2f s (sweep and wait %.2f s: %.3fx), CPU %.1f ms, peak RSS %d kB\n",
      n, w, goal, w / goal, c, r; exit !(w <= goal * 1.05) }' || goal_missed "the sweep took longer than its time and the wait"
  ((listed == 4000)) || fail "the sweep listed $listed of 4000"
done
exit $failed
