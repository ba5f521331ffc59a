#!/usr/bin/env bash
# End-to-end searches on real sockets inside the network lab, with simulated devices.
# Usage: lab-tests.sh MORVA_FIND MORVA_SIM
set -uo pipefail

source "$(dirname "$0")/lab-search.sh" "$1" "$2"

echo "== Lab without a default route: two device networks"
lab_up
lab_add_host 1 10
lab_add_host 1 11
lab_add_host 1 12
lab_add_host 2 10

start_sim h1-10 one --device "serial=A100 host=logger.lab.example firmware=2.1"
find one --json
lab_check "a device is found on a network with no default route" test "$status" = 0
lab_check "heard through both broadcasts, it is stored once" test "$(json one '.devices | length')" = 1
lab_check "it heard both broadcasts" test "$(grep -c 'request from' "$WORK/one.log")" = 2
lab_check "its fields arrive" test "$(json one '.devices[0] | [.serial_number, .host_name, .dns_name, .ipv4_address, .source_port, .firmware_version] | join(" ")')" = "A100 logger logger.lab.example 10.77.1.10 9959 2.1"
lab_check "with where it was heard" \
  test "$(json one '.devices[0] | "\(.interface) \(.network) \(.reachable_network) \(.address_conflict)"')" = \
  "n1 10.77.1.0/24 true false"
stop_sims

start_sim h1-10 ports --device "serial=P1 ports=2"
find ports --json
lab_check "a device answering from two ports gives two entries" \
  test "$(json ports '[.devices[].serial_number] | join(" ")')" = "P1 P1"
lab_check "the two entries differ in their source port" \
  test "$(json ports '[.devices[].source_port] | unique | length')" = 2
stop_sims

start_sim h1-10 b --device "serial=B host=b delay=100"
start_sim h1-11 a --device "serial=A host=a delay=400"
start_sim h2-10 c --device "serial=C host=c delay=700"
find order
lab_check "replies arriving B, A, C are reported in that order" \
  test "$(grep -o 'serial number = .*' "$WORK/order.out" | tr '\n' ' ')" = "serial number = B serial number = A serial number = C "
lab_check "the report ends with the done line, then its sum" \
  test "$(tail -n 3 "$WORK/order.out" | sed -E 's/ in [0-9]+\.[0-9]{2} s\.$/ in T s./' | tr '\n' '|')" = \
  "... done.||3 devices found in T s.|"
find order-json --json
lab_check "and stored A, B, C, across both networks" \
  test "$(json order-json '[.devices[].serial_number] | join(" ")')" = "A B C"
stop_sims

start_sim h1-10 faults --device "reply=qax,morva,ML-8,lower" --device "fault=two-fields" \
  --device "serial=E host=h firmware=1 fault=empty-fields" --device "serial=R fault=crlf,8bit"
find faults --json
lab_check "lower case and two-field replies are dropped; the others are kept" \
  test "$(json faults '[.devices[].serial_number[0:1]] | join(" ")')" = "R h"
lab_check "a left-out serial number moves the host field forward" \
  test "$(json faults '.devices[1] | [.serial_number, .host_name] | join(" ")')" = "h 1"
lab_check "CR LF and 8-bit bytes arrive as UTF-8" \
  test "$(json faults '.devices[] | select(.serial_number | startswith("R")) | .serial_number')" = "$(printf 'R\r\näöüß€ÿ')"
stop_sims

find none
lab_check "no device: status 1" test "$status" = 1
lab_check "no device: a hint names --verbose" grep -q "^morva-find: no device answered; --verbose" "$WORK/none.err"
find none-verbose --verbose
lab_check "no device with --verbose: no hint" test ! -s "$WORK/none-verbose.err"
lab_exec pc "$FIND" >/dev/full 2>"$WORK/full.err"
lab_check "a report that cannot be written is status 2" test $? = 2
lab_check "and says why, under the program's name" \
  grep -q "^morva-find: cannot write the report to standard output: No space left on device" "$WORK/full.err"
