#!/usr/bin/env bash
# Regenerates docs/cost-table.md: builds the DOS executables and the cost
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
