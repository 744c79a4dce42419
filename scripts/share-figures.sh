#!/usr/bin/env bash
# Makes each intro's share file with the capture tool (--share: its whole
# cycle, the fireworks' opening) and measures it: its size against the
# 8,000,000 bytes it must fit in, its duration, frame count and ffprobe's
# fields (codec, profile, pixel format, rate, colour tags), its fidelity over
# every frame, decoded with its tags honoured, against the frames shown at the
# same scale (pixels more than 16 levels off in any channel: at most 33 % for
# the plasma, 3 % for the others) and the time it took to make. Then one cycle
# of the plasma as the exact video (--mp4 --exact), every frame of which must
# be within 1 level. Prints a line per file; ends with status 1 when one
# breaks its limit.
#
#   scripts/share-figures.sh [--build DIR] [--table]
#
#   --build DIR  the build tree with the capture tool and share_fidelity (default build/)
#   --table      print only the README's table of the share files (for readme-figures.sh)
#   --help       show this text
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/options.sh"
source "$root/scripts/lib/programs.sh"
build=$root/build
table=false
while [ $# -gt 0 ]; do
  case $1 in
    --build) need_value "$@"; build=$(realpath -m "$2"); shift 2 ;;
    --table) table=true; shift ;;
    *) other_argument "$1" ;;
  esac
done
capture=$build/host/capture
fidelity=$build/tests/capture/share_fidelity
for tool in "$capture" "$fidelity"; do
  [ -x "$tool" ] || { echo "share-figures: $tool is not built (run scripts/setup.sh)" >&2; exit 1; }
done
scratch=$(mktemp -d "${TMPDIR:-/tmp}/share-figures.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

limit_bytes=8000000
far_limit_of() { [ "$1" = plasma ] && echo 33 || echo 3; }

# probe VIDEO FIELD...: ffprobe's values of the video's stream, one a line.
probe() {
  local video=$1; shift
  local fields
  fields=$(IFS=,; echo "$*")
  ffprobe -v error -select_streams v:0 -count_frames -show_entries "stream=$fields" -of default=nw=1 "$video"
}

failures=0  # counted in the shell that calls fail (measure_share runs in one of its own)
fail() { echo "share-figures: $*" >&2; failures=$((failures + 1)); }

# measure_share INTRO: makes and checks its share file; prints one line of
# figures: intro bytes seconds frames width height rate far_percent encode_seconds
# fields (ffprobe's, comma-separated) and ends with status 1 when the file
# breaks a limit.
measure_share() {
  local intro=$1 video=$scratch/$1.mp4 started ended
  started=$(date +%s.%N)
  "$capture" --program "$intro" --asset "$root/assets/$intro/font.raw" --share "$video"
  ended=$(date +%s.%N)
  local bytes fields width height frames rate seconds
  bytes=$(stat -c %s "$video")
  fields=$(probe "$video" codec_name profile pix_fmt width height r_frame_rate nb_read_frames color_space \
    color_primaries color_transfer color_range chroma_location)
  field() { sed -n "s/^$1=//p" <<< "$fields"; }
  width=$(field width) height=$(field height) frames=$(field nb_read_frames) rate=$(field r_frame_rate)
  seconds=$(ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 "$video")
  local expected="codec_name=h264 profile=High pix_fmt=yuv420p r_frame_rate=35/1 color_space=bt709"
  expected+=" color_primaries=bt709 color_transfer=iec61966-2-1 color_range=tv chroma_location=center"
  for pair in $expected; do
    [ "$(field "${pair%%=*}")" = "${pair#*=}" ] || fail "$intro: ${pair%%=*} is $(field "${pair%%=*}"), not ${pair#*=}"
  done
  [ $((width % 2)) -eq 0 ] && [ $((height % 2)) -eq 0 ] || fail "$intro: ${width}x$height is not even"
  [ "$bytes" -le $limit_bytes ] || fail "$intro: $bytes bytes, over $limit_bytes"
  # faststart: the index (moov) before the frames (mdat), to play while it loads.
  local index_at frames_at
  index_at=$(grep -boa -m1 moov "$video" | head -1 | cut -d: -f1)
  frames_at=$(grep -boa -m1 mdat "$video" | head -1 | cut -d: -f1)
  [ "${index_at:-999999999}" -lt "${frames_at:-0}" ] || fail "$intro: not faststart (moov at $index_at, mdat at $frames_at)"
  local measured far
  measured=$("$fidelity" "$intro" "$root/assets/$intro/font.raw" "$video" $((width / 320)) 2 $((2 * frames)))
  far=$(awk '{ print $4 }' <<< "$measured")
  awk -v far="$far" -v limit="$(far_limit_of "$intro")" 'BEGIN { exit !(far <= limit) }' ||
    fail "$intro: $far % of pixels more than 16 levels off, over $(far_limit_of "$intro") %"
  echo "$intro $bytes $seconds $frames $width $height $rate $far $(echo "$ended - $started" | bc)" \
    "$(grep -v -e '^width=' -e '^height=' -e '^nb_read_frames=' <<< "$fields" | paste -sd, -)"
  [ $failures -eq 0 ]
}

with_commas() { sed ':more; s/\B[0-9]\{3\}\>/,&/; t more' <<< "$1"; }

rows=()
for intro in "${intros[@]}"; do
  row=$(measure_share "$intro") || failures=$((failures + 1))
  rows+=("$row")
done

if $table; then
  echo "| intro | frames shown (at 70 a second) | file bytes (at most 8,000,000) | seconds | picture | rate | pixels more than 16 levels off |"
  echo "|---|---|---|---|---|---|---|"
  for row in "${rows[@]}"; do
    read -r intro bytes seconds frames width height rate far _ <<< "$row"
    printf '| `%s` | %s | %s | %.2f | %sx%s (scale %s) | %s a second | %s %% (at most %s %%) |\n' "$intro" \
      "$(with_commas $((2 * frames)))" "$(with_commas "$bytes")" "$seconds" "$width" "$height" $((width / 320)) \
      "${rate%/1}" "$far" "$(far_limit_of "$intro")"
  done
else
  for row in "${rows[@]}"; do
    read -r intro bytes seconds frames width height rate far encode fields <<< "$row"
    echo "$intro: $bytes bytes, $seconds s, $frames frames, ${width}x$height at $rate," \
      "$far % of pixels more than 16 levels off, made in $encode s; $fields"
  done
  # One cycle of the plasma, exact: every frame within 1 level.
  exact=$scratch/exact.mp4
  "$capture" --program plasma --asset "$root/assets/plasma/font.raw" --frames "${cycle_of[plasma]}" --mp4 "$exact" \
    --exact 2> "$scratch/exact.txt"
  measured=$("$fidelity" plasma "$root/assets/plasma/font.raw" "$exact" 2 1 "${cycle_of[plasma]}")
  max_error=$(awk '{ print $6 }' <<< "$measured")
  echo "plasma, exact: $(sed 's/^capture: [^:]*: //' "$scratch/exact.txt"), $(awk '{ print $2 }' <<< "$measured")" \
    "frames, the largest error of any frame $max_error"
  [ "$max_error" -le 1 ] || fail "the exact video is $max_error levels off"
fi
[ $failures -eq 0 ]
