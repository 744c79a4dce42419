#!/usr/bin/env bash
# Regenerates docs/cost-table.md and its copy in README.md: builds the DOS executables and the cost
# tool in a build tree of its own, then runs every intro's executable on the
# emulated PC and counts and times the instructions of its frames on a 386 and a 486 (a few minutes).
# The intros as they were before the frame-budget work (commit 70739b6, taken from git
# history into the build tree's before-src/) are built and measured the same way, for the before and after.
#
#   scripts/cost-table.sh [--build DIR]
#
#   --build DIR  the build tree of its own (default build-cost/)
#   --help       show this text
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/options.sh"
source "$root/scripts/lib/configure.sh"
source "$root/scripts/lib/programs.sh"
build=$root/build-cost
while [ $# -gt 0 ]; do
  case $1 in
    --build) need_value "$@"; build=$(realpath -m "$2"); shift 2 ;;
    *) other_argument "$1" ;;
  esac
done
before_commit=70739b60f1408d93e7bf8ab452babd3f2a76857f
dos_targets=("${dos_stems[@]/#/dos_}")
configure() {
  configure_build "$1" "$2" -DCMAKE_BUILD_TYPE=Release > /dev/null
}
configure "$root" "$build"
cmake --build "$build" --target dos_cost "${dos_targets[@]}"

before_src=$build/before-src
if [ "$(cat "$before_src/.commit" 2> /dev/null)" != "$before_commit" ]; then
  if ! git -C "$root" cat-file -e "$before_commit^{commit}" 2> /dev/null; then
    echo "cost-table: commit $before_commit (the intros before) is not in this clone's history" >&2
    exit 1
  fi
  rm -rf "$before_src"
  mkdir -p "$before_src"
  git -C "$root" archive "$before_commit" | tar -x -C "$before_src"
  echo "$before_commit" > "$before_src/.commit"
fi
configure "$before_src" "$build/before"
cmake --build "$build/before" --target "${dos_targets[@]}"

"$build/tools/dos_cost" --dos-dir "$build/dos" --assets-dir "$root/assets" \
  --before-dos-dir "$build/before/dos" --before-assets-dir "$before_src/assets" \
  --before-label "commit ${before_commit:0:7}" --out "$root/docs/cost-table.md"
echo "wrote $root/docs/cost-table.md"

# The README carries the same table between its cost-table markers.
python3 - "$root/README.md" "$root/docs/cost-table.md" << 'PY'
import re, sys
readme_path, table_path = sys.argv[1], sys.argv[2]
readme = open(readme_path).read()
table = open(table_path).read().strip().replace("# Cost of a frame", "## Cost of a frame", 1)
begin, end = "<!-- cost-table: written by scripts/cost-table.sh -->", "<!-- /cost-table -->"
pattern = re.compile(re.escape(begin) + ".*?" + re.escape(end), re.S)
if not pattern.search(readme):
    sys.exit("cost-table: README.md has no cost-table markers")
open(readme_path, "w").write(pattern.sub(lambda _: begin + "\n" + table + "\n" + end, readme))
PY
echo "updated the table in $root/README.md"
