#!/usr/bin/env bash
# The finder as a screen reader sees it: inside the network lab, on an Xvfb display, with a
# D-Bus session, the accessibility bus and its registry of their own, and a client that
# reads the finder over AT-SPI as Orca does (atspi-client.py).
# Usage: screen-reader-tests.sh MORVA_FINDER MORVA_SIM
set -uo pipefail

FINDER=$(realpath "$1")
SIM=$(realpath "$2")
HERE=$(cd "$(dirname "$0")" && pwd)
CLIENT="$HERE/atspi-client.py"
source "$HERE/../lab/lab.sh"

lab_require_rights
for tool in Xvfb xdotool dbus-daemon gdbus /usr/libexec/at-spi-bus-launcher; do
  command -v $tool >/dev/null || lab_skip "the screen-reader tests need $tool"
done
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  lab_skip "the screen-reader tests need python3-gi and gir1.2-atspi-2.0"

WORK=$(mktemp -d)
trap 'lab_down; wait 2>/dev/null; rm -rf "$WORK"' EXIT

lab_up
lab_add_host 1 10
lab_add_host 1 11
lab_check_isolated pc
lab_xvfb xvfb 1024x768x24 || exit 1

# The session bus, private to the lab's namespace (its socket is an abstract one).
lab_spawn pc "$WORK/dbus.log" dbus-daemon --session --nofork --nopidfile --print-address=1 \
  >"$WORK/dbus.address"
lab_wait_for "$WORK/dbus.address" "unix:" || exit 1
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$WORK/dbus.address")
export DBUS_SESSION_BUS_ADDRESS

