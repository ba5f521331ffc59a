#!/usr/bin/env bash
# Runs each fuzz target for a given time, keeping what it learns: every target's corpus
# grows in a folder of its own that outlives the run (FUZZ_CORPUS_DIR, by default
# build-fuzz/corpus/TARGET), seeded from fuzz/corpus/TARGET. Ends with a line per target:
# the inputs run, the coverage reached (edges and features) and the faults found (their
# inputs are kept in build-fuzz/).
# Usage: fuzz/long-run.sh SECONDS [TARGET...]   (all targets by default)
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/long-run.sh SECONDS [TARGET...]}
shift
targets=("$@")
((${#targets[@]})) || targets=(search report device_choice arguments bus baseline)

CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DMORVA_FUZZ=ON -DMORVA_SANITIZE=ON >/dev/null
cmake --build build-fuzz >/dev/null || exit 1

corpus_root=${FUZZ_CORPUS_DIR:-build-fuzz/corpus}
summary=()
failed=0
for target in "${targets[@]}"; do
  corpus=$corpus_root/$target
  mkdir -p "$corpus"
  log=build-fuzz/long-$target.log
  echo "== fuzz_$target for $seconds s, corpus in $corpus"
  build-fuzz/fuzz/fuzz_$target -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/ "$corpus" "fuzz/corpus/$target" >"$log" 2>&1
  status=$?
  runs=$(grep -o 'number_of_executed_units: [0-9]*' "$log" | grep -o '[0-9]*$')
  coverage=$(grep -E '^#[0-9]+' "$log" | tail -n 1 | grep -o 'cov: [0-9]* ft: [0-9]*')
  finds=$(grep -c '^==[0-9]*==ERROR\|^SUMMARY: libFuzzer\|deadly signal' "$log")
  summary+=("fuzz_$target: ${runs:-0} inputs in $seconds s, $coverage, corpus $(ls "$corpus" | wc -l) inputs, $finds faults")
  if ((status != 0)); then
    tail -n 40 "$log"
    failed=1
  fi
done
printf '%s\n' "${summary[@]}"
exit $failed
