#!/usr/bin/env bash
# Builds and runs every test: the checks of the sources (beside the first
# build), the unit tests, the corpus replays of the fuzz targets and the
# benchmark smoke runs under AddressSanitizer and
# UndefinedBehaviorSanitizer (g++), the program-level tests once more in an
# optimised build without sanitizers (g++), then the libFuzzer targets
# briefly (clang).
#
# Each stage's time goes to build/stages.tsv; at the end a table of the
# stages, the compiler cache's hit rate and the slowest tests are printed
# (.ci/stage-report). PM_JOBS limits the parallel jobs (default: all cores).
set -uo pipefail
cd "$(dirname "$0")"
. cmake/deps.sh

mkdir -p build
stage_log="$PWD/build/stages.tsv"
: > "$stage_log"
# Runs one stage and records its wall time and the CPU time of its processes.
stage() {
  local name=$1
  shift
  local t0 c0 t1 c1 rc
  t0=$(date +%s.%N)
  pm_children_cpu c0
  "$@"
  rc=$?
  t1=$(date +%s.%N)
  pm_children_cpu c1
  printf '%s\t%s\t%s\t%s\n' "$name" \
    "$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", b - a }')" \
    "$(awk -v a="$c0" -v b="$c1" 'BEGIN { printf "%.1f", b - a }')" "$rc" >> "$stage_log"
  return $rc
}
# Builds with the arguments given and fails when the compiler warned: the
# g++ builds and the clang build of the fuzz targets are kept free of
# warnings, so a new one is a failure. The compiler cache replays a cached
# file's warnings, so a rebuild sees them too.
build_without_warnings() {
  local log
  log=$(mktemp)
  cmake --build "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  if grep -E ': warning: |: warning [0-9]+:' "$log" >/dev/null; then
    echo "error: the build printed warnings:" >&2
    grep -E ': warning: ' "$log" | sort -u >&2
    rc=1
  fi
  rm -f "$log"
  return "$rc"
}
report() {
  if [ "${PM_STAGE_REPORT:-1}" != 0 ] && command -v python3 >/dev/null 2>&1; then
    python3 .ci/stage-report build
  fi
}

stage "install check" pm_install_packages "${PM_BUILD_PACKAGES[@]}" "${PM_TEST_PACKAGES[@]}" || exit 1
pm_ccache_env
# This run's own compiler cache figures, apart from other builds sharing the cache.
export CCACHE_STATSLOG="$PWD/build/ccache-stats.log"
rm -f "$CCACHE_STATSLOG"
jobs=$(pm_jobs)
status=0
# A stage left running in the background ends with the run.
trap 'kill $(jobs -p) 2>/dev/null' EXIT

# A smaller quarantine of freed memory than the default 256 MB: the program
# tests run many started programs side by side, and the memory they hold
# decides how many fit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:quarantine_size_mb=64}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# The checks read only the sources: they run beside the sanitizer build, their
# output kept apart and shown after it.
checks() {
  local rc=0
  echo "== docs/SEAMS.md and docs/ARCHITECTURE.md against the code"
  stage "seams check" bash -c 'bash .ci/check-seams . && bash .ci/check-seams-test' || rc=1
  stage "docs check" bash -c 'python3 .ci/check-docs . && bash .ci/check-docs-test' || rc=1
  stage "format check" bash -c 'bash .ci/check-format . && bash .ci/check-format-test' || rc=1
  stage "bare ids check" bash -c 'bash .ci/check-bare-ids . && bash .ci/check-bare-ids-test' || rc=1
  stage "installers check" bash -c 'bash .ci/check-installers . && bash .ci/check-installers-test' || rc=1
  stage "warning flags check" bash .ci/check-warning-flags-test || rc=1
  stage "virtuals check" bash -c 'python3 .ci/check-virtuals . && bash .ci/check-virtuals-test' || rc=1
  stage "file names check" bash -c 'bash .ci/check-file-names . && bash .ci/check-file-names-test' || rc=1
  echo "== link graph: no cycle, every include of another library linked"
  stage "link check" bash .ci/check-link-cycles . || rc=1
  return $rc
}
checks_log="$PWD/build/checks.log"
checks > "$checks_log" 2>&1 &
checks_pid=$!

echo "== unit tests (g++, sanitizers)"
stage "configure (g++, sanitizers)" \
  cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPM_SANITIZE=ON \
        -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc -DPM_WERROR=ON || { report; exit 1; }
bash .ci/check-system-includes build/test || { report; exit 1; }
stage "build (g++, sanitizers)" build_without_warnings build/test -j "$jobs" || { report; exit 1; }
# The checks' output, now that they are done.
wait "$checks_pid" || status=1
cat "$checks_log"

stage "tests (g++, sanitizers)" \
  ctest --test-dir build/test -j "$jobs" --output-on-failure --timeout 300 --no-label-summary \
        --output-junit "$PWD/build/test/ctest-junit.xml" || status=1

echo "== program-level tests, optimised without sanitizers (g++)"
# The program-level test binaries once more where freed memory is reused at
# once: a dangling pointer that the sanitizers' quarantine hides crashes here.
# Their runs in file order only, in blocks side by side: the sanitizer
# build's runs try the whole binary in file order and other orders.
# PM_OPTIMISED_TESTS overrides the list (empty: none).
read -r -a program_tests <<< "${PM_OPTIMISED_TESTS-shell_tests diagramwin_tests diagramkinds_tests dictionaries_tests drawing_tests modelfiles_tests exchange_tests arrows_tests proppages_tests propframework_tests gridcells_tests program_tests}"
if [ ${#program_tests[@]} -gt 0 ]; then
  stage "configure (g++, optimised)" \
    cmake -S . -B build/opt -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPM_BENCHMARKS=OFF \
          -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc -DPM_WERROR=ON \
          -DPM_TEST_IN_ORDER_WHOLE=OFF || { report; exit 1; }
  bash .ci/check-system-includes build/opt || { report; exit 1; }
  stage "build (g++, optimised tests)" \
    build_without_warnings build/opt -j "$jobs" --target "${program_tests[@]}" || { report; exit 1; }
  stage "tests (g++, optimised)" \
    ctest --test-dir build/opt -j "$jobs" --output-on-failure --timeout 300 --no-label-summary \
          -L "^($(IFS='|'; echo "${program_tests[*]}"))\$" -LE '^shuffled$' \
          --output-junit "$PWD/build/opt/ctest-junit-optimised.xml" || status=1
fi

echo "== fuzz targets (clang, libFuzzer)"
stage "configure (clang, fuzz)" \
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPM_FUZZ=ON \
        -DPM_TESTS=OFF -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DPM_WERROR=ON \
        || { report; exit 1; }
bash .ci/check-system-includes build/fuzz || { report; exit 1; }
stage "build (clang, fuzz targets)" build_without_warnings build/fuzz -j "$jobs" --target pm_fuzzers \
  || { report; exit 1; }
stage "fuzz runs" \
  ctest --test-dir build/fuzz -j "$jobs" -L '^fuzz$' --output-on-failure --timeout 300 --no-label-summary \
        --output-junit "$PWD/build/fuzz/ctest-junit-fuzz.xml" || status=1

report
if [ $status -eq 0 ]; then
  echo "All tests passed."
else
  echo "Some tests failed." >&2
fi
exit $status
