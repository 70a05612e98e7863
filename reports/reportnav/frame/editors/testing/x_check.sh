#!/bin/bash
# The query editor as a user reaches it: reportbrowser on a fresh sample
# repository under an X server with openbox, driven by xdotool.
#   x_check.sh BUILD_BIN_DIR DISPLAY OUT_DIR
# File > New SQL Query..., a select typed and run from the editor's tool
# bar, then stored with "Query Save" as "Big orders" in a new folder "Mine".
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
waitwin() {
  local w=
  for _ in $(seq 50); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$w" ] && break
    sleep 0.2
  done
  echo "$w"
}
shot() { sleep 0.8; import -window root "$out/$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.8; }

"$bin/reportbrowser" --sqlite "$work/sample.db" >>"$work/browser.log" 2>&1 &
pid=$!
win=$(waitwin "^Data Browser$")
[ -n "$win" ] || { echo "FAILED: no Data Browser window"; exit 1; }
sleep 1.5
xdotool windowmove "$win" 20 20 windowsize "$win" 1000 700
sleep 1
xdotool windowactivate --sync "$win"
xdotool key alt+f
sleep 0.5
xdotool key q
editor=$(waitwin "^New SQL Query$")
check "File > New SQL Query... opens the editor" "test -n '$editor'"
[ -n "$editor" ] || exit 1
xdotool windowmove "$editor" 300 200 windowsize "$editor" 640 420
sleep 1
xdotool windowactivate --sync "$editor"
xdotool type --delay 30 "select OrderId, Customer, Amount from Orders where Amount > 100"
shot editor-typed
# The tool bar's third button: Execute.
# (the window sits at 300,200: its tool bar row is at y 215)
click 374 215
sleep 2
shot executed
check "Execute runs the typed select" "grep -q \"3 rows returned by report 'select OrderId\" '$work/browser.log'"
# The fifth button: Save changes ("Query Save").
xdotool windowactivate --sync "$editor"
click 431 215
save=$(waitwin "^Query Save$")
check "Query Save opens" "test -n '$save'"
xdotool type --delay 40 "Mine"
xdotool key Tab
xdotool type --delay 40 "Big orders"
shot query-save
xdotool key Return
sleep 1
shot create-folder
xdotool key Return
sleep 1.5
xdotool windowactivate --sync "$win"
shot saved
check "Big orders stored" "sqlite3 '$work/sample.db' \"select Author from qnQuery where Name='Big orders'\" | grep -q Mine"
# Big orders run from the tree, then Edit > Report Format...
xdotool mousemove 130 196 click --repeat 2 --delay 80 1
sleep 2
shot big-orders
xdotool key alt+e
sleep 0.5
xdotool key r
sleep 1.5
shot report-format
# Customer hidden (its check), Amount selected and moved up, OK.
click 340 271
click 370 285
click 637 377
shot report-format-changed
click 508 497
sleep 1
shot formatted
# File > Save View..., "Compact", OK.
xdotool windowactivate --sync "$win"
xdotool key alt+f
sleep 0.5
xdotool key s
sleep 1.5
xdotool type --delay 40 "Compact"
shot save-view
xdotool key Return
sleep 1.5
shot view-saved
xdotool windowactivate --sync "$win"
xdotool key alt+F4
for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
check "the browser closed" "! kill -0 $pid 2>/dev/null"
# Started again: the view under Big orders shows the result that way.
"$bin/reportbrowser" --sqlite "$work/sample.db" >>"$work/browser.log" 2>&1 &
pid=$!
win=$(waitwin "^Data Browser$")
check "the browser starts again" "test -n '$win'"
sleep 1.5
xdotool windowmove "$win" 20 20 windowsize "$win" 1000 700
sleep 1
shot restarted
click 33 97                  # General opens
click 51 177                 # Mine opens
click 69 196                 # Big orders opens to its view
xdotool mousemove 146 217 click --repeat 2 --delay 80 1   # Compact runs
sleep 2
shot compact-after-restart
check "the view is kept in the views file" "grep -q Compact '$XDG_DATA_HOME/reportbrowser/sample.eqo'"
check "the view runs after the restart" "test \$(grep -c \"returned by report 'Big orders'\" '$work/browser.log') -eq 2"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
cat "$work/browser.log" | tail -5
exit $fail
