#!/bin/bash
# dosbox_play_test.sh BUILD SCREENSHOT_CHECK
#
# scripts/dosbox-play.sh as a person runs it, on each intro of dist/ (made
# here from BUILD by scripts/make-dist.sh), on a display server of its own:
# a screenshot of the DOSBox window must be a frame of the host build shown
# exactly, 4:3 at a whole scale, each pixel of its colour where shown_frame
# puts it, no colour blended; then Esc ends the intro and DOSBox.
set -euo pipefail
build=$1 screenshot_check=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/dosbox.sh"

work=$(mktemp -d)
xvfb_pid= play_pid= dosbox_pid=
finish() {
  [[ -n $dosbox_pid ]] && kill -CONT "$dosbox_pid" 2> /dev/null
  stop_and_remove "$work" "$play_pid" "$xvfb_pid"
}
trap finish EXIT

bash "$root/scripts/make-dist.sh" --build "$build" --dist "$work/dist" > "$work/make-dist.log" 2>&1 ||
  { cat "$work/make-dist.log"; exit 1; }
start_xvfb 1280x1024x24 "$work" || exit 1
export DISPLAY=$xvfb_display HOME=$work/home
mkdir -p "$HOME"

# DOSBox makes its window anew when it sets up its output, so each look
# finds the window again.
dosbox_window() { xdotool search --class dosbox 2> /dev/null | tail -1; }

failed=()
for intro in "${intros[@]}"; do
  frames=${cycle_of[$intro]}
  [[ $frames != 0 ]] || frames=3000
  bash "$root/scripts/dosbox-play.sh" "$intro" --dist "$work/dist" > "$work/play.log" 2>&1 &
  play_pid=$!
  for _ in $(seq 100); do
    dosbox_pid=$(pgrep -x dosbox -P "$play_pid" || true)
    [[ -n $dosbox_pid && -n $(dosbox_window) ]] && break
    sleep 0.1
  done
  [[ -n $dosbox_pid && -n $(dosbox_window) ]] ||
    { echo "$intro: DOSBox opened no window"; cat "$work/play.log"; exit 1; }
  # DOSBox is stopped while its window is photographed, so the picture is
  # one whole frame; it takes a moment to start the intro.
  shown=false
  for attempt in $(seq 10); do
    sleep 1
    window=$(dosbox_window)
    kill -STOP "$dosbox_pid"
    import -window "$window" -depth 8 "ppm:$work/$intro.ppm" 2> /dev/null || true
    kill -CONT "$dosbox_pid"
    if "$screenshot_check" --screenshot "$work/$intro.ppm" --program "$intro" --asset "$root/assets/$intro/font.raw" \
      --frames "$frames" > "$work/check" 2>&1; then
      shown=true
      break
    fi
  done
  echo "$intro in DOSBox: $(cat "$work/check")"
  $shown || failed+=("$intro")
  xdotool windowfocus --sync "$(dosbox_window)" key Escape
  status=0
  wait "$play_pid" || status=$?
  play_pid= dosbox_pid=
  [[ $status == 0 ]] || { echo "dosbox-play.sh ended with status $status:"; cat "$work/play.log"; exit 1; }
done
[[ ${#failed[@]} == 0 ]] || { echo "not shown exactly: ${failed[*]}"; exit 1; }
