#!/usr/bin/env bash
# Installs what is missing, checks formatting, builds morva-finder twice (normal, and
# with AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test in both,
# builds the Windows programs with mingw-w64 and tests them, the installer and the zip
# under Wine, then runs each fuzz target for a short while (FUZZ_SECONDS, 20 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

echo "== Checking formatting (clang-format)"
git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run --Werror

jobs=$(nproc)
# The normal build is fully optimised (Release, -O3), where GCC reports the most; the
# sanitizer build keeps its debug information for the reports.
for variant in normal sanitize; do
  build_dir=build
  sanitize=OFF
  build_type=Release
  if [[ $variant == sanitize ]]; then
    build_dir=build-asan
    sanitize=ON
    build_type=RelWithDebInfo
  fi
  echo "== Building ($variant, $build_type) in $build_dir"
  # Tests always on, also where an earlier scripts/run.sh left them off in the cache;
  # warnings are errors here, as in every build of the test command.
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=$build_type -DMORVA_SANITIZE=$sanitize \
    -DBUILD_TESTING=ON -DMORVA_WERROR=ON
  cmake --build "$build_dir" -j "$jobs"
  echo "== Testing ($variant)"
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
    ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "$jobs"
done

# The package test skips (status 77) where it may not make network namespaces.
package_status=0
tests/package/package-test.sh || package_status=$?
if ((package_status == 77)); then
  echo "SKIPPED: the package's lab search (it needs the right to make network namespaces)"
elif ((package_status != 0)); then
  exit "$package_status"
fi

echo "== Building the Windows programs (mingw-w64) in build-win"
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DBUILD_TESTING=ON -DMORVA_WERROR=ON -DMORVA_LINUX_BUILD="$PWD/build"
cmake --build build-win -j "$jobs"
echo "== Testing the Windows programs under Wine"
windows_start=$SECONDS
ctest --test-dir build-win --output-on-failure --no-tests=error
echo "== The Windows installer and zip"
(cd build-win && cpack -G "NSIS;ZIP")
# An older version of the same installer, for the upgrade test: the same package
# configuration with every mention of the version changed.
version=$(sed -n 's/^project(morva-finder VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
sed "s/${version//./\\.}/2.0.0/g" build-win/CPackConfig.cmake >build-win/CPackConfig-older.cmake
(cd build-win && cpack -G NSIS -B older --config CPackConfig-older.cmake)
ls -l build-win/morva-finder-*-win64.exe build-win/morva-finder-*-win64.zip
python3 -m zipfile -l build-win/morva-finder-*-win64.zip | grep '\.exe '
echo "== The sizes of what is shipped, against their budget"
scripts/size-budget.sh build-win build build-win/morva-finder-*-win64.exe
tests/wine/installer-test.sh build-win/morva-finder-*-win64.exe build-win/tests/netsh.exe \
  build-win/older/morva-finder-2.0.0-win64.exe
tests/wine/signing-test.sh build-win build-win/morva-finder-*-win64.exe build-win/morva-finder-*-win64.zip
echo "The Windows stage took $((SECONDS - windows_start)) s"

echo "== Fuzzing (libFuzzer with ASan and UBSan, ${FUZZ_SECONDS:-20} s a target)"
CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DMORVA_FUZZ=ON -DMORVA_SANITIZE=ON -DMORVA_WERROR=ON
cmake --build build-fuzz -j "$jobs"
for target in search report device_choice arguments bus baseline; do
  corpus=$(mktemp -d)
  # A memory limit of its own: no input may make a target take more than it (an input of
  # 4 kB at most, so a reader whose memory grows faster than its input fails here).
  if ! build-fuzz/fuzz/fuzz_$target -max_total_time="${FUZZ_SECONDS:-20}" -max_len=4096 \
    -rss_limit_mb=512 -malloc_limit_mb=64 -print_final_stats=1 -artifact_prefix=build-fuzz/ \
    "$corpus" "fuzz/corpus/$target" >build-fuzz/$target.log 2>&1; then
    tail -n 40 build-fuzz/$target.log
    echo "FAIL: fuzz target $target found a fault (input in build-fuzz/)"
    exit 1
  fi
  # The coverage as the instrumented code counts it: edges of the target and the
  # libraries it drives.
  echo "fuzz_$target: $(grep -m 1 -o 'number_of_executed_units: [0-9]*' build-fuzz/$target.log)," \
    "$(grep -o 'cov: [0-9]*' build-fuzz/$target.log | tail -n 1 | sed 's/cov:/edges:/'), no fault"
  rm -rf "$corpus"
done
