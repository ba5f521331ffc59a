#!/usr/bin/env bash
# The Windows installer under Wine, in a namespace with loopback alone: a silent install,
# the installed morva-find.exe, the Start-menu entry, the firewall rule it asks netsh for,
# a silent uninstall that removes it; a silent install without the rule; and an install
# for the user alone (/CurrentUser), in their own folder, Start menu and uninstall entry.
# First an older version is installed and the installer upgrades it: one entry in "Apps &
# features" with the publisher, the version, the size and the icon.
# Usage: installer-test.sh INSTALLER.exe NETSH.exe OLDER_INSTALLER.exe
# NETSH.exe records its command lines in C:\netsh-calls.txt and stands in for Wine's own
# netsh, which knows no advfirewall. OLDER_INSTALLER.exe is the same with another version.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
INSTALLER=$(realpath "$1")
NETSH=$(realpath "$2")
OLDER=$(realpath "$3")
source "$here/../lab/lab.sh"
source "$here/wine.sh"
wine_require
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# A prefix of its own, so the install leaves the tests' prefix as it was.
wine_prefix "$WORK/prefix"
wine_stop_server
cp "$NETSH" "$WINEPREFIX/drive_c/windows/system32/netsh.exe"
calls="$WINEPREFIX/drive_c/netsh-calls.txt"

export -f wine_check_isolated
export WINE64 WINESERVER INSTALLER OLDER
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;netsh.exe=n"
# in_lab_namespace SCRIPT: runs the script under a wineserver in a namespace with
# loopback alone.
in_lab_namespace() {
  unshare -n bash -c "ip link set lo up; wine_check_isolated; $1; \"\$WINESERVER\" -w"
}
# The uninstall entries of the machine (or of the user: uninstall_entries user.reg), as
# "KEY<tab>VALUE-NAME=VALUE" lines.
uninstall_entries() {
  awk '/^\[/ { key = "" }
       /^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\/ {
         key = $0; sub(/\].*/, "", key); sub(/.*\\\\/, "", key) }
       key != "" && /^"/ { print key "\t" $0 }' "$WINEPREFIX/${1:-system.reg}"
}
in_lab_namespace '"$WINE64" "$OLDER" /S'
older_version=$(uninstall_entries | sed -n 's/^morva-finder.*\t"DisplayVersion"="\(.*\)"$/\1/p')
rm -f "$calls"
in_lab_namespace '
  "$WINE64" "$INSTALLER" /S
  "$WINESERVER" -w
  "$WINE64" "C:\\Program Files\\morva-finder\\bin\\morva-find.exe" --version > "$WINEPREFIX/version.txt"
  ls "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/morva-finder" \
    > "$WINEPREFIX/menu.txt" 2>&1'
cp "$calls" "$WORK/install-calls.txt" 2>/dev/null
uninstall_entries >"$WORK/entries.txt"
# A finder that runs holds the installed programs: neither the uninstaller nor an
# installer may touch them. The search asks loopback alone and waits long enough for both
# tries. The uninstaller hands over to a copy of itself in the temporary folder, so its
# status says nothing: what it left says it (the namespace's end waits for the copy).
in_lab_namespace '
  "$WINE64" "C:\\Program Files\\morva-finder\\bin\\morva-find.exe" --target 127.0.0.1 --wait 15 \
    > "$WINEPREFIX/running.txt" 2>&1 &
  for i in $(seq 1 200); do test -s "$WINEPREFIX/running.txt" && break; sleep 0.1; done
  "$WINE64" "C:\\Program Files\\morva-finder\\Uninstall.exe" /S
  "$WINE64" "$INSTALLER" /S
  echo "install $?" > "$WINEPREFIX/while-running.txt"
  wait'
lab_check "while a finder runs, a silent install ends with status 2" \
  test "$(cat "$WINEPREFIX/while-running.txt")" = "install 2"
lab_check "and neither it nor the uninstaller changed the programs or the entry" \
  test -e "$WINEPREFIX/drive_c/Program Files/morva-finder/bin/morva-finder.exe" -a \
  "$(uninstall_entries | grep -c '^morva-finder')" = "$(grep -c '^morva-finder' "$WORK/entries.txt")"
in_lab_namespace '"$WINE64" "C:\\Program Files\\morva-finder\\Uninstall.exe" /S'
program_files="$WINEPREFIX/drive_c/Program Files/morva-finder"
version=$(sed -n 's/^project(morva-finder VERSION \([0-9.]*\).*/\1/p' "$here/../../CMakeLists.txt")
lab_check "the older version was installed first ($older_version)" \
  test -n "$older_version" -a "$older_version" != "$version"
lab_check "the upgrade leaves one uninstall entry" \
  test "$(cut -f 1 "$WORK/entries.txt" | sort -u | grep -c '^morva-finder')" = 1