on_pc() { lab_exec pc env DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" "$@"; }
client() { on_pc /usr/bin/python3 "$CLIENT" "$@"; }

# accessibility true|false: what the desktop's settings would switch (starts the launcher).
accessibility() {
  on_pc gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled "<$1>" >/dev/null
}

# start_finder NAME LANG [VARIABLE=VALUE...] [-- ARGUMENTS...]: the finder in the lab, in
# the session; started without a shell function between, so that finder_pid is its own
# process.
start_finder() {
  local name=$1 lang=$2 variables=()
  shift 2
  while (($# > 0)) && [[ $1 != -- ]]; do
    variables+=("$1")
    shift
  done
  shift $(($# > 0 ? 1 : 0))
  ip netns exec "$(lab_ns pc)" env DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
    LANG="$lang" PATH="$WORK/bin:$PATH" "${variables[@]}" "$FINDER" "$@" >"$WORK/$name.out" 2>&1 &
  finder_pid=$!
}

stop_finder() {
  kill "$finder_pid" 2>/dev/null
  wait "$finder_pid" 2>/dev/null
}

mkdir -p "$WORK/bin"
printf '#!/bin/sh\nexit 0\n' >"$WORK/bin/xdg-open"
chmod +x "$WORK/bin/xdg-open"

lab_spawn h1-10 "$WORK/a.log" "$SIM" --device "serial=A100 host=logger-a firmware=2.0.48"
lab_spawn h1-11 "$WORK/b.log" "$SIM" --device "model=ML-16 serial=B200 host=logger-b firmware=1.9"
lab_wait_for "$WORK/a.log" "listening on"
lab_wait_for "$WORK/b.log" "listening on"

VERSION=$(lab_exec pc "$FINDER" --version)

# expected_tree LANGUAGE: each object of both dialogs after a search that found the two
# devices, as "depth|role|name|states"; the open-device dialog is on top, modal, with the
# first device selected. The main dialog is disabled while it is open, and so are its
# controls to a screen reader: none is enabled or sensitive. "Search" is hidden
# behind "Search again".
expected_tree() {
  local search open quit results logo again select open_by by_name by_address cancel
  if [[ $1 == de ]]; then
    search="Suchen" open="Ger\u00e4t \u00f6ffnen" quit="Beenden" results="Ergebnis der Ger\u00e4tesuche"
    logo="morva finder: Ihre morva-Ger\u00e4te im Netzwerk finden" again="Nochmal suchen"
    select="Auswahl des Ger\u00e4tes, das ge\u00f6ffnet werden soll" open_by="Ger\u00e4t \u00f6ffnen ..."
    by_name="mit Name" by_address="mit IP-Adresse" cancel="Abbrechen"
  else
    search="Search" open="Open Device" quit="Quit" results="Device Search Results"
    logo="morva finder: Find your morva devices on the network" again="Search again"
    select="Select device to open" open_by="Open device ..." by_name="by Name"
    by_address="by IP-Address" cancel="Cancel"
  fi
  local shown="showing,visible" on="enabled,sensitive" button="enabled,focusable,sensitive"
  printf '%b\n' \
    "0|application|morva-finder|" \
    "1|dialog|$VERSION|$shown" \
    "2|push button|$search|focusable" \
    "2|push button|$open|focusable,is-default,$shown" \
    "2|push button|$quit|focusable,$shown" \
    "2|label|$results|$shown" \
    "2|text|$results|focusable,multi-line,read-only,selectable-text,$shown" \
    "2|image|$logo|$shown" \
    "2|push button|$again|focusable,$shown" \
    "1|dialog|$VERSION|active,enabled,modal,sensitive,$shown" \
    "2|label|$select|$on,$shown" \
    "2|list|$select|enabled,focusable,focused,sensitive,$shown" \
    "3|list item|logger-a  (10.77.1.10)  # A100|enabled,focusable,focused,selectable,selected,sensitive,$shown" \
    "3|list item|logger-b  (10.77.1.11)  # B200|enabled,focusable,selectable,sensitive,$shown" \
    "2|label|$open_by|$on,$shown" \
    "2|push button|$by_name|$button,$shown" \
    "2|push button|$by_address|$button,$shown" \
    "2|push button|$cancel|$button,$shown"
}

# same_tree LANGUAGE FILE: the tree the client read is the expected one.
same_tree() {
  diff <(expected_tree "$1") <(grep '^[0-9]|' "$2") >&2
}

# read_tree FILE DONE: what the client reads of the finder once its report holds DONE.
read_tree() { client tree "morva-finder:$finder_pid" "$2" >"$1"; }

field() { awk -F'|' -v key="$1" '$1 == key {print $2}' "$2"; }

# report_holds FILE TEXT...: the report's text the client read holds each TEXT.
report_holds() {
  local text
  text=$(field text "$1")
  shift
  for part in "$@"; do
    [[ $text == *"$part"* ]] || { echo "report lacks '$part': $text" >&2; return 1; }
  done
}

# connected_to_accessibility_bus PID: the process has a connection on the accessibility bus.
connected_to_accessibility_bus() {
  local address name
  address=$(on_pc gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
    --method org.a11y.Bus.GetAddress | sed -E "s/^\('(.*)',\)$/\1/")
  for name in $(on_pc gdbus call --address "$address" --dest org.freedesktop.DBus \
    --object-path /org/freedesktop/DBus --method org.freedesktop.DBus.ListNames | grep -o "':[0-9.]*'" | tr -d "'"); do
    on_pc gdbus call --address "$address" --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.GetConnectionUnixProcessID "$name" 2>/dev/null | grep -q "($1,)" && return 0
  done
  return 1
}

finder_maps_hold() { grep -q "$1" "/proc/$finder_pid/maps"; }

# The finder's window is up (the module, if any, loads after it is drawn).
window_up() {
  local deadline=$((SECONDS + 20))
  until on_pc xdotool search --name "^$VERSION\$" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
  sleep 1
}

accessibility true
start_finder en C.UTF-8
lab_check "English: the client reads both dialogs" read_tree "$WORK/en.tree" "... done."
lab_check "English: roles, names and states of every object" same_tree en "$WORK/en.tree"
lab_check "the report's text holds each device and the search's end" \
  report_holds "$WORK/en.tree" "Found morva ML-8 device" "serial number = A100" "serial number = B200" "... done."
reads_by_line() {
  [[ $(field 'line 0' "$1") == "'This is $VERSION built on "*"\\n'" &&
     $(awk -F'|' '$1 == "line 0" {print $3}' "$1") == 0-* &&
     $(field caret "$1") == 0 && $(field 'first character' "$1") == True ]] || { grep -v '^[0-9]' "$1" >&2; return 1; }
}
lab_check "the report reads by line from its caret, and knows where its characters are" \
  reads_by_line "$WORK/en.tree"
lab_check "accessibility on: the bridge is loaded" finder_maps_hold libatk-bridge
lab_check "the buttons the search enables are told as enabled" \
  eval '[[ $(field enabled "$WORK/en.tree") == *"Open Device"* && $(field enabled "$WORK/en.tree") == *"Search again"* ]]'
lab_check "the report is labelled by its group's caption" \
  test "$(field 'report labelled by' "$WORK/en.tree")" = "Device Search Results"
lab_check "a device is chosen through the list's Selection and read back" \
  test "$(client choose "morva-finder:$finder_pid" 1 | field selected /dev/stdin)" = "logger-b  (10.77.1.11)  # B200"
lab_check "while the list is open, the main dialog's buttons are not sensitive and their clicks are not taken" \
  client refused-clicks "morva-finder:$finder_pid" "Search again" Quit "Open Device"
lab_check "Cancel's click action closes the open-device dialog" client click "morva-finder:$finder_pid" Cancel
# The user's way: a click into the report (where its extents say it is) gives it the
# focus, and Ctrl+End moves its caret to the end; both are told.
caret_by_keys() {
  client caret-keys "morva-finder:$finder_pid" >"$WORK/keys" &
  local watcher=$! centre
  lab_wait_for "$WORK/keys" listening || return 1
  centre=$(client report-centre "morva-finder:$finder_pid")
  on_pc xdotool mousemove $centre click 1 sleep 0.2 key ctrl+End
  wait "$watcher" || { cat "$WORK/keys" >&2; return 1; }
}
lab_check "a click into the report focuses it and Ctrl+End moves its caret: both are told" caret_by_keys
lab_check "the report's caret is set through the Text interface, and the move is told" \
  client caret "morva-finder:$finder_pid" "Found morva ML-8 device"
search_again() {
  client search-again "morva-finder:$finder_pid" "... done." "Search again" Cancel >"$WORK/again" &&
    grep -q '^focus|.\+' "$WORK/again" &&
    grep -q '^window|.*window:create.*window:activate.*window:deactivate.*window:destroy' "$WORK/again" ||
    { cat "$WORK/again" >&2; return 1; }
}
lab_check "Search again's click searches again: text removed and inserted; focus, dialog created, activated and destroyed told" \
  search_again
# The program ends as usual: in the sanitizer build, leak and undefined-behaviour checks
# run at its exit.
quits_cleanly() {
  client click "morva-finder:$finder_pid" Quit || return 1
  lab_wait_ended "$finder_pid"
  local status=$?
  ((status == 0)) && ! grep -q 'Sanitizer\|runtime error' "$WORK/en.out" || { echo "status $status" >&2; cat "$WORK/en.out" >&2; return 1; }
}
lab_check "Quit's click action ends the program, cleanly" quits_cleanly

# A long search holds the window's thread; the screen reader's questions are answered.
start_finder long C.UTF-8 -- --wait 15
lab_check "while a search holds the window, every question is answered within a second" \
  client responsive "morva-finder:$finder_pid" "Searching morva devices" 3
stop_finder

start_finder de de_DE.UTF-8
lab_check "German: the client reads both dialogs" read_tree "$WORK/de.tree" "... fertig."
lab_check "German: roles, names and states of every object" same_tree de "$WORK/de.tree"
# The user's way through the list: the Down key selects the next device, and it is told.
line_by_keys() {
  client line-by-keys "morva-finder:$finder_pid" 1 >"$WORK/lines" &
  local watcher=$!
  lab_wait_for "$WORK/lines" listening || return 1
  on_pc xdotool key Down
  wait "$watcher" || { cat "$WORK/lines" >&2; return 1; }
}
lab_check "the Down key in the list selects the next device, and the list tells it" line_by_keys
stop_finder

accessibility false
start_finder off C.UTF-8
window_up
lab_check "accessibility off: the finder is not on the accessibility bus" client absent "morva-finder:$finder_pid" 2
lab_check "accessibility off: the bridge is not loaded" eval '! finder_maps_hold libatk-bridge'
lab_check "accessibility off: no connection to the accessibility bus" eval "! connected_to_accessibility_bus $finder_pid"
accessibility true
lab_check "switched on later: the open windows are told" read_tree "$WORK/late.tree" "... done."
lab_check "switched on later: the whole tree" same_tree en "$WORK/late.tree"
stop_finder

start_finder forced C.UTF-8 GNOME_ACCESSIBILITY=1
lab_check "GNOME_ACCESSIBILITY=1: on the bus although the desktop has accessibility off" \
  read_tree "$WORK/forced.tree" "... done."
stop_finder

# A session bus that takes the connection and never answers: the finder runs as without one.
lab_exec pc /usr/bin/python3 -c '
import socket, sys, time
server = socket.socket(socket.AF_UNIX)
server.bind(sys.argv[1])
server.listen(8)
connections = []
while True:
    connections.append(server.accept()[0])
' "$WORK/silent-bus" &
silent_bus=$!
wait_for_socket() { local deadline=$((SECONDS + 10)); until [[ -S $1 ]]; do ((SECONDS < deadline)) || return 1; sleep 0.05; done; }
wait_for_socket "$WORK/silent-bus"
list_opens() {
  local deadline=$((SECONDS + 15))
  until (($(on_pc xdotool search --name "^$VERSION\$" 2>/dev/null | wc -l) == 2)); do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
ip netns exec "$(lab_ns pc)" env DISPLAY="$DISPLAY" DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/silent-bus" \
  LANG=C.UTF-8 PATH="$WORK/bin:$PATH" "$FINDER" >"$WORK/silent.out" 2>&1 &
finder_pid=$!
lab_check "a session bus that never answers: the search runs and the list opens as without one" list_opens
stop_finder
kill "$silent_bus"

start_finder no-bridge C.UTF-8 NO_AT_BRIDGE=1
window_up
lab_check "NO_AT_BRIDGE=1: not on the bus although accessibility is on" client absent "morva-finder:$finder_pid" 2
lab_check "NO_AT_BRIDGE=1: not even the module is loaded" eval '! finder_maps_hold morva-finder-access'
stop_finder

lab_summary
