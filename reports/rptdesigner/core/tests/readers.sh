#!/usr/bin/env bash
# The "readers" test: the reader tests with the programs the generated
# reports are read with (the word processor, the PDF rasteriser, Python)
# required; test.sh installs them.
set -uo pipefail
binary=$2
PM_READERS_REQUIRED=1 exec "$binary" --gtest_filter='ReadersTest.*'
