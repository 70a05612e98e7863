#!/bin/bash
# Rows copied from the result grid into the query editor, as a user does it:
# a private PostgreSQL cluster with the sample repository, reportbrowser
# logged in through its password dialog under an X server with openbox,
# driven by xdotool. File > New SQL Query; Ctrl+V into the empty editor
# while the clipboard holds nothing; a query runs, a row of its result is
# selected by a click and copied by Ctrl+C, pasted by Ctrl+V in place of
# the editor's text and run again (its heading "--" shows as no heading, so
# the pasted text is the query "SELECT 7 AS pasted"); File > New SQL Query
# with the editor open starts an empty query; NULL and infinite times and
# dates are shown. The program lives on through every step and ends by
# Alt+F4 with status 0.
#   query_editor_paste.sh BUILD_BIN_DIR DISPLAY OUT_DIR
set -u
bin=$1
export DISPLAY=$2
out=$3
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share
mkdir -p "$out"
fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; fi; }
shot() { sleep 0.5; "$bin/reportnav_screen_shot" "$out/paste-$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.8; }
waitwin() {  # waitwin NAME: the newest visible window of that title
  local w=
  for _ in $(seq 60); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1)
    [ -n "$w" ] && break
    sleep 0.25
  done
  echo "$w"
}
logged() { grep -c -F -e "$1" "$work/browser.log"; }
alive() { kill -0 "$pid" 2>/dev/null; }
mkfifo "$work/keep"
"$bin/reportbrowser_pg_seed" "$work/connection" <"$work/keep" >"$work/cluster.log" 2>&1 &
cluster=$!
exec 7>"$work/keep"
pid=
trap 'kill $pid 2>/dev/null; exec 7>&-; wait $cluster 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 120); do [ -s "$work/connection" ] && break; sleep 0.5; done
[ -s "$work/connection" ] || { echo "FAILED: no cluster"; cat "$work/cluster.log"; exit 1; }
{ read -r source; read -r user; read -r password; read -r ODBCSYSINI; read -r ODBCINSTINI;
  read -r ODBCINI; read -r schema; } <"$work/connection"
export ODBCSYSINI ODBCINSTINI ODBCINI

"$bin/reportbrowser" --postgres "$source" --user "$user" --data "$work/data" \
  >>"$work/browser.log" 2>&1 &
pid=$!
login=$(waitwin "^Repository Login$")
[ -n "$login" ] || { echo "FAILED: no login dialog"; exit 1; }
xdotool windowactivate --sync "$login"
xdotool type --delay 20 "$password"
xdotool key Return
win=$(waitwin "^Data Browser$")
[ -n "$win" ] || { echo "FAILED: no Data Browser"; exit 1; }
sleep 1.5
xdotool windowmove "$win" 10 30 windowsize "$win" 1000 700
sleep 0.8
xdotool windowactivate --sync "$win"
xdotool key --delay 150 alt+f q
editor=$(waitwin "^New SQL Query$")
[ -n "$editor" ] || { echo "FAILED: no query editor"; exit 1; }
xdotool windowmove "$editor" 100 400 windowsize "$editor" 560 300
sleep 0.8
# editor: the editor in front with the caret in its SQL text.
editor() {
  xdotool windowmove "$editor" 100 400
  xdotool windowactivate --sync "$editor"
  click 300 480
}
execute() { click 174 415; sleep 2; }  # the tool bar's third button: Execute query

editor
xdotool key ctrl+v
sleep 1
check "a paste of an empty clipboard leaves the program running" alive
xdotool key ctrl+a
xdotool type --delay 10 "SELECT 'SELECT 7 AS pasted' AS \"--\""
execute
check "the first query ran" "[ \$(logged \"rows returned by report 'SELECT 'SELECT 7\") = 1 ]"
xdotool windowactivate --sync "$win"
click 500 112                  # the result's first row
xdotool key ctrl+c
sleep 0.5
editor
xdotool key ctrl+a ctrl+v
sleep 1
shot 1-pasted
check "the copied row's paste leaves the program running" alive
execute
check "the pasted rows are the editor's text and run" \
  "[ \$(logged \"1 rows returned by report 'SELECT 7 AS pasted\") = 1 ]"

xdotool windowactivate --sync "$win"
xdotool key --delay 150 alt+f q
sleep 1
editor
xdotool type --delay 10 "SELECT 8 AS fresh"
execute
check "New SQL Query on the open editor starts an empty query" \
  "[ \$(logged \"1 rows returned by report 'SELECT 8 AS fresh'\") = 1 ]"

editor
xdotool key ctrl+a
xdotool type --delay 10 \
  "SELECT NULL::timestamp AS t, 'infinity'::date AS d, '-infinity'::date AS nd, 'infinity'::timestamp AS it"
execute
xdotool windowmove "$editor" 100 700
shot 2-null-and-infinite
check "the program is still running" alive

xdotool windowactivate --sync "$win"
xdotool key alt+F4
for _ in $(seq 30); do alive || break; sleep 0.2; done
check "the frame closed" "! alive"
wait "$pid"
status=$?
check "with status 0" "[ $status = 0 ]"
check "without a sanitizer's report" "! grep -q -e 'ERROR: AddressSanitizer' -e 'runtime error' '$work/browser.log'"
grep -v XDG_RUNTIME_DIR "$work/browser.log" | tail -8
exit $fail
