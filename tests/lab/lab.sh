# The network lab: a computer host and device hosts in network namespaces of their own,
# so that searches and simulated devices never touch the machine's real network.
# Source this file; call lab_up, then lab_exec HOST COMMAND..., and lab_down at the end.
#
# Layout (all addresses in 10.77.0.0/16):
#   pc      the computer: n1 10.77.1.1/24 and n2 10.77.2.1/24, loopback
#   sw1,sw2 one bridge each: the device networks 10.77.1.0/24 and 10.77.2.0/24
#   hN-M    device host M on network N, address 10.77.N.M (lab_add_host N M)
#   plant   with lab_add_plant: a device host on the wide network 10.77.16.0/20; with
#           lab_add_whole_plant, on 10.77.0.0/16, the whole of the lab's range
#   rt      with lab_up --router: a router between network 1 (10.77.1.254) and network
#           9 (10.77.9.254), a device network that no broadcast of the pc reaches; the pc
#           routes 10.77.9.0/24 through it, and lab_add_host 9 M gives a device host its
#           default route back
# lab_hosts LINE...: the pc's own hosts file (/etc/netns/NAME/hosts, which ip netns exec
# puts in place of /etc/hosts), and names looked up in it alone, so that no name query
# leaves the lab and an unknown name is unknown at once.
# Variants of lab_up: --route (a default route via 10.77.1.254, which does not exist),
# --loopback-only (the pc has loopback alone), --down-interface (the pc also has n3
# with 10.77.3.1/24 that is down, and n4 with 10.77.4.1/24 that is up without a carrier:
# its cable pulled, as it were).

LAB_ID=${LAB_ID:-mf$$}
LAB_EXIT_SKIP=77

# lab_skip WHY: ends a test that cannot run here with the skip status. In CI (CI=true)
# nothing may be skipped: a missing right or tool fails the run there.
lab_skip() {
  if [[ ${CI:-} == true ]]; then
    echo "FAIL: $1 (CI=true: nothing is skipped)" >&2
    exit 1
  fi
  echo "SKIP: $1" >&2
  exit $LAB_EXIT_SKIP
}

lab_ns() { echo "${LAB_ID}-$1"; }

lab_exec() {
  local host=$1
  shift
  ip netns exec "$(lab_ns "$host")" "$@"
}

# lab_spawn HOST LOG COMMAND...: starts a command in the background on a host, its
# standard error in LOG. lab_stop_processes and lab_down end it.
lab_spawn() {
  local ns log=$2
  ns=$(lab_ns "$1")
  shift 2
  ip netns exec "$ns" "$@" 2>"$log" &
}

# Exits with the skip status when this machine does not let us make namespaces.
lab_require_rights() {
  command -v ip >/dev/null || lab_skip "the network lab needs 'ip' (iproute2)"
  ip netns add "$(lab_ns probe)" 2>/dev/null ||
    lab_skip "the network lab needs the right to make network namespaces (run as root)"
  ip netns del "$(lab_ns probe)"
}

lab_new_host() {
  ip netns add "$(lab_ns "$1")"
  lab_exec "$1" ip link set lo up
}

lab_add_switch() {
  lab_new_host "sw$1"
  lab_exec "sw$1" ip link add name br0 type bridge
  lab_exec "sw$1" ip link set br0 up
}

# lab_plug HOST IFNAME ADDRESS/LEN NET PORT: a cable from HOST's interface IFNAME, with
# that address, to the port PORT of network NET's switch.
lab_plug() {
  local host=$1 ifname=$2 address=$3 net=$4 port=$5
  ip link add "${LAB_ID}a" type veth peer name "${LAB_ID}b"
  ip link set "${LAB_ID}a" netns "$(lab_ns "$host")"
  ip link set "${LAB_ID}b" netns "$(lab_ns "sw$net")"
  lab_exec "$host" ip link set "${LAB_ID}a" name "$ifname"
  lab_exec "$host" ip addr add "$address" dev "$ifname"
  lab_exec "$host" ip link set "$ifname" up
  lab_exec "sw$net" ip link set "${LAB_ID}b" name "$port"
  lab_exec "sw$net" ip link set "$port" master br0 up
}

