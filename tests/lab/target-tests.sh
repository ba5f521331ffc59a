#!/usr/bin/env bash
# Searches beyond the local segment, in the network lab: devices behind a router that no
# broadcast reaches, asked with --target; one interface; a short quiet period; rounds;
# CSV; and arguments that are refused before anything is sent.
# Usage: target-tests.sh MORVA_FIND MORVA_SIM [MORVA_FINDER]
set -uo pipefail

source "$(dirname "$0")/lab-search.sh" "$1" "$2"
FINDER=${3:+$(realpath "$3")}
command -v python3 >/dev/null || lab_skip "the target tests read CSV with python3"

requests() { grep -c "request from" "$WORK/$1.log"; }

echo "== A device network behind a router"
lab_up --router --down-interface
lab_add_host 1 10
lab_add_host 2 10
lab_add_host 9 11
lab_exec h9-11 ip addr add 10.77.9.12/24 dev eth0
lab_exec h9-11 ip addr add 10.77.9.13/24 dev eth0
lab_hosts "10.77.9.13 logger-c" "10.77.9.11 twin" "10.77.9.12 twin"

start_sim h1-10 local --device "serial=L1 host=local"
start_sim h2-10 second --device "serial=S2 host=second delay=50"
start_sim h9-11 far --device "serial=N11 host=far-a address=10.77.9.11" \
  --device "serial=N12 host=far-b,x address=10.77.9.12" \
  --device "serial=N13 host=far\\\"c address=10.77.9.13"

find plain --json
lab_check "a broadcast search misses the devices behind the router" test "$(serials plain)" = "L1 S2"
lab_check "no request reached them" test "$(requests far)" = 0

find one --json --target 10.77.9.12
lab_check "--target ADDRESS finds that device alone" test "$(serials one)" = "N12"
lab_check "its reply came back across the router, from port 9959" \
  test "$(json one '.devices[0] | [.ipv4_address, .source_port] | join(":")')" = "10.77.9.12:9959"
find net --target 10.77.9.0/24 --verbose
lab_check "--target NETWORK finds every device in it" \
  test "$(grep -o 'serial number = .*' "$WORK/net.out" | sort | tr '\n' ' ')" = "serial number = N11 serial number = N12 serial number = N13 "
lab_check "the report says what was asked" grep -q "^Asking 254 addresses of 10.77.9.0/24 ...$" "$WORK/net.out"
lab_check "--verbose names the range once" \
  test "$(grep -c "^IPv4 unicast onto '10.77.9.1' to '10.77.9.254' (254 addresses).$" "$WORK/net.out")" = 1
lab_check "the header and the done line stay" \
  test "$(sed -n '3p' "$WORK/net.out")|$(grep -c '^\.\.\. done\.$' "$WORK/net.out")" = \
    "Searching morva devices (please wait) ...|1"
find range --json --target 10.77.9.11-10.77.9.12
lab_check "--target RANGE finds the devices in it" test "$(serials range)" = "N11 N12"
find name --json --target logger-c
lab_check "--target NAME finds the device of that name" test "$(serials name)" = "N13"
asked_12=$(grep -c "request from .* to 10.77.9.12 " "$WORK/far.log")
find twin --json --target twin --target 10.77.9.10-10.77.9.12 --verbose
lab_check "a name with two addresses asks both; an address named twice is asked once" \
  test "$(serials twin)" = "N11 N12"
lab_check "the verbose lines name the merged range once" \
  test "$(json twin '[.messages[] | select(.kind == "verbose") | .text] | join("|")')" = \
  "IPv4 unicast onto '10.77.9.10' to '10.77.9.12' (3 addresses)."
lab_check "the device asked twice heard one request" \
  test "$(grep -c "request from .* to 10.77.9.12 " "$WORK/far.log")" = $((asked_12 + 1))
FIND_LANG=de_DE.UTF-8 find german-target --target 10.77.9.13
lab_check "the German report says what was asked" grep -q "^Frage 1 Adresse von 10.77.9.13 ...$" "$WORK/german-target.out"

find unroutable --target 10.66.0.1-10.66.0.3 --target 10.77.9.11
lab_check "addresses without a route are counted and the sweep goes on" \
  grep -q "^WARNING: 3 of 4 requests could not be sent: no route to the network or the host (10051/10065).$" "$WORK/unroutable.out"
lab_check "and the device with a route is found" grep -q "serial number = N11" "$WORK/unroutable.out"
lab_check "the search counts as finding devices" test "$status" = 0

find across --json --target 10.77.1.8-10.77.2.12
lab_check "a range across a local network's broadcast address is swept without an error" \
  test "$status-$(json across '.errors')-$(serials across)" = "0-0-L1 S2"

find csv --csv --target 10.77.9.0/24
lab_check "--csv parses with a CSV reader: a header and one row per device" python3 - "$WORK/csv.out" <<'PY'
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline="", encoding="utf-8")))
assert rows[0] == ["manufacturer", "product", "model", "serial_number", "host_name",
                   "dns_name", "ipv4_address", "source_port", "firmware_version", "interface",
                   "network", "reachable_network", "address_conflict"], rows[0]
