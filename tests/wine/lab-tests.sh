#!/usr/bin/env bash
# morva-find.exe under Wine in the network lab: it finds the simulated devices on both
# device networks and gives the same report and JSON as the Linux build. Wine hands the
# limited broadcast to Linux, which needs a default route for it: this lab has one.
# Usage: lab-tests.sh MORVA_FIND_EXE LINUX_MORVA_FIND MORVA_SIM
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
FIND_EXE=$(realpath "$1")
source "$here/../lab/lab-search.sh" "$2" "$3"
source "$here/wine.sh"
source "$here/wine-lab.sh"

echo "== Lab with a default route: two device networks, the Windows and the Linux finder"
lab_up --route
lab_add_host 1 10
lab_add_host 1 11
lab_add_host 2 10
start_sim h1-10 a --device "serial=A100 host=logger.lab.example firmware=2.1"
start_sim h1-11 b --device "serial=B200 host=b delay=300"
start_sim h2-10 c --device "serial=C300 host=c delay=600"

# A stray wineserver of the prefix, started in a namespace with loopback alone: a Wine
# program that used it would make its sockets there and find nothing.
unshare -n bash -c "ip link set lo up; '$WINESERVER' -p" &
sleep 1
find_exe json --json
lab_check "a stray wineserver is replaced by one in the lab: devices are found" test "$status" = 0
lab_check "morva-find.exe finds the three devices on both networks" \
  test "$(json json '[.devices[].serial_number] | join(" ")')" = "A100 B200 C300"
find linux-json --json
lab_check "and gives the same JSON as the Linux build" \
  diff "$WORK/json.out" "$WORK/linux-json.out"

find_exe report --verbose
find linux-report --verbose
lab_check "the report is the Linux build's, line for line" \
  diff <(body report) <(body linux-report)
lab_check "it names the Windows program and its version" \
  grep -q "^This is morva-find version $(sed -n 's/^project(morva-finder VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")" "$WORK/report.out"

FIND_LANG=de_DE.UTF-8 find_exe german
lab_check "with LANG=de_DE.UTF-8 the report is German" grep -q "^\.\.\. fertig\.$" "$WORK/german.out"
FIND_LANG=de_DE.UTF-8 find_exe hilfe --help
lab_check "and so is the help, in UTF-8 as on Linux" \
  test "$(grep -c -e '^Aufruf: morva-find ' -e '^Exit-Status: 0 Geräte haben geantwortet' "$WORK/hilfe.out")" = 2
FIND_LANG=de_DE.UTF-8 find_exe fehler --wait 0,5
# Wine may add lines of its own to standard error: the program's line is looked for.
lab_check "and a command-line error, status 2" \
  test "$status:$(grep -cx "morva-find: --wait '0,5': Sekunden von 0.05 bis 60 angeben, etwa 0.5" "$WORK/fehler.err")" = 2:1

# A baseline named with a letter outside ASCII, as a German plant names its list, on a
# system whose ANSI code page has no byte for it (Cyrillic): the file is found by its
# wide name.
wine_locale "$WORK/locales" ru_RU
cp "$WORK/linux-json.out" "$WORK/Anlage-Süd.json"
FIND_LANG=ru_RU.UTF-8 find_exe baseline --baseline "$WORK/Anlage-Süd.json"
lab_check "--baseline Anlage-Süd.json in code page 1251: the same network, status 0" \
  test "$status:$(grep -c '^Against .*: 3 same, 0 new, 0 moved, 0 changed, 0 missing\.$' "$WORK/baseline.out")" = 0:1
printf 'serial_number\r\nA100\r\nA100\r\n' >"$WORK/Zweimal-Süd.csv"
find_exe twice --baseline "$WORK/Zweimal-Süd.csv"
lab_check "a bad baseline: status 2, one line saying what and where" \
  test "$status:$(grep -c "line 3: serial number A100 is there twice" "$WORK/twice.err")" = 2:1

