#!/bin/bash
# Web publishing as a user reaches it: reportbrowser_web (the program with
# web publishing kept) on a fresh sample repository under an X server with
# openbox, driven by xdotool. A result is exported into a web page with the
# default template, the page goes into a new web site, shows under its
# template there, is opened in the page editor, loses an element and is
# saved; the written pages are read back with python3's html.parser.
#   web_user_path.sh BUILD_BIN_DIR DISPLAY OUT_DIR
# The browser is placed at 60,40 and sized 1100x760 first (the folder rows
# are the ones user_path.sh uses). Screens go to OUT_DIR.
set -u
bin=$1
export DISPLAY=$2
out=$3
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/share
mkdir -p "$out" "$work/pages" "$work/sites" "$XDG_DATA_HOME/reportbrowser"
# As installed: the shipped export style in the browser's data folder.
cp "$(dirname "$0")/../../resources/defaults/report_grid.etm" "$XDG_DATA_HOME/reportbrowser/"
# A template of the user's own, with its result lines under a heading.
cat >"$work/pages/orders_template.htm" <<'HTML'
<HTML><HEAD><TITLE>Orders</TITLE></HEAD>
<BODY>
<!--KW_TEMPLATE NAME="Orders Template" DESCRIPTION="The orders under a heading"-->
<H1>Orders</H1>
<!--KW_REPORT_LINES EXPORT_STYLE="report_grid.etm"-->
<!--/KW_REPORT_LINES-->
</BODY></HTML>
HTML
"$bin/reportbrowser_seed" "$work/sample.db" || exit 1
fail=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; fail=1; fi; }
shot() { sleep 0.8; import -window root "$out/web-$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep 0.8; }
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

"$bin/reportbrowser_web" --sqlite "$work/sample.db" >>"$work/browser.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT
win=$(waitwin "^Data Browser$")
[ -n "$win" ] || { echo "FAILED: no Data Browser window"; exit 1; }
sleep 1.5
xdotool windowmove "$win" 60 40 windowsize "$win" 1100 760
sleep 1
click 73 137                 # "Quillon sample" opens to its libraries
click 91 157                 # "Acme Library" opens to its report and model
double 176 177               # its "Open Orders" runs without a prompt
shot 1-result

# export NAME [TEMPLATE]: File > Export..., the "Web Page" format, the page
# NAME in the pages folder (a template file when given), site "Orders Site".
export_page() {
  xdotool windowactivate --sync "$win"
  keys alt+f o
  local d
  d=$(waitwin "^Export from Data Browser$")
  [ -n "$d" ] || { echo "FAILED: no export dialog"; fail=1; return; }
  typed W                    # the format combo: "Web Page"
  [ "$1" = Open_Orders ] && shot 2-export
  keys Return
  d=$(waitwin "^Web Page$")
  [ -n "$d" ] || { echo "FAILED: no Web Page dialog"; fail=1; return; }
  keys Tab ctrl+a            # title -> folder
  typed "$work/pages"
  keys Tab Tab ctrl+a        # -> HTML file
  typed "$1"
  if [ $# -gt 1 ]; then
    keys Tab Tab Tab space   # -> the template's "..."
    choose_file "Open" "$2"
    xdotool windowactivate --sync "$d"
    keys Tab                 # the template's "..." -> web site
  else
    keys Tab Tab Tab Tab     # -> web site
  fi
  typed "Orders Site"
  shot "3-web-page-$1"
  keys Return                # OK: the page is written
  sleep 1.5
  shot "4-view-question-$1"
  keys n                     # "View '...' in Web Browser?": No
  sleep 1
}
export_page Open_Orders
check "the page was written" "test -s '$work/pages/Open_Orders.htm'"
export_page orders2 "$work/pages/orders_template.htm"
check "the page of the template file was written" "test -s '$work/pages/orders2.htm'"

# Edit > Web Site...: a new site, both pages inserted.
xdotool windowactivate --sync "$win"
keys alt+e w
ed=$(waitwin "^Web Site Editor")
check "the site editor opened" "[ -n '$ed' ]"
xdotool windowmove "$ed" 150 120 windowsize "$ed" 900 560
sleep 0.8
xdotool windowactivate --sync "$ed"
keys alt+f n
ns=$(waitwin "^New Web Site$")
check "New Web Site opened" "[ -n '$ns' ]"
typed "Orders Site"
keys Tab
typed "$work/sites"
shot 5-new-site
keys Return
sleep 1
for p in Open_Orders orders2; do
  xdotool windowactivate --sync "$ed"
  keys alt+f i
  choose_file "Open" "$work/pages/$p.htm"
done
shot 6-site-tree
xdotool windowactivate --sync "$ed"
keys alt+f s 2>/dev/null
sleep 0.5

# Edit > Web Page...: the default template's page in the page editor; BODY
# and FONT opened at their marks, the template's description (the text
# row after KW_TEMPLATE) deleted, OK saves.
xdotool windowactivate --sync "$ed"
keys alt+e w
choose_file "Open" "$work/pages/Open_Orders.htm"
pe=$(waitwin "^/.*Open_Orders")
check "the page editor opened" "[ -n '$pe' ]"
shot 7-page-editor
cp "$work/pages/Open_Orders.htm" "$work/before.htm"
X=0 Y=0
[ -n "$pe" ] && eval "$(xdotool getwindowgeometry --shell "$pe")"
echo "page editor at $X,$Y" >"$out/web-page-editor-at.txt"
# Rows are 20 pixels high (the table icon's height and 4) from ER below the
# window's top; the expand glyphs stand 20 pixels further in per level.
er=${ER:-22}
mark() { click $((X + 22 + 20 * $1)) $((Y + er + 20 * $2)); }
row() { click $((X + 120)) $((Y + er + 20 * $1)); }
mark 1 3                     # BODY opens
mark 2 6                     # its result lines open
mark 3 7                     # their TABLE opens
shot 8-opened
row 9                        # the TR of the first data row
shot 9-selected
keys Delete
shot 10-deleted
click $((X + 467)) $((Y + 285))   # OK: the changed page asks for its file name
sleep 1
shot 11-save-as
keys Return                  # the proposed name: the page's own file
sleep 1
shot 12-replace
keys y                       # replace it
sleep 1.5
shot 13-saved
check "the page editor closed" "! xdotool search --onlyvisible --name '^/.*Open_Orders' >/dev/null 2>&1"
check "the site editor is in front again" "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = '$ed' ]"
python3 - "$work/before.htm" "$work/pages/Open_Orders.htm" "$work/pages/orders2.htm" <<'PY' || fail=1
import sys
from html.parser import HTMLParser
class Page(HTMLParser):
    def __init__(self):
        super().__init__(); self.tags = []; self.cells = []; self.cell = None; self.texts = []
        self.comments = []
    def handle_starttag(self, tag, attrs):
        self.tags.append(tag)
        if tag in ("td", "th"): self.cell = ""
    def handle_endtag(self, tag):
        if tag in ("td", "th") and self.cell is not None:
            self.cells.append(self.cell.strip()); self.cell = None
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
        elif data.strip(): self.texts.append(data.strip())
    def handle_comment(self, data): self.comments.append(data.strip())
def read(path):
    p = Page(); p.feed(open(path, encoding="cp1252", errors="replace").read()); return p
before, after, other = (read(a) for a in sys.argv[1:4])
# "Tabular" leaves a value repeated from the row above blank.
want = ["Order", "Customer", "Amount", "Ordered", "1", "ACME", "120", "2", "", "80", "3", "Initech", "300"]
fail = 0
def check(name, ok):
    global fail
    print(("ok: " if ok else "FAILED: ") + name); fail |= not ok
got = before.cells[:4] + [c for i, c in enumerate(before.cells[4:]) if i % 4 != 3]
check("the default template's page holds the result's cells " + repr(before.cells[:8]),
      got == want and len(before.cells) == 16 and before.cells[7].startswith("Sunday, March 1, 2026"))
if got != want: print("cells:", before.cells)
check("the template file's page holds them under its heading",
      other.cells == before.cells and "Orders" in other.texts)
# A TR does not own its content: its cells stay, at the table's level.
check("the saved page lost the deleted TR and kept every cell",
      after.tags.count("tr") == before.tags.count("tr") - 1 and after.cells == before.cells)
check("the saved page still has its template and page components",
      any(c.startswith("KW_TEMPLATE") for c in after.comments) and
      any(c.startswith("KW_PAGE") for c in after.comments))
sys.exit(1 if fail else 0)
PY
cp "$work/before.htm" "$out/web-Open_Orders-exported.htm"
cp "$work/pages/Open_Orders.htm" "$out/web-Open_Orders-saved.htm"
cp "$work/pages/orders2.htm" "$out/web-orders2.htm"
ls "$work/sites" >"$out/web-sites.txt" 2>&1
cp "$work/browser.log" "$out/web-browser.log"
exit $fail
