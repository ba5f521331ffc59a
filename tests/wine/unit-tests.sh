#!/usr/bin/env bash
# Runs the Windows unit-test programs under Wine: each program whole, under one
# wineserver kept running, in a network namespace with loopback alone, on an Xvfb display
# of its own. Usage: unit-tests.sh TEST.exe...
# TEST_LOCALE=ll_CC runs them in that locale (UTF-8), made here: Wine takes the Windows
# language and code pages from it.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../lab/lab.sh"
source "$here/wine.sh"
wine_require
command -v xvfb-run >/dev/null || lab_skip "the Windows tests need xvfb-run"
wine_prefix "$(realpath "$(dirname "$1")/..")/wine-prefix"
if [[ -n ${TEST_LOCALE:-} ]]; then
  LOCPATH=$(mktemp -d)
  trap 'rm -rf "$LOCPATH"' EXIT
  wine_locale "$LOCPATH" "$TEST_LOCALE"
  export LOCPATH LANG=$TEST_LOCALE.UTF-8 LC_ALL=$TEST_LOCALE.UTF-8
fi
wine_stop_server

export -f wine_check_isolated wine_stop_server
export WINE64 WINESERVER
unshare -n bash -c '
  ip link set lo up
  wine_check_isolated
  "$WINESERVER" -p
  failed=0
  for program in "$@"; do
    echo "== $(basename "$program")"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$WINE64" "$program" --gtest_brief=1 || failed=1
  done
  wine_stop_server
  exit $failed
' unit-tests "$@"
