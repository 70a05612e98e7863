#!/usr/bin/env bash
# Starts the program headless in a fresh settings folder for a few seconds:
# it must still be running when it is stopped (124 from timeout).
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" HOME="$work/home" QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_CONFIG_HOME" "$HOME"
timeout -s TERM 8 "$program"
rc=$?
if [ "$rc" -ne 124 ]; then
  echo "modelstudio ended by itself with $rc" >&2
  exit 1
fi
# The start-up wrote the profile (TBDataRev) and the automation entries.
ls "$XDG_CONFIG_HOME/processmodeller/registry/"current_user* >/dev/null || exit 1
ls "$XDG_CONFIG_HOME/processmodeller/registry/"classes_root* >/dev/null || exit 1
