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
  command -v $tool >/dev/null || lab_skip "the window tests need $tool"
done

WORK=$(mktemp -d)
trap 'lab_down; wait 2>/dev/null; rm -rf "$WORK"' EXIT

# A browser stand-in that writes down what it was asked to open; in bin-none, one that
# finds no browser, as xdg-open says when there is none.
mkdir -p "$WORK/bin" "$WORK/bin-none"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s/opened"\n' "$WORK" >"$WORK/bin/xdg-open"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s/opened"\nexit 3\n' "$WORK" >"$WORK/bin-none/xdg-open"
# In bin-fetch, one that fetches the page as a browser would and keeps it.
mkdir -p "$WORK/bin-fetch"
cat >"$WORK/bin-fetch/xdg-open" <<EOF
#!/bin/sh
exec python3 -c 'import sys, urllib.request
sys.stdout.write(urllib.request.urlopen(sys.argv[1], timeout=5).read().decode())' "\$1" >>"$WORK/page"
EOF
chmod +x "$WORK/bin/xdg-open" "$WORK/bin-none/xdg-open" "$WORK/bin-fetch/xdg-open"

lab_up
lab_add_host 1 10
lab_add_host 1 11
lab_check_isolated pc

lab_xvfb xvfb 1024x768x24 || exit 1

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
    ((SECONDS < deadline)) || { echo "windows: $(finder_windows | tr '\n' ' ')" >&2; finder_output; return 1; }
    sleep 0.1
  done
  sleep 0.3  # let the dialog take the focus
}

# start_finder NAME [LANG [BIN [ARGUMENTS...]]]: the finder in the lab, with the recording
# browser (or the one in BIN) first on PATH.
start_finder() {
  : >"$WORK/opened"
  lab_exec pc env DISPLAY="$DISPLAY" LANG="${2:-C.UTF-8}" PATH="${3:-$WORK/bin}:$PATH" \
    "$FINDER" "${@:4}" >"$WORK/$1.out" 2>&1 &
  finder_pid=$!
  finder_name=$1
}

# What the finder printed, for a check that failed.
finder_output() { sed "s/^/   $finder_name: /" "$WORK/$finder_name.out" >&2; }

finder_running() { kill -0 "$finder_pid" 2>/dev/null; }

# geometry WINDOW: "x y width height" of a window on the screen.
geometry() {
  x getwindowgeometry --shell "$1" | awk -F= '{v[$1]=$2} END {print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}'
}

# The open-device dialog stands centred over the main window, its lower edge on the main
# window's lower edge (a pixel of rounding either way).
placed_over_main() {
  local main open mx my mw mh ox oy ow oh
  read -r main open < <(finder_windows | tr '\n' ' ')
  read -r mx my mw mh < <(geometry "$main")
  read -r ox oy ow oh < <(geometry "$open")
  local dx=$(((ox + ow / 2) - (mx + mw / 2))) dy=$(((oy + oh) - (my + mh)))
  ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1)) ||
    { echo "main at $mx,$my ${mw}x$mh, open-device dialog at $ox,$oy ${ow}x$oh" >&2; return 1; }
}

finder_ended() {
  lab_wait_ended "$finder_pid"
  finder_status=$?
  # Still running after the deadline: ended here, and the check fails.
  kill "$finder_pid" 2>/dev/null && return 1
  ((finder_status == 0)) || { echo "status $finder_status" >&2; finder_output; }
}

opened() { cat "$WORK/opened"; }

lab_spawn h1-10 "$WORK/a.log" "$SIM" --device "serial=A100 host=logger-a.lab.example firmware=2.0.48 web=on"
lab_spawn h1-11 "$WORK/b.log" "$SIM" --device "model=ML-16 serial=B200 host=logger-b firmware=1.9 web=on"
lab_hosts "10.77.1.10 logger-a.lab.example"
lab_wait_for "$WORK/a.log" "listening on"
lab_wait_for "$WORK/b.log" "listening on"

lab_check "--version answers without a window" \
  test "$(lab_exec pc "$FINDER" --version)" = "morva-finder version 2.0.48"
lab_check "--help answers without a window" lab_exec pc sh -c "'$FINDER' --help | grep -q '^Usage: morva-finder'"
no_display() {
  local out status
  out=$(lab_exec pc env -u DISPLAY "$FINDER" 2>&1)
  status=$?
  [[ $status == 1 && $out == "morva-finder: cannot open the display"* ]]
}
lab_check "without a display the finder says so in its own words" no_display

start_finder name
lab_check "the search starts by itself and the open-device dialog opens" wait_windows 2
lab_check "the windows carry the program's name as their class" \
  test "$(x search --classname '^morva-finder$' | wc -l)" -ge 2
lab_check "the open-device dialog stands over the main window" placed_over_main
x key Tab Return
lab_check "opening by name ends the program" finder_ended
lab_check "it handed the DNS name to the browser" test "$(opened)" = "http://logger-a.lab.example/"

