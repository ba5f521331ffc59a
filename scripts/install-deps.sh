#!/usr/bin/env bash
# Installs the Debian packages that building and testing morva-finder need, when they
# are missing. Usage: scripts/install-deps.sh [--list] [build|package|test|windows]
# (windows: what the Windows programs' cross build, their tests under Wine and the
# installer need; test installs these too). --list prints them, one a line, and installs
# nothing. This is the one list of the packages; the comments say what each is for.
set -euo pipefail

# libatk1.0-dev, libatk-bridge2.0-dev, pkgconf: the screen-reader module (ATK, GLib, GIO;
# the bridge is loaded at run time).
build_packages=(cmake ninja-build g++ libfltk1.3-dev libxcursor-dev fluid libatk1.0-dev
  libatk-bridge2.0-dev pkgconf)
# fonts-dejavu-core: the fonts the FLTK windows under Xvfb draw with (fontconfig's default).
# python3: the lab tests read morva-find's CSV with its csv module.
# bsdutils: script(1), which gives a watch in the lab a terminal.
# python3-pytest: the Python package's tests in the lab (tests/python/).
# python3-build, python3-wheel, python3-setuptools, unzip: its wheel and sdist, built
# without fetching anything.
# nlohmann-json3-dev: the unit tests read the JSON that morva-find prints with it (header
# only; the Windows tests too).
# python3-jsonschema: every JSON output of the lab tests is validated against the
# published schemas (docs/schema/).
# adduser, systemd: the package test installs the package (its script makes the watch
# service's user) and verifies the service's unit with systemd-analyze.
# prometheus, prometheus-node-exporter: the monitoring test's real Prometheus server (and
# promtool, which checks every metrics file and the alert rules) and each site's node
# exporter. nagios4-core: the check's test runs the real Nagios 4 core. Their services are
# not started by the installation (see below): the tests start what they need.
# x11-apps: xwd, which the window tests take pictures of windows with.
# libxdamage-dev: the start-up benchmark's watcher follows the window's drawing with DAMAGE.
# dbus-daemon, at-spi2-core, libglib2.0-bin, python3-gi, gir1.2-atspi-2.0: the screen-reader
# test's desktop session, accessibility bus and registry, gdbus, and its AT-SPI client.
test_packages=(libgtest-dev libbenchmark-dev clang-format clang-14 libclang-rt-14-dev iproute2
  nftables jq time xvfb xauth xdotool openbox x11-utils dpkg-dev lintian appstream
  desktop-file-utils xdg-utils locales fonts-dejavu-core python3 x11-apps dbus-daemon at-spi2-core
  libglib2.0-bin python3-gi gir1.2-atspi-2.0 libxdamage-dev bsdutils prometheus
  prometheus-node-exporter nagios4-core adduser systemd python3-jsonschema
  python3-pytest python3-build python3-wheel python3-setuptools unzip nlohmann-json3-dev)

# fonts-wine: Wine's own Tahoma, the face behind "MS Shell Dlg" (only recommended by Wine,
# so --no-install-recommends leaves it out); the dialog tests under Wine draw with it.
# osslsigncode signs the packages when a certificate is configured; the signing test makes
# a throw-away certificate with openssl.
windows_packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 googletest wine64 fonts-wine
  nsis util-linux osslsigncode openssl nlohmann-json3-dev)

list=false
if [[ ${1:-} == --list ]]; then
  list=true
  shift
fi
wanted=("${build_packages[@]}")
# dpkg-dev: dpkg-shlibdeps, which finds the Debian package's dependencies
# (scripts/package.sh).
package_packages=(dpkg-dev)
case "${1:-build}" in
  package) wanted+=("${package_packages[@]}") ;;
  test) wanted+=("${test_packages[@]}" "${windows_packages[@]}") ;;
  windows) wanted+=("${windows_packages[@]}") ;;
esac

if $list; then
  printf '%s\n' "${wanted[@]}"
  exit 0
fi

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "All needed Debian packages are installed."
  exit 0
fi

sudo=()
if ((EUID != 0)); then
  sudo=(sudo)
fi
echo "Installing missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# No service of a package starts on this machine (a Prometheus or a mail server listening
# on its network): where nothing forbids it yet, a policy says so while apt runs.
policy=/usr/sbin/policy-rc.d
if [[ ! -e $policy ]]; then
  printf '#!/bin/sh\nexit 101\n' | "${sudo[@]}" tee "$policy" >/dev/null
  "${sudo[@]}" chmod 755 "$policy"
  trap '"${sudo[@]}" rm -f "$policy"' EXIT
fi
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
