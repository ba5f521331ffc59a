#!/usr/bin/env bash
# Measures searches among many devices, each at an address of its own, on real sockets in
# the network lab: 40, 1000 and 4000 devices whose replies are spread over 3 s, and 1000
# that answer at once; then a paced sweep (--target) of a /20 holding 4000 devices.
# For each broadcast case, by turns in the same run: a floor (a minimal receiver that asks
# as often as the search does and counts distinct senders) and morva-find --json. Goals:
# every device listed; CPU time at 4000 devices at most 2x the floor's; CPU from 1000 to
# 4000 devices at most 4.4x; peak RSS at most 2.5 MB + 2 KB a device (the 2 KB checked
# over the search of 40, the base reported); the sweep within
# its own time (the addresses at the default pace) plus the wait.
# Usage: scale-bench.sh MORVA_FIND MORVA_SIM COUNTING_RECEIVER MEASURED_RUN
# (BENCH_RUNS=N: N runs of each, figures are the medians; BENCH_GOALS=0 reports the
# figures without holding them to the goals, as in a sanitizer build, and still fails when
# a device is missing)
set -uo pipefail

FIND=$(realpath "$1")
SIM=$(realpath "$2")
FLOOR=$(realpath "$3")
MEASURED=$(realpath "$4")
RUNS=${BENCH_RUNS:-1}
source "$(dirname "$0")/../tests/lab/lab.sh"
lab_require_rights
command -v jq >/dev/null || lab_skip "the benchmark needs jq"

WORK=$(mktemp -d)
trap 'lab_down; wait 2>/dev/null; rm -rf "$WORK"' EXIT

# The pc and the device host on the plant network 10.77.16.0/20. The devices of the
# broadcast cases have addresses from 10.77.16.10 on the device host's cable; those of the
# sweep sit in 10.77.32.0/20 behind it (on its loopback, the pc routing them through it),
# so that the pc resolves one neighbour, not 4096.
lab_up --loopback-only
lab_add_plant 4000
lab_exec pc ip route add 10.77.32.0/20 via 10.77.16.2
lab_add_addresses plant lo 10.77.32.10 4000
lab_check_isolated pc
lab_check_isolated plant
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

# measure NAME COMMAND...: one run on the pc; sets wall, cpu, user and sys (ms) and rss
# (kB).
measure() {
  local name=$1
  shift
  lab_exec pc "$MEASURED" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
  read -r wall user sys rss < <(grep '^measured:' "$WORK/$name.err" | cut -d' ' -f2-)
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", (u + s) * 1000 }')
  user=$(awk -v u="$user" 'BEGIN { printf "%.1f", u * 1000 }')
  sys=$(awk -v s="$sys" 'BEGIN { printf "%.1f", s * 1000 }')
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# broadcast N SPREAD_MS: the case, by turns; sets find_cpu and find_rss (medians).
broadcast() {
  local n=$1 spread=$2 run floor_cpus=() floor_rsss=() find_cpus=() find_rsss=() found listed
  lab_spawn plant "$WORK/sim.log" "$SIM" --quiet --generate "$n" --generate-from 10.77.16.10 \
    --generate-spread "$spread"
  sleep 0.5
  for ((run = 1; run <= RUNS; run++)); do
    # The search asks each device twice (the limited and the directed broadcast); so does
    # the floor.
    measure floor "$FLOOR" 10.77.31.255 10.77.31.255
    found=$(cat "$WORK/floor.out")
    floor_cpus+=("$cpu") floor_rsss+=("$rss")
    local floor_split="$user + $sys"
    measure find "$FIND" --json
    listed=$(jq '[.devices[].serial_number] | unique | length' "$WORK/find.out")
    find_cpus+=("$cpu") find_rsss+=("$rss")
    printf '   run %d: floor %s devices, CPU %s ms (%s); morva-find %s devices, CPU %s ms (%s + %s), wall %.2f s, peak RSS %s kB\n' \
      "$run" "$found" "${floor_cpus[-1]}" "$floor_split" "$listed" "$cpu" "$user" "$sys" "$wall" "$rss"
    ((found == n)) || fail "the floor heard $found of $n"
    ((listed == n)) || fail "morva-find listed $listed of $n"
  done
  lab_stop_processes
  wait 2>/dev/null
  floor_cpu=$(printf '%s\n' "${floor_cpus[@]}" | median)
  find_cpu=$(printf '%s\n' "${find_cpus[@]}" | median)
  find_rss=$(printf '%s\n' "${find_rsss[@]}" | median)
  floor_rss=$(printf '%s\n' "${floor_rsss[@]}" | median)
  awk -v f="$floor_cpu" -v c="$find_cpu" -v r="$find_rss" -v fr="$floor_rss" 'BEGIN {
    printf "   median: CPU %.1f ms against the floor'"'"'s %.1f ms (%.2fx); peak RSS %d kB (the floor'"'"'s %d kB)\n",
      c, f, c / f, r, fr }'
  # Memory a device: over the 40 devices' search, so that what the whole program takes
  # (which varies from run to run by a few hundred kB here) cancels out.
  if [[ -n ${rss_40:-} ]]; then
    awk -v r="$find_rss" -v b="$rss_40" -v n="$n" 'BEGIN {
      printf "   %.2f kB a device over the search of 40 (goal at most 2)\n", (r - b) / (n - 40)
      exit !((r - b) / (n - 40) <= 2) }' || goal_missed "more than 2 kB a device"
  fi
  ratio_to_floor=$(awk -v f="$floor_cpu" -v c="$find_cpu" 'BEGIN { print c / f }')
}

