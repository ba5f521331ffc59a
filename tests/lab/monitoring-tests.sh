#!/usr/bin/env bash
# morva-find in a plant's monitoring, with the real programs: its --prometheus files pass
# promtool, and two sites, each with a watch writing into its own node exporter's
# textfile folder, are scraped by one Prometheus server, whose HTTP API then knows every
# device with its site, a device gone at one site and a device moved. Every process runs
# in the lab's namespaces, on 10.77 addresses, started and ended here.
# Usage: monitoring-tests.sh MORVA_FIND MORVA_SIM
set -uo pipefail

source "$(dirname "$0")/lab-search.sh" "$1" "$2"
for program in promtool prometheus prometheus-node-exporter nagios4 python3; do
  command -v "$program" >/dev/null || lab_skip "the monitoring tests need $program"
done

# promtool's verdict on a metrics file: nothing to say.
promtool_passes() {
  local said
  said=$(promtool check metrics <"$1" 2>&1) || { echo "$said" >&2; return 1; }
  [[ -z $said ]] || { echo "$said" >&2; return 1; }
}

# sample FILE SERIAL: the device's morva_device_up line.
sample() { grep "^morva_device_up{.*serial_number=\"$2\"" "$1"; }

lab_up
lab_add_host 1 10
lab_add_host 1 11
lab_add_host 1 12

echo "== One search with --prometheus, --baseline and --site"
start_sim h1-10 p1 --device "serial=P1 host=press firmware=1.0"
start_sim h1-11 p2 --device "serial=P2 host=oven"
p2=$!
printf 'serial_number,label\nP1,"Presse ""A"""\nP9,Lager\n' >"$WORK/plant.csv"
mkdir -p "$WORK/textfile"
find one --baseline "$WORK/plant.csv" --site 'Halle "3" \ Süd' --prometheus "$WORK/textfile/morva.prom"
lab_check "the search ends as without the option (a difference: status 1)" test "$status" = 1
lab_check "promtool passes the file" promtool_passes "$WORK/textfile/morva.prom"
lab_check "each device that answered is 1, with its labels and the site escaped" \
  grep -q '^morva_device_up{site="Halle \\"3\\" \\\\ Süd",serial_number="P1",model="ML-8",firmware_version="1.0",ipv4_address="10.77.1.10",host_name="press",dns_name="",interface="n1",label="Presse \\"A\\""} 1$' \
  "$WORK/textfile/morva.prom"
lab_check "the list's device that did not answer is 0" \
  grep -q 'serial_number="P9",.*label="Lager"} 0$' "$WORK/textfile/morva.prom"
lab_check "the counts by status" \
  test "$(grep -c '^morva_baseline_devices{site=.*,status="\(same\|new\|missing\)"} 1$' "$WORK/textfile/morva.prom")" = 3
lab_check "no file is left beside it" test "$(ls "$WORK/textfile")" = morva.prom

requests_before=$(grep -c 'request from' "$WORK/p1.log")
find nofolder --prometheus "$WORK/absent/morva.prom"
lab_check "a folder that is not there: status 2 and one line naming it" \
  test "$status:$(cat "$WORK/nofolder.err")" = \
  "2:morva-find: --prometheus '$WORK/absent/morva.prom': cannot write in its folder: No such file or directory"
lab_check "before any request was sent" test "$(grep -c 'request from' "$WORK/p1.log")" = "$requests_before"

echo "== --check through the real Nagios 4 core"
find unknown --check --wait 0,5
lab_check "a wrong command line given with --check is UNKNOWN, status 3, on standard output" \
  test "$status:$(cat "$WORK/unknown.out")" = \
  "3:MORVA UNKNOWN - --wait '0,5': give seconds from 0.05 to 60, such as 0.5"
# The core changes to its nagios_user: its folder is that user's, and the core runs in
# the lab's computer, where its check command runs morva-find as a plugin.
nagios=$(mktemp -d)
chmod 755 "$nagios"
printf 'serial_number,label\nP1,Presse\nP2,Ofen\n' >"$nagios/plant.csv"
cat >"$nagios/nagios.cfg" <<CFG
log_file=$nagios/nagios.log
cfg_file=$nagios/objects.cfg
object_cache_file=$nagios/objects.cache
precached_object_file=$nagios/objects.precache
status_file=$nagios/status.dat
status_update_interval=1
nagios_user=nagios
nagios_group=nagios
check_external_commands=1
command_file=$nagios/nagios.cmd
lock_file=$nagios/nagios.lock
temp_file=$nagios/nagios.tmp
temp_path=$nagios
check_result_path=$nagios/checkresults
state_retention_file=$nagios/retention.dat
retain_state_information=0
enable_notifications=0
check_result_reaper_frequency=1
CFG
cat >"$nagios/objects.cfg" <<CFG
define timeperiod {
  timeperiod_name always
  alias always
  sunday 00:00-24:00
  monday 00:00-24:00
  tuesday 00:00-24:00
  wednesday 00:00-24:00
  thursday 00:00-24:00
  friday 00:00-24:00
  saturday 00:00-24:00
}
define command {
  command_name check_morva
  command_line $FIND --check --baseline $nagios/plant.csv --wait 0.5
}
define command {
  command_name nothing
  command_line /bin/true
}
define contact {
  contact_name nobody
  service_notification_period always
  host_notification_period always
  service_notification_options n
  host_notification_options n
  service_notification_commands nothing
  host_notification_commands nothing
}
define host {
  host_name plant
  address 10.77.1.1
  check_command nothing
  max_check_attempts 1
  check_period always
  contacts nobody
  notification_period always
  active_checks_enabled 0
}
define service {
  host_name plant
  service_description morva
  check_command check_morva
  max_check_attempts 1
  check_interval 60
  retry_interval 1
  check_period always
  contacts nobody
  notification_period always
}
CFG
mkdir -p "$nagios/checkresults"
chown -R nagios:nagios "$nagios"
verified() { nagios4 -v "$nagios/nagios.cfg" >"$WORK/nagios-verify.out"; }
lab_check "the configuration is one the core accepts" verified
lab_check_isolated pc
lab_spawn pc "$WORK/nagios4.err" nagios4 "$nagios/nagios.cfg"
lab_wait_for "$nagios/nagios.log" "Successfully launched command file worker" 20 ||
  lab_wait_for "$nagios/nagios.log" "started" 20
