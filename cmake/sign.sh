#!/usr/bin/env bash
# Signs a Windows program file in place with the maintainer's code-signing certificate
# (Authenticode, SHA-256): sign.sh FILE PFX [TIMESTAMP_URL]. The certificate's password
# comes from the environment variable MORVA_SIGN_PASSWORD and reaches osslsigncode on its
# standard input, never on a command line, which every user of the machine can read.
set -euo pipefail
file=$1
pfx=$2
url=${3:-}
args=(sign -pkcs12 "$pfx" -readpass /dev/stdin -h sha256 -n morva-finder -in "$file" -out "$file.signed")
if [[ -n $url ]]; then
  args+=(-ts "$url")
fi
printf '%s' "${MORVA_SIGN_PASSWORD:-}" | osslsigncode "${args[@]}" >/dev/null
mv -f "$file.signed" "$file"