lab_check "with the new version, the publisher, the icon, the size, the folder and the silent uninstall" \
  test "$(cat "$WORK/entries.txt" |
  grep -E '^morva-finder.*	"(DisplayVersion|Publisher|DisplayIcon|EstimatedSize|InstallLocation|QuietUninstallString)"=' |
  cut -f 2 | sed 's/=dword:0*[1-9a-f][0-9a-f]*$/=SIZE/; s/\\\\/\\/g' | sort)" = \
  "\"DisplayIcon\"=\"C:\\Program Files\\morva-finder\\bin\\morva-finder.exe\"
\"DisplayVersion\"=\"$version\"
\"EstimatedSize\"=SIZE
\"InstallLocation\"=\"C:\\Program Files\\morva-finder\"
\"Publisher\"=\"The morva-finder developers\"
\"QuietUninstallString\"=\"\\\"C:\\Program Files\\morva-finder\\Uninstall.exe\\\" /S\""
lab_check "the installed morva-find.exe names the version" \
  grep -q "^morva-find version $version" "$WINEPREFIX/version.txt"
lab_check "the Start menu has the finder" grep -q "^morva-finder.lnk$" "$WINEPREFIX/menu.txt"
rule_name='name="morva-finder (C:\Program Files\morva-finder)"'
rule="advfirewall firewall add rule $rule_name dir=in action=allow protocol=UDP remoteport=9959"
lab_check "the install adds the firewall rule for both programs, by default" \
  test "$(tr -d '\r' <"$WORK/install-calls.txt" | tail -n 2 | sed 's/^"[^"]*" //')" = \
  "$rule program=\"C:\\Program Files\\morva-finder\\bin\\morva-finder.exe\"
$rule program=\"C:\\Program Files\\morva-finder\\bin\\morva-find.exe\""
lab_check "the uninstall removes the rule of its own install" \
  test "$(tr -d '\r' <"$calls" | tail -n 1 | sed 's/^"[^"]*" //')" = "advfirewall firewall delete rule $rule_name"
lab_check "the silent uninstall removes the programs" test ! -e "$program_files/bin/morva-finder.exe"
lab_check "and the Start-menu entry" \
  test ! -e "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/morva-finder"

rm -f "$calls"
in_lab_namespace '
  "$WINE64" "$INSTALLER" /S /NOFIREWALL
  "$WINESERVER" -w
  "$WINE64" "C:\\Program Files\\morva-finder\\bin\\morva-find.exe" --version > "$WINEPREFIX/version.txt"'
lab_check "an install with /NOFIREWALL asks nothing of the firewall" test ! -e "$calls"
lab_check "and works" grep -q "^morva-find version $version" "$WINEPREFIX/version.txt"

in_lab_namespace '"$WINE64" "C:\\Program Files\\morva-finder\\Uninstall.exe" /S'
in_lab_namespace '"$WINE64" "$INSTALLER" /S /CurrentUser'
users="$WINEPREFIX/drive_c/users"
user_program=$(find "$users" -path '*/Programs/morva-finder/bin/morva-finder.exe' | head -n 1)
lab_check "/CurrentUser installs into the user's own programs folder" test -n "$user_program"
lab_check "with the user's uninstall entry, and none of the machine's" \
  test "$(uninstall_entries user.reg | grep -c '^morva-finder.*"DisplayVersion"="'"$version"'"')-$(
    uninstall_entries | grep -c '^morva-finder')" = "1-0"
lab_check "and the finder in the user's Start menu" \
  test -n "$(find "$users" -path '*/Start Menu/Programs/morva-finder/morva-finder.lnk')"
export UNINSTALLER="${user_program%/bin/*}/Uninstall.exe"
in_lab_namespace '"$WINE64" "$UNINSTALLER" /S'
lab_check "its uninstaller removes the programs and the entry" test -n "$user_program" -a \
  "$(find "$users" -name 'morva-find*.exe' | wc -l)-$(uninstall_entries user.reg | grep -c '^morva-finder')" = "0-0"
lab_check "no key of ours is left in the registry, the machine's or the user's" \
  test "$(cat "$WINEPREFIX/system.reg" "$WINEPREFIX/user.reg" | grep -ci 'morva-finder developers')" = 0
export FAILING="$WINEPREFIX/drive_c/windows/system32/find.exe"
in_lab_namespace '"$WINE64" "$OLDER" /S'
# An older version whose uninstaller fails: Wine's find.exe refuses /S with status 2.
cp "$FAILING" "$program_files/Uninstall.exe"
in_lab_namespace '"$WINE64" "$INSTALLER" /S; echo "install $?" > "$WINEPREFIX/failed-upgrade.txt"'
lab_check "when the older version cannot be removed, the install stops with status 2" \
  test "$(cat "$WINEPREFIX/failed-upgrade.txt")" = "install 2"
lab_check "and the older version stays as it was" test "$(uninstall_entries |
  sed -n 's/^morva-finder.*\t"DisplayVersion"="\(.*\)"$/\1/p')" = "$older_version"
lab_summary
