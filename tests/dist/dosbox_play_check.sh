#!/bin/bash
# dosbox_play_check.sh DIST: scripts/dosbox-play.sh plays the first intro of
# programs.list from DIST in a 4:3 DOSBox window (960x720) on a display server of this check's own,
# and Esc ends the intro, DOSBox and the script with status 0.
set -euo pipefail
dist=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/dosbox.sh"
work=$(mktemp -d)
xvfb_pid= play_pid=
trap 'stop_and_remove "$work" "$play_pid" "$xvfb_pid"' EXIT
start_xvfb 1280x1024x24 "$work"
export DISPLAY=$xvfb_display HOME=$work
mkdir -p "$work/home"

bash "$root/scripts/dosbox-play.sh" "${intros[0]}" --dist "$dist" > "$work/output" 2>&1 &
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
