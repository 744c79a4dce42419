#!/bin/bash
# main_job_test.sh BUILD_DIR GIF_CHECK: on a machine without a display, the
# main job renders every intro of programs.list to an animated GIF, says
# where they are, and each GIF decodes, by the tests' own decoder and by
# ImageMagick, at 640x480 with one picture for every second frame of its run
# (its play frames).
set -euo pipefail
build=$1 gif_check=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib/programs.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

report=$(env -u DISPLAY -u WAYLAND_DISPLAY bash "$root/scripts/play-all.sh" --build "$build" --out "$out" 2>&1)
echo "$report"
for intro in "${intros[@]}"; do
  pictures=$(((play_frames_of[$intro] + 1) / 2))
  gif=$out/$intro.gif
  grep -qF "$gif" <<< "$report" || { echo "the main job did not say where $gif is"; exit 1; }
  "$gif_check" "$gif" 640 480 "$pictures"
  seen=$(identify -format '%Wx%H\n' "$gif" | sort | uniq -c | awk '{$1=$1; print}')
  [[ $seen == "$pictures 640x480" ]] || { echo "ImageMagick reads $gif as: $seen"; exit 1; }
done
