#!/usr/bin/env bash
# morva-sim's command line and device files: clear messages for what it cannot use, and
# the port it really listens on. It runs on a host of the network lab, like every
# program that makes sockets.
# Usage: sim-cli-tests.sh MORVA_SIM
set -uo pipefail

SIM=$(realpath "$1")
source "$(dirname "$0")/../lab/lab.sh"
lab_require_rights
WORK=$(mktemp -d)
trap 'lab_down; rm -rf "$WORK"' EXIT
lab_new_host sim

# sim NAME ARGS...: the simulator's messages in $WORK/NAME.err, its status in $status.
sim() {
  local name=$1
  shift
  lab_exec sim "$SIM" "$@" >/dev/null 2>"$WORK/$name.err"
  status=$?
}

mkdir "$WORK/folder"
sim folder --config "$WORK/folder"
lab_check "a folder as device file: status 2" test "$status" = 2
lab_check "and the reason" grep -q "cannot read .*/folder: Is a directory" "$WORK/folder.err"

sim missing --config "$WORK/none.txt"
lab_check "a missing device file names the reason" \
  grep -q "cannot read .*/none.txt: No such file or directory" "$WORK/missing.err"

printf 'serial=A#1 host=a  # the first device\n# a whole comment\n\nserial=B host=b\n' >"$WORK/devices.txt"
sim comments --config "$WORK/devices.txt" --port 0 --exit-after 1
lab_check "comments after a device are allowed; '#' inside a value stays" \
  grep -q "with 2 device(s)" "$WORK/comments.err"
lab_check "--port 0 logs the port the system gave" \
  grep -Eq "listening on 0\.0\.0\.0:[1-9][0-9]*" "$WORK/comments.err"
lab_check "--exit-after stops it with status 0" test "$status" = 0

head -c 300 /dev/urandom >"$WORK/binary"
printf '\033[2Jserial\x07 x\n' >>"$WORK/binary"
sim binary --config "$WORK/binary"
lab_check "a binary device file: status 2" test "$status" = 2
lab_check "its bytes are not echoed to the terminal" \
  bash -c "! LC_ALL=C grep -q \$'[\\x01-\\x09\\x0B-\\x1F\\x7F-\\xFF]' '$WORK/binary.err'"

sim long --device "serial=$(head -c 100000 /dev/zero | tr '\0' 'S')"
lab_check "a reply longer than a datagram is refused at once" test "$status" = 2
lab_check "saying why" grep -q "the reply would be 100[0-9]* bytes; a UDP datagram holds at most 65507" "$WORK/long.err"

sim foreign --device "serial=A address=10.77.99.99"
lab_check "an address= the host does not have is refused: status 2" test "$status" = 2
lab_check "saying so, with what to do" \
  grep -q "device 1: address=10.77.99.99 is none of this host's addresses" "$WORK/foreign.err"

# A device that answers, then floods, on loopback; a client that asks once and counts.
lab_spawn sim "$WORK/flood.err" "$SIM" --port 0 --exit-after 4 \
  --device 'reply=QAX,morva,ML-8,F1\r\n flood=50 flood-ms=1000'
lab_wait_for "$WORK/flood.err" "listening on" || exit 1
port=$(grep -o 'listening on 0\.0\.0\.0:[0-9]*' "$WORK/flood.err" | cut -d: -f2)
junk=$(lab_exec sim python3 - "$port" <<'PY'
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("127.0.0.1", 0))
s.settimeout(0.2)
s.sendto(b"*IDN?", ("127.0.0.1", int(sys.argv[1])))
junk, end = 0, time.monotonic() + 1.8
while time.monotonic() < end:
    try:
        data, _ = s.recvfrom(2048)
    except socket.timeout:
        continue
    junk += data.startswith(b"junk")
print(junk)
PY
)
lab_check "flood=50 sends 50 junk datagrams a second, one at once (got $junk in 1 s)" \
  test "$junk" -ge 45 -a "$junk" -le 55
lab_wait_for "$WORK/flood.err" "answered" || exit 1
lab_check "the log's lines begin with the time of day, the reply sent is shown" \
  grep -Eq '^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]\.[0-9]{6} \[[0-9]+\.[0-9]{6}\] morva-sim: device 1 answered 127\.0\.0\.1:[0-9]+ from port [0-9]+ \(19 bytes\): QAX,morva,ML-8,F1\\r\\n$' \
  "$WORK/flood.err"

# Generated devices with addresses of their own, answers spread in time, and a device on
# the network for a time window only; a client on the same host asks each address.
lab_exec sim ip link add d0 type veth peer name d1
lab_exec sim ip link set d0 up && lab_exec sim ip link set d1 up
for a in 1 10 11 12 20; do lab_exec sim ip addr add "10.77.5.$a/24" dev d0; done
sim wide --generate 3 --generate-from 10.77.5.250
lab_check "--generate-from with an address the host lacks is refused: status 2" test "$status" = 2
lab_spawn sim "$WORK/own.err" "$SIM" --exit-after 5 --generate 3 --generate-from 10.77.5.10 \
  --generate-spread 600 --device "serial=W from=1000 until=2000 address=10.77.5.20"
lab_wait_for "$WORK/own.err" "listening on" || exit 1
answers=$(lab_exec sim python3 - <<'PY'
import socket, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("10.77.5.1", 0))
s.settimeout(0.05)
start = time.monotonic()
asks = [(0.0, "10.77.5.10"), (0.0, "10.77.5.11"), (0.0, "10.77.5.12"), (0.3, "10.77.5.20"),
        (1.3, "10.77.5.20"), (2.3, "10.77.5.20")]
heard, sent = [], {}
while time.monotonic() - start < 3.0:
    now = time.monotonic() - start
    while asks and asks[0][0] <= now:
        sent[asks[0][1]] = now
        s.sendto(b"*IDN?", (asks.pop(0)[1], 9959))
    try:
        data, sender = s.recvfrom(2048)
    except socket.timeout:
        continue
    heard.append("%s=%s@%d" % (sender[0], data.decode().split(",")[3],
                               round((time.monotonic() - start - sent[sender[0]]) * 10)))
print(" ".join(heard))
PY
)
echo "   heard: $answers"
lab_check "each generated device answers from its own address, in turn" \
  test "$(echo "$answers" | grep -o '10\.77\.5\.1[0-2]=SIM00[1-3]' | tr '\n' ' ')" = \
  "10.77.5.10=SIM001 10.77.5.11=SIM002 10.77.5.12=SIM003 "
lab_check "spread over 600 ms: 0, 200 and 400 ms after the request (in tenths of a second)" \
  test "$(echo "$answers" | grep -o 'SIM00[1-3]@[0-9]*' | cut -d@ -f2 | tr '\n' ' ')" = "0 2 4 "
lab_check "the device with a time window answers the request in it alone" \
  test "$(echo "$answers" | grep -o '10\.77\.5\.20=W' | wc -l)" = 1
lab_check "and it answered the one at 1.3 s" grep -q "device 4 answered" "$WORK/own.err"

lab_summary
