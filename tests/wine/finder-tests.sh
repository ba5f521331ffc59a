#!/usr/bin/env bash
# morva-finder.exe end to end under Wine: in the network lab (with its default route, for
# Wine's limited broadcast), on an Xvfb display of its own, with simulated devices and a
# recording xdg-open (Wine's ShellExecuteA hands URLs to it), driven with xdotool.
# Usage: finder-tests.sh MORVA_FINDER_EXE MORVA_SIM FINDER_PROBE_EXE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
FINDER=$(realpath "$1")
SIM=$(realpath "$2")
PROBE=$(realpath "$3")
source "$here/../lab/lab.sh"
source "$here/wine.sh"
lab_require_rights
wine_require
for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || lab_skip "the window tests need $tool"
done
wine_prefix "$(dirname "$FINDER")/wine-prefix"

WORK=$(mktemp -d)
# The prefix serves the other tests too: a changed screen resolution is set back.
set_dpi() {
  wine_stop_server
  lab_check_isolated pc
  if [[ $1 == default ]]; then
    lab_exec pc "$WINE64" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
  else
    lab_exec pc "$WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
      /d "$1" /f >/dev/null 2>&1
  fi
  wine_stop_server
}
dpi_changed=0
trap '((dpi_changed)) && set_dpi default; wine_stop_server; lab_down; wait 2>/dev/null
      rm -rf "$WORK"' EXIT
mkdir -p "$WORK/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s/opened"\n' "$WORK" >"$WORK/bin/xdg-open"
chmod +x "$WORK/bin/xdg-open"
wine_locale "$WORK/locales" de_DE
wine_locale "$WORK/locales" ru_RU
wine_finder_lab 1024x768x24 || exit 1

