#!/usr/bin/env bash
# Installs what is missing, checks formatting, builds morva-finder twice (normal, and
# with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test in both.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

echo "== Checking formatting (clang-format)"
git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run --Werror

jobs=$(nproc)
for variant in normal sanitize; do
  build_dir=build
  sanitize=OFF
  if [[ $variant == sanitize ]]; then
    build_dir=build-asan
    sanitize=ON
  fi
  echo "== Building ($variant) in $build_dir"
  cmake -S . -B "$build_dir" -G Ninja -DMORVA_SANITIZE=$sanitize
  cmake --build "$build_dir" -j "$jobs"
  echo "== Testing ($variant)"
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
    ctest --test-dir "$build_dir" --output-on-failure -j "$jobs"
done
