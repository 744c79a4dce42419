#!/usr/bin/env bash
# Checks that each ready-to-run DOS file holds its artwork, so that it no
# longer needs "font.raw":
#
#   scripts/check-dist.sh [--build DIR] [--dist DIR]
#
#   --build DIR  the build tree with the fresh DOS build (default build/)
#   --dist DIR   the files to check (default dist/)
#   --help       show this text
#
# Against the fresh build (build/dos/NAME.EXE, whose first two WILDs are the
# asset marker and the placeholder), the file in dist/ must have the same
# length, four zero bytes at the marker (the embedded state: the program
# opens no file), the program's assets/<name>/font.raw at the placeholder,
# and every other byte unchanged.
#
# The release: FILE_ID.DIZ is plain printable ASCII with CR LF line ends,
# at most 10 lines of at most 45 characters, and names the group and the
# year; the archive (its 8.3 name from scripts/lib/release.sh) holds exactly
# the executables, README.TXT and FILE_ID.DIZ, in that order, each the file
# of dist/ byte for byte, under its 8.3 name; and dist/index.html, when
# there is one, carries that archive inline in its download link.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/options.sh"
source "$root/scripts/lib/programs.sh"
source "$root/scripts/lib/machine.sh"
source "$root/scripts/lib/release.sh"
build=$root/build
dist=$root/dist
while [ $# -gt 0 ]; do
  case $1 in
    --build) need_value "$@"; build=$2; shift 2 ;;
    --dist) need_value "$@"; dist=$2; shift 2 ;;
    *) other_argument "$1" ;;
  esac
done

asset_size=$asset_block_size
failures=0

fail() {
  echo "  $1"
  failures=$((failures + 1))
}

same_bytes() {  # count, offset, file A, file B: the ranges are equal
  [ "$1" -eq 0 ] || cmp -s -n "$1" -i "$2:$2" "$3" "$4"
}

check() {
  local stem=$1 fresh=$build/dos/$1.EXE shipped=$dist/$1.EXE artwork=$root/assets/${dos_programs[$1]}/font.raw
  echo "$shipped"
  [ -f "$shipped" ] || { fail "missing"; return; }
  [ -f "$fresh" ] || { fail "no fresh build $fresh to compare with"; return; }
  [ "$(stat -c %s "$artwork")" -eq "$asset_size" ] || { fail "$artwork is not $asset_size bytes"; return; }
  local size offsets marker placeholder
  size=$(stat -c %s "$fresh")
  [ "$(stat -c %s "$shipped")" -eq "$size" ] || { fail "its length differs from the fresh build's ($size bytes)"; return; }
  mapfile -t offsets < <(asset_offsets "$fresh")
  [ "${#offsets[@]}" -eq 2 ] || { fail "the fresh build lacks its marker and placeholder"; return; }
  marker=${offsets[0]} placeholder=${offsets[1]}
  cmp -s -n 4 -i "$marker:0" "$shipped" /dev/zero || fail "the asset marker at $marker is not zero: it would still read font.raw"
  cmp -s -n "$asset_size" -i "$placeholder:0" "$shipped" "$artwork" || fail "the block at $placeholder is not $artwork"
  same_bytes "$marker" 0 "$fresh" "$shipped" || fail "bytes before the marker differ from the fresh build"
  same_bytes $((placeholder - marker - 4)) $((marker + 4)) "$fresh" "$shipped" || fail "bytes between marker and block differ"
  same_bytes $((size - placeholder - asset_size)) $((placeholder + asset_size)) "$fresh" "$shipped" ||
    fail "bytes after the block differ"
}

check_diz() {
  local diz=$dist/FILE_ID.DIZ
  echo "$diz"
  [ -f "$diz" ] || { fail "missing"; return; }
  LC_ALL=C grep -q '[^ -~'$'\r'']' "$diz" && fail "it holds a byte that is not printable ASCII"
  local lines
  lines=$(wc -l < "$diz")
  [ "$lines" -ge 1 ] && [ "$lines" -le "$diz_most_lines" ] || fail "it has $lines lines, not 1 to $diz_most_lines"
  [ "$(tail -c 2 "$diz" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "it does not end its last line with CR LF"
  LC_ALL=C grep -q $'[^\r]$' "$diz" && fail "a line does not end with CR LF"
  local longest
  longest=$(tr -d '\r' < "$diz" | awk '{ if (length($0) > most) most = length($0) } END { print most + 0 }')
  [ "$longest" -le "$diz_most_columns" ] || fail "a line is $longest characters long, more than $diz_most_columns"
  grep -qiF "$release_group" "$diz" && grep -qF "$release_year" "$diz" ||
    fail "it does not name the group and the year ($release_group, $release_year)"
}

check_archive() {
  local archive=$dist/$release_archive expected=("${release_members[@]}") member listed
  echo "$archive"
  [ -f "$archive" ] || { fail "missing"; return; }
  listed=$(unzip -Z1 "$archive" 2> /dev/null) || { fail "it is not a ZIP archive that unzip reads"; return; }
  [ "$listed" = "$(printf '%s\n' "${expected[@]}")" ] ||
    fail "it holds $(echo "$listed" | tr '\n' ' ')instead of ${expected[*]}"
  unzip -tq "$archive" > /dev/null 2>&1 || fail "unzip finds it damaged"
  for member in "${expected[@]}"; do
    if echo "$listed" | grep -qxF "$member"; then
      cmp -s <(unzip -p "$archive" "$member") "$dist/$member" || fail "its $member is not dist/$member"
    fi
  done
  local page=$dist/index.html
  if [ -f "$page" ]; then
    echo "$page"
    grep -q "download=\"$release_archive\"" "$page" || fail "its download link does not name $release_archive"
    cmp -s <(sed -n 's/.*href="data:application\/zip;base64,\([^"]*\)".*/\1/p' "$page" | base64 -d) "$archive" ||
      fail "its download link does not carry $release_archive byte for byte"
  fi
}

for stem in "${dos_stems[@]}"; do check "$stem"; done
check_diz
check_archive
if [ "$failures" -gt 0 ]; then
  echo "check-dist: $failures fault(s)"
  exit 1
fi
echo "Each holds its artwork and needs no font.raw; $release_archive holds them with README.TXT and FILE_ID.DIZ."