x() { lab_exec pc env DISPLAY="$DISPLAY" xdotool "$@"; }
# Windows of the finder, the open-device dialog (the smaller one) last.
finder_windows() {
  local id
  for id in $(x search --onlyvisible --name '^morva-finder version' 2>/dev/null); do
    echo "$(x getwindowgeometry "$id" | awk '/Geometry/ {split($2, s, "x"); print s[2]}') $id"
  done | sort -rn | awk '{print $2}'
}
wait_windows() {
  local count=$1 deadline=$((SECONDS + 60))
  until (($(finder_windows | wc -l) == count)); do
    ((SECONDS < deadline)) || { echo "windows: $(finder_windows | tr '\n' ' ')" >&2; return 1; }
    sleep 0.2
  done
  sleep 0.5
}
# start_finder NAME [LANG [ARGUMENTS...]]: a fresh wineserver in the lab, then the finder.
start_finder() {
  local name=$1 lang=${2:-C.UTF-8}
  shift $(($# < 2 ? $# : 2))
  : >"$WORK/opened"
  wine_stop_server
  lab_check_isolated pc
  lab_exec pc env DISPLAY="$DISPLAY" LOCPATH="$WORK/locales" LANG="$lang" \
    LC_CTYPE="${FINDER_CTYPE:-$lang}" PATH="$WORK/bin:$PATH" "$WINE64" "$FINDER" "$@" >"$WORK/$name.out" 2>&1 &
  finder_pid=$!
}
# The finder ended by itself within the deadline, with status 0.
finder_ended() { lab_wait_ended "$finder_pid"; }
key() { x key --window "$(finder_windows | tail -n 1)" "$@"; }
main_width() { x getwindowgeometry "$(finder_windows | head -n 1)" | awk '/Geometry/ {split($2, s, "x"); print s[1]}'; }

echo "== morva-finder.exe under Wine"
start_finder open-ip
lab_check "the search at start opens the open-device dialog over the main dialog" wait_windows 2
key Tab Tab space
lab_check "by IP-Address opens the device's address in the browser" finder_ended
lab_check "through xdg-open" grep -qx "http://10.77.1.10/" "$WORK/opened"
wine_stop_server

start_finder open-name
wait_windows 2
key Tab space
lab_check "by Name opens the device's DNS name" finder_ended
lab_check "through xdg-open, too" grep -qx "http://alpha.lab.example/" "$WORK/opened"
wine_stop_server

start_finder enter
wait_windows 2
key Return
lab_check "Enter in the open-device dialog opens the chosen device and ends the program" finder_ended
lab_check "by its IPv4 address, as a double-click does" grep -qx "http://10.77.1.10/" "$WORK/opened"
wine_stop_server

start_finder escape
wait_windows 2
key Escape
lab_check "Esc closes the open-device dialog alone" wait_windows 1
width_96=$(main_width)
key Escape
lab_check "Esc in the main dialog ends the program" finder_ended
wine_stop_server

# With --target the window asks that address alone: the list holds B2 only, so the first
# line opened by IP-Address is B2's (a broadcast search lists A1 first).
start_finder target C.UTF-8 --target 10.77.2.10 --wait 0.5
lab_check "with --target the search opens the dialog as well" wait_windows 2
key Tab Tab space
lab_check "the finder takes --target: the one device asked is listed" finder_ended
lab_check "and opened" grep -qx "http://10.77.2.10/" "$WORK/opened"
wine_stop_server
start_finder refused C.UTF-8 --wait 0.01
finder_ended
lab_check "a value it cannot use ends it with status 2, before any window" test $? = 2
wine_stop_server

lab_exec pc "$WINE64" "$FINDER" --version >"$WORK/version.out" 2>&1
lab_check "--version answers on standard output, without a window" \
  grep -q "^morva-finder version [0-9]" "$WORK/version.out"
wine_stop_server
start_finder german de_DE.UTF-8
lab_check "in German the search opens the dialog as well" wait_windows 2
key Escape
wait_windows 1
key Escape
finder_ended
wine_stop_server

# A long search holds the window's thread, yet Windows must not take the window for hung
# (no answer to a sent message within 5 s): another program's SendMessageTimeout is
# answered during a --wait 8 search, while a click on Quit waits until the search is over.
# The report is German text in a Cyrillic code page (1251, which has no "ä"), read back
# by another program as Unicode.
probe() {
  lab_exec pc env DISPLAY="$DISPLAY" LOCPATH="$WORK/locales" LC_CTYPE=ru_RU.UTF-8 \
    "$WINE64" "$PROBE" "$@" 2>>"$WORK/probe.err"
}
main_height() { x getwindowgeometry "$(finder_windows | head -n 1)" | awk '/Geometry/ {split($2, s, "x"); print s[2]}'; }
click_quit() {
  local main
  main=$(finder_windows | head -n 1)
  # Quit is the rightmost button: dialog units 252..302 of 318 across, 90..104 of 324 down.
  x mousemove --window "$main" $(($(main_width) * 277 / 318)) $(($(main_height) * 97 / 324)) click 1
}
FINDER_CTYPE=ru_RU.UTF-8 start_finder busy de_DE.UTF-8 --wait 8
wait_windows 1
click_quit
sleep 2
lab_check "during a --wait 8 search the finder answers another program's SendMessageTimeout" \
  probe ping
probe report >"$WORK/busy-during.txt"
lab_check "the search is still on" bash -c "! grep -q '^\.\.\. ' '$WORK/busy-during.txt'"
codepage=$(probe codepage | tr -d '\r')
lab_check "the finder's locale gives code page 1251 ($codepage), which has no 'ä'" test "$codepage" = 1251
lab_check "its German report, read by another program, has its letters" \
  grep -q "^Suche morva Geräte" "$WORK/busy-during.txt"
# Taken during the search, the click would have closed the finder when the search ended.
lab_check "the click on Quit was not taken during the search: the open-device dialog opens after it" \
  wait_windows 2
probe report >"$WORK/busy-after.txt"
lab_check "and the report read back ends the search" grep -q "^\.\.\. fertig\." "$WORK/busy-after.txt"
lab_check "with each device as German text" \
  test "$(grep -c "^morva ML-8 Gerät gefunden" "$WORK/busy-after.txt")" = 2
wine_stop_server

# Dialog units follow the screen's resolution: at 144 dpi the dialogs are half as large
# again (the font's metrics make it a little more or less).
dpi_changed=1
set_dpi 144
start_finder high-dpi
wait_windows 2
key Escape
wait_windows 1
width_144=$(main_width)
lab_check "at 144 dpi the main dialog is 1.5 times as wide as at 96 ($width_96 -> $width_144 pixels)" \
  awk -v a="$width_96" -v b="$width_144" 'BEGIN { exit !(a > 0 && b / a > 1.4 && b / a < 1.6) }'
key Escape
finder_ended
wine_stop_server
set_dpi default
dpi_changed=0
lab_summary
