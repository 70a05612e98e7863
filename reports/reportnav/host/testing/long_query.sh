#!/bin/bash
# A long read-only query in the Data Browser, as a user meets it: a private
# PostgreSQL cluster with the sample repository, reportbrowser logged in
# through its password dialog (results read-only, the hosts' default)
# under an X server with openbox, driven by xdotool. In File > New SQL
# Query "SELECT pg_sleep(60), 1" runs: the Query box paints with its
# Cancel, the frame repaints what a moved window uncovers, Escape ends the
# statement on the server with the program's message; the Cancel button
# does the same; a WITH that deletes is refused in the program's words and
# deletes nothing; a text that takes an advisory key 1500 times leaves it
# free; a short query still brings its rows; a semicolon in a comment, a
# literal or a quoted name ends no statement, two statements are refused.
# Then with results that can be edited (--flags 1): the same long query's
# Query box paints, Escape and Cancel end the statement on the server, and
# the frame is used on and closes.
#   long_query.sh BUILD_BIN_DIR DISPLAY OUT_DIR
set -u
bin=$1
export DISPLAY=$2
out=$3
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share
mkdir -p "$out"
fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; fi; }
shot() { sleep 0.5; "$bin/reportnav_screen_shot" "$out/long-$1.png"; }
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
gone() {  # gone NAME SECONDS: no visible window of that title within the time
  for _ in $(seq $(($2 * 10))); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
logged() { grep -c -F "$1" "$work/browser.log"; }
mkfifo "$work/keep"
"$bin/reportbrowser_pg_seed" "$work/connection" <"$work/keep" >"$work/cluster.log" 2>&1 &
cluster=$!
exec 7>"$work/keep"
pid=
trap 'kill $pid 2>/dev/null; exec 7>&-; wait $cluster 2>/dev/null' EXIT
for _ in $(seq 120); do [ -s "$work/connection" ] && break; sleep 0.5; done
[ -s "$work/connection" ] || { echo "FAILED: no cluster"; cat "$work/cluster.log"; exit 1; }
{ read -r source; read -r user; read -r password; read -r ODBCSYSINI; read -r ODBCINSTINI;
  read -r ODBCINI; read -r schema; } <"$work/connection"
export ODBCSYSINI ODBCINSTINI ODBCINI
socket=$(sed -n 's/^Servername=//p' "$ODBCINI" | head -1)
sql() {
  PGPASSWORD=$password PGOPTIONS="-c search_path=$schema" \
    psql -h "$socket" -U "$user" -d "$source" -Atc "$1"
}
# What the browser's backend runs now ("idle" when nothing).
running() {
  sql "SELECT COALESCE(MAX(CASE WHEN state = 'active' THEN query END), 'idle') FROM
       pg_stat_activity WHERE usename = current_user AND pid <> pg_backend_pid()
       AND backend_type = 'client backend'"
}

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
# run TEXT: the editor's text replaced by TEXT, then its Execute button.
run() {
  xdotool windowmove "$editor" 100 400
  xdotool windowactivate --sync "$editor"
  click 300 480
  xdotool key ctrl+a
  xdotool type --delay 10 "$1"
  click 174 415                  # the tool bar's third button: Execute query
}
# ok: the box with the run's message answered.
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

run "SELECT pg_sleep(60), 1"
sleep 1.5
shot 1-running
query=$(waitwin "^Query$")
check "the Query box is up while the statement runs" "[ -n '$query' ]"
check "the server runs the statement" "[[ \"\$(running)\" == FETCH* ]]"
xdotool windowmove "$editor" 600 500   # what it covered of the frame must repaint
sleep 1.5
shot 2-frame-repainted
xdotool windowactivate --sync "$query"
start=$(date +%s)
xdotool key Escape
for _ in $(seq 30); do [ "$(logged 'The query was cancelled.')" -ge 1 ] && break; sleep 0.1; done
check "Escape ends the run with the program's message" "[ \$(logged 'The query was cancelled. Nothing was changed.') = 1 ]"
check "within two seconds" "[ \$((\$(date +%s) - start)) -le 2 ]"
check "the server no longer runs it" "[ \"\$(running)\" = idle ]"
shot 3-cancelled
ok
check "the Query box closed" "gone '^Query\$' 3"

run "SELECT pg_sleep(60), 1"
sleep 1.5
query=$(waitwin "^Query$")
eval "$(xdotool getwindowgeometry --shell "$query")"
click $((X + 190)) $((Y + 57))  # its Cancel button
for _ in $(seq 50); do [ "$(logged 'The query was cancelled. Nothing was changed.')" -ge 2 ] && break; sleep 0.2; done
check "Cancel ends the run as well" "[ \$(logged 'The query was cancelled. Nothing was changed.') = 2 ]"
check "the server no longer runs it either" "[ \"\$(running)\" = idle ]"
ok

before=$(sql "SELECT COUNT(*) FROM qnQuery")
run "WITH x AS (DELETE FROM qnQuery RETURNING 1) SELECT * FROM x"
sleep 1
shot 4-refused
check "a WITH that deletes is refused in the program's words" \
  "[ \$(logged 'The query was not run: the results are read-only') = 1 ]"
check "without the server's raw text" \
  "! grep -q -e 'ODBC State' -e 'cannot execute SELECT' '$work/browser.log'"
check "and deletes nothing" "[ \"\$(sql 'SELECT COUNT(*) FROM qnQuery')\" = '$before' ]"
ok

run "SELECT COUNT(pg_advisory_lock(4711)) FROM generate_series(1, 1500)"
sleep 2
check "the text that takes a key 1500 times ran" \
  "grep -q \"1 rows returned by report 'SELECT COUNT(pg_advisory_lock\" '$work/browser.log'"
check "and the key is free afterwards" \
  "[ \"\$(sql 'SELECT pg_try_advisory_lock(4711)')\" = t ]"

run "SELECT q.Name, s.slept FROM (SELECT pg_sleep(2) AS slept) s, qnQuery q"
sleep 4
shot 5-rows
check "a short query brings its rows" "grep -q 'rows returned by report' '$work/browser.log'"

run "SELECT 'one;' AS \"a;b\" -- a note; with a semicolon"
sleep 1.5
check "a semicolon in a comment, a literal or a quoted name ends no statement" \
  "grep -q \"1 rows returned by report 'SELECT 'one;'\" '$work/browser.log'"
run "SELECT 1 AS one; SELECT 2 AS two"
sleep 1
check "two statements are still refused" \
  "[ \$(logged 'The query was not run: the results are read-only') = 2 ]"
ok

xdotool windowactivate --sync "$win"
xdotool key alt+F4
for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
check "the frame closed" "! kill -0 $pid 2>/dev/null"

# With results that can be edited (--flags 1) the runaway query is stopped
# the same way, and the frame is used on.
"$bin/reportbrowser" --postgres "$source" --user "$user" --data "$work/data" --flags 1 \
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
cancels=$(logged 'The query was cancelled.')
run "SELECT pg_sleep(60), 2"
sleep 1.5
shot 6-editable-running
query=$(waitwin "^Query$")
check "editable: the Query box is up while the statement runs" "[ -n '$query' ]"
check "editable: the server runs the statement" "[[ \"\$(running)\" == *'pg_sleep(60), 2'* ]]"
xdotool windowactivate --sync "$query"
start=$(date +%s)
xdotool key Escape
for _ in $(seq 30); do [ "$(logged 'The query was cancelled.')" -gt "$cancels" ] && break; sleep 0.1; done
check "editable: Escape ends the run with the program's message" \
  "[ \$(logged 'The query was cancelled. Nothing was changed.') = $((cancels + 1)) ]"
check "editable: within two seconds" "[ \$((\$(date +%s) - start)) -le 2 ]"
check "editable: the server no longer runs it" "[ \"\$(running)\" = idle ]"
ok
check "editable: the Query box closed" "gone '^Query\$' 3"
run "SELECT pg_sleep(60), 3"
sleep 1.5
query=$(waitwin "^Query$")
eval "$(xdotool getwindowgeometry --shell "$query")"
click $((X + 190)) $((Y + 57)) # its Cancel button
sleep 1
check "editable: Cancel ends the run as well" \
  "[ \$(logged 'The query was cancelled. Nothing was changed.') = $((cancels + 2)) ]"
check "editable: the server no longer runs it either" "[ \"\$(running)\" = idle ]"
ok
run "SELECT 'after' AS used_on"
sleep 1.5
shot 7-editable-used-on
check "editable: the frame is used on" \
  "grep -q \"1 rows returned by report 'SELECT 'after' AS used_on'\" '$work/browser.log'"
xdotool windowactivate --sync "$win"
xdotool key alt+F4
for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
check "editable: the frame closed" "! kill -0 $pid 2>/dev/null"
check "without a sanitizer's report" \
  "! grep -q -e 'ERROR: AddressSanitizer' -e 'runtime error' '$work/browser.log'"
grep -v XDG_RUNTIME_DIR "$work/browser.log" | tail -8
exit $fail
