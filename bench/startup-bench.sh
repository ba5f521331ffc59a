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
# Usage: startup-bench.sh MORVA_FINDER MORVA_SIM MINIMAL_WINDOW MAP_WATCH
#        (BENCH_RUNS=N repeats the measurements; the medians are printed last;
#        BENCH_REFERENCE=FINDER also runs another build of the finder, by turns with this
#        one; BENCH_SESSION=1 gives the programs a desktop session bus with the
#        accessibility launcher running and accessibility off, as a desktop without a
#        screen reader has)
# With morva-finder.exe and a minimal Win32 dialog, both run under Wine, with the
# wineserver already running in the lab (as it is once a first Wine program has run).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

FINDER=$(realpath "$1")
SIM=$(realpath "$2")
MINIMAL=$(realpath "$3")
WATCH=$(realpath "$4")
RUNS=${BENCH_RUNS:-1}
source "$here/../tests/lab/lab.sh"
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

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$WORK/minimal.tsv"
: >"$WORK/finder.tsv"
: >"$WORK/reference.tsv"
# run_finder NAME PROGRAM TSV: one start of a finder, its figures added to TSV.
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
  echo "$1: mapped after $map_ms ms, first pixel after $drawn_ms ms, whole after $whole_ms ms;" \
    "first request $first_ms ms after the first pixel, $after_whole_ms ms after the window" \
    "was drawn whole; peak RSS $rss_kb kB"
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$map_ms" "$rss_kb" "$first_ms" "$drawn_ms" "$whole_ms" \
    "$after_whole_ms" >>"$3"
}

for ((n = 1; n <= RUNS; n++)); do
  run minimal "$MINIMAL" 0.5 || exit 1
  whole_ms=$(ms_between "$started_at" "$(whole_at)")
  echo "minimal window: mapped after $map_ms ms, first pixel after $drawn_ms ms, whole after" \
    "$whole_ms ms, peak RSS $rss_kb kB"
  printf '%s\t%s\t%s\t%s\n' "$map_ms" "$rss_kb" "$drawn_ms" "$whole_ms" >>"$WORK/minimal.tsv"
  run_finder morva-finder "$FINDER" "$WORK/finder.tsv" || exit 1
  if [[ -n ${BENCH_REFERENCE:-} ]]; then
    run_finder reference "$(realpath "$BENCH_REFERENCE")" "$WORK/reference.tsv" || exit 1
  fi
done

# column_median TSV N: the median of the file's column N.
column_median() { cut -f "$2" "$1" | median; }
floor_map=$(column_median "$WORK/minimal.tsv" 1)
floor_rss=$(column_median "$WORK/minimal.tsv" 2)
floor_drawn=$(column_median "$WORK/minimal.tsv" 3)
floor_whole=$(column_median "$WORK/minimal.tsv" 4)
finder_map=$(column_median "$WORK/finder.tsv" 1)
finder_rss=$(column_median "$WORK/finder.tsv" 2)
finder_first=$(column_median "$WORK/finder.tsv" 3)
finder_drawn=$(column_median "$WORK/finder.tsv" 4)
finder_whole=$(column_median "$WORK/finder.tsv" 5)
finder_after_whole=$(column_median "$WORK/finder.tsv" 6)
echo "== Medians of $RUNS run(s)"
awk -v fm="$floor_map" -v fr="$floor_rss" -v m="$finder_map" -v r="$finder_rss" -v f="$finder_first" \
  -v fd="$floor_drawn" -v d="$finder_drawn" -v fw="$floor_whole" -v w="$finder_whole" \
  -v aw="$finder_after_whole" 'BEGIN {
  printf "map time: finder %.1f ms, minimal window %.1f ms: %.2fx the floor\n", m, fm, m / fm
  printf "first pixel: finder %.1f ms, minimal window %.1f ms: %.2fx the floor\n", d, fd, d / fd
  printf "drawn whole: finder %.1f ms, minimal window %.1f ms: %.2fx the floor\n", w, fw, w / fw
  printf "peak RSS: finder %.1f MB, minimal window %.1f MB\n", r / 1024, fr / 1024
  printf "first request %.1f ms after the finder window'"'"'s first pixel, %.1f ms after it was drawn whole\n", f, aw }'
if [[ -n ${BENCH_REFERENCE:-} ]]; then
  awk -v m="$finder_map" -v d="$finder_drawn" -v f="$finder_first" -v r="$finder_rss" \
    -v w="$finder_whole" -v aw="$finder_after_whole" \
    -v rm="$(column_median "$WORK/reference.tsv" 1)" -v rr="$(column_median "$WORK/reference.tsv" 2)" \
    -v rf="$(column_median "$WORK/reference.tsv" 3)" -v rd="$(column_median "$WORK/reference.tsv" 4)" \
    -v rw="$(column_median "$WORK/reference.tsv" 5)" -v raw="$(column_median "$WORK/reference.tsv" 6)" 'BEGIN {
    printf "reference build: mapped %.1f ms (this build %.2fx), first pixel %.1f ms (%.2fx), whole %.1f ms (%.2fx), first request %.1f ms after the first pixel (%.2fx) and %.1f ms after whole (%.2fx), peak RSS %.1f MB (%.2fx)\n",
      rm, m / rm, rd, d / rd, rw, w / rw, rf, f / rf, raw, aw / raw, rr / 1024, r / rr }'
fi
