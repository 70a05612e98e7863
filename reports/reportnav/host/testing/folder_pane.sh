#!/bin/bash
# View > Folders as a user meets it: reportbrowser on a fresh sample
# repository under an X server with openbox, driven by xdotool. Unticking
# Folders hides the folder pane (the report pane takes the whole width),
# ticking it again gives the pane back the width it had, and the width the
# profile keeps at the close is that width, not what the hidden pane had.
# Shift+F1's
# context-help mode takes the next click for help (the folder it lands on
# does not open); Escape leaves the mode.
#   folder_pane.sh BUILD_BIN_DIR DISPLAY OUT_DIR
# The window is placed at 10,30 and sized 1000x700. Screens go to OUT_DIR.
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
shot() { sleep 0.8; "$bin/reportnav_screen_shot" "$out/folders-$1.png"; }
alive() { kill -0 "$pid" 2>/dev/null; }
ini=$XDG_CONFIG_HOME/processmodeller/windows/tevro40.ini
start() {
  "$bin/reportbrowser" --sqlite "$work/sample.db" >>"$work/browser.log" 2>&1 &
  pid=$!
  win=
  for _ in $(seq 150); do
    win=$(xdotool search --onlyvisible --name "^Data Browser$" 2>/dev/null | head -1)
    [ -n "$win" ] && break
    sleep 0.2
  done
  [ -n "$win" ] || { echo "FAILED: no Data Browser window"; exit 1; }
  sleep 1.5
  xdotool windowmove "$win" 10 30 windowsize "$win" 1000 700
  sleep 1
}
close() {
  xdotool windowactivate --sync "$win"
  xdotool key alt+F4
  for _ in $(seq 100); do alive || break; sleep 0.2; done
  check "the frame closed" "! alive"
  wait "$pid"
  local status=$?
  check "with status 0" "[ $status = 0 ]"
}
folders() {  # View > Folders by its keys
  xdotool windowactivate --sync "$win"
  xdotool key --delay 200 alt+v f
  sleep 1
}
# stored N: the Nth value (from 1) of the frame's placement in the profile.
stored() {
  local line
  line=$(grep '^query output position=' "$ini" | head -1)
  echo "${line#*=}" | cut -d, -f"$1"
}
# column X Y0 Y1 PNG: "y r g b", one line a pixel of column X from Y0 to Y1.
column() {
  python3 - "$@" <<'PY'
import sys, zlib, struct
x, y0, y1, path = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
data = open(path, 'rb').read()
pos, idat = 8, b''
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b'IHDR': w, h, depth, ctype = struct.unpack('>IIBB', body[:10])
    if kind == b'IDAT': idat += body
    pos += 12 + n
raw = zlib.decompress(idat)
bpp = 4 if ctype == 6 else 3
stride = w * bpp
prev, off = bytearray(stride), 0
for y in range(min(y1, h - 1) + 1):
    f, line = raw[off], bytearray(raw[off + 1:off + 1 + stride]); off += 1 + stride
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0; b = prev[i]; c = prev[i - bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    prev = line
    if y >= y0: print(y, *prev[x * bpp:x * bpp + 3])
PY
}

# The folder pane's tree starts with the yellow icon of its first folder;
# with the pane hidden the report pane reaches the frame's left edge.
yellow_at() {  # yellow_at X Y PNG: the screen's pixel there is yellow
  local y r g b
  read -r y r g b < <(column "$1" "$2" "$2" "$3")
  [ "${r:-0}" -gt 180 ] && [ "${g:-0}" -gt 150 ] && [ "${b:-255}" -lt 120 ]
}

folder_icon() {  # folder_icon PNG: the first folder's icon is drawn
  local x y
  for x in 40 43 46; do for y in 106 109 112; do yellow_at $x $y "$1" && return 0; done; done
  return 1
}

start
shot 1-open
check "the folder pane shows at the start" "folder_icon '$out/folders-1-open.png'"
folders                       # unticked: the pane goes
shot 2-hidden
check "unticked, the folder pane is hidden" "! folder_icon '$out/folders-2-hidden.png'"
folders                       # ticked: the pane comes back
shot 3-shown
check "ticked, the folder pane shows again" "folder_icon '$out/folders-3-shown.png'"
close
width=$(stored 8)
check "the pane's width was kept (it is $width)" "[ '${width:-0}' -gt 200 ]"
check "the pane is kept shown" "[ '$(stored 9)' = 1 ]"

start
folders                       # unticked, then closed hidden
close
check "hidden, the pane's width is kept ($(stored 8))" "[ '$(stored 8)' = '$width' ]"
check "the pane is kept hidden" "[ '$(stored 9)' = 0 ]"

start                         # a new start shows the pane at its width
shot 4-restarted
check "restarted, the folder pane shows" "folder_icon '$out/folders-4-restarted.png'"
folders
folders
close
check "after off and on the pane's width is kept ($(stored 8))" "[ '$(stored 8)' = '$width' ]"

# Context help: the click after Shift+F1 asks for help and reaches no window.
general_open() { yellow_at 62 128 "$1"; }  # "General"'s first folder shows
start
xdotool windowactivate --sync "$win"
xdotool key shift+F1
sleep 0.5
xdotool mousemove 23 108 click 1  # the button of "General"
shot 9-help-click
check "in context help the click opens no folder" "! general_open '$out/folders-9-help-click.png'"
xdotool mousemove 23 108 click 1  # the mode is over: the click opens it
shot 10-after-help
check "after the help click the button works again" "general_open '$out/folders-10-after-help.png'"
xdotool mousemove 23 108 click 1  # closed again
sleep 0.5
xdotool key shift+F1
sleep 0.5
xdotool key Escape                # leaves the mode
sleep 0.5
xdotool mousemove 23 108 click 1
shot 11-escaped
check "Escape leaves context help: the click opens the folder" \
  "general_open '$out/folders-11-escaped.png'"
close
exit $fail
