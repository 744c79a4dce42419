#!/usr/bin/env bash
# Regenerates docs/cost-table.md and its copy in README.md: builds the DOS executables and the cost
# tool in a build tree of its own, then runs every intro's executable on the
# emulated PC and counts the instructions of its frames (a few minutes).
#
#   scripts/cost-table.sh [BUILD_DIR]     (default: build-cost)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-cost}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
  -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build" --target dos_cost dos_FIREWORK dos_PLASMA dos_WAVYLOGO
"$build/tools/dos_cost" --dos-dir "$build/dos" --assets-dir "$root/assets" --out "$root/docs/cost-table.md"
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