# nagios_state: "STATE|OUTPUT" of the service once it was checked after $1 (seconds).
nagios_state() {
  python3 - "$nagios/status.dat" "$1" <<'PY'
import sys
text = open(sys.argv[1]).read() if __import__("os").path.exists(sys.argv[1]) else ""
for block in text.split("servicestatus {")[1:]:
    fields = dict(l.strip().split("=", 1) for l in block.split("}")[0].splitlines() if "=" in l)
    if fields.get("service_description") == "morva" and int(fields.get("last_check", 0)) >= int(sys.argv[2]):
        print(fields["current_state"] + "|" + fields["plugin_output"] + "|" + fields.get("long_plugin_output", ""))
PY
}
# forced_check: the state the core records for a check forced now (30 s at most).
forced_check() {
  local since deadline answer
  sleep 1 # a check of its own second: the one before it is older
  since=$(date +%s)
  printf '[%s] SCHEDULE_FORCED_SVC_CHECK;plant;morva;%s\n' "$since" "$since" >"$nagios/nagios.cmd"
  deadline=$((SECONDS + 30))
  until answer=$(nagios_state "$since") && [[ -n $answer ]] || ((SECONDS > deadline)); do sleep 0.5; done
  echo "$answer"
}
lab_check "the plant as its list: OK" \
  test "$(forced_check)" = "0|MORVA OK - 2 devices against $nagios/plant.csv: 0 missing, 0 new, 0 moved, 0 changed|"
start_sim h1-12 p3 --device "serial=P3"
lab_check "a new device: WARNING, and which one" \
  test "$(forced_check)" = "1|MORVA WARNING - 3 devices against $nagios/plant.csv: 0 missing, 1 new, 0 moved, 0 changed|new: P3 at 10.77.1.12"
kill "$p2"
lab_check "a device missing: CRITICAL" \
  test "$(forced_check | cut -d'|' -f1-2)" = "2|MORVA CRITICAL - 2 devices against $nagios/plant.csv: 1 missing, 1 new, 0 moved, 0 changed"
lab_check "the core had the performance data" grep -q "devices=2;;;0; missing=1;;;0;" "$nagios/status.dat"
stop_sims
rm -rf "$nagios"

echo "== A watch keeps the file: a device gone is 0; a full disk keeps the file before it"
start_sim h1-10 w1 --device "serial=W1"
start_sim h1-11 w2 --device "serial=W2"
w2=$!
# A small file system of the watch's own (a mount namespace), filled while it runs: the
# test reads it through /proc/PID/root.
lab_check_isolated pc
lab_spawn pc "$WORK/watch.err" unshare -m sh -c '
  mkdir -p /mnt && mount -t tmpfs -o size=64k tmpfs /mnt || exit 1
  exec env LANG=C.UTF-8 "$1" --watch 1 --json --prometheus /mnt/morva.prom' sh "$FIND" \
  >"$WORK/watch.out"
watch=$!
file() { cat "/proc/$watch/root/mnt/morva.prom" 2>/dev/null; }
deadline=$((SECONDS + 20))
until file | grep -q 'serial_number="W2"' || ((SECONDS > deadline)); do sleep 0.2; done
file >"$WORK/watch-first.prom"
lab_check "after a round: promtool passes the file, both devices 1" \
  test "$(promtool_passes "$WORK/watch-first.prom" && grep -c '} 1$' <(grep ^morva_device_up "$WORK/watch-first.prom"))" = 2
kill "$w2"
deadline=$((SECONDS + 20))
until file | grep -q 'serial_number="W2".*} 0$' || ((SECONDS > deadline)); do sleep 0.2; done
file >"$WORK/watch-gone.prom"
lab_check "a device the watch saw go stays, 0" sample "$WORK/watch-gone.prom" W2
lab_check "and promtool passes that file too" promtool_passes "$WORK/watch-gone.prom"
head -c 70000 /dev/zero >"/proc/$watch/root/mnt/fill" 2>/dev/null
lab_wait_for "$WORK/watch.err" "cannot write the metrics file" 10
lab_check "a full disk: said once, the file before it whole" \
  test "$(grep -c 'cannot write the metrics file' "$WORK/watch.err"):$(file | tail -n 1 | cut -d' ' -f1)" = \
  "1:morva_last_search_timestamp_seconds"
