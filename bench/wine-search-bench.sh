#!/usr/bin/env bash
# morva-find.exe under Wine in the network lab, beside the Linux morva-find in the same
# run, with one simulated device that answers at once:
#  - the time from the program's start to its first request on the wire;
#  - the whole search (it ends 3.9 s after the last reply);
# each for a Wine program that starts its own wineserver (as the first Wine program a user
# starts does) and for one that finds the server running. The Linux program and the
# Windows one with a running server by turns after a warm-up (bench/by-turns.sh), medians
# with their spread; morva-find.exe stripped, as the packages ship it. (The program files'
# sizes: scripts/size-budget.sh.)
# Usage: wine-search-bench.sh MORVA_FIND_EXE LINUX_MORVA_FIND MORVA_SIM
#        (BENCH_RUNS=N: N searches of each)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
FIND_EXE=$(realpath "$1")
FIND=$(realpath "$2")
SIM=$(realpath "$3")
RUNS=${BENCH_RUNS:-1}
source "$here/../tests/lab/lab.sh"
source "$here/../tests/wine/wine.sh"
source "$here/by-turns.sh"
lab_require_rights
wine_require
wine_prefix "$(dirname "$FIND_EXE")/wine-prefix"

WORK=$(mktemp -d)
TURNS_DIR=$WORK
x86_64-w64-mingw32-strip -o "$WORK/morva-find.exe" "$FIND_EXE" || exit 1
FIND_EXE=$WORK/morva-find.exe
trap 'wine_stop_server; lab_down; wait 2>/dev/null; rm -rf "$WORK"' EXIT
# Wine hands the limited broadcast to Linux, which needs a default route for it.
lab_up --route
lab_add_host 1 10
lab_check_isolated pc
lab_spawn h1-10 "$WORK/sim.log" "$SIM" --exit-after 600 --device "serial=T1"
lab_wait_for "$WORK/sim.log" "listening on"

# search LABEL COMMAND...: one search on the pc; notes the first request's delay after the
# start (ms) and the whole search's wall time (s) as LABEL's.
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
  turns_note "$label" first "$(awk -v a="$start" -v b="$request" 'BEGIN { print (b - a) * 1000 }')"
  turns_note "$label" wall "$wall"
}

# report LABEL TEXT: the medians of LABEL's searches.
report() {
  printf '%-44s first request %s ms, whole search %s s\n' "$2" "$(turns_spread "$1" first)" \
    "$(turns_spread "$1" wall %.2f)"
}

echo "== Searches (one device answering at once; the quiet period is 3.9 s)"
# A server of its own for each search: nothing to warm, one after the other.
for ((run = 1; run <= RUNS; run++)); do
  wine_stop_server
  lab_check_isolated pc
  search cold "$WINE64" "$FIND_EXE"
done
wine_stop_server
# A server kept running in the lab, as once a Wine program has run; by turns with Linux.
lab_check_isolated pc
lab_exec pc "$WINESERVER" -p
program() {
  case $1 in
    linux) search linux "$FIND" ;;
    windows) search windows "$WINE64" "$FIND_EXE" ;;
  esac
}
by_turns "$RUNS" program linux windows
wine_stop_server
report linux "Linux morva-find"
report windows "morva-find.exe, wineserver already running"
report cold "morva-find.exe, Wine starting its server"
