#!/usr/bin/env bash
# Builds and runs every test: the check of docs/SEAMS.md, the unit tests, the corpus replays of the fuzz
# targets and the benchmark smoke runs under AddressSanitizer and
# UndefinedBehaviorSanitizer (g++), then the libFuzzer targets briefly (clang).
set -uo pipefail
cd "$(dirname "$0")"
. cmake/deps.sh
pm_install_packages "${PM_BUILD_PACKAGES[@]}" "${PM_TEST_PACKAGES[@]}" || exit 1
pm_ccache_env
jobs=$(pm_jobs)
status=0

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

echo "== docs/SEAMS.md against the code"
bash .ci/check-seams . || status=1

echo "== unit tests (g++, sanitizers)"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPM_SANITIZE=ON \
      -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc || exit 1
cmake --build build/test -j "$jobs" || exit 1
ctest --test-dir build/test -j "$jobs" --output-on-failure --timeout 300 || status=1

echo "== program-level tests, optimised without sanitizers (g++)"
# The window tests once more where freed memory is reused at once: a dangling
# pointer that the sanitizers' quarantine hides crashes here.
program_tests=(shell_tests diagramwin_tests diagramkinds_tests dictionaries_tests drawing_tests
               modelfiles_tests exchange_tests arrows_tests proppages_tests propframework_tests
               gridcells_tests)
cmake -S . -B build/opt -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPM_BENCHMARKS=OFF \
      -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc || exit 1
cmake --build build/opt -j "$jobs" --target "${program_tests[@]}" || exit 1
ctest --test-dir build/opt -j "$jobs" --output-on-failure --timeout 1500 \
      -R "^($(IFS='|'; echo "${program_tests[*]}"))_shuffled\$" || status=1

echo "== fuzz targets (clang, libFuzzer)"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPM_FUZZ=ON \
      -DPM_TESTS=OFF -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang || exit 1
cmake --build build/fuzz -j "$jobs" --target pm_fuzzers || exit 1
ctest --test-dir build/fuzz -j "$jobs" --output-on-failure --timeout 300 || status=1

if [ $status -eq 0 ]; then
  echo "All tests passed."
else
  echo "Some tests failed." >&2
fi
exit $status