start_finder address
wait_windows 2
x key Down Tab Tab Return
finder_ended
lab_check "opening the second device by IP address hands its address over" test "$(opened)" = "http://10.77.1.11/"

# With --target the window asks that address alone: the list's first line is the one
# device asked (a broadcast search lists A100 first).
start_finder target C.UTF-8 "$WORK/bin" --target 10.77.1.11 --wait 0.5
wait_windows 2
x key Tab Tab Return
finder_ended
lab_check "the finder takes --target: the one device asked is listed first" \
  test "$(opened)" = "http://10.77.1.11/"

# The link ends in the device's own page: by name and by address.
page_of() {  # SERIAL: the fetched page names the device
  local deadline=$((SECONDS + 10))
  until grep -q "<h1>morva device $1</h1>" "$WORK/page" 2>/dev/null; do
    ((SECONDS < deadline)) || { cat "$WORK/page" >&2; return 1; }
    sleep 0.1
  done
}
: >"$WORK/page"
start_finder page-name C.UTF-8 "$WORK/bin-fetch"
wait_windows 2
x key Tab Return
finder_ended
lab_check "by Name ends in the device's own page" page_of A100
: >"$WORK/page"
start_finder page-address C.UTF-8 "$WORK/bin-fetch"
wait_windows 2
x key Down Tab Tab Return
finder_ended
lab_check "by IP-Address ends in the second device's own page" page_of B200

start_finder double-click
wait_windows 2
open_dialog=$(finder_windows | tail -n 1)
x mousemove --window "$open_dialog" 60 56 click --repeat 2 --delay 60 1
finder_ended
lab_check "a double-click opens the device by its IPv4 address" test "$(opened)" = "http://10.77.1.10/"

start_finder cancel
wait_windows 2
# The open-device dialog covers most of the main window's button row; its top strip,
# over Quit, is still in view. A click there must do nothing while the dialog runs.
main=$(finder_windows | head -n 1)
x mousemove --window "$main" 415 149 click 1
sleep 0.5
# Without a window manager the keys go to the window under the pointer.
x mousemove --window "$(finder_windows | tail -n 1)" 20 20
x key Escape
lab_check "Cancel returns to the main dialog alone (the click on Quit meanwhile did nothing)" \
  wait_windows 1
x key Escape
lab_check "Esc in the main dialog ends the program" finder_ended
lab_check "without opening anything" test -z "$(opened)"
lab_check "and the program's status is 0" test "$finder_status" = 0

start_finder no-browser C.UTF-8 "$WORK/bin-none"
wait_windows 2
x key Tab Return
lab_check "when no browser can be started the finder stays open" wait_windows 1
lab_check "after trying the device's address" test "$(opened)" = "http://logger-a.lab.example/"
x key Escape
lab_check "then Esc ends it with status 0" eval 'finder_ended && test "$finder_status" = 0'

# A long search holds the window's thread, yet what the screen's edge (or another window)
# uncovered meanwhile is drawn again at once, not when the search ends.
window_shot() { lab_exec pc env DISPLAY="$DISPLAY" xwd -silent -id "$1" >"$2"; }
start_finder busy C.UTF-8 "$WORK/bin" --wait 8
wait_windows 1
sleep 1  # the replies are in and drawn
main=$(finder_windows | head -n 1)
read -r mx my _ < <(geometry "$main")
window_shot "$main" "$WORK/busy-before.xwd"
x windowmove "$main" -400 "$my"
sleep 0.3
x windowmove "$main" "$mx" "$my"
sleep 0.5
window_shot "$main" "$WORK/busy-after.xwd"
lab_check "during a --wait 8 search a part pushed off the screen and back is drawn again" \
  cmp -s "$WORK/busy-before.xwd" "$WORK/busy-after.xwd"
lab_check "and the search goes on" test "$(finder_windows | wc -l)" = 1
wait_windows 2
x key Escape
wait_windows 1
x key Escape
finder_ended

