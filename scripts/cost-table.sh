#!/usr/bin/env bash
# Regenerates docs/cost-table.md, each intro's frames as data (docs/cost/NAME-frames.csv, one line a
# frame: its 386 and 486 clocks and its retraces on each PC of the rate table, with the digest of the
# executable counted) and as a picture (docs/cost/NAME.svg), the pace tables made of them
# (paces/NAME.txt, which the page and the capture tool's --pc play by) and the README's short cost
# table (with links to the pictures): builds the DOS executables and
# the cost tool in a build tree of its own, then runs every intro's executable on the emulated PC over
# the frames programs.list says it traces (the whole cycle, or a long run for an intro without one) and
# counts and times the instructions of each frame on a 386 and a 486 (some minutes: 100,000 frames of
# fireworks take most of them). The README's table between its cost-table markers is the short table
# of docs/cost-table.md, copied.
#
#   scripts/cost-table.sh [--build DIR] [--before REV] [--jobs N]
#   scripts/cost-table.sh --check
#
#   --build DIR   the build tree of its own (default build-cost/)
#   --before REV  also build the intros of commit REV (from git history, into DIR/before-src/), measure
#                 them the same way and write the comparison into docs/cost-before-after.md, between
#                 its cost-before-after markers (the history around them is prose)
#   --jobs N      emulated PCs run side by side (default: half the processors)
#   --check       build and measure nothing: fail unless the README's short table is the one in
#                 docs/cost-table.md
#   --help        show this text
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/options.sh"
source "$root/scripts/lib/configure.sh"
source "$root/scripts/lib/programs.sh"
build=$root/build-cost
before=
jobs=
check=false
while [ $# -gt 0 ]; do
  case $1 in
    --build) need_value "$@"; build=$(realpath -m "$2"); shift 2 ;;
    --before) need_value "$@"; before=$2; shift 2 ;;
    --jobs) need_value "$@"; jobs=$2; shift 2 ;;
    --check) check=true; shift ;;
    *) other_argument "$1" ;;
  esac
done

# splice FILE BEGIN END TEXT_FILE [--check]: FILE's text between the lines BEGIN and END becomes the
# text of TEXT_FILE (with --check: fail, naming FILE, unless it already is).
splice() {
  python3 - "$@" << 'PY'
import sys
path, begin, end, text_path = sys.argv[1:5]
checking = sys.argv[5:] == ["--check"]
old = open(path).read()
text = open(text_path).read().strip("\n")
if old.count(begin) != 1 or old.count(end) != 1 or old.index(begin) > old.index(end):
    sys.exit(f"cost-table: {path} needs one line {begin} and one {end} after it")
head, rest = old.split(begin, 1)
tail = rest.split(end, 1)[1]
new = head + begin + "\n" + text + "\n" + end + tail
if checking:
    if new != old:
        sys.exit(f"cost-table: the cost table in {path} is not the one in docs/cost-table.md; "
                 "run scripts/cost-table.sh (or copy its short table)")
else:
    open(path, "w").write(new)
PY
}

# The short table of docs/cost-table.md, between its cost-summary markers, into FILE.
summary_of_docs() {
  python3 - "$root/docs/cost-table.md" "$1" << 'PY'
import re, sys
text = open(sys.argv[1]).read()
found = re.search(r"<!-- cost-summary: [^>]*-->\n(.*?)<!-- /cost-summary -->", text, re.S)
if not found:
    sys.exit("cost-table: docs/cost-table.md has no short table between cost-summary markers")
plots = re.findall(r"\]\(cost/([a-z0-9_]+)\.svg\)", text)
open(sys.argv[2], "w").write("## Cost of a frame on a 386 and a 486\n\n" + found.group(1) + "\n"
                             "The whole table (each step, each function, the assumptions) is "
                             "[docs/cost-table.md](docs/cost-table.md); every frame's clocks as a picture: " +
                             ", ".join(f"[{name}](docs/cost/{name}.svg)" for name in plots) + ".\n")
PY
}

readme_begin="<!-- cost-table: written by scripts/cost-table.sh -->"
readme_end="<!-- /cost-table -->"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if $check; then
  summary_of_docs "$scratch/summary.md"
  splice "$root/README.md" "$readme_begin" "$readme_end" "$scratch/summary.md" --check
  echo "the README's cost table is docs/cost-table.md's"
  exit 0
fi

dos_targets=("${dos_stems[@]/#/dos_}")
configure_build "$root" "$build" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target dos_cost pace_tables "${dos_targets[@]}"
mkdir -p "$root/docs/cost" "$root/paces"
tool=("$build/tools/dos_cost" --dos-dir "$build/dos" --assets-dir "$root/assets" --out "$root/docs/cost-table.md"
  --frames-dir "$root/docs/cost")
[ -z "$jobs" ] || tool+=(--jobs "$jobs")

if [ -n "$before" ]; then
  commit=$(git -C "$root" rev-parse --verify --quiet "$before^{commit}") ||
    { echo "cost-table: no commit $before in this clone's history" >&2; exit 1; }
  before_src=$build/before-src
  if [ "$(cat "$before_src/.commit" 2> /dev/null)" != "$commit" ]; then
    rm -rf "$before_src"
    mkdir -p "$before_src"
    git -C "$root" archive "$commit" | tar -x -C "$before_src"
    echo "$commit" > "$before_src/.commit"
  fi
  # The intros the before tree has (an intro added since has no before): its programs.list names each
  # with its DOS stem first, as this tree's does; a tree older than the list builds this tree's stems.
  before_targets=("${dos_targets[@]}")
  if [ -f "$before_src/programs.list" ]; then
    mapfile -t before_stems < <(awk '!/^#/ && NF >= 2 { print $2 }' "$before_src/programs.list")
    before_targets=("${before_stems[@]/#/dos_}")
  fi
  configure_build "$before_src" "$build/before" -DCMAKE_BUILD_TYPE=Release > /dev/null
  cmake --build "$build/before" --target "${before_targets[@]}"
  tool+=(--before-dos-dir "$build/before/dos" --before-assets-dir "$before_src/assets"
    --before-label "commit ${commit:0:7}" --before-after-out "$scratch/before-after.md")
fi

start=$SECONDS
"${tool[@]}"
echo "wrote $root/docs/cost-table.md and $root/docs/cost/ (measured in $((SECONDS - start)) s)"
"$build/tools/pace_tables" --frames-dir "$root/docs/cost" --out-dir "$root/paces"
echo "wrote the pace tables into $root/paces/"
summary_of_docs "$scratch/summary.md"
splice "$root/README.md" "$readme_begin" "$readme_end" "$scratch/summary.md"
echo "updated the short table in $root/README.md"
if [ -n "$before" ]; then
  splice "$root/docs/cost-before-after.md" "<!-- cost-before-after: written by scripts/cost-table.sh --before -->" \
    "<!-- /cost-before-after -->" "$scratch/before-after.md"
  echo "wrote the comparison with ${commit:0:7} into $root/docs/cost-before-after.md"
fi
