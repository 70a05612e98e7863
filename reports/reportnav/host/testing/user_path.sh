#!/bin/bash
# The Data Browser as a user reaches it: reportbrowser on a fresh sample
# repository (made through the repository layer) under an X server with
# openbox, driven by xdotool. The last part runs with the system folders
# and editable results (--flags 1): a log report through its Log Select
# dialog, and an amount edited through the repository's update procedure,
# which the sqlite3 program then reads from the file.
#   user_path.sh BUILD_BIN_DIR DISPLAY OUT_DIR
# The window is placed at 60,40 and sized 1100x760 first; the points below
# are screen points of its rows (20 pixels high). Screens go to OUT_DIR.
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

start() {
  "$bin/reportbrowser" "$@" --sqlite "$work/sample.db" >>"$work/browser.log" 2>&1 &
  pid=$!
  win=
  for _ in $(seq 150); do
    win=$(xdotool search --onlyvisible --name "^Data Browser$" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.2
  done
  [ -n "$win" ] || { echo "FAILED: no Data Browser window"; exit 1; }
  sleep 1.5
}
shot() { sleep 0.8; import -window root "$out/user-$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.8; }
double() { xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1; sleep 1.5; }
close() {
  xdotool windowactivate --sync "$win"
  xdotool key alt+F4
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
}

start
xdotool windowmove "$win" 60 40 windowsize "$win" 1100 760
sleep 1
xdotool windowmove "$win" 60 40   # again: the window manager may place it after the first move
sleep 1
shot 1-open
click 73 118                 # General opens
click 91 218                 # its Reports opens
double 165 237               # "By Customer" runs and asks for %Customer
shot 2-prompt
xdotool type --delay 60 "ACME"
xdotool key Return
sleep 2
shot 3-by-customer
click 73 278                 # "Quillon sample" opens to its libraries
click 91 298                 # "Acme Library" opens to its reports
double 176 317               # its "Open Orders" runs without a prompt
shot 4-open-orders
check "the library's report ran" "grep -q \"3 rows returned by report 'Open Orders'\" '$work/browser.log'"
close
ini=$XDG_CONFIG_HOME/processmodeller/windows/tevro40.ini
check "the frame closed" "! kill -0 $pid 2>/dev/null"
# The frame's size as it was set; where it stands is the window manager's
# (openbox may still shift a window a moment after it was moved).
placement_written() {
  local line l t r b
  line=$(grep '^query output position=' "$ini" | head -1)
  IFS=, read -r l t r b _ <<< "${line#*=}"
  if [ -n "$line" ] && [ "$l" -ge 0 ] && [ "$t" -ge 0 ] && [ $((r - l)) = 1100 ] &&
     [ $((b - t)) = 760 ]; then
    return 0
  fi
  echo "the placement line: ${line:-none}"
  return 1
}
check "the placement was written" "placement_written"
check "the folder script was written" "test -s '$XDG_DATA_HOME/reportbrowser/sample.efs'"
check "the saved views were written" "test -e '$XDG_DATA_HOME/reportbrowser/sample.eqo'"
start
eval "$(xdotool getwindowgeometry --shell "$win")"
check "the placement came back" "[ $WIDTH = 1100 ] && [ $HEIGHT = 760 ]"
click 470 74                 # the results combo drops its history
shot 5-reopened
xdotool key Escape
close

start --flags 1
xdotool windowmove "$win" 60 40 windowsize "$win" 1100 760
sleep 1
xdotool windowmove "$win" 60 40   # again: the window manager may place it after the first move
sleep 1
click 73 118                 # General opens, with the log reports' folder
click 91 218                 # "Quillon Log Reports" opens
double 207 337               # "Log Entries Chronological" asks for its filter
shot 6-log-select
check "the log filter was asked" "xdotool search --onlyvisible --name '^Log Select$' >/dev/null"
xdotool key Return           # OK: every entry
sleep 2
shot 7-log-entries
check "the log report ran" "grep -q \"rows returned by report 'Log Entries Chronological'\" '$work/browser.log'"
click 91 218                 # "Quillon Log Reports" closes
click 73 298                 # "Quillon sample" opens to its libraries
click 91 318                 # "Acme Library" opens to its reports
double 190 357               # its "Order Amounts" runs
shot 8-order-amounts
click 690 148                # order 3 is chosen (its Amount cell)
click 690 148                # its amount is edited
sleep 1
xdotool key ctrl+a
xdotool type --delay 60 "125"
xdotool key Return
sleep 1.5
shot 9-commit
xdotool key Return           # "OK to commit changes?"
sleep 2
shot 10-stored
close
check "the amount was stored" "[ \"\$(sqlite3 '$work/sample.db' 'SELECT Amount FROM Orders WHERE OrderId = 3')\" = 125 ]"
exit $fail
