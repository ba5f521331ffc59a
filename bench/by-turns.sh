# Measuring programs side by side in one run: the project's against a floor or a peer.
# Source it and set TURNS_DIR to a folder of the benchmark's own.
#
# by_turns RUNS MEASURE NAME...: runs "MEASURE NAME" for each NAME once as a warm-up
# (TURNS_ROUND=warm-up, whose figures turns_note drops: the first start finds the caches
# cold), then RUNS rounds of each NAME once, the order reversed every other round (A B,
# B A, A B, ...), so that a machine whose speed drifts within the run weighs on each alike.
# Ends at the first MEASURE that fails.
by_turns() {
  local runs=$1 measure=$2 i
  shift 2
  local names=("$@") order
  TURNS_ROUND=warm-up
  for order in "${names[@]}"; do "$measure" "$order" || return 1; done
  for ((TURNS_ROUND = 1; TURNS_ROUND <= runs; TURNS_ROUND++)); do
    for ((i = 0; i < ${#names[@]}; i++)); do
      if ((TURNS_ROUND % 2 == 1)); then
        order=${names[i]}
      else
        order=${names[${#names[@]} - 1 - i]}
      fi
      "$measure" "$order" || return 1
    done
  done
}

# turns_note NAME FIGURE VALUE: one run's figure, kept unless the run is a warm-up.
turns_note() {
  [[ ${TURNS_ROUND:-} == warm-up ]] || echo "$3" >>"$TURNS_DIR/$1.$2"
}

# median: of the numbers on standard input.
median() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# turns_median NAME FIGURE: the median of the figures noted.
turns_median() { median <"$TURNS_DIR/$1.$2"; }

# turns_spread NAME FIGURE [FORMAT]: "median (lowest to highest)", each in FORMAT (%.1f).
turns_spread() {
  sort -g "$TURNS_DIR/$1.$2" | awk -v f="${3:-%.1f}" '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf f " (" f " to " f ")", m, v[1], v[NR] }'
}
