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
deadline=$(( $(date +%s) + 60 ))
while [ ! -s "$work/display" ] && [ "$(date +%s)" -lt "$deadline" ]; do
  sleep 0.05
done
display=$(cat "$work/display")
[ -n "$display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$display"

# The manager's own defaults, not a person's settings. On a busy machine (the whole suite at
# once, a fresh font cache) the manager may take many seconds to claim the screen, and now and
# then it ends before it does: it is waited for by the clock and started again when it ended.
manager_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}
for attempt in 1 2 3; do
  HOME="$work/home" openbox --sm-disable >"$work/openbox.log" 2>&1 &
  manager=$!
  deadline=$(( $(date +%s) + 60 ))
  while ! manager_ready && kill -0 "$manager" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ]; do
    sleep 0.05
  done
  manager_ready && break
  kill "$manager" 2>/dev/null || true
  wait "$manager" 2>/dev/null || true
done
manager_ready || { echo "openbox did not start"; tail -20 "$work/openbox.log"; exit 1; }

QT_QPA_PLATFORM=xcb TAVREL_TEST_ON_X=1 "$@"
