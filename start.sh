#!/usr/bin/env bash
# Builds everything (optimised) and starts the main program.
set -euo pipefail
cd "$(dirname "$0")"
. cmake/deps.sh
pm_install_packages "${PM_BUILD_PACKAGES[@]}"

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DPM_TESTS=OFF -DPM_BENCHMARKS=OFF
cmake --build build/release -j "$(pm_jobs)"

program=build/release/bin/modelstudio
if [ -x "$program" ]; then
  exec "$program" "$@"
fi
echo "Built everything. There is no program to start yet: the main program (modelstudio) is not built so far."
