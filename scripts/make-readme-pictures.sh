#!/usr/bin/env bash
# Renders the README's pictures into docs/images/ with the capture tool:
# a still of each intro at 640x480 and a short looping GIF at 320x240.
#
#   scripts/make-readme-pictures.sh [--build DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
[ "${1:-}" != --build ] || build=$(realpath "$2")
images=$root/docs/images
mkdir -p "$images"
capture() {  # program, capture options...
  local program=$1; shift
  "$build/host/capture" --program "$program" --asset "$root/assets/$program/font.raw" "$@"
}
# Stills: fireworks when many sparks are out, the others on their first page.
capture fireworks --scale 2 --png-frame 370 "$images/fireworks.png"
capture plasma --scale 2 --png-frame 40 "$images/plasma.png"
capture wavylogo --scale 2 --png-frame 40 "$images/wavylogo.png"
# Loops: the plasma and the logo repeat every 16 frames (the text stays on
# its page), so 16 frames loop seamlessly; fireworks runs its first five seconds.
capture fireworks --scale 1 --frames 350 --gif "$images/fireworks.gif"
capture plasma --scale 1 --frames 16 --gif "$images/plasma.gif"
capture wavylogo --scale 1 --frames 16 --gif "$images/wavylogo.gif"
du -ch "$images"/*.png "$images"/*.gif | tail -1
