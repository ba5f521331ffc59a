#!/usr/bin/env bash
# The finder's window end to end: inside the network lab, on an Xvfb display of its own,
# with simulated devices and a recording xdg-open, driven with xdotool.
# Usage: window-tests.sh MORVA_FINDER MORVA_SIM [--screenshots DIR]
set -uo pipefail

FINDER=$(realpath "$1")
SIM=$(realpath "$2")
SHOTS=${4:-}
[[ ${3:-} == --screenshots ]] || SHOTS=""
source "$(dirname "$0")/lab.sh"

lab_require_rights
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "SKIP: the window tests need $tool" >&2; exit $LAB_EXIT_SKIP; }
done

WORK=$(mktemp -d)
trap 'lab_down; wait 2>/dev/null; rm -rf "$WORK"' EXIT

# A browser stand-in that writes down what it was asked to open.
mkdir -p "$WORK/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s/opened"\n' "$WORK" >"$WORK/bin/xdg-open"
chmod +x "$WORK/bin/xdg-open"

lab_up
lab_add_host 1 10
lab_add_host 1 11
lab_check_isolated pc

# Xvfb in the lab's computer host, on a free display.
exec 3>"$WORK/display"
lab_spawn pc "$WORK/xvfb.log" Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp
lab_wait_for "$WORK/display" "[0-9]" || exit 1
DISPLAY=:$(head -n 1 "$WORK/display")
export DISPLAY

x() { lab_exec pc env DISPLAY="$DISPLAY" xdotool "$@"; }

# Windows of the finder, smallest last: the open-device dialog is the smaller one.
finder_windows() {
  local id
  for id in $(x search --name '^morva-finder version' 2>/dev/null); do
    echo "$(x getwindowgeometry "$id" | awk '/Geometry/ {split($2, s, "x"); print s[2]}') $id"
  done | sort -rn | awk '{print $2}'
}

wait_windows() {
  local count=$1 deadline=$((SECONDS + 20))
  until (($(finder_windows | wc -l) == count)); do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
  sleep 0.3  # let the dialog take the focus
}

# start_finder NAME [LANG]: the finder in the lab, with the recording browser first on PATH.
start_finder() {
  : >"$WORK/opened"
  lab_exec pc env DISPLAY="$DISPLAY" LANG="${2:-C.UTF-8}" PATH="$WORK/bin:$PATH" \
    "$FINDER" >"$WORK/$1.out" 2>&1 &
  finder_pid=$!
}

finder_ended() {
  local deadline=$((SECONDS + 20))
  while kill -0 "$finder_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || { kill "$finder_pid"; return 1; }
    sleep 0.1
  done
  wait "$finder_pid"
  finder_status=$?
}

opened() { cat "$WORK/opened"; }

lab_spawn h1-10 "$WORK/a.log" "$SIM" --device "serial=A100 host=logger-a.lab.example firmware=2.0.48"
lab_spawn h1-11 "$WORK/b.log" "$SIM" --device "model=ML-16 serial=B200 host=logger-b firmware=1.9"
lab_wait_for "$WORK/a.log" "listening on"
lab_wait_for "$WORK/b.log" "listening on"

start_finder name
lab_check "the search starts by itself and the open-device dialog opens" wait_windows 2
[[ -n $SHOTS ]] && lab_exec pc env DISPLAY="$DISPLAY" import -window root "$SHOTS/open-device-en.png"
x key Tab Return
lab_check "opening by name ends the program" finder_ended
lab_check "it handed the DNS name to the browser" test "$(opened)" = "http://logger-a.lab.example/"

start_finder address
wait_windows 2
x key Down Tab Tab Return
finder_ended
lab_check "opening the second device by IP address hands its address over" test "$(opened)" = "http://10.77.1.11/"

start_finder double-click
wait_windows 2
open_dialog=$(finder_windows | tail -n 1)
x mousemove --window "$open_dialog" 60 56 click --repeat 2 --delay 60 1
finder_ended
lab_check "a double-click opens the device by its IPv4 address" test "$(opened)" = "http://10.77.1.10/"

start_finder cancel
wait_windows 2
x key Escape
lab_check "Cancel returns to the main dialog alone" wait_windows 1
[[ -n $SHOTS ]] && lab_exec pc env DISPLAY="$DISPLAY" import -window root "$SHOTS/main-en.png"
x key Escape
finder_ended
lab_check "Esc in the main dialog ends the program without opening anything" test -z "$(opened)"

start_finder enter
wait_windows 2
x key Return
lab_check "Enter in the open-device dialog ends the program" finder_ended
lab_check "without opening anything" test -z "$(opened)"

if [[ -n $SHOTS ]]; then
  start_finder german de_DE.UTF-8
  wait_windows 2
  lab_exec pc env DISPLAY="$DISPLAY" import -window root "$SHOTS/open-device-de.png"
  x key Escape
  wait_windows 1
  lab_exec pc env DISPLAY="$DISPLAY" import -window root "$SHOTS/main-de.png"
  x key Escape
  finder_ended
fi

lab_summary