lab_add_network() {
  lab_add_switch "$1"
  lab_plug pc "n$1" "10.77.$1.1/24" "$1" to-pc
}

# lab_add_host NET NUM: a device host 10.77.NET.NUM on device network NET.
lab_add_host() {
  local net=$1 num=$2 host="h$1-$2"
  lab_new_host "$host"
  lab_plug "$host" eth0 "10.77.$net.$num/24" "$net" "to-$num"
  if [[ $net == 9 ]]; then
    lab_exec "$host" ip route add default via 10.77.9.254
  fi
}

# lab_add_addresses HOST IFNAME FIRST N: N more addresses on the host's interface, each a
# /32 of its own, counted up from FIRST (10.77.x.y), in one call to ip.
lab_add_addresses() {
  local host=$1 ifname=$2 first=$3 n=$4 a i
  IFS=. read -r _ _ a i <<<"$first"
  a=$((a * 256 + i))
  for ((i = 0; i < n; i++)); do
    echo "addr add 10.77.$(((a + i) / 256)).$(((a + i) % 256))/32 dev $ifname"
  done | lab_exec "$host" ip -batch -
}

# lab_add_plant N: a plant's wide device network, 10.77.16.0/20 on switch 16: the pc's
# n16 10.77.16.1/20 and the device host plant's eth0 10.77.16.2/20, with N addresses from
# 10.77.16.10 for the devices of morva-sim --generate N --generate-from 10.77.16.10.
lab_add_plant() {
  lab_add_switch 16
  lab_plug pc n16 10.77.16.1/20 16 to-pc
  lab_new_host plant
  lab_plug plant eth0 10.77.16.2/20 16 to-plant
  lab_add_addresses plant eth0 10.77.16.10 "$1"
}

# lab_add_whole_plant: the widest device network the lab's range holds, 10.77.0.0/16 on
# switch 0: the pc's n0 10.77.0.1/16 and the device host plant's eth0 10.77.0.2/16, where
# every other address of the range is the plant's own, for morva-sim --generate 65533
# --generate-from 10.77.0.2. Routes of the type local make them its own (the kernel adds
# single addresses one by one, 65,533 in about a minute); they leave out 10.77.0.0/31, so
# that the pc's address stays the pc's. Use it with lab_up --loopback-only: the lab's
# other networks lie in the same range.
lab_add_whole_plant() {
  local prefix
  lab_add_switch 0
  lab_plug pc n0 10.77.0.1/16 0 to-pc
  lab_new_host plant
  lab_plug plant eth0 10.77.0.2/16 0 to-plant
  for prefix in 0.2/31 0.4/30 0.8/29 0.16/28 0.32/27 0.64/26 0.128/25 1.0/24 2.0/23 4.0/22 \
    8.0/21 16.0/20 32.0/19 64.0/18 128.0/17; do
    echo "route add local 10.77.$prefix dev lo"
  done | lab_exec plant ip -batch -
}

# The router host rt: eth0 on network 1, eth1 on network 9, forwarding between them.
lab_add_router() {
  lab_add_switch 9
  lab_new_host rt
  lab_plug rt eth0 10.77.1.254/24 1 to-rt
  lab_plug rt eth1 10.77.9.254/24 9 to-rt
  lab_exec rt sysctl -q -w net.ipv4.ip_forward=1
  lab_exec pc ip route add 10.77.9.0/24 via 10.77.1.254
}

lab_hosts() {
  mkdir -p "/etc/netns/$(lab_ns pc)"
  printf '%s\n' "$@" >"/etc/netns/$(lab_ns pc)/hosts"
  echo "hosts: files" >"/etc/netns/$(lab_ns pc)/nsswitch.conf"
}

