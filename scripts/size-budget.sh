#!/usr/bin/env bash
# The sizes of what is shipped, against their budget: the Windows programs stripped as the
# installer and the zip carry them, at most 400 KiB each, and the installer at most
# 450 KiB; the Linux programs, stripped as the Debian package carries them, beside them.
# Prints the table that docs/windows.md and bench/README.md give (between the lines
# "<!-- sizes -->" and "<!-- /sizes -->"), fails when a size is over its budget, and fails
# when a document's figure is more than 2 % off the build's: a change that grows a program
# says so at once, and the documents give what the build makes.
# Usage: scripts/size-budget.sh WINDOWS_BUILD LINUX_BUILD INSTALLER
set -euo pipefail
cd "$(dirname "$0")/.."
windows=$1
linux=$2
installer=$3
kib=1024
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

x86_64-w64-mingw32-strip -o "$work/morva-finder.exe" "$windows/morva-finder.exe"
x86_64-w64-mingw32-strip -o "$work/morva-find.exe" "$windows/morva-find.exe"
strip -o "$work/morva-finder" "$linux/morva-finder"
strip -o "$work/morva-find" "$linux/morva-find"

# name, file, budget in bytes (0: reported only)
rows=(
  "\`morva-finder.exe\`|$work/morva-finder.exe|$((400 * kib))"
  "\`morva-find.exe\`|$work/morva-find.exe|$((400 * kib))"
  "the installer|$installer|$((450 * kib))"
  "Linux \`morva-finder\`|$work/morva-finder|0"
  "Linux \`morva-find\`|$work/morva-find|0"
)
grouped() { echo "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }
failed=0
table="| file (stripped) | bytes | budget |
|---|---|---|"
for row in "${rows[@]}"; do
  IFS='|' read -r name file budget <<<"$row"
  size=$(stat -c %s "$file")
  if ((budget > 0)); then
    table+=$'\n'"| $name | $(grouped "$size") | $(grouped "$budget") ($((budget / kib)) KiB) |"
    if ((size > budget)); then
      echo "FAIL: $name is $size bytes, over its budget of $budget ($((size - budget)) too many)"
      failed=1
    fi
  else
    table+=$'\n'"| $name | $(grouped "$size") | |"
  fi
  printf '%s\t%s\n' "$name" "$size" >>"$work/sizes"
done
echo "$table"

for document in docs/windows.md bench/README.md; do
  given=$(sed -n '/^<!-- sizes -->$/,/^<!-- \/sizes -->$/p' "$document")
  if [[ -z $given ]]; then
    echo "FAIL: $document has no table of sizes between <!-- sizes --> and <!-- /sizes -->"
    failed=1
    continue
  fi
  while IFS=$'\t' read -r name size; do
    stated=$(grep -F "| $name |" <<<"$given" | head -n 1 | cut -d'|' -f3 | tr -d ' ,')
    if [[ -z $stated ]] || ! awk -v a="$stated" -v b="$size" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= b * 0.02) }'; then
      echo "FAIL: $document gives ${stated:-nothing} bytes for $name, the build makes $size: put the table above into it"
      failed=1
    fi
  done <"$work/sizes"
done
exit "$failed"