# A watch, ended by Ctrl+C: Wine hands the SIGINT to the console control handler, as
# Windows hands it Ctrl+C, and the watch must then end by itself (a handler that took the
# stop while the rounds went on would keep it running). Wine's own default handler also
# ends a program with status 0, so this does not tell the two apart. Job control lets
# the background program take the signal.
wine_stop_server
lab_check_isolated pc
set -m
lab_spawn pc "$WORK/watch.err" env LANG=C.UTF-8 "$WINE64" "$FIND_EXE" --watch 1 --json \
  >"$WORK/watch.out"
watch=$!
set +m
lab_wait_for "$WORK/watch.out" '"C300"' 60
lab_check "--watch: the first round names the three devices as they appear" \
  test "$(tr -d '\r' <"$WORK/watch.out" | jq -r -s '[.[] | "\(.event) \(.serial_number)"] | join(", ")')" = \
  "appeared A100, appeared B200, appeared C300"
kill -INT "$watch"
lab_wait_ended "$watch" 30
lab_check "Ctrl+C ends the watch with status 0" test "$?" = 0
wine_stop_server

# | head -1: the watch's next line finds the reader gone, and the watch ends with status
# 2. The output here is a Linux pipe, whose null write succeeds: the look between lines
# that a Windows pipe answers (ReaderGoneTest) cannot tell under Wine.
{
  run_find_exe --watch 30 2>"$WORK/head.err"
  echo $? >"$WORK/head.status"
} | head -1 >"$WORK/head.out" &
lab_wait_for "$WORK/head.status" . 20
lab_check "--watch | head -1: head takes the first event, the watch ends, status 2" \
  test "$(grep -c ' appeared A100 at 10.77.1.10 ' "$WORK/head.out"):$(cat "$WORK/head.status" 2>/dev/null)" = 1:2

# --prometheus: the file written beside and moved over the old one (MoveFileExW), as the
# Linux build writes it.
find_exe prom --prometheus "$WORK/morva-win.prom" --site Süd
find_exe prom --prometheus "$WORK/morva-win.prom" --site Süd
lab_check "--prometheus: a file promtool passes, each device 1 with its site, nothing beside it" \
  test "$(promtool check metrics <"$WORK/morva-win.prom" 2>&1)|$(grep -c '^morva_device_up{site="Süd",serial_number="[ABC][0-9]*",.*} 1$' "$WORK/morva-win.prom")|$(ls "$WORK" | grep -c morva-win)" = "|3|1"

# The Linux Python package with morva-find.exe under Wine: MORVA_FIND names a wrapper.
printf '#!/bin/sh\nexec env LOCPATH="%s" LANG=C.UTF-8 "%s" "%s" "$@"\n' "$WORK/locales" "$WINE64" "$FIND_EXE" \
  >"$WORK/morva-find-wine"
chmod +x "$WORK/morva-find-wine"
python_find() {
  wine_stop_server
  lab_exec pc env MORVA_FIND="$WORK/morva-find-wine" PYTHONPATH="$here/../../python" \
    PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -c "$1"
  local status=$?
  wine_stop_server
  return $status
}
lab_check "the Python package finds the devices through morva-find.exe under Wine" \
  test "$(python_find 'import morva; print(" ".join(d.serial_number for d in morva.find(wait=0.5)))')" = "A100 B200 C300"
lab_check "and a watch's first event through it, ended by leaving the loop" \
  test "$(python_find 'import morva
for e in morva.watch(1, targets="10.77.1.10"):
    print(e.kind, e.device.serial_number); break')" = "appeared A100"

find_exe version --version
lab_check "--version names the version" grep -q "^morva-find version [0-9]" "$WORK/version.out"
stop_sims
lab_down

echo "== Lab with an interface that is down and one without a carrier"
lab_up --route --down-interface
lab_add_host 1 10
start_sim h1-10 d --device "serial=D100"
find_exe down --verbose
find linux-down --verbose
destinations() { grep -o "onto '[0-9.]*'" "$WORK/$1.out" | grep -v "$2" | tr '\n' ' '; }
lab_check "like the Linux build, it sends nothing out of an interface that is down" \
  test "$(destinations down 10.77.4.255)" = "$(destinations linux-down 10.77.4.255)"
# n4 is up without a carrier. Windows reports such an adapter as not operational (and
# takes its address away); Wine 8 reports it as up, so it cannot show the check.
echo "SKIP: the unplugged interface: Wine reports its adapter as operational"
lab_check "and finds the device on the network that is up" grep -q "serial number = D100" "$WORK/down.out"
stop_sims
lab_down

