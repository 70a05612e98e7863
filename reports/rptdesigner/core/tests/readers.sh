#!/usr/bin/env bash
# The "readers" test: installs the programs the generated reports are read
# with when they are missing (the word processor, the PDF rasteriser,
# Python), then runs the reader tests with them required.
set -uo pipefail
source_dir=$1
binary=$2
. "$source_dir/cmake/deps.sh"
pm_install_packages libreoffice-writer-nogui poppler-utils python3 || exit 1
PM_READERS_REQUIRED=1 exec "$binary" --gtest_filter='ReadersTest.*'