# --help and --version into a full disk, as `ls --help` does: status 2 and a line, for
# each of the three programs.
answers_into_full_disk() {  # PROGRAM OPTION WHAT
  lab_exec pc "$1" "$2" >/dev/full 2>"$WORK/full-answer.err"
  test "$?:$(wc -l <"$WORK/full-answer.err")" = 2:1 &&
    grep -q "^$(basename "$1"): cannot write $3 to standard output: No space left on device" \
      "$WORK/full-answer.err"
}
for option in --help --version; do
  what="the ${option#--}"
  lab_check "morva-find $option into a full disk: status 2 and a line" answers_into_full_disk "$FIND" "$option" "$what"
  lab_check "morva-sim $option into a full disk: status 2 and a line" answers_into_full_disk "$SIM" "$option" "$what"
  finder=$(dirname "$FIND")/morva-finder
  if [[ -x $finder ]]; then
    lab_check "morva-finder $option into a full disk: status 2 and a line" answers_into_full_disk "$finder" "$option" "$what"
  fi
done
lab_check "no device: banner, header, done line and sum" \
  test "$(sed -n '3p' "$WORK/none.out")|$(tail -n 3 "$WORK/none.out" | sed 's/ in [0-9.]* s\.$/ in T s./' | tr '\n' '|')" = \
  "Searching morva devices (please wait) ...|... done.||0 devices found in T s.|"

start_sim h1-10 german --device "serial=D host=d"
FIND_LANG=de_DE.UTF-8 find german --verbose
lab_check "German report in UTF-8" grep -q "^Suche morva Geräte (bitte warten) ...$" "$WORK/german.out"
lab_check "German device block" grep -q "^morva ML-8 Gerät gefunden$" "$WORK/german.out"
lab_check "the sum in German" grep -qE "^1 Gerät gefunden in [0-9]+,[0-9]{2} s\.$" "$WORK/german.out"
lab_check "--verbose names every destination" \
  test "$(grep -c "^IPv4 broadcast auf '" "$WORK/german.out")" = 3
# The programs' own texts follow the report's rule: LANGUAGE=de, as a German desktop sets it.
german() { lab_exec pc env LANG=C.UTF-8 LANGUAGE=de "$@"; }
german "$FIND" --help >"$WORK/hilfe.out" 2>&1
lab_check "LANGUAGE=de: morva-find's help is German" grep -q "^Aufruf: morva-find \[--json | --csv\]" "$WORK/hilfe.out"
german "$FIND" --wait 0,5 >/dev/null 2>"$WORK/fehler.err"
lab_check "and a command-line error, status 2" \
  test "$?:$(cat "$WORK/fehler.err")" = "2:morva-find: --wait '0,5': Sekunden von 0.05 bis 60 angeben, etwa 0.5"
german "$FIND" --bogus >/dev/null 2>"$WORK/fehler.err"
lab_check "and a wrong option, with where to read more" \
  test "$(tr '\n' '|' <"$WORK/fehler.err")" = "morva-find: unbekannte Option '--bogus'|Mehr mit 'morva-find --help'.|"
german "$FIND" --target 10.77.1.99 --wait 0.2 >/dev/null 2>"$WORK/keins.err"
lab_check "and the hint when nothing answered" \
  grep -q "^morva-find: kein Gerät hat geantwortet; --verbose zeigt, wohin die Anfragen gingen (1 Zieladresse)" "$WORK/keins.err"
if [[ -x $finder ]]; then
  german "$finder" --help >"$WORK/fenster-hilfe.out" 2>&1
  lab_check "the window program's help is German too" grep -q "^Öffnet ein Fenster, das die IPv4-Netze" "$WORK/fenster-hilfe.out"
fi
stop_sims

echo "== A plant's devices against the list it keeps (--baseline)"
start_sim h1-10 plant-a --device "serial=P1 host=press-a firmware=1.0"
start_sim h1-11 plant-b --device "serial=P2 host=press-b firmware=1.0"
start_sim h2-10 plant-c --device "serial=P3 host=press-c firmware=1.0"
find plant --json
cp "$WORK/plant.out" "$WORK/plant.json"
find plant-same --baseline "$WORK/plant.json"
lab_check "the same network: status 0, and the summary says so" \
  test "$status:$(grep '^Against' "$WORK/plant-same.out")" = \
  "0:Against $WORK/plant.json: 3 same, 0 new, 0 moved, 0 changed, 0 missing."
# A list kept in a spreadsheet: CSV, with a label column.
find plant-csv --csv
python3 - "$WORK/plant-csv.out" "$WORK/plant.csv" <<'PY'
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline="", encoding="utf-8")))
rows[0].append("label")
for row in rows[1:]:
    row.append("Halle 3, Linie 2" if row[3] == "P2" else "")
