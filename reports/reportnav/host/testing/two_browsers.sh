#!/bin/bash
# Two reportbrowser processes on one PostgreSQL repository, as two users
# reach it: a private cluster with the sample repository, both browsers
# logged in through their password dialogs under an X server with openbox,
# driven by xdotool. Each stores a query of its own in the folder "Mine"
# with Query Save, the two saves confirmed one right after the other; the
# repository then holds both, and the first browser started again lists
# the second's query.
#   two_browsers.sh BUILD_BIN_DIR DISPLAY OUT_DIR
set -u
bin=$1
export DISPLAY=$2
out=$3
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share
mkdir -p "$out"
fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; fi; }
shot() { sleep 0.8; import -window root "$out/two-$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.8; }
waitwin() {  # waitwin NAME [NOT...]: a visible window of that title (none of NOT)
  local w= name=$1
  shift
  # Up to 30 s: under the sanitizers on a loaded machine a window can take
  # longer than 10 s to come up.
  for _ in $(seq 120); do
    w=$(xdotool search --onlyvisible --name "$name" 2>/dev/null |
        grep -vxF -f <(printf '%s\n' none "$@") | tail -1)
    [ -n "$w" ] && break
    sleep 0.25
  done
  echo "$w"
}
# placed WIN X Y W H: moved until it stands still where it was put (the
# window manager may place a window again a moment after the first move).
placed() {
  local at= now
  for _ in $(seq 10); do
    xdotool windowmove "$1" "$2" "$3" windowsize "$1" "$4" "$5"
    sleep 0.8
    now=$(xdotool getwindowgeometry "$1" | tr -d '\n')
    [ "$now" = "$at" ] && break
    at=$now
  done
}
# focused WIN: the window active, so that the keys typed next go to it.
focused() { xdotool windowactivate --sync "$1"; sleep 0.3; }
# The cluster lives while the helper's standard input is open.
mkfifo "$work/keep"
"$bin/reportbrowser_pg_seed" "$work/connection" <"$work/keep" >"$work/cluster.log" 2>&1 &
cluster=$!
exec 7>"$work/keep"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; exec 7>&-; wait $cluster 2>/dev/null' EXIT
for _ in $(seq 120); do [ -s "$work/connection" ] && break; sleep 0.5; done
[ -s "$work/connection" ] || { echo "FAILED: no cluster"; cat "$work/cluster.log"; exit 1; }
{ read -r source; read -r user; read -r password; read -r ODBCSYSINI; read -r ODBCINSTINI;
  read -r ODBCINI; } <"$work/connection"
export ODBCSYSINI ODBCINSTINI ODBCINI

# start NAME X Y: a browser with its own data folder, logged in, placed.
start() {
  "$bin/reportbrowser" --postgres "$source" --user "$user" --data "$work/data-$1" \
    >>"$work/browser-$1.log" 2>&1 &
  pids+=($!)
  local login
  login=$(waitwin "^Repository Login$")
  [ -n "$login" ] || { echo "FAILED: no login dialog for $1"; fail=1; return; }
  focused "$login"
  xdotool type --delay 20 "$password"
  xdotool key Return
  local w
  w=$(waitwin "^Data Browser$" "${wins[@]}")
  [ -n "$w" ] || { echo "FAILED: no Data Browser $1"; fail=1; return; }
  wins+=("$w")
  sleep 1.5
  placed "$w" "$2" "$3" 620 820
  eval "win_$1=$w"
}
# save NAME X Y QUERY: New SQL Query, a select typed, Query Save as QUERY
# in "Mine", left at the question 6128 (new folder).
editor_save() {
  local w
  eval "w=\$win_$1"
  xdotool windowactivate --sync "$w"
  xdotool key --delay 150 alt+f q
  local e
  e=$(waitwin "^New SQL Query$")
  [ -n "$e" ] || { echo "FAILED: no editor in $1"; fail=1; return; }
  placed "$e" "$2" "$3" 560 300
  focused "$e"
  xdotool type --delay 20 "select OrderId, Amount from Orders where Amount > $5"
  click $(($2 + 131)) $(($3 + 15))   # the tool bar's fifth button: Save changes
  local s
  s=$(waitwin "^Query Save$" "${saves[@]}")
  [ -n "$s" ] || { echo "FAILED: no Query Save in $1"; fail=1; return; }
  saves+=("$s")
  focused "$s"
  xdotool type --delay 30 "Mine"
  xdotool key Tab
  xdotool type --delay 30 "$4"
  xdotool key Return            # OK: "Create new folder 'Mine'?" comes up
  # The question has the browser's title: a window of that title that is
  # neither a browser nor the other browser's question.
  local q
  q=$(waitwin "^Data Browser$" "${wins[@]}" "${questions[@]}")
  [ -n "$q" ] || { echo "FAILED: no question in $1"; fail=1; return; }
  questions+=("$q")
  eval "question_$1=$q"
}
# gone WIN: up to 30 s for the window to go.
gone() {
  for _ in $(seq 120); do
    xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
    sleep 0.25
  done
  return 1
}
wins=()
saves=()
questions=()
start A 10 30
start B 650 30
shot 1-two-browsers
editor_save A 20 500 "From A" 100
shot 2-a-asks
editor_save B 660 500 "From B" 200
shot 3-b-asks
# Both questions are open: Yes in A, then at once Yes in B.
focused "$question_A"
xdotool key Return
focused "$question_B"
xdotool key Return
check "A's question answered" "gone $question_A"
check "B's question answered" "gone $question_B"
# Each save is in the repository once its question is answered; a loaded
# machine may take a while to commit it.
for _ in $(seq 60); do
  names=$("$bin/reportbrowser_pg_seed" --names "$work/connection")
  grep -qx 'From A' <<<"$names" && grep -qx 'From B' <<<"$names" && break
  sleep 0.5
done
shot 4-saved
echo "$names"
check "the repository holds A's query" "grep -qx 'From A' <<<\"\$names\""
check "the repository holds B's query" "grep -qx 'From B' <<<\"\$names\""
# A is closed as the window manager closes it and started again: it lists B's query.
xdotool windowactivate --sync "$win_A"
xdotool key alt+F4
for _ in $(seq 100); do kill -0 "${pids[0]}" 2>/dev/null || break; sleep 0.2; done
check "browser A closed" "! kill -0 ${pids[0]} 2>/dev/null"
wins=("$win_B")
start A 10 30
click 23 107                 # General opens
click 41 187                 # its Mine opens
sleep 1
shot 5-a-restarted
grep -h "rows returned\|error\|rror" "$work"/browser-*.log | tail -5
exit $fail
