#!/bin/bash
# A user prints a 200-row result: pages 2 to 3, landscape with 1" margins
# and "Page %PageNo" under each page, all through the windows under an X
# server with openbox, driven by xdotool. Before it a long print of another
# library's orders is cancelled in the progress dialog; after it the
# preview of all pages shows page 1 and steps to page 2. Without a system printer the
# pages go to print.pdf in the data folder.
#   print_user_path.sh BUILD_BIN_DIR DISPLAY OUT_DIR
set -u
bin=$1
export DISPLAY=$2
out=$3
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share
mkdir -p "$out"
"$bin/reportbrowser_seed" "$work/sample.db" || exit 1
# Acme's "Open Orders" gets 200 rows, Globex's 12002 for the long print.
sqlite3 "$work/sample.db" "
  WITH RECURSIVE n(i) AS (SELECT 6 UNION ALL SELECT i + 1 FROM n WHERE i < 202)
    INSERT INTO Orders SELECT i, 'Customer ' || i, i * 10, '2026-04-01 10:00:00', 100 FROM n;
  WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 12999)
    INSERT INTO Orders SELECT i, 'Bulk ' || i, i, '2026-05-01 10:00:00', 110 FROM n;" || exit 1
fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; fi; }
shot() { sleep 0.8; import -window root "$out/print-user-$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.7; }
double() { xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1; sleep "${3:-2}"; }
retype() { click "$1" "$2"; xdotool key ctrl+a; xdotool type -- "$3"; }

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
click 73 138                 # "Quillon sample" opens
click 91 177                 # "Globex Library" opens
double 176 197 14            # its "Open Orders" runs: 12002 rows
click 80 48                  # File
click 112 161                # Print...
xdotool key Return           # OK prints all pages
sleep 1.5
shot 1-progress
progress=$(xdotool search --onlyvisible --name "^Printing$" 2>/dev/null | head -1)
check "the progress dialog shows while printing" "[ -n '$progress' ]"
click 608 449                # Cancel
sleep 1.5
shot 2-cancelled
check "Cancel ends the print and its dialog" \
  "[ -z \"\$(xdotool search --onlyvisible --name '^Printing$' 2>/dev/null)\" ]"
check "the cancelled print leaves no file" "! test -e '$XDG_DATA_HOME/reportbrowser/print.pdf'"

click 91 158                 # "Acme Library" opens
double 176 177 4             # its "Open Orders" runs: 200 rows
click 80 48                  # File
click 112 161                # Print...
xdotool key alt+g            # Page(s)
mnemonic() { xdotool key "alt+$1"; sleep 0.4; xdotool type -- "$2"; sleep 0.4; }
mnemonic f 2                 # From
mnemonic t 3                 # To
shot 3-pages
xdotool key alt+u            # Page Setup..., on its Layout page
sleep 1.5
# The sheet opens centred on the print dialog; the points below are the
# sheet's own, from its frame's top left corner.
sheet=$(xdotool search --onlyvisible --name "^Page Setup$" 2>/dev/null | head -1)
dialog=$(xdotool search --onlyvisible --name "Result Set$" 2>/dev/null | head -1)
centre() {  # the client area's centre on the screen
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /^ *Width/ {w = $NF} /^ *Height/ {h = $NF} END {print x + int(w / 2), y + int(h / 2)}'
}
read -r scx scy <<<"$(centre "$sheet")"
read -r dcx dcy <<<"$(centre "$dialog")"
check "the sheet is centred on the print dialog ($scx,$scy / $dcx,$dcy)" \
  "[ \$(( scx - dcx )) -ge -2 ] && [ \$(( scx - dcx )) -le 2 ] && [ \$(( scy - dcy )) -ge -2 ] && [ \$(( scy - dcy )) -le 2 ]"
X=$(xwininfo -id "$sheet" | sed -n 's/.*Absolute upper-left X: *//p')
Y=$(xwininfo -id "$sheet" | sed -n 's/.*Absolute upper-left Y: *//p')
extents=$(xprop -id "$sheet" _NET_FRAME_EXTENTS | sed 's/.*= //')
sx=$(( X - $(echo "$extents" | cut -d, -f1) ))
sy=$(( Y - $(echo "$extents" | cut -d, -f3) ))
echo "sheet at $X,$Y ($extents): $sx,$sy" >"$out/print-user-sheet-at.txt"
sclick() { click $(( $1 + sx )) $(( $2 + sy )); }
sretype() { retype $(( $1 + sx )) $(( $2 + sy )) "$3"; }
xdotool key alt+a            # Landscape
for y in 101 134 167 199; do sretype 330 "$y" '1"'; done  # Top, Bottom, Left, Right
sclick 330 101
shot 4-layout
sclick 157 43                # the Text page
sclick 178 83                # Element
sclick 145 146               # "Page number"
sretype 200 169 'Page %PageNo'
shot 5-text
sclick 505 127               # OK
xdotool key Return           # OK prints
sleep 4
shot 6-printed
check "no question about the orientation" "! grep -q 'orientation' '$work/browser.log'"

click 80 48                  # File
click 112 161                # Print...
xdotool key alt+a            # All pages
xdotool key alt+v            # Print Preview
sleep 2.5
shot 7-preview-page1
click 188 103                # Next Page (the preview covers both panes)
sleep 1.5
shot 8-preview-page2
xdotool key Escape
sleep 1
# The PDF file is complete once the job's printer context goes with the browser.
xdotool windowactivate --sync "$win"
xdotool key alt+F4
for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
pdf=$XDG_DATA_HOME/reportbrowser/print.pdf
check "the browser closed" "! kill -0 $pid 2>/dev/null"
check "a PDF file was printed" "test -s '$pdf'"
pages=$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
size=$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Page size: *\([0-9]*\) x \([0-9]*\).*/\1 \2/p')
check "it has two pages" "[ '$pages' = 2 ]"
check "its pages are landscape" "[ \$(echo $size | cut -d' ' -f1) -gt \$(echo $size | cut -d' ' -f2) ]"
pdftotext -f 1 -l 1 -layout "$pdf" "$out/print-user-p1.txt" 2>/dev/null
pdftotext -f 2 -l 2 -layout "$pdf" "$out/print-user-p2.txt" 2>/dev/null
check "the first is numbered \"Page 2\"" "grep -q 'Page 2' '$out/print-user-p1.txt'"
check "the second is numbered \"Page 3\"" "grep -q 'Page 3' '$out/print-user-p2.txt'"
# The rows of page 1 are not printed; page 2 goes on where page 1 ended and
# page 3 where page 2 ended.
first=$(grep -o 'Rows [0-9]* to [0-9]*' "$out/print-user-p1.txt" | head -1)
second=$(grep -o 'Rows [0-9]* to [0-9]*' "$out/print-user-p2.txt" | head -1)
echo "page 2: $first; page 3: $second"
from2=$(echo "$first" | awk '{print $2}'); to2=$(echo "$first" | awk '{print $4}')
from3=$(echo "$second" | awk '{print $2}')
check "page 2 does not start at row 1" "[ -n '$from2' ] && [ '$from2' -gt 1 ]"
check "page 3 starts after page 2" "[ -n '$from3' ] && [ '$from3' = \$(( $to2 + 1 )) ]"
check "page 2 holds its first row" "grep -q \"Customer $(( from2 + 2 )) \" '$out/print-user-p1.txt'"
check "page 3 holds its first row" "grep -q \"Customer $(( from3 + 2 )) \" '$out/print-user-p2.txt'"
check "page 1's rows are not printed" "! grep -q 'Initech' '$out/print-user-p1.txt'"
exit $fail