# What a search takes when one device answers, against the goal's base of 2.5 MB: a kernel
# that maps a library's pages in large blocks counts them all as resident (/proc/PID/smaps
# shows it), so this varies with the machine.
lab_spawn plant "$WORK/one.log" "$SIM" --quiet --generate 1 --generate-from 10.77.16.10
sleep 0.5
measure one "$FIND" --json
lab_stop_processes
wait 2>/dev/null
echo "== One device answers: peak RSS $rss kB (goal's base 2560 kB), CPU $cpu ms"
echo "== 40 devices, replies spread over 3 s"
broadcast 40 3000
rss_40=$find_rss
echo "== 1000 devices, replies spread over 3 s"
broadcast 1000 3000
cpu_1000=$find_cpu
echo "== 4000 devices, replies spread over 3 s (goal: CPU at most 2x the floor)"
broadcast 4000 3000
awk -v r="$ratio_to_floor" 'BEGIN { exit !(r <= 2) }' || goal_missed "CPU over 2x the floor at 4000 devices"
awk -v a="$cpu_1000" -v b="$find_cpu" 'BEGIN {
  printf "   CPU from 1000 to 4000 devices: %.2fx (goal at most 4.4x)\n", b / a; exit !(b / a <= 4.4) }' ||
  goal_missed "CPU grows faster than the devices"
echo "== 1000 devices answering at once"
broadcast 1000 0

echo "== A paced sweep of 10.77.32.0/20 holding 4000 devices (goal: within the sweep's time plus the wait)"
lab_spawn plant "$WORK/sweep.log" "$SIM" --quiet --generate 4000 --generate-from 10.77.32.10
sleep 0.5
for ((run = 1; run <= RUNS; run++)); do
  measure sweep "$FIND" --json --target 10.77.32.0/20
  listed=$(jq '[.devices[].serial_number] | unique | length' "$WORK/sweep.out")
  # 4096 addresses at the default 2000 a second, then the 3.9 s quiet period.
  awk -v w="$wall" -v c="$cpu" -v n="$listed" -v r="$rss" 'BEGIN {
    goal = 4096 / 2000 + 3.9
    printf "   run: %d devices, wall %.2f s (sweep and wait %.2f s: %.3fx), CPU %.1f ms, peak RSS %d kB\n",
      n, w, goal, w / goal, c, r; exit !(w <= goal * 1.05) }' || goal_missed "the sweep took longer than its time and the wait"
  ((listed == 4000)) || fail "the sweep listed $listed of 4000"
done
exit $failed