csv.writer(open(sys.argv[2], "w", newline="", encoding="utf-8-sig")).writerows(rows)
PY
# Lists as people make them: a hand-made one of serial numbers and labels, and the same
# as a German spreadsheet saves it (semicolons, Windows-1252, CR LF) and as "Unicode
# text" (UTF-16 with tabs). Each reads as the same plant, its label whole in JSON.
printf 'serial_number,label\nP1,B\xc3\xbcro Ma\xc3\x9f\nP2,\nP3,\n' >"$WORK/hand.csv"
printf 'serial_number;label\r\nP1;B\xfcro Ma\xdf\r\nP2;\r\nP3;\r\n' >"$WORK/german.csv"
python3 -c 'import sys; sys.stdout.buffer.write("serial_number\tlabel\r\nP1\tBüro Maß\r\nP2\t\r\nP3\t\r\n".encode("utf-16"))' >"$WORK/unicode.txt"
for list in hand.csv german.csv unicode.txt; do
  find "plant-$list" --json --baseline "$WORK/$list"
  lab_check "$list: the same plant, the label whole" \
    test "$status:$(json "plant-$list" '[.devices[] | "\(.serial_number):\(.baseline):\(.label)"] | join(" ")')" = \
    "0:P1:same:Büro Maß P2:same: P3:same:"
done
stop_sims
# The plant changed: P2 moved, P3 got new firmware, P1 is gone, P4 came.
lab_exec h1-11 ip addr add 10.77.1.21/24 dev eth0
start_sim h1-11 plant-b2 --device "serial=P2 host=press-b firmware=1.0 address=10.77.1.21"
start_sim h2-10 plant-c2 --device "serial=P3 host=press-c firmware=1.1"
start_sim h1-12 plant-d --device "serial=P4 host=press-d firmware=1.0"
find plant-changed --baseline "$WORK/plant.csv"
lab_check "a changed network against the CSV list: status 1" test "$status" = 1
lab_check "a line for each difference, the label with it, and the count" \
  test "$(grep -E '^  (new|moved|changed|missing):|^Against' "$WORK/plant-changed.out" | tr -d '\r')" = \
  "  moved: P2 (Halle 3, Linie 2) from 10.77.1.11 to 10.77.1.21
  changed: P3: firmware 1.0 -> 1.1
  new: P4 at 10.77.1.12
  missing: P1, last at 10.77.1.10
Against $WORK/plant.csv: 0 same, 1 new, 1 moved, 1 changed, 1 missing."
find plant-json --json --baseline "$WORK/plant.json"
lab_check "JSON: each device's status, and the missing one" \
  test "$status:$(json plant-json '[.devices[] | "\(.serial_number):\(.baseline)"] | join(" ")'):$(json plant-json '.missing[].serial_number')" = \
  "1:P2:moved P3:changed P4:new:P1"
asked=$(grep -c 'request from' "$WORK/plant-d.log")
mkdir "$WORK/folder"
printf '{"devices":[{"serial_number":"P1"}' >"$WORK/cut.json"
printf 'not a list\n' >"$WORK/prose.txt"
printf 'serial_number\nP1\nP1\n' >"$WORK/twice.csv"
truncate -s 129M "$WORK/huge.json"
bad_baseline() {  # FILE REASON
  find bad --baseline "$1"
  test "$status:$(wc -l <"$WORK/bad.err"):$(grep -c -- "$2" "$WORK/bad.err")" = 2:1:1 ||
    { cat "$WORK/bad.err" >&2; return 1; }
}
lab_check "a missing baseline: status 2, one line naming it" bad_baseline "$WORK/none.json" "none.json': No such file"
lab_check "a folder" bad_baseline "$WORK/folder" "folder': Is a directory"
lab_check "a file cut short, with its line and column" bad_baseline "$WORK/cut.json" "cut.json': line 1, column [0-9]*: not JSON"
lab_check "neither JSON nor CSV" bad_baseline "$WORK/prose.txt" "neither JSON nor CSV"
lab_check "a file larger than any device list is read no further" bad_baseline "$WORK/huge.json" "huge.json': longer than 134217728 bytes"
lab_check "a serial number twice, with the line" bad_baseline "$WORK/twice.csv" "line 3: serial number P1 is there twice"
lab_check "and no request was sent for any of them" test "$(grep -c 'request from' "$WORK/plant-d.log")" = "$asked"

