#!/usr/bin/env bash
# Writes the DOS release from the fresh DOS build alone, without DOSBox: each
# listed intro's executable with its artwork put where its own first run
# puts it (the asset marker zeroed, the artwork over the placeholder: the
# bytes that scripts/make-dist.sh gets from each program's run in DOSBox,
# as scripts/check-dist.sh checks), README.TXT, FILE_ID.DIZ and the archive.
# The build makes build/release/ with it, for the download of its page.
#
#   scripts/make-release.sh [--build DIR] --out DIR
#
#   --build DIR  the build tree with the fresh DOS build (default build/)
#   --out DIR    where the files go
#   --help       show this text
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/options.sh"
source "$root/scripts/lib/programs.sh"
source "$root/scripts/lib/machine.sh"
source "$root/scripts/lib/release.sh"
source "$root/scripts/lib/dos_readme.sh"
build=$root/build
out=
while [ $# -gt 0 ]; do
  case $1 in
    --build) need_value "$@"; build=$(realpath -m "$2"); shift 2 ;;
    --out) need_value "$@"; out=$(realpath -m "$2"); shift 2 ;;
    *) other_argument "$1" ;;
  esac
done
[ -n "$out" ] || { echo "make-release: --out DIR is needed" >&2; exit 1; }
command -v zip > /dev/null || { echo "make-release: zip is needed (package zip)" >&2; exit 1; }

# What the first run does to the file: the marker becomes zero, the
# placeholder the artwork.
embed_in_place() {  # fresh executable, artwork, output
  local offsets
  mapfile -t offsets < <(asset_offsets "$1")
  [ "${#offsets[@]}" -eq 2 ] || { echo "make-release: $1 lacks its asset marker and placeholder" >&2; return 1; }
  [ "$(stat -c %s "$2")" -eq "$asset_block_size" ] || { echo "make-release: $2 is not $asset_block_size bytes" >&2; return 1; }
  cp "$1" "$3"
  head -c 4 /dev/zero | dd of="$3" bs=4 seek="${offsets[0]}" oflag=seek_bytes conv=notrunc status=none
  dd if="$2" of="$3" bs="$asset_block_size" seek="${offsets[1]}" oflag=seek_bytes conv=notrunc status=none
}

mkdir -p "$out"
for stem in "${dos_stems[@]}"; do
  embed_in_place "$build/dos/$stem.EXE" "$root/assets/${dos_programs[$stem]}/font.raw" "$out/$stem.EXE"
done
finish_release "$out"
