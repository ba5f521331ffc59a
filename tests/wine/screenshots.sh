#!/usr/bin/env bash
# The README's Windows pictures, under Wine's virtual desktop, which draws the windows in
# a Windows frame (title bar, close box): the finder after its search, with the
# open-device dialog over the main window, in English and German and at 144 dpi; and the
# installer's pages (welcome, licence, install mode, folder, finish) in both languages.
# Not a test. It runs in the network lab, with a Wine prefix of its own, as root, with
# ImageMagick (import) and xdotool.
# Usage: screenshots.sh MORVA_FINDER_EXE INSTALLER_EXE MORVA_SIM DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
FINDER=$(realpath "$1")
INSTALLER=$(realpath "$2")
SIM=$(realpath "$3")
SHOTS=$(realpath "$4")
source "$here/../lab/lab.sh"
source "$here/wine.sh"
lab_require_rights
wine_require
for tool in Xvfb xdotool import; do
  command -v $tool >/dev/null || lab_skip "the screenshots need $tool"
done
WORK=$(mktemp -d)
trap 'wine_stop_server; lab_down; wait 2>/dev/null; rm -rf "$WORK"' EXIT
wine_prefix "$WORK/prefix"
wine_locale "$WORK/locales" de_DE
wine_finder_lab 1280x1024x24 || exit 1
x() { lab_exec pc env DISPLAY="$DISPLAY" "$@"; }

# desktop LANG SIZE PROGRAM: the program on a virtual desktop of that size.
desktop() {
  wine_stop_server
  lab_check_isolated pc
  x env LOCPATH="$WORK/locales" LANG="$1" "$WINE64" explorer "/desktop=shots,$2" "$3" \
    >/dev/null 2>&1 &
}
# shot NAME SIZE: the virtual desktop, which lies in the screen's top left corner.
shot() { x import -window root -crop "$2+0+0" "$SHOTS/$1.png"; }
# press KEY: a key for the window that has the focus on the virtual desktop.
press() {
  x xdotool mousemove 5 5 key "$1"
  sleep "${2:-2}"
}
set_dpi() {
  wine_stop_server
  lab_exec pc "$WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
    /d "$1" /f >/dev/null 2>&1
  wine_stop_server
}

for lang in en:C.UTF-8 de:de_DE.UTF-8; do
  desktop "${lang#*:}" 720x640 "$FINDER"
  sleep 12
  shot "windows-finder-${lang%%:*}" 720x640
done
set_dpi 144
desktop C.UTF-8 1080x960 "$FINDER"
sleep 12
shot windows-finder-en-144dpi 1080x960
set_dpi 96

for lang in en:C.UTF-8 de:de_DE.UTF-8; do
  name="windows-installer-${lang%%:*}"
  desktop "${lang#*:}" 640x500 "$INSTALLER"
  sleep 6
  shot "$name-welcome" 640x500
  press Return
  shot "$name-licence" 640x500
  press Return
  shot "$name-users" 640x500
  press Return
  shot "$name-folder" 640x500
  press Return
  press Return 6
  # The firewall question, then the finish page.
  press Return 3
  shot "$name-finish" 640x500
  press Return
  # The uninstaller runs on from a copy of itself: time to finish before the next desktop.
  lab_exec pc "$WINE64" "C:\\Program Files\\morva-finder\\Uninstall.exe" /S >/dev/null 2>&1
  sleep 5
done
wine_stop_server
ls -l "$SHOTS"/windows-*.png
