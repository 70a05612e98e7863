#!/bin/bash
# Runs one driven script (a script that starts the real program and drives
# it with xdotool) under an X server of its own: a private Xvfb on a display
# it finds free (-displayfd) with openbox, the script given
# BUILD_BIN_DIR DISPLAY OUT_DIR. Fails when the script exits non-zero,
# prints a "FAILED:" line, or any program it started wrote a sanitizer
# report. Whatever happens, the X server, the window manager and every
# process the script started are stopped.
#   run_driven.sh SCRIPT BUILD_BIN_DIR OUT_DIR
set -u
script=$1
bin=$2
out=$3
for program in Xvfb openbox xdotool xprop xwininfo import; do
  command -v "$program" >/dev/null || { echo "FAILED: $program is not installed"; exit 1; }
done
rm -rf "$out"
mkdir -p "$out"
xvfb=
wm=
child=
# The scripts' temporary folders (and a cluster's) go with the run.
tmp=$(mktemp -d)
export TMPDIR=$tmp
stop() {  # stop PID: TERM, then KILL when it is still there after 5 seconds
  [ -n "$1" ] || return 0
  kill -TERM "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL "$1" 2>/dev/null
}
cleanup() {
  # The script runs in a process group of its own: everything it started
  # goes with it (a started program, a cluster's helper).
  if [ -n "$child" ]; then
    kill -TERM -- "-$child" 2>/dev/null
    for _ in $(seq 50); do kill -0 -- "-$child" 2>/dev/null || break; sleep 0.1; done
    kill -KILL -- "-$child" 2>/dev/null
  fi
  stop "$wm"
  stop "$xvfb"
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb=$!
display=
for _ in $(seq 100); do
  display=$(head -1 "$out/display" 2>/dev/null)
  [ -n "$display" ] && break
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
[ -n "$display" ] || { echo "FAILED: Xvfb did not start"; cat "$out/xvfb.log"; exit 1; }
export DISPLAY=:$display
openbox >"$out/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 100); do
  # openbox is up once it names its check window on the root.
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# Every started program's sanitizer report goes to a file of its own in
# OUT_DIR, beside the options the test run gives.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}:print_suppressions=0:log_path=$out/asan"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}:log_path=$out/ubsan"
export HOME=$out/home
mkdir -p "$HOME"

t0=$(date +%s)
setsid bash "$script" "$bin" ":$display" "$out" >"$out/script.log" 2>&1 &
child=$!
wait "$child"
rc=$?
cat "$out/script.log"
echo "$(basename "$script"): exit status $rc after $(($(date +%s) - t0)) s"
status=0
[ "$rc" -eq 0 ] || status=1
if grep -q '^FAILED:' "$out/script.log"; then
  status=1
fi
for report in "$out"/asan.* "$out"/ubsan.*; do
  [ -e "$report" ] || continue
  # A report, not the statistics a clean run may print at exit.
  grep -qE 'ERROR: |runtime error|SUMMARY: ' "$report" || continue
  echo "FAILED: a sanitizer report: $report"
  cat "$report"
  status=1
done
exit $status
