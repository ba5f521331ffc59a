#!/usr/bin/env bash
# morva-find --watch on real sockets in the network lab: devices come, go, move and change
# while it watches, and Ctrl+C (SIGINT) or SIGTERM ends it after a whole line, status 0.
# Usage: watch-tests.sh MORVA_FIND MORVA_SIM
set -uo pipefail

source "$(dirname "$0")/lab-search.sh" "$1" "$2"

# start_watch NAME ARGS...: morva-find --watch in the background on the pc, its output in
# $WORK/NAME.out; $watch is its process. Job control gives it Ctrl+C as a terminal would
# (a background job of a script would ignore SIGINT).
start_watch() {
  local name=$1
  shift
  lab_check_isolated pc
  set -m
  lab_spawn pc "$WORK/$name.err" env LANG=C.UTF-8 TZ=UTC0 "$FIND" "$@" >"$WORK/$name.out"
  watch=$!
  set +m
}

# stop_watch SIGNAL: the signal to the watch; $status is how it ended.
stop_watch() {
  kill "-$1" "$watch"
  lab_wait_ended "$watch" 30
  status=$?
}

# Every line of the output an object with an event and a time.
every_line_an_event() {
  jq -e -s 'length > 0 and all(has("event") and (.time | test("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z$")))' \
    "$WORK/$1.out" >/dev/null
}

# wait_for_lines NAME N: until the output has N lines (30 s at most).
wait_for_lines() {
  local deadline=$((SECONDS + 30))
  until (($(wc -l <"$WORK/$1.out") >= $2)) || ((SECONDS >= deadline)); do sleep 0.1; done
}


lab_up
lab_add_host 1 10
lab_add_host 1 11
lab_add_host 1 12

echo "== Devices come, go, move and change while morva-find watches (--json)"
start_sim h1-10 w1 --device "serial=W1 host=press firmware=1.0"
w1=$!
start_sim h1-11 w2 --device "serial=W2 host=oven"
w2=$!
start_watch watch --watch 1 --json
wait_for_lines watch 2
# Each as its reply arrives.
lab_check "the first round reports every device present" \
  test "$(jq -r -s '[.[] | "\(.event) \(.serial_number)"] | sort | join(", ")' "$WORK/watch.out")" = \
  "appeared W1, appeared W2"
# Within one round: W2 answers from another address, W1 with new firmware.
kill "$w2" "$w1"
start_sim h1-12 w2-moved --device "serial=W2 host=oven"
start_sim h1-10 w1-updated --device "serial=W1 host=press firmware=2.0"
w1=$!
lab_wait_for "$WORK/watch.out" '"changed"' 30
lab_wait_for "$WORK/watch.out" '"moved"' 30
lab_check "the moved device with its old and new address" \
  test "$(jq -r -s '.[] | select(.event == "moved") | "\(.previous.ipv4_address) \(.ipv4_address)"' "$WORK/watch.out")" = \
  "10.77.1.11 10.77.1.12"
lab_check "the changed one with each field old and new" \
  test "$(jq -r -s '.[] | select(.event == "changed") | "\(.previous | keys | join(",")) \(.previous.firmware_version) \(.firmware_version)"' "$WORK/watch.out")" = \
  "firmware_version 1.0 2.0"
kill "$w1"
lab_wait_for "$WORK/watch.out" '"gone"' 30
lab_check "a device not heard in three rounds is gone" \
  test "$(jq -r -s '[.[] | select(.event == "gone") | .serial_number] | join(" ")' "$WORK/watch.out")" = W1
start_sim h1-10 w1-back --device "serial=W1 host=press firmware=2.0"
wait_for_lines watch 6
# The first round's devices, and the move and the change in one round, come in the order
# their replies arrive.
lab_check "heard again, it appeared again; each event once, as it happened" \
  test "$(jq -r -s '[.[] | "\(.event) \(.serial_number)"] | (.[0:2] | sort) + (.[2:4] | sort) + .[4:] | join(", ")' "$WORK/watch.out")" = \
  "appeared W1, appeared W2, changed W1, moved W2, gone W1, appeared W1"
stop_watch INT
lab_check "Ctrl+C ends the watch with status 0" test "$status" = 0
lab_check "every line is JSON with an event and its time in UTC" every_line_an_event watch
lab_check "the output ends with a whole line" test "$(tail -c 1 "$WORK/watch.out" | od -An -c | tr -d ' ')" = '\n'
lab_check "nothing on standard error" test ! -s "$WORK/watch.err"
stop_sims

echo "== The text form, ended by SIGTERM"
start_sim h1-10 t1 --device "serial=T1 host=press firmware=1.0"
start_watch text --watch 2
lab_wait_for "$WORK/text.out" "T1" 30
stop_watch TERM
lab_check "SIGTERM ends the watch with status 0" test "$status" = 0
lab_check "one line per event, in local time with its offset" \
  grep -qE '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\+00:00 appeared T1 at 10\.77\.1\.10 \(ML-8, firmware 1\.0\)$' \
  "$WORK/text.out"
