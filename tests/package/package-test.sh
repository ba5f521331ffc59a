#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, and checks the programs as the
# package installs them: in CI (CI=true) it installs the package with dpkg and removes
# it again; elsewhere it installs nothing and unpacks the package into a temporary
# folder instead.
set -euo pipefail
cd "$(dirname "$0")/../.."

echo "== Building the Debian package (scripts/package.sh, as a user builds it)"
deb=$(scripts/package.sh)
[[ -f $deb ]] || { echo "FAIL: scripts/package.sh printed no package: $deb"; exit 1; }
echo "built $deb"

echo "== lintian"
lintian "$deb" >build-pkg/lintian.log 2>&1 || true
cat build-pkg/lintian.log
if grep -q '^E:' build-pkg/lintian.log; then
  echo "FAIL: lintian reports errors"
  exit 1
fi
echo "ok:   lintian reports no error"

[[ $(dpkg-deb -f "$deb" Depends) == *xdg-utils* ]] || { echo "FAIL: the package does not depend on xdg-utils"; exit 1; }
[[ $(dpkg-deb -f "$deb" Depends) == *adduser* ]] || { echo "FAIL: the package does not depend on adduser"; exit 1; }
echo "ok:   the package depends on xdg-utils"

version=$(dpkg-deb -f "$deb" Version)
[[ $version == 2.0.48 ]] || { echo "FAIL: package version $version"; exit 1; }

root=$(mktemp -d)
cleanup() {
  if [[ ${CI:-} == true ]]; then dpkg -r morva-finder >/dev/null 2>&1 || true; fi
  rm -rf "$root"
}
trap cleanup EXIT
if [[ ${CI:-} == true ]]; then
  echo "== Installing it (CI)"
  dpkg -i "$deb" >/dev/null
  bin=/usr/bin
  share=/usr/share
else
  echo "== Unpacking it (installs nothing on this machine)"
  dpkg-deb -x "$deb" "$root"
  bin=$root/usr/bin
  share=$root/usr/share
fi

# Without a network of their own: a program that ignored the option could reach none.
offline() {
  if ((EUID == 0)); then unshare -n "$@"; else unshare -rn "$@"; fi
}
offline "$bin/morva-find" --help | grep -q "Usage: morva-find"
offline "$bin/morva-sim" --help | grep -q "Usage: morva-sim"
[[ $(offline "$bin/morva-find" --version) == "morva-find version 2.0.48" ]]
[[ $(offline "$bin/morva-sim" --version) == "morva-sim version 2.0.48" ]]
for file in applications/morva-finder.desktop metainfo/invalid.morva_finder.finder.metainfo.xml \
  icons/hicolor/256x256/apps/morva-finder.png man/man1/morva-find.1.gz doc/morva-finder/README.md; do
  [[ -f $share/$file ]] || { echo "FAIL: the package lacks $file"; exit 1; }
done
# The README the report points to, with no link to a file that only the source tree has.
readme=$share/doc/morva-finder/README.md
grep -q '^### When nothing is found' "$readme" || { echo "FAIL: the shipped README lacks its hints"; exit 1; }
if grep -n '](' "$readme"; then echo "FAIL: the shipped README links to files the package lacks"; exit 1; fi
[[ $(offline "$bin/morva-finder" --version) == "morva-finder version 2.0.48" ]]
# The screen-reader module where the finder looks for it, with nothing left unresolved.
module=$bin/../lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/morva-finder/morva-finder-access.so
[[ -f $module ]] || { echo "FAIL: the package lacks the screen-reader module"; dpkg-deb -c "$deb"; exit 1; }
if ldd -r "$module" 2>&1 | grep -q 'undefined symbol\|not found'; then
  echo "FAIL: the screen-reader module does not resolve"; ldd -r "$module"; exit 1
fi
[[ $(dpkg-deb -f "$deb" Recommends) == *libatk-bridge2.0-0* ]] ||
  { echo "FAIL: the package does not recommend the accessibility bridge"; exit 1; }
echo "ok:   the programs answer --help and --version, the desktop files are there"

appstreamcli validate --no-net "$share/metainfo/invalid.morva_finder.finder.metainfo.xml"
desktop-file-validate "$share/applications/morva-finder.desktop"
echo "ok:   the AppStream metainfo and the desktop entry validate"

# The Python module where Debian's python3 imports it from (in CI, installed; else the
# unpacked tree's dist-packages on its path), finding the packaged morva-find.
[[ $(PYTHONPATH=$bin/../lib/python3/dist-packages PATH=$bin:/usr/bin:/bin PYTHONDONTWRITEBYTECODE=1 \
  /usr/bin/python3 -c 'import morva; print(morva.find_program()[0], morva.SCHEMA_VERSION)') == "$bin/morva-find 1" ]] ||
  { echo "FAIL: import morva does not find the packaged morva-find"; exit 1; }
echo "ok:   import morva works with the package and finds its morva-find"

echo "== The watch service: verified against the package's own tree, off until enabled"
stage=$(mktemp -d)
dpkg-deb -x "$deb" "$stage"
# The targets its unit names are systemd's: the system's, beside the package's files.
cp -an /lib/systemd/system/. "$stage/lib/systemd/system/"
MANPATH=$stage/usr/share/man systemd-analyze verify --root="$stage" morva-find-watch.service
exposure=$(systemd-analyze security --offline=true --root="$stage" morva-find-watch.service |
  sed -n 's/.*Overall exposure level for morva-find-watch.service: \([0-9.]*\).*/\1/p')
rm -rf "$stage"
echo "   systemd-analyze security: exposure $exposure (0 is the least, 10 the most)"
awk -v e="$exposure" 'BEGIN { exit !(e != "" && e <= 2.0) }' ||
  { echo "FAIL: the watch service is exposed more than 2.0"; exit 1; }
dpkg-deb --ctrl-tarfile "$deb" | tar -xOf - ./conffiles | grep -qx /etc/default/morva-find-watch ||
  { echo "FAIL: /etc/default/morva-find-watch is no conffile"; exit 1; }
if dpkg-deb -c "$deb" | grep -q 'etc/systemd'; then
  echo "FAIL: the package enables the service itself"; exit 1
fi
if [[ ${CI:-} == true ]]; then
  getent passwd morva-find >/dev/null || { echo "FAIL: the package made no user for the service"; exit 1; }
fi
echo "ok:   systemd-analyze verifies the unit; its options are a conffile; it is not enabled"

echo "== One search with the packaged programs, in the network lab"
source tests/lab/lab.sh
lab_require_rights
lab_up
trap 'lab_down; cleanup' EXIT
lab_add_host 1 10
lab_spawn h1-10 "$root/sim.log" "$bin/morva-sim" --exit-after 60 --device "serial=PKG1 host=pkg"
lab_wait_for "$root/sim.log" "listening on"
lab_check_isolated pc
found=$(lab_exec pc "$bin/morva-find" --json | jq -r '.devices[0].serial_number')
[[ $found == PKG1 ]] || { echo "FAIL: the packaged morva-find found '$found'"; exit 1; }
echo "ok:   the packaged morva-find found the packaged morva-sim"
