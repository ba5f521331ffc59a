#!/usr/bin/env bash
# Searches on broken and hostile networks, in the network lab: floods, losses, interfaces
# that go down, firewalls, VPN-style links, devices on foreign subnets, oversized and
# forged replies, more devices than the window lists.
# Usage: fault-tests.sh MORVA_FIND MORVA_SIM [MORVA_FIND_EXE]
# With MORVA_FIND_EXE the searches are those of the Windows program under Wine, and
# MORVA_FIND's report is the one to match, line for line, where Windows and Linux agree.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

source "$here/lab-search.sh" "$1" "$2"
lab_options=()
runner=run_find
windows() { [[ -n ${FIND_EXE:-} ]]; }
if (($# > 2)); then
  FIND_EXE=$(realpath "$3")
  source "$here/../wine/wine.sh"
  source "$here/../wine/wine-lab.sh"
  runner=run_find_exe
  find() { find_exe "$@"; }
  # Wine hands the limited broadcast to Linux, which needs a default route for it.
  lab_options=(--route)
fi

# like_linux NAME ARGS...: the Linux build's search with the same arguments gives the
# same report as the search NAME did.
like_linux() {
  local name=$1
  shift
  find_with run_find "$name-linux" "$@"
  diff <(body "$name") <(body "$name-linux")
}

lab_up "${lab_options[@]}"
lab_add_host 1 10
lab_add_host 1 11
lab_add_host 2 10

# The simulator floods once for each request it hears; a search sends it two.
flood_rate=10000
if windows; then
  # Wine makes every select and every receive a round trip to its server: here it reads
  # about 9,000 datagrams a second, so at 20,000 the socket's queue overflows, more than
  # half is dropped, the late reply with it. A Windows program calls the kernel directly.
  flood_rate=2500
  echo "NOTE: under Wine the flood is $((2 * flood_rate)) a second: Wine reads fewer than 20000"
fi
echo "== A flood of $((2 * flood_rate)) junk datagrams a second during the search ($SECONDS s)"
start_sim h1-10 flood --device "reply=junk flood=$flood_rate flood-ms=2500"
start_sim h1-11 f1 --device "serial=F1 delay=500"
start_sim h2-10 f2 --device "serial=F2 delay=2000"
find flood --json
lab_check "the real replies are all listed" test "$(serials flood)" = "F1 F2"
lab_check "and the search ends normally" test "$status" = 0
stop_sims

echo "== A device network that loses 30 % of the datagrams ($SECONDS s)"
devices=()
for i in 1 2 3 4 5 6 7 8 9 10; do devices+=(--device "serial=L$i drop=30"); done
start_sim h1-10 lossy --seed 7 "${devices[@]}"
find lossy --json
lost=$(grep -c "lost the request" "$WORK/lossy.log")
found=$(json lossy '.devices | length')
echo "   $found of 10 devices listed; $lost of 20 requests were lost on their way"
lab_check "a lossy network costs devices, never a wrong entry or an error" \
  test "$found" -ge 5 -a "$found" -le 10 -a "$(json lossy .errors)" = 0
lab_check "a device is missing only when it lost both requests" \
  test "$found" = "$((10 - $(awk '/lost the request/ {n[$5]++} END {c=0; for (d in n) if (n[d] == 2) c++; print c}' "$WORK/lossy.log")))"
stop_sims

echo "== An interface that goes down during the wait ($SECONDS s)"
start_sim h1-10 early --device "serial=D1 delay=100"
start_sim h2-10 late --device "serial=D2 delay=300"
(lab_wait_for "$WORK/early.log" "answered" 10 && lab_exec pc ip link set n1 down) &
watcher=$!
find down --json
wait $watcher
lab_check "devices that answered before are still listed" test "$(serials down)" = "D1 D2"
lab_check "and the search ends normally" test "$status" = 0
lab_exec pc ip link set n1 up
# The lab's default route went with the link.
windows && lab_exec pc ip route add default via 10.77.1.254
stop_sims

echo "== A host firewall that rejects the broadcast ($SECONDS s)"
start_sim h1-10 fw --device "serial=W1"
lab_exec pc nft add table ip lab
lab_exec pc nft 'add chain ip lab out { type filter hook output priority 0; }'
lab_exec pc nft add rule ip lab out udp dport 9959 reject
find firewall
lab_check "the send error is reported" grep -q "^ERROR: sendto(UDP) returned 10013\.$" "$WORK/firewall.out"
lab_check "the search ends with status 2" test "$status" = 2
windows && lab_check "the report is the Linux build's, line for line" like_linux firewall
lab_exec pc nft delete table ip lab
find after-firewall --json
lab_check "once the rule is gone the next search finds the device" test "$(serials after-firewall)" = W1
stop_sims

echo "== A VPN-style point-to-point interface with a /32 address ($SECONDS s)"
lab_new_host vpn
ip link add "${LAB_ID}v" type veth peer name "${LAB_ID}w"
ip link set "${LAB_ID}v" netns "$(lab_ns pc)"
ip link set "${LAB_ID}w" netns "$(lab_ns vpn)"
lab_exec pc ip link set "${LAB_ID}v" name tun0
lab_exec pc ip addr add 10.77.9.1/32 peer 10.77.9.2/32 dev tun0
lab_exec pc ip link set tun0 up
lab_exec vpn ip addr add 10.77.9.2/32 peer 10.77.9.1/32 dev "${LAB_ID}w"
lab_exec vpn ip link set "${LAB_ID}w" up
start_sim h1-10 vpn-lan --device "serial=V1"
start_sim vpn vpn-far --device "serial=V2"
find vpn --json --verbose
lab_check "the /32 interface gets its request and nothing fails" test "$(json vpn .errors)" = 0
# The far end hears only the limited broadcast: it must leave by the /32 link too, not only
# by the default route's interface.
lab_check "devices on both sides are found" test "$(serials vpn)" = "V1 V2"
lab_check "the limited broadcast left by every interface, the /32 link's too" \
  test "$(json vpn '[.messages[] | select(.text | startswith("IPv4 broadcast out of")) | .text] | sort | join("|")')" = \
  "IPv4 broadcast out of interface 'n1'.|IPv4 broadcast out of interface 'n2'.|IPv4 broadcast out of interface 'tun0'."
stop_sims

echo "== A device configured for another subnet on the same wire ($SECONDS s)"
lab_add_host 1 20
lab_exec h1-20 ip addr flush dev eth0
lab_exec h1-20 ip addr add 10.77.50.10/24 dev eth0
lab_exec h1-20 ip route add 10.77.1.0/24 dev eth0
# It answers to the computer's hardware address as it knows it, as many device stacks do
# (from the request's frame): asked by ARP instead, the computer's filter would not
# answer, and the reply would never be sent.
lab_exec h1-20 ip neigh replace 10.77.1.1 lladdr "$(lab_exec pc cat /sys/class/net/n1/address)" \
  dev eth0 nud permanent
# Its subnet is routed elsewhere, through network 2, so that strict filtering drops what
# comes from it on network 1 also where there is a default route through network 1.
lab_exec pc ip route add 10.77.50.0/24 via 10.77.2.254
start_sim h1-20 foreign --device "serial=X1"
lab_exec pc sysctl -qw net.ipv4.conf.all.rp_filter=1 net.ipv4.conf.n1.rp_filter=1
find strict --json
lab_check "with strict reverse-path filtering its reply is dropped" test "$(serials strict)" = ""
strict_warnings=$(json strict '[.messages[] | select(.kind == "warning") | .text | select(test("reverse-path filter"))] | length')
if windows; then
  lab_check "Windows keeps no count of such drops: morva-find.exe says nothing of them" \
    test "$strict_warnings" = 0
else
  lab_check "a warning says the system dropped it (reverse-path filter)" \
    test "$strict_warnings:$(json strict '.warnings')" = 1:1
fi
lab_check "the foreign device heard the limited broadcast only" \
  test "$(grep -c 'request from' "$WORK/foreign.log")" = 1
lab_exec pc sysctl -qw net.ipv4.conf.all.rp_filter=0 net.ipv4.conf.n1.rp_filter=0
find loose --json
lab_check "without the filter it is listed with its own address" \
  test "$(json loose '.devices[0].ipv4_address')" = 10.77.50.10
stop_sims

echo "== A device configured for another subnet on the second network ($SECONDS s)"
# Not the default route's network: only a limited broadcast sent out of network 2 itself
# reaches it.
lab_add_host 2 20
lab_exec h2-20 ip addr flush dev eth0
lab_exec h2-20 ip addr add 10.77.60.10/24 dev eth0
lab_exec h2-20 ip route add 10.77.2.0/24 dev eth0
start_sim h2-20 foreign2 --device "serial=X2"
lab_exec pc sysctl -qw net.ipv4.conf.all.rp_filter=0 net.ipv4.conf.n2.rp_filter=0
find second --json
lab_check "it hears the limited broadcast and is listed with its own address" \
  test "$(grep -c 'request from' "$WORK/foreign2.log")-$(json second '[.devices[].ipv4_address] | join(" ")')" = \
  "1-10.77.60.10"
# Listed, yet this computer cannot reach it: where it was heard and why not.
lab_check "heard on network 2's interface, outside that network" \
  test "$(json second '.devices[0] | "\(.interface) \(.network) \(.reachable_network)"')" = \
  "n2 10.77.2.0/24 false"
lab_check "the warning's message names the device it is about" \
  test "$(json second '.messages[] | select(.kind == "warning") | "\(.serial_number) \(.ipv4_address)"')" = "X2 10.77.60.10"
lab_check "a warning says it cannot be reached and what to do" \
  test "$(json second '.warnings'):$(json second '.messages[] | select(.kind == "warning") | .text')" = \
  "1:WARNING: This device's address 10.77.60.10 lies outside the network 10.77.2.0/24 of interface 'n2' it answered on: this computer cannot reach it as things stand. Give the device an address in 10.77.2.0/24, or give this computer an address in the device's network."
stop_sims

echo "== 45 devices answer: morva-find lists every one ($SECONDS s)"
start_sim h1-10 many --generate 45
find many --json
lab_check "45 devices: all 45 are listed, by serial number" \
  test "$(json many '[.devices[].serial_number] | (length == 45 and . == sort)'):$(json many .not_listed)" = true:0
# One simulator answers for all of them, from one address: the report warns of that
# address conflict, and of nothing else.
lab_check "45 devices: the report warns of the shared address only" \
  test "$(json many '.warnings'):$(json many '[.messages[].text | select(startswith("WARNING: The devices SIM001, SIM002"))] | length')" = 1:1
lab_check "45 devices: each is marked as sharing it" \
  test "$(json many '[.devices[] | select(.address_conflict)] | length')" = 45
lab_check "45 devices: the search counts as finding devices" test "$status" = 0
find many-text
lab_check "45 devices: the report describes each" test "$(grep -c '^Found morva' "$WORK/many-text.out")" = 45
windows && lab_check "the report is the Linux build's, line for line" like_linux many-text
stop_sims

echo "== 1000 devices answer at once from one address ($SECONDS s)"
start_sim h1-10 thousand --generate 1000
find thousand --json
lab_check "all 1000 are listed, each once" \
  test "$(json thousand '[.devices[].serial_number] | unique | length'):$(json thousand '.devices | length')" = 1000:1000
stop_sims

echo "== Two devices answer from one address ($SECONDS s)"
start_sim h1-10 twins --device "serial=T1" --device "serial=T2"
find twins --json
lab_check "both are listed, each marked as in an address conflict" \
  test "$(json twins '[.devices[] | "\(.serial_number):\(.address_conflict)"] | join(" ")')" = \
  "T1:true T2:true"
lab_check "one warning names the address and both serial numbers" \
  test "$(json twins '.warnings'):$(json twins '.messages[] | select(.kind == "warning") | .text')" = \
  "1:WARNING: The devices T1 and T2 both answered from 10.77.1.10: an address conflict, so opening the page by that address may reach either of them. Give each device an address of its own."
stop_sims

echo "== The devices' web pages, with --check-web ($SECONDS s)"
start_sim h1-10 web-on --device "serial=W1 web=on"
start_sim h1-11 web-refuse --device "serial=W2 web=refuse"
start_sim h2-10 web-drop --device "serial=W3 web=drop"
seconds_of() {  # NAME ARGS...: the search's wall time, in seconds
  local start=$EPOCHREALTIME
  find "$@"
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }'
}
plain_seconds=$(seconds_of web-plain --json --wait 0.5)
web_seconds=$(seconds_of web --json --check-web --wait 0.5)
lab_check "each device's page: answers, refused, no answer in time" \
  test "$(json web '[.devices[] | "\(.serial_number):\(.web)"] | join(" ")')" = \
  "W1:answers W2:refused W3:timeout"
lab_check "the search's status is unchanged" test "$status:$(json web '.warnings')" = 0:0
# The unanswered device holds the check for its 2 s after the 0.5 s wait, so the run
# with the check takes 2.5 s at the least, whatever its start-up. Above that the two
# runs' start-ups differ (under Wine by a few tenths, either way), so the upper bound is
# the difference between them.
lab_check "the check waits 2 s at most, all devices at once ($plain_seconds s without, $web_seconds s with)" \
  awk -v a="$plain_seconds" -v b="$web_seconds" 'BEGIN { exit !(b >= 2.45 && b - a <= 3.2) }'
lab_check "nothing beyond the connection reached the page" \
  grep -q "device 1: 10.77.1.1 opened its web page and sent nothing" "$WORK/web-on.log"
lab_check "without --check-web there is no web field" test "$(json web-plain '.devices[0].web')" = null
find web-text --check-web --wait 0.5
lab_check "the report says it for each device" \
  test "$(grep -A3 "^The devices' web pages (TCP port 80):" "$WORK/web-text.out" | tr -d '\r')" = \
  "The devices' web pages (TCP port 80):
  W1 at 10.77.1.10: web page answers
  W2 at 10.77.1.11: refused
  W3 at 10.77.2.10: no answer within 2 s"
stop_sims

echo "== An oversized datagram between two devices' replies ($SECONDS s)"
start_sim h1-11 before --device "serial=Y"
start_sim h1-10 big --device "serial=X fault=oversize delay=500"
start_sim h2-10 after --device "serial=Z delay=1000"
find big --json
lab_check "a 1500-byte datagram is skipped: both devices are listed, status 0" \
  test "$status:$(serials big)" = "0:Y Z"
# It answers each of the search's two requests.
lab_check "one warning names its sender" \
  test "$(json big '.warnings'):$(json big '.messages[] | select(.kind == "warning") | .text')" = \
  "1:WARNING: 2 datagrams from 10.77.1.10 (2) were longer than 1471 bytes and were skipped: no device's reply is that long."
find big-text
lab_check "the report has no error, and its done line" \
  bash -c "! grep -q '^ERROR' '$WORK/big-text.out' && grep -q '^... done.' '$WORK/big-text.out'"
windows && lab_check "the report is the Linux build's, line for line" like_linux big-text
stop_sims

echo "== Replies that try to forge report lines ($SECONDS s)"
start_sim h1-10 forged --device 'serial=A1001\nERROR:\x20forged host=a' \
  --device "serial=B2 host=b.$(printf 'd%.0s' {1..900})\r\n\r\nFound\x20morva\x20ML-8\x20device\r\n\x20\x20at\x20IPv4\x20address\x2010.66.6.6"
find forged
lab_check "a line end in a device's text starts no line of the report" \
  test "$(grep -c '^ERROR' "$WORK/forged.out"):$(grep -c '^Found' "$WORK/forged.out"):$(grep -c '10.66.6.6$' "$WORK/forged.out")" = "0:2:0"
lab_check "and the search counts as a success" test "$status" = 0
windows && lab_check "the report is the Linux build's, line for line" like_linux forged
find forged-json --json
lab_check "also with --json, where the texts arrive whole" \
  test "$status:$(json forged-json .errors):$(json forged-json '.devices | length')" = "0:0:2"
stop_sims

echo "== More IPv4 addresses than the interface list holds ($SECONDS s)"
for i in $(seq 1 70); do lab_exec pc ip addr add "10.77.200.$i/32" dev n1; done
start_sim h1-10 crowded --device "serial=C1"
find crowded --json
lab_check "the search says the directed broadcasts were left out" \
  test "$(json crowded '[.messages[] | select(.kind == "warning") | .text] | join("")')" = \
  "WARNING: The computer has more IPv4 addresses than the interface list holds (64): the request went to 255.255.255.255 only, not to the broadcast address of each network."
lab_check "and the device is found by the limited broadcast" test "$(serials crowded)" = C1
windows && lab_check "the JSON is the Linux build's" like_linux crowded --json
for i in $(seq 1 70); do lab_exec pc ip addr del "10.77.200.$i/32" dev n1; done
stop_sims

echo "== 80 devices with long replies at once ($SECONDS s)"
devices=()
for i in $(seq 10 89); do devices+=(--device "serial=M$i size=1400"); done
start_sim h1-10 many "${devices[@]}"
find many --json
echo "   listed: $(json many '.devices | length'), at least: $(json many .not_listed_at_least)"
lab_check "all 80 are listed, or a warning says datagrams were lost" \
  test "$(json many '(.devices | length) == 80 or .not_listed_at_least')" = true
stop_sims

echo "== A device program on the computer itself ($SECONDS s)"
start_sim pc local --device "serial=LOC"
find local --json
lab_check "it is listed at its network addresses, not also at 127.0.0.1" \
  test "$(json local '[.devices[].ipv4_address | select(startswith("127."))] | length')" = 0
stop_sims

echo "== A device that never stops answering ($SECONDS s)"
# 100 answers half a second apart to each request: 50 s of traffic.
start_sim h1-10 chatty --device "serial=R1 repeat=100 interval=500"
started=$(date +%s%N)
find chatty --json
waited_ms=$((($(date +%s%N) - started) / 1000000))
echo "   the search took $waited_ms ms"
lab_check "the search ends about 30 s after its request, not when the device falls silent" \
  test "$waited_ms" -ge 29500 -a "$waited_ms" -lt 36000
lab_check "with the device listed and status 0" test "$(serials chatty):$status" = "R1:0"
lab_check "and a warning that says why it ended" \
  test "$(json chatty '[.messages[] | select(.kind == "warning") | .text | test("ended 30 s after the request although datagrams kept arriving")] | any')" = true
stop_sims

# Last: the plant's network stays, with its interface on the pc.
lab_add_plant 1000
for spread in 0 2000; do
  echo "== 1000 devices with addresses of their own, answers spread over $spread ms ($SECONDS s)"
  start_sim plant "plant-$spread" --generate 1000 --generate-from 10.77.16.10 --generate-spread "$spread"
  find "plant-$spread" --json
  lab_check "all 1000 are listed, each once, each at its own address on the plant network" \
    test "$(json "plant-$spread" '[.devices[] | select(.network == "10.77.16.0/20" and .address_conflict == false) | .ipv4_address] | unique | length'):$(json "plant-$spread" '.devices | length')" = 1000:1000
  lab_check "with no warning and status 0" test "$(json "plant-$spread" .warnings):$status" = 0:0
  stop_sims
done

echo "== Standard output closed ($SECONDS s)"
"$runner" >&- 2>"$WORK/closed.err"
lab_check "a report that has nowhere to go is status 2" test $? = 2
if windows; then
  # Wine makes the program's standard output of whatever its own start-up opened in the
  # closed descriptor's place; Windows gives a program without one no handle at all.
  echo "SKIP: the closed-output message: under Wine standard output is not closed but unwritable"
  lab_check "saying why" grep -q "^morva-find: cannot write the report to standard output" "$WORK/closed.err"
else
  lab_check "saying why" grep -q "^morva-find: standard output is closed" "$WORK/closed.err"
fi

lab_summary
