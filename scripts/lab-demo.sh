#!/usr/bin/env bash
# Tries morva-find or the finder window by hand, safely: builds the network lab (network
# namespaces with addresses in 10.77.0.0/16, nothing reaches the machine's own network),
# starts three simulated devices on two device networks, runs the program from the lab's
# computer, and takes the lab down again. Needs root (for the namespaces).
# Usage:
#   scripts/lab-demo.sh [morva-find options]          morva-find, e.g. --json or --verbose
#   scripts/lab-demo.sh --window [finder options]     the finder window on your display
#                                                      (DISPLAY); close it to end the demo
#   scripts/lab-demo.sh --window-shot FILE [options]  the finder on a virtual display of its
#                                                      own (Xvfb), for a machine without one:
#                                                      a picture of the screen once the list
#                                                      is open, into FILE (PNG with
#                                                      ImageMagick, else X window dump)
# Opening a device in the window prints its address here instead of starting a browser
# inside the lab. MORVA_BIN names another folder with the programs than build/ (the
# tests' own build).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=find
shot=""
case ${1:-} in
  --window) mode=window; shift ;;
  --window-shot) mode=shot; shot=$(realpath -m "${2:?--window-shot needs a file}"); shift 2 ;;
esac
if [[ $mode == window && -z ${DISPLAY:-} ]]; then
  echo "lab-demo: --window needs a display (DISPLAY is not set); try --window-shot FILE" >&2
  exit 2
fi

programs=(morva-find morva-sim)
[[ $mode == find ]] || programs=(morva-finder morva-sim)
bin=${MORVA_BIN:-build}
for program in "${programs[@]}"; do
  if [[ -z ${MORVA_BIN:-} && ! -x build/$program ]]; then
    scripts/install-deps.sh build
    cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF >/dev/null
    cmake --build build --target "${programs[@]}"
    break
  fi
done

source tests/lab/lab.sh
lab_require_rights
WORK=$(mktemp -d)
trap 'lab_down; wait 2>/dev/null; rm -rf "$WORK"' EXIT
lab_up
lab_add_host 1 10
lab_add_host 1 11
lab_add_host 2 10
lab_spawn h1-10 /dev/null "$bin/morva-sim" --quiet --exit-after 3600 \
  --device "serial=A1001 host=logger-a.lab.example firmware=2.0.48 delay=50"
lab_spawn h1-11 /dev/null "$bin/morva-sim" --quiet --exit-after 3600 \
  --device "model=ML-16 serial=B2002 host=logger-b firmware=2.0.47 delay=250"
lab_spawn h2-10 /dev/null "$bin/morva-sim" --quiet --exit-after 3600 \
  --device "model=MX-4 serial=C3003 host=press-c.plant.example firmware=1.9.3 delay=150"
sleep 0.5
lab_check_isolated pc

if [[ $mode == find ]]; then
  echo "== morva-find $* (inside the lab's computer host)"
  status=0
  lab_exec pc "$bin/morva-find" "$@" || status=$?
  echo "== exit status $status"
  exit 0
fi

# The "browser" the finder hands a device's page to.
mkdir "$WORK/bin"
printf '#!/bin/sh\necho "== the finder asked to open $1"\n' >"$WORK/bin/xdg-open"
chmod +x "$WORK/bin/xdg-open"
if [[ $mode == shot ]]; then
  lab_xvfb xvfb 1024x768x24 || exit 1
  lab_spawn pc /dev/null openbox >/dev/null
fi
echo "== morva-finder $* (inside the lab's computer host, on display $DISPLAY)"
lab_exec pc env DISPLAY="$DISPLAY" ${XAUTHORITY:+XAUTHORITY="$XAUTHORITY"} \
  PATH="$WORK/bin:$PATH" "$bin/morva-finder" "$@" &
finder=$!
if [[ $mode == window ]]; then
  status=0
  wait "$finder" || status=$?
  echo "== exit status $status"
  exit 0
fi
# Two windows of the finder once the search has opened the list. A busy machine (the
# sanitizer build, tests side by side) can take many times the search's three seconds;
# a finder that ended is not waited for.
windows() { lab_exec pc env DISPLAY="$DISPLAY" xdotool search --name '^morva-finder version' 2>/dev/null | wc -l; }
for _ in $(seq 600); do
  (($(windows) >= 2)) && break
  kill -0 "$finder" 2>/dev/null || break
  sleep 0.1
done
if (($(windows) < 2)); then
  if kill -0 "$finder" 2>/dev/null; then
    echo "lab-demo: the finder's list of devices did not open within a minute" >&2
  else
    echo "lab-demo: the finder ended before its list of devices opened" >&2
  fi
  exit 1
fi
sleep 0.5
lab_exec pc env DISPLAY="$DISPLAY" xwd -root -silent >"$WORK/screen.xwd"
if command -v convert >/dev/null && convert "$WORK/screen.xwd" "$shot" 2>/dev/null; then
  echo "== the screen, as a picture: $shot"
else
  cp "$WORK/screen.xwd" "$shot"
  echo "== the screen, as an X window dump: $shot (xwud -in $shot shows it)"
fi
kill "$finder" 2>/dev/null || true
