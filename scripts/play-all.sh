#!/usr/bin/env bash
# Plays the intros of programs.list one after another, each in a window
# (Esc or closing the window goes on to the next). Without a display it
# renders each to an animated GIF under out/ instead and says where they are.
#
#   scripts/play-all.sh [--build DIR] [--out DIR] [--gifs] [--scale S]
#
#   --build DIR  the build tree (default build/)
#   --out DIR    where the GIFs go (default out/)
#   --gifs       render the GIFs even where there is a display
#   --scale S    the GIFs' whole factor: 320*S x 240*S (default 2)
#   --help       show this text
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/options.sh"
source "$root/scripts/lib/programs.sh"
build=$root/build
out=$root/out
scale=2
gifs_only=false
while [ $# -gt 0 ]; do
  case $1 in
    --build) need_value "$@"; build=$(realpath -m "$2"); shift 2 ;;
    --out) need_value "$@"; out=$(realpath -m "$2"); shift 2 ;;
    --scale) need_value "$@"; scale=$2; shift 2 ;;
    --gifs) gifs_only=true; shift ;;
    *) other_argument "$1" ;;
  esac
done
[[ $scale =~ ^[1-8]$ ]] || { echo "play-all: --scale needs a whole factor from 1 to 8, not '$scale'" >&2; exit 2; }
# Each GIF holds the intro's play frames of programs.list (play_frames_of).
no_display_status=3  # what a host program ends with when it cannot open a window

for intro in "${intros[@]}"; do
  [ -x "$build/host/$intro" ] || { echo "play-all: $build/host/$intro is not built (run scripts/setup.sh)" >&2; exit 1; }
done

play_in_windows() {
  echo "Playing ${intros[*]} one after another: Esc, or closing the window, goes on to the next."
  for intro in "${intros[@]}"; do
    echo "  $intro"
    status=0
    "$build/host/$intro" || status=$?
    if [ "$status" -eq "$no_display_status" ]; then
      echo "No window could be opened; rendering GIFs instead."
      return 1
    fi
    [ "$status" -eq 0 ] || { echo "play-all: $intro ended with status $status" >&2; exit "$status"; }
  done
}

render_gifs() {
  mkdir -p "$out"
  echo "No display here: rendering each intro to an animated GIF."
  for intro in "${intros[@]}"; do
    "$build/host/capture" --program "$intro" --asset "$root/assets/$intro/font.raw" \
      --frames "${play_frames_of[$intro]}" --scale "$scale" --gif "$out/$intro.gif"
  done
  echo "The intros, about seven seconds each, are in:"
  for intro in "${intros[@]}"; do
    local count=${play_frames_of[$intro]}
    local tenths=$(((count * 10 + 35) / 70))
    printf '  %s  (%dx%d, %d pictures, %d.%d s, %s)\n' "$out/$intro.gif" $((320 * scale)) $((240 * scale)) \
      $(((count + 1) / 2)) $((tenths / 10)) $((tenths % 10)) "$(du -h "$out/$intro.gif" | cut -f1)"
  done
}

if ! $gifs_only && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  play_in_windows && exit 0
fi
render_gifs