# Lists below the byte cap that would take all memory if they were held whole: 100 MiB
# of empty objects, 50 million one-character CSV rows, and a realistic list of 366,454
# devices. Each is refused with status 2 and one line, within an address space of
# 1 GiB, and with a peak memory of at most three times the file's size. (Under the
# sanitizers, which reserve more address space than that, without the limit.)
python3 - "$WORK" <<'PY'
import sys
work = sys.argv[1]
with open(work + "/empty-objects.json", "w") as f:
    f.write('{"devices":[' + "{}," * (100 * 1024 * 1024 // 3) + "{}]}")
with open(work + "/one-character-rows.csv", "w") as f:
    f.write("serial_number\n" + "a\n" * 50000000)
with open(work + "/plant-wide.json", "w") as f:
    f.write('{"devices":[')
    for i in range(366454):
        f.write('%s{"manufacturer":"QAX","product":"morva","model":"ML-8","serial_number":"S%07d",'
                '"host_name":"logger-%d","dns_name":"logger-%d.halle-%d.plant.example","ipv4_address":"10.%d.%d.%d",'
                '"source_port":9959,"firmware_version":"2.0.48","interface":"n1","network":"10.0.0.0/8",'
                '"reachable_network":true,"address_conflict":false,"label":"Halle %d, Linie %d"}'
                % ("," if i else "", i, i, i, i % 40, i // 65536 % 256, i // 256 % 256, i % 256, i % 40, i % 7))
    f.write('],"not_listed":0,"errors":0,"warnings":0,"messages":[]}')
PY
address_space_limit="ulimit -v 1048576;"
# (grep -c reads all of nm's output: with pipefail, nm cut short by grep -q would fail)
if (($(nm -D "$FIND" 2>/dev/null | grep -c __asan_) > 0)); then
  address_space_limit=""
fi
hostile_baseline() {  # FILE REASON
  local size peak
  size=$(stat -c %s "$1")
  lab_exec pc /usr/bin/time -f '%M' -o "$WORK/peak" bash -c "$address_space_limit exec \"\$0\" \"\$@\"" \
    "$FIND" --baseline "$1" >"$WORK/hostile.out" 2>"$WORK/hostile.err"
  status=$?
  peak=$(tail -n 1 "$WORK/peak")
  echo "   $(basename "$1"): $((size / 1048576)) MiB, status $status, peak memory $((peak / 1024)) MiB"
  test "$status:$(wc -l <"$WORK/hostile.err"):$(grep -c -- "$2" "$WORK/hostile.err")" = 2:1:1 ||
    { cat "$WORK/hostile.err" >&2; return 1; }
  [[ -z $address_space_limit ]] || ((peak * 1024 <= 3 * size)) ||
    { echo "peak memory $peak kB is more than three times the file's $size bytes" >&2; return 1; }
}
lab_check "100 MiB of empty objects: refused at the first repeat, memory bounded" \
  hostile_baseline "$WORK/empty-objects.json" "devices\[1\]: a device without serial number and address is there twice"
lab_check "50 million one-character CSV rows: refused at the first repeat" \
  hostile_baseline "$WORK/one-character-rows.csv" "line 3: serial number a is there twice"
lab_check "a list of 366,454 devices, more than any plant's: refused, memory bounded" \
  hostile_baseline "$WORK/plant-wide.json" "more than 262144 devices, more than any plant's list"
rm -f "$WORK/empty-objects.json" "$WORK/one-character-rows.csv" "$WORK/plant-wide.json"
stop_sims
lab_down

echo "== Lab with a default route and an interface that is down"
lab_up --route --down-interface
lab_add_host 1 10
start_sim h1-10 route --device "serial=R1"
find route --json --verbose
lab_check "with a default route the device is found once" test "$(json route '.devices | length')" = 1
lab_check "the interface that is down is not used" test "$(json route '.errors')" = 0
lab_check "--json carries the verbose lines: the interfaces down or without carrier get nothing" \
  test "$(json route '[.messages[] | select(.kind == "verbose") | .text] | join("|")')" = \
  "IPv4 broadcast onto '255.255.255.255'.|IPv4 broadcast out of interface 'n1'.|IPv4 broadcast out of interface 'n2'.|IPv4 broadcast onto '10.77.1.255'.|IPv4 broadcast onto '10.77.2.255'."
stop_sims
lab_down

echo "== Lab with loopback only"
lab_up --loopback-only
start_sim pc loop --device "serial=L1"
find loop --json --verbose
lab_check "a device on the loopback network is found" test "$(json loop '.devices[0].ipv4_address')" = 127.0.0.1
lab_down

lab_summary
