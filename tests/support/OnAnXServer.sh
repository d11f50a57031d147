#!/bin/sh
# Runs a test program on an X server of its own with a window manager, as a desktop shows the
# windows: frames, focus, stacking and close requests come from the manager, and the clicks
# the tests give through xdotool arrive as a person's do. Usage:
#   OnAnXServer.sh <test program> [its arguments...]
# Ends with 77 (the test is skipped) when the X server, the window manager or xdotool is missing.
set -eu
for tool in Xvfb openbox xdotool xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (scripts/install-deps installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
server=""
manager=""
trap 'kill $manager $server 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/home"

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>/dev/null &
server=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
display=$(cat "$work/display")
[ -n "$display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$display"

# The manager's own defaults, not a person's settings.
HOME="$work/home" openbox --sm-disable >/dev/null 2>&1 &
manager=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "openbox did not start"; exit 1; }

QT_QPA_PLATFORM=xcb TAVREL_TEST_ON_X=1 "$@"
