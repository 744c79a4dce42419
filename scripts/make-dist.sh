#!/usr/bin/env bash
# Makes dist/: each listed intro's DOS executable with its artwork already
# inside, README.TXT for DOS users (docs/dos-readme.txt, with the figures of
# docs/cost-table.md and the executables' headers), FILE_ID.DIZ, and the
# release as intros were shipped, an archive named for the group and the
# year that the intros show (scripts/lib/release.sh), which holds them all;
# and, with the web build, index.html, the page with the archive inline for
# its download link. The archive is byte for byte the one that the build
# writes into build/release/ for its own page (scripts/make-release.sh).
#
#   scripts/make-dist.sh [--build DIR] [--dist DIR]
#
#   --build DIR  the build tree with the fresh DOS build (default build/)
#   --dist DIR   where the files go (default dist/)
#   --help       show this text
#
# It first brings the DOS executables (and the web modules and pace tables)
# of the build up to date. Each file is made by the program's own first-run
# embedding: the fresh build/dos/NAME.EXE is run once in DOSBox as QUARN.EXE
# beside its font.raw, writes the artwork into itself, and is ended with Esc.
# DOSBox runs on a display server of this script's own (Xvfb), so no window
# shows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/options.sh"
source "$root/scripts/lib/dosbox.sh"
source "$root/scripts/lib/machine.sh"
source "$root/scripts/lib/programs.sh"
source "$root/scripts/lib/release.sh"
source "$root/scripts/lib/dos_readme.sh"
build=$root/build
dist=$root/dist
while [ $# -gt 0 ]; do
  case $1 in
    --build) need_value "$@"; build=$(realpath -m "$2"); shift 2 ;;
    --dist) need_value "$@"; dist=$(realpath -m "$2"); shift 2 ;;
    *) other_argument "$1" ;;
  esac
done
for tool in dosbox Xvfb xdotool zip; do
  command -v "$tool" > /dev/null || { echo "make-dist: $tool is needed (packages dosbox xvfb xdotool zip)" >&2; exit 1; }
done
[ -f "$build/CMakeCache.txt" ] || { echo "make-dist: $build is no build tree (run scripts/setup.sh)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid= dosbox_pid=
trap 'stop_and_remove "$work" "$dosbox_pid" "$xvfb_pid"' EXIT

# What it ships is built first, so that no build older than its sources is
# shipped (a changed programs.list configures the build again on the way).
shipped_targets=()
for stem in "${dos_stems[@]}"; do shipped_targets+=("dos_$stem"); done
if [ -f "$build/web/page_facts.cmake" ]; then
  for program in "${intros[@]}"; do shipped_targets+=("web_$program"); done
  shipped_targets+=(intro_pace_tables)  # the page's pace tables, build/paces/pace_tables.json
fi
cmake --build "$build" --target "${shipped_targets[@]}" > "$work/build.log" 2>&1 ||
  { cat "$work/build.log" >&2; echo "make-dist: the build in $build fails" >&2; exit 1; }
for stem in "${dos_stems[@]}"; do
  [ -f "$build/dos/$stem.EXE" ] || { echo "make-dist: $build/dos/$stem.EXE is not built (run scripts/setup.sh)" >&2; exit 1; }
done

start_xvfb 800x600x24 "$work" || { echo "make-dist: no display server for DOSBox" >&2; exit 1; }
display=$xvfb_display

# True once the file's marker is zero and its block is the artwork.
embedded() {  # file, artwork, marker offset, placeholder offset
  cmp -s -n "$asset_block_size" -i "$4:0" "$1" "$2" && cmp -s -n 4 -i "$3:0" "$1" /dev/zero
}

embed() {  # stem
  local stem=$1 drive=$work/$1
  local artwork=$root/assets/${dos_programs[$stem]}/font.raw fresh=$build/dos/$stem.EXE offsets
  mapfile -t offsets < <(asset_offsets "$fresh")
  [ "${#offsets[@]}" -eq 2 ] || { echo "make-dist: $fresh lacks its asset marker and placeholder" >&2; exit 1; }
  mkdir -p "$drive" "$work/home"
  cp "$fresh" "$drive/QUARN.EXE"
  cp "$artwork" "$drive/FONT.RAW"
  write_dosbox_conf "$work/$stem.conf" "$drive" QUARN.EXE << CONF
[sdl]
output=surface
[dosbox]
memsize=16
[cpu]
cycles=max
CONF
  DISPLAY=$display HOME=$work/home SDL_AUDIODRIVER=dummy dosbox -conf "$work/$stem.conf" -noconsole \
    > "$work/$stem.log" 2>&1 &
  dosbox_pid=$!
  local waited=0
  until embedded "$drive/QUARN.EXE" "$artwork" "${offsets[@]}"; do
    sleep 0.2
    waited=$((waited + 1))
    if [ "$waited" -gt 300 ] || ! kill -0 "$dosbox_pid" 2> /dev/null; then
      echo "make-dist: $stem did not embed its artwork in DOSBox" >&2
      cat "$work/$stem.log" >&2
      exit 1
    fi
  done
  # The intro is playing now: Esc ends it, and DOSBox ends after it.
  local window
  window=$(DISPLAY=$display timeout 10 xdotool search --sync --class dosbox | head -1)
  for _ in $(seq 50); do
    kill -0 "$dosbox_pid" 2> /dev/null || break
    DISPLAY=$display xdotool key --window "$window" Escape 2> /dev/null || true
    sleep 0.2
  done
  if kill -0 "$dosbox_pid" 2> /dev/null; then
    echo "make-dist: $stem did not end on Esc" >&2
    exit 1
  fi
  wait "$dosbox_pid" || true
  dosbox_pid=
  cp "$drive/QUARN.EXE" "$dist/$stem.EXE"
  echo "  $dist/$stem.EXE"
}

mkdir -p "$dist"
echo "Embedding each program's artwork by its own first run in DOSBox:"
for stem in "${dos_stems[@]}"; do embed "$stem"; done
finish_release "$dist"
printf '  %s\n' "$dist/README.TXT" "$dist/FILE_ID.DIZ" "$dist/$release_archive"

# The page beside it, carrying it inline, so that the one file offers it.
if [ -f "$build/web/page_facts.cmake" ]; then
  modules=()
  for program in "${intros[@]}"; do modules+=("$program=$build/web/modules/$program.wasm"); done
  cmake -DPAGE_DIR="$root/runtime/platform/web/page" -DMODULES="$(IFS=,; echo "${modules[*]}")" \
    -DBASE64="$(command -v base64)" -DOUT="$dist/index.html" -DFACTS="$build/web/page_facts.cmake" \
    -DARCHIVE_NAME="$release_archive" -DARCHIVE="$dist/$release_archive" -DPACES="$build/paces/pace_tables.json" \
    -P "$root/cmake/web_page.cmake"
  echo "  $dist/index.html"
else
  echo "  (no web build in $build: no page)"
fi
bash "$root/scripts/check-dist.sh" --build "$build" --dist "$dist"
