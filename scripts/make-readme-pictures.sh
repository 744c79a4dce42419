#!/usr/bin/env bash
# Renders the README's pictures into docs/images/: with the capture tool, a
# still of each intro of programs.list at 640x480 (its still frame) and a
# short looping GIF at 320x240 (its loop frames); with the web build in
# headless Chromium, the page's start screen and a phone playing the
# list's first intro with its controls shown.
#
#   scripts/make-readme-pictures.sh [--build DIR]
#
#   --build DIR  the build tree with the capture tool (default build/)
#   --help       show this text
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/options.sh"
source "$root/scripts/lib/programs.sh"
build=$root/build
while [ $# -gt 0 ]; do
  case $1 in
    --build) need_value "$@"; build=$(realpath -m "$2"); shift 2 ;;
    *) other_argument "$1" ;;
  esac
done
[ -x "$build/host/capture" ] || { echo "make-readme-pictures: $build/host/capture is not built (run scripts/setup.sh)" >&2; exit 1; }
page=$build/web/index.html
[ -f "$page" ] || { echo "make-readme-pictures: $page is not built (run scripts/setup.sh)" >&2; exit 1; }
command -v chromium > /dev/null || { echo "make-readme-pictures: chromium is needed (scripts/setup.sh)" >&2; exit 1; }
images=$root/docs/images
mkdir -p "$images"
capture() {  # program, capture options...
  local program=$1; shift
  "$build/host/capture" --program "$program" --asset "$root/assets/$program/font.raw" "$@"
}
# Stills, then loops (the list's header says how each intro's were chosen).
for intro in "${intros[@]}"; do
  capture "$intro" --scale 2 --png-frame "${still_frame_of[$intro]}" "$images/$intro.png"
done
for intro in "${intros[@]}"; do
  capture "$intro" --scale 1 --frames "${loop_frames_of[$intro]}" --gif "$images/$intro.gif"
done
page_picture() {  # view, file, options...
  local view=$1 file=$2; shift 2
  python3 "$root/tests/web/page_picture.py" --page "$page" --view "$view" --out "$images/$file" "$@"
}
page_picture start web-start.png
page_picture phone web-phone.png --intro "${intros[0]}" --frames "${still_frame_of[${intros[0]}]}"
du -ch "$images"/*.png "$images"/*.gif | tail -1
