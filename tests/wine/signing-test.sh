#!/usr/bin/env bash
# Signing of the Windows packages, with a throw-away self-signed certificate made here:
# with it, the installer, its uninstaller and both programs (in the zip and as installed)
# carry signatures that osslsigncode verifies against the certificate; the packages made
# without one carry none. The build folder's configuration is put back at the end.
# Usage: signing-test.sh BUILD_WIN UNSIGNED_INSTALLER.exe UNSIGNED.zip
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
BUILD=$(realpath "$1")
UNSIGNED=$(realpath "$2")
UNSIGNED_ZIP=$(realpath "$3")
source "$here/../lab/lab.sh"
source "$here/wine.sh"
wine_require
WORK=$(mktemp -d)
trap 'cmake -S "$source_dir" -B "$BUILD" -DMORVA_SIGN_PFX= >/dev/null; rm -rf "$WORK"' EXIT

openssl req -x509 -newkey rsa:2048 -sha256 -days 1 -nodes -subj "/CN=morva-finder test" \
  -addext extendedKeyUsage=codeSigning -addext keyUsage=digitalSignature \
  -keyout "$WORK/key.pem" -out "$WORK/cert.pem" 2>/dev/null
export MORVA_SIGN_PASSWORD="pass-$RANDOM-$RANDOM"
openssl pkcs12 -export -inkey "$WORK/key.pem" -in "$WORK/cert.pem" -out "$WORK/cert.pfx" \
  -passout env:MORVA_SIGN_PASSWORD
cmake -S "$source_dir" -B "$BUILD" -DMORVA_SIGN_PFX="$WORK/cert.pfx" >/dev/null
(cd "$BUILD" && cpack -G "NSIS;ZIP" -B "$WORK/packages" >"$WORK/cpack.log" 2>&1) ||
  { tail -n 20 "$WORK/cpack.log"; exit 1; }

signed() { osslsigncode verify -CAfile "$WORK/cert.pem" -in "$1" >/dev/null 2>&1; }
both_signed() { signed "$1/bin/morva-finder.exe" && signed "$1/bin/morva-find.exe"; }
installer=$(ls "$WORK"/packages/morva-finder-*-win64.exe)
lab_check "the installer is signed" signed "$installer"
python3 -m zipfile -e "$WORK"/packages/morva-finder-*-win64.zip "$WORK/zip"
lab_check "both programs in the zip are signed" both_signed "$(ls -d "$WORK"/zip/morva-finder-*)"

# The uninstaller is written by the installer: an install into a prefix of its own, in a
# namespace with loopback alone.
wine_prefix "$WORK/prefix"
wine_stop_server
export -f wine_check_isolated
export WINE64 WINESERVER installer
unshare -n bash -c 'ip link set lo up; wine_check_isolated; "$WINE64" "$installer" /S /NOFIREWALL; "$WINESERVER" -w'
installed="$WINEPREFIX/drive_c/Program Files/morva-finder"
installed_signed() { both_signed "$installed" && signed "$installed/Uninstall.exe"; }
lab_check "as installed, the programs and the uninstaller are signed" installed_signed

python3 -m zipfile -e "$UNSIGNED_ZIP" "$WORK/unsigned-zip"
none_signed() { ! signed "$UNSIGNED" && ! signed "$(ls -d "$WORK"/unsigned-zip/morva-finder-*)/bin/morva-find.exe"; }
lab_check "without a certificate the installer and the programs carry no signature" none_signed
lab_summary
