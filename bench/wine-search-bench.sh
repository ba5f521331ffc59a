#!/usr/bin/env bash
# morva-find.exe under Wine in the network lab, beside the Linux morva-find in the same
# run, with one simulated device that answers at once:
#  - the time from the program's start to its first request on the wire;
#  - the whole search (it ends 3.9 s after the last reply);
# each for a Wine program that starts its own wineserver (as the first Wine program a user
# starts does) and for one that finds the server running; then the size of each program
# file, as built (with debug information) and stripped.
# Usage: wine-search-bench.sh MORVA_FIND_EXE MORVA_FINDER_EXE LINUX_MORVA_FIND MORVA_SIM
#        (BENCH_RUNS=N repeats the measurements)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
FIND_EXE=$(realpath "$1")
FINDER_EXE=$(realpath "$2")
FIND=$(realpath "$3")
SIM=$(realpath "$4")
RUNS=${BENCH_RUNS:-1}
source "$here/../tests/lab/lab.sh"
source "$here/../tests/wine/wine.sh"
lab_require_rights
wine_require
wine_prefix "$(dirname "$FIND_EXE")/wine-prefix"

WORK=$(mktemp -d)
trap 'wine_stop_server; lab_down; wait 2>/dev/null; rm -rf "$WORK"' EXIT
# Wine hands the limited broadcast to Linux, which needs a default route for it.
lab_up --route
lab_add_host 1 10
lab_check_isolated pc
lab_spawn h1-10 "$WORK/sim.log" "$SIM" --exit-after 600 --device "serial=T1"
lab_wait_for "$WORK/sim.log" "listening on"

# search LABEL COMMAND...: one search on the pc; prints the first request's delay after
# the start and the whole search's wall time.
search() {
  local label=$1 seen start request wall
  shift
  seen=$(wc -l <"$WORK/sim.log")
  lab_exec pc bash -c 'echo "$EPOCHREALTIME" >&2; exec "$0" "$@" --json' "$@" \
    >"$WORK/out.json" 2>"$WORK/start"
  wall=$(awk -v a="$(head -n 1 "$WORK/start")" -v b="$EPOCHREALTIME" 'BEGIN { print b - a }')
  start=$(head -n 1 "$WORK/start")
  request=$(tail -n +$((seen + 1)) "$WORK/sim.log" | grep -m 1 "request from" | sed 's/^[^[]*\[\([0-9.]*\)\].*/\1/')
  if [[ $(jq -r '[.devices[].serial_number] | join(" ")' "$WORK/out.json") != T1 ]]; then
    echo "FAIL: $label did not find the device"
    exit 1
  fi
  awk -v l="$label" -v a="$start" -v b="$request" -v w="$wall" \
    'BEGIN { printf "%-44s first request %8.1f ms   whole search %.2f s\n", l, (b - a) * 1000, w }'
}

echo "== Searches (one device answering at once; the quiet period is 3.9 s)"
for ((run = 1; run <= RUNS; run++)); do
  search "Linux morva-find" "$FIND"
  wine_stop_server
  lab_check_isolated pc
  search "morva-find.exe, Wine starting its server" "$WINE64" "$FIND_EXE"
  wine_stop_server
done
# A server kept running in the lab, warmed by one search, as once a Wine program has run.
lab_check_isolated pc
lab_exec pc "$WINESERVER" -p
lab_exec pc "$WINE64" "$FIND_EXE" --version >/dev/null
for ((run = 1; run <= RUNS; run++)); do
  search "morva-find.exe, wineserver already running" "$WINE64" "$FIND_EXE"
done
wine_stop_server

echo "== Program files (bytes: as built, stripped)"
size() {
  local file=$1 strip=$2
  "$strip" -o "$WORK/stripped" "$file"
  printf "%-16s %9d %9d\n" "$(basename "$file")" "$(stat -c %s "$file")" "$(stat -c %s "$WORK/stripped")"
}
size "$FIND_EXE" x86_64-w64-mingw32-strip
size "$FINDER_EXE" x86_64-w64-mingw32-strip
size "$FIND" strip
size "$(dirname "$FIND")/morva-finder" strip
