#!/bin/bash
# Printing as a user reaches it: reportbrowser on a fresh sample repository
# under an X server with openbox, driven by xdotool; without a system
# printer the pages go to print.pdf in the data folder.
#   print_path.sh BUILD_BIN_DIR DISPLAY OUT_DIR
set -u
bin=$1
export DISPLAY=$2
out=$3
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share
mkdir -p "$out"
"$bin/reportbrowser_seed" "$work/sample.db" || exit 1
fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; fi; }
shot() { sleep 0.8; import -window root "$out/print-$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.8; }
double() { xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1; sleep 2; }

"$bin/reportbrowser" --sqlite "$work/sample.db" >>"$work/browser.log" 2>&1 &
pid=$!
win=
for _ in $(seq 50); do
  win=$(xdotool search --onlyvisible --name "^Data Browser$" 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.2
done
[ -n "$win" ] || { echo "FAILED: no Data Browser window"; exit 1; }
sleep 1.5
xdotool windowmove "$win" 60 40 windowsize "$win" 1100 760
sleep 2
shot 0-open
sleep 1
click 73 138                 # "Quillon sample" opens
click 91 158                 # "Acme Library" opens
double 176 177              # "Open Orders" runs
click 80 48                  # File
click 112 161                # Print...
shot 1-dialog
xdotool key Return           # OK prints
sleep 3
shot 2-printed
click 80 48                  # File
click 132 183                # Print Preview
sleep 2
shot 3-preview
xdotool key Escape
sleep 1
# The PDF file is complete once the job's printer context goes with the browser.
xdotool windowactivate --sync "$win"
xdotool key alt+F4
for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
pdf=$XDG_DATA_HOME/reportbrowser/print.pdf
check "the browser closed" "! kill -0 $pid 2>/dev/null"
check "a PDF file was printed" "test -s '$pdf'"
pdftotext "$pdf" "$out/print.txt" 2>/dev/null
check "its page holds the rows" "grep -q Initech '$out/print.txt'"
last=$(grep -v '^[[:space:]]*$' "$out/print.txt" | tail -1)
check "its page is numbered" "[ '$last' = 1 ]"
exit $fail
