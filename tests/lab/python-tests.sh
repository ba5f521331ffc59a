#!/usr/bin/env bash
# The Python package against real morva-find and morva-sim processes in the network lab:
# pytest (Debian's) runs tests/python/ in the lab's computer, with MORVA_FIND naming the
# build's program. Usage: python-tests.sh MORVA_FIND MORVA_SIM
set -uo pipefail

source "$(dirname "$0")/lab-search.sh" "$1" "$2"
/usr/bin/python3 -m pytest --version >/dev/null 2>&1 || lab_skip "the Python tests need python3-pytest"
here=$(cd "$(dirname "$0")/../.." && pwd)

lab_up
for n in 10 11 12 13; do lab_add_host 1 "$n"; done
start_sim h1-10 a1 --device "serial=A1"
start_sim h1-11 b2 --device "serial=B2"
lab_check_isolated pc
lab_check "the package's tests pass against the real programs" \
  lab_exec pc env LAB_ID="$LAB_ID" SIM="$SIM" WORK="$WORK" MORVA_FIND="$FIND" \
  PYTHONPATH="$here/python" PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m pytest -q -p no:cacheprovider "$here/tests/python"
stop_sims
lab_down

lab_summary