got = sorted((r[3], r[4], r[6], r[7], r[11], r[12]) for r in rows[1:])
# Asked through a route: outside the arrival interface's network, which says nothing of
# whether they can be reached: not known.
assert got == [("N11", "far-a", "10.77.9.11", "9959", "", "false"),
               ("N12", "far-b", "10.77.9.12", "9959", "", "false"),
               ("N13", 'far"c', "10.77.9.13", "9959", "", "false")], got
PY
lab_check "the CSV is the whole output" test "$(head -c 12 "$WORK/csv.out")" = "manufacturer"
find csv-warned --csv --target 10.66.0.1-10.66.0.3 --target 10.77.9.11
lab_check "--csv keeps the report's warnings: on standard error" \
  test "$(cat "$WORK/csv-warned.err")" = \
  "morva-find: WARNING: 3 of 4 requests could not be sent: no route to the network or the host (10051/10065)."

asked_local=$(requests local)
find iface --json --interface n2 --verbose
lab_check "--interface limits the search to its networks" test "$(serials iface)" = "S2"
lab_check "only its broadcasts are sent" \
  test "$(json iface '[.messages[] | select(.kind == "verbose") | .text] | join("|")')" = \
  "IPv4 broadcast onto '255.255.255.255'.|IPv4 broadcast out of interface 'n2'.|IPv4 broadcast onto '10.77.2.255'."
lab_check "the limited broadcast left by that interface alone" test "$(requests local)" = "$asked_local"

start=$(date +%s%N)
find quick --json --wait 0.3
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
lab_check "--wait 0.3 finds every device that answers quickly" test "$(serials quick)" = "L1 S2"
lab_check "--wait 0.3 ends well under a second (took $elapsed_ms ms)" test "$elapsed_ms" -lt 900

lab_exec pc script -qec "$FIND --target 10.77.9.0/24 --rate 100 --wait 0.1" /dev/null >"$WORK/tty.out" 2>&1
lab_check "a sweep longer than a second shows its progress on a terminal" \
  grep -q "of 254 addresses asked, [0-9] device" "$WORK/tty.out"
find notty --target 10.77.9.0/24 --rate 200 --wait 0.1
lab_check "and nothing when standard error is not a terminal" test ! -s "$WORK/notty.err"
stop_sims

echo "== A device that misses the first round"
lab_check_isolated pc
lab_exec pc "$FIND" --json --repeat 3 --wait 0.5 >"$WORK/late.out" 2>"$WORK/late.err" &
finder=$!
sleep 0.3
start_sim h1-10 late --device "serial=LATE"
wait $finder
lab_check "--repeat 3 finds a device that was not listening at the first round" test "$(serials late)" = "LATE"
lab_check "it answered two rounds and is listed once" test "$(requests late)" -ge 2
stop_sims

echo "== Refused arguments send nothing"
start_sim h1-10 watch --device "serial=W"
start_sim h9-11 watch-far --device "serial=WF"
refused() {
  local what=$1 message=$2
  shift 2
  find refused "$@"
  lab_check "$what: status 2" test "$status" = 2
  lab_check "$what: one message naming it" \
    test "$(wc -l <"$WORK/refused.err")-$(grep -c -- "$message" "$WORK/refused.err")" = "1-1"
}
refused "a malformed address" "^morva-find: --target '10.77.9.300': not an IPv4 address" --target 10.77.9.300
refused "more than 65536 addresses" "^morva-find: --target '10.0.0.0/15': names 131070 addresses" --target 10.0.0.0/15
refused "an unknown name" "^morva-find: --target 'nosuch.invalid': no such host" --target 10.77.9.11 --target nosuch.invalid
refused "an interface that does not exist" "^morva-find: --interface 'nosuch0': there is no such interface" --interface nosuch0
refused "an interface that is down" "^morva-find: --interface 'n3': the interface is down" --interface n3
refused "an interface without a carrier" "^morva-find: --interface 'n4': the interface is down" --interface n4
refused "a quiet period too short" "^morva-find: --wait '0.01': give seconds from 0.05 to 60" --wait 0.01
refused "too many rounds" "^morva-find: --repeat '11': give a whole number from 1 to 10" --repeat 11
refused "targets with an interface" "cannot be used together" --target 10.77.9.11 --interface n1
refused "--json with --csv" "cannot be used together" --json --csv
find refused-option --no-such-option
lab_check "an unknown option: status 2, one line, and where to read more" \
  test "$status:$(cat "$WORK/refused-option.err")" = \
  "2:morva-find: unknown option '--no-such-option'
Try 'morva-find --help'."
lab_check "no refused argument sent a datagram" test "$(requests watch)-$(requests watch-far)" = "0-0"
if [[ -n $FINDER ]]; then
  # No display: a refusal also comes in a window when one can be opened (window tests).
  lab_exec pc env -u DISPLAY "$FINDER" --wait 0.01 >/dev/null 2>"$WORK/finder.err"
  lab_check "the finder refuses the same arguments, before any window: status 2" test $? = 2
  lab_check "with the same message" grep -q "^morva-finder: --wait '0.01': give seconds" "$WORK/finder.err"
  lab_check "the finder's help names the search options" \
    bash -c "'$FINDER' --help | grep -q -- '--target SPEC'"
fi
stop_sims
lab_down

lab_summary
