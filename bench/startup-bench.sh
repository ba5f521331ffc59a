#!/usr/bin/env bash
# Start-up of the finder's window, side by side with a minimal window (the floor), in one
# run on one Xvfb display inside the network lab:
#  - map time: from the program's start to the MapNotify of its window;
#  - draw time: from the program's start to the window's first pixel on the screen;
#  - whole: from the program's start to the window drawn whole: its last drawing before
#    the search's first request (the floor: its last drawing in its first half second).
#    An FLTK window appears whole at once; a Wine dialog a control at a time;
#  - first request: from the window's first pixel, and from the window drawn whole, to the
#    search's first datagram at a device;
#  - peak memory (max RSS) over the first seconds (the finder: its whole first search).
# The programs start by turns after a warm-up start of each (bench/by-turns.sh); the
# medians are printed last, with their spread.
# Usage: startup-bench.sh MORVA_FINDER MORVA_SIM MINIMAL_WINDOW MAP_WATCH
#        (BENCH_RUNS=N: N starts of each;
#        BENCH_REFERENCE=FINDER also runs another build of the finder, by turns with this
#        one; BENCH_SESSION=1 gives the programs a desktop session bus with the
#        accessibility launcher running and accessibility off, as a desktop without a
#        screen reader has)
# With morva-finder.exe and a minimal Win32 dialog, both run under Wine, stripped as the
# packages ship them, with the wineserver already running in the lab (as it is once a
# first Wine program has run).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

FINDER=$(realpath "$1")
SIM=$(realpath "$2")
MINIMAL=$(realpath "$3")
WATCH=$(realpath "$4")
RUNS=${BENCH_RUNS:-1}
source "$here/../tests/lab/lab.sh"
source "$here/by-turns.sh"
lab_require_rights
command -v Xvfb >/dev/null || lab_skip "the start-up benchmark needs Xvfb"
launcher=()
lab_options=()
if [[ $FINDER == *.exe ]]; then
  source "$here/../tests/wine/wine.sh"
  wine_require
  wine_prefix "$(dirname "$FINDER")/wine-prefix"
  launcher=("$WINE64")
  # Wine hands the limited broadcast to Linux, which needs a default route for it.
  lab_options=(--route)
fi

