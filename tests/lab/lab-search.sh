# Helpers for lab tests that run searches: simulators on device hosts and morva-find on
# the lab's computer. Source it with the two programs as arguments:
#   source lab-search.sh MORVA_FIND MORVA_SIM
# It sets FIND, SIM and a work folder WORK, skips without the rights or jq, and takes the
# lab down on exit.

FIND=$(realpath "$1")
SIM=$(realpath "$2")
source "$(dirname "${BASH_SOURCE[0]}")/lab.sh"

lab_require_rights
command -v jq >/dev/null || lab_skip "the lab tests need jq"

WORK=$(mktemp -d)
[[ -n ${KEEP_WORK:-} ]] && echo "work folder: $WORK"
trap 'lab_down; wait 2>/dev/null; [[ -n ${KEEP_WORK:-} ]] || rm -rf "$WORK"' EXIT

# Every JSON output of the test (each $WORK/*.out that is JSON or JSON Lines) against the
# published schemas, with Debian's python3 and its jsonschema; lab_summary calls it.
LAB_SCHEMA_DIR=$(realpath "$(dirname "${BASH_SOURCE[0]}")/../../docs/schema")
lab_validate_outputs() {
  local outputs=("$WORK"/*.out)
  [[ -e ${outputs[0]} ]] || return 0
  lab_check "every JSON output follows the published schemas" \
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/validate-json.py" "$LAB_SCHEMA_DIR" "${outputs[@]}"
}

# start_sim HOST NAME ARGS...: a simulator on the host, logging to $WORK/NAME.log.
start_sim() {
  local host=$1 log="$WORK/$2.log"
  shift 2
  lab_spawn "$host" "$log" "$SIM" --exit-after 120 "$@"
  lab_wait_for "$log" "listening on"
}

stop_sims() {
  lab_stop_processes
  wait 2>/dev/null
}

# run_find ARGS...: morva-find on the pc, with the caller's redirections.
run_find() {
  lab_check_isolated pc
  lab_exec pc env LANG="${FIND_LANG:-C.UTF-8}" "$FIND" "$@"
}

# find_with RUNNER NAME ARGS...: one search from the pc by RUNNER (run_find or another
# program's); output in $WORK/NAME.out, status in $status.
find_with() {
  local runner=$1 name=$2
  shift 2
  "$runner" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
  status=$?
}

find() { find_with run_find "$@"; }

json() { jq -r "$2" "$WORK/$1.out"; }
serials() { json "$1" '[.devices[].serial_number] | join(" ")'; }
