#!/bin/sh
# Makes docs/main-window.png: kalvern's main window as it starts, drawn on a
# private virtual X server.
#   scripts/screenshot.sh [kalvern executable] [output png]
# Needs Xvfb, xwininfo and xwd (x11-apps) and convert (imagemagick).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$here/build/rel/bin/kalvern}
out=${2:-$here/docs/main-window.png}
exe=$(cd "$(dirname "$exe")" 2>/dev/null && pwd)/$(basename "$exe") || true
[ -x "$exe" ] || { echo "screenshot.sh: no kalvern at $exe (build it first)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
prog_pid=
cleanup() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

# The server picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
tries=0
while [ ! -s "$work/display" ]; do
  tries=$((tries + 1))
  [ $tries -le 300 ] || { echo "screenshot.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY

(cd "$work" && HOME="$work" exec "$exe" -noecho) >"$work/kalvern.log" 2>&1 &
prog_pid=$!

# Wait until the manager holds the title, the view control, the modelling
# window and the root menu, then until the picture stops changing.
tries=0
while :; do
  n=$(xwininfo -root -tree 2>/dev/null | grep -c 'has no name' || true)
  [ "$n" -ge 8 ] && break
  tries=$((tries + 1))
  [ $tries -le 600 ] || { echo "screenshot.sh: kalvern showed no window" >&2; cat "$work/kalvern.log" >&2; exit 1; }
  kill -0 "$prog_pid" 2>/dev/null || { echo "screenshot.sh: kalvern ended" >&2; cat "$work/kalvern.log" >&2; exit 1; }
  sleep 0.1
done
last=
tries=0
while :; do
  xwd -root -silent >"$work/shot.xwd"
  sum=$(cksum <"$work/shot.xwd")
  [ "$sum" = "$last" ] && break
  last=$sum
  tries=$((tries + 1))
  [ $tries -le 100 ] || break
  sleep 0.3
done
mkdir -p "$(dirname "$out")"
convert "xwd:$work/shot.xwd" -strip "$out"
echo "wrote $out"
