#!/usr/bin/env bash
# The Windows installer under Wine, in a namespace with loopback alone: a silent install,
# the installed morva-find.exe, the Start-menu entry, a silent uninstall.
# Usage: installer-test.sh INSTALLER.exe
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
INSTALLER=$(realpath "$1")
source "$here/../lab/lab.sh"
source "$here/wine.sh"
wine_require
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# A prefix of its own, so the install leaves the tests' prefix as it was.
wine_prefix "$WORK/prefix"
wine_stop_server

export -f wine_check_isolated
export WINE64 WINESERVER INSTALLER
unshare -n bash -c '
  ip link set lo up
  wine_check_isolated
  "$WINE64" "$INSTALLER" /S
  "$WINESERVER" -w
  "$WINE64" "C:\\Program Files\\morva-finder\\bin\\morva-find.exe" --version > "$WINEPREFIX/version.txt"
  ls "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/morva-finder" \
    > "$WINEPREFIX/menu.txt" 2>&1
  "$WINE64" "C:\\Program Files\\morva-finder\\Uninstall.exe" /S
  "$WINESERVER" -w
'
program_files="$WINEPREFIX/drive_c/Program Files/morva-finder"
version=$(sed -n 's/^project(morva-finder VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
lab_check "the installed morva-find.exe names the version" \
  grep -q "^morva-find $version" "$WINEPREFIX/version.txt"
lab_check "the Start menu has the finder" grep -q "^morva-finder.lnk$" "$WINEPREFIX/menu.txt"
lab_check "the silent uninstall removes the programs" test ! -e "$program_files/bin/morva-finder.exe"
lab_check "and the Start-menu entry" \
  test ! -e "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/morva-finder"
lab_summary
