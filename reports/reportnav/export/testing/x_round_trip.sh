#!/bin/bash
# Export and import as a user reaches them: reportbrowser on a fresh sample
# repository under an X server with openbox, driven by xdotool. A result
# gets a column hidden through its node's context menu, goes out as CSV
# (from that menu), HTML and a result-set file (File > Export...), comes
# back through File > Import..., and the imported result exported as CSV
# and HTML again must give the same files. Python's csv and html.parser
# read the files back.
#   x_round_trip.sh BUILD_BIN_DIR DISPLAY OUT_DIR
# The browser is placed at 60,40 and sized 1100x760 first (the folder rows
# are the ones user_path.sh uses). Screens go to OUT_DIR.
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
shot() { sleep 0.8; import -window root "$out/round-trip-$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.8; }
right() { xdotool mousemove "$1" "$2" click 3; sleep 0.8; }
double() { xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1; sleep 1.5; }
keys() { xdotool key --delay 150 "$@"; sleep 0.8; }
typed() { xdotool type --delay 40 "$1"; sleep 0.4; }
waitwin() {  # waitwin NAME: the id of the visible window of that title
  local w=
  # Up to 30 s: under the sanitizers on a loaded machine a window can take
  # longer than 10 s to come up.
  for _ in $(seq 120); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1)
    [ -n "$w" ] && break
    sleep 0.25
  done
  echo "$w"
}
# A click or key sent before a menu or dialog is mapped goes to the window
# under it: each step waits for the window it opens. menu_up waits for a
# popup menu of the browser to show: a window of its own that the window
# manager does not handle (override-redirect), and not a tool tip.
menu_up() {
  local w
  for _ in $(seq 120); do
    for w in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' || continue
      xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q TOOLTIP && continue
      sleep 0.3
      return 0
    done
    sleep 0.25
  done
  echo "FAILED: no menu showed ($1)"
  fail=1
  return 1
}
# typed_in TITLE TEXT: the dialog of that title up and focused, then the text.
typed_in() {
  local d
  d=$(waitwin "$1")
  [ -n "$d" ] || { echo "FAILED: no window '$1'"; fail=1; return 1; }
  xdotool windowactivate --sync "$d"
  sleep 0.3
  typed "$2"
}
# The file dialog has its name field focused: the whole path, then Return.
choose_file() {
  local d
  d=$(waitwin "$1")
  [ -n "$d" ] || { echo "FAILED: no file dialog '$1'"; fail=1; return; }
  xdotool windowactivate --sync "$d"
  keys ctrl+a
  typed "$2"
  keys Return
  sleep 1
}
# export LETTER FILE: the export dialog is open; the format whose name
# starts with LETTER, Export..., the file.
export_to() {
  typed_in "^Export from Data Browser$" "$1" || { shot "no-export-${2##*/}"; return; }
  [ -n "${3:-}" ] && shot "$3"
  keys Return
  choose_file "^Save As$" "$2"
}
# The File menu by the mouse (the browser stands at 60,40): its title,
# then the item's row.
file_menu() {
  xdotool windowactivate --sync "$win"
  click 79 48
  menu_up "File" || return
  click 118 "$1"
}
file_export() {
  file_menu 205               # Export...
  export_to "$@"
}

"$bin/reportbrowser" --sqlite "$work/sample.db" >>"$work/browser.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT
win=$(waitwin "^Data Browser$")
[ -n "$win" ] || { echo "FAILED: no Data Browser window"; exit 1; }
sleep 1.5
# The window manager may place the window again a moment after the first
# move: moved until it stands still where it was put.
at=
for _ in $(seq 10); do
  xdotool windowmove "$win" 60 40 windowsize "$win" 1100 760
  sleep 1
  now=$(xdotool getwindowgeometry "$win" | tr -d '\n')
  [ "$now" = "$at" ] && break
  at=$now
done
click 73 118                 # General opens
click 91 218                 # its Reports opens
double 165 237               # "By Customer" runs and asks for %Customer
typed_in "^Query Parameter$" ACME
keys Return
for _ in $(seq 120); do
  grep -q "rows returned by report 'By Customer'" "$work/browser.log" && break
  sleep 0.25