# A window manager from here on: it frames, places and moves the windows.
# wm_ready: the window manager has announced itself on the root window.
wm_ready() {
  local deadline=$((SECONDS + 20))
  until lab_exec pc env DISPLAY="$DISPLAY" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null |
    grep -q "window id"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
lab_spawn pc "$WORK/openbox.log" env DISPLAY="$DISPLAY" openbox --sm-disable
lab_check "the window manager is up" wm_ready
start_finder moved
lab_check "with a window manager the main window comes up" wait_windows 1
main=$(finder_windows | head -n 1)
x windowmove "$main" 40 30
lab_check "a main window moved during the search has the open-device dialog over it" \
  eval 'wait_windows 2 && placed_over_main'
# The window manager is told what the dialogs' styles say (_MOTIF_WM_HINTS: functions
# and decorations): both can be moved and closed, the main dialog minimised too, neither
# maximised or resized. (Openbox draws its own set of buttons whatever a window asks.)
motif_hints() {
  lab_exec pc env DISPLAY="$DISPLAY" xprop -id "$1" _MOTIF_WM_HINTS | sed 's/.* = //'
}
read -r main open < <(finder_windows | tr '\n' ' ')
lab_check "the main window asks for move, minimise and close (functions 0x2c, decorations 0x3a)" \
  test "$(motif_hints "$main")" = "0x3, 0x2c, 0x3a, 0x0, 0x0"
lab_check "the open-device dialog asks for move and close (functions 0x24, decorations 0x1a)" \
  test "$(motif_hints "$open")" = "0x3, 0x24, 0x1a, 0x0, 0x0"
x key Tab Return
lab_check "with a window manager, opening by name ends the program" finder_ended
lab_check "with status 0, having opened the device" \
  test "$finder_status:$(opened)" = "0:http://logger-a.lab.example/"

# A key aimed at one window is that window's alone. xdotool's "key --window" presses the
# key for the focused window and lets it go by an event to that window, which Esc has
# closed by then: the X server holds the key down and repeats it into the main dialog.
start_finder held-escape
wait_windows 2
x key --window "$(finder_windows | tail -n 1)" Escape
lab_check "an Escape aimed at the open-device dialog closes that dialog" wait_windows 1
sleep 2  # the repeats begin after 0.66 s and would end the program at once
lab_check "and its repeats do not reach the main dialog" finder_running
x keyup Escape
x key Escape
lab_check "once the key is up, Escape ends the program" finder_ended
lab_check "without opening anything" test -z "$(opened)"

start_finder enter
wait_windows 2
x key Return
lab_check "Enter in the open-device dialog opens the chosen device and ends the program" finder_ended
lab_check "by its IPv4 address, as a double-click does" test "$(opened)" = "http://10.77.1.10/"

# A command line the finder refuses, as a desktop entry or shortcut starts it (standard
# error goes nowhere the user looks): the message comes in a small window of its own, and
# the program ends with status 2 once that is closed. From a terminal: standard error
# alone, as before.
message_window() { x search --name '^morva-finder$' 2>/dev/null | head -n 1; }
shown_message_window() {
  local deadline=$((SECONDS + 20))
  until [[ -n $(message_window) ]]; do
    ((SECONDS < deadline)) || { finder_output; return 1; }
    sleep 0.1
  done
}
refused_from_desktop() {  # LANG MESSAGE
  start_finder "refused-$1" "$1" "$WORK/bin" --no-such-option
  shown_message_window || return 1
  finder_running || { echo "it ended before the window was closed" >&2; return 1; }
  x windowactivate --sync "$(message_window)" key Return
  lab_wait_ended "$finder_pid"
  local status=$?
  ((status == 2)) && grep -q "^morva-finder: $2 '--no-such-option'" "$WORK/refused-$1.out" ||
    { echo "status $status" >&2; finder_output; return 1; }
}
lab_check "started from the desktop with a wrong option: a window says why, then status 2" \
  refused_from_desktop C.UTF-8 "unknown option"
lab_check "also in German, in German" refused_from_desktop de_DE.UTF-8 "unbekannte Option"
refused_on_terminal() {
  lab_exec pc env DISPLAY="$DISPLAY" timeout 20 script -qec "'$FINDER' --no-such-option" /dev/null \
    >"$WORK/terminal.out" 2>&1
  local status=$?
  ((status == 2)) && grep -q "unknown option '--no-such-option'" "$WORK/terminal.out" ||
    { echo "status $status" >&2; cat "$WORK/terminal.out" >&2; return 1; }
}
lab_check "on a terminal: standard error alone, status 2 at once" refused_on_terminal

# Screenshots for the README: the windows as a user sees them, framed by a window
# manager, in both languages, and at 192 dpi.
shoot() {  # FILE: the screen, cut to the windows on it
  lab_exec pc env DISPLAY="$DISPLAY" import -window root "$1"
  convert "$1" -trim +repage "$1"
}
screenshots() {  # SUFFIX
  local language
  for language in en de; do
    start_finder "shot-$language" "$([[ $language == de ]] && echo de_DE.UTF-8 || echo C.UTF-8)"
    wait_windows 2
    shoot "$SHOTS/open-device-$language$1.png"
    x key Escape
    wait_windows 1
    shoot "$SHOTS/main-$language$1.png"
    x key Escape
    finder_ended
  done
}
if [[ -n $SHOTS ]]; then
  screenshots ""
  lab_xvfb xvfb-hidpi 2048x1536x24 -dpi 192 || exit 1
  lab_spawn pc "$WORK/openbox-hidpi.log" env DISPLAY="$DISPLAY" openbox --sm-disable
  wm_ready || exit 1
  screenshots "-192dpi"
fi

lab_summary
