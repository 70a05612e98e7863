#!/usr/bin/env bash
# Runs the folder list check under Xvfb with openbox on the display given
# (default :65); the screenshots go to the folder given (default /tmp).
set -u
display=${1:-:65}
out=${2:-/tmp}
check=${3:-$(dirname "$0")/../../../../build/test/bin/reportnav_folder_check}
Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1
# Qt's X platform leaves a D-Bus allocation to the process exit.
DISPLAY=$display QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 "$check" "$out"
status=$?
kill "$wm" "$xvfb" 2>/dev/null
wait "$wm" "$xvfb" 2>/dev/null
exit $status