done
sleep 1
shot 1-result
# The result's node: its menu, Edit report format..., Customer hidden.
right 240 257
menu_up "the result's node"
shot 2-node-menu
click 400 267
sheet=$(waitwin "^Report Format")
check "the node's menu opens Report Format" "[ -n '$sheet' ]"
# The sheet opens where the window manager puts it: its points are taken
# from its own top left corner.
X=0 Y=0
[ -n "$sheet" ] && eval "$(xdotool getwindowgeometry --shell "$sheet")"
click $((X + 31)) $((Y + 71))    # Customer's check
shot 3-sheet
click $((X + 199)) $((Y + 297))  # OK
sleep 1
shot 4-formatted
# Export result set... from the node's menu: CSV.
right 240 257
menu_up "the result's node, again"
click 400 311
export_to C "$work/orig.csv" 5-export-dialog
check "CSV written from the node's menu" "test -s '$work/orig.csv'"
file_export H "$work/orig.htm"
check "HTML written" "test -s '$work/orig.htm'"
file_export B "$work/result.brs"
check "result-set file written" "test -s '$work/result.brs'"
# File > Import...: the result-set file comes back as the current result.
file_menu 227                # Import...
opened=no
typed_in "^Import to Data Browser$" B && opened=yes   # the source combo: "BRS file"
check "File > Import... opens" "[ $opened = yes ]"
shot 6-import-dialog
keys Return
choose_file "^Open$" "$work/result.brs"
sleep 1.5
shot 7-imported
file_export C "$work/imported.csv"
file_export H "$work/imported.htm"
read_csv='import sys, csv
for row in csv.reader(open(sys.argv[1], newline="", encoding="cp1252")): print(row)'
python3 -c "$read_csv" "$work/orig.csv" >"$work/orig.rows" 2>&1
python3 -c "$read_csv" "$work/imported.csv" >"$work/imported.rows" 2>&1
cat "$work/orig.rows"
check "the CSV file reads back as the result without Customer" \
  "head -1 '$work/orig.rows' | grep -q \"\\['Order', 'Amount', 'Ordered'\" && [ \$(wc -l <'$work/orig.rows') -eq 4 ]"
check "the imported result exports the same rows and columns" "cmp -s '$work/orig.csv' '$work/imported.csv'"
read_html='import sys, html.parser
class P(html.parser.HTMLParser):
  def __init__(s):
    super().__init__(); s.cell=None; s.rows=[]; s.title=""; s.intitle=False
  def handle_starttag(s, t, a):
    if t=="tr": s.rows.append([])
    if t in ("td","th"): s.cell=""
    if t=="title": s.intitle=True
  def handle_endtag(s, t):
    if t in ("td","th") and s.rows: s.rows[-1].append(s.cell.replace("\xa0"," ").strip()); s.cell=None
    if t=="title": s.intitle=False
  def handle_data(s, d):
    if s.cell is not None: s.cell+=d
    if s.intitle: s.title+=d
p=P(); p.feed(open(sys.argv[1], encoding="cp1252").read())
print(" ".join(p.title.split()))
for r in p.rows: print(r)'
python3 -c "$read_html" "$work/orig.htm" >"$work/orig.cells" 2>&1
python3 -c "$read_html" "$work/imported.htm" >"$work/imported.cells" 2>&1
cat "$work/orig.cells"
check "the HTML page holds the rows" "grep -q \"'999'\" '$work/orig.cells'"
# The title names the report, its time and rows; the folder the report ran
# from ("Reports : ") is not carried by the result-set file, so an imported
# result's title has none.
check "the imported result's page has the same title and cells" \
  "diff <(sed 1s/.*//p '$work/orig.cells') <(sed 1s/.*//p '$work/imported.cells') >/dev/null && [ \"\$(head -1 '$work/orig.cells' | sed 's/^.* : //')\" = \"\$(head -1 '$work/imported.cells')\" ]"
# The window manager closes the browser.
xdotool windowactivate --sync "$win"
xdotool key alt+F4
for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
check "the browser closed" "! kill -0 $pid 2>/dev/null"
tail -5 "$work/browser.log"
exit $fail