WORK=$(mktemp -d)
TURNS_DIR=$WORK
REFERENCE=${BENCH_REFERENCE:+$(realpath "$BENCH_REFERENCE")}
if ((${#launcher[@]})); then
  # The programs as the installer and the zip carry them.
  mkdir "$WORK/stripped" "$WORK/stripped-reference"
  for program in FINDER MINIMAL REFERENCE; do
    [[ -n ${!program} ]] || continue
    folder=$WORK/stripped
    [[ $program == REFERENCE ]] && folder=$WORK/stripped-reference
    x86_64-w64-mingw32-strip -o "$folder/$(basename "${!program}")" "${!program}" || exit 1
    printf -v "$program" '%s' "$folder/$(basename "${!program}")"
  done
fi
trap '((${#launcher[@]})) && wine_stop_server; lab_down; wait 2>/dev/null; rm -rf "$WORK"' EXIT
lab_up "${lab_options[@]}"
lab_add_host 1 10
lab_check_isolated pc
lab_xvfb xvfb 1280x1024x24 || exit 1
lab_spawn h1-10 "$WORK/sim.log" "$SIM" --exit-after 600 --device "serial=B1"
lab_wait_for "$WORK/sim.log" "listening on" || exit 1
if [[ ${BENCH_SESSION:-} == 1 ]]; then
  lab_spawn pc "$WORK/dbus.log" dbus-daemon --session --nofork --nopidfile --print-address=1 \
    >"$WORK/dbus.address"
  lab_wait_for "$WORK/dbus.address" "unix:" || exit 1
  export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$WORK/dbus.address")
  lab_exec pc env DISPLAY="$DISPLAY" gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<false>' >/dev/null || exit 1
else
  unset DBUS_SESSION_BUS_ADDRESS
fi
if ((${#launcher[@]})); then
  # A wineserver of the lab's, kept running, and Wine's own start-up (its services and
  # the desktop's process) done once before the first measurement.
  wine_stop_server
  lab_exec pc "$WINESERVER" -p
  lab_exec pc env DISPLAY="$DISPLAY" "$WINE64" cmd /c exit >/dev/null 2>&1
fi

# ms_between A B: from the time A to the time B (seconds since the epoch), in milliseconds.
ms_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) * 1000 }'; }

# run NAME PROGRAM SECONDS: starts the program, notes when its window maps and is drawn,
# lets it run, ends it; sets map_ms, drawn_ms, drawn_at, started_at and rss_kb, and
# leaves the times the window was drawn to in $WORK/damage.
run() {
  local name=$1 program=$2 seconds=$3
  lab_exec pc env DISPLAY="$DISPLAY" "$WATCH" >"$WORK/map" &
  local watcher=$!
  lab_wait_for "$WORK/map" "watching" || return 1
  # The shell becomes /usr/bin/time, whose child is the program: its PID says which
  # process to end (other tests may run the same program at the same time).
  lab_exec pc env DISPLAY="$DISPLAY" LANG=C.UTF-8 bash -c \
    'echo $$ >"$2"; echo "$EPOCHREALTIME" >"$1"; shift 2; exec /usr/bin/time -f %M -o "$0" "$@"' \
    "$WORK/rss" "$WORK/start" "$WORK/time.pid" "${launcher[@]}" "$program" >/dev/null 2>&1 &
  local runner=$!
  wait "$watcher"
  sleep "$seconds"
  pkill -TERM -P "$(cat "$WORK/time.pid")" 2>/dev/null
  wait "$runner" 2>/dev/null
  local mapped drawn
  read -r mapped drawn < <(tail -n 1 "$WORK/map")
  started_at=$(cat "$WORK/start")
  map_ms=$(ms_between "$started_at" "$mapped")
  drawn_ms=$(ms_between "$started_at" "$drawn")
  drawn_at=$drawn
  grep '^damage ' "$WORK/map" | cut -d ' ' -f 2 >"$WORK/damage"
  rss_kb=$(tail -n 1 "$WORK/rss")
}

# whole_at [BEFORE]: the window's last drawing (before the time BEFORE).
whole_at() { awk -v b="${1:-}" 'b == "" || $1 <= b { t = $1 } END { print t }' "$WORK/damage"; }

# run_finder NAME PROGRAM: one start of a finder, its figures noted as NAME's.
run_finder() {
  local seen request first_ms whole whole_ms after_whole_ms
  seen=$(wc -l <"$WORK/sim.log")
  run "$1" "$2" 5 || return 1
  request=$(tail -n +$((seen + 1)) "$WORK/sim.log" | grep -m 1 "request from" | sed 's/^[^[]*\[\([0-9.]*\)\].*/\1/')
  [[ -n $request ]] && whole=$(whole_at "$request") && [[ -n $whole ]] ||
    { echo "FAIL: $1: no request, or no drawing before it" >&2; return 1; }
  first_ms=$(ms_between "$drawn_at" "$request")
  whole_ms=$(ms_between "$started_at" "$whole")
  after_whole_ms=$(ms_between "$whole" "$request")
  echo "$1 ($TURNS_ROUND): mapped after $map_ms ms, first pixel after $drawn_ms ms, whole after" \
    "$whole_ms ms; first request $first_ms ms after the first pixel, $after_whole_ms ms after" \
    "the window was drawn whole; peak RSS $rss_kb kB"
  turns_note "$1" map "$map_ms"
  turns_note "$1" rss "$rss_kb"
  turns_note "$1" first "$first_ms"
  turns_note "$1" drawn "$drawn_ms"
  turns_note "$1" whole "$whole_ms"
  turns_note "$1" after_whole "$after_whole_ms"
}

# start NAME: one start of the minimal window, the finder or the reference build.
start() {
  case $1 in
    minimal)
      run minimal "$MINIMAL" 0.5 || return 1
      whole_ms=$(ms_between "$started_at" "$(whole_at)")
      echo "minimal window ($TURNS_ROUND): mapped after $map_ms ms, first pixel after" \
        "$drawn_ms ms, whole after $whole_ms ms, peak RSS $rss_kb kB"
      turns_note minimal map "$map_ms"
      turns_note minimal rss "$rss_kb"
      turns_note minimal drawn "$drawn_ms"
      turns_note minimal whole "$whole_ms"
      ;;
    finder) run_finder finder "$FINDER" ;;
    reference) run_finder reference "$REFERENCE" ;;
  esac
}

programs=(minimal finder)
[[ -n $REFERENCE ]] && programs+=(reference)
by_turns "$RUNS" start "${programs[@]}" || exit 1

echo "== Medians of $RUNS start(s) of each, by turns after a warm-up (lowest to highest)"
ratio() { awk -v a="$(turns_median "$1" "$3")" -v b="$(turns_median "$2" "$3")" 'BEGIN { printf "%.2fx", a / b }'; }
echo "map time: finder $(turns_spread finder map) ms, minimal window $(turns_spread minimal map) ms: $(ratio finder minimal map) the floor"
echo "first pixel: finder $(turns_spread finder drawn) ms, minimal window $(turns_spread minimal drawn) ms: $(ratio finder minimal drawn) the floor"
echo "drawn whole: finder $(turns_spread finder whole) ms, minimal window $(turns_spread minimal whole) ms: $(ratio finder minimal whole) the floor"
echo "peak RSS: finder $(turns_spread finder rss %d) kB, minimal window $(turns_spread minimal rss %d) kB: $(ratio finder minimal rss)"
echo "first request after the finder window's first pixel $(turns_spread finder first) ms, after it was drawn whole $(turns_spread finder after_whole) ms"
if [[ -n $REFERENCE ]]; then
  for figure in map drawn whole first after_whole rss; do
    echo "reference build, $figure: $(turns_spread reference "$figure"); this build $(ratio finder reference "$figure") the reference's"
  done
fi
