# morva-find.exe on the lab's computer, each run under a wineserver of its own started
# there. Source it after tests/lab/lab-search.sh and wine.sh, with FIND_EXE set.
wine_require
wine_prefix "$(dirname "$FIND_EXE")/wine-prefix"
wine_locale "$WORK/locales" de_DE

# run_find_exe ARGS...: morva-find.exe on the pc, with the caller's redirections.
run_find_exe() {
  local result
  wine_stop_server
  lab_check_isolated pc
  lab_exec pc env LOCPATH="$WORK/locales" LANG="${FIND_LANG:-C.UTF-8}" "$WINE64" "$FIND_EXE" "$@"
  result=$?
  wine_stop_server
  return $result
}

# find_exe NAME ARGS...: one search like find, by morva-find.exe. The output's bytes as
# they came stay in NAME.raw.
find_exe() {
  find_with run_find_exe "$@"
  cp "$WORK/$1.out" "$WORK/$1.raw"
  # Windows ends lines with CR LF.
  sed -i 's/\r$//' "$WORK/$1.out" "$WORK/$1.err"
}

# The output without the report's first line, which names the program and its build.
# The report without what differs between two runs: the banner, and the time in its sum.
body() {
  sed -e '1{/^This is morva-find/d;}' -e 's/morva-find\.exe/morva-find/' \
    -e '${s/ in [0-9.,]* s\.$/ in T s./;}' "$WORK/$1.out"
}
