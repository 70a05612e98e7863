#!/usr/bin/env bash
# Builds everything (optimised) and starts the main program, modelstudio,
# with the arguments given to this script (for example -m model.xv1).
# Without a display, set QT_QPA_PLATFORM=offscreen.
set -euo pipefail
cd "$(dirname "$0")"
. cmake/deps.sh
pm_install_packages "${PM_BUILD_PACKAGES[@]}"
pm_ccache_env

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DPM_TESTS=OFF -DPM_BENCHMARKS=OFF
cmake --build build/release -j "$(pm_jobs)"

# The program by its absolute path, the arguments as they came.
program="$PWD/build/release/bin/modelstudio"
if [ ! -x "$program" ]; then
  echo "start.sh: the build made no $program" >&2
  exit 1
fi
exec "$program" "$@"
