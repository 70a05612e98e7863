#!/bin/bash
# The designer's main road under a real X server with a window manager,
# driven by xdotool as a user does: New, pick "Orders", ">", tick two
# properties and untick one, drag a column above another, Save As "T1" with
# the first filter, close, Edit "T1", Run (HTML), close, Run from the
# browser as RTF. The template file, the two runs' documents and what the
# host logged are checked; screenshots go to OUT_DIR.
#
#   user_path.sh BUILD_BIN_DIR DISPLAY OUT_DIR
set -u
bin=$1
export DISPLAY=$2
shots=$3
work=$(mktemp -d)
mkdir -p "$work/app" "$work/rep" "$shots"
log="$work/host.log"
: > "$log"
fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; fi; }

shot() { import -window root "$shots/$1.png"; }
# The reported position of a window (the same reference for every offset).
origin() {
  local w
  w=$(timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -1)
  [ -n "$w" ] || { echo "FAILED: no window \"$1\""; exit 1; }
  eval "$(xdotool getwindowgeometry --shell "$w")"
  OX=$X
  OY=$Y
}
click() { xdotool mousemove $((OX + $1)) $((OY + $2)) click "${3:-1}"; sleep "${4:-0.6}"; }
gone() { for _ in $(seq 50); do xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0; sleep 0.2; done; return 1; }

"$bin/rptdesigner_host" --appdata "$work/app" --reports "$work/rep" --log "$log" \
  > "$work/host.out" 2>&1 &
host=$!
trap 'kill $host 2>/dev/null; rm -rf "$work"' EXIT

# The browser; New opens the editor.
origin '^Report Templates$'
sleep 1
shot browser
BX=$OX
BY=$OY
click 416 19 1 2

# The editor: "Orders" and ">" add a section; a double click on its line
# opens the Properties sheet.
origin '^Yembra - '
EX=$OX
EY=$OY
click 95 80
click 298 205
click 432 162 1 0.2
click 432 162 1 1.5
origin '^Properties$'
SX=$OX
SY=$OY
# Expand the object's root, tick Number, Date and Amount, untick Amount.
click 33 42
click 125 59 1 0.5
click 125 77 1 0.5
click 125 95 1 0.5
shot sheet_ticked
click 125 95 1 0.8
shot editor_with_sheet
xdotool key Escape
sleep 0.6
# Drag "Date" above "Number".
OX=$EX
OY=$EY
xdotool mousemove $((EX + 432)) $((EY + 221)) mousedown 1
sleep 0.3
for dy in 214 207 200; do xdotool mousemove $((EX + 432)) $((EY + dy)); sleep 0.2; done
xdotool mouseup 1
sleep 0.8
shot editor_dragged
# The context menus of a column and of the document line.
click 432 221 3 1.5
shot menu_item
xdotool key Escape
sleep 0.5
click 432 62 3 1.5
shot menu_document
xdotool key Escape
sleep 0.5
# Save As "T1" with the first filter, then Exit.
xdotool key alt+f
sleep 0.5
xdotool key a
sleep 1.5
origin 'Save As$'
xdotool key ctrl+a
xdotool type T1
xdotool key Return
sleep 1.5
xdotool key alt+f
sleep 0.5
xdotool key x
gone '^Yembra - '
sleep 1

# Edit "T1" again, Run it as HTML, Exit.
OX=$BX
OY=$BY
click 28 16 1 0.3
xdotool key Down
sleep 0.3
shot browser_t1
click 416 49 1 2
origin '^Yembra - '
shot editor_t1
xdotool key alt+f
sleep 0.5
xdotool key r
sleep 4
shot after_html_run
xdotool key alt+f
sleep 0.5
xdotool key x
gone '^Yembra - '
sleep 1

# Run "T1" from the browser with RTF chosen in "Output Type:".
OX=$BX
OY=$BY
click 28 16 1 0.3
xdotool key Down
sleep 0.3
click 213 224 1 0.6
xdotool key Down
sleep 0.3
xdotool key Return
sleep 0.5
shot browser_rtf
click 416 107 1 4
shot after_rtf_run
# Close the browser.
xdotool key Escape
status=
for _ in $(seq 50); do kill -0 $host 2>/dev/null || break; sleep 0.2; done
if ! kill -0 $host 2>/dev/null; then
  wait $host
  status=$?
fi
cat "$log"
check "the host ended with status 0" "[ '$status' = 0 ]"
check "the template was saved as T1" "test -s '$work/rep/T1.jxr'"
check "the HTML run asked for HTML records" "grep -q '^record set: asked 1, JXROutputType 1' '$log'"
check "the HTML run opened its document" "grep -qx 'opened: $work/rep/T1/T1.htm' '$log' && test -s '$work/rep/T1/T1.htm'"
check "the RTF run asked for RTF records" "grep -q '^record set: asked 2, JXROutputType 2' '$log'"
check "the RTF run opened its document" "grep -qx 'opened: $work/rep/T1/T1.rtf' '$log' && test -s '$work/rep/T1/T1.rtf'"
check "the designer ended" "grep -q '^StartJXR: 1,' '$log'"
exit $fail
