#!/bin/sh
# Starts the program on an X server of its own, as a desktop does, until its project window
# has painted, and fails when the start loaded an OpenGL driver: the first window draws
# without one, and a driver costs a desktop's start tens of milliseconds and megabytes.
set -eu
program="$1"
work=$(mktemp -d)
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/config" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>/dev/null &
server=$!
deadline=$(( $(date +%s) + 60 ))
while [ ! -s "$work/display" ] && [ "$(date +%s)" -lt "$deadline" ]; do
  sleep 0.1
done
display=$(cat "$work/display")
[ -n "$display" ] || { echo "Xvfb did not start"; exit 1; }

# The loader names every library it initialises.
DISPLAY=":$display" QT_QPA_PLATFORM=xcb TAVREL_QUIT_WHEN_SHOWN=1 LD_DEBUG=files \
  XDG_CONFIG_HOME="$work/config" HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" \
  "$program" >"$work/out" 2>"$work/loader"
grep -q '^shown' "$work/out" || { echo "the project window was not shown"; tail -5 "$work/loader"; exit 1; }
if grep -E 'calling init: .*(_dri\.so|libGLX_mesa|libEGL_mesa|libgallium)' "$work/loader"; then
  echo "the start loaded an OpenGL driver"
  exit 1
fi
