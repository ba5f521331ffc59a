#!/usr/bin/env bash
# The lab demo's finder window, as a user without a display of their own tries it: the
# search in the lab finds the demo's three devices and the picture of the screen shows
# the list. The demo builds its own lab.
# Usage: lab-demo-test.sh LAB_DEMO BIN_FOLDER
set -uo pipefail
DEMO=$(realpath "$1")
BIN=$(realpath "$2")
source "$(dirname "$0")/../lab/lab.sh"
lab_require_rights
for tool in Xvfb xdotool xwd openbox; do
  command -v $tool >/dev/null || lab_skip "the demo's window needs $tool"
done
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

MORVA_BIN=$BIN timeout 100 "$DEMO" --window-shot "$WORK/screen" >"$WORK/out" 2>&1
status=$?
lab_check "the demo runs the finder in the lab, whose list opens, and ends (status $status)" test "$status" = 0
lab_check "it says where the picture is" grep -q "^== the screen, as .*: $WORK/screen" "$WORK/out"
lab_check "the picture was taken" test -s "$WORK/screen"
lab_summary || { cat "$WORK/out"; exit 1; }
