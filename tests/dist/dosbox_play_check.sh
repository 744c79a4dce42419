#!/bin/bash
# dosbox_play_check.sh DIST: scripts/dosbox-play.sh plays PLASMA.EXE of DIST
# in a 4:3 DOSBox window (960x720) on a display server of this check's own,
# and Esc ends the intro, DOSBox and the script with status 0.
set -euo pipefail
dist=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
xvfb_pid= play_pid=
finish() {
  [ -z "$play_pid" ] || kill "$play_pid" 2> /dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap finish EXIT
Xvfb -noreset -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$work/display") HOME=$work
mkdir -p "$work/home"

bash "$root/scripts/dosbox-play.sh" plasma --dist "$dist" > "$work/output" 2>&1 &
play_pid=$!
# DOSBox makes its window anew when the program sets mode 13h: wait for
# the window at the intro's size.
geometry=
for _ in $(seq 100); do
  window=$(xdotool search --class dosbox 2> /dev/null | tail -1) || true
  [ -z "$window" ] || geometry=$(xdotool getwindowgeometry "$window" 2> /dev/null | sed -n 's/.*Geometry: //p') || true
  [ "$geometry" = 960x720 ] && break
  sleep 0.2
done
echo "DOSBox window: ${geometry:-none}"
[ "$geometry" = 960x720 ] || { echo "expected a 960x720 window"; cat "$work/output"; exit 1; }
sleep 0.5
xdotool key --window "$window" Escape
for _ in $(seq 100); do kill -0 "$play_pid" 2> /dev/null || break; sleep 0.1; done
status=0
wait "$play_pid" || status=$?
play_pid=
echo "dosbox-play ended with status $status"
cat "$work/output"
[ "$status" -eq 0 ]