echo "== Targets behind a router, one interface, rounds: the Windows and the Linux finder"
lab_up --route --router
lab_add_host 1 10
lab_add_host 2 10
lab_add_host 9 11
lab_exec h9-11 ip addr add 10.77.9.12/24 dev eth0
lab_hosts "10.77.9.12 logger-b"
start_sim h1-10 local --device "serial=L1"
start_sim h2-10 second --device "serial=S2"
start_sim h9-11 far --device "serial=N11 address=10.77.9.11" --device "serial=N12 address=10.77.9.12"
requests() { grep -c "request from" "$WORK/$1.log"; }

find_exe targets --json --target 10.77.9.0/24 --target logger-b --verbose
find linux-targets --json --target 10.77.9.0/24 --target logger-b --verbose
lab_check "--target with a network and a name finds the devices behind the router" \
  test "$(json targets '[.devices[].serial_number] | join(" ")')" = "N11 N12"
lab_check "and gives the same JSON as the Linux build" diff "$WORK/targets.out" "$WORK/linux-targets.out"
find_exe range --target 10.77.9.11-10.77.9.11
lab_check "the report says what was asked" grep -q "^Asking 1 address of 10.77.9.11-10.77.9.11 ...$" "$WORK/range.out"
lab_check "--target with a range finds the device in it alone" \
  test "$(grep -o 'serial number = .*' "$WORK/range.out")" = "serial number = N11"

# The router answers a request for a network it does not know, and one to its own port
# 9959, with ICMP errors, which Windows hands to the next receive (10054) unless the
# search switched that off.
find_exe unreachable --target 10.66.0.1 --target 10.77.9.254 --target 10.77.9.12
lab_check "ICMP errors from a sweep do not end it" \
  test "$status-$(grep -c '^ERROR' "$WORK/unreachable.out")" = "0-0"
lab_check "and the device behind it is found" grep -q "serial number = N12" "$WORK/unreachable.out"

asked_local=$(requests local)
find_exe iface --json --interface n2 --verbose
lab_check "--interface limits the search to its network" \
  test "$(json iface '[.devices[].serial_number] | join(" ")')" = "S2"
lab_check "only its broadcasts are sent" \
  test "$(json iface '[.messages[] | select(.kind == "verbose") | .text] | join("|")')" = \
  "IPv4 broadcast onto '255.255.255.255'.|IPv4 broadcast out of interface 'n2'.|IPv4 broadcast onto '10.77.2.255'."
lab_check "the limited broadcast left by that interface alone" test "$(requests local)" = "$asked_local"

find_exe csv --csv --repeat 2 --wait 0.3 --target 10.77.9.11-10.77.9.12
lab_check "--csv with --repeat 2: a header and each device once" \
  test "$(cut -d, -f4 "$WORK/csv.out" | tr '\n' ' ')" = "serial_number N11 N12 "
# Standard output in text mode would write CR before the LF of every CR LF row.
lab_check "every CSV row ends in CR LF, none in CR CR LF" \
  test "$(grep -c $'\r$' "$WORK/csv.raw")-$(grep -c $'\r\r' "$WORK/csv.raw")" = "3-0"
lab_check "the JSON holds no CR, the report's lines end in one CR LF" \
  test "$(grep -c $'\r' "$WORK/json.raw")-$(grep -c $'\r\r' "$WORK/report.raw")-$(grep -vc $'\r$' "$WORK/report.raw")" = "0-0-0"

asked_all=$(($(requests local) + $(requests far)))
for refused in "--target 10.0.0.0/15" "--target nosuch.invalid" "--interface nosuch0" "--wait 61"; do
  find_exe refused $refused
  lab_check "refused: $refused: status 2 and one message" \
    test "$status-$(wc -l <"$WORK/refused.err")-$(grep -c "^morva-find: ${refused%% *} '" "$WORK/refused.err")" = "2-1-1"
done
lab_check "no refused argument sent a datagram" test "$(($(requests local) + $(requests far)))" = "$asked_all"
stop_sims
lab_down
lab_summary
