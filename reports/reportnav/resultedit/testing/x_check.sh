#!/bin/sh
# The find and import path of reportbrowser under a real X server, driven
# by xdotool: File > Import of a CSV file, then Search > Find... with
# "> 100" on the Amount column and Find All, then Hide Unmatched.
#   x_check.sh BUILD_DIR DISPLAY OUT_PREFIX
set -eu
build=$1; display=$2; out=$3
export DISPLAY=$display
work=$(mktemp -d)
printf 'Customer,Amount,City\r\nAnn,50,Rome\r\nBob,150,Oslo\r\nCy,20,Lima\r\nDee,300,Kiev\r\nEve,101,Bern\r\nFay,99,Riga\r\n' > "$work/orders.csv"
"$build/bin/reportbrowser_seed" "$work/repo.sqlite"
ASAN_OPTIONS=detect_leaks=0 "$build/bin/reportbrowser" --data "$work/data" --sqlite "$work/repo.sqlite" > "$work/run.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
sleep 4
win=$(xdotool search --name '^Data Browser$' | head -1)
xdotool windowactivate --sync "$win"
xdotool windowsize "$win" 1200 800
sleep 0.7
# File > Import..., the CSV source, the file.
xdotool key alt+f; sleep 0.6
xdotool key i; sleep 1
xdotool key Return; sleep 1.2
xdotool type --delay 15 "$work/orders.csv"; xdotool key Return; sleep 1.5
# The folder pane gives the result pane room.
xdotool mousemove --window "$win" 1197 430 mousedown 1 mousemove --window "$win" 900 430 \
  mousemove --window "$win" 380 430 mouseup 1; sleep 0.8
import -window root "$out-imported.png"
# Search > Find...: the Amount column, "> 100", Find All (places in the dialog's client).
xdotool key alt+s; sleep 0.5; xdotool key f; sleep 1.2
fw=$(xdotool search --name '^Find in Result Set$' | head -1)
xdotool mousemove --window "$fw" 48 52 click 1; sleep 0.4
xdotool mousemove --window "$fw" 295 39 click 1; sleep 0.3
xdotool type --delay 30 "> 100"; sleep 0.3
import -window root "$out-dialog.png"
xdotool mousemove --window "$fw" 467 51 click 1; sleep 1.2
import -window root "$out-found.png"
# Again with "&Hide Unmatched".
xdotool key alt+s; sleep 0.5; xdotool key f; sleep 1.2
fw=$(xdotool search --name '^Find in Result Set$' | head -1)
xdotool mousemove --window "$fw" 48 52 click 1; sleep 0.3
xdotool mousemove --window "$fw" 190 141 click 1; sleep 0.4
xdotool mousemove --window "$fw" 467 51 click 1; sleep 1.2
import -window root "$out-hidden.png"
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
rm -rf "$work"
