#!/usr/bin/env bash
# Installs the Debian packages that building and testing morva-finder need, when they
# are missing. Usage: scripts/install-deps.sh [build|test]
set -euo pipefail

build_packages=(cmake ninja-build g++ libfltk1.3-dev libxcursor-dev fluid)
test_packages=(libgtest-dev libbenchmark-dev clang-format clang-14 libclang-rt-14-dev iproute2
  nftables jq time xvfb xauth xdotool openbox x11-utils dpkg-dev lintian appstream
  desktop-file-utils xdg-utils locales)

wanted=("${build_packages[@]}")
if [[ "${1:-build}" == test ]]; then
  wanted+=("${test_packages[@]}")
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
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