rm -f "/proc/$watch/root/mnt/fill"
lab_wait_for "$WORK/watch.err" "is written again" 10
lab_check "and when writing works again" grep -q "morva-find: the metrics file '/mnt/morva.prom' is written again" "$WORK/watch.err"
kill -TERM "$watch"
lab_wait_ended "$watch" 10
lab_check "the watch went on throughout and ends with status 0" test "$?" = 0
stop_sims
lab_down

echo "== Two sites, each a watch into its node exporter, one Prometheus scraping both"
# Site A: its computer sa and device host a1 on network 30; site B: sb, b1, b2 and b3 on
# network 31; the monitoring network 32 joins the two computers and the server mon.
for net in 30 31 32; do lab_add_switch "$net"; done
lab_new_host sa; lab_plug sa n30 10.77.30.1/24 30 to-sa; lab_plug sa m32 10.77.32.2/24 32 to-sa
lab_new_host sb; lab_plug sb n31 10.77.31.1/24 31 to-sb; lab_plug sb m32 10.77.32.3/24 32 to-sb
lab_new_host mon; lab_plug mon m32 10.77.32.1/24 32 to-mon
lab_new_host a1; lab_plug a1 eth0 10.77.30.10/24 30 to-10
for n in 10 11 12; do lab_new_host "b$n"; lab_plug "b$n" eth0 "10.77.31.$n/24" 31 "to-$n"; done
start_sim a1 a1 --device "serial=A1 host=press-a"
start_sim b10 b1 --device "serial=B1 host=press-b"
b1=$!
start_sim b11 b2 --device "serial=B2 host=oven-b"
b2=$!
for site in a b; do
  mkdir -p "$WORK/textfile-$site"
  address=10.77.32.$([[ $site == a ]] && echo 2 || echo 3)
  lab_check_isolated "s$site"
  lab_spawn "s$site" "$WORK/exporter-$site.log" prometheus-node-exporter \
    --collector.disable-defaults --collector.textfile \
    --collector.textfile.directory="$WORK/textfile-$site" --web.listen-address="$address:9100"
  lab_spawn "s$site" "$WORK/site-$site.err" env LANG=C.UTF-8 "$FIND" --watch 1 \
    --site "${site^^}" --prometheus "$WORK/textfile-$site/morva.prom" >/dev/null
done
cat >"$WORK/prometheus.yml" <<'YML'
global:
  scrape_interval: 1s
  scrape_timeout: 1s
scrape_configs:
  - job_name: morva
    static_configs:
      - targets: ['10.77.32.2:9100', '10.77.32.3:9100']
YML
lab_check_isolated mon
lab_spawn mon "$WORK/prometheus.log" prometheus --config.file="$WORK/prometheus.yml" \
  --storage.tsdb.path="$WORK/tsdb" --web.listen-address=10.77.32.1:9090
# query EXPRESSION: "site serial address value" lines of the instant query's result.
query() {
  lab_exec mon python3 - "$1" <<'PY'
import json, sys, urllib.parse, urllib.request
url = "http://10.77.32.1:9090/api/v1/query?" + urllib.parse.urlencode({"query": sys.argv[1]})
try:
    result = json.load(urllib.request.urlopen(url, timeout=2))["data"]["result"]
except Exception:
    sys.exit(0)
for r in sorted(result, key=lambda r: (r["metric"].get("site", ""), r["metric"]["serial_number"])):
    m = r["metric"]
    print(m.get("site", ""), m["serial_number"], m["ipv4_address"], r["value"][1])
PY
}
# until_query EXPRESSION EXPECTED: until the answer is that (30 s at most).
until_query() {
  local deadline=$((SECONDS + 30)) answer
  while :; do
    answer=$(query "$1" | tr '\n' '|')
    [[ $answer == "$2" ]] && return 0
    ((SECONDS < deadline)) || { echo "last answer: $answer" >&2; return 1; }
    sleep 0.5
  done
}
lab_check "Prometheus knows every device of both sites, with its site" \
  until_query morva_device_up "A A1 10.77.30.10 1|B B1 10.77.31.10 1|B B2 10.77.31.11 1|"
kill "$b2"
lab_check "a device that went away at site B is 0 within the rounds the watch needs" \
  until_query 'morva_device_up == 0' "B B2 10.77.31.11 0|"
kill "$b1"
start_sim b12 b1-moved --device "serial=B1 host=press-b"
lab_check "a moved device shows its new address" \
  until_query 'morva_device_up{serial_number="B1"}' "B B1 10.77.31.12 1|"
lab_check "the watches said nothing on standard error" \
  test ! -s "$WORK/site-a.err" -a ! -s "$WORK/site-b.err"
stop_sims
lab_down

lab_summary
