#!/bin/bash
# The report designer from the program under a real X server (1280x1024)
# with a window manager, driven by xdotool: the rich sample model, Tools >
# Report Builder, New, Activity and ">", the section's property tree with
# Number and the "Owner" UDP ticked, Save As, close, then the recent entry
# under Report Builder runs the template (mode 1). Screenshots go to SHOTS.
#
#   DISPLAY=:50 designer_user_path.sh BUILD_DIR WORK_DIR SHOTS_DIR
set -euo pipefail
build=$1
work=$2
shots=$3
rm -rf "$work"
mkdir -p "$work/config" "$work/home" "$shots"
"$build/bin/make_samples" "$work/samples" > /dev/null
cp "$work/samples/rich-sample-model.xv1" "$work/rich.xv1"

shot() { import -window root "$shots/$1.png"; }
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1}"; }

XDG_CONFIG_HOME="$work/config" HOME="$work/home" ASAN_OPTIONS=detect_leaks=0 \
  "$build/bin/modelstudio" "$work/rich.xv1" > "$work/modelstudio.log" 2>&1 &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT
xdotool search --sync --onlyvisible --name 'rich.xv1' > /dev/null
sleep 3

# Tools > Report Builder > Report Builder...; the first start asks for the
# preferences and the report folder.
click 404 27
click 457 48
xdotool mousemove 660 48; sleep 0.3
click 686 48 5
for _ in 1 2; do xdotool key Return; sleep 3; done
shot browser
click 795 403 4          # New
shot editor
click 438 495 0.8        # Activity
click 640 602 3          # >
shot section_added
xdotool mousemove 753 551 click --repeat 2 --delay 120 1; sleep 3
click 500 467            # tick Number
xdotool mousemove 620 600 click 5 click 5 click 5 click 5; sleep 1
click 479 611            # open the UDP group
click 520 629            # tick Owner
shot property_tree
xdotool key Escape; sleep 1
shot columns
click 358 386            # File
click 398 472 2.5        # Save As
xdotool key ctrl+a
xdotool type --delay 30 "$work/Activities.jxr"
xdotool key Return; sleep 2.5
test -s "$work/Activities.jxr"
click 932 367 2          # close the editor
click 795 563 2          # close the browser
click 404 27 1.2
xdotool mousemove 457 48; sleep 1.2
shot recent_entry
xdotool mousemove 690 48; sleep 0.3
click 712 71 5           # the recent template runs
shot recent_run
test -s "$work/Activities/Activities.htm"
echo "user path done"
