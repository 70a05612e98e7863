#!/bin/bash
# Results, queries and the folder tree as a user meets them: reportbrowser
# on a fresh sample repository file (made through the repository layer)
# under an X server with openbox, driven by xdotool. Two queries run from
# File > New SQL Query; the first one's result node, opened by a double
# click, shows its own rows under its own title (judged by the rows a
# Ctrl+C copies), and the tool bar's run arrow then runs that query; a
# query whose comment, literal or quoted name holds a
# semicolon runs, two statements are still refused; a view saved on a new
# query says it is kept only while the browser runs. With the system
# folders shown, the folder tree is scrolled by the mouse wheel between
# openings; a double click then runs the report under the pointer; a
# runaway query, results being editable, is interrupted by Escape in its
# Query box and the frame is used on; a view of a named query is kept
# without a word.
#   results_and_tree.sh BUILD_BIN_DIR DISPLAY OUT_DIR
# The window is placed at 10,30 and sized 1000x700; the points below are
# screen points of its rows (20 pixels high). Screens go to OUT_DIR.
set -u
bin=$1
export DISPLAY=$2
out=$3
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share
mkdir -p "$out"
"$bin/reportbrowser_seed" "$work/sample.db" || exit 1
fail=0
pid=
trap 'kill $pid 2>/dev/null; rm -rf "$work"' EXIT
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; fi; }
shot() { sleep 0.5; "$bin/reportnav_screen_shot" "$out/results-$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.8; }
double() { xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1; sleep 1.5; }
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
start() {
  "$bin/reportbrowser" "$@" --sqlite "$work/sample.db" >>"$work/browser.log" 2>&1 &
  pid=$!
  win=$(waitwin "^Data Browser$")
  [ -n "$win" ] || { echo "FAILED: no Data Browser window"; exit 1; }
  sleep 1.5
  xdotool windowmove "$win" 10 30 windowsize "$win" 1000 700
  sleep 0.8
}
close() {
  xdotool windowactivate --sync "$win"
  xdotool key alt+F4
  for _ in $(seq 30); do alive || break; sleep 0.2; done
  check "the frame closed" "! alive"
  wait "$pid"
  local status=$?
  check "with status 0" "[ $status = 0 ]"
}
# The editor of File > New SQL Query, in front with the caret in its text.
newquery() {
  xdotool windowactivate --sync "$win"
  xdotool key --delay 150 alt+f q
  editor=$(waitwin "^New SQL Query$")
  [ -n "$editor" ] || { echo "FAILED: no query editor"; exit 1; }
  xdotool windowmove "$editor" 100 400 windowsize "$editor" 560 300
  sleep 0.8
}
# run TEXT: the editor's text replaced by TEXT, then its Execute button.
run() {
  xdotool windowmove "$editor" 100 400
  xdotool windowactivate --sync "$editor"
  click 300 480
  xdotool key ctrl+a
  xdotool type --delay 10 "$1"
  click 174 415 # the tool bar's third button: Execute query
  sleep 1.5
}
# ok: the box of the run's message answered.
ok() {
  local box=
  for _ in $(seq 40); do
    box=$(xdotool search --onlyvisible --name "^Data Browser$" | grep -vx "$win" | tail -1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  [ -n "$box" ] && xdotool windowactivate --sync "$box" key Return
  sleep 0.8
}
# dismiss: a box of the run answered if one shows (a failed run's).
dismiss() {
  local box
  sleep 0.5
  box=$(xdotool search --onlyvisible --name "^Data Browser$" | grep -vx "$win" | tail -1)
  [ -n "$box" ] && xdotool windowactivate --sync "$box" key Return && sleep 0.8
  return 0
}
# saveview NAME: Edit > Report Format..., its Save..., the view's name, OK;
# then a notice is answered if one shows, and the sheet is closed.
saveview() {
  xdotool windowactivate --sync "$win"
  xdotool key --delay 200 alt+e r
  sleep 1.5
  xdotool key alt+s
  sleep 1.5
  xdotool type --delay 30 "$1"
  xdotool key Return
  sleep 1.5
  local box
  box=$(xdotool search --onlyvisible --name "^Data Browser$" | grep -vx "$win" | tail -1)
  [ -n "$box" ] && xdotool windowactivate --sync "$box" key Return && sleep 0.8
  box=$(xdotool search --onlyvisible --name "^Report Format" | tail -1)
  [ -n "$box" ] && xdotool windowactivate --sync "$box" key Escape && sleep 0.8
  return 0
}
# The rows of the grid's first line as Ctrl+C copies them.
copied() {
  xdotool windowactivate --sync "$win"
  click 500 112
  xdotool key ctrl+c
  sleep 0.5
  "$bin/reportnav_clipboard_text" | tr '\t\r\n' '   '
}

start
newquery
run "SELECT 'alpha' AS first_col"
run "SELECT 'beta' AS second_col"
xdotool windowmove "$editor" 600 700
check "the last result is shown" "[[ \"\$(copied)\" == *second_col*beta* ]]"
double 178 286 # the first query's result node
shot 1-earlier-result
rows=$(copied)
check "the earlier result's node shows its own rows" "[[ '$rows' == *first_col*alpha* ]]"
check "and none of the later one's" "[[ '$rows' != *beta* ]]"
double 178 326 # the second query's result node
check "and back: the later result's rows" "[[ \"\$(copied)\" == *second_col*beta* ]]"

# The tool bar's run arrow runs the query of the result shown: with the
# first result's node opened again, the arrow runs the first query.
double 178 286 # the first query's result node
shot 1-combo-follows
before=$(logged "rows returned by report")
click 444 64 # the run arrow beside the results combo
dismiss
check "the run arrow ran a query" "[ \$(logged 'rows returned by report') = $((before + 1)) ]"
rows=$(copied)
check "the run arrow ran the query shown" "[[ '$rows' == *first_col*alpha* ]]"

# Semicolons that end no statement.
before=$(logged 'rows returned by report')
run "SELECT 'gamma' AS g -- a note; with a semicolon"
dismiss
check "a semicolon in a line comment ends no statement" \
  "[ \$(logged 'rows returned by report') = $((before + 1)) ]"
run "SELECT /* one; two */ 'delta' AS d"
dismiss
check "nor one in a block comment" "[ \$(logged 'rows returned by report') = $((before + 2)) ]"
run "SELECT 'a;b' AS \"c;d\", 'it''s;' AS e"
dismiss
check "nor one in a literal or a quoted name" \
  "[ \$(logged 'rows returned by report') = $((before + 3)) ]"
shot 2-semicolons
refused=$(logged 'The query was not run: the results are read-only')
run "SELECT 1 AS one; SELECT 2 AS two"
check "two statements are still refused" \
  "[ \$(logged 'The query was not run: the results are read-only') = $((refused + 1)) ]"
ok
check "the program lives on" alive

# A view saved on a new query says at once that it goes with the session.
run "SELECT 'v' AS viewed"
saveview Mine
check "a view of a new query says it is not kept between sessions" \
  "[ \$(logged \"View 'Mine' is kept only until the Data Browser closes\") = 1 ]"
check "the program lives on after the notice" alive
close

# The folder tree scrolled by the wheel: a click acts on the row under the
# pointer. With the system folders the tree grows past the pane, which
# shows 9 rows of 20 pixels from y 108; each click follows a wheel to the
# end, so that the last row is the bottom one.
start --flags 1 --data "$work/tree" # a folder script of its own: every folder closed
xdotool windowsize "$win" 1000 400
sleep 0.8
wheel() { xdotool mousemove 200 200 click --repeat 25 --delay 60 5; sleep 0.8; }
click 23 108 # "General" opens: 10 rows
wheel        # rows 1 to 9 shown
click 41 188 # its "Quillon Log Reports" (row 5) opens: 16 rows
wheel        # rows 7 to 15
click 23 268 # "Quillon sample" (row 15) opens to its two libraries
wheel        # rows 9 to 17
click 41 248 # "Acme Library" (row 16) opens to its two reports
wheel        # rows 11 to 19
click 41 268 # "Globex Library" (row 19) opens past the shown rows
wheel        # rows 13 to 21
shot 3-tree-scrolled
runs=$(logged 'rows returned by report')
double 120 248 # Globex's "Open Orders" (row 20)
shot 4-tree-double-click
check "the double click runs the report under the pointer" \
  "[ \$(logged \"2 rows returned by report 'Open Orders'\") = 1 ]"
check "and no other" "[ \$(logged 'rows returned by report') = $((runs + 1)) ]"
check "and no dialog of another report is up" \
  "! xdotool search --onlyvisible --name '^Log Select$' >/dev/null"
box=$(xdotool search --onlyvisible --name '^Log Select$' | tail -1)
[ -n "$box" ] && xdotool windowactivate --sync "$box" key Escape && sleep 1
# A view of a named query is kept: no notice, and it is in the views file.
saveview Kept
check "a view of a named query says nothing of its keeping" \
  "[ \$(logged 'is kept only until the Data Browser closes') = 1 ]"

# A runaway query with results that can be edited: its Query box is up, and
# Escape interrupts it; the frame is used on.
newquery
run "WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) SELECT COUNT(*) FROM r"
query=$(waitwin "^Query$")
shot 5-runaway
check "a runaway query's Query box is up" "[ -n '$query' ]"
[ -n "$query" ] && xdotool windowactivate --sync "$query"
xdotool key Escape
for _ in $(seq 30); do [ "$(logged 'The query was cancelled.')" -ge 1 ] && break; sleep 0.1; done
check "Escape interrupts it with the program's message" \
  "[ \$(logged 'The query was cancelled. Nothing was changed.') = 1 ]"
ok
run "SELECT 'after' AS used_on"
check "the frame is used on" \
  "grep -q \"1 rows returned by report 'SELECT 'after' AS used_on'\" '$work/browser.log'"
close
check "and the named query's view was written" "grep -q -a Kept '$work/tree/sample.eqo'"
check "without a sanitizer's report" \
  "! grep -q -e 'ERROR: AddressSanitizer' -e 'runtime error' '$work/browser.log'"
grep -v XDG_RUNTIME_DIR "$work/browser.log" | tail -8
exit $fail