lab_up() {
  local route=0 loopback_only=0 down_interface=0 router=0
  for option in "$@"; do
    case $option in
      --route) route=1 ;;
      --router) router=1 ;;
      --loopback-only) loopback_only=1 ;;
      --down-interface) down_interface=1 ;;
      *) echo "lab_up: unknown option $option" >&2; return 1 ;;
    esac
  done
  lab_new_host pc
  if ((loopback_only)); then
    return 0
  fi
  lab_add_network 1
  lab_add_network 2
  if ((route)); then
    lab_exec pc ip route add default via 10.77.1.254
  fi
  if ((router)); then
    lab_add_router
  fi
  if ((down_interface)); then
    lab_exec pc ip link add n3 type veth peer name n3peer
    lab_exec pc ip addr add 10.77.3.1/24 dev n3
    lab_exec pc ip link add n4 type veth peer name n4peer
    lab_exec pc ip addr add 10.77.4.1/24 dev n4
    lab_exec pc ip link set n4 up
  fi
}

lab_namespaces() {
  ip netns list 2>/dev/null | awk '{print $1}' | grep "^${LAB_ID}-" || true
}

# Stops every process that runs in one of the lab's hosts.
lab_stop_processes() {
  local ns
  for ns in $(lab_namespaces); do
    ip netns pids "$ns" 2>/dev/null | xargs -r kill 2>/dev/null || true
  done
}

lab_down() {
  local ns
  lab_stop_processes
  for ns in $(lab_namespaces); do
    ip netns del "$ns" 2>/dev/null || true
    rm -rf "/etc/netns/$ns"
  done
}

# Refuses to go on unless every IPv4 address of the host lies in the lab's ranges: a
# request sent from anywhere else could leave the machine.
lab_check_isolated() {
  local host=$1 address
  for address in $(lab_exec "$host" ip -4 -o addr show | awk '{print $4}'); do
    case $address in
      10.77.*|127.*) ;;
      *)
        echo "REFUSED: host $host has the address $address outside the lab" >&2
        exit 1
        ;;
    esac
  done
}

# lab_xvfb NAME SCREEN [XVFB ARGS...]: an X server of its own on a free display in the
# computer host, its log and display number in the caller's $WORK/NAME.*; sets DISPLAY.
# It does not reset when its last client leaves: a program started in that moment could
# not connect.
lab_xvfb() {
  local name=$1 screen=$2 fd
  shift 2
  exec {fd}>"$WORK/$name.display"
  lab_spawn pc "$WORK/$name.log" Xvfb -displayfd "$fd" -screen 0 "$screen" -nolisten tcp \
    -noreset "$@"
  lab_wait_for "$WORK/$name.display" "[0-9]" || return 1
  DISPLAY=:$(head -n 1 "$WORK/$name.display")
  export DISPLAY
}

# Waits, up to a deadline, until the file holds the pattern.
lab_wait_for() {
  local file=$1 pattern=$2 deadline=$((SECONDS + ${3:-10}))
  until grep -q -- "$pattern" "$file" 2>/dev/null; do
    if ((SECONDS >= deadline)); then
      echo "timed out waiting for '$pattern' in $file" >&2
      return 1
    fi
    sleep 0.05
  done
}

# lab_wait_ended PID [SECONDS]: waits, up to a deadline (20 s), for a process this shell
# started to end; returns its exit status, or 124 when it is still running.
lab_wait_ended() {
  local deadline=$((SECONDS + ${2:-20}))
  while kill -0 "$1" 2>/dev/null; do
    ((SECONDS < deadline)) || return 124
    sleep 0.1
  done
  wait "$1"
}

# lab_check WHAT COMMAND...: runs one check of a test and counts it.
lab_passed=0
lab_failed=0
lab_check() {
  local what=$1
  shift
  if "$@"; then
    lab_passed=$((lab_passed + 1))
    echo "ok:   $what"
  else
    lab_failed=$((lab_failed + 1))
    echo "FAIL: $what"
  fi
}

# Prints the tally and fails when a check did.
lab_summary() {
  # The tests of searches check their JSON outputs against the schemas (lab-search.sh).
  if declare -F lab_validate_outputs >/dev/null; then
    lab_validate_outputs
  fi
  echo "$lab_passed passed, $lab_failed failed"
  ((lab_failed == 0))
}