# A reader gone: the watch ends instead of going on unheard.
lab_check_isolated pc
lab_spawn pc "$WORK/full.err" env LANG=C.UTF-8 "$FIND" --watch 1 >/dev/full
watch=$!
lab_wait_ended "$watch" 30
status=$?
lab_check "a watch whose output cannot be written ends, status 2" test "$status" = 2
lab_check "and says why" \
  grep -q "^morva-find: cannot write the report to standard output: No space left on device" "$WORK/full.err"
stop_sims

echo "== It speaks at once: a 30-second watch's first device within seconds, its start on a terminal"
start_sim h1-10 soon --device "serial=Q1"
started=$SECONDS
# script(1) gives the watch a terminal for standard error; its output goes to a file.
lab_check_isolated pc
lab_spawn pc "$WORK/soon.err" script -qfec \
  "env LANG=C.UTF-8 TZ=UTC0 '$FIND' --watch 30 --json >'$WORK/soon.out'" "$WORK/soon.tty" >/dev/null
watch=$!
lab_wait_for "$WORK/soon.out" '"Q1"' 20
lab_check "the first device is on standard output within a few seconds, not after the round" \
  test $((SECONDS - started)) -lt 8
lab_check "standard output holds the events alone" every_line_an_event soon
lab_check "the terminal is told what it watches, how often and how it ends" \
  grep -q "morva-find: watching the networks of every interface, a round every 30 s; .*Ctrl+C ends it\." "$WORK/soon.tty"
kill -TERM "$watch"
lab_wait_ended "$watch" 10
stop_sims

echo "== A reader gone: | head -1 ends the watch, though no event follows"
start_sim h1-10 head --device "serial=H1"
lab_check_isolated pc
{
  lab_exec pc env LANG=C.UTF-8 "$FIND" --watch 30 2>"$WORK/head.err"
  echo $? >"$WORK/head.status"
} | head -1 >"$WORK/head.out" &
lab_wait_for "$WORK/head.status" . 10
lab_check "head took the first event" grep -q " appeared H1 at 10.77.1.10 " "$WORK/head.out"
lab_check "the watch ended within seconds, status 2, saying why" \
  test "$(cat "$WORK/head.status" 2>/dev/null):$(cat "$WORK/head.err")" = \
  "2:morva-find: cannot write the report to standard output: Broken pipe"
stop_sims

echo "== A warning that holds round after round is printed once, and cleared when it no longer holds"
# A device on network 1 with an address of another network: every round warns of it.
lab_add_host 1 20
lab_exec h1-20 ip addr flush dev eth0
lab_exec h1-20 ip addr add 10.77.60.10/24 dev eth0
lab_exec h1-20 ip route add 10.77.1.0/24 dev eth0
lab_exec pc sysctl -qw net.ipv4.conf.all.rp_filter=0 net.ipv4.conf.n1.rp_filter=0
start_sim h1-20 outside --device "serial=X1"
outside=$!
printf 'serial_number,label\nX1,Halle 3\n' >"$WORK/outside.csv"
start_watch warn --watch 1 --json --baseline "$WORK/outside.csv"
lab_wait_for "$WORK/warn.out" '"warning"' 20
sleep 5 # five rounds more
kill "$outside"
lab_wait_for "$WORK/warn.out" '"cleared"' 20
stop_watch TERM
lab_check "once over six rounds, naming the device and its label; cleared the round it was not heard" \
  test "$(jq -r -s '[.[] | select(.event == "warning" or .event == "cleared") | "\(.event) \(.serial_number) \(.label) \(.text | test("10.77.60.10 lies outside"))"] | join(", ")' "$WORK/warn.out")" = \
  "warning X1 Halle 3 true, cleared X1 Halle 3 true"
stop_sims

echo "== 65,536 devices from one address: each round ends in its time, SIGTERM within a slice"
# A forged flood, or a gateway that answers for many: every device of one address is in
# conflict with every other. Grouping them took seconds when it compared each with all.
start_sim h1-10 many --generate 65536 --generate-spread 2000
start_watch many --watch 3 --json
wait_for_lines many 1
# Until the first round's lines are all out: then the second round is being listened to.
lines=-1
until (($(wc -l <"$WORK/many.out") == lines)); do
  lines=$(wc -l <"$WORK/many.out")
  sleep 0.5
done
lab_check "the first round is reported" test "$lines" -ge 1000
term_at=$(date +%s%N)
stop_watch TERM
ended_ms=$((($(date +%s%N) - term_at) / 1000000))
echo "   the first round: $lines devices; SIGTERM in the second ended the watch in $ended_ms ms"
lab_check "SIGTERM during the round ends the watch with status 0" test "$status" = 0
lab_check "within a second or two, not after a grouping of its devices" test "$ended_ms" -lt 2500
stop_sims
lab_down

lab_summary
